// Global search's rules: which texts search, how stored rooms match (lower case and contains,
// nothing folded), the directory's answers read leniently, and the result sections: order,
// de-duplication against stored rooms, the personal channel, three rows and "Show all", the
// buttons of bots and public rooms, and message results.

#include "chat/api/directory_api.h"
#include "features/search/search_rules.h"
#include "l10n/s.h"
#include "net/api_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

// Builds stored rooms, directory records and message hits in memory, runs them through the search
// rules and compares the results with exact expected lists. Most tests take one path: small
// builders fill a room list and a Lists, context() supplies the kind and the language, sections()
// turns these into one flat list of rows, and shape() reduces that to short strings. Each slot
// with a matching _data function runs once per data row, and the names given to QFETCH must equal
// the column names. The tests share no changing state, only the two constant string tables, so
// their order does not matter. The metatype declaration lets a stored room travel as a column
// value.
Q_DECLARE_METATYPE(quorel::db::Room)

using namespace quorel;
using namespace quorel::search;
using namespace Qt::StringLiterals;

namespace {

// Each Context keeps a plain pointer to one of these tables, so they live at namespace scope and
// outlast every test.
const SEn kEn;
const SFa kFa;

// Sets four fields and leaves the rest of the room at its defaults. Tests that need more, such as
// personalOf, assign it on the returned copy.
db::Room room(qint64 id, const QString& type, const QString& name, const QString& username = {})
{
  db::Room r;
  r.id = id;
  r.type = type;
  r.name = name;
  r.username = username;
  return r;
}

// A direct chat carries its visible name in the peer fields. The room's own name is filled with a
// decoy, so code that matched on it instead of the peer's name would be caught by the "unused" row
// in matching_data().
db::Room direct(qint64 id, qint64 peer, const QString& peerName, const QString& peerUsername = {},
                bool bot = false)
{
  db::Room r = room(id, u"dm"_s, u"unused name"_s);
  r.peerId = peer;
  r.peerName = peerName;
  // With no public name given, the field keeps its default instead of being assigned an empty
  // text.
  if (!peerUsername.isEmpty())
    r.peerUsername = peerUsername;
  r.peerIsBot = bot;
  return r;
}

// Serves both the people list and the bot list, which hold the same record type. The started flag
// matters for the bots' buttons.
DirectoryPerson person(qint64 id, const QString& name, const QString& username,
                       bool started = false)
{
  return {.id = id, .displayName = name, .username = username, .started = started};
}

// Leaves member and personal at their defaults; publicRoomButtons() sets them on the returned
// record.
DirectoryRoom publicRoom(qint64 id, const QString& type, const QString& name,
                         const QString& username = {}, qint64 members = 0)
{
  return {.id = id, .type = type, .name = name, .username = username, .memberCount = members};
}

// Stores the address of s, so the caller must pass a table that outlives the Context; a temporary
// would leave a dangling pointer. The callbacks botHasApp, absolute and locked stay unset, and so
// do the joined and joining sets, which means a test using this unchanged also checks that
// sections() copes without them.
Context context(SearchKind kind = SearchKind::all, const S& s = kEn)
{
  Context c;
  c.kind = kind;
  c.s = &s;
  return c;
}

/// Each row as "kind:key" of its section, titles as "# Title" (with "+" for "Show all").
QStringList shape(const QList<Row>& rows)
{
  // Keys already begin with their section's id, as in "chats:chat-11", so they are copied as they
  // are. Titles are in the language of the context, which is why the expected lists contain
  // English words.
  QStringList out;
  for (const Row& r : rows) {
    if (r.kind == RowKind::title)
      out << u"# "_s + r.title + (r.showAll ? u" +"_s : QString());
    else
      out << r.key;
  }
  return out;
}

// Wraps the text in a list because a JSON document needs an object or a list at its top level.
// This way a bare null or a string also arrives as a value: "null" is parsed as [null] and entry 0
// is the null.
QJsonValue parse(const QByteArray& json)
{
  return QJsonDocument::fromJson("[" + json + "]").array().at(0);
}

} // namespace

