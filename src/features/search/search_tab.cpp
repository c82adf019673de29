/*
 * Turns what is typed in the search field into rows: matches among the stored rooms at once, and
 * the server's answers after a pause. typed() stores the text, rebuilds and starts the timer;
 * run() starts the requests, whose answers land in lists_ if current() still accepts them. Changes
 * to the text, the chip, the rooms, the lists, the locks or the joins end in rebuild(), which
 * computes the whole list anew from the members and hands it to the rows model. Chat rows are
 * worked out later, when a view reads one of their roles. attach() has to run before rooms or
 * answers can arrive.
 */
#include "features/search/search_tab.h"

#include "account/account_slot.h"
#include "account/session_notifier.h"
#include "base/clock.h"
#include "chat/api/directory_api.h"
#include "chat/api/messages_api.h"
#include "chat/chat_providers.h"
#include "chat/chat_repository.h"
#include "chat/lock_state.h"
#include "chat/sealed_opener.h"
#include "chat/secret/secret.h"
#include "features/rooms/rooms_rules.h"
#include "features/search/search_bot_apps.h"
#include "features/search/search_open.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/app_calendar.h"
#include "l10n/language.h"
#include "net/api_error.h"
#include "text/message_markup.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

using search::Row;
using search::RowKind;

// The ids delegates compare against; they have to stay the strings the header lists for rowKind.
QString rowKindId(RowKind kind)
{
  switch (kind) {
  case RowKind::title:
    return u"title"_s;
  case RowKind::chat:
    return u"chat"_s;
  case RowKind::person:
    return u"person"_s;
  case RowKind::bot:
    return u"bot"_s;
  case RowKind::publicRoom:
    return u"public"_s;
  case RowKind::message:
    return u"message"_s;
  }
  return {};
}

// RowAction::none leaves the switch and yields the empty string, which delegates read as a row
// without a button.
QString actionId(search::RowAction action)
{
  switch (action) {
  case search::RowAction::open:
    return u"open"_s;
  case search::RowAction::start:
    return u"start"_s;
  case search::RowAction::join:
    return u"join"_s;
  case search::RowAction::none:
    break;
  }
  return {};
}

// Fallback texts for when language() gives null, as can happen before the model has a scope. The
// object is static because rebuild() keeps its address in the context, so it has to outlive the
// call.
const S& english()
{
  static const SEn s;
  return s;
}

} // namespace

// ---- the rows ------------------------------------------------------------------------------

