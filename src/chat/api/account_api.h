#pragma once

// AccountApi: the signed-in account's own records, one request each: the profile, the
// username and its checks, the profile picture and the push token.
//
//   AccountApi& account = scope.read(accountApiProvider);
//   const Profile me = co_await account.setUsername(name);
//
// Every call throws ApiError; a reply of the wrong shape is ApiError::format here.

#include "account/session.h"
#include "base/ordered_json.h"
#include "base/scope.h"
#include "net/http_types.h"

#include <QCoro/QCoroTask>
#include <QString>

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

class AccountApi
{
public:
  explicit AccountApi(HttpClient& http);

  // `owner`: its destruction cancels the request (the caller resumes with a cancellation).
  /// GET /me.
  QCoro::Task<Profile> me(QObject* owner = nullptr);
  /// PATCH /me with the members given; the updated profile.
  QCoro::Task<Profile> updateProfile(OrderedJson fields, QObject* owner = nullptr);
  /// PUT /me/username; the updated profile.
  QCoro::Task<Profile> setUsername(const QString& name, QObject* owner = nullptr);
  QCoro::Task<HandleCheck> checkHandle(const QString& name, QObject* owner = nullptr);
  /// A free username the server proposes; empty when it has none.
  QCoro::Task<QString> suggestUsername(QObject* owner = nullptr);
  /// PUT /me/avatar of a profile picture form (the picture under "file", as avatarUpload builds
  /// it); the updated profile.
  QCoro::Task<Profile> uploadAvatar(HttpRequest form, QObject* owner = nullptr);
  /// PUT /me/push-token: where this device is woken.
  QCoro::Task<> registerPush(const QString& platform, const QString& token,
                             QObject* owner = nullptr);

private:
  HttpClient& http_;
};

extern const Provider<AccountApi> accountApiProvider;

} // namespace quorel
