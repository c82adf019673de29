// The update screens: the pill's rule and screenshots of the update card and "What's new".

#include "await.h"
#include "core/secure_store.h"
#include "core/update/versions.h"
#include "data/session/session_notifier.h"
#include "data/update/update_notifier.h"
#include "features/update/update_view.h"
#include "test_server.h"
#include "ui/view_shots.h"
#include "window_fixture.h"

#include <QCryptographicHash>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

class TestUpdateViews : public QObject
{
  Q_OBJECT

  TestServer server_;
  QTemporaryDir dir_;

  // The scope of a signed-in window whose check found 26.8.0 with notes.
  void prepare(Scope& scope, bool withDigest)
  {
    const QString server = server_.baseUrl().toString();
    windowScope(scope, {}, server);
    scope.override(updateSettingsProvider,
                   std::make_unique<UpdateSettings>(loopbackUpdates(dir_, server)));
    QJsonObject entry;
    if (withDigest)
      entry.insert(u"sha256"_s, u"00"_s);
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
    server_.reply("GET", u"/files/26.8.0/"_s + platformAssetName(u"26.8.0"_s),
                  TestResponse::error(404, u"x"_s, u"x"_s));
    await(scope.read(updateProvider).check());
  }

private slots:
  void initTestCase() { QVERIFY(server_.listen()); }

  void pillRule()
  {
    Scope scope;
    scope.override(sharedPrefsProvider,
                   std::make_unique<SharedPrefs>(PrefsStore::open(dir_.filePath(u"pill.json"_s))));
    prepare(scope, true);
    UpdateView view;
    view.attach(scope);
    QCOMPARE(view.phase(), u"available"_s);
    QVERIFY(!view.pillVisible()); // the background download failed quietly
    await(scope.read(updateProvider).downloadAndInstall());
    QVERIFY(view.failed());
    QVERIFY(view.pillVisible());
    QCOMPARE(view.percent(), 0);
    QCOMPARE(view.notes().size(), 1);
    QCOMPARE(view.notes().first().toMap().value(u"sections"_s).toList().size(), 3);
  }

  void shots()
  {
    const QString file = QFINDTESTDATA("UpdateSample.qml");
    QList<QImage> sheet;
    for (const QString& language : {u"fa"_s, u"en"_s}) {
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
