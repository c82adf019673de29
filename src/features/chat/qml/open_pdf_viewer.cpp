#include "features/chat/qml/open_pdf_viewer.h"

#include "kit/navigator.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorel {

NavRoute* openPdfViewer(Scope& scope, const QString& name, const QString& url,
                        std::function<void()> download)
{
  // The stand-in shows the name only; the address and the download action are the viewer's.
  Q_UNUSED(url);
  Q_UNUSED(download);
  auto route = NavRoute::make(NavRoute::Kind::Page,
                              QUrl(u"qrc:/Quorel/Features/Chat/PdfViewerStandIn.qml"_s),
                              {{u"fileName"_s, name}});
  route->setName(u"pdfViewer"_s);
  return scope.read(rootNavigatorProvider).push(std::move(route));
}

} // namespace quorel
