// The in-chat search's rules without a server: which queries are searched, the day ranges in
// several time zones across changes of daylight saving time, the range menu's entries in both
// languages, the messages of a reply, the author sheet's rows and the result rows.

#include "chat/api/members_api.h"
#include "features/chat/search_panel.h"
#include "l10n/app_calendar.h"
#include "l10n/s.h"
#include "support/zone_guard.h"

#include <QJsonArray>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

// Both languages live for the whole run, so rangeEntries() can refer to either one without
// building its own.
const SEn kEn;
const SFa kFa;

// ISODateWithMs writes three millisecond digits and a trailing Z for UTC, so expected values can
// be plain literals. Midnight of 30 March in Berlin, at UTC+2, reads 2026-03-29T22:00:00.000Z.
QString utc(const QDateTime& t)
{
  return t.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

// A slot with a `_data` partner runs once per row of that partner. QFETCH finds columns by name
// and type, so a column renamed or retyped in one must change in the other too. The class holds no
// state, so the slots do not depend on their order.
class TestSearchPanel : public QObject
{
  Q_OBJECT

private slots:
  // Two characters once trimmed, or any filter.
  void wanted_data()
  {
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("author");
    QTest::addColumn<bool>("range");
    QTest::addColumn<bool>("wanted");
    QTest::newRow("empty") << u""_s << false << false << false;
    QTest::newRow("one character") << u"a"_s << false << false << false;
    // Three characters as typed but one once trimmed: measuring the length before trimming would
    // let this through.
    QTest::newRow("one between spaces") << u" a "_s << false << false << false;
    QTest::newRow("spaces only") << u"    "_s << false << false << false;
    QTest::newRow("tab and newline") << u"\ta\n"_s << false << false << false;
    QTest::newRow("two characters") << u"ab"_s << false << false << true;
    QTest::newRow("space then two") << u" ab"_s << false << false << true;
    QTest::newRow("persian two") << u"سل"_s << false << false << true;
    QTest::newRow("empty with author") << u""_s << true << false << true;
    // A filter lifts the minimum length, so the same "a" that is refused above is searched here.
    QTest::newRow("one with range") << u"a"_s << false << true << true;
    QTest::newRow("both filters") << u" "_s << true << true << true;
  }

  void wanted()
  {
    QFETCH(QString, query);
    QFETCH(bool, author);
    QFETCH(bool, range);
    QFETCH(bool, wanted);
    QCOMPARE(chat::searchWanted(query, author, range), wanted);
  }

  // Local midnights built from dates: a range that crosses a change of daylight saving time
  // starts and ends at midnight on both sides of it.
  void dayRanges_data()
  {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    const QDate spring(2026, 3, 30); // Berlin moved its clocks forward on 29 March
    // One day means today alone: from its own midnight to the next, both at UTC+2 here.
    QTest::newRow("berlin today") << "Europe/Berlin"_ba << spring << 1
                                  << u"2026-03-29T22:00:00.000Z"_s << u"2026-03-30T22:00:00.000Z"_s;
    // Today counts as one of the seven, so the range starts on 24 March. That midnight is still at
    // UTC+1 and the end is at UTC+2, which makes the span 167 hours; going back 7 times 24 hours
    // would miss midnight by one hour.
    QTest::newRow("berlin 7") << "Europe/Berlin"_ba << spring << 7 << u"2026-03-23T23:00:00.000Z"_s
                              << u"2026-03-30T22:00:00.000Z"_s;
    QTest::newRow("berlin 30") << "Europe/Berlin"_ba << spring << 30
                               << u"2026-02-28T23:00:00.000Z"_s << u"2026-03-30T22:00:00.000Z"_s;
    // Going back 89 days from 30 March reaches 31 December, so this row also crosses the year.
    QTest::newRow("berlin 90") << "Europe/Berlin"_ba << spring << 90
                               << u"2025-12-30T23:00:00.000Z"_s << u"2026-03-30T22:00:00.000Z"_s;
    const QDate autumn(2026, 11, 2); // New York moved its clocks back on 1 November
    QTest::newRow("new york today")
        << "America/New_York"_ba << autumn << 1 << u"2026-11-02T05:00:00.000Z"_s
        << u"2026-11-03T05:00:00.000Z"_s;
    // The opposite case: 27 October starts at UTC-4 and the range ends at UTC-5, so seven days
    // last 169 hours.
    QTest::newRow("new york 7") << "America/New_York"_ba << autumn << 7
                                << u"2026-10-27T04:00:00.000Z"_s << u"2026-11-03T05:00:00.000Z"_s;
    QTest::newRow("new york 30") << "America/New_York"_ba << autumn << 30
                                 << u"2026-10-04T04:00:00.000Z"_s << u"2026-11-03T05:00:00.000Z"_s;
    QTest::newRow("new york 90") << "America/New_York"_ba << autumn << 90
                                 << u"2026-08-05T04:00:00.000Z"_s << u"2026-11-03T05:00:00.000Z"_s;
    // An offset of three and a half hours: midnight of 4 June is 20:30 UTC the day before, which
    // rounding to whole hours would get wrong.
    QTest::newRow("tehran 7") << "Asia/Tehran"_ba << QDate(2026, 6, 10) << 7
                              << u"2026-06-03T20:30:00.000Z"_s << u"2026-06-10T20:30:00.000Z"_s;
  }

  void dayRanges()
  {
    QFETCH(QByteArray, zone);
    QFETCH(QDate, today);
    QFETCH(int, days);
    QFETCH(QString, from);
    QFETCH(QString, to);
    // Comes before lastDays(), which is given no zone and works from the local one. It stays in
    // scope to the end because the toLocalTime() checks below need the same zone.
    ZoneGuard guard(zone);
    const chat::DayBounds bounds = chat::lastDays(today, days);
    QCOMPARE(utc(bounds.from), from);
    QCOMPARE(utc(bounds.to), to);
    // Both bounds are midnights of the local calendar.
    QCOMPARE(bounds.from.toLocalTime().time(), QTime(0, 0));
    QCOMPARE(bounds.to.toLocalTime().time(), QTime(0, 0));
    // The 1 accounts for today being included: 1 day starts today, 7 days start six days ago.
    QCOMPARE(bounds.from.toLocalTime().date(), today.addDays(1 - days));
    QCOMPARE(bounds.to.toLocalTime().date(), today.addDays(1));
  }

  // A specific day on which the clocks change is 23 or 25 hours long.
  void oneDay_data()
  {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("hours");
    QTest::newRow("berlin spring")
        << "Europe/Berlin"_ba << QDate(2026, 3, 29) << u"2026-03-28T23:00:00.000Z"_s
        << u"2026-03-29T22:00:00.000Z"_s << 23;
    // The day starts at UTC+2 and ends at UTC+1: from 22:00 to 23:00 UTC on the next date is 25
    // hours.
    QTest::newRow("berlin autumn")
        << "Europe/Berlin"_ba << QDate(2026, 10, 25) << u"2026-10-24T22:00:00.000Z"_s
        << u"2026-10-25T23:00:00.000Z"_s << 25;
    QTest::newRow("new york autumn")
        << "America/New_York"_ba << QDate(2026, 11, 1) << u"2026-11-01T04:00:00.000Z"_s
        << u"2026-11-02T05:00:00.000Z"_s << 25;
    QTest::newRow("ordinary day") << "America/New_York"_ba << QDate(2026, 7, 4)
                                  << u"2026-07-04T04:00:00.000Z"_s << u"2026-07-05T04:00:00.000Z"_s
                                  << 24;
  }

  void oneDay()
  {
    QFETCH(QByteArray, zone);
    QFETCH(QDate, day);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, hours);
    ZoneGuard guard(zone);
    const chat::DayBounds bounds = chat::oneDay(day);
    QCOMPARE(utc(bounds.from), from);
    QCOMPARE(utc(bounds.to), to);
    // secsTo() counts elapsed time, not clock readings, so the spring day must give 82800 seconds.
    // An end made by adding 24 hours would give 86400.
    QCOMPARE(bounds.from.secsTo(bounds.to), hours * 3600);
    // Any time of the day, read in local time, is that day.
    QCOMPARE(chat::localDate(bounds.from.addSecs(hours * 3600 - 1)), day);
  }

  // The menu's entries in order, counts in the language's digits.
  void rangeEntries_data()
  {
    QTest::addColumn<bool>("fa");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("en") << false
                        << QStringList{u"Today"_s, u"Last 7 days"_s, u"Last 30 days"_s,
                                       u"Last 90 days"_s, u"A specific day…"_s};
    QTest::newRow("fa") << true
                        << QStringList{u"امروز"_s, u"۷ روز اخیر"_s, u"۳۰ روز اخیر"_s,
                                       u"۹۰ روز اخیر"_s, u"یک روز مشخص…"_s};
  }

  void rangeEntries()
  {
    QFETCH(bool, fa);
    QFETCH(QStringList, labels);
    // The two branches have different types; the cast makes the whole expression a `const S&`, so
    // the chosen language is passed by reference.
    const QList<chat::RangeEntry> entries =
        chat::rangeEntries(fa ? static_cast<const S&>(kFa) : kEn);
    QStringList shown, ids, icons;
    for (const chat::RangeEntry& e : entries) {
      shown << e.label;
      ids << e.id;
      icons << e.icon;
    }
    QCOMPARE(shown, labels);
    // The outer parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas in the list would split the macro's arguments.
    QCOMPARE(ids, (QStringList{u"today"_s, u"7"_s, u"30"_s, u"90"_s, u"day"_s}));
    QCOMPARE(icons, (QStringList{u"today"_s, u"date_range"_s, u"date_range"_s, u"date_range"_s,
                                 u"edit_calendar"_s}));
    QCOMPARE(chat::rangeDays(u"today"_s), 1);
    QCOMPARE(chat::rangeDays(u"30"_s), 30);
    // 0 means no fixed number of days. "day" needs a date to be picked, and "8" shows that a
    // number the menu does not offer is refused, not just parsed.
    QCOMPARE(chat::rangeDays(u"day"_s), 0);
    QCOMPARE(chat::rangeDays(u"8"_s), 0);
  }

  // Only the elements' `message` objects are kept, in the reply's order.
  void replyMessages()
  {
    // Only the first and last elements qualify; between them `message` is absent, a number, an
    // array and null. Seq 4 stands before 2 so that sorting by seq would be noticed.
    const QList<QJsonObject> reply{
        {{"message", QJsonObject{{"seq", 4}}}, {"room_name", "Team"}},
        {{"room_name", "Team"}},
        {{"message", 5}},
        {{"message", QJsonArray{QJsonObject{{"seq", 6}}}}},
        {{"message", QJsonValue::Null}},
        {{"message", QJsonObject{{"seq", 2}}}},
    };
    const QList<QJsonObject> messages = chat::searchMessages(reply);
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages.at(0).value("seq").toInt(), 4);
    QCOMPARE(messages.at(1).value("seq").toInt(), 2);
    QVERIFY(chat::searchMessages({}).isEmpty());
  }

  // One row per member in the order received; a relative picture is made absolute.
  void members()
  {
    const QList<MemberRecord> records{
        MemberRecord::fromJson(QJsonObject{
            {"user_id", 2}, {"display_name", "Sara"}, {"avatar_url", "/media/a/2.jpg"}}),
        MemberRecord::fromJson(QJsonObject{
            {"user_id", 3}, {"display_name", "Kian"}, {"avatar_url", "https://cdn.example/k.png"}}),
        MemberRecord::fromJson(QJsonObject{{"user_id", 4}, {"display_name", "<b>Nika</b>"}}),
    };
    // For an empty link this function would return the bare host. The third record has no picture
    // and its row expects an empty one, so the host must not be put in front of a missing link.
    const QList<chat::SearchMember> rows = chat::searchMembers(records, [](const QString& link) {
      return link.startsWith(u"http"_s) ? link : u"https://chat.example"_s + link;
    });
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0),
             (chat::SearchMember{2, u"Sara"_s, u"https://chat.example/media/a/2.jpg"_s}));
    QCOMPARE(rows.at(1), (chat::SearchMember{3, u"Kian"_s, u"https://cdn.example/k.png"_s}));
    // Names are kept as text; the view draws them as plain text.
    QCOMPARE(rows.at(2), (chat::SearchMember{4, u"<b>Nika</b>"_s, u""_s}));
  }

  // Rows keyed by seq (a repeated seq gets its own key), dated in the user's calendar.
  void rows()
  {
    // Fixes the local zone at UTC+3:30, which turns the first message's 08:15 UTC into the 11:45
    // expected below.
    ZoneGuard guard("Asia/Tehran");
    const AppCalendar calendar(CalendarKind::gregorian, u"en"_s);
    // A fixed moment instead of the current time, so the dates shown do not depend on the day the
    // test runs.
    const QDateTime now(QDate(2026, 6, 10), QTime(12, 0), Qt::UTC);
    const QList<QJsonObject> messages{
        {{"seq", 9},
         {"author_name", "Sara"},
         {"body", "Hello there"},
         {"created_at", "2026-06-09T08:15:00Z"},
         {"attachments",
          QJsonArray{QJsonObject{{"name", "a.jpg"}, {"mime", "image/jpeg"}},
                     QJsonObject{{"name", "doc.pdf"}, {"mime", "application/pdf"}}}}},
        {{"seq", 9}, {"author_name", "Kian"}, {"body", "Again"}, {"created_at", "not a time"}},
        {{"seq", 3}, {"body", "No author"}},
    };
    const QList<chat::SearchRow> rows = chat::searchRows(messages, &calendar, now);
    QCOMPARE(rows.size(), 3);
    // The second half of the key counts earlier rows with the same seq: the two 9s get 0 and 1,
    // and 3 starts again at 0. With seq alone the first two rows would share a key.
    QCOMPARE(rows.at(0).key, qMakePair(qint64(9), 0));
    QCOMPARE(rows.at(1).key, qMakePair(qint64(9), 1));
    QCOMPARE(rows.at(2).key, qMakePair(qint64(3), 0));
    QCOMPARE(rows.at(0).author, u"Sara"_s);
    QCOMPARE(rows.at(0).body, u"Hello there"_s);
    // The date part comes from the calendar itself, so only the clock time and the space before it
    // are fixed here.
    QCOMPARE(rows.at(0).time,
             calendar.shortDate(QDateTime(QDate(2026, 6, 9), QTime(8, 15), Qt::UTC), now) +
                 u" 11:45"_s);
    QCOMPARE(rows.at(0).attachments.size(), 2);
    // The flag follows the mime type: true for image/jpeg, false for application/pdf.
    QCOMPARE(rows.at(0).attachments.at(0).toMap().value(u"media"_s).toBool(), true);
    QCOMPARE(rows.at(0).attachments.at(1).toMap().value(u"media"_s).toBool(), false);
    // A time that cannot be parsed leaves the text empty but keeps the row.
    QCOMPARE(rows.at(1).time, u""_s);
    QCOMPARE(rows.at(2).author, u""_s);
    // Without a calendar nothing is dated.
    QCOMPARE(chat::searchRows(messages, nullptr, now).at(0).time, u""_s);
  }
};

// Runs on a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestSearchPanel)
#include "tst_search_panel.moc"
