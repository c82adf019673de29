// The home screen's view model in a window's scope, its layouts on screen in both languages
// and widths, and the standby cover.

#include "account/account_prefs.h"
#include "account/account_slot.h"
#include "account/session_notifier.h"
#include "audio/audio_controller.h"
#include "audio/fake_audio_engine.h"
#include "await.h"
#include "base/clock.h"
#include "base/method_channel.h"
#include "features/home/home_state.h"
#include "features/home/qml/home_model.h"
#include "features/standby/qml/standby_model.h"
#include "kit/nav_trail.h"
#include "kit/router.h"
#include "net/realtime/realtime_client.h"
#include "store/app_db.h"
#include "store/db_internal.h"
#include "ui/view_shots.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;

namespace {

/// A window's scope with its own preferences store, a fake clock and a fake audio engine.
struct Window
{
  // Declared before the scope and so destroyed after it: the directory with the preferences file
  // is still there while the scope lets go of the store opened in it.
  QTemporaryDir dir;
  Scope scope;
  // Borrowed: the scope owns the clock, so the pointer is good only as long as this window.
  FakeClock* clock = nullptr;

  // Puts the replacements in before a test attaches a model, so the first read of each provider
  // already finds them. The directory is new for each window, so a tab or section stored by one
  // test can't be restored in the next.
  Window()
  {
    scope.override(sharedPrefsProvider,
                   std::make_unique<SharedPrefs>(PrefsStore::open(dir.filePath(u"p.json"_s))));
    clock = &scope.override(clockProvider, std::make_unique<FakeClock>());
    // Only the engine is fake. The controller gets the media focus and now-playing objects of this
    // same scope, so whatever else reads those providers here sees the state that the controller
    // changes.
    scope.override(audioProvider,
                   std::make_unique<AudioController>(std::make_unique<test::FakeAudioEngine>(),
                                                     scope.read(mediaFocusProvider),
                                                     scope.read(nowPlayingProvider)));
  }
};

} // namespace

// The tests work at two levels. Some attach a bare HomeModel or StandbyModel to a Window and read
// its answers; the others load HomeSample.qml through test::showView, find items by object name
// and take the model from the home item's "view" property. Object names and that property are
// therefore part of what the QML must keep.
class TestHomeViews : public QObject
{
  Q_OBJECT

private slots:
  // A screen that asks its loaders again while they load logs a binding loop: none may.
  void init() { QTest::failOnWarning(QRegularExpression(u"Binding loop detected"_s)); }

  void addressTabIsStoredAfterTheBuild()
  {
    // A tab set through setTab() counts for the view at once, but reaches tabProvider and the
    // preferences only when the event loop runs again. The test reads both sides of that gap.
    Window w;
    HomeModel view;
    view.setWidth(1200);
    view.attach(w.scope);
    view.setTab(home::SettingsTab);
    QCOMPARE(view.effectiveTab(), 6);
    // Tab 6 has its own number but lights button 4, the number that the Profile rows of
    // wideTabTitles_data use.
    QCOMPARE(view.selectedButton(), 4);
    // Has to stay a plain comparison with nothing before it that runs the event loop. A wait here
    // would let the delayed store happen, and the 0 would already be 6.
    QCOMPARE(w.scope.read(tabProvider).state(), 0);
    QTRY_COMPARE(w.scope.read(tabProvider).state(), 6);
    // Needs no wait of its own: by the time the new state can be seen, the preference must have
    // been written too.
    QCOMPARE(w.scope.read(sharedPrefsProvider)->getInt(u"last_tab"_s), 6);
  }

  void behindCopyStoresNothingAndLeavesTheTray()
  {
    // A view that stands behind another one may show its tab but must leave shared state alone: no
    // stored tab and no tray calls. A second view, not behind, then shows that the same handler
    // does get called.
    Window w;
    int trayCalls = 0;
    // Registered before either model attaches, because the front view makes its calls during
    // attach(): the count of 2 is read right after it, without a wait.
    w.scope.read(methodChannelsProvider)
        .channel(channel_names::tray)
        .setHandler([&](const QString&, const QVariant&) {
          ++trayCalls;
          return MethodResult::done();
        });
    HomeModel view;
    // Set before the tab and before attach(), so there is no moment at which this view acts as the
    // one in front.
    view.setBehind(true);
    view.setTab(home::AppsTab);
    view.attach(w.scope);
    // The store of a tab is delayed, so the zeros below mean something only after the event loop
    // has had time to run it.
    QTest::qWait(20);
    QCOMPARE(w.scope.read(tabProvider).state(), 0);
    QCOMPARE(trayCalls, 0);

    // The control: with a dead channel or a handler that is never reached, the count of 0 above
    // would pass as well.
    HomeModel front;
    front.attach(w.scope);
    QCOMPARE(trayCalls, 2); // setup, then the count
  }

