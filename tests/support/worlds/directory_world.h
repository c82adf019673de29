#pragma once

// The server's global directory on the loopback server, beside a ChatWorld: people, public
// rooms and bots found by GET /api/v1/search/global, a public room's record (GET
// /api/v1/directory/rooms/<id>) and joining it (POST .../join).
//
//   DirectoryWorld directory(world);
//   directory.addRoom({{"id", 90}, {"type", "channel"}, {"name", "News"}, {"username", "news"}});
//   directory.setSearchDelay(u"ab"_s, 400);     // the answer to "ab" comes late
//
// A search answers the entries whose name (`display_name` or `name`) or `username` holds the
// query without its first "@", in any case; an empty query finds nothing. Joining adds the room
// to the ChatWorld (the user a member), so that reading the room finds it, and marks the
// directory's record `member`. Every request is in the server's log.
//
// GET /api/v1/directory/users (q, bots, limit) lists people and bots together, each with
// `is_bot`, in the order added (people first): those whose name or username holds `q`, or
// every one for an empty `q`; at most `limit`; bots only when `bots` is 1. Its answers wait as
// the searches' do (setSearchDelay).

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

namespace quorel::test {

class ChatWorld;

class DirectoryWorld : public QObject
{
  Q_OBJECT

public:
  explicit DirectoryWorld(ChatWorld& world, QObject* parent = nullptr);

  void addUser(const QJsonObject& record) { users_.append(record); }
  void addBot(const QJsonObject& record) { bots_.append(record); }
  /// A public room's directory record ("id", "type", "name", "username", "member_count", ...).
  void addRoom(const QJsonObject& record) { rooms_.append(record); }

  /// The answer to a search whose `q` is exactly `query` waits this many milliseconds; other
  /// searches wait `searchDelayMs`.
  void setSearchDelay(const QString& query, int ms) { delays_[query] = ms; }
  int searchDelayMs = 0;
  /// Joining these rooms is refused (HTTP 500).
  QSet<qint64> refuseJoin;
  /// Joins answer after this many milliseconds.
  int joinDelayMs = 0;

  /// What GET /search/global answers for `query`.
  QJsonObject search(const QString& query) const;
  /// What GET /directory/users answers.
  QJsonArray directoryUsers(const QString& query, bool bots, int limit) const;

private:
  ChatWorld& world_;
  QList<QJsonObject> users_;
  QList<QJsonObject> rooms_;
  QList<QJsonObject> bots_;
  QHash<QString, int> delays_;
};

} // namespace quorel::test
