// Offline play: the page registers the service worker (sw.js), which keeps every file of the build. A
// browser has service workers only for pages served over HTTPS or from localhost; elsewhere, or when the
// registration fails, the page plays on from the network as ever.
'use strict';

(() => {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  const workers = navigator.serviceWorker;
  // A newer build, found at an earlier visit, waits behind the one that serves this page: it takes over
  // now, at the start, and the page loads again, every file from the new build's cache.
  let handingOver = false;
  workers.addEventListener('controllerchange', () => {
    if (handingOver) location.reload();
  });
  workers.register('sw.js').then(
    (registration) => {
      if (!registration.waiting || !workers.controller) return;
      handingOver = true;
      registration.waiting.postMessage('take over');
    },
    (error) => console.warn(`offline play: ${error.message}`));
})();
