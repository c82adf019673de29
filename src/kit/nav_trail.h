#pragma once

// The window's trail of visited addresses, behind every in-app Back.
//
// The application moves by replacing the router's address rather than pushing pages, so the
// page stack cannot tell where the user was. The router records every new address here
// (`record`); Back buttons walk it backwards (`appBack` in router.h). Transit addresses
// (sign-in, setup, link resolution, guest join, calls) are never recorded, and a run of reels
// counts as one entry. Nothing is stored: every window starts with an empty trail.

#include "base/scope.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quorel {

class NavTrail
{
public:
  static constexpr int kMaxEntries = 200;

  /// Applies the trail's rules to a new address (path with query), after every change of
  /// the router's address.
  void record(const QString& location);
  void clear() { entries_.clear(); }
  /// True when there is an address to go back to (more than one entry).
  bool canGoBack() const { return entries_.size() > 1; }
  /// Drops the current entry and returns the one before it; nothing (and no change) when
  /// there is none.
  std::optional<QString> back();

  const QStringList& entries() const { return entries_; }

private:
  QStringList entries_;
};

/// The path of an in-app address ("/rooms/4?jump=2" gives "/rooms/4").
QString locationPath(const QString& location);

extern const Provider<NavTrail> navTrailProvider;

} // namespace quorel
