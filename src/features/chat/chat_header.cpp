/*
 * Derives the chat header from the room row and live peer facts: title, subtitle, marks, buttons
 * and the room menu. The subtitle is built in two passes, baseSubtitle giving a line for the
 * room's type and headerSubtitle then replacing it for bridged and secret rooms. The menu is also
 * split: roomMenu chooses the entries, while their ids, labels, icons and danger flags come from
 * the kEntries table. Most rules turn on the type string together with `peerIsBot`, since a chat
 * with a bot is a "dm" as well.
 */
#include "features/chat/chat_header.h"

#include "chat/secret/secret.h"
#include "features/rooms/rooms_rules.h"
#include "l10n/s.h"
#include "ui/networks.h"

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

bool isGroupOrChannel(const QString& type)
{
  return type == u"group"_s || type == u"channel"_s;
}

bool hasPeer(const QString& type)
{
  return type == u"dm"_s || type == u"secret"_s;
}

} // namespace

bool isPersonChat(const db::Room& room)
{
  return room.type == u"dm"_s && !room.peerIsBot;
}

bool managesRoom(const db::Room& room)
{
  return room.role == u"owner"_s || room.role == u"admin"_s;
}

QString headerTitle(const std::optional<db::Room>& room, const S& s)
{
  if (!room)
    return {};
  return rooms::displayName(*room, s);
}

QString typingText(const QString& type, const QStringList& names, const S& s)
{
  // A direct chat has one other person: the line never names them.
  if (type == u"dm"_s)
    return s.t(u"is typing…"_s, u"در حال نوشتن…"_s);
  // Empty names are dropped before the verb is chosen, so "A" and "" give "A is typing…", while
  // "A" and "B" give "A، B are typing…".
  QStringList shown;
  for (const QString& name : names) {
    if (!name.isEmpty())
      shown << name;
  }
  const QString verb = shown.size() < 2 ? s.t(u"is typing…"_s, u"در حال نوشتن…"_s)
                                        : s.t(u"are typing…"_s, u"در حال نوشتن…"_s);
  // Nobody named (rows not cached yet): the verb alone, not after a lone space.
  if (shown.isEmpty())
    return verb;
  return shown.join(u"، "_s) + u' ' + verb;
}

namespace {

/// The line before the overrides of bridged and secret rooms.
QString baseSubtitle(const HeaderInputs& in, const S& s, bool typing)
{
  if (!in.room)
    return {};
  const db::Room& room = *in.room;
  if (typing)
    return typingText(room.type, in.typingNames, s);
  // The first that is known wins: online, then the last-seen text, then the peer's status text.
  if (isPersonChat(room)) {
    if (in.peer && in.peer->online)
      return s.t(u"Online"_s, u"آنلاین"_s);
    if (!in.lastSeen.isEmpty())
      return in.lastSeen;
    return in.peer ? in.peer->statusText : QString();
  }
  if (room.type == u"saved"_s)
    return s.t(u"Notes, links and files for yourself"_s, u"یادداشت، لینک و فایل برای خودتان"_s);
  // Chats with a person have returned above, so a "dm" that gets here is a bot's.
  if (room.type == u"dm"_s) // a bot
    return in.peer ? in.peer->statusText : QString();
  // Secret and bridged rooms get this count too when nobody is typing; headerSubtitle then
  // overwrites it.
  return s.count(room.memberCount) + s.t(u" members"_s, u" عضو"_s);
}

} // namespace

HeaderSubtitle headerSubtitle(const HeaderInputs& in, const S& s)
{
  const bool typing = in.typingCount > 0;
  HeaderSubtitle out;
  out.accent = typing || peerShownOnline(in);
  out.text = baseSubtitle(in, s, typing);
  if (!in.room)
    return out;
  const db::Room& room = *in.room;
  // Typing keeps its line; the network's name shows only in between.
  if (room.type == u"bridged"_s && !typing)
    out.text = s.t(u"via "_s, u"از طریق "_s) + networkName(s, room.bridgeNetwork);
  if (room.type == u"secret"_s) {
    const QString state = secret::SecretStore::stateOf(room);
    // Pending and closed replace even a typing line, whereas in any other state typing stays and
    // "Secret chat" is only the resting text.
    if (state == u"pending"_s)
      out.text = s.t(u"Waiting for the other person to come online…"_s,
                     u"در انتظار آنلاین شدن طرف مقابل…"_s);
    else if (state == u"closed"_s)
      out.text = s.t(u"This secret chat was ended"_s, u"این گفتگوی امن پایان یافته است"_s);
    else if (!typing)
      out.text = s.t(u"Secret chat"_s, u"گفتگوی امن"_s);
  }
  return out;
}

bool peerShownOnline(const HeaderInputs& in)
{
  // A secret chat is not a person chat here, so its peer's presence never counts as online in the
  // header.
  return in.room && isPersonChat(*in.room) && in.peer && in.peer->online;
}

QString titleIcon(const db::Room& room)
{
  if (room.type == u"secret"_s)
    return u"lock"_s;
  if (isGroupOrChannel(room.type) || room.peerIsBot)
    return u"kind"_s;
  return {};
}

QString verifiedMark(const db::Room& room)
{
  // A direct chat carries the mark of the other person or bot, any other room its own.
  return room.type == u"dm"_s ? room.peerVerified : room.verified;
}

HeaderActions headerActions(const std::optional<db::Room>& room)
{
  HeaderActions out;
  if (!room)
    return out;
  // A secret chat can open the peer's profile but gets no call button, because isPersonChat
  // accepts only "dm".
  out.profile = hasPeer(room->type) && !room->peerIsBot && room->peerId.has_value();
  out.call = isPersonChat(*room);
  // In a group that isn't read-only everyone may start a video call; in a read-only group or a
  // channel only an owner or admin may.
  out.videoCall = (room->type == u"group"_s && !room->readOnly) ||
                  (isGroupOrChannel(room->type) && managesRoom(*room));
  return out;
}

