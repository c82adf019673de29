#include "features/rooms/qml/rooms_model.h"

#include "account/account_slot.h"
#include "account/session_notifier.h"
#include "base/clock.h"
#include "base/preferences.h"
#include "base/qml_scope.h"
#include "chat/chat_providers.h"
#include "chat/chat_repository.h"
#include "chat/lock_state.h"
#include "chat/sealed_opener.h"
#include "chat/secret/secret.h"
#include "features/promos/promos.h"
#include "features/rooms/rooms_rules.h"
#include "features/search/search_open.h"
#include "features/stories/stories.h"
#include "l10n/app_calendar.h"
#include "l10n/language.h"
#include "text/message_markup.h"

#include <QQmlEngine>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// Reloads the rooms, then the promotions (the sponsored room), one after the other; a failed
// reload of the rooms ends the refresh there, quietly, and the cached rooms stay. The story
// feed of the strip above reloads beside them (it keeps what it had when that fails).
QCoro::Task<> refreshList(QPointer<ChatRepository> repo, QPointer<PromosNotifier> promos,
                          QPointer<StoriesNotifier> stories, QPointer<RoomsModel> model)
{
  std::optional<QCoro::Task<>> storiesReload;
  if (stories)
    storiesReload.emplace(stories->refresh());
  bool roomsIn = true;
  if (repo) {
    try {
      auto refresh = repo->refreshRooms();
      co_await refresh;
    } catch (const std::exception&) {
      roomsIn = false;
    }
  }
  if (roomsIn && promos) {
    try {
      auto reload = promos->refresh();
      co_await reload;
    } catch (const std::exception&) {
    }
  }
  if (storiesReload) {
    try {
      co_await std::move(*storiesReload);
    } catch (const std::exception&) {
    }
  }
  if (model)
    emit model->refreshed();
}

} // namespace

RoomsModel::RoomsModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(
          this, &Row::id,
          {{Qt::DisplayRole, {}, [this](const Row& r) { return QVariant(shown(r).name); }},
           {RoomIdRole, "roomId", [](const Row& r) { return QVariant(r.id); }},
           {NameRole, "name", [this](const Row& r) { return QVariant(shown(r).name); }},
           {KindRole, "kind", [](const Row& r) { return QVariant(r.room->type); }},
           {AvatarUrlRole, "avatarUrl", [this](const Row& r) { return QVariant(shown(r).avatar); }},
           {PresenceRole, "presence", [this](const Row& r) { return QVariant(shown(r).presence); }},
           {InCallRole, "inCall", [this](const Row& r) { return QVariant(shown(r).inCall); }},
           {MutedRole, "muted", [this](const Row& r) { return QVariant(shown(r).muted); }},
           {UnreadRole, "unread", [this](const Row& r) { return QVariant(shown(r).unread); }},
           {BadgeRole, "badge", [this](const Row& r) { return QVariant(shown(r).badge); }},
           {PinnedRole, "pinned", [this](const Row& r) { return QVariant(shown(r).pinned); }},
           {TicksRole, "ticks", [this](const Row& r) { return QVariant(shown(r).ticks); }},
           {StampRole, "stamp", [this](const Row& r) { return QVariant(shown(r).stamp); }},
           {MentionsRole, "mentions", [this](const Row& r) { return QVariant(shown(r).mentions); }},
           {VerifiedRole, "verified", [this](const Row& r) { return QVariant(shown(r).verified); }},
           {BusinessRole, "business", [this](const Row& r) { return QVariant(shown(r).business); }},
           {NetworkRole, "network", [this](const Row& r) { return QVariant(shown(r).network); }},
           {LockedRole, "locked", [this](const Row& r) { return QVariant(shown(r).locked); }},
           {IconKindRole, "iconKind", [this](const Row& r) { return QVariant(shown(r).iconKind); }},
           {PreviewKindRole, "previewKind",
            [this](const Row& r) { return QVariant(shown(r).previewKind); }},
           {PreviewLabelRole, "previewLabel",
            [this](const Row& r) { return QVariant(shown(r).previewLabel); }},
           {PreviewTextRole, "previewText",
            [this](const Row& r) { return QVariant(shown(r).previewText); }},
           {PreviewRtlRole, "previewRtl",
            [this](const Row& r) { return QVariant(shown(r).previewRtl); }},
           // The open room lives beside the rows; setOpenRoomId announces it.
           {SelectedRole, "selected", [this](const Row& r) { return r.id == openRoomId_; }}})
    , ownFolders_(std::make_unique<rooms::FoldersNotifier>(nullptr))
    , ownSelected_(std::make_unique<rooms::SelectedFolder>())
    , opener_(std::make_unique<SealedOpener>())
{
  connect(opener_.get(), &SealedOpener::opened, this, &RoomsModel::roomOpened);
  // Until a scope is attached (tests), folders and the selection are the model's own.
  connect(ownFolders_.get(), &rooms::FoldersNotifier::changed, this, [this] { rebuild(); });
  connect(ownSelected_.get(), &rooms::SelectedFolder::changed, this, [this] { rebuild(); });
}

