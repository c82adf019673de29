// The account cache's machinery: its worker thread and what outlives what, transactions and
// savepoints, change notification, snapshot reads and the statement cache.

#include "db_fixtures.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>

using namespace quorel::db;
using namespace quorel::db::test;
using namespace Qt::StringLiterals;

namespace {

/// Sets the hook between the two reads of watchMessages for one scope.
struct BetweenReads
{
  // The hook is one shared variable: a second BetweenReads alive at the same time would replace
  // the first one's function, and whichever is destroyed first clears it for both.
  explicit BetweenReads(std::function<void()> fn) { detail::betweenMessageReads = std::move(fn); }
  // Runs as well when a failing check returns early from the test, so that no later watchMessages
  // calls a function whose test is over.
  ~BetweenReads() { detail::betweenMessageReads = nullptr; }
};

// Counts by walking SQLite's own list of the connection's prepared statements, so a statement the
// cache had lost track of without finalizing it would be counted too. The walk is a job on the
// worker, in turn with the other work on that connection.
int liveStatements(AppDb& db)
{
  return await(db.run([](DbConnection& c) {
    int n = 0;
    for (sqlite3_stmt* s = sqlite3_next_stmt(c.handle(), nullptr); s;
         s = sqlite3_next_stmt(c.handle(), s))
      ++n;
    return n;
  }));
}

// Sorted, so that a comparison says which rows are there and does not depend on the order a query
// returned them in.
QList<qint64> roomIds(const QList<Room>& rooms)
{
  QList<qint64> ids;
  for (const Room& r : rooms)
    ids << r.id;
  std::sort(ids.begin(), ids.end());
  return ids;
}

} // namespace

class TestDbWorker : public DbTestCase
{
  Q_OBJECT

private Q_SLOTS:
  void initTestCase() { QVERIFY(dir_.isValid()); }
  // Qt Test calls this after each test function and each data row. A worker whose AppDb is gone
  // may still be busy with its queue; waiting here keeps it from running on into the next test.
  void cleanup() { QVERIFY(detail::waitForAbandonedWorkers(10000)); }

  // ---- disposal ----

  void ownerGoneBeforeResult()
  {
    struct Owner
    {
      std::unique_ptr<AppDb> db;
      QString state = u"waiting"_s;
      QCoro::Task<> load(bool* resumed)
      {
        // The flag belongs to the test's stack and is set before the owner is touched, so a wrong
        // resumption is recorded ahead of the write to the deleted object.
        const auto room = co_await db->room(1);
        *resumed = true;
        state = room ? u"found"_s : u"none"_s; // touches the owner
      }
    };
    bool resumed = false;
    auto* owner = new Owner{open()};
    // Runs on this thread up to the co_await and returns with the read pending. The suspended
    // coroutine still holds the owner's `this`.
    owner->load(&resumed);
    delete owner; // the read is still queued
    QVERIFY(detail::waitForAbandonedWorkers(5000));
    QCoreApplication::processEvents(); // whatever was posted back would run now
    QVERIFY(!resumed);
  }

  void disposalDoesNotWaitForTheQueue()
  {
    const QString name = u"locked"_s;
    auto db = open(name);
    // Opening happens before the lock is taken, which leaves the three inserts as the work that
    // gets stuck behind it.
    await(db->rooms().select()); // opened
    RawConnection other(fileOf(name));
    QVERIFY(other.exec("BEGIN IMMEDIATE")); // another window holds the write lock
    // Not awaited: this same thread releases the lock further down, so waiting for an insert here
    // would hold up the COMMIT it depends on.
    for (int i = 1; i <= 3; ++i)
      db->rooms().insert(roomRow(i));
    QElapsedTimer t;
    t.start();
    db.reset();
    // Taken while the lock is still held. A disposal that first drained its queue would spend its
    // wait for the lock inside this measurement.
    const qint64 ms = t.elapsed();
    QVERIFY(other.exec("COMMIT"));
    QVERIFY2(ms < 500, qPrintable(QString::number(ms)));
    // The writes issued before the disposal still land, on the worker's own time.
    QVERIFY(detail::waitForAbandonedWorkers(15000));
    QCOMPARE(other.count("SELECT count(*) FROM rooms"), 3);
  }

