// Calendars: Borkowski's Solar Hijri arithmetic against ICU, the Umm al-Qura table, the
// user's calendar with its texts, and last-seen lines.
#include "l10n/app_calendar.h"
#include "l10n/calendars.h"

#include <QtTest>

#include <ctime>

using namespace quorel;
using namespace Qt::StringLiterals;

// Checks the day-number conversions first, each in both directions and over long runs of days, and
// then the AppCalendar and lastSeenText texts built for a calendar and a language. Fixed inputs go
// through the _data functions and come back with QFETCH, which is why CalendarDate is declared as
// a metatype here. initTestCase sets the process time zone before anything else runs, and the
// moments made by local() depend on it. Current time is passed in wherever a text depends on it,
// so results do not change with the clock.
Q_DECLARE_METATYPE(quorel::CalendarDate)

namespace {

// Read in the process's zone, so the same arguments mean another instant if TZ changes. The
// default of noon keeps date-only cases well away from both midnights.
QDateTime local(int y, int m, int d, int h = 12, int min = 0)
{
  return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

// Numbers are not padded: year 1404, month 1, day 1 gives "1404-1-1". Comparing this text rather
// than the struct makes a failed QCOMPARE print both dates.
QString show(const CalendarDate& d)
{
  return u"%1-%2-%3"_s.arg(d.year).arg(d.month).arg(d.day);
}

} // namespace

class TestCalendar : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void initTestCase()
  {
    // A zone away from UTC, so local days and UTC days differ.
    qputenv("TZ", "Asia/Tehran");
    // Makes the C library read TZ again; without it a zone cached earlier in the process could
    // stay in use.
    tzset();
  }

  // Rows stand in pairs on both sides of a boundary. 1403 is leap, so 20 March 2025 is still 30
  // Esfand and the new year starts on the 21st; 1402 is not, so it ends with 29 Esfand on 19 March
  // 2024. The Shahrivar and Mehr rows cover the change from 31-day to 30-day months.
  void nowruz_data()
  {
    QTest::addColumn<QDate>("gregorian");
    QTest::addColumn<CalendarDate>("jalali");
    QTest::newRow("1404 Nowruz") << QDate(2025, 3, 21) << CalendarDate{1404, 1, 1};
    QTest::newRow("last day of leap 1403") << QDate(2025, 3, 20) << CalendarDate{1403, 12, 30};
    QTest::newRow("1403 Nowruz") << QDate(2024, 3, 20) << CalendarDate{1403, 1, 1};
    QTest::newRow("last day of 1402") << QDate(2024, 3, 19) << CalendarDate{1402, 12, 29};
    QTest::newRow("last day of leap 1399") << QDate(2021, 3, 20) << CalendarDate{1399, 12, 30};
    QTest::newRow("1400 Nowruz") << QDate(2021, 3, 21) << CalendarDate{1400, 1, 1};
    QTest::newRow("end of Shahrivar") << QDate(2025, 9, 22) << CalendarDate{1404, 6, 31};
    QTest::newRow("first of Mehr") << QDate(2025, 9, 23) << CalendarDate{1404, 7, 1};
    // Depends on 1408 having 366 days: it starts on 20 March 2029, so a 365-day year would put
    // this Nowruz on 20 March 2030.
    QTest::newRow("1409 Nowruz after leap 1408") << QDate(2030, 3, 21) << CalendarDate{1409, 1, 1};
  }
  void nowruz()
  {
    QFETCH(QDate, gregorian);
    // The variable has the same name as the namespace. A name before :: is looked up only among
    // namespaces and types, so jalali::fromGregorian below still finds the namespace.
    QFETCH(CalendarDate, jalali);
    // fromGregorian returns an optional; value() throws when it is empty, so a date wrongly
    // refused fails the test.
    QCOMPARE(show(jalali::fromGregorian(gregorian).value()), show(jalali));
    QCOMPARE(jalali::toGregorian(jalali), gregorian);
  }

