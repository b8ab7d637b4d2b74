#!/usr/bin/env node
// Serves the browser build from one folder for a local look or the browser test. No dependencies:
// it runs on a bare Node 18+ install. It never answers with a file outside its folder: the URL path
// is decoded and normalised, `..` and NUL are refused, and the real path of what would be sent (links
// resolved) must still lie inside the folder's real path.
import fs from 'node:fs';
import fsp from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';
import process from 'node:process';
import {fileURLToPath} from 'node:url';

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

function isInside(root, candidate) {
    return candidate === root || candidate.startsWith(root.endsWith(path.sep) ? root : root + path.sep);
}

// The file a URL path names, or null when it must not be served. Throws nothing.
async function resolveRequest(realRoot, rawUrl) {
    let pathname;
    try {
        pathname = decodeURIComponent(new URL(rawUrl, 'http://x').pathname);
    } catch {
        return null;  // a broken %-escape
    }
    if (pathname.includes('\0') || pathname.includes('\\')) return null;
    // Checked on the decoded segments before normalising, so `%2e%2e` cannot climb either.
    if (pathname.split('/').some((segment) => segment === '..')) return null;
    const relative = path.posix.normalize(pathname).replace(/^\/+/, '');
    let file = path.join(realRoot, relative);
    if (!isInside(realRoot, file)) return null;
    try {
        let real = await fsp.realpath(file);
        if (!isInside(realRoot, real)) return null;
        let stat = await fsp.stat(real);
        if (stat.isDirectory()) {
            real = await fsp.realpath(path.join(real, 'index.html'));
            if (!isInside(realRoot, real)) return null;
            stat = await fsp.stat(real);
        }
        return stat.isFile() ? {file: real, size: stat.size} : null;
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

    const server = http.createServer(async (req, res) => {
        if (req.method !== 'GET' && req.method !== 'HEAD') {
            sendText(res, 405, 'method not allowed', {Allow: 'GET, HEAD'});
            return;
        }
        const found = await resolveRequest(realRoot, req.url ?? '/');
        if (!found) {
            sendText(res, 404, 'not found');
            return;
        }
        res.writeHead(200, {
            'Content-Type': contentType(found.file),
            'Content-Length': found.size,
            'Cache-Control': 'no-store',
        });
        if (req.method === 'HEAD') {
            res.end();
            return;
        }
        const stream = fs.createReadStream(found.file);
        stream.on('error', () => res.destroy());
        stream.pipe(res);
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
