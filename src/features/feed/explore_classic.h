#pragma once

// ExploreClassic: whether the server asks for the classic layout of the explore views, its
// feature "explore_classic" set to the literal true; false while signed out.
//
//   ExploreClassic& classic = scope.read(exploreClassicProvider);
//   connect(&classic, &ExploreClassic::changed, page, &Page::relayout);
//   if (classic.value()) ...

#include "base/scope.h"

#include <QObject>

#include <optional>

namespace quorel {

class SessionNotifier;
struct Session;

class ExploreClassic : public QObject
{
  Q_OBJECT
  Q_PROPERTY(bool value READ value NOTIFY changed)
public:
  explicit ExploreClassic(SessionNotifier& session, QObject* parent = nullptr);

  bool value() const { return value_; }

  /// The flag of `session`'s server information; false without a session.
  static bool of(const std::optional<Session>& session);

signals:
  void changed();

private:
  bool value_ = false;
};

/// One per window; it follows the session (sign-in, sign-out, new server information).
extern const Provider<ExploreClassic> exploreClassicProvider;

} // namespace quorel
