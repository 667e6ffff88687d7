// The page's start-up, before any of the program's files is loaded. The
// program's threads need the page to be isolated across origins. The
// page's service worker (sw.js) isolates it whatever the server sends, and
// keeps the page's files for visits without a network; so the page first
// has the worker of its own build running, and then:
//
// - isolated (the worker answered this visit, or the server sent the two
//   headers itself), it loads the shell, whose files the worker answers;
// - not yet isolated (the first visit, before the worker ran), it reloads
//   itself, once: the mark it leaves in this entry of the history keeps a
//   second reload from following, should the browser still not isolate it.
//
// Where no worker can run (a file, plain http to another computer) or the
// browser will not isolate the page, one sentence says what the user can do.
'use strict';

(() => {
    const build = new URL(document.currentScript.src).searchParams.get('v') || '';
    const notice = document.getElementById('notice');
    const workers = window.isSecureContext && 'serviceWorker' in navigator ? navigator.serviceWorker : null;

    function say(text) {
        notice.textContent = text;
        notice.classList.add('only');
        notice.hidden = false;
    }

    const kHeaders = 'the headers "Cross-Origin-Opener-Policy: same-origin" and ' +
        '"Cross-Origin-Embedder-Policy: require-corp"';

    function cannotIsolate(why) {
        if (location.protocol === 'file:')
            say('The program cannot run from a file: serve this folder with any web server (for example, run ' +
                '"python3 -m http.server" in it) and open the address it gives.');
        else if (!window.isSecureContext)
            say('Over plain http from another computer no browser lets a page run the program\'s threads: open it ' +
                'over https, or as http://localhost on the computer that serves it.');
        else
            say(`The page cannot run the program's threads (${why}): reload it, or serve it with ${kHeaders}.`);
    }

    function loadShell() {
        const script = document.createElement('script');
        script.src = `shell.js?v=${build}`;
        script.onerror = () => say('The program\'s files could not be loaded from the server.');
        document.body.appendChild(script);
    }

    // The mark of a reload made here, kept with this entry of the history.
    const state = history.state !== null && typeof history.state === 'object' ? history.state : {};
    function setReloaded(on) {
        const { vornReloaded, ...rest } = state;
        history.replaceState(on ? { ...rest, vornReloaded: true } : (Object.keys(rest).length ? rest : null), '');
    }

    const ours = (worker) => !!worker && new URL(worker.scriptURL).searchParams.get('v') === build;

    // Whether the worker of this build is (or comes to be) active.
    async function ourWorkerActive(registration) {
        for (;;) {
            const worker = [registration.active, registration.waiting, registration.installing].find(ours);
            if (!worker || worker.state === 'redundant') return false;
            if (worker.state === 'activated') return true;
            await new Promise((resolve) => worker.addEventListener('statechange', resolve, { once: true }));
        }
    }

    // Until the worker of this build answers the page's requests, for a
    // few seconds at most.
    function controlled() {
        return new Promise((resolve) => {
            const check = () => ours(workers.controller) && resolve(true);
            if (check()) return;
            workers.addEventListener('controllerchange', check);
            setTimeout(() => resolve(false), 3000);
        });
    }

    async function start() {
        if (!workers) {
            if (window.crossOriginIsolated) loadShell();
            else cannotIsolate('this browser gives it no service worker');
            return;
        }
        let active = false, failure = '';
        try {
            const registration = await workers.register(`sw.js?v=${build}`, { updateViaCache: 'none' });
            active = await ourWorkerActive(registration);
            if (!active) failure = 'its service worker could not keep its files';
        } catch (err) {
            failure = `its service worker did not start: ${err.message}`;
        }
        if (window.crossOriginIsolated) {
            if (state.vornReloaded) setReloaded(false);
            if (active) await controlled();
            loadShell();
        } else if (active && !state.vornReloaded) {
            setReloaded(true);
            location.reload();
        } else {
            cannotIsolate(failure || 'the browser did not isolate it even when its service worker answered');
        }
    }

    start();
})();
