// The calls list's rules: the call log read with its bad members, call lengths in both digit
// sets, the rows against the chats list (texts, pictures, the search), the people a new call
// can ring, the chosen ones in order and the name of a new group. The call page's rules: grid
// columns, the tiles and what each shows, the body by state and the page's texts.

#include "features/calls/call_page_rules.h"
#include "features/calls/calls_rules.h"
#include "l10n/app_calendar.h"

#include <QJsonDocument>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::calls;

// Checks the rules behind the calls list and the call page by calling plain functions with fixed
// input and comparing what they return. Log entries enter as JSON text, go through parse() and
// readCallLog(), and reach callRows() with a hash of rooms built by room(); tiles start from
// participant() instead. Slots ending in _data fill a table, and the slot of the same name without
// the suffix runs once for each row of it. Time is passed in as an argument, so the expected texts
// do not depend on when the tests run. The two text sets, English and Persian, are shared
// read-only by the tests.
Q_DECLARE_METATYPE(std::optional<quorel::CallState>)
Q_DECLARE_METATYPE(std::optional<QDateTime>)

namespace {

// The defaults describe a silent remote person with no tracks, so a test names just the facts it
// is about. An empty name is left empty here; falling back to the identity is the work of
// callTile().
quorel::MediaParticipant participant(const QString& identity, const QString& name = {},
                                     QList<quorel::MediaTrack> tracks = {}, double level = 0,
                                     bool speaking = false, bool local = false)
{
  quorel::MediaParticipant p;
  p.identity = identity;
  p.name = name;
  p.tracks = std::move(tracks);
  p.audioLevel = level;
  p.speaking = speaking;
  p.local = local;
  return p;
}

} // namespace

namespace {

const SEn en;
const SFa fa;

// Text that is not valid JSON gives a null document, whose array is empty. A typing slip in a
// test's JSON therefore shows up as a wrong number of entries, not as a parse error.
QJsonArray parse(const QByteArray& json)
{
  return QJsonDocument::fromJson(json).array();
}

// Just the type "dm" gets peer fields. The peer's picture is under /p/ and the room's own under
// /r/, so a test can tell which was chosen: room 5 has /p/5.png and /r/5.png.
db::Room room(qint64 id, const QString& type, const QString& name,
              std::optional<qint64> peer = std::nullopt, bool bot = false)
{
  db::Room r;
  r.id = id;
  r.type = type;
  r.name = name;
  if (type == u"dm") {
    r.peerName = name;
    r.peerId = peer;
    r.peerIsBot = bot;
    r.peerAvatarUrl = u"/p/"_s + QString::number(id) + u".png"_s;
  }
  r.avatarUrl = u"/r/"_s + QString::number(id) + u".png"_s;
  return r;
}

// Noon of 10 March 2026, local time.
const QDateTime kNow(QDate(2026, 3, 10), QTime(12, 0));

// The log carries UTC while the rows show local time. Converting from local time here keeps an
// expected text such as 09:15 true in whatever time zone the tests run.
QString iso(const QDateTime& local)
{
  return local.toUTC().toString(Qt::ISODate);
}

} // namespace

