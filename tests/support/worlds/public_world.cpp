#include "support/worlds/public_world.h"

#include "support/worlds/chat_world.h"
#include "test_server.h"

#include <QtCore/QJsonArray>

#include <algorithm>

namespace quorel::test {

namespace {

TestResponse notFound()
{
  return TestResponse::error(404, QStringLiteral("not_found"), QStringLiteral("No such room"));
}

} // namespace

PublicWorld::PublicWorld(ChatWorld& world)
    : world_(world)
{
  TestServer& server = world.server();
  server.route("GET", "/api/v1/directory/rooms/<id>", [this](const TestRequest& r) {
    const qint64 id = r.params.value("id").toLongLong();
    if (world_.hasRoom(id)) {
      QJsonObject record = rooms_.value(id, world_.roomRecord(id));
      record.insert("member", true);
      return TestResponse::json(200, record);
    }
    if (!rooms_.contains(id))
      return notFound();
    QJsonObject record = rooms_.value(id);
    record.insert("member", false);
    return TestResponse::json(200, record);
  });

  server.route("POST", "/api/v1/directory/rooms/<id>/join", [this](const TestRequest& r) {
    const qint64 id = r.params.value("id").toLongLong();
    if (!rooms_.contains(id))
      return notFound();
    if (refuseJoins)
      return TestResponse::error(500, QStringLiteral("oops"), QStringLiteral("Broken"))
          .withDelay(joinDelayMs);
    if (!world_.hasRoom(id)) {
      QJsonObject record = rooms_.value(id);
      record.insert("role", "member");
      world_.addRoom(record);
      for (const QJsonObject& m : messages_.value(id))
        world_.addMessage(id, m);
    }
    joined_.append(id);
    return TestResponse::json(200, QJsonObject{{"ok", true}}).withDelay(joinDelayMs);
  });

  server.route("GET", "/api/v1/handles/<h>", [this](const TestRequest& r) {
    const QString handle = r.params.value("h");
    return TestResponse::json(200, QJsonObject{{"available", !taken_.contains(handle.toLower())}})
        .withDelay(handleDelays_.value(handle, handleDelayMs));
  });

  server.route("GET", "/api/v1/me/channel", [this](const TestRequest&) {
    QJsonObject answer{{"posts", 0}, {"following", false}};
    if (channel)
      answer.insert("room_id", *channel);
    return TestResponse::json(200, answer);
  });

  server.route("POST", "/api/v1/me/channel", [this](const TestRequest& r) {
    const QJsonObject body = r.jsonObject();
    channelRequests_.append(body);
    if (refuseChannel)
      return TestResponse::error(500, QStringLiteral("oops"), QStringLiteral("Broken"));
    const QString name = body.value("username").toString();
    if (!name.isEmpty() && taken_.contains(name.toLower()))
      return TestResponse::error(409, QStringLiteral("taken"), QStringLiteral("This ID is taken"));
    if (!name.isEmpty())
      taken_.insert(name.toLower());
    if (!channel) {
      QJsonObject record = channelRecord;
      record.insert("id", channelRoom);
      if (!record.contains("type"))
        record.insert("type", "channel");
      if (!record.contains("role"))
        record.insert("role", "owner");
      if (!record.contains("personal_of"))
        record.insert("personal_of", world_.myId());
      world_.addRoom(record);
      channel = channelRoom;
    }
    return TestResponse::json(200, QJsonObject{{"room_id", *channel}, {"posts", 0}});
  });

  server.route("GET", "/api/v1/me/starred", [this](const TestRequest&) {
    QJsonArray list;
    for (const auto& [room, seq] : std::as_const(starred_)) {
      if (!world_.hasRoom(room) || !world_.messages(room).contains(seq))
        continue;
      list.append(QJsonObject{{"message", world_.messages(room).value(seq)},
                              {"room_name", world_.roomRecord(room).value("name")}});
    }
    return TestResponse::json(200, list);
  });

  server.route("POST", "/api/v1/users/<id>/report", [this](const TestRequest& r) {
    reports_.append({r.params.value("id").toLongLong(), r.jsonObject()});
    return TestResponse::json(200, QJsonObject{{"ok", true}});
  });
}

void PublicWorld::addPublicRoom(QJsonObject record, QList<QJsonObject> messages)
{
  const qint64 id = record.value("id").toInteger();
  if (!record.contains("type"))
    record.insert("type", "channel");
  QList<QJsonObject> full;
  qint64 seq = 0;
  for (const QJsonObject& m : messages)
    full.append(world_.messageRecord(id, ++seq, m));
  rooms_.insert(id, record);
  messages_.insert(id, messages);
  // Before a join its history is the directory's (the world does not know the room); the
  // world's own routes answer once the room is in it.
  world_.server().route("GET", QStringLiteral("/api/v1/rooms/%1/messages").arg(id),
                        [this, id, full](const TestRequest& r) {
                          if (world_.hasRoom(id)) {
                            const QList<QJsonObject> stored = world_.messages(id).values();
                            QJsonArray list;
                            for (const QJsonObject& m : stored)
                              list.append(m);
                            return TestResponse::json(200, list);
                          }
                          bool ok = false;
                          qint64 limit = r.query.queryItemValue("limit").toLongLong(&ok);
                          if (!ok)
                            limit = 50;
                          QJsonArray list;
                          const qsizetype from = std::max<qsizetype>(0, full.size() - limit);
                          for (qsizetype i = from; i < full.size(); ++i)
                            list.append(full.at(i));
                          return TestResponse::json(200, list);
                        });
}

} // namespace quorel::test
