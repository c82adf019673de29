/*
 * Reads the bridges' JSON replies into records and holds the loaded results for the window. The
 * fromJson functions check shapes and throw ApiError::format; the load() coroutines of the two
 * notifiers catch it, one ending with an empty list, the other storing the error in the network's
 * entry. Each load takes a number before it waits, and its answer is stored only while that number
 * is still the newest. Results are stored before changed() is emitted, so slots can read them
 * directly.
 */
#include "features/bridges/bridges.h"

#include "chat/repository_provider.h"
#include "features/bridges/bridges_api.h"
#include "net/api_client.h"

#include <QJsonObject>
#include <QMetaObject>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// A member that must be a text when present: "" when absent or null.
QString optionalText(const OrderedJson& o, const QString& key, QStringView what)
{
  const OrderedJson& v = o.value(key);
  if (v.isNull())
    return {};
  if (!v.isString())
    throw ApiError::format(what.toString() + u"'s "_s + key + u" is not a text"_s);
  return v.toString();
}

/// Any JSON value as text: a text as it is, a number as it is written, true and false;
/// "" for null, absent, a list and an object.
QString anyText(const OrderedJson& v)
{
  switch (v.type()) {
  case OrderedJson::Type::String:
    return v.toString();
  case OrderedJson::Type::Integer:
    return QString::number(v.toInteger());
  case OrderedJson::Type::Double: {
    // A whole number written as a double ("42.0") reads as the integer.
    const double d = v.toDouble();
    // The round trip through qint64 drops any fraction: 42.0 comes back equal and gives "42",
    // while 42.5 comes back as 42 and goes on to the line below.
    if (d == double(qint64(d)))
      return QString::number(qint64(d));
    // Seventeen significant digits are enough for a double to be read back unchanged; 'g' drops
    // trailing zeros, so 2.5 stays "2.5".
    return QString::number(d, 'g', 17);
  }
  case OrderedJson::Type::Bool:
    return v.toBool() ? u"true"_s : u"false"_s;
  case OrderedJson::Type::Null:
  case OrderedJson::Type::Array:
  case OrderedJson::Type::Object:
    break;
  }
  return {};
}

/// The first member of `o` named in `keys` that is a non-empty text.
QString firstText(const OrderedJson& o, std::initializer_list<const char16_t*> keys)
{
  // The order of the keys is the order of preference. An empty text is passed over like a missing
  // one: with username "" and phone "123" the result is "123".
  for (const char16_t* key : keys) {
    const OrderedJson& v = o.value(QString::fromUtf16(key));
    if (v.isString() && !v.toString().isEmpty())
      return v.toString();
  }
  return {};
}

} // namespace

QString bridgeText(const OrderedJson& value)
{
  if (value.isString())
    return value.toString();
  if (!value.isObject())
    return {};
  // Being a text is enough to win, even an empty one: {"fa": "", "en": "Name"} gives "". Only a
  // missing or non-text `fa` lets `en` be tried.
  for (const QString& key : {u"fa"_s, u"en"_s}) {
    if (const OrderedJson& v = value.value(key); v.isString())
      return v.toString();
  }
  // Members are visited in the order of the reply, so {"de": "Hallo", "fr": "Salut"} gives
  // "Hallo".
  for (qsizetype i = 0; i < value.size(); ++i) {
    if (value.at(i).isString())
      return value.at(i).toString();
  }
  return {};
}

QString bridgeError(const std::exception& error)
{
  const auto* failure = dynamic_cast<const ApiError*>(&error);
  if (!failure || !failure->isHttpError() || !failure->body().isObject())
    return {};
  const QJsonObject body = failure->body().toObject();
  QJsonValue text = body.value(QLatin1String("error"));
  // Only an absent or null `error` gives way to `message`. An `error` that is an object, a number
  // or "" is kept, and the result is then "".
  if (text.isUndefined() || text.isNull())
    text = body.value(QLatin1String("message"));
  return text.isString() ? text.toString() : QString();
}

QString bridgeError(const std::exception_ptr& error)
{
  if (!error)
    return {};
  try {
    // An exception_ptr can be inspected only by throwing it again. The catch-all below keeps
    // exceptions of foreign types from escaping, and they end as "".
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return bridgeError(e);
  } catch (...) {
  }
  return {};
}

// ---- records ----

LoginFlow LoginFlow::fromJson(const OrderedJson& json)
{
  if (!json.isObject())
    throw ApiError::format(u"a login flow is not an object"_s);
  const OrderedJson& id = json.value(u"id"_s);
  if (!id.isString())
    throw ApiError::format(u"a login flow has no text id"_s);
  LoginFlow flow;
  flow.id = id.toString();
  flow.name = bridgeText(json.value(u"name"_s));
  flow.description = bridgeText(json.value(u"description"_s));
  const OrderedJson& capabilities = json.value(u"required_client_capabilities"_s);
  if (!capabilities.isNull()) {
    if (!capabilities.isArray())
      throw ApiError::format(u"a login flow's capabilities are not a list"_s);
    for (qsizetype i = 0; i < capabilities.size(); ++i) {
      // One bad element fails the whole flow; skipping it would hide from the caller that
      // something more is required.
      if (!capabilities.at(i).isString())
        throw ApiError::format(u"a login flow's capability is not a text"_s);
      flow.requiredCapabilities.append(capabilities.at(i).toString());
    }
  }
  return flow;
}

