/*
 * Holds the draft behind a folder editor: the name, the kinds and the ticked rooms, along with a
 * row for each room that can be ticked. load fills the draft from the stored folder or the preset,
 * rebuild fills the rows from the rooms and the language, and edits stay in the draft until save
 * puts them into the folders notifier. Attaching to a scope swaps the model's own notifiers for
 * the shared ones. A second, smaller model lists the user's folders as maps of id and name.
 */
#include "features/rooms/qml/folder_editor_model.h"

#include "base/clock.h"
#include "base/qml_scope.h"
#include "chat/chat_providers.h"
#include "chat/chat_repository.h"
#include "features/rooms/rooms_rules.h"
#include "l10n/language.h"
#include "text/text_limit.h"

#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace quorel {

// The model's own notifiers, the folders one with a null store, serve until a scope is attached,
// so folders() and selection() always have an object to return.
FolderEditorModel::FolderEditorModel(QObject* parent)
    : KeyedListModel(parent)
    , ownFolders_(std::make_unique<rooms::FoldersNotifier>(nullptr))
    , ownSelected_(std::make_unique<rooms::SelectedFolder>())
    , rows_(this, &Row::id,
            {{Qt::DisplayRole, {}, &Row::name},
             {RoomIdRole, "roomId", &Row::id},
             {NameRole, "name", &Row::name},
             {KindRole, "kind", &Row::kind},
             {AvatarUrlRole, "avatarUrl", &Row::avatar},
             // The ticks live beside the rows; toggleRoom announces them.
             {ChosenRole, "chosen", [this](const Row& r) { return chosen_.contains(r.id); }}})
{}

FolderEditorModel::~FolderEditorModel() = default;

void FolderEditorModel::componentComplete()
{
  // A scope attached beforehand takes precedence over the one found through the QML engine.
  if (scope_)
    return;
  if (Scope* scope = maybeScopeOf(qmlEngine(this)))
    attach(*scope);
}

void FolderEditorModel::attach(Scope& scope)
{
  scope_.attach(scope);
  repo_ = scope.read(repositoryProvider).get();
  folders_ = &scope.read(rooms::foldersProvider);
  selected_ = &scope.read(rooms::selectedFolderProvider);
  // Runs after folders_ is set, because the folder is now looked up in the scope's notifier. The
  // draft held until then is replaced.
  load();
  // Context object of the connections below: replacing or destroying it ends them together.
  subscription_ = std::make_unique<QObject>();
  // Display names depend on the language, so the rows are made anew when it changes.
  connect(&scope.read(languageProvider), &Language::changed, subscription_.get(),
          [this] { rebuild(); });
  if (db::Watch<QList<db::Room>>* rooms = scope.read(roomsProvider).watch())
    rooms->subscribe(subscription_.get(), [this](const QList<db::Room>& r) { setRooms(r); });
}

rooms::FoldersNotifier* FolderEditorModel::folders() const
{
  return folders_ ? folders_.data() : ownFolders_.get();
}

rooms::SelectedFolder* FolderEditorModel::selection() const
{
  return selected_ ? selected_.data() : ownSelected_.get();
}

void FolderEditorModel::setRooms(const QList<db::Room>& rooms)
{
  rooms_ = rooms;
  rebuild();
}

void FolderEditorModel::setFolderId(const QString& id)
{
  // Setting the same id again leaves unsaved edits alone.
  if (folderId_ == id)
    return;
  folderId_ = id;
  load();
}

QVariantList FolderEditorModel::presetRooms() const
{
  QVariantList ids;
  for (qint64 id : preset_)
    ids.append(id);
  return ids;
}

void FolderEditorModel::setPresetRooms(const QVariantList& rooms)
{
  preset_.clear();
  // Keeps the first of repeated ids, in the given order: 5, 7, 5 becomes 5, 7.
  for (const QVariant& v : rooms)
    if (!preset_.contains(v.toLongLong()))
      preset_.append(v.toLongLong());
  load();
}

