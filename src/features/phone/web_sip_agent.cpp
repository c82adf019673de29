/*
 * Drives a phone agent that lives in the media page: commands go out as JSON under the agent's
 * page id, and the page's JSON reports are checked and emitted again as signals. start() keeps its
 * command so that onPageLost() can send it to the next page, after failing the calls remembered
 * from earlier reports. stop() forgets that command and releases the admitted address. Without a
 * host, start() throws and the other commands are dropped silently.
 */
#include "features/phone/web_sip_agent.h"

#include "base/log.h"
#include "platform/web/media_host.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

void logSipPage(const QString& what)
{
  logFailure(u"phone page: ", what);
}

std::optional<SipRegistration> sipRegistrationNamed(const QString& name)
{
  if (name == "registered"_L1)
    return SipRegistration::registered;
  if (name == "unregistered"_L1)
    return SipRegistration::unregistered;
  if (name == "failed"_L1)
    return SipRegistration::failed;
  if (name == "none"_L1)
    return SipRegistration::none;
  // No value differs from SipRegistration::none: "none" is a state that gets signalled, while an
  // unknown word is logged and skipped by onMessage().
  return std::nullopt;
}

std::optional<SipTransport> sipTransportNamed(const QString& name)
{
  if (name == "connecting"_L1)
    return SipTransport::connecting;
  if (name == "connected"_L1)
    return SipTransport::connected;
  if (name == "disconnected"_L1)
    return SipTransport::disconnected;
  return std::nullopt;
}

/// {"id", "incoming", "user", "name"}; none when a member has the wrong type or the id is empty.
std::optional<SipCall> sipCallOf(const QJsonValue& json)
{
  if (!json.isObject())
    return std::nullopt;
  const QJsonObject o = json.toObject();
  const QJsonValue id = o.value("id"_L1);
  const QJsonValue incoming = o.value("incoming"_L1);
  const QJsonValue user = o.value("user"_L1);
  const QJsonValue name = o.value("name"_L1);
  // A missing member reads as undefined and fails its type test, so all four must be present. The
  // user and the name may be empty strings; the id may not.
  if (!id.isString() || id.toString().isEmpty() || !incoming.isBool() || !user.isString() ||
      !name.isString())
    return std::nullopt;
  return SipCall{.id = id.toString(),
                 .incoming = incoming.toBool(),
                 .remoteUser = user.toString(),
                 .remoteName = name.toString()};
}

class PageSipAgents final : public SipAgentFactory
{
public:
  explicit PageSipAgents(Scope& scope)
      : scope_(scope)
  {}

  std::unique_ptr<SipUserAgent> make() override
  {
    // The host is read for each agent: it is new with each account.
    return std::make_unique<WebSipAgent>(&scope_.read(mediaHostProvider));
  }

private:
  // make() reads the scope on each call, so the scope must outlive the factory.
  Scope& scope_;
};

} // namespace

WebSipAgent::WebSipAgent(MediaHost* host, QObject* parent)
    : SipUserAgent(parent)
    , host_(host)
{
  // An agent without a host can still be constructed. It keeps id 0 and has no connections, and
  // start() is where the lack is reported.
  if (!host)
    return;
  id_ = host->openPhone();
  connect(host, &MediaHost::phoneMessage, this, &WebSipAgent::onMessage);
  connect(host, &MediaHost::pageLost, this, &WebSipAgent::onPageLost);
}

WebSipAgent::~WebSipAgent()
{
  // An owner may drop a started agent without stopping it: the page is told to stop and the
  // address is released here. For an agent that is not started this does nothing.
  stop();
}

QJsonObject WebSipAgent::startCommand(const SipSettings& s)
{
  QJsonArray ice;
  for (const QString& server : s.iceServers)
    ice.append(QJsonObject{{u"urls"_s, server}});
  // A missing password crosses as JSON null, which stays distinct from an empty string.
  return QJsonObject{
      {u"op"_s, u"start"_s},
      {u"ws_url"_s, s.webSocketUrl},
      {u"uri"_s, s.uri},
      {u"authorization_user"_s, s.authorizationUser},
      {u"password"_s, s.password ? QJsonValue(*s.password) : QJsonValue(QJsonValue::Null)},
      {u"display_name"_s, s.displayName},
      {u"user_agent"_s, s.userAgent},
      {u"register"_s, s.registers},
      {u"dtmf"_s, s.dtmfByInfo ? u"INFO"_s : u"RFC2833"_s},
      {u"ice_servers"_s, ice},
  };
}

void WebSipAgent::start(const SipSettings& settings)
{
  const QUrl address(settings.webSocketUrl);
  const QString scheme = address.scheme().toLower();
  if (!address.isValid() || address.host().isEmpty() || (scheme != "ws"_L1 && scheme != "wss"_L1))
    throw SipStartError("the WebSocket address is not a ws or wss address");
  if (!host_)
    throw SipStartError("there is no media page");
  // A restart has to stop first: once admitted_ is overwritten, the earlier address could no
  // longer be released.
  stop();
  admitted_ = address;
  // The address is admitted before the start command goes out, so that the page may already reach
  // it when the agent connects.
  host_->admit(address);
  started_ = true;
  startCommand_ = startCommand(settings);
  send(startCommand_);
}

