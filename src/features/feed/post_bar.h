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

/// What a post's header line shows.
struct PostHeaderParts
{
  /// A community post outside its own community's page: the community's line above the
  /// author's.
  bool communityLine = false;
  /// The room's name (bold); a tap goes to the post's home.
  QString name;
  /// The room's badge word ("blue", "gold", "gray"), empty for none.
  QString verified;
  /// After the name: "@" and the room's handle, or a group post's author name; may be empty.
  QString label;
  /// The label is a handle, written left to right.
  bool labelLeftToRight = false;
  /// A community post: the author's name on a line of its own (empty when missing).
  bool authorLine = false;
  QString authorName;
  /// The author's name at name size in bold (inside its own community's page), else 13-px
  /// semibold secondary.
  bool authorProminent = false;
  /// A tap on the author's name goes to the author's profile.
  bool authorTappable = false;
  /// The dot and the age end the line (not in details mode).
  bool age = false;
  /// 15 px, 16 in details mode.
  int nameSize = 15;
};

/// The header of `post`: `details` on the post page and the comments sheet; `home` when the
/// post is shown inside its own community's page.
PostHeaderParts postHeaderParts(const Post& post, bool details, bool home);

/// The bar's buttons in order: Comments, Repost, Like, Views and, unless the post stays where
/// it was written, Saved Messages and Forward.
QList<PostBarButton> postBarButtons(const Post& post, const S& s);

} // namespace quorel
