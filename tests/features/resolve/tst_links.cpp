// Links from outside: the app path of each link form, the listener on the links channel, and
// the names of outside links that act for the user.

#include "base/app_info.h"
#include "features/resolve/deep_links.h"
#include "features/resolve/link_listener.h"
#include "features/resolve/resolve_rules.h"
#include "shell/referral.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;

// Plain calls on rules and channels, with no window or server. Functions ending in `_data` fill
// the table for the test of the same name.
class TestLinks : public QObject
{
  Q_OBJECT

private:
  // Built from the configured host, so the expectations hold whatever host the application is set
  // to.
  static QString site(const QString& path) { return u"https://"_s + siteHost() + path; }
  static QString app(const QString& path) { return u"https://"_s + webAppHost() + path; }

private slots:
  void appPath_data()
  {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("path"); // "-" for none

    // The application's own scheme.
    QTest::newRow("resolve with app and kept keys")
        << u"quorel://resolve?domain=@shopbot&appname=store&startapp=x1&utm=a"_s
        << u"/@shopbot/store?startapp=x1"_s;
    // Too short for a name, so the whole link is refused.
    QTest::newRow("resolve, name of three") << u"quorel://resolve?domain=abc"_s << u"-"_s;
    QTest::newRow("resolve, underscores inside")
        << u"quorel://resolve?domain=a_b_c"_s << u"/@a_b_c"_s;
    // As long as `a_b_c`, which passes, so it is the underscore at the end that refuses it.
    QTest::newRow("resolve, trailing underscore") << u"quorel://resolve?domain=abcd_"_s << u"-"_s;
    // The link gives `apply` before `start` and `text`; the path puts it last. The + and the %20
    // both mean a space and both come out as +.
    QTest::newRow("resolve, keys in fixed order, spaces as +")
        << u"quorel://resolve?domain=newsbot&apply=1&start=a+b&text=x%20y"_s
        << u"/@newsbot?start=a+b&text=x+y&apply=1"_s;
    // With the next row this marks the limit: five characters are refused, six are taken.
    QTest::newRow("join, key of five") << u"quorel://join?invite=abc12"_s << u"-"_s;
    QTest::newRow("join, key of six") << u"quorel://join?invite=abc123"_s << u"/invite/abc123"_s;
    QTest::newRow("other action") << u"quorel://settings?x=1"_s << u"-"_s;
    // Blanks around the link are dropped, and both - and _ may be part of a key.
    QTest::newRow("padded link") << u"  quorel://join?invite=abc-12_  "_s << u"/invite/abc-12_"_s;
    QTest::newRow("not a link") << u"hello world"_s << u"-"_s;
    QTest::newRow("foreign host") << u"https://example.com/@newsroom"_s << u"-"_s;
    // The host is right here, so the scheme alone refuses it.
    QTest::newRow("foreign scheme") << (u"ftp://"_s + siteHost() + u"/@newsroom"_s) << u"-"_s;

    // The public site.
    QTest::newRow("site, no path") << site(u"/"_s) << u"-"_s;
    QTest::newRow("site, name") << site(u"/newsroom"_s) << u"/@newsroom"_s;
    QTest::newRow("site, @name") << site(u"/@newsroom"_s) << u"/@newsroom"_s;
    QTest::newRow("site www, any case")
        << (u"https://WWW."_s + siteHost().toUpper() + u"/@newsroom"_s) << u"/@newsroom"_s;
    QTest::newRow("site, post") << site(u"/@newsroom/post/Ab12Cd"_s) << u"/@newsroom?post=Ab12Cd"_s;
    // Three characters are too few for a post code, so the path is read as a name followed by an
    // app called "post", and the third segment is dropped.
    QTest::newRow("site, post code of three")
        << site(u"/@newsroom/post/abc"_s) << u"/@newsroom/post"_s;
    QTest::newRow("site, reviews")
        << site(u"/@newsroom/reviews"_s) << u"/@newsroom?profile=1&review=1"_s;
    QTest::newRow("site, + invite") << site(u"/+Xy12ab"_s) << u"/invite/Xy12ab"_s;
    QTest::newRow("site, invite with extra")
        << site(u"/invite/Xy12ab/extra"_s) << u"/invite/Xy12ab"_s;
    // The key is under six characters, so this is no invite: "invite" is then taken as a name and
    // "abc" as its app.
    QTest::newRow("site, invite key too short") << site(u"/invite/abc"_s) << u"/@invite/abc"_s;
    // The next two rows vary this code of nine capitals: one letter less, or lower case, and the
    // link has no path at all.
    QTest::newRow("site, promotion") << site(u"/p/ABCDEFGHI"_s) << u"/p/ABCDEFGHI"_s;
    QTest::newRow("site, promotion of eight") << site(u"/p/ABCDEFGH"_s) << u"-"_s;
    QTest::newRow("site, promotion lower case") << site(u"/p/abcdefghi"_s) << u"-"_s;
    QTest::newRow("site, app with query")
        << site(u"/@shopbot/store?startapp=z&x=1"_s) << u"/@shopbot/store?startapp=z"_s;
    // Once the unknown key is dropped, no bare question mark may stay behind.
    QTest::newRow("site, unknown query only") << site(u"/newsroom?utm=1"_s) << u"/@newsroom"_s;
    QTest::newRow("http site") << (u"http://"_s + siteHost() + u"/newsroom"_s) << u"/@newsroom"_s;

    // The web app.
    QTest::newRow("web app, login") << app(u"/login"_s) << u"-"_s;
    // Like the login page, the guest page is not reachable through an outside link to the web app.
    QTest::newRow("web app, guest") << app(u"/guest/k"_s) << u"-"_s;
    // Room paths are the web app's own and pass with their query, unlike names, which keep known
    // keys only.
    QTest::newRow("web app, room with query")
        << app(u"/rooms/12?jump=5"_s) << u"/rooms/12?jump=5"_s;
    QTest::newRow("web app, empty segments") << app(u"//settings//"_s) << u"/settings"_s;
    QTest::newRow("web app, @name") << app(u"/@newsroom"_s) << u"/@newsroom"_s;
    QTest::newRow("web app, invite") << app(u"/invite/Xy12ab"_s) << u"/invite/Xy12ab"_s;
  }

