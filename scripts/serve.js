#!/usr/bin/env node
// Serves a static folder on the loopback address, with the two headers that
// let a page share memory between threads (cross-origin isolation):
//
//     node scripts/serve.js FOLDER [PORT]
//
// PORT 0 picks a free port. The address it listens on is printed on the
// first line of standard output, as "The page is at ADDRESS ...".
// --no-isolation leaves the two headers out, as a plain static host would.
//
// Only GET and HEAD are answered (anything else is 405), and only for
// regular files whose real path, every link followed, lies inside the
// folder: anything else is 404, and nothing is ever written. A file is read
// whole before its status goes out, so a file that cannot be read is a 500
// and the server goes on. Text and WebAssembly go gzipped to a client that
// takes it.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const kTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.css': 'text/css; charset=utf-8',
    '.png': 'image/png',
    '.ico': 'image/x-icon',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
};

const kCompressed = /^(text\/|application\/(wasm|json|manifest\+json))/;

function isolationHeaders() {
    return {
        'Cross-Origin-Opener-Policy': 'same-origin',
        'Cross-Origin-Embedder-Policy': 'require-corp',
    };
}

// The real path of the file a request names, when it lies inside `root`
// (itself a real path); null otherwise.
async function fileOf(root, url) {
    let name;
    try {
        name = decodeURIComponent(new URL(url, 'http://localhost').pathname);
    } catch {
        return null;
    }
    if (name.includes('\0')) return null;
    if (name.endsWith('/')) name += 'index.html';
    let real;
    try {
        real = await fs.promises.realpath(path.join(root, path.normalize('/' + name)));
    } catch {
        return null;
    }
    return real.startsWith(root + path.sep) ? real : null;
}

// A regular file's bytes, or null when it is no regular file. Throws when
// it cannot be read. The file is opened without blocking, so that a FIFO
// put in its place is found out rather than waited on.
async function readRegular(file, wantBytes) {
    const { O_RDONLY, O_NONBLOCK, O_NOFOLLOW } = fs.constants;
    let handle;
    try {
        handle = await fs.promises.open(file, O_RDONLY | O_NONBLOCK | O_NOFOLLOW);
    } catch (err) {
        if (err.code === 'ENOENT' || err.code === 'ELOOP' || err.code === 'ENOTDIR') return null;
        throw err;
    }
    try {
        const stat = await handle.stat();
        if (!stat.isFile()) return null;
        return wantBytes ? await handle.readFile() : { length: stat.size };
    } finally {
        await handle.close();
    }
}

// Bytes gzipped as the server sends them.
function gzip(bytes) {
    return zlib.gzipSync(bytes);
}

// How many files' gzipped bytes a server keeps.
const kGzipKept = 32;

// The gzipped bytes of a file's bytes, kept for the last few files by real
// path, so that a file asked for again is not compressed again while every
// other request waits. What is kept serves only the very bytes it was made
// from: a file's date moves in steps of milliseconds, too coarse to tell a
// file from itself rewritten at once with as many bytes.
function gzipKept() {
    const kept = new Map();
    return (file, bytes) => {
        const last = kept.get(file);
        kept.delete(file);
        const zipped = last && last.bytes.equals(bytes) ? last.zipped : gzip(bytes);
        kept.set(file, { bytes, zipped });
        if (kept.size > kGzipKept) kept.delete(kept.keys().next().value);
        return zipped;
    };
}

// Starts serving; calls `ready(address)` once it listens.
function serve(root, port, { isolated = true, quiet = false } = {}, ready = () => {}) {
    root = fs.realpathSync(path.resolve(root));
    const gzipped = gzipKept();
    const answer = async (req, res) => {
        const headers = { ...(isolated ? isolationHeaders() : {}), 'Cache-Control': 'no-store',
            'X-Content-Type-Options': 'nosniff' };
        const plain = (status, text, more = {}) => {
            res.writeHead(status, { ...headers, ...more, 'Content-Type': 'text/plain; charset=utf-8' });
            res.end(req.method === 'HEAD' ? undefined : text);
        };
        if (req.method !== 'GET' && req.method !== 'HEAD') return plain(405, 'Only GET and HEAD\n', { Allow: 'GET, HEAD' });
        const file = await fileOf(root, req.url);
        let body = null;
        try {
            body = file && await readRegular(file, req.method === 'GET');
        } catch (err) {
            console.error(`serve: cannot read ${file}: ${err.message}`);
            return plain(500, 'The file cannot be read\n');
        }
        if (!body) return plain(404, 'Not found\n');
        const type = kTypes[path.extname(file)] || 'application/octet-stream';
        // Text and the program's code go gzipped to a client that takes it, as
        // the common static hosts send them.
        if (req.method === 'GET' && kCompressed.test(type) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
            body = gzipped(file, body);
            Object.assign(headers, { 'Content-Encoding': 'gzip', Vary: 'Accept-Encoding' });
        }
        res.writeHead(200, { ...headers, 'Content-Type': type, 'Content-Length': body.length });
        res.end(req.method === 'HEAD' ? undefined : body);
        if (!quiet) console.log(`${req.method} ${req.url}`);
    };
    const server = http.createServer((req, res) => {
        answer(req, res).catch((err) => {
            // Nothing above throws once a status has gone out; should it, the
            // connection ends rather than the server.
            if (!res.headersSent) res.writeHead(500).end();
            else res.destroy(err);
        });
    });
    server.listen(port, '127.0.0.1', () => ready(`http://127.0.0.1:${server.address().port}/`));
    return server;
}

module.exports = { serve, gzip };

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
