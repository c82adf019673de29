#pragma once

// What the page of one system room shows (features/systemrooms/system_rooms.h) in the window's
// language.
//
//   SystemRoomModel { id: room; kind: "starred" }
//   MessageListPage { title: room.title; emptyText: room.emptyText; kind: room.listKind }

#include "base/screen_model.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class SystemRoomModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The kind from the address: "inbox", "starred", or anything else for the history.
  Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
  Q_PROPERTY(QString listKind READ listKind NOTIFY changed)

public:
  explicit SystemRoomModel(QObject* parent = nullptr);

  void attach(Scope& scope) override;

  const QString& kind() const { return kind_; }
  void setKind(const QString& kind);
  QString title() const;
  QString emptyText() const;
  QString listKind() const;

private:
  QString kind_;
};

} // namespace quorel
