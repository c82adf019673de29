#pragma once

// The clipboard channel ("quorel/clipboard"): what a paste into the composer may take from
// the system clipboard.

#include "base/method_channel.h"

#include <QVariantMap>

class QMimeData;

namespace quorel::host {

/// Local files first ({"files": [path, ...]} in clipboard order), else an image as PNG bytes
/// ({"png": QByteArray}), else the empty map. `data` may be null.
QVariantMap readClipboard(const QMimeData* data);

/// One call on "quorel/clipboard": "read" answers readClipboard(data); any other method is not
/// implemented.
MethodResult handleClipboardCall(const QMimeData* data, const QString& method);

} // namespace quorel::host
