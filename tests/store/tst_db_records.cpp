#include "db_fixtures.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <span>

using namespace quorel::db;
using namespace quorel::db::test;
using namespace Qt::StringLiterals;

// Records as the account cache writes and reads them: message upserts, message reads, rooms,
// users and clearing.
class TestDbRecords : public DbTestCase
{
  Q_OBJECT

private:
  /// The same rooms in the same order, every column equal (NULL and empty texts told apart).
  static void sameRooms(const QList<Room>& actual, const QList<Room>& expected)
  {
    QList<qint64> actualIds, expectedIds;
    for (const Room& r : actual)
      actualIds.append(r.id);
    for (const Room& r : expected)
      expectedIds.append(r.id);
    QCOMPARE(actualIds, expectedIds);
    for (qsizetype i = 0; i < actual.size(); ++i) {
      const auto a = toColumns(actual[i]);
      const auto b = toColumns(expected[i]);
      for (qsizetype k = 0; k < a.size(); ++k) {
        const QVariant& x = a[k].second;
        const QVariant& y = b[k].second;
        QVERIFY2(x == y && x.isNull() == y.isNull(), qPrintable(a[k].first));
        if (x.metaType().id() == QMetaType::QString)
          QVERIFY2(x.toString().isNull() == y.toString().isNull(), qPrintable(a[k].first));
        if (x.metaType().id() == QMetaType::QDateTime)
          QCOMPARE(x.toDateTime().timeSpec(), y.toDateTime().timeSpec());
      }
    }
  }

  /// What writing rooms leaves in a database of its own named `name` that holds `stored`
  /// first: the write's failure (empty when none), how many rooms stay kept as written, the
  /// rows another window decodes, and the values of the watches of all and of listed rooms.
  struct RoomsWritten
  {
    QString failure;
    int kept = 0;
    QList<Room> decoded, all, listed;
  };
  RoomsWritten writeRooms(const QString& name, const RoomsCompanion& stored,
                          const std::function<void(DbConnection&)>& write)
  {
    auto db = open(name);
    await(db->run([stored](DbConnection& c) { c.transaction([&] { c.upsertRoom(stored); }); }));
    const QString failure = await(db->run([&](DbConnection& c) {
      try {
        c.transaction([&] { write(c); });
      } catch (const DbError& e) {
        return e.message();
      }
      return QString();
    }));
    auto watchAll = db->watchAllRooms();
    auto watchListed = db->watchRooms();
    if (!QTest::qWaitFor([&] { return watchAll->ready() && watchListed->ready(); }, 5000))
      qWarning("the watches gave nothing");
    auto other = open(name); // another window: it decodes every row
    const QList<Room> decoded = await(other->rooms().select({{}, {}, u"\"id\""_s}));
    return {failure, await(db->run([](DbConnection& c) { return c.freshRoomCount(); })), decoded,
            watchAll->value(), watchListed->value()};
  }
  /// The same rooms written two ways leave the same.
  static void sameWritten(const RoomsWritten& a, const RoomsWritten& b)
  {
    QCOMPARE(a.failure, b.failure);
    QCOMPARE(a.kept, b.kept);
    sameRooms(a.decoded, b.decoded);
    sameRooms(a.all, b.decoded);
    sameRooms(b.all, b.decoded);
    sameRooms(a.listed, b.listed);
  }

  /// What the list's read gives of whole rooms: its columns, the times as UTC instants.
  static QList<Room> listColumnsOf(const QList<Room>& rooms)
  {
    QList<Room> out;
    for (const Room& r : rooms)
      out.append(withUtcTimes(onlyColumns(r, roomListColumns())));
    return out;
  }

private Q_SLOTS:
  void initTestCase() { QVERIFY(dir_.isValid()); }
  // Databases of a test finish on their threads before the next test starts.
  void cleanup() { QVERIFY(detail::waitForAbandonedWorkers(10000)); }

  // ---- upsertMessage ----

