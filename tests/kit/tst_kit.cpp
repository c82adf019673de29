// Digits, money, sizes, durations, text rules, the interface language, preferences and the system's
// appearance.
#include "base/preferences.h"
#include "base/prefs_store.h"
#include "base/scope.h"
#include "l10n/format.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "l10n/text_direction.h"
#include "net/json_read.h"
#include "platform/system_appearance.h"
#include "ui/color_text.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <optional>

using namespace quorel;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

// Lets an optional amount be a test column, where an empty one means the value must be refused. It
// has to stand at global scope, ahead of the first use in addColumn and QFETCH.
Q_DECLARE_METATYPE(std::optional<RialAmount>)

namespace {

// The left-to-right isolate and the mark that ends an isolate. Both are invisible, so they are
// written as code points.
const QString kLri = QString(QChar(0x2066));
const QString kPdi = QString(QChar(0x2069));

// Builds the expected text by hand, so that the drawnRial checks don't lean on the program's own
// ltrIsolate.
QString isolated(const QString& text)
{
  return kLri + text + kPdi;
}

/// A JSON value written as text: a number, a string, null, an object.
QJsonValue jsonValue(const QString& text)
{
  // The text is wrapped in an array because a JSON document has an object or array at its top:
  // 1.5e3 is parsed as [1.5e3] and taken out again. Text that doesn't parse gives an undefined
  // value.
  return QJsonDocument::fromJson(u"["_s.append(text).append(u']').toUtf8()).array().at(0);
}

// Reads the file afresh on each call, so the tests see what is on disk and not what a store holds
// in memory. An unreadable file gives an empty object.
QJsonObject readJson(const QString& path)
{
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return QJsonDocument::fromJson(file.readAll()).object();
}

// Replaces the whole file. A failed QVERIFY leaves this helper but not its caller, which carries
// on with the test marked as failed.
void writeJson(const QString& path, const QJsonObject& object)
{
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(QJsonDocument(object).toJson());
}

/// A stand-in for the desktop portal's Settings interface on the test's session bus.
class FakePortal : public QObject
{
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
  // The value handed out by Read: the test expects 1 to mean dark and 2 to mean not dark.
  uint scheme = 0;
  bool nested = true; // older portals wrap the value twice

public slots:
  // Answers any group and key with the scheme. With nested set, the reply is a variant holding a
  // variant holding the number, so the client has to unwrap until it reaches the number.
  QDBusVariant Read(const QString& group, const QString& key)
  {
    Q_UNUSED(group);
    Q_UNUSED(key);
    const QVariant value = QVariant::fromValue(scheme);
    return nested ? QDBusVariant(QVariant::fromValue(QDBusVariant(value))) : QDBusVariant(value);
  }

public:
  void announce(QDBusConnection& bus, uint value)
  {
    // Set before the signal goes out, so a client that answers the signal by reading again gets
    // the same value.
    scheme = value;
    QDBusMessage signal =
        QDBusMessage::createSignal(u"/org/freedesktop/portal/desktop"_s,
                                   u"org.freedesktop.portal.Settings"_s, u"SettingChanged"_s);
    // The inner QDBusVariant makes the third argument travel as a D-Bus variant; without it the
    // bare number would be sent and the signal would have another signature.
    signal << u"org.freedesktop.appearance"_s << u"color-scheme"_s
           << QVariant::fromValue(QDBusVariant(QVariant::fromValue(value)));
    bus.send(signal);
  }
};

} // namespace

