#include "features/systemrooms/system_rooms.h"

#include "l10n/s.h"

using namespace Qt::StringLiterals;

namespace quorel {

SystemRoom systemRoom(const QString& kind, const S& s)
{
  if (kind == u"inbox")
    return {u"inbox"_s, s.t(u"Inbox"_s, u"صندوق پیام"_s),
            s.t(u"No messages yet"_s, u"هنوز پیامی نیست"_s), u"none"_s};
  if (kind == u"starred")
    return {u"starred"_s, s.t(u"Starred"_s, u"منتخب‌ها"_s),
            s.t(u"No starred messages"_s, u"پیام منتخبی نیست"_s), u"allStarred"_s};
  // No source of content is known for the inbox and the history: they list nothing.
  return {u"history"_s, s.t(u"History"_s, u"تاریخچه"_s),
          s.t(u"No messages yet"_s, u"هنوز پیامی نیست"_s), u"none"_s};
}

} // namespace quorel
