#pragma once

// Opening the message a forward came from: the chat at that message when the room is a cached
// room of the user's (neither a personal channel nor a community), else the post's page.
//
//   co_await openForwardSource(scope, &repo->db(), view, forwardedFrom);

#include "store/records.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <optional>

namespace quorel {

class RouteFacts;
class S;
class Scope;
class TrackQueueSource;
namespace db {
class AppDb;
}

namespace chat {

/// Where the source of a forward is shown: "/rooms/<id>?jump=<seq>" for a cached room that is
/// neither a personal channel nor a community, else the post's page by `facts`.
QString forwardLocation(qint64 roomId, qint64 seq, const std::optional<db::Room>& room,
                        const RouteFacts& facts);

/// Opens the source of `forwardedFrom` (its `room_id`, `seq` and `code`). Does nothing unless
/// room and seq are whole numbers, or once `view` is gone after the cache lookup. Without a
/// database the room counts as not cached.
QCoro::Task<> openForwardSource(Scope& scope, db::AppDb* db, QPointer<QObject> view,
                                QJsonObject forwardedFrom);

} // namespace chat

/// What a message bubble asks of the window: opening a forward's source, the audio run of its
/// voice cards. Lives as long as the chat page that owns it.
class BubbleActions : public QObject
{
  Q_OBJECT
public:
  explicit BubbleActions(Scope& scope, QObject* parent = nullptr);

  /// Opens where a forward came from (the meta's `forwarded_from` as the bubble holds it).
  Q_INVOKABLE void openForwardSource(const QVariantMap& forwardedFrom);
  /// The queue of a voice card of the message `seq` in `roomId`, owned by `card`.
  Q_INVOKABLE quorel::TrackQueueSource* audioRun(qint64 roomId, qint64 seq, QObject* card);

private:
  Scope& scope_;
};

} // namespace quorel
