#pragma once

// RoomAdminWorld: what an owner or admin changes of a room, served over a ChatWorld's rooms.
//
//   ChatWorld world(server);
//   RoomAdminWorld admin(world);
//   admin.takenHandles.insert("sara_rad");
//   admin.failPatch = TestResponse::error(503, "down", "down");   // every PATCH until reset
//
// Routes (under /api/v1):
//   PATCH /rooms/<id>            the body's members go into the room record ("category" is kept
//                                apart, for the preview); "username": 409 {"error":{"code":
//                                "reserved"}} or {"code":"taken"}, 400 when it is not 5-32
//                                letters, digits or "_" starting with a letter, and "privacy"
//                                follows it ("public" with an ID, else "private")
//   PUT  /rooms/<id>/avatar      a form whose part "file" has a file name, an image/* type and
//                                bytes (else 400): the room's avatar_url becomes
//                                /media/room-avatars/<id>-<n>.<ext>, served from then on
//   DELETE /rooms/<id>/avatar    the room has no picture
//   POST /rooms/<id>/invite/rotate  a new invite_key, answered {"invite_key"}
//   GET  /rooms/<id>/preview     {id, type, name, member_count, category (when set)}
//   GET  /invites/<key>, POST /invites/<key>/join (unless `invites` is false): a room of the
//        world with that active invite_key (a member: the join answers its record), or a room
//        added with addOutsideRoom (joined: it becomes a room of the world)
// Each of them answers `fail...` instead while it is set. Requests refused by `authorized` get
// 401, rooms the world does not hold 404.

#include "test_server.h"

#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace quorel::test {

class ChatWorld;

class RoomAdminWorld : public QObject
{
  Q_OBJECT

public:
  using Authorized = std::function<bool(const TestRequest&)>;

  /// `authorized`: which requests are signed in (all of them by default). Without `invites`
  /// the invite routes are left to others.
  explicit RoomAdminWorld(ChatWorld& world, Authorized authorized = {}, bool invites = true,
                          QObject* parent = nullptr);

  /// The invite preview of `key` for the world's own rooms (member: true), {} when none has it.
  static QJsonObject memberInvite(const ChatWorld& world, const QString& key);

  /// IDs a PATCH refuses as reserved or taken, in lower case (the room's own ID is never).
  QSet<QString> reservedHandles;
  QSet<QString> takenHandles;
  std::optional<TestResponse> failPatch;
  std::optional<TestResponse> failAvatar;
  std::optional<TestResponse> failRotate;
  std::optional<TestResponse> failPreview;
  std::optional<TestResponse> failJoin;

  /// What GET /rooms/<id>/preview answers for a room of the world ({} for another room).
  QJsonObject preview(qint64 id) const;
  /// The room's topic in Explore, as the preview tells it.
  void setCategory(qint64 roomId, const QString& category) { categories_[roomId] = category; }
  /// A room the user is not in, reached by the invite `key`.
  void addOutsideRoom(const QString& key, const QJsonObject& record) { outside_[key] = record; }

  /// The bodies PATCH /rooms/<id> took, oldest first (refused ones too).
  QList<QJsonObject> patches(qint64 roomId) const { return patches_.value(roomId); }
  /// The forms PUT /rooms/<id>/avatar took (see formParts), oldest first.
  QList<QHash<QString, QByteArray>> avatars(qint64 roomId) const { return avatars_.value(roomId); }
  int rotations(qint64 roomId) const { return rotations_.value(roomId); }

private:
  void installRoutes(bool invites);

  ChatWorld& world_;
  Authorized authorized_;
  QHash<qint64, QString> categories_;
  QHash<QString, QJsonObject> outside_;
  QHash<qint64, QList<QJsonObject>> patches_;
  QHash<qint64, QList<QHash<QString, QByteArray>>> avatars_;
  QHash<qint64, int> rotations_;
  QHash<QString, QPair<QByteArray, QByteArray>> pictures_;
  int nextPicture_ = 1;
};

} // namespace quorel::test
