#include "kit/qml/qr_code.h"

#include "ui/qml/painted_straight.h"

#include <QPainter>

#include <qrencode.h>

#include <cmath>

namespace quorel {

namespace {

/// Light modules around the symbol on each side, so that a reader finds its edge.
constexpr int kQrQuietModules = 2;

} // namespace

std::shared_ptr<const QrModules> encodeQr(const QString& text)
{
  if (text.isEmpty())
    return {};
  const QByteArray utf8 = text.toUtf8();
  QRcode* code = QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M);
  if (!code)
    return {};
  auto out = std::make_shared<QrModules>();
  out->width = code->width;
  const size_t count = static_cast<size_t>(code->width) * static_cast<size_t>(code->width);
  out->dark.resize(count);
  // The lowest bit of each byte is the module's colour; the others say which pattern it belongs to.
  for (size_t i = 0; i < count; ++i)
    out->dark[i] = (code->data[i] & 1) != 0;
  QRcode_free(code);
  return out;
}

QrCode::QrCode(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
  setImplicitSize(side_, side_);
  setOpaquePainting(true);
}

void QrCode::setText(const QString& text)
{
  if (text == text_)
    return;
  text_ = text;
  symbol_ = encodeQr(text_);
  update();
  emit textChanged();
}

void QrCode::setSide(qreal side)
{
  if (qFuzzyCompare(side, side_))
    return;
  side_ = side;
  setImplicitSize(side_, side_);
  emit sizeChanged();
}

QSGNode* QrCode::updatePaintNode(QSGNode* old, UpdatePaintNodeData* data)
{
  drawn_ = symbol_;
  if (paintedStraight(this, old))
    return old;
  return QQuickPaintedItem::updatePaintNode(old, data);
}

void QrCode::paint(QPainter* painter)
{
  const qreal side = std::min(width(), height());
  const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
  painter->fillRect(square, Qt::white);
  const std::shared_ptr<const QrModules> symbol = drawn_;
  if (!symbol || symbol->width == 0 || side <= 0)
    return;
  const int span = symbol->width + 2 * kQrQuietModules;
  // Whole pixels a module where the square allows it, so the modules stay sharp and equal.
  const qreal module = side >= span ? std::floor(side / span) : side / span;
  const qreal origin = (side - module * symbol->width) / 2;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  for (int y = 0; y < symbol->width; ++y) {
    for (int x = 0; x < symbol->width; ++x) {
      if (symbol->at(x, y))
        painter->fillRect(QRectF(square.x() + origin + x * module, square.y() + origin + y * module,
                                 module, module),
                          Qt::black);
    }
  }
  painter->restore();
}

} // namespace quorel
