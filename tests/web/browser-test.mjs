#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// Plays the browser build in headless Chromium as a phone would: a portrait 405 x 720 screen at
// twice the pixels, touch only, sound allowed only after the first touch. Reads what the game does
// from its trace (`convoy.html?trace` prints `convoy-trace: {json}` console lines) rather than from
// pixels, so the checks hold whatever the frame looks like.
//
//   tests/web/install.sh                         (puppeteer-core into build/web-test/node_modules)
//   node tests/web/browser-test.mjs build/web    [--case NAME] [--win-script FILE] [--headful]
//
// Each case prints one PASS or FAIL line; the exit code is 1 when any case failed. A failing case
// leaves its screenshot and its last console lines in build/web-test/.
import fs from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';
import process from 'node:process';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const workDir = path.join(repo, 'build/web-test');

const {startServer} = await import(new URL('../../scripts/lib/web-server.mjs', import.meta.url));

// One of the page's own scripts (web/scripts/, as in `convoy.html?script=NAME`) that wins level 1,
// played by the "options" case; --win-script NAME plays another.
const SHIPPED_WIN_SCRIPT = 'level01-win.json';

const WAIT_MS = Number(process.env.CONVOY_WEB_WAIT_MS) || 60_000;
const TRACE_PREFIX = 'convoy-trace: ';
const VIEWPORT = {
    width: 405,
    height: 720,
    deviceScaleFactor: 2,
    isMobile: true,
    hasTouch: true
};
const CHROMIUM = process.env.CHROMIUM ?? '/usr/bin/chromium';

// puppeteer-core lives in build/web-test/node_modules (tests/web/install.sh), or anywhere NODE_PATH
// points; never in the source tree.
export function loadPuppeteer() {
    const bases = [path.join(workDir, 'package.json')];
    for (const dir of (process.env.NODE_PATH ?? '').split(path.delimiter).filter(Boolean)) {
        bases.push(path.join(path.resolve(dir), '..', 'package.json'));
    }
    for (const base of bases) {
        try {
            return createRequire(base)('puppeteer-core');
        } catch (error) {
            if (error.code !== 'MODULE_NOT_FOUND') throw error;
        }
    }
    throw new Error('puppeteer-core is not installed: run tests/web/install.sh first');
}

function sleep(ms) { return new Promise((resolve) => setTimeout(resolve, ms)); }

// Everything one page printed, and waits on it. `mark()` starts a new reading after a reload.
class PageLog {
    constructor(page) {
        this.console = [];
        this.trace = [];
        this.waiters = new Set();
        page.on('console', (message) => {
            for (const line of message.text().split('\n')) this.add(line, message.type());
        });
        page.on('pageerror', (error) => this.add(`pageerror: ${error.message}`, 'error'));
        page.on(
            'requestfailed',
            (request) => this.add(`requestfailed: ${request.url()} ${request.failure()?.errorText ?? ''}`, 'error'),
        );
    }

    add(line, type) {
        this.console.push(type === 'log' ? line : `[${type}] ${line}`);
        if (this.console.length > 2000) this.console.splice(0, 1000);
        if (!line.startsWith(TRACE_PREFIX)) return;
        try {
            this.trace.push(JSON.parse(line.slice(TRACE_PREFIX.length)));
        } catch {
            this.console.push(`[test] unreadable trace line: ${line}`);
            return;
        }
        for (const waiter of [...this.waiters]) waiter();
    }

    mark() { return this.trace.length; }

    // The first trace event from index `from` on for which `match` holds.
    find(match, from = 0) {
        for (let i = from; i < this.trace.length; ++i)
            if (match(this.trace[i])) return {event: this.trace[i], index: i};
        return null;
    }

    last(match, from = 0) {
        for (let i = this.trace.length - 1; i >= from; --i)
            if (match(this.trace[i])) return {event: this.trace[i], index: i};
        return null;
    }

    waitFor(match, what, from = 0, timeoutMs = WAIT_MS) {
        return new Promise((resolve, reject) => {
            const check = () => {
                const found = this.find(match, from);
                if (!found) return;
                this.waiters.delete(check);
                clearTimeout(timer);
                resolve(found);
            };
            const timer = setTimeout(() => {
                this.waiters.delete(check);
                reject(new Error(`timed out after ${timeoutMs / 1000} s waiting for ${what}`));
            }, timeoutMs);
            this.waiters.add(check);
            check();
        });
    }

