/*
 * Returns build-time macros as QStrings; each must expand to a string literal, because
 * QStringLiteral builds its data during compilation.
 */
#include "base/app_info.h"

#include "base/build_config.h"

namespace quorel {

QString appVersion()
{
  return QStringLiteral(QUOREL_APP_VERSION);
}

QString configuredDefaultServer()
{
  return QStringLiteral(QUOREL_DEFAULT_SERVER);
}

QString siteHost()
{
  return QStringLiteral(QUOREL_SITE_HOST);
}

QString webAppHost()
{
  return QStringLiteral("app.") + siteHost();
}

} // namespace quorel