RoomsModel::~RoomsModel() = default;

rooms::FoldersNotifier* RoomsModel::userFolders() const
{
  return userFolders_ ? userFolders_.data() : ownFolders_.get();
}

rooms::SelectedFolder* RoomsModel::selection() const
{
  return selected_ ? selected_.data() : ownSelected_.get();
}

void RoomsModel::componentComplete()
{
  if (scope_)
    return;
  if (Scope* scope = maybeScopeOf(qmlEngine(this)))
    attach(*scope);
}

void RoomsModel::attach(Scope& scope)
{
  scope_.attach(scope);
  userFolders_ = &scope.read(rooms::foldersProvider);
  selected_ = &scope.read(rooms::selectedFolderProvider);
  subscription_ = std::make_unique<QObject>();
  QObject* sub = subscription_.get();
  const auto again = [this] { rebuild(); };
  const auto anew = [this] {
    contextChanged();
    rebuild();
  };
  connect(&scope.read(languageProvider), &Language::changed, sub, anew);
  connect(&scope.read(preferencesProvider), &PreferencesNotifier::changed, sub, [this] {
    emit prefsChanged();
    rebuild();
  });
  connect(&scope.read(calendarProvider), &CalendarState::changed, sub, anew);
  connect(userFolders_, &rooms::FoldersNotifier::changed, sub, again);
  connect(selected_, &rooms::SelectedFolder::changed, sub, again);
  searchOpen_ = &scope.read(searchOpenProvider);
  connect(searchOpen_, &SearchOpen::changed, sub, [this] { emit searchOpenChanged(); });
  // The window's search may be open already (a list made again while it is): the view, which
  // read it closed before the scope came, follows.
  if (searchOpen_->isOpen())
    emit searchOpenChanged();
  // A sign-in or a change of account brings a new repository (on a later turn of the event
  // loop, which then fills the account slot): the rooms follow it.
  const auto followLater = [this] { QTimer::singleShot(0, this, [this] { follow(); }); };
  connect(&scope.read(sessionProvider), &SessionNotifier::changed, sub, [this, followLater] {
    rebuild();
    followLater();
  });
  connect(&scope.read(accountSlotProvider), &AccountSlot::changed, sub, followLater);
  follow();
}

void RoomsModel::follow()
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  ChatRepository* repo = scope->read(repositoryProvider).get();
  // Only the columns the rows show and sort, filter and count by: a list of thousands of
  // rooms reads much less than whole rooms.
  Watched<QList<db::Room>>& watched = scope->read(roomListProvider);
  if (repoSub_ && repo == repo_ && &watched == watched_)
    return;
  repo_ = repo;
  watched_ = &watched;
  opener_->setStore(repo ? repo->secrets() : nullptr);
  repoSub_ = std::make_unique<QObject>();
  connect(&scope->read(lockStateProvider), &LockState::changed, repoSub_.get(), [this] {
    contextChanged();
    rebuild();
  });
  contextChanged();
  if (db::Watch<QList<db::Room>>* rooms = watched.watch())
    rooms->subscribe(repoSub_.get(), [this](const QList<db::Room>& r) { setRooms(r); });
}

