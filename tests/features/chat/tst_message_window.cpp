// The message window and its rows over a real account cache: the rules of the rows (grouping,
// read marks, the unread divider, hidden rows, the loader), how a new window reaches the model
// (diffs only, checked by QAbstractItemModelTester), arrivals and removals, the window's limit
// and the memory of a window's run.

#include "await.h"
#include "features/chat/chat_memory.h"
#include "features/chat/message_rows.h"
#include "features/chat/message_window.h"
#include "features/chat/message_window_model.h"
#include "store/app_db.h"
#include "store/db_internal.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using quorel::test::await;

namespace {

constexpr qint64 kRoom = 7;
constexpr qint64 kOther = 8;
constexpr qint64 kMe = 1;
constexpr qint64 kPeer = 2;

QDateTime at(int day, int h, int m, int s = 0)
{
  return QDateTime(QDate(2026, 3, day), QTime(h, m, s));
}

db::Message message(qint64 seq, qint64 author, const QDateTime& created,
                    const QString& kind = u"text"_s)
{
  db::Message m;
  m.roomId = kRoom;
  m.seq = seq;
  m.authorId = author;
  m.authorName = u"Sara"_s;
  m.kind = kind;
  m.body = u"m%1"_s.arg(seq);
  m.createdAt = created;
  return m;
}

/// Newest first, as the query lists them.
QList<db::Message> window(QList<db::Message> oldestFirst)
{
  std::reverse(oldestFirst.begin(), oldestFirst.end());
  return oldestFirst;
}

db::MessagesCompanion stored(qint64 room, qint64 seq, qint64 author = kPeer,
                             const QDateTime& created = at(1, 9, 0))
{
  return db::MessagesCompanion::insert(room, seq, author, u"Sara"_s, u"m%1"_s.arg(seq), {},
                                       created.addSecs(seq * 60));
}

/// Every structural signal and data change of a model, as text.
class ModelLog : public QObject
{
public:
  explicit ModelLog(QAbstractItemModel* model)
  {
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int a, int b) { log << u"insert %1-%2"_s.arg(a).arg(b); });
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int a, int b) { log << u"remove %1-%2"_s.arg(a).arg(b); });
    connect(model, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int a, int, const QModelIndex&, int to) {
              log << u"move %1>%2"_s.arg(a).arg(to);
            });
    connect(
        model, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex& a, const QModelIndex&) { log << u"change %1"_s.arg(a.row()); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { log << u"reset"_s; });
  }
  QStringList log;
};

QList<qint64> seqsOf(const MessageWindowModel& model)
{
  QList<qint64> seqs;
  for (int i = 0; i < model.rowCount(); ++i)
    seqs.append(model.row(i).loader ? 0 : model.row(i).message.seq);
  return seqs;
}

} // namespace

class TestMessageWindow : public QObject
{
  Q_OBJECT

private:
  std::unique_ptr<db::AppDb> openDb()
  {
    return std::make_unique<db::AppDb>(u"db%1"_s.arg(++dbs_), dir_.path());
  }
  void settle(db::AppDb& db)
  {
    await(db.run([](db::DbConnection&) {}));
  }
  void insert(db::AppDb& db, const QList<db::MessagesCompanion>& rows)
  {
    await(db.transaction([rows](db::DbConnection& c) {
      for (const db::MessagesCompanion& r : rows)
        c.insert(r);
    }));
  }
  void insertRange(db::AppDb& db, qint64 room, qint64 from, qint64 to)
  {
    QList<db::MessagesCompanion> rows;
    for (qint64 s = from; s <= to; ++s)
      rows.append(stored(room, s));
    insert(db, rows);
  }
  std::unique_ptr<MessageWindow> open(db::AppDb& db, ChatMemory& memory,
                                      std::optional<qint64> jump = {})
  {
    auto w = std::make_unique<MessageWindow>(
        MessageWindow::Services{.db = &db, .memory = &memory, .myId = kMe}, kRoom, jump);
    settle(db);
    return w;
  }

