#include "features/chat/qml/federation_banner_model.h"

#include "base/clock.h"
#include "chat/api/rooms_api.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "kit/toasts.h"
#include "l10n/s.h"

#include <QCoro/QCoroTask>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// Reads and answers run in lanes of their own: a read never replaces an answer under way.
constexpr int kReadLane = 0;
constexpr int kActLane = 1;

} // namespace

FederationBannerModel::FederationBannerModel(QObject* parent)
    : ScreenModel(parent)
{}

FederationBannerModel::~FederationBannerModel() = default;

void FederationBannerModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // The state is read again on every tick while the banner lives, whatever the last read
  // brought: a room that was not shared may become shared, a failed read is tried again.
  timer_ = scope.read(clockProvider).createTimer();
  connect(timer_.get(), &ClockTimer::timeout, this, &FederationBannerModel::load);
  timer_->start(kRereadMs);
  load();
}

void FederationBannerModel::setRoomId(qint64 roomId)
{
  if (roomId_ == roomId)
    return;
  roomId_ = roomId;
  // What was read, or is being read or answered, belongs to the other room.
  supersede(kReadLane);
  supersede(kActLane);
  reading_ = false;
  info_.reset();
  emit roomIdChanged();
  emit changed();
  if (scope_)
    load();
}

chat::FederationLine FederationBannerModel::line() const
{
  const S* s = language();
  return s ? chat::federationLine(info_, *s) : chat::FederationLine{};
}

QString FederationBannerModel::kind() const
{
  switch (line().kind) {
  case chat::FederationLine::Kind::None:
    return {};
  case chat::FederationLine::Kind::Ended:
    return u"ended"_s;
  case chat::FederationLine::Kind::Unreachable:
    return u"unreachable"_s;
  case chat::FederationLine::Kind::Request:
    return u"request"_s;
  case chat::FederationLine::Kind::Shared:
    return u"shared"_s;
  }
  return {};
}

QString FederationBannerModel::tone() const
{
  switch (line().tone) {
  case chat::FederationLine::Tone::Muted:
    return u"muted"_s;
  case chat::FederationLine::Tone::Warning:
    return u"warning"_s;
  case chat::FederationLine::Tone::Body:
    return u"body"_s;
  }
  return u"muted"_s;
}

void FederationBannerModel::load()
{
  const AccountRepository* account = scope_.read(repositoryProvider);
  ChatRepository* repo = account ? account->get() : nullptr;
  if (!repo || roomId_ <= 0 || reading_)
    return;
  reading_ = true;
  run([repo, room = roomId_,
       owner = QPointer<QObject>(this)] { return RoomsApi(*repo).federation(room, owner); },
      [this](const QJsonObject& info) {
        reading_ = false;
        info_ = info;
      },
      {.busy = false,
       .failed = [this](const std::exception&) { reading_ = false; },
       .cancelled = [this] { reading_ = false; },
       .lane = kReadLane});
}

QString FederationBannerModel::blockQuestion() const
{
  const S* s = language();
  if (!s)
    return {};
  return s->t(
      u"Block this person? They will not be able to write to you or invite you again."_s,
      u"این فرد مسدود شود؟ دیگر نمی‌تواند به شما پیام بدهد یا دعوتتان کند."_s);
}

void FederationBannerModel::accept()
{
  act(true);
}

void FederationBannerModel::block()
{
  act(false);
}

void FederationBannerModel::act(bool accept)
{
  const AccountRepository* account = scope_.read(repositoryProvider);
  ChatRepository* repo = account ? account->get() : nullptr;
  if (!repo || roomId_ <= 0 || busy())
    return;
  // The answer ends, whatever its outcome, with the state read afresh: a read that went out
  // before the answer may tell the state from before it.
  const auto readAgain = [this] {
    supersede(kReadLane);
    reading_ = false;
    load();
  };
  run(
      [repo = QPointer<ChatRepository>(repo), room = roomId_, accept,
       owner = QPointer<QObject>(this)]() -> QCoro::Task<> {
        RoomsApi rooms(*repo);
        if (accept)
          co_await rooms.acceptFederation(room, owner);
        else
          co_await rooms.blockFederation(room, owner);
        if (!repo)
          throw RepositoryDisposed();
        // The room's row takes the server's new state (read-only, its type).
        co_await repo->refreshRoom(room);
      },
      [this, accept, readAgain] {
        if (accept)
          toast(u"Accepted"_s, u"پذیرفته شد"_s);
        else
          toast(u"Blocked"_s, u"مسدود شد"_s);
        readAgain();
      },
      {.busy = true,
       .failed =
           [this, readAgain](const std::exception&) {
             toast(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
             readAgain();
           },
       .cancelled = readAgain,
       .lane = kActLane});
}

void FederationBannerModel::toast(const QString& en, const QString& fa)
{
  Scope* scope = scope_.get();
  const S* s = language();
  if (scope && s)
    scope->read(toastsProvider).show(s->t(en, fa));
}

} // namespace quorel
