#pragma once

// Where each post list of a window was scrolled, by the list's page-storage key ("tag-" and
// the tag for a hashtag's page): a list of that key opened again in the same window starts where
// it was left. Kept in memory for the window and its account, never stored; a new window starts
// every list at its top.
//
//   places.keep(u"tag-sketch"_s, {.row = u"20/14-0"_s, .within = 36, .offset = 1840});
//   places.place(u"tag-sketch"_s);   // that place; none for a key never kept
//
// A place is the row at the top of the list and how far the list was scrolled into it: the
// list's own offset from its top is an estimate over rows it has not laid out, which would put
// another row at the top. The offset serves when that row is gone.

#include "base/scope.h"

#include <QHash>
#include <QString>

#include <optional>

namespace quorel {

struct ListPlace
{
  /// The key of the row at the top; "" above the first row (the list's header).
  QString row;
  /// Logical pixels of that row above the list's top edge.
  double within = 0;
  /// Logical pixels below the list's top.
  double offset = 0;
};

class ListPlaces
{
public:
  /// Remembers `place` for `key` ("" keeps nothing); an overscroll counts as no scroll.
  void keep(const QString& key, ListPlace place);
  /// The place kept for `key`; none for a key never kept.
  std::optional<ListPlace> place(const QString& key) const;

private:
  QHash<QString, ListPlace> places_;
};

/// The window's places, dropped with its account.
extern const Provider<ListPlaces> listPlacesProvider;

} // namespace quorel
