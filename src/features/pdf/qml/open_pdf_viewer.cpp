/*
 * Builds the viewer's route and model, pushes the route, then connects the model to the scope and
 * the page to the chat's lock. A locked chat or a refused push ends it early with null.
 */
#include "features/pdf/qml/open_pdf_viewer.h"

#include "chat/lock_state.h"
#include "features/pdf/qml/pdf_viewer_model.h"
#include "kit/navigator.h"

#include <QQmlEngine>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorel {

NavRoute* openPdfViewer(Scope& scope, const QString& name, const QString& url,
                        std::function<void()> download, qint64 roomId)
{
  // Tested before the model exists, so a locked chat leaves nothing to undo.
  if (anyLocked(scope, {roomId}))
    return nullptr;
  auto model = new PdfViewerModel();
  model->setName(name);
  model->setUrl(url);
  model->setDownload(std::move(download));
  auto route =
      NavRoute::make(NavRoute::Kind::Page, QUrl(u"qrc:/Quorel/Features/Pdf/PdfViewerPage.qml"_s),
                     {{u"model"_s, QVariant::fromValue<QObject*>(model)}});
  route->setName(u"pdfViewer"_s);
  // The route owns the model; closing it ends the download and removes the file at once.
  model->setParent(route.get());
  // Keeps the QML engine's garbage collector from claiming a model that its parent route deletes.
  QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
  QObject::connect(route.get(), &NavRoute::closed, model, &PdfViewerModel::close);
  NavRoute* pushed = scope.read(rootNavigatorProvider).push(std::move(route));
  if (!pushed)
    return nullptr;
  // Attached after the push, so a refused page never gets the scope; name, address and download
  // are already set by then.
  model->attach(scope);
  whenLocked(scope, pushed, {roomId}, [pushed] { pushed->close(); });
  return pushed;
}

} // namespace quorel