  // The gap between leap years is not fixed at four: 1399 to 1403 is four years, 1403 to 1408 is
  // five. The common years between are listed so that a plain every-fourth-year rule fails at
  // 1407.
  void leapYears_data()
  {
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("leap");
    QTest::newRow("1399") << 1399 << true;
    QTest::newRow("1403") << 1403 << true;
    QTest::newRow("1404") << 1404 << false;
    QTest::newRow("1405") << 1405 << false;
    QTest::newRow("1406") << 1406 << false;
    QTest::newRow("1407") << 1407 << false;
    QTest::newRow("1408") << 1408 << true;
    // Where Qt's own Jalali calendar leaves Borkowski's.
    QTest::newRow("1436") << 1436 << true;
    QTest::newRow("1437") << 1437 << false;
  }
  void leapYears()
  {
    QFETCH(int, year);
    QFETCH(bool, leap);
    QCOMPARE(jalali::isLeapYear(year), leap);
    // Ties the two functions together: month 12 is the only place where a leap year shows in a
    // month's length.
    QCOMPARE(jalali::monthLength(year, 12), leap ? 30 : 29);
  }

  // Every day from 1900 to 2100: Borkowski's arithmetic gives ICU's Solar Hijri date, and
  // back again.
  void jalaliSweepAgainstIcu()
  {
    int checked = 0;
    for (QDate d(1900, 1, 1); d <= QDate(2100, 12, 31); d = d.addDays(1)) {
      const CalendarDate ours = jalali::fromGregorian(d).value();
      const CalendarDate icu = icuCalendarDate("persian", d);
      // QFAIL returns from the function, so the sweep stops at the first day that differs and
      // names it, instead of reporting every later day as well.
      if (ours != icu)
        QFAIL(qPrintable(
            u"%1: %2 against ICU %3"_s.arg(d.toString(Qt::ISODate), show(ours), show(icu))));
      if (jalali::toGregorian(ours) != d)
        QFAIL(qPrintable(u"round trip of %1"_s.arg(d.toString(Qt::ISODate))));
      ++checked;
    }
    // Guards against a loop that ends early or never runs. 1900 to 2100 is 201 years: 201 * 365 =
    // 73365, plus 49 leap days (1904 to 2096; 1900 and 2100 are common years) gives 73414.
    QCOMPARE(checked, 73414);
  }

  // Two ways of refusing: fromGregorian answers an unsupported day with an empty optional, while
  // monthLength and toGregorian throw CalendarError for a year, month or day that does not exist.
  // 1 January 4000 would fall in year 3378, beyond 3177, the last year accepted below.
  void jalaliRange()
  {
    QVERIFY(jalali::fromGregorian(QDate(2000, 1, 1)).has_value());
    QVERIFY(!jalali::fromGregorian(QDate(500, 1, 1)).has_value());
    QVERIFY(!jalali::fromGregorian(QDate(4000, 1, 1)).has_value());
    QVERIFY_THROWS_EXCEPTION(CalendarError, jalali::monthLength(3178, 1));
    QVERIFY_THROWS_EXCEPTION(CalendarError, jalali::monthLength(1404, 13));
    // 1404 is a common year whose Esfand has 29 days. Day 30 must be refused, not rolled over to 1
    // Farvardin 1405.
    QVERIFY_THROWS_EXCEPTION(CalendarError, jalali::toGregorian({1404, 12, 30}));
    QCOMPARE(jalali::monthLength(-61, 1), 31);
    QCOMPARE(jalali::monthLength(3177, 7), 30);
  }

