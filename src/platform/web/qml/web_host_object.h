#pragma once

// The window's web hosts for QML: the singleton `WebHost` of module Quorel.Web.
//
//   import Quorel.Web
//   MediaHostView {}          // in the main window's root: the media page while there is one
//
// `media` is the window's MediaHost while it exists (made on the first call, new with each
// account), `mediaProfile` the web profile of its account. `outsideProfile` is the profile a
// view of outside pages uses: mini apps share the account's profile with the media page; the
// Apps page has one of its own per account, whose user agent carries the application's name.

#include "base/scope.h"
#include "platform/web/media_host.h"

#include <QObject>
#include <QPointer>
#include <QQmlWebChannel>
#include <QQuickItem>
#include <QQuickWebEngineProfile>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorel {

class WebHostObject : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(WebHost)
  QML_SINGLETON
  Q_PROPERTY(QObject* media READ media NOTIFY mediaChanged)
  // Typed as objects: the module names no web engine types, so only the view that shows a
  // page brings them in (Qt's web channel types make every importer of them warn).
  Q_PROPERTY(QObject* mediaProfile READ mediaProfile NOTIFY mediaChanged)
  /// Where the media page is drawn: the item a call page placed it in, or none (the page then
  /// stays in the window's root, not drawn).
  Q_PROPERTY(QQuickItem* mediaArea READ mediaArea NOTIFY mediaAreaChanged)

public:
  WebHostObject(WebHosts& hosts, Scope& scope, QObject* parent = nullptr);
  static WebHostObject* create(QQmlEngine* engine, QJSEngine*);

  QObject* media() const { return hosts_ ? hosts_->media() : nullptr; }
  QQuickWebEngineProfile* mediaProfile() const;
  /// A web channel (a QQmlWebChannel) for `view`, which owns it: it goes with the view.
  Q_INVOKABLE QObject* channelFor(QObject* view) const;
  /// The profile of the signed-in account (off the record when signed out) for outside pages:
  /// the Apps page's own when `site`, with `userAgentSuffix` added to its user agent.
  Q_INVOKABLE QObject* outsideProfile(bool site, const QString& userAgentSuffix) const;
  /// The storage name of that profile.
  Q_INVOKABLE QString outsideProfileName(bool site) const;

  QQuickItem* mediaArea() const { return mediaArea_; }
  /// Draws the media page inside `area` (the latest caller wins) until releaseMediaArea(area)
  /// or the area goes.
  Q_INVOKABLE void placeMediaIn(QQuickItem* area);
  /// Gives the media page back to the root when `area` still holds it.
  Q_INVOKABLE void releaseMediaArea(QQuickItem* area);

signals:
  void mediaChanged();
  void mediaAreaChanged();

private:
  QPointer<WebHosts> hosts_;
  Scope& scope_;
  QPointer<QQuickItem> mediaArea_;
  QMetaObject::Connection areaGone_;
};

extern const Provider<WebHostObject> webHostObjectProvider;

} // namespace quorel
