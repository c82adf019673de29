#pragma once

// A view of Quorel.Features.Chat on screen in a signed-in window's scope, inside a root that
// mirrors in right-to-left languages and tells the navigator its width.
//
//   ChatViewOnScreen shown(w, "ChatScreen { anchors.fill: parent; roomId: 7 }", {700, 600});
//   QVERIFY(shown.root());
//   shown.click(shown.item(u"chat-profile"_s));

#include "base/qml_scope.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"
#include "ui/settled_grab.h"
#include "ui/view_shots.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

namespace quorel::test {

struct ChatViewOnScreen : QmlOnScreen
{
  /// Shows `qml`, the body of the root item, in a window of `size`; root() is null when the
  /// QML does not load (the errors are logged).
  ChatViewOnScreen(SignedInWindow& w, const QByteArray& qml, QSize size)
      : QmlOnScreen(w,
                    "import QtQuick\nimport Quorel.Ui\nimport Quorel.Kit\n"
                    "import Quorel.Features.Chat\n"
                    "Rectangle { id: root; color: Theme.tokens.background;\n"
                    "  LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true\n"
                    "  onWidthChanged: Nav.windowWidth = width\n" +
                        qml + "\n}",
                    size)
  {}

  QQuickItem* root() const { return rootItem(); }
  /// The `index`th item named `name` (in tree order), or null.
  QQuickItem* item(const QString& name, int index = 0) const
  {
    const QList<QQuickItem*> found = itemsNamed(root(), name);
    return index < found.size() ? found.at(index) : nullptr;
  }
  /// A left click at the middle of `target`.
  void click(QQuickItem* target)
  {
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
  }
  /// The window once its animations have settled; one still moving is taken as it stands
  /// after 300 ms.
  QImage shot() { return settledGrab(&window, 100, 300); }
};

} // namespace quorel::test
