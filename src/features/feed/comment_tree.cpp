/*
 * Parses comments from JSON into a tree of shared nodes and flattens that tree into display rows
 * according to the given folds. A node keeps its received members, except the replies, in a map
 * beside its own fields. The answer count may exceed the replies loaded, and the difference drives
 * both the extra rows and the totals. An unusable entry is logged and skipped, so it does not cost
 * the rest of the list.
 */
#include "features/feed/comment_tree.h"

#include "base/log.h"
#include "net/json_read.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// Appends `c` and what lies under it, depth first. Depth is the number of ancestors: with maxDepth
// 3, comments at depths 0 to 2 can open and one at 3 cannot. Rows are built from plain pointers,
// so the tree has to outlive them.
void commentTreeAdd(QList<CommentRow>& rows, const CommentPtr& c,
                    const QList<const CommentNode*>& above, const CommentFolds& folds)
{
  const int depth = int(above.size());
  const qint64 n = c->answers();
  const bool open = n > 0 && depth < folds.maxDepth && commentIsOpen(*c, depth, folds);
  rows.append({above, c.get(), open, CommentWhat::Comment});
  if (n == 0)
    return;
  if (depth < folds.maxDepth) {
    if (!open) {
      rows.append({above, c.get(), false, CommentWhat::Open});
      return;
    }
    // The children share one list of ancestors.
    QList<const CommentNode*> below;
    below.reserve(above.size() + 1);
    below.append(above);
    below.append(c.get());
    for (const CommentPtr& r : std::as_const(c->replies))
      commentTreeAdd(rows, r, below, folds);
    // With 2 of 5 replies loaded, a More row follows one level down; a fully loaded comment gets a
    // Close row only at the top level and outside the panel.
    if (c->replies.size() < n)
      rows.append({below, c.get(), false, CommentWhat::More});
    else if (depth == 0 && !folds.panel)
      rows.append({above, c.get(), false, CommentWhat::Close});
    return;
  }
  // The deepest level: only what the user wrote here stays, at this same depth.
  qint64 written = 0;
  for (const CommentPtr& r : std::as_const(c->replies)) {
    if (!r->flag(u"_new"_s))
      continue;
    ++written;
    // Passing `above` unchanged keeps the depth from growing, so new replies to these replies stay
    // at this level too.
    commentTreeAdd(rows, r, above, folds);
  }
  if (written < n)
    rows.append({above, c.get(), false, CommentWhat::Further});
}

CommentPtr commentTreeFind(const QList<CommentPtr>& list, qint64 id)
{
  for (const CommentPtr& c : list) {
    if (c->id == id)
      return c;
    if (CommentPtr found = commentTreeFind(c->replies, id))
      return found;
  }
  return {};
}

} // namespace

qint64 CommentNode::parentId() const
{
  return map.value(u"parent_id"_s).toLongLong();
}

bool CommentNode::flag(const QString& key) const
{
  const QVariant v = map.value(key);
  // Only a real boolean counts: the text "true" or the number 1 reads as false.
  return v.typeId() == QMetaType::Bool && v.toBool();
}

void CommentNode::setAnswers(qint64 n)
{
  answers_ = std::max<qint64>(0, n);
  map.insert(u"answers"_s, answers_);
}

qint64 CommentNode::answers() const
{
  // Never below the loaded replies, so the subtraction in size() cannot go negative.
  return std::max<qint64>(answersField(), replies.size());
}

qint64 CommentNode::size() const
{
  // A deleted comment leaves itself out but not its replies. With 5 answers and 2 childless
  // replies loaded, the sum is 1 + 2 + 3 = 6.
  qint64 total = flag(u"deleted"_s) ? 0 : 1;
  for (const CommentPtr& r : replies)
    total += r->size();
  return total + (answers() - replies.size());
}

