#pragma once

// The reactions sheet's model: who reacted to one message, made in QML with the message.
//
//   ReactionsListModel { id: vm; roomId: sheet.roomId; seq: sheet.seq }
//   ListView { model: vm.list }
//
// Once the window's scope is attached it makes the list (ReactionsList) over the account's
// messages API and asks for the first page; pictures are made absolute on the account's server.

#include "base/screen_model.h"

#include <QtQml/qqmlregistration.h>

Q_MOC_INCLUDE("features/chat/reactions_list.h")

namespace quorel {

class ReactionsList;

class ReactionsListModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double roomId READ roomIdValue WRITE setRoomIdValue NOTIFY changed)
  Q_PROPERTY(double seq READ seqValue WRITE setSeqValue NOTIFY changed)
  /// The people and chips; null until the scope is attached.
  Q_PROPERTY(quorel::ReactionsList* list READ list NOTIFY listChanged)

public:
  explicit ReactionsListModel(QObject* parent = nullptr);
  ~ReactionsListModel() override;

  void attach(Scope& scope) override;

  double roomIdValue() const { return double(roomId_); }
  void setRoomIdValue(double v);
  double seqValue() const { return double(seq_); }
  void setSeqValue(double v);
  ReactionsList* list() const { return list_; }

signals:
  void listChanged();

private:
  void begin();

  qint64 roomId_ = 0;
  qint64 seq_ = 0;
  ReactionsList* list_ = nullptr;
};

} // namespace quorel
