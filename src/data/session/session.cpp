/*
 * Converts a session, with its nested server info and profile, to JSON and back, and provides the
 * helpers for server addresses, country flags and instants. Each toJson writes the same keys that
 * its fromJson reads, so a renamed key has to change in both. Instants are written by isoUtc and
 * read by parseIsoInstant, which answers unreadable text with an invalid QDateTime that the caller
 * must test.
 */
#include "data/session/session.h"

#include "data/json_read.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace quorel {

// ---- ServerInfo ----

ServerInfo ServerInfo::fromJson(const QJsonObject& json)
{
  ServerInfo info;
  info.url = json::requireText(json, u"url");
  info.name = json::optText(json, u"name");
  info.version = json::optText(json, u"version");
  info.logoUrl = json::optText(json, u"logo_url");
  info.minAppVersion = json::optText(json, u"min_app_version");
  info.features = json::optObject(json, u"features");
  return info;
}

OrderedJson ServerInfo::toJson() const
{
  return OrderedJson::object()
      .insert(QStringLiteral("url"), url)
      .insert(QStringLiteral("name"), name)
      .insert(QStringLiteral("version"), version)
      .insert(QStringLiteral("logo_url"), logoUrl)
      .insert(QStringLiteral("min_app_version"), minAppVersion)
      .insert(QStringLiteral("features"), features);
}

QString ServerInfo::host() const
{
  // Only a leading scheme is removed. A port or path after the host stays in the result, and a url
  // without a scheme comes back unchanged.
  static const QRegularExpression scheme(QStringLiteral("^\\w+://"));
  QString h = url;
  const QRegularExpressionMatch m = scheme.match(h);
  if (m.hasMatch())
    h.remove(0, m.capturedLength());
  return h;
}

// ---- Profile ----

Profile Profile::fromJson(const QJsonObject& json)
{
  Profile p;
  p.id = json::requireInteger(json, u"id");
  p.username = json::optText(json, u"username");
  p.displayName = json::optText(json, u"display_name");
  p.firstName = json::optText(json, u"first_name");
  p.lastName = json::optText(json, u"last_name");
  p.email = json::optText(json, u"email");
  p.phone = json::optText(json, u"phone");
  p.statusText = json::optText(json, u"status_text");
  p.bio = json::optText(json, u"bio");
  p.presence = json::optText(json, u"presence", QStringLiteral("online"));
  p.avatarUrl = json::optText(json, u"avatar_url");
  p.isAdmin = json::isTrue(json, u"is_admin");
  p.isGuest = json::isTrue(json, u"is_guest");
  p.guestRoom = json::optNullableInteger(json, u"guest_room");
  return p;
}

OrderedJson Profile::toJson() const
{
  // The guest_room key is written even when there is no guest room, with an empty OrderedJson as
  // its value.
  return OrderedJson::object()
      .insert(QStringLiteral("id"), id)
      .insert(QStringLiteral("username"), username)
      .insert(QStringLiteral("display_name"), displayName)
      .insert(QStringLiteral("first_name"), firstName)
      .insert(QStringLiteral("last_name"), lastName)
      .insert(QStringLiteral("email"), email)
      .insert(QStringLiteral("phone"), phone)
      .insert(QStringLiteral("status_text"), statusText)
      .insert(QStringLiteral("bio"), bio)
      .insert(QStringLiteral("presence"), presence)
      .insert(QStringLiteral("avatar_url"), avatarUrl)
      .insert(QStringLiteral("is_admin"), isAdmin)
      .insert(QStringLiteral("is_guest"), isGuest)
      .insert(QStringLiteral("guest_room"), guestRoom ? OrderedJson(*guestRoom) : OrderedJson());
}

// ---- Session ----

Session Session::copyWith(const Changes& changes) const
{
  // An unset change keeps the current value, so new tokens can be put in without touching the
  // profile. A set but empty string does replace the old one.
  Session s = *this;
  if (changes.info)
    s.info = *changes.info;
  if (changes.profile)
    s.profile = *changes.profile;
  if (changes.accessToken)
    s.accessToken = *changes.accessToken;
  if (changes.refreshToken)
    s.refreshToken = *changes.refreshToken;
  if (changes.expiresAt)
    s.expiresAt = changes.expiresAt->toUTC();
  return s;
}

OrderedJson Session::toJson() const
{
  return OrderedJson::object()
      .insert(QStringLiteral("server"), server)
      .insert(QStringLiteral("info"), info.toJson())
      .insert(QStringLiteral("profile"), profile.toJson())
      .insert(QStringLiteral("access_token"), accessToken)
      .insert(QStringLiteral("refresh_token"), refreshToken)
      .insert(QStringLiteral("expires_at"), isoUtc(expiresAt));
}

Session Session::fromJson(const QJsonObject& json)
{
  Session s;
  s.server = json::requireText(json, u"server");
  s.info = ServerInfo::fromJson(json::requireObject(json, u"info"));
  s.profile = Profile::fromJson(json::requireObject(json, u"profile"));
  s.accessToken = json::requireText(json, u"access_token");
  s.refreshToken = json::requireText(json, u"refresh_token");
  const QDateTime expiry = parseIsoInstant(json::requireText(json, u"expires_at"));
  // parseIsoInstant does not throw on bad text, so its invalid result is turned into an error
  // here, before it can become the session's expiry.
  if (!expiry.isValid())
    throw ApiError::format(QStringLiteral("`expires_at` is not an ISO-8601 date and time"));
  s.expiresAt = expiry;
  return s;
}

