/*
 * Answers the requests of the person and room info pages from in-memory tables laid over a
 * ChatWorld. The setters fill hashes keyed by user or bot id, and the route handlers read them
 * when a request arrives, so a test may change them between requests. Rooms stay in the ChatWorld
 * and are read and changed there, so both worlds show the same records. The handlers hold this
 * object and reach the ChatWorld through it; installRoutes gathers their route ids and the
 * destructor uses these to take them off the server.
 */
#include "support/worlds/info_world.h"

#include "support/worlds/chat_world.h"
#include "test_server.h"

#include <QtCore/QJsonArray>

namespace quorel::test {

namespace {

TestResponse unauthorized()
{
  return TestResponse::error(401, QStringLiteral("unauthorized"),
                             QStringLiteral("Missing or unknown access token"));
}

TestResponse notFound(const QString& what)
{
  return TestResponse::error(404, QStringLiteral("not_found"), what);
}

TestResponse ok()
{
  return TestResponse::json(200, QJsonObject{{"ok", true}});
}

} // namespace

InfoWorld::InfoWorld(ChatWorld& world, Options options, QObject* parent)
    : QObject(parent)
    , world_(world)
    , serverAlive_(&world.server())
    , authorized_(std::move(options.authorized))
{
  // Only options.authorized was moved from above, so directChats still holds its value here.
  installRoutes(options.directChats);
}

InfoWorld::~InfoWorld()
{
  // The QPointer turns null when the server is destroyed, and then there is nothing to remove. The
  // server is reached through it and not through world_, so the ChatWorld is not touched here.
  if (!serverAlive_)
    return;
  auto* server = static_cast<TestServer*>(serverAlive_.data());
  for (const int route : std::as_const(routes_))
    server->removeRoute(route);
}

void InfoWorld::setProfile(qint64 userId, const QJsonObject& record)
{
  QJsonObject r = record;
  // The id given replaces any "id" in the record, so the key of the table and the record agree.
  r.insert("id", userId);
  profiles_[userId] = r;
}

void InfoWorld::installRoutes(bool directChats)
{
  TestServer& server = world_.server();
  // Every route checks the caller, then answers.
  const auto route = [this, &server](const QByteArray& method, const QString& pattern,
                                     std::function<TestResponse(const TestRequest&)> answer) {
    // The check runs on each request and before the answer, so a refused request changes no table.
    // An empty authorized_ admits everyone. The answer is captured by value because the parameter
    // is gone once the route is installed.
    routes_.append(server.route(method, pattern, [this, answer](const TestRequest& r) {
      if (authorized_ && !authorized_(r))
        return unauthorized();
      return answer(r);
    }));
  };
  // Text that is not a number becomes 0, so /users/abc looks up user 0.
  const auto id = [](const TestRequest& r, const char* name) {
    return r.params.value(QString::fromLatin1(name)).toLongLong();
  };

  route("GET", "/api/v1/users/<id>", [this, id](const TestRequest& r) {
    const qint64 user = id(r, "id");
    // A profile that was set replaces the ChatWorld's user as a whole; the two records are not
    // merged.
    if (profiles_.contains(user))
      return TestResponse::json(200, profiles_.value(user));
    const QJsonObject known = world_.user(user);
    return known.isEmpty() ? notFound(QStringLiteral("No such user"))
                           : TestResponse::json(200, known);
  });
  // Works on profiles set with setProfile only: a user known just to the ChatWorld is served by
  // the GET above but gets 404 here. The change is written into the stored profile, so profile()
  // and the next GET show it.
  const auto block = [this, id](const TestRequest& r, bool blocked) {
    const qint64 user = id(r, "id");
    if (!profiles_.contains(user))
      return notFound(QStringLiteral("No such user"));
    profiles_[user].insert("blocked", blocked);
    return ok();
  };
  route("PUT", "/api/v1/users/<id>/block",
        [block](const TestRequest& r) { return block(r, true); });
  route("DELETE", "/api/v1/users/<id>/block",
        [block](const TestRequest& r) { return block(r, false); });
  route("PUT", "/api/v1/users/<id>/note", [this, id](const TestRequest& r) {
    const qint64 user = id(r, "id");
    if (!profiles_.contains(user))
      return notFound(QStringLiteral("No such user"));
    // A missing or non-string note is stored as an empty string.
    profiles_[user].insert("note", r.jsonObject().value("note").toString());
    return ok();
  });
  route("GET", "/api/v1/users/<id>/stories", [this, id](const TestRequest& r) {
    QJsonArray list;
    // A user without stories gets an empty list with status 200, not a 404.
    for (const QJsonObject& story : stories_.value(id(r, "id")))
      list.append(story);
    return TestResponse::json(200, QJsonObject{{"stories", list}});
  });
  route("GET", "/api/v1/users/<id>/common-groups", [this, id](const TestRequest& r) {
    QJsonArray list;
    for (qint64 room : common_.value(id(r, "id")))
      list.append(room);
    return TestResponse::json(200, QJsonObject{{"rooms", list}});
  });
  route("GET", "/api/v1/attach-menu/<bot>", [this, id](const TestRequest& r) {
    const qint64 bot = id(r, "bot");
    return attach_.contains(bot) ? TestResponse::json(200, attach_.value(bot))
                                 : notFound(QStringLiteral("No app"));
  });
  route("PUT", "/api/v1/attach-menu/<bot>", [this, id](const TestRequest& r) {
    const qint64 bot = id(r, "bot");
    if (!attach_.contains(bot))
      return notFound(QStringLiteral("No app"));
    attach_[bot].insert("added", r.jsonObject().value("added").toBool());
    return ok();
  });

  // The direct chat with a user: the room whose peer it is, else a new one.
  if (directChats)
    route("POST", "/api/v1/rooms/dm", [this](const TestRequest& r) {
      // A missing or non-integer user_id becomes 0, so the one test below refuses it as well as
      // negative ids.
      const qint64 user = r.jsonObject().value("user_id").toInteger();
      if (user <= 0)
        return TestResponse::error(400, QStringLiteral("bad_request"), QStringLiteral("No user"));
      // Looking for an existing room first keeps one direct chat per user: the first request for
      // user 7 makes room 900, the second returns it, and the next new user gets 901.
      for (qint64 room : world_.roomIds()) {
        const QJsonObject record = world_.roomRecord(room);
        if (record.value("type").toString() == QLatin1String("dm") &&
            record.value("peer_id").toInteger() == user)
          return TestResponse::json(200, record);
      }
      // Without a set profile the names stay empty and peer_is_bot is false.
      const QJsonObject p = profiles_.value(user);
      const QString name = p.value("display_name").toString();
      const qint64 room = nextDirectRoom++;
      world_.addRoom({{"id", room},
                      {"type", "dm"},
                      {"name", name},
                      {"peer_id", user},
                      {"peer_name", name},
                      {"peer_is_bot", p.value("is_bot").toBool()}});
      return TestResponse::json(200, world_.roomRecord(room));
    });

  route("DELETE", "/api/v1/rooms/<id>", [this, id](const TestRequest& r) {
    const qint64 room = id(r, "id");
    if (!world_.hasRoom(room))
      return notFound(QStringLiteral("No such room"));
    // A room record without a "role" is refused too.
    if (world_.roomRecord(room).value("role").toString() != QLatin1String("owner"))
      return TestResponse::error(403, QStringLiteral("forbidden"),
                                 QStringLiteral("Only the owner deletes a room"));
    world_.removeRoom(room);
    return ok();
  });
  route("POST", "/api/v1/rooms/<id>/members", [this, id](const TestRequest& r) {
    const qint64 room = id(r, "id");
    if (!world_.hasRoom(room))
      return notFound(QStringLiteral("No such room"));
    if (roomFull.contains(room))
      return TestResponse::error(403, QStringLiteral("limit_reached"),
                                 QStringLiteral("The room is full"));
    // Splits the ids into added and refused. With user 8 refused as "Mina", user_ids [7, 8] adds
    // [7], raises member_count by 1 and answers not_added ["Mina"]. A request with no id left
    // still appends an empty list, so added() has one entry per accepted request.
    QList<qint64> ids;
    QJsonArray notAdded;
    for (const QJsonValue& v : r.jsonObject().value("user_ids").toArray()) {
      const qint64 user = v.toInteger();
      if (refused_.contains(user))
        notAdded.append(refused_.value(user));
      else
        ids.append(user);
    }
    added_[room].append(ids);
    world_.patchRoom(
        room,
        {{"member_count", world_.roomRecord(room).value("member_count").toInteger() + ids.size()}});
    return TestResponse::json(200, QJsonObject{{"not_added", notAdded}});
  });
  route("PUT", "/api/v1/rooms/<id>/members/<user>/role", [this, id](const TestRequest& r) {
    const qint64 room = id(r, "id");
    if (!world_.hasRoom(room))
      return notFound(QStringLiteral("No such room"));
    // The role is kept for roles() only and the room record stays as it was; a later role for the
    // same user replaces it.
    roles_[room].insert(id(r, "user"), r.jsonObject().value("role").toString());
    return ok();
  });
  route("GET", "/api/v1/rooms/<id>/links", [this, id](const TestRequest& r) {
    const qint64 room = id(r, "id");
    if (!world_.hasRoom(room))
      return notFound(QStringLiteral("No such room"));
    QJsonArray list;
    const auto messages = world_.messages(room);
    // The match is case-sensitive, and the answer is a bare array, not an object around a list.
    for (auto it = messages.cbegin(); it != messages.cend(); ++it)
      if (it.value().value("body").toString().contains(QLatin1String("http")))
        list.append(it.value());
    return TestResponse::json(200, list);
  });
}

} // namespace quorel::test
