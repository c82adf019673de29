#pragma once

// The chats list's view model (module Quorel.Features.Rooms): the account's rooms sorted by the
// user's preference, narrowed to the selected folder with pinned rooms first, one row per room
// with everything its row shows worked out; the folder bar's entries with their unread counts;
// and what stands between the search pill and the rows.
//
//   RoomsModel { id: rooms; openRoomId: home.roomId }
//   ListView { model: rooms; delegate: RoomTile { ... onTapped: rooms.open(roomId) } }
//   Repeater { model: rooms.folders ... onClicked: rooms.selectFolder(modelData.id) }
//
// Roles: roomId, name (one line, isolated), kind (the room's type), avatarUrl (absolute, "" when
// none), presence, inCall, muted, unread, badge (the count, 0 for none), pinned, ticks (0 none,
// 1 single, 2 double), stamp, mentions, verified, business, network (a bridged room's outside
// network, else ""), locked, iconKind ("bot", "group", "channel", "community" or ""),
// previewKind ("locked", "draft", "saved", "message", "none"), previewLabel, previewText,
// previewRtl.
//
// New rows from the cache diff by room id into moves and changes: a new message moves one row.
// A secret chat's sealed preview shows "🔒" until the secret-chat store opens it: a row drawn
// asks for it (SealedOpener, once per preview) and is drawn again once it is open.
// A long list's first step (rooms marked partial: see AppDb::watchRoomList) shows once its top
// rows are whole; the whole list then completes the rows in one change.

#include "base/keyed_list_model.h"
#include "base/scope_link.h"
#include "features/rooms/folders.h"
#include "features/rooms/rooms_rules.h"
#include "store/records.h"

#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <memory>

namespace quorel {

class ChatRepository;
class S;
class SealedOpener;
class SearchOpen;

class RoomsModel : public quorel::KeyedListModel, public QQmlParserStatus
{
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  /// The room shown in the detail pane (0: none); its row is selected.
  Q_PROPERTY(int openRoomId READ openRoomId WRITE setOpenRoomId NOTIFY openRoomIdChanged)
  /// The folder bar: maps of id, name, count (0: none) and builtIn, in bar order.
  Q_PROPERTY(QVariantList folders READ folders NOTIFY foldersChanged)
  Q_PROPERTY(QString currentFolder READ currentFolder NOTIFY foldersChanged)
  Q_PROPERTY(QStringList folderIds READ folderIds NOTIFY foldersChanged)
  /// No room list has come yet.
  Q_PROPERTY(bool loading READ loading NOTIFY leadingChanged)
  /// The account has rooms at all (the folder bar shows).
  Q_PROPERTY(bool hasRooms READ hasRooms NOTIFY leadingChanged)
  Q_PROPERTY(bool showStories READ showStories NOTIFY leadingChanged)
  /// "", "explain" or "empty".
  Q_PROPERTY(QString archiveHint READ archiveHint NOTIFY leadingChanged)
  Q_PROPERTY(bool emptyFolder READ emptyFolder NOTIFY leadingChanged)
  Q_PROPERTY(bool condensed READ condensed NOTIFY prefsChanged)
  Q_PROPERTY(bool showAvatars READ showAvatars NOTIFY prefsChanged)
  /// Global search shows in place of the rows (the window's searchOpenProvider).
  Q_PROPERTY(bool searchOpen READ searchOpen WRITE setSearchOpen NOTIFY searchOpenChanged)

public:
  enum Role
  {
    RoomIdRole = Qt::UserRole + 1,
    NameRole,
    KindRole,
    AvatarUrlRole,
    PresenceRole,
    InCallRole,
    MutedRole,
    UnreadRole,
    BadgeRole,
    PinnedRole,
    TicksRole,
    StampRole,
    MentionsRole,
    VerifiedRole,
    BusinessRole,
    NetworkRole,
    LockedRole,
    IconKindRole,
    PreviewKindRole,
    PreviewLabelRole,
    PreviewTextRole,
    PreviewRtlRole,
    SelectedRole,
  };

  explicit RoomsModel(QObject* parent = nullptr);
  ~RoomsModel() override;

  /// Follows the account's rooms, the preferences, the language, the folders and the locks.
  void attach(Scope& scope);
  /// The rooms as the cache delivers them (tests and the watch); only the columns of
  /// db::roomListColumns() are read.
  void setRooms(const QList<db::Room>& rooms);

