// What scripts/lib/web-server.mjs must never do: answer with a file outside its folder, or with the
// wrong type for the browser build's files. Runs on a bare Node (`node --test tests/web/server-test.mjs`), in a
// scratch folder under build/web-test/.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {startServer} from '../../scripts/lib/web-server.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const scratch = path.join(repo, 'build/web-test/server-test');
const site = path.join(scratch, 'site');
let server;
let origin;

// Sends the path exactly as written (fetch would normalise `..` away before it left).
function request(method, rawPath) {
    return new Promise((resolve, reject) => {
        const url = new URL(origin);
        const req = http.request({host: url.hostname, port: url.port, method, path: rawPath}, (res) => {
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
    fs.writeFileSync(path.join(site, 'convoy.js'), '1');
    fs.writeFileSync(path.join(site, 'convoy.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d]));
    fs.writeFileSync(path.join(site, 'convoy.data'), 'data');
    fs.writeFileSync(path.join(site, 'sub', 'a b.json'), '{}');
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
    ];
    for (const rawPath of cases) {
        const res = await request('GET', rawPath);
        assert.equal(res.status, 404, rawPath);
        assert.ok(!res.body.toString().includes('outside'), rawPath);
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
