// The page's own server, scripts/serve.js, run as ./scripts/web runs it:
// it serves only regular files whose real path lies inside its folder,
// answers a file it cannot read with 500, and goes on serving after each.
//
// Run as root, a file without read rights is read all the same, so the
// server then runs as the user nobody, as an ordinary user would run it.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('assert');
const { spawn, spawnSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const kNobody = 65534;
const asRoot = process.getuid?.() === 0;

let scratch, address, server;

function get(url, method = 'GET', gzip = false) {
    return new Promise((resolve, reject) => {
        const headers = gzip ? { 'Accept-Encoding': 'gzip' } : {};
        const req = http.request(new URL(url, address), { method, headers }, (res) => {
            const chunks = [];
            res.on('data', (c) => chunks.push(c));
            res.on('end', () => {
                let body = Buffer.concat(chunks);
                if (res.headers['content-encoding'] === 'gzip') body = zlib.gunzipSync(body);
                resolve({ status: res.statusCode, headers: res.headers, body });
            });
        });
        req.setTimeout(5000, () => req.destroy(new Error(`no answer to ${url} within 5 s`)));
        req.on('error', reject);
        req.end();
    });
}

before(async () => {
    scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'vorn-serve-'));
    fs.chmodSync(scratch, 0o755);
    const site = path.join(scratch, 'site'), outside = path.join(scratch, 'outside');
    fs.mkdirSync(path.join(site, 'folder'), { recursive: true });
    fs.mkdirSync(outside);
    fs.writeFileSync(path.join(site, 'index.html'), '<!doctype html><title>index</title>\n');
    fs.writeFileSync(path.join(site, 'inside.js'), 'inside\n');
    fs.writeFileSync(path.join(site, 'locked.js'), 'locked\n');
    fs.chmodSync(path.join(site, 'locked.js'), 0o000);
    fs.writeFileSync(path.join(outside, 'secret.txt'), 'secret\n');
    fs.symlinkSync(path.join(outside, 'secret.txt'), path.join(site, 'link-out.txt'));
    fs.symlinkSync(outside, path.join(site, 'folder-out'));
    fs.symlinkSync('inside.js', path.join(site, 'link-in.js'));
    assert.strictEqual(spawnSync('mkfifo', [path.join(site, 'fifo.js')]).status, 0, 'mkfifo');
    // The server is copied where the user nobody can read it.
    fs.copyFileSync(path.join(__dirname, '../../scripts/serve.js'), path.join(scratch, 'serve.js'));
    server = spawn(process.execPath, [path.join(scratch, 'serve.js'), site, '0'],
        { stdio: ['ignore', 'pipe', 'pipe'], ...(asRoot ? { uid: kNobody, gid: kNobody } : {}) });
    server.stderr.setEncoding('utf8');
    server.errors = '';
    server.stderr.on('data', (t) => { server.errors += t; });
    address = await new Promise((resolve, reject) => {
        let out = '';
        server.stdout.setEncoding('utf8');
        server.stdout.on('data', (t) => {
            out += t;
            const m = /The page is at (\S+)/.exec(out);
            if (m) resolve(m[1]);
        });
        server.on('exit', (code) => reject(new Error(`serve.js ended (${code}): ${server.errors}`)));
    });
});

after(() => {
    server?.kill();
    fs.rmSync(scratch, { recursive: true, force: true });
});

const kCases = [
    { what: 'the folder itself', url: '/', status: 200, body: /<title>index/ },
    { what: 'a file', url: '/inside.js', status: 200, body: /^inside/ },
    { what: 'a link to a file inside', url: '/link-in.js', status: 200, body: /^inside/ },
    { what: 'a link to a file outside', url: '/link-out.txt', status: 404 },
    { what: 'a file through a link to a folder outside', url: '/folder-out/secret.txt', status: 404 },
    { what: 'a path that climbs out', url: '/../outside/secret.txt', status: 404 },
    { what: 'an escaped path that climbs out', url: '/%2e%2e/outside/secret.txt', status: 404 },
    { what: 'a file that cannot be read', url: '/locked.js', status: 500 },
    { what: 'a FIFO', url: '/fifo.js', status: 404 },
    { what: 'a folder', url: '/folder', status: 404 },
    { what: 'a file that is not there', url: '/missing.js', status: 404 },
    { what: 'a file asked for by HEAD', url: '/inside.js', method: 'HEAD', status: 200, length: 7 },
    { what: 'a PUT', url: '/inside.js', method: 'PUT', status: 405 },
    { what: 'a file gzipped', url: '/inside.js', gzip: true, status: 200, body: /^inside/ },
];

test('the server answers each request as it should, and serves the next one after it', async () => {
    for (const c of kCases) {
        const r = await get(c.url, c.method, c.gzip);
        assert.strictEqual(r.headers['content-encoding'], c.gzip ? 'gzip' : undefined, `${c.what}: the encoding`);
        assert.strictEqual(r.status, c.status, `${c.what}: the status`);
        assert.strictEqual(r.headers['x-content-type-options'], 'nosniff', `${c.what}: nosniff`);
        assert.strictEqual(r.headers['cross-origin-embedder-policy'], 'require-corp', `${c.what}: COEP`);
        assert.strictEqual(r.headers['cross-origin-opener-policy'], 'same-origin', `${c.what}: COOP`);
        if (c.body) assert.match(r.body.toString(), c.body, `${c.what}: the body`);
        if (c.status !== 200) assert.doesNotMatch(r.body.toString(), /secret|locked/, `${c.what}: nothing of the file`);
        if (c.length !== undefined) assert.strictEqual(Number(r.headers['content-length']), c.length, `${c.what}: length`);
        const next = await get('/inside.js');
        assert.strictEqual(next.status, 200, `after ${c.what}, the next request`);
        assert.strictEqual(next.body.toString(), 'inside\n', `after ${c.what}, the next file`);
    }
    assert.strictEqual(server.exitCode, null, 'the server still runs');
    assert.match(server.errors, /cannot read .*locked\.js/, 'the read error on standard error');
});

test('a file rewritten since it went gzipped goes gzipped as it is now', async () => {
    const file = path.join(scratch, 'site', 'changing.js');
    for (const text of ['first\n', 'other\n', 'first\n', 'a longer one\n']) {
        fs.writeFileSync(file, text);
        for (const round of [1, 2]) {
            const r = await get('/changing.js', 'GET', true);
            assert.strictEqual(r.headers['content-encoding'], 'gzip', `${JSON.stringify(text)}, ${round}: the encoding`);
            assert.strictEqual(r.body.toString(), text, `${JSON.stringify(text)}, ${round}: the body`);
        }
    }
});
