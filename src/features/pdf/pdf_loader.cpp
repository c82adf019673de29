#include "features/pdf/pdf_loader.h"

#include "base/log.h"
#include "net/api_error.h"
#include "net/http_client.h"

#include <QDir>
#include <QFileDevice>
#include <QPdfDocument>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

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
  if (failed) {
    settle(State::failed);
    co_return;
  }
  open();
}

void PdfLoader::open()
{
  if (!file_ || !file_->flush()) {
    settle(State::failed);
    return;
  }
  // Opened once here to tell a PDF from anything else (an error page, a damaged or locked
  // file); the view opens it again to draw it.
  QPdfDocument document;
  const QPdfDocument::Error error = document.load(file_->fileName());
  if (error != QPdfDocument::Error::None || document.status() != QPdfDocument::Status::Ready ||
      document.pageCount() < 1) {
    settle(State::failed);
    return;
  }
  pageCount_ = document.pageCount();
  progress_ = 1;
  path_ = file_->fileName();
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
    file_.reset(); // a failed attempt keeps nothing on disk
  }
  emit changed();
}

} // namespace quorel
