#pragma once

// The dialog naming the people a new room could not take because of their privacy settings,
// with one button, "Got it":
//
//   co_await showNotAdded(scope, notAdded);   // nothing for an empty list
//
// It completes when the dialog closes.

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QStringList>

namespace quorel {

QCoro::Task<> showNotAdded(Scope& scope, QStringList names);

} // namespace quorel