void WebSipAgent::stop()
{
  if (!started_)
    return;
  // With the flag down, a lost page no longer starts the agent again. calls_ is kept, so calls
  // whose end has not been reported yet are still failed if the page goes.
  started_ = false;
  startCommand_ = {};
  send({{u"op"_s, u"stop"_s}});
  if (host_ && !admitted_.isEmpty())
    host_->release(admitted_);
  admitted_.clear();
}

void WebSipAgent::call(const QString& target)
{
  send({{u"op"_s, u"call"_s}, {u"target"_s, target}});
}

void WebSipAgent::answer(const QString& callId)
{
  send({{u"op"_s, u"answer"_s}, {u"call"_s, callId}});
}

void WebSipAgent::terminate(const QString& callId, int status)
{
  send({{u"op"_s, u"terminate"_s}, {u"call"_s, callId}, {u"status"_s, status}});
}

void WebSipAgent::sendDtmf(const QString& callId, const QString& tones)
{
  send({{u"op"_s, u"dtmf"_s}, {u"call"_s, callId}, {u"tones"_s, tones}});
}

void WebSipAgent::setHeld(const QString& callId, bool held)
{
  send({{u"op"_s, u"hold"_s}, {u"call"_s, callId}, {u"on"_s, held}});
}

void WebSipAgent::setMuted(const QString& callId, bool muted)
{
  send({{u"op"_s, u"mute"_s}, {u"call"_s, callId}, {u"on"_s, muted}});
}

void WebSipAgent::send(const QJsonObject& command)
{
  // host_ turns null when the host is destroyed, and commands after that are dropped without an
  // error.
  if (host_)
    host_->phoneCommand(id_, command);
}

void WebSipAgent::onMessage(int agent, const QJsonObject& m)
{
  // Agents sharing a host all receive its signal, so a report for another id is normal and is not
  // logged.
  if (agent != id_)
    return;
  const QString kind = m.value(u"kind").toString();
  if (kind == "registration"_L1) {
    // A branch returns only once its signal went out. An unknown state falls through to the log
    // line at the end, as an unknown kind does.
    if (const auto state = sipRegistrationNamed(m.value(u"state").toString())) {
      emit registrationChanged(*state);
      return;
    }
  } else if (kind == "transport"_L1) {
    if (const auto state = sipTransportNamed(m.value(u"state").toString())) {
      emit transportChanged(*state);
      return;
    }
  } else if (kind == "call"_L1) {
    const std::optional<SipCall> call = sipCallOf(m.value(u"call"));
    const std::optional<SipCallEvent> event = sipCallEventNamed(m.value(u"event").toString());
    if (call && event) {
      SipStream stream;
      // A missing or mistyped stream reads as an empty object, so the event still goes out, with
      // an empty stream id and local false.
      if (*event == SipCallEvent::remoteStream) {
        const QJsonObject s = m.value(u"stream").toObject();
        stream = {.id = s.value(u"id").toString(), .local = s.value(u"local").toBool()};
      }
      // calls_ is brought up to date before the signal, and no member is touched after it, so a
      // listener may delete the agent. A repeated id replaces the stored call, which keeps the
      // latest details for onPageLost().
      if (*event == SipCallEvent::ended || *event == SipCallEvent::failed)
        calls_.remove(call->id);
      else
        calls_.insert(call->id, *call);
      emit callStateChanged(*call, *event, stream);
      return;
    }
  }
  logSipPage(u"a report of the wrong shape was skipped"_s);
}

void WebSipAgent::onPageLost()
{
  // A listener may delete the agent during any signal below, so self is tested after each one
  // before a member is used again.
  QPointer<WebSipAgent> self(this);
  // The page's calls and registration went with it.
  const QHash<QString, SipCall> lost = std::exchange(calls_, {});
  // The calls were moved out first: calls_ is already empty while listeners run, so a change they
  // cause there cannot disturb this loop, and no call is failed twice.
  for (const SipCall& call : lost) {
    emit callStateChanged(call, SipCallEvent::failed, {});
    if (!self)
      return;
  }
  emit transportChanged(SipTransport::disconnected);
  if (!self)
    return;
  emit registrationChanged(SipRegistration::unregistered);
  // Tested after the listeners ran: if one of them called stop(), started_ is false and the agent
  // stays stopped.
  if (self && started_ && host_)
    host_->phoneCommand(id_, startCommand_);
}

const Provider<SipAgentFactory> sipAgentFactoryProvider{
    [](Scope& s) -> std::unique_ptr<SipAgentFactory> { return std::make_unique<PageSipAgents>(s); },
    "sipAgentFactory"};

} // namespace quorel
