#pragma once

// Only one player of a window makes sound at a time: the audio queue, a video of the media
// viewer or of the explore viewer, the story viewer.
//
//   MediaFocus& focus = scope.read(mediaFocusProvider);
//   focus.take(this, [this] { player.pause(); }); // pauses whoever held it before
//   ...
//   focus.release(this);                          // only when this still holds it
//
// An owner is identified by the pointer it takes focus with.

#include "base/scope.h"

#include <functional>

namespace quorel {

class MediaFocus
{
public:
  using StopAction = std::function<void()>;

  /// Makes `owner` the one that sounds. The previous owner, when it was another, is told to
  /// stop (after the replacement). Taking it again as the current owner calls nothing.
  void take(const void* owner, StopAction stop);
  /// Clears the owner only when it is `owner`.
  void release(const void* owner);
  /// The current owner, or null.
  const void* owner() const { return owner_; }

private:
  const void* owner_ = nullptr;
  StopAction stop_;
};

/// The window's one media focus.
extern const Provider<MediaFocus> mediaFocusProvider;

} // namespace quorel
