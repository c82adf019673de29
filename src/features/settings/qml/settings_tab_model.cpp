/*
 * Turns the session, the language, the open settings page and the networks' list into what the
 * settings list shows. Changes in these sources lead to rebuild(), which replaces the card and the
 * sections and then announces everything with one changed(). A pending open request goes a longer
 * way: rebuild() notes its key, checkAfterFrame() waits for a frame, and checkRequests() claims
 * the key and opens the page. The model opens no page itself; it emits signals that the view acts
 * on. attach() must have run before any of this has data.
 */
#include "features/settings/qml/settings_tab_model.h"

#include "account/session_notifier.h"
#include "base/app_info.h"
#include "features/bridges/bridges.h"
#include "features/resolve/deep_links.h"
#include "features/settings/settings_pages.h"
#include "features/settings/settings_state.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "text/qml/text_actions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

QVariantList rowMaps(const QList<settings::Row>& rows)
{
  // Plain maps, so that QML delegates can read the fields by name. The keys are the contract with
  // them: a renamed key reads as undefined there, with no error at build time.
  QVariantList out;
  out.reserve(rows.size());
  for (const settings::Row& row : rows)
    out.append(QVariantMap{{u"id"_s, row.id},
                           {u"title"_s, row.title},
                           {u"subtitle"_s, row.subtitle},
                           {u"icon"_s, row.icon},
                           {u"chevron"_s, row.chevron},
                           {u"trailingIcon"_s, row.trailingIcon},
                           {u"danger"_s, row.danger},
                           {u"opensPage"_s, row.opensPage}});
  return out;
}

} // namespace

// Section::id serves as the key of a section. Entries and size are both derived from the section's
// rows, so they can't disagree.
SettingsSectionsModel::SettingsSectionsModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, &settings::Section::id,
            {{SectionIdRole, "sectionId", &settings::Section::id},
             {CaptionRole, "caption", &settings::Section::header},
             {EntriesRole, "entries", [](const settings::Section& s) { return rowMaps(s.rows); }},
             {SizeRole, "size", [](const settings::Section& s) { return int(s.rows.size()); }}})
{}

// The sections model belongs to this object and is never replaced, which the CONSTANT property
// relies on; rebuild() changes its contents.
SettingsTabModel::SettingsTabModel(QObject* parent)
    : ScreenModel(parent)
    , sections_(new SettingsSectionsModel(this))
{}

SettingsTabModel::~SettingsTabModel() = default;

void SettingsTabModel::attach(Scope& scope)
{
  // The base class goes first, since watchBridges() and rebuild() below work through its scope_.
  ScreenModel::attach(scope);
  connect(&scope.read(sessionProvider), &SessionNotifier::changed, this,
          &SettingsTabModel::rebuild);
  connect(&scope.read(languageProvider), &Language::changed, this, &SettingsTabModel::rebuild);
  connect(&scope.read(settingsPageProvider), &SettingsPageNotifier::changed, this,
          &SettingsTabModel::rebuild);
  connect(&scope.read(settingsOpenProvider), &SettingsOpen::changed, this,
          &SettingsTabModel::rebuild);
  // The networks' list is made anew with the account: the new one is watched once it is.
  connect(&scope, &Scope::invalidated, this, [this](const ProviderBase* provider) {
    // The read waits for the next turn of the event loop instead of running inside the
    // invalidation. With this object as the timer's context, the call is dropped if the model is
    // gone by then.
    if (provider == &bridgesProvider)
      QTimer::singleShot(0, this, [this] {
        watchBridges();
        rebuild();
      });
  });
  watchBridges();
  // Comes after the connections, so the first build is followed by the changes after it without a
  // gap.
  rebuild();
}

void SettingsTabModel::watchBridges()
{
  BridgesNotifier* bridges = scope_.read(bridgesProvider);
  // The same notifier must not be connected twice, or one change would rebuild the list twice.
  // bridges_ is a QPointer and turns null when the notifier is destroyed, so a new one is never
  // mistaken for it.
  if (!bridges || bridges == bridges_)
    return;
  bridges_ = bridges;
  connect(bridges, &BridgesNotifier::changed, this, &SettingsTabModel::rebuild);
}

bool SettingsTabModel::bridgesOffered() const
{
  // False in three cases: no notifier, a list that has not come yet, and an empty list. The row
  // therefore appears with a later rebuild, once the list holds a network.
  return bridges_ && bridges_->value() && !bridges_->value()->isEmpty();
}

void SettingsTabModel::setWide(bool wide)
{
  if (wide == wide_)
    return;
  wide_ = wide;
  // The marked row depends on the width, and rebuild() ends with the changed() that makes the view
  // read selectedKey again.
  rebuild();
}

void SettingsTabModel::setWindow(QQuickWindow* window)
{
  if (window == window_)
    return;
  window_ = window;
  emit changed();
}

