// Map pictures on screen against the loopback server's tiles: a location card lays out only
// the tiles that meet it, each loaded once, and a tap opens the place in the outside map with
// six decimals in both languages; a map near the pole leaves the land colour above the world;
// a circle of 400 metres at zoom 14 is about 103 pixels across; signed out, no tile is asked.
// Sheets of the cards in English and Persian, light and dark, kept to look at.

#include "base/preferences.h"
#include "demo_workspace.h"
#include "features/places/qml/places_object.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"
#include "ui/view_shots.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QUrlQuery>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

const QByteArray kCards = R"(
import QtQuick
import Quorel.Ui
import Quorel.Features.Places
Rectangle {
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true
    Flow {
        x: 16; y: 16; width: parent.width - 32; spacing: 16
        Rectangle {
            width: 304; height: 230; radius: 18; color: Theme.tokens.peerBubble
            Column {
                x: 12; y: 12; spacing: 6
                LocationCard {
                    objectName: "card"; width: 280; height: 170
                    lat: 35.6997; lng: 51.338; label: S.t("Office", "دفتر")
                }
                Text { text: S.t("Office", "دفتر"); color: Theme.tokens.peerBubbleText; font: Theme.ts(15) }
            }
        }
        LocationMap {
            objectName: "circle"; width: 280; height: 200
            lat: 35.7; lng: 51.4; zoom: 14; radius: 400
        }
        LocationMap {
            objectName: "north"; width: 280; height: 160
            lat: 85; lng: 10; zoom: 2
        }
        LocationMap {
            objectName: "world"; width: 280; height: 160
            lat: 0; lng: 0; zoom: 0
        }
    }
}
)";

std::unique_ptr<SignedInWindow> tilesWorld(const QString& language, ThemeChoice theme,
                                           bool signedIn = true)
{
  auto w = std::make_unique<SignedInWindow>(
      SignedInWindow::Options{.signedIn = signedIn, .language = language});
  w->scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    return p;
  });
  installMapTiles(w->server);
  return w;
}

QStringList tileAddresses(QQuickItem* map)
{
  QStringList out;
  for (QQuickItem* t : itemsNamed(map, u"mapTile"_s))
    out << t->property("address").toString();
  return out;
}

bool allLoaded(QQuickItem* map)
{
  const QList<QQuickItem*> tiles = itemsNamed(map, u"mapTile"_s);
  for (QQuickItem* t : tiles)
    if (!t->property("loaded").toBool())
      return false;
  return !tiles.isEmpty();
}

int tileRequests(SignedInWindow& w)
{
  int n = 0;
  for (const TestRequest& r : w.server.requests())
    n += r.path.startsWith(u"/api/v1/tiles/"_s) ? 1 : 0;
  return n;
}

} // namespace

class TestPlacesViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  // The card's tiles: those that meet 280 x 170 at zoom 16, each asked once, the place's own
  // tile among them; the tap opens the outside map with the place only.
  void card_data()
  {
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << u"en"_s;
    QTest::newRow("Persian") << u"fa"_s;
  }
  void card()
  {
    QFETCH(QString, language);
    auto w = tilesWorld(language, ThemeChoice::light);
    QmlOnScreen shown(*w, kCards, {940, 520});
    QQuickItem* card = itemNamed(shown.rootItem(), u"card"_s);
    QVERIFY(card);
    QVERIFY(w->waitUntil([&] { return allLoaded(card); }));
    const QStringList addresses = tileAddresses(card);
    QVERIFY2(addresses.size() >= 2 && addresses.size() <= 4, qPrintable(addresses.join(u' ')));
    QVERIFY(addresses.contains(w->base() + u"/api/v1/tiles/16/42113/25802.png"_s));
    for (const QString& a : addresses) {
      QVERIFY(!a.contains(u'?'));
      QCOMPARE(w->server.requestsTo("GET", QUrl(a).path()).size(), 1);
    }

    QList<QUrl> opened;
    auto* places = shown.engine.singletonInstance<PlacesObject*>(
        qmlTypeId("Quorel.Features.Places", 1, 0, "Places"));
    QVERIFY(places);
    places->setUrlOpener([&opened](const QUrl& url) {
      opened << url;
      return true;
    });
    QTest::mouseClick(&shown.window, Qt::LeftButton, {},
                      card->mapToScene(QPointF(60, 60)).toPoint());
    QVERIFY(w->waitUntil([&] { return !opened.isEmpty(); }));
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened[0].host(), u"www.google.com"_s);
    QCOMPARE(opened[0].path(), u"/maps/search/"_s);
    QCOMPARE(QUrlQuery(opened[0]).queryItemValue(u"query"_s, QUrl::FullyDecoded),
             u"35.699700,51.338000"_s);
    QCOMPARE(QUrlQuery(opened[0]).queryItemValue(u"api"_s), u"1"_s);
  }

  // The other pictures: a circle instead of the pin; no rows above the world near the pole;
  // the world tile three times across at zoom 0.
  void pictures()
  {
    auto w = tilesWorld(u"en"_s, ThemeChoice::light);
    QmlOnScreen shown(*w, kCards, {940, 520});
    QQuickItem* circleMap = itemNamed(shown.rootItem(), u"circle"_s);
    QQuickItem* circle = itemNamed(circleMap, u"mapCircle"_s);
    QVERIFY(circle && circle->isVisible());
    QVERIFY2(std::abs(circle->width() - 103) < 1.5, qPrintable(QString::number(circle->width())));
    QVERIFY(!itemNamed(circleMap, u"mapPin"_s)->isVisible());
    QVERIFY(itemNamed(itemNamed(shown.rootItem(), u"card"_s), u"mapPin"_s)->isVisible());

    QQuickItem* north = itemNamed(shown.rootItem(), u"north"_s);
    QVERIFY(w->waitUntil([&] { return allLoaded(north); }));
    for (QQuickItem* t : itemsNamed(north, u"mapTile"_s)) {
      QCOMPARE(t->property("tileY").toInt(), 0);
      QVERIFY(t->y() > 0); // the land colour above
    }
    QQuickItem* world = itemNamed(shown.rootItem(), u"world"_s);
    const QStringList worldTiles = tileAddresses(world);
    QCOMPARE(worldTiles.size(), 3);
    QCOMPARE(QSet<QString>(worldTiles.begin(), worldTiles.end()).size(), 1);
  }

  // Signed out: the land, the pin and the credit, and no tile asked for.
  void signedOut()
  {
    auto w = tilesWorld(u"en"_s, ThemeChoice::light, false);
    QmlOnScreen shown(*w, kCards, {940, 520});
    QQuickItem* card = itemNamed(shown.rootItem(), u"card"_s);
    QVERIFY(card);
    QTest::qWait(200);
    QVERIFY(itemsNamed(card, u"mapTile"_s).isEmpty());
    QVERIFY(itemNamed(card, u"mapPin"_s)->isVisible());
    QCOMPARE(tileRequests(*w), 0);
  }

  void shots()
  {
    QList<QImage> sheet;
    for (const ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
      for (const QString& language : {u"en"_s, u"fa"_s}) {
        auto w = tilesWorld(language, theme);
        QmlOnScreen shown(*w, kCards, {940, 520});
        QVERIFY(w->waitUntil([&] {
          return allLoaded(itemNamed(shown.rootItem(), u"card"_s)) &&
                 allLoaded(itemNamed(shown.rootItem(), u"circle"_s));
        }));
        QTest::qWait(200);
        sheet << shown.window.grabWindow();
      }
    }
    keepSheet(sheet, 2, u"places-cards"_s);
  }
};

QUOREL_VIEW_TEST_MAIN(TestPlacesViews)
#include "tst_places_views.moc"
