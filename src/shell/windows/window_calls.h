#pragma once

// What the application asks of its own native window, over the window's "quorel/window"
// channel: full screen, the front, the title; and the host's word that the window left full
// screen. Calls never wait and ignore the host's answer: a host that fails or does not serve
// a method changes nothing here.
//
//   WindowCalls& window = scope.read(windowCallsProvider);
//   window.setOwnWindowTitle(u"Shop"_s);               // "Shop - Quorel"
//   window.onPlatformFullscreenExit([&] { ... });      // replaces the handler set before

#include "base/scope.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace quorel {

class MethodChannel;
class MethodChannels;

class WindowCalls : public QObject
{
  Q_OBJECT
public:
  explicit WindowCalls(MethodChannels& channels, QObject* parent = nullptr);

  /// "setFullScreen" with `on`.
  void setPlatformFullscreen(bool on);
  /// "activate": the window comes back from the dock and to the front.
  void activateOwnWindow();
  /// "setTitle" with `title` followed by " - Quorel", or "Quorel" for an empty title.
  void setOwnWindowTitle(const QString& title);
  /// Runs `handler` each time the host says the window left full screen ("fullScreenExited");
  /// the host's other calls on the channel are not heard. Replaces the handler set before; an
  /// empty one hears nothing.
  void onPlatformFullscreenExit(std::function<void()> handler);

private:
  void call(const QString& method, const QVariant& argument = {});

  QPointer<MethodChannel> channel_;
  std::function<void()> fullscreenExit_;
};

/// The window calls of this window.
extern const Provider<WindowCalls> windowCallsProvider;

} // namespace quorel
