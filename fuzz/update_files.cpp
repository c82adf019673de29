// Update files: a release archive (the input, a tar, gzip-compressed or not) unpacked into a
// scratch folder, whose names and links must stay inside it; the input's first line as a
// release version (its file must lie inside the update folder) and the input as a marker.

#include "features/update/update_files.h"
#include "features/update/installers.h"
#include "features/update/versions.h"
#include "fuzz_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

using namespace quorel;
using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QByteArrayView input = fuzz::bytes(data, size);

  const QString version = QString::fromUtf8(fuzz::cut(input, '\n').first);
  (void)parseVersion(version);
  (void)compareVersions(version, u"1.2.3"_s);
  (void)updateFileName(version);
  (void)linuxAssetName(version);
  const UpdateFolder folder(fuzz::scratchDir() + u"/updates"_s);
  if (const auto file = folder.releaseFile(version)) {
    if (QFileInfo(*file).absolutePath() != QDir(folder.dir()).absolutePath()) {
      std::fprintf(stderr, "update_files: release file outside the folder: %s\n",
                   qPrintable(*file));
      std::abort();
    }
  }
  (void)parseMarker(input.toByteArray());

  // The archive is unpacked in a folder of its own; nothing may appear beside the target.
  const QString jail = fuzz::scratchDir() + u"/jail"_s;
  QDir(jail).removeRecursively();
  QDir().mkpath(jail + u"/in"_s);
  const QString archive = jail + u"/in/release.tar.gz"_s;
  {
    QFile file(archive);
    if (!file.open(QIODevice::WriteOnly) || file.write(input.data(), input.size()) != input.size())
      std::abort();
  }
  const QString target = jail + u"/in/target"_s;
  const std::optional<QString> error = unpackArchive(archive, target);
  const QStringList beside =
      QDir(jail + u"/in"_s)
          .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  const QStringList expected =
      error ? QStringList{u"release.tar.gz"_s} : QStringList{u"release.tar.gz"_s, u"target"_s};
  if (beside != expected ||
      QDir(jail).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System) !=
          QStringList{u"in"_s}) {
    std::fprintf(stderr, "update_files: the archive wrote outside its target: %s\n",
                 qPrintable(beside.join(u' ')));
    std::abort();
  }
  return 0;
}
