#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The browser build in headless Chromium against a bare WebGL 2 page (bench/web/bare.html), served
// alike by scripts/lib/web-server.mjs: the bytes the page takes to load with and without
// compression, the time from navigation to its first drawn frame, and its steady frames (the time
// spent in each animation frame, and how many WebGL calls in it asked the GPU process for an answer).
// Run by hand, never by the tests (bench/README.md):
//
//   tests/web/install.sh && scripts/web.sh --no-serve
//   node bench/web/web-bench.mjs [DIR (build/web)] [--runs N (3)] [--seconds S (5)] [--native [BIN]]
// --native also times the desktop game's frame at the page's size (810 x 1440) with BIN, the
// RenderBench of a desktop build (build/dev/bench/RenderBench), under xvfb-run once the browser is
// closed, and holds the page's steady frame against it.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import process from 'node:process';
import {fileURLToPath} from 'node:url';

import {startServer} from '../../scripts/lib/web-server.mjs';
import {loadPuppeteer} from '../../tests/web/browser-test.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const workDir = path.join(repo, 'build/web-bench');
const CHROMIUM = process.env.CHROMIUM ?? '/usr/bin/chromium';
const VIEWPORT = {width: 405, height: 720, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
const WARM_UP_MS = 2000;

// Runs in the page before its own scripts: counts every WebGL call that waits for an answer, the
// draws, and times each animation frame's callback.
function instrument() {
    const bench = {firstFrame: null, recording: false, frames: [], reads: {}};
    window.__bench = bench;
    const waits = ['getParameter', 'getError', 'readPixels', 'checkFramebufferStatus', 'getShaderParameter',
                   'getProgramParameter', 'getUniformLocation', 'getAttribLocation', 'getActiveUniform',
                   'getShaderInfoLog', 'getProgramInfoLog', 'getIndexedParameter', 'getBufferSubData',
                   'getFramebufferAttachmentParameter', 'getRenderbufferParameter', 'getTexParameter',
                   'getVertexAttrib', 'getUniform', 'getInternalformatParameter', 'getSyncParameter',
                   'clientWaitSync', 'getQueryParameter', 'finish'];
    const draws = ['drawArrays', 'drawElements', 'drawArraysInstanced', 'drawElementsInstanced', 'drawRangeElements'];
    let frameReads = 0;
    let frameDraws = 0;
    const proto = WebGL2RenderingContext.prototype;
    for (const name of waits) {
        const real = proto[name];
        if (typeof real !== 'function') continue;
        proto[name] = function(...args) {
            bench.reads[name] = (bench.reads[name] ?? 0) + 1;
            ++frameReads;
            return real.apply(this, args);
        };
    }
    for (const name of draws) {
        const real = proto[name];
        if (typeof real !== 'function') continue;
        proto[name] = function(...args) {
            ++frameDraws;
            return real.apply(this, args);
        };
    }
    const requestFrame = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => requestFrame((time) => {
        frameReads = 0;
        frameDraws = 0;
        const start = performance.now();
        try {
            callback(time);
        } finally {
            const end = performance.now();
            if (frameDraws > 0) {
                bench.firstFrame ??= end;
                if (bench.recording) bench.frames.push({start, work: end - start, reads: frameReads, draws: frameDraws});
            }
        }
    });
}

function median(values) {
    if (values.length === 0) return NaN;
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

function percentile(values, p) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];
}

function sleep(ms) { return new Promise((resolve) => setTimeout(resolve, ms)); }

