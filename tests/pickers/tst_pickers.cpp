// The pickers' rules: the emoji catalogue, search and recent emoji; the day grid's offsets and
// limits; the phone number's filtering and report; sticker packs as read and fetched.
#include "await.h"
#include "base/preferences.h"
#include "base/prefs_store.h"
#include "l10n/app_calendar.h"
#include "l10n/day_grid.h"
#include "net/api_error.h"
#include "pickers/emoji.h"
#include "pickers/phone_input.h"
#include "pickers/stickers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorel;
using namespace Qt::StringLiterals;

namespace {

// Feeds fixed inputs to the pickers' logic and compares exact results, with no window and no
// server. The day grid gets its current time as an argument, so its limits don't depend on the day
// the tests run. Emoji are looked up by their text through emojiIndex(), which gives the catalogue
// position or -1. The phone tests pass what filterPhoneInput() kept on to phoneReport(), as both
// steps together decide the result. Sticker packs are parsed from JSON directly and then through a
// MyStickers whose loader can be made to fail.
QDateTime local(int y, int m, int d, int h = 12)
{
  return QDateTime(QDate(y, m, d), QTime(h, 0));
}

QList<int> daysOf(const DayGrid& grid)
{
  // Empty cells count as day 0 and stay in the list, so an index here is also an index into
  // cells().
  QList<int> days;
  for (const DayGrid::Cell& c : grid.cells())
    days << c.day;
  return days;
}

} // namespace

