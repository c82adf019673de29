/*
 * Answers each push request at once with nothing: initialize() gives false and the optional
 * results are empty, so a caller that checks initialize() stops there. The provider hands out this
 * client.
 */
#include "platform/push_messaging.h"

namespace quorel {

QCoro::Task<bool> UnavailablePushMessaging::initialize()
{
  co_return false;
}

QCoro::Task<> UnavailablePushMessaging::requestPermission()
{
  co_return;
}

QCoro::Task<> UnavailablePushMessaging::setForegroundPresentation()
{
  co_return;
}

QCoro::Task<std::optional<QVariantMap>> UnavailablePushMessaging::initialMessage()
{
  co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> UnavailablePushMessaging::token()
{
  co_return std::nullopt;
}

const Provider<PushMessaging> pushMessagingProvider{
    [](Scope&) { return std::make_unique<UnavailablePushMessaging>(); }, "pushMessaging"};

} // namespace quorel
