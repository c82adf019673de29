// Polls as the card and the panel see them: what a server poll shows (head, shares,
// percentages, foot line), the choices a tap sends, and the new poll's checks, answers and
// deadline.

#include "features/polls/poll_logic.h"
#include "l10n/app_calendar.h"
#include "l10n/s.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <QtTest>

#include <cmath>

using namespace quorel;
using namespace quorel::polls;
using namespace Qt::StringLiterals;

namespace {

QJsonObject parse(const QByteArray& json)
{
  return QJsonDocument::fromJson(json).object();
}

// Fixed, so that foot lines do not change with the day the tests run.
const QDateTime kNow = QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);

// Reads a poll as the card would in English or Persian. The cast gives both branches of the
// conditional the common type `const S&`; without it the two unrelated language classes would not
// compile there. The calendar is Gregorian in both languages.
std::optional<PollView> read(const QJsonObject& poll, bool fa = false)
{
  static const SEn en;
  static const SFa persian;
  const AppCalendar calendar(CalendarKind::gregorian, fa ? u"fa"_s : u"en"_s);
  return readPoll(poll, fa ? static_cast<const S&>(persian) : en, calendar, kNow);
}

// Broken JSON becomes an empty object, not a failure, so a "wrong shape" row must be well-formed
// JSON to test what it says.
std::optional<PollView> read(const QByteArray& json, bool fa = false)
{
  return read(parse(json), fa);
}

/// A poll whose results show, with one answer per count (`copies` of each count in turn).
QJsonObject countedPoll(const QList<std::pair<qint64, int>>& counts)
{
  // Answers are numbered from 1 through the size of the array before each one is added, so the
  // numbers run on from one count to the next. Counts are stored as doubles, which is exact for
  // the values used here, as they stay below 2^53.
  QJsonArray options;
  for (const auto& [votes, copies] : counts)
    for (int i = 0; i < copies; ++i)
      options.append(
          QJsonObject{{"text", u"Answer %1"_s.arg(options.size() + 1)}, {"votes", double(votes)}});
  return {{"show_results", true}, {"options", options}};
}

} // namespace

// Calls the poll functions directly, with no window or server; what a card does with their results
// is tested in tst_poll_views.cpp.
class TestPolls : public QObject
{
  Q_OBJECT

private slots:
  void valid_data()
  {
    // `sent` is checked for invalid polls too, since the list of answers is made without regard to
    // the question. An answer counts when something is left after trimming, and a valid poll needs
    // two such answers and a question that is not blank.
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("two answers") << u"Lunch?"_s << QStringList{u"Yes"_s, u"No"_s} << true
                                 << QStringList{u"Yes"_s, u"No"_s};
    QTest::newRow("one answer") << u"Lunch?"_s << QStringList{u"Yes"_s, u""_s} << false
                                << QStringList{u"Yes"_s};
    QTest::newRow("second answer of spaces")
        << u"Lunch?"_s << QStringList{u"Yes"_s, u"   "_s} << false << QStringList{u"Yes"_s};
    QTest::newRow("question of spaces")
        << u"  \n "_s << QStringList{u"A"_s, u"B"_s} << false << QStringList{u"A"_s, u"B"_s};
    QTest::newRow("answers two and three, in order")
        << u"Q"_s << QStringList{u""_s, u" Tea "_s, u"Coffee"_s} << true
        << QStringList{u"Tea"_s, u"Coffee"_s};
    QTest::newRow("duplicates kept")
        << u"Q"_s << QStringList{u"A"_s, u"A"_s} << true << QStringList{u"A"_s, u"A"_s};
  }
  void valid()
  {
    QFETCH(QString, question);
    QFETCH(QStringList, answers);
    QFETCH(bool, valid);
    QFETCH(QStringList, sent);
    QCOMPARE(pollValid(question, answers), valid);
    QCOMPARE(sentAnswers(answers), sent);
  }

