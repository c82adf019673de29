// The call page of a room, /call/<id>.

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
}

} // namespace quorel