CommentPtr readComment(const QJsonValue& value)
{
  if (!value.isObject()) {
    logFailure(u"comments: skipped an entry that is no object", {});
    return {};
  }
  const QJsonObject o = value.toObject();
  const std::optional<qint64> id = json::exactInteger(o.value("id"_L1));
  if (!id) {
    logFailure(u"comments: skipped a comment without an integer id", {});
    return {};
  }
  auto node = CommentPtr::create();
  node->id = *id;
  for (auto it = o.begin(); it != o.end(); ++it) {
    if (it.key() != "replies"_L1)
      node->map.insert(it.key(), it.value().toVariant());
  }
  // Replaces the converted variant with the exact integer, so it has to follow the copying loop.
  node->map.insert(u"id"_s, *id);
  if (const QJsonValue parent = o.value("parent_id"_L1);
      !parent.isUndefined() && !parent.isNull()) {
    // A parent that is no integer is taken out, so parentId() gives 0 for it.
    if (const std::optional<qint64> p = json::exactInteger(parent))
      node->map.insert(u"parent_id"_s, *p);
    else
      node->map.remove(u"parent_id"_s);
  }
  if (const QJsonValue answers = o.value("answers"_L1);
      !answers.isUndefined() && !answers.isNull()) {
    const std::optional<qint64> n = json::exactInteger(answers);
    if (!n || *n < 0) {
      logFailure(u"comments: answers that is no count read as 0 on ", QString::number(*id));
      node->setAnswers(0);
    } else {
      node->setAnswers(*n);
    }
  }
  if (const QJsonValue body = o.value("body"_L1); !body.isString()) {
    if (!body.isUndefined() && !body.isNull())
      logFailure(u"comments: a body that is no text read as empty on ", QString::number(*id));
    node->map.insert(u"body"_s, QString());
  }
  if (const QJsonValue at = o.value("created_at"_L1);
      at.isString() && !QDateTime::fromString(at.toString(), Qt::ISODateWithMs).isValid())
    logFailure(u"comments: an unreadable created_at on ", QString::number(*id));
  const QJsonValue replies = o.value("replies"_L1);
  if (replies.isArray()) {
    for (const QJsonValue r : replies.toArray())
      if (CommentPtr reply = readComment(r))
        node->replies.append(reply);
  } else if (!replies.isUndefined() && !replies.isNull()) {
    logFailure(u"comments: replies that are no list read as none on ", QString::number(*id));
  }
  return node;
}

QList<CommentPtr> readComments(const QJsonValue& list, QStringView what)
{
  QList<CommentPtr> out;
  if (!list.isArray()) {
    if (!list.isUndefined() && !list.isNull())
      logFailure(u"comments: items that are no list read as none in ", what.toString());
    return out;
  }
  const QJsonArray entries = list.toArray();
  out.reserve(entries.size());
  for (const QJsonValue entry : entries)
    if (CommentPtr c = readComment(entry))
      out.append(c);
  return out;
}

int commentMaxDepth(double windowWidth)
{
  return windowWidth >= 500 ? 4 : 3;
}

bool commentIsOpen(const CommentNode& c, int depth, const CommentFolds& folds)
{
  // An entry in `open` wins either way; without one, only top-level comments outside the panel
  // start closed.
  if (const auto it = folds.open.constFind(c.id); it != folds.open.cend())
    return it.value();
  return folds.panel || depth >= 1;
}

QList<CommentRow> commentRows(const QList<CommentPtr>& top, const CommentFolds& folds)
{
  QList<CommentRow> rows;
  rows.reserve(top.size() * 4);
  const QList<const CommentNode*> none;
  for (const CommentPtr& c : top)
    commentTreeAdd(rows, c, none, folds);
  return rows;
}

CommentPtr findComment(const QList<const QList<CommentPtr>*>& lists, qint64 id)
{
  for (const QList<CommentPtr>* list : lists)
    if (list)
      if (CommentPtr found = commentTreeFind(*list, id))
        return found;
  return {};
}

std::optional<qint64> commentsPageLowest(const QList<CommentPtr>& page)
{
  // Pinned comments stand out of id order, so they count only when the page has no others: pinned
  // 3, then 90 and 85 gives 85. An empty page gives nothing.
  std::optional<qint64> unpinned;
  std::optional<qint64> any;
  for (const CommentPtr& c : page) {
    any = any ? std::min(*any, c->id) : c->id;
    if (!c->flag(u"pinned"_s))
      unpinned = unpinned ? std::min(*unpinned, c->id) : c->id;
  }
  return unpinned ? unpinned : any;
}

void placePinnedComment(QList<CommentPtr>& items, const CommentPtr& c, bool pinned)
{
  // Removed first, so a moved comment is neither doubled nor counted among the pinned ones, whose
  // number is the insertion index.
  items.removeAll(c);
  if (pinned) {
    const auto pinnedCount = std::count_if(
        items.cbegin(), items.cend(), [](const CommentPtr& x) { return x->flag(u"pinned"_s); });
    items.insert(pinnedCount, c);
    return;
  }
  // Unpinned comments run from high id to low: 80 goes between 90 and 70, and the lowest goes to
  // the end.
  const auto at = std::find_if(items.cbegin(), items.cend(), [&](const CommentPtr& x) {
    return !x->flag(u"pinned"_s) && x->id < c->id;
  });
  items.insert(at - items.cbegin(), c);
}

} // namespace quorel
