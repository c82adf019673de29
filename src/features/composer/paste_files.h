#pragma once

// Files pasted into the composer: what the window's clipboard channel ("quorel/clipboard",
// method "read") says the clipboard holds, as uploads. File addresses win over a picture; a
// picture comes as "pasted.png" held in memory; anything else, or any failure, is no file at all,
// so the ordinary text paste goes on.
//
//   const QList<Upload> files = clipboardFiles(scope);
//   if (files.isEmpty()) field.paste(); else askToSend(files);
//
// Only files that exist and can be read count: folders and unreadable entries are left out.
// `listenPastedFiles` is inert on the desktop (pasted files reach the composer only through
// clipboardFiles); it exists for the composer's life cycle.

#include "base/scope.h"
#include "chat/upload.h"

#include <QList>

#include <functional>

namespace quorel {

/// The clipboard's files, or its picture, as uploads; empty for anything else.
QList<Upload> clipboardFiles(Scope& scope);

/// Registers nothing on the desktop; the answer cancels nothing.
std::function<void()> listenPastedFiles(const std::function<void(QList<Upload>)>& onFiles);

} // namespace quorel
