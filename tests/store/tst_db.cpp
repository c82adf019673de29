/*
 * Runs the account cache against real SQLite files and checks what it stores, what it refuses and
 * what its watches report. The tests open AppDb objects in temporary folders, await the tasks
 * these return, and read the results back through the typed tables or by plain SQL inside run().
 * States the cache would not write itself, such as a foreign version number or a NULL in a
 * required column, are put into the file by raw SQLite calls before AppDb opens it. Tests that
 * count watch deliveries call settle() first, because a delivery still on its way would make the
 * count too low.
 */
#include "db_fixtures.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using namespace quorel::db;
using namespace quorel::db::test;
using namespace Qt::StringLiterals;

namespace {

/// Writes a file with the given user_version and a sentinel table row.
void makeFile(const QString& path, int version, const QByteArray& extraSql = {})
{
  sqlite3* db = nullptr;
  // The helper returns void because a failing QCOMPARE leaves the function it stands in with a
  // bare return.
  QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
  const QByteArray sql = "CREATE TABLE rooms (id INTEGER PRIMARY KEY, type TEXT, name TEXT);"
                         "INSERT INTO rooms (id, type, name) VALUES (1, 'dm', 'old');" +
                         extraSql + "PRAGMA user_version = " + QByteArray::number(version) + ";";
  // sqlite3_exec runs the statements one after another and stops at the first error, so SQLITE_OK
  // here means the version was set as well.
  QCOMPARE(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

} // namespace

// The tests share one dir_, so a test that names its own file needs a name that no other test or
// data row uses; open() without a name counts up db1, db2 and so on. Rows left behind by one test
// are then never seen by the next.
class TestDb : public DbTestCase
{
  Q_OBJECT

private Q_SLOTS:
  // When this check fails, Qt Test runs none of the test functions, which would all lack a folder
  // to write to.
  void initTestCase() { QVERIFY(dir_.isValid()); }
  // Databases of a test finish on their threads before the next test starts.
  void cleanup() { QVERIFY(detail::waitForAbandonedWorkers(10000)); }

  // ---- schema and defaults ----

  void schema_data()
  {
    // One line per column, in creation order: name, storage type, NOT NULL, default (- for
    // none), position in the primary key. Then the flag columns, each with its 0/1 check.
    QTest::addColumn<QString>("table");
    // A default is given as SQL text, so a text default keeps its quotes: "privacy TEXT 1
    // 'private' 0" is a NOT NULL column outside the key whose default is the word private.
    QTest::addColumn<QStringList>("columns");
    // Flags go in the order of their checks in the CREATE TABLE text, since schema() collects them
    // from its start to its end and compares the lists as they stand.
    QTest::addColumn<QStringList>("flags");
    QTest::newRow("rooms") << u"rooms"_s
                           << QStringList{
                                  u"id INTEGER 1 - 1"_s,
                                  u"type TEXT 1 - 0"_s,
                                  u"name TEXT 1 - 0"_s,
                                  u"description TEXT 1 '' 0"_s,
                                  u"privacy TEXT 1 'private' 0"_s,
                                  u"username TEXT 1 '' 0"_s,
                                  u"verified TEXT 1 '' 0"_s,
                                  u"peer_verified TEXT 1 '' 0"_s,
                                  u"business_badge TEXT 1 '' 0"_s,
                                  u"read_only INTEGER 1 0 0"_s,
                                  u"last_seq INTEGER 1 0 0"_s,
                                  u"last_message_at INTEGER 0 - 0"_s,
                                  u"created_at INTEGER 0 - 0"_s,
                                  u"role TEXT 1 'member' 0"_s,
                                  u"last_read_seq INTEGER 1 0 0"_s,
                                  u"notify_level TEXT 1 'all' 0"_s,
                                  u"mute_until INTEGER 0 - 0"_s,
                                  u"favorite INTEGER 1 0 0"_s,
                                  u"hidden INTEGER 1 0 0"_s,
                                  u"archived INTEGER 1 0 0"_s,
                                  u"personal_of INTEGER 0 - 0"_s,
                                  u"rules TEXT 1 '' 0"_s,
                                  u"feed_only INTEGER 1 0 0"_s,
                                  u"bridge_network TEXT 1 '' 0"_s,
                                  u"comments_enabled INTEGER 1 0 0"_s,
                                  u"secret TEXT 1 '' 0"_s,
                                  u"unread INTEGER 1 0 0"_s,
                                  u"mentions INTEGER 1 0 0"_s,
                                  u"peer_id INTEGER 0 - 0"_s,
                                  u"peer_read_seq INTEGER 0 - 0"_s,
                                  u"peer_name TEXT 0 - 0"_s,
                                  u"peer_username TEXT 0 - 0"_s,
                                  u"peer_presence TEXT 0 - 0"_s,
                                  u"peer_status_text TEXT 0 - 0"_s,
                                  u"peer_is_bot INTEGER 1 0 0"_s,
                                  u"peer_avatar_url TEXT 0 - 0"_s,
                                  u"avatar_url TEXT 0 - 0"_s,
                                  u"invite_key TEXT 0 - 0"_s,
                                  u"invite_active INTEGER 1 1 0"_s,
                                  u"member_count INTEGER 1 0 0"_s,
                                  u"call TEXT 1 '' 0"_s,
                                  u"preview TEXT 1 '' 0"_s,
                                  u"preview_kind TEXT 1 'text' 0"_s,
                                  u"preview_author INTEGER 0 - 0"_s,
                                  u"preview_author_name TEXT 1 '' 0"_s,
                                  u"draft TEXT 1 '' 0"_s,
                                  u"marked_unread INTEGER 1 0 0"_s,
                                  u"synced_seq INTEGER 1 0 0"_s,
                              }
                           << QStringList{u"read_only"_s,        u"favorite"_s,    u"hidden"_s,
                                          u"archived"_s,         u"feed_only"_s,   u"comments_enabled"_s,
                                          u"peer_is_bot"_s,      u"invite_active"_s, u"marked_unread"_s};
    // The key has two columns, room_id at position 1 and seq at position 2, so a seq identifies a
    // message only together with its room.
    QTest::newRow("messages") << u"messages"_s
                              << QStringList{
                                     u"room_id INTEGER 1 - 1"_s,
                                     u"seq INTEGER 1 - 2"_s,
                                     u"author_id INTEGER 1 - 0"_s,
                                     u"author_name TEXT 1 - 0"_s,
                                     u"kind TEXT 1 'text' 0"_s,
                                     u"body TEXT 1 - 0"_s,
                                     u"meta TEXT 1 '' 0"_s,
                                     u"parent_seq INTEGER 0 - 0"_s,
                                     u"client_msg_id TEXT 1 - 0"_s,
                                     u"created_at INTEGER 1 - 0"_s,
                                     u"edited_at INTEGER 0 - 0"_s,
                                     u"pinned_at INTEGER 0 - 0"_s,
                                     u"deleted INTEGER 1 0 0"_s,
                                     u"starred INTEGER 1 0 0"_s,
                                     u"reactions TEXT 1 '[]' 0"_s,
                                     u"attachments TEXT 1 '[]' 0"_s,
                                     u"mentions TEXT 1 '[]' 0"_s,
                                     u"comments INTEGER 1 0 0"_s,
                                     u"state INTEGER 1 0 0"_s,
                                     u"local_files TEXT 1 '[]' 0"_s,
                                 }
                              << QStringList{u"deleted"_s, u"starred"_s};
    QTest::newRow("users") << u"users"_s
                           << QStringList{
                                  u"id INTEGER 1 - 1"_s,
                                  u"username TEXT 1 - 0"_s,
                                  u"display_name TEXT 1 - 0"_s,
                                  u"status_text TEXT 1 '' 0"_s,
                                  u"presence TEXT 1 'online' 0"_s,
                                  u"avatar_url TEXT 0 - 0"_s,
                                  u"is_bot INTEGER 1 0 0"_s,
                                  u"online INTEGER 1 0 0"_s,
                              }
                           << QStringList{u"is_bot"_s, u"online"_s};
  }
  // Asks SQLite itself what the new file contains: table_info for the columns, the stored CREATE
  // text for the checks, and sqlite_master for whatever else hangs on the table. A column that is
  // added, moved or given another default has to be changed in schema_data() too.
  void schema()
  {
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, flags);
    auto db = open();
    const auto [got, sql] = await(db->run([table](DbConnection& c) {
      // A column without a default comes back as NULL and is shown as "-", while DEFAULT '' comes
      // back as two quote characters, so the two cases stay apart. The text is copied into a
      // QString at once because SQLite's pointer does not outlive the next step.
      const auto text = [](sqlite3_stmt* st, int i) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return t ? QString::fromUtf8(t) : u"-"_s;
      };
      QStringList out;
      auto info = c.prepare("PRAGMA table_info(" + table.toUtf8() + ")");
      while (info.step()) {
        out << QStringList{text(info.get(), 1), text(info.get(), 2), text(info.get(), 3),
                           text(info.get(), 4), text(info.get(), 5)}
                   .join(u' ');
      }
      // table_info says nothing about CHECK constraints, so they are read from the statement that
      // made the table.
      auto master = c.prepare("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?");
      master.bind(1, table);
      master.step();
      return std::pair(out, text(master.get(), 0));
    }));
    QCOMPARE(got, columns);
    QStringList checked;
    // Matches only the exact form CHECK ("is_bot" IN (0, 1)) and captures the column name. A check
    // spelled in another way is not found, and the comparison of the flags then fails.
    static const QRegularExpression check(uR"re(CHECK \("(\w+)" IN \(0, 1\)\))re"_s);
    for (const auto& m : check.globalMatch(sql))
      checked << m.captured(1);
    QCOMPARE(checked, flags);
    // No other key, index or trigger than the primary key, but for the rooms' index of a long
    // list's first step.
    const qint64 others = await(db->run([table](DbConnection& c) {
      // A composite key such as that of messages can be backed by an index that SQLite creates and
      // names itself; those names are left out of the count.
      auto st = c.prepare("SELECT count(*) FROM sqlite_master WHERE tbl_name = ? AND type <> "
                          "'table' AND name NOT LIKE 'sqlite_autoindex_%'");
      st.bind(1, table);
      st.step();
      return DbConnection::columnInt(st, 0);
    }));
    // The one extra entry allowed for rooms is the index rooms_list_order, which
    // rebuildByVersion() looks up by name.
    QCOMPARE(others, table == u"rooms"_s ? 1 : 0);
    // The number is written out instead of using kSchemaVersion, so a new schema version fails
    // here until this test is brought up to date.
    QCOMPARE(await(db->run([](DbConnection& c) { return c.queryInt("PRAGMA user_version"); })), 13);
  }