    // Resolves once no trace event matching `match` came for `quietMs` (the camera has come to rest).
    async quiet(match, quietMs, what, timeoutMs = WAIT_MS) {
        const started = Date.now();
        for (;;) {
            const seen = this.trace.filter(match).length;
            await sleep(quietMs);
            if (this.trace.filter(match).length === seen) return;
            if (Date.now() - started > timeoutMs)
                throw new Error(`timed out after ${timeoutMs / 1000} s waiting for ${what}`);
        }
    }

    lastConsole(count) { return this.console.slice(-count); }
}

async function poll(read, accept, what, timeoutMs = WAIT_MS, everyMs = 100) {
    const started = Date.now();
    let value;
    for (;;) {
        value = await read();
        if (accept(value)) return value;
        if (Date.now() - started > timeoutMs) {
            throw new Error(
                `timed out after ${timeoutMs / 1000} s waiting for ${what} (last seen: ${JSON.stringify(value)})`);
        }
        await sleep(everyMs);
    }
}

function withTimeout(promise, what, timeoutMs = WAIT_MS) {
    let timer;
    return Promise
        .race([
            promise,
            new Promise((_, reject) => {
                timer = setTimeout(
                    () => reject(new Error(`timed out after ${timeoutMs / 1000} s waiting for ${what}`)), timeoutMs);
            }),
        ])
        .finally(() => clearTimeout(timer));
}

// ---- PNG reading: enough of the format to tell a drawn frame from a blank one -------------------

export function decodePng(buffer) {
    const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
    if (buffer.length < 8 || !buffer.subarray(0, 8).equals(signature)) throw new Error('not a PNG');
    let offset = 8;
    let header = null;
    const idat = [];
    while (offset + 8 <= buffer.length) {
        const length = buffer.readUInt32BE(offset);
        const type = buffer.toString('latin1', offset + 4, offset + 8);
        const data = buffer.subarray(offset + 8, offset + 8 + length);
        offset += 12 + length;
        if (type === 'IHDR') {
            header = {
                width: data.readUInt32BE(0),
                height: data.readUInt32BE(4),
                bitDepth: data[8],
                colorType: data[9],
                interlace: data[12],
            };
        } else if (type === 'IDAT') {
            idat.push(data);
        } else if (type === 'IEND') {
            break;
        }
    }
    if (!header) throw new Error('PNG without IHDR');
    const channels = {2: 3, 6: 4}[header.colorType];
    if (header.bitDepth !== 8 || !channels || header.interlace !== 0) {
        throw new Error(`PNG kind not read here: depth ${header.bitDepth}, colour type ${header.colorType}`);
    }
    const raw = zlib.inflateSync(Buffer.concat(idat));
    const stride = header.width * channels;
    const pixels = Buffer.alloc(stride * header.height);
    for (let y = 0; y < header.height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const out = pixels.subarray(y * stride, (y + 1) * stride);
        const prev = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
        for (let x = 0; x < stride; ++x) {
            const a = x >= channels ? out[x - channels] : 0;
            const b = prev[x];
            const c = x >= channels ? prev[x - channels] : 0;
            let value = line[x];
            if (filter === 1)
                value += a;
            else if (filter === 2)
                value += b;
            else if (filter === 3)
                value += (a + b) >> 1;
            else if (filter === 4) {
                const p = a + b - c;
                const pa = Math.abs(p - a);
                const pb = Math.abs(p - b);
                const pc = Math.abs(p - c);
                value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            } else if (filter !== 0)
                throw new Error(`bad PNG row filter ${filter}`);
            out[x] = value & 0xff;
        }
    }
    return {width: header.width, height: header.height, channels, pixels};
}

// Colours that each cover a visible share of the frame (quantised to 16 steps a channel), and how
// much of it is near-white (the HUD's text).
export function describeColours(image, minShare = 0.005) {
    const counts = new Map();
    let white = 0;
    const total = image.width * image.height;
    for (let i = 0; i < total; ++i) {
        const p = i * image.channels;
        const r = image.pixels[p];
        const g = image.pixels[p + 1];
        const b = image.pixels[p + 2];
        if (r >= 230 && g >= 230 && b >= 230) ++white;
        const key = ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
        counts.set(key, (counts.get(key) ?? 0) + 1);
    }
    const major = [...counts.entries()]
                      .filter(([, n]) => n / total >= minShare)
                      .sort((x, y) => y[1] - x[1])
                      .map(([key, n]) => ({
                               colour: '#' +
                                   [key >> 8, (key >> 4) & 15, key & 15]
                                       .map((v) => (v * 17).toString(16).padStart(2, '0'))
                                       .join(''),
                               share: Math.round((n / total) * 1000) / 10,
                           }));
    return {major, whiteShare: white / total};
}

