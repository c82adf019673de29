/*
 * Turns a query, the stored rooms and the server's lists into the flat list of rows a search
 * shows. needleOf() prepares the query, localMatches() picks the stored rooms, and sections()
 * passes these and the server's lists through Builder, which puts a title before each section that
 * has rows. A server row gives way to a matched stored room with the same id or the same peer.
 * Nothing is remembered between calls: language, calendar, locks and joining state come in through
 * Context.
 */
#include "features/search/search_rules.h"

#include "chat/sealed_bodies.h"
#include "features/chat/search_panel.h"
#include "l10n/s.h"
#include "net/json_read.h"

using namespace Qt::StringLiterals;

namespace quorel::search {

// kindFromId() searches this list, so a kind left out here cannot be found by its id.
QList<SearchKind> allKinds()
{
  return {SearchKind::all,    SearchKind::chats, SearchKind::messages, SearchKind::channels,
          SearchKind::groups, SearchKind::bots,  SearchKind::people};
}

// The ids are also part of the row keys that Builder makes, so changing one changes the keys of
// its whole section.
QString kindId(SearchKind kind)
{
  switch (kind) {
  case SearchKind::all:
    return u"all"_s;
  case SearchKind::chats:
    return u"chats"_s;
  case SearchKind::messages:
    return u"messages"_s;
  case SearchKind::channels:
    return u"channels"_s;
  case SearchKind::groups:
    return u"groups"_s;
  case SearchKind::bots:
    return u"bots"_s;
  case SearchKind::people:
    return u"people"_s;
  }
  return {};
}

// The comparison is exact, case included; an unknown or empty id gives nullopt.
std::optional<SearchKind> kindFromId(const QString& id)
{
  for (const SearchKind kind : allKinds())
    if (kindId(kind) == id)
      return kind;
  return std::nullopt;
}

QString kindLabel(SearchKind kind, const S& s)
{
  switch (kind) {
  case SearchKind::all:
    return s.t(u"All"_s, u"همه"_s);
  case SearchKind::chats:
    return s.t(u"Chats"_s, u"گفتگوها"_s);
  case SearchKind::messages:
    return s.t(u"Messages"_s, u"پیام‌ها"_s);
  case SearchKind::channels:
    return s.t(u"Channels"_s, u"کانال‌ها"_s);
  case SearchKind::groups:
    return s.t(u"Groups"_s, u"گروه‌ها"_s);
  case SearchKind::bots:
    return s.t(u"Bots"_s, u"ربات‌ها"_s);
  case SearchKind::people:
    return s.t(u"People"_s, u"افراد"_s);
  }
  return {};
}

// Trims the ends, then removes the first "@" wherever it stands: " @Ali " gives "Ali" and "a@b"
// gives "ab".
QString withoutAt(const QString& text)
{
  QString t = text.trimmed();
  const qsizetype at = t.indexOf(u'@');
  if (at >= 0)
    t.remove(at, 1);
  return t;
}

// Counted after the "@" is gone: "@a" leaves one character and is refused, "@ab" leaves two and
// passes.
bool searchable(const QString& text)
{
  return withoutAt(text).size() >= 2;
}

// Lower case is required by matches(), which lowers only the room's texts and compares the needle
// as it is.
QString needleOf(const QString& query)
{
  return withoutAt(query).toLower();
}

// A direct or secret chat goes by its peer's name. Without one the result is empty, with no
// fallback to the room's own name.
QString shownName(const db::Room& room)
{
  if (room.type == u"dm" || room.type == u"secret")
    return room.peerName.value_or(QString());
  return room.name;
}

namespace {

/// `text` lower-cased holds the needle; an empty text cannot (the needle has 2 characters).
bool holds(const QString& text, const QString& needle)
{
  return text.size() >= needle.size() && text.toLower().contains(needle);
}

} // namespace

bool matches(const db::Room& room, const QString& needle)
{
  if (room.type == u"saved")
    return false;
  return holds(shownName(room), needle) || holds(room.username, needle) ||
         (room.peerUsername && holds(*room.peerUsername, needle));
}

// Returns positions in `rooms`, in ascending order, so they hold only as long as that list is
// unchanged. The length check matters for an empty needle, which every text contains.
QList<qsizetype> localMatches(const QList<db::Room>& rooms, const QString& needle)
{
  QList<qsizetype> found;
  if (needle.size() < 2)
    return found;
  for (qsizetype i = 0; i < rooms.size(); ++i)
    if (matches(rooms.at(i), needle))
      found.append(i);
  return found;
}

// Keeps the reply's order and its duplicates. An entry without a message object, or without a room
// id in either place, is skipped and the rest still count.
QList<MessageHit> messageHits(const QList<QJsonObject>& reply)
{
  QList<MessageHit> hits;
  for (const QJsonObject& entry : reply) {
    const QJsonValue message = entry.value("message"_L1);
    if (!message.isObject())
      continue;
    const QJsonObject m = message.toObject();
    // The entry's own room id comes first; the one inside the message is used only when the entry
    // gives none.
    std::optional<qint64> room = json::exactInteger(entry.value("room_id"_L1));
    if (!room)
      room = json::exactInteger(m.value("room_id"_L1));
    if (!room)
      continue;
    const QJsonValue name = entry.value("room_name"_L1);
    hits.append(
        {.roomId = *room, .roomName = name.isString() ? name.toString() : QString(), .message = m});
  }
  return hits;
}

QString audience(const DirectoryRoom& room, const S& s)
{
  return s.count(room.memberCount) + (room.type == u"channel" ? s.t(u" subscribers"_s, u" مشترک"_s)
                                                              : s.t(u" members"_s, u" عضو"_s));
}

namespace {

/// Builds the sections, one after another, into `rows`.
class Builder
{
public:
  // Keeps references to the context and to `rows`, so both must outlive the builder, and `c.s`
  // must not be null.
  Builder(const Context& c, QList<Row>& rows)
      : c_(c)
      , s_(*c.s)
      , rows_(rows)
  {}

