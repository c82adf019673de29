// The Explore tab against the loopback server: its layouts, the wide menu's rows and taps
// (Saved Messages and one's own page among them), the remembered section path, the keys that
// give each section and topic its own lists and navigators, the timeline's paddings, the place
// page of a location and what keeps it, the communities strip, and the Explore tab's tap while
// the server runs explore in its classic mode.

#include "account/session_notifier.h"
#include "features/explore/explore_location.h"
#include "features/explore/explore_sections.h"
#include "features/explore/qml/explore_sections_model.h"
#include "features/home/home_state.h"
#include "features/home/qml/home_model.h"
#include "kit/layout_rules.h"
#include "kit/nav_trail.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/s.h"
#include "shell/route_facts.h"
#include "support/signed_in_window.h"
#include "support/worlds/explore_world.h"

#include <QJsonArray>
#include <QtTest>

#include <memory>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

// The window's own signed-in user. The tables build "own profile" addresses from it instead of a
// fixed number, so the rows stay right whatever id the fixture uses.
constexpr qint64 kMe = SignedInWindow::kMe;

// Parses with default-constructed RouteFacts, so the result depends on the address text alone and
// no window is needed. Tests that go through a window use that window's routeFactsProvider
// instead.
ExploreLocation at(const QString& address)
{
  return ExploreLocation::parse(address, RouteFacts());
}

// Reads the router's current address. It is read anew at each call, so a test can store it before
// an action and compare it afterwards.
QString location(SignedInWindow& w)
{
  return w.scope.read(routerProvider).location();
}

// The topic goes into the "category" field, which is what the strip test relies on to tell art
// communities from music ones.
QJsonObject exploreTabCommunity(qint64 id, const QString& topic)
{
  return {
      {"id", id}, {"type", "community"}, {"name", u"Community %1"_s.arg(id)}, {"category", topic}};
}

} // namespace

// Qt Test runs each private slot as a test. A slot with a partner named with "_data" runs once per
// row of that table, and a QFETCH type must match its column's type exactly. Tests that need app
// state build their own SignedInWindow, so a row never sees the router, memory or tab left by the
// one before.
class TstExploreTab : public QObject
{
  Q_OBJECT

private slots:
  // The 700 and 750 rows pin the wide cutoff from both sides: 700 is still narrow and 750 is
  // already wide. In classic mode the width makes no difference.
  void layouts_data()
  {
    QTest::addColumn<bool>("classic");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<int>("layout");
    // Layouts travel through the table as int, so the enum needs no metatype registration and a
    // failure prints a plain number.
    const int grid = int(explore::Layout::classic);
    QTest::newRow("classic at 700 px: the grid") << true << 700.0 << grid;
    QTest::newRow("classic at 1200 px: the grid") << true << 1200.0 << grid;
    QTest::newRow("wide: menu and main pane") << false << 1200.0 << int(explore::Layout::menu);
    QTest::newRow("750 px is wide") << false << 750.0 << int(explore::Layout::menu);
    QTest::newRow("narrow: the phone layout") << false << 700.0 << int(explore::Layout::phone);
  }
  void layouts()
  {
    QFETCH(bool, classic);
    QFETCH(qreal, width);
    QFETCH(int, layout);
    QCOMPARE(int(explore::layoutOf(classic, isWide(width))), layout);
  }

