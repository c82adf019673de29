// The web area's rules: which requests the profiles' pages may make, what is granted to which
// origin, where a view may go, the own pages' files, the call addresses and the console line.

#include "platform/web/web_rules.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::web;

// Qt Test pairs functions by name: each slot ending in _data fills a table, and the slot without
// the suffix runs once for each of its rows. The rule functions are called directly on QUrl
// values, so no page or web engine is started here. Two slots use the one Admissions instance
// instead; both work on profile "p" and bring it back to zero, so neither depends on the order in
// which they run.
class TestWebRules : public QObject
{
  Q_OBJECT

private slots:
  void requests_data()
  {
    // A column's name and type must match the QFETCH in the test function, and each row streams
    // its values in the order the columns were added.
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("firstParty");
    QTest::addColumn<bool>("admitted");
    const QString page = u"quorel-app://media/call.html#k"_s;
    // The page itself, loaded by the view, and its files.
    QTest::newRow("the page") << page << u""_s << true;
    QTest::newRow("its script") << u"quorel-app://media/media.js"_s << page << true;
    // The hosts the chat server named, over ws, wss, http and https; ports as given.
    QTest::newRow("named wss") << u"wss://lk.example:7880/rtc?access_token=x"_s << page << true;
    // A host is named by host and port without the scheme, so an entry made for a wss address also
    // admits https on the same port.
    QTest::newRow("named https, same port")
        << u"https://lk.example:7880/rtc/validate"_s << page << true;
    QTest::newRow("named plain ws of the LAN") << u"ws://192.168.1.9/rtc"_s << page << true;
    // QUrl lower-cases scheme and host while parsing, so this is the same address as the first wss
    // row.
    QTest::newRow("named host, upper case") << u"WSS://LK.EXAMPLE:7880/rtc"_s << page << true;
    // Without a port wss means 443; lk.example:443 is not lk.example:7880, so a known host name
    // alone is not enough.
    QTest::newRow("named host, another port") << u"wss://lk.example/rtc"_s << page << false;
    QTest::newRow("a host nobody named") << u"https://tracker.example/x.js"_s << page << false;
    // Host and port are those of a named entry here, which leaves the scheme as the only ground
    // for refusing.
    QTest::newRow("another scheme to a named host") << u"ftp://lk.example:7880/"_s << page << false;
    QTest::newRow("data") << u"data:text/html,hi"_s << page << false;
    QTest::newRow("file") << u"file:///etc/passwd"_s << page << false;
    // Another page reaches neither the named hosts nor the own pages.
    QTest::newRow("another page to a named host")
        << u"wss://lk.example:7880/rtc"_s << u"https://evil.example/"_s << false;
    // The address is a real file of the own pages; it is the asking page that makes the answer no.
    QTest::newRow("another page to an own page")
        << u"quorel-app://media/livekit-client.umd.js"_s << u"https://evil.example/"_s << false;
    // An empty first party stands for a load by the view itself. That admits the media page in the
    // first row, but not a web page.
    QTest::newRow("another page itself") << u"https://evil.example/"_s << u""_s << false;
  }

  void requests()
  {
    QFETCH(QString, url);
    QFETCH(QString, firstParty);
    QFETCH(bool, admitted);
    // Maps a host key to the number of times it was admitted. The counts 1 and 2 differ on purpose
    // of the lookup: both admit, since being present is what matters.
    AdmittedHosts hosts{{u"lk.example:7880"_s, 1}, {u"192.168.1.9:80"_s, 2}};
    QCOMPARE(admitsRequest({.url = QUrl(url), .firstParty = QUrl(firstParty)}, hosts), admitted);
    // Where the engine names no page, the initiator counts.
    QCOMPARE(admitsRequest({.url = QUrl(url), .initiator = QUrl(firstParty)}, hosts), admitted);
  }