  void upsertRetiresTwinInOneNotification()
  {
    auto db = open();
    const QDateTime sent = at(10, 0, 1);
    auto local =
        MessagesCompanion::insert(1, localSeq(sent), 7, u"Sara"_s, u"hello"_s, u"cid-1"_s, sent);
    local.state = 1;
    await(db->messages().insert(local));

    auto w = db->watchMessages(1, 50);
    QList<QList<Message>> seen;
    w->subscribe(this, [&](const QList<Message>& rows) { seen.append(rows); });
    QVERIFY(waitDeliveries(*w, 1));

    await(db->upsertMessage(msg(1, 12, u"hello"_s, u"cid-1"_s)));
    settle(*db);
    QCOMPARE(deliveries(*w), 2);
    for (const auto& rows : seen)
      QCOMPARE(rows.size(), 1); // never both copies, never neither
    QCOMPARE(seen.last().first().seq, 12);
    QCOMPARE(seen.last().first().state, 0);

    // The realtime event brings the same message again: one row, updated.
    auto again = msg(1, 12, u"hello (edited)"_s, u"cid-1"_s);
    await(db->upsertMessage(again));
    const auto rows = await(db->messages().select());
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().body, u"hello (edited)"_s);
  }

  void upsertKeepsStar()
  {
    auto db = open();
    await(db->upsertMessage(msg(1, 3, u"a"_s)));
    QCOMPARE(await(db->patchMessage(1, 3, MessagesCompanion{.starred = true})), 1);
    await(db->upsertMessage(msg(1, 3, u"a, refreshed"_s)));
    const Message m = *await(db->message(1, 3));
    QVERIFY(m.starred);
    QCOMPARE(m.body, u"a, refreshed"_s);
  }

  void roomUpsertKeepsWhatNewerEventsBrought_data()
  {
    QTest::addColumn<qint64>("record"); // the record's last_seq against the row's 6; 0: none
    QTest::addColumn<bool>("kept");
    QTest::newRow("older record") << qint64(5) << true;
    QTest::newRow("same point") << qint64(6) << false;
    QTest::newRow("newer record") << qint64(7) << false;
    QTest::newRow("no last_seq") << qint64(0) << false;
  }
  void roomUpsertKeepsWhatNewerEventsBrought()
  {
    QFETCH(qint64, record);
    QFETCH(bool, kept);
    auto db = open();
    RoomsCompanion row = roomRow(1);
    row.lastSeq = 6;
    row.lastMessageAt = at(10, 0, 0);
    row.hidden = false;
    row.unread = 3;
    row.mentions = 1;
    row.preview = u"six"_s;
    row.previewKind = u"poll"_s;
    row.previewAuthor = 2;
    row.previewAuthorName = u"Sara"_s;
    await(db->run([row](DbConnection& c) { c.upsertRoom(row); })); // a new row
    RoomsCompanion late = roomRow(1);
    late.name = u"Renamed"_s;
    if (record)
      late.lastSeq = record;
    late.lastMessageAt = at(9, 0, 0);
    late.hidden = true;
    late.unread = 0;
    late.mentions = 0;
    late.preview = u"five"_s;
    late.previewKind = u"text"_s;
    late.previewAuthor = Change<qint64>::null();
    late.previewAuthorName = u""_s;
    await(db->run([late](DbConnection& c) { c.upsertRoom(late); }));
    const Room r = *await(db->room(1));
    QCOMPARE(r.name, u"Renamed"_s); // the record's, however old
    QCOMPARE(r.lastSeq, kept || !record ? 6 : record);
    QCOMPARE(r.lastMessageAt, kept ? at(10, 0, 0) : at(9, 0, 0));
    QCOMPARE(r.hidden, !kept);
    QCOMPARE(r.unread, kept ? 3 : 0);
    QCOMPARE(r.mentions, kept ? 1 : 0);
    QCOMPARE(r.preview, kept ? u"six"_s : u"five"_s);
    QCOMPARE(r.previewKind, kept ? u"poll"_s : u"text"_s);
    QCOMPARE(r.previewAuthor, kept ? std::optional<qint64>(2) : std::nullopt);
    QCOMPARE(r.previewAuthorName, kept ? u"Sara"_s : u""_s);
  }

  // Rooms a connection has just inserted are read back without decoding their rows, and the
  // room watches, when those rooms are the whole table, without reading it: what it reads and
  // what its watches deliver must be what another window, which decodes every row, reads.
  void roomsReadBackAsWritten_data()
  {
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("kept"); // rooms taken as written by the reads
    QTest::addColumn<int>("more"); // rooms written besides, in falling id order
    QTest::newRow("nothing") << u"nothing"_s << 4 << 0;
    QTest::newRow("many rooms") << u"nothing"_s << 704 << 700;
    QTest::newRow("many rooms and one stored earlier") << u"earlier"_s << 704 << 700;
    QTest::newRow("a room stored earlier") << u"earlier"_s << 4 << 0;
    QTest::newRow("a text stored replaced") << u"odd text"_s << 4 << 0;
    QTest::newRow("patched by this window") << u"patched"_s << 3 << 0;
    QTest::newRow("removed by this window") << u"removed"_s << 3 << 0;
    QTest::newRow("written by another window") << u"other window"_s << 0 << 0;
    QTest::newRow("inserted by another window") << u"other insert"_s << 0 << 0;
    QTest::newRow("a savepoint rolled back") << u"rolled back"_s << 0 << 0;
    QTest::newRow("the next write transaction") << u"next transaction"_s << 1 << 0;
  }
  void roomsReadBackAsWritten()
  {
    QFETCH(QString, after);
    QFETCH(int, kept);
    QFETCH(int, more);
    const QString name =
        u"fresh-"_s + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
    auto db = open(name);
    auto other = open(name); // another window on the file: it decodes every row it reads
    if (after == u"earlier") // stored before, left alone by the write below
      await(db->run([](DbConnection& c) { c.transaction([&] { c.upsertRoom(roomRow(8)); }); }));
    RoomsCompanion full = roomRow(7, u"dm"_s);
    full.name = u"گفت‌وگو 😀"_s;
    full.description = u""_s;
    full.lastSeq = 12;
    full.lastMessageAt = QDateTime(QDate(2024, 5, 1), QTime(10, 0, 7, 250), Qt::UTC);
    full.createdAt = Change<QDateTime>::null();
    full.muteUntil = QDateTime(); // stored as NULL
    full.peerId = 5;
    full.peerName = Change<QString>::null();
    full.unread = 3;
    full.preview = QString(QChar(0)) + u"image/jpeg"_s;
    RoomsCompanion minimal = roomRow(2); // the rest from the column defaults
    RoomsCompanion odd = roomRow(3);
    odd.name = QString(QChar(0xD800)) + u"x"_s; // stored replaced: read back as stored
    RoomsCompanion hidden = roomRow(5);
    hidden.hidden = true;
    RoomsCompanion feed = roomRow(1, u"channel"_s);
    feed.feedOnly = true;
    std::vector<const RoomsCompanion*> written{&full, &minimal, &hidden, &feed};
    if (after == u"odd text")
      written.push_back(&odd);
    await(db->run([&](DbConnection& c) {
      c.transaction([&] {
        // Not in id order: the reads give them in id order all the same.
        for (const RoomsCompanion* room : written)
          c.upsertRoom(*room);
        for (int i = more; i > 0; --i) {
          RoomsCompanion room = roomRow(1000 + i, i % 2 ? u"group"_s : u"dm"_s);
          room.name = u"Room %1"_s.arg(i);
          room.hidden = i % 5 == 0;
          room.lastMessageAt = QDateTime::fromSecsSinceEpoch(1'700'000'000 + i * 60);
          c.upsertRoom(room);
        }
        if (after == u"rolled back") {
          try {
            c.transaction([&] {
              c.upsertRoom(roomRow(4));
              throw std::runtime_error("undone");
            });
          } catch (const std::runtime_error&) {
          }
        }
      });
    }));
    if (after == u"patched")
      QCOMPARE(await(db->patchRoom(7, RoomsCompanion{.unread = 9})), 1);
    else if (after == u"removed")
      QCOMPARE(await(db->rooms().remove(u"\"id\" = 2"_s)), 1);
    else if (after == u"other window")
      QCOMPARE(await(other->patchRoom(2, RoomsCompanion{.name = u"Theirs"_s})), 1);
    else if (after == u"other insert")
      await(other->rooms().insert(roomRow(6)));
    else if (after == u"next transaction")
      await(db->run([](DbConnection& c) { c.transaction([&] { c.upsertRoom(roomRow(4)); }); }));
    // The reads and watches of this window, the rooms kept as written still there.
    const QList<Room> mine = await(db->rooms().select());
    auto watchAll = db->watchAllRooms();
    auto watchListed = db->watchRooms();
    auto watchList = db->watchRoomList();
    QVERIFY(QTest::qWaitFor(
        [&] { return watchAll->ready() && watchListed->ready() && watchList->ready(); }, 5000));
    QCOMPARE(await(db->run([](DbConnection& c) { return c.freshRoomCount(); })), kept);
    const QList<Room> decoded = await(other->rooms().select({{}, {}, u"\"id\""_s}));
    const QList<Room> listed =
        await(other->rooms().select({u"\"hidden\" = 0 AND \"feed_only\" = 0"_s, {}, u"\"id\""_s}));
    QVERIFY(listed.size() < decoded.size());
    sameRooms(mine, decoded);
    sameRooms(watchAll->value(), decoded);
    sameRooms(watchListed->value(), listed);
    sameRooms(watchList->value(), listColumnsOf(listed));
  }

  // Rooms made ready for writing ahead (on another thread, in a long list) are read back as
  // every other read gives them, whether they turn out new, stored already or not whole; the
  // rows they would have inserted never stand for rows that were updated.
  void preparedRoomsReadBackAsWritten_data()
  {
    QTest::addColumn<QString>("write");
    QTest::addColumn<int>("kept"); // rooms taken as written by the reads
    QTest::newRow("new, made ahead") << u"new"_s << 11;
    QTest::newRow("new, made at the write") << u"new late"_s << 11;
    QTest::newRow("stored, made ahead as new") << u"stored"_s << 10;
    QTest::newRow("stored, made at the write") << u"stored late"_s << 10;
    QTest::newRow("new with a text stored replaced") << u"odd text"_s << 10;
  }
  void preparedRoomsReadBackAsWritten()
  {
    QFETCH(QString, write);
    QFETCH(int, kept);
    const QString name =
        u"prepared-"_s + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
    auto db = open(name);
    auto other = open(name); // another window on the file: it decodes every row it reads
    RoomsCompanion stored = roomRow(7);
    stored.draft = u"mine"_s;
    stored.syncedSeq = 5;
    stored.unread = 1;
    await(db->run([stored](DbConnection& c) { c.transaction([&] { c.upsertRoom(stored); }); }));
    if (write == u"new" || write == u"new late" || write == u"odd text") // the row goes first
      await(db->rooms().remove(u"\"id\" = 7"_s));
    RoomsCompanion change = roomRow(7, u"dm"_s);
    change.name = u"Renamed"_s;
    change.lastSeq = 4;
    change.lastMessageAt = QDateTime(QDate(2024, 5, 1), QTime(10, 0, 7), Qt::UTC);
    change.peerId = 5;
    if (write == u"odd text")
      change.name = QString(QChar(0xDC00)) + u"x"_s; // stored replaced
    await(db->run([&](DbConnection& c) {
      c.transaction([&] {
        c.upsertRoom(RoomWrite(change, write != u"new late" && write != u"stored late"));
        // Rooms sharing their times and not, one after another: each reads back its own.
        for (int i = 0; i < 10; ++i) {
          RoomsCompanion room = roomRow(20 + i);
          room.createdAt = QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);
          room.lastMessageAt =
              i % 3 == 0 ? Change<QDateTime>::null()
                         : QDateTime::fromSecsSinceEpoch(1'714'554'000 + (i % 2) * 60, Qt::UTC);
          room.muteUntil = QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC).addDays(i % 2);
          room.hidden = i == 4;
          c.upsertRoom(RoomWrite(room));
        }
      });
    }));
    const QList<Room> mine = await(db->rooms().select());
    auto watchAll = db->watchAllRooms();
    auto watchListed = db->watchRooms();
    QVERIFY(QTest::qWaitFor([&] { return watchAll->ready() && watchListed->ready(); }, 5000));
    QCOMPARE(await(db->run([](DbConnection& c) { return c.freshRoomCount(); })), kept);
    const QList<Room> decoded = await(other->rooms().select({{}, {}, u"\"id\""_s}));
    const QList<Room> listed =
        await(other->rooms().select({u"\"hidden\" = 0 AND \"feed_only\" = 0"_s, {}, u"\"id\""_s}));
    QCOMPARE(decoded.size(), 11);
    QCOMPARE(listed.size(), 10);
    sameRooms(mine, decoded);
    sameRooms(watchAll->value(), decoded);
    sameRooms(watchListed->value(), listed);
    // A stored room keeps what only this device holds.
    const bool wasStored = write.startsWith(u"stored");
    QCOMPARE(decoded.first().draft, wasStored ? u"mine"_s : QString());
    QCOMPARE(decoded.first().syncedSeq, wasStored ? 5 : 0);
    QCOMPARE(decoded.first().unread, wasStored ? 1 : 0);
    QCOMPARE(decoded.first().name, write == u"odd text" ? u"\uFFFDx"_s : u"Renamed"_s);
  }

  // Rooms made ready ahead bind their values before the write (see BoundRow): the rows they
  // leave, the rows kept as written and what the watches give are those of the same change
  // sets written the plain way, whatever the rooms hold and whatever was stored before.
  void boundRoomsWriteAsPlainOnes_data()
  {
    QTest::addColumn<QString>("rooms");
    QTest::newRow("new rooms") << u"new"_s;
    QTest::newRow("texts of every kind") << u"texts"_s;
    QTest::newRow("nulls and dates") << u"nulls"_s;
    QTest::newRow("a stored room and its local columns") << u"stored"_s;
    QTest::newRow("older than the stored row") << u"older"_s;
    QTest::newRow("one room twice") << u"twice"_s;
    QTest::newRow("a change that fails its checks") << u"invalid"_s;
  }
  void boundRoomsWriteAsPlainOnes()
  {
    QFETCH(QString, rooms);
    RoomsCompanion stored = roomRow(7);
    stored.draft = u"mine"_s;
    stored.markedUnread = true;
    stored.syncedSeq = 5;
    stored.lastSeq = 9;
    stored.unread = 2;
    stored.preview = u"newer"_s;
    QList<RoomsCompanion> changes;
    RoomsCompanion seven = roomRow(7, u"dm"_s);
    seven.name = u"Renamed"_s;
    seven.lastSeq = rooms == u"older" ? 3 : 12;
    seven.unread = 4;
    seven.preview = u"older"_s;
    seven.peerId = 5;
    if (rooms == u"new") {
      for (qint64 id = 20; id < 30; ++id)
        changes.append(roomRow(id, id % 2 ? u"dm"_s : u"group"_s));
    } else if (rooms == u"texts") {
      RoomsCompanion r = roomRow(20);
      r.name = u"گفت‌وگو 😀"_s;
      r.description = QString(); // empty
      r.username = u"a'b\"c"_s;
      r.preview = QString(QChar(0)) + u"image/jpeg"_s;
      changes.append(r);
      RoomsCompanion odd = roomRow(21);
      odd.name = QString(QChar(0xD800)) + u"x"_s; // stored replaced
      changes.append(odd);
    } else if (rooms == u"nulls") {
      RoomsCompanion r = roomRow(20);
      r.createdAt = Change<QDateTime>::null();
      r.muteUntil = QDateTime(); // stored as NULL
      r.lastMessageAt = QDateTime(QDate(2024, 5, 1), QTime(10, 0, 7, 250), Qt::UTC);
      r.peerName = Change<QString>::null();
      r.peerId = 9;
      r.personalOf = Change<qint64>::null();
      r.hidden = true;
      changes.append(r);
    } else if (rooms == u"stored" || rooms == u"older") {
      changes.append(seven);
    } else if (rooms == u"twice") {
      changes.append(roomRow(20));
      changes.append(seven);
      RoomsCompanion again = roomRow(20, u"channel"_s);
      again.name = u"Again"_s;
      changes.append(again);
    } else if (rooms == u"invalid") {
      changes.append(roomRow(20));
      changes.append(RoomsCompanion{.id = 21, .type = u"group"_s}); // no name
    }
    const auto write = [&](bool bound) {
      const QString name = (bound ? u"bound-"_s : u"plain-"_s) +
                           QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
      return writeRooms(name, stored, [&](DbConnection& c) {
        for (const RoomsCompanion& change : std::as_const(changes)) {
          if (bound)
            c.upsertRoom(RoomWrite(change, change.id.value() != 7));
          else
            c.upsertRoom(change);
        }
      });
    };
    const auto plain = write(false);
    const auto bound = write(true);
    sameWritten(bound, plain);
    QCOMPARE(bound.failure.isEmpty(), rooms != u"invalid");
    if (rooms == u"stored" || rooms == u"older") {
      const Room& r = bound.decoded.first();
      QCOMPARE(r.draft, u"mine"_s);
      QVERIFY(r.markedUnread);
      QCOMPARE(r.syncedSeq, 5);
      QCOMPARE(r.name, u"Renamed"_s);
      QCOMPARE(r.preview, rooms == u"older" ? u"newer"_s : u"older"_s);
    }
  }

  // Rooms written together (upsertRooms: runs of kRoomsAtOnce alike rooms through one
  // statement) leave the rows, the rooms kept as written and the watches' values that the same
  // rooms written one by one leave, whatever the runs hold.
  void groupedRoomsWriteAsOneByOne_data()
  {
    QTest::addColumn<QString>("rooms");
    QTest::newRow("new rooms, two runs and a rest") << u"new"_s;
    QTest::newRow("one room twice in a run") << u"twice"_s;
    QTest::newRow("a stored room older than its row") << u"older"_s;
    QTest::newRow("a stored room newer than its row") << u"newer"_s;
    QTest::newRow("a text stored replaced") << u"odd text"_s;
    QTest::newRow("a room of other columns amid a run") << u"shape"_s;
    QTest::newRow("rooms out of id order") << u"reversed"_s;
    QTest::newRow("a change that fails its checks") << u"invalid"_s;
  }
  void groupedRoomsWriteAsOneByOne()
  {
    QFETCH(QString, rooms);
    RoomsCompanion stored = roomRow(7);
    stored.draft = u"mine"_s;
    stored.syncedSeq = 5;
    stored.lastSeq = 9;
    stored.preview = u"newer"_s;
    QList<RoomsCompanion> changes;
    const int count = 2 * DbConnection::kRoomsAtOnce + 7;
    for (int i = 0; i < count; ++i) {
      RoomsCompanion r =
          roomRow(rooms == u"reversed" ? 100 - i : 20 + i, i % 3 ? u"group"_s : u"dm"_s);
      r.lastSeq = i;
      r.hidden = i == 11;
      changes.append(r);
    }
    if (rooms == u"twice") {
      changes[9].name = u"Again"_s;
      changes[9].id = changes[3].id.value();
    } else if (rooms == u"older" || rooms == u"newer") {
      changes[5].id = 7;
      changes[5].lastSeq = rooms == u"older" ? 3 : 12;
      changes[5].preview = u"listed"_s;
    } else if (rooms == u"odd text") {
      changes[6].name = QString(QChar(0xDC00)) + u"x"_s;
    } else if (rooms == u"shape") {
      changes[8].description = {}; // absent: another statement
    } else if (rooms == u"invalid") {
      changes[20].name = Change<QString>::null();
    }
    const auto write = [&](bool grouped) {
      const QString name = (grouped ? u"grouped-"_s : u"single-"_s) +
                           QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
      QList<RoomWrite> made;
      for (const RoomsCompanion& change : std::as_const(changes))
        made.append(RoomWrite(change, change.id.value() != 7));
      return writeRooms(name, stored, [&](DbConnection& c) {
        if (grouped) {
          c.upsertRooms(std::span<RoomWrite>(made.data(), size_t(made.size())));
        } else {
          for (RoomWrite& room : made)
            c.upsertRoom(std::move(room));
        }
      });
    };
    const auto single = write(false);
    const auto grouped = write(true);
    sameWritten(grouped, single);
    QCOMPARE(grouped.failure.isEmpty(), rooms != u"invalid");
    if (rooms == u"older" || rooms == u"newer") {
      const auto seven = std::find_if(grouped.decoded.cbegin(), grouped.decoded.cend(),
                                      [](const Room& r) { return r.id == 7; });
      QVERIFY(seven != grouped.decoded.cend());
      QCOMPARE(seven->draft, u"mine"_s);
      QCOMPARE(seven->preview, rooms == u"older" ? u"newer"_s : u"listed"_s);
    }
    if (rooms == u"new")
      QCOMPARE(grouped.kept, count + 0);
  }

  // Rows written together (insertOrUpdate of a run: kRowsAtOnce alike rows through one
  // statement) leave what the same rows written one by one leave.
  void groupedRowsWriteAsOneByOne_data()
  {
    QTest::addColumn<QString>("users");
    QTest::newRow("new users, two runs and a rest") << u"new"_s;
    QTest::newRow("one user twice in a run") << u"twice"_s;
    QTest::newRow("a stored user") << u"stored"_s;
    QTest::newRow("a user of other columns amid a run") << u"shape"_s;
    QTest::newRow("a row that fails its checks") << u"invalid"_s;
  }
  void groupedRowsWriteAsOneByOne()
  {
    QFETCH(QString, users);
    QList<UsersCompanion> rows;
    const int count = 2 * DbConnection::kRowsAtOnce + 5;
    for (int i = 0; i < count; ++i)
      rows.append(UsersCompanion{.id = 100 + i,
                                 .username = u"user%1"_s.arg(i),
                                 .displayName = u"گلی %1"_s.arg(i),
                                 .statusText = QString(),
                                 .presence = u"online"_s,
                                 .avatarUrl = i % 2 ? Change<QString>::null() : u"/a.png"_s,
                                 .isBot = i == 3,
                                 .online = i % 3 == 0});
    if (users == u"twice") {
      rows[7].id = 102;
      rows[7].displayName = u"Again"_s;
    } else if (users == u"stored") {
      rows[4].id = 7;
      rows[4].avatarUrl = {}; // absent: the stored one stays
      for (UsersCompanion& r : rows)
        r.avatarUrl = {};
    } else if (users == u"shape") {
      rows[9].statusText = {};
    } else if (users == u"invalid") {
      rows[20].username = Change<QString>::null();
    }
    const auto write = [&](bool grouped) {
      const QString name = (grouped ? u"grouped-users-"_s : u"single-users-"_s) +
                           QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
      auto db = open(name);
      await(db->users().insert(UsersCompanion{.id = 7,
                                              .username = u"seven"_s,
                                              .displayName = u"Seven"_s,
                                              .avatarUrl = u"/seven.png"_s}));
      const QString failure = await(db->run([&](DbConnection& c) {
        try {
          c.transaction([&] {
            if (grouped) {
              c.insertOrUpdate(
                  std::span<const UsersCompanion>(rows.constData(), size_t(rows.size())));
            } else {
              for (const UsersCompanion& row : std::as_const(rows))
                c.insertOrUpdate(row);
            }
          });
        } catch (const DbError& e) {
          return e.message();
        }
        return QString();
      }));
      return std::pair(failure, await(db->users().select({{}, {}, u"\"id\""_s})));
    };
    const auto single = write(false);
    const auto grouped = write(true);
    QCOMPARE(grouped.first, single.first);
    QCOMPARE(grouped.first.isEmpty(), users != u"invalid");
    QVERIFY(grouped.second == single.second);
    // The stored user and the rows listed, one of them twice or the stored one.
    const bool oneLess = users == u"twice" || users == u"stored";
    QCOMPARE(grouped.second.size(), users == u"invalid" ? 1 : oneLess ? count : count + 1);
    if (users == u"stored")
      QCOMPARE(grouped.second.first().avatarUrl, u"/seven.png"_s);
  }

  // While the rooms kept as written are the whole table in id order and all listed, the room
  // watches share them as they are; otherwise each copies what it shows. Either way they give
  // what a read of the file gives.
  void watchesShareTheRoomsAsWritten_data()
  {
    QTest::addColumn<QString>("rooms");
    QTest::addColumn<bool>("shared");
    QTest::newRow("in id order") << u"in order"_s << true;
    QTest::newRow("out of id order") << u"out of order"_s << false;
    QTest::newRow("one hidden") << u"hidden"_s << false;
    QTest::newRow("one written twice") << u"twice"_s << false;
  }
  void watchesShareTheRoomsAsWritten()
  {
    QFETCH(QString, rooms);
    QFETCH(bool, shared);
    const QString name =
        u"shared-"_s + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
    auto db = open(name);
    await(db->run([&](DbConnection& c) {
      c.transaction([&] {
        for (qint64 id = 1; id <= 300; ++id) {
          RoomsCompanion room = roomRow(rooms == u"out of order" ? 301 - id : id);
          room.hidden = rooms == u"hidden" && id == 150;
          c.upsertRoom(RoomWrite(room));
        }
        if (rooms == u"twice")
          c.upsertRoom(roomRow(40, u"dm"_s));
      });
    }));
    auto watchAll = db->watchAllRooms();
    auto watchListed = db->watchRooms();
    QVERIFY(QTest::qWaitFor([&] { return watchAll->ready() && watchListed->ready(); }, 5000));
    auto other = open(name); // another window: it decodes every row
    const QList<Room> decoded = await(other->rooms().select({{}, {}, u"\"id\""_s}));
    const QList<Room> listed =
        await(other->rooms().select({u"\"hidden\" = 0 AND \"feed_only\" = 0"_s, {}, u"\"id\""_s}));
    sameRooms(watchAll->value(), decoded);
    sameRooms(watchListed->value(), listed);
    QCOMPARE(watchAll->value().isSharedWith(watchListed->value()), shared);
  }

  void upsertFromOtherDeviceDeletesNothing()
  {
    auto db = open();
    auto local =
        MessagesCompanion::insert(1, -5, 7, u"Sara"_s, u"mine"_s, u"cid-mine"_s, at(9, 0, 0));
    local.state = 1;
    await(db->messages().insert(local));
    await(db->upsertMessage(msg(1, 8, u"theirs"_s, u"cid-theirs"_s)));
    QCOMPARE(await(db->messages().select()).size(), 2);
  }

  void upsertNeedsKeyAndClientId()
  {
    auto db = open();
    MessagesCompanion c = msg(1, 1, u"x"_s);
    c.clientMsgId = Change<QString>::absent();
    QCOMPARE(errorOf(db->upsertMessage(c)).kind(), DbError::Kind::Data);
    QCOMPARE(await(db->messages().select()).size(), 0);
  }

  // ---- message reads ----

  void watchMessagesOrder_data()
  {
    QTest::addColumn<int>("limit");
    QTest::addColumn<QList<qint64>>("expected"); // 0 and -1 stand for the 10:00:01/02 rows
    QTest::newRow("all") << 20 << QList<qint64>{-2, -1, 5, 4, 3, 2, 1};
    QTest::newRow("limit 3") << 3 << QList<qint64>{-2, -1, 5};
    QTest::newRow("limit 1") << 1 << QList<qint64>{-2};
  }
  void watchMessagesOrder()
  {
    QFETCH(int, limit);
    QFETCH(QList<qint64>, expected);
    auto db = open();
    const qint64 first = localSeq(at(10, 0, 1));
    const qint64 second = localSeq(at(10, 0, 2));
    for (qint64 s = 1; s <= 5; ++s)
      await(db->upsertMessage(msg(1, s, u"m"_s)));
    await(db->messages().insert(msg(1, first, u"l1"_s)));
    await(db->messages().insert(msg(1, second, u"l2"_s)));
    await(db->upsertMessage(msg(2, 9, u"other room"_s)));
    auto deleted = msg(1, 6, u"gone"_s);
    deleted.deleted = true;
    await(db->upsertMessage(deleted));

    auto w = db->watchMessages(1, limit);
    QVERIFY(waitDeliveries(*w, 1));
    QList<qint64> got;
    for (const Message& m : w->value())
      got << (m.seq == second ? -2 : m.seq == first ? -1 : m.seq);
    QCOMPARE(got, expected);
  }

  // The window's reader gives each row a digest of its values: a row read again unchanged has
  // the same one, an edit of any column a new one.
  void watchMessagesDigests()
  {
    auto db = open();
    for (qint64 s = 1; s <= 3; ++s)
      await(db->upsertMessage(msg(1, s, u"m%1"_s.arg(s))));
    auto w = db->watchMessages(1, 10);
    QVERIFY(waitDeliveries(*w, 1));
    const QList<Message> before = w->value();
    QCOMPARE(before.size(), 3);
    for (const Message& m : before)
      QCOMPARE(m.digest, messageDigest(m));
    QVERIFY(before.at(0).digest != before.at(1).digest);

    QCOMPARE(await(db->patchMessage(1, 2, MessagesCompanion{.starred = true})), 1);
    QVERIFY(waitDeliveries(*w, 2));
    const QList<Message> after = w->value();
    QCOMPARE(after.at(0).digest, before.at(0).digest); // seq 3, untouched
    QVERIFY(after.at(1).digest != before.at(1).digest);
    QVERIFY(!sameMessage(after.at(1), before.at(1)));
    QVERIFY(sameMessage(after.at(0), before.at(0)));
  }

  // Rows without digests (made in memory) compare field by field; a digest is never 0.
  void sameMessageWithoutDigests()
  {
    Message a;
    a.seq = 4;
    a.body = u"hello"_s;
    Message b = a;
    QVERIFY(sameMessage(a, b));
    b.body = u"hello!"_s;
    QVERIFY(!sameMessage(a, b));
    a.digest = messageDigest(a);
    QVERIFY(a.digest != 0);
    QVERIFY(!sameMessage(a, b)); // b has none: its fields decide
    b.digest = messageDigest(b);
    QVERIFY(a.digest != b.digest);
  }

  void messagesAroundBounds()
  {
    auto db = open();
    await(db->transaction([](DbConnection& c) {
      for (qint64 s = 600; s <= 1400; s += 50) {
        auto m = msg(1, s, u"m"_s);
        m.deleted = (s == 700);
        c.upsertMessage(m);
      }
      c.upsertMessage(msg(2, 1000, u"other"_s));
    }));
    const auto rows = await(db->messagesAround(1, 1000));
    QList<qint64> seqs;
    for (const auto& m : rows)
      seqs << m.seq;
    QList<qint64> expected;
    for (qint64 s = 700; s <= 1300; s += 50)
      expected << s;
    QCOMPARE(seqs, expected);
  }

  void oldestSeqAndPending()
  {
    auto db = open();
    auto local = msg(1, -20, u"l"_s);
    local.state = 1;
    local.createdAt = at(11, 0, 0);
    await(db->messages().insert(local));
    QCOMPARE(await(db->oldestSeq(1)), std::nullopt);
    await(db->upsertMessage(msg(1, 40, u"a"_s)));
    await(db->upsertMessage(msg(1, 35, u"b"_s)));
    QCOMPARE(await(db->oldestSeq(1)), 35);

    auto older = msg(2, -10, u"o"_s);
    older.state = 1;
    older.createdAt = at(8, 0, 0);
    await(db->messages().insert(older));
    auto failed = msg(2, -11, u"f"_s);
    failed.state = 2;
    await(db->messages().insert(failed));
    const auto pending = await(db->pendingMessages());
    QCOMPARE(pending.size(), 2);
    QCOMPARE(pending[0].seq, -10);
    QCOMPARE(pending[1].seq, -20);
  }

  void replyKeyboard()
  {
    auto db = open();
    auto w = db->watchReplyKeyboard(1, 50);
    QVERIFY(waitDeliveries(*w, 1));
    QCOMPARE(w->value(), std::nullopt);
    auto kb = msg(1, 2, u"pick"_s);
    kb.authorId = 50;
    kb.meta = uR"({"keyboard":[["a"]]})"_s;
    await(db->upsertMessage(kb));
    auto plain = msg(1, 3, u"plain"_s);
    plain.authorId = 50;
    plain.meta = uR"({"format":"bold"})"_s;
    await(db->upsertMessage(plain));
    auto other = msg(1, 5, u"someone else"_s);
    other.authorId = 51;
    other.meta = uR"({"keyboard":[["b"]]})"_s;
    await(db->upsertMessage(other));
    QTRY_VERIFY(w->value() && w->value()->seq == 2);
    auto remove = msg(1, 4, u"removal"_s);
    remove.authorId = 50;
    remove.meta = uR"({"remove_keyboard":true})"_s;
    await(db->upsertMessage(remove));
    QTRY_VERIFY(w->value() && w->value()->seq == 4);
  }

  // ---- rooms, users and clearing ----

  void watchRoomsFilters()
  {
    auto db = open();
    auto visible = db->watchRooms();
    auto all = db->watchAllRooms();
    await(db->rooms().insert(roomRow(1)));
    RoomsCompanion hidden = roomRow(2);
    hidden.hidden = true;
    await(db->rooms().insert(hidden));
    RoomsCompanion feed = roomRow(3, u"channel"_s);
    feed.feedOnly = true;
    await(db->rooms().insert(feed));
    QTRY_COMPARE(all->value().size(), 3);
    QTRY_COMPARE(visible->value().size(), 1);
    QCOMPARE(visible->value().first().id, 1);
  }

  // The list's read holds the columns a list shows and goes by, the others as a record made
  // empty has them; every column of the table is in one group or the other.
  void roomListColumnsOnly()
  {
    auto db = open();
    RoomsCompanion room = roomRow(4, u"dm"_s);
    room.description = u"About"_s;
    room.rules = u"Be kind"_s;
    room.memberCount = 12;
    room.peerId = 9;
    room.peerName = u"Sara"_s;
    room.unread = 3;
    room.preview = u"hi"_s;
    room.draft = u"later"_s;
    room.lastMessageAt = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    await(db->rooms().insert(room));
    auto list = db->watchRoomList();
    QVERIFY(waitDeliveries(*list, 1));
    QCOMPARE(list->value().size(), 1);
    const Room& read = list->value().first();
    QCOMPARE(read.id, 4);
    QCOMPARE(read.type, u"dm"_s);
    QCOMPARE(read.peerName.value_or(QString()), u"Sara"_s);
    QCOMPARE(read.peerId.value_or(0), 9);
    QCOMPARE(read.unread, 3);
    QCOMPARE(read.preview, u"hi"_s);
    QCOMPARE(read.draft, u"later"_s);
    QCOMPARE(read.previewKind, u"text"_s);
    QCOMPARE(read.notifyLevel, u"all"_s);
    // Its times are the same instants, in UTC.
    QVERIFY(read.lastMessageAt.has_value());
    QCOMPARE(read.lastMessageAt->timeSpec(), Qt::UTC);
    QCOMPARE(read.lastMessageAt->toSecsSinceEpoch(), 1'700'000'000);
    // Not read: as an empty record has them, not the table's defaults.
    QCOMPARE(read.description, QString());
    QCOMPARE(read.rules, QString());
    QCOMPARE(read.memberCount, 0);
    QCOMPARE(read.privacy, QString());
    QCOMPARE(read.role, QString());
    QCOMPARE(read.inviteActive, false);
    // Mask and record agree: onlyColumns of the whole row is what the list read.
    const Room whole = await(db->rooms().select()).first();
    QCOMPARE(whole.lastMessageAt->timeSpec(), Qt::LocalTime);
    QVERIFY(withUtcTimes(onlyColumns(whole, roomListColumns())) == read);
    QVERIFY(onlyColumns(whole, 0) == whole);
    QVERIFY(!(onlyColumns(whole, roomListColumns()) == whole));
    // A later write of the row reaches the list's read too.
    QCOMPARE(await(db->patchRoom(4, RoomsCompanion{.rules = u"New"_s, .unread = 7})), 1);
    QTRY_COMPARE(list->value().first().unread, 7);
    QCOMPARE(list->value().first().rules, QString());
  }

  // A rooms watch reads again only the rows written since its last result: after each kind of
  // write, what it delivers is what a whole read of another window gives.
  void watchedRoomsFollowWrites_data()
  {
    QTest::addColumn<QString>("write");
    QTest::newRow("one room patched") << u"patch"_s;
    QTest::newRow("a room hidden") << u"hide"_s;
    QTest::newRow("a hidden room shown") << u"show"_s;
    QTest::newRow("a room inserted") << u"insert"_s;
    QTest::newRow("a room removed") << u"remove"_s;
    QTest::newRow("every room removed") << u"remove all"_s;
    QTest::newRow("many rooms patched") << u"many"_s;
    QTest::newRow("written by another window") << u"other window"_s;
    QTest::newRow("a savepoint rolled back") << u"savepoint"_s;
    QTest::newRow("a transaction rolled back") << u"rollback"_s;
  }
  void watchedRoomsFollowWrites()
  {
    QFETCH(QString, write);
    const QString name =
        u"kept-"_s + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
    auto db = open(name);
    auto other = open(name);
    await(db->run([](DbConnection& c) {
      c.transaction([&] {
        for (qint64 id = 1; id <= 120; ++id) {
          RoomsCompanion room = roomRow(id, id % 3 ? u"group"_s : u"dm"_s);
          room.hidden = id % 10 == 0;
          room.lastMessageAt = QDateTime::fromSecsSinceEpoch(1'700'000'000 + id * 60);
          c.insert(room);
        }
      });
    }));
    auto listed = db->watchRooms();
    auto all = db->watchAllRooms();
    auto list = db->watchRoomList();
    QVERIFY(waitDeliveries(*listed, 1) && waitDeliveries(*all, 1) && waitDeliveries(*list, 1));
    QCOMPARE(listed->value().size(), 108);
    // A first write read row by row, then the write of the row.
    QCOMPARE(await(db->patchRoom(5, RoomsCompanion{.unread = 2})), 1);
    QVERIFY(waitDeliveries(*listed, 2) && waitDeliveries(*all, 2));
    QCOMPARE(listed->value().at(4).unread, 2);
    const int before = deliveries(*listed);

    const QDateTime later = QDateTime::fromSecsSinceEpoch(1'800'000'000);
    if (write == u"patch") {
      QCOMPARE(await(db->patchRoom(37, RoomsCompanion{.lastMessageAt = later})), 1);
    } else if (write == u"hide") {
      QCOMPARE(await(db->patchRoom(37, RoomsCompanion{.hidden = true})), 1);
    } else if (write == u"show") {
      QCOMPARE(await(db->patchRoom(40, RoomsCompanion{.hidden = false})), 1);
    } else if (write == u"insert") {
      await(db->rooms().insert(roomRow(61'000)));
      await(db->rooms().insert(roomRow(0)));
    } else if (write == u"remove") {
      QCOMPARE(await(db->rooms().remove(u"\"id\" = 37"_s)), 1);
    } else if (write == u"remove all") {
      QCOMPARE(await(db->rooms().remove()), 120);
    } else if (write == u"many") {
      await(db->run([&](DbConnection& c) {
        c.transaction([&] {
          for (qint64 id = 1; id <= 100; ++id)
            c.update(RoomsCompanion{.name = u"Renamed %1"_s.arg(id)}, u"\"id\" = ?"_s, {id});
        });
      }));
    } else if (write == u"other window") {
      QCOMPARE(await(other->patchRoom(37, RoomsCompanion{.name = u"Theirs"_s})), 1);
      // This window's next write brings the watch to read again.
      QCOMPARE(await(db->patchRoom(38, RoomsCompanion{.unread = 1})), 1);
    } else if (write == u"savepoint" || write == u"rollback") {
      const bool outer = write == u"rollback";
      await(db->run([&](DbConnection& c) {
        try {
          c.transaction([&] {
            c.update(RoomsCompanion{.name = u"Undone"_s}, u"\"id\" = 37"_s, {});
            if (outer)
              throw std::runtime_error("undone");
            try {
              c.transaction([&] {
                c.update(RoomsCompanion{.name = u"Undone too"_s}, u"\"id\" = 38"_s, {});
                throw std::runtime_error("undone");
              });
            } catch (const std::runtime_error&) {
            }
          });
        } catch (const std::runtime_error&) {
        }
      }));
      QCOMPARE(await(db->patchRoom(39, RoomsCompanion{.unread = 4})), 1);
    }
    QVERIFY(waitDeliveries(*listed, before + 1));
    settle(*db);
    QVERIFY(deliveries(*list) >= 3);
    const QList<Room> decoded = await(other->rooms().select({{}, {}, u"\"id\""_s}));
    const QList<Room> shown =
        await(other->rooms().select({u"\"hidden\" = 0 AND \"feed_only\" = 0"_s, {}, u"\"id\""_s}));
    sameRooms(all->value(), decoded);
    sameRooms(listed->value(), shown);
    sameRooms(list->value(), listColumnsOf(shown));
    if (write == u"savepoint") {
      QCOMPARE(decoded.at(36).name, u"Undone"_s);
      QCOMPARE(decoded.at(37).name, u"Room 38"_s);
    } else if (write == u"rollback") {
      QCOMPARE(decoded.at(36).name, u"Room 37"_s);
    } else if (write == u"remove all") {
      QVERIFY(listed->value().isEmpty());
    } else if (write == u"patch") {
      QCOMPARE(listed->value().at(33).lastMessageAt.value_or(QDateTime()), later);
    }
  }

  // A long list comes in two steps: first every listed room with what the list orders, filters
  // and counts by, the pinned rooms and the latest ones that are not archived whole; then the
  // whole list, which the watch keeps (a later write reads one row again).
  void longListInTwoSteps()
  {
    auto db = open();
    constexpr int kCount = DbConnection::kRoomsInTwoSteps + 88;
    await(db->run([](DbConnection& c) {
      c.transaction([&] {
        for (qint64 id = 1; id <= kCount; ++id) {
          RoomsCompanion room = roomRow(id, id % 3 ? u"group"_s : u"dm"_s);
          room.hidden = id % 50 == 0;
          // Left out too, and seen in the same pass as the listed rooms.
          room.feedOnly = id % 45 == 0;
          // Activity rises with the id, but for a pinned old room, archived new rooms and
          // rooms known only by their creation.
          if (id % 7 == 0)
            room.createdAt = QDateTime::fromSecsSinceEpoch(1'700'000'000 + id * 60);
          else
            room.lastMessageAt = QDateTime::fromSecsSinceEpoch(1'700'000'000 + id * 60);
          room.favorite = id == 3;
          room.archived = id > kCount - 20 && id % 2 == 0;
          room.unread = id % 9 == 0 ? 2 : 0;
          room.peerIsBot = id % 11 == 0;
          room.markedUnread = id % 13 == 0;
          room.notifyLevel = id % 4 == 0 ? u"none"_s : u"all"_s;
          room.preview = u"Preview %1"_s.arg(id);
          room.peerName = std::optional<QString>(u"Peer %1"_s.arg(id));
          c.insert(room);
        }
      });
    }));
    const QList<Room> listed =
        await(db->rooms().select({u"\"hidden\" = 0 AND \"feed_only\" = 0"_s, {}, u"\"id\""_s}));
    const QList<Room> whole = listColumnsOf(listed);
    auto list = db->watchRoomList();
    QList<QList<Room>> steps;
    list->subscribe(list.get(), [&](const QList<Room>& r) { steps.append(r); });
    QTRY_COMPARE(steps.size(), 2);

    // The rooms read whole: the pinned one and the latest that are not archived.
    QSet<qint64> leading{3};
    QList<const Room*> latest;
    for (const Room& r : whole)
      if (!r.archived && !r.favorite)
        latest.append(&r);
    std::sort(latest.begin(), latest.end(), [](const Room* a, const Room* b) {
      return (a->lastMessageAt ? a->lastMessageAt : a->createdAt)->toSecsSinceEpoch() >
             (b->lastMessageAt ? b->lastMessageAt : b->createdAt)->toSecsSinceEpoch();
    });
    for (qsizetype i = 0; i < DbConnection::kRoomsAhead; ++i)
      leading.insert(latest.at(i)->id);
    const QList<Room>& first = steps.at(0);
    QCOMPARE(first.size(), whole.size());
    int partial = 0;
    for (qsizetype i = 0; i < first.size(); ++i) {
      const Room& r = first.at(i);
      QCOMPARE(r.id, whole.at(i).id);
      QCOMPARE(r.partial, !leading.contains(r.id));
      if (r.partial) {
        ++partial;
        QVERIFY(onlyColumns(whole.at(i), roomListOrderColumns()) == r);
        QCOMPARE(r.preview, QString());
      } else {
        QVERIFY(whole.at(i) == r);
      }
      if (r.lastMessageAt)
        QCOMPARE(r.lastMessageAt->timeSpec(), Qt::UTC);
    }
    QCOMPARE(partial, whole.size() - leading.size());
    sameRooms(steps.at(1), whole);
    for (const Room& r : steps.at(1))
      QVERIFY(!r.partial);
    QVERIFY((roomListColumns() & roomListOrderColumns()) == roomListOrderColumns());

    // Kept: one write, one row read again, one delivery.
    QCOMPARE(await(db->patchRoom(10, RoomsCompanion{.preview = u"Later"_s})), 1);
    QTRY_COMPARE(steps.size(), 3);
    settle(*db);
    QCOMPARE(steps.size(), 3);
    QCOMPARE(steps.at(2).at(9).preview, u"Later"_s);
    QVERIFY(!steps.at(2).at(9).partial);

    // A watch dropped during its read gives way to the next one, which reads it all again.
    list.reset();
    auto dropped = db->watchRoomList();
    QTRY_VERIFY(dropped->ready());
    dropped.reset();
    auto again = db->watchRoomList();
    QTRY_VERIFY(again->ready() && !again->value().isEmpty() && !again->value().first().partial);
    settle(*db);
    QCOMPARE(again->value().size(), whole.size());
    QCOMPARE(again->value().at(9).preview, u"Later"_s);
  }

  void setOnline()
  {
    auto db = open();
    for (qint64 id : {1, 2, 3})
      await(db->upsertUser(UsersCompanion{.id = id, .username = u"u"_s, .displayName = u"U"_s}));
    auto w = db->watchUser(2);
    QVERIFY(waitDeliveries(*w, 1));
    await(db->setOnline({}, true));
    settle(*db);
    QCOMPARE(deliveries(*w), 1);
    await(db->setOnline({2, 3, 99}, true));
    QTRY_VERIFY(w->value()->online);
    const auto users = await(db->users().select({u"online = 1"_s}));
    QCOMPARE(users.size(), 2);
  }

  void clearAllEmptiesEveryList()
  {
    auto db = open();
    await(db->rooms().insert(roomRow(1)));
    await(db->upsertMessage(msg(1, 1, u"m"_s)));
    await(db->upsertUser(UsersCompanion{.id = 1, .username = u"u"_s, .displayName = u"U"_s}));
    auto rooms = db->watchAllRooms();
    auto messages = db->watchMessages(1, 10);
    auto user = db->watchUser(1);
    QVERIFY(waitDeliveries(*rooms, 1) && waitDeliveries(*messages, 1) && waitDeliveries(*user, 1));
    await(db->clearAll());
    QVERIFY(waitDeliveries(*rooms, 2) && waitDeliveries(*messages, 2) && waitDeliveries(*user, 2));
    settle(*db);
    QCOMPARE(deliveries(*rooms), 2);
    QCOMPARE(deliveries(*messages), 2);
    QVERIFY(rooms->value().isEmpty());
    QVERIFY(messages->value().isEmpty());
    QCOMPARE(user->value(), std::nullopt);
  }

  void watchesOnlyFollowTheirTables()
  {
    auto db = open();
    auto rooms = db->watchAllRooms();
    QVERIFY(waitDeliveries(*rooms, 1));
    await(db->upsertMessage(msg(1, 1, u"m"_s)));
    await(db->upsertUser(UsersCompanion{.id = 1, .username = u"u"_s, .displayName = u"U"_s}));
    settle(*db);
    QCOMPARE(deliveries(*rooms), 1);
  }
};

QTEST_GUILESS_MAIN(TestDbRecords)
#include "tst_db_records.moc"
