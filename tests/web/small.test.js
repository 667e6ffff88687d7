// Small screens and odd ratios: the page chooses the size of a program
// pixel from the device pixel ratio so that the interface keeps about its
// CSS size, but never so large that a window of the program could not lie
// wholly on the page; every menu, dialog and message box then shows whole.
// Turning a phone gives a picture of the new size at the next Start.
'use strict';

const { test } = require('node:test');
const assert = require('assert');
const lib = require('./lib.js');

const the = lib.session();

// The pages, and the screen each should give: its size in program pixels,
// the block of device pixels a program pixel takes, and how much a screen
// larger than the page is shrunk to fit it.
const kPages = [
    { what: 'a phone at ratio 1', width: 360, height: 640, scale: 1, touch: true,
        want: { width: 488, height: 867, scale: 1, shrink: 360 / 488 } },
    { what: 'a phone at ratio 2', width: 360, height: 640, scale: 2, touch: true,
        want: { width: 720, height: 1280, scale: 1, shrink: 1 } },
    { what: 'a phone at ratio 3', width: 360, height: 640, scale: 3, touch: true,
        want: { width: 540, height: 960, scale: 2, shrink: 1 } },
    { what: 'a laptop at ratio 1.5', width: 1280, height: 720, scale: 1.5,
        want: { width: 960, height: 540, scale: 2, shrink: 1 } },
];

// Each window the program can open, the steps that open it and those that
// close it again.
const kWindows = [
    { what: 'the File menu', open: ['alt+f'], close: ['key:esc', 'key:esc'] },
    { what: 'the Edit menu', open: ['alt+e'], close: ['key:esc', 'key:esc'] },
    { what: 'the Palette menu', open: ['alt+p'], close: ['key:esc', 'key:esc'] },
    { what: 'the Mandelbrot menu', open: ['alt+m'], close: ['key:esc', 'key:esc'] },
    { what: 'the About box', open: ['alt+f', 'key:a'], close: ['key:enter'] },
    { what: 'the Options box', open: ['alt+e', 'key:o'], close: ['key:esc'] },
    { what: 'a message box', open: ['alt+e', 'key:o', 'key:tab', 'key:tab', 'type:0', 'key:enter'],
        close: ['key:enter', 'key:esc'] },
];

for (const p of kPages) {
    test(`on ${p.what} (${p.width} x ${p.height}) every menu, dialog and message box shows whole`, async () => {
        const page = await lib.openProgram(the.browser, the.server.address, p);
        const layout = await page.evaluate(() => VornPage.layout());
        assert.strictEqual(layout.width, p.want.width, 'the screen\'s width');
        assert.strictEqual(layout.height, p.want.height, 'the screen\'s height');
        assert.strictEqual(layout.scale, p.want.scale, 'the block size');
        assert.ok(Math.abs(layout.shrink - p.want.shrink) < 1e-9, `shrunk by ${layout.shrink}`);
        const canvas = await page.$eval('#screen', (c) => {
            const r = c.getBoundingClientRect();
            return [r.left, r.top, r.right, r.bottom];
        });
        assert.ok(canvas[0] >= 0 && canvas[1] >= 0 && canvas[2] <= p.width && canvas[3] <= p.height,
            `the canvas at ${canvas} in the page`);
        for (const w of kWindows) {
            await lib.run(page, w.open);
            const want = lib.headlessScreen(layout.width, layout.height, w.open);
            lib.assertSamePicture(await lib.shownScreen(page), want, w.what);
            assert.ok(want.windows.length > 0, `${w.what} is open`);
            for (const f of want.windows)
                assert.ok(f.left >= 0 && f.top >= 0 && f.right <= layout.width && f.bottom <= layout.height,
                    `${w.what}: a ${f.kind} at ${JSON.stringify(f)}`);
            await lib.run(page, w.close);
        }
        assert.deepStrictEqual(page.errors, []);
        await page.close();
    });
}

test('at ratio 1.5 each program pixel is a sharp 2 x 2 block of device pixels', async () => {
    const page = await lib.openProgram(the.browser, the.server.address, { width: 1280, height: 720, scale: 1.5 });
    await lib.menu(page, 'm', 's');
    const shot = await lib.screenshot(page);
    assert.strictEqual(`${shot.width}x${shot.height}`, '1920x1080', 'the screenshot in device pixels');
    lib.assertSamePicture(shot, lib.blocks(lib.headlessScreen(960, 540, ['alt+m', 'key:s']), 2), 'the screen at ratio 1.5');
    await page.close();
});

test('a phone turned on its side gives a picture of the new size at the next Start', async () => {
    const page = await lib.openProgram(the.browser, the.server.address, { width: 360, height: 640, scale: 3, touch: true });
    await lib.menu(page, 'm', 's');
    await page.setViewport({ width: 640, height: 360, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await lib.waitFor('the screen to turn', () => page.evaluate(() => VornPage.layout().width === 960));
    await lib.settle(page);
    await lib.menu(page, 'm', 's');
    const { width, height } = await page.evaluate(() => VornPage.layout());
    assert.deepStrictEqual([width, height], [960, 540]);
    lib.assertSamePicture(lib.pictureArea(await lib.shownScreen(page)),
        lib.picture(width, height - lib.kMenuBar - lib.kStatusBar), 'the picture of the turned phone');
    await page.close();
});
