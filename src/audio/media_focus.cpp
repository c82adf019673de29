/*
 * Passes the sound from one owner to the next.
 */
#include "audio/media_focus.h"

#include <utility>

namespace quorel {

void MediaFocus::take(const void* owner, StopAction stop)
{
  // Both members are replaced before the old action runs, so a release() by the previous owner
  // inside it changes nothing.
  const void* previous = std::exchange(owner_, owner);
  StopAction previousStop = std::exchange(stop_, std::move(stop));
  if (previous && previous != owner && previousStop)
    previousStop();
}

void MediaFocus::release(const void* owner)
{
  if (owner_ != owner)
    return;
  owner_ = nullptr;
  stop_ = nullptr;
}

const Provider<MediaFocus> mediaFocusProvider{[](Scope&) { return std::make_unique<MediaFocus>(); },
                                              "mediaFocus"};

} // namespace quorel
