// Promotions against the loopback server: loading, reloads, the link rule, and the view,
// click and dismiss events.

#include "account/session_notifier.h"
#include "await.h"
#include "base/prefs_store.h"
#include "features/promos/promo_link.h"
#include "features/promos/promos.h"
#include "features/promos/qml/promos_model.h"
#include "features/promos/qml/sponsor_model.h"
#include "features/update/loopback_updates.h"
#include "kit/router.h"
#include "platform/secure_store.h"
#include "test_server.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

// Drives the promotions notifier and the two view models built on it against a loopback server,
// and judges them by the value they publish and by the requests the server logged. A test first
// sets the reply with offer(), then calls promos() to build a fresh scope, and waits for the load,
// which arrives asynchronously. Views attach to that same scope, so they share one notifier and
// its dismissals. events() turns the server's log into short strings to compare. The metatype
// declaration lets a PromoLink travel as a column of a test table.
Q_DECLARE_METATYPE(quorel::PromoLink)

class TestPromos : public QObject
{
  Q_OBJECT

  TestServer server_;
  // Lives as long as the test object, so each scope built by promos() is given the same prefs.json
  // path.
  QTemporaryDir dir_;
  std::unique_ptr<Scope> scope_;
  // Null until promos() runs, which sets it together with scope_. Tests that advance time must
  // call promos() first.
  FakeClock* clock_ = nullptr;

  QString base() const { return server_.baseUrl().toString(); }

