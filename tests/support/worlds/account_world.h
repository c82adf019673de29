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
//
// Privacy and blocks: GET /me/privacy (`privacy`, every integer in a list answered as the
// person of `people`, anything else as it is); PUT /me/privacy (the members sent replace the
// record's, lists kept as the ids sent; the whole record back as GET gives it); GET /me/blocks
// (`blocked` as people, in order); PUT and DELETE /users/<id>/block (the id joins or leaves
// `blocked`). A request is answered late on demand with slowNext(), and once with anything
// with answerNext().
//
//   account.people = {{7, QJsonObject{{"id", 7}, {"display_name", "Reza"}}}};
//   account.privacy = QJsonObject{{"last_seen", "everyone"}, {"hide_from", QJsonArray{7}}};
//   account.slowNext("PUT", "/me/privacy", 400);
//
// The signed-in devices: GET /auth/sessions (`sessions` as they are) and DELETE
// /auth/sessions/<id> (404 for an id no record has). POST /auth/refresh only after
// serveRefresh() (the demo renews its own tokens): new tokens, and the current record takes the
// device fields sent. GET /me/account (`account`); POST /me/totp/setup (a fresh 20-byte key:
// {"secret": base32, "uri": "otpauth://totp/Quorel:<username>?secret=...&issuer=Quorel"}),
// /me/totp/enable and /me/totp/disable {code} (400 "invalid_code" unless the code is the
// RFC 6238 code of the key being set up, or of the key in use, at `now()`; 400 "no_setup"
// without a setup), which set `account`'s totp_enabled. PUT /admin/verify, {username, badge}
// or {kind, id, badge}: 403 "forbidden" unless `me` is_admin, 404 for an @ID or "kind:id" not
// in `badges`, else the badge is kept there. GET, PUT {bot_id} and DELETE /me/business-bot
// (`businessBot`, null or a record; a PUT connects the entry of `bots` with that id, 400
// "not_a_bot" for any other, after `botDelayMs`).
//
// The server's settings: GET /admin/settings (`adminSettings`, the stored IPPanel key left out
// and told only as `sms_ippanel_token_set`) and PUT /admin/settings (the members sent replace
// the stored ones, others stay; an empty `sms_ippanel_token` keeps the stored key), both 403
// "forbidden" unless `me` is_admin.

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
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

  /// The privacy record as stored: lists hold ids (or whatever a test puts there).
  QJsonObject privacy;
  /// The people the privacy lists and the blocked list name, by id.
  QHash<qint64, QJsonObject> people;
  /// The blocked people's ids, in order.
  QList<qint64> blocked;

  /// The next request of `method` to `path` is answered only after `ms` milliseconds (it is
  /// served, and the record changed, when it arrives).
  void slowNext(const QByteArray& method, const QString& path, int ms);
  /// The next request of `method` to `path` is answered 200 with `body`.
  void answerNext(const QByteArray& method, const QString& path, const QJsonValue& body);
  /// The person of `id` as the server names them ({"id"} alone for one it does not know).
  QJsonObject person(qint64 id) const;
  /// `privacy` as GET /me/privacy answers it.
  QJsonObject privacyReply() const;

  /// GET /auth/sessions's records.
  QList<QJsonObject> sessions;
  /// GET /me/account's record.
  QJsonObject account{{"totp_enabled", false}};
  /// The wall clock the codes are checked at; the system's unless set (tests give the
  /// window's FakeClock, so no code crosses a step edge while it travels).
  std::function<QDateTime()> now;
  /// The key of a setup in progress and the key in use, raw bytes; empty when none.
  QByteArray pendingKey;
  QByteArray totpKey;
  /// Known @IDs ("@name") and records ("user:5", "room:9") with their badges.
  QHash<QString, QString> badges;
  /// The connected reply bot: null or a record.
  QJsonValue businessBot = QJsonValue::Null;
  /// The bots that can be connected ("id", "name", "username", "avatar_url").
  QList<QJsonObject> bots;
  int botDelayMs = 0;
  /// The server's settings as stored, the IPPanel key (`sms_ippanel_token`) among them.
  QJsonObject adminSettings;
  /// The bodies POST /auth/refresh received.
  QList<QJsonObject> refreshes;

  /// Answers POST /auth/refresh (see above).
  void serveRefresh();

  /// RFC 6238: the 6-digit code of `key` (HMAC-SHA-1, 30-second steps) at `unixSeconds`.
  static QString totpCode(const QByteArray& key, qint64 unixSeconds);
  /// RFC 4648 base32 without padding, and back (letters in any case; nothing for a bad text).
  static QString base32(const QByteArray& bytes);
  static QByteArray fromBase32(const QString& text);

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
  void installPrivacyRoutes();
  qint64 unixNow() const;
  /// The badge route's answer for a key of `badges`.
  TestResponse setBadge(const QString& key, const QJsonValue& badge);

  TestServer& server_;
  QPointer<QObject> serverAlive_;
  QList<int> routes_;
  /// Per method and path, the delays of the next requests, oldest first.
  QHash<QString, QList<int>> slow_;
};

} // namespace quorel::test
