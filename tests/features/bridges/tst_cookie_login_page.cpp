// A bridge's web sign-in page in the real web engine, over the bridge world's site and pages of
// the loopback server on its second origin (localhost): the header recorder, the sources read
// from the signed-in session, the initial cookies and the user agent in the first request, the
// profiles per account and network and their end at sign-out, and the page as a person sees it.

#include "account/session_notifier.h"
#include "base/preferences.h"
#include "features/bridges/qml/cookie_login_model.h"
#include "features/bridges/qml/sign_in_profiles.h"
#include "platform/web/web_engine.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"
#include "support/worlds/bridge_world.h"
#include "ui/screenshot.h"

#include <QFile>
#include <QJsonDocument>
#include <QQuickWebEngineProfile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

constexpr int kPageMs = 30'000;

QJsonObject instagramStep()
{
  for (const BridgeWorld::Network& n : BridgeWorld::demoNetworks()) {
    if (n.info.value("network").toString() == u"instagram"_s)
      return n.steps.value(u"cookies"_s).value(0).value(u"cookies"_s).toObject();
  }
  return {};
}

void serveHtml(TestServer& server, const QString& path, const QString& html,
               const QByteArray& setCookie = {})
{
  server.route("GET", path, [html, setCookie](const TestRequest&) {
    TestResponse r = TestResponse::text(200, html, "text/html; charset=utf-8");
    return setCookie.isEmpty() ? r : r.withHeader("Set-Cookie", setCookie);
  });
}

QString htmlWith(const QString& script)
{
  return u"<!doctype html><html><head><meta charset='utf-8'></head><body><p>page</p>"
         u"<script>"_s +
         script + u"</script></body></html>"_s;
}

/// Catches the messages of the process (to show that no collected value is logged).
QStringList* caught = nullptr;
QtMessageHandler previousHandler = nullptr;
void catchMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
  if (caught)
    caught->append(message);
  if (previousHandler)
    previousHandler(type, context, message);
}

/// A sign-in page on screen: CookieLoginPage with the step's cookies member, in a window of its
/// own.
struct Shown
{
  Shown(SignedInWindow& w, const QJsonObject& part, const QString& network = u"instagram"_s,
        QSize size = QSize(480, 720))
      : shown(w, document(part, network), size)
  {
    if (shown.rootItem())
      model = shown.rootItem()
                  ->property("page")
                  .value<QObject*>()
                  ->property("model")
                  .value<CookieLoginModel*>();
    if (model)
      QObject::connect(model, &CookieLoginModel::finished,
                       [this](const QVariantMap& v) { results.append(v); });
  }

  static QByteArray document(const QJsonObject& part, const QString& network)
  {
    const QByteArray json = QJsonDocument(part).toJson(QJsonDocument::Compact);
    const QByteArray fields =
        QJsonDocument(part.value(u"fields"_s).toArray()).toJson(QJsonDocument::Compact);
    return "import QtQuick\nimport Quorel.Ui\nimport Quorel.Features.Bridges\n"
           "Item {\n"
           "  LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true\n"
           "  property alias page: p\n"
           "  property var last\n"
           "  property int answers: 0\n"
           "  function js(view, script) { view.runJavaScript(script, r => { last = r; answers++; "
           "}) }\n"
           "  CookieLoginPage { id: p; anchors.fill: parent; title: \"Instagram\"; network: \"" +
           network.toUtf8() + "\"; part: " + json + "; fields: " + fields + " }\n}\n";
  }

  QObject* view() const { return shown.rootItem()->findChild<QObject*>(u"signInWebView"_s); }
  /// The result of `script` in the page.
  QVariant eval(const QString& script)
  {
    QObject* root = shown.rootItem();
    const int n = root->property("answers").toInt();
    QMetaObject::invokeMethod(root, "js", Q_ARG(QVariant, QVariant::fromValue(view())),
                              Q_ARG(QVariant, script));
    if (!QTest::qWaitFor([&] { return root->property("answers").toInt() > n; }, kPageMs))
      return QStringLiteral("(no answer)");
    return root->property("last");
  }
  bool loaded()
  {
    return QTest::qWaitFor(
        [&] {
          return view() && !view()->property("loading").toBool() &&
                 view()->property("loadProgress").toInt() == 100;
        },
        kPageMs);
  }
  /// Moves the window's clock a check at a time until the page closes itself.
  bool finishes(SignedInWindow& w)
  {
    return QTest::qWaitFor(
        [&] {
          if (results.isEmpty() && !model->reading())
            w.clock->advance(CookieLoginModel::kCheckMs);
          return !results.isEmpty();
        },
        kPageMs);
  }

