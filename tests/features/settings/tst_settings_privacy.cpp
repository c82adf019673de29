// The privacy pages over the loopback server: the rule pages of calls, adds and stories, the
// last-activity page, the number and message pages, the blocked users, the security page's
// privacy rows with the record they watch, the not-added dialog, mistyped records, and
// screenshots in both languages, both widths, light and dark.

#include "account/session_notifier.h"
#include "await.h"
#include "base/preferences.h"
#include "chat/chat_providers.h"
#include "features/chatpicker/picker_on_screen.h"
#include "features/newchat/qml/not_added.h"
#include "features/settings/privacy_state.h"
#include "features/settings/qml/privacy_models.h"
#include "features/settings/qml/privacy_rows_model.h"
#include "kit/navigator.h"
#include "kit/toasts.h"
#include "support/signed_in_window.h"
#include "support/worlds/account_world.h"
#include "ui/view_shots.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

// The full path, as the server's request log holds it. AccountWorld's failNext, slowNext and
// answerNext take the same path without "/api/v1".
const QString kPrivacyPath = u"/api/v1/me/privacy"_s;

// The caller owns the window and its loopback server. Declare it before the AccountWorld and the
// page models that use its server and scope: locals go in reverse order, so the window then
// outlives them.
std::unique_ptr<SignedInWindow> privacyWindow(const QString& language = u"en"_s,
                                              ThemeChoice theme = ThemeChoice::light)
{
  auto w = std::make_unique<SignedInWindow>(
      SignedInWindow::Options{.language = language, .openers = true});
  // Only the theme changes; the preferences come in whole and go back whole, so the others keep
  // their values.
  w->scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    return p;
  });
  w->scope.read(toastsProvider).addHost();
  // The people picker's search.
  w->server.route("GET", u"/api/v1/users"_s, [](const TestRequest&) {
    // The order matters to pagesOnScreen, which picks by row number. With 7 left out, row 0 is
    // Mina and row 1 is Ali; a person put in ahead of Ali would shift that pick.
    return TestResponse::json(
        200, QJsonArray{QJsonObject{{"id", 7}, {"display_name", "Reza Karimi"}},
                        QJsonObject{{"id", 8}, {"display_name", "Mina"}, {"username", "mina"}},
                        QJsonObject{{"id", 9}, {"display_name", "Ali"}}});
  });
  return w;
}

QJsonObject meOfPrivacy()
{
  return {{"id", SignedInWindow::kMe}, {"username", "sara"}, {"display_name", "Sara"}};
}

