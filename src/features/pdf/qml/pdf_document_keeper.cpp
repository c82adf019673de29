#include "features/pdf/qml/pdf_document_keeper.h"

#include <QImage>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQuickImageProvider>
#include <QTimer>

namespace quorel {

namespace {

constexpr auto kProvider = "pdfkeeper";
constexpr int kLoading = 2; // Image.Loading

/// One transparent pixel, made on the image reader's thread like every image it reads.
class PixelProvider : public QQuickImageProvider
{
public:
  PixelProvider()
      : QQuickImageProvider(QQuickImageProvider::Image)
  {}
  QImage requestImage(const QString&, QSize* size, const QSize&) override
  {
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixel.fill(Qt::transparent);
    if (size)
      *size = pixel.size();
    return pixel;
  }
};

} // namespace

PdfDocumentKeeper::PdfDocumentKeeper(QQmlEngine* engine, QObject* parent)
    : QObject(parent)
    , engine_(engine)
{}

PdfDocumentKeeper::~PdfDocumentKeeper()
{
  // The engine is going, and its image reader with it (it finishes the page it draws first):
  // what is still kept goes once the engine is gone.
  for (Waiting& w : waiting_) {
    delete w.probe.data();
    if (w.document) {
      w.document->setParent(nullptr);
      w.document->deleteLater();
    }
  }
}

PdfDocumentKeeper* PdfDocumentKeeper::create(QQmlEngine* engine, QJSEngine*)
{
  return new PdfDocumentKeeper(engine);
}

void PdfDocumentKeeper::keep(QObject* document)
{
  if (!document || !engine_)
    return;
  document->setParent(this);
  QQmlEngine::setObjectOwnership(document, QQmlEngine::CppOwnership);
  waiting_.push_back({document, nullptr});
  // On the next turn: the view's pages go after this call, and their loads not begun with them.
  QTimer::singleShot(0, this, [this, document = QPointer<QObject>(document)] {
    for (Waiting& w : waiting_) {
      if (w.document == document && !w.probe) {
        askReader(w); // may end the wait at once, and w with it
        return;
      }
    }
  });
}

void PdfDocumentKeeper::askReader(Waiting& w)
{
  if (!engine_->imageProvider(QLatin1String(kProvider)))
    engine_->addImageProvider(QLatin1String(kProvider), new PixelProvider);
  if (!probe_) {
    probe_ = std::make_unique<QQmlComponent>(engine_.data());
    probe_->setData(QByteArrayLiteral("import QtQuick\n"
                                      "Image { asynchronous: true; cache: false; "
                                      "source: \"image://pdfkeeper/pixel\" }\n"),
                    QUrl());
  }
  QObject* probe = probe_->create();
  if (!probe) {
    // Without a probe there is no telling when the reader is done: the document stays kept
    // until the engine goes.
    return;
  }
  probe->setParent(this);
  QQmlEngine::setObjectOwnership(probe, QQmlEngine::CppOwnership);
  w.probe = probe;
  const QMetaProperty status =
      probe->metaObject()->property(probe->metaObject()->indexOfProperty("status"));
  connect(probe, status.notifySignal(), this,
          metaObject()->method(metaObject()->indexOfSlot("onProbeStatus()")));
  if (status.read(probe).toInt() != kLoading)
    release(probe);
}

void PdfDocumentKeeper::onProbeStatus()
{
  QObject* probe = sender();
  if (probe && probe->property("status").toInt() != kLoading)
    release(probe);
}

void PdfDocumentKeeper::release(QObject* probe)
{
  for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
    if (it->probe == probe) {
      delete it->document.data();
      Waiting done = std::move(*it);
      waiting_.erase(it);
      done.probe->deleteLater();
      return;
    }
  }
}

} // namespace quorel