// QtTest finds the tests through the meta-object, so they must stay private slots, and a table
// must be named after its test plus _data. A QCOMPARE or QVERIFY that fails returns from the slot
// at once and skips the checks after it.
class TestCallsRules : public QObject
{
  Q_OBJECT

private slots:
  // Of the eight elements four are kept, with ids 1, 3, 4 and 5. Dropped are the plain string, the
  // object without an id, the one whose id is text, and the last one, which repeats id 1: the
  // first entry with an id wins, so the length stays 65 and not 99.
  void readsTheLog()
  {
    const QList<CallEntry> log = readCallLog(parse(R"([
        {"id": 1, "room_id": 5, "video": true, "missed": true, "outgoing": false,
         "started_at": "2026-03-10T08:30:00Z", "duration_s": 65.9},
        "not an entry",
        {"room_id": 5, "duration_s": 10},
        {"id": "2", "room_id": 5},
        {"id": 3, "room_id": "5", "duration_s": -20, "started_at": "yesterday"},
        {"id": 4, "room_id": 6, "duration_s": "65", "video": "yes"},
        {"id": 5, "room_id": 6.5},
        {"id": 1, "room_id": 7, "duration_s": 99}])"));
    // The count comes first because a failure here leaves the slot before the indexes below could
    // run past the end of the list.
    QCOMPARE(log.size(), 4);
    QCOMPARE(log[0].id, 1);
    QCOMPARE(log[0].roomId, 5);
    QVERIFY(log[0].video && log[0].missed && !log[0].outgoing);
    QCOMPARE(log[0].startedAt, QDateTime(QDate(2026, 3, 10), QTime(8, 30), Qt::UTC));
    QCOMPARE(log[0].durationS, 65); // the fraction is cut off
    // A room id that is text, a negative length and a time that cannot be read.
    QCOMPARE(log[1].id, 3);
    QCOMPARE(log[1].roomId, 0);
    QCOMPARE(log[1].durationS, 0);
    QVERIFY(!log[1].startedAt.isValid());
    // A length as text counts as absent; a flag that is not a boolean is false.
    QCOMPARE(log[2].durationS, 0);
    QVERIFY(!log[2].video);
    // A room id of 6.5 is not cut to 6, which would tie the call to a real room; it becomes 0.
    // Lengths differ: there 65.9 is cut to 65.
    QCOMPARE(log[3].roomId, 0);
  }

  // Minutes are padded to two digits only once there are hours: 65 is 1:05, while 3725 = 3600 + 2
  // × 60 + 5 is 1:02:05. The pair 3599 and 3600 pins the step between the two forms, and hours
  // keep counting past a day.
  void duration_data()
  {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("latin");
    QTest::addColumn<QString>("persian");
    // The casts are needed: QtTest checks the type of each value against its column, and a plain
    // int does not match a qint64 column.
    QTest::newRow("0") << qint64(0) << u"0:00"_s << u"۰:۰۰"_s;
    QTest::newRow("5") << qint64(5) << u"0:05"_s << u"۰:۰۵"_s;
    QTest::newRow("65") << qint64(65) << u"1:05"_s << u"۱:۰۵"_s;
    QTest::newRow("245") << qint64(245) << u"4:05"_s << u"۴:۰۵"_s;
    QTest::newRow("3599") << qint64(3599) << u"59:59"_s << u"۵۹:۵۹"_s;
    QTest::newRow("3600") << qint64(3600) << u"1:00:00"_s << u"۱:۰۰:۰۰"_s;
    QTest::newRow("3725") << qint64(3725) << u"1:02:05"_s << u"۱:۰۲:۰۵"_s;
    QTest::newRow("3729") << qint64(3729) << u"1:02:09"_s << u"۱:۰۲:۰۹"_s;
    QTest::newRow("100 hours") << qint64(360000) << u"100:00:00"_s << u"۱۰۰:۰۰:۰۰"_s;
  }
  void duration()
  {
    // QFETCH looks a column up by the variable's name, so the names here must equal those given to
    // addColumn().
    QFETCH(qint64, seconds);
    QFETCH(QString, latin);
    QFETCH(QString, persian);
    QCOMPARE(callDuration(seconds, false), latin);
    QCOMPARE(callDuration(seconds, true), persian);
  }

