// The fields with a length limit, on screen as the application makes them: each counts
// characters, not UTF-16 units, so an emoji at the limit is kept whole or left out whole (never
// half of it), typing into a full field leaves out what was typed, and the screen's model holds
// what the field shows.

#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"
#include "text/text_limit.h"
#include "ui/view_shots.h"

#include <QQuickItem>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

struct Field
{
  /// The document's imports and its root (a screen, or a kit field).
  QByteArray imports;
  QByteArray body;
  /// The field's objectName, or the kit field's own input.
  QString name;
  int limit;
  /// The class of the screen's model and the property that holds the field's text; none for a
  /// field without a model.
  QByteArray model;
  const char* property;
};

Field fieldNamed(const QString& field)
{
  if (field == u"card field")
    return {"", "CardField { objectName: \"card\"; maxLength: 12 }", u"card"_s, 12, {}, nullptr};
  if (field == u"card field of lines")
    return {"",        "CardField { objectName: \"card\"; maxLength: 12; maxLines: 3 }",
            u"card"_s, 12,
            {},        nullptr};
  if (field == u"room name")
    return {"import Quorel.Features.Newchat\n",
            "CreateRoomPage { type: \"group\" }",
            u"room-name"_s,
            64,
            "quorel::CreateRoomModel",
            "name"};
  if (field == u"folder name")
    return {"import Quorel.Features.Rooms\n",
            "FolderEditorPage { folderId: \"\" }",
            u"folderName"_s,
            24,
            "quorel::FolderEditorModel",
            "name"};
  if (field == u"first name" || field == u"last name")
    return {"import Quorel.Features.Onboarding\n",
            "OnboardingScreen {}",
            field == u"first name" ? u"first-name"_s : u"last-name"_s,
            40,
            "quorel::OnboardingModel",
            field == u"first name" ? "first" : "last"};
  if (field == u"guest name")
    return {"import Quorel.Features.Guest\n",
            "GuestJoinScreen { guestKey: \"k1\" }",
            u"guest-name"_s,
            60,
            "quorel::GuestJoinModel",
            "name"};
  return {};
}

QQuickItem* inputOf(QQuickItem* root, const QString& name)
{
  const QList<QQuickItem*> found = itemsNamed(root, name);
  if (found.isEmpty())
    return nullptr;
  QQuickItem* item = found.first();
  // The kit's card field edits through its own input.
  if (QQuickItem* input = item->property("input").value<QQuickItem*>())
    return input;
  return item;
}

QObject* modelOf(QObject* root, const QByteArray& type)
{
  for (QObject* o : root->findChildren<QObject*>())
    if (type == o->metaObject()->className())
      return o;
  return nullptr;
}

} // namespace

class TestTextLimitFields : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  void limits_data()
  {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("edit"); // "emoji fills", "emoji past", "flag across", "typed"
    for (const char* field : {"card field", "card field of lines", "room name", "folder name",
                              "first name", "last name", "guest name"})
      for (const char* edit : {"an emoji at the limit", "an emoji past the limit",
                               "a flag across the limit", "typed into a full field"})
        QTest::addRow("%s, %s", field, edit)
            << QString::fromLatin1(field) << QString::fromLatin1(edit);
  }
  void limits()
  {
    QFETCH(QString, field);
    QFETCH(QString, edit);
    const Field f = fieldNamed(field);
    QVERIFY(f.limit > 0);
    SignedInWindow w({.openers = true});
    QmlOnScreen shown(w,
                      "import QtQuick\nimport Quorel.Ui\nimport Quorel.Kit\n" + f.imports +
                          "Rectangle { color: Theme.tokens.background\n  " + f.body + "\n}",
                      {440, 760});
    QVERIFY(shown.rootItem());
    QQuickItem* input = inputOf(shown.rootItem(), f.name);
    QVERIFY2(input, qPrintable(f.name));

    const QString a(f.limit - 1, u'a');
    QString start = a;
    int at = a.size();
    QString typed = u"😀"_s;
    QString kept = a + typed;
    int cursor = kept.size();
    if (edit == u"an emoji past the limit") {
      start = a + u'b';
      at = start.size();
      kept = start;
      cursor = start.size();
    } else if (edit == u"a flag across the limit") {
      typed = u"🇮🇷"_s;
      kept = a;
      cursor = a.size();
    } else if (edit == u"typed into a full field") {
      start = QString(u"😀"_s).repeated(f.limit);
      at = 2; // after the first emoji
      typed = u"b"_s;
      kept = start;
      cursor = 2;
    }
    input->setProperty("text", start);
    QCOMPARE(input->property("text").toString(), start);
    // As typing or pasting does: an edit at the cursor, which ends after what came.
    input->forceActiveFocus();
    input->setProperty("cursorPosition", at);
    QMetaObject::invokeMethod(input, "insert", Q_ARG(int, at), Q_ARG(QString, typed));
    const QString shownText = input->property("text").toString();
    QCOMPARE(shownText, kept);
    QVERIFY(text::codePoints(shownText) <= f.limit);
    QCOMPARE(input->property("cursorPosition").toInt(), cursor);
    if (f.model.isEmpty()) {
      // The kit's field tells what its input shows.
      QCOMPARE(itemsNamed(shown.rootItem(), f.name).first()->property("text").toString(), kept);
    } else {
      QObject* model = modelOf(shown.rootItem(), f.model);
      QVERIFY2(model, f.model.constData());
      // The screen's model heard the edit as the field shows it (a text set from outside is
      // not an edit, so it starts from the field's start only when there was an edit).
      if (kept != start)
        QCOMPARE(model->property(f.property).toString(), kept);
      QVERIFY(text::codePoints(model->property(f.property).toString()) <= f.limit);
    }
  }
};

QUOREL_VIEW_TEST_MAIN(TestTextLimitFields)
#include "tst_text_limit_fields.moc"