  // An empty selected key means that no row may be lit. The last two rows show that the profile
  // row depends on who is signed in: another person's page, or one's own address without a
  // session, lights nothing.
  void menuSelection_data()
  {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("selected");
    QTest::newRow("for you: none") << u"/explore?topic=art"_s << true << QString();
    QTest::newRow("following: none") << u"/explore/following"_s << true << QString();
    QTest::newRow("reels") << u"/reels"_s << true << u"menu-reels"_s;
    QTest::newRow("communities") << u"/communities?topic=art"_s << true << u"menu-topics"_s;
    QTest::newRow("browse") << u"/communities/explore"_s << true << u"menu-topics"_s;
    QTest::newRow("businesses") << u"/b"_s << true << u"menu-businesses"_s;
    QTest::newRow("ads") << u"/a"_s << true << u"menu-ads"_s;
    QTest::newRow("one ad") << u"/a/ABCD2345"_s << true << u"menu-ads"_s;
    QTest::newRow("own profile") << u"/profile/%1"_s.arg(kMe) << true << u"menu-profile"_s;
    QTest::newRow("another's profile") << u"/profile/7"_s << true << QString();
    QTest::newRow("own profile signed out") << u"/profile/%1"_s.arg(kMe) << false << QString();
  }
  void menuSelection()
  {
    QFETCH(QString, address);
    QFETCH(bool, signedIn);
    QFETCH(QString, selected);
    // The signed-out case passes no id at all, so even an address holding kMe has nothing to
    // match.
    const std::optional<qint64> me = signedIn ? std::optional<qint64>(kMe) : std::nullopt;
    const QList<explore::MenuRow> rows = explore::menuRows(at(address), me, SEn());
    // The count holds signed in and signed out alike, and it also guards the fixed indexes used
    // further down.
    QCOMPARE(rows.size(), 9);
    // Collects every selected key instead of stopping at the first. Two lit rows would join to
    // something like "menu-reels,menu-ads" and fail the comparison.
    QStringList on;
    for (const explore::MenuRow& row : rows) {
      if (row.selected)
        on << row.key;
    }
    QCOMPARE(on.join(u','), selected);
    // Dividers after "Short videos" and "Ads".
    QVERIFY(rows.at(2).dividerAfter && rows.at(5).dividerAfter);
    QCOMPARE(rows.at(6).label, u"My profile"_s);
    // The labels come from the language object passed in, so the same rows are built again with
    // SFa to check a Persian label.
    QCOMPARE(explore::menuRows(at(address), me, SFa()).at(7).label,
             u"پیام‌های ذخیره‌شده"_s);
  }

  // A topic survives only when For you is already open. Coming from Communities with topic art,
  // the tap leads to plain /explore.
  void forYouTapped_data()
  {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("on for you with a topic") << u"/explore?topic=art"_s << u"/explore?topic=art"_s;
    QTest::newRow("from following") << u"/explore/following"_s << u"/explore"_s;
    QTest::newRow("from communities of a topic") << u"/communities?topic=art"_s << u"/explore"_s;
  }
  void forYouTapped()
  {
    QFETCH(QString, from);
    QFETCH(QString, to);
    SignedInWindow w;
    ExploreMenuModel menu;
    // The address is handed to the menu directly and the router is not moved there first. The
    // first row therefore shows the tap itself going to /explore?topic=art, built from the menu's
    // own address.
    menu.setAddress(from);
    menu.attach(w.scope);
    menu.tap(u"menu-foryou"_s);
    QCOMPARE(location(w), to);
    // This tap drops the topic too, even in the row where the menu was given
    // /communities?topic=art.
    menu.tap(u"menu-topics"_s);
    QCOMPARE(location(w), u"/communities"_s);
  }

  // Only sections are remembered, with their topic. A place page such as /profile/7 leaves the
  // stored path alone, which here is still the initial /explore, while an address that parses to
  // nothing known counts as For you.
  void sectionPath_data()
  {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("phone");
    QTest::addColumn<QString>("path");
    QTest::newRow("following") << u"/explore/following"_s << true << u"/explore/following"_s;
    QTest::newRow("communities with art")
        << u"/communities?topic=art"_s << true << u"/communities?topic=art"_s;
    QTest::newRow("for you without a topic") << u"/explore"_s << true << u"/explore"_s;
    QTest::newRow("for you with a topic, wide")
        << u"/explore?topic=music"_s << false << u"/explore?topic=music"_s;
    QTest::newRow("a place page keeps the last section")
        << u"/profile/7"_s << false << u"/explore"_s;
    QTest::newRow("an unknown place is for you") << u"/nobody-known"_s << true << u"/explore"_s;
  }
  void sectionPath()
  {
    QFETCH(QString, address);
    QFETCH(bool, phone);
    QFETCH(QString, path);
    SignedInWindow w;
    // Before any section was shown.
    QCOMPARE(w.scope.read(homeMemoryProvider).exploreAddress, u"/explore"_s);
    // Phone mode and address are set before attach, so the model already knows its place when it
    // first meets the scope and records the path.
    ExploreSectionModel section;
    section.setPhone(phone);
    section.setAddress(address);
    section.attach(w.scope);
    QCOMPARE(w.scope.read(homeMemoryProvider).exploreAddress, path);
  }

