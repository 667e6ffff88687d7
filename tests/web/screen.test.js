// The page shows what the desktop shows: the title screen and a rendered
// picture pixel for pixel as on the headless host and in the engine's own
// reference, and on a dense screen each pixel as a sharp block.
'use strict';

const { test } = require('node:test');
const assert = require('assert');
const lib = require('./lib.js');

const { kWidth, kHeight, kPictureWidth, kPictureHeight } = lib;

const the = lib.session();

test('the title screen is the headless host\'s, pixel for pixel', async () => {
    const page = await lib.openProgram(the.browser, the.server.address, { width: kWidth, height: kHeight });
    lib.assertSamePicture(await lib.canvasPixels(page), lib.headlessScreen(kWidth, kHeight), 'the title screen');
    assert.deepStrictEqual(page.errors, []);
    await page.close();
});

test('Alt+M S renders the default view exactly, in the Default colours', async () => {
    const page = await lib.openProgram(the.browser, the.server.address, { width: kWidth, height: kHeight });
    await lib.menu(page, 'm', 's');
    const shown = lib.pictureArea(await lib.canvasPixels(page));
    lib.assertSamePicture(shown, lib.picture(kPictureWidth, kPictureHeight), 'the default view');
    // The status bar and menu bar too: the whole screen as on the desktop.
    lib.assertSamePicture(await lib.canvasPixels(page), lib.headlessScreen(kWidth, kHeight, ['alt+m', 'key:s']),
        'the screen after Start');
    await page.close();
});

test('at a device pixel ratio of 2 each pixel is a sharp 2 x 2 block', async () => {
    const page = await lib.openProgram(the.browser, the.server.address, { width: kWidth, height: kHeight, scale: 2 });
    await lib.menu(page, 'm', 's');
    const shot = await lib.screenshot(page);
    assert.strictEqual(`${shot.width}x${shot.height}`, `${kWidth * 2}x${kHeight * 2}`, 'the screenshot in device pixels');
    lib.assertSamePicture(shot, lib.blocks(lib.headlessScreen(kWidth, kHeight, ['alt+m', 'key:s']), 2),
        'the screen at twice the density');
    await page.close();
});
