/*
 * Takes a photo or video from the user's choice to a finished file, and holds the helpers that
 * size, name and write such files. openCamera() asks for the kind, starts the capture and hands it
 * to showCapturePage(), which owns it until the page has closed. The page and the capture can each
 * end the other, and the outcome is read only after both have stopped. The window may go away at
 * each wait, so the scope is checked again after every one.
 */
#include "features/composer/camera.h"

#include "features/composer/camera_capture.h"
#include "kit/navigator.h"
#include "kit/route_answer.h"
#include "l10n/language.h"
#include "media/video_facility.h"

#include <QCameraDevice>
#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QPainter>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorel {

QString Captured::name() const
{
  return path.mid(path.lastIndexOf(u'/') + 1);
}

QSize photoSize(QSize size, int maxWidth)
{
  if (size.isEmpty())
    return {};
  if (size.width() <= maxWidth)
    return size;
  // Half the width is added before dividing, which rounds to the nearest pixel: 3000 x 2001 at
  // 2160 gives 4323660 / 3000 = 1441. The product is computed in 64 bits because it can exceed an
  // int.
  const qint64 height = (qint64(size.height()) * maxWidth + size.width() / 2) / size.width();
  // A very flat picture would round to no height at all: 10000 x 1 gives 7160 / 10000 = 0, which
  // is raised to 1.
  return {maxWidth, int(std::max<qint64>(1, height))};
}