  // The whole Umm al-Qura table, day by day: each day follows the one before in the table,
  // months have 29 or 30 days as monthLength says, and every date converts back.
  void ummAlQuraSweep()
  {
    // The table starts on the first day of a year. The month count at the end relies on this.
    QCOMPARE(show(ummalqura::fromGregorian(ummalqura::firstDay()).value()), u"1356-1-1"_s);
    CalendarDate previous = ummalqura::fromGregorian(ummalqura::firstDay()).value();
    // Counts the steps into a new month, not the months themselves, so the month the sweep starts
    // in is not included.
    int months = 0;
    for (QDate d = ummalqura::firstDay().addDays(1); d <= ummalqura::lastDay(); d = d.addDays(1)) {
      const CalendarDate h = ummalqura::fromGregorian(d).value();
      const bool nextDay =
          h.year == previous.year && h.month == previous.month && h.day == previous.day + 1;
      // A new month has to start at day 1 and be either the next month of the same year or month 1
      // right after month 12. A skipped or repeated month matches neither form.
      const bool nextMonth =
          h.day == 1 && ((h.year == previous.year && h.month == previous.month + 1) ||
                         (h.year == previous.year + 1 && h.month == 1 && previous.month == 12));
      if (!nextDay && !nextMonth)
        QFAIL(qPrintable(u"%1 follows %2"_s.arg(show(h), show(previous))));
      if (nextMonth) {
        // Only at this step is previous the last day of its month, so its day number is the length
        // actually walked. A month left on day 29 must be given as 29 by monthLength.
        const int length = ummalqura::monthLength(previous.year, previous.month);
        if (length != previous.day || (length != 29 && length != 30))
          QFAIL(qPrintable(u"month %1 has %2 days"_s.arg(show(previous)).arg(length)));
        ++months;
      }
      if (ummalqura::toGregorian(h) != d)
        QFAIL(qPrintable(u"round trip of %1"_s.arg(show(h))));
      previous = h;
    }
    // The years 1356 to 1500 are 145 years, or 1740 months. The first is where the sweep begins
    // and is not stepped into, which leaves 1739.
    QCOMPARE(months, (1500 - 1356 + 1) * 12 - 1);
    // previous now holds the table's last day, so the table has to end within month 12 of 1500.
    QCOMPARE(previous.year, 1500);
    QCOMPARE(previous.month, 12);
    // Known dates of the table.
    QCOMPARE(ummalqura::toGregorian({1446, 9, 1}), QDate(2025, 3, 1));
    QCOMPARE(ummalqura::toGregorian({1445, 10, 1}), QDate(2024, 4, 10));
  }

  // Uses the neighbours of the table's edges: 17 November 2077 is one day past its last day, and
  // 1355 and 1501 lie just outside its years. As with the Solar Hijri functions, fromGregorian
  // gives an empty optional and the others throw.
  void ummAlQuraRange()
  {
    QVERIFY(!ummalqura::fromGregorian(QDate(1937, 3, 13)).has_value());
    QVERIFY(!ummalqura::fromGregorian(QDate(2077, 11, 17)).has_value());
    QVERIFY_THROWS_EXCEPTION(CalendarError, ummalqura::monthLength(1355, 12));
    QVERIFY_THROWS_EXCEPTION(CalendarError, ummalqura::monthLength(1501, 1));
    // No month of the table is longer than 30 days, so day 31 is refused whatever the month.
    QVERIFY_THROWS_EXCEPTION(CalendarError, ummalqura::toGregorian({1446, 9, 31}));
  }

  // ---- the user's calendar ----

