/*
 * Turns a name into shaped initials and two colours during polish, then paints them as a disc from
 * those finished values alone. A change of name, size, theme, language or, without a set size,
 * width marks the item dirty and asks for a polish. updatePolish() fills the line, the outline
 * flag and the gradient ends, and paint() hands them to paintInitials(). A hidden item stays dirty
 * until it is shown.
 */
#include "ui/qml/initials_disc.h"

#include "l10n/format.h"
#include "ui/avatar.h"
#include "ui/qml/item_look.h"
#include "ui/qml/painted_straight.h"
#include "ui/qml/shaped_line.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace quorel {

namespace {

// As AvatarInitials' Text: a line height of 1.1 and a faint dark outline.
constexpr qreal kLineHeight = 1.1;
const QColor kOutline(0, 0, 0, 0x33);

} // namespace

// Changes the painter's pen and brush and does not put them back; smoothing is left to the caller,
// as paint() does with its render hint. An invalid line leaves the disc without letters.
void paintInitials(QPainter* painter, const QRectF& box, const ShapedLine& line, const QColor& top,
                   const QColor& bottom, bool outlined)
{
  QLinearGradient fill(0, box.top(), 0, box.bottom());
  fill.setColorAt(0, top);
  fill.setColorAt(1, bottom);
  painter->setPen(Qt::NoPen);
  painter->setBrush(fill);
  painter->drawEllipse(box);
  if (!line.valid)
    return;
  // Centred on whole pixels, as an anchored text is; the taller line of the text's line height
  // shares its extra room above and below the letters.
  const qreal h = line.height * kLineHeight;
  const QPointF at(box.left() + std::round((box.width() - std::ceil(line.width)) / 2),
                   box.top() + std::round((box.height() - h) / 2 - (h - line.height) / 2));
  if (outlined) {
    painter->setPen(kOutline);
    // The outline is the line itself drawn one unit to each side, so it has to come before the
    // white letters that cover its middle.
    for (const QPointF& shift : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)})
      line.draw(painter, at + shift);
  }
  painter->setPen(Qt::white);
  line.draw(painter, at);
}

InitialsDisc::InitialsDisc(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
  setAntialiasing(true);
}

void InitialsDisc::setName(const QString& name)
{
  if (name_ == name)
    return;
  name_ = name;
  relayout();
  emit nameChanged();
}

void InitialsDisc::setSize(qreal size)
{
  if (size_ == size)
    return;
  size_ = size;
  relayout();
  emit sizeChanged();
}

void InitialsDisc::componentComplete()
{
  QQuickPaintedItem::componentComplete();
  attach();
  relayout();
}

void InitialsDisc::itemChange(ItemChange change, const ItemChangeData& value)
{
  QQuickPaintedItem::itemChange(change, value);
  // A null theme_ means no look has been found yet, so entering a window tries again. Once found,
  // the look is kept in later windows too.
  if (change == ItemSceneChange && value.window && !theme_) {
    attach();
    relayout();
  }
  // Hidden, its letters waited: shown, they are shaped.
  if (change == ItemVisibleHasChanged && value.boolValue && dirty_)
    polish();
}

void InitialsDisc::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
  QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
  if (size_ <= 0 && newGeometry.width() != oldGeometry.width())
    relayout();
}

void InitialsDisc::attach()
{
  followLook(this, theme_, language_, [this] { relayout(); });
}

void InitialsDisc::relayout()
{
  dirty_ = true;
  polish();
}

void InitialsDisc::updatePolish()
{
  // Worked out only for the avatars shown: most rows of a long list never are.
  if (!dirty_ || !isVisible())
    return;
  // Cleared only past the visibility test, so a hidden item still counts as dirty when
  // itemChange() sees it shown.
  dirty_ = false;
  const QString letters = initials(name_);
  outlined_ = initialsOutlined(letters);
  const qreal size = size_ > 0 ? size_ : width();
  line_ = size > 0 ? shapedLine(letters, lookFont(theme_, size * 0.4, 700), letters.isRightToLeft())
                   : ShapedLine{};
  const auto colours = avatarGradient(avatarSeed(name_));
  top_ = colours[0];
  bottom_ = colours[1];
  update();
}

QSGNode* InitialsDisc::updatePaintNode(QSGNode* old, UpdatePaintNodeData* data)
{
  if (paintedStraight(this, old))
    return old;
  return QQuickPaintedItem::updatePaintNode(old, data);
}

void InitialsDisc::paint(QPainter* painter)
{
  painter->setRenderHint(QPainter::Antialiasing);
  paintInitials(painter, QRectF(0, 0, width(), height()), line_, top_, bottom_, outlined_);
}

} // namespace quorel
