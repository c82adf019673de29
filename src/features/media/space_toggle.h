#pragma once

// The Space key of the media viewer: the play/pause action of the video page that is the
// viewer's current page, or nothing. A page puts its own action in and only ever clears the
// slot while it holds that action.
//
//   SpaceToggle& space = scope.read(spaceToggleProvider);
//   space.set(this, [this] { toggle(); });
//   space.clear(this);
//   space.run();   // the viewer's Space key

#include "base/scope.h"

#include <QObject>

#include <functional>

namespace quorel {

class SpaceToggle : public QObject
{
  Q_OBJECT
public:
  using QObject::QObject;

  void set(const void* owner, std::function<void()> action);
  /// Empties the slot when `owner` holds it.
  void clear(const void* owner);
  const void* owner() const { return owner_; }
  /// Runs the action held; false when there is none.
  bool run();

signals:
  void changed();

private:
  const void* owner_ = nullptr;
  std::function<void()> action_;
};

/// The window's one slot.
extern const Provider<SpaceToggle> spaceToggleProvider;

} // namespace quorel
