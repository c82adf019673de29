/*
 * Feeds message events into a batcher and announces each batch it hands back: one sound, then an
 * alert per event, built from the room's database record, and a plan that sorts the alerts into
 * system notes and a banner. Room lookups suspend the announcement, so a shared flag tells it
 * afterwards whether the notifier still exists. A tap on a system note or on the banner ends in
 * the same navigation call. The banner lives in one map, where empty means none is shown.
 */
#include "features/notifications/message_notifier.h"

#include "core/audio/sounds.h"
#include "core/kit/router.h"
#include "core/log.h"
#include "core/method_channel.h"
#include "core/preferences.h"
#include "data/account/account_slot.h"
#include "l10n/language.h"

using namespace Qt::StringLiterals;

namespace quorel {

MessageNotifier::MessageNotifier(Scope& scope, std::unique_ptr<SystemNotifications> system,
                                 QObject* parent)
    : QObject(parent)
    , scope_(scope)
    , system_(std::move(system))
    , batcher_(scope.read(clockProvider))
    , bannerTimer_(scope.read(clockProvider).createTimer())
{
  bannerTimer_->setSingleShot(true);
  connect(bannerTimer_.get(), &ClockTimer::timeout, this, &MessageNotifier::closeBanner);
  connect(&batcher_, &MessageBatcher::batchReady, this,
          [this](const std::vector<NewMessageEvent>& batch) { announce(batch); });
  // Without a system service systemReady_ stays false, and the plan is made as if notifications
  // were unavailable.
  if (system_) {
    connect(system_.get(), &SystemNotifications::tapped, this, [this](const QString& payload) {
      // Bring the window forward, then open the room.
      scope_.read(methodChannelsProvider).channel(channel_names::window).invoke(u"activate"_s);
      open(u"/rooms/"_s + payload);
    });
    system_->initialize([this, alive = std::weak_ptr<bool>(alive_)](bool ok, const QString& e) {
      if (alive.expired())
        return;
      systemReady_ = ok;
      if (!ok)
        qDebug("%s", qPrintable(redactSecrets(u"local notifications unavailable: "_s + e)));
    });
  }
}

// Clearing the flag makes an announcement that is waiting for a lookup stop when it resumes,
// before it touches a member.
MessageNotifier::~MessageNotifier()
{
  *alive_ = false;
}

void MessageNotifier::onMessage(const QJsonObject& event)
{
  batcher_.add(NewMessageEvent::fromJson(event));
}

// The batch is taken by value because the coroutine still reads it after a wait, when the vector
// passed with the signal is gone.
QCoro::Task<> MessageNotifier::announce(std::vector<NewMessageEvent> batch)
{
  // The copy keeps the flag itself readable after the notifier's destruction.
  const std::shared_ptr<bool> alive = alive_;
  if (batch.empty())
    co_return;
  // The sound belongs to the batch: five messages in one window play it once.
  if (scope_.read(preferencesProvider).state().messageSound)
    scope_.read(soundsProvider).message();
  const bool persian = scope_.read(languageProvider).isFa();
  QPointer<db::AppDb> db = scope_.read(accountSlotProvider).db();
  std::vector<Alert> alerts;
  for (const NewMessageEvent& event : batch) {
    std::optional<RoomFacts> facts;
    // Checked for every event, since the database may close during an earlier lookup; the
    // remaining alerts are then made without room facts.
    if (db) {
      try {
        auto lookup = db->room(event.room);
        const std::optional<db::Room> room = co_await lookup;
        if (!*alive)
          co_return;
        if (room)
          facts = RoomFacts{room->type, room->name, room->peerName.value_or(QString()),
                            room->avatarUrl.value_or(QString()),
                            room->peerAvatarUrl.value_or(QString())};
      } catch (const std::exception& e) {
        // A lookup can also fail after the notifier is gone. Otherwise the failure is logged and
        // the event still gets its alert, only without facts.
        if (!*alive)
          co_return;
        logFailure(u"notification room: ", QString::fromUtf8(e.what()));
      }
    }
    const bool locked = locked_ && locked_(event.room);
    alerts.push_back(alertFor(event, facts, locked, persian));
  }
  // The window state is read after the lookups, so what counts is whether the window is in front
  // now, not when the messages came.
  const BatchPlan plan = planBatch(alerts, inFront_, systemReady_ && system_, persian);
  for (const SystemNote& note : plan.notes)
    system_->show(note);
  if (plan.banner)
    showBanner(plan.banner->room, plan.banner->title, plan.banner->text, plan.banner->avatar);
  emit announced();
}

void MessageNotifier::showBanner(qint64 room, const QString& title, const QString& text,
                                 const QString& avatar, const QString& route)
{
  banner_ = QVariantMap{{u"room"_s, room},
                        {u"title"_s, title},
                        {u"text"_s, text},
                        {u"avatar"_s, avatar},
                        {u"route"_s, route}};
  bannerTimer_->start(kBannerMs);
  emit bannerChanged();
}

void MessageNotifier::tapBanner()
{
  if (banner_.isEmpty())
    return;
  // Read before closeBanner() empties the map. With no route of its own, a banner for room 42
  // leads to /rooms/42.
  const QString route = banner_.value(u"route"_s).toString();
  const QString path = route.isEmpty()
                           ? u"/rooms/"_s + QString::number(banner_.value(u"room"_s).toLongLong())
                           : route;
  closeBanner();
  open(path);
}

void MessageNotifier::closeBanner()
{
  bannerTimer_->stop();
  // Closing when nothing is shown sends no change signal.
  if (banner_.isEmpty())
    return;
  banner_.clear();
  emit bannerChanged();
}

void MessageNotifier::open(const QString& path)
{
  appGo(scope_, path);
}

const Provider<MessageNotifier> messageNotifierProvider{
    [](Scope& scope) {
      return std::make_unique<MessageNotifier>(
          scope, std::make_unique<FreedesktopNotifications>(QDBusConnection::sessionBus()));
    },
    "messageNotifier"};

} // namespace quorel