  void sidebarGoesOffWithoutExplore()
  {
    // The sidebar setting holds as long as an explore address is open and is switched off once the
    // address is emptied.
    Window w;
    w.scope.read(sidebarSettingsProvider).set(true);
    HomeModel view;
    // Given before attach(), so the model doesn't start with an empty address, which is the very
    // state that switches the sidebar off.
    view.setExplore(QVariantMap{{u"view"_s, u"user"_s}});
    view.attach(w.scope);
    // Time for a wrong, delayed switch-off to show itself; checked at once, the setting would
    // still be true either way.
    QTest::qWait(20);
    QVERIFY(w.scope.read(sidebarSettingsProvider).state());
    view.setExplore({});
    QTRY_VERIFY(!w.scope.read(sidebarSettingsProvider).state());
  }

  void adsAddressAndAppsFlagAreRemembered()
  {
    // Covers two things the home screen remembers: the last ads address, kept in the scope's
    // homeMemoryProvider, and whether the Apps tab has been opened, kept by the view.
    Window w;
    HomeModel view;
    view.attach(w.scope);
    QVERIFY(!view.appsVisited());
    // The two parts make one address: view "ads" with code "cars" becomes /a/cars, and selects tab
    // 2 without a setTab() call.
    view.setExplore(QVariantMap{{u"view"_s, u"ads"_s}, {u"code"_s, u"cars"_s}});
    QCOMPARE(view.effectiveTab(), 2);
    QCOMPARE(w.scope.read(homeMemoryProvider).adsAddress, u"/a/cars"_s);
    // The address is emptied first because it decides the tab while it is set, as the 2 above
    // shows; only then can setTab() bring Apps to the front.
    view.setExplore({});
    view.setTab(home::AppsTab);
    QVERIFY(view.appsVisited());
    view.setTab(home::ChatsTab);
    // The flag goes one way: leaving Apps for Chats doesn't reset it.
    QVERIFY(view.appsVisited());
  }

  // An explore address shows the placeholder of its place, named, never the address.
  void exploreAddressesNameTheirScreens_data()
  {
    QTest::addColumn<QString>("address");
    QTest::addColumn<qreal>("width");
    // "explorePage" is a place that fills the narrow window alone, "tabs" the usual layout with
    // the tabs. At 1200 each row expects "tabs". At 700 it depends on the place: /communities and
    // /a stay within the tabs, while /b, /reels and a single ad such as /a/ABCD2345 take the whole
    // window.
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("screen");
    QTest::newRow("businesses, narrow") << u"/b"_s << 700.0 << u"explorePage"_s << u"businesses"_s;
    QTest::newRow("businesses, wide") << u"/b"_s << 1200.0 << u"tabs"_s << u"businesses"_s;
    QTest::newRow("communities, narrow")
        << u"/communities"_s << 700.0 << u"tabs"_s << u"communities"_s;
    QTest::newRow("short videos, narrow") << u"/reels"_s << 700.0 << u"explorePage"_s << u"reels"_s;
    QTest::newRow("for you, wide") << u"/explore"_s << 1200.0 << u"tabs"_s << u"forYou"_s;
    QTest::newRow("ads, narrow") << u"/a"_s << 700.0 << u"tabs"_s << u"ads"_s;
    QTest::newRow("an ad, narrow") << u"/a/ABCD2345"_s << 700.0 << u"explorePage"_s << u"ad"_s;
    QTest::newRow("an ad, wide") << u"/a/ABCD2345"_s << 1200.0 << u"tabs"_s << u"ad"_s;
    QTest::newRow("a person, wide") << u"/profile/9"_s << 1200.0 << u"tabs"_s << u"profile"_s;
  }

  void exploreAddressesNameTheirScreens()
  {
    QFETCH(QString, address);
    QFETCH(qreal, width);
    QFETCH(QString, layout);
    QFETCH(QString, screen);
    Window w;
    HomeModel view;
    view.setWidth(width);
    // The address goes in as one string here, where the tests above pass a map of its parts;
    // setExplore() takes both forms.
    view.setExplore(address);
    view.attach(w.scope);
    // Read straight after attach(): the layout follows from width and address alone and waits for
    // no loader.
    QCOMPARE(view.layout(), layout);
    // Narrow, the page alone or the tab's column; wide, the detail pane beside the tab.
    const QString shown = layout == u"explorePage" ? view.exploreScreen()
                          : width < 750            ? view.contentScreen()
                                                   : view.detailScreen();
    // One of three properties is compared, depending on the row. /b at 700 is read from
    // exploreScreen(), /communities at 700 from contentScreen(), and /b at 1200 from
    // detailScreen().
    QCOMPARE(shown, screen);
  }

