// The pieces of a message row on screen, in English and Persian: the footer's marks and time,
// the reply preview, reaction chips, the separator, system rows, the outlined pill, the select
// box, the compact row with its hover time, the sealed body's not-readable line, and the two
// gestures (leftward drag to answer, double click) driven by synthesised mouse and touch
// events. Sheets of each are kept for a person to look at.

#include "ui/view_shots.h"

#include <QPointingDevice>
#include <QSignalSpy>

#include <optional>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

// The views side by side over the page background; each test fills them through properties.
const char* const kPage = R"(
import QtQuick
import Quorel.Ui
import Quorel.Features.Chat

Rectangle {
    id: root
    width: 700
    height: 900
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    property var when: new Date(2024, 4, 2, 9, 5)
    property int replies: 0
    property int doubles: 0
    property int chipTaps: 0
    property string lastReaction
    readonly property color chosenColour: Theme.tokens.reactionChosen
    readonly property color cardColour: Theme.tokens.card
    readonly property color pageColour: Theme.tokens.background
    property int pillTaps: 0
    property int toggles: 0

    Column {
        id: column
        width: parent.width
        spacing: 6

        Rectangle {
            width: 330; height: 40; color: Theme.tokens.peerBubble; radius: 12
            x: 16
            BubbleFooter {
                objectName: "footer"
                anchors.centerIn: parent
                createdAt: root.when
            }
        }
        Quote {
            objectName: "quote"
            x: 16
            width: 330
            deletedText: S.t("This message was deleted", "این پیام حذف شده است")
        }
        Row {
            x: 16
            spacing: 6
            ReactionChip {
                objectName: "chip"
                reaction: ({ emoji: "👍", userIds: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12] })
                mine: true
                onTapped: root.chipTaps++
            }
            ReactionChip {
                objectName: "otherChip"
                reaction: ({ emoji: "🔥", userIds: [4, 5] })
            }
            OutlinedPill {
                objectName: "outlinedPill"
                onTapped: root.pillTaps++
                Text {
                    text: S.t("3 comments", "۳ نظر")
                    font: Theme.ts(13, 600)
                    color: Theme.tokens.peerBubbleLink
                }
            }
        }
        Item {
            width: parent.width
            height: chipRow.height

            MouseArea {
                objectName: "underChips"
                property int taps: 0
                anchors.fill: parent
                onClicked: taps++
            }
            ReactionChips {
                id: chipRow
                objectName: "chipRow"
                x: S.rtl ? parent.width - 16 - width : 16
                wrapWidth: 200
                rightToLeft: S.rtl
                reactions: [
                    { emoji: "👍", count: 12, mine: true },
                    { emoji: "🔥", count: 2, mine: false },
                    { emoji: "😂", count: 1, mine: false },
                    { emoji: "🎉", userIds: [4, 5, 6] },
                    { emoji: "❤️", count: 1, mine: true }
                ]
                onReact: emoji => { root.lastReaction = emoji; root.chipTaps++ }
            }
        }
        MessageSeparator {
            objectName: "separator"
            width: parent.width
            label: "2 May 2024"
            unread: true
        }
        SystemRow {
            objectName: "systemRow"
            width: parent.width
            text: S.t("Sara joined the group", "سارا به گروه پیوست")
        }
        SwipeReply {
            objectName: "swipe"
            width: parent.width
            height: 60
            onReply: root.replies++
            Rectangle {
                width: 300; height: 52; radius: 12; color: Theme.tokens.ownBubble
                x: parent.width - width - 16
                y: 4
                Text { anchors.centerIn: parent; text: S.t("Drag me", "بکشید"); color: Theme.tokens.ownBubbleText }
            }
        }
        DoubleClick {
            objectName: "doubleClick"
            width: parent.width
            height: 60
            armed: true
            onDoubleClicked: root.doubles++
            Rectangle {
                anchors.fill: parent; anchors.margins: 4; radius: 12; color: Theme.tokens.peerBubble
                MouseArea { objectName: "rowTap"; anchors.fill: parent; property int taps: 0; onClicked: taps++ }
            }
        }
        Row {
            x: 16
            SelectBox {
                objectName: "selectBox"
                trailing: S.rtl
                onToggleSelect: root.toggles++
            }
            Text { text: S.t("A message", "یک پیام"); color: Theme.tokens.text; font: Theme.ts(14) }
        }
        FlatRow {
            objectName: "flatFirst"
            width: parent.width
            firstInGroup: true
            name: S.t("Sara Ahmadi", "سارا احمدی")
            message: ({ createdAt: root.when, state: 0, starred: true })
            Text { text: S.t("Good morning", "صبح بخیر"); color: Theme.tokens.text; font: Theme.ts(15) }
        }
        FlatRow {
            objectName: "flatNext"
            width: parent.width
            name: S.t("Sara Ahmadi", "سارا احمدی")
            mine: true
            read: true
            message: ({ createdAt: root.when, state: 0, editedAt: root.when })
            Text { text: S.t("The designs are ready.", "طرح‌ها آماده‌اند."); color: Theme.tokens.text; font: Theme.ts(15) }
        }
        SealedText {
            objectName: "sealed"
            x: 16
            width: 400
            room: 50
            body: "e2e1:AAAA"
            color: Theme.tokens.text
        }
    }
}
)";

// One live copy of the page for one test: the constructor writes kPage to a file and shows it, the
// accessors find items by objectName and read the counters kept on the root. Members are destroyed
// in reverse order, so the host and its window go before the directory that holds their QML file.
// A new Page starts with its counters at 0, so tests compare totals, not differences.
struct Page
{
  QTemporaryDir dir;
  std::unique_ptr<ViewHost> host;