  // roomRow() sets only id, type and name, so every other value read back here comes from a column
  // default.
  void roomDefaults()
  {
    auto db = open();
    await(db->rooms().insert(roomRow(1, u"dm"_s)));
    const Room r = *await(db->room(1));
    QCOMPARE(r.privacy, u"private"_s);
    QCOMPARE(r.role, u"member"_s);
    QCOMPARE(r.notifyLevel, u"all"_s);
    QCOMPARE(r.previewKind, u"text"_s);
    QVERIFY(r.inviteActive);
    QVERIFY(!r.readOnly && !r.favorite && !r.hidden && !r.archived && !r.markedUnread);
    // One sum stands for six counters that should each start at 0.
    QCOMPARE(r.lastSeq + r.lastReadSeq + r.unread + r.mentions + r.memberCount + r.syncedSeq, 0);
    QVERIFY(r.description.isEmpty() && r.secret.isEmpty() && r.call.isEmpty() && r.draft.isEmpty());
    // Nullable columns have no default: they hold NULL, which is read as an empty optional and not
    // as 0 or an empty text.
    QVERIFY(!r.lastMessageAt && !r.createdAt && !r.muteUntil && !r.personalOf && !r.peerId);
    QVERIFY(!r.peerName && !r.peerAvatarUrl && !r.avatarUrl && !r.inviteKey && !r.previewAuthor);
  }

  // msg() fills just the required columns of a message, and the user below gets id, username and
  // display name; the rest is left to the defaults.
  void messageAndUserDefaults()
  {
    auto db = open();
    await(db->messages().insert(msg(1, 5, u"hi"_s)));
    const Message m = *await(db->message(1, 5));
    QCOMPARE(m.kind, u"text"_s);
    // QString compares a null and an empty string as equal, so this asks only that meta has no
    // text.
    QCOMPARE(m.meta, QString());
    QCOMPARE(m.state, 0);
    // The list columns start as the JSON text of an empty array, not as an empty string, so a
    // reader can parse them without a special case.
    QCOMPARE(m.localFiles, u"[]"_s);
    QCOMPARE(m.reactions, u"[]"_s);
    QCOMPARE(m.attachments, u"[]"_s);
    QCOMPARE(m.mentions, u"[]"_s);
    QVERIFY(!m.parentSeq && !m.editedAt && !m.pinnedAt && !m.deleted && !m.starred);

    await(
        db->users().insert(UsersCompanion{.id = 3, .username = u"ali"_s, .displayName = u"Ali"_s}));
    // The watch has no value to look at until its first delivery, hence the wait before value() is
    // used.
    auto w = db->watchUser(3);
    QVERIFY(waitDeliveries(*w, 1));
    QCOMPARE(w->value()->presence, u"online"_s);
    QVERIFY(!w->value()->isBot && !w->value()->online);
  }