  QTemporaryDir dir_;
  int dbs_ = 0;

private slots:
  void cleanup() { db::detail::waitForAbandonedWorkers(10000); }

  // ---- rules of the rows ----

  void firstUnread_data()
  {
    QTest::addColumn<qint64>("lastSeq");
    QTest::addColumn<qint64>("unread");
    QTest::addColumn<qint64>("expected"); // 0: none
    QTest::newRow("100, 5 unread") << qint64(100) << qint64(5) << qint64(96);
    QTest::newRow("nothing unread") << qint64(100) << qint64(0) << qint64(0);
    QTest::newRow("all unread") << qint64(3) << qint64(3) << qint64(1);
  }
  void firstUnread()
  {
    QFETCH(qint64, lastSeq);
    QFETCH(qint64, unread);
    QFETCH(qint64, expected);
    db::Room room;
    room.lastSeq = lastSeq;
    room.unread = unread;
    QCOMPARE(chat::firstUnreadSeq(room).value_or(0), expected);
  }

  void unreadMark_data()
  {
    QTest::addColumn<bool>("dayStartsAt96");
    QTest::newRow("inside a day") << false;
    QTest::newRow("first of its day") << true;
  }
  void unreadMark()
  {
    QFETCH(bool, dayStartsAt96);
    QList<db::Message> list;
    for (qint64 s = 90; s <= 100; ++s)
      list.append(message(s, kPeer, at(dayStartsAt96 && s >= 96 ? 2 : 1, 9, int(s - 90))));
    chat::MessageRowState state;
    chat::RowContext context{.myId = kMe, .firstUnread = 96};
    const QList<chat::MessageRow> rows = state.rows(window(list), context, {.loaded = true});
    for (const chat::MessageRow& r : rows) {
      QCOMPARE(r.unreadMark, r.message.seq == 96);
      QCOMPARE(r.newDay, r.message.seq == 90 || (dayStartsAt96 && r.message.seq == 96));
    }
    // Without a first unread seq no row carries the divider.
    context.firstUnread.reset();
    for (const chat::MessageRow& r : state.rows(window(list), context, {.loaded = true}))
      QVERIFY(!r.unreadMark);
  }

  void grouping_data()
  {
    QTest::addColumn<int>("gapSeconds");
    QTest::addColumn<qint64>("olderAuthor");
    QTest::addColumn<QString>("olderKind");
    QTest::addColumn<bool>("hideSystem");
    QTest::addColumn<bool>("first");
    QTest::newRow("5:59 apart") << 359 << kPeer << u"text"_s << false << false;
    QTest::newRow("6:00 apart") << 360 << kPeer << u"text"_s << false << true;
    QTest::newRow("another author") << 10 << qint64(9) << u"text"_s << false << true;
    QTest::newRow("after a system message") << 10 << kPeer << u"system"_s << false << true;
    // A hidden system message is nobody's neighbour: the one before it is the older row.
    QTest::newRow("after a hidden system message") << 10 << kPeer << u"system"_s << true << false;
  }
  void grouping()
  {
    QFETCH(int, gapSeconds);
    QFETCH(qint64, olderAuthor);
    QFETCH(QString, olderKind);
    QFETCH(bool, hideSystem);
    QFETCH(bool, first);
    const QDateTime t0 = at(1, 10, 0);
    const QList<db::Message> list{message(1, kPeer, t0.addSecs(-30)),
                                  message(2, olderAuthor, t0, olderKind),
                                  message(3, kPeer, t0.addSecs(gapSeconds))};
    chat::MessageRowState state;
    const QList<chat::MessageRow> rows =
        state.rows(window(list), {.myId = kMe, .hideSystemMessages = hideSystem}, {.loaded = true});
    QCOMPARE(rows.first().message.seq, 3);
    QCOMPARE(rows.first().firstInGroup, first);
    QCOMPARE(rows.first().newDay, false);
  }

