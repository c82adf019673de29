// Network picture benchmark: 100 avatars of 40 logical pixels (decoded at 64 device pixels)
// from 1024 x 1024 JPEG sources made here. The loader's decoding at the shown width (the JPEG
// decoder's scaled IDCT) against decoding at full size and scaling afterwards, side by side:
//
//   image.time_ratio  time of decoding at the width / time of full decode plus scaling
//   image.mem_ratio   pixels held while decoding one picture (the largest image alive), the
//                     same ratio

#include "media/images/image_address.h"
#include "media/images/image_loader.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>

namespace {

QByteArray source(int i)
{
  QImage image(1024, 1024, QImage::Format_RGB32);
  image.fill(QColor::fromHsv((i * 37) % 360, 160, 220));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  for (int k = 0; k < 12; ++k) {
    painter.setBrush(QColor::fromHsv((i * 53 + k * 29) % 360, 200, 160));
    painter.drawEllipse(QPointF(80 + (k * 83 + i * 7) % 860, 80 + (k * 131 + i * 11) % 860),
                        60 + k * 6, 40 + k * 5);
  }
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 85);
  return bytes;
}

} // namespace

int main(int argc, char** argv)
{
  QGuiApplication app(argc, argv);
  QList<QByteArray> sources;
  for (int i = 0; i < 100; ++i)
    sources << source(i);
  const int width = quorel::decodeWidth(40, 1.0); // 64

  auto atWidth = [&](qint64& peak) {
    for (const QByteArray& bytes : std::as_const(sources)) {
      const QImage picture = quorel::ImageLoader::decode(bytes, width);
      peak = std::max<qint64>(peak, picture.sizeInBytes());
    }
  };
  auto fullThenScale = [&](qint64& peak) {
    for (const QByteArray& bytes : std::as_const(sources)) {
      const QImage full = QImage::fromData(bytes);
      const QImage picture = full.scaledToWidth(width, Qt::SmoothTransformation);
      peak = std::max<qint64>(peak, full.sizeInBytes() + picture.sizeInBytes());
    }
  };

  // Best of five rounds each, alternating, so that both see the same machine.
  double best[2] = {1e300, 1e300};
  qint64 peak[2] = {0, 0};
  for (int round = 0; round < 5; ++round) {
    QElapsedTimer timer;
    timer.start();
    atWidth(peak[0]);
    best[0] = std::min<double>(best[0], timer.nsecsElapsed());
    timer.restart();
    fullThenScale(peak[1]);
    best[1] = std::min<double>(best[1], timer.nsecsElapsed());
  }
  std::printf("BENCH image.time_ratio %.3f\n", best[0] / best[1]);
  std::printf("BENCH image.mem_ratio %.4f\n", double(peak[0]) / double(peak[1]));
  std::printf("# 100 decodes: %.1f ms at width %d, %.1f ms full size and scaled\n", best[0] / 1e6,
              width, best[1] / 1e6);
  return 0;
}
