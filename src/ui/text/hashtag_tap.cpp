/*
 * Constructs the item under its parent and sets up nothing more.
 */
#include "ui/text/hashtag_tap.h"

namespace quorel {

HashtagTap::HashtagTap(QQuickItem* parent)
    : QQuickItem(parent)
{}

} // namespace quorel
