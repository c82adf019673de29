#pragma once

// openPdfViewer: the in-app PDF viewer on one file, opened from a file card.
//
//   openPdfViewer(scope, u"Report.pdf"_s, url, [=] { transfer.download(); }, roomId);
//
// Pushes the viewer's page (PdfViewerPage, over a PdfViewerModel the route owns) on the
// window's root navigator; the page fetches the file, shows its pages, and runs `download` for
// its Download button. When the route closes the model stops its download and removes its file.
// A file of a locked chat opens only after the chat's code, and its page closes as soon as the
// chat locks again.

#include "base/scope.h"

#include <QString>

#include <functional>

namespace quorel {

class NavRoute;

/// Pushes the viewer's page; the route (valid until closed), or null. `roomId`: the chat the file
/// was sent in (0: none).
NavRoute* openPdfViewer(Scope& scope, const QString& name, const QString& url,
                        std::function<void()> download, qint64 roomId = 0);

} // namespace quorel
