#include "l10n/local_time.h"

#include <QFileInfo>
#include <QtGlobal>

namespace quorel {

void cacheLocalTimeZone()
{
#if defined(Q_OS_LINUX)
  if (qEnvironmentVariableIsSet("TZ"))
    return;
  if (QFileInfo::exists(QStringLiteral("/etc/localtime")))
    qputenv("TZ", ":/etc/localtime");
#endif
}

} // namespace quorel
