#pragma once

// The chats the user can send something to, for the "Forward to" panel: the account's chats
// list in the order it comes, without secret chats and read-only rooms the user only reads,
// only the allowed kinds when `allow` is set, filtered by a search text; the chats ticked in
// the order they were ticked (at most kMaxChats).
//
//   ChatPickerModel { id: chats; query: search.text; allow: ["users"] }
//   ListView { model: chats; delegate: ... onClicked: chats.toggle(roomId) }
//   PageBarButton { text: chats.sendLabel; enabled: chats.selectedCount > 0
//                   onClicked: Nav.close(panel, chats.selection()) }
//
// Roles: roomId (int), title (text: the peer's name for a direct chat, Saved Messages in the
// interface language, else the room's name), avatarUrl (absolute address, "" when none), kind
// (the room's type), iconKind (the title icon's kind: "group", "channel", "bot" or ""),
// verified (the badge colour name), business (the business badge code), selected (bool).
//
// The chats list of an account without any chat is empty once loaded: the model then asks the
// repository for the room list once per opening (`waiting` stays true while nothing is there).

#include "base/keyed_list_model.h"
#include "base/scope_link.h"
#include "store/records.h"

#include <QPointer>
#include <QQmlParserStatus>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorel {

class ChatRepository;
class S;

class ChatPickerModel : public quorel::KeyedListModel, public QQmlParserStatus
{
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
  /// The chat kinds offered ("users", "groups", "channels", "bots"); undefined: every kind.
  Q_PROPERTY(QVariant allow READ allow WRITE setAllow NOTIFY allowChanged)
  Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
  /// "Send", or "Send (N)" with N in the interface's digits, in the window's language.
  Q_PROPERTY(QString sendLabel READ sendLabel NOTIFY sendLabelChanged)
  /// The chats list has not come yet, or it came empty: the panel shows its spinner.
  Q_PROPERTY(bool waiting READ waiting NOTIFY waitingChanged)

public:
  static constexpr int kMaxChats = 50;

  enum Role
  {
    RoomIdRole = Qt::UserRole + 1,
    TitleRole,
    AvatarUrlRole,
    KindRole,
    SelectedRole,
    IconKindRole,
    VerifiedRole,
    BusinessRole
  };

  explicit ChatPickerModel(QObject* parent = nullptr);
  ~ChatPickerModel() override;

  /// For C++ owners and tests: follows the account's chats list and the window's language.
  void attach(Scope& scope);
  /// The rooms to choose from (what the chats list delivers).
  void setRooms(const QList<db::Room>& rooms);

  QString query() const { return query_; }
  void setQuery(const QString& query);
  QVariant allow() const;
  void setAllow(const QVariant& allow);
  /// For C++: the allowed kinds, or none for every kind.
  void setAllowed(std::optional<QSet<QString>> allow);
  int selectedCount() const { return int(selection_.size()); }
  QString sendLabel() const;
  bool waiting() const { return !loaded_ || rooms_.isEmpty(); }
  /// Whether this opening asked the repository for the room list.
  bool refreshAsked() const { return refreshAsked_; }

  /// Ticks or unticks a chat; nothing beyond kMaxChats.
  Q_INVOKABLE void toggle(qint64 roomId);
  /// The ticked room ids, in the order they were ticked.
  Q_INVOKABLE QVariantList selection() const;

  void classBegin() override {}
  void componentComplete() override;

signals:
  void queryChanged();
  void allowChanged();
  void selectionChanged();
  void sendLabelChanged();
  void waitingChanged();

private:
  struct Row
  {
    qint64 id = 0;
    QString title;
    QString avatar;
    QString kind;
    QString iconKind;
    QString verified;
    QString business;
    bool operator==(const Row&) const = default;
  };
  const S& s() const;
  void rebuild();
  void refreshOnce();

  ScopeLink scope_;
  QPointer<ChatRepository> repo_;
  QList<db::Room> rooms_;
  KeyedRows<Row, qint64> rows_;
  QList<qint64> selection_;
  QString query_;
  std::optional<QSet<QString>> allow_;
  bool loaded_ = false;
  bool refreshAsked_ = false;
  std::unique_ptr<QObject> subscription_;
};

} // namespace quorel
