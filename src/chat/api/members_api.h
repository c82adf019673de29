#pragma once

// MembersApi: the members of a room, one request each: the list, adding, removing and roles.
// Nothing here touches the cache: the room's realtime events bring the changes.
//
//   MembersApi& members = scope.read(membersApiProvider);
//   const QStringList notAdded = co_await members.addMembers(roomId, userIds, this);
//
// Every call throws ApiError; a reply of the wrong shape is ApiError::format here.

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace quorel {

class HttpClient;

/// An entry of GET /rooms/<id>/members.
struct MemberRecord
{
  qint64 userId = 0;
  /// The record as the server sent it (display_name, username, avatar_url, role, ...).
  QJsonObject record;

  /// Requires an integer `user_id`.
  static MemberRecord fromJson(const QJsonValue& json);
};

/// The people a room could not take (their privacy settings), each as text: the reply's
/// "not_added"; empty for a reply without one.
QStringList notAddedOf(const QJsonValue& reply);

class MembersApi
{
public:
  explicit MembersApi(HttpClient& http);

  // `owner`: its destruction cancels the request (the caller resumes with a cancellation).
  /// The room's members (500 at most).
  QCoro::Task<QList<MemberRecord>> members(qint64 roomId, QObject* owner = nullptr);
  /// The same list, leaving out the entries that are not records or lack an integer
  /// `user_id` (a reply that is not a list still fails).
  QCoro::Task<QList<MemberRecord>> identifiedMembers(qint64 roomId, QObject* owner = nullptr);
  /// Those the room could not take.
  QCoro::Task<QStringList> addMembers(qint64 roomId, const QList<qint64>& userIds,
                                      QObject* owner = nullptr);
  QCoro::Task<> removeMember(qint64 roomId, qint64 userId, QObject* owner = nullptr);
  QCoro::Task<> setRole(qint64 roomId, qint64 userId, const QString& role,
                        QObject* owner = nullptr);

private:
  HttpClient& http_;
};

extern const Provider<MembersApi> membersApiProvider;

} // namespace quorel
