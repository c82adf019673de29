/*
 * Builds a person's or bot's page from sources that arrive at different times: the cached user
 * row, the room watches, and the server's profile, stories, shared group ids and attach menu
 * entry. Each is kept in a member, and rebuild() derives view_ and the group list from whatever is
 * there so far, then emits infoChanged. begin() runs its setup once, when the person and the scope
 * are known, and load() sends the first requests; the profile's answer decides whether shared
 * groups and the attach entry are asked for. Blocking, stopping and notes patch the page's own
 * profile copy after the server accepts them.
 */
#include "features/roominfo/qml/user_info_model.h"

#include "base/clock.h"
#include "chat/api/members_api.h"
#include "chat/chat_providers.h"
#include "chat/chat_repository.h"
#include "chat/lock_state.h"
#include "chat/repository_provider.h"
#include "features/chat/chat_header.h"
#include "features/chat/secret_ui.h"
#include "features/composer/attach_menu.h"
#include "features/resolve/deep_links.h"
#include "features/roominfo/info_actions.h"
#include "features/rooms/rooms_rules.h"
#include "features/stories/story_open.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/app_calendar.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "shell/route_facts.h"
#include "shell/windows/mini_app_launch.h"

#include <QClipboard>
#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QUrl>

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

enum Lane : int
{
  ProfileLane = 1,
  StoriesLane,
  CommonLane,
  AttachLane,
  // message() and call() both wait here for the direct chat, so the later press replaces the
  // earlier and only one of them navigates.
  RoomLane,
  BlockLane,
  NoteLane,
  BotLane,
  AddBotLane,
};

// Null both without a scope and without a repository, so callers need a single check.
ChatRepository* repositoryOf(Scope* scope)
{
  return scope ? scope->read(repositoryProvider).get() : nullptr;
}

/// A bot's address opens only over https or on the account's own server.
bool openable(const QString& address, const QString& server)
{
  const QUrl url(address);
  // A bare path such as "/app" has no host and is refused, so a caller has to make it absolute
  // first.
  if (!url.isValid() || url.host().isEmpty())
    return false;
  if (url.scheme() == u"https")
    return true;
  const QUrl own(server);
  // Scheme, host and port must all match. port() is -1 when none is written, so two addresses that
  // both leave it out agree.
  return url.scheme() == own.scheme() && url.host() == own.host() && url.port() == own.port();
}

} // namespace

UserInfoModel::UserInfoModel(QObject* parent)
    : ScreenModel(parent)
{}

UserInfoModel::~UserInfoModel() = default;

void UserInfoModel::attach(Scope& scope)
{
  // The base class goes first, because load() and rebuild() read scope_, not the parameter.
  ScreenModel::attach(scope);
  begin(scope);
}

void UserInfoModel::setUserIdValue(double v)
{
  // The person is fixed once the page has started: the watches, the requests and the stored
  // answers all belong to that id, and nothing here resets them.
  if (userId_ == qint64(v) || started_)
    return;
  userId_ = qint64(v);
  emit inputsChanged();
  if (Scope* scope = scope_.get())
    begin(*scope);
}

void UserInfoModel::setRoomIdValue(double v)
{
  if (roomId_ == qint64(v))
    return;
  roomId_ = qint64(v);
  emit inputsChanged();
  // A page given its room after it started follows the new room.
  if (Scope* scope = scope_.get(); scope && started_) {
    watchRoom(*scope);
    // The old room's row has just been dropped, so the page is told now instead of when the new
    // row arrives.
    rebuild();
  }
}

void UserInfoModel::watchRoom(Scope& scope)
{
  // Cleared before anything else, so the former room's values never stand beside the new id; with
  // id 0 the page simply has no room.
  room_.reset();
  roomWatch_.reset();
  if (roomId_ == 0)
    return;
  roomWatch_ = scope.read(roomProvider, roomId_);
  if (db::Watch<std::optional<db::Room>>* w = roomWatch_->watch())
    w->subscribe(this, [this, room = roomId_](const std::optional<db::Room>& row) {
      // The callback remembers the id it was made for. If the page has moved from room 7 to room
      // 9, a late row of room 7 is ignored.
      if (room != roomId_)
        return;
      room_ = row;
      rebuild();
    });
}