  QmlOnScreen shown;
  CookieLoginModel* model = nullptr;
  QList<QVariantMap> results;
};

QJsonObject partOf(const QUrl& url, const QJsonArray& fields, const QJsonObject& more = {})
{
  QJsonObject part{{u"url"_s, url.toString()}, {u"fields"_s, fields}};
  for (auto it = more.begin(); it != more.end(); ++it)
    part.insert(it.key(), it.value());
  return part;
}

QUrl onLocalhost(const TestServer& server, const QString& path)
{
  QUrl url = server.url(path);
  url.setHost(u"localhost"_s);
  return url;
}

QJsonArray neverFound()
{
  return QJsonArray{QJsonObject{
      {u"id"_s, u"never"_s},
      {u"required"_s, true},
      {u"sources"_s,
       QJsonArray{QJsonObject{{u"type"_s, u"local_storage"_s}, {u"name"_s, u"never"_s}}}}}};
}

} // namespace

class TestCookieLoginPage : public QObject
{
  Q_OBJECT

public:
  static void initMain() { initWebEngine(); }

private slots:
  // The world's site, signed in by itself: the HttpOnly cookie of its answer, the cookie its
  // script set, the header of its fetch call and its local storage; the page closes once with
  // them all, and none of them is logged.
  void signsInOnTheSite()
  {
    QStringList messages;
    caught = &messages;
    previousHandler = qInstallMessageHandler(catchMessage);
    {
      SignedInWindow w;
      BridgeWorld bridges(w.server);
      QJsonObject part = instagramStep();
      part.insert(u"url"_s, bridges.signInUrl().toString() + u"?auto=1"_s);
      Shown s(w, part);
      QVERIFY(s.model);
      QVERIFY(s.finishes(w));
      QCOMPARE(s.results.size(), 1);
      const QVariantMap values = s.results.first();
      QCOMPARE(bridges.sessions().size(), 1);
      QCOMPARE(values.value(u"sessionid"_s).toString(), bridges.sessions().first());
      QCOMPARE(values.value(u"csrftoken"_s).toString(), u"demo-csrf"_s);
      QCOMPARE(values.value(u"authorization"_s).toString(), u"Bearer demo-web-token"_s);
      QVERIFY(s.model->done());
      w.clock->advance(CookieLoginModel::kCheckMs * 3);
      QTest::qWait(50);
      QCOMPARE(s.results.size(), 1);
      const QString session = bridges.sessions().first();
      qInstallMessageHandler(previousHandler);
      caught = nullptr;
      for (const QString& m : std::as_const(messages)) {
        QVERIFY2(!m.contains(session) && !m.contains(u"demo-csrf"_s) &&
                     !m.contains(u"demo-web-token"_s),
                 qPrintable(m));
      }
      SignInProfiles::instance().forget(*w.scope.read(sessionProvider).session());
    }
  }

