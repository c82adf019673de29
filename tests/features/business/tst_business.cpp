// Businesses' logic: the missing items of a profile, the hours list read into days (and what
// is skipped of it), whether a business is open at an instant seen in a zone, today's summary,
// the week sheet's rows, the guild tree and the two-step type picker with scripted menus, and
// ratings as text and stars.

#include "await.h"
#include "base/clock.h"
#include "features/business/business_formats.h"
#include "features/business/guild_tree.h"
#include "features/business/hours_status.h"
#include "features/business/rating.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimeZone>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace quorel;
using namespace quorel::business;
using namespace Qt::StringLiterals;

// Checks the business helpers mostly as tables: a slot ending in _data lists inputs beside the
// expected result, and the slot of the same name runs once per row. Small builders turn compact
// text into the JSON that the helpers read, and instants are fixed, so no result depends on the
// machine's clock. Hours go from JSON through readWeekHours into the status, summary and week
// rows; guild rows go through GuildTree or straight into the picker. The type registered here has
// to be known to Qt's meta types before a test table can hold it in a column.
Q_DECLARE_METATYPE(std::optional<GuildChoice>)

namespace {

const SEn kEn;
const SFa kFa;

// Any language other than "fa" gets the English texts. Both branches are cast to the base, since a
// conditional expression finds no common type between two sibling classes by itself. The result
// refers to the constants above, so it stays valid for the whole run.
const S& sOf(const QString& language)
{
  return language == u"fa"_s ? static_cast<const S&>(kFa) : static_cast<const S&>(kEn);
}

// Wraps the text in brackets because QJsonDocument reads only an array or object at the top level:
// "4.0" becomes [4.0] and its first element is returned. Malformed text leaves an empty array,
// whose element 0 is undefined.
QJsonValue parsed(const char* text)
{
  const QByteArray wrapped = QByteArray("[") + text + "]";
  return QJsonDocument::fromJson(wrapped).array().at(0);
}

// Puts the text between U+2066 and U+2069, a left-to-right isolate, so that a time keeps its order
// inside a Persian sentence. The expected English texts carry the same two invisible characters,
// and a comparison fails without them.
QString iso(const QString& text)
{
  return QChar(0x2066) + text + QChar(0x2069);
}

/// A week with `hours` of "HH:MM-HH:MM" (comma-separated shifts) on each of the given days.
QJsonArray week(const QList<std::pair<int, QString>>& days)
{
  QJsonArray list;
  for (const auto& [day, text] : days) {
    QJsonArray shifts;
    // Skipping empty parts lets an empty text stand for a day that is listed with no shifts. That
    // differs from leaving the day out: the entry is still there to be read.
    for (const QString& shift : text.split(u',', Qt::SkipEmptyParts)) {
      const QStringList ends = shift.split(u'-');
      shifts.append(QJsonObject{{"from", ends.value(0)}, {"to", ends.value(1)}});
    }
    list.append(QJsonObject{{"day", day}, {"shifts", shifts}});
  }
  return list;
}

// An empty text gives seven listed days without shifts, a closed week rather than an unknown one.
QJsonArray everyDay(const QString& text)
{
  QList<std::pair<int, QString>> days;
  for (int d = 0; d < 7; ++d)
    days.append({d, text});
  return week(days);
}

// Saturday 1 June 2024 is day 0; Tuesday 4 June is day 3.
QDateTime tehran(int day, const QString& time)
{
  // The date carries its zone, so the instant is right wherever the test runs. Days 0 to 6 run
  // from Saturday 1 June to Friday 7 June; day 3 at "10:00" is 10:00 on Tuesday in Tehran.
  return QDateTime(QDate(2024, 6, 1).addDays(day), QTime::fromString(time, u"HH:mm"_s),
                   QTimeZone("Asia/Tehran"));
}

/// The guild rows of a compact text: "id:parent:name" per row, an empty parent for a group.
QJsonArray guilds(const QStringList& rows)
{
  QJsonArray list;
  for (const QString& row : rows) {
    // Empty parts must be kept here: "1::A" splits into "1", "" and "A". With two colons missing
    // or fewer parts, the fixed indexes below would run past the list, and a colon inside a name
    // would cut it.
    const QStringList f = row.split(u':');
    QJsonObject o{{"id", f[0].toLongLong()}, {"name", f[2]}};
    // A group gets an explicit null parent, not a missing key. The rows that lack the key
    // altogether are covered in unreadableGuildRows.
    o.insert("parent_id", f[1].isEmpty() ? QJsonValue() : QJsonValue(f[1].toLongLong()));
    list.append(o);
  }
  return list;
}

QStringList names(const QList<Guild>& list)
{
  QStringList out;
  for (const Guild& g : list)
    out << g.name;
  return out;
}

/// A menu whose answers are scripted: it keeps every list of options it was shown and answers
/// the next scripted key (none: dismissed). `goneAt` makes the calling view go while menu n
/// (1 or 2) is open.
struct ScriptedMenus
{
  // Used up from the front, one per menu. An empty entry means dismissed, and so does running out
  // of entries.
  QList<std::optional<QString>> answers;
  QList<QList<ActionOption>> shown;
  int goneAt = 0;
  bool viewThere = true;

