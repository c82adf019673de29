/*
 * Turns one message body into shown text by asking the secret store first for a cached plain text
 * and then for a decrypt. show(), a change in the watched room row and the store's keyChanged
 * signal all lead to attempt(), which alone starts decrypts, and set() publishes the outcome. The
 * generation counter ties a decrypt's answer to the body it was started for.
 */
#include "features/chat/sealed_text.h"

#include "chat/chat_repository.h"
#include "chat/secret/secret.h"
#include "store/app_db.h"
#include "store/watch.h"

#include <QCoro/QCoroTask>

namespace quorel {

SealedText::SealedText(QObject* parent)
    : QObject(parent)
{}

SealedText::~SealedText()
{
  // The watch goes before the members its callback reads.
  roomWatch_.reset();
}

void SealedText::setRepository(ChatRepository* repository)
{
  if (repository_ == repository)
    return;
  disconnect(keyWatch_);
  // The watch belongs to the old repository's database. Zeroing watchedRoom_ makes the next show()
  // subscribe again even for the same room.
  roomWatch_.reset();
  watchedRoom_ = 0;
  repository_ = repository;
  if (repository && repository->secrets())
    keyWatch_ = connect(repository->secrets(), &secret::SecretStore::keyChanged, this,
                        [this](qint64 roomId) {
                          if (roomId == room_)
                            roomChanged();
                        });
}

void SealedText::show(qint64 roomId, const QString& body)
{
  const bool same = roomId == room_ && body == body_;
  room_ = roomId;
  body_ = body;
  watchRoom();
  if (!same) {
    ++generation_; // an answer for the body shown before is dropped
    inFlight_ = false;
  }
  if (same && (inFlight_ || status_ == Status::opened))
    return;
  attempt();
}

void SealedText::roomChanged()
{
  if (inFlight_ || status_ == Status::opened || body_.isEmpty())
    return;
  attempt();
}

void SealedText::watchRoom()
{
  if (!repository_ || watchedRoom_ == room_)
    return;
  watchedRoom_ = room_;
  // Forgotten with the old room, so the new room's first delivery only sets the baseline instead
  // of counting as a change.
  keys_.reset();
  roomWatch_ = repository_->db().watchRoom(room_);
  if (!roomWatch_)
    return;
  roomWatch_->subscribe(this, [this](const std::optional<db::Room>& row) {
    std::pair<QString, QString> keys =
        row ? std::pair(row->type, row->secret) : std::pair<QString, QString>();
    const bool first = !keys_;
    const bool changed = keys_ && *keys_ != keys;
    keys_ = std::move(keys);
    if (!first && changed)
      roomChanged();
  });
}

void SealedText::attempt()
{
  secret::SecretStore* store = repository_ ? repository_->secrets() : nullptr;
  if (!store || body_.isEmpty()) {
    set(Status::unreadable, {});
    return;
  }
  if (const std::optional<QString> cached = store->cachedPlain(room_, body_)) {
    set(Status::opened, *cached);
    return;
  }
  inFlight_ = true;
  ++attempts_;
  // The flag and the generation are set before changed() goes out, so a slot that calls show()
  // again with the same body starts no second decrypt.
  const quint64 generation = ++generation_;
  set(Status::waiting, {});
  auto open = [](QPointer<SealedText> self, QPointer<secret::SecretStore> store, qint64 room,
                 QString body, quint64 generation) -> QCoro::Task<> {
    std::optional<QString> plain;
    try {
      plain = co_await store->decrypt(room, body);
    } catch (const std::exception&) {
      plain.reset(); // shown as not readable; the next drawing or row change tries again
    }
    // An older generation must leave inFlight_ alone: by now it may belong to the decrypt of a
    // newer body.
    if (!self || self->generation_ != generation)
      co_return;
    self->inFlight_ = false;
    if (plain)
      self->set(Status::opened, *plain);
    else
      self->set(Status::unreadable, {});
  };
  open(QPointer(this), QPointer(store), room_, body_, generation);
}

void SealedText::set(Status status, const QString& text)
{
  if (status_ == status && text_ == text)
    return;
  status_ = status;
  text_ = text;
  emit changed();
}

} // namespace quorel
