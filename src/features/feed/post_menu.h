#pragma once

// The post menu's entries and a post's age, as pure rules (tested as tables).
//
//   const PostMenuFacts facts = postMenuFacts(*post, me, inList);
//   const QList<ActionOption> entries = postMenuEntries(facts, s);  // ids, labels, icons
//   header.age = postAge(post->at(), clock.now(), calendar, s.isFa());   // "5m", "۵ دقیقه"
//
// The entries carry no actions: PostOps (post_ops.h) gives each its work by its id.

#include "kit/action_option.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace quorel {

class AppCalendar;
class Post;
class S;

/// What the entries of a post's menu depend on.
struct PostMenuFacts
{
  /// The signed-in user wrote it.
  bool mine = false;
  /// A reply (a comment shown as a post).
  bool reply = false;
  /// A reply in a channel that is not personal: it is neither reposted, kept nor forwarded.
  bool stays = false;
  /// The viewer may hide the reply.
  bool canHide = false;
  /// Posted in somebody's personal channel.
  bool personal = false;
  bool pinned = false;
  bool reposted = false;
  bool saved = false;
  /// The reply is hidden under its post.
  bool hidden = false;
  /// Opened for an entry of the comments list.
  bool inList = false;
  bool community = false;
  /// The message names its author.
  bool hasAuthor = false;
  bool emptyBody = false;

  bool operator==(const PostMenuFacts&) const = default;
};

/// The facts of `post` as seen by the user `me` (none while signed out).
PostMenuFacts postMenuFacts(const Post& post, std::optional<qint64> me, bool inList);

/// The menu's own entries in order (the caller's extra entries go before them), each with its
/// id ("open-reply", "repost", "quote", "save", "forward", "pin", "open-home", "open-chat",
/// "copy-link", "copy-text", "hide", "report", "delete"), label, icon and danger flag.
QList<ActionOption> postMenuEntries(const PostMenuFacts& facts, const S& s);

/// How long ago `at` was at `now`: whole seconds (at least 1), minutes or hours ("42s", "5m",
/// "23h"; in Persian "۵ دقیقه"), from 24 hours on the calendar's short date; the digits
/// Persian in the Persian interface.
QString postAge(const QDateTime& at, const QDateTime& now, const AppCalendar& calendar, bool fa);

} // namespace quorel
