/*
 * Links a push client to one account: start() sets up the client, passes on the launching
 * notification, asks for permission and registers the device token through the Registration
 * callback. Opened notifications go through tap(), which turns their text data into a PushTap for
 * the tapped signal. The waits for the launching notification and for the token are bounded by
 * within(). The service can be destroyed or disposed at a suspension, so start() checks for both
 * before its next step.
 */
#include "platform/push_service.h"

#include "base/log.h"
#include "base/shared_result.h"
#include "chat/api/account_api.h"
#include "net/http_client.h"

#include <QPointer>

namespace quorel {

namespace {

/// The task's value, or none when it takes longer than `ms` on `clock`.
template <typename T>
QCoro::Task<std::optional<T>> within(QCoro::Task<std::optional<T>> task, Clock& clock, int ms)
{
  using Result = SharedResult<std::optional<T>>;
  // Held by shared_ptr because the task may finish long after the timeout has let this coroutine
  // return; its late answer then still has somewhere to go.
  auto result = std::make_shared<Result>();
  const std::unique_ptr<ClockTimer> timer = clock.createTimer();
  timer->setSingleShot(true);
  QObject::connect(timer.get(), &ClockTimer::timeout, timer.get(),
                   [result] { result->setValue(std::nullopt); });
  timer->start(ms);
  [](QCoro::Task<std::optional<T>> t, std::shared_ptr<Result> r) -> QCoro::Task<> {
    try {
      r->setValue(co_await std::move(t));
    } catch (...) {
      // Passed on, so that a failure of the task reaches the caller of within() instead of being
      // lost in this detached coroutine.
      r->setError(std::current_exception());
    }
  }(std::move(task), result);
  typename Result::Awaiter waiting{result};
  std::optional<T> value = co_await waiting;
  co_return value;
}

QString describe(const std::exception& e)
{
  if (const auto* api = dynamic_cast<const ApiError*>(&e))
    return api->describe();
  return QString::fromUtf8(e.what());
}

} // namespace

QString pushPlatform()
{
#if defined(Q_OS_MACOS)
  return QStringLiteral("macOS");
#else
  return QStringLiteral("Linux");
#endif
}

QCoro::Task<> registerPushToken(HttpClient& client, QString platform, QString token)
{
  co_await AccountApi(client).registerPush(platform, token);
}

PushService::PushService(Registration registration, PushMessaging& messaging, Clock& clock,
                         QObject* parent)
    : QObject(parent)
    , registration_(std::move(registration))
    , messaging_(&messaging)
    , clock_(clock)
{}

PushService::~PushService()
{
  dispose();
}

void PushService::dispose()
{
  disposed_ = true;
  QObject::disconnect(opened_);
  QObject::disconnect(refreshed_);
}

void PushService::tap(const QVariantMap& data)
{
  bool ok = false;
  // Numbers arrive as text: room "42", type "post" and seq "7" give roomId 42 and seq 7. Without a
  // readable room nothing is emitted, while a bad seq only leaves seq empty.
  const qint64 room = data.value(QStringLiteral("room")).toString().toLongLong(&ok);
  if (!ok || disposed_)
    return;
  PushTap t;
  t.roomId = room;
  const QString type = data.value(QStringLiteral("type")).toString();
  t.call = type == QLatin1String("call");
  if (type == QLatin1String("post")) {
    bool seqOk = false;
    const qint64 seq = data.value(QStringLiteral("seq")).toString().toLongLong(&seqOk);
    if (seqOk)
      t.seq = seq;
  }
  t.code = data.value(QStringLiteral("code")).toString();
  emit tapped(t);
}

QCoro::Task<> PushService::registerToken(QString token)
{
  QPointer<PushService> self(this);
  co_await registration_(pushPlatform(), std::move(token));
  if (self)
    self->registered_ = true;
}

QCoro::Task<> PushService::start()
{
  if (starting_ || started_ || disposed_ || !messaging_)
    co_return;
  // Set before the first suspension, so a second start() during initialize() returns at once. It
  // is cleared even when push is unavailable, so start() may be tried again later.
  starting_ = true;
  QPointer<PushService> self(this);
  QPointer<PushMessaging> messaging = messaging_;
  const bool available = co_await messaging->initialize();
  if (!self || !messaging || self->disposed_)
    co_return;
  starting_ = false;
  if (!available)
    co_return;
  started_ = true;

  try {
    // Connected before initialMessage() is awaited, so a notification opened during that wait
    // still becomes a tap.
    opened_ = connect(messaging, &PushMessaging::messageOpened, this, &PushService::tap);
    const std::optional<QVariantMap> launchedBy =
        co_await within(messaging->initialMessage(), clock_, initialMessageWaitMs);
    if (!self || !messaging || self->disposed_)
      co_return;
    if (launchedBy)
      tap(*launchedBy);
    co_await messaging->requestPermission();
    if (!self || !messaging || self->disposed_)
      co_return;
    co_await messaging->setForegroundPresentation();
    if (!self || !messaging || self->disposed_)
      co_return;

    refreshed_ =
        connect(messaging, &PushMessaging::tokenRefreshed, this, [this](const QString& token) {
          // A failed registration of a refreshed token is left for the next.
          [](QPointer<PushService> self, QString token) -> QCoro::Task<> {
            try {
              co_await self->registerToken(std::move(token));
            } catch (const std::exception&) {
            }
          }(this, token);
        });

    // If no token comes in time nothing is registered now, but the connection above stays and can
    // register one that is refreshed later.
    const std::optional<QString> token = co_await within(messaging->token(), clock_, tokenWaitMs);
    if (!self || self->disposed_)
      co_return;
    if (token)
      co_await registerToken(*token);
  } catch (const std::exception& e) {
    logFailure(u"push registration failed: ", describe(e));
  }
}

} // namespace quorel
