// The update screens: the pill's rule and screenshots of the update card and "What's new".

#include "account/session_notifier.h"
#include "await.h"
#include "features/promos/qml/promos_model.h"
#include "features/update/qml/update_model.h"
#include "features/update/update_notifier.h"
#include "features/update/versions.h"
#include "loopback_updates.h"
#include "platform/secure_store.h"
#include "test_server.h"
#include "ui/view_shots.h"

#include <QCryptographicHash>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

// Runs the update pill, the update card, the release notes and the promotions against a loopback
// server. prepare() registers the server's answers and waits for one check, after which a test
// looks at the result through a model or through a QML sample view. The server has to listen
// before that, since prepare() builds its addresses from the base URL. The server and the
// temporary directory are shared by the tests, so each test sets the replies it relies on before
// it looks at anything.
class TestUpdateViews : public QObject
{
  Q_OBJECT

  TestServer server_;
  QTemporaryDir dir_;

  // The scope of a signed-in window whose check found 26.8.0 with notes.
  void prepare(Scope& scope, bool withDigest)
  {
    const QString server = server_.baseUrl().toString();
    updateWindow(scope, {}, server);
    // In place before updateProvider is read below. loopbackUpdates gives the running build as
    // 26.7.0, so the 26.8.0 announced here is newer.
    scope.override(updateSettingsProvider,
                   std::make_unique<UpdateSettings>(loopbackUpdates(dir_, server)));
    QJsonObject entry;
    // Without a digest the file is still listed, but its entry is an empty object.
    if (withDigest)
      entry.insert(u"sha256"_s, u"00"_s);
    // One release with three "###" headings: pillRule() relies on this giving 1 note with 3
    // sections.
    server_.replyJson(
        "GET", u"/api/v1/app/release"_s, 200,
        QJsonObject{
            {u"base"_s, server + u"/files"_s},
            {u"latest"_s,
             QJsonObject{{u"version"_s, u"26.8.0"_s},
                         {u"files"_s, QJsonObject{{platformAssetName(u"26.8.0"_s), entry}}}}},
            {u"changelog"_s,
             u"## [26.8.0] - 2026-08-01\n### Added\n- Stories in groups\n- **Bold** way to pin "
             u"chats\n"
             "### Changed\n- Quieter notifications\n### Fixed\n- Voice notes on slow links\n"_s}});
    // The path is the base "/files", the version and the asset name. It answers 404, so a download
    // of this file fails and the tests reach the failed state without an installer.
    server_.reply("GET", u"/files/26.8.0/"_s + platformAssetName(u"26.8.0"_s),
                  TestResponse::error(404, u"x"_s, u"x"_s));
    // Waits for the check to end, so callers start from its result.
    await(scope.read(updateProvider).check());
  }

private slots:
  void initTestCase() { QVERIFY(server_.listen()); }

  // An available version alone does not show the pill; a download that was asked for and failed
  // does.
  void pillRule()
  {
    Scope scope;
    scope.override(sharedPrefsProvider,
                   std::make_unique<SharedPrefs>(PrefsStore::open(dir_.filePath(u"pill.json"_s))));
    prepare(scope, true);
    // Declared after the scope, so it is destroyed before the scope it is attached to.
    UpdateModel view;
    view.attach(scope);
    QCOMPARE(view.phase(), u"available"_s);
    QVERIFY(!view.pillVisible()); // the background download failed quietly
    // The same 404 as in the background, but this time the download was requested, so the failure
    // shows.
    await(scope.read(updateProvider).downloadAndInstall());
    QVERIFY(view.failed());
    QVERIFY(view.pillVisible());
    QCOMPARE(view.percent(), 0);
    QCOMPARE(view.notes().size(), 1);
    QCOMPARE(view.notes().first().toMap().value(u"sections"_s).toList().size(), 3);
  }

  // The pill makes its card at the first tap, opens it, and opens the same card again later.
  void pillOpensItsCard()
  {
    auto host = showView(QFINDTESTDATA("UpdateSample.qml"), ThemeChoice::light, u"en"_s,
                         [&](Scope& scope) { prepare(scope, true); });
    QVERIFY(host);
    // The failed download makes the pill visible, as in pillRule(); without it there would be
    // nothing to tap.
    await(host->scope.read(updateProvider).downloadAndInstall());
    auto* pill = host->item()->findChild<QQuickItem*>(u"pill"_s);
    QVERIFY(pill);
    QTRY_VERIFY(pill->isVisible() && pill->width() > 0);
    QVERIFY(!pill->property("card").value<QObject*>());
    // Works out the centre at each tap, so a pill that has moved or changed width in between is
    // still hit.
    const auto tap = [&] {
      const QPointF centre = pill->mapToScene(QPointF(pill->width() / 2, pill->height() / 2));
      QTest::mouseClick(host->window.get(), Qt::LeftButton, {}, centre.toPoint());
    };
    tap();
    QObject* card = nullptr;
    // The inner parentheses mark an intended assignment. It is retried until the property holds a
    // card, and the pointer is kept for the comparison at the end.
    QTRY_VERIFY((card = pill->property("card").value<QObject*>()));
    QTRY_VERIFY(card->property("opened").toBool());
    QMetaObject::invokeMethod(card, "close");
    // Without this wait the next check of "opened" could pass on what the first tap left behind.
    QTRY_VERIFY(!card->property("visible").toBool());
    tap();
    QTRY_VERIFY(card->property("opened").toBool());
    QCOMPARE(pill->property("card").value<QObject*>(), card);
  }

