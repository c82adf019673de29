/*
 * Builds the HTTP requests of the bridges' user and admin calls and turns the replies into
 * records. The requests all go through call(), which fills an HttpRequest and hands it to
 * orderedCall() to be sent and parsed. Shapes are checked after the wait, so a wrong reply reaches
 * the caller as an ApiError thrown from its co_await. The methods leave the object's members alone
 * once the request has gone, which allows a call on a temporary BridgesApi.
 */
#include "features/bridges/bridges_api.h"

#include "net/http_client.h"

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// One request whose reply is parsed in its own member order. Only the request's own values
/// are used once it went: the API object (and its client) may be gone by the answer.
QCoro::Task<OrderedJson> orderedCall(HttpClient& http, HttpRequest request)
{
  QCoro::Task<HttpResponse> sent = http.send(std::move(request));
  const HttpResponse response = co_await std::move(sent);
  // An empty body becomes a null value, not an error. Calls that ignore their reply, such as a
  // logout, succeed with it, while those that need an object or a list reject it.
  if (response.body.trimmed().isEmpty())
    co_return OrderedJson();
  // The parser reports failure through this text; the value it returns is used only when the text
  // stays empty.
  QString error;
  OrderedJson json = OrderedJson::parse(response.body, &error);
  if (!error.isEmpty())
    throw ApiError::format(u"a bridge's reply is not JSON"_s);
  co_return json;
}

// Returns the very object it was given, so the argument must outlive the use of the result.
const OrderedJson& requireObject(const OrderedJson& reply, QStringView what)
{
  if (!reply.isObject())
    throw ApiError::format(what.toString() + u" is not an object"_s);
  return reply;
}

/// The member `key` of `reply` as a list; a missing or null member is an empty one.
QList<OrderedJson> listOf(const OrderedJson& reply, const QString& key, QStringView what)
{
  // The reply itself must be an object, but the member is optional: for "logins", {} gives an
  // empty list and [] throws.
  const OrderedJson& list = requireObject(reply, what).value(key);
  if (list.isNull())
    return {};
  if (!list.isArray())
    throw ApiError::format(what.toString() + u"'s "_s + key + u" is not a list"_s);
  QList<OrderedJson> out;
  out.reserve(list.size());
  for (qsizetype i = 0; i < list.size(); ++i)
    out.append(list.at(i));
  return out;
}

} // namespace

QString bridgePath(const QString& network, const QString& rest)
{
  // For "telegram" and "whoami" this gives "/bridges/telegram/provision/v3/whoami". Only the
  // network goes through pathSegment(); `rest` is inserted as it is because it may contain
  // slashes, so callers must pass the ids inside it through pathSegment() themselves.
  return u"/bridges/"_s + pathSegment(network) + u"/provision/v3/"_s + rest;
}

BridgesApi::BridgesApi(HttpClient& http)
    : http_(http)
{}

QCoro::Task<OrderedJson> BridgesApi::call(QByteArray method, QString path,
                                          std::optional<OrderedJson> body, QObject* owner,
                                          std::optional<int> receiveTimeoutMs)
{
  HttpRequest request;
  request.method = std::move(method);
  request.path = std::move(path);
  request.json = std::move(body);
  request.owner = owner;
  request.receiveTimeoutMs = receiveTimeoutMs;
  // This is a plain function, not a coroutine: `http_` is read here, before the task is returned,
  // and not after a wait.
  return orderedCall(http_, std::move(request));
}

QCoro::Task<QList<BridgeLogin>> BridgesApi::bridgeLogins(QString network, QObject* owner)
{
  QCoro::Task<OrderedJson> request = call("GET", bridgePath(network, u"whoami"_s), {}, owner);
  const OrderedJson reply = co_await std::move(request);
  QList<BridgeLogin> logins;
  // The replies do not name the network, so each record gets the one asked for. An entry that
  // fails to parse throws away the logins already read.
  for (const OrderedJson& entry : listOf(reply, u"logins"_s, u"whoami"))
    logins.append(BridgeLogin::fromJson(network, entry));
  co_return logins;
}

QCoro::Task<QList<LoginFlow>> BridgesApi::bridgeFlows(QString network, QObject* owner)
{
  QCoro::Task<OrderedJson> request = call("GET", bridgePath(network, u"login/flows"_s), {}, owner);
  const OrderedJson reply = co_await std::move(request);
  QList<LoginFlow> flows;
  for (const OrderedJson& entry : listOf(reply, u"flows"_s, u"login flows"))
    flows.append(LoginFlow::fromJson(entry));
  co_return flows;
}

