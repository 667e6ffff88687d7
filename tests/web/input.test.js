// Real input into the page: the Options dialog typed on another keyboard
// layout, the zoom box dragged with the mouse, every colour scheme, a
// mnemonic on a non-Latin layout, and Stop in the middle of a render.
'use strict';

const { test } = require('node:test');
const assert = require('assert');
const lib = require('./lib.js');

const { kWidth, kHeight, kPictureWidth, kPictureHeight } = lib;

const the = lib.session();

// Keys as a French (AZERTY) keyboard sends them: the digits are shifted,
// the full stop is Shift with the comma key, the minus is the 6 key.
const kAzerty = {
    '.': { code: 'Comma', shift: true },
    '-': { code: 'Digit6' },
};
for (let d = 0; d <= 9; ++d) kAzerty[String(d)] = { code: `Digit${d}`, shift: true };

async function key(page, { key, code, text, modifiers = 0, vk = 0 }) {
    const cdp = await page.createCDPSession();
    await cdp.send('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', key, code, text,
        unmodifiedText: text, modifiers, windowsVirtualKeyCode: vk });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key, code, modifiers, windowsVirtualKeyCode: vk });
    await cdp.detach();
}

async function typeAzerty(page, text) {
    for (const c of text) {
        const k = kAzerty[c];
        if (k.shift) await page.keyboard.down('Shift');
        await key(page, { key: c, code: k.code, text: c, modifiers: k.shift ? 8 : 0 });
        if (k.shift) await page.keyboard.up('Shift');
    }
}

test('Options takes values typed on a French keyboard, and Start renders them', async () => {
    const page = await lib.openProgram(the.browser, the.server.address, { width: kWidth, height: kHeight });
    await lib.menu(page, 'e', 'o');
    // From OK past Cancel to the iteration limit, then top, left, bottom, right.
    const fields = ['500', '0.5', '-1.5', '-0.5', '0.5'];
    await page.keyboard.press('Tab');
    for (const value of fields) {
        await page.keyboard.press('Tab');
        await typeAzerty(page, value);
    }
    await page.keyboard.press('Enter');
    await lib.settle(page);
    await lib.menu(page, 'm', 's');
    lib.assertSamePicture(lib.pictureArea(await lib.canvasPixels(page)),
        lib.picture(kPictureWidth, kPictureHeight, { limit: 500, view: [-1.5, 0.5, 0.5, -0.5] }), 'the typed view');
    await page.close();
});

test('a euro sign typed with AltGr and an accented letter reach the field as on the desktop', async () => {
    const page = await lib.openProgram(the.browser, the.server.address, { width: kWidth, height: kHeight });
    await lib.run(page, ['alt+e', 'key:o', 'key:tab', 'key:tab']);
    await key(page, { key: '€', code: 'KeyE', text: '€', modifiers: 1 | 2 });  // AltGr: Ctrl and Alt
    await key(page, { key: 'é', code: 'Digit2', text: 'é' });
    await lib.settle(page);
    lib.assertSamePicture(await lib.canvasPixels(page),
        lib.headlessScreen(kWidth, kHeight, ['alt+e', 'key:o', 'key:tab', 'key:tab', 'type:€é']), 'the typed field');
    await page.close();
});

test('a zoom box dragged with the mouse is the view of the next Start', async () => {
    const steps = ['alt+m', 'key:s', 'drag:60,80,250,230', 'alt+m', 'key:s'];
    const page = await lib.openProgram(the.browser, the.server.address, { width: kWidth, height: kHeight });
    await lib.run(page, steps);
    lib.assertSamePicture(await lib.canvasPixels(page), lib.headlessScreen(kWidth, kHeight, steps), 'the zoomed view');
    await page.close();
});

test('each colour scheme recolours the picture without rendering it again', async () => {
    const page = await lib.openProgram(the.browser, the.server.address, { width: kWidth, height: kHeight });
    await lib.menu(page, 'm', 's');
    for (const [letter, scheme] of [['p', 'purplegreen'], ['r', 'rainbow'], ['g', 'grey'], ['z', 'zebra'],
        ['d', 'default']]) {
        await lib.menu(page, 'p', letter);
        lib.assertSamePicture(lib.pictureArea(await lib.canvasPixels(page)),
            lib.picture(kPictureWidth, kPictureHeight, { scheme }), scheme);
    }
    // Random colours: every pixel of one colour index shows one colour.
    await lib.menu(page, 'p', 'm');
    const shown = lib.pictureArea(await lib.canvasPixels(page));
    const indices = lib.picture(kPictureWidth, kPictureHeight, { scheme: 'indices' }).indices;
    const colourOf = new Map();
    for (let i = 0; i < indices.length; ++i) {
        const c = shown.rgb.readUIntBE(i * 3, 3);
        if (!colourOf.has(indices[i])) colourOf.set(indices[i], c);
        assert.strictEqual(colourOf.get(indices[i]), c, `pixel ${i} of index ${indices[i]}`);
    }
    assert.ok(colourOf.size > 10, 'the picture has many colour indices');
    await page.close();
});

