#include "features/pdf/pdf_loader.h"

#include "base/log.h"
#include "net/api_error.h"
#include "net/http_client.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFileDevice>
#include <QPdfDocument>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>
#include <QThreadPool>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorel {

bool isWebAddress(const QString& url)
{
  const QUrl parsed(url, QUrl::StrictMode);
  const QString scheme = parsed.scheme().toLower();
  return parsed.isValid() && (scheme == u"http" || scheme == u"https") && !parsed.host().isEmpty();
}

QString pdfFolder()
{
  QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
  if (base.isEmpty())
    base = QDir::tempPath() + u"/quorel-"_s + qEnvironmentVariable("USER");
  const QString folder = base + u"/pdf"_s;
  QDir().mkpath(folder);
  QFile::setPermissions(folder,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return folder;
}

namespace {

/// Frees a document shown on its own thread. Closing one of 300,000 pages takes tens of
/// milliseconds, so it is let go of its thread and freed on a pool thread.
void freeDocument(QPdfDocument* document)
{
  if (document->thread() != QThread::currentThread()) {
    QMetaObject::invokeMethod(
        document, [document] { freeDocument(document); }, Qt::QueuedConnection);
    return;
  }
  document->moveToThread(nullptr);
  QThreadPool::globalInstance()->start([document] { delete document; });
}

} // namespace

std::shared_ptr<QPdfDocument> openPdf(const QString& path, QThread* home)
{
  auto document = std::make_unique<QPdfDocument>();
  // The file is the document's own, so that it moves to `home` with it.
  auto* file = new QFile(path, document.get());
  if (!file->open(QIODevice::ReadOnly))
    return nullptr;
  document->load(file);
  if (document->status() != QPdfDocument::Status::Ready ||
      document->error() != QPdfDocument::Error::None || document->pageCount() < 1)
    return nullptr;
  document->moveToThread(home);
  return std::shared_ptr<QPdfDocument>(document.release(), freeDocument);
}

const Provider<QString> pdfFolderProvider{
    [](Scope&) { return std::make_unique<QString>(pdfFolder()); }, "pdfFolder"};

PdfLoader::PdfLoader(Clock& clock, QString folder, QObject* parent)
    : QObject(parent)
    , folder_(std::move(folder))
    , client_(std::make_unique<HttpClient>(clock, HttpClient::Settings{}))
{}

PdfLoader::~PdfLoader()
{
  close();
}

void PdfLoader::close()
{
  closed_ = true;
  ++round_;
  // The client first: its download writes into the file until it is aborted.
  client_.reset();
  file_.reset();
}

QString PdfLoader::filePath() const
{
  return state_ == State::shown ? path_ : QString();
}

void PdfLoader::load(const QString& url)
{
  url_ = url;
  load();
}

void PdfLoader::load()
{
  if (closed_)
    return;
  const quint64 round = ++round_;
  client_->cancelAll();
  file_.reset();
  state_ = State::loading;
  progress_ = -1;
  pageCount_ = 0;
  document_.reset();
  path_.clear();
  emit changed();

  if (!isWebAddress(url_)) {
    settle(State::failed);
    return;
  }
  QDir().mkpath(folder_);
  auto file = std::make_unique<QTemporaryFile>(folder_ + u"/XXXXXX.pdf"_s);
  if (!file->open()) {
    logFailure(u"pdf: cannot make a file in ", folder_);
    settle(State::failed);
    return;
  }
  file_ = std::move(file);
  fetch(round);
}

QCoro::Task<> PdfLoader::fetch(quint64 round)
{
  const QPointer<PdfLoader> self(this);
  // Named before the await: the progress callback is no temporary of the awaited expression.
  std::function<bool(qint64, qint64)> progress = [self, round](qint64 received, qint64 total) {
    // An unknown total (-1, or 0) leaves the bar running without a value.
    if (self && self->isCurrent(round) && total > 0) {
      self->progress_ = std::clamp(double(received) / double(total), 0.0, 1.0);
      emit self->changed();
    }
    return true;
  };
  QCoro::Task<HttpResponse> download =
      client_->download(url_, file_.get(), std::move(progress), this);
  bool failed = false;
  try {
    co_await std::move(download);
  } catch (const ApiError& e) {
    // Cancelled: the page closed or a newer attempt began; nothing is shown for it.
    if (e.isCancelled())
      co_return;
    failed = true;
  }
  if (!self || !self->isCurrent(round))
    co_return;
  if (failed || !file_ || !file_->flush()) {
    settle(State::failed);
    co_return;
  }
  // The whole file is read to check it (a long one, or one whose cross-reference table must be
  // rebuilt, takes seconds): on a pool thread, which hands the document to this one. The page
  // may close or begin again meanwhile; the document then goes with this frame.
  const QString path = file_->fileName();
  QFuture<std::shared_ptr<QPdfDocument>> opening =
      QtConcurrent::run([opener = opener_, path, home = thread()] { return opener(path, home); });
  std::shared_ptr<QPdfDocument> document = co_await opening;
  if (!self || !self->isCurrent(round))
    co_return;
  if (!document) {
    settle(State::failed);
    co_return;
  }
  document_ = std::move(document);
  pageCount_ = document_->pageCount();
  progress_ = 1;
  path_ = path;
  settle(State::shown);
}

void PdfLoader::fail()
{
  if (closed_ || state_ == State::failed)
    return;
  ++round_;
  client_->cancelAll();
  settle(State::failed);
}

void PdfLoader::settle(State state)
{
  state_ = state;
  if (state == State::failed) {
    pageCount_ = 0;
    document_.reset();
    file_.reset(); // a failed attempt keeps nothing on disk
  }
  emit changed();
}

} // namespace quorel
