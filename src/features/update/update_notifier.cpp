/*
 * Looks for a newer release on the signed-in account's server, downloads its file and leaves a
 * marker for the install step at the next start. Timers call check(), which publishes an offer
 * and, in Auto mode, downloads it in the background; downloadAndInstall() does so on request and
 * shows progress. Both use downloadUpdate(), which runs one download per version and lets later
 * callers wait for the same result. The notifier may be destroyed during a wait, so the coroutines
 * test a QPointer before they touch its members again.
 */
#include "features/update/update_notifier.h"

#include "account/server_address.h"
#include "account/session_notifier.h"
#include "base/app_info.h"
#include "base/log.h"
#include "base/prefs_store.h"
#include "features/update/installers.h"
#include "features/update/update_api.h"
#include "features/update/versions.h"
#include "net/api_client.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPointer>
#include <QUrl>
#include <QtConcurrent>

namespace quorel {

namespace {

bool isLoopback(const QUrl& url)
{
  const QString host = url.host().toLower();
  return host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") ||
         host == QLatin1String("::1");
}

// Lower-cases scheme and host, writes the port out and drops the path, so that an https address
// with port 443 equals the same host without a port.
QString sameOrigin(const QString& address)
{
  const QUrl url(address);
  return url.scheme().toLower() + QStringLiteral("://") + url.host().toLower() + QLatin1Char(':') +
         QString::number(url.port(url.scheme() == QLatin1String("https") ? 443 : 80));
}

} // namespace

UpdateState UpdateState::copyWith(std::optional<UpdatePhase> newPhase,
                                  std::optional<double> newProgress,
                                  std::optional<bool> newFailed) const
{
  UpdateState copy = *this;
  if (newPhase)
    copy.phase = *newPhase;
  // Unlike the other two arguments, a missing progress is not "keep": it clears the value, so a
  // change of phase never carries an old progress along.
  copy.progress = newProgress;
  if (newFailed)
    copy.failed = *newFailed;
  return copy;
}

UpdateSettings UpdateSettings::standard()
{
  UpdateSettings s;
  s.buildVersion = appVersion();
  s.trustedServer = defaultServer();
  s.canSelfInstall = platformInstaller()->canSelfInstall();
  return s;
}

UpdateNotifier::UpdateNotifier(Scope& scope, UpdateSettings settings, Clock& clock, QObject* parent)
    : QObject(parent)
    , scope_(scope)
    , settings_(std::move(settings))
    , clock_(clock)
    , first_(clock.createTimer())
    , periodic_(clock.createTimer())
    , plain_(std::make_unique<HttpClient>(clock, HttpClient::Settings{}))
{
  first_->setSingleShot(true);
  connect(first_.get(), &ClockTimer::timeout, this, [this] { check(); });
  connect(periodic_.get(), &ClockTimer::timeout, this, [this] { check(); });
  // Both timers start now, so the periodic checks are counted from construction and not from the
  // first check.
  first_->start(firstCheckMs);
  periodic_->start(checkPeriodMs);
}

UpdateNotifier::~UpdateNotifier() = default;

QString UpdateNotifier::downloadPage() const
{
  // The configured server comes before the one the user is signed in to; with neither, the result
  // is empty and UpdateModel opens nothing.
  QString server = settings_.trustedServer;
  if (server.isEmpty()) {
    SessionNotifier& session = scope_.read(sessionProvider);
    if (session.session())
      server = session.session()->server;
  }
  return server.isEmpty() ? QString() : server + QStringLiteral("/apps");
}

void UpdateNotifier::setState(UpdateState state)
{
  state_ = std::move(state);
  emit changed();
}

bool UpdateNotifier::fromTrustedServer() const
{
  const SessionNotifier& session = scope_.read(sessionProvider);
  // Without a configured server no session counts as trusted, so check() can then only give a Web
  // offer.
  if (!session.session() || settings_.trustedServer.isEmpty())
    return false;
  const QUrl server(session.session()->server);
  // Only scheme, host and port are compared; a path in either address makes no difference.
  if (sameOrigin(server.toString()) != sameOrigin(settings_.trustedServer))
    return false;
  return server.scheme() == QLatin1String("https") ||
         (settings_.allowLoopback && isLoopback(server));
}

bool UpdateNotifier::acceptableDownload(const QString& address) const
{
  // StrictMode makes a malformed address invalid instead of repairing it. When the release has no
  // base, check() builds "null/1.4.0/..." from it, which has no host and is refused here.
  const QUrl url(address, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty())
    return false;
  return url.scheme() == QLatin1String("https") ||
         (settings_.allowLoopback && url.scheme() == QLatin1String("http") && isLoopback(url));
}

QCoro::Task<std::optional<QJsonObject>> UpdateNotifier::fetchRelease()
{
  if (!scope_.read(sessionProvider).signedIn())
    co_return std::nullopt;
  QPointer<UpdateNotifier> self(this);
  try {
    const QJsonObject release = co_await UpdateApi(scope_.read(apiClientProvider)).release(this);
    if (!self)
      co_return std::nullopt;
    co_return release;
  } catch (const ApiError&) {
    // A failed request counts as no release: check() leaves the state as it is, and a later timer
    // tick asks again.
    co_return std::nullopt;
  }
}

QCoro::Task<> UpdateNotifier::check()
{
  if (state_.phase == UpdatePhase::Downloading)
    co_return;
  QPointer<UpdateNotifier> self(this);
  const std::optional<QJsonObject> release = co_await fetchRelease();
  // The phase is tested again because the user may have started a download while the request ran;
  // a new state would overwrite its progress.
  if (!self || !release || state_.phase == UpdatePhase::Downloading)
    co_return;

  const QList<ReleaseNotes> notes =
      parseChangelog(release->value(QLatin1String("changelog")).toString());
  const QJsonValue latest = release->value(QLatin1String("latest"));
  const QJsonValue versionValue = latest.toObject().value(QLatin1String("version"));
  if (!versionValue.isString())
    co_return;
  const QString version = versionValue.toString();
  const QString fileName = platformAssetName(version);
  const QJsonValue entry =
      latest.toObject().value(QLatin1String("files")).toObject().value(fileName);
  // A release that has no file for this platform is passed over and the current state stays.
  if (!entry.isObject())
    co_return;
  const QJsonValue base = release->value(QLatin1String("base"));
  const QString baseText = base.isString() ? base.toString() : QStringLiteral("null");
  const QString url = baseText + QLatin1Char('/') + version + QLatin1Char('/') + fileName;
  const QString sha = entry.toObject().value(QLatin1String("sha256")).toString();

  // The same or an older version, such as 1.3.0 offered to build 1.3.0, clears an offer made
  // earlier.
  if (compareVersions(version, settings_.buildVersion) < 1) {
    setState(UpdateState{});
    co_return;
  }
  UpdateState found;
  found.phase = UpdatePhase::Available;
  found.version = version;
  found.url = url;
  found.sha256 = sha;
  found.notes = notesBetween(notes, settings_.buildVersion, version);
  // All four must hold for an automatic install; if one fails, the update is still offered, but
  // through the download page.
  const bool installable =
      fromTrustedServer() && settings_.canSelfInstall && !sha.isEmpty() && acceptableDownload(url);
  found.mode = installable ? UpdateMode::Auto : UpdateMode::Web;
  // Published before the download starts, so the offer and its notes are visible while the file is
  // being fetched.
  setState(found);
  if (!installable)
    co_return;

  // A file left by an earlier check or an earlier run makes a new download needless.
  if (downloadedUpdate(version)) {
    setState(state_.copyWith(UpdatePhase::Ready));
    co_return;
  }
  const std::optional<QString> stored = co_await downloadUpdate(sha, url, version);
  // During the wait another check may have found a different version, or the user may have started
  // the download, which then sets the phase itself.
  if (!self || state_.version != version || state_.phase == UpdatePhase::Downloading)
    co_return;
  // failed is left alone, so a background download that goes wrong is not reported as a failure to
  // the user.
  setState(state_.copyWith(stored ? UpdatePhase::Ready : UpdatePhase::Available));
}

QCoro::Task<QList<ReleaseNotes>> UpdateNotifier::notesFor(QString from)
{
  QPointer<UpdateNotifier> self(this);
  const std::optional<QJsonObject> release = co_await fetchRelease();
  if (!self || !release)
    co_return QList<ReleaseNotes>{};
  // The upper end is the running build, so notes of a release that is offered but not installed
  // are left out.
  co_return notesBetween(parseChangelog(release->value(QLatin1String("changelog")).toString()),
                         from, settings_.buildVersion);
}

QCoro::Task<> UpdateNotifier::downloadAndInstall()
{
  // Stops Web offers, and also a second press while a download is running.
  if (!state_.url || !state_.version || state_.mode != UpdateMode::Auto ||
      state_.phase == UpdatePhase::Downloading)
    co_return;
  const QString version = *state_.version;
  const QString url = *state_.url;
  const QString sha = state_.sha256;
  cancel_ = false;
  setState(state_.copyWith(UpdatePhase::Downloading, 0.0, false));
  if (!downloadedUpdate(version)) {
    QPointer<UpdateNotifier> self(this);
    // This may join the background download that check() began for the same version; its progress
    // shows from now on because the phase is Downloading.
    const std::optional<QString> stored = co_await downloadUpdate(sha, url, version);
    if (!self)
      co_return;
    if (!stored) {
      // A cancelled download also ends without a file, but cancel_ is then set and failed becomes
      // false.
      setState(state_.copyWith(UpdatePhase::Available, std::nullopt, !cancel_));
      co_return;
    }
  }
  setState(state_.copyWith(UpdatePhase::Available));
  // This platform installs at the next start of the main window (applyPendingUpdate).
}

std::optional<QString> UpdateNotifier::downloadedUpdate(const QString& version) const
{
  const std::optional<UpdateMarker> marker = settings_.folder.readMarker();
  const std::optional<QString> expected = settings_.folder.releaseFile(version);
  // The marker must name exactly the path this version leads to, and the file must still be there;
  // a marker of another release does not count.
  if (!marker || !expected || marker->version != version || marker->path != *expected ||
      !QFileInfo::exists(marker->path))
    return std::nullopt;
  return marker->path;
}

QCoro::Task<std::optional<QString>> UpdateNotifier::downloadUpdate(QString sha256, QString url,
                                                                   QString version)
{
  // A caller that joins a running download gets its result; the digest and address it passed are
  // not used.
  std::shared_ptr<Download> result = running_.value(version);
  if (!result) {
    result = std::make_shared<Download>();
    // Has to come before runDownload(), which starts at once and may finish without waiting: it
    // removes the entry at its end, and one inserted afterwards would stay for good.
    running_.insert(version, result);
    cancel_ = false;
    runDownload(result, sha256, url, version);
  }
  Download::Awaiter waiting{result};
  co_return co_await waiting;
}

void UpdateNotifier::onProgress(qint64 received, qint64 total)
{
  // Background downloads run in phase Available and so change nothing here. An unknown size (total
  // of 0 or less) is ignored, which also avoids a division by zero; 30 of 120 bytes give 0.25.
  if (total > 0 && state_.phase == UpdatePhase::Downloading)
    setState(state_.copyWith(std::nullopt, double(received) / double(total)));
}

QCoro::Task<> UpdateNotifier::runDownload(std::shared_ptr<Download> result, QString sha256,
                                          QString url, QString version)
{
  QPointer<UpdateNotifier> self(this);
  std::optional<QString> stored;
  // The window may go while the download is checked: the folder is this download's own copy.
  const UpdateFolder folder = settings_.folder;
  const std::optional<QString> target = folder.releaseFile(version);
  // When one of these fails, nothing is fetched, but the code below still runs and gives the
  // waiting callers an empty result.
  if (target && !sha256.isEmpty() && acceptableDownload(url)) {
    const QString part = *target + QStringLiteral(".part");
    try {
      auto file = std::make_shared<QFile>(part);
      if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the partial file");
      // Captures the QPointer and not this, because a report may arrive after the notifier has
      // gone; the answer is then false, as it is after a cancel.
      auto progress = [self](qint64 received, qint64 total) {
        if (!self || self->cancel_)
          return false;
        self->onProgress(received, total);
        return true;
      };
      HttpRequest request;
      request.path = url;
      request.setHeader("Accept", "*/*");
      // The request gets a bare pointer, so the file object has to live in this coroutine until
      // send() is done.
      request.sink = file.get();
      request.onDownloadProgress = progress;
      request.owner = this;
      // Nothing of the file is used before its digest matches (below), so it may come from a
      // file host the release host sends it on to.
      request.verifiedDownload = true;
      HttpClient& client = *plain_;
      co_await client.send(std::move(request));
      // Writes out what is still buffered; the hashing opens the file by its path and would
      // otherwise miss the last bytes.
      file->close();
      // Hashing a large file takes time, so it runs on a pool thread and the window stays
      // responsive.
      QFuture<std::optional<QString>> hashing = QtConcurrent::run(sha256OfFile, part);
      const std::optional<QString> digest = co_await hashing;
      // The digest is computed in lower case, so the expected one is brought to the same form
      // before the comparison.
      if (!digest || *digest != sha256.toLower())
        throw std::runtime_error("the download does not match its digest");
      // QFile::rename() does not overwrite, so a file left from an earlier download has to go
      // first.
      QFile::remove(*target);
      if (!QFile::rename(part, *target))
        throw std::runtime_error("cannot store the download");
      // Written last, so a marker from here names a file that is complete, checked and in its
      // final place; its tries start at 0.
      if (!folder.writeMarker({version, *target, sha256.toLower(), 0}))
        throw std::runtime_error("cannot write the marker");
      stored = *target;
    } catch (const ApiError& e) {
      logFailure(u"update download: ", e.describe());
      QFile::remove(part);
    } catch (const std::exception& e) {
      logFailure(u"update download: ", QString::fromUtf8(e.what()));
      QFile::remove(part);
    }
  }
  // Taken out before the result is set, so that a woken caller who asks again starts a new
  // download instead of joining this finished one.
  if (self && self->running_.value(version) == result)
    self->running_.remove(version);
  // Reached after failures as well, since callers in downloadUpdate() are waiting for a value.
  result->setValue(stored);
}

const Provider<UpdateNotifier> updateProvider{[](Scope& s) {
                                                return std::make_unique<UpdateNotifier>(
                                                    s, s.read(updateSettingsProvider),
                                                    s.read(clockProvider));
                                              },
                                              "update"};

QCoro::Task<QList<ReleaseNotes>> whatsNewNotes(UpdateNotifier& updates,
                                               std::shared_ptr<PrefsStore> prefs)
{
  static const QString key = QStringLiteral("last_run_version");
  // Read before the wait, because the notifier may be gone after it; the store is held by a shared
  // pointer and stays usable.
  const QString build = updates.settings().buildVersion;
  const std::optional<QString> last = prefs->getString(key);
  // A first run, the same build or an older one shows nothing and only records the version. With
  // 1.2.0 stored and build 1.3.0 the notes are fetched.
  if (!last || compareVersions(build, *last) < 1) {
    prefs->set(key, build);
    co_return QList<ReleaseNotes>{};
  }
  QList<ReleaseNotes> notes = co_await updates.notesFor(*last);
  // Recorded even when the notes could not be fetched, so they are not offered again at the next
  // start.
  prefs->set(key, build);
  co_return notes;
}

const Provider<UpdateSettings> updateSettingsProvider{
    [](Scope&) { return std::make_unique<UpdateSettings>(UpdateSettings::standard()); },
    "updateSettings"};

} // namespace quorel
