#pragma once

// The router's pages on the window's root navigator: every PageSpec becomes a page route whose
// content is the screen its kind's entry names (the home screen for nearly every address).
// Pages of one key keep their route, so moving between home addresses only updates the home
// screen.

#include "kit/navigator.h"
#include "shell/app_router.h"
#include "shell/route_table.h"
#include "shell/shell_registry.h"

#include <QObject>
#include <QUrl>

#include <memory>

namespace quorel {

/// The route of one page, with the properties its screen is built (and updated) with. A kind
/// no feature added shows the router's error page.
std::unique_ptr<NavRoute> pageRoute(const PageSpec& page, const ShellRegistry& registry);

/// Shows the router's pages on `navigator` now and after every navigation.
class ShellPages : public QObject
{
  Q_OBJECT
public:
  ShellPages(AppRouter& router, Navigator& navigator, const ShellRegistry& registry,
             QObject* parent = nullptr);

private:
  void show();

  AppRouter& router_;
  Navigator& navigator_;
  const ShellRegistry& registry_;
};

} // namespace quorel