const S& RoomsModel::s() const
{
  static const SEn english;
  if (Scope* scope = scope_.get())
    return scope->read(languageProvider).s();
  return english;
}

void RoomsModel::setRooms(const QList<db::Room>& rooms)
{
  // A room equal to the one held keeps its pointer: its row is left alone, and a new message
  // costs the rooms it changed. The cache delivers rooms in the same order each time, so the
  // held room is most often at the same place.
  QHash<qint64, qsizetype> heldAt;
  rooms::ActivityKeys activityOf;
  qsizetype partial = 0;
  QList<RoomRef> next;
  next.reserve(rooms.size());
  QList<qint64> activity;
  activity.reserve(rooms.size());
  // The places of the rooms that are new or changed: they are pointed at below.
  QList<qsizetype> fresh;
  // Every room at its old place with its old activity key: the activity order stands.
  bool sameOrder = rooms.size() == rooms_.size();
  for (qsizetype i = 0; i < rooms.size(); ++i) {
    const db::Room& room = rooms.at(i);
    qsizetype at = i < rooms_.size() && rooms_.at(i)->id == room.id ? i : -1;
    if (at < 0 && !rooms_.isEmpty()) {
      if (heldAt.isEmpty()) {
        heldAt.reserve(rooms_.size());
        for (qsizetype j = 0; j < rooms_.size(); ++j)
          heldAt.insert(rooms_.at(j)->id, j);
      }
      at = heldAt.value(room.id, -1);
    }
    if (at >= 0 && rooms_.at(at)->partial == room.partial && *rooms_.at(at) == room) {
      next.append(rooms_.at(at));
      activity.append(activity_.at(at));
    } else {
      fresh.append(i);
      next.append(nullptr);
      // The activity key reads only these two times: a changed room whose times did not
      // change (a first step's room completed) keeps its key.
      const bool sameTimes = at >= 0 && rooms_.at(at)->lastMessageAt == room.lastMessageAt &&
                             rooms_.at(at)->createdAt == room.createdAt;
      activity.append(sameTimes ? activity_.at(at) : activityOf(room));
    }
    partial += room.partial ? 1 : 0;
    sameOrder = sameOrder && at == i && activity.last() == activity_.at(i);
  }
  if (!sameOrder)
    activityOrder_.clear();
  // A list most of whose rooms are new (the first one, or the whole list after its first step)
  // is held whole and its rooms pointed into, not copied one by one. Later lists bring few
  // changed rooms: those are copied, so no later list is kept for a room or two.
  if (!fresh.isEmpty() && fresh.size() * 2 >= rooms.size()) {
    const auto whole = std::make_shared<const QList<db::Room>>(rooms);
    for (qsizetype i : std::as_const(fresh))
      next[i] = RoomRef(whole, &whole->at(i));
  } else {
    for (qsizetype i : std::as_const(fresh))
      next[i] = std::make_shared<const db::Room>(rooms.at(i));
  }
  rooms_ = std::move(next);
  activity_ = std::move(activity);
  partialHeld_ = partial;
  delivered_ = true;
  rebuild();
}

void RoomsModel::setOpenRoomId(int id)
{
  if (openRoomId_ == id)
    return;
  const qsizetype before = rows_.indexOf(openRoomId_);
  openRoomId_ = id;
  const qsizetype after = rows_.indexOf(openRoomId_);
  for (qsizetype i : {before, after})
    if (i >= 0)
      emit dataChanged(index(int(i)), index(int(i)), {SelectedRole});
  emit openRoomIdChanged();
}

QStringList RoomsModel::folderIds() const
{
  return folderIds_;
}

