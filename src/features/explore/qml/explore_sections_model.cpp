/*
 * Backs the Explore tab's menu, its section pane and the strip of communities. An address is
 * parsed into a location, and the rows, keys, paddings and texts are derived from that location by
 * the explore helpers. The menu parses again on each read, while the section pane keeps its parsed
 * location and renews it on attach and on a new address. Moves go out through the router and do
 * not touch the stored address, which changes only through setAddress. The strip works
 * differently: it loads its rooms on attach, for the topic it holds at that moment.
 */
#include "features/explore/qml/explore_sections_model.h"

#include "account/session_notifier.h"
#include "base/log.h"
#include "base/scope.h"
#include "chat/api/explore_api.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "features/explore/explore_paths.h"
#include "features/explore/explore_sections.h"
#include "features/home/home_state.h"
#include "kit/nav_trail.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "net/api_error.h"
#include "shell/route_facts.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

ExploreLocation exploreSectionsRead(Scope* scope, const QString& address)
{
  const RouteFacts none;
  // The provider is asked for with has() first, and default facts stand in when there is no scope
  // or no provider. This lets an address be parsed before the model is attached.
  const RouteFacts* facts =
      scope && scope->has(routeFactsProvider) ? &scope->read(routeFactsProvider) : nullptr;
  return ExploreLocation::parse(address.isEmpty() ? u"/explore"_s : address, facts ? *facts : none);
}

// No scope, no session provider, no session and a profile id of 0 or below all give nullopt, so
// callers have a single signed-out case to handle.
std::optional<qint64> exploreSectionsMe(Scope* scope)
{
  if (!scope || !scope->has(sessionProvider))
    return std::nullopt;
  const std::optional<Session>& session = scope->read(sessionProvider).session();
  if (!session || session->profile.id <= 0)
    return std::nullopt;
  return session->profile.id;
}

} // namespace

void openMyProfile(Scope& scope)
{
  const std::optional<qint64> me = exploreSectionsMe(&scope);
  if (!me)
    return;
  appGo(scope, scope.read(routeFactsProvider).userPath(*me));
}

// ---- the wide menu ----

ExploreMenuModel::ExploreMenuModel(QObject* parent)
    : ScreenModel(parent)
{}

void ExploreMenuModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // The rows depend on who is signed in and on the language, and neither is stored here. Passing
  // on both signals is what makes QML build the rows and the title again.
  connect(&scope.read(sessionProvider), &SessionNotifier::changed, this, &ScreenModel::changed);
  connect(&scope.read(languageProvider), &Language::changed, this, &ScreenModel::changed);
  emit changed();
}

void ExploreMenuModel::setAddress(const QString& address)
{
  if (address == address_)
    return;
  address_ = address;
  emit changed();
}

ExploreLocation ExploreMenuModel::location() const
{
  // Parsed on each call and not kept, so rows() and tap() work with the route facts of that
  // moment.
  return exploreSectionsRead(scope_.get(), address_);
}

std::optional<qint64> ExploreMenuModel::me() const
{
  return exploreSectionsMe(scope_.get());
}

QVariantList ExploreMenuModel::rows() const
{
  const S* s = language();
  if (!s)
    return {};
  QVariantList out;
  for (const explore::MenuRow& row : explore::menuRows(location(), me(), *s))
    out.append(QVariantMap{{u"key"_s, row.key},
                           {u"label"_s, row.label},
                           {u"icon"_s, row.icon},
                           {u"variant"_s, row.variant},
                           {u"selected"_s, row.selected},
                           {u"dividerAfter"_s, row.dividerAfter}});
  return out;
}

QString ExploreMenuModel::title() const
{
  const S* s = language();
  return s ? s->t(u"Explore"_s, u"شبکه"_s) : QString();
}

void ExploreMenuModel::tap(const QString& key)
{
  Scope* scope = scope_.get();
  const S* s = language();
  if (!scope || !s)
    return;
  // The rows are built afresh and searched by key, so a tap on a row that the current address or
  // account no longer offers does nothing.
  for (const explore::MenuRow& row : explore::menuRows(location(), me(), *s)) {
    if (row.key != key)
      continue;
    // The actions return from the function, so only the first row with the key acts.
    switch (row.action) {
    case explore::MenuAction::go:
      appGo(*scope, row.go);
      return;
    case explore::MenuAction::myProfile:
      openMyProfile();
      return;
    case explore::MenuAction::saved:
      openSaved();
      return;
    case explore::MenuAction::topics:
      emit chooseTopics();
      return;
    }
  }
}

void ExploreMenuModel::openMyProfile()
{
  // The qualifier is needed: inside the class the member of the same name hides the free function.
  if (Scope* scope = scope_.get())
    quorel::openMyProfile(*scope);
}