// One cold load in a fresh browser: bytes over the wire, the first frame and the steady frames.
async function measure(puppeteer, url, {seconds, acceptEncoding, uncapped}) {
    const profile = fs.mkdtempSync(path.join(workDir, 'profile-'));
    const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                  `--window-size=${VIEWPORT.width},${VIEWPORT.height}`];
    // Frames as fast as they are drawn, as the desktop benchmark times them, not held to 60 a second.
    if (uncapped) args.push('--disable-gpu-vsync', '--disable-frame-rate-limit');
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    const browser = await puppeteer.launch(
        {executablePath: CHROMIUM, headless: false, args, userDataDir: profile, defaultViewport: VIEWPORT});
    try {
        const page = (await browser.pages())[0] ?? (await browser.newPage());
        const session = await page.createCDPSession();
        await session.send('Network.enable');
        await session.send('Network.setCacheDisabled', {cacheDisabled: true});
        if (acceptEncoding !== undefined) {
            await session.send('Network.setExtraHTTPHeaders', {headers: {'Accept-Encoding': acceptEncoding}});
        }
        let bytes = 0;
        const encodings = new Set();
        session.on('Network.loadingFinished', (event) => { bytes += event.encodedDataLength; });
        session.on('Network.responseReceived', (event) => {
            const headers = Object.fromEntries(
                Object.entries(event.response.headers).map(([name, value]) => [name.toLowerCase(), value]));
            encodings.add(headers['content-encoding'] ?? 'identity');
        });
        await page.evaluateOnNewDocument(instrument);
        await page.goto(url, {waitUntil: 'load', timeout: 120_000});
        await page.waitForFunction(() => window.__bench?.firstFrame !== null, {timeout: 120_000, polling: 50});
        const firstFrame = await page.evaluate(() => window.__bench.firstFrame);
        await sleep(WARM_UP_MS);
        await page.evaluate(() => { window.__bench.recording = true; });
        await sleep(seconds * 1000);
        const {frames, reads} = await page.evaluate(() => {
            window.__bench.recording = false;
            return {frames: window.__bench.frames, reads: window.__bench.reads};
        });
        const intervals = frames.slice(1).map((frame, i) => frame.start - frames[i].start);
        return {
            bytes,
            encodings: [...encodings].sort().join('+'),
            firstFrame,
            fps: frames.length / seconds,
            work: median(frames.map((f) => f.work)),
            workP95: percentile(frames.map((f) => f.work), 0.95),
            interval: median(intervals),
            readsPerFrame: frames.length ? frames.reduce((sum, f) => sum + f.reads, 0) / frames.length : NaN,
            loadReads: Object.values(reads).reduce((a, b) => a + b, 0),
            drawsPerFrame: median(frames.map((f) => f.draws)),
        };
    } finally {
        await browser.close().catch(() => browser.process()?.kill('SIGKILL'));
        fs.rmSync(profile, {recursive: true, force: true});
    }
}

