/*
 * Turns a file's download record or a message's upload progress into what a file card draws, and
 * passes the card's actions on to Downloads or ChatRepository. The free functions hold no state:
 * fileCardRow reduces a record to a row, from which fileTap and fileCardLook decide. FileTransfer
 * and LocalUpload each follow one key or message id in an object they point to but do not own. A
 * new key, id or source, or a matching signal, leads to reread(), which stores the current value
 * and then emits changed().
 */
#include "features/chat/file_card.h"

#include "chat/chat_repository.h"
#include "l10n/format.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel::chat {

namespace {

QString pick(bool fa, const QString& en, const QString& persian)
{
  return fa ? persian : en;
}

} // namespace

FileIcon fileIcon(const QString& mime)
{
  if (mime == u"application/pdf")
    return FileIcon::pdf;
  if (mime.startsWith(u"video/"))
    return FileIcon::video;
  if (mime.contains(u"zip") || mime.contains(u"compressed"))
    return FileIcon::zip;
  // Has to come before the "document" rule:
  // "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet" contains both words and
  // must end as a table.
  if (mime.contains(u"sheet") || mime.contains(u"excel"))
    return FileIcon::table;
  // Also catches the other office formats through "officedocument", so an OOXML presentation gets
  // the document icon.
  if (mime.contains(u"word") || mime.contains(u"document"))
    return FileIcon::document;
  return FileIcon::file;
}

QString fileIconName(FileIcon icon)
{
  switch (icon) {
  case FileIcon::pdf:
    return u"picture_as_pdf"_s;
  case FileIcon::video:
    return u"videocam"_s;
  case FileIcon::zip:
    return u"folder_zip"_s;
  case FileIcon::table:
    return u"table_chart"_s;
  case FileIcon::document:
    return u"description"_s;
  // Leaves the switch for the shared fallback below. With no default label, a compiler can warn
  // when a new FileIcon has no case here.
  case FileIcon::file:
    break;
  }
  return u"insert_drive_file"_s;
}

bool isPdfFile(const QString& mime, const QString& name)
{
  // Either test is enough: "Scan.PDF" sent as "application/octet-stream" counts, and so does a
  // nameless file with the exact type.
  return mime == u"application/pdf" || name.toLower().endsWith(u".pdf");
}

FileCardRow fileCardRow(const std::optional<Download>& record)
{
  // An empty optional is the one source of FileCardRow::none, so for every other row the record is
  // set. fileCardLook relies on this when it dereferences it.
  if (!record)
    return FileCardRow::none;
  switch (record->state) {
  case DownloadState::running:
    return FileCardRow::running;
  case DownloadState::paused:
    return FileCardRow::paused;
  case DownloadState::failed:
    return FileCardRow::failed;
  case DownloadState::done:
    break;
  }
  return FileCardRow::done;
}

FileTap fileTap(FileCardRow row, const QString& mime, const QString& name)
{
  // Tested before the PDF rule, so a tap on a PDF that is still downloading pauses it instead of
  // opening the viewer.
  if (row == FileCardRow::running)
    return FileTap::pause;
  return isPdfFile(mime, name) ? FileTap::pdf : FileTap::openOrStart;
}

QString transferText(const Download& record, qint64 size, bool fa)
{
  // A record total below 1 means the length is not known yet. With total 0 and a size of 48213,
  // the text counts towards 48213.
  const qint64 total = record.total >= 1 ? record.total : size;
  return formatSize(record.received, fa) + u" / "_s + formatSize(total, fa);
}

