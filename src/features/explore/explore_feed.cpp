/*
 * Holds the explore feed: it loads pages, reports the posts shown and follows their authors. State
 * changes go through setState, which signals them. restart empties the feed, raises generation_
 * and schedules more(); a coroutine keeps the generation it started under and drops its result if
 * that has changed after a wait. accountGeneration_ changes on a new account but not on a classic
 * switch, so a follow under way survives the switch.
 */
#include "features/explore/explore_feed.h"

#include "base/clock.h"
#include "chat/api/explore_api.h"
#include "chat/api/post_records.h"
#include "chat/api/post_ref.h"
#include "chat/repository_provider.h"
#include "features/feed/explore_classic.h"
#include "net/api_error.h"

#include <QTimer>

#include <utility>

namespace quorel {

namespace {

/// The key a post is reported under: room id, a colon, seq ("12:345").
QString exploreSeenKey(const Post& post)
{
  return QString::number(post.roomId()) + u':' + QString::number(post.seq());
}

ExploreNotifier::Key exploreKeyOf(const Post& post)
{
  return {post.roomId(), post.seq()};
}

} // namespace

// Only the fields set in changes are replaced; copy({}) gives an equal state, which changed() uses
// just to signal.
ExploreState ExploreState::copy(const Changes& changes) const
{
  ExploreState out = *this;
  if (changes.posts)
    out.posts = *changes.posts;
  if (changes.loading)
    out.loading = *changes.loading;
  if (changes.done)
    out.done = *changes.done;
  if (changes.failed)
    out.failed = *changes.failed;
  return out;
}

ExploreNotifier::ExploreNotifier(Scope& scope, QSharedPointer<Post> lead, QObject* parent)
    : QObject(parent)
    , scope_(scope)
    , lead_(std::move(lead))
    , accountRequests_(std::make_unique<QObject>())
{
  {
    Scope::Untracked untracked(scope_);
    timer_ = scope_.read(clockProvider).createTimer();
  }
  timer_->setSingleShot(true);
  connect(timer_.get(), &ClockTimer::timeout, this, [this] { report(); });
  // Read outside any factory, so the feed outlives both: it starts over when they change.
  connect(&scope_, &Scope::invalidated, this, [this](const ProviderBase* provider) {
    if (provider == &repositoryProvider)
      restart(true);
    else if (provider == &exploreClassicProvider)
      classicSource_.clear();
  });
  restart(false);
}

ExploreNotifier::~ExploreNotifier()
{
  // Requests resuming while this goes find their generation gone.
  ++generation_;
  ++accountGeneration_;
  pages_.reset();
  accountRequests_.reset();
}

void ExploreNotifier::followClassic()
{
  // A source already held is kept, so its signal is connected once. When the provider is
  // invalidated the pointer is cleared, and the next restart reads the new source.
  if (classicSource_ || !scope_.isLive())
    return;
  Scope::Untracked untracked(scope_);
  classicSource_ = &scope_.read(exploreClassicProvider);
  connect(classicSource_, &ExploreClassic::changed, this, [this] {
    // A signal that leaves the value as it was does not throw the loaded feed away.
    if (classicSource_ && classicSource_->value() != classic_)
      restart(false);
  });
}

void ExploreNotifier::restart(bool newAccount)
{
  // Raised before anything else, so a page still on its way is recognised as belonging to the
  // earlier start.
  ++generation_;
  pages_ = std::make_unique<QObject>();
  timer_->stop();
  if (newAccount) {
    // Nothing of one account's feed goes to another account's server.
    ++accountGeneration_;
    accountRequests_ = std::make_unique<QObject>();
    seen_.clear();
    pending_.clear();
  }
  // The source has to be followed before its value is read on the next line; without a source the
  // feed is not classic.
  followClassic();
  classic_ = classicSource_ && classicSource_->value();
  known_.clear();
  ExploreState fresh;
  if (lead_) {
    fresh.posts.append(lead_);
    known_.insert(exploreKeyOf(*lead_));
  }
  setState(std::move(fresh));
  const quint64 generation = generation_;
  // Loading waits for the event loop, so the constructor finishes first. Of two restarts in a row,
  // say generations 5 and 6, only the second one's callback loads.
  QTimer::singleShot(0, this, [this, generation] {
    if (generation == generation_)
      more();
  });
}

void ExploreNotifier::setState(ExploreState state)
{
  state_ = std::move(state);
  emit stateChanged();
}

bool ExploreNotifier::signedIn() const
{
  if (!scope_.isLive())
    return false;
  Scope::Untracked untracked(scope_);
  return scope_.read(repositoryProvider).get() != nullptr;
}

ExploreApi& ExploreNotifier::api() const
{
  Scope::Untracked untracked(scope_);
  return scope_.read(exploreApiProvider);
}

ExploreState ExploreNotifier::merged(ExploreState state, QSet<Key>& known,
                                     const QList<QSharedPointer<Post>>& page)
{
  QList<Key> added;
  added.reserve(page.size());
  for (const QSharedPointer<Post>& post : page) {
    const Key key = exploreKeyOf(*post);
    // Only the posts held before this page count: a post twice within one page stays twice.
    if (known.contains(key))
      continue;
    state.posts.append(post);
    added.append(key);
  }
  // Keys are added after the loop: with A known and a page of A, B, B, both B posts are appended.
  for (const Key& key : std::as_const(added))
    known.insert(key);
  state.loading = false;
  // Only an empty page ends the feed; one holding nothing but known posts leaves done false, so
  // more() can ask again.
  state.done = page.isEmpty();
  return state;
}

QCoro::Task<> ExploreNotifier::more()
{
  // One page loads at a time. loading is set before the first wait, so a second call made
  // meanwhile returns here.
  if (state_.loading || state_.done || !signedIn())
    co_return;
  setState(state_.copy({.loading = true, .failed = false}));
  QList<PostRef> exclude;
  exclude.reserve(state_.posts.size());
  // The posts already held are sent along, the lead included, so the server can leave them out of
  // the next page.
  for (const QSharedPointer<Post>& post : std::as_const(state_.posts))
    exclude.append(post->ref());
  const quint64 generation = generation_;
  QPointer<ExploreNotifier> self(this);
  QList<QSharedPointer<Post>> page;
  bool failed = false;
  try {
    ExploreApi& explore = api();
    // A feed with a lead asks for videos even when the classic switch is on, and the lead decides
    // whether they are community ones.
    if (classic_ && !lead_)
      page = co_await explore.exploreFeed(exclude, feedLimit, pages_.get());
    else
      page = co_await explore.exploreVideos(exclude, videoLimit, lead_ && lead_->isCommunity(),
                                            pages_.get());
  } catch (...) {
    failed = true;
  }
  // A start since (another account, the classic switch) or this notifier's end drops the page.
  if (!self || generation != generation_)
    co_return;
  if (failed)
    setState(state_.copy({.loading = false, .failed = true}));
  else
    setState(merged(std::move(state_), known_, page));
}

QCoro::Task<> ExploreNotifier::refresh()
{
  QPointer<ExploreNotifier> self(this);
  const quint64 generation = generation_;
  // Waiting posts are reported before the new page is asked for, so the server can know them by
  // then.
  co_await report();
  if (!self || generation != generation_)
    co_return;
  known_.clear();
  // The posts are dropped before more() runs, so its exclude list goes out empty.
  setState(ExploreState{});
  co_await more();
}

void ExploreNotifier::shown(const Post& post)
{
  const QString key = exploreSeenKey(post);
  // seen_ outlives a refresh and a classic switch, so a post is queued once per account however
  // often it is shown.
  if (seen_.contains(key))
    return;
  seen_.insert(key);
  pending_.append(post.ref());
  // A running timer is not restarted: the batch leaves reportMs after its first post, and steady
  // scrolling cannot keep putting it off.
  if (!timer_->isActive())
    timer_->start(reportMs);
}

QCoro::Task<> ExploreNotifier::report()
{
  timer_->stop();
  // While signed out the posts stay in pending_ for a later report.
  if (pending_.isEmpty() || !signedIn())
    co_return;
  // The batch is taken out before the wait, so posts shown during the request collect for the next
  // one and none is sent twice.
  const QList<PostRef> batch = std::exchange(pending_, {});
  try {
    co_await api().seen(batch, accountRequests_.get());
  } catch (...) {
    // A batch that failed is not sent again.
  }
}

const ExploreState& ExploreNotifier::lead(QSharedPointer<Post> post)
{
  QList<QSharedPointer<Post>> posts;
  posts.reserve(state_.posts.size() + 1);
  // The key is recorded so that a later page does not append this post again, and it is read
  // before the pointer is moved away. lead_ stays as it was, so a restart does not bring this post
  // back.
  known_.insert(exploreKeyOf(*post));
  posts.append(std::move(post));
  posts.append(state_.posts);
  setState(state_.copy({.posts = std::move(posts)}));
  return state_;
}

// For posts altered in place: the state shares them by pointer, so listeners learn of the change
// only through this signal.
const ExploreState& ExploreNotifier::changed()
{
  setState(state_.copy({}));
  return state_;
}

QCoro::Task<> ExploreNotifier::follow(QSharedPointer<Post> post)
{
  if (!post || post->following() || post->homeId() <= 0 || !signedIn())
    co_return;
  const qint64 home = post->homeId();
  // The account's generation is kept, not the page's: a feed restarted meanwhile may hold posts of
  // the same home, and they should be marked too.
  const quint64 generation = accountGeneration_;
  QPointer<ExploreNotifier> self(this);
  try {
    co_await api().follow(home, accountRequests_.get());
  } catch (...) {
    co_return;
  }
  if (!self || generation != accountGeneration_)
    co_return;
  // Several held posts can share one home, so each of them is marked, not only the one passed in.
  for (const QSharedPointer<Post>& held : std::as_const(state_.posts)) {
    if (held->homeId() == home)
      held->setFollowing(true);
  }
  changed();
}

const Provider<ExploreNotifier> exploreProvider{
    [](Scope& s) { return std::make_unique<ExploreNotifier>(s); }, "explore"};

} // namespace quorel