// Each slot builds its own store, scope or portal, so the order of the slots doesn't matter.
// Several slots bear the name of the function they test, and inside the class that name hides the
// function, which is why those calls are written with quorel:: in front.
class TestKit : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  // ---- digits and numbers ----

  void persianDigitsKeepsEverythingElse()
  {
    QCOMPARE(persianDigits(u"2.5 cm"_s), u"۲.۵ cm"_s);
    // Converting twice gives the same text as converting once, so text that is already converted
    // may be passed again.
    QCOMPARE(persianDigits(persianDigits(u"2.5 cm"_s)), u"۲.۵ cm"_s);
    // The Arabic ٣ stays as it is: this direction replaces Latin digits alone, while
    // persianToLatin below accepts both Persian and Arabic digits.
    QCOMPARE(persianDigits(u"-7, ٣"_s), u"-۷, ٣"_s);
    QCOMPARE(persianToLatin(u"۱۲۳٤٥ kg"_s), u"12345 kg"_s);
    // No thousands separator here, in contrast to S::count, which writes ۱٬۲۳۴.
    QCOMPARE(formatCount(-1234), u"-۱۲۳۴"_s);
  }

  void digits_data()
  {
    QTest::addColumn<bool>("fa");
    // A QVariant, because the function takes numbers as well as text such as "999+", whose other
    // characters have to stay.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("fa int") << true << QVariant(1234) << u"۱۲۳۴"_s;
    QTest::newRow("fa negative text") << true << QVariant(u"-7"_s) << u"-۷"_s;
    QTest::newRow("fa capped count keeps plus") << true << QVariant(u"999+"_s) << u"۹۹۹+"_s;
    QTest::newRow("fa mixed text") << true << QVariant(u"12a"_s) << u"۱۲a"_s;
    QTest::newRow("en text unchanged") << false << QVariant(u"12a"_s) << u"12a"_s;
    QTest::newRow("en int") << false << QVariant(1234) << u"1234"_s;
  }
  void digits()
  {
    QFETCH(bool, fa);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QCOMPARE(quorel::digits(fa, value), expected);
    // The text form of the same value has to give the same result, which ties the two functions
    // together.
    QCOMPARE(digitsOf(fa, value.toString()), expected);
  }

  void parseHex_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // QColor::name(HexArgb), empty for none
    QTest::newRow("opaque") << u"#E53935"_s << u"#ffe53935"_s;
    QTest::newRow("lower case") << u"#00ff7f"_s << u"#ff00ff7f"_s;
    // Eight digits are read as alpha, red, green, blue: 80 is the alpha here. Six digits get full
    // alpha, so E53935 becomes ffe53935.
    QTest::newRow("alpha first") << u"#80112233"_s << u"#80112233"_s;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("no hash") << u"E53935"_s << QString();
    QTest::newRow("short form") << u"#fff"_s << QString();
    QTest::newRow("seven digits") << u"#1234567"_s << QString();
    QTest::newRow("not hex") << u"#12345g"_s << QString();
    // The length is right, but a number parser would take the plus as a sign; each character has
    // to be a hex digit.
    QTest::newRow("sign inside") << u"#+12345"_s << QString();
    QTest::newRow("colour name") << u"red"_s << QString();
  }
  void parseHex()
  {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const std::optional<QColor> colour = quorel::parseHex(text);
    // No colour is shown as an empty string, which matches the rows whose expected text is empty.
    QCOMPARE(colour ? colour->name(QColor::HexArgb) : QString(), expected);
  }

  void formatSize_data()
  {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<bool>("persian");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0") << qint64(0) << false << u"0 B"_s;
    QTest::newRow("1023") << qint64(1023) << false << u"1023 B"_s;
    QTest::newRow("1024") << qint64(1024) << false << u"1.0 KB"_s;
    // Units step by 1024: 1536 / 1024 is 1.5. One decimal is shown below 10 and none from 10 up,
    // so 10240 bytes read "10 KB".
    QTest::newRow("1536") << qint64(1536) << false << u"1.5 KB"_s;
    QTest::newRow("10240") << qint64(10240) << false << u"10 KB"_s;
    QTest::newRow("1 MiB") << qint64(1048576) << false << u"1.0 MB"_s;
    QTest::newRow("640 MiB") << qint64(640) * 1048576 << false << u"640 MB"_s;
    // GB is the largest unit, so 2^40 bytes are 1024 GB and don't move on to another one.
    QTest::newRow("1 TiB") << (qint64(1) << 40) << false << u"1024 GB"_s;
    // The digits turn Persian, while the point and the unit stay as they are.
    QTest::newRow("1536 fa") << qint64(1536) << true << u"۱.۵ KB"_s;
  }
  void formatSize()
  {
    QFETCH(qint64, bytes);
    QFETCH(bool, persian);
    QFETCH(QString, expected);
    QCOMPARE(quorel::formatSize(bytes, persian), expected);
  }

  void compactCount_data()
  {
    QTest::addColumn<qint64>("count");
    QTest::addColumn<bool>("fa");
    QTest::addColumn<QString>("expected");
    // The unit is picked before rounding, so 999,999 is 999.999 thousand and reads "1000K", not
    // "1M". 1,260 is 1.26 and rounds to 1.3; 9,960 is 9.96 and rounds to 10, which is then shown
    // without a decimal.
    const std::pair<qint64, const char16_t*> rows[] = {
        {0, u"0"},
        {999, u"999"},
        {1'000, u"1K"},
        {1'260, u"1.3K"},
        {9'960, u"10K"},
        {12'400, u"12K"},
        {999'999, u"1000K"},
        {1'000'000, u"1M"},
        {2'500'000, u"2.5M"},
        {45'000'000, u"45M"},
    };
    for (const auto& [count, text] : rows) {
      const QString en = QString::fromUtf16(text);
      QTest::addRow("%lld en", count) << count << false << en;
      QTest::addRow("%lld fa", count) << count << true << quorel::persianDigits(en);
    }
    // Spelled out by hand, because the Persian rows above take their expected text from
    // persianDigits.
    QTest::newRow("fa digits, Latin suffix") << qint64(1'260) << true << u"۱.۳K"_s;
  }
  void compactCount()
  {
    QFETCH(qint64, count);
    QFETCH(bool, fa);
    QFETCH(QString, expected);
    QCOMPARE(quorel::compactCount(count, fa), expected);
  }
  void formatDuration_data()
  {
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<bool>("fa");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << qint64(0) << false << u"00:00"_s;
    // 3,599,999 ms is 59 minutes and 59.999 seconds. The part of a second is cut off, not rounded,
    // or this would read as a full hour.
    QTest::newRow("59:59") << qint64(3599'999) << false << u"59:59"_s;
    // The hour appears from one hour up and has no leading zero; minutes and seconds keep two
    // digits.
    QTest::newRow("one hour") << qint64(3600'000) << false << u"1:00:00"_s;
    QTest::newRow("10:00:05") << qint64(36005'000) << false << u"10:00:05"_s;
    QTest::newRow("12:05:09") << qint64((12 * 3600 + 5 * 60 + 9) * 1000LL) << false
                              << u"12:05:09"_s;
    QTest::newRow("seven seconds fa") << qint64(7'000) << true << u"۰۰:۰۷"_s;
  }
  void formatDuration()
  {
    QFETCH(qint64, ms);
    QFETCH(bool, fa);
    QFETCH(QString, expected);
    QCOMPARE(quorel::formatDuration(std::chrono::milliseconds(ms), fa), expected);
  }

  void mimeAndInitials()
  {
    // The part after the last dot decides, in any letter case. A name without a dot is looked up
    // whole, so "pdf" is found and "README" is not.
    QCOMPARE(mimeFromName(u"Report.PDF"_s), std::optional(u"application/pdf"_s));
    QCOMPARE(mimeFromName(u"archive.tar.gz"_s), std::nullopt);
    QCOMPARE(mimeFromName(u"pdf"_s), std::optional(u"application/pdf"_s));
    QCOMPARE(mimeFromName(u"README"_s), std::nullopt);
    QCOMPARE(initials(u"   "_s), u"?"_s);
    QCOMPARE(initials(u"ali"_s), u"A"_s);
    // Just the first letter of the first word is used, after skipping leading spaces; a blank name
    // gives a question mark.
    QCOMPARE(initials(u"  Ali   Reza  "_s), u"A"_s);
    QCOMPARE(initials(u"علی رضا"_s), u"ع"_s);
    // A letter with a combining mark stays whole.
    QCOMPARE(initials(u"e\u0301mile"_s), u"E\u0301"_s);
  }

  void groupingAndMime()
  {
    QCOMPARE(groupThousands(u"۱۲۳۴۵۶۷"_s), u"1,234,567"_s);
    // Whatever is not a digit is dropped before grouping, so "12a3" is the number 123. The result
    // has Latin digits even for Persian input.
    QCOMPARE(groupThousands(u"12a3"_s), u"123"_s);
    QCOMPARE(groupThousands(u""_s), u""_s);
    QVERIFY(isImageMime(u"image/png"_s));
    // The image/ prefix is not enough: these two types start with it and are still not treated as
    // pictures.
    QVERIFY(!isImageMime(u"image/svg+xml"_s));
    QVERIFY(!isImageMime(u"image/vnd.adobe.photoshop"_s));
    QVERIFY(!isAudioMime(u"video/webm"_s));
    QVERIFY(isAudioMime(u"audio/ogg"_s));
  }

  // ---- money ----

  void rials_data()
  {
    QTest::addColumn<bool>("fa");
    // Amounts are whole numbers of thousandths of a rial: 1234567500 is 1,234,567.5 and is shown
    // rounded to whole rials.
    QTest::addColumn<qint64>("thousandths");
    QTest::addColumn<QString>("text");
    QTest::newRow("1234567.5") << false << qint64(1234567500) << u"1,234,568 IRR"_s;
    QTest::newRow("1234567.5 fa") << true << qint64(1234567500) << u"۱٬۲۳۴٬۵۶۸ ریال"_s;
    QTest::newRow("999") << false << qint64(999000) << u"999 IRR"_s;
    QTest::newRow("0") << false << qint64(0) << u"0 IRR"_s;
    // Halves round away from zero on both sides: -2.5 gives -3, as 1,234,567.5 gives 1,234,568.
    QTest::newRow("-2.5 rounds away from zero") << false << qint64(-2500) << u"-3 IRR"_s;
    QTest::newRow("2.4999") << false << qint64(2499) << u"2 IRR"_s;
    // -0.4 rounds to 0, so the sign has to be decided after rounding or this would read "-0 IRR".
    QTest::newRow("-0.4 has no minus") << false << qint64(-400) << u"0 IRR"_s;
    QTest::newRow("-1500") << false << qint64(-1500000) << u"-1,500 IRR"_s;
    QTest::newRow("-123456") << false << qint64(-123456000) << u"-123,456 IRR"_s;
    QTest::newRow("-1500 fa") << true << qint64(-1500000) << u"-۱٬۵۰۰ ریال"_s;
    // The limits catch arithmetic that overflows: adding a half to the largest value before
    // dividing, or negating the smallest, doesn't fit in 64 bits.
    QTest::newRow("largest") << false << std::numeric_limits<qint64>::max()
                             << u"9,223,372,036,854,776 IRR"_s;
    QTest::newRow("smallest") << false << std::numeric_limits<qint64>::min()
                              << u"-9,223,372,036,854,776 IRR"_s;
  }
  void rials()
  {
    QFETCH(bool, fa);
    QFETCH(qint64, thousandths);
    QFETCH(QString, text);
    QCOMPARE(formatRial(fa, RialAmount{thousandths}), text);
  }

  void wholeRials()
  {
    // A plain qint64 counts whole rials while RialAmount counts thousandths, so the type of the
    // argument changes the result a thousandfold.
    QCOMPARE(formatRial(false, qint64(1234567)), u"1,234,567 IRR"_s);
    QCOMPARE(formatRial(false, std::numeric_limits<qint64>::max()),
             u"9,223,372,036,854,775,807 IRR"_s);
    // The smallest value has no positive counterpart in 64 bits, so its digits can't be had by
    // simply negating it.
    QCOMPARE(formatRial(false, std::numeric_limits<qint64>::min()),
             u"-9,223,372,036,854,775,808 IRR"_s);
    QCOMPARE(formatRial(true, std::numeric_limits<qint64>::min()),
             u"-۹٬۲۲۳٬۳۷۲٬۰۳۶٬۸۵۴٬۷۷۵٬۸۰۸ ریال"_s);
    QCOMPARE(formatRial(false, qint64(-999)), u"-999 IRR"_s);
    QCOMPARE(formatRial(false, qint64(-1000)), u"-1,000 IRR"_s);
    // As drawn: in Persian the sign and digits of a negative amount are one left-to-right run.
    QCOMPARE(drawnRial(true, qint64(-1500)), isolated(u"-۱٬۵۰۰"_s) + u" ریال"_s);
    // Without a minus there is no sign to keep beside the digits, so no isolate marks are added.
    // The English text below needs none either.
    QCOMPARE(drawnRial(true, qint64(1500)), u"۱٬۵۰۰ ریال"_s);
    QCOMPARE(drawnRial(false, qint64(-1500)), u"-1,500 IRR"_s);
    QCOMPARE(drawnRial(true, RialAmount{-2500}), isolated(u"-۳"_s) + u" ریال"_s);
  }

  void amounts_data()
  {
    // JSON source text and not a number, so that the rows can also hold strings, null, true and
    // objects.
    QTest::addColumn<QString>("value");
    QTest::addColumn<std::optional<RialAmount>>("amount");
    const auto some = [](qint64 t) { return std::optional<RialAmount>(RialAmount{t}); };
    const std::optional<RialAmount> none;
    QTest::newRow("0.1") << u"0.1"_s << some(100);
    QTest::newRow("1234567.5") << u"1234567.5"_s << some(1234567500);
    QTest::newRow("integer") << u"2"_s << some(2000);
    QTest::newRow("2.0") << u"2.0"_s << some(2000);
    QTest::newRow("-2.5") << u"-2.5"_s << some(-2500);
    // 0.0005 is half a thousandth and rounds away from zero to 1, and its negative to -1; 0.00049
    // is 0.49 of a thousandth and gives 0.
    QTest::newRow("a half thousandth up") << u"0.0005"_s << some(1);
    QTest::newRow("a half thousandth down") << u"-0.0005"_s << some(-1);
    QTest::newRow("below a half") << u"0.00049"_s << some(0);
    QTest::newRow("exponent") << u"1.5e3"_s << some(1500000);
    // Times 1000 this is 9223372036854775000, just below the 64-bit limit of 9223372036854775807.
    // One rial more would pass it, so the next row expects no amount.
    QTest::newRow("largest integer") << u"9223372036854775"_s << some(9223372036854775000);
    QTest::newRow("integer past the range") << u"9223372036854776"_s << none;
    QTest::newRow("real past the range") << u"1e300"_s << none;
    // A string is refused even when it holds nothing but digits.
    QTest::newRow("text") << u"\"1000\""_s << none;
    QTest::newRow("null") << u"null"_s << none;
    QTest::newRow("true") << u"true"_s << none;
    QTest::newRow("object") << u"{}"_s << none;
  }
  void amounts()
  {
    QFETCH(QString, value);
    QFETCH(std::optional<RialAmount>, amount);
    const std::optional<RialAmount> read = json::readRialAmount(jsonValue(value));
    // Compared first: a mismatch ends the test here, so the amount below is not read from an empty
    // optional.
    QCOMPARE(read.has_value(), amount.has_value());
    if (amount)
      QCOMPARE(read->thousandths, amount->thousandths);
  }

  // Sums add thousandths: a sum of reals would be 2.4999999999999996 and show 2.
  void amountSums()
  {
    // Takes the value out unchecked, which is fine for the small numbers used here.
    const auto read = [](double d) { return *json::readRialAmount(QJsonValue(d)); };
    QCOMPARE(addRials(read(0.1), read(0.2)), std::optional<RialAmount>(read(0.3)));
    const std::optional<RialAmount> first = addRials(read(0.3), read(1.9));
    QVERIFY(first);
    const std::optional<RialAmount> sum = addRials(*first, read(0.3));
    QVERIFY(sum);
    // 300 + 1900 + 300 thousandths is exactly 2500, or 2.5 rials, which rounds to 3.
    QCOMPARE(formatRial(false, *sum), u"3 IRR"_s);
    // Shows that the case is a real one: the same sum in floating point falls below 2.5 and would
    // round down.
    QVERIFY(0.3 + 1.9 + 0.3 < 2.5);
    // A sum outside 64 bits gives no amount instead of wrapping round to the other sign.
    QVERIFY(!addRials(RialAmount{std::numeric_limits<qint64>::max()}, RialAmount{1}));
    QVERIFY(!addRials(RialAmount{std::numeric_limits<qint64>::min()}, RialAmount{-1}));
    QCOMPARE(addRials(RialAmount{std::numeric_limits<qint64>::max()}, RialAmount{-1}),
             std::optional<RialAmount>(RialAmount{std::numeric_limits<qint64>::max() - 1}));
  }

  // The same input goes through two functions: persianToLatin replaces digits and keeps the rest,
  // while groupThousands keeps nothing but the digits and puts in its own commas.
  void typedDigits_data()
  {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("latin");
    QTest::addColumn<QString>("grouped");
    QTest::newRow("Persian 1234567") << u"۱۲۳۴۵۶۷"_s << u"1234567"_s << u"1,234,567"_s;
    QTest::newRow("mixed digits and letters") << u"۱٢3a۴ب"_s << u"123a4ب"_s << u"1,234"_s;
    // The minus is lost in grouping, since it isn't a digit.
    QTest::newRow("minus 500") << u"-500"_s << u"-500"_s << u"500"_s;
    // Zeros in front are kept and grouped like other digits, so the text is not turned into a
    // number on the way.
    QTest::newRow("leading zeros") << u"0012"_s << u"0012"_s << u"0,012"_s;
    QTest::newRow("no digits") << u"abc ,."_s << u"abc ,."_s << u""_s;
    QTest::newRow("empty") << u""_s << u""_s << u""_s;
    // The Persian separator stays in the Latin text. Grouping drops both separators and starts
    // over: 12345 gives "12,345".
    QTest::newRow("separators dropped") << u"۱٬۲۳۴,5"_s << u"1٬234,5"_s << u"12,345"_s;
  }
  void typedDigits()
  {
    QFETCH(QString, typed);
    QFETCH(QString, latin);
    QFETCH(QString, grouped);
    QCOMPARE(persianToLatin(typed), latin);
    QCOMPARE(groupThousands(typed), grouped);
  }

  void emojiOnlyCount_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::newRow("one") << u"😀"_s << 1;
    QTest::newRow("two spaced") << u"😀 👍"_s << 2;
    // What counts is the symbol as seen, not its code points: a flag is two of them and the family
    // below is five with its joiners, yet each counts as 1.
    QTest::newRow("flag") << u"🇮🇷"_s << 1;
    QTest::newRow("zwj family") << u"👨‍👩‍👧"_s << 1;
    QTest::newRow("skin tone") << u"👍🏽"_s << 1;
    // Digits may be part of an emoji sequence, but neither a digit alone nor a keycap makes the
    // text emoji only.
    QTest::newRow("digit alone") << u"1"_s << 0;
    QTest::newRow("keycap alone") << u"1\uFE0F\u20E3"_s << 0;
    // One ordinary letter makes the whole text count as 0, not as the number of emoji in it.
    QTest::newRow("emoji and letter") << u"😀a"_s << 0;
    QTest::newRow("too long") << QString(33, QChar(0x2764)) + QString(32, QChar(0x2764)) << 0;
  }
  void emojiOnlyCount()
  {
    QFETCH(QString, text);
    QFETCH(int, count);
    QCOMPARE(quorel::emojiOnlyCount(text), count);
  }

  // ---- text direction and keys ----

  void isolates()
  {
    // Empty text stays empty, so no pair of invisible marks is put around nothing.
    QCOMPARE(ltrIsolate(QString()), QString());
    QCOMPARE(ltrIsolate(u"ali"_s), kLri + u"ali"_s + kPdi);
    QCOMPARE(isolate(QString()), QString());
    // isolate opens with U+2068, which takes its direction from the first strong letter inside,
    // while ltrIsolate forces left to right.
    QCOMPARE(isolate(u"Kian."_s), QChar(0x2068) + u"Kian."_s + kPdi);
    // The handle is wrapped together with its final dot. @1abc is left alone, because a handle
    // doesn't start with a digit here.
    QCOMPARE(isolateHandles(u"سلام @ali.r. و @1abc"_s),
             u"سلام "_s + kLri + u"@ali.r."_s + kPdi + u" و @1abc"_s);
  }

  void sendsMessage_data()
  {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("sends");
    const int enter = int(SendKey::enter), ctrl = int(SendKey::ctrlEnter),
              shift = int(SendKey::shiftEnter);
    // The keypad's Enter arrives with this modifier set. It has to be ignored, or no mode that
    // compares modifiers would accept that key.
    const int keypad = int(Qt::KeypadModifier);
    QTest::newRow("enter") << int(Qt::Key_Return) << 0 << false << enter << true;
    QTest::newRow("enter shift") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << false << enter
                                 << false;
    // In the plain Enter mode, Ctrl doesn't stop the message from being sent, while Shift does.
    QTest::newRow("enter ctrl") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false << enter
                                << true;
    // A key held down repeats, and a repeat must not send again.
    QTest::newRow("enter repeat") << int(Qt::Key_Return) << 0 << true << enter << false;
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << keypad << false << enter << true;
    QTest::newRow("ctrlEnter plain") << int(Qt::Key_Return) << 0 << false << ctrl << false;
    QTest::newRow("ctrlEnter ctrl")
        << int(Qt::Key_Return) << int(Qt::ControlModifier) << false << ctrl << true;
    QTest::newRow("ctrlEnter keypad")
        << int(Qt::Key_Enter) << (keypad | int(Qt::ControlModifier)) << false << ctrl << true;
    QTest::newRow("shiftEnter shift")
        << int(Qt::Key_Return) << int(Qt::ShiftModifier) << false << shift << true;
    QTest::newRow("shiftEnter plain") << int(Qt::Key_Return) << 0 << false << shift << false;
    QTest::newRow("other key") << int(Qt::Key_A) << 0 << false << enter << false;
  }
  void sendsMessage()
  {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, repeat);
    QFETCH(int, mode);
    QFETCH(bool, sends);
    QCOMPARE(quorel::sendsMessage(key, Qt::KeyboardModifiers(modifiers), repeat, SendKey(mode)),
             sends);
  }

  // ---- the interface language ----

  void lookupS_data()
  {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("name");
    // The country is ignored: en_GB and en both give the English texts.
    QTest::newRow("en-GB") << u"en_GB"_s << u"en"_s;
    QTest::newRow("fa-IR") << u"fa_IR"_s << u"fa"_s;
    QTest::newRow("en") << u"en"_s << u"en"_s;
    QTest::newRow("fa") << u"fa"_s << u"fa"_s;
  }
  void lookupS()
  {
    QFETCH(QString, locale);
    QFETCH(QString, name);
    const std::unique_ptr<S> s = quorel::lookupS(QLocale(locale));
    QCOMPARE(s->localeName(), name);
    QCOMPARE(s->isFa(), name == u"fa");
    QVERIFY(isSupportedLanguage(QLocale(locale)));
  }

  void lookupSRejectsOtherLanguages()
  {
    QVERIFY(!isSupportedLanguage(QLocale(u"de"_s)));
    try {
      quorel::lookupS(QLocale(u"de"_s));
      // QFAIL records the failure and returns from the slot, so the catch below can't hide it.
      QFAIL("no error");
    } catch (const UnsupportedLocale& error) {
      QVERIFY(QString::fromStdString(error.what())
                  .startsWith(u"S.delegate failed to load unsupported locale \"de\""_s));
    }
  }

  void keyedTexts()
  {
    SEn en;
    SFa fa;
    const QStringList english{en.port(),  en.join(), en.cancel(),
                              en.reply(), en.call(), en.message()};
    const QStringList persian{fa.port(),  fa.join(), fa.cancel(),
                              fa.reply(), fa.call(), fa.message()};
    QCOMPARE(english,
             (QStringList{u"Port"_s, u"Join"_s, u"Cancel"_s, u"Reply"_s, u"Call"_s, u"Message"_s}));
    QCOMPARE(persian,
             (QStringList{u"پورت"_s, u"پیوستن"_s, u"انصراف"_s, u"پاسخ"_s, u"تماس"_s, u"پیام"_s}));
    // Takes the English text first and the Persian second and returns the one for its own
    // language.
    QCOMPARE(fa.t(u"Delete"_s, u"حذف"_s), u"حذف"_s);
    QCOMPARE(en.t(u"Delete"_s, u"حذف"_s), u"Delete"_s);
  }

  void countInsideSentences()
  {
    SFa fa;
    SEn en;
    // Both texts are built before t picks one; the one not wanted is left empty here. count groups
    // the digits and uses the Persian separator in Persian.
    QCOMPARE(fa.t(u""_s, fa.count(1234) + u" پیام جدید"_s), u"۱٬۲۳۴ پیام جدید"_s);
    QCOMPARE(en.t(en.count(1234) + u" new messages"_s, u""_s), u"1,234 new messages"_s);
  }

  void storedLanguageChoosesS_data()
  {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("name");
    QTest::newRow("fa") << u"fa"_s << u"fa"_s;
    QTest::newRow("en") << u"en"_s << u"en"_s;
    // A stored language without texts falls back to English, where lookupS throws for the same
    // "de".
    QTest::newRow("unknown shows English") << u"de"_s << u"en"_s;
    QTest::newRow("garbage shows English") << u"xx-??"_s << u"en"_s;
    QTest::newRow("empty shows English") << u""_s << u"en"_s;
  }
  void storedLanguageChoosesS()
  {
    QFETCH(QString, stored);
    QFETCH(QString, name);
    QCOMPARE(sForLanguage(stored)->localeName(), name);
  }

  void languageFollowsPreferences()
  {
    QTemporaryDir dir;
    auto store = PrefsStore::open(dir.filePath(u"p.json"_s));
    Scope scope;
    // Has to come before the first read: the language is built from the preferences, and those
    // need the store.
    scope.override(sharedPrefsProvider, std::make_unique<SharedPrefs>(store));
    Language& language = scope.read(languageProvider);
    // Nothing is stored yet, so the default language, Persian, applies and the layout runs from
    // right to left.
    QVERIFY(language.isFa());
    QCOMPARE(language.layoutDirection(), Qt::RightToLeft);
    QSignalSpy changed(&language, &Language::changed);
    // The language object is not touched directly; it has to notice the change through the
    // preferences.
    scope.read(preferencesProvider).patch([](Preferences p) {
      p.language = u"en"_s;
      return p;
    });
    QCOMPARE(changed.count(), 1);
    QVERIFY(!language.isFa());
    QCOMPARE(language.layoutDirection(), Qt::LeftToRight);
    // Another preference changing leaves the language alone.
    scope.read(preferencesProvider).patch([](Preferences p) {
      p.theme = ThemeChoice::dark;
      return p;
    });
    QCOMPARE(changed.count(), 1);
  }

  // ---- preferences ----

  void emptyStoreGivesDefaults()
  {
    QTemporaryDir dir;
    const Preferences p = Preferences::read(*PrefsStore::open(dir.filePath(u"p.json"_s)));
    // Compares the whole record, so a default that differs between reading an empty store and the
    // plain constructor shows up even for fields not listed below.
    QCOMPARE(p, Preferences());
    QCOMPARE(p.theme, ThemeChoice::system);
    QCOMPARE(p.language, u"fa"_s);
    QCOMPARE(p.calendar, CalendarKind::shamsi);
    QCOMPARE(p.autoDownloadWifi, (AutoDownload{true, true, true}));
    QCOMPARE(p.autoDownloadCellular, (AutoDownload{true, true, false}));
    QCOMPARE(p.quickEmoji, u"\u2764\uFE0F"_s);
    QCOMPARE(p.textScale, 1.0);
    QCOMPARE(p.wallpaper, u"none"_s);
    QVERIFY(p.groupType() && p.groupUnread() && p.groupFavorites());
  }

  void storedValuesAndFallbacks_data()
  {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    // Each row stores a single key and names the one field to look at, with the value expected
    // there as text.
    auto row = [](const char* name, const char* key, QJsonValue stored, const char* field,
                  const char* expected) {
      QTest::newRow(name) << QString::fromLatin1(key) << stored << QString::fromLatin1(field)
                          << QString::fromUtf8(expected);
    };
    row("theme dark", "theme", u"dark"_s, "theme", "dark");
    // An unknown name gives the default, and the letter case counts: neither "drak" nor "Dark" is
    // taken for dark.
    row("theme misspelt", "theme", u"drak"_s, "theme", "system");
    row("theme upper case", "theme", u"Dark"_s, "theme", "system");
    row("theme of wrong type", "theme", 2, "theme", "system");
    row("send key", "send_key", u"ctrlEnter"_s, "sendKey", "ctrlEnter");
    row("send key unknown", "send_key", u"alt"_s, "sendKey", "enter");
    row("calendar unknown", "calendar", u"julian"_s, "calendar", "shamsi");
    row("sort unknown", "sort_by", u"date"_s, "sortBy", "activity");
    row("display unknown", "display_mode", u"tiny"_s, "displayMode", "expanded");
    row("style unknown", "message_style", u"cards"_s, "messageStyle", "bubbles");
    // The flags need exactly three characters. "10" and "1010" are refused whole and give the
    // default "110" instead of being padded or cut.
    row("wifi two chars", "auto_wifi", u"10"_s, "autoWifi", "110");
    row("wifi four chars", "auto_wifi", u"1010"_s, "autoWifi", "110");
    row("wifi stored", "auto_wifi", u"001"_s, "autoWifi", "001");
    row("cell last only", "auto_cell", u"001"_s, "autoCell", "001");
    // With the right length, a character other than 1 counts as off, so "1x1" is read as "101".
    row("cell odd chars", "auto_cell", u"1x1"_s, "autoCell", "101");
    // Reading doesn't check the language; choosing the texts is where an unknown one falls back.
    row("language kept as stored", "language", u"de"_s, "language", "de");
    row("hijri offset", "hijri_offset", -2, "hijriOffset", "-2");
    // A fraction isn't rounded or cut to 1 but refused, which leaves the default 0.
    row("hijri offset fraction", "hijri_offset", 1.5, "hijriOffset", "0");
    // 0xFF00FF00 is 4278255360, too large for a signed 32-bit number, so the colour has to be read
    // as a wider or unsigned one.
    row("accent", "accent", double(0xFF00FF00u), "accent", "4278255360");
    row("text scale", "text_scale", 1.25, "textScale", "1.25");
    row("text scale at the lower end", "text_scale", 0.85, "textScale", "0.85");
    // Outside the allowed range the scale returns to 1 and is not moved to the nearest end; the
    // end 0.85 itself is allowed.
    row("text scale too large", "text_scale", 7, "textScale", "1");
    row("text scale too small", "text_scale", 0.5, "textScale", "1");
    row("show avatars", "show_avatars", false, "showAvatars", "false");
    row("show avatars not bool", "show_avatars", u"no"_s, "showAvatars", "true");
  }
  void storedValuesAndFallbacks()
  {
    QFETCH(QString, key);
    QFETCH(QJsonValue, stored);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"p.json"_s);
    writeJson(path, QJsonObject{{key, stored}});
    const Preferences p = Preferences::read(*PrefsStore::open(path));
    // All the fields as text, so one comparison serves rows of different types. A misspelt field
    // name gives an empty string, which no row expects.
    const QHash<QString, QString> shown{
        {u"theme"_s, enumName(p.theme)},
        {u"sendKey"_s, enumName(p.sendKey)},
        {u"calendar"_s, enumName(p.calendar)},
        {u"sortBy"_s, enumName(p.sortBy)},
        {u"displayMode"_s, enumName(p.displayMode)},
        {u"messageStyle"_s, enumName(p.messageStyle)},
        {u"autoWifi"_s, p.autoDownloadWifi.encode()},
        {u"autoCell"_s, p.autoDownloadCellular.encode()},
        {u"language"_s, p.language},
        {u"hijriOffset"_s, QString::number(p.hijriOffset)},
        {u"accent"_s, QString::number(p.accent)},
        {u"textScale"_s, QString::number(p.textScale)},
        {u"showAvatars"_s, p.showAvatars ? u"true"_s : u"false"_s},
    };
    QCOMPARE(shown.value(field), expected);
  }

  void updateNotifiesAndWritesEveryKeyOnce()
  {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"p.json"_s);
    PreferencesNotifier prefs(PrefsStore::open(path));
    QSignalSpy changed(&prefs, &PreferencesNotifier::changed);
    prefs.update(prefs.state()); // equal record: still a change for watchers
    // One update is one signal, however many keys are written.
    QCOMPARE(changed.count(), 1);
    const QJsonObject stored = readJson(path);
    // An update fills in the keys missing from the file, not just those that changed. A new stored
    // preference changes this number.
    QCOMPARE(stored.size(), 27);
    QCOMPARE(stored.value(u"auto_cell"_s).toString(), u"110"_s);
    QCOMPARE(stored.value(u"theme"_s).toString(), u"system"_s);
    QCOMPARE(stored.value(u"text_scale"_s).toDouble(), 1.0);
  }

  void groupingFlagsSurviveUpdates()
  {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"p.json"_s);
    writeJson(path, QJsonObject{{u"group_unread"_s, false}});
    PreferencesNotifier prefs(PrefsStore::open(path));
    // The flag comes from the file; its default is true, so the check after the patch can tell a
    // kept value from a reset one.
    QVERIFY(!prefs.state().groupUnread());
    prefs.patch([](Preferences p) {
      p.theme = ThemeChoice::black;
      return p;
    });
    QCOMPARE(readJson(path).value(u"group_unread"_s), QJsonValue(false));
    QCOMPARE(readJson(path).value(u"theme"_s), QJsonValue(u"black"_s));
  }

  void writeKeepsWhatOtherWindowsWrote()
  {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"p.json"_s);
    auto store = PrefsStore::open(path);
    QCOMPARE(PrefsStore::open(path), store); // one store per file in the process
    // Two windows, each with its snapshot.
    PreferencesNotifier first(store);
    // Both snapshots are taken before any write, so each is out of date once the other one
    // patches.
    PreferencesNotifier second(store);
    first.patch([](Preferences p) {
      p.theme = ThemeChoice::dark;
      return p;
    });
    // This snapshot still says theme system, and writing it out in full would undo the dark theme
    // the first window has just stored.
    second.patch([](Preferences p) {
      p.language = u"en"_s;
      return p;
    });
    // Another process wrote a key of its own meanwhile.
    QJsonObject onDisk = readJson(path);
    onDisk.insert(u"last_tab"_s, 3);
    writeJson(path, onDisk);
    // The store has to take in what is on disk when it writes; going by its own memory it would
    // drop last_tab, a key it was never given.
    second.patch([](Preferences p) {
      p.sendKey = SendKey::shiftEnter;
      return p;
    });

    const QJsonObject stored = readJson(path);
    QCOMPARE(stored.value(u"theme"_s).toString(), u"dark"_s); // not undone by the stale window
    QCOMPARE(stored.value(u"language"_s).toString(), u"en"_s);
    QCOMPARE(stored.value(u"send_key"_s).toString(), u"shiftEnter"_s);
    QCOMPARE(stored.value(u"last_tab"_s).toInt(), 3);
    // Each window keeps its own snapshot.
    QCOMPARE(second.state().theme, ThemeChoice::system);
    // Sharing a store doesn't make one window follow another: the change to English reaches the
    // disk but not this state.
    QCOMPARE(first.state().language, u"fa"_s);
    // A window started now sees every write.
    PreferencesNotifier third(store);
    QCOMPARE(third.state().theme, ThemeChoice::dark);
    QCOMPARE(third.state().sendKey, SendKey::shiftEnter);
  }

  void unwritableStoreKeepsState()
  {
    QTemporaryDir dir;
    // The store's folder is a file: nothing can be written there.
    QFile blocker(dir.filePath(u"blocked"_s));
    // Opening for writing creates the file. A file in the folder's place blocks the write for any
    // user, where permissions would not stop root.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    PreferencesNotifier prefs(PrefsStore::open(dir.filePath(u"blocked/p.json"_s)));
    // Has to be announced before the write. It also makes the warning a requirement, since the
    // test fails if the message doesn't come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"preferences: "_s));
    prefs.patch([](Preferences p) {
      p.theme = ThemeChoice::light;
      return p;
    });
    // The choice holds in memory although the write failed, so the running program keeps what the
    // user picked.
    QCOMPARE(prefs.state().theme, ThemeChoice::light);
  }

  void corruptFileStartsEmpty()
  {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"p.json"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{not json");
    // Closing flushes the text to disk before the store reads it.
    file.close();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"preferences: unreadable"_s));
    auto store = PrefsStore::open(path);
    // A damaged file must not stop the program: it counts as empty and every preference takes its
    // default.
    QCOMPARE(Preferences::read(*store), Preferences());
  }

  void preferencesNeedAStore()
  {
    Scope scope;
    // No store was put in with override, and there is no fallback, so the first read throws.
    QVERIFY_THROWS_EXCEPTION(ScopeError, scope.read(preferencesProvider));
  }

  // ---- the system's appearance ----

  void followsThePortal()
  {
    if (!QDBusConnection::sessionBus().isConnected())
      QSKIP("no session bus");
    // The portal speaks from a connection of its own, as a separate process would.
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"portal"_s);
    // The process number in the name keeps two test runs on the same session bus apart.
    const QString service = u"org.quorel.test.Portal%1"_s.arg(QCoreApplication::applicationPid());
    FakePortal portal;
    // Set before the object is registered, so the very first answer is dark, which differs from
    // what is shown with no portal. nested stays true, so this answer comes wrapped twice.
    portal.scheme = 1;
    QVERIFY(bus.registerService(service));
    QVERIFY(bus.registerObject(u"/org/freedesktop/portal/desktop"_s, &portal,
                               QDBusConnection::ExportAllSlots));
    SystemAppearance appearance(QDBusConnection::sessionBus(), service);
    // The answer comes back through the event loop, so it can't be checked right after
    // construction.
    QTRY_VERIFY(appearance.answered());
    QVERIFY(appearance.dark());

    // Created after the first answer, so the count below covers the announced change alone.
    QSignalSpy changed(&appearance, &SystemAppearance::changed);
    portal.announce(bus, 2);
    QTRY_COMPARE(changed.count(), 1);
    QVERIFY(!appearance.dark());
    portal.announce(bus, 1);
    QTRY_VERIFY(appearance.dark());

    // The portal object lives on the stack, so it is taken off the bus before it goes, and then
    // the name and the connection are given up.
    bus.unregisterObject(u"/org/freedesktop/portal/desktop"_s);
    bus.unregisterService(service);
    QDBusConnection::disconnectFromBus(u"portal"_s);
  }

  void noPortalMeansLight()
  {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
      QSKIP("no session bus");
    SystemAppearance appearance(bus, u"org.quorel.test.NoSuchPortal"_s);
    // Nothing signals that no answer will come, so the test gives the failed call a moment to
    // arrive.
    QTest::qWait(50);
    QVERIFY(!appearance.dark());
    // Tells a missing portal apart from one that answered with light, as dark() is false for both.
    QVERIFY(!appearance.answered());
  }
};

// A core application is enough: no window is opened, but the D-Bus tests need an event loop.
QTEST_GUILESS_MAIN(TestKit)
#include "tst_kit.moc"
