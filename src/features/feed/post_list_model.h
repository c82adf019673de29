#pragma once

// PostListModel: the rows of one post timeline (a feed, a room's tab, a hashtag's page) and its
// paging. The owner gives it a loader, by cursor or by exclusion (the posts already shown); the
// model pages, keeps the Retry state, drops rows it already shows and holds the new posts
// waiting behind the "new posts" pill.
//
//   PostListModel list;
//   list.setPageLoader([api](const QString& cursor, QObject* owner) {
//     return api->following(cursor, owner);
//   });
//   list.setAcceptNew([](const FeedPost&) { return true; });
//   list.reload();                            // the first page; the footer shows the spinner
//   connect(repo, &ChatRepository::feedPost, &list, &PostListModel::offerNew);
//
// Rows are keyed by PostItem::key(): a Reload's first page is diffed against the rows held
// (cards that stay keep their delegates), later pages are appended once the keys already shown
// are dropped, so no two cards share a key even when the server repeats a row. Only one load
// runs at a time; a Reload during a load only empties the pill. A loader that throws marks the
// list failed and keeps its rows; Retry (loadMore) continues from the same cursor. A load that
// finishes after the model is gone touches nothing.
//
// Roles: "rowKey", "post" (the shared Post in a var), "pinned", "reposterName" ("" for none).

#include "base/keyed_list_model.h"
#include "chat/api/post_records.h"
#include "chat/chat_repository.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace quorel {

/// What the "new posts" pill shows for the posts waiting: the newest post of each of at most
/// three rooms (newest first) and how many posts wait in all.
struct NewPostsPill
{
  QList<FeedPost> rooms;
  qsizetype count = 0;
};
NewPostsPill newPostsPill(const QList<FeedPost>& fresh);

/// The pill's label: the count in the interface's digits and " new posts".
QString newPostsLabel(qsizetype count, bool fa);

/// A hashtag page's count line: "" while the count is unknown or 0, else "12 posts".
QString hashtagCountLine(std::optional<qint64> count, bool fa);

/// The next page is asked for once the list is scrolled past 800 px before its end.
inline constexpr qreal kLoadMoreBefore = 800;
inline bool nearListEnd(qreal offset, qreal maxExtent)
{
  return offset > maxExtent - kLoadMoreBefore;
}

class PostListModel : public quorel::KeyedListModel
{
  Q_OBJECT
  Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
  Q_PROPERTY(bool done READ done NOTIFY stateChanged)
  Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
  Q_PROPERTY(bool loaded READ loaded NOTIFY stateChanged)
  /// What the footer shows: "spinner" (loading, or before the first load ended), "retry",
  /// "space" (rows shown) or "empty" (the owner's empty view).
  Q_PROPERTY(QString footer READ footer NOTIFY stateChanged)
  Q_PROPERTY(int freshCount READ freshCount NOTIFY freshChanged)

public:
  enum Role
  {
    RowKeyRole = Qt::UserRole + 1,
    PostRole,
    PinnedRole,
    ReposterRole,
  };

  /// The page after `cursor` ("" for the first). `owner`'s destruction cancels the request.
  using PageLoader = std::function<QCoro::Task<PostsPage>(const QString& cursor, QObject* owner)>;
  /// The next rows, given every post shown in order (none for the first).
  using ExcludeLoader = std::function<QCoro::Task<QList<PostItem>>(
      const QList<QSharedPointer<Post>>& shown, QObject* owner)>;
  using AcceptNew = std::function<bool(const FeedPost&)>;

  explicit PostListModel(QObject* parent = nullptr);
  ~PostListModel() override;

  /// Cursor paging. None of either loader (signed out): loads do nothing.
  void setPageLoader(PageLoader loader);
  /// Exclusion paging; wins over a page loader.
  void setExcludeLoader(ExcludeLoader loader);
  /// New posts go into the pill only when this accepts them; none: the list has no pill.
  void setAcceptNew(AcceptNew accept);
  bool hasPill() const { return bool(acceptNew_); }

  const QList<PostItem>& items() const { return rows_.rows(); }
  const QString& cursor() const { return cursor_; }
  bool loading() const { return loading_; }
  bool done() const { return done_; }
  bool failed() const { return failed_; }
  bool loaded() const { return loaded_; }
  QString footer() const;
  const QList<FeedPost>& fresh() const { return fresh_; }
  int freshCount() const { return int(fresh_.size()); }

  /// From the first page again: the pill empties, then (unless a load runs) the first page
  /// replaces the rows, diffed by key.
  QCoro::Task<> reload();
  /// The next page (or, with `reset`, the first); dropped while a load runs, or when the
  /// source is done and this is no reset.
  QCoro::Task<> loadMore(bool reset = false);

  /// Fire-and-forget forms for the view.
  Q_INVOKABLE void startReload();
  Q_INVOKABLE void retry();
  Q_INVOKABLE void scrolled(qreal offset, qreal maxExtent);
  /// The key of row `row` ("" out of range), and the row of `key` (-1 when not shown).
  Q_INVOKABLE QString keyAt(int row) const;
  Q_INVOKABLE int rowOfKey(const QString& key) const;

  /// A new post of the feed: into the pill unless refused, already shown or already waiting.
  void offerNew(const FeedPost& post);

signals:
  void stateChanged();
  void freshChanged();
  /// A page came (the first included).
  void pageLoaded();

private:
  /// The rows of `page` whose keys are not shown yet (nor earlier in the page).
  QList<PostItem> unseen(const QList<PostItem>& page, const QSet<QString>& shown) const;
  void finish(bool failed);

  KeyedRows<PostItem, QString> rows_;
  /// The keys of the rows shown, kept with the rows so a page is checked without collecting
  /// them again.
  QSet<QString> shownKeys_;
  PageLoader pageLoader_;
  ExcludeLoader excludeLoader_;
  AcceptNew acceptNew_;
  QString cursor_;
  bool loading_ = false;
  bool done_ = false;
  bool failed_ = false;
  bool loaded_ = false;
  QList<FeedPost> fresh_;
};

} // namespace quorel