  void appPath()
  {
    QFETCH(QString, link);
    QFETCH(QString, path);
    const std::optional<QString> got = appPathForLink(link);
    // A missing path is turned into "-", so a table column of plain strings can express it and an
    // empty path would still differ.
    QCOMPARE(got.value_or(u"-"_s), path);
  }

  void webAddresses()
  {
    QCOMPARE(siteLink(u"/claim/AB12"_s), u"https://"_s + siteHost() + u"/claim/AB12"_s);
    QCOMPARE(webAppLink(u"/r/CODE1"_s), u"https://app."_s + siteHost() + u"/r/CODE1"_s);
    // The addresses built here come back as the same in-app path.
    QCOMPARE(appPathForLink(webAppLink(u"/post/5/9"_s)).value_or(QString()), u"/post/5/9"_s);
  }

  void listenerOpensInitialThenLinks()
  {
    MethodChannel channel(u"quorel/links"_s);
    int asked = 0;
    // Set before the listener is built, because its constructor already asks for the initial link.
    // Other calls, such as the one for shared files, are answered as not implemented, which the
    // listener must bear.
    channel.setHandler([&](const QString& method, const QVariant&) {
      if (method != u"initial")
        return MethodResult::notImplemented();
      ++asked;
      return MethodResult::done(u"quorel://join?invite=abcdef"_s);
    });
    QStringList opened;
    QStringList invalid;
    // The listener gets a pointer to this, so it is declared first and outlives the listener.
    OutsideLinks outside;
    LinkListener listener(
        channel, [&](const QString& p) { opened << p; }, &outside, {},
        [&](const QString& link) { invalid << link; });
    QCOMPARE(asked, 1);
    QCOMPARE(opened, QStringList{u"/invite/abcdef"_s});

    channel.send(u"link"_s, u"quorel://resolve?domain=mybot1&start=go"_s);
    channel.send(u"link"_s, u"quorel://resolve?domain=ab"_s);   // no path: said so
    channel.send(u"link"_s, u"https://example.com/@news1"_s);   // a foreign site: said so
    // A variant holding 42 could be converted to the text "42" and would then be reported as
    // invalid; the type has to be checked instead.
    channel.send(u"link"_s, 42);                                // not a text: ignored
    channel.send(u"other"_s, u"quorel://join?invite=abcdef"_s); // other call: ignored
    QCOMPARE(opened, (QStringList{u"/invite/abcdef"_s, u"/@mybot1?start=go"_s}));
    QCOMPARE(invalid,
             (QStringList{u"quorel://resolve?domain=ab"_s, u"https://example.com/@news1"_s}));
    // The link with `start=go` noted `mybot1`. Names match in any case, and the first take uses
    // the note up.
    QVERIFY(outside.take(u"MyBot1"_s));
    QVERIFY(!outside.take(u"mybot1"_s)); // once
  }

