// Picking a HEIC picture, against the plain work underneath:
//
//   pick.heic_ratio   pickImage of a 12-megapixel HEIC (the file read, decoded by libheif on a
//                     worker, scaled to 2048 pixels wide and encoded as PNG) / libheif's own
//                     decode of the same bytes, plus the same scaling and PNG encoding, run
//                     directly on the calling thread
//   pick.heic_ms      the median time of pickImage itself

#include "base/scope.h"
#include "bench_common.h"
#include "features/roomedit/heic_fixture.h"
#include "kit/file_picker.h"
#include "media/pick_image.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <libheif/heif.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

class FixedPicker : public quorel::FilePicker
{
public:
  explicit FixedPicker(QUrl file)
      : file_(std::move(file))
  {}
  QCoro::Task<std::optional<QUrl>> pickImageFile() override
  {
    // A copy: the same file is picked every round.
    const QUrl file = file_;
    co_return file;
  }

private:
  QUrl file_;
};

/// A 4000 x 3000 photo-like picture: gradients with a little noise.
QImage photo()
{
  QImage image(4000, 3000, QImage::Format_RGB888);
  QRandomGenerator random(5);
  for (int y = 0; y < image.height(); ++y) {
    uchar* line = image.scanLine(y);
    for (int x = 0; x < image.width(); ++x) {
      line[3 * x] = uchar((x / 16 + random.bounded(12)) & 0xFF);
      line[3 * x + 1] = uchar((y / 12) & 0xFF);
      line[3 * x + 2] = uchar((x * y / 9973) & 0xFF);
    }
  }
  return image;
}

/// libheif's decode, then the same scaling and PNG encoding as the picker's.
QByteArray direct(const QByteArray& heic)
{
  heif_context* context = heif_context_alloc();
  heif_context_read_from_memory_without_copy(context, heic.constData(), size_t(heic.size()),
                                             nullptr);
  heif_image_handle* handle = nullptr;
  heif_context_get_primary_image_handle(context, &handle);
  heif_image* image = nullptr;
  heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr);
  int stride = 0;
  const uint8_t* plane = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
  const QImage view(plane, heif_image_get_width(image, heif_channel_interleaved),
                    heif_image_get_height(image, heif_channel_interleaved), stride,
                    QImage::Format_RGB888);
  const QImage scaled = view.scaledToWidth(quorel::kPickedPngWidth, Qt::SmoothTransformation);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter(&buffer, "png").write(scaled);
  heif_image_release(image);
  heif_image_handle_release(handle);
  heif_context_free(context);
  return png;
}

} // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  const QByteArray heic = quorel::test::encodeHeic(photo());
  if (heic.isEmpty() || !dir.isValid()) {
    std::printf("BENCH pick.heic_ratio nan\n");
    return 0;
  }
  const QString path = dir.filePath(u"IMG_0001.HEIC"_s);
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(heic) != heic.size())
      return 1;
  }
  quorel::Scope scope;
  scope.override(quorel::filePickerProvider,
                 std::make_unique<FixedPicker>(QUrl::fromLocalFile(path)));

  std::vector<double> pickMs;
  std::vector<double> directMs;
  for (int round = 0; round < 5; ++round) {
    QElapsedTimer timer;
    timer.start();
    std::optional<quorel::Upload> picked;
    bool done = false;
    [](quorel::Scope& scope, std::optional<quorel::Upload>& out, bool& done) -> QCoro::Task<> {
      try {
        out = co_await quorel::pickImage(scope);
      } catch (const std::exception& error) {
        std::fprintf(stderr, "pickImage failed: %s\n", error.what());
      }
      done = true;
    }(scope, picked, done);
    quorel::bench::spinUntil([&] { return done; });
    pickMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    if (!picked || !picked->bytes) {
      std::fprintf(stderr, "pickImage gave no picture\n");
      return 1;
    }

    timer.restart();
    const QByteArray png = direct(heic);
    directMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    if (png.isEmpty())
      return 1;
  }
  std::printf("BENCH pick.heic_ratio %.3f\n",
              quorel::bench::median(pickMs) / quorel::bench::median(directMs));
  std::printf("BENCH pick.heic_ms %.1f\n", quorel::bench::median(pickMs));
  return 0;
}
