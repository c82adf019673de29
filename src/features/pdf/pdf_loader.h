#pragma once

// PdfLoader: one PDF of a chat fetched for the in-app viewer.
//
//   PdfLoader loader(scope.read(clockProvider), scope.read(pdfFolderProvider));
//   connect(&loader, &PdfLoader::changed, ...);
//   loader.load(u"https://files.example.org/report.pdf"_s);
//   loader.state();     // loading (progress() 0..1, or -1 while the size is unknown),
//                       // shown (filePath(), pageCount(), document()) or failed
//   loader.load();      // Retry: the same address, fetched again
//
// The file streams to disk (never held in memory) into a private file of its own in the PDF
// folder, through a plain client of its own: no base address, none of the account's
// interceptors (the address is the file server's, not the API's). Only http and https
// addresses are fetched; anything else fails at once. Once the file is whole it is opened as a
// PDF, once, on a pool thread: a file that is not one, or one locked with a password, fails
// like a network error; the document opened is the one the viewer draws. Destroying the
// loader, or close(), aborts the download (or drops the check under way) quietly and removes
// the file.

#include "base/clock.h"
#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QPdfDocument;
class QTemporaryFile;
class QThread;

namespace quorel {

class HttpClient;

/// Opens the file at `path` as a PDF on the calling thread and hands the document to thread
/// `home`: none when it is no PDF, is locked with a password or has no pages. Once the last
/// holder lets the document go, whichever thread that holder is on, `home` hands it to a pool
/// thread that frees it.
std::shared_ptr<QPdfDocument> openPdf(const QString& path, QThread* home);

/// Whether `url` is an http or https address with a host (the only ones the viewer fetches).
bool isWebAddress(const QString& url);

/// The folder of the viewer's files: "pdf" under the cache folder, made when missing and
/// private to the user (0700).
QString pdfFolder();

class PdfLoader : public QObject
{
  Q_OBJECT
public:
  enum class State
  {
    loading,
    shown,
    failed
  };

  PdfLoader(Clock& clock, QString folder, QObject* parent = nullptr);
  /// Aborts a running download and removes the file.
  ~PdfLoader() override;

  /// Starts fetching `url` (replacing any earlier attempt and its file).
  void load(const QString& url);
  /// Fetches the same address again.
  void load();
  /// Aborts a running download and removes the file; nothing changes after it (what shows
  /// stays, for a page on its way out).
  void close();
  /// The view could not show the file after all: it fails like a download.
  void fail();

  State state() const { return state_; }
  /// Received over total, 0..1; -1 while the total is not known.
  double progress() const { return progress_; }
  /// The whole file once shown; empty otherwise.
  QString filePath() const;
  int pageCount() const { return pageCount_; }
  /// The document once shown (the file opened once, to check it and to draw it); none
  /// otherwise. It stays after close(), for a page on its way out.
  const std::shared_ptr<QPdfDocument>& document() const { return document_; }

  /// How a whole file is opened and checked (openPdf unless a test watches it).
  using Opener = std::function<std::shared_ptr<QPdfDocument>(const QString& path, QThread* home)>;
  void setOpener(Opener opener) { opener_ = std::move(opener); }

signals:
  void changed();

private:
  QCoro::Task<> fetch(quint64 round);
  bool isCurrent(quint64 round) const { return !closed_ && round_ == round; }
  void settle(State state);

  QString folder_;
  QString url_;
  State state_ = State::loading;
  double progress_ = -1;
  int pageCount_ = 0;
  QString path_;
  bool closed_ = false;
  /// The attempt under way; an answer of an earlier one is dropped.
  quint64 round_ = 0;
  std::unique_ptr<QTemporaryFile> file_;
  std::unique_ptr<HttpClient> client_;
  std::shared_ptr<QPdfDocument> document_;
  Opener opener_ = openPdf;
};

/// The folder a window's viewers write to (pdfFolder(); tests put their own).
extern const Provider<QString> pdfFolderProvider;

} // namespace quorel
