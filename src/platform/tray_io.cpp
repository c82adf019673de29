/*
 * Sends the tray's texts and unread count to the host, skipping repeats. Counts that arrive before
 * a served setup() are remembered, and setup() sends the latest one.
 */
#include "platform/tray_io.h"

#include "base/method_channel.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace quorel {

TrayItem::TrayItem(MethodChannels& channels)
    : channels_(channels)
{}

void TrayItem::setup(const QString& open, const QString& quit, const QString& toolTip)
{
  if (roomWindow_)
    return;
  const QString key = open + u'|' + quit + u'|' + toolTip;
  if (key == setupKey_)
    return;
  // Remembered before the call, so a host that does not serve "setup" is not asked again with the
  // same texts.
  setupKey_ = key;
  const MethodResult result =
      channels_.channel(channel_names::tray)
          .invoke(u"setup"_s,
                  QVariantMap{{u"open"_s, open}, {u"quit"_s, quit}, {u"tooltip"_s, toolTip}});
  if (!result.implemented)
    return;
  setupDone_ = true;
  // The host answers at once, so the count to resend is the latest one asked for.
  lastCount_.reset();
  setCount(wanted_);
}

void TrayItem::setCount(qint64 count)
{
  if (roomWindow_)
    return;
  wanted_ = count;
  if (!setupDone_)
    return;
  if (lastCount_ == count)
    return;
  // Empty until the first send, so even a count of 0 goes out once.
  lastCount_ = count;
  send(count);
}

void TrayItem::send(qint64 count)
{
  channels_.channel(channel_names::tray).invoke(u"setCount"_s, QVariantMap{{u"count"_s, count}});
}

const Provider<TrayItem> trayItemProvider{
    [](Scope& scope) { return std::make_unique<TrayItem>(scope.read(methodChannelsProvider)); },
    "trayItem"};

} // namespace quorel
