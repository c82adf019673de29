#pragma once

// SealedOpener: asks the secret-chat store to open the sealed bodies a list shows but the store
// has not opened in this run. Bodies stay sealed at rest, so after a restart every preview and
// body of a secret chat in the cache is sealed and the store's memory is empty; the lists (the
// chats list, search hits, message lists) ask for what they draw, as the chat itself does.
//
//   opener.setStore(repo->secrets());
//   connect(&opener, &SealedOpener::opened, this, [this](qint64 room) { redraw(room); });
//   row.preview = shownBody(repo->secrets(), room.id, room.preview);   // "🔒" until opened
//   opener.ask(room.id, room.preview);                                 // cheap; opens later
//
// Asking costs a look-up: the store is asked on a later turn of the event loop, one body at a
// time, each body once. One that does not open (no key on this device yet) is asked again only
// when the store learns of its room's key (keyChanged). The opened text never passes through
// here: the list reads it through shownBody / openedBody (chat/sealed_bodies.h) when it draws
// the room again. A locked chat's bodies are not to be asked for: its lists show none of them.

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <utility>

namespace quorel {

namespace secret {
class SecretStore;
}

class SealedOpener : public QObject
{
  Q_OBJECT
public:
  explicit SealedOpener(QObject* parent = nullptr);
  ~SealedOpener() override;

  /// The account's store (none signed out); another one forgets what was asked.
  void setStore(secret::SecretStore* store);
  secret::SecretStore* store() const { return store_.data(); }

  /// `text` of `roomId` as a list is about to show it: a body, or a preview with its poll or
  /// location mark in front. A sealed one the store has not opened is opened soon, once.
  void ask(qint64 roomId, const QString& text);

  /// Bodies asked of the store so far (decrypt calls).
  int attempts() const { return attempts_; }

  /// Asked bodies remembered at most; past that they are forgotten (and may be asked again).
  static constexpr int kRemembered = 5'000;

signals:
  /// A body of `roomId` is open now: the list draws that room's rows again.
  void opened(qint64 roomId);

private:
  void schedule();
  void drain();
  void keyChanged(qint64 roomId);

  QPointer<secret::SecretStore> store_;
  QMetaObject::Connection keyWatch_;
  /// Every body asked, by room; those that did not open, by room.
  QHash<qint64, QSet<QString>> asked_;
  QHash<qint64, QSet<QString>> unopened_;
  int remembered_ = 0;
  QList<std::pair<qint64, QString>> queue_;
  bool scheduled_ = false;
  bool draining_ = false;
  int attempts_ = 0;
  /// Grows with every store: an answer for an earlier one is dropped.
  quint64 generation_ = 0;
};

} // namespace quorel
