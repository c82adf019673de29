#include "shell/windows/window_calls.h"

#include "base/method_channel.h"
#include "shell/room_window.h"

using namespace Qt::StringLiterals;

namespace quorel {

WindowCalls::WindowCalls(MethodChannels& channels, QObject* parent)
    : QObject(parent)
    , channel_(&channels.channel(channel_names::window))
{
  connect(channel_, &MethodChannel::received, this, [this](const QString& method, const QVariant&) {
    if (method != u"fullScreenExited" || !fullscreenExit_)
      return;
    // A copy: the handler may install another one while it runs.
    const std::function<void()> handler = fullscreenExit_;
    handler();
  });
}

void WindowCalls::setPlatformFullscreen(bool on)
{
  call(u"setFullScreen"_s, on);
}

void WindowCalls::activateOwnWindow()
{
  call(u"activate"_s);
}

void WindowCalls::setOwnWindowTitle(const QString& title)
{
  call(u"setTitle"_s, ownWindowTitle(title));
}

void WindowCalls::onPlatformFullscreenExit(std::function<void()> handler)
{
  fullscreenExit_ = std::move(handler);
}

void WindowCalls::call(const QString& method, const QVariant& argument)
{
  // The answer tells nothing the caller acts on: not served, or done.
  if (channel_)
    channel_->invoke(method, argument);
}

const Provider<WindowCalls> windowCallsProvider{
    [](Scope& s) { return std::make_unique<WindowCalls>(s.read(methodChannelsProvider)); },
    "windowCalls"};

} // namespace quorel
