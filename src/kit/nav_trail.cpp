/*
 * Keeps the addresses that Back walks through, the current one last. record tests its rules in
 * order and appends only when none of them drops or merges the address. back leaves the address it
 * returns as the last entry, so recording that address again once the router has moved there
 * changes nothing.
 */
#include "kit/nav_trail.h"

#include <QUrl>

namespace quorel {

namespace {

bool isReel(const QString& location)
{
  return location.startsWith(u"/reels/");
}

bool isTransit(const QString& path)
{
  static const char16_t* const kTransit[] = {u"/resolve/", u"/login", u"/setup", u"/guest/",
                                             u"/call/"};
  for (const char16_t* prefix : kTransit) {
    if (path.startsWith(QStringView(prefix)))
      return true;
  }
  return false;
}

} // namespace

QString locationPath(const QString& location)
{
  return QUrl(location).path();
}

void NavTrail::record(const QString& location)
{
  const QString path = locationPath(location);
  // Runs before the transit test returns, so Back cannot reach addresses from before the sign-in.
  if (path.startsWith(u"/login"))
    entries_.clear();
  if (isTransit(path))
    return;
  if (!entries_.isEmpty() && entries_.constLast() == location)
    return;
  const bool lastIsReel = !entries_.isEmpty() && isReel(entries_.constLast());
  if (lastIsReel && isReel(location)) {
    entries_.last() = location;
    return;
  }
  // Leaving a reel for the entry beneath it counts as going back: /rooms/4, /reels/7, then
  // /rooms/4 leaves a single /rooms/4.
  if (lastIsReel && entries_.size() >= 2 && entries_.at(entries_.size() - 2) == location) {
    entries_.removeLast();
    return;
  }
  if (lastIsReel && location == u"/reels") {
    entries_.last() = location;
    return;
  }
  // Only the query can differ here, so the newer address replaces the older one.
  if (!entries_.isEmpty() && locationPath(entries_.constLast()) == path) {
    entries_.last() = location;
    return;
  }
  entries_.append(location);
  if (entries_.size() > kMaxEntries)
    entries_.removeFirst();
}

std::optional<QString> NavTrail::back()
{
  if (!canGoBack())
    return std::nullopt;
  entries_.removeLast();
  return entries_.constLast();
}

const Provider<NavTrail> navTrailProvider{[](Scope&) { return std::make_unique<NavTrail>(); },
                                          "navTrail"};

} // namespace quorel
