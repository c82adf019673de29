#include "features/chat/qml/bubble_frame.h"

#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace quorel {

namespace {

// Points per corner arc: enough for a smooth 18-pixel corner, few enough for hundreds of bubbles.
constexpr int kArcSteps = 7;

struct Paint
{
  QColor from, to;
  qreal w, h;
  /// The colour at `p`: its place along the diagonal from the top-left to the bottom-right.
  QColor at(QPointF p) const
  {
    if (!to.isValid())
      return from;
    const qreal len = w * w + h * h;
    const qreal t = len > 0 ? std::clamp((p.x() * w + p.y() * h) / len, 0.0, 1.0) : 0.0;
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t),
                            float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
  }
};

void put(QSGGeometry::ColoredPoint2D& v, QPointF p, const QColor& c, qreal alpha = 1)
{
  // Premultiplied, as the vertex colour material expects.
  const float a = float(c.alphaF() * alpha);
  v.set(float(p.x()), float(p.y()), uchar(std::lround(c.redF() * a * 255)),
        uchar(std::lround(c.greenF() * a * 255)), uchar(std::lround(c.blueF() * a * 255)),
        uchar(std::lround(a * 255)));
}

} // namespace

BubbleFrame::BubbleFrame(QQuickItem* parent)
    : QQuickItem(parent)
{
  setFlag(ItemHasContents, true);
  connect(this, &BubbleFrame::changed, this, &QQuickItem::update);
}

void BubbleFrame::setColorFrom(const QColor& c)
{
  if (from_ == c)
    return;
  from_ = c;
  emit changed();
}

void BubbleFrame::setColorTo(const QColor& c)
{
  if (to_ == c)
    return;
  to_ = c;
  emit changed();
}

void BubbleFrame::setShadowColor(const QColor& c)
{
  if (shadowColor_ == c)
    return;
  shadowColor_ = c;
  emit changed();
}

void BubbleFrame::set(qreal& field, qreal value)
{
  if (qFuzzyCompare(field + 1, value + 1))
    return;
  field = value;
  emit changed();
}

void BubbleFrame::itemChange(ItemChange change, const ItemChangeData& value)
{
  QQuickItem::itemChange(change, value);
  if (change == ItemVisibleHasChanged)
    update();
}

void BubbleFrame::geometryChange(const QRectF& now, const QRectF& before)
{
  QQuickItem::geometryChange(now, before);
  if (now.size() != before.size())
    update();
}

QList<QPointF> BubbleFrame::outline(qreal w, qreal h, const std::array<qreal, 4>& radii, qreal grow)
{
  const qreal most = std::max<qreal>(0, std::min(w, h) / 2);
  // Corner centres clockwise from the top-left, and the angle each arc starts at.
  const std::array<qreal, 4> r{std::clamp(radii[0], 0.0, most), std::clamp(radii[1], 0.0, most),
                               std::clamp(radii[2], 0.0, most), std::clamp(radii[3], 0.0, most)};
  const std::array<QPointF, 4> centres{QPointF(r[0], r[0]), QPointF(w - r[1], r[1]),
                                       QPointF(w - r[2], h - r[2]), QPointF(r[3], h - r[3])};
  constexpr qreal pi = std::numbers::pi;
  const std::array<qreal, 4> starts{pi, 1.5 * pi, 0, 0.5 * pi};
  QList<QPointF> points;
  points.reserve(4 * (kArcSteps + 1));
  for (int c = 0; c < 4; ++c) {
    const qreal radius = std::max<qreal>(0, r[c] + grow);
    for (int i = 0; i <= kArcSteps; ++i) {
      const qreal a = starts[c] + 0.5 * pi * i / kArcSteps;
      // A square corner stays square: its points all sit on the grown box's corner.
      if (r[c] == 0) {
        const qreal ex = c == 0 || c == 3 ? -1 : 1;
        const qreal ey = c == 0 || c == 1 ? -1 : 1;
        points << centres[c] + QPointF(ex * grow, ey * grow);
        continue;
      }
      points << centres[c] + QPointF(std::cos(a) * radius, std::sin(a) * radius);
    }
  }
  return points;
}

