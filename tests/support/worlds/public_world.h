#pragma once

// PublicWorld: what a chat server keeps about public rooms and the account's public face, on a
// ChatWorld's server: the directory of public rooms the account may preview and join, public
// handles, the account's personal channel, its starred messages across rooms and reports.
//
//   ChatWorld world(server, myId);
//   PublicWorld pub(world);
//   pub.addPublicRoom({{"id", 91}, {"type", "channel"}, {"name", "News"}, {"member_count", 1234}},
//                     {{{"author_id", 56}, {"body", "Hello"}}});
//   pub.takeHandle("sara_rad");
//
// Routes (under /api/v1, bearer token as ChatWorld's):
//   GET  /directory/rooms/<id>       the room's directory record with "member" (true once the
//                                    account is in the room: any room of the world is listed
//                                    so); 404 for a room nobody knows
//   POST /directory/rooms/<id>/join  the room and its messages join the world (its list, its
//                                    history); refused with 500 while `refuseJoins`
//   GET  /rooms/<id>/messages        for a public room not joined: its latest messages (limit,
//                                    50 by default), oldest first, as the history route answers
//   GET  /handles/<h>                {"available": false} for a taken handle (any case), else true;
//                                    each answer waits `handleDelayMs`, or the delay set for `h`
//   GET  /me/channel                 {"room_id": id} once the account has a channel, else {}
//   POST /me/channel                 with no body (the account's own username) or {"username"}: a
//                                    taken name is refused with 409, `refuseChannel` answers 500;
//                                    else the channel (`channelRoom`) joins the world and the
//                                    answer is {"room_id": id}; the name is taken from then on
//   GET  /me/starred                 the starred messages of every room, each as {"message",
//                                    "room_name"}, in the order starred
//   POST /users/<id>/report          kept (see reports())
// Every request is in the server's log as well.

#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>

namespace quorel::test {

class ChatWorld;

class PublicWorld
{
public:
  explicit PublicWorld(ChatWorld& world);

  /// A public room the account is not in: its directory record ("id" required; "type" channel
  /// by default) and its messages, oldest first (fields of ChatWorld::messageRecord).
  void addPublicRoom(QJsonObject record, QList<QJsonObject> messages = {});
  /// Rooms joined through the directory, in order.
  QList<qint64> joined() const { return joined_; }
  bool refuseJoins = false;
  int joinDelayMs = 0;

  void takeHandle(const QString& handle) { taken_.insert(handle.toLower()); }
  int handleDelayMs = 0;
  void setHandleDelay(const QString& handle, int ms) { handleDelays_[handle] = ms; }

  /// The room POST /me/channel makes, with its record's fields.
  qint64 channelRoom = 94;
  QJsonObject channelRecord = {};
  /// The account's channel, when it has one.
  std::optional<qint64> channel;
  bool refuseChannel = false;
  /// The bodies POST /me/channel took (an empty object for none), oldest first.
  QList<QJsonObject> channelRequests() const { return channelRequests_; }

  /// Marks a message of the world as starred for GET /me/starred.
  void star(qint64 roomId, qint64 seq) { starred_.append({roomId, seq}); }

  struct Report
  {
    qint64 userId = 0;
    QJsonObject body;
  };
  QList<Report> reports() const { return reports_; }

private:
  ChatWorld& world_;
  QHash<qint64, QJsonObject> rooms_;
  QHash<qint64, QList<QJsonObject>> messages_;
  QList<qint64> joined_;
  QSet<QString> taken_;
  QHash<QString, int> handleDelays_;
  QList<QJsonObject> channelRequests_;
  QList<std::pair<qint64, qint64>> starred_;
  QList<Report> reports_;
};

} // namespace quorel::test