void UserInfoModel::begin(Scope& scope)
{
  // One page shows one person: it starts once, when both the person and the window are known.
  if (started_ || userId_ == 0)
    return;
  // Set before connecting and loading, so a later call cannot double the subscriptions or the
  // requests.
  started_ = true;
  connect(&scope.read(languageProvider), &Language::changed, this, &UserInfoModel::rebuild);
  connect(&scope.read(calendarProvider), &CalendarState::changed, this, &UserInfoModel::rebuild);
  connect(&scope.read(lockStateProvider), &LockState::changed, this, &UserInfoModel::rebuild);
  userWatch_ = scope.read(userProvider, userId_);
  if (db::Watch<std::optional<db::User>>* w = userWatch_->watch())
    w->subscribe(this, [this](const std::optional<db::User>& row) {
      row_ = row;
      rebuild();
    });
  // A room id set before the start was only stored by setRoomIdValue(); its watch begins here.
  watchRoom(scope);
  if (db::Watch<QList<db::Room>>* w = scope.read(roomsProvider).watch())
    w->subscribe(this, [this](const QList<db::Room>& rows) {
      rooms_ = rows;
      rebuild();
    });
  // No rebuild here: allRooms_ is read only when the user picks a chat for the bot, in
  // botChatChoices() and addBotTo(), and nothing that rebuild() derives uses it.
  if (db::Watch<QList<db::Room>>* w = scope.read(allRoomsProvider).watch())
    w->subscribe(this, [this](const QList<db::Room>& rows) { allRooms_ = rows; });
  load();
  // Shows what the cached row already gives while the requests are under way.
  rebuild();
}

void UserInfoModel::load()
{
  UsersApi* users = scope_.read(usersApiProvider);
  ChatRepository* repo = repositoryOf(scope_.get());
  // Without the API or a repository nothing is requested, and the page stays with its local data.
  if (!users || !repo)
    return;
  // The profile and the stories, side by side; a failure of either leaves the page as it is.
  run(
      [users, user = userId_, owner = QPointer<QObject>(this)]() -> QCoro::Task<QJsonObject> {
        const UserRecord record = co_await users->user(user, owner);
        co_return record.record;
      },
      [this](const QJsonObject& record) {
        // The order matters: rebuild() has to turn the new profile into view_ before view_.bot and
        // view_.commonGroups are tested below.
        profile_ = record;
        rebuild();
        if (view_.bot)
          loadAttachEntry();
        if (view_.commonGroups) {
          UsersApi* api = scope_.read(usersApiProvider);
          if (!api)
            return;
          // A second call started from the first one's result. It has its own lane, so neither
          // replaces the other.
          run(
              [api, user = userId_,
               owner = QPointer<QObject>(this)]() -> QCoro::Task<QList<qint64>> {
                co_return co_await api->commonGroups(user, owner);
              },
              [this](const QList<qint64>& ids) {
                // commonIds_ stays unset until this answer, which is how rebuild() tells "not
                // known yet" from a list of ids.
                commonIds_ = ids;
                rebuild();
              },
              {.busy = false, .failed = [](const std::exception&) {}, .lane = CommonLane});
        }
      },
      {.busy = false, .failed = [](const std::exception&) {}, .lane = ProfileLane});
  // The link maker is built from the server address before the coroutine starts, so the coroutine
  // does not need the repository afterwards.
  run(
      [users, user = userId_, link = mediaLinkOn(repo->server()),
       clock = scope_.read(clockProvider),
       owner = QPointer<QObject>(this)]() -> QCoro::Task<QList<StoryItem>> {
        co_return co_await users->userStories(user, link, *clock, owner);
      },
      [this](const QList<StoryItem>& stories) {
        stories_ = stories;
        rebuild();
      },
      {.busy = false, .failed = [](const std::exception&) {}, .lane = StoriesLane});
}