QList<RoomMenuEntry> roomMenu(const std::optional<db::Room>& room)
{
  using E = RoomMenuEntry;
  // Until the row is loaded, only entries that appear for every room type are offered.
  if (!room)
    return {E::Files, E::Starred, E::Pinned};
  const QString& type = room->type;
  // The order of the appends is the order of the result. A group gives Files, Starred, Pinned,
  // Mentions, Members, ChatInfo, ChatLock, Leave.
  QList<RoomMenuEntry> out;
  if (isPersonChat(*room))
    out << E::VideoCall;
  out << E::Files << E::Starred;
  if (type == u"saved"_s)
    out << E::StarredAll;
  out << E::Pinned;
  if (isGroupOrChannel(type))
    out << E::Mentions;
  if (type == u"group"_s || (type == u"channel"_s && managesRoom(*room)))
    out << E::Members;
  if (type == u"secret"_s)
    out << E::SecretTimer << E::EndSecretChat;
  if (type != u"saved"_s)
    out << E::ChatInfo;
  if (type == u"channel"_s && room->feedOnly)
    out << E::AddToChats;
  if (type != u"saved"_s)
    out << E::ChatLock;
  if (isGroupOrChannel(type))
    out << E::Leave;
  return out;
}

namespace {

struct EntryText
{
  RoomMenuEntry entry;
  const char16_t* id;
  const char16_t* en;
  const char16_t* fa;
  const char16_t* icon;
  bool danger;
};

// Every entry roomMenu can return needs a row here, and each id must be unique because menuEntryOf
// takes the first match.
constexpr EntryText kEntries[] = {
    {RoomMenuEntry::VideoCall, u"videoCall", u"Video call", u"تماس تصویری", u"videocam", false},
    {RoomMenuEntry::Files, u"files", u"Files", u"فایل‌ها", u"attach_file", false},
    {RoomMenuEntry::Starred, u"starred", u"Starred", u"منتخب‌ها", u"star_outline", false},
    {RoomMenuEntry::StarredAll, u"starredAll", u"Starred in all chats",
     u"منتخب‌های همه‌ی گفتگوها", u"stars", false},
    {RoomMenuEntry::Pinned, u"pinned", u"Pinned", u"سنجاق‌ها", u"push_pin", false},
    {RoomMenuEntry::Mentions, u"mentions", u"Mentions", u"منشن‌ها", u"alternate_email",
     false},
    {RoomMenuEntry::Members, u"members", u"Members", u"اعضا", u"people", false},
    {RoomMenuEntry::SecretTimer, u"secretTimer", u"Self-destruct timer", u"تایمر حذف خودکار",
     u"timer", false},
    {RoomMenuEntry::EndSecretChat, u"endSecretChat", u"End secret chat", u"پایان گفتگوی امن",
     u"lock", true},
    {RoomMenuEntry::ChatInfo, u"chatInfo", u"Chat info", u"اطلاعات گفتگو", u"info", false},
    {RoomMenuEntry::AddToChats, u"addToChats", u"Add to chats", u"افزودن به گفتگوها",
     u"chat_bubble", false},
    {RoomMenuEntry::ChatLock, u"chatLock", u"Chat lock", u"قفل گفتگو", u"lock_outline", false},
    {RoomMenuEntry::Leave, u"leave", u"Leave", u"ترک کردن", u"logout", true},
};

const EntryText& textOf(RoomMenuEntry entry)
{
  for (const EntryText& t : kEntries) {
    if (t.entry == entry)
      return t;
  }
  // Reaching this point is undefined behaviour, so a new enumerator must get its kEntries row
  // before it is passed to any of the menuEntry functions.
  Q_UNREACHABLE();
}

} // namespace

QString menuEntryId(RoomMenuEntry entry)
{
  return QString::fromUtf16(textOf(entry).id);
}

QString menuEntryLabel(RoomMenuEntry entry, const S& s)
{
  const EntryText& t = textOf(entry);
  return s.t(QString::fromUtf16(t.en), QString::fromUtf16(t.fa));
}

QString menuEntryIcon(RoomMenuEntry entry)
{
  return QString::fromUtf16(textOf(entry).icon);
}

bool menuEntryDanger(RoomMenuEntry entry)
{
  return textOf(entry).danger;
}

// The inverse of menuEntryId. Unlike textOf it accepts any input: an unknown id gives none.
std::optional<RoomMenuEntry> menuEntryOf(const QString& id)
{
  for (const EntryText& t : kEntries) {
    if (id == QStringView(t.id))
      return t.entry;
  }
  return std::nullopt;
}

bool identityTappable(const std::optional<db::Room>& room)
{
  return room && room->type != u"saved"_s;
}

InfoPage infoPageOf(const db::Room& room)
{
  // Bots open the user page too, as hasPeer looks only at the type. A direct or secret chat whose
  // peer id is missing falls back to the room page.
  if (hasPeer(room.type) && room.peerId)
    return {InfoPage::Kind::User, *room.peerId, room.id};
  return {InfoPage::Kind::Room, 0, room.id};
}

// Room 7 with video gives "/call/7?ring=1&video=1". This overload always asks to ring, unlike the
// one that takes only the room id, which the call banner uses to join.
QString callPath(qint64 roomId, bool video)
{
  return u"/call/"_s + QString::number(roomId) + (video ? u"?ring=1&video=1"_s : u"?ring=1"_s);
}

} // namespace quorel
