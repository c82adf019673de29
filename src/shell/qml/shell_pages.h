#pragma once

// The router's pages on the window's root navigator: every PageSpec becomes a page route whose
// content is the screen of its kind (the home screen for nearly every address). Pages of one
// key keep their route, so moving between home addresses only updates the home screen.

#include "kit/navigator.h"
#include "shell/app_router.h"
#include "shell/route_table.h"

#include <QObject>
#include <QUrl>

#include <memory>

namespace quorel {

/// The screen a page of `kind` shows.
QUrl pageContent(PageSpec::Kind kind);

/// The route of one page, with the properties its screen is built (and updated) with.
std::unique_ptr<NavRoute> pageRoute(const PageSpec& page);

/// Shows the router's pages on `navigator` now and after every navigation.
class ShellPages : public QObject
{
  Q_OBJECT
public:
  ShellPages(AppRouter& router, Navigator& navigator, QObject* parent = nullptr);

private:
  void show();

  AppRouter& router_;
  Navigator& navigator_;
};

} // namespace quorel