SearchRowsModel::SearchRowsModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, &Row::key,
            {
                {Qt::DisplayRole, {}, [](const Row& r) { return QVariant(r.title); }},
                {RowKindRole, "rowKind", [](const Row& r) { return QVariant(rowKindId(r.kind)); }},
                {KeyRole, "key", [](const Row& r) { return QVariant(r.key); }},
                {SectionRole, "section",
                 [](const Row& r) { return QVariant(search::kindId(r.section)); }},
                {TitleRole, "title", [](const Row& r) { return QVariant(r.title); }},
                {ShowAllRole, "showAll", [](const Row& r) { return QVariant(r.showAll); }},
                {RoomIdRole, "roomId",
                 [](const Row& r) {
                   // A public-room row answers 0 here although its id is a room's; that id is read
                   // through itemId instead.
                   return QVariant(r.kind == RowKind::chat || r.kind == RowKind::message ? r.id
                                                                                         : 0);
                 }},
                {ItemIdRole, "itemId", [](const Row& r) { return QVariant(r.id); }},
                {NameRole, "name",
                 [this](const Row& r) {
                   // For rows other than chats this is the row's title, so a message row gives its
                   // author and a section title gives its label.
                   return chatOr(r, r.title, [](const Chat& c) { return c.name; });
                 }},
                {KindRole, "kind", [](const Row& r) { return QVariant(r.room.type); }},
                {AvatarUrlRole, "avatarUrl",
                 [this](const Row& r) {
                   return chatOr(r, r.avatar, [](const Chat& c) { return c.avatar; });
                 }},
                {PresenceRole, "presence",
                 [this](const Row& r) {
                   return chatOr(r, QString(), [](const Chat& c) { return c.presence; });
                 }},
                {InCallRole, "inCall",
                 [this](const Row& r) {
                   return chatOr(r, false, [](const Chat& c) { return c.inCall; });
                 }},
                {MutedRole, "muted",
                 [this](const Row& r) {
                   return chatOr(r, false, [](const Chat& c) { return c.muted; });
                 }},
                {UnreadRole, "unread",
                 [this](const Row& r) {
                   return chatOr(r, false, [](const Chat& c) { return c.unread; });
                 }},
                {BadgeRole, "badge",
                 [this](const Row& r) {
                   return chatOr(r, qint64(0), [](const Chat& c) { return c.badge; });
                 }},
                {PinnedRole, "pinned",
                 [this](const Row& r) {
                   return chatOr(r, false, [](const Chat& c) { return c.pinned; });
                 }},
                {TicksRole, "ticks",
                 [this](const Row& r) {
                   return chatOr(r, 0, [](const Chat& c) { return c.ticks; });
                 }},
                {StampRole, "stamp",
                 [this](const Row& r) {
                   return chatOr(r, QString(), [](const Chat& c) { return c.stamp; });
                 }},
                {MentionsRole, "mentions",
                 [this](const Row& r) {
                   return chatOr(r, false, [](const Chat& c) { return c.mentions; });
                 }},
                {VerifiedRole, "verified",
                 [this](const Row& r) {
                   return chatOr(r, r.verified, [](const Chat& c) { return c.verified; });
                 }},
                {BusinessRole, "business",
                 [this](const Row& r) {
                   return chatOr(r, r.business, [](const Chat& c) { return c.business; });
                 }},
                {LockedRole, "locked",
                 [this](const Row& r) {
                   return chatOr(r, false, [](const Chat& c) { return c.locked; });
                 }},
                {IconKindRole, "iconKind",
                 [this](const Row& r) {
                   return chatOr(r, QString(), [](const Chat& c) { return c.iconKind; });
                 }},
                {PreviewKindRole, "previewKind",
                 [this](const Row& r) {
                   // Other rows answer "none" rather than an empty string, so a delegate shared
                   // with the chats list gets a preview kind for them too.
                   return chatOr(r, u"none"_s, [](const Chat& c) { return c.previewKind; });
                 }},
                {PreviewLabelRole, "previewLabel",
                 [this](const Row& r) {
                   return chatOr(r, QString(), [](const Chat& c) { return c.previewLabel; });
                 }},
                {PreviewTextRole, "previewText",
                 [this](const Row& r) {
                   return chatOr(r, QString(), [](const Chat& c) { return c.previewText; });
                 }},
                {PreviewRtlRole, "previewRtl",
                 [this](const Row& r) {
                   return chatOr(r, false, [](const Chat& c) { return c.previewRtl; });
                 }},
                // A search row is never the open chat's selected row.
                {SelectedRole, "selected", [](const Row&) { return QVariant(false); }},
                {SubtitleRole, "subtitle", [](const Row& r) { return QVariant(r.subtitle); }},
                {SubtitleLtrRole, "subtitleLtr",
                 [](const Row& r) { return QVariant(r.subtitleLtr); }},
                {ActionRole, "action", [](const Row& r) { return QVariant(actionId(r.action)); }},
                {ActionLabelRole, "actionLabel",
                 [](const Row& r) { return QVariant(r.actionLabel); }},
                {ActionBusyRole, "actionBusy", [](const Row& r) { return QVariant(r.actionBusy); }},
                {RoomTypeRole, "roomType", [](const Row& r) { return QVariant(r.roomType); }},
                {IsBotRole, "isBot", [](const Row& r) { return QVariant(r.kind == RowKind::bot); }},
                {SeqRole, "seq", [](const Row& r) { return QVariant(r.seq); }},
                {AuthorRole, "author",
                 [](const Row& r) {
                   // Message rows keep the author in title; the check stops a section's label or a
                   // person's name from being reported as an author.
                   return QVariant(r.kind == RowKind::message ? r.title : QString());
                 }},
                {BodyRole, "body", [](const Row& r) { return QVariant(r.body); }},
                {TimeRole, "time", [](const Row& r) { return QVariant(r.time); }},
                {RoomNameRole, "roomName", [](const Row& r) { return QVariant(r.roomName); }},
                {AttachmentsRole, "attachments",
                 [](const Row& r) { return QVariant(r.attachments); }},
            })
{}

