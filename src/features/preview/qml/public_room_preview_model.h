#pragma once

// The preview of one public room (`roomId`) the account has not joined: it reads the room from
// the directory once and then either
// - hands a community to the community page (`community`),
// - opens the chat of a room the account is already in ("/rooms/<id>", after storing the room),
// - or loads the room's latest 60 messages (never stored) and shows the card and the messages
//   together (`loaded`).
// Any failure of these steps is `failed`. `join()` joins the room (the button is inert while
// `joining`), stores it and opens its chat; a failed join clears `joining` and toasts. Nothing
// happens while nobody is signed in (the page keeps its spinner); answers that arrive after the
// page went are dropped.
//
//   PublicRoomPreviewModel { id: vm; roomId: 91 }
//   ListView { model: vm.messages }   PageBar { title: vm.name }   onClicked: vm.join()

#include "base/screen_model.h"
#include "chat/api/directory_api.h"
#include "features/preview/preview_messages.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class PublicRoomPreviewModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double roomId READ roomIdValue WRITE setRoomIdValue NOTIFY roomIdChanged)
  Q_PROPERTY(bool loaded READ loaded NOTIFY stateChanged)
  Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
  Q_PROPERTY(bool joining READ joining NOTIFY stateChanged)
  Q_PROPERTY(bool community READ community NOTIFY stateChanged)
  /// The room's name; "" until loaded.
  Q_PROPERTY(QString name READ name NOTIFY stateChanged)
  Q_PROPERTY(QString username READ username NOTIFY stateChanged)
  /// The picture's absolute address; "" without one.
  Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY stateChanged)
  Q_PROPERTY(QString audience READ audience NOTIFY stateChanged)
  Q_PROPERTY(QString description READ description NOTIFY stateChanged)
  Q_PROPERTY(QString joinLabel READ joinLabel NOTIFY stateChanged)
  /// The type the bubbles are drawn for ("channel" when the directory gives none).
  Q_PROPERTY(QString roomType READ roomType NOTIFY stateChanged)
  Q_PROPERTY(QObject* messages READ messages CONSTANT)
  /// The signed-in user's id and username, for the bubbles.
  Q_PROPERTY(double myId READ myId NOTIFY stateChanged)
  Q_PROPERTY(QString myUsername READ myUsername NOTIFY stateChanged)

public:
  explicit PublicRoomPreviewModel(QObject* parent = nullptr);

  void attach(Scope& scope) override;

  double roomIdValue() const { return double(roomId_); }
  void setRoomIdValue(double v);
  bool loaded() const { return room_.has_value(); }
  bool failed() const { return failed_; }
  bool joining() const { return joining_; }
  bool community() const { return community_; }
  QString name() const { return room_ ? room_->name : QString(); }
  QString username() const { return room_ ? room_->username : QString(); }
  QString avatarUrl() const { return avatarUrl_; }
  QString audience() const;
  QString description() const { return room_ ? room_->description : QString(); }
  QString joinLabel() const;
  QString roomType() const;
  QObject* messages() { return &messages_; }
  double myId() const;
  QString myUsername() const;

  const PreviewMessagesModel& messageRows() const { return messages_; }

  /// Joins the room; nothing while a join is under way or before the room is loaded.
  Q_INVOKABLE void join();

signals:
  void roomIdChanged();
  void stateChanged();

private:
  struct Loaded;
  void load();

  qint64 roomId_ = 0;
  std::optional<DirectoryRoomPage> room_;
  QString avatarUrl_;
  bool failed_ = false;
  bool joining_ = false;
  bool community_ = false;
  PreviewMessagesModel messages_;
};

} // namespace quorel
