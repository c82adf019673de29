#pragma once

// A room's new picture, as an admin changes it from the room's page: one picture picked
// (HEIC converted, see media/pick_image.h), sent as the room's picture (PUT /rooms/<id>/avatar,
// a form with the field "file"), then the room's row is read again so its pages show it.
//
//   RoomPictureModel { id: picture; roomId: page.roomId }
//   EditChip { busy: picture.busy; onClicked: picture.change() }
//
// Dismissing the picker changes nothing; a failure says "Something went wrong" while the page
// is shown.

#include "base/screen_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class RoomPictureModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The room's id (a JavaScript number in QML).
  Q_PROPERTY(double roomId READ roomIdValue WRITE setRoomIdValue NOTIFY changed)

public:
  explicit RoomPictureModel(QObject* parent = nullptr);

  qint64 roomId() const { return roomId_; }
  double roomIdValue() const { return double(roomId_); }
  void setRoomIdValue(double roomId) { setRoomId(qint64(roomId)); }
  void setRoomId(qint64 roomId);

  /// Picks a picture and sends it; nothing while one is already on its way.
  Q_INVOKABLE void change();

private:
  qint64 roomId_ = 0;
};

} // namespace quorel
