/*
 * Loads a room's preview and reads the shown facts out of that one JSON record. A new room id
 * clears the state and loads again; load() either stores the record or, for a room that belongs
 * elsewhere, navigates away. follow() does not edit the record but asks for a new one. Each reply
 * is compared with the current roomId_ before it may change anything.
 */
#include "features/explore/qml/room_profile_model.h"

#include "chat/api/explore_api.h"
#include "chat/api/rooms_api.h"
#include "chat/chat_repository.h"
#include "features/explore/room_profile.h"
#include "features/explore/topics.h"
#include "features/resolve/deep_links.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "shell/route_facts.h"

#include <QCoro/QCoroTask>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// Separate lanes keep a reload from dropping a running follow, whose callbacks are needed to clear
// followBusy_.
enum RoomProfileLane : int
{
  RoomProfileLoadLane = 1,
  RoomProfileFollowLane,
};

} // namespace

RoomProfileModel::RoomProfileModel(QObject* parent)
    : ScreenModel(parent)
{}

RoomProfileModel::~RoomProfileModel() = default;

void RoomProfileModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // If attach() runs again, the language connection and the repository watch are not doubled,
  // while the load is repeated.
  if (!attached_) {
    attached_ = true;
    // topic() looks its label up on each read, so a language change needs only the signal and no
    // new request.
    connect(&scope.read(languageProvider), &Language::changed, this,
            &RoomProfileModel::profileChanged);
    // A page made while the session is being replaced waits for the new repository.
    repositoryWait_.watch(scope, this, [this] { load(); });
  }
  load();
}

void RoomProfileModel::setRoomIdValue(double v)
{
  // The value is cut to a whole number before comparing: 12.7 after 12 is still room 12 and
  // changes nothing.
  if (roomId_ == qint64(v))
    return;
  roomId_ = qint64(v);
  emit inputsChanged();
  // Another room: the page starts over, and what the last one still sends is dropped.
  supersede();
  preview_.reset();
  failed_ = false;
  // The old room's callbacks no longer clear this flag, so it is cleared here; left set, it would
  // make follow() refuse the new room.
  followBusy_ = false;
  if (scope_.get())
    load();
  emit profileChanged();
}

void RoomProfileModel::load()
{
  Scope* scope = scope_.get();
  // Without a repository nothing is requested now; the watch set up in attach() calls load() again
  // when one arrives.
  if (!repositoryWait_.repository(scope, roomId_ > 0) || roomId_ <= 0)
    return;
  RoomsApi* rooms = &scope->read(roomsApiProvider);
  const qint64 id = roomId_;
  run(
      [rooms, id, owner = QPointer<QObject>(this)]() -> QCoro::Task<QJsonObject> {
        const RoomPreview preview = co_await rooms->roomPreview(id, owner);
        // Only the raw record is kept; the getters work out the facts from it on each read.
        co_return preview.record;
      },
      [this, id](const QJsonObject& record) {
        // After a quick move from room 12 to room 15, the answer for 12 must not be shown as 15's.
        if (id != roomId_)
          return;
        const roomprofile::RoomFacts facts = roomprofile::roomFacts(record);
        if (const std::optional<QString> to = roomprofile::roomRedirect(id, facts)) {
          // A group or an ordinary channel: its chat or its preview, not kept here.
          if (Scope* s = scope_.get())
            appGo(*s, *to);
          // preview_ is left as it was, so on a first load the page still reads "waiting" while
          // the address moves.
          return;
        }
        preview_ = record;
        failed_ = false;
        emit profileChanged();
      },
      {.busy = false,
       .failed =
           [this, id](const std::exception&) {
             if (id != roomId_)
               return;
             failed_ = true;
             emit profileChanged();
           },
       .lane = RoomProfileLoadLane});
}

void RoomProfileModel::reload()
{
  load();
}

QString RoomProfileModel::page() const
{
  // failed_ counts only without a preview, which is how a failed reload leaves the old page
  // standing.
  if (!preview_)
    return failed_ ? u"failed"_s : u"waiting"_s;
  switch (roomprofile::roomPageOf(roomprofile::roomFacts(*preview_))) {
  case roomprofile::RoomPage::person:
    return u"person"_s;
  case roomprofile::RoomPage::community:
    return u"community"_s;
  // These two share the channel page. load() asks roomRedirect() before it stores a record, so the
  // redirect is decided there and not here.
  case roomprofile::RoomPage::elsewhere:
  case roomprofile::RoomPage::channel:
    break;
  }
  return u"channel"_s;
}

double RoomProfileModel::ownerId() const
{
  // Other pages report 0 even when their record names an owner.
  if (!preview_ || page() != u"person")
    return 0;
  return double(roomprofile::roomFacts(*preview_).ownerId.value_or(0));
}

QString RoomProfileModel::title() const
{
  return preview_ ? roomprofile::roomFacts(*preview_).name : QString();
}

QString RoomProfileModel::avatarUrl() const
{
  const QString link = preview_ ? roomprofile::roomFacts(*preview_).avatarUrl : QString();
  if (link.isEmpty())
    return {};
  // Without a repository the link is taken as it is.
  ChatRepository* repo = RepositoryWait::current(scope_.get());
  return repo ? repo->absolute(link) : link;
}

QString RoomProfileModel::verified() const
{
  return preview_ ? roomprofile::roomFacts(*preview_).verified : QString();
}

QString RoomProfileModel::username() const
{
  return preview_ ? roomprofile::roomFacts(*preview_).username : QString();
}

QString RoomProfileModel::description() const
{
  return preview_ ? roomprofile::roomFacts(*preview_).description : QString();
}

double RoomProfileModel::followers() const
{
  return preview_ ? double(roomprofile::followerCount(roomprofile::roomFacts(*preview_))) : 0;
}

QString RoomProfileModel::topic() const
{
  const S* s = language();
  const QString key = preview_ ? roomprofile::roomFacts(*preview_).category : QString();
  return s && !key.isEmpty() ? topicLabel(*s, key) : QString();
}

bool RoomProfileModel::following() const
{
  return preview_ && roomprofile::roomFacts(*preview_).member;
}

QString RoomProfileModel::link() const
{
  Scope* scope = scope_.get();
  return scope && roomId_ > 0 ? webAppLink(scope->read(routeFactsProvider).roomPath(roomId_))
                              : QString();
}

void RoomProfileModel::follow()
{
  ExploreApi* explore = scope_.read(exploreApiProvider);
  if (!explore || roomId_ <= 0 || followBusy_)
    return;
  // Set before the request starts, so a second tap returns early; both callbacks clear it while
  // the room is the same.
  followBusy_ = true;
  emit profileChanged();
  const qint64 id = roomId_;
  run([explore, id,
       owner = QPointer<QObject>(this)]() -> QCoro::Task<> { co_await explore->follow(id, owner); },
      [this, id] {
        if (id != roomId_)
          return;
        followBusy_ = false;
        emit profileChanged();
        // Membership comes only from the preview, so following() changes when this new record
        // arrives, not when the follow succeeds.
        load();
      },
      {.busy = false,
       .failed =
           [this, id](const std::exception&) {
             if (id != roomId_)
               return;
             followBusy_ = false;
             emit profileChanged();
             // Language or toasts may be missing once the page has been left; the message is then
             // skipped.
             if (const S* s = language())
               if (Toasts* toasts = scope_.read(toastsProvider))
                 toasts->show(s->t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s));
           },
       .lane = RoomProfileFollowLane});
}

void RoomProfileModel::back()
{
  if (Scope* scope = scope_.get())
    appBack(*scope);
}

} // namespace quorel
