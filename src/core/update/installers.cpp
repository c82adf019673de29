/*
 * Installs a downloaded update at program start, by handing the swap to a detached shell script.
 * applyPendingUpdate reads the marker in the update folder, checks version, path, number of tries
 * and digest, counts the try, and only then calls the platform's Installer. The Linux installer
 * unpacks the archive beside the installation and writes a script that waits for this process to
 * end, exchanges the folders and starts the program again; the macOS one writes a script for the
 * app bundle. Exceptions from either end up logged in applyPendingUpdate, which then returns
 * false.
 */
#include "core/update/installers.h"

#include "core/app_info.h"
#include "core/log.h"
#include "core/update/versions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#include <archive.h>
#include <archive_entry.h>

namespace quorel {

namespace {

// QSaveFile remembers a failed write and commit() then returns false, so the result of write()
// needs no check of its own. The script appears under its name only when complete.
bool writeScript(const QString& path, const QString& text)
{
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  file.write(text.toUtf8());
  return file.commit();
}

// Passing the file to /bin/sh means it needs no execute permission. It must be detached because it
// has to outlive this process.
bool startScript(const QString& path)
{
  return QProcess::startDetached(QStringLiteral("/bin/sh"), {path});
}

// `relative` (an archive path or a link target seen from `base`, both relative to the
// staging root) stays inside the root.
bool staysInside(const QString& base, const QString& relative)
{
  // An absolute target is refused outright. Otherwise the joined path is cleaned as text: from
  // base "lib", "../bin/x" becomes "bin/x" and passes, while "../../x" becomes "../x" and fails.
  if (relative.isEmpty() || relative.startsWith(QLatin1Char('/')))
    return false;
  const QString joined = base.isEmpty() ? relative : base + QLatin1Char('/') + relative;
  const QString clean = QDir::cleanPath(joined);
  return clean != QLatin1String("..") && !clean.startsWith(QLatin1String("../")) &&
         !clean.startsWith(QLatin1Char('/'));
}

// Compares whole path segments, so "a/../b" matches but "a..b" does not.
bool hasDotDot(const QString& path)
{
  const QStringList parts = path.split(QLatin1Char('/'));
  return parts.contains(QStringLiteral(".."));
}

// Frees the libarchive handle on each of the many early returns in unpackArchive.
struct ArchiveReader
{
  archive* a = archive_read_new();
  ~ArchiveReader() { archive_read_free(a); }
};

} // namespace

// ---- macOS ----

QString MacInstaller::bundle() const
{
  QDir dir = QFileInfo(executable_).absoluteDir(); // Contents/MacOS
  // Two steps up from X.app/Contents/MacOS give X.app. A program run from elsewhere yields an
  // empty path, and install() then returns false.
  if (!dir.cdUp() || !dir.cdUp())
    return {};
  const QString path = dir.absolutePath();
  return path.endsWith(QLatin1String(".app")) ? path : QString();
}

bool MacInstaller::install(const UpdateMarker& marker, const UpdateFolder& folder, qint64 pid)
{
  const QString app = bundle();
  if (app.isEmpty())
    return false;
  const QString mnt = folder.path(QStringLiteral("mnt"));
  const QString script = folder.path(QStringLiteral("apply.sh"));
  if (!writeScript(script, macApplyScript(pid, mnt, marker.path, app)))
    throw std::runtime_error("cannot write apply.sh");
  return startScript(script);
}

// ---- Linux ----

QString LinuxInstaller::installFolder() const
{
  const QString dir = QFileInfo(executable_).absolutePath();
  // The stamp file marks a folder as an installation; without it the folder is not treated as one
  // to replace.
  return QFileInfo::exists(dir + QLatin1Char('/') + QLatin1String(stampName)) ? dir : QString();
}

bool LinuxInstaller::canSelfInstall() const
{
  const QString dir = installFolder();
  if (dir.isEmpty())
    return false;
  const QFileInfo info(dir);
  // The parent must be writable too, because the staging folder is created there and the script
  // renames folders in it.
  return info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
}

bool LinuxInstaller::install(const UpdateMarker& marker, const UpdateFolder& folder, qint64 pid)
{
  if (!canSelfInstall())
    return false;
  const QString dir = installFolder();
  const QString staged = dir + QStringLiteral(".new");
  // Clears what an interrupted attempt left, since unpackArchive refuses a target that exists.
  QDir(staged).removeRecursively();
  if (const auto error = unpackArchive(marker.path, staged)) {
    QDir(staged).removeRecursively();
    throw std::runtime_error(error->toStdString());
  }
  const QString relative = QFileInfo(executable_).fileName();
  const QFileInfo newExe(staged + QLatin1Char('/') + relative);
  // The new folder must hold an executable of the same name, which the script starts, and the
  // stamp, without which the next update could not install itself.
  if (!newExe.isFile() || !newExe.isExecutable() ||
      !QFileInfo::exists(staged + QLatin1Char('/') + QLatin1String(stampName))) {
    QDir(staged).removeRecursively();
    throw std::runtime_error("the release archive holds no installation");
  }
  const QString script = folder.path(QStringLiteral("apply-linux.sh"));
  if (!writeScript(script, linuxApplyScript(pid, dir, staged, dir + QLatin1Char('/') + relative)))
    throw std::runtime_error("cannot write apply-linux.sh");
  return startScript(script);
}

// Returns none on success and the reason otherwise. After a failure the target may be half filled;
// the caller removes it.
std::optional<QString> unpackArchive(const QString& archivePath, const QString& target)
{
  if (QFileInfo::exists(target))
    return QStringLiteral("the staging folder exists");
  if (!QDir().mkpath(target))
    return QStringLiteral("cannot create the staging folder");
  ArchiveReader reader;
  archive_read_support_filter_gzip(reader.a);
  archive_read_support_format_tar(reader.a);
  const QByteArray name = QFile::encodeName(archivePath);
  if (archive_read_open_filename(reader.a, name.constData(), 64 * 1024) != ARCHIVE_OK)
    return QStringLiteral("cannot open the archive: ") +
           QString::fromUtf8(archive_error_string(reader.a));

  archive_entry* entry = nullptr;
  int status;
  while ((status = archive_read_next_header(reader.a, &entry)) == ARCHIVE_OK) {
    QString path =
        QString::fromUtf8(archive_entry_pathname_utf8(entry) ? archive_entry_pathname_utf8(entry)
                                                             : archive_entry_pathname(entry));
    // "./app/" becomes "app", and the root entry "./" becomes empty and is skipped.
    while (path.startsWith(QLatin1String("./")))
      path = path.mid(2);
    if (path.endsWith(QLatin1Char('/')))
      path.chop(1);
    if (path.isEmpty() || path == QLatin1String("."))
      continue;
    if (path.startsWith(QLatin1Char('/')) || hasDotDot(path))
      return QStringLiteral("unsafe path in the archive: ") + path;
    const QString out = target + QLatin1Char('/') + path;
    const QString parent =
        QFileInfo(path).path() == QLatin1String(".") ? QString() : QFileInfo(path).path();
    // A folder on the way that is a link could lead writes outside.
    for (QString p = parent; !p.isEmpty() && p != QLatin1String(".");
         p = QFileInfo(p).path() == QLatin1String(".") ? QString() : QFileInfo(p).path()) {
      // For "a/b/c" this tests "a/b" and then "a". It runs for each entry, because an earlier one
      // may have created the link.
      if (QFileInfo(target + QLatin1Char('/') + p).isSymLink())
        return QStringLiteral("the archive writes through a link: ") + path;
    }
    if (archive_entry_hardlink(entry))
      return QStringLiteral("hard links are not accepted: ") + path;

    const mode_t type = archive_entry_filetype(entry);
    if (type == AE_IFDIR) {
      if (!QDir().mkpath(out))
        return QStringLiteral("cannot create ") + path;
    } else if (type == AE_IFLNK) {
      const QString link = QString::fromUtf8(archive_entry_symlink(entry));
      if (!staysInside(parent, link))
        return QStringLiteral("a link leads outside the archive: ") + path;
      QDir().mkpath(QFileInfo(out).absolutePath());
      // exists() follows links and is false for a dangling one, so isSymLink() is needed to notice
      // that the name is taken.
      if (QFileInfo(out).exists() || QFileInfo(out).isSymLink() || !QFile::link(link, out))
        return QStringLiteral("cannot create the link ") + path;
    } else if (type == AE_IFREG) {
      QDir().mkpath(QFileInfo(out).absolutePath());
      QFile file(out);
      if (QFileInfo(out).isSymLink() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("cannot write ") + path;
      const void* block = nullptr;
      size_t size = 0;
      la_int64_t offset = 0;
      int r;
      while ((r = archive_read_data_block(reader.a, &block, &size, &offset)) == ARCHIVE_OK) {
        // Blocks carry their own offset, as a sparse file may leave gaps between them.
        if (!file.seek(offset) ||
            file.write(static_cast<const char*>(block), qint64(size)) != qint64(size))
          return QStringLiteral("cannot write ") + path;
      }
      if (r != ARCHIVE_EOF)
        return QStringLiteral("the archive is damaged: ") +
               QString::fromUtf8(archive_error_string(reader.a));
      file.close();
      const mode_t mode = archive_entry_perm(entry);
      QFileDevice::Permissions perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ReadGroup | QFileDevice::ReadOther;
      // Only the owner's execute bit is taken from the archive: 0700 becomes 0755 and 0640 becomes
      // 0644. Other mode bits are dropped.
      if (mode & 0100)
        perms |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
      QFile::setPermissions(out, perms);
    } else {
      return QStringLiteral("unsupported entry in the archive: ") + path;
    }
  }
  // The loop ends on any status but ARCHIVE_OK, so a mere warning also rejects the archive.
  if (status != ARCHIVE_EOF)
    return QStringLiteral("the archive is damaged: ") +
           QString::fromUtf8(archive_error_string(reader.a));
  return std::nullopt;
}

QString linuxApplyScript(qint64 pid, const QString& folder, const QString& staged,
                         const QString& executable)
{
  const QString dir = shellQuote(folder);
  const QString old = shellQuote(folder + QStringLiteral(".old"));
  const QString stage = shellQuote(staged);
  QString s;
  s += QStringLiteral("#!/bin/sh\n");
  // Signal 0 only tests whether the process exists, so the folders are not touched while the
  // program runs.
  s += QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 0.2; done\n").arg(pid);
  s += QStringLiteral("rm -rf ") + old + QLatin1Char('\n');
  s += QStringLiteral("if mv ") + dir + QLatin1Char(' ') + old + QStringLiteral("; then\n");
  // The old folder is deleted only after the new one has taken its place; if that move fails, the
  // old one is moved back.
  s += QStringLiteral("  if mv ") + stage + QLatin1Char(' ') + dir +
       QStringLiteral("; then rm -rf ") + old + QStringLiteral("; else mv ") + old +
       QLatin1Char(' ') + dir + QStringLiteral("; fi\n");
  s += QStringLiteral("fi\n");
  // After a successful swap there is nothing left here. If a move failed, this drops the unused
  // staging folder, and the next line starts the program from its usual path.
  s += QStringLiteral("rm -rf ") + stage + QLatin1Char('\n');
  s += QStringLiteral("exec ") + shellQuote(executable) + QStringLiteral(" >/dev/null 2>&1\n");
  return s;
}

std::unique_ptr<Installer> platformInstaller()
{
  const QString exe = QCoreApplication::applicationFilePath();
#ifdef Q_OS_MACOS
  return std::make_unique<MacInstaller>(exe);
#else
  return std::make_unique<LinuxInstaller>(exe);
#endif
}

// ---- at start ----

bool applyPendingUpdate(const UpdateFolder& folder, const QString& buildVersion,
                        Installer& installer, qint64 pid)
{
  try {
    if (!QFileInfo::exists(folder.markerPath()))
      return false;
    QFile file(folder.markerPath());
    if (!file.open(QIODevice::ReadOnly))
      throw std::runtime_error("cannot read the marker");
    const std::optional<UpdateMarker> read = parseMarker(file.readAll());
    file.close();
    // Drops the marker and returns false, so a caller can end with it. After a successful update
    // the next start comes here too, as the marker's version is no longer newer.
    const auto discard = [&](const std::optional<UpdateMarker>& m) {
      QFile::remove(folder.markerPath());
      // Only the file this version would have stored: the marker never names a path
      // outside the folder for us to delete.
      if (m) {
        const std::optional<QString> expected = folder.releaseFile(m->version);
        if (expected && *expected == m->path)
          QFile::remove(m->path);
      }
      return false;
    };
    if (!read)
      return discard(read);
    UpdateMarker marker = *read;
    const std::optional<QString> expected = folder.releaseFile(marker.version);
    const bool newer = compareVersions(marker.version, buildVersion) > 0;
    // With tries stored as 0, two starts may install, saving 1 and then 2; the third discards the
    // update. The path must equal the one the folder derives from the version.
    if (!newer || marker.tries >= 2 || !expected || *expected != marker.path ||
        !QFileInfo::exists(marker.path))
      return discard(marker);
    const std::optional<QString> digest = sha256OfFile(marker.path);
    // A marker without a digest is discarded like one whose digest differs.
    if (!digest || marker.sha256.isEmpty() || *digest != marker.sha256)
      return discard(marker);
    // The try is saved before installing, so an attempt that crashes still counts. If it cannot be
    // saved nothing is installed, as the limit would no longer hold.
    marker.tries += 1;
    if (!folder.writeMarker(marker))
      throw std::runtime_error("cannot write the marker");
    // True means the script was started. On Linux the exchange waits until this process exits.
    return installer.install(marker, folder, pid);
  } catch (const std::exception& e) {
    logFailure(u"update apply: ", QString::fromUtf8(e.what()));
    return false;
  }
}

bool applyPendingUpdate()
{
  // Covers what may throw before the other overload is entered, such as finding the standard
  // folder.
  try {
    const std::unique_ptr<Installer> installer = platformInstaller();
    return applyPendingUpdate(UpdateFolder::standard(), appVersion(), *installer,
                              QCoreApplication::applicationPid());
  } catch (const std::exception& e) {
    logFailure(u"update apply: ", QString::fromUtf8(e.what()));
    return false;
  }
}

} // namespace quorel
