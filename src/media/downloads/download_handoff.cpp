/*
 * Stands in for a window's dialogs with fixed answers, though openFile() does reach the desktop.
 */
#include "media/downloads/download_handoff.h"

#include <QDesktopServices>
#include <QUrl>

namespace quorel {

QCoro::Task<SaveChoice> HeadlessHandoff::chooseSavePath(QString)
{
  // The default kind is `unavailable`, which sends Downloads::hand() on to the Downloads folder.
  co_return SaveChoice{};
}

QCoro::Task<bool> HeadlessHandoff::confirmOpenProgram(QString)
{
  co_return false;
}

bool HeadlessHandoff::openFile(const QString& path)
{
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

const Provider<DownloadHandoff> downloadHandoffProvider{
    [](Scope&) -> std::unique_ptr<DownloadHandoff> { return std::make_unique<HeadlessHandoff>(); },
    "downloadHandoff"};

} // namespace quorel