  void listenerWithoutHost()
  {
    // A window whose host serves no links channel: the initial call fails quietly.
    MethodChannel channel(u"quorel/links"_s);
    QStringList opened;
    LinkListener listener(channel, [&](const QString& p) { opened << p; });
    // No handler is set, so the question for an initial link gets no answer; links sent later must
    // still open.
    QVERIFY(opened.isEmpty());
    channel.send(u"link"_s, site(u"/@newsroom"_s));
    QCOMPARE(opened, QStringList{u"/@newsroom"_s});
  }

  // The rows fix which key wins: for a bot, `startapp` beats `start`, and so does `review`.
  // `startattach` counts even when empty, while a `start` of blanks counts as absent.
  void userActions_data()
  {
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("bot");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("action");
    using A = UserAction;
    QTest::newRow("bot, startapp and start")
        << u"startapp=x&start=y"_s << true << false << int(A::BotApp);
    QTest::newRow("bot, app") << u"app=game"_s << true << false << int(A::BotApp);
    QTest::newRow("bot, startattach")
        << u"startattach=&choose=users"_s << true << false << int(A::StartAttach);
    QTest::newRow("bot, review") << u"review=1&start=x"_s << true << false << int(A::BotReviews);
    QTest::newRow("bot, start") << u"start=abc"_s << true << false << int(A::BotStart);
    QTest::newRow("bot, blank start") << u"start=%20%20"_s << true << false << int(A::OpenPerson);
    QTest::newRow("bot, profile") << u"profile=1"_s << true << false << int(A::OpenPerson);
    // The same query on a bot opens the chat; on a person it opens the profile.
    QTest::newRow("person, profile") << u"profile=1"_s << false << false << int(A::Profile);
    // Closed messages lead to the profile even without any key in the query.
    QTest::newRow("person, messages closed") << u""_s << false << true << int(A::Profile);
    QTest::newRow("person, start ignored")
        << u"start=abc"_s << false << false << int(A::OpenPerson);
  }

  void userActions()
  {
    QFETCH(QString, query);
    QFETCH(bool, bot);
    QFETCH(bool, closed);
    // `QUrlQuery` takes the text without a leading question mark and decodes it, so %20%20 can be
    // recognised as two blanks.
    const ResolveRequest r = ResolveRequest::fromQuery(u"name1"_s, QUrlQuery(query));
    QTEST(int(userAction(r, bot, closed)), "action");
  }

