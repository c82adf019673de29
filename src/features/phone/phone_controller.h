#pragma once

// PhoneController (`phoneProvider`, the main window's scope, built on the repository: a new one
// with each sign-in, sign-out or account): the desk phone of the signed-in account.
//
//   PhoneController& phone = scope.read(phoneProvider);
//   connect(&phone, &PhoneController::changed, ...);       // a new state() on every change
//   phone.dial(u"+98 (21) 555-12.34"_s);                    // dials +98215551234
//   phone.answer(); phone.toggleHold(); phone.dtmf(u"5#"_s); phone.hangUp();
//
// On the next turn after it is made the controller fetches the account's SIP account (GET
// /me/sip) and, when it is enabled and complete, starts a user agent (sip_user_agent.h) with
// it and mirrors its registration in `status`. One call at a time: a second incoming call is
// turned away with 486 and changes nothing. Incoming calls ring (Sounds) until answered or
// ended; the other party's name is looked up on the server (GET /sip/extensions/<n>) for every
// dial and incoming call. Each finished call goes first into the account's call log (at most
// 100 entries, newest first), kept in the preferences under accountPrefKey("phone_log").
//
// No operation throws; each does nothing when there is nothing to act on. The controller stops
// listening to its agent before it stops it (a stopped agent's late events change nothing).
// The SIP password goes to the agent only: it is never logged, stored or shown.

#include "base/clock.h"
#include "base/scope.h"
#include "features/phone/sip_user_agent.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace quorel {

class CallsApi;
class PrefsStore;
class Sounds;

/// The phone's registration; views branch on this order.
enum class PhoneStatus
{
  off,
  connecting,
  registered,
  failed,
};

/// One finished call of the log.
struct CallLogEntry
{
  QString number{};
  QString name{};
  bool incoming = false;
  /// When the call ended (local time).
  QDateTime at{};
  /// Whole seconds from the first answer to the end; 0 when never answered.
  qint64 seconds = 0;
  /// Received and never answered.
  bool missed = false;

  /// {"n", "m", "i", "a", "s", "x"} in that order; `a` local, with milliseconds.
  QByteArray toJson() const;
  /// None when `n` or `a` is missing or a member has the wrong type.
  static std::optional<CallLogEntry> fromJson(const QJsonValue& json);

  bool operator==(const CallLogEntry&) const = default;
};

/// The stored form of a log (a JSON array of entries) and back; a log that cannot be read
/// whole is empty.
QByteArray callLogText(const QList<CallLogEntry>& log);
QList<CallLogEntry> readCallLog(const QString& text);

/// The phone as it stands; a new one replaces the old on every change.
struct PhoneState
{
  PhoneStatus status = PhoneStatus::off;
  QString extension{};
  /// The current call; at most one.
  std::optional<SipCall> call{};
  /// The last event of the current call that changed it.
  std::optional<SipCallEvent> callState{};
  bool incoming = false;
  bool muted = false;
  bool held = false;
  QString number{};
  QString name{};
  /// When the current call was first answered (local time); none while it rings.
  std::optional<QDateTime> since{};
  /// The other party's audio stream (its id in the agent).
  std::optional<QString> remote{};
  /// Newest first, at most 100.
  QList<CallLogEntry> log{};

  /// The fields a copy may change; each one not given keeps its value. `clearCall` resets the
  /// call's fields (call, callState, since, remote, incoming, muted, held, number, name)
  /// whatever else is given.
  struct Changes
  {
    std::optional<PhoneStatus> status{};
    std::optional<QString> extension{};
    std::optional<SipCall> call{};
    std::optional<SipCallEvent> callState{};
    std::optional<bool> incoming{};
    std::optional<bool> muted{};
    std::optional<bool> held{};
    std::optional<QString> number{};
    std::optional<QString> name{};
    std::optional<QDateTime> since{};
    std::optional<QString> remote{};
    std::optional<QList<CallLogEntry>> log{};
    bool clearCall = false;
  };
  PhoneState copyWith(const Changes& changes) const;

  bool operator==(const PhoneState&) const = default;
};

class PhoneController : public QObject
{
  Q_OBJECT
public:
  static constexpr int logLimit = 100;
  static constexpr int busyHere = 486;
  static constexpr int decline = 603;

  /// `calls` is none while signed out (the phone stays off); `logKey` is the account's log key
  /// ("" while signed out: the log is empty and never written).
  PhoneController(CallsApi* calls, SipAgentFactory& agents, Sounds& sounds, Clock& clock,
                  std::shared_ptr<PrefsStore> prefs, QString logKey, QObject* parent = nullptr);
  /// Stops the user agent it started.
  ~PhoneController() override;

  const PhoneState& state() const { return state_; }
  /// The agent this controller started, none before (tests look at it).
  SipUserAgent* agent() const { return agent_.get(); }

  /// Completes once the call is handed to the agent, or at once when nothing is done.
  QCoro::Task<> dial(QString typed);
  void answer();
  void hangUp();
  void dtmf(const QString& tones);
  void toggleHold();
  void toggleMute();

  /// What dial() keeps of a typed number: digits, "*", "#" and "+".
  static QString dialable(const QString& typed);
  /// The agent's settings for a SIP account as GET /me/sip gave it; none when the phone stays
  /// off (not enabled, no WebSocket address, no extension or domain).
  static std::optional<SipSettings> settingsFor(const QJsonObject& account);

signals:
  void changed();

private:
  QCoro::Task<> start();
  void detach();
  void setState(PhoneState state);
  void patch(const PhoneState::Changes& changes) { setState(state_.copyWith(changes)); }
  bool isCurrent(const QString& callId) const { return state_.call && state_.call->id == callId; }
  void onRegistration(SipRegistration registration);
  void onTransport(SipTransport transport);
  void onCallEvent(const SipCall& call, SipCallEvent event, const SipStream& stream);
  void onNewCall(const SipCall& call);
  QCoro::Task<> nameIncoming(QString callId, QString number);
  QCoro::Task<QString> nameOf(QString number);
  QList<CallLogEntry> loadLog() const;
  void addLog(const CallLogEntry& entry);
  QDateTime now() const { return clock_.now().toLocalTime(); }

  CallsApi* calls_;
  SipAgentFactory& agents_;
  Sounds& sounds_;
  Clock& clock_;
  std::shared_ptr<PrefsStore> prefs_;
  QString logKey_;
  PhoneState state_;
  std::unique_ptr<SipUserAgent> agent_;
  /// Tells the agents apart: each start gets the next one.
  quint64 agentSerial_ = 0;
  QList<QMetaObject::Connection> listening_;
};

extern const Provider<PhoneController> phoneProvider;

} // namespace quorel
