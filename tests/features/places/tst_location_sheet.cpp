// The location sheet on screen with a location service of the test's own: a refused or
// missing position joins the hint line and leaves the default place, which is then sent; a
// position found moves the map there at zoom 16 and is sent with the answered message's seq;
// pick mode hands the place back and sends nothing; the my-location button searches again
// after a failure. Sheets with the error and with the search chip, in English and Persian,
// light and dark, kept to look at.

#include "base/preferences.h"
#include "demo_workspace.h"
#include "platform/location_service.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"
#include "ui/view_shots.h"

#include <QCoro/QCoroSignal>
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
