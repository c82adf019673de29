#include "features/stories/highlights.h"

#include "account/session_notifier.h"
#include "chat/repository_provider.h"
#include "net/api_client.h"

#include <QPointer>

namespace quorel {

namespace {

bool highlightsSignedIn(Scope& scope)
{
  // Only for the moment: the entry follows account changes itself and is not built on them.
  Scope::Untracked untracked(scope);
  return scope.read(repositoryProvider).get() != nullptr;
}

} // namespace

HighlightsEntry::HighlightsEntry(Scope& scope, qint64 userId, QObject* parent)
    : QObject(parent)
    , scope_(scope)
    , userId_(userId)
{
  // Another account or server: the list starts over once they are there, once per turn.
  connect(&scope_, &Scope::invalidated, this, [this](const ProviderBase* provider) {
    if ((provider != &apiClientProvider && provider != &repositoryProvider) || rebuildQueued_)
      return;
    rebuildQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          rebuildQueued_ = false;
          value_.reset();
          error_.reset();
          reload();
        },
        Qt::QueuedConnection);
  });
  // Signed out the empty list is there at once. Signed in, the load starts once the entry is
  // in its family, so the load can hold it.
  if (highlightsSignedIn(scope_))
    QMetaObject::invokeMethod(this, &HighlightsEntry::reload, Qt::QueuedConnection);
  else
    value_ = QList<StoryHighlight>();
}

HighlightsEntry::~HighlightsEntry() = default;

void HighlightsEntry::reload()
{
  load();
}

QCoro::Task<> HighlightsEntry::load()
{
  const quint64 mine = ++started_;
  if (!highlightsSignedIn(scope_)) {
    applied_ = mine;
    loading_ = false;
    value_ = QList<StoryHighlight>();
    error_.reset();
    emit changed();
    co_return;
  }
  // The family hands out this entry while anyone holds it: the hold is one more holder.
  if (scope_.has(highlightsProvider, userId_)) {
    if (std::shared_ptr<HighlightsEntry> self = scope_.read(highlightsProvider, userId_);
        self.get() == this)
      scope_.read(stories_detail::highlightHoldsProvider).hold(std::move(self), holdMs);
  }
  loading_ = true;
  emit changed();
  QPointer<HighlightsEntry> alive(this);
  try {
    QList<StoryHighlight> list =
        co_await scope_.read(highlightsApiProvider).userHighlights(userId_, this);
    if (!alive || mine <= applied_)
      co_return;
    applied_ = mine;
    value_ = std::move(list);
    error_.reset();
  } catch (const ApiError& e) {
    // A cancelled load belongs to a client that went: the rebuild that follows decides.
    if (e.isCancelled() || !alive || mine <= applied_)
      co_return;
    applied_ = mine;
    error_ = e;
  }
  loading_ = started_ != applied_;
  emit changed();
}

void invalidateHighlights(Scope& scope, qint64 userId)
{
  if (scope.has(highlightsProvider, userId))
    scope.read(highlightsProvider, userId)->reload();
}

const FamilyProvider<HighlightsEntry, qint64> highlightsProvider{
    [](Scope& s, const qint64& userId) { return std::make_unique<HighlightsEntry>(s, userId); },
    "highlights"};

namespace stories_detail {

HighlightHolds::HighlightHolds(Clock& clock, QObject* parent)
    : QObject(parent)
    , clock_(clock)
{}

HighlightHolds::~HighlightHolds() = default;

void HighlightHolds::hold(std::shared_ptr<HighlightsEntry> entry, int ms)
{
  const qint64 userId = entry->userId();
  std::shared_ptr<ClockTimer> timer(clock_.createTimer());
  timer->setSingleShot(true);
  // The hold goes a turn later, never inside its own timer's signal.
  connect(timer.get(), &ClockTimer::timeout, this, [this, userId, weak = std::weak_ptr(timer)] {
    QMetaObject::invokeMethod(
        this,
        [this, userId, weak] {
          const auto it = holds_.find(userId);
          if (it != holds_.end() && it->timer == weak.lock())
            holds_.erase(it);
        },
        Qt::QueuedConnection);
  });
  timer->start(ms);
  holds_.insert(userId, Hold{std::move(entry), std::move(timer)});
}

const Provider<HighlightHolds> highlightHoldsProvider{
    [](Scope& s) { return std::make_unique<HighlightHolds>(s.read(clockProvider)); },
    "highlightHolds"};

} // namespace stories_detail

} // namespace quorel
