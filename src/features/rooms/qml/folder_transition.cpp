#include "features/rooms/qml/folder_transition.h"

#include "features/rooms/rooms_rules.h"
#include "features/rooms/rooms_scroll.h"

namespace quorel {

void FolderTransition::setFolderIds(const QStringList& ids)
{
  if (ids == folderIds_)
    return;
  folderIds_ = ids;
  emit folderIdsChanged();
}

void FolderTransition::setCurrent(const QString& id)
{
  if (id == current_)
    return;
  const QString from = current_;
  current_ = id;
  if (!from.isEmpty())
    forward_ = rooms::switchesForward(folderIds_, from, id);
  emit switched(from, id);
}

double FolderTransition::offset(double width, bool rightToLeft) const
{
  return rooms::folderSlideOffset(forward_, width, rightToLeft);
}

QString FolderTransition::flingTarget(double velocity, bool rightToLeft) const
{
  return rooms::flingTarget(folderIds_, current_, velocity, rightToLeft);
}

void RoomsListScrollObject::keep(const QString& folderId, double offset)
{
  rooms::roomsListScroll().keep(rooms::scrollKey(folderId), offset);
}

double RoomsListScrollObject::offset(const QString& folderId) const
{
  return rooms::roomsListScroll().offset(rooms::scrollKey(folderId));
}

} // namespace quorel
