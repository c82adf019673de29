// Chat locks: the texts of the lock error codes, the pad (a fifth digit while a code is being
// checked, the next digit clearing the error, a new title keeping it), the pages of code steps
// going back to the right step against the loopback server, the gate's title and pending
// removal, unlocking with right and wrong codes and a server that says wait, the removal
// request, and the ways in (set a lock, the options of a locked chat) with their toasts.

#include "await.h"
#include "base/log.h"
#include "chat/chat_repository.h"
#include "features/chat/chat_lock.h"
#include "kit/navigator.h"
#include "kit/toasts.h"
#include "l10n/s.h"
#include "lock_book.h"
#include "support/signed_in_window.h"

#include <QCoro/QCoroSignal>
#include <QJsonArray>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kGroup = 7;
constexpr qint64 kDirect = 8;

/// A checker that holds each code until the test releases it with `answer`.
class HeldChecker : public QObject, public PinChecker
{
  Q_OBJECT

public:
  QCoro::Task<std::optional<QString>> check(QString code) override
  {
    sent << code;
    co_await qCoro(this, &HeldChecker::released);
    co_return answer.isEmpty() ? std::nullopt : std::optional<QString>(answer);
  }

  QStringList sent;
  QString answer;

signals:
  void released();
};

/// A signed-in window whose server keeps locks: a group (7) and a direct chat with Sara (8).
struct LockWorld
{
  explicit LockWorld(const QString& language = u"en"_s)
      : w(SignedInWindow::Options{.language = language, .openers = true})
      , book(new LockBook(w.world))
  {
    w.world.addRoom({{"id", kGroup}, {"type", "group"}, {"name", "Family"}});
    w.world.addRoom({{"id", kDirect}, {"type", "dm"}, {"peer_id", 2}, {"peer_name", "Sara"}});
  }

  ChatRepository* repo() { return w.repo(); }
  /// The client knows the server's locks.
  void refresh() { await(repo()->refreshLocks()); }
  /// Types `digits` on `pad`, waiting for each full code's answer.
  void type(PinPadModel& pad, const QString& digits)
  {
    for (const QChar d : digits) {
      pad.digit(QString(d));
      if (pad.busy())
        QVERIFY(w.waitUntil([&] { return !pad.busy(); }));
    }
  }
  int lockRequests() const
  {
    int n = 0;
    for (const TestRequest& r : w.server.requests())
      if (r.path.contains(u"/lock"_s) && !r.path.endsWith(u"/me/locks"_s))
        ++n;
    return n;
  }
  QString toast() { return w.scope.read(toastsProvider).message(); }

  SignedInWindow w;
  LockBook* book;
};

} // namespace

class TestChatLock : public QObject
{
  Q_OBJECT

private slots:
  void lockErrors_data()
  {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("fa");
    QTest::newRow("wait:30")
        << u"wait:30"_s << u"Too many wrong codes. Try again in 30s."_s
        << u"رمز اشتباه زیاد وارد شد. 30 ثانیه‌ی دیگر دوباره امتحان کنید."_s;
    QTest::newRow("wait:x")
        << u"wait:x"_s << u"Too many wrong codes. Try again in 60s."_s
        << u"رمز اشتباه زیاد وارد شد. 60 ثانیه‌ی دیگر دوباره امتحان کنید."_s;
    QTest::newRow("wait:")
        << u"wait:"_s << u"Too many wrong codes. Try again in 60s."_s
        << u"رمز اشتباه زیاد وارد شد. 60 ثانیه‌ی دیگر دوباره امتحان کنید."_s;
    QTest::newRow("wrong_pin") << u"wrong_pin"_s << u"Wrong passcode"_s << u"رمز اشتباه است"_s;
    QTest::newRow("not_locked") << u"not_locked"_s << u"This chat is not locked any more"_s
                                << u"این گفتگو دیگر قفل نیست"_s;
    QTest::newRow("other") << u"too_short"_s << u"Something went wrong"_s << u"مشکلی پیش آمد"_s;
    QTest::newRow("error") << u"error"_s << u"Something went wrong"_s << u"مشکلی پیش آمد"_s;
    QTest::newRow("wait without colon")
        << u"wait"_s << u"Something went wrong"_s << u"مشکلی پیش آمد"_s;
  }

