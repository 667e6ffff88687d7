// What the browser tests share: the page's server, Debian's Chromium driven
// by puppeteer-core, real input into the page, the pixels on its canvas, and
// the pictures of the desktop's side to compare them with (made by the
// web_reference tool of the native test build, on the headless host).
//
// The tests read VORN_WEB_DIR (the built page, build/web) and
// VORN_WEB_REFERENCE (the tool); ./scripts/test sets both.
'use strict';

const assert = require('assert');
const { after, before } = require('node:test');
const { spawn, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const kPage = process.env.VORN_WEB_DIR;
// Without a built page there is nothing to test: the case is skipped, as
// ctest counts it (./scripts/test always builds the page first).
if (!kPage || !fs.existsSync(path.join(kPage, 'vorn.js'))) {
    console.log(`VORN_WEB_DIR=${kPage} holds no built page (./scripts/web or ./scripts/test builds it): skipped`);
    process.exit(77);
}

const puppeteer = require('puppeteer-core');

const { serve } = require('../../scripts/serve.js');
const { decodePng } = require('./png.js');

const kReference = process.env.VORN_WEB_REFERENCE;
const kChromium = process.env.VORN_CHROMIUM || '/usr/bin/chromium';
const kFirefox = process.env.VORN_FIREFOX || '/usr/lib/firefox-esr/firefox-esr';

// Non-client sizes of the platform: the main window's menu bar, and the
// status bar under the picture. The pages of the tests are 500 x 460 CSS
// pixels, the smallest size of theirs that holds the program's largest
// window (the About box) at one device pixel a pixel, so that the page
// shows its screen unshrunk; the main window's picture is then 500 x 408.
const kMenuBar = 22, kStatusBar = 30;
const kWidth = 500, kHeight = 460;
// Clicks (or taps) as run() takes them, in program pixels: Start from the
// Mandelbrot menu, and Options from the Edit menu; and OK of Options, from
// the dialog's frame.
const kStartByClicks = ['click:198,11', 'click:185,31'];
const kOptionsByClicks = ['click:60,11', 'click:85,58'];
const kOptionsOk = { x: 126, y: 194 };
const kPictureWidth = kWidth, kPictureHeight = kHeight - kMenuBar - kStatusBar;

function requireSetup() {
    assert.ok(kReference && fs.existsSync(kReference), `VORN_WEB_REFERENCE=${kReference} is no tool`);
}

// The page's server (or one of another folder's), on a free port.
function startServer({ isolated = true, root = kPage } = {}) {
    return new Promise((resolve, reject) => {
        const server = serve(root, 0, { isolated, quiet: true }, (address) =>
            resolve({ address, close: () => new Promise((done) => { server.closeAllConnections?.(); server.close(done); }) }));
        server.on('error', reject);
    });
}

// The server and the browser of a test file, for all its cases: the
// returned object holds them while the cases run.
function session() {
    const s = {};
    before(async () => {
        requireSetup();
        s.server = await startServer();
        s.browser = await launchBrowser();
    });
    after(async () => {
        await s.browser?.close();
        await s.server?.close();
    });
    return s;
}

// Chromium as Debian ships it, headless, with a profile of its own that
// goes when it closes, and nothing of its own on the network; or, with
// { firefox: true }, Debian's Firefox ESR, driven through WebDriver BiDi.
async function launchBrowser({ firefox = false, args: more = [] } = {}) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), firefox ? 'vorn-firefox-' : 'vorn-chromium-'));
    let browser;
    if (firefox) {
        browser = await puppeteer.launch({ browser: 'firefox', executablePath: kFirefox, headless: true,
            userDataDir: profile, args: more });
    } else {
        const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            `--user-data-dir=${profile}`, ...more];
        if (process.getuid?.() === 0) args.push('--no-sandbox');
        browser = await puppeteer.launch({ executablePath: kChromium, headless: true, args, userDataDir: profile });
    }
    const close = browser.close.bind(browser);
    browser.close = async () => {
        await close();
        fs.rmSync(profile, { recursive: true, force: true });
    };
    return browser;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitFor(what, test, timeout = 60000) {
    const end = Date.now() + timeout;
    for (;;) {
        const value = await test();
        if (value) return value;
        if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
        await sleep(25);
    }
}

