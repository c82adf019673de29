/*
 * Works out what the chats list shows from room records: the order of the rows, the items above
 * them, the moves between folders and the finished texts and flags of a row. sortedPlaces decides
 * the order for sortRoomRefs and sortRooms, and pinnedFirst then lifts pinned rooms without
 * disturbing it. shownRow gathers a whole row from displayName, roomAvatar, rowFlags and preview,
 * where preview leaves message bodies to messageBody and systemText. Time, user id, language and
 * lock state come in as arguments, so a caller has to ask again when one of them changes.
 */
#include "features/rooms/rooms_rules.h"

#include "chat/sealed_bodies.h"
#include "l10n/text_direction.h"
#include "text/message_markup.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel::rooms {

namespace {

// Built once, as local midnight. A room without usable dates gets this instant and so sorts below
// rooms with later activity.
const QDateTime& noActivity()
{
  static const QDateTime at(QDate(2000, 1, 1), QTime(0, 0));
  return at;
}

// An optional that holds an invalid date is passed over like an empty one, so the callers always
// convert a valid instant.
QDateTime activityOf(const db::Room& room)
{
  if (room.lastMessageAt && room.lastMessageAt->isValid())
    return *room.lastMessageAt;
  if (room.createdAt && room.createdAt->isValid())
    return *room.createdAt;
  return noActivity();
}

bool isPeerType(const QString& type)
{
  return type == u"dm" || type == u"secret";
}

} // namespace

// A direct or secret chat is named after its peer; while the peer's name is missing the result is
// "", not room.name.
QString displayName(const db::Room& room, const S& s)
{
  if (isPeerType(room.type))
    return room.peerName.value_or(QString());
  if (room.type == u"saved")
    return s.t(u"Saved Messages"_s, u"پیام‌های ذخیره‌شده"_s);
  return room.name;
}

// Breaks are replaced one for one, so "a\r\nb" comes out with two spaces. Isolating comes last, on
// the finished line.
QString oneLine(const QString& text)
{
  QString line = text;
  for (QChar& c : line)
    if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
      c = u' ';
  return isolate(line);
}

// An empty url counts as no picture, so callers have one case to handle instead of two.
std::optional<QString> roomAvatar(const db::Room& room)
{
  const std::optional<QString> url = isPeerType(room.type) ? room.peerAvatarUrl : room.avatarUrl;
  if (url && url->isEmpty())
    return std::nullopt;
  return url;
}

qint64 activityKey(const db::Room& room)
{
  return activityOf(room).toMSecsSinceEpoch();
}

// Picks the same instant as activityKey but converts it through instants_, which is why
// sortedPlaces keeps one object for its whole list.
qint64 ActivityKeys::operator()(const db::Room& room)
{
  return instants_.msecsOf(activityOf(room));
}

// The result holds indexes into `rooms`: entry k names the room that belongs in row k. With
// activities 5, 9, 9 and ids 1, 7, 3 it is 2, 1, 0: newest first, the lower id ahead on a tie.
QList<qsizetype> sortedPlaces(const QList<const db::Room*>& rooms, const Preferences& prefs,
                              const S& s, const QList<qint64>& activity)
{
  // Keys are worked out once per room, then the places are put in their order.
  QList<qsizetype> places;
  places.reserve(rooms.size());
  if (prefs.sortBy == SortBy::name) {
    struct Keyed
    {
      QString key;
      qint64 id;
      qsizetype at;
    };
    QList<Keyed> keys;
    keys.reserve(rooms.size());
    for (qsizetype i = 0; i < rooms.size(); ++i)
      keys.append({displayName(*rooms.at(i), s).toLower(), rooms.at(i)->id, i});
    // The keys are already lower case, so the case-sensitive comparison still ignores case.
    // std::sort does not keep equal elements in order; the id settles equal names the same way
    // each time.
    std::sort(keys.begin(), keys.end(), [](const Keyed& a, const Keyed& b) {
      const int c = QString::compare(a.key, b.key, Qt::CaseSensitive);
      if (c != 0)
        return c < 0;
      return a.id < b.id;
    });
    for (const Keyed& k : std::as_const(keys))
      places.append(k.at);
    return places;
  }
  struct Keyed
  {
    qint64 key;
    qint64 id;
    qsizetype at;
  };
  QList<Keyed> keys;
  keys.reserve(rooms.size());
  ActivityKeys keyOf;
  // Given keys are matched to rooms by index, so they count only when the sizes agree; otherwise,
  // as with an empty list, the keys are worked out from the rooms.
  const bool given = activity.size() == rooms.size();
  for (qsizetype i = 0; i < rooms.size(); ++i)
    keys.append({given ? activity.at(i) : keyOf(*rooms.at(i)), rooms.at(i)->id, i});
  std::sort(keys.begin(), keys.end(), [](const Keyed& a, const Keyed& b) {
    if (a.key != b.key)
      return a.key > b.key;
    return a.id < b.id;
  });
  for (const Keyed& k : std::as_const(keys))
    places.append(k.at);
  return places;
}

