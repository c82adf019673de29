#pragma once

// Where each folder's room list was scrolled, for the whole process: every window's chats list
// keeps its folders' positions here under "rooms-" and the folder id, so coming back to a folder
// shows it where it was left. Nothing is stored on disk; the GUI thread alone uses it.
//
//   rooms::roomsListScroll().keep(rooms::scrollKey(u"unread"_s), 840);
//   rooms::roomsListScroll().offset(rooms::scrollKey(u"unread"_s)); // 840; 0 for a new key

#include <QHash>
#include <QString>

namespace quorel::rooms {

/// Scroll offsets (logical pixels below the list's top) by key.
class ScrollPositions
{
public:
  /// Remembers `offset` for `key`; negative offsets (an overscroll) count as the top.
  void keep(const QString& key, double offset);
  /// The offset kept for `key`; 0 (the top) for a key never kept.
  double offset(const QString& key) const;
  void clear() { offsets_.clear(); }

private:
  QHash<QString, double> offsets_;
};

/// The key of a folder's room list: "rooms-" and the folder id.
QString scrollKey(const QString& folderId);

/// The store of the process.
ScrollPositions& roomsListScroll();

} // namespace quorel::rooms
