// The story editor on screen, pushed on the window's root navigator: the start buttons and
// hint of a fresh editor, a tap that cycles the background, typing a text through the entry
// overlay, drawing with the pointer, the remove badge only beside a second slide, the close
// button; screenshots of a fresh editor, a photo slide with a text, a sticker, a layer and
// strokes (the sticker selected), the text overlay and draw mode, and the publishing cover over
// the second slide (the first one ticked as up), at 700 and 1200 pixels, in both languages,
// light, dark and black. Part of the viewer's program.

#include "await.h"
#include "features/media/fake_video_controller.h"
#include "features/stories/qml/story_editor_model.h"
#include "kit/navigator.h"
#include "support/signed_in_window.h"
#include "support/worlds/social_world.h"
#include "support/worlds/upload_world.h"
#include "ui/view_shots.h"

#include <QBuffer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

/// A window with the navigator's host, as the application stacks them, and the editor on it.
struct EditorHost
{
  QQmlEngine engine;
  std::unique_ptr<QObject> object;
  QQuickWindow window;
  SignedInWindow& w;

  EditorHost(SignedInWindow& win, QSize size)
      : w(win)
  {
    attachScope(&engine, &w.scope);
    engine.addImportPath(u"qrc:/"_s);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Quorel.Ui\nimport Quorel.Kit\n"
                      "Rectangle { color: Theme.tokens.background\n"
                      "  LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true\n"
                      "  NavigatorHost { anchors.fill: parent }\n}",
                      QUrl());
    object.reset(component.create());
    if (!root()) {
      qWarning().noquote() << component.errorString();
      return;
    }
    window.resize(size);
    root()->setParentItem(window.contentItem());
    root()->setSize(QSizeF(size));
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
  }
  ~EditorHost()
  {
    if (root())
      root()->setParentItem(nullptr);
    object.reset();
  }
  QQuickItem* root() const { return qobject_cast<QQuickItem*>(object.get()); }
  /// The item named `name`, the first one shown when several are (a strip's delegates).
  QQuickItem* item(const QString& name) const
  {
    const QList<QQuickItem*> found = itemsNamed(root(), name);
    for (QQuickItem* one : found)
      if (one->isVisible())
        return one;
    return found.isEmpty() ? nullptr : found.first();
  }
  StoryEditorModel* model() const
  {
    QQuickItem* editor = item(u"storyEditor"_s);
    return editor ? editor->property("model").value<StoryEditorModel*>() : nullptr;
  }
  bool open()
  {
    if (!pushStoryEditor(w.scope))
      return false;
    if (!QTest::qWaitFor([&] { return model() != nullptr; }, 5000))
      return false;
    settle();
    return true;
  }
  /// Waits for a frame drawn after the last change, so that what is clicked has its place.
  void settle()
  {
    window.update();
    QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
    swapped.wait(2000);
  }
  bool shown(const QString& name) const
  {
    QQuickItem* found = item(name);
    return found && found->isVisible();
  }
  void click(const QString& name)
  {
    settle();
    QQuickItem* target = item(name);
    QVERIFY2(target, qPrintable(name));
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
  }
};

QByteArray editorPng(int w, int h)
{
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y, qRgb(40 + 180 * y / h, 90 + 100 * x / w, 200 - 120 * y / h));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

/// A photo slide with a text, a sticker (selected), a photo layer and two strokes.
void dressPhotoSlide(StoryEditorModel& e, const QString& photo)
{
  await(e.addFiles({QUrl::fromLocalFile(photo)}));
  e.startText();
  e.setEntryText(u"سلام — Hello"_s);
  e.cycleBox();
  e.endText();
  QImage layer(300, 200, QImage::Format_RGB32);
  layer.fill(QColor(0xFFCC00));
  e.addLayer({}, layer);
  e.transformLayer(0, QPointF(-60, 200), 1, 0, QSizeF(400, 711), 1);
  e.startDrawing();
  e.setDrawColor(QColor(0xFF2D55));
  e.strokeStart(QPointF(60, 120), QSizeF(400, 711));
  for (int i = 1; i < 20; ++i)
    e.strokeAppend(QPointF(60 + i * 12, 120 + (i % 4) * 14), QSizeF(400, 711));
  e.endDrawing();
  e.addSticker(u"🌟"_s);
  e.startTextGesture(1);
  e.transformText(1, QPointF(90, 180), 1.4, 0.3, QSizeF(400, 711));
}

} // namespace

