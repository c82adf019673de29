#pragma once

// UsersApi: what the server tells of other users one request at a time; so far the bots of
// the attachment menu.
//
//   UsersApi& users = scope.read(usersApiProvider);
//   const AttachMenuBot bot = co_await users.attachMenuBot(botId, this);
//
// Every call throws ApiError; a reply of the wrong shape is ApiError::format here.

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace quorel {

class HttpClient;

/// GET /attach-menu/<bot>: a bot's attachment-menu app.
struct AttachMenuBot
{
  /// The account has added it to its attachment menu.
  bool added = false;
  QString name;
  /// The bot the app belongs to; none when the server does not say.
  std::optional<qint64> botId;
  QString url;

  static AttachMenuBot fromJson(const QJsonValue& json);
};

class UsersApi
{
public:
  explicit UsersApi(HttpClient& http);

  // `owner`: its destruction cancels the request (the caller resumes with a cancellation).
  QCoro::Task<AttachMenuBot> attachMenuBot(qint64 bot, QObject* owner = nullptr);
  /// Adds the bot's app to the account's attachment menu.
  QCoro::Task<> addToAttachMenu(qint64 bot, QObject* owner = nullptr);

private:
  HttpClient& http_;
};

extern const Provider<UsersApi> usersApiProvider;

} // namespace quorel
