/*
 * Checks clocks, order-keeping JSON and a crew that shares work with the thread pool, mostly
 * against exact results. Clock tests start timers, move a fake clock by hand and compare what the
 * slots recorded, so apart from the system clock test they wait for no real time. JSON tests
 * largely go from text to value and back and compare bytes, with QJsonDocument as the reference
 * for values that come from Qt types. Each test makes its own objects, but the global thread pool
 * is shared, and PoolHold occupies and then frees it. A function ending in _data fills the table
 * from which Qt Test runs its namesake once per row.
 */
#include "base/clock.h"
#include "base/ordered_json.h"
#include "base/pool_crew.h"
#include "base/scope.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QThread>
#include <QThreadPool>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <limits>
#include <semaphore>

using namespace quorel;

/// Holds every thread of the global pool until it goes, so work handed to the pool waits;
/// when it goes, the pool runs what waited and is idle again.
class PoolHold
{
public:
  // Queues one blocking task per pool thread, for example 8 tasks for 8 threads. start() only
  // hands the work over, so the pool isn't necessarily held when the constructor returns; call
  // holding() before relying on it.
  PoolHold()
  {
    for (int i = 0; i < threads_; ++i) {
      QThreadPool::globalInstance()->start([this] {
        // Counts itself before blocking. In the opposite order the count would stay at 0 until the
        // release, and holding() would time out.
        holding_.fetch_add(1);
        release_.acquire();
      });
    }
  }
  ~PoolHold()
  {
    // Gives one permit to each blocked task, then waits up to 5 seconds for the pool to empty. The
    // wait matters because the tasks use this object's semaphore and counter.
    release_.release(threads_);
    QThreadPool::globalInstance()->waitForDone(5000);
  }
  // The queued tasks hold a pointer to this object, so a copy would have a semaphore and counter
  // that no task uses.
  PoolHold(const PoolHold&) = delete;
  PoolHold& operator=(const PoolHold&) = delete;

  /// True once every pool thread is held.
  bool holding() const
  {
    // Polls for at most 5 seconds while handling events, and returns false on timeout, so callers
    // wrap it in QVERIFY.
    return QTest::qWaitFor([this] { return holding_.load() == threads_; }, 5000);
  }

private:
  // Read once, so the number of tasks, the expected count and the permits released agree even if
  // the pool's limit changes meanwhile.
  const int threads_ = QThreadPool::globalInstance()->maxThreadCount();
  std::counting_semaphore<> release_{0};
  std::atomic<int> holding_ = 0;
};

class TestCore : public QObject
{
  Q_OBJECT

private slots:
  // ---- Clock ----

  void clock_nowAndMonotonicMoveWithAdvance()
  {
    // One second before 01:00 UTC, so the first advance of 1500 ms crosses the hour and ends at
    // 01:00:00.500.
    const QDateTime start(QDate(2025, 3, 30), QTime(0, 59, 59), Qt::UTC);
    FakeClock clock(start);
    QCOMPARE(clock.now(), start);
    QCOMPARE(clock.now().timeSpec(), Qt::UTC);
    QCOMPARE(clock.monotonicMs(), 0);

    clock.advance(1500);
    QCOMPARE(clock.now(), start.addMSecs(1500));
    QCOMPARE(clock.monotonicMs(), 1500);

    // A wall-clock jump moves neither the monotonic clock nor timers.
    auto timer = clock.createTimer();
    // Started at monotonic 1500, so it is due at 2500. The advances of 999 and 1 below stop just
    // short of that moment and then exactly on it.
    timer->start(1000);
    QSignalSpy fired(timer.get(), &ClockTimer::timeout);
    clock.setNow(start.addDays(-1));
    QCOMPARE(clock.now(), start.addDays(-1));
    QCOMPARE(clock.monotonicMs(), 1500);
    QCOMPARE(fired.count(), 0);
    QCOMPARE(timer->remainingMs(), 1000);

    clock.advance(999);
    QCOMPARE(fired.count(), 0);
    QCOMPARE(timer->remainingMs(), 1);
    clock.advance(1);
    QCOMPARE(fired.count(), 1);
    // Later advances count on from the wall time that was set, not from the original start.
    QCOMPARE(clock.now(), start.addDays(-1).addMSecs(1000));
  }

