/*
 * Keeps an open flag behind a scope provider and emits changed() only when the value really flips.
 */
#include "features/search/search_open.h"

namespace quorel {

void SearchOpen::setOpen(bool open)
{
  if (open_ == open)
    return;
  open_ = open;
  emit changed();
}

const Provider<SearchOpen> searchOpenProvider{[](Scope&) { return std::make_unique<SearchOpen>(); },
                                              "searchOpen"};

} // namespace quorel
