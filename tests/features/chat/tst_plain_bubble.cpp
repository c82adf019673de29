// The common message bubble drawn as one item, on screen in English and Persian: how wide it
// gets within the row and the width limit, its corners for own and others' messages at the
// start of a run and further in, the name and the initials only where they belong, the via-bot
// and forwarded lines, big emoji without a frame, the footer at the end of the last line with
// the reactions wrapping before it, and the taps on the initials, the name, the forwarded line
// and the chips; MessageBubble using it for the common messages only, and the row's gestures
// (long press, secondary click, double tap, a finger's tap, taps on parts that take the press).

#include "features/chat/bubble_data.h"
#include "features/chat/qml/bubble_frame.h"
#include "features/chat/qml/plain_bubble.h"
#include "ui/view_shots.h"

#include <QAccessible>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QPointingDevice>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyleHints>

#include <cmath>

using namespace quorel;
using namespace quorel::chat;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

const char* const kPage = R"(
import QtQuick
import Quorel.Ui
import Quorel.Features.Chat

Rectangle {
    id: root
    width: 1000
    height: 700
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    property int authorTaps: 0
    property string lastReaction
    property string forwardedFrom
    // Stands in for the chat page's BubbleActions.
    readonly property QtObject actions: QtObject {
        function openForwardSource(from) { root.forwardedFrom = from.author_name }
    }

    PlainBubble {
        objectName: "plain"
        x: 12
        y: 12
        onAuthorTap: root.authorTaps++
        onReact: emoji => root.lastReaction = emoji
    }
}
)";

const QString kShort = u"Lunch at one?"_s;
const QString kLong = QString(u"a fairly long sentence about nothing much "_s).repeated(12);
const QString kShortFa = u"ناهار ساعت یک؟"_s;

struct Page
{
  QTemporaryDir dir;
  std::unique_ptr<ViewHost> host;

  explicit Page(const QString& language, ThemeChoice theme = ThemeChoice::light)
  {
    QFile file(dir.filePath(u"Page.qml"_s));
    if (file.open(QIODevice::WriteOnly))
      file.write(kPage);
    file.close();
    host = showView(file.fileName(), theme, language);
  }
  QQuickItem* root() const { return host->item(); }
  PlainBubble* bubble() const { return qobject_cast<PlainBubble*>(itemNamed(root(), u"plain"_s)); }
  QQuickItem* part(const QString& name) const { return itemNamed(bubble(), name); }
  static QRectF rectIn(QQuickItem* item, QQuickItem* in)
  {
    return item->mapRectToItem(in, QRectF(0, 0, item->width(), item->height()));
  }
};

db::Message textMessage(const QString& body, int reactions = 0)
{
  db::Message m;
  m.roomId = 1;
  m.seq = 40;
  m.authorId = 7;
  m.authorName = u"Sara"_s;
  m.kind = u"text"_s;
  m.body = body;
  m.attachments = u"[]"_s;
  m.mentions = u"[]"_s;
  m.localFiles = u"[]"_s;
  m.clientMsgId = u"c40"_s;
  m.createdAt = QDateTime(QDate(2026, 3, 1), QTime(9, 5));
  QJsonArray list;
  for (int i = 0; i < reactions; ++i)
    list.append(
        QJsonObject{{"emoji", QString(QChar(0x2600 + i))}, {"user_ids", QJsonArray{2, 3 + i}}});
  m.reactions = QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
  return m;
}

/// Fills the page's bubble and waits until it has laid out its text and footer.
bool show(Page& page, const db::Message& m, bool mine, bool first, bool rtl, qreal rowWidth,
          qreal limit, bool selecting = false, bool tapsAuthor = true)
{
  const BubbleData b = deriveBubble(
      m,
      {.mine = mine, .firstInGroup = first, .rightToLeft = rtl, .myId = 1, .author = std::nullopt});
  if (!b.plain)
    return false;
  PlainBubble* bubble = page.bubble();
  bubble->setRowWidth(rowWidth);
  bubble->setWidthLimit(limit);
  bubble->setMine(mine);
  bubble->setFirstInGroup(first);
  bubble->setSelecting(selecting);
  bubble->setTapsAuthor(tapsAuthor);
  bubble->setBubble(QVariant::fromValue(b));
  return QTest::qWaitFor([&] {
    QQuickItem* footer = page.part(u"bubbleFooter"_s);
    return footer && !footer->property("timeText").toString().isEmpty() && bubble->height() > 0;
  });
}

/// The visible item named `name` below `item`, or null.
struct ChatOnScreenLike
{
  static QQuickItem* visibleNamed(QQuickItem* item, const QString& name)
  {
    for (QQuickItem* i : itemsNamed(item, name))
      if (i->isVisible())
        return i;
    return nullptr;
  }
};

/// A MessageBubble of `m` (others', a run's first) on the page, in place of its PlainBubble.
std::unique_ptr<QObject> messageBubble(Page& page, const db::Message& m, const QVariantMap& flags)
{
  const BubbleData b = deriveBubble(m, {.firstInGroup = true, .myId = 1});
  QVariantMap properties{{u"bubble"_s, QVariant::fromValue(b)},
                         {u"message"_s, QVariantMap{{u"seq"_s, m.seq},
                                                    {u"kind"_s, m.kind},
                                                    {u"body"_s, m.body},
                                                    {u"meta"_s, m.meta},
                                                    {u"authorName"_s, m.authorName},
                                                    {u"createdAt"_s, m.createdAt}}},
                         {u"firstInGroup"_s, true},
                         {u"roomType"_s, u"group"_s},
                         {u"widthLimit"_s, 640.0}};
  properties.insert(flags);
  QQmlComponent component(qmlEngine(page.root()));
  component.setData("import QtQuick\nimport Quorel.Features.Chat\nMessageBubble { width: 1000 }",
                    QUrl());
  std::unique_ptr<QObject> object(component.createWithInitialProperties(properties));
  if (auto* row = qobject_cast<QQuickItem*>(object.get())) {
    page.bubble()->setVisible(false);
    row->setParentItem(page.root());
    row->setY(300);
  } else {
    qWarning("%s", qPrintable(component.errorString()));
  }
  return object;
}

/// Presses and releases with time stamps of the test's choosing.
struct Pointer
{
  QQuickWindow* window;
  qint64 now = 10'000'000;

  void send(QEvent::Type type, Qt::MouseButton button, QPoint at)
  {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? button : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), QPointF(at), QPointF(window->mapToGlobal(at)), button,
                      buttons, Qt::NoModifier, QPointingDevice::primaryPointingDevice());
    event.setTimestamp(quint64(now));
    QCoreApplication::sendEvent(window, &event);
  }
  void click(QPoint at, qint64 afterMs, Qt::MouseButton button = Qt::LeftButton)
  {
    now += afterMs;
    send(QEvent::MouseButtonPress, button, at);
    now += 20;
    send(QEvent::MouseButtonRelease, button, at);
  }
};

QPointingDevice* touchScreen()
{
  static QPointingDevice* device = QTest::createTouchDevice();
  return device;
}

} // namespace

