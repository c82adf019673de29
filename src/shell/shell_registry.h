#pragma once

// What the features add to the application shell, each from its own folder: the pages the
// router's addresses show and the services the main window starts.
//
// Which page an address shows is decided by routePages (shell/route_table.h); the registry
// says what a page of each kind looks like: its key, the screen it loads, the screen's
// properties from the page's arguments, and, for a screen that comes later, the placeholder it
// shows instead. A feature adds its entries in one function (see shell/qml/feature_list.h):
//
//   void addInviteToShell(ShellRegistry& shell)
//   {
//     shell.addPage(screenPage(PageSpec::Kind::Invite, u"invite"_s,
//                              QUrl(u"qrc:/Quorel/Features/Invite/InviteScreen.qml"_s),
//                              passArgs({{u"key"_s, u"key"_s}})));
//     shell.addMainWindowService(u"links"_s, [](Scope& scope) { ...; return nullptr; });
//   }

#include "base/scope.h"
#include "shell/route_table.h"

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quorel {

struct PageEntry
{
  PageSpec::Kind kind = PageSpec::Kind::NotFound;
  /// The key routePages gives pages of this kind.
  QString key;
  /// The screen the page loads.
  QUrl content;
  /// The screen's properties from the page's arguments (none: the screen takes none).
  std::function<QVariantMap(const QVariantMap& args)> properties;
  /// A screen that comes later shows the marked placeholder of this screen (an id of
  /// features/home/screen_names.h); empty for a built screen.
  QString placeholder;
};

/// Properties named after arguments: `{property, argument}` pairs. Every property is given
/// every time (an absent argument gives an invalid value): a kept page keeps a value it is not
/// given.
std::function<QVariantMap(const QVariantMap&)>
passArgs(std::vector<std::pair<QString, QString>> names);
/// All the arguments as one property, `name`.
std::function<QVariantMap(const QVariantMap&)> allArgsAs(const QString& name);
/// A page that shows `content`, with the properties `properties` makes of its arguments.
PageEntry screenPage(PageSpec::Kind kind, QString key, QUrl content,
                     std::function<QVariantMap(const QVariantMap&)> properties = {});
/// A page whose screen comes later: the marked placeholder of `screen`, with Back.
PageEntry placeholderPage(PageSpec::Kind kind, QString key, QString screen);

/// A service of the main window, started once when the window is built; what it returns is
/// kept until the window closes (services close in the reverse order).
struct WindowService
{
  QString name;
  std::function<std::shared_ptr<void>(Scope& scope)> start;
};

class ShellRegistry
{
public:
  void addPage(PageEntry entry);
  void addMainWindowService(QString name, std::function<std::shared_ptr<void>(Scope&)> start);

  /// The entry of `kind` (the first one added); none when no feature added one.
  const PageEntry* page(PageSpec::Kind kind) const;
  /// Every entry, in the order they were added.
  const std::vector<PageEntry>& pages() const { return pages_; }
  const std::vector<WindowService>& mainWindowServices() const { return services_; }

  /// The properties a page's screen is built (and updated) with.
  static QVariantMap propertiesOf(const PageEntry& entry, const QVariantMap& args);

private:
  std::vector<PageEntry> pages_;
  std::vector<WindowService> services_;
};

} // namespace quorel