FileCardLook fileCardLook(const std::optional<Download>& record, qint64 size, const QString& mime,
                          bool fa)
{
  FileCardLook look;
  look.row = fileCardRow(record);
  // The none and done rows fill in everything they need and return. The three unfinished rows
  // break out to the shared ring, bar and cancel settings below, so a new row must choose one of
  // the two ways.
  switch (look.row) {
  case FileCardRow::none:
    look.box = u"download"_s;
    look.icon = u"download"_s;
    look.line = formatSize(size, fa);
    return look;
  case FileCardRow::done:
    look.box = u"type"_s;
    look.icon = fileIconName(fileIcon(mime));
    // Prefers the size given with the file and falls back to the record's total when that size is
    // unknown (0), the reverse of the order in transferText.
    look.line = formatSize(size >= 1 ? size : record->total, fa);
    return look;
  case FileCardRow::running:
    look.icon = u"pause"_s;
    look.label = pick(fa, u"Pause"_s, u"توقف"_s);
    look.line = transferText(*record, size, fa);
    break;
  case FileCardRow::paused:
    look.icon = u"play_arrow"_s;
    look.label = pick(fa, u"Resume"_s, u"ادامه"_s);
    look.line = transferText(*record, size, fa) + u" • "_s + pick(fa, u"Paused"_s, u"متوقف شده"_s);
    break;
  case FileCardRow::failed:
    look.icon = u"refresh"_s;
    look.label = pick(fa, u"Resume"_s, u"ادامه"_s);
    look.line =
        pick(fa, u"Download failed; tap to resume"_s, u"دانلود ناموفق بود؛ برای ادامه بزنید"_s);
    look.danger = true;
    break;
  }
  look.box = u"ring"_s;
  look.bar = true;
  // May be empty, in which case the bar stays on with no fraction to show.
  look.progress = record->progress();
  look.cancel = true;
  return look;
}

// ---- FileTransfer ----

FileTransfer::FileTransfer(QObject* parent)
    : QObject(parent)
{}

void FileTransfer::setDownloads(Downloads* downloads)
{
  if (downloads_ == downloads)
    return;
  // Drops every connection from the old object to this card; otherwise its signals would go on
  // triggering reread() for a source that is no longer used.
  if (downloads_)
    downloads_->disconnect(this);
  downloads_ = downloads;
  if (downloads_) {
    // Every key's changes come on one signal; only this card's key is read again.
    connect(downloads_, &Downloads::changed, this, [this](const QString& key) {
      if (key == file_.key)
        reread();
    });
  }
  // Runs for a null pointer too, which clears the record left by the previous source.
  reread();
}

void FileTransfer::setFile(File file)
{
  // Compared before file_ is overwritten. The record depends on the key alone, so a new name, size
  // or type needs no new lookup, but it can change the look and is still announced.
  const bool otherKey = file.key != file_.key;
  file_ = std::move(file);
  if (otherKey)
    reread();
  else
    emit changed();
}

FileTap FileTransfer::tap()
{
  // Decided from the record as last read, before anything is called on downloads_, so a state
  // change caused by the call cannot alter the answer returned to the caller.
  const FileTap what = fileTap(row(), file_.mime, file_.name);
  if (!downloads_ || file_.key.isEmpty())
    return what;
  switch (what) {
  case FileTap::pause:
    downloads_->pause(file_.key);
    break;
  case FileTap::pdf:
    break; // the caller opens the viewer
  case FileTap::openOrStart:
    // Failures end in the record's state; the task is not waited for.
    downloads_->openOrStart(file_.key, file_.url, file_.name);
    break;
  }
  return what;
}

void FileTransfer::download()
{
  // Unlike tap(), this looks neither at the row nor at the file type, so it can start the download
  // of a PDF, for which tap() merely returns FileTap::pdf.
  if (downloads_ && !file_.key.isEmpty())
    downloads_->start(file_.key, file_.url, file_.name);
}

void FileTransfer::cancel()
{
  if (downloads_ && !file_.key.isEmpty())
    downloads_->cancel(file_.key);
}

