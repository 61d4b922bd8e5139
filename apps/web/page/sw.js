// The service worker: keeps every file the game needs, so a second visit plays with no network.
// scripts/build-web fills in the cache name (a hash of the build's files) and the file list;
// a new build gets a new cache and the old one is deleted when the new worker takes over.
'use strict';

const CACHE = __CACHE_NAME__;
const FILES = __FILES__;

// The page has just fetched most of these, and the server gives each a validator: asked for
// again with "no-cache", a file the browser holds comes from its HTTP cache after a short "not
// modified" (a first visit moves the game once), and one that a new build changed comes anew.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('escape-room-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The walkthrough's pictures and the icons are not on the list: each is kept the first time
// it is seen.
const KEPT_WHEN_SEEN = ['walkthrough/', 'icons/'].map((d) => new URL(d, self.registration.scope).href);

// The game's own files come from the cache first; a query string (?services=scripted) does not
// make a page another file. Anything else goes to the network as usual.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request).then((response) => {
      if (response.ok && KEPT_WHEN_SEEN.some((d) => request.url.startsWith(d)))
        event.waitUntil(cache.put(request, response.clone()));
      return response;
    }))));
});
