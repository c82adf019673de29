#include "base/preferences.h"
#include "base/prefs_store.h"
#include "base/qml_scope.h"
#include "base/scope.h"
#include "text/qml/run_text.h"
#include "text/qml/selection_area.h"
#include "ui/screenshot.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

#include <optional>

using namespace quorel;
using namespace Qt::StringLiterals;

namespace {

/// A window with a scope of its own showing SelectionList.qml in a language and a theme.
struct Harness
{
  explicit Harness(const QString& language, ThemeChoice theme = ThemeChoice::light)
  {
    scope.override(sharedPrefsProvider,
                   std::make_unique<SharedPrefs>(PrefsStore::open(dir.filePath(u"p.json"_s))));
    scope.read(preferencesProvider).patch([&](Preferences p) {
      p.language = language;
      p.theme = theme;
      return p;
    });
    view.engine()->addImportPath(u"qrc:/"_s);
    attachScope(view.engine(), &scope);
    view.setResizeMode(QQuickView::SizeViewToRootObject);
    QQmlComponent component(view.engine(), QUrl::fromLocalFile(QStringLiteral(
                                               QUOREL_TEST_QML_DIR "/SelectionList.qml")));
    if (component.isError())
      qWarning() << component.errors();
    root = qobject_cast<QQuickItem*>(component.create());
    if (!root)
      return;
    view.setContent(QUrl(), &component, root);
    view.show();
    view.requestActivate();
    area = item<SelectionArea>("area");
    list = item<QQuickItem>("list");
  }

  template <class T> T* item(const QString& name) const
  {
    QList<QQuickItem*> pending{root};
    while (!pending.isEmpty()) {
      QQuickItem* i = pending.takeFirst();
      if (i->objectName() == name)
        return qobject_cast<T*>(i);
      pending += i->childItems();
    }
    return nullptr;
  }

  /// The message text of row `key` (its first block), while the row is built.
  RunText* body(const QString& key) const
  {
    auto* row = item<QQuickItem>(u"row-"_s + key);
    QList<QQuickItem*> pending{row};
    while (row && !pending.isEmpty() && pending.first()->objectName() != u"body")
      pending += pending.takeFirst()->childItems();
    if (!pending.isEmpty())
      pending = {pending.first()};
    while (row && !pending.isEmpty()) {
      QQuickItem* i = pending.takeFirst();
      if (auto* text = qobject_cast<RunText*>(i))
        return text;
      pending += i->childItems();
    }
    return nullptr;
  }

  QTemporaryDir dir;
  Scope scope;
  QQuickView view;
  QQuickItem* root = nullptr;
  SelectionArea* area = nullptr;
  QQuickItem* list = nullptr;
};

/// Beside the first character of `text` (in the bubble's margin before its first line).
QPoint startOf(RunText* text, bool rtl)
{
  const QPointF local(rtl ? text->width() + 4 : -4, 6);
  return text->mapToScene(local).toPoint();
}

/// Past the last character of `text` (in the margin after its last line).
QPoint endOf(RunText* text, bool rtl)
{
  const QPointF local(rtl ? -4 : text->width() + 4, text->height() - 6);
  return text->mapToScene(local).toPoint();
}

/// A point over run `run` of `text`, in scene coordinates.
std::optional<QPoint> pointOnRun(RunText* text, int run)
{
  for (int y = 1; y < text->height(); y += 2) {
    for (int x = 1; x < text->width(); x += 2) {
      if (text->runAt(QPointF(x, y)) == run)
        return text->mapToScene(QPointF(x, y)).toPoint();
    }
  }
  return std::nullopt;
}

std::optional<QPoint> pointOnRunText(RunText* text, const QString& runText)
{
  const auto& runs = text->source()->runs(text->block());
  for (int i = 0; i < runs.size(); ++i) {
    if (runs[i].text == runText)
      return pointOnRun(text, i);
  }
  return std::nullopt;
}

void drag(QQuickView& view, QPoint from, QPoint to)
{
  QTest::mousePress(&view, Qt::LeftButton, {}, from);
  // In steps, as a hand moves: the first past the drag distance starts the selection.
  for (int i = 1; i <= 8; ++i)
    QTest::mouseMove(&view, from + (to - from) * i / 8);
  QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
}

/// Pixels of `colour` inside `text`'s box in a grab of the window. A few edge pixels of
/// unselected glyphs can match by chance; a highlight covers hundreds.
int highlighted(const QImage& image, RunText* text, const QColor& colour)
{
  const QRect box = text->mapRectToScene(text->boundingRect()).toRect() & image.rect();
  int n = 0;
  for (int y = box.top(); y <= box.bottom(); ++y) {
    for (int x = box.left(); x <= box.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
              std::abs(c.blue() - colour.blue()) <=
          3)
        ++n;
    }
  }
  return n;
}