class TestSearchRules : public QObject
{
  Q_OBJECT

private slots:
  // The needle is the text trimmed, in lower case and without its first at sign. The length is
  // judged on that needle, not on what was typed: "@a" has two characters but leaves "a", so it
  // does not search.
  void whatSearches_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("searches");
    QTest::addColumn<QString>("needle");
    QTest::newRow("one letter") << u"a"_s << false << u"a"_s;
    QTest::newRow("at and one letter") << u"@a"_s << false << u"a"_s;
    QTest::newRow("at and two letters") << u"@ab"_s << true << u"ab"_s;
    QTest::newRow("spaces around") << u"  Ab "_s << true << u"ab"_s;
    // The first at sign is removed wherever it stands, not only at the start, so "a@b" becomes
    // "ab".
    QTest::newRow("at inside") << u"a@b"_s << true << u"ab"_s;
    // Only one at sign is taken away. "@@a" leaves "@a", whose two characters are enough to
    // search.
    QTest::newRow("only the first at goes") << u"@@a"_s << true << u"@a"_s;
    QTest::newRow("spaces only") << u"    "_s << false << u""_s;
    QTest::newRow("at between spaces") << u" @ "_s << false << u""_s;
    QTest::newRow("Persian") << u"سا"_s << true << u"سا"_s;
  }
  // needleOf() returns the shortened text even when searchable() says no, so a caller has to ask
  // both.
  void whatSearches()
  {
    QFETCH(QString, text);
    QFETCH(bool, searches);
    QFETCH(QString, needle);
    QCOMPARE(searchable(text), searches);
    QCOMPARE(needleOf(text), needle);
  }

  // The needles here are already in lower case, as needleOf() returns them; the room's text is
  // what has to be lowered during the comparison.
  void matching_data()
  {
    QTest::addColumn<db::Room>("room");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<bool>("matches");
    QTest::newRow("group name, any case")
        << room(1, u"group"_s, u"Book CLUB"_s) << u"club"_s << true;
    // "y_f" lies in the middle of the lowered "daily_feed" and not in "News", so this row can pass
    // only through the public name, and only by a contains test.
    QTest::newRow("public name") << room(1, u"channel"_s, u"News"_s, u"Daily_Feed"_s) << u"y_f"_s
                                 << true;
    QTest::newRow("peer's name") << direct(1, 7, u"Sara Rad"_s) << u"rad"_s << true;
    QTest::newRow("a direct chat's own name is not shown")
        << direct(1, 7, u"Sara"_s) << u"unused"_s << false;
    QTest::newRow("peer's public name") << direct(1, 7, u"Sara"_s, u"sara_r"_s) << u"a_r"_s << true;
    // The lambda changes the type of a direct chat to "secret", keeping the peer fields, to show
    // that both types match on the peer.
    QTest::newRow("secret chat by peer") << [] {
      db::Room r = direct(1, 7, u"Omid"_s);
      r.type = u"secret"_s;
      return r;
    }() << u"omi"_s << true;
    // The name does contain the needle, so it is the type alone that keeps this room out.
    QTest::newRow("Saved Messages never")
        << room(1, u"saved"_s, u"Saved notes"_s) << u"saved"_s << false;
    QTest::newRow("no match") << room(1, u"group"_s, u"Team"_s) << u"xy"_s << false;
    // Nothing is folded: Arabic and Persian letters, digits of other scripts stay apart.
    QTest::newRow("Arabic yeh is not Persian yeh")
        << room(1, u"group"_s, u"علي"_s) << u"لی"_s << false;
    QTest::newRow("Arabic kaf is not Persian kaf")
        << room(1, u"group"_s, u"كتاب"_s) << u"کت"_s << false;
    QTest::newRow("Persian digits are not Latin digits")
        << room(1, u"group"_s, u"Room ۱۲"_s) << u"12"_s << false;
    QTest::newRow("Persian text") << room(1, u"channel"_s, u"اخبار روز"_s) << u"خبار"_s << true;
  }
  // Checks each case twice: on the single room, and through localMatches(), which returns
  // positions in the given list and not room ids.
  void matching()
  {
    QFETCH(db::Room, room);
    QFETCH(QString, needle);
    QFETCH(bool, matches);
    QCOMPARE(search::matches(room, needle), matches);
    // The tested room stands second, behind one that matches no needle, so a hit must be reported
    // as position 1. A result that was always 0 would fail.
    const QList<qsizetype> expected = matches ? QList<qsizetype>{1} : QList<qsizetype>{};
    // The fetched variable named room hides the builder, hence the leading ::.
    const db::Room other = ::room(0, u"group"_s, u"zz"_s);
    QCOMPARE(localMatches({other, room}, needle), expected);
  }

  // The first room is named exactly "a", so nothing but the needle's length can exclude it. Both
  // localMatches() and sections() have to keep to the two-character minimum, since each can be
  // called on its own.
  void shortNeedleMatchesNothing()
  {
    const QList<db::Room> rooms{room(1, u"group"_s, u"a"_s), room(2, u"group"_s, u"ab"_s)};
    QVERIFY(localMatches(rooms, u"a"_s).isEmpty());
    QCOMPARE(localMatches(rooms, u"ab"_s), (QList<qsizetype>{1}));
    QVERIFY(sections(rooms, u"a"_s, {}, context()).isEmpty());
  }

  // A bad entry costs only itself: the list around it is still read, and a missing or null list
  // counts as empty.
  void directoryAnswers_data()
  {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QList<qint64>>("users");
    QTest::addColumn<QList<qint64>>("rooms");
    QTest::addColumn<QList<qint64>>("bots");
    QTest::newRow("lists missing")
        << QByteArray("{}") << QList<qint64>{} << QList<qint64>{} << QList<qint64>{};
    QTest::newRow("lists null") << QByteArray(R"({"users":null,"rooms":null,"bots":null})")
                                << QList<qint64>{} << QList<qint64>{} << QList<qint64>{};
    // "2" is a string, 2.5 has a fraction, {} has no id and 7 is not an object, so all four go.
    // 3.0 stays, because JSON has a single number type and its value is whole.
    QTest::newRow("ids that are no integers are skipped")
        << QByteArray(R"({"users":[{"id":1},{"id":"2"},{"id":2.5},{},{"id":3.0},7],
                          "bots":[{"id":null},{"id":9}]})")
        << QList<qint64>{1, 3} << QList<qint64>{} << QList<qint64>{9};
    // Entry 4 has no type at all and is dropped like the unwanted types, which leaves 1 and 3.
    QTest::newRow("rooms other than channels and groups are dropped")
        << QByteArray(R"({"rooms":[{"id":1,"type":"channel"},{"id":2,"type":"community"},
                                   {"id":3,"type":"group"},{"id":4},{"id":5,"type":"dm"}]})")
        << QList<qint64>{} << QList<qint64>{1, 3} << QList<qint64>{};
    QTest::newRow("a repeated id is listed once")
        << QByteArray(R"({"users":[{"id":4,"display_name":"A"},{"id":4,"display_name":"B"}]})")
        << QList<qint64>{4} << QList<qint64>{} << QList<qint64>{};
  }
  void directoryAnswers()
  {
    QFETCH(QByteArray, json);
    QFETCH(QList<qint64>, users);
    QFETCH(QList<qint64>, rooms);
    QFETCH(QList<qint64>, bots);
    const GlobalResults r = GlobalResults::fromJson(parse(json));
    // A generic lambda, because people and bots share one record type while rooms have another.
    const auto ids = [](const auto& list) {
      QList<qint64> out;
      for (const auto& e : list)
        out << e.id;
      return out;
    };
    QCOMPARE(ids(r.users), users);
    QCOMPARE(ids(r.rooms), rooms);
    QCOMPARE(ids(r.bots), bots);
  }

  // A field of the wrong type falls back to its default while the record itself is kept, unlike a
  // wrong id, which drops the whole entry.
  void directoryRecords()
  {
    const GlobalResults r = GlobalResults::fromJson(parse(R"({
        "rooms":[{"id":5,"type":"channel","name":"<b>News</b>","username":"news","avatar_url":7,
                  "verified":"blue","business_badge":null,"member":true,"personal":1}],
        "bots":[{"id":6,"display_name":"Helper","username":"helper_bot","started":true}]})"));
    QCOMPARE(r.rooms.size(), 1);
    const DirectoryRoom& news = r.rooms.first();
    QCOMPARE(news.name, u"<b>News</b>"_s); // plain text, kept as sent
    QCOMPARE(news.memberCount, 0);         // no member_count
    QCOMPARE(news.avatarUrl, QString());   // not a text
    QCOMPARE(news.verified, u"blue"_s);
    // A null badge reads as no badge. Comparing with QString() accepts an empty text as well as a
    // null one, since Qt treats them as equal.
    QCOMPARE(news.businessBadge, QString());
    QVERIFY(news.member);
    QVERIFY(!news.personal); // only a JSON true counts
    QVERIFY(r.bots.first().started);
  }

  // Leniency ends at the outermost value. An object whose lists are null is an empty answer, but a
  // reply that is itself null, a list or a text is an error.
  void directoryReplyThatIsNoObjectFails_data()
  {
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("list") << QByteArray("[]");
    QTest::newRow("null") << QByteArray("null");
    QTest::newRow("text") << QByteArray("\"users\"");
  }
  void directoryReplyThatIsNoObjectFails()
  {
    QFETCH(QByteArray, json);
    QVERIFY_THROWS_EXCEPTION(ApiError, GlobalResults::fromJson(parse(json)));
  }

  // An entry needs a message object and a room id to become a hit. Of the five below only the
  // first and the fourth qualify; the others lack the message, carry it as text, or name no room.
  void messageHitsSkipEntriesWithoutMessage()
  {
    const QList<QJsonObject> reply{
        QJsonObject{{u"room_id"_s, 3},
                    {u"room_name"_s, u"Team"_s},
                    QPair<QString, QJsonValue>{u"message"_s, QJsonObject{{u"seq"_s, 4}}}},
        QJsonObject{{u"room_id"_s, 3}, {u"room_name"_s, u"Team"_s}},
        QJsonObject{{u"room_id"_s, 3}, {u"message"_s, u"text"_s}},
        // The room from the message itself.
        QJsonObject{{u"message"_s, QJsonObject{{u"seq"_s, 9}, {u"room_id"_s, 8}}}},
        // No room at all.
        QJsonObject{{u"message"_s, QJsonObject{{u"seq"_s, 10}}}},
    };
    const QList<MessageHit> hits = messageHits(reply);
    QCOMPARE(hits.size(), 2);
    QCOMPARE(hits.at(0).roomId, 3);
    QCOMPARE(hits.at(0).roomName, u"Team"_s);
    // The outer entry has no room_id, so the 8 is taken from inside the message, and the room name
    // stays empty.
    QCOMPARE(hits.at(1).roomId, 8);
    QCOMPARE(hits.at(1).roomName, QString());
  }

  // Every room name below contains "al", so what is left out or moved to another section is
  // decided by type and by repeats, not by the text.
  void sectionsInOrderWithoutRepeats()
  {
    // Under "all" each stored room goes to the section of its type: 10 to groups, 12 to channels,
    // 13 to bots because its peer is one, and 11 and the community 15 to chats. The saved room 14
    // appears nowhere.
    const QList<db::Room> rooms{
        room(10, u"group"_s, u"Alpha team"_s),   direct(11, 50, u"Al Sara"_s),
        room(12, u"channel"_s, u"Alpha news"_s), direct(13, 60, u"Alfred"_s, u"alfred_bot"_s, true),
        room(14, u"saved"_s, u"Al saved"_s),     room(15, u"community"_s, u"Alpine club"_s),
    };
    // Directory rooms are compared with stored rooms by room id, but people and bots by the stored
    // chat's peer id. Person 50 is therefore a repeat of room 11, although no stored room has the
    // id 50.
    Lists lists;
    // People: 50 is the peer of a stored chat, 51 is not.
    lists.users = {person(50, u"Al Sara"_s, u"sara"_s), person(51, u"Ali"_s, u"ali"_s)};
    // Channels: 12 is stored, 20 is not; the group 21 is not stored.
    lists.rooms = {publicRoom(12, u"channel"_s, u"Alpha news"_s),
                   publicRoom(20, u"channel"_s, u"Alto"_s), publicRoom(21, u"group"_s, u"Alps"_s)};
    // Bots: 60 is the peer of a stored chat.
    lists.bots = {person(60, u"Alfred"_s, u"alfred_bot"_s), person(61, u"Alarm"_s, u"alarm_bot"_s)};
    // Room 10 and seq 5 give the key "message-10-5". That room is also listed under groups, and
    // its message still gets a row: de-duplication does not reach across to messages.
    lists.messages = {
        {.roomId = 10,
         .roomName = u"Alpha team"_s,
         .message = {{u"seq"_s, 5}, {u"author_name"_s, u"Sara"_s}, {u"body"_s, u"al dente"_s}}}};
    // Within a section stored rooms come before directory results, as "chat-12" before "public-20"
    // shows. The extra parentheses around the expected list are needed because the macro would
    // otherwise split it at its commas.
    QCOMPARE(shape(sections(rooms, u"al"_s, lists, context())),
             (QStringList{u"# Chats"_s, u"chats:chat-11"_s, u"chats:chat-15"_s, u"# Channels"_s,
                          u"channels:chat-12"_s, u"channels:public-20"_s, u"# Groups"_s,
                          u"groups:chat-10"_s, u"groups:public-21"_s, u"# Bots"_s,
                          u"bots:chat-13"_s, u"bots:bot-61"_s, u"# People"_s, u"people:person-51"_s,
                          u"# Messages"_s, u"messages:message-10-5"_s}));
    // One kind: its section alone, with every row.
    QCOMPARE(shape(sections(rooms, u"al"_s, lists, context(SearchKind::people))),
             (QStringList{u"# People"_s, u"people:person-51"_s}));
    // Chats: every stored match, the channel, group and bot too.
    QCOMPARE(shape(sections(rooms, u"al"_s, lists, context(SearchKind::chats))),
             (QStringList{u"# Chats"_s, u"chats:chat-10"_s, u"chats:chat-11"_s, u"chats:chat-12"_s,
                          u"chats:chat-13"_s, u"chats:chat-15"_s}));
    // An empty section is left out entirely.
    QCOMPARE(
        shape(sections(rooms, u"alph"_s, {}, context(SearchKind::all))),
        (QStringList{u"# Channels"_s, u"channels:chat-12"_s, u"# Groups"_s, u"groups:chat-10"_s}));
    // With no rows there is no title either, so the caller can take an empty list as "nothing
    // found".
    QVERIFY(sections(rooms, u"zz"_s, {}, context()).isEmpty());
  }

  // A channel with personalOf set is left out of "all" and "channels" even though its name
  // matches, and appears only when chats are searched alone.
  void personalChannelOnlyUnderChats_data()
  {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("all") << u"all"_s << QStringList{};
    QTest::newRow("channels") << u"channels"_s << QStringList{};
    QTest::newRow("chats") << u"chats"_s << QStringList{u"# Chats"_s, u"chats:chat-30"_s};
  }
  void personalChannelOnlyUnderChats()
  {
    QFETCH(QString, kind);
    QFETCH(QStringList, rows);
    db::Room mine = room(30, u"channel"_s, u"Mina's notes"_s);
    mine.personalOf = 77;
    // The kind travels as its id text and is turned back here. kindFromId() returns an optional,
    // so each id in the data rows must be a known one: dereferencing an empty optional is
    // undefined.
    QCOMPARE(shape(sections({mine}, u"notes"_s, {}, context(*kindFromId(kind)))), rows);
  }

  // The limit applies under "all" only. "Show all" appears when rows were actually cut: four
  // groups give three rows and the button, exactly three give no button, and five under "groups"
  // are all shown.
  void threeRowsAndShowAll_data()
  {
    QTest::addColumn<int>("groups");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("showAll");
    QTest::newRow("5 under all") << 5 << u"all"_s << 3 << true;
    QTest::newRow("5 under groups") << 5 << u"groups"_s << 5 << false;
    QTest::newRow("3 under all") << 3 << u"all"_s << 3 << false;
    QTest::newRow("4 under all") << 4 << u"all"_s << 3 << true;
  }
  void threeRowsAndShowAll()
  {
    QFETCH(int, groups);
    QFETCH(QString, kind);
    QFETCH(int, shown);
    QFETCH(bool, showAll);
    QList<db::Room> rooms;
    for (int i = 0; i < groups; ++i)
      rooms << room(100 + i, u"group"_s, u"Reading group %1"_s.arg(i));
    const QList<Row> rows = sections(rooms, u"reading"_s, {}, context(*kindFromId(kind)));
    // One more than the rows shown, for the title: 5 groups under "all" make 3 + 1 = 4 rows.
    QCOMPARE(rows.size(), shown + 1);
    QCOMPARE(rows.first().kind, RowKind::title);
    // The title row carries the kind of its section, here groups even when the search itself was
    // for "all".
    QCOMPARE(rows.first().section, SearchKind::groups);
    QCOMPARE(rows.first().showAll, showAll);
    // The stored order is kept, so cutting to three keeps the first rooms of the list.
    QCOMPARE(rows.at(1).room.id, 100);
  }

  // An empty label stands for "no button" in these rows; the slot derives the expected action and
  // joined flag from it.
  void publicRoomButtons_data()
  {
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("personal");
    QTest::addColumn<bool>("member");
    QTest::addColumn<QString>("state"); // "", "joined", "joining"
    QTest::addColumn<bool>("persian");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("busy");
    QTest::newRow("channel") << u"channel"_s << false << false << u""_s << false << u"Join"_s
                             << false;
    QTest::newRow("channel, Persian")
        << u"channel"_s << false << false << u""_s << true << u"عضویت"_s << false;
    // Persian uses different words for joining a group and a channel, so the label depends on the
    // room's type as well as on personal.
    QTest::newRow("group, Persian")
        << u"group"_s << false << false << u""_s << true << u"پیوستن"_s << false;
    QTest::newRow("personal channel")
        << u"channel"_s << true << false << u""_s << false << u"Follow"_s << false;
    QTest::newRow("personal, Persian")
        << u"channel"_s << true << false << u""_s << true << u"دنبال کردن"_s << false;
    QTest::newRow("member") << u"group"_s << false << true << u""_s << false << u""_s << false;
    // The directory still says "not a member", but the id is in the context's joined set, and that
    // alone is enough to remove the button.
    QTest::newRow("joined here") << u"group"_s << false << false << u"joined"_s << false << u""_s
                                 << false;
    // While joining, the button keeps its label and its action and is only marked busy.
    QTest::newRow("joining") << u"channel"_s << false << false << u"joining"_s << false << u"Join"_s
                             << true;
  }
  void publicRoomButtons()
  {
    QFETCH(QString, type);
    QFETCH(bool, personal);
    QFETCH(bool, member);
    QFETCH(QString, state);
    QFETCH(bool, persian);
    QFETCH(QString, label);
    QFETCH(bool, busy);
    Lists lists;
    DirectoryRoom r = publicRoom(40, type, u"Open room"_s);
    r.personal = personal;
    r.member = member;
    lists.rooms = {r};
    // The cast gives both branches the common base S. The two tables are unrelated classes, so the
    // expression would not compile without it; and as the result is a reference, context() stores
    // the address of the global table and not of a temporary copy.
    Context c = context(SearchKind::all, persian ? static_cast<const S&>(kFa) : kEn);
    if (state == u"joined")
      c.joined = {40};
    if (state == u"joining")
      c.joining = {40};
    const QList<Row> rows = sections({}, u"open"_s, lists, c);
    QCOMPARE(rows.size(), 2);
    const Row& row = rows.at(1);
    QCOMPARE(row.kind, RowKind::publicRoom);
    QCOMPARE(row.actionLabel, label);
    QCOMPARE(row.action, label.isEmpty() ? RowAction::none : RowAction::join);
    QCOMPARE(row.actionBusy, busy);
    QCOMPARE(row.joined, label.isEmpty());
    QCOMPARE(row.roomType, type);
    // The row also carries the directory record as JSON, so code that handles the row can read its
    // id from there.
    QCOMPARE(row.item.value(u"id"_s).toInteger(), 40);
    // This is the server's value, untouched by the local joined set: in the "joined here" case
    // row.joined is true while member stays false.
    QCOMPARE(row.item.value(u"member"_s).toBool(), member);
  }

  // A mini app decides first: such a bot gets "Open" whether started or not. Without one, a
  // started bot has no button and one not yet started gets "Start".
  void botButtons_data()
  {
    QTest::addColumn<bool>("app");
    QTest::addColumn<bool>("started");
    // The action is passed as an int, and the slot casts the row's value the same way before
    // comparing.
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("label");
    QTest::newRow("mini app") << true << true << int(RowAction::open) << u"Open"_s;
    QTest::newRow("mini app, not started") << true << false << int(RowAction::open) << u"Open"_s;
    QTest::newRow("started, no app") << false << true << int(RowAction::none) << u""_s;
    QTest::newRow("not started") << false << false << int(RowAction::start) << u"Start"_s;
  }
  void botButtons()
  {
    QFETCH(bool, app);
    QFETCH(bool, started);
    QFETCH(int, action);
    QFETCH(QString, label);
    Lists lists;
    lists.bots = {person(70, u"Weather"_s, u"weather_bot"_s, started)};
    Context c = context();
    // Answers only for id 70, so asking with some other id would lose the "Open" button and fail
    // the test.
    c.botHasApp = [app](qint64 id) { return app && id == 70; };
    const QList<Row> rows = sections({}, u"weather"_s, lists, c);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(int(rows.at(1).action), action);
    QCOMPARE(rows.at(1).actionLabel, label);
    QCOMPARE(rows.at(1).kind, RowKind::bot);
    QCOMPARE(rows.at(1).subtitle, u"@weather_bot"_s);
    // A subtitle that is only a username is marked as left to right, so it reads correctly in a
    // Persian layout too. The mixed subtitles in subtitlesAndAudience() are not marked.
    QVERIFY(rows.at(1).subtitleLtr);
  }

  // Channels count subscribers and groups count members, with digits and thousands separator of
  // the chosen language: 1234 becomes "1,234" or "۱٬۲۳۴".
  void subtitlesAndAudience_data()
  {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("username");
    QTest::addColumn<qint64>("members");
    QTest::addColumn<bool>("persian");
    QTest::addColumn<QString>("subtitle");
    // U+2066 and U+2069 isolate the username as left to right, so that the rest of the line can
    // follow the direction of the language.
    QTest::newRow("channel") << u"channel"_s << u"news"_s << qint64(1234) << false
                             << u"\u2066@news\u2069 · 1,234 subscribers"_s;
    // Without a username the isolates and the dot go too, and only the count is left.
    QTest::newRow("group without username")
        << u"group"_s << u""_s << qint64(5) << false << u"5 members"_s;
    const QString persianChannel = u"\u2066@news\u2069 · ۱٬۲۳۴ مشترک"_s;
    QTest::newRow("channel, Persian")
        << u"channel"_s << u"news"_s << qint64(1234) << true << persianChannel;
    // A count of zero is still shown, not left out.
    QTest::newRow("group, Persian") << u"group"_s << u""_s << qint64(0) << true << u"۰ عضو"_s;
  }
  void subtitlesAndAudience()
  {
    QFETCH(QString, type);
    QFETCH(QString, username);
    QFETCH(qint64, members);
    QFETCH(bool, persian);
    QFETCH(QString, subtitle);
    Lists lists;
    lists.rooms = {publicRoom(40, type, u"Open room"_s, username, members)};
    const QList<Row> rows = sections(
        {}, u"open"_s, lists, context(SearchKind::all, persian ? static_cast<const S&>(kFa) : kEn));
    QCOMPARE(rows.at(1).subtitle, subtitle);
    QVERIFY(!rows.at(1).subtitleLtr);
  }

  // Directory results are not filtered again by the needle; the server's choice stands.
  void peopleRowsAndPictures()
  {
    Lists lists;
    lists.users = {person(80, u""_s, u""_s), person(81, u"Nika"_s, u"nika"_s)};
    lists.users[1].avatarUrl = u"/media/nika.jpg"_s;
    lists.users[1].verified = u"gold"_s;
    Context c = context();
    QList<Row> rows = sections({}, u"ni"_s, lists, c);
    // 80 has no name to match on the server's side, but the server listed it: it is shown.
    QCOMPARE(shape(rows),
             (QStringList{u"# People"_s, u"people:person-80"_s, u"people:person-81"_s}));
    QCOMPARE(rows.at(1).title, QString());
    // No username gives an empty subtitle, not a lone "@".
    QCOMPARE(rows.at(1).subtitle, QString());
    QCOMPARE(rows.at(2).subtitle, u"@nika"_s);
    QCOMPARE(rows.at(2).verified, u"gold"_s);
    // Without a repository there is no picture; with one the address is made absolute.
    QCOMPARE(rows.at(2).avatar, QString());
    // Stands in for the repository's address function by putting a host in front of the path.
    c.absolute = [](const QString& a) { return u"https://chat.example"_s + a; };
    rows = sections({}, u"ni"_s, lists, c);
    QCOMPARE(rows.at(2).avatar, u"https://chat.example/media/nika.jpg"_s);
    // A person without a picture stays without one even now. Passing the empty address through the
    // function would have yielded the bare host.
    QCOMPARE(rows.at(1).avatar, QString());
  }

  // Four messages and a repeat of the first make five hits: three rows with "Show all" under
  // "all", and title plus five under "messages".
  void messageRows()
  {
    Lists lists;
    for (int i = 1; i <= 4; ++i)
      lists.messages << MessageHit{.roomId = 3,
                                   .roomName = u"Team"_s,
                                   .message = {{u"seq"_s, i},
                                               {u"author_name"_s, u"Sara"_s},
                                               {u"body"_s, u"lunch at %1"_s.arg(i)}}};
    // The same message twice keeps both rows apart.
    lists.messages << lists.messages.first();
    QList<Row> rows = sections({}, u"lunch"_s, lists, context());
    QCOMPARE(shape(rows), (QStringList{u"# Messages +"_s, u"messages:message-3-1"_s,
                                       u"messages:message-3-2"_s, u"messages:message-3-3"_s}));
    rows = sections({}, u"lunch"_s, lists, context(SearchKind::messages));
    QCOMPARE(rows.size(), 6);
    // The second row of the same message gets "#1" appended, which keeps the keys in the list
    // unique.
    QCOMPARE(rows.at(5).key, u"messages:message-3-1#1"_s);
    const Row& first = rows.at(1);
    QCOMPARE(first.title, u"Sara"_s);
    QCOMPARE(first.body, u"lunch at 1"_s);
    QCOMPARE(first.roomName, u"Team"_s);
    // On a message row id is the room's id; together with seq it identifies the message to open.
    QCOMPARE(first.id, 3);
    QCOMPARE(first.seq, 1);
  }

  // A locked chat's hits are left out (the section goes when nothing is left); a sealed body
  // never shows as stored: without the secret-chat store it is "🔒".
  void hiddenMessageRows_data()
  {
    // Both messages have seq 1, so their keys differ only by room id, and locking one room must
    // not hide the other's row.
    QTest::addColumn<QList<qint64>>("locked");
    QTest::addColumn<QStringList>("shape");
    QTest::addColumn<QStringList>("bodies");
    QTest::newRow("nothing locked")
        << QList<qint64>{}
        << QStringList{u"# Messages"_s, u"messages:message-3-1"_s, u"messages:message-4-1"_s}
        << QStringList{u"lunch at noon"_s, u"🔒"_s};
    QTest::newRow("the group locked")
        << QList<qint64>{3} << QStringList{u"# Messages"_s, u"messages:message-4-1"_s}
        << QStringList{u"🔒"_s};
    QTest::newRow("both locked") << QList<qint64>{3, 4} << QStringList{} << QStringList{};
  }

  void hiddenMessageRows()
  {
    QFETCH(QList<qint64>, locked);
    QFETCH(QStringList, shape);
    QFETCH(QStringList, bodies);
    Lists lists;
    lists.messages << MessageHit{.roomId = 3,
                                 .roomName = u"Team"_s,
                                 .message = {{u"seq"_s, 1}, {u"body"_s, u"lunch at noon"_s}}}
                   << MessageHit{.roomId = 4,
                                 .roomName = u"Omid"_s,
                                 .message = {{u"seq"_s, 1}, {u"body"_s, u"e2e1:AAAAAAAA"_s}}};
    Context c = context(SearchKind::messages);
    // Asked with the room id of a hit. The capture is by reference, which holds because the
    // Context is used only within this function.
    c.locked = [&](qint64 room) { return locked.contains(room); };
    const QList<Row> rows = sections({}, u"lunch"_s, lists, c);
    // The fetched column named shape hides the helper, hence the leading ::.
    QCOMPARE(::shape(rows), shape);
    QStringList shown;
    // Title rows are skipped, so the texts line up one to one with the expected bodies.
    for (const Row& r : rows)
      if (r.kind == RowKind::message)
        shown << r.body;
    QCOMPARE(shown, bodies);
  }

  // Each id must lead back to its kind, as kindFromId(kindId(k)) has to return k.
  void kindsAndLabels()
  {
    QStringList ids;
    QStringList fa;
    for (const SearchKind k : allKinds()) {
      ids << kindId(k);
      fa << kindLabel(k, kFa);
      QCOMPARE(kindFromId(kindId(k)), std::optional(k));
    }
    // The order of the kinds differs from that of the sections: messages come third here but last
    // in a search for "all".
    QCOMPARE(ids, (QStringList{u"all"_s, u"chats"_s, u"messages"_s, u"channels"_s, u"groups"_s,
                               u"bots"_s, u"people"_s}));
    QCOMPARE(fa, (QStringList{u"همه"_s, u"گفتگوها"_s, u"پیام‌ها"_s, u"کانال‌ها"_s,
                              u"گروه‌ها"_s, u"ربات‌ها"_s, u"افراد"_s}));
    // An unknown id gives an empty optional and not some default kind.
    QVERIFY(!kindFromId(u"rooms"_s));
  }
};

// Runs the tests without creating an application object, so nothing above may depend on a running
// event loop. The .moc include is needed because the class with Q_OBJECT is defined in a source
// file.
QTEST_APPLESS_MAIN(TestSearchRules)
#include "tst_search_rules.moc"