  void read_data()
  {
    QTest::addColumn<QString>("type");
    QTest::addColumn<qint64>("peerReadSeq"); // -1: absent
    QTest::addColumn<qint64>("seq");
    QTest::addColumn<bool>("read");
    QTest::newRow("dm, 119 of 119") << u"dm"_s << qint64(119) << qint64(119) << true;
    QTest::newRow("dm, 120 of 119") << u"dm"_s << qint64(119) << qint64(120) << false;
    QTest::newRow("dm, nothing known") << u"dm"_s << qint64(-1) << qint64(120) << true;
    QTest::newRow("group") << u"group"_s << qint64(3) << qint64(120) << true;
    QTest::newRow("local row") << u"group"_s << qint64(-1) << qint64(-5) << false;
  }
  void read()
  {
    QFETCH(QString, type);
    QFETCH(qint64, peerReadSeq);
    QFETCH(qint64, seq);
    QFETCH(bool, read);
    db::Room room;
    room.type = type;
    if (peerReadSeq >= 0)
      room.peerReadSeq = peerReadSeq;
    const db::Message m = message(seq, kMe, at(1, 9, 0));
    QCOMPARE(chat::countsAsRead(m, room), read);
    QVERIFY(!chat::countsAsRead(m, std::nullopt));
    chat::MessageRowState state;
    const QList<chat::MessageRow> rows =
        state.rows({m}, {.myId = kMe, .room = room}, {.loaded = true});
    QCOMPARE(rows.first().read, read);
    QVERIFY(rows.first().mine);
  }

  void hidden_data()
  {
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("hideSystem");
    QTest::addColumn<QList<qint64>>("shown");
    // 1 text, 2 system, 3 for managers only.
    QTest::newRow("member") << u"member"_s << false << QList<qint64>{2, 1};
    QTest::newRow("admin") << u"admin"_s << false << QList<qint64>{3, 2, 1};
    QTest::newRow("owner, system hidden") << u"owner"_s << true << QList<qint64>{3, 1};
  }
  void hidden()
  {
    QFETCH(QString, role);
    QFETCH(bool, hideSystem);
    QFETCH(QList<qint64>, shown);
    db::Room room;
    room.role = role;
    db::Message managers = message(3, kPeer, at(1, 9, 2));
    managers.meta = u"{\"managers_only\":true}"_s;
    const QList<db::Message> list{message(1, kPeer, at(1, 9, 0)),
                                  message(2, 0, at(1, 9, 1), u"system"_s), managers};
    chat::MessageRowState state;
    QList<qint64> seqs;
    for (const chat::MessageRow& r : state.rows(
             window(list), {.room = room, .hideSystemMessages = hideSystem}, {.loaded = true}))
      seqs.append(r.message.seq);
    QCOMPARE(seqs, shown);
  }

  void loaderRow_data()
  {
    QTest::addColumn<int>("messages");
    QTest::addColumn<bool>("hasMore");
    QTest::addColumn<int>("rows");
    QTest::newRow("50 and more") << 50 << true << 51;
    QTest::newRow("49 and more") << 49 << true << 49;
    QTest::newRow("50, no more") << 50 << false << 50;
  }
  void loaderRow()
  {
    QFETCH(int, messages);
    QFETCH(bool, hasMore);
    QFETCH(int, rows);
    QList<db::Message> list;
    for (int s = 1; s <= messages; ++s)
      list.append(message(s, kPeer, at(1, 9, 0).addSecs(s)));
    chat::MessageRowState state;
    const QList<chat::MessageRow> out =
        state.rows(window(list), {}, {.loaded = true, .hasMore = hasMore});
    QCOMPARE(out.size(), rows);
    QCOMPARE(out.last().loader, rows > messages);
  }