  void disposalWithLiveWatchesAndPendingWork()
  {
    const QString name = u"busy"_s;
    auto db = open(name);
    auto rooms = db->watchAllRooms();
    auto messages = db->watchMessages(1, 10);
    // Lets the first run of both watches arrive, which is the one delivery each of them is still
    // at when the test ends.
    settle(*db);
    db->rooms().insert(roomRow(1));
    db->upsertMessage(msg(1, 1, u"m"_s));
    auto user = db->watchUser(5); // its first run is still queued
    db.reset();
    QVERIFY(detail::waitForAbandonedWorkers(5000));
    QCoreApplication::processEvents();
    // The watches outlive their database quietly: nothing more arrives.
    QCOMPARE(deliveries(*rooms), 1);
    QCOMPARE(deliveries(*messages), 1);
    QVERIFY(!user->ready());
    // Read through a connection of its own: both writes reached the file, although the watches
    // were never told about them.
    RawConnection file(fileOf(name));
    QCOMPARE(file.count("SELECT count(*) FROM rooms"), 1);
    QCOMPARE(file.count("SELECT count(*) FROM messages"), 1);
  }

  void writeBeforeCloseReachesWatches()
  {
    auto db = open();
    auto rooms = db->watchAllRooms();
    settle(*db);
    db->rooms().insert(roomRow(1));
    // Unlike the disposal tests, the AppDb object stays alive here, so the insert queued before
    // close() still has to produce the second delivery, after the first empty one.
    db->close();
    QVERIFY(waitDeliveries(*rooms, 2));
    QVERIFY(!rooms->error());
    QCOMPARE(roomIds(rooms->value()), QList<qint64>{1});
  }

  // ---- transactions ----

  void nestedFailureRollsBackInnerPartOnly()
  {
    auto db = open();
    auto rooms = db->watchAllRooms();
    settle(*db);
    // Row 3 is committed into the middle level, then row 4 fails and takes 2 and 3 with it. The
    // error is caught inside the outer callback, so the outer level carries on, adds 5 and commits
    // 1 and 5.
    await(db->transaction([](DbConnection& c) {
      c.insert(roomRow(1));
      try {
        c.transaction([&] {
          c.insert(roomRow(2));
          c.transaction([&] { c.insert(roomRow(3)); }); // commits into its parent only
          c.insert(RoomsCompanion{.id = 4});            // fails the insert check
        });
      } catch (const DbError&) {
      }
      c.transaction([&] { c.insert(roomRow(5)); });
    }));
    QCOMPARE(roomIds(await(db->rooms().select())), (QList<qint64>{1, 5}));
    settle(*db);
    QCOMPARE(deliveries(*rooms), 2); // one notification, after the commit
    QCOMPARE(roomIds(rooms->value()), (QList<qint64>{1, 5}));
  }

  void outerFailureUndoesInnerParts()
  {
    auto db = open();
    auto rooms = db->watchAllRooms();
    settle(*db);
    // Row 1's own level has already ended well when the outer callback throws; it must vanish all
    // the same, and the watch must stay at its first delivery.
    const DbError e = errorOf(db->transaction([](DbConnection& c) {
      c.transaction([&] { c.insert(roomRow(1)); });
      throw DbError(DbError::Kind::Sql, u"changed my mind"_s);
    }));
    QCOMPARE(e.message(), u"changed my mind"_s);
    QVERIFY(await(db->rooms().select()).isEmpty());
    settle(*db);
    QCOMPARE(deliveries(*rooms), 1);
  }