QString RoomsModel::archiveHint() const
{
  switch (leading_.archiveHint) {
  case rooms::LeadingItems::ArchiveHint::explain:
    return u"explain"_s;
  case rooms::LeadingItems::ArchiveHint::empty:
    return u"empty"_s;
  case rooms::LeadingItems::ArchiveHint::none:
    break;
  }
  return {};
}

bool RoomsModel::condensed() const
{
  Scope* scope = scope_.get();
  return scope && scope->read(preferencesProvider).state().displayMode == DisplayMode::condensed;
}

bool RoomsModel::showAvatars() const
{
  Scope* scope = scope_.get();
  return !scope || scope->read(preferencesProvider).state().showAvatars;
}

bool RoomsModel::searchOpen() const
{
  return searchOpen_ && searchOpen_->isOpen();
}

void RoomsModel::setSearchOpen(bool open)
{
  if (searchOpen_)
    searchOpen_->setOpen(open);
}

RoomsModel::Shown RoomsModel::work(const db::Room& room) const
{
  const QDateTime now = now_.isValid() ? now_ : QDateTime::currentDateTime();
  const S& strings = s();
  const bool locked = repo_ && repo_->roomLocks().contains(room.id);
  // A locked chat's row shows no preview: nothing of it is opened.
  if (!locked && room.previewKind != u"system")
    opener_->ask(room.id, room.preview);
  const QString yesterday = strings.t(u"Yesterday"_s, u"دیروز"_s);
  Scope* scope = scope_.get();
  return rooms::shownRow(
      room, me_, now, locked, strings,
      [this](const QString& url) { return repo_ ? repo_->absolute(url) : url; },
      [scope, &yesterday, &now](const QDateTime& at) {
        return scope ? scope->read(calendarProvider).value().listStamp(at, yesterday, now)
                     : AppCalendar(CalendarKind::gregorian, u"en"_s).listStamp(at, yesterday, now);
      },
      repo_ ? repo_->secrets() : nullptr);
}