  /// Adds a section of `count` rows, made by `make(i)` for the rows shown.
  template <typename Make> void section(SearchKind kind, qsizetype count, Make make)
  {
    // An empty section returns before its title is added, so no title stands without rows.
    if (count == 0 || (c_.kind != SearchKind::all && c_.kind != kind))
      return;
    const bool preview = c_.kind == SearchKind::all;
    // Were kSectionPreview 3, a count of 5 under "all" would give a title with showAll and 3 rows;
    // under the section's own kind, all 5 rows and no showAll.
    const qsizetype shown = preview ? std::min<qsizetype>(count, kSectionPreview) : count;
    Row title;
    title.key = u"title-"_s + kindId(kind);
    title.kind = RowKind::title;
    title.section = kind;
    title.title = kindLabel(kind, s_);
    title.showAll = preview && count > kSectionPreview;
    rows_.append(std::move(title));
    for (qsizetype i = 0; i < shown; ++i) {
      Row row = make(i);
      row.section = kind;
      // The kind goes in front because one room can appear under different kinds: room 7 is
      // "chats:chat-7" in one and "channels:chat-7" in another.
      row.key = kindId(kind) + u':' + row.key;
      rows_.append(std::move(row));
    }
  }

  Row chat(const db::Room& room) const
  {
    Row row;
    row.key = u"chat-"_s + QString::number(room.id);
    row.kind = RowKind::chat;
    row.room = room;
    row.id = room.id;
    return row;
  }

  QString picture(const QString& address) const
  {
    return c_.absolute && !address.isEmpty() ? c_.absolute(address) : QString();
  }

  Row person(const DirectoryPerson& p) const
  {
    Row row;
    row.key = u"person-"_s + QString::number(p.id);
    row.kind = RowKind::person;
    row.id = p.id;
    row.title = p.displayName;
    row.avatar = picture(p.avatarUrl);
    row.verified = p.verified;
    if (!p.username.isEmpty())
      row.subtitle = u'@' + p.username;
    row.subtitleLtr = true;
    return row;
  }

