// The page of an invite link, /invite/<key>.

#include "shell/qml/feature_list.h"

using namespace Qt::StringLiterals;

namespace quorel {

void addInviteToShell(ShellRegistry& shell)
{
  shell.addPage(screenPage(PageSpec::Kind::Invite, u"invite"_s,
                           QUrl(u"qrc:/Quorel/Features/Invite/InviteScreen.qml"_s),
                           passArgs({{u"key"_s, u"key"_s}})));
}

} // namespace quorel
