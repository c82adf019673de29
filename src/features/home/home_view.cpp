/*
 * Turns the facts set on a home screen (room, tab, explore place, side, width) into the names and
 * values a view draws. A setter that sees a new value emits inputsChanged(), which runs rebuild();
 * signals from the scope's notifiers run it too. rebuild() settles effective_, updates the
 * remembered state and the tray, emits changed() and queues afterBuild(), which writes back to the
 * shared notifiers. The getters compute their answers on demand and use fallbacks while no scope
 * is attached.
 */
#include "features/home/home_view.h"

#include "core/home/home_state.h"
#include "core/kit/layout_rules.h"
#include "core/kit/router.h"
#include "core/preferences.h"
#include "core/prefs_store.h"
#include "core/qml_scope.h"
#include "core/scope.h"
#include "core/tray_io.h"
#include "data/account/account_slot.h"
#include "data/account/total_unread.h"
#include "data/session/session_notifier.h"
#include "l10n/language.h"

#include <QQmlEngine>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace quorel {

using namespace home;

namespace {

// Layout::tabs breaks out to the closing return, so a value outside the enum also gets a name.
// With no default label, compilers can warn when an enumerator is added. The next two functions
// work the same way.
QString layoutName(Layout layout)
{
  switch (layout) {
  case Layout::chatPage:
    return u"chatPage"_s;
  case Layout::guest:
    return u"guest"_s;
  case Layout::side:
    return u"side"_s;
  case Layout::explorePage:
    return u"explorePage"_s;
  case Layout::tabs:
    break;
  }
  return u"tabs"_s;
}

QString contentName(Content content)
{
  switch (content) {
  case Content::apps:
    return u"apps"_s;
  case Content::adsPage:
    return u"adsPage"_s;
  case Content::exploreTab:
    return u"exploreTab"_s;
  case Content::settingsPane:
    return u"settingsPane"_s;
  case Content::ownProfile:
    return u"ownProfile"_s;
  case Content::contacts:
    return u"contacts"_s;
  case Content::chatsList:
    break;
  }
  return u"chatsList"_s;
}

QString detailName(Detail detail)
{
  switch (detail) {
  case Detail::settingsPage:
    return u"settingsPage"_s;
  case Detail::chat:
    return u"chat"_s;
  case Detail::side:
    return u"side"_s;
  case Detail::ownProfile:
    return u"ownProfile"_s;
  case Detail::exploreMain:
    return u"exploreMain"_s;
  case Detail::empty:
    break;
  }
  return u"empty"_s;
}

} // namespace

HomeView::HomeView(QObject* parent)
    : QObject(parent)
{
  // Inputs set before a scope is attached have no effect here, because rebuild() returns early;
  // attach() ends with a rebuild that takes them in.
  connect(this, &HomeView::inputsChanged, this, &HomeView::rebuild);
}

HomeView::~HomeView() = default;

void HomeView::componentComplete()
{
  // A scope given by an earlier attach() is kept, since attaching again would connect the
  // notifiers a second time.
  if (!scope_) {
    if (Scope* scope = maybeScopeOf(qmlEngine(this)))
      attach(*scope);
  }
}

void HomeView::attach(Scope& scope)
{
  scope_ = &scope;
  connect(&scope.read(tabProvider), &TabNotifier::changed, this, &HomeView::rebuild);
  connect(&scope.read(sidebarSettingsProvider), &SidebarSettings::changed, this,
          &HomeView::rebuild);
  connect(&scope.read(accountSlotProvider), &AccountSlot::changed, this, &HomeView::rebuild);
  connect(&scope.read(totalUnreadProvider), &TotalUnread::changed, this, &HomeView::rebuild);
  connect(&scope.read(languageProvider), &Language::changed, this, &HomeView::rebuild);
  // Preferences do not enter effective_, so a change skips rebuild() and goes straight to the
  // listeners.
  connect(&scope.read(preferencesProvider), &PreferencesNotifier::changed, this,
          &HomeView::changed);
  rebuild();
}

void HomeView::setRoomId(int v)
{
  if (v == roomId_)
    return;
  roomId_ = v;
  emit inputsChanged();
}

void HomeView::setJump(int v)
{
  if (v == jump_)
    return;
  jump_ = v;
  emit inputsChanged();
}

