/*
 * Applies a downloaded release at program start and leaves the swap to a detached shell script.
 * applyPendingUpdate checks the marker and the file it names, counts the try, then calls the
 * platform's Installer. The Linux one unpacks into a staging folder first, and its script swaps
 * folders only after this process has ended, so true means that the script was started, not that
 * the update is in place. Unpacking reports errors as text, install turns them into exceptions,
 * and applyPendingUpdate logs those and gives false.
 */
#include "features/update/installers.h"

#include "base/app_info.h"
#include "base/log.h"
#include "features/update/versions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#include <archive.h>
#include <archive_entry.h>

#include <filesystem>

namespace quorel {

namespace {

// QSaveFile puts the file in place only on commit, so a failed write leaves no half script to run.
// commit also fails after an earlier write error, which is why write's own result is not looked
// at.
bool writeScript(const QString& path, const QString& text)
{
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  file.write(text.toUtf8());
  return file.commit();
}

// Detached, because the script has to outlive this process. It is passed to sh as an argument and
// so needs no execute permission.
bool startScript(const QString& path)
{
  return QProcess::startDetached(QStringLiteral("/bin/sh"), {path});
}

// Links followed at most while one path is resolved (the kernel's own limit); more is a loop.
constexpr int kMaxLinkHops = 40;

std::filesystem::path nativePath(const QString& path)
{
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Where `parts` (a path relative to the staging folder `root`, split at "/") leads when the
// links already made in `root` are followed the way the system follows them: ".." after a
// link leaves the folder the link leads to. False when the path leaves `root`, leads through
// an absolute link, or passes more than kMaxLinkHops links. A part that does not exist (yet)
// is taken as a plain folder: once it is made, the links are resolved again.
bool resolvesInside(const QString& root, QStringList parts)
{
  QStringList at; // the folders reached, each a real one or not yet made
  int hops = 0;
  while (!parts.isEmpty()) {
    const QString part = parts.takeFirst();
    if (part.isEmpty() || part == QLatin1String("."))
      continue;
    if (part == QLatin1String("..")) {
      // Nothing is left to go up from: this step would leave the root.
      if (at.isEmpty())
        return false;
      at.removeLast();
      continue;
    }
    const std::filesystem::path here =
        nativePath(root + QLatin1Char('/') + (at + QStringList{part}).join(QLatin1Char('/')));
    // Looks at the link itself, not its target. For a missing path the status is "not found",
    // which is no link, so the part is taken as a folder.
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(here, error))) {
      at.append(part);
      continue;
    }
    if (++hops > kMaxLinkHops)
      return false;
    const std::filesystem::path target = std::filesystem::read_symlink(here, error);
    if (error)
      return false;
    const QString text = QFile::decodeName(QByteArray::fromStdString(target.native()));
    if (text.isEmpty() || text.startsWith(QLatin1Char('/')))
      return false;
    // The link's target replaces the link in front of the parts still to come. With a -> d/e, the
    // path a/.. becomes d, e, .. and ends in d, where its text alone would suggest the root.
    parts = text.split(QLatin1Char('/')) + parts;
  }
  return true;
}

// Compares whole parts: "a/../b" matches, "a..b" does not.
bool hasDotDot(const QString& path)
{
  const QStringList parts = path.split(QLatin1Char('/'));
  return parts.contains(QStringLiteral(".."));
}

// Frees the reader on each of the early returns in unpackInto.
struct ArchiveReader
{
  archive* a = archive_read_new();
  ~ArchiveReader() { archive_read_free(a); }
};

} // namespace

// ---- macOS ----

QString MacInstaller::bundle() const
{
  // Two steps up from X.app/Contents/MacOS give X.app. A program run from elsewhere gives an empty
  // string, and install then declines with false.
  QDir dir = QFileInfo(executable_).absoluteDir(); // Contents/MacOS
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
  // The stamp file is what marks a folder as an installation that may be replaced; without it the
  // result is empty.
  return QFileInfo::exists(dir + QLatin1Char('/') + QLatin1String(stampName)) ? dir : QString();
}

bool LinuxInstaller::canSelfInstall() const
{
  const QString dir = installFolder();
  if (dir.isEmpty())
    return false;
  const QFileInfo info(dir);
  // The parent must be writable too: the staging folder is made in it, and the script renames the
  // installation there.
  return info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
}

