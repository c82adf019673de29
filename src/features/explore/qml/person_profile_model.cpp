/*
 * Holds what is known of one person and derives the page's texts, menu and buttons from it on each
 * read. attach() and a new user id lead to begin(), which watches the local row and calls load();
 * load() starts three independent requests that fill user_, channel_ and stories_. Those replies
 * carry the id they were asked for and are dropped if userId_ has moved on. profileChanged covers
 * all the derived values at once, so a change to any state behind them has to emit it. Commands
 * check what they need at the start, and those that outlive an await check again.
 */
#include "features/explore/qml/person_profile_model.h"

#include "account/session_notifier.h"
#include "base/clock.h"
#include "chat/api/explore_api.h"
#include "chat/api/stories_api.h"
#include "chat/chat_providers.h"
#include "chat/chat_repository.h"
#include "features/chatpicker/qml/pick_chats.h"
#include "features/explore/person_profile.h"
#include "features/home/home_rules.h"
#include "features/home/home_state.h"
#include "features/resolve/deep_links.h"
#include "features/settings/settings_state.h"
#include "features/stories/story_open.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "shell/route_facts.h"

#include <QClipboard>
#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QLoggingCategory>

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

Q_LOGGING_CATEGORY(lcPersonProfile, "quorel.profile")

enum PersonLane : int
{
  PersonUserLane = 1,
  // Shared by load() and reloadChannel(), which ask for the same thing and both write channel_.
  // follow() also ends in a channel reply but runs in its own lane.
  PersonChannelLane,
  PersonStoriesLane,
  PersonFollowLane,
  PersonMessageLane,
  PersonNoteLane,
  PersonShareLane,
};

// The common failure text of follow(), saveNote() and share(); message() picks its text by the
// server's status instead.
QString personWrong(const S& s)
{
  return s.t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
}

} // namespace

PersonProfileModel::PersonProfileModel(QObject* parent)
    : ScreenModel(parent)
{}

PersonProfileModel::~PersonProfileModel() = default;

// The connections and the repository watch are made once, guarded by attached_, since a second
// attach would otherwise double them. begin() runs on each attach.
void PersonProfileModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  if (!attached_) {
    attached_ = true;
    // Menu and button labels are built from the language when read, so a language change has to
    // make the page read them again.
    connect(&scope.read(languageProvider), &Language::changed, this,
            &PersonProfileModel::profileChanged);
    // mine() compares with the session's profile id, and the note, menu and buttons follow from
    // it.
    connect(&scope.read(sessionProvider), &SessionNotifier::changed, this,
            &PersonProfileModel::profileChanged);
    // A page made while the session is being replaced waits for the new repository.
    repositoryWait_.watch(scope, this, [this] { load(); });
  }
  begin(scope);
}

// The new id is stored first, because begin() and the id checks in the callbacks read it. Both
// done flags go back to false, so waiting() holds again until the new person's map and channel are
// answered. With an id of 0 or less the page is cleared and begin() starts nothing.
void PersonProfileModel::setUserIdValue(double v)
{
  if (userId_ == qint64(v))
    return;
  userId_ = qint64(v);
  emit inputsChanged();
  // Another person: the page starts over, and what the last one still sends is dropped.
  supersede();
  user_.reset();
  channel_.reset();
  stories_.clear();
  userDone_ = false;
  channelDone_ = false;
  followBusy_ = false;
  row_.reset();
  userWatch_.reset();
  if (Scope* scope = scope_.get())
    begin(*scope);
  emit profileChanged();
}

// This flag, like review, apply and tab below, is only kept for the page to read: no load or
// derived value in this class depends on it, so no request is started and profileChanged is not
// emitted.
void PersonProfileModel::setOwnTab(bool on)
{
  if (on == ownTab_)
    return;
  ownTab_ = on;
  emit inputsChanged();
}

void PersonProfileModel::setReview(bool on)
{
  if (on == review_)
    return;
  review_ = on;
  emit inputsChanged();
}

void PersonProfileModel::setApply(bool on)
{
  if (on == apply_)
    return;
  apply_ = on;
  emit inputsChanged();
}

void PersonProfileModel::setTab(const QString& tab)
{
  if (tab == tab_)
    return;
  tab_ = tab;
  emit inputsChanged();
}

void PersonProfileModel::begin(Scope& scope)
{
  if (userId_ <= 0)
    return;
  userWatch_ = scope.read(userProvider, userId_);
  // The row supplies the online dot and the fallback name, and can arrive before or after the
  // replies of load(). The captured id keeps a row of the previous person out.
  if (db::Watch<std::optional<db::User>>* w = userWatch_->watch())
    w->subscribe(this, [this, id = userId_](const std::optional<db::User>& row) {
      if (id != userId_)
        return;
      row_ = row;
      emit profileChanged();
    });
  load();
}

