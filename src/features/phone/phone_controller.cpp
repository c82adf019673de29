/*
 * Runs the account's SIP phone: it fetches the account, starts a user agent with it, and turns the
 * agent's signals into a PhoneState that announces its changes. The constructor queues start(),
 * which makes and connects the agent; from then on registration, transport and call events patch
 * the state, ring, look up names and write the call log. Commands such as answer() and hangUp()
 * act on the current call through the agent, and the call leaves the state when the agent reports
 * its end. Lookups are coroutines, so after each wait the code checks that the controller, and the
 * call or agent it began with, are still current.
 */
#include "features/phone/phone_controller.h"

#include "account/account_prefs.h"
#include "account/session_notifier.h"
#include "audio/sounds.h"
#include "base/log.h"
#include "base/ordered_json.h"
#include "base/prefs_store.h"
#include "chat/api/calls_api.h"
#include "chat/repository_provider.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

void logPhone(const QString& what)
{
  logFailure(u"phone: ", what);
}

/// A JSON value of an ICE server list as text: texts as they are, anything else as its JSON.
QString phoneIceText(const QJsonValue& value)
{
  if (value.isString())
    return value.toString();
  if (value.isBool())
    return value.toBool() ? u"true"_s : u"false"_s;
  if (value.isDouble()) {
    const double d = value.toDouble();
    // Whole values print as integers, so 1e17 is written out in digits instead of the exponent
    // form the line below would give it.
    if (d == double(qint64(d)))
      return QString::number(qint64(d));
    // Seventeen significant digits are enough to read the same double back, though 0.1 comes out
    // as 0.10000000000000001.
    return QString::number(d, 'g', 17);
  }
  if (value.isArray())
    return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
  if (value.isObject())
    return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
  return u"null"_s;
}

/// A stored end time: local, seconds and then 1 to 6 fraction digits (or none).
std::optional<QDateTime> phoneLogTime(const QString& text)
{
  static const QRegularExpression form(
      uR"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:\.(\d{1,6}))?$)"_s);
  const QRegularExpressionMatch m = form.match(text);
  if (!m.hasMatch())
    return std::nullopt;
  const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  QString fraction = m.captured(7);
  // The fraction is padded on the right and cut to milliseconds: ".5" becomes "500", 500 ms, and
  // ".123456" becomes 123 ms.
  const int ms = fraction.isEmpty() ? 0 : fraction.leftJustified(3, u'0').left(3).toInt();
  const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
  // The pattern checks digits and not ranges, so month 13 or hour 25 gets this far and is refused
  // here.
  if (!date.isValid() || !time.isValid())
    return std::nullopt;
  return QDateTime(date, time, Qt::LocalTime);
}

} // namespace

// ---- the log ----

QByteArray CallLogEntry::toJson() const
{
  // The time is written without an offset, and phoneLogTime() reads it back as local time, so the
  // format here and the pattern there have to change together.
  return OrderedJson::object()
      .insert(u"n"_s, number)
      .insert(u"m"_s, name)
      .insert(u"i"_s, incoming)
      .insert(u"a"_s, at.toLocalTime().toString(u"yyyy-MM-ddTHH:mm:ss.zzz"))
      .insert(u"s"_s, seconds)
      .insert(u"x"_s, missed)
      .toJson();
}

// Number and time are required. Name and seconds may be absent or null, giving an empty name and
// 0, but a wrong type in either refuses the entry. The two flags are true for a JSON true and
// false for anything else.
std::optional<CallLogEntry> CallLogEntry::fromJson(const QJsonValue& json)
{
  if (!json.isObject())
    return std::nullopt;
  const QJsonObject o = json.toObject();
  const QJsonValue n = o.value("n"_L1);
  const QJsonValue m = o.value("m"_L1);
  const QJsonValue a = o.value("a"_L1);
  const QJsonValue s = o.value("s"_L1);
  if (!n.isString() || !a.isString())
    return std::nullopt;
  if (!m.isUndefined() && !m.isNull() && !m.isString())
    return std::nullopt;
  qint64 seconds = 0;
  if (!s.isUndefined() && !s.isNull()) {
    const double d = s.isDouble() ? s.toDouble() : -1;
    // Only whole seconds pass: 12.0 is taken as 12, while 12.5 or "12" refuses the entry.
    if (!s.isDouble() || d != double(qint64(d)))
      return std::nullopt;
    seconds = qint64(d);
  }
  const std::optional<QDateTime> at = phoneLogTime(a.toString());
  if (!at)
    return std::nullopt;
  return CallLogEntry{.number = n.toString(),
                      .name = m.toString(),
                      .incoming = o.value("i"_L1) == QJsonValue(true),
                      .at = *at,
                      .seconds = seconds,
                      .missed = o.value("x"_L1) == QJsonValue(true)};
}