  // A person presses "Log in" on the loaded form: its fetch call's header is recorded in a
  // document that is gone before any check reads it (the form goes on to the home page at once),
  // so the home page's own calls are where the page finds what the step needs, and it closes
  // there.
  void signsInByHand()
  {
    SignedInWindow w;
    BridgeWorld bridges(w.server);
    QJsonObject part = instagramStep();
    part.insert(u"url"_s, bridges.signInUrl().toString());
    const auto forget = qScopeGuard(
        [&] { SignInProfiles::instance().forget(*w.scope.read(sessionProvider).session()); });
    Shown s(w, part);
    QVERIFY(s.model);
    QVERIFY(s.loaded());
    // The check of the form's load is over before the person presses the button.
    QVERIFY(QTest::qWaitFor([&] { return !s.model->reading(); }, kPageMs));
    QTest::qWait(200);
    QVERIFY(s.results.isEmpty());
    s.eval(u"document.getElementById('go').click(); 1"_s);
    QVERIFY(QTest::qWaitFor(
        [&] {
          return !s.results.isEmpty() || s.view()->property("url").toString().contains(u"/home"_s);
        },
        kPageMs));
    QVERIFY(s.loaded());
    QVERIFY(s.finishes(w));
    QCOMPARE(s.results.size(), 1);
    const QVariantMap values = s.results.first();
    QCOMPARE(values.value(u"sessionid"_s).toString(), bridges.sessions().value(0));
    QCOMPARE(values.value(u"csrftoken"_s).toString(), u"demo-csrf"_s);
    QCOMPARE(values.value(u"authorization"_s).toString(), u"Bearer demo-web-token"_s);
    QCOMPARE(values.value(u"user"_s).toString(), u"sara.shop"_s);
  }

  // The recorder: at most 400 entries (the oldest 100 go at once), the newer of an
  // XMLHttpRequest and a fetch call of one header, one wrap per document, emptied by a reload,
  // and a page whose recording throws still sends its requests.
  void recorder()
  {
    SignedInWindow w;
    serveHtml(w.server, u"/rec.html"_s, htmlWith(QString()));
    w.server.route("GET", u"/r"_s, [](const TestRequest&) { return TestResponse::empty(204); });
    Shown s(w, partOf(onLocalhost(w.server, u"/rec.html"_s), neverFound()));
    QVERIFY(s.loaded());
    QCOMPARE(s.eval(u"JSON.stringify(window.__quorelHeaders)"_s).toString(), u"[]"_s);
    // 401 headers → 301, the newest last.
    QCOMPARE(s.eval(u"(function(){for(var i=1;i<=401;i++){var x=new XMLHttpRequest();"
                    u"x.open('GET','/r?'+i);x.setRequestHeader('X-N',String(i));}"
                    u"var h=window.__quorelHeaders;return h.length+' '+h[0].v+' '+"
                    u"h[h.length-1].v+' '+h[0].u;})()"_s)
                 .toString(),
             u"301 101 401 "_s + onLocalhost(w.server, u"/r?101"_s).toString());
    // The newer of an XMLHttpRequest and a fetch call.
    s.eval(u"(function(){var x=new XMLHttpRequest();x.open('GET','/r');"
           u"x.setRequestHeader('Authorization','xhr');x.send();"
           u"fetch('/r',{headers:{'Authorization':'fetch'}});"
           u"fetch(new Request('/r',{headers:{'X-Req':'req'}}));return 1;})()"_s);
    QCOMPARE(s.eval(u"(function(){var h=window.__quorelHeaders.filter(function(e){return "
                    u"e.n==='authorization'||e.n==='x-req'});return h.map(function(e){return "
                    u"e.n+'='+e.v}).join(',');})()"_s)
                 .toString(),
             u"authorization=xhr,authorization=fetch,x-req=req"_s);
    // Run again in the same document, the recorder wraps nothing twice.
    QFile recorderFile(u":/assets/bridges/header_recorder.js"_s);
    QVERIFY(recorderFile.open(QIODevice::ReadOnly));
    s.eval(QString::fromUtf8(recorderFile.readAll()));
    const int before = s.eval(u"window.__quorelHeaders.length"_s).toInt();
    s.eval(u"(function(){var x=new XMLHttpRequest();x.open('GET','/r');"
           u"x.setRequestHeader('X-Once','1');return 1;})()"_s);
    QCOMPARE(s.eval(u"window.__quorelHeaders.length"_s).toInt(), before + 1);
    // A page whose recording throws still sends its headers.
    const qsizetype sent = w.server.requestsTo("GET", u"/r"_s).size();
    s.eval(u"(function(){String.prototype.toLowerCase=function(){throw new Error('no')};"
           u"var x=new XMLHttpRequest();x.open('GET','/r?thrown');"
           u"x.setRequestHeader('X-Thrown','x');x.send();"
           u"fetch('/r?thrown2',{headers:{'X-Thrown':'f'}});return 1;})()"_s);
    QVERIFY(QTest::qWaitFor([&] { return w.server.requestsTo("GET", u"/r"_s).size() >= sent + 2; },
                            kPageMs));
    int thrown = 0;
    for (const TestRequest& r : w.server.requestsTo("GET", u"/r"_s))
      thrown += r.header("X-Thrown").isEmpty() ? 0 : 1;
    QCOMPARE(thrown, 2);
    // A reload starts the document's log empty.
    QMetaObject::invokeMethod(s.view(), "reload");
    QVERIFY(QTest::qWaitFor(
        [&] { return s.eval(u"window.__quorelHeaders.length"_s) == QVariant(0); }, kPageMs));
  }