QCoro::Task<LoginStep> BridgesApi::bridgeLoginStart(QString network, QString flowId, QObject* owner)
{
  QCoro::Task<OrderedJson> request =
      call("POST", bridgePath(network, u"login/start/"_s + pathSegment(flowId)),
           OrderedJson::object(), owner);
  const OrderedJson reply = co_await std::move(request);
  co_return LoginStep::fromJson(reply);
}

QCoro::Task<LoginStep> BridgesApi::bridgeLoginStep(QString network, LoginStep current,
                                                   OrderedJson data, QObject* owner)
{
  // Answers the step it was given: login id "a", step id "b" and type "user_input" make
  // "login/step/a/b/user_input".
  const QString rest = u"login/step/"_s + pathSegment(current.loginId) + u'/' +
                       pathSegment(current.stepId) + u'/' + pathSegment(current.type);
  // A step without input still posts an object, {}, instead of null.
  if (data.isNull())
    data = OrderedJson::object();
  // Made before the wait: no temporary of the call lives across it.
  QCoro::Task<OrderedJson> request =
      call("POST", bridgePath(network, rest), std::move(data), owner, stepReceiveTimeoutMs);
  OrderedJson reply = co_await std::move(request);
  // Checked before the insertion below, which needs an object; the check in LoginStep::fromJson()
  // would come too late for that.
  requireObject(reply, u"a login step");
  // The bridge may leave the login id out of a step: the sign-in keeps the one it had.
  if (reply.value(u"login_id"_s).isNull())
    reply.insert(u"login_id"_s, current.loginId);
  // An id filled in above ends up in both `loginId` and `raw`, so the next step can be built from
  // this one alone.
  co_return LoginStep::fromJson(reply);
}

QCoro::Task<OrderedJson> BridgesApi::bridgeLoginCancel(QString network, QString loginId,
                                                       QObject* owner)
{
  // The task is handed on without waiting, since the reply needs no conversion; a failure appears
  // when the caller awaits it.
  return call("POST", bridgePath(network, u"login/cancel/"_s + pathSegment(loginId)),
              OrderedJson::object(), owner);
}

QCoro::Task<> BridgesApi::bridgeLogout(QString network, QString loginId, QObject* owner)
{
  QCoro::Task<OrderedJson> request =
      call("POST", bridgePath(network, u"logout/"_s + pathSegment(loginId)), OrderedJson::object(),
           owner);
  // The reply's content is dropped, but the wait is still needed: it is where a failed request
  // throws.
  co_await std::move(request);
}

QCoro::Task<Bridges> BridgesApi::bridges(QObject* owner)
{
  QCoro::Task<OrderedJson> request = call("GET", u"/bridges"_s, {}, owner);
  const OrderedJson reply = co_await std::move(request);
  co_return Bridges::fromJson(reply);
}

QCoro::Task<OrderedJson> BridgesApi::adminBridges(QObject* owner)
{
  QCoro::Task<OrderedJson> request = call("GET", u"/admin/bridges"_s, {}, owner);
  const OrderedJson reply = co_await std::move(request);
  // requireObject() returns a reference to the local `reply`, and co_return copies from it before
  // the local goes away.
  co_return requireObject(reply, u"the bridges");
}

QCoro::Task<QList<OrderedJson>> BridgesApi::adminBridgeAccess(QObject* owner)
{
  QCoro::Task<OrderedJson> request = call("GET", u"/admin/bridges/access"_s, {}, owner);
  const OrderedJson reply = co_await std::move(request);
  // This reply is a bare list, not an object with a list member, so listOf() does not fit, and a
  // null reply is an error here.
  if (!reply.isArray())
    throw ApiError::format(u"the bridge access is not a list"_s);
  QList<OrderedJson> people;
  for (qsizetype i = 0; i < reply.size(); ++i) {
    if (!reply.at(i).isObject())
      throw ApiError::format(u"the bridge access holds an entry that is no record"_s);
    people.append(reply.at(i));
  }
  co_return people;
}

QCoro::Task<> BridgesApi::adminSetBridge(QString network, bool enabled, QObject* owner)
{
  QCoro::Task<OrderedJson> request =
      call("PUT", u"/admin/bridges/"_s + pathSegment(network),
           OrderedJson::object().insert(u"enabled"_s, enabled), owner);
  co_await std::move(request);
}

QCoro::Task<> BridgesApi::adminSetBridgeAccess(qint64 userId, QStringList networks, QObject* owner)
{
  // An empty `networks` is sent as {"networks": []}; the member is never left out.
  OrderedJson list = OrderedJson::array();
  for (const QString& network : networks)
    list.append(network);
  QCoro::Task<OrderedJson> request =
      call("PUT", u"/admin/users/"_s + QString::number(userId) + u"/bridges"_s,
           OrderedJson::object().insert(u"networks"_s, std::move(list)), owner);
  co_await std::move(request);
}

} // namespace quorel
