// The home screen's decisions, its stored tab, the menu-bar item's calls and the unread total.

#include "account/account_slot.h"
#include "account/total_unread.h"
#include "await.h"
#include "base/method_channel.h"
#include "base/prefs_store.h"
#include "features/explore/explore_location.h"
#include "features/home/home_rules.h"
#include "features/home/home_state.h"
#include "features/home/screen_names.h"
#include "kit/layout_rules.h"
#include "kit/router.h"
#include "platform/tray_io.h"
#include "shell/route_facts.h"
#include "store/app_db.h"
#include "store/db_internal.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::home;
using quorel::test::await;

// Qt Test carries table values through the meta-type system. These are the project types and
// optionals the tables below use as columns, declared at global scope because the macro
// specialises a Qt template.
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<quorel::home::ExplorePlace>)
Q_DECLARE_METATYPE(quorel::home::Layout)
Q_DECLARE_METATYPE(quorel::home::Content)
Q_DECLARE_METATYPE(quorel::home::Detail)
Q_DECLARE_METATYPE(quorel::home::DetailInputs)
Q_DECLARE_METATYPE(quorel::home::TabTapInputs)

namespace {

// Returns the optional rather than the bare place, because a streamed table value must have
// exactly its column's type; a plain ExplorePlace would fail the type check in addColumn's tables.
std::optional<ExplorePlace> place(const QString& view, const QString& code = {})
{
  return ExplorePlace{view, code};
}

/// Public ids the window has learned: "alice" is a person (3), "club" a room (42), the post
/// code "Pc1" room 42's post 9.
class KnownIds : public RouteFacts
{
public:
  std::optional<PostRef> postOf(const QString& code) const override
  {
    // The match is exact, so any code other than "Pc1", such as "Zz9" in explorePlaces, is
    // unknown, and a location that needs it has to fall back.
    return code == u"Pc1" ? std::optional(PostRef{42, 9}) : std::nullopt;
  }
  std::optional<PublicPage> pageOf(const QString& segment) const override
  {
    // The flag beside the id is what tells a person from a room: true sends "/alice" to the user
    // view, false sends "/club" to the room view.
    if (segment == u"alice")
      return PublicPage{3, true};
    if (segment == u"club")
      return PublicPage{42, false};
    return std::nullopt;
  }
};

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row; cleanup is not a test itself.
class TestHome : public QObject
{
  Q_OBJECT

private slots:
  // Runs after every test and every table row, also when a check failed, so that database workers
  // left behind by one run do not reach into the next.
  void cleanup() { db::detail::waitForAbandonedWorkers(5000); }

  // The rows pin an order of precedence: a tab from the address wins, then an explore place, then
  // the stored tab. With the sidebar on, the explore place is passed over.
  void effectiveTabRule_data()
  {
    QTest::addColumn<std::optional<int>>("tab");
    QTest::addColumn<int>("stored");
    QTest::addColumn<std::optional<ExplorePlace>>("explore");
    QTest::addColumn<bool>("sidebar");
    QTest::addColumn<int>("expected");
    // A typed empty optional, since std::nullopt has a type of its own and would not match the
    // column.
    const std::optional<ExplorePlace> none;
    QTest::newRow("stored") << std::optional<int>() << 4 << none << false << 4;
    QTest::newRow("address tab wins") << std::optional<int>(3) << 4 << none << false << 3;
    // Any "ads" place, with or without a code, selects tab 2; other places select tab 5. The
    // stored 0 differs from both, so a result taken from the store would show.
    QTest::newRow("ads list") << std::optional<int>() << 0 << place(u"ads"_s) << false << 2;
    QTest::newRow("one ad") << std::optional<int>() << 0 << place(u"ads"_s, u"x1"_s) << false << 2;
    QTest::newRow("explore") << std::optional<int>() << 0 << place(u"user"_s) << false << 5;
    // The place alone would give 5, yet the stored 6 is expected, because the sidebar takes the
    // place out of the decision.
    QTest::newRow("sidebar on: stored tab")
        << std::optional<int>() << 6 << place(u"forYou"_s) << true << 6;
    QTest::newRow("sidebar on: address tab")
        << std::optional<int>(1) << 6 << place(u"ads"_s) << true << 1;
  }
  void effectiveTabRule()
  {
    // QFETCH finds a column by the variable's name and type, so both must stay in step with
    // addColumn above.
    QFETCH(std::optional<int>, tab);
    QFETCH(int, stored);
    QFETCH(std::optional<ExplorePlace>, explore);
    QFETCH(bool, sidebar);
    QFETCH(int, expected);
    QCOMPARE(effectiveTab(tab, stored, explore, sidebar), expected);
  }

