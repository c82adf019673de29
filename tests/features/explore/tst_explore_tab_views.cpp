// The Explore tab on screen in the home screen: the wide menu beside For you with the
// interests card, the narrow timeline with its chips, Communities with its strip, the empty
// Following, hovered and selected menu rows, the groups card after the eighth post (none with
// seven), the page of every other place (a person, a channel, a tag, a post, short videos, all
// communities, the businesses), the page of all communities kept while its topic changes;
// sheets at 700 and 1200 px in both languages, light, dark and black.

#include "base/preferences.h"
#include "features/home/home_rules.h"
#include "features/home/home_state.h"
#include "kit/router.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"
#include "support/worlds/explore_world.h"
#include "ui/view_shots.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

// Drives the home screen through real QML: a test opens a signed-in window, seeds an ExploreWorld
// on that window's world, then loads a small document whose HomeScreen stands at one explore
// address. Items are looked up by objectName and awaited until visible, because content arrives
// after the document has loaded. Rooms and posts go in before the screen is created, so the first
// load already finds them. Navigation is checked through the window's router, and the last test
// grabs pictures instead of comparing values.
std::unique_ptr<SignedInWindow> exploreTabWorld(const QString& language, ThemeChoice theme)
{
  auto w = std::make_unique<SignedInWindow>(
      SignedInWindow::Options{.language = language, .openers = true});
  // The patch receives the current preferences and returns them with only the theme changed, so
  // the other settings stay as the window made them.
  w->scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    return p;
  });
  // Set before any screen exists, so HomeScreen comes up on the Explore tab and needs no switch.
  w->scope.read(tabProvider).set(home::ExploreTab);
  return w;
}

/// Rooms and `posts` text posts in art (a community) and music (a channel), `fa` in Persian.
void fillExplore(ExploreWorld& feed, bool fa, int posts, bool follow = true)
{
  // `follow` reaches rooms 30 and 12 only; room 31 passes none and takes addRoom's own default.
  feed.addRoom({{"id", 30},
                {"type", "community"},
                {"name", fa ? u"طراحی"_s : u"Sketchers"_s},
                {"category", "art"}},
               follow);
  feed.addRoom({{"id", 31},
                {"type", "community"},
                {"name", fa ? u"عکاسی"_s : u"Photo walks"_s},
                {"category", "art"}});
  feed.addRoom({{"id", 12},
                {"type", "channel"},
                {"name", fa ? u"لیلا"_s : u"Leila"_s},
                {"category", "music"}},
               follow);
  // Posts alternate between the two art communities: with `posts` = 3, room 30 gets posts 1 and 3
  // and room 31 gets post 2. Channel 12 gets none, so topic=art covers every post made here.
  for (int i = 0; i < posts; ++i)
    feed.addPost(i % 2 ? 31 : 30,
                 {{"body", fa ? u"پست شماره %1 دربارهٔ طراحی و موسیقی"_s.arg(i + 1)
                              : u"Post %1 about sketching and music"_s.arg(i + 1)}});
}

// `address` goes unescaped between the quotes of a QML string, so it must hold no double quote or
// backslash. The objectName "home" lets a test find the screen later and change its `explore`
// property.
QByteArray homeDocument(const QString& address)
{
  // The first raw string ends with the quote that opens the QML string, and the second begins with
  // the quote that closes it.
  return R"(
import QtQuick
import Quorel.Ui
import Quorel.Features.Home
Rectangle {
    color: Theme.tokens.background
    HomeScreen { objectName: "home"; anchors.fill: parent; explore: ")" +
         address.toUtf8() + R"(" }
}
)";
}

// Takes the first match that is effectively visible: an item inside a hidden parent is passed
// over, while one that is merely scrolled out of view still counts. Returns null when there is
// none, which the waits and the checks for absence rely on.
QQuickItem* shownNamed(QQuickItem* root, const QString& name)
{
  for (QQuickItem* item : itemsNamed(root, name)) {
    if (item->isVisible())
      return item;
  }
  return nullptr;
}

} // namespace

