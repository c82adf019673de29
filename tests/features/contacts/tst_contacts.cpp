// The contacts page over the loopback server: loading (and a failed load), rows and their
// roles under the model tester, search, deleting with the key encoded, inviting; the add and
// edit sheet: the username lookup (short names, late answers, people, bots, no one), the
// mobile number from the phone field, the bodies saved and the toasts of failed saves.

#include "chat/api/contacts_api.h"
#include "features/contacts/qml/add_contact_model.h"
#include "features/contacts/qml/contacts_model.h"
#include "kit/toasts.h"
#include "net/api_client.h"
#include "net/http_types.h"
#include "pickers/qml/phone_field_model.h"
#include "support/signed_in_window.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

// Drives the contacts page model and the add and edit sheet model against a local server that
// gives prepared replies and records the requests it gets. A test sets up the replies it needs,
// attaches the model to the window's scope, which starts its first requests, and then waits for a
// state before it checks requests, model and toast. The username delay runs on a clock the test
// moves by hand, while network answers take real time, so the lookup tests both advance the clock
// and wait.
QJsonObject person(qint64 id, const QString& name, const QString& username = {})
{
  QJsonObject user{{u"id"_s, id}, {u"display_name"_s, name}};
  // Without a username the key is left out, not written as empty text.
  if (!username.isEmpty())
    user.insert(u"username"_s, username);
  return user;
}

// Tests rely on the positions and keys: at(0) is Bob, whose phone is deleted below, and at(1) is
// Ali Rad, the one account holder. The order is not the shown one, so sorting is visible.
QJsonArray someContacts()
{
  return QJsonArray{
      QJsonObject{{u"phone"_s, u"+989120000001"_s}, {u"name"_s, u"Bob"_s}},
      QJsonObject{{u"phone"_s, u"user:ali_r"_s},
                  {u"name"_s, u""_s},
                  {u"user"_s, QJsonObject{{u"id"_s, 44},
                                          {u"display_name"_s, u"Ali Rad"_s},
                                          {u"username"_s, u"ali_r"_s},
                                          {u"avatar_url"_s, u"/media/a.jpg"_s}}}},
      QJsonObject{{u"phone"_s, u"+989120000002"_s}, {u"name"_s, u"آرش"_s}},
      // Without a text phone: left out.
      QJsonObject{{u"phone"_s, 98912}, {u"name"_s, u"Broken"_s}},
  };
}

// The message is empty as long as no toast was shown, which is how the tests check for silence.
QString toast(SignedInWindow& w)
{
  return w.scope.read(toastsProvider).message();
}

} // namespace