  void dateTimeDropsSubSeconds()
  {
    auto db = open();
    auto c = msg(1, 1, u"x"_s);
    // The fraction is cut off and not rounded: 12:00:00.900 is read back as 12:00:00, where
    // rounding would give 12:00:01.
    c.createdAt = at(12, 0, 0, 900);
    await(db->messages().insert(c));
    const Message m = *await(db->message(1, 1));
    QCOMPARE(m.createdAt, at(12, 0, 0));
    QCOMPARE(m.createdAt.timeSpec(), Qt::LocalTime);
    // The JSON form carries milliseconds since the epoch although the cache keeps whole seconds,
    // so the number ends in 000.
    QCOMPARE(toJson(m).toJson().contains("\"createdAt\":" +
                                         QByteArray::number(at(12, 0, 0).toMSecsSinceEpoch())),
             true);
  }

  // The second upsert replaces the first because room and seq are the same; room 2 has its own seq
  // 4, which makes two rows in all. All three carry the client_msg_id "4", since msg() derives it
  // from the seq, so that column is not unique by itself.
  void sameSeqIsOneRowPerRoom()
  {
    auto db = open();
    await(db->upsertMessage(msg(1, 4, u"a"_s)));
    await(db->upsertMessage(msg(1, 4, u"b"_s)));
    await(db->upsertMessage(msg(2, 4, u"c"_s)));
    QCOMPARE(await(db->messages().select()).size(), 2);
    QCOMPARE(await(db->message(1, 4))->body, u"b"_s);
  }

  // ---- the insert check ----

  void insertCheck_data()
  {
    // The number selects the case in insertCheck(), so a new data row needs a case with the same
    // number there.
    QTest::addColumn<int>("table");
    // Each of these parts must occur in the error's message, in whatever order.
    QTest::addColumn<QStringList>("named");
    QTest::newRow("room without type and name") << 0 << QStringList{u"type"_s, u"name"_s};
    QTest::newRow("room with null name") << 1 << QStringList{u"name must not be null"_s};
    // Two columns are missing and both must be named in the one error, so the check may not stop
    // at the first it finds.
    QTest::newRow("message without body, created_at")
        << 2 << QStringList{u"body is required"_s, u"created_at is required"_s};
    QTest::newRow("user with null display_name") << 3 << QStringList{u"display_name"_s};
    // A QDateTime that is not valid counts as null, so it is refused in a required column just as
    // std::nullopt is.
    QTest::newRow("message with invalid date")
        << 4 << QStringList{u"created_at must not be null"_s};
  }
  void insertCheck()
  {
    QFETCH(int, table);
    QFETCH(QStringList, named);
    auto db = open();
    // One watch on each table, all opened before the refused write, so that a notification caused
    // by it would be counted.
    auto rooms = db->watchAllRooms();
    auto messages = db->watchMessages(1, 10);
    auto users = db->watchUser(1);
    settle(*db);
    // A starting value that cannot pass: if no case of the switch ran, the kind would still be
    // Sql. errorOf() returns that same kind for a task that did not fail.
    DbError e(DbError::Kind::Sql, {}, -1);
    switch (table) {
    case 0:
      e = errorOf(db->rooms().insert(RoomsCompanion{.id = 1}));
      break;
    // insertOrUpdate gets the same check as insert, even though it could find an existing row to
    // update.
    case 1:
      e = errorOf(db->rooms().insertOrUpdate(
          RoomsCompanion{.id = 1, .type = u"dm"_s, .name = std::nullopt}));
      break;
    case 2: {
      MessagesCompanion c{
          .roomId = 1, .seq = 1, .authorId = 1, .authorName = u"a"_s, .clientMsgId = u"x"_s};
      e = errorOf(db->messages().insert(c));
      break;
    }
    case 3:
      e = errorOf(db->users().insert(
          UsersCompanion{.id = 1, .username = u"u"_s, .displayName = std::nullopt}));
      break;
    case 4: {
      // Starts from a complete message and spoils only the date, so nothing else can be the cause
      // of the error.
      auto c = msg(1, 1, u"x"_s);
      c.createdAt = QDateTime();
      e = errorOf(db->upsertMessage(c));
      break;
    }
    }
    // Data marks a refusal of the values themselves, as opposed to the Constraint kind that
    // sqliteRefusals() expects for a duplicate key or a failed column check.
    QCOMPARE(e.kind(), DbError::Kind::Data);
    for (const QString& part : named)
      QVERIFY2(e.message().contains(part), qPrintable(e.message()));
    // Nothing was written anywhere, and no watch was told otherwise.
    QCOMPARE(await(db->rooms().select()).size(), 0);
    QCOMPARE(await(db->messages().select()).size(), 0);
    QCOMPARE(await(db->users().select()).size(), 0);
    // Without this a wrong delivery could still be under way when the count is taken. The expected
    // 3 is the first result of each of the three watches.
    settle(*db);
    QCOMPARE(deliveries(*rooms) + deliveries(*messages) + deliveries(*users), 3);
  }

  // Covers the errors that complete and well-formed rows can still run into, and the null that an
  // update must refuse.
  void sqliteRefusals()
  {
    auto db = open();
    await(db->users().insert(UsersCompanion{.id = 1, .username = u"u"_s, .displayName = u"U"_s}));
    // A second insert of an existing key.
    DbError dup = errorOf(
        db->users().insert(UsersCompanion{.id = 1, .username = u"v"_s, .displayName = u"V"_s}));
    QCOMPARE(dup.kind(), DbError::Kind::Constraint);
    // A flag outside 0 and 1 fails its column check.
    DbError flag = errorOf(
        db->run([](DbConnection& c) { c.exec("UPDATE users SET is_bot = 2 WHERE id = 1"); }));
    QCOMPARE(flag.kind(), DbError::Kind::Constraint);
    QVERIFY(flag.message().contains(u"is_bot"_s));
    // An update may not write NULL into a column that is not nullable.
    DbError upd = errorOf(db->patchRoom(1, RoomsCompanion{.name = std::nullopt}));
    // This database has no room 1, so an UPDATE in plain SQL would match no row and report no
    // error. The refusal therefore has to come from the value and not from a row.
    QCOMPARE(upd.kind(), DbError::Kind::Data);
    // The username is still that of the first insert, so the refused duplicate did not replace the
    // row.
    QCOMPARE(await(db->users().selectOne({u"id = 1"_s}))->username, u"u"_s);
  }