  int openRoomId() const { return int(openRoomId_); }
  void setOpenRoomId(int id);
  QVariantList folders() const { return folders_; }
  QString currentFolder() const { return currentFolder_; }
  QStringList folderIds() const;
  bool loading() const { return !loaded_; }
  bool hasRooms() const { return hasRooms_; }
  bool showStories() const { return leading_.stories; }
  QString archiveHint() const;
  bool emptyFolder() const { return leading_.emptyFolder; }
  bool condensed() const;
  bool showAvatars() const;
  bool searchOpen() const;
  void setSearchOpen(bool open);

  Q_INVOKABLE void selectFolder(const QString& id);
  /// A horizontal fling over the list (logical pixels per second).
  Q_INVOKABLE void fling(double velocity, bool rightToLeft);
  /// Opens the room's chat ("/rooms/" and its id).
  Q_INVOKABLE void open(qint64 roomId);
  /// Reloads the rooms and then, when they came, the promotions; `refreshed` when it is over,
  /// whatever the outcome.
  Q_INVOKABLE void refresh();

  void classBegin() override {}
  void componentComplete() override;

signals:
  void openRoomIdChanged();
  void foldersChanged();
  void leadingChanged();
  void prefsChanged();
  void searchOpenChanged();
  /// An in-app address to go to.
  void navigate(const QString& path);
  void refreshed();

private:
  /// What a row shows, worked out from its room when a view first asks for it.
  using Shown = rooms::ShownRow;
  /// A room as the model holds it: shared by its row and the cache of workings, and kept
  /// (the same pointer) while the cache delivers it unchanged.
  using RoomRef = std::shared_ptr<const db::Room>;
  /// A row is its room; the list diffs rooms, and only rows on screen are worked out. A room
  /// that did not change keeps its pointer, so rows compare by it.
  struct Row
  {
    qint64 id = 0;
    RoomRef room;
    bool operator==(const Row& o) const { return id == o.id && room == o.room; }
  };
  /// The latest two workings of a room (a changed row is compared with its old self).
  struct Cached
  {
    RoomRef room;
    Shown shown;
  };
  const S& s() const;
  void rebuild();
  /// Everything shown changes (language, locks, calendar, the user, the day): rows are worked
  /// out again.
  void contextChanged();
  /// A sealed preview of `roomId` was opened: its row is worked out again.
  void roomOpened(qint64 roomId);
  /// Follows the account's repository: its rooms and its locks.
  void follow();
  const Shown& shown(const Row& row) const;
  rooms::FoldersNotifier* userFolders() const;
  rooms::SelectedFolder* selection() const;
  Shown work(const db::Room& room) const;

  mutable QHash<qint64, std::array<Cached, 2>> cache_;
  mutable QHash<qint64, int> cacheNext_;
  qint64 me_ = 0;
  QDateTime now_;
  ScopeLink scope_;
  QPointer<ChatRepository> repo_;
  QPointer<rooms::FoldersNotifier> userFolders_;
  QPointer<rooms::SelectedFolder> selected_;
  QPointer<SearchOpen> searchOpen_;
  /// The rooms as the cache delivered them last, in its order, and each one's activityKey
  /// (worked out once per room: local times are slow to convert).
  QList<RoomRef> rooms_;
  QList<qint64> activity_;
  /// The places of rooms_ in activity order, while it stands; empty when not known.
  QList<qsizetype> activityOrder_;
  KeyedRows<Row, qint64> rows_;
  QVariantList folders_;
  QString currentFolder_ = QStringLiteral("all");
  QStringList folderIds_;
  rooms::LeadingItems leading_;
  qint64 openRoomId_ = 0;
  /// How many rows from the top must hold whole rooms for a list's first step to show (the
  /// store reads DbConnection::kRoomsAhead of the latest rooms whole, more than this).
  static constexpr qsizetype kWholeFirst = 64;
  /// Rooms of rooms_ that are partial, and whether the rows shown hold some.
  qsizetype partialHeld_ = 0;
  bool partialShown_ = false;
  /// A list came; `loaded_` once one shows.
  bool delivered_ = false;
  bool loaded_ = false;
  bool loadedShown_ = false;
  bool hasRooms_ = false;
  bool refreshing_ = false;
  std::unique_ptr<rooms::FoldersNotifier> ownFolders_;
  std::unique_ptr<rooms::SelectedFolder> ownSelected_;
  std::unique_ptr<QObject> subscription_;
  /// The connections to the current repository's rooms and locks.
  std::unique_ptr<QObject> repoSub_;
  /// Opens the sealed previews the rows show (asked while a row is worked out).
  std::unique_ptr<SealedOpener> opener_;
  const void* watched_ = nullptr;
};

} // namespace quorel
