/*
 * Derives server addresses by text tests alone, without contacting anything: typed text goes
 * through normalizeServer, the build's own address through defaultServerFrom.
 */
#include "account/server_address.h"

#include "base/app_info.h"

#include <QRegularExpression>

namespace quorel {

QString normalizeServer(const QString& typed)
{
  static const QRegularExpression trailingSlashes(QStringLiteral("/+$"));
  QString s = typed.trimmed();
  s.remove(trailingSlashes);
  if (s.isEmpty())
    return s;
  if (s.contains(QLatin1String("://")))
    return s;
  static const QStringList local{QStringLiteral("localhost"), QStringLiteral("127."),
                                 QStringLiteral("10."), QStringLiteral("192.168.")};
  for (const QString& prefix : local) {
    if (s.startsWith(prefix))
      return QStringLiteral("http://") + s;
  }
  return QStringLiteral("https://") + s;
}

QString defaultServerFrom(const QString& configured)
{
  if (configured.startsWith(QLatin1Char(':')))
    return QStringLiteral("http://127.0.0.1") + configured;
  return configured;
}

QString defaultServer()
{
  return defaultServerFrom(configuredDefaultServer());
}

const Provider<QString> defaultServerProvider{
    [](Scope&) { return std::make_unique<QString>(defaultServer()); }, "defaultServer"};

} // namespace quorel
