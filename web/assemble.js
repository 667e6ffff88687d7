#!/usr/bin/env node
// Puts the page together:
//
//     node web/assemble.js OUT FILE...
//
// copies each FILE into the folder OUT, but for index.html and sw.js, which
// are templates: the build's name (a digest of every other file and of the
// two templates) is written into both, and the SHA-256 of each file the
// worker keeps, index.html included, into sw.js. A page of one build thus
// asks for its files by that build's name, and its worker keeps exactly
// those files.
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

function assemble(out, files) {
    const templates = {}, kept = {};
    fs.mkdirSync(out, { recursive: true });
    for (const file of files) {
        const name = path.basename(file), bytes = fs.readFileSync(file);
        if (name === 'index.html' || name === 'sw.js') {
            templates[name] = bytes.toString('utf8');
            continue;
        }
        kept[name] = sha256(bytes);
        fs.writeFileSync(path.join(out, name), bytes);
    }
    for (const name of ['index.html', 'sw.js'])
        if (!(name in templates)) throw new Error(`assemble: no ${name} among the files`);
    const names = Object.keys(kept).sort();
    const build = sha256(names.map((n) => `${n} ${kept[n]}\n`).join('') + sha256(templates['index.html']) +
        sha256(templates['sw.js'])).slice(0, 16);
    const index = templates['index.html'].replaceAll('@VORN_BUILD@', build);
    kept['index.html'] = sha256(Buffer.from(index));
    const list = {};
    for (const n of Object.keys(kept).sort()) list[n] = kept[n];
    const worker = templates['sw.js'].replaceAll('@VORN_BUILD@', build)
        .replace('@VORN_FILES@', JSON.stringify(list, null, 4));
    // The worker goes last, once the files it names are all in place.
    fs.writeFileSync(path.join(out, 'index.html'), index);
    fs.writeFileSync(path.join(out, 'sw.js'), worker);
    return build;
}

module.exports = { assemble };

if (require.main === module) {
    const [out, ...files] = process.argv.slice(2);
    if (!out || !files.length) {
        console.error('usage: node web/assemble.js OUT FILE...');
        process.exit(2);
    }
    try {
        assemble(out, files);
    } catch (err) {
        console.error(err.message);
        process.exit(1);
    }
}
