/*
 * Clamps scroll offsets on the way in, so reads from the shared hash need no check.
 */
#include "features/rooms/rooms_scroll.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel::rooms {

void ScrollPositions::keep(const QString& key, double offset)
{
  // Infinity would pass std::max, so it is turned into 0 first.
  offsets_.insert(key, std::isfinite(offset) ? std::max(0.0, offset) : 0.0);
}

double ScrollPositions::offset(const QString& key) const
{
  return offsets_.value(key, 0.0);
}

QString scrollKey(const QString& folderId)
{
  return u"rooms-"_s + folderId;
}

ScrollPositions& roomsListScroll()
{
  static ScrollPositions positions;
  return positions;
}

} // namespace quorel::rooms
