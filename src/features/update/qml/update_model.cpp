/*
 * Turns the state of the window's UpdateNotifier into properties for QML and passes button presses
 * back to it. Until attach() has run, and once the notifier is gone, each getter gives a neutral
 * value such as "none", an empty text or -1. A change in the notifier is passed on as changed(),
 * which makes QML read the getters again. attach() and the watcher switch may come in either
 * order: both end in startWatching(), which goes ahead only when both are in place.
 */
#include "features/update/qml/update_model.h"

#include "base/clock.h"
#include "base/log.h"
#include "base/prefs_store.h"
#include "base/scope.h"
#include "features/update/update_notifier.h"

#include <QDesktopServices>
#include <QUrl>

namespace quorel {

namespace {

// Ignores case, so "Fixed" gives "fixed"; a title outside the three, or an empty one, gives
// "other".
QString toneOf(const QString& title)
{
  const QString t = title.toLower();
  if (t == QLatin1String("added") || t == QLatin1String("changed") || t == QLatin1String("fixed"))
    return t;
  return QStringLiteral("other");
}

} // namespace

UpdateModel::UpdateModel(QObject* parent)
    : ScreenModel(parent)
{}

UpdateModel::~UpdateModel() = default;

void UpdateModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  notifier_ = &scope.read(updateProvider);
  // The delay runs on the window's clock: it goes before the clock does.
  connect(&scope, &Scope::disposing, this, [this] { delay_.reset(); });
  connect(notifier_, &UpdateNotifier::changed, this, &UpdateModel::changed);
  // Bindings may already have read the fallback values, so they are told to read again now that
  // the notifier is known.
  emit changed();
  startWatching();
}

void UpdateModel::setWatcher(bool on)
{
  if (watcher_ == on)
    return;
  watcher_ = on;
  emit watcherChanged();
  startWatching();
}

void UpdateModel::startWatching()
{
  // watching_ is never set back, so the timer is armed once per model, even when the watcher is
  // switched off and on again.
  if (!watcher_ || !scope_ || watching_)
    return;
  watching_ = true;
  delay_ = scope_.get()->read(clockProvider).createTimer();
  delay_->setSingleShot(true);
  connect(delay_.get(), &ClockTimer::timeout, this, &UpdateModel::decideWhatsNew);
  delay_->start(whatsNewDelayMs);
}

void UpdateModel::decideWhatsNew()
{
  // notifier_ is a QPointer and is null here if the notifier went while the timer ran.
  if (!notifier_ || !scope_)
    return;
  run(
      [notifier = notifier_, prefs = scope_.get()->read(sharedPrefsProvider).store] {
        return whatsNewNotes(*notifier, prefs);
      },
      [this](const QList<ReleaseNotes>& notes) {
        if (!notes.isEmpty())
          emit whatsNew(notesToList(notes));
      },
      {.busy = false, .failed = [](const std::exception& e) {
         // Nothing to show: "What's new" is simply not offered this time.
         logFailure(u"what's new: ", QString::fromUtf8(e.what()));
       }});
}

QString UpdateModel::phase() const
{
  if (!notifier_)
    return QStringLiteral("none");
  switch (notifier_->state().phase) {
  case UpdatePhase::None:
    return QStringLiteral("none");
  case UpdatePhase::Available:
    return QStringLiteral("available");
  case UpdatePhase::Downloading:
    return QStringLiteral("downloading");
  case UpdatePhase::Ready:
    return QStringLiteral("ready");
  }
  return {};
}

QString UpdateModel::version() const
{
  return notifier_ ? notifier_->state().version.value_or(QString()) : QString();
}

QString UpdateModel::buildVersion() const
{
  return notifier_ ? notifier_->settings().buildVersion : QString();
}

double UpdateModel::progress() const
{
  return notifier_ && notifier_->state().progress ? *notifier_->state().progress : -1;
}

int UpdateModel::percent() const
{
  // A progress of 0.456 gives 46; the -1 for "no progress" gives 0 instead of -100.
  return progress() < 0 ? 0 : int(std::lround(progress() * 100));
}

bool UpdateModel::failed() const
{
  return notifier_ && notifier_->state().failed;
}

bool UpdateModel::web() const
{
  return notifier_ && notifier_->state().mode == UpdateMode::Web;
}

bool UpdateModel::pillVisible() const
{
  if (!notifier_)
    return false;
  const UpdateState& s = notifier_->state();
  // In Auto mode an available update without a failure stays hidden here, because check() may be
  // downloading it in the background and the user has nothing to do yet.
  return s.phase == UpdatePhase::Downloading ||
         (s.phase == UpdatePhase::Available && (!s.url || s.failed || s.mode == UpdateMode::Web));
}

QVariantList UpdateModel::notes() const
{
  return notifier_ ? notesToList(notifier_->state().notes) : QVariantList();
}

QVariantList UpdateModel::notesToList(const QList<ReleaseNotes>& notes)
{
  QVariantList out;
  for (const ReleaseNotes& n : notes) {
    QVariantList sections;
    for (const ReleaseSection& s : n.sections) {
      sections.append(QVariantMap{{QStringLiteral("title"), s.title},
                                  {QStringLiteral("tone"), toneOf(s.title)},
                                  {QStringLiteral("items"), s.items}});
    }
    // A release without a date carries an empty QVariant; a known date becomes midnight of that
    // day in local time.
    out.append(QVariantMap{
        {QStringLiteral("version"), n.version},
        {QStringLiteral("date"), n.date ? QVariant(QDateTime(*n.date, QTime(0, 0))) : QVariant()},
        {QStringLiteral("sections"), sections}});
  }
  return out;
}

void UpdateModel::mainAction()
{
  if (!notifier_)
    return;
  // A web offer ends in this branch even when no page is known, so it never starts a download.
  if (web()) {
    const QString page = notifier_->downloadPage();
    if (!page.isEmpty())
      QDesktopServices::openUrl(QUrl(page));
    return;
  }
  notifier_->downloadAndInstall();
}

void UpdateModel::cancelDownload()
{
  if (notifier_)
    notifier_->cancelDownload();
}

} // namespace quorel
