#include "features/miniapps/qml/mini_app_view_controller.h"

#include "base/ordered_json.h"

#include "base/log.h"
#include "platform/web/web_rules.h"
#include "text/qml/text_actions.h"

#include <QCoro/QCoroSignal>
#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTimer>
#include <QWebEngineScript>

#include <chrono>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// Events held before the first load ends; a page that posts more before it has loaded loses
/// the oldest.
constexpr std::size_t kHeldLimit = 64;
constexpr auto kBackLimit = std::chrono::seconds(5);
/// How long events to the page are gathered into one script: the page's own events come in
/// bursts, and each script costs the page a compilation.
constexpr auto kSendGather = std::chrono::milliseconds(2);

/// The bridge script's text with Qt's channel script before it, read once per process; empty
/// when either is missing.
const QString& bridgeScripts()
{
  static const QString scripts = [] {
    QFile channel(u":/qtwebchannel/qwebchannel.js"_s);
    QFile bridge(u":/assets/miniapp/miniapps.js"_s);
    if (!channel.open(QIODevice::ReadOnly) || !bridge.open(QIODevice::ReadOnly)) {
      logFailure(u"mini app: ", u"the bridge script is missing"_s);
      return QString();
    }
    return QString::fromUtf8(channel.readAll()) + u'\n' + QString::fromUtf8(bridge.readAll());
  }();
  return scripts;
}

QString newKey()
{
  quint32 words[4];
  QRandomGenerator::system()->fillRange(words);
  return QString::fromLatin1(
      QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex());
}

} // namespace

MiniAppViewController::MiniAppViewController(QObject* parent)
    : QObject(parent)
    , bridge_([this](const QString& key, const QString& document, const QJsonValue& arguments) {
      receive(key, document, arguments);
    })
    , key_(newKey())
{}

MiniAppViewController::~MiniAppViewController()
{
  if (outsideOpen_)
    web::Admissions::instance().closeOutside(profile_);
}

QString MiniAppViewController::sendScript(const QString& type, const QJsonObject& data)
{
  // The type goes as a JSON string (the one element of a list, written and cut out again).
  QByteArray typeJson = QJsonDocument(QJsonArray{type}).toJson(QJsonDocument::Compact);
  typeJson = typeJson.mid(1, typeJson.size() - 2);
  return u"window.Telegram&&window.Telegram.WebView&&window.Telegram.WebView.receiveEvent("_s +
         QString::fromUtf8(typeJson) + u',' +
         QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact)) + u");"_s;
}

QString MiniAppViewController::userScript(const QString& key)
{
  const QString& scripts = bridgeScripts();
  if (scripts.isEmpty())
    return {};
  QByteArray keyJson = QJsonDocument(QJsonArray{key}).toJson(QJsonDocument::Compact);
  keyJson = keyJson.mid(1, keyJson.size() - 2);
  // The closure keeps the key and the channel away from the page's globals.
  return u"window.__quorelNative=true;\n(function (__quorelKey) {\n"_s + scripts + u"\n})("_s +
         QString::fromUtf8(keyJson) + u");\n"_s;
}

QString MiniAppViewController::viewScript() const
{
  return userScript(key_);
}

void MiniAppViewController::send(const QString& type, const QJsonObject& data)
{
  queue(u"try{"_s + sendScript(type, data) + u"}catch(e){}"_s);
}

void MiniAppViewController::sendJson(const QString& type, const QString& json)
{
  // Read and written again: only a well-formed object reaches the page's script.
  const OrderedJson data = OrderedJson::parse(json.toUtf8());
  if (data.type() != OrderedJson::Type::Object)
    return;
  QByteArray typeJson = QJsonDocument(QJsonArray{type}).toJson(QJsonDocument::Compact);
  typeJson = typeJson.mid(1, typeJson.size() - 2);
  queue(u"try{window.Telegram&&window.Telegram.WebView&&window.Telegram.WebView.receiveEvent("_s +
        QString::fromUtf8(typeJson) + u',' + QString::fromUtf8(data.toJson()) + u");}catch(e){}"_s);
}

void MiniAppViewController::answer(const QString& document, const QString& type,
                                   const QJsonObject& data)
{
  QByteArray name = QJsonDocument(QJsonArray{document}).toJson(QJsonDocument::Compact);
  name = name.mid(1, name.size() - 2);
  queue(u"try{if(window.__quorelDocument==="_s + QString::fromUtf8(name) + u"){"_s +
        sendScript(type, data) + u"}}catch(e){}"_s);
}

void MiniAppViewController::queue(const QString& script)
{
  if (!view_ || !pinned_ || viewOrigin() != origin_)
    return;
  // The events of a few milliseconds go as one script; each runs on its own, so one that throws
  // does not stop the next.
  const bool first = queued_.isEmpty();
  queued_ += script;
  if (first)
    QTimer::singleShot(kSendGather, this, &MiniAppViewController::flush);
}