// Clears nothing before it asks: on a reload the old values stay shown until each reply lands, and
// the done flags stay true, so waiting() does not come back.
void PersonProfileModel::load()
{
  UsersApi* users = scope_.read(usersApiProvider);
  // Asked for before the early return, so that repositoryWait_ learns of a load that found no
  // repository and can run it later.
  ChatRepository* repo = repositoryWait_.repository(scope_.get(), userId_ > 0);
  if (!users || !repo || userId_ <= 0)
    return;
  const qint64 id = userId_;
  const QPointer<QObject> owner(this);
  run(
      [users, id, owner]() -> QCoro::Task<QJsonObject> {
        const UserRecord record = co_await users->user(id, owner);
        co_return record.record;
      },
      [this, id](const QJsonObject& record) {
        if (id != userId_)
          return;
        user_ = record;
        userDone_ = true;
        emit profileChanged();
      },
      {.busy = false,
       .failed =
           [this, id](const std::exception&) {
             // A failure must end the wait too, or waiting() would stay true for good. user_ is
             // left alone, so a failed reload keeps the map from the earlier one.
             if (id != userId_)
               return;
             userDone_ = true;
             emit profileChanged();
           },
       .lane = PersonUserLane});
  // Separate from the map's request: if one fails, the other can still fill its part of the page.
  run([users, id,
       owner]() -> QCoro::Task<ChannelInfo> { co_return co_await users->userChannel(id, owner); },
      [this, id](const ChannelInfo& channel) {
        if (id != userId_)
          return;
        channel_ = channel;
        channelDone_ = true;
        emit profileChanged();
      },
      {.busy = false,
       .failed =
           [this, id](const std::exception&) {
             if (id != userId_)
               return;
             channelDone_ = true;
             emit profileChanged();
           },
       .lane = PersonChannelLane});
  // The media link and the clock are taken while the closure is built, so the request itself does
  // not touch the repository. Stories have no done flag, as waiting() looks only at the map and
  // the channel; a failed reload keeps the earlier stories.
  run(
      [users, id, link = mediaLinkOn(repo->server()), clock = scope_.read(clockProvider),
       owner]() -> QCoro::Task<QList<StoryItem>> {
        co_return co_await users->userStories(id, link, *clock, owner);
      },
      [this, id](const QList<StoryItem>& stories) {
        if (id != userId_)
          return;
        stories_ = stories;
        emit profileChanged();
      },
      {.busy = false, .failed = [](const std::exception&) {}, .lane = PersonStoriesLane});
}

bool PersonProfileModel::storiesUnseen() const
{
  return std::any_of(stories_.cbegin(), stories_.cend(),
                     [](const StoryItem& story) { return !story.seen; });
}

void PersonProfileModel::openStories()
{
  Scope* scope = scope_.get();
  if (!scope || stories_.isEmpty())
    return;
  StoryGroup group = StoryGroup::of(userId_, title(), stories_);
  // The avatar from the person's map replaces the group's own only when there is one.
  if (const QString avatar = avatarUrl(); !avatar.isEmpty())
    group.avatarUrl = avatar;
  // The qualification is needed: inside this class, plain openStories would find the member
  // function and hide the free one.
  quorel::openStories(*scope, {std::move(group)}, 0);
}

void PersonProfileModel::reload()
{
  load();
}

// Leaves channelDone_ as it is and asks for neither map nor stories; a failure leaves the page
// unchanged.
void PersonProfileModel::reloadChannel()
{
  UsersApi* users = scope_.read(usersApiProvider);
  if (!users || userId_ <= 0)
    return;
  run(
      [users, id = userId_, owner = QPointer<QObject>(this)]() -> QCoro::Task<ChannelInfo> {
        co_return co_await users->userChannel(id, owner);
      },
      [this, id = userId_](const ChannelInfo& channel) {
        // A reply without a room keeps the channel shown.
        if (id != userId_ || !channel.roomId)
          return;
        channel_ = channel;
        emit profileChanged();
      },
      {.busy = false, .failed = [](const std::exception&) {}, .lane = PersonChannelLane});
}

// False until the map has landed, so a bot is first treated like any other person.
bool PersonProfileModel::bot() const
{
  return user_ && profile::personFacts(*user_).bot;
}

bool PersonProfileModel::mine() const
{
  const SessionNotifier* session = scope_.read(sessionProvider);
  return session && session->session() && userId_ > 0 && session->session()->profile.id == userId_;
}

QString PersonProfileModel::title() const
{
  return profile::personTitle(user_, row_ ? row_->displayName : QString());
}

// The map's link has to go through the repository to become absolute, so the result is empty
// without a repository even when the map holds a link.
QString PersonProfileModel::avatarUrl() const
{
  ChatRepository* repo = RepositoryWait::current(scope_.get());
  const QString link = user_ ? profile::personFacts(*user_).avatarUrl : QString();
  return repo && !link.isEmpty() ? repo->absolute(link) : QString();
}

