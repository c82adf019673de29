#pragma once

// The addresses features link Explore places with, and Explore's Back. A person's, a room's
// and a post's page are the router's facts' (`RouteFacts::userPath`, `roomPath`, `postPath`),
// which know the public names the window learned.
//
//   appGo(scope, tagPath(u"a b#c"_s));             // "/tag/a%20b%23c"
//   appGo(scope, forYouPath(u"art"_s));            // "/explore?topic=art"
//   appGo(scope, reelPath(facts, 12, 340));        // "/reels/<code>" or "/reels/12/340"
//   exploreBack(scope);                            // back, else the last feed section
//
// Text put into an address is encoded: a topic as a query value, a tag or a code as one path
// segment, so that every address reads back with ExploreLocation::parse.

#include <QString>

namespace quorel {

class RouteFacts;
class Scope;

/// "/reels/" and the post's public code when known, else its room id, "/" and seq.
QString reelPath(const RouteFacts& facts, qint64 room, qint64 seq);
/// "/tag/" and the tag as one segment.
QString tagPath(const QString& tag);
/// "/explore", with "?topic=" and the topic unless it is empty.
QString forYouPath(const QString& topic = {});
/// "/communities", with "?topic=" and the topic unless it is empty.
QString communitiesPath(const QString& topic = {});
/// "/communities/explore", with "?topic=" and the topic unless it is empty.
QString browsePath(const QString& topic = {});

/// One address back; with nothing to go back to, the feed section the window last showed.
void exploreBack(Scope& scope);

} // namespace quorel