void MiniAppViewController::flush()
{
  QString script;
  script.swap(queued_);
  // The page may have gone to another origin since: then nothing goes.
  if (script.isEmpty() || !view_ || viewOrigin() != origin_)
    return;
  QMetaObject::invokeMethod(view_, "runJavaScript", Q_ARG(QString, script));
}

void MiniAppViewController::reload()
{
  if (view_)
    QMetaObject::invokeMethod(view_, "reload");
}

QCoro::Task<> MiniAppViewController::goBack()
{
  if (!view_)
    co_return;
  QMetaObject::invokeMethod(view_, "goBack");
  // The controller outlives the wait or ends it: nothing of it is read afterwards.
  co_await qCoro(this, &MiniAppViewController::historyMoved, kBackLimit);
}

void MiniAppViewController::attach(QObject* view, QObject* channel, const QString& profile)
{
  if (outsideOpen_)
    web::Admissions::instance().closeOutside(profile_);
  profile_ = profile;
  web::Admissions::instance().openOutside(profile_);
  outsideOpen_ = true;
  view_ = view;
  // The bridge, at the start of every main-frame document, before the page's own scripts, in
  // the page's world.
  QWebEngineScript bridge;
  bridge.setName(u"quorel-bridge"_s);
  bridge.setSourceCode(viewScript());
  bridge.setInjectionPoint(QWebEngineScript::DocumentCreation);
  bridge.setWorldId(QWebEngineScript::MainWorld);
  bridge.setRunsOnSubFrames(false);
  auto* scripts = view ? view->property("userScripts").value<QObject*>() : nullptr;
  if (!scripts || !QMetaObject::invokeMethod(scripts, "insert", Q_ARG(QWebEngineScript, bridge)))
    logFailure(u"mini app: ", u"the view takes no bridge script"_s);
  // A new web view loads the initial address again: its first load sets the origin anew.
  pinned_ = false;
  origin_.clear();
  held_.clear();
  queued_.clear();
  document_.clear();
  if (channel)
    QMetaObject::invokeMethod(channel, "registerObject",
                              Q_ARG(QString, QString::fromLatin1(MiniAppBridge::channelName)),
                              Q_ARG(QObject*, &bridge_));
}

void MiniAppViewController::detach(QObject* view)
{
  if (view != view_)
    return;
  view_ = nullptr;
  if (outsideOpen_) {
    web::Admissions::instance().closeOutside(profile_);
    outsideOpen_ = false;
  }
}

void MiniAppViewController::loadEnded(const QUrl& url)
{
  if (pinned_)
    return;
  pinned_ = true;
  origin_ = web::originOf(url);
  emit originChanged();
  std::vector<Held> held;
  held.swap(held_);
  QPointer<MiniAppViewController> self(this);
  for (const Held& h : held) {
    if (!self)
      return;
    if (!origin_.isEmpty() && h.origin == origin_)
      deliver(h.document, h.event);
  }
}

bool MiniAppViewController::navigate(const QUrl& url, bool mainFrame)
{
  switch (web::outsideNavigation(url, mainFrame)) {
  case web::OutsideNavigation::Load:
    return true;
  case web::OutsideNavigation::HandOver:
    opensLink(url);
    return false;
  case web::OutsideNavigation::Cancel:
    break;
  }
  // Only the scheme: the address may carry what the page put in it.
  logFailure(u"mini app: ", u"cancelled a navigation to "_s + url.scheme());
  return false;
}

void MiniAppViewController::openWindow(const QUrl& url, bool userInitiated)
{
  const QString scheme = url.scheme().toLower();
  if (userInitiated && (scheme == "http"_L1 || scheme == "https"_L1)) {
    opensLink(url);
    return;
  }
  logFailure(u"mini app: "_s, userInitiated ? u"opened no window of "_s + scheme
                                            : u"opened no window the page asked for alone"_s);
}

void MiniAppViewController::setCanGoBack(bool can)
{
  if (can == canGoBack_)
    return;
  canGoBack_ = can;
  emit canGoBackChanged();
}

void MiniAppViewController::receive(const QString& key, const QString& document,
                                    const QJsonValue& arguments)
{
  if (key != key_ || !view_)
    return;
  const MiniAppEvent event = miniAppEventOf(arguments.toArray());
  const QString shown = viewOrigin();
  if (!pinned_) {
    if (held_.size() >= kHeldLimit)
      held_.erase(held_.begin());
    held_.push_back({shown, document, event});
    return;
  }
  if (origin_.isEmpty() || shown != origin_)
    return;
  deliver(document, event);
}

void MiniAppViewController::deliver(const QString& document, const MiniAppEvent& event)
{
  document_ = document;
  emit received(event.type, event.data);
}

QString MiniAppViewController::viewOrigin() const
{
  return view_ ? web::originOf(view_->property("url").toUrl()) : QString();
}

bool MiniAppViewController::opensLink(const QUrl& url) const
{
  TextActions* actions = view_ ? TextActions::of(view_) : nullptr;
  if (!actions)
    return false;
  actions->openLink(url.toString(QUrl::FullyEncoded));
  return true;
}

} // namespace quorel