test('Alt with a letter key opens its menu on a Cyrillic layout too', async () => {
    const page = await lib.openProgram(the.browser, the.server.address, { width: kWidth, height: kHeight });
    await page.keyboard.down('Alt');
    await key(page, { key: 'а', code: 'KeyF', text: 'а', modifiers: 1 });  // Cyrillic a, where F is
    await page.keyboard.up('Alt');
    await lib.settle(page);
    lib.assertSamePicture(await lib.canvasPixels(page), lib.headlessScreen(kWidth, kHeight, ['alt+f']),
        'the open File menu');
    await page.close();
});

test('keys the browser would take for itself go to the program', async () => {
    const page = await lib.openProgram(the.browser, the.server.address, { width: kWidth, height: kHeight });
    await page.evaluate(() => {
        window.kept = [];
        window.addEventListener('keydown', (e) => { if (!e.defaultPrevented) window.kept.push(e.key); });
    });
    for (const letter of ['f', 'e', 'p', 'm']) {
        await lib.alt(page, letter);
        await page.keyboard.press('Escape');
        await page.keyboard.press('Escape');
    }
    for (const name of ['Tab', 'Enter', 'Backspace', 'Space', 'F10', 'ArrowDown']) await page.keyboard.press(name);
    // The edit keys of the program's fields, with Ctrl (Ctrl alone is the
    // browser's, and does nothing there).
    await page.keyboard.down('Control');
    for (const name of ['Insert', 'Delete', 'c', 'x', 'z']) await page.keyboard.press(name);
    await page.keyboard.up('Control');
    await lib.settle(page);
    assert.deepStrictEqual((await page.evaluate(() => window.kept)).filter((k) => k !== 'Control'), [],
        'keys the page left to the browser');
    await page.close();
});

test('Stop in the middle of a render keeps the rows drawn so far, and no more come', async () => {
    const width = 1000, height = 800, pictureHeight = height - lib.kMenuBar - lib.kStatusBar;
    const page = await lib.openProgram(the.browser, the.server.address, { width, height });
    // The default view first, whose every row has colours; then a slow view,
    // one colour at the highest limit: just right of the cusp at 0.25, where
    // the iterates pass the fixed point so slowly that no pixel escapes, or
    // repeats itself, before the limit.
    const view = [0.2500000005, 1e-10, 0.2500000015, -1e-10];
    await lib.run(page, ['alt+m', 'key:s', 'alt+e', 'key:o', 'key:tab', 'key:tab', 'type:65535', 'key:tab',
        'type:1e-10', 'key:tab', 'type:0.2500000005', 'key:tab', 'type:-1e-10', 'key:tab', 'type:0.2500000015',
        'key:enter']);
    const inside = lib.picture(1, 1, { limit: 65535, view }).rgb;
    const rowDone = (pic, row) => {
        for (let x = 0; x < width; ++x)
            if (!pic.rgb.subarray((row * width + x) * 3, (row * width + x) * 3 + 3).equals(inside)) return false;
        return true;
    };
    await lib.alt(page, 'm');
    await page.keyboard.press('s');
    await lib.waitFor('the first row', async () => rowDone(lib.pictureArea(await lib.canvasPixels(page)), pictureHeight - 1));
    await lib.alt(page, 'm');
    await page.keyboard.press('p');
    await lib.settle(page);
    const stopped = lib.pictureArea(await lib.canvasPixels(page));
    let done = 0;
    while (done < pictureHeight && rowDone(stopped, pictureHeight - 1 - done)) ++done;
    assert.ok(done >= 1 && done < pictureHeight, `${done} of ${pictureHeight} rows are done`);
    await lib.sleep(500);
    lib.assertSamePicture(lib.pictureArea(await lib.canvasPixels(page)), stopped, 'the picture after Stop');
    await page.close();
});
