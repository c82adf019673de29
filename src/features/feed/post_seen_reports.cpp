/*
 * Gathers shown posts into batches: seen() drops keys it already knows, queues the rest and starts
 * a single-shot timer, whose timeout has flush() send the queue as one request.
 */
#include "features/feed/post_seen_reports.h"

#include "base/clock.h"
#include "chat/api/post_records.h"
#include "chat/repository_provider.h"

#include <utility>

namespace quorel {

namespace {

/// A batch on its way; its failure is nobody's to hear.
QCoro::Task<> send(QCoro::Task<> request)
{
  try {
    co_await std::move(request);
  } catch (...) {
  }
}

} // namespace

PostSeenReports::PostSeenReports(Scope& scope, bool signedIn, Clock& clock, QObject* parent)
    : QObject(parent)
    , scope_(scope)
    , signedIn_(signedIn)
    , timer_(clock.createTimer())
{
  timer_->setSingleShot(true);
  connect(timer_.get(), &ClockTimer::timeout, this, &PostSeenReports::flush);
}

PostSeenReports::~PostSeenReports() = default;

void PostSeenReports::seen(const Post& post)
{
  if (!signedIn_)
    return;
  const QString key = post.key();
  if (keys_.contains(key))
    return;
  keys_.insert(key);
  queue_.append(post.ref());
  // A running timer is not restarted, so steady scrolling cannot put the batch off: posts seen at
  // 0, 1 and 2.9 s leave together at 3 s.
  if (!timer_->isActive())
    timer_->start(batchMs);
}

void PostSeenReports::flush()
{
  // Empties the queue before sending, so posts seen meanwhile start a new batch. If the scope is
  // no longer live, the batch taken here is dropped.
  const QList<PostRef> batch = std::exchange(queue_, {});
  if (batch.isEmpty() || !scope_.isLive())
    return;
  // Owned by this object: when the account goes, so does the request.
  send(scope_.read(exploreApiProvider).seen(batch, this));
}

const Provider<PostSeenReports> postSeenReportsProvider{
    [](Scope& s) {
      const bool signedIn = s.read(repositoryProvider).get() != nullptr;
      return std::make_unique<PostSeenReports>(s, signedIn, s.read(clockProvider));
    },
    "postSeenReports"};

} // namespace quorel
