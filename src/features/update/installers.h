#pragma once

// Installing a verified release at the start of the main window.
//
//   if (applyPendingUpdate()) return 0;   // the install script took over: end the process
//
// applyPendingUpdate() reads the marker in the update folder. A newer version whose file is
// present, tried fewer than two times and whose digest matches is handed to the platform's
// installer, which writes a detached script that waits for this process to end, swaps the
// installation and starts it again. Every other marker is removed with its file.
//
// Installers:
// - macOS (MacInstaller): the bundle three levels above the executable ("....app"), swapped
//   for the first bundle of the downloaded disk image by `apply.sh` (macApplyScript).
// - Linux (LinuxInstaller): a self-contained install folder, the executable's folder holding
//   the stamp file "quorel.install" that the release archive carries. The archive is unpacked
//   beside it (folder + ".new"; absolute paths, "..", and links that lead outside once the
//   archive's other links are followed, are refused),
//   and `apply-linux.sh` swaps the folders once this process has ended, moving the old one
//   back when the swap fails, then starts the executable again. A folder the user cannot
//   write (a distribution package) is not self-installable: the update screens offer the
//   download page instead.

#include "features/update/update_files.h"

#include <QString>

#include <memory>
#include <optional>

namespace quorel {

class Installer
{
public:
  virtual ~Installer() = default;
  /// Whether this installation can replace itself.
  virtual bool canSelfInstall() const = 0;
  /// Hands the release file of `marker` to a detached script; true when the process must end
  /// now. `pid` is this process's id.
  virtual bool install(const UpdateMarker& marker, const UpdateFolder& folder, qint64 pid) = 0;
};

class MacInstaller final : public Installer
{
public:
  explicit MacInstaller(QString executable)
      : executable_(std::move(executable))
  {}
  /// The bundle (three levels above the executable), or empty when it is not a ".app".
  QString bundle() const;
  bool canSelfInstall() const override { return !bundle().isEmpty(); }
  bool install(const UpdateMarker& marker, const UpdateFolder& folder, qint64 pid) override;

private:
  QString executable_;
};

class LinuxInstaller final : public Installer
{
public:
  /// The file that marks a self-contained install folder.
  static constexpr const char* stampName = "quorel.install";

  explicit LinuxInstaller(QString executable)
      : executable_(std::move(executable))
  {}
  /// The install folder (the executable's), or empty when it carries no stamp.
  QString installFolder() const;
  /// A self-contained folder that the user may replace (it and its parent are writable).
  bool canSelfInstall() const override;
  bool install(const UpdateMarker& marker, const UpdateFolder& folder, qint64 pid) override;

private:
  QString executable_;
};

/// The installer of this platform for the running executable.
std::unique_ptr<Installer> platformInstaller();

/// Unpacks the gzip-compressed tar archive `archive` into `target` (which must not exist).
/// Refuses entries with absolute paths or "..", writes through links, and anything but files,
/// folders and symbolic links. Every link must lead inside `target` when it is resolved
/// through the other links of the archive (loops refused). Gives the error, or none on
/// success; a refused archive leaves nothing behind.
std::optional<QString> unpackArchive(const QString& archive, const QString& target);

/// The Linux swap script: waits for `pid` to end, moves `folder` aside, moves `staged` into
/// its place (the old one back when that fails), removes the old one and starts `executable`.
QString linuxApplyScript(qint64 pid, const QString& folder, const QString& staged,
                         const QString& executable);

/// The install step at start with the given pieces (see the top of this file).
bool applyPendingUpdate(const UpdateFolder& folder, const QString& buildVersion,
                        Installer& installer, qint64 pid);
/// The install step of this installation: the standard folder, the build version, the
/// platform's installer. Never throws.
bool applyPendingUpdate();

} // namespace quorel
