#!/usr/bin/env node
// Serves a static folder on the loopback address, with the two headers that
// let a page share memory between threads (cross-origin isolation):
//
//     node scripts/serve.js FOLDER [PORT]
//
// PORT 0 picks a free port. The address it listens on is printed on the
// first line of standard output, as "The page is at ADDRESS ...". --no-isolation leaves the two headers out,
// to show what the page says to a server that does not send them. Only GET
// and HEAD of files inside the folder are answered; anything else is 404 or
// 405, and nothing is ever written.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const kTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.css': 'text/css; charset=utf-8',
    '.png': 'image/png',
    '.ico': 'image/x-icon',
    '.json': 'application/json',
};

function isolationHeaders() {
    return {
        'Cross-Origin-Opener-Policy': 'same-origin',
        'Cross-Origin-Embedder-Policy': 'require-corp',
    };
}

// The file a request names inside `root`, or null when it names none.
function fileOf(root, url) {
    let name;
    try {
        name = decodeURIComponent(new URL(url, 'http://localhost').pathname);
    } catch {
        return null;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.resolve(root, '.' + name);
    if (file !== root && !file.startsWith(root + path.sep)) return null;
    try {
        return fs.statSync(file).isFile() ? file : null;
    } catch {
        return null;
    }
}

// Starts serving; calls `ready(address)` once it listens.
function serve(root, port, { isolated = true, quiet = false } = {}, ready = () => {}) {
    root = path.resolve(root);
    const server = http.createServer((req, res) => {
        const headers = isolated ? isolationHeaders() : {};
        headers['Cache-Control'] = 'no-store';
        if (req.method !== 'GET' && req.method !== 'HEAD') {
            res.writeHead(405, { ...headers, Allow: 'GET, HEAD' });
            res.end();
            return;
        }
        const file = fileOf(root, req.url);
        if (!file) {
            res.writeHead(404, { ...headers, 'Content-Type': 'text/plain; charset=utf-8' });
            res.end('Not found\n');
            return;
        }
        headers['Content-Type'] = kTypes[path.extname(file)] || 'application/octet-stream';
        headers['Content-Length'] = fs.statSync(file).size;
        res.writeHead(200, headers);
        if (req.method === 'HEAD') {
            res.end();
            return;
        }
        fs.createReadStream(file).pipe(res);
        if (!quiet) console.log(`${req.method} ${req.url}`);
    });
    server.listen(port, '127.0.0.1', () => ready(`http://127.0.0.1:${server.address().port}/`));
    return server;
}

module.exports = { serve };

if (require.main === module) {
    const args = process.argv.slice(2);
    const isolated = !args.includes('--no-isolation');
    const [root, port = '8000'] = args.filter((a) => a !== '--no-isolation');
    if (!root || !fs.existsSync(path.join(root, 'index.html'))) {
        console.error(`serve: ${root || '(no folder)'} holds no index.html; build the page first (./scripts/web)`);
        process.exit(2);
    }
    if (!/^\d+$/.test(port) || Number(port) > 65535) {
        console.error(`serve: the port must be a number from 0 to 65535, not "${port}"`);
        process.exit(2);
    }
    const server = serve(root, Number(port), { isolated, quiet: true }, (address) => {
        console.log(`The page is at ${address} (Ctrl+C stops the server)`);
    });
    server.on('error', (err) => {
        console.error(`serve: cannot listen on 127.0.0.1:${port}: ${err.message}`);
        process.exit(1);
    });
    process.on('SIGINT', () => process.exit(0));
    process.on('SIGTERM', () => process.exit(0));
}