  void referralCode()
  {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"p.json"_s);
    Referral referral(PrefsStore::open(path));
    // Trimmed and put in capitals before saving: "  ab12 " becomes "AB12".
    referral.set(u"  ab12 "_s);
    QCOMPARE(referral.code(), u"AB12"_s);
    QCOMPARE(PrefsStore::open(path)->getString(u"referral_code"_s), std::optional(u"AB12"_s));
    QCOMPARE(Referral(PrefsStore::open(path)).code(), u"AB12"_s);
    // Blanks only remove it.
    referral.set(u"   "_s);
    QVERIFY(referral.code().isEmpty());
    // The key itself has to be gone, not saved with an empty value.
    QVERIFY(!PrefsStore::open(path)->contains(u"referral_code"_s));
  }

  void resolveHelpers()
  {
    // When both flags are set, the review wins and `apply` is left out of the address.
    QCOMPARE(profileAddress(u"/profile/7"_s, true, true), u"/profile/7?review=1"_s);
    QCOMPARE(profileAddress(u"/profile/7"_s, false, true), u"/profile/7?apply=1"_s);
    QCOMPARE(profileAddress(u"/profile/7"_s, false, false), u"/profile/7"_s);
    const QJsonObject info{
        {"main_app", "https://a/main"},
        {"web_apps", QJsonArray{QJsonObject{{"short_name", "Store"}, {"url", "https://a/store"}}}}};
    QCOMPARE(botAppUrl(info, {}, false), u"https://a/main"_s);
    // The short name matches in any case: `store` finds "Store".
    QCOMPARE(botAppUrl(info, u"store"_s, true), u"https://a/store"_s);
    // An unknown app gives an empty address and does not fall back to the main app.
    QCOMPARE(botAppUrl(info, u"other"_s, true), QString());
    QCOMPARE(chooseKinds(u"users+groups"_s), (QStringList{u"users"_s, u"groups"_s}));
    QCOMPARE(chooseKinds(u"groups, channels"_s), (QStringList{u"groups"_s, u"channels"_s}));
    // Separators alone give an empty list, not a list of empty strings.
    QVERIFY(chooseKinds(u" ,+"_s).isEmpty());
    QVERIFY(actsForUser(UserAction::BotStart) && !actsForUser(UserAction::OpenPerson));
  }

  void listenerHandsOnSharedFiles()
  {
    MethodChannel channel(u"quorel/links"_s);
    channel.setHandler([](const QString& method, const QVariant&) {
      if (method == u"initialShare")
        return MethodResult::done(QStringList{u"/tmp/a.png"_s});
      // The question for an initial link gets an empty result, so there is nothing to open.
      return MethodResult::done();
    });
    QList<QStringList> shared;
    LinkListener listener(
        channel, [](const QString&) {}, nullptr, [&](const QStringList& f) { shared << f; });
    QCOMPARE(shared, QList<QStringList>{QStringList{u"/tmp/a.png"_s}});
    channel.send(u"share"_s, QStringList{u"/tmp/b.txt"_s});
    channel.send(u"share"_s, QStringList{});
    // Two entries: the initial share and b.txt. The empty list sent last is not handed on.
    QCOMPARE(shared.size(), 2);
    QCOMPARE(shared[1], QStringList{u"/tmp/b.txt"_s});
  }

  void outsideNames_data()
  {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("acts");
    QTest::newRow("plain name") << u"/@newsroom"_s << false;
    QTest::newRow("profile") << u"/@newsroom?profile=1"_s << false;
    QTest::newRow("start") << u"/@newsroom?start=a"_s << true;
    QTest::newRow("startapp") << u"/@newsroom?startapp=a"_s << true;
    QTest::newRow("startattach") << u"/@newsroom?startattach=a"_s << true;
    // An app in the path is enough to count as acting, without any query.
    QTest::newRow("app") << u"/@newsroom/game"_s << true;
    QTest::newRow("invite") << u"/invite/abcdef"_s << false;
  }

  void outsideNames()
  {
    QFETCH(QString, path);
    QFETCH(bool, acts);
    OutsideLinks outside;
    outside.note(path);
    // The invite path holds no name, so nothing is noted and the take gives false.
    QCOMPARE(outside.take(u"newsroom"_s), acts);
  }
};

// A core application is enough here, so the test needs no display.
QTEST_GUILESS_MAIN(TestLinks)
#include "tst_links.moc"