  // ---- change sets ----

  void patchWritesOnlyPresentColumns()
  {
    // A companion tells three states of a column apart: absent, present with a value, and present
    // as null. The steps below patch one column at a time and look at the others.
    auto db = open();
    RoomsCompanion full = roomRow(1, u"dm"_s);
    full.peerName = u"Neda"_s;
    full.description = u"about"_s;
    await(db->rooms().insert(full));

    QCOMPARE(await(db->patchRoom(1, RoomsCompanion{.draft = u"draft text"_s})), 1);
    Room r = *await(db->room(1));
    QCOMPARE(r.draft, u"draft text"_s);
    QCOMPARE(r.description, u"about"_s);
    QCOMPARE(r.peerName, u"Neda"_s);

    // Absent leaves the column alone; present null writes NULL.
    await(db->patchRoom(1, RoomsCompanion{.name = u"Renamed"_s}));
    QCOMPARE(await(db->room(1))->peerName, u"Neda"_s);
    await(db->patchRoom(1, RoomsCompanion{.peerName = std::nullopt}));
    QCOMPARE(await(db->room(1))->peerName, std::nullopt);

    // A patch returns the number of rows it changed and never creates one, so an unknown room and
    // an unknown message both give 0.
    QCOMPARE(await(db->patchRoom(99, RoomsCompanion{.draft = u"x"_s})), 0);
    QCOMPARE(await(db->patchMessage(1, 1, MessagesCompanion{.starred = true})), 0);
  }

