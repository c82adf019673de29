// The shell's own pages (home, the router's error page and the placeholders of screens that
// come later) and main-window services (the routed pages, save toasts, the router's start and
// the room windows' listener).

#include "kit/navigator.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "shell/app_router.h"
#include "shell/qml/feature_list.h"
#include "shell/qml/shell_pages.h"
#include "shell/save_outcomes.h"
#include "shell/windows/window_links.h"

using namespace Qt::StringLiterals;

namespace quorel {

void addShellPagesToShell(ShellRegistry& shell)
{
  using Kind = PageSpec::Kind;
  shell.addPage(screenPage(Kind::Home, u"home"_s, QUrl(u"qrc:/Quorel/Shell/HomePage.qml"_s),
                           passArgs({{u"roomId"_s, u"roomId"_s},
                                     {u"jump"_s, u"jump"_s},
                                     {u"tab"_s, u"tab"_s},
                                     {u"explore"_s, u"explore"_s},
                                     {u"side"_s, u"side"_s}})));
  shell.addPage(
      screenPage(Kind::NotFound, u"not-found"_s, QUrl(u"qrc:/Quorel/Shell/NotFoundPage.qml"_s)));

  shell.addMainWindowService(u"pages"_s, [](Scope& scope) {
    return std::make_shared<ShellPages>(scope.read(appRouterProvider),
                                        scope.read(rootNavigatorProvider), shellFeatures());
  });
  shell.addMainWindowService(u"saveToasts"_s, [](Scope& scope) {
    Language& language = scope.read(languageProvider);
    return std::make_shared<SaveToasts>(scope.read(saveOutcomesProvider),
                                        scope.read(toastsProvider),
                                        [&language]() -> const S& { return language.s(); });
  });
  shell.addMainWindowService(u"router"_s, [](Scope& scope) -> std::shared_ptr<void> {
    scope.read(appRouterProvider).start();
    return nullptr;
  });
}

void addRoomWindowsToShell(ShellRegistry& shell)
{
  // Room windows' play requests and the "now" lines they are told.
  shell.addMainWindowService(u"roomWindows"_s, [](Scope& scope) -> std::shared_ptr<void> {
    startMainWindowListener(scope);
    return nullptr;
  });
}

} // namespace quorel