// Reorders the pointers in place. Without an `activity` function the key list stays empty and
// sortedPlaces falls back to the rooms' own dates.
void sortRoomRefs(QList<const db::Room*>& rooms, const Preferences& prefs, const S& s,
                  const std::function<qint64(const db::Room*)>& activity)
{
  QList<qint64> keys;
  if (activity) {
    keys.reserve(rooms.size());
    for (const db::Room* r : std::as_const(rooms))
      keys.append(activity(r));
  }
  const QList<qsizetype> places = sortedPlaces(rooms, prefs, s, keys);
  // The old order has to be read from a copy, since the loop overwrites slots that later places
  // may still point to.
  const QList<const db::Room*> before = rooms;
  for (qsizetype i = 0; i < places.size(); ++i)
    rooms[i] = before.at(places.at(i));
}

// The pointers lead into the by-value parameter, so `rooms` must not change or detach before the
// copies are made; as_const keeps the loop from detaching it.
QList<db::Room> sortRooms(QList<db::Room> rooms, const Preferences& prefs, const S& s)
{
  QList<const db::Room*> refs;
  refs.reserve(rooms.size());
  for (const db::Room& r : std::as_const(rooms))
    refs.append(&r);
  sortRoomRefs(refs, prefs, s);
  QList<db::Room> sorted;
  sorted.reserve(rooms.size());
  for (const db::Room* r : std::as_const(refs))
    sorted.append(*r);
  return sorted;
}

// Two passes, favorites first and then the rest, keep the sorted order inside both groups. The
// archive view takes no notice of pins.
QList<const db::Room*> pinnedFirst(const QList<const db::Room*>& rooms, bool archiveView)
{
  if (archiveView)
    return rooms;
  QList<const db::Room*> out;
  out.reserve(rooms.size());
  for (const db::Room* r : rooms)
    if (r->favorite)
      out.append(r);
  for (const db::Room* r : rooms)
    if (!r->favorite)
      out.append(r);
  return out;
}

// Both the input and the result are indexes into `rooms`, so each place must be within that list.
QList<qsizetype> pinnedFirst(const QList<const db::Room*>& rooms, const QList<qsizetype>& places,
                             bool archiveView)
{
  if (archiveView)
    return places;
  QList<qsizetype> out;
  out.reserve(places.size());
  for (qsizetype p : places)
    if (rooms.at(p)->favorite)
      out.append(p);
  for (qsizetype p : places)
    if (!rooms.at(p)->favorite)
      out.append(p);
  return out;
}

QList<db::Room> pinnedFirst(const QList<db::Room>& rooms, bool archiveView)
{
  if (archiveView)
    return rooms;
  QList<db::Room> out;
  out.reserve(rooms.size());
  for (const db::Room& r : rooms)
    if (r.favorite)
      out.append(r);
  for (const db::Room& r : rooms)
    if (!r.favorite)
      out.append(r);
  return out;
}

// `sortedCount` tells an empty folder from an empty list: with 5 rooms and none in the folder
// emptyFolder is set, with no rooms at all it is not. In "all" a shown sponsor takes precedence
// over emptyFolder, and the archive has its own hint instead.
LeadingItems leadingItems(const QString& folderId, qsizetype sortedCount, qsizetype inFolderCount,
                          bool sponsorShown)
{
  LeadingItems items;
  const bool all = folderId == u"all";
  const bool archive = folderId == u"archive";
  items.stories = all;
  if (archive && sortedCount > 0)
    items.archiveHint =
        inFolderCount > 0 ? LeadingItems::ArchiveHint::explain : LeadingItems::ArchiveHint::empty;
  if (all && sponsorShown)
    items.sponsor = true;
  else if (inFolderCount == 0 && sortedCount > 0 && !archive)
    items.emptyFolder = true;
  return items;
}

