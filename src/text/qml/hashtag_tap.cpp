/*
 * Constructs a plain item whose sole addition is the tag signal.
 */
#include "text/qml/hashtag_tap.h"

namespace quorel {

HashtagTap::HashtagTap(QQuickItem* parent)
    : QQuickItem(parent)
{}

} // namespace quorel
