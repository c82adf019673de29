#pragma once

// Screenshots of QML views: a view loaded in a scope of its own (a fresh preferences store with
// the given theme and language), shown in a window and grabbed, and sheets of several shots
// saved with keepScreenshot (screenshot.h).

#include "base/preferences.h"
#include "base/prefs_store.h"
#include "base/qml_scope.h"
#include "base/scope.h"
#include "screenshot.h"
#include "shell/qml/app_main.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace quorel::test {

/// Every item named `name` in the visual tree under `root`, `root` included.
inline QList<QQuickItem*> itemsNamed(QQuickItem* root, const QString& name)
{
  QList<QQuickItem*> found;
  if (!root)
    return found;
  if (root->objectName() == name)
    found << root;
  for (QQuickItem* child : root->childItems())
    found << itemsNamed(child, name);
  return found;
}

/// The first item named `name` under `root` (depth first), or null.
inline QQuickItem* itemNamed(QQuickItem* root, const QString& name)
{
  const QList<QQuickItem*> found = itemsNamed(root, name);
  return found.isEmpty() ? nullptr : found.first();
}

/// Draws windows through OpenGL when the platform has it, so shader effects (glass, blurs,
/// gradients) render; otherwise Qt Quick's software renderer draws without them. Returns
/// whether OpenGL is used. Call before the first window is made.
inline bool useOpenGlWhenAvailable()
{
  QOpenGLContext probe;
  if (!probe.create())
    return false;
  QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  return true;
}

/// The start of a view test (its initTestCase): folders in test mode, the application's
/// set-up, and OpenGL when available. Returns whether OpenGL is used.
inline bool startViewTest()
{
  QStandardPaths::setTestModeEnabled(true);
  initApplication();
  return useOpenGlWhenAvailable();
}

/// Before the application starts: windows open on the display server when one is reachable.
/// The offscreen platform's OpenGL draws no textures inside shader effects, so a test whose
/// views need them (glass, blurs) shows its windows, unseen, on the test script's private Xvfb;
/// without a display they stay offscreen and draw in software.
inline void preferDisplay()
{
  if (!qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "xcb");
}

/// QTEST_MAIN for tests whose views need shader effects (see preferDisplay).
#define QUOREL_VIEW_TEST_MAIN(TestObject)                                                          \
  QTEST_MAIN_WRAPPER(TestObject, quorel::test::preferDisplay(); QTEST_MAIN_SETUP())

/// The rows of a test of a view in both languages, light and dark: columns "language"
/// (QString) and "theme" (ThemeChoice).
inline void languageThemeRows()
{
  QTest::addColumn<QString>("language");
  QTest::addColumn<ThemeChoice>("theme");
  QTest::newRow("en light") << QStringLiteral("en") << ThemeChoice::light;
  QTest::newRow("fa light") << QStringLiteral("fa") << ThemeChoice::light;
  QTest::newRow("en dark") << QStringLiteral("en") << ThemeChoice::dark;
  QTest::newRow("fa dark") << QStringLiteral("fa") << ThemeChoice::dark;
}

/// Lays `shots` out `columns` to a row on grey and saves the sheet as <name>.png.
inline void keepSheet(const QList<QImage>& shots, int columns, const QString& name)
{
  if (shots.isEmpty())
    return;
  const int w = shots.first().width(), h = shots.first().height();
  const int rows = int((shots.size() + columns - 1) / columns);
  QImage sheet(w * columns, h * rows, QImage::Format_ARGB32);
  sheet.fill(Qt::gray);
  QPainter painter(&sheet);
  for (int i = 0; i < shots.size(); ++i)
    painter.drawImage((i % columns) * w, (i / columns) * h, shots[i]);
  painter.end();
  keepScreenshot(sheet, name);
}

/// A window showing the view of a QML file in a scope of its own.
struct ViewHost
{
  QTemporaryDir dir;
  Scope scope;
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QObject> object;
  std::unique_ptr<QQuickWindow> window;

  QQuickItem* item() const { return qobject_cast<QQuickItem*>(object.get()); }

  ~ViewHost()
  {
    // The view goes before the engine, the engine before the scope.
    if (item())
      item()->setParentItem(nullptr);
    object.reset();
    window.reset();
    if (engine)
      endEngineThreads(engine.get());
    engine.reset();
  }
};

/// Loads `file` with `theme` and `language`, in a window of the view's own size; `prepare`
/// may set up the scope first. Fails the test (and returns null) when the view does not load.
inline std::unique_ptr<ViewHost> showView(const QString& file, ThemeChoice theme,
                                          const QString& language,
                                          const std::function<void(Scope&)>& prepare = {})
{
  auto host = std::make_unique<ViewHost>();
  host->scope.override(sharedPrefsProvider, std::make_unique<SharedPrefs>(PrefsStore::open(
                                                host->dir.filePath(QStringLiteral("p.json")))));
  host->scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    p.language = language;
    return p;
  });
  if (prepare)
    prepare(host->scope);
  host->engine = std::make_unique<QQmlEngine>();
  attachScope(host->engine.get(), &host->scope);
  host->engine->addImportPath(QStringLiteral("qrc:/"));
  QQmlComponent component(host->engine.get(), QUrl::fromLocalFile(file));
  host->object.reset(component.create());
  if (!host->item()) {
    qWarning().noquote() << component.errorString();
    return nullptr;
  }
  host->window = std::make_unique<QQuickWindow>();
  host->window->resize(int(host->item()->width()), int(host->item()->height()));
  host->item()->setParentItem(host->window->contentItem());
  host->window->show();
  host->window->requestActivate();
  if (!QTest::qWaitForWindowExposed(host->window.get()))
    return nullptr;
  // Keys go to the active window (on a display server it must be activated).
  (void)QTest::qWaitForWindowActive(host->window.get());
  return host;
}

/// A screenshot of the view of `file` once its images have settled.
inline QImage shootView(const QString& file, ThemeChoice theme, const QString& language,
                        const std::function<void(Scope&)>& prepare = {}, int settleMs = 150)
{
  auto host = showView(file, theme, language, prepare);
  if (!host)
    return {};
  QTest::qWait(settleMs);
  return host->window->grabWindow();
}

} // namespace quorel::test
