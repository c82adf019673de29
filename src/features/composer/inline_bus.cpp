/*
 * Holds at most one waiting text per room: put() overwrites it and signals, pending() only looks,
 * and take() removes what it returns.
 */
#include "features/composer/inline_bus.h"

namespace quorel {

void InlineBus::put(qint64 roomId, const QString& text)
{
  // Stored before the signal, so a directly connected slot can already take() it.
  pending_.insert(roomId, text);
  emit queued(roomId, text);
}

std::optional<QString> InlineBus::take(qint64 roomId)
{
  const auto found = pending_.constFind(roomId);
  if (found == pending_.constEnd())
    return std::nullopt;
  QString text = *found;
  pending_.erase(found);
  return text;
}

std::optional<QString> InlineBus::pending(qint64 roomId) const
{
  const auto found = pending_.constFind(roomId);
  return found == pending_.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

const Provider<InlineBus> inlineBusProvider{[](Scope&) { return std::make_unique<InlineBus>(); }};

} // namespace quorel
