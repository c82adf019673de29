#pragma once

// The window's frame (the root navigator's host) on screen in a signed-in window's scope, in a
// root that mirrors in right-to-left languages: panels, dialogs and menus the code under test
// pushes are drawn in it.
//
//   HostOnScreen shown(w, {720, 720});
//   auto picking = pickChatsToSend(w.scope);
//   shown.click(shown.item(u"send"_s));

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

struct HostOnScreen : QmlOnScreen
{
  /// `page` is the first page's body (an item filling it); by default a plain background.
  HostOnScreen(SignedInWindow& w, QSize size, const QByteArray& page = {},
               const QByteArray& imports = {})
      : QmlOnScreen(w,
                    "import QtQuick\nimport Quorel.Ui\nimport Quorel.Kit\n" + imports +
                        "\nItem { id: root\n"
                        "  LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true\n"
                        "  NavigatorHost { initialPage: Component { " +
                        (page.isEmpty()
                             ? QByteArray("Rectangle { color: Theme.tokens.backgroundAlt }")
                             : page) +
                        " } }\n}",
                    size)
  {}

  QQuickItem* root() const { return rootItem(); }
  /// The `index`th visible item named `name` in the window, or null.
  QQuickItem* item(const QString& name, int index = 0) const
  {
    QList<QQuickItem*> found;
    for (QQuickItem* i : itemsNamed(window.contentItem(), name))
      if (i->isVisible())
        found << i;
    return index < found.size() ? found.at(index) : nullptr;
  }
  /// A click at the middle of `target`.
  void click(QQuickItem* target, Qt::MouseButton button = Qt::LeftButton)
  {
    QTest::qWait(50); // rows lay out when the window polishes
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(&window, button, Qt::NoModifier, centre.toPoint());
  }
  /// The window once its animations and pictures have settled; one still moving (a progress
  /// bar) is taken as it stands after 400 ms.
  QImage shot() { return settledGrab(&window, 100, 400); }
};

} // namespace quorel::test
