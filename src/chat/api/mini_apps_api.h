#pragma once

// MiniAppsApi: what a running mini app asks of the server: its signed start-up, the data a
// keyboard app hands back, the bot's storage calls, prepared messages and invoices.
//
//   MiniAppsApi& apps = scope.read(miniAppsApiProvider);
//   const MiniAppStart start = co_await apps.init(launch, this);
//
// Every call throws ApiError; a reply of the wrong shape is ApiError::format. Ids and slugs
// are one encoded path segment each; bodies keep their members in the order written here.

#include "base/ordered_json.h"
#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace quorel {

class HttpClient;
struct MiniAppLaunch;

/// The reply of POST /webapp/init: the signed launch data of this user for this bot, and the
/// bot's name when the server gives one.
struct MiniAppStart
{
  QString initData;
  QString botName;

  /// Requires an object with a text `init_data`; `bot` (an object) may carry a text `name`.
  static MiniAppStart fromJson(const QJsonValue& json);
};

class MiniAppsApi
{
public:
  explicit MiniAppsApi(HttpClient& http);

  /// The body of POST /webapp/init: bot_id, room_id (null when none), url, from, and
  /// start_param only when the launch has one.
  static OrderedJson initBody(const MiniAppLaunch& launch);

  // `owner`: its destruction cancels the request (the caller resumes with a cancellation).
  QCoro::Task<MiniAppStart> init(const MiniAppLaunch& launch, QObject* owner = nullptr);
  /// POST /webapp/data {bot_id, data, button_text}.
  QCoro::Task<> sendData(qint64 botId, const QString& data, const QString& buttonText,
                         QObject* owner = nullptr);
  /// POST /webapp/storage {bot_id, method, params}: the reply, which must be an object.
  QCoro::Task<QJsonObject> storage(qint64 botId, const QJsonValue& method,
                                   const QJsonObject& params, QObject* owner = nullptr);
  /// GET /prepared/<id>: the prepared message, which must be an object.
  QCoro::Task<QJsonObject> prepared(const QString& id, QObject* owner = nullptr);
  /// POST /prepared/<id>/send {room_ids}.
  QCoro::Task<> sendPrepared(const QString& id, const QList<qint64>& roomIds,
                             QObject* owner = nullptr);
  /// GET /invoices/link/<slug>: the invoice, which must be an object.
  QCoro::Task<QJsonObject> invoice(const QString& slug, QObject* owner = nullptr);
  /// The path its payment goes to: /invoices/link/<slug>/pay.
  static QString invoicePayPath(const QString& slug);

private:
  HttpClient& http_;
};

extern const Provider<MiniAppsApi> miniAppsApiProvider;

} // namespace quorel
