/*
 * Listens to the current account's repository and the application's state, and turns what arrives
 * into sounds, notifications, banners, toasts and navigation. New messages go through the batcher
 * to announce(), which looks up each room, builds the alerts and has planBatch choose how they
 * show. Explore activity skips the batcher and goes straight to showBanner(). A change of account
 * replaces the whole set of repository connections, while the batcher, the timer and the banner
 * live as long as the notifier.
 */
#include "features/notifications/qml/message_notifier.h"

#include "account/account_slot.h"
#include "audio/sounds.h"
#include "base/log.h"
#include "base/method_channel.h"
#include "base/preferences.h"
#include "chat/repository_provider.h"
#include "chat/sealed_bodies.h"
#include "chat/secret/secret.h"
#include "features/chat/bot_presses.h"
#include "features/screenlock/screen_lock.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "net/pids/pids.h"
#include "platform/push_service.h"
#include "shell/route_facts.h"
#include "shell/windows/mini_app_launch.h"
#include "text/message_markup.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QTimer>
#include <QUrl>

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
  if (system_) {
    // The payload is the room id as text, so a note for room 7 opens "/rooms/7".
    connect(system_.get(), &SystemNotifications::tapped, this, [this](const QString& payload) {
      // Bring the window forward, then open the room.
      scope_.read(methodChannelsProvider).channel(channel_names::window).invoke(u"activate"_s);
      open(u"/rooms/"_s + payload);
    });
    system_->initialize([this, alive = std::weak_ptr<bool>(alive_)](bool ok, const QString& e) {
      if (alive.expired())
        return;
      // Until this is set, planBatch is told that the service is unavailable and picks the banner.
      systemReady_ = ok;
      if (!ok)
        qDebug("%s", qPrintable(redactSecrets(u"local notifications unavailable: "_s + e)));
    });
  }
}

// An announce() still waiting for a database lookup holds a copy of this flag; false tells it to
// stop before it touches a member.
MessageNotifier::~MessageNotifier()
{
  *alive_ = false;
}

void MessageNotifier::followAccount()
{
  connect(&scope_, &Scope::invalidated, this, [this](const ProviderBase* provider) {
    if (provider != &repositoryProvider)
      return;
    // The old repository is let go at once, so none of its events are handled between the change
    // and the deferred attachCurrent().
    attach(nullptr);
    // A new account (or none): its repository is read on the next turn, outside the change.
    QTimer::singleShot(0, this, &MessageNotifier::attachCurrent);
  });
  QTimer::singleShot(0, this, &MessageNotifier::attachCurrent);
  // The signal reports only later changes, so the present state is read once by hand.
  onApplicationState(QGuiApplication::applicationState());
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
          &MessageNotifier::onApplicationState);
}

void MessageNotifier::attachCurrent()
{
  // This runs from a zero timer, and the scope may have been disposed since it was set.
  if (!scope_.isDisposed())
    attach(&scope_.read(repositoryProvider));
}

void MessageNotifier::attach(AccountRepository* account)
{
  // Replacing the context object destroys the old one, and Qt then drops the connections made with
  // it. Attaching again therefore never delivers an event twice.
  subscriptions_ = std::make_unique<QObject>();
  repo_ = account ? account->get() : nullptr;
  if (!repo_) {
    // An empty function means that no room is locked; announce() tests for it before calling.
    locked_ = {};
    return;
  }
  QObject* context = subscriptions_.get();
  connect(repo_, &ChatRepository::notification, context,
          [this](const QJsonObject& event) { onMessage(event); });
  connect(repo_, &ChatRepository::callbackAnswer, context,
          [this](const QJsonObject& answer) { onCallbackAnswer(answer); });
  connect(repo_, &ChatRepository::exploreActivity, context,
          [this](const QJsonObject& data) { onExploreActivity(data); });
  if (PushService* push = account->push())
    connect(push, &PushService::tapped, context, [this](const PushTap& tap) { onPushTap(tap); });
  // Locked chats hide their content, whether or not they were opened in this run.
  locked_ = [repo = repo_](qint64 room) { return repo && repo->roomLocks().contains(room); };
}

void MessageNotifier::onApplicationState(Qt::ApplicationState state)
{
  // Inactive, visible but without focus, is not in front: messages then go to system notifications
  // if the service is ready, although the repository is still told that the window is visible.
  inFront_ = state == Qt::ApplicationActive;
  if (!repo_)
    return;
  const bool visible = state == Qt::ApplicationActive || state == Qt::ApplicationInactive;
  ignoreFailure(repo_->setVisible(visible));
  // Going to the background re-arms the chat locks in the repository itself
  // (relockInBackground).
  if (state == Qt::ApplicationActive) {
    repo_->realtime().resume();
    ignoreFailure(repo_->refreshOnline());
  }
}

void MessageNotifier::onCallbackAnswer(const QJsonObject& answer)
{
  const QString url = answer.value(u"url"_s).toString();
  const QJsonValue bot = answer.value(u"bot"_s);
  // A link or an app opens only in answer to a press of that bot's button in this window a
  // moment ago; any other answer shows its text alone.
  const bool pressed =
      (url.startsWith(u"https://"_s) || url.startsWith(u"http://"_s)) &&
      scope_.read(botPressesProvider)
          .takeAnswer(bot.isDouble() ? std::optional(bot.toInteger()) : std::nullopt);
  if (pressed) {
    if (bot.isDouble())
      openMiniApp(scope_, {.botId = bot.toInteger(),
                           .url = url,
                           .botName = answer.value(u"bot_name"_s).toString(),
                           .roomId = std::nullopt,
                           .from = MiniAppFrom::inlineButton});
    else
      QDesktopServices::openUrl(QUrl(url));
  }
  const QString text = answer.value(u"text"_s).toString();
  if (text.isEmpty())
    return;
  if (answer.value(u"alert"_s).toBool())
    scope_.read(rootNavigatorProvider)
        .push(NavRoute::make(NavRoute::Kind::Dialog,
                             QUrl(u"qrc:/Quorel/Features/Notifications/AnswerDialog.qml"_s),
                             {{u"message"_s, text}}));
  else
    scope_.read(toastsProvider).show(text);
}

