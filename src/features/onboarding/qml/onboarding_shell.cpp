// The setup page after the first sign-in, /setup.

#include "shell/qml/feature_list.h"

using namespace Qt::StringLiterals;

namespace quorel {

void addOnboardingToShell(ShellRegistry& shell)
{
  shell.addPage(screenPage(PageSpec::Kind::Setup, u"setup"_s,
                           QUrl(u"qrc:/Quorel/Features/Onboarding/OnboardingScreen.qml"_s)));
}

} // namespace quorel
