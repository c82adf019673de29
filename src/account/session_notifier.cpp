/*
 * Holds the signed-in account and carries it through sign-in, storage, token refresh and sign-out.
 * The ways to sign in all end in signIn(), which builds a Session from the reply and passes it to
 * set(); set() starts a background write and replaces the state in memory without waiting for it.
 * fresh() returns the session with a usable token and, when a refresh is needed, lets callers
 * share one. A coroutine that uses the notifier after a wait first checks a QPointer, and the
 * token code also checks that the account is still the one it started with.
 */
#include "account/session_notifier.h"

#include "account/server_address.h"
#include "account/stored_session.h"
#include "base/app_info.h"
#include "base/log.h"
#include "net/json_read.h"
#include "platform/device_info.h"

#include <QJsonArray>
#include <QPointer>
#include <QUuid>

#include <initializer_list>

namespace quorel {

namespace {

/// After a wait: the notifier may be gone; then nothing of it is touched.
void ensureAlive(const QPointer<SessionNotifier>& self)
{
  if (!self)
    throw ApiError::cancelled();
}

/// Errors that are not a failed HTTP exchange (a reply without a required member, a
/// cancellation) reach the caller as they are.
bool passesThrough(const ApiError& e)
{
  return e.isCancelled() || !e.isHttpError();
}

bool statusIn(const ApiError& e, std::initializer_list<int> statuses)
{
  // Lost connections and timeouts match no status here, so they are not mistaken for a refusal by
  // the server.
  if (e.kind() != ApiError::Kind::BadResponse)
    return false;
  for (const int s : statuses) {
    if (e.status() == s)
      return true;
  }
  return false;
}

// Reads how long to wait before another code may be asked for. Values are held between 0 and one
// day: -5 gives 0 and 100000 gives 86400. A body without a whole number there gives 60.
int waitSeconds(const ApiError& e)
{
  if (e.body().isObject()) {
    if (const std::optional<qint64> s =
            json::exactInteger(e.body().toObject().value(QLatin1String("retry_after"))))
      return int(std::clamp<qint64>(*s, 0, 24 * 3600));
  }
  return 60;
}

const QString kSmsFailed = QStringLiteral("sms_failed");

// Joins without looking at the slashes: `server` must not end in "/", as normalizeServer leaves
// it, and `path` must begin with one.
QString api(const QString& server, const char* path)
{
  return server + QLatin1String(path);
}

} // namespace

// Only `phone` is required. A reply with nothing else gives a wait of 60, a length of 5, "sms" as
// the way and 0 for smsAfter.
OtpSent OtpSent::fromJson(const QJsonValue& reply)
{
  const QJsonObject o = json::object(reply, u"the code reply");
  OtpSent sent;
  sent.phone = json::requireText(o, u"phone");
  sent.retryAfter = int(json::optInteger(o, u"retry_after", 60));
  sent.length = int(json::optInteger(o, u"length", 5));
  sent.via = json::optText(o, u"via", QStringLiteral("sms"));
  sent.smsAfter = int(json::optInteger(o, u"sms_after", 0));
  sent.devCode = json::optNullableText(o, u"dev_code");
  return sent;
}

// The client has no base address because requests go to whichever server the user names, before
// any session exists. Callers therefore pass full addresses.
SessionNotifier::SessionNotifier(std::optional<Session> initial, std::shared_ptr<PrefsStore> prefs,
                                 SecureStore store, Clock& clock, QObject* parent)
    : QObject(parent)
    , state_(std::move(initial))
    , prefs_(std::move(prefs))
    , store_(std::move(store))
    , clock_(clock)
    , plain_(std::make_unique<HttpClient>(clock, HttpClient::Settings{.baseUrl = {},
                                                                      .connectTimeoutMs = 15'000,
                                                                      .receiveTimeoutMs = 20'000}))
{}

SessionNotifier::~SessionNotifier() = default;

// ---- device ----

QString SessionNotifier::deviceId()
{
  const QString key = QStringLiteral("device_id");
  // An empty stored id counts as none and is replaced.
  if (const std::optional<QString> id = prefs_->getString(key); id && !id->isEmpty())
    return *id;
  const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  // Saved before it is returned, so later calls, and later runs that read the same preferences,
  // send the same id.
  prefs_->set(key, id);
  return id;
}

OrderedJson SessionNotifier::deviceFields()
{
  OrderedJson fields = OrderedJson::object()
                           .insert(QStringLiteral("device_id"), deviceId())
                           .insert(QStringLiteral("device_name"), operatingSystemName())
                           // The platform, which the list of signed-in devices names and draws.
                           .insert(QStringLiteral("os"), platformName())
                           .insert(QStringLiteral("app_version"), appVersion());
  for (const auto& [name, value] : deviceDetails())
    fields.insert(name, value);
  return fields;
}

// Appends the device fields after the request's own. Requests that sign in or refresh carry them;
// those that only ask for a code do not.
OrderedJson SessionNotifier::withDevice(OrderedJson body)
{
  const OrderedJson device = deviceFields();
  for (qsizetype i = 0; i < device.size(); ++i)
    body.insert(device.keys().at(i), device.at(i));
  return body;
}

// ---- state ----

std::optional<Session> SessionNotifier::current() const
{
  // A copy: QCoro's co_return moves from an lvalue it is given.
  return state_;
}

bool SessionNotifier::isFresh(const Session& s) const
{
  // A token counts as stale a margin before it expires, so that it does not run out while a
  // request is on its way. An expiry exactly at the margin is already stale.
  return s.expiresAt > clock_.now().addSecs(freshMarginSeconds);
}

// Changes the state in memory only; storing is up to the caller. Signals go out last, when the
// state, the end reason and the pending refresh already agree. Moving to another account on the
// same server emits changed() but not serverChanged().
void SessionNotifier::replaceState(std::optional<Session> value)
{
  // Taken before the move below, which overwrites the old session.
  const QString before = state_ ? state_->server : QString();
  const qint64 beforeId = state_ ? state_->profile.id : 0;
  state_ = std::move(value);
  if (state_)
    endReason_ = EndReason::None;
  const QString after = state_ ? state_->server : QString();
  const qint64 afterId = state_ ? state_->profile.id : 0;
  // A refresh still running belongs to the account before: whoever asks now gets one of their
  // own.
  if (before != after || beforeId != afterId)
    refreshing_.reset();
  emit changed();
  if (before != after)
    emit serverChanged();
}

// Starts writing the session, or removing the stored one when `value` is empty. It does not touch
// the state, and the returned Write is fulfilled when the attempt ends.
std::shared_ptr<SessionNotifier::Write> SessionNotifier::store(const std::optional<Session>& value)
{
  auto written = std::make_shared<Write>();
  // Numbers the writes so that each can tell, when it ends, whether a later one has begun.
  const quint64 generation = ++writeGeneration_;
  std::optional<QString> text;
  // Turned into text now, so a change of state during the write cannot alter what is written.
  if (value)
    text = QString::fromUtf8(value->toJson().toJson());

  // Stored in the background; the last change wins.
  [](QPointer<SessionNotifier> self, SecureStore store, quint64 generation,
     std::optional<QString> text, std::shared_ptr<Write> written) -> QCoro::Task<> {
    // The coroutine has its own copies of the store, the text and the result, and knows the
    // notifier only through a QPointer, so it can finish after the notifier is gone.
    bool stored = true;
    try {
      if (text)
        co_await store.write(storedSessionKey(), *text);
      else
        co_await store.remove(storedSessionKey());
    } catch (const SecureStoreError& e) {
      // A store that fails does not undo the sign-in; the session goes on in memory and is merely
      // marked as not remembered.
      stored = false;
      logFailure(u"session: the sign-in will not be remembered on this device: ",
                 QString::fromUtf8(e.what()));
    }
    // Only the latest write may report. If write 1 fails after write 2 has begun, its failure says
    // nothing about what the store will hold.
    if (self && self->writeGeneration_ == generation)
      self->setRemembered(stored);
    // Fulfilled after a store failure and for outdated writes as well; otherwise a sign-in waiting
    // for it would hang.
    written->setValue();
  }(this, store_, generation, std::move(text), written);
  return written;
}

std::shared_ptr<SessionNotifier::Write> SessionNotifier::set(std::optional<Session> value,
                                                             EndReason reason)
{
  // Must come before replaceState, which moves `value` away.
  std::shared_ptr<Write> written = store(value);
  if (!value)
    endReason_ = reason; // before the change: whoever reacts to it can read why
  replaceState(std::move(value));
  return written;
}

void SessionNotifier::setRemembered(bool remembered)
{
  if (remembered_ == remembered)
    return;
  remembered_ = remembered;
  emit rememberedChanged();
}

void SessionNotifier::markUnreadAtStart()
{
  // Matters only when starting signed out: it records that a stored session may exist but could
  // not be read, which makes retryRemember() do its work.
  if (!state_)
    setRemembered(false);
}

// Tries again what the store refused: signed in, it writes the current session; signed out, it
// reads the stored one. Returns whether the store now works, or false when the notifier has gone.
QCoro::Task<bool> SessionNotifier::retryRemember()
{
  if (remembered_)
    co_return true;
  QPointer<SessionNotifier> self(this);
  if (state_) {
    const std::shared_ptr<Write> written = store(state_);
    Write::Awaiter stored{written};
    co_await stored;
    co_return self && self->remembered_;
  }

  // Signed out: the stored session is read again. A write started meanwhile (a sign-in) wins.
  const quint64 generation = ++writeGeneration_;
  std::optional<Session> stored;
  bool readable = true;
  try {
    stored = co_await loadStoredSession(store_);
  } catch (const SecureStoreError& e) {
    readable = false;
    logFailure(u"session: the stored sign-in still cannot be read: ", QString::fromUtf8(e.what()));
  } catch (const std::exception&) {
    // Not a session: nothing to take, and the store itself answered.
  }
  if (!self)
    co_return false;
  // The read took a write number as well. An older write can therefore no longer report over it,
  // and a newer number means a sign-in or sign-out came in between, whose result stands.
  if (writeGeneration_ != generation)
    co_return remembered_;
  // An empty store or an entry that is not a session still counts as readable, since the store
  // itself answered.
  setRemembered(readable);
  if (stored && !state_)
    adopt(*stored);
  co_return remembered_;
}

// Takes a session that came from the store, so it goes around set(): writing it back could
// overwrite a newer one that another window has stored since.
void SessionNotifier::adopt(const Session& stored)
{
  replaceState(stored);
}

void SessionNotifier::updateInfo(const ServerInfo& info)
{
  if (state_)
    set(state_->copyWith({.info = info}));
}

void SessionNotifier::updateProfile(const Profile& profile)
{
  if (!state_)
    return;
  Profile next = profile;
  // The room may be known only from the guest join reply. A profile that arrives without one must
  // not erase it.
  if (!next.guestRoom && state_->profile.guestRoom)
    next.guestRoom = state_->profile.guestRoom;
  set(state_->copyWith({.profile = next}));
}

// ---- sign-in ----

QCoro::Task<ServerInfo> SessionNotifier::probe(QString address)
{
  const QString url = normalizeServer(address);
  QJsonValue reply;
  try {
    reply = co_await plain_->get(api(url, "/api/v1/server/info"));
  } catch (const ApiError& e) {
    if (e.isCancelled())
      throw;
    // A gateway sends 502 to 504 when the server behind it gives no answer, so these are grouped
    // with a lost connection and a timeout. Other errors, such as 404, are not.
    const bool gateway = e.status() >= 502 && e.status() <= 504;
    throw NotQuorelServer(e.kind() == ApiError::Kind::Connection ||
                          e.kind() == ApiError::Kind::Timeout || gateway);
  }
  if (!reply.isObject())
    throw NotQuorelServer();
  QJsonObject o = reply.toObject();
  const QJsonValue name = o.value(QLatin1String("name"));
  // `name` is what marks the reply as coming from the expected kind of server; another service may
  // also answer with a JSON object.
  if (name.isUndefined() || name.isNull())
    throw NotQuorelServer();
  // Replaces whatever address the server reports, so later requests go to the address that was
  // actually reached.
  o.insert(QLatin1String("url"), url);
  ServerInfo info = ServerInfo::fromJson(o);
  info.name = json::requireText(o, u"name");
  co_return info;
}

// Does not fail on a bad reply or a failed request: one faulty entry is enough to drop the whole
// list in favour of the built-in single country, so the form still has something to offer.
QCoro::Task<QList<Country>> SessionNotifier::countries(ServerInfo info)
{
  QList<Country> list;
  try {
    const QJsonValue reply = co_await plain_->get(api(info.url, "/api/v1/auth/countries"));
    if (!reply.isArray())
      throw ApiError::format(QStringLiteral("the country list is not a list"));
    for (const QJsonValue& item : reply.toArray())
      list.append(Country::fromJson(json::object(item, u"a country")));
    co_return list;
  } catch (const std::exception&) {
  }
  co_return QList<Country>{
      Country{QStringLiteral("IR"), QStringLiteral("98"), QStringLiteral("Iran"), 10}};
}

QCoro::Task<OtpSent> SessionNotifier::requestOtp(ServerInfo info, QString phone)
{
  return requestCode(api(info.url, "/api/v1/auth/otp"),
                     OrderedJson::object()
                         .insert(QStringLiteral("phone"), phone)
                         .insert(QStringLiteral("app_code"), true),
                     true);
}

QCoro::Task<OtpSent> SessionNotifier::requestSms(ServerInfo info, QString phone)
{
  return requestCode(api(info.url, "/api/v1/auth/otp/sms"),
                     OrderedJson::object().insert(QStringLiteral("phone"), phone), false);
}

// Sorts failures for the sign-in form. Cancellations and malformed replies pass as they are, 429
// becomes a wait, and 400 sets the first flag of LoginFailure only when the caller asks for it, as
// requestOtp does and requestSms does not.
QCoro::Task<OtpSent> SessionNotifier::requestCode(QString url, OrderedJson body, bool refusedOn400)
{
  QJsonValue reply;
  try {
    reply = co_await plain_->post(url, std::move(body));
  } catch (const ApiError& e) {
    if (passesThrough(e))
      throw;
    if (statusIn(e, {429}))
      throw OtpWait(waitSeconds(e));
    if (refusedOn400 && statusIn(e, {400}))
      throw LoginFailure(true, false);
    throw LoginFailure(false, e.code() == kSmsFailed);
  }
  co_return OtpSent::fromJson(reply);
}

// Ends in one of two ways: nullopt means signed in, while a text is the ticket that verifyTotp
// needs for the second step. In the latter case the state has not changed yet.
QCoro::Task<std::optional<QString>> SessionNotifier::verifyOtp(ServerInfo info, QString phone,
                                                               QString code)
{
  QPointer<SessionNotifier> self(this);
  OrderedJson body = OrderedJson::object()
                         .insert(QStringLiteral("phone"), phone)
                         .insert(QStringLiteral("code"), code);
  if (!pendingReferral_.isEmpty())
    body.insert(QStringLiteral("referral_code"), pendingReferral_);
  QJsonValue reply;
  try {
    reply = co_await plain_->post(api(info.url, "/api/v1/auth/otp/verify"),
                                  withDevice(std::move(body)));
  } catch (const ApiError& e) {
    if (passesThrough(e))
      throw;
    // A wrong code (401) and too many tries (429) are reported alike.
    throw LoginFailure(statusIn(e, {401, 429}), false);
  }
  ensureAlive(self);
  const QJsonObject o = json::object(reply, u"the code check reply");
  if (json::isTrue(o, u"totp_required"))
    co_return json::requireText(o, u"ticket");
  co_await signIn(std::move(info), reply);
  co_return std::nullopt;
}

// Finishes a sign-in for which verifyOtp returned a ticket.
QCoro::Task<> SessionNotifier::verifyTotp(ServerInfo info, QString ticket, QString code)
{
  QPointer<SessionNotifier> self(this);
  const OrderedJson body = OrderedJson::object()
                               .insert(QStringLiteral("ticket"), ticket)
                               .insert(QStringLiteral("code"), code);
  QJsonValue reply;
  try {
    reply = co_await plain_->post(api(info.url, "/api/v1/auth/totp/verify"), withDevice(body));
  } catch (const ApiError& e) {
    if (passesThrough(e))
      throw;
    throw LoginFailure(statusIn(e, {401, 429}), false);
  }
  ensureAlive(self);
  co_await signIn(std::move(info), reply);
}

QCoro::Task<> SessionNotifier::login(ServerInfo info, QString username, QString password)
{
  QPointer<SessionNotifier> self(this);
  // Blanks around the user name are dropped, but the password goes out exactly as typed.
  const OrderedJson body = OrderedJson::object()
                               .insert(QStringLiteral("username"), username.trimmed())
                               .insert(QStringLiteral("password"), password);
  QJsonValue reply;
  try {
    reply = co_await plain_->post(api(info.url, "/api/v1/auth/login"), withDevice(body));
  } catch (const ApiError& e) {
    if (passesThrough(e))
      throw;
    throw LoginFailure(statusIn(e, {401}), false);
  }
  ensureAlive(self);
  co_await signIn(std::move(info), reply);
}

// Probes the address first, because the join needs the server's normalised address and
// description. Unlike the other ways to sign in, errors of the join request reach the caller as
// ApiError.
QCoro::Task<qint64> SessionNotifier::joinAsGuest(QString address, QString guestKey, QString name)
{
  QPointer<SessionNotifier> self(this);
  ServerInfo info = co_await probe(address);
  ensureAlive(self);
  const OrderedJson body = OrderedJson::object().insert(QStringLiteral("name"), name.trimmed());
  const QJsonValue reply = co_await plain_->post(
      info.url + QStringLiteral("/api/v1/guest/") + pathSegment(guestKey) + QStringLiteral("/join"),
      withDevice(body));
  ensureAlive(self);
  // Read before signing in, so a reply without a room fails while the old state is still in place.
  const qint64 room = json::requireInteger(json::object(reply, u"the guest reply"), u"room");
  co_await signIn(std::move(info), reply, room);
  co_return room;
}

QCoro::Task<> SessionNotifier::signIn(ServerInfo info, QJsonValue reply,
                                      std::optional<qint64> guestRoom)
{
  const QJsonObject o = json::object(reply, u"the sign-in reply");
  Session s;
  // The address is copied before the next statement moves `info` away.
  s.server = info.url;
  s.info = std::move(info);
  s.profile = Profile::fromJson(json::requireObject(o, u"user"));
  // The room from the join reply takes precedence over the one in the profile.
  if (guestRoom)
    s.profile.guestRoom = guestRoom;
  s.accessToken = json::requireText(o, u"access_token");
  s.refreshToken = json::requireText(o, u"refresh_token");
  // The server sends a duration, which is turned into an instant by this machine's clock: 3600
  // received at 09:00 means 10:00.
  s.expiresAt = clock_.now().addSecs(json::requireInteger(o, u"expires_in"));
  // Every required member has been read by now, so a faulty reply throws without replacing the
  // current session.
  const std::shared_ptr<Write> written = set(std::move(s));
  Write::Awaiter stored{written};
  // Waits until the session is stored or storing has failed; a failure shows in remembered_ and
  // does not fail the sign-in. No member is used afterwards, so no QPointer is needed.
  co_await stored;
}

QCoro::Task<> SessionNotifier::logout()
{
  // Copied first, because the request to the server needs the address and token that set() is
  // about to clear. The local sign-out does not wait for the server.
  const std::optional<Session> old = state_;
  set(std::nullopt);
  if (!old)
    co_return;
  HttpRequest request;
  request.method = QByteArrayLiteral("POST");
  request.path = api(old->server, "/api/v1/auth/logout");
  request.setHeader(QByteArrayLiteral("Authorization"),
                    QByteArrayLiteral("Bearer ") + old->accessToken.toUtf8());
  // Errors are dropped: this device is signed out already, whether or not the server heard of it.
  try {
    co_await plain_->send(std::move(request));
  } catch (const ApiError&) {
  }
}

QCoro::Task<> SessionNotifier::refreshInfo()
{
  if (!state_)
    co_return;
  QPointer<SessionNotifier> self(this);
  const QString server = state_->server;
  try {
    const ServerInfo info = co_await probe(server);
    // The user may have signed out or moved to another server during the probe; the description
    // must not land on a different one.
    if (self && self->state_ && self->state_->server == server)
      self->updateInfo(info);
  } catch (const std::exception&) {
  }
}

// ---- tokens ----

QCoro::Task<std::optional<Session>> SessionNotifier::fresh()
{
  if (!state_)
    co_return std::nullopt;
  // The usual case, answered without reading the store.
  if (isFresh(*state_))
    co_return current();
  QPointer<SessionNotifier> self(this);
  const Session start = *state_;
  // Looks in the store before using the refresh token, since another window of the same account
  // may already have exchanged it for a new one.
  const std::optional<Session> stored = co_await loadStoredSessionOrNone(store_);
  ensureAlive(self);
  if (movedOn(start))
    co_return movedOnResult();
  // Another window refreshed: take its tokens.
  if (stored && stored->server == state_->server && stored->refreshToken != state_->refreshToken &&
      isFresh(*stored)) {
    adopt(*stored);
    co_return std::optional<Session>(stored);
  }
  if (isFresh(*state_))
    co_return current(); // refreshed while the stored session was read
  co_return co_await refresh();
}

QCoro::Task<std::optional<Session>> SessionNotifier::refresh()
{
  // Callers that arrive during a refresh join it, so the same refresh token is not sent several
  // times at once.
  std::shared_ptr<RefreshResult> pending = refreshing_;
  if (!pending) {
    pending = std::make_shared<RefreshResult>();
    // Set before the start, because runRefresh runs at once up to its first wait. If it finished
    // right away, setting this later would leave a completed result for the next caller to join.
    refreshing_ = pending;
    runRefresh(pending);
  }
  // `pending` keeps the result alive for this caller even when replaceState drops refreshing_
  // meanwhile.
  RefreshResult::Awaiter waiting{pending};
  co_return co_await waiting;
}

// Nobody awaits this task, so its outcome, an error included, travels through `pending` to the
// waiting callers.
QCoro::Task<> SessionNotifier::runRefresh(std::shared_ptr<RefreshResult> pending)
{
  QPointer<SessionNotifier> self(this);
  std::optional<Session> result;
  std::exception_ptr error;
  try {
    result = co_await doRefresh(state_, 0);
  } catch (...) {
    error = std::current_exception();
  }
  // Cleared before the result is delivered, so a caller that wakes up and asks again starts a new
  // refresh. The comparison protects a newer refresh that began after a change of account.
  if (self && self->refreshing_ == pending)
    self->refreshing_.reset();
  if (error)
    pending->setError(error);
  else
    pending->setValue(std::move(result));
}

// Exchanges the refresh token of `start`, and starts over with the stored one when the server
// refuses it. `round` counts the sessions adopted that way.
QCoro::Task<std::optional<Session>> SessionNotifier::doRefresh(std::optional<Session> start,
                                                               int round)
{
  if (!start)
    co_return std::nullopt;
  QPointer<SessionNotifier> self(this);
  const OrderedJson body =
      OrderedJson::object().insert(QStringLiteral("refresh_token"), start->refreshToken);
  QJsonValue reply;
  // Only noted here, because C++ does not allow co_await inside a catch block and a refusal has to
  // read the store.
  bool refused = false;
  std::exception_ptr failure;
  try {
    reply = co_await plain_->post(api(start->server, "/api/v1/auth/refresh"), withDevice(body));
  } catch (const ApiError& e) {
    // Only 401 can end the session. A timeout or a server error is rethrown later and leaves the
    // tokens in place for another try.
    if (statusIn(e, {401}))
      refused = true;
    else
      failure = std::current_exception();
  }
  ensureAlive(self);
  // The answer is about `start`'s account only: after a sign-out or a sign-in elsewhere it
  // changes nothing and gives nothing.
  if (movedOn(*start))
    co_return movedOnResult();
  if (failure)
    std::rethrow_exception(failure);

  if (refused) {
    // Signed in again or tokens adopted while the refresh ran: they stand.
    if (state_->refreshToken != start->refreshToken)
      co_return current();
    // Another window may have refreshed first with the same refresh token.
    const std::optional<Session> stored = co_await loadStoredSessionOrNone(store_);
    ensureAlive(self);
    if (movedOn(*start))
      co_return movedOnResult();
    // Checked again because reading the store was another wait, during which a sign-in may have
    // brought new tokens.
    if (state_->refreshToken != start->refreshToken)
      co_return current();
    // Rounds 0, 1 and 2 may each adopt a stored session, and round 3 may not, so at most four
    // requests are sent before giving up.
    constexpr int maxAdoptions = 3;
    if (stored && stored->server == start->server && stored->refreshToken != start->refreshToken &&
        round < maxAdoptions) {
      // The state must hold the stored tokens before the next round, whose checks compare it with
      // that round's `start`.
      adopt(*stored);
      if (isFresh(*stored))
        co_return std::optional<Session>(stored);
      co_return co_await doRefresh(stored, round + 1);
    }
    set(std::nullopt, EndReason::Refused);
    // Reached when the token was refused and the store offered no other to try, or the rounds were
    // used up.
    co_return std::nullopt;
  }

  // The reply is read completely before anything changes, so a faulty one throws and the old
  // tokens stay.
  const QJsonObject o = json::object(reply, u"the refresh reply");
  const QString access = json::requireText(o, u"access_token");
  // The server may leave this out; the refresh token used for the request is then kept.
  const std::optional<QString> rotated = json::optNullableText(o, u"refresh_token");
  const QDateTime expiresAt = clock_.now().addSecs(json::requireInteger(o, u"expires_in"));

  // Signed in again or tokens adopted from another window while the refresh ran: that state
  // stands.
  if (state_->refreshToken != start->refreshToken)
    co_return current();
  // Otherwise the new tokens go onto the current state (keeping a newer profile or info).
  Session next = state_->copyWith({.accessToken = access,
                                   .refreshToken = rotated.value_or(start->refreshToken),
                                   .expiresAt = expiresAt});
  set(next);
  // Returned without waiting for the write, so the new token can be used at once.
  co_return next;
}

// Both parts are compared because an id means something only on its own server. New tokens for the
// same account do not count as moving on.
bool SessionNotifier::movedOn(const Session& start) const
{
  return !state_ || state_->server != start.server || state_->profile.id != start.profile.id;
}

// After a sign-out the caller gets no session. After a change of account it gets a cancellation,
// so its request does not go out under the other account.
std::optional<Session> SessionNotifier::movedOnResult() const
{
  if (!state_)
    return std::nullopt;
  throw ApiError::cancelled();
}

// Holds no session by default, which means starting signed out.
const Provider<std::optional<Session>> initialSessionProvider{
    [](Scope&) { return std::make_unique<std::optional<Session>>(); }, "initialSession"};

const Provider<InitialSessionUnread> initialSessionUnreadProvider{
    [](Scope&) { return std::make_unique<InitialSessionUnread>(); }, "initialSessionUnread"};

const Provider<SessionNotifier> sessionProvider{
    [](Scope& s) {
      auto notifier = std::make_unique<SessionNotifier>(
          s.read(initialSessionProvider), s.read(sharedPrefsProvider).store,
          s.read(secureStoreProvider), s.read(clockProvider));
      // Done before the notifier is handed out, so its first reader already sees the right
      // remembered state.
      if (s.read(initialSessionUnreadProvider).unread)
        notifier->markUnreadAtStart();
      return notifier;
    },
    "session"};

} // namespace quorel
