#pragma once

// AccountWorld: the signed-in account's own records on a TestServer: the profile, the personal
// details, the password, the profile photo and the @ID.
//
//   SignedInWindow w;
//   AccountWorld account(w.server, {{"id", 42}, {"first_name", "Sara"}});
//   account.personal = QJsonObject{{"birth_date", "1990-04-02"}};
//   account.taken.insert("mina_7");
//   account.failNext("PUT", "/me/personal", 500);
//
// Routes (under /api/v1), added after the server's others so that they take precedence:
// GET /me (the record); PATCH /me (the members sent replace the record's, "display_name"
// follows the first and last name; 400 "invalid_email" for an email without "@"); GET and PUT
// /me/personal (`personal` as it is, whatever it is; a PUT keeps the body); PUT /me/password
// {old_password, new_password} (403 "wrong_password" unless the old one is `password`, 400 for
// a new one under 8 characters); PUT /me/avatar (multipart, the picture under "file", the
// record's avatar_url then /media/avatars/<n>.png for the n-th; 400 without one) and DELETE
// /me/avatar; GET /handles/<name> ({"available"} or {"available":
// false, "reason"}: "reserved", "taken" or "invalid" for a name under 5 or not starting with a
// letter); GET /me/username/suggest ({"username": `suggestion`}); PUT /me/username {username}
// (409 "reserved", 409 "taken", 400 "invalid", else the record with the name). Every route
// fails on demand with failNext(); with `authorized` set, a request it refuses gets 401.

#include <QtCore/QByteArray>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <functional>

namespace quorel::test {

class TestServer;
struct TestRequest;
struct TestResponse;

class AccountWorld : public QObject
{
  Q_OBJECT

public:
  AccountWorld(TestServer& server, QJsonObject me, QObject* parent = nullptr);
  /// Takes its routes off the server, which may outlive it.
  ~AccountWorld() override;

  /// Admits requests (all when not set).
  std::function<bool(const TestRequest&)> authorized;
  /// The account's user record, as GET /me answers it.
  QJsonObject me;
  /// GET /me/personal's answer; what the last PUT sent.
  QJsonValue personal = QJsonObject{};
  QString password = QStringLiteral("old secret");
  QSet<QString> taken;
  QSet<QString> reserved;
  QString suggestion = QStringLiteral("sara_1990");
  /// The pictures PUT /me/avatar received, oldest first.
  QList<QByteArray> avatars;

  /// The next request of `method` to `path` (under /api/v1, "<name>" segments allowed) is
  /// answered `status` with the error `code`; later ones reach the world again.
  void failNext(const QByteArray& method, const QString& path, int status,
                const QString& code = QStringLiteral("failed"));

private:
  void installRoutes();
  /// Adds a route that answers 401 to a request `authorized` refuses.
  void serve(const QByteArray& method, const QString& path,
             std::function<TestResponse(const TestRequest&)> handler);
  QString reasonAgainst(const QString& name) const;

  TestServer& server_;
  QPointer<QObject> serverAlive_;
  QList<int> routes_;
};

} // namespace quorel::test
