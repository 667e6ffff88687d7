// What the page costs to load, for ./scripts/bench --web:
//
//     node bench_load.js [--quick]
//
// The time from navigation to the title screen (the program waiting for
// input, its first screen on the canvas) in Chromium on this machine, with
// the network of the page and of its service worker throttled to a phone's
// fast 4G (DevTools' preset: 9 Mbit/s down, 1.5 up, 165 ms round trips),
// and the page's files served gzipped by scripts/serve.js:
//
// - "first": a first visit to a server that sends the isolation headers
//   (./scripts/web); the page waits for its service worker to keep its
//   files, and loads the program from them;
// - "static": a first visit to a server that sends none, as a plain static
//   host: the same, and then the one reload that isolates the page;
// - "again": the next visit, from the kept files.
//
// Each visit of the first two kinds is made in a browser profile of its
// own. Tab-separated lines: "load", the kind, the best and the median
// seconds of the rounds; then "files", the page's files' bytes and their
// bytes gzipped.
'use strict';

const fs = require('fs');
const path = require('path');
const { PredefinedNetworkConditions } = require('puppeteer-core');
const lib = require('../../tests/web/lib.js');
const { gzip } = require('../../scripts/serve.js');

const kConditions = PredefinedNetworkConditions['Fast 4G'];

// Throttles every page and worker the browser starts, before it runs.
async function throttle(browser) {
    const root = await browser.target().createCDPSession();
    const connection = root.connection();
    const slow = async (session) => {
        await session.send('Network.enable');
        await session.send('Network.emulateNetworkConditions', { offline: false, ...kConditions,
            downloadThroughput: kConditions.download, uploadThroughput: kConditions.upload });
    };
    root.on('Target.attachedToTarget', async ({ sessionId, targetInfo, waitingForDebugger }) => {
        const session = connection.session(sessionId);
        if (!session) return;
        if (['page', 'service_worker', 'worker'].includes(targetInfo.type)) await slow(session).catch(() => {});
        if (waitingForDebugger) await session.send('Runtime.runIfWaitingForDebugger').catch(() => {});
    });
    await root.send('Target.setAutoAttach', { autoAttach: true, waitForDebuggerOnStart: true, flatten: true });
    return slow;
}

async function visit(browser, address, slow) {
    const page = await lib.newPage(browser, { width: lib.kWidth, height: lib.kHeight });
    await slow(await page.createCDPSession());
    const t0 = Date.now();
    await page.goto(address, { waitUntil: 'domcontentloaded' });
    await lib.started(page, 120000);
    const seconds = (Date.now() - t0) / 1000;
    await page.close();
    return seconds;
}

// The best and the median of some times.
function bestAndMedian(times) {
    const sorted = [...times].sort((a, b) => a - b);
    return [sorted[0], sorted[Math.floor(sorted.length / 2)]];
}

async function rounds(n, once) {
    const times = [];
    for (let i = 0; i < n; ++i) times.push(await once());
    return bestAndMedian(times);
}

async function main() {
    const n = process.argv.includes('--quick') ? 2 : 4;
    const isolating = await lib.startServer();
    const plain = await lib.startServer({ isolated: false });
    const first = async (server, after) => {
        const browser = await lib.launchBrowser();
        try {
            const slow = await throttle(browser);
            const seconds = await visit(browser, server.address, slow);
            if (after) after.push(await visit(browser, server.address, slow));
            return seconds;
        } finally {
            await browser.close();
        }
    };
    const again = [];
    const lines = [
        ['first', ...await rounds(n, () => first(isolating, again))],
        ['static', ...await rounds(n, () => first(plain))],
    ];
    lines.push(['again', ...bestAndMedian(again)]);
    for (const l of lines) console.log(['load', l[0], l[1].toFixed(3), l[2].toFixed(3)].join('\t'));
    let bytes = 0, gzipped = 0;
    for (const f of fs.readdirSync(process.env.VORN_WEB_DIR)) {
        const b = fs.readFileSync(path.join(process.env.VORN_WEB_DIR, f));
        bytes += b.length;
        gzipped += gzip(b).length;
    }
    console.log(['files', bytes, gzipped].join('\t'));
    await isolating.close();
    await plain.close();
}

main().catch((err) => {
    console.error(`bench_load: ${err.stack || err}`);
    process.exit(1);
});
