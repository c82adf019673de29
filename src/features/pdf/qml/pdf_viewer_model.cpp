/*
 * Connects a PdfLoader to what QML shows: the loader fetches the file, and its current document is
 * listed with PdfPageImages under a key from which the page pictures' addresses are built. Loading
 * begins in start() once the scope and a non-empty address are both there, whichever comes last.
 * Each loader change passes through follow() before changed goes out, so bindings re-read a key
 * and page sizes that already match the document. The remaining methods hand questions and
 * commands to the loader or to the zoom functions.
 */
#include "features/pdf/qml/pdf_viewer_model.h"

#include "base/clock.h"
#include "features/pdf/pdf_loader.h"
#include "features/pdf/pdf_zoom.h"
#include "features/pdf/qml/pdf_page_images.h"

#include <QPdfDocument>

using namespace Qt::StringLiterals;

namespace quorel {

PdfViewerModel::PdfViewerModel(QObject* parent)
    : ScreenModel(parent)
{}

PdfViewerModel::~PdfViewerModel()
{
  // The list of documents is static and outlives this model, so the entry is taken out here; an
  // empty key matches nothing.
  PdfPageImages::remove(documentKey_);
}

void PdfViewerModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // The loader's client runs on the window's clock: it goes before the scope does.
  connect(&scope, &Scope::disposing, this, [this] {
    // The loader goes first so that follow() finds no document and drops the key and the sizes
    // with it.
    loader_.reset();
    follow();
  });
  start();
}

void PdfViewerModel::setName(const QString& name)
{
  if (name == name_)
    return;
  name_ = name;
  emit inputChanged();
}

void PdfViewerModel::setUrl(const QString& url)
{
  if (url == url_)
    return;
  url_ = url;
  emit inputChanged();
  if (loader_)
    loader_->load(url_);
  else
    start();
}

void PdfViewerModel::start()
{
  Scope* scope = scope_.get();
  // Both attach() and setUrl() call this, so the one that comes too early returns here; an
  // existing loader is kept, never replaced.
  if (!scope || closed_ || loader_ || url_.isEmpty())
    return;
  loader_ = std::make_unique<PdfLoader>(scope->read(clockProvider), scope->read(pdfFolderProvider));
  connect(loader_.get(), &PdfLoader::changed, this, [this] {
    follow();
    emit changed();
  });
  loader_->load(url_);
}

void PdfViewerModel::follow()
{
  const std::shared_ptr<QPdfDocument> document =
      loader_ ? loader_->document() : std::shared_ptr<QPdfDocument>();
  // Progress changes end here and keep the key. With a document, it is compared with the one last
  // listed; without one, an empty key means there is nothing to withdraw.
  if (document ? document == shown_.lock() : documentKey_.isEmpty())
    return;
  PdfPageImages::remove(documentKey_);
  shown_ = document;
  // A new key gives every page a new address, so QML's image cache cannot answer with the previous
  // document's pages.
  documentKey_ = document ? PdfPageImages::add(document) : QString();
  pageSizes_.clear();
}

QString PdfViewerModel::state() const
{
  if (!loader_)
    return u"loading"_s;
  switch (loader_->state()) {
  case PdfLoader::State::loading:
    break;
  case PdfLoader::State::shown:
    return u"shown"_s;
  case PdfLoader::State::failed:
    return u"failed"_s;
  }
  return u"loading"_s;
}

double PdfViewerModel::progress() const
{
  return loader_ ? loader_->progress() : -1;
}

int PdfViewerModel::pageCount() const
{
  return loader_ ? loader_->pageCount() : 0;
}

QSizeF PdfViewerModel::pageSize(int index) const
{
  const QPdfDocument* document = loader_ ? loader_->document().get() : nullptr;
  if (!document || index < 0 || index >= document->pageCount())
    return {};
  // Indexes alone identify the entries, which holds because follow() empties the cache when the
  // document changes.
  auto found = pageSizes_.constFind(index);
  if (found == pageSizes_.constEnd())
    found = pageSizes_.insert(index, document->pagePointSize(index));
  return *found;
}

double PdfViewerModel::minZoom()
{
  return pdf::kMinZoom;
}

double PdfViewerModel::maxZoom()
{
  return pdf::kMaxZoom;
}

double PdfViewerModel::pageWidth(int index, double viewWidth, double zoom) const
{
  return pdf::pageWidth(viewWidth, pageSize(index), zoom);
}

double PdfViewerModel::contentWidth(double viewWidth, double widestPoints, double zoom) const
{
  return pdf::contentWidth(viewWidth, widestPoints, zoom);
}

double PdfViewerModel::zoomedBy(double zoom, int steps) const
{
  return pdf::steppedZoom(zoom, steps);
}

double PdfViewerModel::wheelZoom(double zoom, double angleDelta) const
{
  return pdf::wheelZoom(zoom, angleDelta);
}

double PdfViewerModel::keyZoom(int key, int modifiers, double zoom) const
{
  return pdf::keyZoom(key, Qt::KeyboardModifiers(modifiers), zoom).value_or(-1);
}

void PdfViewerModel::retry()
{
  if (loader_)
    loader_->load();
}

void PdfViewerModel::download()
{
  if (download_)
    download_();
}

void PdfViewerModel::documentFailed()
{
  // state() keeps no failure flag of its own, so the failure has to go through the loader to show.
  if (loader_)
    loader_->fail();
}

void PdfViewerModel::close()
{
  // What shows stays as it is while the page leaves.
  closed_ = true;
  if (loader_)
    loader_->close();
}

} // namespace quorel