  // One day from 23:00 local time is 23:00 the next day, sent in UTC; an hour is an hour.
  void deadline_data()
  {
    // Tehran is 3:30 ahead of UTC, so 23:00 on 1 March is 19:30Z, and a day or an hour later gives
    // the first two rows. In Berlin 23:00 on 28 March is 22:00Z, but 23:00 the next day is 21:00Z
    // because summer time has begun. Adding 86,400 seconds flat would give 22:00Z.
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("sent");
    QTest::newRow("Tehran, a day")
        << QByteArray("Asia/Tehran") << qint64(86400) << u"2026-03-02T19:30:00.000Z"_s;
    QTest::newRow("Tehran, an hour")
        << QByteArray("Asia/Tehran") << qint64(3600) << u"2026-03-01T20:30:00.000Z"_s;
    // Across the spring change in Berlin a day is 23 hours.
    QTest::newRow("Berlin, a day over the clock change")
        << QByteArray("Europe/Berlin") << qint64(86400) << u"2026-03-29T21:00:00.000Z"_s;
    QTest::newRow("Berlin, a week")
        << QByteArray("Europe/Berlin") << qint64(604800) << u"2026-04-04T21:00:00.000Z"_s;
  }
  void deadline()
  {
    QFETCH(QByteArray, zone);
    QFETCH(qint64, seconds);
    QFETCH(QString, sent);
    // Qt's local time follows the TZ variable, so the zone is changed for the whole process and
    // tzset() makes the C library read it again.
    const QByteArray before = qgetenv("TZ");
    qputenv("TZ", zone);
    tzset();
    // The Berlin rows start on the evening before the clock change; the Tehran rows use an
    // ordinary day.
    const QDate day = zone == "Asia/Tehran" ? QDate(2026, 3, 1) : QDate(2026, 3, 28);
    const QDateTime local(day, QTime(23, 0), Qt::LocalTime);
    // The start goes in as UTC, so closesAt() has to return to local time itself to add a day by
    // the calendar. The result is kept and compared after the zone is put back, because a failing
    // QCOMPARE leaves the function at once and would leave the zone changed for the tests after
    // it.
    const QString got = closesAt(local.toUTC(), seconds).toString(Qt::ISODateWithMs);
    qputenv("TZ", before);
    tzset();
    QCOMPARE(got, sent);
  }

  void votes_data()
  {
    // The choices go out in ascending order whatever order the server listed them in: [2,0] with a
    // tap on 1 gives [0,1,2]. A missing my_votes counts as no choice, and "multiple" has to be a
    // real JSON true; as text it is ignored and the new choice replaces the old.
    QTest::addColumn<QByteArray>("poll");
    QTest::addColumn<int>("tap");
    QTest::addColumn<QList<qint64>>("sent");
    QTest::newRow("one answer: another")
        << QByteArray(R"({"my_votes":[0]})") << 2 << QList<qint64>{2};
    QTest::newRow("one answer: own withdraws")
        << QByteArray(R"({"my_votes":[1]})") << 1 << QList<qint64>{};
    QTest::newRow("one answer: first vote") << QByteArray(R"({})") << 0 << QList<qint64>{0};
    QTest::newRow("several: add in order")
        << QByteArray(R"({"multiple":true,"my_votes":[2,0]})") << 1 << QList<qint64>{0, 1, 2};
    QTest::newRow("several: take away")
        << QByteArray(R"({"multiple":true,"my_votes":[2,0]})") << 2 << QList<qint64>{0};
    QTest::newRow("several: the last one")
        << QByteArray(R"({"multiple":true,"my_votes":[3]})") << 3 << QList<qint64>{};
    QTest::newRow("multiple as text counts as one")
        << QByteArray(R"({"multiple":"true","my_votes":[0]})") << 1 << QList<qint64>{1};
  }
  void votes()
  {
    QFETCH(QByteArray, poll);
    QFETCH(int, tap);
    QFETCH(QList<qint64>, sent);
    QCOMPARE(votesAfterTap(parse(poll), tap), sent);
  }

