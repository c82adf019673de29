/*
 * Builds the menu of actions for one room, shows it and carries out the entry picked. The room and
 * its facts are worked out once, turned into entries by plain functions that touch no scope, then
 * sent to QML as maps whose string key comes back as the choice. That key selects the branch that
 * runs, some of which ask again through a second menu or a confirm dialog. The work is done in
 * coroutines, so after a wait the asker and the repository are tested again before they are used.
 * The changes themselves go through the chat repository, the rooms API or the folders notifier.
 */
#include "features/rooms/room_menu.h"

#include "account/session_notifier.h"
#include "base/clock.h"
#include "base/log.h"
#include "chat/api/rooms_api.h"
#include "chat/api/users_api.h"
#include "chat/chat_providers.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "features/chat/chat_lock.h"
#include "features/roominfo/info_actions.h"
#include "features/rooms/rooms_rules.h"
#include "kit/asker.h"
#include "kit/navigator.h"
#include "kit/route_answer.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "net/pids/pids.h"
#include "shell/windows/windows_io.h"

#include <QRegularExpression>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

QString somethingWrong(const S& s)
{
  return s.t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
}

/// Shows `options` as a menu at `at` (a bottom sheet without it); the chosen entry's key, or ""
/// when nothing was chosen.
QCoro::Task<QString> askActions(Scope& scope, QVariantList options, std::optional<QPointF> at)
{
  // A position means a Menu route with `at` and the reading direction in its options; without one
  // the same entries go to a Sheet route and these options stay empty.
  QVariantMap routeOptions;
  if (at) {
    routeOptions.insert(u"at"_s, *at);
    routeOptions.insert(u"rtl"_s, scope.read(languageProvider).rightToLeft());
  }
  NavRoute* route = scope.read(rootNavigatorProvider)
                        .push(NavRoute::make(at ? NavRoute::Kind::Menu : NavRoute::Kind::Sheet,
                                             QUrl(at ? u"qrc:/Quorel/Kit/MenuCard.qml"_s
                                                     : u"qrc:/Quorel/Kit/ActionSheet.qml"_s),
                                             {{u"options"_s, options}}, routeOptions));
  // No route means nobody can answer, so it counts as nothing chosen. Callers test for "" alone
  // and need no separate failure path.
  if (!route)
    co_return QString();
  auto closing = routeAnswer(route);
  // `scope` is not touched after this wait; only the answer is.
  const QVariant chosen = co_await closing;
  co_return chosen.isValid() && !chosen.isNull() ? chosen.toString() : QString();
}

/// Asks a yes or no in the danger style; true only for the confirm button.
QCoro::Task<bool> askConfirm(Scope& scope, QString message, QString confirmText)
{
  NavRoute* route =
      scope.read(rootNavigatorProvider)
          .push(NavRoute::make(NavRoute::Kind::Dialog, QUrl(u"qrc:/Quorel/Kit/ConfirmDialog.qml"_s),
                               {{u"message"_s, message},
                                {u"title"_s, QString()},
                                {u"confirmText"_s, confirmText},
                                {u"danger"_s, true}}));
  if (!route)
    co_return false;
  auto closing = routeAnswer(route);
  const QVariant answer = co_await closing;
  // The type is tested as well as the value, because QVariant would also turn a string or a number
  // into true. A dialog closed without a Bool answer therefore counts as no.
  co_return answer.typeId() == QMetaType::Bool&& answer.toBool();
}

/// A change of the room's settings; a refused one has been put back by the repository, and
/// the user is told.
QCoro::Task<> changePrefs(Asker asker, QPointer<ChatRepository> repo, qint64 roomId,
                          RoomPrefs prefs)
{
  // The QPointer is null once the repository is destroyed, which may happen while a menu or a
  // dialog was waiting for its answer.
  if (!repo)
    co_return;
  try {
    co_await repo->setPrefs(roomId, prefs);
  } catch (const RepositoryDisposed&) {
    // A repository disposed in mid-change ends this with no log line and no toast. Handlers are
    // tried in order, so this one stays ahead of the general one.
    co_return;
  } catch (const std::exception& e) {
    logFailure(u"room menu: ", QString::fromUtf8(e.what()));
    // The failure arrives after a wait, so the asker may be gone by now; the log line is written
    // either way, the toast only for a live one.
    if (asker.live())
      asker.toast(somethingWrong(asker.s()));
  }
}

