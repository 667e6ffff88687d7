// The page after one visit: it starts with the server gone, a new build on
// the server replaces the kept files whole (the page never mixes the files
// of two builds), and Chromium finds it installable as an app, with icons
// that are the program's icon enlarged by whole factors.
'use strict';

const { test } = require('node:test');
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const lib = require('./lib.js');
const { assemble } = require('../../web/assemble.js');

const { kWidth, kHeight } = lib;
const kDir = process.env.VORN_WEB_DIR;
const kTemplates = path.join(__dirname, '../../platform/host/web/page');

function scratchCopy() {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vorn-site-'));
    for (const f of fs.readdirSync(kDir)) fs.copyFileSync(path.join(kDir, f), path.join(dir, f));
    return dir;
}

// The build's name, as its page asks for its files.
function buildOf(dir) {
    return /start\.js\?v=([0-9a-f]+)/.exec(fs.readFileSync(path.join(dir, 'index.html'), 'utf8'))[1];
}

// Another build over the one in `dir`: every script and the program's code
// differ from it by a few bytes (a comment; a custom section of the module,
// which changes nothing it runs), put together as the build does.
function otherBuild(dir) {
    const source = fs.mkdtempSync(path.join(os.tmpdir(), 'vorn-build-b-'));
    const files = [path.join(kTemplates, 'index.html'), path.join(kTemplates, 'sw.js')];
    for (const f of fs.readdirSync(dir)) {
        if (f === 'index.html' || f === 'sw.js') continue;
        let bytes = fs.readFileSync(path.join(dir, f));
        if (f.endsWith('.js')) bytes = Buffer.concat([bytes, Buffer.from('\n// the other build\n')]);
        if (f === 'vorn.wasm') {
            const name = Buffer.from('vorn-other-build');
            bytes = Buffer.concat([bytes, Buffer.from([0, name.length + 2, name.length]), name, Buffer.from('B')]);
        }
        fs.writeFileSync(path.join(source, f), bytes);
        files.push(path.join(source, f));
    }
    assemble(dir, files);
    fs.rmSync(source, { recursive: true, force: true });
}

// A copy of the page's folder on a plain static server, with a browser, for
// `body`; the three go when it ends, however it ends. (`body` may close the
// server itself.)
async function onScratchSite({ firefox = false }, body) {
    const dir = scratchCopy();
    const browser = await lib.launchBrowser({ firefox });
    const server = await lib.staticServer(dir);
    try {
        await body({ dir, browser, server });
    } finally {
        await server.close();
        await browser.close();
        fs.rmSync(dir, { recursive: true, force: true });
    }
}

// What the page keeps: each of its caches, with each file's bytes.
async function kept(page) {
    return page.evaluate(async () => {
        const out = {};
        for (const name of await caches.keys()) {
            out[name] = {};
            const cache = await caches.open(name);
            for (const request of await cache.keys()) {
                const bytes = new Uint8Array(await (await cache.match(request)).arrayBuffer());
                let text = '';
                for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
                out[name][new URL(request.url).pathname.slice(1)] = btoa(text);
            }
        }
        return out;
    });
}

for (const firefox of [false, true]) {
    test(`${firefox ? 'Firefox ESR' : 'Chromium'}: after one visit the page starts with the server gone`, async () => {
        await onScratchSite({ firefox }, async ({ browser, server }) => {
            const page = await lib.openProgram(browser, server.address, { width: kWidth, height: kHeight });
            await page.close();
            await server.close();
            const offline = await lib.openProgram(browser, server.address, { width: kWidth, height: kHeight });
            lib.assertSamePicture(await lib.canvasPixels(offline), lib.headlessScreen(kWidth, kHeight), 'the title screen');
            await lib.menu(offline, 'm', 's');
            lib.assertSamePicture(lib.pictureArea(await lib.canvasPixels(offline)),
                lib.picture(lib.kPictureWidth, lib.kPictureHeight), 'the default view');
            await offline.close();
        });
    });
}

