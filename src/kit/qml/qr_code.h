#pragma once

// A QR code of `text`, dark modules on white with a quiet zone of two modules, `size` pixels
// square (its implicit size; a set width and height draw it in the smaller of the two). The
// symbol is made with libqrencode at error-correction level M when the text changes; an empty
// text, or one too long for any symbol, draws nothing but the white square.
//
//   QrCode { text: model.uri; size: 200 }
//
// The painter may run on the render thread: it draws the modules that the last
// synchronisation handed over, never the ones the text setter is replacing.

#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace quorel {

/// The modules of one symbol, row by row, true for a dark one; `width` modules a side.
struct QrModules
{
  int width = 0;
  std::vector<bool> dark;

  bool at(int x, int y) const { return dark[static_cast<size_t>(y * width + x)]; }
};

/// The symbol of `text` (UTF-8, level M); none for an empty text or one no symbol holds.
std::shared_ptr<const QrModules> encodeQr(const QString& text);

class QrCode : public QQuickPaintedItem
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
  Q_PROPERTY(qreal size READ side WRITE setSide NOTIFY sizeChanged)
  /// Modules a side of the symbol drawn; 0 when none.
  Q_PROPERTY(int modules READ modules NOTIFY textChanged)

public:
  explicit QrCode(QQuickItem* parent = nullptr);

  QString text() const { return text_; }
  void setText(const QString& text);
  qreal side() const { return side_; }
  void setSide(qreal side);
  int modules() const { return symbol_ ? symbol_->width : 0; }

  void paint(QPainter* painter) override;

signals:
  void textChanged();
  void sizeChanged();

protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
  QString text_;
  qreal side_ = 200;
  /// What the text makes (the items' thread).
  std::shared_ptr<const QrModules> symbol_;
  /// What paint() draws: handed over in updatePaintNode, while the items' thread waits.
  std::shared_ptr<const QrModules> drawn_;
};

} // namespace quorel
