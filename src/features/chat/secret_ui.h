#pragma once

// What the conversation view adds for secret chats: the texts of a chat's state, the
// introduction's test, the automatic acceptance of a chat offered to this user, the
// self-destruct timer menu and the start of a new secret chat.
//
//   SecretAcceptance accepting;                      // one per opened chat page
//   accepting.setRepository(repo);
//   accepting.update(row);                           // every delivery of the room's row
//   showSecretTimer(scope, this, row);               // the header's menu entry
//   startSecretChat(scope, page, userId);            // a person's page
//
// The keys, the sealing and the chat's transitions are the secret-chat store's and the
// repository's (chat/secret/secret.h, ChatRepository); this only shows their results and asks
// for them. Without a repository or a secret-chat store the timer menu and the start do
// nothing, and a chat is never accepted.

#include "features/chat/chat_page.h"
#include "kit/action_option.h"
#include "store/records.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace quorel {

class ChatRepository;
class MessageWindowModel;
class S;
class Scope;

// ---- the state of a chat ----

/// The line the bottom area shows in place of the composer ("" for SecretText::None).
QString secretTextOf(SecretText text, const S& s);

/// Whether the secret chat's introduction takes the place of the message list: the room is a
/// secret chat, its messages have loaded, and every listed message is a system message (the
/// loader and rows on their way out do not count).
bool showsSecretIntro(const QString& type, bool loaded, const MessageWindowModel& rows);

// ---- the self-destruct timer ----

/// One entry of the timer menu: the seconds sent and its label.
struct SecretTimerChoice
{
  int seconds = 0;
  QString en;
  QString fa;
};

/// The timer menu's entries, in the order shown: Off, 5 and 30 seconds, a minute, an hour, a
/// day and 7 days.
const QList<SecretTimerChoice>& secretTimerChoices();

/// The timer of a secret chat's row, in seconds: its secret object's `ttl_seconds`, 0 when
/// absent (or the object is not JSON).
int secretTimerOf(const db::Room& room);

/// The menu's entries for a chat whose timer is `current`: the current one with a check icon,
/// the others with a timer icon, each keyed by its seconds as decimal text.
QList<ActionOption> secretTimerOptions(int current, const S& s);

/// The seconds of a chosen entry's key; none when the key is not a whole number.
std::optional<int> secretTimerSeconds(const QString& key);

/// Shows the timer menu of `room` as a bottom sheet on the window's navigator. A dismissal
/// ends there; a choice is sent to the server, the current value too. A failure is the toast
/// "Something went wrong" while `context` is still there.
QCoro::Task<> showSecretTimer(QPointer<Scope> scope, QPointer<QObject> context, db::Room room);

// ---- a new chat ----

/// Starts a secret chat with the user `userId` on this device and, while `context` is still
/// there, goes to its room; a failure is the toast "Something went wrong" while `context` is
/// there.
QCoro::Task<> startSecretChat(QPointer<Scope> scope, QPointer<QObject> context, qint64 userId);

// ---- acceptance ----

/// A secret chat offered to this user is accepted by opening it, one request at a time.
///
/// Each attempt makes and keeps a new key pair, so a failure is not tried again on its own:
/// not by the rebuild it causes nor by deliveries of an unchanged row. The next attempt waits
/// for a change of the room's row from the server (the columns only this device writes do not
/// count), or a new opening of the chat, which makes a new object.
/// Once an attempt succeeded, none follows for the life of the object.
class SecretAcceptance : public QObject
{
  Q_OBJECT

public:
  explicit SecretAcceptance(QObject* parent = nullptr);
  ~SecretAcceptance() override;

  /// The account's repository; without one, or without its secret-chat store, nothing is
  /// accepted.
  void setRepository(ChatRepository* repository);
  /// The room's row as the page has it now. Starts an acceptance when the row is a secret chat
  /// this user is invited to, no attempt is out or has succeeded, and the row differs from the
  /// one the last failed attempt was made with in more than the columns this device writes.
  void update(const std::optional<db::Room>& row);

  /// An acceptance is out or has succeeded.
  bool accepting() const { return inFlight_ || accepted_; }
  bool inFlight() const { return inFlight_; }
  /// Attempts started since this object was made.
  int attempts() const { return attempts_; }

signals:
  /// An attempt ended: accepted, or failed.
  void finished(bool accepted);

private:
  QPointer<ChatRepository> repo_;
  bool inFlight_ = false;
  bool accepted_ = false;
  int attempts_ = 0;
  /// The row the last attempt was made with.
  std::optional<db::Room> tried_;
};

} // namespace quorel