  // Tests check page.host before anything else, because root(), window() and item() dereference
  // it.
  Page(const QString& language, ThemeChoice theme = ThemeChoice::light)
  {
    QFile file(dir.filePath(u"Page.qml"_s));
    if (file.open(QIODevice::WriteOnly))
      file.write(kPage);
    // Closing flushes the text to disk before showView loads the file by name.
    file.close();
    host = showView(file.fileName(), theme, language);
  }
  QQuickItem* root() const { return host->item(); }
  QQuickWindow* window() const { return host->window.get(); }
  // Searches the whole page and takes the first match. Names that repeat inside components, such
  // as gutterTime in both flat rows, go through in(), which searches below one parent.
  QQuickItem* item(const QString& name) const
  {
    const QList<QQuickItem*> found = itemsNamed(root(), name);
    return found.isEmpty() ? nullptr : found.first();
  }
  // Null means that no such item exists at this moment, which swipeBadgeAtHalf uses to tell a
  // badge not yet made from a hidden one.
  QQuickItem* in(QQuickItem* parent, const QString& name) const
  {
    const QList<QQuickItem*> found = itemsNamed(parent, name);
    return found.isEmpty() ? nullptr : found.first();
  }
  // An unknown property name gives an invalid variant, which converts to 0, so a misspelt counter
  // looks like one that never rose.
  int count(const char* property) const { return root()->property(property).toInt(); }
  /// A point of `item` in window coordinates.
  static QPoint at(QQuickItem* item, QPointF local) { return item->mapToScene(local).toPoint(); }
};

/// Mouse presses and releases with timestamps of the test's choosing (QTest spaces clicks by
/// the platform's double-click interval).
struct Mouse
{
  QQuickWindow* window;
  // Milliseconds, carried from click to click within one Mouse, so the gaps given to click() add
  // up. Nothing waits in real time: a gap of 500 ms costs the test nothing.
  qint64 now = 10'000'000;

  // Hands the event straight to the window and returns once it is handled, so counters can be read
  // right after.
  void send(QEvent::Type type, Qt::MouseButton button, QPoint at)
  {
    // This is the state after the event: the button is held after a press and up after a release,
    // while the button argument names the one that changed in both cases.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? button : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), QPointF(at), QPointF(window->mapToGlobal(at)), button,
                      buttons, Qt::NoModifier, QPointingDevice::primaryPointingDevice());
    event.setTimestamp(quint64(now));
    QCoreApplication::sendEvent(window, &event);
  }
  /// A press `afterMs` after the last event, and its release 20 ms later.
  void click(QPoint at, qint64 afterMs, Qt::MouseButton button = Qt::LeftButton,
             QPoint releaseAt = {})
  {
    now += afterMs;
    send(QEvent::MouseButtonPress, button, at);
    now += 20;
    // A null point stands for no separate release point, so the release falls where the press was.
    // QPoint(0, 0) counts as null too.
    send(QEvent::MouseButtonRelease, button, releaseAt.isNull() ? at : releaseAt);
  }
};

// Made on first use and shared by the touch rows. The press, moves and release of a gesture must
// name the same device to belong to one sequence.
QPointingDevice* touchScreen()
{
  static QPointingDevice* device = QTest::createTouchDevice();
  return device;
}

} // namespace

// The tests build their own Page, set properties or send input, then read back properties,
// geometry methods or the root's counters. Items are reached by name and not through their C++ or
// QML types, so renaming an objectName, property or method shows up as a failed test, not as a
// build error. A plain QCOMPARE demands that the result holds at once; the QTRY forms wait where
// an animation or a later event brings it.
class TestBubbleViews : public QObject
{
  Q_OBJECT

private slots:
  // Qt Test runs this once before the other slots, ahead of the first Page.
  void initTestCase() { startViewTest(); }