void UserInfoModel::loadAttachEntry()
{
  Scope* scope = scope_.get();
  // Held weakly: the repository may go away while the entry is being fetched, and its links are
  // then left as the server sent them.
  const QPointer<ChatRepository> repo = repositoryOf(scope);
  UsersApi* users = scope_.read(usersApiProvider);
  if (!repo || !users)
    return;
  run(
      [users, repo, bot = userId_,
       owner = QPointer<QObject>(this)]() -> QCoro::Task<AttachMenuBot> {
        AttachMenuBot entry = co_await users->attachMenuBot(bot, owner);
        // Its links made absolute against the account's server.
        if (repo) {
          // Empty and absent links are passed over, so it can still be seen that there is none.
          if (!entry.url.isEmpty())
            entry.url = repo->absolute(entry.url);
          if (entry.avatarUrl)
            entry.avatarUrl = repo->absolute(*entry.avatarUrl);
          if (entry.iconUrl)
            entry.iconUrl = repo->absolute(*entry.iconUrl);
        }
        // When the answer names no bot, the one asked about is filled in, so the entry later
        // handed to toggleAttachBot() says which bot it is for.
        if (!entry.botId)
          entry.botId = bot;
        co_return entry;
      },
      [this](const AttachMenuBot& entry) {
        attach_ = entry;
        rebuild();
      },
      {.busy = false,
       .failed =
           [this](const std::exception&) {
             // Unlike the other requests, a failure here clears the old result; setInAttachMenu()
             // does nothing until an entry is there again.
             attach_.reset();
             rebuild();
           },
       .lane = AttachLane});
}

void UserInfoModel::rebuild()
{
  Scope* scope = scope_.get();
  const S* s = language();
  // Without a scope or a language the last view stays as it is, and no signal is sent.
  if (!scope || !s)
    return;
  ChatRepository* repo = repositoryOf(scope);
  roominfo::UserInfoInputs in{
      .userId = userId_, .me = repo ? repo->myId() : 0, .profile = profile_, .row = row_};
  // Formatted here because the text needs the user's calendar and the current time, neither of
  // which userInfoView() is given. Before the profile arrives there is no last-seen text.
  if (profile_)
    in.lastSeen = lastSeenText(scope->read(calendarProvider).value(),
                               profile_->value(u"last_seen_at"_s).toVariant(),
                               scope->read(clockProvider).now());
  in.protectedBot = repo && repo->protectedBots().contains(userId_);
  view_ = roominfo::userInfoView(in, *s);

  // Emptied first, so a rebuild that skips the block below leaves no groups from an earlier one.
  commonGroups_.clear();
  commonTitle_.clear();
  commonShowAll_ = false;
  if (view_.commonGroups && commonIds_) {
    // The ids and the local rooms arrive in either order, and each arrival comes through here
    // again. Ids [4, 9, 2] with only rooms 2 and 4 known locally give 4, then 2.
    const roominfo::CommonGroups groups = roominfo::commonGroups(*commonIds_, rooms_, expanded_);
    for (const db::Room& r : groups.shown) {
      const std::optional<QString> link = rooms::roomAvatar(r);
      commonGroups_.append(QVariantMap{
          {u"roomId"_s, double(r.id)},
          {u"name"_s, r.name},
          {u"kind"_s, r.type},
          {u"avatarUrl"_s, link && !link->isEmpty() && repo ? repo->absolute(*link) : QString()},
          {u"members"_s,
           s->t(s->count(r.memberCount) + u" members"_s, s->count(r.memberCount) + u" عضو"_s)}});
    }
    // The title counts the groups found, not those listed: with seven found and the list not
    // expanded, five are shown under a title that says 7.
    if (groups.count > 0)
      commonTitle_ = s->t(u"Groups in common ("_s, u"گروه\u200Cهای مشترک ("_s) +
                     s->count(groups.count) + u")"_s;
    commonShowAll_ = groups.showAll;
  }
  emit infoChanged();
}

QString UserInfoModel::pageTitle() const
{
  const S* s = language();
  if (!s)
    return {};
  // A page that was given a room is titled for the chat, one without a room for the person.
  return roomId_ != 0 ? s->t(u"Chat info"_s, u"اطلاعات گفتگو"_s)
                      : s->t(u"User info"_s, u"اطلاعات کاربر"_s);
}

QString UserInfoModel::avatarUrl() const
{
  ChatRepository* repo = repositoryOf(scope_.get());
  return repo && !view_.avatar.isEmpty() ? repo->absolute(view_.avatar) : QString();
}