// ---- the page and the screen ---------------------------------------------------------------

// Where a layout's reference point (from the bottom left) lies on the page, in CSS pixels.
function toCss(layout, canvas, [x, y]) {
    const [w, h] = layout.screen;
    return {x: canvas.x + (x / w) * canvas.width, y: canvas.y + (1 - y / h) * canvas.height};
}

function itemCentre(layout, name, kind = 'object') {
    const item = layout.items.find((i) => i.name === name && i.kind === kind);
    if (!item) return null;
    const [x, y, w, h] = item.rect;
    return [x + w / 2, y + h / 2];
}

const isLayoutWith = (...names) => (e) => e.event === 'layout' && Array.isArray(e.screen) &&
    names.every((n) => e.items?.some((i) => i.name === n && i.kind === 'object'));
const isState = (...values) => (e) => e.event === 'state' && values.includes(e.value);
const isCoins = (e) => e.event === 'ui' && e.widget === 'coinsCounter' && typeof e.text === 'string';

// Reads the page without handing it a user activation: puppeteer's page.evaluate runs as a user
// gesture, which would let the page start its sound without any touch and hide the very thing the
// sound check looks for.
async function peek(page, expression, what) {
    const session = await page.createCDPSession();
    try {
        const reply = await withTimeout(
            session.send('Runtime.evaluate', {expression, returnByValue: true, userGesture: false}),
            what,
        );
        if (reply.exceptionDetails)
            throw new Error(`${what}: ${reply.exceptionDetails.exception?.description ?? reply.exceptionDetails.text}`);
        return reply.result.value;
    } finally {
        await session.detach().catch(() => {});
    }
}

function canvasRect(page) {
    return peek(
        page,
        `(() => {
      const canvas = document.querySelector('#canvas') ?? document.querySelector('canvas');
      if (!canvas) return null;
      const r = canvas.getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height };
    })()`,
        'the canvas rectangle',
    );
}

// What the page's sound is doing: the state of its SDL audio context, or why there is none.
function audioState(page) {
    return peek(
        page,
        `(() => {
      if (typeof Module === 'undefined') return 'no Module';
      if (!Module.SDL2) return 'no Module.SDL2';
      if (!Module.SDL2.audioContext) return 'no audio context';
      return Module.SDL2.audioContext.state;
    })()`,
        'the audio context state',
    );
}

function line(from, to, steps) {
    const out = [];
    for (let i = 1; i <= steps; ++i) {
        const t = i / steps;
        out.push({x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t});
    }
    return out;
}

// ---- the cases -------------------------------------------------------------------------------

// The level's START, once its layout shows the leader and the finish, and the canvas on the page.
async function openLevel({page, log, base, notes}, query) {
    const from = log.mark();
    await withTimeout(page.goto(`${base}${query}`, {waitUntil: 'load', timeout: WAIT_MS}), `convoy.html${query} to load`);
    const start = await log.waitFor(isState('START'), 'state START', from);
    const startLayout =
        (await log.waitFor(isLayoutWith('leader', 'finish'), 'the START layout with leader and finish', start.index))
            .event;
    const canvas = await canvasRect(page);
    if (!canvas || canvas.width <= 0 || canvas.height <= 0)
        throw new Error(`no visible canvas (${JSON.stringify(canvas)})`);
    notes.push(`canvas ${Math.round(canvas.width)}x${Math.round(canvas.height)} CSS px`);
    return {start, startLayout, canvas};
}