  void shares_data()
  {
    QTest::addColumn<QByteArray>("poll");
    QTest::addColumn<bool>("fa");
    QTest::addColumn<QStringList>("percents");
    QTest::addColumn<QList<double>>("shares");
    QTest::addColumn<QString>("foot");
    // Each percentage is rounded alone and nothing is adjusted to reach 100: three thirds show 33
    // each, 99 together.
    QTest::newRow("thirds")
        << QByteArray(
               R"({"show_results":true,"voters":3,"options":[{"text":"a","votes":1},{"text":"b","votes":1},{"text":"c","votes":1}]})")
        << false << QStringList{u"33٪"_s, u"33٪"_s, u"33٪"_s}
        << QList<double>{1.0 / 3, 1.0 / 3, 1.0 / 3} << u"3 voters"_s;
    QTest::newRow("one and two")
        << QByteArray(
               R"({"show_results":true,"voters":3,"options":[{"text":"a","votes":1},{"text":"b","votes":2}]})")
        << false << QStringList{u"33٪"_s, u"67٪"_s} << QList<double>{1.0 / 3, 2.0 / 3}
        << u"3 voters"_s;
    // The voters in the foot line come from the server's own number and not from the sum of votes,
    // here 1,200 against 3.
    QTest::newRow("Persian")
        << QByteArray(
               R"({"show_results":true,"voters":1200,"options":[{"text":"a","votes":1},{"text":"b","votes":2}]})")
        << true << QStringList{u"۳۳٪"_s, u"۶۷٪"_s} << QList<double>{1.0 / 3, 2.0 / 3}
        << u"۱٬۲۰۰ رأی‌دهنده"_s;
    // With a total of zero the shares are 0 and not the result of dividing by zero.
    QTest::newRow("no votes yet")
        << QByteArray(
               R"({"show_results":true,"options":[{"text":"a","votes":0},{"text":"b","votes":0}]})")
        << false << QStringList{u"0٪"_s, u"0٪"_s} << QList<double>{0, 0} << u"0 voters"_s;
    QTest::newRow("hidden")
        << QByteArray(R"({"show_results":false,"voters":4,"options":[{"text":"a"},{"text":"b"}]})")
        << false << QStringList{u""_s, u""_s} << QList<double>{0, 0}
        << u"4 voters • Results hidden"_s;
    // Results are hidden unless the server says otherwise, so a missing show_results hides them.
    // Counts that came anyway give no share; the row reads "0٪", whereas an answer without a count
    // has no percentage at all.
    QTest::newRow("hidden with counts")
        << QByteArray(R"({"voters":4,"options":[{"text":"a","votes":3},{"text":"b","votes":1}]})")
        << false << QStringList{u"0٪"_s, u"0٪"_s} << QList<double>{0, 0}
        << u"4 voters • Results hidden"_s;
    QTest::newRow("closed, no counts")
        << QByteArray(R"({"closed":true,"voters":2,"options":[{"text":"a"},{"text":"b"}]})")
        << false << QStringList{u""_s, u""_s} << QList<double>{0, 0} << u"2 voters • Closed"_s;
    // A closed poll says so and leaves out its closing time, even when it has one. Missing voters
    // count as 0.
    QTest::newRow("closed in Persian")
        << QByteArray(
               R"({"closed":true,"closes_at":"2026-03-01T09:00:00Z","options":[{"text":"a"}]})")
        << true << QStringList{u""_s} << QList<double>{0}
        << u"۰ رأی‌دهنده • پایان یافته"_s;
  }
  void shares()
  {
    QFETCH(QByteArray, poll);
    QFETCH(bool, fa);
    QFETCH(QStringList, percents);
    QFETCH(QList<double>, shares);
    QFETCH(QString, foot);
    const std::optional<PollView> v = read(poll, fa);
    QVERIFY(v);
    QStringList gotPercents;
    QList<double> gotShares;
    for (const PollRow& r : v->rows) {
      gotPercents << r.percent;
      gotShares << r.share;
    }
    QCOMPARE(gotPercents, percents);
    QCOMPARE(gotShares.size(), shares.size());
    // qFuzzyCompare is of no use when one side is 0, as it compares relative to the smaller
    // number; adding 1 to both sides avoids that for the shares of 0.
    for (qsizetype i = 0; i < shares.size(); ++i)
      QVERIFY(qFuzzyCompare(1 + gotShares[i], 1 + shares[i]));
    QCOMPARE(v->foot, foot);
  }