// Qt Test runs a slot once for each row of its `_data` partner. Each run builds its own window and
// world, so no row depends on what another left behind.
class TstExploreTabViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  void layouts_data()
  {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("shown");
    // The name ends in the topic, so without a topic it is just "foryou-", while topic=art gives
    // "foryou-art".
    QTest::newRow("wide for you: menu and main pane")
        << 1200 << u"/explore"_s
        << QStringList{u"exploreMenu"_s, u"exploreMainPane"_s, u"foryou-"_s};
    QTest::newRow("narrow for you: the phone timeline")
        << 700 << u"/explore?topic=art"_s << QStringList{u"explorePhone"_s, u"foryou-art"_s};
    QTest::newRow("narrow communities")
        << 700 << u"/communities?topic=art"_s
        << QStringList{u"communities"_s, u"communities-art"_s, u"community-strip"_s};
    QTest::newRow("wide following")
        << 1200 << u"/explore/following"_s << QStringList{u"exploreMenu"_s, u"following"_s};
  }
  void layouts()
  {
    QFETCH(int, width);
    QFETCH(QString, address);
    QFETCH(QStringList, shown);
    // Declared first and so destroyed last: the feed and the screen below both work on this
    // window.
    auto w = exploreTabWorld(u"en"_s, ThemeChoice::light);
    ExploreWorld feed(w->world);
    fillExplore(feed, false, 3);
    QmlOnScreen screen(*w, homeDocument(address), {width, 760});
    QVERIFY(screen.rootItem());
    for (const QString& name : shown)
      QVERIFY2(w->waitUntil([&] { return shownNamed(screen.rootItem(), name) != nullptr; }),
               qPrintable(name));
    // The widths in use, 700 and 1200, lie on either side of 750. Exactly one of the two layouts
    // may be visible, so this also fails when both are shown at once.
    QCOMPARE(shownNamed(screen.rootItem(), u"explorePhone"_s) != nullptr, width < 750);
    QCOMPARE(shownNamed(screen.rootItem(), u"exploreMenu"_s) != nullptr, width >= 750);
  }

  // Every explore place that is no feed section has its page in ExplorePage, in the main pane
  // (wide) or full screen (narrow); the businesses stand-in's Back leads to the last section.
  // One ad full screen stays the home screen's own stand-in.
  void placesInTheirPages_data()
  {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("page");
    // `page` is the wrapper expected around the place, empty when there is none; `inside` is an
    // item that must be visible within it.
    QTest::addColumn<QString>("inside");
    // Seven places at two widths give 14 rows; the two ad rows after the loop make 16.
    for (const int width : {700, 1200}) {
      const char* at = width < 750 ? "narrow" : "wide";
      const auto row = [&](const char* name, const QString& address, const QString& place,
                           const QString& inside) {
        // The width word keeps row names distinct, as in "a tag, narrow" and "a tag, wide". The
        // place "user" becomes the page name "explore-page-user".
        QTest::addRow("%s, %s", name, at)
            << width << address << u"explore-page-"_s + place << inside;
      };
      row("a person", u"/profile/46"_s, u"user"_s, u"personProfilePage"_s);
      row("a channel", u"/explore/room/12"_s, u"room"_s, u"roomProfilePage"_s);
      row("a tag", u"/tag/art"_s, u"tag"_s, u"hashtagPage"_s);
      row("a post", u"/post/30/1"_s, u"post"_s, u"postRoute"_s);
      row("short videos", u"/reels"_s, u"reels"_s, u"explore-tab"_s);
      row("all communities", u"/communities/explore?topic=art"_s, u"browse"_s,
          u"browse-communities"_s);
      row("businesses", u"/b"_s, u"businesses"_s, u"placeholder:businesses"_s);
    }
    // The ad stays out of the loop because its expected page differs by width: a page when wide,
    // an empty name when narrow.
    QTest::addRow("one ad, wide") << 1200 << u"/a/ABCD2345"_s << u"explore-page-ad"_s
                                  << u"placeholder:ad"_s;
    QTest::addRow("one ad, narrow") << 700 << u"/a/ABCD2345"_s << QString() << u"placeholder:ad"_s;
  }
  void placesInTheirPages()
  {
    QFETCH(int, width);
    QFETCH(QString, address);
    QFETCH(QString, page);
    QFETCH(QString, inside);
    auto w = exploreTabWorld(u"en"_s, ThemeChoice::light);
    ExploreWorld feed(w->world);
    fillExplore(feed, false, 3);
    QmlOnScreen screen(*w, homeDocument(address), {width, 760});
    QVERIFY(screen.rootItem());
    // Waiting for the inner item is enough: once it is visible, the page around it must be too, so
    // the checks below look only once.
    QVERIFY2(w->waitUntil([&] { return shownNamed(screen.rootItem(), inside) != nullptr; }),
             qPrintable(inside));
    // An empty name means no page is expected, so nothing is looked up and the pointer stays null.
    QQuickItem* shownPage = page.isEmpty() ? nullptr : shownNamed(screen.rootItem(), page);
    QCOMPARE(shownPage != nullptr, !page.isEmpty());
    if (shownPage)
      QVERIFY(shownPage->isAncestorOf(shownNamed(screen.rootItem(), inside)));
    // Wide, the page stands in the main pane (beside the menu, or the Ads tab's list for an
    // ad); narrow, it fills the window.
    QCOMPARE(shownNamed(screen.rootItem(), u"exploreMainPane"_s) != nullptr, width >= 750);
    if (!address.startsWith(u"/a/"_s))
      QCOMPARE(shownNamed(screen.rootItem(), u"exploreMenu"_s) != nullptr, width >= 750);
    // True for a narrow person page, false for the narrow ad, whose page name is empty, and false
    // for every wide row.
    QCOMPARE(shownNamed(screen.rootItem(), u"explorePlace"_s) != nullptr,
             width < 750 && !page.isEmpty());
    if (inside == u"placeholder:businesses"_s) {
      QQuickItem* marked = shownNamed(screen.rootItem(), inside);
      QQuickItem* bar = nullptr;
      // A type defined in QML gets a class name with a generated suffix, so only its beginning can
      // be matched. The loop does not stop at a match: with several bars the last one is used.
      for (QQuickItem* item : marked->findChildren<QQuickItem*>())
        if (QLatin1StringView(item->metaObject()->className()).startsWith("PageBar"_L1))
          bar = item;
      QVERIFY(bar);
      // The point is given from the bar's own top left corner, where Back stands in English, and
      // mapped to the scene because the click takes window coordinates.
      QTest::mouseClick(&screen.window, Qt::LeftButton, {},
                        bar->mapToScene(QPointF(28, 32)).toPoint());
      // The screen was opened directly at /b with no section visited before, and the way back is
      // then /explore.
      QTRY_COMPARE(w->scope.read(routerProvider).location(), u"/explore"_s);
    }
  }

  // The page of all communities follows another topic in place: the same page, its list
  // reloaded for the topic.
  void browseKeepsItsPage_data()
  {
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << 700;
    QTest::newRow("wide") << 1200;
  }
  void browseKeepsItsPage()
  {
    QFETCH(int, width);
    auto w = exploreTabWorld(u"en"_s, ThemeChoice::light);
    ExploreWorld feed(w->world);
    fillExplore(feed, false, 3);
    // Gives music a community of its own, so tile 31 marks the art list and tile 40 the music
    // list. Channel 12 is in music too, but it is no community.
    feed.addRoom({{"id", 40}, {"type", "community"}, {"name", u"Bands"_s}, {"category", "music"}});
    QmlOnScreen screen(*w, homeDocument(u"/communities/explore?topic=art"_s), {width, 760});
    QVERIFY(screen.rootItem());
    QVERIFY(w->waitUntil(
        [&] { return shownNamed(screen.rootItem(), u"topic-community-31"_s) != nullptr; }));
    // A QPointer turns null when its item is destroyed, so the checks at the end can tell a kept
    // page from a new one, even one built at the same address.
    const QPointer<QQuickItem> page = shownNamed(screen.rootItem(), u"explore-page-browse"_s);
    QVERIFY(page);
    // Means something only after the wait above: the art list is loaded by now, and music's
    // community is not in it.
    QVERIFY(!shownNamed(screen.rootItem(), u"topic-community-40"_s));
    QObject* home = screen.rootItem()->findChild<QObject*>(u"home"_s);
    QVERIFY(home);
    // Only the property changes; the document and its HomeScreen stay, so a different page
    // afterwards could come only from the screen itself.
    home->setProperty("explore", u"/communities/explore?topic=music"_s);
    QVERIFY(w->waitUntil(
        [&] { return shownNamed(screen.rootItem(), u"topic-community-40"_s) != nullptr; }));
    // Checked as soon as tile 40 shows: the new topic's list has to replace the old one, not add
    // to it.
    QVERIFY(!shownNamed(screen.rootItem(), u"topic-community-31"_s));
    QVERIFY(page);
    QCOMPARE(shownNamed(screen.rootItem(), u"explore-page-browse"_s), page.data());
  }

  // A strip wider than the window starts at its first tile: at the left in English, at the
  // right in Persian, whole.
  void stripStartsAtItsFirstTile_data()
  {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << u"en"_s;
    QTest::newRow("fa") << u"fa"_s;
  }
  void stripStartsAtItsFirstTile()
  {
    QFETCH(QString, language);
    auto w = exploreTabWorld(language, ThemeChoice::light);
    ExploreWorld feed(w->world);
    // Twelve tiles, ids 50 to 61, make the strip overflow the 700 px window; the wait below
    // confirms that they do.
    for (int i = 0; i < 12; ++i)
      feed.addRoom({{"id", 50 + i},
                    {"type", "community"},
                    {"name", u"Circle %1"_s.arg(i + 1)},
                    {"category", "art"}});
    QmlOnScreen screen(*w, homeDocument(u"/communities?topic=art"_s), {700, 760});
    QVERIFY(screen.rootItem());
    QQuickItem* list = nullptr;
    // The lambda also stores the list for the code below. Both conditions matter: all tiles must
    // be in, and they must overflow, since a strip that fits would show its first tile wherever it
    // started.
    QVERIFY(w->waitUntil([&] {
      list = shownNamed(screen.rootItem(), u"community-strip-list"_s);
      // Laid out: wider than the window.
      return list && list->property("count").toInt() >= 12 &&
             list->property("contentWidth").toReal() > list->width();
    }));
    QQuickItem* first = nullptr;
    // The view's C++ class is private to Qt Quick, so the method is called by name. It gives null
    // for a tile that has not been created, which can also happen when the strip stands far from
    // its start.
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, first), Q_ARG(int, 0));
    QVERIFY(first);
    // The positions below are read once, without a retry, so the layout gets a moment to settle.
    QTest::qWait(100);
    // Both rectangles are taken in scene coordinates, so the list's scroll offset is already part
    // of the tile's position.
    const QRectF tile = first->mapRectToScene(QRectF(0, 0, first->width(), first->height()));
    const QRectF strip = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
    QVERIFY2(strip.contains(tile), "the first tile is cut");
    // The 8 px gap is measured from the side where reading starts: the right edges in Persian, the
    // left edges in English. Rounding absorbs fractions of a pixel.
    if (language == u"fa"_s)
      QCOMPARE(qRound(strip.right() - tile.right()), 8);
    else
      QCOMPARE(qRound(tile.left() - strip.left()), 8);
  }

  void theGroupsCard_data()
  {
    QTest::addColumn<int>("posts");
    QTest::newRow("seven posts: none") << 7;
    QTest::newRow("eight posts: after the eighth") << 8;
  }
  void theGroupsCard()
  {
    QFETCH(int, posts);
    auto w = exploreTabWorld(u"en"_s, ThemeChoice::light);
    // A page of 15 holds all seven or eight posts, so the count never depends on loading a second
    // page.
    ExploreWorld feed(w->world, {.explorePageSize = 15});
    fillExplore(feed, false, posts);
    // Views create delegates only near the visible area; a window 4000 px tall lets every card
    // exist and be counted.
    QmlOnScreen screen(*w, homeDocument(u"/explore?topic=art"_s), {700, 4000});
    QVERIFY(screen.rootItem());
    QVERIFY(w->waitUntil(
        [&] { return itemsNamed(screen.rootItem(), u"post-card"_s).size() >= posts; }));
    // Looked at only after all post cards are in, because the expected 0 for seven posts would
    // also hold on a still empty timeline. With eight, exactly one card is allowed.
    QTRY_COMPARE(itemsNamed(screen.rootItem(), u"foryou-groups-card"_s).size(), posts >= 8 ? 1 : 0);
    // With a topic, no interests card.
    QCOMPARE(itemsNamed(screen.rootItem(), u"interests-card"_s).size(), 0);
  }

  void theEmptyFollowing()
  {
    auto w = exploreTabWorld(u"en"_s, ThemeChoice::light);
    // Left without rooms or posts, so there is nothing to follow and the empty state has to
    // appear.
    ExploreWorld feed(w->world);
    QmlOnScreen screen(*w, homeDocument(u"/explore/following"_s), {700, 760});
    QVERIFY(screen.rootItem());
    QVERIFY(w->waitUntil([&] { return shownNamed(screen.rootItem(), u"explore-empty"_s); }));
    QQuickItem* find = itemNamed(screen.rootItem(), u"explore-find-communities"_s);
    QVERIFY(find);
    QTest::mouseClick(&screen.window, Qt::LeftButton, {},
                      find->mapToScene(QPointF(find->width() / 2, find->height() / 2)).toPoint());
    QTRY_COMPARE(w->scope.read(routerProvider).location(), u"/communities"_s);
  }

  void shots_data()
  {
    QTest::addColumn<int>("width");
    QTest::newRow("700") << 700;
    QTest::newRow("1200") << 1200;
  }
  // Each width makes one sheet of 18 pictures: three themes, two languages and three places. The
  // places form the innermost loop, so each run of three pictures shares a theme and a language.
  void shots()
  {
    QFETCH(int, width);
    QList<QImage> sheet;
    for (const ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark, ThemeChoice::black}) {
      for (const QString& language : {u"en"_s, u"fa"_s}) {
        const bool fa = language == u"fa"_s;
        // Each address is paired with the item whose appearance shows that its content has arrived
        // and can be grabbed.
        const QList<std::pair<QString, QString>> places{
            {u"/explore"_s, u"foryou-"_s},
            {u"/communities?topic=art"_s, u"community-strip"_s},
            {u"/explore/following"_s, u"explore-empty"_s}};
        for (const auto& place : places) {
          const QString address = place.first;
          const QString waitFor = place.second;
          auto w = exploreTabWorld(language, theme);
          ExploreWorld feed(w->world);
          // Following gets no posts and follow = false, so that its empty state shows; the other
          // two places get nine posts.
          fillExplore(feed, fa, address == u"/explore/following"_s ? 0 : 9,
                      address != u"/explore/following"_s);
          QmlOnScreen screen(*w, homeDocument(address), {width, 760});
          QVERIFY(screen.rootItem());
          QVERIFY(w->waitUntil([&] { return shownNamed(screen.rootItem(), waitFor) != nullptr; }));
          // The menu exists only in the wide layout, and on a communities address the short videos
          // row is not the selected one, so hover and selection show on different rows.
          if (width >= 750 && address.startsWith(u"/communities"_s)) {
            // A hovered row beside the selected one.
            QQuickItem* reels = shownNamed(screen.rootItem(), u"menu-reels"_s);
            QVERIFY(reels);
            QTest::mouseMove(&screen.window,
                             reels->mapToScene(QPointF(reels->width() / 2, 20)).toPoint());
          }
          // The grab takes whatever is drawn at that moment, so hover effects and late content get
          // time to finish first.
          QTest::qWait(600);
          sheet << screen.window.grabWindow();
        }
      }
    }
    keepSheet(sheet, 3, u"explore-tab-%1"_s.arg(width));
  }
};

// The Q_OBJECT class is defined in this .cpp, so moc's output has to be included after it; without
// that include the test would not link.
QTEST_MAIN(TstExploreTabViews)
#include "tst_explore_tab_views.moc"