// A finger from the leader to just past the finish. The touch that starts play may also move the
// camera: `whilePlaying` runs once the game is in PLAY, and the route is drawn on what the screen
// shows once it has settled, from where the leader then is. Returns the trace mark of the touch.
async function strokeToFinish({page, log, notes}, {startLayout, canvas}, whilePlaying = async () => {}) {
    const leaderAtStart = toCss(startLayout, canvas, itemCentre(startLayout, 'leader'));
    const playFrom = log.mark();
    await page.touchscreen.touchStart(leaderAtStart.x, leaderAtStart.y);
    await log.waitFor(isState('PLAY'), 'state PLAY after the first touch', playFrom);
    await whilePlaying();
    await log.quiet((e) => e.event === 'layout', 300, 'the camera to settle after PLAY');
    const playLayout = log.last(isLayoutWith('leader', 'finish'), playFrom)?.event ?? startLayout;
    const leader = toCss(playLayout, canvas, itemCentre(playLayout, 'leader'));
    const finish = itemCentre(playLayout, 'finish');
    const finishRect = playLayout.items.find((i) => i.name === 'finish' && i.kind === 'object').rect;
    // Just past the finish's centre: a quarter of its height further on.
    const beyond = toCss(playLayout, canvas, [finish[0], finish[1] + finishRect[3] / 4]);

    const pauseMs = 20;
    const toLeader =
        Math.hypot(leader.x - leaderAtStart.x, leader.y - leaderAtStart.y) > 1 ? line(leaderAtStart, leader, 10) : [];
    const stroke = [...toLeader, ...line(leader, beyond, 60)];
    for (const p of stroke) {
        await sleep(pauseMs);
        await page.touchscreen.touchMove(p.x, p.y);
    }
    await sleep(pauseMs);
    await page.touchscreen.touchEnd();
    notes.push(
        `stroke (${leader.x.toFixed(0)},${leader.y.toFixed(0)}) -> (${beyond.x.toFixed(0)},${
            beyond.y.toFixed(0)}) CSS px, ${stroke.length} moves`,
    );
    return playFrom;
}

async function playByTouch({page, log, base, notes}) {
    const level = await openLevel({page, log, base, notes}, '?trace');
    const beforeTouch = await audioState(page);
    const playFrom = await strokeToFinish({page, log, notes}, level, async () => {
        // Debian's Chromium 156 lets an AudioContext run before any gesture even with
        // --autoplay-policy=user-gesture-required (headless or not), so "before the touch" is only told,
        // not judged: what this proves is that sound runs once the player has touched the screen.
        const sound = await poll(
            () => audioState(page), (state) => state === 'running',
            `the audio context to run after the first touch (before the touch: ${beforeTouch})`, 10_000);
        notes.push(`sound ${sound} (before the touch: ${beforeTouch})`);
    });

    const end = await log.waitFor(isState('FINISH', 'GAMEOVER'), 'state FINISH after the stroke', playFrom);
    if (end.event.value !== 'FINISH') throw new Error(`the level ended in ${end.event.value}, not FINISH`);

    const shot = path.join(workDir, 'play.png');
    await withTimeout(page.screenshot({path: shot}), 'the screenshot play.png');
    const image = decodePng(fs.readFileSync(shot));
    const colours = describeColours(image);
    notes.push(
        `play.png ${image.width}x${image.height}, ${colours.major.length} colours: ${
            colours.major.slice(0, 6).map((c) => `${c.colour} ${c.share}%`).join(', ')}; white ${
            (colours.whiteShare * 100).toFixed(2)}%`,
    );
    if (image.width !== VIEWPORT.width * VIEWPORT.deviceScaleFactor)
        throw new Error(`play.png is ${image.width} px wide`);
    if (colours.major.length < 3) throw new Error('play.png is nearly blank (fewer than three colours)');
    if (colours.whiteShare <= 0) throw new Error('play.png shows no white (no HUD text)');

    const coins = log.last(isCoins)?.event.text;
    notes.push(`coins before the reload ${coins}`);
    if (coins === undefined) throw new Error('no coinsCounter text in the trace');
    if (!(Number(coins) > 0)) throw new Error(`the stroke collected no coins (coinsCounter "${coins}")`);

    const afterReload = log.mark();
    await withTimeout(page.reload({waitUntil: 'load', timeout: WAIT_MS}), 'the page to reload');
    const again = await log.waitFor(isState('START'), 'state START after the reload', afterReload);
    const coinsAgain = (await log.waitFor(isCoins, 'the coinsCounter text after the reload', afterReload)).event.text;
    // The HUD's count shown once the level is set up: the last one written in START's frame.
    const shown = log.last((e) => isCoins(e) && e.frame <= again.event.frame, afterReload)?.event.text ?? coinsAgain;
    notes.push(`coins after the reload ${shown}`);
    if (shown !== coins) throw new Error(`progress did not survive the reload: coins ${coins} before, ${shown} after`);
}

