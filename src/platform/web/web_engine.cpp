#include "platform/web/web_engine.h"

#include "base/log.h"
#include "platform/web/web_rules.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QQuickWebEngineProfile>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// Every request of a profile's pages passes here (on the UI thread).
class PageInterceptor final : public QWebEngineUrlRequestInterceptor
{
public:
  PageInterceptor(QString profile, QObject* parent)
      : QWebEngineUrlRequestInterceptor(parent)
      , profile_(std::move(profile))
  {}

  void interceptRequest(QWebEngineUrlRequestInfo& info) override
  {
    const web::Request request{.url = info.requestUrl(),
                               .firstParty = info.firstPartyUrl(),
                               .initiator = info.initiator()};
    const web::Admissions& admissions = web::Admissions::instance();
    if (web::admitsRequest(request, admissions.hostsOf(profile_),
                           admissions.showsOutside(profile_)))
      return;
    // The address may carry a token: only its scheme is named.
    logFailure(u"web: ", u"refused a request of "_s + info.requestUrl().scheme());
    info.block(true);
  }

private:
  QString profile_;
};

/// Serves the application's own pages from its resources.
class PageSchemeHandler final : public QWebEngineUrlSchemeHandler
{
public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

  void requestStarted(QWebEngineUrlRequestJob* job) override
  {
    const QString resource = web::pageResource(job->requestUrl());
    if (job->requestMethod() != "GET" || resource.isEmpty()) {
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
    auto* file = new QFile(resource, job);
    if (!file->open(QIODevice::ReadOnly)) {
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
    job->reply(web::pageMimeType(resource), file);
  }
};

QHash<QString, QPointer<QQuickWebEngineProfile>>& profiles()
{
  static QHash<QString, QPointer<QQuickWebEngineProfile>> made;
  return made;
}

} // namespace

void initWebEngine(const QStringList& extraSwitches)
{
  QWebEngineUrlScheme scheme(QByteArray(web::kPageScheme.data(), web::kPageScheme.size()));
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  scheme.setDefaultPort(QWebEngineUrlScheme::PortUnspecified);
  // Secure (capture works in it), local (no outside page reaches it) and allowed to load its
  // own files (local content may load local content only with that flag).
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme |
                  QWebEngineUrlScheme::LocalAccessAllowed);
  QWebEngineUrlScheme::registerScheme(scheme);

  // The calls' page goes on while the window is hidden in the tray.
  QStringList switches{u"--disable-renderer-backgrounding"_s,
                       u"--disable-background-timer-throttling"_s};
  switches += extraSwitches;
  QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  for (const QString& s : std::as_const(switches)) {
    if (!flags.contains(s.toUtf8()))
      flags += (flags.isEmpty() ? "" : " ") + s.toUtf8();
  }
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
  QtWebEngineQuick::initialize();
}

QQuickWebEngineProfile* webProfile(const QString& storageName)
{
  QPointer<QQuickWebEngineProfile>& slot = profiles()[storageName];
  if (slot)
    return slot;
  // Kept until the application object goes, after every window and its views.
  slot = newWebProfile(storageName, QCoreApplication::instance());
  return slot;
}

QQuickWebEngineProfile* newWebProfile(const QString& storageName, QObject* parent)
{
  auto* profile = new QQuickWebEngineProfile(parent);
  if (storageName.isEmpty()) {
    profile->setOffTheRecord(true);
  } else {
    profile->setStorageName(storageName);
    profile->setOffTheRecord(false);
  }
  profile->setUrlRequestInterceptor(new PageInterceptor(storageName, profile));
  profile->installUrlSchemeHandler(QByteArray(web::kPageScheme.data(), web::kPageScheme.size()),
                                   new PageSchemeHandler(profile));
  return profile;
}

} // namespace quorel
