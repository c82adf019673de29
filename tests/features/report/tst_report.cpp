// Reports: the subjects in the sheet's order with their keys, labels and icons in both
// languages, and the details as sent (trimmed, at most 500 characters).

#include "features/report/report_subjects.h"
#include "l10n/s.h"

#include <QtTest>

using namespace quorel;
using namespace Qt::StringLiterals;

// Checks the list of report subjects, the lookup of one subject by key, and the cleaning of the
// details text. All three are plain functions under test, so there is no server or shared state:
// the string tables for English and Persian are passed in, and the key stays the same in both
// while the label changes. The tables of rows feed the test method of the same name.
class TestReport : public QObject
{
  Q_OBJECT

private slots:
  void subjects()
  {
    const SEn en;
    const SFa fa;
    const QList<report::Subject> english = report::subjects(en);
    const QList<report::Subject> persian = report::subjects(fa);
    QStringList keys;
    for (const report::Subject& s : english)
      keys << s.key;
    // The keys are compared as an ordered list, so moving a subject fails here as surely as
    // renaming one.
    QCOMPARE(keys, (QStringList{u"spam"_s, u"scam"_s, u"harassment"_s, u"hate"_s, u"violence"_s,
                                u"sexual"_s, u"child"_s, u"self_harm"_s, u"false_info"_s,
                                u"impersonation"_s, u"privacy"_s, u"illegal"_s, u"copyright"_s,
                                u"other"_s}));
    QCOMPARE(persian.size(), english.size());
    for (qsizetype i = 0; i < english.size(); ++i) {
      QCOMPARE(persian[i].key, english[i].key);
      QCOMPARE(persian[i].icon, english[i].icon);
      // Equal labels would mean that a subject was left untranslated in one of the two languages.
      QVERIFY(persian[i].label != english[i].label);
      QVERIFY(english[i].variant == u"outlined"_s || english[i].variant == u"round"_s);
    }
  }

  void subject_data()
  {
    QTest::addColumn<bool>("fa");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("variant");
    QTest::newRow("spam") << false << u"spam"_s << u"Spam"_s << u"campaign"_s << u"outlined"_s;
    QTest::newRow("hate, Persian") << true << u"hate"_s << u"نفرت‌پراکنی"_s
                                   << u"do_not_disturb_on"_s << u"outlined"_s;
    QTest::newRow("self harm") << false << u"self_harm"_s << u"Suicide or self-harm"_s
                               << u"healing"_s << u"round"_s;
    QTest::newRow("privacy, Persian")
        << true << u"privacy"_s << u"انتشار اطلاعات شخصی"_s << u"lock_person"_s << u"outlined"_s;
    QTest::newRow("other") << false << u"other"_s << u"Something else"_s << u"more_horiz"_s
                           << u"round"_s;
    // An unknown key gives an empty subject, key included, instead of echoing "rude" or failing.
    QTest::newRow("not a subject") << false << u"rude"_s << QString() << QString() << QString();
  }
  void subject()
  {
    QFETCH(bool, fa);
    QFETCH(QString, key);
    QFETCH(QString, label);
    QFETCH(QString, icon);
    QFETCH(QString, variant);
    const SEn en;
    const SFa persian;
    // SEn and SFa are different types, so one side is cast to the common base S to give the
    // conditional a single type.
    const report::Subject s = report::subject(key, fa ? static_cast<const S&>(persian) : en);
    QCOMPARE(s.key, label.isEmpty() ? QString() : key);
    QCOMPARE(s.label, label);
    QCOMPARE(s.icon, icon);
    QCOMPARE(s.variant, variant);
  }

  void reason_data()
  {
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("sent");
    // 5 characters times 100 make 500, exactly the limit, so the rows below can stand on it or
    // just past it.
    const QString five = u"abcde"_s.repeated(100);
    QTest::newRow("none") << QString() << QString();
    QTest::newRow("spaces only") << u"   \n\t  "_s << QString();
    QTest::newRow("trimmed") << u"  he keeps\nwriting  "_s << u"he keeps\nwriting"_s;
    QTest::newRow("Persian") << u" پیام‌های تبلیغاتی "_s
                             << u"پیام‌های تبلیغاتی"_s;
    QTest::newRow("500 kept") << five << five;
    QTest::newRow("longer cut") << five + u"xyz"_s << five;
    // Trimming comes before the cut: 501 characters remain and lose the x. Cutting first would
    // spend three of the 500 on the leading spaces.
    QTest::newRow("spaces around a long text") << u"   "_s + five + u"x  "_s << five;
    // A character outside the basic plane across the cut is left out whole.
    QTest::newRow("pair at the cut") << u"a"_s.repeated(499) + u"😀b"_s << u"a"_s.repeated(499);
    // The first 500 characters end in the space, so the text is trimmed again after the cut and
    // 499 remain.
    QTest::newRow("space at the cut") << u"a"_s.repeated(499) + u" b"_s << u"a"_s.repeated(499);
  }
  void reason()
  {
    QFETCH(QString, details);
    QFETCH(QString, sent);
    QCOMPARE(report::reason(details), sent);
    QVERIFY(report::reason(details).size() <= report::kMaxDetails);
  }
};

// These functions need no window, so a core application is enough.
QTEST_GUILESS_MAIN(TestReport)
#include "tst_report.moc"
