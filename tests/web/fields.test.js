// Text fields on the page: a tap on a field of Options gives the page's own
// text input the focus, over the field, as a phone's keyboard needs; what
// such a keyboard or an input method sends only as text reaches the field;
// and paste takes the system clipboard's text through the browser's paste
// event, which asks no permission, whether it comes from Ctrl+V or from the
// browser's own paste, while a field's copy reaches the system clipboard.
'use strict';

const { test } = require('node:test');
const assert = require('assert');
const lib = require('./lib.js');

const { kWidth, kHeight } = lib;

const the = lib.session();

const kOpenOptionsByTaps = lib.kOptionsByClicks;
// The Top field of Options, from the dialog's frame.
const kTopField = { x: 140, y: 108 };
// From OK past Cancel and the iteration limit to the Top field, all of its
// text selected.
const kToTop = ['alt+e', 'key:o', 'key:tab', 'key:tab', 'key:tab'];

async function focused(page) {
    return page.evaluate(() => {
        const e = document.activeElement;
        const r = e.getBoundingClientRect();
        return { tag: e.tagName, value: e.value, left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    });
}

test('a tap on a field gives the page\'s input the focus over it, and text without keys reaches the field',
    async () => {
        const page = await lib.openProgram(the.browser, the.server.address, { width: kWidth, height: kHeight, touch: true });
        await lib.run(page, kOpenOptionsByTaps, { touch: true });
        const dialog = lib.headlessScreen(kWidth, kHeight, kOpenOptionsByTaps).windows[0];
        const tap = `click:${dialog.left + kTopField.x},${dialog.top + kTopField.y}`;
        await lib.run(page, [tap], { touch: true });
        const input = await focused(page);
        assert.strictEqual(input.tag, 'INPUT', 'the page\'s input has the focus');
        const [x, y] = await lib.pagePoint(page, dialog.left + kTopField.x, dialog.top + kTopField.y);
        assert.ok(input.left <= x && x < input.right && input.top <= y && y < input.bottom && input.bottom - input.top < 30,
            `the input at ${JSON.stringify(input)} lies over the field tapped at ${x}, ${y}`);

        // Text as a phone's keyboard commits it, with no key events, and as an
        // input method composes it.
        const cdp = await page.createCDPSession();
        await cdp.send('Input.insertText', { text: '7é' });
        await cdp.send('Input.imeSetComposition', { text: 'ab', selectionStart: 2, selectionEnd: 2 });
        await cdp.send('Input.insertText', { text: 'ab' });
        await cdp.detach();
        await lib.settle(page);
        lib.assertSamePicture(await lib.shownScreen(page),
            lib.headlessScreen(kWidth, kHeight, [...kOpenOptionsByTaps, tap, 'type:7éab']), 'the typed field');
        assert.strictEqual((await focused(page)).value, '', 'the input keeps nothing of it');

        // OK: the focus leaves every field, and the page's input with it.
        const ok = `click:${dialog.left + lib.kOptionsOk.x},${dialog.top + lib.kOptionsOk.y}`;
        await lib.run(page, [ok], { touch: true });
        assert.strictEqual((await focused(page)).tag, 'CANVAS', 'the canvas has the focus again');
        assert.deepStrictEqual(page.errors, []);
        await page.close();
    });

// A phone raises its keyboard only for a focus given while it hands the page
// the user's touch: a finger that stays down on a field until the program
// shows it leaves the focus where it was, and its lift gives it.
test('a finger held on a field gives the page\'s input the focus as it lifts', async () => {
    const page = await lib.openProgram(the.browser, the.server.address, { width: kWidth, height: kHeight, touch: true });
    await lib.run(page, kOpenOptionsByTaps, { touch: true });
    const dialog = lib.headlessScreen(kWidth, kHeight, kOpenOptionsByTaps).windows[0];
    await page.evaluate(() => {
        window.focusedIn = [];
        let type = null;
        window.addEventListener('pointerup', () => { type = 'pointerup'; }, true);
        window.addEventListener('pointerup', () => { type = null; });
        document.querySelector('input').addEventListener('focus', () => window.focusedIn.push(type));
    });
    await page.touchscreen.touchStart(...await lib.pagePoint(page, dialog.left + kTopField.x, dialog.top + kTopField.y));
    await lib.waitFor('the field under the finger', () => page.evaluate(() => !document.querySelector('input').hidden));
    await lib.settle(page);
    assert.strictEqual((await focused(page)).tag, 'CANVAS', 'the canvas keeps the focus while the finger is down');
    await page.touchscreen.touchEnd();
    await lib.settle(page);
    assert.strictEqual((await focused(page)).tag, 'INPUT', 'the page\'s input has the focus');
    assert.deepStrictEqual(await page.evaluate(() => window.focusedIn), ['pointerup'], 'the focus given as the finger lifts');
    assert.deepStrictEqual(page.errors, []);
    await page.close();
});

test('paste takes the system clipboard\'s text, from Ctrl+V or the browser\'s own paste, and a copy reaches it',
    async () => {
        const origin = the.server.address.replace(/\/$/, '');
        const context = the.browser.defaultBrowserContext();
        const page = await lib.openProgram(the.browser, the.server.address, { width: kWidth, height: kHeight });
        await context.overridePermissions(origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
        await page.evaluate(() => navigator.clipboard.writeText('-0.25'));
        // The paste itself needs no permission.
        await context.clearPermissionOverrides();
        await lib.run(page, kToTop);
        await page.keyboard.down('Control');
        await page.keyboard.press('v');
        await page.keyboard.up('Control');
        await lib.settle(page);
        lib.assertSamePicture(await lib.shownScreen(page), lib.headlessScreen(kWidth, kHeight, [...kToTop, 'type:-0.25']),
            'the Top field after Ctrl+V');

        // The browser's own paste (its menu, a phone's paste), with no key.
        await lib.run(page, ['key:tab']);
        await page.evaluate(() => {
            const data = new DataTransfer();
            data.setData('text/plain', '0.5\nthe rest of the lines');
            document.activeElement.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true,
                cancelable: true }));
        });
        await lib.settle(page);
        const steps = [...kToTop, 'type:-0.25', 'key:tab', 'type:0.5'];
        lib.assertSamePicture(await lib.shownScreen(page), lib.headlessScreen(kWidth, kHeight, steps),
            'the Left field after the browser\'s paste');

        // What a field copies is on the system clipboard too.
        await context.overridePermissions(origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
        await lib.run(page, ['key:tab', 'key:tab', 'key:tab', 'key:tab', 'key:tab', 'key:tab', 'key:tab']);  // round to Left
        await page.keyboard.down('Control');
        await page.keyboard.press('Insert');
        await page.keyboard.up('Control');
        await lib.settle(page);
        assert.strictEqual(await lib.waitFor('the copy on the system clipboard', async () => {
            const text = await page.evaluate(() => navigator.clipboard.readText());
            return text === '0.5' && text;
        }, 5000), '0.5');
        await context.clearPermissionOverrides();
        assert.deepStrictEqual(page.errors, []);
        await page.close();
    });
