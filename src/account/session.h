#pragma once

// The signed-in account: Session (server, tokens, expiry) with the server's description
// (ServerInfo) and the user (Profile); and Country, a phone country of the sign-in form.
//
// These are values: a change makes a new one (Session::copyWith). fromJson throws
// ApiError::format on a missing or mistyped member; toJson writes the members in a fixed
// order.

#include "base/ordered_json.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace quorel {

struct ServerInfo
{
  QString url; // the normalised server address the information came from
  QString name;
  QString version;
  QString logoUrl;
  QString minAppVersion;
  QJsonObject features; // feature switches, read by name

  /// Requires `url`; the other members default to "" and {}.
  static ServerInfo fromJson(const QJsonObject& json);
  OrderedJson toJson() const;
  /// `url` without its scheme.
  QString host() const;

  bool operator==(const ServerInfo&) const = default;
};

struct Profile
{
  qint64 id = 0;
  QString username;
  QString displayName; // empty until the first-run setup is done
  QString firstName;
  QString lastName;
  QString email;
  QString phone;
  QString statusText;
  QString bio;
  QString presence = QStringLiteral("online");
  QString avatarUrl; // server-relative or absolute
  bool isAdmin = false;
  bool isGuest = false;
  std::optional<qint64> guestRoom; // the one room a guest account was admitted to

  /// Requires an integer `id`; text members must be texts; flags count only a JSON true.
  static Profile fromJson(const QJsonObject& json);
  OrderedJson toJson() const;

  bool operator==(const Profile&) const = default;
};

struct Session
{
  QString server; // as normalised at sign-in: scheme, host, optional port, no trailing "/"
  ServerInfo info;
  Profile profile;
  QString accessToken;
  QString refreshToken;
  QDateTime expiresAt; // expiry of the access token, an instant (kept in UTC)

  /// Members to replace in copyWith; absent ones are kept. The server never changes.
  struct Changes
  {
    std::optional<ServerInfo> info = {};
    std::optional<Profile> profile = {};
    std::optional<QString> accessToken = {};
    std::optional<QString> refreshToken = {};
    std::optional<QDateTime> expiresAt = {};
  };
  Session copyWith(const Changes& changes) const;

  /// server, info, profile, access_token, refresh_token, expires_at (ISO-8601 in UTC with
  /// milliseconds and "Z").
  OrderedJson toJson() const;
  /// Requires all six members. `expires_at` may carry a zone (Z or an offset) or none (then
  /// it is local time).
  static Session fromJson(const QJsonObject& json);

  /// The account's database name: "quorel_" + the server with every character outside
  /// [a-zA-Z0-9] as "_", "_", the profile id.
  QString databaseName() const;
  /// A server-relative media path as a full address: the server, one "/", the path. An empty
  /// path and one starting with "http" are returned as they are.
  QString absolute(const QString& path) const;

  bool operator==(const Session&) const = default;
};

struct Country
{
  QString code; // two letters
  QString dial; // digits only, no "+"
  QString name;
  int digits = 10; // digits of a national number

  static Country fromJson(const QJsonObject& json);
  /// The flag emoji of `code` (regional indicator letters).
  QString flag() const;

  bool operator==(const Country&) const = default;
};

/// A server-relative address made absolute: `server`, exactly one "/", `path`. An empty path
/// and one starting with "http" are returned as they are.
QString absoluteAddress(const QString& server, const QString& path);

/// Writes an instant as ISO-8601 in UTC: "2026-03-01T09:30:00.000Z".
QString isoUtc(const QDateTime& at);
/// Reads ISO-8601 with or without a zone (none means local time); an invalid QDateTime when
/// the text is not one.
QDateTime parseIsoInstant(QStringView text);

} // namespace quorel
