/*
 * Collects an item's attachment and address from QML and, on completion, hands them with the
 * window's services to the base page and starts it.
 */
#include "features/media/qml/video_page_model.h"

#include "audio/media_focus.h"
#include "base/qml_scope.h"
#include "features/media/space_toggle.h"
#include "features/media/video_controller.h"

#include <QQmlEngine>

namespace quorel {

VideoPageModel::VideoPageModel(QObject* parent)
    : VideoPage(parent)
{}

void VideoPageModel::setAttachment(const QVariantMap& attachment)
{
  item_.attachment = attachment;
  emit itemChanged();
}

void VideoPageModel::setUrl(const QString& url)
{
  item_.url = url;
  emit itemChanged();
}

// QML has assigned the initial properties by now, so the player is made from the filled-in url.
void VideoPageModel::componentComplete()
{
  Scope* scope = maybeScopeOf(qmlEngine(this));
  if (!scope)
    return;
  setUp(&scope->read(mediaFocusProvider), &scope->read(spaceToggleProvider),
        scope->read(videoControllerFactoryProvider).make(QUrl(item_.url)), item_);
  start();
}

} // namespace quorel