  void textsRoundTrip_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("peer");
    QTest::addColumn<QString>("stored"); // the name as read back
    // The name is a null QString, yet it must be stored as an empty text: as NULL it would be
    // refused by the NOT NULL column.
    QTest::newRow("empty and ASCII") << QString() << u"Neda"_s << QString();
    QTest::newRow("Persian") << u"گروه برنامهنویسها"_s << u"ندا"_s << u"گروه برنامهنویسها"_s;
    // The second text has a zero character in the middle. It must be written and read by its
    // length, as stopping at the first zero would lose the "b".
    QTest::newRow("emoji") << u"🚀 launch 👩‍💻"_s << u"a\u0000b"_s
                           << u"🚀 launch 👩‍💻"_s;
    // A lone surrogate becomes U+FFFD in its own text and never reaches the next column.
    QTest::newRow("lone surrogates")
        << QString(QChar(0xD83D)) << QChar(0xDE80) + u"x"_s << QString(QChar(0xFFFD));
  }
  // Writes both texts side by side in one row, reads them back, then writes the first once more
  // through a patch, so that insert and update are both covered.
  void textsRoundTrip()
  {
    QFETCH(QString, name);
    QFETCH(QString, peer);
    QFETCH(QString, stored);
    auto db = open();
    RoomsCompanion c = roomRow(1);
    c.name = name;
    c.peerName = peer;
    await(db->rooms().insertOrUpdate(c));
    const Room r = *await(db->room(1));
    QCOMPARE(r.name, stored);
    // The expected text takes one trip through UTF-8, which leaves valid text as it was. In the
    // surrogate row, the lone 0xDE80 before "x" is expected as U+FFFD followed by "x".
    QCOMPARE(r.peerName, QString::fromUtf8(QStringEncoder(QStringEncoder::Utf8).encode(peer)));
    // For the empty name this also shows that a nullable column keeps an empty text apart from
    // NULL: an optional holding "" is expected, not an empty one.
    await(db->patchRoom(1, RoomsCompanion{.peerName = name}));
    QCOMPARE(await(db->room(1))->peerName, stored);
  }

  void longResultsKeepOrderAndValues_data()
  {
    QTest::addColumn<int>("count");
    // Becomes Query::expectedRows; 0 leaves it without a guess.
    QTest::addColumn<int>("expected");
    // The first rows are read directly, later ones in batches made into records elsewhere.
    for (int n : {0, 1, 64, 65, 320, 321, 1500})
      QTest::addRow("%d rooms", n) << n << 0;
    // Expected rows are made in their places; a wrong guess still gives every row, once.
    for (int n : {65, 321, 1500}) {
      // For 65 rooms the guesses are 65, 32, 365 and 1: exact, too low, too high and far too low.
      for (int guess : {n, n / 2, n + 300, 1})
        QTest::addRow("%d rooms, %d expected", n, guess) << n << guess;
    }
    // Places made ready for 300 rows must not show up as blank records when the table is empty.
    QTest::addRow("none of 300 expected") << 0 << 300;
  }
  void longResultsKeepOrderAndValues()
  {
    QFETCH(int, count);
    QFETCH(int, expected);
    auto db = open();
    // A row follows from its number alone, so the same function serves to write it and to check
    // it. The different divisors mix the columns: room 77 is a group named "Room 77" with an empty
    // description, created at 9:17, without a peer name (77 % 7 is 0) and with a last message at
    // 10:00:17 (77 % 11 is 0).
    const auto rowOf = [](int i) {
      RoomsCompanion c = roomRow(i, i % 3 ? u"group"_s : u"dm"_s);
      c.name = i % 5 ? u"Room %1"_s.arg(i) : u"گروه %1"_s.arg(i);
      c.description = i % 2 ? QString() : u"🚀 %1"_s.arg(i);
      // From row 3 on the value, 3000000021, no longer fits a signed 32-bit integer, so a column
      // read at that width would show up.
      c.lastSeq = qint64(i) * 1'000'000'007;
      c.favorite = i % 4 == 0;
      c.createdAt = at(9, i % 60, 0);
      if (i % 7)
        c.peerName = u"Person %1"_s.arg(i);
      if (i % 11 == 0)
        c.lastMessageAt = at(10, 0, i % 60);
      return c;
    };
    // The lambda may capture locals by reference because await() does not return before it has
    // run.
    await(db->run([&](DbConnection& c) {
      c.transaction([&] {
        for (int i = 1; i <= count; ++i)
          c.insert(rowOf(i));
      });
    }));
    // The rows are sorted by id, so that row i is found at index i - 1 below. This also exposes
    // batches put together in the wrong order.
    Query all({}, {}, u"id"_s);
    all.expectedRows = expected;
    const QList<Room> rooms = await(db->rooms().select(all));
    // The guess is a hint and not a limit: with 1500 rooms and a guess of 1, all 1500 must come.
    QCOMPARE(rooms.size(), count);
    for (int i = 1; i <= count; ++i) {
      const Room& r = rooms[i - 1];
      const RoomsCompanion want = rowOf(i);
      QCOMPARE(r.id, i);
      QCOMPARE(r.type, want.type.value());
      QCOMPARE(r.name, want.name.value());
      QCOMPARE(r.description, want.description.value());
      QCOMPARE(r.lastSeq, want.lastSeq.value());
      QCOMPARE(r.favorite, want.favorite.value());
      QCOMPARE(r.createdAt, want.createdAt.value());
      QCOMPARE(r.createdAt->timeSpec(), Qt::LocalTime);
      // rowOf() leaves the column absent for every seventh row. Such a row must be read as an
      // empty optional and must not take over the value of a neighbour.
      QCOMPARE(r.peerName,
               want.peerName.present() ? std::optional(want.peerName.value()) : std::nullopt);
      QCOMPARE(r.lastMessageAt, want.lastMessageAt.present()
                                    ? std::optional(want.lastMessageAt.value())
                                    : std::nullopt);
      QCOMPARE(r.privacy, u"private"_s); // a default
    }
  }

  // An empty optional in a record becomes an absent column in its companion, so saving a whole
  // record leaves the stored value in place. Clearing a column takes a patch with an explicit
  // std::nullopt, as patchWritesOnlyPresentColumns() does.
  void wholeRecordNeverClearsNullable()
  {
    auto db = open();
    RoomsCompanion c = roomRow(1);
    c.avatarUrl = u"https://a/b.png"_s;
    await(db->rooms().insert(c));
    Room r = *await(db->room(1));
    r.avatarUrl.reset();
    r.name = u"New"_s;
    await(db->rooms().insertOrUpdate(toCompanion(r)));
    Room back = *await(db->room(1));
    QCOMPARE(back.name, u"New"_s);
    QCOMPARE(back.avatarUrl, u"https://a/b.png"_s);
    // The column list follows the same rule: the empty avatar URL is left out and not passed on as
    // a null.
    QVERIFY(!toColumns(r).contains({u"avatar_url"_s, QVariant()}));
  }

  // Checks equality, hash, text and JSON of records, and how companions are copied and printed.
  // The expected strings fix the order and spelling of the fields, so a renamed or moved field has
  // to be changed here as well.
  void recordForms()
  {
    auto db = open();
    await(db->users().insert(UsersCompanion{.id = 9, .username = u""_s, .displayName = u"Bo"_s}));
    const User a = *await(db->users().selectOne({u"id = 9"_s}));
    const User b = *await(db->users().selectOne({u"id = 9"_s}));
    // The two records come from separate reads, so they are equal by value; equal records must
    // also have equal hashes to work as keys in a QHash.
    QVERIFY(a == b);
    QCOMPARE(qHash(a), qHash(b));
    User c = a;
    c.online = true;
    QVERIFY(!(a == c));

    QCOMPARE(toString(a), u"User(id: 9, username: , displayName: Bo, statusText: , presence: "
                          u"online, avatarUrl: null, isBot: false, online: false)"_s);
    // An empty text and a missing value stay distinct in JSON: username is "" while avatarUrl is
    // null.
    QCOMPARE(toJson(a).toJson(),
             QByteArray("{\"id\":9,\"username\":\"\",\"displayName\":\"Bo\","
                        "\"statusText\":\"\",\"presence\":\"online\","
                        "\"avatarUrl\":null,\"isBot\":false,\"online\":false}"));

    const MessagesCompanion m =
        MessagesCompanion::insert(1, 2, 3, u"A"_s, u"B"_s, u"C"_s, at(1, 0, 0));
    QVERIFY(m.roomId.present() && !m.kind.present() && !m.rowid.present());
    // A field present in the argument wins, and the others are taken from m. One that is absent in
    // both, such as meta, stays absent and does not turn into an empty text.
    const MessagesCompanion copy = m.copyWith({.kind = u"poll"_s, .starred = true});
    QCOMPARE(copy.kind.value(), u"poll"_s);
    QCOMPARE(copy.body, m.body);
    QVERIFY(!copy.meta.present());
    QVERIFY(copy.starred.present() && copy.starred.value());
    QVERIFY(toString(m).startsWith(u"MessagesCompanion(roomId: Value(1), seq: Value(2)"_s));
    QVERIFY(toString(m).endsWith(u"rowid: Value.absent())"_s));
  }

  // ---- transactions and bad input ----

  void rolledBackTransactionWritesAndNotifiesNothing()
  {
    // The first insert is valid and only the second throws, so an empty table afterwards shows
    // that the rollback undid work already done.
    auto db = open();
    auto rooms = db->watchAllRooms();
    QVERIFY(waitDeliveries(*rooms, 1));
    DbError e = errorOf(db->transaction([](DbConnection& c) {
      c.insert(roomRow(1));
      c.insert(RoomsCompanion{.id = 2}); // fails the insert check
    }));
    QCOMPARE(e.kind(), DbError::Kind::Data);
    QCOMPARE(await(db->rooms().select()).size(), 0);
    // The read above has been answered, but a delivery could still be due, so the count waits for
    // settle(). The 1 is the watch's first result.
    settle(*db);
    QCOMPARE(deliveries(*rooms), 1);
    // The connection is usable afterwards.
    await(db->rooms().insert(roomRow(3)));
    QTRY_COMPARE(rooms->value().size(), 1);
  }

  // Lets SQLite run out of pages in the middle of a transaction and expects the file and the watch
  // to stay as they were before it.
  void fullDatabaseRollsBack()
  {
    auto db = open();
    await(db->upsertMessage(msg(1, 1, u"kept"_s)));
    auto w = db->watchMessages(1, 10);
    QVERIFY(waitDeliveries(*w, 1));
    // Cap the file just above its current size, as a full disk would.
    await(db->run([](DbConnection& c) {
      // The limit belongs to the connection and not to the file, so it has to be set on the
      // connection that db itself writes with.
      const qint64 pages = c.queryInt("PRAGMA page_count");
      c.exec("PRAGMA max_page_count = " + QByteArray::number(pages + 2));
    }));
    // The loop would write 198 rows of 20000 bytes, nearly 4 MB, while the cap leaves two pages of
    // growth. A page is at most 65536 bytes, so the transaction cannot finish.
    const QString big(20000, u'x');
    const DbError e = errorOf(db->transaction([&](DbConnection& c) {
      for (int i = 2; i < 200; ++i)
        c.upsertMessage(msg(1, i, big));
    }));
    QCOMPARE(e.kind(), DbError::Kind::Full);
    QCOMPARE(await(db->messages().select()).size(), 1);
    settle(*db);
    QCOMPARE(deliveries(*w), 1);
  }

  // A file that is no database has to be reported as Corrupt by reads, writes and watches alike,
  // and must be left byte for byte as it was.
  void corruptFileFailsClearly()
  {
    const QString path = dir_.filePath(u"corrupt.sqlite"_s);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The bytes lack the header that every SQLite database begins with, so the file is refused
    // when it is first read.
    const QByteArray junk(8192, 'x');
    f.write(junk);
    f.close();

    auto db = std::make_unique<AppDb>(u"corrupt"_s, dir_.path());
    // The constructor gives no error; it comes with the first task.
    const DbError e = errorOf(db->room(1));
    QCOMPARE(e.kind(), DbError::Kind::Corrupt);
    // Later statements and watches get the same error; nothing retries or rewrites the file.
    QCOMPARE(errorOf(db->upsertMessage(msg(1, 1, u"m"_s))).kind(), DbError::Kind::Corrupt);
    // A watch has no task to throw from, so it reports the error through its failed signal and
    // keeps it in error().
    auto w = db->watchAllRooms();
    QSignalSpy failed(w.get(), &WatchBase::failed);
    QVERIFY(failed.wait(5000));
    QVERIFY(w->error().has_value());
    db.reset();
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), junk);
  }

  // Three levels of the path are missing, and the first statement has to create them all along
  // with the file.
  void missingFolderIsMade()
  {
    const QString folder = dir_.filePath(u"not/yet/there"_s);
    auto db = std::make_unique<AppDb>(u"nested"_s, folder);
    QVERIFY(!QFileInfo::exists(folder)); // nothing touches the disk before the first statement
    await(db->rooms().insert(roomRow(1)));
    QVERIFY(QFileInfo::exists(folder + u"/nested.sqlite"_s));
  }

  // Caches of earlier versions sat in the documents folder; they move to the data folder once,
  // with the write-ahead log that may hold their last commits and the files of their outbox.
  void cacheMovesOutOfDocuments_data()
  {
    QTest::addColumn<bool>("newOneExists");
    QTest::newRow("only the old one") << false;
    QTest::newRow("both: the new one wins") << true;
  }
  // Moves the standard folders into a temporary home, builds an old cache there, and opens the
  // account by name alone, which makes AppDb use its own accounts folder.
  void cacheMovesOutOfDocuments()
  {
    QFETCH(bool, newOneExists);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QByteArray saved[] = {qgetenv("HOME"), qgetenv("XDG_DATA_HOME"),
                                qgetenv("XDG_CONFIG_HOME")};
    // A guard rather than code at the end, because a failing QVERIFY returns early and later tests
    // must still get the former environment back.
    const auto restore = qScopeGuard([&] {
      qputenv("HOME", saved[0]);
      qputenv("XDG_DATA_HOME", saved[1]);
      qputenv("XDG_CONFIG_HOME", saved[2]);
    });
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
    // Qt looks in the configuration folder for a user's own choice of documents folder, so this
    // one has to be redirected along with HOME.
    qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString accounts = AppDb::accountsFolder();
    // Both folders must lie inside the temporary home before anything is written, or the test
    // would work on the real folders of whoever runs it.
    QVERIFY(documents.startsWith(home.path()));
    QVERIFY(accounts.startsWith(home.filePath(u"data"_s)));
    QVERIFY(QDir().mkpath(documents));

    // An old cache as a program that was killed leaves it: its last room only in the log.
    const QString stage = home.filePath(u"stage"_s);
    {
      // The files are copied while the database is still open. Closing the last connection would
      // normally write the log back into the main file and delete it, and there would be no log
      // left to move.
      auto old = std::make_unique<AppDb>(u"acc"_s, stage);
      await(old->rooms().insert(roomRow(7)));
      for (const QString& file : {u"acc.sqlite"_s, u"acc.sqlite-wal"_s, u"acc.sqlite-shm"_s})
        QVERIFY(QFile::copy(stage + u'/' + file, documents + u'/' + file));
    }
    // Makes sure the copy has a log with content; with an empty one the test would pass without
    // showing that the log is moved.
    QVERIFY(QFileInfo(documents + u"/acc.sqlite-wal"_s).size() > 0);
    QVERIFY(QDir().mkpath(documents + u"/outbox-acc"_s));
    QFile waiting(documents + u"/outbox-acc/cid-1-0"_s);
    QVERIFY(waiting.open(QIODevice::WriteOnly));
    waiting.close();
    if (newOneExists) {
      // Room 8 marks the current cache and room 7 the old one, so the id read at the end tells
      // which file was used.
      auto current = std::make_unique<AppDb>(u"acc"_s, accounts);
      await(current->rooms().insert(roomRow(8)));
    }
    // The databases above finish on their own threads, so their files are waited for before the
    // account is opened again.
    QVERIFY(detail::waitForAbandonedWorkers(10000));

    auto db = std::make_unique<AppDb>(u"acc"_s);
    QCOMPARE(db->filePath(), accounts + u"/acc.sqlite"_s);
    const QList<Room> rooms = await(db->rooms().select());
    QCOMPARE(rooms.size(), 1);
    // Room 7 was in the log only, so finding it shows that the log came along with the main file.
    QCOMPARE(rooms.first().id, newOneExists ? 8 : 7);
    // Without a current cache the old files are moved and not copied, so they are gone from the
    // documents folder; with one they stay where they were, and so does the outbox.
    QCOMPARE(QFileInfo::exists(documents + u"/acc.sqlite"_s), newOneExists);
    QCOMPARE(QFileInfo::exists(documents + u"/acc.sqlite-wal"_s), newOneExists);
    QCOMPARE(QFileInfo::exists(accounts + u"/outbox-acc/cid-1-0"_s), !newOneExists);
    // Neither the group nor other users may read the accounts folder, since it holds private
    // messages.
    QCOMPARE(QFileInfo(accounts).permissions() & (QFile::ReadOther | QFile::ReadGroup),
             QFile::Permissions{});
  }

  // A name that would lead out of the folder gives an empty path. The constructor does not throw;
  // the error comes with the first task, as for a corrupt file.
  void badNameFails()
  {
    auto db = std::make_unique<AppDb>(u"../escape"_s, dir_.path());
    QVERIFY(db->filePath().isEmpty());
    QCOMPARE(errorOf(db->room(1)).kind(), DbError::Kind::Io);
  }

  void nullInNotNullColumnIsReported_data()
  {
    QTest::addColumn<int>("users");
    // The id of the row with the NULL. Rows 3 and 400 of 500 lie in the two parts of a long
    // result, which are read in different ways.
    QTest::addColumn<int>("nullAt");
    QTest::newRow("one row") << 1 << 1;
    QTest::newRow("read directly") << 500 << 3;
    QTest::newRow("read in a batch") << 500 << 400;
  }
  // Makes a users table without NOT NULL, puts a NULL into one display name and expects an error
  // that names the column, not a record with an empty text.
  void nullInNotNullColumnIsReported()
  {
    QFETCH(int, users);
    QFETCH(int, nullAt);
    // Each data row gets a file of its own; "read in a batch" becomes foreignreadinabatch.
    const QString name = u"foreign%1"_s.arg(QTest::currentDataTag()).remove(u' ');
    QByteArray rows;
    for (int i = 1; i <= users; ++i) {
      rows += "INSERT INTO users (id, username, display_name, status_text, presence, is_bot, "
              "online) VALUES (" +
              QByteArray::number(i) + ", 'x', " + (i == nullAt ? "NULL" : "'X'") +
              ", '', 'online', 0, 0);";
    }
    // The file carries the current version, so the cache takes the table as it is. With another
    // version it would be rebuilt and the NULL would be gone.
    makeFile(dir_.filePath(name + u".sqlite"_s), kSchemaVersion,
             "CREATE TABLE users (id INTEGER PRIMARY KEY, username TEXT, display_name TEXT, "
             "status_text TEXT, presence TEXT, avatar_url TEXT, is_bot INTEGER, online INTEGER);" +
                 rows);
    auto db = std::make_unique<AppDb>(name, dir_.path());
    // In the one-row case the same NULL is also met through a watch, which must fail with the same
    // kind of error.
    if (users == 1) {
      auto w = db->watchUser(nullAt);
      QSignalSpy failed(w.get(), &WatchBase::failed);
      QVERIFY(failed.wait(5000));
      QCOMPARE(w->error()->kind(), DbError::Kind::Data);
      QVERIFY(w->error()->message().contains(u"display_name"_s));
    }
    const DbError e = errorOf(db->users().select({{}, {}, u"id"_s}));
    QCOMPARE(e.kind(), DbError::Kind::Data);
    QVERIFY2(e.message().contains(u"display_name"_s), qPrintable(e.message()));
    // With the one bad row filtered out the others are read as usual, 499 of 500, or none when it
    // was the only one. The earlier failure leaves the connection usable.
    QCOMPARE(await(db->users().select({u"id <> ?"_s, {nullAt}, u"id"_s})).size(), users - 1);
  }

  // The first step of a long list reads its columns straight from the statement: a NULL where
  // none may be fails the list's watch as every read does, naming the column.
  void nullInALongListIsReported_data()
  {
    QTest::addColumn<QByteArray>("column");
    QTest::addColumn<int>("nullAt");
    QTest::newRow("a flag") << QByteArray("favorite") << 300;
    QTest::newRow("the type") << QByteArray("type") << 7;
    QTest::newRow("a count") << QByteArray("unread") << 599;
  }
  // Fills a long room list, sets one column of one room to NULL and expects the watch to fail. The
  // three data rows try a flag, a text and a count, early, in the middle and near the end of 600
  // rooms.
  void nullInALongListIsReported()
  {
    QFETCH(QByteArray, column);
    QFETCH(int, nullAt);
    const QString name = u"longnull%1"_s.arg(QString::fromLatin1(column));
    // The table as the cache makes it, but that it takes NULL anywhere.
    QByteArray sql =
        "DROP TABLE rooms;" + createTableStatements().first().replace(" NOT NULL", "") + ";";
    for (int i = 1; i <= 600; ++i)
      sql += "INSERT INTO rooms (id, type, name) VALUES (" + QByteArray::number(i) +
             ", 'group', 'Room');";
    sql +=
        "UPDATE rooms SET \"" + column + "\" = NULL WHERE id = " + QByteArray::number(nullAt) + ";";
    // makeFile() creates a small rooms table of its own, which is why the SQL begins by dropping
    // it.
    makeFile(dir_.filePath(name + u".sqlite"_s), kSchemaVersion, sql);
    auto db = std::make_unique<AppDb>(name, dir_.path());
    auto w = db->watchRoomList();
    QSignalSpy failed(w.get(), &WatchBase::failed);
    QVERIFY(failed.wait(5000));
    QCOMPARE(w->error()->kind(), DbError::Kind::Data);
    QVERIFY2(w->error()->message().contains(QString::fromLatin1(column)),
             qPrintable(w->error()->message()));
    // Rooms read before the bad one must not be handed out as if they were the whole list: with
    // the NULL at room 300, a list of 299 would be wrong.
    QVERIFY(!w->ready() || w->value().isEmpty());
  }

  // A NULL flag that tells whether a room is listed (a table that takes it) leaves that room out
  // of both steps of a long list, and fails neither; the rooms after it still come.
  void nullListedFlagLeavesItsRoomOut_data()
  {
    QTest::addColumn<QByteArray>("column");
    QTest::newRow("hidden") << QByteArray("hidden");
    QTest::newRow("feed only") << QByteArray("feed_only");
  }
  // Differs from nullInALongListIsReported() in the columns: hidden and feed_only decide which
  // rooms are selected, and in SQL a comparison of NULL with 0 is not true, so the row is passed
  // over before its values are read.
  void nullListedFlagLeavesItsRoomOut()
  {
    QFETCH(QByteArray, column);
    const QString name = u"longnullflag%1"_s.arg(QString::fromLatin1(column));
    QByteArray sql =
        "DROP TABLE rooms;" + createTableStatements().first().replace(" NOT NULL", "") + ";";
    for (int i = 1; i <= 600; ++i)
      sql += "INSERT INTO rooms (id, type, name, hidden) VALUES (" + QByteArray::number(i) +
             ", 'group', 'Room', " + (i % 100 == 0 ? "1" : "0") + ");";
    sql += "UPDATE rooms SET \"" + column + "\" = NULL WHERE id = 7;";
    makeFile(dir_.filePath(name + u".sqlite"_s), kSchemaVersion, sql);
    auto db = std::make_unique<AppDb>(name, dir_.path());
    auto w = db->watchRoomList();
    QList<QList<Room>> steps;
    // Keeps each delivery, since value() alone would show only the latest and the first step could
    // not be checked.
    w->subscribe(w.get(), [&](const QList<Room>& r) { steps.append(r); });
    QSignalSpy failed(w.get(), &WatchBase::failed);
    QTRY_COMPARE(steps.size(), 2);
    // Gives a third delivery or a late failure time to arrive before the signal is counted.
    settle(*db);
    QCOMPARE(failed.size(), 0);
    for (const QList<Room>& step : steps) {
      // 600 rooms, six hidden, one neither listed nor left out.
      QCOMPARE(step.size(), 593);
      // Index 5 holds room 6 and index 6 holds room 8, so exactly room 7 is missing. Room 600 is
      // one of the six hidden ones, which makes 599 the last.
      QCOMPARE(step.at(5).id, 6);
      QCOMPARE(step.at(6).id, 8);
      QCOMPARE(step.last().id, 599);
    }
    // The last step must bring complete records, also for the room right after the one left out.
    QVERIFY(!steps.last().at(6).partial);
  }

  void rebuildByVersion_data()
  {
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("roomsLeft");
    QTest::addColumn<bool>("withoutIndex");
    QTest::newRow("12 rebuilds") << 12 << 0 << false;
    QTest::newRow("14 rebuilds") << 14 << 0 << false;
    QTest::newRow("13 keeps rows") << 13 << 1 << false;
    // A file of this schema made before the first step's index: it gets the index, rows kept.
    QTest::newRow("13 without the index keeps rows") << 13 << 1 << true;
  }
  // Opens a file of a given version and checks whether its rows survive. A higher version is
  // treated like a lower one: the tables are made anew and the old rows dropped.
  void rebuildByVersion()
  {
    QFETCH(int, version);
    QFETCH(int, roomsLeft);
    QFETCH(bool, withoutIndex);
    // Gives the names v12, v14, v13 and v13n, so the two rows of version 13 do not share a file.
    const QString name = u"v%1%2"_s.arg(version).arg(withoutIndex ? u"n"_s : QString());
    if (version == kSchemaVersion) {
      {
        // The cache creates this file itself, because the three-column table of makeFile() would
        // not be a true table of the current version.
        auto first = std::make_unique<AppDb>(name, dir_.path());
        await(first->rooms().insert(roomRow(1)));
      }
      // The index is dropped through a second connection, so the first database must have finished
      // with the file.
      QVERIFY(detail::waitForAbandonedWorkers(10000));
      if (withoutIndex) {
        sqlite3* raw = nullptr;
        QCOMPARE(sqlite3_open(dir_.filePath(name + u".sqlite"_s).toUtf8().constData(), &raw),
                 SQLITE_OK);
        QCOMPARE(sqlite3_exec(raw, "DROP INDEX rooms_list_order", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(raw);
      }
    } else {
      makeFile(dir_.filePath(name + u".sqlite"_s), version);
    }
    auto db = std::make_unique<AppDb>(name, dir_.path());
    QCOMPARE(await(db->rooms().select()).size(), roomsLeft);
    QCOMPARE(await(db->run([](DbConnection& c) { return c.queryInt("PRAGMA user_version"); })), 13);
    // The table has the full schema, and the index of a long list's first step.
    QCOMPARE(await(db->run([](DbConnection& c) {
               return c.queryInt("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND "
                                 "name = 'rooms_list_order' AND tbl_name = 'rooms'");
             })),
             1);
    // Reads of whole rooms walk the table still: through that index each row would be looked up.
    const QString plan = await(db->run([](DbConnection& c) {
      // Field 3 of each row of EXPLAIN QUERY PLAN is the readable description, which names an
      // index where one is used.
      auto st = c.prepare("EXPLAIN QUERY PLAN SELECT * FROM \"rooms\" WHERE \"hidden\" = 0 AND "
                          "\"feed_only\" = 0 ORDER BY \"id\"");
      QString details;
      while (st.step())
        details +=
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 3)));
      return details;
    }));
    QVERIFY2(!plan.contains(u"rooms_list_order"_s), qPrintable(plan));
    await(db->rooms().insertOrUpdate(roomRow(2)));
    // The notify_level column is not in the table of makeFile(), so its default shows that a
    // rebuilt table has the full set of columns.
    QCOMPARE(await(db->room(2))->notifyLevel, u"all"_s);
  }

  // The same name gives both objects the same file. Both transactions are started before either is
  // awaited; SQLite lets one connection write at a time, so the other has to wait its turn and not
  // fail. All 200 + 200 rows must be there.
  void twoWindowsShareTheFile()
  {
    auto a = open(u"shared"_s);
    auto b = open(u"shared"_s);
    auto ta = a->transaction([](DbConnection& c) {
      for (int i = 1; i <= 200; ++i)
        c.upsertMessage(msg(1, i, u"a"_s));
    });
    auto tb = b->transaction([](DbConnection& c) {
      for (int i = 1; i <= 200; ++i)
        c.upsertMessage(msg(2, i, u"b"_s));
    });
    await(std::move(ta));
    await(std::move(tb));
    QCOMPARE(await(a->messages().select()).size(), 400);
  }

  // close() refuses new work but lets tasks already issued finish, so the order of the calls
  // decides: the read made before it returns room 1, and the one made after it fails with Closed.
  void closedDatabaseFails()
  {
    auto db = open();
    await(db->rooms().insert(roomRow(1)));
    auto pending = db->room(1); // issued before close: still served
    db->close();
    QCOMPARE(await(std::move(pending))->id, 1);
    QCOMPARE(errorOf(db->room(1)).kind(), DbError::Kind::Closed);
  }
};

// Provides an application object without a GUI: the waits need an event loop, but no display. The
// moc file is included because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestDb)
#include "tst_db.moc"
