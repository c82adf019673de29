/*
 * Turns the account's call log and the list of rooms into list rows, and starts calls from those
 * rows or from a set of picked people. Rooms and log arrive independently, through follow() and
 * load(), and both lead to rebuild(), which computes the rows afresh from log_, rooms_ and
 * search_. Calls to a listed room and new calls meet in ring(), which opens the call screen and
 * arranges the next load(). Methods that need the scope return early while there is none.
 */
#include "features/calls/qml/calls_model.h"

#include "account/account_slot.h"
#include "base/clock.h"
#include "chat/api/calls_api.h"
#include "chat/chat_providers.h"
#include "chat/chat_repository.h"
#include "features/newchat/qml/not_added.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/app_calendar.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "net/api_error.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace quorel {

// Room ids leave as double because a QML number is one. Whole numbers stay exact up to 2^53, and
// open() and call() cast them back to qint64.
CallRowsModel::CallRowsModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, &calls::CallRow::key,
            {{KeyRole, "key", [](const calls::CallRow& r) { return r.key; }},
             {RoomIdRole, "roomId", [](const calls::CallRow& r) { return double(r.roomId); }},
             {FoundRole, "found", [](const calls::CallRow& r) { return r.found; }},
             {NameRole, "name", [](const calls::CallRow& r) { return r.name; }},
             {AvatarUrlRole, "avatarUrl", [](const calls::CallRow& r) { return r.avatarUrl; }},
             {VideoRole, "video", [](const calls::CallRow& r) { return r.video; }},
             {MissedRole, "missed", [](const calls::CallRow& r) { return r.missed; }},
             {OutgoingRole, "outgoing", [](const calls::CallRow& r) { return r.outgoing; }},
             {SubtitleRole, "subtitle", [](const calls::CallRow& r) { return r.subtitle; }}})
{}

CallsModel::CallsModel(QObject* parent)
    : ScreenModel(parent)
{}

CallsModel::~CallsModel() = default;

void CallsModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  connect(&scope.read(languageProvider), &Language::changed, this, &CallsModel::rebuild);
  connect(&scope.read(calendarProvider), &CalendarState::changed, this, &CallsModel::rebuild);
  // A sign-in brings its repository on a later turn of the event loop: the rooms follow it.
  connect(&scope.read(accountSlotProvider), &AccountSlot::changed, this,
          [this] { QTimer::singleShot(0, this, [this] { follow(); }); });
  follow();
  load();
}

void CallsModel::follow()
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  // The context object of the rooms subscription is renewed on each call, so after an account
  // change the old object is destroyed before the new repository's rooms are subscribed to.
  roomsSub_ = std::make_unique<QObject>();
  if (db::Watch<QList<db::Room>>* rooms = scope->read(roomsProvider).watch()) {
    rooms->subscribe(roomsSub_.get(), [this](const QList<db::Room>& list) {
      // The same rooms are kept twice: roomList_ in the order received, for candidates(), and
      // rooms_ by id, for the rows and for the checks in open() and call().
      roomList_ = list;
      rooms_.clear();
      rooms_.reserve(list.size());
      for (const db::Room& room : list)
        rooms_.insert(room.id, room);
      rebuild();
    });
  }
}

void CallsModel::setSearch(const QString& search)
{
  // An unchanged text stops here, so a QML binding that writes the same value back causes neither
  // a signal nor a rebuild.
  if (search_ == search)
    return;
  search_ = search;
  emit searchChanged();
  rebuild();
}

QString CallsModel::emptyText() const
{
  const S* s = language();
  // An empty text means rows are showing or the first read has not ended. With three calls in the
  // log and a search that matches none, the text is "Nothing found"; with an empty log it is "No
  // calls yet", even while a search is typed.
  if (!log_ || !rows_.rows().isEmpty() || !s)
    return {};
  return log_->isEmpty() ? s->t(u"No calls yet"_s, u"هنوز تماسی نداشته‌اید"_s)
                         : s->t(u"Nothing found"_s, u"چیزی پیدا نشد"_s);
}

void CallsModel::rebuild()
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  ChatRepository* repo = scope->read(repositoryProvider).get();
  const calls::RowContext context{
      .s = scope->read(languageProvider).s(),
      .calendar = scope->read(calendarProvider).value(),
      .now = scope->read(clockProvider).now(),
      .absolute = [repo = QPointer<ChatRepository>(repo)](const QString& link) {
        return repo ? repo->absolute(link) : link;
      }};
  rows_.setRows(log_ ? calls::callRows(*log_, rooms_, calls::searchKey(search_), context)
                     : QList<calls::CallRow>());
  // Sent even when the rows come out the same, because emptyText also depends on log_ and the
  // language and has this as its notify signal. It must follow setRows(), since emptyText looks at
  // the new rows.
  emit rowsChanged();
}

