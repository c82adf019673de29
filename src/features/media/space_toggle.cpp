/*
 * Keeps one action with the owner that set it; set() replaces whatever was there.
 */
#include "features/media/space_toggle.h"

namespace quorel {

void SpaceToggle::set(const void* owner, std::function<void()> action)
{
  owner_ = owner;
  action_ = std::move(action);
  emit changed();
}

void SpaceToggle::clear(const void* owner)
{
  // The new page may set its action first; the old page's late clear() must then leave it alone.
  if (!owner_ || owner_ != owner)
    return;
  owner_ = nullptr;
  action_ = nullptr;
  emit changed();
}

bool SpaceToggle::run()
{
  if (!action_)
    return false;
  // A copy: the action may change the slot.
  const std::function<void()> action = action_;
  action();
  return true;
}

const Provider<SpaceToggle> spaceToggleProvider{
    [](Scope&) { return std::make_unique<SpaceToggle>(); }, "spaceToggle"};

} // namespace quorel