  // One attached model is moved from address to address. The pane key is the view name plus the
  // topic, ending in a bare dash when there is none; the Following list key has no topic part at
  // all.
  void aTopicChangeRekeys()
  {
    SignedInWindow w;
    ExploreSectionModel section;
    section.setAddress(u"/explore"_s);
    section.attach(w.scope);
    QCOMPARE(section.paneKey(), u"section-ExploreView.forYou-"_s);
    QCOMPARE(section.listKey(), u"foryou-"_s);
    section.setAddress(u"/explore?topic=art"_s);
    QCOMPARE(section.paneKey(), u"section-ExploreView.forYou-art"_s);
    QCOMPARE(section.listKey(), u"foryou-art"_s);
    section.setAddress(u"/explore/following"_s);
    QCOMPARE(section.paneKey(), u"section-ExploreView.following-"_s);
    QCOMPARE(section.listKey(), u"following"_s);
    section.setAddress(u"/communities?topic=art"_s);
    QCOMPARE(section.paneKey(), u"section-ExploreView.communities-art"_s);
    QCOMPARE(section.listKey(), u"communities-art"_s);
    QCOMPARE(section.content(), u"communities"_s);
  }

  // Back needs an entry behind the current one. A single entry is the current place itself, so it
  // acts like an empty trail: the chats open and the tab returns to 0. With two entries the tab
  // stays at 2.
  void wideBack_data()
  {
    QTest::addColumn<QStringList>("trail");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("tab");
    QTest::newRow("no entries: the chats") << QStringList() << u"/"_s << 0;
    QTest::newRow("one entry: the chats") << QStringList{u"/explore"_s} << u"/"_s << 0;
    QTest::newRow("two entries: one back")
        << QStringList{u"/profile/7"_s, u"/explore"_s} << u"/profile/7"_s << 2;
  }
  void wideBack()
  {
    QFETCH(QStringList, trail);
    QFETCH(QString, to);
    QFETCH(int, tab);
    SignedInWindow w;
    // Empties the trail first, so that only the row's own entries count and nothing from the
    // window's start can serve as a place to go back to.
    w.scope.read(navTrailProvider).clear();
    for (const QString& entry : trail)
      w.scope.read(routerProvider).commit(entry);
    // Starts from a tab other than 0; otherwise the rows that expect a reset to 0 would pass
    // without one.
    w.scope.read(tabProvider).set(2);
    ExploreSectionModel section;
    section.setAddress(u"/explore"_s);
    section.attach(w.scope);
    section.back();
    QCOMPARE(location(w), to);
    QCOMPARE(w.scope.read(tabProvider).state(), tab);
  }

  // The rows differ by fixed parts. Chips add 46 at the top in both layouts (145 - 99 and 89 -
  // 43), and the phone layout adds 56 over the wide one (145 - 89 and 99 - 43). At the bottom the
  // phone needs 76 more than wide (112 - 36).
  void paddings_data()
  {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("phone");
    QTest::addColumn<qreal>("top");
    QTest::addColumn<qreal>("bottom");
    QTest::newRow("narrow for you: header, tabs, chips") << u"/explore"_s << true << 145.0 << 112.0;
    QTest::newRow("narrow following: no chips") << u"/explore/following"_s << true << 99.0 << 112.0;
    QTest::newRow("wide for you") << u"/explore?topic=art"_s << false << 89.0 << 36.0;
    QTest::newRow("wide following") << u"/explore/following"_s << false << 43.0 << 36.0;
  }
  void paddings()
  {
    QFETCH(QString, address);
    QFETCH(bool, phone);
    QFETCH(qreal, top);
    QFETCH(qreal, bottom);
    SignedInWindow w;
    ExploreSectionModel section;
    section.setAddress(address);
    section.setPhone(phone);
    section.setBottomInset(20);
    section.attach(w.scope);
    QCOMPARE(section.topPadding(), top);
    QCOMPARE(section.bottomPadding(), bottom);
  }

