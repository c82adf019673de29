#pragma once

// Shared-in content is offered through the "Forward to" panel and sent with the account's
// repository, as the signed-in user.
//
//   offerSharesThroughPicker(scope);   // the main window, once

#include "base/scope.h"

namespace quorel {

void offerSharesThroughPicker(Scope& scope);

} // namespace quorel
