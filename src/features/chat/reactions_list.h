#pragma once

// Who reacted to one message and with which emoji, read from the server page by page: the
// people as list rows, the chips above them ("All" and one per emoji, with counts) and the
// chosen filter.
//
//   ReactionsList list([api, room, seq](QString emoji, std::optional<QString> after,
//                                       QObject* owner) {
//     return api->reactions(room, seq, emoji, after, ReactionsList::kPageSize, owner);
//   }, absolute);
//   list.start();                              // the first page of "All"
//   list.scrolled(contentY, maxContentY);      // the next page near the end
//   list.setFilter(u"👍"_s);                   // starts over for one emoji
//
// Pages come 50 at a time; the next one is asked for when the list is scrolled within 300
// pixels of its end. The counts come from the first page that brings them and stay when the
// filter changes. Each filter is a generation: a page asked for an earlier one is dropped when
// it lands. A failed page marks the list failed; with no rows the sheet says so, with rows the
// spinner stays and scrolling near the end asks again.

#include "base/keyed_list_model.h"
#include "chat/api/messages_api.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace quorel {

class ReactionsList : public quorel::KeyedListModel
{
  Q_OBJECT
  /// The chips in order: [{emoji ("" for All), label, selected}].
  Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
  /// The chosen emoji; "" for all.
  Q_PROPERTY(QString filter READ filter NOTIFY changed)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  /// The server has no further page for the filter: no spinner row.
  Q_PROPERTY(bool done READ done NOTIFY changed)
  Q_PROPERTY(bool failed READ failed NOTIFY changed)

public:
  static constexpr int kPageSize = 50;
  /// The next page is asked for within this many pixels of the end.
  static constexpr double kNearEnd = 300;

  using Fetch = std::function<QCoro::Task<ReactionsPage>(
      QString emoji, std::optional<QString> after, QObject* owner)>;
  /// A server-relative picture address made absolute.
  using Absolute = std::function<QString(const QString&)>;

  enum Role
  {
    NameRole = Qt::UserRole + 1,
    AvatarRole,
    UsernameRole,
    EmojiRole
  };

  explicit ReactionsList(Fetch fetch, Absolute absolute = {}, QObject* parent = nullptr);

  /// Counts in Persian digits.
  void setPersian(bool persian);

  QVariantList chips() const;
  QString filter() const { return filter_; }
  bool loading() const { return loading_; }
  bool done() const { return done_; }
  bool failed() const { return failed_; }
  const QList<QPair<QString, qint64>>& counts() const { return counts_; }
  QList<ReactionPerson> people() const;

  /// The first page.
  Q_INVOKABLE void start() { page(); }
  /// The next page of the filter, unless one is on its way or there is none.
  Q_INVOKABLE void page();
  /// The list was scrolled to `position` of at most `maxExtent`.
  Q_INVOKABLE void scrolled(double position, double maxExtent);
  /// Shows the people of one emoji ("" for all): the list starts over.
  Q_INVOKABLE void setFilter(const QString& emoji);

signals:
  void changed();

private:
  struct Row
  {
    qint64 key = 0;
    ReactionPerson person;
    bool operator==(const Row&) const = default;
  };

  void land(int generation, ReactionsPage page);
  void fail(int generation);

  Fetch fetch_;
  Absolute absolute_;
  bool persian_ = false;
  KeyedRows<Row, qint64> rows_;
  qint64 nextKey_ = 0;
  QList<QPair<QString, qint64>> counts_;
  QString filter_;
  std::optional<QString> next_;
  bool loading_ = false;
  bool done_ = false;
  bool failed_ = false;
  /// Raised with each change of filter; a page of an older one is dropped.
  int generation_ = 0;
};

} // namespace quorel