LoginStep LoginStep::fromJson(const OrderedJson& json)
{
  if (!json.isObject())
    throw ApiError::format(u"a login step is not an object"_s);
  LoginStep step;
  step.loginId = optionalText(json, u"login_id"_s, u"a login step");
  step.type = optionalText(json, u"type"_s, u"a login step");
  step.stepId = optionalText(json, u"step_id"_s, u"a login step");
  step.instructions = bridgeText(json.value(u"instructions"_s));
  // The full reply is kept because part() and list() read the type-specific details from it later,
  // on demand.
  step.raw = json;
  return step;
}

OrderedJson LoginStep::part(const QString& name) const
{
  const OrderedJson& v = raw.value(name);
  return v.isObject() ? v : OrderedJson::object();
}

QList<OrderedJson> LoginStep::list(const QString& name) const
{
  // Held by value on purpose: part() returns a temporary, and a reference into it would dangle
  // after this statement.
  const OrderedJson fields = part(name).value(u"fields"_s);
  if (fields.isNull())
    return {};
  if (!fields.isArray())
    throw ApiError::format(u"a login step's fields are not a list"_s);
  QList<OrderedJson> out;
  for (qsizetype i = 0; i < fields.size(); ++i) {
    if (!fields.at(i).isObject())
      throw ApiError::format(u"a login step's field is not an object"_s);
    out.append(fields.at(i));
  }
  return out;
}

BridgeLogin BridgeLogin::fromJson(const QString& network, const OrderedJson& json)
{
  if (!json.isObject())
    throw ApiError::format(u"a bridge login is not an object"_s);
  BridgeLogin login;
  login.network = network;
  // The id may come as a number as well as a text: 42 and "42" both become "42".
  login.id = anyText(json.value(u"id"_s));
  login.name = optionalText(json, u"name"_s, u"a bridge login");
  const OrderedJson& state = json.value(u"state"_s);
  const OrderedJson& event = state.value(u"state_event"_s);
  // The event nested in `state` wins over the one beside it: {"state": {"state_event": "A"},
  // "state_event": "B"} gives "A". Without a nested one the result is "B".
  login.stateEvent = anyText(event.isNull() ? json.value(u"state_event"_s) : event);
  const OrderedJson& message = state.value(u"message"_s);
  // Here both candidates lie inside `state`; nothing is taken from the top level.
  login.stateMessage = anyText(message.isNull() ? state.value(u"error"_s) : message);
  const OrderedJson& profile = json.value(u"profile"_s);
  // A null or missing profile leaves the default empty object in place, so title() can look up
  // members without checking for one.
  if (profile.isObject())
    login.profile = profile;
  else if (!profile.isNull())
    throw ApiError::format(u"a bridge login's profile is not an object"_s);
  return login;
}

QString BridgeLogin::title() const
{
  if (const QString fromProfile = bridgeText(profile.value(u"name"_s)); !fromProfile.isEmpty())
    return fromProfile;
  if (!name.isEmpty())
    return name;
  if (const QString handle = firstText(profile, {u"username", u"phone", u"email"});
      !handle.isEmpty())
    return handle;
  return id;
}

BridgeNetworkInfo BridgeNetworkInfo::fromJson(const OrderedJson& json)
{
  if (!json.isObject())
    throw ApiError::format(u"a bridge network is not an object"_s);
  const OrderedJson& network = json.value(u"network"_s);
  if (!network.isString())
    throw ApiError::format(u"a bridge network has no text id"_s);
  // The server may name a network; the application always shows its own name of it.
  if (const OrderedJson& name = json.value(u"name"_s); !name.isNull() && !name.isString())
    throw ApiError::format(u"a bridge network's name is not a text"_s);
  BridgeNetworkInfo info;
  info.network = network.toString();
  if (const OrderedJson& bot = json.value(u"bot_id"_s); !bot.isNull()) {
    if (!bot.isInteger())
      throw ApiError::format(u"a bridge network's bot id is not an integer"_s);
    info.botId = bot.toInteger();
  }
  if (const OrderedJson& provisioning = json.value(u"provisioning"_s); !provisioning.isNull()) {
    if (!provisioning.isBool())
      throw ApiError::format(u"a bridge network's provisioning is not a flag"_s);
    info.provisioning = provisioning.toBool();
  }
  return info;
}

Bridges Bridges::fromJson(const OrderedJson& json)
{
  if (!json.isObject())
    throw ApiError::format(u"the bridges are not an object"_s);
  const OrderedJson& list = json.value(u"networks"_s);
  Bridges bridges;
  if (list.isNull())
    return bridges;
  if (!list.isArray())
    throw ApiError::format(u"the bridges' networks are not a list"_s);
  // An exception from one element leaves this function, so a single malformed network costs the
  // whole list.
  for (qsizetype i = 0; i < list.size(); ++i)
    bridges.networks.append(BridgeNetworkInfo::fromJson(list.at(i)));
  return bridges;
}

