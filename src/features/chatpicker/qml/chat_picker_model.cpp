#include "features/chatpicker/qml/chat_picker_model.h"

#include "base/qml_scope.h"
#include "chat/chat_providers.h"

#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace quorel {

ChatPickerModel::ChatPickerModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(
          this, &Row::id,
          {{Qt::DisplayRole, {}, &Row::title},
           {RoomIdRole, "roomId", &Row::id},
           {TitleRole, "title", &Row::title},
           {AvatarUrlRole, "avatarUrl", &Row::avatar},
           {KindRole, "kind", &Row::kind},
           // The ticks live beside the rows; toggle() announces them.
           {SelectedRole, "selected", [this](const Row& r) { return selection_.contains(r.id); }}})
{}

void ChatPickerModel::componentComplete()
{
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
  QList<Row> shown;
  const QString needle = query_.trimmed();
  for (const Row& row : std::as_const(all_))
    if (needle.isEmpty() || row.title.contains(needle, Qt::CaseInsensitive))
      shown.append(row);
  rows_.setRows(std::move(shown));
}

void ChatPickerModel::toggle(qint64 roomId)
{
  if (selection_.removeOne(roomId)) {
  } else if (selection_.size() < kMaxChats) {
    selection_.append(roomId);
  } else {
    return;
  }
  if (const qsizetype i = rows_.indexOf(roomId); i >= 0)
    emit dataChanged(index(int(i)), index(int(i)), {SelectedRole});
  emit selectionChanged();
}

QVariantList ChatPickerModel::selection() const
{
  QVariantList ids;
  for (qint64 id : selection_)
    ids.append(id);
  return ids;
}

} // namespace quorel
