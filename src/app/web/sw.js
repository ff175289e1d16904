// The game's service worker: it keeps every file of one build in a cache named after that
// build, so that once the game has been opened it starts and plays with no network.
//
// The build (scripts/web) writes its list below: each file with its SHA-256. A file is cached
// only when its bytes are those of the list (a server already holding a newer build makes the
// install fail; the build that plays stays). A new build installs beside the old one and waits;
// it takes over when the page asks before downloading anything (its only open page), or once
// every page of the old build is closed. Taking over, it deletes the old build's cache. A page
// therefore always plays the files of one build.
'use strict';
const BUILD = '__BUILD__';
const FILES = __FILES__;
const CACHE = 'guildhall-' + BUILD;

function urlOf(name) {
  return new URL(name, self.registration.scope).href;
}

async function sha256(buffer) {
  const digest = await crypto.subtle.digest('SHA-256', buffer);
  return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
}

// The file's bytes as the build made them: from the network, past the browser's own cache when
// that holds another build's copy.
async function fetchOfThisBuild(name, expected) {
  for (const mode of ['no-cache', 'reload']) {
    const response = await fetch(new Request(urlOf(name), { cache: mode }));
    if (!response.ok) throw new Error(`${name}: the server answered ${response.status}`);
    const body = await response.arrayBuffer();
    if ((await sha256(body)) === expected) {
      const type = response.headers.get('Content-Type') || 'application/octet-stream';
      return new Response(body, { headers: { 'Content-Type': type, 'Content-Length': String(body.byteLength) } });
    }
  }
  throw new Error(`${name}: the server holds another build's file`);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const stored = new Set((await cache.keys()).map((request) => request.url));
    const missing = Object.entries(FILES).filter(([name]) => !stored.has(urlOf(name)));
    // A few at a time: the build is some hundreds of small pictures and sounds, and one after
    // the other each waits out a whole round trip.
    const fetchers = Array.from({ length: Math.min(6, missing.length) }, async () => {
      for (let next = missing.shift(); next; next = missing.shift()) {
        const [name, hash] = next;
        await cache.put(urlOf(name), await fetchOfThisBuild(name, hash));
      }
    });
    await Promise.all(fetchers);
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('guildhall-') && name !== CACHE) await caches.delete(name);
    }
  })());
});

// A page that has downloaded nothing yet asks a waiting build to take over; it does when that
// page is the game's only one. (Not within the event's waitUntil: the browser would hold the
// activation until that ends.)
self.addEventListener('message', (event) => {
  if (!event.data || event.data.type !== 'take-over' || !event.ports[0]) return;
  const port = event.ports[0];
  (async () => {
    // The page that asks may have just replaced one (a reload): that one is gone in a moment.
    let alone = false;
    for (let look = 0; look < 8 && !alone; ++look) {
      if (look > 0) await new Promise((resolve) => setTimeout(resolve, 250));
      alone = (await self.clients.matchAll({ type: 'window', includeUncontrolled: true })).length <= 1;
    }
    port.postMessage({ activating: alone });
    if (alone) self.skipWaiting();
  })();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page, at any of its addresses (with its query: ?seed=, ?skip-tutorial), is index.html.
    const scope = new URL(self.registration.scope).pathname;
    const page = request.mode === 'navigate' && (url.pathname === scope || url.pathname === scope + 'index.html');
    const key = page ? urlOf('index.html') : url.origin + url.pathname;
    const kept = await cache.match(key);
    return kept || fetch(request);
  })());
});
