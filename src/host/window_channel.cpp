/*
 * Maps method names and loosely typed arguments to calls on the two window interfaces, keeping no
 * state between calls. Unusable arguments fall back to defaults instead of causing an error, and
 * unknown method names are answered as not implemented.
 */
#include "host/window_channel.h"

#include "host/channel_args.h"

#include <QVariantList>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace quorel::host {

MethodResult handleWindowCall(WindowControl* window, const QString& method,
                              const QVariant& argument)
{
  // A call after the window is gone does nothing, whatever the method.
  if (!window)
    return MethodResult::done();
  if (method == u"setTitle")
    window->setTitle(stringArg(argument, kDefaultTitle));
  else if (method == u"close")
    window->close();
  else if (method == u"setFullScreen") {
    const bool wanted = boolArg(argument, false);
    // Only a real change is passed on, so asking twice for full screen does not set it again.
    if (window->isFullScreen() != wanted)
      window->setFullScreen(wanted);
  } else if (method == u"miniaturize")
    window->minimize();
  else if (method == u"activate")
    window->activate();
  else
    return MethodResult::notImplemented();
  return MethodResult::done();
}

MethodResult handleMultiWindowCall(WindowService& service, const QString& method,
                                   const QVariant& argument)
{
  if (method == u"windows") {
    QVariantList list;
    for (const ExtraWindowInfo& info : service.extraWindows())
      list.append(QVariantMap{{u"id"_s, info.id}, {u"argument"_s, info.argument}});
    return MethodResult::done(list);
  }
  if (method == u"create") {
    const qint64 id = service.createWindow(stringArg(argument, {}));
    // Zero is a valid id and is returned as such; only a negative one becomes null.
    return MethodResult::done(id >= 0 ? QVariant(id) : QVariant());
  }
  if (method == u"show") {
    // The fallback is -1 and not 0, so a call without a usable id cannot bring up window 0.
    const qint64 id = intArg(argument, -1);
    if (id >= 0)
      service.showWindow(id);
    return MethodResult::done();
  }
  return MethodResult::notImplemented();
}

} // namespace quorel::host
