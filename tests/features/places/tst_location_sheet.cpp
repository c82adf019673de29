// The location sheet on screen with a location service of the test's own: a refused or
// missing position joins the hint line and leaves the default place, which is then sent; a
// position found moves the map there at zoom 16 and is sent with the answered message's seq;
// pick mode hands the place back and sends nothing; the my-location button searches again
// after a failure. Sheets with the error and with the search chip, in English and Persian,
// light and dark, kept to look at.

#include "base/preferences.h"
#include "demo_workspace.h"
#include "features/places/qml/location_sheets.h"
#include "kit/navigator.h"
#include "platform/location_service.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"
#include "ui/view_shots.h"

#include <QCoro/QCoroSignal>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

/// A device whose answers the test sets: service on or off, the permission, and the outcomes
/// of the position searches in turn (a place, or an error); `hold` keeps a search waiting.
class TestLocation final : public LocationService
{
  Q_OBJECT
public:
  bool enabled = true;
  Permission granted = Permission::Granted;
  QList<std::variant<Place, LocationError::Kind>> outcomes;
  bool hold = false;
  int searches = 0;
  int asks = 0;

  bool serviceEnabled() const override { return enabled; }
  Permission permission() const override { return granted; }
  QCoro::Task<Permission> requestPermission() override
  {
    ++asks;
    co_return granted;
  }
  QCoro::Task<Place> currentPosition(int) override
  {
    ++searches;
    if (hold)
      co_await qCoro(this, &TestLocation::released);
    const auto outcome = outcomes.isEmpty()
                             ? std::variant<Place, LocationError::Kind>(LocationError::Kind::Failed)
                             : outcomes.takeFirst();
    if (const auto* kind = std::get_if<LocationError::Kind>(&outcome))
      throw LocationError(*kind);
    co_return std::get<Place>(outcome);
  }

signals:
  void released();
};

const QByteArray kSheet = R"(
import QtQuick
import Quorel.Ui
import Quorel.Features.Places
Rectangle {
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true
    LocationSheet { objectName: "sheet"; x: 20; y: 20; width: 520; roomId: 7; parentSeq: %1; pickMode: %2 }
}
)";

QByteArray sheetDocument(int parentSeq, bool pick)
{
  return QString::fromUtf8(kSheet).arg(parentSeq).arg(pick ? u"true"_s : u"false"_s).toUtf8();
}

struct Rig
{
  explicit Rig(const QString& language = u"en"_s, ThemeChoice theme = ThemeChoice::light)
      : w(std::make_unique<SignedInWindow>(SignedInWindow::Options{.language = language}))
  {
    w->scope.read(preferencesProvider).patch([&](Preferences p) {
      p.theme = theme;
      return p;
    });
    location = &w->scope.override(locationServiceProvider, std::make_unique<TestLocation>());
    SignedInWindow::acceptMessages(w->server);
    installMapTiles(w->server);
  }

  std::unique_ptr<SignedInWindow> w;
  TestLocation* location = nullptr;
};

QQuickItem* first(QQuickItem* root, const QString& name)
{
  if (!root)
    return nullptr;
  for (QQuickItem* child : root->childItems()) {
    if (child->objectName() == name)
      return child;
    if (QQuickItem* found = first(child, name))
      return found;
  }
  return nullptr;
}

QObject* modelOf(QmlOnScreen& shown)
{
  return first(shown.rootItem(), u"sheet"_s)->property("model").value<QObject*>();
}

QObject* mapOf(QmlOnScreen& shown)
{
  return first(first(shown.rootItem(), u"sheet"_s), u"pickerMap"_s)
      ->property("map")
      .value<QObject*>();
}

QList<QJsonObject> sentLocations(SignedInWindow& w)
{
  QList<QJsonObject> out;
  for (const TestRequest& r : w.server.requestsTo("POST", u"/api/v1/rooms/7/messages"_s))
    out << r.jsonObject();
  return out;
}

