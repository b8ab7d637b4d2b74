#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// Copies the content folder for the page's data with the JSON's layout taken out: the spaces,
// tabs and line breaks between tokens go, every string and number stays exactly as written (no
// parse and print again, which could turn 1.0 into 1). Anything else is copied as it is; a folder
// left from an earlier run is emptied first, so a removed file goes too.
//   node scripts/lib/web-content.mjs SOURCE DEST
import fs from 'node:fs';
import path from 'node:path';
import process from 'node:process';

// JSON text with the whitespace outside strings removed; throws on a string left open.
export function packJson(text, where) {
    let out = '';
    let i = 0;
    while (i < text.length) {
        const c = text[i];
        if (c === '"') {
            let end = i + 1;
            while (end < text.length && text[end] !== '"') end += text[end] === '\\' ? 2 : 1;
            if (end >= text.length) throw new Error(`${where}: a string is never closed`);
            out += text.slice(i, end + 1);
            i = end + 1;
        } else {
            if (c !== ' ' && c !== '\t' && c !== '\n' && c !== '\r') out += c;
            ++i;
        }
    }
    return out;
}

function copy(source, dest) {
    fs.mkdirSync(dest, {recursive: true});
    for (const entry of fs.readdirSync(source, {withFileTypes: true})) {
        const from = path.join(source, entry.name);
        const to = path.join(dest, entry.name);
        if (entry.isDirectory()) {
            copy(from, to);
        } else if (entry.name.endsWith('.json')) {
            fs.writeFileSync(to, packJson(fs.readFileSync(from, 'utf8'), from));
        } else {
            fs.copyFileSync(from, to);
        }
    }
}

const [source, dest] = process.argv.slice(2);
if (!source || !dest) {
    process.stderr.write('usage: node scripts/lib/web-content.mjs SOURCE DEST\n');
    process.exit(2);
}
try {
    fs.rmSync(dest, {recursive: true, force: true});
    copy(source, dest);
} catch (error) {
    process.stderr.write(`web-content: ${error.message}\n`);
    process.exit(1);
}
