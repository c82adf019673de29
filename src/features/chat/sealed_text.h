#pragma once

// SealedText: opens the sealed body ("e2e1:...") of a secret chat's message for one row.
//
//   SealedText sealed;
//   sealed.setRepository(repo);
//   sealed.show(roomId, body);   // opened at once when the store knows the text
//   connect(&sealed, &SealedText::changed, ...);   // status(), text()
//
// A body the store does not know is opened by one decrypt at a time; its answer is shown and
// never starts another attempt. A body that did not open is tried again only when the row is
// drawn anew (show), the room's keys or state change in its row (watched here; writes that
// leave them as they were, such as a new preview, do not count) or the store learns of the
// room's key. The sealed form is never shown or logged.

#include "store/records.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace quorel {

class ChatRepository;
namespace db {
template <typename T> class Watch;
}

class SealedText : public QObject
{
  Q_OBJECT

public:
  enum class Status
  {
    waiting,    ///< an attempt is under way
    opened,     ///< text() holds the plain text
    unreadable, ///< no key on this device, or the body does not open
  };

  explicit SealedText(QObject* parent = nullptr);
  ~SealedText() override;

  /// The account's repository; without one, or without its secret-chat store, nothing opens.
  void setRepository(ChatRepository* repository);
  /// Shows `body` of room `roomId`: the cached text at once, else a new attempt unless one for
  /// this body is under way.
  void show(qint64 roomId, const QString& body);
  /// The room's keys changed: a body that did not open is tried again.
  void roomChanged();

  Status status() const { return status_; }
  /// The plain text once opened, else "".
  const QString& text() const { return text_; }
  bool inFlight() const { return inFlight_; }
  /// Attempts started (decrypt calls) since this object was made.
  int attempts() const { return attempts_; }

signals:
  void changed();

private:
  void attempt();
  void watchRoom();
  void set(Status status, const QString& text);

  QPointer<ChatRepository> repository_;
  QMetaObject::Connection keyWatch_;
  std::unique_ptr<db::Watch<std::optional<db::Room>>> roomWatch_;
  qint64 watchedRoom_ = 0;
  /// The watched row's type and secret column as last seen; none before the first delivery.
  std::optional<std::pair<QString, QString>> keys_;
  qint64 room_ = 0;
  QString body_;
  Status status_ = Status::unreadable;
  QString text_;
  bool inFlight_ = false;
  quint64 generation_ = 0;
  int attempts_ = 0;
};

} // namespace quorel
