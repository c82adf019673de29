#pragma once

// Chat folders: the folder record and which rooms it takes in, the built-in folders and the
// entries of the folder bar, the user's folders kept in the preference "chat_folders" (one
// value for the whole installation), and the selected folder of the window.
//
// Room ids are each server's own, so a folder's hand-picked rooms are the signed-in account's:
// they are kept apart for each account (server and id, "chat_folder_rooms" under
// accountPrefKey), and another account sees the same folders with its own rooms. Rooms that an
// older value of "chat_folders" still holds name no account and are not used.
//
//   FoldersNotifier& folders = scope.read(foldersProvider);
//   folders.put(ChatFolder{.id = u"f1700000000000"_s, .name = u"Work"_s, .kinds = {u"groups"_s}});
//   const QList<ChatFolder> bar = visibleFolders(s, folders.folders(), sortedRooms);
//   scope.read(selectedFolderProvider).select(bar.at(1).id);

#include "base/scope.h"
#include "l10n/s.h"
#include "store/records.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorel {
class PrefsStore;
class SessionNotifier;
} // namespace quorel

namespace quorel::rooms {

struct ChatFolder
{
  /// "all", "unread", ..., "calls", "archive" for the built-in entries; "f" and a number of
  /// milliseconds for the user's; empty for a folder still being made.
  QString id;
  QString name;
  /// Room kinds, in insertion order and without repeats.
  QStringList kinds;
  /// Rooms chosen by hand, in insertion order and without repeats.
  QList<qint64> rooms;
  bool builtIn = false;

  bool operator==(const ChatFolder&) const = default;

  bool includes(const db::Room& room) const;
  QJsonObject toJson() const;
  /// A user folder from its stored object; nothing when "id" is not a text or a room id is not
  /// an integer.
  static std::optional<ChatFolder> fromJson(const QJsonValue& value);
};

/// The seven built-in folders, named in the interface language.
QList<ChatFolder> builtInFolders(const S& s);

/// The entries of the folder bar: "all", "calls", "unread", the other built-in folders that
/// hold a room, "archive", then the user's folders.
QList<ChatFolder> visibleFolders(const S& s, const QList<ChatFolder>& userFolders,
                                 const QList<db::Room>& rooms);
QList<ChatFolder> visibleFolders(const S& s, const QList<ChatFolder>& userFolders,
                                 const QList<const db::Room*>& rooms);

/// An entry of the folder bar and its unread count.
struct FolderEntry
{
  ChatFolder folder;
  qsizetype unread = 0;
};
/// visibleFolders with each entry's unreadCount, each room looked at once.
QList<FolderEntry> folderBar(const S& s, const QList<ChatFolder>& userFolders,
                             const QList<const db::Room*>& rooms);

/// The bar, the place in it of the folder shown (currentFolderIndex of `selected`) and the
/// places in `rooms` of the rooms that folder includes (placesIn), each room looked at once.
struct FolderView
{
  QList<FolderEntry> bar;
  qsizetype current = 0;
  QList<qsizetype> places;
};
FolderView folderView(const S& s, const QList<ChatFolder>& userFolders,
                      const QList<const db::Room*>& rooms, const QString& selected);

/// The entry whose id is `selected`, else the first.
qsizetype currentFolderIndex(const QList<ChatFolder>& visible, const QString& selected);

/// Unread rooms of the folder that are not set to notify nothing.
qsizetype unreadCount(const ChatFolder& folder, const QList<db::Room>& rooms);
qsizetype unreadCount(const ChatFolder& folder, const QList<const db::Room*>& rooms);
/// The rooms the folder includes, in the given order.
QList<const db::Room*> roomsIn(const ChatFolder& folder, const QList<const db::Room*>& rooms);
/// The same as places in `rooms`, in their order.
QList<qsizetype> placesIn(const ChatFolder& folder, const QList<const db::Room*>& rooms);

/// The stored list; any fault anywhere gives no folders at all.
QList<ChatFolder> parseFolders(const QString& json);
QString foldersJson(const QList<ChatFolder>& folders);

/// The user's folders of the installation, read from the preference when first used in a
/// window, with the hand-picked rooms of the window's account. `put` and `remove` start from
/// the stored value (which the windows of the process share), so one window's change never
/// drops another's new folder.
class FoldersNotifier : public QObject
{
  Q_OBJECT
public:
  static inline const QString key = QStringLiteral("chat_folders");
  /// Each account's hand-picked rooms, {folder id: [room ids]}, under accountPrefKey.
  static inline const QString roomsKey = QStringLiteral("chat_folder_rooms");

  explicit FoldersNotifier(PrefsStore* store, QObject* parent = nullptr);

  /// The store key of the signed-in account's rooms (accountPrefKey of roomsKey); empty while
  /// signed out: no rooms are read, and those chosen stay in this notifier only. Another
  /// account reads the folders again.
  void setAccount(const QString& accountRoomsKey);

  const QList<ChatFolder>& folders() const { return folders_; }
  /// The folder of that id, or nothing.
  std::optional<ChatFolder> folder(const QString& id) const;

  /// Puts the folder at the end, in place of any of the same id.
  void put(const ChatFolder& folder);
  void remove(const QString& id);

signals:
  void changed();

private:
  QList<ChatFolder> stored() const;
  void adoptInstallationRooms();
  QJsonObject accountRooms() const;
  void save(QList<ChatFolder> folders);

  PrefsStore* store_;
  QString accountRoomsKey_;
  QList<ChatFolder> folders_;
};

/// Keeps the account of `folders` in step with `session`.
void followSession(FoldersNotifier& folders, SessionNotifier& session);

/// The window's selected folder id; "all" at start, in memory only.
class SelectedFolder : public QObject
{
  Q_OBJECT
public:
  using QObject::QObject;
  const QString& id() const { return id_; }
  void select(const QString& id);

signals:
  void changed();

private:
  QString id_ = QStringLiteral("all");
};

extern const Provider<FoldersNotifier> foldersProvider;
extern const Provider<SelectedFolder> selectedFolderProvider;

} // namespace quorel::rooms
