// A bridge's web sign-in without the web engine: the rules of reading (sites, patterns, the
// header log, the initial cookies, extraction results), the mirror of a profile's cookies, and
// CookieLoginModel over a page the test plays (its scripts answered from a table, its cookies
// a mirror the test fills) on a clock the test moves.

#include "base/clock.h"
#include "base/preferences.h"
#include "base/prefs_store.h"
#include "base/scope.h"
#include "features/bridges/cookie_login.h"
#include "features/bridges/qml/cookie_login_model.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace quorel;

namespace {

QNetworkCookie cookieOf(const QByteArray& name, const QByteArray& value, const QString& domain,
                        const QString& path = u"/"_s, bool secure = false)
{
  QNetworkCookie c(name, value);
  c.setDomain(domain);
  c.setPath(path);
  c.setSecure(secure);
  return c;
}

QJsonObject jsonObject(const char* json)
{
  return QJsonDocument::fromJson(QByteArray(json)).object();
}

QJsonArray jsonArray(const char* json)
{
  return QJsonDocument::fromJson(QByteArray(json)).array();
}

/// The sign-in page as the test plays it: each script answered (on the next turn of the event
/// loop) by `answer`, or held while `hold` is set.
struct FakePage final : CookieLoginPageAccess
{
  CookieLoginModel* model = nullptr;
  CookieJarMirror mirror;
  std::function<QVariant(const QString&)> answer = [](const QString&) { return QVariant(); };
  bool hold = false;
  QList<std::pair<int, QString>> held;
  QStringList ran;
  QList<InitialCookie> set;

  void run(int ticket, const QString& script) override
  {
    ran << script;
    if (hold) {
      held.append({ticket, script});
      return;
    }
    const QVariant result = answer(script);
    QMetaObject::invokeMethod(
        model, [m = model, ticket, result] { m->scriptDone(ticket, result); },
        Qt::QueuedConnection);
  }
  const CookieJarMirror* jar() const override { return &mirror; }
  void setCookie(const QNetworkCookie& cookie, const QUrl& origin) override
  {
    set.append({cookie, origin});
  }
  void releaseHeld()
  {
    hold = false;
    const auto scripts = held;
    held.clear();
    for (const auto& [ticket, script] : scripts)
      model->scriptDone(ticket, answer(script));
  }
};

struct Harness
{
  explicit Harness(const QJsonObject& part)
  {
    scope.override(sharedPrefsProvider,
                   std::make_unique<SharedPrefs>(PrefsStore::open(dir.filePath(u"p.json"_s))));
    clock = &scope.override(clockProvider, std::make_unique<FakeClock>());
    model.setPart(part);
    model.setFields(part.value(u"fields"_s).toArray());
    page.model = &model;
    model.attach(scope);
    model.setPage(&page);
  }
  ~Harness() { model.setPage(nullptr); }

  /// One check, waited for.
  bool checked(const std::optional<QUrl>& loaded = std::nullopt)
  {
    model.check(loaded);
    return QTest::qWaitFor([&] { return !model.reading(); }, 5000);
  }
  QString value(const QString& id) const { return model.collected().value(id); }

  QTemporaryDir dir;
  Scope scope;
  FakeClock* clock = nullptr;
  CookieLoginModel model;
  FakePage page;
};

QJsonObject partWith(const QJsonArray& fields, const QJsonObject& more = {})
{
  QJsonObject part{{u"url"_s, u"https://www.example.com/login"_s}, {u"fields"_s, fields}};
  for (auto it = more.begin(); it != more.end(); ++it)
    part.insert(it.key(), it.value());
  return part;
}

QJsonObject fieldOf(const QString& id, const QJsonArray& sources, bool required = true,
                    const QJsonValue& pattern = QJsonValue::Undefined)
{
  QJsonObject field{{u"id"_s, id}, {u"required"_s, required}, {u"sources"_s, sources}};
  if (!pattern.isUndefined())
    field.insert(u"pattern"_s, pattern);
  return field;
}

} // namespace