QByteArray callLogText(const QList<CallLogEntry>& log)
{
  QByteArray text = "[";
  for (qsizetype i = 0; i < log.size(); ++i) {
    if (i > 0)
      text += ',';
    text += log.at(i).toJson();
  }
  text += ']';
  return text;
}

// All or nothing: text that is not a JSON array, or a single entry that cannot be read, gives an
// empty log and not a partial one.
QList<CallLogEntry> readCallLog(const QString& text)
{
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !document.isArray())
    return {};
  QList<CallLogEntry> log;
  const QJsonArray entries = document.array();
  for (const QJsonValue& element : entries) {
    std::optional<CallLogEntry> entry = CallLogEntry::fromJson(element);
    if (!entry)
      return {};
    log.append(std::move(*entry));
  }
  return log;
}

// ---- the state ----

PhoneState PhoneState::copyWith(const Changes& c) const
{
  // A field left unset in the changes keeps its present value, so a caller names just what
  // differs.
  PhoneState next = *this;
  if (c.status)
    next.status = *c.status;
  if (c.extension)
    next.extension = *c.extension;
  if (c.log)
    next.log = *c.log;
  // Clearing wins over any call field set in the same change, while status, extension and log,
  // applied above, survive it.
  if (c.clearCall) {
    next.call.reset();
    next.callState.reset();
    next.since.reset();
    next.remote.reset();
    next.incoming = next.muted = next.held = false;
    next.number.clear();
    next.name.clear();
    return next;
  }
  // The optional is copied only when it holds something, so a patch can replace the call, its
  // state, its start or its remote stream but cannot empty them; that takes clearCall.
  if (c.call)
    next.call = c.call;
  if (c.callState)
    next.callState = c.callState;
  if (c.incoming)
    next.incoming = *c.incoming;
  if (c.muted)
    next.muted = *c.muted;
  if (c.held)
    next.held = *c.held;
  if (c.number)
    next.number = *c.number;
  if (c.name)
    next.name = *c.name;
  if (c.since)
    next.since = c.since;
  if (c.remote)
    next.remote = c.remote;
  return next;
}

// ---- the controller ----

PhoneController::PhoneController(CallsApi* calls, SipAgentFactory& agents, Sounds& sounds,
                                 Clock& clock, std::shared_ptr<PrefsStore> prefs, QString logKey,
                                 QObject* parent)
    : QObject(parent)
    , calls_(calls)
    , agents_(agents)
    , sounds_(sounds)
    , clock_(clock)
    , prefs_(std::move(prefs))
    , logKey_(std::move(logKey))
{
  // Set directly and not through setState(): nobody can be connected to changed yet.
  state_.log = loadLog();
  // The account is fetched once the controller is in place, never from within its making.
  if (calls_)
    QMetaObject::invokeMethod(
        this, [this] { start(); }, Qt::QueuedConnection);
}

PhoneController::~PhoneController()
{
  // The agent is disconnected before it is stopped, so nothing it signals while stopping reaches a
  // controller being destroyed.
  detach();
  if (agent_)
    agent_->stop();
}

QString PhoneController::dialable(const QString& typed)
{
  // Keeps the ASCII digits, "*", "#" and "+" in their order and drops the rest: "+49 (0)30-12"
  // becomes "+4903012". Letters are not turned into digits, so a text of letters alone gives an
  // empty number, which dial() ignores.
  QString number;
  for (const QChar c : typed) {
    if ((c >= u'0' && c <= u'9') || c == u'*' || c == u'#' || c == u'+')
      number += c;
  }
  return number;
}