RowFlags rowFlags(const db::Room& room, qint64 me, const QDateTime& now)
{
  RowFlags f;
  f.unread = room.unread >= 1 || room.markedUnread;
  // The comparison is strict: a mute that ends exactly at `now` is already over.
  f.muted = room.notifyLevel == u"none" ||
            (room.muteUntil && room.muteUntil->isValid() && *room.muteUntil > now);
  f.inCall = !room.call.isEmpty();
  f.pinned = room.favorite;
  // An id of 0 stands for no user, so it never matches an author, not even one stored as 0.
  f.ownLast = room.previewAuthor && me != 0 && *room.previewAuthor == me;
  f.showsTicks = f.ownLast && room.previewKind != u"system" && room.type != u"saved" &&
                 room.type != u"channel";
  // A missing read position counts as 0. The flag is worked out for any direct chat, but shownRow
  // looks at it only when ticks show.
  f.readByPeer = room.peerReadSeq.value_or(0) >= room.lastSeq && room.type == u"dm";
  // A room marked unread by hand with no unread messages still gets a badge of 1.
  if (f.unread)
    f.badge = room.unread >= 1 ? room.unread : 1;
  return f;
}

namespace {

QString messageBody(const db::Room& room, const S& s, const SealedBodies* sealed)
{
  // A secret chat's preview is stored sealed: only the text opened here is shown.
  const QString p =
      room.previewKind == u"system" ? room.preview : shownBody(sealed, room.id, room.preview);
  if (room.previewKind == u"system")
    return systemText(s, p, room.previewAuthorName);
  if (room.previewKind == u"sticker")
    return p.trimmed() + u' ' + s.t(u"Sticker"_s, u"استیکر"_s);
  if (room.previewKind == u"location") {
    QString rest = p;
    // The first pin is taken out and put back in front, so it does not show twice. Its size is
    // asked for because the emoji takes two UTF-16 units; removing one would leave half a
    // character.
    const qsizetype pin = rest.indexOf(u"📍"_s);
    if (pin >= 0)
      rest.remove(pin, u"📍"_s.size());
    rest = rest.trimmed();
    return u"📍 "_s + (rest.isEmpty() ? s.t(u"Location"_s, u"موقعیت مکانی"_s) : rest);
  }
  // A leading NUL marks a preview that carries a mime type instead of text: NUL followed by
  // "image/png" becomes "📷 Photo". It has to be caught before plainText, which is for message
  // text.
  if (p.startsWith(QChar(0))) {
    const QStringView mime = QStringView(p).mid(1);
    if (mime.startsWith(u"image/"))
      return u"📷 "_s + s.t(u"Photo"_s, u"عکس"_s);
    if (mime.startsWith(u"audio/"))
      return u"🎤 "_s + s.t(u"Voice message"_s, u"پیام صوتی"_s);
    if (mime.startsWith(u"video/"))
      return u"🎬 "_s + s.t(u"Video"_s, u"ویدیو"_s);
    return u"📎 "_s + s.t(u"File"_s, u"فایل"_s);
  }
  return text::plainText(p);
}

} // namespace

