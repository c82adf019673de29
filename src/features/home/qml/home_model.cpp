/*
 * Works out what the home screen shows: its layout, the screens of the list column and the detail
 * pane, the profile, the counts and the remembered addresses. Setters and notifier signals lead to
 * rebuild(), which settles effective_; announce() then emits the change signals, and afterBuild(),
 * queued for a later turn of the event loop, writes to shared state. The getters compute on demand
 * and fall back to defaults when there is no scope. User actions such as select() and back()
 * change the notifiers and the router, and the result returns through the same signals.
 */
#include "features/home/qml/home_model.h"

#include "account/account_slot.h"
#include "account/session_notifier.h"
#include "account/total_unread.h"
#include "base/log.h"
#include "base/preferences.h"
#include "base/prefs_store.h"
#include "base/scope.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "features/explore/explore_location.h"
#include "features/explore/explore_news.h"
#include "features/explore/explore_seen.h"
#include "features/feed/explore_classic.h"
#include "features/home/home_state.h"
#include "features/home/screen_names.h"
#include "features/settings/settings_pages.h"
#include "features/settings/settings_state.h"
#include "kit/layout_rules.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "net/api_error.h"
#include "platform/tray_io.h"
#include "shell/route_facts.h"
#include "shell/route_table.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace quorel {

using namespace home;

