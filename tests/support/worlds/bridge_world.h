#pragma once

// BridgeWorld: the server's bridges to outside messengers as the client sees them: the list of
// networks the account may connect and, per network, the bridge's provisioning calls passed
// through by the server.
//
//   BridgeWorld bridges(server);                 // the demo's four networks
//   bridges.setLogins(u"telegram"_s, {login});   // accounts already connected
//   bridges.holdWaits = true;                    // a QR step waits until release()
//
// Routes (under /api/v1): GET /bridges ({"networks": [...]}); under
// /bridges/<network>/provision/v3/: GET whoami ({"logins": [...]}), GET login/flows
// ({"flows": [...]}), POST login/start/<flow> (the flow's first step, with a new login id),
// POST login/step/<login>/<step>/<type> (the next step of that login; a "display_and_wait"
// step's call is held until release() while `holdWaits` holds, else answered after
// `waitMs`; "complete" adds the account to whoami), POST login/cancel/<login>, POST
// logout/<login>. A network without provisioning, or unknown, answers 404 there; an unknown
// login or a step that is not the login's current one answers 400. Error bodies are the
// bridges' own: {"error": text, "errcode": code} (bridgeFailure) or {"message": text}
// (messageFailure). Failures and slow replies on demand: failNext() and `delayMs` (a step that
// fails so leaves its login at that step).
//
// The network's own web site for a sign-in of type "cookies" (instagram's step), on the second
// origin of the loopback server (localhost), outside the API and its tokens: GET
// /bridge-signin/login (a sign-in form; a line of local storage written by script), POST
// /bridge-signin/session (asked by fetch with an Authorization header; it answers with the
// HttpOnly cookie "sessionid"), GET /bridge-signin/home (where the form goes after: a cookie set
// by script, an XMLHttpRequest with the same Authorization header and an "X-CSRFToken" one, as
// the site's own calls go on carrying its token), GET /bridge-signin/api/me.
// signInUrl() is that form; "?auto=1" signs in by itself.

#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <functional>

namespace quorel::test {

class TestServer;
struct TestRequest;
struct TestResponse;

class BridgeWorld : public QObject
{
  Q_OBJECT

public:
  /// A network of the world: what GET /bridges says of it, and its bridge.
  struct Network
  {
    /// Its element of GET /bridges, as sent ({"network", "bot_id", "provisioning", ...}).
    QJsonObject info;
    /// The accounts whoami lists.
    QJsonArray logins;
    QJsonArray flows;
    /// Each flow's steps in order, the first one answered by login/start.
    QHash<QString, QList<QJsonObject>> steps;
  };

  /// With the demo's networks: telegram (a phone number and its code, or a QR code; a bot),
  /// whatsapp (a QR code), instagram (a web sign-in whose cookies are taken), bale (a bot
  /// only).
  explicit BridgeWorld(TestServer& server, QObject* parent = nullptr);
  /// Takes its routes off the server, which may outlive it and still hear a late request.
  ~BridgeWorld() override;

  /// The demo's networks, in their order (instagram's sign-in address not yet this server's).
  static QList<Network> demoNetworks();
  /// The web sign-in form of the world's site, on localhost.
  QUrl signInUrl() const;
  /// The sessions the site handed out, in order.
  QStringList sessions() const { return sessions_; }

  /// Replaces every network (GET /bridges lists them in this order).
  void setNetworks(const QList<Network>& networks);
  /// GET /bridges answers this body instead of the networks' list (odd replies).
  void setBridgesReply(const QJsonValue& body);
  void setLogins(const QString& network, const QJsonArray& logins);
  QJsonArray logins(const QString& network) const;
  /// whoami answers this body instead of the network's accounts (odd replies).
  void setWhoamiReply(const QString& network, const QJsonValue& body);
  void setFlows(const QString& network, const QJsonArray& flows);
  void setSteps(const QString& network, const QString& flow, const QList<QJsonObject>& steps);

  /// The next call whose path ends with `tail` ("bridges", "whoami", "login/flows",
  /// "login/start/qr", ...) answers `response` instead.
  void failNext(const QString& tail, const TestResponse& response);
  /// {"error": text, "errcode": code}.
  static TestResponse bridgeFailure(int status, const QString& text, const QString& errcode);
  /// {"message": text}.
  static TestResponse messageFailure(int status, const QString& text);

  /// Admits requests (all while not set); others answer 401.
  std::function<bool(const TestRequest&)> authorized;
  /// Every reply waits this long.
  int delayMs = 0;
  /// A "display_and_wait" step waits for release() instead of `waitMs`.
  bool holdWaits = false;
  /// How long a "display_and_wait" step's call waits when not held.
  int waitMs = 0;
  /// Lets the held "display_and_wait" calls answer.
  void release() { released_ = true; }

  /// The login ids cancelled and signed out, in order.
  QStringList cancelled() const { return cancelled_; }
  QStringList loggedOut() const { return loggedOut_; }
  /// The bodies the steps were submitted with, in order.
  QList<QJsonObject> submitted() const { return submitted_; }

private:
  struct Login
  {
    QString network;
    QString flow;
    /// The step it is at (an index into the flow's steps).
    int at = 0;
  };

  void installRoutes();
  void installSignInSite();
  /// The reply of a call ending with `tail`, with the world's delay and failures.
  TestResponse answer(const QString& tail, TestResponse response);
  /// The step at `at` of `login`, with its login id when the script gives none.
  QJsonObject stepOf(const QString& loginId, const Login& login) const;

  TestServer& server_;
  QPointer<QObject> serverAlive_;
  QList<int> routes_;
  QStringList order_;
  QHash<QString, Network> networks_;
  QHash<QString, QJsonValue> whoamiReplies_;
  QJsonValue bridgesReply_;
  QHash<QString, QList<TestResponse>> failures_;
  QHash<QString, Login> active_;
  int nextLogin_ = 1;
  bool released_ = false;
  QStringList cancelled_;
  QStringList loggedOut_;
  QList<QJsonObject> submitted_;
  QStringList sessions_;
};

} // namespace quorel::test
