// The page around the game: progress from the first paint until the start scene is drawn, a
// message with a way to try again when the module or a file it needs cannot load, a sign while
// a launcher switch takes a while, full screen on the first tap, and the offline copy (sw.js).
// The game shows no messages; all of them are here, outside it. Runs before dressup.js.
(function () {
  'use strict';

  var root = document.documentElement;
  var started = false;  // the start scene has been drawn
  var failed = false;

  // Each step of the start-up moves the bar on (page.css).
  function step(name) {
    if (failed) return;
    root.dataset.step = name;
    if (window.performance && performance.mark) performance.mark('dressup-' + name);
  }

  var WHAT = {
    module: "The game didn't load.",
    files: "Part of the game didn't load.",
    stopped: 'The game stopped.',
  };

  function fail(what) {
    if (failed) return;
    failed = true;
    document.getElementById('failed-what').textContent = WHAT[what];
    root.classList.add('failed');
    root.classList.remove('switching', 'note');
  }

  document.getElementById('retry').addEventListener('click', function () {
    location.reload();
  });

  window.Module = {
    canvas: document.getElementById('game'),
    onRuntimeInitialized: function () {
      step('running');
      // The start scene's sounds, now that they no longer hold the module up.
      var later = document.getElementById('after-module');
      if (later) document.head.appendChild(later.content.cloneNode(true));
    },
    // The module could not be fetched or compiled, or stopped: the game is gone either way.
    onAbort: function () { fail(started ? 'stopped' : 'module'); },
  };

  // Before the game runs: a script that could not be fetched (seen at the window in the capture
  // phase only), or the module's code that does not run (cut off, broken). Later errors are the
  // game's to absorb; only an abort ends it.
  window.addEventListener('error', function (e) {
    var source = e.target && e.target.src ? e.target.src : e.filename || '';
    if (!started && /\/dressup\.js$/.test(source)) fail('module');
  }, true);
  document.querySelector('script[src="dressup.js"]').addEventListener('load', function () {
    step('module');
  });

  window.addEventListener('dressupstatus', function (e) {
    switch (e.detail) {
      case 'started':
        step('menu');
        break;
      case 'start-failed':
        fail('files');
        break;
      case 'loading':
        root.classList.remove('note');
        if (started) root.classList.add('switching');
        break;
      case 'failed':
        if (!started) return fail('files');
        root.classList.remove('switching');
        root.classList.add('note');
        break;
      case 'drawn':
        root.classList.remove('switching');
        if (!started) firstDrawn();
        break;
    }
  });

  function firstDrawn() {
    started = true;
    step('ready');
    // Only now: the copy for offline play must not take bandwidth from the first screen. A page
    // that already runs from a copy asks whether a newer build is out; it is used from the next
    // start on (sw.js).
    var workers = navigator.serviceWorker;
    if (!workers) return;
    var asked = workers.controller
      ? workers.getRegistration().then(function (r) { return r && r.update(); })
      : workers.register('sw.js');
    asked.catch(function (err) {
      if (navigator.onLine) console.warn('dressup: offline copy:', err && err.message);
    });
  }

  // Full screen and landscape on the first tap, where the browser allows them (a tap, not a
  // mouse click: a desktop window stays as it is). An iPhone has no full-screen call: there the
  // page runs full screen once added to the home screen (the apple-mobile-web-app meta), and the
  // game is not asked again for what it already has. Where nothing locks the orientation (iOS),
  // the hint to turn the screen covers an upright window.
  var askedFullScreen = false;
  document.addEventListener('pointerup', function (e) {
    if (askedFullScreen || e.pointerType === 'mouse') return;
    askedFullScreen = true;
    var el = document.documentElement;
    var request = el.requestFullscreen || el.webkitRequestFullscreen;
    if (!request || fromHomeScreen() || document.fullscreenElement ||
        document.webkitFullscreenElement) {
      return lockLandscape();
    }
    try {
      Promise.resolve(request.call(el, {navigationUI: 'hide'})).then(lockLandscape, function () {});
    } catch (err) {}
  }, true);

  function fromHomeScreen() {
    return navigator.standalone === true || !!(window.matchMedia &&
      matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches);
  }

  // Some browsers have the call but refuse it at once, others throw.
  function lockLandscape() {
    var o = screen.orientation;
    try {
      if (o && o.lock) Promise.resolve(o.lock('landscape')).catch(function () {});
    } catch (err) {}
  }
})();