  // Back of a tab that fixes its own address: along the trail, and out of the tab even when
  // the tab was restored at start with nothing to go back to.
  void tabBackLeavesTheTab()
  {
    Window w;
    Router& router = w.scope.read(routerProvider);
    // Written to the provider directly, as a tab left from an earlier run would be, so that no
    // address or trail leads to it.
    w.scope.read(tabProvider).set(home::SettingsTab);
    HomeModel restored;
    restored.setWidth(700);
    restored.attach(w.scope);
    // Settings was restored and not opened from another tab, yet it must still offer a way back.
    QVERIFY(restored.settingsBack());
    router.go(u"/"_s);
    // The way back is Settings' own: it ends on /me and the Profile tab, although the only address
    // visited so far is "/".
    restored.back();
    QCOMPARE(router.location(), u"/me"_s);
    QCOMPARE(w.scope.read(tabProvider).state(), home::ProfileTab);

    // Opened from the chats: back to them.
    router.go(u"/rooms/4"_s);
    // The trail now ends with /rooms/4, then /contacts. Going back therefore gives /rooms/4, and
    // the tab follows the address to Chats.
    router.go(u"/contacts"_s);
    HomeModel contacts;
    contacts.setWidth(700);
    contacts.setTab(home::ContactsTab);
    contacts.attach(w.scope);
    // Lets the delayed store of the tab finish first. Otherwise it could still be pending when
    // back() sets Chats, and the two writes would race.
    QTRY_COMPARE(w.scope.read(tabProvider).state(), home::ContactsTab);
    contacts.back();
    QCOMPARE(router.location(), u"/rooms/4"_s);
    QCOMPARE(w.scope.read(tabProvider).state(), home::ChatsTab);
  }

  void tabTapsNavigate()
  {
    // Tapping a tab button goes through select(), which navigates and remembers the section. The
    // width is a wide one, so an open chat has a detail pane to stay in.
    Window w;
    Router& router = w.scope.read(routerProvider);
    HomeModel view;
    view.setWidth(1200);
    view.attach(w.scope);
    view.setRoomId(12);
    view.select(home::ChatsTab);
    QCOMPARE(router.location(), QString()); // the chat stays open in the detail pane
    // The section is remembered even though the address did not change.
    QCOMPARE(w.scope.read(sharedPrefsProvider)->getString(u"last_section"_s), u"chats"_s);
    view.setRoomId(0);
    view.select(home::AppsTab);
    QCOMPARE(router.location(), u"/apps"_s);
    // Compared without a wait: a tap stores its tab at once, unlike setTab(), which leaves the
    // store for later.
    QCOMPARE(w.scope.read(tabProvider).state(), 1);
    // A track leads to the room it was played from; with a seq of 0 the address is the bare room,
    // /rooms/7.
    view.openTrack(QVariantMap{{u"room_id"_s, 7}, {u"seq"_s, 0}});
    QCOMPARE(router.location(), u"/rooms/7"_s);
  }

  void homeScreenShots()
  {
    const QString file = QFINDTESTDATA("HomeSample.qml");
    QList<QImage> shots;
    for (const QString& language : {u"fa"_s, u"en"_s}) {
      // One width on each side of the 750 pixels at which the layout turns wide.
      for (int width : {700, 1200}) {
        auto host = test::showView(file, ThemeChoice::light, language);
        QVERIFY(host);
        auto* home = host->item()->findChild<QQuickItem*>(u"home"_s);
        QVERIFY(home);
        // Promotions have their places: the banner strip and the popups over the screen.
        QVERIFY(home->findChild<QQuickItem*>(u"promoPopups"_s));
        // Window and item are both sized by hand, so that the width the model works with is surely
        // the one under test and the picture has no empty margin.
        host->window->resize(width, 760);
        host->item()->setWidth(width);
        // Gives the switch of layout and the loaders it starts time to finish, before the model is
        // read and the picture taken.
        QTest::qWait(150);
        auto* view = home->property("view").value<HomeModel*>();
        QVERIFY(view);
        QCOMPARE(view->wide(), width >= 750);
        QCOMPARE(view->layout(), u"tabs"_s);
        QCOMPARE(view->detail(), u"empty"_s);
        QVERIFY(home->findChild<QQuickItem*>(u"promoBanners"_s));
        QImage shot = host->window->grabWindow();
        QVERIFY(!shot.isNull());
        keepScreenshot(shot, u"home_%1_%2"_s.arg(language).arg(width));
        // Both widths are stretched to one size, so the sheet's pictures are all alike; their
        // order is fa 700, fa 1200, en 700, en 1200. The single shots kept above are not scaled.
        shots << shot.scaled(1200, 760);
      }
    }
    test::keepSheet(shots, 2, u"home_sheet"_s);
  }

