"use strict";
// The worker beside the page keeps its files for the next visit, offline included. Where there is
// none (a browser without service workers, a page opened from a file) the page runs the same.
addEventListener("load", () => {
  if (!("serviceWorker" in navigator)) return;
  // the worker's own update check always asks the server, never the browser's HTTP cache
  navigator.serviceWorker.register("service-worker.js", {updateViaCache: "none"})
    .catch(() => {});
});
