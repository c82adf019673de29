/*
 * Holds one scroll place per list key in a hash, normalising distances on the way in so that
 * reading needs no checks.
 */
#include "features/feed/list_places.h"

#include "chat/repository_provider.h"

#include <algorithm>
#include <cmath>

namespace quorel {

namespace {

double listPlaceDistance(double pixels)
{
  // max alone would let positive infinity through, so non-finite values are caught first; -12 and
  // NaN both give 0.
  return std::isfinite(pixels) ? std::max(0.0, pixels) : 0.0;
}

} // namespace

void ListPlaces::keep(const QString& key, ListPlace place)
{
  if (key.isEmpty())
    return;
  place.within = listPlaceDistance(place.within);
  place.offset = listPlaceDistance(place.offset);
  // Replaces any earlier place of the same key.
  places_.insert(key, place);
}

std::optional<ListPlace> ListPlaces::place(const QString& key) const
{
  const auto it = places_.constFind(key);
  return it == places_.constEnd() ? std::nullopt : std::optional<ListPlace>(*it);
}

// Built on the account's repository, so another account in the window starts at the tops.
const Provider<ListPlaces> listPlacesProvider{[](Scope& scope) {
                                                scope.read(repositoryProvider);
                                                return std::make_unique<ListPlaces>();
                                              },
                                              "listPlaces"};

} // namespace quorel
