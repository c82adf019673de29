#pragma once

// The features of the application shell, each adding its pages and main-window services from a
// file in its own folder (<feature>/qml/<feature>_shell.cpp). The features' screens sit in
// static libraries, whose static initialisers the linker may drop: every feature's function is
// named in one list (below) and called once, on the first use of the registry.
//
// Adding a feature: write its function in its own folder and name the feature in the list below.

#include "shell/shell_registry.h"

namespace quorel {

/// The registry with every feature added (filled on the first call).
const ShellRegistry& shellFeatures();

// Every feature, in the order they are added: the main window's services start in this order.
// Each names its function `add<Name>ToShell`.
#define QUOREL_SHELL_FEATURES(X)                                                                   \
  X(ShellPages)                                                                                    \
  X(ChatPicker)                                                                                    \
  X(Resolve)                                                                                       \
  X(RoomWindows)                                                                                   \
  X(Login)                                                                                         \
  X(Onboarding)                                                                                    \
  X(Guest)                                                                                         \
  X(Invite)                                                                                        \
  X(Calls)                                                                                         \
  X(Phone)                                                                                         \
  X(Explore)

#define QUOREL_DECLARE_SHELL_FEATURE(name) void add##name##ToShell(ShellRegistry& shell);
QUOREL_SHELL_FEATURES(QUOREL_DECLARE_SHELL_FEATURE)
#undef QUOREL_DECLARE_SHELL_FEATURE

} // namespace quorel
