// The navigation trail, the window's address, the navigator's route stack and toasts.
#include "base/clock.h"
#include "base/scope.h"
#include "kit/nav_trail.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "kit/toasts.h"

#include <QSignalSpy>
#include <QtTest>

using namespace quorel;
using namespace Qt::StringLiterals;
using Kind = NavRoute::Kind;

namespace {

// Tests in-app navigation without a window: the record of visited addresses, the stack of routes
// with its rules for closing them, and short messages timed by a fake clock. Small helpers build
// routes and reduce a stack to a list of strings, so that a test can compare it in one line. Tests
// that join several parts read them from one Scope, so a move made through the router shows up in
// the trail; the others build a bare Navigator or NavTrail. Routes are handed over as unique_ptr
// and then watched through the raw pointer that push() returns.
std::unique_ptr<NavRoute> route(Kind kind, const QString& name = {}, const QString& key = {})
{
  auto r = NavRoute::make(kind, QVariant());
  r->setName(name);
  r->setKey(key);
  return r;
}

// Builds a page list for setPages(). The key is set twice, on the route and as a property, so a
// test can swap the properties and leave the route's own key as it was.
std::vector<std::unique_ptr<NavRoute>> pages(const QStringList& keys)
{
  std::vector<std::unique_ptr<NavRoute>> out;
  for (const QString& key : keys) {
    auto r = route(Kind::Page, {}, key);
    r->setProperties({{u"key"_s, key}});
    out.push_back(std::move(r));
  }
  return out;
}

// Lists the stack from bottom to top. A route without a key shows its name, which is how a dialog
// pushed by hand appears among keyed pages: "home", "d".
QStringList keysOf(const Navigator& nav)
{
  QStringList keys;
  for (const NavRoute* r : nav.routes())
    keys << (r->key().isEmpty() ? r->name() : r->key());
  return keys;
}

} // namespace