class TestStoryEditorViews : public QObject
{
  Q_OBJECT

private:
  QTemporaryDir dir_;
  QString photo_;

private slots:
  void initTestCase()
  {
    QVERIFY(dir_.isValid());
    QFile file(dir_.filePath(u"beach.png"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(editorPng(1080, 1440));
    photo_ = file.fileName();
  }

  void freshEditorOnScreen()
  {
    SignedInWindow w;
    EditorHost host(w, QSize(700, 800));
    QVERIFY(host.open());
    StoryEditorModel* vm = host.model();
    QTRY_VERIFY(host.shown(u"storyStartMedia"_s));
    QVERIFY(host.shown(u"storyStartText"_s));
    QVERIFY(host.shown(u"storyHint"_s));
    QVERIFY(host.shown(u"storyStrip"_s));
    QVERIFY(host.shown(u"story-publish"_s));
    QVERIFY(!host.shown(u"storyRemoveSlide"_s));
    // A tap on the stage away from the buttons cycles the background.
    QQuickItem* stage = host.item(u"storyStage"_s);
    const QPointF low = stage->mapToScene(QPointF(stage->width() / 2, stage->height() * 0.85));
    QTest::mouseClick(&host.window, Qt::LeftButton, {}, low.toPoint());
    QTRY_COMPARE(vm->slide().style->bg, 1);
  }

  void typingOnScreen()
  {
    SignedInWindow w;
    EditorHost host(w, QSize(700, 800));
    QVERIFY(host.open());
    StoryEditorModel* vm = host.model();
    QTRY_VERIFY(host.shown(u"storyStartText"_s));
    host.click(u"storyStartText"_s);
    QTRY_VERIFY(host.shown(u"storyTextEntry"_s));
    QCOMPARE(vm->slideCount(), 1);
    QVERIFY(!host.shown(u"storyStrip"_s));
    QQuickItem* field = host.item(u"story-text-field"_s);
    QTRY_VERIFY(field->hasActiveFocus());
    for (const char c : QByteArray("hi there"))
      QTest::keyClick(&host.window, c);
    QTRY_COMPARE(vm->entryText(), u"hi there"_s);
    host.click(u"story-text-done"_s);
    QTRY_COMPARE(vm->modeName(), u"idle"_s);
    QCOMPARE(vm->slide().style->texts.size(), 1);
    QCOMPARE(vm->slide().style->texts.first().text, u"hi there"_s);
    QVERIFY(host.shown(u"storyStrip"_s));
    QVERIFY(!host.shown(u"storyHint"_s));
  }

  void drawingOnScreen()
  {
    SignedInWindow w;
    EditorHost host(w, QSize(700, 800));
    QVERIFY(host.open());
    StoryEditorModel* vm = host.model();
    QTRY_VERIFY(host.shown(u"storyTool-draw"_s));
    host.click(u"storyTool-draw"_s);
    QTRY_VERIFY(host.shown(u"storyDrawSurface"_s));
    QVERIFY(!host.item(u"storyUndo"_s)->isEnabled());
    QQuickItem* surface = host.item(u"storyDrawSurface"_s);
    const QPoint from = surface->mapToScene(QPointF(50, 80)).toPoint();
    QTest::mousePress(&host.window, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 5; ++i)
      QTest::mouseMove(&host.window, from + QPoint(i * 20, i * 10));
    // Past the stage's edge the point stays on it.
    QTest::mouseMove(&host.window, QPoint(2, 2));
    QTest::mouseRelease(&host.window, Qt::LeftButton, {}, QPoint(2, 2));
    QTRY_COMPARE(vm->slide().style->strokes.size(), 1);
    const QList<qreal>& points = vm->slide().style->strokes.first().points;
    QVERIFY(points.size() >= 4);
    for (const qreal p : points)
      QVERIFY(p >= 0 && p <= 1);
    QTRY_VERIFY(host.item(u"storyUndo"_s)->isEnabled());
    host.click(u"story-draw-done"_s);
    QTRY_COMPARE(vm->modeName(), u"idle"_s);
  }

  void badgeAndClose()
  {
    SignedInWindow w;
    EditorHost host(w, QSize(700, 800));
    QVERIFY(host.open());
    StoryEditorModel* vm = host.model();
    QTRY_VERIFY(host.shown(u"storyStripText"_s));
    host.click(u"storyStripText"_s);
    QTRY_COMPARE(vm->modeName(), u"text"_s);
    vm->setEntryText(u"two"_s);
    vm->endText();
    QTRY_VERIFY(host.shown(u"storyRemoveSlide"_s));
    host.click(u"storyRemoveSlide"_s);
    QTRY_COMPARE(vm->slideCount(), 1);
    QTRY_VERIFY(!host.shown(u"storyRemoveSlide"_s));
    host.click(u"storyClose"_s);
    QTRY_VERIFY(!host.item(u"storyEditor"_s));
  }

  // The publish button: the cover with the progress over the stage while the second slide
  // uploads, the first one's tick, then the page closes.
  void publishingOnScreen_data()
  {
    languageThemeRows();
    QTest::newRow("en black") << u"en"_s << ThemeChoice::black;
    QTest::newRow("fa black") << u"fa"_s << ThemeChoice::black;
  }
  void publishingOnScreen()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    SignedInWindow w({.language = language});
    w.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.theme = theme;
      return p;
    });
    UploadWorld uploads(w.server);
    SocialWorld social(w.server, {.myId = w.kMe});
    w.repo();
    const QString progress =
        language == u"fa" ? u"در حال انتشار ۲ از ۲…"_s : u"Publishing 2 of 2…"_s;
    for (const int width : {700, 1200}) {
      EditorHost host(w, QSize(width, 800));
      QVERIFY(host.open());
      StoryEditorModel* vm = host.model();
      dressPhotoSlide(*vm, photo_);
      vm->addTextCard();
      vm->setEntryText(u"Two — دو"_s);
      vm->endText();
      vm->setCaption(u"Evening"_s);
      // The second upload waits until the shot is taken.
      bool hold = false;
      uploads.attachmentHold = [&hold] { return !hold; };
      QObject::connect(vm, &StoryEditorModel::changed, vm, [vm, &hold, progress] {
        if (vm->progress() == progress)
          hold = true;
      });
      QVERIFY(!host.shown(u"storyPublishing"_s));
      host.click(u"story-publish"_s);
      QTRY_VERIFY(hold);
      QTRY_VERIFY(host.shown(u"storyPublishing"_s));
      QTRY_VERIFY(host.shown(u"storySlideSent"_s));
      // The turning mark is one glyph of the icon font, not its name spelt out.
      QQuickItem* spinner = host.item(u"storySpinner"_s);
      QVERIFY(spinner && spinner->isVisible());
      QVERIFY2(spinner->property("contentWidth").toReal() <= spinner->width() * 1.5,
               qPrintable(QString::number(spinner->property("contentWidth").toReal())));
      QVERIFY(!host.shown(u"storyClose"_s) || !host.item(u"storyClose"_s)->isEnabled());
      QTest::qWait(300);
      keepSheet({host.window.grabWindow()}, 1,
                u"story_publishing_%1_"_s.arg(width) +
                    QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
      hold = false;
      QTRY_VERIFY_WITH_TIMEOUT(!host.item(u"storyEditor"_s), 10000);
      uploads.attachmentHold = {};
    }
    QCOMPARE(social.created().size(), 4);
  }

