// The page as an app that starts without a network: at install this worker
// keeps every file of the folder in a cache of its own, and it answers from
// that cache first. The cache's name holds the version and a hash of the
// folder's files, so a changed folder is a changed worker, which the browser
// installs when it next checks. The new worker takes over at once and deletes
// the caches of earlier ones: each page load is served from one cache, the
// program in index.html whole, never half one version and half the other.
"use strict";
const Prefix = "bezier " + self.registration.scope + " ";
const Cache = Prefix + "@BEZIER_CACHE_VERSION@";
const Files = [@BEZIER_CACHE_FILES@];

self.addEventListener("install", (event) => {
  // From the server, not from the browser's HTTP cache, which may still
  // hold the earlier version's files.
  event.waitUntil(caches.open(Cache)
    .then((cache) => cache.addAll(Files.map((file) => new Request(file, {cache: "reload"}))))
    .then(() => self.skipWaiting()));
});

// Caches are the origin's, shared by every folder on it: only this folder's
// earlier caches are deleted.
self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith(Prefix) && name !== Cache)
                                      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The folder's own address is its index.html; whatever the cache lacks goes
// to the network as it would without the worker.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  const url = new URL(event.request.url);
  url.search = "";
  url.hash = "";
  const key = url.href === self.registration.scope ? new URL("index.html", self.registration.scope).href : event.request;
  event.respondWith(caches.open(Cache)
    .then((cache) => cache.match(key))
    .then((cached) => cached || fetch(event.request)));
});