function scriptUrl(base, script) {
    return `${base}?trace&mute&script=${
        encodeURIComponent(typeof script === 'string' ? script : JSON.stringify(script))}`;
}

async function runScript({page, log, url, what}) {
    const from = log.mark();
    await withTimeout(page.goto(url, {waitUntil: 'load', timeout: WAIT_MS}), `${what} to load`);
    return (await log.waitFor((e) => e.event === 'end', `the end line of ${what}`, from)).event;
}

async function options({page, log, base, notes, winScript}) {
    const script = {steps: [{until: {state: 'START'}}, {wait: 30}]};
    const end = await runScript({page, log, url: scriptUrl(base, script), what: 'the URL-encoded script'});
    notes.push(`end ${JSON.stringify(end)}`);

    const canvas = await canvasRect(page);
    if (canvas) {
        await page.touchscreen.tap(canvas.x + canvas.width / 2, canvas.y + canvas.height / 2);
    } else {
        await page.touchscreen.tap(VIEWPORT.width / 2, VIEWPORT.height / 2);
    }
    // Give a resume() that the touch might have started the time to take effect before judging.
    await sleep(1000);
    const sound = await audioState(page);
    notes.push(`sound after a touch with mute: ${sound}`);
    if (sound === 'running') throw new Error('sound runs although the page was opened with mute');

    if (winScript) {
        const won = await runScript({page, log, url: scriptUrl(base, winScript), what: `the script ${winScript}`});
        notes.push(`${winScript}: end ${JSON.stringify(won)}`);
        if (won.state !== 'FINISH') throw new Error(`${winScript} ended in ${won.state}, not FINISH`);
    } else {
        notes.push('no shipped win script named yet');
    }
}

// A tab out of sight pauses the game as the player would: back in view it shows the pause, and a
// tap goes on.
async function hiddenTab({browser, page, log, base, notes}) {
    await withTimeout(page.goto(`${base}?trace&mute`, {waitUntil: 'load', timeout: WAIT_MS}), 'convoy.html to load');
    await log.waitFor(isState('START'), 'state START');
    const canvas = await canvasRect(page);
    const from = log.mark();
    await page.touchscreen.tap(canvas.x + canvas.width / 2, canvas.y + canvas.height * 0.8);
    await log.waitFor(isState('PLAY'), 'state PLAY after a tap', from);

    const hiddenFrom = log.mark();
    const other = await browser.newPage();
    await other.bringToFront();
    await poll(
        () => page.evaluate(() => document.visibilityState), (state) => state === 'hidden',
        'the game\'s tab to be hidden', 10_000);
    await sleep(500);
    await page.bringToFront();
    const isPaused = (visible) => (e) => e.event === 'ui' && e.widget === 'paused' && e.visible === visible;
    const paused = await log.waitFor(isPaused(true), 'the pause after the tab was hidden', hiddenFrom);
    notes.push(`paused in frame ${paused.event.frame}`);

    await page.touchscreen.tap(canvas.x + canvas.width / 2, canvas.y + canvas.height / 2);
    const resumed = await log.waitFor(isPaused(false), 'the game to go on after a tap', paused.index);
    notes.push(`went on in frame ${resumed.event.frame}`);
    await other.close();
}

// The coin count the HUD shows once the plain page (no script) has set up its level.
async function coinsOnPlainPage({page, log, base}, what) {
    const from = log.mark();
    await withTimeout(page.goto(`${base}?trace&mute`, {waitUntil: 'load', timeout: WAIT_MS}), `${what} to load`);
    const start = await log.waitFor(isState('START'), `state START in ${what}`, from);
    const first = (await log.waitFor(isCoins, `the coin count in ${what}`, from)).event.text;
    return log.last((e) => isCoins(e) && e.frame <= start.event.frame, from)?.event.text ?? first;
}

