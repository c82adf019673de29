#pragma once

// A window grabbed once it stands still, for screenshots and for measuring what is drawn: its
// transitions run out and its pictures arrive first.
//
//   const QImage shot = settledGrab(window);

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <algorithm>

namespace quorel::test {

/// Whether something under `root` is still on its way: a shown picture or loader loading.
inline bool stillLoading(QQuickItem* root)
{
  if (!root || !root->isVisible())
    return false;
  // Both types' status: Loading is 2.
  if ((root->inherits("QQuickImageBase") || root->inherits("QQuickLoader")) &&
      root->property("status").toInt() == 2)
    return true;
  const QList<QQuickItem*> children = root->childItems();
  return std::any_of(children.cbegin(), children.cend(), &stillLoading);
}

/// Where running busy indicators spin in `window`, in its coordinates: they never stand still.
inline QList<QRectF> spinningAreas(QQuickItem* root)
{
  QList<QRectF> found;
  if (!root || !root->isVisible())
    return found;
  if (root->inherits("QQuickBusyIndicator") && root->property("running").toBool())
    found << root->mapRectToScene(QRectF(0, 0, root->width(), root->height()));
  for (QQuickItem* child : root->childItems())
    found << spinningAreas(child);
  return found;
}

/// `window` grabbed once it stands still: grabs `interval` ms apart until two agree but for
/// the spinning busy indicators, and nothing shown is loading; a window still changing after
/// `most` ms is taken as it stands then.
inline QImage settledGrab(QQuickWindow* window, int interval = 100, int most = 3000)
{
  const auto masked = [window](QImage image) {
    const QList<QRectF> areas = spinningAreas(window->contentItem());
    if (areas.isEmpty())
      return image;
    const qreal scale = image.width() / qMax<qreal>(1, window->width());
    {
      QPainter painter(&image);
      for (const QRectF& area : areas)
        painter.fillRect(QRectF(area.topLeft() * scale, area.size() * scale), Qt::magenta);
    }
    return image;
  };
  QElapsedTimer clock;
  clock.start();
  QImage last = window->grabWindow();
  for (;;) {
    QTest::qWait(interval);
    QImage next = window->grabWindow();
    if (clock.elapsed() >= most ||
        (masked(next) == masked(last) && !stillLoading(window->contentItem())))
      return next;
    last = std::move(next);
  }
}

} // namespace quorel::test
