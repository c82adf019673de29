// The header recorder of a bridge's sign-in page: it runs at the start of every main-frame
// document, before the page's own scripts, and keeps the request headers the page's scripts
// set (XMLHttpRequest and fetch) in window.__quorelHeaders: {u: absolute address, n: name in
// lower case, v: value}, oldest first, never more than 400 (the oldest 100 go at once). It never
// stops a request: whatever fails while recording is swallowed.
(function () {
  if (window.__quorelHeaders)
    return;
  var log = [];
  window.__quorelHeaders = log;

  function record(url, name, value) {
    try {
      log.push({u: new URL(String(url), location.href).href, n: String(name).toLowerCase(),
                v: String(value)});
      if (log.length > 400)
        log.splice(0, 100);
    } catch (e) {
    }
  }

  var Request = window.XMLHttpRequest;
  if (Request && Request.prototype) {
    var open = Request.prototype.open;
    var setRequestHeader = Request.prototype.setRequestHeader;
    Request.prototype.open = function (method, url) {
      try {
        this.__quorelUrl = url;
      } catch (e) {
      }
      return open.apply(this, arguments);
    };
    Request.prototype.setRequestHeader = function (name, value) {
      record(this.__quorelUrl, name, value);
      return setRequestHeader.apply(this, arguments);
    };
  }

  if (typeof window.fetch === 'function') {
    var pageFetch = window.fetch;
    window.fetch = function (input, init) {
      try {
        var url = (typeof input === 'string' || input instanceof URL) ? input : input && input.url;
        var headers = (init && init.headers) || (input && input.headers);
        if (headers) {
          new Headers(headers).forEach(function (value, name) {
            record(url, name, value);
          });
        }
      } catch (e) {
      }
      return pageFetch.apply(window, arguments);
    };
  }
})();
