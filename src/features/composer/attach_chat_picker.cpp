/*
 * Turns the account's rooms into the rows of a chat sheet and keeps them current. follow()
 * subscribes to the rooms, each new list goes through setRooms(), and changed() tells the view
 * when the filtered rows differ.
 */
#include "features/composer/attach_chat_picker.h"

#include "chat/chat_providers.h"
#include "features/composer/attach_menu.h"
#include "features/rooms/rooms_rules.h"

using namespace Qt::StringLiterals;

namespace quorel {

AttachChatPicker::AttachChatPicker(AttachMenuBot bot, QSet<QString> requested, const S& s,
                                   QObject* parent)
    : QObject(parent)
    , bot_(std::move(bot))
    , requested_(std::move(requested))
    , fa_(s.isFa())
    , title_(s.t(u"Open "_s + bot_.name + u" in which chat?"_s,
                 bot_.name + u" در کدام گفتگو باز شود؟"_s))
    , emptyText_(s.t(u"Nothing found"_s, u"چیزی پیدا نشد"_s))
{}

void AttachChatPicker::follow(Scope& scope)
{
  // Calling follow() again destroys the previous subscriber object and continues with a new one.
  subscription_ = std::make_unique<QObject>();
  if (db::Watch<QList<db::Room>>* rooms = scope.read(roomsProvider).watch())
    rooms->subscribe(subscription_.get(), [this](const QList<db::Room>& r) { setRooms(r); });
}

void AttachChatPicker::setRooms(const QList<db::Room>& rooms)
{
  const SEn en;
  const SFa fa;
  // The constructor's S is not kept, only its language flag, so room names stay in the language of
  // the title.
  const S& s = fa_ ? static_cast<const S&>(fa) : en;
  QVariantList rows;
  for (const db::Room& room : rooms) {
    if (room.hidden || room.feedOnly || !fitsAttachChat(bot_, room, requested_))
      continue;
    // The chats list's display name and picture; `kind` lets the avatar draw Saved Messages.
    rows.append(QVariantMap{{u"id"_s, double(room.id)},
                            {u"title"_s, rooms::displayName(room, s)},
                            {u"kind"_s, room.type},
                            {u"avatar"_s, rooms::roomAvatar(room).value_or(QString())}});
  }
  // A database change that alters no id, title, kind or picture of a listed room, nor the order,
  // ends here without a signal.
  if (rows == rows_)
    return;
  rows_ = rows;
  emit changed();
}

} // namespace quorel
