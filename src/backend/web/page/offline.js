// Offline play: the page registers the service worker (sw.js), which keeps every file of the build. A
// browser has service workers only for pages served over HTTPS or from localhost; elsewhere, or when the
// registration fails, the page plays on from the network as ever.
'use strict';

(() => {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  navigator.serviceWorker.register('sw.js').catch((error) => console.warn(`offline play: ${error.message}`));
})();
