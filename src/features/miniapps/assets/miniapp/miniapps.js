// The page side of the mini-app bridge. The view injects it into the main frame before the
// page's own scripts, inside a closure that gives it `__quorelKey` (the view's key) and Qt's
// `QWebChannel`, so that neither is a global the page or its frames could reach.
//
// It defines window.Telegram.WebView.receiveEvent (the host's events reach the page through
// it) and window.TelegramWebviewProxy.postEvent (the page's poster); what the page posts goes
// to the host's bridge with the key and the document's name, queued until the channel is up.

"use strict";

var bridge = null;
var queue = [];

// This document's own name: the host answers an event only in the document that posted it.
var ids = new Uint32Array(4);
window.crypto.getRandomValues(ids);
var documentId = Array.prototype.map.call(ids, function (n) {
  return n.toString(16);
}).join("-");
Object.defineProperty(window, "__quorelDocument", { value: documentId });

function post(args) {
  if (bridge) {
    bridge.post(__quorelKey, documentId, args);
  } else {
    queue.push(args);
  }
}

function argumentsOf(list) {
  var args = [];
  for (var i = 0; i < list.length; i++) {
    // A value the channel cannot carry (a function, undefined) goes as null.
    var value = list[i];
    args.push(value === undefined || typeof value === "function" ? null : value);
  }
  return args;
}

var telegram = window.Telegram || {};
var webView = telegram.WebView || {};
var handlers = {};

webView.receiveEvent = function (type, data) {
  var list = handlers[type];
  if (!list) {
    return;
  }
  list.slice().forEach(function (handler) {
    try {
      handler(type, data);
    } catch (e) {
      // A page's handler that throws does not stop the others.
    }
  });
};
webView.onEvent = function (type, handler) {
  (handlers[type] = handlers[type] || []).push(handler);
};
webView.offEvent = function (type, handler) {
  var list = handlers[type];
  if (list) {
    var i = list.indexOf(handler);
    if (i >= 0) {
      list.splice(i, 1);
    }
  }
};
webView.postEvent = function (type, callback, data) {
  post(argumentsOf(data === undefined ? [type] : [type, JSON.stringify(data)]));
  if (typeof callback === "function") {
    callback(false);
  }
};
telegram.WebView = webView;
window.Telegram = telegram;

window.TelegramWebviewProxy = {
  postEvent: function () {
    post(argumentsOf(arguments));
  },
};

if (typeof qt !== "undefined" && qt.webChannelTransport) {
  new QWebChannel(qt.webChannelTransport, function (channel) {
    bridge = channel.objects.quorelMiniApp || null;
    if (!bridge) {
      return;
    }
    var waiting = queue;
    queue = [];
    waiting.forEach(function (args) {
      bridge.post(__quorelKey, documentId, args);
    });
  });
}