class TestPickers : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  // ---- emoji ----

  void catalogueCategories()
  {
    const QList<EmojiInfo>& all = emojiCatalog();
    QVERIFY(all.size() > 1800);
    QVERIFY(emojiInCategory(EmojiCategory::recents).isEmpty());
    int total = 0;
    // Starts at 1 to pass over recents, which has no entries in the catalogue and would fail the
    // check below.
    for (int c = 1; c < kEmojiCategoryCount; ++c) {
      QVERIFY(!emojiInCategory(EmojiCategory(c)).isEmpty());
      total += int(emojiInCategory(EmojiCategory(c)).size());
    }
    // An entry that no category lists would make the sum too small, and one listed twice would
    // make it too large.
    QCOMPARE(total, int(all.size()));
    // Smileys and people are one category; components (skin tones, hair) are gone.
    QCOMPARE(all[emojiIndex(u"😀"_s)].category, EmojiCategory::smileysPeople);
    QCOMPARE(all[emojiIndex(u"👋"_s)].category, EmojiCategory::smileysPeople);
    QCOMPARE(emojiIndex(u"🏻"_s), -1);
    QCOMPARE(emojiIndex(u"🦰"_s), -1);
    QCOMPARE(all[emojiIndex(u"🐈"_s)].category, EmojiCategory::animalsNature);
    QCOMPARE(all[emojiIndex(u"🇮🇷"_s)].category, EmojiCategory::flags);
    // Emoji 15.0 is there (the version Noto Color Emoji draws), nothing newer.
    QVERIFY(emojiIndex(u"🫨"_s) >= 0);                // shaking face, 15.0
    QCOMPARE(emojiIndex(u"🙂\u200D↔\uFE0F"_s), -1); // head shaking horizontally, 15.1
  }

  void skinTones()
  {
    const EmojiInfo& wave = emojiCatalog()[emojiIndex(u"👋"_s)];
    QCOMPARE(wave.tones.size(), 5);
    // The tones run from the lightest to the darkest; the untoned form is not among them, so there
    // are five and not six.
    QCOMPARE(wave.tones.first(), u"👋🏻"_s);
    QCOMPARE(wave.tones.last(), u"👋🏿"_s);
    // A toned form finds its base; emoji without tones have none.
    QCOMPARE(emojiIndex(u"👋🏽"_s), emojiIndex(u"👋"_s));
    QVERIFY(emojiCatalog()[emojiIndex(u"😀"_s)].tones.isEmpty());
    // Emoji with a variation selector keep their tones ("woman detective").
    const int detective = emojiIndex(u"🕵️‍♀️"_s);
    QVERIFY(detective >= 0);
    QCOMPARE(emojiCatalog()[detective].tones.size(), 5);
  }

  void search_data()
  {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expected");
    QTest::newRow("English name") << u"grinning face"_s << u"😀"_s;
    QTest::newRow("case") << u"RED HEART"_s << u"❤️"_s;
    QTest::newRow("English keyword") << u"grin"_s << u"😀"_s;
    QTest::newRow("Persian") << u"خنده"_s << u"😀"_s;
    // The query spells the country with the Arabic yeh, not the Persian one. The two are different
    // characters, so a plain comparison would miss the name.
    QTest::newRow("Persian with Arabic letter forms") << u"پرچم ايران"_s << u"🇮🇷"_s;
    QTest::newRow("two words") << u"cat face"_s << u"🐱"_s;
  }

  void search()
  {
    QFETCH(QString, query);
    QFETCH(QString, expected);
    const QList<int> found = searchEmoji(query);
    // Only membership is checked, not the rank, since a word such as "grin" can match several
    // emoji. An expected emoji missing from the catalogue fails as well, because -1 is not a
    // search result.
    QVERIFY2(found.contains(emojiIndex(expected)), qPrintable(query));
  }

  void blankSearchFindsNothing()
  {
    // Blanks need a rule of their own: an empty search text is contained in every name and would
    // otherwise match the whole catalogue.
    QVERIFY(searchEmoji(u"   "_s).isEmpty());
    QVERIFY(searchEmoji(u"zzzxxqq"_s).isEmpty());
  }

  void categoryNames()
  {
    QCOMPARE(emojiCategoryName(EmojiCategory::smileysPeople, false), u"Smileys & People"_s);
    QCOMPARE(emojiCategoryName(EmojiCategory::recents, true), u"اخیر"_s);
    // The Persian plural is joined with a zero-width non-joiner. It is written as an escape
    // because it can't be seen in the source, and a name without it would not compare equal.
    QCOMPARE(emojiCategoryName(EmojiCategory::smileysPeople, true), u"شکلک\u200Cها و افراد"_s);
    QCOMPARE(emojiCategoryName(EmojiCategory::activities, true), u"فعالیت\u200Cها"_s);
    QCOMPARE(emojiCategoryName(EmojiCategory::travelPlaces, true), u"سفر و مکان\u200Cها"_s);
    QCOMPARE(emojiCategoryName(EmojiCategory::flags, true), u"پرچم\u200Cها"_s);
    QCOMPARE(emojiCategoryName(EmojiCategory::objects, true), u"اشیا"_s);
  }

  void recents()
  {
    QTemporaryDir dir;
    SharedPrefs prefs(PrefsStore::open(dir.filePath(u"p.json"_s)));
    {
      // The block ends the first EmojiRecents before the store is changed below, so the second one
      // has to read its list from the store.
      EmojiRecents recents(prefs);
      QSignalSpy changed(&recents, &EmojiRecents::changed);
      recents.add(u"😀"_s);
      recents.add(u"👋🏽"_s);
      recents.add(u"😀"_s);
      // The newest comes first, and adding 😀 again moves it to the front instead of listing it
      // twice. The waving hand keeps the tone it was added with.
      QCOMPARE(recents.list(), (QStringList{u"😀"_s, u"👋🏽"_s}));
      // The repeated add is reported too, as it changes the order.
      QCOMPARE(changed.count(), 3);
      // Adds the entries 100 to 139 in turn, so 139 ends up first and the oldest ones fall out at
      // the limit.
      for (int i = 0; i < 40; ++i)
        recents.add(emojiCatalog()[100 + i].text);
      QCOMPARE(recents.list().size(), EmojiRecents::kLimit);
      QCOMPARE(recents.list().first(), emojiCatalog()[139].text);
    }
    // Kept in the store; what is not an emoji is left out.
    prefs->set(u"emoji_recent"_s, u"[\"😀\",\"not emoji\",7,\"🐈\"]"_s);
    EmojiRecents again(prefs);
    QCOMPARE(again.list(), (QStringList{u"😀"_s, u"🐈"_s}));
  }

  // ---- day grid ----

  void persianWeekAndMonthLengths()
  {
    const AppCalendar fa(CalendarKind::shamsi, u"fa"_s);
    // The Persian week runs from Saturday to Friday, so these are the first letters of شنبه and
    // جمعه.
    QCOMPARE(fa.weekdayLetters().first(), u"ش"_s);
    QCOMPARE(fa.weekdayLetters().last(), u"ج"_s);
    // Esfand 1403 has 30 days, Esfand 1404 29.
    DayGrid grid(fa, fa.dayStart(1403, 12, 5), std::nullopt, local(2026, 6, 1));
    QCOMPARE(grid.monthLength(), 30);
    // The grid has 42 cells, six weeks of seven days. A month of 30 days leaves 12 of them empty,
    // before and after it together.
    QCOMPARE(daysOf(grid).count(0), 42 - 30);
    grid.show(1404, 12);
    QCOMPARE(grid.monthLength(), 29);
  }

  void leadingBlanks_data()
  {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QDate>("firstOfMonth"); // Gregorian date of day 1
    QTest::addColumn<int>("blanks");
    // 1 Farvardin 1403 = Wednesday 20 March 2024: Saturday first -> 4 empty cells.
    QTest::newRow("shamsi, Persian")
        << int(CalendarKind::shamsi) << u"fa"_s << QDate(2024, 3, 20) << 4;
    // 1 Mehr 1402 = Saturday 23 September 2023: no empty cell.
    QTest::newRow("shamsi, starts on Saturday")
        << int(CalendarKind::shamsi) << u"fa"_s << QDate(2023, 9, 23) << 0;
    // English Gregorian starts on Sunday: 1 September 2024 is a Sunday.
    QTest::newRow("gregorian, English")
        << int(CalendarKind::gregorian) << u"en"_s << QDate(2024, 9, 1) << 0;
    // English with the Solar Hijri calendar starts on Saturday.
    QTest::newRow("shamsi, English")
        << int(CalendarKind::shamsi) << u"en"_s << QDate(2024, 3, 20) << 4;
    // Persian with the Gregorian calendar starts on Saturday: 1 September 2024 (Sunday) -> 1.
    QTest::newRow("gregorian, Persian")
        << int(CalendarKind::gregorian) << u"fa"_s << QDate(2024, 9, 1) << 1;
  }

  void leadingBlanks()
  {
    QFETCH(int, kind);
    QFETCH(QString, language);
    QFETCH(QDate, firstOfMonth);
    QFETCH(int, blanks);
    const AppCalendar calendar(CalendarKind(kind), language);
    // No limit is given, and the current time lies outside the months of the table, so only the
    // calendar and the language decide the offset.
    DayGrid grid(calendar, QDateTime(firstOfMonth, QTime(9, 0)), std::nullopt, local(2026, 1, 1));
    QCOMPARE(grid.leadingBlanks(), blanks);
    const QList<int> days = daysOf(grid);
    QCOMPARE(days[blanks], 1);
    // Without empty cells the index would be -1.
    if (blanks > 0)
      QCOMPARE(days[blanks - 1], 0);
    // The days follow one another without a gap: with 1 empty cell and 30 days, day 30 is at index
    // 30.
    QCOMPARE(days[blanks + grid.monthLength() - 1], grid.monthLength());
  }

  void lastIsNow()
  {
    const AppCalendar calendar(CalendarKind::gregorian, u"en"_s);
    const QDateTime now = local(2025, 6, 18, 15);
    // The arguments after the calendar are the initial day, the last day that may be chosen and
    // the current time.
    DayGrid grid(calendar, now, now, now);
    const QList<DayGrid::Cell> cells = grid.cells();
    const int blanks = grid.leadingBlanks();
    // Day n is at blanks + n - 1, so 17 leads to the 18th.
    const DayGrid::Cell today = cells[blanks + 17];
    QCOMPARE(today.day, 18);
    QVERIFY(!today.disabled);
    QVERIFY(today.selected);              // the initial day, filled
    QVERIFY(!today.today);                // selected wins over the outline
    QVERIFY(cells[blanks + 18].disabled); // tomorrow
    QVERIFY(cells[blanks + 29].disabled);
    QVERIFY(!cells[blanks].disabled);
    // A cell stands for the start of its day, although the initial time was 15:00.
    QCOMPARE(cells[blanks + 17].instant, QDateTime(QDate(2025, 6, 18), QTime(0, 0)));
    QVERIFY(!grid.canGoForward());
    // The limit cuts the list of months in its own year: after June 2025 there is nothing to
    // choose.
    QCOMPARE(grid.months(), (QList<int>{1, 2, 3, 4, 5, 6}));
    // The years run backwards, from the current one down to the first year of the calendar.
    QCOMPARE(grid.years().first(), 2025);
    QCOMPARE(grid.years().last(), 2015);
    // An earlier initial day: today is outlined, not filled.
    DayGrid other(calendar, local(2025, 6, 2), now, now);
    // The offset found above still holds, as this grid shows June 2025 too.
    QVERIFY(other.cells()[blanks + 17].today);
    QVERIFY(!other.cells()[blanks + 17].selected);
    QVERIFY(other.cells()[blanks + 1].selected);
  }

  void firstMonths_data()
  {
    QTest::addColumn<int>("kind");
    // Counted in the calendar's own years. The first months are not the same date: Farvardin 1393
    // begins in March 2014, well before January 2015.
    QTest::addColumn<int>("firstYear");
    QTest::newRow("shamsi: Farvardin 1393") << int(CalendarKind::shamsi) << 1393;
    QTest::newRow("gregorian: January 2015") << int(CalendarKind::gregorian) << 2015;
    QTest::newRow("hijri: Muharram 1436") << int(CalendarKind::hijri) << 1436;
  }

  void firstMonths()
  {
    QFETCH(int, kind);
    QFETCH(int, firstYear);
    const AppCalendar calendar(CalendarKind(kind), u"fa"_s);
    DayGrid grid(calendar, local(2025, 3, 1), std::nullopt, local(2025, 3, 1));
    QCOMPARE(grid.firstYear(), firstYear);
    // Starting in the second month leaves exactly one step back: the first shift succeeds and the
    // next is refused.
    grid.show(firstYear, 2);
    QVERIFY(grid.canGoBack());
    QVERIFY(grid.shift(-1));
    QCOMPARE(grid.month(), 1);
    QVERIFY(!grid.canGoBack());
    // A refused shift returns false and changes nothing, which the year and month below confirm.
    QVERIFY(!grid.shift(-1));
    QCOMPARE(grid.year(), firstYear);
    QCOMPARE(grid.month(), 1);
  }

  void withoutLastTheFutureIsOpen()
  {
    const AppCalendar calendar(CalendarKind::gregorian, u"en"_s);
    const QDateTime now = local(2025, 11, 10);
    DayGrid grid(calendar, now, std::nullopt, now);
    // Two steps from November 2025 cross the end of the year and reach January 2026.
    QVERIFY(grid.shift(1));
    QVERIFY(grid.shift(1));
    QCOMPARE(grid.year(), 2026);
    QCOMPARE(grid.month(), 1);
    QVERIFY(grid.canGoForward());
    QCOMPARE(grid.years().first(), 2025); // the year box stops at the current year
    QCOMPARE(grid.months().size(), 12);
    // Without a last day no cell is disabled, not even in a month after the current one.
    for (const DayGrid::Cell& c : grid.cells())
      QVERIFY(!c.disabled);
  }

  void choosingAYearKeepsWithinTheLimit()
  {
    const AppCalendar calendar(CalendarKind::gregorian, u"en"_s);
    const QDateTime now = local(2025, 4, 10);
    DayGrid grid(calendar, local(2023, 9, 1), now, now);
    QCOMPARE(grid.month(), 9);
    // The wanted month is cut to the last one allowed, April, and the year is kept.
    grid.show(2025, grid.month()); // the year box: September 2025 is past the limit
    QCOMPARE(grid.year(), 2025);
    QCOMPARE(grid.month(), 4);
    grid.show(2024, 11); // the month box in an earlier year
    QCOMPARE(grid.month(), 11);
    // November 2024 plus two is January 2025, still before the limit, so both steps succeed.
    QVERIFY(grid.shift(1));
    QVERIFY(grid.shift(1));
    QCOMPARE(grid.year(), 2025);
    QCOMPARE(grid.month(), 1);
  }

  // ---- phone number ----

  void phoneReports_data()
  {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("reported");
    // The digits become Latin ones and the spaces stay in the field. For the report the spaces and
    // the one leading 0 go, which leaves the ten digits that follow +98.
    QTest::newRow("leading 0 in Persian digits")
        << u"۰۹۱۲ ۳۴۵ ۶۷۸۹"_s << u"0912 345 6789"_s << u"+989123456789"_s;
    QTest::newRow("Arabic-Indic digits")
        << u"٩١٢٣٤٥٦٧٨٩"_s << u"9123456789"_s << u"+989123456789"_s;
    QTest::newRow("as the hint") << u"912 345 6789"_s << u"912 345 6789"_s << u"+989123456789"_s;
    // An empty report means that the number is not complete: nine digits where ten are needed.
    QTest::newRow("nine digits") << u"912 345 678"_s << u"912 345 678"_s << QString();
    // Only one leading zero is dropped, which leaves eleven digits. Dropping both would leave ten
    // and wrongly report a number.
    QTest::newRow("two leading zeros") << u"009121234567"_s << u"009121234567"_s << QString();
    // A dialling code typed into the field is not recognised as one: the 12 digits that remain are
    // too many for a report.
    QTest::newRow("letters, plus and dashes dropped")
        << u"+98-912-abc345-6789"_s << u"989123456789"_s << QString();
    QTest::newRow("pasted with dashes")
        << u"0912-345-6789"_s << u"09123456789"_s << u"+989123456789"_s;
    // The limit counts characters, spaces included: 10 + 3 = 13 is just the length of "0912 345
    // 6789", so the last group is cut off.
    QTest::newRow("cut to digits + 3")
        << u"0912 345 6789 123"_s << u"0912 345 6789"_s << u"+989123456789"_s;
  }

  void phoneReports()
  {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, reported);
    const QString kept = filterPhoneInput(typed, 10);
    QCOMPARE(kept, shown);
    QCOMPARE(phoneReport(kept, u"98"_s, 10), reported);
  }

  void countryChangeReReports()
  {
    const QString text = filterPhoneInput(u"912345678"_s, 10);
    QCOMPARE(phoneReport(text, u"98"_s, 10), QString());
    // The text kept for one country is reported again for another without being typed anew: its
    // nine digits are too few for 98 but complete for 971.
    QCOMPARE(phoneReport(text, u"971"_s, 9), u"+971912345678"_s);
  }

  void spacedNumbers_data()
  {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("dials");
    QTest::addColumn<QString>("shown");
    const QStringList dials{u"98"_s, u"49"_s, u"971"_s, u"1"_s};
    // Digits are grouped in threes, and a single one left over joins the group before it: ten give
    // 3, 3 and 4.
    QTest::newRow("Iran, ten digits") << u"+989123456789"_s << dials << u"+98 912 345 6789"_s;
    QTest::newRow("UAE, nine digits") << u"+971501234567"_s << dials << u"+971 501 234 567"_s;
    // Two digits left over form a group of their own: eleven give 3, 3, 3 and 2.
    QTest::newRow("Germany, eleven digits")
        << u"+4915112345678"_s << dials << u"+49 151 123 456 78"_s;
    // Both codes fit the start of the number. With "1" the result would have been "+1 971 501
    // 2345".
    QTest::newRow("the longest dialling code wins")
        << u"+19715012345"_s << QStringList{u"1"_s, u"1971"_s} << u"+1971 501 2345"_s;
    QTest::newRow("unknown dialling code") << u"+331234567"_s << dials << u"+331234567"_s;
    // The space makes this something other than a plus followed by digits, so it comes back as it
    // was given.
    QTest::newRow("not a number") << u"+98 912"_s << dials << u"+98 912"_s;
    QTest::newRow("no plus") << u"989123456789"_s << dials << u"989123456789"_s;
    QTest::newRow("empty") << QString() << dials << QString();
  }

  void spacedNumbers()
  {
    QFETCH(QString, number);
    QFETCH(QStringList, dials);
    QFETCH(QString, shown);
    QCOMPARE(spacedPhone(number, dials), shown);
  }

  // ---- stickers ----

  // Packs are read strictly: ids must be integers and names text; flags count only as JSON
  // true; a cover that is no object is none; one entry of the wrong shape fails the list.
  void packsAsRead()
  {
    const QJsonArray reply = QJsonDocument::fromJson(R"([
      {"id": 3, "name": "Cats", "kind": "gif", "is_default": true, "added": true, "count": 2,
       "cover": {"id": 10, "url": "/c.webp"}, "stickers": [
        {"id": 11, "url": "/files/1.webp", "mime": "image/webp", "emoji": "😺", "pack_id": 3},
        {"id": 12, "url": "/x.svg", "pack": 3}]},
      {"id": 4, "is_default": "true", "added": 1, "cover": "/c.png"}
    ])")
                                 .array();
    const QList<StickerPack> packs = stickerPacksFromJson(reply);
    QCOMPARE(packs.size(), 2);
    QVERIFY(packs[0].isGif());
    QVERIFY(packs[0].isDefault);
    QVERIFY(packs[0].added);
    QCOMPARE(packs[0].count, 2);
    // The fields are the id, the address, the type and the emoji; those the reply leaves out are
    // empty.
    QCOMPARE(packs[0].cover, std::optional<Sticker>(Sticker{10, u"/c.webp"_s, {}, {}}));
    QCOMPARE(packs[0].stickers.size(), 2);
    QCOMPARE(packs[0].stickers[0], (Sticker{11, u"/files/1.webp"_s, u"image/webp"_s, u"😺"_s}));
    QCOMPARE(packs[0].stickers[1], (Sticker{12, u"/x.svg"_s, QString(), QString()}));
    QCOMPARE(packs[1].name, QString());
    // A missing kind counts as an ordinary sticker pack, and a missing count as 0.
    QCOMPARE(packs[1].kind, u"sticker"_s);
    QVERIFY(!packs[1].isGif());
    QVERIFY(!packs[1].isDefault);
    QVERIFY(!packs[1].added);
    QCOMPARE(packs[1].count, 0);
    // A text in place of the cover is taken as no cover, whereas a cover object without an id
    // fails the whole list, as badPacks() shows.
    QVERIFY(!packs[1].cover);
    QVERIFY(packs[1].stickers.isEmpty());
  }

  void badPacks_data()
  {
    QTest::addColumn<QString>("reply");
    QTest::newRow("not a list") << uR"({"id": 1})"_s;
    QTest::newRow("an entry that is no record") << uR"([{"id": 1}, "junk"])"_s;
    QTest::newRow("id as text") << uR"([{"id": "1"}])"_s;
    QTest::newRow("no id") << uR"([{"name": "A"}])"_s;
    QTest::newRow("name a number") << uR"([{"id": 1, "name": 5}])"_s;
    QTest::newRow("count as text") << uR"([{"id": 1, "count": "2"}])"_s;
    QTest::newRow("stickers not a list") << uR"([{"id": 1, "stickers": {}}])"_s;
    QTest::newRow("a sticker without id") << uR"([{"id": 1, "stickers": [{"url": "/a"}]}])"_s;
    QTest::newRow("a sticker id as text") << uR"([{"id": 1, "stickers": [{"id": "2"}]}])"_s;
    // The type of pack_id is checked although the stickers expected in packsAsRead() hold no such
    // value.
    QTest::newRow("a pack_id as text")
        << uR"([{"id": 1, "stickers": [{"id": 2, "pack_id": "1"}]}])"_s;
    QTest::newRow("a cover without id") << uR"([{"id": 1, "cover": {"url": "/a"}}])"_s;
  }
  void badPacks()
  {
    QFETCH(QString, reply);
    // The extra list around the reply lets a row of any JSON kind be read in the same way and
    // taken out as a single value.
    const QJsonValue json = QJsonDocument::fromJson("[" + reply.toUtf8() + "]").array().at(0);
    QVERIFY_THROWS_EXCEPTION(ApiError, stickerPacksFromJson(json));
  }

  void packListLoadsFailsAndReloads()
  {
    int calls = 0;
    bool fail = true;
    // The loader refers to calls and fail, so both are declared before mine and outlive it.
    // Creating the object starts the first load; nothing else here asks for it.
    MyStickers mine([&]() -> QCoro::Task<QList<StickerPack>> {
      ++calls;
      // The error is deliberately not an ApiError: the list must also end up as failed for other
      // exceptions.
      if (fail)
        throw std::runtime_error("offline");
      co_return stickerPacksFromJson(QJsonArray{QJsonObject{{"id", 1}, {"name", "A"}}});
    });
    QTRY_COMPARE(mine.state(), MyStickers::State::failed);
    QCOMPARE(calls, 1);
    // The loader reads the flag anew on each call, so the same loader succeeds at the reload.
    fail = false;
    mine.reload();
    QTRY_COMPARE(mine.state(), MyStickers::State::loaded);
    QCOMPARE(mine.packs().size(), 1);
    QCOMPARE(calls, 2);
  }

  void withoutAnAccountThereAreNoPacks()
  {
    MyStickers mine;
    // Without a loader the list counts as loaded from the start, so the state is compared at once
    // and not waited for.
    QCOMPARE(mine.state(), MyStickers::State::loaded);
    QVERIFY(mine.packs().isEmpty());
  }
};

QTEST_GUILESS_MAIN(TestPickers)
#include "tst_pickers.moc"
