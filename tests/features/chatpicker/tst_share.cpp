// The share-in layer: a share waits for an account, is offered once, goes to every chosen
// chat in order, and "Sent" only follows when every send was accepted.

#include "features/chatpicker/share_in.h"

#include <QCoro/QCoroTask>
#include <QtTest>

#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace quorel;

class TestShare : public QObject
{
  Q_OBJECT

private slots:
  void sentOnlyWhenEverySendWasAccepted_data()
  {
    QTest::addColumn<QList<qint64>>("picked"); // empty: dismissed
    QTest::addColumn<QList<qint64>>("refused");
    QTest::addColumn<QList<qint64>>("sentTo");
    QTest::addColumn<int>("finished"); // -1 none, 0 not all, 1 all sent

    QTest::newRow("three chats") << QList<qint64>{3, 1, 2} << QList<qint64>{}
                                 << QList<qint64>{3, 1, 2} << 1;
    QTest::newRow("one refused") << QList<qint64>{3, 1, 2} << QList<qint64>{1}
                                 << QList<qint64>{3, 1, 2} << 0;
    QTest::newRow("dismissed") << QList<qint64>{} << QList<qint64>{} << QList<qint64>{} << -1;
  }

  void sentOnlyWhenEverySendWasAccepted()
  {
    QFETCH(QList<qint64>, picked);
    QFETCH(QList<qint64>, refused);
    ShareIn share;
    int pickerRuns = 0;
    share.setPicker([&]() -> QCoro::Task<std::optional<QList<qint64>>> {
      ++pickerRuns;
      if (picked.isEmpty())
        co_return std::nullopt;
      co_return picked;
    });
    QList<qint64> sentTo;
    QList<QString> texts;
    share.setSender([&](qint64 room, SharedContent content) -> QCoro::Task<> {
      sentTo << room;
      texts << content.text;
      if (refused.contains(room))
        throw std::runtime_error("refused");
      co_return;
    });
    QSignalSpy done(&share, &ShareIn::finished);

    // Signed out: the share waits.
    share.receive({u"hello"_s, {u"/tmp/a.png"_s}});
    QTest::qWait(0);
    QCOMPARE(pickerRuns, 0);
    QVERIFY(share.hasPending());

    // Signed in: offered once, on the next turn of the loop.
    share.setReady(true);
    share.setReady(true);
    QCOMPARE(pickerRuns, 0);
    QTRY_COMPARE(pickerRuns, 1);
    QVERIFY(!share.hasPending());
    QTEST(sentTo, "sentTo");
    QFETCH(int, finished);
    if (finished < 0) {
      QTest::qWait(0);
      QCOMPARE(done.size(), 0);
    } else {
      QTRY_COMPARE(done.size(), 1);
      QCOMPARE(done[0][0].toBool(), finished == 1);
    }
    // Taking it was final.
    share.setReady(true);
    QTest::qWait(0);
    QCOMPARE(pickerRuns, 1);
  }
};

QTEST_GUILESS_MAIN(TestShare)
#include "tst_share.moc"