void ExploreMenuModel::openSaved()
{
  const AccountRepository* account = scope_.read(repositoryProvider);
  ChatRepository* repo = account ? account->get() : nullptr;
  if (!repo)
    return;
  // Looks up the scope and the language when it runs, not when it is created, since the load may
  // end much later. It serves both a thrown error and an answer without a usable id.
  const auto failed = [this] {
    Scope* scope = scope_.get();
    const S* s = language();
    if (scope && s)
      scope->read(toastsProvider)
          .show(s->t(u"Saved Messages could not be opened"_s,
                     u"پیام‌های ذخیره‌شده باز نشد"_s));
  };
  run([repo = QPointer(repo)] { return repo->savedRoom(); },
      [this, failed](qint64 room) {
        // A room id of 0 or below counts as a failure and shows the toast, so "/rooms/0" is never
        // opened.
        if (room > 0)
          appGo(*scope_.get(), u"/rooms/"_s + QString::number(room));
        else
          failed();
      },
      {.busy = false, .failed = [failed](const std::exception& e) {
         // An ApiError is logged by its own description, other exceptions by what(). The user gets
         // the same toast either way.
         if (const auto* api = dynamic_cast<const ApiError*>(&e))
           logFailure(u"saved messages: ", api->describe());
         else
           logFailure(u"saved messages: ", QString::fromUtf8(e.what()));
         failed();
       }});
}

// ---- a section or place in the explore pane ----

ExploreSectionModel::ExploreSectionModel(QObject* parent)
    : ScreenModel(parent)
{}

void ExploreSectionModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  connect(&scope.read(languageProvider), &Language::changed, this, &ScreenModel::changed);
  // Must follow the base attach. An address set earlier was parsed with default facts and was not
  // recorded; this call parses it again with the window's facts and records it. It also emits
  // changed, so attach does not.
  read();
}

void ExploreSectionModel::setAddress(const QString& address)
{
  if (address == address_)
    return;
  address_ = address;
  read();
}

void ExploreSectionModel::setPhone(bool phone)
{
  // The layout has no part in the location, so a change here emits changed without parsing or
  // recording again.
  if (phone == phone_)
    return;
  phone_ = phone;
  emit changed();
}

void ExploreSectionModel::setBottomInset(qreal inset)
{
  // A relative comparison ignores differences that are only rounding noise. Zero matches only
  // zero, so a step from 0 to 34 passes.
  if (qFuzzyCompare(inset, bottomInset_))
    return;
  bottomInset_ = inset;
  emit changed();
}

void ExploreSectionModel::read()
{
  Scope* scope = scope_.get();
  // The location is replaced before it is recorded and before changed goes out, because the
  // recording and the getters that QML then reads both use at_.
  at_ = exploreSectionsRead(scope, address_);
  if (scope)
    explore::recordSection(*scope, at_);
  emit changed();
}

QString ExploreSectionModel::view() const
{
  return exploreViewName(at_.view);
}

QString ExploreSectionModel::content() const
{
  // There is no default case, so a compiler that warns about unhandled enumerators can point out a
  // new one. Until it gets a case, it would read as "page".
  switch (explore::paneContent(at_.view)) {
  case explore::PaneContent::communities:
    return u"communities"_s;
  case explore::PaneContent::timeline:
    return u"timeline"_s;
  case explore::PaneContent::page:
    break;
  }
  return u"page"_s;
}

QString ExploreSectionModel::paneKey() const
{
  return explore::paneKey(at_);
}

QString ExploreSectionModel::listKey() const
{
  // Communities alone has a key of its own here; all other views, place pages included, take the
  // timeline key.
  return at_.view == ExploreView::communities ? explore::communitiesKey(at_.topic)
                                              : explore::timelineKey(at_);
}

qreal ExploreSectionModel::topPadding() const
{
  return explore::timelineTopPadding(phone_, following());
}

qreal ExploreSectionModel::bottomPadding() const
{
  return explore::timelineBottomPadding(phone_, bottomInset_);
}

bool ExploreSectionModel::interestsCard() const
{
  return at_.view == ExploreView::forYou && at_.topic.isEmpty();
}

int ExploreSectionModel::groupsCardAfter() const
{
  return explore::kGroupsCardAfter;
}

QString ExploreSectionModel::groupsLine() const
{
  const S* s = language();
  return s ? explore::groupsCardLine(*s, at_.topic) : QString();
}

QString ExploreSectionModel::emptyText() const
{
  const S* s = language();
  return s ? explore::emptyText(*s, following()) : QString();
}

QString ExploreSectionModel::pagePlace() const
{
  return explore::pagePlace(at_.view);
}

QString ExploreSectionModel::pageIdentity() const
{
  return explore::pageIdentity(at_);
}

void ExploreSectionModel::go(const QString& path)
{
  // The shared exit for tabs, chips and topic links. It leaves address_ and at_ alone: the pane
  // moves on when the new address comes in through setAddress.
  if (Scope* scope = scope_.get())
    appGo(*scope, path);
}

