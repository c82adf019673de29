#pragma once

// Downloads: the attachments of messages fetched to disk, resumed where they stopped, and
// handed to the user (a save dialog, or the Downloads folder when no dialog can be shown).
//
//   Downloads& downloads = scope.read(downloadsProvider);
//   connect(&downloads, &Downloads::changed, card, [&](const QString& key) { ... });
//   ignoreResult(downloads.start(key, url, name));   // progress in downloads.entry(key)
//   downloads.pause(key);                              // the ".part" file stays
//   downloads.cancel(key);                             // the ".part" file goes
//
// - A download of key K and name N goes to <folder>/<account>/K'/N' (accountFolderName,
//   downloadFolderName, downloadFileName), streamed into N' + ".part" and renamed when
//   complete. The folder is the application-data folder's "downloads", private to the user.
//   Keys are attachment ids, and those are each server's own: every account (server and id)
//   has its folder, so one account's file, finished or partial, is never handed to or resumed
//   by another. Signed out, nothing is downloaded. Files of the older layout, one folder for
//   every account, belong to nobody known and are fetched again.
// - The map is the signed-in account's: another account (or a sign-out) stops the transfers of
//   the one before (their ".part" files stay for it) and empties the map.
// - A ".part" file left by a pause, a failure or an earlier run is resumed with a Range
//   request: appended to only when the reply is a 206 whose Content-Range starts at its length;
//   a 200 starts the file again; a 416 whose length is that of the file finishes it.
// - A second start of a running download joins the first: one transfer per key.
// - Only http and https addresses are fetched; the bytes never sit in memory whole.
// - Every hand-over announces one SaveOutcome on the window's saveOutcomesProvider.

#include "account/session_notifier.h"
#include "base/clock.h"
#include "base/scope.h"
#include "base/shared_result.h"
#include "media/downloads/download_handoff.h"
#include "net/http_client.h"
#include "shell/save_outcomes.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>
#include <stdexcept>

namespace quorel {

enum class DownloadState
{
  running,
  paused,
  done,
  failed
};

struct Download
{
  QString key;
  /// The file name to save under (as the sender gave it).
  QString name;
  QString url;
  /// Bytes on disk so far.
  qint64 received = 0;
  /// The full size; 0 while it is not known.
  qint64 total = 0;
  DownloadState state = DownloadState::running;
  /// Where the finished file lies.
  std::optional<QString> path;

  /// received / total clamped to 0..1; none while the total is unknown.
  std::optional<double> progress() const;

  struct Changes
  {
    std::optional<qint64> received = {};
    std::optional<DownloadState> state = {};
    std::optional<qint64> total = {};
  };
  Download copyWith(Changes changes) const;
};

/// One file of a message, for startMany().
struct DownloadItem
{
  bool isImage = false;
  QString key;
  QString name;
  QString preview;
  QString url;
};

/// A finished file could not be copied where it was handed to.
class SaveFailed : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

/// Where downloads go; tests point them at temporary folders.
struct DownloadFolders
{
  /// The folder of the ".part" and finished files (application data + "/downloads").
  QString root;
  /// The user's Downloads folder; empty when there is none.
  QString userDownloads;

  static DownloadFolders standard();
};

class Downloads : public QObject
{
  Q_OBJECT
public:
  /// Progress reaches the map at most once per this many bytes, plus once at the end.
  static constexpr qint64 kProgressStep = 262'144;

  Downloads(Clock& clock, SaveOutcomes& outcomes, DownloadHandoff& handoff, DownloadFolders folders,
            QObject* parent = nullptr);
  ~Downloads() override;

  /// The folder of the files of the account `accountId` on `server` (a server as Session keeps
  /// it): named as the account's preferences are keyed, showing neither.
  static QString accountFolderName(const QString& server, qint64 accountId);

  /// The signed-in account whose files are downloaded from now on (see the header).
  void setAccount(const QString& server, qint64 accountId);
  /// Signed out: nothing is downloaded.
  void clearAccount();

  const QHash<QString, Download>& state() const { return state_; }
  std::optional<Download> entry(const QString& key) const;

  /// Starts or resumes the download of `key`; completes when it and its hand-over ended. A
  /// failure leaves a failed entry (it does not throw).
  QCoro::Task<> start(QString key, QString url, QString name);
  /// start() for every item, in order, waiting for none.
  void startMany(const QList<DownloadItem>& items);
  /// Opens a finished file (asking first when it would run code), else start().
  QCoro::Task<> openOrStart(QString key, QString url, QString name);
  /// Stops the transfer; the entry is paused and its ".part" file stays.
  void pause(const QString& key);
  /// Stops the transfer, forgets the entry and deletes its ".part" file.
  void cancel(const QString& key);
  /// Stops every transfer and forgets every entry, finished ones too (the storage page's clear,
  /// which then removes the folder): a file asked for again is fetched anew.
  void forgetAll();
  /// Hands a finished file to the user. Throws SaveFailed when the copy into the Downloads
  /// folder failed.
  QCoro::Task<> handFile(QString path);

  /// Where the download of `key` and `name` of the signed-in account is saved; creates its
  /// folder. Empty while signed out.
  QString target(const QString& key, const QString& name) const;

  /// Transfers running now (tests).
  int runningCount() const { return int(transfers_.size()); }

signals:
  /// The entry of `key` was set or removed.
  void changed(const QString& key);

private:
  struct Transfer
  {
    quint64 generation = 0;
    QPointer<QObject> token;
    std::shared_ptr<SharedResult<void>> finished;
  };

  QCoro::Task<> run(QString key, QString url, QString name, quint64 generation);
  /// Fetches into `partPath`; true when the file is complete.
  QCoro::Task<bool> fetch(QString key, QString url, QString partPath, qint64 have, QObject* token,
                          quint64 generation);
  QCoro::Task<> hand(QString path);
  bool isCurrent(const QString& key, quint64 generation) const;
  void put(const Download& download);
  void remove(const QString& key);
  void stopTransfer(const QString& key);
  void setAccountFolder(const QString& folder);

  SaveOutcomes& outcomes_;
  DownloadHandoff& handoff_;
  DownloadFolders folders_;
  /// The signed-in account's folder name; empty while signed out.
  QString account_;
  HttpClient http_;
  QHash<QString, Download> state_;
  QHash<QString, Transfer> transfers_;
  quint64 generations_ = 0;
};

/// Keeps the account of `downloads` in step with `session`: the session's server and profile
/// id; none while signed out.
void followSession(Downloads& downloads, SessionNotifier& session);

extern const Provider<DownloadFolders> downloadFoldersProvider;

extern const Provider<Downloads> downloadsProvider;

} // namespace quorel
