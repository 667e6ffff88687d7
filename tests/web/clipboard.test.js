// Edit > Copy on the page: the picture goes onto the system clipboard as a
// PNG, read back in the page, equal to the picture shown; a browser that
// refuses gets one notice in plain words.
'use strict';

const { test } = require('node:test');
const assert = require('assert');
const lib = require('./lib.js');

const { kWidth, kHeight, kPictureWidth, kPictureHeight } = lib;

const the = lib.session();

async function readClipboardPng(page) {
    return page.evaluate(async () => {
        for (const item of await navigator.clipboard.read()) {
            if (!item.types.includes('image/png')) continue;
            const bytes = new Uint8Array(await (await item.getType('image/png')).arrayBuffer());
            let text = '';
            for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
            return btoa(text);
        }
        return null;
    });
}

test('Copy puts the picture on the system clipboard as a PNG equal to the picture', async () => {
    const context = the.browser.defaultBrowserContext();
    await context.overridePermissions(the.server.address.replace(/\/$/, ''), ['clipboard-read', 'clipboard-write',
        'clipboard-sanitized-write']);
    const page = await lib.openProgram(the.browser, the.server.address, { width: kWidth, height: kHeight });
    await lib.menu(page, 'm', 's');
    await lib.menu(page, 'e', 'c');
    const png = await lib.waitFor('a PNG on the clipboard', () => readClipboardPng(page), 10000);
    lib.assertSamePicture(lib.decodePng(Buffer.from(png, 'base64')), lib.picture(kPictureWidth, kPictureHeight),
        'the pasted picture');
    assert.strictEqual(await page.$eval('#notice', (n) => n.hidden), true, 'no notice');
    await context.clearPermissionOverrides();
    await page.close();
});

test('a browser that refuses the clipboard gets one plain notice, and the program goes on', async () => {
    const context = the.browser.defaultBrowserContext();
    await context.overridePermissions(the.server.address.replace(/\/$/, ''), []);
    const page = await lib.openProgram(the.browser, the.server.address, { width: kWidth, height: kHeight });
    await lib.menu(page, 'm', 's');
    await lib.menu(page, 'e', 'c');
    const text = await lib.waitFor('the notice', () => page.$eval('#notice', (n) => !n.hidden && n.textContent), 10000);
    assert.match(text, /system clipboard/);
    assert.match(text, /program's own clipboard/);
    await page.click('#notice');  // read and put away
    await lib.menu(page, 'e', 'c');
    await lib.sleep(300);
    assert.strictEqual(await page.$eval('#notice', (n) => n.hidden), true, 'said once only');
    await lib.menu(page, 'p', 'g');
    lib.assertSamePicture(lib.pictureArea(await lib.canvasPixels(page)),
        lib.picture(kPictureWidth, kPictureHeight, { scheme: 'grey' }), 'the program after the refusal');
    await context.clearPermissionOverrides();
    await page.close();
});
