/*
 * Pages one post timeline into a keyed list and collects the posts that arrive meanwhile. Reload,
 * retry and scrolling all meet in loadMore, which asks one of two loaders for rows, filters them
 * through unseen, stores them and settles the flags behind the footer in finish. shownKeys_ has to
 * change together with rows_, because the next page is checked against it. Offered posts take a
 * separate path: they wait in fresh_ until a reload clears them and are not turned into rows
 * themselves.
 */
#include "features/feed/post_list_model.h"

#include "l10n/format.h"

#include <QDebug>
#include <QPointer>
#include <QVariant>

#include <exception>
#include <utility>

namespace quorel {

using namespace Qt::StringLiterals;

// Walks from the back because offerNew appends, so the last post is the newest. For waiting posts
// from rooms 7, 9, 7, 4 the pill lists 4, then the later 7, then 9, while count stays 4.
NewPostsPill newPostsPill(const QList<FeedPost>& fresh)
{
  NewPostsPill pill;
  pill.count = fresh.size();
  QSet<qint64> rooms;
  for (qsizetype i = fresh.size() - 1; i >= 0 && pill.rooms.size() < 3; --i) {
    const FeedPost& post = fresh.at(i);
    if (rooms.contains(post.room))
      continue;
    rooms.insert(post.room);
    pill.rooms.append(post);
  }
  return pill;
}

QString newPostsLabel(qsizetype count, bool fa)
{
  return digits(fa, qint64(count)) + (fa ? u" پست تازه"_s : u" new posts"_s);
}

QString hashtagCountLine(std::optional<qint64> count, bool fa)
{
  if (!count || *count <= 0)
    return {};
  return digits(fa, *count) + (fa ? u" پست"_s : u" posts"_s);
}

PostListModel::PostListModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, &PostItem::key,
            {{RowKeyRole, "rowKey", [](const PostItem& r) { return QVariant(r.key()); }},
             {PostRole, "post", [](const PostItem& r) { return QVariant::fromValue(r.post); }},
             {PinnedRole, "pinned", [](const PostItem& r) { return QVariant(r.pinned); }},
             {ReposterRole, "reposterName",
              [](const PostItem& r) { return QVariant(r.reposterName.value_or(QString())); }}})
{}

PostListModel::~PostListModel() = default;

void PostListModel::setPageLoader(PageLoader loader)
{
  pageLoader_ = std::move(loader);
}

void PostListModel::setExcludeLoader(ExcludeLoader loader)
{
  excludeLoader_ = std::move(loader);
}

void PostListModel::setAcceptNew(AcceptNew accept)
{
  acceptNew_ = std::move(accept);
}

// The order of the tests matters: loading comes first, so a retry shows the spinner, and failure
// comes before the row check, so a list that kept its rows still offers Retry.
QString PostListModel::footer() const
{
  if (loading_ || !loaded_)
    return u"spinner"_s;
  if (failed_)
    return u"retry"_s;
  return rows_.isEmpty() ? u"empty"_s : u"space"_s;
}

QCoro::Task<> PostListModel::reload()
{
  cursor_.clear();
  done_ = false;
  // Emptied before the page is awaited, so posts offered during the load gather in a new pill.
  if (!fresh_.isEmpty()) {
    fresh_.clear();
    emit freshChanged();
  }
  co_await loadMore(true);
}

// `shown` holds the keys of earlier pages, `taken` those met in this one. A reset passes an empty
// `shown`, so rows already on screen may come back and be diffed instead of dropped.
QList<PostItem> PostListModel::unseen(const QList<PostItem>& page, const QSet<QString>& shown) const
{
  QList<PostItem> kept;
  kept.reserve(page.size());
  QSet<QString> taken;
  for (const PostItem& row : page) {
    if (!row.post)
      continue;
    QString key = row.key();
    if (shown.contains(key) || taken.contains(key))
      continue;
    taken.insert(std::move(key));
    kept.append(row);
  }
  return kept;
}