std::optional<SipSettings> PhoneController::settingsFor(const QJsonObject& account)
{
  const QJsonValue wsUrl = account.value("ws_url"_L1);
  // The flag has to be a JSON true; 1 or "true" counts as not enabled, and the account then has no
  // phone.
  if (account.value("enabled"_L1) != QJsonValue(true) || !wsUrl.isString() ||
      wsUrl.toString().isEmpty())
    return std::nullopt;
  const QJsonValue extension = account.value("extension"_L1);
  const QJsonValue domain = account.value("domain"_L1);
  if (!extension.isString() || !domain.isString())
    return std::nullopt;
  SipSettings settings;
  settings.webSocketUrl = wsUrl.toString();
  settings.uri = u"sip:"_s + extension.toString() + u'@' + domain.toString();
  settings.authorizationUser = extension.toString();
  settings.userAgent = u"Quorel"_s;
  const QJsonValue password = account.value("password"_L1);
  if (password.isString())
    settings.password = password.toString();
  const QJsonValue displayName = account.value("display_name"_L1);
  // A display name that is missing or not text falls back to the extension; an empty text is kept
  // as it is.
  settings.displayName = displayName.isString() ? displayName.toString() : extension.toString();
  const QJsonValue ice = account.value("ice_servers"_L1);
  if (ice.isArray()) {
    const QJsonArray servers = ice.toArray();
    for (const QJsonValue& server : servers)
      settings.iceServers.append(phoneIceText(server));
  }
  return settings;
}

QCoro::Task<> PhoneController::start()
{
  // The controller can be destroyed while the account is being fetched; this pointer tells, and no
  // member is touched after the wait until it has been checked.
  QPointer<PhoneController> self(this);
  QJsonObject account;
  try {
    QCoro::Task<QJsonObject> fetching = calls_->sipAccount(this); // named (GCC 12)
    account = co_await std::move(fetching);
  } catch (...) {
    // No phone, silently: nothing asks again until the account changes.
    co_return;
  }
  if (!self)
    co_return;
  const std::optional<SipSettings> settings = settingsFor(account);
  if (!settings)
    co_return;
  // An earlier agent is silenced before it is stopped, so its last signals cannot be taken for the
  // new agent's.
  detach();
  if (agent_)
    agent_->stop();
  agent_ = agents_.make();
  // Lets a dial() waiting for a name notice that the agent was replaced, even if the new one
  // happens to sit at the old one's address.
  ++agentSerial_;
  SipUserAgent* agent = agent_.get();
  listening_ << connect(agent, &SipUserAgent::registrationChanged, this,
                        &PhoneController::onRegistration);
  listening_ << connect(agent, &SipUserAgent::transportChanged, this,
                        &PhoneController::onTransport);
  listening_ << connect(agent, &SipUserAgent::callStateChanged, this,
                        &PhoneController::onCallEvent);
  // Set before the agent starts: a status signalled from within start() would otherwise be
  // overwritten with connecting.
  patch({.status = PhoneStatus::connecting, .extension = settings->authorizationUser});
  try {
    agent->start(*settings);
  } catch (const std::exception& e) {
    // The reason names the setting, never the password.
    logPhone(u"the user agent did not start: "_s + QString::fromUtf8(e.what()));
    // Recorded only while this agent is the one in use, so its failure cannot mark a successor as
    // failed.
    if (self && agent_.get() == agent)
      patch({.status = PhoneStatus::failed});
  }
}

void PhoneController::detach()
{
  // The connections are undone one by one and then forgotten, so a second call finds an empty list
  // and does nothing.
  for (const QMetaObject::Connection& c : std::as_const(listening_))
    disconnect(c);
  listening_.clear();
}

void PhoneController::setState(PhoneState state)
{
  // A repeated report, such as registered twice in a row, changes nothing and sends no signal.
  // Otherwise the new state is in place before changed goes out, so listeners read the new values.
  if (state == state_)
    return;
  state_ = std::move(state);
  emit changed();
}

