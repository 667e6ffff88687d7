// A finger on the page, as on a phone: taps are clicks on the menu bar, the
// menus' items and a dialog's buttons; a finger dragged over the picture is
// the zoom box, exactly as the mouse's; and the page itself neither
// scrolls, zooms nor opens a menu of its own.
'use strict';

const { test } = require('node:test');
const assert = require('assert');
const lib = require('./lib.js');

const { kWidth, kHeight } = lib;

const the = lib.session();

// Whether the page is as it was laid out: not scrolled, not zoomed.
async function pageAtRest(page) {
    return page.evaluate(() => [window.scrollX, window.scrollY, visualViewport.scale, visualViewport.offsetLeft,
        visualViewport.offsetTop]);
}

test('a finger dragged over the picture zooms exactly as the mouse does, and the page stays put', async () => {
    const page = await lib.openProgram(the.browser, the.server.address, { width: kWidth, height: kHeight, touch: true });
    const steps = [...lib.kStartByClicks, 'drag:60,80,250,230', ...lib.kStartByClicks];
    await lib.run(page, steps, { touch: true });
    lib.assertSamePicture(await lib.shownScreen(page), lib.headlessScreen(kWidth, kHeight, steps), 'the zoomed view');
    assert.deepStrictEqual(await pageAtRest(page), [0, 0, 1, 0, 0], 'the page after the drag');

    // The browser is asked to leave panning and zooming to the page, and
    // the page's own menu (a long press, a right click) is refused.
    // (Headless Chromium makes neither gesture from touches.)
    assert.deepStrictEqual(await page.$eval('#screen', (c) => [getComputedStyle(c).touchAction,
        getComputedStyle(document.documentElement).touchAction, c.dispatchEvent(new MouseEvent('contextmenu',
            { bubbles: true, cancelable: true, clientX: 300, clientY: 300 }))]), ['none', 'none', false]);
    assert.deepStrictEqual(page.errors, []);
    await page.close();
});

test('on a phone at three device pixels a pixel, taps open Options from its menu, and a tap on OK closes it', async () => {
    const page = await lib.openProgram(the.browser, the.server.address, { width: 360, height: 640, scale: 3, touch: true });
    const { width, height } = await page.evaluate(() => VornPage.layout());
    const open = lib.kOptionsByClicks;
    await lib.run(page, open, { touch: true });
    const want = lib.headlessScreen(width, height, open);
    lib.assertSamePicture(await lib.shownScreen(page), want, 'Options open');
    assert.strictEqual(want.windows.length, 1, 'one dialog open');
    const dialog = want.windows[0];
    assert.ok(dialog.left >= 0 && dialog.top >= 0 && dialog.right <= width && dialog.bottom <= height,
        `the dialog ${JSON.stringify(dialog)} on a screen of ${width} x ${height}`);
    // OK, from the dialog's frame.
    const ok = `click:${dialog.left + lib.kOptionsOk.x},${dialog.top + lib.kOptionsOk.y}`;
    await lib.run(page, [ok], { touch: true });
    lib.assertSamePicture(await lib.shownScreen(page), lib.headlessScreen(width, height), 'the title screen again');
    await page.close();
});
