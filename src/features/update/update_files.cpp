#include "features/update/update_files.h"

#include "base/ordered_json.h"
#include "features/update/versions.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <limits>

namespace quorel {

QByteArray markerJson(const UpdateMarker& marker)
{
  return OrderedJson::object()
      .insert("version", marker.version)
      .insert("path", marker.path)
      .insert("sha256", marker.sha256)
      .insert("tries", marker.tries)
      .toJson();
}

std::optional<UpdateMarker> parseMarker(const QByteArray& json)
{
  const QJsonDocument doc = QJsonDocument::fromJson(json);
  if (!doc.isObject())
    return std::nullopt;
  const QJsonObject o = doc.object();
  const auto text = [&o](const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
      return QStringLiteral("null");
    if (v.isString())
      return v.toString();
    // QJsonDocument holds only arrays and objects, so another value is wrapped first: 12 is
    // written as "[12]" and loses its brackets to give "12".
    return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact))
        .mid(1)
        .chopped(1);
  };
  UpdateMarker m;
  m.version = text("version");
  m.path = text("path");
  m.sha256 = o.value(QLatin1String("sha256")).toString();
  // A count beyond what an int holds is as many tries as an int holds (a cast would overflow).
  const double tries = o.value(QLatin1String("tries")).toDouble();
  // The fraction is cut off after the clamp, so 1.7 counts as 1; a value that is not a number has
  // already become 0.
  m.tries = int(std::clamp(tries, double(std::numeric_limits<int>::min()),
                           double(std::numeric_limits<int>::max())));
  return m;
}

UpdateFolder UpdateFolder::standard()
{
  return UpdateFolder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                      QStringLiteral("/updates"));
}

QString UpdateFolder::path(const QString& name) const
{
  // An existing folder is fine for mkpath; a failure is not reported here and shows when the file
  // is opened.
  QDir().mkpath(dir_);
  return dir_ + QLatin1Char('/') + name;
}

std::optional<QString> UpdateFolder::releaseFile(const QString& version) const
{
  if (!parseVersion(version))
    return std::nullopt;
  return path(platformAssetName(version));
}

std::optional<UpdateMarker> UpdateFolder::readMarker() const
{
  QFile file(markerPath());
  if (!file.open(QIODevice::ReadOnly))
    return std::nullopt;
  return parseMarker(file.readAll());
}

bool UpdateFolder::writeMarker(const UpdateMarker& marker) const
{
  QSaveFile file(markerPath());
  if (!file.open(QIODevice::WriteOnly))
    return false;
  file.write(markerJson(marker));
  // commit() also fails when the write before it failed, so this one result covers both; the
  // previous marker then stays in place.
  return file.commit();
}

std::optional<QString> sha256OfFile(const QString& path)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return std::nullopt;
  QCryptographicHash hash(QCryptographicHash::Sha256);
  // Reads the device to its end in blocks, so a large image is never held in memory as a whole.
  if (!hash.addData(&file))
    return std::nullopt;
  return QString::fromLatin1(hash.result().toHex());
}

QString shellQuote(const QString& text)
{
  QString quoted = text;
  // A quote cannot be escaped inside single quotes, so the text is closed, an escaped quote added
  // and the text reopened: it's becomes 'it'\''s'.
  quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
  return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString macApplyScript(qint64 pid, const QString& mountPoint, const QString& dmg,
                       const QString& app)
{
  const QString mnt = shellQuote(mountPoint);
  const QString image = shellQuote(dmg);
  const QString bundle = shellQuote(app);
  // The suffix is added before quoting, so that it lies inside the quotes with the path.
  const QString old = shellQuote(app + QStringLiteral(".old"));
  QString s;
  s += QStringLiteral("#!/bin/sh\n");
  // kill -0 sends no signal and only tests whether the process exists, so the loop looks every 0.2
  // s until the application has ended.
  s += QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 0.2; done\n").arg(pid);
  s += QStringLiteral("mkdir -p ") + mnt + QLatin1Char('\n');
  s += QStringLiteral("hdiutil attach -nobrowse -quiet -mountpoint ") + mnt + QLatin1Char(' ') +
       image + QStringLiteral(" || exit 1\n");
  s += QStringLiteral("NEW=$(ls -d ") + mnt + QStringLiteral("/*.app | head -1)\n");
  // An image without a bundle is detached again and the script ends; the installed bundle has not
  // been touched yet.
  s += QStringLiteral("[ -n \"$NEW\" ] || { hdiutil detach -quiet ") + mnt +
       QStringLiteral("; exit 1; }\n");
  // If an old copy were left here, the mv below would move the bundle into that folder instead of
  // renaming it.
  s += QStringLiteral("rm -rf ") + old + QLatin1Char('\n');
  // The old bundle is only renamed at first and is deleted after ditto has copied the new one
  // completely.
  s += QStringLiteral("mv ") + bundle + QLatin1Char(' ') + old +
       QStringLiteral(" && ditto \"$NEW\" ") + bundle + QStringLiteral(" && rm -rf ") + old +
       QStringLiteral(" || mv ") + old + QLatin1Char(' ') + bundle + QLatin1Char('\n');
  s += QStringLiteral("hdiutil detach -quiet ") + mnt + QLatin1Char('\n');
  // Comes before the bundle is opened; the script does not stop on errors, so it goes on to open
  // even when there is no attribute to remove.
  s +=
      QStringLiteral("xattr -dr com.apple.quarantine ") + bundle + QStringLiteral(" 2>/dev/null\n");
  s += QStringLiteral("open ") + bundle + QLatin1Char('\n');
  // The twelfth line is empty.
  s += QLatin1Char('\n');
  return s;
}

} // namespace quorel