  // Banners and popups are made from their files only once the server has some; the popups
  // show one at a time, the next once the first is closed.
  void promotionsShowOnDemand_data()
  {
    QTest::addColumn<bool>("withPromos");
    QTest::newRow("none") << false;
    QTest::newRow("a banner and two popups") << true;
  }

  void promotionsShowOnDemand()
  {
    QFETCH(bool, withPromos);
    // The call is static, so the record it clears belongs to no single model; a row must not
    // depend on popups that an earlier one showed.
    PromosModel::resetShownPopups();
    const QJsonObject banner{{u"id"_s, 1},
                             {u"title"_s, u"Stories in groups"_s},
                             {u"link_url"_s, u"/rooms/5"_s},
                             {u"button_text"_s, u"Open"_s}};
    // Not dismissible, yet the test can close it below because it calls "close" directly.
    const QJsonObject first{{u"id"_s, 7},
                            {u"title"_s, u"Quieter notifications"_s},
                            {u"body"_s, u"Choose what rings."_s},
                            {u"dismissible"_s, false}};
    const QJsonObject second{{u"id"_s, 8}, {u"title"_s, u"Voice notes"_s}};
    server_.replyJson("GET", u"/api/v1/promos"_s, 200,
                      withPromos
                          ? QJsonObject{{u"banners"_s, QJsonArray{banner}},
                                        {u"popups"_s, QJsonArray{first, second}}}
                          : QJsonObject{{u"banners"_s, QJsonArray{}}, {u"popups"_s, QJsonArray{}}});
    server_.replyJson("POST", u"/api/v1/promos/<id>/event"_s, 200, QJsonObject{});
    auto host =
        showView(QFINDTESTDATA("PromoSample.qml"), ThemeChoice::light, u"en"_s,
                 [&](Scope& scope) { updateWindow(scope, {}, server_.baseUrl().toString()); });
    QVERIFY(host);
    auto* banners = host->item()->findChild<QQuickItem*>(u"banners"_s);
    QVERIFY(banners);
    if (!withPromos) {
      // Nothing signals that there are no promotions, so a fixed wait gives the reply time to
      // arrive before checking that nothing was made.
      QTest::qWait(200);
      QCOMPARE(banners->height(), 0.0);
      QVERIFY(!host->item()->findChild<QQuickItem*>(u"promoDialog"_s));
      return;
    }
    QTRY_VERIFY(banners->height() >= 40);
    QQuickItem* dialog = nullptr;
    // Looked up again on each try, since the dialog does not exist until the popups have arrived.
    QTRY_VERIFY((dialog = host->item()->findChild<QQuickItem*>(u"promoDialog"_s)));
    QTRY_VERIFY(dialog->property("showing").toBool());
    QCOMPARE(dialog->property("promo").toMap().value(u"id"_s).toInt(), 7);
    QTest::qWait(300);
    const QImage shot = host->window->grabWindow();
    QVERIFY(!shot.isNull());
    keepScreenshot(shot, u"promotions_en"_s);

    auto* popup = dialog->findChild<QObject*>(u"promoPopup"_s);
    QVERIFY(popup);
    QMetaObject::invokeMethod(popup, "close");
    // Closing popup 7 moves the same dialog on to 8, the server's order.
    QTRY_COMPARE(dialog->property("promo").toMap().value(u"id"_s).toInt(), 8);
    QTRY_VERIFY(dialog->property("showing").toBool());
  }

  void shots()
  {
    const QString file = QFINDTESTDATA("UpdateSample.qml");
    QList<QImage> sheet;
    for (const QString& language : {u"fa"_s, u"en"_s}) {
      // Each name is also the objectName looked up in the sample and part of the image name:
      // "card" in "fa" gives update_card_fa. Two languages by two screens make 4 images.
      for (const QString& show : {u"card"_s, u"whatsNew"_s}) {
        auto host = showView(file, ThemeChoice::light, language,
                             [&](Scope& scope) { prepare(scope, show == u"card"_s); });
        QVERIFY(host);
        QMetaObject::invokeMethod(host->item()->findChild<QObject*>(show), "open");
        QTest::qWait(400);
        const QImage shot = host->window->grabWindow();
        QVERIFY(!shot.isNull());
        keepScreenshot(shot, u"update_%1_%2"_s.arg(show, language));
        sheet << shot;
      }
    }
    keepSheet(sheet, 4, u"update_sheet"_s);
  }
};

QUOREL_VIEW_TEST_MAIN(TestUpdateViews)
#include "tst_update_views.moc"