  void shots_data()
  {
    languageThemeRows();
    QTest::newRow("en black") << u"en"_s << ThemeChoice::black;
    QTest::newRow("fa black") << u"fa"_s << ThemeChoice::black;
  }
  void shots()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    SignedInWindow w({.language = language});
    w.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.theme = theme;
      return p;
    });
    for (const int width : {700, 1200}) {
      QList<QImage> shots;
      for (int scene = 0; scene < 4; ++scene) {
        EditorHost host(w, QSize(width, 800));
        QVERIFY(host.open());
        StoryEditorModel* vm = host.model();
        if (scene >= 1)
          dressPhotoSlide(*vm, photo_);
        if (scene == 2) {
          vm->startText();
          vm->setEntryText(u"Type — بنویس"_s);
          vm->cycleBox();
        }
        if (scene == 3)
          vm->startDrawing();
        QTest::qWait(300);
        shots << host.window.grabWindow();
        w.navigator().top()->close();
        QTRY_VERIFY(!host.item(u"storyEditor"_s));
      }
      keepSheet(shots, 4,
                u"story_editor_%1_"_s.arg(width) +
                    QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
    }
  }
};

int runStoryEditorViewTests(int argc, char** argv)
{
  TestStoryEditorViews tests;
  return QTest::qExec(&tests, argc, argv);
}

#include "tst_story_editor_views.moc"
