#include "base/method_channel.h"

namespace quorel {

MethodChannel::MethodChannel(QString name, QObject* parent)
    : QObject(parent)
    , name_(std::move(name))
{}

void MethodChannel::setHandler(MethodHandler handler)
{
  handler_ = std::move(handler);
}

MethodResult MethodChannel::invoke(const QString& method, const QVariant& argument)
{
  if (!handler_)
    return MethodResult::notImplemented();
  // A copy: the handler may replace itself (or close the window that owns the channel).
  const MethodHandler handler = handler_;
  return handler(method, argument);
}

void MethodChannel::send(const QString& method, const QVariant& argument)
{
  Q_EMIT received(method, argument);
}

MethodChannels::MethodChannels(QObject* parent)
    : QObject(parent)
{}

MethodChannels::~MethodChannels() = default;

MethodChannel& MethodChannels::channel(const QString& name)
{
  if (MethodChannel* existing = channels_.value(name))
    return *existing;
  auto* created = new MethodChannel(name, this);
  channels_.insert(name, created);
  return *created;
}

MethodChannel* MethodChannels::find(const QString& name) const
{
  return channels_.value(name);
}

const Provider<MethodChannels> methodChannelsProvider{
    [](Scope&) { return std::make_unique<MethodChannels>(); }, "methodChannels"};

} // namespace quorel
