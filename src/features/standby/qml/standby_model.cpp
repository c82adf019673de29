/*
 * Follows the current account's realtime client and derives one flag from it. An account change
 * leads to follow(), a client signal to update(), and update() alone writes shown_.
 */
#include "features/standby/qml/standby_model.h"

#include "account/account_slot.h"
#include "audio/audio_controller.h"
#include "base/qml_scope.h"
#include "base/scope.h"
#include "net/realtime/realtime_client.h"

#include <QQmlEngine>
#include <QTimer>

namespace quorel {

StandbyModel::StandbyModel(QObject* parent)
    : QObject(parent)
{}

StandbyModel::~StandbyModel() = default;

void StandbyModel::componentComplete()
{
  // A scope attached by hand before completion wins; attaching again would connect the account
  // signal twice.
  if (!scope_) {
    if (Scope* scope = maybeScopeOf(qmlEngine(this)))
      attach(*scope);
  }
}

void StandbyModel::attach(Scope& scope)
{
  scope_.attach(scope);
  connect(&scope.read(accountSlotProvider), &AccountSlot::changed, this, &StandbyModel::follow);
  follow();
}

void StandbyModel::follow()
{
  // The old client's connections go first, or a previous account's link would still drive
  // update().
  disconnect(standbyConnection_);
  disconnect(endedConnection_);
  const AccountSlot* slot = scope_.read(accountSlotProvider);
  client_ = slot ? slot->realtime() : nullptr;
  if (client_) {
    standbyConnection_ =
        connect(client_, &RealtimeClient::standbyChanged, this, &StandbyModel::update);
    endedConnection_ = connect(client_, &RealtimeClient::ended, this, &StandbyModel::update);
  }
  update();
}

void StandbyModel::update()
{
  const bool shown = client_ && !client_->isClosed() && client_->standby();
  // activate() and the client's own signal both land here; the second finds nothing changed and
  // emits nothing.
  if (shown == shown_)
    return;
  shown_ = shown;
  emit shownChanged();
  // Once the cover is drawn, nothing of this window plays on.
  if (shown_)
    QTimer::singleShot(0, this, &StandbyModel::stopAudio);
}

void StandbyModel::stopAudio()
{
  // Runs an event-loop turn later, so shown_ is tested again: the cover may have gone meanwhile.
  if (AudioController* audio = scope_.read(audioProvider); audio && shown_)
    audio->stop();
}

void StandbyModel::activate()
{
  if (!client_ || client_->isClosed() || !client_->standby())
    return;
  client_->activate();
  // The client says so too; the cover must not wait for it.
  update();
}

} // namespace quorel
