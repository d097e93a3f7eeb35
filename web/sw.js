// The offline copy of the game: every file of one build, fetched and checked against the build's
// list before it is kept, in a cache named by the build. A new build fills a cache of its own and,
// once no page runs the old build any more, deletes the old cache whole: a page never mixes files
// of two builds. Requests for anything not in the list (another site's files) go to the network
// and are never kept.

// Written by web/site.mjs: the build's name and each file's SHA-256.
const PRECACHE = {build: 'unbuilt', files: {}};

const PREFIX = 'dressup-';
const CACHE = PREFIX + PRECACHE.build;
const FILES = new Map(Object.entries(PRECACHE.files));
const SCOPE = new URL(self.registration.scope);

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

async function fill() {
  const cache = await caches.open(CACHE);
  await Promise.all(Array.from(FILES, async ([file, sha256]) => {
    // Past the HTTP cache, which may still hold an older build's file.
    const response = await fetch(file, {cache: 'no-cache'});
    if (!response.ok) throw new Error(`${file}: ${response.status}`);
    const digest = await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer());
    if (hex(digest) !== sha256) throw new Error(`${file}: not the file of build ${PRECACHE.build}`);
    await cache.put(file, response);
  }));
}

self.addEventListener('install', (event) => {
  // A build that cannot be copied whole is not installed; the one before it stays.
  event.waitUntil(fill().catch(async (err) => {
    await caches.delete(CACHE);
    throw err;
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
      names.filter((name) => name.startsWith(PREFIX) && name !== CACHE)
          .map((name) => caches.delete(name)))));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== SCOPE.origin || !url.pathname.startsWith(SCOPE.pathname)) return;
  let file = url.pathname.slice(SCOPE.pathname.length);
  if (request.mode === 'navigate' && file === '') file = 'index.html';
  if (!FILES.has(file)) return;
  event.respondWith(caches.open(CACHE)
      .then((cache) => cache.match(file))
      .then((kept) => kept || fetch(request)));
});