  // Width goes through isWide first, so the rows cover the threshold and the choice together. On a
  // narrow window an open room is decided before the guest check, and the guest check holds at
  // either width.
  void layoutChoice_data()
  {
    QTest::addColumn<qreal>("width");
    QTest::addColumn<bool>("room");
    QTest::addColumn<bool>("guest");
    QTest::addColumn<bool>("side");
    QTest::addColumn<std::optional<ExplorePlace>>("explore");
    QTest::addColumn<int>("effective");
    QTest::addColumn<Layout>("expected");
    const std::optional<ExplorePlace> none;
    // The threshold is inclusive: 750.0 counts as wide and 749.9 does not, which turns the same
    // open room from the tabs layout into a page of its own.
    QTest::newRow("750 is wide") << 750.0 << true << false << false << none << 0 << Layout::tabs;
    QTest::newRow("749.9 is narrow")
        << 749.9 << true << false << false << none << 0 << Layout::chatPage;
    QTest::newRow("narrow room, even for a guest")
        << 700.0 << true << true << false << none << 0 << Layout::chatPage;
    QTest::newRow("guest wide") << 1200.0 << false << true << false << none << 0 << Layout::guest;
    QTest::newRow("guest narrow") << 700.0 << false << true << false << none << 0 << Layout::guest;
    QTest::newRow("narrow side") << 700.0 << false << false << true << none << 0 << Layout::side;
    QTest::newRow("wide side") << 1200.0 << false << false << true << none << 0 << Layout::tabs;
    // A single ad stays inside the tabs when the effective tab is 2. The next row has the "ad"
    // view with effective tab 5, and there it takes the whole page.
    QTest::newRow("narrow one ad")
        << 700.0 << false << false << false << place(u"ads"_s, u"a1"_s) << 2 << Layout::tabs;
    QTest::newRow("narrow ad page off the ads tab")
        << 700.0 << false << false << false << place(u"ad"_s, u"a1"_s) << 5 << Layout::explorePage;
    QTest::newRow("narrow person")
        << 700.0 << false << false << false << place(u"user"_s) << 5 << Layout::explorePage;
    // A narrow window gives a page of its own to a person but not to a feed section: "following"
    // stays in the tabs although its effective tab is also 5.
    QTest::newRow("narrow feed section")
        << 700.0 << false << false << false << place(u"following"_s) << 5 << Layout::tabs;
    QTest::newRow("wide person") << 1200.0 << false << false << false << place(u"user"_s) << 5
                                 << Layout::tabs;
  }
  void layoutChoice()
  {
    QFETCH(qreal, width);
    QFETCH(bool, room);
    QFETCH(bool, guest);
    QFETCH(bool, side);
    QFETCH(std::optional<ExplorePlace>, explore);
    QFETCH(int, effective);
    QFETCH(Layout, expected);
    QCOMPARE(chooseLayout(isWide(width), room, guest, side, explore, effective), expected);
  }

  // Each row checks two functions, the content of a tab and whether the settings pane shows Back.
  // They are separate answers: several rows show the settings pane without Back.
  void contentOfTab_data()
  {
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<Content>("expected");
    QTest::addColumn<bool>("back");
    QTest::newRow("chats") << 0 << false << true << Content::chatsList << false;
    // An index outside the known tabs falls back to the chats list, so an odd stored number still
    // gives a usable screen.
    QTest::newRow("unknown index") << 42 << true << true << Content::chatsList << false;
    QTest::newRow("apps") << 1 << true << true << Content::apps << false;
    QTest::newRow("ads narrow") << 2 << false << true << Content::adsPage << false;
    QTest::newRow("ads wide") << 2 << true << true << Content::exploreTab << false;
    QTest::newRow("calls") << 3 << false << true << Content::settingsPane << false;
    QTest::newRow("profile narrow") << 4 << false << true << Content::ownProfile << false;
    // Signed out there is no own profile to show, so the narrow profile tab gives the settings
    // pane. It still has no Back, as settingsPaneBack looks only at the tab and the width.
    QTest::newRow("profile narrow signed out")
        << 4 << false << false << Content::settingsPane << false;
    QTest::newRow("profile wide") << 4 << true << true << Content::settingsPane << false;
    QTest::newRow("explore") << 5 << false << true << Content::exploreTab << false;
    QTest::newRow("settings narrow has Back")
        << 6 << false << true << Content::settingsPane << true;
    QTest::newRow("settings wide") << 6 << true << true << Content::settingsPane << false;
    QTest::newRow("contacts") << 7 << true << true << Content::contacts << false;
  }
  void contentOfTab()
  {
    QFETCH(int, tab);
    QFETCH(bool, wide);
    QFETCH(bool, signedIn);
    QFETCH(Content, expected);
    QFETCH(bool, back);
    QCOMPARE(tabContent(tab, wide, signedIn), expected);
    QCOMPARE(settingsPaneBack(tab, wide), back);
  }