// One opener for the whole process, built at first use and empty until setProfileOpener fills it.
// Callers test it before calling, since an empty std::function throws when called.
ProfileOpener& profileOpener()
{
  static ProfileOpener opener;
  return opener;
}

struct EntryText
{
  RoomMenuEntry entry;
  const char16_t* id;
};

// These keys travel to QML and back as text, and runRoomMenuEntry compares them with its own
// literals, so a key changed here must change there too. A new RoomMenuEntry needs a line here and
// a branch there.
constexpr EntryText kIds[] = {
    {RoomMenuEntry::OpenWindow, u"window"},
    {RoomMenuEntry::ShowProfile, u"profile"},
    {RoomMenuEntry::AddToFolder, u"folder"},
    {RoomMenuEntry::AddToChats, u"addToChats"},
    {RoomMenuEntry::Pin, u"pin"},
    {RoomMenuEntry::Lock, u"lock"},
    {RoomMenuEntry::Bot, u"bot"},
    {RoomMenuEntry::Read, u"read"},
    {RoomMenuEntry::Mute, u"mute"},
    {RoomMenuEntry::Archive, u"archive"},
    {RoomMenuEntry::Leave, u"leave"},
};

QString idOf(RoomMenuEntry entry)
{
  for (const EntryText& e : kIds)
    if (e.entry == entry)
      return QString::fromUtf16(e.id);
  // An entry without a key would come back from the menu as "", which callers read as nothing
  // chosen.
  return {};
}

} // namespace

// True also promises that `peerId` holds a value; the Scope overload of roomMenuFacts dereferences
// it on the strength of this.
bool hasBotPeer(const db::Room& room)
{
  return room.peerIsBot && room.peerId.has_value();
}

RoomMenuFacts roomMenuFacts(const db::Room& room, const QDateTime& now, qint64 me,
                            bool protectedChat, bool locked, std::optional<bool> botBlocked)
{
  // Takes the time, the user and the lock state as arguments, so the same input gives the same
  // facts and no scope is needed.
  RoomMenuFacts f;
  f.unreadLooking = room.unread > 0 || room.markedUnread;
  // Either a level of "none" or a mute that still runs. With `now` at 12:00, a `muteUntil` of
  // 13:00 is muted, while 11:59 or exactly 12:00 is not, so a mute that ran out needs no clearing
  // to stop counting.
  f.muted = room.notifyLevel == u"none" ||
            (room.muteUntil.has_value() && room.muteUntil->isValid() && *room.muteUntil > now);
  f.protectedChat = protectedChat;
  f.locked = locked;
  // An unknown block state counts as not stopped, so the menu then offers "Stop bot".
  f.botStopped = hasBotPeer(room) && botBlocked.value_or(false);
  const bool personChat = room.type == u"dm" || room.type == u"secret" || room.type == u"saved";
  // One-to-one and saved chats cannot be left, nor can the user's own personal channel. Somebody
  // else's personal channel can, as its `personalOf` differs from `me`.
  f.leavable = !personChat && !(room.personalOf.has_value() && *room.personalOf == me);
  return f;
}