bool writePhoto(const QImage& image, const QString& path, int quality)
{
  if (image.isNull())
    return false;
  const QSize size = photoSize(image.size());
  QImage scaled = size == image.size()
                      ? image
                      : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // JPEG has no transparency: a picture with an alpha channel is laid on white.
  if (scaled.hasAlphaChannel()) {
    QImage flat(scaled.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    // The painter measures in units of the device pixel ratio, so both images need the same one
    // for the picture to cover the white exactly.
    flat.setDevicePixelRatio(scaled.devicePixelRatio());
    {
      // The inner block ends the painter before the image is handed on.
      QPainter painter(&flat);
      painter.drawImage(0, 0, scaled);
    }
    scaled = flat;
  }
  QFile file(path);
  // NewOnly refuses a path that already exists, so an earlier file is neither overwritten nor
  // removed by the cleanup below.
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
    return false;
  // Set while the file is still empty, before any of the picture is in it.
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  QImageWriter writer(&file, "jpeg");
  writer.setQuality(quality);
  // The flush makes a failure to write out buffered data count as a failed photo.
  const bool written = writer.write(scaled) && file.flush();
  file.close();
  if (!written)
    QFile::remove(path);
  return written;
}

QString captureFileName(CaptureKind kind, const QDateTime& at)
{
  const QString stamp = at.toString(u"yyyyMMdd_HHmmss"_s);
  return kind == CaptureKind::Photo ? u"photo_%1.jpg"_s.arg(stamp) : u"video_%1.mp4"_s.arg(stamp);
}

QString freePath(const QString& folder, const QString& name)
{
  const QString first = folder + u'/' + name;
  if (!QFileInfo::exists(first))
    return first;
  // A dot at the very start is not taken as an extension: ".jpg" becomes ".jpg_2", while "a.jpg"
  // becomes "a_2.jpg". The count starts at 2 because the plain name stands for the first file.
  const qsizetype dot = name.lastIndexOf(u'.');
  const QString stem = dot > 0 ? name.left(dot) : name;
  const QString extension = dot > 0 ? name.mid(dot) : QString();
  for (int n = 2;; ++n) {
    const QString path = u"%1/%2_%3%4"_s.arg(folder, stem).arg(n).arg(extension);
    if (!QFileInfo::exists(path))
      return path;
  }
}

QMediaFormat recordingFormat()
{
  QMediaFormat format(QMediaFormat::MPEG4);
  const QList<QMediaFormat::VideoCodec> video = format.supportedVideoCodecs(QMediaFormat::Encode);
  if (video.contains(QMediaFormat::VideoCodec::H264))
    format.setVideoCodec(QMediaFormat::VideoCodec::H264);
  // Asked after the video codec is set, since the audio codecs on offer depend on the container
  // and the video codec together.
  const QList<QMediaFormat::AudioCodec> audio = format.supportedAudioCodecs(QMediaFormat::Encode);
  if (audio.contains(QMediaFormat::AudioCodec::AAC))
    format.setAudioCodec(QMediaFormat::AudioCodec::AAC);
  return format;
}

QString capturedMime(CaptureKind kind, const QString& known)
{
  if (!known.isEmpty())
    return known;
  return kind == CaptureKind::Photo ? u"image/jpeg"_s : u"video/mp4"_s;
}

bool hasCamera()
{
  return !QMediaDevices::defaultVideoInput().isNull();
}

namespace {

/// The two entries of the camera's question, as the kit's action sheet takes them.
QVariantList cameraOptions(const S& s)
{
  // The key is what the sheet answers with; openCamera() compares it with "photo" and "video", so
  // the two places must change together.
  auto entry = [](const QString& label, const QString& icon, const QString& key) {
    return QVariantMap{{u"label"_s, label},
                       {u"icon"_s, icon},
                       {u"danger"_s, false},
                       {u"submenu"_s, false},
                       {u"key"_s, key}};
  };
  return {entry(s.t(u"Take a photo"_s, u"گرفتن عکس"_s), u"photo_camera"_s, u"photo"_s),
          entry(s.t(u"Record a video"_s, u"گرفتن ویدیو"_s), u"videocam"_s, u"video"_s)};
}

} // namespace

QCoro::Task<std::optional<Captured>> openCamera(Scope& scope)
{
  if (!scope.isLive())
    co_return std::nullopt;
  // The window can close while the question is open, and the reference alone would not show it.
  QPointer<Scope> guard(&scope);
  auto sheet = NavRoute::make(NavRoute::Kind::Sheet, QUrl(u"qrc:/Quorel/Kit/ActionSheet.qml"_s),
                              {{u"options"_s, cameraOptions(scope.read(languageProvider).s())}});
  sheet->setName(u"cameraChoice"_s);
  QPointer<NavRoute> route = scope.read(rootNavigatorProvider).push(std::move(sheet));
  if (!route)
    co_return std::nullopt;
  auto answering = routeAnswer(route);
  const QString chosen = (co_await answering).toString();
  if (!guard || !guard->isLive())
    co_return std::nullopt;
  CaptureKind kind;
  if (chosen == u"photo"_s)
    kind = CaptureKind::Photo;
  else if (chosen == u"video"_s)
    kind = CaptureKind::Video;
  else
    co_return std::nullopt;

  auto capture = std::make_unique<CameraCapture>(kind, transcodeFolder());
  if (!capture->start())
    throw CameraFailed("no camera");
  co_return co_await showCapturePage(*guard, std::move(capture));
}

QCoro::Task<std::optional<Captured>> showCapturePage(Scope& scope,
                                                     std::unique_ptr<CameraCapture> capture)
{
  // A camera that failed as it started closes nothing: its failure goes straight to the caller.
  if (capture->isFinished()) {
    if (!capture->failure().isEmpty())
      throw CameraFailed(capture->failure().toStdString());
    co_return capture->takeResult();
  }
  QPointer<Scope> guard(&scope);
  // The page gets only a plain pointer; the capture stays owned by this coroutine, which outlasts
  // the wait for the page.
  auto page = NavRoute::make(NavRoute::Kind::Overlay,
                             QUrl(u"qrc:/Quorel/Features/Composer/CameraPage.qml"_s),
                             {{u"capture"_s, QVariant::fromValue<QObject*>(capture.get())}},
                             {{u"barrier"_s, QColor(Qt::black)}});
  page->setName(u"camera"_s);
  page->setDismissible(false);
  QPointer<NavRoute> route = scope.read(rootNavigatorProvider).push(std::move(page));
  if (!route)
    co_return std::nullopt;
  // The capture ends the page when it has a file or fails; closing the page ends the capture.
  // Queued: the answer must not end the capture's life inside its own signal.
  QObject::connect(
      capture.get(), &CameraCapture::finished, route.data(),
      [route] {
        if (route)
          route->close();
      },
      Qt::QueuedConnection);
  auto answering = routeAnswer(route);
  co_await answering;
  // Needed when the user closed the page while the capture was still running. It also runs after a
  // capture that ended by itself, so cancel() has to leave a finished file and the failure text in
  // place for the lines below.
  capture->cancel();
  if (!guard || !guard->isLive())
    co_return std::nullopt; // the capture takes its file along
  if (!capture->failure().isEmpty())
    throw CameraFailed(capture->failure().toStdString());
  co_return capture->takeResult();
}

} // namespace quorel
