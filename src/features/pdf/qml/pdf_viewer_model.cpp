#include "features/pdf/qml/pdf_viewer_model.h"

#include "base/clock.h"
#include "features/pdf/pdf_loader.h"

using namespace Qt::StringLiterals;

namespace quorel {

PdfViewerModel::PdfViewerModel(QObject* parent)
    : ScreenModel(parent)
{}

PdfViewerModel::~PdfViewerModel() = default;

void PdfViewerModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // The loader's client runs on the window's clock: it goes before the scope does.
  connect(&scope, &Scope::disposing, this, [this] { loader_.reset(); });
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
  if (!scope || closed_ || loader_ || url_.isEmpty())
    return;
  loader_ = std::make_unique<PdfLoader>(scope->read(clockProvider), scope->read(pdfFolderProvider));
  connect(loader_.get(), &PdfLoader::changed, this, &ScreenModel::changed);
  loader_->load(url_);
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

QUrl PdfViewerModel::fileUrl() const
{
  const QString path = loader_ ? loader_->filePath() : QString();
  return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

int PdfViewerModel::pageCount() const
{
  return loader_ ? loader_->pageCount() : 0;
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
