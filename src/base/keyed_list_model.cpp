#include "base/keyed_list_model.h"

#include "base/log.h"

#include <algorithm>

namespace quorel {

namespace detail {

QList<bool> longestIncreasing(const QList<qsizetype>& values)
{
  // Patience sorting: tails[k] is the index of the smallest last value of a run of length k+1,
  // previous[i] the index before i in the run that ends at i.
  QList<qsizetype> tails;
  QList<qsizetype> previous(values.size(), -1);
  for (qsizetype i = 0; i < values.size(); ++i) {
    const auto at = std::lower_bound(tails.begin(), tails.end(), values[i],
                                     [&](qsizetype t, qsizetype v) { return values[t] < v; });
    const qsizetype k = at - tails.begin();
    if (k > 0)
      previous[i] = tails[k - 1];
    if (k == tails.size())
      tails.append(i);
    else
      tails[k] = i;
  }
  QList<bool> in(values.size(), false);
  for (qsizetype i = tails.isEmpty() ? -1 : tails.last(); i >= 0; i = previous[i])
    in[i] = true;
  return in;
}

void warnRepeatedKeys(qsizetype dropped)
{
  qCWarning(lcQuorel) << "list rows dropped, their key already taken:" << dropped;
}

} // namespace detail

int KeyedListModel::rowCount(const QModelIndex& parent) const
{
  return parent.isValid() || !store_ ? 0 : int(store_->count());
}

QVariant KeyedListModel::data(const QModelIndex& index, int role) const
{
  if (!store_ ||
      !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  return store_->value(index.row(), role);
}

QHash<int, QByteArray> KeyedListModel::roleNames() const
{
  return store_ ? store_->names() : QHash<int, QByteArray>();
}

} // namespace quorel
