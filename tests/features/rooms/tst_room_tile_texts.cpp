// The drawn texts of a chats-list row: which marks each row draws, the gaps between them along
// the reading direction (mirrored in Persian), the name and the preview cut to what is left,
// the badge's digits, and the colours of unread, muted, secret and accent-filled rows.

#include "features/rooms/qml/room_tile_texts.h"
#include "ui/qml/theme_object.h"
#include "ui/view_shots.h"

#include <QQuickItem>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;

namespace {

/// A row's texts in a window of the given language and theme.
struct Texts
{
  std::unique_ptr<test::ViewHost> host;
  RoomTileTexts* item = nullptr;
  bool rtl = false;

  Texts(const QString& language, ThemeChoice theme = ThemeChoice::light)
      : host(test::showView(QFINDTESTDATA("TileTextsSample.qml"), theme, language))
      , rtl(language == u"fa")
  {
    if (host)
      item = qobject_cast<RoomTileTexts*>(test::itemNamed(host->item(), u"texts"_s));
  }

  void set(const QVariantMap& properties)
  {
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
      item->setProperty(it.key().toUtf8().constData(), it.value());
    item->layOut();
  }
  QRectF rect(const QString& id) const { return item->pieceRect(id); }
  /// Where a rectangle starts and ends along the reading direction.
  qreal start(const QRectF& r) const { return rtl ? item->width() - r.right() : r.left(); }
  qreal end(const QRectF& r) const { return rtl ? item->width() - r.left() : r.right(); }
  qreal start(const QString& id) const { return start(rect(id)); }
  qreal end(const QString& id) const { return end(rect(id)); }
};

const QString kEllipsis = QString(QChar(0x2026));

QVariantMap everyMark()
{
  return {{u"name"_s, u"Design team"_s},
          {u"kind"_s, u"group"_s},
          {u"iconKind"_s, u"group"_s},
          {u"verified"_s, u"blue"_s},
          {u"business"_s, u"official"_s},
          {u"locked"_s, true},
          {u"muted"_s, true},
          {u"pinned"_s, true},
          {u"ticks"_s, 2},
          {u"stamp"_s, u"12:45"_s},
          {u"previewKind"_s, u"draft"_s},
          {u"previewLabel"_s, u"Draft: "_s},
          {u"previewText"_s, u"see you"_s},
          {u"mentions"_s, true},
          {u"badge"_s, 1250}};
}

} // namespace