RoomMenuFacts roomMenuFacts(Scope& scope, const db::Room& room)
{
  // May be null: the lock and protection facts are then false and the bot's state stays unknown.
  ChatRepository* repo = scope.read(repositoryProvider).get();
  // Stays 0 without a session.
  qint64 me = 0;
  if (const auto& session = scope.read(sessionProvider).session())
    me = session->profile.id;
  std::optional<bool> blocked;
  if (hasBotPeer(room) && repo && scope.has(profileProvider, *room.peerId)) {
    // Only what the window holds now (reading nothing new): a profile not held or not loaded
    // yet counts as a bot not stopped.
    const std::shared_ptr<UserProfile> profile = scope.read(profileProvider, *room.peerId);
    // Tests for the key first: a profile without "blocked" leaves the answer unknown instead of
    // reading as false.
    if (profile && profile->value().contains(u"blocked"_s))
      blocked = profile->value().value(u"blocked"_s).toBool();
  }
  return roomMenuFacts(room, scope.read(clockProvider).now(), me,
                       repo && repo->isProtectedChat(room),
                       repo && repo->roomLocks().contains(room.id), blocked);
}

QList<RoomMenuOption> roomMenuOptions(const db::Room& room, const RoomMenuFacts& facts, const S& s,
                                      bool inProfile)
{
  using E = RoomMenuEntry;
  // The order of the calls below is the order of the menu. Opening a window, adding to a folder
  // and the read toggle are offered for every room, so the list is never empty.
  QList<RoomMenuOption> out;
  const auto add = [&](E entry, const QString& label, const QString& icon, bool danger = false,
                       bool submenu = false) {
    out.append(RoomMenuOption{entry, idOf(entry), label, icon, danger, submenu});
  };
  const QString& type = room.type;
  add(E::OpenWindow,
      s.t(u"Open in new window"_s, u"باز کردن در پنجره‌ی جدید"_s),
      u"open_in_new"_s);
  if (type != u"saved" && !inProfile)
    add(E::ShowProfile, s.t(u"Show profile"_s, u"نمایش پروفایل"_s), u"person"_s);
  add(E::AddToFolder, s.t(u"Add to folder"_s, u"افزودن به پوشه"_s), u"create_new_folder"_s, false,
      true);
  if (type == u"channel" && !room.personalOf && room.feedOnly)
    add(E::AddToChats, s.t(u"Add to chats"_s, u"افزودن به گفتگوها"_s), u"chat_bubble"_s);
  // An archived room offers no pin, which matches the archive branch of runRoomMenuEntry:
  // archiving also clears `favorite`.
  if (!room.archived) {
    if (room.favorite)
      add(E::Pin, s.t(u"Unpin"_s, u"برداشتن سنجاق"_s), u"push_pin"_s);
    else
      add(E::Pin, s.t(u"Pin to top"_s, u"سنجاق به بالا"_s), u"push_pin"_s);
  }
  if (type != u"saved" && type != u"secret") {
    // Both labels carry the same entry and key; `facts.locked` decides again in runRoomMenuEntry
    // whether the lock's options or its setup open.
    if (facts.locked)
      add(E::Lock, s.t(u"Chat lock"_s, u"تنظیم قفل گفتگو"_s), u"lock"_s);
    else
      add(E::Lock, s.t(u"Lock chat"_s, u"قفل گفتگو"_s), u"lock_outline"_s);
  }
  if (hasBotPeer(room) && !facts.protectedChat) {
    if (facts.botStopped)
      add(E::Bot, s.t(u"Restart bot"_s, u"راه‌اندازی دوباره‌ی ربات"_s),
          u"play_arrow"_s);
    else
      add(E::Bot, s.t(u"Stop bot"_s, u"توقف ربات"_s), u"stop"_s, true);
  }
  if (facts.unreadLooking)
    add(E::Read, s.t(u"Mark as read"_s, u"خواندن پیام"_s), u"mark_chat_read"_s);
  else
    add(E::Read, s.t(u"Mark as unread"_s, u"پیام خوانده‌نشده"_s),
        u"mark_chat_unread"_s);
  // Only "Mute" is marked as a submenu, since it goes on to ask for how long; "Unmute" acts at
  // once.
  if (!inProfile && !facts.protectedChat) {
    if (facts.muted)
      add(E::Mute, s.t(u"Unmute"_s, u"صدادار کردن"_s), u"notifications"_s);
    else
      add(E::Mute, s.t(u"Mute"_s, u"بی‌صدا کردن"_s), u"notifications_off"_s, false,
          true);
  }
  if (type != u"saved" && !facts.protectedChat) {
    if (room.archived)
      add(E::Archive, s.t(u"Remove from archive"_s, u"خارج کردن از بایگانی"_s), u"unarchive"_s);
    else
      add(E::Archive, s.t(u"Archive"_s, u"بایگانی"_s), u"archive"_s);
  }
  if (facts.leavable)
    add(E::Leave, s.t(u"Leave"_s, u"ترک کردن"_s), u"logout"_s, true);
  return out;
}

