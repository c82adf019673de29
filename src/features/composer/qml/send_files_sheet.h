#pragma once

// The send-files sheet: what is about to go and one caption for the whole batch.
//
//   std::optional<QString> caption = co_await askFilesCaption(scope, askingItem, ready, text);
//   if (caption) co_await repo->send(room, *caption, author, {.files = ready});
//
// A dialog at most 440 wide on wide windows, else a bottom sheet. Send answers the caption
// without white space at either end; the close button, a tap outside or dragging the sheet
// away answer none.

#include "base/scope.h"
#include "chat/upload.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QQuickItem>

#include <optional>

namespace quorel {

QCoro::Task<std::optional<QString>> askFilesCaption(Scope& scope, QPointer<QQuickItem> asking,
                                                    QList<Upload> uploads, QString initial = {});

} // namespace quorel