  // While a profile shows outside pages, their requests reach the web, never an own page or a
  // file; the media page keeps its own rule.
  void outsideRequests_data()
  {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("firstParty");
    QTest::addColumn<bool>("admitted");
    const QString app = u"https://shop.example/app"_s;
    // With no first party the view itself is loading, and here, unlike in requests_data(), that
    // may be a web page.
    QTest::newRow("the view loads a page") << u"https://shop.example/app"_s << u""_s << true;
    QTest::newRow("plain http of the loopback") << u"http://127.0.0.1:8080/p"_s << u""_s << true;
    QTest::newRow("a page's script") << u"https://cdn.example/x.js"_s << app << true;
    QTest::newRow("a page's websocket") << u"wss://live.example/ws"_s << app << true;
    QTest::newRow("a page's data") << u"data:image/png;base64,AA=="_s << app << true;
    QTest::newRow("a page's blob") << u"blob:https://shop.example/1"_s << app << true;
    QTest::newRow("a page to an own page") << u"quorel-app://media/media.js"_s << app << false;
    QTest::newRow("a page to a file") << u"file:///etc/passwd"_s << app << false;
    QTest::newRow("a page to ftp") << u"ftp://files.example/"_s << app << false;
    // The counterpart of the first row: an empty first party admits the web's addresses, not every
    // address.
    QTest::newRow("the view loads a file") << u"file:///etc/passwd"_s << u""_s << false;
    // The target alone would pass; the page that asks is a local file and not one of the web, so
    // the request is refused.
    QTest::newRow("a file page to the web") << u"https://a.example/"_s << u"file:///x"_s << false;
    // This row and the next show that the outside flag does not widen the media page's reach: it
    // still needs the host to be named, as lk.example:7880 is.
    QTest::newRow("the media page to an unnamed host")
        << u"https://tracker.example/x.js"_s << u"quorel-app://media/call.html"_s << false;
    QTest::newRow("the media page to a named host")
        << u"wss://lk.example:7880/rtc"_s << u"quorel-app://media/call.html"_s << true;
  }

  void outsideRequests()
  {
    QFETCH(QString, url);
    QFETCH(QString, firstParty);
    QFETCH(bool, admitted);
    // Only one host is named, so the rows with shop.example or cdn.example can pass through the
    // outside flag alone.
    AdmittedHosts hosts{{u"lk.example:7880"_s, 1}};
    QCOMPARE(admitsRequest({.url = QUrl(url), .firstParty = QUrl(firstParty)}, hosts, true),
             admitted);
    // Without outside pages in the profile none of the outside requests is admitted.
    if (!firstParty.startsWith(u"quorel-app"_s))
      QVERIFY(!admitsRequest({.url = QUrl(url), .firstParty = QUrl(firstParty)}, hosts, false));
  }

  // Openings are counted for each profile. Two opens and one close leave one, so "p" still shows
  // outside pages; the second close ends it. The third close has no open to match and must leave
  // the answer at false.
  void outsideCounts()
  {
    Admissions& admissions = Admissions::instance();
    // The instance lives as long as the program, so this also checks that nothing run earlier left
    // "p" open.
    QVERIFY(!admissions.showsOutside(u"p"_s));
    admissions.openOutside(u"p"_s);
    admissions.openOutside(u"p"_s);
    admissions.closeOutside(u"p"_s);
    QVERIFY(admissions.showsOutside(u"p"_s));
    QVERIFY(!admissions.showsOutside(u"q"_s));
    admissions.closeOutside(u"p"_s);
    QVERIFY(!admissions.showsOutside(u"p"_s));
    admissions.closeOutside(u"p"_s);
    QVERIFY(!admissions.showsOutside(u"p"_s));
  }

  void outsideNavigation_data()
  {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("mainFrame");
    QTest::addColumn<int>("action");
    // The expected action travels through the table as an int, and the test casts the function's
    // result the same way before comparing.
    const int load = int(OutsideNavigation::Load), handOver = int(OutsideNavigation::HandOver),
              cancel = int(OutsideNavigation::Cancel);
    QTest::newRow("https") << u"https://shop.example/"_s << true << load;
    QTest::newRow("http") << u"http://127.0.0.1:9/"_s << true << load;
    QTest::newRow("about") << u"about:blank"_s << true << load;
    QTest::newRow("data") << u"data:text/html,hi"_s << true << load;
    QTest::newRow("blob") << u"blob:https://shop.example/1"_s << true << load;
    // An empty address is let through as a load, neither cancelled nor handed over.
    QTest::newRow("no address") << u""_s << true << load;
    // Frames may load web addresses like the main frame does; the difference shows with mailto
    // below, which a frame cannot have handed over.
    QTest::newRow("a frame of the web") << u"https://ads.example/"_s << false << load;
    QTest::newRow("mailto") << u"mailto:a@b.example"_s << true << handOver;
    QTest::newRow("tel") << u"tel:+989121234567"_s << true << handOver;
    // The scheme quorel is handed over, while quorel-app in the last row is cancelled: the two
    // must be compared whole and not by their common beginning.
    QTest::newRow("our scheme") << u"quorel://resolve?domain=x"_s << true << handOver;
    QTest::newRow("mailto in a frame") << u"mailto:a@b.example"_s << false << cancel;
    // Handing over needs something after the scheme; a bare "mailto:" is cancelled even in the
    // main frame.
    QTest::newRow("mailto without an address") << u"mailto:"_s << true << cancel;
    QTest::newRow("file") << u"file:///etc/passwd"_s << true << cancel;
    QTest::newRow("javascript") << u"javascript:alert(1)"_s << true << cancel;
    QTest::newRow("a custom handler") << u"steam://run/1"_s << true << cancel;
    QTest::newRow("an own page") << u"quorel-app://media/call.html"_s << true << cancel;
  }