QString Session::databaseName() const
{
  // Every character other than an ASCII letter or digit becomes an underscore: server
  // "chat.example-1" with profile 7 gives "quorel_chat_example_1_7". The id keeps two accounts on
  // one server apart. Changing this scheme would make existing sessions point to another database
  // name.
  static const QRegularExpression other(QStringLiteral("[^a-zA-Z0-9]"));
  QString name = server;
  name.replace(other, QStringLiteral("_"));
  return QStringLiteral("quorel_") + name + QLatin1Char('_') + QString::number(profile.id);
}

QString Session::absolute(const QString& path) const
{
  return absoluteAddress(server, path);
}

QString absoluteAddress(const QString& server, const QString& path)
{
  // An empty path stays empty instead of turning into the server's root, and a path that starts
  // with http is taken as complete.
  if (path.isEmpty() || path.startsWith(QLatin1String("http")))
    return path;
  QString base = server;
  while (base.endsWith(QLatin1Char('/')))
    base.chop(1);
  // Slashes are stripped on both sides so that exactly one joins them: "host//" and "/a.png" give
  // "host/a.png".
  qsizetype start = 0;
  while (start < path.size() && path.at(start) == QLatin1Char('/'))
    ++start;
  return base + QLatin1Char('/') + path.mid(start);
}

// ---- Country ----

Country Country::fromJson(const QJsonObject& json)
{
  Country c;
  c.code = json::requireText(json, u"code");
  c.dial = json::requireText(json, u"dial");
  c.name = json::requireText(json, u"name");
  const qint64 digits = json::optInteger(json, u"digits", 10);
  // Checked while still 64 bits wide, so the narrowing to int below cannot lose anything. A
  // missing member counts as 10; 0 and 1000 are both accepted.
  if (digits < 0 || digits > 1000)
    throw ApiError::format(QStringLiteral("`digits` is out of range"));
  c.digits = int(digits);
  return c;
}

QString Country::flag() const
{
  // Shifts each letter to its regional indicator symbol, a pair of which is drawn as a flag. "de"
  // is raised to "DE", and 68 and 69 become 127465 and 127466 (U+1F1E9, U+1F1EA). These lie beyond
  // 16 bits, hence the UCS-4 list.
  QList<char32_t> points;
  for (const QChar unit : code.toUpper())
    points.append(char32_t(unit.unicode()) + 127397);
  return QString::fromUcs4(points.constData(), points.size());
}

// ---- instants ----

QString isoUtc(const QDateTime& at)
{
  return at.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime parseIsoInstant(const QString& text)
{
  // Takes T or a space between date and time, optional seconds, a fraction after a point or comma,
  // and a zone of Z, +hh, +hhmm or +hh:mm, or the same with a minus. A date without a time does
  // not match.
  static const QRegularExpression iso(QStringLiteral(
      R"(^([0-9]{4})-([0-9]{2})-([0-9]{2})[T ]([0-9]{2}):([0-9]{2})(?::([0-9]{2})(?:[.,]([0-9]+))?)?)"
      R"((Z|z|[+-][0-9]{2}(?::?[0-9]{2})?)?$)"));
  const QRegularExpressionMatch m = iso.match(text.trimmed());
  if (!m.hasMatch())
    return {};
  const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  const QString fraction = m.captured(7);
  // Padding with zeros and cutting to three digits gives milliseconds: "5" becomes 500 and "1239"
  // becomes 123, truncated rather than rounded.
  const int ms = fraction.isEmpty() ? 0 : (fraction + QStringLiteral("00")).left(3).toInt();
  // Missing seconds leave an empty capture, which toInt reads as 0. The pattern checks only digit
  // counts, so month 13 or second 60 is rejected by the validity test below.
  const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
  if (!date.isValid() || !time.isValid())
    return {};
  const QString zone = m.captured(8);
  // Text without a zone is read as this device's local time; the result is in UTC like the others.
  if (zone.isEmpty())
    return QDateTime(date, time, Qt::LocalTime).toUTC();
  if (zone.compare(QLatin1String("Z"), Qt::CaseInsensitive) == 0)
    return QDateTime(date, time, Qt::UTC);
  const int sign = zone.startsWith(QLatin1Char('-')) ? -1 : 1;
  // For "-05:30" the digits are "0530", giving 5 hours, 30 minutes and an offset of -19800
  // seconds, so 10:00 there is 15:30 UTC. A zone such as "+02" has no minutes and counts them as
  // 0.
  QString digits = zone.mid(1);
  digits.remove(QLatin1Char(':'));
  const int hours = digits.left(2).toInt();
  const int minutes = digits.size() > 2 ? digits.mid(2, 2).toInt() : 0;
  if (hours > 23 || minutes > 59)
    return {};
  return QDateTime(date, time, QTimeZone(sign * (hours * 3600 + minutes * 60))).toUTC();
}

} // namespace quorel