/// A world whose people 7, 8, 9 and 10 have names; 7 has a relative avatar and 8 an absolute
/// one on `base`, both served as pictures.
void namePeople(AccountWorld& account, const QString& base, TestServer* server = nullptr)
{
  // Assigns the whole map, so people set earlier are gone. Each key repeats the id inside its
  // object, and a new person needs both.
  account.people = {
      {7, QJsonObject{{"id", 7}, {"display_name", "Reza Karimi"}, {"avatar_url", "/media/7.png"}}},
      {8, QJsonObject{{"id", 8},
                      {"display_name", "Mina"},
                      {"username", "mina"},
                      {"avatar_url", base + u"/media/8.png"_s}}},
      {9, QJsonObject{{"id", 9}, {"display_name", "Ali"}, {"username", "ali_t"}}},
      {10, QJsonObject{{"id", 10}, {"display_name", "Neda"}}},
  };
  // Without a server only the records are set, and nothing here answers for the two avatar paths.
  if (!server)
    return;
  for (const auto& [path, colour] : {std::pair{u"/media/7.png"_s, QColor(0xE0, 0x8A, 0x5B)},
                                     std::pair{u"/media/8.png"_s, QColor(0x4A, 0x90, 0xC2)}}) {
    QImage picture(96, 96, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the fill is what makes the picture the same in each
    // run.
    picture.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // The handler runs long after this turn of the loop, so it captures its own copy of the bytes
    // and nothing by reference.
    server->route("GET", path, [png](const TestRequest&) {
      TestResponse r;
      r.body = png;
      return r.withHeader("Content-Type", "image/png");
    });
  }
}

// The bodies come in the order the server got them. The tests never clear the log, so counts go up
// through a test: 1 after the first save, 2 after the second.
QList<QJsonObject> privacyPuts(SignedInWindow& w)
{
  QList<QJsonObject> bodies;
  for (const TestRequest& r : w.server.requestsTo("PUT", kPrivacyPath))
    bodies << r.jsonObject();
  return bodies;
}

// The raw bytes rather than parsed JSON, so that a comparison also pins the order of the members
// and shows any member too many. It is empty until the first save, which lets a test wait for that
// save with isEmpty().
QByteArray lastPutBody(SignedInWindow& w)
{
  const QList<TestRequest> puts = w.server.requestsTo("PUT", kPrivacyPath);
  return puts.isEmpty() ? QByteArray() : puts.last().body;
}

// The ids keep the order of the list, so the comparisons check where a person was put as well as
// who is there.
QList<qint64> idsOf(const PrivacyPeopleModel& model)
{
  return settings::privacyIds(model.people());
}

// Builds the list of maps that the pages' add() takes: {7, "Reza"} becomes userId 7.0 and name
// "Reza". The id is a double because that is how a JavaScript number arrives from QML.
QVariantList picked(const QList<std::pair<qint64, QString>>& people)
{
  QVariantList out;
  for (const auto& [id, name] : people)
    out << QVariantMap{{u"userId"_s, double(id)}, {u"name"_s, name}};
  return out;
}

// Counts requests, not good answers: a read that was made to fail counts too, as in the total of 4
// at the end of privacyRowsAndProvider.
qsizetype privacyReads(SignedInWindow& w)
{
  return w.server.requestsTo("GET", kPrivacyPath).size();
}

/// Scrolls the nearest flickable above `item` so that it is inside it, then clicks it.
void tapIn(HostOnScreen& shown, QQuickItem* item)
{
  // In a helper QVERIFY only leaves the helper. The test is marked as failed, but the caller goes
  // on with its next line.
  QVERIFY(item);
  // Walks up the parents and takes the first one with both "contentY" and "flicking" for the
  // flickable. Going by property names avoids the need for Qt's private headers. If no parent has
  // them, the item is clicked where it stands.
  for (QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
    if (!p->property("contentY").isValid() || !p->property("flicking").isValid())
      continue;
    QQuickItem* content = p->property("contentItem").value<QQuickItem*>();
    if (!content)
      break;
    // Measured against the content item, which moves with the scrolling, so the result does not
    // depend on where the page is scrolled now.
    const qreal top = item->mapToItem(content, QPointF()).y();
    // The furthest the page can scroll, and 0 when the content is shorter than the page, so that
    // the clamp below never gets an upper bound under its lower one.
    const qreal most = std::max<qreal>(0, p->property("contentHeight").toReal() - p->height());
    // Puts the item a third of the way down where it can. In a page 900 high with 1500 of content,
    // an item at 1000 asks for 1000 - 300 = 700 and gets the limit, 600.
    p->setProperty("contentY", std::clamp<qreal>(top - p->height() / 3, 0, most));
    break;
  }
  shown.click(item);
}

/// Shows the not-added dialog and sets `*done` once it is closed.
QCoro::Task<> notAddedThenMark(Scope& scope, QStringList names, bool* done)
{
  // The names are taken by value because the coroutine can outlive the caller's argument. The
  // scope and the bool are not copied, so both must last until the dialog is closed.
  co_await showNotAdded(scope, std::move(names));
  *done = true;
}

} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data gives the rows for the slot
// of the same name. The tests share no fields: each one builds its own window, server and world,
// so they can run alone or in any order.
class TestSettingsPrivacy : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }
  // QtTest calls this after each test and after each row of a data-driven one, so workers left
  // behind by one window get time to end before the next window is built.
  void cleanup() { db::detail::waitForAbandonedWorkers(5000); }

  // Which exception lists a rule page shows for each mode.
  void ruleSections_data()
  {
    QTest::addColumn<QJsonValue>("rule");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("allowShown");
    QTest::addColumn<bool>("denyShown");
    // The exceptions go against the mode: with "everyone" only a deny list can change anything,
    // with "nobody" only an allow list, and with "contacts" both can.
    QTest::newRow("everyone") << QJsonValue(QJsonObject{{"mode", "everyone"}}) << u"everyone"_s
                              << false << true;
    QTest::newRow("nobody") << QJsonValue(QJsonObject{{"mode", "nobody"}}) << u"nobody"_s << true
                            << false;
    QTest::newRow("contacts") << QJsonValue(QJsonObject{{"mode", "contacts"}}) << u"contacts"_s
                              << true << true;
    // Undefined marks the row in which the test leaves the member out of the record altogether.
    QTest::newRow("no member") << QJsonValue(QJsonValue::Undefined) << u"everyone"_s << false
                               << true;
    QTest::newRow("a numeric mode")
        << QJsonValue(QJsonObject{{"mode", 2}}) << u"everyone"_s << false << true;
    // A bare "nobody" is not read as a mode. A rule has to be an object, so this falls back to
    // "everyone" like a missing one.
    QTest::newRow("a rule that is a text")
        << QJsonValue(u"nobody"_s) << u"everyone"_s << false << true;
  }
  void ruleSections()
  {
    QFETCH(QJsonValue, rule);
    QFETCH(QString, mode);
    QFETCH(bool, allowShown);
    QFETCH(bool, denyShown);
    auto w = privacyWindow();
    AccountWorld account(w->server, meOfPrivacy());
    if (!rule.isUndefined())
      account.privacy.insert(u"stories"_s, rule);
    PrivacyRuleModel page;
    page.setRule(u"stories"_s);
    // The tester checks the model's signals and indexes at each change and fails the test on a
    // breach. It is declared after the page so that it is destroyed before the model it watches.
    QAbstractItemModelTester allowTester(page.allowed());
    QAbstractItemModelTester denyTester(page.denied());
    QVERIFY(!page.allowShown() && !page.denyShown()); // nothing before the record
    // The rule is set before this call. The record comes back through the event loop, so nothing
    // about it can be checked until loaded() turns true.
    page.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return page.loaded(); }));
    QCOMPARE(page.mode(), mode);
    QCOMPARE(page.allowShown(), allowShown);
    QCOMPARE(page.denyShown(), denyShown);
    QCOMPARE(page.title(), u"Stories"_s);
  }

  // Switching from contacts to everyone hides "Always allowed" but keeps and still sends its
  // people; the body is exactly the one rule.
  void ruleKeepsHiddenPeople()
  {
    auto w = privacyWindow();
    AccountWorld account(w->server, meOfPrivacy());
    namePeople(account, w->base(), &w->server);
    // The "phone" member is there to show two things later: it does not appear in the saved body,
    // and its value on the server survives the save.
    account.privacy = {
        {"calls",
         QJsonObject{{"mode", "contacts"}, {"allow", QJsonArray{7, 8}}, {"deny", QJsonArray{9}}}},
        {"phone", "nobody"}};
    PrivacyRuleModel page;
    page.setRule(u"calls"_s);
    QAbstractItemModelTester tester(page.allowed());
    page.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return page.loaded(); }));
    QCOMPARE(idsOf(*page.allowed()), (QList<qint64>{7, 8}));
    page.choose(u"everyone"_s);
    // Checked with no wait after choose(): the page changes at once and does not hold back for the
    // server's answer.
    QVERIFY(!page.allowShown());
    QCOMPARE(idsOf(*page.allowed()), (QList<qint64>{7, 8}));
    QVERIFY(w->waitUntil([&] { return !lastPutBody(*w).isEmpty(); }));
    QCOMPARE(lastPutBody(*w),
             QByteArray(R"({"calls":{"mode":"everyone","allow":[7,8],"deny":[9]}})"));
    page.choose(u"contacts"_s);
    QVERIFY(page.allowShown());
    QCOMPARE(idsOf(*page.allowed()), (QList<qint64>{7, 8}));
    QVERIFY(w->waitUntil([&] { return privacyPuts(*w).size() == 2; }));
    // The same mode again sends nothing.
    page.choose(u"contacts"_s);
    // A request that must not come cannot be waited for, so the test gives a stray one 50 ms to
    // arrive and then counts again.
    QTest::qWait(50);
    QCOMPARE(privacyPuts(*w).size(), 2);
    // Another rule's member stays as it was on the server.
    QCOMPARE(account.privacy.value(u"phone"_s).toString(), u"nobody"_s);
  }

  // Adding people: a denied person moves to allowed in one save; someone already in the list
  // stays once; an empty choice does nothing; deleting takes one person off and saves.
  void ruleAddAndDelete()
  {
    auto w = privacyWindow();
    AccountWorld account(w->server, meOfPrivacy());
    namePeople(account, w->base(), &w->server);
    account.privacy = {
        {"adds",
         QJsonObject{{"mode", "contacts"}, {"allow", QJsonArray{8}}, {"deny", QJsonArray{7, 9}}}}};
    PrivacyRuleModel page;
    page.setRule(u"adds"_s);
    QAbstractItemModelTester allowTester(page.allowed());
    QAbstractItemModelTester denyTester(page.denied());
    page.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return page.loaded(); }));
    // The ids go out to QML as doubles, so the expected list has to hold 8.0 and not an integer.
    QCOMPARE(page.allowIds(), (QVariantList{8.0}));

    // From allow [8] and deny [7, 9]: 7 goes to the end of allow and leaves deny, while 8 is
    // already allowed and keeps its place. That gives allow [8, 7] and deny [9], checked before
    // the server has answered.
    page.add(u"allow"_s, picked({{7, u"Reza"_s}, {8, u"Mina again"_s}}));
    QCOMPARE(idsOf(*page.allowed()), (QList<qint64>{8, 7}));
    QCOMPARE(idsOf(*page.denied()), (QList<qint64>{9}));
    QVERIFY(w->waitUntil([&] { return privacyPuts(*w).size() == 1; }));
    QCOMPARE(lastPutBody(*w),
             QByteArray(R"({"adds":{"mode":"contacts","allow":[8,7],"deny":[9]}})"));
    // The answer's people replace the ones added here.
    QVERIFY(w->waitUntil(
        [&] { return page.allowed()->people().last().displayName == u"Reza Karimi"; }));

    // Three calls that must change and send nothing: an empty list, an invalid variant that holds
    // no list at all, and a list name that is neither "allow" nor "deny".
    page.add(u"deny"_s, QVariantList{});
    page.add(u"deny"_s, QVariant());
    page.add(u"elsewhere"_s, picked({{10, u"Neda"_s}}));
    QTest::qWait(50);
    QCOMPARE(privacyPuts(*w).size(), 1);

    page.remove(u"deny"_s, 9);
    QCOMPARE(idsOf(*page.denied()), QList<qint64>{});
    QVERIFY(w->waitUntil([&] { return privacyPuts(*w).size() == 2; }));
    // An emptied list is still sent, as [], rather than left out of the rule.
    QCOMPARE(lastPutBody(*w),
             QByteArray(R"({"adds":{"mode":"contacts","allow":[8,7],"deny":[]}})"));
    // Removing someone who is not in the list must not cost a save, so the count stays at 2.
    page.remove(u"deny"_s, 9); // no longer there
    QTest::qWait(50);
    QCOMPARE(privacyPuts(*w).size(), 2);
  }

  // A failed save keeps the choice and says so; the first read failing keeps the spinner.
  void ruleFailures()
  {
    auto w = privacyWindow();
    AccountWorld account(w->server, meOfPrivacy());
    account.privacy = {{"calls", QJsonObject{{"mode", "everyone"}}}};
    {
      // failNext spoils one matching request only. The block ends this page's life, so the second
      // page below makes a read of its own and gets the real record.
      account.failNext("GET", u"/me/privacy"_s, 500);
      PrivacyRuleModel page;
      page.setRule(u"calls"_s);
      page.attach(w->scope);
      QVERIFY(w->server.waitForRequest("GET", kPrivacyPath));
      // The request has reached the server, but its answer still has to travel back. The pause
      // lets the failure arrive, so that the checks see the state after it and not the one before.
      QTest::qWait(100);
      QVERIFY(!page.loaded());
      QCOMPARE(page.mode(), QString());
      page.choose(u"nobody"_s); // nothing to choose from yet
      QCOMPARE(privacyPuts(*w).size(), 0);
    }
    PrivacyRuleModel page;
    page.setRule(u"calls"_s);
    page.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return page.loaded(); }));
    account.failNext("PUT", u"/me/privacy"_s, 500);
    page.choose(u"nobody"_s);
    QVERIFY(w->waitUntil(
        [&] { return w->scope.read(toastsProvider).message() == u"Something went wrong"; }));
    // The choice is not rolled back when its save fails, and the lists shown follow the choice:
    // "nobody" shows the allowed people and hides the denied ones.
    QCOMPARE(page.mode(), u"nobody"_s);
    QVERIFY(page.allowShown() && !page.denyShown());
  }

  // Two quick choices whose answers come back the other way round: the later choice stands.
  void staleSaves()
  {
    auto w = privacyWindow();
    AccountWorld account(w->server, meOfPrivacy());
    PrivacyRuleModel page;
    page.setRule(u"calls"_s);
    page.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return page.loaded(); }));
    // Only the first save is slowed, by 600 ms; the second is answered at the usual speed and so
    // overtakes it.
    account.slowNext("PUT", u"/me/privacy"_s, 600);
    page.choose(u"nobody"_s);
    // The second choice waits until the first save has reached the server. This fixes the order of
    // arrival, "nobody" then "contacts"; without it the final check of the server's record could
    // go either way.
    QVERIFY(w->waitUntil([&] { return privacyPuts(*w).size() == 1; }));
    page.choose(u"contacts"_s);
    QVERIFY(w->waitUntil([&] { return privacyPuts(*w).size() == 2; }));
    // Both answers in: the slow one (the record as it was after "nobody") came last.
    QTest::qWait(900);
    // 900 ms is well past the 600 ms delay. A page that took over whichever answer came last would
    // now show "nobody".
    QCOMPARE(page.mode(), u"contacts"_s);
    QCOMPARE(account.privacy.value(u"calls"_s).toObject().value(u"mode"_s).toString(),
             u"contacts"_s);
  }

  // The last-activity page: its mode, which list it shows, and both lists in every save.
  void lastSeen()
  {
    auto w = privacyWindow();
    AccountWorld account(w->server, meOfPrivacy());
    namePeople(account, w->base(), &w->server);
    {
      // No member: Everyone and "Hide from".
      account.privacy = {{"hide_from", QJsonArray{7}}};
      LastSeenPrivacyModel page;
      // This page has a mode even before it is attached, unlike the rule page, whose mode is an
      // empty text until its record is there.
      QCOMPARE(page.mode(), u"everyone"_s);
      page.attach(w->scope);
      QVERIFY(w->waitUntil([&] { return page.loaded(); }));
      QCOMPARE(page.mode(), u"everyone"_s);
      QVERIFY(page.hideFromShown());
      QCOMPARE(idsOf(*page.people()), QList<qint64>{7});
    }
    account.privacy = {
        {"last_seen", "contacts"}, {"hide_from", QJsonArray{7}}, {"show_to", QJsonArray{8, 9}}};
    LastSeenPrivacyModel page;
    QAbstractItemModelTester tester(page.people());
    page.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return page.loaded(); }));
    QCOMPARE(page.mode(), u"contacts"_s); // neither radio
    // Only "everyone" shows the hide_from list. "contacts" and "nobody" both show show_to, here 8
    // and 9.
    QVERIFY(!page.hideFromShown());
    QCOMPARE(idsOf(*page.people()), (QList<qint64>{8, 9}));
    QCOMPARE(page.people()->people().first().avatarUrl, w->base() + u"/media/8.png"_s);

    page.choose(u"everyone"_s);
    QVERIFY(page.hideFromShown());
    // The same people() model now holds the other list: choosing a mode swaps its contents, and
    // the tester above watches that change too.
    QCOMPARE(idsOf(*page.people()), QList<qint64>{7});
    QCOMPARE(page.people()->people().first().avatarUrl, w->base() + u"/media/7.png"_s);
    QVERIFY(w->waitUntil([&] { return privacyPuts(*w).size() == 1; }));
    QCOMPARE(lastPutBody(*w),
             QByteArray(R"({"last_seen":"everyone","hide_from":[7],"show_to":[8,9]})"));

    // Adding goes to the list shown only; someone in the other list stays there too.
    page.add(picked({{8, u"Mina"_s}, {10, u"Neda"_s}}));
    // 7 was there already, and 8 and 10 go behind it in the order given. 8 is in show_to as well,
    // which on this page does not move it, unlike the allow and deny lists of a rule.
    QCOMPARE(idsOf(*page.people()), (QList<qint64>{7, 8, 10}));
    QVERIFY(w->waitUntil([&] { return privacyPuts(*w).size() == 2; }));
    QCOMPARE(lastPutBody(*w),
             QByteArray(R"({"last_seen":"everyone","hide_from":[7,8,10],"show_to":[8,9]})"));
    QCOMPARE(page.shownIds(), (QVariantList{7.0, 8.0, 10.0}));

    page.choose(u"nobody"_s);
    QCOMPARE(idsOf(*page.people()), (QList<qint64>{8, 9}));
    page.remove(9);
    QCOMPARE(idsOf(*page.people()), QList<qint64>{8});
    // Saves so far: choosing everyone, adding people, choosing nobody, removing 9. The last two
    // are made without a wait between them, so the test waits for both before it looks at the last
    // body.
    QVERIFY(w->waitUntil([&] { return privacyPuts(*w).size() == 4; }));
    // Removing 9 touches only show_to, the list on show, while hide_from is sent along unchanged.
    QCOMPARE(lastPutBody(*w),
             QByteArray(R"({"last_seen":"nobody","hide_from":[7,8,10],"show_to":[8]})"));

    // A failed save says so and keeps the choice.
    account.failNext("PUT", u"/me/privacy"_s, 500);
    page.choose(u"everyone"_s);
    QVERIFY(w->waitUntil(
        [&] { return w->scope.read(toastsProvider).message() == u"Something went wrong"; }));
    QCOMPARE(page.mode(), u"everyone"_s);
  }

  // The number and message pages: their defaults, the one member they send, a failure.
  void numberAndMessages_data()
  {
    QTest::addColumn<bool>("forMessages");
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("title");
    // The two defaults differ: with no member in the record the number page stands at "contacts"
    // and the message page at "everyone".
    QTest::newRow("number, none") << false << QJsonObject() << u"contacts"_s << u"Phone number"_s;
    QTest::newRow("messages, none") << true << QJsonObject() << u"everyone"_s << u"Messages"_s;
    // Both members are set, to different values, so a page that reads the other one's member fails
    // here.
    QTest::newRow("number, set") << false
                                 << QJsonObject{{"phone", "nobody"}, {"messages", "contacts"}}
                                 << u"nobody"_s << u"Phone number"_s;
    QTest::newRow("messages, set")
        << true << QJsonObject{{"phone", "nobody"}, {"messages", "contacts"}} << u"contacts"_s
        << u"Messages"_s;
    // A number in place of a text counts as no value, so the page's own default applies.
    QTest::newRow("number, numeric")
        << false << QJsonObject{{"phone", 1}} << u"contacts"_s << u"Phone number"_s;
  }
  void numberAndMessages()
  {
    QFETCH(bool, forMessages);
    QFETCH(QJsonObject, record);
    QFETCH(QString, mode);
    QFETCH(QString, title);
    auto w = privacyWindow();
    AccountWorld account(w->server, meOfPrivacy());
    account.privacy = record;
    PhonePrivacyModel page;
    page.setForMessages(forMessages);
    page.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return page.loaded(); }));
    QCOMPARE(page.mode(), mode);
    QCOMPARE(page.title(), title);
    const QString member = forMessages ? u"messages"_s : u"phone"_s;
    // Always a mode other than the present one, so there is a change to save: "everyone" goes to
    // "nobody", and the two others go to "everyone".
    const QString other = mode == u"everyone" ? u"nobody"_s : u"everyone"_s;
    page.choose(other);
    QCOMPARE(page.mode(), other);
    QVERIFY(w->waitUntil([&] { return privacyPuts(*w).size() == 1; }));
    // The whole body is one member with a plain text, such as {"phone":"everyone"}. The other
    // page's member must not be in it, even when the record has both.
    QCOMPARE(lastPutBody(*w), u"{\"%1\":\"%2\"}"_s.arg(member, other).toUtf8());

    account.failNext("PUT", u"/me/privacy"_s, 500);
    // The page stands at `other` by now, so this must differ from that one. From "contacts" the
    // page went to "everyone" and now goes to "nobody"; in the other cases it goes to "contacts".
    page.choose(u"contacts"_s == mode ? u"nobody"_s : u"contacts"_s);
    // Read before the failure is in, so the check at the end compares the mode after the failed
    // save with the one just chosen.
    const QString kept = page.mode();
    QVERIFY(w->waitUntil(
        [&] { return w->scope.read(toastsProvider).message() == u"Something went wrong"; }));
    QCOMPARE(page.mode(), kept);
  }

  // The blocked users: the list, unblocking the only person (the list read again, the empty
  // text, that person's open profile read again), failures and a reply that is not a list.
  void blockedUsers()
  {
    auto w = privacyWindow();
    AccountWorld account(w->server, meOfPrivacy());
    namePeople(account, w->base(), &w->server);
    account.blocked = {9};
    w->server.replyJson("GET", u"/api/v1/users/9"_s, 200,
                        QJsonObject{{"id", 9}, {"display_name", "Ali"}});
    // Holding this pointer keeps the profile of 9 in use, as an open profile page would. The key
    // is written as qint64 to match the type of the ids.
    std::shared_ptr<UserProfile> profile = w->scope.read(profileProvider, qint64(9));
    QVERIFY(w->waitUntil([&] { return !profile->value().isEmpty(); }));
    // Only a starting count. The test asks later for more than this, so it does not depend on how
    // many reads opening the profile takes.
    const qsizetype profileReads = w->server.requestsTo("GET", u"/api/v1/users/9"_s).size();

    BlockedUsersModel page;
    QAbstractItemModelTester tester(page.people());
    page.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return page.loaded(); }));
    QCOMPARE(idsOf(*page.people()), QList<qint64>{9});
    QCOMPARE(page.people()->people().first().username, u"ali_t"_s);

    page.unblock(9);
    QVERIFY(w->waitUntil([&] { return page.people()->count() == 0; }));
    QCOMPARE(w->server.requestsTo("DELETE", u"/api/v1/users/9/block"_s).size(), 1);
    // One read when the page was attached and one after the unblock: the list comes anew from the
    // server.
    QCOMPARE(w->server.requestsTo("GET", u"/api/v1/me/blocks"_s).size(), 2);
    QVERIFY(w->waitUntil(
        [&] { return w->server.requestsTo("GET", u"/api/v1/users/9"_s).size() > profileReads; }));
    // An empty list is a good answer, not a failure.
    QVERIFY(page.loaded() && !page.failed());

    // A failed unblock says so and keeps the list.
    account.blocked = {7, 8};
    // The list was changed on the server behind the page's back, so the page knows nothing of it
    // until it is told to read again.
    page.reload();
    QVERIFY(w->waitUntil([&] { return page.people()->count() == 2; }));
    // The path is given with "<id>" in place of a number, and it catches the unblocking of 7
    // below.
    account.failNext("DELETE", u"/users/<id>/block"_s, 500);
    page.unblock(7);
    QVERIFY(w->waitUntil(
        [&] { return w->scope.read(toastsProvider).message() == u"Something went wrong"; }));
    QCOMPARE(idsOf(*page.people()), (QList<qint64>{7, 8}));
    // The avatars: a relative one made absolute, an absolute one as it is.
    QCOMPARE(page.people()->people().at(0).avatarUrl, w->base() + u"/media/7.png"_s);
    QCOMPARE(page.people()->people().at(1).avatarUrl, w->base() + u"/media/8.png"_s);
  }

  void blockedFailures_data()
  {
    QTest::addColumn<QJsonValue>("reply");
    QTest::addColumn<QList<qint64>>("ids");
    // Undefined stands for a refused request, which the test turns into a 500 answer. In this
    // table an empty list of ids also means that the page must fail, so a good but empty answer
    // would need a column of its own.
    QTest::newRow("refused") << QJsonValue(QJsonValue::Undefined) << QList<qint64>{};
    QTest::newRow("not a list") << QJsonValue(QJsonObject{{"id", 7}}) << QList<qint64>{};
    // The first 7 stays. The text "8", the entry without an id and the second 7 are left out. 9
    // stays although it has no name. That leaves [7, 9].
    QTest::newRow("odd entries and a person twice")
        << QJsonValue(QJsonArray{QJsonObject{{"id", 7}, {"display_name", "Reza"}}, u"8"_s,
                                 QJsonObject{{"display_name", "nobody"}},
                                 QJsonObject{{"id", 7}, {"display_name", "Reza again"}},
                                 QJsonObject{{"id", 9}}})
        << QList<qint64>{7, 9};
  }
  void blockedFailures()
  {
    QFETCH(QJsonValue, reply);
    QFETCH(QList<qint64>, ids);
    auto w = privacyWindow();
    AccountWorld account(w->server, meOfPrivacy());
    // This is what the server really holds. The first read never shows it, as its answer is
    // replaced, so seeing 10 at the end proves that a second read was made.
    account.blocked = {10};
    if (reply.isUndefined())
      account.failNext("GET", u"/me/blocks"_s, 500);
    else
      account.answerNext("GET", u"/me/blocks"_s, reply);
    BlockedUsersModel page;
    QAbstractItemModelTester tester(page.people());
    page.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return page.loaded() || page.failed(); }));
    const bool fails = ids.isEmpty();
    QCOMPARE(page.failed(), fails);
    QCOMPARE(page.failure(), fails ? u"Something went wrong"_s : QString());
    QCOMPARE(idsOf(*page.people()), ids);
    if (!fails)
      return;
    // "Try again" reads the list anew.
    page.reload();
    // The failure is cleared as soon as the new read starts, before any answer is in.
    QVERIFY(!page.failed());
    QVERIFY(w->waitUntil([&] { return page.loaded(); }));
    QCOMPARE(idsOf(*page.people()), QList<qint64>{10});
  }

  // Mistyped records: defaults, people without ids or listed twice left out, no crash.
  void mistypedRecords()
  {
    auto w = privacyWindow();
    AccountWorld account(w->server, meOfPrivacy());
    // answerNext sends this body as it stands, so the lists hold person objects here, where
    // account.privacy holds bare ids. Of the four entries in hide_from only one 7 is left: the
    // second is a repeat, one has no id, and 3 is not an object.
    account.answerNext(
        "GET", u"/me/privacy"_s,
        QJsonObject{{"last_seen", 4},
                    {"hide_from", QJsonArray{QJsonObject{{"id", 7}}, QJsonObject{{"id", 7}},
                                             QJsonObject{{"name", "x"}}, 3}},
                    {"show_to", u"everyone"_s}});
    LastSeenPrivacyModel lastSeen;
    lastSeen.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return lastSeen.loaded(); }));
    QCOMPARE(lastSeen.mode(), u"everyone"_s);
    QCOMPARE(idsOf(*lastSeen.people()), QList<qint64>{7});
    lastSeen.choose(u"nobody"_s);
    // "nobody" shows show_to, which came as a text and so counts as an empty list.
    QCOMPARE(idsOf(*lastSeen.people()), QList<qint64>{});

    // Each page makes its own read when it is attached, so this one-time answer goes to the rule
    // page and not to the page above.
    account.answerNext("GET", u"/me/privacy"_s,
                       QJsonObject{{"calls", QJsonObject{{"mode", "nobody"},
                                                         {"allow", QJsonObject{{"id", 3}}},
                                                         {"deny", 5}}}});
    PrivacyRuleModel rule;
    rule.setRule(u"calls"_s);
    rule.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return rule.loaded(); }));
    // The parts are judged one by one: a good mode is kept although both lists beside it are
    // unusable.
    QCOMPARE(rule.mode(), u"nobody"_s);
    QCOMPARE(rule.allowed()->count(), 0);
    QCOMPARE(rule.denied()->count(), 0);

    // A record that is not an object: the first read failed, the spinner stays.
    account.answerNext("GET", u"/me/privacy"_s, QJsonArray{1, 2});
    PhonePrivacyModel phone;
    phone.attach(w->scope);
    // A page that must not load gives nothing to wait for, so this is a fixed pause, long enough
    // for the bad answer to arrive.
    QTest::qWait(200);
    QVERIFY(!phone.loaded());
  }

  // The security page's rows read the record while they are shown, read it again when a page
  // they opened closes, and again after the page was closed and opened anew.
  void privacyRowsAndProvider()
  {
    auto w = privacyWindow();
    AccountWorld account(w->server, meOfPrivacy());
    account.privacy = {{"phone", "nobody"},
                       {"last_seen", "everyone"},
                       {"hide_from", QJsonArray{7, 8}},
                       {"calls", QJsonObject{{"mode", "contacts"}, {"deny", QJsonArray{9}}}}};
    PrivacyNotifier& privacy = w->scope.read(privacyProvider);
    QCOMPARE(privacyReads(*w), 0); // nobody watches it yet
    {
      // The block sets how long the rows live. Their end is what stops the watching, which the
      // checks after the block depend on.
      PrivacyRowsModel rows;
      QAbstractItemModelTester tester(rows.rows());
      rows.attach(w->scope);
      QVERIFY(w->waitUntil([&] { return privacy.value().has_value(); }));
      QCOMPARE(privacyReads(*w), 1);
      QStringList keys, values;
      for (const PrivacyRow& row : rows.rows()->rows()) {
        keys << row.key;
        values << row.value;
      }
      QCOMPARE(keys, (QStringList{u"phone"_s, u"last_seen"_s, u"messages"_s, u"calls"_s, u"adds"_s,
                                  u"stories"_s, u"blocked"_s}));
      // The number counts the exceptions: two people in hide_from give "(2+)" and one denied
      // caller gives "(1+)". A member missing from the record gives an empty text here, although
      // the message page itself would show its default.
      QCOMPARE(values, (QStringList{u"Nobody"_s, u"Everyone (2+)"_s, QString(),
                                    u"My contacts (1+)"_s, QString(), QString(), QString()}));
      // The properties are what the row hands to the page it opens. The order of the rows is fixed
      // by the check of the keys above, so 3 is calls and 2 is messages.
      QCOMPARE(rows.rows()->rows().at(3).properties.value(u"rule"_s).toString(), u"calls"_s);
      QCOMPARE(rows.rows()->rows().at(2).properties.value(u"forMessages"_s).toBool(), true);

      // A page it opened closed: read again.
      account.privacy.insert(u"messages"_s, u"contacts"_s);
      rows.pageClosed();
      QVERIFY(w->waitUntil([&] { return rows.rows()->rows().at(2).value == u"My contacts"; }));
      QCOMPARE(privacyReads(*w), 2);

      // A failed read shows the rows with empty values.
      account.failNext("GET", u"/me/privacy"_s, 500);
      rows.pageClosed();
      QVERIFY(w->waitUntil([&] { return rows.rows()->rows().at(0).value.isEmpty(); }));
      // The error is kept in the notifier. The rows show empty values rather than the last good
      // ones, and their titles stay.
      QVERIFY(privacy.error().has_value());
      QCOMPARE(rows.rows()->rows().at(0).title, u"Phone number"_s);
    }
    // Nobody watches it: dropped, and the next page reads it anew.
    QCOMPARE(privacy.watchers(), 0);
    // With its last watcher gone the notifier forgets both the record and the error, so a page
    // opened later cannot show old values.
    QVERIFY(!privacy.value());
    PrivacyRowsModel again;
    again.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return again.rows()->rows().at(0).value == u"Nobody"; }));
    // The four reads: the first, the one after a page was closed, the failed one and this new one.
    QCOMPARE(privacyReads(*w), 4);
  }

  // Signed out, the rows still shown watch the new, empty record; nothing more is asked.
  void providerFollowsTheAccount()
  {
    auto w = privacyWindow();
    AccountWorld account(w->server, meOfPrivacy());
    account.privacy = {{"phone", "nobody"}};
    PrivacyRowsModel rows;
    rows.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return rows.rows()->rows().at(0).value == u"Nobody"; }));
    // The logout is not awaited. The two waits below watch for its effects instead: first the
    // session is signed out, then the rows lose their values.
    auto leaving = w->scope.read(sessionProvider).logout();
    QVERIFY(w->waitUntil([&] { return !w->scope.read(sessionProvider).signedIn(); }));
    QVERIFY(w->waitUntil([&] { return rows.rows()->rows().at(0).value.isEmpty(); }));
    // A value that is there but empty differs from no value, which would mean that the record has
    // not been read.
    QVERIFY(w->scope.read(privacyProvider).value().has_value());
    // The rows have moved to the new record and watch it once. 0 would mean they were left behind,
    // 2 that they watch it twice.
    QCOMPARE(w->scope.read(privacyProvider).watchers(), 1);
    QCOMPARE(privacyReads(*w), 1);
  }

  // Without a repository the record is empty at once and nothing is asked.
  void providerSignedOut()
  {
    SignedInWindow w({.signedIn = false});
    PrivacyNotifier& privacy = w.scope.read(privacyProvider);
    // The handle must stay in a variable, since the watching lasts only as long as it does.
    auto watch = privacy.watch();
    QVERIFY(privacy.value().has_value());
    QVERIFY(privacy.record().isEmpty());
    // Even an explicit request to read again must not reach the server when nobody is signed in.
    privacy.invalidate();
    QTest::qWait(50);
    QCOMPARE(privacyReads(w), 0);
    // The pages read nothing and stay on their spinners; a choice cannot be made.
    PhonePrivacyModel phone;
    phone.attach(w.scope);
    BlockedUsersModel blocked;
    blocked.attach(w.scope);
    QTest::qWait(50);
    // The two pages take this differently: the number page just stays unloaded, while the blocked
    // users page reports a failure.
    QVERIFY(!phone.loaded());
    QVERIFY(blocked.failed());
    // Counts requests to any path, not just the privacy record.
    QCOMPARE(w.server.requests().size(), 0);
  }

  // The not-added dialog: nothing for no names, the names in the window's language else.
  void notAddedDialog()
  {
    auto w = privacyWindow();
    HostOnScreen shown(*w, {700, 600});
    bool done = false;
    auto none = notAddedThenMark(w->scope, {}, &done);
    // Checked with no wait: with no names the coroutine runs to its end inside the call and never
    // waits for a dialog.
    QVERIFY(done);
    QCOMPARE(shown.item(u"noticeDialog"_s), nullptr);
    done = false;
    auto some = notAddedThenMark(w->scope, {u"Sara"_s, u"Reza"_s, u"Mina"_s}, &done);
    QVERIFY(w->waitUntil([&] { return shown.item(u"noticeDialog"_s) != nullptr; }));
    QCOMPARE(shown.item(u"noticeDialog"_s)->property("message").toString(),
             u"Not added because of their privacy settings: Sara, Reza, Mina. You can send them "
             u"the invite link."_s);
    shown.click(shown.item(u"noticeOk"_s));
    QVERIFY(w->waitUntil([&] { return done; }));
  }

  // On screen: the rule page's radios and lists, the picker that leaves out the list's people,
  // deleting a person; the last-activity page's lists; unblocking.
  void pagesOnScreen()
  {
    auto w = privacyWindow();
    AccountWorld account(w->server, meOfPrivacy());
    namePeople(account, w->base(), &w->server);
    account.privacy = {
        {"calls",
         QJsonObject{{"mode", "contacts"}, {"allow", QJsonArray{7}}, {"deny", QJsonArray{8}}}}};
    HostOnScreen shown(*w, {700, 900}, "PrivacyRulePage { rule: \"calls\" }",
                       "import Quorel.Features.Settings");
    QVERIFY(w->waitUntil([&] { return shown.item(u"allow-person-7"_s) != nullptr; }));
    QVERIFY(shown.item(u"deny-person-8"_s));
    QCOMPARE(shown.item(u"privacyLoading"_s), nullptr);
    tapIn(shown, shown.item(u"mode-nobody"_s));
    // A hidden section is gone from the items altogether, so the test looks for null rather than
    // for an invisible item.
    QVERIFY(w->waitUntil([&] { return shown.item(u"denySection"_s) == nullptr; }));
    QVERIFY(shown.item(u"allowSection"_s));
    QVERIFY(w->waitUntil([&] { return privacyPuts(*w).size() == 1; }));

    // "Add people" offers nobody already allowed.
    tapIn(shown, shown.item(u"allow-add"_s));
    QQuickItem* picker = nullptr;
    QVERIFY(w->waitUntil([&] { return (picker = shown.item(u"userPicker"_s)) != nullptr; }));
    // Only the list being added to is left out. 8 is denied but is still offered, as adding a
    // denied person to the allowed ones is a valid move.
    QCOMPARE(picker->property("exclude").toList(), (QVariantList{7.0}));
    QVERIFY(w->waitUntil([&] { return shown.item(u"userRow"_s, 1) != nullptr; }));
    // The picker has slid in.
    QVERIFY(w->waitUntil([&] { return picker->mapToScene(QPointF()).x() == 0; }));
    shown.click(shown.item(u"userRow"_s, 1)); // Ali (9)
    // The button is enabled only once the page has taken in the choice, so a click sent too early
    // would be lost.
    QVERIFY(w->waitUntil([&] { return shown.item(u"pickerDone"_s)->isEnabled(); }));
    shown.click(shown.item(u"pickerDone"_s));
    QVERIFY(w->waitUntil([&] { return shown.item(u"allow-person-9"_s) != nullptr; }));
    QVERIFY(w->waitUntil([&] { return shown.item(u"userPicker"_s) == nullptr; }));
    QQuickItem* page = shown.item(u"privacyRulePage"_s);
    // The page slides back in after the picker closes. A click is aimed at a place in the window,
    // so it would miss while the page is still moving.
    QVERIFY(w->waitUntil([&] { return page->mapToScene(QPointF()).x() == 0; }));
    QVERIFY(w->waitUntil([&] { return privacyPuts(*w).size() == 2; }));
    // 8 is still sent as denied, although the deny list is not on screen in this mode.
    QCOMPARE(lastPutBody(*w),
             QByteArray(R"({"calls":{"mode":"nobody","allow":[7,9],"deny":[8]}})"));

    tapIn(shown, shown.item(u"allow-delete-7"_s));
    QVERIFY(w->waitUntil([&] { return shown.item(u"allow-person-7"_s) == nullptr; }));
    QVERIFY(w->waitUntil([&] { return privacyPuts(*w).size() == 3; }));
  }

  void lastSeenAndBlockedOnScreen()
  {
    {
      auto w = privacyWindow();
      AccountWorld account(w->server, meOfPrivacy());
      namePeople(account, w->base(), &w->server);
      account.privacy = {{"last_seen", "contacts"}, {"show_to", QJsonArray{8}}};
      HostOnScreen shown(*w, {700, 900}, "LastSeenPrivacyPage {}",
                         "import Quorel.Features.Settings");
      QVERIFY(w->waitUntil([&] { return shown.item(u"people-person-8"_s) != nullptr; }));
      tapIn(shown, shown.item(u"mode-everyone"_s));
      // "everyone" shows hide_from, which this record does not have, so 8 goes from the screen
      // while still being in show_to.
      QVERIFY(w->waitUntil([&] { return shown.item(u"people-person-8"_s) == nullptr; }));
      QVERIFY(w->waitUntil([&] { return privacyPuts(*w).size() == 1; }));
    }
    auto w = privacyWindow();
    AccountWorld account(w->server, meOfPrivacy());
    namePeople(account, w->base(), &w->server);
    account.blocked = {9};
    HostOnScreen shown(*w, {700, 900}, "BlockedUsersPage {}", "import Quorel.Features.Settings");
    QVERIFY(w->waitUntil([&] { return shown.item(u"unblock-9"_s) != nullptr; }));
    QCOMPARE(shown.item(u"blockedEmpty"_s), nullptr);
    tapIn(shown, shown.item(u"unblock-9"_s));
    QVERIFY(w->waitUntil([&] { return shown.item(u"blockedEmpty"_s) != nullptr; }));
    // The list on the server is checked as well, so the empty text on screen stands for a real
    // unblock.
    QCOMPARE(account.blocked, QList<qint64>{});
  }

  // The security page's rows open their pages; a closed page has the values read again.
  void rowsOpenPages()
  {
    auto w = privacyWindow();
    AccountWorld account(w->server, meOfPrivacy());
    account.privacy = {{"phone", "contacts"}};
    HostOnScreen shown(*w, {700, 900}, "SecurityPage {}", "import Quorel.Features.Settings");
    QVERIFY(w->waitUntil([&] { return shown.item(u"privacy-phone"_s) != nullptr; }));
    QVERIFY(shown.item(u"securityLock"_s));
    QVERIFY(w->waitUntil([&] { return privacyReads(*w) == 1; }));
    tapIn(shown, shown.item(u"privacy-phone"_s));
    QQuickItem* phone = nullptr;
    QVERIFY(w->waitUntil([&] { return (phone = shown.item(u"phonePrivacyPage"_s)) != nullptr; }));
    QVERIFY(w->waitUntil([&] { return shown.item(u"mode-nobody"_s) != nullptr; }));
    QVERIFY(w->waitUntil([&] { return phone->mapToScene(QPointF()).x() == 0; }));
    shown.click(shown.item(u"mode-nobody"_s));
    // The save has to reach the server before the page is closed, otherwise the read that follows
    // the closing could still bring the old value.
    QVERIFY(w->waitUntil([&] { return privacyPuts(*w).size() == 1; }));
    QVERIFY(w->navigator().pop());
    // The three reads: the rows' first one, the number page's own, and the one made because that
    // page was closed.
    QVERIFY(w->waitUntil([&] { return privacyReads(*w) == 3; }));
    QQuickItem* row = shown.item(u"privacy-phone"_s);
    // The new value appears only after the answer to that read, so the texts are looked up afresh
    // on each try, and only inside the number's row.
    QVERIFY(w->waitUntil([&] {
      for (QQuickItem* value : itemsNamed(row, u"privacyValue"_s))
        if (value->property("text").toString() == u"Nobody")
          return true;
      return false;
    }));
  }

  void twoStepRowOpensItsPage()
  {
    auto w = privacyWindow();
    AccountWorld account(w->server, meOfPrivacy());
    HostOnScreen shown(*w, {700, 900}, "SecurityPage {}", "import Quorel.Features.Settings");
    QVERIFY(w->waitUntil([&] { return shown.item(u"privacy-phone"_s) != nullptr; }));
    // Compared with the depth before the tap, so the test does not depend on how many pages the
    // window starts with.
    const int depth = w->navigator().depth();
    tapIn(shown, shown.item(u"securityTwoStep"_s));
    QVERIFY(w->waitUntil([&] { return w->navigator().depth() == depth + 1; }));
    QVERIFY(w->waitUntil([&] { return shown.item(u"twoStepPage"_s) != nullptr; }));
  }

  // Screenshots: the rule page (contacts), the last activity, the blocked users (list and
  // empty), the privacy rows and the message and number pages; 700 and 1200 wide, English and
  // Persian, light and dark.
  void screenshots()
  {
    // `ready` names an item that shows the page is filled in. The shot waits for it, so that no
    // picture is taken of a spinner.
    struct Shot
    {
      const char* name;
      const char* page;
      int height;
      const char* ready;
    };
    const QList<Shot> shots = {
        {"rule", "PrivacyRulePage { rule: \"calls\" }", 900, "deny-person-10"},
        {"lastseen", "LastSeenPrivacyPage {}", 700, "people-person-8"},
        {"blocked", "BlockedUsersPage {}", 600, "unblock-9"},
        {"blocked_empty", "BlockedUsersPage {}", 500, "blockedEmpty"},
        {"rows", "SecurityPage {}", 700, "privacy-blocked"},
        {"messages", "PhonePrivacyPage { forMessages: true }", 600, "mode-nobody"},
        {"number", "PhonePrivacyPage {}", 600, "mode-nobody"},
    };
    // Gathers the pictures of one page under its name. Each page gets eight: two themes, two
    // languages and two widths.
    QHash<QString, QList<QImage>> sheets;
    for (ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
      for (const QString& language : {u"en"_s, u"fa"_s}) {
        for (int width : {700, 1200}) {
          for (const Shot& shot : shots) {
            // Each shot has a window and server of its own, 56 in all (7 pages by 8 variants), so
            // no choice, scroll position or toast carries over from one picture to the next.
            auto w = privacyWindow(language, theme);
            AccountWorld account(w->server, meOfPrivacy());
            namePeople(account, w->base(), &w->server);
            // One record serves all the pages, and the names waited for depend on it: 10 must stay
            // denied for calls, and 8 must be in hide_from because last_seen is "everyone".
            account.privacy = {
                {"phone", "contacts"},
                {"last_seen", "everyone"},
                {"hide_from", QJsonArray{8, 9}},
                {"messages", "everyone"},
                {"calls", QJsonObject{{"mode", "contacts"},
                                      {"allow", QJsonArray{7, 9}},
                                      {"deny", QJsonArray{10}}}},
                {"stories", QJsonObject{{"mode", "nobody"}, {"allow", QJsonArray{8}}}}};
            if (QByteArray(shot.name) != "blocked_empty")
              account.blocked = {9, 8, 10};
            HostOnScreen shown(*w, {width, shot.height}, QByteArray(shot.page),
                               "import Quorel.Features.Settings");
            const QString ready = QString::fromLatin1(shot.ready);
            QVERIFY(w->waitUntil([&] { return shown.item(ready) != nullptr; }));
            // The rows are there before the record is, with empty values, so waiting for a row is
            // not enough. A fourth value on screen shows that the answer is in.
            if (QByteArray(shot.name) == "rows")
              QVERIFY(w->waitUntil([&] { return shown.item(u"privacyValue"_s, 3) != nullptr; }));
            // Gives names such as "fa_700_dark", so the variants of a page do not overwrite each
            // other.
            const QString suffix = u"%1_%2_%3"_s.arg(language).arg(width).arg(
                theme == ThemeChoice::dark ? u"dark"_s : u"light"_s);
            const QImage image = shown.shot();
            const QString name = QString::fromLatin1(shot.name);
            keepScreenshot(image, u"privacy_%1_"_s.arg(name) + suffix);
            // Stretched to 1200 wide with the height kept, so the pictures of both widths have one
            // size on the sheet. The narrow ones look distorted there; the single files saved
            // above keep their true shape.
            sheets[name] << image.scaled(1200, shot.height);
          }
        }
      }
    }
    // The pictures lie in the order of the loops: four light ones, then four dark, and in each
    // four English before Persian and 700 before 1200.
    for (auto it = sheets.cbegin(); it != sheets.cend(); ++it)
      keepSheet(it.value(), 4, u"privacy_%1_sheet"_s.arg(it.key()));
  }
};

// The class has Q_OBJECT inside a .cpp file, so the moc output has to be included here, after the
// full class definition.
QUOREL_VIEW_TEST_MAIN(TestSettingsPrivacy)
#include "tst_settings_privacy.moc"
