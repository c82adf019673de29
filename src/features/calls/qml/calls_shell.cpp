// The call page of a room, /call/<id>, and the main window's incoming calls (their card and
// ring tone, and the toasts of a call that ended by itself).

#include "features/calls/incoming_call.h"
#include "shell/qml/feature_list.h"

using namespace Qt::StringLiterals;

namespace quorel {

void addCallsToShell(ShellRegistry& shell)
{
  shell.addPage(screenPage(PageSpec::Kind::Call, u"call"_s,
                           QUrl(u"qrc:/Quorel/Features/Calls/CallScreen.qml"_s),
                           passArgs({{u"roomId"_s, u"roomId"_s},
                                     {u"ring"_s, u"ring"_s},
                                     {u"video"_s, u"video"_s},
                                     {u"outside"_s, u"outside"_s}})));
  shell.addMainWindowService(u"incomingCalls"_s, [](Scope& scope) -> std::shared_ptr<void> {
    return std::make_shared<IncomingCallListener>(scope);
  });
}

} // namespace quorel