// The program waits for input, having read every event and shown all it
// presented.
async function settle(page, timeout) {
    await waitFor('the program to wait for input', () => page.evaluate(() => VornPage.idle()), timeout);
}

// A new tab at a viewport size, which gathers the page's errors in
// page.errors. With `touch`, the browser is a phone's: a touch screen, and
// the page laid out as a phone lays it out.
async function newPage(browser, { width, height, scale = 1, touch = false }) {
    const page = await browser.newPage();
    page.errors = [];
    page.on('pageerror', (e) => page.errors.push(e.message));
    await page.setViewport({ width, height, deviceScaleFactor: scale, isMobile: touch, hasTouch: touch });
    return page;
}

// Opens the page in a new tab at a viewport size (see newPage) and waits
// for the title screen.
async function openProgram(browser, address, viewport) {
    const page = await newPage(browser, viewport);
    await page.goto(address, { waitUntil: 'load' });
    await started(page);
    return page;
}

// Until the program waits for input on its title screen. The page may
// reload itself on the way (its first visit to a server that does not
// isolate it), and the shell comes after the page's start-up script.
async function started(page, timeout) {
    await waitFor('the program to start', () => page.evaluate(() => document.title === "Quil's Mandelbrot Program" &&
        typeof VornPage !== 'undefined' && VornPage.idle()).catch(() => false), timeout);
}

// Serves `folder` as a plain static host does, sending no header of its
// own: Python's http.server.
function staticServer(folder) {
    return new Promise((resolve, reject) => {
        const child = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder],
            { stdio: ['ignore', 'pipe', 'ignore'] });
        let out = '';
        child.stdout.setEncoding('utf8');
        child.stdout.on('data', (t) => {
            out += t;
            const m = /port (\d+)/.exec(out);
            if (m) resolve({ address: `http://127.0.0.1:${m[1]}/`, close: () => new Promise((done) => {
                if (child.exitCode !== null || child.signalCode !== null) return done();
                child.once('exit', () => done());
                child.kill();
            }) });
        });
        child.on('error', reject);
        child.on('exit', (code) => reject(new Error(`python3 -m http.server ended (${code}) before it served`)));
    });
}

// ---- Real input ----

async function alt(page, letter) {
    await page.keyboard.down('Alt');
    await page.keyboard.press(letter);
    await page.keyboard.up('Alt');
}

// A menu command by its mnemonics, Alt with the menu's letter, then the item's.
async function menu(page, popup, item) {
    await alt(page, popup);
    await page.keyboard.press(item);
    await settle(page);
}

async function drag(page, x1, y1, x2, y2) {
    await page.mouse.move(x1, y1);
    await page.mouse.down();
    await page.mouse.move((x1 + x2) >> 1, (y1 + y2) >> 1, { steps: 4 });
    await page.mouse.move(x2, y2, { steps: 4 });
    await page.mouse.up();
}

// A point of the page, in whole CSS pixels (a touch has no fractions),
// inside a program pixel where the pixel holds one: the first whole pixel
// at or after the pixel's top left corner.
async function pagePoint(page, x, y) {
    const { f, left, top } = await page.evaluate(() => {
        const r = document.getElementById('screen').getBoundingClientRect();
        return { f: r.width / VornPage.layout().width, left: r.left, top: r.top };
    });
    return [Math.ceil(left + x * f - 1e-9), Math.ceil(top + y * f - 1e-9)];
}

// A finger's tap on a program pixel.
async function tap(page, x, y) {
    await page.touchscreen.tap(...await pagePoint(page, x, y));
}

