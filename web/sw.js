// Keeps every file of one deploy, so that the app opens without a network once it has loaded.
// The build writes the site's hash below: each deploy is a new worker (the browser installs it
// because its bytes differ) with a cache of its own, filled (from the browser's cache where the
// page has fetched a file already, else from the network) while the old deploy goes on being
// served; from the next visit on the new one is served, and the old cache is let go.
const VERSION = "@SELVARIN_SITE_HASH@";
const CACHE = "selvarin-" + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const response = await fetch("assets.json", { cache: "no-store" });
    const manifest = await response.clone().json();
    // A server caught between two deploys: try again on a later visit rather than keep a mix.
    if (manifest.hash !== VERSION) throw new Error("assets.json is of another deploy");
    const cache = await caches.open(CACHE);
    await cache.put("assets.json", response);
    const files = manifest.files.filter((f) => f !== "assets.json");
    await Promise.all(files.map((f) => keep(cache, f, manifest.sha256[f])));
    await self.skipWaiting();
  })());
});

// One file of the deploy, kept under its plain name. The page asks for a file with the start of
// its hash in the address (?v=), so what the page has fetched is in the browser's cache under
// that address already: the worker takes it from there instead of over the network again. It
// keeps only bytes with the deploy's hash (a cache or a server caught between two deploys could
// give others): else the network's, and if those are not the deploy's either, nothing.
async function keep(cache, file, sum) {
  if (sum) {
    const known = await fetch(`${file}?v=${sum.slice(0, 16)}`).catch(() => null);
    if (known && known.ok && (await sha256(known.clone())) === sum) return cache.put(file, known);
  }
  const fresh = await fetch(new Request(file, { cache: "reload" }));
  if (!fresh.ok) throw new Error(`${file}: ${fresh.status}`);
  if (sum && (await sha256(fresh.clone())) !== sum) throw new Error(`${file} is of another deploy`);
  return cache.put(file, fresh);
}

async function sha256(response) {
  const digest = await crypto.subtle.digest("SHA-256", await response.arrayBuffer());
  return [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, "0")).join("");
}

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    // The page's rasters of its first screen (web/app.js) are named by what they were drawn from, so
    // they outlive a deploy; the page lets go of those no deploy draws any more.
    for (const key of await caches.keys()) {
      if (key.startsWith("selvarin-") && key !== CACHE && key !== "selvarin-raster") await caches.delete(key);
    }
    await self.clients.claim();
  })());
});

// The page asks for a file with its hash in the query (?v=...) so that a browser without this
// worker may keep it for long; the cache holds it under its plain name.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = request.mode === "navigate" ? await cache.match("./")
                                            : await cache.match(request, { ignoreSearch: true });
    return hit || fetch(request);
  })());
});
