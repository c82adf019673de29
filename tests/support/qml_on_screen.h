#pragma once

// A QML document on screen in a signed-in window's scope: made in an engine of its own that
// reads the window's scope and the application's modules, its root item sized to a window of
// its own, shown and exposed. The views' test helpers build on it.
//
//   QmlOnScreen shown(w, "import QtQuick\nItem { }", QSize(400, 300));
//   QVERIFY(shown.rootItem());

#include "base/qml_scope.h"
#include "support/signed_in_window.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

namespace quorel::test {

struct QmlOnScreen
{
  QQmlEngine engine;
  std::unique_ptr<QObject> object;
  QQuickWindow window;

  /// Shows `document` in a window of `size`; rootItem() is null when it does not load (the
  /// errors are logged).
  QmlOnScreen(SignedInWindow& w, const QByteArray& document, QSize size)
  {
    attachScope(&engine, &w.scope);
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(document, QUrl());
    object.reset(component.create());
    QQuickItem* root = rootItem();
    if (!root) {
      qWarning().noquote() << component.errorString();
      return;
    }
    window.resize(size);
    root->setParentItem(window.contentItem());
    root->setSize(QSizeF(size));
    window.show();
    window.requestActivate();
    (void)QTest::qWaitForWindowExposed(&window);
    // Keys go to the active window (on a display server it must be activated).
    (void)QTest::qWaitForWindowActive(&window);
  }
  ~QmlOnScreen()
  {
    if (QQuickItem* root = rootItem())
      root->setParentItem(nullptr);
    object.reset();
    endEngineThreads(&engine);
  }
  QmlOnScreen(const QmlOnScreen&) = delete;
  QmlOnScreen& operator=(const QmlOnScreen&) = delete;

  QQuickItem* rootItem() const { return qobject_cast<QQuickItem*>(object.get()); }
};

} // namespace quorel::test