  // The sources in the engine: an HttpOnly cookie, local storage with a quote and a backslash
  // in the name, the cookie header of a site, the user agent, a header by address; the step's
  // user agent goes in the first request, and an empty one leaves the engine's own.
  void sourcesAndUserAgent()
  {
    SignedInWindow w;
    serveHtml(w.server, u"/src.html"_s,
              htmlWith(u"document.cookie='js=2; path=/';"
                       u"localStorage.setItem(\"it's\\\\x\",'stored');"
                       u"fetch('/r/api',{headers:{'X-Key':'k1'}});"_s),
              "sid=h1; Path=/; HttpOnly");
    w.server.route("GET", u"/r/api"_s, [](const TestRequest&) { return TestResponse::empty(204); });
    const QByteArray fields =
        "[\n"
        "      "
        "{\"id\":\"sid\",\"required\":true,\"sources\":[{\"type\":\"cookie\",\"name\":\"sid\"}]},\n"
        "      "
        "{\"id\":\"js\",\"required\":true,\"sources\":[{\"type\":\"cookie\",\"name\":\"js\","
        "\"cookie_domain\":\"localhost\"}]},\n"
        "      "
        "{\"id\":\"ls\",\"required\":true,\"sources\":[{\"type\":\"local_storage\",\"name\":\"it'"
        "s\\\\x\"}]},\n"
        "      "
        "{\"id\":\"jar\",\"required\":true,\"pattern\":\"js=2\",\"sources\":[{\"type\":\"request_"
        "header\",\"name\":\"Cookie\",\"request_url_regex\":\"^http://localhost\"}]},\n"
        "      "
        "{\"id\":\"ua\",\"required\":true,\"sources\":[{\"type\":\"request_header\",\"name\":"
        "\"user-agent\"}]},\n"
        "      "
        "{\"id\":\"key\",\"required\":true,\"sources\":[{\"type\":\"request_header\",\"name\":\"x-"
        "key\",\"request_url_regex\":\"/r/api$\"}]}]";
    const QJsonArray list = QJsonDocument::fromJson(fields).array();
    QString engineAgent;
    {
      Shown s(w, partOf(onLocalhost(w.server, u"/src.html"_s), list,
                        {{u"user_agent"_s, u"QuorelTest/1.0"_s}}));
      QVERIFY(s.finishes(w));
      const QVariantMap v = s.results.first();
      QCOMPARE(v.value(u"sid"_s).toString(), u"h1"_s);
      QCOMPARE(v.value(u"js"_s).toString(), u"2"_s);
      QCOMPARE(v.value(u"ls"_s).toString(), u"stored"_s);
      QVERIFY2(v.value(u"jar"_s).toString().split(u"; "_s).size() == 2,
               qPrintable(v.value(u"jar"_s).toString()));
      QCOMPARE(v.value(u"ua"_s).toString(), u"QuorelTest/1.0"_s);
      QCOMPARE(v.value(u"key"_s).toString(), u"k1"_s);
      QCOMPARE(w.server.requestsTo("GET", u"/src.html"_s).first().header("User-Agent"),
               QByteArray("QuorelTest/1.0"));
    }
    {
      Shown s(w, partOf(onLocalhost(w.server, u"/src.html"_s), neverFound()));
      QVERIFY(s.loaded());
      engineAgent = s.eval(u"navigator.userAgent"_s).toString();
      QVERIFY2(engineAgent.contains(u"Chrome"_s), qPrintable(engineAgent));
      QCOMPARE(w.server.requestsTo("GET", u"/src.html"_s).last().header("User-Agent"),
               engineAgent.toUtf8());
    }
  }