void ExploreSectionModel::showFollowing(bool following)
{
  go(following ? u"/explore/following"_s : forYouPath(at_.topic));
}

void ExploreSectionModel::pickTopic(const QString& key)
{
  go(forYouPath(key));
}

void ExploreSectionModel::pickCommunityTopic(const QString& key)
{
  go(communitiesPath(key));
}

void ExploreSectionModel::pickBrowseTopic(const QString& key)
{
  go(browsePath(key));
}

void ExploreSectionModel::findCommunities()
{
  go(communitiesPath(at_.topic));
}

void ExploreSectionModel::browse()
{
  go(browsePath(at_.topic));
}

void ExploreSectionModel::openRoom(double id)
{
  // The id arrives as a double, the number type of QML's JavaScript, which holds whole numbers
  // exactly up to 2^53. The test drops 0, negative numbers and NaN before the cast to qint64.
  if (Scope* scope = scope_.get(); scope && id > 0)
    appGo(*scope, scope->read(routeFactsProvider).roomPath(qint64(id)));
}

void ExploreSectionModel::back()
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  // Only the number of entries in the trail is passed on: with 1 entry there is no earlier address
  // to return to, so the chats tab is shown, and with 2 the router steps back.
  if (explore::backToChats(scope->read(navTrailProvider).entries().size()))
    showChatsTab(*scope);
  else
    appBack(*scope);
}

void ExploreSectionModel::close()
{
  // The second argument is the place to land when there is no address to go back to, as when the
  // pane was the first thing opened.
  if (Scope* scope = scope_.get())
    appBack(*scope, u"/explore"_s);
}

void ExploreSectionModel::pageBack()
{
  // Unlike close(), this passes no fixed path; exploreBack gets the whole scope and picks the
  // target itself.
  if (Scope* scope = scope_.get())
    exploreBack(*scope);
}

// ---- the communities strip ----

StripRoomsModel::StripRoomsModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, &StripRoom::id,
            {{IdRole, "roomId", [](const StripRoom& r) { return QVariant(double(r.id)); }},
             {NameRole, "name", [](const StripRoom& r) { return QVariant(r.name); }},
             {AvatarRole, "avatarUrl", [](const StripRoom& r) { return QVariant(r.avatarUrl); }}})
{}

CommunityStripModel::CommunityStripModel(QObject* parent)
    : ScreenModel(parent)
{}

void CommunityStripModel::setTopic(const QString& topic)
{
  if (topic == topic_)
    return;
  // Changes what "All" opens but starts no load: the rooms stay those of the topic held at attach.
  // The topic therefore has to be set before the strip joins its window.
  topic_ = topic;
  emit changed();
}

void CommunityStripModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  const SessionNotifier* session = scope_.read(sessionProvider);
  ExploreApi* api = scope_.read(exploreApiProvider);
  // Without a session, an API or an account key no request is made, the list stays empty and
  // shown() stays false.
  if (!session || !api || AccountRepository::keyOf(*session).isEmpty())
    return;
  // Loaded once: the communities screen keys its list by topic, so a new topic is a new strip.
  run([api, topic = topic_,
       owner = QPointer<QObject>(this)]() { return api->topicRooms(topic, owner); },
      [this](const QList<TopicRoom>& loaded) {
        // The repository is looked up when the answer arrives, not at attach, as the account may
        // have changed during the request. Without one the avatar links are kept as they came.
        const AccountRepository* account = scope_.read(repositoryProvider);
        const ChatRepository* repo = account ? account->get() : nullptr;
        QList<StripRoom> rooms;
        for (const TopicRoom& room : explore::stripRooms(loaded))
          rooms.append({.id = room.id,
                        .name = room.name,
                        .avatarUrl = repo && !room.avatarUrl.isEmpty()
                                         ? repo->absolute(room.avatarUrl)
                                         : room.avatarUrl});
        // The rows go in before changed is emitted, because shown() reads them. An empty answer
        // leaves shown() false.
        rooms_.setRooms(rooms);
        emit changed();
      },
      {.busy = false, .failed = [](const std::exception&) {}});
}

void CommunityStripModel::open(double id)
{
  // Takes the same kind of double id as ExploreSectionModel::openRoom, here from the roomId role
  // of the strip's list, and applies the same test before the cast.
  if (Scope* scope = scope_.get(); scope && id > 0)
    appGo(*scope, scope->read(routeFactsProvider).roomPath(qint64(id)));
}

void CommunityStripModel::all()
{
  // Reads topic_ at the time of the tap, so it follows a later setTopic even though the listed
  // rooms do not.
  if (Scope* scope = scope_.get())
    appGo(*scope, browsePath(topic_));
}

} // namespace quorel
