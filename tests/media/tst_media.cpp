// Small media helpers: waveform geometry and seeking, inline preview bytes, avatar hashes and
// gradients, verification and business badges, room-kind icons.
#include "media/preview_bytes.h"
#include "media/waveform.h"
#include "ui/avatar.h"
#include "ui/badges.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace quorel;
using namespace Qt::StringLiterals;

// The tables state "no result" as an empty text, empty bytes or colour 0. Tests of functions
// returning an optional first compare whether there is a value and read it only then.
class TestMedia : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void strokeWidth_data()
  {
    QTest::addColumn<int>("count");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("stroke");
    QTest::addColumn<qreal>("firstX");
    // Each level gets a slot of width / count, here 200 / 40 = 5, and its bar stands in the middle
    // of the slot, so the first is at 2.5.
    QTest::newRow("40 in 200: slots of 5") << 40 << 200.0 << 3.0 << 2.5;
    // Slots of half a pixel would make the bars invisible, so the stroke stops at 1.5 and
    // neighbours overlap; the centres still follow the slots, the first at 0.25.
    QTest::newRow("400 in 200: overlapping, at least 1.5") << 400 << 200.0 << 1.5 << 0.25;
    QTest::newRow("10 in 400: at most 4") << 10 << 400.0 << 4.0 << 20.0;
  }

  void strokeWidth()
  {
    QFETCH(int, count);
    QFETCH(qreal, width);
    QFETCH(qreal, stroke);
    QFETCH(qreal, firstX);
    const WaveGeometry g = waveformGeometry(QList<qreal>(count, 0.5), 0, width);
    QCOMPARE(g.stroke, stroke);
    QCOMPARE(g.bars.size(), count);
    QCOMPARE(g.bars.first().x, firstX);
    // The last bar is as far from the right edge as the first is from the left: 2.5 + 39 * 5 =
    // 197.5 = 200 - 2.5.
    QCOMPARE(g.bars.last().x, width - firstX);
  }

  void barHeights_data()
  {
    QTest::addColumn<qreal>("level");
    QTest::addColumn<qreal>("fullHeight"); // with the round caps
    QTest::newRow("silence is a dot as tall as the stroke") << 0.0 << 3.0;
    QTest::newRow("half") << 0.5 << 14.0;
    QTest::newRow("full") << 1.0 << 28.0;
    QTest::newRow("above 1 stays 28") << 2.5 << 28.0;
    QTest::newRow("negative is a dot") << -1.0 << 3.0;
    // Comparisons with NaN are false, so a plain clamp can let it through; it must end as silence
    // and not as a bar without a usable height.
    QTest::newRow("not a number is a dot") << std::numeric_limits<qreal>::quiet_NaN() << 3.0;
  }

  void barHeights()
  {
    QFETCH(qreal, level);
    QFETCH(qreal, fullHeight);
    // 40 levels in 200 pixels: stroke 3.
    QList<qreal> levels(40, 0.2);
    // Only bar 7 takes the tested level. The other 39 keep the count at 40, on which the stroke of
    // 3 depends.
    levels[7] = level;
    const WaveGeometry g = waveformGeometry(levels, 0, 200);
    const WaveBar bar = g.bars[7];
    // top and bottom are the ends of the line without its round caps, which add half a stroke at
    // each end. A level of 0.5 has a line of 11 and with the stroke of 3 is 14 high; silence has a
    // line of length 0.
    QCOMPARE(bar.bottom - bar.top + g.stroke, fullHeight);
    // Centred vertically in the 28-pixel box.
    QCOMPARE((bar.top + bar.bottom) / 2, 14.0);
  }

  void playedBars_data()
  {
    QTest::addColumn<qreal>("progress");
    QTest::addColumn<int>("played");
    QTest::newRow("nothing played") << 0.0 << 0;
    QTest::newRow("half: bars 0 to 4") << 0.5 << 5;
    QTest::newRow("just before the sixth centre") << 0.549 << 5;
    // Ten bars in 100 pixels have their centres at 5, 15, up to 95. Progress 0.55 is x = 55,
    // exactly the sixth centre, and counts it as played; 0.549 is x = 54.9 and does not.
    QTest::newRow("on the sixth centre") << 0.55 << 6;
    QTest::newRow("all") << 1.0 << 10;
    QTest::newRow("not a number: none") << std::numeric_limits<qreal>::quiet_NaN() << 0;
  }

  void playedBars()
  {
    QFETCH(qreal, progress);
    QFETCH(int, played);
    const WaveGeometry g = waveformGeometry(QList<qreal>(10, 0.5), progress, 100);
    // Checks each bar and not just their number, so the played ones must be the first ones,
    // without gaps.
    for (int i = 0; i < 10; ++i)
      QCOMPARE(g.bars[i].played, i < played);
  }

  void emptyLevelsDrawNothing()
  {
    QVERIFY(waveformGeometry({}, 0.5, 200).bars.isEmpty());
    QVERIFY(waveformGeometry({0.5}, 0.5, 0).bars.isEmpty());
  }

  void seekFraction_data()
  {
    QTest::addColumn<qreal>("x");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("fraction");
    QTest::newRow("left edge") << 0.0 << 200.0 << 0.0;
    QTest::newRow("middle") << 50.0 << 200.0 << 0.25;
    QTest::newRow("right edge") << 200.0 << 200.0 << 1.0;
    QTest::newRow("dragged past the right edge") << 260.0 << 200.0 << 1.0;
    QTest::newRow("dragged past the left edge") << -30.0 << 200.0 << 0.0;
    // Without a width there is nothing to divide by, so the fraction is 0 rather than infinite or
    // NaN.
    QTest::newRow("no width") << 10.0 << 0.0 << 0.0;
  }

  void seekFraction()
  {
    QFETCH(qreal, x);
    QFETCH(qreal, width);
    QFETCH(qreal, fraction);
    // The namespace is needed: inside the class the plain name means this test method, which hides
    // the function under test.
    QCOMPARE(quorel::seekFraction(x, width), fraction);
  }

  void previewBytes_data()
  {
    // A QVariant, because the cache takes values that need not be text, such as the number 42
    // below.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("bytes"); // empty: none
    QTest::newRow("png preview") << QVariant(u"data:image/png;base64,iVBORw0KGgo="_s)
                                 << QByteArray::fromHex("89504e470d0a1a0a");
    QTest::newRow("any image type")
        << QVariant(u"data:image/jpeg;base64,/9j/"_s) << QByteArray::fromHex("ffd8ff");
    QTest::newRow("a web address") << QVariant(u"https://example.org/a.png"_s) << QByteArray();
    QTest::newRow("a number") << QVariant(42) << QByteArray();
    QTest::newRow("not base64") << QVariant(u"data:image/png;base64,@@not*base64@@"_s)
                                << QByteArray();
    QTest::newRow("no comma") << QVariant(u"data:image/png;base64"_s) << QByteArray();
    QTest::newRow("not an image") << QVariant(u"data:text/plain;base64,aGk="_s) << QByteArray();
    // U+06F1 does not exist in Latin-1 and would become some other character when narrowed, so
    // such a text must be refused as a whole.
    QTest::newRow("characters outside Latin-1")
        << QVariant(u"data:image/png;base64,iVBO\u06F1"_s) << QByteArray();
  }

  void previewBytes()
  {
    QFETCH(QVariant, value);
    QFETCH(QByteArray, bytes);
    // A new cache for each row, so the size below counts this row's value alone: 1 when it
    // decoded, 0 when it did not, as failures are not kept.
    PreviewCache cache;
    const auto got = cache.bytes(value);
    QCOMPARE(got.has_value(), !bytes.isEmpty());
    if (got)
      QCOMPARE(*got, bytes);
    QCOMPARE(cache.size(), bytes.isEmpty() ? 0 : 1);
  }

  void previewCacheDropsLeastRecentlyUsed()
  {
    PreviewCache cache;
    auto preview = [](int i) {
      // Encodes the number itself, so each index gives a different text and thus its own entry.
      return u"data:image/png;base64,"_s + QString::fromLatin1(QByteArray::number(i).toBase64());
    };
    for (int i = 0; i < 400; ++i)
      QVERIFY(cache.bytes(preview(i)));
    QCOMPARE(cache.size(), 400);
    // Reading an entry renews it. Preview 1 is now the oldest, so adding preview 400 pushes out 1,
    // while 0 and 2 stay.
    QVERIFY(cache.bytes(preview(0))); // now the most recently used
    QVERIFY(cache.bytes(preview(400)));
    QCOMPARE(cache.size(), 400);
    QVERIFY(cache.contains(preview(0)));
    QVERIFY(!cache.contains(preview(1)));
    QVERIFY(cache.contains(preview(2)));
  }

  void nameHashes_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint32>("hash");
    QTest::addColumn<int>("gradient");
    // The gradient is the hash modulo 7, the number of gradients: 910781848 = 7 * 130111692 + 4.
    QTest::newRow("Ali") << u"Ali"_s << 910781848u << 4;
    QTest::newRow("Sara") << u"Sara"_s << 1031872150u << 1;
    QTest::newRow("John Smith") << u"John Smith"_s << 597657142u << 5;
    QTest::newRow("Persian") << u"علی"_s << 1070164879u << 0;
    // An empty name would hash to 0; it becomes 1 and so gets gradient 1.
    QTest::newRow("empty: 0 becomes 1") << QString() << 1u << 1;
  }

  void nameHashes()
  {
    QFETCH(QString, name);
    QFETCH(quint32, hash);
    QFETCH(int, gradient);
    QCOMPARE(nameHash(name), hash);
    QCOMPARE(avatarGradientIndex(avatarSeed(name)), gradient);
  }

  void seeds_data()
  {
    QTest::addColumn<qint64>("seed");
    QTest::addColumn<int>("gradient");
    QTest::newRow("7") << qint64(7) << 0;
    QTest::newRow("12") << qint64(12) << 5;
    QTest::newRow("negative uses its absolute value") << qint64(-12) << 5;
    // The absolute value, 2^63, does not fit a qint64, so it has to be taken without overflow.
    // 2^63 modulo 7 is 1, since 2^3 is 8 and leaves 1.
    QTest::newRow("the most negative") << std::numeric_limits<qint64>::min() << 1;
  }

  void seeds()
  {
    QFETCH(qint64, seed);
    QFETCH(int, gradient);
    // A seed wins over the name.
    QCOMPARE(avatarGradientIndex(avatarSeed(u"Ali"_s, seed)), gradient);
  }

  // Initials keep their outline unless they hold an emoji, whatever its kind.
  void initialsOutline_data()
  {
    QTest::addColumn<QString>("initials");
    QTest::addColumn<bool>("outlined");
    QTest::newRow("Latin") << u"A"_s << true;
    QTest::newRow("Persian") << u"ع"_s << true;
    QTest::newRow("a digit") << u"4"_s << true;
    QTest::newRow("a hash sign") << u"#"_s << true;
    QTest::newRow("the question mark of no name") << u"?"_s << true;
    QTest::newRow("a face") << u"😀"_s << false;
    // U+263A is a single UTF-16 unit, so looking for surrogate pairs is not enough to find emoji.
    QTest::newRow("a text-style pictograph") << u"\u263A"_s << false;
    QTest::newRow("with its presentation selector") << u"\u2764\uFE0F"_s << false;
    // Begins with an ordinary digit, which on its own keeps the outline; the characters after it
    // make it an emoji, so the first one cannot decide.
    QTest::newRow("a keycap") << u"1\uFE0F\u20E3"_s << false;
    QTest::newRow("a flag") << u"🇮🇷"_s << false;
    QTest::newRow("a skin tone") << u"👋🏽"_s << false;
    QTest::newRow("a family joined") << u"👩\u200D👧"_s << false;
  }

  void initialsOutline()
  {
    QFETCH(QString, initials);
    QFETCH(bool, outlined);
    QCOMPARE(initialsOutlined(initials), outlined);
  }

  void gradients()
  {
    const auto first = avatarGradient(0);
    QCOMPARE(first[0].rgba(), 0xFFFF885Eu);
    QCOMPARE(first[1].rgba(), 0xFFFF516Au);
    const auto last = avatarGradient(6);
    QCOMPARE(last[0].rgba(), 0xFFE0A2F3u);
    QCOMPARE(last[1].rgba(), 0xFFD669EDu);
    // A negative index counts by its absolute value: 8 modulo 7 is 1. In C++ -8 % 7 is -1, which
    // would lie outside the table.
    QCOMPARE(avatarGradient(-8)[0], avatarGradient(1)[0]);
  }

  void verifiedColours_data()
  {
    QTest::addColumn<QString>("name");
    // 0 can stand for "none" because the real colours are opaque, with FF in their top byte.
    QTest::addColumn<uint>("colour"); // 0: none
    QTest::newRow("blue") << u"blue"_s << 0xFF2F8CFFu;
    QTest::newRow("gold") << u"gold"_s << 0xFFF5B400u;
    QTest::newRow("gray") << u"gray"_s << 0xFF8A94A6u;
    QTest::newRow("capitalised: none") << u"Blue"_s << 0u;
    QTest::newRow("empty: none") << QString() << 0u;
    QTest::newRow("other: none") << u"true"_s << 0u;
  }

  void verifiedColours()
  {
    QFETCH(QString, name);
    QFETCH(uint, colour);
    const auto got = verifiedColor(name);
    QCOMPARE(got.has_value(), colour != 0);
    if (got)
      QCOMPARE(got->rgba(), colour);
  }

  void businessBadges_data()
  {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<uint>("colour");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("persian");
    QTest::newRow("identity") << u"identity"_s << u"verified_user"_s << 0xFF2F80EDu
                              << u"Identity verified"_s << u"احراز هویت شده"_s;
    QTest::newRow("reviewed") << u"reviewed"_s << u"fact_check"_s << 0xFF1A9E5Cu << u"Reviewed"_s
                              << u"بررسی‌شده"_s;
    QTest::newRow("licensed") << u"licensed"_s << u"workspace_premium"_s << 0xFFB7791Fu
                              << u"Licensed"_s << u"دارای مجوز"_s;
    QTest::newRow("trusted") << u"trusted"_s << u"thumb_up"_s << 0xFF8E44ADu << u"Trusted seller"_s
                             << u"فروشنده‌ی معتمد"_s;
    QTest::newRow("official") << u"official"_s << u"verified"_s << 0xFF0E7490u << u"Official"_s
                              << u"رسمی"_s;
    // An unknown code still gives a badge, with a neutral icon and colour. Its label is the code
    // itself in both languages, as there is no translation.
    QTest::newRow("unknown: its own code")
        << u"vip"_s << u"label"_s << 0xFF6B7280u << u"vip"_s << u"vip"_s;
  }

  void businessBadges()
  {
    QFETCH(QString, code);
    QFETCH(QString, icon);
    QFETCH(uint, colour);
    QFETCH(QString, english);
    QFETCH(QString, persian);
    const BusinessBadge en = businessBadge(false, code);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(en.icon, (IconRef{icon, u"round"_s}));
    QCOMPARE(en.color.rgba(), colour);
    QCOMPARE(en.label, english);
    // The first argument picks Persian. Only the label depends on the language, so icon and colour
    // are checked once, on the English badge.
    QCOMPARE(businessBadge(true, code).label, persian);
  }

  void roomKindIcons_data()
  {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("bot");
    QTest::addColumn<QString>("icon"); // empty: none
    // The bot flag is looked at before the kind: "direct" has no icon of its own, yet a direct
    // chat with a bot shows one.
    QTest::newRow("bot, whatever the kind") << u"direct"_s << true << u"smart_toy"_s;
    QTest::newRow("channel") << u"channel"_s << false << u"campaign"_s;
    QTest::newRow("group") << u"group"_s << false << u"tag"_s;
    QTest::newRow("community") << u"community"_s << false << u"forum"_s;
    QTest::newRow("direct: none") << u"direct"_s << false << QString();
  }

  void roomKindIcons()
  {
    QFETCH(QString, kind);
    QFETCH(bool, bot);
    QFETCH(QString, icon);
    const auto got = roomTypeIcon(kind, bot);
    QCOMPARE(got.has_value(), !icon.isEmpty());
    if (got)
      QCOMPARE(got->name, icon);
  }
};

QTEST_GUILESS_MAIN(TestMedia)
#include "tst_media.moc"