  // Starts from the person row and replaces its key and kind, so the two rows share name, picture
  // and badge.
  Row bot(const DirectoryPerson& b) const
  {
    Row row = person(b);
    row.key = u"bot-"_s + QString::number(b.id);
    row.kind = RowKind::bot;
    row.subtitle = u'@' + b.username;
    // An app wins over Start, even for a bot not yet started. A started bot without an app gets no
    // button.
    if (c_.botHasApp && c_.botHasApp(b.id)) {
      row.action = RowAction::open;
      row.actionLabel = s_.t(u"Open"_s, u"اجرا"_s);
    } else if (!b.started) {
      row.action = RowAction::start;
      row.actionLabel = s_.t(u"Start"_s, u"شروع"_s);
    }
    return row;
  }

  Row publicRoom(const DirectoryRoom& r) const
  {
    Row row;
    row.key = u"public-"_s + QString::number(r.id);
    row.kind = RowKind::publicRoom;
    row.id = r.id;
    row.title = r.name;
    row.avatar = picture(r.avatarUrl);
    row.verified = r.verified;
    row.business = r.businessBadge;
    QStringList parts;
    // The public name is isolated, so that in a right-to-left line its "@" stays at its start.
    if (!r.username.isEmpty())
      parts << QChar(0x2066) + u'@' + r.username + QChar(0x2069);
    parts << audience(r, s_);
    row.subtitle = parts.join(u" · "_s);
    row.roomType = r.type;
    // Either the server's row or the context's joined set is enough, so a room in that set loses
    // its button even while the row still says otherwise.
    row.joined = r.member || c_.joined.contains(r.id);
    row.item = r.toItem();
    if (!row.joined) {
      row.action = RowAction::join;
      // A personal room is tested first, so it reads Follow whatever its type. The two Join labels
      // differ only in Persian.
      row.actionLabel = r.personal             ? s_.t(u"Follow"_s, u"دنبال کردن"_s)
                        : r.type == u"channel" ? s_.t(u"Join"_s, u"عضویت"_s)
                                               : s_.t(u"Join"_s, u"پیوستن"_s);
      row.actionBusy = c_.joining.contains(r.id);
    }
    return row;
  }

