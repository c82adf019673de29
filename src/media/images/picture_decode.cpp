/*
 * Turns encoded bytes into a QImage the right way up, or a null one. decodeOriented() is the
 * general way in: it sends HEIF bytes to libheif through decodeHeif() and the rest to
 * QImageReader, after checking the size in the header. WebP pictures are then turned by
 * orientedBy() with the value exifOrientation() finds. The functions share no state but the
 * one-time set-up of exiv2.
 */
#include "media/images/picture_decode.h"

#include <QBuffer>
#include <QImageReader>
#include <QTransform>

#include <exiv2/exiv2.hpp>
#include <libheif/heif.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace quorel {

namespace {

// libheif's C objects each have their own release function. With these deleters every early return
// in decodeHeif() frees what was made so far, in the reverse order of its making.
struct HeifContextFree
{
  void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HeifHandleFree
{
  void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct HeifImageFree
{
  void operator()(heif_image* i) const { heif_image_release(i); }
};

// Other threads wait in call_once until the first has finished, so none uses the XMP parser half
// set up. Muting keeps exiv2's messages about odd metadata out of the error output.
void quietExiv2()
{
  static std::once_flag once;
  std::call_once(once, [] {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    Exiv2::XmpParser::initialize(); // not thread safe on first use
  });
}

/// A JPEG cut short decodes with its missing rows filled in grey: one whose last scan has no end
/// marker after it is taken as unreadable.
bool cutShortJpeg(const QByteArray& bytes)
{
  // FF DA starts a scan and FF D9 ends the picture; inside scan data an FF byte is followed by a
  // stuffed 00, so neither pair turns up there by chance. An embedded thumbnail brings its own end
  // marker, which is why the last of each is compared: scan at 9000 and end at 5000 means cut
  // short.
  const qsizetype scan = bytes.lastIndexOf(QByteArrayView("\xFF\xDA", 2));
  const qsizetype end = bytes.lastIndexOf(QByteArrayView("\xFF\xD9", 2));
  return scan < 0 || end < scan;
}

} // namespace

bool isHeif(const QByteArray& encoded)
{
  // A HEIF file opens with a four-byte box size and then "ftyp"; twelve bytes also take in the
  // main brand that follows.
  if (encoded.size() < 12 || std::memcmp(encoded.constData() + 4, "ftyp", 4) != 0)
    return false;
  const auto* data = reinterpret_cast<const uint8_t*>(encoded.constData());
  // Only a clear yes counts. Files libheif knows but cannot decode are left to Qt's reader.
  return heif_check_filetype(data, int(std::min<qsizetype>(encoded.size(), 1 << 16))) ==
         heif_filetype_yes_supported;
}

QImage decodeHeif(const QByteArray& encoded, qint64 maxPixels)
{
  if (!isHeif(encoded))
    return {};
  std::unique_ptr<heif_context, HeifContextFree> context(heif_context_alloc());
  if (!context)
    return {};
  // The context reads straight from `encoded`, which must stay unchanged for as long as the
  // context lives.
  heif_error error = heif_context_read_from_memory_without_copy(context.get(), encoded.constData(),
                                                                size_t(encoded.size()), nullptr);
  if (error.code != heif_error_Ok)
    return {};
  heif_image_handle* rawHandle = nullptr;
  error = heif_context_get_primary_image_handle(context.get(), &rawHandle);
  if (error.code != heif_error_Ok || !rawHandle)
    return {};
  std::unique_ptr<heif_image_handle, HeifHandleFree> handle(rawHandle);
  // The size as shown (rotation applied); the coded size may be larger only by cropping.
  const qint64 width = heif_image_handle_get_width(handle.get());
  const qint64 height = heif_image_handle_get_height(handle.get());
  const qint64 codedW = std::max<qint64>(width, heif_image_handle_get_ispe_width(handle.get()));
  const qint64 codedH = std::max<qint64>(height, heif_image_handle_get_ispe_height(handle.get()));
  // The longer coded side, squared, may be at most four times the limit, which holds whichever way
  // the picture is turned. With 64,000,000 pixels the side may reach 16000; a 20000x1000 picture
  // is refused although it has only 20 million pixels.
  if (width <= 0 || height <= 0 || width * height > maxPixels ||
      std::max(codedW, codedH) * std::max(codedW, codedH) > 4 * maxPixels)
    return {};
  const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
  heif_image* rawImage = nullptr;
  error = heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                            alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                            nullptr);
  if (error.code != heif_error_Ok || !rawImage)
    return {};
  std::unique_ptr<heif_image, HeifImageFree> image(rawImage);
  const int w = heif_image_get_width(image.get(), heif_channel_interleaved);
  const int h = heif_image_get_height(image.get(), heif_channel_interleaved);
  int stride = 0;
  const uint8_t* plane =
      heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
  // The decoded image has its own size, which is checked again because the view below reads the
  // plane by it. Rows may be padded, hence the stride.
  if (!plane || w <= 0 || h <= 0 || qint64(w) * h > maxPixels)
    return {};
  const QImage view(plane, w, h, stride, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  return view.copy(); // the plane goes with the heif image
}

int exifOrientation(const QByteArray& encoded)
{
  if (encoded.isEmpty())
    return 1;
  quietExiv2();
  // exiv2 reports unknown formats and damaged metadata by throwing; nothing may leave this
  // function.
  try {
    auto image = Exiv2::ImageFactory::open(
        reinterpret_cast<const Exiv2::byte*>(encoded.constData()), long(encoded.size()));
    if (image.get() == nullptr)
      return 1;
    image->readMetadata();
    const Exiv2::ExifData& exif = image->exifData();
    const auto found = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    if (found == exif.end() || found->count() < 1)
      return 1;
    const long value = found->toLong();
    return value >= 1 && value <= 8 ? int(value) : 1;
  } catch (...) {
    return 1; // no metadata exiv2 can read: shown as stored
  }
}

// Orientations 5 to 8 swap the sides: 4000x3000 comes out as 3000x4000. In 5 and 7 the turn comes
// first and the mirroring second; the other order would give the other of the two. Values outside
// 2 to 8 leave the picture alone.
QImage orientedBy(const QImage& image, int orientation)
{
  switch (orientation) {
  case 2:
    return image.mirrored(true, false);
  case 3:
    return image.transformed(QTransform().rotate(180));
  case 4:
    return image.mirrored(false, true);
  case 5: // transposed: turned 90 clockwise, then mirrored left to right
    return image.transformed(QTransform().rotate(90)).mirrored(true, false);
  case 6:
    return image.transformed(QTransform().rotate(90));
  case 7: // transversed
    return image.transformed(QTransform().rotate(90)).mirrored(false, true);
  case 8:
    return image.transformed(QTransform().rotate(270));
  default:
    return image;
  }
}

QImage decodeOriented(const QByteArray& encoded, qint64 maxPixels)
{
  if (encoded.isEmpty())
    return {};
  // Must come before the EXIF step below: libheif has already turned the picture, and a second
  // turn would spoil it.
  if (isHeif(encoded))
    return decodeHeif(encoded, maxPixels);
  QByteArray bytes = encoded; // shared, not copied
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  // The reader counts in MiB: 64,000,000 pixels at four bytes give 244.
  reader.setAllocationLimit(int(maxPixels * 4 / (1024 * 1024)));
  const QSize size = reader.size();
  // Multiplied in 64 bits, since 60000x60000 is more than an int holds.
  if (!size.isValid() || size.isEmpty() || qint64(size.width()) * size.height() > maxPixels)
    return {};
  // Asked before read(): once the picture has been read, the reader gives an empty format.
  const QByteArray format = reader.format();
  if (format == "jpeg" && cutShortJpeg(encoded))
    return {};
  QImage image = reader.read();
  if (image.isNull())
    return {};
  // Qt applies EXIF orientation to JPEG and TIFF only.
  if (format == "webp")
    image = orientedBy(image, exifOrientation(encoded));
  return image;
}

} // namespace quorel
