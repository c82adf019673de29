#pragma once

// The buttons of a post's action bar, as a pure rule (tested as a table): which buttons show,
// their keys, icons, tooltips, counts and colours.
//
//   for (const PostBarButton& b : postBarButtons(*post, s))
//     drawButton(b.key, b.icon, b.countText, colourOf(b.tone), b.tappable);

#include <QList>
#include <QString>

#include <optional>

namespace quorel {

class Post;
class S;

struct PostBarButton
{
  enum class Tone
  {
    Secondary,
    /// 0xFF00BA7C: the user reposted it.
    Reposted,
    /// 0xFFF91880: the user likes it.
    Liked,
    /// The theme's accent: kept in Saved Messages.
    Accent,
  };

  /// "post-comment", "post-repost", "post-like", "post-save", "post-share"; "" for the views.
  QString key;
  QString icon;
  QString tooltip;
  /// The button shows a count (a 30-px text next to its icon).
  bool counted = false;
  /// Empty below 1, else compactCount of the count.
  QString countText;
  Tone tone = Tone::Secondary;
  /// A tap does something (not the views, nor the repost of a reply that stays).
  bool tappable = true;
  /// One of the first four, which share the width equally; the last two take their own.
  bool shared = true;
};

/// The bar's buttons in order: Comments, Repost, Like, Views and, unless the post stays where
/// it was written, Saved Messages and Forward.
QList<PostBarButton> postBarButtons(const Post& post, const S& s);

} // namespace quorel
