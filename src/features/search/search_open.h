#pragma once

// Whether global search is open in a window: the chats list shows the search screen in place of
// its rows while it holds true. The list's search pill opens it; the screen's back button and
// Escape close it.
//
//   scope.read(searchOpenProvider).setOpen(true);

#include "base/scope.h"

#include <QObject>

namespace quorel {

class SearchOpen : public QObject
{
  Q_OBJECT
public:
  using QObject::QObject;
  /// False when first read.
  bool isOpen() const { return open_; }
  void setOpen(bool open);

signals:
  void changed();

private:
  bool open_ = false;
};

/// One per window.
extern const Provider<SearchOpen> searchOpenProvider;

} // namespace quorel