// The order of the cases is the rule: the lock comes first, so neither draft nor message text gets
// out of a locked chat; a draft comes before the last message, and the hint of Saved Messages
// before its system or empty preview.
Preview preview(const db::Room& room, qint64 me, bool locked, const S& s,
                const SealedBodies* sealed)
{
  const bool interfaceRtl = s.isFa();
  if (locked)
    return {Preview::Kind::locked,
            {},
            s.t(u"Locked chat"_s, u"گفتگوی قفل‌شده"_s),
            interfaceRtl};
  if (!room.draft.trimmed().isEmpty())
    return {Preview::Kind::draft, s.t(u"Draft: "_s, u"پیش‌نویس: "_s),
            isolate(text::plainText(room.draft)), interfaceRtl};
  if (room.type == u"saved" && (room.previewKind == u"system" || room.preview.isEmpty()))
    return {Preview::Kind::savedHint,
            {},
            s.t(u"Notes, links and files for yourself"_s, u"یادداشت، لینک و فایل برای خودتان"_s),
            interfaceRtl};
  // An author is enough without a body, so a message with empty text does not read as "No
  // messages".
  if (!room.preview.isEmpty() || room.previewAuthor) {
    const QString body = messageBody(room, s, sealed);
    QString prefix;
    // A system line already names its actor in the sentence, and a direct or secret chat needs no
    // name for the other side, so both go without a prefix.
    if (room.previewKind == u"system")
      prefix.clear();
    else if (room.previewAuthor && me != 0 && *room.previewAuthor == me)
      prefix = s.t(u"You: "_s, u"شما: "_s);
    else if (!isPeerType(room.type))
      prefix = oneLine(room.previewAuthorName) + u": "_s;
    // A bare body sets its own direction. Behind a prefix the interface language sets it, and the
    // body is isolated so that its script does not reorder the prefix.
    if (prefix.isEmpty())
      return {Preview::Kind::message, {}, body, text::directionOf(body) == Qt::RightToLeft};
    return {Preview::Kind::message, {}, prefix + isolate(body), interfaceRtl};
  }
  return {Preview::Kind::none, {}, s.t(u"No messages"_s, u"بدون پیام"_s), interfaceRtl};
}

// A body that is not a JSON object is returned as it stands, and an object of an unknown type gets
// the general settings sentence at the end. The affected user's name falls back to the actor, as
// when someone joins or leaves on their own.
QString systemText(const S& s, const QString& body, const QString& actor)
{
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(body.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject())
    return body;
  const QJsonObject o = doc.object();
  const QString type = o.value(u"type"_s).toString();
  const QJsonValue userName = o.value(u"user_name"_s);
  const bool hasUser = userName.isString();
  const QString user = hasUser ? userName.toString() : actor;
  if (type == u"join")
    return user + s.t(u" joined"_s, u" پیوست"_s);
  if (type == u"leave")
    return user + s.t(u" left"_s, u" خارج شد"_s);
  // Here the fallback would make the actor remove themselves, so without a user_name the sentence
  // speaks of "a member".
  if (type == u"remove") {
    if (hasUser)
      return s.isFa() ? actor + u' ' + user + u" را حذف کرد"_s : actor + u" removed "_s + user;
    return actor + s.t(u" removed a member"_s, u" یک عضو را حذف کرد"_s);
  }
  if (type == u"pin")
    return actor + s.t(u" pinned a message"_s, u" یک پیام را سنجاق کرد"_s);
  if (type == u"call_started")
    return actor + s.t(u" started a call"_s, u" تماس را شروع کرد"_s);
  if (type == u"bridge_failed")
    return s.t(u"Not delivered to the other messenger"_s,
               u"به پیام‌رسان مقصد نرسید"_s);
  if (type == u"call_ended") {
    const QJsonValue d = o.value(u"duration_s"_s);
    const QString ended = s.t(u"Call ended"_s, u"تماس پایان یافت"_s);
    // Only a JSON number adds the length: 65 gives "Call ended · 1:05".
    if (d.isDouble())
      return ended + u" · "_s + duration(d.toDouble());
    return ended;
  }
  return s.t(u"Room settings were changed"_s, u"تنظیمات اتاق تغییر کرد"_s);
}

// Minutes are not folded into hours: 125.9 gives "2:05" and 3600 gives "60:00". Negative and
// non-finite values give "0:00".
QString duration(double seconds)
{
  if (!std::isfinite(seconds) || seconds < 0)
    seconds = 0;
  // The cap is applied before the cast, because converting a double beyond the range of qint64 is
  // undefined.
  const auto whole = static_cast<qint64>(std::min(std::trunc(seconds), 9.0e15));
  return QString::number(whole / 60) + u':' +
         u"%1"_s.arg(qlonglong(whole % 60), 2, 10, QChar(u'0'));
}

