/*
 * Turns the account's room list into a searchable list model with ticks. Each delivery of rooms is
 * flattened into all_, and rebuild() copies the rows whose title matches the query into rows_,
 * which is what the views read. Ticks are kept apart as room ids in selection_, so a new search or
 * delivery leaves them alone, even when a ticked room is no longer listed.
 */
#include "features/chatpicker/chat_picker_model.h"

#include "core/qml_scope.h"
#include "data/repository/chat_providers.h"

#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace quorel {

ChatPickerModel::ChatPickerModel(QObject* parent)
    : QAbstractListModel(parent)
{}

void ChatPickerModel::componentComplete()
{
  // A scope already given through attach() is kept; the engine's scope is the fallback for a model
  // created in QML.
  if (scope_)
    return;
  if (Scope* scope = maybeScopeOf(qmlEngine(this)))
    attach(*scope);
}

void ChatPickerModel::attach(Scope& scope)
{
  scope_.attach(scope);
  repo_ = scope.read(repositoryProvider).get();
  subscription_ = std::make_unique<QObject>();
  if (db::Watch<QList<db::Room>>* rooms = scope.read(roomsProvider).watch())
    rooms->subscribe(subscription_.get(), [this](const QList<db::Room>& r) { setRooms(r); });
}

void ChatPickerModel::setRooms(const QList<db::Room>& rooms)
{
  all_.clear();
  for (const db::Room& room : rooms) {
    const bool direct = room.type == u"dm";
    Row row;
    row.id = room.id;
    row.kind = room.type;
    row.title = direct ? room.peerName.value_or(room.name) : room.name;
    const QString avatar = (direct ? room.peerAvatarUrl : room.avatarUrl).value_or(QString());
    // An empty address stays empty so that it still means "no picture"; without a repository the
    // address is kept as delivered.
    row.avatar = avatar.isEmpty() || !repo_ ? avatar : repo_->absolute(avatar);
    all_.append(row);
  }
  rebuild();
}

void ChatPickerModel::setQuery(const QString& query)
{
  if (query_ == query)
    return;
  query_ = query;
  emit queryChanged();
  rebuild();
}

void ChatPickerModel::rebuild()
{
  beginResetModel();
  rows_.clear();
  const QString needle = query_.trimmed();
  for (const Row& row : std::as_const(all_))
    if (needle.isEmpty() || row.title.contains(needle, Qt::CaseInsensitive))
      rows_.append(row);
  endResetModel();
}

void ChatPickerModel::toggle(qint64 roomId)
{
  // removeOne() both tests and unticks, so unticking still works at the limit. A new tick at
  // kMaxChats returns below without a signal.
  if (selection_.removeOne(roomId)) {
  } else if (selection_.size() < kMaxChats) {
    selection_.append(roomId);
  } else {
    return;
  }
  // A ticked room may be filtered out of rows_; then no row is announced, but selectionChanged
  // still is.
  for (int i = 0; i < rows_.size(); ++i)
    if (rows_[i].id == roomId)
      emit dataChanged(index(i), index(i), {SelectedRole});
  emit selectionChanged();
}

QVariantList ChatPickerModel::selection() const
{
  QVariantList ids;
  for (qint64 id : selection_)
    ids.append(id);
  return ids;
}

int ChatPickerModel::rowCount(const QModelIndex& parent) const
{
  return parent.isValid() ? 0 : int(rows_.size());
}

QVariant ChatPickerModel::data(const QModelIndex& index, int role) const
{
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const Row& row = rows_.at(index.row());
  switch (role) {
  case Qt::DisplayRole:
  case TitleRole:
    return row.title;
  case RoomIdRole:
    return row.id;
  case AvatarUrlRole:
    return row.avatar;
  case KindRole:
    return row.kind;
  case SelectedRole:
    return selection_.contains(row.id);
  default:
    return {};
  }
}

QHash<int, QByteArray> ChatPickerModel::roleNames() const
{
  return {{RoomIdRole, "roomId"},
          {TitleRole, "title"},
          {AvatarUrlRole, "avatarUrl"},
          {KindRole, "kind"},
          {SelectedRole, "selected"}};
}

} // namespace quorel
