#pragma once

// A post named by its room and its sequence number in that room, as the server's lists of
// posts (exclusions, seen reports) and in-app addresses name one.

#include <QtGlobal>

namespace quorel {

struct PostRef
{
  qint64 room = 0;
  qint64 seq = 0;

  bool operator==(const PostRef&) const = default;
};

} // namespace quorel
