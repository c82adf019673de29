// Persian spelling of the interface's texts. Every Persian word in the app's sources is read at
// test time and checked for the joined forms that lost their zero-width non-joiner (U+200C).
// Written right: برنامه‌ها می‌فرستیم ثانیه‌ی ذخیره‌شده
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr char16_t kZwnj = 0x200C;

// Real words that look like a joined form. Add a word here only when it is a word of its own, not
// a joined prefix or suffix.
const QStringList kRealMi = {
    // starts with می but is not the verb prefix
    u"میان"_s,   u"میانگین"_s, u"میز"_s,      u"میزان"_s, u"میل"_s,     u"میلادی"_s,
    u"میلیون"_s, u"میهمان"_s,  u"میکروفون"_s, u"مینی"_s,  u"مینیمال"_s,
};
const QStringList kRealHi = {
    // ends in هی with a sounded ه
    u"آگهی"_s,   u"گاهی"_s,  u"ماهی"_s,  u"راهی"_s,    u"گروهی"_s,
    u"کوتاهی"_s, u"آگاهی"_s, u"گواهی"_s, u"دستگاهی"_s,
};
const QStringList kRealHa = {
    // ends in ها or هایی without being a plural
    u"تنها"_s,
    u"تنهایی"_s,
};

// Plural endings, longest first.
const QStringList kPluralEndings = {u"هایمان"_s, u"هایتان"_s, u"هایشان"_s, u"هایی"_s, u"هایم"_s,
                                    u"هایت"_s,   u"هایش"_s,   u"های"_s,    u"ها"_s};

bool isPersianLetter(QChar c)
{
  const char16_t u = c.unicode();
  return (u >= 0x0621 && u <= 0x063A) || (u >= 0x0641 && u <= 0x0652) || u == 0x0654 ||
         u == 0x0670 || u == 0x067E || u == 0x0686 || u == 0x0698 || u == 0x06A9 || u == 0x06AF ||
         u == 0x06C0 || u == 0x06CC;
}

/// A letter that joins the one after it (so a suffix written without a non-joiner fuses to it).
bool joinsNext(QChar c)
{
  static const QString rightOnly = u"ءآأؤإاةدذرزژو"_s;
  const char16_t u = c.unicode();
  return isPersianLetter(c) && !(u >= 0x064B && u <= 0x0652) && u != 0x0654 && u != 0x0670 &&
         !rightOnly.contains(c);
}

/// Why a word (a run of letters between non-joiners, spaces and punctuation) lost a non-joiner,
/// or an empty string. `wordStart`: the run is not the tail of a word after a non-joiner.
QString joinedForm(const QString& word, bool wordStart)
{
  if (word.contains(u"هها"_s))
    return u"plural ها joined to a final ه"_s;
  if (wordStart && ((word.startsWith(u"نمی"_s) && word.size() > 3) ||
                    (word.startsWith(u"می"_s) && word.size() > 2 && !kRealMi.contains(word))))
    return u"می/نمی joined to the verb"_s;
  if (word.size() > 2 && word.endsWith(u"هی"_s) && !kRealHi.contains(word))
    return u"ezafe ی joined to a silent ه"_s;
  static const QRegularExpression perfect(u"[دت]ه(ایم|اید|اند)$"_s);
  if (perfect.match(word).hasMatch())
    return u"perfect ending joined to the participle"_s;
  if (word.contains(u"هشده"_s))
    return u"شده joined to a silent ه"_s;
  for (const QString& ending : kPluralEndings) {
    if (!word.endsWith(ending))
      continue;
    const qsizetype stem = word.size() - ending.size();
    if (stem >= 2 && joinsNext(word.at(stem - 1)) && !kRealHa.contains(word))
      return u"ها or ای joined to the word"_s;
    break;
  }
  return {};
}

struct Joined
{
  QString word;
  QString reason;
};

/// The joined forms in a text, in order.
QList<Joined> joinedWords(const QString& text)
{
  QList<Joined> found;
  qsizetype i = 0;
  while (i < text.size()) {
    if (!isPersianLetter(text.at(i))) {
      ++i;
      continue;
    }
    const qsizetype start = i;
    while (i < text.size() && isPersianLetter(text.at(i)))
      ++i;
    const QString word = text.mid(start, i - start);
    const bool wordStart = start == 0 || text.at(start - 1) != QChar(kZwnj);
    if (const QString reason = joinedForm(word, wordStart); !reason.isEmpty())
      found.append({word, reason});
  }
  return found;
}

/// Source text with its \uXXXX escapes written out, so "ربیع\u200Cالاول" reads as one word.
QString unescaped(QString text)
{
  static const QRegularExpression escape(u"\\\\u([0-9A-Fa-f]{4})"_s);
  QRegularExpressionMatch m;
  qsizetype from = 0;
  while ((m = escape.match(text, from)).hasMatch()) {
    text.replace(m.capturedStart(), m.capturedLength(), QChar(m.captured(1).toUShort(nullptr, 16)));
    from = m.capturedStart() + 1;
  }
  return text;
}

} // namespace