namespace {

// The case that breaks out shares the closing return, here and in the two functions below, so a
// name comes back on every path.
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

HomeModel::HomeModel(QObject* parent)
    : ScreenModel(parent)
{
  connect(this, &HomeModel::inputsChanged, this, &HomeModel::rebuild);
}

HomeModel::~HomeModel() = default;

void HomeModel::attach(Scope& scope)
{
  // The base class goes first: nothing in this class sets scope_, and the rebuild() at the end
  // returns at once without it. The session provider is looked for once below, so it has to be in
  // the scope by now for news changes to reach rebuild().
  ScreenModel::attach(scope);
  connect(&scope.read(tabProvider), &TabNotifier::changed, this, &HomeModel::rebuild);
  connect(&scope.read(sidebarSettingsProvider), &SidebarSettings::changed, this,
          &HomeModel::rebuild);
  connect(&scope.read(settingsPageProvider), &SettingsPageNotifier::changed, this,
          &HomeModel::rebuild);
  connect(&scope.read(accountSlotProvider), &AccountSlot::changed, this, &HomeModel::rebuild);
  connect(&scope.read(totalUnreadProvider), &TotalUnread::changed, this, &HomeModel::rebuild);
  connect(&scope.read(exploreClassicProvider), &ExploreClassic::changed, this, &HomeModel::rebuild);
  connect(&scope.read(mainPanelProvider), &MainPanelRequests::openAsked, this,
          &HomeModel::mainPanelAsked);
  connect(&scope.read(languageProvider), &Language::changed, this, &HomeModel::rebuild);
  // Goes to announce() and not to rebuild(), since no preference enters effective_ and the tray
  // does not depend on one.
  connect(&scope.read(preferencesProvider), &PreferencesNotifier::changed, this,
          &HomeModel::announce);
  // The news follow the window's session: a scope that has none yet (a view on its own) shows
  // none.
  if (scope.has(sessionProvider))
    connect(&scope.read(exploreNewsProvider), &ExploreNews::changed, this, &HomeModel::rebuild);
  rebuild();
}

void HomeModel::setRoomId(int v)
{
  if (v == roomId_)
    return;
  roomId_ = v;
  emit inputsChanged();
}

void HomeModel::setJump(int v)
{
  if (v == jump_)
    return;
  jump_ = v;
  emit inputsChanged();
}

void HomeModel::setTab(int v)
{
  if (v == tab_)
    return;
  tab_ = v;
  emit inputsChanged();
}

void HomeModel::setExplore(const QVariant& v)
{
  if (v == explore_)
    return;
  explore_ = v;
  emit inputsChanged();
}

void HomeModel::setHasSide(bool v)
{
  if (v == hasSide_)
    return;
  hasSide_ = v;
  emit inputsChanged();
}

void HomeModel::setBehind(bool v)
{
  if (v == behind_)
    return;
  behind_ = v;
  emit inputsChanged();
}

void HomeModel::setWidth(qreal v)
{
  if (v == width_)
    return;
  width_ = v;
  emit inputsChanged();
}

std::optional<ExplorePlace> HomeModel::explorePlace() const
{
  // The place arrives in one of two shapes: an address as a string, which is parsed, or a map with
  // "view" and "code". An empty string means no place, just as an empty map does.
  if (explore_.typeId() == QMetaType::QString) {
    const QString location = explore_.toString();
    if (location.isEmpty())
      return std::nullopt;
    // The named empty object covers the case where no facts can be read. As both sides of the
    // conditional below are lvalues, parse() gets the facts without a copy being made.
    const RouteFacts* facts = scope_.read(routeFactsProvider);
    const RouteFacts none;
    const ExploreLocation at = ExploreLocation::parse(location, facts ? *facts : none);
    return ExplorePlace{exploreViewName(at.view), at.code};
  }
  const QVariantMap map = explore_.toMap();
  if (map.isEmpty())
    return std::nullopt;
  return ExplorePlace{map.value(u"view"_s).toString(), map.value(u"code"_s).toString()};
}

QString HomeModel::placeAddress() const
{
  // A string is already the address and goes out unparsed. A map yields an address for the views
  // "ads" and "ad" and an empty string for other views.
  if (explore_.typeId() == QMetaType::QString && !explore_.toString().isEmpty())
    return explore_.toString();
  const ExplorePlace place = exploreOrDefault(explorePlace(), effective_);
  if (place.view == u"ads" || place.view == u"ad")
    return home::adsAddress(place.code);
  return {};
}

bool HomeModel::wide() const
{
  return isWide(width_);
}

QString HomeModel::layout() const
{
  return layoutName(
      chooseLayout(wide(), roomId_ > 0, guestRoom(), hasSide_, explorePlace(), effective_));
}

QString HomeModel::content() const
{
  return contentName(tabContent(effective_, wide(), signedIn()));
}

QString HomeModel::contentScreen() const
{
  // The home:: prefix is needed because the plain name would find this member, which takes no
  // arguments. The same goes for detailScreen(), exploreScreen(), selectedButton() and
  // adsAddress().
  return home::contentScreen(tabContent(effective_, wide(), signedIn()),
                             exploreOrDefault(explorePlace(), effective_), effective_);
}

QString HomeModel::detailScreen() const
{
  return home::detailScreen(detailPane(detailInputs()),
                            exploreOrDefault(explorePlace(), effective_));
}

bool HomeModel::contentTitleOnly() const
{
  // Takes the same two choices as contentScreen() and detailScreen(), so the answer fits what the
  // column and the pane show at that moment.
  return listStandInTitleOnly(tabContent(effective_, wide(), signedIn()),
                              detailPane(detailInputs()), wide());
}

QString HomeModel::exploreScreen() const
{
  return home::exploreScreen(exploreOrDefault(explorePlace(), effective_));
}

// Gathers the facts for detailPane() in one place, so that detail(), detailScreen() and
// contentTitleOnly() cannot disagree about the pane.
DetailInputs HomeModel::detailInputs() const
{
  DetailInputs in;
  in.effective = effective_;
  const SettingsPageNotifier* page = scope_.read(settingsPageProvider);
  // Tests for a value, so an open page with an empty key still counts. settingsPageKey() cannot
  // tell the two apart: it returns an empty string for that page and for no page.
  in.settingsPageKey = page && page->state().has_value();
  in.hasRoom = roomId_ > 0;
  in.hasSide = hasSide_;
  in.signedIn = signedIn();
  const SidebarSettings* sidebar = scope_.read(sidebarSettingsProvider);
  in.sidebarSettings = sidebar && sidebar->state();
  in.hasExplore = explorePlace().has_value();
  // With no scope classicExplore() is false, so this comes out true.
  in.exploreInMainPane = !classicExplore();
  return in;
}

QString HomeModel::detail() const
{
  return detailName(detailPane(detailInputs()));
}

bool HomeModel::settingsBack() const
{
  return settingsPaneBack(effective_, wide());
}

int HomeModel::selectedButton() const
{
  return home::selectedButton(highlightedTab(effective_));
}

bool HomeModel::appsVisited() const
{
  const HomeMemory* memory = scope_.read(homeMemoryProvider);
  return memory && memory->appsVisited;
}

QString HomeModel::exploreView() const
{
  return exploreOrDefault(explorePlace(), effective_).view;
}

QString HomeModel::exploreCode() const
{
  return exploreOrDefault(explorePlace(), effective_).code;
}

const Session* HomeModel::session() const
{
  Scope* scope = scope_.get();
  // Both a lost scope and a scope without a session provider end as a null session, which the
  // profile getters turn into empty values. The pointer borrows from the notifier's optional, so
  // it must not be kept across a session change.
  if (!scope || !scope->has(sessionProvider))
    return nullptr;
  const std::optional<Session>& session = scope->read(sessionProvider).session();
  return session ? &*session : nullptr;
}

bool HomeModel::signedIn() const
{
  const AccountSlot* slot = scope_.read(accountSlotProvider);
  return session() || (slot && slot->signedIn());
}

int HomeModel::guestRoomId() const
{
  const Session* s = session();
  if (!s || !s->profile.isGuest || !s->profile.guestRoom)
    return 0;
  // Zero is also the answer for no guest room, so a negative id reads as none. An id above INT_MAX
  // becomes INT_MAX instead of wrapping.
  return int(std::clamp<qint64>(*s->profile.guestRoom, 0, INT_MAX));
}

QString HomeModel::profileName() const
{
  const Session* s = session();
  return s ? s->profile.displayName : QString();
}

QString HomeModel::username() const
{
  const Session* s = session();
  return s ? s->profile.username : QString();
}

QString HomeModel::profileImage() const
{
  const Session* s = session();
  return s ? s->absolute(s->profile.avatarUrl) : QString();
}

double HomeModel::profileId() const
{
  const Session* s = session();
  // A double holds whole numbers exactly up to 9007199254740992 (2 to the power 53); larger ids
  // may be rounded. Zero stands for no session.
  return s ? double(s->profile.id) : 0;
}

const ExploreNews* HomeModel::news() const
{
  Scope* scope = scope_.get();
  if (!scope || !scope->has(exploreNewsProvider))
    return nullptr;
  return &scope->read(exploreNewsProvider);
}

bool HomeModel::classicExplore() const
{
  const ExploreClassic* classic = scope_.read(exploreClassicProvider);
  return classic && classic->value();
}

int HomeModel::exploreNews() const
{
  // this-> is required, because inside its own initializer the name already means the local
  // pointer.
  const ExploreNews* news = this->news();
  return news ? int(news->count()) : 0;
}

int HomeModel::unread() const
{
  const TotalUnread* unread = scope_.read(totalUnreadProvider);
  const qint64 total = unread ? unread->value() : 0;
  return int(std::min<qint64>(total, INT_MAX));
}

QString HomeModel::adsAddress() const
{
  const HomeMemory* memory = scope_.read(homeMemoryProvider);
  return memory ? memory->adsAddress : u"/a"_s;
}

QString HomeModel::exploreAddress() const
{
  const HomeMemory* memory = scope_.read(homeMemoryProvider);
  return memory ? memory->exploreAddress : u"/explore"_s;
}

QString HomeModel::wallpaper() const
{
  const PreferencesNotifier* prefs = scope_.read(preferencesProvider);
  return prefs ? prefs->state().wallpaper : u"none"_s;
}

QString HomeModel::settingsPageKey() const
{
  const SettingsPageNotifier* page = scope_.read(settingsPageProvider);
  return page ? page->state().value_or(QString()) : QString();
}

QString HomeModel::settingsPageFile() const
{
  const SettingsPageNotifier* page = scope_.read(settingsPageProvider);
  // The file here and the properties below come from the same call with the same key, so they
  // belong together; change the two getters as a pair.
  return settings::settingsPageSource(page ? page->state() : std::nullopt).file;
}

QVariantMap HomeModel::settingsPageProperties() const
{
  const SettingsPageNotifier* page = scope_.read(settingsPageProvider);
  return settings::settingsPageSource(page ? page->state() : std::nullopt).properties;
}

void HomeModel::rebuild()
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  // A negative tab_ means that the address fixes no tab, and effectiveTab() then gets nullopt next
  // to the stored one.
  const std::optional<int> tab = tab_ >= 0 ? std::optional<int>(tab_) : std::nullopt;
  effective_ = home::effectiveTab(tab, scope->read(tabProvider).state(), explorePlace(),
                                  scope->read(sidebarSettingsProvider).state());
  // This memory belongs to the scope, not to the model, and adsAddress() and appsVisited() read it
  // back. It is therefore written before announce() sends listeners to those getters.
  HomeMemory& memory = scope->read(homeMemoryProvider);
  if (effective_ == AdsTab)
    memory.adsAddress = home::adsAddress(exploreOrDefault(explorePlace(), effective_).code);
  if (effective_ == AppsTab)
    memory.appsVisited = true;
  // While behind_ is set the tray is left alone; afterBuild() makes the same test before it
  // touches the stored tab or the news.
  if (!behind_)
    updateTray(*scope);
  announce();
  // One pass serves however many rebuilds happen before it runs. The delay also lets a row of
  // setters finish, so shared state is not written from half-updated inputs.
  if (!afterBuildQueued_) {
    afterBuildQueued_ = true;
    QTimer::singleShot(0, this, &HomeModel::afterBuild);
  }
}

