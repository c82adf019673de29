// The bubble role as a view reads it: a value whose fields QML sees.

#include "features/chat/message_window_model.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;

// Delivers one message to a MessageWindowModel, reads its BubbleRole value as a QVariant and hands
// it to a small QML object, whose binding evaluates one expression on it. A data row pairs a
// message body with an expression and the value it must yield, so a field QML can't read comes out
// undefined and fails.
class TestBubbleRole : public QObject
{
  Q_OBJECT

private slots:
  void fieldsReachQml_data()
  {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("body case") << u"🎉"_s << u"b.body"_s << QVariant(u"bigEmoji"_s);
    QTest::newRow("emoji size") << u"🎉"_s << u"b.emojiSize"_s << QVariant(48);
    QTest::newRow("bare") << u"🎉"_s << u"b.bare"_s << QVariant(true);
    // join runs in JavaScript, so the list is compared as one string and its order counts.
    QTest::newRow("sections") << u"hi"_s << u"b.sections.join(',')"_s
                              << QVariant(u"senderName,body,spacer,footer"_s);
    QTest::newRow("small corner") << u"hi"_s << u"b.radiusTopLeft"_s << QVariant(5.0);
    QTest::newRow("name") << u"hi"_s << u"b.name"_s << QVariant(u"Sara"_s);
  }
  void fieldsReachQml()
  {
    QFETCH(QString, body);
    QFETCH(QString, expression);
    QFETCH(QVariant, value);
    MessageWindowModel model;
    db::Message m;
    m.roomId = 1;
    m.seq = 5;
    m.authorId = 7;
    m.authorName = u"Sara"_s;
    m.kind = u"text"_s;
    m.body = body;
    m.attachments = m.reactions = m.localFiles = u"[]"_s;
    m.createdAt = QDateTime(QDate(2026, 3, 1), QTime(9, 0), QTimeZone::utc());
    model.deliver({m});
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    QQmlComponent component(&engine);
    // The expression is spliced into the source, so each row compiles its own component; out stays
    // undefined until b is set.
    component.setData(("import QtQml\nimport Quorel.Features.Chat\nQtObject {\n"
                       "  property var b\n  property var out: b ? " +
                       expression.toUtf8() + " : undefined\n}")
                          .constData(),
                      QUrl(u"qrc:/bubble_role_test.qml"_s));
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    // Setting b makes the binding run again: in the emoji size row, out becomes 48.
    object->setProperty("b", model.data(model.index(0), MessageWindowModel::BubbleRole));
    QCOMPARE(object->property("out"), value);
  }
};

QTEST_MAIN(TestBubbleRole)
#include "tst_bubble_role.moc"