  void lockErrors()
  {
    QFETCH(QString, code);
    QFETCH(QString, en);
    QFETCH(QString, fa);
    QCOMPARE(lockError(SEn(), code), en);
    QCOMPARE(lockError(SFa(), code), fa);
  }

  // Script: a digit types it, "<" is backspace, "r" answers the code being checked, "t" gives
  // the pad a new title, "h" hides it, "x" is a key that is not a digit.
  void pad_data()
  {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("filled");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QStringList>("sent");
    const QString wrong = u"Wrong passcode"_s;
    QTest::newRow("fifth digit while busy")
        << wrong << u"12345"_s << 4 << QString() << true << QStringList{u"1234"_s};
    QTest::newRow("wrong code empties the pad")
        << wrong << u"12345r"_s << 0 << wrong << false << QStringList{u"1234"_s};
    QTest::newRow("right code empties the pad")
        << QString() << u"1234r"_s << 0 << QString() << false << QStringList{u"1234"_s};
    QTest::newRow("next digit clears the error")
        << wrong << u"1234r7"_s << 1 << QString() << false << QStringList{u"1234"_s};
    QTest::newRow("new title empties the digits")
        << wrong << u"12t"_s << 0 << QString() << false << QStringList();
    QTest::newRow("new title keeps the error")
        << wrong << u"1234rt"_s << 0 << wrong << false << QStringList{u"1234"_s};
    // A page of steps: the title changes while the code is checked, the answer comes after.
    QTest::newRow("new title while busy")
        << wrong << u"1234tr"_s << 0 << wrong << false << QStringList{u"1234"_s};
    QTest::newRow("backspace while busy")
        << wrong << u"1234<"_s << 3 << QString() << true << QStringList{u"1234"_s};
    QTest::newRow("backspace, then on")
        << wrong << u"12<<<3456"_s << 4 << QString() << true << QStringList{u"3456"_s};
    QTest::newRow("hidden forgets the digits")
        << wrong << u"12h3"_s << 1 << QString() << false << QStringList();
    QTest::newRow("only digits type")
        << wrong << u"1x2"_s << 2 << QString() << false << QStringList();
    QTest::newRow("two attempts") << wrong << u"1234r5678r"_s << 0 << wrong << false
                                  << QStringList{u"1234"_s, u"5678"_s};
  }

  void pad()
  {
    QFETCH(QString, answer);
    QFETCH(QString, script);
    QFETCH(int, filled);
    QFETCH(QString, error);
    QFETCH(bool, busy);
    QFETCH(QStringList, sent);
    HeldChecker checker;
    checker.answer = answer;
    PinPadModel pad;
    pad.setTitle(u"Enter this chat's code"_s);
    pad.setChecker(&checker);
    int titles = 0;
    for (const QChar c : script) {
      if (c == u'<')
        pad.backspace();
      else if (c == u'r') {
        emit checker.released();
        QTRY_VERIFY(!pad.busy());
      } else if (c == u't')
        pad.setTitle(u"Step "_s + QString::number(++titles));
      else if (c == u'h')
        pad.forget();
      else
        pad.digit(QString(c));
    }
    QCOMPARE(pad.filled(), filled);
    QCOMPARE(pad.error(), error);
    QCOMPARE(pad.busy(), busy);
    QCOMPARE(checker.sent, sent);
  }

  // A pad that goes while its code is being checked takes no answer; nothing breaks.
  void padGoneWhileChecking()
  {
    HeldChecker checker;
    auto pad = std::make_unique<PinPadModel>();
    pad->setChecker(&checker);
    for (const char* d : {"1", "2", "3", "4"})
      pad->digit(QString::fromLatin1(d));
    QVERIFY(pad->busy());
    pad.reset();
    emit checker.released();
    QCOMPARE(checker.sent, QStringList{u"1234"_s});
  }

