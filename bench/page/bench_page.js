// The whole page in Chromium against the whole program natively, for
// ./scripts/bench --web:
//
//     node bench_page.js --native BENCH_ENGINE --engine DIR [--quick]
//
// For each view the page is opened at the view's size, the view is typed
// into Options, and Start is chosen from the menu; a render is timed from
// the key that chose Start to the last frame that put pixels on the
// canvas, as the page's own clock tells. Between the page's renders the
// native program renders the same view on the headless host
// (bench_engine --whole), and the engine alone runs in the same browser,
// on the page's threads (the benchmark of bench_wasm, built into DIR
// beside engine.html), so that all three come from the same minutes.
//
// Tab-separated lines: for each view "page", its letter, the best seconds
// of the page, the native program's best, the canvas frames of the page's
// best render, the processors the page was told of, and "exact" or
// "DIFFERS" as the native program's picture compares with the engine's
// rows; then for each view "engine" and bench_wasm's line of it, as the
// engine ran in the browser.
'use strict';

const { spawnSync } = require('child_process');
const lib = require('../../tests/web/lib.js');

// The views of the engine's benchmark that the page renders, as they are
// typed into Options: F, the default view at the highest limit, and the
// deep zoom E as closely as the fields take it (its top and bottom have
// one digit more than a field holds, so they come out one unit of the last
// place away).
const kViews = [
    { key: 'F', width: 1920, height: 1080, limit: 65535, edges: null },
    { key: 'E', width: 1016, height: 700, limit: 65535,
        edges: { left: '-0.743643887037651', top: '0.1318259042056745', right: '-0.743643887036651',
            bottom: '0.1318259042049855' } },
];

const kDefaultEdges = { left: '-2', top: '1.3', right: '0.8', bottom: '-1.3' };

function args() {
    const a = { native: null, engine: null, rounds: 5 };
    for (let i = 2; i < process.argv.length; ++i) {
        if (process.argv[i] === '--native' && i + 1 < process.argv.length) a.native = process.argv[++i];
        else if (process.argv[i] === '--engine' && i + 1 < process.argv.length) a.engine = process.argv[++i];
        else if (process.argv[i] === '--quick') a.rounds = 3;
        else a.native = null;
    }
    if (!a.native || !a.engine) throw new Error('usage: bench_page.js --native BENCH_ENGINE --engine DIR [--quick]');
    return a;
}

function native(tool, v) {
    const e = v.edges || kDefaultEdges;
    const r = spawnSync(tool, ['--renders', '3', '--whole', v.width, v.height, v.limit, e.left, e.top, e.right,
        e.bottom].map(String), { encoding: 'utf8' });
    const m = /^whole\t([\d.]+)\t(\w+)/m.exec(r.stdout || '');
    if (!m) {
        const tail = `${r.stdout || ''}${r.stderr || ''}`.trim().split('\n').slice(-10).join('\n');
        const why = r.error ? `, ${r.error.message}` : '';
        throw new Error(`${tool} --whole printed no whole line (exit status ${r.status}${why}):\n${tail}`);
    }
    return { seconds: Number(m[1]), exact: m[2] === 'exact' };
}

// What the page's clock sees of a render: the Start key, and each frame
// that drew on the canvas.
function instrument() {
    window.vornBench = { start: 0, lastDraw: 0, draws: 0 };
    const draw = CanvasRenderingContext2D.prototype.drawImage;
    CanvasRenderingContext2D.prototype.drawImage = function (...a) {
        if (window.vornBench.start) {
            window.vornBench.lastDraw = performance.now();
            ++window.vornBench.draws;
        }
        return draw.apply(this, a);
    };
    window.addEventListener('keydown', (e) => {
        if (e.key === 's' && window.vornBench.armed) {
            window.vornBench.armed = false;
            window.vornBench.start = e.timeStamp;
        }
    }, true);
}

