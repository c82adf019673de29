#pragma once

// ConnectionState: what the connection banner shows of one realtime client.
//
// It delivers `online` at once and then follows the client with a grace period: `connecting`
// is delivered only when the client has been connecting for 3 s, `online` the moment the link
// is up again. Without a client it delivers nothing.
//
//   ConnectionState& state = scope.read(connectionProvider);
//   connect(&state, &ConnectionState::delivered, this, [](ConnectionStatus s) { ... });

#include "base/clock.h"
#include "net/realtime/realtime_client.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace quorel {

class ConnectionState : public QObject
{
  Q_OBJECT
  Q_PROPERTY(bool connecting READ connecting NOTIFY deliveredChanged)
  Q_PROPERTY(bool hasValue READ hasValue NOTIFY deliveredChanged)

public:
  static constexpr int graceMs = 3'000;

  /// Follows `client`; none yields an empty stream.
  ConnectionState(RealtimeClient* client, Clock& clock, QObject* parent = nullptr);
  ~ConnectionState() override;

  /// The last delivered value, none before the first.
  std::optional<ConnectionStatus> value() const { return last_; }
  bool hasValue() const { return last_.has_value(); }
  bool connecting() const { return last_ == ConnectionStatus::Connecting; }

signals:
  void delivered(quorel::ConnectionStatus status);
  void deliveredChanged();

private:
  void feed(ConnectionStatus status);
  void deliver(ConnectionStatus status);

  QPointer<RealtimeClient> client_;
  std::unique_ptr<ClockTimer> grace_;
  std::optional<ConnectionStatus> last_;
};

} // namespace quorel