void HomeModel::announce()
{
  emit changed();
  // Compared with the last announced address, so a rebuild for a new unread count does not signal
  // a new place. The copy is updated before the signal, so an announce() nested in a handler finds
  // no difference and does not repeat it.
  if (const QString place = placeAddress(); place != announcedPlace_) {
    announcedPlace_ = place;
    emit placeAddressChanged();
  }
  const bool nowWide = wide();
  const QString nowLayout = layout();
  // One signal covers both values: crossing the width limit fires it even if the layout name stays
  // "tabs".
  if (nowWide == announcedWide_ && nowLayout == announcedLayout_)
    return;
  announcedWide_ = nowWide;
  announcedLayout_ = nowLayout;
  emit layoutChanged();
}

void HomeModel::afterBuild()
{
  // Has to be cleared before the writes, which can run rebuild() again and queue a further pass.
  // If tab_ is 3 and the stored tab 0, this pass stores 3; the next finds them equal, so the
  // exchange ends.
  afterBuildQueued_ = false;
  Scope* scope = scope_.get();
  if (!scope)
    return;
  TabNotifier& tabs = scope->read(tabProvider);
  if (tab_ >= 0 && tab_ != tabs.state() && !behind_)
    tabs.set(tab_);
  SidebarSettings& sidebar = scope->read(sidebarSettingsProvider);
  if (sidebar.state() && !explorePlace())
    sidebar.set(false);
  // While the Explore tab is in front, its news are seen.
  const ExploreNews* news = this->news();
  // The count check skips passes with no news. effective_ is read at this point, not when the pass
  // was queued, so leaving the tab in between marks nothing as seen.
  if (news && news->count() > 0 && effective_ == ExploreTab && !behind_)
    scope->read(exploreSeenProvider).seeAll(news->rooms());
}

