// The pickers in views: their models under QAbstractItemModelTester, the phone field's reports,
// the day picker's cells, the emoji picker returning an emoji or nothing through the window's
// navigator, and screenshots in both languages.
#include "base/clock.h"
#include "base/qml_scope.h"
#include "pickers/emoji.h"
#include "pickers/my_stickers.h"
#include "pickers/qml/day_picker_model.h"
#include "pickers/qml/emoji_picker_model.h"
#include "pickers/qml/phone_field_model.h"
#include "pickers/qml/sticker_panel_model.h"
#include "pickers/stickers.h"
#include "shell/qml/app_main.h"
#include "ui/view_shots.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include "test_server.h"

#include <algorithm>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

/// The opacity `item` is drawn with: its own times that of every item above it.
qreal shownOpacity(const QQuickItem* item)
{
  qreal opacity = 1;
  // The opacity property holds an item's own value and does not change while a parent fades, so a
  // grid that reads 1 inside a popup at 0.5 is drawn at 0.5. Multiplying up to the root gives the
  // drawn value; a null item gives 1.
  for (; item; item = item->parentItem())
    opacity *= item->opacity();
  return opacity;
}

// The tests rely on this order: index 0 is Iran, 1 the UAE, 2 Germany. Germany has no "digits",
// which brings out the model's default, and no entry has a flag, which the model has to add
// itself.
QVariantList countries()
{
  return {QVariantMap{{"code", "IR"}, {"dial", "98"}, {"name", "Iran"}, {"digits", 10}},
          QVariantMap{{"code", "AE"}, {"dial", "971"}, {"name", "UAE"}, {"digits", 9}},
          QVariantMap{{"code", "DE"}, {"dial", "49"}, {"name", "Germany"}}};
}

} // namespace

