// The message window's paging and jumps through the repository, against the loopback server:
// older pages of 50 (a short page ends paging, one page at a time, a failure changes nothing), a
// room whose oldest message is stored fetches nothing, and jumps that fetch the messages around
// their target only when it is not stored.

#include "await.h"
#include "chat/repo_fixture.h"
#include "features/chat/chat_memory.h"
#include "features/chat/message_window.h"
#include "support/signed_in_window.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using quorel::test::await;
using quorel::test::RepoRig;

namespace {

constexpr qint64 kRoom = RepoRig::room7;
/// A room the server does not know: every request about it fails.
constexpr qint64 kGone = 9;

} // namespace

class TestMessageWindowPaging : public QObject
{
  Q_OBJECT

private:
  /// A server with room 7 holding messages 1..`onServer`; the cache holds `from`..`to` of it.
  std::unique_ptr<RepoRig> rig(int onServer, qint64 from, qint64 to, qint64 room = kRoom)
  {
    auto r = RepoRig::withRoom(onServer, 0);
    await(r->db().messages().remove(u"1 = 1"_s));
    await(r->db().transaction([room, from, to](db::DbConnection& c) {
      for (qint64 s = from; s <= to; ++s)
        c.insert(db::MessagesCompanion::insert(
            room, s, 2, u"Sara"_s, u"m"_s, {},
            QDateTime(QDate(2024, 5, 1), QTime(9, 0)).addSecs(s * 60)));
    }));
    return r;
  }
  std::unique_ptr<MessageWindow> open(RepoRig& r, qint64 room = kRoom)
  {
    auto w = std::make_unique<MessageWindow>(
        MessageWindow::Services{
            .db = &r.db(), .repo = r.repo.get(), .memory = memory_.get(), .myId = 1},
        room, std::nullopt);
    if (!r.waitUntil([&] { return w->loaded(); }))
      qFatal("the window never loaded");
    return w;
  }

  /// Each test's own: a window saves its limit when it closes.
  std::unique_ptr<ChatMemory> memory_;

private slots:
  void init() { memory_ = std::make_unique<ChatMemory>(); }

  void olderPages_data()
  {
    QTest::addColumn<int>("onServer");
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("to");
    QTest::addColumn<int>("requests");
    QTest::addColumn<bool>("hasMore");
    QTest::addColumn<int>("messages");
    QTest::newRow("a page of 50") << 200 << qint64(101) << qint64(200) << 1 << true << 150;
    QTest::newRow("a page of 49") << 149 << qint64(50) << qint64(149) << 1 << false << 149;
    QTest::newRow("seq 1 stored") << 100 << qint64(1) << qint64(100) << 0 << false << 100;
  }
  void olderPages()
  {
    QFETCH(int, onServer);
    QFETCH(qint64, from);
    QFETCH(qint64, to);
    QFETCH(int, requests);
    QFETCH(bool, hasMore);
    QFETCH(int, messages);
    auto r = rig(onServer, from, to);
    const int before = r->count("GET", u"/rooms/7/messages"_s);
    auto w = open(*r);
    QCOMPARE(w->limit(), 200);
    // Near the top: one page, however often the list scrolls meanwhile.
    w->onScroll(3000, 399);
    QVERIFY(w->loadingOlder());
    w->onScroll(3010, 389);
    QTRY_VERIFY(!w->loadingOlder());
    QCOMPARE(r->count("GET", u"/rooms/7/messages"_s) - before, requests);
    QCOMPARE(w->hasMore(), hasMore);
    // The window grows by 50 even after the last page.
    QCOMPARE(w->limit(), 250);
    QTRY_COMPARE(w->model()->messageCount(), messages);
    // A loader row sits above the oldest message while more may come.
    QCOMPARE(w->model()->rowCount(), messages + (hasMore ? 1 : 0));
    // Once paging ended, no later scroll asks again.
    w->onScroll(3100, 0);
    QCOMPARE(w->loadingOlder(), hasMore);
    QTRY_VERIFY(!w->loadingOlder());
    QCOMPARE(w->limit(), hasMore ? 300 : 250);
  }