class TestCookieLogin : public QObject
{
  Q_OBJECT

private slots:
  void siteOf_data()
  {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("site"); // "" = none
    QTest::newRow("escaped") << u"^https://a\\.b/x"_s << u"https://a.b/"_s;
    QTest::newRow("plain http") << u"http://x.example.com"_s << u"http://x.example.com/"_s;
    QTest::newRow("ends at $") << u"^https://i\\.example\\.com$"_s << u"https://i.example.com/"_s;
    QTest::newRow("with a port") << u"https://a.b:8443/api/.*"_s << u"https://a.b:8443/"_s;
    QTest::newRow("no site") << u"/api/graphql"_s << QString();
    QTest::newRow("empty") << QString() << QString();
  }
  void siteOf()
  {
    QFETCH(QString, pattern);
    QFETCH(QString, site);
    const std::optional<QUrl> got = cookieLoginSiteOf(pattern);
    QCOMPARE(got ? got->toString() : QString(), site);
  }

  void valid_data()
  {
    QTest::addColumn<QJsonValue>("pattern");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("valid");
    QTest::newRow("empty") << QJsonValue() << QString() << false;
    QTest::newRow("any value without a pattern") << QJsonValue() << u"abc"_s << true;
    QTest::newRow("\"null\" is a text to the test") << QJsonValue() << u"null"_s << true;
    QTest::newRow("empty pattern") << QJsonValue(u""_s) << u"abc"_s << true;
    QTest::newRow("a match inside") << QJsonValue(u"\\d{3}"_s) << u"id-123-x"_s << true;
    QTest::newRow("no match") << QJsonValue(u"^\\d+$"_s) << u"12a"_s << false;
    QTest::newRow("case-sensitive") << QJsonValue(u"ABC"_s) << u"abc"_s << false;
    QTest::newRow("a bad pattern accepts") << QJsonValue(u"([a-"_s) << u"abc"_s << true;
    QTest::newRow("empty even with a bad pattern") << QJsonValue(u"("_s) << QString() << false;
  }
  void valid()
  {
    QFETCH(QJsonValue, pattern);
    QFETCH(QString, value);
    QFETCH(bool, valid);
    QJsonObject field{{u"id"_s, u"f"_s}};
    if (!pattern.isNull())
      field.insert(u"pattern"_s, pattern);
    QCOMPARE(cookieLoginValid(field, value), valid);
  }

  void mirrorSends_data()
  {
    QTest::addColumn<QNetworkCookie>("cookie");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("sends");
    const QNetworkCookie domain = cookieOf("a", "1", u".example.com"_s);
    const QNetworkCookie host = cookieOf("a", "1", u"example.com"_s);
    QTest::newRow("domain: itself") << domain << u"https://example.com/"_s << true;
    QTest::newRow("domain: a subdomain") << domain << u"https://www.example.com/x"_s << true;
    QTest::newRow("domain: a lookalike") << domain << u"https://badexample.com/"_s << false;
    QTest::newRow("host-only: itself") << host << u"https://EXAMPLE.com/"_s << true;
    QTest::newRow("host-only: no subdomain") << host << u"https://www.example.com/"_s << false;
    const QNetworkCookie path = cookieOf("a", "1", u"example.com"_s, u"/api"_s);
    QTest::newRow("path: itself") << path << u"https://example.com/api"_s << true;
    QTest::newRow("path: beneath") << path << u"https://example.com/api/v1"_s << true;
    QTest::newRow("path: a longer name") << path << u"https://example.com/apiary"_s << false;
    QTest::newRow("path: the root") << path << u"https://example.com/"_s << false;
    const QNetworkCookie secure = cookieOf("a", "1", u"example.com"_s, u"/"_s, true);
    QTest::newRow("secure over https") << secure << u"https://example.com/"_s << true;
    QTest::newRow("secure over http") << secure << u"http://example.com/"_s << false;
    QTest::newRow("port does not matter") << host << u"http://example.com:8080/"_s << true;
  }
  void mirrorSends()
  {
    QFETCH(QNetworkCookie, cookie);
    QFETCH(QString, address);
    QFETCH(bool, sends);
    QCOMPARE(CookieJarMirror::sends(cookie, QUrl(address)), sends);
  }

