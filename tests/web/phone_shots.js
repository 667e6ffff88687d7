// Screenshots of the page on a phone, for docs/: a 360 x 640 page at three
// device pixels a CSS pixel, driven by taps. Run by ./scripts/screenshots
// --phone, with VORN_WEB_DIR, VORN_WEB_REFERENCE and NODE_PATH as for the
// browser tests, and the folder to write into as its argument.
'use strict';

const fs = require('fs');
const path = require('path');
const lib = require('./lib.js');

const kShots = [
    { file: 'phone-picture.png', steps: lib.kStartByClicks },
    { file: 'phone-options.png', steps: lib.kOptionsByClicks },
    { file: 'phone-menu.png', steps: ['click:112,11'] },
];

async function main(dir) {
    const server = await lib.startServer();
    const browser = await lib.launchBrowser();
    try {
        const page = await lib.openProgram(browser, server.address, { width: 360, height: 640, scale: 3, touch: true });
        for (const shot of kShots) {
            await lib.run(page, shot.steps, { touch: true });
            fs.writeFileSync(path.join(dir, shot.file), await page.screenshot({ type: 'png' }));
            console.log(`vorn: wrote ${path.join(dir, shot.file)}`);
            await lib.run(page, ['key:esc', 'key:esc']);
        }
    } finally {
        await browser.close();
        await server.close();
    }
}

main(process.argv[2] || '.').catch((e) => {
    console.error(`vorn: ${e.message}`);
    process.exit(1);
});