// The keys of these maps are what the QML menu and sheet are given, and addToFolder builds its own
// entries in the same shape. `key` is the part that comes back as the answer.
QVariantList shownOptions(const QList<RoomMenuOption>& options)
{
  QVariantList out;
  for (const RoomMenuOption& o : options)
    out.append(QVariantMap{{u"label"_s, o.label},
                           {u"icon"_s, o.icon},
                           {u"danger"_s, o.danger},
                           {u"submenu"_s, o.submenu},
                           {u"key"_s, o.id}});
  return out;
}

void setProfileOpener(ProfileOpener opener)
{
  profileOpener() = std::move(opener);
}

// The order of the tests matters: a dm or secret chat with a known peer leads to that user and
// also carries the room's id, then a personal channel leads to its owner, and whatever is left
// leads to the room itself. A dm without a `peerId` falls through to the later cases. "saved" has
// no target.
ProfileTarget profileTarget(const db::Room& room)
{
  if (room.type == u"saved")
    return {};
  if ((room.type == u"dm" || room.type == u"secret") && room.peerId)
    return {ProfileTarget::User, *room.peerId, room.id};
  if (room.personalOf)
    return {ProfileTarget::User, *room.personalOf, std::nullopt};
  return {ProfileTarget::Room, room.id, std::nullopt};
}

// The ids here are read back by muteUntilFor, except "off", which has no end time and is handled
// by the caller.
QList<RoomMenuOption> muteOptions(const S& s)
{
  const auto entry = [](const QString& id, const QString& label, const QString& icon) {
    return RoomMenuOption{RoomMenuEntry::Mute, id, label, icon, false, false};
  };
  return {entry(u"1h"_s, s.t(u"For 1 hour"_s, u"برای ۱ ساعت"_s), u"schedule"_s),
          entry(u"8h"_s, s.t(u"For 8 hours"_s, u"برای ۸ ساعت"_s), u"schedule"_s),
          entry(u"2d"_s, s.t(u"For 2 days"_s, u"برای ۲ روز"_s), u"schedule"_s),
          entry(u"off"_s, s.t(u"Until I turn it back on"_s, u"تا وقتی خودم روشن کنم"_s),
                u"notifications_off"_s)};
}

// Turns a choice into an end time: "8h" picked with `now` at 09:00 gives 17:00 (28800 seconds).
// "off" and unknown ids give nullopt.
std::optional<QDateTime> muteUntilFor(const QString& id, const QDateTime& now)
{
  if (id == u"1h")
    return now.addSecs(3600);
  if (id == u"8h")
    return now.addSecs(28800);
  if (id == u"2d")
    return now.addSecs(172800);
  return std::nullopt;
}

bool isRoomOpen(const QString& location, qint64 roomId,
                const std::function<qint64(const QString&)>& roomOf)
{
  // The path alone: a query or a fragment does not name another page.
  QString path = location;
  if (const qsizetype cut = path.indexOf(QRegularExpression(u"[?#]"_s)); cut >= 0)
    path.truncate(cut);
  // "/rooms/42?x=1" is cut to "/rooms/42" and gives "rooms" and "42", so `roomOf` is asked about
  // "42". A deeper path such as "/rooms/42/info" has three segments and does not match.
  const QStringList segments = path.split(u'/', Qt::SkipEmptyParts);
  return segments.size() == 2 && segments.at(0) == u"rooms" && roomOf &&
         roomOf(segments.at(1)) == roomId;
}

