#pragma once

// The rules of the signed-in devices page: how a device's record (one entry of GET
// /auth/sessions, every member possibly absent or of another type) is named, drawn and sorted.
//
//   const settings::SessionLists lists = settings::splitSessions(records);
//   row.title = settings::sessionTitle(*lists.current, s);

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QRgb>
#include <QString>

#include <optional>

namespace quorel {
class AppCalendar;
class S;
} // namespace quorel

namespace quorel::settings {

/// A member of a device record as text, white space trimmed: a text as it is, a number or a
/// boolean as it reads; absent, null, a list or a record give "".
QString sessionText(const QJsonObject& record, QLatin1StringView name);

/// The platform's name for the platform a record gives ("ios" in any case is "iOS", "macos"
/// "macOS", ...); any other text comes back as it is.
QString osName(const QString& os);

/// The tile of a device: its icon and colour by its platform.
struct DeviceLook
{
  QString icon;
  QRgb color = 0;
  bool operator==(const DeviceLook&) const = default;
};
DeviceLook deviceLook(const QString& os);

/// The browser and system of a web sign-in, else the device's name, else its platform's, else
/// "Unknown device".
QString sessionTitle(const QJsonObject& record, const S& s);
/// The system (or, for a web sign-in or a record without one, the platform), "Quorel" with the
/// version, and the address, those not empty joined with " · ".
QString sessionSubtitle(const QJsonObject& record);

/// The current device (the first record marked current) and the others, newest first by
/// `last_seen_at` as text, those without one last. A second record marked current is neither.
struct SessionLists
{
  std::optional<QJsonObject> current;
  QList<QJsonObject> others;
};
SessionLists splitSessions(const QList<QJsonObject>& records);

/// A time member read as ISO-8601 in local time; none when absent or unreadable.
std::optional<QDateTime> sessionTime(const QJsonObject& record, QLatin1StringView name);

/// A row of a device's details sheet.
struct SessionDetail
{
  QString key;
  QString label;
  QString icon;
  QString value;
  bool operator==(const SessionDetail&) const = default;
};
/// The rows that have a value, in order: device (not when it is "Web"), operating system,
/// browser, version, address; the two times as the calendar's short date (against `now`) and
/// "HH:mm", when they read.
QList<SessionDetail> sessionDetails(const QJsonObject& record, const S& s,
                                    const AppCalendar& calendar, const QDateTime& now);

} // namespace quorel::settings
