// The page of a guest link, /guest/<key>.

#include "shell/qml/feature_list.h"

using namespace Qt::StringLiterals;

namespace quorel {

void addGuestToShell(ShellRegistry& shell)
{
  shell.addPage(screenPage(PageSpec::Kind::GuestJoin, u"guest"_s,
                           QUrl(u"qrc:/Quorel/Features/Guest/GuestJoinScreen.qml"_s),
                           passArgs({{u"guestKey"_s, u"key"_s}})));
}

} // namespace quorel
