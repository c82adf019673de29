#pragma once

// openPdfViewer: the in-app PDF viewer on one file, opened from a file card.
//
//   openPdfViewer(scope, u"Report.pdf"_s, url, [=] { transfer.download(); });
//
// Until the viewer comes it opens a page with the marked "coming soon" stand-in under the
// file's name; the viewer takes this entry's place and uses `download` for its download action.

#include "base/scope.h"

#include <QString>

#include <functional>

namespace quorel {

class NavRoute;

/// Pushes the viewer's page on the window's navigator; the route, or null.
NavRoute* openPdfViewer(Scope& scope, const QString& name, const QString& url,
                        std::function<void()> download);

} // namespace quorel
