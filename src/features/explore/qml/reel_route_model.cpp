/*
 * Turns a room and seq into a position in the shared explore feed, and keeps the router's path in
 * step with the post on screen. attach() and the room and seq setters queue a retarget(), which
 * leads to open(); that finds the post in the feed or fetches it, then hands over to opened().
 * openedTarget_ holds what was last asked for and shown_ what is on screen, so an address change
 * caused by shown() does not open the viewer again.
 */
#include "features/explore/qml/reel_route_model.h"

#include "chat/api/explore_api.h"
#include "chat/api/post_records.h"
#include "features/explore/explore_feed.h"
#include "features/explore/explore_paths.h"
#include "kit/router.h"
#include "l10n/language.h"
#include "shell/route_facts.h"

#include <QMetaObject>
#include <QPointer>
#include <QSharedPointer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// An argument read as a whole number; 0 for anything else.
qint64 reelArgNumber(const QVariant& value)
{
  bool ok = false;
  const qint64 number = value.toLongLong(&ok);
  return ok ? number : 0;
}

int reelIndexIn(const ExploreNotifier& feed, const ReelRouteModel::Target& target)
{
  const QList<QSharedPointer<Post>>& posts = feed.state().posts;
  for (qsizetype i = 0; i < posts.size(); ++i)
    if (posts.at(i)->roomId() == target.first && posts.at(i)->seq() == target.second)
      return int(i);
  return -1;
}

} // namespace

ReelRouteModel::ReelRouteModel(QObject* parent)
    : ScreenModel(parent)
{}

ReelRouteModel::~ReelRouteModel() = default;

void ReelRouteModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // Holding the feed keeps it alive and loading while the page shows.
  scope.read(exploreProvider);
  retarget();
}

void ReelRouteModel::setCode(const QVariant& code)
{
  if (code_ == code)
    return;
  code_ = code;
  emit targetChanged();
}

void ReelRouteModel::setRoomId(const QVariant& roomId)
{
  if (roomId_ == roomId)
    return;
  roomId_ = roomId;
  emit targetChanged();
  retarget();
}

void ReelRouteModel::setSeq(const QVariant& seq)
{
  if (seq_ == seq)
    return;
  seq_ = seq;
  emit targetChanged();
  retarget();
}

std::optional<ReelRouteModel::Target> ReelRouteModel::target() const
{
  const qint64 room = reelArgNumber(roomId_);
  const qint64 seq = reelArgNumber(seq_);
  if (room == 0 || seq <= 0)
    return std::nullopt;
  return Target{room, seq};
}

void ReelRouteModel::retarget()
{
  // Values set before attach() are only stored; attach() calls this again once there is a scope.
  if (!scope_.get() || scheduled_)
    return;
  // The room and the seq arrive one by one: the open runs once both are in.
  scheduled_ = true;
  // Queued, so setting both properties in one go gives one open: moving from room 5, seq 9 to room
  // 7, seq 3 does not ask for room 7, seq 9.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before open(), so a property changed by a listener of changed() can queue
        // another pass.
        scheduled_ = false;
        const std::optional<Target> now = target();
        // The first open always runs; later ones only for a post not already on screen.
        if (openedTarget_ && (*openedTarget_ == now || (now && shown_ == now)))
          return;
        open();
      },
      Qt::QueuedConnection);
}

void ReelRouteModel::open()
{
  Scope* scope = scope_.get();
  if (!scope || !scope->isLive())
    return;
  const std::optional<Target> wanted = target();
  // The outer optional is filled even when the target itself is missing, so the same unusable
  // address is not opened twice.
  openedTarget_ = wanted;
  supersede();
  if (!wanted) {
    failed_ = true;
    emit changed();
    return;
  }
  ExploreNotifier& feed = scope->read(exploreProvider);
  if (const int found = reelIndexIn(feed, *wanted); found >= 0) {
    opened(found);
    return;
  }
  // The feed can be gone when the reply comes, so the callback holds it weakly and gives up
  // without it.
  const QPointer<ExploreNotifier> source(&feed);
  ExploreApi& api = scope->read(exploreApiProvider);
  const Target target = *wanted;
  run([&api, target,
       owner = QPointer<QObject>(this)] { return api.one(target.first, target.second, owner); },
      [this, source, target](const QSharedPointer<Post>& post) {
        if (!source)
          return;
        // A page may have brought the post meanwhile.
        int found = reelIndexIn(*source, target);
        if (found < 0) {
          source->lead(post);
          found = 0;
        }
        opened(found);
      },
      {.busy = false, .failed = [this](const std::exception&) {
         failed_ = true;
         emit changed();
       }});
}

void ReelRouteModel::opened(int index)
{
  failed_ = false;
  index_ = index;
  shown_ = target();
  // Raised even when the index stays the same: two posts fetched one after the other both open at
  // 0, and only this number tells the two opens apart.
  ++generation_;
  emit changed();
}

QString ReelRouteModel::phase() const
{
  // Failure is tested first because index_ keeps its value from an earlier open. For the same
  // reason the phase stays "viewer" while a later target is being fetched.
  if (failed_)
    return u"failed"_s;
  return index_ >= 0 ? u"viewer"_s : u"loading"_s;
}

QString ReelRouteModel::emptyText() const
{
  const S* s = language();
  return s && s->isFa() ? u"هنوز چیزی برای دیدن نیست"_s : u"Nothing to see here yet"_s;
}

QString ReelRouteModel::shortVideosText() const
{
  const S* s = language();
  return s && s->isFa() ? u"ویدیوهای کوتاه"_s : u"Short videos"_s;
}

void ReelRouteModel::shown(const QVariant& post)
{
  Scope* scope = scope_.get();
  const QSharedPointer<Post> p = post.value<QSharedPointer<Post>>();
  if (!scope || !p)
    return;
  // Recorded before router.go(): when the new address comes back as roomId and seq, retarget()
  // finds them equal to shown_ and leaves the viewer alone.
  shown_ = Target{p->roomId(), p->seq()};
  const QString path = reelPath(scope->read(routeFactsProvider), p->roomId(), p->seq());
  Router& router = scope->read(routerProvider);
  const QString current = QUrl(router.location()).path();
  // A call that arrives after the user has left the short-video addresses must not pull them back.
  if (current == path || !current.startsWith(u"/reels/"_s))
    return;
  router.go(path);
}

void ReelRouteModel::openShortVideos()
{
  if (Scope* scope = scope_.get())
    appGo(*scope, u"/reels"_s);
}

} // namespace quorel
