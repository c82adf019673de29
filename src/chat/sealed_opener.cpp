/*
 * Queues sealed bodies and has the secret store open them in one coroutine, a body at a time.
 * ask() filters and appends, schedule() posts a single zero-delay timer, and drain() empties
 * queue_, turning each answer into opened() or an entry in unopened_. keyChanged() puts a room's
 * failures back in the queue.
 */
#include "chat/sealed_opener.h"

#include "chat/sealed_bodies.h"
#include "chat/secret/secret.h"

#include <QCoro/QCoroTask>
#include <QTimer>

namespace quorel {

SealedOpener::SealedOpener(QObject* parent)
    : QObject(parent)
{}

SealedOpener::~SealedOpener() = default;

void SealedOpener::setStore(secret::SecretStore* store)
{
  if (store == store_)
    return;
  disconnect(keyWatch_);
  store_ = store;
  // A drain() suspended in decrypt() for the former store sees the changed number and drops its
  // answer.
  ++generation_;
  asked_.clear();
  unopened_.clear();
  remembered_ = 0;
  queue_.clear();
  if (store)
    keyWatch_ = connect(store, &secret::SecretStore::keyChanged, this, &SealedOpener::keyChanged);
}

void SealedOpener::ask(qint64 roomId, const QString& text)
{
  secret::SecretStore* store = store_.data();
  if (!store)
    return;
  const QString body = sealedPart(text);
  if (body.isEmpty() || store->cachedPlain(roomId, body))
    return;
  if (const auto known = asked_.constFind(roomId); known != asked_.cend() && known->contains(body))
    return;
  // The queue is kept, so bodies still waiting are opened; forgotten failures come back only
  // through ask(), no longer through keyChanged().
  if (remembered_ >= kRemembered) {
    asked_.clear();
    unopened_.clear();
    remembered_ = 0;
  }
  asked_[roomId].insert(body);
  ++remembered_;
  queue_.append({roomId, body});
  schedule();
}

void SealedOpener::keyChanged(qint64 roomId)
{
  // The room's key may be here now: what did not open is asked again.
  const QSet<QString> bodies = unopened_.take(roomId);
  // Queued directly, since asked_ still holds these bodies and ask() would turn them away.
  for (const QString& body : bodies)
    queue_.append({roomId, body});
  if (!bodies.isEmpty())
    schedule();
}

void SealedOpener::schedule()
{
  // A running drain() rechecks queue_ after every body, so it needs no second timer.
  if (scheduled_ || draining_)
    return;
  scheduled_ = true;
  // Off the path that draws the rows.
  QTimer::singleShot(0, this, [this] {
    scheduled_ = false;
    drain();
  });
}

void SealedOpener::drain()
{
  if (draining_)
    return;
  draining_ = true;
  // `self` is a parameter, not a capture: the coroutine frame keeps parameters, while the lambda
  // object is gone after the first suspension.
  [](QPointer<SealedOpener> self) -> QCoro::Task<> {
    while (self && !self->queue_.isEmpty()) {
      const auto [room, body] = self->queue_.takeFirst();
      const QPointer<secret::SecretStore> store = self->store_;
      const quint64 generation = self->generation_;
      if (!store)
        break;
      std::optional<QString> plain = store->cachedPlain(room, body);
      if (!plain) {
        ++self->attempts_;
        try {
          plain = co_await store->decrypt(room, body);
        } catch (const std::exception&) {
          plain.reset(); // stays "🔒"
        }
      }
      // The opener may have been destroyed during the await, so this comes before any member is
      // touched.
      if (!self)
        co_return;
      if (generation != self->generation_)
        continue;
      if (plain)
        emit self->opened(room);
      else
        self->unopened_[room].insert(body);
    }
    if (self)
      self->draining_ = false;
  }(QPointer<SealedOpener>(this));
}

} // namespace quorel