QString PersonProfileModel::username() const
{
  return user_ ? profile::personFacts(*user_).username : QString();
}

QString PersonProfileModel::bio() const
{
  return user_ ? profile::personFacts(*user_).bio.trimmed() : QString();
}

QString PersonProfileModel::note() const
{
  return user_ && !mine() ? profile::personFacts(*user_).note.trimmed() : QString();
}

QString PersonProfileModel::verified() const
{
  return user_ ? profile::personFacts(*user_).verified : QString();
}

// 0 stands both for a channel not yet loaded and for one without a room; follow(), buttons() and
// nothingYet() all rely on this.
double PersonProfileModel::roomIdValue() const
{
  return channel_ && channel_->roomId ? double(*channel_->roomId) : 0;
}

// At least one of the two answers must be in. With both still on their way, or both failed, this
// stays false although there is no room.
bool PersonProfileModel::nothingYet() const
{
  return roomIdValue() == 0 && (channel_ || user_);
}

QVariantList PersonProfileModel::menu() const
{
  QVariantList out;
  const S* s = language();
  if (!s)
    return out;
  const QString current = user_ ? profile::personFacts(*user_).note : QString();
  for (const profile::MenuEntry& e : profile::personMenu(mine(), hasUser(), current, *s))
    out.append(QVariantMap{
        {u"id"_s, e.id}, {u"label"_s, e.label}, {u"icon"_s, e.icon}, {u"danger"_s, e.danger}});
  return out;
}

// Built on demand because the row depends on the width. Until the map is there, the person is
// assumed to take messages; once it lands, its own flag decides.
QVariantList PersonProfileModel::buttons(double width) const
{
  QVariantList out;
  const S* s = language();
  if (!s)
    return out;
  const profile::ButtonsInputs in{.mine = mine(),
                                  .hasRoom = roomIdValue() != 0,
                                  .following = following(),
                                  .busy = followBusy_,
                                  .takesMessages =
                                      !user_ || profile::personFacts(*user_).takesMessages,
                                  .width = width};
  for (const profile::ProfileButton& b : profile::profileButtons(in, *s))
    out.append(QVariantMap{{u"key"_s, b.key},
                           {u"label"_s, b.label},
                           {u"filled"_s, b.filled},
                           {u"enabled"_s, b.enabled},
                           {u"icon"_s, b.icon},
                           {u"gapBefore"_s, b.gapBefore}});
  return out;
}

void PersonProfileModel::toast(const QString& text)
{
  if (Toasts* toasts = scope_.read(toastsProvider))
    toasts->show(text);
}

QString PersonProfileModel::link() const
{
  Scope* scope = scope_.get();
  return scope ? webAppLink(scope->read(routeFactsProvider).userPath(userId_)) : QString();
}

void PersonProfileModel::follow()
{
  ExploreApi* explore = scope_.read(exploreApiProvider);
  UsersApi* users = scope_.read(usersApiProvider);
  const qint64 room = qint64(roomIdValue());
  if (!explore || !users || room == 0 || followBusy_)
    return;
  // Blocks a second follow while one runs. It is released on success, on failure and by
  // setUserIdValue(), so any new way out of the request has to release it as well.
  followBusy_ = true;
  emit profileChanged();
  // Two steps in one request: the channel is read again only after the follow went through, so the
  // following flag and the counts come from the server. An exception in either step ends in the
  // same failure handler.
  run(
      [explore, users, room, id = userId_,
       owner = QPointer<QObject>(this)]() -> QCoro::Task<ChannelInfo> {
        co_await explore->follow(room, owner);
        co_return co_await users->userChannel(id, owner);
      },
      [this, id = userId_](const ChannelInfo& channel) {
        // The flag is left alone here: setUserIdValue() has already cleared it, and by now it may
        // belong to a follow of the new person.
        if (id != userId_)
          return;
        followBusy_ = false;
        // A reply without a room does not replace the channel shown, as in reloadChannel().
        if (channel.roomId)
          channel_ = channel;
        emit profileChanged();
      },
      {.busy = false,
       .failed =
           [this, id = userId_](const std::exception&) {
             if (id != userId_)
               return;
             followBusy_ = false;
             emit profileChanged();
             if (const S* s = language())
               toast(personWrong(*s));
           },
       .lane = PersonFollowLane});
}

