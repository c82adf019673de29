/*
 * Turns one watched room row into the values a room's info page binds to, and passes the page's
 * commands on to the repository, the members API and the router. The scope and the room id may
 * arrive in either order; begin() does its work once both are there and subscribes to the row.
 * Changes of the row, the language or the locks then go through rebuild(), which recomputes view_
 * and emits infoChanged. Commands run as coroutines in lanes and never write room_ themselves, so
 * the page changes only when the watched row does.
 */
#include "features/roominfo/qml/room_info_model.h"

#include "base/clock.h"
#include "chat/api/members_api.h"
#include "chat/chat_providers.h"
#include "chat/chat_repository.h"
#include "chat/lock_state.h"
#include "chat/repository_provider.h"
#include "features/chat/chat_header.h"
#include "features/chat/chat_lock.h"
#include "features/newchat/qml/not_added.h"
#include "features/rooms/rooms_rules.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "l10n/s.h"

#include <QCoro/QCoroTask>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// The lanes of the page's calls: each command replaces only an earlier call of its own kind.
enum Lane : int
{
  MuteLane = 1,
  LevelLane,
  PinLane,
  MembersLane,
  // Leaving and deleting share this lane, so the later of the two replaces the earlier.
  LeaveLane,
};

} // namespace

RoomInfoModel::RoomInfoModel(QObject* parent)
    : ScreenModel(parent)
{}

RoomInfoModel::~RoomInfoModel() = default;

void RoomInfoModel::attach(Scope& scope)
{
  // The base class goes first: begin() ends in rebuild(), which reads scope_ instead of the
  // parameter and gives up when it is empty.
  ScreenModel::attach(scope);
  begin(scope);
}

void RoomInfoModel::setRoomId(qint64 roomId)
{
  if (roomId_ == roomId)
    return;
  roomId_ = roomId;
  emit roomIdChanged();
  // Without a scope the id is only stored, and attach() starts the page later.
  if (Scope* scope = scope_.get())
    begin(*scope);
}

void RoomInfoModel::begin(Scope& scope)
{
  // One page shows one room: it starts once, when both are known.
  if (started_ || roomId_ == 0)
    return;
  // Set before connecting, so that a second call cannot subscribe again and make each change
  // rebuild twice.
  started_ = true;
  connect(&scope.read(languageProvider), &Language::changed, this, &RoomInfoModel::rebuild);
  connect(&scope.read(lockStateProvider), &LockState::changed, this, &RoomInfoModel::rebuild);
  watched_ = scope.read(roomProvider, roomId_);
  if (db::Watch<std::optional<db::Room>>* w = watched_->watch()) {
    w->subscribe(this, [this](const std::optional<db::Room>& row) {
      room_ = row;
      rebuild();
    });
  }
  // Publishes a first state without relying on a row having come: with room_ still empty the view
  // is the default one, with every part hidden.
  rebuild();
}

void RoomInfoModel::rebuild()
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  // The repository can be null; the user id is then 0, and the room counts as neither protected
  // nor locked.
  ChatRepository* repo = scope->read(repositoryProvider).get();
  if (room_) {
    const qint64 me = repo ? repo->myId() : 0;
    const bool protectedChat = repo && repo->isProtectedChat(*room_);
    // The clock is read at each rebuild: a room with level "all" and a mute until 10:00 is muted
    // for a rebuild at 09:59 and not for one at 10:01.
    view_ = roominfo::roomInfoView(*room_, me, protectedChat, scope->read(clockProvider).now());
    locked_ = repo && repo->roomLocks().contains(roomId_);
  } else {
    view_ = {};
    locked_ = false;
  }
  // Emitted even when view_ is unchanged, because title, favorite, level and member count are read
  // straight from room_ and the texts depend on the language.
  emit infoChanged();
}

QString RoomInfoModel::title() const
{
  return room_ ? room_->name : QString();
}

QString RoomInfoModel::avatarUrl() const
{
  Scope* scope = scope_.get();
  ChatRepository* repo = scope ? scope->read(repositoryProvider).get() : nullptr;
  if (!room_ || !repo)
    return {};
  const std::optional<QString> link = rooms::roomAvatar(*room_);
  return link && !link->isEmpty() ? repo->absolute(*link) : QString();
}