void HomeModel::updateTray(Scope& scope)
{
  // The labels are set anew on each call, as a language change reaches the tray through rebuild().
  // The count is the capped one from unread().
  const S& s = scope.read(languageProvider).s();
  TrayItem& tray = scope.read(trayItemProvider);
  tray.setup(s.t(u"Open Quorel"_s, u"باز کردن کورل"_s), s.t(u"Quit Quorel"_s, u"خروج از کورل"_s),
             s.t(u"Quorel"_s, u"کورل"_s));
  tray.setCount(unread());
}

void HomeModel::select(int index)
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  // A new index makes set() emit changed() and run rebuild() before it returns, so effective_ and
  // the addresses gathered below already reflect the switch.
  scope->read(tabProvider).set(index);
  TabTapInputs in;
  in.hasExplore = explorePlace().has_value();
  in.effective = effective_;
  in.showsChatOrSide = roomId_ > 0 || hasSide_;
  in.adsAddress = adsAddress();
  in.exploreAddress = exploreAddress();
  in.exploreNews = exploreNews();
  in.classicExplore = classicExplore();
  const TabTap tap = tabTap(index, in);
  // An empty section means that this tap leaves the stored section as it was.
  if (!tap.section.isEmpty() && scope->has(sharedPrefsProvider))
    rememberSection(scope->read(sharedPrefsProvider), tap.section);
  scope->read(sidebarSettingsProvider).set(false);
  // open() without a key closes the settings page. It comes before appGo(), like the sidebar
  // reset, so the new address meets both already cleared; both also run when the tap leads
  // nowhere.
  scope->read(settingsPageProvider).open();
  if (tap.go)
    appGo(*scope, *tap.go);
}

void HomeModel::closeSettingsPage()
{
  if (Scope* scope = scope_.get())
    scope->read(settingsPageProvider).open();
}

