#pragma once

// The pages an address shows. Nearly every address shows the home screen (one page keyed
// "home", whose arguments change in place); sign-in, setup, link resolution, guest join,
// invitations and calls are pages of their own, and a reel opens over the reels view.
//
//   std::vector<PageSpec> pages = routePages(u"/rooms/12?jump=4"_s, facts, sideList);
//   // one page: kind Home, key "home", args {roomId: 12, jump: 4}

#include "shell/places.h"
#include "shell/route_facts.h"

#include <QString>
#include <QVariantMap>

#include <vector>

namespace quorel {

struct PageSpec
{
  enum class Kind
  {
    Home,
    Login,
    Setup,
    Resolve,
    Reel,
    GuestJoin,
    Invite,
    Call,
    /// An address of no route (the router's own error page).
    NotFound
  };
  Kind kind = Kind::Home;
  /// Pages of one key keep their page and state when the address changes.
  QString key;
  /// The screen's arguments. Home: roomId, jump, tab, explore (the explore address), side (a
  /// map: kind "systemRoom" | "profile" | "preview" | "missing", with its key and values).
  QVariantMap args;

  bool operator==(const PageSpec&) const = default;
};

/// The pages of `location`, bottom to top (none for a path of no route). `sideList` is the
/// state after the location was recorded.
std::vector<PageSpec> routePages(const QString& location, const RouteFacts& facts,
                                 const SideList& sideList);

/// The home screen's tab of a tab address: "/apps" 1, "/calls" 3, "/me" 4, "/settings" 6,
/// "/contacts" 7; -1 otherwise.
int tabOfPath(const QString& path);

} // namespace quorel
