#pragma once

// The application side of the menu-bar item: its menu texts, tooltip and unread count, sent
// to the host over the "quorel/tray" channel.
//
//   auto& tray = scope.read(trayItemProvider);
//   tray.setup(u"Open Quorel"_s, u"Quit Quorel"_s, u"Quorel"_s);  // again only when changed
//   tray.setCount(unread);                                        // held until setup is done
//
// A setup that completes clears the last count sent and sends the latest count asked for, so
// every setup (a change of language, say) is followed by one "setCount" with the current count.
// Errors of the host are ignored; a host that does not serve "setup" leaves it undone.

#include "base/method_channel.h"
#include "base/scope.h"

#include <QString>

#include <optional>

namespace quorel {

class TrayItem
{
public:
  explicit TrayItem(MethodChannels& channels);

  void setup(const QString& open, const QString& quit, const QString& toolTip);
  void setCount(qint64 count);
  /// Room windows have no tray item: from then on both calls do nothing.
  void setRoomWindow() { roomWindow_ = true; }

private:
  void send(qint64 count);

  MethodChannels& channels_;
  QString setupKey_;
  bool setupDone_ = false;
  /// The count last asked for: held until setup is done, resent after every setup.
  qint64 wanted_ = 0;
  std::optional<qint64> lastCount_;
  bool roomWindow_ = false;
};

extern const Provider<TrayItem> trayItemProvider;
} // namespace quorel
