#include "ui/qml/painted_straight.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QQuickWindow>
#include <QSGRenderNode>
#include <QSGRendererInterface>

namespace quorel {

namespace {

/// Draws its item with the painter the software renderer draws the window with.
class StraightNode : public QSGRenderNode
{
public:
  explicit StraightNode(QQuickPaintedItem* item)
      : item_(item)
  {}

  void update(QQuickPaintedItem* item)
  {
    box_ = QRectF(0, 0, item->width(), item->height());
    smooth_ = item->antialiasing();
    markDirty(QSGNode::DirtyMaterial);
  }

  void render(const RenderState* state) override
  {
    QQuickWindow* window = item_ ? item_->window() : nullptr;
    WindowPainter painter(window, *this, state);
    if (!painter)
      return;
    // As the item's own picture: nothing drawn outside it.
    painter->setClipRect(box_, Qt::IntersectClip);
    const qreal opacity = inheritedOpacity();
    if (opacity >= 1) {
      paintItem(painter.get());
    } else if (opacity > 0) {
      // Fading, its drawing is blended as a whole, as its picture would be: what it draws over
      // its own drawing does not show through.
      const qreal scale = window->effectiveDevicePixelRatio();
      QImage picture((box_.size() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
      picture.setDevicePixelRatio(scale);
      picture.fill(Qt::transparent);
      QPainter inside(&picture);
      paintItem(&inside);
      inside.end();
      painter->drawImage(box_, picture);
    }
  }
  StateFlags changedStates() const override { return {}; }

  void paintItem(QPainter* painter) const
  {
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                                QPainter::SmoothPixmapTransform,
                            smooth_);
    item_->paint(painter);
  }
  RenderingFlags flags() const override { return BoundedRectRendering; }
  QRectF rect() const override { return box_; }

private:
  QPointer<QQuickPaintedItem> item_;
  QRectF box_;
  bool smooth_ = false;
};

/// Whether a window draws in software on the items' thread: the software renderer's basic loop
/// (its threaded one is asked for by name).
bool drawsHere(QQuickWindow* window)
{
  static const bool threaded = qgetenv("QSG_RENDER_LOOP") == "threaded";
  if (threaded || !window)
    return false;
  const QSGRendererInterface* renderer = window->rendererInterface();
  return renderer && renderer->graphicsApi() == QSGRendererInterface::Software;
}

} // namespace

bool softwareRenderer(const QQuickWindow* window)
{
  if (!window || !window->isExposed())
    return false;
  const QSGRendererInterface* renderer = window->rendererInterface();
  return renderer && renderer->graphicsApi() == QSGRendererInterface::Software;
}

WindowPainter::WindowPainter(QQuickWindow* window, const QSGRenderNode& node,
                             const QSGRenderNode::RenderState* state)
{
  if (!window)
    return;
  painter_ = static_cast<QPainter*>(
      window->rendererInterface()->getResource(window, QSGRendererInterface::PainterResource));
  if (!painter_)
    return;
  painter_->save();
  if (const QRegion* clip = state->clipRegion(); clip && !clip->isEmpty())
    painter_->setClipRegion(*clip, Qt::ReplaceClip);
  painter_->setTransform(node.matrix()->toTransform());
  painter_->setOpacity(node.inheritedOpacity());
}

WindowPainter::~WindowPainter()
{
  if (painter_)
    painter_->restore();
}

bool paintedStraight(QQuickPaintedItem* item, QSGNode*& node)
{
  auto* straight = dynamic_cast<StraightNode*>(node);
  // A node of the item's picture stays with it (the renderer of a window never changes).
  if ((node && !straight) || !drawsHere(item->window()))
    return false;
  if (item->width() <= 0 || item->height() <= 0) {
    delete straight;
    node = nullptr;
    return true;
  }
  if (!straight)
    straight = new StraightNode(item);
  straight->update(item);
  node = straight;
  return true;
}

} // namespace quorel