  void partsAndDates()
  {
    // One moment shown in three calendars. Calendar and language are independent: a Gregorian date
    // in Persian keeps the Gregorian day and year but takes Persian digits and month names.
    const QDateTime nowruz = local(2025, 3, 21);
    const AppCalendar fa(CalendarKind::shamsi, u"fa"_s);
    const AppCalendar en(CalendarKind::shamsi, u"en"_s);
    QCOMPARE(show(fa.parts(nowruz)), u"1404-1-1"_s);
    QCOMPARE(fa.date(nowruz), u"۱ فروردین ۱۴۰۴"_s);
    QCOMPARE(en.date(nowruz), u"1 Farvardin 1404"_s);
    QCOMPARE(AppCalendar(CalendarKind::gregorian, u"en"_s).date(nowruz), u"21 March 2025"_s);
    QCOMPARE(AppCalendar(CalendarKind::gregorian, u"fa"_s).date(nowruz), u"۲۱ مارس ۲۰۲۵"_s);
    // Agrees with the table check above: 1 Ramadan 1446 is 1 March 2025, so 21 March is day 21. No
    // offset is passed, and the table's own date comes out.
    QCOMPARE(AppCalendar(CalendarKind::hijri, u"en"_s).date(nowruz), u"21 Ramadan 1446"_s);
    // An instant given in UTC is read in local time: 21:00 UTC on 20 March is already
    // 21 March (00:30) in Tehran.
    const QDateTime utc(QDate(2025, 3, 20), QTime(21, 0), Qt::UTC);
    QCOMPARE(show(fa.parts(utc)), u"1404-1-1"_s);
  }

