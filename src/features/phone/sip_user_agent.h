#pragma once

// SipUserAgent: the desk phone's SIP user agent, as the phone controller relies on it.
//
//   std::unique_ptr<SipUserAgent> agent = scope.read(sipAgentFactoryProvider).make();
//   connect(agent.get(), &SipUserAgent::callStateChanged, ...);   // listen before starting
//   agent->start(settings);                                       // throws SipStartError
//   agent->call(u"102"_s);                                        // audio only
//   agent->terminate(callId, 486);
//   agent->stop();
//
// The agent registers over SIP-over-WebSocket with digest authentication, places and receives
// audio-only calls with WebRTC media, and reports what happens on the three signals below,
// on the UI event loop, one at a time. A call is known by its id; the agent says which
// direction it runs and who the other party is with every event of it. A bare number given
// to call() becomes a SIP address in the account's domain. The agent recovers a lost
// WebSocket connection by itself. After stop() it may still report its unregistration and the
// end of its calls.
//
// The application's agent runs in the media page (WebSipAgent); tests give their own factory.

#include "base/scope.h"

#include <QList>
#include <QObject>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

namespace quorel {

/// What the user agent is started with.
struct SipSettings
{
  QString webSocketUrl{};
  /// "sip:" + extension + "@" + domain.
  QString uri{};
  QString authorizationUser{};
  /// As the server sent it (none for null); handed to the agent only.
  std::optional<QString> password{};
  QString displayName{};
  QString userAgent{};
  bool registers = true;
  /// DTMF tones go as SIP INFO requests.
  bool dtmfByInfo = true;
  /// One STUN or TURN address per server, in order.
  QStringList iceServers{};

  bool operator==(const SipSettings&) const = default;
};

/// A call as the agent reports it.
struct SipCall
{
  QString id{};
  bool incoming = false;
  /// The user part of the other party's SIP address ("" when absent).
  QString remoteUser{};
  /// The other party's display name in the signalling ("" when absent).
  QString remoteName{};

  bool operator==(const SipCall&) const = default;
};

/// The kinds of a call's events.
enum class SipCallEvent
{
  newCall,
  connecting,
  progress,
  accepted,
  confirmed,
  ended,
  failed,
  hold,
  unhold,
  muted,
  unmuted,
  transferRequest,
  remoteStream,
};
/// "newCall", "connecting", ... ; the names the media page reports them by.
QString sipCallEventName(SipCallEvent event);
std::optional<SipCallEvent> sipCallEventNamed(const QString& name);

enum class SipRegistration
{
  none,
  registered,
  unregistered,
  failed,
};

enum class SipTransport
{
  connecting,
  connected,
  disconnected,
};

/// A stream of a call (`remoteStream` events): whose it is and its id in the agent.
struct SipStream
{
  QString id{};
  bool local = false;
};

/// Starting the agent failed (settings it refuses).
class SipStartError : public std::exception
{
public:
  explicit SipStartError(QByteArray reason)
      : reason_(std::move(reason))
  {}
  const char* what() const noexcept override { return reason_.constData(); }

private:
  QByteArray reason_;
};

class SipUserAgent : public QObject
{
  Q_OBJECT
public:
  using QObject::QObject;

  /// Starts registering. Throws SipStartError for settings the agent refuses.
  virtual void start(const SipSettings& settings) = 0;
  virtual void stop() = 0;
  /// Calls `target` (a number or extension), audio only.
  virtual void call(const QString& target) = 0;
  virtual void answer(const QString& callId) = 0;
  /// Ends, declines or cancels the call with a SIP status code.
  virtual void terminate(const QString& callId, int status) = 0;
  virtual void sendDtmf(const QString& callId, const QString& tones) = 0;
  virtual void setHeld(const QString& callId, bool held) = 0;
  virtual void setMuted(const QString& callId, bool muted) = 0;

signals:
  void registrationChanged(quorel::SipRegistration state);
  void transportChanged(quorel::SipTransport state);
  /// `stream` is set for remoteStream events only.
  void callStateChanged(const quorel::SipCall& call, quorel::SipCallEvent event,
                        const quorel::SipStream& stream);
};

/// Makes the phone's user agents.
class SipAgentFactory
{
public:
  virtual ~SipAgentFactory() = default;
  virtual std::unique_ptr<SipUserAgent> make() = 0;
};

/// The main window's user agents: in its media page (WebSipAgent), unless a test gives its own.
extern const Provider<SipAgentFactory> sipAgentFactoryProvider;

} // namespace quorel