void PhoneController::onRegistration(SipRegistration registration)
{
  switch (registration) {
  case SipRegistration::registered:
    patch({.status = PhoneStatus::registered});
    break;
  case SipRegistration::failed:
    patch({.status = PhoneStatus::failed});
    break;
  case SipRegistration::unregistered:
  case SipRegistration::none:
    patch({.status = PhoneStatus::connecting});
    break;
  }
}

void PhoneController::onTransport(SipTransport transport)
{
  // Losing the transport only takes back a registration: a failed phone stays failed. The way back
  // to registered is through onRegistration().
  if (transport == SipTransport::disconnected && state_.status == PhoneStatus::registered)
    patch({.status = PhoneStatus::connecting});
}

void PhoneController::onCallEvent(const SipCall& call, SipCallEvent event, const SipStream& stream)
{
  switch (event) {
  case SipCallEvent::newCall:
    onNewCall(call);
    return;
  case SipCallEvent::remoteStream:
    // Only the other party's audio of the current call is played.
    if (!stream.local && !stream.id.isEmpty() && isCurrent(call.id))
      patch({.remote = stream.id});
    return;
  case SipCallEvent::accepted:
  case SipCallEvent::confirmed:
    sounds_.stopRing();
    // Whichever of accepted and confirmed comes first starts the clock; the other finds since set
    // and does not move it, so the call's length counts from the first.
    if (!state_.since)
      patch({.callState = event, .since = now()});
    return;
  case SipCallEvent::ended:
  case SipCallEvent::failed: {
    sounds_.stopRing();
    // A second call refused by onNewCall() also ends; it must neither be logged nor clear the call
    // in progress.
    if (!isCurrent(call.id))
      return;
    const QDateTime end = now();
    // Logged before the state is cleared, since clearing wipes the number, the name and the start.
    // Seconds are cut, not rounded: 65,900 ms gives 65. An incoming call never accepted counts as
    // missed, even when the user turned it away; an outgoing one without an answer has 0 seconds
    // and is not missed.
    addLog({.number = state_.number,
            .name = state_.name,
            .incoming = state_.incoming,
            .at = end,
            .seconds = state_.since ? state_.since->msecsTo(end) / 1000 : 0,
            .missed = state_.incoming && !state_.since});
    patch({.clearCall = true});
    return;
  }
  default:
    if (isCurrent(call.id))
      patch({.callState = event});
    return;
  }
}

void PhoneController::onNewCall(const SipCall& call)
{
  // One call at a time: another incoming call is refused as busy, and the state, the ringing and
  // the log of the first are left alone. The same call announced again passes.
  if (call.incoming && state_.call && state_.call->id != call.id) {
    if (agent_)
      agent_->terminate(call.id, busyHere);
    return;
  }
  PhoneState::Changes changes{
      .call = call, .callState = SipCallEvent::newCall, .incoming = call.incoming};
  // An outgoing call leaves number and name unset here, which keeps the ones dial() stored before
  // it placed the call.
  if (call.incoming) {
    changes.number = call.remoteUser;
    changes.name = call.remoteName;
  }
  // The call has to be in the state before the lookup starts, because nameIncoming() drops a name
  // whose call is not current.
  patch(changes);
  if (call.incoming) {
    sounds_.startRing();
    nameIncoming(call.id, call.remoteUser);
  }
}

// The texts are taken by value because the coroutine goes on after its caller has returned, when
// references could be dangling.
QCoro::Task<> PhoneController::nameIncoming(QString callId, QString number)
{
  QPointer<PhoneController> self(this);
  QCoro::Task<QString> looking = nameOf(number); // named (GCC 12)
  const QString name = co_await std::move(looking);
  // The call may have ended or given way to another during the lookup. An empty answer keeps the
  // name the call itself brought.
  if (self && !name.isEmpty() && self->isCurrent(callId))
    self->patch({.name = name});
}

QCoro::Task<QString> PhoneController::nameOf(QString number)
{
  if (!calls_ || number.isEmpty())
    co_return QString();
  QPointer<PhoneController> self(this);
  // A failed lookup becomes an empty name and does not throw, so dialling and ringing go on
  // without one.
  try {
    QCoro::Task<QString> asking = calls_->sipWho(number, this); // named (GCC 12)
    co_return co_await std::move(asking);
  } catch (...) {
    if (self)
      logPhone(u"a name could not be looked up"_s);
    co_return QString();
  }
}