QList<qint64> toggledRooms(const QList<qint64>& rooms, qint64 roomId, bool* added)
{
  QList<qint64> out = rooms;
  // Removes every copy, so a list that held the room twice is clean after one toggle: [5, 7, 5]
  // toggled with 5 gives [7] and `added` false; toggled again it gives [7, 5] and `added` true.
  const bool had = out.removeAll(roomId) > 0;
  if (!had)
    out.append(roomId);
  if (added)
    *added = !had;
  return out;
}

QJsonObject moveChannelBody(bool feedOnly)
{
  return RoomsApi::feedOnlyBody(feedOnly).toJsonValue().toObject();
}

QCoro::Task<> showRoomMenu(Scope& scope, qint64 roomId, std::optional<QPointF> at, bool inProfile,
                           QPointer<QObject> context)
{
  Asker asker(scope, context);
  QPointer<ChatRepository> repo = scope.isLive() ? scope.read(repositoryProvider).get() : nullptr;
  if (!repo)
    co_return;
  std::optional<db::Room> room;
  try {
    room = co_await repo->db().room(roomId);
  } catch (const std::exception& e) {
    logFailure(u"room menu: ", QString::fromUtf8(e.what()));
    co_return;
  }
  // Reading the room was a wait: the room may not exist, and the asker or the repository may have
  // gone meanwhile.
  if (!room || !asker.live() || !repo)
    co_return;
  // These facts go on to runRoomMenuEntry unchanged, so the entry does what its label said even if
  // the room changes while the menu is open.
  const RoomMenuFacts facts = roomMenuFacts(scope, *room);
  const QList<RoomMenuOption> options = roomMenuOptions(*room, facts, asker.s(), inProfile);
  if (options.isEmpty())
    co_return;
  const QString chosen = co_await askActions(scope, shownOptions(options), at);
  if (chosen.isEmpty() || !asker.live())
    co_return;
  co_await runRoomMenuEntry(*asker.scope, *room, facts, chosen, at, asker.context);
}

