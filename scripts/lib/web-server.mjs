#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// Serves the browser build from one folder for a local look or the browser test. No dependencies:
// it runs on a bare Node 18+ install. It answers only with the page's own files, those the build
// lists in the folder's page-files.txt (never the build's logs, caches or dotfiles), and only to a
// request addressed to where it listens. The URL path is decoded and normalised, `..` and NUL are
// refused, and the real path of what would be sent (links resolved) must still lie inside the
// folder's real path. Every file it opens is closed again, whether its download ends or is dropped.
// What compresses goes out as brotli or gzip when the request's Accept-Encoding takes it: the copy
// the build squeezed at its best beside the file (NAME.br, NAME.gz: scripts/lib/web-compress.mjs)
// when there is one no older than the file, else compressed as it streams.
import fs from 'node:fs';
import fsp from 'node:fs/promises';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import process from 'node:process';
import {pipeline} from 'node:stream';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';

// Written by the build (cmake/WebPage.cmake) beside the page: one served path a line.
export const PAGE_FILES = 'page-files.txt';

const TYPES = new Map([
    ['.html', 'text/html; charset=utf-8'],
    ['.js', 'text/javascript; charset=utf-8'],
    ['.mjs', 'text/javascript; charset=utf-8'],
    ['.wasm', 'application/wasm'],
    ['.data', 'application/octet-stream'],
    ['.json', 'application/json; charset=utf-8'],
    ['.png', 'image/png'],
    ['.svg', 'image/svg+xml'],
    ['.css', 'text/css; charset=utf-8'],
    ['.ico', 'image/x-icon'],
    ['.txt', 'text/plain; charset=utf-8'],
]);

function contentType(file) { return TYPES.get(path.extname(file).toLowerCase()) ?? 'application/octet-stream'; }

// Pictures are compressed already: squeezing them again only costs time.
const STORED = new Set(['.png', '.ico']);

function compressible(file) { return !STORED.has(path.extname(file).toLowerCase()); }

// The codings this server makes, best first. Brotli at quality 5 keeps up with a local network;
// its best quality would take seconds over the wasm on every load.
const ENCODINGS = [
    {name: 'br', suffix: '.br', make: () => zlib.createBrotliCompress({params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 5}})},
    {name: 'gzip', suffix: '.gz', make: () => zlib.createGzip({level: 6})},
];

// The coding to send for an Accept-Encoding header (`gzip, br;q=0.8, *;q=0`), or null for the file
// as it is: the highest q the client gives among ours, a tie going to brotli, the smaller.
export function chooseEncoding(header) {
    if (!header) return null;
    const weights = new Map();
    for (const part of String(header).split(',')) {
        const [token, ...params] = part.trim().toLowerCase().split(';').map((piece) => piece.trim());
        if (!token) continue;
        let q = 1;
        for (const param of params) {
            const match = /^q=([0-9.]+)$/.exec(param);
            if (match) q = Number(match[1]);
        }
        weights.set(token, Number.isFinite(q) ? Math.min(Math.max(q, 0), 1) : 0);
    }
    let best = null;
    let bestWeight = 0;
    for (const encoding of ENCODINGS) {
        const weight = weights.get(encoding.name) ?? weights.get('*') ?? 0;
        if (weight > bestWeight) {
            best = encoding;
            bestWeight = weight;
        }
    }
    return best;
}

function isInside(root, candidate) {
    return candidate === root || candidate.startsWith(root.endsWith(path.sep) ? root : root + path.sep);
}

// The URL path as the allow-list spells it (`sub/a b.json`), or null for one that is refused.
function servedName(rawUrl) {
    let pathname;
    try {
        pathname = decodeURIComponent(new URL(rawUrl, 'http://x').pathname);
    } catch {
        return null;  // a broken %-escape
    }
    if (pathname.includes('\0') || pathname.includes('\\')) return null;
    // Checked on the decoded segments before normalising, so `%2e%2e` cannot climb either.
    if (pathname.split('/').some((segment) => segment === '..')) return null;
    return path.posix.normalize(pathname).replace(/^\/+/, '');
}

