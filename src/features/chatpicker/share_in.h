#pragma once

// Content shared into the application (files or a text passed to a second start of the
// program and forwarded by the host) waits here until an account is signed in, then is
// offered: the user picks chats, the content is sent to each in the order picked, one send
// after another, and "Sent" is shown only when every send was accepted.
//
//   ShareIn& share = scope.read(shareInProvider);
//   share.setPicker(pickChats);         // the chat picker of the conversation view
//   share.setSender(sendToRoom);        // the repository's send
//   share.receive({u"text"_s, {u"/home/me/a.png"_s}});
//
// Taking a share to offer it is final: a dismissed picker drops it.

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace quorel {

struct SharedContent
{
  QString text;
  QStringList files; // absolute paths

  bool isEmpty() const { return text.isEmpty() && files.isEmpty(); }
};

class ShareIn : public QObject
{
  Q_OBJECT
public:
  /// The chosen room ids, none when the picker was dismissed.
  using Picker = std::function<QCoro::Task<std::optional<QList<qint64>>>()>;
  /// Sends the content to one room; throws when the send was not accepted.
  using Sender = std::function<QCoro::Task<>(qint64 room, SharedContent content)>;

  explicit ShareIn(QObject* parent = nullptr);
  ~ShareIn() override;

  void setPicker(Picker picker) { picker_ = std::move(picker); }
  void setSender(Sender sender) { sender_ = std::move(sender); }

  /// Content from outside: kept (replacing an older one) and offered when `ready`.
  void receive(SharedContent content);
  /// Whether an account is signed in and can send; true schedules the offer of a pending
  /// share on the next turn of the event loop.
  void setReady(bool ready);

  bool hasPending() const { return pending_.has_value(); }

signals:
  /// After the sends: `allSent` when every send was accepted.
  void finished(bool allSent, int sent, int failed);

private:
  void schedule();
  QCoro::Task<> offer();

  Picker picker_;
  Sender sender_;
  std::optional<SharedContent> pending_;
  bool ready_ = false;
  bool scheduled_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// The main window's share-in layer: a toast says "Sent" when every send was accepted; the
/// picker and the sender are set by the chat picker's and the repository's owners.
extern const Provider<ShareIn> shareInProvider;

} // namespace quorel
