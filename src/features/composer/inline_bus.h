#pragma once

// Inline queries handed to a room's composer from anywhere in the window: a bot message's
// switch-inline button puts "@" + the bot's name + " " + the query for a room; that room's
// composer takes it when it starts, or at once when it is open (`queued`).
//
//   scope.read(inlineBusProvider).put(roomId, u"@shopbot shoes"_s);
//   if (const auto text = bus.take(roomId)) field.setText(*text);

#include "base/scope.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

namespace quorel {

/// Inline queries on their way to a room's composer: kept until that room's composer takes
/// them, and announced at once to a composer that is open.
class InlineBus : public QObject
{
  Q_OBJECT
public:
  using QObject::QObject;

  /// Keeps `text` for the composer of `roomId` (a newer text replaces an untaken one).
  void put(qint64 roomId, const QString& text);
  /// The text kept for `roomId`, now taken; none when there is none.
  std::optional<QString> take(qint64 roomId);
  /// The text kept for `roomId`, left in place.
  std::optional<QString> pending(qint64 roomId) const;

signals:
  void queued(qint64 roomId, const QString& text);

private:
  QHash<qint64, QString> pending_;
};

extern const Provider<InlineBus> inlineBusProvider;

} // namespace quorel