// ---- providers ----

BridgesNotifier::BridgesNotifier(Scope& scope, ChatRepository* repo, QObject* parent)
    : QObject(parent)
    , scope_(scope)
    , repo_(repo)
{
  // No changed() is emitted for this value: nothing can be connected to the object while its
  // constructor runs.
  if (!repo) {
    value_ = Bridges{};
    return;
  }
  // Started on the next turn: the API client is read outside the factory that makes this.
  QMetaObject::invokeMethod(
      this, [this] { load(); }, Qt::QueuedConnection);
}

BridgesNotifier::~BridgesNotifier() = default;

void BridgesNotifier::reload()
{
  if (repo_)
    load();
}

QCoro::Task<> BridgesNotifier::load()
{
  // The first load is queued by the constructor, so the scope may have ended by the time it runs;
  // it must not be read then.
  if (!scope_.isLive())
    co_return;
  // If load 1 is still waiting when reload() starts load 2, `started_` is 2 and the answer of load
  // 1 is dropped below, whichever arrives first.
  const quint64 mine = ++started_;
  // The notifier can be destroyed during the wait. This local pointer lives in the coroutine's
  // frame, so it can be tested before any member is touched.
  QPointer<BridgesNotifier> self(this);
  Bridges value;
  try {
    QCoro::Task<Bridges> request = BridgesApi(scope_.read(apiClientProvider)).bridges(this);
    value = co_await std::move(request);
  } catch (const ApiError& e) {
    // Never a failure towards its readers: an account that cannot read the list has none.
    if (e.isCancelled())
      co_return;
  }
  if (!self || mine != started_)
    co_return;
  // After a failure `value` is still the empty default, so a failed reload replaces an earlier
  // list with an empty one.
  value_ = std::move(value);
  emit changed();
}

BridgeLoginsNotifier::BridgeLoginsNotifier(Scope& scope, ChatRepository* repo, QObject* parent)
    : QObject(parent)
    , scope_(scope)
    , repo_(repo)
{}

BridgeLoginsNotifier::~BridgeLoginsNotifier() = default;

const BridgeLoginsEntry& BridgeLoginsNotifier::entry(const QString& network)
{
  auto it = entries_.find(network);
  if (it != entries_.end())
    return *it;
  // The entry must exist before load() is called, which returns at once for a network that has
  // none.
  it = entries_.insert(network, BridgeLoginsEntry{});
  // Signed out there is nothing to ask: no accounts.
  if (repo_) {
    // Set before the call because load() runs up to its first wait immediately; an entry it stored
    // there would have `loading` false, and that must not be overwritten.
    it->loading = true;
    load(network);
  }
  return *it;
}

void BridgeLoginsNotifier::invalidate(const QString& network)
{
  auto it = entries_.find(network);
  // A network nobody has asked for is left alone; its first entry() will load it anyway.
  if (it == entries_.end() || !repo_)
    return;
  it->loading = true;
  // Announced before the load starts, so that readers can show the loading state together with the
  // logins still held.
  emit changed(network);
  load(network);
}

void BridgeLoginsNotifier::invalidateAll()
{
  // keys() returns a separate list, so a slot of changed() that calls entry() for a new network
  // does not disturb this loop.
  for (const QString& network : entries_.keys())
    invalidate(network);
}

// The name is taken by value because it is used after the wait, when the caller's string may be
// gone.
QCoro::Task<> BridgeLoginsNotifier::load(QString network)
{
  if (!repo_ || !scope_.isLive() || !entries_.contains(network))
    co_return;
  // Counted per network: loading one network again does not make the pending answer of another one
  // stale.
  const quint64 mine = ++started_[network];
  QPointer<BridgeLoginsNotifier> self(this);
  BridgeLoginsEntry done;
  try {
    QCoro::Task<QList<BridgeLogin>> request =
        BridgesApi(scope_.read(apiClientProvider)).bridgeLogins(network, this);
    done.logins = co_await std::move(request);
  } catch (const ApiError& e) {
    if (e.isCancelled())
      co_return;
    done.error = e;
  }
  if (!self || started_.value(network) != mine || !entries_.contains(network))
    co_return;
  // The whole entry is replaced. That ends `loading`, clears the error of an earlier load on
  // success, and on failure leaves an error with no logins.
  entries_[network] = std::move(done);
  emit changed(network);
}

// The repository is passed as a plain pointer and not owned; the notifier keeps it in a QPointer,
// which turns null when the repository is destroyed.
const Provider<BridgesNotifier> bridgesProvider{
    [](Scope& s) { return std::make_unique<BridgesNotifier>(s, s.read(repositoryProvider).get()); },
    "bridges"};

const Provider<BridgeLoginsNotifier> bridgeLoginsProvider{
    [](Scope& s) {
      return std::make_unique<BridgeLoginsNotifier>(s, s.read(repositoryProvider).get());
    },
    "bridgeLogins"};

} // namespace quorel
