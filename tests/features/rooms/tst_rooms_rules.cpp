// The chats list's rules: sorting, pinned rooms first, the leading items, folder membership and
// the folder bar, the stored folders (their rooms each account's own), the rows' flags and
// previews, system texts and the fling between folders.

#include "account/session_notifier.h"
#include "await.h"
#include "base/prefs_store.h"
#include "features/rooms/folders.h"
#include "features/rooms/rooms_rules.h"
#include "features/rooms/rooms_scroll.h"
#include "l10n/app_calendar.h"
#include "support/signed_in_window.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::rooms;

namespace {

// The tests take these by reference or pointer: lang() returns one of them and listColumnsSuffice
// loops over their addresses. They therefore live at namespace scope, for as long as the program
// runs.
const SEn en;
const SFa fa;

// Any code but "fa" gives English, an unknown or misspelt one included, so a typing slip in a
// language column runs the row in English instead of failing. The result is a reference to the
// shared base type, which the rules take.
const S& lang(const QString& code)
{
  if (code == u"fa")
    return fa;
  return en;
}

/// A room from a compact description: "id:type[:name]".
db::Room room(qint64 id, const QString& type, const QString& name = {})
{
  // Whatever is not set here keeps the default of db::Room, so a test states just the fields its
  // rule reads. With no name given, a dm or secret chat still gets an empty string in the optional
  // peerName, not an absent one; the cases about a missing peer reset it themselves afterwards.
  db::Room r;
  r.id = id;
  r.type = type;
  if (type == u"dm" || type == u"secret")
    r.peerName = name;
  else
    r.name = name;
  return r;
}

// Order and duplicates are kept, so comparing the result checks the sequence as well as the
// members, and a failed comparison prints short ids instead of whole rooms.
QList<qint64> idsOf(const QList<db::Room>& rooms)
{
  QList<qint64> ids;
  for (const db::Room& r : rooms)
    ids.append(r.id);
  return ids;
}

// Keeps the order of the folders, which the tests of storing and of the bar depend on.
QStringList folderIds(const QList<ChatFolder>& folders)
{
  QStringList ids;
  for (const ChatFolder& f : folders)
    ids.append(f.id);
  return ids;
}

// A moment in March 2026, in UTC so that the expected orders do not hang on the machine's time
// zone: at(10) is 10 March, 12:00. The day has to be 1 to 31 and the hour 0 to 23, since QDateTime
// turns invalid outside them.
QDateTime at(int day, int hour = 12)
{
  return QDateTime(QDate(2026, 3, day), QTime(hour, 0), Qt::UTC);
}

} // namespace

// Qt Test pairs a slot with its data by name: for sortByActivity it first calls
// sortByActivity_data and then runs the slot once for each row added there. A pair has to be
// renamed together. There is no init or cleanup between rows, so a test that changes the process,
// as the ones setting TZ do, has to put it back itself.
class TestRoomsRules : public QObject
{
  Q_OBJECT

private slots:
  void sortByActivity_data();
  void sortByActivity();
  void sortByName_data();
  void sortByName();
  void sortKeepsInput();
  void activityKeys_data();
  void activityKeys();
  void pinnedFirst_data();
  void pinnedFirst();
  void placesFollowTheRules_data();
  void placesFollowTheRules();
  void leading_data();
  void leading();
  void membership_data();
  void membership();
  void visible_data();
  void visible();
  void unreadCounts();
  void folderViewInOnePass_data();
  void folderViewInOnePass();
  void countsFollowTheRule();
  void parsing_data();
  void parsing();
  void jsonRoundTrip();
  void putMovesToEnd();
  void secondWindowKeepsFolder();
  void handPickedRoomsPerAccount_data();
  void handPickedRoomsPerAccount();
  void roomsFromBeforeGoToTheFirstAccount();
  void roomsGoWithTheAccount();
  void selection();
  void flags_data();
  void flags();
  void previews_data();
  void previews();
  void systemTexts_data();
  void systemTexts();
  void durations_data();
  void durations();
  void fling_data();
  void fling();
  void slide_data();
  void slide();
  void scrollPositions();
  void names_data();
  void names();
  void listColumnsSuffice_data();
  void listColumnsSuffice();
};

void TestRoomsRules::sortByActivity_data()
{
  QTest::addColumn<QList<db::Room>>("rooms");
  QTest::addColumn<QList<qint64>>("order");

  db::Room a = room(1, u"group"_s, u"A"_s);
  a.lastMessageAt = at(5);
  db::Room b = room(2, u"group"_s, u"B"_s);
  b.lastMessageAt = at(7);
  // With a and b at 5 and 7 March, this room's creation on the 6th has to put it between them,
  // giving 2, 3, 1. Were creation ignored, it would fall to the end with the undated ones.
  db::Room c = room(3, u"group"_s, u"C"_s); // no messages: its creation
  c.createdAt = at(6);
  db::Room d = room(4, u"group"_s, u"D"_s); // neither: 1 January 2000
  db::Room old = room(5, u"group"_s, u"E"_s);
  old.createdAt = QDateTime(QDate(1999, 6, 1), QTime(0, 0), Qt::UTC);
  QTest::newRow("newest first") << QList{a, b} << QList<qint64>{2, 1};
  QTest::newRow("created_at only") << QList{a, b, c} << QList<qint64>{2, 3, 1};
  QTest::newRow("no dates after every later date") << QList{d, a, old} << QList<qint64>{1, 4, 5};
  db::Room a2 = a;
  a2.id = 9;
  db::Room a3 = a;
  a3.id = 7;
  // The three rooms share one time and are handed over as 9, 1, 7. A sort that merely kept the
  // given order of equals would return them like that; the expected 1, 7, 9 needs the id as the
  // second key.
  QTest::newRow("ties by id") << QList{a2, a, a3} << QList<qint64>{1, 7, 9};
}

void TestRoomsRules::sortByActivity()
{
  QFETCH(QList<db::Room>, rooms);
  QFETCH(QList<qint64>, order);
  Preferences p;
  p.sortBy = SortBy::activity;
  QCOMPARE(idsOf(sortRooms(rooms, p, en)), order);
}

void TestRoomsRules::sortByName_data()
{
  QTest::addColumn<QString>("language");
  QTest::addColumn<QList<db::Room>>("rooms");
  QTest::addColumn<QList<qint64>>("order");

  // The saved room has no name of its own and sorts by its title in the interface's language, so
  // the same four rooms give two orders. In English the title falls between "Rain" and the Persian
  // name; in Persian it starts with "پ" and comes after it.
  const QList<db::Room> saved{room(1, u"saved"_s), room(2, u"group"_s, u"Rain"_s),
                              room(3, u"group"_s, u"apple"_s), room(4, u"group"_s, u"زرد"_s)};
  QTest::newRow("saved in English") << u"en"_s << saved << QList<qint64>{3, 2, 1, 4};
  // Code-unit order: "پ" (U+067E) comes after "ز" (U+0632).
  QTest::newRow("saved in Persian") << u"fa"_s << saved << QList<qint64>{3, 2, 4, 1};
  // The first letters are "ب" (U+0628), "ز" (U+0632) and "پ" (U+067E), which gives 5, 4, 1. The
  // Persian alphabet would put "پ" straight after "ب", so this row tells code-unit order from a
  // collation by language.
  const QList<db::Room> faSaved{room(1, u"saved"_s), room(4, u"group"_s, u"زرد"_s),
                                room(5, u"group"_s, u"باران"_s)};
  QTest::newRow("saved among Persian names") << u"fa"_s << faSaved << QList<qint64>{5, 4, 1};
  // With case set aside the names read alpha, alpha2, beta, beta. A case-sensitive order would
  // begin with both capitals, 2, 4, 3, 1. The two equal names stay as 1 before 4.
  QTest::newRow("case together") << u"en"_s
                                 << QList{room(1, u"group"_s, u"beta"_s),
                                          room(2, u"group"_s, u"Alpha"_s),
                                          room(3, u"group"_s, u"alpha2"_s),
                                          room(4, u"group"_s, u"Beta"_s)}
                                 << QList<qint64>{2, 3, 1, 4};
  // The type of a room plays no part, just the name shown for it. Latin letters have lower code
  // units than Persian ones, so Amir and Zed lead, followed by "آ" (U+0622) and "ژ" (U+0698): 4,
  // 2, 3, 1.
  QTest::newRow("Latin before Persian; dm by peer")
      << u"fa"_s
      << QList{room(1, u"dm"_s, u"ژاله"_s), room(2, u"dm"_s, u"Zed"_s),
               room(3, u"channel"_s, u"آفتاب"_s), room(4, u"secret"_s, u"Amir"_s)}
      << QList<qint64>{4, 2, 3, 1};
  db::Room noPeer = room(6, u"dm"_s);
  // room() has left an empty string here; resetting it makes the name truly absent. It has to sort
  // like an empty name, ahead of "a", without the missing value being read.
  noPeer.peerName.reset();
  QTest::newRow("missing peer name first")
      << u"en"_s << QList{room(2, u"group"_s, u"a"_s), noPeer} << QList<qint64>{6, 2};
}

void TestRoomsRules::sortByName()
{
  QFETCH(QString, language);
  QFETCH(QList<db::Room>, rooms);
  QFETCH(QList<qint64>, order);
  Preferences p;
  p.sortBy = SortBy::name;
  QCOMPARE(idsOf(sortRooms(rooms, p, lang(language))), order);
}

void TestRoomsRules::activityKeys_data()
{
  QTest::addColumn<QByteArray>("zone");
  QTest::addColumn<QDate>("from");
  // Times read from the cache are local times made from seconds since the epoch: every 20
  // minutes over these days, the change of offset included, and their keys in one run.
  QTest::newRow("Berlin, spring") << QByteArray("Europe/Berlin") << QDate(2026, 3, 27);
  // When the clocks go back an hour of local time happens twice, so two instants an hour apart
  // show the same date and time of day. A key worked out from those alone would give both the same
  // number.
  QTest::newRow("Berlin, autumn") << QByteArray("Europe/Berlin") << QDate(2026, 10, 23);
  QTest::newRow("Santiago, autumn at midnight")
      << QByteArray("America/Santiago") << QDate(2026, 4, 3);
  // Here the skipped hour begins at midnight, so that day has no 00:00 in local time. Arithmetic
  // that starts from the beginning of a local day meets its hardest case in this row.
  QTest::newRow("Santiago, spring at midnight")
      << QByteArray("America/Santiago") << QDate(2026, 9, 4);
  // The offset never moves during these days but is three and a half hours, which catches
  // arithmetic that assumes whole hours.
  QTest::newRow("Tehran, no changes") << QByteArray("Asia/Tehran") << QDate(2026, 3, 19);
}