void HomeView::setTab(int v)
{
  if (v == tab_)
    return;
  tab_ = v;
  emit inputsChanged();
}

void HomeView::setExplore(const QVariant& v)
{
  // Maps with the same entries compare equal, so a fresh but identical map starts no rebuild.
  if (v == explore_)
    return;
  explore_ = v;
  emit inputsChanged();
}

void HomeView::setHasSide(bool v)
{
  if (v == hasSide_)
    return;
  hasSide_ = v;
  emit inputsChanged();
}

void HomeView::setBehind(bool v)
{
  if (v == behind_)
    return;
  behind_ = v;
  emit inputsChanged();
}

void HomeView::setWidth(qreal v)
{
  if (v == width_)
    return;
  width_ = v;
  emit inputsChanged();
}

std::optional<ExplorePlace> HomeView::explorePlace() const
{
  // A variant that cannot convert to a map becomes an empty one and counts as no place. A map
  // holding just the view "ads" gives that view with an empty code.
  const QVariantMap map = explore_.toMap();
  if (map.isEmpty())
    return std::nullopt;
  return ExplorePlace{map.value(u"view"_s).toString(), map.value(u"code"_s).toString()};
}

bool HomeView::wide() const
{
  return isWide(width_);
}

QString HomeView::layout() const
{
  return layoutName(
      chooseLayout(wide(), roomId_ > 0, guestRoom(), hasSide_, explorePlace(), effective_));
}

QString HomeView::content() const
{
  return contentName(tabContent(effective_, wide(), signedIn()));
}

QString HomeView::detail() const
{
  DetailInputs in;
  in.effective = effective_;
  in.hasRoom = roomId_ > 0;
  in.hasSide = hasSide_;
  in.signedIn = signedIn();
  in.sidebarSettings = scope_ && scope_->read(sidebarSettingsProvider).state();
  in.hasExplore = explorePlace().has_value();
  return detailName(detailPane(in));
}

bool HomeView::settingsBack() const
{
  return settingsPaneBack(effective_, wide());
}

int HomeView::selectedButton() const
{
  return home::selectedButton(highlightedTab(effective_));
}

bool HomeView::appsVisited() const
{
  return scope_ && scope_->read(homeMemoryProvider).appsVisited;
}

QString HomeView::exploreView() const
{
  return exploreOrDefault(explorePlace(), effective_).view;
}

QString HomeView::exploreCode() const
{
  return exploreOrDefault(explorePlace(), effective_).code;
}

const Session* HomeView::session() const
{
  // A scope may carry no session provider, so has() is asked before read(). The pointer returned
  // leads into the notifier's own optional: use it at once and do not keep it across a session
  // change.
  if (!scope_ || !scope_->has(sessionProvider))
    return nullptr;
  const std::optional<Session>& session = scope_->read(sessionProvider).session();
  return session ? &*session : nullptr;
}

bool HomeView::signedIn() const
{
  return session() || (scope_ && scope_->read(accountSlotProvider).signedIn());
}

int HomeView::guestRoomId() const
{
  const Session* s = session();
  if (!s || !s->profile.isGuest || !s->profile.guestRoom)
    return 0;
  // Clamping narrows the id without wrapping: -5 becomes 0, the same answer as for no guest room,
  // and 3000000000 becomes 2147483647.
  return int(std::clamp<qint64>(*s->profile.guestRoom, 0, INT_MAX));
}

QString HomeView::profileName() const
{
  const Session* s = session();
  return s ? s->profile.displayName : QString();
}

QString HomeView::username() const
{
  const Session* s = session();
  return s ? s->profile.username : QString();
}

QString HomeView::profileImage() const
{
  const Session* s = session();
  return s ? s->absolute(s->profile.avatarUrl) : QString();
}

int HomeView::unread() const
{
  const qint64 total = scope_ ? scope_->read(totalUnreadProvider).value() : 0;
  // A total above INT_MAX is shown as INT_MAX, where a plain cast could turn it negative.
  return int(std::min<qint64>(total, INT_MAX));
}

QString HomeView::adsAddress() const
{
  return scope_ ? scope_->read(homeMemoryProvider).adsAddress : u"/a"_s;
}

QString HomeView::exploreAddress() const
{
  return scope_ ? scope_->read(homeMemoryProvider).exploreAddress : u"/explore"_s;
}