// A finger dragged from one program pixel to another, in steps.
async function swipe(page, x1, y1, x2, y2) {
    await page.touchscreen.touchStart(...await pagePoint(page, x1, y1));
    for (let i = 1; i <= 8; ++i)
        await page.touchscreen.touchMove(...await pagePoint(page, x1 + (x2 - x1) * i / 8, y1 + (y2 - y1) * i / 8));
    await page.touchscreen.touchEnd();
}

const kKeys = { tab: 'Tab', enter: 'Enter', esc: 'Escape' };

// Steps as the reference tool reads them (see reference.cpp), each followed
// by waiting until the program is idle again. With `touch`, clicks are taps
// and drags a finger's, at program pixels; else they are the mouse's, at
// CSS pixels.
async function run(page, steps, { touch = false } = {}) {
    for (const step of steps) {
        const [verb, arg] = step.includes(':') ? [step.slice(0, step.indexOf(':')), step.slice(step.indexOf(':') + 1)] :
            [step, ''];
        if (verb.startsWith('alt+')) {
            await alt(page, verb.slice(4).toLowerCase());
        } else if (verb === 'key') {
            await page.keyboard.press(kKeys[arg] || arg);
        } else if (verb === 'type') {
            await page.keyboard.type(arg);
        } else if (verb === 'drag') {
            await (touch ? swipe : drag)(page, ...arg.split(',').map(Number));
        } else if (verb === 'click') {
            const [x, y] = arg.split(',').map(Number);
            await (touch ? tap(page, x, y) : page.mouse.click(x, y));
        } else {
            throw new Error(`unknown step ${step}`);
        }
        await settle(page);
    }
}

// ---- Pixels ----

// The canvas as it stands, in device pixels: { width, height, rgb }.
async function canvasPixels(page) {
    const { width, height, data } = await page.evaluate(() => {
        const c = document.getElementById('screen');
        const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        const rgb = new Uint8Array(c.width * c.height * 3);
        for (let i = 0, j = 0; i < d.length; i += 4, j += 3) {
            rgb[j] = d[i];
            rgb[j + 1] = d[i + 1];
            rgb[j + 2] = d[i + 2];
        }
        let text = '';
        for (let i = 0; i < rgb.length; i += 0x8000) text += String.fromCharCode(...rgb.subarray(i, i + 0x8000));
        return { width: c.width, height: c.height, data: btoa(text) };
    });
    return { width, height, rgb: Buffer.from(data, 'base64') };
}

// What the browser shows, as a screenshot in device pixels.
async function screenshot(page) {
    return decodePng(await page.screenshot({ type: 'png' }));
}

function crop(pic, x, y, width, height) {
    const rgb = Buffer.alloc(width * height * 3);
    for (let row = 0; row < height; ++row)
        pic.rgb.copy(rgb, row * width * 3, ((y + row) * pic.width + x) * 3, ((y + row) * pic.width + x + width) * 3);
    return { width, height, rgb };
}

// A picture of blocks of scale x scale pixels as one pixel a block: the
// canvas of a dense screen as the program's screen.
function unblock(pic, scale) {
    if (scale === 1) return pic;
    const width = Math.floor(pic.width / scale), height = Math.floor(pic.height / scale);
    const rgb = Buffer.alloc(width * height * 3);
    for (let y = 0; y < height; ++y)
        for (let x = 0; x < width; ++x)
            pic.rgb.copy(rgb, (y * width + x) * 3, (y * scale * pic.width + x * scale) * 3,
                (y * scale * pic.width + x * scale) * 3 + 3);
    return { width, height, rgb };
}

// Each pixel of a picture as a block of scale x scale pixels: the program's
// screen as a dense screen shows it.
function blocks(pic, scale) {
    const width = pic.width * scale, height = pic.height * scale;
    const rgb = Buffer.alloc(width * height * 3);
    for (let y = 0; y < height; ++y)
        for (let x = 0; x < width; ++x) {
            const from = (Math.floor(y / scale) * pic.width + Math.floor(x / scale)) * 3;
            pic.rgb.copy(rgb, (y * width + x) * 3, from, from + 3);
        }
    return { width, height, rgb };
}

