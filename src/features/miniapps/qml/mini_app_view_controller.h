#pragma once

// MiniAppViewController: the handle through which the owner of a MiniAppView talks to its page,
// and the C++ side of the view.
//
//   auto* controller = new MiniAppViewController(this);
//   connect(controller, &MiniAppViewController::received, this,
//           [controller](const QString& type, const QJsonObject& data) {
//             const QString asker = controller->document();
//             ... later: controller->answer(asker, u"theme_changed"_s, {});
//           });
//   // QML: MiniAppView { url: "https://shop.example/app"; controller: theController }
//
// The view hands over its web view when it creates it (attach); a newer web view replaces the
// handle. Before that, send() does nothing and goBack() completes at once.
//
// Who is heard: an event counts only with the view's key (random per controller, held only by
// the bridge script of the main frame) and only while the main frame shows the origin the
// first load of the initial address ended at (after the server's redirects). So a frame of
// another origin, or a site the app navigated to, is not heard; it still loads, bridgeless.
// Events into the page run as a script of the main frame while it shows that origin; an
// answer (answer()) runs only in the document that asked (the page checks the name its bridge
// script gave the document): a load since then drops it.

#include "features/miniapps/mini_app_bridge.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace quorel {

class MiniAppViewController : public QObject
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY canGoBackChanged)
  Q_PROPERTY(QString origin READ origin NOTIFY originChanged)

public:
  explicit MiniAppViewController(QObject* parent = nullptr);
  ~MiniAppViewController() override;

  // ---- the owner's side ----

  /// Runs the page's receiving function with `type` and `data` (as JSON, never spliced
  /// text) while the page shows the app's origin; nothing otherwise. Does not wait.
  Q_INVOKABLE void send(const QString& type, const QJsonObject& data);
  /// send() with the data as JSON text, its members in the order written (a page's answers
  /// keep their order); nothing when `json` is no object.
  Q_INVOKABLE void sendJson(const QString& type, const QString& json);
  /// send() to `document` only: nothing once the page shows another document.
  void answer(const QString& document, const QString& type, const QJsonObject& data);
  /// The document the event being handled came from (the last one heard).
  QString document() const { return document_; }
  Q_INVOKABLE void reload();
  /// One step back in the page's history; completes when the view has gone (at most a few
  /// seconds), at once without a view.
  QCoro::Task<> goBack();
  bool canGoBack() const { return canGoBack_; }
  /// The app's origin ("scheme://host[:port]"), empty until its first load ended.
  QString origin() const { return origin_; }
  bool hasView() const { return view_ != nullptr; }

  /// The script that runs the receiving function (the type as a JSON string, the data as
  /// compact JSON).
  static QString sendScript(const QString& type, const QJsonObject& data);
  /// The view's user script: "window.__quorelNative=true;" and a line break, then Qt's web
  /// channel script and the bridge script with `key`, in a closure of their own; empty when
  /// the bridge script is missing.
  static QString userScript(const QString& key);

  // ---- the view's side (MiniAppView.qml) ----

  /// The user script with this controller's key; empty when the asset is missing.
  Q_INVOKABLE QString viewScript() const;
  /// The view created its web view and its channel (a QQmlWebChannel), in the profile named
  /// `profile`, which admits outside pages while the view lives.
  Q_INVOKABLE void attach(QObject* view, QObject* channel, const QString& profile);
  /// The view goes (its web view with it).
  Q_INVOKABLE void detach(QObject* view);
  /// A main-frame load ended (`url`: where it ended, after redirects).
  Q_INVOKABLE void loadEnded(const QUrl& url);
  /// What a navigation does: true loads it; false cancels it (a handed-over link, through the
  /// window's link opener, or a cancelled one).
  Q_INVOKABLE bool navigate(const QUrl& url, bool mainFrame);
  /// A window the page asks for: http and https open in the browser when a person's click
  /// asked for it; a page's own script opens nothing, nor does any other scheme.
  Q_INVOKABLE void openWindow(const QUrl& url, bool userInitiated);
  Q_INVOKABLE void setCanGoBack(bool can);
  /// The main frame's address changed (a load, or a step in its history).
  Q_INVOKABLE void moved() { emit historyMoved(); }

signals:
  /// An event of the app's page.
  void received(const QString& type, const QJsonObject& data);
  void canGoBackChanged();
  void originChanged();
  /// The view moved in its history (goBack waits for it).
  void historyMoved();

private:
  struct Held
  {
    QString origin;
    QString document;
    MiniAppEvent event;
  };

  void receive(const QString& key, const QString& document, const QJsonValue& arguments);
  void deliver(const QString& document, const MiniAppEvent& event);
  void queue(const QString& script);
  void flush();
  QString viewOrigin() const;
  bool opensLink(const QUrl& url) const;

  MiniAppBridge bridge_;
  QString key_;
  QPointer<QObject> view_;
  QString origin_;
  bool pinned_ = false;
  QString document_;
  bool canGoBack_ = false;
  /// Events that arrived before the first load ended, with the origin shown then.
  std::vector<Held> held_;
  /// Scripts of send() and answer() gathered for the page.
  QString queued_;
  bool outsideOpen_ = false;
  QString profile_;
};

} // namespace quorel
