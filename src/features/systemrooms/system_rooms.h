#pragma once

// The system rooms: message lists that look like rooms but are none of the server's, one per
// kind of the address "/system/<kind>". "inbox" and "starred" are theirs; any other kind is the
// history.
//
//   const SystemRoom room = systemRoom(u"starred"_s, s);
//   page.title = room.title; page.emptyText = room.emptyText; list.kind = room.listKind;

#include <QString>

namespace quorel {

class S;

struct SystemRoom
{
  /// "inbox", "starred" or "history".
  QString kind;
  QString title;
  QString emptyText;
  /// What the server-message list loads (MessageListModel's kind): "allStarred" for the
  /// starred messages of every room, "none" for an empty list with no request.
  QString listKind;
};

SystemRoom systemRoom(const QString& kind, const S& s);

} // namespace quorel
