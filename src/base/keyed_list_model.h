#pragma once

// A list model whose rows are known by a key. A new list is compared with the rows held, key by
// key, and goes out as row removes, moves, inserts and data changes, so views keep their
// delegates, scroll position and persistent indexes; nothing resets the model.
//
//   class StickersModel : public quorel::KeyedListModel   // named in full: see below
//   {
//     Q_OBJECT
//   public:
//     enum Role { UrlRole = Qt::UserRole + 1, MimeRole };
//     explicit StickersModel(QObject* parent = nullptr);
//     void setStickers(const QList<Sticker>& stickers) { rows_.setRows(stickers); }
//   private:
//     KeyedRows<Sticker, QString> rows_;
//   };
//
//   StickersModel::StickersModel(QObject* parent)
//       : KeyedListModel(parent)
//       , rows_(this, &Sticker::url, {{UrlRole, "url", &Sticker::url},
//                                     {MimeRole, "mime", &Sticker::mime}})
//   {}
//
// Rows:
// - `Row` must be comparable with ==; a held row that differs from its new value is replaced
//   and announced with the roles whose values differ (every role when none of the table's does:
//   the row changed where no role looks).
// - Keys are unique. Where the source may carry one id twice, the key is composite (a pair of
//   the id and its occurrence, see KeyOccurrences). A repeated key in a list given is the
//   caller's fault: the first row with it is kept, the others are dropped, with a warning.
// - `appendRows(page)` adds a page at the end without comparing the rows held (rows of the
//   page whose key is already held are dropped).
//
// Roles come from the table given: a number, the name QML sees (empty: answered but not named,
// e.g. Qt::DisplayRole) and a function of the row. A role that reads the model's own state
// beside the rows (a selection, the language) is announced by the model itself with
// dataChanged when that state changes.
//
// A model seen by QML names its base `quorel::KeyedListModel` in full (Qt 6.4's type registrar
// finds a base class by its qualified name only), and its module's CMakeLists calls
// quorel_qml_knows_keyed_list(<target>) so that QML tooling knows the base.

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QVariant>

#include <functional>
#include <utility>

