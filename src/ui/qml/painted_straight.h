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

class QQuickPaintedItem;
class QSGNode;

namespace quorel {

/// When the item's window draws in software on the items' thread: `node` becomes the node that
/// draws `item` (its paint()) with the window's own painter (or none while the item is empty),
/// and true. Otherwise false, `node` left to the item's picture.
bool paintedStraight(QQuickPaintedItem* item, QSGNode*& node);

} // namespace quorel
