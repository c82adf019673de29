/*
 * Carries an inline preview from QML to the image loader inside a URL: preview() checks that the
 * cache yields bytes for the value and packs its text into the URL, and the provider unpacks that
 * text and asks the same cache for the bytes. create() installs the provider before it hands out
 * the singleton, so the URLs can be resolved on that engine.
 */
#include "ui/pictures.h"

#include "core/qml_scope.h"

#include <QImage>
#include <QJSEngine>
#include <QQmlEngine>
#include <QQuickImageProvider>

namespace quorel {

namespace {

const QString kPreviewProvider = QStringLiteral("preview");

// Encoding and decoding must share these options; plain base64 may contain "/", "+" and "=", which
// have meanings of their own in a URL.
QByteArray::Base64Options urlSafe()
{
  return QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
}

/// Decodes inline previews through the window's cache, on the image reader's thread.
class PreviewImageProvider : public QQuickImageProvider
{
public:
  explicit PreviewImageProvider(PreviewCache& previews)
      : QQuickImageProvider(QQuickImageProvider::Image,
                            QQuickImageProvider::ForceAsynchronousImageLoading)
      , previews_(previews)
  {}

  QImage requestImage(const QString& id, QSize* size, const QSize& requested) override
  {
    const auto text = QByteArray::fromBase64Encoding(id.toLatin1(), urlSafe());
    if (!text)
      return {};
    const auto bytes = previews_.bytes(QString::fromUtf8(*text));
    QImage image;
    if (!bytes || !image.loadFromData(*bytes))
      return {};
    if (size)
      *size = image.size();
    // Fills the requested box instead of fitting inside it: a 40x20 picture requested at 10x10
    // becomes 20x10. A request with only one side set is not scaled.
    if (requested.width() > 0 && requested.height() > 0)
      image = image.scaled(requested, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return image;
  }

private:
  PreviewCache& previews_;
};

} // namespace

Pictures::Pictures(PreviewCache& previews, QObject* parent)
    : QObject(parent)
    , previews_(previews)
{}

Pictures* Pictures::create(QQmlEngine* engine, QJSEngine*)
{
  Pictures* pictures = scopeSingleton(engine, picturesProvider);
  pictures->install(engine);
  return pictures;
}

void Pictures::install(QQmlEngine* engine)
{
  // The engine owns its providers; they reach members of the window's scope, which outlives
  // the engine.
  if (!engine->imageProvider(kPreviewProvider))
    engine->addImageProvider(kPreviewProvider, new PreviewImageProvider(previews_));
}

QUrl Pictures::preview(const QVariant& value) const
{
  if (!previews_.bytes(value))
    return {};
  const QByteArray id = value.toString().toUtf8().toBase64(urlSafe());
  return QUrl(QStringLiteral("image://preview/") + QString::fromLatin1(id));
}

} // namespace quorel