  void detailOfPane_data()
  {
    QTest::addColumn<DetailInputs>("in");
    QTest::addColumn<Detail>("expected");
    // Gives a signed-in starting point for one tab and leaves the other inputs at their defaults,
    // so a row differs from another only by what is set after it.
    auto in = [](int tab) {
      DetailInputs d;
      d.effective = tab;
      d.signedIn = true;
      return d;
    };
    // This one variable is reused for many rows. That works because streaming copies the value
    // into the row, so later changes do not alter rows already added.
    DetailInputs d = in(6);
    d.settingsPageKey = true;
    d.hasRoom = true;
    QTest::newRow("settings page before the chat") << d << Detail::settingsPage;
    // The settings page key and the room are still set from the row before; only the tab moves
    // from 6 to 0. The key then no longer counts and the chat comes through.
    d.effective = 0;
    QTest::newRow("settings page only on tabs 3 and 6") << d << Detail::chat;
    d = in(0);
    d.hasSide = true;
    QTest::newRow("side") << d << Detail::side;
    QTest::newRow("own profile") << in(4) << Detail::ownProfile;
    d = in(4);
    d.signedIn = false;
    QTest::newRow("profile signed out") << d << Detail::empty;
    QTest::newRow("explore") << in(5) << Detail::exploreMain;
    QTest::newRow("ads") << in(2) << Detail::exploreMain;
    // Only exploreInMainPane differs from the plain "explore" row, so that flag alone turns
    // exploreMain into empty.
    d = in(5);
    d.exploreInMainPane = false;
    QTest::newRow("classic explore") << d << Detail::empty;
    // Tab 6 would not show explore by itself; the sidebar flag together with an open explore place
    // brings it into the main pane.
    d = in(6);
    d.sidebarSettings = true;
    d.hasExplore = true;
    QTest::newRow("sidebar beside explore") << d << Detail::exploreMain;
    QTest::newRow("nothing") << in(0) << Detail::empty;
  }
  void detailOfPane()
  {
    QFETCH(DetailInputs, in);
    QFETCH(Detail, expected);
    QCOMPARE(detailPane(in), expected);
  }

  // Buttons and tabs are numbered differently: tab 2 is button 3 and tab 5 is button 2. Tabs
  // without a button borrow one, so 3 and 7 light button 0, and 6 lights button 4.
  void tabBarHighlight_data()
  {
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("button");
    QTest::newRow("chats") << 0 << 0;
    QTest::newRow("apps") << 1 << 1;
    QTest::newRow("ads") << 2 << 3;
    QTest::newRow("calls shows Chats") << 3 << 0;
    QTest::newRow("profile") << 4 << 4;
    QTest::newRow("explore") << 5 << 2;
    QTest::newRow("settings shows Profile") << 6 << 4;
    QTest::newRow("contacts shows Chats") << 7 << 0;
  }
  void tabBarHighlight()
  {
    QFETCH(int, tab);
    QFETCH(int, button);
    // The two steps are checked as one: highlightedTab first picks the tab to light, then
    // selectedButton turns that tab into a button position.
    QCOMPARE(selectedButton(highlightedTab(tab)), button);
  }

  // Zero gives an empty text and not "0", 99 is still written out, and 150 is capped to "99+". The
  // Persian text uses Persian digits but keeps the same plus sign.
  void badge_data()
  {
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("fa");
    QTest::newRow("none") << qint64(0) << QString() << QString();
    QTest::newRow("seven") << qint64(7) << u"7"_s << u"۷"_s;
    QTest::newRow("99") << qint64(99) << u"99"_s << u"۹۹"_s;
    QTest::newRow("150") << qint64(150) << u"99+"_s << u"۹۹+"_s;
  }
  void badge()
  {
    QFETCH(qint64, count);
    QFETCH(QString, en);
    QFETCH(QString, fa);
    QCOMPARE(tabBadgeText(count, false), en);
    QCOMPARE(tabBadgeText(count, true), fa);
  }

