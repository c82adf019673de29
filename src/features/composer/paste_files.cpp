/*
 * Asks the platform clipboard over a method channel and turns the untyped map it answers into
 * uploads, checking the type of each value before using it. The picture is tried only when no
 * listed file was usable.
 */
#include "features/composer/paste_files.h"

#include "base/method_channel.h"
#include "l10n/format.h"

#include <QFileInfo>
#include <QVariantList>

using namespace Qt::StringLiterals;

namespace quorel {

QList<Upload> clipboardFiles(Scope& scope)
{
  const MethodResult answer =
      scope.read(methodChannelsProvider).channel(channel_names::clipboard).invoke(u"read"_s);
  if (!answer.implemented || answer.value.typeId() != QMetaType::QVariantMap)
    return {};
  const QVariantMap map = answer.value.toMap();

  QList<Upload> files;
  const QVariant listed = map.value(u"files"_s);
  // A list of the wrong type ends the read without trying the picture, while a list whose entries
  // are all skipped falls through to it.
  if (listed.isValid()) {
    if (listed.typeId() != QMetaType::QVariantList && listed.typeId() != QMetaType::QStringList)
      return {};
    for (const QVariant& entry : listed.toList()) {
      if (entry.typeId() != QMetaType::QString)
        continue;
      const QString path = entry.toString();
      const QFileInfo info(path);
      if (!info.isFile() || !info.isReadable())
        continue;
      // For "/tmp/a.txt" the last slash is at 4, so the name is "a.txt"; without a slash
      // lastIndexOf gives -1 and the whole path is kept.
      files.append(Upload{
          .name = path.mid(path.lastIndexOf(u'/') + 1), .path = path, .mime = mimeFromName(path)});
    }
    if (!files.isEmpty())
      return files;
  }

  const QVariant png = map.value(u"png"_s);
  if (png.typeId() == QMetaType::QByteArray && !png.toByteArray().isEmpty())
    return {Upload{.name = u"pasted.png"_s, .bytes = png.toByteArray(), .mime = u"image/png"_s}};
  return {};
}

std::function<void()> listenPastedFiles(const std::function<void(QList<Upload>)>& onFiles)
{
  Q_UNUSED(onFiles)
  return [] {};
}

} // namespace quorel
