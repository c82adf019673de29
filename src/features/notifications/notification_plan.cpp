/*
 * Turns a message event into an alert and a batch of alerts into a plan for showing it. The
 * functions keep no state and show nothing: the caller supplies the lock, focus and service flags
 * and carries out the plan that comes back.
 */
#include "features/notifications/notification_plan.h"

#include "chat/secret/sealing.h"
#include "l10n/format.h"
#include "text/message_markup.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace quorel {

NewMessageEvent NewMessageEvent::fromJson(const QJsonObject& event)
{
  return {event.value(u"room"_s).toInteger(), event.value(u"message"_s).toObject(),
          event.value(u"muted"_s).toBool()};
}

QString appTitle(bool persian)
{
  return persian ? u"کورل"_s : u"Quorel"_s;
}

QString newMessageText(bool persian)
{
  return persian ? u"یک پیام تازه دارید"_s : u"You have a new message"_s;
}

Alert alertFor(const NewMessageEvent& event, const std::optional<RoomFacts>& room, bool locked,
               bool persian)
{
  // Returns before the message is read, so neither author, body nor avatar gets into the alert;
  // the room id stays, so a tap can still open the room.
  if (locked)
    return {event.room, appTitle(persian), newMessageText(persian), {}};
  const QString author = event.message.value(u"author_name"_s).toString();
  const bool direct = room && room->type == u"dm";
  Alert alert{event.room, {}, {}, {}};
  if (!room)
    alert.title = author;
  else if (direct)
    alert.title = room->peerName;
  else
    alert.title = room->name;
  const QString body = event.message.value(u"body"_s).toString();
  if (body.isEmpty())
    alert.text = u"📎"_s;
  else if (isSealedText(body))
    // A secret chat's text the caller could not open: never the sealed form.
    alert.text = newMessageText(persian);
  else
    alert.text = text::plainText(body);
  // A dm's title already names the other person; a room that is not cached counts as not direct.
  if (!direct)
    alert.text = author + u": "_s + alert.text;
  if (room)
    alert.avatar = direct ? room->peerAvatarUrl : room->avatarUrl;
  return alert;
}

BatchPlan planBatch(const std::vector<Alert>& alerts, bool inFront, bool systemAvailable,
                    bool persian)
{
  BatchPlan plan;
  if (alerts.empty())
    return plan;
  const int count = int(alerts.size());
  QList<qint64> rooms; // in order of first appearance
  for (const Alert& a : alerts) {
    if (!rooms.contains(a.room))
      rooms.append(a.room);
  }
  // Messages in rooms 7, 9, 7, 7 make a summary (4 messages, 2 rooms); four in room 7 alone make
  // one note, and three in three rooms make three.
  const bool summary = count >= 4 && rooms.size() > 1;

  if (!inFront && systemAvailable) {
    if (summary) {
      const QString n = digits(persian, count);
      plan.notes.push_back({0, appTitle(persian),
                            n + (persian ? u" پیام جدید"_s : u" new messages"_s), std::nullopt});
      return plan;
    }
    for (qint64 room : rooms) {
      // The scan runs to the end, so the room's latest alert wins.
      const Alert* last = nullptr;
      for (const Alert& a : alerts) {
        if (a.room == room)
          last = &a;
      }
      plan.notes.push_back({room, last->title, last->text, QString::number(room)});
    }
    return plan;
  }
  Alert banner = alerts.back();
  // Three alerts show the last one's text followed by "(+2)".
  if (count > 1)
    banner.text += u"  (+"_s + QString::number(count - 1) + u")"_s;
  plan.banner = banner;
  return plan;
}

} // namespace quorel
