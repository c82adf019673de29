// The camera on screen, on a window's navigator: the question's sheet with its two entries
// (choosing one on a machine without a camera fails to the caller, the sheet gone), and the
// capture page for a photo and for a video whose camera never started (the preview stays
// black, the shutter waits); its close button answers nothing. Shots in both languages, light
// and dark.

#include "features/composer/camera.h"
#include "features/composer/camera_capture.h"
#include "kit/navigator.h"
#include "outcome.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"
#include "ui/view_shots.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

struct Screen : QmlOnScreen
{
  Screen(SignedInWindow& w, QSize size)
      : QmlOnScreen(w,
                    "import QtQuick\nimport Quorel.Ui\nimport Quorel.Kit\n"
                    "Rectangle { color: Theme.tokens.background\n"
                    "  LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true\n"
                    "  NavigatorHost { anchors.fill: parent; initialPage: Component { Item {} } }"
                    "\n}",
                    size)
  {}
  /// The newest visible item `name` (a closed route may still be fading out).
  QQuickItem* item(const QString& name) const
  {
    QQuickItem* found = nullptr;
    for (QQuickItem* i : itemsNamed(window.contentItem(), name))
      if (i->isVisible())
        found = i;
    return found;
  }
  /// The visible item showing the text `name`, or null.
  QQuickItem* itemCalled(QQuickItem* under, const QString& name) const
  {
    if (!under || !under->isVisible())
      return nullptr;
    if (under->property("text").toString() == name)
      return under;
    for (QQuickItem* child : under->childItems())
      if (QQuickItem* found = itemCalled(child, name))
        return found;
    return nullptr;
  }
  void clickOn(QQuickItem* target)
  {
    QTest::mouseClick(
        &window, Qt::LeftButton, {},
        target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
  }
};

std::unique_ptr<SignedInWindow> world(const QString& language, ThemeChoice theme)
{
  auto w = std::make_unique<SignedInWindow>(SignedInWindow::Options{.language = language});
  w->scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    return p;
  });
  return w;
}

QString topName(SignedInWindow& w)
{
  NavRoute* top = w.navigator().top();
  return top ? top->name() : QString();
}

QString shotName(const QString& what, const QString& language, ThemeChoice theme)
{
  return u"camera-"_s + what + u'-' + language +
         (theme == ThemeChoice::dark ? u"-dark"_s : u"-light"_s);
}

} // namespace

class TestCameraViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  void question_data() { languageThemeRows(); }

  void question()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    const bool fa = language == u"fa"_s;
    auto w = world(language, theme);
    Screen screen(*w, {420, 720});
    QVERIFY(screen.rootItem());
    auto call = track(openCamera(w->scope));
    QVERIFY(w->waitUntil([&] { return topName(*w) == u"cameraChoice"_s; }));
    QTest::qWait(400);
    const QString photo = fa ? u"گرفتن عکس"_s : u"Take a photo"_s;
    QVERIFY(w->waitUntil([&] { return screen.itemCalled(screen.rootItem(), photo); }));
    QVERIFY(screen.itemCalled(screen.rootItem(), fa ? u"گرفتن ویدیو"_s : u"Record a video"_s));
    keepSheet({screen.window.grabWindow()}, 1, shotName(u"question"_s, language, theme));

    screen.clickOn(screen.itemCalled(screen.rootItem(), photo));
    QVERIFY(w->waitUntil([&] { return call->done; }));
    if (hasCamera()) {
      // A camera here: its page opens; close it.
      QVERIFY(w->waitUntil([&] { return topName(*w) == u"camera"_s; }));
      w->navigator().top()->close();
      QVERIFY(w->waitUntil([&] { return call->done; }));
      QVERIFY(call->value && !*call->value);
      return;
    }
    QVERIFY(call->error);
    QVERIFY(topName(*w).isEmpty());
  }

  void page_data() { languageThemeRows(); }

  void page()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    auto w = world(language, theme);
    Screen screen(*w, {420, 720});
    QVERIFY(screen.rootItem());
    QList<QImage> shots;
    for (const CaptureKind kind : {CaptureKind::Photo, CaptureKind::Video}) {
      auto capture = std::make_unique<CameraCapture>(kind, w->dir.path());
      QPointer<CameraCapture> watched(capture.get());
      auto call = track(showCapturePage(w->scope, std::move(capture)));
      QVERIFY(w->waitUntil([&] { return screen.item(u"cameraShutter"_s) != nullptr; }));
      QVERIFY(screen.item(u"cameraPreview"_s));
      QTest::qWait(400);
      shots << screen.window.grabWindow();
      // The camera never started: the shutter does nothing.
      QVERIFY(!screen.item(u"cameraShutter"_s)->property("usable").toBool());
      screen.clickOn(screen.item(u"cameraShutter"_s));
      QVERIFY(watched && !watched->busy() && !watched->recording() && !call->done);

      screen.clickOn(screen.item(u"cameraClose"_s));
      QVERIFY(w->waitUntil([&] { return call->done; }));
      QVERIFY(!call->error);
      QVERIFY(call->value && !*call->value);
      QVERIFY(w->waitUntil([&] { return !watched; }));
      QVERIFY(w->waitUntil([&] { return !screen.item(u"cameraPage"_s); }));
    }
    keepSheet(shots, 2, shotName(u"page"_s, language, theme));
  }
};

QUOREL_VIEW_TEST_MAIN(TestCameraViews)
#include "tst_camera_views.moc"
