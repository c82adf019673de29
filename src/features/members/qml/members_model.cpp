/*
 * Keeps one room's member list for a QML page, narrows it by a search and carries out actions on a
 * member. Reading starts once both a scope and a room id are there, in whichever order they
 * arrive. The records become members_, then held_, and refilter passes the matching ones to the
 * row model as shared pointers, so a search needs no new request. Role changes, removals and
 * additions don't edit the list: they ask the server, then call load. The role from the watched
 * local room row, the member's role and whether the member is the user decide what menuFor offers,
 * and choose accepts nothing else.
 */
#include "features/members/qml/members_model.h"

#include "chat/api/members_api.h"
#include "chat/chat_providers.h"
#include "chat/chat_repository.h"
#include "features/chat/federation.h"
#include "features/newchat/qml/not_added.h"
#include "features/roominfo/info_actions.h"
#include "kit/toasts.h"
#include "kit/widget_rules.h"
#include "l10n/format.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "net/api_error.h"
#include "ui/avatar.h"
#include "ui/badges.h"

#include <QCoro/QCoroTask>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorel {

// The getters dereference member unchecked, so a row must hold a non-null pointer; refilter builds
// rows from held_ alone, whose entries come from make_shared. The getters that capture this use
// me_ and absolute_ as they are when called.
MemberRowsModel::MemberRowsModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, &MemberRow::userId,
            {{UserIdRole, "userId", [](const MemberRow& r) { return double(r.userId); }},
             {NameRole, "name", [](const MemberRow& r) { return r.member->displayName; }},
             {UsernameRole, "username", [](const MemberRow& r) { return r.member->username; }},
             {AvatarUrlRole, "avatarUrl",
              [this](const MemberRow& r) {
                const QString& link = r.member->avatarUrl;
                return absolute_ && !link.isEmpty() ? absolute_(link) : link;
              }},
             {IsBotRole, "isBot", [](const MemberRow& r) { return r.member->isBot; }},
             {PresenceRole, "presence", [](const MemberRow& r) { return r.member->presence; }},
             {VerifiedRole, "verified", [](const MemberRow& r) { return r.member->verified; }},
             {RoleRole, "role", [](const MemberRow& r) { return r.member->role; }},
             {BadgeRole, "badge",
              [](const MemberRow& r) { return members::badgeOf(r.member->role); }},
             {SelfRole, "self", [this](const MemberRow& r) { return r.userId == me_; }},
             // What a row draws, worked out here once rather than by script in each row.
             {InitialsRole, "initials",
              [](const MemberRow& r) { return initials(r.member->displayName); }},
             {AvatarTopRole, "avatarTop",
              [](const MemberRow& r) {
                // Both gradient roles derive the seed from the display name, so entry 0 here and
                // entry 1 below belong to the same gradient.
                return avatarGradient(avatarSeed(r.member->displayName))[0];
              }},
             {AvatarBottomRole, "avatarBottom",
              [](const MemberRow& r) {
                return avatarGradient(avatarSeed(r.member->displayName))[1];
              }},
             {HandleRole, "handle",
              [](const MemberRow& r) {
                const QString shown = handleLineText(r.member->username);
                // A left-to-right mark keeps the line left to right whatever the handle holds.
                return shown.isEmpty() ? shown : u"\u200E"_s + shown;
              }},
             {VerifiedColorRole, "verifiedColor", [](const MemberRow& r) {
                return verifiedColor(r.member->verified).value_or(QColor(Qt::transparent));
              }}})
{}

MembersModel::MembersModel(QObject* parent)
    : ScreenModel(parent)
{}

MembersModel::~MembersModel() = default;

void MembersModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // If the room id was set first, setRoomId found no scope and left the start to this call;
  // otherwise begin returns here and setRoomId starts it later.
  begin(scope);
}

void MembersModel::setRoomId(qint64 roomId)
{
  if (roomId_ == roomId)
    return;
  roomId_ = roomId;
  emit roomIdChanged();
  if (Scope* scope = scope_.get())
    begin(*scope);
}

void MembersModel::begin(Scope& scope)
{
  // One page shows one room: it starts once, when both are known.
  if (started_ || roomId_ == 0)
    return;
  started_ = true;
  // The user's id and the link resolver go to the rows before load, because the self and avatarUrl
  // getters depend on them. Signed out there is no repository, and both keep their defaults.
  if (ChatRepository* repo = scope.read(repositoryProvider).get()) {
    rows_.setMe(repo->myId());
    // The row model keeps this function, so it holds the repository weakly: once that is gone, a
    // link comes back unchanged instead of through a dangling pointer.
    rows_.setAbsolute([repo = QPointer<ChatRepository>(repo)](const QString& link) {
      return repo ? repo->absolute(link) : link;
    });
  }
  room_ = scope.read(roomProvider, roomId_);
  if (db::Watch<std::optional<db::Room>>* w = room_->watch()) {
    w->subscribe(this, [this](const std::optional<db::Room>& row) {
      // A missing row gives no role, which differs from a row with an empty one. The comparison
      // keeps changes to other columns of the room from signalling a role change.
      const std::optional<QString> role = row ? std::optional(row->role) : std::nullopt;
      if (role == roomRole_)
        return;
      roomRole_ = role;
      emit ownRoleChanged();
    });
  }
  load();
}

