// The page as a whole: the main window follows the page's size, the caption
// is the page's title, nothing is fetched after loading and nothing stored
// but the page's own files, and the end of the program is said. (Servers
// without the isolation headers are static.test.js's.)
'use strict';

const { test } = require('node:test');
const assert = require('assert');
const fs = require('fs');
const lib = require('./lib.js');

const the = lib.session();

test('a resized page changes the picture\'s size at the next Start', async () => {
    const page = await lib.openProgram(the.browser, the.server.address, { width: lib.kWidth, height: lib.kHeight });
    await lib.menu(page, 'm', 's');
    await page.setViewport({ width: 600, height: 500 });
    await lib.waitFor('the canvas to follow', () => page.$eval('#screen', (c) => c.width === 600 && c.height === 500));
    await lib.settle(page);
    // Until Start, the old picture stays as it was.
    const old = lib.crop(await lib.canvasPixels(page), 0, lib.kMenuBar, lib.kPictureWidth, lib.kPictureHeight);
    lib.assertSamePicture(old, lib.picture(lib.kPictureWidth, lib.kPictureHeight), 'the old picture');
    await lib.menu(page, 'm', 's');
    lib.assertSamePicture(lib.pictureArea(await lib.canvasPixels(page)), lib.picture(600, 500 - 22 - 30),
        'the picture at the new size');
    await page.close();
});

test('the main window fills the page again after its system menu minimizes, maximizes or restores it', async () => {
    const page = await lib.openProgram(the.browser, the.server.address, { width: lib.kWidth, height: lib.kHeight });
    const title = lib.headlessScreen(lib.kWidth, lib.kHeight);
    for (const item of ['n', 'x', 'r']) {
        await lib.alt(page, ' ');
        await page.keyboard.press(item);
        await lib.settle(page);
        lib.assertSamePicture(await lib.canvasPixels(page), title, `the page after the system menu's ${item}`);
    }
    await page.close();
});

test('after loading, the page makes no request and stores nothing but its own files', async () => {
    const page = await lib.openProgram(the.browser, the.server.address, { width: lib.kWidth, height: lib.kHeight });
    const requests = [];
    page.on('request', (r) => requests.push(r.url()));
    await lib.menu(page, 'm', 's');
    await lib.menu(page, 'p', 'r');
    await lib.run(page, ['alt+e', 'key:o', 'key:esc', 'alt+f', 'key:a', 'key:enter', 'drag:50,50,200,200',
        'alt+m', 'key:s', 'alt+p', 'key:a']);
    await lib.sleep(500);
    await lib.menu(page, 'p', 'a');
    assert.deepStrictEqual(requests, [], 'requests after loading');
    const stored = await page.evaluate(async () => [document.cookie, localStorage.length, sessionStorage.length,
        (await indexedDB.databases()).length]);
    assert.deepStrictEqual(stored, ['', 0, 0, 0]);
    // Its service worker's one cache holds the page's files, each once.
    const kept = await page.evaluate(async () => Promise.all((await caches.keys()).map(async (name) =>
        [name, (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname).sort()])));
    const own = fs.readdirSync(process.env.VORN_WEB_DIR).filter((f) => f !== 'sw.js').map((f) => `/${f}`).sort();
    assert.strictEqual(kept.length, 1, 'one cache');
    assert.match(kept[0][0], /^vorn \/ [0-9a-f]{16}$/);
    assert.deepStrictEqual(kept[0][1], own, 'the files it keeps');
    assert.deepStrictEqual(await page.cookies(), []);
    assert.deepStrictEqual(page.errors, []);
    await page.close();
});

test('the main window\'s caption is the page\'s title, and Exit ends the program with a notice', async () => {
    const page = await lib.openProgram(the.browser, the.server.address, { width: lib.kWidth, height: lib.kHeight });
    assert.strictEqual(await page.title(), "Quil's Mandelbrot Program");
    await lib.menu(page, 'f', 'x');
    const text = await lib.waitFor('the notice', () => page.$eval('#notice', (n) => !n.hidden && n.textContent));
    assert.match(text, /has ended/);
    await page.close();
});
