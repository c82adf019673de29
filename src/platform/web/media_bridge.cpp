/*
 * Passes each message of the page on unchanged to the receiver given at construction; without a
 * receiver it is dropped.
 */
#include "platform/web/media_bridge.h"

namespace quorel {

MediaBridge::MediaBridge(Receiver receiver, QObject* parent)
    : QObject(parent)
    , receiver_(std::move(receiver))
{}

void MediaBridge::post(const QString& origin, const QString& key, const QJsonValue& message)
{
  if (receiver_)
    receiver_(origin, key, message);
}

} // namespace quorel
