#pragma once

// AccountApi: the signed-in account's own records, one request each: the profile, the personal
// details, the username and its checks, the profile picture, the push token, the signed-in devices,
// the password, privacy, blocked users, starred messages and the quotas. Nothing here touches the
// cache.
//
//   AccountApi& account = scope.read(accountApiProvider);
//   const Profile me = co_await account.setUsername(name);
//
// Every call throws ApiError; a reply of the wrong shape is ApiError::format here.

#include "account/session.h"
#include "base/ordered_json.h"
#include "base/scope.h"
#include "chat/upload.h"
#include "net/http_types.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace quorel {

class HttpClient;

/// GET /handles/<name>: whether a username can be taken.
struct HandleCheck
{
  bool available = false;
  /// Why it cannot ("taken", "reserved", "invalid", ...); "taken" when the server gives none.
  QString reason;

  static HandleCheck fromJson(const QJsonValue& json);
};

/// GET /me/usage: the account's quotas and what it uses of them; sizes in bytes, 0 when the
/// server gives none.
struct Usage
{
  qint64 storageUsed = 0;
  qint64 storageLimit = 0;
  qint64 uploadLimit = 0;
  qint64 groupMembersLimit = 0;
  qint64 roomsLimit = 0;
  qint64 roomsCreated = 0;

  bool operator==(const Usage&) const = default;
  /// A figure that is not an integer fails the record.
  static Usage fromJson(const QJsonValue& json);
};

/// POST /me/totp/setup: a second factor being set up: the key for typing into an authenticator
/// app and the otpauth:// address its QR code carries. Either is empty when the reply lacks it
/// (or it is not a text). Both are secrets: shown to the user, never logged or stored.
struct TotpSetup
{
  QString secret;
  QString uri;

  static TotpSetup fromJson(const QJsonValue& json);
};

class AccountApi
{
public:
  explicit AccountApi(HttpClient& http);

  // `owner`: its destruction cancels the request (the caller resumes with a cancellation).
  /// GET /me.
  QCoro::Task<Profile> me(QObject* owner = nullptr);
  /// PATCH /me with the members given; the updated profile.
  QCoro::Task<Profile> updateProfile(OrderedJson fields, QObject* owner = nullptr);
  /// GET /me/personal: the personal details (birth date, gender, ...) as the server keeps them,
  /// apart from the profile; every member as it came, texts or not.
  QCoro::Task<QJsonObject> personal(QObject* owner = nullptr);
  /// PUT /me/personal with the whole record; nothing is read from the reply.
  QCoro::Task<> setPersonal(const QJsonObject& details, QObject* owner = nullptr);
  /// PUT /me/username; the updated profile.
  QCoro::Task<Profile> setUsername(const QString& name, QObject* owner = nullptr);
  QCoro::Task<HandleCheck> checkHandle(const QString& name, QObject* owner = nullptr);
  /// A free username the server proposes; empty when it has none.
  QCoro::Task<QString> suggestUsername(QObject* owner = nullptr);
  /// PUT /me/avatar of a profile picture form (the picture under "file", as avatarUpload builds
  /// it); the updated profile.
  QCoro::Task<Profile> uploadAvatar(HttpRequest form, QObject* owner = nullptr);
  /// The new profile picture (PUT /me/avatar, a form with the field "file"), or none to
  /// remove it (DELETE); the updated profile. Throws UploadFailed when the file cannot be read
  /// (nothing is sent then).
  QCoro::Task<Profile> setAvatar(std::optional<Upload> upload, QObject* owner = nullptr);
  /// PUT /me/push-token: where this device is woken.
  QCoro::Task<> registerPush(const QString& platform, const QString& token,
                             QObject* owner = nullptr);

  /// GET /me/account: the account's own settings record (`totp_enabled`, ...), as it came.
  QCoro::Task<QJsonObject> account(QObject* owner = nullptr);
  /// Starts setting up the authenticator-app factor; nothing is on until totpEnable().
  QCoro::Task<TotpSetup> totpSetup(QObject* owner = nullptr);
  /// POST /me/totp/enable {code}: the app's current six digits turn the factor on.
  QCoro::Task<> totpEnable(const QString& code, QObject* owner = nullptr);
  /// POST /me/totp/disable {code}: the app's current six digits turn the factor off.
  QCoro::Task<> totpDisable(const QString& code, QObject* owner = nullptr);
  /// GET /me/business-bot: the reply bot connected to the account (id, name, username,
  /// avatar_url); none when `bot` is null or not a record.
  QCoro::Task<std::optional<QJsonObject>> businessBot(QObject* owner = nullptr);
  /// PUT /me/business-bot {bot_id}: connects the bot, `botId` sent as the directory gave it;
  /// the connected bot, none when the reply's `bot` is not a record.
  QCoro::Task<std::optional<QJsonObject>> setBusinessBot(const QJsonValue& botId,
                                                         QObject* owner = nullptr);
  /// DELETE /me/business-bot: disconnects the reply bot.
  QCoro::Task<> removeBusinessBot(QObject* owner = nullptr);

  /// GET /auth/sessions: one record per signed-in device, as the server sent it; entries that
  /// are no records are left out.
  QCoro::Task<QList<QJsonObject>> sessions(QObject* owner = nullptr);
  /// Signs the device entry out.
  QCoro::Task<> endSession(const QString& deviceId, QObject* owner = nullptr);
  QCoro::Task<> changePassword(const QString& oldPassword, const QString& newPassword,
                               QObject* owner = nullptr);
  /// GET /me/privacy: the privacy record.
  QCoro::Task<QJsonObject> privacy(QObject* owner = nullptr);
  /// `lastSeen`: "everyone", "contacts" or "nobody"; the saved privacy record.
  QCoro::Task<QJsonObject> setPrivacy(const QString& lastSeen, const QList<qint64>& hideFrom,
                                      const QList<qint64>& showTo, QObject* owner = nullptr);
  /// PUT /me/privacy with the one member `key` (a mode text, or a rule {mode, allow, deny});
  /// the saved privacy record.
  QCoro::Task<QJsonObject> setPrivacyRule(const QString& key, OrderedJson value,
                                          QObject* owner = nullptr);
  /// GET /me/blocks: the blocked users' records, in the server's order. An entry that is no
  /// record or has no integer `id` is left out; a reply that is not a list fails.
  QCoro::Task<QList<QJsonObject>> blocks(QObject* owner = nullptr);
  /// GET /me/starred: the account's starred messages in every room.
  QCoro::Task<QList<QJsonObject>> starredAll(QObject* owner = nullptr);
  QCoro::Task<Usage> usage(QObject* owner = nullptr);

private:
  HttpClient& http_;
};

extern const Provider<AccountApi> accountApiProvider;

} // namespace quorel
