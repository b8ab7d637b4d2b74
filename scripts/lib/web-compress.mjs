#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// Squeezes the page's files once, at build time, as hard as brotli and gzip go: NAME.br and NAME.gz
// beside each, which scripts/lib/web-server.mjs sends as they are. Brotli's best quality takes
// seconds over the wasm, too slow on every load but once a build is nothing. Pictures are left out
// (compressed already); a copy that would not be smaller than the file is not written.
//   node scripts/lib/web-compress.mjs DIR FILE...   (FILE relative to DIR)
import fs from 'node:fs';
import path from 'node:path';
import process from 'node:process';
import zlib from 'node:zlib';

const STORED = new Set(['.png', '.ico']);

function squeeze(data) {
    return {
        '.br': zlib.brotliCompressSync(data, {
            params: {
                [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
                [zlib.constants.BROTLI_PARAM_LGWIN]: zlib.constants.BROTLI_MAX_WINDOW_BITS,
                [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length,
            },
        }),
        '.gz': zlib.gzipSync(data, {level: zlib.constants.Z_BEST_COMPRESSION, memLevel: 9}),
    };
}

const [dir, ...files] = process.argv.slice(2);
if (!dir || files.length === 0) {
    process.stderr.write('usage: node scripts/lib/web-compress.mjs DIR FILE...\n');
    process.exit(2);
}
for (const name of files) {
    const file = path.join(dir, name);
    for (const suffix of ['.br', '.gz']) fs.rmSync(file + suffix, {force: true});
    if (STORED.has(path.extname(name).toLowerCase())) continue;
    let data;
    try {
        data = fs.readFileSync(file);
    } catch (error) {
        process.stderr.write(`web-compress: cannot read ${file} (${error.code ?? error.message})\n`);
        process.exit(1);
    }
    for (const [suffix, packed] of Object.entries(squeeze(data))) {
        if (packed.length < data.length) fs.writeFileSync(file + suffix, packed);
    }
}