QString HomeView::wallpaper() const
{
  return scope_ ? scope_->read(preferencesProvider).state().wallpaper : u"none"_s;
}

void HomeView::rebuild()
{
  if (!scope_)
    return;
  // A negative tab_ means that the address fixes no tab; 0 is a real tab and is passed on.
  const std::optional<int> tab = tab_ >= 0 ? std::optional<int>(tab_) : std::nullopt;
  effective_ = home::effectiveTab(tab, scope_->read(tabProvider).state(), explorePlace(),
                                  scope_->read(sidebarSettingsProvider).state());
  HomeMemory& memory = scope_->read(homeMemoryProvider);
  // This needs the new effective_, from which the default place is chosen. The memory is updated
  // even while behind_ is set, unlike the tray.
  if (effective_ == adsTab)
    memory.adsAddress = home::adsAddress(exploreOrDefault(explorePlace(), effective_).code);
  if (effective_ == appsTab)
    memory.appsVisited = true;
  if (!behind_)
    updateTray();
  // Listeners may call the getters from inside this signal, so effective_ and the memory have to
  // be settled before it.
  emit changed();
  // Folds several rebuilds into one later pass: setting the room, the tab and the width in a row
  // rebuilds three times but queues afterBuild() once.
  if (!afterBuildQueued_) {
    afterBuildQueued_ = true;
    QTimer::singleShot(0, this, &HomeView::afterBuild);
  }
}

void HomeView::afterBuild()
{
  // Cleared before the writes below, because tabs.set() emits changed(), which runs rebuild() and
  // queues another pass. With tab_ at 2 and the stored tab at 0, the first pass stores 2 and the
  // second finds them equal and stops.
  afterBuildQueued_ = false;
  if (!scope_)
    return;
  TabNotifier& tabs = scope_->read(tabProvider);
  if (tab_ >= 0 && tab_ != tabs.state() && !behind_)
    tabs.set(tab_);
  SidebarSettings& sidebar = scope_->read(sidebarSettingsProvider);
  // The sidebar flag belongs to an explore place, so it is turned off once the inputs name none.
  if (sidebar.state() && !explorePlace())
    sidebar.set(false);
}

void HomeView::updateTray()
{
  // scope_ is used unchecked, so callers test it first, as rebuild() does. The labels are set on
  // each call because a language change also arrives through rebuild().
  const S& s = scope_->read(languageProvider).s();
  TrayItem& tray = scope_->read(trayItemProvider);
  tray.setup(s.t(u"Open Quorel"_s, u"باز کردن کورل"_s), s.t(u"Quit Quorel"_s, u"خروج از کورل"_s),
             s.t(u"Quorel"_s, u"کورل"_s));
  tray.setCount(unread());
}

void HomeView::select(int index)
{
  if (!scope_)
    return;
  // For a new index set() emits changed() before it returns, so rebuild() has already run and
  // effective_ and the addresses read below are those after the switch.
  scope_->read(tabProvider).set(index);
  TabTapInputs in;
  in.hasExplore = explorePlace().has_value();
  in.effective = effective_;
  in.showsChatOrSide = roomId_ > 0 || hasSide_;
  in.adsAddress = adsAddress();
  in.exploreAddress = exploreAddress();
  in.exploreNews = exploreNews();
  const TabTap tap = tabTap(index, in);
  if (!tap.section.isEmpty() && scope_->has(sharedPrefsProvider))
    rememberSection(scope_->read(sharedPrefsProvider), tap.section);
  scope_->read(sidebarSettingsProvider).set(false);
  if (tap.go)
    appGo(*scope_, *tap.go);
}

void HomeView::openTrack(const QVariantMap& track)
{
  // A missing key reads as 0. trackAddress() decides whether the two numbers make an address, and
  // without one nothing happens.
  const std::optional<QString> address =
      trackAddress(track.value(u"room_id"_s).toLongLong(), track.value(u"seq"_s).toLongLong());
  if (address && scope_)
    appGo(*scope_, *address);
}

void HomeView::go(const QString& address)
{
  if (scope_)
    appGo(*scope_, address);
}

QString HomeView::badgeText(int count) const
{
  return tabBadgeText(count, scope_ && scope_->read(languageProvider).isFa());
}

} // namespace quorel
