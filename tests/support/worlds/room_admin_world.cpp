#include "support/worlds/room_admin_world.h"

#include "support/worlds/chat_world.h"
#include "support/worlds/upload_world.h"

#include <QtCore/QRegularExpression>

namespace quorel::test {

namespace {

TestResponse refused()
{
  return TestResponse::error(401, QStringLiteral("unauthorized"),
                             QStringLiteral("Missing or unknown access token"));
}

TestResponse missing(const QString& what)
{
  return TestResponse::error(404, QStringLiteral("not_found"), what);
}

bool validHandle(const QString& handle)
{
  static const QRegularExpression form(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{4,31}$"));
  return form.match(handle).hasMatch();
}

QByteArray extensionOf(const QByteArray& type)
{
  if (type.startsWith("image/png"))
    return "png";
  if (type.startsWith("image/gif"))
    return "gif";
  if (type.startsWith("image/webp"))
    return "webp";
  return "jpg";
}

} // namespace

RoomAdminWorld::RoomAdminWorld(ChatWorld& world, Authorized authorized, bool invites,
                               QObject* parent)
    : QObject(parent)
    , world_(world)
    , authorized_(std::move(authorized))
{
  if (!authorized_)
    authorized_ = [](const TestRequest&) { return true; };
  installRoutes(invites);
}

QJsonObject RoomAdminWorld::preview(qint64 id) const
{
  if (!world_.hasRoom(id))
    return {};
  const QJsonObject room = world_.roomRecord(id);
  QJsonObject preview{{"id", id},
                      {"type", room.value("type")},
                      {"name", room.value("name")},
                      {"member_count", room.value("member_count").toInteger()}};
  if (categories_.contains(id))
    preview.insert("category", categories_.value(id));
  return preview;
}

QJsonObject RoomAdminWorld::memberInvite(const ChatWorld& world, const QString& key)
{
  for (qint64 id : world.roomIds()) {
    const QJsonObject room = world.roomRecord(id);
    if (key.isEmpty() || room.value("invite_key").toString() != key ||
        !room.value("invite_active").toBool(true))
      continue;
    QJsonObject preview{{"id", id},
                        {"name", room.value("name")},
                        {"type", room.value("type")},
                        {"member_count", room.value("member_count").toInteger()},
                        {"member", true}};
    if (room.contains("description"))
      preview.insert("description", room.value("description"));
    if (!room.value("avatar_url").toString().isEmpty())
      preview.insert("avatar_url", room.value("avatar_url"));
    return preview;
  }
  return {};
}

void RoomAdminWorld::installRoutes(bool invites)
{
  TestServer& server = world_.server();
  // One route of a room of the world.
  const auto roomRoute =
      [this, &server](const QByteArray& method, const QString& pattern,
                      std::function<TestResponse(const TestRequest&, qint64)> handler) {
        server.route(method, pattern, [this, handler = std::move(handler)](const TestRequest& r) {
          if (!authorized_(r))
            return refused();
          const qint64 id = r.params.value("id").toLongLong();
          if (!world_.hasRoom(id))
            return missing(QStringLiteral("No such room"));
          return handler(r, id);
        });
      };

  roomRoute("PATCH", "/api/v1/rooms/<id>", [this](const TestRequest& r, qint64 id) {
    QJsonObject body = r.jsonObject();
    patches_[id].append(body);
    if (failPatch)
      return *failPatch;
    if (body.isEmpty())
      return TestResponse::error(400, QStringLiteral("bad_request"),
                                 QStringLiteral("Expected a JSON object"));
    if (body.contains("username")) {
      const QString handle = body.value("username").toString();
      const QString own = world_.roomRecord(id).value("username").toString();
      if (!handle.isEmpty() && handle.compare(own, Qt::CaseInsensitive) != 0) {
        if (reservedHandles.contains(handle.toLower()))
          return TestResponse::error(409, QStringLiteral("reserved"),
                                     QStringLiteral("This name is reserved"));
        if (takenHandles.contains(handle.toLower()))
          return TestResponse::error(409, QStringLiteral("taken"),
                                     QStringLiteral("This name is taken"));
        if (!validHandle(handle))
          return TestResponse::error(400, QStringLiteral("invalid_username"),
                                     QStringLiteral("5-32 letters, digits or _"));
      }
      body.insert("privacy", handle.isEmpty() ? "private" : "public");
    }
    if (body.contains("category"))
      categories_[id] = body.take("category").toString();
    world_.patchRoom(id, body);
    return TestResponse::json(200, world_.roomRecord(id));
  });

  roomRoute("PUT", "/api/v1/rooms/<id>/avatar", [this](const TestRequest& r, qint64 id) {
    const QHash<QString, QByteArray> parts = formParts(r);
    avatars_[id].append(parts);
    if (failAvatar)
      return *failAvatar;
    const QByteArray type = parts.value(QStringLiteral("file-type"));
    if (!r.header("Content-Type").startsWith("multipart/form-data; boundary=") ||
        parts.value(QStringLiteral("file")).isEmpty() ||
        parts.value(QStringLiteral("filename")).isEmpty() || !type.startsWith("image/"))
      return TestResponse::error(400, QStringLiteral("invalid_file"),
                                 QStringLiteral("Expected a picture in the form field \"file\""));
    const QString name = QStringLiteral("%1-%2.%3")
                             .arg(id)
                             .arg(nextPicture_++)
                             .arg(QString::fromLatin1(extensionOf(type)));
    pictures_.insert(name, {parts.value(QStringLiteral("file")), type});
    world_.patchRoom(id, {{"avatar_url", QStringLiteral("/media/room-avatars/") + name}});
    return TestResponse::json(200, QJsonObject{{"avatar_url", "/media/room-avatars/" + name}});
  });
  roomRoute("DELETE", "/api/v1/rooms/<id>/avatar", [this](const TestRequest&, qint64 id) {
    world_.patchRoom(id, {{"avatar_url", QString()}});
    return TestResponse::json(200, QJsonObject{{"ok", true}});
  });
  server.route("GET", "/media/room-avatars/<name>", [this](const TestRequest& r) {
    const auto found = pictures_.constFind(r.params.value("name"));
    if (found == pictures_.constEnd())
      return missing(QStringLiteral("No such picture"));
    TestResponse answer;
    answer.status = 200;
    answer.body = found->first;
    answer.headers.append({"Content-Type", found->second});
    return answer;
  });

  roomRoute("POST", "/api/v1/rooms/<id>/invite/rotate", [this](const TestRequest&, qint64 id) {
    if (failRotate)
      return *failRotate;
    const int n = ++rotations_[id];
    const QString key = QStringLiteral("NEW%1key%2x%3").arg(id).arg(n).arg(n * 7919 % 1000);
    world_.patchRoom(id, {{"invite_key", key}});
    return TestResponse::json(200, QJsonObject{{"invite_key", key}});
  });

  roomRoute("GET", "/api/v1/rooms/<id>/preview", [this](const TestRequest&, qint64 id) {
    if (failPreview)
      return *failPreview;
    return TestResponse::json(200, preview(id));
  });

  if (!invites)
    return;
  server.route("GET", "/api/v1/invites/<key>", [this](const TestRequest& r) {
    if (!authorized_(r))
      return refused();
    const QString key = r.params.value("key");
    const QJsonObject member = memberInvite(world_, key);
    if (!member.isEmpty())
      return TestResponse::json(200, member);
    if (!outside_.contains(key))
      return missing(QStringLiteral("No such invite link"));
    QJsonObject preview = outside_.value(key);
    preview.insert("member", false);
    return TestResponse::json(200, preview);
  });
  server.route("POST", "/api/v1/invites/<key>/join", [this](const TestRequest& r) {
    if (!authorized_(r))
      return refused();
    if (failJoin)
      return *failJoin;
    const QString key = r.params.value("key");
    const QJsonObject member = memberInvite(world_, key);
    if (!member.isEmpty())
      return TestResponse::json(200, world_.roomRecord(member.value("id").toInteger()));
    if (!outside_.contains(key))
      return missing(QStringLiteral("No such invite link"));
    QJsonObject record = outside_.take(key);
    world_.addRoom(record);
    return TestResponse::json(200, world_.roomRecord(record.value("id").toInteger()));
  });
}

} // namespace quorel::test
