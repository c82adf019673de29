/*
 * Gives QML the window's media host, the web profiles of its account and the item the media page
 * is drawn in. Both profile getters end in webProfile(), so views that ask under one storage name
 * share one profile object. The media area is a single slot: placeMediaIn() fills or replaces it,
 * and releaseMediaArea() or the item's destruction empties it.
 */
#include "platform/web/qml/web_host_object.h"

#include "account/account_prefs.h"
#include "account/session_notifier.h"
#include "base/qml_scope.h"
#include "platform/web/web_engine.h"

using namespace Qt::StringLiterals;

namespace quorel {

WebHostObject::WebHostObject(WebHosts& hosts, Scope& scope, QObject* parent)
    : QObject(parent)
    , hosts_(&hosts)
    , scope_(scope)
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
  // The view, as parent, deletes the channel; without this the script engine's garbage collector
  // might claim it too.
  QJSEngine::setObjectOwnership(channel, QJSEngine::CppOwnership);
  return channel;
}

QString WebHostObject::outsideProfileName(bool site) const
{
  const std::optional<Session>& session = scope_.read(sessionProvider).session();
  if (!session)
    return {};
  return accountPrefKey(site ? u"web_apps"_s : u"web"_s, *session);
}

QObject* WebHostObject::outsideProfile(bool site, const QString& userAgentSuffix) const
{
  QQuickWebEngineProfile* profile = webProfile(outsideProfileName(site));
  if (site && !userAgentSuffix.isEmpty()) {
    const QString agent = profile->httpUserAgent();
    // The profile outlives this call, so a second view finds the suffix already at the end and
    // does not add it twice.
    if (!agent.endsWith(u' ' + userAgentSuffix))
      profile->setHttpUserAgent(agent + u' ' + userAgentSuffix);
  }
  return profile;
}

void WebHostObject::placeMediaIn(QQuickItem* area)
{
  if (area == mediaArea_)
    return;
  // Dropped before the slot changes; otherwise the old area's destruction would later clear its
  // successor.
  disconnect(areaGone_);
  mediaArea_ = area;
  if (area)
    areaGone_ = connect(area, &QObject::destroyed, this, [this] {
      mediaArea_ = nullptr;
      emit mediaAreaChanged();
    });
  emit mediaAreaChanged();
}

void WebHostObject::releaseMediaArea(QQuickItem* area)
{
  if (area && area == mediaArea_)
    placeMediaIn(nullptr);
}

const Provider<WebHostObject> webHostObjectProvider{
    [](Scope& s) { return std::make_unique<WebHostObject>(s.read(webHostsProvider), s); },
    "webHostObject"};

} // namespace quorel