QString RoomInfoModel::memberCount() const
{
  // Empty, not zero, while the row or the language is missing.
  const S* s = language();
  return room_ && s ? s->count(room_->memberCount) : QString();
}

QString RoomInfoModel::notifyText() const
{
  const S* s = language();
  return room_ && s ? roominfo::notifyLevelText(room_->notifyLevel, *s) : QString();
}

QVariantList RoomInfoModel::notifyOptions() const
{
  QVariantList out;
  const S* s = language();
  if (!s)
    return out;
  // Exactly the room's level gets the checked icon. Without a room notifyLevel() is "", which
  // matches none, so all three stay unchecked.
  for (const QString& level : roominfo::notifyLevels())
    out.append(QVariantMap{{u"id"_s, level},
                           {u"label"_s, roominfo::notifyLevelLabel(level, *s)},
                           {u"icon"_s, level == notifyLevel() ? u"radio_button_checked"_s
                                                              : u"radio_button_unchecked"_s}});
  return out;
}

void RoomInfoModel::toast(const QString& text)
{
  if (Toasts* toasts = scope_.read(toastsProvider))
    toasts->show(text);
}

void RoomInfoModel::patch(int lane, const RoomPrefs& prefs)
{
  Scope* scope = scope_.get();
  const QPointer<ChatRepository> repo = scope ? scope->read(repositoryProvider).get() : nullptr;
  if (!repo || roomId_ == 0)
    return;
  run(
      [repo, room = roomId_, prefs]() -> QCoro::Task<> {
        // The repository is held weakly because it may be gone before the coroutine runs.
        // Returning here counts as success, so no toast appears.
        if (!repo)
          co_return;
        co_await repo->setPrefs(room, prefs);
      },
      [] {},
      {.busy = false,
       .failed =
           [this](const std::exception&) {
             // The repository has put the row's previous values back.
             if (const S* s = language())
               toast(roominfo::somethingWrong(*s));
           },
       .lane = lane});
}

void RoomInfoModel::toggleMute()
{
  if (!room_)
    return;
  // view_.muted covers both ways of being muted. A room at "mentions" with a mute time still ahead
  // therefore goes to "all" with that time cleared, not back to "mentions".
  if (view_.muted)
    patch(MuteLane, RoomPrefs{.notifyLevel = u"all"_s, .clearMute = true});
  else
    patch(MuteLane, RoomPrefs{.notifyLevel = u"none"_s});
}

void RoomInfoModel::setLevel(const QString& level)
{
  // The string comes from QML, so anything but the three offered levels is dropped before it
  // reaches the server.
  if (!roominfo::notifyLevels().contains(level))
    return;
  patch(LevelLane, RoomPrefs{.notifyLevel = level});
}

void RoomInfoModel::setFavorite(bool favorite)
{
  patch(PinLane, RoomPrefs{.favorite = favorite});
}

void RoomInfoModel::addPeople(const QVariantList& chosen)
{
  // Accepts maps and bare ids, and drops what is no positive number or is repeated: [{userId: 7},
  // 7, "x", 0] gives [7].
  QList<qint64> ids;
  for (const QVariant& entry : chosen) {
    const QVariant id =
        entry.typeId() == QMetaType::QVariantMap ? entry.toMap().value(u"userId"_s) : entry;
    bool ok = false;
    const qint64 user = id.toLongLong(&ok);
    if (ok && user > 0 && !ids.contains(user))
      ids.append(user);
  }
  MembersApi* members = scope_.read(membersApiProvider);
  if (ids.isEmpty() || !members)
    return;
  run([members, room = roomId_, ids, owner = QPointer<QObject>(this)]()
          -> QCoro::Task<QStringList> { co_return co_await members->addMembers(room, ids, owner); },
      [this](const QStringList& notAdded) {
        // A successful call may still have left people out; the list names them.
        if (Scope* scope = scope_.get())
          showNotAdded(*scope, notAdded);
      },
      {.busy = false,
       .failed =
           [this](const std::exception& error) {
             if (const S* s = language())
               toast(roominfo::addMembersFailure(error, *s));
           },
       .lane = MembersLane});
}

void RoomInfoModel::leaveToHome()
{
  if (Scope* scope = scope_.get())
    appGo(*scope, u"/"_s);
}