// In the slots that attach a model, the window is declared first. Locals are destroyed in reverse
// order, so the model goes while the scope it is attached to still exists.
class TestContacts : public QObject
{
  Q_OBJECT

private slots:
  void loadsRowsWithHeadings()
  {
    SignedInWindow w({.openers = true});
    w.server.replyJson("GET", u"/api/v1/contacts"_s, 200, someContacts());
    ContactsModel model;
    // Set up before attach, so the tester also watches the signals of the first load and checks
    // that they agree with the rows.
    QAbstractItemModelTester tester(model.rows(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(!model.loaded());
    model.attach(w.scope);
    QVERIFY(w.waitUntil([&] { return model.loaded(); }));
    QVERIFY(!model.empty());
    ContactRowsModel* rows = model.rows();
    QStringList shown;
    for (int i = 0; i < rows->rowCount(); ++i) {
      const QModelIndex at = rows->index(i);
      const QString kind = at.data(ContactRowsModel::KindRole).toString();
      // A heading is written as its kind and text, for example "letter:B", so it cannot pass for a
      // contact's name.
      shown << (kind == u"contact"
                    ? at.data(ContactRowsModel::NameRole).toString()
                    : kind + u":"_s + at.data(ContactRowsModel::HeadingRole).toString());
    }
    // Four objects were sent and three contacts are shown: the one with a numeric phone is dropped
    // without failing the whole load.
    QCOMPARE(shown, (QStringList{u"quorel:On Quorel"_s, u"Ali Rad"_s, u"letter:ا"_s, u"آرش"_s,
                                 u"letter:B"_s, u"Bob"_s}));
    // Row 0 is the account heading, so the first contact is row 1.
    const QModelIndex ali = rows->index(1);
    QCOMPARE(ali.data(ContactRowsModel::UserIdRole).toLongLong(), 44);
    QCOMPARE(ali.data(ContactRowsModel::UsernameRole).toString(), u"ali_r"_s);
    // The server sends a path, and the model puts the server's address in front of it.
    QCOMPARE(ali.data(ContactRowsModel::AvatarUrlRole).toString(), w.base() + u"/media/a.jpg"_s);
    QCOMPARE(ali.data(ContactRowsModel::OnQuorelRole).toBool(), true);
    // Row 3 is آرش, who has no account. The address must stay empty and not become the bare server
    // address.
    QCOMPARE(rows->index(3).data(ContactRowsModel::AvatarUrlRole).toString(), QString());
    QCOMPARE(model.index(), (QStringList{u"ا"_s, u"B"_s}));
    // Counted with the headings: account heading 0, Ali Rad 1, alef 2, آرش 3, B 4. A letter
    // without a heading gives -1, not row 0.
    QCOMPARE(model.headingRow(u"B"_s), 4);
    QCOMPARE(model.headingRow(u"Z"_s), -1);

    // A search keeps the loaded contacts and filters them; it survives a reload.
    model.setQuery(u"@ali"_s);
    // The account heading and Ali Rad. Since no letter heading is left, the index is empty.
    QCOMPARE(rows->rowCount(), 2);
    QVERIFY(model.index().isEmpty());
    // The second answer leaves out آرش. Without the search it would show four rows, so two rows
    // after the reload mean that the query was applied again.
    w.server.replyJson("GET", u"/api/v1/contacts"_s, 200,
                       QJsonArray{someContacts().at(0), someContacts().at(1)});
    model.load();
    QVERIFY(w.server.waitForRequest("GET", u"/api/v1/contacts"_s));
    // Attaching already sent one request, so the reload is the second.
    QVERIFY(
        w.waitUntil([&] { return w.server.requestsTo("GET", u"/api/v1/contacts"_s).size() == 2; }));
    // The count proves that the request reached the server, not that its answer reached the model.
    // The wait gives the answer time to arrive.
    QTest::qWait(50);
    QCOMPARE(model.query(), u"@ali"_s);
    QCOMPARE(rows->rowCount(), 2);
    model.setQuery(u"zzz"_s);
    QCOMPARE(rows->rowCount(), 0);
    QVERIFY(!model.empty()); // "Nothing found", not "No contacts yet"
  }

  // Two ways to fail: an error status, and a success whose body is an object where a list is
  // expected.
  void failedLoadIsEmpty_data()
  {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("malformed");
    QTest::newRow("server error") << 500 << false;
    QTest::newRow("not a list") << 200 << true;
  }
  void failedLoadIsEmpty()
  {
    QFETCH(int, status);
    QFETCH(bool, malformed);
    SignedInWindow w({.openers = true});
    // This row sends its own 200, so a body of the wrong shape is tested apart from a bad status.
    if (malformed)
      w.server.replyJson("GET", u"/api/v1/contacts"_s, 200, QJsonObject{{u"phone"_s, u"1"_s}});
    else
      w.server.reply("GET", u"/api/v1/contacts"_s,
                     TestResponse::error(status, u"internal"_s, u"x"_s));
    ContactsModel model;
    model.attach(w.scope);
    // Loaded means that the load has ended, not that it succeeded. If a failure left it false,
    // this wait would run out.
    QVERIFY(w.waitUntil([&] { return model.loaded(); }));
    QVERIFY(model.empty());
    QCOMPARE(model.rows()->rowCount(), 0);
    QCOMPARE(toast(w), QString()); // no message
  }

  // The loads column counts all GETs of the list: one from attach, and a second one after a
  // successful delete.
  void deletes_data()
  {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    QTest::addColumn<int>("loads");
    QTest::newRow("deleted") << 204 << u"Contact deleted"_s << 2;
    QTest::newRow("failed") << 500 << u"Something went wrong"_s << 1;
  }
  void deletes()
  {
    QFETCH(int, status);
    QFETCH(QString, said);
    QFETCH(int, loads);
    SignedInWindow w({.openers = true});
    w.server.replyJson("GET", u"/api/v1/contacts"_s, 200, someContacts());
    w.server.reply("DELETE", u"/api/v1/contacts/<phone>"_s,
                   status == 204 ? TestResponse::empty(204)
                                 : TestResponse::error(status, u"internal"_s, u"x"_s));
    ContactsModel model;
    model.attach(w.scope);
    QVERIFY(w.waitUntil([&] { return model.loaded(); }));
    model.remove(u"+989120000001"_s);
    // Both outcomes end in a toast, so its text marks the end of the request.
    QVERIFY(w.waitUntil([&] { return toast(w) == said; }));
    const QList<TestRequest> sent =
        w.server.requestsTo("DELETE", u"/api/v1/contacts/+989120000001"_s);
    QCOMPARE(sent.size(), 1);
    // The server hands back the decoded key, with the plus sign intact and not turned into a
    // space.
    QCOMPARE(sent.first().params.value(u"phone"_s), u"+989120000001"_s);
    // The reload after a delete comes when it comes; a failed delete must not bring one.
    (void)w.waitUntil(
        [&] { return w.server.requestsTo("GET", u"/api/v1/contacts"_s).size() >= loads; });
    // For the failed delete the count of one is reached at once, so this pause is what lets an
    // unwanted second load show up.
    QTest::qWait(50);
    QCOMPARE(w.server.requestsTo("GET", u"/api/v1/contacts"_s).size(), loads);
  }

  // The key is one path segment: "+" travels as %2B, "/" cannot split it.
  void keyIsEncoded_data()
  {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("segment");
    QTest::newRow("plus") << u"+989120000001"_s << u"%2B989120000001"_s;
    QTest::newRow("username key") << u"user:ali"_s << u"user%3Aali"_s;
    // A bare slash would make two segments, and the path would no longer match the route with its
    // single placeholder.
    QTest::newRow("slash") << u"a/b"_s << u"a%2Fb"_s;
  }
  void keyIsEncoded()
  {
    QFETCH(QString, key);
    QFETCH(QString, segment);
    QCOMPARE(pathSegment(key), segment);
    SignedInWindow w({.openers = true});
    w.server.reply("DELETE", u"/api/v1/contacts/<phone>"_s, TestResponse::empty(204));
    // The API is called directly, without a model, so that no list load mixes with the request.
    ContactsApi api(w.scope.read(apiClientProvider));
    bool done = false;
    // The coroutine takes what it needs as parameters and captures nothing. Parameters live on in
    // the coroutine's frame, while captures would vanish with the temporary lambda at the first
    // suspension.
    [](ContactsApi& api, QString key, bool& done) -> QCoro::Task<> {
      co_await api.remove(key);
      done = true;
    }(api, key, done);
    QVERIFY(w.waitUntil([&] { return done; }));
    // The whole way round: the key is encoded by the client, matched as one segment, and decoded
    // to the same text by the server.
    QCOMPARE(w.server.requests().last().params.value(u"phone"_s), key);
  }

  // The language is set to Persian, so both the invitation and the toast must come out translated.
  void invites()
  {
    SignedInWindow w({.language = u"fa"_s, .openers = true});
    w.server.replyJson("GET", u"/api/v1/contacts"_s, 200, QJsonArray{});
    ContactsModel model;
    model.attach(w.scope);
    model.invite();
    // Read right after invite, without a wait: the text is copied at once and does not depend on
    // the contacts being loaded.
    const QString text = QGuiApplication::clipboard()->text();
    QVERIFY2(
        text.startsWith(
            u"سلام. من برای گفتگو از پیام‌رسان «کورل» استفاده می‌کنم."_s),
        qPrintable(text));
    // The link stands at the very end of the text, with nothing after it.
    QVERIFY(text.endsWith(u"/"_s));
    QVERIFY(text.contains(u"https://"_s));
    QCOMPARE(toast(w), u"کپی شد"_s);
  }

  // The username lookup: 3 characters or more, 400 ms after the last change, without the first
  // "@"; what it finds.
  void lookup_data()
  {
    QTest::addColumn<QJsonValue>("reply"); // undefined: 404
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("name");
    QTest::newRow("a person") << QJsonValue(QJsonObject{{u"type"_s, u"user"_s},
                                                        {u"user"_s, person(7, u"Sara Rad"_s)}})
                              << true << u""_s << u"Sara Rad"_s;
    // A bot resolves as a user like a person does, and only is_bot tells them apart. A channel
    // differs already in its type, yet both give the same message.
    QTest::newRow("a bot")
        << QJsonValue(QJsonObject{
               {u"type"_s, u"user"_s},
               {u"user"_s,
                QJsonObject{{u"id"_s, 8}, {u"display_name"_s, u"Bot"_s}, {u"is_bot"_s, true}}}})
        << false << u"This username is not a person's (a bot, channel or group)"_s << u""_s;
    QTest::newRow("a channel") << QJsonValue(QJsonObject{{u"type"_s, u"room"_s},
                                                         {u"room"_s, QJsonObject{{u"id"_s, 3}}}})
                               << false
                               << u"This username is not a person's (a bot, channel or group)"_s
                               << u""_s;
    QTest::newRow("no one") << QJsonValue(QJsonValue::Undefined) << false
                            << u"No one has this username"_s << u""_s;
  }
  void lookup()
  {
    QFETCH(QJsonValue, reply);
    QFETCH(bool, found);
    QFETCH(QString, error);
    QFETCH(QString, name);
    SignedInWindow w({.openers = true});
    if (reply.isUndefined())
      w.server.reply("GET", u"/api/v1/resolve/<name>"_s,
                     TestResponse::error(404, u"not_found"_s, u"x"_s));
    else
      w.server.replyJson("GET", u"/api/v1/resolve/<name>"_s, 200, reply);
    AddContactModel sheet;
    sheet.attach(w.scope);
    sheet.setByUsername(true);
    // In username mode nothing can be saved before a person is found.
    QVERIFY(!sheet.canSave());
    sheet.checkUsername(u" @sa"_s.left(3)); // " @s": one character
    // Well past the delay, so a lookup wrongly planned for the short name would be sent here and
    // counted below.
    w.clock->advance(1000);
    sheet.checkUsername(u" @sara "_s);
    // One millisecond short of the delay. The real pause that follows gives a request sent too
    // early the time to reach the server.
    w.clock->advance(AddContactModel::kLookupDelayMs - 1);
    QTest::qWait(30);
    QVERIFY(w.server.requestsTo("GET", u"/api/v1/resolve/sara"_s).isEmpty());
    w.clock->advance(1);
    // Either outcome ends the wait, since a row expects a person or an error.
    QVERIFY(w.waitUntil([&] { return sheet.found() || !sheet.usernameError().isEmpty(); }));
    QList<TestRequest> lookups;
    // The sheet may send other requests, such as the one for the countries, so the lookups are
    // picked out by path.
    for (const TestRequest& r : w.server.requests())
      if (r.path.startsWith(u"/api/v1/resolve/"))
        lookups << r;
    QCOMPARE(lookups.size(), 1); // the short name never went
    QCOMPARE(lookups.first().path, u"/api/v1/resolve/sara"_s);
    QCOMPARE(sheet.found(), found);
    QCOMPARE(sheet.usernameError(), error);
    // For a bot, a channel or no one, the name field stays empty.
    QCOMPARE(sheet.name(), name); // an empty name takes the person's
    QCOMPARE(sheet.canSave(), found);
  }

  // An answer for a name the field no longer holds is dropped; a typed name is not replaced.
  void lateLookupDropped()
  {
    SignedInWindow w({.openers = true});
    // The person's name is the looked-up name in capitals, so each answer can be told from the
    // other and from the typed name. The answer for "first" takes 300 ms and other answers come at
    // once.
    w.server.route("GET", u"/api/v1/resolve/<name>"_s, [](const TestRequest& r) {
      const QString name = r.params.value(u"name"_s);
      return TestResponse::json(
                 200, QJsonObject{{u"type"_s, u"user"_s}, {u"user"_s, person(5, name.toUpper())}})
          .withDelay(name == u"first" ? 300 : 0);
    });
    AddContactModel sheet;
    sheet.attach(w.scope);
    sheet.setByUsername(true);
    sheet.setName(u"My Name"_s);
    sheet.checkUsername(u"first"_s);
    w.clock->advance(AddContactModel::kLookupDelayMs);
    // The field changes only after the first request has left, so the test covers an answer on its
    // way and not a lookup still waiting for its delay.
    QVERIFY(w.server.waitForRequest("GET", u"/api/v1/resolve/first"_s));
    sheet.checkUsername(u"firs"_s);
    QVERIFY(!sheet.found());
    // Longer than the 300 ms of the late answer. The test's clock stands still meanwhile, so the
    // lookup for "firs" has not started, and anything found here could only come from "first".
    QTest::qWait(500); // the first answer came meanwhile
    QVERIFY(!sheet.found());
    QVERIFY(sheet.usernameError().isEmpty());
    // Now the delay of the second name runs out, and its own answer is accepted.
    w.clock->advance(AddContactModel::kLookupDelayMs);
    QVERIFY(w.waitUntil([&] { return sheet.found(); }));
    QCOMPARE(sheet.name(), u"My Name"_s);
  }

  // The phone field's report with the Iran entry: a leading 0 and ten digits, spaces allowed.
  void mobileNumber_data()
  {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("phone");
    // Spaces and the leading 0 are dropped, which leaves the ten digits 9120000000, and +98 goes
    // in front.
    QTest::newRow("0 and ten digits") << u"0912 000 0000"_s << u"+989120000000"_s;
    QTest::newRow("ten digits") << u"9120000000"_s << u"+989120000000"_s;
    QTest::newRow("persian digits") << u"۰۹۱۲۰۰۰۰۰۰۰"_s << u"+989120000000"_s;
    QTest::newRow("nine digits") << u"912000000"_s << u""_s;
    // Ten digits were typed, but the leading 0 does not count. Nine remain, so no number is
    // reported.
    QTest::newRow("0 and nine digits") << u"0912 000 000"_s << u""_s;
  }
  void mobileNumber()
  {
    QFETCH(QString, typed);
    QFETCH(QString, phone);
    SignedInWindow w({.openers = true});
    AddContactModel sheet;
    sheet.attach(w.scope);
    PhoneFieldModel field;
    // No countries were set up on the server, so the field works with the Iran entry that the
    // sheet holds from the start.
    field.setCountries(sheet.countries());
    // Connected before the edit, so the report reaches the sheet while edit runs and the checks
    // below need no wait.
    connect(&field, &PhoneFieldModel::reported, &sheet, &AddContactModel::setPhone);
    field.edit(typed);
    QCOMPARE(sheet.phone(), phone);
    // A valid number is enough to save; the name was never set here.
    QCOMPARE(sheet.canSave(), !phone.isEmpty());
  }

  void saves_data()
  {
    QTest::addColumn<QString>("mode"); // "mobile", "username", "edit", "editUsername"
    QTest::addColumn<int>("status");
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<QString>("said");
    const QJsonObject byPhone{{u"phone"_s, u"+989120000000"_s}, {u"name"_s, u"Sara"_s}};
    // A contact added by username is sent under its own key, with the "@" in front, although the
    // lookup goes without it.
    const QJsonObject byName{{u"username"_s, u"@sara"_s}, {u"name"_s, u"Sara"_s}};
    const QJsonObject edit{{u"phone"_s, u"+989350000000"_s}, {u"name"_s, u"Sara"_s}};
    // An existing username contact is edited through its stored key, which travels in the phone
    // field.
    const QJsonObject editUser{{u"phone"_s, u"user:sara"_s}, {u"name"_s, u"Sara"_s}};
    QTest::newRow("mobile saved") << u"mobile"_s << 200 << byPhone << u""_s;
    QTest::newRow("mobile 400") << u"mobile"_s << 400 << byPhone
                                << u"This mobile number is not valid"_s;
    // The same status reads differently in each mode: a 404 says that no one has the username, but
    // for a mobile number it has no special meaning and gives the general message.
    QTest::newRow("mobile 404") << u"mobile"_s << 404 << byPhone << u"Something went wrong"_s;
    QTest::newRow("username saved") << u"username"_s << 200 << byName << u""_s;
    QTest::newRow("username 404") << u"username"_s << 404 << byName
                                  << u"No one has this username"_s;
    QTest::newRow("username 400") << u"username"_s << 400 << byName
                                  << u"This username is not a person's (a bot, channel or group)"_s;
    QTest::newRow("username 500") << u"username"_s << 500 << byName << u"Something went wrong"_s;
    QTest::newRow("edit saved") << u"edit"_s << 200 << edit << u""_s;
    QTest::newRow("edit 400") << u"edit"_s << 400 << edit << u"This mobile number is not valid"_s;
    QTest::newRow("edit by username key") << u"editUsername"_s << 200 << editUser << u""_s;
  }
  void saves()
  {
    QFETCH(QString, mode);
    QFETCH(int, status);
    QFETCH(QJsonObject, body);
    QFETCH(QString, said);
    SignedInWindow w({.openers = true});
    // The username mode needs a person found before it can save. The person is called "S", so the
    // body also shows that the typed name was kept.
    w.server.replyJson("GET", u"/api/v1/resolve/<name>"_s, 200,
                       QJsonObject{{u"type"_s, u"user"_s}, {u"user"_s, person(7, u"S"_s)}});
    w.server.reply("POST", u"/api/v1/contacts"_s,
                   status == 200 ? TestResponse::json(200, QJsonObject{})
                                 : TestResponse::error(status, u"bad"_s, u"x"_s));
    AddContactModel sheet;
    QSignalSpy saved(&sheet, &AddContactModel::saved);
    sheet.attach(w.scope);
    // The spaces around the name must be gone in the body, which holds "Sara".
    sheet.setName(u"  Sara "_s);
    if (mode == u"mobile") {
      sheet.setPhone(u"+989120000000"_s);
    } else if (mode == u"username") {
      sheet.setByUsername(true);
      sheet.checkUsername(u" @sara"_s);
      w.clock->advance(AddContactModel::kLookupDelayMs);
      QVERIFY(w.waitUntil([&] { return sheet.found(); }));
    } else {
      sheet.setEditPhone(mode == u"edit" ? u"+989350000000"_s : u"user:sara"_s);
      // Tells whether the edited contact is kept under a username key instead of a phone.
      QCOMPARE(sheet.usernameKey(), mode == u"editUsername");
    }
    QVERIFY(sheet.canSave());
    sheet.save();
    // Busy is set before save returns, which is what blocks a second press at once.
    QVERIFY(sheet.busy());
    QVERIFY(!sheet.canSave());
    sheet.save(); // a second press while the first runs sends nothing
    QVERIFY(w.waitUntil([&] { return !sheet.busy(); }));
    const QList<TestRequest> posts = w.server.requestsTo("POST", u"/api/v1/contacts"_s);
    // Counted after the first save has ended, so a request from the second press would show here.
    QCOMPARE(posts.size(), 1);
    QCOMPARE(posts.first().jsonObject(), body);
    // An empty message in the table stands for success: the signal comes once and no toast is
    // shown. After a failure there is a toast and no signal.
    QCOMPARE(saved.size(), said.isEmpty() ? 1 : 0);
    QCOMPARE(toast(w), said);
  }

  // The countries come from the server when the account knows it; a failure keeps Iran.
  void countries()
  {
    SignedInWindow w({.openers = true});
    // A sheet that was never attached already holds one country, so the phone field works before
    // any answer comes.
    QCOMPARE(AddContactModel().countries().size(), 1);
    w.server.replyJson("GET", u"/api/v1/auth/countries"_s, 200,
                       QJsonArray{QJsonObject{{u"code"_s, u"IR"_s},
                                              {u"dial"_s, u"98"_s},
                                              {u"name"_s, u"Iran"_s},
                                              {u"digits"_s, 10}},
                                  QJsonObject{{u"code"_s, u"DE"_s},
                                              {u"dial"_s, u"49"_s},
                                              {u"name"_s, u"Germany"_s},
                                              {u"digits"_s, 11}}});
    AddContactModel sheet;
    sheet.attach(w.scope);
    // The list grows from the built-in entry to the two sent, which shows that the answer has
    // replaced it.
    QVERIFY(w.waitUntil([&] { return sheet.countries().size() == 2; }));
    // The code is kept as text without a plus sign.
    QCOMPARE(sheet.countries().at(1).toMap().value(u"dial"_s).toString(), u"49"_s);
  }
};

// The invitation test uses the clipboard, which belongs to QGuiApplication, so a core application
// would not do.
QTEST_MAIN(TestContacts)
#include "tst_contacts.moc"
