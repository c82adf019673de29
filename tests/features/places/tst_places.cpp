// A place read from meta, the Web Mercator arithmetic, which tiles a map picture is made of,
// tile addresses with their tries and the outside map's address of a place.

#include "features/places/place.h"

#include <QJsonDocument>
#include <QLocale>
#include <QUrlQuery>
#include <QtTest>

#include <cmath>

using namespace quorel;
using namespace quorel::places;
using namespace Qt::StringLiterals;

namespace {

// Text that isn't valid JSON gives a null document and so an empty object. A typo in a row's JSON
// would therefore look the same as meta without a location.
QJsonObject parse(const QByteArray& json)
{
  return QJsonDocument::fromJson(json).object();
}

// Writes each spot as "z/x/y@left,top", so a failed comparison shows readable tiles. The list
// keeps its order, which makes the order of the spots part of what tiles() checks.
QStringList spotsText(const QList<TileSpot>& spots)
{
  QStringList out;
  for (const TileSpot& t : spots)
    out << u"%1/%2/%3@%4,%5"_s.arg(t.z).arg(t.x).arg(t.y).arg(t.left).arg(t.top);
  return out;
}

} // namespace

// QtTest pairs a slot with its table by name: tiles() runs once for each row of tiles_data().
// Slots without a table run once.
class TestPlaces : public QObject
{
  Q_OBJECT

private slots:
  void fromMeta_data()
  {
    // Values streamed into a row must match these columns in order and exact type, hence the
    // explicit QByteArray around each literal. Rows with found false carry 0.0 as filler for lat
    // and lng, which is never compared.
    QTest::addColumn<QByteArray>("meta");
    QTest::addColumn<bool>("found");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lng");
    QTest::addColumn<double>("accuracy"); // -1: none

    QTest::newRow("integers") << QByteArray(R"({"location":{"lat":35,"lng":51}})") << true << 35.0
                              << 51.0 << -1.0;
    QTest::newRow("reals with accuracy")
        << QByteArray(R"({"location":{"lat":35.6997,"lng":51.338,"accuracy":12.5}})") << true
        << 35.6997 << 51.338 << 12.5;
    // The limits themselves, -90 and 180, still count as a place; 90.5 and -181 further down
    // don't.
    QTest::newRow("edges") << QByteArray(R"({"location":{"lat":-90,"lng":180}})") << true << -90.0
                           << 180.0 << -1.0;
    // An unusable accuracy is dropped and the place kept, while a latitude as text rejects the
    // whole place.
    QTest::newRow("accuracy as text")
        << QByteArray(R"({"location":{"lat":1,"lng":2,"accuracy":"10"}})") << true << 1.0 << 2.0
        << -1.0;
    QTest::newRow("no lng") << QByteArray(R"({"location":{"lat":35}})") << false << 0.0 << 0.0
                            << -1.0;
    QTest::newRow("lat as text") << QByteArray(R"({"location":{"lat":"35","lng":51}})") << false
                                 << 0.0 << 0.0 << -1.0;
    QTest::newRow("lat beyond the pole")
        << QByteArray(R"({"location":{"lat":90.5,"lng":51}})") << false << 0.0 << 0.0 << -1.0;
    QTest::newRow("lng beyond the date line")
        << QByteArray(R"({"location":{"lat":3,"lng":-181}})") << false << 0.0 << 0.0 << -1.0;
    // 1e400 is beyond the range of a double, so no finite latitude can come of it.
    QTest::newRow("huge") << QByteArray(R"({"location":{"lat":1e400,"lng":1}})") << false << 0.0
                          << 0.0 << -1.0;
    QTest::newRow("location a list")
        << QByteArray(R"({"location":[35,51]})") << false << 0.0 << 0.0 << -1.0;
    QTest::newRow("no location") << QByteArray(R"({"poll":3})") << false << 0.0 << 0.0 << -1.0;
  }
  void fromMeta()
  {
    QFETCH(QByteArray, meta);
    QFETCH(bool, found);
    const std::optional<Place> p = Place::fromMeta(parse(meta));
    QCOMPARE(p.has_value(), found);
    // Rows that expect no place end here, having passed the check above.
    if (!p)
      return;
    QFETCH(double, lat);
    QFETCH(double, lng);
    QFETCH(double, accuracy);
    QCOMPARE(p->lat, lat);
    QCOMPARE(p->lng, lng);
    QCOMPARE(p->accuracy.has_value(), accuracy >= 0);
    if (p->accuracy)
      QCOMPARE(*p->accuracy, accuracy);
  }

