// Promotions against the loopback server: loading, reloads, the link rule, and the view,
// click and dismiss events.

#include "account/session_notifier.h"
#include "await.h"
#include "base/prefs_store.h"
#include "features/promos/promo_link.h"
#include "features/promos/promos.h"
#include "features/promos/qml/promos_model.h"
#include "features/update/loopback_updates.h"
#include "platform/secure_store.h"
#include "test_server.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

Q_DECLARE_METATYPE(quorel::PromoLink)

class TestPromos : public QObject
{
  Q_OBJECT

  TestServer server_;
  QTemporaryDir dir_;
  std::unique_ptr<Scope> scope_;
  FakeClock* clock_ = nullptr;

  QString base() const { return server_.baseUrl().toString(); }

  QJsonObject promo(int id, const QJsonObject& extra = {}) const
  {
    QJsonObject o{{u"id"_s, id}, {u"title"_s, u"Promo %1"_s.arg(id)}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
      o.insert(it.key(), it.value());
    return o;
  }

  void offer(const QJsonArray& banners, const QJsonArray& popups = {})
  {
    server_.replyJson("GET", u"/api/v1/promos"_s, 200,
                      QJsonObject{{u"banners"_s, banners}, {u"popups"_s, popups}});
  }

  PromosNotifier& promos(bool signedIn = true)
  {
    scope_ = std::make_unique<Scope>();
    clock_ = &updateWindow(*scope_, dir_.filePath(u"prefs.json"_s), base(), signedIn);
    return scope_->read(promosProvider);
  }

  QStringList events() const
  {
    QStringList out;
    for (const TestRequest& r : server_.requests()) {
      if (r.method == "POST" && r.path.startsWith(u"/api/v1/promos/"_s))
        out << r.path.section(u'/', 4, 4) + u":"_s + r.jsonObject().value(u"event"_s).toString();
    }
    return out;
  }

private slots:
  void initTestCase() { QVERIFY(server_.listen()); }

  void init()
  {
    server_.clearRoutes();
    server_.clearRequests();
    server_.replyJson("POST", u"/api/v1/promos/<id>/event"_s, 200, QJsonObject{});
    PromosModel::resetShownPopups();
  }

  void cleanup() { scope_.reset(); }

  void linkRule_data()
  {
    QTest::addColumn<QString>("link");
    QTest::addColumn<PromoLink>("expected");
    QTest::newRow("empty") << u"  "_s << PromoLink{};
    QTest::newRow("in-app") << u" /rooms/12 "_s << PromoLink{PromoLink::InApp, u"/rooms/12"_s};
    QTest::newRow("protocol-relative") << u"//evil.example/x"_s << PromoLink{};
    QTest::newRow("backslash host") << u"/\\evil.example"_s << PromoLink{};
    QTest::newRow("https") << u"https://quorel.example/a?b=1"_s
                           << PromoLink{PromoLink::External, u"https://quorel.example/a?b=1"_s};
    QTest::newRow("http") << u"http://x.org"_s << PromoLink{PromoLink::External, u"http://x.org"_s};
    QTest::newRow("javascript") << u"javascript:alert(1)"_s << PromoLink{};
    QTest::newRow("file") << u"file:///etc/passwd"_s << PromoLink{};
    QTest::newRow("no scheme") << u"quorel.example"_s << PromoLink{};
  }

  void linkRule()
  {
    QFETCH(QString, link);
    QFETCH(PromoLink, expected);
    QCOMPARE(promoLinkTarget(link), expected);
  }

  void readsPromotions()
  {
    const Promo p = Promo::fromJson(QJsonObject{{u"id"_s, 3},
                                                {u"image_url"_s, u"/files/a.png"_s},
                                                {u"dismissible"_s, false},
                                                {u"reshow"_s, u"yes"_s}},
                                    u"https://s.example"_s);
    QCOMPARE(p.kind, u"banner"_s);
    QCOMPARE(p.color, u"#E53935"_s);
    QCOMPARE(p.imageUrl, u"https://s.example/files/a.png"_s);
    QVERIFY(!p.dismissible);
    QVERIFY(!p.reshow);
    QVERIFY(p.active);
  }

  void signedOutIsEmptyAndQuiet()
  {
    offer({promo(1)});
    PromosNotifier& n = promos(false);
    QVERIFY(n.value());
    QVERIFY(n.value()->banners.isEmpty());
    n.report(1, u"view"_s);
    QTest::qWait(50);
    QVERIFY(server_.requests().isEmpty());
  }

  void loadsAndReloadsEveryTwoMinutes()
  {
    offer({promo(1)});
    PromosNotifier& n = promos();
    QTRY_VERIFY(n.value() && n.value()->banners.size() == 1);
    server_.reply("GET", u"/api/v1/promos"_s, TestResponse::error(500, u"x"_s, u"x"_s));
    clock_->advance(PromosNotifier::reloadMs);
    QTRY_COMPARE(server_.requestsTo("GET", u"/api/v1/promos"_s).size(), 2);
    QTest::qWait(50);
    QCOMPARE(n.value()->banners.size(), 1); // a failed reload keeps the value
    offer({promo(1), promo(2)});
    clock_->advance(PromosNotifier::reloadMs);
    QTRY_COMPARE(n.value()->banners.size(), 2);
  }

  void bannersReportViewClickAndDismiss()
  {
    offer({promo(1, {{u"link_url"_s, u"/rooms/5"_s}}), promo(2, {{u"reshow"_s, true}})});
    promos();
    PromosModel view;
    QSignalSpy navigate(&view, &PromosModel::navigate);
    view.attach(*scope_);
    QTRY_COMPARE(view.banners().size(), 2);
    QTRY_COMPARE(events(), (QStringList{u"1:view"_s, u"2:view"_s}));

    view.openLink(1);
    QCOMPARE(navigate.size(), 1);
    QCOMPARE(navigate.first().first().toString(), u"/rooms/5"_s);
    view.dismiss(1);
    QCOMPARE(view.banners().size(), 1);
    view.dismiss(2); // reshow: dismissed here, no event
    QVERIFY(view.banners().isEmpty());
    QTRY_COMPARE(events(), (QStringList{u"1:view"_s, u"2:view"_s, u"1:click"_s, u"1:dismiss"_s}));
    QTest::qWait(50);
    QCOMPARE(events().size(), 4);

    // A reload does not bring closed banners back nor report them again.
    scope_->read(promosProvider).refresh();
    QTest::qWait(100);
    QVERIFY(view.banners().isEmpty());
    QCOMPARE(events().size(), 4);
  }

  void popupsShowOncePerProcess()
  {
    offer({}, {promo(7, {{u"dismissible"_s, false}}), promo(8)});
    promos();
    PromosModel view;
    view.attach(*scope_);
    QTRY_VERIFY(view.popupsWaiting());
    const QVariantMap first = view.takePopup().toMap();
    QCOMPARE(first.value(u"id"_s).toLongLong(), 7);
    QCOMPARE(first.value(u"dismissible"_s).toBool(), false);
    view.popupClosed(7);
    QCOMPARE(view.takePopup().toMap().value(u"id"_s).toLongLong(), 8);
    view.popupClosed(8);
    QVERIFY(!view.popupsWaiting());
    QVERIFY(view.takePopup().isNull());
    QTRY_COMPARE(events(), (QStringList{u"7:view"_s, u"7:dismiss"_s, u"8:view"_s, u"8:dismiss"_s}));

    PromosModel other; // another window of the process
    other.attach(*scope_);
    QVERIFY(other.takePopup().isNull());
  }
};

QTEST_MAIN(TestPromos)
#include "tst_promos.moc"