  GuildMenu menu()
  {
    // The lambda only forwards to a static coroutine. As a parameter, the pointer is copied into
    // the coroutine's frame, while the captures of a coroutine lambda would go with the lambda
    // object. The script itself must outlive the menu function and the task.
    return [this](QList<ActionOption> options) { return ask(this, std::move(options)); };
  }
  std::function<bool()> guard()
  {
    return [this] { return viewThere; };
  }
  static QCoro::Task<std::optional<QString>> ask(ScriptedMenus* self, QList<ActionOption> options)
  {
    // Recording comes first, so the size is the number of the menu now open, counted from 1. That
    // is why goneAt = 0 never matches.
    self->shown.append(options);
    if (self->goneAt == self->shown.size())
      self->viewThere = false;
    // The answer is given even when the view has just gone. The picker therefore has to ask the
    // guard after each menu; an answer of "2" with goneAt = 1 must still end in no choice.
    co_return self->answers.isEmpty() ? std::nullopt : self->answers.takeFirst();
  }
};

} // namespace

// QtTest finds the private slots through the meta object and runs them in declaration order. A
// slot ending in _data isn't a test of its own; its column names must match the QFETCH names and
// types in its partner.
class TestBusiness : public QObject
{
  Q_OBJECT

private slots:
  // ---- the profile's formats ----

  void missingItems_data()
  {
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QStringList>("missing");
    const QString place = uR"("lat": 35.7, "lng": 51.4, "province": "تهران", "city": "تهران")"_s;
    // One listed day with no shifts is enough for the hours to count as given, even though the
    // business is never open.
    const QString hours = uR"("hours": [{"day": 0, "shifts": []}])"_s;
    QTest::newRow("complete") << u"{\"guild_id\": 3, %1, %2}"_s.arg(hours, place) << QStringList{};
    // Also fixes the order of the result: guild, hours, address. The address is reported once,
    // whichever of its parts is absent.
    QTest::newRow("no hours, guild or lat")
        << uR"({"lng": 51.4, "province": "تهران", "city": "تهران"})"_s
        << QStringList{u"guild"_s, u"hours"_s, u"address"_s};
    QTest::newRow("guild null") << u"{\"guild_id\": null, %1, %2}"_s.arg(hours, place)
                                << QStringList{u"guild"_s};
    QTest::newRow("hours empty") << u"{\"guild_id\": 3, \"hours\": [], %1}"_s.arg(place)
                                 << QStringList{u"hours"_s};
    QTest::newRow("hours not a list")
        << u"{\"guild_id\": 3, \"hours\": {}, %1}"_s.arg(place) << QStringList{u"hours"_s};
    QTest::newRow("empty city")
        << u"{\"guild_id\": 3, %1, \"lat\": 35.7, \"lng\": 51.4, \"province\": \"تهران\", \"city\": \"\"}"_s
               .arg(hours)
        << QStringList{u"address"_s};
    // Here the province key is absent, while the row above has the city as an empty string. Both
    // leave the address missing.
    QTest::newRow("empty province")
        << u"{\"guild_id\": 3, %1, \"lat\": 35.7, \"lng\": 51.4, \"city\": \"تهران\"}"_s.arg(hours)
        << QStringList{u"address"_s};
    QTest::newRow("lat without lng")
        << u"{\"guild_id\": 3, %1, \"lat\": 35.7, \"lng\": null, \"province\": \"تهران\", \"city\": \"تهران\"}"_s
               .arg(hours)
        << QStringList{u"address"_s};
    // A city given as a number still counts as filled in.
    QTest::newRow("a city in its text form")
        << u"{\"guild_id\": 3, %1, \"lat\": 35.7, \"lng\": 51.4, \"province\": \"تهران\", \"city\": 12}"_s
               .arg(hours)
        << QStringList{};
  }
  void missingItems()
  {
    QFETCH(QString, profile);
    QFETCH(QStringList, missing);
    const QJsonObject o = QJsonDocument::fromJson(profile.toUtf8()).object();
    // Broken JSON in a row would parse to an empty object, and its result could pass for a profile
    // that lacks everything. This stops such a row first.
    QVERIFY(!o.isEmpty());
    QCOMPARE(businessMissing(o), missing);
  }

  void minutes_data()
  {
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("minutes"); // -1: not a time
    QTest::newRow("09:00") << u"09:00"_s << 540;
    QTest::newRow("23:59") << u"23:59"_s << 1439;
    QTest::newRow("00:00") << u"00:00"_s << 0;
    // Hours aren't held to 23: 25 * 60 + 0 = 1500. The status row "25:00" relies on this for a
    // shift that runs past midnight.
    QTest::newRow("25:00 keeps its arithmetic") << u"25:00"_s << 1500;
    QTest::newRow("single digits") << u"9:5"_s << 545;
    QTest::newRow("no colon") << u"9"_s << -1;
    QTest::newRow("letters") << u"ab:cd"_s << -1;
    QTest::newRow("three parts") << u"9:00:00"_s << -1;
    QTest::newRow("empty") << u""_s << -1;
    QTest::newRow("no hour") << u":30"_s << -1;
    QTest::newRow("no minutes") << u"09:"_s << -1;
    QTest::newRow("a sign") << u"+9:00"_s << -1;
    QTest::newRow("a space") << u" 9:00"_s << -1;
    QTest::newRow("Persian digits") << u"۰۹:۰۰"_s << -1;
  }
  void minutes()
  {
    QFETCH(QString, time);
    QFETCH(int, minutes);
    const std::optional<int> read = timeMinutes(time);
    // Midnight reads as 0, a real time, so a failed read needs a value of its own; no time in the
    // table gives -1.
    QCOMPARE(read.value_or(-1), minutes);
  }