  void olderPageFailure()
  {
    auto r = rig(100, 51, 100, kGone);
    auto w = open(*r, kGone);
    w->onScroll(3000, std::numeric_limits<double>::quiet_NaN());
    QVERIFY(w->loadingOlder());
    QTRY_VERIFY(!w->loadingOlder());
    QCOMPARE(r->count("GET", u"/rooms/9/messages"_s), 1);
    QVERIFY(w->hasMore());
    QCOMPARE(w->limit(), 200);
    // The next scroll near the top tries again.
    w->onScroll(3000, 10);
    QTRY_VERIFY(!w->loadingOlder());
    QCOMPARE(r->count("GET", u"/rooms/9/messages"_s), 2);
  }

  void jump_data()
  {
    QTest::addColumn<qint64>("target");
    QTest::addColumn<int>("requests");
    QTest::newRow("stored") << qint64(450) << 0;
    QTest::newRow("fetched around it") << qint64(40) << 1;
  }
  void jump()
  {
    QFETCH(qint64, target);
    QFETCH(int, requests);
    auto r = rig(500, 301, 500);
    auto w = open(*r);
    const int before = r->count("GET", u"/rooms/7/messages"_s);
    QSignalSpy reveal(w.get(), &MessageWindow::reveal);
    await(w->jumpTo(target));
    QCOMPARE(r->count("GET", u"/rooms/7/messages"_s) - before, requests);
    QVERIFY(w->limit() >= 400);
    QCOMPARE(w->highlight(), target);
    QTRY_COMPARE(reveal.size(), 1);
    QCOMPARE(w->model()->row(reveal.first().first().toInt()).message.seq, target);
  }

  void jumpFailure()
  {
    auto r = rig(100, 51, 100, kGone);
    auto w = open(*r, kGone);
    bool failed = false;
    try {
      await(w->jumpTo(10));
    } catch (const std::exception&) {
      failed = true;
    }
    QVERIFY(failed);
    QCOMPARE(w->limit(), 200);
    QVERIFY(!w->highlight());
  }

  void fromScope()
  {
    // A window of the scope: its repository, its preferences and its memory.
    quorel::test::SignedInWindow win;
    ChatRepository* repo = win.repo();
    QVERIFY(repo);
    await(repo->db().transaction([](db::DbConnection& c) {
      for (qint64 s = 1; s <= 3; ++s) {
        db::MessagesCompanion m = db::MessagesCompanion::insert(
            kRoom, s, 2, u"Sara"_s, u"m"_s, {}, QDateTime(QDate(2024, 5, 1), QTime(9, int(s))));
        if (s == 2)
          m.kind = u"system"_s;
        c.insert(m);
      }
    }));
    auto w = MessageWindow::create(win.scope, kRoom, std::nullopt);
    QVERIFY(win.waitUntil([&] { return w->loaded(); }));
    QCOMPARE(w->model()->messageCount(), 3);
    win.scope.read(preferencesProvider).patch([](Preferences p) {
      p.hideSystemMessages = true;
      return p;
    });
    QCOMPARE(w->model()->messageCount(), 2);
    w->onScroll(500, 9000);
    w.reset();
    QCOMPARE(win.scope.read(chatMemoryProvider).left(kRoom), (SavedWindow{200, 500}));
    // Another account (here: the same one built again) starts with a memory of its own.
    win.scope.invalidate(repositoryProvider);
    QVERIFY(!win.scope.read(chatMemoryProvider).left(kRoom));
  }

  void repositoryGoneAsPagingStarts()
  {
    // Whoever hears that a page starts may end the account (a sign-out): no page is asked of
    // the repository that went, and the window stays as it was.
    auto r = rig(200, 101, 200);
    auto w = open(*r);
    const QMetaObject::Connection ending = connect(w.get(), &MessageWindow::changed, this, [&] {
      if (w->loadingOlder() && r->repo)
        r->repo.reset();
    });
    w->onScroll(3000, 0);
    QVERIFY(!r->repo);
    QTRY_VERIFY(!w->loadingOlder());
    disconnect(ending);
    QVERIFY(w->hasMore());
    QCOMPARE(w->limit(), 200);
  }

  void windowGoneWhilePaging()
  {
    // A page that lands after its chat closed touches nothing.
    auto r = rig(200, 101, 200);
    auto w = open(*r);
    w->onScroll(3000, 0);
    QVERIFY(w->loadingOlder());
    w.reset();
    QTRY_COMPARE(r->seqs(kRoom).size(), 150);
  }
};

QTEST_GUILESS_MAIN(TestMessageWindowPaging)
#include "tst_message_window_paging.moc"
