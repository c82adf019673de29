#pragma once

// The new-message page's state: the people search (UserSearchModel) and opening a direct
// chat with one of them.
//
//   NewMessageModel { id: people; onOpened: roomId => { Nav.close(page); Nav.appGo("/rooms/" +
//   roomId) } } ListView { model: people.results; delegate: ... onClicked:
//   people.openDirect(userId) }

#include "features/newchat/qml/user_search_model.h"

namespace quorel {

class NewMessageModel : public quorel::UserSearchModel
{
  Q_OBJECT
  QML_ELEMENT

public:
  using UserSearchModel::UserSearchModel;

  /// Opens the direct chat with `userId` (Saved Messages for oneself); `opened` follows while
  /// the page is still shown. A failure changes nothing.
  Q_INVOKABLE void openDirect(qint64 userId);

signals:
  void opened(qint64 roomId);
};

} // namespace quorel
