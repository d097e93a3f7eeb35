// The page's side of the web advert SDK (an Emscripten JS library): the build's advert settings
// from the page, the network's script tag, and adConfig / adBreak with their callbacks. It keeps
// no state beyond the tag; what to ask for and when is decided in C++ (platform/ads/web/web_sdk.cpp).
// An error of the page's API is caught here and answered as a failed call.

mergeInto(LibraryManager.library, {
  $Ads: {
    asked: false,  // the script is on the page, or could not be put there
    state: 0,      // of the script: 0 loading, 1 loaded, 2 failed
    // Text for the C++ side: malloc'ed (freed there) and NUL-terminated.
    pack: function (text) {
      var encoded = new TextEncoder().encode(text);
      var ptr = _malloc(encoded.length + 1);
      if (!ptr) return 0;
      HEAPU8.set(encoded, ptr);
      HEAPU8[ptr + encoded.length] = 0;
      return ptr;
    },
  },

  // A setting of the page's `dressup-ads` meta: `sdk` is its content, the others its data-*.
  dressup_ads_setting__deps: ['$Ads', 'malloc'],
  dressup_ads_setting: function (namePtr) {
    var meta = document.querySelector('meta[name="dressup-ads"]');
    if (!meta) return 0;
    var name = UTF8ToString(namePtr);
    var value = name === 'sdk' ? meta.content : meta.getAttribute('data-' + name);
    return value === null || value === undefined ? 0 : Ads.pack(String(value));
  },

  // The first call defines adConfig and adBreak as the network's instructions do (pushes onto its
  // command queue, which its script reads once loaded) and puts the script on the page with the
  // publisher identifier and the child-directed settings. Every call answers the script's state.
  dressup_ads_load__deps: ['$Ads'],
  dressup_ads_load: function (scriptPtr, queuePtr, clientPtr, hintSeconds, childDirected,
                              nonPersonalised) {
    if (Ads.asked) return Ads.state;
    Ads.asked = true;
    try {
      var queue = UTF8ToString(queuePtr);
      var client = UTF8ToString(clientPtr);
      var url = new URL(UTF8ToString(scriptPtr));
      var commands = window[queue] = window[queue] || [];
      if (nonPersonalised) commands.requestNonPersonalizedAds = 1;
      // Read from the window at each call: the loaded script may put its own queue there.
      var push = function (o) { window[queue].push(o); };
      if (typeof window.adConfig !== 'function') window.adConfig = push;
      if (typeof window.adBreak !== 'function') window.adBreak = push;
      url.searchParams.set('client', client);
      var tag = document.createElement('script');
      tag.async = true;
      tag.crossOrigin = 'anonymous';
      tag.setAttribute('data-ad-client', client);
      tag.setAttribute('data-ad-frequency-hint', hintSeconds + 's');
      if (childDirected) tag.setAttribute('data-tag-for-child-directed-treatment', '1');
      tag.addEventListener('load', function () { Ads.state = 1; });
      tag.addEventListener('error', function () { Ads.state = 2; });
      tag.src = url.href;
      document.head.appendChild(tag);
    } catch (e) {
      Ads.state = 2;
    }
    return Ads.state;
  },

  dressup_ads_configure: function (preload, soundOn) {
    var config = {sound: soundOn ? 'on' : 'off'};
    if (preload) {
      config.preloadAdBreaks = 'on';
      config.onReady = function () { _dressup_ad_ready(); };
    }
    try {
      window.adConfig(config);
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // An interstitial at a natural break of the game; its callbacks may come at once or later.
  dressup_ads_break__deps: ['$Ads', 'malloc'],
  dressup_ads_break: function (breakId, namePtr) {
    var done = false;
    try {
      window.adBreak({
        type: 'next',
        name: UTF8ToString(namePtr),
        beforeAd: function () { _dressup_ad_shows(breakId, 0); },
        afterAd: function () { _dressup_ad_shows(breakId, 1); },
        adBreakDone: function (info) {
          if (done) return;
          done = true;
          var status = info && typeof info.breakStatus === 'string' ? info.breakStatus : '';
          _dressup_ad_done(breakId, Ads.pack(status.slice(0, 64)));
        },
      });
      return 1;
    } catch (e) {
      return 0;
    }
  },
});
