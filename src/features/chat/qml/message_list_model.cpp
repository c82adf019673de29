#include "features/chat/qml/message_list_model.h"

#include "account/session.h"
#include "base/clock.h"
#include "chat/api/account_api.h"
#include "chat/api/messages_api.h"
#include "chat/chat_repository.h"
#include "chat/lock_state.h"
#include "chat/repository_provider.h"
#include "chat/sealed_bodies.h"
#include "chat/sealed_opener.h"
#include "chat/secret/secret.h"
#include "features/chat/chat_page.h"
#include "kit/router.h"
#include "l10n/app_calendar.h"
#include "l10n/s.h"
#include "net/api_error.h"

#include <QCoro/QCoroTimer>
#include <QJsonArray>
#include <QPointer>

#include <chrono>

using namespace Qt::StringLiterals;

namespace quorel {

ServerTilesModel::ServerTilesModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, &ServerTileRow::index,
            {{AuthorRole, "author", [](const ServerTileRow& r) { return r.author; }},
             {BodyRole, "body", [](const ServerTileRow& r) { return r.body; }},
             {TimeRole, "time", [](const ServerTileRow& r) { return r.time; }},
             {RoomNameRole, "roomName", [](const ServerTileRow& r) { return r.roomName; }},
             {RoomIdRole, "roomId", [](const ServerTileRow& r) { return r.roomId; }},
             {SeqRole, "seq", [](const ServerTileRow& r) { return r.seq; }},
             {WrappedRole, "wrapped", [](const ServerTileRow& r) { return r.wrapped; }},
             {AttachmentsRole, "attachments",
              [](const ServerTileRow& r) { return QVariant(r.attachments); }},
             {LockedRole, "locked", [](const ServerTileRow& r) { return r.locked; }}})
{}

MessageListModel::MessageListModel(QObject* parent)
    : ScreenModel(parent)
    , opener_(std::make_unique<SealedOpener>())
{
  connect(opener_.get(), &SealedOpener::opened, this, &MessageListModel::retile);
}

MessageListModel::~MessageListModel() = default;

void MessageListModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // A chat locked again (the application went to the background) or unlocked changes which
  // rows may show their message.
  connect(&scope.read(lockStateProvider), &LockState::changed, this, &MessageListModel::retile);
  load();
}

void MessageListModel::setRoomId(qint64 roomId)
{
  if (roomId_ == roomId)
    return;
  roomId_ = roomId;
  emit changed();
  load();
}

void MessageListModel::setKind(const QString& kind)
{
  if (kind_ == kind)
    return;
  kind_ = kind;
  emit changed();
  load();
}

void MessageListModel::setShowRoom(bool showRoom)
{
  if (showRoom_ == showRoom)
    return;
  showRoom_ = showRoom;
  emit changed();
}

void MessageListModel::retry()
{
  load();
}

void MessageListModel::retile()
{
  if (!loaded_)
    return;
  Clock* clock = scope_.read(clockProvider);
  rows_.setRows(tiles(elements_, clock ? clock->now() : QDateTime::currentDateTime()));
}

