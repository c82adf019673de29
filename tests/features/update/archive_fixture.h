#pragma once

// Writes small gzip-compressed tar archives for the installer tests.

#include <QByteArray>
#include <QList>
#include <QString>

#include <archive.h>
#include <archive_entry.h>

namespace quorel::test {

struct ArchiveItem
{
  enum Kind
  {
    File,
    Dir,
    Link,
    HardLink
  };
  Kind kind = File;
  QString path;
  QByteArray content; // files: the bytes; links: the target
  bool executable = false;
};

inline bool writeArchive(const QString& path, const QList<ArchiveItem>& items)
{
  archive* a = archive_write_new();
  archive_write_add_filter_gzip(a);
  archive_write_set_format_pax_restricted(a);
  if (archive_write_open_filename(a, path.toUtf8().constData()) != ARCHIVE_OK) {
    archive_write_free(a);
    return false;
  }
  for (const ArchiveItem& item : items) {
    archive_entry* e = archive_entry_new();
    const QByteArray name = item.path.toUtf8();
    archive_entry_set_pathname(e, name.constData());
    switch (item.kind) {
    case ArchiveItem::File:
      archive_entry_set_filetype(e, AE_IFREG);
      archive_entry_set_perm(e, item.executable ? 0755 : 0644);
      archive_entry_set_size(e, item.content.size());
      break;
    case ArchiveItem::Dir:
      archive_entry_set_filetype(e, AE_IFDIR);
      archive_entry_set_perm(e, 0755);
      break;
    case ArchiveItem::Link:
      archive_entry_set_filetype(e, AE_IFLNK);
      archive_entry_set_perm(e, 0777);
      archive_entry_set_symlink(e, item.content.constData());
      break;
    case ArchiveItem::HardLink:
      archive_entry_set_filetype(e, AE_IFREG);
      archive_entry_set_hardlink(e, item.content.constData());
      break;
    }
    archive_write_header(a, e);
    if (item.kind == ArchiveItem::File)
      archive_write_data(a, item.content.constData(), size_t(item.content.size()));
    archive_entry_free(e);
  }
  archive_write_close(a);
  archive_write_free(a);
  return true;
}

} // namespace quorel::test
