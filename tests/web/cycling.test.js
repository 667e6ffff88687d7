// Colour cycling on the page: the picture's colours move on screen, about
// ten steps a second, and stopping the cycling keeps the colours of that
// moment.
'use strict';

const { test } = require('node:test');
const assert = require('assert');
const lib = require('./lib.js');

const { kWidth, kHeight } = lib;

const the = lib.session();

// A small patch of the picture's bottom row, where every colour index shows.
async function patch(page) {
    return page.evaluate((y, w) => {
        const d = document.getElementById('screen').getContext('2d').getImageData(0, y, w, 1).data;
        return Array.from(d).join(',');
    }, kHeight - lib.kStatusBar - 1, kWidth);
}

test('Animate Colors cycles the picture on screen, and choosing it again keeps the colours', async () => {
    const page = await lib.openProgram(the.browser, the.server.address, { width: kWidth, height: kHeight });
    await lib.menu(page, 'm', 's');
    const still = await patch(page);
    await lib.alt(page, 'p');
    await page.keyboard.press('a');
    // Count the different pictures in two seconds.
    const seen = new Set();
    const start = Date.now();
    while (Date.now() - start < 2000) {
        seen.add(await patch(page));
        await lib.sleep(20);
    }
    assert.ok(!seen.has(still) || seen.size > 1, 'the colours change');
    assert.ok(seen.size >= 10 && seen.size <= 30, `${seen.size} pictures in two seconds, at ten steps a second`);
    await lib.menu(page, 'p', 'a');
    const kept = await patch(page);
    await lib.sleep(400);
    assert.strictEqual(await patch(page), kept, 'the colours stay once cycling stops');
    assert.notStrictEqual(kept, still, 'cycling left the colours where it stopped');
    await page.close();
});