void RoomInfoModel::leave()
{
  Scope* scope = scope_.get();
  const QPointer<ChatRepository> repo = scope ? scope->read(repositoryProvider).get() : nullptr;
  if (!repo || !room_)
    return;
  run(
      [repo, room = roomId_]() -> QCoro::Task<> {
        if (repo)
          co_await repo->leaveRoom(room);
      },
      [this] { leaveToHome(); },
      {.failed =
           [this](const std::exception&) {
             if (const S* s = language())
               toast(roominfo::somethingWrong(*s));
           },
       .lane = LeaveLane});
}

void RoomInfoModel::deleteRoom()
{
  Scope* scope = scope_.get();
  const QPointer<ChatRepository> repo = scope ? scope->read(repositoryProvider).get() : nullptr;
  // deleteRow is tested here too, since QML can call this method whether or not the row is
  // visible.
  if (!repo || !room_ || !view_.deleteRow)
    return;
  run(
      [repo, room = roomId_]() -> QCoro::Task<> {
        if (repo)
          co_await repo->deleteRoom(room);
      },
      [this] { leaveToHome(); },
      {.failed =
           [this](const std::exception&) {
             if (const S* s = language())
               toast(roominfo::somethingWrong(*s));
           },
       .lane = LeaveLane});
}

QString RoomInfoModel::leaveQuestion() const
{
  const S* s = language();
  return s ? roominfo::leaveQuestion(title(), *s) : QString();
}

QString RoomInfoModel::deleteQuestion() const
{
  const S* s = language();
  return s ? roominfo::deleteQuestion(title(), *s) : QString();
}

void RoomInfoModel::startVideoChat()
{
  if (Scope* scope = scope_.get(); scope && view_.videoChat)
    appGo(*scope, callPath(roomId_, true));
}

void RoomInfoModel::chatLock(QObject* context)
{
  Scope* scope = scope_.get();
  if (!scope || !room_)
    return;
  // locked_ follows the lock state through the connection made in begin(), so the choice matches
  // what the page shows.
  if (locked_)
    showChatLockOptions(*scope, roomId_, std::nullopt, QPointer<QObject>(context));
  else
    setChatLock(*scope, roomId_, QPointer<QObject>(context));
}

void RoomInfoModel::openAt(double seq)
{
  // QML numbers are doubles. The cast matters for the path: QString::number() would write the
  // double 1234567 as "1.23457e+06", while the integer gives "?jump=1234567".
  if (Scope* scope = scope_.get(); scope && roomId_ != 0 && seq > 0)
    appGo(*scope,
          u"/rooms/"_s + QString::number(roomId_) + u"?jump="_s + QString::number(qint64(seq)));
}

QString RoomInfoModel::listTitle(const QString& kind) const
{
  const S* s = language();
  if (!s)
    return {};
  if (kind == u"files")
    return s->t(u"Files"_s, u"فایل\u200Cها"_s);
  if (kind == u"links")
    return s->t(u"Links"_s, u"لینک\u200Cها"_s);
  if (kind == u"starred")
    return s->t(u"Starred"_s, u"منتخب\u200Cها"_s);
  if (kind == u"pinned")
    return s->t(u"Pinned"_s, u"سنجاق\u200Cها"_s);
  if (kind == u"mentions")
    return s->t(u"Mentions"_s, u"منشن\u200Cها"_s);
  return {};
}

QString RoomInfoModel::listEmptyText(const QString& kind) const
{
  // Takes the same kinds as listTitle(), and an unknown kind gives "" in both, so a new kind needs
  // a branch in each.
  const S* s = language();
  if (!s)
    return {};
  if (kind == u"files")
    return s->t(u"No files in this conversation"_s, u"فایلی در این گفتگو نیست"_s);
  if (kind == u"links")
    return s->t(u"No links shared here yet."_s, u"هنوز لینکی اینجا فرستاده نشده است."_s);
  if (kind == u"starred")
    return s->t(u"No starred messages"_s, u"پیام منتخبی نیست"_s);
  if (kind == u"pinned")
    return s->t(u"No pinned messages"_s, u"پیام سنجاق\u200Cشده\u200Cای نیست"_s);
  if (kind == u"mentions")
    return s->t(u"Nobody has mentioned you here"_s, u"کسی شما را اینجا منشن نکرده است"_s);
  return {};
}

} // namespace quorel
