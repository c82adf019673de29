#pragma once

// The state of the "Open <bot> in which chat?" sheet: the chats of the chats list (in the
// database's order) that fit the bot and the kinds a link asked for, following changes while
// the sheet is open. Rows carry what the chats list shows of a room: its display name, its
// type (for Saved Messages' own avatar) and its picture.
//
//   AttachChatPicker picker(bot, {u"users"_s, u"groups"_s}, s);
//   picker.follow(scope);      // roomsProvider
//   picker.rows();             // [{id, title, kind, avatar}]

#include "base/scope.h"
#include "chat/api/users_api.h"
#include "l10n/s.h"
#include "store/records.h"

#include <QObject>
#include <QSet>
#include <QVariantList>

#include <memory>

namespace quorel {

class AttachChatPicker : public QObject
{
  Q_OBJECT
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
  Q_PROPERTY(bool empty READ empty NOTIFY changed)
  Q_PROPERTY(QString emptyText READ emptyText CONSTANT)

public:
  AttachChatPicker(AttachMenuBot bot, QSet<QString> requested, const S& s,
                   QObject* parent = nullptr);

  /// Follows the window's chats list.
  void follow(Scope& scope);
  /// Takes a new list of the account's rooms.
  void setRooms(const QList<db::Room>& rooms);

  QString title() const { return title_; }
  QVariantList rows() const { return rows_; }
  bool empty() const { return rows_.isEmpty(); }
  QString emptyText() const { return emptyText_; }

signals:
  void changed();

private:
  AttachMenuBot bot_;
  QSet<QString> requested_;
  bool fa_ = false;
  QString title_;
  QString emptyText_;
  QVariantList rows_;
  std::unique_ptr<QObject> subscription_;
};

} // namespace quorel