test('a new build on the server replaces the kept one whole at the next reload', async () => {
    await onScratchSite({}, async ({ dir, browser, server }) => {
        const a = buildOf(dir);
        const page = await lib.openProgram(browser, server.address, { width: kWidth, height: kHeight });
        assert.deepStrictEqual(Object.keys(await kept(page)), [`vorn / ${a}`], 'the first build kept');
        const before = Object.fromEntries(fs.readdirSync(dir).map((f) => [f, fs.readFileSync(path.join(dir, f))]));
        otherBuild(dir);
        const b = buildOf(dir);
        assert.notStrictEqual(a, b);
        const files = Object.fromEntries(fs.readdirSync(dir).map((f) => [f, fs.readFileSync(path.join(dir, f))]));
        // Every file the page gets after the reload, by its name.
        const got = [];
        page.on('response', (r) => {
            const url = new URL(r.url());
            if (url.origin === new URL(server.address).origin && r.status() === 200)
                got.push(r.buffer().then((body) => ({ name: url.pathname.slice(1) || 'index.html', body }), () => null));
        });
        // The reload of the browser's button (the driver's own reload would
        // pass the worker by, as a forced reload does).
        await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.evaluate(() => location.reload())]);
        await lib.started(page);
        lib.assertSamePicture(await lib.canvasPixels(page), lib.headlessScreen(kWidth, kHeight), 'the title screen of B');
        assert.strictEqual(await page.evaluate(() => new URL(document.querySelector('script').src).search), `?v=${b}`);
        assert.strictEqual(await page.evaluate(() => new URL(navigator.serviceWorker.controller.scriptURL).search),
            `?v=${b}`, 'the worker answering the page');
        const seen = (await Promise.all(got)).filter(Boolean);
        for (const name of ['index.html', 'start.js', 'shell.js', 'vorn.js', 'vorn.wasm'])
            assert.ok(seen.some((s) => s.name === name), `the page got ${name}`);
        for (const { name, body } of seen) {
            assert.ok(files[name], `${name} is one of the page's files`);
            assert.ok(body.equals(files[name]), `${name} is the new build's${body.equals(before[name]) ? ' (it is the old one)' : ''}`);
        }
        const now = await kept(page);
        assert.deepStrictEqual(Object.keys(now), [`vorn / ${b}`], 'only the new build kept');
        for (const [name, bytes] of Object.entries(now[`vorn / ${b}`]))
            assert.ok(Buffer.from(bytes, 'base64').equals(files[name]), `the kept ${name} is the new build's`);
        assert.deepStrictEqual(Object.keys(now[`vorn / ${b}`]).sort(),
            Object.keys(files).filter((f) => f !== 'sw.js').sort(), 'every file of the new build is kept');
        await page.close();
    });
});

// Two builds that differ in their page alone have names of their own, and
// so caches of their own: a worker of the one that fails to install, which
// drops its build's cache, never drops the cache another build's worker
// answers from.
test('a build that differs from another only in its index.html has a name of its own', () => {
    const source = fs.mkdtempSync(path.join(os.tmpdir(), 'vorn-build-'));
    try {
        const names = [];
        for (const [i, extra] of ['', '<!-- another page -->\n'].entries()) {
            const page = path.join(source, `${i}`, 'index.html');
            fs.mkdirSync(path.dirname(page));
            fs.writeFileSync(page, fs.readFileSync(path.join(kTemplates, 'index.html'), 'utf8') + extra);
            const files = fs.readdirSync(kDir).filter((f) => f !== 'index.html' && f !== 'sw.js').map((f) => path.join(kDir, f));
            names.push(assemble(path.join(source, `out${i}`), [page, path.join(kTemplates, 'sw.js'), ...files]));
        }
        assert.strictEqual(names[0], buildOf(kDir), 'the page\'s own files give the built page\'s name');
        assert.notStrictEqual(names[1], names[0]);
    } finally {
        fs.rmSync(source, { recursive: true, force: true });
    }
});

test('Chromium finds the page installable, with the program\'s icon enlarged by whole factors', async () => {
    const server = await lib.startServer();
    const browser = await lib.launchBrowser();
    try {
        const page = await lib.openProgram(browser, server.address, { width: kWidth, height: kHeight });
        const cdp = await page.createCDPSession();
        assert.deepStrictEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
        const manifest = JSON.parse(fs.readFileSync(path.join(kDir, 'vorn.webmanifest'), 'utf8'));
        assert.strictEqual(manifest.name, "Quil's Mandelbrot Program");
        assert.strictEqual(manifest.display, 'standalone');
        // Each icon is the 32-pixel icon, each of its pixels a square block.
        const small = [];
        for (const icon of manifest.icons) {
            const size = Number(icon.sizes.split('x')[0]), block = size / 32;
            assert.ok(Number.isInteger(block), `${icon.src}: a whole multiple of 32 pixels`);
            const png = lib.decodePng(fs.readFileSync(path.join(kDir, icon.src)));
            assert.strictEqual(`${png.width}x${png.height}`, icon.sizes);
            const pixels = Buffer.alloc(32 * 32 * 3);
            for (let y = 0; y < size; ++y)
                for (let x = 0; x < size; ++x) {
                    const at = (y * size + x) * 3, corner = ((y - y % block) * size + x - x % block) * 3;
                    assert.ok(png.rgb.subarray(at, at + 3).equals(png.rgb.subarray(corner, corner + 3)),
                        `${icon.src}: the block of (${x}, ${y}) is one colour`);
                    if (x % block === 0 && y % block === 0) png.rgb.copy(pixels, ((y / block) * 32 + x / block) * 3, at, at + 3);
                }
            small.push(pixels);
        }
        assert.ok(small.every((p) => p.equals(small[0])), 'every icon is the same icon');
        await page.close();
    } finally {
        await browser.close();
        await server.close();
    }
});