  void transactionLostUnderASavepointFailsTheOuterLevel()
  {
    auto db = open();
    const DbError e = errorOf(db->transaction([](DbConnection& c) {
      c.insert(roomRow(1));
      try {
        c.transaction([&] {
          // A plain ROLLBACK ends the whole transaction together with its savepoints, so row 1 is
          // gone and the levels the connection is still inside no longer exist in SQLite.
          c.exec("ROLLBACK"); // as SQLite does on some disk errors: everything is gone
          throw DbError(DbError::Kind::Io, u"disk I/O error"_s);
        });
      } catch (const DbError&) {
      }
      c.insert(roomRow(2)); // would otherwise be written outside any transaction
    }));
    // The callback swallowed the inner error, so the outer level has to notice the loss by itself
    // and report it; a normal return would tell the caller that rows 1 and 2 were stored.
    QVERIFY2(e.message().contains(u"rolled back"_s), qPrintable(e.message()));
    QVERIFY(await(db->rooms().select()).isEmpty());
    await(db->rooms().insert(roomRow(3))); // the connection goes on
    QCOMPARE(roomIds(await(db->rooms().select())), QList<qint64>{3});
  }

  void failedUpsertInTransactionKeepsTwin()
  {
    auto db = open();
    auto twin = msg(1, localSeq(at(10, 0, 0)), u"hello"_s, u"cid-1"_s);
    twin.state = 1;
    await(db->messages().insert(twin));
    await(db->rooms().insert(roomRow(1)));
    auto messages = db->watchMessages(1, 10);
    auto rooms = db->watchAllRooms();
    settle(*db);

    await(db->transaction([](DbConnection& c) {
      auto broken = msg(1, 9, u"hello"_s, u"cid-1"_s);
      broken.createdAt = QDateTime(); // fails the insert check after the twin was deleted
      // The caller carries on after the failure and commits the preview. The upsert therefore has
      // to undo its own delete, or that commit would make the loss of the twin permanent.
      try {
        c.upsertMessage(broken);
      } catch (const DbError&) {
      }
      c.update(RoomsCompanion{.preview = u"hello"_s}, u"id = ?"_s, {1});
    }));
    settle(*db);
    QCOMPARE(messages->value().size(), 1);
    QCOMPARE(messages->value().first().clientMsgId, u"cid-1"_s);
    QVERIFY(messages->value().first().seq < 0);
    QCOMPARE(deliveries(*messages), 1); // nothing of messages was committed
    QCOMPARE(deliveries(*rooms), 2);

    // The same upsert with a valid date: the twin with the negative seq gives way to the row with
    // seq 9, still one message and one more delivery.
    await(db->transaction(
        [](DbConnection& c) { c.upsertMessage(msg(1, 9, u"hello"_s, u"cid-1"_s)); }));
    settle(*db);
    QCOMPARE(deliveries(*messages), 2);
    QCOMPARE(messages->value().size(), 1);
    QCOMPARE(messages->value().first().seq, 9);
  }

  // ---- change notification ----