  // The world pixel and tile of a place at zoom 16, and back.
  void mercator()
  {
    // At zoom 16 the world is 256 * 65536 = 16777216 pixels wide, so x is (51.338 + 180) / 360 of
    // that, about 10781132.2. Divided by 256 this is 42113.8, which lies in tile column 42113.
    const QPointF at = worldPixel(35.6997, 51.338, 16);
    // Rounded to tenths because QCOMPARE allows doubles only a tiny relative difference, far less
    // than the precision written here.
    QCOMPARE(std::round(at.x() * 10) / 10, 10781132.2);
    QCOMPARE(std::round(at.y() * 10) / 10, 6605439.2);
    QCOMPARE(int(std::floor(at.x() / 256)), 42113);
    QCOMPARE(int(std::floor(at.y() / 256)), 25802);
    // placeAt takes no zoom: it reads its point as a pixel of the zoom 0 world, 256 pixels square.
    const Place back = placeAt(worldPixel(35.6997, 51.338, 0));
    QVERIFY(std::abs(back.lat - 35.6997) < 1e-9);
    QVERIFY(std::abs(back.lng - 51.338) < 1e-9);
    QVERIFY(!back.accuracy);
    // The poles are held at the square world's edges.
    QCOMPARE(worldPixel(90, 0, 0).y(), worldPixel(kMaxLatitude, 0, 0).y());
    // A bound instead of QCOMPARE, whose relative tolerance is of no use around 0.
    QVERIFY(std::abs(worldPixel(kMaxLatitude, 0, 0).y()) < 1e-6);
    QVERIFY(std::abs(worldPixel(-89, 0, 0).y() - 256) < 1e-6);
  }

  void tiles_data()
  {
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lng");
    QTest::addColumn<int>("z");
    QTest::addColumn<QSizeF>("size");
    // The place sits in the middle of the map, so left is half the width minus the place's offset
    // from the tile's left edge. In "north edge" the world is 1024 pixels wide and longitude 10
    // falls at x = 540.4; tile 2 starts at 512, giving 100 - 28.4 = 71.6, rounded to 72. Spots are
    // listed row by row, left to right.
    QTest::addColumn<QStringList>("spots");

    // The whole world at zoom 0 is narrower than the map: the one tile, three times across.
    QTest::newRow("z0 280x160") << 0.0 << 0.0 << 0 << QSizeF(280, 160)
                                << QStringList({u"0/0/0@-244,-48"_s, u"0/0/0@12,-48"_s,
                                                u"0/0/0@268,-48"_s});
    // Near the north edge: no rows above the world, whose edge is 48 pixels down.
    QTest::newRow("north edge") << 85.0 << 10.0 << 2 << QSizeF(200, 100)
                                << QStringList({u"2/1/0@-184,48"_s, u"2/2/0@72,48"_s});
    // Across the date line, columns wrap.
    QTest::newRow("date line") << 0.0 << 179.99 << 1 << QSizeF(100, 20)
                               << QStringList({u"1/1/0@-206,-246"_s, u"1/0/0@50,-246"_s,
                                               u"1/1/1@-206,10"_s, u"1/0/1@50,10"_s});
  }
  void tiles()
  {
    QFETCH(double, lat);
    QFETCH(double, lng);
    QFETCH(int, z);
    QFETCH(QSizeF, size);
    QFETCH(QStringList, spots);
    QList<TileSpot> got = tileSpots(worldPixel(lat, lng, z), z, 1, size);
    for (TileSpot& t : got) {
      // The expected positions are whole pixels, so the fractions go before the text is made.
      t.left = std::round(t.left);
      t.top = std::round(t.top);
    }
    QCOMPARE(spotsText(got), spots);
  }

  // A 280 x 170 card at zoom 16 needs no more tiles than cover it.
  void cardTiles()
  {
    // The place is 204.2 pixels into its tile, so that tile starts at 140 - 204.2 = -64.2 and the
    // next at 191.8. Vertically one tile spans -42.2 to 213.8, more than the card's 170.
    const QList<TileSpot> got = tileSpots(worldPixel(35.6997, 51.338, 16), 16, 1, {280, 170});
    QVERIFY2(got.size() <= 4, qPrintable(QString::number(got.size())));
    for (const TileSpot& t : got) {
      QVERIFY(t.left < 280 && t.left + 256 > 0);
      QVERIFY(t.top < 170 && t.top + 256 > 0);
    }
  }

