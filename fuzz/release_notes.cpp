// Release notes: the server's changelog read into releases, the releases between two versions,
// and every item made plain.

#include "features/update/release_notes.h"
#include "features/update/versions.h"
#include "fuzz_support.h"

using namespace quorel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QString changelog = QString::fromUtf8(fuzz::bytes(data, size));
  const QList<ReleaseNotes> notes = parseChangelog(changelog);
  for (const ReleaseNotes& release : notes) {
    (void)parseVersion(release.version);
    for (const ReleaseSection& section : release.sections)
      for (const QString& item : section.items)
        (void)plainItem(item);
  }
  if (!notes.isEmpty())
    (void)notesBetween(notes, notes.last().version, notes.first().version);
  (void)notesBetween(notes, QStringLiteral("1.0.0"), QStringLiteral("99.0.0"));
  return 0;
}