void FolderEditorModel::load()
{
  // An id that no folder has is treated like an empty one: the draft starts without a name or
  // kinds and with the preset rooms ticked.
  existing_ = folderId_.isEmpty() ? std::nullopt : folders()->folder(folderId_);
  name_ = existing_ ? existing_->name : QString();
  kinds_ = existing_ ? existing_->kinds : QStringList{};
  chosen_ = existing_ ? existing_->rooms : preset_;
  emit folderChanged();
  emit nameChanged();
  emit kindsChanged();
  // The ticks are not part of the rows, so views have to be told to read them again. An empty list
  // has no valid range to announce.
  if (rowCount() > 0)
    emit dataChanged(index(0), index(rowCount() - 1), {ChosenRole});
}

void FolderEditorModel::rebuild()
{
  static const SEn english;
  Scope* scope = scope_.get();
  const S& s = scope ? scope->read(languageProvider).s() : static_cast<const S&>(english);
  QList<Row> rows;
  for (const db::Room& room : std::as_const(rooms_)) {
    // Saved rooms get no row. A room in chosen_ without a row keeps its tick and is still written
    // by save.
    if (room.type == u"saved")
      continue;
    const QString avatar = rooms::roomAvatar(room).value_or(QString());
    rows.append({room.id, rooms::displayName(room, s).replace(u'\n', u' '), room.type,
                 avatar.isEmpty() || !repo_ ? avatar : repo_->absolute(avatar)});
  }
  rows_.setRows(std::move(rows));
}

void FolderEditorModel::setName(const QString& name)
{
  // The comparison comes after the cap, so text that is cut back to the present name emits
  // nothing.
  const QString capped = text::fitToLimit(name, kMaxName);
  if (name_ == capped)
    return;
  name_ = capped;
  emit nameChanged();
}

void FolderEditorModel::toggleKind(const QString& kind)
{
  // removeOne tells whether the kind was there, so one call both tests and unticks; a kind ticked
  // again goes to the end.
  if (!kinds_.removeOne(kind))
    kinds_.append(kind);
  emit kindsChanged();
}

void FolderEditorModel::toggleRoom(qint64 roomId)
{
  if (!chosen_.removeOne(roomId))
    chosen_.append(roomId);
  // The tick has changed even if the room has no row; then there is just nothing to announce.
  if (const qsizetype i = rows_.indexOf(roomId); i >= 0)
    emit dataChanged(index(int(i)), index(int(i)), {ChosenRole});
}

bool FolderEditorModel::save()
{
  const QString name = name_.trimmed();
  // A name of nothing but spaces is refused before anything is stored.
  if (name.isEmpty())
    return false;
  QString id;
  if (existing_) {
    id = existing_->id;
  } else {
    Scope* scope = scope_.get();
    const QDateTime now =
        scope ? scope->read(clockProvider).now() : QDateTime::currentDateTimeUtc();
    id = u"f"_s + QString::number(now.toMSecsSinceEpoch());
  }
  rooms::ChatFolder folder{id, name, kinds_, chosen_, false};
  folders()->put(folder);
  // The draft now counts as an existing folder, so a second save reuses its id instead of making
  // another folder. folderId_ is set directly because setFolderId would load the draft again.
  existing_ = folder;
  folderId_ = id;
  emit folderChanged();
  return true;
}

void FolderEditorModel::remove()
{
  if (!existing_)
    return;
  const QString id = existing_->id;
  folders()->remove(id);
  // Without this the window's selection would go on naming a folder that is gone.
  if (selection()->id() == id)
    selection()->select(u"all"_s);
}

void FoldersListModel::componentComplete()
{
  if (scope_)
    return;
  if (Scope* scope = maybeScopeOf(qmlEngine(this)))
    attach(*scope);
}

void FoldersListModel::attach(Scope& scope)
{
  scope_.attach(scope);
  folders_ = &scope.read(rooms::foldersProvider);
  connect(folders_, &rooms::FoldersNotifier::changed, this, &FoldersListModel::changed);
  // The list was empty before folders_ was set, so bindings must read it again.
  emit changed();
}

QVariantList FoldersListModel::folders() const
{
  QVariantList out;
  if (!folders_)
    return out;
  for (const rooms::ChatFolder& f : folders_->folders())
    out.append(QVariantMap{{u"id"_s, f.id}, {u"name"_s, f.name}});
  return out;
}

} // namespace quorel