  // A fractional zoom draws tiles larger than 256 pixels, at the whole zoom below.
  void scaledTiles()
  {
    const double zoom = 11.5;
    const int z = 11;
    const double s = std::exp2(zoom - z);
    // The centre is given in pixels of the whole zoom, not multiplied by s; the scale is passed
    // separately.
    const QList<TileSpot> got = tileSpots(worldPixel(35.6997, 51.338, z), z, s, {400, 380});
    QVERIFY(!got.isEmpty());
    const double t = 256 * s;
    for (const TileSpot& spot : got)
      QVERIFY(spot.left < 400 && spot.left + t > 0 && spot.top < 380 && spot.top + t > 0);
    // Tiles are about 362 pixels here, a little less than both sides of the area, so at most three
    // columns and three rows can meet it.
    QVERIFY(got.size() <= 9);
  }

  // 400 metres at zoom 14 near Tehran: about 7.76 metres a pixel, a circle about 103 across.
  void radius()
  {
    // The latitude matters: at the equator zoom 14 has about 9.55 metres a pixel, which would make
    // the circle only about 84 across.
    const double m = metresPerPixel(35.7, 14);
    QVERIFY2(std::abs(m - 7.76) < 0.01, qPrintable(QString::number(m)));
    const double across = 2 * 400 / m;
    QVERIFY2(std::abs(across - 103) < 1, qPrintable(QString::number(across)));
  }

  void addresses_data()
  {
    // The attempt is the number of retries already made, so the delay in a row leads to the
    // address in the next one.
    QTest::addColumn<int>("attempt");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("delay"); // before the next try; -1 none
    const QString base = u"http://127.0.0.1:9/api/v1/tiles/16/42113/25802.png"_s;
    QTest::newRow("first") << 0 << base << 1000;
    QTest::newRow("1") << 1 << base + u"?try=1"_s << 2000;
    QTest::newRow("2") << 2 << base + u"?try=2"_s << 4000;
    QTest::newRow("3") << 3 << base + u"?try=3"_s << 8000;
    QTest::newRow("4") << 4 << base + u"?try=4"_s << 15000;
    QTest::newRow("5") << 5 << base + u"?try=5"_s << -1;
  }
  void addresses()
  {
    QFETCH(int, attempt);
    QFETCH(QString, address);
    QFETCH(int, delay);
    const QString tmpl = u"http://127.0.0.1:9"_s + QString::fromUtf16(kTilePath);
    QCOMPARE(tileAddress(tmpl, 16, 42113, 25802, attempt), address);
    QCOMPARE(retryDelayMs(attempt).value_or(-1), delay);
    // Without a template there is no address, whatever the attempt.
    QCOMPARE(tileAddress(QString(), 16, 1, 1, attempt), QString());
  }

  // Six decimals in Latin digits whatever the language; the label is not part of it.
  void openPlace_data()
  {
    QTest::addColumn<QString>("locale");
    QTest::newRow("English") << u"en_US"_s;
    QTest::newRow("Persian") << u"fa_IR"_s;
  }
  void openPlace()
  {
    QFETCH(QString, locale);
    // A default-constructed QLocale takes the current default, kept here to be put back below.
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    const Place p{.lat = 35.6997, .lng = 51.338, .accuracy = std::nullopt};
    QCOMPARE(placeQuery(p), u"35.699700,51.338000"_s);
    const QUrl url = openPlaceUrl(p);
    QLocale::setDefault(before);
    QCOMPARE(url.scheme(), u"https"_s);
    QCOMPARE(url.host(), u"www.google.com"_s);
    QCOMPARE(url.path(), u"/maps/search/"_s);
    const QUrlQuery q(url);
    QCOMPARE(q.queryItemValue(u"api"_s), u"1"_s);
    // Decoded fully, so the check holds whether or not the comma is percent-encoded in the
    // address.
    QCOMPARE(q.queryItemValue(u"query"_s, QUrl::FullyDecoded), u"35.699700,51.338000"_s);
    QCOMPARE(q.queryItems().size(), 2);
    // Short fractions are padded to six decimals, and south and west keep their minus sign.
    QCOMPARE(placeQuery({.lat = -0.5, .lng = -179.25, .accuracy = std::nullopt}),
             u"-0.500000,-179.250000"_s);
  }
};

// No application object is created; these tests only call functions and need no event loop.
QTEST_APPLESS_MAIN(TestPlaces)
#include "tst_places.moc"