void FileTransfer::reread()
{
  // Without downloads or with an empty key there is no lookup, and the card falls back to the none
  // row.
  std::optional<Download> now =
      downloads_ && !file_.key.isEmpty() ? downloads_->entry(file_.key) : std::nullopt;
  record_ = std::move(now);
  // Emitted after record_ is replaced, so slots that call row() or look() see the new state. It is
  // not compared with the old record, so listeners may be told of an unchanged one.
  emit changed();
}

// ---- local files ----

LocalFileRow localFileRow(int state)
{
  // State 3 is an upload under way and 2 a failed message, the same 2 that retry() checks in the
  // stored row. Any other value counts as waiting.
  if (state == 3)
    return LocalFileRow::uploading;
  if (state == 2)
    return LocalFileRow::failed;
  return LocalFileRow::waiting;
}

QString uploadText(std::optional<double> progress, const QJsonValue& size, bool fa)
{
  if (!progress)
    return pick(fa, u"Uploading…"_s, u"در حال ارسال…"_s);
  // Keeps a fraction outside the range from showing less than 0 or more than 100 percent, or more
  // bytes sent than the total.
  const double p = std::clamp(*progress, 0.0, 1.0);
  QString text = digitsOf(fa, QString::number(std::llround(p * 100))) + u"٪"_s;
  // Only a whole number of bytes counts as a size.
  const double bytes = size.toDouble(-1);
  // The -1 default and the type test turn away texts and missing sizes, and the floor test turns
  // away 10.5. With progress 0.456 and size 48213 the line shows 46 percent and 21985 bytes sent,
  // both rounded to the nearest.
  if (size.isDouble() && bytes >= 0 && std::floor(bytes) == bytes) {
    const auto total = qint64(bytes);
    const auto sent = qint64(std::llround(double(total) * p));
    text += u" • "_s + formatSize(sent, fa) + u" / "_s + formatSize(total, fa);
  }
  return text;
}

LocalUpload::LocalUpload(QObject* parent)
    : QObject(parent)
{}

void LocalUpload::setRepository(ChatRepository* repository)
{
  if (repository_ == repository)
    return;
  // Only the stored link is cut. Before the first connection the handle is empty and disconnecting
  // it does nothing.
  disconnect(progressLink_);
  repository_ = repository;
  if (repository_) {
    // One stream for every message: only this message's events are taken.
    progressLink_ =
        connect(repository_, &ChatRepository::progressChanged, this, [this](const QString& id) {
          if (id == clientMsgId_)
            reread();
        });
  }
  reread();
}

void LocalUpload::setMessage(const QString& clientMsgId)
{
  if (clientMsgId_ == clientMsgId)
    return;
  clientMsgId_ = clientMsgId;
  reread();
}

void LocalUpload::cancel()
{
  // Nothing is changed here: progress_ is read again when the repository reports progress for this
  // id.
  if (repository_ && !clientMsgId_.isEmpty())
    repository_->cancelUpload(clientMsgId_);
}

void LocalUpload::retry()
{
  if (!repository_ || clientMsgId_.isEmpty())
    return;
  // The stored row, not the view's copy of it: it carries the files' upload ids.
  const auto again = [](QPointer<ChatRepository> repo, QString id) -> QCoro::Task<> {
    try {
      auto reading = repo->localMessage(id);
      const std::optional<db::Message> row = co_await reading;
      // The repository may have been destroyed during the wait, and the row may be gone or no
      // longer failed. Stopping here keeps a second tap from resending a message that has already
      // left state 2.
      if (!repo || !row || row->state != 2)
        co_return;
      auto retrying = repo->retry(*row);
      co_await retrying;
    } catch (const std::exception&) {
      // the message stays failed, with its Retry button
    }
  };
  // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
  // handle, and its standard exceptions are caught inside.
  again(repository_, clientMsgId_);
}

void LocalUpload::reread()
{
  progress_ = repository_ && !clientMsgId_.isEmpty() ? repository_->uploadProgress(clientMsgId_)
                                                     : std::nullopt;
  emit changed();
}

} // namespace quorel::chat