  void arrivals_data()
  {
    QTest::addColumn<double>("offset");
    QTest::addColumn<bool>("animates");
    QTest::newRow("79 px up") << 79.0 << true;
    QTest::newRow("80 px up") << 80.0 << false;
  }
  void arrivals()
  {
    QFETCH(double, offset);
    QFETCH(bool, animates);
    auto db = openDb();
    ChatMemory memory;
    insertRange(*db, kRoom, 100, 120);
    auto w = open(*db, memory);
    MessageWindowModel& model = *w->model();
    // The first window never animates.
    QCOMPARE(model.rowCount(), 21);
    for (int i = 0; i < model.rowCount(); ++i)
      QVERIFY(!model.row(i).arriving);
    w->onScroll(offset, 5000);
    insert(*db, {stored(kRoom, 121)});
    settle(*db);
    QCOMPARE(model.row(0).message.seq, 121);
    QCOMPARE(model.row(0).arriving, animates);
    QCOMPARE(model.data(model.index(0), MessageWindowModel::ArrivingRole).toBool(), animates);
    // An older page at the top never animates, even at the bottom.
    w->onScroll(0, 5000);
    insertRange(*db, kRoom, 90, 99);
    settle(*db);
    QCOMPARE(model.rowCount(), 32);
    for (int i = 1; i < model.rowCount(); ++i)
      QVERIFY2(!model.row(i).arriving, qPrintable(QString::number(model.row(i).message.seq)));
    // The arrival plays for 600 ms; afterwards the row draws in place.
    if (animates)
      QTRY_VERIFY_WITH_TIMEOUT(!model.row(0).arriving, 2000);
  }

  // ---- how windows reach the model ----

  void diffs_data()
  {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QList<qint64>>("seqs");
    // Rows 10..15 are shown (row 0 is 15); each case makes one change.
    QTest::newRow("head insert") << u"new"_s << QStringList{u"insert 0-0"_s}
                                 << QList<qint64>{16, 15, 14, 13, 12, 11, 10};
    // The oldest row so far gets an older neighbour: no date separator above it any more.
    QTest::newRow("older page") << u"older"_s << QStringList{u"insert 6-7"_s, u"change 5"_s}
                                << QList<qint64>{15, 14, 13, 12, 11, 10, 9, 8};
    // The middle one stays as a vanishing row; the view's report removes it.
    QTest::newRow("middle delete") << u"delete 12"_s << QStringList{u"change 3"_s, u"remove 3-3"_s}
                                   << QList<qint64>{15, 14, 13, 11, 10};
    // The new oldest row carries the date separator now.
    QTest::newRow("oldest drop") << u"delete 10"_s << QStringList{u"remove 5-5"_s, u"change 4"_s}
                                 << QList<qint64>{15, 14, 13, 12, 11};
    QTest::newRow("edit") << u"edit 13"_s << QStringList{u"change 2"_s}
                          << QList<qint64>{15, 14, 13, 12, 11, 10};
    QTest::newRow("another room") << u"other"_s << QStringList{}
                                  << QList<qint64>{15, 14, 13, 12, 11, 10};
  }
  void diffs()
  {
    QFETCH(QString, change);
    QFETCH(QStringList, log);
    QFETCH(QList<qint64>, seqs);
    auto db = openDb();
    ChatMemory memory;
    insertRange(*db, kRoom, 10, 15);
    auto w = open(*db, memory);
    MessageWindowModel& model = *w->model();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(seqsOf(model), (QList<qint64>{15, 14, 13, 12, 11, 10}));
    ModelLog events(&model);
    if (change == u"new") {
      insert(*db, {stored(kRoom, 16)});
    } else if (change == u"older") {
      insertRange(*db, kRoom, 8, 9);
    } else if (change.startsWith(u"delete ")) {
      await(db->patchMessage(kRoom, change.mid(7).toLongLong(), {.deleted = true}));
    } else if (change.startsWith(u"edit ")) {
      await(db->patchMessage(kRoom, change.mid(5).toLongLong(), {.body = u"edited"_s}));
    } else {
      insertRange(*db, kOther, 1, 3);
    }
    settle(*db);
    if (change == u"delete 12") {
      QVERIFY(model.row(3).vanishing);
      QCOMPARE(model.row(3).message.seq, 12);
      model.vanishDone(12);
    }
    QCOMPARE(events.log, log);
    QCOMPARE(seqsOf(model), seqs);
  }

