#pragma once

// The rooms' texts for QML (singleton RoomTexts of Quorel.Features.Rooms): the line of a system
// message, shared by the chats list's previews and the conversation's system rows.
//
//   Text { text: RoomTexts.systemText(S.localeName, message.meta, message.authorName) }

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class RoomTextsObject : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(RoomTexts)
  QML_SINGLETON

public:
  using QObject::QObject;

  /// The text of a system message whose body (its meta as JSON text) is `body`, done by
  /// `actor`, in the interface language `language` ("fa" or "en").
  Q_INVOKABLE QString systemText(const QString& language, const QString& body,
                                 const QString& actor) const;
};

} // namespace quorel
