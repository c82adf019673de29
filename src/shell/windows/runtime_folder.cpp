/*
 * Finds or creates the per-user folder for the sockets and refuses it unless it is a real
 * directory, on Unix owned by the effective user. It also keeps a process-wide flag for the
 * instance lock, false until set.
 */
#include "shell/windows/runtime_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <atomic>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace quorel {

namespace {
std::atomic<bool> lockHeld{false};
}

QString privateRuntimeFolder()
{
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (runtime.isEmpty())
    return {};
  const QString path = runtime + u"/quorel"_s;
  const auto privateOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
  QDir dir(path);
  if (!dir.exists() && !QDir().mkdir(path, privateOnly))
    return {};
  const QFileInfo info(path);
  // isDir() follows links, so a link to a directory would pass it; isSymLink() rules that out.
  if (!info.isDir() || info.isSymLink())
    return {};
#ifdef Q_OS_UNIX
  if (info.ownerId() != ::geteuid())
    return {};
#endif
  const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                      QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
  // A folder found as 0755 has group and other bits set, so it is reset to 0700.
  if (info.permissions() & others) {
    if (!QFile::setPermissions(path, privateOnly))
      return {};
  }
  return path;
}

void setHoldsInstanceLock(bool held)
{
  lockHeld = held;
}

bool holdsInstanceLock()
{
  return lockHeld;
}

} // namespace quorel
