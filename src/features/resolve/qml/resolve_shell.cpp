// The page that resolves a public name, /resolve/<name>, and the main window's listener of
// links from outside (the one the program was started with, then every later one).

#include "features/resolve/link_listener.h"
#include "shell/qml/feature_list.h"

using namespace Qt::StringLiterals;

namespace quorel {

void addResolveToShell(ShellRegistry& shell)
{
  shell.addPage(screenPage(PageSpec::Kind::Resolve, u"resolve"_s,
                           QUrl(u"qrc:/Quorel/Features/Resolve/ResolveScreen.qml"_s),
                           allArgsAs(u"args"_s)));
  shell.addMainWindowService(u"links"_s, [](Scope& scope) -> std::shared_ptr<void> {
    scope.read(linkListenerProvider);
    return nullptr;
  });
}

} // namespace quorel