  // The extras go in last and insert() replaces an existing key, so a test can spoil a default:
  // promo(2, {{"title", 5}}) has the number 5 for its title instead of "Promo 2".
  QJsonObject promo(int id, const QJsonObject& extra = {}) const
  {
    QJsonObject o{{u"id"_s, id}, {u"title"_s, u"Promo %1"_s.arg(id)}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
      o.insert(it.key(), it.value());
    return o;
  }

  // Sets the whole reply, not a part of it: offer({}, {}, promo(5)) also empties the banners and
  // popups. It replaces the standing answer, so calling it again in mid-test changes what the next
  // reload finds.
  void offer(const QJsonArray& banners, const QJsonArray& popups = {},
             const QJsonValue& sponsor = QJsonValue::Null)
  {
    server_.replyJson(
        "GET", u"/api/v1/promos"_s, 200,
        QJsonObject{{u"banners"_s, banners}, {u"popups"_s, popups}, {u"sponsor"_s, sponsor}});
  }

  // Each call replaces the scope, and with it the notifier and its dismissals. The returned
  // reference belongs to scope_ and ends with it. The first load is still under way on return, so
  // signed-in tests wait for value() before they look inside.
  PromosNotifier& promos(bool signedIn = true)
  {
    scope_ = std::make_unique<Scope>();
    clock_ = &updateWindow(*scope_, dir_.filePath(u"prefs.json"_s), base(), signedIn);
    return scope_->read(promosProvider);
  }

  // Lists the promotion events in the order the server logged them. The path
  // "/api/v1/promos/1/event" splits at the slashes into an empty section 0, then api, v1, promos,
  // and the id as section 4. With the body's event "view" that gives "1:view".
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

  // The server outlives the single test, so its routes and log are emptied here; otherwise
  // events() and the request counts would include those of the test before. The event route
  // answers 200 unless a test replaces it.
  void init()
  {
    server_.clearRoutes();
    server_.clearRequests();
    server_.replyJson("POST", u"/api/v1/promos/<id>/event"_s, 200, QJsonObject{});
    // Shown popups are remembered for the process, not for the scope, so a new scope alone would
    // not make an id already shown come up again.
    PromosModel::resetShownPopups();
  }

  // Runs after the test function has returned, so view models that are its locals are gone before
  // the scope they were attached to.
  void cleanup() { scope_.reset(); }

  void linkRule_data()
  {
    QTest::addColumn<QString>("link");
    QTest::addColumn<PromoLink>("expected");
    // Spaces are trimmed before the link is judged, so this one counts as empty and leads nowhere.
    QTest::newRow("empty") << u"  "_s << PromoLink{};
    QTest::newRow("in-app") << u" /rooms/12 "_s << PromoLink{PromoLink::InApp, u"/rooms/12"_s};
    // A leading slash alone does not make a link in-app: two slashes start a host name, and the
    // link would leave the app.
    QTest::newRow("protocol-relative") << u"//evil.example/x"_s << PromoLink{};
    // The C++ literal holds one backslash. Many URL readers take it for a slash, which would make
    // this the protocol-relative case again.
    QTest::newRow("backslash host") << u"/\\evil.example"_s << PromoLink{};
    // An external link comes back as given, query included.
    QTest::newRow("https") << u"https://quorel.example/a?b=1"_s
                           << PromoLink{PromoLink::External, u"https://quorel.example/a?b=1"_s};
    QTest::newRow("http") << u"http://x.org"_s << PromoLink{PromoLink::External, u"http://x.org"_s};
    QTest::newRow("javascript") << u"javascript:alert(1)"_s << PromoLink{};
    QTest::newRow("file") << u"file:///etc/passwd"_s << PromoLink{};
    // With neither a leading slash nor http or https there is nothing to tell a path from a host,
    // so the link is refused, not completed.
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
    // The keys left out matter as much as those given: kind, colour and active come from the
    // defaults. The text "yes" is not the boolean true, so reshow stays false.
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

  void promoReadingRules_data()
  {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("read"); // kind colour textColour dismissible reshow active weight
                                       // image, or "format" for a failed record
    QTest::newRow("defaults") << QJsonObject{} << u"banner #E53935 #FFFFFF yes no yes 1 -"_s;
    // A null is read as a missing key, so this row expects the same text as the defaults row.
    QTest::newRow("nulls are defaults") << QJsonObject{{"kind", QJsonValue::Null},
                                                       {"color", QJsonValue::Null},
                                                       {"dismissible", QJsonValue::Null},
                                                       {"weight", QJsonValue::Null},
                                                       {"image_url", QJsonValue::Null}}
                                        << u"banner #E53935 #FFFFFF yes no yes 1 -"_s;
    QTest::newRow("as given") << QJsonObject{{"kind", "popup"},
                                             {"color", "#000000"},
                                             {"text_color", "#111111"},
                                             {"dismissible", false},
                                             {"reshow", true},
                                             {"active", false},
                                             {"weight", 4},
                                             {"image_url", "https://cdn.example/p.png"}}
                              << u"popup #000000 #111111 no yes no 4 https://cdn.example/p.png"_s;
    // Flags of a wrong type fall back to their defaults instead of failing the record. Only a real
    // false clears dismissible and active, so "no" and 0 leave them on, and only a real true sets
    // reshow.
    QTest::newRow("dismissible only cleared by false")
        << QJsonObject{{"dismissible", "no"}, {"active", 0}, {"reshow", "yes"}}
        << u"banner #E53935 #FFFFFF yes no yes 1 -"_s;
    // An empty address means no picture. Joining it to the base would give the server's own
    // address as an image.
    QTest::newRow("a picture without its address")
        << QJsonObject{{"image_url", ""}} << u"banner #E53935 #FFFFFF yes no yes 1 -"_s;
    // The path has no leading slash, so the join has to supply one.
    QTest::newRow("a picture on the server")
        << QJsonObject{{"image_url", "files/p.png"}}
        << u"banner #E53935 #FFFFFF yes no yes 1 https://s.example/files/p.png"_s;
    // From here on the wrong type fails the record. Texts, ids, counts and the nested room are
    // strict where the flags above are lenient.
    QTest::newRow("a title that is a number") << QJsonObject{{"title", 5}} << u"format"_s;
    QTest::newRow("a kind that is a number") << QJsonObject{{"kind", 1}} << u"format"_s;
    QTest::newRow("an id of text") << QJsonObject{{"id", "3"}} << u"format"_s;
    QTest::newRow("a weight that is no integer") << QJsonObject{{"weight", 2.5}} << u"format"_s;
    QTest::newRow("a room id of text") << QJsonObject{{"room_id", "26"}} << u"format"_s;
    QTest::newRow("views of text") << QJsonObject{{"views", "9"}} << u"format"_s;
    QTest::newRow("a room that is no record") << QJsonObject{{"room", "26"}} << u"format"_s;
  }

  void promoReadingRules()
  {
    QFETCH(QJsonObject, json);
    QFETCH(QString, read);
    // Both ways out compare with the same column, so neither can pass by accident. A record that
    // should fail but is read gives a line of values that differs from "format"; one that should
    // be read but throws compares "format" with its expected values.
    try {
      const Promo p = Promo::fromJson(json, u"https://s.example"_s);
      const QString yes = u"yes"_s, no = u"no"_s;
      QCOMPARE(
          QStringList({p.kind, p.color, p.textColor, p.dismissible ? yes : no, p.reshow ? yes : no,
                       p.active ? yes : no, QString::number(p.weight), p.imageUrl.value_or(u"-"_s)})
              .join(u' '),
          read);
    } catch (const ApiError& e) {
      QCOMPARE(e.kind(), ApiError::Kind::Format);
      QCOMPARE(u"format"_s, read);
    }
  }

  void promosReadingRules_data()
  {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("read"); // banners popups sponsor rotation, or "format"
    QTest::newRow("empty") << QJsonObject{} << u"0 0 - -"_s;
    QTest::newRow("lists, a sponsor, a rotation")
        << QJsonObject{{"banners", QJsonArray{QJsonObject{{"id", 1}}, QJsonObject{{"id", 2}}}},
                       {"popups", QJsonArray{QJsonObject{{"id", 3}}}},
                       {"sponsor", QJsonObject{{"id", 4}, {"kind", "sponsor"}}},
                       {"next_rotation_at", "2024-05-01T10:00:00Z"}}
        << u"2 1 4 2024-05-01T10:00:00Z"_s;
    // An unreadable date counts as no rotation and does not cost the rest of the reply, unlike the
    // malformed lists below.
    QTest::newRow("a rotation that is no date")
        << QJsonObject{{"next_rotation_at", "soon"}, {"sponsor", QJsonValue::Null}} << u"0 0 - -"_s;
    QTest::newRow("banners that are no list")
        << QJsonObject{{"banners", QJsonObject{{"id", 1}}}} << u"format"_s;
    // The first banner is fine, yet the reply fails as a whole; bad entries are not skipped.
    QTest::newRow("a banner that is no record")
        << QJsonObject{{"banners", QJsonArray{QJsonObject{{"id", 1}}, 2}}} << u"format"_s;
    QTest::newRow("a sponsor that is no record") << QJsonObject{{"sponsor", 4}} << u"format"_s;
    QTest::newRow("one bad popup fails them all")
        << QJsonObject{{"popups", QJsonArray{QJsonObject{{"id", 3}}, QJsonObject{{"body", 1}}}}}
        << u"format"_s;
  }

  void promosReadingRules()
  {
    QFETCH(QJsonObject, json);
    QFETCH(QString, read);
    try {
      const Promos p = Promos::fromJson(json, u"https://s.example"_s);
      // The time is turned to UTC before printing, so the expected text does not depend on the
      // time zone of the machine.
      QCOMPARE(
          QStringList({QString::number(p.banners.size()), QString::number(p.popups.size()),
                       p.sponsor ? QString::number(p.sponsor->id) : u"-"_s,
                       p.nextRotationAt ? p.nextRotationAt->toUTC().toString(Qt::ISODate) : u"-"_s})
              .join(u' '),
          read);
    } catch (const ApiError& e) {
      QCOMPARE(e.kind(), ApiError::Kind::Format);
      QCOMPARE(u"format"_s, read);
    }
  }

  void aBadReplyKeepsThePromotions()
  {
    offer({promo(1)});
    PromosNotifier& n = promos();
    QTRY_VERIFY(n.value() && n.value()->banners.size() == 1);
    // The first banner would be readable alone, but the number as the second one's title fails the
    // whole reply. Had the bad entry been skipped the size would still be 1, so
    // promosReadingRules() is what tells those two cases apart.
    server_.replyJson(
        "GET", u"/api/v1/promos"_s, 200,
        QJsonObject{{u"banners"_s, QJsonArray{promo(1), promo(2, {{u"title"_s, 5}})}}});
    await(n.refresh());
    QCOMPARE(n.value()->banners.size(), 1);
    QCOMPARE(n.value()->banners.first().id, 1);
  }

  void closeHidesForTheRun_data()
  {
    QTest::addColumn<bool>("reshow");
    QTest::addColumn<QStringList>("events");
    // A promotion that may not come back is reported to the server as dismissed. One with reshow
    // set is hidden locally and nothing is sent.
    QTest::newRow("not to come back") << false << QStringList{u"1:dismiss"_s};
    QTest::newRow("may come back") << true << QStringList{};
  }

  void closeHidesForTheRun()
  {
    QFETCH(bool, reshow);
    QFETCH(QStringList, events);
    offer({promo(1, {{u"reshow"_s, reshow}}), promo(2)});
    PromosNotifier& n = promos();
    QTRY_VERIFY(n.value() && n.value()->banners.size() == 2);
    // Connected after the load has finished, so that the load's own signal is not counted.
    QSignalSpy changed(&n, &PromosNotifier::changed);
    n.close(n.value()->banners.first());
    QCOMPARE(changed.size(), 1); // published again: the views drop it
    QVERIFY(n.isDismissed(1));
    QVERIFY(!n.isDismissed(2));
    // One row expects no event at all, which can't be waited for. The pause gives a wrong one time
    // to arrive.
    QTest::qWait(100);
    // The local column events hides the method of that name, hence this->.
    QCOMPARE(this->events(), events);
    // The server still offers promotion 1, so the reply brings it again and only the notifier's
    // own record of dismissals keeps it closed.
    await(n.refresh());
    QVERIFY(n.isDismissed(1)); // a reload does not bring it back
  }

  void aFailingEventIsIgnored()
  {
    offer({promo(1)});
    // Takes the place of the 200 answer that init() set for events.
    server_.reply("POST", u"/api/v1/promos/<id>/event"_s, TestResponse::error(500, u"x"_s, u"x"_s));
    PromosNotifier& n = promos();
    QTRY_VERIFY(n.value() && n.value()->banners.size() == 1);
    QSignalSpy changed(&n, &PromosNotifier::changed);
    n.report(1, u"view"_s);
    QVERIFY(server_.waitForRequest("POST", u"/api/v1/promos/1/event"_s));
    // waitForRequest() tells that the request has arrived, not that its 500 has been handled, so
    // the test waits a little longer before checking that nothing changed.
    QTest::qWait(50);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(n.value()->banners.size(), 1);
  }

  void signedOutIsEmptyAndQuiet()
  {
    offer({promo(1)});
    PromosNotifier& n = promos(false);
    // Checked without waiting: signed out, the empty value is there at once because no request has
    // to be answered first.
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
    // Moves the fake clock by one reload interval, so the test does not wait in real time.
    clock_->advance(PromosNotifier::reloadMs);
    // Two requests are the first load and the timed reload. The pause that follows lets the 500
    // reach the notifier before the old value is checked.
    QTRY_COMPARE(server_.requestsTo("GET", u"/api/v1/promos"_s).size(), 2);
    QTest::qWait(50);
    QCOMPARE(n.value()->banners.size(), 1); // a failed reload keeps the value
    // A second interval shows that the failure did not stop the timer.
    offer({promo(1), promo(2)});
    clock_->advance(PromosNotifier::reloadMs);
    QTRY_COMPARE(n.value()->banners.size(), 2);
  }

  void anOlderReloadFinishingLastDoesNotWin()
  {
    offer({promo(1)});
    PromosNotifier& n = promos();
    QTRY_VERIFY(n.value() && n.value()->banners.size() == 1);
    // The first reload is answered late with what the server offered before; the second at
    // once with what it offers now.
    bool release = false;
    // The test relies on the once() reply registered last being used first. The held promo(2)
    // below therefore goes to the older reload and promo(3) to the newer one; swapped, the newer
    // reload would wait for a release that comes after it.
    server_.once("GET", u"/api/v1/promos"_s,
                 TestResponse::json(200, QJsonObject{{u"banners"_s, QJsonArray{promo(3)}}}));
    server_.once("GET", u"/api/v1/promos"_s,
                 TestResponse::json(200, QJsonObject{{u"banners"_s, QJsonArray{promo(2)}}})
                     .heldUntil([&release] { return release; }));
    // The task starts on the call and is kept, so that it can be awaited once its reply is
    // released.
    QCoro::Task<> older = n.refresh();
    // The count reaches two with the first load and the older reload. Waiting for it here makes
    // sure the older request has taken the held reply before the newer one is sent.
    QTRY_COMPARE(server_.requestsTo("GET", u"/api/v1/promos"_s).size(), 2);
    await(n.refresh());
    QCOMPARE(n.value()->banners.first().id, 3);
    release = true;
    await(std::move(older));
    // The older reply, with promo 2, has now arrived last. The value must still be 3, so order of
    // asking decides and not order of arrival.
    QCOMPARE(n.value()->banners.first().id, 3);
  }

  void signingOutEmptiesThem()
  {
    offer({promo(1)});
    PromosNotifier& n = promos();
    QTRY_VERIFY(n.value() && n.value()->banners.size() == 1);
    await(scope_->read(sessionProvider).logout());
    QTRY_VERIFY(n.value() && n.value()->banners.isEmpty());
    // Still the one request of the first load: signing out empties the value locally and does not
    // ask the server.
    QCOMPARE(server_.requestsTo("GET", u"/api/v1/promos"_s).size(), 1);
  }

  void bannersReportViewClickAndDismiss()
  {
    offer({promo(1, {{u"link_url"_s, u"/rooms/5"_s}}), promo(2, {{u"reshow"_s, true}})});
    promos();
    PromosModel view;
    // Connected before attach() so that no signal from the view can be missed.
    QSignalSpy navigate(&view, &PromosModel::navigate);
    view.attach(*scope_);
    QTRY_COMPARE(view.banners().size(), 2);
    // Attaching is enough to report a view for each banner, in the server's order.
    QTRY_COMPARE(events(), (QStringList{u"1:view"_s, u"2:view"_s}));

    // The view is given the promotion's id. It reports the click and emits the path; going there
    // is left to whoever listens to navigate.
    view.openLink(1);
    QCOMPARE(navigate.size(), 1);
    QCOMPARE(navigate.first().first().toString(), u"/rooms/5"_s);
    view.dismiss(1);
    QCOMPARE(view.banners().size(), 1);
    view.dismiss(2); // reshow: dismissed here, no event
    QVERIFY(view.banners().isEmpty());
    QTRY_COMPARE(events(), (QStringList{u"1:view"_s, u"2:view"_s, u"1:click"_s, u"1:dismiss"_s}));
    // The awaited list may be complete before a stray event for promotion 2 arrives, so the count
    // is checked again after a pause.
    QTest::qWait(50);
    QCOMPARE(events().size(), 4);

    // A reload does not bring closed banners back nor report them again.
    scope_->read(promosProvider).refresh();
    // The refresh above is started but not awaited, so this pause covers its reply and any event
    // that might follow it.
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
    // Popups come in the server's order. Taking one reports its view and closing it reports the
    // dismissal, which gives the alternating events compared below.
    const QVariantMap first = view.takePopup().toMap();
    QCOMPARE(first.value(u"id"_s).toLongLong(), 7);
    QCOMPARE(first.value(u"dismissible"_s).toBool(), false);
    // Popup 7 is marked as not dismissible, yet closing it is still reported as a dismissal.
    view.popupClosed(7);
    QCOMPARE(view.takePopup().toMap().value(u"id"_s).toLongLong(), 8);
    view.popupClosed(8);
    QVERIFY(!view.popupsWaiting());
    QVERIFY(view.takePopup().isNull());
    QTRY_COMPARE(events(), (QStringList{u"7:view"_s, u"7:dismiss"_s, u"8:view"_s, u"8:dismiss"_s}));

    PromosModel other; // another window of the process
    other.attach(*scope_);
    // The new model has no history of its own, so it gets nothing because the set of shown popups
    // is shared by the process.
    QVERIFY(other.takePopup().isNull());
  }

  // The rows follow the order of preference: the promotion's title, then the room's description,
  // then the member count.
  void sponsorSecondLine_data()
  {
    QTest::addColumn<QJsonObject>("promo");
    QTest::addColumn<bool>("persian");
    QTest::addColumn<QString>("line");
    const QJsonObject room{{u"description"_s, u"News every hour"_s}, {u"member_count"_s, 1234}};
    QTest::newRow("title first") << QJsonObject{{u"title"_s, u"Try it"_s}, {u"room"_s, room}}
                                 << false << u"Try it"_s;
    QTest::newRow("description") << QJsonObject{{u"room"_s, room}} << false << u"News every hour"_s;
    QTest::newRow("members, English")
        << QJsonObject{{u"room"_s, QJsonObject{{u"member_count"_s, 1234}}}} << false
        << u"1,234 members"_s;
    // The count is written with Persian digits and the Arabic thousands separator, U+066C, in
    // place of the comma.
    QTest::newRow("members, Persian")
        << QJsonObject{{u"room"_s, QJsonObject{{u"member_count"_s, 1234}}}} << true
        << u"\u06F1\u066C\u06F2\u06F3\u06F4 \u0639\u0636\u0648"_s;
    QTest::newRow("no count, no room") << QJsonObject{} << false << u"0 members"_s;
    // A count given as text is not parsed: "12" reads as 0, not 12.
    QTest::newRow("count as text")
        << QJsonObject{{u"room"_s, QJsonObject{{u"member_count"_s, u"12"_s}}}} << false
        << u"0 members"_s;
  }

  void sponsorSecondLine()
  {
    QFETCH(QJsonObject, promo);
    QFETCH(bool, persian);
    QFETCH(QString, line);
    // Qualified because this test method has the same name and would otherwise hide the function.
    // The column promo hides the helper promo() in the same way.
    QCOMPARE(quorel::sponsorSecondLine(Promo::fromJson(promo, base()), persian), line);
  }

  void sponsorRowReportsOpensAndDismisses()
  {
    const QJsonObject room{{u"id"_s, 41},
                           {u"name"_s, u"Daily news"_s},
                           {u"member"_s, true},
                           {u"avatar_url"_s, u"/files/n.png"_s},
                           {u"verified"_s, true}};
    offer({}, {}, promo(5, {{u"kind"_s, u"sponsor"_s}, {u"room"_s, room}}));
    promos();
    SponsorModel row;
    row.attach(*scope_);
    // Waits until the sponsor has loaded, so that the next check fails only for the row not being
    // active and not for a reply still on its way.
    QTRY_VERIFY(scope_->read(promosProvider).value().has_value());
    QVERIFY(!row.shown()); // not in its place: no view reported
    QTest::qWait(50);
    QVERIFY(events().isEmpty());

    row.setActive(true);
    QVERIFY(row.shown());
    QCOMPARE(row.name(), u"Daily news"_s);
    QCOMPARE(row.avatar(), base() + u"/files/n.png"_s);
    QCOMPARE(row.verified(), u"blue"_s);
    // promo() supplies a title, and the title comes before the room's description or count.
    QCOMPARE(row.secondLine(), u"Promo 5"_s);
    row.setActive(false);
    row.setActive(true); // the same sponsor again: no second view
    row.tap();
    // The tap goes to the room's own id, 41, not to the promotion's, 5.
    QCOMPARE(scope_->read(routerProvider).location(), u"/rooms/41"_s);
    QTRY_COMPARE(events(), (QStringList{u"5:view"_s, u"5:click"_s}));

    // A rotation to another sponsor reports again; one that may not be dismissed stays.
    offer({}, {}, promo(6, {{u"room"_s, room}, {u"dismissible"_s, false}}));
    await(scope_->read(promosProvider).refresh());
    QCOMPARE(row.name(), u"Daily news"_s);
    // Both sponsors use the same room, so the name can't show that the rotation took effect; this
    // flag can.
    QVERIFY(!row.dismissible());
    row.dismiss();
    QVERIFY(row.shown());
    // The refused dismissal must leave no "6:dismiss" behind the view.
    QTRY_COMPARE(events(), (QStringList{u"5:view"_s, u"5:click"_s, u"6:view"_s}));

    offer({}, {}, promo(7, {{u"room"_s, room}}));
    await(scope_->read(promosProvider).refresh());
    row.dismiss();
    QVERIFY(!row.shown());
    QTRY_COMPARE(events().last(), u"7:dismiss"_s);
  }

  void sponsorBadInput_data()
  {
    QTest::addColumn<QJsonObject>("room");
    QTest::addColumn<QString>("avatar");
    // An address that is not http is a path on the server.
    QTest::newRow("no id, avatar not http")
        << QJsonObject{{u"name"_s, u"X"_s}, {u"avatar_url"_s, u"javascript:alert(1)"_s}}
        << base() + u"/javascript:alert(1)"_s;
    // An id of 1.5 is no room id and a number is no address, but neither fails the promotion: the
    // room must be a record, while these fields inside it are read leniently.
    QTest::newRow("avatar not text")
        << QJsonObject{{u"id"_s, 1.5}, {u"avatar_url"_s, 3}} << QString();
  }

  void sponsorBadInput()
  {
    QFETCH(QJsonObject, room);
    QFETCH(QString, avatar);
    offer({}, {}, promo(9, {{u"room"_s, room}}));
    promos();
    SponsorModel row;
    row.attach(*scope_);
    row.setActive(true);
    // The row was made active before the reply came, so it appears when the load ends.
    QTRY_VERIFY(row.shown());
    QCOMPARE(row.avatar(), avatar);
    // Kept for comparison, because a tap without a usable room must leave the location as it was.
    const QString before = scope_->read(routerProvider).location();
    row.tap(); // no room to go to
    QCOMPARE(scope_->read(routerProvider).location(), before);
  }
};

QTEST_MAIN(TestPromos)
#include "tst_promos.moc"