  void addresses()
  {
    // A jump of 0 means no jump, so the query is left out; a room id of 0 gives no address at all,
    // whatever the jump is.
    QCOMPARE(trackAddress(12, 40), u"/rooms/12?jump=40"_s);
    QCOMPARE(trackAddress(12, 0), u"/rooms/12"_s);
    QVERIFY(!trackAddress(0, 5));
    QCOMPARE(adsAddress({}), u"/a"_s);
    QCOMPARE(adsAddress(u"cars"_s), u"/a/cars"_s);
    // The second argument is the address used for tab 2 and the third the one for tab 5. An index
    // that is not a tab, here 9, leads to "/".
    QCOMPARE(tabPath(2, u"/a/x"_s, u"/explore"_s), u"/a/x"_s);
    QCOMPARE(tabPath(5, u"/a"_s, u"/communities"_s), u"/communities"_s);
    QCOMPARE(tabPath(9, u"/a"_s, u"/explore"_s), u"/"_s);
    // Without a place the default depends on the tab: "ads" on tab 2 and "forYou" on tab 5.
    QCOMPARE(exploreOrDefault(std::nullopt, 2).view, u"ads"_s);
    QCOMPARE(exploreOrDefault(std::nullopt, 5).view, u"forYou"_s);
  }

  // An empty "go" stands for a tap that does not navigate, and an empty "section" for one that
  // names no section. The two are independent: a tap may stay where it is and still report its
  // section.
  void tabTaps_data()
  {
    QTest::addColumn<int>("tab");
    QTest::addColumn<TabTapInputs>("in");
    QTest::addColumn<QString>("go");
    QTest::addColumn<QString>("section");
    TabTapInputs base;
    TabTapInputs chatOpen = base;
    chatOpen.showsChatOrSide = true;
    QTest::newRow("chats with a chat open stays") << 0 << chatOpen << QString() << u"chats"_s;
    QTest::newRow("chats from apps") << 0 << base << u"/"_s << u"chats"_s;
    // Being on explore takes both the open place and effective tab 5 here; a further tap on the
    // tab then stays put instead of going to "/explore".
    TabTapInputs onExplore = base;
    onExplore.hasExplore = true;
    onExplore.effective = 5;
    QTest::newRow("explore while on explore") << 5 << onExplore << QString() << u"explore"_s;
    QTest::newRow("explore") << 5 << base << u"/explore"_s << u"explore"_s;
    TabTapInputs news = base;
    news.exploreNews = 2;
    QTest::newRow("explore with news") << 5 << news << u"/explore/following"_s << u"explore"_s;
    TabTapInputs classic = base;
    classic.classicExplore = true;
    QTest::newRow("classic explore") << 5 << classic << QString() << u"explore"_s;
    // Copied from news, so the news count of 2 is still set. The remembered address has to win,
    // otherwise the tap would go to "/explore/following".
    TabTapInputs communities = news;
    communities.exploreAddress = u"/communities"_s;
    QTest::newRow("remembered section") << 5 << communities << u"/communities"_s << u"explore"_s;
    QTest::newRow("ads even with a chat") << 2 << chatOpen << u"/a"_s << QString();
    QTest::newRow("profile") << 4 << chatOpen << u"/me"_s << QString();
    QTest::newRow("apps") << 1 << base << u"/apps"_s << QString();
    // Explore and a chat are both showing here, and the apps tab must navigate all the same.
    TabTapInputs exploreChat = onExplore;
    exploreChat.showsChatOrSide = true;
    QTest::newRow("apps from explore") << 1 << exploreChat << u"/apps"_s << QString();
  }
  void tabTaps()
  {
    QFETCH(int, tab);
    QFETCH(TabTapInputs, in);
    QFETCH(QString, go);
    QFETCH(QString, section);
    const TabTap tap = tabTap(tab, in);
    // The optional is flattened to an empty string so that a tap without an address can be
    // compared with the empty value in the table.
    QCOMPARE(tap.go.value_or(QString()), go);
    QCOMPARE(tap.section, section);
  }

