// The events of mini apps' pages as the bridge hands them on: the type and the data object of
// any arguments a page gives its poster.

#include "features/miniapps/mini_app_bridge.h"
#include "features/miniapps/mini_app_pointer.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;

class TestMiniAppBridge : public QObject
{
  Q_OBJECT

private slots:
  void events_data()
  {
    // The poster's arguments as the channel carries them, and the event.
    QTest::addColumn<QJsonArray>("arguments");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QJsonObject>("data");
    const QJsonObject none;
    const QJsonObject object{{u"data"_s, u"hi"_s}, {u"n"_s, 2}};
    const QString objectText = u"{\"data\":\"hi\",\"n\":2}"_s;
    QTest::newRow("no arguments") << QJsonArray{} << u""_s << none;
    QTest::newRow("type only") << QJsonArray{u"web_app_ready"_s} << u"web_app_ready"_s << none;
    QTest::newRow("an object as JSON text") << QJsonArray{u"t"_s, objectText} << u"t"_s << object;
    QTest::newRow("an object") << QJsonArray{u"t"_s, object} << u"t"_s << object;
    QTest::newRow("a list as JSON text") << QJsonArray{u"t"_s, u"[1,2]"_s} << u"t"_s << none;
    QTest::newRow("a list") << QJsonArray{u"t"_s, QJsonArray{1, 2}} << u"t"_s << none;
    QTest::newRow("a number as JSON text") << QJsonArray{u"t"_s, u"42"_s} << u"t"_s << none;
    QTest::newRow("a number") << QJsonArray{u"t"_s, 42} << u"t"_s << none;
    QTest::newRow("null") << QJsonArray{u"t"_s, QJsonValue()} << u"t"_s << none;
    QTest::newRow("garbage text") << QJsonArray{u"t"_s, u"{nope"_s} << u"t"_s << none;
    QTest::newRow("empty text") << QJsonArray{u"t"_s, u""_s} << u"t"_s << none;
    QTest::newRow("more arguments") << QJsonArray{u"t"_s, objectText, u"x"_s} << u"t"_s << object;
    QTest::newRow("a number as type") << QJsonArray{7} << u"7"_s << none;
    QTest::newRow("a fraction as type") << QJsonArray{0.1} << u"0.1"_s << none;
    QTest::newRow("true as type") << QJsonArray{true} << u"true"_s << none;
    QTest::newRow("null as type") << QJsonArray{QJsonValue()} << u"null"_s << none;
  }
  void events()
  {
    QFETCH(QJsonArray, arguments);
    QFETCH(QString, type);
    QFETCH(QJsonObject, data);
    const MiniAppEvent event = miniAppEventOf(arguments);
    QCOMPARE(event.type, type);
    QCOMPARE(event.data, data);
  }

  // Quotes, a script's end tag and a line separator arrive as they were written.
  void awkwardTexts()
  {
    const QJsonObject data{{u"s"_s, u"\"'</script>\u2028\\"_s}};
    const QString text = QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact));
    QCOMPARE(miniAppEventOf(QJsonArray{u"t"_s, text}).data, data);
    QCOMPARE(miniAppEventOf(QJsonArray{u"t"_s, data}).data, data);
  }

  // What a page posts reaches the receiver as it came: the key and the arguments.
  void bridgeHandsOn()
  {
    QStringList keys;
    QStringList documents;
    QList<QJsonValue> posted;
    MiniAppBridge bridge(
        [&](const QString& key, const QString& document, const QJsonValue& arguments) {
          keys << key;
          documents << document;
          posted << arguments;
        });
    bridge.post(u"k1"_s, u"d1"_s, QJsonArray{u"t"_s});
    bridge.post(QString(), QString(), QJsonValue(3));
    QCOMPARE(keys, (QStringList{u"k1"_s, QString()}));
    QCOMPARE(documents, (QStringList{u"d1"_s, QString()}));
    QCOMPARE(posted, (QList<QJsonValue>{QJsonArray{u"t"_s}, QJsonValue(3)}));
    // Nothing else of the bridge is visible to the page.
    const QMetaObject* meta = bridge.metaObject();
    QCOMPARE(meta->propertyCount(), QObject::staticMetaObject.propertyCount());
    QCOMPARE(meta->methodCount() - QObject::staticMetaObject.methodCount(), 1);
  }

  void pointerBusy()
  {
    MiniAppPointerBusy pointer;
    QSignalSpy changed(&pointer, &MiniAppPointerBusy::busyChanged);
    QVERIFY(!pointer.busy());
    pointer.setBusy(true);
    pointer.setBusy(true);
    QVERIFY(pointer.busy());
    pointer.setBusy(false);
    QCOMPARE(changed.size(), 2);
  }
};

QTEST_GUILESS_MAIN(TestMiniAppBridge)
#include "tst_mini_app_bridge.moc"
