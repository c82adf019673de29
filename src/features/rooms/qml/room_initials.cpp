#include "features/rooms/qml/room_initials.h"

#include "l10n/format.h"
#include "ui/avatar.h"
#include "ui/qml/item_look.h"

#include <QLinearGradient>
#include <QPainter>
#include <QQuickWindow>
#include <QRawFont>
#include <QSGRendererInterface>
#include <QTextLayout>

#include <cmath>

namespace quorel {

namespace {

const QColor kOutline(0, 0, 0, 0x33);

} // namespace

RoomInitials::RoomInitials(QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , colors_(avatarGradient(avatarSeed(QString())))
{
  setAntialiasing(true);
}

void RoomInitials::setName(const QString& name)
{
  if (name == name_)
    return;
  name_ = name;
  initials_ = quorel::initials(name);
  colors_ = avatarGradient(avatarSeed(name));
  relayout();
  emit nameChanged();
}

void RoomInitials::componentComplete()
{
  QQuickPaintedItem::componentComplete();
  attach();
  polish();
}

void RoomInitials::itemChange(ItemChange change, const ItemChangeData& value)
{
  QQuickPaintedItem::itemChange(change, value);
  if (change == ItemSceneChange && value.window) {
    attach();
    relayout();
  }
}

void RoomInitials::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
  QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
  if (newGeometry.size() != oldGeometry.size())
    relayout();
}

void RoomInitials::attach()
{
  followLook(this, theme_, language_, [this] { relayout(); });
}

void RoomInitials::relayout()
{
  dirty_ = true;
  polish();
  update();
}

void RoomInitials::updatePolish()
{
  if (!dirty_)
    return;
  dirty_ = false;
  // Qt Quick's software renderer draws a round rectangle without smoothing its edge and keeps a
  // text's outline within the text's own pixels; the others smooth the edge and draw the whole
  // outline.
  const QQuickWindow* shown = window();
  software_ = shown && shown->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
  // As a Text of the width's 0.4 at weight 700 with a line height of 1.1 lays the initials out.
  const QFont font = lookFont(theme_, width() * 0.4, 700);
  QTextLayout layout(initials_, font);
  QTextOption option;
  option.setUseDesignMetrics(true);
  option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (!line.isValid()) {
    layout.endLayout();
    glyphs_.clear();
    return;
  }
  line.setLineWidth(1e6);
  layout.endLayout();
  // The Text's box is its natural width and 1.1 line heights, its glyphs from its top; centred
  // in the disc as anchors centre an item (an odd whole width or height counts one more).
  const auto centre = [](qreal extent) { return int(extent) % 2 ? (extent + 1) / 2 : extent / 2; };
  origin_ = QPointF(centre(width()) - centre(line.naturalTextWidth()),
                    centre(height()) - centre(line.height() * 1.1));
  glyphs_ = layout.glyphRuns();
  ink_ = QRect();
  QRectF ink;
  for (const QGlyphRun& run : std::as_const(glyphs_)) {
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> at = run.positions();
    for (qsizetype g = 0; g < glyphs.size(); ++g)
      ink |= run.rawFont().boundingRect(glyphs.at(g)).translated(at.at(g) + origin_);
  }
  ink_ = ink.toAlignedRect();
}

void RoomInitials::paint(QPainter* painter)
{
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, !software_);
  painter->setPen(Qt::NoPen);
  QLinearGradient gradient(0, 0, 0, height());
  gradient.setColorAt(0, colors_[0]);
  gradient.setColorAt(1, colors_[1]);
  painter->setBrush(gradient);
  painter->drawRoundedRect(QRectF(0, 0, width(), height()), width() / 2, width() / 2);
  painter->setBrush(Qt::NoBrush);
  // The outline: the glyphs a pixel off each way, then the glyphs.
  painter->save();
  if (software_)
    painter->setClipRect(ink_);
  painter->setPen(kOutline);
  for (const QPointF& off : {QPointF(0, 1), QPointF(0, -1), QPointF(1, 0), QPointF(-1, 0)})
    for (const QGlyphRun& run : std::as_const(glyphs_))
      painter->drawGlyphRun(origin_ + off, run);
  painter->restore();
  painter->setPen(Qt::white);
  for (const QGlyphRun& run : std::as_const(glyphs_))
    painter->drawGlyphRun(origin_, run);
  painter->restore();
}

} // namespace quorel