  void storedTab_data()
  {
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<int>("expected");
    // Undefined is a marker for the test body, which then writes nothing, so the row covers a key
    // that is truly absent and not one holding a null.
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 0;
    QTest::newRow("stored") << QJsonValue(5) << 5;
    // A string under the key is not converted or reported; it reads as the default 0, the same as
    // a missing value.
    QTest::newRow("wrong type") << QJsonValue(u"five"_s) << 0;
  }
  void storedTab()
  {
    QFETCH(QJsonValue, stored);
    QFETCH(int, expected);
    // Declared before the store, so the folder is removed only after the store has been destroyed.
    QTemporaryDir dir;
    SharedPrefs prefs(PrefsStore::open(dir.filePath(u"p.json"_s)));
    if (!stored.isUndefined())
      prefs->set(u"last_tab"_s, stored);
    TabNotifier tabs(&prefs);
    QCOMPARE(tabs.state(), expected);

    // The spy is attached after construction, so it counts only the changes made by the calls
    // below.
    QSignalSpy changed(&tabs, &TabNotifier::changed);
    // Setting 3 must be a real change for the count to reach 1, so no row may start from a stored
    // 3. The second call repeats the value and must not signal again.
    tabs.set(3);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(prefs->getInt(u"last_tab"_s), 3);
    tabs.set(3);
    QCOMPARE(changed.size(), 1);
  }

  void lastSectionDefaults()
  {
    QTemporaryDir dir;
    SharedPrefs prefs(PrefsStore::open(dir.filePath(u"p.json"_s)));
    // A store that has never held a section answers "chats", so callers need no check for an empty
    // value.
    QCOMPARE(lastSection(prefs), u"chats"_s);
    rememberSection(prefs, u"explore"_s);
    QCOMPARE(lastSection(prefs), u"explore"_s);
  }

  // Another screen's way back to the chats: tab 0, the "chats" section, the settings sidebar
  // off and the address "/"; the drawer is asked for only when something listens.
  void chatsTabAndMainPanel()
  {
    // Declared before the scope so that the folder outlives the store the scope holds.
    QTemporaryDir dir;
    Scope scope;
    // The store in the temporary folder is put in place before the first read, so that the tab and
    // section set below are kept there.
    scope.override(sharedPrefsProvider,
                   std::make_unique<SharedPrefs>(PrefsStore::open(dir.filePath(u"p.json"_s))));
    // The tab, sidebar, section and address are all moved away from the values expected later.
    // Otherwise a check could pass although showChatsTab had left that part alone.
    scope.read(tabProvider).set(3);
    scope.read(sidebarSettingsProvider).set(true);
    rememberSection(scope.read(sharedPrefsProvider), u"explore"_s);
    scope.read(routerProvider).go(u"/explore"_s);
    // Attached after the tab was set to 3, so the single signal expected below is the change from
    // 3 to 0.
    QSignalSpy tab(&scope.read(tabProvider), &TabNotifier::changed);

    showChatsTab(scope);
    QCOMPARE(scope.read(tabProvider).state(), 0);
    QCOMPARE(tab.size(), 1);
    QCOMPARE(scope.read(sharedPrefsProvider)->getInt(u"last_tab"_s), 0);
    QVERIFY(!scope.read(sidebarSettingsProvider).state());
    QCOMPARE(lastSection(scope.read(sharedPrefsProvider)), u"chats"_s);
    QCOMPARE(scope.read(routerProvider).location(), u"/"_s);

    // The spy connects to the signal and so is itself the listener that the request for the drawer
    // depends on.
    QSignalSpy drawer(&scope.read(mainPanelProvider), &MainPanelRequests::openAsked);
    openMainPanel(scope);
    QCOMPARE(drawer.size(), 1);
  }

  void trayCalls()
  {
    MethodChannels channels;
    QStringList calls;
    // The handler captures this by reference, so flipping it later makes the same channel start
    // answering without a new handler.
    bool serve = false;
    channels.channel(channel_names::tray)
        .setHandler([&](const QString& method, const QVariant& arg) {
          if (!serve)
            return MethodResult::notImplemented();
          const QVariantMap map = arg.toMap();
          // Logs each call as one word and one value, which lets the checks compare order and
          // content at once. Only "setup" is told apart; another method is logged as a count.
          calls << (method == u"setup" ? u"setup "_s + map.value(u"open"_s).toString()
                                       : u"count "_s + map.value(u"count"_s).toString());
          return MethodResult::done();
        });
    TrayItem tray(channels);

    // The host does not serve the tray yet: the setup stays undone and the count is held.
    tray.setup(u"Open Quorel"_s, u"Quit Quorel"_s, u"Quorel"_s);
    tray.setCount(4);
    QVERIFY(calls.isEmpty());

    serve = true;
    // The first setup was not answered, so this one is sent in full, and the held count 4 follows
    // it. The order matters: the count goes out only once the item exists.
    tray.setup(u"باز کردن کورل"_s, u"خروج از کورل"_s, u"کورل"_s);
    QCOMPARE(calls, (QStringList{u"setup باز کردن کورل"_s, u"count 4"_s}));
    // Neither call changes anything, so nothing is sent and the log stays at two entries.
    tray.setCount(4);
    tray.setup(u"باز کردن کورل"_s, u"خروج از کورل"_s, u"کورل"_s);
    QCOMPARE(calls.size(), 2);
    tray.setCount(9);
    QCOMPARE(calls.last(), u"count 9"_s);
    // A new language sets the item up again and resends the count.
    tray.setup(u"Open Quorel"_s, u"Quit Quorel"_s, u"Quorel"_s);
    // Entries 0 to 2 are the first setup, count 4 and count 9. The new texts add entries 3 and 4,
    // the second of them repeating 9 although the count itself did not change.
    QCOMPARE(calls.mid(3), (QStringList{u"setup Open Quorel"_s, u"count 9"_s}));
  }

