#pragma once

// MediaHost: the page that runs the call libraries, as the rest of the application sees it
// (`mediaHostProvider`, a member of the main window's scope, made on first use and new with
// each account).
//
// Its view (Quorel.Web's MediaHostView, in the main window's root) loads pageUrl() into the
// account's web profile with the host's bridge on its web channel and reports what the page
// does through the invokable methods below. The rooms of calls (WebMediaRoom) talk to the page
// through the host:
//
//   MediaHost& host = scope.read(mediaHostProvider);
//   const int room = host.openRoom();
//   connect(&host, &MediaHost::roomMessage, this, [](int room, const QJsonObject& m) { ... });
//   QCoro::Task<MediaReply> sent = host.send({.op = MediaCommand::Op::StartAudio, .room = room});
//   const MediaReply r = co_await std::move(sent);
//
// send() waits until the page is ready (at most readyLimitMs) and then for its answer (at
// most replyLimitMs); a page that is not there, goes away or does not answer gives a failed
// reply of kind "other". A crashed page's rooms hear pageLost() and the page loads again.
//
// The page proves itself by its origin and by the key it was loaded with (in the fragment of
// its address, new with each load); a message without both, or while the view shows any
// other page, is ignored with one log line. Messages of the wrong shape are skipped, one log
// line each.

#include "base/clock.h"
#include "base/scope.h"
#include "base/shared_result.h"
#include "platform/web/media_bridge.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <unordered_map>

namespace quorel {

/// The page's answer to a command: ok, or not with the page's `error` object ({"kind":
/// "media" | "signal" | "other", "class", "reason"}); the whole message is kept.
struct MediaReply
{
  bool ok = false;
  QJsonObject message;

  /// A failed reply of kind "other" with `errorClass`.
  static MediaReply failure(const QString& errorClass);
};

/// A command to one room of the page.
struct MediaCommand
{
  enum class Op
  {
    Connect,
    StartAudio,
    Microphone,
    Camera,
    Screen,
    Disconnect,
  };

  Op op = Op::StartAudio;
  int room = 0;
  /// Connect: the media server's address and the token (an argument of the bridge only).
  QString url{};
  QString token{};
  /// Microphone, Camera, Screen: on or off.
  bool on = false;
};

class MediaHost : public QObject
{
  Q_OBJECT
  Q_PROPERTY(QUrl pageUrl READ pageUrl NOTIFY pageUrlChanged)

public:
  static constexpr int readyLimitMs = 30'000;
  static constexpr int replyLimitMs = 60'000;

  /// `profileName`: the storage name of the account's web profile ("" off the record).
  MediaHost(QString profileName, Clock& clock, QObject* parent = nullptr);
  ~MediaHost() override;

  const QString& profileName() const { return profileName_; }
  MediaBridge* bridge() const { return bridge_.get(); }
  /// The page with the key of its current load.
  QUrl pageUrl() const;
  /// The page is loaded and its bridge is up.
  bool isReady() const { return ready_->isDone(); }
  /// The call library's version as the page reported it; empty without the library.
  const QString& libraryVersion() const { return libraryVersion_; }

  // ---- what the view reports ----

  /// The view that shows the page (its QML item; it loads pageUrl()) and its web channel, on
  /// which the bridge is published.
  Q_INVOKABLE void attachView(QObject* view, QObject* channel);
  /// The page finished loading (`ok` false: it failed).
  Q_INVOKABLE void pageLoaded(bool ok);
  /// The page's renderer ended: the page loads again, its rooms hear pageLost().
  Q_INVOKABLE void rendererGone();
  /// A console message of the page: a fixed line is logged, never the message.
  Q_INVOKABLE void consoleMessage(int level, const QUrl& source, int line);
  /// Whether `feature` (a value of the view's Feature enumeration) is granted to `origin`.
  Q_INVOKABLE bool grants(const QUrl& origin, int feature) const;
  /// Whether the view may go to `url`.
  Q_INVOKABLE bool admitsNavigation(const QUrl& url, bool mainFrame) const;
  /// The view refused something the page asked for ("window", "certificate"): logged.
  Q_INVOKABLE void refused(const QString& what) const;

  // ---- rooms ----

  /// A new room id of this page.
  int openRoom() { return ++lastRoom_; }
  /// Sends a command to the page once it is ready and waits for its answer.
  QCoro::Task<MediaReply> send(MediaCommand command);
  /// Has the page draw a room's tiles where the view is placed (no answer; nothing before
  /// the page is ready).
  void showTiles(int room, const QJsonObject& layout);
  /// The page may reach `address`'s host until the same number of releases.
  void admit(const QUrl& address);
  void release(const QUrl& address);
  // ---- phone agents ----

  /// A new phone agent id of this page.
  int openPhone() { return ++lastPhone_; }
  /// Sends a command to a phone agent of the page; commands wait in order until the page is
  /// ready (a page that goes drops those still waiting).
  void phoneCommand(int agent, const QJsonObject& command);

  /// Runs a script in the page (tests script the page with it); nothing without a view.
  void runScript(const QString& script);

  /// The page's message as the bridge passed it (tests post through here as the page would).
  void receive(const QString& origin, const QString& key, const QJsonValue& message);

signals:
  void pageUrlChanged();
  /// The page became ready, or stopped being ready.
  void readyChanged();
  /// A snapshot or an event of one room.
  void roomMessage(int room, const QJsonObject& message);
  /// The page went away: the media of every room is gone.
  void pageLost();
  /// A report of one phone agent ({"t": "phone", "agent", "kind", ...}).
  void phoneMessage(int agent, const QJsonObject& message);

private:
  struct Pending
  {
    std::shared_ptr<SharedResult<MediaReply>> result;
    std::unique_ptr<ClockTimer> limit;
  };

  void finish(int request, MediaReply reply);
  void failAll(const QString& errorClass);
  QCoro::Task<bool> whenReady();

  QString profileName_;
  Clock& clock_;
  std::unique_ptr<MediaBridge> bridge_;
  QPointer<QObject> view_;
  QString key_;
  /// Done (true) once the page is ready; a wait that ran out gets false.
  std::shared_ptr<SharedResult<bool>> ready_;
  std::unique_ptr<ClockTimer> readyLimit_;
  QString libraryVersion_;
  int lastRoom_ = 0;
  int lastPhone_ = 0;
  /// Phone commands waiting for the page.
  QList<std::pair<int, QJsonObject>> phoneQueue_;
  int lastRequest_ = 0;
  std::unordered_map<int, Pending> pending_;
  QList<QUrl> admitted_;
};

/// The main window's media page of the signed-in account.
extern const Provider<MediaHost> mediaHostProvider;

/// Where the window's views find the media host while it exists (the host puts itself here).
class WebHosts : public QObject
{
  Q_OBJECT
public:
  using QObject::QObject;

  MediaHost* media() const { return media_; }
  void setMedia(MediaHost* host);

signals:
  void mediaChanged();

private:
  QPointer<MediaHost> media_;
};

extern const Provider<WebHosts> webHostsProvider;

} // namespace quorel