bool LinuxInstaller::install(const UpdateMarker& marker, const UpdateFolder& folder, qint64 pid)
{
  if (!canSelfInstall())
    return false;
  const QString dir = installFolder();
  const QString staged = dir + QStringLiteral(".new");
  // An interrupted try may have left this folder, and unpackArchive refuses a target that exists.
  QDir(staged).removeRecursively();
  if (const auto error = unpackArchive(marker.path, staged)) {
    QDir(staged).removeRecursively();
    throw std::runtime_error(error->toStdString());
  }
  const QString relative = QFileInfo(executable_).fileName();
  const QFileInfo newExe(staged + QLatin1Char('/') + relative);
  // The staged folder takes the installation's place as a whole, so it needs the executable under
  // the same name, which the script starts, and the stamp, without which the next update would be
  // declined.
  if (!newExe.isFile() || !newExe.isExecutable() ||
      !QFileInfo::exists(staged + QLatin1Char('/') + QLatin1String(stampName))) {
    QDir(staged).removeRecursively();
    throw std::runtime_error("the release archive holds no installation");
  }
  const QString script = folder.path(QStringLiteral("apply-linux.sh"));
  // The executable is named by its final path, since the staging folder has been moved by the time
  // the script starts it.
  if (!writeScript(script, linuxApplyScript(pid, dir, staged, dir + QLatin1Char('/') + relative)))
    throw std::runtime_error("cannot write apply-linux.sh");
  return startScript(script);
}