  void outsideNavigation()
  {
    QFETCH(QString, url);
    QFETCH(bool, mainFrame);
    QFETCH(int, action);
    // The web:: is needed: inside the class the plain name finds this slot, which takes no
    // arguments and hides the free function.
    QCOMPARE(int(web::outsideNavigation(QUrl(url), mainFrame)), action);
  }

  void permissions_data()
  {
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("feature");
    QTest::addColumn<bool>("granted");
    const QStringList capture{u"MediaAudioCapture"_s, u"MediaVideoCapture"_s,
                              u"MediaAudioVideoCapture"_s, u"DesktopVideoCapture"_s,
                              u"DesktopAudioVideoCapture"_s};
    // Refused for the own origin too, so being the media page grants capture and nothing beyond
    // it.
    const QStringList others{u"Geolocation"_s, u"Notifications"_s, u"MouseLock"_s, u"Whatever"_s};
    for (const QString& origin : {u"quorel-app://media"_s, u"https://evil.example"_s,
                                  u"http://127.0.0.1:8787"_s, u"quorel-app://other"_s, u""_s}) {
      const bool ours = origin == "quorel-app://media"_L1;
      // addRow formats the row's name from origin and feature, which gives each pair a name of its
      // own in the test's output.
      for (const QString& f : capture)
        QTest::addRow("%s %s", qPrintable(origin), qPrintable(f)) << origin << f << ours;
      for (const QString& f : others)
        QTest::addRow("%s %s", qPrintable(origin), qPrintable(f)) << origin << f << false;
    }
  }

  void permissions()
  {
    QFETCH(QString, origin);
    QFETCH(QString, feature);
    QFETCH(bool, granted);
    QCOMPARE(grants(QUrl(origin), featureNamed(feature)), granted);
  }

  void navigation_data()
  {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("mainFrame");
    QTest::addColumn<bool>("admitted");
    QTest::newRow("the page") << u"quorel-app://media/call.html#abc"_s << true << true;
    // navigation() passes the page's address with the key abc, so this row shows that the part
    // after # plays no role in the comparison.
    QTest::newRow("the page, another key") << u"quorel-app://media/call.html#xyz"_s << true << true;
    // The same address is refused in a frame: the page may only be the view's main document.
    QTest::newRow("the page in a frame") << u"quorel-app://media/call.html"_s << false << false;
    // Sharing scheme and host with the page is not enough, although the page may request this
    // file.
    QTest::newRow("another own file") << u"quorel-app://media/media.js"_s << true << false;
    QTest::newRow("the web") << u"https://example.com/"_s << true << false;
    QTest::newRow("a frame of the web") << u"https://example.com/"_s << false << false;
    QTest::newRow("javascript") << u"javascript:alert(1)"_s << true << false;
  }

  void navigation()
  {
    QFETCH(QString, url);
    QFETCH(bool, mainFrame);
    QFETCH(bool, admitted);
    QCOMPARE(admitsNavigation(QUrl(url), mainFrame, mediaPageUrl(u"abc"_s)), admitted);
  }

