/*
 * Answers the account part of the server's API from plain fields, so a test can set a field before
 * a request and read it afterwards. The constructor installs the routes through serve(), which
 * wraps each handler with the sign-in check and any delay queued by slowNext(). failNext() and
 * answerNext() register one-time replies directly on the server, so neither of those applies to
 * them. Every route id is kept, and the destructor takes the routes off again because their
 * handlers point back at this object.
 */
#include "support/worlds/account_world.h"

#include "support/worlds/upload_world.h"
#include "test_server.h"

#include <QtCore/QJsonArray>
#include <QtCore/QMessageAuthenticationCode>
#include <QtCore/QRandomGenerator>
#include <QtCore/QUrl>
#include <QtCore/QtEndian>

#include <cstring>

namespace quorel::test {

namespace {

const QString kApi = QStringLiteral("/api/v1");

// Only ASCII letters count. An empty name becomes a null character, which falls in neither range,
// so the answer is false.
bool startsWithLetter(const QString& name)
{
  const QChar c = name.isEmpty() ? QChar() : name.front();
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

const char kBase32Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

} // namespace

// Bits gather in `buffer` and leave five at a time from the top. The byte 0x66 is 01100110: 01100
// is 12, giving M, and the three bits left over are handled after the loop. No '=' padding is
// added.
QString AccountWorld::base32(const QByteArray& bytes)
{
  QString out;
  quint32 buffer = 0;
  int bits = 0;
  for (const char c : bytes) {
    buffer = (buffer << 8) | quint8(c);
    bits += 8;
    while (bits >= 5) {
      out += QLatin1Char(kBase32Alphabet[(buffer >> (bits - 5)) & 31]);
      bits -= 5;
    }
  }
  // Leftover bits are moved to the top of a last group and filled with zeros: 110 becomes 11000,
  // which is 24, giving Y, so 0x66 ends up as "MY".
  if (bits > 0)
    out += QLatin1Char(kBase32Alphabet[(buffer << (5 - bits)) & 31]);
  return out;
}

// The reverse of base32(), also taking lower case and stopping at the first '='. "MY" gives 12 and
// 24, ten bits in all: the first eight are 0x66 and the two filler bits are dropped. A character
// outside the alphabet makes the whole result empty, the same as for empty text.
QByteArray AccountWorld::fromBase32(const QString& text)
{
  QByteArray out;
  quint32 buffer = 0;
  int bits = 0;
  for (const QChar c : text.toUpper()) {
    if (c == u'=')
      break;
    // strchr also matches the string's closing zero, and toLatin1() gives zero for characters
    // Latin-1 lacks, so a hit on the terminator has to be refused as well as no hit.
    const char* at = std::strchr(kBase32Alphabet, c.toLatin1());
    if (c.unicode() > 127 || !at || !*at)
      return {};
    buffer = (buffer << 5) | quint32(at - kBase32Alphabet);
    bits += 5;
    if (bits >= 8) {
      out += char((buffer >> (bits - 8)) & 0xFF);
      bits -= 8;
    }
  }
  return out;
}

// Works out the six-digit code for one 30-second step. With the ASCII key "12345678901234567890"
// at second 59, the step is 1, the four bytes picked make 1094287082, and the code is "287082".
QString AccountWorld::totpCode(const QByteArray& key, qint64 unixSeconds)
{
  // Whole division: seconds 30 to 59 share step 1 and second 60 begins step 2. The routes compare
  // with the current step only, so a test with a fixed `now` gets a steady code.
  const quint64 step = quint64(unixSeconds / 30);
  QByteArray counter(8, '\0');
  // The counter is hashed as eight bytes, highest first, whatever the byte order of the machine.
  qToBigEndian(step, counter.data());
  const QByteArray mac = QMessageAuthenticationCode::hash(counter, key, QCryptographicHash::Sha1);
  // RFC 4226's dynamic truncation: four bytes from the offset the last nibble names.
  const int offset = mac.at(mac.size() - 1) & 0x0F;
  // The offset is 0 to 15, so the last byte read is at most number 18 of a 20-byte hash. The casts
  // to quint8 stop bytes above 0x7F from spreading their sign bit, and the 0x7F mask keeps the
  // number within 31 bits.
  const quint32 binary =
      (quint32(quint8(mac.at(offset)) & 0x7F) << 24) | (quint32(quint8(mac.at(offset + 1))) << 16) |
      (quint32(quint8(mac.at(offset + 2))) << 8) | quint32(quint8(mac.at(offset + 3)));
  // Short numbers are padded with zeros, so 42 becomes "000042"; the routes compare codes as text.
  return QStringLiteral("%1").arg(binary % 1'000'000, 6, 10, QLatin1Char('0'));
}

qint64 AccountWorld::unixNow() const
{
  return (now ? now() : QDateTime::currentDateTimeUtc()).toSecsSinceEpoch();
}

// `key` is "@" and a username, or a kind and an id joined by a colon. Rights are checked before
// the name, so someone who is not an operator gets 403 even for an unknown one. A null badge is
// stored as an empty string, and the key stays known.
TestResponse AccountWorld::setBadge(const QString& key, const QJsonValue& badge)
{
  if (!me.value(QStringLiteral("is_admin")).toBool())
    return TestResponse::error(403, QStringLiteral("forbidden"), QStringLiteral("operators only"));
  if (!badges.contains(key))
    return TestResponse::error(404, QStringLiteral("not_found"), QStringLiteral("no such name"));
  badges.insert(key, badge.toString());
  return TestResponse::json(200, QJsonObject{{"ok", true}});
}

// The constructor does not install this route: it is there only once this has been called.
void AccountWorld::serveRefresh()
{
  serve("POST", QStringLiteral("/auth/refresh"), [this](const TestRequest& r) {
    const QJsonObject sent = r.jsonObject();
    refreshes << sent;
    for (QJsonObject& record : sessions) {
      if (!record.value(QStringLiteral("current")).toBool())
        continue;
      // Only fields present in the request are copied, so a refresh that leaves out the device
      // name keeps the old one. The loop then stops, so one current session at most is updated.
      for (const char* field : {"device_name", "os", "app_version", "system"}) {
        if (sent.contains(QLatin1StringView(field)))
          record.insert(QLatin1StringView(field), sent.value(QLatin1StringView(field)));
      }
      break;
    }
    // The request is already in `refreshes`, so the first answer carries access-2 and refresh-2,
    // the next access-3 and refresh-3. Each refresh therefore gives new tokens.
    const QString n = QString::number(refreshes.size() + 1);
    return TestResponse::json(200, QJsonObject{{"access_token", QStringLiteral("access-") + n},
                                               {"refresh_token", QStringLiteral("refresh-") + n},
                                               {"expires_in", 3600}});
  });
}

AccountWorld::AccountWorld(TestServer& server, QJsonObject me_, QObject* parent)
    : QObject(parent)
    , me(std::move(me_))
    , server_(server)
    , serverAlive_(&server)
{
  installRoutes();
}

// The handlers capture this object, so a route left on a living server would call into a destroyed
// world. If the server went first there is nothing to remove, and server_ must not be touched.
AccountWorld::~AccountWorld()
{
  if (!serverAlive_)
    return;
  for (const int route : std::as_const(routes_))
    server_.removeRoute(route);
}

// `path` is given without /api/v1. The id is kept so that a refusal no request has used is removed
// along with the world.
void AccountWorld::failNext(const QByteArray& method, const QString& path, int status,
                            const QString& code)
{
  routes_ << server_.once(method, kApi + path,
                          TestResponse::error(status, code, QStringLiteral("refused")));
}

// The lists come before the format rule, so a listed name gives its list's reason even when it is
// too short. "sara", with four characters, is "invalid" unless it is listed; lengths 5 and 32 both
// pass. An empty result means the name may be used.
QString AccountWorld::reasonAgainst(const QString& name) const
{
  if (reserved.contains(name))
    return QStringLiteral("reserved");
  if (taken.contains(name))
    return QStringLiteral("taken");
  if (name.size() < 5 || name.size() > 32 || !startsWithLetter(name))
    return QStringLiteral("invalid");
  return {};
}

// `path` must be the pattern given to serve(), such as "/users/<id>/block", not a path with a real
// id, because it forms the lookup key. Delays queue up: calls with 200 and then 50 slow the first
// request by 200 ms and the second by 50.
void AccountWorld::slowNext(const QByteArray& method, const QString& path, int ms)
{
  slow_[QString::fromLatin1(method) + u' ' + path] << ms;
}

void AccountWorld::answerNext(const QByteArray& method, const QString& path, const QJsonValue& body)
{
  routes_ << server_.once(method, kApi + path, TestResponse::json(200, body));
}

void AccountWorld::serve(const QByteArray& method, const QString& path,
                         std::function<TestResponse(const TestRequest&)> handler)
{
  const QString slowKey = QString::fromLatin1(method) + u' ' + path;
  routes_ << server_.route(method, kApi + path,
                           [this, slowKey, handler = std::move(handler)](const TestRequest& r) {
                             // This comes first, so a request refused with 401 changes no state
                             // and uses up no queued delay. Without an `authorized` check set,
                             // every request passes.
                             if (authorized && !authorized(r))
                               return TestResponse::error(401, QStringLiteral("unauthorized"),
                                                          QStringLiteral("not signed in"));
                             QList<int>& delays = slow_[slowKey];
                             const int delay = delays.isEmpty() ? 0 : delays.takeFirst();
                             // The handler runs at once and only its answer is held back, so a
                             // test sees the new state before the client does.
                             TestResponse response = handler(r);
                             // With no delay queued the response is passed on untouched, which
                             // keeps a delay the handler set itself, as the business-bot routes
                             // do.
                             return delay > 0 ? response.withDelay(delay) : response;
                           });
}

// An id missing from `people` still gives an object, holding just that id.
QJsonObject AccountWorld::person(qint64 id) const
{
  return people.value(id, QJsonObject{{"id", id}});
}

QJsonObject AccountWorld::privacyReply() const
{
  // Ids become people; whatever else a list or the record holds goes as it is.
  const auto shown = [this](const QJsonValue& list) -> QJsonValue {
    // A value that is not a list is passed back unchanged, so "allow" or "deny" may hold something
    // else.
    if (!list.isArray())
      return list;
    QJsonArray out;
    // Numbers are taken as user ids and replaced by people; entries of other types stay. With
    // nobody stored under 7, the list [7] goes out as [{"id": 7}].
    for (const QJsonValue entry : list.toArray())
      out << (entry.isDouble() ? QJsonValue(person(entry.toInteger())) : entry);
    return out;
  };
  // The work is done on a copy, so `privacy` itself goes on holding ids and a test can compare it
  // with what was sent.
  QJsonObject reply = privacy;
  for (auto it = reply.begin(); it != reply.end(); ++it) {
    if (it.value().isArray()) {
      it.value() = shown(it.value());
    } else if (it.value().isObject()) {
      QJsonObject rule = it.value().toObject();
      for (const char* key : {"allow", "deny"}) {
        if (rule.contains(QLatin1String(key)))
          rule.insert(QLatin1String(key), shown(rule.value(QLatin1String(key))));
      }
      // toObject() returned a copy, so the changed rule has to be put back into the reply.
      it.value() = rule;
    }
  }
  return reply;
}

void AccountWorld::installPrivacyRoutes()
{
  serve("GET", QStringLiteral("/me/privacy"),
        [this](const TestRequest&) { return TestResponse::json(200, privacyReply()); });
  serve("PUT", QStringLiteral("/me/privacy"), [this](const TestRequest& r) {
    // Merging is by top-level key: a rule that is sent replaces the stored rule whole, and rules
    // not sent stay.
    const QJsonObject sent = r.jsonObject();
    for (auto it = sent.begin(); it != sent.end(); ++it)
      privacy.insert(it.key(), it.value());
    return TestResponse::json(200, privacyReply());
  });
  serve("GET", QStringLiteral("/me/blocks"), [this](const TestRequest&) {
    QJsonArray list;
    for (const qint64 id : std::as_const(blocked))
      list << person(id);
    return TestResponse::json(200, list);
  });
  serve("PUT", QStringLiteral("/users/<id>/block"), [this](const TestRequest& r) {
    const qint64 id = r.params.value(QStringLiteral("id")).toLongLong();
    // Blocking the same person twice leaves one entry, and both requests get 204. Unblocking
    // someone who is not in the list also gets 204.
    if (!blocked.contains(id))
      blocked << id;
    return TestResponse::empty(204);
  });
  serve("DELETE", QStringLiteral("/users/<id>/block"), [this](const TestRequest& r) {
    blocked.removeAll(r.params.value(QStringLiteral("id")).toLongLong());
    return TestResponse::empty(204);
  });
}

void AccountWorld::installRoutes()
{
  installPrivacyRoutes();
  serve("GET", QStringLiteral("/me"),
        [this](const TestRequest&) { return TestResponse::json(200, me); });
  serve("PATCH", QStringLiteral("/me"), [this](const TestRequest& r) {
    const QJsonObject sent = r.jsonObject();
    // The address is checked before anything is merged, so a refused PATCH leaves `me` as it was.
    // An empty address passes, which lets a client clear it.
    const QString email = sent.value(QStringLiteral("email")).toString();
    if (!email.isEmpty() && !email.contains(u'@'))
      return TestResponse::error(400, QStringLiteral("invalid_email"),
                                 QStringLiteral("not an email address"));
    for (auto it = sent.begin(); it != sent.end(); ++it)
      me.insert(it.key(), it.value());
    // The display name is rebuilt from the merged record, so changing one name keeps the other,
    // and a display_name in the request is overwritten. Trimming turns "Sara" with no last name
    // into "Sara", without the trailing space.
    const QString first = me.value(QStringLiteral("first_name")).toString();
    const QString last = me.value(QStringLiteral("last_name")).toString();
    me.insert(QStringLiteral("display_name"), (first + u' ' + last).trimmed());
    return TestResponse::json(200, me);
  });
  serve("GET", QStringLiteral("/me/personal"),
        [this](const TestRequest&) { return TestResponse::json(200, personal); });
  serve("PUT", QStringLiteral("/me/personal"), [this](const TestRequest& r) {
    // The record is replaced whole, not merged: a field left out of the request is gone
    // afterwards.
    personal = r.json();
    return TestResponse::json(200, personal);
  });
  serve("PUT", QStringLiteral("/me/password"), [this](const TestRequest& r) {
    const QJsonObject sent = r.jsonObject();
    if (sent.value(QStringLiteral("old_password")).toString() != password)
      return TestResponse::error(403, QStringLiteral("wrong_password"),
                                 QStringLiteral("the current password is wrong"));
    const QString next = sent.value(QStringLiteral("new_password")).toString();
    // Seven characters are refused and eight accepted. The stored password changes only after both
    // checks, so a failed attempt leaves the old one working.
    if (next.size() < 8)
      return TestResponse::error(400, QStringLiteral("weak_password"), QStringLiteral("too short"));
    password = next;
    return TestResponse::empty(204);
  });
  serve("PUT", QStringLiteral("/me/avatar"), [this](const TestRequest& r) {
    const QHash<QString, QByteArray> parts = formParts(r);
    if (!parts.contains(QStringLiteral("file")))
      return TestResponse::error(400, QStringLiteral("no_file"), QStringLiteral("no picture"));
    avatars << parts.value(QStringLiteral("file"));
    // The number is the count of uploads so far, giving 1.png and then 2.png, so the address
    // changes with each new picture. Removing the picture empties the address but does not restart
    // the count.
    me.insert(QStringLiteral("avatar_url"),
              QStringLiteral("/media/avatars/%1.png").arg(avatars.size()));
    return TestResponse::json(200, me);
  });
  serve("DELETE", QStringLiteral("/me/avatar"), [this](const TestRequest&) {
    me.insert(QStringLiteral("avatar_url"), QString());
    return TestResponse::json(200, me);
  });
  serve("GET", QStringLiteral("/handles/<name>"), [this](const TestRequest& r) {
    const QString name = r.params.value(QStringLiteral("name"));
    // The user's own current name counts as available even when it is listed as taken or breaks
    // the format rule.
    const QString reason =
        name == me.value(QStringLiteral("username")).toString() ? QString() : reasonAgainst(name);
    if (reason.isEmpty())
      return TestResponse::json(200, QJsonObject{{"available", true}});
    return TestResponse::json(200, QJsonObject{{"available", false}, {"reason", reason}});
  });
  serve("GET", QStringLiteral("/me/username/suggest"), [this](const TestRequest&) {
    return TestResponse::json(200, QJsonObject{{"username", suggestion}});
  });
  serve("PUT", QStringLiteral("/me/username"), [this](const TestRequest& r) {
    const QString name = r.jsonObject().value(QStringLiteral("username")).toString();
    // The reason doubles as the error code. Reserved and taken names are conflicts and get 409, a
    // malformed one gets 400, and `me` changes only when there is no reason against the name.
    const QString reason = reasonAgainst(name);
    if (reason == u"reserved")
      return TestResponse::error(409, reason, QStringLiteral("held back"));
    if (reason == u"taken")
      return TestResponse::error(409, reason, QStringLiteral("in use"));
    if (!reason.isEmpty())
      return TestResponse::error(400, reason, QStringLiteral("not a username"));
    me.insert(QStringLiteral("username"), name);
    return TestResponse::json(200, me);
  });

  serve("GET", QStringLiteral("/auth/sessions"), [this](const TestRequest&) {
    QJsonArray list;
    for (const QJsonObject& record : std::as_const(sessions))
      list.append(record);
    return TestResponse::json(200, list);
  });
  serve("DELETE", QStringLiteral("/auth/sessions/<id>"), [this](const TestRequest& r) {
    const QString id = r.params.value(QStringLiteral("id"));
    for (qsizetype i = 0; i < sessions.size(); ++i) {
      if (sessions.at(i).value(QStringLiteral("id")).toString() == id) {
        sessions.removeAt(i);
        // Returning straight after the removal means the loop never goes on over a list whose
        // indexes have shifted.
        return TestResponse::empty(204);
      }
    }
    return TestResponse::error(404, QStringLiteral("not_found"), QStringLiteral("no session"));
  });

  serve("GET", QStringLiteral("/me/account"),
        [this](const TestRequest&) { return TestResponse::json(200, account); });
  serve("POST", QStringLiteral("/me/totp/setup"), [this](const TestRequest&) {
    // Each setup makes a new key and replaces one still waiting, but a key already in force stays
    // until enable succeeds. Twenty bytes are 160 bits, exactly 32 base32 characters with no bits
    // left over.
    pendingKey.resize(20);
    for (char& c : pendingKey)
      c = char(QRandomGenerator::global()->bounded(256));
    const QString secret = base32(pendingKey);
    const QString name = me.value(QStringLiteral("username")).toString();
    // The username is percent-encoded because it sits in the address's path; the base32 secret has
    // only letters and digits and needs no encoding.
    const QString uri = QStringLiteral("otpauth://totp/Quorel:") +
                        QString::fromLatin1(QUrl::toPercentEncoding(name)) +
                        QStringLiteral("?secret=") + secret + QStringLiteral("&issuer=Quorel");
    return TestResponse::json(200, QJsonObject{{"secret", secret}, {"uri", uri}});
  });
  serve("POST", QStringLiteral("/me/totp/enable"), [this](const TestRequest& r) {
    if (pendingKey.isEmpty())
      return TestResponse::error(400, QStringLiteral("no_setup"), QStringLiteral("no setup"));
    // A wrong code leaves the waiting key in place, so the user can try again without a new setup.
    if (r.jsonObject().value(QStringLiteral("code")).toString() != totpCode(pendingKey, unixNow()))
      return TestResponse::error(400, QStringLiteral("invalid_code"), QStringLiteral("wrong code"));
    totpKey = pendingKey;
    pendingKey.clear();
    account.insert(QStringLiteral("totp_enabled"), true);
    return TestResponse::json(200, QJsonObject{{"ok", true}});
  });
  serve("POST", QStringLiteral("/me/totp/disable"), [this](const TestRequest& r) {
    // The empty key is tested first because totpCode() would work out a code for an empty key too,
    // and that code must not count when nothing is enabled.
    if (totpKey.isEmpty() ||
        r.jsonObject().value(QStringLiteral("code")).toString() != totpCode(totpKey, unixNow()))
      return TestResponse::error(400, QStringLiteral("invalid_code"), QStringLiteral("wrong code"));
    totpKey.clear();
    account.insert(QStringLiteral("totp_enabled"), false);
    return TestResponse::json(200, QJsonObject{{"ok", true}});
  });

  serve("PUT", QStringLiteral("/admin/verify"), [this](const TestRequest& r) {
    const QJsonObject sent = r.jsonObject();
    // A username takes precedence over kind and id when both are sent: "sara" becomes the key
    // "@sara", while id 7 becomes its kind followed by ":7".
    if (sent.contains(QStringLiteral("username")))
      return setBadge(u'@' + sent.value(QStringLiteral("username")).toString(),
                      sent.value(QStringLiteral("badge")));
    return setBadge(sent.value(QStringLiteral("kind")).toString() + u':' +
                        QString::number(sent.value(QStringLiteral("id")).toInteger()),
                    sent.value(QStringLiteral("badge")));
  });

  serve("GET", QStringLiteral("/admin/settings"), [this](const TestRequest&) {
    if (!me.value(QStringLiteral("is_admin")).toBool())
      return TestResponse::error(403, QStringLiteral("forbidden"),
                                 QStringLiteral("operators only"));
    // The key itself never goes out: only whether one is stored.
    QJsonObject shown = adminSettings;
    shown.remove(QStringLiteral("sms_ippanel_token"));
    // Read from adminSettings, as the copy has already lost the token by this point.
    shown.insert(QStringLiteral("sms_ippanel_token_set"),
                 !adminSettings.value(QStringLiteral("sms_ippanel_token")).toString().isEmpty());
    return TestResponse::json(200, shown);
  });
  serve("PUT", QStringLiteral("/admin/settings"), [this](const TestRequest& r) {
    if (!me.value(QStringLiteral("is_admin")).toBool())
      return TestResponse::error(403, QStringLiteral("forbidden"),
                                 QStringLiteral("operators only"));
    const QJsonObject sent = r.jsonObject();
    for (auto it = sent.begin(); it != sent.end(); ++it) {
      // GET leaves the token out, so a client that sends the settings back may have only an empty
      // one. Skipping it keeps the stored token; the other settings are overwritten even when
      // empty.
      if (it.key() == u"sms_ippanel_token" && it.value().toString().isEmpty())
        continue;
      adminSettings.insert(it.key(), it.value());
    }
    return TestResponse::json(200, QJsonObject{{"ok", true}});
  });

  serve("GET", QStringLiteral("/me/business-bot"), [this](const TestRequest&) {
    return TestResponse::json(200, QJsonObject{{"bot", businessBot}});
  });
  serve("PUT", QStringLiteral("/me/business-bot"), [this](const TestRequest& r) {
    const QJsonValue id = r.jsonObject().value(QStringLiteral("bot_id"));
    for (const QJsonObject& bot : std::as_const(bots)) {
      // JSON values are compared with their type, so the number 7 does not match the string "7".
      if (bot.value(QStringLiteral("id")) == id) {
        // The bot is stored before the delayed answer goes out, and the whole record is kept, so
        // GET returns it as it was here. An unknown id leaves the earlier bot in place.
        businessBot = bot;
        return TestResponse::json(200, QJsonObject{{"bot", bot}}).withDelay(botDelayMs);
      }
    }
    return TestResponse::error(400, QStringLiteral("not_a_bot"), QStringLiteral("not a bot"))
        .withDelay(botDelayMs);
  });
  serve("DELETE", QStringLiteral("/me/business-bot"), [this](const TestRequest&) {
    // Null is used, not an undefined value, because QJsonObject drops a key whose value is
    // undefined; this way GET still answers with "bot" set to null.
    businessBot = QJsonValue::Null;
    return TestResponse::empty(204).withDelay(botDelayMs);
  });
}

} // namespace quorel::test
