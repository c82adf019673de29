#pragma once

// The room peek's card (module Quorel.Features.Rooms): the room's name and picture, and its
// last messages as lines, newest first. A room never synced on this device asks the server for
// 12 messages once (a spinner until the answer; a failure shows "No messages"); any other room
// watches its newest 12 rows in the cache and redraws with every change. Without a repository
// neither starts and the spinner stays. A secret chat's sealed bodies show as opened on this
// device (each not yet opened is asked for once through a SealedOpener; "🔒" until it opens).
// While the chat is locked
// (and not opened with its code in this run) no message shows: `locked` puts "Locked chat" in
// the area, and the lines come back once it is unlocked.
//
//   RoomPeekModel { id: peek; roomId: 12 }
//   ListView { model: peek; verticalLayoutDirection: ListView.BottomToTop ... }
//
// Roles: key (the message's client id, else room and seq), own (the signed-in user wrote it),
// sticker, stickerUrl, stickerMime, text (the plain text with the attachment label), author
// (another person's name, "" for the user's own lines and stickers).

#include "base/keyed_list_model.h"
#include "base/scope_link.h"
#include "features/rooms/room_peek.h"
#include "store/watch.h"

#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quorel {

class ChatRepository;
class SealedOpener;

class RoomPeekModel : public quorel::KeyedListModel, public QQmlParserStatus
{
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(int roomId READ roomId WRITE setRoomId NOTIFY roomChanged)
  Q_PROPERTY(QString name READ name NOTIFY roomChanged)
  Q_PROPERTY(QString kind READ kind NOTIFY roomChanged)
  Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY roomChanged)
  /// The server's answer is awaited (or there is no repository): a spinner in the area. A
  /// room read from the cache shows an empty area until its first rows.
  Q_PROPERTY(bool loading READ loading NOTIFY linesChanged)
  /// The messages are there and none is shown: "No messages".
  Q_PROPERTY(bool empty READ empty NOTIFY linesChanged)
  /// The chat is locked: "Locked chat" in place of its messages.
  Q_PROPERTY(bool locked READ locked NOTIFY linesChanged)

public:
  enum Role
  {
    KeyRole = Qt::UserRole + 1,
    OwnRole,
    StickerRole,
    StickerUrlRole,
    StickerMimeRole,
    TextRole,
    AuthorRole,
  };

  explicit RoomPeekModel(QObject* parent = nullptr);
  ~RoomPeekModel() override;

  /// Binds the model to its window and starts the fetch or the watch.
  void attach(Scope& scope);

  int roomId() const { return int(roomId_); }
  void setRoomId(int id);
  QString name() const { return name_; }
  QString kind() const { return kind_; }
  QString avatarUrl() const { return avatarUrl_; }
  bool loading() const { return !locked_ && !messages_.has_value() && !watch_; }
  bool empty() const { return !locked_ && messages_.has_value() && rows_.count() == 0; }
  bool locked() const { return locked_; }

  /// The messages, newest first (the watch, the reversed server list, tests).
  void setMessages(const QList<db::Message>& newestFirst);

  void classBegin() override {}
  void componentComplete() override;

signals:
  void roomChanged();
  void linesChanged();

private:
  void start();
  QCoro::Task<> load(db::Room room);
  /// The lines again from the messages held (a lock changed, a sealed body opened).
  void redraw();

  ScopeLink scope_;
  QPointer<ChatRepository> repo_;
  qint64 roomId_ = 0;
  QString name_;
  QString kind_;
  QString avatarUrl_;
  std::optional<QList<db::Message>> messages_;
  std::unique_ptr<db::Watch<QList<db::Message>>> watch_;
  bool started_ = false;
  bool locked_ = false;
  KeyedRows<PeekLine, QString> rows_;
  /// Opens the sealed bodies of the lines.
  std::unique_ptr<SealedOpener> opener_;
};

} // namespace quorel