class TestPlainBubble : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  // A name too long for its bubble is cut with an ellipsis; the cut one is drawn again in the
  // next window after the first has closed (and its render thread with it, the fonts that
  // thread had shaped with gone too).
  void cutNameInTheNextWindow()
  {
    db::Message m = textMessage(kShort);
    m.authorName = u"Alexandria Konstantinopoulou Wetherspoon"_s;
    for (int window = 0; window < 3; ++window) {
      Page page(u"en"_s);
      QVERIFY(show(page, m, false, true, false, 220, 640));
      QQuickItem* name = page.part(u"bubbleName"_s);
      QVERIFY(name);
      QVERIFY2(name->width() + 1 < name->implicitWidth(), "the name is cut");
      const QImage shot = page.host->window->grabWindow();
      const QRect box = Page::rectIn(name, page.root()).toAlignedRect() & shot.rect();
      QVERIFY(!box.isEmpty());
      // Ink: pixels far from the label's background (its first pixel, above the letters).
      const QColor ground = shot.pixelColor(box.topLeft());
      int ink = 0;
      for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
          const QColor c = shot.pixelColor(x, y);
          ink += std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                     std::abs(c.blue() - ground.blue()) >
                 120;
        }
      QVERIFY2(ink > 40, qPrintable(u"window %1: %2 pixels of ink"_s.arg(window).arg(ink)));
    }
  }

  void layout_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("mine");
    QTest::addColumn<bool>("first");
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("reactions");
    QTest::addColumn<bool>("selecting");
    QTest::addColumn<double>("rowWidth");
    QTest::addColumn<double>("limit");
    QTest::addColumn<double>("maxWidth");
    // The corner drawn small (5), or "" for four round ones.
    QTest::addColumn<QString>("smallCorner");
    // The text takes the whole width it may.
    QTest::addColumn<bool>("fills");
    // The widest column: the 640 limit less the insets; a narrow row less its insets, the
    // avatar's slot and a check box.
    QTest::newRow("en others first short")
        << u"en"_s << false << true << kShort << 0 << false << 1000.0 << 640.0 << 614.0
        << u"radiusTopLeft"_s << false;
    QTest::newRow("en others later long") << u"en"_s << false << false << kLong << 0 << false
                                          << 1000.0 << 640.0 << 614.0 << QString() << true;
    QTest::newRow("en mine first short")
        << u"en"_s << true << true << kShort << 2 << false << 1000.0 << 640.0 << 614.0
        << u"radiusTopRight"_s << false;
    QTest::newRow("en mine later long, narrow row")
        << u"en"_s << true << false << kLong << 0 << false << 400.0 << 640.0 << 350.0 << QString()
        << true;
    QTest::newRow("en others first long, narrow row selecting")
        << u"en"_s << false << true << kLong << 1 << true << 400.0 << 640.0 << 282.0
        << u"radiusTopLeft"_s << true;
    QTest::newRow("fa others first short")
        << u"fa"_s << false << true << kShortFa << 2 << false << 1000.0 << 640.0 << 614.0
        << u"radiusTopRight"_s << false;
    QTest::newRow("fa mine first short") << u"fa"_s << true << true << kShortFa << 0 << false
                                         << 1000.0 << 640.0 << 614.0 << u"radiusTopLeft"_s << false;
    QTest::newRow("fa others later long, limit 495")
        << u"fa"_s << false << false << kLong << 3 << false << 1440.0 << 495.0 << 469.0 << QString()
        << true;
    QTest::newRow("fa mine later long") << u"fa"_s << true << false << kLong << 0 << false << 1000.0
                                        << 640.0 << 614.0 << QString() << true;
  }
  void layout()
  {
    QFETCH(QString, language);
    QFETCH(bool, mine);
    QFETCH(bool, first);
    QFETCH(QString, body);
    QFETCH(int, reactions);
    QFETCH(bool, selecting);
    QFETCH(double, rowWidth);
    QFETCH(double, limit);
    QFETCH(double, maxWidth);
    QFETCH(QString, smallCorner);
    QFETCH(bool, fills);
    const bool rtl = language == u"fa";
    Page page(language);
    QVERIFY(page.host);
    QVERIFY(show(page, textMessage(body, reactions), mine, first, rtl, rowWidth, limit, selecting));
    PlainBubble* bubble = page.bubble();
    QCOMPARE(bubble->maxWidth(), maxWidth);

    // The box: after the avatar's slot for others, at the bubble's bottom.
    QQuickItem* box = page.part(u"bubbleBox"_s);
    QVERIFY(box);
    QCOMPARE(box->x(), mine ? 0.0 : 44.0);
    QCOMPARE(box->y() + box->height(), bubble->height());
    QCOMPARE(bubble->width(), box->x() + box->width());
    const qreal column = box->width() - 26;
    QVERIFY(column <= maxWidth + 0.01);
    if (fills)
      QCOMPARE(column, maxWidth);
    else
      QVERIFY2(column < maxWidth / 2, qPrintable(QString::number(column)));

    // The frame fills the box (a painted one stands in under the software renderer); the
    // small corner follows the reading direction.
    auto* frame = qobject_cast<BubbleFrame*>(page.part(u"bubbleFrame"_s));
    QVERIFY(frame);
    QCOMPARE(frame->size(), box->size());
    QQuickItem* soft = page.part(u"bubbleSoftFrame"_s);
    QVERIFY(frame->isVisible() != (soft != nullptr));
    if (soft)
      QCOMPARE(soft->size(), box->size());
    for (const char* corner :
         {"radiusTopLeft", "radiusTopRight", "radiusBottomLeft", "radiusBottomRight"})
      QCOMPARE(frame->property(corner).toDouble(), corner == smallCorner ? 5.0 : 18.0);

    // The initials on a run's first message of others only, 36 round at the bottom left.
    QQuickItem* avatar = page.part(u"bubbleAvatar"_s);
    QCOMPARE(avatar != nullptr, !mine && first);
    if (avatar) {
      QCOMPARE(avatar->size(), QSizeF(36, 36));
      QCOMPARE(avatar->position(), QPointF(0, bubble->height() - 36));
      QCOMPARE(avatar->property("text").toString(), u"S"_s);
    }

    // The name on every message of others, first at the reading side.
    QQuickItem* name = page.part(u"bubbleName"_s);
    QCOMPARE(name != nullptr, !mine);
    if (name) {
      const QRectF r = Page::rectIn(name, box);
      QCOMPARE(r.top(), 8.0);
      QCOMPARE(rtl ? r.right() : r.left(), rtl ? box->width() - 13 : 13.0);
      QCOMPARE(name->property("text").toString(), u"Sara"_s);
    }

    // The text across the column, under the name.
    QQuickItem* text = page.part(u"bubbleText"_s);
    QVERIFY(text);
    const QRectF t = Page::rectIn(text, box);
    QCOMPARE(t.left(), 13.0);
    QCOMPARE(t.width(), column);
    QCOMPARE(t.top(), name ? Page::rectIn(name, box).bottom() : 8.0);

    // The footer at the end of the last line, 6 above the box's bottom; the reactions at the
    // start of that line, 8 before the footer at least, centred on the same line.
    QQuickItem* footer = page.part(u"bubbleFooter"_s);
    const QRectF f = Page::rectIn(footer, box);
    QCOMPARE(rtl ? f.left() : f.right(), rtl ? 13.0 : box->width() - 13);
    QVERIFY(f.top() >= t.bottom() + 2 - 0.01);
    QQuickItem* chips = page.part(u"bubbleReactions"_s);
    QCOMPARE(chips != nullptr, reactions > 0);
    qreal lineBottom = f.bottom();
    if (chips) {
      QCOMPARE(chips->property("count").toInt(), reactions);
      const QRectF c = Page::rectIn(chips, box);
      QCOMPARE(rtl ? c.right() : c.left(), rtl ? box->width() - 13 : 13.0);
      QVERIFY(rtl ? c.left() >= f.right() + 8 - 0.01 : c.right() <= f.left() - 8 + 0.01);
      QCOMPARE(c.center().y(), f.center().y());
      QVERIFY(c.top() >= t.bottom() + 2 - 0.01);
      lineBottom = std::max(lineBottom, c.bottom());
    }
    QCOMPARE(lineBottom, box->height() - 6);
  }

  // The via-bot and forwarded lines stand between the name and the text, in that order, at
  // the reading side: icon first, the text after it in the interface's language, the handle
  // isolated left to right (its "@" stays in front in Persian) and the name in its own
  // direction.
  void leadLines_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("mine");
    QTest::addColumn<QString>("meta");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QStringList>("texts");
    const QString both =
        uR"({"via_bot":{"username":"gifbot"},"forwarded_from":{"author_name":"Kian"}})"_s;
    QTest::newRow("en others, both")
        << u"en"_s << false << both
        << QStringList{u"bubbleName"_s, u"bubbleViaBot"_s, u"bubbleForwarded"_s, u"bubbleText"_s}
        << QStringList{u"via \u2066@gifbot\u2069"_s, u"Forwarded from \u2068Kian\u2069"_s};
    QTest::newRow("en mine, forwarded")
        << u"en"_s << true << uR"({"forwarded_from":{"author_name":"Kian"}})"_s
        << QStringList{u"bubbleForwarded"_s, u"bubbleText"_s}
        << QStringList{u"Forwarded from \u2068Kian\u2069"_s};
    QTest::newRow("en others, via a bot without a name")
        << u"en"_s << false << uR"({"via_bot":{}})"_s
        << QStringList{u"bubbleName"_s, u"bubbleViaBot"_s, u"bubbleText"_s}
        << QStringList{u"via \u2066@\u2069"_s};
    QTest::newRow("fa others, both")
        << u"fa"_s << false << both
        << QStringList{u"bubbleName"_s, u"bubbleViaBot"_s, u"bubbleForwarded"_s, u"bubbleText"_s}
        << QStringList{u"توسط \u2066@gifbot\u2069"_s, u"بازارسال از \u2068Kian\u2069"_s};
  }
  void leadLines()
  {
    QFETCH(QString, language);
    QFETCH(bool, mine);
    QFETCH(QString, meta);
    QFETCH(QStringList, order);
    QFETCH(QStringList, texts);
    const bool rtl = language == u"fa";
    Page page(language);
    QVERIFY(page.host);
    db::Message m = textMessage(kShort);
    m.meta = meta;
    QVERIFY(show(page, m, mine, true, rtl, 1000, 640));
    QQuickItem* box = page.part(u"bubbleBox"_s);
    QVERIFY(page.part(u"bubbleFrame"_s));
    qreal top = 8;
    int line = 0;
    for (const QString& name : order) {
      QQuickItem* part = page.part(name);
      QVERIFY2(part, qPrintable(name));
      const QRectF r = Page::rectIn(part, box);
      QVERIFY2(r.top() >= top - 0.01, qPrintable(name));
      top = r.bottom();
      // At the reading side of the column.
      if (name != u"bubbleText")
        QCOMPARE(rtl ? r.right() : r.left(), rtl ? box->width() - 13 : 13.0);
      if (name == u"bubbleViaBot" || name == u"bubbleForwarded") {
        QCOMPARE(part->property("text").toString(), texts.value(line++));
        QVERIFY(r.width() > 40 && r.width() <= box->width() - 26 + 0.01);
      }
    }
    QCOMPARE(line, texts.size());
    // The column is at least as wide as the forwarded line, which is not cut.
    if (QQuickItem* forwarded = page.part(u"bubbleForwarded"_s))
      QVERIFY(box->width() - 26 >= std::ceil(forwarded->width()) - 0.01);
    // A plain text again: the lines are gone.
    QVERIFY(show(page, textMessage(kShort), mine, true, rtl, 1000, 640));
    QVERIFY(!page.part(u"bubbleViaBot"_s));
    QVERIFY(!page.part(u"bubbleForwarded"_s));
  }

  // A message that quotes a post shows the post's card (its room's name and text), not a
  // stand-in, above the text.
  void aQuotedPostIsItsCard()
  {
    Page page(u"en"_s);
    QVERIFY(page.host);
    db::Message m = textMessage(kShort, 2);
    m.meta =
        uR"({"quote":{"room_id":5,"seq":2,"room_name":"Daily news","body":"The river at dawn"}})"_s;
    const BubbleData b =
        deriveBubble(m, {.mine = false, .firstInGroup = true, .rightToLeft = false, .myId = 1});
    QVERIFY(!b.plain);
    QQmlComponent component(qmlEngine(page.root()));
    component.setData("import QtQuick\nimport Quorel.Features.Chat\nMessageBubble { width: 1000 }",
                      QUrl());
    std::unique_ptr<QObject> object(component.createWithInitialProperties(
        {{u"bubble"_s, QVariant::fromValue(b)},
         {u"message"_s, QVariantMap{{u"seq"_s, m.seq},
                                    {u"kind"_s, m.kind},
                                    {u"body"_s, m.body},
                                    {u"meta"_s, m.meta},
                                    {u"authorName"_s, m.authorName},
                                    {u"createdAt"_s, m.createdAt}}},
         {u"firstInGroup"_s, true},
         {u"read"_s, true},
         {u"roomType"_s, u"group"_s},
         {u"widthLimit"_s, 640.0}}));
    auto* row = qobject_cast<QQuickItem*>(object.get());
    QVERIFY2(row, qPrintable(component.errorString()));
    row->setParentItem(page.root());
    page.bubble()->setVisible(false);
    QQuickItem* card = nullptr;
    QVERIFY(QTest::qWaitFor([&] {
      card = itemNamed(itemNamed(row, u"bubbleQuote"_s), u"quote-card"_s);
      return card && card->height() > 0;
    }));
    QStringList texts;
    for (QQuickItem* item : card->childItems())
      for (QQuickItem* line : item->childItems())
        texts << line->property("text").toString();
    QVERIFY2(texts.contains(u"Daily news"_s), qPrintable(texts.join(u'|')));
    QVERIFY(texts.contains(u"The river at dawn"_s));
    // No stand-in is left for it.
    for (QQuickItem* item : itemsNamed(row, QString()))
      QVERIFY(item->property("name").toString() != u"Quote"_s);
  }

  // The answered message's preview stands after the lines above it and before the text, at
  // the reading side, as wide as its name or text up to the column; a long text is cut after
  // two lines. A tap on it is told to the row.
  void replyPreview_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QVariantMap>("parent");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fills");
    QTest::newRow("en not loaded") << u"en"_s << QVariantMap() << QString() << u"…"_s << false;
    QTest::newRow("en short") << u"en"_s
                              << QVariantMap{{u"authorName"_s, u"Kian"_s}, {u"body"_s, u"yes"_s}}
                              << u"Kian"_s << u"yes"_s << false;
    QTest::newRow("en long, markup")
        << u"en"_s
        << QVariantMap{{u"authorName"_s, u"Kian"_s}, {u"body"_s, u"**"_s + kLong + u"**"_s}}
        << u"Kian"_s << kLong << true;
    QTest::newRow("fa deleted") << u"fa"_s
                                << QVariantMap{{u"authorName"_s, u"Kian"_s},
                                               {u"body"_s, u"x"_s},
                                               {u"deleted"_s, true}}
                                << u"Kian"_s << u"این پیام حذف شده است"_s << false;
    QTest::newRow("fa long") << u"fa"_s
                             << QVariantMap{{u"authorName"_s, u"کیان"_s},
                                            {u"body"_s, kShortFa.repeated(30)}}
                             << u"کیان"_s << kShortFa.repeated(30) << true;
  }
  void replyPreview()
  {
    QFETCH(QString, language);
    QFETCH(QVariantMap, parent);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(bool, fills);
    const bool rtl = language == u"fa";
    Page page(language);
    QVERIFY(page.host);
    db::Message m = textMessage(kShort);
    m.parentSeq = 3;
    m.meta = uR"({"forwarded_from":{"author_name":"Kian"}})"_s;
    page.bubble()->setParentMessage(parent);
    QVERIFY(show(page, m, false, true, rtl, 700, 640));
    QQuickItem* box = page.part(u"bubbleBox"_s);
    QQuickItem* reply = page.part(u"bubbleReply"_s);
    QVERIFY(reply);
    QCOMPARE(reply->property("name").toString(), name);
    QCOMPARE(reply->property("text").toString(), text);
    const QRectF r = Page::rectIn(reply, box);
    const QRectF forwarded = Page::rectIn(page.part(u"bubbleForwarded"_s), box);
    const QRectF t = Page::rectIn(page.part(u"bubbleText"_s), box);
    QCOMPARE(r.top(), forwarded.bottom() + 4);
    QCOMPARE(t.top(), r.bottom());
    QCOMPARE(rtl ? r.right() : r.left(), rtl ? box->width() - 13 : 13.0);
    const qreal column = box->width() - 26;
    QCOMPARE(r.width() >= column - 0.01, fills);
    QVERIFY(r.width() <= column + 0.01);
    // Two lines at most: the name's line and two of the text, the insets and the room below.
    QVERIFY2(r.height() < 6 + 3 * 22 + 12, qPrintable(QString::number(r.height())));
    if (fills)
      QVERIFY2(r.height() > 6 + 2 * 14 + 12, qPrintable(QString::number(r.height())));
    const QPointF on = page.bubble()->mapFromItem(reply, QPointF(10, 10));
    QVERIFY(page.bubble()->replyAt(on));
    QVERIFY(!page.bubble()->replyAt(page.bubble()->mapFromItem(reply, QPointF(10, -30))));
    // The message loads later: its preview follows.
    page.bubble()->setParentMessage({{u"authorName"_s, u"Sara"_s}, {u"body"_s, u"later"_s}});
    QCOMPARE(reply->property("text").toString(), u"later"_s);
    QCOMPARE(reply->property("name").toString(), u"Sara"_s);
  }

  // Big emoji stand without a frame, at the reading side with 4 on both sides; the footer's
  // line under them is inset 8 at both ends, and the name stays on others' messages.
  void bigEmoji_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("mine");
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("reactions");
    QTest::addColumn<int>("size");
    QTest::newRow("en others, one") << u"en"_s << false << u"😀"_s << 0 << 48;
    QTest::newRow("en mine, three with reactions") << u"en"_s << true << u"🎉🎉🎉"_s << 2 << 38;
    QTest::newRow("fa others, five") << u"fa"_s << false << u"😀😀😀😀😀"_s << 1 << 30;
    QTest::newRow("fa mine, one") << u"fa"_s << true << u" 😀 "_s << 0 << 48;
  }
  void bigEmoji()
  {
    QFETCH(QString, language);
    QFETCH(bool, mine);
    QFETCH(QString, body);
    QFETCH(int, reactions);
    QFETCH(int, size);
    const bool rtl = language == u"fa";
    Page page(language);
    QVERIFY(page.host);
    QVERIFY(show(page, textMessage(body, reactions), mine, true, rtl, 1000, 640));
    PlainBubble* bubble = page.bubble();
    QCOMPARE(bubble->maxWidth(), 640.0);
    QVERIFY(!page.part(u"bubbleFrame"_s));
    QVERIFY(!page.part(u"bubbleSoftFrame"_s));
    QVERIFY(!page.part(u"bubbleText"_s));
    QQuickItem* box = page.part(u"bubbleBox"_s);
    QQuickItem* emoji = page.part(u"bigEmoji"_s);
    QVERIFY(emoji);
    QCOMPARE(emoji->property("text").toString(), body.trimmed());
    const QRectF e = Page::rectIn(emoji, box);
    QCOMPARE(rtl ? box->width() - e.right() : e.left(), 4.0);
    QVERIFY(e.height() >= size);
    QQuickItem* name = page.part(u"bubbleName"_s);
    QCOMPARE(name != nullptr, !mine);
    QCOMPARE(e.top(), name ? Page::rectIn(name, box).bottom() : 0.0);
    // The footer's line: 2 below the emoji, inset 8, 4 above the box's bottom.
    const QRectF f = Page::rectIn(page.part(u"bubbleFooter"_s), box);
    QCOMPARE(rtl ? f.left() : f.right(), rtl ? 8.0 : box->width() - 8);
    QVERIFY(f.top() >= e.bottom() + 2 - 0.01);
    qreal lineBottom = f.bottom();
    QQuickItem* chips = page.part(u"bubbleReactions"_s);
    QCOMPARE(chips != nullptr, reactions > 0);
    if (chips) {
      const QRectF c = Page::rectIn(chips, box);
      QCOMPARE(rtl ? c.right() : c.left(), rtl ? box->width() - 8 : 8.0);
      QCOMPARE(c.center().y(), f.center().y());
      lineBottom = std::max(lineBottom, c.bottom());
    }
    QCOMPARE(lineBottom, box->height() - 4);
    // As wide as the widest of the name, the emoji with their room and the footer's line.
    qreal widest = std::ceil(e.width() + 8);
    if (name)
      widest = std::max(widest, std::ceil(name->width()));
    widest = std::max(widest, std::ceil(f.width() + 16 + (chips ? chips->width() + 8 : 0)));
    QCOMPARE(box->width(), widest);
    QCOMPARE(bubble->width(), box->x() + box->width());
    // A text of the same row again: framed once more, the frame under the text.
    QVERIFY(show(page, textMessage(u"back"_s), mine, true, rtl, 1000, 640));
    QVERIFY(!page.part(u"bigEmoji"_s));
    QQuickItem* frame = page.part(u"bubbleFrame"_s);
    QVERIFY(frame);
    QVERIFY(frame->z() < page.part(u"bubbleText"_s)->z());
  }

  // A deleted message says so in place of its text, in the interface's language; the line
  // starts at the frame's left in both languages, as the sections put it.
  void deletedLine_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("mine");
    QTest::addColumn<QString>("shown");
    QTest::newRow("en others") << u"en"_s << false << u"This message was deleted"_s;
    QTest::newRow("en mine") << u"en"_s << true << u"This message was deleted"_s;
    QTest::newRow("fa others") << u"fa"_s << false << u"این پیام حذف شده است"_s;
  }
  void deletedLine()
  {
    QFETCH(QString, language);
    QFETCH(bool, mine);
    QFETCH(QString, shown);
    Page page(language);
    QVERIFY(page.host);
    db::Message m = textMessage(QString());
    m.deleted = true;
    QVERIFY(show(page, m, mine, false, language == u"fa", 1000, 640));
    QVERIFY(!page.part(u"bubbleText"_s));
    QQuickItem* line = page.part(u"bubbleDeleted"_s);
    QVERIFY(line);
    QCOMPARE(line->property("text").toString(), shown);
    QQuickItem* box = page.part(u"bubbleBox"_s);
    const QRectF r = Page::rectIn(line, box);
    QCOMPARE(r.left(), 13.0);
    QVERIFY(r.width() > 40 && r.width() <= box->width() - 26);
    QVERIFY(Page::rectIn(page.part(u"bubbleFooter"_s), box).top() >= r.bottom() + 2 - 0.01);
    // A text of the same row again: the line makes way for it.
    QVERIFY(show(page, textMessage(u"back"_s), mine, false, language == u"fa", 1000, 640));
    QVERIFY(!page.part(u"bubbleDeleted"_s));
    QVERIFY(page.part(u"bubbleText"_s));
  }

  // What a screen reader says of the bubble: its lines top to bottom, the text without its
  // markup, in the interface's language.
  void spokenText_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("mine");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("en others, markup") << u"en"_s << false << u"text"_s << u"Sara\nLunch at one?"_s;
    QTest::newRow("en mine, forwarded")
        << u"en"_s << true << u"forwarded"_s << u"Forwarded from Kian\nLunch at one?"_s;
    QTest::newRow("en others, reply")
        << u"en"_s << false << u"reply"_s << u"Sara\nKian: yes\nLunch at one?"_s;
    QTest::newRow("en mine, reply not loaded")
        << u"en"_s << true << u"reply unloaded"_s << u"…\nLunch at one?"_s;
    QTest::newRow("fa others, deleted")
        << u"fa"_s << false << u"deleted"_s << u"Sara\nاین پیام حذف شده است"_s;
    QTest::newRow("fa mine, via a bot")
        << u"fa"_s << true << u"via"_s << u"توسط @gifbot\nLunch at one?"_s;
    QTest::newRow("en mine, big emoji") << u"en"_s << true << u"emoji"_s << u"😀😀"_s;
  }
  void spokenText()
  {
    QFETCH(QString, language);
    QFETCH(bool, mine);
    QFETCH(QString, kind);
    QFETCH(QString, spoken);
    Page page(language);
    QVERIFY(page.host);
    db::Message m = textMessage(kind == u"emoji" ? u"😀😀"_s : u"**Lunch** at one?"_s);
    if (kind == u"forwarded")
      m.meta = uR"({"forwarded_from":{"author_name":"Kian"}})"_s;
    if (kind == u"via")
      m.meta = uR"({"via_bot":{"username":"gifbot"}})"_s;
    if (kind.startsWith(u"reply")) {
      m.parentSeq = 3;
      if (kind == u"reply")
        page.bubble()->setParentMessage({{u"authorName"_s, u"Kian"_s}, {u"body"_s, u"yes"_s}});
    }
    if (kind == u"deleted") {
      m.body.clear();
      m.deleted = true;
    }
    QSignalSpy changed(page.bubble(), &PlainBubble::spokenTextChanged);
    QVERIFY(show(page, m, mine, true, language == u"fa", 1000, 640));
    QCOMPARE(page.bubble()->spokenText(), spoken);
    QVERIFY(changed.count() >= 1);
  }

  // Many reactions wrap into lines before the footer, within the column; few stay on one line.
  void chipsWrap_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("reactions");
    QTest::addColumn<bool>("wraps");
    QTest::newRow("en 2") << u"en"_s << 2 << false;
    QTest::newRow("en 14") << u"en"_s << 14 << true;
    QTest::newRow("fa 14") << u"fa"_s << 14 << true;
  }
  void chipsWrap()
  {
    QFETCH(QString, language);
    QFETCH(int, reactions);
    QFETCH(bool, wraps);
    const bool rtl = language == u"fa";
    Page page(language);
    QVERIFY(page.host);
    QVERIFY(show(page, textMessage(u"ok"_s, 1), true, false, rtl, 400, 640));
    const qreal oneLine = page.part(u"bubbleReactions"_s)->height();
    QVERIFY(show(page, textMessage(u"ok"_s, reactions), true, false, rtl, 400, 640));
    QQuickItem* box = page.part(u"bubbleBox"_s);
    QQuickItem* chips = page.part(u"bubbleReactions"_s);
    QQuickItem* footer = page.part(u"bubbleFooter"_s);
    QCOMPARE(chips->property("count").toInt(), reactions);
    QCOMPARE(chips->height() > 1.5 * oneLine, wraps);
    const qreal column = box->width() - 26;
    QVERIFY(column <= page.bubble()->maxWidth() + 0.01);
    QVERIFY(chips->width() + 8 + footer->width() <= column + 0.01);
    if (wraps)
      QVERIFY2(column > page.bubble()->maxWidth() - 80, qPrintable(QString::number(column)));
  }

  // A press on the initials opens the author when the row allows it; a tap on a chip reacts.
  void taps_data()
  {
    QTest::addColumn<bool>("tapsAuthor");
    QTest::newRow("opens") << true;
    QTest::newRow("does not") << false;
  }
  void taps()
  {
    QFETCH(bool, tapsAuthor);
    Page page(u"en"_s);
    QVERIFY(page.host);
    QVERIFY(show(page, textMessage(u"Hello there"_s, 2), false, true, false, 1000, 640, false,
                 tapsAuthor));
    QQuickWindow* window = page.host->window.get();
    QQuickItem* avatar = page.part(u"bubbleAvatar"_s);
    QTest::mouseClick(window, Qt::LeftButton, {}, avatar->mapToScene(QPointF(18, 18)).toPoint());
    QCOMPARE(page.root()->property("authorTaps").toInt(), tapsAuthor ? 1 : 0);
    // The name tells the row's tap handler where it is.
    QQuickItem* name = page.part(u"bubbleName"_s);
    const QPointF onName = page.bubble()->mapFromItem(name, QPointF(5, name->height() / 2));
    QCOMPARE(page.bubble()->authorAt(onName), tapsAuthor);
    QVERIFY(!page.bubble()->authorAt(onName + QPointF(0, 60)));
    QQuickItem* chips = page.part(u"bubbleReactions"_s);
    QRectF second;
    QVERIFY(
        QMetaObject::invokeMethod(chips, "chipRect", Q_RETURN_ARG(QRectF, second), Q_ARG(int, 1)));
    QTest::mouseClick(window, Qt::LeftButton, {}, chips->mapToScene(second.center()).toPoint());
    QCOMPARE(page.root()->property("lastReaction").toString(), QString(QChar(0x2601)));
  }

  // The message row uses the one item for the common messages and the sections for others;
  // a tap on the name opens the author either way.
  void messageBubbleChooses_data()
  {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("plain");
    QTest::newRow("text") << u"text"_s << true;
    QTest::newRow("reply") << u"reply"_s << true;
    QTest::newRow("reply to a sealed message") << u"sealed reply"_s << false;
    QTest::newRow("channel post with comments") << u"comments"_s << false;
    QTest::newRow("forwarded") << u"forwarded"_s << true;
    QTest::newRow("forwarded reply") << u"forwarded reply"_s << true;
    QTest::newRow("big emoji") << u"emoji"_s << true;
  }
  void messageBubbleChooses()
  {
    QFETCH(QString, kind);
    QFETCH(bool, plain);
    Page page(u"en"_s);
    QVERIFY(page.host);
    db::Message m = textMessage(kind == u"emoji" ? u"😀😀"_s : u"Hello there"_s);
    if (kind.endsWith(u"reply"))
      m.parentSeq = 3;
    if (kind.startsWith(u"forwarded"))
      m.meta = uR"({"forwarded_from":{"room_id":3,"seq":1,"author_name":"Kian"}})"_s;
    const BubbleData b = deriveBubble(m, {.firstInGroup = true, .myId = 1});
    QVariantMap fields{{u"seq"_s, m.seq},
                       {u"kind"_s, m.kind},
                       {u"body"_s, m.body},
                       {u"meta"_s, m.meta},
                       {u"authorId"_s, m.authorId},
                       {u"authorName"_s, m.authorName},
                       {u"createdAt"_s, m.createdAt},
                       {u"comments"_s, kind == u"comments" ? 3 : 0},
                       {u"parentSeq"_s, m.parentSeq.value_or(0)}};
    QQmlComponent component(qmlEngine(page.root()));
    component.setData("import QtQuick\nimport Quorel.Features.Chat\nMessageBubble { width: 1000 }",
                      QUrl());
    std::unique_ptr<QObject> object(component.createWithInitialProperties(
        {{u"bubble"_s, QVariant::fromValue(b)},
         {u"message"_s, fields},
         {u"firstInGroup"_s, true},
         {u"roomType"_s, kind == u"comments" ? u"channel"_s : u"group"_s},
         {u"tapsAuthor"_s, true},
         {u"actions"_s, page.root()->property("actions")},
         {u"opensParent"_s, m.parentSeq.has_value()},
         {u"parentMessage"_s,
          kind.startsWith(u"sealed")
              ? QVariantMap{{u"seq"_s, 3}, {u"authorName"_s, u"Kian"_s}, {u"body"_s, u"e2e1:eA"_s}}
              : QVariantMap()},
         {u"widthLimit"_s, 640.0}}));
    auto* row = qobject_cast<QQuickItem*>(object.get());
    QVERIFY2(row, qPrintable(component.errorString()));
    page.bubble()->setVisible(false);
    row->setParentItem(page.root());
    row->setY(300);
    QSignalSpy authorTaps(row, SIGNAL(authorTap()));
    QSignalSpy parentOpened(row, SIGNAL(openParent()));
    QQuickItem* name = nullptr;
    QVERIFY(QTest::qWaitFor([&] {
      name = itemNamed(row, u"bubbleName"_s);
      return name && name->width() > 0 && itemNamed(row, u"bubbleBox"_s);
    }));
    QList<PlainBubble*> plainItems;
    const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
      if (auto* p = qobject_cast<PlainBubble*>(item))
        plainItems << p;
      for (QQuickItem* child : item->childItems())
        collect(child);
    };
    collect(row);
    QCOMPARE(plainItems.size(), plain ? 1 : 0);
    // Screen readers hear the common bubble's words, as they hear the sections' texts.
    if (plain) {
      QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(plainItems.front());
      QVERIFY(spoken);
      QCOMPARE(spoken->role(), QAccessible::StaticText);
      QVERIFY2(
          spoken->text(QAccessible::Name).contains(kind == u"emoji" ? u"😀😀"_s : u"Hello there"_s),
          qPrintable(spoken->text(QAccessible::Name)));
    }
    QCOMPARE(itemsNamed(row, u"bubbleBox"_s).size(), 1);
    // Others' bubble after the avatar's slot, in both ways of drawing it.
    QQuickItem* box = itemNamed(row, u"bubbleBox"_s);
    QCOMPARE(Page::rectIn(box, row).left(), 12.0 + 36 + 8);
    QTest::qWait(50);
    QTest::mouseClick(page.host->window.get(), Qt::LeftButton, {},
                      name->mapToScene(QPointF(4, name->height() / 2)).toPoint());
    QTRY_COMPARE(authorTaps.count(), 1);
    // The forwarded line opens the source, in both ways of drawing it.
    if (kind.startsWith(u"forwarded")) {
      QQuickItem* forwarded = itemNamed(row, u"bubbleForwarded"_s);
      QVERIFY(forwarded);
      QTest::mouseClick(page.host->window.get(), Qt::LeftButton, {},
                        forwarded->mapToScene(QPointF(30, forwarded->height() / 2)).toPoint());
      QTRY_COMPARE(page.root()->property("forwardedFrom").toString(), u"Kian"_s);
    }
    // The answered message's preview opens it, in both ways of drawing it.
    if (kind.endsWith(u"reply")) {
      QQuickItem* reply = itemNamed(row, u"bubbleReply"_s);
      QVERIFY(reply);
      QTest::mouseClick(page.host->window.get(), Qt::LeftButton, {},
                        reply->mapToScene(QPointF(20, 10)).toPoint());
      QTRY_COMPARE(parentOpened.count(), 1);
    }
  }

  // The common cards held by the item stand where the sections put them: a message drawn by
  // PlainBubble and the same message drawn by the sections (as they draw one whose answered
  // message turned out sealed) have the same box, name, cards, text and footer, in both
  // reading directions; the author's photo on a run's first stands where the sections put it
  // and its tap opens the author.
  void cardsAsTheSections_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("meta");
    QTest::addColumn<QString>("attachments");
    QTest::addColumn<bool>("mine");
    QTest::addColumn<bool>("photo");
    const QString pdf = uR"([{"id":9,"name":"Report.pdf","mime":"application/pdf","size":4821}])"_s;
    const QString pictures = uR"([{"id":9,"name":"a.jpg","mime":"image/jpeg"},)"
                             uR"({"id":10,"name":"b.jpg","mime":"image/jpeg"}])"_s;
    const QString place = uR"({"location":{"lat":35.7,"lng":51.4}})"_s;
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      const auto row = [&](const char* name) {
        return &(QTest::newRow(qPrintable(language + u' ' + QString::fromLatin1(name)))
                 << language);
      };
      *row("poll") << u"poll"_s << u"Lunch?"_s << uR"({"poll":5})"_s << QString() << false << false;
      *row("own poll") << u"poll"_s << u"Lunch?"_s << uR"({"poll":5})"_s << QString() << true
                       << false;
      *row("place") << u"location"_s << u"The office"_s << place << QString() << false << false;
      *row("place, long label") << u"location"_s << kLong << place << QString() << false << false;
      *row("sticker") << u"sticker"_s << QString() << uR"({"sticker":{"url":""}})"_s << QString()
                      << false << false;
      *row("album") << u"text"_s << QString() << QString() << pictures << false << false;
      *row("album with a text") << u"text"_s << kShort << QString() << pictures << true << false;
      *row("file with a text") << u"text"_s << kLong << QString() << pdf << false << false;
      *row("file alone") << u"text"_s << QString() << QString() << pdf << true << false;
      *row("link preview") << u"text"_s << u"see https://x.io"_s
                           << uR"({"link":{"url":"https://x.io","title":"Example"}})"_s << QString()
                           << false << false;
      *row("forwarded file") << u"text"_s << kShort
                             << uR"({"forwarded_from":{"author_name":"Kian"}})"_s << pdf << false
                             << false;
      *row("text under a photo") << u"text"_s << kShort << QString() << QString() << false << true;
      *row("file under a photo") << u"text"_s << kShort << QString() << pdf << false << true;
    }
  }
  void cardsAsTheSections()
  {
    QFETCH(QString, language);
    QFETCH(QString, kind);
    QFETCH(QString, body);
    QFETCH(QString, meta);
    QFETCH(QString, attachments);
    QFETCH(bool, mine);
    QFETCH(bool, photo);
    Page page(language);
    QVERIFY(page.host);
    db::Message m = textMessage(body, 2);
    m.kind = kind;
    m.meta = meta;
    if (!attachments.isEmpty())
      m.attachments = attachments;
    db::User author;
    author.id = m.authorId;
    author.displayName = m.authorName;
    if (photo)
      author.avatarUrl = u"/media/sara.png"_s;
    const BubbleData b = deriveBubble(m, {.mine = mine,
                                          .firstInGroup = true,
                                          .rightToLeft = language == u"fa",
                                          .myId = 1,
                                          .author = author});
    QVERIFY(b.hosted && !b.plain);
    std::unique_ptr<QObject> rows[2];
    for (int sections = 0; sections < 2; ++sections) {
      QQmlComponent component(qmlEngine(page.root()));
      component.setData(
          "import QtQuick\nimport Quorel.Features.Chat\nMessageBubble { width: 1000 }", QUrl());
      rows[sections].reset(component.createWithInitialProperties(
          {{u"bubble"_s, QVariant::fromValue(b)},
           {u"message"_s, QVariantMap{{u"seq"_s, m.seq},
                                      {u"kind"_s, m.kind},
                                      {u"body"_s, m.body},
                                      {u"meta"_s, m.meta},
                                      {u"authorName"_s, m.authorName},
                                      {u"createdAt"_s, m.createdAt}}},
           {u"mine"_s, mine},
           {u"firstInGroup"_s, true},
           {u"read"_s, true},
           {u"roomType"_s, u"group"_s},
           {u"widthLimit"_s, 640.0},
           {u"tapsAuthor"_s, true},
           // An answered message found sealed sends the bubble to the sections.
           {u"parentMessage"_s,
            sections ? QVariantMap{{u"seq"_s, 1}, {u"body"_s, u"e2e1:eA"_s}} : QVariantMap()}}));
      auto* row = qobject_cast<QQuickItem*>(rows[sections].get());
      QVERIFY2(row, qPrintable(component.errorString()));
      row->setParentItem(page.root());
    }
    page.bubble()->setVisible(false);
    auto* hosted = qobject_cast<QQuickItem*>(rows[0].get());
    auto* sections = qobject_cast<QQuickItem*>(rows[1].get());
    QCOMPARE(hosted->findChildren<PlainBubble*>().size(), 1);
    QCOMPARE(sections->findChildren<PlainBubble*>().size(), 0);
    const auto rectOf = [](QQuickItem* row, const QString& name) {
      QQuickItem* item = ChatOnScreenLike::visibleNamed(row, name);
      return item ? item->mapRectToItem(row, QRectF(0, 0, item->width(), item->height()))
                  : QRectF();
    };
    // (The sections' forwarded line is an item across the column: the parts under it tell
    // that it takes the same room.)
    const QStringList names{u"bubbleBox"_s,       u"bubbleName"_s,       u"bubbleAvatar"_s,
                            u"bubbleAlbum"_s,     u"bubbleAttachment"_s, u"bubbleText"_s,
                            u"bubblePoll"_s,      u"bubbleLocation"_s,   u"linkPreviewCard"_s,
                            u"bubbleReactions"_s, u"bubbleFooter"_s};
    // Both laid out, the views' sizes settled.
    QTest::qWait(200);
    QVERIFY(QTest::qWaitFor([&] {
      return rectOf(hosted, u"bubbleBox"_s).width() > 0 &&
             rectOf(hosted, u"bubbleBox"_s) == rectOf(sections, u"bubbleBox"_s);
    }));
    for (const QString& name : names) {
      const QRectF want = rectOf(sections, name);
      const QRectF got = rectOf(hosted, name);
      QVERIFY2(std::abs(got.x() - want.x()) < 0.5 && std::abs(got.y() - want.y()) < 0.5 &&
                   std::abs(got.width() - want.width()) < 0.5 &&
                   std::abs(got.height() - want.height()) < 0.5,
               qPrintable(u"%1: %2,%3 %4x%5 for %6,%7 %8x%9"_s.arg(name)
                              .arg(got.x())
                              .arg(got.y())
                              .arg(got.width())
                              .arg(got.height())
                              .arg(want.x())
                              .arg(want.y())
                              .arg(want.width())
                              .arg(want.height())));
    }
    // The photo is the kit's avatar in both, and a tap on it opens the author.
    if (photo) {
      for (QQuickItem* row : {hosted, sections}) {
        QQuickItem* avatar = ChatOnScreenLike::visibleNamed(row, u"bubbleAvatar"_s);
        QVERIFY(avatar);
        QCOMPARE(avatar->property("imageUrl").toString(), u"/media/sara.png"_s);
        QVERIFY(avatar->property("tappable").toBool());
      }
      rows[1].reset();
      QSignalSpy authorTaps(hosted, SIGNAL(authorTap()));
      QQuickItem* avatar = ChatOnScreenLike::visibleNamed(hosted, u"bubbleAvatar"_s);
      QTest::mouseClick(page.host->window.get(), Qt::LeftButton, {},
                        avatar->mapToScene(QPointF(18, 18)).toPoint());
      QTRY_COMPARE(authorTaps.count(), 1);
    }
  }

  // A row drawn by its sections keeps its reactions while it is hidden (as the page under
  // another is): the chips are not dropped and made again, and nothing reads a missing parent.
  void hiddenRowKeepsChips()
  {
    Page page(u"en"_s);
    QVERIFY(page.host);
    // A code fence in the text sends the bubble to the sections.
    const db::Message m = textMessage(u"see\n```\nx\n```"_s, 2);
    std::unique_ptr<QObject> object = messageBubble(page, m, {});
    auto* row = qobject_cast<QQuickItem*>(object.get());
    QVERIFY(row);
    QVERIFY(row->findChildren<PlainBubble*>().isEmpty());
    QQuickItem* chips = nullptr;
    QVERIFY(QTest::qWaitFor([&] { return (chips = itemNamed(row, u"bubbleReactions"_s)); }));
    const QPointer<QQuickItem> kept(chips);
    QTest::failOnWarning(QRegularExpression(u"TypeError"_s));
    page.root()->setVisible(false);
    QTest::qWait(20);
    QVERIFY(kept);
    page.root()->setVisible(true);
    QTest::qWait(20);
    QVERIFY(kept);
    QCOMPARE(itemNamed(row, u"bubbleReactions"_s), kept.data());
    QVERIFY(kept->isVisible());
  }

  // The row's gestures over a common bubble and over one drawn by its sections (a code fence
  // in the text): what each makes the row ask for, on wide and narrow windows, selecting or
  // not. A part that takes the press itself (the initials) keeps its tap from the row.
  void rowGestures_data()
  {
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<bool>("sections");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<bool>("selecting");
    // Signals asked for: openActions, quickReact, toggleSelect, authorTap.
    QTest::addColumn<QList<int>>("asked");
    struct Case
    {
      const char* name;
      const char* gesture;
      bool wide;
      bool selecting;
      QList<int> asked;
    };
    const QList<Case> cases{
        {"long press", "long press", false, false, {1, 0, 0, 0}},
        {"long press, wide", "long press", true, false, {0, 0, 0, 0}},
        {"long press, selecting", "long press", false, true, {0, 0, 0, 0}},
        {"secondary click", "secondary click", true, false, {1, 0, 0, 0}},
        {"secondary click, selecting", "secondary click", false, true, {0, 0, 0, 0}},
        {"double click", "double click", false, false, {0, 1, 0, 0}},
        {"double click, wide", "double click", true, false, {0, 1, 0, 0}},
        {"click, selecting", "click", false, true, {0, 0, 1, 0}},
        // A finger is no button: the secondary reading takes its tap too.
        {"finger tap", "finger tap", false, false, {1, 0, 0, 0}},
        {"the initials, selecting", "initials", false, true, {0, 0, 0, 1}},
    };
    for (const bool sections : {false, true})
      for (const Case& c : cases)
        QTest::newRow(
            qPrintable(QString::fromLatin1(c.name) + (sections ? u" (sections)"_s : QString())))
            << QString::fromLatin1(c.gesture) << sections << c.wide << c.selecting << c.asked;
  }
  void rowGestures()
  {
    QFETCH(QString, gesture);
    QFETCH(bool, sections);
    QFETCH(bool, wide);
    QFETCH(bool, selecting);
    QFETCH(QList<int>, asked);
    Page page(u"en"_s);
    QVERIFY(page.host);
    const db::Message m = textMessage(sections ? u"see\n```\nx\n```"_s : u"Hello there"_s);
    std::unique_ptr<QObject> object = messageBubble(page, m,
                                                    {{u"wide"_s, wide},
                                                     {u"selecting"_s, selecting},
                                                     {u"quickReacts"_s, true},
                                                     {u"replies"_s, true},
                                                     {u"hasActions"_s, true},
                                                     {u"selects"_s, true},
                                                     {u"tapsAuthor"_s, true}});
    auto* row = qobject_cast<QQuickItem*>(object.get());
    QVERIFY(row);
    QSignalSpy actions(row, SIGNAL(openActions(qreal, qreal)));
    QSignalSpy quick(row, SIGNAL(quickReact()));
    QSignalSpy toggles(row, SIGNAL(toggleSelect()));
    QSignalSpy authors(row, SIGNAL(authorTap()));
    QQuickItem* box = nullptr;
    QQuickItem* avatar = nullptr;
    QVERIFY(QTest::qWaitFor([&] {
      box = itemNamed(row, u"bubbleBox"_s);
      avatar = itemNamed(row, u"bubbleAvatar"_s);
      return box && avatar && box->width() > 0 && row->height() > 0;
    }));
    QCOMPARE(row->findChildren<PlainBubble*>().size(), sections ? 0 : 1);
    QQuickWindow* window = page.host->window.get();
    const QPoint inBox = box->mapToScene(QPointF(box->width() - 10, box->height() / 2)).toPoint();
    Pointer pointer{window};
    if (gesture == u"long press") {
      // Held on the clock and by the events' time stamps.
      const int held = QGuiApplication::styleHints()->mousePressAndHoldInterval() + 300;
      pointer.send(QEvent::MouseButtonPress, Qt::LeftButton, inBox);
      QTest::qWait(held);
      pointer.now += held;
      pointer.send(QEvent::MouseButtonRelease, Qt::LeftButton, inBox);
    } else if (gesture == u"secondary click") {
      pointer.click(inBox, 100, Qt::RightButton);
    } else if (gesture == u"double click") {
      pointer.click(inBox, 1000);
      pointer.click(inBox, 100);
    } else if (gesture == u"click") {
      pointer.click(inBox, 1000);
    } else if (gesture == u"finger tap") {
      QTest::touchEvent(window, touchScreen()).press(0, inBox);
      QTest::touchEvent(window, touchScreen()).release(0, inBox);
    } else if (gesture == u"initials") {
      pointer.click(avatar->mapToScene(QPointF(18, 18)).toPoint(), 1000);
    }
    QTest::qWait(50);
    QCOMPARE((QList<int>{int(actions.count()), int(quick.count()), int(toggles.count()),
                         int(authors.count())}),
             asked);
  }

  // Sheets of the common bubbles for a person to look at: both languages, three themes.
  void screenshots_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<ThemeChoice>("theme");
    QTest::newRow("en light") << u"en"_s << ThemeChoice::light;
    QTest::newRow("fa light") << u"fa"_s << ThemeChoice::light;
    QTest::newRow("en dark") << u"en"_s << ThemeChoice::dark;
    QTest::newRow("fa black") << u"fa"_s << ThemeChoice::black;
  }
  void screenshots()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    const bool rtl = language == u"fa";
    QList<QImage> shots;
    struct Case
    {
      QString body;
      int reactions;
      bool mine;
      bool first;
      bool marks;
      QString meta = {};
    };
    const QList<Case> cases{{rtl ? kShortFa : kShort, 0, false, true, false},
                            {kLong, 2, false, false, true},
                            {rtl ? kShortFa : kShort, 3, true, true, true},
                            {u"**bold** `code` @demo https://x.io"_s, 0, true, false, false},
                            {rtl ? kShortFa : kShort, 0, false, true, false,
                             uR"({"via_bot":{"username":"gifbot"},)"
                             uR"("forwarded_from":{"author_name":"Kian"}})"_s},
                            {u"😀"_s, 0, false, true, false},
                            {u"🎉🎉🎉"_s, 2, true, false, true}};
    for (const Case& c : cases) {
      Page page(language, theme);
      QVERIFY(page.host);
      db::Message m = textMessage(c.body, c.reactions);
      m.meta = c.meta;
      if (c.marks) {
        m.starred = true;
        m.editedAt = m.createdAt;
      }
      QVERIFY(show(page, m, c.mine, c.first, rtl, 700, 640));
      page.bubble()->setMyUsername(u"demo"_s);
      QTest::qWait(100);
      PlainBubble* b = page.bubble();
      shots << page.host->window->grabWindow().copy(
          QRect(0, 0, 724, int(std::ceil(b->y() + b->height())) + 12));
    }
    QVERIFY(!shots.isEmpty());
    int height = 0;
    for (const QImage& s : shots)
      height += s.height();
    QImage sheet(724, height, QImage::Format_ARGB32);
    QPainter painter(&sheet);
    int y = 0;
    for (const QImage& s : shots) {
      painter.drawImage(0, y, s);
      y += s.height();
    }
    painter.end();
    keepScreenshot(sheet, u"plain-bubble-"_s + language + u'-' + enumName(theme));
  }
};

QTEST_MAIN(TestPlainBubble)
#include "tst_plain_bubble.moc"
