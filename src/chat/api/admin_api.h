#pragma once

// AdminApi: what an administrator of the server sees and changes: the settings, the figures, the
// lists of users and rooms (50 at a time), the reports, and changes to users, badges, bots and
// rooms. The server decides who is an administrator: to anyone else it answers 403, which reaches
// the caller as the ApiError.
//
//   AdminApi& admin = scope.read(adminApiProvider);
//   const AdminPage page = co_await admin.users(u"bots"_s, 50, query, this);
//
// Every call throws ApiError; a reply of the wrong shape is ApiError::format here.

#include "base/ordered_json.h"
#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace quorel {

class HttpClient;

/// One page of an administration list: how many there are in all, and this page's records as
/// the server sent them.
struct AdminPage
{
  qint64 total = 0;
  QList<QJsonObject> items;

  /// Requires an integer `total` and a list `items` of records.
  static AdminPage fromJson(const QJsonValue& json);
};

class AdminApi
{
public:
  /// The records of a list page.
  static constexpr int kPageSize = 50;

  explicit AdminApi(HttpClient& http);

  // `owner`: its destruction cancels the request (the caller resumes with a cancellation).
  /// The settings as the server sent them.
  QCoro::Task<QJsonObject> settings(QObject* owner = nullptr);
  /// Changes the settings given; the others stay.
  QCoro::Task<> setSettings(OrderedJson settings, QObject* owner = nullptr);
  QCoro::Task<> setSetting(const QString& key, OrderedJson value, QObject* owner = nullptr);

  /// GET /admin/stats, as the server sent it.
  QCoro::Task<QJsonObject> stats(QObject* owner = nullptr);
  /// GET /admin/users: the page from `offset` of the users the text `q` finds, of the kind
  /// `filter` names (the server's words).
  QCoro::Task<AdminPage> users(const QString& filter, qint64 offset, const QString& q,
                               QObject* owner = nullptr);
  /// GET /admin/rooms: the same for rooms of the type `type`.
  QCoro::Task<AdminPage> rooms(qint64 offset, const QString& q, const QString& type,
                               QObject* owner = nullptr);
  /// GET /admin/reports?open=0: every report, as the server sent them.
  QCoro::Task<QList<QJsonObject>> reports(QObject* owner = nullptr);
  /// Closes the report; with `remove` the reported content is deleted as well.
  QCoro::Task<> resolveReport(qint64 reportId, bool remove = false, QObject* owner = nullptr);
  /// PATCH /admin/users/<id> with the members given.
  QCoro::Task<> updateUser(qint64 userId, OrderedJson changes, QObject* owner = nullptr);
  /// PUT /admin/verify: the badge (a colour name; empty takes it away) of a user or a room
  /// (`kind` "user" or "room").
  QCoro::Task<> setVerified(const QString& kind, qint64 id, const QString& badge,
                            QObject* owner = nullptr);
  /// PUT /admin/verify {username, badge}: the badge of whoever holds the @ID `username`
  /// (without "@"); an unknown @ID is HTTP 404.
  QCoro::Task<> verifyHandle(const QString& username, const QString& badge,
                             QObject* owner = nullptr);
  QCoro::Task<> deleteBot(qint64 botId, QObject* owner = nullptr);
  QCoro::Task<> deleteRoom(qint64 roomId, QObject* owner = nullptr);

private:
  HttpClient& http_;
};

extern const Provider<AdminApi> adminApiProvider;

} // namespace quorel