// The new function is stored before the cache is dropped, because views may read the roles again
// while dataChanged is being emitted.
void SearchRowsModel::setWork(Work work)
{
  work_ = std::move(work);
  invalidateChats();
}

// The cache is emptied before the signals go out; otherwise a view reading during dataChanged
// would get the old row back. No roles are named in the signal, which Qt takes as all of them.
// Rows of other kinds hold their values in the Row itself and change through setRows().
void SearchRowsModel::invalidateChats()
{
  cache_.clear();
  for (qsizetype i = 0; i < rows_.size(); ++i)
    if (rows_.at(i).kind == RowKind::chat)
      emit dataChanged(index(int(i)), index(int(i)));
}

// Works a chat row out once for its two dozen or so roles. The reference points into cache_, so it
// is to be used at once: a later insert or clear can invalidate it.
const SearchRowsModel::Chat& SearchRowsModel::chat(const Row& row) const
{
  // The cached copy counts only while the whole stored record is equal. If room 7 gets a new
  // preview, its old entry no longer compares equal and the insert below replaces it. Things
  // outside the record, such as language or locks, do not show in this comparison and need
  // invalidateChats().
  auto found = cache_.find(row.room.id);
  if (found != cache_.end() && found->first == row.room)
    return found->second;
  Chat worked = work_ ? work_(row.room) : Chat{};
  return cache_.insert(row.room.id, {row.room, std::move(worked)})->second;
}

// pick runs just for chat rows, so reading a role of another row never works out a chat or asks
// for a sealed body. other is built by the caller either way.
QVariant SearchRowsModel::chatOr(const Row& row, QVariant other,
                                 const std::function<QVariant(const Chat&)>& pick) const
{
  return row.kind == RowKind::chat ? pick(chat(row)) : other;
}

// ---- the screen ----------------------------------------------------------------------------

SearchTabModel::SearchTabModel(QObject* parent)
    : ScreenModel(parent)
    , opener_(std::make_unique<SealedOpener>())
{
  // An opened preview or hit changes the rows that show it: drawn again once for the bodies
  // opened in one turn.
  connect(opener_.get(), &SealedOpener::opened, this, [this] {
    // The first body opened schedules the redraw and later ones in the same turn find the flag
    // set: three bodies opened together give one rebuild.
    if (redrawPending_)
      return;
    redrawPending_ = true;
    QTimer::singleShot(0, this, [this] {
      // Cleared before the rebuild, so that a body opened as a result of it can schedule a further
      // redraw.
      redrawPending_ = false;
      rows_.invalidateChats();
      rebuild();
      emit stateChanged();
    });
  });
  // Installed before the first rebuild(); without it a chat row would be shown from an empty Chat.
  rows_.setWork([this](const db::Room& room) { return work(room); });
  rebuild();
}

SearchTabModel::~SearchTabModel() = default;