// Qt Test runs each private slot as a test of its own. Each builds the models, preferences or
// windows it needs, so the tests do not depend on their order.
class TestPickerViews : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  // Qt Test calls this once, before the first test function.
  void initTestCase() { startViewTest(); }

  void emojiModel()
  {
    QTemporaryDir dir;
    // The store lies in a fresh temporary directory, so the recents start empty. The directory is
    // declared first and therefore destroyed last, after the objects that work with its file.
    SharedPrefs prefs(PrefsStore::open(dir.filePath(u"p.json"_s)));
    EmojiRecents recents(prefs);
    EmojiPickerModel model(&recents);
    // The tester listens to the model's signals from here on and fails the test when a change
    // breaks the rules for item models, so the later steps are checked beyond their own
    // comparisons.
    QAbstractItemModelTester tester(&model);
    // No recent emoji yet: it opens on smileys and people.
    QCOMPARE(model.category(), int(EmojiCategory::smileysPeople));
    QCOMPARE(model.rowCount(), int(emojiInCategory(EmojiCategory::smileysPeople).size()));
    QCOMPARE(model.data(model.index(0), EmojiPickerModel::EmojiRole).toString(), u"😀"_s);
    QSignalSpy picked(&model, &EmojiPickerModel::picked);
    // One pick has two effects: the signal goes out once, and the emoji enters the shared recents,
    // which the end of this test reads through a second model.
    model.pick(u"🐈"_s);
    QCOMPARE(picked.count(), 1);
    QCOMPARE(recents.list(), QStringList{u"🐈"_s});
    // While a query is set, the title names the search instead of the category. The language
    // switch below has to change that title without the query being set again.
    model.setQuery(u"red heart"_s);
    QVERIFY(model.searching());
    QCOMPARE(model.title(), u"Search results"_s);
    model.setFa(true);
    QCOMPARE(model.title(), u"نتایج جستجو"_s);
    QVERIFY(model.rowCount() >= 1);
    model.setQuery(QString());
    // With the query cleared, the category decides the rows again. The recents hold just the cat
    // picked above, hence one row, and the title is Persian because setFa(true) still holds.
    model.setCategory(int(EmojiCategory::recents));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.title(), u"اخیر"_s);
    model.setCategory(int(EmojiCategory::flags));
    QVERIFY(model.data(model.index(0), EmojiPickerModel::TonesRole).toStringList().isEmpty());
    // A picker opened later starts on the recent emoji.
    EmojiPickerModel later(&recents);
    QCOMPARE(later.category(), int(EmojiCategory::recents));
  }

  void stickerModels()
  {
    // The loader captures this flag by reference, so clearing it later changes what the next load
    // returns. It has to be declared before the object that keeps the loader.
    bool withTwo = true;
    MyStickers mine([&]() -> QCoro::Task<QList<StickerPack>> {
      QJsonArray packs{QJsonObject{{"id", 1}, {"name", "Cats"}}};
      if (withTwo)
        packs.append(QJsonObject{
            {"id", 2},
            {"name", "Party"},
            {"kind", "gif"},
            {"stickers",
             QJsonArray{QJsonObject{{"id", 77}, {"url", "/a.gif"}, {"mime", "image/gif"}}}}});
      // The coroutine has no co_await, so it runs to its end without suspending. That is why the
      // panel below can be expected to be loaded without turning the event loop.
      co_return stickerPacksFromJson(packs);
    });
    StickerPickerMemory memory;
    StickerPanelModel panel(&mine, &memory);
    QAbstractItemModelTester packsTester(panel.packs());
    QAbstractItemModelTester stickersTester(panel.stickers());
    QCOMPARE(panel.state(), u"loaded"_s);
    QCOMPARE(panel.selectedId(), 1); // nothing remembered: the first pack
    // Selecting writes the pack's id to the memory that both panels share. Pack 2 is the one of
    // kind "gif", and it has one sticker, so the next two checks tell it from pack 1.
    panel.selectPack(2);
    QCOMPARE(memory.lastPack, 2);
    QVERIFY(panel.selectedGif());
    QCOMPARE(panel.stickers()->rowCount(), 1);
    // A picked sticker reports its id, what a message sends.
    QCOMPARE(panel.stickers()->index(0, 0).data(StickersModel::IdRole).toDouble(), 77.0);
    // A new panel in the same window opens the remembered pack ...
    StickerPanelModel again(&mine, &memory);
    QCOMPARE(again.selectedId(), 2);
    // ... and the first once that pack is gone.
    withTwo = false;
    // Nothing is called on the panel itself: it has to notice the reload, find that its selected
    // pack 2 is gone and move to pack 1. Cats came without a "stickers" list, so the sticker rows
    // must drop from one to none.
    mine.reload();
    QCOMPARE(again.selectedId(), 1);
    QCOMPARE(again.selectedName(), u"Cats"_s);
    QCOMPARE(again.stickers()->rowCount(), 0);
  }

  void emojiSearchKeepsItsRows()
  {
    // A narrower search removes the rows it no longer finds; the others stay where views hold
    // them (no reset, persistent indexes follow).
    QTemporaryDir dir;
    SharedPrefs prefs(PrefsStore::open(dir.filePath(u"p.json"_s)));
    EmojiRecents recents(prefs);
    EmojiPickerModel model(&recents);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setQuery(u"cat"_s);
    // The rows of the wide search are held by emoji. A persistent index is moved by the model's
    // row signals and becomes invalid when its row is removed, which is how the test sees what a
    // view would see.
    QHash<QString, QPersistentModelIndex> held;
    for (int row = 0; row < model.rowCount(); ++row)
      held.insert(model.index(row).data(EmojiPickerModel::EmojiRole).toString(),
                  QPersistentModelIndex(model.index(row)));
    // The spy starts after the first query, so it counts resets from the narrowing alone.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setQuery(u"cat face"_s);
    QVERIFY(model.rowCount() > 0);
    QVERIFY(model.rowCount() < held.size());
    int kept = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
      const QString emoji = model.index(row).data(EmojiPickerModel::EmojiRole).toString();
      if (held.contains(emoji)) {
        // An index that survived must have moved with its emoji. If rows 0, 1 and 2 were held and
        // row 1 goes, the index of the old row 2 has to say 1, the row where the new search lists
        // that emoji.
        QCOMPARE(held[emoji].row(), row);
        ++kept;
      }
    }
    QVERIFY(kept > 0);
    // The indexes still valid must be as many as the emoji found again. One more would mean that a
    // row left without being announced as removed, or that a view still holds an emoji the search
    // no longer finds.
    QCOMPARE(int(std::count_if(held.begin(), held.end(),
                               [](const QPersistentModelIndex& i) { return i.isValid(); })),
             kept);
    QCOMPARE(reset.size(), 0);
  }

  void stickerModelsKeepTheirRows()
  {
    // New lists where one pack was renamed and one sticker got another emoji change just those
    // rows: no reset, every row keeps its persistent index. A pack or sticker given twice keeps
    // a row for each time.
    const auto sticker = [](const QString& url, const QString& emoji) {
      // These stickers share the id 0, so in this data their urls tell them apart, and a changed
      // emoji leaves the url as it was.
      return Sticker{0, url, u"image/webp"_s, emoji};
    };
    const auto pack = [](qint64 id, const QString& name, const QList<Sticker>& stickers) {
      StickerPack p;
      p.id = id;
      p.name = name;
      p.stickers = stickers;
      return p;
    };
    QList<Sticker> cats{sticker(u"/s/0"_s, u"😀"_s), sticker(u"/s/1"_s, u"🙂"_s),
                        sticker(u"/s/2"_s, u"😎"_s)};
    QList<StickerPack> list{pack(1, u"Cats"_s, cats), pack(2, u"Party"_s, {})};
    StickerPacksModel packs;
    StickersModel stickers;
    QAbstractItemModelTester packsTester(&packs,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester stickersTester(&stickers,
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
    packs.setPacks(list);
    stickers.setStickers(cats);
    // The indexes are taken after the first fill and before the second, so they show whether the
    // update kept the rows or replaced them.
    const QList<QPersistentModelIndex> packRows{packs.index(0), packs.index(1)};
    const QList<QPersistentModelIndex> stickerRows{stickers.index(0), stickers.index(1),
                                                   stickers.index(2)};
    QSignalSpy packsReset(&packs, &QAbstractItemModel::modelReset);
    QSignalSpy stickersReset(&stickers, &QAbstractItemModel::modelReset);
    QSignalSpy packsChanged(&packs, &QAbstractItemModel::dataChanged);
    QSignalSpy stickersChanged(&stickers, &QAbstractItemModel::dataChanged);

    // One edit for each model: the middle sticker's emoji and the second pack's name. Pack 1 also
    // receives the edited sticker list, yet it must not be announced as changed.
    cats[1].emoji = u"🙃"_s;
    list = {pack(1, u"Cats"_s, cats), pack(2, u"Party time"_s, {})};
    packs.setPacks(list);
    stickers.setStickers(cats);

    QCOMPARE(packsChanged.size(), 1); // the cover (first sticker) is the same
    // The arguments of dataChanged are the first index, the last index and the list of roles.
    // Naming one role lets a view refresh that value alone.
    QCOMPARE(packsChanged[0][0].value<QModelIndex>().row(), 1);
    QCOMPARE(packsChanged[0][2].value<QList<int>>(), QList<int>{StickerPacksModel::NameRole});
    QCOMPARE(stickersChanged.size(), 1);
    QCOMPARE(stickersChanged[0][0].value<QModelIndex>().row(), 1);
    QCOMPARE(stickersChanged[0][2].value<QList<int>>(), QList<int>{StickersModel::EmojiRole});
    QCOMPARE(stickers.index(1).data(StickersModel::EmojiRole).toString(), u"🙃"_s);
    for (int row = 0; row < packRows.size(); ++row)
      QCOMPARE(packRows[row].row(), row);
    for (int row = 0; row < stickerRows.size(); ++row)
      QCOMPARE(stickerRows[row].row(), row);

    // The list keeps its length of three, but "/s/1" is gone and "/s/0" comes twice. The index
    // held on row 1 must become invalid, not pass to the new sticker there, while "/s/2" stays at
    // row 2 with its index intact.
    stickers.setStickers({cats[0], cats[0], cats[2]});
    QCOMPARE(stickers.rowCount(), 3);
    QCOMPARE(stickers.index(1).data(StickersModel::UrlRole).toString(), u"/s/0"_s);
    QVERIFY(!stickerRows[1].isValid());
    QCOMPARE(stickerRows[2].row(), 2);
    // Pack 2 leaves and pack 1 comes twice, so both rows report the id 1. Matching rows by id
    // alone, without counting them, would merge the two.
    packs.setPacks({list[0], list[0]});
    QCOMPARE(packs.rowCount(), 2);
    QCOMPARE(packs.index(1).data(StickerPacksModel::PackIdRole).toLongLong(), 1);
    QCOMPARE(packsReset.size(), 0);
    QCOMPARE(stickersReset.size(), 0);
  }

  void noPacks()
  {
    // A load that succeeds with an empty list is a case of its own: the panel says it is empty,
    // and 0 stands for no selected pack.
    MyStickers mine([]() -> QCoro::Task<QList<StickerPack>> { co_return QList<StickerPack>{}; });
    StickerPickerMemory memory;
    StickerPanelModel panel(&mine, &memory);
    QVERIFY(panel.empty());
    QCOMPARE(panel.selectedId(), 0);
  }

  void phoneField()
  {
    PhoneFieldModel phone;
    phone.setCountries(countries());
    QSignalSpy reports(&phone, &PhoneFieldModel::reported);
    // The expected flag is the pair of regional indicator letters for "IR", the entry's code.
    QCOMPARE(phone.country().value("flag").toString(), u"🇮🇷"_s);
    // edit() returns the text the field should show: Persian digits become Latin ones and the
    // spaces stay. The report drops the spaces and the leading 0, which leaves the ten digits
    // 9123456789, and puts +98 before them.
    QCOMPARE(phone.edit(u"۰۹۱۲ ۳۴۵ ۶۷۸۹"_s), u"0912 345 6789"_s);
    QCOMPARE(reports.last().at(0).toString(), u"+989123456789"_s);
    // Another country reports again at once: incomplete for nine digits ...
    phone.chooseCountry(1);
    // Without its leading 0 the number has ten digits and the UAE takes nine, so the second report
    // is an empty string, the sign of an unfinished number.
    QCOMPARE(reports.count(), 2);
    QCOMPARE(reports.last().at(0).toString(), QString());
    // ... and the text typed for ten digits is not cut until the next edit.
    QCOMPARE(phone.text(), u"0912 345 6789"_s);
    // The leading 0 does not count towards the nine digits: "0912 345 678" is that 0 and nine
    // more, so just the final 9 is cut. In the same way 0501234567 is complete and becomes
    // +971501234567.
    QCOMPARE(phone.edit(u"0912 345 6789"_s), u"0912 345 678"_s);
    QCOMPARE(phone.edit(u"0501234567"_s), u"0501234567"_s);
    QCOMPARE(reports.last().at(0).toString(), u"+971501234567"_s);
    // Digits default to 10.
    phone.chooseCountry(2);
    QCOMPARE(phone.country().value("digits").toInt(), 10);
    QCOMPARE(phone.country().value("flag").toString(), u"🇩🇪"_s);
    // Choosing the same country reports again; an index out of range does nothing.
    const int before = int(reports.count());
    phone.chooseCountry(2);
    QCOMPARE(reports.count(), before + 1);
    // The list has three entries, so index 9 names none, and the count of reports must stay as it
    // was.
    phone.chooseCountry(9);
    QCOMPARE(reports.count(), before + 1);
  }

  void phoneFieldKeepsTheChosenCountry()
  {
    PhoneFieldModel phone;
    phone.setCountries(countries());
    phone.edit(u"15112345678"_s);
    phone.chooseCountry(2);
    // The spy starts after the choice of Germany, so its count of 0 below means that handing over
    // the same list caused no report.
    QSignalSpy reports(&phone, &PhoneFieldModel::reported);
    // The owner hands the same list again (its bindings re-ran): Germany stays chosen.
    phone.setCountries(countries());
    QCOMPARE(phone.countryIndex(), 2);
    QCOMPARE(phone.dial(), u"49"_s);
    QCOMPARE(reports.count(), 0);
    // A new list that still offers Germany keeps it, at its new place.
    QVariantList reordered = countries();
    // Reversing moves Germany from index 2 to index 0. The model must follow the country and not
    // the number: index 2 would now be Iran.
    std::reverse(reordered.begin(), reordered.end());
    phone.setCountries(reordered);
    QCOMPARE(phone.countryIndex(), 0);
    QCOMPARE(phone.dial(), u"49"_s);
    // A list without it falls back to its first country and reports for it.
    phone.setCountries(countries().mid(0, 2));
    QCOMPARE(phone.dial(), u"98"_s);
    QCOMPARE(reports.count(), 1);
    QCOMPARE(reports.last().at(0).toString(), QString());
  }

  void dayPickerModel()
  {
    // The clock stands at noon local time, stored as UTC and turned back to local time for
    // setLast(). The day is therefore 18 June 2025, 28 Khordad 1404, in whatever time zone the
    // test runs.
    FakeClock clock(QDateTime(QDate(2025, 6, 18), QTime(12, 0)).toUTC());
    DayPickerModel days(AppCalendar(CalendarKind::shamsi, u"fa"_s), clock);
    days.setLast(clock.now().toLocalTime());
    QCOMPARE(days.year(), 1404);
    QCOMPARE(days.month(), 3); // Khordad
    QVERIFY(!days.canGoForward());
    // The last day lies in the third month of 1404, so that year offers three months, while the
    // past year 1403 offers all twelve further down.
    QCOMPARE(days.months().size(), 3);
    // The Persian week starts on Saturday, whose name begins with this letter.
    QCOMPARE(days.weekdayLetters().first(), u"ش"_s);
    const QVariantList cells = days.cells();
    // The grid is six weeks of seven days, more than Khordad's 31 days need. The cells outside the
    // month are not marked disabled, or the count below would be above 3.
    QCOMPARE(cells.size(), 42);
    int disabled = 0;
    for (const QVariant& cell : cells)
      disabled += cell.toMap().value("disabled").toBool() ? 1 : 0;
    QCOMPARE(disabled, 31 - 28); // Khordad has 31 days; today is the 28th
    QCOMPARE(days.yearLabel(), u"۱۴۰۴"_s);
    days.shift(-1);
    QCOMPARE(days.month(), 2);
    QVERIFY(days.canGoForward());
    days.chooseYear(1403);
    QCOMPARE(days.year(), 1403);
    QCOMPARE(days.months().size(), 12);
  }

  void emojiPickerAnswers()
  {
    auto host = showView(QFINDTESTDATA("PickersSample.qml"), ThemeChoice::light, u"en"_s);
    QVERIFY(host);
    QQuickItem* root = host->item();
    // A pick at a point answers the emoji.
    QMetaObject::invokeMethod(root, "emojiAt", Q_ARG(QVariant, 500), Q_ARG(QVariant, 120));
    QTRY_COMPARE(itemsNamed(root, u"emojiGrid"_s).size(), 1);
    QQuickItem* grid = itemsNamed(root, u"emojiGrid"_s).first();
    // The grid can exist before its rows do, and a click then would hit no cell.
    QTRY_VERIFY(grid->property("count").toInt() > 0);
    QTRY_COMPARE(shownOpacity(grid), 1.0); // the popup's opening animation has run
    // The point (20, 20) of the grid lies in its first cell, which holds the first smiley. It is
    // mapped to the window once the popup has settled, since the click needs window coordinates.
    const QPointF cell = grid->mapToScene(QPointF(20, 20));
    keepScreenshot(host->window->grabWindow(), u"emoji-popup"_s);
    QTest::mouseClick(host->window.get(), Qt::LeftButton, {}, cell.toPoint());
    QTRY_VERIFY(root->property("answer").toString() != u"none"_s);
    QCOMPARE(root->property("answer").toString(), u"😀"_s);
    // The first grid must be gone before the sheet opens, or the wait for one grid below could be
    // met by the old one.
    QTRY_COMPARE(itemsNamed(root, u"emojiGrid"_s).size(), 0);
    // Dismissed: nothing.
    root->setProperty("answer", u"none"_s);
    QMetaObject::invokeMethod(root, "emojiSheet");
    QTRY_COMPARE(itemsNamed(root, u"emojiGrid"_s).size(), 1);
    QTest::qWait(300);
    // A tap outside the sheet dismisses it (keys need an active window, which windows of other
    // tests on the same display may take).
    QTest::mouseClick(host->window.get(), Qt::LeftButton, {}, QPoint(10, 10));
    QTRY_COMPARE(root->property("answer").toString(), u"dismissed"_s);
  }

  void dayPickerDialog()
  {
    QList<QImage> shots;
    for (const QString& language : {u"fa"_s, u"en"_s}) {
      auto host = showView(QFINDTESTDATA("PickersSample.qml"), ThemeChoice::light, language);
      QVERIFY(host);
      QQuickItem* root = host->item();
      QMetaObject::invokeMethod(root, "days",
                                Q_ARG(QVariant, QDateTime(QDate(2025, 3, 5), QTime(9, 0))),
                                Q_ARG(QVariant, false));
      QTest::qWait(400);
      shots << host->window->grabWindow();
      // The sheet is saved inside the loop, before the dismissal is checked: a failed check
      // returns from the function at once, and the picture taken so far is then already kept.
      keepSheet(shots, 2, u"day-picker-dialog"_s);
      QTest::mouseClick(host->window.get(), Qt::LeftButton, {}, QPoint(10, 10));
      QTRY_COMPARE(root->property("answer").toString(), u"dismissed"_s);
    }
    keepSheet(shots, 2, u"day-picker-dialog"_s);
  }

  void pickerScreens()
  {
    // Sticker pictures from the loopback server.
    TestServer server;
    // The server has to listen before its base address is read below, and it is declared outside
    // the loop so that it serves all three windows.
    QVERIFY(server.listen());
    auto picture = [](QColor colour) {
      QImage image(128, 128, QImage::Format_ARGB32);
      // A new QImage has undefined pixels, so it is cleared first. Transparent corners let the
      // theme's background show around the circle.
      image.fill(Qt::transparent);
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setBrush(colour);
      painter.setPen(Qt::NoPen);
      painter.drawEllipse(QRect(8, 8, 112, 112));
      painter.setBrush(Qt::white);
      painter.drawEllipse(QRect(36, 40, 18, 18));
      painter.drawEllipse(QRect(74, 40, 18, 18));
      // Painting has to end before the image is written out.
      painter.end();
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      image.save(&buffer, "PNG");
      TestResponse r;
      r.headers = {{"Content-Type", "image/png"}};
      r.body = bytes;
      return r;
    };
    server.reply("GET", u"/s/a.png"_s, picture(QColor(0xF5, 0x9E, 0x0B)));
    server.reply("GET", u"/s/b.png"_s, picture(QColor(0x10, 0xB9, 0x81)));
    server.reply("GET", u"/s/c.png"_s, picture(QColor(0x63, 0x66, 0xF1)));
    const QString base = server.baseUrl().toString();
    auto packs = [base]() -> QCoro::Task<QList<StickerPack>> {
      // The ids run on across the packs: the nine stickers of the first pack take 1 to 9 and the
      // one in Party takes 10.
      int next = 0;
      auto sticker = [&](const char* file, const char* emoji) {
        return QJsonObject{{"id", ++next},
                           {"url", base + u"/s/"_s + QLatin1String(file)},
                           {"mime", "image/png"},
                           {"emoji", QString::fromUtf8(emoji)}};
      };
      QJsonArray first;
      // Nine stickers share three files in turn: 0 is a.png, 1 is b.png, 2 is c.png, 3 is a.png
      // again.
      for (int i = 0; i < 9; ++i)
        first.append(sticker(i % 3 == 0 ? "a.png" : i % 3 == 1 ? "b.png" : "c.png", "😺"));
      co_return stickerPacksFromJson(
          QJsonArray{QJsonObject{{"id", 1}, {"name", "Round friends"}, {"stickers", first}},
                     QJsonObject{{"id", 2},
                                 {"name", "Party"},
                                 {"kind", "gif"},
                                 {"stickers", QJsonArray{sticker("c.png", "🎉")}}},
                     QJsonObject{{"id", 3}, {"name", "Empty"}}});
    };

    QList<QImage> shots;
    for (const auto& [theme, language] :
         {std::pair{ThemeChoice::light, u"fa"_s}, std::pair{ThemeChoice::dark, u"fa"_s},
          std::pair{ThemeChoice::light, u"en"_s}}) {
      auto host = showView(QFINDTESTDATA("PickerViews.qml"), theme, language, [&](Scope& scope) {
        // Each window gets a new MyStickers from the same loader, so no loaded list carries over
        // from one theme or language to the next.
        scope.override(myStickersProvider, std::make_unique<MyStickers>(packs));
      });
      QVERIFY(host);
      QQuickItem* page = host->item();
      auto* phone = page->property("phone").value<QQuickItem*>();
      QVERIFY(phone);
      QTest::qWait(500); // sticker pictures arrive
      shots << host->window->grabWindow();
    }
    keepSheet(shots, 1, u"pickers"_s);
  }
};

// The class is declared in this source file, so the moc output is included below; without it the
// Q_OBJECT class would not link.
QUOREL_VIEW_TEST_MAIN(TestPickerViews)
#include "tst_pickers_views.moc"