QCoro::Task<> PhoneController::dial(QString typed)
{
  const QString number = dialable(typed);
  if (!agent_ || number.isEmpty() || state_.call)
    co_return;
  QPointer<PhoneController> self(this);
  // Taken before the wait and compared after it, so a number typed for one agent is not dialled on
  // the next.
  const quint64 serial = agentSerial_;
  QCoro::Task<QString> looking = nameOf(number); // named (GCC 12)
  const QString name = co_await std::move(looking);
  // A call that came in meanwhile, or another agent, wins over this dial.
  if (!self || self->state_.call || !self->agent_ || self->agentSerial_ != serial)
    co_return;
  // Number and name go in before the call is placed: onNewCall() does not fill them for an
  // outgoing call, and the log entry takes them from the state.
  self->patch({.incoming = false, .number = number, .name = name});
  self->agent_->call(number);
}

void PhoneController::answer()
{
  if (!state_.call || !agent_)
    return;
  // Ringing stops at once, without waiting for the accepted event; the call's state and start time
  // still come from that event.
  sounds_.stopRing();
  agent_->answer(state_.call->id);
}

void PhoneController::hangUp()
{
  if (!state_.call || !agent_)
    return;
  // An incoming call not yet accepted is ended with busyHere, an accepted or outgoing one with
  // decline. The state is left as it is until the ended or failed event logs and clears the call.
  const bool declining = state_.incoming && !state_.since;
  agent_->terminate(state_.call->id, declining ? busyHere : decline);
}

void PhoneController::dtmf(const QString& tones)
{
  if (state_.call && agent_ && !tones.isEmpty())
    agent_->sendDtmf(state_.call->id, tones);
}

void PhoneController::toggleHold()
{
  if (!state_.call)
    return;
  // The new value is worked out once, so the agent and the state are given the same one.
  const bool held = !state_.held;
  if (agent_)
    agent_->setHeld(state_.call->id, held);
  patch({.held = held});
}

void PhoneController::toggleMute()
{
  if (!state_.call)
    return;
  const bool muted = !state_.muted;
  if (agent_)
    agent_->setMuted(state_.call->id, muted);
  patch({.muted = muted});
}

QList<CallLogEntry> PhoneController::loadLog() const
{
  // Without a store or a key, as when signed out, the log starts empty and addLog() keeps it in
  // memory only.
  if (!prefs_ || logKey_.isEmpty())
    return {};
  const std::optional<QString> text = prefs_->getString(logKey_);
  return text ? readCallLog(*text) : QList<CallLogEntry>();
}

void PhoneController::addLog(const CallLogEntry& entry)
{
  QList<CallLogEntry> log;
  log.reserve(logLimit);
  // Newest first: the new entry takes the first place and the older ones follow up to the limit,
  // so a full log loses its oldest entry.
  log.append(entry);
  for (const CallLogEntry& e : std::as_const(state_.log)) {
    if (log.size() >= logLimit)
      break;
    log.append(e);
  }
  patch({.log = log});
  // The whole list is written again for each call, so the stored text holds no more than logLimit
  // entries either.
  if (prefs_ && !logKey_.isEmpty())
    prefs_->set(logKey_, QString::fromUtf8(callLogText(log)));
}

const Provider<PhoneController> phoneProvider{
    [](Scope& s) {
      // Built on the account's repository: a sign-in, a sign-out or another account makes a
      // new phone (the old one stops its agent), with that account's log.
      ChatRepository* repo = s.read(repositoryProvider).get();
      const std::optional<Session>& session = s.read(sessionProvider).session();
      // Without a repository or a session the phone gets no calls API: it then never starts an
      // agent, and dial() does nothing.
      CallsApi* calls = repo && session ? &s.read(callsApiProvider) : nullptr;
      return std::make_unique<PhoneController>(
          calls, s.read(sipAgentFactoryProvider), s.read(soundsProvider), s.read(clockProvider),
          s.read(sharedPrefsProvider).store,
          session ? accountPrefKey(u"phone_log", *session) : QString());
    },
    "phone"};

} // namespace quorel