  // Windows changing at random, delivered one after another: whatever path a delivery takes,
  // the rows equal the rows derived afresh from that window (apart from arrival animations).
  void deliveriesMatchAFreshDerivation_data()
  {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("digests"); // rows as the window's reader gives them
    for (quint32 seed : {1u, 7u, 42u, 2026u}) {
      QTest::newRow(qPrintable(u"seed %1"_s.arg(seed))) << seed << false;
      QTest::newRow(qPrintable(u"seed %1, digests"_s.arg(seed))) << seed << true;
    }
  }

  void deliveriesMatchAFreshDerivation()
  {
    QFETCH(quint32, seed);
    QFETCH(bool, digests);
    QRandomGenerator random(seed);
    constexpr qsizetype kLimit = 60;
    chat::RowContext context;
    context.myId = kMe;
    context.hideSystemMessages = true;
    context.firstUnread = 20;
    QList<db::Message> room; // newest first
    qint64 top = 0;
    qint64 locals = 0;
    QDateTime clock = at(1, 9, 0);
    const auto post = [&](bool local) {
      clock = clock.addSecs(random.bounded(0, 4 * 3600));
      db::Message m = message(local ? -(++locals) : ++top, random.bounded(2) ? kMe : kPeer, clock,
                              random.bounded(8) == 0 ? u"system"_s : u"text"_s);
      if (local)
        m.clientMsgId = u"c%1"_s.arg(locals);
      if (top > 3 && random.bounded(4) == 0)
        m.parentSeq = top - random.bounded(1, 40);
      room.prepend(m);
    };
    MessageWindowModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setContext(context);
    model.setHasMore(true);
    for (int i = 0; i < 70; ++i)
      post(false);
    for (int step = 0; step < 300; ++step) {
      switch (random.bounded(10)) {
      case 0: { // an edit
        db::Message& m = room[random.bounded(room.size())];
        m.body = u"edited %1"_s.arg(step);
        break;
      }
      case 1: // a deletion
        room.removeAt(random.bounded(room.size()));
        break;
      case 2: // a local message, then its stored copy
        post(true);
        break;
      case 3: // the oldest local message stored
        for (qsizetype i = room.size(); i-- > 0;) {
          if (room[i].seq < 0) {
            room[i].seq = ++top;
            break;
          }
        }
        break;
      default: // one or a few new messages
        for (int n = random.bounded(1, 4); n-- > 0;)
          post(false);
      }
      // Local rows first, then stored ones newest first, as the query lists them.
      std::stable_sort(room.begin(), room.end(), [](const db::Message& a, const db::Message& b) {
        return (a.seq < 0) != (b.seq < 0) ? a.seq < 0 : std::abs(a.seq) > std::abs(b.seq);
      });
      QList<db::Message> shown = room.mid(0, kLimit);
      if (digests)
        for (db::Message& m : shown)
          m.digest = db::messageDigest(m);
      model.deliver(shown);
      // Removals play out at once.
      QList<qint64> vanishing;
      for (int i = 0; i < model.rowCount(); ++i)
        if (model.row(i).vanishing)
          vanishing.append(model.row(i).message.seq);
      for (qint64 seq : std::as_const(vanishing))
        model.vanishDone(seq);

      chat::MessageRowState fresh;
      const QList<chat::MessageRow> expected =
          fresh.rows(shown, context, {.loaded = true, .nearBottom = true, .hasMore = true});
      QCOMPARE(model.rowCount(), int(expected.size()));
      for (qsizetype i = 0; i < expected.size(); ++i) {
        chat::MessageRow row = model.row(int(i));
        row.arriving = false;
        if (!(row == expected.at(i)))
          QFAIL(qPrintable(u"step %1, row %2 (seq %3) differs"_s.arg(step).arg(i).arg(
              expected.at(i).message.seq)));
      }
    }
  }

