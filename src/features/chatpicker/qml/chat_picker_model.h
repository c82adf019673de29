#pragma once

// The chats the user can send something to, for the "Forward to" panel: the account's chats
// list (newest first), filtered by a search text, with the chats ticked in the order they
// were ticked (at most kMaxChats).
//
//   ChatPickerModel { id: chats; query: search.text }
//   ListView { model: chats; delegate: ... onClicked: chats.toggle(roomId) }
//   KitButton { enabled: chats.selectedCount > 0; onClicked: Nav.close(panel, chats.selection()) }
//
// Roles: roomId (int), title (text: the peer's name for a direct chat, else the room's name),
// avatarUrl (absolute address, "" when none), kind (the room's type), selected (bool).

#include "base/keyed_list_model.h"
#include "base/scope_link.h"
#include "store/records.h"

#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class ChatRepository;

class ChatPickerModel : public quorel::KeyedListModel, public QQmlParserStatus
{
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
  Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)

public:
  static constexpr int kMaxChats = 50;

  enum Role
  {
    RoomIdRole = Qt::UserRole + 1,
    TitleRole,
    AvatarUrlRole,
    KindRole,
    SelectedRole
  };

  explicit ChatPickerModel(QObject* parent = nullptr);

  /// For C++ owners and tests: follows the account's chats list.
  void attach(Scope& scope);
  /// The rooms to choose from (what the chats list delivers).
  void setRooms(const QList<db::Room>& rooms);

  QString query() const { return query_; }
  void setQuery(const QString& query);
  int selectedCount() const { return int(selection_.size()); }

  /// Ticks or unticks a chat; nothing beyond kMaxChats.
  Q_INVOKABLE void toggle(qint64 roomId);
  /// The ticked room ids, in the order they were ticked.
  Q_INVOKABLE QVariantList selection() const;

  void classBegin() override {}
  void componentComplete() override;

signals:
  void queryChanged();
  void selectionChanged();

private:
  struct Row
  {
    qint64 id = 0;
    QString title;
    QString avatar;
    QString kind;
    bool operator==(const Row&) const = default;
  };
  void rebuild();

  ScopeLink scope_;
  QPointer<ChatRepository> repo_;
  QList<Row> all_;
  KeyedRows<Row, qint64> rows_;
  QList<qint64> selection_;
  QString query_;
  std::unique_ptr<QObject> subscription_;
};

} // namespace quorel
