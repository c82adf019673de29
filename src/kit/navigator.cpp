/*
 * Keeps a stack of routes, the last one on top, and signals as they come and go. push takes over a
 * route as a QObject child; outside the destructor, removals go through detach, which unlinks the
 * route before telling anyone. maybePop and dismiss respect a blocked route, while pop, close and
 * remove take it away regardless. setPages fits the router's pages onto the stack, keeping routes
 * that still match.
 */
#include "kit/navigator.h"

#include <algorithm>

namespace quorel {

NavRoute::NavRoute(Kind kind, QVariant content, QObject* parent)
    : QObject(parent)
    , kind_(kind)
    , content_(std::move(content))
{}

std::unique_ptr<NavRoute> NavRoute::make(Kind kind, QVariant content, QVariantMap properties,
                                         QVariantMap options)
{
  auto route = std::make_unique<NavRoute>(kind, std::move(content));
  route->properties_ = std::move(properties);
  route->options_ = std::move(options);
  return route;
}

void NavRoute::setProperties(const QVariantMap& properties)
{
  if (properties_ == properties)
    return;
  properties_ = properties;
  emit propertiesChanged();
}

void NavRoute::setBlocked(bool blocked)
{
  if (blocked_ == blocked)
    return;
  blocked_ = blocked;
  emit blockedChanged();
}

void NavRoute::close(const QVariant& result)
{
  // A second close does nothing, because detach clears both fields before it emits closed.
  if (!active_ || !navigator_)
    return;
  navigator_->remove(this, result);
}

bool NavRoute::dismiss()
{
  if (blocked_ || !active_)
    return false;
  close();
  return true;
}

Navigator::Navigator(QObject* parent)
    : QObject(parent)
{}

Navigator::~Navigator()
{
  // Routes still open are dismissed: whoever waits on them hears nothing but `closed`.
  while (!routes_.empty()) {
    NavRoute* route = routes_.back();
    routes_.pop_back();
    route->active_ = false;
    route->navigator_ = nullptr;
    emit route->closed(QVariant());
    delete route;
  }
}

bool Navigator::canPop() const
{
  if (routes_.empty())
    return false;
  // The last ordinary page stays, but a floating route may go even when it is alone.
  return routes_.back()->floating() || routes_.size() > 1;
}

QList<QObject*> Navigator::routeList() const
{
  return QList<QObject*>(routes_.begin(), routes_.end());
}

void Navigator::setParentNavigator(Navigator* parent)
{
  if (parent_ == parent)
    return;
  parent_ = parent;
  emit parentNavigatorChanged();
}

Navigator& Navigator::root()
{
  Navigator* n = this;
  while (n->parent_)
    n = n->parent_;
  return *n;
}

NavRoute* Navigator::push(std::unique_ptr<NavRoute> owned)
{
  NavRoute* route = owned.release();
  // The navigator now owns the route as its parent; the pointers in routes_ own nothing.
  route->setParent(this);
  route->navigator_ = this;
  route->active_ = true;
  routes_.push_back(route);
  // Signals wait until the route is linked and on the stack, so listeners see the finished state.
  emit route->activeChanged();
  emit routeAdded(route);
  emit changed();
  return route;
}

bool Navigator::pop(const QVariant& result)
{
  if (!canPop())
    return false;
  remove(routes_.back(), result);
  return true;
}

bool Navigator::maybePop(const QVariant& result)
{
  if (!canPop())
    return false;
  NavRoute* route = routes_.back();
  if (route->blocked()) {
    emit route->popRequested();
    // True although nothing was removed: the request counts as handled, and the route's listener
    // decides what follows.
    return true;
  }
  remove(route, result);
  return true;
}

void Navigator::remove(NavRoute* route, const QVariant& result)
{
  const auto it = std::find(routes_.begin(), routes_.end(), route);
  if (it == routes_.end())
    return;
  // An index, because detach erases from the vector and invalidates the iterator. Removing B from
  // A, B, C, D detaches D and C with empty results, then B with `result`.
  const std::size_t index = std::size_t(it - routes_.begin());
  // Routes above it go first, dismissed, so the stack never has a gap.
  while (routes_.size() > index + 1)
    detach(routes_.back(), QVariant());
  detach(route, result);
  emit changed();
}

void Navigator::removeAlone(NavRoute* route, const QVariant& result)
{
  // Only a floating route may leave from the middle of the stack; a page takes those above it
  // along.
  if (!route || !route->floating()) {
    remove(route, result);
    return;
  }
  if (std::find(routes_.begin(), routes_.end(), route) == routes_.end())
    return;
  detach(route, result);
  emit changed();
}

void Navigator::closeFloating()
{
  bool any = false;
  while (!routes_.empty()) {
    NavRoute* route = routes_.back();
    // Stops at the first route from the top that is neither floating nor named "over", so floating
    // routes beneath a page remain.
    if (!route->floating() && route->name() != u"over")
      break;
    detach(route, QVariant());
    any = true;
  }
  if (any)
    emit changed();
}

void Navigator::setPages(std::vector<std::unique_ptr<NavRoute>> pages)
{
  // cut marks where the stack stops matching; left at the full size, it means nothing is removed.
  std::size_t cut = routes_.size();
  std::size_t next = 0;
  for (std::size_t i = 0; i < routes_.size(); ++i) {
    NavRoute* route = routes_[i];
    // Routes not set by the router take no part in the matching and go only when they lie above
    // the cut.
    if (!route->fromRouter())
      continue;
    // A match keeps the existing route and passes on just the new properties. With router pages a
    // and b under a dialog, new pages a and c keep a, remove the dialog and b, then push c. An
    // empty key never matches.
    if (next < pages.size() && route->key() == pages[next]->key() && !route->key().isEmpty()) {
      route->setProperties(pages[next]->properties());
      ++next;
      continue;
    }
    cut = i;
    break;
  }
  if (cut < routes_.size())
    removeFrom(cut);
  for (; next < pages.size(); ++next) {
    pages[next]->fromRouter_ = true;
    push(std::move(pages[next]));
  }
  emit changed();
}

void Navigator::removeFrom(std::size_t index)
{
  while (routes_.size() > index)
    detach(routes_.back(), QVariant());
}

void Navigator::detach(NavRoute* route, const QVariant& result)
{
  const auto it = std::find(routes_.begin(), routes_.end(), route);
  if (it == routes_.end())
    return;
  routes_.erase(it);
  // Cleared before the signals, so a listener that calls close or dismiss on this route has no
  // effect.
  route->active_ = false;
  route->navigator_ = nullptr;
  emit route->activeChanged();
  emit routeRemoved(route);
  emit route->closed(result);
  // Deferred because listeners, or NavRoute::close further up the call stack, may still be using
  // the route.
  route->deleteLater();
}

bool escapeTop(Navigator* focused, Navigator& root)
{
  // A blocked route in the focused navigator also ends here, since maybePop returns true for it;
  // the root is asked only when the focused one cannot pop.
  if (focused && focused->canPop())
    return focused->maybePop();
  return root.maybePop();
}

const Provider<Navigator> rootNavigatorProvider{
    [](Scope&) { return std::make_unique<Navigator>(); }, "rootNavigator"};

} // namespace quorel
