#pragma once

// The members page of one room (module Quorel.Features.Members): the members the server lists,
// narrowed by the search, the signed-in user's role in the room, and what can be done to a
// member. The list is read when the page is made, after each role change or removal that
// succeeds, and after each addition; it takes no live updates. A failed read empties the list;
// a failed role change or removal shows nothing and leaves the list.
//
//   MembersModel { id: vm; roomId: 7; onProfileAsked: id => showUserInfo(id) }
//   ListView { model: vm.rows; delegate: MemberRow { ... } }
//   Nav.showActions(row, vm.menuFor(userId), { at: point }).then(id => vm.choose(userId, id))
//   NewChat.pickUsers(page, { exclude: vm.memberIds }).then(chosen => vm.addChosen(chosen))
//
// Rows (MemberRowsModel) in the server's order, keyed by user id. Roles: userId, name,
// username, avatarUrl (absolute, "" when none), isBot, presence, verified, role, badge
// ("owner", "admin" or ""), self (the signed-in user's own row); for drawing: initials,
// avatarTop and avatarBottom (the initials avatar's gradient), handle ("@" and the handle after
// a left-to-right mark, "" without one), verifiedColor (the verified mark's, transparent
// without one).

#include "base/keyed_list_model.h"
#include "base/screen_model.h"
#include "features/members/members_rules.h"
#include "store/records.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace quorel {

template <typename T> class Watched;

/// A row of the members list: the member, shared with the list read. A new search hands out
/// the same members again, so rows compare by pointer first and the list moves only small rows.
struct MemberRow
{
  qint64 userId = 0;
  std::shared_ptr<const members::Member> member;

  bool operator==(const MemberRow& o) const
  {
    return userId == o.userId &&
           (member == o.member || (member && o.member && *member == *o.member));
  }
};

class MemberRowsModel : public quorel::KeyedListModel
{
  Q_OBJECT
  QML_ANONYMOUS

public:
  enum Role
  {
    UserIdRole = Qt::UserRole + 1,
    NameRole,
    UsernameRole,
    AvatarUrlRole,
    IsBotRole,
    PresenceRole,
    VerifiedRole,
    RoleRole,
    BadgeRole,
    SelfRole,
    InitialsRole,
    AvatarTopRole,
    AvatarBottomRole,
    HandleRole,
    VerifiedColorRole,
  };

  explicit MemberRowsModel(QObject* parent = nullptr);

  void setRows(QList<MemberRow> rows) { rows_.setRows(std::move(rows)); }
  const QList<MemberRow>& rows() const { return rows_.rows(); }
  /// The signed-in user (the `self` role) and how a server link is made absolute; set before
  /// the first rows.
  void setMe(qint64 me) { me_ = me; }
  void setAbsolute(std::function<QString(const QString&)> absolute)
  {
    absolute_ = std::move(absolute);
  }

private:
  qint64 me_ = 0;
  std::function<QString(const QString&)> absolute_;
  KeyedRows<MemberRow, qint64> rows_;
};

class MembersModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double roomId READ roomIdValue WRITE setRoomIdValue NOTIFY roomIdChanged)
  Q_PROPERTY(quorel::MemberRowsModel* rows READ rows CONSTANT)
  /// The first read is under way (the list is absent).
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
  /// The user's role in the room: the local room row's, "member" without one.
  Q_PROPERTY(QString ownRole READ ownRole NOTIFY ownRoleChanged)
  /// The owner or an admin: people can be added.
  Q_PROPERTY(bool manager READ manager NOTIFY ownRoleChanged)
  /// The user ids of the members read (none before the first read): the picker leaves them out.
  Q_PROPERTY(QVariantList memberIds READ memberIds NOTIFY changed)

public:
  explicit MembersModel(QObject* parent = nullptr);
  ~MembersModel() override;

  void attach(Scope& scope) override;

  double roomIdValue() const { return double(roomId_); }
  void setRoomIdValue(double v) { setRoomId(qint64(v)); }
  qint64 roomId() const { return roomId_; }
  void setRoomId(qint64 roomId);
  MemberRowsModel* rows() { return &rows_; }
  bool loading() const { return !members_.has_value(); }
  QString search() const { return search_; }
  void setSearch(const QString& search);
  QString ownRole() const;
  bool manager() const { return members::isManager(ownRole()); }
  QVariantList memberIds() const;
  /// Every member read, before the search (empty before the first read).
  QList<members::Member> members() const { return members_.value_or(QList<members::Member>()); }

  /// Reads the list again.
  Q_INVOKABLE void load();
  /// A read's answer: the records become the list (the first 500) and show, narrowed by the
  /// search.
  void showRecords(const QList<MemberRecord>& records);
  /// The actions on the member `userId`, as the kit's action list wants them:
  /// [{id, label, icon, danger}]; none for the user's own row or a member not listed.
  Q_INVOKABLE QVariantList menuFor(double userId) const;
  /// Carries out the entry `id` of menuFor: "profile" asks the page (profileAsked), "makeAdmin",
  /// "removeAdmin" and "remove" go to the server and read the list again once it agreed.
  Q_INVOKABLE void choose(double userId, const QString& id);
  /// The people picker's answer ([{userId, name}], or nothing): they are added to the room,
  /// those the server did not take are named in a dialog, a failure is told in a toast, and the
  /// list is read again.
  Q_INVOKABLE void addChosen(const QVariantList& chosen);

signals:
  void roomIdChanged();
  void searchChanged();
  void ownRoleChanged();
  /// "View profile" of a member.
  void profileAsked(double userId);

private:
  void begin(Scope& scope);
  void refilter();
  void change(qint64 userId, const QString& id);
  static QCoro::Task<> addFlow(QPointer<MembersModel> self, QList<qint64> ids);

  qint64 roomId_ = 0;
  bool started_ = false;
  QString search_;
  /// None until the first read ends.
  std::optional<QList<members::Member>> members_;
  /// The same members, shared with the rows.
  QList<std::shared_ptr<const members::Member>> held_;
  std::optional<QString> roomRole_;
  std::shared_ptr<Watched<std::optional<db::Room>>> room_;
  MemberRowsModel rows_;
};

} // namespace quorel
