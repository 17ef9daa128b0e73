// The offline copy of the site: every file of the page is cached at install, and answered
// from the cache first, so that after one visit the game starts with the network off. Other
// requests (the remote configuration) go to the network; when it fails the game falls back
// as it does offline. VERSION is the site's content hash, written when the site is built.
const VERSION = "dev";
const CACHE = "douse-" + VERSION;
const FILES = ["./", "index.html", "douse.js", "douse.wasm", "douse.data", "manifest.webmanifest", "douse.svg", "douse-192.png", "douse-512.png"];

// The page registers this worker once it has loaded its files, so the browser's own cache
// holds them: they are taken from there without a second download, unless together they
// are not the site VERSION names (older copies), when they are downloaded afresh.
const HASHED = ["index.html", "douse.js", "douse.wasm", "douse.data", "manifest.webmanifest", "douse.svg", "douse-192.png", "douse-512.png"];

async function fetchAll(mode) {
  const responses = await Promise.all(FILES.map((f) => fetch(f, { cache: mode })));
  if (responses.some((r) => !r.ok)) throw new Error("the site's files could not be fetched");
  return responses;
}

async function siteHash(responses) {
  const parts = await Promise.all(HASHED.map((f) => responses[FILES.indexOf(f)].clone().arrayBuffer()));
  const all = new Uint8Array(parts.reduce((n, p) => n + p.byteLength, 0));
  let at = 0;
  for (const p of parts) {
    all.set(new Uint8Array(p), at);
    at += p.byteLength;
  }
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", all));
  return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("").slice(0, VERSION.length);
}

async function install() {
  let responses = await fetchAll("force-cache");
  if (VERSION === "dev" || (await siteHash(responses)) !== VERSION) responses = await fetchAll("reload");
  const cache = await caches.open(CACHE);
  await Promise.all(FILES.map((f, i) => cache.put(f, responses[i])));
}

self.addEventListener("install", (event) => {
  event.waitUntil(install().then(() => self.skipWaiting()));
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