  void pageFiles_data()
  {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("resource");
    QTest::newRow("page") << u"quorel-app://media/call.html"_s << u":/web/media/call.html"_s;
    QTest::newRow("page with its key")
        << u"quorel-app://media/call.html#k"_s << u":/web/media/call.html"_s;
    QTest::newRow("bridge") << u"quorel-app://media/media.js"_s << u":/web/media/media.js"_s;
    QTest::newRow("library") << u"quorel-app://media/livekit-client.umd.js"_s
                             << u":/web/media/livekit-client.umd.js"_s;
    QTest::newRow("phone") << u"quorel-app://media/phone.js"_s << u":/web/media/phone.js"_s;
    QTest::newRow("SIP library") << u"quorel-app://media/jssip.js"_s << u":/web/media/jssip.js"_s;
    // This one comes from the resource path of Qt's WebChannel module, not from the application's
    // /web/media folder like the others.
    QTest::newRow("channel") << u"quorel-app://media/qwebchannel.js"_s
                             << u":/qtwebchannel/qwebchannel.js"_s;
    // An empty string is the answer for whatever is not served.
    QTest::newRow("another file") << u"quorel-app://media/secret.txt"_s << u""_s;
    QTest::newRow("climbing out") << u"quorel-app://media/../sounds/ring.wav"_s << u""_s;
    QTest::newRow("another host") << u"quorel-app://apps/call.html"_s << u""_s;
    // A key after # is ignored, as above, but a query makes the address a different one that has
    // no file.
    QTest::newRow("a query") << u"quorel-app://media/call.html?x=1"_s << u""_s;
    QTest::newRow("another scheme") << u"https://media/call.html"_s << u""_s;
  }

  void pageFiles()
  {
    QFETCH(QString, url);
    QFETCH(QString, resource);
    QCOMPARE(pageResource(QUrl(url)), resource);
  }

  void callAddresses_data()
  {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("key");
    // The key is always host:port, so a missing port is filled in from the scheme: 443 for wss and
    // https, 80 for http.
    QTest::newRow("wss") << u"wss://lk.example"_s << u"lk.example:443"_s;
    QTest::newRow("ws with port") << u"ws://10.0.0.5:7880"_s << u"10.0.0.5:7880"_s;
    QTest::newRow("https") << u"https://LK.example/x"_s << u"lk.example:443"_s;
    QTest::newRow("http") << u"http://lk.example"_s << u"lk.example:80"_s;
    QTest::newRow("file") << u"file:///tmp/x"_s << u""_s;
    QTest::newRow("javascript") << u"javascript:alert(1)"_s << u""_s;
    // The scheme is right but there is no host to name, so no key is made and the address does not
    // count as a call address.
    QTest::newRow("no host") << u"wss:///rtc"_s << u""_s;
    QTest::newRow("empty") << u""_s << u""_s;
  }

  void callAddresses()
  {
    QFETCH(QString, url);
    QFETCH(QString, key);
    QCOMPARE(hostKey(QUrl(url)), key);
    // Both functions must agree: an address is a call address exactly when it has a key.
    QCOMPARE(isCallAddress(QUrl(url)), !key.isEmpty());
  }

  void admissionsCount()
  {
    Admissions& a = Admissions::instance();
    const QUrl lk(u"wss://lk.test:7880/"_s);
    a.admit(u"p"_s, lk);
    // A different scheme and path, but the same key lk.test:7880, so the count goes from 1 to 2
    // and no second entry appears.
    a.admit(u"p"_s, QUrl(u"https://lk.test:7880/x"_s));
    a.admit(u"p"_s, QUrl(u"ftp://lk.test:7880/"_s)); // no call address: nothing
    QCOMPARE(a.hostsOf(u"p"_s).value(u"lk.test:7880"_s), 2);
    QVERIFY(a.hostsOf(u"q"_s).isEmpty());
    a.release(u"p"_s, lk);
    QCOMPARE(a.hostsOf(u"p"_s).value(u"lk.test:7880"_s), 1);
    a.release(u"p"_s, lk);
    // The release before this one took the count from 1 to 0 and so removed the entry; this extra
    // one must not bring it back.
    a.release(u"p"_s, lk);
    QVERIFY(a.hostsOf(u"p"_s).isEmpty());
  }

  // consoleLine() is given the level, the source and the line number but not the message, so the
  // text cannot reach the log. Only an own page's file is named; any other source becomes "another
  // source", which keeps the query of the second address, with its access_token, out of the line.
  void consoleLineSaysNoMessage()
  {
    QCOMPARE(consoleLine(2, QUrl(u"quorel-app://media/livekit-client.umd.js"_s), 12),
             u"console message of level 2 at livekit-client.umd.js:12"_s);
    QCOMPARE(consoleLine(0, QUrl(u"https://evil.example/x.js?access_token=abc"_s), 3),
             u"console message of level 0 at another source:3"_s);
  }
};

// Makes the main() that runs the slots. The .moc include after it is needed because a class with
// Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(TestWebRules)
#include "tst_web_rules.moc"
