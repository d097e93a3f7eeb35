// Put in every page of the WebKit test browser before the page's own scripts (a user script,
// which the page's policy does not apply to): it keeps what the console would show as an error,
// since WebKit's WebDriver gives no console. The driver takes them with each call.
(function () {
  'use strict';
  var errors = [];
  Object.defineProperty(window, '__e2eErrors', { value: errors });

  // A script error, or (seen in the capture phase only) a script, style or image that failed.
  window.addEventListener('error', function (e) {
    var t = e.target;
    if (t && t !== window && (t.src || t.href)) errors.push('failed to load: ' + (t.src || t.href));
    else errors.push(e.message || String(e.error));
  }, true);
  window.addEventListener('unhandledrejection', function (e) {
    errors.push('unhandled rejection: ' + (e.reason && e.reason.message || String(e.reason)));
  });
  document.addEventListener('securitypolicyviolation', function (e) {
    errors.push('refused by ' + e.violatedDirective + ': ' + (e.blockedURI || 'inline'));
  });

  var consoleError = console.error;
  console.error = function () {
    errors.push(Array.prototype.map.call(arguments, String).join(' '));
    return consoleError.apply(console, arguments);
  };

  // Requests the game makes itself: answered 4xx/5xx, or not answered at all.
  var pageFetch = window.fetch;
  window.fetch = function (input) {
    var url = String(input && input.url || input);
    return pageFetch.apply(this, arguments).then(function (r) {
      if (r.status >= 400) errors.push(r.status + ' ' + r.url);
      return r;
    }, function (err) {
      errors.push('request failed: ' + url + ' (' + (err && err.message) + ')');
      throw err;
    });
  };
})();