void RoomsModel::rebuild()
{
  const S& strings = s();
  Scope* scope = scope_.get();
  Preferences prefs;
  qint64 me = 0;
  QDateTime now = QDateTime::currentDateTime();
  if (scope) {
    prefs = scope->read(preferencesProvider).state();
    if (const auto& session = scope->read(sessionProvider).session())
      me = session->profile.id;
    now = scope->read(clockProvider).now();
  }
  // The rules work on references and places: no room is copied on the way to the rows.
  QList<const db::Room*> held;
  held.reserve(rooms_.size());
  for (const RoomRef& r : std::as_const(rooms_))
    held.append(r.get());
  // Where each room of the list's order is held, to find its pointer again.
  // The activity order reads only the rooms' ids and activity keys: it stands while those do
  // (a list's first step completed, a room's other columns changed).
  QList<qsizetype> order;
  if (prefs.sortBy == SortBy::activity && activityOrder_.size() == held.size() && !held.isEmpty()) {
    order = activityOrder_;
  } else {
    order = rooms::sortedPlaces(held, prefs, strings, activity_);
    activityOrder_ = prefs.sortBy == SortBy::activity ? order : QList<qsizetype>{};
  }
  QList<const db::Room*> sorted;
  sorted.reserve(order.size());
  for (qsizetype p : order)
    sorted.append(held.at(p));
  const QList<rooms::ChatFolder> user = userFolders()->folders();
  // The bar's counts and the shown folder's rooms in one pass over the rooms.
  const rooms::FolderView folders = rooms::folderView(strings, user, sorted, selection()->id());
  const QList<rooms::FolderEntry>& entries = folders.bar;
  const rooms::ChatFolder& current = entries.at(folders.current).folder;
  const QList<qsizetype>& inFolder = folders.places;
  const bool archive = current.id == u"archive";
  const QList<qsizetype> shownPlaces =
      current.id == u"calls" ? QList<qsizetype>{} : rooms::pinnedFirst(sorted, inFolder, archive);
  if (partialHeld_ > 0) {
    // The first step of a long list (see AppDb::watchRoomList): it shows once the rows it
    // shows first are whole; otherwise what shows stays until the rest comes. Partial rooms
    // carry no names to order by.
    bool ready = prefs.sortBy != SortBy::name;
    for (qsizetype i = 0; ready && i < std::min<qsizetype>(shownPlaces.size(), kWholeFirst); ++i)
      ready = !sorted.at(shownPlaces.at(i))->partial;
    if (!ready)
      return;
  }
  loaded_ = delivered_;

  if (me != me_ || !now_.isValid() || now.date() != now_.date()) {
    // The user or the day changed: ticks, prefixes and time stamps read differently.
    me_ = me;
    now_ = now;
    contextChanged();
  }
  now_ = now;
  QList<Row> rows;
  rows.reserve(shownPlaces.size());
  for (qsizetype p : shownPlaces)
    rows.append(Row{sorted.at(p)->id, rooms_.at(order.at(p))});
  // The rest of a long list completes its rooms in the same order: one change of every row,
  // which the few rows on screen read again.
  if (!partialShown_ || !rows_.refreshRows(rows))
    rows_.setRows(std::move(rows));
  partialShown_ = partialHeld_ > 0;

  QVariantList bar;
  QStringList ids;
  for (const rooms::FolderEntry& e : entries) {
    bar.append(QVariantMap{{u"id"_s, e.folder.id},
                           {u"name"_s, e.folder.name},
                           {u"count"_s, qint64(e.unread)},
                           {u"builtIn"_s, e.folder.builtIn}});
    ids.append(e.folder.id);
  }
  if (bar != folders_ || current.id != currentFolder_) {
    folders_ = bar;
    folderIds_ = ids;
    currentFolder_ = current.id;
    emit foldersChanged();
  }
  const rooms::LeadingItems leading =
      rooms::leadingItems(current.id, sorted.size(), inFolder.size(), false);
  const bool hasRooms = !sorted.isEmpty();
  if (leading != leading_ || hasRooms != hasRooms_ || loaded_ != loadedShown_) {
    leading_ = leading;
    hasRooms_ = hasRooms;
    loadedShown_ = loaded_;
    emit leadingChanged();
  }
}

void RoomsModel::contextChanged()
{
  cache_.clear();
  cacheNext_.clear();
  if (rowCount() > 0)
    emit dataChanged(index(0), index(rowCount() - 1));
}

void RoomsModel::roomOpened(qint64 roomId)
{
  cache_.remove(roomId);
  cacheNext_.remove(roomId);
  const qsizetype at = rows_.indexOf(roomId);
  if (at >= 0)
    emit dataChanged(index(int(at)), index(int(at)));
}

const RoomsModel::Shown& RoomsModel::shown(const Row& row) const
{
  std::array<Cached, 2>& held = cache_[row.id];
  for (const Cached& c : held)
    if (c.room == row.room)
      return c.shown;
  int& next = cacheNext_[row.id];
  Cached& slot = held[next];
  next = 1 - next;
  slot.room = row.room;
  slot.shown = work(*row.room);
  return slot.shown;
}

void RoomsModel::selectFolder(const QString& id)
{
  selection()->select(id);
}

void RoomsModel::fling(double velocity, bool rightToLeft)
{
  const QString target = rooms::flingTarget(folderIds_, currentFolder_, velocity, rightToLeft);
  if (!target.isEmpty())
    selectFolder(target);
}

void RoomsModel::open(qint64 roomId)
{
  emit navigate(u"/rooms/"_s + QString::number(roomId));
}

void RoomsModel::refresh()
{
  Scope* scope = scope_.get();
  refreshList(repo_, scope ? &scope->read(promosProvider) : nullptr,
              scope ? &scope->read(storiesProvider) : nullptr, this);
}

} // namespace quorel