  // The interests card shows only on For you without a topic. Choosing a topic hides it and
  // changes the groups line; Following hides it as well.
  void interestsCardAndTexts()
  {
    SignedInWindow w;
    ExploreSectionModel section;
    section.setAddress(u"/explore"_s);
    section.attach(w.scope);
    QVERIFY(section.interestsCard());
    QCOMPARE(section.groupsLine(), u"Communities of every topic"_s);
    QVERIFY(section.emptyText().startsWith(u"No posts here yet."_s));
    section.setAddress(u"/explore?topic=music"_s);
    QVERIFY(!section.interestsCard());
    QCOMPARE(section.groupsLine(), u"Music communities"_s);
    QVERIFY(explore::groupsCardLine(SFa(), u"music"_s).startsWith(u"انجمن‌های "_s));
    section.setAddress(u"/explore/following"_s);
    QVERIFY(!section.interestsCard());
    QVERIFY(section.emptyText().startsWith(u"Posts and reposts"_s));
    // "Find communities" on the Following empty state, and with a topic.
    section.findCommunities();
    // Following has no topic, so the plain list opens. From For you with music, the topic is
    // carried over to Communities.
    QCOMPARE(location(w), u"/communities"_s);
    section.setAddress(u"/explore?topic=music"_s);
    section.findCommunities();
    QCOMPARE(location(w), u"/communities?topic=music"_s);
    // A topic that is none of the thirteen is taken as given.
    section.setAddress(u"/explore?topic=zz%20top"_s);
    // The topic is held decoded, with a real space, and must be encoded again when an address is
    // built. Going to For you below checks the way back: "zz top" becomes zz%20top.
    QCOMPARE(section.topic(), u"zz top"_s);
    section.showFollowing(false);
    QCOMPARE(location(w), u"/explore?topic=zz%20top"_s);
  }