  void monthLengths_data()
  {
    // The kind travels as an int and is cast back to CalendarKind in monthLengths(), so the enum
    // needs no metatype of its own.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("days");
    const int shamsi = int(CalendarKind::shamsi), gregorian = int(CalendarKind::gregorian);
    QTest::newRow("1403 Esfand") << shamsi << 1403 << 12 << 30;
    QTest::newRow("1404 Esfand") << shamsi << 1404 << 12 << 29;
    QTest::newRow("1404 Shahrivar") << shamsi << 1404 << 6 << 31;
    QTest::newRow("1404 Mehr") << shamsi << 1404 << 7 << 30;
    QTest::newRow("Feb 2024") << gregorian << 2024 << 2 << 29;
    QTest::newRow("Feb 2023") << gregorian << 2023 << 2 << 28;
    QTest::newRow("Ramadan 1446") << int(CalendarKind::hijri) << 1446 << 9 << 29;
  }
  void monthLengths()
  {
    QFETCH(int, kind);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, days);
    QCOMPARE(AppCalendar(CalendarKind(kind), u"en"_s).monthLength(year, month), days);
    // The Hijri offset plays no part.
    QCOMPARE(AppCalendar(CalendarKind(kind), u"en"_s, 2).monthLength(year, month), days);
  }

  void monthNamesAndWeekdays()
  {
    const AppCalendar hijriFa(CalendarKind::hijri, u"fa"_s);
    QCOMPARE(hijriFa.monthName(3), u"ربیع\u200Cالاول"_s);
    QCOMPARE(hijriFa.monthName(12), u"ذی\u200Cالحجه"_s);
    QCOMPARE(AppCalendar(CalendarKind::shamsi, u"en"_s).monthName(10), u"Dey"_s);
    QCOMPARE(AppCalendar(CalendarKind::gregorian, u"fa"_s).monthName(8), u"اوت"_s);
    QCOMPARE(AppCalendar(CalendarKind::shamsi, u"fa"_s).monthTitle(1402, 4), u"تیر ۱۴۰۲"_s);
    // Months count from 1, so 0 is an error like 13 and not another way to write the first month.
    QVERIFY_THROWS_EXCEPTION(CalendarError, hijriFa.monthName(0));
    QVERIFY_THROWS_EXCEPTION(CalendarError, hijriFa.monthName(13));

    // Weekdays are numbered as in Qt, with Monday as 1, so 6 is Saturday and 7 is Sunday. The week
    // starts on Sunday only for the Gregorian calendar in English; Persian, or either other
    // calendar, gives Saturday.
    QCOMPARE(AppCalendar(CalendarKind::gregorian, u"fa"_s).firstWeekday(), 6);
    QCOMPARE(AppCalendar(CalendarKind::shamsi, u"en"_s).firstWeekday(), 6);
    QCOMPARE(AppCalendar(CalendarKind::hijri, u"en"_s).firstWeekday(), 6);
    QCOMPARE(AppCalendar(CalendarKind::gregorian, u"en"_s).firstWeekday(), 7);
    // The letters begin at firstWeekday: S M T for a week from Sunday, S S M for one from
    // Saturday. A month grid would label the wrong columns if the two disagreed.
    QCOMPARE(AppCalendar(CalendarKind::gregorian, u"en"_s).weekdayLetters().join(""), u"SMTWTFS"_s);
    QCOMPARE(AppCalendar(CalendarKind::shamsi, u"en"_s).weekdayLetters().join(""), u"SSMTWTF"_s);
    QCOMPARE(AppCalendar(CalendarKind::gregorian, u"fa"_s).weekdayLetters().join(""), u"شیدسچپج"_s);
    // Only exactly "fa" is Persian.
    QCOMPARE(AppCalendar(CalendarKind::shamsi, u"fa-IR"_s).number(12), u"12"_s);
    QCOMPARE(AppCalendar(CalendarKind::shamsi, u"fa"_s).number(12), u"۱۲"_s);
  }

  void times()
  {
    const AppCalendar fa(CalendarKind::shamsi, u"fa"_s);
    const AppCalendar en(CalendarKind::shamsi, u"en"_s);
    // Hours and minutes are padded to two digits on a 24-hour clock; the language changes only the
    // digits.
    QCOMPARE(en.time(local(2025, 5, 1, 9, 5)), u"09:05"_s);
    QCOMPARE(fa.time(local(2025, 5, 1, 9, 5)), u"۰۹:۰۵"_s);
    QCOMPARE(en.time(local(2025, 5, 1, 21, 40)), u"21:40"_s);
  }

  // The year is left out when both moments share a year of the user's calendar. 24 December 2024
  // and 5 January 2025 are 4 and 16 Dey 1403, so none is written; 10 March and 24 June 2025 are 20
  // Esfand 1403 and 3 Tir 1404, so it is.
  void shortDateYears()
  {
    const AppCalendar en(CalendarKind::shamsi, u"en"_s);
    // Same Shamsi year (1403) across the Gregorian new year: no year.
    QCOMPARE(en.shortDate(local(2024, 12, 24), local(2025, 1, 5)), u"4 Dey"_s);
    // Same Gregorian year, different Shamsi years: the year is written.
    QCOMPARE(en.shortDate(local(2025, 3, 10), local(2025, 6, 24)), u"20 Esfand 1403"_s);
    QCOMPARE(
        AppCalendar(CalendarKind::shamsi, u"fa"_s).shortDate(local(2025, 4, 1), local(2025, 6, 24)),
        u"۱۲ فروردین"_s);
  }

  // The stamp's form follows the local calendar day, not the hours passed: 23:50 is "Yesterday"
  // only twenty minutes later, while 00:01 of the same day is a time. Older stamps take the short
  // date.
  void listStamps_data()
  {
    QTest::addColumn<QDateTime>("stamp");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("expected");
    QTest::newRow("23:50 yesterday, just after midnight")
        << local(2025, 5, 1, 23, 50) << local(2025, 5, 2, 0, 10) << u"Yesterday"_s;
    QTest::newRow("23:59 yesterday")
        << local(2025, 5, 1, 23, 59) << local(2025, 5, 2, 15, 0) << u"Yesterday"_s;
    QTest::newRow("00:01 today") << local(2025, 5, 2, 0, 1) << local(2025, 5, 2, 0, 10)
                                 << u"00:01"_s;
    QTest::newRow("day before yesterday")
        << local(2025, 4, 30, 12, 0) << local(2025, 5, 2, 0, 10) << u"10 Ordibehesht"_s;
  }
  void listStamps()
  {
    QFETCH(QDateTime, stamp);
    QFETCH(QDateTime, now);
    QFETCH(QString, expected);
    // The word for yesterday is handed in by the caller, so it comes back unchanged whatever the
    // calendar's language.
    QCOMPARE(AppCalendar(CalendarKind::shamsi, u"en"_s).listStamp(stamp, u"Yesterday"_s, now),
             expected);
  }

  void sameDayIsLocalGregorian()
  {
    // Almost 24 hours apart and still one day; the next line has one minute between two days.
    QVERIFY(AppCalendar::sameDay(local(2025, 5, 1, 0, 0), local(2025, 5, 1, 23, 59)));
    QVERIFY(!AppCalendar::sameDay(local(2025, 5, 1, 23, 59), local(2025, 5, 2, 0, 0)));
  }

  // With an offset, parts gives the table's date that many days later, and dayStart of that
  // date gives back local midnight of the day started from, for every offset the language page
  // offers.
  void hijriOffsetRoundTrip_data()
  {
    QTest::addColumn<int>("offset");
    for (int offset = -2; offset <= 2; ++offset)
      QTest::newRow(qPrintable(QString::number(offset))) << offset;
  }
  void hijriOffsetRoundTrip()
  {
    QFETCH(int, offset);
    const AppCalendar calendar(CalendarKind::hijri, u"en"_s, offset);
    for (QDate d(2024, 1, 1); d <= QDate(2026, 1, 1); d = d.addDays(1)) {
      const QDateTime noon = local(d.year(), d.month(), d.day());
      const CalendarDate p = calendar.parts(noon);
      // With an offset of 2, 1 March 2025 shows as 3 Ramadan 1446, the table's date for 3 March.
      QCOMPARE(p, ummalqura::fromGregorian(d.addDays(offset)).value());
      // dayStart has to take the offset off again: 3 Ramadan is 3 March in the table, and two days
      // less gives back 1 March.
      const QDateTime start = calendar.dayStart(p.year, p.month, p.day);
      QCOMPARE(start, QDateTime(d, QTime(0, 0), Qt::LocalTime));
      // Midnight itself must belong to the day it opens, not to the one before.
      QCOMPARE(calendar.parts(start), p);
    }
  }

  // The span holds 29 February 2024 and 30 Esfand 1403, so both calendars pass through a leap day.
  void dayStartRoundTrip()
  {
    for (CalendarKind kind : {CalendarKind::shamsi, CalendarKind::gregorian}) {
      const AppCalendar calendar(kind, u"en"_s);
      for (QDate d(2024, 1, 1); d <= QDate(2025, 12, 31); d = d.addDays(1)) {
        const CalendarDate p = calendar.parts(local(d.year(), d.month(), d.day()));
        QCOMPARE(calendar.dayStart(p.year, p.month, p.day),
                 QDateTime(d, QTime(0, 0), Qt::LocalTime));
      }
    }
    QVERIFY_THROWS_EXCEPTION(CalendarError,
                             AppCalendar(CalendarKind::gregorian).dayStart(2023, 2, 29));
  }

  // A date outside the Umm al-Qura table: the conversion fails, the texts fall back to the
  // Gregorian calendar, never to an error.
  void outsideTheTable()
  {
    const AppCalendar en(CalendarKind::hijri, u"en"_s);
    const AppCalendar fa(CalendarKind::hijri, u"fa"_s);
    const QDateTime early = local(1930, 1, 1);
    // Only the conversion throws. The text functions below get the same moment and must handle the
    // failure themselves.
    QVERIFY_THROWS_EXCEPTION(CalendarError, en.parts(early));
    QCOMPARE(en.date(early), u"1 January 1930"_s);
    // The fallback changes the calendar but not the language: digits and month name stay Persian.
    QCOMPARE(fa.date(early), u"۱ ژانویه ۱۹۳۰"_s);
    QCOMPARE(en.shortDate(early, local(2025, 5, 1)), u"1 January 1930"_s);
    QCOMPARE(en.listStamp(local(2080, 1, 1), u"Yesterday"_s, local(2025, 5, 1)),
             u"1 January 2080"_s);
    // An offset can push the last day of the table out of it.
    const AppCalendar later(CalendarKind::hijri, u"en"_s, 2);
    // 16 November 2077 is in the table, but with an offset of 2 the lookup is for 18 November,
    // which is not.
    QCOMPARE(later.date(local(2077, 11, 16)), u"16 November 2077"_s);
  }

  void lastSeen_data()
  {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("expected");
    // Must stay equal to the time lastSeen() passes for all rows but "today", as the rows made
    // with addSecs count back from it.
    const QDateTime now = local(2025, 5, 2, 0, 20);
    // Stamps go in as UTC text with milliseconds: 00:20 on 2 May in Tehran becomes 20:50 on 1 May.
    // A reader that skipped the zone would be hours off.
    auto iso = [](const QDateTime& t) { return QVariant(t.toUTC().toString(Qt::ISODateWithMs)); };
    QTest::newRow("30 s ago") << iso(now.addSecs(-30)) << u"en"_s << u"Last active just now"_s;
    QTest::newRow("future") << iso(now.addSecs(60)) << u"en"_s << u"Last active just now"_s;
    QTest::newRow("1 min") << iso(now.addSecs(-60)) << u"en"_s << u"Last active 1 minutes ago"_s;
    // 3599 seconds, one short of an hour. Minutes are rounded down, so this is 59 and not 60.
    QTest::newRow("59 min") << iso(now.addSecs(-59 * 60 - 59)) << u"en"_s
                            << u"Last active 59 minutes ago"_s;
    // Under an hour the minutes win over the day, even when midnight lies between.
    QTest::newRow("23:50 yesterday at 00:20")
        << iso(local(2025, 5, 1, 23, 50)) << u"en"_s << u"Last active 30 minutes ago"_s;
    // lastSeen() compares this row's tag to choose 22:00 on 1 May as the current time. Under
    // another name the row would be judged from 2 May and the stamp would be yesterday's.
    QTest::newRow("today") << iso(local(2025, 5, 1, 8, 0)) << u"en"_s
                           << u"Last active today at 08:00"_s;
    QTest::newRow("yesterday") << iso(local(2025, 5, 1, 9, 5)) << u"en"_s
                               << u"Last active yesterday at 09:05"_s;
    QTest::newRow("older") << iso(local(2025, 4, 20, 9, 5)) << u"en"_s
                           << u"Last active 31 Farvardin 09:05"_s;
    QTest::newRow("fa minutes") << iso(now.addSecs(-12 * 60)) << u"fa"_s
                                << u"آخرین فعالیت: ۱۲ دقیقه پیش"_s;
    QTest::newRow("fa yesterday") << iso(local(2025, 5, 1, 9, 5)) << u"fa"_s
                                  << u"آخرین فعالیت: دیروز ساعت ۰۹:۰۵"_s;
    QTest::newRow("server form with zone")
        << QVariant(u"2025-05-01T20:30:00Z"_s) << u"en"_s << u"Last active 20 minutes ago"_s;
    // An empty expected text stands for no result at all: unreadable text, a number and a missing
    // value must all give an empty optional.
    QTest::newRow("malformed") << QVariant(u"yesterday"_s) << u"en"_s << QString();
    QTest::newRow("not a text") << QVariant(12) << u"en"_s << QString();
    QTest::newRow("missing") << QVariant() << u"en"_s << QString();
  }
  void lastSeen()
  {
    QFETCH(QVariant, value);
    QFETCH(QString, language);
    QFETCH(QString, expected);
    const AppCalendar calendar(CalendarKind::shamsi, language);
    // "today" is checked late in the day; everything else just after midnight.
    const QDateTime now = QByteArray(QTest::currentDataTag()) == "today" ? local(2025, 5, 1, 22, 0)
                                                                         : local(2025, 5, 2, 0, 20);
    const std::optional<QString> text = lastSeenText(calendar, value, now);
    QCOMPARE(text.value_or(QString()), expected);
    // value_or above makes an empty optional look like an empty string; this line tells them
    // apart.
    QCOMPARE(text.has_value(), !expected.isEmpty());
  }
};

// Runs with a QCoreApplication only, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCalendar)
#include "tst_calendar.moc"
