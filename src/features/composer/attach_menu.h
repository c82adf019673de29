#pragma once

// The attachment menu's bots: in which kinds of chat a bot's app works, which chats the
// "open in which chat?" sheet offers, where the wide panel's card sits, and the window's list
// of the account's bots (attachMenuProvider), fetched when first read and again after each
// invalidate().
//
//   AttachMenu& menu = scope.read(attachMenuProvider);
//   for (const AttachMenuBot& bot : menu.bots())       // empty while it loads
//     if (worksIn(bot, room)) ...
//   menu.invalidate();                                 // the next reader fetches again
//   co_await toggleAttachBot(scope, bot, true);        // asks first when adding

#include "base/scope.h"
#include "chat/api/users_api.h"
#include "store/records.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>

namespace quorel {

/// The kind of chat `room` is for a bot: "groups", "channels", "self" (a direct chat or saved
/// messages with the bot itself), "bots", "users", or "" (secret chats and anything else).
QString kindOf(const db::Room& room, qint64 botId);

/// The bot's chats hold the room's kind.
bool worksIn(const AttachMenuBot& bot, const db::Room& room);

/// Whether the chat picker offers `room` for opening `bot`: its kind is not "self", is
/// requested and is one of the bot's.
bool fitsAttachChat(const AttachMenuBot& bot, const db::Room& room, const QSet<QString>& requested);

/// The wide panel's card (344 wide in 12 of padding): its left edge at the anchor's x − 8,
/// kept between 8 and the window's width − 376 (never below 8).
qreal attachCardLeft(qreal anchorX, qreal windowWidth);

/// The window's list of the account's attachment-menu bots.
class AttachMenu : public QObject
{
  Q_OBJECT
public:
  explicit AttachMenu(Scope& scope, QObject* parent = nullptr);

  /// What it holds now; empty while it loads, signed out, or when the list failed.
  const QList<AttachMenuBot>& bots() const { return bots_; }
  /// The list, fetched first when it has none since the last invalidate().
  QCoro::Task<QList<AttachMenuBot>> load();
  /// Drops the list: the next reader fetches it again.
  void invalidate();
  /// How many times it was invalidated (tests and views that follow it).
  int generation() const { return generation_; }

signals:
  void changed();

private:
  Scope& scope_;
  QList<AttachMenuBot> bots_;
  bool loaded_ = false;
  int generation_ = 0;
};

extern const Provider<AttachMenu> attachMenuProvider;

/// Adds the bot to the menu (asking first) or removes it (asking nothing): PUT
/// /attach-menu/<bot>, the list invalidated, a toast. True when the change was stored; a
/// failure toasts "Something went wrong" and leaves the list as it was.
QCoro::Task<bool> toggleAttachBot(Scope& scope, AttachMenuBot bot, bool added);

/// Opens the bot's app for `room` (from "attach", no start parameter); returns at once.
void openAttachBot(Scope& scope, const AttachMenuBot& bot, qint64 room);

} // namespace quorel
