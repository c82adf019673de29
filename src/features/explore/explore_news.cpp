#include "features/explore/explore_news.h"

#include "account/account_slot.h"
#include "account/session_notifier.h"
#include "chat/chat_providers.h"
#include "chat/repository_provider.h"
#include "features/explore/explore_seen.h"
#include "store/watch.h"

#include <QTimer>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace quorel {

ExploreNews::ExploreNews(Scope& scope, SessionNotifier& session, ExploreSeen& seen,
                         AccountSlot& slot, QObject* parent)
    : QObject(parent)
    , scope_(scope)
    , session_(session)
    , seen_(seen)
{
  connect(&session_, &SessionNotifier::changed, this, &ExploreNews::onSession);
  connect(&seen_, &ExploreSeen::changed, this, &ExploreNews::recompute);
  // A sign-in or another account brings a new repository on a later turn of the event loop,
  // which then fills the account slot.
  connect(&slot, &AccountSlot::changed, this, &ExploreNews::followLater);
  // Reading the rooms here would make this object one built on the repository.
  followLater();
}

ExploreNews::~ExploreNews() = default;

ExploreNews::Split ExploreNews::split(const QList<db::Room>& rooms, qint64 me,
                                      const QHash<qint64, qint64>& seen)
{
  Split out;
  // The news are sorted by their times read once each: reading a stored time is dearer than a
  // comparison.
  std::vector<std::pair<qint64, qsizetype>> news;
  for (qsizetype i = 0; i < rooms.size(); ++i) {
    const db::Room& room = rooms.at(i);
    if (!room.feedOnly || room.personalOf == me)
      continue;
    if (!room.personalOf && room.type != u"community")
      continue;
    const auto mark = seen.constFind(room.id);
    if (mark == seen.constEnd())
      out.unmarked.append(room);
    else if (*mark < room.lastSeq && room.unread > 0)
      news.emplace_back(room.lastMessageAt ? room.lastMessageAt->toMSecsSinceEpoch() : 0, i);
  }
  std::stable_sort(news.begin(), news.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  out.news.reserve(qsizetype(news.size()));
  for (const auto& [at, i] : news)
    out.news.append(rooms.at(i));
  return out;
}

void ExploreNews::onSession()
{
  if (roomsKey_ == AccountRepository::keyOf(session_))
    return;
  // The rooms held are another account's: they go at once, the new account's follow.
  subscription_.reset();
  watch_.clear();
  rooms_.clear();
  roomsKey_.clear();
  recompute();
  followLater();
}

void ExploreNews::followLater()
{
  if (followQueued_)
    return;
  followQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    followQueued_ = false;
    follow();
  });
}

void ExploreNews::follow()
{
  if (!scope_.isLive())
    return;
  const AccountRepository& account = scope_.read(repositoryProvider);
  const QString key = AccountRepository::keyOf(session_);
  if (account.key() != key) {
    // The repository of the account before: it is replaced on one of the next turns.
    followLater();
    return;
  }
  Watched<QList<db::Room>>& watched = scope_.read(allRoomsProvider);
  db::Watch<QList<db::Room>>* watch = watched.watch();
  if (subscription_ && watch == watch_.data() && key == roomsKey_)
    return;
  subscription_ = std::make_unique<QObject>();
  watch_ = watch;
  roomsKey_ = key;
  rooms_.clear();
  if (watch) {
    watch->subscribe(subscription_.get(), [this](const QList<db::Room>& rooms) {
      rooms_ = rooms;
      recompute();
    });
  }
  recompute();
}

bool ExploreNews::current() const
{
  return !roomsKey_.isEmpty() && roomsKey_ == AccountRepository::keyOf(session_) &&
         seen_.storeKey() == ExploreSeen::storeKeyOf(session_);
}

void ExploreNews::recompute()
{
  Split split;
  if (current())
    split = ExploreNews::split(rooms_, session_.session()->profile.id, seen_.state());
  if (!split.unmarked.isEmpty())
    markNewRooms();
  if (split.news == news_)
    return;
  news_ = std::move(split.news);
  emit changed();
}

void ExploreNews::markNewRooms()
{
  if (markQueued_)
    return;
  markQueued_ = true;
  // Marked on the next turn, from the rooms and marks of then.
  QTimer::singleShot(0, this, [this] {
    markQueued_ = false;
    if (!current())
      return;
    const Split split = ExploreNews::split(rooms_, session_.session()->profile.id, seen_.state());
    if (!split.unmarked.isEmpty())
      seen_.seeAll(split.unmarked);
  });
}

const Provider<ExploreNews> exploreNewsProvider{[](Scope& scope) {
                                                  return std::make_unique<ExploreNews>(
                                                      scope, scope.read(sessionProvider),
                                                      scope.read(exploreSeenProvider),
                                                      scope.read(accountSlotProvider));
                                                },
                                                "exploreNews"};

} // namespace quorel