class TestRoomTileTexts : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { test::startViewTest(); }

  // What each row draws, in drawing order.
  void pieces_data()
  {
    QTest::addColumn<QVariantMap>("properties");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("plain direct chat") << QVariantMap{{u"name"_s, u"Sara"_s},
                                                      {u"kind"_s, u"dm"_s},
                                                      {u"stamp"_s, u"09:30"_s},
                                                      {u"previewText"_s, u"hello"_s}}
                                       << QStringList{u"stamp"_s, u"name"_s, u"preview"_s};
    QTest::newRow("every mark") << everyMark()
                                << QStringList{u"pin"_s,         u"ticks"_s,  u"stamp"_s,
                                               u"typeIcon"_s,    u"name"_s,   u"verified"_s,
                                               u"lock"_s,        u"muted"_s,  u"mention"_s,
                                               u"mentionText"_s, u"badge"_s,  u"badgeText"_s,
                                               u"draftLabel"_s,  u"preview"_s};
    QVariantMap condensed = everyMark();
    condensed.insert(u"condensed"_s, true);
    QTest::newRow("condensed: no preview line")
        << condensed << QStringList{u"pin"_s,  u"ticks"_s,    u"stamp"_s, u"typeIcon"_s,
                                    u"name"_s, u"verified"_s, u"lock"_s,  u"muted"_s};
    QTest::newRow("secret chat: its lock, no type icon")
        << QVariantMap{{u"name"_s, u"Kian"_s},
                       {u"kind"_s, u"secret"_s},
                       {u"iconKind"_s, u"group"_s},
                       {u"ticks"_s, 1},
                       {u"previewText"_s, u"x"_s}}
        << QStringList{u"ticks"_s, u"secretLock"_s, u"name"_s, u"preview"_s};
    QTest::newRow("bot: its icon; unknown verification: no mark")
        << QVariantMap{{u"name"_s, u"Weather"_s},
                       {u"kind"_s, u"dm"_s},
                       {u"iconKind"_s, u"bot"_s},
                       {u"verified"_s, u"purple"_s}}
        << QStringList{u"typeIcon"_s, u"name"_s};
    QTest::newRow("a badge of 0 and no preview: nothing on the second line")
        << QVariantMap{{u"name"_s, u"Family"_s}, {u"badge"_s, 0}, {u"mentions"_s, false}}
        << QStringList{u"name"_s};
  }

  void pieces()
  {
    QFETCH(QVariantMap, properties);
    QFETCH(QStringList, ids);
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      Texts t(language);
      QVERIFY(t.item);
      t.set(properties);
      QCOMPARE(t.item->pieceIds(), ids);
      // Everything stays inside the item's width, centred on one of its lines (a text's line
      // box may be taller than the 22-pixel line, as Qt Quick's texts are).
      for (const QString& id : ids) {
        const QRectF r = t.rect(id);
        QVERIFY2(r.left() >= 0 && r.right() <= t.item->width() && r.width() > 0,
                 qPrintable(language + u' ' + id));
        const qreal middle = r.center().y();
        QVERIFY2(std::abs(middle - 11) <= 1 || std::abs(middle - 37) <= 1,
                 qPrintable(language + u' ' + id + u' ' + QString::number(middle)));
      }
    }
  }

  // The gaps along the reading direction: the same numbers from the left in English and from
  // the right in Persian.
  void gaps_data()
  {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << u"en"_s;
    QTest::newRow("fa") << u"fa"_s;
  }

  void gaps()
  {
    QFETCH(QString, language);
    Texts t(language);
    QVERIFY(t.item);
    t.set(everyMark());
    const qreal width = t.item->width();
    // The name line: the type icon at the start, 4 before the name; the marks 3 apart (the
    // verified mark 4 into its box), the business badge's place between them.
    QCOMPARE(t.start(u"typeIcon"_s), 0.0);
    QCOMPARE(t.start(u"name"_s), 20.0);
    QCOMPARE(t.start(u"verified"_s), t.end(u"name"_s) + 3 + 4);
    const QRectF slot = t.item->businessSlot();
    QCOMPARE(slot.size(), QSizeF(20, 16));
    QCOMPARE(t.start(slot), t.end(u"verified"_s) + 3);
    QCOMPARE(t.start(u"lock"_s), t.end(slot) + 3);
    QCOMPARE(t.start(u"muted"_s), t.end(u"lock"_s) + 3);
    // The end side: the time at the edge, the ticks and the pin 4 before it, the start side
    // 8 or more before them.
    QCOMPARE(t.end(u"stamp"_s), width);
    QCOMPARE(t.end(u"ticks"_s), t.start(u"stamp"_s) - 4);
    QCOMPARE(t.end(u"pin"_s), t.start(u"ticks"_s) - 4);
    QVERIFY(t.end(u"muted"_s) <= t.start(u"pin"_s) - 8);
    // The preview line, 4 under the name line: the label then the preview; the badge at the
    // edge, the mention mark 4 before it, the preview 8 or more before that.
    QCOMPARE(t.rect(u"badge"_s).top(), 26.0);
    QCOMPARE(t.rect(u"badge"_s).height(), 22.0);
    QCOMPARE(t.start(u"draftLabel"_s), 0.0);
    QCOMPARE(t.start(u"preview"_s), t.end(u"draftLabel"_s));
    QCOMPARE(t.end(u"badge"_s), width);
    QCOMPARE(t.end(u"mention"_s), t.start(u"badge"_s) - 4);
    QVERIFY(t.end(u"preview"_s) <= t.start(u"mention"_s) - 8);
    // The count sits inside its disc; "999+" past 999, in the interface's digits.
    QVERIFY(t.rect(u"badge"_s).contains(t.rect(u"badgeText"_s)));
    QCOMPARE(t.item->pieceText(u"badgeText"_s), language == u"fa" ? u"۹۹۹+"_s : u"999+"_s);
    // Each line's pieces sit on its middle.
    for (const QString& id : {u"pin"_s, u"ticks"_s, u"typeIcon"_s, u"verified"_s})
      QVERIFY2(std::abs(t.rect(id).center().y() - 11) <= 1, qPrintable(id));
    for (const QString& id : {u"badge"_s, u"mention"_s})
      QVERIFY2(std::abs(t.rect(id).center().y() - 37) <= 1, qPrintable(id));
  }

  // A name or preview longer than its room ends in an ellipsis and stops before what follows;
  // a short one is drawn whole.
  void elision_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut");
    const QString longEn = u"A very long room name that cannot fit on one line of a row"_s;
    const QString longFa =
        u"نام بسیار بلند یک گروه که در یک خط از ردیف فهرست جا نمی‌شود"_s;
    QTest::newRow("en short") << u"en"_s << u"Team"_s << false;
    QTest::newRow("en long") << u"en"_s << longEn << true;
    QTest::newRow("fa short") << u"fa"_s << u"تیم"_s << false;
    QTest::newRow("fa long") << u"fa"_s << longFa << true;
    QTest::newRow("fa long latin") << u"fa"_s << longEn << true;
  }

  void elision()
  {
    QFETCH(QString, language);
    QFETCH(QString, text);
    QFETCH(bool, cut);
    Texts t(language);
    QVERIFY(t.item);
    t.set({{u"name"_s, text},
           {u"muted"_s, true},
           {u"stamp"_s, u"Yesterday"_s},
           {u"previewText"_s, text},
           {u"badge"_s, 3}});
    for (const QString& id : {u"name"_s, u"preview"_s}) {
      const QString shown = t.item->pieceText(id);
      QCOMPARE(shown.endsWith(kEllipsis), cut);
      if (!cut)
        QCOMPARE(shown, text);
      QVERIFY2(shown.size() <= text.size() + 1, qPrintable(shown));
    }
    // The muted mark follows the name, and the time stays clear of both.
    QCOMPARE(t.start(u"muted"_s), t.end(u"name"_s) + 3);
    QVERIFY(t.end(u"muted"_s) <= t.start(u"stamp"_s) - 8);
    QVERIFY(t.end(u"preview"_s) <= t.start(u"badge"_s) - 8);
    // A narrower row cuts more.
    const QString wide = t.item->pieceText(u"name"_s);
    t.item->setWidth(200);
    t.item->layOut();
    if (cut)
      QVERIFY(t.item->pieceText(u"name"_s).size() < wide.size());
    QVERIFY(t.end(u"muted"_s) <= t.start(u"stamp"_s) - 8);
    // The texts follow a change of theirs.
    t.set({{u"name"_s, u"Other"_s}});
    QCOMPARE(t.item->pieceText(u"name"_s), u"Other"_s);
  }

  // A cut preview draws as its shown text would on its own: the kept glyphs where they stand
  // in that text and the ellipsis right after them (Latin texts are cut from their shaped
  // glyphs, others shaped again), in either direction of the interface. A cut between two
  // letters the font kerns ("T|o"; the text is moved along by leading letters until the cut
  // falls there) keeps the last letter's own advance, not the one kerned to the letter cut off.
  void cutDrawsAsItsText_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    // The kept text ends so, or "" for any cut.
    QTest::addColumn<QString>("cutAfter");
    const QString longEn = u"Will you bring the slides for tomorrow's review, or should I?"_s;
    QTest::newRow("en") << u"en"_s << longEn << QString();
    QTest::newRow("fa, latin text") << u"fa"_s << longEn << QString();
    QTest::newRow("en, kerning pairs")
        << u"en"_s << u"AVATAR WAVE Today, Yolanda! AVATAR WAVE Tomorrow, Yves! AV AV AV AV AV"_s
        << QString();
    const QString pairs = u"To"_s.repeated(60);
    QTest::newRow("en, cut inside a kerned pair") << u"en"_s << pairs << u"T"_s;
    QTest::newRow("fa, cut inside a kerned pair") << u"fa"_s << pairs << u"T"_s;
    QTest::newRow("fa")
        << u"fa"_s
        << u"فردا اسلایدهای جلسه را می‌آوری یا خودم بیاورم؟ لطفاً زود بگو تا برنامه‌ام را بچینم"_s
        << QString();
    QTest::newRow("en, persian inside")
        << u"en"_s
        << u"The meeting is in اتاق بزرگ at five, bring the slides and the printed notes"_s
        << QString();
  }

  void cutDrawsAsItsText()
  {
    QFETCH(QString, language);
    QFETCH(QString, text);
    QFETCH(QString, cutAfter);
    Texts t(language);
    QVERIFY(t.item);
    const auto previewShot = [&] {
      QTest::qWait(20);
      const QRect box = t.rect(u"preview"_s).translated(t.item->position()).toAlignedRect();
      return t.host->window->grabWindow().copy(box.adjusted(-2, -2, 2, 2));
    };
    t.set({{u"name"_s, u"Team"_s}, {u"previewText"_s, text}});
    const QString given = text;
    for (int lead = 1; !cutAfter.isEmpty() && lead <= 12; ++lead) {
      if (t.item->pieceText(u"preview"_s).chopped(1).endsWith(cutAfter))
        break;
      text = QString(lead, u'i') + given;
      t.set({{u"previewText"_s, text}});
    }
    const QString cut = t.item->pieceText(u"preview"_s);
    QVERIFY2(cut.chopped(1).endsWith(cutAfter), qPrintable(cut));
    QVERIFY2(cut.endsWith(kEllipsis) && cut.size() > 8, qPrintable(cut));
    // A joining letter cut from its neighbour keeps its joined form (a joiner before the
    // ellipsis).
    QString kept = cut.chopped(1);
    if (kept.endsWith(QChar(0x200d)))
      kept.chop(1);
    QVERIFY(text.startsWith(kept));
    const QRectF cutRect = t.rect(u"preview"_s);
    const QImage fromCut = previewShot();
    t.set({{u"previewText"_s, cut}});
    QCOMPARE(t.item->pieceText(u"preview"_s), cut);
    QVERIFY(std::abs(t.rect(u"preview"_s).width() - cutRect.width()) <= 1);
    const QImage whole = previewShot();
    QCOMPARE(fromCut.size(), whole.size());
    int differ = 0;
    for (int y = 0; y < whole.height(); ++y)
      for (int x = 0; x < whole.width(); ++x)
        differ += fromCut.pixel(x, y) != whole.pixel(x, y) ? 1 : 0;
    QCOMPARE(differ, 0);
  }

  // The preview reads in the direction the row is given, whatever letter comes first: drawn
  // as the same text led by the mark of that direction would be.
  void previewReadsInItsGivenDirection_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rtl");
    const auto iso = [](const QString& run) { return QChar(0x2068) + run + QChar(0x2069); };
    QTest::newRow("en: a member's Persian text")
        << u"en"_s << iso(u"Kian"_s) + u": "_s + iso(u"سلام به همه!"_s) << false;
    QTest::newRow("fa: a member's English text")
        << u"fa"_s << iso(u"Kian"_s) + u": "_s + iso(u"Great, see you."_s) << true;
    QTest::newRow("fa: a member's Persian text")
        << u"fa"_s << iso(u"Kian"_s) + u": "_s + iso(u"جمعه ساعت ۷ پارک ملت، ۵ کیلومتر."_s) << true;
    QTest::newRow("fa: own English text")
        << u"fa"_s << u"شما: "_s + iso(u"Great, see you."_s) << true;
    QTest::newRow("fa: a dm's English text") << u"fa"_s << u"Great, see you."_s << false;
    QTest::newRow("en: a dm's Persian text")
        << u"en"_s << u"سلام، فردا می‌بینمت."_s << true;
  }

  void previewReadsInItsGivenDirection()
  {
    QFETCH(QString, language);
    QFETCH(QString, text);
    QFETCH(bool, rtl);
    Texts t(language);
    QVERIFY(t.item);
    const auto previewShot = [&] {
      QTest::qWait(20);
      const QRect box = t.rect(u"preview"_s).translated(t.item->position()).toAlignedRect();
      return t.host->window->grabWindow().copy(box.adjusted(-2, -2, 2, 2));
    };
    t.set({{u"name"_s, u"Team"_s}, {u"previewText"_s, text}, {u"previewRtl"_s, rtl}});
    QCOMPARE(t.item->property("previewRtl").toBool(), rtl);
    const QImage given = previewShot();
    const QChar mark = rtl ? QChar(0x200F) : QChar(0x200E);
    t.set({{u"previewText"_s, mark + text}});
    const QImage marked = previewShot();
    QCOMPARE(given.size(), marked.size());
    QVERIFY(given == marked);
  }

  // Colours by the row's state, in the light and the dark theme.
  void colours_data()
  {
    QTest::addColumn<ThemeChoice>("theme");
    QTest::addColumn<QVariantMap>("properties");
    QTest::addColumn<QString>("piece");
    // The token expected, or a fixed colour ("#...").
    QTest::addColumn<QString>("colour");
    const QVariantMap unread{{u"name"_s, u"Team"_s}, {u"stamp"_s, u"12:00"_s}, {u"unread"_s, true}};
    QVariantMap mutedUnread = unread;
    mutedUnread.insert(u"muted"_s, true);
    QVariantMap filled = unread;
    filled.insert(u"accentFill"_s, true);
    const QVariantMap secret{{u"name"_s, u"Kian"_s}, {u"kind"_s, u"secret"_s}};
    QVariantMap secretFilled = secret;
    secretFilled.insert(u"accentFill"_s, true);
    const QVariantMap read{{u"name"_s, u"Sara"_s}, {u"ticks"_s, 2}};
    const QVariantMap sent{{u"name"_s, u"Sara"_s}, {u"ticks"_s, 1}};
    for (ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
      const QString t = theme == ThemeChoice::light ? u"light "_s : u"dark "_s;
      QTest::newRow(qPrintable(t + u"unread time in the accent shade"_s))
          << theme << unread << u"stamp"_s
          << (theme == ThemeChoice::dark ? u"link"_s : u"accent"_s);
      QTest::newRow(qPrintable(t + u"muted unread time is secondary"_s))
          << theme << mutedUnread << u"stamp"_s << u"textSecondary"_s;
      QTest::newRow(qPrintable(t + u"name in the text colour"_s))
          << theme << unread << u"name"_s << u"text"_s;
      QTest::newRow(qPrintable(t + u"accent-filled: white"_s))
          << theme << filled << u"stamp"_s << u"#ffffff"_s;
      QTest::newRow(qPrintable(t + u"secret name green"_s))
          << theme << secret << u"name"_s << u"#2fb350"_s;
      QTest::newRow(qPrintable(t + u"secret name white when filled"_s))
          << theme << secretFilled << u"name"_s << u"#ffffff"_s;
      QTest::newRow(qPrintable(t + u"read ticks"_s)) << theme << read << u"ticks"_s << u"ticks"_s;
      QTest::newRow(qPrintable(t + u"sent tick"_s))
          << theme << sent << u"ticks"_s << u"textSecondary"_s;
    }
  }

  void colours()
  {
    QFETCH(ThemeChoice, theme);
    QFETCH(QVariantMap, properties);
    QFETCH(QString, piece);
    QFETCH(QString, colour);
    Texts t(u"en"_s, theme);
    QVERIFY(t.item);
    t.set(properties);
    QColor expected(colour);
    if (!colour.startsWith(u'#')) {
      const Tokens tokens = t.host->scope.read(themeProvider).tokens();
      const QMetaObject& meta = Tokens::staticMetaObject;
      const int at = meta.indexOfProperty(colour.toUtf8().constData());
      QVERIFY2(at >= 0, qPrintable(colour));
      expected = meta.property(at).readOnGadget(&tokens).value<QColor>();
    }
    QCOMPARE(t.item->pieceColor(piece), expected);
  }

  // What the item draws is what it laid out: the name's pixels in its colour lie in its
  // rectangle, mirrored in Persian.
  void drawn_data() { gaps_data(); }

  void drawn()
  {
    QFETCH(QString, language);
    Texts t(language);
    QVERIFY(t.item);
    t.set({{u"name"_s, u"WWWW"_s}, {u"kind"_s, u"secret"_s}});
    QTest::qWait(50);
    const QImage shot = t.host->window->grabWindow();
    const QRectF name = t.rect(u"name"_s).translated(t.item->position());
    int inside = 0, outside = 0;
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        // The secret chat's green, strongly.
        if (c.green() > 150 && c.red() < 120 && c.blue() < 140)
          (name.adjusted(-1, -1, 1, 1).contains(QPointF(x + 0.5, y + 0.5)) ? inside : outside)++;
      }
    }
    QVERIFY2(inside > 20, qPrintable(QString::number(inside)));
    // The lock icon shares the green: its pixels are the only others.
    const QRectF lock = t.rect(u"secretLock"_s).translated(t.item->position());
    QVERIFY(!lock.isEmpty());
    QVERIFY(t.rtl ? lock.left() > name.right() : lock.right() < name.left());
    QVERIFY2(outside < 15 * 15, qPrintable(QString::number(outside)));
  }
};

QTEST_MAIN(TestRoomTileTexts)
#include "tst_room_tile_texts.moc"
