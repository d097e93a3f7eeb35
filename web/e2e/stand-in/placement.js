// A stand-in of the ad placement API for the browser test, written from the API's documentation:
// once loaded it takes the commands the page pushed onto its queue and every later one; adConfig
// (preloading, sound, onReady once an advert is preloaded) and adBreak (beforeAd, the advert over
// the page until its close button, afterAd, and adBreakDone last with a placementInfo, advert
// or none). What each break does is the test's plan; what the page asked is kept for the test.
(function () {
  'use strict';

  var QUEUE = 'placementQueue';  // the name the test builds the page with
  var STATUSES = ['notReady', 'timeout', 'invalid', 'error', 'noAdPreloaded', 'frequencyCapped',
                  'ignored', 'other', 'dismissed', 'viewed'];
  var TYPES = ['preroll', 'start', 'pause', 'next', 'browse', 'reward'];
  var me = document.currentScript;
  var options = window.adStandInOptions || {};  // set by the test before the script loads
  var origin = new URL(me.src).origin;

  var stand = window.adStandIn = {
    tag: {
      src: me.src,
      client: me.getAttribute('data-ad-client'),
      frequencyHint: me.getAttribute('data-ad-frequency-hint'),
      childDirected: me.getAttribute('data-tag-for-child-directed-treatment'),
      crossOrigin: me.crossOrigin,
    },
    nonPersonalised: null,
    configs: [],
    breaks: [],   // {type, name, status}: what each adBreak asked and how it ended
    plan: [],     // one {status, advert} per break to come; none left: 'noAdPreloaded'
    ready: false,
    showing: false,
    framed: false,  // the advert's frame loaded
    refused: [],    // what the page's policy refused
    log: [],        // the callbacks, in order
  };
  document.addEventListener('securitypolicyviolation', function (e) {
    stand.refused.push(e.violatedDirective + ' ' + e.blockedURI);
  });

  var queue = window[QUEUE];
  if (!queue || typeof queue.push !== 'function') {
    throw new Error('ad placement stand-in: the page made no command queue ' + QUEUE);
  }
  stand.nonPersonalised = queue.requestNonPersonalizedAds === undefined
    ? null : queue.requestNonPersonalizedAds;

  function call(o, name, arg) {
    stand.log.push(name);
    if (typeof o[name] === 'function') o[name](arg);
  }

  function config(o) {
    stand.configs.push({ preloadAdBreaks: o.preloadAdBreaks, sound: o.sound,
                         onReady: typeof o.onReady });
    if (stand.configs.length === 1 && !options.silent) {
      // The first advert preloaded, then the API is ready.
      setTimeout(function () {
        stand.ready = true;
        call(o, 'onReady');
      }, options.preloadMs || 100);
    }
  }

  function advert(done) {
    var cover = document.createElement('div');
    cover.id = 'stand-in-advert';
    cover.style.cssText = 'position:fixed;inset:0;z-index:2147483647;background:#222;';
    var frame = document.createElement('iframe');
    frame.src = origin + '/advert.html';
    frame.style.cssText = 'border:0;width:100%;height:100%;';
    frame.addEventListener('load', function () { stand.framed = true; });
    var close = document.createElement('button');
    close.id = 'stand-in-close';
    close.textContent = 'Close';
    close.style.cssText = 'position:absolute;top:8px;right:8px;width:96px;height:64px;';
    close.addEventListener('click', function () {
      cover.remove();
      stand.showing = false;
      done();
    });
    cover.append(frame, close);
    document.body.appendChild(cover);
    stand.showing = true;
  }

  function adBreak(o) {
    var record = { type: o.type, name: o.name, status: null };
    stand.breaks.push(record);
    var info = { breakType: o.type, breakName: o.name, breakFormat: 'interstitial' };
    var finish = function (status) {
      record.status = info.breakStatus = status;
      call(o, 'adBreakDone', info);
    };
    var outcome = !stand.ready ? { status: 'notReady' }
      : TYPES.indexOf(o.type) < 0 || o.type === 'preroll' ? { status: 'invalid' }
      : stand.plan.shift() || { status: 'noAdPreloaded' };
    if (STATUSES.indexOf(outcome.status) < 0) throw new Error('stand-in: no status ' + outcome.status);
    setTimeout(function () {
      if (!outcome.advert) return finish(outcome.status);
      // The game must be paused and silent when beforeAd returns: the advert comes at once.
      call(o, 'beforeAd');
      advert(function () {
        call(o, 'afterAd');
        finish(outcome.status);
      });
    }, 0);
  }

  function take(o) {
    if (o && typeof o.type === 'string') adBreak(o); else config(o || {});
  }
  var waiting = queue.slice();
  queue.length = 0;
  queue.push = function (o) { take(o); return 0; };
  waiting.forEach(take);
})();