// QtTest runs the private slots as tests. A slot whose name ends in _data fills the rows for its
// namesake, which then runs once per row.
class TestNavLogic : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void trailRules_data()
  {
    QTest::addColumn<QStringList>("visits");
    QTest::addColumn<QStringList>("trail");
    QTest::newRow("distinct rooms") << QStringList{u"/rooms/1"_s, u"/rooms/2"_s, u"/rooms/1"_s}
                                    << QStringList{u"/rooms/1"_s, u"/rooms/2"_s, u"/rooms/1"_s};
    QTest::newRow("same twice") << QStringList{u"/"_s, u"/"_s} << QStringList{u"/"_s};
    // Addresses are compared without their query, yet the stored entry takes the new one, so going
    // back here leads to jump=9 and not jump=4.
    QTest::newRow("query only differs keeps the newer")
        << QStringList{u"/rooms/1?jump=4"_s, u"/rooms/1?jump=9"_s}
        << QStringList{u"/rooms/1?jump=9"_s};
    // Moving from reel to reel replaces the entry, giving /feed, /reels/9. Returning to /feed then
    // drops the reel instead of adding a second /feed.
    QTest::newRow("reels are one entry, left back to where they began")
        << QStringList{u"/feed"_s, u"/reels/7"_s, u"/reels/8"_s, u"/reels/9"_s, u"/feed"_s}
        << QStringList{u"/feed"_s};
    QTest::newRow("reel then the reels list") << QStringList{u"/feed"_s, u"/reels/7"_s, u"/reels"_s}
                                              << QStringList{u"/feed"_s, u"/reels"_s};
    // With no entry before the reel there is nothing to fall back onto, so the reel stays and
    // /feed follows it.
    QTest::newRow("a lone reel then elsewhere is appended")
        << QStringList{u"/reels/7"_s, u"/feed"_s} << QStringList{u"/reels/7"_s, u"/feed"_s};
    QTest::newRow("transit addresses are not recorded")
        << QStringList{u"/"_s,      u"/resolve/news"_s, u"/guest/k"_s, u"/call/3?ring=1"_s,
                       u"/setup"_s, u"/settings"_s}
        << QStringList{u"/"_s, u"/settings"_s};
    // Reaching /login clears what came before and is not recorded itself, so back cannot lead from
    // sign-in into the earlier screens.
    QTest::newRow("sign-in empties the trail")
        << QStringList{u"/"_s, u"/settings"_s, u"/login"_s} << QStringList{};
    QTest::newRow("sign-in path prefix")
        << QStringList{u"/"_s, u"/login/otp"_s, u"/rooms/5"_s} << QStringList{u"/rooms/5"_s};
  }
  void trailRules()
  {
    QFETCH(QStringList, visits);
    QFETCH(QStringList, trail);
    NavTrail t;
    for (const QString& v : visits)
      t.record(v);
    QCOMPARE(t.entries(), trail);
  }

  void trailKeepsTheLatest200()
  {
    NavTrail t;
    // 201 distinct addresses, /rooms/0 to /rooms/200, are one more than the trail holds, so the
    // oldest, /rooms/0, falls out.
    for (int i = 0; i < 201; ++i)
      t.record(u"/rooms/%1"_s.arg(i));
    QCOMPARE(t.entries().size(), 200);
    QCOMPARE(t.entries().constFirst(), u"/rooms/1"_s);
    QCOMPARE(t.entries().constLast(), u"/rooms/200"_s);
  }

  void canGoBack_data()
  {
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("can");
    QTest::newRow("empty") << 0 << false;
    QTest::newRow("one") << 1 << false;
    QTest::newRow("two") << 2 << true;
  }
  // One entry is the current place, so going back needs at least two. When it is not possible,
  // back() returns false and must leave the entries untouched.
  void canGoBack()
  {
    QFETCH(bool, can);
    QFETCH(int, entries);
    NavTrail t;
    for (int i = 0; i < entries; ++i)
      t.record(u"/p%1"_s.arg(i));
    QCOMPARE(t.canGoBack(), can);
    if (!t.canGoBack()) {
      const QStringList before = t.entries();
      QVERIFY(!t.back());
      QCOMPARE(t.entries(), before);
    }
  }

  // The trail shrinks from 1, 2, 1 to 1, 2 and then to 1. The third step back has no earlier
  // entry, so the fallback address replaces the last one instead of being appended after it.
  void appBackWalksTheTrailThenFallsBack()
  {
    Scope scope;
    Router& router = scope.read(routerProvider);
    NavTrail& trail = scope.read(navTrailProvider);
    QSignalSpy moves(&router, &Router::locationChanged);
    router.go(u"/rooms/1"_s);
    router.go(u"/rooms/2"_s);
    router.go(u"/rooms/1"_s);
    appBack(scope);
    QCOMPARE(router.location(), u"/rooms/2"_s);
    appBack(scope);
    QCOMPARE(router.location(), u"/rooms/1"_s);
    QCOMPARE(trail.entries(), QStringList{u"/rooms/1"_s});
    appBack(scope);
    QCOMPARE(router.location(), u"/"_s);
    QCOMPARE(trail.entries(), QStringList{u"/"_s});
    // Three calls to go() and three steps back, the fallback included, each announce one change of
    // location.
    QCOMPARE(moves.count(), 6);
  }

  // The caller's fallback is used when the trail holds just the current address, and it takes that
  // entry's place.
  void appBackFallback()
  {
    Scope scope;
    Router& router = scope.read(routerProvider);
    router.go(u"/explore/room/5"_s);
    appBack(scope, u"/explore"_s);
    QCOMPARE(router.location(), u"/explore"_s);
    QCOMPARE(scope.read(navTrailProvider).entries(), QStringList{u"/explore"_s});
  }

  void appGoClosesFloatingRoutes_data()
  {
    QTest::addColumn<QList<int>>("stack"); // kinds, bottom to top; -1 = a page named "over"
    QTest::addColumn<int>("left");
    QTest::newRow("dialog over a page") << QList<int>{int(Kind::Page), int(Kind::Dialog)} << 1;
    // A page named "over" is closed like a floating route, so both it and the menu go and the
    // plain page is left.
    QTest::newRow("menu over an over page over a page")
        << QList<int>{int(Kind::Page), -1, int(Kind::Menu)} << 1;
    QTest::newRow("plain pages stay")
        << QList<int>{int(Kind::Page), int(Kind::Page), int(Kind::Sheet)} << 2;
    // Closing runs from the top down and ends at the first plain page. The panel goes, while the
    // dialog under the upper page survives: four routes become three.
    QTest::newRow("stops at the first page")
        << QList<int>{int(Kind::Page), int(Kind::Dialog), int(Kind::Page), int(Kind::Panel)} << 3;
  }
  void appGoClosesFloatingRoutes()
  {
    QFETCH(int, left);
    QFETCH(QList<int>, stack);
    Scope scope;
    Navigator& nav = scope.read(rootNavigatorProvider);
    QList<NavRoute*> pushed;
    for (int k : stack)
      pushed << nav.push(k < 0 ? route(Kind::Page, u"over"_s) : route(Kind(k)));
    // In every row the top route is one that appGo() closes. It must report this once, with an
    // invalid QVariant, meaning that it ended without a result.
    QSignalSpy closed(pushed.constLast(), &NavRoute::closed);
    appGo(scope, u"/rooms/3"_s);
    QCOMPARE(nav.depth(), left);
    QCOMPARE(scope.read(routerProvider).location(), u"/rooms/3"_s);
    QCOMPARE(closed.count(), 1);
    QVERIFY(!closed.constFirst().constFirst().isValid());
  }

  void navigatorPopRules()
  {
    Navigator nav;
    QVERIFY(!nav.canPop());
    QVERIFY(!nav.pop());
    NavRoute* home = nav.push(route(Kind::Page));
    QVERIFY(!nav.canPop()); // the first page stays
    NavRoute* dialog = nav.push(route(Kind::Dialog));
    QVERIFY(nav.canPop());
    QSignalSpy result(dialog, &NavRoute::closed);
    QVERIFY(nav.pop(true));
    QCOMPARE(result.constFirst().constFirst(), QVariant(true));
    QCOMPARE(nav.top(), home);
    // A floating route alone can still be closed.
    Navigator bare;
    bare.push(route(Kind::Menu));
    QVERIFY(bare.canPop());
  }

  // maybePop() returns true although nothing was popped: the request was passed on to the blocked
  // route through popRequested. close() is the route's own decision and is not held back by the
  // block.
  void blockedRouteRefusesPopRequests()
  {
    Navigator nav;
    nav.push(route(Kind::Page));
    NavRoute* form = nav.push(route(Kind::Page));
    form->setBlocked(true);
    QSignalSpy asked(form, &NavRoute::popRequested);
    QVERIFY(nav.maybePop());
    QCOMPARE(asked.count(), 1);
    QCOMPARE(nav.depth(), 2);
    form->close(u"saved"_s); // the page decides to leave
    QCOMPARE(nav.depth(), 1);
  }

  // A tap outside or a drag away closes a floating route, not while it is blocked, and only once.
  void dismissIsRefusedWhileBlocked()
  {
    // Unlike maybePop(), a refused dismiss() returns false and does not emit popRequested. The
    // last call uses the sheet after it has closed, so closing must not delete the route at once.
    Navigator nav;
    nav.push(route(Kind::Page));
    NavRoute* sheet = nav.push(route(Kind::Sheet));
    QSignalSpy closed(sheet, &NavRoute::closed);
    QSignalSpy asked(sheet, &NavRoute::popRequested);
    sheet->setBlocked(true);
    QVERIFY(!sheet->dismiss());
    QCOMPARE(nav.depth(), 2);
    QCOMPARE(asked.count(), 0);
    sheet->setBlocked(false);
    QVERIFY(sheet->dismiss());
    QCOMPARE(nav.depth(), 1);
    QCOMPARE(closed.count(), 1);
    QVERIFY(!closed.constFirst().constFirst().isValid());
    QVERIFY(!sheet->dismiss());
  }

  void closingARouteTakesThoseAboveIt()
  {
    Navigator nav;
    nav.push(route(Kind::Page));
    NavRoute* panel = nav.push(route(Kind::Panel));
    NavRoute* menu = nav.push(route(Kind::Menu));
    QSignalSpy menuClosed(menu, &NavRoute::closed);
    QSignalSpy panelClosed(panel, &NavRoute::closed);
    // The menu above goes too, taking the depth from three to one, and 42 is delivered as the
    // panel's own result.
    panel->close(42);
    QCOMPARE(nav.depth(), 1);
    QCOMPARE(menuClosed.count(), 1);
    QCOMPARE(panelClosed.constFirst().constFirst(), QVariant(42));
    panel->close(7); // closes once
    QCOMPARE(panelClosed.count(), 1);
  }

  // A floating route that ends by itself leaves the routes above it; a page takes them along.
  void removingARouteAlone()
  {
    Navigator nav;
    NavRoute* page = nav.push(route(Kind::Page));
    NavRoute* card = nav.push(route(Kind::Overlay));
    NavRoute* dialog = nav.push(route(Kind::Dialog));
    QSignalSpy cardClosed(card, &NavRoute::closed);
    QSignalSpy dialogClosed(dialog, &NavRoute::closed);
    // The card leaves from the middle of the stack with false as its result, while the dialog
    // above stays open and on top.
    nav.removeAlone(card, false);
    QCOMPARE(cardClosed.count(), 1);
    QCOMPARE(cardClosed.constFirst().constFirst(), QVariant(false));
    QCOMPARE(dialogClosed.count(), 0);
    QCOMPARE(nav.depth(), 2);
    QCOMPARE(nav.top(), dialog);
    nav.removeAlone(card); // gone already: nothing
    QCOMPARE(nav.depth(), 2);
    // Removing the page also closes the dialog that stood on it, so the stack ends empty.
    nav.removeAlone(page);
    QCOMPARE(nav.depth(), 0);
    QCOMPARE(dialogClosed.count(), 1);
  }

  void escapeUsesTheFocusedNavigatorFirst()
  {
    Navigator root;
    Navigator pane;
    // The root is declared before the pane, so it is destroyed after it and the parent pointer
    // stays valid throughout.
    pane.setParentNavigator(&root);
    QCOMPARE(&pane.root(), &root);
    root.push(route(Kind::Page));
    pane.push(route(Kind::Page));
    QVERIFY(!escapeTop(&pane, root)); // nothing to close: Escape does nothing
    // Both navigators now have something to close. The first Escape takes the pane's second page
    // and leaves the root's dialog; with no focused navigator, the next one falls to the root.
    pane.push(route(Kind::Page));
    root.push(route(Kind::Dialog));
    QVERIFY(escapeTop(&pane, root));
    QCOMPARE(pane.depth(), 1);
    QCOMPARE(root.depth(), 2);
    QVERIFY(escapeTop(nullptr, root));
    QCOMPARE(root.depth(), 1);
  }

  void setPagesKeepsMatchingPages()
  {
    Navigator nav;
    nav.setPages(pages({u"home"_s}));
    NavRoute* home = nav.top();
    NavRoute* dialog = nav.push(route(Kind::Dialog, u"d"_s));
    // Same page, new arguments: the route stays, the dialog over it too.
    auto again = pages({u"home"_s});
    // The new page has the same key but other properties. It is still matched to the existing
    // route, which takes over the new properties and keeps its address in memory.
    again.front()->setProperties({{u"tab"_s, 6}});
    nav.setPages(std::move(again));
    QCOMPARE(nav.routes().front(), home);
    QCOMPARE(home->properties().value(u"tab"_s), QVariant(6));
    QCOMPARE(keysOf(nav), (QStringList{u"home"_s, u"d"_s}));
    // A reel over home, then back to home alone: the reel goes.
    nav.setPages(pages({u"home"_s, u"reel"_s}));
    // The dialog belongs to the kept home page, so the new page lands above it and not directly
    // after home.
    QCOMPARE(keysOf(nav), (QStringList{u"home"_s, u"d"_s, u"reel"_s}));
    nav.setPages(pages({u"home"_s}));
    QCOMPARE(keysOf(nav), (QStringList{u"home"_s, u"d"_s}));
    // Another first page replaces everything.
    QSignalSpy dialogClosed(dialog, &NavRoute::closed);
    nav.setPages(pages({u"login"_s}));
    QCOMPARE(keysOf(nav), QStringList{u"login"_s});
    QCOMPARE(dialogClosed.count(), 1);
  }

  void destroyedNavigatorDismissesItsRoutes()
  {
    auto nav = std::make_unique<Navigator>();
    NavRoute* r = nav->push(route(Kind::Dialog));
    QSignalSpy closed(r, &NavRoute::closed);
    // Destroying the navigator must still announce the end of its open routes, so whoever waits
    // for a result hears of it. The spy outlives the navigator and can be read afterwards.
    nav.reset();
    QCOMPARE(closed.count(), 1);
  }

  // A toast is visible from the moment it is shown until just before 2000 ms have passed. The
  // second one starts its own count: shown at 1500, it is there at 3499 and gone at 3500, so the
  // first one's timer must not hide it at 2000.
  void toastReplacement_data()
  {
    QTest::addColumn<QList<int>>("showAt"); // ms at which a toast is shown
    QTest::addColumn<int>("checkAt");       // ms to look at
    QTest::addColumn<QString>("message");   // "" = nothing visible
    QTest::newRow("shown") << QList<int>{0} << 1999 << u"t0"_s;
    QTest::newRow("gone after two seconds") << QList<int>{0} << 2000 << QString();
    QTest::newRow("second replaces the first at once") << QList<int>{0, 300} << 300 << u"t1"_s;
    QTest::newRow("second keeps its full two seconds") << QList<int>{0, 1500} << 3499 << u"t1"_s;
    QTest::newRow("and then goes") << QList<int>{0, 1500} << 3500 << QString();
  }
  void toastReplacement()
  {
    QFETCH(QString, message);
    QFETCH(QList<int>, showAt);
    QFETCH(int, checkAt);
    Scope scope;
    // The fake clock is installed before the toasts are first read from the scope, so that their
    // time passes through advance() and not in real time.
    FakeClock& clock = scope.override(clockProvider, std::make_unique<FakeClock>());
    Toasts& toasts = scope.read(toastsProvider);
    toasts.addHost();
    int now = 0;
    for (int i = 0; i < showAt.size(); ++i) {
      // advance() takes a step, not a moment, so the time already reached is subtracted: for
      // toasts at 0 and 1500 checked at 3499, the steps are 0, 1500 and 1999.
      clock.advance(showAt[i] - now);
      now = showAt[i];
      toasts.show(u"t%1"_s.arg(i));
    }
    clock.advance(checkAt - now);
    QCOMPARE(toasts.visible(), !message.isEmpty());
    if (!message.isEmpty())
      QCOMPARE(toasts.message(), message);
  }

  // With no host to display it, a message is dropped: nothing becomes visible and no change is
  // signalled.
  void toastWithoutHostDoesNothing()
  {
    Scope scope;
    scope.override(clockProvider, std::make_unique<FakeClock>());
    Toasts& toasts = scope.read(toastsProvider);
    QSignalSpy changed(&toasts, &Toasts::changed);
    toasts.show(u"hello"_s);
    QVERIFY(!toasts.visible());
    QCOMPARE(changed.count(), 0);
  }
};

// Runs on a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestNavLogic)
#include "tst_nav_logic.moc"