  // The pages of code steps, typed on a pad: each code moves one step on; the last one is
  // sent, and a failure goes back to the step that has to be typed again.
  void flows_data()
  {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("lockedWith"); // "": the room has no lock
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("codeAfter"); // the server's code afterwards, "" for none
    const QString choose = u"Choose a 4-digit code for this chat"_s;
    const QString again = u"Enter the code again"_s;
    const QString current = u"Enter the current code"_s;
    const QString differ = u"The passcodes do not match"_s;
    const QString wrong = u"Wrong passcode"_s;
    QTest::newRow("set: first step")
        << u"set"_s << QString() << u"1111"_s << false << 1 << again << QString() << 0 << QString();
    QTest::newRow("set: codes differ") << u"set"_s << QString() << u"11112222"_s << false << 0
                                       << choose << differ << 0 << QString();
    QTest::newRow("set: same code twice") << u"set"_s << QString() << u"11111111"_s << true << 1
                                          << again << QString() << 1 << u"1111"_s;
    QTest::newRow("set: already locked") << u"set"_s << u"1234"_s << u"55555555"_s << false << 0
                                         << choose << wrong << 1 << u"1234"_s;
    QTest::newRow("change: wrong current code") << u"change"_s << u"1234"_s << u"999955555555"_s
                                                << false << 0 << current << wrong << 1 << u"1234"_s;
    QTest::newRow("change: new codes differ") << u"change"_s << u"1234"_s << u"123455556666"_s
                                              << false << 1 << choose << differ << 0 << u"1234"_s;
    QTest::newRow("change: differ, then the same")
        << u"change"_s << u"1234"_s << u"12345555666677777777"_s << true << 2 << again << QString()
        << 1 << u"7777"_s;
    QTest::newRow("remove: wrong code") << u"remove"_s << u"1234"_s << u"0000"_s << false << 0
                                        << current << wrong << 1 << u"1234"_s;
    QTest::newRow("remove: right code") << u"remove"_s << u"1234"_s << u"1234"_s << true << 0
                                        << current << QString() << 1 << QString();
    QTest::newRow("remove: not locked")
        << u"remove"_s << QString() << u"1234"_s << false << 0 << current
        << u"This chat is not locked any more"_s << 1 << QString();
  }

  void flows()
  {
    QFETCH(QString, kind);
    QFETCH(QString, lockedWith);
    QFETCH(QString, typed);
    QFETCH(bool, finished);
    QFETCH(int, step);
    QFETCH(QString, title);
    QFETCH(QString, error);
    QFETCH(int, requests);
    QFETCH(QString, codeAfter);
    LockWorld world;
    if (!lockedWith.isEmpty())
      world.book->lock(kGroup, lockedWith);
    world.refresh();
    PinFlowModel flow;
    flow.setKind(kind);
    flow.setRoom(kGroup);
    flow.attach(world.w.scope);
    PinPadModel pad;
    pad.setChecker(&flow);
    QObject::connect(&flow, &PinFlowModel::flowChanged, &pad,
                     [&] { pad.setTitle(flow.stepTitle()); });
    pad.setTitle(flow.stepTitle());
    QSignalSpy done(&flow, &PinFlowModel::finished);
    world.type(pad, typed);
    QCOMPARE(done.size(), finished ? 1 : 0);
    QCOMPARE(flow.step(), step);
    QCOMPARE(flow.stepTitle(), title);
    QCOMPARE(pad.title(), title);
    QCOMPARE(pad.error(), error);
    QCOMPARE(pad.filled(), 0);
    QCOMPARE(world.lockRequests(), requests);
    QCOMPARE(world.book->code(kGroup), codeAfter);
  }

  // Changing the code keeps the current one typed first when only the new ones differed.
  void changeSendsTheCurrentCode()
  {
    LockWorld world;
    world.book->lock(kGroup, u"1234"_s);
    world.refresh();
    PinFlowModel flow;
    flow.setKind(u"change"_s);
    flow.setRoom(kGroup);
    flow.attach(world.w.scope);
    PinPadModel pad;
    pad.setChecker(&flow);
    world.type(pad, u"12345555666677777777"_s);
    const QList<TestRequest> puts =
        world.w.server.requestsTo("PUT", u"/api/v1/rooms/%1/lock"_s.arg(kGroup));
    QCOMPARE(puts.size(), 1);
    QCOMPARE(puts.first().jsonObject(), QJsonObject({{"pin", "7777"}, {"current_pin", "1234"}}));
    // The one who set the code is not asked for it.
    QVERIFY(!world.repo()->isLocked(kGroup));
  }