QSGNode* BubbleFrame::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
  const qreal w = width();
  const qreal h = height();
  // A hidden frame (one a painted box stands in for) builds no geometry.
  if (w <= 0 || h <= 0 || from_.alpha() == 0 || !isVisible()) {
    delete old;
    return nullptr;
  }
  auto* node = static_cast<QSGGeometryNode*>(old);
  if (!node) {
    node = new QSGGeometryNode;
    node->setMaterial(new QSGVertexColorMaterial);
    node->setFlag(QSGNode::OwnsMaterial);
    auto* g = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0);
    g->setDrawingMode(QSGGeometry::DrawTriangles);
    node->setGeometry(g);
    node->setFlag(QSGNode::OwnsGeometry);
  }
  const std::array<qreal, 4> radii{radii0_, radii1_, radii2_, radii3_};
  const Paint paint{from_, to_, w, h};
  // The fill half a pixel inside the edge, a band fading out across the edge, and the shadow:
  // a band fading from the edge (moved down) out to the blur's reach.
  const QList<QPointF> inner = outline(w, h, radii, -0.5);
  const QList<QPointF> outer = outline(w, h, radii, 0.5);
  const bool shadow = shadowColor_.alpha() > 0 && shadowBlur_ > 0;
  const QList<QPointF> shadowIn = shadow ? outline(w, h, radii, -0.5) : QList<QPointF>();
  const QList<QPointF> shadowOut = shadow ? outline(w, h, radii, shadowBlur_) : QList<QPointF>();
  const int n = int(inner.size());
  // Triangles: the fill as a fan (n), the edge band (2n), the shadow's band and its inside (3n).
  const int triangles = n + 2 * n + (shadow ? 3 * n : 0);
  QSGGeometry* g = node->geometry();
  g->allocate(triangles * 3);
  QSGGeometry::ColoredPoint2D* v = g->vertexDataAsColoredPoint2D();
  int k = 0;
  const auto tri = [&](QPointF a, const QColor& ca, qreal aa, QPointF b, const QColor& cb, qreal ab,
                       QPointF c, const QColor& cc, qreal ac) {
    put(v[k++], a, ca, aa);
    put(v[k++], b, cb, ab);
    put(v[k++], c, cc, ac);
  };
  if (shadow) {
    const QPointF down(0, shadowOffsetY_);
    const QPointF centre(w / 2, h / 2 + shadowOffsetY_);
    for (int i = 0; i < n; ++i) {
      const int j = (i + 1) % n;
      const QPointF a = shadowIn[i] + down, b = shadowIn[j] + down;
      const QPointF c = shadowOut[i] + down, d = shadowOut[j] + down;
      tri(centre, shadowColor_, 1, a, shadowColor_, 1, b, shadowColor_, 1);
      tri(a, shadowColor_, 1, c, shadowColor_, 0, d, shadowColor_, 0);
      tri(a, shadowColor_, 1, d, shadowColor_, 0, b, shadowColor_, 1);
    }
  }
  const QPointF centre(w / 2, h / 2);
  const QColor cc = paint.at(centre);
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    tri(centre, cc, 1, inner[i], paint.at(inner[i]), 1, inner[j], paint.at(inner[j]), 1);
    tri(inner[i], paint.at(inner[i]), 1, outer[i], paint.at(outer[i]), 0, outer[j],
        paint.at(outer[j]), 0);
    tri(inner[i], paint.at(inner[i]), 1, outer[j], paint.at(outer[j]), 0, inner[j],
        paint.at(inner[j]), 1);
  }
  Q_ASSERT(k == triangles * 3);
  node->markDirty(QSGNode::DirtyGeometry);
  return node;
}

} // namespace quorel
