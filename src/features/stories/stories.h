#pragma once

// The story feed (`storiesProvider`): the stories of the people the signed-in account follows,
// grouped by author, kept fresh for the window's strip and viewer.
//
//   StoriesNotifier& stories = scope.read(storiesProvider);
//   if (const auto& feed = stories.value()) ...     // none while loading or after a failure
//   stories.markSeen(story.id);                      // the viewer showed it
//
// Signed out the feed is empty and nothing reloads. Signed in it is GET /stories, loaded once
// the notifier is made and again every 180 s; a failed first load is the error state, a failed
// reload keeps what there was. Of loads that overlap, the one started last wins. Another
// account (sign-in, sign-out, another server) starts over.

#include "base/clock.h"
#include "base/scope.h"
#include "chat/api/stories_api.h"
#include "net/api_error.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>

#include <memory>
#include <optional>

namespace quorel {

class StoriesNotifier : public QObject
{
  Q_OBJECT
public:
  static constexpr int reloadMs = 180'000;

  StoriesNotifier(Scope& scope, Clock& clock, QObject* parent = nullptr);
  ~StoriesNotifier() override;

  /// The feed; none while the first load runs and after it failed.
  const std::optional<QList<StoryGroup>>& value() const { return value_; }
  /// Why the first load failed; none otherwise.
  const std::optional<ApiError>& error() const { return error_; }
  bool isLoading() const { return !value_ && !error_; }

  /// Loads the feed again while signed in; a failure keeps what there is.
  QCoro::Task<> refresh();
  /// Marks every story with the id seen, in every group, and publishes the feed again. No
  /// server call (the viewer reports the view); nothing without a feed.
  void markSeen(qint64 storyId);

signals:
  /// A new state: loading, a feed or an error (also after markSeen).
  void changed();

private:
  void rebuild();
  QCoro::Task<> load(bool first);

  Scope& scope_;
  std::unique_ptr<ClockTimer> timer_;
  std::optional<QList<StoryGroup>> value_;
  std::optional<ApiError> error_;
  /// Loads started, and the newest one whose outcome is the state.
  quint64 started_ = 0;
  quint64 applied_ = 0;
  bool rebuildQueued_ = false;
};

extern const Provider<StoriesNotifier> storiesProvider;

} // namespace quorel
