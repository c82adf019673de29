#pragma once

// A list of messages straight from the server (pinned, mentions, starred, files or links of a
// room, or the starred messages of every room), loaded once when the page is made and again on
// Retry: a spinner while it loads, "Something went wrong" with Retry when it failed, the host's
// empty text when it is empty, else one row per element. A locked chat's rows show "Locked chat"
// (again as soon as it locks again); a secret chat's bodies only as opened on this device (the
// rows ask the secret-chat store to open them, SealedOpener, and are tiled again once open). A
// wrapped element ({"message": ..., "room_name": ...}) shows its room's name with `showRoom` and,
// without an open callback, opens its room at the message.
//
//   MessageListModel { roomId: 7; kind: "pinned" }

#include "base/keyed_list_model.h"
#include "base/screen_model.h"

#include <QJsonObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorel {

class SealedOpener;

/// One row of the list as the tile draws it.
struct ServerTileRow
{
  int index = 0;
  QString author;
  QString body;
  /// Short date, a space and the time; "" for a message without a readable `created_at`.
  QString time;
  QString roomName;
  qint64 roomId = 0;
  /// 0 when the message has no seq (the row then takes no taps).
  qint64 seq = 0;
  bool wrapped = false;
  /// The message's room is locked: the row shows "Locked chat" and no body or files.
  bool locked = false;
  /// Each attachment: {"mime", "name", "media"} (media: a picture or video).
  QVariantList attachments;

  bool operator==(const ServerTileRow&) const = default;
};

class ServerTilesModel : public quorel::KeyedListModel
{
  Q_OBJECT
  QML_ANONYMOUS
public:
  enum Role
  {
    AuthorRole = Qt::UserRole + 1,
    BodyRole,
    TimeRole,
    RoomNameRole,
    RoomIdRole,
    SeqRole,
    WrappedRole,
    AttachmentsRole,
    LockedRole,
  };
  explicit ServerTilesModel(QObject* parent = nullptr);
  void setRows(QList<ServerTileRow> rows) { rows_.setRows(std::move(rows)); }
  const QList<ServerTileRow>& rows() const { return rows_.rows(); }

private:
  KeyedRows<ServerTileRow, int> rows_;
};

class MessageListModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double roomId READ roomIdValue WRITE setRoomIdValue NOTIFY changed)
  /// "files", "links", "starred", "mentions"; "allStarred" (the account's starred messages of every
  /// room, no room needed; empty while nobody is signed in), "none" (always empty, nothing asked);
  /// anything else is the pinned messages.
  Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY changed)
  Q_PROPERTY(bool showRoom READ showRoom WRITE setShowRoom NOTIFY changed)
  Q_PROPERTY(quorel::ServerTilesModel* rows READ rows CONSTANT)
  /// The load finished with no element.
  Q_PROPERTY(bool empty READ empty NOTIFY changed)
  /// The load failed ("Something went wrong" with Retry).
  Q_PROPERTY(bool failed READ failed NOTIFY changed)

public:
  explicit MessageListModel(QObject* parent = nullptr);
  ~MessageListModel() override;

  void attach(Scope& scope) override;

  // Ids and seqs as QML holds them (whole numbers in a double).
  double roomIdValue() const { return double(roomId()); }
  void setRoomIdValue(double v) { setRoomId(qint64(v)); }

  qint64 roomId() const { return roomId_; }
  void setRoomId(qint64 roomId);
  QString kind() const { return kind_; }
  void setKind(const QString& kind);
  bool showRoom() const { return showRoom_; }
  void setShowRoom(bool showRoom);
  ServerTilesModel* rows() { return &rows_; }
  bool empty() const { return loaded_ && rows_.rows().isEmpty(); }
  bool failed() const { return failed_; }

  /// Loads again after a failure.
  Q_INVOKABLE void retry();
  /// A tapped row without an open callback: a wrapped one opens its room at the message.
  Q_INVOKABLE void openRow(int row);

  /// The rows of `elements` as the tiles draw them, dated against `now`.
  QList<ServerTileRow> tiles(const QList<QJsonObject>& elements, const QDateTime& now) const;

private:
  void load();
  /// The elements of the last load tiled again (a lock changed, a body was opened).
  void retile();

  qint64 roomId_ = 0;
  QString kind_;
  bool showRoom_ = false;
  bool loaded_ = false;
  bool failed_ = false;
  /// The elements of the last load, tiled again when a lock changes.
  QList<QJsonObject> elements_;
  ServerTilesModel rows_;
  /// Opens the sealed bodies the rows show.
  std::unique_ptr<SealedOpener> opener_;
};

} // namespace quorel