  void localReplacedByStored()
  {
    auto db = openDb();
    ChatMemory memory;
    insertRange(*db, kRoom, 10, 12);
    auto w = open(*db, memory);
    MessageWindowModel& model = *w->model();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    w->onScroll(0, 5000);
    // A message sent at the bottom slides in as a local copy...
    db::MessagesCompanion local =
        db::MessagesCompanion::insert(kRoom, -5, kMe, u"Me"_s, u"hi"_s, u"c-1"_s, at(1, 9, 30));
    local.state = 1;
    insert(*db, {local});
    settle(*db);
    QCOMPARE(model.row(0).arrivalId, u"c-1"_s);
    QVERIFY(model.row(0).arriving);
    QVERIFY(!model.row(0).read);
    QPersistentModelIndex kept = model.index(0);
    ModelLog events(&model);
    // ... and the server's copy takes its row: same index, no second arrival, no removal.
    QTRY_VERIFY_WITH_TIMEOUT(!model.row(0).arriving, 2000);
    events.log.clear();
    db::MessagesCompanion server =
        db::MessagesCompanion::insert(kRoom, 13, kMe, u"Me"_s, u"hi"_s, u"c-1"_s, at(1, 9, 30));
    await(db->upsertMessage(server));
    settle(*db);
    QCOMPARE(seqsOf(model), (QList<qint64>{13, 12, 11, 10}));
    QCOMPARE(kept.row(), 0);
    QCOMPARE(model.row(0).arrivalId, u"c-1"_s);
    QVERIFY(!model.row(0).arriving);
    QVERIFY(!model.row(0).vanishing);
    QCOMPARE(events.log, QStringList{u"change 0"_s});
  }

  void badInput()
  {
    auto db = openDb();
    ChatMemory memory;
    QList<db::MessagesCompanion> rows;
    for (qint64 s = 1; s <= 4; ++s)
      rows.append(stored(kRoom, s));
    rows[0].meta = u"{\"reply_markup\": ["_s;
    rows[1].attachments = u"[{oops"_s;
    rows[1].reactions = u"not json"_s;
    rows[2].kind = u"hologram"_s;
    insert(*db, rows);
    // A date the cache cannot read as one, written by another program.
    await(db->run([](db::DbConnection& c) {
      c.exec("INSERT INTO messages (room_id, seq, author_id, author_name, body, client_msg_id, "
             "created_at) VALUES (7, 5, 2, '', 'x', '', 'yesterday')");
    }));
    auto w = open(*db, memory);
    MessageWindowModel& model = *w->model();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Every row is listed, whatever its columns hold.
    QCOMPARE(seqsOf(model), (QList<qint64>{5, 4, 3, 2, 1}));
    QCOMPARE(model.data(model.index(2), MessageWindowModel::KindRole).toString(), u"hologram"_s);
    QCOMPARE(model.row(1).arrivalId, u"seq:4"_s);
    for (int i = 0; i < model.rowCount(); ++i) {
      for (int role : model.roleNames().keys())
        model.data(model.index(i), role);
    }
  }

  // ---- the window ----

  void limits_data()
  {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("limit");
    QTest::addColumn<double>("offset");
    QTest::newRow("first opening") << u"first"_s << 200 << 0.0;
    QTest::newRow("reopened") << u"reopen"_s << 250 << 1234.0;
    QTest::newRow("reopened with a jump") << u"jump"_s << 200 << 0.0;
  }
  void limits()
  {
    QFETCH(QString, how);
    QFETCH(int, limit);
    QFETCH(double, offset);
    auto db = openDb();
    ChatMemory memory;
    insertRange(*db, kRoom, 1, 300);
    if (how != u"first") {
      auto before = open(*db, memory);
      QCOMPARE(before->limit(), 200);
      before->onScroll(1234, 9000);
      before.reset();
      QCOMPARE(memory.left(kRoom), (SavedWindow{200, 1234}));
      // As if the window had grown by an older page before it closed.
      memory.setLeft(kRoom, {250, 1234});
    }
    auto w = open(*db, memory, how == u"jump" ? std::optional<qint64>(150) : std::nullopt);
    QCOMPARE(w->limit(), limit);
    QCOMPARE(w->initialOffset(), offset);
    QCOMPARE(w->model()->messageCount(), limit);
  }

