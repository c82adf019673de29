/*
 * Turns loosely typed device records into the texts, icons, order and rows of the devices page.
 * Nearly every member is read through sessionText(), which makes a missing or odd value "", so the
 * other functions need only test for empty. splitSessions() sorts the records into the current one
 * and the rest; the title, subtitle and detail functions then each work on a single record.
 * Nothing is kept between calls.
 */
#include "features/settings/sessions_rules.h"

#include "l10n/app_calendar.h"
#include "l10n/s.h"

#include <QJsonValue>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel::settings {

QString sessionText(const QJsonObject& record, QLatin1StringView name)
{
  const QJsonValue v = record.value(name);
  switch (v.type()) {
  case QJsonValue::String:
    return v.toString().trimmed();
  case QJsonValue::Bool:
    return v.toBool() ? u"true"_s : u"false"_s;
  case QJsonValue::Double: {
    const double d = v.toDouble();
    // Whole numbers are written digit by digit; QString::number(double) would turn 1234567 into
    // "1.23457e+06". The limit of 9e15 lies below 2^53, where doubles still hold every whole
    // number exactly, and keeps the cast within qint64.
    if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 9e15)
      return QString::number(qint64(d));
    return QString::number(d);
  }
  default:
    return {};
  }
}

QString osName(const QString& os)
{
  const QString low = os.toLower();
  if (low == u"ios")
    return u"iOS"_s;
  if (low == u"android")
    return u"Android"_s;
  if (low == u"web")
    return u"Web"_s;
  if (low == u"macos")
    return u"macOS"_s;
  if (low == u"windows")
    return u"Windows"_s;
  if (low == u"linux")
    return u"Linux"_s;
  // The text as it was given, not the lowered copy, so an unlisted name keeps its capitals.
  return os;
}

// Matches the same six names as osName(), in any case; a new platform needs a branch in both.
// Colours are ARGB with full alpha. An empty or unlisted name gets the last look.
DeviceLook deviceLook(const QString& os)
{
  const QString low = os.toLower();
  if (low == u"ios")
    return {u"phone_iphone"_s, 0xFF0A84FF};
  if (low == u"android")
    return {u"android"_s, 0xFF34C759};
  if (low == u"web")
    return {u"language"_s, 0xFFFF9500};
  if (low == u"macos")
    return {u"laptop_mac"_s, 0xFF8E8E93};
  if (low == u"windows")
    return {u"desktop_windows"_s, 0xFF30B0C7};
  if (low == u"linux")
    return {u"computer"_s, 0xFFAF52DE};
  return {u"devices_other"_s, 0xFF5856D6};
}

QString sessionTitle(const QJsonObject& record, const S& s)
{
  const QString browser = sessionText(record, "browser"_L1);
  // A browser member is what marks a web sign-in, here and in sessionSubtitle(). With a system too
  // the title reads like "Firefox, Linux".
  if (!browser.isEmpty()) {
    const QString system = sessionText(record, "system"_L1);
    return system.isEmpty() ? browser : browser + u", "_s + system;
  }
  if (const QString device = sessionText(record, "device_name"_L1); !device.isEmpty())
    return device;
  if (const QString os = osName(sessionText(record, "os"_L1)); !os.isEmpty())
    return os;
  return s.t(u"Unknown device"_s, u"دستگاه ناشناس"_s);
}

QString sessionSubtitle(const QJsonObject& record)
{
  const QString system = sessionText(record, "system"_L1);
  const bool web = !sessionText(record, "browser"_L1).isEmpty();
  // A web sign-in already has its system in the title, so the platform's name stands here instead.
  // An app on "Android 14" with version "2.1" and no address gives "Android 14 · Quorel 2.1".
  // Without a version the trim leaves "Quorel", so the subtitle is never empty.
  QStringList parts{
      !web && !system.isEmpty() ? system : osName(sessionText(record, "os"_L1)),
      (u"Quorel "_s + sessionText(record, "app_version"_L1)).trimmed(),
      sessionText(record, "ip"_L1),
  };
  parts.removeAll(QString());
  return parts.join(u" · "_s);
}

