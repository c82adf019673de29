#pragma once

// The router's small rules on addresses: link-like addresses, the message to jump to, the
// place the next start reopens and whether the current address keeps the side list.

#include "base/prefs_store.h"
#include "shell/route_facts.h"

#include <QDateTime>
#include <QString>

namespace quorel {

/// The first path segments that name no public page ("login", "rooms", ...).
bool isReservedSegment(const QString& lowerCaseSegment);

/// What pathSegments does with empty segments ("//", a trailing "/").
enum class EmptySegments
{
  Skip,
  Keep,
};

/// The path segments of a location, each percent-decoded on its own ("/rooms/4?jump=2" gives
/// "rooms", "4"; "/tag/a%2Fb" gives "tag", "a/b"). With Keep, "/a/" gives "a", "" and "/"
/// gives none.
QStringList pathSegments(const QString& location, EmptySegments empty = EmptySegments::Skip);

/// A location a signed-out user may want to come back to after signing in: a public name,
/// or one of the public explore addresses.
bool isLink(const QString& location);

/// The message an address opens at: the post of the query's "m" code when it has a sequence
/// number, else the query's "jump" as an integer, else 0.
qint64 jumpOf(const QString& location, const RouteFacts& facts);

/// The last place stored within the last day, else "/".
QString lastPlace(const PrefsStore& store, const QDateTime& now);
/// Stores "/" and "/rooms/<digits>" (path only) as the last place; other locations change
/// nothing.
void rememberPlace(PrefsStore& store, const QString& location, const QDateTime& now);

/// Whether the current location keeps the side list of the wide layout.
class SideList
{
public:
  bool shown() const { return shown_; }
  void record(const QString& location, const RouteFacts& facts);

private:
  bool shown_ = true;
};

} // namespace quorel
