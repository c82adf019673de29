/*
 * Hands out two build-time string literals, so changing either needs a rebuild.
 */
#include "core/app_info.h"

#include "core/build_config.h"

namespace quorel {

QString appVersion()
{
  return QStringLiteral(QUOREL_APP_VERSION);
}

QString configuredDefaultServer()
{
  return QStringLiteral(QUOREL_DEFAULT_SERVER);
}

} // namespace quorel