void tap(QmlOnScreen& shown, QQuickItem* target)
{
  QTest::qWait(50);
  QTest::mouseClick(
      &shown.window, Qt::LeftButton, {},
      target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
}

/// A window whose root navigator shows its sheets, for the ways into the sheet.
const QByteArray kHost = R"(
import QtQuick
import Quorel.Ui
import Quorel.Kit
Rectangle {
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true
    NavigatorHost { anchors.fill: parent; initialPage: Component { Item {} } }
}
)";

/// The newest visible item `name` in the window (a closed sheet may still be fading out).
QQuickItem* shownItem(QmlOnScreen& shown, const QString& name)
{
  QQuickItem* found = nullptr;
  for (QQuickItem* i : itemsNamed(shown.window.contentItem(), name))
    if (i->isVisible())
      found = i;
  return found;
}

/// What one way into the sheet gave back, once it has finished.
struct Outcome
{
  bool finished = false;
  std::optional<Place> place;
};

void open(Scope& scope, bool pick, std::optional<qint64> parentSeq, Outcome& out)
{
  if (pick) {
    [](Scope& scope, Outcome& out) -> QCoro::Task<> {
      auto picking = pickPlace(scope);
      out.place = co_await picking;
      out.finished = true;
    }(scope, out);
  } else {
    [](Scope& scope, std::optional<qint64> parentSeq, Outcome& out) -> QCoro::Task<> {
      auto sharing = shareLocation(scope, 7, parentSeq);
      co_await sharing;
      out.finished = true;
    }(scope, parentSeq, out);
  }
}

/// Drags from `from` straight down by `distance` in small steps 40 ms apart (the events' own
/// times say so too: 250 pixels a second, no fling), resting before letting go.
void dragDown(QQuickWindow& window, QPoint from, int distance)
{
  QTest::mousePress(&window, Qt::LeftButton, {}, from, 40);
  for (int dy = 10; dy <= distance; dy += 10)
    QTest::mouseMove(&window, from + QPoint(0, dy), 40);
  QTest::mouseRelease(&window, Qt::LeftButton, {}, from + QPoint(0, distance), 200);
}

} // namespace

