/*
 * Turns the client's raw status signal into delivered values: Online passes through feed at once,
 * while Connecting has to outlast the grace timer, whose handler asks the client again before
 * delivering.
 */
#include "net/realtime/connection_state.h"

namespace quorel {

ConnectionState::ConnectionState(RealtimeClient* client, Clock& clock, QObject* parent)
    : QObject(parent)
    , client_(client)
{
  if (!client)
    return;
  grace_ = clock.createTimer();
  grace_->setSingleShot(true);
  connect(grace_.get(), &ClockTimer::timeout, this, [this] {
    if (client_ && client_->currentStatus() == ConnectionStatus::Connecting &&
        last_ != ConnectionStatus::Connecting)
      deliver(ConnectionStatus::Connecting);
  });
  deliver(ConnectionStatus::Online);
  connect(client, &RealtimeClient::status, this, &ConnectionState::feed);
  feed(client->currentStatus());
}

ConnectionState::~ConnectionState() = default;

void ConnectionState::feed(ConnectionStatus status)
{
  if (status == ConnectionStatus::Online) {
    grace_->stop();
    if (last_ != ConnectionStatus::Online)
      deliver(ConnectionStatus::Online);
    return;
  }
  // Repeated Connecting reports leave a running timer alone, so the 3 s count from the first of
  // them and retries cannot push the delivery back.
  if (!grace_->isActive())
    grace_->start(graceMs);
}

void ConnectionState::deliver(ConnectionStatus status)
{
  last_ = status;
  emit delivered(status);
  emit deliveredChanged();
}

} // namespace quorel