class TestL10n : public QObject
{
  Q_OBJECT
private slots:
  void joinedForms_data();
  void joinedForms();
  void sourceTexts();
};

void TestL10n::joinedForms_data()
{
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("joined");

  const QString z(QChar{kZwnj});
  // Joined forms.
  QTest::newRow("plural after ه") << u"برنامهها"_s << QStringList{u"برنامهها"_s};
  QTest::newRow("plural های after ه") << u"برنامههای من"_s << QStringList{u"برنامههای"_s};
  QTest::newRow("plural after ی") << u"آگهیها"_s << QStringList{u"آگهیها"_s};
  QTest::newRow("plural with a pronoun") << u"یادداشتهایتان"_s << QStringList{u"یادداشتهایتان"_s};
  QTest::newRow("two in one phrase")
      << u"«پیامهای ذخیرهشده»"_s << QStringList{u"پیامهای"_s, u"ذخیرهشده"_s};
  QTest::newRow("می") << u"یک کد برایتان میفرستیم."_s << QStringList{u"میفرستیم"_s};
  QTest::newRow("نمی") << u"نمیتوان"_s << QStringList{u"نمیتوان"_s};
  QTest::newRow("ezafe after ه") << u"۴۵ ثانیهی دیگر"_s << QStringList{u"ثانیهی"_s};
  QTest::newRow("perfect ending") << u"باز کردهاید؛"_s << QStringList{u"کردهاید"_s};
  QTest::newRow("indefinite after ه") << u"تأیید دومرحلهای"_s << QStringList{u"دومرحلهای"_s};

  // Written right.
  QTest::newRow("plural with ZWNJ") << (u"برنامه"_s + z + u"ها"_s) << QStringList{};
  QTest::newRow("plural of آگهی") << (u"آگهی"_s + z + u"ها"_s) << QStringList{};
  QTest::newRow("می with ZWNJ") << (u"می"_s + z + u"فرستیم"_s) << QStringList{};
  QTest::newRow("نمی with ZWNJ") << (u"نمی"_s + z + u"توان"_s) << QStringList{};
  QTest::newRow("ezafe with ZWNJ") << (u"ثانیه"_s + z + u"ی"_s) << QStringList{};
  QTest::newRow("perfect with ZWNJ") << (u"کرده"_s + z + u"اید"_s) << QStringList{};
  QTest::newRow("شده with ZWNJ") << (u"ذخیره"_s + z + u"شده"_s) << QStringList{};
  QTest::newRow("plural after a letter that does not join")
      << u"گفتگوها، تغییرها، کدهای، صداها"_s << QStringList{};
  QTest::newRow("real words with می") << u"میز، میزان، میلیون، میان"_s << QStringList{};
  QTest::newRow("real words with a sounded ه") << u"آگهی، گاهی، ماهی، گروهی"_s << QStringList{};
  QTest::newRow("real words with ها inside") << u"تنها، جهان، بهار، همه، شهر"_s << QStringList{};
  QTest::newRow("pronoun ی and a bare ه") << u"نامه، صفحه، یک ی"_s << QStringList{};
}

void TestL10n::joinedForms()
{
  QFETCH(QString, text);
  QFETCH(QStringList, joined);
  QStringList words;
  for (const Joined& j : joinedWords(text))
    words.append(j.word);
  QCOMPARE(words, joined);
}

void TestL10n::sourceTexts()
{
  const QString root = QStringLiteral(QUOREL_SOURCE_DIR);
  QDirIterator it(root + u"/src"_s, {u"*.cpp"_s, u"*.h"_s, u"*.qml"_s, u"*.js"_s, u"*.in"_s},
                  QDir::Files, QDirIterator::Subdirectories);
  QStringList problems;
  int filesWithPersian = 0;
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QStringList lines = unescaped(QString::fromUtf8(file.readAll())).split(u'\n');
    bool persian = false;
    for (qsizetype n = 0; n < lines.size(); ++n) {
      persian = persian || std::any_of(lines[n].cbegin(), lines[n].cend(), isPersianLetter);
      for (const Joined& j : joinedWords(lines[n]))
        problems.append(
            u"%1:%2: %3 (%4)"_s.arg(path.mid(root.size() + 1)).arg(n + 1).arg(j.word, j.reason));
    }
    filesWithPersian += persian ? 1 : 0;
  }
  for (const QString& problem : problems)
    qWarning().noquote() << problem;
  // The sources were found and read: the interface has Persian texts in many files.
  QVERIFY2(filesWithPersian >= 50,
           qPrintable(u"Persian in only %1 files under %2/src"_s.arg(filesWithPersian).arg(root)));
  QVERIFY2(problems.isEmpty(),
           qPrintable(u"%1 Persian words above need a zero-width non-joiner (U+200C)"_s.arg(
               problems.size())));
}

QTEST_GUILESS_MAIN(TestL10n)
#include "tst_l10n.moc"
