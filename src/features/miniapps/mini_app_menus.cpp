/*
 * Keeps one opener per session and a single slot for the open menu, tied together by registration
 * numbers that count up from 1. Pages report under their number, while chrome asks by session id.
 * Removing and ending compare the number first, so a late call from a replaced page leaves its
 * successor alone.
 */
#include "features/miniapps/mini_app_menus.h"

namespace quorel {

quint64 MiniAppMenus::setPageMenu(qint64 session, Opener opener)
{
  const quint64 registration = ++lastRegistration_;
  pages_.insert(session, Page{registration, std::move(opener)});
  return registration;
}

void MiniAppMenus::removePageMenu(qint64 session, quint64 registration)
{
  // If registration 2 has replaced 1 in the same session, removing 1 finds 2 here and does
  // nothing.
  const auto it = pages_.constFind(session);
  if (it != pages_.cend() && it->registration == registration)
    pages_.erase(it);
}

void MiniAppMenus::menuOpened(quint64 registration, Area area, Close close)
{
  open_ = OpenMenu{registration, std::move(area), std::move(close)};
}

void MiniAppMenus::menuEnded(quint64 registration)
{
  if (open_ && open_->registration == registration)
    open_.reset();
}

void MiniAppMenus::showMiniAppMenu(qint64 session, QPointF at)
{
  const auto it = pages_.constFind(session);
  if (it == pages_.cend())
    return;
  // The page's button toggles its own menu.
  if (open_ && open_->registration == it->registration) {
    closeOpenMenu();
    return;
  }
  // A copy: the opener may register or remove pages while it runs.
  const Opener opener = it->opener;
  if (opener)
    opener(at);
}

void MiniAppMenus::closeOpenMenu()
{
  if (!open_)
    return;
  // The local keeps the callback alive once the slot is empty, and a menuOpened made while it runs
  // is not wiped afterwards.
  const Close close = std::move(open_->close);
  open_.reset();
  if (close)
    close();
}

void MiniAppMenus::pressed(QPointF at)
{
  if (!open_)
    return;
  // Presses over the page are the menu's own to dismiss.
  const std::optional<QRectF> area = open_->area ? open_->area() : std::nullopt;
  if (area && area->contains(at))
    return;
  closeOpenMenu();
}

const Provider<MiniAppMenus> miniAppMenusProvider{
    [](Scope&) { return std::make_unique<MiniAppMenus>(); }, "miniAppMenus"};

} // namespace quorel
