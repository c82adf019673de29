/*
 * Downloads files into a ".part" file, moves the finished one into place and hands the user a
 * copy, resuming from what an earlier attempt left. start() registers a Transfer and awaits run(),
 * which uses fetch() for the bytes and hand() for the copy. state_ holds what is known of each
 * key, transfers_ what is under way, and both belong to the current account. Stopping a transfer
 * takes it out of transfers_ first, so a coroutine that wakes later finds its generation gone and
 * leaves the entry alone.
 */
#include "media/downloads/downloads.h"

#include "account/account_prefs.h"
#include "base/log.h"
#include "media/downloads/download_files.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// downloadFileName() keeps five bytes free for this suffix; a longer one needs more room there.
const QString kPart = u".part"_s;

bool isWebAddress(const QString& url)
{
  const QUrl parsed(url, QUrl::StrictMode);
  const QString scheme = parsed.scheme().toLower();
  return parsed.isValid() && (scheme == u"http"_s || scheme == u"https"_s) &&
         !parsed.host().isEmpty();
}

/// Copies `from` to `to` (replacing it) on a worker thread.
QCoro::Task<bool> copyFile(QString from, QString to)
{
  // Captures copies, so the worker thread has its own strings.
  auto job = [from, to] {
    // QFile::copy() refuses an existing target, so that one has to go first.
    if (QFileInfo::exists(to) && !QFile::remove(to))
      return false;
    return QFile::copy(from, to);
  };
  QFuture<bool> copying = QtConcurrent::run(job);
  const bool copied = co_await copying;
  co_return copied;
}

} // namespace

std::optional<double> Download::progress() const
{
  // A total below 1 means the size is not known, which is different from no progress.
  if (total < 1)
    return std::nullopt;
  return std::clamp(double(received) / double(total), 0.0, 1.0);
}

// Fields not set in `changes` keep their value, so the key, address and path carry over.
Download Download::copyWith(Changes changes) const
{
  Download copy = *this;
  if (changes.received)
    copy.received = *changes.received;
  if (changes.state)
    copy.state = *changes.state;
  if (changes.total)
    copy.total = *changes.total;
  return copy;
}

DownloadFolders DownloadFolders::standard()
{
  QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  // Falls back to the documents folder when the system names no data folder.
  if (base.isEmpty())
    base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return {base.isEmpty() ? QString() : base + u"/downloads"_s,
          QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)};
}

Downloads::Downloads(Clock& clock, SaveOutcomes& outcomes, DownloadHandoff& handoff,
                     DownloadFolders folders, QObject* parent)
    : QObject(parent)
    , outcomes_(outcomes)
    , handoff_(handoff)
    , folders_(std::move(folders))
    , http_(clock, HttpClient::Settings{})
{}

// The tokens are children of this object, but ~QObject would delete them only after http_ and the
// maps are destroyed, too late for a cancellation.
Downloads::~Downloads()
{
  // Transfers end with the client (cancelled); their coroutines see that this is gone.
  for (Transfer& transfer : transfers_)
    delete transfer.token;
}

// Returns a copy, so a caller can keep it across a co_await while the map changes.
std::optional<Download> Downloads::entry(const QString& key) const
{
  const auto it = state_.constFind(key);
  if (it == state_.constEnd())
    return std::nullopt;
  return *it;
}

QString Downloads::accountFolderName(const QString& server, qint64 accountId)
{
  return accountPrefKey(u"account", server, accountId);
}

void Downloads::setAccount(const QString& server, qint64 accountId)
{
  setAccountFolder(accountFolderName(server, accountId));
}

void Downloads::clearAccount()
{
  setAccountFolder(QString());
}

void Downloads::setAccountFolder(const QString& folder)
{
  // A session change that leaves the account the same must not interrupt its transfers.
  if (folder == account_)
    return;
  account_ = folder;
  // The account before keeps its ".part" files for a later resume, but nothing of its map.
  const QStringList running = transfers_.keys();
  for (const QString& key : running)
    stopTransfer(key);
  // The keys are copied and the map emptied before any signal, so a slot that calls entry()
  // already finds nothing.
  const QStringList keys = state_.keys();
  state_.clear();
  for (const QString& key : keys)
    emit changed(key);
}

// Applies the present session at once, then follows its changes. `downloads` is the connection's
// context object, so the connection ends with it; the guard turns a destroyed session into a
// signed-out one.
void followSession(Downloads& downloads, SessionNotifier& session)
{
  const QPointer<SessionNotifier> guard(&session);
  auto apply = [&downloads, guard] {
    if (!guard || !guard->session())
      downloads.clearAccount();
    else
      downloads.setAccount(guard->session()->server, guard->session()->profile.id);
  };
  apply();
  QObject::connect(&session, &SessionNotifier::changed, &downloads, apply);
}

