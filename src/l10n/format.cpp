/*
 * Turns counts, sizes, durations, money and names into display text. The number formatters build
 * their text with Latin digits and pass it through persianDigits() near the end, so grouping and
 * rounding work on one digit set. Exact amounts go through roundedRials(), then formatRial(), then
 * drawnRial() when the text needs direction marks. Nothing is kept between calls except constant
 * tables.
 */
#include "l10n/format.h"

#include <QHash>
#include <QTextBoundaryFinder>

#include <unicode/uchar.h>

#include <cmath>

namespace quorel {

namespace {

// Each block holds its ten digits in order, so a digit's value is its distance from the zero: 7 is
// 0x06F7 here and 0x0667 in the other block.
constexpr char16_t kPersianZero = 0x06F0;
constexpr char16_t kArabicIndicZero = 0x0660;

bool isAsciiDigit(QChar c)
{
  return c >= u'0' && c <= u'9';
}

} // namespace

QString persianDigits(const QString& text)
{
  QString out = text;
  for (QChar& c : out) {
    if (isAsciiDigit(c))
      c = QChar(char16_t(kPersianZero + (c.unicode() - u'0')));
  }
  return out;
}

QString persianToLatin(const QString& text)
{
  QString out = text;
  for (QChar& c : out) {
    const char16_t u = c.unicode();
    if (u >= kPersianZero && u <= kPersianZero + 9)
      c = QChar(char16_t(u'0' + (u - kPersianZero)));
    else if (u >= kArabicIndicZero && u <= kArabicIndicZero + 9)
      c = QChar(char16_t(u'0' + (u - kArabicIndicZero)));
  }
  return out;
}

QString formatCount(qint64 value)
{
  return persianDigits(QString::number(value));
}

QString digits(bool fa, const QVariant& value)
{
  const QString text = value.toString();
  return fa ? persianDigits(text) : text;
}

QString digitsOf(bool fa, const QString& text)
{
  return fa ? persianDigits(text) : text;
}

QString compactCount(qint64 count, bool fa)
{
  QString text;
  // Negative counts also take this branch and are never shortened.
  if (count <= 999) {
    text = QString::number(count);
  } else {
    const bool millions = count > 999'999;
    const double value = double(count) / (millions ? 1'000'000.0 : 1'000.0);
    QString number;
    if (value >= 10) {
      number = QString::number(std::llround(value));
    } else {
      // Rounding can reach two digits: 9,960 is 9.96, which becomes "10.0" and, after the chop,
      // "10K", the same form as the branch above gives.
      number = QString::number(value, 'f', 1);
      if (number.endsWith(u".0"))
        number.chop(2);
    }
    text = number + (millions ? u'M' : u'K');
  }
  return fa ? persianDigits(text) : text;
}

QString formatSize(qint64 bytes, bool persian)
{
  static const char* const units[] = {"B", "KB", "MB", "GB"};
  double value = double(bytes);
  int unit = 0;
  // The bound on unit stops at the last entry of the table, so larger sizes just grow in GB: 2048
  // GB stays "2048 GB". A negative size never enters the loop and is shown in bytes.
  while (value >= 1024 && unit < 3) {
    value /= 1024;
    ++unit;
  }
  QString number;
  if (unit == 0)
    number = QString::number(bytes);
  else if (value < 10)
    number = QString::number(value, 'f', 1);
  else
    number = QString::number(std::llround(value));
  const QString text = number + u' ' + QLatin1String(units[unit]);
  return persian ? persianDigits(text) : text;
}

QString formatDuration(std::chrono::milliseconds duration, bool fa)
{
  // A negative duration (a clock that went back) shows as zero rather than as "-0:-5".
  const qint64 total = std::max<qint64>(0, duration.count() / 1000);
  // Part seconds are already dropped. 3,725,000 ms is 3725 s: 1 hour, 62 % 60 = 2 minutes and 5
  // seconds, shown as "1:02:05".
  const qint64 hours = total / 3600;
  const qint64 minutes = (total / 60) % 60;
  const qint64 seconds = total % 60;
  auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
  const QString text = hours > 0
                           ? QStringLiteral("%1:%2:%3").arg(hours).arg(two(minutes), two(seconds))
                           : QStringLiteral("%1:%2").arg(two(minutes), two(seconds));
  return fa ? persianDigits(text) : text;
}

std::optional<QString> mimeFromName(const QString& name)
{
  static const QHash<QString, QString> types = {
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"png", "image/png"},
      {"gif", "image/gif"},
      {"webp", "image/webp"},
      {"mp4", "video/mp4"},
      {"mov", "video/quicktime"},
      {"mp3", "audio/mpeg"},
      {"m4a", "audio/mp4"},
      {"ogg", "audio/ogg"},
      {"wav", "audio/wav"},
      {"pdf", "application/pdf"},
      {"zip", "application/zip"},
      {"doc", "application/msword"},
      {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
      {"xls", "application/vnd.ms-excel"},
      {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
      {"txt", "text/plain"},
  };
  const qsizetype dot = name.lastIndexOf(u'.');
  // Without a dot the whole name is taken as the extension, so "png" alone gives image/png. Only
  // the part after the last dot counts, and the keys of the table are lower case, hence toLower().
  const QString extension = (dot < 0 ? name : name.mid(dot + 1)).toLower();
  const auto it = types.constFind(extension);
  if (it == types.constEnd())
    return std::nullopt;
  return *it;
}

QString initials(const QString& name)
{
  // simplified() trims the ends and collapses runs of white space, so the first section is empty
  // only for a blank name.
  const QString first = name.simplified().section(u' ', 0, 0);
  if (first.isEmpty())
    return QStringLiteral("?");
  // Cutting at a grapheme boundary keeps a letter with its combining marks, and a surrogate pair,
  // in one piece.
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, first);
  const qsizetype end = finder.toNextBoundary();
  return first.left(end > 0 ? end : first.size()).toUpper();
}

QString groupThousands(const QString& text)
{
  QString digitsOnly;
  for (QChar c : persianToLatin(text)) {
    // Signs and decimal points are dropped as well, while leading zeros stay: "-12.5" becomes
    // "125" and "0012" becomes "0,012".
    if (isAsciiDigit(c))
      digitsOnly += c;
  }
  QString out;
  out.reserve(digitsOnly.size() + digitsOnly.size() / 3);
  for (qsizetype i = 0; i < digitsOnly.size(); ++i) {
    const qsizetype right = digitsOnly.size() - i;
    // right counts the digits from this one to the end. In "1234" the comma goes before the 2,
    // where 3 remain; the test on i keeps "123" from starting with a comma.
    if (i > 0 && right % 3 == 0)
      out += u',';
    out += digitsOnly[i];
  }
  return out;
}

std::optional<RialAmount> addRials(RialAmount a, RialAmount b)
{
  qint64 sum = 0;
  // Signed overflow is undefined in C++, so the builtin does the addition and reports whether the
  // result fits.
  if (__builtin_add_overflow(a.thousandths, b.thousandths, &sum))
    return std::nullopt;
  return RialAmount{sum};
}

namespace {

/// The whole rials of an amount, a half rounded away from zero, in integer arithmetic.
qint64 roundedRials(RialAmount amount)
{
  // Division truncates towards zero, so the remainder decides the rounding on both sides: -1500
  // gives -1 and -500, hence -2, while 1499 gives 1 and 499, hence 1.
  const qint64 whole = amount.thousandths / 1000;
  const qint64 rest = amount.thousandths % 1000; // the sign of the amount
  if (rest >= 500)
    return whole + 1;
  if (rest <= -500)
    return whole - 1;
  return whole;
}

} // namespace

QString formatRial(bool fa, qint64 rials)
{
  // The magnitude as unsigned: the most negative qint64 has no positive counterpart.
  const quint64 magnitude = rials < 0 ? quint64(0) - quint64(rials) : quint64(rials);
  const QString plain = QString::number(magnitude);
  // The separator goes in before the digits are converted; persianDigits() leaves it alone because
  // it changes ASCII digits only.
  const QChar separator = fa ? QChar(0x066C) : QChar(u',');
  QString grouped;
  grouped.reserve(plain.size() + plain.size() / 3 + 1);
  if (rials < 0)
    grouped += u'-';
  for (qsizetype i = 0; i < plain.size(); ++i) {
    if (i > 0 && (plain.size() - i) % 3 == 0)
      grouped += separator;
    grouped += plain[i];
  }
  return fa ? persianDigits(grouped) + QStringLiteral(" ریال") : grouped + QStringLiteral(" IRR");
}

QString formatRial(bool fa, RialAmount amount)
{
  // The sign comes from the rounded value, so -400 thousandths shows as a plain 0 without a minus.
  return formatRial(fa, roundedRials(amount));
}

QString drawnRial(bool fa, qint64 rials)
{
  QString text = formatRial(fa, rials);
  if (fa && rials < 0) {
    // Grouping uses no spaces, so the first space is the one before the currency word, and the
    // word stays outside the wrapped part.
    const qsizetype space = text.indexOf(u' ');
    // The closing mark goes in first; prepending the opening mark earlier would shift the index
    // just found.
    text.insert(space, QChar(0x2069));
    text.prepend(QChar(0x2066));
  }
  return text;
}

QString drawnRial(bool fa, RialAmount amount)
{
  return drawnRial(fa, roundedRials(amount));
}

bool isImageMime(const QString& mime)
{
  // The tests are case-sensitive and expect a lower-case type; searching for a substring also
  // catches forms such as "image/svg+xml".
  return mime.startsWith(u"image/") && !mime.contains(u"svg") && !mime.contains(u"photoshop");
}

bool isAudioMime(const QString& mime)
{
  return mime.startsWith(u"audio/");
}

int emojiOnlyCount(const QString& text)
{
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty() || trimmed.size() > 64)
    return 0;
  bool pictographic = false;
  QString compact;
  for (qsizetype i = 0; i < trimmed.size();) {
    const char32_t c = trimmed.at(i).isHighSurrogate() && i + 1 < trimmed.size()
                           ? QChar::surrogateToUcs4(trimmed.at(i), trimmed.at(i + 1))
                           : char32_t(trimmed.at(i).unicode());
    const qsizetype width = c > 0xFFFF ? 2 : 1;
    const UChar32 u = UChar32(c);
    const bool picture = u_hasBinaryProperty(u, UCHAR_EXTENDED_PICTOGRAPHIC);
    const bool flag = u_hasBinaryProperty(u, UCHAR_REGIONAL_INDICATOR);
    const bool space = u_hasBinaryProperty(u, UCHAR_WHITE_SPACE);
    // Besides pictures this admits the parts of emoji sequences: skin tones, the joiner U+200D,
    // the variation selector U+FE0F, and the keycap mark U+20E3 with its base characters. One
    // character outside the set makes the whole result 0.
    const bool allowed = picture || flag || space || u_hasBinaryProperty(u, UCHAR_EMOJI_MODIFIER) ||
                         c == 0x200D || c == 0xFE0F || c == 0x20E3 || c == u'#' || c == u'*' ||
                         (c >= u'0' && c <= u'9');
    if (!allowed)
      return 0;
    // Digits, "#" and "*" pass the test above, so this flag is what makes a text like "123" return
    // 0.
    pictographic = pictographic || picture || flag;
    // Spaces are left out because each would count as a grapheme of its own; two thumbs with a
    // space between them give 2.
    if (!space)
      compact += trimmed.mid(i, width);
    i += width;
  }
  if (!pictographic)
    return 0;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, compact);
  int count = 0;
  // Counting graphemes makes a flag of two regional indicators, or a family joined by U+200D, one
  // emoji. The finder returns -1 at the end, which stops the loop.
  while (finder.toNextBoundary() > 0)
    ++count;
  return count;
}

} // namespace quorel
