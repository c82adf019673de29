/*
 * Keeps only the kind and looks the room up again on each read, so the texts follow the current
 * language. While language() gives null, the texts are empty.
 */
#include "features/systemrooms/qml/system_room_model.h"

#include "features/systemrooms/system_rooms.h"
#include "l10n/s.h"

namespace quorel {

SystemRoomModel::SystemRoomModel(QObject* parent)
    : ScreenModel(parent)
{}

void SystemRoomModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // Bindings evaluated before the scope arrived hold empty strings; this makes them read again.
  emit changed();
}

void SystemRoomModel::setKind(const QString& kind)
{
  if (kind == kind_)
    return;
  kind_ = kind;
  emit changed();
}

QString SystemRoomModel::title() const
{
  const S* s = language();
  return s ? systemRoom(kind_, *s).title : QString();
}

QString SystemRoomModel::emptyText() const
{
  const S* s = language();
  return s ? systemRoom(kind_, *s).emptyText : QString();
}

QString SystemRoomModel::listKind() const
{
  const S* s = language();
  // Nothing is loaded before the window's scope is there.
  return s ? systemRoom(kind_, *s).listKind : QString();
}

} // namespace quorel
