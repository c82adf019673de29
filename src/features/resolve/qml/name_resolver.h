#pragma once

// Mentions in the window's formatted text: a tapped "@name" is looked up with GET
// /resolve/<name> on the window's API client of the moment (LinksApi::resolveName); a name the
// server knows opens its page, anything else shows "Not found" (TextActions::openMention).
//
//   installNameResolver(scope);   // once per window, after its preferences are there

#include "base/scope.h"

namespace quorel {

void installNameResolver(Scope& scope);

} // namespace quorel