SessionLists splitSessions(const QList<QJsonObject>& records)
{
  SessionLists out;
  bool currentSeen = false;
  for (const QJsonObject& r : records) {
    // Only a JSON true marks the current device; a text "true" or the number 1 leaves the record
    // among the others.
    if (r.value("current"_L1).toBool(false) && r.value("current"_L1).isBool()) {
      if (!currentSeen)
        out.current = r;
      // Set for the first marked record; later ones are skipped and land in neither list.
      currentSeen = true;
      continue;
    }
    out.others << r;
  }
  // Newest first by the text; a record without a time goes last, the order kept among equals.
  std::stable_sort(out.others.begin(), out.others.end(),
                   [](const QJsonObject& a, const QJsonObject& b) {
                     const QString ta = sessionText(a, "last_seen_at"_L1);
                     const QString tb = sessionText(b, "last_seen_at"_L1);
                     // When just one of the two has no time, the one with a time goes first. With
                     // both empty the test below is false either way, which makes them equal, as
                     // the sort requires.
                     if (ta.isEmpty() != tb.isEmpty())
                       return tb.isEmpty();
                     // Text order matches time order as long as the server writes all times in one
                     // ISO form and zone.
                     return ta > tb;
                   });
  return out;
}

std::optional<QDateTime> sessionTime(const QJsonObject& record, QLatin1StringView name)
{
  const QString text = sessionText(record, name);
  if (text.isEmpty())
    return std::nullopt;
  QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!t.isValid())
    t = QDateTime::fromString(text, Qt::ISODate);
  if (!t.isValid())
    return std::nullopt;
  // A text with a zone or offset is converted; one without is already read as local time.
  return t.toLocalTime();
}

QList<SessionDetail> sessionDetails(const QJsonObject& record, const S& s,
                                    const AppCalendar& calendar, const QDateTime& now)
{
  QList<SessionDetail> out;
  // Drops rows without a value, so the calls below can pass whatever they read; their order is the
  // order on the sheet.
  const auto add = [&out](const QString& key, const QString& label, const QString& icon,
                          const QString& value) {
    if (!value.isEmpty())
      out.append({key, label, icon, value});
  };
  // A time that can't be read becomes "", which makes add() leave its row out.
  const auto when = [&](QLatin1StringView name) {
    const std::optional<QDateTime> t = sessionTime(record, name);
    return t ? calendar.shortDate(*t, now) + u' ' + calendar.time(*t) : QString();
  };
  const QString device = sessionText(record, "device_name"_L1);
  // Exact match: only "Web" is hidden, while "web" would be shown.
  add(u"device"_s, s.t(u"Device"_s, u"دستگاه"_s), u"devices"_s,
      device == u"Web" ? QString() : device);
  add(u"system"_s, s.t(u"Operating system"_s, u"سیستم‌عامل"_s), u"memory"_s,
      sessionText(record, "system"_L1));
  add(u"browser"_s, s.t(u"Browser"_s, u"مرورگر"_s), u"language"_s,
      sessionText(record, "browser"_L1));
  add(u"version"_s, s.t(u"Quorel version"_s, u"نسخه‌ی کورل"_s), u"commit"_s,
      sessionText(record, "app_version"_L1));
  add(u"ip"_s, s.t(u"IP address"_s, u"نشانی IP"_s), u"public"_s, sessionText(record, "ip"_L1));
  add(u"created"_s, s.t(u"Signed in"_s, u"ورود"_s), u"login"_s, when("created_at"_L1));
  add(u"seen"_s, s.t(u"Last active"_s, u"آخرین فعالیت"_s), u"schedule"_s, when("last_seen_at"_L1));
  return out;
}

} // namespace quorel::settings
