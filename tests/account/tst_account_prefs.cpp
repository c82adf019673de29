/*
 * Checks the key that keeps a preference apart for each account: the preference's name, a dot and
 * 16 hexadecimal digits that depend on server and user id. One test pins an exact key, the other
 * changes the server or the id and expects a different key.
 */
#include "account/account_prefs.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;

class TestAccountPrefs : public QObject
{
  Q_OBJECT

private slots:
  void keyIsStable()
  {
    // Pinned: a stored preference must be found again after an update.
    QCOMPARE(accountPrefKey(u"drafts", u"https://chat.example.org"_s, 42),
             u"drafts.d7d15a1696ab7ca2"_s);
    // The overload for a session has to take the server and the profile id, and so give the same
    // key.
    Session session;
    session.server = u"https://chat.example.org"_s;
    session.profile.id = 42;
    QCOMPARE(accountPrefKey(u"drafts", session), u"drafts.d7d15a1696ab7ca2"_s);
  }

  void accountsDoNotShare_data()
  {
    QTest::addColumn<QString>("server");
    QTest::addColumn<qint64>("id");
    QTest::newRow("another id") << u"https://chat.example.org"_s << qint64(43);
    QTest::newRow("another server") << u"https://chat.example.com"_s << qint64(42);
    QTest::newRow("port") << u"https://chat.example.org:8443"_s << qint64(42);
    // The separator keeps "…org" + "42" apart from "…org4" + "2".
    QTest::newRow("digits moved") << u"https://chat.example.org4"_s << qint64(2);
  }
  void accountsDoNotShare()
  {
    QFETCH(QString, server);
    QFETCH(qint64, id);
    const QString mine = accountPrefKey(u"drafts", u"https://chat.example.org"_s, 42);
    const QString other = accountPrefKey(u"drafts", server, id);
    QVERIFY(other.startsWith(u"drafts."_s));
    // The port row's server is five characters longer, yet its key has 23 characters too.
    QCOMPARE(other.size(), mine.size());
    QVERIFY(other != mine);
    QVERIFY(!other.contains(u"example"_s));
  }
};

QTEST_APPLESS_MAIN(TestAccountPrefs)
#include "tst_account_prefs.moc"