QVariantList UserInfoModel::userMenu() const
{
  QVariantList out;
  const S* s = language();
  if (!s || !view_.moreMenu)
    return out;
  out.append(QVariantMap{{u"id"_s, u"copyLink"_s},
                         {u"label"_s, s->t(u"Copy link"_s, u"کپی لینک"_s)},
                         {u"icon"_s, u"link"_s}});
  // The user's own menu ends after the link, as blocking and reporting apply to other people.
  if (view_.me)
    return out;
  // One entry or the other, by the current state; only blocking is marked as dangerous.
  if (view_.blocked)
    out.append(QVariantMap{{u"id"_s, u"unblock"_s},
                           {u"label"_s, s->t(u"Unblock"_s, u"رفع مسدودی"_s)},
                           {u"icon"_s, u"block"_s}});
  else
    out.append(QVariantMap{{u"id"_s, u"block"_s},
                           {u"label"_s, s->t(u"Block"_s, u"مسدود کردن"_s)},
                           {u"icon"_s, u"block"_s},
                           {u"danger"_s, true}});
  out.append(QVariantMap{{u"id"_s, u"report"_s},
                         {u"label"_s, s->t(u"Report user"_s, u"گزارش کاربر"_s)},
                         {u"icon"_s, u"flag"_s},
                         {u"danger"_s, true}});
  return out;
}

void UserInfoModel::toast(const QString& text)
{
  if (Toasts* toasts = scope_.read(toastsProvider))
    toasts->show(text);
}

template <class Then> void UserInfoModel::withRoom(int lane, Then then)
{
  // With a room at hand `then` runs at once, inside this call. Otherwise it runs after the direct
  // chat has been opened, and not at all if that fails, so callers must not count on it having run
  // when withRoom() returns.
  if (roomId_ != 0) {
    then(roomId_);
    return;
  }
  const QPointer<ChatRepository> repo = repositoryOf(scope_.get());
  if (!repo)
    return;
  run(
      [repo, user = userId_]() -> QCoro::Task<qint64> {
        // Thrown instead of returning some id, so the failure path shows its toast and `then`
        // never gets a room that does not exist.
        if (!repo)
          throw std::runtime_error("signed out");
        co_return co_await repo->openDirect(user);
      },
      [then](qint64 room) { then(room); },
      {.busy = false,
       .failed =
           [this](const std::exception&) {
             if (const S* s = language())
               toast(roominfo::somethingWrong(*s));
           },
       .lane = lane});
}

void UserInfoModel::message()
{
  withRoom(RoomLane, [this](qint64 room) {
    // The scope is looked up again here, as opening the direct chat takes time and the page may
    // have lost it meanwhile.
    if (Scope* scope = scope_.get())
      appGo(*scope, u"/rooms/"_s + QString::number(room));
  });
}

void UserInfoModel::call()
{
  if (!view_.callButton)
    return;
  withRoom(RoomLane, [this](qint64 room) {
    if (Scope* scope = scope_.get())
      appGo(*scope, callPath(room, false));
  });
}

void UserInfoModel::secretChat(QObject* context)
{
  // Needs no withRoom(): the secret chat is started from the person's id, whether or not the page
  // has a room.
  if (Scope* scope = scope_.get(); scope && view_.secretButton)
    startSecretChat(QPointer<Scope>(scope), QPointer<QObject>(context), userId_);
}

void UserInfoModel::openProfile()
{
  if (Scope* scope = scope_.get())
    openPersonProfile(*scope, userId_);
}

bool UserInfoModel::storiesUnseen() const
{
  // Also false when there are no stories.
  return std::any_of(stories_.cbegin(), stories_.cend(),
                     [](const StoryItem& story) { return !story.seen; });
}

void UserInfoModel::openStories()
{
  Scope* scope = scope_.get();
  if (!scope || stories_.isEmpty())
    return;
  // Made from the stories load() has already brought, so opening them sends no request from here.
  StoryGroup group = StoryGroup::of(userId_, view_.name, stories_);
  // Replaces the group's picture only when there is an address; otherwise the group keeps what
  // StoryGroup::of() gave it.
  if (const QString avatar = avatarUrl(); !avatar.isEmpty())
    group.avatarUrl = avatar;
  // The qualified name is needed: inside this class a plain openStories would find this method,
  // which hides the free function.
  quorel::openStories(*scope, {std::move(group)}, 0);
}

void UserInfoModel::copyLink()
{
  Scope* scope = scope_.get();
  const S* s = language();
  if (!scope || !s)
    return;
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setText(webAppLink(scope->read(routeFactsProvider).userPath(userId_)));
  toast(s->t(u"Link copied"_s, u"لینک کپی شد"_s));
}

void UserInfoModel::copyPhone()
{
  const S* s = language();
  if (!s || view_.phone.isEmpty())
    return;
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setText(view_.phone);
  toast(s->t(u"Copied to clipboard"_s, u"کپی شد"_s));
}