  // Cases for the order of the footer's parts and the choice of its mark. The expected names run
  // from left to right as seen on screen; rows with mine false expect no mark part and an empty
  // icon name.
  void footer_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QVariantMap>("message");
    QTest::addColumn<bool>("mine");
    QTest::addColumn<bool>("read");
    QTest::addColumn<bool>("local");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QString>("mark");
    const QDateTime at(QDate(2024, 5, 2), QTime(9, 5));
    // The base message has none of the optional keys. The variants are copies with keys added,
    // because footer() derives pinned and edited from whether the key exists, not from its value.
    const QVariantMap plain{{u"createdAt"_s, at}, {u"state"_s, 0}};
    QVariantMap all = plain;
    all.insert(u"starred"_s, true);
    all.insert(u"pinnedAt"_s, at);
    all.insert(u"editedAt"_s, at);
    QVariantMap deletedEdited = plain;
    deletedEdited.insert(u"editedAt"_s, at);
    deletedEdited.insert(u"deleted"_s, true);
    QVariantMap failed = plain;
    failed.insert(u"state"_s, 2);
    const QStringList everything{u"star"_s, u"pin"_s, u"edited"_s, u"time"_s, u"mark"_s};
    // parts() reports what stands from left to right, so Persian expects the list reversed: mark,
    // time, edited, pin, star.
    QStringList everythingRtl = everything;
    std::reverse(everythingRtl.begin(), everythingRtl.end());
    QTest::newRow("others'") << u"en"_s << plain << false << true << false << QStringList{u"time"_s}
                             << QString();
    QTest::newRow("sent, not read") << u"en"_s << plain << true << false << false
                                    << QStringList{u"time"_s, u"mark"_s} << u"done"_s;
    QTest::newRow("read") << u"en"_s << plain << true << true << false
                          << QStringList{u"time"_s, u"mark"_s} << u"done_all"_s;
    QTest::newRow("local") << u"en"_s << plain << true << false << true
                           << QStringList{u"time"_s, u"mark"_s} << u"schedule"_s;
    // local is true here as well, which with state 0 gives schedule in the row above; state 2 has
    // to win over it.
    QTest::newRow("failed, not the clock") << u"en"_s << failed << true << false << true
                                           << QStringList{u"time"_s, u"mark"_s} << u"error"_s;
    QTest::newRow("starred, pinned, edited, own")
        << u"en"_s << all << true << false << false << everything << u"done"_s;
    QTest::newRow("the same in Persian, right to left")
        << u"fa"_s << all << true << true << false << everythingRtl << u"done_all"_s;
    // editedAt is present and would add the edited part, yet deleted leaves time as the sole one.
    QTest::newRow("deleted hides edited") << u"en"_s << deletedEdited << false << false << false
                                          << QStringList{u"time"_s} << QString();
  }
  void footer()
  {
    QFETCH(QString, language);
    QFETCH(QVariantMap, message);
    QFETCH(bool, mine);
    QFETCH(bool, read);
    QFETCH(bool, local);
    QFETCH(QStringList, order);
    QFETCH(QString, mark);
    Page page(language);
    QVERIFY(page.host);
    QQuickItem* footer = page.item(u"footer"_s);
    footer->setProperty("createdAt", message.value(u"createdAt"_s));
    footer->setProperty("deliveryState", message.value(u"state"_s));
    // The default gives the property a real false when the message lacks the key, in place of an
    // invalid variant.
    footer->setProperty("starred", message.value(u"starred"_s, false));
    footer->setProperty("pinned", message.contains(u"pinnedAt"_s));
    footer->setProperty("edited", message.contains(u"editedAt"_s));
    footer->setProperty("deleted", message.value(u"deleted"_s, false));
    footer->setProperty("mine", mine);
    footer->setProperty("read", read);
    footer->setProperty("local", local);
    QTRY_COMPARE(footer->property("timeText").toString(),
                 language == u"fa" ? u"۰۹:۰۵"_s : u"09:05"_s);
    QStringList parts;
    // The footer is held as a plain QQuickItem, so its own methods are called by name. The call
    // returns false if no method fits the name and argument types, hence the QVERIFY around it.
    QVERIFY(QMetaObject::invokeMethod(footer, "parts", Q_RETURN_ARG(QStringList, parts)));
    QCOMPARE(parts, order);
    QCOMPARE(footer->property("markIcon").toString(), mark);
    // The parts stand side by side within the footer, none over another, the marks centred
    // on one line.
    QRectF before;
    // Empty until the first icon is met. With star, pin, edited, time, mark the star sets it, the
    // pin is compared with the star and the mark with the pin; edited and time are text and are
    // skipped.
    std::optional<qreal> markCentre;
    for (const QString& name : parts) {
      QRectF rect;
      QVERIFY(QMetaObject::invokeMethod(footer, "partRect", Q_RETURN_ARG(QRectF, rect),
                                        Q_ARG(QString, name)));
      QVERIFY2(rect.width() > 0 && rect.height() > 0, qPrintable(name));
      // before starts as an empty rectangle whose right edge is 0, so the first part only has to
      // begin at 0 or later. The 0.01 absorbs rounding in the floating-point layout.
      QVERIFY2(rect.left() >= before.right() - 0.01, qPrintable(name));
      QVERIFY(rect.left() >= 0 && rect.right() <= footer->width() + 0.01);
      QVERIFY(rect.top() >= 0 && rect.bottom() <= footer->height() + 0.01);
      if (name != u"time" && name != u"edited") {
        if (markCentre)
          QCOMPARE(rect.center().y(), *markCentre);
        markCentre = rect.center().y();
      }
      before = rect;
    }
    // before now holds the rightmost part, and the footer must end exactly there, with no padding
    // after it.
    QCOMPARE(footer->width(), before.right());
  }

  // Cases for what the preview says about the message it answers. They run in English, so the
  // deletion line must match the English text the page passes as deletedText.
  void quote_data()
  {
    QTest::addColumn<QVariantMap>("parent");
    QTest::addColumn<bool>("nameShown");
    QTest::addColumn<QString>("text");
    // The empty map has no authorName either, so the name line must be hidden, not shown blank.
    QTest::newRow("not loaded: only …") << QVariantMap() << false << u"…"_s;
    // A body is still in the map but has to give way to the deletion line.
    QTest::newRow("deleted") << QVariantMap{{u"authorName"_s, u"Sara"_s},
                                            {u"deleted"_s, true},
                                            {u"body"_s, u"x"_s}}
                             << true << u"This message was deleted"_s;
    // With an empty body the attachment's name stands in, after a paper clip. attachments is JSON
    // in a string, not a list.
    QTest::newRow("file without caption")
        << QVariantMap{{u"authorName"_s, u"Sara"_s},
                       {u"body"_s, u""_s},
                       {u"attachments"_s, uR"([{"name":"Report.pdf","mime":"application/pdf"}])"_s}}
        << true << u"📎 Report.pdf"_s;
    // The two kinds of markup are treated differently: the asterisks are stripped, while the HTML
    // tags stay as typed characters.
    QTest::newRow("markup as plain text")
        << QVariantMap{{u"authorName"_s, u"Sara"_s}, {u"body"_s, u"**<b>today</b>**"_s}} << true
        << u"<b>today</b>"_s;
  }
  void quote()
  {
    QFETCH(QVariantMap, parent);
    QFETCH(bool, nameShown);
    QFETCH(QString, text);
    Page page(u"en"_s);
    QVERIFY(page.host);
    QQuickItem* quote = page.item(u"quote"_s);
    quote->setProperty("parentMessage", parent);
    QQuickItem* name = page.in(quote, u"quoteName"_s);
    QQuickItem* body = page.in(quote, u"quoteText"_s);
    QTRY_COMPARE(body->property("text").toString(), text);
    QCOMPARE(name->isVisible(), nameShown);
    if (nameShown)
      QCOMPARE(name->property("text").toString(), u"Sara"_s);
    // Never rich text: markup-looking text stays as it is.
    QCOMPARE(body->property("textFormat").toInt(), int(Qt::PlainText));
    // The signal is named by a string because the variable's static type, QQuickItem, doesn't
    // declare it. The spy has to exist before the click to count it.
    QSignalSpy opened(quote, SIGNAL(openParent()));
    QTest::mouseClick(page.window(), Qt::LeftButton, {}, Page::at(quote, {20, 10}));
    QCOMPARE(opened.count(), 1);
  }

  // The chip on the page lists twelve userIds and gives no count, so the number shown is the
  // length of that list, written in the digits of the language.
  void reactionCount_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("count");
    QTest::newRow("en") << u"en"_s << u"12"_s;
    QTest::newRow("fa") << u"fa"_s << u"۱۲"_s;
  }
  void reactionCount()
  {
    QFETCH(QString, language);
    QFETCH(QString, count);
    Page page(language);
    QVERIFY(page.host);
    QQuickItem* chip = page.item(u"chip"_s);
    QCOMPARE(page.in(chip, u"reactionCount"_s)->property("text").toString(), count);
    // The click enters through the window at scene coordinates and reaches the chip by normal
    // event delivery; the page's onTapped handler then raises the counter.
    QTest::mouseClick(page.window(), Qt::LeftButton, {}, Page::at(chip, {10, 8}));
    QCOMPARE(page.count("chipTaps"), 1);
    QQuickItem* pill = page.item(u"outlinedPill"_s);
    QTest::mouseClick(page.window(), Qt::LeftButton, {}, Page::at(pill, {14, 10}));
    QCOMPARE(page.count("pillTaps"), 1);
  }

  // The reactions drawn as one item: the counts in the language's digits, lines that wrap at
  // the width given and read from the reading side, a tap on a chip reacting with its emoji
  // and a press beside the chips left to what lies below.
  void chipRows_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("counts");
    // These follow the reactions of chipRow on the page, in order. The fourth has no count but
    // three userIds, hence 3. A change to the page's list needs the same change in both rows.
    QTest::newRow("en") << u"en"_s << QStringList{u"12"_s, u"2"_s, u"1"_s, u"3"_s, u"1"_s};
    QTest::newRow("fa") << u"fa"_s << QStringList{u"۱۲"_s, u"۲"_s, u"۱"_s, u"۳"_s, u"۱"_s};
  }
  // Reads the layout through countText and chipRect, compares pixels of a grabbed frame, then
  // clicks at points computed from the same rectangles. Those are in the item's own coordinates
  // and have to pass through mapToScene before they serve as window points.
  void chipRows()
  {
    QFETCH(QString, language);
    QFETCH(QStringList, counts);
    const bool rtl = language == u"fa";
    Page page(language);
    QVERIFY(page.host);
    QQuickItem* chips = page.item(u"chipRow"_s);
    QVERIFY(chips);
    QCOMPARE(chips->property("count").toInt(), counts.size());
    QList<QRectF> rects;
    for (int i = 0; i < counts.size(); ++i) {
      QString shown;
      QVERIFY(QMetaObject::invokeMethod(chips, "countText", Q_RETURN_ARG(QString, shown),
                                        Q_ARG(int, i)));
      QCOMPARE(shown, counts.at(i));
      QRectF rect;
      QVERIFY(
          QMetaObject::invokeMethod(chips, "chipRect", Q_RETURN_ARG(QRectF, rect), Q_ARG(int, i)));
      QVERIFY2(rect.width() > 20 && rect.height() > 16, qPrintable(QString::number(i)));
      QVERIFY(rect.left() >= 0 && rect.right() <= chips->width() + 0.01);
      QVERIFY(rect.top() >= 0 && rect.bottom() <= chips->height() + 0.01);
      rects << rect;
    }
    // Lines of at most 200 pixels, the item as wide as the widest; within a line the chips
    // follow each other 4 pixels apart in the reading direction, the first at the reading
    // side's edge.
    QVERIFY(chips->width() <= 200);
    int lines = 1;
    qreal widest = 0;
    for (int i = 0; i < rects.size(); ++i) {
      const QRectF& r = rects.at(i);
      widest = std::max(widest, r.right());
      // Chips on one line share their top, so a top below the previous chip's marks a new line.
      const bool startsLine = i == 0 || r.top() > rects.at(i - 1).top();
      if (startsLine) {
        if (i > 0) {
          ++lines;
          QVERIFY(r.top() >= rects.at(i - 1).bottom() + 4 - 0.01);
        }
        // A line begins at 0 when reading left to right and at the item's full width in Persian,
        // where each next chip goes to the left of the one before.
        QCOMPARE(rtl ? r.right() : r.left(), rtl ? chips->width() : 0.0);
      } else {
        const QRectF& before = rects.at(i - 1);
        QCOMPARE(rtl ? before.left() - r.right() : r.left() - before.right(), 4.0);
      }
    }
    QVERIFY2(lines >= 2, "five chips wrap at 200 pixels");
    // In English this is where the longest line ends. In Persian every line starts at the full
    // width, so the first chip of a line already reaches the maximum.
    QCOMPARE(chips->width(), widest);
    QCOMPARE(chips->height(), rects.last().bottom());

    // Own reactions in the chosen colour, the others on the card's.
    QTRY_VERIFY(page.window()->isExposed());
    const QImage shot = page.window()->grabWindow();
    // Samples the chip's fill 4 pixels in from its left edge at mid height. The grab is in device
    // pixels and the scene in logical ones, hence the factor: at a ratio of 2, scene point (30,
    // 100) is read at pixel (60, 200).
    const auto colourAt = [&](const QRectF& r) {
      const QPointF p = chips->mapToScene(QPointF(r.left() + 4, r.center().y()));
      return shot.pixelColor(int(p.x() * shot.devicePixelRatio()),
                             int(p.y() * shot.devicePixelRatio()));
    };
    // Sums the three channel differences and allows up to 23: differences of 7, 8 and 8 pass, 8, 8
    // and 8 do not. Alpha is not compared.
    const auto near = [](QColor a, QColor b) {
      return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                 std::abs(a.blue() - b.blue()) <
             24;
    };
    // The colours as they show over the page.
    const QColor pageColour = page.root()->property("pageColour").value<QColor>();
    // A grabbed pixel is already blended, so a translucent theme colour must be blended before
    // comparing. A channel of 1.0 at alpha 0.25 over a page value of 0.2 gives 0.25 + 0.15 = 0.4;
    // an opaque colour comes out unchanged.
    const auto over = [&](QColor c) {
      const qreal a = c.alphaF();
      return QColor::fromRgbF(c.redF() * a + pageColour.redF() * (1 - a),
                              c.greenF() * a + pageColour.greenF() * (1 - a),
                              c.blueF() * a + pageColour.blueF() * (1 - a));
    };
    const QColor chosen = over(page.root()->property("chosenColour").value<QColor>());
    const QColor card = over(page.root()->property("cardColour").value<QColor>());
    // In the page's list the first chip has mine true and the second mine false.
    QVERIFY2(near(colourAt(rects.at(0)), chosen),
             qPrintable(colourAt(rects.at(0)).name() + u" against "_s + chosen.name()));
    QVERIFY2(near(colourAt(rects.at(1)), card), qPrintable(colourAt(rects.at(1)).name()));

    // A tap on the second chip reacts with its emoji.
    QTest::mouseClick(page.window(), Qt::LeftButton, {}, Page::at(chips, rects.at(1).center()));
    QCOMPARE(page.count("chipTaps"), 1);
    QCOMPARE(page.root()->property("lastReaction").toString(), u"🔥"_s);
    // Between two chips the press reaches the area below; a press on a chip released off it
    // reacts with nothing.
    QQuickItem* under = page.item(u"underChips"_s);
    // The middle of the 4 pixel gap between the first two chips, which relies on both standing on
    // one line. In Persian the second chip is left of the first, so the gap starts at the second
    // one's right edge.
    const QPointF gap(rtl ? rects.at(1).right() + 2 : rects.at(0).right() + 2,
                      rects.at(0).center().y());
    QTest::mouseClick(page.window(), Qt::LeftButton, {}, Page::at(chips, gap), 300);
    QCOMPARE(under->property("taps").toInt(), 1);
    QTest::mousePress(page.window(), Qt::LeftButton, {}, Page::at(chips, rects.at(2).center()),
                      300);
    QTest::mouseRelease(page.window(), Qt::LeftButton, {}, Page::at(chips, gap), 20);
    // Still 1 from the tap on the second chip: neither the click in the gap nor the press dragged
    // off the third chip may add to it.
    QCOMPARE(page.count("chipTaps"), 1);
  }

  // Thousands of reactions lay out in one pass and are drawn only in the bands near the
  // window; the last chip still answers a tap.
  void thousandsOfChips()
  {
    Page page(u"en"_s);
    QVERIFY(page.host);
    QQuickItem* chips = page.item(u"chipRow"_s);
    QVariantList many;
    // The 200 symbols repeat, so the index is appended to make each text distinct. Counts run from
    // 1 to 7, and one chip in eleven is an own reaction.
    for (int i = 0; i < 5000; ++i)
      many.append(QVariantMap{{u"emoji"_s, QString(QChar(0x2600 + i % 200)) + QString::number(i)},
                              {u"count"_s, 1 + i % 7},
                              {u"mine"_s, i % 11 == 0}});
    chips->setProperty("reactions", many);
    QCOMPARE(chips->property("count").toInt(), 5000);
    QVERIFY(chips->height() > 20000);
    QTRY_VERIFY(page.window()->isExposed());
    (void)page.window()->grabWindow();
    // Read after the grab, because grabbing renders a frame and the bands depend on what that
    // frame needs.
    QList<QRectF> bands;
    QVERIFY(QMetaObject::invokeMethod(chips, "bands", Q_RETURN_ARG(QList<QRectF>, bands)));
    QVERIFY(!bands.isEmpty());
    // Only the rows near the window's 900 pixels are drawn.
    qreal drawn = 0;
    for (const QRectF& band : bands) {
      QVERIFY(band.height() <= 1024);
      drawn += band.height();
    }
    // The allowance is the window plus three bands, 900 + 3 * 1024 = 3972 pixels. With a height
    // above 20000, drawing the whole item can't pass.
    QVERIFY2(drawn <= 900 + 3 * 1024, qPrintable(QString::number(drawn)));
    QRectF last;
    QVERIFY(
        QMetaObject::invokeMethod(chips, "chipRect", Q_RETURN_ARG(QRectF, last), Q_ARG(int, 4999)));
    // Starts at -1, which is no chip's index, so an untouched value can't pass. The hit test is
    // called directly because the last chip lies far below the window, out of reach of a click.
    int at = -1;
    QVERIFY(QMetaObject::invokeMethod(chips, "chipAt", Q_RETURN_ARG(int, at),
                                      Q_ARG(QPointF, last.center())));
    QCOMPARE(at, 4999);
    QVERIFY(std::abs(last.bottom() - chips->height()) < 0.01);
    // Back to a few: drawn whole again.
    chips->setProperty("reactions",
                       QVariantList{QVariantMap{{u"emoji"_s, u"👍"_s}, {u"count"_s, 1}}});
    // An empty list means the item is not split at all; bands left over from the long list would
    // show up here.
    QVERIFY(QMetaObject::invokeMethod(chips, "bands", Q_RETURN_ARG(QList<QRectF>, bands)));
    QVERIFY(bands.isEmpty());
    QCOMPARE(chips->property("count").toInt(), 1);
  }

  void unreadStripAboveDayLabel()
  {
    Page page(u"fa"_s);
    QVERIFY(page.host);
    QQuickItem* separator = page.item(u"separator"_s);
    QQuickItem* strip = page.in(separator, u"unreadDivider"_s);
    QQuickItem* day = page.in(separator, u"dayLabel"_s);
    QVERIFY(strip->isVisible() && day->isVisible());
    // Both edges are taken to scene coordinates, as the two items need not share a parent. The
    // strip's bottom may touch the label's top but not pass it.
    QVERIFY(strip->mapToScene({0, strip->height()}).y() <= day->mapToScene({0, 0}).y());
  }

  // Mouse drags of the row, from `startX` (window pixels) by `moves`.
  void swipeByMouse_data()
  {
    // heldAt is the row's offset while the button is still down, negative to the left. The rows
    // fix the limits: 47 pixels is no reply and 48 is one, the offset stops at 72, and a press 20
    // pixels from either side of the 700 pixel page starts no drag.
    QTest::addColumn<int>("startX");
    QTest::addColumn<QList<int>>("moves");
    QTest::addColumn<qreal>("heldAt");
    QTest::addColumn<int>("replies");
    QTest::newRow("47 px") << 400 << QList<int>{-10, -30, -47} << -47.0 << 0;
    QTest::newRow("48 px") << 400 << QList<int>{-10, -30, -48} << -48.0 << 1;
    QTest::newRow("kept at 72") << 400 << QList<int>{-10, -60, -120} << -72.0 << 1;
    QTest::newRow("rightward moves nothing") << 400 << QList<int>{10, 40, 80} << 0.0 << 0;
    QTest::newRow("20 px from the right edge") << 680 << QList<int>{-10, -40, -80} << 0.0 << 0;
    QTest::newRow("20 px from the left edge") << 20 << QList<int>{-5, -10, -15} << 0.0 << 0;
    // Leftward answers in Persian as well: the gesture is not mirrored with the layout. The tag
    // has to begin with fa, since the test takes its language from it.
    QTest::newRow("fa: 48 px") << 400 << QList<int>{-10, -30, -48} << -48.0 << 1;
    QTest::newRow("fa: rightward (going back) moves nothing")
        << 400 << QList<int>{10, 40, 80} << 0.0 << 0;
  }
  // The held state is checked before the release, because the release both fires the reply and
  // resets the offset.
  void swipeByMouse()
  {
    QFETCH(int, startX);
    QFETCH(QList<int>, moves);
    QFETCH(qreal, heldAt);
    QFETCH(int, replies);
    Page page(QString::fromLatin1(QTest::currentDataTag()).startsWith(u"fa"_s) ? u"fa"_s : u"en"_s);
    QVERIFY(page.host);
    QQuickItem* swipe = page.item(u"swipe"_s);
    QQuickItem* row = page.in(swipe, u"swipeRow"_s);
    const int y = Page::at(swipe, {0, 30}).y();
    QTest::mousePress(page.window(), Qt::LeftButton, {}, QPoint(startX, y));
    // The moves are offsets from startX, not from the previous move: -10, -30, -48 put the pointer
    // at 390, 370 and 352.
    for (int dx : moves)
      QTest::mouseMove(page.window(), QPoint(startX + dx, y), 16);
    QCOMPARE(swipe->property("offset").toReal(), heldAt);
    QCOMPARE(row->x(), heldAt); // follows the pointer at once
    // The badge is made only while it shows: 18 pixels from the right edge, where the moved
    // row leaves room.
    QQuickItem* badge = page.in(swipe, u"replyBadge"_s);
    // A missing badge and a hidden one both count as not shown. At 0 it must be out of sight, at
    // -47 in view.
    QCOMPARE(badge && badge->isVisible(), heldAt < -6);
    if (badge)
      QCOMPARE(badge->x() + badge->width(), swipe->width() - 18);
    QTest::mouseRelease(page.window(), Qt::LeftButton, {}, QPoint(startX + moves.last(), y), 16);
    QCOMPARE(page.count("replies"), replies);
    // offset drops to 0 with the release while the row's x is animated back, so the first is
    // compared at once and the second is waited for.
    QCOMPARE(swipe->property("offset").toReal(), 0.0);
    QTRY_COMPARE(row->x(), 0.0); // eased back
  }

  void swipeBadgeAtHalf()
  {
    Page page(u"en"_s);
    QVERIFY(page.host);
    QQuickItem* swipe = page.item(u"swipe"_s);
    const int y = Page::at(swipe, {0, 30}).y();
    QTest::mousePress(page.window(), Qt::LeftButton, {}, QPoint(400, y));
    QTest::mouseMove(page.window(), QPoint(396, y), 16);
    QVERIFY(!page.in(swipe, u"replyBadge"_s)); // moved 4: not made
    QTest::mouseMove(page.window(), QPoint(376, y), 16);
    QQuickItem* badge = page.in(swipe, u"replyBadge"_s);
    QVERIFY(badge && badge->isVisible());
    // The badge grows with the share of the 48 pixel reply distance covered: from 400 to 376 is
    // 24, and 24 / 48 gives 0.5 for both scale and opacity.
    QCOMPARE(badge->scale(), 0.5);
    QCOMPARE(badge->opacity(), 0.5);
    QTest::mouseRelease(page.window(), Qt::LeftButton, {}, QPoint(376, y), 16);
    // 24 pixels is short of the reply distance, so letting go here answers nothing.
    QCOMPARE(page.count("replies"), 0);
  }

  // Total distances in pixels. 47 and 60 lie on either side of the reply distance, and the
  // rightward row is as long as the one that answers, so direction alone makes the difference.
  void swipeByTouch_data()
  {
    QTest::addColumn<int>("moveBy");
    QTest::addColumn<int>("replies");
    QTest::newRow("under the slop") << -15 << 0;
    QTest::newRow("47 px") << -47 << 0;
    QTest::newRow("60 px") << -60 << 1;
    QTest::newRow("rightward") << 60 << 0;
  }
  void swipeByTouch()
  {
    QFETCH(int, moveBy);
    QFETCH(int, replies);
    Page page(u"fa"_s);
    QVERIFY(page.host);
    QQuickItem* swipe = page.item(u"swipe"_s);
    const int y = Page::at(swipe, {0, 30}).y();
    // touchEvent returns a temporary that sends its points when it is destroyed at the end of the
    // statement, so the press, the moves and the release arrive as separate events.
    QTest::touchEvent(page.window(), touchScreen()).press(0, QPoint(400, y));
    const int steps = 6;
    // Splits the distance into six moves, as a finger would travel. For -47 the integer division
    // gives -7, -15, -23, -31, -39 and -47, so the last move ends exactly at the full distance.
    for (int i = 1; i <= steps; ++i)
      QTest::touchEvent(page.window(), touchScreen()).move(0, QPoint(400 + moveBy * i / steps, y));
    QTest::touchEvent(page.window(), touchScreen()).release(0, QPoint(400 + moveBy, y));
    QCOMPARE(page.count("replies"), replies);
    QTRY_COMPARE(page.in(swipe, u"swipeRow"_s)->x(), 0.0);
  }

  // Clicks as (ms from the last release to this one, x offset); `fired` double clicks.
  void doubleClick_data()
  {
    QTest::addColumn<QList<QList<int>>>("clicks");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("fired");
    // Offsets are measured from a common origin, so 50 and 120 are also the distances between the
    // two clicks. A pair counts at 400 ms and 50 pixels, and fails at 500 ms or at 120 pixels.
    QTest::newRow("400 ms, 50 px") << QList<QList<int>>{{100, 0}, {400, 50}} << Qt::LeftButton << 1;
    QTest::newRow("500 ms") << QList<QList<int>>{{100, 0}, {500, 0}} << Qt::LeftButton << 0;
    QTest::newRow("120 px") << QList<QList<int>>{{100, 0}, {100, 120}} << Qt::LeftButton << 0;
    // The second click completes a pair and uses it up. The third starts a new one and stays
    // without a partner here; in the next row a fourth completes it, giving 2.
    QTest::newRow("three clicks") << QList<QList<int>>{{100, 0}, {150, 0}, {150, 0}}
                                  << Qt::LeftButton << 1;
    QTest::newRow("four clicks") << QList<QList<int>>{{100, 0}, {150, 0}, {150, 0}, {150, 0}}
                                 << Qt::LeftButton << 2;
    QTest::newRow("right button") << QList<QList<int>>{{100, 0}, {100, 0}} << Qt::RightButton << 0;
  }
  void doubleClick()
  {
    QFETCH(QList<QList<int>>, clicks);
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, fired);
    Page page(u"en"_s);
    QVERIFY(page.host);
    QQuickItem* area = page.item(u"doubleClick"_s);
    QQuickItem* tap = page.item(u"rowTap"_s);
    const QPoint origin = Page::at(area, {200, 30});
    Mouse mouse{page.window()};
    // The data counts from release to release, while click() takes the time from release to press
    // and lets 20 ms pass before its own release. So 400 becomes 380 before the press plus 20
    // after it.
    for (const QList<int>& click : clicks)
      mouse.click(origin + QPoint(click[1], 0), click[0] - 20, button);
    QCOMPARE(page.count("doubles"), fired);
    // The row's own clicks all arrived, none held back.
    if (button == Qt::LeftButton)
      QCOMPARE(tap->property("taps").toInt(), clicks.size());
  }

  void doubleClickAfterDrag()
  {
    Page page(u"en"_s);
    QVERIFY(page.host);
    const QPoint at = Page::at(page.item(u"doubleClick"_s), {200, 30});
    Mouse mouse{page.window()};
    // A press and release 30 pixels apart is no click: the next click starts a pair.
    mouse.click(at, 100);
    // The press is on the same spot and its release comes 120 ms after the last one, so time and
    // place would allow a pair. Only the 30 pixels between press and release rule it out.
    mouse.click(at, 100, Qt::LeftButton, at + QPoint(30, 0));
    mouse.click(at, 100);
    // The drag pairs with neither the click before it nor the one after, and it also parts those
    // two from each other. The third press therefore starts the pair that the fourth completes.
    QCOMPARE(page.count("doubles"), 0);
    mouse.click(at, 100);
    QCOMPARE(page.count("doubles"), 1);
  }

  void selectBoxSlides()
  {
    Page page(u"en"_s);
    QVERIFY(page.host);
    QQuickItem* box = page.item(u"selectBox"_s);
    QCOMPARE(box->width(), 0.0);
    QVERIFY(!box->isVisible());
    box->setProperty("selecting", true);
    // 80 ms has to fall inside the slide, which is how the test tells an animation from a jump: a
    // width that is already 24 fails. An animation shorter than this wait would fail too.
    QTest::qWait(80);
    const qreal opening = box->width();
    QVERIFY2(opening > 0 && opening < 24, qPrintable(QString::number(opening)));
    QTRY_COMPARE(box->width(), 24.0);
    QCOMPARE(box->opacity(), 1.0);
    QTest::mouseClick(page.window(), Qt::LeftButton, {},
                      Page::at(page.in(box, u"selectTick"_s), {10, 10}));
    QCOMPARE(page.count("toggles"), 1);
    box->setProperty("selecting", false);
    // The box must also become invisible once it has closed, as it was before selecting was set.
    QTRY_COMPARE(box->width(), 0.0);
    QVERIFY(!box->isVisible());
  }

  // A box created with selecting already true must have its full width at once, so the width is
  // compared without waiting. A slide from 0 on creation would fail here.
  void selectBoxStandsOpenWhenFirstShown()
  {
    Page page(u"en"_s);
    QVERIFY(page.host);
    // The component borrows the page's engine, so page is declared first and outlives both the
    // component and the object made from it.
    QQmlComponent component(page.host->engine.get());
    component.setData("import Quorel.Features.Chat\nSelectBox { selecting: true }", QUrl());
    std::unique_ptr<QObject> made(component.create());
    // made keeps the ownership. The cast gives null when creation failed as well as when the
    // result is no item, and the component's error text is then printed.
    auto* box = qobject_cast<QQuickItem*>(made.get());
    QVERIFY2(box, qPrintable(component.errorString()));
    QCOMPARE(box->width(), 24.0);
  }

  void flatRowHoverTime_data()
  {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << u"en"_s;
    QTest::newRow("fa") << u"fa"_s;
  }
  // Follows one row through hover, tap and second tap. After a tap the pointer is moved away and
  // hovered awaited as false before the time is judged, because hovering alone shows it too.
  void flatRowHoverTime()
  {
    QFETCH(QString, language);
    Page page(language);
    QVERIFY(page.host);
    QQuickItem* first = page.item(u"flatFirst"_s);
    QQuickItem* next = page.item(u"flatNext"_s);
    QQuickItem* time = page.in(next, u"gutterTime"_s);
    QTest::mouseMove(page.window(), QPoint(5, 5)); // the pointer starts outside the rows
    QTRY_VERIFY(!next->property("hovered").toBool());
    // The first of a run shows the avatar and the name line, never the gutter time.
    QVERIFY(page.in(first, u"flatAvatar"_s)->isVisible());
    QVERIFY(page.in(first, u"flatNameLine"_s)->isVisible());
    QVERIFY(!page.in(first, u"gutterTime"_s)->isVisible());
    QVERIFY(!page.in(next, u"flatAvatar"_s)->isVisible());
    QVERIFY(!page.in(next, u"flatNameLine"_s)->isVisible());
    QVERIFY(!time->isVisible());
    // The text is filled in while the item is still hidden, so it can be compared before the
    // hover.
    QCOMPARE(time->property("text").toString(), language == u"fa" ? u"۰۹:۰۵"_s : u"09:05"_s);
    // Hovering shows it; leaving hides it.
    QTest::mouseMove(page.window(), Page::at(next, {next->width() / 2, 10}));
    QTRY_VERIFY(time->isVisible());
    QTest::mouseMove(page.window(), QPoint(5, 5));
    QTRY_VERIFY(!time->isVisible());
    // A tap pins it; a second tap hides it again.
    QTest::mouseClick(page.window(), Qt::LeftButton, {}, Page::at(next, {next->width() / 2, 10}));
    QTest::mouseMove(page.window(), QPoint(5, 5));
    QTRY_VERIFY(!next->property("hovered").toBool());
    // hovered is false by now, so only the tap can be keeping the time in view.
    QVERIFY(time->isVisible());
    // The 500 ms pass before the press and set this tap apart from the first one.
    QTest::mouseClick(page.window(), Qt::LeftButton, {}, Page::at(next, {next->width() / 2, 10}),
                      500);
    QTest::mouseMove(page.window(), QPoint(5, 5));
    QTRY_VERIFY(!next->property("hovered").toBool());
    QVERIFY(!time->isVisible());
    // The first of a run does not take the tap.
    QTest::mouseClick(page.window(), Qt::LeftButton, {}, Page::at(first, {first->width() / 2, 30}),
                      500);
    // The property is read in place of visibility: the gutter time is hidden in the first row of a
    // run, so its visibility would not reveal a tap that was taken.
    QVERIFY(!first->property("timeShown").toBool());
  }

  void sealedWithoutKeyShowsTheLine()
  {
    Page page(u"en"_s);
    QVERIFY(page.host);
    QQuickItem* sealed = page.item(u"sealed"_s);
    QQuickItem* line = page.in(sealed, u"sealedNotReadable"_s);
    QVERIFY(line->isVisible());
    // The sealed form is nowhere on screen.
    for (QQuickItem* item : itemsNamed(sealed, QString()))
      QVERIFY(!item->property("text").toString().contains(u"e2e1:"_s));
  }

  // Takes four pictures, each from a new Page, in the order English light, English dark, Persian
  // light, Persian dark. The properties set here bring the optional parts, such as the marks, the
  // open select box and the gutter time, into one picture.
  void screenshots()
  {
    QList<QImage> shots;
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      for (const ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
        Page page(language, theme);
        QVERIFY(page.host);
        const QDateTime at(QDate(2024, 5, 2), QTime(9, 5));
        QQuickItem* footer = page.item(u"footer"_s);
        footer->setProperty("createdAt", at);
        footer->setProperty("starred", true);
        footer->setProperty("pinned", true);
        footer->setProperty("edited", true);
        page.item(u"footer"_s)->setProperty("mine", true);
        page.item(u"footer"_s)->setProperty("read", true);
        const bool fa = language == u"fa";
        page.item(u"quote"_s)
            ->setProperty(
                "parentMessage",
                QVariantMap{
                    {u"authorName"_s, fa ? u"سارا احمدی"_s : u"Sara Ahmadi"_s},
                    {u"body"_s,
                     fa ? u"طرح‌ها را **امروز** می‌فرستم و فردا "
                          u"درباره‌ی "
                          u"جزئیات "
                          u"صحبت می‌کنیم تا همه چیز آماده باشد."_s
                        : u"I'll send the designs **today** and we can talk "
                          u"about the details tomorrow so everything is ready."_s}});
        page.item(u"selectBox"_s)->setProperty("selecting", true);
        page.item(u"selectBox"_s)->setProperty("selected", true);
        // Shows the gutter time without hovering, as the pointer is busy with the drag below.
        page.item(u"flatNext"_s)->setProperty("timeShown", true);
        // The row held mid-drag, badge half grown.
        QQuickItem* swipe = page.item(u"swipe"_s);
        const int y = Page::at(swipe, {0, 30}).y();
        QTest::mousePress(page.window(), Qt::LeftButton, {}, QPoint(400, y));
        QTest::mouseMove(page.window(), QPoint(360, y), 16);
        // Gives running animations, the select box's slide among them, time to advance before the
        // grab.
        QTest::qWait(400);
        shots << page.window()->grabWindow();
        // The release comes after the grab, since it would send the row back. It also ends the
        // press before the page is destroyed.
        QTest::mouseRelease(page.window(), Qt::LeftButton, {}, QPoint(360, y), 16);
      }
    }
    // Reached only if every page was shown: a failed QVERIFY returns from the slot, so no sheet
    // with missing pictures is kept.
    keepSheet(shots, 4, u"chat-bubble-parts"_s);
  }
};

// The class has Q_OBJECT and is defined in a .cpp, so its meta-object code is included below,
// after the definition it needs.
QUOREL_VIEW_TEST_MAIN(TestBubbleViews)
#include "tst_bubble_views.moc"
