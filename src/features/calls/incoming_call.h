#pragma once

// IncomingCallListener: the main window's incoming room calls. It listens to the "call" frames
// of the signed-in account's realtime link, shows the incoming-call card with the ring tone,
// opens the call page when the user accepts, and says how a running call of the window ended.
//
//   auto listener = std::make_shared<IncomingCallListener>(scope);  // a main-window service
//   listener->onSignal(frame);                                      // what the link hands over
//
// It follows the repository: at every sign-in, sign-out or change of account the old
// account's frames stop reaching it before the new account's are listened to, so a signed-out
// account never rings. One card at a time: further rings, for any room, are ignored while it
// shows. The card is an overlay route of the root navigator ("incoming-call"): Accept closes it
// with true and goes to "/call/<room>" (joined without ringing, camera off); Decline, Escape,
// the 45-s time-out and an "end" frame for its room close it without an answer to the server.
// The card stays under the screen lock, which is drawn above the navigator: the tone rings, the
// caller stays hidden until the lock opens.

#include "base/clock.h"
#include "base/scope.h"
#include "chat/chat_providers.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace quorel {

class AccountRepository;
class ChatRepository;
class NavRoute;
class Sounds;
enum class CallEnd;

/// What a "call" frame says, once it passes the rules of its members.
struct CallSignal
{
  enum class Kind
  {
    ring,
    end,
  };
  Kind kind = Kind::ring;
  qint64 room = 0;
  /// The caller; none when missing or not an integer.
  std::optional<qint64> from{};
  /// The caller's name as sent (cut to kMaxName characters); empty when missing.
  QString fromName{};
  bool video = false;

  static constexpr int kMaxName = 512;

  bool operator==(const CallSignal&) const = default;
};

/// The frame as a signal; none when "kind" is neither "ring" nor "end" or "room" is not a
/// positive integer. A member of another type counts as missing; "video" is only the literal
/// true.
std::optional<CallSignal> readCallSignal(const QJsonObject& frame);

class IncomingCallListener : public QObject
{
  Q_OBJECT
public:
  /// A card rings at most this long.
  static constexpr int kRingMs = 45'000;
  /// The card's view.
  static QUrl cardUrl();

  /// Listens to the window's repository from the next turn of the event loop on.
  explicit IncomingCallListener(Scope& scope, QObject* parent = nullptr);
  /// Stops the tone of a card still ringing and closes the card.
  ~IncomingCallListener() override;

  /// Listens to `account`'s repository's call frames (none: to nothing).
  void attach(AccountRepository* account);
  /// One "call" frame of the listened repository.
  void onSignal(const QJsonObject& frame);

  /// A card is showing.
  bool ringing() const { return ringing_; }
  /// The room of the ringing card; 0 while none rings.
  qint64 ringingRoom() const { return ringing_ ? room_ : 0; }
  /// The card's route while it shows.
  NavRoute* card() const { return card_; }

signals:
  /// The card closed: accepted or not (tests follow it).
  void answered(qint64 room, bool accepted);

private:
  void attachCurrent();
  void ring(const CallSignal& signal);
  void cardClosed(qint64 room, bool accepted);
  void readCaller();
  void reportEnd(CallEnd end);
  bool hasContext() const;
  Sounds* sounds() const;

  Scope& scope_;
  QPointer<ChatRepository> repo_;
  /// Parent of the connection to the current repository.
  std::unique_ptr<QObject> subscription_;
  bool ringing_ = false;
  qint64 room_ = 0;
  QPointer<NavRoute> card_;
  std::unique_ptr<ClockTimer> timeout_;
  /// The caller's row while the card shows (its picture).
  std::shared_ptr<Watched<std::optional<db::User>>> caller_;
  QPointer<Sounds> ringingOn_;
};

} // namespace quorel