  void rawWritesNotifyAfterCommit_data()
  {
    QTest::addColumn<QByteArrayList>("statements"); // each in a job of its own
    QTest::addColumn<bool>("notified");
    QTest::addColumn<bool>("online");
    QTest::newRow("update") << QByteArrayList{"UPDATE users SET online = 1 WHERE id = 1"} << true
                            << true;
    QTest::newRow("update of no row")
        << QByteArrayList{"UPDATE users SET online = 1 WHERE id = 99"} << false << false;
    // SQLite can empty a table in one go for a DELETE without WHERE and then does not call its
    // update hook for the rows, so this change has to be noticed in another way. The watch ends
    // with no user, hence online is false.
    QTest::newRow("delete without condition")
        << QByteArrayList{"DELETE FROM users"} << true << false;
    QTest::newRow("insert or replace")
        << QByteArrayList{"INSERT OR REPLACE INTO users (id, username, display_name, online) "
                          "VALUES (1, 'u', 'U', 1)"}
        << true << true;
    // The transaction stays open across three separate jobs; the end of a job is not a commit, and
    // the second delivery may come after the last one only.
    QTest::newRow("transaction over jobs, committed")
        << QByteArrayList{"BEGIN", "UPDATE users SET online = 1", "COMMIT"} << true << true;
    QTest::newRow("transaction over jobs, rolled back")
        << QByteArrayList{"BEGIN", "UPDATE users SET online = 1", "ROLLBACK"} << false << false;
  }
  void rawWritesNotifyAfterCommit()
  {
    QFETCH(QByteArrayList, statements);
    QFETCH(bool, notified);
    QFETCH(bool, online);
    auto db = open();
    await(db->upsertUser(UsersCompanion{.id = 1, .username = u"u"_s, .displayName = u"U"_s}));
    auto user = db->watchUser(1);
    settle(*db);
    // Settling after each statement gives a premature notification time to arrive and be counted,
    // rather than being merged with the one after the commit.
    for (qsizetype i = 0; i < statements.size(); ++i) {
      const QByteArray sql = statements[i];
      await(db->run([sql](DbConnection& c) { c.exec(sql); }));
      settle(*db);
      if (i + 1 < statements.size())
        QCOMPARE(deliveries(*user), 1); // nothing from inside an open transaction
    }
    QCOMPARE(deliveries(*user), notified ? 2 : 1);
    // The first operand covers the deleted user: without a value the expression is false and
    // nothing is dereferenced.
    QCOMPARE(user->value() && user->value()->online, online);
  }

  // ---- reads ----

  void watchMessagesReadsOneSnapshot()
  {
    const QString name = u"snapshot"_s;
    auto db = open(name);
    auto twin = msg(1, -5, u"hello"_s, u"cid-1"_s);
    twin.state = 1;
    await(db->messages().insert(twin));
    await(db->upsertMessage(msg(1, 1, u"older"_s)));

    QList<Message> rows;
    {
      // Another window stores the server's copy between the two reads.
      const QString path = fileOf(name);
      // Lives in this inner block so that the later watch runs without it. The function opens its
      // own connection from a copied path and commits before the second read begins.
      BetweenReads hook([path] {
        RawConnection other(path);
        other.exec("BEGIN IMMEDIATE;"
                   "DELETE FROM messages WHERE client_msg_id = 'cid-1' AND seq < 0;"
                   "INSERT INTO messages (room_id, seq, author_id, author_name, body, "
                   "client_msg_id, created_at) VALUES (1, 2, 7, 'Sara', 'hello', 'cid-1', 0);"
                   "COMMIT");
      });
      auto w = db->watchMessages(1, 10);
      settle(*db);
      rows = w->value();
    }
    QList<qint64> seqs;
    for (const Message& m : rows)
      seqs << m.seq;
    // Reads on either side of that commit could show "hello" twice, as -5 and 2, or not at all.
    // The order is checked too: the negative seq comes first, then the others from the newest
    // down.
    QCOMPARE(seqs, (QList<qint64>{-5, 1})); // the state before the other commit, whole

    // A later read shows the other window's commit, whole as well.
    auto w = db->watchMessages(1, 10);
    settle(*db);
    seqs.clear();
    for (const Message& m : w->value())
      seqs << m.seq;
    QCOMPARE(seqs, (QList<qint64>{2, 1}));
  }

