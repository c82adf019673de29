#pragma once

// InfoWorld: what the room and person info pages ask a chat server for, on top of a ChatWorld
// (its rooms are the same records).
//
//   SignedInWindow w;
//   InfoWorld info(w.world);
//   info.setProfile(7, {{"display_name", "Mina"}, {"bio", "Hi"}});
//   info.setCommonGroups(7, {70, 71});
//
// Routes (under /api/v1), added after the ChatWorld's so that they take precedence:
// GET /users/<id> (the profile set, with "blocked" and "note" as the client changed them; else
// the ChatWorld's user, else 404), PUT and DELETE /users/<id>/block, PUT /users/<id>/note {note},
// GET /users/<id>/stories ({"stories": [...]}), GET /users/<id>/common-groups ({"rooms": ids}),
// GET and PUT /attach-menu/<bot> (the entries set; 404 for other bots), POST /rooms/dm {user_id}
// unless `directChats` is off (the direct chat with the user: an existing room whose peer it
// is, else a new one from `nextDirectRoom`), DELETE /rooms/<id> (the owner only, else 403), POST
// /rooms/<id>/members {user_ids} ({"not_added": the names set for those ids}; 403 "limit_reached"
// while `roomFull` holds the room), PUT /rooms/<id>/members/<user>/role {role}, GET
// /rooms/<id>/links (the messages whose body holds "http"). Failures on demand are the server's own
// once() routes.

#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <functional>

namespace quorel::test {

class ChatWorld;
struct TestRequest;

struct InfoWorldOptions
{
  /// Admits requests (all when not given).
  std::function<bool(const TestRequest&)> authorized = {};
  /// Serves POST /rooms/dm.
  bool directChats = true;
};

class InfoWorld : public QObject
{
  Q_OBJECT

public:
  using Authorized = std::function<bool(const TestRequest&)>;
  using Options = InfoWorldOptions;

  /// Installs the routes on the world's server.
  explicit InfoWorld(ChatWorld& world, Options options = {}, QObject* parent = nullptr);
  /// Takes its routes off the server, which may outlive it and still hear a late request.
  ~InfoWorld() override;

  void setProfile(qint64 userId, const QJsonObject& record);
  QJsonObject profile(qint64 userId) const { return profiles_.value(userId); }
  void setStories(qint64 userId, const QList<QJsonObject>& stories) { stories_[userId] = stories; }
  void setCommonGroups(qint64 userId, const QList<qint64>& rooms) { common_[userId] = rooms; }
  /// An attachment-menu entry of a bot ({"bot_id", "name", "url", "added", ...}).
  void setAttachEntry(qint64 bot, const QJsonObject& entry) { attach_[bot] = entry; }
  QJsonObject attachEntry(qint64 bot) const { return attach_.value(bot); }
  /// The name POST /rooms/<id>/members reports as not added for this user.
  void refuseMember(qint64 userId, const QString& name) { refused_[userId] = name; }
  /// Rooms whose adding of members answers "limit_reached".
  QSet<qint64> roomFull;
  /// The first room id POST /rooms/dm makes.
  qint64 nextDirectRoom = 900;

  /// The ids each POST /rooms/<id>/members added, in order.
  QList<QList<qint64>> added(qint64 roomId) const { return added_.value(roomId); }
  /// The roles PUT /rooms/<id>/members/<user>/role set: user → role.
  QHash<qint64, QString> roles(qint64 roomId) const { return roles_.value(roomId); }

private:
  void installRoutes(bool directChats);

  ChatWorld& world_;
  QPointer<QObject> serverAlive_;
  QList<int> routes_;
  Authorized authorized_;
  QHash<qint64, QJsonObject> profiles_;
  QHash<qint64, QList<QJsonObject>> stories_;
  QHash<qint64, QList<qint64>> common_;
  QHash<qint64, QJsonObject> attach_;
  QHash<qint64, QString> refused_;
  QHash<qint64, QList<QList<qint64>>> added_;
  QHash<qint64, QHash<qint64, QString>> roles_;
};

} // namespace quorel::test