// A tab closed right after a coin: the coin's saved progress was on its way to IndexedDB before the
// frame ended, so a new tab finds it.
async function closedTab({browser, page, log, base, notes}) {
    const level = await openLevel({page, log, base, notes}, '?trace&mute');
    const from = log.mark();
    // The stroke goes on while the convoy drives; the tab closes at the first coin, wherever it is.
    const stroke = strokeToFinish({page, log, notes}, level);
    stroke.catch(() => {});
    const coin = await log.waitFor((e) => e.event === 'coins' && e.value > 0, 'the first coin', from);
    await page.close();
    notes.push(`closed at once after coin ${coin.event.value}`);

    const next = await browser.newPage();
    await next.setViewport(VIEWPORT);
    const shown = await coinsOnPlainPage({page: next, log: new PageLog(next), base}, 'a new tab');
    notes.push(`the new tab shows ${shown}`);
    if (shown !== String(coin.event.value))
        throw new Error(`the coin was lost with the tab: ${coin.event.value} before, ${shown} after`);
    await next.close();
}

function pageLine(page, id) {
    return peek(
        page,
        `(() => {
      const line = document.getElementById(${JSON.stringify(id)});
      return line && getComputedStyle(line).display !== 'none' ? line.textContent : null;
    })()`,
        `the page's #${id} line`,
    );
}

// A link with a script plays on data of its own: the coins it collects are gone with it, the
// player's saved progress is as it was, and the page says so while it plays. A script that ends
// before its first frame leaves a message, not an empty page.
async function scriptedRun({page, log, base, notes}) {
    const before = await coinsOnPlainPage({page, log, base}, 'the plain page');
    notes.push(`coins before ${before}`);
    if ((await pageLine(page, 'scripted')) !== null) throw new Error('the plain page says it is a scripted run');

    const from = log.mark();
    await withTimeout(
        page.goto(scriptUrl(base, SHIPPED_WIN_SCRIPT), {waitUntil: 'load', timeout: WAIT_MS}), 'the script to load');
    const coin = await log.waitFor((e) => e.event === 'coins' && e.value > 0, 'a coin in the script', from);
    const end = await log.waitFor((e) => e.event === 'end', 'the end of the script', from);
    const said = await pageLine(page, 'scripted');
    notes.push(`the script collected ${log.last((e) => e.event === 'coins', from)?.event.value ?? coin.event.value}, ` +
               `ended in ${end.event.state}, the page said "${said}"`);
    if (!said || !/nothing is saved/i.test(said)) throw new Error(`the scripted page does not say nothing is saved`);

    const after = await coinsOnPlainPage({page, log, base}, 'the plain page after the script');
    notes.push(`coins after ${after}`);
    if (after !== before) throw new Error(`the script changed the saved coins: ${before} before, ${after} after`);

    await withTimeout(
        page.goto(scriptUrl(base, {steps: [{quit: true}]}), {waitUntil: 'load', timeout: WAIT_MS}),
        'the empty script to load');
    const message =
        await poll(() => pageLine(page, 'status'), (text) => Boolean(text) && text !== 'Loading…',
                   'a message for the empty script', 20_000);
    notes.push(`empty script: "${message}"`);
    if (!/script ended before its first frame/i.test(message))
        throw new Error(`the empty script shows "${message}", not that it ended before its first frame`);
}

const CASES = [
    {name: 'play by touch', run: playByTouch},
    {name: 'options', run: options},
    {name: 'hidden tab', run: hiddenTab},
    {name: 'closed tab', run: closedTab},
    {name: 'scripted run', run: scriptedRun},
];

// ---- running -----------------------------------------------------------------------------

function parseArgs(argv) {
    const args =
        {dir: null, only: null, winScript: process.env.CONVOY_WIN_SCRIPT ?? SHIPPED_WIN_SCRIPT, headful: false};
    for (let i = 0; i < argv.length; ++i) {
        const arg = argv[i];
        if (arg === '--case')
            args.only = argv[++i];
        else if (arg === '--win-script')
            args.winScript = argv[++i];
        else if (arg === '--headful')
            args.headful = true;
        else if (!arg.startsWith('-') && args.dir === null)
            args.dir = arg;
        else
            throw new Error(`unknown argument: ${arg}`);
    }
    args.dir = path.resolve(args.dir ?? path.join(repo, 'build/web'));
    return args;
}