// The page's files: the folder's list, each a relative path inside it. Throws a message naming
// the list and its bad line.
async function readPageFiles(realRoot) {
    const list = path.join(realRoot, PAGE_FILES);
    let text;
    try {
        text = await fsp.readFile(list, 'utf8');
    } catch (error) {
        if (error.code !== 'ENOENT') throw error;
        throw new Error(`no ${PAGE_FILES} in ${realRoot}: the folder is not a browser build (scripts/web.sh makes one)`);
    }
    const files = new Set();
    text.split('\n').forEach((line, index) => {
        const name = line.trim();
        if (!name) return;
        const plain = name === path.posix.normalize(name) && !name.startsWith('/') && !/[\\\0]/.test(name);
        if (!plain || name.split('/').some((segment) => segment.startsWith('.'))) {
            throw new Error(`${list}:${index + 1}: "${name}" is not a plain relative path inside the folder`);
        }
        files.add(name);
    });
    if (files.size === 0) throw new Error(`${list} names no file`);
    return files;
}

// The file a URL path names, or null when it must not be served. Throws nothing.
async function resolveRequest(realRoot, pageFiles, rawUrl) {
    const name = servedName(rawUrl);
    if (name === null || !pageFiles.has(name)) return null;
    const file = path.join(realRoot, name);
    if (!isInside(realRoot, file)) return null;
    try {
        const real = await fsp.realpath(file);
        if (!isInside(realRoot, real)) return null;
        const stat = await fsp.stat(real);
        return stat.isFile() ? {file: real, size: stat.size, mtimeMs: stat.mtimeMs} : null;
    } catch {
        return null;
    }
}

// The `Host` values that name this server: its address and port, `localhost` too when it listens
// on this machine only, and every address of this machine when it listens on all of them. Anything
// else is a page elsewhere reaching in through a name that points here.
function hostsOf(address, port) {
    const shown = (ip) => (ip.includes(':') ? `[${ip}]` : ip);
    const ips = new Set([address]);
    if (address === '0.0.0.0' || address === '::') {
        for (const entries of Object.values(os.networkInterfaces())) {
            for (const entry of entries ?? []) ips.add(entry.address.replace(/%.*$/, ''));
        }
    }
    const names = [...ips].filter((ip) => ip !== '0.0.0.0' && ip !== '::').map(shown);
    if ([...ips].some((ip) => ip === '127.0.0.1' || ip === '::1' || ip === '0.0.0.0' || ip === '::')) {
        names.push('localhost');
    }
    const hosts = new Set();
    for (const name of names) {
        hosts.add(`${name}:${port}`.toLowerCase());
        if (port === 80) hosts.add(name.toLowerCase());
    }
    return hosts;
}

// The build's compressed copy of a served file in that coding, or null when there is none, it
// lies outside the folder or it is older than the file (a rebuilt file whose copy was not redone).
async function precompressed(realRoot, found, encoding) {
    try {
        const real = await fsp.realpath(found.file + encoding.suffix);
        if (!isInside(realRoot, real)) return null;
        const stat = await fsp.stat(real);
        return stat.isFile() && stat.mtimeMs >= found.mtimeMs ? {file: real, size: stat.size} : null;
    } catch {
        return null;
    }
}

function sendText(res, status, text, extra = {}) {
    const body = Buffer.from(text + '\n');
    res.writeHead(status, {
        'Content-Type': 'text/plain; charset=utf-8',
        'Content-Length': body.length,
        'Cache-Control': 'no-store',
        ...extra,
    });
    res.end(res.req.method === 'HEAD' ? undefined : body);
}