// `room`, `facts` and `id` are taken by value because the coroutine outlasts the call and reads
// them after its waits. An `id` that matches no branch does nothing.
QCoro::Task<> runRoomMenuEntry(Scope& scope, db::Room room, RoomMenuFacts facts, QString id,
                               std::optional<QPointF> at, QPointer<QObject> context)
{
  Asker asker(scope, context);
  QPointer<ChatRepository> repo = scope.isLive() ? scope.read(repositoryProvider).get() : nullptr;
  if (!repo)
    co_return;
  const S& s = asker.s();
  if (id == u"window") {
    scope.read(windowsIoProvider).openRoomWindow(room.id);
  } else if (id == u"profile") {
    const ProfileTarget target = profileTarget(room);
    if (target.kind != ProfileTarget::None && profileOpener() && asker.live())
      profileOpener()(target, context.data());
  } else if (id == u"folder") {
    co_await addToFolder(scope, room, at, context);
  } else if (id == u"addToChats") {
    co_await moveChannel(scope, room.id, false, context);
  } else if (id == u"pin") {
    // Flips the pin as it was when the room was read, which is the state the label showed.
    co_await changePrefs(asker, repo, room.id, RoomPrefs{.favorite = !room.favorite});
  } else if (id == u"lock") {
    if (facts.locked)
      co_await showChatLockOptions(scope, room.id, at, context);
    else
      co_await setChatLock(scope, room.id, context);
  } else if (id == u"bot") {
    // Only stopping is confirmed; a restart goes straight on.
    if (!facts.botStopped) {
      const bool yes = co_await askConfirm(
          scope,
          s.t(u"Stop this bot? It will no longer be able to message you."_s,
              u"این ربات متوقف شود؟ دیگر نمی‌تواند برایتان پیام بفرستد."_s),
          s.t(u"Stop bot"_s, u"توقف ربات"_s));
      if (!yes || !asker.live())
        co_return;
    }
    if (!room.peerId)
      co_return;
    try {
      co_await setBotStopped(&scope, *room.peerId, !facts.botStopped);
    } catch (const RepositoryDisposed&) {
      co_return;
    } catch (const std::exception& e) {
      logFailure(u"room menu: ", QString::fromUtf8(e.what()));
      if (asker.live())
        asker.toast(somethingWrong(asker.s()));
    }
  } else if (id == u"read") {
    try {
      // Marks as read up to the `lastSeq` the room had when it was read for the menu, not up to
      // what may have come since.
      if (facts.unreadLooking)
        co_await repo->markRead(room.id, room.lastSeq);
      else
        co_await repo->markUnread(room.id);
    } catch (const std::exception& e) {
      // Unlike the other changes, a failure here is only logged; the user sees no toast.
      logFailure(u"room menu: ", QString::fromUtf8(e.what()));
    }
  } else if (id == u"mute") {
    // Sets the level and clears the end time together, because either one alone is enough for
    // roomMenuFacts to call the room muted.
    if (facts.muted) {
      co_await changePrefs(asker, repo, room.id,
                           RoomPrefs{.notifyLevel = u"all"_s, .clearMute = true});
      co_return;
    }
    // Read before the second menu waits, so the period counts from when that menu opened, not from
    // the tap on an entry.
    const QDateTime now = scope.read(clockProvider).now();
    const QString chosen = co_await askActions(scope, shownOptions(muteOptions(s)), at);
    if (chosen.isEmpty() || !asker.live())
      co_return;
    // "off" is tested first because muteUntilFor gives nothing for it, and the branch below would
    // then change nothing.
    if (chosen == u"off")
      co_await changePrefs(asker, repo, room.id, RoomPrefs{.notifyLevel = u"none"_s});
    else if (const auto until = muteUntilFor(chosen, now)) {
      // Named (GCC 12 destroys a braced temporary of a co_await expression twice).
      RoomPrefs muted{.muteUntil = *until};
      co_await changePrefs(asker, repo, room.id, std::move(muted));
    }
  } else if (id == u"archive") {
    RoomPrefs prefs{.archived = !room.archived};
    // Archiving a pinned room unpins it; taking it out leaves the pin as it is.
    if (!room.archived)
      prefs.favorite = false;
    co_await changePrefs(asker, repo, room.id, prefs);
  } else if (id == u"leave") {
    const QString name = rooms::displayName(room, s);
    const bool yes =
        co_await askConfirm(scope,
                            s.t(u"Are you sure you want to leave "_s + name + u"?"_s,
                                u"آیا مطمئن هستید که می‌خواهید "_s + name +
                                    u" را ترک کنید؟"_s),
                            s.t(u"Leave"_s, u"ترک کردن"_s));
    // `repo` is tested here too, as it is used directly below and the dialog may have stayed open
    // for long.
    if (!yes || !asker.live() || !repo)
      co_return;
    try {
      co_await repo->leaveRoom(room.id);
    } catch (const std::exception& e) {
      // The room stays, and so does the page.
      logFailure(u"room menu: ", QString::fromUtf8(e.what()));
      co_return;
    }
    if (!asker.live())
      co_return;
    // The page is left only after the room was, and only if it shows that room. The location is
    // read now, after the waits, so a user who has moved on in the meantime stays where they are.
    Scope& live = *asker.scope;
    const Pids& pids = live.read(pidsProvider);
    if (isRoomOpen(live.read(routerProvider).location(), room.id,
                   [&pids](const QString& segment) { return pids.roomOf(segment); }))
      appGo(live, u"/"_s);
  }
}