  // The initial cookies go in the first request, in order, up to a bad element; each lands
  // with its domain (a leading dot kept) and its path.
  void initialCookies()
  {
    SignedInWindow w;
    serveHtml(w.server, u"/first.html"_s, htmlWith(QString()));
    const QByteArray initial =
        "[\n"
        "      {\"name\":\"dot\",\"value\":\"1\",\"domain\":\"localhost\"},\n"
        "      {\"name\":\"host\",\"value\":\"2\"},\n"
        "      {\"name\":\"deep\",\"value\":\"3\",\"path\":\"/elsewhere\"},\n"
        "      {\"name\":\"flags\",\"value\":\"4\",\"domain\":\"localhost\",\"http_only\":true},\n"
        "      {\"name\":\"bad\",\"value\":5},\n"
        "      {\"name\":\"after\",\"value\":\"6\"}]";
    Shown s(w, partOf(onLocalhost(w.server, u"/first.html"_s), neverFound(),
                      {{u"initial_cookies"_s, QJsonDocument::fromJson(initial).array()}}));
    QVERIFY(s.loaded());
    const QList<TestRequest> first = w.server.requestsTo("GET", u"/first.html"_s);
    QVERIFY(!first.isEmpty());
    const QByteArray cookie = first.first().header("Cookie");
    QVERIFY2(cookie.contains("dot=1") && cookie.contains("host=2") && cookie.contains("flags=4") &&
                 !cookie.contains("deep") && !cookie.contains("after"),
             cookie.constData());
    // The page's script sees neither the HttpOnly one nor the other path's.
    const QString seen = s.eval(u"document.cookie"_s).toString();
    QVERIFY2(seen.contains(u"host=2"_s) && !seen.contains(u"flags"_s), qPrintable(seen));
    const CookieJarMirror* jar = SignInProfiles::instance().jar(
        qobject_cast<QQuickWebEngineProfile*>(s.view()->property("profile").value<QObject*>()));
    QVERIFY(jar);
    QVERIFY(QTest::qWaitFor([&] { return jar->size() >= 4; }, kPageMs));
    QStringList domains;
    for (const QNetworkCookie& c : jar->cookiesFor(QUrl(u"https://localhost/elsewhere"_s)))
      domains << QString::fromUtf8(c.name()) + u'@' + c.domain() + c.path();
    domains.sort();
    QCOMPARE(domains.join(u' '),
             u"deep@localhost/elsewhere dot@localhost/ flags@localhost/ host@localhost/"_s);
  }

