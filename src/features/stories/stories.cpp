#include "features/stories/stories.h"

#include "account/session_notifier.h"
#include "chat/repository_provider.h"
#include "net/api_client.h"

#include <QPointer>

namespace quorel {

StoriesNotifier::StoriesNotifier(Scope& scope, Clock& clock, QObject* parent)
    : QObject(parent)
    , scope_(scope)
    , timer_(clock.createTimer())
{
  connect(timer_.get(), &ClockTimer::timeout, this, [this] { refresh(); });
  // Another server gets another API client, another account another repository: the feed
  // starts over once they are there (a request made at the moment the account changes would
  // still go through the client before). One rebuild for the changes of one turn.
  connect(&scope_, &Scope::invalidated, this, [this](const ProviderBase* provider) {
    if ((provider != &apiClientProvider && provider != &repositoryProvider) || rebuildQueued_)
      return;
    rebuildQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          rebuildQueued_ = false;
          rebuild();
        },
        Qt::QueuedConnection);
  });
  // Signed out the (empty) feed is there at once. Signed in, the first load starts once this
  // notifier is made, so that it is not counted as built on the API client of the moment and
  // does not go away with it.
  if (scope_.read(sessionProvider).session())
    QMetaObject::invokeMethod(this, &StoriesNotifier::rebuild, Qt::QueuedConnection);
  else
    rebuild();
}

StoriesNotifier::~StoriesNotifier() = default;

void StoriesNotifier::rebuild()
{
  // Whatever is still loading belongs to the account before.
  applied_ = started_;
  timer_->stop();
  error_.reset();
  if (!scope_.read(sessionProvider).session()) {
    value_ = QList<StoryGroup>();
    emit changed();
    return;
  }
  value_.reset();
  emit changed();
  timer_->start(reloadMs);
  load(true);
}

QCoro::Task<> StoriesNotifier::refresh()
{
  if (scope_.read(sessionProvider).session())
    co_await load(false);
}

QCoro::Task<> StoriesNotifier::load(bool first)
{
  const quint64 mine = ++started_;
  QPointer<StoriesNotifier> self(this);
  try {
    QList<StoryGroup> feed = co_await scope_.read(storiesApiProvider).feed(this);
    if (!self || mine <= applied_)
      co_return;
    applied_ = mine;
    value_ = std::move(feed);
    error_.reset();
    emit changed();
  } catch (const ApiError& e) {
    // A cancelled load belongs to a client that went: the rebuild that follows decides.
    if (e.isCancelled() || !self || mine <= applied_ || !first || value_)
      co_return;
    applied_ = mine;
    error_ = e;
    emit changed();
  }
}

void StoriesNotifier::markSeen(qint64 storyId)
{
  if (!value_)
    return;
  for (StoryGroup& group : *value_) {
    for (StoryItem& story : group.stories) {
      if (story.id == storyId)
        story.seen = true;
    }
  }
  emit changed();
}

const Provider<StoriesNotifier> storiesProvider{
    [](Scope& s) { return std::make_unique<StoriesNotifier>(s, s.read(clockProvider)); },
    "stories"};

} // namespace quorel
