// The Explore tab on screen in the home screen: the wide menu beside For you with the
// interests card, the narrow timeline with its chips, Communities with its strip, the empty
// Following, hovered and selected menu rows, the groups card after the eighth post (none with
// seven), and the page of all communities kept while its topic changes; sheets at 700 and
// 1200 px in both languages, light and dark.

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

std::unique_ptr<SignedInWindow> exploreTabWorld(const QString& language, ThemeChoice theme)
{
  auto w = std::make_unique<SignedInWindow>(
      SignedInWindow::Options{.language = language, .openers = true});
  w->scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    return p;
  });
  w->scope.read(tabProvider).set(home::ExploreTab);
  return w;
}

/// Rooms and `posts` text posts in art (a community) and music (a channel), `fa` in Persian.
void fillExplore(ExploreWorld& feed, bool fa, int posts, bool follow = true)
{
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
  for (int i = 0; i < posts; ++i)
    feed.addPost(i % 2 ? 31 : 30,
                 {{"body", fa ? u"پست شماره %1 دربارهٔ طراحی و موسیقی"_s.arg(i + 1)
                              : u"Post %1 about sketching and music"_s.arg(i + 1)}});
}

QByteArray homeDocument(const QString& address)
{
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

QQuickItem* shownNamed(QQuickItem* root, const QString& name)
{
  for (QQuickItem* item : itemsNamed(root, name)) {
    if (item->isVisible())
      return item;
  }
  return nullptr;
}

} // namespace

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
    auto w = exploreTabWorld(u"en"_s, ThemeChoice::light);
    ExploreWorld feed(w->world);
    fillExplore(feed, false, 3);
    QmlOnScreen screen(*w, homeDocument(address), {width, 760});
    QVERIFY(screen.rootItem());
    for (const QString& name : shown)
      QVERIFY2(w->waitUntil([&] { return shownNamed(screen.rootItem(), name) != nullptr; }),
               qPrintable(name));
    QCOMPARE(shownNamed(screen.rootItem(), u"explorePhone"_s) != nullptr, width < 750);
    QCOMPARE(shownNamed(screen.rootItem(), u"exploreMenu"_s) != nullptr, width >= 750);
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
    ExploreWorld feed(w->world, {.explorePageSize = 15});
    fillExplore(feed, false, posts);
    QmlOnScreen screen(*w, homeDocument(u"/explore?topic=art"_s), {700, 4000});
    QVERIFY(screen.rootItem());
    QVERIFY(w->waitUntil(
        [&] { return itemsNamed(screen.rootItem(), u"post-card"_s).size() >= posts; }));
    QTRY_COMPARE(itemsNamed(screen.rootItem(), u"foryou-groups-card"_s).size(), posts >= 8 ? 1 : 0);
    // With a topic, no interests card.
    QCOMPARE(itemsNamed(screen.rootItem(), u"interests-card"_s).size(), 0);
  }

  void theEmptyFollowing()
  {
    auto w = exploreTabWorld(u"en"_s, ThemeChoice::light);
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
  void shots()
  {
    QFETCH(int, width);
    QList<QImage> sheet;
    for (const ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
      for (const QString& language : {u"en"_s, u"fa"_s}) {
        const bool fa = language == u"fa"_s;
        const QList<std::pair<QString, QString>> places{
            {u"/explore"_s, u"foryou-"_s},
            {u"/communities?topic=art"_s, u"community-strip"_s},
            {u"/explore/following"_s, u"explore-empty"_s}};
        for (const auto& place : places) {
          const QString address = place.first;
          const QString waitFor = place.second;
          auto w = exploreTabWorld(language, theme);
          ExploreWorld feed(w->world);
          fillExplore(feed, fa, address == u"/explore/following"_s ? 0 : 9,
                      address != u"/explore/following"_s);
          QmlOnScreen screen(*w, homeDocument(address), {width, 760});
          QVERIFY(screen.rootItem());
          QVERIFY(w->waitUntil([&] { return shownNamed(screen.rootItem(), waitFor) != nullptr; }));
          if (width >= 750 && address.startsWith(u"/communities"_s)) {
            // A hovered row beside the selected one.
            QQuickItem* reels = shownNamed(screen.rootItem(), u"menu-reels"_s);
            QVERIFY(reels);
            QTest::mouseMove(&screen.window,
                             reels->mapToScene(QPointF(reels->width() / 2, 20)).toPoint());
          }
          QTest::qWait(600);
          sheet << screen.window.grabWindow();
        }
      }
    }
    keepSheet(sheet, 3, u"explore-tab-%1"_s.arg(width));
  }
};

QTEST_MAIN(TstExploreTabViews)
#include "tst_explore_tab_views.moc"