  void unreadTotal()
  {
    QTemporaryDir dir;
    // The test keeps ownership and hands out only a raw pointer. Being declared before the slot
    // and the total, the database is destroyed after both.
    auto database = std::make_unique<db::AppDb>(u"acc"_s, dir.path());
    // Builds a room row with fixed type and name, so that the rows below differ only in what the
    // total looks at: count, notify level, the unread mark and the two flags that leave a room
    // out.
    auto row = [](qint64 id, qint64 unread, const QString& level, bool marked = false,
                  bool hidden = false, bool feedOnly = false) {
      return db::RoomsCompanion{.id = id,
                                .type = u"group"_s,
                                .name = u"Room"_s,
                                .notifyLevel = level,
                                .hidden = hidden,
                                .feedOnly = feedOnly,
                                .unread = unread,
                                .markedUnread = marked};
    };
    await(database->rooms().insert(row(1, 3, u"all"_s)));
    await(database->rooms().insert(row(2, 5, u"none"_s)));
    // Muted and without unread messages, yet marked by hand: it adds 1, so the mark counts even
    // where the messages would not.
    await(database->rooms().insert(row(3, 0, u"none"_s, true)));
    await(database->rooms().insert(row(4, 2, u"mentions"_s, true)));
    // This room and the next hold 7 unread each, so counting either one by mistake would double
    // the expected total of 7.
    await(database->rooms().insert(row(5, 7, u"all"_s, false, true)));
    await(database->rooms().insert(row(6, 7, u"all"_s, false, false, true)));

    AccountSlot slot;
    TotalUnread total(slot);
    QCOMPARE(total.value(), 0);
    slot.set(database.get(), nullptr);
    // 3 + 0 (muted entirely) + 1 (marked) + 2 + 1 (marked); hidden and feed-only rooms do not
    // count.
    QTRY_COMPARE(total.value(), 7);
    // The patch fills in only the unread count. Room 1 goes from 3 to 10 while the others still
    // add 4, which gives 14, and the total has to follow without the slot being set again.
    await(database->patchRoom(1, db::RoomsCompanion{.unread = 10}));
    QTRY_COMPARE(total.value(), 14);
    // Clearing the slot drops the total to 0 within the call, so it is compared directly instead
    // of being waited for as the database results are.
    slot.set(nullptr, nullptr);
    QCOMPARE(total.value(), 0);
  }

