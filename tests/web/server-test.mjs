// SPDX-License-Identifier: MIT
// What scripts/lib/web-server.mjs must never do: answer with a file outside its folder or its page's
// list, answer a request addressed elsewhere, keep a file open after a dropped download, or send the
// browser build's files with the wrong type, or compress what the request did not ask compressed. Runs on a bare Node (`node --test tests/web/server-test.mjs`), in a
// scratch folder under build/web-test/.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';

import {PAGE_FILES, startServer} from '../../scripts/lib/web-server.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const scratch = path.join(repo, 'build/web-test/server-test');
const site = path.join(scratch, 'site');
let server;
let origin;
// Code as a page's script looks: long and repetitive, so it shrinks a lot.
const script = Array.from({length: 4000}, (_, i) => `function f${i}(a) { return a + ${i}; }\n`).join('');

// Sends the path exactly as written (fetch would normalise `..` away before it left).
function request(method, rawPath, headers = {}, setHost = true) {
    return new Promise((resolve, reject) => {
        const url = new URL(origin);
        const req = http.request({host: url.hostname, port: url.port, method, path: rawPath, headers, setHost}, (res) => {
            const chunks = [];
            res.on('data', (c) => chunks.push(c));
            res.on('end', () => resolve({status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks)}));
        });
        req.on('error', reject);
        req.end();
    });
}

