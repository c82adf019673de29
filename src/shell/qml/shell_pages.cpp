#include "shell/qml/shell_pages.h"

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// Screens of later work show the marked placeholder of their screen (an id of
/// features/home/screen_names.h).
QString placeholderScreen(PageSpec::Kind kind)
{
  switch (kind) {
  case PageSpec::Kind::Reel:
    return u"reel"_s;
  case PageSpec::Kind::Call:
    return u"call"_s;
  case PageSpec::Kind::Login:
  case PageSpec::Kind::Setup:
  case PageSpec::Kind::GuestJoin:
  case PageSpec::Kind::Invite:
  case PageSpec::Kind::Resolve:
  case PageSpec::Kind::NotFound:
  case PageSpec::Kind::Home:
    break; // built
  }
  return {};
}

} // namespace

QUrl pageContent(PageSpec::Kind kind)
{
  if (kind == PageSpec::Kind::Home)
    return QUrl(u"qrc:/Quorel/Shell/HomePage.qml"_s);
  if (kind == PageSpec::Kind::NotFound)
    return QUrl(u"qrc:/Quorel/Shell/NotFoundPage.qml"_s);
  if (kind == PageSpec::Kind::Login)
    return QUrl(u"qrc:/Quorel/Features/Login/LoginFlow.qml"_s);
  if (kind == PageSpec::Kind::Setup)
    return QUrl(u"qrc:/Quorel/Features/Onboarding/OnboardingScreen.qml"_s);
  if (kind == PageSpec::Kind::GuestJoin)
    return QUrl(u"qrc:/Quorel/Features/Guest/GuestJoinScreen.qml"_s);
  if (kind == PageSpec::Kind::Invite)
    return QUrl(u"qrc:/Quorel/Features/Invite/InviteScreen.qml"_s);
  if (kind == PageSpec::Kind::Resolve)
    return QUrl(u"qrc:/Quorel/Features/Resolve/ResolveScreen.qml"_s);
  return QUrl(u"qrc:/Quorel/Shell/PlaceholderPage.qml"_s);
}

std::unique_ptr<NavRoute> pageRoute(const PageSpec& page)
{
  QVariantMap properties;
  if (page.kind == PageSpec::Kind::Home) {
    // Every argument is given every time: a kept page keeps a value it is not given.
    for (const QString& name : {u"roomId"_s, u"jump"_s, u"tab"_s, u"explore"_s, u"side"_s})
      properties.insert(name, page.args.value(name));
  } else if (page.kind == PageSpec::Kind::GuestJoin) {
    properties.insert(u"guestKey"_s, page.args.value(u"key"_s));
  } else if (page.kind == PageSpec::Kind::Invite) {
    properties.insert(u"key"_s, page.args.value(u"key"_s));
  } else if (page.kind == PageSpec::Kind::Resolve) {
    properties.insert(u"args"_s, page.args);
  } else if (page.kind == PageSpec::Kind::Reel || page.kind == PageSpec::Kind::Call) {
    properties.insert(u"screen"_s, placeholderScreen(page.kind));
    properties.insert(u"args"_s, page.args);
  }
  auto route = NavRoute::make(NavRoute::Kind::Page, pageContent(page.kind), properties);
  route->setKey(page.key);
  route->setName(page.key);
  return route;
}

ShellPages::ShellPages(AppRouter& router, Navigator& navigator, QObject* parent)
    : QObject(parent)
    , router_(router)
    , navigator_(navigator)
{
  connect(&router_, &AppRouter::pagesChanged, this, &ShellPages::show);
  show();
}

void ShellPages::show()
{
  if (router_.pages().empty())
    return;
  std::vector<std::unique_ptr<NavRoute>> routes;
  for (const PageSpec& page : router_.pages())
    routes.push_back(pageRoute(page));
  navigator_.setPages(std::move(routes));
}

} // namespace quorel