  // The code column is filled only for a single ad and an ads category; posts, rooms and people
  // are found but leave it empty. Locations that cannot be resolved end at "forYou".
  void explorePlaces_data()
  {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("code");
    QTest::newRow("for you") << u"/explore?topic=art"_s << u"forYou"_s << QString();
    QTest::newRow("following") << u"/explore/following?topic=art"_s << u"following"_s << QString();
    QTest::newRow("browse") << u"/communities/explore"_s << u"browse"_s << QString();
    QTest::newRow("communities") << u"/communities"_s << u"communities"_s << QString();
    QTest::newRow("businesses") << u"/b"_s << u"businesses"_s << QString();
    QTest::newRow("ads of /p") << u"/p"_s << u"ads"_s << QString();
    QTest::newRow("ads of a /p code") << u"/p/ABCDEFGHI"_s << u"ads"_s << QString();
    QTest::newRow("ads") << u"/a"_s << u"ads"_s << QString();
    QTest::newRow("ads, trailing slash") << u"/a/"_s << u"ads"_s << QString();
    // The text after the ad code is dropped from the result. The next row has the same characters
    // in lower case and is read as a category of the ads list, so the case of the code must be
    // kept.
    QTest::newRow("one ad") << u"/a/ABCD2345/blue-bike"_s << u"ad"_s << u"ABCD2345"_s;
    QTest::newRow("a category") << u"/a/abcd2345"_s << u"ads"_s << u"abcd2345"_s;
    QTest::newRow("reels") << u"/reels"_s << u"reels"_s << QString();
    QTest::newRow("tag") << u"/tag/a%20b"_s << u"tag"_s << QString();
    QTest::newRow("empty tag") << u"/tag/"_s << u"forYou"_s << QString();
    // The code is looked up in KnownIds, which knows "Pc1" but not the "Zz9" of the next row.
    QTest::newRow("known post") << u"/post/Pc1"_s << u"post"_s << QString();
    QTest::newRow("unknown post") << u"/post/Zz9"_s << u"forYou"_s << QString();
    QTest::newRow("post under a page") << u"/club/post/Pc1"_s << u"post"_s << QString();
    // A room and a post number need no lookup, so this resolves although KnownIds has no room 12.
    // The second part must be a number, as the row after it shows.
    QTest::newRow("post by room and seq") << u"/post/12/7"_s << u"post"_s << QString();
    QTest::newRow("seq no number") << u"/post/12/x"_s << u"forYou"_s << QString();
    QTest::newRow("room") << u"/explore/room/5"_s << u"room"_s << QString();
    QTest::newRow("person by id") << u"/profile/42?tab=media"_s << u"user"_s << QString();
    QTest::newRow("no person") << u"/profile/0"_s << u"forYou"_s << QString();
    QTest::newRow("person by name") << u"/alice"_s << u"user"_s << QString();
    QTest::newRow("room by name") << u"/club"_s << u"room"_s << QString();
    QTest::newRow("reserved word") << u"/Settings"_s << u"forYou"_s << QString();
    QTest::newRow("unknown name") << u"/nobody"_s << u"forYou"_s << QString();
  }

  void explorePlaces()
  {
    QFETCH(QString, location);
    KnownIds facts;
    const ExploreLocation at = ExploreLocation::parse(location, facts);
    // QTEST compares with the named column of the current row, so the view and code columns need
    // no QFETCH.
    QTEST(exploreViewName(at.view), "view");
    QTEST(at.code, "code");
  }

  void placeholdersNameTheirScreens()
  {
    // Every screen a placeholder can stand for has a name in both languages, and no name is
    // the application's own key.
    QStringList screens{u"reel"_s, u"call"_s, u"miniApp"_s, u"chat"_s, u"preview"_s};
    // Takes every mix of 7 contents, 4 views and 5 tabs, 140 in all, so a name missing for an
    // unusual mix is found too.
    for (Content c : {Content::chatsList, Content::apps, Content::adsPage, Content::exploreTab,
                      Content::settingsPane, Content::ownProfile, Content::contacts})
      for (const QString& view : {u"forYou"_s, u"following"_s, u"communities"_s, u"ads"_s})
        for (int tab : {ChatsTab, AdsTab, ProfileTab, ExploreTab, SettingsTab})
          screens << contentScreen(c, {view, {}}, tab);
    // The last entry is no known view; it must still lead to a screen that has a name.
    for (const QString& view :
         {u"forYou"_s, u"following"_s, u"communities"_s, u"browse"_s, u"businesses"_s, u"ads"_s,
          u"ad"_s, u"reels"_s, u"tag"_s, u"post"_s, u"user"_s, u"room"_s, u"somethingNew"_s}) {
      screens << exploreScreen({view, {}});
      screens << detailScreen(Detail::exploreMain, {view, {}});
    }
    // Detail::empty is left out because it gives an empty screen name, which would fail the checks
    // below; it has its own check further down.
    for (Detail d : {Detail::settingsPage, Detail::chat, Detail::ownProfile})
      screens << detailScreen(d, {u"forYou"_s, {}});
    for (const QString& kind : {u"inbox"_s, u"starred"_s, u"deleted"_s})
      screens << systemRoomScreen(kind);
    static const QRegularExpression latin(u"[A-Za-z]"_s);
    static const QRegularExpression arabicScript(u"[\u0600-\u06FF]"_s);
    // The const view keeps the loop from detaching, and so copying, the shared list.
    for (const QString& screen : std::as_const(screens)) {
      const ScreenName name = screenName(screen);
      QVERIFY2(!name.en.isEmpty() && !name.fa.isEmpty(), qPrintable(screen));
      QVERIFY2(name.en != screen, qPrintable(screen));
      // Both halves are needed: the first rejects a name left partly in English, the second a name
      // made only of digits or signs.
      QVERIFY2(!name.fa.contains(latin) && name.fa.contains(arabicScript), qPrintable(name.fa));
      QVERIFY2(namedScreens().contains(screen), qPrintable(screen));
    }
    // An unknown key gives empty names and not the key itself, which is what lets the loop above
    // notice a screen without a name.
    QVERIFY(screenName(u"nothing"_s).en.isEmpty());
    QCOMPARE(detailScreen(Detail::empty, {u"forYou"_s, {}}), QString());
    // Persian names keep their zero-width non-joiners.
    QCOMPARE(screenName(u"apps"_s).fa, u"برنامه\u200cها"_s);
    QCOMPARE(screenName(u"businesses"_s).fa, u"کسب\u200cوکارها"_s);
    QCOMPARE(screenName(u"settingsPage"_s).fa, u"صفحه\u200cی تنظیمات"_s);
    // The same view is named differently by place: "user" is "profile" as an explore screen, but
    // the list column on the explore tab stays "explore".
    QCOMPARE(exploreScreen({u"user"_s, {}}), u"profile"_s);
    QCOMPARE(contentScreen(Content::exploreTab, {u"user"_s, {}}, ExploreTab), u"explore"_s);
    QCOMPARE(contentScreen(Content::exploreTab, {u"communities"_s, {}}, ExploreTab),
             u"communities"_s);
  }

