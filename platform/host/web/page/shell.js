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
// neither scrolls, zooms nor opens its own menus over the program.
'use strict';

const VornPage = (() => {
    // Words of the link, from its address.
    const W = {
        written: 0, read: 1, capacity: 2, dropped: 3, lock: 4, version: 5, width: 6, height: 7,
        dirtyLeft: 8, dirtyTop: 9, dirtyRight: 10, dirtyBottom: 11, pixels: 12,
        screenWidth: 13, screenHeight: 14, waiting: 15, ring: 16,
    };
    const kEventWords = 16, kTextBytes = 20;
    const Kind = { move: 1, down: 2, up: 3, keyDown: 4, keyUp: 5, resized: 6, blurred: 7 };
    const Mod = { shift: 1, ctrl: 2, alt: 4, meta: 8 };

    const kBuild = new URL(document.currentScript.src).search;  // "?v=" and the build's name
    const canvas = document.getElementById('screen');
    const notice = document.getElementById('notice');
    const context = canvas.getContext('2d', { alpha: false });
    const source = document.createElement('canvas');  // the screen at one pixel a program pixel
    const sourceContext = source.getContext('2d', { alpha: false });

    let memory = null, base = 0;  // the link, once the program has attached
    let words = null, bytes = null;
    let pending = [];             // events from before the program attached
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
        const before = [scale, screenWidth, screenHeight, shrink];
        measure();
        if ((before[0] !== scale || before[3] !== shrink) && image) {
            fitCanvas(image.width, image.height);
            context.drawImage(source, 0, 0, image.width * scale, image.height * scale);
        }
        if (before[1] !== screenWidth || before[2] !== screenHeight) send(Kind.resized, { x: screenWidth, y: screenHeight });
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

    function write(e) {
        views();
        const w = base >> 2;
        const written = Atomics.load(words, w + W.written), read = Atomics.load(words, w + W.read);
        const capacity = words[w + W.capacity];
        if (((written - read) >>> 0) >= capacity) {
            Atomics.add(words, w + W.dropped, 1);  // the program has not read for a long while
            return;
        }
        const at = w + W.ring + ((written >>> 0) % capacity) * kEventWords;
        words[at] = e.kind;
        words[at + 1] = e.x | 0;
        words[at + 2] = e.y | 0;
        words[at + 3] = e.button | 0;
        words[at + 4] = e.ch | 0;
        words[at + 5] = e.modifiers | 0;
        putText((at + 6) * 4, e.code || '');
        putText((at + 11) * 4, e.name || '');
        Atomics.store(words, w + W.written, (written + 1) | 0);
        Atomics.notify(words, w + W.written);
    }

    function send(kind, fields = {}) {
        if (ended) return;
        const e = { kind, ...fields };
        if (memory) write(e);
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
        canvas.focus({ preventScroll: true });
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
    });
    // The browser took the pointer for itself (a system gesture): what it
    // held comes up where it was last seen.
    window.addEventListener('pointercancel', (e) => {
        if (e.pointerId === holder) releaseAll(last);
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

    function onKey(e, kind) {
        // What an input method or an on-screen keyboard is composing, and the
        // keys it only names as "Unidentified", arrive as text instead.
        if (ended || e.isComposing || e.key === 'Process' || e.key === 'Unidentified') return;
        const chars = [...e.key];
        const one = chars.length === 1;
        send(kind, {
            code: e.code, name: one ? '' : e.key, ch: one ? chars[0].codePointAt(0) : 0,
            button: e.repeat ? 1 : 0, modifiers: modifiers(e),
        });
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
        views();
        const w = base >> 2;
        if (Atomics.load(words, w + W.version) === shownVersion || !words[w + W.width]) return;
        if (Atomics.compareExchange(words, w + W.lock, 0, 1) !== 0) return;  // the program is writing
        let l, t, r, b;
        try {
            const width = words[w + W.width], height = words[w + W.height], pixels = words[w + W.pixels] >>> 0;
            shownVersion = words[w + W.version];
            if (!image || image.width !== width || image.height !== height) {
                image = new ImageData(width, height);
                source.width = width;
                source.height = height;
                [l, t, r, b] = [0, 0, width, height];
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
        }
        if (r <= l || b <= t) return;
        sourceContext.putImageData(image, 0, 0, l, t, r - l, b - t);
        if (fitCanvas(image.width, image.height)) [l, t, r, b] = [0, 0, image.width, image.height];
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
        for (const e of pending) write(e);
        pending = [];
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
        try {
            if (!navigator.clipboard || !navigator.clipboard.write || typeof ClipboardItem === 'undefined')
                throw 'unsupported';
            await navigator.clipboard.write([new ClipboardItem({ 'image/png': new Blob([png], { type: 'image/png' }) })]);
        } catch (err) {
            say(clipboardRefusal(err), { key: 'clipboard' });
        }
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
        return Atomics.load(words, w + W.waiting) === 1 &&
            Atomics.load(words, w + W.written) === Atomics.load(words, w + W.read) &&
            Atomics.load(words, w + W.version) === shownVersion;
    }

    // The screen's size in program pixels, and how the canvas shows it: each
    // program pixel a block of scale x scale device pixels, times shrink.
    function layout() {
        return { width: screenWidth, height: screenHeight, scale, shrink };
    }

    start();
    return { attach, setTitle, copyPng, ended: programEnded, idle, layout };
})();