  void wideTabTitles_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("title");
    // A title that would mean the wrong name was chosen: the Ads tab must not call itself Explore,
    // nor the Profile tab Settings. It is looked for among the titles of all visible placeholders.
    QTest::addColumn<QString>("notTitle");
    QTest::newRow("ads, en") << u"en"_s << 2 << u"ads"_s << u"Ads"_s << u"Explore"_s;
    // The Persian title holds a zero-width non-joiner, U+200C. A translation without it looks
    // nearly the same but fails the comparison.
    QTest::newRow("ads, fa") << u"fa"_s << 2 << u"ads"_s << u"آگهی\u200Cها"_s << u"شبکه"_s;
    QTest::newRow("profile, en") << u"en"_s << 4 << u"profile"_s << u"Profile"_s << u"Settings"_s;
    QTest::newRow("profile, fa") << u"fa"_s << 4 << u"profile"_s << u"پروفایل"_s << u"تنظیمات"_s;
  }

  // The wide list column and the pane beside it are named after the tab the user chose; the
  // notice of what is coming shows once, in the pane, the list column showing its title. The
  // Profile tab's column is the settings list.
  void wideTabTitles()
  {
    QFETCH(QString, language);
    QFETCH(int, tab);
    QFETCH(QString, screen);
    QFETCH(QString, title);
    QFETCH(QString, notTitle);
    // Signed in: the Profile tab shows the user's profile beside its list.
    auto host = test::showView(
        QFINDTESTDATA("HomeSample.qml"), ThemeChoice::light, language, [tab](Scope& scope) {
          // The id of 4 comes back in the object name my-profile-4 below, and the expiry an hour
          // ahead keeps the session valid for the whole test.
          Session session;
          session.server = u"https://chat.example"_s;
          session.profile.id = 4;
          session.expiresAt = QDateTime::currentDateTimeUtc().addSecs(3600);
          scope.override(initialSessionProvider, std::make_unique<std::optional<Session>>(session));
          scope.read(tabProvider).set(tab);
        });
    QVERIFY(host);
    auto* home = host->item()->findChild<QQuickItem*>(u"home"_s);
    QVERIFY(home);
    auto* view = home->property("view").value<HomeModel*>();
    QVERIFY(view);
    QTRY_COMPARE(view->effectiveTab(), tab);
    // The window isn't resized here, so this also checks the ground for the rest: the sample must
    // open at a wide size.
    QVERIFY(view->wide());
    QStringList shown;
    const QList<QQuickItem*> all = host->window->contentItem()->findChildren<QQuickItem*>();
    // Collects the titles of the placeholders on screen. Hidden ones are passed over, because a
    // page may exist in the item tree without being shown.
    for (QQuickItem* item : all) {
      if (item->objectName().startsWith(u"placeholder:"_s) && item->isVisible())
        shown << item->property("title").toString();
    }
    // The list column and the pane beside it; on the Profile tab no placeholder: the user's own
    // profile page stands in the pane beside the settings list.
    QList<QQuickItem*> named;
    // The object name ends in the screen's name, so the Ads rows look for "placeholder:ads" and
    // expect it twice, in the list column and in the pane.
    for (QQuickItem* item :
         test::itemsNamed(host->window->contentItem(), u"placeholder:"_s + screen))
      if (item->isVisible())
        named << item;
    const bool settingsList = tab == home::ProfileTab;
    QCOMPARE(named.size(), settingsList ? 0 : 2);
    // Polled, as the profile page may arrive after the tab has changed. The null test comes first
    // in the condition because the item may not exist at the first tries.
    if (settingsList)
      QTRY_VERIFY(test::itemNamed(host->window->contentItem(), u"my-profile-4"_s) &&
                  test::itemNamed(host->window->contentItem(), u"my-profile-4"_s)->isVisible());
    // Has nothing to do on the Profile tab, where the list was just checked to be empty.
    for (QQuickItem* item : named)
      QCOMPARE(item->property("title").toString(), title);
    // On failure the message lists the titles that were found, which tells a wrong name from an
    // extra placeholder.
    QVERIFY2(!shown.contains(notTitle), qPrintable(shown.join(u", "_s)));
    const auto visibleNamed = [&](const QString& name) {
      QList<QQuickItem*> out;
      for (QQuickItem* item : test::itemsNamed(host->window->contentItem(), name))
        if (item->isVisible())
          out << item;
      return out;
    };
    const QList<QQuickItem*> notices = visibleNamed(u"placeholderNotice"_s);
    QCOMPARE(notices.size(), settingsList ? 0 : 1);
    const QList<QQuickItem*> bars = visibleNamed(u"placeholderTitleBar"_s);
    QQuickItem* list = nullptr;
    // The assignment is repeated at each poll, so the last item found stays in `list`. On the Ads
    // tab the condition holds at the first try, and `list` may be null.
    QTRY_VERIFY((list = test::itemNamed(host->window->contentItem(), u"settingsTab"_s)) ||
                !settingsList);
    // Null and hidden count the same: on the Ads tab the settings list may exist, as long as it
    // can't be seen.
    QCOMPARE(list != nullptr && list->isVisible(), settingsList);
    // Has to return before the geometry checks below, which take the first element of lists that
    // are empty on this tab.
    if (settingsList) {
      QVERIFY(bars.isEmpty());
      keepScreenshot(host->window->grabWindow(), u"home_wide_tab_%1_%2"_s.arg(screen, language));
      return;
    }
    QCOMPARE(bars.size(), 1);
    QCOMPARE(bars.first()->property("title").toString(), title);
    // The notice stands in the pane, the title in the 340-pixel column.
    const QRectF notice = notices.first()->mapRectToScene(
        QRectF(0, 0, notices.first()->width(), notices.first()->height()));
    const QRectF bar =
        bars.first()->mapRectToScene(QRectF(0, 0, bars.first()->width(), bars.first()->height()));
    QCOMPARE(bar.width(), 340.0);
    // The title bar's rectangle is stretched 2000 pixels downwards to stand for its whole column.
    // A notice that moved into the column would then overlap it, even far below the title.
    QVERIFY(!notice.intersects(bar.adjusted(0, 0, 0, 2000)));
    keepScreenshot(host->window->grabWindow(), u"home_wide_tab_%1_%2"_s.arg(screen, language));
  }

  // The floating tab bar is glass over the tab's content in both layouts: the rows that pass
  // under it are frosted, not shown through a bare tint.
  void tabBarIsGlassOverTheContent_data()
  {
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << 700;
    QTest::newRow("wide") << 1200;
  }
  void tabBarIsGlassOverTheContent()
  {
    // The glass effect needs three things, checked in turn: a backdrop that doesn't contain the
    // bar, that does contain the tab's rows, and that reaches under the whole bar.
    QFETCH(int, width);
    auto host = test::showView(QFINDTESTDATA("HomeSample.qml"), ThemeChoice::dark, u"fa"_s);
    QVERIFY(host);
    host->window->resize(width, 760);
    host->item()->setWidth(width);
    QTest::qWait(100);
    QList<QQuickItem*> bars;
    for (QQuickItem* bar : test::itemsNamed(host->window->contentItem(), u"tabBar"_s))
      if (bar->isVisible())
        bars << bar;
    // Other bars may exist for the layout that isn't in use, but only one may be visible.
    QCOMPARE(bars.size(), 1);
    auto* backdrop = bars.first()->property("backdrop").value<QQuickItem*>();
    QVERIFY(backdrop);
    // If the bar lay inside its own backdrop, the picture it frosts would include the bar itself.
    QVERIFY(!backdrop->isAncestorOf(bars.first()));
    auto* list = test::itemNamed(host->item(), u"roomsList"_s);
    QVERIFY(list);
    // The rooms list serves as proof that the backdrop is the real content and not an empty item
    // behind it.
    QVERIFY(backdrop->isAncestorOf(list));
    // The bar lies over the content it frosts.
    const QRectF bar =
        bars.first()->mapRectToScene(QRectF(0, 0, bars.first()->width(), bars.first()->height()));
    const QRectF under =
        backdrop->mapRectToScene(QRectF(0, 0, backdrop->width(), backdrop->height()));
    // Both rectangles are in scene coordinates, as the two items have different parents. A bar
    // sticking out of the backdrop would have nothing to frost at that edge.
    QVERIFY(under.contains(bar));
  }

  // Signed in, the Profile button (and only it) shows the user's picture instead of its icon,
  // and the Chats button the unread count of the account's cache.
  void tabBarShowsTheUserAndUnread()
  {
    // Outlives both the database and the view, which are reset by hand at the end of the test.
    QTemporaryDir dir;
    auto database = std::make_unique<db::AppDb>(u"acc"_s, dir.path());
    test::await(database->rooms().insert(
        db::RoomsCompanion{.id = 1, .type = u"dm"_s, .name = u"Sara"_s, .unread = 3}));
    auto host = test::showView(
        QFINDTESTDATA("HomeSample.qml"), ThemeChoice::light, u"en"_s, [&](Scope& scope) {
          Session session;
          session.server = u"https://chat.example"_s;
          session.profile.id = 4;
          session.profile.displayName = u"Sara Rahimi"_s;
          session.expiresAt = QDateTime::currentDateTimeUtc().addSecs(3600);
          scope.override(initialSessionProvider, std::make_unique<std::optional<Session>>(session));
          // The slot gets a bare pointer while `database` stays the owner, hence the order in
          // which the two are let go below.
          scope.read(accountSlotProvider).set(database.get(), nullptr);
        });
    QVERIFY(host);
    // The chats list builds the account's repository, which holds a database of its own: the
    // room goes there.
    db::AppDb* shown = nullptr;
    QTRY_VERIFY((shown = host->scope.read(accountSlotProvider).db()));
    // The row with id 1 is already in the first database, so the plain insert is repeated only
    // when the slot has moved on to another one.
    if (shown != database.get())
      test::await(shown->rooms().insert(
          db::RoomsCompanion{.id = 1, .type = u"dm"_s, .name = u"Sara"_s, .unread = 3}));
    // Exactly one avatar in the whole tree is what "only the Profile button" comes down to.
    QTRY_COMPARE(host->item()->findChildren<QQuickItem*>(u"tabAvatar"_s).size(), 1);
    auto* avatar = host->item()->findChild<QQuickItem*>(u"tabAvatar"_s);
    QCOMPARE(avatar->property("name").toString(), u"Sara Rahimi"_s);
    QVERIFY(avatar->isVisible());
    QTRY_COMPARE(host->item()->findChildren<QQuickItem*>(u"tabBadge"_s).size(), 1);
    QCOMPARE(host->item()->findChild<QQuickItem*>(u"tabBadge"_s)->property("text").toString(),
             u"3"_s);
    QTest::qWait(150);
    keepScreenshot(host->window->grabWindow(), u"home_signed_in_en"_s);
    // The view goes first, since its scope still points at the database; then the database. The
    // wait gives database workers up to 5 seconds to finish before the temporary directory is
    // deleted at the end of the function.
    host.reset();
    database.reset();
    db::detail::waitForAbandonedWorkers(5000);
  }

  // Followed rooms with unseen posts: the Explore button counts them, in both widths, languages
  // and every theme; opening Explore marks them seen and the badge goes.
  void exploreBadgeCountsTheNews()
  {
    QList<QImage> shots;
    const QDateTime at(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
    // Rooms 10 and 11 have posts beyond what was seen: 5 against 3, and 3 against 1. Room 12 also
    // has unread posts but is a group and must not count.
    const QList<db::RoomsCompanion> rooms{
        {.id = 10,
         .type = u"channel"_s,
         .name = u"Leila"_s,
         .lastSeq = 5,
         .lastMessageAt = std::optional(at),
         .personalOf = std::optional<qint64>(9),
         .feedOnly = true,
         .unread = 2},
        {.id = 11,
         .type = u"community"_s,
         .name = u"Walks"_s,
         .lastSeq = 3,
         .lastMessageAt = std::optional(at.addSecs(60)),
         .feedOnly = true,
         .unread = 1},
        {.id = 12,
         .type = u"group"_s,
         .name = u"Team"_s,
         .lastSeq = 8,
         .feedOnly = true,
         .unread = 4},
    };
    const std::pair<ThemeChoice, const char16_t*> themes[] = {{ThemeChoice::light, u"light"},
                                                              {ThemeChoice::dark, u"dark"},
                                                              {ThemeChoice::black, u"black"}};
    for (const auto& [theme, themeName] : themes) {
      for (const QString& language : {u"fa"_s, u"en"_s}) {
        for (int width : {700, 1200}) {
          // A new directory for each of the 12 runs (3 themes, 2 languages, 2 widths), so that
          // rooms stored in one run can't be found by the next.
          QTemporaryDir dir;
          auto database = std::make_unique<db::AppDb>(u"acc"_s, dir.path());
          auto host =
              test::showView(QFINDTESTDATA("HomeSample.qml"), theme, language, [&](Scope& scope) {
                Session session;
                session.server = u"https://chat.example"_s;
                session.profile.id = 4;
                session.profile.displayName = u"Sara Rahimi"_s;
                session.expiresAt = QDateTime::currentDateTimeUtc().addSecs(3600);
                scope.override(initialSessionProvider,
                               std::make_unique<std::optional<Session>>(session));
                scope.read(accountSlotProvider).set(database.get(), nullptr);
                // Seen before the rooms' last posts.
                scope.read(sharedPrefsProvider)
                    ->set(accountPrefKey(u"explore_seen", session), u"{\"10\":3,\"11\":1}"_s);
              });
          QVERIFY(host);
          host->window->resize(width, 760);
          host->item()->setWidth(width);
          db::AppDb* shown = nullptr;
          QTRY_VERIFY((shown = host->scope.read(accountSlotProvider).db()));
          // Uses insertOrUpdate so that the row is written whether or not the room already stands
          // in the database that the slot now holds.
          for (const db::RoomsCompanion& room : rooms)
            test::await(shown->rooms().insertOrUpdate(room));
          auto* home = host->item()->findChild<QQuickItem*>(u"home"_s);
          auto* view = home->property("view").value<HomeModel*>();
          QVERIFY(view);
          // The number is of rooms, not posts: 10 and 11 make 2, while their unread counts would
          // make 3 and the posts after the seen marks 4.
          QTRY_COMPARE(view->exploreNews(), 2);
          QTRY_VERIFY(!host->item()->findChildren<QQuickItem*>(u"tabBadge"_s).isEmpty());
          QStringList badges;
          // Another button may carry a badge of its own, so it is enough that one of them reads 2,
          // written ۲ in Persian.
          for (QQuickItem* badge : host->item()->findChildren<QQuickItem*>(u"tabBadge"_s))
            badges << badge->property("text").toString();
          QVERIFY2(badges.contains(language == u"fa" ? u"۲"_s : u"2"_s),
                   qPrintable(badges.join(u',')));
          QTest::qWait(150);
          QImage shot = host->window->grabWindow();
          keepScreenshot(shot, u"home_explore_badge_%1_%2_%3"_s.arg(language).arg(width).arg(
                                   QString::fromUtf16(themeName)));
          shots << shot.scaled(1200, 760);
          // Opening Explore clears the badge, so it is tried in one run only, and after the
          // picture has been taken.
          if (theme == ThemeChoice::light && language == u"en" && width == 700) {
            view->select(home::ExploreTab);
            QTRY_COMPARE(view->exploreNews(), 0);
            QCOMPARE(host->scope.read(routerProvider).location(), u"/explore/following"_s);
          }
          host.reset();
          database.reset();
          db::detail::waitForAbandonedWorkers(5000);
        }
      }
    }
    test::keepSheet(shots, 4, u"home_explore_badge_sheet"_s);
  }

  // The narrow layout's drawer makes its panel the first time it opens (asked through the
  // window's openMainPanel), in either language.
  void drawerPanelIsMadeWhenOpened()
  {
    QList<QImage> shots;
    for (const QString& language : {u"fa"_s, u"en"_s}) {
      auto host = test::showView(QFINDTESTDATA("HomeSample.qml"), ThemeChoice::light, language);
      QVERIFY(host);
      host->window->resize(700, 760);
      host->item()->setWidth(700);
      QObject* drawer = nullptr;
      // Looked up as a QObject: a Qt Quick Controls drawer is a popup and not an item, so a search
      // for QQuickItem would not find it.
      QTRY_VERIFY((drawer = host->item()->findChild<QObject*>(u"homeDrawer"_s)));
      // Shows that the panel is made on demand; without this check, one built along with the
      // screen would pass everything below.
      QVERIFY(!host->item()->findChild<QQuickItem*>(u"mainPanel"_s));
      // The window's openMainPanel reaches the narrow layout's drawer.
      openMainPanel(host->scope);
      // A drawer's position runs from 0 (closed) to 1 (fully open). It is polled because opening
      // may be animated.
      QTRY_COMPARE(drawer->property("position").toReal(), 1.0);
      QQuickItem* panel = host->item()->findChild<QQuickItem*>(u"mainPanel"_s);
      QVERIFY(panel && panel->isVisible());
      QCOMPARE(panel->property("exploreAddress").toString(), u"/explore"_s);
      QTest::qWait(100);
      shots << host->window->grabWindow();
    }
    test::keepSheet(shots, 2, u"home_drawer_sheet"_s);

    // The wide layout has no drawer: asking opens nothing.
    auto wide = test::showView(QFINDTESTDATA("HomeSample.qml"), ThemeChoice::light, u"en"_s);
    QVERIFY(wide);
    wide->window->resize(1200, 760);
    wide->item()->setWidth(1200);
    QTest::qWait(50);
    openMainPanel(wide->scope);
    QTest::qWait(100);
    // A drawer may or may not exist here. If one is found it must have stayed closed; the check on
    // the panel after the loop holds in either case.
    for (QObject* drawer : wide->item()->findChildren<QObject*>(u"homeDrawer"_s))
      QCOMPARE(drawer->property("position").toReal(), 0.0);
    QVERIFY(!wide->item()->findChild<QQuickItem*>(u"mainPanel"_s));
  }

  // The now-playing bar is made from its file only while something plays, in both layouts.
  void nowPlayingBarWhilePlaying()
  {
    for (int width : {700, 1200}) {
      auto host = test::showView(
          QFINDTESTDATA("HomeSample.qml"), ThemeChoice::light, u"en"_s, [](Scope& scope) {
            // Replaced before anything plays, so that the test needs no sound device.
            scope.override(audioProvider,
                           std::make_unique<AudioController>(
                               std::make_unique<test::FakeAudioEngine>(),
                               scope.read(mediaFocusProvider), scope.read(nowPlayingProvider)));
          });
      QVERIFY(host);
      host->window->resize(width, 760);
      host->item()->setWidth(width);
      QTest::qWait(50);
      // Looks for the item's absence, not for a hidden one: the bar must not be made before it is
      // needed.
      QVERIFY(!host->item()->findChild<QQuickItem*>(u"nowPlaying"_s));
      host->scope.read(audioProvider).playFrom(test::testTrack(u"note"_s, u"Sara"_s, 5'000), {});
      QQuickItem* bar = nullptr;
      QTRY_VERIFY((bar = host->item()->findChild<QQuickItem*>(u"nowPlaying"_s)));
      // The height counts as well, because a bar that exists but takes no room would still be
      // reported as visible.
      QTRY_VERIFY(bar->isVisible() && bar->height() > 0);
      host->scope.read(audioProvider).stop();
      // Polled, since an unloaded item may be deleted only on a later turn of the event loop.
      QTRY_VERIFY(!host->item()->findChild<QQuickItem*>(u"nowPlaying"_s));
    }
  }

  void guestSeesOnlyTheGuestRoom()
  {
    Window w;
    Session guest;
    guest.server = u"https://chat.example"_s;
    guest.profile.id = 9;
    guest.profile.displayName = u"Guest"_s;
    guest.profile.avatarUrl = u"/media/a.png"_s;
    guest.profile.isGuest = true;
    guest.profile.guestRoom = 31;
    guest.expiresAt = QDateTime::currentDateTimeUtc().addSecs(3600);
    w.scope.override(initialSessionProvider, std::make_unique<std::optional<Session>>(guest));
    // Makes the notifier from the guest session just put in place, before the view attaches.
    w.scope.read(sessionProvider);
    HomeModel view;
    view.setWidth(1200);
    view.attach(w.scope);
    QCOMPARE(view.layout(), u"guest"_s);
    QCOMPARE(view.guestRoomId(), 31);
    // The avatar address from the server is relative and is joined to the server's own address.
    QCOMPARE(view.profileImage(), u"https://chat.example/media/a.png"_s);
    view.setWidth(700);
    QCOMPARE(view.layout(), u"guest"_s);
    // A room address still opens that chat full screen when narrow.
    view.setRoomId(12);
    QCOMPARE(view.layout(), u"chatPage"_s);
  }

  void standbyCover()
  {
    // Follows the cover through the states of the link: it shows only while the account slot holds
    // a client that stands by. Each step changes one side, the client or the slot, and reads the
    // cover straight after.
    Window w;
    StandbyModel cover;
    cover.attach(w.scope);
    // The token callback has nothing to give, so the client can't sign in anywhere; the test moves
    // it between its states by hand.
    RealtimeClient client([](const QJsonObject&) {}, u"http://127.0.0.1:9"_s,
                          []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; },
                          *w.clock);
    // Signed out: never shown, whatever the link does.
    client.standDown();
    QVERIFY(!cover.shown());

    // Made active again before it is put in the slot, so the cover is still hidden when the client
    // is first linked.
    client.activate();
    AudioController& audio = w.scope.read(audioProvider);
    audio.playFrom(test::testTrack(u"note"_s, u"Sara"_s, 5'000), {});
    QVERIFY(audio.current());
    w.scope.read(accountSlotProvider).set(nullptr, &client);
    QVERIFY(!cover.shown());

    client.standDown();
    QVERIFY(cover.shown());
    // Standing by also stops what this window plays and empties its queue. That may come a turn
    // later than the cover, hence the poll.
    QTRY_VERIFY(!audio.current());
    QVERIFY(audio.queue().isEmpty());

    // The cover's action has to reach the client: hiding the cover alone would leave the link
    // standing by.
    cover.activate();
    QVERIFY(!cover.shown());
    QVERIFY(!client.standby());

    client.standDown();
    QVERIFY(cover.shown());
    // The client still stands by at this point; taking it out of the slot, as on signing out, is
    // enough to hide the cover. It also leaves no pointer to the client behind in the scope.
    w.scope.read(accountSlotProvider).set(nullptr, nullptr);
    QVERIFY(!cover.shown());
    client.close();
  }

  void standbyCoverShots()
  {
    const QString file = QFINDTESTDATA("HomeSample.qml");
    QList<QImage> shots;
    // Lives outside the callback that fills it, as it has to last for as long as the view is
    // shown.
    std::unique_ptr<RealtimeClient> client;
    for (const QString& language : {u"fa"_s, u"en"_s}) {
      auto host = test::showView(file, ThemeChoice::dark, language, [&](Scope& scope) {
        client = std::make_unique<RealtimeClient>(
            [](const QJsonObject&) {}, u"http://127.0.0.1:9"_s,
            []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; },
            scope.read(clockProvider));
        scope.read(accountSlotProvider).set(nullptr, client.get());
        // Done in the setup callback, so the client already stands by when the test first looks at
        // the view.
        client->standDown();
      });
      QVERIFY(host);
      host->window->resize(900, 640);
      host->item()->setSize(QSizeF(900, 640));
      QTest::qWait(300);
      auto* cover = host->item()->findChild<QQuickItem*>(u"cover"_s);
      QVERIFY(cover && cover->isVisible());
      shots << host->window->grabWindow();
      // The order matters. The client is closed while the view's clock, which it was given, still
      // exists; then the view goes, whose slot points at the client; the client itself goes last.
      client->close();
      host.reset();
      client.reset();
    }
    test::keepSheet(shots, 2, u"standby_cover"_s);
  }
};

QUOREL_VIEW_TEST_MAIN(TestHomeViews)
#include "tst_home_views.moc"
