#include "features/rooms/qml/room_peek_model.h"

#include "account/session_notifier.h"
#include "base/log.h"
#include "base/qml_scope.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "chat/sealed_bodies.h"
#include "chat/sealed_opener.h"
#include "chat/secret/secret.h"
#include "features/rooms/rooms_rules.h"
#include "l10n/language.h"
#include "l10n/s.h"

#include <QQmlEngine>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorel {

RoomPeekModel::RoomPeekModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(
          this, &PeekLine::key,
          {{Qt::DisplayRole, {}, [](const PeekLine& l) { return QVariant(l.text); }},
           {KeyRole, "key", [](const PeekLine& l) { return QVariant(l.key); }},
           {OwnRole, "own", [](const PeekLine& l) { return QVariant(l.own); }},
           {StickerRole, "sticker", [](const PeekLine& l) { return QVariant(l.sticker); }},
           {StickerUrlRole, "stickerUrl", [](const PeekLine& l) { return QVariant(l.stickerUrl); }},
           {StickerMimeRole, "stickerMime",
            [](const PeekLine& l) { return QVariant(l.stickerMime); }},
           {TextRole, "text", [](const PeekLine& l) { return QVariant(l.text); }},
           {AuthorRole, "author", [](const PeekLine& l) { return QVariant(l.author); }}})
    , opener_(std::make_unique<SealedOpener>())
{
  connect(opener_.get(), &SealedOpener::opened, this, &RoomPeekModel::redraw);
}

RoomPeekModel::~RoomPeekModel() = default;

void RoomPeekModel::componentComplete()
{
  if (scope_)
    return;
  if (Scope* scope = maybeScopeOf(qmlEngine(this)))
    attach(*scope);
}

void RoomPeekModel::attach(Scope& scope)
{
  scope_.attach(scope);
  start();
}

void RoomPeekModel::setRoomId(int id)
{
  if (id == roomId_)
    return;
  roomId_ = id;
  emit roomChanged();
  start();
}

void RoomPeekModel::start()
{
  // The fetch or the watch starts once, for the room the peek was made with.
  Scope* scope = scope_.get();
  if (started_ || !scope || roomId_ == 0)
    return;
  repo_ = scope->read(repositoryProvider).get();
  if (!repo_)
    return;
  started_ = true;
  // A lock set, opened with its code or armed again changes what the card may show.
  connect(repo_, &ChatRepository::lockChanged, this, &RoomPeekModel::redraw);
  locked_ = repo_->isLocked(roomId_);
  emit linesChanged();
  [](QPointer<RoomPeekModel> self, QPointer<ChatRepository> repo, qint64 id) -> QCoro::Task<> {
    std::optional<db::Room> room;
    try {
      room = co_await repo->db().room(id);
    } catch (const std::exception& e) {
      logFailure(u"room peek: ", QString::fromUtf8(e.what()));
    }
    if (self && room)
      co_await self->load(*room);
  }(this, repo_, roomId_);
}

QCoro::Task<> RoomPeekModel::load(db::Room room)
{
  Scope* scope = scope_.get();
  if (!scope || !repo_)
    co_return;
  const S& s = scope->read(languageProvider).s();
  name_ = rooms::displayName(room, s);
  kind_ = room.type;
  const QString avatar = rooms::roomAvatar(room).value_or(QString());
  avatarUrl_ = avatar.isEmpty() ? avatar : repo_->absolute(avatar);
  emit roomChanged();
  if (!peekFromServer(room)) {
    watch_ = repo_->db().watchMessages(room.id, 12);
    emit linesChanged();
    watch_->subscribe(this, [this](const QList<db::Message>& m) { setMessages(m); });
    co_return;
  }
  QPointer<RoomPeekModel> self(this);
  QList<db::Message> fetched;
  try {
    fetched = co_await repo_->previewMessages(room.id, 12);
  } catch (const std::exception& e) {
    // A failed preview shows "No messages".
    logFailure(u"room peek: ", QString::fromUtf8(e.what()));
    fetched.clear();
  }
  if (!self)
    co_return;
  // The server lists oldest first; the card reads newest first like the cache.
  std::reverse(fetched.begin(), fetched.end());
  setMessages(fetched);
}

void RoomPeekModel::setMessages(const QList<db::Message>& newestFirst)
{
  messages_ = newestFirst;
  redraw();
}

void RoomPeekModel::redraw()
{
  locked_ = repo_ && repo_->isLocked(roomId_);
  if (locked_ || !messages_) {
    // A locked chat shows none of its messages (and opens none of its sealed bodies).
    rows_.setRows({});
    emit linesChanged();
    return;
  }
  qint64 me = 0;
  const S* s = nullptr;
  if (Scope* scope = scope_.get()) {
    if (const auto& session = scope->read(sessionProvider).session())
      me = session->profile.id;
    s = &scope->read(languageProvider).s();
  }
  static const SEn english;
  const SealedBodies* sealed = repo_ ? repo_->secrets() : nullptr;
  rows_.setRows(peekLines(*messages_, me, s ? *s : english, sealed));
  emit linesChanged();
  opener_->setStore(repo_ ? repo_->secrets() : nullptr);
  for (const db::Message& m : std::as_const(*messages_))
    opener_->ask(m.roomId, m.body);
}

} // namespace quorel
