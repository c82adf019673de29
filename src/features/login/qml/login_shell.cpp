// The sign-in page, /login.

#include "shell/qml/feature_list.h"

using namespace Qt::StringLiterals;

namespace quorel {

void addLoginToShell(ShellRegistry& shell)
{
  shell.addPage(screenPage(PageSpec::Kind::Login, u"login"_s,
                           QUrl(u"qrc:/Quorel/Features/Login/LoginFlow.qml"_s)));
}

} // namespace quorel
