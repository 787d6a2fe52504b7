"use strict";
// Keeps the page's files as one build made them and serves them, the network on or off. The
// shipped worker begins with that build's list (make_worker.py): BUILD, a hash of all the files,
// and FILES, each file's SHA-256 by its name beside the worker. A new build is a new worker, which
// the browser installs beside the old one and starts once no page of the old build is open, so a
// page is always served by one build.

const PREFIX = `project1 ${new URL(".", location).href} `;
const CACHE = PREFIX + BUILD;

async function sha256(data) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", data));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, "0")).join("");
}

// A file is kept only as this build made it: a server already on another build fails the
// install, and the old build serves on until a later visit installs the new one whole.
async function keep(cache, name) {
  const address = new URL(name, location);
  const response = await fetch(address, {cache: "no-cache"});
  if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
  if (await sha256(await response.clone().arrayBuffer()) !== FILES[name]) {
    throw new Error(`${name}: not the file of build ${BUILD}`);
  }
  await cache.put(address, response);
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      await Promise.all(Object.keys(FILES).map((name) => keep(cache, name)));
    } catch (error) {
      await caches.delete(CACHE);
      throw error;
    }
  })());
});

// Started: the builds before this one are no longer served by anyone. Only this folder's are
// deleted; another copy of the page on the same host keeps its own.
self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
  })());
});

// The folder's address is its index.html; whatever is not a file of this folder goes to the
// network as if there were no worker.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  const folder = new URL(".", location).href;
  if (url.origin !== location.origin || !url.href.startsWith(folder)) return;
  let name = url.pathname.slice(new URL(folder).pathname.length);
  if (name === "" && request.mode === "navigate") name = "index.html";
  if (!Object.hasOwn(FILES, name)) return;
  event.respondWith((async () => {
    const kept = await caches.open(CACHE).then((cache) => cache.match(new URL(name, location)));
    return kept || fetch(request);
  })());
});