  // What cannot be read is skipped, never guessed: the shifts of day 3 as read.
  void badHours_data()
  {
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QStringList>("shifts"); // "from-to" of day 3
    // True when no entry had a usable day. A usable day without readable shifts gives false, and
    // the difference matters later: an empty week has no status at all, while a week of closed
    // days says "Closed now".
    QTest::addColumn<bool>("empty");
    QTest::newRow("not a list") << u"{\"day\": 3}"_s << QStringList{} << true;
    QTest::newRow("entries not objects") << u"[3, \"x\", null]"_s << QStringList{} << true;
    QTest::newRow("day as text never matches")
        << uR"([{"day": "3", "shifts": [{"from": "09:00", "to": "17:00"}]}])"_s << QStringList{}
        << true;
    QTest::newRow("day outside 0-6")
        << uR"([{"day": 7, "shifts": [{"from": "09:00", "to": "17:00"}]}, {"day": -1, "shifts": []}])"_s
        << QStringList{} << true;
    // JSON has one number type, so 3.0 and 3 are the same day, unlike the text "3" above.
    QTest::newRow("day 3.0 is day 3")
        << uR"([{"day": 3.0, "shifts": [{"from": "09:00", "to": "17:00"}]}])"_s
        << QStringList{u"09:00-17:00"_s} << false;
    QTest::newRow("shifts not a list")
        << uR"([{"day": 3, "shifts": {"from": "09:00"}}])"_s << QStringList{} << false;
    // Each unreadable shift is dropped alone: a number for a time, "9" without a colon, "9:00:00"
    // with three parts, a bare text and letters. The day and its one good shift remain.
    QTest::newRow("times not text, malformed ones skipped")
        << uR"([{"day": 3, "shifts": [{"from": 9, "to": "17:00"}, {"from": "9", "to": "12:00"},
               {"from": "10:00", "to": "9:00:00"}, "x", {"from": "ab:cd", "to": "12:00"},
               {"from": "13:00", "to": "15:30"}]}])"_s
        << QStringList{u"13:00-15:30"_s} << false;
    // The first usable entry for a day wins even when it has no shifts; entries for the same day
    // aren't merged. The next row shows the limit: an entry whose day can't be read doesn't claim
    // the day.
    QTest::newRow("the first entry of a day counts")
        << uR"([{"day": 3, "shifts": []}, {"day": 3, "shifts": [{"from": "09:00", "to": "17:00"}]}])"_s
        << QStringList{} << false;
    QTest::newRow("a skipped entry does not hide a later one")
        << uR"([{"day": "3", "shifts": []}, {"day": 3, "shifts": [{"from": "08:00", "to": "12:00"}]}])"_s
        << QStringList{u"08:00-12:00"_s} << false;
  }
  void badHours()
  {
    QFETCH(QString, hours);
    QFETCH(QStringList, shifts);
    QFETCH(bool, empty);
    const QJsonValue value = parsed(hours.toUtf8().constData());
    const auto text = [](const QList<Shift>& list) {
      QStringList out;
      for (const Shift& s : list)
        out << s.from + u'-' + s.to;
      return out;
    };
    // The same hours are read by two routes, one day directly and the whole week at once, and both
    // must give the same shifts.
    QCOMPARE(text(dayShifts(value, 3)), shifts);
    const WeekHours read = readWeekHours(value);
    QCOMPARE(text(read.days[3]), shifts);
    QCOMPARE(read.empty, empty);
  }

  // ---- hours status ----

  void status_data()
  {
    QTest::addColumn<QJsonArray>("hours");
    QTest::addColumn<QDateTime>("at");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("open"); // -1: no status
    QTest::addColumn<QString>("text");
    const QString tz = u"Asia/Tehran"_s;
    // Fixes the zone to Tehran for the rows built through it. The rows that test other zones or
    // UTC instants add their columns by hand below.
    const auto row = [&](const char* name, const QJsonArray& hours, const QDateTime& at,
                         const QString& language, int open, const QString& text) {
      QTest::newRow(name) << hours << at << tz << language << open << text;
    };
    const QJsonArray nineToFive = everyDay(u"09:00-17:00"_s);
    row("empty list", {}, tehran(3, u"10:00"_s), u"en"_s, -1, {});
    row("only skipped entries", QJsonArray{3, u"x"_s}, tehran(3, u"10:00"_s), u"en"_s, -1, {});
    row("every entry empty", everyDay({}), tehran(3, u"10:00"_s), u"en"_s, 0, u"Closed now"_s);
    row("every entry empty fa", everyDay({}), tehran(3, u"10:00"_s), u"fa"_s, 0,
        u"اکنون بسته است"_s);
    row("every day 00:00-23:59", everyDay(u"00:00-23:59"_s), tehran(4, u"03:00"_s), u"en"_s, 1,
        u"Open 24 hours"_s);
    row("every day 00:00-23:59 fa", everyDay(u"00:00-23:59"_s), tehran(4, u"03:00"_s), u"fa"_s, 1,
        u"باز، شبانه‌روزی"_s);
    // At 23:45 the shift has ended by its own times, yet the day counts as all day because 23:30
    // is near enough to midnight. An end of 23:00, two rows down, is not.
    row("today 00:00-23:30", week({{3, u"00:00-23:30"_s}}), tehran(3, u"23:45"_s), u"en"_s, 1,
        u"Open 24 hours"_s);
    // Equal ends mean a full day, not an empty shift, so it is open even at 08:00, before the
    // stated start.
    row("today 10:00-10:00", week({{3, u"10:00-10:00"_s}}), tehran(3, u"08:00"_s), u"en"_s, 1,
        u"Open 24 hours"_s);
    row("today 00:00-23:00 is not all day", week({{3, u"00:00-23:00"_s}}), tehran(3, u"12:00"_s),
        u"en"_s, 1, u"Open until "_s + iso(u"23:00"_s));
    // This row and the next three fix the edges: the opening minute is already open (08:59 closed,
    // 09:00 open) and the closing minute is already closed (16:59 open, 17:00 closed).
    row("08:59", nineToFive, tehran(3, u"08:59"_s), u"en"_s, 0,
        u"Closed until "_s + iso(u"9:00"_s));
    row("09:00", nineToFive, tehran(3, u"09:00"_s), u"en"_s, 1, u"Open until "_s + iso(u"17:00"_s));
    row("16:59", nineToFive, tehran(3, u"16:59"_s), u"en"_s, 1, u"Open until "_s + iso(u"17:00"_s));
    row("17:00", nineToFive, tehran(3, u"17:00"_s), u"en"_s, 0,
        u"Closed until tomorrow "_s + iso(u"9:00"_s));
    row("17:00 fa", nineToFive, tehran(3, u"17:00"_s), u"fa"_s, 0,
        u"بسته تا فردا "_s + iso(u"۹:۰۰"_s));
    // An end before the start belongs to the next day: 22:00 is minute 1320 and 02:00 becomes 120
    // + 1440 = 1560, so 23:00, minute 1380, lies inside.
    row("overnight today, 23:00", week({{3, u"22:00-02:00"_s}}), tehran(3, u"23:00"_s), u"en"_s, 1,
        u"Open until "_s + iso(u"2:00"_s));
    row("overnight today, 21:00", week({{3, u"22:00-02:00"_s}}), tehran(3, u"21:00"_s), u"en"_s, 0,
        u"Closed until "_s + iso(u"22:00"_s));
    // After midnight the open shift is filed under yesterday, day 2, while today has none. Looking
    // at today's shifts alone would call this closed.
    row("overnight yesterday, 01:30", week({{2, u"22:00-02:00"_s}}), tehran(3, u"01:30"_s), u"en"_s,
        1, u"Open until "_s + iso(u"2:00"_s));
    // The end is exclusive across midnight too. The next opening is Monday's, six days ahead, so
    // it is named by its weekday.
    row("overnight yesterday, 02:00", week({{2, u"22:00-02:00"_s}}), tehran(3, u"02:00"_s), u"en"_s,
        0, u"Closed until Monday "_s + iso(u"22:00"_s));
    const QJsonArray saturday = week({{0, u"09:00-17:00"_s}});
    // Friday is day 6 and the next day is day 0, so the search has to wrap round the week to find
    // "tomorrow".
    row("Saturday only, Friday evening", saturday, tehran(6, u"20:00"_s), u"en"_s, 0,
        u"Closed until tomorrow "_s + iso(u"9:00"_s));
    // Today's only shift is over and the next is the same weekday a week later. The search must
    // reach a full seven days ahead, or it finds no opening.
    row("Saturday only, Saturday 18:00", saturday, tehran(0, u"18:00"_s), u"en"_s, 0,
        u"Closed until Saturday "_s + iso(u"9:00"_s));
    row("Saturday only, Wednesday", saturday, tehran(4, u"12:00"_s), u"en"_s, 0,
        u"Closed until Saturday "_s + iso(u"9:00"_s));
    row("Saturday only, Wednesday fa", saturday, tehran(4, u"12:00"_s), u"fa"_s, 0,
        u"بسته تا شنبه "_s + iso(u"۹:۰۰"_s));
    // The shifts are listed out of order on purpose: at 08:00 the next opening is 9:00, not the
    // 16:00 that comes first in the list.
    const QJsonArray two = week({{3, u"16:00-20:00,09:00-13:00"_s}});
    row("two shifts, 08:00", two, tehran(3, u"08:00"_s), u"en"_s, 0,
        u"Closed until "_s + iso(u"9:00"_s));
    row("two shifts, 14:00", two, tehran(3, u"14:00"_s), u"en"_s, 0,
        u"Closed until "_s + iso(u"16:00"_s));
    row("open fa", week({{3, u"08:00-09:30"_s}}), tehran(3, u"09:00"_s), u"fa"_s, 1,
        u"باز تا "_s + iso(u"۹:۳۰"_s));
    row("00:30 loses its zero", week({{4, u"00:30-05:00"_s}}), tehran(3, u"20:00"_s), u"en"_s, 0,
        u"Closed until tomorrow "_s + iso(u"0:30"_s));
    // Taking "9" as 9:00 or as 0:00 would make this shift cover 09:30 and give an open status.
    // Skipped, it leaves 10:00 as the next opening.
    row("a malformed shift is not 0:00",
        QJsonArray{
            QJsonObject{{"day", 3},
                        {"shifts", QJsonArray{QJsonObject{{"from", "9"}, {"to", "17:00"}},
                                              QJsonObject{{"from", "10:00"}, {"to", "12:00"}}}}}},
        tehran(3, u"09:30"_s), u"en"_s, 0, u"Closed until "_s + iso(u"10:00"_s));
    // 25:00 is minute 1500, later than the start at 1200, so nothing is wrapped and 23:00 (1380)
    // is inside. The text shows the end as it was written.
    row("25:00", week({{3, u"20:00-25:00"_s}}), tehran(3, u"23:00"_s), u"en"_s, 1,
        u"Open until "_s + iso(u"25:00"_s));
    // Friday 20:45 UTC is Saturday 00:15 at +03:30.
    QTest::newRow("Friday 20:45 UTC in Tehran")
        << week({{0, u"00:00-01:00"_s}}) << QDateTime(QDate(2024, 6, 7), QTime(20, 45), Qt::UTC)
        << tz << u"en"_s << 1 << u"Open until "_s + iso(u"1:00"_s);
    // The same instant as above, but in UTC it is still Friday, so Saturday's shift is only
    // tomorrow's. The zone passed in decides the day, not the one the instant was written in.
    QTest::newRow("Friday 20:45 UTC in UTC")
        << week({{0, u"00:00-01:00"_s}}) << QDateTime(QDate(2024, 6, 7), QTime(20, 45), Qt::UTC)
        << u"UTC"_s << u"en"_s << 0 << u"Closed until tomorrow "_s + iso(u"0:00"_s);
    // Clocks in Berlin went from 02:00 to 03:00 on Sunday 31 March 2024: 01:10 UTC is 03:10
    // on the wall.
    QTest::newRow("Berlin on its DST day")
        << week({{1, u"03:00-04:00"_s}}) << QDateTime(QDate(2024, 3, 31), QTime(1, 10), Qt::UTC)
        << u"Europe/Berlin"_s << u"en"_s << 1 << u"Open until "_s + iso(u"4:00"_s);
  }
  void status()
  {
    QFETCH(QJsonArray, hours);
    QFETCH(QDateTime, at);
    QFETCH(QString, zone);
    QFETCH(QString, language);
    QFETCH(int, open);
    QFETCH(QString, text);
    // The instant is handed over in UTC, so the local day and time can come only from the zone
    // argument.
    FakeClock clock(at.toUTC());
    const std::optional<HoursStatus> status =
        hoursStatus(sOf(language), readWeekHours(hours), clock.now(), QTimeZone(zone.toUtf8()));
    // Three outcomes share one column: -1 expects no status, which leaves no text or flag to
    // compare, so the row ends here.
    if (open < 0) {
      QVERIFY(!status);
      return;
    }
    QVERIFY(status);
    QCOMPARE(status->text, text);
    QCOMPARE(status->open, open == 1);
  }

  void allDay_data()
  {
    QTest::addColumn<QString>("shifts");
    QTest::addColumn<bool>("allDay");
    QTest::newRow("00:00-23:59") << u"00:00-23:59"_s << true;
    QTest::newRow("00:00-23:30") << u"00:00-23:30"_s << true;
    QTest::newRow("10:00-10:00") << u"10:00-10:00"_s << true;
    QTest::newRow("00:00-00:00") << u"00:00-00:00"_s << true;
    QTest::newRow("00:00-23:00") << u"00:00-23:00"_s << false;
    QTest::newRow("00:30-23:59") << u"00:30-23:59"_s << false;
    // One all-day shift among several is enough to make the whole day all day.
    QTest::newRow("one of two") << u"09:00-12:00,00:00-23:59"_s << true;
    QTest::newRow("none") << u""_s << false;
  }
  void allDay()
  {
    QFETCH(QString, shifts);
    QFETCH(bool, allDay);
    // Day 2 is arbitrary; it only has to be the same in the week built and the day read.
    QCOMPARE(allDayShifts(dayShifts(week({{2, shifts}}), 2)), allDay);
  }

  void todayIndexes_data()
  {
    QTest::addColumn<QDateTime>("at");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<int>("day");
    for (int d = 0; d < 7; ++d)
      QTest::addRow("day %d", d) << tehran(d, u"12:00"_s) << u"Asia/Tehran"_s << d;
    QTest::newRow("Friday 20:45 UTC in Tehran")
        << QDateTime(QDate(2024, 6, 7), QTime(20, 45), Qt::UTC) << u"Asia/Tehran"_s << 0;
    // London is an hour ahead of UTC in June, so it is 21:45 and still Friday, day 6. The same
    // instant in Tehran is already day 0.
    QTest::newRow("Friday 20:45 UTC in London")
        << QDateTime(QDate(2024, 6, 7), QTime(20, 45), Qt::UTC) << u"Europe/London"_s << 6;
  }
  void todayIndexes()
  {
    QFETCH(QDateTime, at);
    QFETCH(QString, zone);
    QFETCH(int, day);
    QCOMPARE(todayIndex(at.toUTC(), QTimeZone(zone.toUtf8())), day);
  }

  void summaryAndShifts_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("summary");
    const QString two = u"09:00-13:00,16:00-20:00"_s;
    // Each range is isolated separately, with the comma outside. The summary keeps the leading
    // zero, "09:00", where the status text says "9:00".
    QTest::newRow("two shifts") << u"en"_s << two
                                << u"Today: "_s + iso(u"09:00–13:00"_s) + u", "_s +
                                       iso(u"16:00–20:00"_s);
    QTest::newRow("two shifts fa")
        << u"fa"_s << two << u"امروز: "_s + iso(u"۰۹:۰۰–۱۳:۰۰"_s) + u"، "_s + iso(u"۱۶:۰۰–۲۰:۰۰"_s);
    QTest::newRow("closed") << u"en"_s << u""_s << u"Today: Closed"_s;
    QTest::newRow("closed fa") << u"fa"_s << u""_s << u"امروز: تعطیل"_s;
    QTest::newRow("all day") << u"en"_s << u"00:00-23:59"_s << u"Today: 24 hours"_s;
    QTest::newRow("all day fa") << u"fa"_s << u"00:00-23:59"_s
                                << u"امروز: شبانه‌روزی"_s;
  }
  void summaryAndShifts()
  {
    QFETCH(QString, language);
    QFETCH(QString, today);
    QFETCH(QString, summary);
    // Wednesday's 08:00-09:00 is there as a decoy: it would appear in the summary if the wrong day
    // were read.
    const QJsonArray hours = week({{3, today}, {4, u"08:00-09:00"_s}});
    const QDateTime at = tehran(3, u"10:00"_s);
    QCOMPARE(hoursSummary(sOf(language), readWeekHours(hours), at, QTimeZone("Asia/Tehran")),
             summary);
  }

  void weekSheetOnATuesday()
  {
    // The days are given out of order and four are left out; the missing ones must still get a
    // row, marked closed.
    const QJsonArray hours =
        week({{3, u"09:00-17:00"_s}, {5, u"00:00-23:59"_s}, {0, u"10:00-14:00,16:00-21:00"_s}});
    const QList<WeekRow> rows =
        weekRows(kEn, readWeekHours(hours), tehran(3, u"11:00"_s), QTimeZone("Asia/Tehran"));
    QStringList shown;
    QList<int> days;
    for (const WeekRow& r : rows) {
      shown << r.name + u" | "_s + r.hours;
      days << r.day;
    }
    // The rows start at today and go round the week: from day 3, the fifth row is (3 + 4) % 7 = 0,
    // Saturday.
    QCOMPARE(days, (QList<int>{3, 4, 5, 6, 0, 1, 2}));
    QCOMPARE(shown, (QStringList{
                        u"Tuesday (Today) | "_s + iso(u"09:00–17:00"_s), u"Wednesday | Closed"_s,
                        u"Thursday | 24 hours"_s, u"Friday | Closed"_s,
                        u"Saturday | "_s + iso(u"10:00–14:00"_s) + u", "_s + iso(u"16:00–21:00"_s),
                        u"Sunday | Closed"_s, u"Monday | Closed"_s}));
    QVERIFY(rows[0].today);
    QVERIFY(std::none_of(rows.begin() + 1, rows.end(), [](const WeekRow& r) { return r.today; }));
    QCOMPARE(rows[1].closed, true);
    QCOMPARE(rows[2].closed, false);
    const QList<WeekRow> fa =
        weekRows(kFa, readWeekHours(hours), tehran(3, u"11:00"_s), QTimeZone("Asia/Tehran"));
    QCOMPARE(fa[0].name, u"سه‌شنبه (امروز)"_s);
    QCOMPARE(fa[1].hours, u"تعطیل"_s);
    QCOMPARE(fa[2].hours, u"شبانه‌روزی"_s);
  }

  void dayNames()
  {
    // A name's place in the list is its day number, so the week starts with Saturday at 0 in both
    // languages. Reordering it would shift the names against the stored hours.
    QCOMPARE(weekDays(kEn), (QStringList{u"Saturday"_s, u"Sunday"_s, u"Monday"_s, u"Tuesday"_s,
                                         u"Wednesday"_s, u"Thursday"_s, u"Friday"_s}));
    QCOMPARE(weekDays(kFa),
             (QStringList{u"شنبه"_s, u"یک‌شنبه"_s, u"دوشنبه"_s, u"سه‌شنبه"_s,
                          u"چهارشنبه"_s, u"پنج‌شنبه"_s, u"جمعه"_s}));
  }

  // ---- business types ----

  void guildTree()
  {
    // Row 5 names a parent that isn't in the list, and row 6 hangs under A1, which is itself a
    // kind. The tree shows two levels only, so neither appears in the flattened list.
    const GuildTree tree(guilds(
        {u"1::A"_s, u"3:1:A1"_s, u"2::B"_s, u"4:1:A2"_s, u"5:9:orphan"_s, u"6:3:third level"_s}));
    QCOMPARE(names(tree.groups()), (QStringList{u"A"_s, u"B"_s}));
    QCOMPARE(names(tree.kindsOf(tree.groups()[0])), (QStringList{u"A1"_s, u"A2"_s}));
    QCOMPARE(names(tree.kindsOf(tree.groups()[1])), QStringList{});
    QCOMPARE(names(tree.flatten()), (QStringList{u"A"_s, u"A1"_s, u"A2"_s, u"B"_s}));
    // Parent 9 has no row: the row is kept under its parent id but shown nowhere.
    QCOMPARE(names(tree.kindsByParent().value(9)), QStringList{u"orphan"_s});
    // Only unreadable rows are counted as skipped. The orphan and the third-level row were read
    // properly and merely have no place to be shown.
    QCOMPARE(tree.skipped(), 0);
  }

  void unreadableGuildRows()
  {
    // Of the nine rows, ids 1 and 6 survive. Row 1 has no parent_id at all and is still a group,
    // while a parent given as text drops its row instead of turning it into a group.
    const QJsonArray rows = QJsonDocument::fromJson(R"([
        {"id": 1, "name": "A", "icon": "store"},
        {"id": "2", "name": "id as text"},
        {"id": 2.5, "name": "id not whole"},
        {"name": "no id"},
        {"id": 3, "parent_id": "1", "name": "parent as text"},
        {"id": 4, "parent_id": 1, "name": 7},
        {"id": 5, "parent_id": 1},
        "not a row",
        {"id": 6, "parent_id": 1, "name": "A1"}])")
                                .array();
    // Has to be set before the tree is built, since the warning comes from its constructor. QtTest
    // also fails the test if the announced message never arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"guild list: left out 7 of 9 rows"_s));
    const GuildTree tree(rows);
    QCOMPARE(tree.skipped(), 7);
    QCOMPARE(names(tree.flatten()), (QStringList{u"A"_s, u"A1"_s}));
    // Other members travel with the row.
    QCOMPARE(tree.groups()[0].row.value("icon").toString(), u"store"_s);
  }

  void pickGuild_data()
  {
    QTest::addColumn<QList<std::optional<QString>>>("answers");
    QTest::addColumn<int>("goneAt");
    QTest::addColumn<bool>("fa");
    QTest::addColumn<int>("menus");
    QTest::addColumn<std::optional<GuildChoice>>("choice");
    using Answers = QList<std::optional<QString>>;
    // Typed empty values, because QtTest checks that each value streamed into a row has its
    // column's type, which a bare std::nullopt does not.
    const std::optional<QString> dismissed;
    const std::optional<GuildChoice> none;
    QTest::newRow("first menu dismissed") << Answers{dismissed} << 0 << false << 1 << none;
    // B has no kinds, so the choice is complete after one menu and the name is the group's alone.
    // A kind, by contrast, is named with its group: "A › A2".
    QTest::newRow("a group without kinds")
        << Answers{u"2"_s} << 0 << false << 1 << std::optional(GuildChoice{2, u"B"_s});
    QTest::newRow("second menu dismissed") << Answers{u"1"_s, dismissed} << 0 << false << 2 << none;
    QTest::newRow("all of the group")
        << Answers{u"1"_s, u"1"_s} << 0 << false << 2 << std::optional(GuildChoice{1, u"A"_s});
    QTest::newRow("a kind") << Answers{u"1"_s, u"4"_s} << 0 << false << 2
                            << std::optional(GuildChoice{4, u"A \u203A A2"_s});
    QTest::newRow("a kind fa") << Answers{u"1"_s, u"3"_s} << 0 << true << 2
                               << std::optional(GuildChoice{3, u"A › A1"_s});
    QTest::newRow("view gone in the first menu") << Answers{u"2"_s} << 1 << false << 1 << none;
    QTest::newRow("view gone in the second menu")
        << Answers{u"1"_s, u"3"_s} << 2 << false << 2 << none;
    // A key that matches no group ends without a choice and without a second menu.
    QTest::newRow("an unknown key") << Answers{u"7"_s} << 0 << false << 1 << none;
  }
  void pickGuild()
  {
    QFETCH(QList<std::optional<QString>>, answers);
    QFETCH(int, goneAt);
    QFETCH(bool, fa);
    QFETCH(int, menus);
    QFETCH(std::optional<GuildChoice>, choice);
    ScriptedMenus script{answers, {}, goneAt};
    // The call is qualified because the slot of the same name hides the function inside this
    // class. The menu and the guard both hold the address of script, which stays alive until the
    // awaited task has finished.
    const std::optional<GuildChoice> chosen =
        test::await(business::pickGuild(script.menu(), script.guard(), fa,
                                        guilds({u"1::A"_s, u"3:1:A1"_s, u"2::B"_s, u"4:1:A2"_s})));
    QCOMPARE(chosen, choice);
    QCOMPARE(script.shown.size(), menus);
    // The first menu: the groups, an arrow only on those with kinds.
    const QList<ActionOption>& groups = script.shown[0];
    QCOMPARE(groups.size(), 2);
    QCOMPARE(groups[0].label, u"A"_s);
    QCOMPARE(groups[0].key(), u"1"_s);
    QVERIFY(groups[0].submenu);
    QCOMPARE(groups[1].key(), u"2"_s);
    QVERIFY(!groups[1].submenu);
    // With one menu expected, shown has no second list, and reading it below would go out of
    // range.
    if (menus < 2)
      return;
    // The second: the kinds in list order, and last the whole group under its own id.
    const QList<ActionOption>& kinds = script.shown[1];
    QStringList labels, keys;
    for (const ActionOption& o : kinds)
      labels << o.label, keys << o.key();
    QCOMPARE(labels, (QStringList{u"A1"_s, u"A2"_s, fa ? u"همه‌ی A"_s : u"All of A"_s}));
    QCOMPARE(keys, (QStringList{u"3"_s, u"4"_s, u"1"_s}));
  }

  // ---- ratings ----

  void ratingTexts_data()
  {
    QTest::addColumn<double>("rating");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("fa");
    QTest::newRow("4") << 4.0 << u"4"_s << u"۴"_s;
    // Halves round up: 4.25 gives 4.3, though it is exact in binary and rounding half to even
    // would give 4.2. In the row for 3.96 the rounded 4.0 loses its decimal.
    QTest::newRow("4.25") << 4.25 << u"4.3"_s << u"۴٫۳"_s;
    QTest::newRow("3.94") << 3.94 << u"3.9"_s << u"۳٫۹"_s;
    QTest::newRow("3.96") << 3.96 << u"4"_s << u"۴"_s;
    QTest::newRow("0") << 0.0 << u"0"_s << u"۰"_s;
    // Rounds to zero and must not keep its sign as "-0".
    QTest::newRow("-0.04") << -0.04 << u"0"_s << u"۰"_s;
    QTest::newRow("not a number") << std::nan("") << u"0"_s << u"۰"_s;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << u"0"_s << u"۰"_s;
  }
  void ratingTexts()
  {
    QFETCH(double, rating);
    QFETCH(QString, en);
    QFETCH(QString, fa);
    QCOMPARE(ratingText(kEn, rating), en);
    QCOMPARE(ratingText(kFa, rating), fa);
    // "4.0" in JSON is the number 4.
    QCOMPARE(ratingText(kEn, parsed("4.0").toDouble()), u"4"_s);
  }

  void stars_data()
  {
    QTest::addColumn<double>("rating");
    QTest::addColumn<QList<double>>("fractions");
    // Star i, counted from 0, is filled by the rating minus i, held between 0 and 1: for 2.25 the
    // third star gets 2.25 - 2 = 0.25. Ratings below 0 or above 5 stop at the ends.
    QTest::newRow("2.25") << 2.25 << QList<double>{1, 1, 0.25, 0, 0};
    QTest::newRow("3.5") << 3.5 << QList<double>{1, 1, 1, 0.5, 0};
    QTest::newRow("0") << 0.0 << QList<double>{0, 0, 0, 0, 0};
    QTest::newRow("-1") << -1.0 << QList<double>{0, 0, 0, 0, 0};
    QTest::newRow("7") << 7.0 << QList<double>{1, 1, 1, 1, 1};
    QTest::newRow("not a number") << std::nan("") << QList<double>{0, 0, 0, 0, 0};
  }
  void stars()
  {
    QFETCH(double, rating);
    QFETCH(QList<double>, fractions);
    QList<double> got;
    for (int i = 0; i < 5; ++i)
      got << starFraction(rating, i);
    // Comparing doubles exactly works here because 0.25 and 0.5 have exact binary forms; a row
    // such as 2.3 could fail on its last digit.
    QCOMPARE(got, fractions);
    QCOMPARE(starClip(0.25, false, {16, 16}), QRectF(0, 0, 4, 16));
    // From the right, the same quarter starts at 16 - 4 = 12. For an empty star only the width is
    // compared below, as its position draws nothing.
    QCOMPARE(starClip(0.25, true, {16, 16}), QRectF(12, 0, 4, 16));
    QCOMPARE(starClip(1, true, {16, 16}), QRectF(0, 0, 16, 16));
    QCOMPARE(starClip(0, true, {16, 16}).width(), 0.0);
    QCOMPARE(starsLabel(kEn, 4.25), u"4.3 of 5 stars"_s);
    QCOMPARE(starsLabel(kFa, 4.25), u"۴٫۳ از ۵ ستاره"_s);
  }

  void ratingLines_data()
  {
    QTest::addColumn<qint64>("ratings");
    QTest::addColumn<qint64>("reviews");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("fa");
    QTest::newRow("0 ratings, 3 reviews")
        << qint64(0) << qint64(3) << true << u"(3 reviews)"_s << u"(۳ نظر)"_s;
    // Once there are ratings, the count is of ratings and the 2 reviews aren't mentioned; reviews
    // are the fallback when there are none.
    QTest::newRow("5 ratings") << qint64(5) << qint64(2) << true << u"(5 ratings)"_s
                               << u"(۵ نفر)"_s;
    // With nothing to count the line is hidden, yet the text function still answers, so callers
    // have to ask ratingLineShown first.
    QTest::newRow("0 and 0") << qint64(0) << qint64(0) << false << u"(0 reviews)"_s << u"(۰ نظر)"_s;
  }
  void ratingLines()
  {
    QFETCH(qint64, ratings);
    QFETCH(qint64, reviews);
    QFETCH(bool, shown);
    QFETCH(QString, en);
    QFETCH(QString, fa);
    QCOMPARE(ratingLineShown(ratings, reviews), shown);
    QCOMPARE(ratingCountText(kEn, ratings, reviews), en);
    QCOMPARE(ratingCountText(kFa, ratings, reviews), fa);
  }
};

// Starts a QCoreApplication without a GUI, so the test needs no display. The moc file is included
// after it because a Q_OBJECT class defined in a .cpp needs its generated code in the same unit.
QTEST_GUILESS_MAIN(TestBusiness)
#include "tst_business.moc"
