#pragma once

// The places of Explore and the in-app addresses that name them.
//
// Every address of the Explore area (the three feed sections, browsing communities, a
// person's or a room's profile, a post, a hashtag, the short videos, the business directory,
// the ads and one ad) reads into an ExploreLocation. Reading never asks the server and never
// fails: public ids, names and post codes are looked up among those the window has learned
// (the router's facts), and an address that names nothing known is the For you feed.
//
//   const ExploreLocation at = ExploreLocation::parse(u"/tag/a%20b"_s, facts);
//   at.view == ExploreView::tag && at.tag == u"a b"
//   ExploreLocation::parse(u"/profile/42?tab=media&review=1"_s, facts)   // user 42, review
//   ExploreLocation::parse(u"/nobody"_s, facts).view == ExploreView::forYou

#include <QHashFunctions>
#include <QString>

#include <optional>

namespace quorel {

class RouteFacts;

/// The kinds of explore places. The three feed sections come first, in this order: a member
/// below `browse` is a feed section.
enum class ExploreView
{
  forYou,
  following,
  communities,
  browse,
  businesses,
  ads,
  ad,
  reels,
  tag,
  post,
  user,
  room,
};

/// The view's name as the home screen and its placeholders know it ("forYou", "ad", ...).
QString exploreViewName(ExploreView view);
/// True for For you, Following and Communities.
inline bool isFeedSection(ExploreView view)
{
  return view < ExploreView::browse;
}

/// An ad's code: exactly eight characters of A-Z and 2-9.
bool isAdCode(const QString& text);

struct ExploreLocation
{
  ExploreView view = ExploreView::forYou;
  /// The topic of the feed or community sections (empty: none).
  QString topic;
  /// The user (`user`), the room (`room`) or the post's room (`post`).
  std::optional<qint64> id;
  /// The post's sequence number in its room (`post` only).
  std::optional<qint64> seq;
  /// The hashtag without "#" (`tag` only).
  QString tag;
  /// The tab a person's profile opens on (`user` only).
  QString tab;
  /// The person's profile opens the reviews of their business once (`user` only).
  bool review = false;
  /// The person's profile opens the job application to their channel once (`user` only).
  bool apply = false;
  /// The ad's code (`ad`) or the ads' category (`ads`; empty: every category).
  QString code;

  /// Equal when all nine fields are.
  bool operator==(const ExploreLocation&) const = default;

  /// The place of `location` (a path with an optional query), read with what `facts` knows.
  static ExploreLocation parse(const QString& location, const RouteFacts& facts);
};

/// Combines the nine fields in their order.
size_t qHash(const ExploreLocation& location, size_t seed = 0);

} // namespace quorel
