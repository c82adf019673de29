/*
 * Turns the application's setup and count calls into what the tray item and the launcher badge
 * show. handle stores the titles before calling show, because refresh reads them from the members.
 * show creates the item once, or notes that it is wanted until availabilityChanged finds a tray
 * host and calls show again.
 */
#include "host/tray.h"

#include "host/channel_args.h"
#include "host/launcher_badge.h"
#include "host/window_channel.h"

using namespace Qt::StringLiterals;

namespace quorel::host {

Tray::Tray(TrayView& view, LauncherBadge& badge, QObject* parent)
    : QObject(parent)
    , view_(view)
    , badge_(badge)
    , openTitle_(u"Open Quorel"_s)
    , quitTitle_(u"Quit Quorel"_s)
{}

MethodResult Tray::handle(const QString& method, const QVariant& argument)
{
  const QVariantMap map = mapArg(argument);
  if (method == u"setup") {
    openTitle_ = stringArg(map.value(u"open"_s), openTitle_);
    quitTitle_ = stringArg(map.value(u"quit"_s), quitTitle_);
    show(stringArg(map.value(u"tooltip"_s), kDefaultTitle));
    return MethodResult::done();
  }
  if (method == u"setCount") {
    setCount(intArg(map.value(u"count"_s), 0));
    return MethodResult::done();
  }
  return MethodResult::notImplemented();
}

bool Tray::canBringBack() const
{
  return installed_ && view_.available();
}

void Tray::show(const QString& toolTipText)
{
  toolTipText_ = toolTipText;
  if (!installed_) {
    if (!view_.available()) {
      waitingForHost_ = true;
      return;
    }
    view_.create();
    installed_ = true;
    waitingForHost_ = false;
  }
  refresh();
}

void Tray::refresh()
{
  view_.setToolTip(toolTip());
  view_.setMenu(openTitle_, quitTitle_);
}

void Tray::setCount(qint64 count)
{
  const QString label = countLabel(count);
  if (installed_) {
    // For 1200 the tooltip gains " 999+" while the badge below receives the full 1200; a count of
    // 0 clears the suffix.
    title_ = label.isEmpty() ? QString() : u" "_s + label;
    view_.setToolTip(toolTip());
  }
  badge_.setCount(count < 1 ? 0 : count);
}

void Tray::openWindow()
{
  Q_EMIT openWindowRequested();
}

void Tray::quit()
{
  // Set before the signal, so a window closed in response already sees hidesMainWindowOnClose as
  // false and is not merely hidden.
  quitting_ = true;
  Q_EMIT quitRequested();
}

void Tray::availabilityChanged()
{
  if (waitingForHost_ && !installed_ && view_.available())
    show(toolTipText_);
}

QString Tray::countLabel(qint64 count)
{
  if (count < 1)
    return {};
  if (count >= 1000)
    return u"999+"_s;
  return QString::number(count);
}

} // namespace quorel::host