  // The wide Ads and Profile tabs show the explore and settings lists; the lists are named
  // after the tab the user chose.
  void listColumnIsTheTabs_data()
  {
    // Enumerators are cast to int to match the column's exact type and are turned back into
    // Content in the test body.
    QTest::addColumn<int>("content");
    QTest::addColumn<QString>("view");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("screen");
    QTest::newRow("ads tab") << int(Content::exploreTab) << u"ads"_s << int(AdsTab) << u"ads"_s;
    QTest::newRow("explore tab") << int(Content::exploreTab) << u"forYou"_s << int(ExploreTab)
                                 << u"forYou"_s;
    // The content is the same settings pane as in the row below; only the tab changes its name
    // from "settings" to "profile".
    QTest::newRow("profile tab") << int(Content::settingsPane) << u"forYou"_s << int(ProfileTab)
                                 << u"profile"_s;
    QTest::newRow("settings tab") << int(Content::settingsPane) << u"forYou"_s << int(SettingsTab)
                                  << u"settings"_s;
  }
  void listColumnIsTheTabs()
  {
    QFETCH(int, content);
    QFETCH(QString, view);
    QFETCH(int, tab);
    QTEST(contentScreen(Content(content), {view, {}}, tab), "screen");
  }

  // Wide, a list column whose stand-in has another beside it in the detail pane shows its
  // title alone: the notice of what is coming is said once, by the pane.
  void listStandInBesideItsPane_data()
  {
    // Title only takes a wide window and a matching pair: the explore list with the explore pane,
    // or the settings list with the own profile or a settings page. The other rows each break one
    // of these conditions.
    QTest::addColumn<int>("content");
    QTest::addColumn<int>("detail");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<bool>("titleOnly");
    QTest::newRow("ads: explore list and main pane")
        << int(Content::exploreTab) << int(Detail::exploreMain) << true << true;
    QTest::newRow("profile: settings list and own profile")
        << int(Content::settingsPane) << int(Detail::ownProfile) << true << true;
    QTest::newRow("settings list and a settings page")
        << int(Content::settingsPane) << int(Detail::settingsPage) << true << true;
    QTest::newRow("settings list beside the empty pane")
        << int(Content::settingsPane) << int(Detail::empty) << true << false;
    QTest::newRow("explore list beside a chat")
        << int(Content::exploreTab) << int(Detail::chat) << true << false;
    QTest::newRow("chats list beside the own profile")
        << int(Content::chatsList) << int(Detail::ownProfile) << true << false;
    QTest::newRow("apps beside the explore pane")
        << int(Content::apps) << int(Detail::exploreMain) << true << false;
    // The same pair as in the first row, with only the width changed, so the width alone decides
    // here.
    QTest::newRow("narrow: no pane beside it")
        << int(Content::exploreTab) << int(Detail::exploreMain) << false << false;
  }
  void listStandInBesideItsPane()
  {
    QFETCH(int, content);
    QFETCH(int, detail);
    QFETCH(bool, wide);
    QTEST(listStandInTitleOnly(Content(content), Detail(detail), wide), "titleOnly");
  }
};

// Starts the tests under a core application without a GUI, so no display is needed while timers
// and queued signals still work. The moc file is included after it because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestHome)
#include "tst_home.moc"