before(async () => {
    fs.rmSync(scratch, {recursive: true, force: true});
    fs.mkdirSync(path.join(site, 'sub'), {recursive: true});
    fs.writeFileSync(path.join(scratch, 'secret.txt'), 'outside');
    fs.writeFileSync(path.join(site, 'convoy.html'), '<!doctype html>');
    fs.writeFileSync(path.join(site, 'convoy.js'), script);
    fs.writeFileSync(path.join(site, 'convoy.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d]));
    fs.writeFileSync(path.join(site, 'convoy.data'), 'data');
    fs.writeFileSync(path.join(site, 'icon.png'), Buffer.from([0x89, 0x50, 0x4e, 0x47]));
    // Larger than a socket takes at once, so a dropped download leaves the file half read.
    fs.writeFileSync(path.join(site, 'big.data'), Buffer.alloc(8 << 20, 7));
    // What a build folder holds beside the page, with the build machine's paths in it.
    fs.writeFileSync(path.join(site, 'CMakeCache.txt'), `CMAKE_HOME_DIRECTORY:INTERNAL=${repo}`);
    fs.writeFileSync(path.join(site, 'build.log'), repo);
    fs.writeFileSync(path.join(site, '.ninja_log'), repo);
    fs.writeFileSync(path.join(site, 'sub', 'other.json'), '{}');
    // The links are listed so that the check of where they lead is what refuses them.
    fs.writeFileSync(
        path.join(site, PAGE_FILES),
        ['convoy.html', 'convoy.js', 'convoy.wasm', 'convoy.data', 'big.data', 'icon.png', 'sub/a b.json', 'leak.txt',
         'up/secret.txt', 'alias.js', 'missing.js', 'sub', 'packed.js', 'stale.js']
            .join('\n'));
    fs.writeFileSync(path.join(site, 'sub', 'a b.json'), '{}');
    // The build's squeezed copies: one fresh, one older than its file (the file was built again).
    fs.writeFileSync(path.join(site, 'packed.js'), script);
    fs.writeFileSync(path.join(site, 'packed.js.br'), zlib.brotliCompressSync(script));
    fs.writeFileSync(path.join(site, 'packed.js.gz'), zlib.gzipSync(script, {level: 9}));
    fs.writeFileSync(path.join(site, 'stale.js'), script);
    fs.writeFileSync(path.join(site, 'stale.js.br'), zlib.brotliCompressSync('an older build'));
    const past = new Date(Date.now() - 60_000);
    fs.utimesSync(path.join(site, 'stale.js.br'), past, past);
    fs.symlinkSync('../secret.txt', path.join(site, 'leak.txt'));
    fs.symlinkSync(scratch, path.join(site, 'up'));
    fs.symlinkSync('convoy.js', path.join(site, 'alias.js'));
    server = await startServer({root: site, host: '127.0.0.1', port: 0});
    origin = new URL(server.url).origin;
});

after(async () => {
    await server?.close();
    fs.rmSync(scratch, {recursive: true, force: true});
});

test('serves the build with the types a browser needs, never cached', async () => {
    const cases = [
        ['/convoy.html', 'text/html; charset=utf-8'], ['/convoy.js', 'text/javascript; charset=utf-8'],
        ['/convoy.wasm', 'application/wasm'], ['/convoy.data', 'application/octet-stream'],
        ['/sub/a%20b.json', 'application/json; charset=utf-8'],
        ['/convoy.html?trace&script=%7B%7D', 'text/html; charset=utf-8'],
        ['/alias.js', 'text/javascript; charset=utf-8'],  // a link that stays inside is fine
    ];
    for (const [rawPath, type] of cases) {
        const res = await request('GET', rawPath);
        assert.equal(res.status, 200, rawPath);
        assert.equal(res.headers['content-type'], type, rawPath);
        assert.equal(res.headers['cache-control'], 'no-store', rawPath);
    }
    assert.deepEqual([...(await request('GET', '/convoy.wasm')).body], [0, 0x61, 0x73, 0x6d]);
});

test('never answers with anything outside its folder', async () => {
    const cases = [
        '/../secret.txt',
        '/sub/../../secret.txt',
        '/%2e%2e/secret.txt',
        '/sub/%2E%2E/%2e%2e/secret.txt',
        '/..%2fsecret.txt',
        '/..%5csecret.txt',
        '/leak.txt',
        '/up/secret.txt',
        '/convoy.html%00.png',
        '/%zz',
        '/missing.js',
        '/sub',
        '/',
        // The build's own files, never in the page's list.
        '/CMakeCache.txt',
        '/build.log',
        '/.ninja_log',
        '/%2Eninja_log',
        '/sub/other.json',
        `/${PAGE_FILES}`,
        '/packed.js.br',  // a squeezed copy goes out only in place of its file
    ];
    for (const rawPath of cases) {
        const res = await request('GET', rawPath);
        assert.equal(res.status, 404, rawPath);
        assert.ok(!res.body.toString().includes('outside'), rawPath);
        assert.ok(!res.body.toString().includes(repo), rawPath);
    }
});

test('answers HEAD without a body and refuses other methods', async () => {
    const head = await request('HEAD', '/convoy.data');
    assert.equal(head.status, 200);
    assert.equal(head.headers['content-length'], '4');
    assert.equal(head.body.length, 0);
    for (const method of ['POST', 'PUT', 'DELETE', 'OPTIONS']) {
        const res = await request(method, '/convoy.html');
        assert.equal(res.status, 405, method);
        assert.equal(res.headers.allow, 'GET, HEAD', method);
    }
});

test('answers only a request addressed to where it listens', async () => {
    const port = new URL(origin).port;
    for (const host of [`127.0.0.1:${port}`, `localhost:${port}`, `LOCALHOST:${port}`]) {
        assert.equal((await request('GET', '/convoy.html', {Host: host})).status, 200, host);
    }
    // A name of another site that points here, or this address on another port.
    for (const host of [`evil.example:${port}`, 'evil.example', `127.0.0.1:${Number(port) + 1}`, '127.0.0.1']) {
        const res = await request('GET', '/convoy.html', {Host: host});
        assert.equal(res.status, 421, host);
        assert.ok(!res.body.toString().includes('<!doctype'), host);
    }
    // Node itself refuses a request without a Host (400) before the server sees it.
    assert.ok([400, 421].includes((await request('GET', '/convoy.html', {}, false)).status), 'no Host');
});

test('compresses with the coding the request asks for, and says so', async () => {
    const cases = [
        {accept: 'gzip, deflate, br', encoding: 'br', decode: zlib.brotliDecompressSync},
        {accept: 'gzip', encoding: 'gzip', decode: zlib.gunzipSync},
        {accept: 'br;q=0, gzip;q=0.8', encoding: 'gzip', decode: zlib.gunzipSync},
        {accept: 'gzip;q=1, br;q=0.5', encoding: 'gzip', decode: zlib.gunzipSync},
        {accept: '*', encoding: 'br', decode: zlib.brotliDecompressSync},
    ];
    for (const {accept, encoding, decode} of cases) {
        const res = await request('GET', '/convoy.js', {'Accept-Encoding': accept});
        assert.equal(res.status, 200, accept);
        assert.equal(res.headers['content-encoding'], encoding, accept);
        assert.equal(res.headers.vary, 'Accept-Encoding', accept);
        assert.equal(res.headers['content-type'], 'text/javascript; charset=utf-8', accept);
        assert.equal(res.headers['content-length'], undefined, accept);
        assert.ok(res.body.length * 4 < Buffer.byteLength(script), `${accept}: ${res.body.length} bytes sent`);
        assert.equal(decode(res.body).toString(), script, accept);
    }
    const big = await request('GET', '/big.data', {'Accept-Encoding': 'gzip'});
    assert.deepEqual(zlib.gunzipSync(big.body), Buffer.alloc(8 << 20, 7));
    const head = await request('HEAD', '/convoy.wasm', {'Accept-Encoding': 'br'});
    assert.equal(head.headers['content-encoding'], 'br');
    assert.equal(head.body.length, 0);
});

test('sends the build\'s squeezed copy as it is, with its length, unless it is older than the file', async () => {
    const cases = [
        {accept: 'gzip, deflate, br', encoding: 'br', decode: zlib.brotliDecompressSync, copy: 'packed.js.br'},
        {accept: 'gzip', encoding: 'gzip', decode: zlib.gunzipSync, copy: 'packed.js.gz'},
    ];
    for (const {accept, encoding, decode, copy} of cases) {
        const res = await request('GET', '/packed.js', {'Accept-Encoding': accept});
        assert.equal(res.status, 200, accept);
        assert.equal(res.headers['content-encoding'], encoding, accept);
        assert.equal(res.headers['content-type'], 'text/javascript; charset=utf-8', accept);
        assert.equal(res.headers['content-length'], String(fs.statSync(path.join(site, copy)).size), accept);
        assert.equal(decode(res.body).toString(), script, accept);
        const head = await request('HEAD', '/packed.js', {'Accept-Encoding': accept});
        assert.equal(head.headers['content-length'], res.headers['content-length'], `HEAD ${accept}`);
    }
    const plain = await request('GET', '/packed.js');
    assert.equal(plain.headers['content-encoding'], undefined);
    assert.equal(plain.body.toString(), script);
    const stale = await request('GET', '/stale.js', {'Accept-Encoding': 'br'});
    assert.equal(stale.headers['content-encoding'], 'br');
    assert.equal(stale.headers['content-length'], undefined);
    assert.equal(zlib.brotliDecompressSync(stale.body).toString(), script);
});

test('sends the file as it is to a client that asks for no coding it makes', async () => {
    for (const headers of [{}, {'Accept-Encoding': 'identity'}, {'Accept-Encoding': 'gzip;q=0, br;q=0'},
                           {'Accept-Encoding': 'deflate, *;q=0'}]) {
        const label = JSON.stringify(headers);
        const res = await request('GET', '/convoy.js', headers);
        assert.equal(res.status, 200, label);
        assert.equal(res.headers['content-encoding'], undefined, label);
        assert.equal(res.headers['content-length'], String(Buffer.byteLength(script)), label);
        assert.equal(res.headers.vary, 'Accept-Encoding', label);
        assert.equal(res.body.toString(), script, label);
    }
    // A picture is compressed already, whatever the client takes.
    const icon = await request('GET', '/icon.png', {'Accept-Encoding': 'gzip, br'});
    assert.equal(icon.headers['content-encoding'], undefined);
    assert.equal(icon.headers['content-type'], 'image/png');
    assert.deepEqual([...icon.body], [0x89, 0x50, 0x4e, 0x47]);
});

function openFiles() { return fs.readdirSync('/proc/self/fd').length; }

// Starts a download of the large file, compressed or not, and drops it after its first bytes.
function dropDownload(encoding) {
    return new Promise((resolve, reject) => {
        const url = new URL(origin);
        const headers = encoding ? {'Accept-Encoding': encoding} : {};
        const req = http.request({host: url.hostname, port: url.port, path: '/big.data', headers, agent: false}, (res) => {
            res.once('data', () => {
                req.destroy();
                resolve();
            });
        });
        req.on('error', (error) => (error.code === 'ECONNRESET' ? resolve() : reject(error)));
        req.end();
    });
}

test('closes every file of a dropped download', {skip: !fs.existsSync('/proc/self/fd')}, async () => {
    const before = openFiles();
    for (let round = 0; round < 10; ++round) {
        const encoding = [undefined, 'gzip', 'br'][round % 3];
        await Promise.all(Array.from({length: 30}, () => dropDownload(encoding)));
    }
    // The server sees each drop a moment after the client made it; a leak never goes back down.
    let now = openFiles();
    for (let tries = 0; tries < 100 && now > before; ++tries) {
        await new Promise((resolve) => setTimeout(resolve, 50));
        now = openFiles();
    }
    assert.ok(now <= before, `${now - before} files still open after 300 dropped downloads`);
    const res = await request('GET', '/big.data');
    assert.equal(res.status, 200);
    assert.equal(res.body.length, 8 << 20);
});

test('refuses a folder without the page\'s list of files', async () => {
    const bare = path.join(scratch, 'bare');
    fs.mkdirSync(bare, {recursive: true});
    await assert.rejects(startServer({root: bare, port: 0}), new RegExp(`no ${PAGE_FILES} in`));
    fs.writeFileSync(path.join(bare, PAGE_FILES), 'convoy.html\n../secret.txt\n');
    await assert.rejects(startServer({root: bare, port: 0}), /page-files\.txt:2: "\.\.\/secret\.txt"/);
});
