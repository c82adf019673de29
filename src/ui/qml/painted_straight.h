#pragma once

// Painted items drawn straight into the window under Qt Quick's software renderer. There a
// painted item's picture is a pixmap of its own, made, filled, copied and painted whenever the
// item changes, then blended into the window every frame: for the many small texts of a chat
// (a bubble's name, footer, reactions, reply preview and body) that costs more than drawing
// them. Drawn straight into the window they cost their drawing at every frame that shows them,
// as Qt Quick's own texts do there. Any other renderer keeps the pictures (the GPU draws them
// as textures), and so does the software renderer's threaded loop, which draws away from the
// items' thread.
//
//   QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override
//   {
//     if (paintedStraight(this, old))
//       return old;
//     return QQuickPaintedItem::updatePaintNode(old, data);
//   }

#include <QSGRenderNode>

class QPainter;
class QQuickPaintedItem;
class QQuickWindow;
class QSGNode;

namespace quorel {

/// In a render node's render() under the software renderer: the window's own painter, set to
/// draw where the node stands (its clip, transform and opacity), and put back as it was when
/// this goes. False when the window has no painter (another renderer): draw nothing then.
///
///   void render(const RenderState* state) override
///   {
///     WindowPainter painter(window, *this, state);
///     if (painter)
///       painter->drawImage(box.topLeft(), picture);
///   }
class WindowPainter
{
public:
  WindowPainter(QQuickWindow* window, const QSGRenderNode& node,
                const QSGRenderNode::RenderState* state);
  ~WindowPainter();
  WindowPainter(const WindowPainter&) = delete;
  WindowPainter& operator=(const WindowPainter&) = delete;

  explicit operator bool() const { return painter_ != nullptr; }
  QPainter* operator->() const { return painter_; }
  QPainter* get() const { return painter_; }

private:
  QPainter* painter_ = nullptr;
};

/// Whether the window draws through Qt Quick's software renderer, asked only once the window
/// is on screen (false before): asking a window that has not been shown yet settles its
/// renderer too early.
bool softwareRenderer(const QQuickWindow* window);

/// When the item's window draws in software on the items' thread: `node` becomes the node that
/// draws `item` (its paint()) with the window's own painter (or none while the item is empty),
/// and true. Otherwise false, `node` left to the item's picture.
bool paintedStraight(QQuickPaintedItem* item, QSGNode*& node);

} // namespace quorel
