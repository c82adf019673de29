/*
 * Mirrors the realtime client's standby state into a property for QML. attach() ties it to the
 * account slot, follow() picks the client, and update() recomputes the flag from the client's
 * present state.
 */
#include "features/standby/qml/standby_view.h"

#include "account/account_slot.h"
#include "audio/audio_controller.h"
#include "base/qml_scope.h"
#include "base/scope.h"
#include "net/realtime/realtime_client.h"

#include <QQmlEngine>
#include <QTimer>

namespace quorel {

StandbyView::StandbyView(QObject* parent)
    : QObject(parent)
{}

StandbyView::~StandbyView() = default;

void StandbyView::componentComplete()
{
  if (!scope_) {
    if (Scope* scope = maybeScopeOf(qmlEngine(this)))
      attach(*scope);
  }
}

void StandbyView::attach(Scope& scope)
{
  scope_.attach(scope);
  connect(&scope.read(accountSlotProvider), &AccountSlot::changed, this, &StandbyView::follow);
  follow();
}

void StandbyView::follow()
{
  // On the first call both handles are still empty, and disconnecting them does nothing.
  disconnect(standbyConnection_);
  disconnect(endedConnection_);
  const AccountSlot* slot = scope_.read(accountSlotProvider);
  client_ = slot ? slot->realtime() : nullptr;
  if (client_) {
    standbyConnection_ =
        connect(client_, &RealtimeClient::standbyChanged, this, &StandbyView::update);
    endedConnection_ = connect(client_, &RealtimeClient::ended, this, &StandbyView::update);
  }
  // Needed even without a client: signing out while the cover is up must bring the flag back to
  // false.
  update();
}

void StandbyView::update()
{
  const bool shown = client_ && !client_->isClosed() && client_->standby();
  if (shown == shown_)
    return;
  shown_ = shown;
  emit shownChanged();
  // Once the cover is drawn, nothing of this window plays on.
  if (shown_)
    QTimer::singleShot(0, this, &StandbyView::stopAudio);
}

void StandbyView::stopAudio()
{
  if (AudioController* audio = scope_.read(audioProvider); audio && shown_)
    audio->stop();
}

void StandbyView::activate()
{
  // Repeats the tests of update(), so a late click on a vanished cover leaves the link alone.
  if (!client_ || client_->isClosed() || !client_->standby())
    return;
  client_->activate();
  // The client says so too; the cover must not wait for it.
  update();
}

} // namespace quorel