// Binds the model to the window's state. follow() comes last, since the rooms it subscribes to may
// call back into rebuild(), and it is called here once because the slot's signal reports later
// changes only.
void SearchTabModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  open_ = &scope.read(searchOpenProvider);
  timer_ = scope.read(clockProvider).createTimer();
  timer_->setSingleShot(true);
  // pending_ is read when the timer fires, so the search is for the text of the last keystroke.
  connect(timer_.get(), &ClockTimer::timeout, this, [this] { run(pending_); });
  // The context object of the connections below. Replacing it destroys the previous one and its
  // connections, so attaching again does not make the handlers run twice.
  subscription_ = std::make_unique<QObject>();
  QObject* sub = subscription_.get();
  const auto anew = [this] {
    rows_.invalidateChats();
    rebuild();
    emit stateChanged();
  };
  connect(&scope.read(languageProvider), &Language::changed, sub, anew);
  connect(&scope.read(calendarProvider), &CalendarState::changed, sub, anew);
  // The chat cache is left alone here: work() does not look at bot apps, which affect only the
  // server's bot rows.
  connect(&scope.read(searchBotAppsProvider), &SearchBotApps::changed, sub, [this] {
    rebuild();
    emit stateChanged();
  });
  // A sign-in or a change of account brings a new repository on a later turn of the event loop.
  connect(&scope.read(accountSlotProvider), &AccountSlot::changed, sub,
          [this] { QTimer::singleShot(0, this, [this] { follow(); }); });
  follow();
}

// Moves the room and lock subscriptions to the current account's objects. Calling it again for the
// same account does nothing, so it can be called whenever the account might have changed.
void SearchTabModel::follow()
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  Watched<QList<db::Room>>& watched = scope->read(allRoomsProvider);
  // The address serves only as an identity and is never dereferenced through watched_. roomsSub_
  // is tested as well, so the first call always subscribes.
  if (roomsSub_ && &watched == watched_)
    return;
  watched_ = &watched;
  // Destroying the old context object ends the previous account's subscriptions before the new
  // ones are made, so its rooms can no longer overwrite rooms_.
  roomsSub_ = std::make_unique<QObject>();
  // A lock set, opened with its code or armed again changes the chat rows and which message
  // hits show.
  connect(&scope->read(lockStateProvider), &LockState::changed, roomsSub_.get(), [this] {
    rows_.invalidateChats();
    rebuild();
    emit stateChanged();
  });
  rows_.invalidateChats();
  // watch() may give null, in which case no rooms are subscribed to.
  if (db::Watch<QList<db::Room>>* rooms = watched.watch())
    rooms->subscribe(roomsSub_.get(), [this](const QList<db::Room>& r) {
      rooms_ = r;
      rebuild();
      emit stateChanged();
    });
}

// Null without an account, so callers test the result each time instead of keeping it across an
// account change.
ChatRepository* SearchTabModel::repository() const
{
  const AccountRepository* account = scope_.read(repositoryProvider);
  return account ? account->get() : nullptr;
}

// Rebuilds because a bot row's button depends on whether the bot has an app. Passing an empty
// function brings back what the window knows.
void SearchTabModel::setBotApps(std::function<std::optional<BotApp>(qint64)> apps)
{
  botApps_ = std::move(apps);
  rebuild();
}

// Called while the rows are built, for the button, and again by act(), for the address to open.
std::optional<SearchTabModel::BotApp> SearchTabModel::botApp(qint64 bot)
{
  if (botApps_)
    return botApps_(bot);
  Scope* scope = scope_.get();
  if (!scope)
    return std::nullopt;
  // The bot's direct chat, when the account has one, is asked with, as the chats list's row
  // asks; the rooms are looked through only the first time the bot shows.
  const auto directChat = [this, bot]() -> std::optional<qint64> {
    for (const db::Room& room : std::as_const(rooms_))
      if (room.type == u"dm" && room.peerIsBot && room.peerId == bot)
        return room.id;
    return std::nullopt;
  };
  // The outer type needs its namespace here: inside this class, BotApp names the nested struct,
  // into which the text and url are copied.
  const std::optional<quorel::BotApp> app = scope->read(searchBotAppsProvider).app(bot, directChat);
  return app ? std::optional<BotApp>(BotApp{app->text, app->url}) : std::nullopt;
}

QVariantList SearchTabModel::chips() const
{
  const S& s = language() ? *language() : english();
  QVariantList out;
  for (const search::SearchKind kind : search::allKinds())
    out.append(QVariantMap{{u"id"_s, search::kindId(kind)},
                           {u"label"_s, search::kindLabel(kind, s)},
                           {u"selected"_s, kind == kind_}});
  return out;
}