  // A subtitle is the direction, then the time, then the length, joined by " · ". Parts with
  // nothing to say vanish together with their separator: a length of 0 or an unreadable start
  // leaves no gap.
  void rows_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("subtitle");
    const QDateTime morning(QDate(2026, 3, 10), QTime(9, 15));
    // This is just 14 hours before kNow, yet the row says Yesterday: calendar days are compared,
    // not spans of 24 hours.
    const QDateTime yesterday(QDate(2026, 3, 9), QTime(22, 0));
    const QDateTime earlier(QDate(2026, 2, 1), QTime(10, 0));
    // Each row gets id 1, which is why rows() can expect the key call-1 throughout. The fields
    // passed in must be JSON members without the outer braces.
    const auto entry = [](const QString& fields) {
      return (u"{\"id\": 1, "_s + fields + u"}"_s).toUtf8();
    };
    QTest::newRow("missed video of 0 s")
        << u"en"_s
        << entry(u"\"room_id\": 5, \"video\": true, \"missed\": true, \"duration_s\": 0, "
                 u"\"started_at\": \""_s +
                 iso(morning) + u"\""_s)
        << true << u"Sara"_s << u"Missed · 09:15"_s;
    QTest::newRow("outgoing of 65 s")
        << u"en"_s
        << entry(u"\"room_id\": 5, \"outgoing\": true, \"duration_s\": 65, \"started_at\": \""_s +
                 iso(morning) + u"\""_s)
        << true << u"Sara"_s << u"Outgoing · 09:15 · 1:05"_s;
    QTest::newRow("incoming yesterday")
        << u"en"_s
        << entry(u"\"room_id\": 6, \"duration_s\": 3725, \"started_at\": \""_s + iso(yesterday) +
                 u"\""_s)
        << true << u"Team"_s << u"Incoming · Yesterday · 1:02:05"_s;
    QTest::newRow("Persian, yesterday")
        << u"fa"_s
        << entry(u"\"room_id\": 6, \"duration_s\": 3725, \"started_at\": \""_s + iso(yesterday) +
                 u"\""_s)
        << true << u"Team"_s << u"ورودی · دیروز · ۱:۰۲:۰۵"_s;
    // A missed call that does carry a length still shows it, so it is the 0 that hides the length
    // in the first row, not the missed flag.
    QTest::newRow("Persian, missed")
        << u"fa"_s
        << entry(u"\"room_id\": 5, \"missed\": true, \"duration_s\": 65, \"started_at\": \""_s +
                 iso(morning) + u"\""_s)
        << true << u"Sara"_s << u"بی‌پاسخ · ۰۹:۱۵ · ۱:۰۵"_s;
    // A day before yesterday in the same year is written as day and month, with no clock time and
    // no year.
    QTest::newRow("earlier this year")
        << u"en"_s
        << entry(u"\"room_id\": 6, \"outgoing\": true, \"started_at\": \""_s + iso(earlier) +
                 u"\""_s)
        << true << u"Team"_s << u"Outgoing · 1 February"_s;
    QTest::newRow("unreadable time")
        << u"en"_s << entry(u"\"room_id\": 6, \"duration_s\": 5, \"started_at\": 12"_s) << true
        << u"Team"_s << u"Incoming · 0:05"_s;
    // The call is still listed when its room is unknown: found is false and the name is empty, but
    // the subtitle is built as usual. With neither time nor length in the entry, the direction
    // stands alone.
    QTest::newRow("room not in the chats list")
        << u"en"_s << entry(u"\"room_id\": 99, \"missed\": true"_s) << false << QString()
        << u"Missed"_s;
  }
  void rows()
  {
    QFETCH(QString, language);
    QFETCH(QByteArray, entry);
    QFETCH(bool, found);
    QFETCH(QString, name);
    QFETCH(QString, subtitle);
    // The two text sets are different types, so one branch is cast to the shared base and the
    // other then converts to it. The result is a reference to the file's constant, with no copy
    // made.
    const S& s = language == u"fa" ? static_cast<const S&>(fa) : en;
    const AppCalendar calendar(CalendarKind::gregorian, language);
    const QHash<qint64, db::Room> rooms{{5, room(5, u"dm"_s, u"Sara"_s, 2)},
                                        {6, room(6, u"group"_s, u"Team"_s)}};
    // The table holds a single object; the brackets make it the array that readCallLog() takes.
    const QList<CallEntry> log = readCallLog(parse("[" + entry + "]"));
    const QList<CallRow> rows =
        callRows(log, rooms, QString(),
                 {.s = s, .calendar = calendar, .now = kNow, .absolute = [](const QString& l) {
                    return u"http://h"_s + l;
                  }});
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].key, u"call-1"_s);
    QCOMPARE(rows[0].found, found);
    QCOMPARE(rows[0].name, name);
    QCOMPARE(rows[0].subtitle, subtitle);
    // A direct chat shows its peer's picture, any other room its own; none without a room.
    const QString picture = !found                ? QString()
                            : rows[0].roomId == 5 ? u"http://h/p/5.png"_s
                                                  : u"http://h/r/6.png"_s;
    QCOMPARE(rows[0].avatarUrl, picture);
  }

  // Call 4 is in room 7, which the rooms hash lacks. It is listed when the search is empty after
  // trimming, and by no other search here, since it has no room name to match.
  void search_data()
  {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("empty: every call")
        << u"  "_s << QStringList{u"call-1"_s, u"call-2"_s, u"call-3"_s, u"call-4"_s};
    QTest::newRow("trimmed, any case") << u" SARA "_s << QStringList{u"call-1"_s, u"call-3"_s};
    QTest::newRow("a group") << u"team"_s << QStringList{u"call-2"_s};
    // Only the rooms of the chats list are searched.
    QTest::newRow("a room outside the list") << u"old"_s << QStringList{};
    QTest::newRow("nothing") << u"zz"_s << QStringList{};
  }
  void search()
  {
    QFETCH(QString, search);
    QFETCH(QStringList, keys);
    const AppCalendar calendar(CalendarKind::gregorian, u"en"_s);
    const QHash<qint64, db::Room> rooms{{5, room(5, u"dm"_s, u"Sara"_s, 2)},
                                        {6, room(6, u"group"_s, u"Team"_s)}};
    const QList<CallEntry> log = readCallLog(parse(R"([{"id": 1, "room_id": 5},
        {"id": 2, "room_id": 6}, {"id": 3, "room_id": 5}, {"id": 4, "room_id": 7}])"));
    // Keys are gathered in the order of the rows, so the comparison also checks that a search
    // keeps the order of the log. No function for absolute addresses is given, as pictures are not
    // looked at.
    QStringList got;
    for (const CallRow& row :
         callRows(log, rooms, searchKey(search), {.s = en, .calendar = calendar, .now = kNow}))
      got << row.key;
    QCOMPARE(got, keys);
  }

  // Of thirteen rooms seven are direct chats with another person who is not a bot, and rooms 8 and
  // 12 share user 8, so six people remain. Saved messages, the user's own chat, bots, groups,
  // secret chats and a chat without a peer id are left out.
  void candidatesOfTheChatsList()
  {
    const qint64 me = 42;
    db::Room saved = room(1, u"saved"_s, u"Saved"_s);
    db::Room own = room(2, u"dm"_s, u"Me"_s, me);
    db::Room bot = room(3, u"dm"_s, u"Weather"_s, 50, true);
    db::Room noPeer = room(4, u"dm"_s, u"Ghost"_s);
    db::Room group = room(5, u"group"_s, u"Team"_s);
    db::Room secret = room(6, u"secret"_s, u"Hidden"_s);
    // Set by hand because room() gives a peer to direct chats alone. With it, the type is what
    // keeps this room out, not a missing peer.
    secret.peerId = 60;
    db::Room bob = room(7, u"dm"_s, u"bob"_s, 7);
    db::Room alice = room(8, u"dm"_s, u"Alice"_s, 8);
    db::Room ali = room(9, u"dm"_s, u"ali"_s, 9);
    db::Room persian = room(10, u"dm"_s, u"آرش"_s, 10);
    db::Room zed = room(11, u"dm"_s, u"Zed"_s, 11);
    db::Room unnamed = room(13, u"dm"_s, QString(), 13);
    // room() stored an empty string as the peer's name; the reset makes the name absent
    // altogether. Such a person is kept with an empty name.
    unnamed.peerName.reset();
    // The same person in a later room: that room's name and picture win.
    db::Room alice2 = room(12, u"dm"_s, u"Alice B"_s, 8);
    const QList<Candidate> found = candidates(
        {saved, own, bot, noPeer, group, secret, bob, alice, ali, persian, zed, unnamed, alice2},
        me);
    QStringList names;
    for (const Candidate& c : found)
      names << c.name;
    // The order ignores case: by plain character codes "Alice B" and "Zed" would come before
    // "ali". The empty name sorts first and the Persian one last.
    QCOMPARE(names, (QStringList{QString(), u"ali"_s, u"Alice B"_s, u"bob"_s, u"Zed"_s, u"آرش"_s}));
    // Index 2 is the merged user 8. The picture comes from room 12, and it is the peer's (/p/),
    // not the room's own (/r/).
    const Candidate& b = found.at(2);
    QCOMPARE(b.userId, 8);
    QCOMPARE(b.avatarUrl, u"/p/12.png"_s);
  }

  void chosenPeople()
  {
    const QList<Candidate> people{{.userId = 1, .name = u"Ali"_s},
                                  {.userId = 2, .name = u"Bahar"_s},
                                  {.userId = 3, .name = u"Cyrus"_s}};
    // searchKey() trims and evens out the case, so " BAH" matches Bahar. An empty key filters
    // nothing.
    QCOMPARE(matchingCandidates(people, searchKey(u" BAH"_s)).size(), 1);
    QCOMPARE(matchingCandidates(people, searchKey(u""_s)).size(), 3);
    // Chosen in another order, and hidden by the search: still all of them, in list order.
    const QList<Candidate> chosen = chosenInOrder(people, {3, 1});
    QCOMPARE(chosen.size(), 2);
    QCOMPARE(chosen[0].userId, 1);
    QCOMPARE(chosen[1].userId, 3);
  }

  // The joiner is the Persian comma even between Latin names. A fifth name is dropped without a
  // mark that more people follow.
  void groupNames_data()
  {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("group");
    QTest::newRow("two") << QStringList{u"Ali"_s, u"Bahar"_s} << u"Ali، Bahar"_s;
    QTest::newRow("five: the first four")
        << QStringList{u"Ali"_s, u"Bahar"_s, u"Cyrus"_s, u"Dara"_s, u"Elham"_s}
        << u"Ali، Bahar، Cyrus، Dara"_s;
    QTest::newRow("Persian") << QStringList{u"آرش"_s, u"بهار"_s} << u"آرش، بهار"_s;
  }
  void groupNames()
  {
    QFETCH(QStringList, names);
    QFETCH(QString, group);
    QCOMPARE(groupName(names), group);
  }

  // The video parameter is added for a video call and left out otherwise, never sent as 0.
  void addresses()
  {
    QCOMPARE(callAddress(81, false), u"/call/81?ring=1"_s);
    QCOMPARE(callAddress(81, true), u"/call/81?ring=1&video=1"_s);
  }

  // ---- the call page ----

  void gridColumns_data()
  {
    // At 900 px the narrow rules still hold; the wide ones start above it. Narrow gives one column
    // for one or two tiles and two columns from there on. Wide gives two tiles a column each, and
    // five or more tiles three columns.
    QTest::addColumn<int>("tiles");
    QTest::addColumn<QList<int>>("columns"); // at 700, 900, 901 and 1200 px
    QTest::newRow("one") << 1 << QList<int>{1, 1, 1, 1};
    QTest::newRow("two") << 2 << QList<int>{1, 1, 2, 2};
    QTest::newRow("four") << 4 << QList<int>{2, 2, 2, 2};
    QTest::newRow("five") << 5 << QList<int>{2, 2, 3, 3};
    QTest::newRow("twelve") << 12 << QList<int>{2, 2, 3, 3};
  }
  void gridColumns()
  {
    QFETCH(int, tiles);
    QFETCH(QList<int>, columns);
    const QList<qreal> widths{700, 900, 901, 1200};
    for (qsizetype i = 0; i < widths.size(); ++i)
      QCOMPARE(callGridColumns(tiles, widths.at(i)), columns.at(i));
    // No tiles, or a width that is not a number: the narrow rules.
    QCOMPARE(callGridColumns(0, 1200), 1);
    // Comparisons with NaN are false, so a test for "wider than 900" fails and the narrow answer
    // follows: 1 column for two tiles, 2 for four.
    QCOMPARE(callGridColumns(tiles, qQNaN()), tiles >= 3 ? 2 : 1);
  }

  // A screen share beats a camera even when it is listed after it, as in the first row. Muted
  // video and video without a subscription are passed over, so the next usable track is shown, or
  // none.
  void tileVideo_data()
  {
    QTest::addColumn<QList<MediaTrack>>("tracks");
    QTest::addColumn<QString>("video");
    const MediaTrack camera{u"TC"_s, u"video"_s, u"camera"_s, false, true};
    const MediaTrack screen{u"TS"_s, u"video"_s, u"screen_share"_s, false, true};
    const MediaTrack mic{u"TA"_s, u"audio"_s, u"microphone"_s, false, true};
    MediaTrack mutedCamera = camera;
    mutedCamera.muted = true;
    MediaTrack trackless = screen;
    trackless.subscribed = false;
    const MediaTrack odd{u"TU"_s, u"video"_s, u"hologram"_s, false, true};
    QTest::newRow("screen and camera") << QList<MediaTrack>{mic, camera, screen} << u"TS"_s;
    QTest::newRow("camera") << QList<MediaTrack>{mic, camera} << u"TC"_s;
    QTest::newRow("muted camera") << QList<MediaTrack>{mic, mutedCamera} << QString();
    QTest::newRow("trackless screen") << QList<MediaTrack>{trackless, camera} << u"TC"_s;
    // A source with an unfamiliar name still counts as video: TU is shown, although a usable
    // camera follows it.
    QTest::newRow("unknown source") << QList<MediaTrack>{odd, camera} << u"TU"_s;
    QTest::newRow("audio only") << QList<MediaTrack>{mic} << QString();
    QTest::newRow("nothing") << QList<MediaTrack>{} << QString();
  }
  void tileVideo()
  {
    QFETCH(QList<MediaTrack>, tracks);
    QFETCH(QString, video);
    const CallTile tile = callTile(participant(u"sara"_s, u"sara"_s, tracks));
    QCOMPARE(tile.videoSid, video);
    QCOMPARE(tile.initial, u"S"_s);
  }

  // The shown name falls back to the identity when empty, and the initial is taken from what is
  // shown, in upper case. A person without a microphone track counts as muted. Levels are held
  // between 0 and 1, so 3 gives 1, while -2 and NaN give 0.
  void tileFacts()
  {
    const MediaTrack mic{u"TA"_s, u"audio"_s, u"microphone"_s, false, true};
    MediaTrack mutedMic = mic;
    mutedMic.muted = true;
    struct Row
    {
      const char* name;
      MediaParticipant p;
      QString shown;
      QString initial;
      bool muted;
      double level;
    };
    // The name must come through at its full 5000 characters; nothing in callTile() may shorten
    // it.
    const QString longName(5000, u'x');
    // The emoji row guards the initial against being cut in half: U+1F600 takes two UTF-16 units,
    // and both must be kept. In the Persian row one of two microphones is muted, and the tile
    // counts as muted.
    const QList<Row> rows{
        {"named", participant(u"u1"_s, u"ali"_s, {mic}), u"ali"_s, u"A"_s, false, 0},
        {"empty name", participant(u"u2"_s, {}, {mic}), u"u2"_s, u"U"_s, false, 0},
        {"nothing at all", participant({}), QString(), QString(), true, 0},
        {"persian", participant(u"u3"_s, u"سارا"_s, {mutedMic, mic}), u"سارا"_s, u"س"_s, true, 0},
        {"emoji", participant(u"u4"_s, u"\U0001F600 hi"_s), u"\U0001F600 hi"_s, u"\U0001F600"_s,
         true, 0},
        {"long", participant(u"u5"_s, longName), longName, u"X"_s, true, 0},
        {"loud", participant(u"u6"_s, {}, {}, 3, true), u"u6"_s, u"U"_s, true, 1},
        {"negative", participant(u"u7"_s, {}, {}, -2), u"u7"_s, u"U"_s, true, 0},
        {"not a number", participant(u"u8"_s, {}, {}, qQNaN()), u"u8"_s, u"U"_s, true, 0},
        {"half", participant(u"u9"_s, {}, {}, 0.5), u"u9"_s, u"U"_s, true, 0.5},
    };
    for (const Row& row : rows) {
      const CallTile tile = callTile(row.p);
      // These rows are looped over by hand, not fed by a table, so the row's name is passed as the
      // message to tell which one failed.
      QVERIFY2(tile.name == row.shown, row.name);
      QVERIFY2(tile.initial == row.initial, row.name);
      QVERIFY2(tile.muted == row.muted, row.name);
      // qFuzzyCompare() is of no use when one side is 0, hence the 1 added to both. A NaN level
      // would still fail, as it equals nothing.
      QVERIFY2(qFuzzyCompare(tile.level + 1, row.level + 1), row.name);
    }
  }

  void tileList()
  {
    // The identity sara appears twice, first speaking and then silent. One tile is made for her,
    // from the first entry, which the speaking check below confirms.
    const QList<MediaParticipant> people{participant(u"me"_s, {}, {}, 0, false, true),
                                         participant(u"sara"_s, {}, {}, 0, true),
                                         participant(u"ali"_s), participant(u"sara"_s)};
    const auto identities = [](const QList<CallTile>& tiles) {
      QStringList out;
      for (const CallTile& t : tiles)
        out << t.identity;
      return out;
    };
    QCOMPARE(identities(callTiles(people, false)), (QStringList{u"me"_s, u"sara"_s, u"ali"_s}));
    // Listen-only: the user's own tile is left out.
    QCOMPARE(identities(callTiles(people, true)), (QStringList{u"sara"_s, u"ali"_s}));
    QVERIFY(callTiles({}, true).isEmpty());
    QVERIFY(callTiles(people, false).at(1).speaking);
    const QJsonObject layout = tilesLayout(callTiles(people, false), 2);
    QCOMPARE(layout.value(u"columns"_s).toInt(), 2);
    QCOMPARE(layout.value(u"rtl"_s).toBool(), false);
    // An empty list of tiles still gives a layout with its direction set; that direction is left
    // to right unless the third argument says otherwise.
    QCOMPARE(tilesLayout({}, 1, true).value(u"rtl"_s).toBool(), true);
    QCOMPARE(layout.value(u"tiles"_s).toArray().size(), 3);
    QCOMPARE(layout.value(u"tiles"_s).toArray().at(0).toObject().value(u"local"_s).toBool(), true);
  }

  // The error is decided before the connection: any error gives the failed body, even on a call
  // marked connected. Without an error, a call that is absent or not yet connected shows
  // connecting.
  void bodyByState_data()
  {
    QTest::addColumn<std::optional<CallState>>("state");
    // The body is stored as a number, so a failed comparison prints the two values.
    QTest::addColumn<int>("body");
    QTest::newRow("none") << std::optional<CallState>() << int(CallBody::connecting);
    QTest::newRow("joining") << std::optional<CallState>(CallState{.roomId = 3})
                             << int(CallBody::connecting);
    for (const QString& error : {u"network"_s, u"closed"_s, u"failed"_s})
      QTest::addRow("%s", qPrintable(error))
          << std::optional<CallState>(CallState{.roomId = 3, .error = error})
          << int(CallBody::failed);
    // The error "x" is none of the codes in the loop above, which shows that the body depends on
    // there being an error and not on which one.
    QTest::newRow("failed after connecting")
        << std::optional<CallState>(CallState{.roomId = 3, .connected = true, .error = u"x"_s})
        << int(CallBody::failed);
    QTest::newRow("connected") << std::optional<CallState>(
                                      CallState{.roomId = 3, .connected = true})
                               << int(CallBody::grid);
  }
  void bodyByState()
  {
    QFETCH(std::optional<CallState>, state);
    QFETCH(int, body);
    QCOMPARE(int(callBody(state)), body);
  }

  void pageTexts()
  {
    QCOMPARE(callErrorMessage(u"network"_s, en),
             u"The call could not connect. Check your internet connection and try again."_s);
    QCOMPARE(callErrorMessage(u"closed"_s, en),
             u"This person does not take calls from you. You can send them a message."_s);
    QCOMPARE(callErrorMessage(u"failed"_s, en),
             u"The call could not be started. Please try again."_s);
    // An unknown code gets the same general message as "failed", so a new code from elsewhere
    // never leaves the page without a text.
    QCOMPARE(callErrorMessage(u"anything"_s, fa), u"تماس شروع نشد. لطفاً دوباره امتحان کنید."_s);
    QCOMPARE(cameraLimitText(en), u"At most 5 cameras can be on at once."_s);
    QCOMPARE(cameraLimitText(fa),
             u"حداکثر ۵ دوربین همزمان روشن می‌شود."_s);
    const QDateTime since(QDate(2026, 3, 1), QTime(10, 0));
    // Without a start time the subtitle is just the number of people, with no clock and no
    // separator.
    QCOMPARE(callSubtitle(std::nullopt, since, 1, en), u"1 people"_s);
    // The running clock pads minutes, unlike callDuration(): 75 s is 01:15 here and would be 1:15
    // there. From an hour on the two look alike, as 3725 s shows in the next line.
    QCOMPARE(callSubtitle(since, since.addSecs(75), 3, en), u"01:15 • 3 people"_s);
    QCOMPARE(callSubtitle(since, since.addSecs(3725), 1200, fa), u"۱:۰۲:۰۵ • ۱٬۲۰۰ نفر"_s);
    // A clock behind the call's start shows no negative time.
    QCOMPARE(callSubtitle(since, since.addSecs(-5), 2, en), u"00:00 • 2 people"_s);
  }

  // With no start the line says connecting and the seconds are ignored, as the 9 in the first two
  // rows shows. With one, the clock follows the form of the page's subtitle and stops at 00:00
  // when now lies before the start.
  void inCallBarLines_data()
  {
    const QDateTime since(QDate(2026, 3, 1), QTime(10, 0));
    QTest::addColumn<QString>("title");
    QTest::addColumn<std::optional<QDateTime>>("start");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<bool>("persian");
    QTest::addColumn<QString>("line");
    QTest::newRow("connecting") << u"Sara"_s << std::optional<QDateTime>() << qint64(9) << false
                                << u"Sara • Connecting… • Return to call"_s;
    QTest::newRow("connecting, Persian") << u"سارا"_s << std::optional<QDateTime>() << qint64(9)
                                         << true << u"سارا • در حال اتصال… • بازگشت به تماس"_s;
    QTest::newRow("65 s") << u"Team"_s << std::optional(since) << qint64(65) << false
                          << u"Team • 01:05 • Return to call"_s;
    QTest::newRow("65 s, Persian") << u"تیم"_s << std::optional(since) << qint64(65) << true
                                   << u"تیم • ۰۱:۰۵ • بازگشت به تماس"_s;
    QTest::newRow("over an hour") << u"Team"_s << std::optional(since) << qint64(3725) << false
                                  << u"Team • 1:02:05 • Return to call"_s;
    // An empty title keeps its place, so the line opens with the separator. This differs from the
    // rows of the calls list, where an empty part goes together with its separator.
    QTest::newRow("no room row") << QString() << std::optional(since) << qint64(0) << false
                                 << u" • 00:00 • Return to call"_s;
    QTest::newRow("a clock behind the start") << u"Team"_s << std::optional(since) << qint64(-5)
                                              << false << u"Team • 00:00 • Return to call"_s;
  }

  void inCallBarLines()
  {
    QFETCH(QString, title);
    QFETCH(std::optional<QDateTime>, start);
    QFETCH(qint64, seconds);
    QFETCH(bool, persian);
    QFETCH(QString, line);
    // This must be the same moment as the start in the table, since the seconds column counts from
    // it.
    const QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(10, 0)).addSecs(seconds);
    QCOMPARE(inCallBarLine(title, start, now, persian ? static_cast<const S&>(fa) : en), line);
  }
};

// No application object is created, so code tested here must not need one. The moc include below
// has to stay, because the class with Q_OBJECT is defined in this source file.
QTEST_APPLESS_MAIN(TestCallsRules)
#include "tst_calls_rules.moc"
