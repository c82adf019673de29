#pragma once

// The window's registry of mini-app page menus, through which chrome that holds no page (the
// shell's menu button, a chat tab strip's "More", a press outside the page) opens or closes
// the menu a page defines. A page registers its opener under its session's id; at most one
// menu is open at a time, held as the page's area and the way to close it.
//
//   MiniAppMenus& menus = scope.read(miniAppMenusProvider);
//   const quint64 mine = menus.setPageMenu(session.id(), [](QPointF at) { ... });
//   menus.menuOpened(mine, area, close);      // the page showed its menu
//   menus.showMiniAppMenu(session.id(), at);  // the opener, or the open menu closed
//   menus.removePageMenu(session.id(), mine); // the page goes

#include "base/scope.h"

#include <QHash>
#include <QPointF>
#include <QRectF>

#include <functional>
#include <optional>

namespace quorel {

class MiniAppMenus
{
public:
  /// Shows the page's menu at a point in window coordinates.
  using Opener = std::function<void(QPointF)>;
  /// The page's area in window coordinates; none once the page has no size or is gone.
  using Area = std::function<std::optional<QRectF>()>;
  /// Takes the menu off the page (does nothing when it is no longer there).
  using Close = std::function<void()>;

  /// Makes `opener` the menu of session `session`, in place of any earlier page's. The
  /// returned number names this registration.
  quint64 setPageMenu(qint64 session, Opener opener);
  /// Forgets the menu of `session` if it is still the one registered as `registration`.
  void removePageMenu(qint64 session, quint64 registration);
  bool hasPageMenu(qint64 session) const { return pages_.contains(session); }

  /// The page registered as `registration` shows its menu: it is the open one now.
  void menuOpened(quint64 registration, Area area, Close close);
  /// That page's menu ended (also when showing it failed); another page's stays.
  void menuEnded(quint64 registration);
  bool hasOpenMenu() const { return bool(open_); }

  /// Runs the opener of `session`'s page at `at`; when that page's menu is the open one, it
  /// is closed instead. Nothing when no page of the session registered one.
  void showMiniAppMenu(qint64 session, QPointF at);
  /// Closes the open menu, if any: the slot is emptied first, then the menu is closed.
  void closeOpenMenu();
  /// A press at `at` (window coordinates) somewhere the menu's page may not see it: outside
  /// the page's area, or with the page gone, the open menu closes.
  void pressed(QPointF at);

private:
  struct Page
  {
    quint64 registration;
    Opener opener;
  };
  struct OpenMenu
  {
    quint64 registration;
    Area area;
    Close close;
  };

  QHash<qint64, Page> pages_;
  std::optional<OpenMenu> open_;
  quint64 lastRegistration_ = 0;
};

/// The mini-app menus of this window.
extern const Provider<MiniAppMenus> miniAppMenusProvider;

} // namespace quorel