void UserInfoModel::setBlocked(bool blocked)
{
  Scope* scope = scope_.get();
  UsersApi* users = scope_.read(usersApiProvider);
  // The repository is not used below; its presence is only a condition for sending the request.
  if (!scope || !users || !repositoryOf(scope))
    return;
  run(
      [users, user = userId_, blocked, scope = QPointer<Scope>(scope),
       owner = QPointer<QObject>(this)]() -> QCoro::Task<> {
        // The refresh that follows happens only after the server has accepted the change, and only
        // for a record the scope already holds, so none is created just to be refreshed. The scope
        // is a weak pointer because it may end during this wait.
        co_await users->setBlocked(user, blocked, owner);
        // Other screens read the person's record again.
        if (scope && scope->has(profileProvider, user))
          scope->read(profileProvider, user)->refresh();
      },
      [this, blocked] {
        // Patches the page's copy instead of fetching the profile again; the rebuild then swaps
        // the Block and Unblock entries of userMenu().
        profile_ = roominfo::withKey(profile_.value_or(QJsonObject()), u"blocked"_s, blocked);
        rebuild();
        if (const S* s = language())
          toast(blocked ? s->t(u"Blocked"_s, u"مسدود شد"_s)
                        : s->t(u"Unblocked"_s, u"مسدودی برداشته شد"_s));
      },
      {.busy = false,
       .failed =
           [this](const std::exception&) {
             if (const S* s = language())
               toast(roominfo::somethingWrong(*s));
           },
       .lane = BlockLane});
}

QString UserInfoModel::blockQuestion() const
{
  const S* s = language();
  if (!s)
    return {};
  // Each language builds its whole sentence, since the name stands after the verb in English and
  // first in Persian.
  return s->t(u"Block "_s + view_.name + u"? They will no longer be able to message or call you."_s,
              view_.name + u" مسدود شود؟ دیگر نمی\u200Cتواند به شما پیام بدهد یا تماس بگیرد."_s);
}

void UserInfoModel::saveNote(const QString& text)
{
  UsersApi* users = scope_.read(usersApiProvider);
  ChatRepository* repo = repositoryOf(scope_.get());
  if (!users || !repo)
    return;
  // The trimmed text is both sent and kept, so the page shows what was saved: "  hi " becomes
  // "hi", and a note of spaces alone becomes "".
  const QString note = text.trimmed();
  run(
      [users, user = userId_, note, owner = QPointer<QObject>(this)]() -> QCoro::Task<> {
        co_await users->setUserNote(user, note, owner);
      },
      [this, note] {
        profile_ = roominfo::withKey(profile_.value_or(QJsonObject()), u"note"_s, note);
        rebuild();
      },
      {.busy = false,
       .failed =
           [this](const std::exception&) {
             if (const S* s = language())
               toast(roominfo::somethingWrong(*s));
           },
       .lane = NoteLane});
}

void UserInfoModel::setStopped(bool stopped)
{
  Scope* scope = scope_.get();
  if (!scope || !view_.stopRow)
    return;
  run([scope = QPointer<Scope>(scope), bot = userId_,
       stopped]() -> QCoro::Task<> { co_await setBotStopped(scope, bot, stopped); },
      [this, stopped] {
        // A stopped bot is kept under the same key as a blocked person, so view_.blocked serves
        // both pages.
        profile_ = roominfo::withKey(profile_.value_or(QJsonObject()), u"blocked"_s, stopped);
        rebuild();
        if (const S* s = language())
          toast(stopped ? s->t(u"Bot stopped"_s, u"ربات متوقف شد"_s)
                        : s->t(u"Bot restarted"_s, u"ربات دوباره راه افتاد"_s));
      },
      {.busy = false,
       .failed =
           [this](const std::exception&) {
             if (const S* s = language())
               toast(roominfo::somethingWrong(*s));
           },
       .lane = BotLane});
}

void UserInfoModel::showAllGroups()
{
  // Never set back to false here, so the list stays expanded through later rebuilds.
  expanded_ = true;
  rebuild();
}

void UserInfoModel::openGroup(double roomId)
{
  // The cast keeps a large id in plain digits; number() on the double itself would switch to
  // exponent form from 1000000 up.
  if (Scope* scope = scope_.get(); scope && roomId > 0)
    appGo(*scope, u"/rooms/"_s + QString::number(qint64(roomId)));
}