export async function startServer({root, host = '127.0.0.1', port = 8080} = {}) {
    if (!root) throw new Error('startServer: no root folder');
    const realRoot = await fsp.realpath(path.resolve(root));
    if (!(await fsp.stat(realRoot)).isDirectory()) throw new Error(`not a folder: ${root}`);
    const pageFiles = await readPageFiles(realRoot);
    let hosts = new Set();

    const server = http.createServer(async (req, res) => {
        if (!hosts.has((req.headers.host ?? '').toLowerCase())) {
            sendText(res, 421, 'this server answers only to the address it listens on');
            return;
        }
        if (req.method !== 'GET' && req.method !== 'HEAD') {
            sendText(res, 405, 'method not allowed', {Allow: 'GET, HEAD'});
            return;
        }
        const found = await resolveRequest(realRoot, pageFiles, req.url ?? '/');
        if (res.destroyed) return;  // dropped while the file was looked up: nothing opened yet
        if (!found) {
            sendText(res, 404, 'not found');
            return;
        }
        const squeezable = compressible(found.file);
        const encoding = squeezable ? chooseEncoding(req.headers['accept-encoding']) : null;
        const ready = encoding ? await precompressed(realRoot, found, encoding) : null;
        if (res.destroyed) return;
        const streamed = encoding !== null && ready === null;
        res.writeHead(200, {
            'Content-Type': contentType(found.file),
            'Cache-Control': 'no-store',
            ...(encoding ? {'Content-Encoding': encoding.name} : {}),
            // An answer compressed as it goes has its length known only once it is sent: it goes out in chunks.
            ...(streamed ? {} : {'Content-Length': (ready ?? found).size}),
            ...(squeezable ? {Vary: 'Accept-Encoding'} : {}),
        });
        if (req.method === 'HEAD') {
            res.end();
            return;
        }
        // pipeline closes the file however the download ends: finished, failed or dropped midway.
        const stages = [fs.createReadStream((ready ?? found).file), ...(streamed ? [encoding.make()] : []), res];
        pipeline(...stages, () => {});
    });

    // Open keep-alive sockets would hold close() back until the browser lets go of them.
    const sockets = new Set();
    server.on('connection', (socket) => {
        sockets.add(socket);
        socket.on('close', () => sockets.delete(socket));
    });

    await new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, host, () => {
            server.off('error', reject);
            resolve();
        });
    });
    const address = server.address();
    hosts = hostsOf(address.address, address.port);
    const shownHost = address.family === 'IPv6' ? `[${address.address}]` : address.address;
    return {
        url: `http://${shownHost}:${address.port}/convoy.html`,
        root: realRoot,
        port: address.port,
        close() {
            return new Promise((resolve) => {
                server.close(() => resolve());
                for (const socket of sockets) socket.destroy();
            });
        },
    };
}

function usage(message) {
    if (message) process.stderr.write(`web-server: ${message}\n`);
    process.stderr.write('usage: node scripts/lib/web-server.mjs DIR [--port N] [--host H]\n');
    process.exit(2);
}

function parseArgs(argv) {
    const options = {host: '127.0.0.1', port: 8080};
    for (let i = 0; i < argv.length; ++i) {
        const arg = argv[i];
        if (arg === '--port' || arg === '--host') {
            const value = argv[++i];
            if (value === undefined) usage(`${arg} needs a value`);
            if (arg === '--host') {
                options.host = value;
            } else {
                const port = Number(value);
                if (!Number.isInteger(port) || port < 0 || port > 65535) usage(`bad port: ${value}`);
                options.port = port;
            }
        } else if (arg === '-h' || arg === '--help') {
            usage();
        } else if (arg.startsWith('-')) {
            usage(`unknown option: ${arg}`);
        } else if (options.root === undefined) {
            options.root = arg;
        } else {
            usage(`one folder only: ${arg}`);
        }
    }
    if (options.root === undefined) usage('no folder given');
    return options;
}

async function main() {
    const options = parseArgs(process.argv.slice(2));
    let server;
    try {
        server = await startServer(options);
    } catch (error) {
        const hint = error.code === 'EADDRINUSE' ? ' (another program serves there: pick a free port with --port)' : '';
        process.stderr.write(`web-server: ${error.message}${hint}\n`);
        process.exit(1);
    }
    // One line, written straight to the descriptor so a script reading a pipe sees it at once.
    fs.writeSync(1, `Serving ${options.root} at ${server.url}\n`);
    const stop = async () => {
        await server.close();
        process.exit(0);
    };
    process.once('SIGINT', stop);
    process.once('SIGTERM', stop);
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
    main();
}