void HomeModel::openMainPanel()
{
  // The quorel:: prefix picks the free function over this member. Its request comes back through
  // openAsked(), which attach() wired to mainPanelAsked(), so the panel opens the same way whoever
  // asks.
  if (Scope* scope = scope_.get())
    quorel::openMainPanel(*scope);
}

void HomeModel::openTrack(const QVariantMap& track)
{
  const std::optional<QString> address =
      trackAddress(track.value(u"room_id"_s).toLongLong(), track.value(u"seq"_s).toLongLong());
  if (Scope* scope = scope_.get(); address && scope)
    appGo(*scope, *address);
}

void HomeModel::go(const QString& address)
{
  if (Scope* scope = scope_.get())
    appGo(*scope, address);
}

void HomeModel::back()
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  NavTrail& trail = scope->read(navTrailProvider);
  if (trail.canGoBack()) {
    // An address that fixes no tab shows the stored one, which would be this tab again: such
    // addresses ("/", a chat) belong to the chats.
    const QStringList& entries = trail.entries();
    // The last entry is the current address, so the one before it is the target: with "/" and
    // "/apps", size 2 gives index 0, which is "/". This relies on canGoBack() being true only when
    // there are two entries or more.
    if (tabOfPath(locationPath(entries.at(entries.size() - 2))) < 0)
      setTabLeaving(*scope, ChatsTab);
    appBack(*scope);
    return;
  }
  // With nothing to go back to, the way out is the path of the highlighted tab, built from the
  // remembered ads and explore addresses. As above, the tab is arranged before navigating, because
  // setTabLeaving() may have to catch the address change.
  const int to = highlightedTab(effective_);
  setTabLeaving(*scope, to);
  appGo(*scope, tabPath(to, adsAddress(), exploreAddress()));
}

void HomeModel::setTabLeaving(Scope& scope, int to)
{
  // While the address still fixes this tab, the stored tab would be set back to it after the
  // next build (the redirect may take a while to change the address): the tab changes once
  // the address has.
  if (tab_ < 0 || behind_) {
    // In both of these cases afterBuild() does not write tab_ over the stored tab, so the new
    // value can go in at once.
    scope.read(tabProvider).set(to);
    return;
  }
  // The scope may be gone when the address changes, hence the guarded pointer; the model as
  // context object drops the connection if the model goes first.
  QPointer<Scope> live(&scope);
  connect(
      &scope.read(routerProvider), &Router::locationChanged, this,
      [live, to](const QString& location) {
        // The connection ends with the first address change, whichever it is. If that address
        // fixes a tab of its own, the stored tab is left to afterBuild().
        if (live && tabOfPath(locationPath(location)) < 0)
          live->read(tabProvider).set(to);
      },
      Qt::SingleShotConnection);
}

void HomeModel::openSaved()
{
  const AccountRepository* account = scope_.read(repositoryProvider);
  ChatRepository* repo = account ? account->get() : nullptr;
  if (!repo)
    return;
  run([repo = QPointer(repo)] { return repo->savedRoom(); },
      [this](qint64 room) {
        // A room id is positive, so 42 leads to "/rooms/42". Zero or less is handled like a failed
        // request and gives the same message.
        if (room > 0)
          appGo(*scope_.get(), u"/rooms/"_s + QString::number(room));
        else
          savedRoomFailed();
      },
      {.busy = false, .failed = [this](const std::exception& e) {
         // ApiError has its own description for the log; other exceptions are logged by their
         // what() text. The user sees one message in both cases.
         if (const auto* api = dynamic_cast<const ApiError*>(&e))
           logFailure(u"saved messages: ", api->describe());
         else
           logFailure(u"saved messages: ", QString::fromUtf8(e.what()));
         savedRoomFailed();
       }});
}

void HomeModel::savedRoomFailed()
{
  // Called from the callbacks of run(), by which time the scope may be gone; then there is nowhere
  // to show the message.
  Scope* scope = scope_.get();
  if (!scope)
    return;
  const S& s = scope->read(languageProvider).s();
  scope->read(toastsProvider)
      .show(s.t(u"Saved Messages could not be opened"_s,
                u"پیام‌های ذخیره‌شده باز نشد"_s));
}

QString HomeModel::badgeText(int count) const
{
  const Language* language = scope_.read(languageProvider);
  // With no language to read, the badge uses the form for isFa() being false.
  return tabBadgeText(count, language && language->isFa());
}

} // namespace quorel