QString threeBodies(const QString& language)
{
  // Mentions lose the isolates that place them; a hidden spoiler copies as "▒".
  return language == u"fa"
             ? u"سه ردیف انتخاب با یک کشیدن\nردیف میانی، با خط دوم\n"
               u"در زیر آن، برای @sara\nو تازه‌ترین ▒▒▒"_s
             : u"Three rows selected in one drag\nThe middle one, with a second "
               u"line\nbelow it, for @sara\nAnd the newest of them ▒▒▒"_s;
}

} // namespace

class TestSelectionArea : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void dragOverThreeRows_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<ThemeChoice>("theme");
    QTest::addColumn<QString>("name");
    QTest::newRow("en light") << u"en"_s << ThemeChoice::light << u"en-light"_s;
    QTest::newRow("fa light") << u"fa"_s << ThemeChoice::light << u"fa-light"_s;
    QTest::newRow("en dark") << u"en"_s << ThemeChoice::dark << u"en-dark"_s;
    QTest::newRow("fa dark") << u"fa"_s << ThemeChoice::dark << u"fa-dark"_s;
    QTest::newRow("en black") << u"en"_s << ThemeChoice::black << u"en-black"_s;
    QTest::newRow("fa black") << u"fa"_s << ThemeChoice::black << u"fa-black"_s;
  }

  // A drag from the start of one message to the end of the second next gives the three texts
  // in reading order; the names and times it crosses are not part of it. The selection stays
  // while its rows scroll out of the list and are built again, and draws itself again.
  void dragOverThreeRows()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    QFETCH(QString, name);
    const bool rtl = language == u"fa";
    Harness h(language, theme);
    QVERIFY(h.area && h.list);
    QVERIFY(QTest::qWaitForWindowExposed(&h.view));
    RunText* first = h.body(u"m28"_s);
    RunText* last = h.body(u"m30"_s);
    QVERIFY(first && last);
    QSignalSpy changes(h.area, &SelectionArea::selectedTextChanged);
    const qreal contentY = h.list->property("contentY").toReal();

    drag(h.view, startOf(first, rtl), endOf(last, rtl));
    QCOMPARE(h.area->selectedText(), threeBodies(language));
    QVERIFY(h.area->hasSelection());
    QVERIFY(!changes.isEmpty());
    // The drag selected instead of flicking the list, which flicks again afterwards.
    QCOMPARE(h.list->property("contentY").toReal(), contentY);
    QVERIFY(h.list->property("interactive").toBool());
    keepScreenshot(h.view.grabWindow(), u"selection-"_s + name);

    const QColor colour = h.area->color();
    QImage shot = h.view.grabWindow();
    QVERIFY(highlighted(shot, h.body(u"m29"_s), colour) > 200);
    QVERIFY(highlighted(shot, h.body(u"m27"_s), colour) < 20);

    // Scrolled to the oldest rows: the selected rows' delegates are gone, their text is not.
    QMetaObject::invokeMethod(h.list, "positionViewAtEnd");
    QTRY_VERIFY(!h.body(u"m29"_s));
    QVERIFY(h.body(u"m1"_s));
    QCOMPARE(h.area->selectedText(), threeBodies(language));

    // Back: the rows are built anew and draw the selection again.
    QMetaObject::invokeMethod(h.list, "positionViewAtBeginning");
    QTRY_VERIFY(h.body(u"m29"_s));
    QTest::qWait(50);
    shot = h.view.grabWindow();
    QVERIFY(highlighted(shot, h.body(u"m29"_s), colour) > 200);
    QVERIFY(highlighted(shot, h.body(u"m28"_s), colour) > 200);
    QVERIFY(highlighted(shot, h.body(u"m27"_s), colour) < 20);
    QCOMPARE(h.area->selectedText(), threeBodies(language));

    // Copy puts it on the clipboard; Escape clears it.
    QTRY_VERIFY(h.area->hasActiveFocus());
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&h.view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), threeBodies(language));
    QTest::keyClick(&h.view, Qt::Key_Escape);
    QCOMPARE(h.area->selectedText(), QString());
    QTest::qWait(20);
    QVERIFY(highlighted(h.view.grabWindow(), h.body(u"m29"_s), colour) < 20);
  }

  void wordAndShiftClick_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("extended");
    QTest::newRow("en") << u"en"_s << u"selected"_s
                        << u"selected in one drag\nThe middle one, with a second line\nbelow it, "
                           u"for @sara\nAnd the newest of them ▒▒▒"_s;
    QTest::newRow("fa") << u"fa"_s << u"انتخاب"_s
                        << u"انتخاب با یک کشیدن\nردیف میانی، با خط دوم\nدر زیر آن، برای @sara\n"
                           u"و تازه‌ترین ▒▒▒"_s;
  }

  // A double click picks the word under the pointer (right to left text included); a
  // shift-click carries the selection on to another row; a plain click ends it.
  void wordAndShiftClick()
  {
    QFETCH(QString, language);
    QFETCH(QString, word);
    QFETCH(QString, extended);
    const bool rtl = language == u"fa";
    Harness h(language);
    QVERIFY(h.area);
    QVERIFY(QTest::qWaitForWindowExposed(&h.view));
    RunText* text = h.body(u"m28"_s);
    QVERIFY(text);
    const auto p = pointOnRunText(text, word);
    QVERIFY(p);

    QTest::mouseDClick(&h.view, Qt::LeftButton, {}, *p);
    QCOMPARE(h.area->selectedText(), word);

    QTest::mouseClick(&h.view, Qt::LeftButton, Qt::ShiftModifier, endOf(h.body(u"m30"_s), rtl));
    QCOMPARE(h.area->selectedText(), extended);

    QTest::mouseClick(&h.view, Qt::LeftButton, {}, *p);
    QCOMPARE(h.area->selectedText(), QString());
    QVERIFY(!h.area->hasSelection());
  }

  // Right to left text is hit where it is drawn: a drag from the right edge of a Persian
  // line towards its middle selects the beginning of the text.
  void rightToLeftDragTakesTheStart()
  {
    Harness h(u"fa"_s);
    QVERIFY(h.area);
    QVERIFY(QTest::qWaitForWindowExposed(&h.view));
    RunText* text = h.body(u"m30"_s);
    QVERIFY(text);
    const QPoint from = startOf(text, true);
    const QPoint to =
        text->mapToScene(QPointF(text->width() - text->implicitWidth() / 2, 6)).toPoint();
    drag(h.view, from, to);
    const QString selected = h.area->selectedText();
    const QString whole = u"و تازه‌ترین ▒▒▒"_s;
    QVERIFY2(!selected.isEmpty() && selected.size() < whole.size(), qPrintable(selected));
    QVERIFY2(whole.startsWith(selected), qPrintable(selected));
  }

  // A new row elsewhere leaves the selection as it is; a row at one of its ends leaving the
  // list clears it.
  void rowsComingAndGoing()
  {
    Harness h(u"en"_s);
    QVERIFY(h.area);
    QVERIFY(QTest::qWaitForWindowExposed(&h.view));
    drag(h.view, startOf(h.body(u"m28"_s), false), endOf(h.body(u"m29"_s), false));
    const QString selected =
        u"Three rows selected in one drag\nThe middle one, with a second line\nbelow it, for @sara"_s;
    QCOMPARE(h.area->selectedText(), selected);

    QMetaObject::invokeMethod(h.root, "addNewest", Q_ARG(QVariant, u"m31"_s),
                              Q_ARG(QVariant, u"Just in"_s));
    QTRY_VERIFY(h.body(u"m31"_s));
    QCOMPARE(h.area->selectedText(), selected);

    // Index 0 is now m31, then m30, both outside the selection; then m29, its end.
    const auto removeFirst = [&] {
      QMetaObject::invokeMethod(h.root, "removeRows", Q_ARG(QVariant, 0), Q_ARG(QVariant, 1));
    };
    removeFirst();
    removeFirst();
    QCOMPARE(h.area->selectedText(), selected);
    removeFirst();
    QVERIFY(!h.area->hasSelection());
    QCOMPARE(h.area->selectedText(), QString());
  }

  // A press on something drawn over the list from outside the area (a header) is not the
  // selection's; a drag held at the list's top edge scrolls it and selects on into older rows.
  void headerAndEdgeScroll()
  {
    Harness h(u"en"_s);
    QVERIFY(h.area);
    QVERIFY(QTest::qWaitForWindowExposed(&h.view));
    auto* header = h.item<QQuickItem>(u"header"_s);
    QVERIFY(header);
    const qreal contentY = h.list->property("contentY").toReal();
    const QPoint onHeader = header->mapToScene(QPointF(60, 10)).toPoint();
    drag(h.view, onHeader, endOf(h.body(u"m30"_s), false));
    QCOMPARE(h.area->selectedText(), QString());
    QCOMPARE(h.list->property("contentY").toReal(), contentY);

    const QPoint from = endOf(h.body(u"m30"_s), false);
    QTest::mousePress(&h.view, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 8; ++i)
      QTest::mouseMove(&h.view, from + (onHeader - from) * i / 8);
    QTRY_VERIFY(h.list->property("contentY").toReal() < contentY - 150);
    QTest::mouseRelease(&h.view, Qt::LeftButton, {}, onHeader);
    const QString selected = h.area->selectedText();
    QVERIFY2(selected.endsWith(threeBodies(u"en"_s)), qPrintable(selected));
    QVERIFY2(selected.contains(u"Message number 26 of the list\nMessage number 27 of the list"_s),
             qPrintable(selected));
    QVERIFY(h.list->property("interactive").toBool());
  }

  // Off (the narrow layout): a drag selects nothing and the list is left to itself.
  void inactiveSelectsNothing()
  {
    Harness h(u"en"_s);
    QVERIFY(h.area);
    QVERIFY(QTest::qWaitForWindowExposed(&h.view));
    h.area->setActive(false);
    drag(h.view, startOf(h.body(u"m28"_s), false), endOf(h.body(u"m30"_s), false));
    QCOMPARE(h.area->selectedText(), QString());
    QVERIFY(h.list->property("interactive").toBool());
  }
};

QTEST_MAIN(TestSelectionArea)
#include "tst_selection_area.moc"
