#pragma once

// The two ways into the location sheet, as bottom sheets of the window's root navigator.
//
//   co_await shareLocation(scope, roomId, parentSeq);        // sends, or the user cancels
//   std::optional<Place> place = co_await pickPlace(scope);  // the point under the pin
//
// shareLocation sends the point under the pin to the room (answering `parentSeq` when given)
// through ChatRepository::sendLocation; its sheet draws its own card and cannot be dragged
// away, so a stray drag on the map never loses the place. pickPlace sends nothing: it answers
// the chosen place, or none when the sheet was closed, dragged down or tapped outside of.

#include "base/scope.h"
#include "features/places/place.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace quorel {

/// The sheets are at most this wide.
inline constexpr int kLocationSheetWidth = 560;

QCoro::Task<> shareLocation(Scope& scope, qint64 roomId, std::optional<qint64> parentSeq);
QCoro::Task<std::optional<Place>> pickPlace(Scope& scope);

} // namespace quorel