  // The cookies stay in the profile of the account and network: a second page sees them; a
  // page of another network or another account does not; after the account signs out they are
  // gone, local storage too.
  void cookiesStayPerAccountAndNetwork()
  {
    SignedInWindow w;
    serveHtml(w.server, u"/keep.html"_s,
              htmlWith(u"if(location.search==='?set'){document.cookie='kept=1; path=/; "
                       u"max-age=3600';localStorage.setItem('kept','1');}"_s));
    const auto sees = [](Shown& s) {
      return s.eval(u"document.cookie+'|'+localStorage.getItem('kept')"_s).toString();
    };
    {
      Shown s(w, partOf(onLocalhost(w.server, u"/keep.html?set"_s), neverFound()));
      QVERIFY(s.loaded());
      QCOMPARE(sees(s), u"kept=1|1"_s);
    }
    {
      Shown s(w, partOf(onLocalhost(w.server, u"/keep.html"_s), neverFound()));
      QVERIFY(s.loaded());
      QCOMPARE(sees(s), u"kept=1|1"_s);
      QVERIFY(
          w.server.requestsTo("GET", u"/keep.html"_s).last().header("Cookie").contains("kept=1"));
    }
    {
      Shown s(w, partOf(onLocalhost(w.server, u"/keep.html"_s), neverFound()), u"other"_s);
      QVERIFY(s.loaded());
      QCOMPARE(sees(s), u"|null"_s);
    }
    {
      SignedInWindow other({.me = 43});
      Shown s(other, partOf(onLocalhost(w.server, u"/keep.html"_s), neverFound()));
      QVERIFY(s.loaded());
      QCOMPARE(sees(s), u"|null"_s);
    }
    // Signing out (the window's watch hears it) deletes the account's profiles.
    const Session session = *w.scope.read(sessionProvider).session();
    const QString folder =
        SignInProfiles::instance().profile(session, u"instagram"_s)->persistentStoragePath();
    QVERIFY(QDir(folder).exists());
    auto out = w.scope.read(sessionProvider).logout();
    QVERIFY(w.waitUntil([&] { return !w.scope.read(sessionProvider).signedIn(); }));
    QVERIFY(!QDir(folder).exists());
    QQuickWebEngineProfile* fresh = SignInProfiles::instance().profile(session, u"instagram"_s);
    const CookieJarMirror* jar = SignInProfiles::instance().jar(fresh);
    QTest::qWait(200);
    QCOMPARE(jar->value(QUrl(u"https://localhost/"_s), u"kept"_s), std::nullopt);
    SignInProfiles::instance().forget(session);
  }

  // A step without a text address: the page says it cannot open.
  void noAddress()
  {
    SignedInWindow w;
    Shown s(w, QJsonObject{{u"url"_s, 7}, {u"fields"_s, neverFound()}});
    QVERIFY(s.model);
    QVERIFY(!s.model->canOpen());
    QVERIFY(!s.view());
    QQuickItem* empty = s.shown.rootItem()->findChild<QQuickItem*>(u"cookieLoginCannotOpen"_s);
    QVERIFY(empty && empty->isVisible());
  }

  void screenshots_data()
  {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("theme");
    QTest::newRow("700 en light") << 700 << u"en"_s << u"light"_s;
    QTest::newRow("1200 en light") << 1200 << u"en"_s << u"light"_s;
    QTest::newRow("700 fa light") << 700 << u"fa"_s << u"light"_s;
    QTest::newRow("1200 fa light") << 1200 << u"fa"_s << u"light"_s;
    QTest::newRow("700 en dark") << 700 << u"en"_s << u"dark"_s;
    QTest::newRow("700 fa black") << 700 << u"fa"_s << u"black"_s;
  }
  void screenshots()
  {
    QFETCH(int, width);
    QFETCH(QString, language);
    QFETCH(QString, theme);
    SignedInWindow w({.language = language});
    w.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.theme = theme == u"dark"_s    ? ThemeChoice::dark
                : theme == u"black"_s ? ThemeChoice::black
                                      : ThemeChoice::light;
      return p;
    });
    BridgeWorld bridges(w.server);
    QJsonObject part = instagramStep();
    part.insert(u"url"_s, bridges.signInUrl().toString());
    Shown s(w, part, u"instagram"_s, QSize(width, 640));
    QVERIFY(s.loaded());
    QTest::qWait(300);
    const QImage image = s.shown.window.grabWindow();
    QVERIFY(!image.isNull());
    keepScreenshot(image, u"cookie_login_page_%1_%2_%3"_s.arg(width).arg(language, theme));
    Shown none(w, QJsonObject{{u"fields"_s, neverFound()}}, u"instagram"_s, QSize(width, 400));
    QVERIFY(none.model);
    QTest::qWait(100);
    keepScreenshot(none.shown.window.grabWindow(),
                   u"cookie_login_page_none_%1_%2_%3"_s.arg(width).arg(language, theme));
    SignInProfiles::instance().forget(*w.scope.read(sessionProvider).session());
  }
};

QTEST_MAIN(TestCookieLoginPage)
#include "tst_cookie_login_page.moc"