QString MembersModel::ownRole() const
{
  // No row, a row not read yet and an empty role all count as "member", so the menu and the
  // manager flag start from the lowest assumption until the row says more.
  return roomRole_ && !roomRole_->isEmpty() ? *roomRole_ : u"member"_s;
}

void MembersModel::setSearch(const QString& search)
{
  if (search_ == search)
    return;
  search_ = search;
  emit searchChanged();
  refilter();
}

void MembersModel::refilter()
{
  // The search runs over the names lower-cased once at reading; only the rows that pass are
  // handed to the list, which moves and compares small rows.
  const QString needle = search_.toLower();
  QList<MemberRow> rows;
  rows.reserve(held_.size());
  for (const std::shared_ptr<const members::Member>& m : std::as_const(held_)) {
    if (members::matches(*m, needle))
      rows.append({m->userId, m});
  }
  // The rows keep the order of held_, and rows that passed the previous search too carry the same
  // pointers, so comparing them ends at the pointer check.
  rows_.setRows(std::move(rows));
}

QVariantList MembersModel::memberIds() const
{
  QVariantList ids;
  // Taken from members_ rather than the rows: a search must not shorten this list, or the picker
  // would offer people who are already in the room.
  if (members_) {
    ids.reserve(members_->size());
    for (const members::Member& m : *members_)
      ids.append(double(m.userId));
  }
  return ids;
}

void MembersModel::load()
{
  Scope* scope = scope_.get();
  if (!scope || roomId_ == 0)
    return;
  // Stores an empty list, not an empty optional: members_ then has a value, so loading turns false
  // and the page shows no members instead of waiting on.
  const auto empty = [this] {
    members_ = QList<members::Member>();
    held_.clear();
    refilter();
  };
  // Without an account there is nobody to list.
  if (!scope->read(repositoryProvider).get()) {
    empty();
    emit changed();
    return;
  }
  MembersApi* api = &scope->read(membersApiProvider);
  // The room id is copied into the task, so the request doesn't depend on roomId_ when it runs.
  run([api, room = roomId_,
       owner = QPointer<QObject>(this)]() { return api->identifiedMembers(room, owner); },
      [this](const QList<MemberRecord>& records) { showRecords(records); },
      {.busy = false, .failed = [empty](const std::exception&) { empty(); }});
}

void MembersModel::showRecords(const QList<MemberRecord>& records)
{
  members_ = members::readMembers(records);
  // Each read makes new shared copies, so rows from two reads never match by pointer; MemberRow
  // then compares by value, and an unchanged member still counts as equal.
  held_.clear();
  held_.reserve(members_->size());
  for (const members::Member& m : std::as_const(*members_))
    held_.append(std::make_shared<const members::Member>(m));
  refilter();
  emit changed();
}

QVariantList MembersModel::menuFor(double userIdValue) const
{
  const qint64 userId = qint64(userIdValue);
  // members() returns a copy, so it needs a name here: the iterator found below points into it and
  // is used until the menu is worked out.
  const QList<members::Member> all = members();
  const auto it = std::find_if(all.cbegin(), all.cend(),
                               [userId](const members::Member& m) { return m.userId == userId; });
  const S* s = language();
  if (it == all.cend() || !s)
    return {};
  // Without a scope or repository nobody counts as the user's own row, and the menu rests on the
  // two roles alone.
  const ChatRepository* repo = scope_ ? scope_.get()->read(repositoryProvider).get() : nullptr;
  const bool self = repo && repo->myId() == userId;
  const members::MemberMenu menu = members::memberMenu(ownRole(), it->role, self);
  QVariantList out;
  const auto entry = [&](const QString& id, const QString& en, const QString& fa,
                         const QString& icon, bool danger) {
    out.append(QVariantMap{
        {u"id"_s, id}, {u"label"_s, s->t(en, fa)}, {u"icon"_s, icon}, {u"danger"_s, danger}});
  };
  if (menu.viewProfile)
    entry(u"profile"_s, u"View profile"_s, u"مشاهده‌ی پروفایل"_s,
          u"account_circle"_s, false);
  if (menu.makeAdmin)
    entry(u"makeAdmin"_s, u"Make admin"_s, u"مدیر شود"_s, u"admin_panel_settings"_s, false);
  if (menu.removeAdmin)
    entry(u"removeAdmin"_s, u"Remove admin"_s, u"حذف از مدیران"_s, u"remove_moderator"_s, false);
  // Removal asks nothing first: the server has the last word, and the list shows the outcome.
  if (menu.remove)
    entry(u"remove"_s, u"Remove from room"_s, u"حذف از اتاق"_s, u"person_remove"_s, true);
  return out;
}