// The order of the tests matters. Stored rooms can match while the server is still being asked,
// and then the rows win over "waiting". "@a" gives the needle "a", one character, hence "hint".
QString SearchTabModel::body() const
{
  if (search::needleOf(query_).size() < 2)
    return u"hint"_s;
  if (rows_.rowCount() > 0)
    return u"results"_s;
  return searching_ ? u"waiting"_s : u"nothing"_s;
}

// Handles each edit. The rebuild at the end filters the stored rooms by the new text without
// waiting for the timer, while the people, rooms and bots of the previous answer stay until the
// next one replaces them.
void SearchTabModel::typed(const QString& text)
{
  query_ = text;
  if (timer_)
    timer_->stop();
  // Kept with its "@", unlike the needle: run() decides by it whether to search messages, and
  // current() compares it with the trimmed field.
  const QString trimmed = text.trimmed();
  if (search::searchable(text)) {
    // A directory-only query does not search messages: what an earlier query found among the
    // messages would stay on screen under it, so it goes now.
    if (trimmed.startsWith(u'@'))
      lists_.messages.clear();
    // Set as the pause begins, not when the request leaves, so the body reads "waiting" rather
    // than "nothing" in between.
    searching_ = true;
    pending_ = trimmed;
    if (timer_)
      timer_->start(search::kPauseMs);
  } else {
    // With too little text the server's rows go at once. An answer still on its way fails
    // current(), since the field no longer holds its query, and so cannot bring them back.
    lists_ = {};
    searching_ = false;
  }
  rebuild();
  emit stateChanged();
}

// An unknown id and the kind already selected are both ignored, so no signal is sent for them.
void SearchTabModel::selectKind(const QString& id)
{
  const std::optional<search::SearchKind> kind = search::kindFromId(id);
  if (!kind || *kind == kind_)
    return;
  kind_ = *kind;
  rebuild();
  emit stateChanged();
}

// Nothing in this class sets shown_ back to true: after this call, answers still under way are
// dropped and run() returns early.
void SearchTabModel::close()
{
  shown_ = false;
  if (timer_)
    timer_->stop();
  if (open_)
    open_->setOpen(false);
}

// Compares trimmed text, so adding a space after "news" does not make its answer stale. Typing
// "news", then "newsy", then "news" again lets an answer to the first search count too, as it is
// for the same query.
bool SearchTabModel::current(const QString& query) const
{
  return shown_ && scope_ && query_.trimmed() == query;
}

void SearchTabModel::run(const QString& query)
{
  if (!shown_ || !repository())
    return;
  const bool messages = !query.startsWith(u'@');
  // Counts the requests still open and is shared by the coroutines, which end in no fixed order.
  // It holds the full number before either starts: a coroutine runs at once up to its first
  // suspension, and one without an API reaches settle() right away. Starting from 2, the first end
  // leaves 1 and the second clears the busy state.
  auto pending = std::make_shared<int>(messages ? 2 : 1);
  searchDirectory(query, pending);
  if (messages)
    searchMessages(query, pending);
}

// query is taken by value because the coroutine outlives the call, while run() is handed a
// reference to pending_, which the next keystroke changes.
QCoro::Task<> SearchTabModel::searchDirectory(QString query, std::shared_ptr<int> pending)
{
  // The model may be destroyed during the wait, so self is tested before a member is touched after
  // co_await.
  QPointer<SearchTabModel> self(this);
  if (DirectoryApi* api = scope_.read(directoryApiProvider)) {
    try {
      auto request = api->search(query, this);
      GlobalResults found = co_await request;
      if (self && self->current(query)) {
        lists_.users = std::move(found.users);
        lists_.rooms = std::move(found.rooms);
        lists_.bots = std::move(found.bots);
        rebuild();
        emit stateChanged();
      }
    } catch (const std::exception&) {
      // Silent: the lists keep what they held.
    }
  }
  // Reached after success, failure or a null API alike; a path that skipped it would leave the
  // count above zero and searching_ set.
  if (self)
    settle(query, pending);
}

