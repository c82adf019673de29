#pragma once
// The chat page of one room on screen, in a signed-in window's scope: the page's view model,
// its message list, the bubbles it builds and the texts they show. Persian mirrors it.
//
//   ChatOnScreen page(w, roomId, QSize(1000, 800));
//   QVERIFY(w.waitUntil([&] { return page.loaded(seq); }));
//   QQuickItem* bubble = page.bubble(seq);

#include "base/qml_scope.h"
#include "features/chat/message_window.h"
#include "features/chat/message_window_model.h"
#include "features/chat/qml/chat_view_model.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"
#include "ui/view_shots.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

namespace quorel::test {

struct ChatOnScreen : QmlOnScreen
{
  QQuickItem* root = nullptr;

  /// `screen` adds properties of the chat screen, e.g. "back: true".
  ChatOnScreen(SignedInWindow& w, qint64 roomId, QSize size, const QByteArray& screen = {})
      : QmlOnScreen(w,
                    "import QtQuick\nimport Quorel.Ui\nimport Quorel.Kit\n"
                    "import Quorel.Features.Chat\n"
                    "Rectangle { color: Theme.tokens.background\n"
                    "  LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true\n"
                    "  onWidthChanged: Nav.windowWidth = width\n"
                    "  ChatScreen { anchors.fill: parent; " +
                        (screen.isEmpty() ? QByteArray() : screen + "; ") +
                        "roomId: " + QByteArray::number(roomId) + " }\n}",
                    size)
      , root(rootItem())
  {}

  ChatViewModel* chat() const
  {
    auto* view = root ? root->findChild<QQuickItem*>(QStringLiteral("chatView")) : nullptr;
    return view ? view->property("chat").value<ChatViewModel*>() : nullptr;
  }
  /// The first item named `name`, or null.
  QQuickItem* item(const QString& name) const
  {
    const QList<QQuickItem*> found = root ? itemsNamed(root, name) : QList<QQuickItem*>();
    return found.isEmpty() ? nullptr : found.first();
  }
  QQuickItem* list() const { return root->findChild<QQuickItem*>(QStringLiteral("messageList")); }
  MessageWindowModel* model() const
  {
    return chat() && chat()->window() ? chat()->window()->model() : nullptr;
  }
  /// The message `seq` is listed.
  bool loaded(qint64 seq) const { return model() && model()->rowOfSeq(seq) >= 0; }

  /// The bubble of `seq` once the list has built it (brought into view first).
  QQuickItem* bubble(qint64 seq) const
  {
    const int row = model() ? model()->rowOfSeq(seq) : -1;
    if (row < 0)
      return nullptr;
    QMetaObject::invokeMethod(list(), "positionViewAtIndex", Q_ARG(int, row),
                              Q_ARG(int, 1 /* ListView.Center */));
    QQuickItem* item = nullptr;
    QMetaObject::invokeMethod(list(), "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item),
                              Q_ARG(int, row));
    const QList<QQuickItem*> found =
        item ? itemsNamed(item, QStringLiteral("messageRow")) : QList<QQuickItem*>();
    return found.isEmpty() ? nullptr : found.first();
  }
  /// The row of `seq` is built and lies inside the list's viewport.
  bool rowInView(qint64 seq) const
  {
    const int row = model() ? model()->rowOfSeq(seq) : -1;
    if (row < 0)
      return false;
    QQuickItem* item = nullptr;
    QMetaObject::invokeMethod(list(), "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item),
                              Q_ARG(int, row));
    if (!item)
      return false;
    const QRectF r = item->mapRectToItem(list(), QRectF(0, 0, item->width(), item->height()));
    return r.bottom() > 0 && r.top() < list()->height();
  }
  QQuickItem* showDown() const { return root->findChild<QQuickItem*>(QStringLiteral("showDown")); }
  /// How far the list is scrolled up from its newest end.
  double offset() const { return list()->property("offset").toDouble(); }
  QPoint centreOf(QQuickItem* item) const
  {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
  }

  /// The visible item named `name` inside `item`, or null.
  static QQuickItem* visibleNamed(QQuickItem* item, const QString& name)
  {
    for (QQuickItem* i : itemsNamed(item, name))
      if (i->isVisible())
        return i;
    return nullptr;
  }
  /// The texts shown below `item` (Qt Quick's texts, and the lines a bubble draws itself).
  static QStringList texts(QQuickItem* item)
  {
    QStringList out;
    if (!item->isVisible())
      return out;
    if (item->inherits("QQuickText") || item->inherits("quorel::BubbleLabel"))
      out << item->property("text").toString();
    if (item->inherits("quorel::BubbleQuote"))
      out << item->property("name").toString() << item->property("text").toString();
    for (QQuickItem* child : item->childItems())
      out << texts(child);
    return out;
  }
  /// The visible items of type T below `item`, delegates included.
  template <typename T> static void collect(QQuickItem* item, QList<T*>& out)
  {
    if (!item->isVisible())
      return;
    if (auto* t = qobject_cast<T*>(item))
      out << t;
    for (QQuickItem* child : item->childItems())
      collect(child, out);
  }
};

} // namespace quorel::test
