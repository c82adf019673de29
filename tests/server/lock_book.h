#pragma once

// Chat locks as the server keeps them: the code of each locked room, a pending removal, wrong
// codes counted until the client is told to wait. Installs GET /api/v1/me/locks and the rooms'
// lock routes (verify, set or change, remove, forgot) on the world's server; every change of the
// locks goes to the connected clients as {"t":"uevt","type":"locks"}.
//
//   LockBook* locks = new LockBook(world);           // owned by the world
//   locks->lock(7, u"1234"_s);
//   locks->delayMs = 400;                            // a slow server
//   locks->waitAfter = 1; locks->retryAfter.reset(); // "wait" at once, without retry_after

#include "test_server.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <optional>

namespace quorel::test {

class ChatWorld;

class LockBook : public QObject
{
  Q_OBJECT

public:
  explicit LockBook(ChatWorld& world);

  /// Locks `room` with `code` (replacing its lock); a valid `removesAt` is a pending removal.
  void lock(qint64 room, const QString& code, const QDateTime& removesAt = {});
  void setRemoval(qint64 room, const QDateTime& removesAt);
  void unlock(qint64 room);
  bool locked(qint64 room) const { return locks_.contains(room); }
  QString code(qint64 room) const;
  QDateTime removesAt(qint64 room) const;

  /// Every lock reply comes this many milliseconds late.
  int delayMs = 0;
  /// After this many wrong codes in a row the answer is "wait" (0: never).
  int waitAfter = 0;
  /// The seconds a "wait" answer names; none leaves retry_after out (and waits 60 s).
  std::optional<int> retryAfter = 30;
  /// When a removal request makes the lock go; 24 hours from the request when invalid.
  QDateTime removalTime;

private:
  struct Lock
  {
    QString code;
    QDateTime removesAt;
    int wrong = 0;
    QDateTime waitUntil;
  };

  void announce();
  static TestResponse refusal(int status, const QString& code);
  TestResponse wrongCode(Lock& lock);
  TestResponse waitReply(const Lock& lock) const;
  std::optional<TestResponse> checkCode(qint64 room, const QString& pin);
  TestResponse verify(qint64 room, const QJsonObject& body);
  TestResponse set(qint64 room, const QJsonObject& body);
  TestResponse remove(qint64 room, const QJsonObject& body);
  TestResponse forgot(qint64 room, const QJsonObject& body);

  QPointer<ChatWorld> world_;
  QHash<qint64, Lock> locks_;
};

} // namespace quorel::test