  // Additions replace a cookie of the same name, domain and path; removals take it out; the
  // longest path comes first.
  void mirrorKeepsTheStore()
  {
    CookieJarMirror jar;
    jar.add(cookieOf("sid", "old", u".example.com"_s));
    jar.add(cookieOf("sid", "new", u".example.com"_s));
    jar.add(cookieOf("sid", "deep", u".example.com"_s, u"/api"_s));
    jar.add(cookieOf("theme", "dark", u"www.example.com"_s));
    QCOMPARE(jar.size(), 3);
    QCOMPARE(jar.value(QUrl(u"https://www.example.com/"_s), u"sid"_s), u"new"_s);
    QCOMPARE(jar.value(QUrl(u"https://www.example.com/api/x"_s), u"sid"_s), u"deep"_s);
    QCOMPARE(jar.cookiesFor(QUrl(u"https://www.example.com/api"_s)).size(), 3);
    jar.remove(cookieOf("sid", "", u".example.com"_s, u"/api"_s));
    QCOMPARE(jar.value(QUrl(u"https://www.example.com/api/x"_s), u"sid"_s), u"new"_s);
    QCOMPARE(jar.value(QUrl(u"https://example.com/"_s), u"theme"_s), std::nullopt);
  }

  void storageScript_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("script"); // the literal
    QTest::newRow("plain") << u"token"_s << u"\"token\""_s;
    QTest::newRow("quotes and a backslash") << u"it's \"x\"\\y"_s << u"\"it's \\\"x\\\"\\\\y\""_s;
    QTest::newRow("a line break") << u"a\nb"_s << u"\"a\\nb\""_s;
  }
  void storageScript()
  {
    QFETCH(QString, name);
    QFETCH(QString, script);
    // The name, as a literal, is the one argument of the read.
    QCOMPARE(cookieLoginStorageScript(name), u"(function(){try{return localStorage.getItem("_s +
                                                 script + u");}catch(e){return null;}})()"_s);
  }

  void newestHeader_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("value"); // "-" = none
    QTest::newRow("the newer of XMLHttpRequest and fetch") << u"x-csrf"_s << QString() << u"f"_s;
    QTest::newRow("by address") << u"x-csrf"_s << u"/graphql"_s << u"x"_s;
    QTest::newRow("name in upper case") << u"X-CSRF"_s << QString() << u"f"_s;
    QTest::newRow("a bad pattern matches all") << u"x-csrf"_s << u"(["_s << u"f"_s;
    QTest::newRow("no such header") << u"authorization"_s << QString() << u"-"_s;
    QTest::newRow("no such address") << u"x-csrf"_s << u"^https://other"_s << u"-"_s;
  }
  void newestHeader()
  {
    QFETCH(QString, name);
    QFETCH(QString, pattern);
    QFETCH(QString, value);
    const QJsonArray log =
        jsonArray("[\n"
                  "      {\"u\": \"https://a.example/graphql\", \"n\": \"x-csrf\", \"v\": \"x\"},\n"
                  "      \"not an entry\",\n"
                  "      {\"u\": \"https://a.example/api/v1\", \"n\": \"x-csrf\", \"v\": 5},\n"
                  "      {\"u\": \"https://a.example/api/v1\", \"n\": \"x-csrf\", \"v\": \"f\"}]");
    const std::optional<QString> got = cookieLoginNewestHeader(log, name, pattern);
    QCOMPARE(got.value_or(u"-"_s), value);
  }

  void initialCookies_data()
  {
    QTest::addColumn<QByteArray>("json");
    // name=value;domain;path;secure;httpOnly;origin per cookie set, "|" between.
    QTest::addColumn<QString>("set");
    QTest::newRow("leading dot kept, path /")
        << QByteArray(R"([{"name":"a","value":"1","domain":".example.com"}])")
        << u"a=1;.example.com;/;0;0;https://example.com/"_s;
    QTest::newRow("path and flags passed on")
        << QByteArray(R"([{"name":"a","value":"1","domain":"x.example.com","path":"/p",)"
                      R"("secure":true,"http_only":true}])")
        << u"a=1;x.example.com;/p;1;1;https://x.example.com/"_s;
    QTest::newRow("no domain: the page's host only")
        << QByteArray(R"([{"name":"a","value":"1"}])") << u"a=1;;/;0;0;https://www.example.com/"_s;
    QTest::newRow("a bad element stops there")
        << QByteArray(R"([{"name":"a","value":"1"},{"name":"b","value":2},)"
                      R"({"name":"c","value":"3"}])")
        << u"a=1;;/;0;0;https://www.example.com/"_s;
    QTest::newRow("a flag of another type stops")
        << QByteArray(R"([{"name":"a","value":"1","secure":"yes"}])") << QString();
    QTest::newRow("not an object stops")
        << QByteArray(R"([1,{"name":"a","value":"1"}])") << QString();
    QTest::newRow("not a list") << QByteArray(R"({"name":"a"})") << QString();
  }
  void initialCookies()
  {
    QFETCH(QByteArray, json);
    QFETCH(QString, set);
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    const QJsonValue value = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    QStringList got;
    for (const InitialCookie& c :
         cookieLoginInitialCookies(value, QUrl(u"https://www.example.com/login"_s)))
      got << QString::fromUtf8(c.cookie.name() + '=' + c.cookie.value()) + u';' +
                 c.cookie.domain() + u';' + c.cookie.path() + u';' +
                 QString::number(c.cookie.isSecure()) + u';' +
                 QString::number(c.cookie.isHttpOnly()) + u';' + c.origin.toString();
    QCOMPARE(got.join(u'|'), set);
  }

  void extracted_data()
  {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("values");
    QTest::newRow("texts, numbers, flags")
        << QByteArray(R"({"v":{"a":"x","b":12,"c":1.5,"d":true,"e":null,"f":"","g":[1]}})")
        << u"a=x,b=12,c=1.5,d=true,g=[1]"_s;
    QTest::newRow("not an object") << QByteArray(R"({"v":[{"a":"x"}]})") << QString();
    QTest::newRow("a text") << QByteArray(R"({"v":"a"})") << QString();
  }
  void extracted()
  {
    QFETCH(QByteArray, json);
    QFETCH(QString, values);
    QStringList got;
    for (const auto& [k, v] :
         cookieLoginExtracted(QJsonDocument::fromJson(json).object().value(u"v"_s)))
      got << k + u'=' + v;
    QCOMPARE(got.join(u','), values);
  }

  // ---- the model over a played page ----

  // A cookie source: its domain's address (without the dot), else the loaded address, else on a
  // timer check the step's address.
  void cookieSources_data()
  {
    QTest::addColumn<QString>("cookieDomain");
    QTest::addColumn<QString>("loaded"); // "" = a timer check
    QTest::addColumn<QString>("value");  // "" = none found
    QTest::newRow("domain with a dot") << u".example"_s << u"https://elsewhere/"_s << u"dom"_s;
    QTest::newRow("the loaded address") << QString() << u"https://other.example/"_s << u"other"_s;
    QTest::newRow("a timer check: url") << QString() << QString() << u"www"_s;
  }
  void cookieSources()
  {
    QFETCH(QString, cookieDomain);
    QFETCH(QString, loaded);
    QFETCH(QString, value);
    QJsonObject source{{u"type"_s, u"cookie"_s}, {u"name"_s, u"sid"_s}};
    if (!cookieDomain.isEmpty())
      source.insert(u"cookie_domain"_s, cookieDomain);
    Harness h(partWith({fieldOf(u"sid"_s, {source})}));
    h.page.mirror.add(cookieOf("sid", "dom", u"example"_s));
    h.page.mirror.add(cookieOf("sid", "other", u"other.example"_s));
    h.page.mirror.add(cookieOf("sid", "www", u"www.example.com"_s));
    if (loaded.isEmpty()) {
      // No timer check before the view's first load; then the step's address.
      h.clock->advance(CookieLoginModel::kCheckMs);
      QVERIFY(!h.model.reading());
      h.model.loaded(QUrl(u"https://elsewhere/"_s));
      QTRY_VERIFY(!h.model.reading());
      QCOMPARE(h.value(u"sid"_s), QString());
      h.clock->advance(CookieLoginModel::kCheckMs);
      QTRY_VERIFY(!h.model.reading());
    } else {
      QVERIFY(h.checked(QUrl(loaded)));
    }
    QCOMPARE(h.value(u"sid"_s), value);
  }

  // The other sources, each alone in a field, with what the page answers.
  void pageSources_data()
  {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("value"); // "" = refused
    QTest::newRow("local storage, a quote and a backslash in the name")
        << QByteArray("{\"type\":\"local_storage\",\"name\":\"it's\\\\x\"}") << u"stored"_s;
    QTest::newRow("cookie header of the site")
        << QByteArray(R"({"type":"request_header","name":"Cookie",)"
                      "\"request_url_regex\":\"^https://a\\\\.b/x\"}")
        << u"sid=1; csrf=2"_s;
    QTest::newRow("cookie header of a site without cookies")
        << QByteArray(R"({"type":"request_header","name":"cookie",)"
                      "\"request_url_regex\":\"^https://none\\\\.b/\"}")
        << QString();
    QTest::newRow("cookie header without a site")
        << QByteArray(R"({"type":"request_header","name":"cookie"})") << QString();
    QTest::newRow("user agent") << QByteArray(R"({"type":"request_header","name":"User-Agent"})")
                                << u"Agent/1"_s;
    QTest::newRow("a header by address")
        << QByteArray(R"({"type":"request_header","name":"authorization",)"
                      R"("request_url_regex":"/graphql"})")
        << u"Bearer g"_s;
    QTest::newRow("a header, a bad regex matching all")
        << QByteArray(R"({"type":"request_header","name":"authorization",)"
                      "\"request_url_regex\":\"([\"}")
        << u"Bearer api"_s;
    QTest::newRow("another type") << QByteArray(R"({"type":"indexeddb","name":"x"})") << QString();
    QTest::newRow("no name") << QByteArray(R"({"type":"local_storage"})") << QString();
  }
  void pageSources()
  {
    QFETCH(QByteArray, source);
    QFETCH(QString, value);
    Harness h(partWith({fieldOf(u"f"_s, {QJsonDocument::fromJson(source).object()})}));
    h.page.mirror.add(cookieOf("sid", "1", u".a.b"_s));
    h.page.mirror.add(cookieOf("csrf", "2", u"a.b"_s));
    h.page.answer = [](const QString& script) -> QVariant {
      if (script == cookieLoginStorageScript(u"it's\\x"_s))
        return u"stored"_s;
      if (script == u"navigator.userAgent"_s)
        return u"Agent/1"_s;
      if (script == CookieLoginModel::headersScript())
        return QString::fromLatin1(
            "[{\"u\":\"https://a.b/graphql\",\"n\":\"authorization\",\"v\":\"Bearer g\"},\n"
            "                    {\"u\":\"https://a.b/api\",\"n\":\"authorization\",\"v\":\"Bearer "
            "api\"}]");
      return {};
    };
    QVERIFY(h.checked(QUrl(u"https://a.b/"_s)));
    QCOMPARE(h.value(u"f"_s), value);
  }

  // What a source gives that is none, "null" or refused by the pattern goes to the next one;
  // the header log is read once per pass; a log that is no list of objects is empty.
  void sourcesInOrder()
  {
    const QJsonArray sources = jsonArray(R"([
      {"type":"local_storage","name":"none"},
      {"type":"local_storage","name":"null"},
      {"type":"local_storage","name":"short"},
      {"type":"request_header","name":"x-a"},
      {"type":"request_header","name":"x-b"},
      {"type":"local_storage","name":"good"}])");
    Harness h(partWith({fieldOf(u"f"_s, sources, true, u"^\\w{4,}$"_s)}));
    h.page.answer = [](const QString& script) -> QVariant {
      if (script.contains(u"\"null\""_s))
        return u"null"_s;
      if (script.contains(u"\"short\""_s))
        return u"ab"_s;
      if (script.contains(u"\"good\""_s))
        return u"abcd"_s;
      if (script == CookieLoginModel::headersScript())
        return QString::fromLatin1("[{\"u\":\"https://a.b/\",\"n\":\"x-a\",\"v\":\"abcdef\"}, 3]");
      return {};
    };
    QVERIFY(h.checked());
    QCOMPARE(h.value(u"f"_s), u"abcd"_s);
    QCOMPARE(h.page.ran.count(CookieLoginModel::headersScript()), 1);
  }

  // Every required field found: the page closes once, with the whole map (the optional fields
  // found and the extraction's members too); nothing is read after.
  void finishesOnce()
  {
    const QJsonArray fields = jsonArray(R"([
      {"id":"sid","required":true,"sources":[{"type":"local_storage","name":"sid"}]},
      {"id":"opt","required":false,"sources":[{"type":"local_storage","name":"opt"}]},
      {"id":"uid","required":true,"sources":[{"type":"local_storage","name":"uid"}]}])");
    Harness h(partWith(fields, {{u"extract_js"_s, u"window.values()"_s}}));
    QString uid;
    QString settled;
    h.page.answer = [&](const QString& script) -> QVariant {
      if (script.contains(u"\"sid\""_s))
        return u"s1"_s;
      if (script.contains(u"\"opt\""_s))
        return u"o1"_s;
      if (script.contains(u"\"uid\""_s))
        return uid.isEmpty() ? QVariant() : QVariant(uid);
      if (script.contains(u"window.values()"_s))
        return true;
      if (script.contains(u"delete window"_s))
        return settled;
      return {};
    };
    QSignalSpy finished(&h.model, &CookieLoginModel::finished);
    h.model.loaded(QUrl(u"https://www.example.com/"_s));
    QTRY_VERIFY(!h.model.reading());
    QCOMPARE(finished.count(), 0);
    QVERIFY(h.model.extracting());
    // The extraction settles: its members join the map.
    settled = QString::fromLatin1(R"({"v":{"csrf":"c1","n":7}})");
    h.clock->advance(CookieLoginModel::kPollMs);
    QTRY_VERIFY(!h.model.extracting());
    QCOMPARE(h.value(u"csrf"_s), u"c1"_s);
    QCOMPARE(finished.count(), 0);
    uid = u"u1"_s;
    h.clock->advance(CookieLoginModel::kCheckMs);
    QTRY_COMPARE(finished.count(), 1);
    const QVariantMap values = finished.at(0).at(0).toMap();
    QCOMPARE(values, (QVariantMap{{u"sid"_s, u"s1"_s},
                                  {u"opt"_s, u"o1"_s},
                                  {u"uid"_s, u"u1"_s},
                                  {u"csrf"_s, u"c1"_s},
                                  {u"n"_s, u"7"_s}}));
    QVERIFY(h.model.done());
    const qsizetype ran = h.page.ran.size();
    h.clock->advance(CookieLoginModel::kCheckMs * 3);
    QVERIFY(h.checked(QUrl(u"https://www.example.com/"_s)));
    QCOMPARE(h.page.ran.size(), ran);
    QCOMPARE(finished.count(), 1);
  }

  // A step whose fields are all optional closes at the first check, even with nothing.
  void allOptionalClosesAtOnce()
  {
    const QJsonArray fields = jsonArray(
        R"([{"id":"a","required":"yes","sources":[{"type":"local_storage","name":"a"}]}])");
    Harness h(partWith(fields));
    QSignalSpy finished(&h.model, &CookieLoginModel::finished);
    QVERIFY(h.checked());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toMap(), QVariantMap());
  }

  // Back: no result, no more checks; a new page starts empty.
  void backGivesNothing()
  {
    const QJsonArray fields =
        jsonArray(R"([{"id":"a","required":true,"sources":[{"type":"local_storage","name":"a"}]},
                      {"id":"b","required":true,"sources":[{"type":"local_storage","name":"b"}]}])");
    {
      Harness h(partWith(fields));
      h.page.answer = [](const QString& s) -> QVariant {
        return s.contains(u"\"a\""_s) ? QVariant(u"1"_s) : QVariant();
      };
      QSignalSpy finished(&h.model, &CookieLoginModel::finished);
      QVERIFY(h.checked());
      QCOMPARE(h.value(u"a"_s), u"1"_s);
      h.model.leave();
      h.page.answer = [](const QString&) -> QVariant { return u"1"_s; };
      const qsizetype ran = h.page.ran.size();
      h.clock->advance(CookieLoginModel::kCheckMs * 2);
      QVERIFY(h.checked());
      QCOMPARE(h.page.ran.size(), ran);
      QCOMPARE(finished.count(), 0);
    }
    Harness again(partWith(fields));
    QVERIFY(again.model.collected().isEmpty());
  }

  // Checks never overlap, and one extraction runs at a time; a result that is no object is
  // ignored and a later check starts it again.
  void noOverlap()
  {
    const QJsonArray fields = jsonArray(
        R"([{"id":"a","required":true,"sources":[{"type":"local_storage","name":"a"}]}])");
    Harness h(partWith(fields, {{u"extract_js"_s, u"x()"_s}}));
    QString settled;
    h.page.answer = [&](const QString& script) -> QVariant {
      if (script.contains(u"x()"_s))
        return true;
      if (script.contains(u"delete window"_s))
        return settled;
      return {};
    };
    h.page.hold = true;
    h.model.check(std::nullopt);
    h.model.check(std::nullopt);
    h.clock->advance(CookieLoginModel::kCheckMs);
    QVERIFY(h.model.reading());
    QCOMPARE(h.page.held.size(), 2); // the extraction's start and one storage read
    h.page.releaseHeld();
    QTRY_VERIFY(!h.model.reading());
    QVERIFY(h.checked());
    QCOMPARE(h.page.ran.filter(u"x()"_s).size(), 1);
    settled = u"[1,2]"_s;
    h.clock->advance(CookieLoginModel::kPollMs);
    QTRY_VERIFY(!h.model.extracting());
    QVERIFY(h.model.collected().isEmpty());
    QVERIFY(h.checked());
    QCOMPARE(h.page.ran.filter(u"x()"_s).size(), 2);
  }

  // A page that never answers a script: the check ends after the limit and the next one runs.
  void silentPage()
  {
    const QJsonArray fields = jsonArray(
        R"([{"id":"a","required":true,"sources":[{"type":"local_storage","name":"a"}]}])");
    Harness h(partWith(fields));
    h.page.hold = true;
    h.model.check(std::nullopt);
    QVERIFY(h.model.reading());
    h.clock->advance(CookieLoginModel::kScriptLimitMs);
    QTRY_VERIFY(!h.model.reading());
  }

  // Odd input: no text url (the page cannot open); odd fields and sources pass by.
  void oddInput()
  {
    CookieLoginModel model;
    model.setPart(jsonObject(R"({"url": 5})"));
    QVERIFY(!model.canOpen());
    model.setPart(jsonObject(R"({"url": ""})"));
    QVERIFY(!model.canOpen());
    const QJsonArray fields = jsonArray(R"([1, {"id": 2, "required": true},
        {"id":"a","required":true,"sources":[3, {"type":5}, null,
                                              {"type":"local_storage","name":"a"}]}])");
    Harness h(partWith(fields));
    h.page.answer = [](const QString&) -> QVariant { return u"v"_s; };
    QSignalSpy finished(&h.model, &CookieLoginModel::finished);
    QVERIFY(h.checked());
    // The field whose id is no text can never be found.
    QCOMPARE(h.value(u"a"_s), u"v"_s);
    QCOMPARE(finished.count(), 0);
  }

  // The model goes while a check waits on the page: nothing runs after.
  void goesMidCheck()
  {
    const QJsonArray fields = jsonArray(
        R"([{"id":"a","required":true,"sources":[{"type":"local_storage","name":"a"}]}])");
    auto h = std::make_unique<Harness>(partWith(fields));
    h->page.hold = true;
    h->model.check(std::nullopt);
    QVERIFY(h->model.reading());
    h.reset();
  }
};

QTEST_GUILESS_MAIN(TestCookieLogin)
#include "tst_cookie_login.moc"