// The program's screen as the page shows it on its canvas.
async function shownScreen(page) {
    const { scale } = await page.evaluate(() => VornPage.layout());
    return unblock(await canvasPixels(page), scale);
}

function hex(rgb, at) {
    return '#' + [0, 1, 2].map((i) => rgb[at + i].toString(16).padStart(2, '0')).join('');
}

// Asserts two pictures are equal, naming the first pixel that is not.
function assertSamePicture(got, want, what) {
    assert.strictEqual(`${got.width}x${got.height}`, `${want.width}x${want.height}`, `${what}: the size`);
    if (got.rgb.equals(want.rgb)) return;
    let wrong = 0, first = -1;
    for (let i = 0; i < want.rgb.length; i += 3)
        if (got.rgb[i] !== want.rgb[i] || got.rgb[i + 1] !== want.rgb[i + 1] || got.rgb[i + 2] !== want.rgb[i + 2]) {
            if (first < 0) first = i;
            ++wrong;
        }
    const p = first / 3;
    assert.fail(`${what}: ${wrong} of ${want.width * want.height} pixels differ; the first at ` +
        `(${p % want.width}, ${Math.floor(p / want.width)}) is ${hex(got.rgb, first)}, wanted ${hex(want.rgb, first)}`);
}

// ---- The desktop's side ----

function readPnm(file) {
    const b = fs.readFileSync(file);
    const m = /^(P[56])\s+(\d+)\s+(\d+)\s+255\s/.exec(b.toString('latin1', 0, 64));
    if (!m) throw new Error(`${file} is no binary PPM or PGM`);
    const width = Number(m[2]), height = Number(m[3]), data = b.subarray(m[0].length);
    if (m[1] === 'P5') return { width, height, indices: data };
    return { width, height, rgb: data };
}

function reference(...args) {
    const out = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'vorn-reference-')), 'out.pnm');
    const r = spawnSync(kReference, [...args.slice(0, 1), out, ...args.slice(1)].map(String), { encoding: 'utf8' });
    if (r.status !== 0) throw new Error(`web_reference ${args.join(' ')} failed: ${r.stderr || r.error}`);
    const pic = readPnm(out);
    if (fs.existsSync(`${out}.windows`)) {
        pic.windows = fs.readFileSync(`${out}.windows`, 'utf8').split('\n').filter(Boolean).map((line) => {
            const [kind, left, top, right, bottom] = line.split(' ');
            return { kind, left: Number(left), top: Number(top), right: Number(right), bottom: Number(bottom) };
        });
    }
    fs.rmSync(path.dirname(out), { recursive: true, force: true });
    return pic;
}

// The engine's picture of a view, in a colour scheme's colours (or, with
// the scheme "indices", its colour indices).
function picture(width, height, { limit = 256, view = [-2.0, 1.3, 0.8, -1.3], scheme = 'default' } = {}) {
    return reference('picture', width, height, limit, ...view, scheme);
}

// The headless host's screen of that size after the steps, with the main
// window filling it as on the page; its `windows` are the frames of the
// others shown then (dialogs and pop-up menus), bottom to top.
function headlessScreen(width, height, steps = []) {
    return reference('screen', width, height, ...steps);
}

// The picture area of a screen whose main window fills it.
function pictureArea(screen) {
    return crop(screen, 0, kMenuBar, screen.width, screen.height - kMenuBar - kStatusBar);
}

module.exports = {
    kMenuBar, kStatusBar, kWidth, kHeight, kPictureWidth, kPictureHeight, kStartByClicks, kOptionsByClicks, kOptionsOk,
    session, startServer, staticServer,
    launchBrowser, sleep, waitFor, settle, newPage, openProgram, started, alt, menu, drag, pagePoint, tap, swipe, run, canvasPixels, shownScreen, screenshot,
    crop, blocks, assertSamePicture, picture, headlessScreen, pictureArea, decodePng,
};