// Gives root/account/key folder/file name, creating the folders on the way. The folder per key
// lets downloads with the same name lie side by side. The path is empty when no account is set,
// which run() reports as a failure.
QString Downloads::target(const QString& key, const QString& name) const
{
  if (account_.isEmpty())
    return {};
  const QString folder = folders_.root + u'/' + account_ + u'/' + downloadFolderName(key);
  // The owner-only permissions are set just when the root is first made; an existing root keeps
  // its own.
  if (!QFileInfo(folders_.root).isDir()) {
    QDir().mkpath(folders_.root);
    QFile::setPermissions(folders_.root,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  QDir().mkpath(folder);
  return folder + u'/' + downloadFileName(name);
}

void Downloads::put(const Download& download)
{
  state_.insert(download.key, download);
  emit changed(download.key);
}

void Downloads::remove(const QString& key)
{
  if (state_.remove(key) > 0)
    emit changed(key);
}

// The key alone is not enough: after a pause and a new start the same key holds generation 2, and
// the coroutine of generation 1 must not take it for its own.
bool Downloads::isCurrent(const QString& key, quint64 generation) const
{
  const auto it = transfers_.constFind(key);
  return it != transfers_.constEnd() && it->generation == generation;
}

void Downloads::stopTransfer(const QString& key)
{
  // Taken out before the token is deleted, so anything the cancellation sets off already sees
  // isCurrent() as false. Setting `finished` then releases the callers that joined in start().
  Transfer transfer = transfers_.take(key);
  delete transfer.token; // cancels the request it owns
  if (transfer.finished)
    transfer.finished->setValue();
}

QCoro::Task<> Downloads::start(QString key, QString url, QString name)
{
  // A joining caller's own address and name are not used.
  if (const auto it = transfers_.constFind(key); it != transfers_.constEnd()) {
    // Already on its way (or still working out its path): share that transfer.
    SharedResult<void>::Awaiter joining{it->finished};
    co_await joining;
    co_return;
  }
  const quint64 generation = ++generations_;
  auto finished = std::make_shared<SharedResult<void>>();
  // Registered before run() begins, because run() reads the token from the map and a second
  // start() for the key must find the transfer.
  transfers_.insert(key, Transfer{generation, new QObject(this), finished});
  QPointer<Downloads> self(this);
  auto running = run(key, url, name, generation);
  co_await running;
  // Skipped when the transfer was stopped, as the key may by then belong to a newer one.
  if (self && isCurrent(key, generation)) {
    delete transfers_.take(key).token;
  }
  // Held by a local shared pointer, so those waiting are released even when this object is gone.
  finished->setValue();
}

QCoro::Task<> Downloads::run(QString key, QString url, QString name, quint64 generation)
{
  QPointer<Downloads> self(this);
  const std::optional<Download> old = entry(key);

  // Already downloaded: no request, just another copy for the user.
  if (old && old->state == DownloadState::done && old->path && QFileInfo::exists(*old->path)) {
    auto handing = hand(*old->path);
    co_await handing;
    co_return;
  }
  // The earlier path wins over the name given now, so a resume finds the same ".part" file.
  const QString path = old && old->path ? *old->path : target(key, name);
  if (path.isEmpty()) {
    logFailure(u"download failed: "_s, u"signed out"_s);
    put(Download{key, name, url, 0, 0, DownloadState::failed, std::nullopt});
    co_return;
  }
  // The final name is given only after a complete fetch, so a file found there without an entry,
  // as after a restart, counts as done.
  if (!old && QFileInfo::exists(path)) {
    put(Download{key, name, url, 0, 0, DownloadState::done, path});
    auto handing = hand(path);
    co_await handing;
    co_return;
  }

  const QString partPath = path + kPart;
  // What an earlier attempt left: a ".part" file of 1000 bytes makes fetch() ask for the rest from
  // offset 1000.
  const qint64 have = QFileInfo(partPath).isFile() ? QFileInfo(partPath).size() : 0;
  put(Download{key, name, url, have, old ? old->total : 0, DownloadState::running, path});

  bool complete = false;
  bool failed = false;
  bool cancelled = false;
  if (!isWebAddress(url)) {
    logFailure(u"download failed: "_s, u"not an http or https address"_s);
    failed = true;
  } else {
    try {
      auto fetching = fetch(key, url, partPath, have, transfers_.value(key).token, generation);
      complete = co_await fetching;
    } catch (const ApiError& error) {
      // A stopped transfer returns below; a cancellation that left it registered shows as paused,
      // not failed.
      cancelled = error.kind() == ApiError::Kind::Cancelled;
      failed = !cancelled;
      if (failed)
        logFailure(u"download failed: "_s, error.describe());
    }
  }
  if (!self || !isCurrent(key, generation))
    co_return; // paused, cancelled or gone meanwhile: they set the entry

  // Read again, as fetch() has updated the counts since `old` was taken.
  const std::optional<Download> now = entry(key);
  if (!now)
    co_return;
  if (cancelled || failed || !complete) {
    put(now->copyWith({.state = cancelled ? DownloadState::paused : DownloadState::failed}));
    co_return;
  }
  // QFile::rename() does not replace an existing file.
  if (QFileInfo::exists(path))
    QFile::remove(path);
  if (!QFile::rename(partPath, path)) {
    logFailure(u"download failed: "_s, u"cannot move the finished file into place"_s);
    put(now->copyWith({.state = DownloadState::failed}));
    co_return;
  }
  // Without a known total, the bytes received are the size.
  const qint64 size = now->total >= 1 ? now->total : now->received;
  // Marked done before hand(), which may wait long on a dialog.
  put(now->copyWith({.received = size, .state = DownloadState::done}));
  try {
    auto handing = hand(path);
    co_await handing;
  } catch (const SaveFailed&) {
    // The user can cancel or restart while the copy is made, hence the second check.
    if (self && isCurrent(key, generation)) {
      if (const auto done = entry(key))
        put(done->copyWith({.state = DownloadState::failed}));
    }
  }
}

// Returns true once the ".part" file holds everything; other endings are thrown as ApiError for
// run() to sort into paused or failed.
QCoro::Task<bool> Downloads::fetch(QString key, QString url, QString partPath, qint64 have,
                                   QObject* token, quint64 generation)
{
  // Unbuffered: a paused transfer's handle closes only when its coroutine resumes, and must not
  // flush bytes then behind those of the transfer that resumed it.
  QFile file(partPath);
  const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered;
  // Append keeps the bytes a resume builds on; Truncate drops anything left over.
  if (!file.open(have > 0 ? mode | QIODevice::Append : mode | QIODevice::Truncate))
    throw ApiError::connection(u"cannot write the download"_s);

  qint64 base = have;           // bytes on disk before this response's body
  std::optional<qint64> length; // the full length a 416 names
  HttpRequest request;
  request.path = url;
  request.owner = token;
  request.sink = &file;
  // Byte offsets must count the bytes as stored, not a decompressed form of them.
  request.setHeader("Accept", "*/*");
  request.setHeader("Accept-Encoding", "identity");
  if (have > 0)
    request.setHeader("Range", "bytes=" + QByteArray::number(have) + '-');
  // Runs before the body is written and returns false for one that must not reach the file. It
  // works on this coroutine's locals by reference, which stay alive while the request is awaited
  // below.
  request.onResponseHead = [&](int status, const HttpHeaders& headers) {
    QByteArray range;
    for (const auto& [header, value] : headers) {
      // Header names are compared without case, as HTTP defines them.
      if (header.compare("Content-Range", Qt::CaseInsensitive) == 0)
        range = value;
    }
    if (status == 416) {
      length = contentRangeLength(range);
      return true;
    }
    if (status == 206) {
      // Appended only where the file ends; any other range would corrupt it.
      return contentRangeStart(range).value_or(-1) == base;
    }
    if (status >= 200 && status < 300 && base > 0) {
      // The whole file instead of the range asked for: start the file again.
      base = 0;
      return file.resize(0) && file.seek(0);
    }
    return true;
  };
  QPointer<Downloads> self(this);
  request.onDownloadProgress = [&, self](qint64 received, qint64 total) {
    if (!self)
      return false;
    // A transfer that was stopped (paused, or its account left) no longer sets the entry.
    const std::optional<Download> now = entry(key);
    if (!now || now->state != DownloadState::running || !isCurrent(key, generation))
      return true;
    // `received` and `total` cover this response alone. Resuming at 1000 of 5000, the first 500
    // bytes come as 500 of 4000 and are stored as 1500 of 5000.
    const qint64 onDisk = received + base;
    // Signals are limited to one per kProgressStep bytes, plus the last one, where both numbers
    // meet.
    if (onDisk - now->received >= kProgressStep || received == total) {
      put(now->copyWith({.received = onDisk, .total = total >= 1 ? total + base : now->total}));
    }
    return true;
  };

  try {
    auto sending = http_.send(std::move(request));
    co_await sending;
  } catch (const ApiError& error) {
    file.close();
    if (error.status() == 416 && have > 0 && length && *length == have) {
      if (self && isCurrent(key, generation)) {
        if (const auto now = entry(key))
          put(now->copyWith({.received = have, .total = have}));
      }
      co_return true; // the ".part" file already holds every byte
    }
    throw;
  }
  file.close();
  if (file.error() != QFileDevice::NoError)
    throw ApiError::connection(u"cannot write the download"_s);
  if (self && isCurrent(key, generation)) {
    // The size on disk replaces the last progress figure, which may lag by less than a step.
    if (const auto now = entry(key))
      put(now->copyWith({.received = QFileInfo(partPath).size()}));
  }
  co_return true;
}

// Offers the finished file to the user and records the outcome; the downloaded file itself stays
// where it is. Failing to copy to a picked path is just recorded, while failing to copy into the
// Downloads folder also throws SaveFailed.
QCoro::Task<> Downloads::hand(QString path)
{
  QPointer<Downloads> self(this);
  const QString suggested = QFileInfo(path).fileName();
  auto asking = handoff_.chooseSavePath(suggested);
  const SaveChoice choice = co_await asking;
  if (!self)
    co_return;
  switch (choice.kind) {
  case SaveChoice::Kind::picked: {
    auto copying = copyFile(path, choice.path);
    const bool copied = co_await copying;
    if (self)
      outcomes_.add(copied ? SaveOutcome::files : SaveOutcome::failed);
    co_return;
  }
  case SaveChoice::Kind::dismissed:
    outcomes_.add(SaveOutcome::cancelled);
    co_return;
  case SaveChoice::Kind::unavailable:
    break;
  }
  // No dialog was possible, so the copy goes to the Downloads folder under a free name, leaving
  // files already there untouched.
  const std::optional<QString> copyPath = freeCopyPath(folders_.userDownloads, suggested);
  if (!copyPath) {
    outcomes_.add(SaveOutcome::failed);
    co_return;
  }
  auto copying = copyFile(path, *copyPath);
  const bool copied = co_await copying;
  if (!self)
    co_return;
  if (!copied) {
    outcomes_.add(SaveOutcome::failed);
    throw SaveFailed("the file could not be copied into the Downloads folder");
  }
  outcomes_.add(SaveOutcome::downloads);
}

// A SaveFailed from hand() passes on to the caller.
QCoro::Task<> Downloads::handFile(QString path)
{
  auto handing = hand(path);
  co_await handing;
}

void Downloads::startMany(const QList<DownloadItem>& items)
{
  // The tasks are not awaited: a QCoro task starts when called and goes on after its Task object
  // is dropped, so the downloads overlap.
  for (const DownloadItem& item : items)
    start(item.key, item.url, item.name);
}

// Opens a file that is already here; otherwise it downloads, without opening the file afterwards.
QCoro::Task<> Downloads::openOrStart(QString key, QString url, QString name)
{
  const std::optional<Download> now = entry(key);
  if (now && now->state == DownloadState::done && now->path && QFileInfo::exists(*now->path)) {
    const QString path = *now->path;
    // Programs need the user's yes first; other files open at once.
    if (isExecutableFile(path)) {
      QPointer<Downloads> self(this);
      auto asking = handoff_.confirmOpenProgram(QFileInfo(path).fileName());
      const bool open = co_await asking;
      if (!self || !open)
        co_return;
    }
    handoff_.openFile(path);
    co_return;
  }
  auto starting = start(key, url, name);
  co_await starting;
}

void Downloads::pause(const QString& key)
{
  if (!transfers_.contains(key))
    return;
  stopTransfer(key);
  // The transfer stays registered while hand() waits on the save dialog, when the entry is already
  // done; such an entry is not turned back to paused.
  if (const auto now = entry(key); now && now->state == DownloadState::running)
    put(now->copyWith({.state = DownloadState::paused}));
}

void Downloads::cancel(const QString& key)
{
  // Copied first, because the path is needed after remove() has dropped the entry.
  const std::optional<Download> now = entry(key);
  stopTransfer(key);
  remove(key);
  // Deletes the partial bytes, so a new start begins from zero. A finished file is not touched.
  if (now && now->path)
    QFile::remove(*now->path + kPart);
}

// Stops everything and empties the map but deletes no files, and the account stays set.
void Downloads::forgetAll()
{
  const QStringList running = transfers_.keys();
  for (const QString& key : running)
    stopTransfer(key);
  const QStringList keys = state_.keys();
  state_.clear();
  for (const QString& key : keys)
    emit changed(key);
}

const Provider<DownloadFolders> downloadFoldersProvider{
    [](Scope&) { return std::make_unique<DownloadFolders>(DownloadFolders::standard()); },
    "downloadFolders"};

const Provider<Downloads> downloadsProvider{
    [](Scope& s) {
      auto downloads = std::make_unique<Downloads>(
          s.read(clockProvider), s.read(saveOutcomesProvider), s.read(downloadHandoffProvider),
          s.read(downloadFoldersProvider));
      // Sets the account before anyone gets the object, so a first start() already has a folder if
      // a session exists.
      followSession(*downloads, s.read(sessionProvider));
      return downloads;
    },
    "downloads"};

} // namespace quorel