QCoro::Task<> moveChannel(Scope& scope, qint64 roomId, bool feedOnly, QPointer<QObject> context)
{
  Asker asker(scope, context);
  QPointer<ChatRepository> repo = scope.isLive() ? scope.read(repositoryProvider).get() : nullptr;
  if (!repo)
    co_return;
  // Remembers the failure so that the outcomes share one liveness test and one place for toasts
  // below.
  bool failed = false;
  try {
    co_await RoomsApi(*repo).setFeedOnly(roomId, feedOnly, repo.data());
    // The repository may be gone after the first request, and the refresh needs it.
    if (!repo)
      co_return;
    co_await repo->refreshRooms();
  } catch (const RepositoryDisposed&) {
    co_return;
  } catch (const std::exception& e) {
    logFailure(u"move channel: ", QString::fromUtf8(e.what()));
    failed = true;
  }
  if (!asker.live())
    co_return;
  const S& s = asker.s();
  if (failed)
    asker.toast(somethingWrong(s));
  else if (feedOnly)
    asker.toast(s.t(
        u"Moved to Explore: its posts are in Following"_s,
        u"به «شبکه» رفت؛ پست‌هایش در «دنبال‌شده‌ها» است"_s));
  else
    asker.toast(s.t(u"Back in your chats"_s, u"به گفتگوها برگشت"_s));
}

QCoro::Task<> addToFolder(Scope& scope, db::Room room, std::optional<QPointF> at,
                          QPointer<QObject> context)
{
  Asker asker(scope, context);
  if (!asker.live())
    co_return;
  const S& s = asker.s();
  const QList<rooms::ChatFolder> folders = scope.read(rooms::foldersProvider).folders();
  QVariantList options;
  // A check mark shows the folders that hold the room already; picking one of those takes the room
  // out.
  for (const rooms::ChatFolder& f : folders)
    options.append(
        QVariantMap{{u"label"_s, f.name},
                    {u"icon"_s, f.rooms.contains(room.id) ? u"check_circle"_s : u"folder"_s},
                    {u"danger"_s, false},
                    {u"submenu"_s, false},
                    {u"key"_s, f.id}});
  options.append(QVariantMap{{u"label"_s, s.t(u"New folder"_s, u"پوشه‌ی تازه"_s)},
                             {u"icon"_s, u"add"_s},
                             {u"danger"_s, false},
                             {u"submenu"_s, false},
                             {u"key"_s, u"+new"_s}});
  const QString chosen = co_await askActions(scope, options, at);
  if (chosen.isEmpty() || !asker.live())
    co_return;
  Scope& live = *asker.scope;
  if (chosen == u"+new") {
    // The folder editor on a new folder that holds this room alone.
    live.read(rootNavigatorProvider)
        .push(NavRoute::make(
            NavRoute::Kind::Panel, QUrl(u"qrc:/Quorel/Features/Rooms/FolderEditorPage.qml"_s),
            {{u"folderId"_s, QString()}, {u"presetRooms"_s, QVariantList{QVariant(room.id)}}},
            {{u"height"_s, 620}}));
    co_return;
  }
  // Reads the folder again by its id: it may have been edited or deleted while the menu was open,
  // and the change must build on its current rooms.
  rooms::FoldersNotifier& notifier = live.read(rooms::foldersProvider);
  const std::optional<rooms::ChatFolder> folder = notifier.folder(chosen);
  if (!folder)
    co_return;
  bool added = false;
  // `put` gets a full folder, so the name and kinds are carried over and only `rooms` differs.
  // `toggledRooms` also sets `added`, which picks the toast below.
  rooms::ChatFolder changed{.id = folder->id,
                            .name = folder->name,
                            .kinds = folder->kinds,
                            .rooms = toggledRooms(folder->rooms, room.id, &added),
                            .builtIn = false};
  notifier.put(changed);
  const S& now = asker.s();
  asker.toast(added ? now.t(u"Added to "_s + folder->name,
                            u"به پوشه‌ی "_s + folder->name + u" اضافه شد"_s)
                    : now.t(u"Removed from "_s + folder->name,
                            u"از پوشه‌ی "_s + folder->name + u" برداشته شد"_s));
}

} // namespace quorel