void UserInfoModel::openBotApp()
{
  Scope* scope = scope_.get();
  ChatRepository* repo = repositoryOf(scope);
  if (!scope || !repo || view_.mainApp.isEmpty())
    return;
  // A path is on the account's server; anything else is taken as it is.
  const QString url =
      view_.mainApp.startsWith(u'/') ? repo->absolute(view_.mainApp) : view_.mainApp;
  // Tested after the path has been resolved: "/app" has its server by now, while a plain http
  // address on another host ends here and nothing opens.
  if (!openable(url, repo->server()))
    return;
  // The name is used only when the profile holds it as a string; a missing or differently typed
  // value gives an empty name.
  const QJsonValue name = profile_ ? profile_->value(u"display_name"_s) : QJsonValue();
  openMiniApp(*scope, {.botId = userId_,
                       .url = url,
                       .botName = name.isString() ? name.toString() : QString(),
                       .roomId = std::nullopt,
                       .from = MiniAppFrom::link});
}

void UserInfoModel::setInAttachMenu(bool added)
{
  Scope* scope = scope_.get();
  if (!scope || !attach_)
    return;
  // The entry is copied into the coroutine, because attach_ may be replaced or cleared while the
  // call is waiting.
  run(
      [scope = QPointer<Scope>(scope), entry = *attach_, added]() -> QCoro::Task<bool> {
        if (!scope)
          co_return false;
        co_return co_await toggleAttachBot(*scope, entry, added);
      },
      [this](bool changed) {
        // After a change the entry is read from the server again instead of being flipped locally,
        // so the switch shows the state stored there.
        if (changed)
          loadAttachEntry();
        else
          emit infoChanged(); // the switch goes back to the entry's value
      },
      {.busy = false, .failed = [this](const std::exception&) { emit infoChanged(); }});
}

QVariantList UserInfoModel::botChatChoices()
{
  QVariantList out;
  const S* s = language();
  if (!s || !view_.bot)
    return out;
  // With no profile an empty object is passed, which leaves both groups and channels allowed.
  const roominfo::BotJoin join = roominfo::botJoin(profile_.value_or(QJsonObject()));
  const QList<db::Room> candidates = roominfo::botChatCandidates(allRooms_, join);
  if (candidates.isEmpty()) {
    // An empty result for a bot has thus already been explained to the user by the toast.
    toast(roominfo::noBotChatText(join, *s));
    return out;
  }
  // The ids go out as strings, and addBotTo() parses them back.
  for (const db::Room& r : candidates)
    out.append(QVariantMap{{u"id"_s, QString::number(r.id)},
                           {u"label"_s, r.name},
                           {u"icon"_s, r.type == u"channel" ? u"campaign"_s : u"groups"_s}});
  return out;
}

QString UserInfoModel::botChatHeader() const
{
  const S* s = language();
  return s ? s->t(u"Add "_s + view_.name + u" to"_s, u"افزودن "_s + view_.name + u" به"_s)
           : QString();
}

void UserInfoModel::addBotTo(const QString& roomId)
{
  bool ok = false;
  const qint64 id = roomId.toLongLong(&ok);
  // Only a room in the local list is accepted, which also supplies the type and the name needed
  // below.
  const auto it = std::find_if(allRooms_.cbegin(), allRooms_.cend(),
                               [id](const db::Room& r) { return r.id == id; });
  MembersApi* members = scope_.read(membersApiProvider);
  if (!ok || it == allRooms_.cend() || !members)
    return;
  // Type and name are copied now, since `it` points into allRooms_, which the watch may replace
  // while the calls are waiting.
  const bool channel = it->type == u"channel";
  const QString name = it->name;
  run(
      [members, room = id, bot = userId_, channel,
       owner = QPointer<QObject>(this)]() -> QCoro::Task<> {
        // Those the room could not take are not reported here. (The list is named: a braced
        // list inside a co_await trips gcc.)
        const QList<qint64> ids{bot};
        // Adding comes before the role, which is given to a member of the room. Groups stop after
        // this step; in a channel the bot is then made an admin.
        co_await members->addMembers(room, ids, owner);
        if (channel)
          co_await members->setRole(room, bot, u"admin"_s, owner);
      },
      [this, name] {
        if (const S* s = language())
          toast(s->t(u"Added to "_s + name, u"به «"_s + name + u"» اضافه شد"_s));
      },
      {.busy = false,
       .failed =
           [this](const std::exception&) {
             if (const S* s = language())
               toast(roominfo::somethingWrong(*s));
           },
       .lane = AddBotLane});
}

} // namespace quorel