  // The total counts every answer, rows or not, and cannot overflow; shares stay in 0..1; the
  // card makes rows for the first answers only and tells how many more there are.
  void totals_data()
  {
    // All rows shown in a data row have the same count, so one share and one percentage are
    // expected for each of them. The differing count of the first data row sits last, past the
    // rows shown.
    QTest::addColumn<QJsonObject>("poll");
    QTest::addColumn<bool>("fa");
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("share"); // of each row shown
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("more");
    // Below 2^53, so the count passes through JSON without rounding.
    constexpr qint64 big = 9'000'000'000'000'000;
    // 2,049 counts of 9e15 and one more: the sum passes 2^64 by 100.
    QTest::newRow("a sum past the 64-bit range")
        << countedPoll({{big, 2049}, {5'744'073'709'551'716, 1}}) << false << kCardRows
        << 0.000487890977618477 << u"0٪"_s << u"2,030 more answers"_s;
    // 1,025 counts of 9e15: the sum passes 2^63.
    QTest::newRow("a sum past the signed range")
        << countedPoll({{big, 1025}}) << false << kCardRows << 1.0 / 1025 << u"0٪"_s
        << u"1,005 more answers"_s;
    // 1 of 25 is 4%; if the five answers without rows were left out of the total, it would be 1 of
    // 20, or 5%.
    QTest::newRow("answers without rows still count")
        << countedPoll({{1, 25}}) << false << kCardRows << 0.04 << u"4٪"_s << u"5 more answers"_s;
    QTest::newRow("one more") << countedPoll({{2, 21}}) << false << kCardRows << 1.0 / 21 << u"5٪"_s
                              << u"1 more answer"_s;
    QTest::newRow("a thousand, in Persian")
        << countedPoll({{1, 1000}}) << true << kCardRows << 0.001 << u"۰٪"_s
        << u"۹۸۰ گزینه‌ی دیگر"_s;
    QTest::newRow("every answer a row") << countedPoll({{3, kCardRows}}) << false << kCardRows
                                        << 1.0 / kCardRows << u"5٪"_s << QString();
  }
  void totals()
  {
    QFETCH(QJsonObject, poll);
    QFETCH(bool, fa);
    QFETCH(int, rows);
    QFETCH(double, share);
    QFETCH(QString, percent);
    QFETCH(QString, more);
    const std::optional<PollView> v = read(poll, fa);
    QVERIFY(v);
    for (const PollRow& r : v->rows) {
      QCOMPARE(r.percent, percent);
      // The tolerance is relative to the expected share, because these go down to about 0.0005,
      // where a fixed tolerance could hide a wrong total.
      QVERIFY2(qAbs(r.share - share) <= share * 1e-9, qPrintable(QString::number(r.share)));
    }
    QCOMPARE(v->rows.size(), rows);
    QCOMPARE(v->rows.first().text, u"Answer 1"_s);
    QCOMPARE(v->rows.last().text, u"Answer %1"_s.arg(rows));
    QCOMPARE(v->more, more);
  }

  // A share outside 0..1 never writes more than "100٪" or less than "0٪".
  void percentBounds_data()
  {
    // "far above" is the share that a wrapped total would give: 9e15 votes over the 100 left after
    // passing 2^64. Not a number has to be caught as well, since it fails every comparison with a
    // bound.
    QTest::addColumn<double>("share");
    QTest::addColumn<QString>("text");
    QTest::newRow("far above") << 9e13 << u"100٪"_s;
    QTest::newRow("below") << -0.5 << u"0٪"_s;
    QTest::newRow("not a number") << std::nan("") << u"0٪"_s;
  }
  void percentBounds()
  {
    QFETCH(double, share);
    QFETCH(QString, text);
    QCOMPARE(percentText(share, false), text);
  }

  void heads_data()
  {
    // These polls have no options, and one has no question, yet each must still give a view:
    // missing members are allowed, unlike those of the wrong type in wrongShapes().
    QTest::addColumn<QByteArray>("poll");
    QTest::addColumn<bool>("fa");
    QTest::addColumn<QString>("head");
    QTest::newRow("plain") << QByteArray(R"({"question":"Q"})") << false << u"Poll"_s;
    QTest::newRow("anonymous, several") << QByteArray(R"({"anonymous":true,"multiple":true})")
                                        << false << u"Anonymous poll • Multiple answers"_s;
    QTest::newRow("Persian") << QByteArray(R"({"anonymous":true,"multiple":true})") << true
                             << u"نظرسنجی ناشناس • چند گزینه‌ای"_s;
  }
  void heads()
  {
    QFETCH(QByteArray, poll);
    QFETCH(bool, fa);
    QFETCH(QString, head);
    const std::optional<PollView> v = read(poll, fa);
    QVERIFY(v);
    QCOMPARE(v->head, head);
  }

  // The deadline in the foot line, and the user's choices marked.
  void footAndChoices()
  {
    const std::optional<PollView> v = read(
        R"({"question":"Q","show_results":true,"closes_at":"2026-03-05T14:30:00Z","my_votes":[1],
            "can_close":true,"options":[{"text":"a","votes":1},{"text":"b","votes":1}]})");
    QVERIFY(v);
    QVERIFY(v->foot.startsWith(u"0 voters • Closes "_s));
    const AppCalendar calendar(CalendarKind::gregorian, u"en"_s);
    const QDateTime at = QDateTime::fromString(u"2026-03-05T14:30:00Z"_s, Qt::ISODate);
    // The expected text uses the same calendar and `kNow` as read(), so this checks how the line
    // is put together and holds in any time zone; the date format itself is not tested here.
    QCOMPARE(v->foot,
             u"0 voters • Closes "_s + calendar.shortDate(at, kNow) + u' ' + calendar.time(at));
    QCOMPARE(v->rows[0].chosen, false);
    QCOMPARE(v->rows[1].chosen, true);
    QVERIFY(v->canClose);
    QVERIFY(!v->closed);
  }

  // Members of the wrong type: no view (the card's error mark).
  void wrongShapes_data()
  {
    // The type of each member is checked, and also that every option is an object: a list of plain
    // texts is refused as a whole, not shown with empty rows.
    QTest::addColumn<QByteArray>("poll");
    QTest::newRow("question a number") << QByteArray(R"({"question":5,"options":[]})");
    QTest::newRow("options an object") << QByteArray(R"({"question":"Q","options":{"a":1}})");
    QTest::newRow("an option a text") << QByteArray(R"({"question":"Q","options":["a","b"]})");
  }
  void wrongShapes()
  {
    QFETCH(QByteArray, poll);
    QVERIFY(!read(poll));
  }

  void percent_data()
  {
    QTest::addColumn<double>("share");
    QTest::addColumn<QString>("text");
    // 0.125 is exact in binary, so 12.5 is a true half and shows that halves round up, not to the
    // even 12.
    QTest::newRow("half up") << 0.125 << u"13٪"_s;
    QTest::newRow("two thirds") << 2.0 / 3 << u"67٪"_s;
    QTest::newRow("all") << 1.0 << u"100٪"_s;
  }
  void percent()
  {
    QFETCH(double, share);
    QFETCH(QString, text);
    QCOMPARE(percentText(share, false), text);
  }
};

// No application object is created, which is enough as these tests need neither windows nor an
// event loop.
QTEST_APPLESS_MAIN(TestPolls)
#include "tst_polls.moc"
