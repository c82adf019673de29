// Placement of floating surfaces, layout decisions, gesture state and widget rules.
#include "kit/action_option.h"
#include "kit/gestures.h"
#include "kit/layout_rules.h"
#include "kit/placement.h"
#include "kit/widget_rules.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace quorel;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(quorel::FieldValue)

class TestKitRules : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void menuPlacement_data()
  {
    QTest::addColumn<QPointF>("anchor");
    QTest::addColumn<QSizeF>("card");
    QTest::addColumn<QSizeF>("overlay");
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<QPointF>("expected");
    const QSizeF win(1000, 800);
    const QSizeF card(200, 300);
    QTest::newRow("ltr opens right of the pointer")
        << QPointF(100, 100) << card << win << false << QPointF(100, 100);
    QTest::newRow("rtl opens left of the pointer")
        << QPointF(500, 100) << card << win << true << QPointF(300, 100);
    QTest::newRow("ltr near the right edge turns left")
        << QPointF(990, 100) << card << win << false << QPointF(790, 100);
    QTest::newRow("rtl near the left edge turns right")
        << QPointF(50, 100) << card << win << true << QPointF(50, 100);
    QTest::newRow("ltr at the very left keeps 8")
        << QPointF(2, 100) << card << win << false << QPointF(8, 100);
    QTest::newRow("near the bottom opens upwards")
        << QPointF(100, 780) << card << win << false << QPointF(100, 480);
    QTest::newRow("too tall either way is clamped")
        << QPointF(100, 300) << QSizeF(200, 700) << win << false << QPointF(100, 8);
    QTest::newRow("window narrower than the card keeps its start")
        << QPointF(50, 10) << QSizeF(300, 100) << QSizeF(250, 800) << false << QPointF(8, 10);
  }
  void menuPlacement()
  {
    QFETCH(QPointF, expected);
    QFETCH(QPointF, anchor);
    QFETCH(QSizeF, card);
    QFETCH(QSizeF, overlay);
    QFETCH(bool, rtl);
    QCOMPARE(menuPosition(anchor, card, overlay, rtl), expected);
  }

  // A menu opened for something on screen (a message) leaves it uncovered: beside it at the
  // pointer's height, on the end side first, else the start side, else below or above it; when
  // there is no room anywhere it opens at the pointer as any menu.
  void menuPlacementBeside_data()
  {
    QTest::addColumn<QPointF>("anchor");
    QTest::addColumn<QRectF>("keepClear");
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<QPointF>("expected");
    const QRectF left(360, 300, 380, 120);  // a message of someone else, at the left
    const QRectF right(600, 300, 380, 120); // an own message, at the right
    QTest::newRow("already clear: at the pointer")
        << QPointF(100, 100) << left << false << QPointF(100, 100);
    QTest::newRow("ltr: after the message")
        << QPointF(500, 350) << left << false << QPointF(748, 350);
    QTest::newRow("ltr, no room after it: before it")
        << QPointF(700, 350) << right << false << QPointF(392, 350);
    QTest::newRow("rtl: before it in reading order, its left")
        << QPointF(700, 350) << right << true << QPointF(392, 350);
    QTest::newRow("rtl, no room on its left: its right")
        << QPointF(500, 350) << QRectF(100, 300, 380, 120) << true << QPointF(488, 350);
    QTest::newRow("near the bottom, beside it, upwards")
        << QPointF(500, 700) << QRectF(360, 600, 380, 150) << false << QPointF(748, 400);
    QTest::newRow("no room beside it: below it")
        << QPointF(400, 150) << QRectF(150, 100, 700, 100) << false << QPointF(400, 208);
    QTest::newRow("no room beside or below it: above it")
        << QPointF(400, 600) << QRectF(150, 550, 700, 100) << false << QPointF(400, 242);
    QTest::newRow("no room anywhere: at the pointer")
        << QPointF(400, 400) << QRectF(150, 100, 700, 600) << false << QPointF(400, 400);
  }
  void menuPlacementBeside()
  {
    QFETCH(QPointF, anchor);
    QFETCH(QRectF, keepClear);
    QFETCH(bool, rtl);
    QFETCH(QPointF, expected);
    const QSizeF card(200, 300);
    const QSizeF win(1000, 800);
    const QPointF at = menuPosition(anchor, card, win, rtl, keepClear);
    QCOMPARE(at, expected);
    // Inside the window, always.
    QVERIFY(QRectF(QPointF(8, 8), QSizeF(win.width() - 16, win.height() - 16))
                .contains(QRectF(at, card)));
  }

  void menuBounds()
  {
    const MenuCardBounds plain = menuCardBounds(600, false);
    QCOMPARE(plain.minWidth, 170.0);
    QCOMPARE(plain.maxWidth, 300.0);
    QCOMPARE(plain.maxHeight, 584.0);
    QCOMPARE(menuCardBounds(600, true).minWidth, 220.0);
  }

  void anchoredPopup_data()
  {
    QTest::addColumn<QRectF>("anchor");
    QTest::addColumn<QSizeF>("wanted");
    QTest::addColumn<QRectF>("expected");
    QTest::newRow("above the control, centred")
        << QRectF(480, 700, 40, 40) << QSizeF(360, 400) << QRectF(320, 294, 360, 400);
    QTest::newRow("no room above: below")
        << QRectF(480, 20, 40, 40) << QSizeF(360, 400) << QRectF(320, 66, 360, 400);
    QTest::newRow("near the left edge")
        << QRectF(0, 700, 20, 20) << QSizeF(360, 400) << QRectF(8, 294, 360, 400);
    QTest::newRow("wider than the window is narrowed")
        << QRectF(480, 700, 40, 40) << QSizeF(1200, 400) << QRectF(8, 294, 984, 400);
  }
  void anchoredPopup()
  {
    QFETCH(QRectF, expected);
    QFETCH(QRectF, anchor);
    QFETCH(QSizeF, wanted);
    QCOMPARE(anchoredPopupRect(anchor, wanted, QSizeF(1000, 800)), expected);
  }

  void textMenuShiftsInside()
  {
    QCOMPARE(textMenuPosition({100, 100}, {200, 150}, {1000, 800}), QPointF(100, 100));
    QCOMPARE(textMenuPosition({900, 700}, {200, 150}, {1000, 800}), QPointF(800, 650));
  }

  void wide_data()
  {
    QTest::addColumn<qreal>("width");
    QTest::addColumn<bool>("wide");
    QTest::newRow("750") << qreal(750) << true;
    QTest::newRow("749.9") << qreal(749.9) << false;
    QTest::newRow("1400") << qreal(1400) << true;
    QTest::newRow("nan") << std::numeric_limits<qreal>::quiet_NaN() << false;
  }
  void wide()
  {
    QFETCH(qreal, width);
    QFETCH(bool, wide);
    QCOMPARE(isWide(width), wide);
  }

  void pushPanelForm_data()
  {
    QTest::addColumn<bool>("wide");
    QTest::addColumn<bool>("overApp");
    QTest::addColumn<bool>("inPane");
    QTest::addColumn<bool>("inSidebar");
    QTest::addColumn<bool>("dialog");
    QTest::newRow("wide, plain page") << true << false << false << false << true;
    QTest::newRow("wide, in a detail pane") << true << false << true << false << false;
    QTest::newRow("wide, in the sidebar") << true << false << false << true << false;
    QTest::newRow("wide, pane, over the app") << true << true << true << false << true;
    QTest::newRow("wide, sidebar, over the app") << true << true << false << true << true;
    QTest::newRow("narrow") << false << false << false << false << false;
    QTest::newRow("narrow, over the app") << false << true << false << false << false;
  }
  void pushPanelForm()
  {
    QFETCH(bool, wide);
    QFETCH(bool, overApp);
    QFETCH(bool, inPane);
    QFETCH(bool, inSidebar);
    QFETCH(bool, dialog);
    const PanelForm form = panelForm(wide, overApp, inPane, inSidebar);
    QCOMPARE(form == PanelForm::dialog, dialog);
  }

  void pageBarButtons_data()
  {
    QTest::addColumn<bool>("onBack");
    QTest::addColumn<bool>("close");
    QTest::addColumn<bool>("canPop");
    QTest::addColumn<bool>("inPane");
    QTest::addColumn<int>("button");
    QTest::newRow("root page outside a pane")
        << false << false << false << false << int(BarButton::none);
    QTest::newRow("first page of a pane closes it")
        << false << false << false << true << int(BarButton::closePane);
    QTest::newRow("close on a root page pops")
        << false << true << false << false << int(BarButton::pop);
    QTest::newRow("poppable page pops") << false << false << true << true << int(BarButton::pop);
    QTest::newRow("onBack wins") << true << false << true << true << int(BarButton::callBack);
  }
  void pageBarButtons()
  {
    QFETCH(bool, onBack);
    QFETCH(bool, close);
    QFETCH(bool, canPop);
    QFETCH(bool, inPane);
    QFETCH(int, button);
    QCOMPARE(int(pageBarButton(onBack, close, canPop, inPane)), button);
  }

  void readingColumnMargins_data()
  {
    QTest::addColumn<qreal>("x");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("to"); // -1: left alone
    QTest::newRow("left margin") << qreal(20) << qreal(1000) << qreal(181);
    QTest::newRow("right margin") << qreal(990) << qreal(1000) << qreal(819);
    QTest::newRow("inside the column") << qreal(500) << qreal(1000) << qreal(-1);
    QTest::newRow("no margins") << qreal(10) << qreal(640) << qreal(-1);
  }
  void readingColumnMargins()
  {
    QFETCH(qreal, x);
    QFETCH(qreal, width);
    QFETCH(qreal, to);
    QCOMPARE(columnRedirectX(x, width).value_or(-1), to);
  }

  void swipeBackRelease_data()
  {
    QTest::addColumn<int>("policy");
    QTest::addColumn<qreal>("dragged"); // fraction of the width
    QTest::addColumn<qreal>("vx");
    QTest::addColumn<bool>("closes");
    const int page = int(SwipeBackModel::Policy::wholePage);
    const int edge = int(SwipeBackModel::Policy::edge);
    QTest::newRow("slow release at 40 %") << page << 0.4 << 0.0 << true;
    QTest::newRow("slow release at 30 %") << page << 0.3 << 0.0 << false;
    QTest::newRow("quick flick right") << page << 0.02 << 650.0 << true;
    QTest::newRow("flick right at exactly 600") << page << 0.02 << 600.0 << false;
    QTest::newRow("past a third, flicked back left") << page << 0.5 << -350.0 << false;
    QTest::newRow("past a third, drifting left slowly") << page << 0.5 << -250.0 << true;
    QTest::newRow("edge: past half") << edge << 0.6 << 0.0 << true;
    QTest::newRow("edge: short of half") << edge << 0.4 << 0.0 << false;
    QTest::newRow("edge: flick of a page width") << edge << 0.1 << 1000.0 << true;
    QTest::newRow("edge: flick back") << edge << 0.8 << -1000.0 << false;
  }
  void swipeBackRelease()
  {
    QFETCH(int, policy);
    QFETCH(qreal, dragged);
    QFETCH(qreal, vx);
    QFETCH(bool, closes);
    SwipeBackModel m{SwipeBackModel::Policy(policy)};
    m.setWidth(1000);
    m.setOffset(0);
    QVERIFY(m.start());
    m.update(dragged * 1000);
    QCOMPARE(m.end(vx) == SwipeBackModel::Release::close, closes);
    QVERIFY(!m.dragging());
  }

  void swipeBackDragRules()
  {
    SwipeBackModel m;
    QCOMPARE(m.offset(), 1.0); // starts off screen and slides in
    m.setWidth(400);
    m.setOffset(0);
    // Only rightward movement past the slop wins.
    QVERIFY(!SwipeBackModel::wins(-30, true));
    QVERIFY(!SwipeBackModel::wins(1, true));
    QVERIFY(SwipeBackModel::wins(2, true));
    QVERIFY(!SwipeBackModel::wins(10, false));
    QVERIFY(SwipeBackModel::wins(19, false));
    QVERIFY(!SwipeBackModel::wins(19, false, 24));
    // Offsets stay within 0 and 1.
    m.start();
    m.update(-100);
    QCOMPARE(m.offset(), 0.0);
    m.update(1000);
    QCOMPARE(m.offset(), 1.0);
    // Closing cannot be undone; later drags are ignored.
    m.setOffset(0);
    QVERIFY(m.beginClose());
    QCOMPARE(m.closeMs(), 300);
    QVERIFY(!m.beginClose());
    QVERIFY(!m.start());
    SwipeBackModel half;
    half.setOffset(0.5);
    QCOMPARE(half.closeMs(), 170);
    SwipeBackModel edge(SwipeBackModel::Policy::edge);
    QVERIFY(edge.startsAt(12));
    QVERIFY(!edge.startsAt(40));
  }

  void velocity()
  {
    VelocityTracker v;
    v.add(0, 0);
    v.add(20, 20);
    v.add(40, 40);
    QCOMPARE(v.velocity(40), 1000.0);
    QCOMPARE(v.velocity(100), 0.0); // rested before the release
    VelocityTracker one;
    one.add(0, 0);
    QCOMPARE(one.velocity(0), 0.0);
  }

  void pinchClamp_data()
  {
    QTest::addColumn<qreal>("spread"); // final finger distance over the starting one
    QTest::addColumn<qreal>("scale");
    QTest::newRow("three times") << 3.0 << 3.0;
    QTest::newRow("six times is capped") << 6.0 << 4.0;
    QTest::newRow("pinched together stays 1") << 0.5 << 1.0;
  }
  void pinchClamp()
  {
    QFETCH(qreal, scale);
    PinchZoomModel m;
    QCOMPARE(m.down(1, {100, 100}), PinchZoomModel::Change::none);
    QCOMPARE(m.down(2, {200, 100}), PinchZoomModel::Change::zoomStarted);
    QFETCH(qreal, spread);
    const qreal half = 50 * spread;
    QVERIFY(m.move(1, {150 - half, 100}));
    QVERIFY(m.move(2, {150 + half, 100}));
    QCOMPARE(m.scale(), scale);
    QCOMPARE(m.origin(), QPointF(150, 100));
  }

  void pinchLifecycle()
  {
    PinchZoomModel m;
    m.down(1, {0, 0});
    QVERIFY(!m.move(1, {40, 0})); // one finger never zooms or pans
    QCOMPARE(m.scale(), 1.0);
    m.down(2, {100, 0});
    m.down(3, {500, 500}); // a third finger changes nothing
    m.move(3, {900, 900});
    QCOMPARE(m.scale(), 1.0);
    m.move(2, {220, 0}); // distance 180 of 60: capped
    QCOMPARE(m.scale(), 3.0);
    QCOMPARE(m.pan(), QPointF(60, 0));
    QCOMPARE(m.up(3), PinchZoomModel::Change::none); // two still down
    QCOMPARE(m.up(1), PinchZoomModel::Change::zoomEnded);
    QVERIFY(!m.move(2, {300, 0})); // the remaining finger no longer pans
    m.springTo(0);
    QCOMPARE(m.scale(), 3.0);
    m.springTo(1);
    QCOMPARE(m.scale(), 1.0);
    QCOMPARE(m.pan(), QPointF(0, 0));
  }

  void pointerGuard()
  {
    PointerTable t;
    QVERIFY(t.down(1, 0).isEmpty());
    QVERIFY(t.down(2, 0).isEmpty());
    t.move(2, 9'000); // this one kept moving
    QCOMPARE(t.down(3, 11'000), QList<qint64>{1});
    QVERIFY(!t.tracks(1));
    QVERIFY(t.tracks(2));
    t.up(2);
    QCOMPARE(t.takeAll(), QList<qint64>{3});
    QVERIFY(!t.tracks(3));
  }

  void handleLine_data()
  {
    QTest::addColumn<QString>("handle");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain") << u"sara.k"_s << u"@sara.k"_s;
    QTest::newRow("trimmed") << u"  sara  "_s << u"@sara"_s;
    QTest::newRow("spaces") << u"   "_s << QString();
    QTest::newRow("empty") << QString() << QString();
  }
  void handleLine()
  {
    QFETCH(QString, handle);
    QFETCH(QString, line);
    QCOMPARE(handleLineText(handle), line);
  }

  void unreadBadge_data()
  {
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("fa");
    QTest::newRow("zero") << qint64(0) << QString() << QString();
    QTest::newRow("negative") << qint64(-3) << QString() << QString();
    QTest::newRow("seven") << qint64(7) << u"7"_s << u"۷"_s;
    QTest::newRow("999") << qint64(999) << u"999"_s << u"۹۹۹"_s;
    QTest::newRow("1000") << qint64(1000) << u"999+"_s << u"۹۹۹+"_s;
    QTest::newRow("huge") << qint64(123456) << u"999+"_s << u"۹۹۹+"_s;
  }
  void unreadBadge()
  {
    QFETCH(QString, en);
    QFETCH(QString, fa);
    QFETCH(qint64, count);
    QCOMPARE(badgeText(count, false), en);
    QCOMPARE(badgeText(count, true), fa);
  }

  // The @ID fields' input rule: an edit that keeps only allowed characters and at most 32 stands
  // as made; any other is cleaned, cut to 32 and ends with the caret behind the text.
  void handleEdit_data()
  {
    QTest::addColumn<FieldValue>("edited");
    QTest::addColumn<FieldValue>("shown");
    const QString full = u"abcdefghij"_s.repeated(3) + u"kl"_s; // 32
    auto value = [](const QString& text, int caret, int anchor) {
      return FieldValue{.text = text, .caret = caret, .anchor = anchor};
    };
    auto atEnd = [](const QString& text) {
      return FieldValue{.text = text, .caret = int(text.size()), .anchor = int(text.size())};
    };
    QTest::newRow("a Persian letter typed") << value(u"aliپ"_s, 4, 4) << atEnd(u"ali"_s);
    QTest::newRow("a Persian letter in the middle") << value(u"alپi"_s, 3, 3) << atEnd(u"ali"_s);
    QTest::newRow("a space") << value(u"al i"_s, 3, 3) << atEnd(u"ali"_s);
    QTest::newRow("a dot") << value(u"a.li"_s, 2, 2) << atEnd(u"ali"_s);
    QTest::newRow("an @") << value(u"@ali"_s, 1, 1) << atEnd(u"ali"_s);
    QTest::newRow("a name pasted") << value(u"ali.reza_99!"_s, 12, 12) << atEnd(u"alireza_99"_s);
    QTest::newRow("one typed after 32") << value(full + u"z"_s, 33, 33) << atEnd(full);
    QTest::newRow("one typed in the middle of 32")
        << value(full.left(5) + u"Z"_s + full.mid(5), 6, 6)
        << atEnd(full.left(5) + u"Z"_s + full.mid(5, 26));
    QTest::newRow("40 pasted") << value(u"abcdefghij"_s.repeated(4), 40, 40)
                               << atEnd(u"abcdefghij"_s.repeated(3) + u"ab"_s);
    QTest::newRow("33 with a space")
        << value(u"a "_s + QString(32, u'b'), 34, 34) << atEnd(u"a"_s + QString(31, u'b'));
    QTest::newRow("accented letters") << value(u"caf\u00E9_bar"_s, 8, 8) << atEnd(u"caf_bar"_s);
    QTest::newRow("Persian digits") << value(u"run\u06F1\u06F2"_s, 5, 5) << atEnd(u"run"_s);
    QTest::newRow("the caret moved") << value(u"Team_42"_s, 2, 2) << value(u"Team_42"_s, 2, 2);
    QTest::newRow("a selection") << value(u"Team_42"_s, 1, 5) << value(u"Team_42"_s, 1, 5);
    QTest::newRow("a backwards selection of 32") << value(full, 0, 32) << value(full, 0, 32);
    QTest::newRow("upper case and a leading digit kept")
        << value(u"9_Ab"_s, 4, 4) << value(u"9_Ab"_s, 4, 4);
    QTest::newRow("empty") << value(QString(), 0, 0) << value(QString(), 0, 0);
  }
  void handleEdit()
  {
    QFETCH(FieldValue, edited);
    QFETCH(FieldValue, shown);
    const FieldValue out = quorel::handleEdit(edited);
    QCOMPARE(out.text, shown.text);
    QCOMPARE(out.caret, shown.caret);
    QCOMPARE(out.anchor, shown.anchor);
  }

  void codeField_data()
  {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("stored");
    QTest::newRow("Persian digits") << u"۱۲۳۴۵۶"_s << u"123456"_s;
    QTest::newRow("Arabic-Indic digits") << u"٠١٢٣٤٥"_s << u"012345"_s;
    QTest::newRow("letters, spaces and signs dropped") << u"12 a-3.4b56"_s << u"123456"_s;
    QTest::newRow("a seventh digit is refused") << u"1234567"_s << u"123456"_s;
    QTest::newRow("mixed") << u"۱2٣"_s << u"123"_s;
  }
  void codeField()
  {
    QFETCH(QString, input);
    QFETCH(QString, stored);
    QCOMPARE(codeFieldText(input, 6), stored);
  }

  void iconTiles()
  {
    QCOMPARE(iconTileColor(0xe8b2).rgba(), 0xFF0A84FFu); // 59570 % 10 == 0
    QCOMPARE(iconTileColor(0xe8b3).rgba(), 0xFF34C759u);
    QCOMPARE(iconTileTop(QColor(0, 0, 0)), QColor(31, 31, 31));
  }

  void textMenuIcons_data()
  {
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("icon");
    QTest::newRow("cut") << int(TextMenuItem::cut) << u"content_cut"_s;
    QTest::newRow("copy") << int(TextMenuItem::copy) << u"content_copy"_s;
    QTest::newRow("paste") << int(TextMenuItem::paste) << u"content_paste"_s;
    QTest::newRow("select all") << int(TextMenuItem::selectAll) << u"select_all"_s;
    QTest::newRow("search the web") << int(TextMenuItem::searchWeb) << u"travel_explore"_s;
    QTest::newRow("share") << int(TextMenuItem::share) << u"ios_share"_s;
    QTest::newRow("look up") << int(TextMenuItem::lookUp) << u"manage_search"_s;
    QTest::newRow("custom") << int(TextMenuItem::other) << u"more_horiz"_s;
  }
  void textMenuIcons()
  {
    QFETCH(int, item);
    QFETCH(QString, icon);
    QCOMPARE(textMenuIcon(TextMenuItem(item)), icon);
  }

  void actionKeys()
  {
    const auto option = [](const QString& label, std::optional<QString> id) {
      ActionOption o;
      o.label = label;
      o.id = std::move(id);
      return o;
    };
    const QList<ActionOption> options{option(u"Mute"_s, std::nullopt), option(u"Delete"_s, u"x"_s),
                                      option(u"Remove"_s, u"x"_s)};
    QCOMPARE(options[0].key(), u"Mute"_s);
    QCOMPARE(indexOfKey(options, u"x"_s), 1); // equal keys: the first wins
    QCOMPARE(indexOfKey(options, u"Delete"_s), -1);
  }
};

QTEST_GUILESS_MAIN(TestKitRules)
#include "tst_kit_rules.moc"