const Session* SettingsTabModel::session() const
{
  const SessionNotifier* notifier = scope_.read(sessionProvider);
  // Points into the notifier's own session, so use it at once and don't keep it: it is good only
  // while that session stands.
  return notifier && notifier->session() ? &*notifier->session() : nullptr;
}

bool SettingsTabModel::signedIn() const
{
  return session() != nullptr;
}

QString SettingsTabModel::selectedKey() const
{
  const SettingsPageNotifier* page = scope_.read(settingsPageProvider);
  return wide_ && page ? page->state().value_or(QString()) : QString();
}

void SettingsTabModel::rebuild()
{
  const S* s = language();
  // Without a language there are no texts to build from, so the previous contents stay and nothing
  // is announced.
  if (!s)
    return;
  const Session* signedIn = session();
  if (signedIn) {
    card_ = settings::profileCard(signedIn->profile);
    avatarUrl_ = signedIn->absolute(signedIn->profile.avatarUrl);
    sections_->setSections(
        settings::listSections(signedIn->profile.isAdmin, appVersion(), *s, bridgesOffered()));
  } else {
    // Clears all that belonged to the account, so nothing of the former user stays on screen after
    // signing out.
    card_ = {};
    avatarUrl_.clear();
    sections_->setSections({});
  }
  emit changed();
  // Signed out, the list shows nothing and leaves a request for a later list.
  const SettingsOpen* open = scope_.read(settingsOpenProvider);
  if (signedIn && open && open->state())
    checkAfterFrame(*open->state());
}

void SettingsTabModel::checkAfterFrame(const QString& seen)
{
  seen_.append(seen);
  // Rebuilds that come while a check is waiting just add their key. Three builds in one frame
  // leave three entries and one wait.
  if (checkQueued_)
    return;
  checkQueued_ = true;
  QQuickWindow* window = window_;
  if (window && window->isExposed()) {
    // The signal comes from the render thread under the threaded loop: queued, it is taken
    // here once the frame is out.
    frameWait_ = connect(window, &QQuickWindow::frameSwapped, this,
                         &SettingsTabModel::checkRequests, Qt::QueuedConnection);
    // An idle window draws nothing by itself, so a frame is asked for; otherwise frameSwapped
    // might not come.
    window->update();
  } else {
    // No frame to wait for (no window, or one not shown yet): the next turn of the loop.
    QTimer::singleShot(0, this, &SettingsTabModel::checkRequests);
  }
}

void SettingsTabModel::checkRequests()
{
  // A queued frameSwapped that was already posted is still delivered after the disconnect. This
  // turns such an extra call away.
  if (!checkQueued_)
    return;
  checkQueued_ = false;
  disconnect(frameWait_);
  // The list is emptied before the loop because opening a page can set off a rebuild, which adds
  // to seen_. With checkQueued_ already cleared, that rebuild queues a check of its own.
  const QStringList seen = std::exchange(seen_, {});
  SettingsOpen* open = scope_.read(settingsOpenProvider);
  for (const QString& key : seen) {
    // Only a build whose key is still pending opens it: the page opens once, and a newer
    // request wins over an older one.
    if (open && open->take(key))
      go(key);
  }
}

void SettingsTabModel::go(const QString& key)
{
  const settings::PageSource page = settings::settingsPageSource(key);
  emit openPage(page.file, page.properties);
}

void SettingsTabModel::tap(const QString& id)
{
  // These ids have actions of their own; whatever else comes is taken as a page key. A new row
  // that opens no settings page needs its branch here. "signOut" merely asks, and signOut() runs
  // once the view has confirmed.
  if (id == u"version")
    copyVersion();
  else if (id == u"about")
    openAbout();
  else if (id == u"signOut")
    emit signOutAsked();
  else if (id == u"bridges")
    openBridges();
  else
    go(id);
}

void SettingsTabModel::openBridges()
{
  emit openPanel(u"qrc:/Quorel/Features/Bridges/BridgesPage.qml"_s, {});
}

void SettingsTabModel::toast(const QString& en, const QString& fa)
{
  const S* s = language();
  // Says nothing when there is no toast host or no language yet; t() is given both wordings and
  // returns the one to show.
  if (Toasts* toasts = scope_.read(toastsProvider); toasts && s)
    toasts->show(s->t(en, fa));
}

void SettingsTabModel::copyVersion()
{
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setText(appVersion());
  toast(u"Copied to clipboard"_s, u"کپی شد"_s);
}

void SettingsTabModel::openAbout()
{
  if (TextActions* actions = scope_.read(textActionsProvider))
    actions->openLink(siteLink(QString()));
}

void SettingsTabModel::signOut()
{
  SessionNotifier* notifier = scope_.read(sessionProvider);
  // A second confirmation, or one that comes after the session has ended, does nothing.
  if (!notifier || !notifier->signedIn())
    return;
  // The session ends at once; the server is told afterwards and its failures are absorbed.
  run([notifier = QPointer(notifier)] { return notifier->logout(); }, [] {}, {.busy = false});
}

} // namespace quorel