  void closingWithoutScrollSavesNothing()
  {
    auto db = openDb();
    ChatMemory memory;
    open(*db, memory).reset();
    QVERIFY(!memory.left(kRoom));
    auto w = open(*db, memory);
    w->onScroll(640, 100);
    w.reset();
    QCOMPARE(memory.left(kRoom), (SavedWindow{200, 640}));
  }

  void jumpWidens_data()
  {
    QTest::addColumn<int>("stored");
    QTest::addColumn<qint64>("target");
    QTest::addColumn<int>("limit");
    QTest::newRow("near the top") << 1000 << qint64(950) << 400;
    QTest::newRow("5,000 rows back") << 6000 << qint64(1000) << 5051;
  }
  void jumpWidens()
  {
    QFETCH(int, stored);
    QFETCH(qint64, target);
    QFETCH(int, limit);
    auto db = openDb();
    ChatMemory memory;
    insertRange(*db, kRoom, 1, stored);
    auto w = open(*db, memory, target);
    QSignalSpy reveal(w.get(), &MessageWindow::reveal);
    await(w->jumpTo(target));
    QCOMPARE(w->limit(), limit);
    QCOMPARE(w->highlight(), target);
    QTRY_COMPARE(reveal.size(), 1);
    const int row = reveal.first().first().toInt();
    QCOMPARE(w->model()->row(row).message.seq, target);
    QVERIFY(w->model()->row(row).highlighted);
    // The highlight lasts 2 s.
    QTRY_VERIFY_WITH_TIMEOUT(!w->highlight(), 4000);
    QVERIFY(!w->model()->row(w->model()->rowOfSeq(target)).highlighted);
  }

  void showDown_data()
  {
    QTest::addColumn<double>("offset");
    QTest::addColumn<bool>("shown");
    QTest::newRow("400") << 400.0 << false;
    QTest::newRow("401") << 401.0 << true;
  }
  void showDown()
  {
    QFETCH(double, offset);
    QFETCH(bool, shown);
    auto db = openDb();
    ChatMemory memory;
    auto w = open(*db, memory);
    w->onScroll(offset, 10000);
    QCOMPARE(w->showDown(), shown);
  }

  void recentRooms()
  {
    // A room shown again starts from its last list, before its query answers.
    auto db = openDb();
    ChatMemory memory;
    insertRange(*db, kRoom, 1, 3);
    open(*db, memory).reset();
    MessageWindow again(MessageWindow::Services{.db = db.get(), .memory = &memory}, kRoom, {});
    QVERIFY(!again.loaded());
    QCOMPARE(seqsOf(*again.model()), (QList<qint64>{3, 2, 1}));
    // The thirty-first room shown drops the room shown least recently.
    for (qint64 room = 100; room < 131; ++room)
      memory.setRecent(room, {});
    QCOMPARE(memory.recentRooms().size(), ChatMemory::kRecentRooms);
    QVERIFY(!memory.recent(kRoom));
    QVERIFY(!memory.recent(100));
    QCOMPARE(memory.recentRooms().first(), 101);
    // Shown again, a room becomes the most recent.
    memory.setRecent(101, {});
    memory.setRecent(131, {});
    QVERIFY(memory.recent(101));
    QVERIFY(!memory.recent(102));
  }

  void selectionAndHighlightChangeOnlyTheirRows()
  {
    auto db = openDb();
    ChatMemory memory;
    insertRange(*db, kRoom, 1, 5);
    auto w = open(*db, memory);
    MessageWindowModel& model = *w->model();
    ModelLog events(&model);
    w->setSelected({3});
    // Every row learns that the page is selecting; row 2 (seq 3) is selected.
    QCOMPARE(events.log.size(), 5);
    QVERIFY(model.row(2).selected);
    QVERIFY(model.row(0).selecting);
    QVERIFY(!model.row(0).selected);
    events.log.clear();
    w->setSelected({3, 4});
    QCOMPARE(events.log, QStringList{u"change 1"_s});
  }
};

QTEST_GUILESS_MAIN(TestMessageWindow)
#include "tst_message_window.moc"