// The page's files as they were when a case began: the build may be remade while a case runs, and a
// reload that then mixes an old convoy.js with a new convoy.wasm fails for no fault of the game.
function buildStamp(dir) {
    return ['convoy.html', 'convoy.js', 'convoy.wasm', 'convoy.data']
        .map((name) => {
            try {
                const stat = fs.statSync(path.join(dir, name));
                return `${name}:${stat.size}:${stat.mtimeMs}`;
            } catch {
                return `${name}:missing`;
            }
        })
        .join(' ');
}

function slug(name) { return name.replace(/[^a-z0-9]+/gi, '-').toLowerCase(); }

async function runCase(puppeteer, testCase, {base, dir, winScript, headful}) {
    const stampBefore = buildStamp(dir);
    const profile = path.join(workDir, `profile-${slug(testCase.name)}`);
    fs.rmSync(profile, {recursive: true, force: true});
    const chromeArgs = [
        '--use-angle=swiftshader',
        '--enable-unsafe-swiftshader',
        '--autoplay-policy=user-gesture-required',
        `--window-size=${VIEWPORT.width},${VIEWPORT.height}`,
    ];
    if (!headful) chromeArgs.unshift('--headless=new');
    if (process.getuid?.() === 0) chromeArgs.push('--no-sandbox');

    const notes = [];
    let browser;
    let page;
    let log;
    try {
        browser = await withTimeout(
            puppeteer.launch({
                executablePath: CHROMIUM,
                headless: false,  // the mode comes with the flags above, so it is the same in every version
                args: chromeArgs,
                // Puppeteer's own default mutes all audio; the cases look at sound themselves.
                ignoreDefaultArgs: ['--mute-audio'],
                userDataDir: profile,
                defaultViewport: VIEWPORT,
                protocolTimeout: WAIT_MS,
            }),
            `${CHROMIUM} to start`,
        );
        page = (await browser.pages())[0] ?? (await browser.newPage());
        await page.setViewport(VIEWPORT);
        log = new PageLog(page);
        await testCase.run({browser, page, log, base, notes, winScript});
        console.log(`PASS ${testCase.name}: ${notes.join('; ')}`);
        return true;
    } catch (error) {
        const saved = [];
        const stem = path.join(workDir, `${slug(testCase.name)}-failed`);
        if (page) {
            try {
                await withTimeout(page.screenshot({path: `${stem}.png`}), 'the failure screenshot', 15_000);
                saved.push(`${stem}.png`);
            } catch {
                // The page may be gone; the console lines still tell what happened.
            }
        }
        if (log) {
            fs.writeFileSync(`${stem}.log`, log.lastConsole(50).join('\n') + '\n');
            saved.push(`${stem}.log`);
        }
        if (buildStamp(dir) !== stampBefore) notes.push(`the files in ${dir} changed during the case: run it again`);
        console.log(`FAIL ${testCase.name}: ${error.message}${notes.length ? ` (${notes.join('; ')})` : ''}${
            saved.length ? ` [saved ${saved.join(', ')}]` : ''}`);
        return false;
    } finally {
        // The whole trace stays beside the screenshots, for reading what the game did either way.
        if (log)
            fs.writeFileSync(
                `${path.join(workDir, slug(testCase.name))}.trace.jsonl`,
                log.trace.map((e) => JSON.stringify(e)).join('\n') + '\n');
        if (browser)
            await withTimeout(browser.close(), 'chromium to close', 15_000)
                .catch(() => browser.process()?.kill('SIGKILL'));
    }
}

async function main() {
    const args = parseArgs(process.argv.slice(2));
    if (!fs.existsSync(path.join(args.dir, 'convoy.html'))) {
        console.log(`FAIL setup: no convoy.html in ${args.dir}`);
        process.exit(1);
    }
    fs.mkdirSync(workDir, {recursive: true});
    const puppeteer = loadPuppeteer();
    const server = await startServer({root: args.dir, host: '127.0.0.1', port: 0});
    let failed = 0;
    try {
        for (const testCase of CASES) {
            if (args.only && testCase.name !== args.only) continue;
            if (!(await runCase(
                    puppeteer, testCase,
                    {base: server.url, dir: args.dir, winScript: args.winScript, headful: args.headful})))
                ++failed;
        }
    } finally {
        await server.close();
    }
    process.exit(failed ? 1 : 0);
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
    main().catch((error) => {
        console.log(`FAIL setup: ${error.stack ?? error.message}`);
        process.exit(1);
    });
}