async function openView(browser, address, v) {
    const page = await lib.newPage(browser, { width: v.width, height: v.height + lib.kMenuBar + lib.kStatusBar });
    await page.evaluateOnNewDocument(instrument);
    await page.goto(address, { waitUntil: 'load' });
    await lib.started(page);
    const e = v.edges;
    const steps = ['alt+e', 'key:o', 'key:tab', 'key:tab', `type:${v.limit}`];
    if (e) steps.push('key:tab', `type:${e.top}`, 'key:tab', `type:${e.left}`, 'key:tab', `type:${e.bottom}`,
        'key:tab', `type:${e.right}`);
    steps.push('key:enter');
    await lib.run(page, steps);
    return page;
}

async function renderOnce(page) {
    await page.evaluate(() => Object.assign(window.vornBench, { armed: true, start: 0, lastDraw: 0, draws: 0 }));
    await lib.alt(page, 'm');
    await page.keyboard.press('s');
    await lib.settle(page, 120000);
    return page.evaluate(() => ({ seconds: (window.vornBench.lastDraw - window.vornBench.start) / 1000,
        draws: window.vornBench.draws }));
}

// bench_wasm's line of a view, as the engine runs in the browser.
async function engineLine(browser, address, key) {
    const page = await browser.newPage();
    await page.goto(`${address}engine.html#--view,${key},--quick`, { waitUntil: 'load' });
    await lib.waitFor('the engine\'s benchmark', () => page.evaluate(() => window.ended !== null), 600000);
    const { ended, lines } = await page.evaluate(() => ({ ended: window.ended, lines: window.lines }));
    await page.close();
    const line = lines.find((l) => l.startsWith(`${key}\t`));
    if (!line) throw new Error(`the engine's benchmark in the browser ended with ${ended}: ${lines.join(' / ')}`);
    return line;
}

// The best of two lines of bench_wasm: the higher rates of one thread and
// of all (the work of the view, the loop's seconds times its rate, is the
// same in both).
function betterLine(a, b) {
    if (!a) return b;
    const x = a.split('\t'), y = b.split('\t');
    for (const i of [5, 6]) x[i] = String(Math.max(Number(x[i]), Number(y[i])));
    if (y[7] !== 'exact') x[7] = y[7];
    return x.join('\t');
}

// The page's renders taking turns with the native program's and with the
// engine alone in the browser (the last once a round, on the benchmark's
// quick budget), each view's best kept.
async function run(browser, a) {
    const server = await lib.startServer(), engine = await lib.startServer({ root: a.engine });
    try {
        const pages = [];
        for (const v of kViews) pages.push(await openView(browser, server.address, v));
        const cores = await pages[0].evaluate(() => navigator.hardwareConcurrency);
        const best = kViews.map(() => ({ page: Infinity, draws: 0, native: Infinity, exact: true, engine: null }));
        for (let round = 0; round < a.rounds; ++round) {
            for (let i = 0; i < kViews.length; ++i) {
                const n = native(a.native, kViews[i]);
                best[i].native = Math.min(best[i].native, n.seconds);
                best[i].exact = best[i].exact && n.exact;
                await pages[i].bringToFront();
                const p = await renderOnce(pages[i]);
                if (p.seconds < best[i].page) Object.assign(best[i], { page: p.seconds, draws: p.draws });
                best[i].engine = betterLine(best[i].engine, await engineLine(browser, engine.address, kViews[i].key));
            }
        }
        for (const page of pages) await page.close();
        return [
            ...kViews.map((v, i) => ['page', v.key, best[i].page.toFixed(6), best[i].native.toFixed(6), best[i].draws,
                cores, best[i].exact ? 'exact' : 'DIFFERS'].join('\t')),
            ...best.map((b) => `engine\t${b.engine}`),
        ];
    } finally {
        await server.close();
        await engine.close();
    }
}

async function main() {
    const a = args();
    const browser = await lib.launchBrowser();
    try {
        for (const line of await run(browser, a)) console.log(line);
    } finally {
        await browser.close();
    }
}

main().catch((e) => {
    console.error(`vorn: ${e.message}`);
    process.exit(1);
});