class TestLocationSheet : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  // Without a position: the error and the second sentence in the hint, the default place at
  // zoom 11, and that place sent without a parent.
  void noPosition_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("kind"); // 0 off, 1 refused for ever, 2 refused while asking, 3 none
    QTest::addColumn<QString>("hint");
    QTest::newRow("off") << u"en"_s << 0
                         << u"Location services are off on this device. You can pick a place on "
                            u"the map."_s;
    QTest::newRow("refused") << u"en"_s << 1
                             << u"Location access was not allowed. Allow it in your device or "
                                u"browser settings. You can pick a place on the map."_s;
    const QString pick =
        u"می‌توانید روی نقشه"_s + u" جای دلخواه را انتخاب کنید."_s;
    const QString refused = u"اجازه‌ی دسترسی به موقعیت داده نشد."_s +
                            u" آن را در تنظیمات دستگاه یا مرورگر بدهید."_s;
    QTest::newRow("refused while asking") << u"fa"_s << 2 << refused + u' ' + pick;
    QTest::newRow("not found") << u"fa"_s << 3 << u"موقعیت شما پیدا نشد. "_s + pick;
  }
  void noPosition()
  {
    QFETCH(QString, language);
    QFETCH(int, kind);
    QFETCH(QString, hint);
    Rig rig(language);
    rig.location->enabled = kind != 0;
    rig.location->granted = kind == 1 ? LocationService::Permission::DeniedForever
                                      : LocationService::Permission::Granted;
    rig.location->outcomes = {kind == 2 ? LocationError::Kind::Denied
                                        : LocationError::Kind::Failed};
    QmlOnScreen shown(*rig.w, sheetDocument(-1, false), {560, 760});
    QObject* model = modelOf(shown);
    QVERIFY(rig.w->waitUntil([&] { return !model->property("locating").toBool(); }));
    QCOMPARE(model->property("hint").toString(), hint);
    QVERIFY(!first(shown.rootItem(), u"locatingChip"_s)->isVisible());
    QCOMPARE(rig.location->searches, kind >= 2 ? 1 : 0);
    QCOMPARE(rig.location->asks, 0); // denied for ever is not asked again
    QCOMPARE(mapOf(shown)->property("zoom").toDouble(), 11.0);
    QVERIFY(rig.w->waitUntil([&] { return model->property("canSend").toBool(); }));
    tap(shown, first(shown.rootItem(), u"send-location"_s));
    QVERIFY(rig.w->waitUntil([&] { return sentLocations(*rig.w).size() == 1; }));
    const QJsonObject sent = sentLocations(*rig.w).first();
    QVERIFY(std::abs(sent["location"]["lat"].toDouble() - 35.6997) < 1e-9);
    QVERIFY(std::abs(sent["location"]["lng"].toDouble() - 51.338) < 1e-9);
    QCOMPARE(sent["location"].toObject().keys(), QStringList({u"lat"_s, u"lng"_s}));
    QVERIFY(sent["parent_seq"].isNull());
  }

  // A position: the map moves there at 16 exactly and it is sent, answering message 12.
  void found()
  {
    Rig rig;
    rig.location->outcomes = {Place{.lat = 48.8584, .lng = 2.2945, .accuracy = 12}};
    QmlOnScreen shown(*rig.w, sheetDocument(12, false), {560, 760});
    QObject* model = modelOf(shown);
    QVERIFY(rig.w->waitUntil([&] { return model->property("hasFix").toBool(); }));
    QCOMPARE(mapOf(shown)->property("zoom").toDouble(), 16.0);
    QCOMPARE(model->property("hint").toString(),
             u"Move and zoom the map; the point under the pin is sent."_s);
    tap(shown, first(shown.rootItem(), u"send-location"_s));
    QVERIFY(rig.w->waitUntil([&] { return sentLocations(*rig.w).size() == 1; }));
    const QJsonObject sent = sentLocations(*rig.w).first();
    QVERIFY(std::abs(sent["location"]["lat"].toDouble() - 48.8584) < 1e-9);
    QCOMPARE(sent["parent_seq"].toInt(), 12);
    QCOMPARE(sent["body"].toString(), QString());
  }

  // Pick mode: the place comes back; nothing is sent.
  void pickMode()
  {
    Rig rig;
    rig.location->granted = LocationService::Permission::DeniedForever;
    QmlOnScreen shown(*rig.w, sheetDocument(-1, true), {560, 760});
    QObject* model = modelOf(shown);
    QSignalSpy done(model, SIGNAL(done(QVariant)));
    QVERIFY(rig.w->waitUntil([&] { return model->property("canSend").toBool(); }));
    QMetaObject::invokeMethod(mapOf(shown), "moveTo", Q_ARG(double, 10.5), Q_ARG(double, 20.25),
                              Q_ARG(double, 14));
    tap(shown, first(shown.rootItem(), u"send-location"_s));
    QVERIFY(rig.w->waitUntil([&] { return done.count() == 1; }));
    const QVariantMap place = done[0][0].toMap();
    QVERIFY(std::abs(place.value(u"lat"_s).toDouble() - 10.5) < 1e-9);
    QVERIFY(std::abs(place.value(u"lng"_s).toDouble() - 20.25) < 1e-9);
    QTest::qWait(100);
    QVERIFY(sentLocations(*rig.w).isEmpty());
  }

  // After a failure the my-location button searches again: the error leaves, the chip shows
  // until the outcome.
  void searchAgain()
  {
    Rig rig;
    rig.location->outcomes = {LocationError::Kind::Failed,
                              Place{.lat = 35.7, .lng = 51.4, .accuracy = std::nullopt}};
    QmlOnScreen shown(*rig.w, sheetDocument(-1, false), {560, 760});
    QObject* model = modelOf(shown);
    QVERIFY(rig.w->waitUntil([&] { return !model->property("error").toString().isEmpty(); }));
    rig.location->hold = true;
    tap(shown, first(shown.rootItem(), u"location-me"_s));
    QVERIFY(rig.w->waitUntil([&] { return model->property("locating").toBool(); }));
    QVERIFY(model->property("error").toString().isEmpty());
    QVERIFY(first(shown.rootItem(), u"locatingChip"_s)->isVisible());
    emit rig.location->released();
    QVERIFY(rig.w->waitUntil([&] { return model->property("hasFix").toBool(); }));
    QVERIFY(!first(shown.rootItem(), u"locatingChip"_s)->isVisible());
    QCOMPARE(rig.location->searches, 2);
  }

  // The two ways in over the window's navigator: shareLocation sends the point under the pin
  // (answering the given message, or none from a keyboard key) and finishes when the sheet
  // closes; pickPlace answers the place and sends nothing; closing gives nothing either way.
  void waysIn_data()
  {
    QTest::addColumn<bool>("pick");
    QTest::addColumn<int>("parentSeq"); // negative: none
    QTest::addColumn<QString>("how");   // "send", "close" (the close button), "outside"
    QTest::newRow("share, answering 41") << false << 41 << u"send"_s;
    QTest::newRow("share from a key") << false << -1 << u"send"_s;
    QTest::newRow("share, cancelled") << false << 41 << u"close"_s;
    QTest::newRow("pick, chosen") << true << -1 << u"send"_s;
    QTest::newRow("pick, cancelled") << true << -1 << u"close"_s;
    QTest::newRow("pick, tapped outside") << true << -1 << u"outside"_s;
  }
  void waysIn()
  {
    QFETCH(bool, pick);
    QFETCH(int, parentSeq);
    QFETCH(QString, how);
    Rig rig;
    rig.location->outcomes = {Place{.lat = 35.7448, .lng = 51.3753, .accuracy = 30}};
    QmlOnScreen shown(*rig.w, kHost, {600, 820});
    Outcome out;
    open(rig.w->scope, pick, parentSeq >= 0 ? std::optional<qint64>(parentSeq) : std::nullopt, out);
    NavRoute* route = rig.w->navigator().top();
    QVERIFY(route);
    QCOMPARE(route->kind(), NavRoute::Kind::Sheet);
    QCOMPARE(route->name(), pick ? u"pickPlace"_s : u"shareLocation"_s);
    QCOMPARE(route->option(u"maxWidth"_s).toInt(), kLocationSheetWidth);
    QVERIFY(rig.w->waitUntil([&] {
      QQuickItem* send = shownItem(shown, u"send-location"_s);
      return send && send->isEnabled();
    }));
    // The sheet has slid in: its Send button has stood still inside the window for a while
    // (a loaded machine draws the slide slowly).
    QPointF last(-1, -1);
    QElapsedTimer still;
    still.start();
    QVERIFY(rig.w->waitUntil(
        [&] {
          QQuickItem* send = shownItem(shown, u"send-location"_s);
          const QPointF at = send->mapToScene(QPointF(send->width() / 2, send->height() / 2));
          if (at != last) {
            last = at;
            still.restart();
          }
          return still.elapsed() >= 150 &&
                 QRectF(QPointF(), QSizeF(shown.window.size())).contains(at);
        },
        15000));
    QVERIFY(!out.finished);
    if (how == u"send"_s)
      tap(shown, shownItem(shown, u"send-location"_s));
    else if (how == u"close"_s)
      tap(shown, shownItem(shown, u"locationClose"_s));
    else
      QTest::mouseClick(&shown.window, Qt::LeftButton, {}, QPoint(300, 20));
    QVERIFY(rig.w->waitUntil([&] { return out.finished; }));
    const QList<QJsonObject> sent = sentLocations(*rig.w);
    if (pick || how != u"send"_s) {
      QTest::qWait(100);
      QVERIFY(sent.isEmpty());
    }
    if (!pick && how == u"send"_s) {
      QCOMPARE(sent.size(), 1);
      QVERIFY(std::abs(sent[0]["location"]["lat"].toDouble() - 35.7448) < 1e-9);
      QVERIFY(std::abs(sent[0]["location"]["lng"].toDouble() - 51.3753) < 1e-9);
      if (parentSeq >= 0)
        QCOMPARE(sent[0]["parent_seq"].toInt(), parentSeq);
      else
        QVERIFY(sent[0]["parent_seq"].isNull());
    }
    QCOMPARE(out.place.has_value(), pick && how == u"send"_s);
    if (out.place) {
      QVERIFY(std::abs(out.place->lat - 35.7448) < 1e-9);
      QVERIFY(std::abs(out.place->lng - 51.3753) < 1e-9);
      QVERIFY(!out.place->accuracy); // the map's centre carries none
    }
  }

  // Dragged down by its title: the picking sheet goes once dragged past a third of its height
  // (nothing chosen) and springs back when let go before; the sending sheet stays wherever it
  // is let go. Shots of the sheets as the window shows them, before the drag.
  void dragAway_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<ThemeChoice>("theme");
    QTest::addColumn<bool>("pick");
    QTest::addColumn<int>("distance");
    QTest::addColumn<bool>("goes");
    QTest::newRow("pick, far, en light") << u"en"_s << ThemeChoice::light << true << 300 << true;
    QTest::newRow("pick, short, fa dark") << u"fa"_s << ThemeChoice::dark << true << 100 << false;
    QTest::newRow("share, far, fa light") << u"fa"_s << ThemeChoice::light << false << 300 << false;
    QTest::newRow("share, far, en dark") << u"en"_s << ThemeChoice::dark << false << 300 << false;
  }
  void dragAway()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    QFETCH(bool, pick);
    QFETCH(int, distance);
    QFETCH(bool, goes);
    Rig rig(language, theme);
    rig.location->granted = LocationService::Permission::DeniedForever;
    QmlOnScreen shown(*rig.w, kHost, {600, 820});
    Outcome out;
    open(rig.w->scope, pick, std::nullopt, out);
    QVERIFY(rig.w->waitUntil([&] {
      QQuickItem* send = shownItem(shown, u"send-location"_s);
      return send && send->isEnabled();
    }));
    QTest::qWait(400);
    keepScreenshot(
        shown.window.grabWindow(),
        u"location-sheet-%1-%2-%3"_s.arg(pick ? u"pick"_s : u"share"_s, language,
                                         theme == ThemeChoice::dark ? u"dark"_s : u"light"_s));
    QQuickItem* sheet = shownItem(shown, u"locationSheet"_s);
    QVERIFY(sheet);
    const QPointF top = sheet->mapToScene(QPointF(0, 0));
    // The sheet sits on the window's bottom edge, its top well inside the window.
    QVERIFY(top.y() > 100);
    QCOMPARE(qRound(top.y() + sheet->height()), 820);
    // Between the title and the close button.
    dragDown(shown.window, QPoint(300, qRound(top.y()) + 36), distance);
    if (goes) {
      QVERIFY(rig.w->waitUntil([&] { return out.finished; }));
      QVERIFY(!out.place);
    } else {
      QTest::qWait(500);
      QVERIFY(!out.finished);
      QCOMPARE(sheet->mapToScene(QPointF(0, 0)).y(), top.y()); // back where it was
      tap(shown, shownItem(shown, u"locationClose"_s));
      QVERIFY(rig.w->waitUntil([&] { return out.finished; }));
    }
    QVERIFY(sentLocations(*rig.w).isEmpty());
  }

  void shots()
  {
    QList<QImage> sheet;
    for (const ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
      for (const QString& language : {u"en"_s, u"fa"_s}) {
        {
          Rig rig(language, theme);
          rig.location->granted = LocationService::Permission::DeniedForever;
          QmlOnScreen shown(*rig.w, sheetDocument(-1, false), {560, 760});
          QVERIFY(rig.w->waitUntil([&] { return !modelOf(shown)->property("locating").toBool(); }));
          QTest::qWait(300);
          sheet << shown.window.grabWindow();
        }
        Rig rig(language, theme);
        rig.location->hold = true;
        QmlOnScreen shown(*rig.w, sheetDocument(-1, true), {560, 760});
        QTest::qWait(300);
        sheet << shown.window.grabWindow();
        emit rig.location->released();
      }
    }
    keepSheet(sheet, 4, u"location-sheet"_s);
  }
};

QUOREL_VIEW_TEST_MAIN(TestLocationSheet)
#include "tst_location_sheet.moc"
