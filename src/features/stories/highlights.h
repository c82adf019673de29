#pragma once

// A person's highlights as the window's screens show them (`highlightsProvider`): one entry per
// user id, its list loaded from the server and kept a little while after the last view let go.
//
//   std::shared_ptr<HighlightsEntry> row = scope.read(highlightsProvider, userId);
//   connect(row.get(), &HighlightsEntry::changed, ...);  // row->value(): none before the first
//   invalidateHighlights(scope, userId);                  // after a change: its views reload
//
// Signed out the list is empty at once and nothing is asked. Signed in the entry loads GET
// /users/<id>/highlights once it is made and whenever it is invalidated; there is no timed
// reload. Each load takes a hold on the entry for 60 s of the window's clock, so a profile closed
// and opened again within that time finds the list without a second request. A failed load is
// the error state and keeps the last list. Another account starts the entry over.

#include "base/clock.h"
#include "base/scope.h"
#include "chat/api/highlights_api.h"
#include "net/api_error.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>

#include <memory>
#include <optional>

namespace quorel {

class HighlightsEntry : public QObject
{
  Q_OBJECT
public:
  /// How long a load keeps its entry alive without any view.
  static constexpr int holdMs = 60'000;

  HighlightsEntry(Scope& scope, qint64 userId, QObject* parent = nullptr);
  ~HighlightsEntry() override;

  qint64 userId() const { return userId_; }
  /// The list; none before the first one arrived.
  const std::optional<QList<StoryHighlight>>& value() const { return value_; }
  /// Why the latest load failed; none after a success.
  const std::optional<ApiError>& error() const { return error_; }
  bool isLoading() const { return loading_; }

  /// Loads the list again (signed out: the empty list); the one there stays until the reply.
  void reload();

signals:
  /// A load started or ended, or the list changed.
  void changed();

private:
  QCoro::Task<> load();

  Scope& scope_;
  qint64 userId_;
  std::optional<QList<StoryHighlight>> value_;
  std::optional<ApiError> error_;
  bool loading_ = false;
  bool rebuildQueued_ = false;
  /// Loads started, and the newest one whose outcome is the state.
  quint64 started_ = 0;
  quint64 applied_ = 0;
};

/// The highlights of a user, by user id.
extern const FamilyProvider<HighlightsEntry, qint64> highlightsProvider;

/// Reloads the highlights of `userId` for the views that show them; nothing when none does.
void invalidateHighlights(Scope& scope, qint64 userId);

namespace stories_detail {

/// The window's keep-alive holds on highlights entries, one per user, each released by its
/// own timer.
class HighlightHolds : public QObject
{
  Q_OBJECT
public:
  explicit HighlightHolds(Clock& clock, QObject* parent = nullptr);
  ~HighlightHolds() override;

  /// Holds `entry` for `ms` from now (a hold already there starts again).
  void hold(std::shared_ptr<HighlightsEntry> entry, int ms);
  bool holds(qint64 userId) const { return holds_.contains(userId); }

private:
  struct Hold
  {
    std::shared_ptr<HighlightsEntry> entry;
    std::shared_ptr<ClockTimer> timer;
  };
  Clock& clock_;
  QHash<qint64, Hold> holds_;
};

extern const Provider<HighlightHolds> highlightHoldsProvider;

} // namespace stories_detail

} // namespace quorel
