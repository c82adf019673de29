#include "features/calls/incoming_call.h"

#include "audio/sounds.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "features/calls/call_controller.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/language.h"

#include <QColor>
#include <QJsonValue>
#include <QTimer>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// An integer member: a JSON number with a whole value; none for anything else.
std::optional<qint64> incomingCallInteger(const QJsonValue& value)
{
  if (!value.isDouble())
    return std::nullopt;
  const double d = value.toDouble();
  if (!std::isfinite(d) || std::trunc(d) != d || std::abs(d) > 9.0e15)
    return std::nullopt;
  return qint64(d);
}

/// At most `max` characters, never half of a surrogate pair.
QString incomingCallName(const QString& name, int max)
{
  if (name.size() <= max)
    return name;
  qsizetype cut = max;
  if (name.at(cut - 1).isHighSurrogate())
    --cut;
  return name.left(cut);
}

} // namespace

std::optional<CallSignal> readCallSignal(const QJsonObject& frame)
{
  const QJsonValue kind = frame.value(u"kind");
  CallSignal signal;
  if (kind == QJsonValue(u"ring"_s))
    signal.kind = CallSignal::Kind::ring;
  else if (kind == QJsonValue(u"end"_s))
    signal.kind = CallSignal::Kind::end;
  else
    return std::nullopt;
  // A room of 0 or below would ring and open a call page for no room.
  const std::optional<qint64> room = incomingCallInteger(frame.value(u"room"));
  if (!room || *room <= 0)
    return std::nullopt;
  signal.room = *room;
  signal.from = incomingCallInteger(frame.value(u"from"));
  const QJsonValue name = frame.value(u"from_name");
  if (name.isString())
    signal.fromName = incomingCallName(name.toString(), CallSignal::kMaxName);
  signal.video = frame.value(u"video") == QJsonValue(true);
  return signal;
}

QUrl IncomingCallListener::cardUrl()
{
  return QUrl(u"qrc:/Quorel/Features/Calls/IncomingCallCard.qml"_s);
}

IncomingCallListener::IncomingCallListener(Scope& scope, QObject* parent)
    : QObject(parent)
    , scope_(scope)
    , timeout_(scope.read(clockProvider).createTimer())
{
  timeout_->setSingleShot(true);
  connect(&scope_, &Scope::invalidated, this, [this](const ProviderBase* provider) {
    if (provider != &repositoryProvider)
      return;
    // The old account's frames stop here; the new account (or none) is read on the next
    // turn, outside the change.
    attach(nullptr);
    QTimer::singleShot(0, this, &IncomingCallListener::attachCurrent);
  });
  connect(&scope_, &Scope::disposing, this, [this] { attach(nullptr); });
  // The window's one call controller outlives the accounts: its ends are heard once.
  connect(&scope_.read(callControllerProvider), &CallController::ended, this,
          &IncomingCallListener::reportEnd);
  QTimer::singleShot(0, this, &IncomingCallListener::attachCurrent);
}

IncomingCallListener::~IncomingCallListener()
{
  if (ringing_ && ringingOn_)
    ringingOn_->stopRing();
  // A card left behind would answer nobody.
  if (card_) {
    disconnect(card_.data(), nullptr, this, nullptr);
    card_->close();
  }
}

void IncomingCallListener::attachCurrent()
{
  if (scope_.isLive())
    attach(&scope_.read(repositoryProvider));
}

void IncomingCallListener::attach(AccountRepository* account)
{
  subscription_ = std::make_unique<QObject>();
  caller_.reset();
  repo_ = account ? account->get() : nullptr;
  if (!repo_)
    return;
  connect(repo_, &ChatRepository::callSignal, subscription_.get(),
          [this](const QJsonObject& frame) { onSignal(frame); });
}

bool IncomingCallListener::hasContext() const
{
  return scope_.isLive() && scope_.read(rootNavigatorProvider).depth() > 0;
}

Sounds* IncomingCallListener::sounds() const
{
  return scope_.isLive() ? &scope_.read(soundsProvider) : nullptr;
}

