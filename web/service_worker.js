// Keeps the whole site in the browser's cache from the first visit on, so the game starts
// without a network afterwards. The build names this version after the files' contents
// (web/make_service_worker.py). A new version's files are fetched past the browser's HTTP
// cache (which may hold the old ones for a day or more) into a cache of their own while the
// old version plays on; once every file is there, the new version serves the next start and
// every other version's cache is deleted.
const CACHE = 'tulmerok-@VERSION@';
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, {cache: 'reload'}))))
    .catch((e) => caches.delete(CACHE).then(() => { throw e; }))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('tulmerok-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The cached copy first (the site's folder itself is the game's page); anything else (the
// licences) from the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, {ignoreSearch: true})
      .then((hit) => hit || (event.request.mode === 'navigate' &&
                             new URL(event.request.url).pathname.endsWith('/')
        ? cache.match('tulmerok.html') : undefined)))
    .then((hit) => hit || fetch(event.request)));
});
