// The offline copy of the site: every file of the page is cached at install, and answered
// from the cache first, so that after one visit the game starts with the network off. Other
// requests (the remote configuration) go to the network; when it fails the game falls back
// as it does offline. VERSION is the site's content hash, written when the site is built.
const VERSION = "dev";
const CACHE = "douse-" + VERSION;
const FILES = ["./", "index.html", "douse.js", "douse.wasm", "douse.data", "manifest.webmanifest", "douse.svg"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("douse-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== self.location.origin) return;
  const path = url.pathname.slice(self.registration.scope.length - url.origin.length);
  if (!FILES.includes(path === "" ? "./" : path)) return;
  event.respondWith(
    caches.open(CACHE).then((c) => c.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