void IncomingCallListener::onSignal(const QJsonObject& frame)
{
  if (!hasContext())
    return;
  const std::optional<CallSignal> signal = readCallSignal(frame);
  if (!signal)
    return;
  // This user's own call rings the others, not this window.
  if (repo_ && signal->from && *signal->from == repo_->myId())
    return;
  if (signal->kind == CallSignal::Kind::end) {
    // The card itself closes, not whatever lies above it by now.
    if (ringing_ && signal->room == room_ && card_)
      scope_.read(rootNavigatorProvider).removeAlone(card_, false);
    return;
  }
  if (ringing_)
    return;
  ring(*signal);
}

void IncomingCallListener::ring(const CallSignal& signal)
{
  ringing_ = true;
  room_ = signal.room;
  if (Sounds* tones = sounds()) {
    ringingOn_ = tones;
    tones->startRing();
  }
  const qint64 room = signal.room;
  disconnect(timeout_.get(), &ClockTimer::timeout, this, nullptr);
  connect(timeout_.get(), &ClockTimer::timeout, this, [this, room] {
    if (ringing_ && room_ == room && card_ && hasContext())
      card_->close(false);
  });
  timeout_->start(kRingMs);

  auto route = NavRoute::make(
      NavRoute::Kind::Overlay, cardUrl(),
      {{u"name"_s, signal.fromName},
       {u"userId"_s, double(signal.from.value_or(0))},
       {u"video"_s, signal.video},
       {u"avatarUrl"_s, QString()}},
      {{u"barrier"_s, QColor(0, 0, 0, 140)}, {u"enterMs"_s, 220}, {u"enterScale"_s, 0.92}});
  route->setName(u"incoming-call"_s);
  route->setKey(u"incoming-call"_s);
  route->setDismissible(false);
  card_ = scope_.read(rootNavigatorProvider).push(std::move(route));
  connect(card_.data(), &NavRoute::closed, this, [this, room](const QVariant& result) {
    cardClosed(room, result.isValid() && result.toBool());
  });
  if (signal.from && repo_)
    caller_ = scope_.read(userProvider, *signal.from);
  readCaller();
}

// The picture of the caller's row, made absolute against the account's own server (the
// picture's loader sends the account's token only there).
void IncomingCallListener::readCaller()
{
  db::Watch<std::optional<db::User>>* watch = caller_ ? caller_->watch() : nullptr;
  if (!watch)
    return;
  watch->subscribe(this, [this, watched = caller_.get()](const std::optional<db::User>& row) {
    if (!card_ || caller_.get() != watched)
      return;
    const QString url =
        row && row->avatarUrl && repo_ ? repo_->absolute(*row->avatarUrl) : QString();
    QVariantMap properties = card_->properties();
    if (properties.value(u"avatarUrl"_s).toString() == url)
      return;
    properties.insert(u"avatarUrl"_s, url);
    card_->setProperties(properties);
  });
}

void IncomingCallListener::cardClosed(qint64 room, bool accepted)
{
  timeout_->stop();
  if (ringingOn_)
    ringingOn_->stopRing();
  ringingOn_.clear();
  ringing_ = false;
  room_ = 0;
  card_.clear();
  caller_.reset();
  emit answered(room, accepted);
  // Joined without ringing the others and with the camera off, also for a video call.
  if (accepted && hasContext())
    scope_.read(routerProvider).go(u"/call/"_s + QString::number(room));
}

void IncomingCallListener::reportEnd(CallEnd end)
{
  if (!hasContext())
    return;
  const S& s = scope_.read(languageProvider).s();
  const QString text = end == CallEnd::movedElsewhere
                           ? s.t(u"The call moved to another window or device."_s,
                                 u"تماس به پنجره یا دستگاه دیگری منتقل شد."_s)
                           : s.t(u"The call was disconnected."_s, u"ارتباط تماس قطع شد."_s);
  scope_.read(toastsProvider).show(text);
}

} // namespace quorel
