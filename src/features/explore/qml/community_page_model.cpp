#include "features/explore/qml/community_page_model.h"

#include "chat/api/explore_api.h"
#include "chat/api/rooms_api.h"
#include "chat/chat_providers.h"
#include "chat/chat_repository.h"
#include "features/explore/room_profile.h"
#include "features/feed/qml/post_composer_open.h"
#include "features/resolve/deep_links.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "shell/route_facts.h"

#include <QCoro/QCoroTask>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

enum CommunityPageLane : int
{
  CommunityLoadLane = 1,
  CommunityJoinLane,
};

} // namespace

CommunityPageModel::CommunityPageModel(QObject* parent)
    : ScreenModel(parent)
{}

CommunityPageModel::~CommunityPageModel() = default;

void CommunityPageModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  if (!attached_) {
    attached_ = true;
    connect(&scope.read(languageProvider), &Language::changed, this,
            &CommunityPageModel::pageChanged);
    // A page made while the session is being replaced waits for the new repository.
    repositoryWait_.watch(scope, this, [this] { load(); });
  }
  begin(scope);
}

void CommunityPageModel::setRoomIdValue(double v)
{
  if (roomId_ == qint64(v))
    return;
  roomId_ = qint64(v);
  emit inputsChanged();
  // Another community: the page starts over, and what the last one still sends is dropped.
  supersede();
  preview_.reset();
  failed_ = false;
  joinBusy_ = false;
  row_.reset();
  roomWatch_.reset();
  if (Scope* scope = scope_.get())
    begin(*scope);
  emit pageChanged();
}

void CommunityPageModel::begin(Scope& scope)
{
  if (roomId_ <= 0)
    return;
  // The cached row follows the cache, so a role changed elsewhere shows without a reload.
  roomWatch_ = scope.read(roomProvider, roomId_);
  if (db::Watch<std::optional<db::Room>>* w = roomWatch_->watch())
    w->subscribe(this, [this, id = roomId_](const std::optional<db::Room>& row) {
      if (id != roomId_)
        return;
      row_ = row;
      emit pageChanged();
    });
  load();
}

void CommunityPageModel::load()
{
  Scope* scope = scope_.get();
  if (!repositoryWait_.repository(scope, roomId_ > 0) || roomId_ <= 0)
    return;
  RoomsApi* rooms = &scope->read(roomsApiProvider);
  const qint64 id = roomId_;
  run(
      [rooms, id, owner = QPointer<QObject>(this)]() -> QCoro::Task<QJsonObject> {
        const RoomPreview preview = co_await rooms->roomPreview(id, owner);
        co_return preview.record;
      },
      [this, id](const QJsonObject& record) {
        if (id != roomId_)
          return;
        preview_ = record;
        failed_ = false;
        emit pageChanged();
      },
      {.busy = false,
       .failed =
           [this, id](const std::exception&) {
             if (id != roomId_)
               return;
             failed_ = true;
             emit pageChanged();
           },
       .lane = CommunityLoadLane});
}

void CommunityPageModel::reload()
{
  load();
}

QString CommunityPageModel::phase() const
{
  if (!preview_)
    return failed_ ? u"failed"_s : u"waiting"_s;
  return u"page"_s;
}

QString CommunityPageModel::name() const
{
  return preview_ ? roomprofile::roomFacts(*preview_).name : QString();
}

QString CommunityPageModel::avatarUrl() const
{
  const QString link = preview_ ? roomprofile::roomFacts(*preview_).avatarUrl : QString();
  if (link.isEmpty())
    return {};
  ChatRepository* repo = RepositoryWait::current(scope_.get());
  return repo ? repo->absolute(link) : link;
}

QString CommunityPageModel::verified() const
{
  return preview_ ? roomprofile::roomFacts(*preview_).verified : QString();
}

QString CommunityPageModel::username() const
{
  return preview_ ? roomprofile::roomFacts(*preview_).username : QString();
}

QString CommunityPageModel::description() const
{
  return preview_ ? roomprofile::roomFacts(*preview_).description : QString();
}

QString CommunityPageModel::stats() const
{
  const S* s = language();
  return preview_ && s ? roomprofile::communityStats(roomprofile::roomFacts(*preview_), *s)
                       : QString();
}

bool CommunityPageModel::member() const
{
  return preview_ && roomprofile::roomFacts(*preview_).member;
}

bool CommunityPageModel::canManage() const
{
  return row_ && (row_->role == u"owner"_s || row_->role == u"admin"_s);
}

QString CommunityPageModel::link() const
{
  Scope* scope = scope_.get();
  return scope && roomId_ > 0 ? webAppLink(scope->read(routeFactsProvider).roomPath(roomId_))
                              : QString();
}

void CommunityPageModel::joinThen(std::function<void()> joined)
{
  ExploreApi* explore = scope_.read(exploreApiProvider);
  if (!explore || roomId_ <= 0 || joinBusy_)
    return;
  joinBusy_ = true;
  emit pageChanged();
  const qint64 id = roomId_;
  run([explore, id,
       owner = QPointer<QObject>(this)]() -> QCoro::Task<> { co_await explore->follow(id, owner); },
      [this, id, joined = std::move(joined)] {
        if (id != roomId_)
          return;
        joinBusy_ = false;
        emit pageChanged();
        load();
        if (joined)
          joined();
      },
      {.busy = false,
       .failed =
           [this, id](const std::exception&) {
             if (id != roomId_)
               return;
             joinBusy_ = false;
             emit pageChanged();
             if (const S* s = language())
               if (Toasts* toasts = scope_.read(toastsProvider))
                 toasts->show(s->t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s));
           },
       .lane = CommunityJoinLane});
}

void CommunityPageModel::join()
{
  joinThen({});
}

void CommunityPageModel::write()
{
  if (!preview_)
    return;
  // The name and the rules as the preview had them before any join.
  const roomprofile::RoomFacts facts = roomprofile::roomFacts(*preview_);
  if (facts.member) {
    openComposer(facts.name, facts.rules);
    return;
  }
  joinThen([this, name = facts.name, rules = facts.rules] { openComposer(name, rules); });
}

void CommunityPageModel::openComposer(const QString& name, const QString& rules)
{
  if (Scope* scope = scope_.get())
    openCommunityComposer(*scope, name, roomId_, rules);
}

void CommunityPageModel::back()
{
  if (Scope* scope = scope_.get())
    appBack(*scope);
}

} // namespace quorel
