/*
 * Moves the window's address in two stages: `go` passes a request to the guard or straight to
 * `commit`, and `commit` writes the trail before it changes the address and signals. `appBack` and
 * `appGo` end in `go`, so a guard sees their navigations too.
 */
#include "kit/router.h"

namespace quorel {

Router::Router(NavTrail& trail, QObject* parent)
    : QObject(parent)
    , trail_(trail)
{}

void Router::go(const QString& location)
{
  if (guard_) {
    guard_->navigate(location);
    return;
  }
  commit(location);
}

void Router::commit(const QString& location)
{
  trail_.record(location);
  // Going to the address already shown is still recorded, but listeners hear nothing.
  if (location_ == location)
    return;
  location_ = location;
  emit locationChanged(location_);
}

void appBack(NavTrail& trail, Router& router, const QString& fallback)
{
  if (const std::optional<QString> previous = trail.back()) {
    router.go(*previous);
    return;
  }
  trail.clear();
  router.go(fallback);
}

void appBack(Scope& scope, const QString& fallback)
{
  appBack(scope.read(navTrailProvider), scope.read(routerProvider), fallback);
}

void appGo(Navigator& root, Router& router, const QString& location)
{
  root.closeFloating();
  router.go(location);
}

void appGo(Scope& scope, const QString& location)
{
  appGo(scope.read(rootNavigatorProvider), scope.read(routerProvider), location);
}

const Provider<Router> routerProvider{
    [](Scope& scope) { return std::make_unique<Router>(scope.read(navTrailProvider)); }, "router"};

} // namespace quorel