void TestRoomsRules::activityKeys()
{
  QFETCH(QByteArray, zone);
  QFETCH(QDate, from);
  // qgetenv gives an empty array both for an unset variable and for an empty one, so whether TZ
  // was set is asked separately. Without that the restore could leave an empty TZ where there was
  // none.
  const QByteArray oldZone = qgetenv("TZ");
  const bool hadZone = qEnvironmentVariableIsSet("TZ");
  // Local times follow TZ on Unix, so from here on the row's zone is the local zone of the whole
  // process, not just of the objects below.
  qputenv("TZ", zone);
  // QCOMPARE returns from the function when it fails, so the zone is restored by a guard and not
  // by a last statement. Otherwise one failing row would leave its zone to the tests that follow.
  const auto restore = qScopeGuard([&] {
    if (hadZone)
      qputenv("TZ", oldZone);
    else
      qunsetenv("TZ");
  });
  // One object serves the whole run, so anything it carries from one room to the next has to stay
  // right across a change of offset. Two references check it: the seconds the time was made from,
  // and activityKey, which takes each room on its own.
  ActivityKeys keys;
  const qint64 start = QDateTime(from, QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
  int checked = 0;
  // Instants advance evenly in UTC, whatever the local clock does, so the run covers both sides of
  // a change, the repeated hour and the skipped one. The start is midnight UTC of the row's date.
  for (qint64 secs = start; secs < start + 4 * 86400; secs += 1200) {
    db::Room r = room(1, u"group"_s, u"Team"_s);
    r.lastMessageAt = QDateTime::fromSecsSinceEpoch(secs);
    QCOMPARE(keys(r), secs * 1000);
    QCOMPARE(keys(r), activityKey(r));
    ++checked;
  }
  // Three steps an hour make 72 a day and 288 over the four days. The count shows that the loop
  // went through the whole range and did not pass by checking nothing.
  QCOMPARE(checked, 4 * 72);
  // Creation stands in for a missing last message; neither gives 1 January 2000, local time.
  db::Room created = room(2, u"dm"_s, u"Sara"_s);
  created.createdAt = QDateTime::fromSecsSinceEpoch(start + 3600);
  QCOMPARE(keys(created), (start + 3600) * 1000);
  const db::Room never = room(3, u"dm"_s, u"Ali"_s);
  QCOMPARE(keys(never), QDateTime(QDate(2000, 1, 1), QTime(0, 0)).toMSecsSinceEpoch());
  // A time in UTC is not a local one.
  db::Room utc = room(4, u"group"_s, u"News"_s);
  // 01:30 UTC is 5400 seconds after `start`, which is midnight UTC of the same date. Taken for a
  // local time, it would be off by the zone's offset, 12600 seconds in Tehran.
  utc.lastMessageAt = QDateTime(from, QTime(1, 30), Qt::UTC);
  QCOMPARE(keys(utc), (start + 5400) * 1000);
}

void TestRoomsRules::sortKeepsInput()
{
  // The ids stand in the opposite order to the names, so sorting has to turn the list round. If
  // sortRooms worked on the caller's data, the second comparison would see 1, 2 as well.
  const QList<db::Room> rooms{room(2, u"group"_s, u"b"_s), room(1, u"group"_s, u"a"_s)};
  Preferences p;
  p.sortBy = SortBy::name;
  const QList<db::Room> copy = rooms;
  QCOMPARE(idsOf(sortRooms(copy, p, en)), (QList<qint64>{1, 2}));
  QCOMPARE(idsOf(copy), (QList<qint64>{2, 1}));
}

void TestRoomsRules::pinnedFirst_data()
{
  QTest::addColumn<bool>("archive");
  QTest::addColumn<QList<qint64>>("order");
  QTest::newRow("pinned group first, in sort order") << false << QList<qint64>{2, 4, 1, 3, 5};
  QTest::newRow("archive keeps sort order") << true << QList<qint64>{1, 2, 3, 4, 5};
}

// The function expects a list that is already sorted and does no sorting of its own: it brings the
// favourites, here 2 and 4, to the front and keeps the order inside both parts. In the archive the
// same favourites stay where the sort put them.
void TestRoomsRules::pinnedFirst()
{
  QFETCH(bool, archive);
  QFETCH(QList<qint64>, order);
  QList<db::Room> rooms;
  for (qint64 id = 1; id <= 5; ++id) {
    db::Room r = room(id, u"group"_s, u"g"_s);
    r.favorite = id == 2 || id == 4;
    rooms.append(r);
  }
  // The namespace is spelled out because this slot has the same name and would hide the function.
  // The local variable `rooms` does not get in the way: before "::" the language looks up just
  // namespaces and types.
  QCOMPARE(idsOf(rooms::pinnedFirst(rooms, archive)), order);
}

void TestRoomsRules::placesFollowTheRules_data()
{
  QTest::addColumn<SortBy>("sort");
  QTest::addColumn<QString>("folder");
  // Two orders by four folders give eight rows, named like "name, groups". The archive is among
  // them because pinning works differently there.
  for (const SortBy sort : {SortBy::activity, SortBy::name})
    for (const QString& folder : {u"all"_s, u"groups"_s, u"unread"_s, u"archive"_s})
      QTest::newRow(qPrintable((sort == SortBy::name ? u"name, "_s : u"activity, "_s) + folder))
          << sort << folder;
}

// The model's rows come from the forms over places (positions in the list held): they give the
// rooms, in the order, that the forms over rooms give.
void TestRoomsRules::placesFollowTheRules()
{
  QFETCH(SortBy, sort);
  QFETCH(QString, folder);
  QList<db::Room> rooms;
  // The remainders spread the properties over the rooms: every third is a dm, 5, 10, 15 and 20 are
  // pinned, 7, 14 and 21 archived, every fourth has unread messages. As 7 and 24 share no factor,
  // the 24 names all differ, and the pairs of day and hour would repeat only after 45 ids.
  for (qint64 id = 1; id <= 24; ++id) {
    db::Room r = room(id, id % 3 ? u"group"_s : u"dm"_s, u"Room %1"_s.arg((id * 7) % 24));
    r.lastMessageAt = at(1 + int(id % 9), int(id % 5));
    r.favorite = id % 5 == 0;
    r.archived = id % 7 == 0;
    r.unread = id % 4 == 0 ? 3 : 0;
    rooms.append(r);
  }
  // Index 3 is the room with id 4, which now has no date at all and counts as the year 2000. Index
  // 4 is the one with id 5, which goes by its creation on 3 March.
  rooms[3].lastMessageAt.reset(); // creation or neither
  rooms[4].lastMessageAt.reset();
  rooms[4].createdAt = at(3);
  Preferences p;
  p.sortBy = sort;
  // These point into `rooms`, so that list must not grow or detach from here on; the loop goes
  // through std::as_const for that reason. keys.at(i) belongs to held.at(i), the pairing
  // sortedPlaces relies on.
  QList<const db::Room*> held;
  QList<qint64> keys;
  for (const db::Room& r : std::as_const(rooms)) {
    held.append(&r);
    keys.append(activityKey(r));
  }
  // A copy of the pointers is sorted while `held` keeps the given order, because the places that
  // come back are positions in `held`.
  QList<const db::Room*> sorted = held;
  sortRoomRefs(sorted, p, en);
  // The keys may be worked out beforehand or left out: an empty list has to give the same order as
  // the full one, also when the sort goes by name.
  for (const QList<qint64>& given : {keys, QList<qint64>{}}) {
    const QList<qsizetype> order = sortedPlaces(held, p, en, given);
    QCOMPARE(order.size(), held.size());
    for (qsizetype i = 0; i < order.size(); ++i)
      QCOMPARE(held.at(order.at(i))->id, sorted.at(i)->id);
  }
  // Points into `folders`, or at `archive` below, so both are named objects that outlive it.
  // Looping over the returned list directly would leave the pointer dangling.
  const ChatFolder* chosen = nullptr;
  const QList<ChatFolder> folders = builtInFolders(en);
  for (const ChatFolder& f : folders)
    if (f.id == folder)
      chosen = &f;
  // Used when the built-in list has no folder of the row's id. The fields are, in order, the id,
  // the name, the kinds, the rooms picked by hand and whether it is built in.
  const ChatFolder archive{u"archive"_s, u"Archive"_s, {}, {}, true};
  if (!chosen)
    chosen = &archive;
  const QList<const db::Room*> in = roomsIn(*chosen, sorted);
  // From here on places are positions in `sorted`, no longer in `held`. Comparing the pointers
  // behind them checks for the very same room object, not for an equal one.
  const QList<qsizetype> inPlaces = placesIn(*chosen, sorted);
  QCOMPARE(inPlaces.size(), in.size());
  for (qsizetype i = 0; i < in.size(); ++i)
    QCOMPARE(sorted.at(inPlaces.at(i)), in.at(i));
  const bool archiveView = folder == u"archive";
  const QList<const db::Room*> shown = rooms::pinnedFirst(in, archiveView);
  // This form takes the list the places refer to as well, since the numbers alone do not say which
  // rooms are pinned. It returns the same places in another order.
  const QList<qsizetype> shownPlaces = rooms::pinnedFirst(sorted, inPlaces, archiveView);
  QCOMPARE(shownPlaces.size(), shown.size());
  for (qsizetype i = 0; i < shown.size(); ++i)
    QCOMPARE(sorted.at(shownPlaces.at(i)), shown.at(i));
  // The loops above compare nothing when a view is empty. This makes sure that every combination
  // of order and folder really had rooms to compare.
  QVERIFY(!shown.isEmpty());
}

void TestRoomsRules::leading_data()
{
  QTest::addColumn<QString>("folder");
  QTest::addColumn<int>("sorted");
  QTest::addColumn<int>("inFolder");
  QTest::addColumn<bool>("sponsorHeld");
  QTest::addColumn<bool>("stories");
  QTest::addColumn<int>("hint");
  QTest::addColumn<bool>("sponsor");
  QTest::addColumn<bool>("empty");

  using H = LeadingItems::ArchiveHint;
  // With no rooms in the whole list (`sorted` is 0) the text for an empty folder stays away; it is
  // meant for a folder that is empty while others are not. The stories still head the folder
  // "all".
  QTest::newRow("no rooms") << u"all"_s << 0 << 0 << false << true << int(H::none) << false
                            << false;
  QTest::newRow("no rooms, sponsor")
      << u"all"_s << 0 << 0 << true << true << int(H::none) << true << false;
  QTest::newRow("empty folder") << u"groups"_s << 3 << 0 << true << false << int(H::none) << false
                                << true;
  QTest::newRow("sponsor only in all")
      << u"unread"_s << 3 << 2 << true << false << int(H::none) << false << false;
  // Three rooms exist and none is in "all", as when each is archived. A sponsor held then fills
  // the space and the empty text is dropped; the next row takes the sponsor away and the text
  // returns.
  QTest::newRow("sponsor in place of empty text")
      << u"all"_s << 3 << 0 << true << true << int(H::none) << true << false;
  QTest::newRow("sponsor dismissed")
      << u"all"_s << 3 << 0 << false << true << int(H::none) << false << true;
  // The archive has its own hint in both states, so the general empty text is not shown on top of
  // it. With one room in it, the hint changes from `empty` to `explain`.
  QTest::newRow("empty archive") << u"archive"_s << 3 << 0 << false << false << int(H::empty)
                                 << false << false;
  QTest::newRow("archive with rooms")
      << u"archive"_s << 3 << 1 << false << false << int(H::explain) << false << false;
  // With no rooms anywhere the archive stays bare: neither its hint nor the text for an empty
  // folder.
  QTest::newRow("archive, no rooms at all")
      << u"archive"_s << 0 << 0 << false << false << int(H::none) << false << false;
}

void TestRoomsRules::leading()
{
  QFETCH(QString, folder);
  QFETCH(int, sorted);
  QFETCH(int, inFolder);
  QFETCH(bool, sponsorHeld);
  QFETCH(bool, stories);
  QFETCH(int, hint);
  QFETCH(bool, sponsor);
  QFETCH(bool, empty);
  const LeadingItems items = leadingItems(folder, sorted, inFolder, sponsorHeld);
  QCOMPARE(items.stories, stories);
  // Enumerations travel through the data table as plain int, here and in the previews, so the
  // column needs no type of its own.
  QCOMPARE(int(items.archiveHint), hint);
  QCOMPARE(items.sponsor, sponsor);
  QCOMPARE(items.emptyFolder, empty);
}

void TestRoomsRules::membership_data()
{
  QTest::addColumn<ChatFolder>("folder");
  QTest::addColumn<db::Room>("room");
  QTest::addColumn<bool>("in");

  const auto builtIn = [](const QString& id) {
    for (const ChatFolder& f : builtInFolders(en))
      if (f.id == id)
        return f;
    // For an id that the built-in list does not hold, a bare folder is made with no kinds and no
    // rooms. Membership then has to follow from the id and the built-in flag alone.
    return ChatFolder{id, id, {}, {}, true};
  };
  db::Room group = room(7, u"group"_s, u"G"_s);
  db::Room archivedGroup = group;
  archivedGroup.archived = true;
  // Lists the room with id 7, which is both `group` and `archivedGroup`. Archiving wins over the
  // choice by hand: the same id is in while unarchived and out once archived.
  const ChatFolder chosen{u"f1"_s, u"Mine"_s, {}, {7}, false};
  QTest::newRow("chosen by hand") << chosen << group << true;
  QTest::newRow("archived, chosen by hand") << chosen << archivedGroup << false;
  QTest::newRow("archived not in all") << builtIn(u"all"_s) << archivedGroup << false;
  QTest::newRow("archived in archive") << builtIn(u"archive"_s) << archivedGroup << true;
  QTest::newRow("unarchived not in archive") << builtIn(u"archive"_s) << group << false;
  QTest::newRow("calls takes nothing") << builtIn(u"calls"_s) << group << false;
  QTest::newRow("secret not personal")
      << builtIn(u"personal"_s) << room(1, u"secret"_s, u"S"_s) << false;
  QTest::newRow("saved personal") << builtIn(u"personal"_s) << room(1, u"saved"_s) << true;
  QTest::newRow("person personal") << builtIn(u"personal"_s) << room(1, u"dm"_s, u"P"_s) << true;
  db::Room bot = room(2, u"dm"_s, u"B"_s);
  bot.peerIsBot = true;
  QTest::newRow("bot not personal") << builtIn(u"personal"_s) << bot << false;
  QTest::newRow("bot in bots") << builtIn(u"bots"_s) << bot << true;
  QTest::newRow("bridged") << builtIn(u"bridged"_s) << room(3, u"bridged"_s, u"W"_s) << true;
  QTest::newRow("channel") << builtIn(u"channels"_s) << room(3, u"channel"_s, u"C"_s) << true;
  // Kinds are joined by "or", not by "and". A read group gets in as a group, a dm through its
  // three unread messages and a channel through its mark, while a read dm matches neither kind.
  const ChatFolder groupsUnread{u"f2"_s, u"GU"_s, {u"groups"_s, u"unread"_s}, {}, false};
  db::Room unreadDm = room(4, u"dm"_s, u"U"_s);
  unreadDm.unread = 3;
  db::Room marked = room(5, u"channel"_s, u"M"_s);
  marked.markedUnread = true;
  QTest::newRow("groups+unread: group") << groupsUnread << group << true;
  QTest::newRow("groups+unread: unread dm") << groupsUnread << unreadDm << true;
  QTest::newRow("groups+unread: marked channel") << groupsUnread << marked << true;
  QTest::newRow("groups+unread: read dm") << groupsUnread << room(6, u"dm"_s, u"R"_s) << false;
  // A kind this program does not know matches nothing. The folder stays empty instead of taking in
  // every room, as the row after it also asks of a folder with neither kinds nor rooms.
  const ChatFolder unknown{u"f3"_s, u"X"_s, {u"stars"_s}, {}, false};
  QTest::newRow("unknown kind") << unknown << group << false;
  QTest::newRow("empty user folder")
      << ChatFolder{u"f4"_s, u"E"_s, {}, {}, false} << group << false;
  // A room of an unknown type has no kind folder to go to, so "all" is where it must still turn
  // up.
  QTest::newRow("unknown type in all") << builtIn(u"all"_s) << room(8, u"forum"_s, u"F"_s) << true;
}

void TestRoomsRules::membership()
{
  QFETCH(ChatFolder, folder);
  // The column's name makes this a local variable that hides the helper room() for the rest of the
  // function.
  QFETCH(db::Room, room);
  QFETCH(bool, in);
  QCOMPARE(folder.includes(room), in);
}

void TestRoomsRules::visible_data()
{
  QTest::addColumn<QString>("language");
  QTest::addColumn<QList<db::Room>>("rooms");
  QTest::addColumn<QStringList>("ids");
  QTest::addColumn<QStringList>("names");

  const ChatFolder user{u"f9"_s, u"Work"_s, {}, {}, false};
  db::Room bot = room(3, u"dm"_s, u"B"_s);
  bot.peerIsBot = true;
  db::Room archivedChannel = room(4, u"channel"_s, u"C"_s);
  archivedChannel.archived = true;
  // All, calls, unread and archive are in the bar in each of these rows, even when empty. A folder
  // for a kind of room appears when some room falls into it, here just the personal one. The
  // user's folder comes last.
  QTest::newRow("only people") << u"en"_s
                               << QList{room(1, u"dm"_s, u"A"_s), room(2, u"dm"_s, u"B"_s)}
                               << QStringList{u"all"_s,      u"calls"_s,   u"unread"_s,
                                              u"personal"_s, u"archive"_s, u"f9"_s}
                               << QStringList{u"All"_s,      u"Calls"_s,   u"Unread"_s,
                                              u"Personal"_s, u"Archive"_s, u"Work"_s};
  // One room of every kind brings out the full bar and with it the order of the built-in folders.
  // Their names follow the language; the user's "Work" stays as it was typed.
  QTest::newRow("every kind, Persian")
      << u"fa"_s
      << QList{room(1, u"dm"_s, u"A"_s), room(2, u"group"_s, u"G"_s), bot,
               room(5, u"channel"_s, u"C"_s), room(6, u"bridged"_s, u"W"_s)}
      << QStringList{u"all"_s,      u"calls"_s, u"unread"_s,  u"personal"_s, u"groups"_s,
                     u"channels"_s, u"bots"_s,  u"bridged"_s, u"archive"_s,  u"f9"_s}
      << QStringList{u"همه"_s,
                     u"تماس‌ها"_s,
                     u"نخوانده"_s,
                     u"شخصی"_s,
                     u"گروه‌ها"_s,
                     u"کانال‌ها"_s,
                     u"ربات‌ها"_s,
                     u"پیام‌رسان‌های دیگر"_s,
                     u"بایگانی"_s,
                     u"Work"_s};
  // An archived room belongs to no kind folder, so the one channel here does not bring out
  // "channels". It is reached through the archive.
  QTest::newRow("archived channel hides channels")
      << u"en"_s << QList{archivedChannel}
      << QStringList{u"all"_s, u"calls"_s, u"unread"_s, u"archive"_s, u"f9"_s}
      << QStringList{u"All"_s, u"Calls"_s, u"Unread"_s, u"Archive"_s, u"Work"_s};
}

void TestRoomsRules::visible()
{
  QFETCH(QString, language);
  QFETCH(QList<db::Room>, rooms);
  QFETCH(QStringList, ids);
  QFETCH(QStringList, names);
  const QList<ChatFolder> v =
      visibleFolders(lang(language), {ChatFolder{u"f9"_s, u"Work"_s, {}, {}, false}}, rooms);
  QCOMPARE(folderIds(v), ids);
  QStringList got;
  for (const ChatFolder& f : v)
    got.append(f.name);
  QCOMPARE(got, names);
  // The last entry is the user's folder. An id that is not in the bar, such as that of a folder
  // deleted or hidden since, falls back to the first one instead of giving a negative index.
  QCOMPARE(currentFolderIndex(v, u"f9"_s), v.size() - 1);
  QCOMPARE(currentFolderIndex(v, u"gone"_s), 0);
  // The bar of the list gives the same entries, each room looked at once.
  QList<const db::Room*> refs;
  for (const db::Room& r : std::as_const(rooms))
    refs.append(&r);
  QStringList bar;
  for (const FolderEntry& e :
       folderBar(lang(language), {ChatFolder{u"f9"_s, u"Work"_s, {}, {}, false}}, refs))
    bar.append(e.folder.name);
  QCOMPARE(bar, names);
}

void TestRoomsRules::unreadCounts()
{
  // What is counted is rooms, not messages: the four unread messages here add one to a folder's
  // number.
  db::Room a = room(1, u"group"_s, u"A"_s);
  a.unread = 4;
  db::Room silent = room(2, u"group"_s, u"B"_s);
  silent.unread = 2;
  silent.notifyLevel = u"none"_s;
  // Being muted until a time and having notifyLevel "none" are told apart: this room still counts
  // although it is muted for three more days, while the one above does not.
  db::Room mutedForNow = room(3, u"group"_s, u"C"_s);
  mutedForNow.markedUnread = true;
  // Taken from the real clock because unreadCount is given no time to compare with; a fixed date
  // would end up in the past.
  mutedForNow.muteUntil = QDateTime::currentDateTimeUtc().addDays(3);
  db::Room archived = room(4, u"dm"_s, u"D"_s);
  archived.unread = 1;
  archived.archived = true;
  const QList<db::Room> rooms{a, silent, mutedForNow, archived, room(5, u"group"_s, u"E"_s)};
  const QList<ChatFolder> v = visibleFolders(en, {}, rooms);
  QHash<QString, qsizetype> counts;
  for (const ChatFolder& f : v)
    counts.insert(f.id, unreadCount(f, rooms));
  // Rooms 1 and 3 make the 2 in "all", "groups" and "unread". Room 2 is silenced, room 5 has
  // nothing unread, and room 4, being archived, counts in the archive alone.
  QCOMPARE(counts.value(u"all"_s), 2);
  QCOMPARE(counts.value(u"groups"_s), 2);
  QCOMPARE(counts.value(u"unread"_s), 2);
  QCOMPARE(counts.value(u"archive"_s), 1);
  QCOMPARE(counts.value(u"calls"_s), 0);
  // The bar's counts are these, user folders of kinds and of chosen rooms among them.
  const QList<ChatFolder> user{ChatFolder{u"f1"_s, u"Mine"_s, {u"groups"_s}, {4}, false},
                               ChatFolder{u"f2"_s, u"Picked"_s, {}, {1, 2, 4}, false},
                               ChatFolder{u"f3"_s, u"Fresh"_s, {u"unread"_s}, {}, false}};
  QList<const db::Room*> refs;
  for (const db::Room& r : rooms)
    refs.append(&r);
  const QList<ChatFolder> withUser = visibleFolders(en, user, rooms);
  const QList<FolderEntry> bar = folderBar(en, user, refs);
  QCOMPARE(bar.size(), withUser.size());
  for (qsizetype i = 0; i < bar.size(); ++i) {
    QCOMPARE(bar.at(i).folder, withUser.at(i));
    QCOMPARE(bar.at(i).unread, unreadCount(withUser.at(i), rooms));
  }
  // The last entry is "Fresh", made of the kind "unread": rooms 1 and 3 are in it and count. The
  // archived room 4 does not get in although it has an unread message.
  QCOMPARE(bar.last().unread, 2);
}

void TestRoomsRules::folderViewInOnePass_data()
{
  QTest::addColumn<QString>("selected");
  QTest::addColumn<QList<ChatFolder>>("user");

  const QList<ChatFolder> user{ChatFolder{u"f1"_s, u"Mine"_s, {u"groups"_s}, {4}, false},
                               ChatFolder{u"f2"_s, u"Picked"_s, {}, {1, 2, 4}, false},
                               ChatFolder{u"f3"_s, u"Fresh"_s, {u"unread"_s}, {}, false}};
  // A user folder may carry a built-in one's id: the first shown of that id is the current.
  const QList<ChatFolder> sameIds{ChatFolder{u"bots"_s, u"Mine"_s, {u"groups"_s}, {}, false},
                                  ChatFolder{u"groups"_s, u"Picked"_s, {}, {1}, false}};
  // "channels" is not in this bar, as the only channel among the test's rooms is archived, and
  // "gone" is the id of no folder. Both have to fall back to the first entry, index 0, and give
  // that folder's rooms.
  for (const QString& id : {u"all"_s, u"calls"_s, u"unread"_s, u"groups"_s, u"channels"_s,
                            u"archive"_s, u"f1"_s, u"f2"_s, u"f3"_s, u"gone"_s})
    QTest::addRow("%s", qPrintable(id)) << id << user;
  // A bot and two groups among the rooms keep both built-in folders in the bar, where they stand
  // before the user's. They are found first, so their rooms are the ones given, not those the
  // user's folders would take.
  for (const QString& id : {u"bots"_s, u"groups"_s})
    QTest::addRow("same id as built-in %s", qPrintable(id)) << id << sameIds;
  // No room is bridged, so the selected folder is hidden and, with no user folders either, the
  // view is that of "all".
  QTest::newRow("no user folders, hidden built-in") << u"bridged"_s << QList<ChatFolder>{};
}

void TestRoomsRules::folderViewInOnePass()
{
  QFETCH(QString, selected);
  QFETCH(QList<ChatFolder>, user);
  db::Room a = room(1, u"group"_s, u"A"_s);
  a.unread = 4;
  db::Room silent = room(2, u"group"_s, u"B"_s);
  silent.unread = 2;
  silent.notifyLevel = u"none"_s;
  db::Room archived = room(4, u"channel"_s, u"D"_s);
  archived.unread = 1;
  archived.archived = true;
  db::Room marked = room(5, u"dm"_s, u"E"_s);
  marked.markedUnread = true;
  db::Room bot = room(6, u"dm"_s, u"F"_s);
  bot.peerIsBot = true;
  // The ids skip 3, so from the third room on an id and a position differ by more than one: the
  // archived room with id 4 is at place 2. A view that mixed up the two would not match.
  const QList<db::Room> rooms{a, silent, archived, marked, bot, room(7, u"saved"_s)};
  QList<const db::Room*> refs;
  for (const db::Room& r : rooms)
    refs.append(&r);
  // The same as the bar, the index of the selection in it and the places of its rooms.
  const QList<FolderEntry> bar = folderBar(en, user, refs);
  QList<ChatFolder> visible;
  for (const FolderEntry& e : bar)
    visible.append(e.folder);
  const qsizetype current = currentFolderIndex(visible, selected);
  const FolderView view = folderView(en, user, refs, selected);
  QCOMPARE(view.bar.size(), bar.size());
  for (qsizetype i = 0; i < bar.size(); ++i) {
    QCOMPARE(view.bar.at(i).folder, bar.at(i).folder);
    QCOMPARE(view.bar.at(i).unread, bar.at(i).unread);
  }
  QCOMPARE(view.current, current);
  // The folder is taken at `current`, after any fallback, and not looked up by the selected id,
  // which may not be in the bar at all.
  QCOMPARE(view.places, placesIn(visible.at(current), refs));
}

void TestRoomsRules::countsFollowTheRule()
{
  // A room of every combination of what membership and counts read, and a folder of every set
  // of kinds, some naming rooms by hand (archived ones, a missing one and one twice among
  // them), and user folders whose ids are "all" and "archive": the bar's counts and a folder's
  // places are those of the rule applied room by room.
  QList<db::Room> rooms;
  // Seven types (one of them empty), two states of the archive, three of unread, bot or not and
  // three notify levels make 252 rooms. Ids run from 1 without gaps, so the folders below can name
  // rooms by number.
  for (const QString& type :
       {u"dm"_s, u"saved"_s, u"group"_s, u"channel"_s, u"bridged"_s, u"secret"_s, QString()})
    for (bool archived : {false, true})
      for (int unread : {0, 2, -1})
        for (bool bot : {false, true})
          for (const QString& notify : {QString(), u"none"_s, u"all"_s}) {
            db::Room r = room(rooms.size() + 1, type, u"R"_s);
            r.archived = archived;
            // -1 in the loop stands for a room marked unread by hand with no unread messages: the
            // count is cut to 0 and the mark is set instead. A negative count never reaches a
            // room.
            r.unread = std::max(unread, 0);
            r.markedUnread = unread < 0;
            r.peerIsBot = bot;
            r.notifyLevel = notify;
            rooms.append(r);
          }
  QList<const db::Room*> refs;
  for (const db::Room& r : std::as_const(rooms))
    refs.append(&r);
  const QStringList kinds{u"unread"_s,   u"personal"_s, u"groups"_s,
                          u"channels"_s, u"bots"_s,     u"bridged"_s};
  QList<ChatFolder> user;
  // Each bit of `set` switches one kind on, so the six kinds give 64 folders, f0 to f63. Set 5,
  // binary 101, has "unread" and "groups"; set 0 has no kinds and takes no rooms.
  for (int set = 0; set < (1 << kinds.size()); ++set) {
    ChatFolder f{u"f%1"_s.arg(set), u"F"_s, {}, {}, false};
    for (qsizetype k = 0; k < kinds.size(); ++k)
      if (set & (1 << k))
        f.kinds.append(kinds.at(k));
    if (set % 3 == 1) {
      // Every third set names rooms by hand, every eleventh from a varying start: set 10 begins at
      // 10 % 7 + 1 = 4 and goes on with 15, 26 and so forth. The start is at most 7, so the list
      // is never empty and first() below is valid.
      for (qint64 id = set % 7 + 1; id <= rooms.size(); id += 11)
        f.rooms.append(id);
      // 9999 is no room's id, and the first id is named a second time. Neither may raise a count
      // or add a place.
      f.rooms.append({9999, f.rooms.first()});
    }
    user.append(f);
  }
  // These share an id with a built-in folder without being one. The special treatment of "all" and
  // "archive" has to come from the built-in flag, not from the id alone.
  user.append(ChatFolder{u"all"_s, u"A"_s, {}, {3, 4}, false});
  user.append(ChatFolder{u"archive"_s, u"B"_s, {u"groups"_s}, {1, 2, 3}, false});
  user.append(ChatFolder{u"picked"_s, u"C"_s, {}, {5, 7, 13, 5}, false});

  const QList<ChatFolder> visible = visibleFolders(en, user, refs);
  const QList<FolderEntry> bar = folderBar(en, user, refs);
  QCOMPARE(bar.size(), visible.size());
  for (qsizetype i = 0; i < bar.size(); ++i) {
    QCOMPARE(bar.at(i).folder, visible.at(i));
    QCOMPARE(bar.at(i).unread, unreadCount(visible.at(i), refs));
  }
  for (const ChatFolder& f : user) {
    const FolderView view = folderView(en, user, refs, f.id);
    // For the user's "all" and "archive" the bar holds two folders of that id and the built-in
    // one, standing first, is current. So just the id is compared with `f`, and the rule is
    // applied to the folder actually shown.
    const ChatFolder& shown = view.bar.at(view.current).folder;
    QVERIFY2(shown.id == f.id, qPrintable(f.id));
    QCOMPARE(view.places, placesIn(shown, refs));
    // The rule in its plainest form, each room asked in turn. This also fixes the shape of
    // `places`: rising positions, each at most once, even when the folder names a room twice.
    QList<qsizetype> one;
    for (qsizetype i = 0; i < refs.size(); ++i)
      if (shown.includes(*refs.at(i)))
        one.append(i);
    QCOMPARE(view.places, one);
  }
  for (const QString& id :
       {u"unread"_s, u"personal"_s, u"groups"_s, u"channels"_s, u"bots"_s, u"bridged"_s}) {
    // Without user folders to interfere, each kind is selected on its own. The rooms above contain
    // every kind, so none of these folders is hidden and the id must come back unchanged.
    const FolderView view = folderView(en, {}, refs, id);
    QCOMPARE(view.bar.at(view.current).folder.id, id);
    QCOMPARE(view.places, placesIn(view.bar.at(view.current).folder, refs));
  }
}

void TestRoomsRules::parsing_data()
{
  QTest::addColumn<QString>("json");
  QTest::addColumn<QStringList>("ids");
  QTest::addColumn<QString>("firstKinds");
  QTest::addColumn<QList<qint64>>("firstRooms");

  QTest::newRow("full")
      << uR"([{"id":"f1","name":"A","kinds":["groups","unread"],"rooms":[5,6]}])"_s
      << QStringList{u"f1"_s} << u"groups,unread"_s << QList<qint64>{5, 6};
  QTest::newRow("room id as text: none") << uR"([{"id":"f1","name":"A","rooms":[5,"6"]}])"_s
                                         << QStringList{} << QString() << QList<qint64>{};
  // Absent parts are no error: a folder needs just its id, and a missing name, kinds or rooms is
  // read as empty.
  QTest::newRow("missing parts") << uR"([{"id":"f1"},{"id":"f2","name":"B"}])"_s
                                 << QStringList{u"f1"_s, u"f2"_s} << QString() << QList<qint64>{};
  // Kinds are read leniently, unlike ids and rooms: a number or a boolean becomes its text, "3" or
  // "true", and the folder is kept. As kinds they match no room, just like any unknown one.
  QTest::newRow("kinds not texts") << uR"([{"id":"f1","kinds":[3,true,"bots"]}])"_s
                                   << QStringList{u"f1"_s} << u"3,true,bots"_s << QList<qint64>{};
  // One entry that cannot be read discards the good one beside it as well. The list is taken whole
  // or not at all, so a stored value is never half loaded.
  QTest::newRow("id not text: none")
      << uR"([{"id":"f1"},{"id":7}])"_s << QStringList{} << QString() << QList<qint64>{};
  QTest::newRow("element not object")
      << uR"([{"id":"f1"},3])"_s << QStringList{} << QString() << QList<qint64>{};
  QTest::newRow("not an array") << uR"({"id":"f1"})"_s << QStringList{} << QString()
                                << QList<qint64>{};
  QTest::newRow("not JSON") << u"[{"_s << QStringList{} << QString() << QList<qint64>{};
  // JSON has a single number type, so 1.5 parses as valid JSON; it is refused as a room id instead
  // of being cut to 1, which would name another room.
  QTest::newRow("fractional room id")
      << uR"([{"id":"f1","rooms":[1.5]}])"_s << QStringList{} << QString() << QList<qint64>{};
}

void TestRoomsRules::parsing()
{
  QFETCH(QString, json);
  QFETCH(QStringList, ids);
  QFETCH(QString, firstKinds);
  QFETCH(QList<qint64>, firstRooms);
  const QList<ChatFolder> folders = parseFolders(json);
  QCOMPARE(folderIds(folders), ids);
  // Rows that expect nothing end here, since first() must not be called on an empty list. What is
  // parsed counts as the user's own, so the built-in flag has to be off.
  if (!folders.isEmpty()) {
    QCOMPARE(folders.first().kinds.join(u','), firstKinds);
    QCOMPARE(folders.first().rooms, firstRooms);
    QVERIFY(!folders.first().builtIn);
  }
}

void TestRoomsRules::jsonRoundTrip()
{
  // The rooms stand as 3, 1, 2 to show that their order is kept and not sorted. The second folder
  // has an empty name and empty lists, which have to come back as empty and not spoil the parsing.
  const QList<ChatFolder> folders{
      {u"f1"_s, u"کار"_s, {u"groups"_s, u"bridged"_s}, {3, 1, 2}, false},
      {u"f2"_s, QString(), {}, {}, false},
  };
  QCOMPARE(parseFolders(foldersJson(folders)), folders);
}

void TestRoomsRules::putMovesToEnd()
{
  // Declared before the store so that it is destroyed after it: the directory, which its
  // destructor deletes, is still there while the store exists. The store in turn outlives the
  // notifier, which holds a bare pointer to it.
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  auto store = PrefsStore::open(dir.filePath(u"p.json"_s));
  FoldersNotifier folders(store.get());
  QVERIFY(folders.folders().isEmpty());
  int changes = 0;
  connect(&folders, &FoldersNotifier::changed, this, [&changes] { ++changes; });
  folders.put({u"f1"_s, u"One"_s, {}, {}, false});
  folders.put({u"f2"_s, u"Two"_s, {}, {}, false});
  // An id already present is replaced and not doubled. The new version goes to the end, so f1, put
  // in first, now follows f2.
  folders.put({u"f1"_s, u"One again"_s, {u"bots"_s}, {}, false});
  QCOMPARE(folderIds(folders.folders()), (QStringList{u"f2"_s, u"f1"_s}));
  QCOMPARE(folders.folder(u"f1"_s)->name, u"One again"_s);
  // Three calls, three signals: replacing a folder takes the old one out and adds the new one, yet
  // is announced once.
  QCOMPARE(changes, 3);
  // Stored for the next start.
  QCOMPARE(parseFolders(*store->getString(FoldersNotifier::key)), folders.folders());
  folders.remove(u"f2"_s);
  QCOMPARE(folderIds(folders.folders()), (QStringList{u"f1"_s}));
  // A fresh notifier on the same store starts from what was saved, so this checks that the removal
  // was written and not just made in memory.
  QCOMPARE(folderIds(FoldersNotifier(store.get()).folders()), (QStringList{u"f1"_s}));
}

void TestRoomsRules::secondWindowKeepsFolder()
{
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  auto store = PrefsStore::open(dir.filePath(u"p.json"_s));
  // Both notifiers load the store while it is empty, so each starts with its own picture of no
  // folders.
  FoldersNotifier first(store.get());
  FoldersNotifier second(store.get());
  first.put({u"f1"_s, u"First"_s, {}, {}, false});
  // The second notifier has not heard of f1, yet must not wipe it out. It has to begin from what
  // the store holds now and add to that, not write back the list it loaded at the start.
  second.put({u"f2"_s, u"Second"_s, {}, {}, false});
  QCOMPARE(folderIds(second.folders()), (QStringList{u"f1"_s, u"f2"_s}));
  // The first window does not hear of the second's change until it changes something itself.
  QCOMPARE(folderIds(first.folders()), (QStringList{u"f1"_s}));
  // There is no folder f9, so nothing is removed. The call still takes up the stored list, which
  // is how the first window comes to show f2.
  first.remove(u"f9"_s);
  QCOMPARE(folderIds(first.folders()), (QStringList{u"f1"_s, u"f2"_s}));
}

namespace {

// The two differ by port alone, which is enough to make them two servers and the same user id on
// them two accounts.
constexpr auto kServerA = "http://127.0.0.1:1";
constexpr auto kServerB = "http://127.0.0.1:2";

/// A window of the installation whose preferences are `store`, signed in at `server` as `me`
/// (signed out when `me` is 0).
struct FolderWindow
{
  // The preferences are put in place before the window is prepared and before anything is read
  // from the scope, so the folders are built on the shared store. Several of these over one store
  // behave like several windows of one installation.
  FolderWindow(const std::shared_ptr<PrefsStore>& store, const QString& server, qint64 me)
  {
    scope.override(sharedPrefsProvider, std::make_unique<SharedPrefs>(store));
    test::SignedInWindow::prepare(scope, QString(), server, {.signedIn = me != 0, .me = me});
  }
  FoldersNotifier& folders() { return scope.read(foldersProvider); }
  // The folder has to exist. value() throws on an empty optional, so a folder that went missing is
  // not mistaken for one without rooms.
  QList<qint64> roomsOf(const QString& id) { return folders().folder(id).value().rooms; }

  Scope scope;
};

} // namespace

// The folders are the installation's, their hand-picked rooms each account's own: another
// account, on this server or on another, sees the folder without them, and its own choice does
// not change theirs.
void TestRoomsRules::handPickedRoomsPerAccount_data()
{
  QTest::addColumn<QString>("server");
  QTest::addColumn<qint64>("me");
  QTest::addColumn<QList<qint64>>("seen");
  // An account is the pair of server and user id. With both alike the second window sees the
  // picked rooms; changing either one, as the next two rows do, makes it another account with
  // none.
  QTest::newRow("the same account in another window")
      << QString::fromLatin1(kServerA) << qint64(42) << QList<qint64>{3, 5};
  QTest::newRow("another account")
      << QString::fromLatin1(kServerA) << qint64(43) << QList<qint64>{};
  QTest::newRow("the same id on another server")
      << QString::fromLatin1(kServerB) << qint64(42) << QList<qint64>{};
}

void TestRoomsRules::handPickedRoomsPerAccount()
{
  QFETCH(QString, server);
  QFETCH(qint64, me);
  QFETCH(QList<qint64>, seen);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  auto store = PrefsStore::open(dir.filePath(u"p.json"_s));
  // The expected rooms tell the rows apart: a window that sees the first one's choice belongs to
  // the same account, one that sees nothing belongs to another.
  const bool sameAccount = !seen.isEmpty();
  {
    FolderWindow a(store, QString::fromLatin1(kServerA), 42);
    // Nothing else given here contains the digit 3, so the later check on the stored text can look
    // for that character alone to find a room that leaked into the shared value.
    a.folders().put({u"f1"_s, u"Work"_s, {u"groups"_s}, {3, 5}, false});
    QCOMPARE(a.roomsOf(u"f1"_s), (QList<qint64>{3, 5}));
  }
  {
    // The first window has closed with its block, so this one can know the folder from the store
    // alone, not from a notifier still alive.
    FolderWindow b(store, server, me);
    QCOMPARE(folderIds(b.folders().folders()), QStringList{u"f1"_s});
    QCOMPARE(b.folders().folder(u"f1"_s)->name, u"Work"_s);
    QCOMPARE(b.folders().folder(u"f1"_s)->kinds, QStringList{u"groups"_s});
    QCOMPARE(b.roomsOf(u"f1"_s), seen);
    // The rooms are not in the installation's value.
    if (!sameAccount)
      QVERIFY(!store->getString(FoldersNotifier::key)->contains(u'3'));
    // Changes both halves at once: the name, which every account shares, and the rooms, which
    // belong to the account of this window.
    b.folders().put({u"f1"_s, u"Team"_s, {u"groups"_s}, {7}, false});
  }
  FolderWindow a(store, QString::fromLatin1(kServerA), 42);
  QCOMPARE(a.folders().folder(u"f1"_s)->name, u"Team"_s);
  // The new name has reached account 42 in each row. Its rooms became 7 only if the second window
  // was its own; otherwise 3 and 5 are untouched. The parentheses keep the comma in the braces
  // from splitting the macro's arguments.
  QCOMPARE(a.roomsOf(u"f1"_s), sameAccount ? QList<qint64>{7} : (QList<qint64>{3, 5}));
  FolderWindow b(store, server, me);
  QCOMPARE(b.roomsOf(u"f1"_s), QList<qint64>{7});
  // Signed out, a window shows the folders without anybody's rooms.
  FolderWindow out(store, QString::fromLatin1(kServerA), 0);
  QCOMPARE(out.folders().folder(u"f1"_s)->name, u"Team"_s);
  QCOMPARE(out.roomsOf(u"f1"_s), QList<qint64>{});
}

// Rooms kept with the installation's folders, from before each account had its own, go to the
// first account that signs in.
void TestRoomsRules::roomsFromBeforeGoToTheFirstAccount()
{
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  auto store = PrefsStore::open(dir.filePath(u"p.json"_s));
  // Written straight to the shared key, rooms included, because a signed-in notifier keeps them
  // apart from that value and could not produce this state.
  store->set(FoldersNotifier::key, foldersJson({{u"f1"_s, u"Work"_s, {u"bots"_s}, {3}, false}}));
  // A signed-out window takes no rooms from the installation's value.
  FolderWindow out(store, QString::fromLatin1(kServerA), 0);
  QCOMPARE(out.roomsOf(u"f1"_s), QList<qint64>{});
  // The first account to sign in takes them over; the installation's value keeps none.
  FolderWindow a(store, QString::fromLatin1(kServerA), 42);
  QCOMPARE(folderIds(a.folders().folders()), QStringList{u"f1"_s});
  QCOMPARE(a.folders().folder(u"f1"_s)->kinds, QStringList{u"bots"_s});
  QCOMPARE(a.roomsOf(u"f1"_s), QList<qint64>{3});
  // Taking the rooms over is a move, not a copy: the folder itself stays in the shared value and
  // just its rooms leave it. Left behind, they could be claimed again by the next account.
  const QList<ChatFolder> shared = parseFolders(store->getString(FoldersNotifier::key).value());
  QCOMPARE(shared.size(), 1);
  QCOMPARE(shared.first().rooms, QList<qint64>{});
  // Another account, after, has none of them; the first keeps them.
  FolderWindow b(store, QString::fromLatin1(kServerA), 43);
  QCOMPARE(b.roomsOf(u"f1"_s), QList<qint64>{});
  // Opened after the other account's window, so it also shows that account 43 passing through did
  // not cost account 42 its rooms.
  FolderWindow again(store, QString::fromLatin1(kServerA), 42);
  QCOMPARE(again.roomsOf(u"f1"_s), QList<qint64>{3});
}

// A window follows its account: signed out, its folders lose the account's rooms at once.
void TestRoomsRules::roomsGoWithTheAccount()
{
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  auto store = PrefsStore::open(dir.filePath(u"p.json"_s));
  FolderWindow a(store, QString::fromLatin1(kServerA), 42);
  a.folders().put({u"f1"_s, u"Work"_s, {}, {3}, false});
  int changes = 0;
  // Connected after the folder was put in, so the signal of that change is not counted and what is
  // counted comes from signing out.
  connect(&a.folders(), &FoldersNotifier::changed, this, [&changes] { ++changes; });
  test::await(a.scope.read(sessionProvider).logout());
  QCOMPARE(a.roomsOf(u"f1"_s), QList<qint64>{});
  // At least one signal is asked for and not an exact number, as signing out may reach the folders
  // in more than one step. Without any, a list already on the screen would keep showing the old
  // rooms.
  QVERIFY(changes >= 1);
  // The account's rooms are still its own for its next window.
  FolderWindow again(store, QString::fromLatin1(kServerA), 42);
  QCOMPARE(again.roomsOf(u"f1"_s), QList<qint64>{3});
}

void TestRoomsRules::selection()
{
  SelectedFolder selected;
  QCOMPARE(selected.id(), u"all"_s);
  int changes = 0;
  connect(&selected, &SelectedFolder::changed, this, [&changes] { ++changes; });
  // The second call selects what is already selected and has to stay silent, so one change is
  // counted for two calls.
  selected.select(u"f1"_s);
  selected.select(u"f1"_s);
  QCOMPARE(selected.id(), u"f1"_s);
  QCOMPARE(changes, 1);
}

void TestRoomsRules::flags_data()
{
  QTest::addColumn<db::Room>("room");
  QTest::addColumn<RowFlags>("flags");

  const QDateTime now = at(10);
  db::Room marked = room(1, u"dm"_s, u"A"_s);
  // There are no unread messages to count, so the mark alone has to produce a badge, and it shows
  // 1.
  marked.markedUnread = true;
  QTest::newRow("marked unread: badge 1") << marked << RowFlags{.unread = true, .badge = 1};
  db::Room muted = room(2, u"group"_s, u"G"_s);
  // Muting does not take the badge away, and the number is passed on in full; nothing at this
  // level shortens 1200.
  muted.unread = 1200;
  muted.notifyLevel = u"none"_s;
  QTest::newRow("muted unread") << muted << RowFlags{.unread = true, .muted = true, .badge = 1200};
  db::Room pastMute = room(3, u"group"_s, u"G"_s);
  // The flags are asked for at(10). A mute that ended the day before has no effect, and the one
  // until the 11th just below is still on.
  pastMute.muteUntil = at(9);
  QTest::newRow("mute in the past") << pastMute << RowFlags{};
  db::Room futureMute = pastMute;
  futureMute.muteUntil = at(11);
  QTest::newRow("mute until later") << futureMute << RowFlags{.muted = true};
  db::Room own = room(4, u"dm"_s, u"P"_s);
  // 77 is the id that flags() passes as the reader, so this last message is the reader's own. It
  // has number 10 and the peer has read up to 9, hence not read; with 10 in the next case it is.
  own.previewAuthor = 77;
  own.lastSeq = 10;
  own.peerReadSeq = 9;
  QTest::newRow("own, dm, unread by peer")
      << own << RowFlags{.ownLast = true, .showsTicks = true, .readByPeer = false};
  db::Room read = own;
  read.peerReadSeq = 10;
  QTest::newRow("own, dm, read by peer")
      << read << RowFlags{.ownLast = true, .showsTicks = true, .readByPeer = true};
  db::Room group = own;
  group.type = u"group"_s;
  // The read mark lies beyond the last message, 12 against 10, and would mean "read" in a dm. In a
  // group one person's mark does not speak for all, so the tick stays single.
  group.peerReadSeq = 12;
  QTest::newRow("own, group: single tick")
      << group << RowFlags{.ownLast = true, .showsTicks = true};
  db::Room channel = own;
  channel.type = u"channel"_s;
  QTest::newRow("own, channel: no ticks") << channel << RowFlags{.ownLast = true};
  db::Room system = own;
  system.previewKind = u"system"_s;
  QTest::newRow("own system message: no ticks")
      << system << RowFlags{.ownLast = true, .readByPeer = false};
  db::Room pinnedCall = room(5, u"group"_s, u"G"_s);
  pinnedCall.favorite = true;
  pinnedCall.call = u"c1"_s;
  QTest::newRow("pinned, in call") << pinnedCall << RowFlags{.inCall = true, .pinned = true};
  db::Room other = own;
  // Everything else is as in the reader's own message; with another author both the flag for an
  // own message and the ticks go.
  other.previewAuthor = 5;
  QTest::newRow("someone else's") << other << RowFlags{.readByPeer = false};
}

void TestRoomsRules::flags()
{
  QFETCH(db::Room, room);
  QFETCH(RowFlags, flags);
  RowFlags got = rowFlags(room, 77, at(10));
  // readByPeer only matters with ticks; compare it there.
  if (!flags.showsTicks)
    got.readByPeer = flags.readByPeer = false;
  // Compared one by one and not as a whole, so that a failure names the flag that differs.
  QCOMPARE(got.unread, flags.unread);
  QCOMPARE(got.muted, flags.muted);
  QCOMPARE(got.inCall, flags.inCall);
  QCOMPARE(got.pinned, flags.pinned);
  QCOMPARE(got.ownLast, flags.ownLast);
  QCOMPARE(got.showsTicks, flags.showsTicks);
  QCOMPARE(got.readByPeer, flags.readByPeer);
  QCOMPARE(got.badge, flags.badge);
}

void TestRoomsRules::previews_data()
{
  QTest::addColumn<QString>("language");
  QTest::addColumn<db::Room>("room");
  QTest::addColumn<bool>("locked");
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("label");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("rtl");

  // First-strong isolate ... pop directional isolate: each run keeps its own direction.
  const auto iso = [](const QString& run) { return QChar(0x2068) + run + QChar(0x2069); };
  using K = Preview::Kind;
  db::Room draft = room(1, u"group"_s, u"G"_s);
  // A draft is shown as plain reading text: the marks for bold are dropped and the line break
  // becomes a space. It also takes the place of the received message "hello".
  draft.draft = u"see **you**\nsoon."_s;
  draft.preview = u"hello"_s;
  QTest::newRow("draft hides message") << u"en"_s << draft << false << int(K::draft) << u"Draft: "_s
                                       << iso(u"see you soon."_s) << false;
  QTest::newRow("draft, Persian") << u"fa"_s << draft << false << int(K::draft)
                                  << u"پیش‌نویس: "_s << iso(u"see you soon."_s) << true;
  // A lock comes before everything else. Neither the draft nor the message may show through, and
  // there is no label that would give away that a draft exists.
  QTest::newRow("locked before draft")
      << u"en"_s << draft << true << int(K::locked) << QString() << u"Locked chat"_s << false;
  db::Room spaces = draft;
  // A draft of nothing but spaces counts as none, so the message comes back, with its author's
  // name before it.
  spaces.draft = u"   "_s;
  spaces.previewAuthorName = u"Sara"_s;
  spaces.previewAuthor = 5;
  QTest::newRow("blank draft ignored") << u"en"_s << spaces << false << int(K::message) << QString()
                                       << iso(u"Sara"_s) + u": "_s + iso(u"hello"_s) << false;
  db::Room saved = room(2, u"saved"_s);
  QTest::newRow("saved, empty") << u"en"_s << saved << false << int(K::savedHint) << QString()
                                << u"Notes, links and files for yourself"_s << false;
  db::Room savedSystem = saved;
  // A system message alone does not count as content in the saved room: the hint about what the
  // room is for stays until there is a real note.
  savedSystem.preview = uR"({"type":"join"})"_s;
  savedSystem.previewKind = u"system"_s;
  QTest::newRow("saved, system only") << u"fa"_s << savedSystem << false << int(K::savedHint)
                                      << QString() << u"یادداشت، لینک و فایل برای خودتان"_s << true;
  db::Room savedNote = saved;
  savedNote.preview = u"milk"_s;
  savedNote.previewAuthor = 77;
  QTest::newRow("saved, own note") << u"en"_s << savedNote << false << int(K::message) << QString()
                                   << u"You: "_s + iso(u"milk"_s) << false;
  db::Room photo = room(3, u"group"_s, u"G"_s);
  // A file without words of its own is stored as a null character followed by its media type. The
  // type picks the wording: image, audio and video each have one, and anything else, like the pdf
  // below, is a file.
  photo.preview = QChar(0) + u"image/jpeg"_s;
  photo.previewAuthor = 5;
  photo.previewAuthorName = u"Ali"_s;
  QTest::newRow("photo from a member") << u"en"_s << photo << false << int(K::message) << QString()
                                       << iso(u"Ali"_s) + u": "_s + iso(u"📷 Photo"_s) << false;
  db::Room voice = photo;
  // In a dm there is no doubt about who wrote, so the name is left out. The line is then the bare
  // text, without isolates, and its direction comes from that text.
  voice.type = u"dm"_s;
  voice.preview = QChar(0) + u"audio/mp4"_s;
  QTest::newRow("voice in dm, no prefix")
      << u"fa"_s << voice << false << int(K::message) << QString() << u"🎤 پیام صوتی"_s << true;
  db::Room video = voice;
  video.preview = QChar(0) + u"video/mp4"_s;
  QTest::newRow("video") << u"en"_s << video << false << int(K::message) << QString()
                         << u"🎬 Video"_s << false;
  db::Room file = voice;
  file.preview = QChar(0) + u"application/pdf"_s;
  QTest::newRow("file") << u"en"_s << file << false << int(K::message) << QString() << u"📎 File"_s
                        << false;
  db::Room sticker = voice;
  sticker.previewKind = u"sticker"_s;
  // The sticker's text is its emoji; the spaces around it are trimmed before the word is added.
  sticker.preview = u" 😀 "_s;
  QTest::newRow("sticker") << u"en"_s << sticker << false << int(K::message) << QString()
                           << u"😀 Sticker"_s << false;
  db::Room place = voice;
  place.previewKind = u"location"_s;
  // A place that has a name is shown as stored, with both pins left in. Only a pin on its own, as
  // in the next case, gets the general wording in the interface's language.
  place.preview = u"📍 Tehran 📍"_s;
  QTest::newRow("location with name")
      << u"en"_s << place << false << int(K::message) << QString() << u"📍 Tehran 📍"_s << false;
  place.preview = u"📍"_s;
  QTest::newRow("location without name")
      << u"fa"_s << place << false << int(K::message) << QString() << u"📍 موقعیت مکانی"_s << true;
  db::Room sys = photo;
  // The sentence already says who acted, so the author's name is worked into the text and not put
  // before it. Otherwise the line would read "Ali: Ali pinned a message".
  sys.previewKind = u"system"_s;
  sys.preview = uR"({"type":"pin"})"_s;
  QTest::newRow("system, no prefix") << u"en"_s << sys << false << int(K::message) << QString()
                                     << u"Ali pinned a message"_s << false;
  db::Room ownChannel = photo;
  // The flags show no ticks for the reader's own post in a channel, but the preview still marks it
  // with "You".
  ownChannel.type = u"channel"_s;
  ownChannel.preview = u"news"_s;
  ownChannel.previewAuthor = 77;
  QTest::newRow("own in channel") << u"fa"_s << ownChannel << false << int(K::message) << QString()
                                  << u"شما: "_s + iso(u"news"_s) << true;
  // There is an author but no text, which is how a deleted last message looks. The name stays with
  // nothing after it, not even an empty pair of isolates. With no author either, as in the next
  // row, the line says that there are no messages.
  db::Room deleted = room(4, u"group"_s, u"G"_s);
  deleted.previewAuthor = 5;
  deleted.previewAuthorName = u"Ali"_s;
  QTest::newRow("deleted last message") << u"en"_s << deleted << false << int(K::message)
                                        << QString() << iso(u"Ali"_s) + u": "_s << false;
  QTest::newRow("no messages") << u"fa"_s << room(5, u"group"_s, u"G"_s) << false << int(K::none)
                               << QString() << u"بدون پیام"_s << true;
  db::Room multiLine = room(6, u"group"_s, u"G"_s);
  multiLine.previewAuthor = 5;
  // The name is free text and may hold a line break, which would split the one-line preview; it
  // becomes a space, as in a message.
  multiLine.previewAuthorName = u"A\nB"_s;
  multiLine.preview = u"x"_s;
  QTest::newRow("author with line break")
      << u"en"_s << multiLine << false << int(K::message) << QString()
      << iso(u"A B"_s) + u": "_s + iso(u"x"_s) << false;

  // A prefixed line reads in the interface's direction, its text isolated in its own: a full
  // stop stays at the end of an English text in Persian, a Persian text after an English name
  // keeps the name first. A line without a prefix reads in its text's direction.
  db::Room ownEnglish = room(7, u"group"_s, u"G"_s);
  ownEnglish.preview = u"Great, see you."_s;
  ownEnglish.previewAuthor = 77;
  QTest::newRow("fa: own English text")
      << u"fa"_s << ownEnglish << false << int(K::message) << QString()
      << u"شما: "_s + iso(u"Great, see you."_s) << true;
  db::Room memberPersian = room(8, u"group"_s, u"G"_s);
  memberPersian.preview = u"سلام به همه!"_s;
  memberPersian.previewAuthor = 3;
  memberPersian.previewAuthorName = u"Kian"_s;
  QTest::newRow("en: a member's Persian text")
      << u"en"_s << memberPersian << false << int(K::message) << QString()
      << iso(u"Kian"_s) + u": "_s + iso(u"سلام به همه!"_s) << false;
  db::Room memberEnglish = memberPersian;
  memberEnglish.preview = u"Great, see you."_s;
  QTest::newRow("fa: a member's English text")
      << u"fa"_s << memberEnglish << false << int(K::message) << QString()
      << iso(u"Kian"_s) + u": "_s + iso(u"Great, see you."_s) << true;
  db::Room dmEnglish = room(9, u"dm"_s, u"P"_s);
  dmEnglish.preview = u"Great, see you."_s;
  dmEnglish.previewAuthor = 2;
  QTest::newRow("fa: a dm's English text") << u"fa"_s << dmEnglish << false << int(K::message)
                                           << QString() << u"Great, see you."_s << false;
  db::Room dmPersian = dmEnglish;
  dmPersian.preview = u"سلام، فردا می‌بینمت."_s;
  QTest::newRow("en: a dm's Persian text")
      << u"en"_s << dmPersian << false << int(K::message) << QString()
      << u"سلام، فردا می‌بینمت."_s << true;
  // A secret chat's preview is stored sealed: without the secret-chat store to open it, a lock.
  db::Room secret = room(7, u"secret"_s);
  secret.previewAuthor = 5;
  secret.preview = u"e2e1:AAAAAAAA"_s;
  QTest::newRow("sealed secret chat")
      << u"en"_s << secret << false << int(K::message) << QString() << u"🔒"_s << false;
  // Just the sealed part behind the pin gives way to the lock. The kind and the pin are readable
  // without opening the text, so the row still shows that a place was sent.
  secret.preview = u"📍 e2e1:AAAAAAAA"_s;
  secret.previewKind = u"location"_s;
  QTest::newRow("sealed place keeps its pin")
      << u"en"_s << secret << false << int(K::message) << QString() << u"📍 🔒"_s << false;
}

void TestRoomsRules::previews()
{
  QFETCH(QString, language);
  QFETCH(db::Room, room);
  QFETCH(bool, locked);
  QFETCH(int, kind);
  QFETCH(QString, label);
  QFETCH(QString, text);
  QFETCH(bool, rtl);
  const Preview p = preview(room, 77, locked, lang(language));
  QCOMPARE(int(p.kind), kind);
  QCOMPARE(p.label, label);
  QCOMPARE(p.text, text);
  QCOMPARE(p.rightToLeft, rtl);
  // The row reads the same direction.
  QCOMPARE(
      shownRow(room, 77, QDateTime::currentDateTime(), locked, lang(language), {}, {}).previewRtl,
      rtl);
}

void TestRoomsRules::systemTexts_data()
{
  QTest::addColumn<QString>("language");
  QTest::addColumn<QString>("body");
  QTest::addColumn<QString>("text");

  QTest::newRow("join, user") << u"en"_s << uR"({"type":"join","user_name":"Mina"})"_s
                              << u"Mina joined"_s;
  // With no user_name in the body the sentence falls back to the author of the message, "Reza" in
  // the test. In the row before, the name in the body takes precedence.
  QTest::newRow("join, actor") << u"fa"_s << uR"({"type":"join"})"_s << u"Reza پیوست"_s;
  QTest::newRow("leave") << u"en"_s << uR"({"type":"leave"})"_s << u"Reza left"_s;
  QTest::newRow("remove named") << u"en"_s << uR"({"type":"remove","user_name":"Mina"})"_s
                                << u"Reza removed Mina"_s;
  QTest::newRow("remove named, Persian")
      << u"fa"_s << uR"({"type":"remove","user_name":"Mina"})"_s << u"Reza Mina را حذف کرد"_s;
  // "Remove" has two people in it, so the author cannot stand in for the one removed. A missing
  // name becomes "a member".
  QTest::newRow("remove unnamed") << u"en"_s << uR"({"type":"remove"})"_s
                                  << u"Reza removed a member"_s;
  QTest::newRow("pin") << u"fa"_s << uR"({"type":"pin"})"_s << u"Reza یک پیام را سنجاق کرد"_s;
  QTest::newRow("call started") << u"en"_s << uR"({"type":"call_started"})"_s
                                << u"Reza started a call"_s;
  QTest::newRow("bridge failed") << u"fa"_s << uR"({"type":"bridge_failed"})"_s
                                 << u"به پیام‌رسان مقصد نرسید"_s;
  QTest::newRow("call ended") << u"en"_s << uR"({"type":"call_ended"})"_s << u"Call ended"_s;
  QTest::newRow("call ended 75") << u"en"_s << uR"({"type":"call_ended","duration_s":75})"_s
                                 << u"Call ended · 1:15"_s;
  // 3725.9 loses its fraction and is not rounded up: 62 minutes are 3720 seconds and 5 are left.
  // Minutes run on past 59 instead of turning into hours.
  QTest::newRow("call ended, Persian")
      << u"fa"_s << uR"({"type":"call_ended","duration_s":3725.9})"_s
      << u"تماس پایان یافت · 62:05"_s;
  // A type without wording of its own still gets a sentence, the general one about settings, and
  // so does an object with no type at all. A body that is no JSON object is shown as it stands.
  QTest::newRow("other") << u"en"_s << uR"({"type":"title"})"_s << u"Room settings were changed"_s;
  QTest::newRow("no type") << u"fa"_s << u"{}"_s << u"تنظیمات اتاق تغییر کرد"_s;
  QTest::newRow("not JSON") << u"en"_s << u"plain words"_s << u"plain words"_s;
  QTest::newRow("JSON array") << u"en"_s << u"[1]"_s << u"[1]"_s;
}

void TestRoomsRules::systemTexts()
{
  QFETCH(QString, language);
  QFETCH(QString, body);
  QFETCH(QString, text);
  QCOMPARE(systemText(lang(language), body, u"Reza"_s), text);
}

void TestRoomsRules::durations_data()
{
  QTest::addColumn<double>("seconds");
  QTest::addColumn<QString>("text");
  QTest::newRow("0") << 0.0 << u"0:00"_s;
  // Fractions are cut and not rounded, so a clock does not show a second that has not passed yet.
  // Seconds are padded to two digits, minutes are not.
  QTest::newRow("9.9") << 9.9 << u"0:09"_s;
  QTest::newRow("75") << 75.0 << u"1:15"_s;
  QTest::newRow("3725") << 3725.0 << u"62:05"_s;
  // A negative length, as from two clocks that disagree, is held at zero instead of producing a
  // minus sign.
  QTest::newRow("negative") << -4.0 << u"0:00"_s;
}

void TestRoomsRules::durations()
{
  QFETCH(double, seconds);
  QFETCH(QString, text);
  QCOMPARE(duration(seconds), text);
}

void TestRoomsRules::fling_data()
{
  QTest::addColumn<QString>("current");
  QTest::addColumn<double>("velocity");
  QTest::addColumn<bool>("rtl");
  QTest::addColumn<QString>("target");

  // The speed is negative to the left and counts from 300 upwards, the limit included: 299 is
  // ignored and 300 switches. An empty id means that the folder stays.
  QTest::newRow("299 does nothing") << u"calls"_s << -299.0 << false << QString();
  QTest::newRow("300 left, LTR: next") << u"calls"_s << -300.0 << false << u"unread"_s;
  QTest::newRow("right, LTR: previous") << u"calls"_s << 300.0 << false << u"all"_s;
  // The same movement to the right goes to the previous folder in a left-to-right layout and to
  // the next one here, since the bar runs the other way.
  QTest::newRow("right, RTL: next") << u"calls"_s << 300.0 << true << u"unread"_s;
  // There is no wrapping round: a fling past the first or the last folder does nothing.
  QTest::newRow("first towards edge") << u"all"_s << 500.0 << false << QString();
  QTest::newRow("last towards edge") << u"archive"_s << -500.0 << false << QString();
  QTest::newRow("last towards edge, RTL") << u"archive"_s << 500.0 << true << QString();
  // The current folder can disappear from the bar. The fling then starts from the first entry,
  // "all", and so lands on "calls".
  QTest::newRow("hidden selection counts as first") << u"gone"_s << -400.0 << false << u"calls"_s;
}

void TestRoomsRules::fling()
{
  QFETCH(QString, current);
  QFETCH(double, velocity);
  QFETCH(bool, rtl);
  QFETCH(QString, target);
  const QStringList ids{u"all"_s, u"calls"_s, u"unread"_s, u"archive"_s};
  QCOMPARE(flingTarget(ids, current, velocity, rtl), target);
  // With a single folder there is nowhere to go, however fast the fling.
  QCOMPARE(flingTarget({u"all"_s}, u"all"_s, -900, false), QString());
  QVERIFY(switchesForward(ids, u"calls"_s, u"archive"_s));
  QVERIFY(!switchesForward(ids, u"archive"_s, u"all"_s));
}

void TestRoomsRules::slide_data()
{
  QTest::addColumn<QString>("from");
  QTest::addColumn<QString>("to");
  QTest::addColumn<bool>("rtl");
  QTest::addColumn<bool>("forward");
  QTest::addColumn<double>("dx");

  // 400 wide: 0.35 of it is 140.
  QTest::newRow("later, LTR: in from the right")
      << u"all"_s << u"unread"_s << false << true << 140.0;
  QTest::newRow("earlier, LTR: in from the left")
      << u"archive"_s << u"calls"_s << false << false << -140.0;
  QTest::newRow("later, RTL: in from the left")
      << u"all"_s << u"unread"_s << true << true << -140.0;
  QTest::newRow("earlier, RTL: in from the right")
      << u"archive"_s << u"all"_s << true << false << 140.0;
  // Staying on the same folder is not a backward move, so equal positions give true. The
  // comparison is "not before" and not "after".
  QTest::newRow("same folder counts as forward")
      << u"calls"_s << u"calls"_s << false << true << 140.0;
  // An unknown folder acts as if it stood before the first one: leaving it is forward and going to
  // it is back, while two unknown ones are level and count as forward. This differs from the
  // fling, where an unknown folder counts as the first itself.
  QTest::newRow("from an unknown folder: forward")
      << u"gone"_s << u"all"_s << false << true << 140.0;
  QTest::newRow("to an unknown folder: back")
      << u"unread"_s << u"gone"_s << false << false << -140.0;
  QTest::newRow("both unknown: forward") << u"gone"_s << u"lost"_s << true << true << -140.0;
}

void TestRoomsRules::slide()
{
  QFETCH(QString, from);
  QFETCH(QString, to);
  QFETCH(bool, rtl);
  QFETCH(bool, forward);
  QFETCH(double, dx);
  const QStringList ids{u"all"_s, u"calls"_s, u"unread"_s, u"archive"_s};
  QCOMPARE(switchesForward(ids, from, to), forward);
  // The sign comes from two things together: forward enters from the right in a left-to-right
  // layout, and a right-to-left layout turns that round, so changing both gives the same offset
  // again.
  QCOMPARE(folderSlideOffset(forward, 400, rtl), dx);
  // Before the list has been laid out its width is 0, and the slide then has to be no movement at
  // all.
  QCOMPARE(folderSlideOffset(forward, 0, rtl), 0.0);
}

void TestRoomsRules::scrollPositions()
{
  ScrollPositions store;
  QCOMPARE(scrollKey(u"unread"_s), u"rooms-unread"_s);
  // A folder never seen starts at the top.
  QCOMPARE(store.offset(scrollKey(u"all"_s)), 0.0);
  store.keep(scrollKey(u"all"_s), 840);
  store.keep(scrollKey(u"unread"_s), 120.5);
  QCOMPARE(store.offset(scrollKey(u"all"_s)), 840.0);
  QCOMPARE(store.offset(scrollKey(u"unread"_s)), 120.5);
  // Positions are kept under the prefixed key, not under the folder's id, so the bare id finds
  // nothing although "all" was stored.
  QCOMPARE(store.offset(u"all"_s), 0.0);
  // A later position replaces the earlier one; an overscroll or a broken value is the top.
  store.keep(scrollKey(u"all"_s), 300);
  QCOMPARE(store.offset(scrollKey(u"all"_s)), 300.0);
  store.keep(scrollKey(u"all"_s), -40);
  QCOMPARE(store.offset(scrollKey(u"all"_s)), 0.0);
  // Every comparison with NaN is false, so a check for values below zero alone would let it
  // through and the list would be scrolled to no valid place.
  store.keep(scrollKey(u"unread"_s), qQNaN());
  QCOMPARE(store.offset(scrollKey(u"unread"_s)), 0.0);
  // The process's store is one object.
  QCOMPARE(&roomsListScroll(), &roomsListScroll());
}

void TestRoomsRules::names_data()
{
  QTest::addColumn<QString>("language");
  QTest::addColumn<db::Room>("room");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("avatar");

  db::Room dm = room(1, u"dm"_s, u"Sara"_s);
  // Both addresses are filled in, so the row shows which one is chosen: the peer's picture in a
  // dm, the room's own in a group.
  dm.peerAvatarUrl = u"/p.png"_s;
  dm.avatarUrl = u"/r.png"_s;
  QTest::newRow("dm: peer") << u"en"_s << dm << u"Sara"_s << u"/p.png"_s;
  db::Room group = dm;
  group.type = u"group"_s;
  group.name = u"Team"_s;
  QTest::newRow("group: own") << u"en"_s << group << u"Team"_s << u"/r.png"_s;
  QTest::newRow("saved, Persian") << u"fa"_s << room(2, u"saved"_s)
                                  << u"پیام‌های ذخیره‌شده"_s << QString();
  db::Room noPeer = room(3, u"secret"_s);
  noPeer.peerName.reset();
  QTest::newRow("secret, no peer") << u"en"_s << noPeer << QString() << QString();
  db::Room unknown = room(4, u"forum"_s, u"Forum"_s);
  // The address is present but empty. The test reads the picture with a fallback to an empty
  // string, so an empty address and an absent one are held to the same result.
  unknown.avatarUrl = QString();
  QTest::newRow("unknown type, empty address") << u"en"_s << unknown << u"Forum"_s << QString();
}

void TestRoomsRules::names()
{
  QFETCH(QString, language);
  QFETCH(db::Room, room);
  QFETCH(QString, name);
  QFETCH(QString, avatar);
  QCOMPARE(displayName(room, lang(language)), name);
  QCOMPARE(roomAvatar(room).value_or(QString()), avatar);
  // Both the line feed and the paragraph separator (U+2029) become spaces, and the result is
  // wrapped in isolates. An empty text stays empty and gets no isolates, on which the preview of a
  // deleted message depends.
  QCOMPARE(oneLine(u"a\nb\u2029c"_s), u"\u2068a b c\u2069"_s);
  QCOMPARE(oneLine(QString()), QString());
}

// The chats list reads only the columns of db::roomListColumns(): every rule it runs gives the
// same on such a room as on the whole one, whatever the other columns hold.
void TestRoomsRules::listColumnsSuffice_data()
{
  QTest::addColumn<db::Room>("given");
  // Every column holds something other than its empty value, then each case sets its own.
  db::Room full;
  // Numbers the columns as they are visited, so that each gets a value derived from its position
  // and a rule reading the wrong number or text column is likely to show it.
  int k = 0;
  // Fills by type, so a column added later is covered without a change here. The last branch is
  // for dates, its day kept to 1 to 20 and its hour to 0 to 23; a new type that cannot take a date
  // stops the build.
  db::TableTraits<db::Room>::visit(full, [&k](const db::ColumnInfo& col, auto& field) {
    using F = std::decay_t<decltype(field)>;
    ++k;
    if constexpr (std::is_same_v<F, QString> || std::is_same_v<F, std::optional<QString>>)
      field = QString::fromLatin1(col.name) + u" text"_s;
    else if constexpr (std::is_same_v<F, qint64> || std::is_same_v<F, std::optional<qint64>>)
      field = qint64(k);
    else if constexpr (std::is_same_v<F, bool>)
      field = k % 2 == 0;
    else
      field = at(k % 20 + 1, k % 24);
  });
  full.hidden = false;
  full.feedOnly = false;
  full.previewKind = u"text"_s;
  const auto make = [&](const QString& type) {
    db::Room r = full;
    r.type = type;
    return r;
  };
  db::Room bot = make(u"dm"_s);
  bot.peerIsBot = true;
  bot.unread = 0;
  bot.markedUnread = true;
  // 22:00 UTC on the 19th is 01:30 on the 20th in Tehran, the same local day as the `now` of the
  // test. A stamp that went by UTC days would take it for yesterday.
  bot.lastMessageAt = at(19, 22); // the next day in Tehran
  QTest::newRow("bot, marked unread, late at night") << bot;
  db::Room group = make(u"group"_s);
  group.notifyLevel = u"none"_s;
  group.favorite = true;
  group.archived = false;
  // 7 is one of the two readers the test tries, so the message is the reader's own in one pass and
  // somebody else's in the other.
  group.previewAuthor = 7;
  QTest::newRow("muted pinned group, own message") << group;
  db::Room channel = make(u"channel"_s);
  channel.previewKind = u"system"_s;
  channel.preview = uR"({"type":"join"})"_s;
  channel.draft = QString();
  channel.archived = true;
  QTest::newRow("archived channel, system message") << channel;
  db::Room secret = make(u"secret"_s);
  secret.muteUntil = at(28);
  // With no last message the activity key has to use the creation time, so that column must be
  // among those the list reads.
  secret.lastMessageAt.reset();
  QTest::newRow("secret, muted until later, no message") << secret;
  db::Room saved = make(u"saved"_s);
  // A blank draft and an empty preview lead to the hint of the saved room, the path on which
  // neither text is shown.
  saved.draft = u"  "_s;
  saved.preview = QString();
  QTest::newRow("saved") << saved;
  db::Room bridged = make(u"bridged"_s);
  bridged.bridgeNetwork = u"whatsapp"_s;
  QTest::newRow("bridged from another network") << bridged;
}

void TestRoomsRules::listColumnsSuffice()
{
  QFETCH(db::Room, given);
  // Local days that are not UTC's.
  const QByteArray oldZone = qgetenv("TZ");
  const bool hadZone = qEnvironmentVariableIsSet("TZ");
  qputenv("TZ", "Asia/Tehran");
  const auto restore = qScopeGuard([&] {
    if (hadZone)
      qputenv("TZ", oldZone);
    else
      qunsetenv("TZ");
  });
  // The cache reads whole rooms with local times; the list's read gives its columns only, with
  // the times as UTC instants.
  db::Room room = given;
  // Changes how the times are expressed, not the instants. It has to run after TZ is set, because
  // toLocalTime uses the zone in force at that moment.
  db::TableTraits<db::Room>::visit(room, [](const db::ColumnInfo&, auto& field) {
    using F = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<F, QDateTime>)
      field = field.toLocalTime();
    else if constexpr (std::is_same_v<F, std::optional<QDateTime>>) {
      if (field)
        field = field->toLocalTime();
    }
  });
  const db::Room narrow = db::withUtcTimes(db::onlyColumns(room, db::roomListColumns()));
  // If the list ever read every column, the comparisons below would set a room against its equal
  // and prove nothing.
  QVERIFY(!(narrow == room)); // some columns were left out
  if (room.lastMessageAt) {
    QCOMPARE(narrow.lastMessageAt->timeSpec(), Qt::UTC);
    // QDateTime compares instants, so a UTC time and a local one for the same moment are equal;
    // the check above it is what tells the two forms apart.
    QCOMPARE(*narrow.lastMessageAt, *room.lastMessageAt);
  }
  const QDateTime now = at(20).toLocalTime();
  const auto absolute = [](const QString& url) { return u"https://x"_s + url; };
  // The list's time of a moment, as the rows show it.
  const AppCalendar calendar(CalendarKind::gregorian, u"en"_s);
  const auto stamp = [&](const QDateTime& t) { return calendar.listStamp(t, u"Yesterday"_s, now); };
  // Flattens a row into texts so that one comparison covers all of these fields and a failure
  // gives the position of the first difference. A field added to ShownRow has to be added here to
  // be checked.
  const auto fields = [](const ShownRow& r) {
    return QStringList{r.name,
                       r.avatar,
                       r.presence,
                       QString::number(r.inCall),
                       QString::number(r.muted),
                       QString::number(r.unread),
                       QString::number(r.badge),
                       QString::number(r.pinned),
                       QString::number(r.ticks),
                       r.stamp,
                       QString::number(r.mentions),
                       r.verified,
                       r.business,
                       r.network,
                       QString::number(r.locked),
                       r.iconKind,
                       r.previewKind,
                       r.previewLabel,
                       r.previewText,
                       QString::number(r.previewRtl)};
  };
  // The casts give the two tables a common type, without which the list in braces could not be
  // formed. Pointers are used because copying into the base type would cut off the language's own
  // part.
  for (const S* s : {static_cast<const S*>(&en), static_cast<const S*>(&fa)}) {
    // 0 is nobody's id, so no message is the reader's own; 7 wrote the last message of the group
    // case.
    for (const qint64 me : {qint64(0), qint64(7)}) {
      for (const bool locked : {false, true})
        QCOMPARE(fields(shownRow(narrow, me, now, locked, *s, absolute, stamp)),
                 fields(shownRow(room, me, now, locked, *s, absolute, stamp)));
      QCOMPARE(rowFlags(narrow, me, now), rowFlags(room, me, now));
    }
    QCOMPARE(displayName(narrow, *s), displayName(room, *s));
    for (const ChatFolder& f : builtInFolders(*s))
      QVERIFY2(f.includes(narrow) == f.includes(room), qPrintable(f.id));
  }
  // Names the room by its own id, so the folder takes it by that choice whatever its kind, unless
  // it is archived. The id and the archived state both have to survive the narrow read.
  const ChatFolder mine{
      u"f1"_s, u"Mine"_s, {u"groups"_s, u"unread"_s, u"bots"_s}, {room.id}, false};
  QCOMPARE(mine.includes(narrow), mine.includes(room));
  QCOMPARE(activityKey(narrow), activityKey(room));
  QCOMPARE(roomAvatar(narrow).value_or(QString()), roomAvatar(room).value_or(QString()));
}

// Runs the tests under a QCoreApplication, with an event loop but without a window system, so
// nothing in this class may need a window or a font. The .moc is included after it because the
// Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestRoomsRules)
#include "tst_rooms_rules.moc"
