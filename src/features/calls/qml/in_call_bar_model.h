#pragma once

// The in-call bar: the green strip over the home screen (and under a chat's header on a narrow
// window) while this window is in a room call. It shows the room's title and the running time
// ("Connecting…" until the call connects, and for a failed call until Hang up), and offers the
// microphone (not in a listen-only call), Hang up and the way back to the call page.
//
//   InCallBarModel { id: bar }
//   height: bar.shown ? 40 : 0
//   Text { text: bar.line }            // redrawn every second while a call exists
//   onClicked: bar.open()              // "/call/<room>": the running call is not joined again
//
// The one-second timer runs only while the window has a call.

#include "base/clock.h"
#include "base/screen_model.h"
#include "chat/chat_providers.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorel {

class CallController;

class InCallBarModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The window has a call (joining, connected or failed).
  Q_PROPERTY(bool shown READ shown NOTIFY changed)
  /// "<room title> • <running time> • Return to call".
  Q_PROPERTY(QString line READ line NOTIFY ticked)
  Q_PROPERTY(bool listenOnly READ listenOnly NOTIFY changed)
  Q_PROPERTY(bool mic READ mic NOTIFY changed)

public:
  explicit InCallBarModel(QObject* parent = nullptr);
  ~InCallBarModel() override;

  void attach(Scope& scope) override;

  bool shown() const;
  QString line() const;
  bool listenOnly() const;
  bool mic() const;
  /// The running one-second timer, or none (tests look at it).
  ClockTimer* timer() const { return tick_.get(); }

  /// Back to the call's page.
  Q_INVOKABLE void open();
  Q_INVOKABLE void toggleMic();
  Q_INVOKABLE void hangUp();

signals:
  void ticked();

private:
  void callChanged();
  void watchRoom(qint64 roomId);
  void readTitle();

  QPointer<CallController> call_;
  qint64 watchedRoom_ = 0;
  QString title_;
  std::shared_ptr<Watched<std::optional<db::Room>>> row_;
  std::unique_ptr<ClockTimer> tick_;
};

} // namespace quorel