void MessageNotifier::onExploreActivity(const QJsonObject& data)
{
  const QJsonValue room = data.value(u"room_id"_s);
  const QJsonValue seq = data.value(u"seq"_s);
  // Room and sequence number form the post's address, so an event lacking either as a JSON number
  // is dropped whole.
  if (!room.isDouble() || !seq.isDouble())
    return;
  scope_.read(pidsProvider)
      .post(room.toInteger(), seq.toInteger(), data.value(u"code"_s).toString());
  // Shown whether or not the window is in front. The route passed last makes a tap open the post
  // instead of the room.
  showBanner(room.toInteger(), data.value(u"title"_s).toString(),
             text::plainText(data.value(u"text"_s).toString()), QString(),
             scope_.read(routeFactsProvider).postPath(room.toInteger(), seq.toInteger()));
}

// For room 7 a call opens "/call/7". With seq 12 the path is "/post/7/12", or "/post/ab" if the
// code is "ab"; with neither call nor seq it is "/rooms/7". The call is tested first and wins over
// a seq.
void MessageNotifier::onPushTap(const PushTap& tap)
{
  const QString room = QString::number(tap.roomId);
  if (tap.call)
    open(u"/call/"_s + room);
  else if (tap.seq)
    open(u"/post/"_s + (tap.code.isEmpty() ? room + u'/' + QString::number(*tap.seq) : tap.code));
  else
    open(u"/rooms/"_s + room);
}

void MessageNotifier::onMessage(const QJsonObject& event)
{
  batcher_.add(NewMessageEvent::fromJson(event));
}

// The event is taken by value, so the plain text goes into this copy and the caller's event keeps
// its sealed body.
NewMessageEvent openSealed(NewMessageEvent event, const SealedBodies* secrets)
{
  // A secret chat's body arrives sealed; its plain text is in the secret store's memory once
  // the message was stored.
  const QString body = event.message.value(u"body"_s).toString();
  if (!secrets || !SealedBodies::isSealed(body))
    return event;
  if (const std::optional<QString> plain = secrets->cachedPlain(event.room, body))
    event.message.insert(u"body"_s, *plain);
  return event;
}

// The batch is a by-value parameter because the coroutine suspends at each lookup and the sender's
// vector may be gone when it resumes.
QCoro::Task<> MessageNotifier::announce(std::vector<NewMessageEvent> batch)
{
  const std::shared_ptr<bool> alive = alive_;
  if (batch.empty())
    co_return;
  // One sound for the whole batch, however many messages it holds.
  if (scope_.read(preferencesProvider).state().messageSound)
    scope_.read(soundsProvider).message();
  const bool persian = scope_.read(languageProvider).isFa();
  QPointer<db::AppDb> db = scope_.read(accountSlotProvider).db();
  std::vector<Alert> alerts;
  for (const NewMessageEvent& event : batch) {
    std::optional<RoomFacts> facts;
    if (db) {
      try {
        auto lookup = db->room(event.room);
        const std::optional<db::Room> room = co_await lookup;
        // The notifier may have been destroyed during the wait, so the flag is checked through the
        // local copy before any member is used.
        if (!*alive)
          co_return;
        if (room)
          facts = RoomFacts{room->type, room->name, room->peerName.value_or(QString()),
                            room->avatarUrl.value_or(QString()),
                            room->peerAvatarUrl.value_or(QString())};
      } catch (const std::exception& e) {
        // A failed lookup also resumes late and needs the same check. The message is still
        // announced, without room facts, under its author's name.
        if (!*alive)
          co_return;
        logFailure(u"notification room: ", QString::fromUtf8(e.what()));
      }
    }
    // While the screen lock covers the program no alert shows what a message says.
    const bool locked = (locked_ && locked_(event.room)) || ScreenLock::instance(scope_).covered();
    // Fetched anew for each message, since repo_ can change or become null while a lookup is
    // pending.
    const SealedBodies* secrets = repo_ ? repo_->secrets() : nullptr;
    alerts.push_back(alertFor(openSealed(event, secrets), facts, locked, persian));
  }
  // Focus and service state are read after the last lookup, so the plan follows the window as it
  // is now. Notes exist only if system_ was set, which is why the loop below needs no null check.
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
  // A new banner replaces the one on screen; there is no queue. An empty route leaves the choice
  // of path to tapBanner().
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
  // The path is worked out before closeBanner(), which clears the map it is read from.
  const QString route = banner_.value(u"route"_s).toString();
  const QString path = route.isEmpty()
                           ? u"/rooms/"_s + QString::number(banner_.value(u"room"_s).toLongLong())
                           : route;
  closeBanner();
  open(path);
}

void MessageNotifier::closeBanner()
{
  // Reached from the timeout, a tap and the close button. With no banner up it returns without a
  // signal, so a second call is harmless.
  bannerTimer_->stop();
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
      auto notifier = std::make_unique<MessageNotifier>(
          scope, std::make_unique<FreedesktopNotifications>(QDBusConnection::sessionBus()));
      // Whoever reads the provider gets a notifier that already follows the account; the
      // repository itself is attached on a later turn of the event loop.
      notifier->followAccount();
      return notifier;
    },
    "messageNotifier"};

} // namespace quorel
