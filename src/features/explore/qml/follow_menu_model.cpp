/*
 * Turns the watched row of a followed room into menu entries and carries out the one picked. A new
 * room id or following flag goes through watch(), which drops the held row and subscription before
 * it reads again. entries() works from the row held at the moment of the call, and choose() maps
 * an entry's id to navigation or a request.
 */
#include "features/explore/qml/follow_menu_model.h"

#include "chat/api/explore_api.h"
#include "chat/chat_providers.h"
#include "features/explore/person_profile.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/s.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

enum FollowMenuLane : int
{
  FollowMenuAddLane = 1,
  FollowMenuLeaveLane,
};

} // namespace

FollowMenuModel::FollowMenuModel(QObject* parent)
    : ScreenModel(parent)
{}

FollowMenuModel::~FollowMenuModel() = default;

void FollowMenuModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  watch();
}

// The value arrives as a double and is compared after truncation, so 12.7 while 12 is held counts
// as no change and keeps the running watch.
void FollowMenuModel::setRoomIdValue(double v)
{
  if (qint64(v) == roomId_)
    return;
  roomId_ = qint64(v);
  emit inputsChanged();
  watch();
}

void FollowMenuModel::setFollowing(bool on)
{
  if (on == following_)
    return;
  following_ = on;
  emit inputsChanged();
  watch();
}

// Affects only what followMenu() is given, so the row watch goes on undisturbed.
void FollowMenuModel::setCommunity(bool on)
{
  if (on == community_)
    return;
  community_ = on;
  emit inputsChanged();
}

void FollowMenuModel::watch()
{
  // The row is read only while the room is followed: the menu is only offered then.
  row_.reset();
  roomWatch_.reset();
  Scope* scope = scope_.get();
  if (!scope || !following_ || roomId_ <= 0)
    return;
  roomWatch_ = scope->read(roomProvider, roomId_);
  // The room is captured: a row for room 12 that arrives after roomId_ became 34 is ignored. A new
  // row emits no signal, so entries() has to be called again to show it.
  if (db::Watch<std::optional<db::Room>>* w = roomWatch_->watch())
    w->subscribe(this, [this, room = roomId_](const std::optional<db::Room>& row) {
      if (room == roomId_)
        row_ = row;
    });
}

QVariantList FollowMenuModel::entries() const
{
  QVariantList out;
  const S* s = language();
  if (!s || !scope_.read(exploreApiProvider) || roomId_ <= 0)
    return out;
  for (const profile::MenuEntry& e : profile::followMenu(row_, community_, *s))
    out.append(QVariantMap{
        {u"id"_s, e.id}, {u"label"_s, e.label}, {u"icon"_s, e.icon}, {u"danger"_s, e.danger}});
  return out;
}

void FollowMenuModel::choose(const QString& id)
{
  Scope* scope = scope_.get();
  ExploreApi* explore = scope_.read(exploreApiProvider);
  if (!scope || !explore || roomId_ <= 0)
    return;
  // Copied so that the request keeps to the room chosen, even if roomId_ changes while it runs.
  const qint64 room = roomId_;
  if (id == u"openChannel") {
    appGo(*scope, u"/rooms/"_s + QString::number(room));
  } else if (id == u"addToChats") {
    run(
        [explore, room, owner = QPointer<QObject>(this)]() -> QCoro::Task<> {
          co_await explore->addToChats(room, owner);
        },
        [this] {
          const S* s = language();
          if (Toasts* toasts = scope_.read(toastsProvider); toasts && s)
            toasts->show(s->t(u"Added to your chats"_s, u"به گفتگوهای شما اضافه شد"_s));
        },
        {.busy = false, .failed = [](const std::exception&) {}, .lane = FollowMenuAddLane});
  } else if (id == u"unfollow") {
    run([explore, room]() -> QCoro::Task<> { co_await explore->unfollow(room); },
        [this] { emit unfollowed(); },
        {.busy = false, .failed = [](const std::exception&) {}, .lane = FollowMenuLeaveLane});
  }
}

} // namespace quorel