void CallsModel::load()
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  // A read that fails keeps the log; before any success the log is empty.
  const auto kept = [this] {
    // Giving the log a value, even an empty one, is what ends `loading`. A log read earlier is
    // left alone.
    if (!log_)
      log_ = QList<calls::CallEntry>();
    rebuild();
    emit refreshed();
  };
  // With no repository there is nothing to ask, so the read ends here as a failed one. This path
  // does not go through run() and therefore announces `loading` itself.
  if (!scope->read(repositoryProvider).get()) {
    kept();
    emit changed();
    return;
  }
  CallsApi* api = &scope->read(callsApiProvider);
  // Each of the three outcomes emits `refreshed`, so a refresh gesture waiting for it ends. A
  // cancelled read changes nothing else: log_ stays as it was, absent if no read has ended yet.
  run([api, owner = QPointer<QObject>(this)]() { return api->callLog(owner); },
      [this](const QJsonArray& reply) {
        log_ = calls::readCallLog(reply);
        rebuild();
        emit refreshed();
      },
      {.busy = false,
       .failed = [kept](const std::exception&) { kept(); },
       .cancelled = [this] { emit refreshed(); }});
}

void CallsModel::open(double roomIdValue)
{
  const qint64 roomId = qint64(roomIdValue);
  Scope* scope = scope_.get();
  if (!scope || !rooms_.contains(roomId))
    return;
  appGo(*scope, u"/rooms/"_s + QString::number(roomId));
}

void CallsModel::call(double roomIdValue, bool video)
{
  const qint64 roomId = qint64(roomIdValue);
  if (rooms_.contains(roomId))
    ring(roomId, video);
}

void CallsModel::ring(qint64 roomId, bool video)
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  const QString address = calls::callAddress(roomId, video);
  // The log is read again once the call screen is left (when this list is still there).
  callWait_ = std::make_unique<QObject>();
  Router& router = scope->read(routerProvider);
  // Connected before appGo(), so that the arrival at the call address is seen and skipped; the
  // first location that differs from it counts as leaving the call. Another ring() replaces
  // callWait_ and thereby drops the former connection, so a single wait exists at a time.
  connect(&router, &Router::locationChanged, callWait_.get(), [this, address](const QString& at) {
    if (at == address)
      return;
    callWait_.release()->deleteLater();
    load();
  });
  appGo(*scope, address);
}

QVariantList CallsModel::candidates() const
{
  Scope* scope = scope_.get();
  ChatRepository* repo = scope ? scope->read(repositoryProvider).get() : nullptr;
  QVariantList out;
  if (!repo)
    return out;
  for (const calls::Candidate& c : calls::candidates(roomList_, repo->myId()))
    out.append(QVariantMap{
        {u"userId"_s, double(c.userId)},
        {u"name"_s, c.name},
        {u"avatarUrl"_s, c.avatarUrl.isEmpty() ? QString() : repo->absolute(c.avatarUrl)}});
  return out;
}

void CallsModel::startNewCall(const QVariantMap& map)
{
  QList<qint64> ids;
  QStringList names;
  for (const QVariant& person : map.value(u"people"_s).toList()) {
    const QVariantMap p = person.toMap();
    const qint64 id = p.value(u"userId"_s).toLongLong();
    // A missing or unreadable id converts to 0 and is skipped, as is a repeated one, which keeps
    // ids and names parallel. Ids 5, 0, 5, 9 give [5, 9] and a group; 5, 5 gives [5] and a direct
    // chat.
    if (id == 0 || ids.contains(id))
      continue;
    ids.append(id);
    names.append(p.value(u"name"_s).toString());
  }
  if (ids.isEmpty() || !scope_)
    return;
  newCallFlow(QPointer<CallsModel>(this), ids, names, map.value(u"video"_s).toBool());
}

// Static, with a weak pointer and arguments by value, because the coroutine can outlive the model
// and the map its arguments came from. After each wait `self` and its scope are checked again
// before use.
QCoro::Task<> CallsModel::newCallFlow(QPointer<CallsModel> self, QList<qint64> ids,
                                      QStringList names, bool video)
{
  // No check is needed yet: a QCoro task starts running when it is called, and startNewCall() has
  // just tested the scope.
  QPointer<ChatRepository> repo = self->scope_.get()->read(repositoryProvider).get();
  std::optional<qint64> room;
  QStringList notAdded;
  if (repo) {
    try {
      // Tasks are made before they are awaited: temporaries inside a co_await expression are
      // not safe with this compiler.
      if (ids.size() == 1) {
        auto opening = repo->openDirect(ids.first());
        room = co_await std::move(opening);
      } else {
        // The callback writes to notAdded by reference. That variable lives in the coroutine's
        // frame, which stays alive while the task is awaited.
        auto creating =
            repo->createRoom(u"group"_s, calls::groupName(names), ids,
                             [&notAdded](const QStringList& people) { notAdded = people; });
        room = co_await std::move(creating);
      }
    } catch (const ApiError& e) {
      // A cancelled request ends the flow silently. Other errors leave `room` empty and so reach
      // the toast below, as does a flow that had no repository.
      if (e.isCancelled())
        co_return;
    } catch (const std::exception&) {
    }
  }
  if (!self || !self->scope_)
    co_return;
  Scope& scope = *self->scope_.get();
  if (!room) {
    const S& s = scope.read(languageProvider).s();
    scope.read(toastsProvider).show(s.t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s));
    co_return;
  }
  // The user is told who was left out before the call screen opens, and the call goes on once that
  // is closed.
  if (!notAdded.isEmpty()) {
    auto telling = showNotAdded(scope, notAdded);
    co_await std::move(telling);
    if (!self || !self->scope_)
      co_return;
  }
  // ring() rather than call(): a room made a moment ago may not have reached rooms_ yet, and
  // call() ignores rooms that are not there.
  self->ring(*room, video);
}

} // namespace quorel