void PersonProfileModel::message()
{
  // A guarded pointer, because the repository can be gone by the time the request runs; the check
  // inside then throws instead of using it.
  const QPointer<ChatRepository> repo = RepositoryWait::current(scope_.get());
  if (!repo || userId_ <= 0)
    return;
  run(
      [repo, id = userId_]() -> QCoro::Task<qint64> {
        if (!repo)
          throw std::runtime_error("signed out");
        co_return co_await repo->openDirect(id);
      },
      [this](qint64 room) {
        if (Scope* scope = scope_.get())
          appGo(*scope, u"/rooms/"_s + QString::number(room));
      },
      {.busy = false,
       .failed =
           [this](const std::exception& e) {
             // The pointer form of the cast gives null for other exceptions, such as the "signed
             // out" error thrown above, and those are only logged. An ApiError has a status, from
             // which the toast's text is chosen.
             const auto* api = dynamic_cast<const ApiError*>(&e);
             if (!api) {
               // Not the server's answer (the account went away meanwhile): nothing to tell.
               qCWarning(lcPersonProfile) << "opening the direct chat failed:" << e.what();
               return;
             }
             if (const S* s = language())
               toast(profile::messageFailureText(api->status(), *s));
           },
       .lane = PersonMessageLane});
}

void PersonProfileModel::saveNote(const QString& text)
{
  UsersApi* users = scope_.read(usersApiProvider);
  // The repository is not used for the request itself; it only has to be there for the note to be
  // saved.
  if (!users || !RepositoryWait::current(scope_.get()) || userId_ <= 0)
    return;
  const QString note = text.trimmed();
  run(
      [users, id = userId_, note, owner = QPointer<QObject>(this)]() -> QCoro::Task<> {
        co_await users->setUserNote(id, note, owner);
      },
      [this, id = userId_, note] {
        if (id != userId_)
          return;
        // The saved note is written into a copy of the held map, so note() and menu() show it
        // without another request. The rest of the map stays as it was.
        QJsonObject copy = user_.value_or(QJsonObject());
        copy.insert(u"note"_s, note);
        user_ = copy;
        emit profileChanged();
      },
      {.busy = false,
       .failed =
           [this](const std::exception&) {
             if (const S* s = language())
               toast(personWrong(*s));
           },
       .lane = PersonNoteLane});
}

// The link and the author's name are captured before the picker opens, so the message is about the
// person shown at the tap even if the page moves on meanwhile.
void PersonProfileModel::share()
{
  Scope* scope = scope_.get();
  const QPointer<ChatRepository> repo = RepositoryWait::current(scope);
  if (!scope || !repo || userId_ <= 0)
    return;
  const SessionNotifier& session = scope->read(sessionProvider);
  const QString author = session.session() ? session.session()->profile.displayName : QString();
  run(
      [scope = QPointer<Scope>(scope), repo, body = link(), author,
       self = QPointer<PersonProfileModel>(this)]() -> QCoro::Task<bool> {
        if (!scope)
          co_return false;
        const std::optional<QList<qint64>> rooms = co_await pickChatsToSend(*scope);
        // The picker can stay open for long, so the repository and the model are checked again
        // after it. No choice or an empty one returns false, which ends without a toast.
        if (!rooms || rooms->isEmpty() || !repo || !self)
          co_return false;
        // One after the other; the first failure ends the round.
        for (const qint64 room : *rooms) {
          // Checked before each send, since the repository may go away during the previous one.
          // With three rooms and a failure at the second, the first has the message, the third
          // gets none, and the failure toast shows instead of "Sent".
          if (!repo)
            throw std::runtime_error("signed out");
          co_await repo->send(room, body, author);
        }
        co_return true;
      },
      [this](bool sent) {
        if (const S* s = language(); s && sent)
          toast(s->t(u"Sent"_s, u"فرستاده شد"_s));
      },
      {.busy = false,
       .failed =
           [this](const std::exception&) {
             if (const S* s = language())
               toast(personWrong(*s));
           },
       .lane = PersonShareLane});
}

void PersonProfileModel::copyLink()
{
  // The language is needed only for the toast, but without it nothing is copied either.
  const S* s = language();
  if (!s || userId_ <= 0)
    return;
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setText(link());
  toast(s->t(u"Link copied"_s, u"لینک کپی شد"_s));
}

void PersonProfileModel::editProfile(bool wide)
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  TabNotifier& tabs = scope->read(tabProvider);
  // Only a wide window already on the profile tab keeps its tab. A narrow window, or a wide one on
  // another tab, changes to the settings tab.
  if (!wide || tabs.state() != home::ProfileTab)
    tabs.set(home::SettingsTab);
  scope->read(settingsPageProvider).open();
  scope->read(settingsOpenProvider).request(u"profile"_s);
  // A wide window shows the settings through the sidebar's flag and keeps its address; a narrow
  // one has to navigate to them.
  if (wide)
    scope->read(sidebarSettingsProvider).set(true);
  else
    appGo(*scope, u"/settings"_s);
}

void PersonProfileModel::back()
{
  if (Scope* scope = scope_.get())
    appBack(*scope);
}

} // namespace quorel