  // Equal identities mean the same page is kept. The review flag and the browse topic are not part
  // of the identity, but the profile tab is, and so is the second number of a post. The person and
  // the room share the id 5, so the id alone cannot decide.
  void pageIdentity_data()
  {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("kept");
    QTest::newRow("user 5, then 5 with review")
        << u"/profile/5"_s << u"/profile/5?review=1"_s << true;
    QTest::newRow("user 5, then user 6") << u"/profile/5"_s << u"/profile/6"_s << false;
    QTest::newRow("another tab") << u"/profile/5"_s << u"/profile/5?tab=media"_s << false;
    QTest::newRow("browse: another topic")
        << u"/communities/explore"_s << u"/communities/explore?topic=art"_s << true;
    QTest::newRow("another tag") << u"/tag/a"_s << u"/tag/b"_s << false;
    QTest::newRow("another post") << u"/post/12/3"_s << u"/post/12/4"_s << false;
    QTest::newRow("an ad, then another") << u"/a/ABCD2345"_s << u"/a/ABCD2346"_s << false;
    QTest::newRow("a person, then a room") << u"/profile/5"_s << u"/explore/room/5"_s << false;
  }
  void pageIdentity()
  {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, kept);
    QCOMPARE(explore::pageIdentity(at(first)) == explore::pageIdentity(at(second)), kept);
  }

  void onePagePerPlace_data()
  {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("place");
    QTest::newRow("user") << u"/profile/5"_s << u"user"_s;
    QTest::newRow("room") << u"/explore/room/5"_s << u"room"_s;
    QTest::newRow("browse") << u"/communities/explore"_s << u"browse"_s;
    QTest::newRow("tag") << u"/tag/sketch"_s << u"tag"_s;
    QTest::newRow("businesses") << u"/b"_s << u"businesses"_s;
    QTest::newRow("reels") << u"/reels"_s << u"reels"_s;
    QTest::newRow("ads") << u"/a"_s << u"ads"_s;
    QTest::newRow("ad") << u"/a/ABCD2345"_s << u"ad"_s;
    QTest::newRow("a section: none") << u"/explore/following"_s << QString();
  }
  void onePagePerPlace()
  {
    QFETCH(QString, address);
    QFETCH(QString, place);
    QCOMPARE(explore::pagePlace(at(address).view), place);
    // Ties the two functions together: a view has a place name exactly when the pane shows a page.
    // A section gives an empty name and must not count as a page.
    QCOMPARE(explore::paneContent(at(address).view) == explore::PaneContent::page,
             !place.isEmpty());
  }

  // In the failure row three communities exist on the server, so an empty strip there comes from
  // the failed request and not from a lack of data.
  void strip_data()
  {
    QTest::addColumn<int>("communities");
    QTest::addColumn<bool>("fail");
    QTest::addColumn<int>("shown");
    QTest::newRow("none: the gap") << 0 << false << 0;
    QTest::newRow("15: the first 12") << 15 << false << 12;
    QTest::newRow("a failure: the gap") << 3 << true << 0;
  }
  void strip()
  {
    QFETCH(int, communities);
    QFETCH(bool, fail);
    QFETCH(int, shown);
    SignedInWindow w;
    ExploreWorld explore(w.world);
    for (int i = 0; i < communities; ++i)
      explore.addRoom(exploreTabCommunity(100 + i, u"art"_s));
    // A community of another topic is always present. It must not be shown for art, so the row
    // with no art communities still expects an empty strip.
    explore.addRoom(exploreTabCommunity(300, u"music"_s));
    // Set before the strip attaches, since the strip asks the server only once.
    explore.topicsFail = fail;
    CommunityStripModel strip;
    strip.setTopic(u"art"_s);
    strip.attach(w.scope);
    // Both conditions are needed. Before the request goes out the strip may not be busy yet, so
    // checking busy alone could pass too early.
    QVERIFY(w.waitUntil([&] {
      return !w.server.requestsTo("GET", u"/api/v1/explore/topics"_s).isEmpty() && !strip.busy();
    }));
    QVERIFY(w.waitUntil([&] { return strip.rooms()->rowCount() == shown || shown == 0; }));
    QTRY_COMPARE(strip.rooms()->rowCount(), shown);
    QCOMPARE(strip.shown(), shown > 0);
    if (shown) {
      // Ids start at 100 in the order added, so the first 12 of 15 run from 100 to 111 and the
      // last three are cut off.
      QCOMPARE(strip.rooms()->rooms().first().id, 100);
      QCOMPARE(strip.rooms()->rooms().last().id, 111);
    }
    // Loaded once: a new topic is a new strip.
    strip.setTopic(u"music"_s);
    // Gives a second request time to reach the server; without the wait, the count below could be
    // checked before it arrived.
    QTest::qWait(50);
    QCOMPARE(w.server.requestsTo("GET", u"/api/v1/explore/topics"_s).size(), 1);
    // The new topic is used for this address even though the rooms were not loaded again.
    strip.all();
    QCOMPARE(location(w), u"/communities/explore?topic=music"_s);
    // Opening goes by the id given, so it works in the rows where the strip shows no rooms too.
    strip.open(100);
    QCOMPARE(location(w), u"/explore/room/100"_s);
  }

  // The room's id comes from the server, so the move to /rooms/77 happens only after a reply and
  // has to be waited for.
  void savedFromTheMenu()
  {
    SignedInWindow w;
    w.world.addRoom({{"id", 77}, {"type", "saved"}});
    w.world.setSavedRoom(77);
    w.scope.read(toastsProvider).addHost();
    ExploreMenuModel menu;
    menu.attach(w.scope);
    menu.tap(u"menu-saved"_s);
    QVERIFY(w.waitUntil([&] { return location(w) == u"/rooms/77"_s; }));
  }

  void savedFailing()
  {
    SignedInWindow w;
    w.scope.read(toastsProvider).addHost();
    // This canned 500 makes the lookup fail. The user must then see a message and stay at the same
    // address.
    w.server.replyJson("GET", u"/api/v1/me/saved"_s, 500, QJsonObject{{"error", "unavailable"}});
    ExploreMenuModel menu;
    menu.attach(w.scope);
    const QString before = location(w);
    menu.openSaved();
    QVERIFY(w.waitUntil([&] { return !w.scope.read(toastsProvider).message().isEmpty(); }));
    QCOMPARE(w.scope.read(toastsProvider).message(), u"Saved Messages could not be opened"_s);
    QCOMPARE(location(w), before);
  }

  // Without a session the tap must do nothing, not even ask the server.
  void savedSignedOut()
  {
    SignedInWindow w({.signedIn = false});
    ExploreMenuModel menu;
    menu.attach(w.scope);
    const QString before = location(w);
    menu.openSaved();
    QTest::qWait(50);
    QCOMPARE(location(w), before);
    QCOMPARE(w.server.requestsTo("GET", u"/api/v1/me/saved"_s).size(), 0);
  }

  // Closing the menu while the lookup is under way must cancel the move: a late answer may neither
  // navigate nor touch the destroyed model.
  void savedMenuClosedWhileWaiting()
  {
    SignedInWindow w;
    w.world.addRoom({{"id", 77}, {"type", "saved"}});
    w.world.setSavedRoom(77);
    // The 300 ms delay leaves a gap between the request's arrival and its answer, in which the
    // menu can be destroyed.
    w.server.reply("GET", u"/api/v1/me/saved"_s,
                   TestResponse::json(200, QJsonObject{{"room_id", 77}}).withDelay(300));
    // Held by pointer so that it can be destroyed in the middle of the test, while the window and
    // its scope live on.
    auto menu = std::make_unique<ExploreMenuModel>();
    menu->attach(w.scope);
    const QString before = location(w);
    menu->openSaved();
    // Makes sure the request has really left before the menu goes; otherwise the test would only
    // cover a menu closed before asking.
    QVERIFY(
        w.waitUntil([&] { return !w.server.requestsTo("GET", u"/api/v1/me/saved"_s).isEmpty(); }));
    menu.reset();
    // Longer than the 300 ms delay, so the answer has had time to come in before the address is
    // checked.
    QTest::qWait(500);
    QCOMPARE(location(w), before);
  }

  void myProfile()
  {
    SignedInWindow w;
    ExploreMenuModel menu;
    menu.attach(w.scope);
    menu.tap(u"menu-profile"_s);
    QCOMPARE(location(w), w.scope.read(routeFactsProvider).userPath(kMe));
    // Parses the address back, so the path must not only equal the one from the route facts but
    // also lead to the user's own id.
    QCOMPARE(at(location(w)).id.value_or(0), kMe);
  }

  void myProfileSignedOut()
  {
    SignedInWindow w({.signedIn = false});
    const QString before = location(w);
    openMyProfile(w.scope);
    QCOMPARE(location(w), before);
  }

  // The same tap is made twice on one HomeModel, before and after the server flag changes, so the
  // model has to follow the flag without being attached again.
  void exploreTapWithTheClassicFlag()
  {
    SignedInWindow w;
    // A value other than the default /explore, so that arriving there proves the remembered
    // section was used.
    w.scope.read(homeMemoryProvider).exploreAddress = u"/explore/following"_s;
    HomeModel home;
    home.setWidth(1200);
    home.attach(w.scope);
    appGo(w.scope, u"/"_s);
    home.select(5);
    // Without the classic flag, the tab goes to the remembered section.
    QCOMPARE(location(w), u"/explore/following"_s);
    QCOMPARE(home.detail(), u"exploreMain"_s);
    // With it, the tab shows the grid where it is, and the main pane never shows explore.
    SessionNotifier& session = w.scope.read(sessionProvider);
    // Edits a copy of the server info and passes it through updateInfo, so the change reaches the
    // app through the notifier.
    ServerInfo info = session.session()->info;
    info.features.insert(u"explore_classic"_s, true);
    session.updateInfo(info);
    // Leaves /explore/following first. From "/", the check below can show that the classic tap
    // does not navigate.
    appGo(w.scope, u"/"_s);
    home.select(5);
    QCOMPARE(location(w), u"/"_s);
    // At width 1200 there is a main pane, and it stays empty while the grid appears as the tab's
    // content.
    QCOMPARE(home.detail(), u"empty"_s);
    QCOMPARE(home.content(), u"exploreTab"_s);
  }
};

// Supplies main() and runs the class's slots. The .moc include below is needed because a Q_OBJECT
// class is declared in a .cpp file.
QTEST_MAIN(TstExploreTab)
#include "tst_explore_tab.moc"