namespace quorel {

namespace detail {

/// What a KeyedListModel reads of its rows.
class KeyedRowsBase
{
public:
  virtual ~KeyedRowsBase() = default;
  virtual qsizetype count() const = 0;
  virtual QVariant value(qsizetype row, int role) const = 0;
  virtual QHash<int, QByteArray> names() const = 0;
};

/// Marks the rows of `values` (distinct) that form a longest increasing run; those keep their
/// place while the others move.
QList<bool> longestIncreasing(const QList<qsizetype>& values);

/// Reports rows dropped for a key already taken.
void warnRepeatedKeys(qsizetype dropped);

} // namespace detail

template <typename Row, typename Key> class KeyedRows;

/// The model side: rowCount, data and roleNames from the KeyedRows member of a subclass.
class KeyedListModel : public QAbstractListModel
{
  Q_OBJECT

public:
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

protected:
  using QAbstractListModel::QAbstractListModel;

private:
  template <typename Row, typename Key> friend class KeyedRows;
  detail::KeyedRowsBase* store_ = nullptr;
};

/// Numbers the occurrences of each id in a list, for composite keys: the first copy of an id
/// is 0, the next 1, and so on.
template <typename Id> class KeyOccurrences
{
public:
  int next(const Id& id) { return seen_[id]++; }

private:
  QHash<Id, int> seen_;
};

template <typename Row, typename Key> class KeyedRows final : public detail::KeyedRowsBase
{
public:
  using KeyOf = std::function<Key(const Row&)>;
  struct Role
  {
    int role;
    /// The name QML sees; empty for a role that is answered but not named.
    QByteArray name;
    std::function<QVariant(const Row&)> value;
  };

  KeyedRows(KeyedListModel* model, KeyOf key, QList<Role> roles)
      : model_(model)
      , key_(std::move(key))
      , roles_(std::move(roles))
  {
    model_->store_ = this;
  }
  ~KeyedRows() override { model_->store_ = nullptr; }
  KeyedRows(const KeyedRows&) = delete;
  KeyedRows& operator=(const KeyedRows&) = delete;

  const QList<Row>& rows() const { return rows_; }
  qsizetype size() const { return rows_.size(); }
  bool isEmpty() const { return rows_.isEmpty(); }
  const Row& at(qsizetype i) const { return rows_.at(i); }
  const Key& keyAt(qsizetype i) const { return keys_.at(i); }
  /// The row with `key`, or -1.
  qsizetype indexOf(const Key& key) const
  {
    return keySet_.contains(key) ? keys_.indexOf(key) : -1;
  }

  /// Makes the rows `next`, announced as removes, moves, inserts and changes.
  void setRows(QList<Row> next);
  /// Adds `page` after the rows held.
  void appendRows(QList<Row> page);
  /// Gives the rows held new values, `next` being the same keys in the same order (a source
  /// that completes the rows it gave), announced as one change of every row and every role.
  /// With other keys nothing changes and the answer is false.
  bool refreshRows(QList<Row> next);
  /// Puts `rows` in at `at`, announced as one insert. Their keys must be new and distinct;
  /// otherwise nothing changes and the answer is false.
  bool insertRows(qsizetype at, QList<Row> rows);
  /// Takes `count` rows off from `at`, announced as one remove.
  void removeRows(qsizetype at, qsizetype count);
  /// Gives row `i` new values under its key, announcing the roles that changed. A row whose key
  /// differs changes nothing and the answer is false.
  bool replaceRow(qsizetype i, Row row);
  void clear() { setRows({}); }

  qsizetype count() const override { return rows_.size(); }
  QVariant value(qsizetype row, int role) const override
  {
    for (const Role& r : roles_)
      if (r.role == role)
        return r.value(rows_.at(row));
    return {};
  }
  QHash<int, QByteArray> names() const override
  {
    QHash<int, QByteArray> names;
    for (const Role& r : roles_)
      if (!r.name.isEmpty())
        names.insert(r.role, r.name);
    return names;
  }

private:
  QList<int> changedRoles(const Row& before, const Row& after) const
  {
    QList<int> changed;
    for (const Role& r : roles_)
      if (r.value(before) != r.value(after))
        changed.append(r.role);
    return changed;
  }
  void keepRoomAtFront();
  /// `next` holds the keys held in the same order but for at most one row moved elsewhere (a
  /// new message lifts one chat to the top): that move and the changed rows, and true.
  /// Otherwise nothing changes and the answer is false.
  bool moveOne(const QList<Row>& next);
  void removeGone(QList<qsizetype>& target);
  void moveHeld(QList<qsizetype>& target, qsizetype newSize);
  void insertNew(const QList<Row>& next, const QList<Key>& nextKeys, const QList<bool>& isNew);
  void changeHeld(const QList<Row>& next, const QList<bool>& isNew);

  KeyedListModel* model_;
  KeyOf key_;
  QList<Role> roles_;
  QList<Row> rows_;
  /// The key of each row, in row order.
  QList<Key> keys_;
  /// The keys held, for lookups.
  QSet<Key> keySet_;
};

template <typename Row, typename Key> void KeyedRows<Row, Key>::setRows(QList<Row> next)
{
  if (rows_.isEmpty()) {
    // Nothing held: the list goes in as one insert, each key looked at once.
    appendRows(std::move(next));
    keepRoomAtFront();
    return;
  }
  if (moveOne(next))
    return;
  // The new rows' keys (a repeated key keeps its first row), and where each held row goes.
  QList<Key> nextKeys;
  nextKeys.reserve(next.size());
  QList<bool> isNew;
  isNew.reserve(next.size());
  QHash<Key, qsizetype> nextIndex;
  nextIndex.reserve(next.size());
  qsizetype kept = 0;
  for (qsizetype i = 0; i < next.size(); ++i) {
    Key key = key_(std::as_const(next)[i]);
    if (nextIndex.contains(key))
      continue;
    nextIndex.insert(key, kept);
    isNew.append(!keySet_.contains(key));
    nextKeys.append(std::move(key));
    if (kept != i)
      next[kept] = std::move(next[i]);
    ++kept;
  }
  if (kept < next.size()) {
    detail::warnRepeatedKeys(next.size() - kept);
    next.erase(next.begin() + kept, next.end());
  }
  QList<qsizetype> target;
  target.reserve(keys_.size());
  for (const Key& key : std::as_const(keys_))
    target.append(nextIndex.value(key, -1));

  removeGone(target);
  moveHeld(target, next.size());
  insertNew(next, nextKeys, isNew);
  changeHeld(next, isNew);
  keepRoomAtFront();
}

template <typename Row, typename Key> bool KeyedRows<Row, Key>::moveOne(const QList<Row>& next)
{
  const qsizetype n = keys_.size();
  if (next.size() != n)
    return false;
  // The first and the last place where the keys differ.
  qsizetype first = 0;
  while (first < n && key_(next[first]) == keys_[first])
    ++first;
  if (first < n) {
    qsizetype last = n - 1;
    while (last > first && key_(next[last]) == keys_[last])
      --last;
    // Between them, the held keys shifted by one place, the moved one at the other end.
    const auto shifted = [&](qsizetype from, qsizetype to, qsizetype by) {
      for (qsizetype i = from; i <= to; ++i)
        if (key_(next[i]) != keys_[i + by])
          return false;
      return true;
    };
    if (key_(next[last]) == keys_[first] && shifted(first, last - 1, 1)) {
      // Down: the row at `first` goes after `last` (Qt counts the destination before the row
      // leaves).
      model_->beginMoveRows({}, int(first), int(first), {}, int(last + 1));
      rows_.move(first, last);
      keys_.move(first, last);
      model_->endMoveRows();
    } else if (key_(next[first]) == keys_[last] && shifted(first + 1, last, -1)) {
      // Up: the row at `last` goes to `first`.
      model_->beginMoveRows({}, int(last), int(last), {}, int(first));
      rows_.move(last, first);
      keys_.move(last, first);
      model_->endMoveRows();
    } else {
      return false;
    }
  }
  changeHeld(next, QList<bool>(n, false));
  keepRoomAtFront();
  return true;
}

template <typename Row, typename Key> void KeyedRows<Row, Key>::keepRoomAtFront()
{
  // Rows put in first (a chat's newest message) then cost only their own copies: a list
  // without room at its front would move every row to take one. One step that grows at the
  // front leaves room there.
  if (rows_.isEmpty())
    return;
  rows_.prepend(Row());
  rows_.removeFirst();
  keys_.prepend(Key());
  keys_.removeFirst();
}

template <typename Row, typename Key>
bool KeyedRows<Row, Key>::insertRows(qsizetype at, QList<Row> rows)
{
  if (rows.isEmpty())
    return true;
  QList<Key> keys;
  keys.reserve(rows.size());
  QSet<Key> fresh;
  for (const Row& row : std::as_const(rows)) {
    Key key = key_(row);
    if (keySet_.contains(key) || fresh.contains(key))
      return false;
    fresh.insert(key);
    keys.append(std::move(key));
  }
  model_->beginInsertRows({}, int(at), int(at + rows.size() - 1));
  if (at == 0) {
    // The list keeps room at its front, so rows put in first cost only their own copies.
    for (qsizetype i = rows.size(); i-- > 0;) {
      rows_.prepend(std::move(rows[i]));
      keys_.prepend(keys[i]);
    }
  } else {
    rows_.insert(at, rows.size(), Row());
    keys_.insert(at, keys.size(), Key());
    for (qsizetype i = 0; i < rows.size(); ++i) {
      rows_[at + i] = std::move(rows[i]);
      keys_[at + i] = keys[i];
    }
  }
  keySet_.unite(fresh);
  model_->endInsertRows();
  return true;
}

template <typename Row, typename Key>
void KeyedRows<Row, Key>::removeRows(qsizetype at, qsizetype count)
{
  if (count <= 0)
    return;
  model_->beginRemoveRows({}, int(at), int(at + count - 1));
  for (qsizetype i = at; i < at + count; ++i)
    keySet_.remove(keys_[i]);
  rows_.remove(at, count);
  keys_.remove(at, count);
  model_->endRemoveRows();
}

template <typename Row, typename Key> bool KeyedRows<Row, Key>::replaceRow(qsizetype i, Row row)
{
  if (key_(row) != keys_.at(i))
    return false;
  const QList<int> roles = changedRoles(std::as_const(rows_)[i], row);
  rows_[i] = std::move(row);
  if (!roles.isEmpty())
    emit model_->dataChanged(model_->index(int(i)), model_->index(int(i)), roles);
  return true;
}

template <typename Row, typename Key> void KeyedRows<Row, Key>::removeGone(QList<qsizetype>& target)
{
  // From the end, one signal per run of rows that are gone.
  for (qsizetype end = target.size(); end > 0;) {
    if (target[end - 1] >= 0) {
      --end;
      continue;
    }
    qsizetype first = end - 1;
    while (first > 0 && target[first - 1] < 0)
      --first;
    model_->beginRemoveRows({}, int(first), int(end - 1));
    for (qsizetype i = first; i < end; ++i)
      keySet_.remove(keys_[i]);
    rows_.remove(first, end - first);
    keys_.remove(first, end - first);
    target.remove(first, end - first);
    model_->endRemoveRows();
    end = first;
  }
}

template <typename Row, typename Key>
void KeyedRows<Row, Key>::moveHeld(QList<qsizetype>& target, qsizetype newSize)
{
  // The rows of a longest run already in order stay; each other row, taken in the new order,
  // moves to just after the row that precedes it there.
  const QList<bool> stays = detail::longestIncreasing(target);
  if (!stays.contains(false))
    return;
  QList<bool> staysAt(newSize, true);
  for (qsizetype i = 0; i < target.size(); ++i)
    staysAt[target[i]] = stays[i];
  QList<qsizetype> order = target;
  std::sort(order.begin(), order.end());
  for (qsizetype t = 0; t < order.size(); ++t) {
    if (staysAt[order[t]])
      continue;
    const qsizetype from = target.indexOf(order[t]);
    const qsizetype after = t == 0 ? -1 : target.indexOf(order[t - 1]);
    if (from == after + 1)
      continue;
    // Qt counts the destination before the row leaves.
    model_->beginMoveRows({}, int(from), int(from), {}, int(after + 1));
    const qsizetype to = from < after ? after : after + 1;
    rows_.move(from, to);
    keys_.move(from, to);
    target.move(from, to);
    model_->endMoveRows();
  }
}

template <typename Row, typename Key>
void KeyedRows<Row, Key>::insertNew(const QList<Row>& next, const QList<Key>& nextKeys,
                                    const QList<bool>& isNew)
{
  // The held rows are in the new order: each run of new rows goes in at its own place.
  for (qsizetype at = 0; at < next.size();) {
    if (!isNew[at]) {
      ++at;
      continue;
    }
    qsizetype end = at + 1;
    while (end < next.size() && isNew[end])
      ++end;
    model_->beginInsertRows({}, int(at), int(end - 1));
    if (at == rows_.size()) {
      rows_.reserve(rows_.size() + (end - at));
      keys_.reserve(keys_.size() + (end - at));
      for (qsizetype i = at; i < end; ++i) {
        rows_.append(next[i]);
        keys_.append(nextKeys[i]);
      }
    } else {
      QList<Row> rows;
      QList<Key> keys;
      rows.reserve(rows_.size() + (end - at));
      keys.reserve(rows_.size() + (end - at));
      for (qsizetype i = 0; i < at; ++i) {
        rows.append(std::move(rows_[i]));
        keys.append(std::move(keys_[i]));
      }
      for (qsizetype i = at; i < end; ++i) {
        rows.append(next[i]);
        keys.append(nextKeys[i]);
      }
      for (qsizetype i = at; i < rows_.size(); ++i) {
        rows.append(std::move(rows_[i]));
        keys.append(std::move(keys_[i]));
      }
      rows_ = std::move(rows);
      keys_ = std::move(keys);
    }
    for (qsizetype i = at; i < end; ++i)
      keySet_.insert(nextKeys[i]);
    model_->endInsertRows();
    at = end;
  }
}

template <typename Row, typename Key>
void KeyedRows<Row, Key>::changeHeld(const QList<Row>& next, const QList<bool>& isNew)
{
  // Rows now sit where the new list has them; held ones take their new values, each announced
  // with its own changed roles.
  for (qsizetype i = 0; i < next.size(); ++i) {
    if (isNew[i] || std::as_const(rows_)[i] == next[i])
      continue;
    const QList<int> roles = changedRoles(std::as_const(rows_)[i], next[i]);
    rows_[i] = next[i];
    emit model_->dataChanged(model_->index(int(i)), model_->index(int(i)), roles);
  }
}

template <typename Row, typename Key> bool KeyedRows<Row, Key>::refreshRows(QList<Row> next)
{
  if (next.size() != rows_.size())
    return false;
  for (qsizetype i = 0; i < next.size(); ++i)
    if (key_(std::as_const(next)[i]) != keys_.at(i))
      return false;
  rows_ = std::move(next);
  keepRoomAtFront();
  if (!rows_.isEmpty())
    emit model_->dataChanged(model_->index(0), model_->index(int(rows_.size() - 1)));
  return true;
}

template <typename Row, typename Key> void KeyedRows<Row, Key>::appendRows(QList<Row> page)
{
  QList<Key> pageKeys;
  pageKeys.reserve(page.size());
  keySet_.reserve(keySet_.size() + page.size());
  qsizetype kept = 0;
  for (qsizetype i = 0; i < page.size(); ++i) {
    Key key = key_(std::as_const(page)[i]);
    // One lookup: a key already held leaves the set as it was.
    const qsizetype held = keySet_.size();
    keySet_.insert(key);
    if (keySet_.size() == held)
      continue;
    pageKeys.append(std::move(key));
    if (kept != i)
      page[kept] = std::move(page[i]);
    ++kept;
  }
  if (kept < page.size()) {
    detail::warnRepeatedKeys(page.size() - kept);
    page.erase(page.begin() + kept, page.end());
  }
  if (page.isEmpty())
    return;
  const qsizetype first = rows_.size();
  model_->beginInsertRows({}, int(first), int(first + page.size() - 1));
  rows_.append(std::move(page));
  keys_.append(std::move(pageKeys));
  model_->endInsertRows();
}

} // namespace quorel
