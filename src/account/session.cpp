/*
 * Converts the account values to and from JSON and builds the names and addresses derived from
 * them. Session hands its nested objects to ServerInfo and Profile, and both directions use the
 * same member names, so a stored session can be read back. A required member that is missing
 * throws before the value is returned, so the caller gets no half-filled object. Expiry is written
 * by isoUtc and read by parseIsoInstant, which keeps it in UTC on both ways.
 */
#include "account/session.h"

#include "net/json_read.h"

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

// An absent guestRoom is written as a JSON null, not left out, so the set of members is the same
// for every profile.
OrderedJson Profile::toJson() const
{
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
  // Starts from a full copy and replaces what is present. Presence decides, not content: an empty
  // text in `changes` overwrites the old one.
  Session s = *this;
  if (changes.info)
    s.info = *changes.info;
  if (changes.profile)
    s.profile = *changes.profile;
  if (changes.accessToken)
    s.accessToken = *changes.accessToken;
  if (changes.refreshToken)
    s.refreshToken = *changes.refreshToken;
  // Converted here to keep the rule that expiresAt is in UTC, whatever zone the caller's value
  // has.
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
  // parseIsoInstant reports bad text through an invalid QDateTime, not an exception. Without this
  // check a session with no usable expiry would be returned.
  if (!expiry.isValid())
    throw ApiError::format(QStringLiteral("`expires_at` is not an ISO-8601 date and time"));
  s.expiresAt = expiry;
  return s;
}

QString Session::databaseName() const
{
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
  if (path.isEmpty() || path.startsWith(QLatin1String("http")))
    return path;
  QString base = server;
  while (base.endsWith(QLatin1Char('/')))
    base.chop(1);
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
  // Checked while still 64 bits wide, so the conversion to int below cannot change the value.
  if (digits < 0 || digits > 1000)
    throw ApiError::format(QStringLiteral("`digits` is out of range"));
  c.digits = int(digits);
  return c;
}

QString Country::flag() const
{
  // Moves each capital letter to its regional indicator: "I" is 73, and 73 + 127397 is U+1F1EE.
  // "IR" gives two such code points, which fonts draw as one flag.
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

namespace {

/// Reads `count` decimal digits at `at` (advancing it); -1 when they are not all there.
int digitsAt(QStringView t, qsizetype& at, int count)
{
  // On failure `at` may already have moved past some digits, so callers must give up at -1 rather
  // than try another reading from there.
  int value = 0;
  for (int i = 0; i < count; ++i, ++at) {
    if (at >= t.size() || t[at] < u'0' || t[at] > u'9')
      return -1;
    value = value * 10 + (t[at].unicode() - u'0');
  }
  return value;
}

// Advances only on a match, which lets a caller try one character after another at the same place.
bool charAt(QStringView t, qsizetype& at, char16_t c)
{
  if (at < t.size() && t[at] == c) {
    ++at;
    return true;
  }
  return false;
}

} // namespace

// Walks the text once with `at` as the shared position; each helper moves it past what it has
// read. Field ranges are left to QDate and QTime.
QDateTime parseIsoInstant(QStringView text)
{
  // YYYY-MM-DD[T ]hh:mm[:ss[(.|,)fraction]][Z|z|(+|-)hh[[:]mm]], read by hand: replies carry
  // thousands of dates.
  const QStringView t = text.trimmed();
  qsizetype at = 0;
  const int year = digitsAt(t, at, 4);
  if (year < 0 || !charAt(t, at, u'-'))
    return {};
  const int month = digitsAt(t, at, 2);
  if (month < 0 || !charAt(t, at, u'-'))
    return {};
  const int day = digitsAt(t, at, 2);
  if (day < 0 || !(charAt(t, at, u'T') || charAt(t, at, u' ')))
    return {};
  const int hour = digitsAt(t, at, 2);
  if (hour < 0 || !charAt(t, at, u':'))
    return {};
  const int minute = digitsAt(t, at, 2);
  if (minute < 0)
    return {};
  int second = 0;
  int ms = 0;
  if (charAt(t, at, u':')) {
    second = digitsAt(t, at, 2);
    if (second < 0)
      return {};
    if (charAt(t, at, u'.') || charAt(t, at, u',')) {
      const qsizetype first = at;
      // The first digit counts hundreds of milliseconds, so ".5" is 500 ms. After three digits the
      // scale is 0: ".1239" gives 100 + 20 + 3 = 123, and the rest is read without effect.
      for (int scale = 100; at < t.size() && t[at] >= u'0' && t[at] <= u'9'; ++at, scale /= 10)
        ms += (t[at].unicode() - u'0') * scale;
      // A separator with no digit after it is refused.
      if (at == first)
        return {};
    }
  }
  const QDate date(year, month, day);
  const QTime time(hour, minute, second, ms);
  // Refuses values that have the right number of digits but do not exist, such as February 30 or
  // hour 24.
  if (!date.isValid() || !time.isValid())
    return {};
  // The text ended without a zone, so the time is taken in this machine's zone and converted.
  if (at == t.size())
    return QDateTime(date, time, Qt::LocalTime).toUTC();
  if ((charAt(t, at, u'Z') || charAt(t, at, u'z')) && at == t.size())
    return QDateTime(date, time, Qt::UTC);
  // With no sign, `hours` becomes -1 and the text is refused below.
  const int sign = charAt(t, at, u'-') ? -1 : (charAt(t, at, u'+') ? 1 : 0);
  const int hours = sign ? digitsAt(t, at, 2) : -1;
  if (hours < 0)
    return {};
  int minutes = 0;
  if (at < t.size()) {
    // The result is ignored because the colon is optional: "+03:30" and "+0330" read alike, and
    // "+03" leaves the minutes at 0.
    charAt(t, at, u':');
    minutes = digitsAt(t, at, 2);
  }
  if (minutes < 0 || at != t.size() || hours > 23 || minutes > 59)
    return {};
  // The offset is subtracted to reach UTC: 13:00 at +03:30 is 12600 seconds less, which is 09:30.
  return QDateTime(date, time, Qt::UTC).addSecs(-sign * (hours * 3600 + minutes * 60));
}

} // namespace quorel