  void statementCacheIsBounded()
  {
    auto db = open();
    for (int i = 1; i <= 5; ++i)
      await(db->upsertMessage(msg(1, i, u"m"_s)));
    // With five messages stored, limit 3 yields 3 rows and limit 100 yields 5. A limit written
    // into the SQL text would leave a different statement for each of the hundred sizes.
    for (int limit = 1; limit <= 100; ++limit) {
      auto w = db->watchMessages(1, limit);
      await(db->messages().select({u"room_id = ?"_s, {1}, u"seq"_s, limit}));
      settle(*db);
      QCOMPARE(w->value().size(), std::min(limit, 5));
    }
    // Page sizes are bound values: a handful of statements serve every size.
    QVERIFY2(liveStatements(*db) <= 12, qPrintable(QString::number(liveStatements(*db))));
    // Any number of different texts stays within the cap, and evicted ones still work.
    await(db->run([](DbConnection& c) {
      for (int i = 0; i < 200; ++i) {
        // Each text returns its own number, so a statement handed out for the wrong text shows up
        // as a wrong value. It throws because a QVERIFY in here would merely return from the
        // lambda.
        if (c.queryInt("SELECT " + QByteArray::number(i)) != i)
          throw DbError(DbError::Kind::Sql, u"wrong result"_s);
      }
    }));
    QVERIFY(liveStatements(*db) <= DbConnection::kStatementCacheSize);
    QCOMPARE(await(db->messages().select({u"room_id = ?"_s, {1}, u"seq"_s, 3})).size(), 3);
    // Writes find their statements by the columns they carry: after an eviction they are
    // prepared again, whether or not theirs went.
    for (int round = 0; round < 2; ++round) {
      // The flood of three times the cap pushes older statements out before the two writes. In
      // round 1 the writes meet a cache that has dropped what round 0 prepared, and the changed
      // name and body, R0 to R1 and b0 to b1, prove that they took effect.
      await(db->run([round](DbConnection& c) {
        for (int i = 0; i < 3 * DbConnection::kStatementCacheSize; ++i)
          c.queryInt("SELECT " + QByteArray::number(i));
        c.insertOrUpdate(RoomsCompanion{.id = 5, .type = u"dm"_s, .name = u"R%1"_s.arg(round)});
        c.insertOrUpdate(MessagesCompanion::insert(5, 1, 2, u"S"_s, u"b%1"_s.arg(round), u"c"_s,
                                                   QDateTime::currentDateTime()));
      }));
      QCOMPARE(await(db->room(5))->name, u"R%1"_s.arg(round));
      QCOMPARE(await(db->message(5, 1))->body, u"b%1"_s.arg(round));
    }
    QVERIFY(liveStatements(*db) <= DbConnection::kStatementCacheSize);
  }

  void programmingErrorsAreTheirOwnKind()
  {
    auto db = open();
    // SQLite accepts text holding nothing but a comment without an error and returns no statement,
    // so the connection itself has to turn this into a failure.
    const DbError e = errorOf(db->run([](DbConnection& c) { c.prepare("  -- nothing"); }));
    QCOMPARE(e.kind(), DbError::Kind::Misuse);
    QCOMPARE(await(db->rooms().select()).size(), 0); // still open
  }

  // ---- delivery ----

  void leftoversGoAfterTheWatchRuns_data()
  {
    QTest::addColumn<bool>("writes");
    QTest::addColumn<bool>("fails");
    // How often the watch had run by the time the leftover was destroyed: 2 means that the run
    // caused by the write came first, 1 that there was no such run to wait for.
    QTest::addColumn<int>("runsWhenDropped");
    QTest::newRow("a write: after its watch's run") << true << false << 2;
    QTest::newRow("nothing written: after the job") << false << false << 1;
    QTest::newRow("rolled back: after the job") << true << true << 1;
  }

  void leftoversGoAfterTheWatchRuns()
  {
    QFETCH(bool, writes);
    QFETCH(bool, fails);
    QFETCH(int, runsWhenDropped);
    struct Dropped
    {
      // Atomic because the worker writes these while the test's thread reads them.
      std::atomic<int> runs = -1;
      std::atomic<bool> onWorker = false;
    };
    struct Leftover
    {
      std::shared_ptr<Dropped> dropped;
      const std::atomic<int>* runs;
      QThread* owner;
      // Each destruction overwrites the readings, so those of the last one are what the test
      // compares.
      ~Leftover()
      {
        dropped->runs = runs->load();
        dropped->onWorker = QThread::currentThread() != owner;
      }
    };
    auto db = open();
    std::atomic<int> runs = 0;
    auto w = db->watch<int>(RoomsTable, [&runs](DbConnection&) { return ++runs; });
    settle(*db);
    QCOMPARE(runs.load(), 1);
    auto dropped = std::make_shared<Dropped>();
    QThread* self = QThread::currentThread();
    const DbError e = errorOf(db->transaction([&, dropped](DbConnection& c) {
      if (writes)
        c.insertOrUpdate(roomRow(1));
      c.dropAfterWatches(std::make_shared<Leftover>(Leftover{dropped, &runs, self}));
      if (fails)
        throw std::runtime_error("refused");
    }));
    QCOMPARE(e.sqliteCode() == -1, !fails); // errorOf gives code -1 when nothing failed
    settle(*db);
    QCOMPARE(dropped->runs.load(), runsWhenDropped);
    QVERIFY(dropped->onWorker);
    QCOMPARE(runs.load(), runsWhenDropped);
  }

