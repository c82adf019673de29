#pragma once

// File cards: a stored message's file with its download, and a local message's file while it
// uploads.
//
//   FileTransfer card;                        // one card's download, by key
//   card.setDownloads(&scope.read(downloadsProvider));
//   card.setFile({.key = u"903"_s, .name = u"Report.pdf"_s, .url = url, .size = 48213});
//   connect(&card, &FileTransfer::changed, ...);   // only changes of this key
//   const FileCardLook look = card.look(fa);       // what the card draws
//   if (card.tap() == FileTap::pdf) openPdfViewer(...);
//
//   LocalUpload upload;                       // one local message's upload
//   upload.setRepository(repo);
//   upload.setMessage(clientMsgId, state);    // progress() follows progressChanged of that id
//
// The card's row follows its download record: none, running, paused, failed or done. A tap
// pauses a running download, opens a PDF in the viewer (downloaded or not), and otherwise
// opens the finished file or starts (resumes) the download. Cancel forgets the record and
// its partial file.

#include "media/downloads/downloads.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace quorel {

class ChatRepository;

namespace chat {

/// The file-type icons of a finished download.
enum class FileIcon
{
  pdf,
  video,
  zip,
  table,
  document,
  file
};

/// The icon of a MIME type; the first rule that matches wins ("sheet" before "document").
FileIcon fileIcon(const QString& mime);
/// The icon font's name of `icon`.
QString fileIconName(FileIcon icon);

/// Whether a file opens in the PDF viewer: exactly "application/pdf", or a name ending in
/// ".pdf" in any case.
bool isPdfFile(const QString& mime, const QString& name);

/// The row of the card's table: the download record's state, or none.
enum class FileCardRow
{
  none,
  running,
  paused,
  failed,
  done
};
FileCardRow fileCardRow(const std::optional<Download>& record);

/// What a tap does.
enum class FileTap
{
  pause,
  pdf,
  openOrStart
};
FileTap fileTap(FileCardRow row, const QString& mime, const QString& name);

/// What a file card draws.
struct FileCardLook
{
  FileCardRow row = FileCardRow::none;
  /// "download" (the icon box with the download icon), "ring" (the progress ring), "type"
  /// (the file-type icon).
  QString box;
  /// The icon in the box.
  QString icon;
  /// The box's label (the ring's pause or resume), else "".
  QString label;
  /// The progress bar under the name; none while the total is unknown (the ring spins).
  bool bar = false;
  std::optional<double> progress;
  /// The line under the name.
  QString line;
  bool danger = false;
  /// The trailing cancel button.
  bool cancel = false;

  bool operator==(const FileCardLook&) const = default;
};

/// The card of a file of `size` bytes (0 when unknown) with its download record.
FileCardLook fileCardLook(const std::optional<Download>& record, qint64 size, const QString& mime,
                          bool fa);

/// "received / total": the total is the record's, or `size` while the record's is below 1.
QString transferText(const Download& record, qint64 size, bool fa);

/// One file card's download: the record of its key in the downloads map and the taps.
class FileTransfer : public QObject
{
  Q_OBJECT

public:
  struct File
  {
    QString key;
    QString name;
    QString mime;
    QString url;
    qint64 size = 0;
  };

  explicit FileTransfer(QObject* parent = nullptr);

  /// The window's downloads; without them the card shows its size and taps do nothing.
  void setDownloads(Downloads* downloads);
  void setFile(File file);
  const File& file() const { return file_; }

  const std::optional<Download>& record() const { return record_; }
  FileCardRow row() const { return fileCardRow(record_); }
  FileCardLook look(bool fa) const { return fileCardLook(record_, file_.size, file_.mime, fa); }

  /// Runs the tap and says what it was; for FileTap::pdf the caller opens the viewer with
  /// download() as its download action.
  FileTap tap();
  /// Starts (or resumes) the download of this file.
  void download();
  /// Stops the transfer, forgets the record and deletes the partial file.
  void cancel();

signals:
  /// This key's record was set or removed.
  void changed();

private:
  void reread();

  QPointer<Downloads> downloads_;
  File file_;
  std::optional<Download> record_;
};

/// The rows of a local file's card by the message's state.
enum class LocalFileRow
{
  uploading,
  failed,
  waiting
};
LocalFileRow localFileRow(int state);

/// The line under a file that uploads: "Uploading…" while no progress is known, else the
/// percentage ("46٪") and, when the entry's size is an integer, " • sent / total".
QString uploadText(std::optional<double> progress, const QJsonValue& size, bool fa);

/// One local message's upload: its progress while it goes, cancel and retry.
class LocalUpload : public QObject
{
  Q_OBJECT

public:
  explicit LocalUpload(QObject* parent = nullptr);

  /// The account's repository; without one (signed out) there is no progress and the buttons
  /// do nothing.
  void setRepository(ChatRepository* repository);
  void setMessage(const QString& clientMsgId);
  const QString& clientMsgId() const { return clientMsgId_; }

  /// 0..1, or none while not known.
  std::optional<double> progress() const { return progress_; }

  /// Stops the upload; the message ends failed.
  void cancel();
  /// Sends the failed message again (the stored local row, when it still is failed).
  void retry();

signals:
  void changed();

private:
  void reread();

  QPointer<ChatRepository> repository_;
  QMetaObject::Connection progressLink_;
  QString clientMsgId_;
  std::optional<double> progress_;
};

} // namespace chat
} // namespace quorel
