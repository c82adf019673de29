#pragma once

// The place an explore address names, as far as the home screen needs it: which explore view
// shows and, for ads, the ad code or category. Public ids, names and post codes are only
// looked up among those the window already knows (`RouteFacts`); nothing is asked of the
// server.
//
//   explorePlaceOf(u"/communities"_s, facts)        // {"communities", ""}
//   explorePlaceOf(u"/a/ABCD2345/blue-bike"_s, facts) // {"ad", "ABCD2345"}
//   explorePlaceOf(u"/nobody"_s, facts)             // {"forYou", ""}

#include "features/home/home_rules.h"

#include <QString>

namespace quorel {

class RouteFacts;

namespace home {

/// Any address gives a place; what names nothing known is the "for you" feed.
ExplorePlace explorePlaceOf(const QString& location, const RouteFacts& facts);

/// An ad's code: eight characters of A-Z and 2-9.
bool isAdCode(const QString& text);

} // namespace home
} // namespace quorel
