// The page's shell: the thread of the page turns DOM events into the web
// host's events and puts the screen the program presents on the canvas.
// The program itself runs on a thread of its own (vorn.js starts it there)
// and shares with this one the event ring and the screen's pixels, laid out
// as platform/host/web/page_link.h says.
//
// The canvas fills the page. Each program pixel is a block of scale x scale
// device pixels, scale being the whole number nearest the device pixel ratio,
// so that the interface keeps about the size it has in CSS pixels and stays
// sharp: 1.5 gives blocks of 2 x 2, 2.5 and 3 give 3 x 3. Where blocks that
// large would leave the screen too small for the program's largest window,
// the blocks are smaller; where even one device pixel a pixel leaves it too
// small (a phone whose ratio is 1), the screen is made large enough and
// shown shrunk, smoothed, to the page's size. The canvas holds device pixels
// and, but for that shrinking, the browser never resamples it.
//
// The mouse, a finger and a pen are all the program's mouse, through
// Pointer Events: a tap is a click, a drag is a drag. The page itself
// neither scrolls, zooms nor opens its own menus over the program. While a
// text field of the program has the focus, an input of the page's own lies
// over it, for on-screen keyboards, input methods and the browser's paste.
'use strict';

const VornPage = (() => {
    // Words of the link, from its address.
    const W = {
        written: 0, read: 1, capacity: 2, lock: 4, version: 5, width: 6, height: 7,
        dirtyLeft: 8, dirtyTop: 9, dirtyRight: 10, dirtyBottom: 11, pixels: 12,
        screenWidth: 13, screenHeight: 14, waiting: 15, ring: 16,
    };
    const kEventWords = 16, kTextBytes = 20;
    const Kind = { move: 1, down: 2, up: 3, keyDown: 4, keyUp: 5, resized: 6, blurred: 7, pasted: 8, typed: 9 };
    const Mod = { shift: 1, ctrl: 2, alt: 4, meta: 8 };

    const kBuild = new URL(document.currentScript.src).search;  // "?v=" and the build's name
    const canvas = document.getElementById('screen');
    const notice = document.getElementById('notice');
    const context = canvas.getContext('2d', { alpha: false });
    const source = document.createElement('canvas');  // the screen at one pixel a program pixel
    const sourceContext = source.getContext('2d', { alpha: false });

    let memory = null, base = 0;  // the link, once the program has attached
    let words = null, bytes = null;
    let pending = [];             // events the ring has had no room for yet (see send)
    let image = null, shownVersion = -1, ended = false;
    let scale = 1, shrink = 1, screenWidth = 1, screenHeight = 1;
    const told = new Set();

    // ---- What the page says to the user ----

    function say(text, { only = false, key = null } = {}) {
        if (key) {
            if (told.has(key)) return;
            told.add(key);
        }
        notice.textContent = text;
        notice.classList.toggle('only', only);
        notice.hidden = false;
    }
    notice.addEventListener('click', () => { if (!ended) notice.hidden = true; });

    // ---- The screen's size ----

    // The room the program's windows need, in program pixels: its largest
    // window, the About box, is 485 x 444 with its frame. Dialogs, message
    // boxes and menus are kept on the screen, so a screen this large shows
    // each of them whole.
    const kRoom = { width: 488, height: 448 };

    // The page's own size in CSS pixels: the layout viewport, which an
    // on-screen keyboard does not shrink.
    function pageSize() {
        const root = document.documentElement;
        return { width: root.clientWidth || window.innerWidth, height: root.clientHeight || window.innerHeight };
    }

    function measure() {
        const ratio = window.devicePixelRatio || 1;
        const page = pageSize();
        const wide = page.width * ratio, high = page.height * ratio;  // device pixels
        const fits = (b) => Math.floor(wide / b) >= kRoom.width && Math.floor(high / b) >= kRoom.height;
        scale = Math.max(1, Math.round(ratio));
        while (scale > 1 && !fits(scale)) --scale;
        shrink = Math.min(1, wide / kRoom.width, high / kRoom.height);
        // (The small addition keeps a side that shrinking made exactly the
        // room's from rounding down below it.)
        screenWidth = Math.max(1, Math.floor(wide / (scale * shrink) + 1e-6));
        screenHeight = Math.max(1, Math.floor(high / (scale * shrink) + 1e-6));
    }

    // The canvas in device pixels, shown at exactly that many: its size in
    // CSS pixels is its size in device pixels over the ratio (times shrink,
    // for a screen larger than the page).
    // Returns true when the canvas was cleared, to be drawn whole again.
    function fitCanvas(width, height) {
        const ratio = window.devicePixelRatio || 1;
        let cleared = false;
        if (canvas.width !== width * scale || canvas.height !== height * scale) {
            canvas.width = width * scale;
            canvas.height = height * scale;
            context.imageSmoothingEnabled = false;  // a new size resets the context
            cleared = true;
        }
        const cssWidth = `${canvas.width * shrink / ratio}px`, cssHeight = `${canvas.height * shrink / ratio}px`;
        if (canvas.style.width !== cssWidth) canvas.style.width = cssWidth;
        if (canvas.style.height !== cssHeight) canvas.style.height = cssHeight;
        canvas.classList.toggle('shrunk', shrink < 1);
        return cleared;
    }

    function onResize() {
        const before = [screenWidth, screenHeight];
        measure();
        if (image && fitCanvas(image.width, image.height))
            context.drawImage(source, 0, 0, image.width * scale, image.height * scale);
        if (before[0] !== screenWidth || before[1] !== screenHeight) send(Kind.resized, { x: screenWidth, y: screenHeight });
        placeInput();
    }

    // ---- Events into the ring ----

    function views() {
        if (!bytes || bytes.buffer !== memory.buffer) {
            bytes = new Uint8Array(memory.buffer);
            words = new Int32Array(memory.buffer);
        }
    }

    function putText(at, text) {
        for (let i = 0; i < kTextBytes; ++i) {
            const c = i < text.length ? text.charCodeAt(i) : 0;
            bytes[at + i] = c < 128 ? c : 0;
        }
    }

    // Writes an event into the ring and wakes the program; false when the
    // ring is full.
    function write(e) {
        views();
        const w = base >> 2;
        const written = Atomics.load(words, w + W.written), read = Atomics.load(words, w + W.read);
        const capacity = words[w + W.capacity];
        if (((written - read) >>> 0) >= capacity) return false;
        const at = w + W.ring + ((written >>> 0) % capacity) * kEventWords;
        words[at] = e.kind;
        words[at + 1] = e.x | 0;
        words[at + 2] = e.y | 0;
        words[at + 3] = e.button | 0;
        words[at + 4] = e.ch | 0;
        words[at + 5] = e.modifiers | 0;
        if (e.bytes) {
            bytes.fill(0, (at + 6) * 4, (at + 16) * 4);
            bytes.set(e.bytes, (at + 6) * 4);
        } else {
            putText((at + 6) * 4, e.code || '');
            putText((at + 11) * 4, e.name || '');
        }
        Atomics.store(words, w + W.written, (written + 1) | 0);
        Atomics.notify(words, w + W.written);
        return true;
    }

    // The events that wait, into the ring as far as it has room.
    function flush() {
        if (!memory) return;
        let n = 0;
        while (n < pending.length && write(pending[n])) ++n;
        if (n) pending.splice(0, n);
    }

    // An event for the program. Until the program has attached, and while
    // the ring is full (the program busy for a long while), events wait in
    // order, and are written as the program reads; none is lost. A move of
    // the mouse that waits behind another is merged into it.
    function send(kind, fields = {}) {
        if (ended) return;
        const e = { kind, ...fields };
        flush();
        if (!pending.length && memory && write(e)) return;
        const before = pending[pending.length - 1];
        if (kind === Kind.move && before && before.kind === Kind.move) pending[pending.length - 1] = e;
        else pending.push(e);
    }

    // ---- The mouse, a finger and a pen ----

    let last = { x: 0, y: 0 };  // where the mouse was last seen, in program pixels

    function point(e) {
        const r = canvas.getBoundingClientRect();
        const w = image ? image.width : screenWidth, h = image ? image.height : screenHeight;
        last = {
            x: Math.floor((e.clientX - r.left) * w / Math.max(r.width, 1)),
            y: Math.floor((e.clientY - r.top) * h / Math.max(r.height, 1)),
        };
        return last;
    }

    // The buttons pressed on the canvas and not yet let go, as the DOM
    // numbers them (0 left, 1 middle, 2 right; a pen's tip is 0, its barrel
    // button 2), and the pointer that holds them. Only the first finger of
    // several is the mouse.
    let buttons = 0, holder = null;

    function press(e, button) {
        buttons |= 1 << button;
        send(Kind.down, { ...point(e), button });
    }

    function release(e, button) {
        if (!(buttons & (1 << button))) return;
        buttons &= ~(1 << button);
        send(Kind.up, { ...point(e), button });
    }

    function releaseAll(at) {
        for (let b = 0; b < 5; ++b)
            if (buttons & (1 << b)) send(Kind.up, { ...at, button: b });
        buttons = 0;
        holder = null;
    }

    canvas.addEventListener('pointerdown', (e) => {
        e.preventDefault();
        focusPage();
        if ((holder !== null && holder !== e.pointerId) || e.button < 0 || e.button > 4) return;
        // A finger or a pen comes down where the mouse was not: the program
        // sees it arrive first, as a mouse would have.
        if (e.pointerType !== 'mouse' && !buttons) send(Kind.move, point(e));
        holder = e.pointerId;
        canvas.setPointerCapture?.(e.pointerId);
        press(e, e.button);
    });
    // Moves and releases anywhere, so that a drag that leaves the canvas
    // still reaches the window that captured the mouse. A mouse's second
    // button, pressed or let go while another is down, comes as a move
    // that names it.
    window.addEventListener('pointermove', (e) => {
        if (holder !== null && holder !== e.pointerId) return;
        if (holder === null && e.target !== canvas) return;
        if (e.button >= 0 && e.button <= 4) {
            if (e.buttons & (1 << [0, 2, 1, 3, 4][e.button])) press(e, e.button);
            else release(e, e.button);
            return;
        }
        send(Kind.move, point(e));
    });
    window.addEventListener('pointerup', (e) => {
        if (e.pointerId !== holder) return;
        release(e, e.button);
        if (!buttons) holder = null;
        // A tap that put the focus in a field: the keyboard of a phone comes
        // up only for a focus given while the user's touch is handled.
        focusPage();
    });
    // The browser took the pointer for itself (a system gesture): what it
    // held comes up where it was last seen.
    window.addEventListener('pointercancel', (e) => {
        if (e.pointerId !== holder) return;
        releaseAll(last);
        focusPage();
    });
    // No long-press or right-click menu of the page's own, and no text
    // selection or drag of the canvas's picture.
    window.addEventListener('contextmenu', (e) => e.preventDefault());
    canvas.addEventListener('dragstart', (e) => e.preventDefault());

    // ---- The keyboard ----

    function modifiers(e) {
        return (e.shiftKey ? Mod.shift : 0) | (e.ctrlKey ? Mod.ctrl : 0) | (e.altKey ? Mod.alt : 0) |
            (e.metaKey ? Mod.meta : 0);
    }

    // Keys the browser keeps: reloading, full screen, its developer tools,
    // and its own Ctrl and Cmd shortcuts (but for the edit keys of the
    // program's text fields). Everything else is the program's, Alt with a
    // letter included, which browsers would take for their menus.
    const kFieldKeys = new Set(['c', 'v', 'x', 'z', 'Insert', 'Delete']);
    function browserKeeps(e) {
        if (e.key === 'F5' || e.key === 'F11' || e.key === 'F12') return true;
        if (e.metaKey) return true;
        if (e.ctrlKey && !e.altKey) return !kFieldKeys.has(e.key.length === 1 ? e.key.toLowerCase() : e.key);
        return false;
    }

    // The keys that paste: Ctrl+V and Shift+Insert.
    function pastes(e) {
        return (e.ctrlKey && !e.altKey && !e.shiftKey && e.key.toLowerCase() === 'v') ||
            (e.shiftKey && !e.ctrlKey && !e.altKey && e.key === 'Insert');
    }

    function onKey(e, kind) {
        // What an input method or an on-screen keyboard is composing, and the
        // keys it only names as "Unidentified", arrive as text instead.
        if (ended || e.isComposing || e.key === 'Process' || e.key === 'Unidentified') return;
        const chars = [...e.key];
        const one = chars.length === 1;
        const fields = {
            code: e.code, name: one ? '' : e.key, ch: one ? chars[0].codePointAt(0) : 0,
            button: e.repeat ? 1 : 0, modifiers: modifiers(e),
        };
        if (kind === Kind.keyDown && pastes(e)) {
            // The browser's paste follows, with the system clipboard's text:
            // the key waits for it (see pasted), and is the browser's meanwhile.
            holdPasteKey(fields);
            return;
        }
        if (kind === Kind.keyUp) sendHeldPasteKey();
        send(kind, fields);
        if (!browserKeeps(e)) e.preventDefault();
    }
    window.addEventListener('keydown', (e) => onKey(e, Kind.keyDown), true);
    window.addEventListener('keyup', (e) => onKey(e, Kind.keyUp), true);
    // A page that loses the focus gets no more releases: every button and
    // key still down comes up.
    window.addEventListener('blur', () => {
        releaseAll(last);
        send(Kind.blurred);
    });

    // ---- Text fields: on-screen keyboards, input methods and paste ----

    // The page's own text input lies, unseen, over the program's text field
    // that has the keyboard focus, and has the page's focus while it does:
    // so a tap on a field raises a phone's keyboard, an input method puts
    // its window beside the field, and the browser's paste goes there. Keys
    // still reach the program as keys (and leave the input empty); what
    // comes only as text, from a phone's keyboard or an input method, is
    // typed into the program a character at a time.
    const input = document.createElement('input');
    Object.assign(input, { type: 'text', autocomplete: 'off', spellcheck: false, tabIndex: -1, hidden: true });
    input.setAttribute('autocapitalize', 'off');
    input.setAttribute('autocorrect', 'off');
    input.setAttribute('aria-label', 'The text field that has the focus');
    // Invisible, and never in the way of a tap; its text is 16 pixels high,
    // below which some phones zoom the page to show an input.
    Object.assign(input.style, {
        position: 'fixed', margin: '0', padding: '0', border: '0', outline: 'none', opacity: '0', color: 'transparent',
        background: 'transparent', caretColor: 'transparent', pointerEvents: 'none', font: '16px sans-serif',
    });
    document.body.appendChild(input);
    let field = null;  // the focused field on the screen, in program pixels, or null

    // The canvas, or the input while a field has the focus.
    function focusPage() {
        const to = field ? input : canvas;
        if (document.activeElement !== to) to.focus({ preventScroll: true });
    }

    function placeInput() {
        if (!field) return;
        const r = canvas.getBoundingClientRect();
        const f = r.width / Math.max(image ? image.width : screenWidth, 1);  // CSS pixels a program pixel
        Object.assign(input.style, {
            left: `${r.left + field.left * f}px`, top: `${r.top + field.top * f}px`,
            width: `${(field.right - field.left) * f}px`, height: `${(field.bottom - field.top) * f}px`,
        });
    }

    function showTextField(shown, left, top, right, bottom) {
        const had = document.activeElement === input || document.activeElement === canvas;
        field = shown ? { left, top, right, bottom } : null;
        placeInput();
        input.value = '';
        input.hidden = !field;
        // While a finger, a pen or a button is down the focus stays where it
        // is: its release gives it, within the user's gesture, which is the
        // only time a phone raises its keyboard for a field.
        if (had && holder === null) focusPage();
    }

    // Text as typed characters; a line break is the Enter key.
    function typeText(text) {
        for (const c of text) {
            if (c === '\r') continue;
            if (c === '\n') {
                tapKey('Enter', 'Enter');
                continue;
            }
            send(Kind.typed, { ch: c.codePointAt(0) });
        }
    }

    function tapKey(code, name) {
        send(Kind.keyDown, { code, name });
        send(Kind.keyUp, { code, name });
    }

    // What an on-screen keyboard or an input method does to the input. A
    // change the browser lets the page refuse is done in the program and
    // refused; one it does not (some keyboards' text) is taken from the
    // input afterwards, and the input emptied; a composition is taken whole
    // when it ends.
    input.addEventListener('beforeinput', (e) => {
        if (e.isComposing || e.inputType === 'insertCompositionText' || !e.cancelable) return;
        const text = e.data ?? e.dataTransfer?.getData('text/plain') ?? '';
        switch (e.inputType) {
        case 'insertText':
        case 'insertReplacementText': typeText(text); break;
        case 'insertLineBreak':
        case 'insertParagraph': tapKey('Enter', 'Enter'); break;
        case 'deleteContentBackward': tapKey('Backspace', 'Backspace'); break;
        case 'deleteContentForward': tapKey('Delete', 'Delete'); break;
        case 'insertFromPaste': pasted(text); break;
        default: break;
        }
        e.preventDefault();
    });
    input.addEventListener('input', (e) => {
        if (e.isComposing || !input.value) return;
        typeText(input.value);
        input.value = '';
    });
    input.addEventListener('compositionend', (e) => {
        typeText(e.data || '');
        input.value = '';
    });

    // Paste. The system clipboard's text comes with the browser's paste
    // event, which needs no permission: it goes onto the program's own
    // clipboard as another program's text, and then the key that pastes it
    // reaches the program (a paste from the browser's menus, with no key,
    // comes as Ctrl+V). The text is sent in pieces of 40 bytes of UTF-8,
    // 4096 bytes at most: a field takes one line far shorter than that.
    const kPieceBytes = 40, kPasteBytes = 4096;
    let heldPasteKey = null;
    let lateUntil = -Infinity;  // till when a paste event may still be that of a key sent without it
    let copiedLast = false;  // whether the program's own copy is newer than the system clipboard's text

    function holdPasteKey(fields) {
        sendHeldPasteKey();
        heldPasteKey = fields;
        // A browser that makes no paste event of the key: it is sent as it is.
        setTimeout(sendHeldPasteKey, 100);
    }

    // The held key, sent before its paste event came (or with none).
    function sendHeldPasteKey() {
        if (!heldPasteKey) return;
        send(Kind.keyDown, heldPasteKey);
        heldPasteKey = null;
        lateUntil = performance.now() + 500;
    }

    function sendPasted(text) {
        let utf8 = new TextEncoder().encode(text.slice(0, kPasteBytes));
        if (utf8.length > kPasteBytes) {
            let n = kPasteBytes;
            while (n > 0 && (utf8[n] & 0xC0) === 0x80) --n;  // not inside a character
            utf8 = utf8.subarray(0, n);
        }
        for (let at = 0; at < utf8.length; at += kPieceBytes)
            send(Kind.pasted, { x: at + kPieceBytes >= utf8.length ? 1 : 0, bytes: utf8.subarray(at, at + kPieceBytes) });
    }

    // Ctrl+V, for a paste that came with no key.
    function pasteKeys() {
        const control = { code: 'ControlLeft', name: 'Control' }, v = { code: 'KeyV', ch: 'v'.codePointAt(0) };
        send(Kind.keyDown, { ...control, modifiers: Mod.ctrl });
        send(Kind.keyDown, { ...v, modifiers: Mod.ctrl });
        send(Kind.keyUp, { ...v, modifiers: Mod.ctrl });
        send(Kind.keyUp, control);
    }

    function pasted(text) {
        // Text the program copied itself went to the system clipboard too, if
        // the browser let it; where it did not, the program's own is newer
        // until the page has been left, where something else may be copied.
        if (text && !copiedLast) sendPasted(text);
        if (heldPasteKey) {
            send(Kind.keyDown, heldPasteKey);
            heldPasteKey = null;
        } else if (field && performance.now() > lateUntil) {
            pasteKeys();
        }
        lateUntil = -Infinity;
    }

    document.addEventListener('paste', (e) => {
        e.preventDefault();
        pasted(e.clipboardData ? e.clipboardData.getData('text/plain') : '');
    });
    window.addEventListener('focus', () => { copiedLast = false; });

    window.addEventListener('resize', onResize);
    function watchRatio() {
        const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
        query.addEventListener('change', () => { onResize(); watchRatio(); }, { once: true });
    }
    watchRatio();

    // ---- The screen onto the canvas ----

    function drawFrame() {
        requestAnimationFrame(drawFrame);
        if (!memory) return;
        flush();
        // The link lies below any size the memory had when the views were
        // made, so they serve for the lock; the pixels may lie beyond it,
        // in memory that has grown since, so the views are made again once
        // the program can no longer grow it under the copy.
        const w = base >> 2;
        if (Atomics.load(words, w + W.version) === shownVersion || !words[w + W.width]) return;
        if (Atomics.compareExchange(words, w + W.lock, 0, 1) !== 0) return;  // the program is writing
        views();
        let l, t, r, b, resized = false;
        try {
            const width = words[w + W.width], height = words[w + W.height], pixels = words[w + W.pixels] >>> 0;
            shownVersion = words[w + W.version];
            if (!image || image.width !== width || image.height !== height) {
                image = new ImageData(width, height);
                source.width = width;
                source.height = height;
                [l, t, r, b] = [0, 0, width, height];
                resized = true;
            } else {
                [l, t, r, b] = [words[w + W.dirtyLeft], words[w + W.dirtyTop], words[w + W.dirtyRight],
                    words[w + W.dirtyBottom]];
            }
            for (let y = t; y < b; ++y) {
                const from = pixels + (y * width + l) * 4;
                image.data.set(bytes.subarray(from, from + (r - l) * 4), (y * width + l) * 4);
            }
            words[w + W.dirtyLeft] = words[w + W.dirtyTop] = words[w + W.dirtyRight] = words[w + W.dirtyBottom] = 0;
        } finally {
            Atomics.store(words, w + W.lock, 0);
            Atomics.notify(words, w + W.lock);  // a present that met the lock waits for it
        }
        if (r <= l || b <= t) return;
        sourceContext.putImageData(image, 0, 0, l, t, r - l, b - t);
        // A screen of a new size, drawn whole, is the canvas's one change of
        // size here (onResize fits it to a page of a new size).
        if (resized) fitCanvas(image.width, image.height);
        context.drawImage(source, l, t, r - l, b - t, l * scale, t * scale, (r - l) * scale, (b - t) * scale);
    }

    // ---- What the program asks of the page ----

    function attach(wasmMemory, link) {
        memory = wasmMemory;
        base = link;
        views();
        measure();
        words[(base >> 2) + W.screenWidth] = screenWidth;
        words[(base >> 2) + W.screenHeight] = screenHeight;
        flush();
    }

    function setTitle(title) {
        document.title = title;
        canvas.setAttribute('aria-label', title);
    }

    function clipboardRefusal(err) {
        const keeps = 'so the copy is only in the program\'s own clipboard.';
        if (err === 'unsupported') return `This browser cannot put pictures on the system clipboard, ${keeps}`;
        if (err && err.name === 'NotAllowedError')
            return 'The browser did not let the page put the picture on the system clipboard (it allows that only ' +
                `while the page has the focus and the clipboard is not blocked for it), ${keeps}`;
        return `The system clipboard did not take the picture (${err && err.message ? err.message : err}), ${keeps}`;
    }

    async function copyPng(png) {
        copiedLast = false;  // the copy holds no text
        try {
            if (!navigator.clipboard || !navigator.clipboard.write || typeof ClipboardItem === 'undefined')
                throw 'unsupported';
            await navigator.clipboard.write([new ClipboardItem({ 'image/png': new Blob([png], { type: 'image/png' }) })]);
        } catch (err) {
            say(clipboardRefusal(err), { key: 'clipboard' });
        }
    }

    function copyText(text) {
        copiedLast = true;
        navigator.clipboard?.writeText(text).catch(() => {});
    }

    function programEnded() {
        ended = true;
        memory = null;  // the program's memory is no longer the link's
        say('Quil\'s Mandelbrot Program has ended. Reload the page to start it again.');
    }

    // ---- Start ----

    function start() {
        if (!window.crossOriginIsolated || typeof SharedArrayBuffer === 'undefined') {
            say('This page needs its server to send the headers "Cross-Origin-Opener-Policy: same-origin" and ' +
                '"Cross-Origin-Embedder-Policy: require-corp", without which the browser will not let the program ' +
                'run its threads.', { only: true });
            return;
        }
        if (typeof WebAssembly !== 'object') {
            say('This browser cannot run WebAssembly, which the program is made of.', { only: true });
            return;
        }
        measure();
        fitCanvas(screenWidth, screenHeight);
        // The program's files are asked for by this build's name, as the
        // shell itself was (see start.js and sw.js).
        window.Module = {
            locateFile: (file, folder) => folder + file + kBuild,
            onAbort: (what) => say(`The program stopped with an error: ${what}`, { only: true }),
        };
        const script = document.createElement('script');
        script.src = 'vorn.js' + kBuild;
        script.onerror = () => say('The program\'s files could not be loaded from the server.', { only: true });
        document.body.appendChild(script);
        requestAnimationFrame(drawFrame);
        canvas.focus({ preventScroll: true });
    }

    // Whether the program waits for input, with every event read and
    // everything it presented on the canvas.
    function idle() {
        if (ended || !memory) return ended;
        views();
        const w = base >> 2;
        return !pending.length && !heldPasteKey && Atomics.load(words, w + W.waiting) === 1 &&
            Atomics.load(words, w + W.written) === Atomics.load(words, w + W.read) &&
            Atomics.load(words, w + W.version) === shownVersion;
    }

    // The screen's size in program pixels, and how the canvas shows it: each
    // program pixel a block of scale x scale device pixels, times shrink.
    function layout() {
        return { width: screenWidth, height: screenHeight, scale, shrink };
    }

    start();
    return { attach, setTitle, copyPng, copyText, showTextField, ended: programEnded, idle, layout };
})();
