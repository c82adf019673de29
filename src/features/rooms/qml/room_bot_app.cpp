#include "features/rooms/qml/room_bot_app.h"

#include "base/qml_scope.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "features/composer/bot_apps.h"
#include "store/app_db.h"

#include <QQmlEngine>

namespace quorel {

RoomBotApp::RoomBotApp(QObject* parent)
    : QObject(parent)
{}

RoomBotApp::~RoomBotApp() = default;

void RoomBotApp::componentComplete()
{
  if (scope_)
    return;
  if (Scope* scope = maybeScopeOf(qmlEngine(this)))
    attach(*scope);
}

void RoomBotApp::attach(Scope& scope)
{
  scope_.attach(scope);
  // A row can outlive its window's scope (a delegate deleted later): it lets go of the bot first.
  connect(&scope, &Scope::disposing, this, [this] {
    ++generation_;
    if (app_)
      disconnect(app_.get(), nullptr, this, nullptr);
    app_.reset();
  });
  follow();
}

void RoomBotApp::setRoomId(qint64 id)
{
  if (id == roomId_)
    return;
  roomId_ = id;
  emit roomIdChanged();
  follow();
}

bool RoomBotApp::available() const
{
  return app_ && app_->app().has_value();
}

void RoomBotApp::follow()
{
  // A row reused for another room forgets the last one's bot at once.
  const quint64 generation = ++generation_;
  const bool had = available() || botId_ != 0;
  if (app_)
    disconnect(app_.get(), nullptr, this, nullptr);
  app_.reset();
  botId_ = 0;
  botName_.clear();
  if (had)
    emit changed();
  if (roomId_ > 0 && scope_)
    findBot(roomId_, generation);
}

QCoro::Task<> RoomBotApp::findBot(qint64 room, quint64 generation)
{
  const QPointer<RoomBotApp> self(this);
  Scope* scope = scope_.get();
  ChatRepository* repo = scope ? scope->read(repositoryProvider).get() : nullptr;
  if (!repo)
    co_return;
  std::optional<db::Room> found;
  try {
    auto reading = repo->db().room(room);
    found = co_await reading;
  } catch (const std::exception&) {
    co_return;
  }
  if (!self || generation != generation_ || !found || !found->peerIsBot || !found->peerId ||
      found->type != u"dm")
    co_return;
  scope = scope_.get();
  if (!scope)
    co_return;
  botId_ = *found->peerId;
  botName_ = found->peerName.value_or(QString());
  app_ = scope->read(botAppProvider, botId_);
  connect(app_.get(), &BotAppEntry::changed, this, &RoomBotApp::changed);
  app_->load(room);
  emit changed();
}

void RoomBotApp::open()
{
  Scope* scope = scope_.get();
  if (!scope || !available())
    return;
  openBotApp(*scope, botId_, *app_->app(), botName_, roomId_);
}

} // namespace quorel
