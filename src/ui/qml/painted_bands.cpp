/*
 * Draws a tall item through child items, each painting one strip with the shared paint function,
 * and keeps them in a map by strip index. follow() chooses between whole and banded drawing,
 * deletes strips far from the view and makes or resizes those near it. While banded, it runs again
 * before each frame.
 */
#include "ui/qml/painted_bands.h"

#include <QQuickPaintedItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace quorel {

namespace {

/// One band of a tall item: draws its part of it.
class Band : public QQuickPaintedItem
{
public:
  Band(QQuickPaintedItem* host, PaintedBands::Paint paint)
      : QQuickPaintedItem(host)
      , paint_(std::move(paint))
  {
    setAntialiasing(true);
  }
  // A band is a direct child of the host, so its y is also the strip's top in host coordinates.
  void paint(QPainter* painter) override { paint_(painter, QRectF(0, y(), width(), height())); }

private:
  PaintedBands::Paint paint_;
};

} // namespace

PaintedBands::PaintedBands(QQuickPaintedItem* host, Paint paint)
    : host_(host)
    , paint_(std::move(paint))
{}

PaintedBands::~PaintedBands()
{
  // The connection's context is the host, but its lambda holds this object, so it must not outlive
  // it.
  QObject::disconnect(frameConnection_);
}

void PaintedBands::leaveWindow()
{
  QObject::disconnect(frameConnection_);
  frameConnection_ = {};
}

void PaintedBands::clear()
{
  for (const auto& entry : bands_)
    delete entry.second;
  bands_.clear();
}

void PaintedBands::repaint()
{
  if (bands_.empty()) {
    host_->update();
    return;
  }
  for (const auto& entry : bands_)
    entry.second->update();
}

QList<QRectF> PaintedBands::rects() const
{
  QList<QRectF> out;
  for (const auto& entry : bands_)
    out.append(QRectF(entry.second->position(), entry.second->size()));
  return out;
}

void PaintedBands::follow()
{
  const qreal h = host_->height();
  QQuickWindow* w = host_->window();
  if (!w || h <= kBandsFrom) {
    leaveWindow();
    clear();
    if (!host_->flags().testFlag(QQuickItem::ItemHasContents)) {
      // update() has no effect without ItemHasContents, so the flag is set before the call here
      // and cleared after it below.
      host_->setFlag(QQuickItem::ItemHasContents, true);
      host_->update();
    }
    return;
  }
  if (host_->flags().testFlag(QQuickItem::ItemHasContents)) {
    // The picture of the whole item goes with its node.
    host_->update();
    host_->setFlag(QQuickItem::ItemHasContents, false);
  }
  if (!frameConnection_)
    // Where the window shows the item changes when anything above it moves: looked at before
    // every frame while it is drawn in bands.
    frameConnection_ =
        QObject::connect(w, &QQuickWindow::afterAnimating, host_, [this] { follow(); });
  const QRectF visible = host_->mapRectFromScene(QRectF(QPointF(0, 0), w->size()));
  // For a height of 5000 the last index is 4. A view from 2000 to 2800, widened by one band each
  // way, gives indices 0 to 3.
  const int last = int(std::ceil(h / kBand)) - 1;
  const int from = std::clamp(int(std::floor((visible.top() - kBand) / kBand)), 0, last);
  const int to = std::clamp(int(std::floor((visible.bottom() + kBand) / kBand)), 0, last);
  // Clamping yields an index even when the view is far away, so this test is what removes all
  // bands then.
  const bool shown = visible.bottom() >= -kBand && visible.top() <= h + kBand;
  for (auto it = bands_.begin(); it != bands_.end();) {
    if (!shown || it->first < from || it->first > to) {
      delete it->second;
      it = bands_.erase(it);
    } else {
      ++it;
    }
  }
  for (int i = from; shown && i <= to; ++i) {
    QQuickItem*& band = bands_[i];
    // The last band takes only what is left: at a height of 5000, band 4 starts at 4096 and is 904
    // high.
    const QRectF area(0, i * kBand, host_->width(), std::min(kBand, h - i * kBand));
    if (!band) {
      band = new Band(host_, paint_);
      band->setParentItem(host_);
    } else if (QRectF(band->position(), band->size()) == area) {
      // A band already in place is not repainted, which keeps the call before each frame cheap.
      continue;
    }
    band->setPosition(area.topLeft());
    band->setSize(area.size());
    band->update();
  }
}

} // namespace quorel