  void anythingThrownIsReported()
  {
    auto db = open();
    // An int is no std::exception, so a handler for that type alone would let it escape on the
    // worker.
    auto w = db->watch<int>(UsersTable, [](DbConnection&) -> int { throw 42; });
    QSignalSpy failed(w.get(), &WatchBase::failed);
    const DbError e =
        errorOf(db->run([](DbConnection&) -> int { throw std::runtime_error("boom"); }));
    QCOMPARE(e.kind(), DbError::Kind::Sql);
    QVERIFY2(e.message().contains(u"boom"_s), qPrintable(e.message()));
    // The watch was created before the failing job, so its failure has already arrived when the
    // job's error is back.
    QCOMPARE(failed.size(), 1);
    QCOMPARE(w->error()->kind(), DbError::Kind::Sql);
    await(db->rooms().insert(roomRow(1))); // the worker goes on
    QCOMPARE(await(db->rooms().select()).size(), 1);
  }

  void resultsArriveOnTheOwnersThread()
  {
    QThread thread;
    thread.start();
    QObject context;
    context.moveToThread(&thread);
    std::atomic<QThread*> resumedOn = nullptr;
    std::atomic<QThread*> deliveredOn = nullptr;
    AppDb* db = nullptr;
    std::unique_ptr<Watch<QList<Room>>> watch;
    const QString folder = dir_.path();
    // Blocking, so the locals captured by reference are not touched from two threads while the
    // callback runs. Creating the database and the watch in there makes `thread` their owner.
    QMetaObject::invokeMethod(
        &context,
        [&] {
          db = new AppDb(u"threaded"_s, folder);
          watch = db->watchAllRooms();
          // The first delivery may be the empty list from before the insert; skipping it ties
          // deliveredOn to the change.
          QObject::connect(watch.get(), &WatchBase::changed, watch.get(), [&] {
            if (!watch->value().isEmpty())
              deliveredOn = QThread::currentThread();
          });
          // Pointers are passed as parameters, which the coroutine keeps in its frame. Captures
          // would live in the lambda object, which is destroyed at the end of this statement,
          // before the insert resumes it.
          [](AppDb* db, std::atomic<QThread*>* resumedOn) -> QCoro::Task<> {
            co_await db->rooms().insert(roomRow(1));
            *resumedOn = QThread::currentThread();
          }(db, &resumedOn);
        },
        Qt::BlockingQueuedConnection);
    QVERIFY(QTest::qWaitFor([&] { return resumedOn && deliveredOn; }, 5000));
    QCOMPARE(resumedOn.load(), &thread);
    QCOMPARE(deliveredOn.load(), &thread);
    // Both are destroyed on the thread that owns them, the watch before its database, and ahead of
    // quit(): once the event loop had ended, this blocking call would never return.
    QMetaObject::invokeMethod(
        &context,
        [&] {
          watch.reset();
          delete db;
        },
        Qt::BlockingQueuedConnection);
    thread.quit();
    QVERIFY(thread.wait(5000));
  }
};

// A QCoreApplication is enough: the tests need an event loop for deliveries but no display.
QTEST_GUILESS_MAIN(TestDbWorker)
#include "tst_db_worker.moc"