// The desktop game's frame at the page's size: BM_LevelFrame's median, in ms.
function nativeFrameMs(bin) {
    const size = `${VIEWPORT.width * VIEWPORT.deviceScaleFactor}/${VIEWPORT.height * VIEWPORT.deviceScaleFactor}`;
    const out = execFileSync('xvfb-run', ['-a', '-s', '-screen 0 1280x1024x24', bin,
                                          `--benchmark_filter=^BM_LevelFrame/${size}/`, '--benchmark_format=json'],
                             {encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit'], maxBuffer: 16 << 20});
    const result = JSON.parse(out).benchmarks?.find((b) => b.name.startsWith(`BM_LevelFrame/${size}/`));
    if (!result || !Number.isFinite(result.level_ms)) {
        throw new Error(`${bin} reported no BM_LevelFrame/${size} (a RenderBench with that size is needed)`);
    }
    return result.level_ms;
}

function summarise(name, runs) {
    const pick = (key) => median(runs.map((r) => r[key]));
    const fixed = (value, digits = 1) => (Number.isFinite(value) ? value.toFixed(digits) : '-');
    return `| ${name} | ${runs[0].encodings} | ${Math.round(pick('bytes')).toLocaleString('en')} | ` +
        `${fixed(pick('firstFrame'), 0)} | ${fixed(pick('fps'))} | ${fixed(pick('work'), 2)} | ` +
        `${fixed(pick('workP95'), 2)} | ${fixed(pick('interval'), 1)} | ${fixed(pick('readsPerFrame'), 2)} | ` +
        `${pick('loadReads')} | ${pick('drawsPerFrame')} |`;
}

function parseArgs(argv) {
    const options = {dir: path.join(repo, 'build/web'), runs: 3, seconds: 5, native: null};
    for (let i = 0; i < argv.length; ++i) {
        const arg = argv[i];
        if (arg === '--runs' || arg === '--seconds') {
            const value = Number(argv[++i]);
            if (!Number.isInteger(value) || value < 1) throw new Error(`${arg} needs a whole number of at least 1`);
            options[arg.slice(2)] = value;
        } else if (arg === '--native') {
            const next = argv[i + 1];
            options.native = next !== undefined && !next.startsWith('-') && fs.existsSync(next) &&
                    fs.statSync(next).isFile() ?
                path.resolve(argv[++i]) :
                path.join(repo, 'build/dev/bench/RenderBench');
        } else if (arg.startsWith('-')) {
            throw new Error(`unknown option ${arg} (DIR [--runs N] [--seconds S] [--native [BIN]])`);
        } else {
            options.dir = path.resolve(arg);
        }
    }
    return options;
}

async function main() {
    const options = parseArgs(process.argv.slice(2));
    fs.mkdirSync(workDir, {recursive: true});
    // The bare page in a folder of its own, under the name the server hands out.
    const bareDir = path.join(workDir, 'bare');
    fs.mkdirSync(bareDir, {recursive: true});
    fs.copyFileSync(path.join(here, 'bare.html'), path.join(bareDir, 'convoy.html'));
    fs.writeFileSync(path.join(bareDir, 'page-files.txt'), 'convoy.html\n');

    const puppeteer = loadPuppeteer();
    const game = await startServer({root: options.dir, port: 0});
    const bare = await startServer({root: bareDir, port: 0});
    const pages = [
        ['bare WebGL 2', bare.url, undefined],
        ['game, as Chromium asks', game.url, undefined],
        ['game, gzip only', game.url, 'gzip'],
        ['game, uncompressed', game.url, 'identity'],
    ];
    if (options.native) pages.push(['game, frame rate uncapped', game.url, undefined, true]);
    console.log(`${options.dir}: ${options.runs} cold loads each, ${options.seconds} s of steady frames after ${
        WARM_UP_MS / 1000} s; medians`);
    console.log('| page | coding | bytes loaded | first frame ms | frames/s | ms in a frame | p95 ms | ms between frames | waiting calls a frame | waiting calls to load | draws a frame |');
    console.log('|---|---|---|---|---|---|---|---|---|---|---|');
    const medians = {};
    try {
        for (const [name, url, acceptEncoding, uncapped] of pages) {
            const runs = [];
            for (let run = 0; run < options.runs; ++run) {
                runs.push(await measure(puppeteer, url, {seconds: options.seconds, acceptEncoding, uncapped}));
            }
            console.log(summarise(name, runs));
            medians[name] = Object.fromEntries(['bytes', 'firstFrame', 'interval', 'work', 'fps'].map(
                (key) => [key, median(runs.map((r) => r[key]))]));
        }
    } finally {
        await game.close();
        await bare.close();
    }
    const mb = (bytes) => `${(bytes / 1e6).toFixed(3)} MB`;
    const asked = medians['game, as Chromium asks'];
    const bareFrame = medians['bare WebGL 2'].firstFrame;
    console.log(`\nsent: ${mb(asked.bytes)} brotli, ${mb(medians['game, gzip only'].bytes)} gzip, ${
        mb(medians['game, uncompressed'].bytes)} uncompressed`);
    console.log(`first frame: ${asked.firstFrame.toFixed(0)} ms, bare page ${bareFrame.toFixed(0)} ms: ${
        (asked.firstFrame / bareFrame).toFixed(2)}x`);
    if (options.native) {
        const native = nativeFrameMs(options.native);
        // Uncapped, animation frames come in bursts between two drawn ones: the frame is the time a
        // second over the frames drawn in it.
        const frame = 1000 / medians['game, frame rate uncapped'].fps;
        console.log(`steady frame: ${frame.toFixed(1)} ms a frame uncapped (${
            asked.interval.toFixed(1)} ms between frames at 60 a second), the desktop game's ${
            native.toFixed(1)} ms (BM_LevelFrame/810/1440 under xvfb-run): ${(frame / native).toFixed(2)}x`);
    }
}

main().catch((error) => {
    console.error(`web-bench: ${error.stack ?? error.message}`);
    process.exit(1);
});
