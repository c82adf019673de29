#pragma once

// The comments of a post as a tree, and the display rows the comments view draws from it.
//
//   QList<CommentPtr> items = readComments(page.value("items"), u"page");
//   const CommentFolds folds{.open = open, .panel = false, .maxDepth = commentMaxDepth(width)};
//   for (const CommentRow& row : commentRows(items, folds)) ...
//
// A comment is held as the server sent it: `CommentNode::map` holds its members as a variant
// map (written in place by the view: likes, pins, deletion, the local keys `_new`, `_shown`
// and `_reported`), except `replies`, whose comments are the node's own `replies`, oldest
// first. Nodes are shared: the view's lists and the rows it drew point at the same comments.
//
// Rows: each top-level comment, then (when its replies are open) its replies nested below it
// at most maxDepth levels deep, a link to the rest of the replies when fewer are loaded than
// the server counts, and "Continue this thread" under a comment at the deepest level. Replies
// the user wrote at the deepest level stay in place at that level.

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace quorel {

struct CommentNode;
using CommentPtr = QSharedPointer<CommentNode>;

struct CommentNode
{
  /// The server's members but `replies`, and the view's own keys; `answers` is written through
  /// setAnswers, which keeps the number at hand for flattening.
  QVariantMap map;
  /// The replies loaded so far, oldest first.
  QList<CommentPtr> replies;
  qint64 id = 0;

  /// `parent_id`, 0 for a top-level comment.
  qint64 parentId() const;
  /// A flag of the map: only the boolean true sets it.
  bool flag(const QString& key) const;
  void setFlag(const QString& key, bool on) { map.insert(key, on); }
  /// `answers` as sent or set (0 when missing), without the replies loaded.
  qint64 answersField() const { return answers_ < 0 ? 0 : answers_; }
  /// The comment carries `answers`.
  bool hasAnswersField() const { return answers_ >= 0; }
  /// Writes `answers` (never below 0) into the map.
  void setAnswers(qint64 n);
  /// The larger of `answers` and the replies loaded: replies loaded or sent here count even
  /// when the server's number is behind.
  qint64 answers() const;
  /// 1 (0 for a deleted placeholder), plus every loaded reply's size, plus the replies not
  /// loaded yet: what hiding the comment takes off the count.
  qint64 size() const;

private:
  /// `answers` as a number, read on every flattening; -1 while the map has none.
  qint64 answers_ = -1;
};

/// One comment read from the server, its replies with it; null for an entry that is no object
/// or has no integer id. Members of the wrong type are defaulted (`replies` that is no list as
/// none, `answers` that is no count as 0, a body that is no text as ""), each with a log line.
CommentPtr readComment(const QJsonValue& value);
/// The comments of a list, those read as null left out; anything but a list gives none (logged).
QList<CommentPtr> readComments(const QJsonValue& list, QStringView what);

/// The kinds of display rows, in this order.
enum class CommentWhat
{
  /// The comment itself.
  Comment,
  /// A link that shows the replies of a folded comment.
  Open,
  /// A link that folds the replies of an open top-level comment (the sheet only).
  Close,
  /// A link that loads the rest of a comment's replies.
  More,
  /// "Continue this thread": the comment's own page, under a comment at the deepest level.
  Further,
};

struct CommentRow
{
  /// The row's ancestors, from the top-level comment down to its parent: its depth. They
  /// belong to the tree the rows were made of and live as long as it.
  QList<const CommentNode*> above;
  /// The comment the row is about (of the same tree).
  const CommentNode* c = nullptr;
  /// The comment's replies are shown right under it (its thread line is drawn).
  bool opens = false;
  CommentWhat what = CommentWhat::Comment;
};

/// What decides which replies show.
struct CommentFolds
{
  /// The user's choice per comment id: true shown, false folded.
  QHash<qint64, bool> open;
  /// The panel under a post on its page (every thread open) rather than the sheet (top-level
  /// comments folded).
  bool panel = false;
  int maxDepth = 3;
};

/// 3 levels of replies, 4 when the window is at least 500 px wide.
int commentMaxDepth(double windowWidth);
/// Whether `c`'s replies show at `depth`: the user's choice; else always in the panel, and in
/// the sheet below the top level only.
bool commentIsOpen(const CommentNode& c, int depth, const CommentFolds& folds);
/// The display rows of `top` (top-level comments, in their order).
QList<CommentRow> commentRows(const QList<CommentPtr>& top, const CommentFolds& folds);

/// The comment with `id` in `lists`, depth first in display order (each comment before its
/// replies); the first wins; null when absent.
CommentPtr findComment(const QList<const QList<CommentPtr>*>& lists, qint64 id);

/// The `before` a page leaves for the next: the smallest id among its comments that are not
/// pinned, of all of them when it holds only pinned ones; none for an empty page. Pinned
/// comments stand first whatever their age, so their ids would skip the comments between.
std::optional<qint64> commentsPageLowest(const QList<CommentPtr>& page);

/// Moves `c` (a top-level comment of `items`) to its place after its pin changed to `pinned`:
/// pinned, after the pinned ones; unpinned, before the first unpinned one with a smaller id,
/// else at the end. Keeps the order: pinned first, then newest first.
void placePinnedComment(QList<CommentPtr>& items, const CommentPtr& c, bool pinned);

} // namespace quorel