// Returns the folder a fling leads to, or "" when it is slower than 300, there are fewer than two
// folders or the list ends there. For folders a, b, c with b current, a velocity of -500 leads to
// c, and to a in a right-to-left layout.
QString flingTarget(const QStringList& folderIds, const QString& current, double velocity,
                    bool rightToLeft)
{
  if (std::abs(velocity) < 300 || folderIds.size() < 2)
    return {};
  const bool forward = rightToLeft ? velocity > 0 : velocity < 0;
  // A current folder missing from the list gives -1, which is raised to 0 and so treated as the
  // first folder.
  const qsizetype i = std::max<qsizetype>(0, folderIds.indexOf(current));
  const qsizetype target = std::clamp<qsizetype>(forward ? i + 1 : i - 1, 0, folderIds.size() - 1);
  if (target == i)
    return {};
  return folderIds.at(target);
}

// The same folder counts as forward. An id not in the list has index -1 and so ranks before the
// others.
bool switchesForward(const QStringList& folderIds, const QString& from, const QString& to)
{
  return folderIds.indexOf(to) >= folderIds.indexOf(from);
}

// At a width of 400 a forward switch gives 140, and -140 when the layout runs right to left; going
// back flips the sign again.
double folderSlideOffset(bool forward, double width, bool rightToLeft)
{
  return 0.35 * width * (forward ? 1.0 : -1.0) * (rightToLeft ? -1.0 : 1.0);
}

namespace {

// Empty for a direct chat with a person, and for secret, saved and other types.
QString iconKindOf(const db::Room& room)
{
  if (room.type == u"dm")
    return room.peerIsBot ? u"bot"_s : QString();
  if (room.type == u"group" || room.type == u"channel" || room.type == u"community")
    return room.type;
  return {};
}

QString previewKindName(Preview::Kind kind)
{
  switch (kind) {
  case Preview::Kind::locked:
    return u"locked"_s;
  case Preview::Kind::draft:
    return u"draft"_s;
  case Preview::Kind::savedHint:
    return u"saved"_s;
  case Preview::Kind::message:
    return u"message"_s;
  case Preview::Kind::none:
    break;
  }
  return u"none"_s;
}

} // namespace

// `absolute` and `stamp` may be left empty; they are tested before use because calling an empty
// std::function throws. The avatar url then stays as stored and the stamp stays "".
ShownRow shownRow(const db::Room& room, qint64 me, const QDateTime& now, bool locked, const S& s,
                  const std::function<QString(const QString&)>& absolute,
                  const std::function<QString(const QDateTime&)>& stamp, const SealedBodies* sealed)
{
  const RowFlags f = rowFlags(room, me, now);
  ShownRow row;
  row.name = displayName(room, s);
  // One line whatever the server sent.
  row.name.replace(u'\n', u' ').replace(u'\r', u' ');
  const QString avatar = roomAvatar(room).value_or(QString());
  row.avatar = avatar.isEmpty() || !absolute ? avatar : absolute(avatar);
  row.presence = room.peerPresence.value_or(QString());
  row.inCall = f.inCall;
  row.muted = f.muted;
  row.unread = f.unread;
  row.badge = f.badge;
  row.pinned = f.pinned && room.type != u"saved";
  // 0 shows no ticks, 1 means sent and 2 read by the peer; only a direct chat can reach 2.
  row.ticks = f.showsTicks ? (f.readByPeer ? 2 : 1) : 0;
  // Unlike the sort key, the stamp does not fall back to the creation date: a room without
  // messages shows no time.
  if (room.lastMessageAt && room.lastMessageAt->isValid() && stamp)
    row.stamp = stamp(*room.lastMessageAt);
  row.mentions = room.mentions >= 1;
  row.verified = room.type == u"dm" ? room.peerVerified : room.verified;
  row.business = room.businessBadge;
  if (room.type == u"bridged")
    row.network = room.bridgeNetwork;
  row.locked = locked;
  row.iconKind = iconKindOf(room);
  const Preview p = preview(room, me, locked, s, sealed);
  row.previewKind = previewKindName(p.kind);
  row.previewLabel = p.label;
  row.previewText = p.text;
  row.previewRtl = p.rightToLeft;
  return row;
}

} // namespace quorel::rooms