namespace {

// Gives the reason of the first refusal, or none on success. Entries written before a refusal stay
// in the target; unpackArchive clears them.
std::optional<QString> unpackInto(const QString& archivePath, const QString& target)
{
  ArchiveReader reader;
  archive_read_support_filter_gzip(reader.a);
  archive_read_support_format_tar(reader.a);
  const QByteArray name = QFile::encodeName(archivePath);
  if (archive_read_open_filename(reader.a, name.constData(), 64 * 1024) != ARCHIVE_OK)
    return QStringLiteral("cannot open the archive: ") +
           QString::fromUtf8(archive_error_string(reader.a));

  QStringList links; // made so far, relative to `target`
  archive_entry* entry = nullptr;
  int status;
  while ((status = archive_read_next_header(reader.a, &entry)) == ARCHIVE_OK) {
    QString path =
        QString::fromUtf8(archive_entry_pathname_utf8(entry) ? archive_entry_pathname_utf8(entry)
                                                             : archive_entry_pathname(entry));
    // "./bin/app" becomes "bin/app" and "bin/" becomes "bin"; the entry for the archive's own root
    // ends up empty and is skipped.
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
      if (QFileInfo(target + QLatin1Char('/') + p).isSymLink())
        return QStringLiteral("the archive writes through a link: ") + path;
    }
    if (archive_entry_hardlink(entry))
      return QStringLiteral("hard links are not accepted: ") + path;

    const mode_t type = archive_entry_filetype(entry);
    // mkpath also succeeds for a folder that is already there, so a folder listed after its files
    // is no error.
    if (type == AE_IFDIR) {
      if (!QDir().mkpath(out))
        return QStringLiteral("cannot create ") + path;
    } else if (type == AE_IFLNK) {
      // The target counts from the link's own folder: lib/x -> ../y stays inside, while x -> ../y
      // at the top does not.
      const QString link = QString::fromUtf8(archive_entry_symlink(entry));
      // Judged by where it leads through the links made so far, not by its text: "c ->
      // a/up/.." reads as "a", but climbs out when a and a/up are links.
      if (link.isEmpty() || link.startsWith(QLatin1Char('/')) ||
          !resolvesInside(target, parent.split(QLatin1Char('/')) + link.split(QLatin1Char('/'))))
        return QStringLiteral("a link leads outside the archive: ") + path;
      // The archive may hold no entry of its own for the parent folder.
      QDir().mkpath(QFileInfo(out).absolutePath());
      // exists() follows links and is false for a dangling one, hence the separate isSymLink test.
      if (QFileInfo(out).exists() || QFileInfo(out).isSymLink() || !QFile::link(link, out))
        return QStringLiteral("cannot create the link ") + path;
      links.append(path);
    } else if (type == AE_IFREG) {
      QDir().mkpath(QFileInfo(out).absolutePath());
      QFile file(out);
      // Opening would follow a link of this name and write to its target, so the link test comes
      // first. A second entry for a regular file overwrites the first.
      if (QFileInfo(out).isSymLink() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("cannot write ") + path;
      const void* block = nullptr;
      size_t size = 0;
      la_int64_t offset = 0;
      int r;
      while ((r = archive_read_data_block(reader.a, &block, &size, &offset)) == ARCHIVE_OK) {
        // Blocks carry their own offsets, and a sparse file leaves gaps between them; appending
        // would shift the data.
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
      // Only the owner's execute bit is taken from the archive: 0700 becomes 0755 and 0664 becomes
      // 0644. Setuid and group write are dropped.
      if (mode & 0100)
        perms |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
      QFile::setPermissions(out, perms);
    } else {
      return QStringLiteral("unsupported entry in the archive: ") + path;
    }
  }
  // Any status other than the regular end refuses the archive, a mere warning included.
  if (status != ARCHIVE_EOF)
    return QStringLiteral("the archive is damaged: ") +
           QString::fromUtf8(archive_error_string(reader.a));
  // A link made early may pass through links made after it; each must still lead inside now
  // that all of them are there.
  for (const QString& link : std::as_const(links)) {
    // For example, a -> b/.. passes while b does not exist. Once b -> . is made, a leads above the
    // target, and only this second look finds it.
    if (!resolvesInside(target, link.split(QLatin1Char('/'))))
      return QStringLiteral("a link leads outside the archive: ") + link;
  }
  return std::nullopt;
}

} // namespace

std::optional<QString> unpackArchive(const QString& archivePath, const QString& target)
{
  // Starting from a new folder means that the links met while unpacking are this archive's own.
  if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
    return QStringLiteral("the staging folder exists");
  if (!QDir().mkpath(target))
    return QStringLiteral("cannot create the staging folder");
  std::optional<QString> error = unpackInto(archivePath, target);
  // Nothing of a refused archive stays behind (removing follows no link).
  if (error)
    QDir(target).removeRecursively();
  return error;
}

// The swap is two renames, with the old folder kept as ".old" until the new one is in place. If
// the second rename fails, the old folder is moved back. The last line starts the program either
// way, updated or not.
QString linuxApplyScript(qint64 pid, const QString& folder, const QString& staged,
                         const QString& executable)
{
  const QString dir = shellQuote(folder);
  const QString old = shellQuote(folder + QStringLiteral(".old"));
  const QString stage = shellQuote(staged);
  QString s;
  s += QStringLiteral("#!/bin/sh\n");
  // Signal 0 only tests whether the process exists.
  s += QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 0.2; done\n").arg(pid);
  // If an ".old" folder were still there, mv would put the installation inside it instead of
  // renaming it.
  s += QStringLiteral("rm -rf ") + old + QLatin1Char('\n');
  s += QStringLiteral("if mv ") + dir + QLatin1Char(' ') + old + QStringLiteral("; then\n");
  s += QStringLiteral("  if mv ") + stage + QLatin1Char(' ') + dir +
       QStringLiteral("; then rm -rf ") + old + QStringLiteral("; else mv ") + old +
       QLatin1Char(' ') + dir + QStringLiteral("; fi\n");
  s += QStringLiteral("fi\n");
  // After a swap there is nothing here to remove; after a failed one this clears the unused
  // staging folder.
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
  // A failed update is logged and gives false, so the program can go on starting with the version
  // it has.
  try {
    if (!QFileInfo::exists(folder.markerPath()))
      return false;
    QFile file(folder.markerPath());
    if (!file.open(QIODevice::ReadOnly))
      throw std::runtime_error("cannot read the marker");
    const std::optional<UpdateMarker> read = parseMarker(file.readAll());
    file.close();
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
    // Without a parsed marker no release file is known, so only the marker itself is removed.
    if (!read)
      return discard(read);
    UpdateMarker marker = *read;
    const std::optional<QString> expected = folder.releaseFile(marker.version);
    const bool newer = compareVersions(marker.version, buildVersion) > 0;
    // After a successful Linux swap the marker is still there; the new version's first start finds
    // it no longer newer and removes it with the archive. Starting from 0 tries, two starts
    // attempt the install and the third gives up.
    if (!newer || marker.tries >= 2 || !expected || *expected != marker.path ||
        !QFileInfo::exists(marker.path))
      return discard(marker);
    // Hashed again right before use, as the file may have changed on disk since the download. A
    // marker without a hash is refused.
    const std::optional<QString> digest = sha256OfFile(marker.path);
    if (!digest || marker.sha256.isEmpty() || *digest != marker.sha256)
      return discard(marker);
    // Stored before the install, so a crash during it still uses up a try. If the count cannot be
    // saved, nothing is installed, as the limit would not hold.
    marker.tries += 1;
    if (!folder.writeMarker(marker))
      throw std::runtime_error("cannot write the marker");
    return installer.install(marker, folder, pid);
  } catch (const std::exception& e) {
    logFailure(u"update apply: ", QString::fromUtf8(e.what()));
    return false;
  }
}

bool applyPendingUpdate()
{
  // Covers making the installer, the folder and the version, which happens before the inner call's
  // own try begins.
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
