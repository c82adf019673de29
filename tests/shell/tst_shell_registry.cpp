// The pages and main-window services the features add to the shell: every page kind has one
// entry whose key is the one the router gives, whose screen is a QML file of its module and
// whose properties come from the page's arguments; placeholders name their screen in both
// languages; the main window's services start in their order.

#include "features/home/screen_names.h"
#include "shell/qml/feature_list.h"
#include "shell/qml/shell_pages.h"
#include "shell/route_table.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quorel;

namespace {

using Kind = PageSpec::Kind;

constexpr int kKinds = int(Kind::NotFound) + 1;

} // namespace

class TestShellRegistry : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void everyKindOnce()
  {
    int counts[kKinds] = {};
    for (const PageEntry& entry : shellFeatures().pages()) {
      QVERIFY(int(entry.kind) >= 0 && int(entry.kind) < kKinds);
      ++counts[int(entry.kind)];
    }
    for (int kind = 0; kind < kKinds; ++kind)
      QVERIFY2(counts[kind] == 1,
               qPrintable(u"kind %1 added %2 times"_s.arg(kind).arg(counts[kind])));
  }

  void screensExist()
  {
    for (const PageEntry& entry : shellFeatures().pages()) {
      QCOMPARE(entry.content.scheme(), u"qrc"_s);
      const QString file = u':' + entry.content.path();
      QVERIFY2(file.endsWith(u".qml"_s), qPrintable(file));
      QVERIFY2(QFile::exists(file), qPrintable(file + u" is not in its module"_s));
    }
  }

  void placeholdersHaveTitles()
  {
    // Every screen of the shell is built now; a placeholder added again must carry its titles.
    for (const PageEntry& entry : shellFeatures().pages()) {
      if (entry.placeholder.isEmpty())
        continue;
      const home::ScreenName name = home::screenName(entry.placeholder);
      QVERIFY2(!name.en.isEmpty() && !name.fa.isEmpty(), qPrintable(entry.placeholder));
      QCOMPARE(entry.content, QUrl(u"qrc:/Quorel/Shell/PlaceholderPage.qml"_s));
    }
  }

  // The router's page of an address, and the route its entry makes of it.
  void routes_data()
  {
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QVariantMap>("properties");
    const QVariant none;
    QTest::newRow("home") << u"/rooms/12"_s << int(Kind::Home) << u"/Quorel/Shell/HomePage.qml"_s
                          << QVariantMap{{u"roomId"_s, 12},
                                         {u"jump"_s, none},
                                         {u"tab"_s, none},
                                         {u"explore"_s, none},
                                         {u"side"_s, none}};
    QTest::newRow("login") << u"/login"_s << int(Kind::Login)
                           << u"/Quorel/Features/Login/LoginFlow.qml"_s << QVariantMap{};
    QTest::newRow("setup") << u"/setup"_s << int(Kind::Setup)
                           << u"/Quorel/Features/Onboarding/OnboardingScreen.qml"_s
                           << QVariantMap{};
    QTest::newRow("guest") << u"/guest/k1"_s << int(Kind::GuestJoin)
                           << u"/Quorel/Features/Guest/GuestJoinScreen.qml"_s
                           << QVariantMap{{u"guestKey"_s, u"k1"_s}};
    QTest::newRow("invite") << u"/invite/k2"_s << int(Kind::Invite)
                            << u"/Quorel/Features/Invite/InviteScreen.qml"_s
                            << QVariantMap{{u"key"_s, u"k2"_s}};
    QTest::newRow("call") << u"/call/7?video=1"_s << int(Kind::Call)
                          << u"/Quorel/Features/Calls/CallScreen.qml"_s
                          << QVariantMap{{u"roomId"_s, 7},
                                         {u"ring"_s, false},
                                         {u"video"_s, true},
                                         {u"outside"_s, false}};
    QTest::newRow("call from outside")
        << u"/call/7?outside=1&ring=2"_s << int(Kind::Call)
        << u"/Quorel/Features/Calls/CallScreen.qml"_s
        << QVariantMap{
               {u"roomId"_s, 7}, {u"ring"_s, false}, {u"video"_s, false}, {u"outside"_s, true}};
    QTest::newRow("reel") << u"/reels/7/3"_s << int(Kind::Reel)
                          << u"/Quorel/Features/Explore/ReelRoute.qml"_s
                          << QVariantMap{{u"code"_s, none}, {u"roomId"_s, 7}, {u"seq"_s, 3}};
    QTest::newRow("reel by an unknown code")
        << u"/reels/Pst9"_s << int(Kind::Reel) << u"/Quorel/Features/Explore/ReelRoute.qml"_s
        << QVariantMap{{u"code"_s, u"Pst9"_s}, {u"roomId"_s, none}, {u"seq"_s, none}};
    QTest::newRow("no route") << u"/x/y/z"_s << int(Kind::NotFound)
                              << u"/Quorel/Shell/NotFoundPage.qml"_s << QVariantMap{};
  }
  void routes()
  {
    QFETCH(QString, location);
    QFETCH(int, kind);
    QFETCH(QString, content);
    QFETCH(QVariantMap, properties);
    RouteFacts facts;
    const std::vector<PageSpec> pages = routePages(location, facts, SideList());
    QVERIFY(!pages.empty());
    const PageSpec& page = pages.back();
    QCOMPARE(int(page.kind), kind);
    const PageEntry* entry = shellFeatures().page(page.kind);
    QVERIFY(entry);
    QCOMPARE(page.key, entry->key);
    const std::unique_ptr<NavRoute> route = pageRoute(page, shellFeatures());
    QCOMPARE(route->key(), page.key);
    QCOMPARE(route->content().toUrl().path(), content);
    QCOMPARE(route->properties(), properties);
  }

  void mainWindowServicesInOrder()
  {
    QStringList names;
    for (const WindowService& service : shellFeatures().mainWindowServices()) {
      QVERIFY(service.start);
      names << service.name;
    }
    // The pages are shown before the router starts; links from outside come after it. The
    // incoming calls listen before the desk phone starts, last.
    QCOMPARE(names, (QStringList{u"pages"_s, u"saveToasts"_s, u"router"_s, u"shareIn"_s, u"links"_s,
                                 u"roomWindows"_s, u"incomingCalls"_s, u"phone"_s}));
  }
};

QTEST_GUILESS_MAIN(TestShellRegistry)
#include "tst_shell_registry.moc"
