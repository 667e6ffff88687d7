// The page on any static host: served by a server that sends no header of
// its own, it isolates itself through its service worker, reloading itself
// once at most, in Chromium and in Firefox ESR; where no worker can help
// (a file, plain http to another computer, a browser that never lets the
// worker answer) it says in one sentence what the user can do, with no
// empty box left on the page, and never reloads in a loop.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('assert');
const lib = require('./lib.js');

const { kWidth, kHeight } = lib;
const kDir = process.env.VORN_WEB_DIR;

let server;
before(async () => { server = await lib.staticServer(kDir); });
after(async () => { await server?.close(); });

// A page that counts its loads, each reload included.
async function countingPage(browser) {
    const page = await lib.newPage(browser, { width: kWidth, height: kHeight });
    page.loads = 0;
    page.on('load', () => { ++page.loads; });
    return page;
}

// The notice, once it shows, and the page below it: nothing but the
// page's own colour, so no box of the program is left behind it.
async function assertOnlyNotice(page) {
    const text = await lib.waitFor('the notice', () => page.evaluate(() => {
        const n = document.getElementById('notice');
        return !n.hidden && n.textContent;
    }).catch(() => false));
    const bottom = await page.$eval('#notice', (n) => Math.ceil(n.getBoundingClientRect().bottom));
    const shot = await lib.screenshot(page);
    const below = lib.crop(shot, 0, bottom + 1, shot.width, shot.height - bottom - 1);
    for (let i = 0; i < below.rgb.length; i += 3)
        if (below.rgb[i] !== 0x00 || below.rgb[i + 1] !== 0x80 || below.rgb[i + 2] !== 0x80)
            assert.fail(`below the notice, pixel ${i / 3} is not the page's colour`);
    return text;
}

for (const firefox of [false, true]) {
    const name = firefox ? 'Firefox ESR' : 'Chromium';
    test(`${name}: on a plain static server the page isolates itself with one reload, and renders the default view exactly`,
        async () => {
            const browser = await lib.launchBrowser({ firefox });
            try {
                const page = await countingPage(browser);
                await page.goto(server.address, { waitUntil: 'load' });
                await lib.started(page);
                await lib.sleep(500);
                assert.strictEqual(page.loads, 2, 'loads of the first visit: the page and one reload');
                assert.strictEqual(await page.evaluate(() => crossOriginIsolated), true, 'isolated');
                await lib.menu(page, 'm', 's');
                lib.assertSamePicture(lib.pictureArea(await lib.canvasPixels(page)),
                    lib.picture(lib.kPictureWidth, lib.kPictureHeight), 'the default view');
                assert.deepStrictEqual(page.errors, []);
                await page.close();
                // Once the worker is there, a visit is isolated from the start.
                const again = await countingPage(browser);
                await again.goto(server.address, { waitUntil: 'load' });
                await lib.started(again);
                await lib.sleep(500);
                assert.strictEqual(again.loads, 1, 'loads of the next visit');
                lib.assertSamePicture(await lib.canvasPixels(again), lib.headlessScreen(kWidth, kHeight), 'the title screen');
                await again.close();
            } finally {
                await browser.close();
            }
        });
}

test('a browser that never lets the worker answer gets one reload and a notice, never a loop', async () => {
    const browser = await lib.launchBrowser();
    try {
        const page = await countingPage(browser);
        const cdp = await page.createCDPSession();
        await cdp.send('Network.enable');
        await cdp.send('Network.setBypassServiceWorker', { bypass: true });
        await page.goto(server.address, { waitUntil: 'load' });
        const text = await assertOnlyNotice(page);
        assert.match(text, /cannot run the program's threads/);
        assert.match(text, /Cross-Origin-Opener-Policy: same-origin/);
        await lib.sleep(2000);
        assert.strictEqual(page.loads, 2, 'loads: the page and one reload');
    } finally {
        await browser.close();
    }
});

test('opened as a file, the page says to serve its folder', async () => {
    const browser = await lib.launchBrowser();
    try {
        const page = await countingPage(browser);
        await page.goto(`file://${kDir}/index.html`, { waitUntil: 'load' });
        assert.match(await assertOnlyNotice(page), /python3 -m http\.server/);
        assert.strictEqual(page.loads, 1);
    } finally {
        await browser.close();
    }
});

test('over plain http to another computer, the page says to use https or localhost', async () => {
    const port = new URL(server.address).port;
    const browser = await lib.launchBrowser({ args: ['--host-resolver-rules=MAP vorn.test 127.0.0.1'] });
    try {
        const page = await countingPage(browser);
        await page.goto(`http://vorn.test:${port}/`, { waitUntil: 'load' });
        const text = await assertOnlyNotice(page);
        assert.match(text, /https/);
        assert.match(text, /localhost/);
        assert.strictEqual(page.loads, 1);
    } finally {
        await browser.close();
    }
});