QList<ServerTileRow> MessageListModel::tiles(const QList<QJsonObject>& elements,
                                             const QDateTime& now) const
{
  const CalendarState* calendar = scope_.read(calendarProvider);
  AccountRepository* holder = scope_.read(repositoryProvider);
  const ChatRepository* repo = holder ? holder->get() : nullptr;
  opener_->setStore(repo ? repo->secrets() : nullptr);
  const S* s = language();
  QList<ServerTileRow> out;
  int index = 0;
  for (const ServerListRow& row : serverListRows(elements, showRoom_)) {
    const QJsonObject& m = row.message;
    ServerTileRow tile;
    tile.index = index++;
    tile.author = m.value("author_name"_L1).toString();
    tile.roomId = m.value("room_id"_L1).toInteger();
    // A secret chat's body shows only as opened on this device.
    const qint64 bodyRoom = tile.roomId ? tile.roomId : roomId_;
    const QString body = m.value("body"_L1).toString();
    tile.body = shownBody(repo ? repo->secrets() : nullptr, bodyRoom, body);
    // A message without a readable time shows none.
    const QDateTime at = parseIsoInstant(m.value("created_at"_L1).toString());
    if (at.isValid() && calendar)
      tile.time = calendar->value().shortDate(at, now) + u' ' + calendar->value().time(at);
    tile.roomName = row.roomName;
    tile.seq = m.value("seq"_L1).toInteger();
    tile.wrapped = row.wrapped;
    // A locked chat's messages stay hidden behind its lock (rows naming no room are the
    // list's room's).
    if (repo && bodyRoom != 0 && repo->isLocked(bodyRoom)) {
      tile.locked = true;
      tile.body = s ? s->t(u"Locked chat"_s, u"گفتگوی قفل‌شده"_s) : u"Locked chat"_s;
      out.append(std::move(tile));
      continue;
    }
    // Nothing of a locked chat is opened.
    if (repo && !repo->isLocked(bodyRoom))
      opener_->ask(bodyRoom, body);
    for (const QJsonValue a : m.value("attachments"_L1).toArray()) {
      const QJsonObject o = a.toObject();
      const QString mime = o.value("mime"_L1).toString();
      tile.attachments.append(QVariantMap{
          {u"mime"_s, mime},
          {u"name"_s, o.value("name"_L1).toString()},
          {u"media"_s, mime.startsWith(u"image/"_s) || mime.startsWith(u"video/"_s)},
      });
    }
    out.append(std::move(tile));
  }
  return out;
}

void MessageListModel::load()
{
  // The lists of every room need no room.
  const bool everyRoom = kind_ == u"allStarred"_s || kind_ == u"none"_s;
  if (!scope_ || (roomId_ == 0 && !everyRoom) || kind_.isEmpty())
    return;
  loaded_ = false;
  failed_ = false;
  const AccountRepository* account = scope_.read(repositoryProvider);
  if (kind_ == u"none"_s || (kind_ == u"allStarred"_s && !(account && account->get()))) {
    // Nothing to ask (or nobody signed in to ask for): empty at once.
    supersede();
    rows_.setRows({});
    elements_.clear();
    loaded_ = true;
    emit changed();
    return;
  }
  MessagesApi* api = scope_.read(messagesApiProvider);
  AccountApi* accountApi = scope_.read(accountApiProvider);
  run(
      [api, accountApi, room = roomId_, kind = kind_,
       owner = QPointer<QObject>(this)]() -> QCoro::Task<QList<QJsonObject>> {
        // Asked right after the page is built, not from inside its making.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (!owner || !api || !accountApi)
          throw ApiError::connection(u"gone"_s);
        QList<QJsonObject> list;
        if (kind == u"allStarred"_s) {
          list = co_await accountApi->starredAll(owner);
        } else if (kind == u"files"_s) {
          list = co_await api->filesIn(room, owner);
        } else if (kind == u"links"_s) {
          list = co_await api->linksIn(room, owner);
        } else if (kind == u"mentions"_s) {
          list = co_await api->mentioned(room, owner);
        } else if (kind == u"starred"_s) {
          // Starred entries carry their message under "message".
          const QList<QJsonObject> starred = co_await api->starredIn(room, owner);
          for (const QJsonObject& entry : starred) {
            const QJsonValue inner = entry.value("message"_L1);
            list.append(inner.isObject() ? inner.toObject() : entry);
          }
        } else {
          list = co_await api->pinned(room, owner);
        }
        co_return list;
      },
      [this](QList<QJsonObject> list) {
        Clock* clock = scope_.read(clockProvider);
        rows_.setRows(tiles(list, clock ? clock->now() : QDateTime::currentDateTime()));
        elements_ = std::move(list);
        loaded_ = true;
      },
      {.failed = [this](const std::exception&) {
        rows_.setRows({});
        elements_.clear();
        failed_ = true;
      }});
  emit changed();
}

void MessageListModel::openRow(int index)
{
  const QList<ServerTileRow>& all = rows_.rows();
  if (index < 0 || index >= all.size())
    return;
  const ServerTileRow& row = all.at(index);
  if (!row.wrapped || row.seq == 0 || row.roomId == 0)
    return;
  if (Scope* scope = scope_.get())
    appGo(*scope,
          u"/rooms/"_s + QString::number(row.roomId) + u"?jump="_s + QString::number(row.seq));
}

} // namespace quorel
