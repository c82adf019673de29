#pragma once

// One open mini app of a window: the launch that opened it and what its page tells the chrome
// around it (the bot's name, whether it wants a back button, what back and close do). Shared,
// never copied: the window's list of open apps (or a chat's bot tabs) holds it, its page writes
// it and the chrome reads it.
//
//   std::shared_ptr<MiniAppSession> session = newMiniAppSession(scope, launch);
//   session->label();   // the button's text, else the title, else the bot's name, else the host

#include "base/scope.h"
#include "shell/windows/mini_app_launch.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace quorel {

class MiniAppSession : public QObject
{
  Q_OBJECT
  Q_PROPERTY(qint64 id READ id CONSTANT)
  Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
  Q_PROPERTY(QString label READ label NOTIFY titleChanged)
  Q_PROPERTY(bool backVisible READ backVisible WRITE setBackVisible NOTIFY backVisibleChanged)

public:
  MiniAppSession(qint64 id, MiniAppLaunch launch);

  /// Unique among the sessions of the window; never reused.
  qint64 id() const { return id_; }
  const MiniAppLaunch& launch() const { return launch_; }

  /// The bot's name as the server told the page; empty at first.
  const QString& title() const { return title_; }
  void setTitle(const QString& title);

  /// The launch's button text if any, else the title, else the bot's name, else the host of
  /// the launch's address (empty for an address without one).
  QString label() const;

  /// Whether the app wants its back button; false at first.
  bool backVisible() const { return backVisible_; }
  void setBackVisible(bool visible);

  /// What the back button runs, and the page's own close (which may ask first); set by the
  /// page, empty until then.
  const std::function<void()>& onBack() const { return onBack_; }
  void setOnBack(std::function<void()> back) { onBack_ = std::move(back); }
  const std::function<void()>& onClose() const { return onClose_; }
  void setOnClose(std::function<void()> close) { onClose_ = std::move(close); }

signals:
  void titleChanged();
  void backVisibleChanged();

private:
  const qint64 id_;
  const MiniAppLaunch launch_;
  QString title_;
  bool backVisible_ = false;
  std::function<void()> onBack_;
  std::function<void()> onClose_;
};

/// The window's session numbers: each read gives the next.
class MiniAppSessionIds
{
public:
  qint64 next() { return next_++; }

private:
  qint64 next_ = 1;
};

extern const Provider<MiniAppSessionIds> miniAppSessionIdsProvider;

/// A new session of `launch`, numbered by the window of `scope`.
std::shared_ptr<MiniAppSession> newMiniAppSession(Scope& scope, MiniAppLaunch launch);

} // namespace quorel
