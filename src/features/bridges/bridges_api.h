#pragma once

// BridgesApi: the calls of the server's bridges over the window's API client. Each network's
// bridge answers under /bridges/<network>/provision/v3/ (its signed-in accounts, the ways of
// signing in, the steps of a sign-in, signing out); the server's own paths list the networks
// this account may use and let administrators switch bridges and give access to them.
//
//   const QList<LoginFlow> flows =
//       co_await BridgesApi(scope.read(apiClientProvider)).bridgeFlows(u"telegram"_s, this);
//   LoginStep step = co_await api.bridgeLoginStart(u"telegram"_s, flows.first().id, this);
//   step = co_await api.bridgeLoginStep(u"telegram"_s, step, values, this);
//
// Every id goes into its path as one percent-encoded segment ("telegram" and "qr" stay as they
// are, a login id "a/b" goes as "a%2Fb"). Every call throws ApiError, unchanged and without a
// retry (a reply of the wrong shape is ApiError::format); bridgeError() reads its message. A
// step's call waits up to 600 s for its answer (a QR code being scanned); the others keep the
// client's time-outs.

#include "base/ordered_json.h"
#include "features/bridges/bridges.h"

#include <QCoro/QCoroTask>
#include <QList>

namespace quorel {

class HttpClient;

class BridgesApi
{
public:
  /// How long a step's call waits for its answer.
  static constexpr int stepReceiveTimeoutMs = 600'000;

  explicit BridgesApi(HttpClient& http);

  /// GET …/whoami: the network's signed-in accounts, in the reply's order.
  QCoro::Task<QList<BridgeLogin>> bridgeLogins(QString network, QObject* owner = nullptr);
  /// GET …/login/flows: the ways of signing in, in the reply's order.
  QCoro::Task<QList<LoginFlow>> bridgeFlows(QString network, QObject* owner = nullptr);
  /// POST …/login/start/<flow>: the first step, which carries the sign-in's login id.
  QCoro::Task<LoginStep> bridgeLoginStart(QString network, QString flowId,
                                          QObject* owner = nullptr);
  /// POST …/login/step/<login>/<step>/<type> with `data`: the next step. A reply without a
  /// login id keeps `current`'s.
  QCoro::Task<LoginStep> bridgeLoginStep(QString network, LoginStep current,
                                         OrderedJson data = OrderedJson::object(),
                                         QObject* owner = nullptr);
  /// POST …/login/cancel/<login>: the raw reply (callers leave it unread).
  QCoro::Task<OrderedJson> bridgeLoginCancel(QString network, QString loginId,
                                             QObject* owner = nullptr);
  /// POST …/logout/<login>.
  QCoro::Task<> bridgeLogout(QString network, QString loginId, QObject* owner = nullptr);

  /// GET /bridges: the networks this account may connect.
  QCoro::Task<Bridges> bridges(QObject* owner = nullptr);

  /// GET /admin/bridges: the reply object as it came ({"networks": [...]}).
  QCoro::Task<OrderedJson> adminBridges(QObject* owner = nullptr);
  /// GET /admin/bridges/access: the people given access, each object as it came.
  QCoro::Task<QList<OrderedJson>> adminBridgeAccess(QObject* owner = nullptr);
  /// PUT /admin/bridges/<network> {"enabled"}.
  QCoro::Task<> adminSetBridge(QString network, bool enabled, QObject* owner = nullptr);
  /// PUT /admin/users/<id>/bridges {"networks"}: "*" stands for every network, an empty list
  /// takes the access away.
  QCoro::Task<> adminSetBridgeAccess(qint64 userId, QStringList networks, QObject* owner = nullptr);

private:
  /// A call whose reply is read in its own member order.
  QCoro::Task<OrderedJson> call(QByteArray method, QString path, std::optional<OrderedJson> body,
                                QObject* owner, std::optional<int> receiveTimeoutMs = std::nullopt);

  HttpClient& http_;
};

/// The path of a network's provisioning call: /bridges/<network>/provision/v3/ + `rest`.
QString bridgePath(const QString& network, const QString& rest);

} // namespace quorel
