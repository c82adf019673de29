/*
 * Expands the feature list into one add call per name, so Login becomes addLoginToShell(shell),
 * inside a static's one-time initialiser.
 */
#include "shell/qml/feature_list.h"

namespace quorel {

const ShellRegistry& shellFeatures()
{
  static const ShellRegistry registry = [] {
    ShellRegistry shell;
#define QUOREL_ADD_SHELL_FEATURE(name) add##name##ToShell(shell);
    QUOREL_SHELL_FEATURES(QUOREL_ADD_SHELL_FEATURE)
#undef QUOREL_ADD_SHELL_FEATURE
    return shell;
  }();
  return registry;
}

} // namespace quorel
