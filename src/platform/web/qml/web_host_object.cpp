#include "platform/web/qml/web_host_object.h"

#include "base/qml_scope.h"
#include "platform/web/web_engine.h"

namespace quorel {

WebHostObject::WebHostObject(WebHosts& hosts, QObject* parent)
    : QObject(parent)
    , hosts_(&hosts)
{
  connect(&hosts, &WebHosts::mediaChanged, this, &WebHostObject::mediaChanged);
}

WebHostObject* WebHostObject::create(QQmlEngine* engine, QJSEngine*)
{
  return scopeSingleton(engine, webHostObjectProvider);
}

QQuickWebEngineProfile* WebHostObject::mediaProfile() const
{
  MediaHost* host = hosts_ ? hosts_->media() : nullptr;
  return host ? webProfile(host->profileName()) : nullptr;
}

QObject* WebHostObject::channelFor(QObject* view) const
{
  auto* channel = new QQmlWebChannel(view);
  QJSEngine::setObjectOwnership(channel, QJSEngine::CppOwnership);
  return channel;
}

const Provider<WebHostObject> webHostObjectProvider{
    [](Scope& s) { return std::make_unique<WebHostObject>(s.read(webHostsProvider)); },
    "webHostObject"};

} // namespace quorel