  void clock_backOffRestartedFromItsOwnSlot()
  {
    FakeClock clock;
    auto retry = clock.createTimer();
    retry->setSingleShot(true);
    QList<qint64> firedAt;
    int delay = 1000;
    // A single-shot timer must already be inactive when its slot runs, so that the slot can start
    // it again. The delay doubles from 1000 to 2000, 4000 and 8000 and stays there.
    connect(retry.get(), &ClockTimer::timeout, this, [&] {
      firedAt << clock.monotonicMs();
      QVERIFY(!retry->isActive());
      delay = std::min(delay * 2, 8000);
      retry->start(delay);
    });
    retry->start(delay);

    clock.advance(40'000);
    // Each firing sees the clock at its own due time, not at the end of the advance: 1000, then
    // 1000 + 2000 = 3000, then 3000 + 4000 = 7000, and later every 8000. The next is due at 47000,
    // which leaves 7000 after 40000.
    QCOMPARE(firedAt, QList<qint64>({1000, 3000, 7000, 15000, 23000, 31000, 39000}));
    QCOMPARE(clock.pendingTimers(), 1);
    QCOMPARE(clock.msUntilNextTimer(), 7000);
    QCOMPARE(retry->interval(), 8000);
  }

  void clock_repeatingTimerFiresOncePerPeriod_data()
  {
    QTest::addColumn<QList<qint64>>("steps");
    QTest::addColumn<int>("fired");
    QTest::addColumn<qint64>("remaining");
    // 60000 / 250 gives 240 firings. The last falls exactly on the end of the advance, so a full
    // period of 250 remains.
    QTest::newRow("one long advance") << QList<qint64>{60'000} << 240 << qint64(250);
    QTest::newRow("short steps") << QList<qint64>{100, 100, 100, 100, 100} << 2 << qint64(250);
    // The steps end at 249 and 251. The firing belongs to 250, and the next, due at 500, is 249
    // away.
    QTest::newRow("between periods") << QList<qint64>{249, 2} << 1 << qint64(249);
  }

  void clock_repeatingTimerFiresOncePerPeriod()
  {
    QFETCH(QList<qint64>, steps);
    QFETCH(int, fired);
    QFETCH(qint64, remaining);
    FakeClock clock;
    auto timer = clock.createTimer();
    QList<qint64> firedAt;
    connect(timer.get(), &ClockTimer::timeout, this, [&] { firedAt << clock.monotonicMs(); });
    timer->start(250);
    for (qint64 step : steps)
      clock.advance(step);
    QCOMPARE(firedAt.size(), fired);
    // Checks due times as well as the count: with steps of 100, the first firing must read 250
    // although the step ends at 300.
    for (int i = 0; i < firedAt.size(); ++i)
      QCOMPARE(firedAt[i], 250 * (i + 1));
    QVERIFY(timer->isActive());
    QCOMPARE(timer->remainingMs(), remaining);
  }

  void clock_stopAndDeleteFromSlots()
  {
    FakeClock clock;
    auto ticker = clock.createTimer();
    auto tied = clock.createTimer();
    auto doomed = clock.createTimer();
    QStringList events;
    int ticks = 0;
    connect(ticker.get(), &ClockTimer::timeout, this, [&] {
      events << QStringLiteral("tick@%1").arg(clock.monotonicMs());
      if (++ticks == 3) {
        ticker->stop();
        // Ticker has to keep its place from its first start through its repeats. If each repeat
        // counted as a new start, tied would come first at 300 and appear in the events.
        tied->stop(); // due at this same moment, started later: must not fire
      }
    });
    connect(tied.get(), &ClockTimer::timeout, this,
            [&] { events << QStringLiteral("tied@%1").arg(clock.monotonicMs()); });
    connect(doomed.get(), &ClockTimer::timeout, this, [&] {
      events << QStringLiteral("doomed@%1").arg(clock.monotonicMs());
      // The clock must not touch the timer after emitting its signal. The timer repeats and would
      // be due again at 100, so its single event also shows that deletion withdrew it.
      doomed.reset(); // destroyed inside its own timeout
    });
    ticker->start(100);
    tied->start(300);
    tied->setSingleShot(true);
    doomed->start(50);

    clock.advance(1000);
    QCOMPARE(events, QStringList({"doomed@50", "tick@100", "tick@200", "tick@300"}));
    QVERIFY(!doomed);
    QCOMPARE(clock.pendingTimers(), 0);
    // With no timer pending there is no next moment, and -1 says so; a stopped timer reports its
    // remaining time the same way.
    QCOMPARE(clock.msUntilNextTimer(), -1);
    QCOMPARE(ticker->remainingMs(), -1);
  }

  void clock_tiesFireInStartOrder()
  {
    FakeClock clock;
    QStringList order;
    std::vector<std::unique_ptr<ClockTimer>> timers;
    for (const char* name : {"a", "b", "c"}) {
      timers.push_back(clock.createTimer());
      timers.back()->setSingleShot(true);
      connect(timers.back().get(), &ClockTimer::timeout, this, [&order, name] { order << name; });
    }
    // Start order, not creation order, settles ties. At 500 b and c come first, then a, which was
    // started again at 400, and last the timer that b's slot starts with no delay.
    timers[1]->start(500);
    timers[0]->start(100);
    timers[2]->start(500);
    clock.advance(400);
    timers[0]->start(100); // now also due at 500, started last
    // Started from a slot with no delay: fires at the same moment, after those already due.
    auto immediate = clock.createTimer();
    immediate->setSingleShot(true);
    connect(immediate.get(), &ClockTimer::timeout, this, [&] { order << "immediate"; });
    connect(timers[1].get(), &ClockTimer::timeout, this, [&] { immediate->start(0); });

    clock.advance(100);
    QCOMPARE(order, QStringList({"a", "b", "c", "a", "immediate"}));
    QCOMPARE(clock.monotonicMs(), 500);
  }

  void clock_systemClockAndProvider()
  {
    Scope scope;
    Clock& system = scope.read(clockProvider);
    // Without an override the provider yields the real clock.
    QVERIFY(dynamic_cast<SystemClock*>(&system));
    const QDateTime now = system.now();
    QCOMPARE(now.timeSpec(), Qt::UTC);
    QVERIFY(qAbs(now.msecsTo(QDateTime::currentDateTimeUtc())) < 5000);

    // Taken before the timer starts, so the measured span covers its whole 20 ms delay.
    const qint64 before = system.monotonicMs();
    auto timer = system.createTimer();
    timer->setSingleShot(true);
    QSignalSpy fired(timer.get(), &ClockTimer::timeout);
    timer->start(20);
    QVERIFY(timer->isActive());
    QVERIFY(fired.wait(5000));
    QVERIFY(!timer->isActive());
    QVERIFY(system.monotonicMs() - before >= 20);

    Scope test;
    // The override applies to this scope. The reference it returns must be the very object that a
    // later read() yields, hence the comparison of addresses.
    FakeClock& fake = test.override(clockProvider, std::make_unique<FakeClock>());
    QCOMPARE(&test.read(clockProvider), static_cast<Clock*>(&fake));
  }

  // ---- OrderedJson ----

  void json_builderKeepsInsertionOrder()
  {
    // Inserting an existing name replaces the value but keeps the place, so z stays first while 1
    // becomes {}. Removing m and inserting it again adds it at the end.
    const OrderedJson value = OrderedJson::object()
                                  .insert("z", 1)
                                  .insert("a", OrderedJson::array().append(true).append(nullptr))
                                  .insert("m", "x")
                                  .insert("z", OrderedJson::object())
                                  .remove("m")
                                  .insert("m", 2.5);
    QCOMPARE(value.toJson(), R"({"z":{},"a":[true,null],"m":2.5})");
    QCOMPARE(value.keys(), QStringList({"z", "a", "m"}));
    QCOMPARE(value["a"].at(0).toBool(), true);
    // A missing name or an index past the end reads as null, with no error.
    QVERIFY(value["missing"].isNull());
    QVERIFY(value.at(7).isNull());
  }

  void json_scalarsMatchQJsonDocument_data()
  {
    QTest::addColumn<QJsonValue>("value");
    // A high and a low surrogate, kept apart by x so that they can't join into one character.
    QString lone;
    lone += QChar(0xD800);
    lone += u"x";
    lone += QChar(0xDC00);
    QTest::newRow("escapes") << QJsonValue(QString::fromUtf8("q\"b\\s/\b\f\n\r\t"));
    QTest::newRow("controls") << QJsonValue(QString::fromUtf8("\x01\x1f\x7f end"));
    QTest::newRow("non-ascii") << QJsonValue(QString::fromUtf8("é سلام 😀"));
    QTest::newRow("line separator") << QJsonValue(QString(QChar(0x2028)));
    QTest::newRow("lone surrogates") << QJsonValue(lone);
    QTest::newRow("empty string") << QJsonValue(QString());
    QTest::newRow("int max") << QJsonValue(std::numeric_limits<qint64>::max());
    QTest::newRow("int min") << QJsonValue(std::numeric_limits<qint64>::min());
    // The first positive integer that a double can't hold: by way of a double it would become
    // 9007199254740992.
    QTest::newRow("2^53+1") << QJsonValue(qint64(9007199254740993));
    QTest::newRow("0.1") << QJsonValue(0.1);
    QTest::newRow("0.1+0.2") << QJsonValue(0.1 + 0.2);
    QTest::newRow("1e20") << QJsonValue(1e20);
    QTest::newRow("1e21") << QJsonValue(1e21);
    QTest::newRow("1e-7") << QJsonValue(1e-7);
    QTest::newRow("big integral double") << QJsonValue(123456789012345678.0);
    // One more than the largest qint64, so it can't be treated as an integer.
    QTest::newRow("2^63 as double") << QJsonValue(9223372036854775808.0);
    QTest::newRow("negative zero") << QJsonValue(-0.0);
    QTest::newRow("denormal") << QJsonValue(5e-324);
    QTest::newRow("max double") << QJsonValue(std::numeric_limits<double>::max());
    // JSON has no spelling for NaN or the infinities; QJsonDocument writes null for them, and the
    // same is expected here.
    QTest::newRow("nan") << QJsonValue(std::numeric_limits<double>::quiet_NaN());
    QTest::newRow("inf") << QJsonValue(std::numeric_limits<double>::infinity());
    QTest::newRow("-inf") << QJsonValue(-std::numeric_limits<double>::infinity());
  }

  void json_scalarsMatchQJsonDocument()
  {
    QFETCH(QJsonValue, value);
    // Wrapped in an array because a QJsonDocument holds only an array or an object at its top
    // level.
    const QByteArray expected = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    QCOMPARE(OrderedJson::array().append(OrderedJson(value)).toJson(), expected);

    // Built from the C++ value directly, too.
    OrderedJson direct;
    if (value.isString())
      direct = value.toString();
    else if (QCborValue::fromJsonValue(value).isInteger())
      direct = value.toInteger();
    else
      direct = value.toDouble();
    QCOMPARE(OrderedJson::array().append(direct).toJson(), expected);
  }

  void json_indentedMatchesQJsonDocument()
  {
    // The names are in alphabetical order because QJsonObject sorts them; both writers therefore
    // go through the members in the same order.
    const QJsonObject sorted{{"a", 1},
                             {"b", QJsonArray{1, "two"}},
                             {"c", QJsonObject{}},
                             {"d", QJsonArray{}},
                             {"e", QJsonObject{{"x", true}}}};
    QCOMPARE(OrderedJson(sorted).toJson(true), QJsonDocument(sorted).toJson());
  }

  void json_parseKeepsOrderAndBytes_data()
  {
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("order") << QByteArray(R"({"z":1,"a":{"y":[1,2,"x"],"b":null,"c":false}})");
    // Numbers must return as they were spelt: 2.50 keeps its last zero and 1E+2 its capital and
    // its sign. The inputs have no optional spaces, since toJson() must give back the same bytes.
    QTest::newRow("number spellings") << QByteArray(R"([2.50,-0,1E+2,1e-7,0.1,-3])");
    QTest::newRow("integer limits")
        << QByteArray(R"([9223372036854775807,-9223372036854775808,9223372036854775808])");
    QTest::newRow("escapes") << QByteArray("{\"s\":\"\\u0001\\n\\\"\\\\ é😀\",\"\\t\":\"\\ud800\"}");
    QTest::newRow("empty containers") << QByteArray(R"({"":{},"a":[[]]})");
    QTest::newRow("top-level string") << QByteArray(R"("top")");
    QTest::newRow("top-level number") << QByteArray("12345678901234567890");
  }

  void json_parseKeepsOrderAndBytes()
  {
    QFETCH(QByteArray, json);
    // Starts non-empty to prove that a successful parse clears the error text.
    QString error = "stale";
    const OrderedJson value = OrderedJson::parse(json, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(value.toJson(), json);
    // The detour through indented output must lose nothing either, number spellings included.
    QCOMPARE(OrderedJson::parse(value.toJson(true)).toJson(), json);
  }

  void json_parseValues()
  {
    const OrderedJson value = OrderedJson::parse(
        " {\"b\" : [ 1 , 2.0 , 12345678901234567890 ] ,\r\n\t\"a\":\"\\u00e9\\/\\uD83D\\uDE00\","
        "\"b\":true} ");
    QCOMPARE(value.keys(), QStringList({"b", "a"})); // repeated name: first place, last value
    QCOMPARE(value["b"], OrderedJson(true));
    // Unlike numbers, strings are decoded: the surrogate pair becomes one character and the
    // escaped slash a plain one, and the writer doesn't restore those escapes.
    QCOMPARE(value["a"].toString(), QString::fromUtf8("é/😀"));
    QCOMPARE(value.toJson(), QString::fromUtf8(R"({"b":true,"a":"é/😀"})").toUtf8());

    const OrderedJson numbers = OrderedJson::parse("[1,2.0,12345678901234567890,-0]");
    QVERIFY(numbers.at(0).isInteger());
    // The spelling decides the type: 2.0 is a double although its value is whole, and toInteger()
    // still gives 2.
    QVERIFY(numbers.at(1).isDouble());
    QCOMPARE(numbers.at(1).toInteger(), 2);
    QCOMPARE(numbers.at(2).toDouble(), 12345678901234567890.0);
    QCOMPARE(numbers.at(2).toInteger(-1), -1); // out of qint64 range
    QVERIFY(std::signbit(numbers.at(3).toDouble()));
  }

  void json_parseErrors_data()
  {
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("only space") << QByteArray(" \n");
    QTest::newRow("trailing comma") << QByteArray("[1,]");
    QTest::newRow("missing colon") << QByteArray(R"({"a" 1})");
    QTest::newRow("unquoted name") << QByteArray("{a:1}");
    QTest::newRow("leading zero") << QByteArray("[01]");
    QTest::newRow("bare dot") << QByteArray("[1.]");
    QTest::newRow("leading dot") << QByteArray("[.5]");
    QTest::newRow("plus sign") << QByteArray("[+1]");
    QTest::newRow("empty exponent") << QByteArray("[1e]");
    // Well formed, but beyond the largest double, about 1.8e308, and so refused rather than turned
    // into infinity.
    QTest::newRow("out of range") << QByteArray("[1e400]");
    QTest::newRow("raw tab in string") << QByteArray("[\"a\tb\"]");
    QTest::newRow("bad escape") << QByteArray("[\"\\x\"]");
    QTest::newRow("short unicode escape") << QByteArray("[\"\\u12\"]");
    QTest::newRow("invalid utf-8") << QByteArray("[\"\xff\"]");
    QTest::newRow("unterminated string") << QByteArray("[\"abc");
    QTest::newRow("unterminated array") << QByteArray("[1,2");
    QTest::newRow("garbage after") << QByteArray("[1] x");
    QTest::newRow("bad literal") << QByteArray("nul");
    // Requires the depth limit, OrderedJson::maxDepth, to stay below 2000.
    QTest::newRow("too deep") << QByteArray(2000, '[') + QByteArray(2000, ']');
  }

  void json_parseErrors()
  {
    QFETCH(QByteArray, json);
    QString error;
    const OrderedJson value = OrderedJson::parse(json, &error);
    // A failed parse returns null, which is also what the valid text null would give, so callers
    // need the error text to tell the two apart.
    QVERIFY(value.isNull());
    QVERIFY2(error.contains("at offset"), qPrintable(error));
  }

  void json_textIsNeverABool()
  {
    // C++ converts a pointer to bool implicitly, so without a suitable constructor u"abc" could
    // quietly be stored as true.
    const OrderedJson o = OrderedJson::object().insert("k", u"abc").insert("b", true);
    QVERIFY(o["k"].isString());
    QCOMPARE(o["k"].toString(), "abc");
    QCOMPARE(o.toJson(), R"({"k":"abc","b":true})");
    // Other pointers do not quietly become booleans.
    static_assert(!std::is_constructible_v<OrderedJson, const int*>);
    static_assert(!std::is_constructible_v<OrderedJson, const wchar_t*>);
    static_assert(!std::is_constructible_v<OrderedJson, const QString*>);
  }

  void json_numbersBeyondDoubleRange_data()
  {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");
    QTest::newRow("tiny") << QByteArray("1e-400") << true << 0.0;
    QTest::newRow("tiny, negative") << QByteArray("-1e-400") << true << -0.0;
    QTest::newRow("tiny, with fraction") << QByteArray("0.001e-330") << true << 0.0;
    // The exponent itself is too big for a 64-bit integer, yet the value is merely tiny and must
    // read as 0.
    QTest::newRow("tiny, huge exponent") << QByteArray("5e-99999999999999999999") << true << 0.0;
    QTest::newRow("subnormal") << QByteArray("4e-320") << true << 4e-320;
    // The small exponent is misleading: a 1 with 400 zeros, times 1e-10, is 1e390 and overflows a
    // double.
    QTest::newRow("long mantissa, small exponent")
        << QByteArray("1" + QByteArray(400, '0') + "e-10") << false << 0.0;
    QTest::newRow("huge") << QByteArray("1e400") << false << 0.0;
  }
  void json_numbersBeyondDoubleRange()
  {
    QFETCH(QByteArray, json);
    QFETCH(bool, valid);
    QFETCH(double, value);
    QString error;
    const OrderedJson parsed = OrderedJson::parse("[" + json + "]", &error);
    QCOMPARE(error.isEmpty(), valid);
    if (!valid)
      return;
    QCOMPARE(parsed.at(0).toDouble(), value);
    // Negative and positive zero compare as equal, so only the sign bit shows that -1e-400 kept
    // its sign.
    QCOMPARE(std::signbit(parsed.at(0).toDouble()), std::signbit(value));
    QCOMPARE(parsed.toJson(), "[" + json + "]"); // written back as it was spelt
  }

  void json_deepestDocumentFitsASmallStack()
  {
    // A worker thread's stack may be as small as 512 KiB; the deepest document parse()
    // accepts must parse, write, compare, convert and go away there.
    bool ok = false;
    // The worker gathers its results in a bool and leaves the checks to the main thread, which
    // reads ok after wait() has seen the thread end.
    QThread* thread = QThread::create([&ok] {
      const int depth = OrderedJson::maxDepth;
      const QByteArray arrays = QByteArray(depth, '[') + QByteArray(depth, ']');
      QByteArray objects;
      // For a depth of 2 this builds {"a":{"a":1}}.
      for (int i = 0; i < depth; ++i)
        objects += "{\"a\":";
      objects += "1" + QByteArray(depth, '}');
      bool good = true;
      for (const QByteArray& json : {arrays, objects}) {
        QString error;
        const OrderedJson value = OrderedJson::parse(json, &error);
        // The copy and the original are destroyed at the end of each round, so destruction also
        // has to fit the small stack.
        const OrderedJson copy = value;
        good = good && error.isEmpty() && value.toJson() == json && copy == value &&
               !value.toJsonValue().isUndefined();
      }
      // Deeper input is refused, whatever its depth.
      QString error;
      OrderedJson::parse(QByteArray(100000, '[') + QByteArray(100000, ']'), &error);
      ok = good && error.contains("nested too deeply");
    });
    // The stack size takes effect only if it is set before start().
    thread->setStackSize(512 * 1024);
    thread->start();
    QVERIFY(thread->wait(20000));
    delete thread;
    QVERIFY(ok);
  }

  // ---- work shared with the thread pool ----

  void poolCrew_runsEveryTaskOnce()
  {
    constexpr int count = 500;
    // Declared outside the crew's block, so the counters outlive the tasks that write to them.
    std::vector<std::atomic<int>> runs(count);
    {
      PoolCrew crew(3);
      for (int i = 0; i < count; ++i)
        crew.submit([&runs, i] { runs[size_t(i)].fetch_add(1); });
      crew.finish();
      for (int i = 0; i < count; ++i)
        QCOMPARE(runs[size_t(i)].load(), 1);
      // The crew goes on after finish().
      crew.submit([&runs] { runs[0].fetch_add(1); });
    }
    QCOMPARE(runs[0].load(), 2); // its end waited for the last task
  }

  void poolCrew_callerWorksWhenThePoolIsBusy()
  {
    // Every pool thread is held: the caller alone gets the crew's work done.
    PoolHold hold;
    QVERIFY(hold.holding());
    // The flags are declared before the crew and therefore destroyed after it, as its tasks refer
    // to them.
    std::atomic<bool> done = false;
    std::atomic<int> ranOn = 0;
    PoolCrew crew(4);
    // 1 means the main thread ran the task, 2 another thread, and 0 that it hasn't run. The check
    // below needs this task to have run by the time the second one sets done.
    crew.submit([&] { ranOn = QThread::currentThread() == qApp->thread() ? 1 : 2; });
    crew.submit([&] { done = true; });
    crew.helpUntil([&] { return done.load(); });
    QCOMPARE(ranOn.load(), 1);
  }

  void poolCrew_cancelDropsWhatHasNotStarted()
  {
    std::atomic<int> runs = 0;
    {
      // The crew is declared after the hold and so goes first. The hold then frees the pool and
      // waits for it, so a task that had survived cancel() would have been counted before the
      // check.
      PoolHold hold;
      QVERIFY(hold.holding());
      PoolCrew crew(2);
      for (int i = 0; i < 10; ++i)
        crew.submit([&] { runs.fetch_add(1); });
      crew.cancel(); // no pool thread was free to start any
    }
    QCOMPARE(runs.load(), 0); // nor when the pool was free again
  }

  void json_convertsFromAndToQtJson()
  {
    const QJsonObject object{{"b", 1}, {"a", QJsonArray{0.5, "s", QJsonValue::Null}}};
    const OrderedJson fromQt(object);
    QCOMPARE(fromQt.keys(), QStringList({"a", "b"})); // QJsonObject's own sorted order
    QCOMPARE(fromQt.toJson(), QJsonDocument(object).toJson(QJsonDocument::Compact));
    QCOMPARE(fromQt.toJsonValue(), QJsonValue(object));

    // 9223372036854775806 has no exact double, so equality shows that the value stays an integer
    // in both directions.
    const qint64 big = std::numeric_limits<qint64>::max() - 1;
    QCOMPARE(OrderedJson(QJsonValue(big)).toInteger(), big);
    QCOMPARE(OrderedJson(big).toJsonValue().toInteger(), big);
    // 18446744073709551615 doesn't fit a qint64 and becomes the double 2^64. The writer uses the
    // shortest digits that identify that double, 18446744073709552, and fills up with zeros.
    QCOMPARE(OrderedJson(std::numeric_limits<quint64>::max()).toJson(), "18446744073709552000");
  }
};

// Creates the application object before the tests run; the pool test compares threads through
// qApp. The include after it is needed because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestCore)
#include "tst_core.moc"