QCoro::Task<> PostListModel::loadMore(bool reset)
{
  const bool exclusion = bool(excludeLoader_);
  if ((!exclusion && !pageLoader_) || loading_ || (done_ && !reset))
    co_return;
  loading_ = true;
  failed_ = false;
  emit stateChanged();

  // The model can be destroyed while the loader waits, so self is tested after the await and in
  // both handlers before any member is touched.
  QPointer<PostListModel> self(this);
  bool failed = false;
  try {
    if (exclusion) {
      QList<QSharedPointer<Post>> shown;
      if (!reset) {
        shown.reserve(rows_.size());
        for (const PostItem& row : rows_.rows())
          shown.append(row.post);
      }
      // A copy: the loader may outlive a model that goes while it waits.
      const ExcludeLoader loader = excludeLoader_;
      const QList<PostItem> page = co_await loader(shown, this);
      if (!self)
        co_return;
      if (reset) {
        QList<PostItem> kept = unseen(page, {});
        shownKeys_.clear();
        // The keys are collected before `kept` is moved into rows_; afterwards it can no longer be
        // read.
        for (const PostItem& row : std::as_const(kept))
          shownKeys_.insert(row.key());
        rows_.setRows(std::move(kept));
      } else {
        QList<PostItem> kept = unseen(page, shownKeys_);
        for (const PostItem& row : std::as_const(kept))
          shownKeys_.insert(row.key());
        rows_.appendRows(std::move(kept));
      }
      // Tests the page as it came, not the rows kept: a page of nothing but duplicates does not
      // end the paging, an empty one does.
      done_ = page.isEmpty();
    } else {
      const PageLoader loader = pageLoader_;
      // A named value, not a temporary inside the co_await: the compiler in use may destroy a
      // temporary of an awaited expression twice.
      const QString cursor = reset ? QString() : cursor_;
      const PostsPage page = co_await loader(cursor, this);
      if (!self)
        co_return;
      if (reset) {
        QList<PostItem> kept = unseen(page.items, {});
        shownKeys_.clear();
        for (const PostItem& row : std::as_const(kept))
          shownKeys_.insert(row.key());
        rows_.setRows(std::move(kept));
      } else {
        QList<PostItem> kept = unseen(page.items, shownKeys_);
        for (const PostItem& row : std::as_const(kept))
          shownKeys_.insert(row.key());
        rows_.appendRows(std::move(kept));
      }
      cursor_ = page.next;
      done_ = page.next.isEmpty();
    }
  } catch (const std::exception& e) {
    if (!self)
      co_return;
    qWarning() << "post list: a page failed:" << e.what();
    failed = true;
  } catch (...) {
    if (!self)
      co_return;
    failed = true;
  }
  finish(failed);
  if (!failed)
    emit pageLoaded();
}

// loaded_ is set on failure too; otherwise the footer would stay on the spinner and never reach
// "retry".
void PostListModel::finish(bool failed)
{
  failed_ = failed;
  loading_ = false;
  loaded_ = true;
  emit stateChanged();
}

void PostListModel::startReload()
{
  reload();
}

void PostListModel::retry()
{
  loadMore();
}

// With a maxExtent of 2000, an offset of 1300 is past 1200 and asks for a page, while 1200 itself
// does not. Repeated calls during a load are dropped by loadMore.
void PostListModel::scrolled(qreal offset, qreal maxExtent)
{
  if (nearListEnd(offset, maxExtent))
    loadMore();
}

QString PostListModel::keyAt(int row) const
{
  return row >= 0 && row < rows_.rows().size() ? rows_.rows().at(row).key() : QString();
}

int PostListModel::rowOfKey(const QString& key) const
{
  return int(rows_.indexOf(key));
}

void PostListModel::offerNew(const FeedPost& post)
{
  if (!acceptNew_ || !acceptNew_(post))
    return;
  for (const FeedPost& waiting : std::as_const(fresh_))
    if (waiting.room == post.room && waiting.seq == post.seq)
      return;
  // Built in the form of the post's own key: room 12 and seq 34 give "12/34". It is compared with
  // the key of the post, not with that of the row.
  const QString prefix = QString::number(post.room) + u'/' + QString::number(post.seq);
  for (const PostItem& row : rows_.rows())
    if (row.post && row.post->key() == prefix)
      return;
  fresh_.append(post);
  emit freshChanged();
}

} // namespace quorel
