/*
 * Feeds the storage page from two independent readings, the account's usage on the server and the
 * disk usage measured on this device. attach() starts both; clear() empties one of the device's
 * stores and, on success, measures again. The flags clearing_ and measuring_ hide the device sizes
 * and block another clear while work runs. Texts are not stored: getters format them from usage_
 * and device_ on each call.
 */
#include "features/settings/qml/storage_page_model.h"

#include "account/session_notifier.h"
#include "base/log.h"
#include "chat/repository_provider.h"
#include "features/settings/storage_rules.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "media/downloads/downloads.h"
#include "media/images/image_loader.h"
#include "net/api_error.h"

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

enum StorageLane
{
  kUsageLane = 1,
  kMeasureLane = 2,
  kClearLane = 3,
};

const QString kStorageWaiting = u"…"_s;

QString storageFailure(const std::exception& e)
{
  // The pointer form of the cast gives null for other exceptions instead of throwing, and those
  // fall back to what().
  const auto* api = dynamic_cast<const ApiError*>(&e);
  return api ? api->describe() : QString::fromUtf8(e.what());
}

} // namespace

StoragePageModel::StoragePageModel(QObject* parent)
    : ScreenModel(parent)
{}

StoragePageModel::~StoragePageModel() = default;

void StoragePageModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // The getters format in the current language, so announcing a change is enough to have the view
  // read its texts again.
  connect(&scope.read(languageProvider), &Language::changed, this, &StoragePageModel::changed);
  loadUsage();
  measure();
}

void StoragePageModel::loadUsage()
{
  const SessionNotifier* session = scope_.read(sessionProvider);
  // Signed out, account stays null and no request is sent, so usageLoaded() remains false.
  AccountApi* account = session && session->signedIn() ? scope_.read(accountApiProvider) : nullptr;
  if (!account)
    return;
  run([account, owner = QPointer<QObject>(this)] { return account->usage(owner); },
      [this](const Usage& usage) { usage_ = usage; },
      {.busy = false,
       // The server section stays empty; the device section works without it.
       .failed = [](const std::exception& e) { logFailure(u"usage: "_s, storageFailure(e)); },
       .lane = kUsageLane});
}

void StoragePageModel::measure(std::function<void()> then)
{
  const StoragePlaces* places = scope_.read(storagePlacesProvider);
  if (!places)
    return;
  const SessionNotifier* session = scope_.read(sessionProvider);
  // With no session the name is empty, and the measurement still starts.
  const QString name =
      session && session->session() ? session->session()->databaseName() : QString();
  // Raised before the signal so the view reads "…" and a false canClear. The old device_ value
  // stays but is not shown meanwhile.
  measuring_ = true;
  emit changed();
  run([name, places = *places] { return measureDiskUsage(name, places); },
      [this, then = std::move(then)](const DiskUsage& usage) {
        device_ = usage;
        // The result is stored and the flag lowered before `then` runs, so a toast from it comes
        // with the new sizes in place.
        measuring_ = false;
        if (then)
          then();
      },
      {.busy = false, .lane = kMeasureLane});
}

void StoragePageModel::clear(bool media)
{
  Scope* scope = scope_.get();
  // canClear() also refuses a second tap during a clear, and any clear before the first
  // measurement.
  if (!scope || !canClear())
    return;
  clearing_ = true;
  emit changed();
  auto cleared = [this] {
    // measure() raises measuring_ before it emits changed, so the sizes go from clearing to
    // measuring without showing the old number between.
    clearing_ = false;
    measure([this] {
      const S* s = language();
      if (Toasts* toasts = scope_.read(toastsProvider); toasts && s)
        toasts->show(s->t(u"Cleared"_s, u"پاک شد"_s));
    });
  };
  // Failure and cancellation must both lower clearing_; left raised, it would keep the sizes at
  // "…" and canClear() false.
  RunOptions options{.busy = false,
                     // Nothing looks done: no toast and no new measurement.
                     .failed =
                         [this](const std::exception& e) {
                           logFailure(u"storage clear: "_s, storageFailure(e));
                           clearing_ = false;
                         },
                     .cancelled = [this] { clearing_ = false; },
                     .lane = kClearLane};
  if (media) {
    run([&downloads = scope->read(downloadsProvider), &images = scope->read(imageLoaderProvider),
         places = scope->read(
             storagePlacesProvider)] { return clearMediaCache(downloads, images, places); },
        cleared, std::move(options));
    return;
  }
  ChatRepository* repo = scope->read(repositoryProvider).get();
  run(
      [repo]() -> QCoro::Task<> {
        // Without a repository the job finishes with nothing to do, and `cleared` still runs and
        // lowers clearing_.
        if (repo) {
          auto clearing = repo->clearCache();
          co_await std::move(clearing);
        }
      },
      cleared, std::move(options));
}

// Callers pass 0 while device_ is empty, but that 0 is never formatted, because the missing
// measurement returns "…" first.
QString StoragePageModel::deviceText(qint64 bytes) const
{
  const S* s = language();
  if (!s || !device_ || clearing_ || measuring_)
    return kStorageWaiting;
  return settings::deviceSize(bytes, *s);
}

QString StoragePageModel::mediaSize() const
{
  return deviceText(device_ ? device_->media : 0);
}

QString StoragePageModel::chatsSize() const
{
  return deviceText(device_ ? device_->database : 0);
}

QString StoragePageModel::clearMediaSize() const
{
  const S* s = language();
  // Blank where mediaSize() has text: for a measured 0 bytes that one shows a formatted size, this
  // one nothing.
  if (!s || !device_ || device_->media <= 0 || clearing_ || measuring_)
    return {};
  return settings::deviceSize(device_->media, *s);
}

namespace {

// Until both usage and language exist, the getters below read a default UsageView, so they need no
// checks of their own.
settings::UsageView storageViewOf(const std::optional<Usage>& usage, const S* s)
{
  return usage && s ? settings::usageView(*usage, *s) : settings::UsageView{};
}

} // namespace

qreal StoragePageModel::ringFraction() const
{
  return storageViewOf(usage_, language()).fraction;
}

bool StoragePageModel::ringDanger() const
{
  return storageViewOf(usage_, language()).danger;
}

QString StoragePageModel::usedSize() const
{
  return storageViewOf(usage_, language()).used;
}

QString StoragePageModel::limitLine() const
{
  return storageViewOf(usage_, language()).limit;
}

QString StoragePageModel::largestFile() const
{
  return storageViewOf(usage_, language()).largestFile;
}

QString StoragePageModel::membersLimit() const
{
  return storageViewOf(usage_, language()).members;
}

QString StoragePageModel::roomsLine() const
{
  return storageViewOf(usage_, language()).rooms;
}

} // namespace quorel