QCoro::Task<> SearchTabModel::searchMessages(QString query, std::shared_ptr<int> pending)
{
  QPointer<SearchTabModel> self(this);
  if (MessagesApi* api = scope_.read(messagesApiProvider)) {
    try {
      auto request = api->search(query, {}, this);
      const QList<QJsonObject> found = co_await request;
      if (self && self->current(query)) {
        // Replaces the earlier hits as a whole, so an empty reply clears them. The directory's
        // lists are not touched, whichever answer comes first.
        lists_.messages = search::messageHits(found);
        rebuild();
        emit stateChanged();
      }
    } catch (const std::exception&) {
    }
  }
  if (self)
    settle(query, pending);
}

// The count goes down even for an outdated query, but only a current one clears searching_, so the
// end of an old search cannot hide the progress of a newer one.
void SearchTabModel::settle(const QString& query, const std::shared_ptr<int>& pending)
{
  if (--*pending > 0 || !current(query))
    return;
  searching_ = false;
  emit stateChanged();
}

// Builds the context from the present state and recomputes the list. It works without a scope or
// an account too: texts are then English, and pictures, dates and lock checks are missing.
void SearchTabModel::rebuild()
{
  search::Context c;
  c.kind = kind_;
  c.joined = joined_;
  c.joining = joining_;
  c.botHasApp = [this](qint64 bot) { return botApp(bot).has_value(); };
  if (ChatRepository* repo = repository()) {
    // Guarded by QPointer, so the function returns an empty address should the repository be gone
    // when it is called.
    c.absolute = [repo = QPointer<ChatRepository>(repo)](const QString& address) {
      return repo ? repo->absolute(address) : QString();
    };
    c.locked = [repo = QPointer<ChatRepository>(repo)](qint64 room) {
      return repo && repo->isLocked(room);
    };
    c.sealed = repo->secrets();
    // The hits shown of a secret chat that is not locked.
    opener_->setStore(repo->secrets());
    for (const search::MessageHit& hit : std::as_const(lists_.messages))
      if (!repo->isLocked(hit.roomId))
        opener_->ask(hit.roomId, hit.message.value(u"body").toString());
  } else {
    // Without an account the opener must not keep the previous account's store.
    opener_->setStore(nullptr);
  }
  c.s = language() ? language() : &english();
  Scope* scope = scope_.get();
  if (scope) {
    c.calendar = &scope->read(calendarProvider).value();
    c.now = scope->read(clockProvider).now();
  }
  rows_.setRows(search::sections(rooms_, search::needleOf(query_), lists_, c));
}

// Runs when a view first reads a chat row, so previews are requested for rows that are actually
// read, not for the whole list. When a body opens, the constructor's handler drops the cached row
// and this runs again.
SearchRowsModel::Chat SearchTabModel::work(const db::Room& room) const
{
  Scope* scope = scope_.get();
  const S& s = language() ? *language() : english();
  ChatRepository* repo = repository();
  // 0 stands for no signed-in user.
  qint64 me = 0;
  QDateTime now = QDateTime::currentDateTime();
  if (scope) {
    if (const auto& session = scope->read(sessionProvider).session())
      me = session->profile.id;
    now = scope->read(clockProvider).now();
  }
  // Asks whether the room has an entry among the locks, whereas the message hits go by isLocked().
  const bool locked = repo && repo->roomLocks().contains(room.id);
  // A locked chat's row shows no preview: nothing of it is opened.
  if (repo && !locked && room.previewKind != u"system") {
    opener_->setStore(repo->secrets());
    opener_->ask(room.id, room.preview);
  }
  const QString yesterday = s.t(u"Yesterday"_s, u"دیروز"_s);
  // The functions passed here capture locals such as yesterday and now by reference, so they may
  // be called only until shownRow returns and must not be stored.
  return rooms::shownRow(
      room, me, now, locked, s,
      [repo](const QString& url) { return repo ? repo->absolute(url) : url; },
      [scope, &yesterday, &now](const QDateTime& at) {
        return scope ? scope->read(calendarProvider).value().listStamp(at, yesterday, now)
                     : AppCalendar(CalendarKind::gregorian, u"en"_s).listStamp(at, yesterday, now);
      },
      repo ? repo->secrets() : nullptr);
}

