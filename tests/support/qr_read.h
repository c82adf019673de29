#pragma once

// Reads the QR codes in a picture with libzbar: what a phone's camera would find in what was
// drawn. The tests that draw a code check it decodes to the text it was given.
//
//   QCOMPARE(readQr(window.grabWindow()), QStringList{uri});

#include <QImage>
#include <QString>
#include <QStringList>

#include <zbar.h>

namespace quorel::test {

/// The texts of every QR code zbar finds in `picture`, in its order; none when it finds none.
inline QStringList readQr(const QImage& picture)
{
  // zbar.h declares its C interface inside namespace zbar when compiled as C++.
  using namespace zbar;
  const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
  // zbar wants the rows packed, one byte a pixel.
  QByteArray packed;
  packed.reserve(qsizetype(grey.width()) * grey.height());
  for (int y = 0; y < grey.height(); ++y)
    packed.append(reinterpret_cast<const char*>(grey.constScanLine(y)), grey.width());

  zbar_image_scanner_t* scanner = zbar_image_scanner_create();
  zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
  zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
  zbar_image_t* image = zbar_image_create();
  zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
  zbar_image_set_size(image, unsigned(grey.width()), unsigned(grey.height()));
  zbar_image_set_data(image, packed.constData(), unsigned(packed.size()), nullptr);

  QStringList out;
  if (zbar_scan_image(scanner, image) > 0) {
    for (const zbar_symbol_t* symbol = zbar_image_first_symbol(image); symbol;
         symbol = zbar_symbol_next(symbol))
      out << QString::fromUtf8(zbar_symbol_get_data(symbol),
                               qsizetype(zbar_symbol_get_data_length(symbol)));
  }
  zbar_image_destroy(image);
  zbar_image_scanner_destroy(scanner);
  return out;
}

} // namespace quorel::test