  Row message(const MessageHit& hit) const
  {
    // One message goes in and first() takes its row, so this relies on searchRows() returning a
    // row for it.
    const chat::SearchRow drawn = chat::searchRows({hit.message}, c_.calendar, c_.now).first();
    Row row;
    row.kind = RowKind::message;
    row.id = hit.roomId;
    row.seq = drawn.seq;
    // The room id is needed beside the number: message 5 of rooms 7 and 8 gives "message-7-5" and
    // "message-8-5".
    row.key = u"message-"_s + QString::number(hit.roomId) + u'-' + QString::number(drawn.seq);
    row.title = drawn.author;
    // The room of the hit (its entry's, else its message's) opens a sealed body.
    row.body = shownBody(c_.sealed, hit.roomId, hit.message.value("body"_L1).toString());
    row.time = drawn.time;
    row.attachments = drawn.attachments;
    row.roomName = hit.roomName;
    return row;
  }

private:
  const Context& c_;
  const S& s_;
  QList<Row>& rows_;
};

bool isChannel(const db::Room& r)
{
  return r.type == u"channel";
}

bool isGroup(const db::Room& r)
{
  return r.type == u"group";
}

} // namespace

// The order of the calls below is the order on screen: chats, channels, groups, bots, people,
// messages. A needle under two characters finds no stored rooms, but the server's lists are still
// shown.
QList<Row> sections(const QList<db::Room>& rooms, const QString& needle, const Lists& lists,
                    const Context& c)
{
  QList<Row> rows;
  Builder b(c, rows);
  const QList<qsizetype> local = localMatches(rooms, needle);
  // Filled from the matched rooms only: a stored room that did not match the needle can still show
  // as a server row.
  QSet<qint64> localIds;
  QSet<qint64> localPeers;
  localIds.reserve(local.size());
  for (const qsizetype i : local) {
    const db::Room& r = rooms.at(i);
    localIds.insert(r.id);
    if (r.peerId)
      localPeers.insert(*r.peerId);
  }
  // The pointers lead into `rooms` and the picks keep its order; they are used only within this
  // call, while the list stands still.
  const auto pick = [&](auto keep) {
    QList<const db::Room*> out;
    for (const qsizetype i : local)
      if (keep(rooms.at(i)))
        out.append(&rooms.at(i));
    return out;
  };
  const auto serverRooms = [&](const QString& type) {
    QList<const DirectoryRoom*> out;
    for (const DirectoryRoom& r : lists.rooms)
      if (r.type == type && !localIds.contains(r.id))
        out.append(&r);
    return out;
  };
  const auto serverPeople = [&](const QList<DirectoryPerson>& list) {
    QList<const DirectoryPerson*> out;
    for (const DirectoryPerson& p : list)
      if (!localPeers.contains(p.id))
        out.append(&p);
    return out;
  };
  // A stored room and the server rows that are not stored, one after the other.
  const auto mixed = [&](SearchKind kind, const QList<const db::Room*>& stored, auto server,
                         auto makeServer) {
    // With 2 stored rooms and 3 server rows the count is 5: index 1 is the second stored room,
    // index 2 the first server row. Stored rooms therefore take the preview's places first.
    b.section(kind, stored.size() + server.size(), [&](qsizetype i) {
      return i < stored.size() ? b.chat(*stored.at(i)) : makeServer(*server.at(i - stored.size()));
    });
  };

  const bool all = c.kind == SearchKind::all;
  // section() would drop an unwanted kind by itself; testing here as well saves collecting rows
  // for it.
  if (all || c.kind == SearchKind::chats) {
    // Under "all", channels, groups and bots are left to their own sections so that they do not
    // show twice; the chats kind alone keeps every matched room.
    const QList<const db::Room*> chats = pick(
        [all](const db::Room& r) { return !all || !(isChannel(r) || isGroup(r) || r.peerIsBot); });
    b.section(SearchKind::chats, chats.size(), [&](qsizetype i) { return b.chat(*chats.at(i)); });
  }
  // A stored channel with personalOf set is not picked, and as its id is in localIds, its server
  // row stays out too.
  if (all || c.kind == SearchKind::channels)
    mixed(SearchKind::channels,
          pick([](const db::Room& r) { return isChannel(r) && !r.personalOf; }),
          serverRooms(u"channel"_s), [&](const DirectoryRoom& r) { return b.publicRoom(r); });
  if (all || c.kind == SearchKind::groups)
    mixed(SearchKind::groups, pick(isGroup), serverRooms(u"group"_s),
          [&](const DirectoryRoom& r) { return b.publicRoom(r); });
  if (all || c.kind == SearchKind::bots)
    mixed(SearchKind::bots, pick([](const db::Room& r) { return r.peerIsBot; }),
          serverPeople(lists.bots), [&](const DirectoryPerson& p) { return b.bot(p); });
  if (all || c.kind == SearchKind::people) {
    const QList<const DirectoryPerson*> people = serverPeople(lists.users);
    b.section(SearchKind::people, people.size(),
              [&](qsizetype i) { return b.person(*people.at(i)); });
  }
  if (all || c.kind == SearchKind::messages) {
    // A locked chat's messages are not shown without its code.
    QList<const MessageHit*> hits;
    // Filtered before the count is taken, so locked hits neither raise showAll nor leave a title
    // over nothing. Without a `locked` function every hit stays.
    for (const MessageHit& hit : lists.messages)
      if (!c.locked || !c.locked(hit.roomId))
        hits.append(&hit);
    // Relies on section() calling the maker once for each shown row, in order. The suffix is added
    // before the section's prefix: when next() gives 1, the key ends up as
    // "messages:message-7-5#1".
    KeyOccurrences<QString> seen;
    b.section(SearchKind::messages, hits.size(), [&](qsizetype i) {
      Row row = b.message(*hits.at(i));
      // The same message listed twice keeps a key of its own.
      const int again = seen.next(row.key);
      if (again > 0)
        row.key += u'#' + QString::number(again);
      return row;
    });
  }
  return rows;
}

} // namespace quorel::search
