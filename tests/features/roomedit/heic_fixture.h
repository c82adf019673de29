#pragma once

// HEIC pictures encoded on the spot by libheif (HEVC), for tests and benchmarks that must not
// ship picture files: a picture of a known size and colour layout.

#include <QByteArray>
#include <QImage>

#include <libheif/heif.h>

#include <cstring>

namespace quorel::test {

/// A w x h picture, red in its top-left quarter and blue elsewhere, with a grey stripe of
/// noise-free steps so that an encoder has some work.
inline QImage quarteredPicture(int w, int h)
{
  QImage image(w, h, QImage::Format_RGB888);
  image.fill(Qt::blue);
  for (int y = 0; y < h / 2; ++y) {
    uchar* line = image.scanLine(y);
    for (int x = 0; x < w / 2; ++x) {
      line[3 * x] = 255;
      line[3 * x + 1] = 0;
      line[3 * x + 2] = 0;
    }
  }
  for (int y = h * 3 / 4; y < h * 3 / 4 + h / 16 && y < h; ++y) {
    uchar* line = image.scanLine(y);
    for (int x = 0; x < w; ++x)
      std::memset(line + 3 * x, (x * 255) / w, 3);
  }
  return image;
}

/// The picture as a HEIC file at quality 80; empty when this libheif has no HEVC encoder.
inline QByteArray encodeHeic(const QImage& source)
{
  const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
  heif_context* context = heif_context_alloc();
  heif_encoder* encoder = nullptr;
  heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder);
  QByteArray out;
  if (encoder) {
    heif_encoder_set_lossy_quality(encoder, 80);
    heif_image* image = nullptr;
    heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                      &image);
    heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < rgb.height(); ++y)
      std::memcpy(plane + qsizetype(y) * stride, rgb.constScanLine(y), size_t(rgb.width()) * 3);
    heif_context_encode_image(context, image, encoder, nullptr, nullptr);
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_writer writer{1, [](heif_context*, const void* data, size_t size, void* userdata) {
                         static_cast<QByteArray*>(userdata)->append(static_cast<const char*>(data),
                                                                    qsizetype(size));
                         return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
                       }};
    heif_context_write(context, &writer, &out);
  }
  heif_context_free(context);
  return out;
}

} // namespace quorel::test