  // Codes reach no log line, whatever happens to their requests, and the bodies that carry
  // them are masked should they ever be logged.
  void codesStayOutOfTheLog()
  {
    static QStringList lines;
    lines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { lines << message; });
    LockWorld world;
    world.book->lock(kGroup, u"8642"_s);
    world.refresh();
    const QString base = u"/api/v1/rooms/%1/lock"_s.arg(kGroup);
    world.w.server.once("POST", base + u"/verify"_s, TestResponse::dropped());
    world.w.server.once("POST", base + u"/verify"_s, TestResponse::malformedBody(500));
    ChatLockGateModel gate;
    gate.setRoom(kGroup);
    gate.attach(world.w.scope);
    PinPadModel pad;
    pad.setChecker(&gate);
    world.type(pad, u"864286421357"_s);
    PinFlowModel flow;
    flow.setKind(u"change"_s);
    flow.setRoom(kGroup);
    flow.attach(world.w.scope);
    pad.setChecker(&flow);
    world.type(pad, u"864297539753"_s);
    qInstallMessageHandler(previous);
    QCOMPARE(world.book->code(kGroup), u"9753"_s);
    for (const QString& line : std::as_const(lines))
      for (const QString& code : {u"8642"_s, u"1357"_s, u"9753"_s})
        QVERIFY2(!line.contains(code), qPrintable(line));
    int bodies = 0;
    for (const TestRequest& r : world.w.server.requests()) {
      if (r.body.isEmpty() || !r.path.startsWith(base))
        continue;
      ++bodies;
      const QString masked = redactSecrets(QString::fromUtf8(r.body));
      for (const QString& code : {u"8642"_s, u"1357"_s, u"9753"_s})
        QVERIFY2(!masked.contains(code), qPrintable(masked));
    }
    QVERIFY(bodies >= 4);
  }

  // The page left before its last step sends nothing; left while the last step is under way,
  // its answer is dropped.
  void leavingThePage()
  {
    LockWorld world;
    world.book->delayMs = 300;
    world.refresh();
    auto flow = std::make_unique<PinFlowModel>();
    flow->setKind(u"set"_s);
    flow->setRoom(kGroup);
    flow->attach(world.w.scope);
    PinPadModel pad;
    pad.setChecker(flow.get());
    world.type(pad, u"2468"_s);
    QCOMPARE(flow->step(), 1);
    flow.reset();
    QTest::qWait(50);
    QCOMPARE(world.lockRequests(), 0);

    flow = std::make_unique<PinFlowModel>();
    flow->setKind(u"set"_s);
    flow->setRoom(kGroup);
    flow->attach(world.w.scope);
    QSignalSpy done(flow.get(), &PinFlowModel::finished);
    pad.setChecker(flow.get());
    for (const QChar d : u"24682468"_s)
      pad.digit(QString(d));
    QVERIFY(pad.busy());
    QVERIFY(world.w.server.waitForRequest("PUT", u"/api/v1/rooms/%1/lock"_s.arg(kGroup)));
    flow.reset();
    // The pad still waits for the answer, which the page no longer takes.
    QVERIFY(world.w.waitUntil([&] { return !pad.busy(); }));
    QCOMPARE(pad.error(), QString());
    QVERIFY(world.book->locked(kGroup));
  }

  void gateTitles_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<qint64>("room");
    QTest::addColumn<QString>("title");
    QTest::newRow("group") << u"en"_s << kGroup << u"Family"_s;
    QTest::newRow("direct chat: the other person") << u"en"_s << kDirect << u"Sara"_s;
    QTest::newRow("no row yet") << u"en"_s << qint64(99) << u"Chat lock"_s;
    QTest::newRow("no row yet, Persian") << u"fa"_s << qint64(99) << u"قفل گفتگو"_s;
  }

  void gateTitles()
  {
    QFETCH(QString, language);
    QFETCH(qint64, room);
    QFETCH(QString, title);
    LockWorld world(language);
    world.book->lock(room, u"1234"_s);
    world.refresh();
    if (room != 99)
      QVERIFY(world.w.waitUntil([&] { return await(world.repo()->db().room(room)).has_value(); }));
    ChatLockGateModel gate;
    gate.setRoom(room);
    gate.attach(world.w.scope);
    QVERIFY(world.w.waitUntil([&] { return gate.title() == title; }));
    QVERIFY(gate.canForget());
    QCOMPARE(gate.removal(), QString());
  }

  void directChatWithoutName()
  {
    db::Room room;
    room.type = u"dm"_s;
    room.name = u"dm-2-42"_s;
    QCOMPARE(lockGateTitle(SEn(), room), QString());
    room.peerName = u"Sara"_s;
    QCOMPARE(lockGateTitle(SEn(), room), u"Sara"_s);
    QCOMPARE(lockGateTitle(SFa(), std::nullopt), u"قفل گفتگو"_s);
  }

  // A pending removal: the time in the user's calendar, and no "Forgot the code?".
  void gateRemovalTime_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("removal");
    QTest::newRow("en") << u"en"_s
                        << u"Removal requested: the lock goes by itself on 13 Ordibehesht 1403 "
                           u"09:30."_s;
    QTest::newRow("fa") << u"fa"_s
                        << u"درخواست برداشتن ثبت شده: قفل ۱۳ اردیبهشت ۱۴۰۳ ۰۹:۳۰ خودکار "
                           u"برداشته می‌شود."_s;
  }

  void gateRemovalTime()
  {
    QFETCH(QString, language);
    QFETCH(QString, removal);
    LockWorld world(language);
    // 2 May 2024, 09:30 on this machine's clock.
    const QDateTime at(QDate(2024, 5, 2), QTime(9, 30));
    world.book->lock(kGroup, u"1234"_s, at.toUTC());
    world.refresh();
    ChatLockGateModel gate;
    gate.setRoom(kGroup);
    gate.attach(world.w.scope);
    QVERIFY(world.w.waitUntil([&] { return !gate.removal().isEmpty(); }));
    QCOMPARE(gate.removal(), removal);
    QVERIFY(!gate.canForget());

    // A removal time that is not a time counts as none.
    world.w.server.once("GET", u"/api/v1/me/locks"_s,
                        TestResponse::json(200, QJsonArray{QJsonObject{{"room_id", kGroup},
                                                                       {"removes_at", "soon"}}}));
    world.refresh();
    QVERIFY(world.w.waitUntil([&] { return gate.removal().isEmpty(); }));
    QVERIFY(gate.canForget());
    QVERIFY(world.repo()->isLocked(kGroup));
  }

  // Unlocking against the server: the right code opens the chat, a wrong one says so, and a
  // server that wants a pause says for how long.
  void unlock_data()
  {
    QTest::addColumn<int>("waitAfter");
    QTest::addColumn<int>("retryAfter"); // -1: left out
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("locked");
    QTest::newRow("right code") << 0 << 30 << u"2580"_s << QString() << false;
    QTest::newRow("wrong code") << 0 << 30 << u"1111"_s << u"Wrong passcode"_s << true;
    QTest::newRow("wrong, then right") << 0 << 30 << u"11112580"_s << QString() << false;
    QTest::newRow("wait") << 1 << 30 << u"1111"_s << u"Too many wrong codes. Try again in 30s."_s
                          << true;
    QTest::newRow("wait without retry_after")
        << 1 << -1 << u"1111"_s << u"Too many wrong codes. Try again in 60s."_s << true;
    QTest::newRow("waiting, even the right code")
        << 1 << 30 << u"11112580"_s << u"Too many wrong codes. Try again in 30s."_s << true;
  }

  void unlock()
  {
    QFETCH(int, waitAfter);
    QFETCH(int, retryAfter);
    QFETCH(QString, typed);
    QFETCH(QString, error);
    QFETCH(bool, locked);
    LockWorld world;
    world.book->lock(kGroup, u"2580"_s);
    world.book->waitAfter = waitAfter;
    world.book->retryAfter = retryAfter < 0 ? std::optional<int>() : std::optional<int>(retryAfter);
    world.refresh();
    QVERIFY(world.repo()->isLocked(kGroup));
    ChatLockGateModel gate;
    gate.setRoom(kGroup);
    gate.attach(world.w.scope);
    PinPadModel pad;
    pad.setChecker(&gate);
    world.type(pad, typed);
    QCOMPARE(pad.error(), error);
    QCOMPARE(world.repo()->isLocked(kGroup), locked);
    const QList<TestRequest> verify =
        world.w.server.requestsTo("POST", u"/api/v1/rooms/%1/lock/verify"_s.arg(kGroup));
    QCOMPARE(verify.last().jsonObject(), QJsonObject({{"pin", typed.right(4)}}));
  }

  // A non-numeric retry_after counts as 60 seconds.
  void waitWithATextDelay()
  {
    LockWorld world;
    world.book->lock(kGroup, u"2580"_s);
    world.refresh();
    world.w.server.once(
        "POST", u"/api/v1/rooms/%1/lock/verify"_s.arg(kGroup),
        TestResponse::json(
            429, QJsonObject{{"error", QJsonObject{{"code", "wait"}}}, {"retry_after", "soon"}}));
    ChatLockGateModel gate;
    gate.setRoom(kGroup);
    gate.attach(world.w.scope);
    PinPadModel pad;
    pad.setChecker(&gate);
    world.type(pad, u"2580"_s);
    QCOMPARE(pad.error(), u"Too many wrong codes. Try again in 60s."_s);
  }

  // "Forgot the code?": asked first; a confirmed request shows the removal time and a toast, a
  // failed one the failure toast, a dismissed one sends nothing.
  void forgot_data()
  {
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("pending");
    QTest::newRow("confirmed") << true << false
                               << u"Request saved. The lock will be removed in 24 hours."_s << true;
    QTest::newRow("failed") << true << true << u"Something went wrong"_s << false;
    QTest::newRow("dismissed") << false << false << QString() << false;
  }

  void forgot()
  {
    QFETCH(bool, confirmed);
    QFETCH(bool, fails);
    QFETCH(QString, toast);
    QFETCH(bool, pending);
    LockWorld world;
    world.book->lock(kGroup, u"2580"_s);
    world.refresh();
    if (fails)
      world.w.server.once("POST", u"/api/v1/rooms/%1/lock/forgot"_s.arg(kGroup),
                          TestResponse::error(500, u"oops"_s, u"x"_s));
    ChatLockGateModel gate;
    gate.setRoom(kGroup);
    gate.attach(world.w.scope);
    gate.forgot();
    NavRoute* ask = world.w.navigator().top();
    QVERIFY(ask && ask->kind() == NavRoute::Kind::Dialog);
    QCOMPARE(ask->properties().value(u"confirmText"_s).toString(), u"Remove in 24 hours"_s);
    QVERIFY(ask->properties()
                .value(u"message"_s)
                .toString()
                .startsWith(u"The lock will be removed by itself in 24 hours"_s));
    ask->close(confirmed ? QVariant(true) : QVariant());
    if (!toast.isEmpty())
      QVERIFY(world.w.waitUntil([&] { return world.toast() == toast; }));
    else
      QTest::qWait(100);
    QCOMPARE(
        world.w.server.requestsTo("POST", u"/api/v1/rooms/%1/lock/forgot"_s.arg(kGroup)).size(),
        confirmed ? 1 : 0);
    if (pending)
      QVERIFY(world.w.waitUntil([&] { return !gate.canForget(); }));
    QCOMPARE(gate.canForget(), !pending);
    QCOMPARE(world.toast(), toast);
  }

  // Setting a lock: the page of two steps, and the toast only once it closed with success
  // while its caller is still there.
  void setChatLockPage_data()
  {
    QTest::addColumn<QVariant>("result");
    QTest::addColumn<bool>("callerStays");
    QTest::addColumn<QString>("toast");
    const QString locked = u"Chat locked. It asks for the code on all your devices."_s;
    QTest::newRow("success") << QVariant(true) << true << locked;
    QTest::newRow("back arrow") << QVariant() << true << QString();
    QTest::newRow("caller gone") << QVariant(true) << false << QString();
  }

  void setChatLockPage()
  {
    QFETCH(QVariant, result);
    QFETCH(bool, callerStays);
    QFETCH(QString, toast);
    LockWorld world;
    world.refresh();
    auto caller = std::make_unique<QObject>();
    setChatLock(world.w.scope, kGroup, caller.get());
    NavRoute* page = world.w.navigator().top();
    QVERIFY(page && page->kind() == NavRoute::Kind::Page);
    QCOMPARE(page->name(), u"chatLock"_s);
    QCOMPARE(page->properties().value(u"kind"_s).toString(), u"set"_s);
    QCOMPARE(page->properties().value(u"room"_s).toLongLong(), kGroup);
    if (!callerStays)
      caller.reset();
    page->close(result);
    QTest::qWait(50);
    QCOMPARE(world.toast(), toast);
  }

  // The options of a locked chat: a menu at the point given (a sheet without one); each entry
  // starts its page, whose success has its own toast.
  void options_data()
  {
    QTest::addColumn<bool>("atPoint");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("toast");
    QTest::newRow("change, from a menu")
        << true << u"change"_s << u"change"_s
        << u"Chat locked. It asks for the code on all your devices."_s;
    QTest::newRow("remove, from a sheet")
        << false << u"remove"_s << u"remove"_s << u"Lock removed"_s;
    QTest::newRow("nothing chosen") << true << QString() << QString() << QString();
  }

  void options()
  {
    QFETCH(bool, atPoint);
    QFETCH(QString, chosen);
    QFETCH(QString, kind);
    QFETCH(QString, toast);
    LockWorld world(u"en"_s);
    world.book->lock(kGroup, u"1234"_s);
    world.refresh();
    QObject caller;
    const int depth = world.w.navigator().depth();
    offerChatLock(world.w.scope, kGroup,
                  atPoint ? std::optional<QPointF>(QPointF(300, 40)) : std::nullopt, &caller);
    NavRoute* menu = world.w.navigator().top();
    QVERIFY(menu);
    QCOMPARE(menu->kind(), atPoint ? NavRoute::Kind::Menu : NavRoute::Kind::Sheet);
    if (atPoint)
      QCOMPARE(menu->options().value(u"at"_s).toPointF(), QPointF(300, 40));
    QStringList labels, keys;
    QList<bool> danger;
    for (const QVariant& o : menu->properties().value(u"options"_s).toList()) {
      labels << o.toMap().value(u"label"_s).toString();
      keys << o.toMap().value(u"key"_s).toString();
      danger << o.toMap().value(u"danger"_s).toBool();
    }
    QCOMPARE(labels, QStringList({u"Change the code"_s, u"Remove the lock"_s}));
    QCOMPARE(keys, QStringList({u"change"_s, u"remove"_s}));
    QCOMPARE(danger, QList<bool>({false, true}));
    menu->close(chosen.isEmpty() ? QVariant() : QVariant(chosen));
    QTest::qWait(20);
    if (kind.isEmpty()) {
      QCOMPARE(world.w.navigator().depth(), depth);
      return;
    }
    NavRoute* page = world.w.navigator().top();
    QVERIFY(page && page->kind() == NavRoute::Kind::Page);
    QCOMPARE(page->properties().value(u"kind"_s).toString(), kind);
    page->close(true);
    QVERIFY(world.w.waitUntil([&] { return world.toast() == toast; }));
  }

  // A room without a lock is offered a new one.
  void offerWithoutALock()
  {
    LockWorld world;
    world.refresh();
    offerChatLock(world.w.scope, kGroup, QPointF(10, 10));
    NavRoute* page = world.w.navigator().top();
    QVERIFY(page && page->kind() == NavRoute::Kind::Page);
    QCOMPARE(page->properties().value(u"kind"_s).toString(), u"set"_s);
    page->close();
  }

  // Signed out, neither way in opens anything.
  void signedOut()
  {
    SignedInWindow w({.signedIn = false});
    const int depth = w.navigator().depth();
    setChatLock(w.scope, kGroup);
    showChatLockOptions(w.scope, kGroup);
    QCOMPARE(w.navigator().depth(), depth);
  }
};

QTEST_MAIN(TestChatLock)
#include "tst_chat_lock.moc"
