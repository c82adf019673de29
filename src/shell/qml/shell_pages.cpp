/*
 * Turns the router's page list into navigator routes, rebuilding the whole list on each
 * pagesChanged. The page's key is set on its route as both key and name.
 */
#include "shell/qml/shell_pages.h"

#include "base/log.h"

using namespace Qt::StringLiterals;

namespace quorel {

std::unique_ptr<NavRoute> pageRoute(const PageSpec& page, const ShellRegistry& registry)
{
  const PageEntry* entry = registry.page(page.kind);
  if (!entry) {
    logFailure(u"page of no screen: "_s, page.key);
    entry = registry.page(PageSpec::Kind::NotFound);
  }
  QUrl content;
  QVariantMap properties;
  // With no error page registered either, the route is still made, with empty content.
  if (entry) {
    content = entry->content;
    properties = ShellRegistry::propertiesOf(*entry, page.args);
  }
  auto route = NavRoute::make(NavRoute::Kind::Page, content, properties);
  route->setKey(page.key);
  route->setName(page.key);
  return route;
}

ShellPages::ShellPages(AppRouter& router, Navigator& navigator, const ShellRegistry& registry,
                       QObject* parent)
    : QObject(parent)
    , router_(router)
    , navigator_(navigator)
    , registry_(registry)
{
  connect(&router_, &AppRouter::pagesChanged, this, &ShellPages::show);
  show();
}

void ShellPages::show()
{
  // An empty list leaves the navigator as it is: this object can be built before the router has
  // started, and pagesChanged calls again.
  if (router_.pages().empty())
    return;
  std::vector<std::unique_ptr<NavRoute>> routes;
  for (const PageSpec& page : router_.pages())
    routes.push_back(pageRoute(page, registry_));
  navigator_.setPages(std::move(routes));
}

} // namespace quorel
