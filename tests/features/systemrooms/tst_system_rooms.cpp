// The system rooms: each kind's title, empty text and what its list loads, in both languages;
// any unknown kind is the history.

#include "features/systemrooms/system_rooms.h"
#include "l10n/s.h"

#include <QtTest>

using namespace quorel;
using namespace Qt::StringLiterals;

class TestSystemRooms : public QObject
{
  Q_OBJECT

private slots:
  void kinds_data()
  {
    QTest::addColumn<bool>("fa");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("empty");
    QTest::addColumn<QString>("list");
    QTest::newRow("inbox") << false << u"inbox"_s << u"Inbox"_s << u"No messages yet"_s
                           << u"none"_s;
    QTest::newRow("starred") << false << u"starred"_s << u"Starred"_s << u"No starred messages"_s
                             << u"allStarred"_s;
    QTest::newRow("history") << false << u"history"_s << u"History"_s << u"No messages yet"_s
                             << u"none"_s;
    QTest::newRow("anything") << false << u"anything"_s << u"History"_s << u"No messages yet"_s
                              << u"none"_s;
    QTest::newRow("case counts") << false << u"Starred"_s << u"History"_s << u"No messages yet"_s
                                 << u"none"_s;
    QTest::newRow("Persian inbox")
        << true << u"inbox"_s << u"صندوق پیام"_s << u"هنوز پیامی نیست"_s << u"none"_s;
    QTest::newRow("Persian starred") << true << u"starred"_s << u"منتخب‌ها"_s
                                     << u"پیام منتخبی نیست"_s << u"allStarred"_s;
    QTest::newRow("Persian empty kind")
        << true << QString() << u"تاریخچه"_s << u"هنوز پیامی نیست"_s << u"none"_s;
  }
  void kinds()
  {
    QFETCH(bool, fa);
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(QString, empty);
    QFETCH(QString, list);
    const SEn en;
    const SFa persian;
    const SystemRoom room = systemRoom(kind, fa ? static_cast<const S&>(persian) : en);
    QCOMPARE(room.title, title);
    QCOMPARE(room.emptyText, empty);
    QCOMPARE(room.listKind, list);
  }
};

QTEST_GUILESS_MAIN(TestSystemRooms)
#include "tst_system_rooms.moc"
