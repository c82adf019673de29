// Chat locks as the server keeps them (LockBook), and the demo's locked room (58, "Family",
// code 2580).

#include "demo_workspace.h"
#include "lock_book.h"
#include "support/worlds/chat_world.h"
#include "test_server.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QPointer>

#include <functional>

namespace quorel::test {

namespace {

constexpr qint64 kLockedRoom = 58;

} // namespace

// The world is the parent and deletes the book with itself. The routes are registered once, here,
// and look at the book's fields on every request, so later changes to them take effect at once.
LockBook::LockBook(ChatWorld& world)
    : QObject(&world)
    , world_(&world)
{
  TestServer& server = world.server();
  // The handlers are held by the server and may be called after the book is gone; the guarded
  // pointer then reads as null and they answer without it.
  QPointer<LockBook> self(this);
  const auto answer = [self](const TestRequest& r, auto handle) {
    if (!self)
      return TestResponse::empty(503);
    // handle is a pointer to a member function, so the four POST and PUT routes share the parsing
    // of id and body as well as the delay.
    TestResponse reply = std::invoke(
        handle, *self, r.params.value(QStringLiteral("id")).toLongLong(), r.jsonObject());
    reply.delayMs = self->delayMs;
    return reply;
  };
  server.route("GET", QStringLiteral("/api/v1/me/locks"), [self](const TestRequest&) {
    if (!self)
      return TestResponse::json(200, QJsonArray());
    QJsonArray list;
    // Lists the locked rooms without their codes. removes_at appears only while a removal is
    // pending.
    for (auto it = self->locks_.cbegin(); it != self->locks_.cend(); ++it) {
      QJsonObject entry{{"room_id", it.key()}};
      if (it->removesAt.isValid())
        entry.insert(QStringLiteral("removes_at"), it->removesAt.toString(Qt::ISODateWithMs));
      list.append(entry);
    }
    TestResponse reply = TestResponse::json(200, list);
    reply.delayMs = self->delayMs;
    return reply;
  });
  server.route("POST", QStringLiteral("/api/v1/rooms/<id>/lock/verify"),
               [answer](const TestRequest& r) { return answer(r, &LockBook::verify); });
  server.route("PUT", QStringLiteral("/api/v1/rooms/<id>/lock"),
               [answer](const TestRequest& r) { return answer(r, &LockBook::set); });
  server.route("POST", QStringLiteral("/api/v1/rooms/<id>/lock/remove"),
               [answer](const TestRequest& r) { return answer(r, &LockBook::remove); });
  server.route("POST", QStringLiteral("/api/v1/rooms/<id>/lock/forgot"),
               [answer](const TestRequest& r) { return answer(r, &LockBook::forgot); });
}

// Replaces the whole entry, so a new code also clears the wrong tries, any wait and a pending
// removal. The length of the code is checked in set(), not here.
void LockBook::lock(qint64 room, const QString& code, const QDateTime& removesAt)
{
  locks_[room] = Lock{code, removesAt, 0, {}};
  announce();
}

// An invalid date withdraws the request, which is how verify() uses it.
void LockBook::setRemoval(qint64 room, const QDateTime& removesAt)
{
  if (!locks_.contains(room))
    return;
  locks_[room].removesAt = removesAt;
  announce();
}

void LockBook::unlock(qint64 room)
{
  if (locks_.remove(room))
    announce();
}

// A room without a lock gives an empty string, from a default Lock, and adds no entry.
QString LockBook::code(qint64 room) const
{
  return locks_.value(room).code;
}

QDateTime LockBook::removesAt(qint64 room) const
{
  return locks_.value(room).removesAt;
}

// The frame says only that locks changed, not which; the current state is in the reply of
// /api/v1/me/locks.
void LockBook::announce()
{
  if (world_)
    world_->server().sendFrame({{"t", "uevt"}, {"type", "locks"}});
}

TestResponse LockBook::refusal(int status, const QString& code)
{
  return TestResponse::error(status, code, code);
}

// With waitAfter 5, four wrong codes get 403 and the fifth gets 429 and starts the wait. The count
// goes back to zero then, so five more tries follow the wait. A waitAfter of zero or less turns
// waiting off.
TestResponse LockBook::wrongCode(Lock& lock)
{
  const QDateTime now = QDateTime::currentDateTimeUtc();
  ++lock.wrong;
  if (waitAfter <= 0 || lock.wrong < waitAfter)
    return refusal(403, QStringLiteral("wrong_pin"));
  lock.wrong = 0;
  lock.waitUntil = now.addSecs(retryAfter.value_or(60));
  return waitReply(lock);
}

// Without retryAfter the wait still lasts 60 seconds, but the reply doesn't say how long.
TestResponse LockBook::waitReply(const Lock& lock) const
{
  QJsonObject body{{"error", QJsonObject{{"code", "wait"}, {"message", "too many wrong codes"}}}};
  if (retryAfter) {
    // Whole seconds left, rounded up: a wait just begun names all of it.
    const qint64 ms = QDateTime::currentDateTimeUtc().msecsTo(lock.waitUntil);
    // 29,001 ms left gives 30 and 29,000 gives 29. The minimum of 1 covers a wait that runs out
    // just before this line.
    body.insert(QStringLiteral("retry_after"), qMax<qint64>(1, (ms + 999) / 1000));
  }
  return TestResponse::json(429, body);
}

/// Checks `pin` against the room's lock: an empty reply when right, else the refusal.
std::optional<TestResponse> LockBook::checkCode(qint64 room, const QString& pin)
{
  auto it = locks_.find(room);
  if (it == locks_.end())
    return refusal(409, QStringLiteral("not_locked"));
  // Comes before the comparison, so during a wait even the right code is refused, and tries made
  // then aren't counted.
  if (it->waitUntil.isValid() && QDateTime::currentDateTimeUtc() < it->waitUntil)
    return waitReply(*it);
  if (pin != it->code)
    return wrongCode(*it);
  it->wrong = 0;
  return std::nullopt;
}

TestResponse LockBook::verify(qint64 room, const QJsonObject& body)
{
  if (std::optional<TestResponse> refused = checkCode(room, body.value("pin").toString()))
    return *refused;
  // The right code cancels a removal request.
  if (locks_[room].removesAt.isValid())
    setRemoval(room, {});
  return TestResponse::json(200, QJsonObject{{"ok", true}});
}

// The new code's length is checked first, so a malformed one costs no try against the current
// code. A room without a lock needs no current_pin.
TestResponse LockBook::set(qint64 room, const QJsonObject& body)
{
  const QString pin = body.value("pin").toString();
  if (pin.size() != 4)
    return refusal(400, QStringLiteral("bad_pin"));
  if (locks_.contains(room)) {
    if (std::optional<TestResponse> refused = checkCode(room, body.value("current_pin").toString()))
      return *refused;
  }
  lock(room, pin);
  return TestResponse::json(200, QJsonObject{{"ok", true}});
}

TestResponse LockBook::remove(qint64 room, const QJsonObject& body)
{
  if (std::optional<TestResponse> refused = checkCode(room, body.value("pin").toString()))
    return *refused;
  unlock(room);
  return TestResponse::json(200, QJsonObject{{"ok", true}});
}

// Asks for no code: it only sets the time of removal, and the lock stays until then. removalTime,
// when valid, stands in for the default of 24 hours from now.
TestResponse LockBook::forgot(qint64 room, const QJsonObject&)
{
  if (!locks_.contains(room))
    return refusal(409, QStringLiteral("not_locked"));
  const QDateTime at =
      removalTime.isValid() ? removalTime : QDateTime::currentDateTimeUtc().addSecs(24 * 3600);
  setRemoval(room, at);
  return TestResponse::json(200, QJsonObject{{"removes_at", at.toString(Qt::ISODateWithMs)}});
}

// The world owns the returned book; the caller may adjust it but must not delete it.
LockBook* installDemoLocks(ChatWorld& world)
{
  const QDateTime start(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);
  const auto at = [&](int minutes) { return start.addSecs(minutes * 60).toString(Qt::ISODate); };
  world.addRoom({{"id", kLockedRoom},
                 {"type", "group"},
                 {"name", "Family"},
                 {"role", "owner"},
                 {"member_count", 3},
                 {"created_at", start.toString(Qt::ISODate)}});
  addSeedMessage(world, kLockedRoom, 2, QStringLiteral("Sara"),
                 QStringLiteral("The surprise party is on Friday. Not a word to Kian!"), at(80));
  addSeedMessage(world, kLockedRoom, 2, QStringLiteral("Sara"),
                 QStringLiteral("I'll bring the cake."), at(81));
  auto* book = new LockBook(world);
  // The fifth wrong code in a row starts a wait of 30 seconds, and the reply names it.
  book->waitAfter = 5;
  book->retryAfter = 30;
  book->lock(kLockedRoom, QStringLiteral("2580"));
  return book;
}

} // namespace quorel::test
