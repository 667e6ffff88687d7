// The page's service worker. It answers the page's requests for its own
// files, adding the two headers that isolate the page across origins
// (Cross-Origin-Opener-Policy: same-origin, Cross-Origin-Embedder-Policy:
// require-corp), so that the program can run its threads whatever server
// the folder is on; and it keeps every one of those files, so that after
// one visit the page starts with no network at all.
//
// The files are kept by build: this script is made for one build (its
// name and the SHA-256 of each file are written in below when the page is
// put together) and is registered as sw.js?v=BUILD by that build's page.
// It keeps the files of its build only once every one of them has come
// from the server with the right digest, in a cache of its own, and the
// page asks for each of its files with its build's name (vorn.js?v=BUILD),
// which is answered from that build's cache. A page therefore never mixes
// the files of two builds, and a new build replaces the whole set at once:
// its worker takes over as soon as its files are kept, and drops the
// caches of older builds.
//
// Requests that are not for the page's own files are left to the browser.
'use strict';

const kBuild = '@VORN_BUILD@';
const kFiles = @VORN_FILES@;

const kScope = new URL(self.registration.scope);
const kCachePrefix = `vorn ${kScope.pathname} `;
const kCache = kCachePrefix + kBuild;
// How long a visit waits for the server's page before it opens the kept one.
const kPatienceMs = 4000;

const kTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.png': 'image/png',
    '.ico': 'image/x-icon',
    '.webmanifest': 'application/manifest+json',
};

// A worker fetched for another build (the server has changed since the
// page was loaded) refuses to start, and the worker already there stays.
if (new URL(self.location.href).searchParams.get('v') !== kBuild)
    throw new Error(`this service worker is of build ${kBuild}, not of the page that asked for it`);

function typeOf(name) {
    const dot = name.lastIndexOf('.');
    return kTypes[dot < 0 ? '' : name.slice(dot)] || 'application/octet-stream';
}

function keyOf(name) {
    return new URL(name, kScope).href;
}

function cacheOf(build) {
    return kCachePrefix + build;
}

async function sha256(bytes) {
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
    return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// Every file of the build, from the server, checked against its digest and
// kept. Throws, keeping nothing, if any file is missing or of another build.
async function keepBuild() {
    const cache = await caches.open(kCache);
    try {
        await Promise.all(Object.entries(kFiles).map(async ([name, digest]) => {
            // Straight from the server: a revalidated copy could be an older
            // build's, since a file's date has whole seconds only.
            const response = await fetch(new URL(`${name}?v=${kBuild}`, kScope), { cache: 'reload' });
            if (!response.ok) throw new Error(`the server answers ${response.status} for ${name}`);
            const bytes = await response.arrayBuffer();
            if (await sha256(bytes) !== digest) throw new Error(`the server's ${name} is not of build ${kBuild}`);
            await cache.put(keyOf(name), new Response(bytes, { headers: { 'Content-Type': typeOf(name) } }));
        }));
    } catch (err) {
        await caches.delete(kCache);
        throw err;
    }
}

self.addEventListener('install', (event) => {
    event.waitUntil(keepBuild().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil((async () => {
        for (const name of await caches.keys())
            if (name.startsWith(kCachePrefix) && name !== kCache) await caches.delete(name);
        await self.clients.claim();
    })());
});

// A response as the page gets it: isolated, and of the type its name says.
function isolated(response, name) {
    if (response.type === 'opaqueredirect' || response.type === 'opaque' || response.status === 0) return response;
    const headers = new Headers(response.headers);
    headers.set('Cross-Origin-Opener-Policy', 'same-origin');
    headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
    if (response.ok) headers.set('Content-Type', typeOf(name));
    return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

const delay = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A visit: the server's page when it answers in time, so that a new build
// is seen at once (asked for past the browser's cache, which could hold the
// page of an older build of the same second); otherwise the kept one.
async function openPage(request) {
    const fresh = fetch(request.url, { cache: 'no-store', redirect: 'manual', credentials: 'same-origin' })
        .catch(() => null);
    const answer = await Promise.race([fresh, delay(kPatienceMs)]);
    if (answer && (answer.ok || answer.type === 'opaqueredirect')) return isolated(answer, 'index.html');
    const kept = await caches.match(keyOf('index.html'), { cacheName: kCache });
    if (kept) return isolated(kept, 'index.html');
    const last = answer === undefined ? await fresh : answer;
    return last ? isolated(last, 'index.html') : Response.error();
}

// One of the page's files, of the build its request names: kept, or else
// from the server.
async function ownFile(request, name, build) {
    const kept = await caches.match(keyOf(name), { cacheName: cacheOf(build) });
    return isolated(kept || await fetch(request), name);
}

self.addEventListener('fetch', (event) => {
    const request = event.request;
    const url = new URL(request.url);
    if (request.method !== 'GET' || url.origin !== kScope.origin || !url.pathname.startsWith(kScope.pathname)) return;
    const name = url.pathname.slice(kScope.pathname.length);
    if (request.mode === 'navigate') {
        if (name === '' || name === 'index.html') event.respondWith(openPage(request));
        return;
    }
    if (!Object.hasOwn(kFiles, name)) return;
    event.respondWith(ownFile(request, name, url.searchParams.get('v') || kBuild));
});
