#include "features/pdf/qml/pdf_page_images.h"

#include <QHash>
#include <QImage>
#include <QPdfDocument>
#include <QQmlEngine>
#include <QQuickImageProvider>

#include <algorithm>
#include <cmath>
#include <mutex>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

const QString kProvider = u"pdfpage"_s;
constexpr double kMaxPixels = 16e6;
constexpr double kMaxSide = 8192;

/// The documents the viewers show, by key; read on the image reader threads.
struct Shown
{
  std::mutex mutex;
  QHash<QString, std::weak_ptr<QPdfDocument>> documents;
  quint64 next = 0;
};

Shown& shown()
{
  static Shown s;
  return s;
}

/// Pages drawn by Qt Pdf on the reader's thread. Id: "<key>/<page>".
class PageProvider : public QQuickImageProvider
{
public:
  PageProvider()
      : QQuickImageProvider(QQuickImageProvider::Image,
                            QQuickImageProvider::ForceAsynchronousImageLoading)
  {}

  QImage requestImage(const QString& id, QSize* size, const QSize& requested) override
  {
    bool ok = false;
    const int index = id.section(u'/', 1, 1).toInt(&ok);
    // Held until the page is drawn, however soon its viewer closes.
    const std::shared_ptr<QPdfDocument> document = PdfPageImages::find(id.section(u'/', 0, 0));
    QImage image;
    if (document && ok && index >= 0 && index < document->pageCount()) {
      const QSize pixels = PdfPageImages::drawnSize(document->pagePointSize(index), requested);
      if (!pixels.isEmpty())
        image = document->render(index, pixels);
    }
    if (size)
      *size = image.size();
    return image;
  }
};

} // namespace

PdfPageImages::PdfPageImages(QObject* parent)
    : QObject(parent)
{}

PdfPageImages* PdfPageImages::create(QQmlEngine* engine, QJSEngine*)
{
  // The engine owns the provider; it reaches nothing but the list above.
  if (!engine->imageProvider(kProvider))
    engine->addImageProvider(kProvider, new PageProvider);
  return new PdfPageImages;
}

QString PdfPageImages::add(const std::shared_ptr<QPdfDocument>& document)
{
  Shown& s = shown();
  std::lock_guard lock(s.mutex);
  const QString key = QString::number(++s.next);
  s.documents.insert(key, document);
  return key;
}

void PdfPageImages::remove(const QString& key)
{
  Shown& s = shown();
  std::lock_guard lock(s.mutex);
  s.documents.remove(key);
}

std::shared_ptr<QPdfDocument> PdfPageImages::find(const QString& key)
{
  Shown& s = shown();
  std::lock_guard lock(s.mutex);
  return s.documents.value(key).lock();
}

QSize PdfPageImages::drawnSize(const QSizeF& points, const QSize& requested)
{
  if (!(points.width() > 0) || !(points.height() > 0))
    return {};
  double scale = 1;
  if (requested.width() > 0)
    scale = requested.width() / points.width();
  else if (requested.height() > 0)
    scale = requested.height() / points.height();
  // A page of a strange shape or size is drawn smaller, never at any size it names.
  scale = std::min({scale, kMaxSide / points.width(), kMaxSide / points.height(),
                    std::sqrt(kMaxPixels / (points.width() * points.height()))});
  return QSize(std::max(1, int(std::lround(points.width() * scale))),
               std::max(1, int(std::lround(points.height() * scale))));
}

QUrl PdfPageImages::page(const QString& key, int index) const
{
  if (key.isEmpty() || index < 0)
    return {};
  return QUrl(u"image://pdfpage/"_s + key + u'/' + QString::number(index));
}

} // namespace quorel
