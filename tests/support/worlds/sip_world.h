#pragma once

// SipWorld: the chat server's side of the desk phone, and a real SIP registrar for it.
//
//   TestServer server;
//   SipWorld sip(server);
//   sip.names.insert(u"102"_s, u"Reza"_s);       // GET /sip/extensions/102 names Reza
//   QVERIFY2(sip.startRegistrar(&why), ...);      // kamailio on a free loopback port
//   ... our phone registers as 101 ...
//   QVERIFY(sip.waitForRequest(u"REGISTER 101 101"_s));
//
// Routes (under /api/v1):
//   GET /me/sip               `account`, with `ws_url` the registrar's address once it runs
//                             (unless the test changed it); `accountStatus` other than 200
//                             fails it
//   GET /sip/extensions/<n>   {"display_name": names[n] or null} after `whoDelayMs`, or fails
//                             with `whoStatus`; the numbers asked are in lookups()
//
// The registrar is Debian's kamailio with a configuration the world writes into its own
// folder: SIP over WebSocket (subprotocol "sip") on 127.0.0.1, locations in memory, digest
// passwords of `extensions` (401 for REGISTER, 407 for INVITE), requests between WebSocket
// clients relayed through their connection aliases, and one log line per request: its
// method, the From and To users, the content type in brackets, " sendonly" when the body says
// so and " auth" when it carries credentials ("INFO 101 102 [application/dtmf-relay]"), and
// one per reply it passes on ("reply 486 INVITE"). startRegistrar() fails (never skips)
// when kamailio is missing or does not come up. The process ends with the world, or with
// this process however it ends.

#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>

#include <functional>
#include <memory>

namespace quorel::test {

class TestServer;
struct TestRequest;

class SipWorld : public QObject
{
  Q_OBJECT

public:
  static constexpr const char* domain = "quorel.test";

  explicit SipWorld(TestServer& server, QObject* parent = nullptr);
  ~SipWorld() override;

  /// The account GET /me/sip answers (extension 101 of `domain`, enabled, its password, no
  /// ICE servers; `ws_url` filled with the registrar's address while it is null).
  QJsonObject account;
  int accountStatus = 200;
  /// Display names of extensions; the others have none.
  QHash<QString, QString> names;
  int whoStatus = 200;
  int whoDelayMs = 0;
  /// The registrar's extensions and their passwords (set before it starts).
  QHash<QString, QString> extensions{{QStringLiteral("101"), QStringLiteral("pw-101")},
                                     {QStringLiteral("102"), QStringLiteral("pw-102")}};

  /// When set, requests it refuses are answered 401 (the demo's signed-in requests only).
  std::function<bool(const TestRequest&)> authorized;

  /// The numbers looked up so far.
  QStringList lookups() const { return lookups_; }
  int accountReads() const { return accountReads_; }

  /// Starts kamailio; false with the reason when it cannot.
  bool startRegistrar(QString* why = nullptr);
  /// ws://127.0.0.1:<port>; empty before the registrar runs.
  QUrl registrarUrl() const;
  /// The registrar's request lines so far, in order.
  QStringList requests() const;
  /// Waits (at most `ms`) until a request line starts with `prefix`.
  bool waitForRequest(const QString& prefix, int ms = 15000) const;
  /// Request lines that start with `prefix`.
  QStringList requestsStartingWith(const QString& prefix) const;

signals:
  /// A line of the registrar's log, as requests() gets it.
  void request(const QString& line);

private:
  void readRegistrar();

  QPointer<QObject> serverAlive_;
  TestServer& server_;
  QList<int> routes_;
  QStringList lookups_;
  int accountReads_ = 0;
  QTemporaryDir dir_;
  std::unique_ptr<QProcess> registrar_;
  int port_ = 0;
  QByteArray pending_;
  QStringList requests_;
};

} // namespace quorel::test
