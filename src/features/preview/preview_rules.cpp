/*
 * Chooses the words on a public room's card and finds which messages open a run, from the
 * arguments alone and with no state kept.
 */
#include "features/preview/preview_rules.h"

#include "l10n/format.h"
#include "l10n/s.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace quorel::preview {

QString roomType(const DirectoryRoomPage& room)
{
  return room.type.isEmpty() ? u"channel"_s : room.type;
}

QString audience(const DirectoryRoomPage& room, const S& s)
{
  // Tested before the type, because a personal room can be a channel as well and would otherwise
  // get subscribers.
  if (room.personal)
    return digits(s.isFa(), room.memberCount) + s.t(u" followers"_s, u" دنبال‌کننده"_s);
  const QLocale locale = s.isFa() ? QLocale(QLocale::Persian, QLocale::Iran)
                                  : QLocale(QLocale::English, QLocale::UnitedStates);
  const QString count = locale.toString(room.memberCount);
  // Asked through roomType(), so a room without a type has subscribers too.
  if (roomType(room) == u"channel")
    return count + s.t(u" subscribers"_s, u" مشترک"_s);
  return count + s.t(u" members"_s, u" عضو"_s);
}

QString joinLabel(const DirectoryRoomPage& room, const S& s)
{
  if (room.personal)
    return s.t(u"Follow"_s, u"دنبال کردن"_s);
  if (room.type == u"channel")
    return s.t(u"Join channel"_s, u"عضویت در کانال"_s);
  return s.t(u"Join group"_s, u"پیوستن به گروه"_s);
}

QList<bool> runStarts(const QList<db::Message>& messages, const QString& roomType)
{
  QList<bool> out;
  out.reserve(messages.size());
  const bool channel = roomType == u"channel";
  // The entry after i is the older one. Authors A, A, B give false, true, true: the second A
  // follows B in time, and B is the oldest loaded. The size test comes first so that at(i + 1) is
  // not read past the end.
  for (qsizetype i = 0; i < messages.size(); ++i)
    out << (!channel &&
            (i + 1 >= messages.size() || messages.at(i + 1).authorId != messages.at(i).authorId));
  return out;
}

} // namespace quorel::preview
