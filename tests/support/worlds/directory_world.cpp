/*
 * Answers people, bot and room lookups on the loopback test server from three in-memory lists. The
 * constructor registers the four routes; their handlers read the lists, delays and refusal set
 * when a request arrives, so a test can change these between requests. The two search routes pass
 * the decoded query to search() or directoryUsers(), which match records through holds(). Joining
 * is the one route that writes: it updates the directory's record and adds the room to the
 * ChatWorld.
 */
#include "support/worlds/directory_world.h"

#include "support/worlds/chat_world.h"
#include "test_server.h"

#include <QUrlQuery>

namespace quorel::test {

namespace {

// A present `display_name` hides `name`, even when it is empty, so such a record can then match by
// `username` alone.
bool holds(const QJsonObject& record, const QString& needle)
{
  const QString name = record.contains("display_name") ? record.value("display_name").toString()
                                                       : record.value("name").toString();
  return name.contains(needle, Qt::CaseInsensitive) ||
         record.value("username").toString().contains(needle, Qt::CaseInsensitive);
}

QJsonArray found(const QList<QJsonObject>& records, const QString& needle)
{
  QJsonArray out;
  // Every string contains the empty string, so without this return a blank query would list all
  // records.
  if (needle.isEmpty())
    return out;
  for (const QJsonObject& r : records)
    if (holds(r, needle))
      out.append(r);
  return out;
}

} // namespace

DirectoryWorld::DirectoryWorld(ChatWorld& world, QObject* parent)
    : QObject(parent)
    , world_(world)
{
  TestServer& server = world.server();
  server.route("GET", "/api/v1/search/global", [this](const TestRequest& r) {
    // The delay is looked up by this raw text, while search() trims it and drops an "@": "@ab" and
    // "ab" find the same records but have separate delays.
    const QString q = r.query.queryItemValue("q", QUrl::FullyDecoded);
    return TestResponse::json(200, search(q)).withDelay(delays_.value(q, searchDelayMs));
  });
  server.route("GET", "/api/v1/directory/users", [this](const TestRequest& r) {
    const QString q = r.query.queryItemValue("q", QUrl::FullyDecoded);
    const bool bots = r.query.queryItemValue("bots") == u"1";
    // A missing or non-numeric limit leaves this false and gives 50; an explicit 0 is kept and
    // yields an empty list.
    bool limited = false;
    const int limit = r.query.queryItemValue("limit").toInt(&limited);
    return TestResponse::json(200, directoryUsers(q, bots, limited ? limit : 50))
        .withDelay(delays_.value(q, searchDelayMs));
  });
  server.route("GET", "/api/v1/directory/rooms/<id>", [this](const TestRequest& r) {
    const qint64 id = r.params.value("id").toLongLong();
    for (const QJsonObject& room : std::as_const(rooms_))
      if (room.value("id").toInteger() == id)
        return TestResponse::json(200, room);
    return TestResponse::error(404, QStringLiteral("not_found"), QStringLiteral("No such room"));
  });
  server.route("POST", "/api/v1/directory/rooms/<id>/join", [this](const TestRequest& r) {
    const qint64 id = r.params.value("id").toLongLong();
    // Checked before the lookup, so a refused id gets the 500 even if the directory lacks the
    // room, and nothing is changed.
    if (refuseJoin.contains(id))
      return TestResponse::error(500, QStringLiteral("error"), QStringLiteral("Join failed"))
          .withDelay(joinDelayMs);
    for (QJsonObject& room : rooms_) {
      if (room.value("id").toInteger() != id)
        continue;
      room.insert("member", true);
      // The raised count goes into the ChatWorld's record alone: with 10 members here, the chat
      // shows 11 and the directory still says 10.
      world_.addRoom({{"id", id},
                      {"type", room.value("type")},
                      {"name", room.value("name")},
                      {"username", room.value("username")},
                      {"privacy", "public"},
                      {"member_count", room.value("member_count").toInteger() + 1},
                      {"role", "member"}});
      return TestResponse::json(200, QJsonObject{{"ok", true}}).withDelay(joinDelayMs);
    }
    return TestResponse::error(404, QStringLiteral("not_found"), QStringLiteral("No such room"));
  });
}

QJsonArray DirectoryWorld::directoryUsers(const QString& query, bool bots, int limit) const
{
  const QString needle = query.trimmed();
  QJsonArray out;
  const auto add = [&](const QList<QJsonObject>& records, bool isBot) {
    // Taken by value, so that `is_bot` is put on a copy and not on the stored record.
    for (QJsonObject r : records) {
      // Both passes fill the same array, so the limit covers people and bots together: with limit
      // 3 and two matching people, one bot at most follows.
      if (out.size() >= limit)
        return;
      if (!needle.isEmpty() && !holds(r, needle))
        continue;
      r.insert("is_bot", isBot);
      out.append(r);
    }
  };
  add(users_, false);
  if (bots)
    add(bots_, true);
  return out;
}

QJsonObject DirectoryWorld::search(const QString& query) const
{
  QString needle = query.trimmed();
  // One "@" goes, wherever it stands: "@ab" becomes "ab" and "a@b@c" becomes "ab@c". A lone "@"
  // becomes empty and finds nothing.
  if (const qsizetype at = needle.indexOf(u'@'); at >= 0)
    needle.remove(at, 1);
  return {{"users", found(users_, needle)},
          {"rooms", found(rooms_, needle)},
          {"bots", found(bots_, needle)}};
}

} // namespace quorel::test