void SearchTabModel::go(const QString& path)
{
  if (Scope* scope = scope_.get())
    appGo(*scope, path);
}

// Views pass the index, which may no longer fit the list after a rebuild, so it is checked first.
void SearchTabModel::activate(int index)
{
  const QList<Row>& rows = rows_.rows();
  if (index < 0 || index >= rows.size())
    return;
  // A copy, not a reference: what is opened below may lead to a rebuild that replaces the rows.
  const Row row = rows.at(index);
  switch (row.kind) {
  case RowKind::chat:
    go(u"/rooms/"_s + QString::number(row.id));
    break;
  case RowKind::person:
  case RowKind::bot:
    if (openers_.person)
      openers_.person(row.id);
    break;
  case RowKind::publicRoom:
    // A room the user is in opens as a chat; otherwise its public page opens from the item the
    // directory sent.
    if (row.joined)
      go(u"/rooms/"_s + QString::number(row.id));
    else if (openers_.publicRoom)
      openers_.publicRoom(row.item);
    break;
  case RowKind::message:
    // Room 42 and message 17 give "/rooms/42?jump=17".
    go(u"/rooms/"_s + QString::number(row.id) + u"?jump="_s + QString::number(row.seq));
    break;
  case RowKind::title:
    break;
  }
}

void SearchTabModel::act(int index)
{
  const QList<Row>& rows = rows_.rows();
  if (index < 0 || index >= rows.size())
    return;
  // Copied because join() rebuilds the rows before it returns here, which would leave a reference
  // into the old list.
  const Row row = rows.at(index);
  switch (row.action) {
  case search::RowAction::open:
    // Looked up again, since the app may have changed since the row was built; with none now, the
    // tap does nothing.
    if (const std::optional<BotApp> app = botApp(row.id); app && openers_.botApp)
      openers_.botApp(row.id, *app, row.title);
    break;
  case search::RowAction::start:
    if (openers_.person)
      openers_.person(row.id);
    break;
  case search::RowAction::join:
    join(row.id);
    break;
  case search::RowAction::none:
    break;
  }
}

QCoro::Task<> SearchTabModel::join(qint64 room)
{
  // A second tap while the first join is under way is dropped here.
  if (!repository() || joining_.contains(room))
    co_return;
  DirectoryApi* api = scope_.read(directoryApiProvider);
  if (!api)
    co_return;
  QPointer<SearchTabModel> self(this);
  // Entered before the request goes out, so the rebuild shows the button busy and the check above
  // holds from then on.
  joining_.insert(room);
  rebuild();
  emit stateChanged();
  bool joined = false;
  try {
    // Not tied to the screen: a join that went out finishes, and stores the room, even when
    // the screen closes meanwhile.
    auto request = api->join(room);
    co_await request;
    joined = true;
  } catch (const std::exception&) {
  }
  // self is tested first, because shown_ and scope_ are members of an object that may be gone.
  // After the screen has closed, the result is not shown, not even as a toast.
  if (!self || !shown_ || !scope_)
    co_return;
  if (joined) {
    // Remembered here so that the row counts as joined although lists_ still holds the directory's
    // older answer.
    joined_.insert(room);
  } else {
    const S& s = language() ? *language() : english();
    scope_.get()->read(toastsProvider).show(s.t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s));
  }
  // Done on success and failure alike, before the rebuild; after a failure the button can be used
  // again.
  joining_.remove(room);
  rebuild();
  emit stateChanged();
}

} // namespace quorel