void MembersModel::choose(double userIdValue, const QString& id)
{
  const qint64 userId = qint64(userIdValue);
  // Only what the menu offers right now is carried out.
  bool offered = false;
  // The menu is built again at the moment of choosing, because the role or the list may have
  // changed while it was open. If the user has lost the admin role meanwhile, a late "remove"
  // matches no entry and is dropped.
  for (const QVariant& entry : menuFor(userIdValue))
    offered = offered || entry.toMap().value(u"id"_s).toString() == id;
  if (!offered)
    return;
  if (id == u"profile") {
    emit profileAsked(double(userId));
    if (Scope* scope = scope_.get())
      showUserInfo(*scope, qint64(userId));
  } else
    change(userId, id);
}

void MembersModel::change(qint64 userId, const QString& id)
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  MembersApi* api = &scope->read(membersApiProvider);
  const auto job = [api, id, room = roomId_, userId,
                    owner = QPointer<QObject>(this)]() -> QCoro::Task<> {
    if (id == u"remove") {
      auto removing = api->removeMember(room, userId, owner);
      co_await std::move(removing);
    } else {
      // Everything but "remove" is a role change. choose has already handled "profile" and refused
      // ids outside the menu, so what is not "makeAdmin" here is "removeAdmin" and sets "member".
      // A new menu entry needs its own branch, or it would demote the member.
      auto setting =
          api->setRole(room, userId, id == u"makeAdmin" ? u"admin"_s : u"member"_s, owner);
      co_await std::move(setting);
    }
  };
  // A refusal shows nothing and leaves the list as it was.
  run(job, [this] { load(); }, {.busy = false, .failed = [](const std::exception&) {}, .lane = 1});
}

void MembersModel::addChosen(const QVariantList& chosen)
{
  // Keeps the picker's order while dropping repeats and entries without a usable id, which read as
  // 0: ids 7, 7, 0, 9 become 7, 9. If nothing is left, no request is made.
  QList<qint64> ids;
  for (const QVariant& person : chosen) {
    const qint64 id = person.toMap().value(u"userId"_s).toLongLong();
    if (id != 0 && !ids.contains(id))
      ids.append(id);
  }
  if (ids.isEmpty() || !scope_)
    return;
  addFlow(QPointer<MembersModel>(this), ids);
}

// Static, with a weak pointer to the model, because the page may close while the request or the
// dialog is pending. After each await self and its scope are checked again before use.
QCoro::Task<> MembersModel::addFlow(QPointer<MembersModel> self, QList<qint64> ids)
{
  MembersApi* api = self->scope_.read(membersApiProvider);
  if (!api)
    co_return;
  QStringList notAdded;
  std::exception_ptr failure;
  try {
    // Tasks are made before they are awaited: temporaries inside a co_await expression are
    // not safe with this compiler.
    auto adding = api->addMembers(self->roomId_, ids, self.data());
    notAdded = co_await std::move(adding);
  } catch (const ApiError& e) {
    // A cancelled request ends the flow with no toast and no new read. Other failures are stored,
    // so that the check below that the model still exists comes before anything is shown.
    if (e.isCancelled())
      co_return;
    failure = std::current_exception();
  } catch (const std::exception&) {
    failure = std::current_exception();
  }
  if (!self || !self->scope_)
    co_return;
  if (failure) {
    Scope& scope = *self->scope_.get();
    const S& s = scope.read(languageProvider).s();
    QString text;
    try {
      // Thrown again to sort the failure by type: ApiError carries a code, and "limit_reached"
      // gets its own text. The order of the handlers matters, as the general one would catch both.
      std::rethrow_exception(failure);
    } catch (const ApiError& e) {
      if (e.code() == u"limit_reached")
        text = s.t(u"This group is full"_s, u"ظرفیت این گروه پر است"_s);
      else
        text = chat::fedProblem(s, e);
    } catch (const std::exception& e) {
      text = chat::fedProblem(s, e);
    }
    if (text.isEmpty())
      text = s.t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
    scope.read(toastsProvider).show(text);
  } else {
    auto telling = showNotAdded(*self->scope_.get(), notAdded);
    co_await std::move(telling);
    if (!self || !self->scope_)
      co_return;
  }
  // Reached after a failure too, so the list shows the server's current state whichever way the
  // addition went.
  self->load();
}

} // namespace quorel
