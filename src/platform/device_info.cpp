/*
 * Gathers the computer's model, system name and version and shapes them into the fields sent to
 * the server. On Linux the facts come from small text files, elsewhere the version comes from
 * QSysInfo. A file that cannot be opened reads as empty, and empty values are left out at the end
 * instead of causing an error.
 */
#include "platform/device_info.h"

#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>

namespace quorel {

namespace {

QByteArray readSmallFile(const QString& path)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  // Reads at most 64 KiB, so an unexpectedly large file cannot fill memory.
  return file.read(64 * 1024);
}

// Strings firmware vendors leave in place of a real model name.
bool isPlaceholderModel(const QString& model)
{
  static const QStringList placeholders{
      QStringLiteral("to be filled by o.e.m."),
      QStringLiteral("system product name"),
      QStringLiteral("default string"),
      QStringLiteral("not applicable"),
      QStringLiteral("none"),
      QStringLiteral("unknown"),
      QStringLiteral("o.e.m."),
  };
  // The whole text must match, ignoring case and outer spaces: "Default String" is a placeholder,
  // "Default string 2" is not.
  return placeholders.contains(model.trimmed().toLower());
}

// "12.11" -> "12.11", "14" -> "14.0", "14.2.0" -> "14.2", "14.2.1" -> "14.2.1".
QString formatVersion(const QString& version)
{
  const QStringList parts = version.trimmed().split(QLatin1Char('.'));
  // Splitting empty text still gives one empty part, so the first part is tested as well; this
  // also rejects ".5".
  if (parts.isEmpty() || parts.first().isEmpty())
    return {};
  QString out =
      parts.at(0) + QLatin1Char('.') + (parts.size() > 1 ? parts.at(1) : QStringLiteral("0"));
  if (parts.size() > 2) {
    bool ok = false;
    const int patch = parts.at(2).toInt(&ok);
    // A patch that is not a number is kept as text. Parts after the third are dropped:
    // "10.0.19045.1" becomes "10.0.19045".
    if (!ok || patch != 0)
      out += QLatin1Char('.') + parts.at(2);
  }
  return out;
}

QString unquote(QString value)
{
  value = value.trimmed();
  // The size test keeps a lone quote from counting as both the opening and the closing one.
  if (value.size() >= 2 && (value.startsWith(u'"') || value.startsWith(u'\'')) &&
      value.endsWith(value.at(0)))
    value = value.mid(1, value.size() - 2);
  value.replace(QStringLiteral("\\\""), QStringLiteral("\""));
  value.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
  return value;
}

} // namespace

NativeDeviceInfo parseOsRelease(const QByteArray& text)
{
  NativeDeviceInfo info;
  for (const QByteArray& rawLine : text.split('\n')) {
    const QString line = QString::fromUtf8(rawLine).trimmed();
    if (line.isEmpty() || line.startsWith(u'#'))
      continue;
    const qsizetype eq = line.indexOf(u'=');
    // Skips lines without "=" or with nothing before it. The value starts after the first "=", so
    // it may contain more of them.
    if (eq <= 0)
      continue;
    const QString name = line.left(eq);
    if (name == QLatin1String("NAME"))
      info.osName = unquote(line.mid(eq + 1));
    else if (name == QLatin1String("VERSION_ID"))
      info.osVersion = unquote(line.mid(eq + 1));
  }
  return info;
}

QString platformName()
{
#if defined(Q_OS_MACOS)
  return QStringLiteral("macOS");
#elif defined(Q_OS_WIN)
  return QStringLiteral("Windows");
#else
  return QStringLiteral("Linux");
#endif
}

QString operatingSystemName()
{
#if defined(Q_OS_MACOS)
  return QStringLiteral("macOS");
#elif defined(Q_OS_LINUX)
  static const QString name = [] {
    QString n = parseOsRelease(readSmallFile(QStringLiteral("/etc/os-release"))).osName;
    if (n.isEmpty())
      n = parseOsRelease(readSmallFile(QStringLiteral("/usr/lib/os-release"))).osName;
    return n.isEmpty() ? QStringLiteral("Linux") : n;
  }();
  return name;
#else
  return QSysInfo::productType();
#endif
}

NativeDeviceInfo readNativeDeviceInfo()
{
  NativeDeviceInfo info;
  info.osName = operatingSystemName();
#if defined(Q_OS_LINUX)
  NativeDeviceInfo release = parseOsRelease(readSmallFile(QStringLiteral("/etc/os-release")));
  // The fallback replaces the whole record, so a version found beside a missing name is not mixed
  // with the other file's name.
  if (release.osName.isEmpty())
    release = parseOsRelease(readSmallFile(QStringLiteral("/usr/lib/os-release")));
  info.osVersion = release.osVersion;
  // Debian keeps its point release ("12.11") beside the major version of os-release.
  const QString point =
      QString::fromUtf8(readSmallFile(QStringLiteral("/etc/debian_version"))).trimmed();
  static const QRegularExpression numeric(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
  // The point release must extend the known version: "12" with "12.11" gives "12.11", while
  // "120.1" lacks the prefix "12." and text such as "trixie/sid" is no number.
  if (!info.osVersion.isEmpty() && point.startsWith(info.osVersion + QLatin1Char('.')) &&
      numeric.match(point).hasMatch())
    info.osVersion = point;
  const QString model =
      QString::fromUtf8(readSmallFile(QStringLiteral("/sys/devices/virtual/dmi/id/product_name")))
          .trimmed();
  if (!isPlaceholderModel(model))
    info.model = model;
#else
  info.osVersion = QSysInfo::productVersion();
#endif
  return info;
}

DeviceFields deviceDetailsFrom(const NativeDeviceInfo& info)
{
  DeviceFields fields;
  const QString model = info.model.trimmed();
  if (!model.isEmpty())
    fields.append({QStringLiteral("device_name"), model});
  const QString name = info.osName.trimmed();
  const QString version = formatVersion(info.osVersion);
  // A name without a version, or the reverse, yields no `system` field at all.
  if (!name.isEmpty() && !version.isEmpty())
    fields.append({QStringLiteral("system"), name + QLatin1Char(' ') + version});
  return fields;
}

const DeviceFields& deviceDetails()
{
  static const DeviceFields details = deviceDetailsFrom(readNativeDeviceInfo());
  return details;
}

} // namespace quorel
