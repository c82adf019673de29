// The new-message page, the people picker and the room-creation page over the loopback server:
// searches (the answer to the current text only, "+" kept, exclusions, bad entries), the choice
// in order, the federated-address note, opening a direct chat; the public ID's check and status,
// the bodies of new groups, channels and communities, the ID's PATCH, one room for two presses,
// the toasts of failures and the not-added dialog before the new room opens.

#include "features/chatpicker/picker_on_screen.h"
#include "features/newchat/qml/create_room_model.h"
#include "features/newchat/qml/new_message_model.h"
#include "features/newchat/qml/user_picker_model.h"
#include "features/onboarding/qml/username_field_model.h"
#include "kit/file_picker.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "support/signed_in_window.h"

#include <QAbstractItemModelTester>
#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

// The username key is left out when no username is given, so such a record has no member at all
// there rather than an empty text.
QJsonObject user(qint64 id, const QString& name, const QString& username = {})
{
  QJsonObject u{{u"id"_s, id}, {u"display_name"_s, name}};
  if (!username.isEmpty())
    u.insert(u"username"_s, username);
  return u;
}

/// GET /users answers by `q`: "a" finds Ali and Bahar, "b" Bahar, anything else nobody; "slow"
/// comes late.
void serveUsers(TestServer& server)
{
  // The answer depends on the decoded `q` alone, so one route serves every search of a test.
  // FullyDecoded undoes percent-encoding before the comparisons below.
  server.route("GET", u"/api/v1/users"_s, [](const TestRequest& r) {
    const QString q = r.query.queryItemValue(u"q"_s, QUrl::FullyDecoded);
    QJsonArray found;
    // The empty text gets the same three records as "a". The signed-in account is one of them on
    // purpose: lists built from this answer must come to two people, which shows that the model
    // drops the account itself.
    if (q.isEmpty() || q == u"a")
      found = {user(5, u"Ali"_s, u"ali"_s), user(6, u"Bahar"_s),
               user(SignedInWindow::kMe, u"Me"_s)};
    else if (q == u"b")
      found = {user(6, u"Bahar"_s)};
    else if (q == u"bad")
      found = {QJsonObject{{u"id"_s, u"7"_s}, {u"display_name"_s, u"Text id"_s}},
               QJsonObject{{u"display_name"_s, u"No id"_s}}, user(8, u"Good"_s)};
    else if (q == u"slow")
      return TestResponse::json(200, QJsonArray{user(9, u"Late"_s)}).withDelay(300);
    // A text that matches no branch ends here with an empty list and status 200, which is a search
    // that found nobody and not a failure.
    return TestResponse::json(200, found);
  });
}

// Names are read row by row in the model's order, so comparing the result with a list checks the
// order as well as the people.
QStringList names(UserResultsModel* results)
{
  QStringList out;
  for (int i = 0; i < results->rowCount(); ++i)
    out << results->index(i).data(UserResultsModel::NameRole).toString();
  return out;
}

// The message is an empty text while no toast has been raised, which is what a test of a quiet
// success compares with.
QString toast(SignedInWindow& w)
{
  return w.scope.read(toastsProvider).message();
}

} // namespace

namespace {

/// Answers every request for a picture with the file it was given (none: dismissed).
class PhotoPicker : public FilePicker
{
public:
  // Public, so a test can change it between two picks; nullopt plays the user closing the dialog
  // without a choice.
  std::optional<QUrl> answer;

  QCoro::Task<std::optional<QUrl>> pickImageFile() override
  {
    // The answer is copied and stays set, so later picks get the same file until the test changes
    // it.
    const std::optional<QUrl> picked = answer;
    co_return picked;
  }
};

} // namespace

// Each test builds its own SignedInWindow, so no server, account or toast is shared between them.
// Two kinds of time are at work: the delay before a search or an ID check runs on `w.clock`, which
// the tests advance by hand, while the server's answers arrive in real time and are awaited with
// waitUntil or a short qWait.
class TestNewChat : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  // Walks one model through a first list, a search overtaken by the next text, and a search that
  // fails. Each stage starts from the list the stage before left, so their order matters.
  void searchShowsOnlyTheCurrentText()
  {
    SignedInWindow w;
    serveUsers(w.server);
    NewMessageModel people;
    // Watches every change of the results model for the rules of QAbstractItemModel, such as
    // matching begin and end calls, and reports a break as a failure of this test.
    QAbstractItemModelTester tester(people.results(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // attach() starts the search for the empty text by itself: the list fills without the clock
    // being advanced, so this first search has no typing delay.
    people.attach(w.scope);
    // The empty text at once, without the account itself.
    QVERIFY(w.waitUntil([&] { return people.count() == 2; }));
    QCOMPARE(names(people.results()), (QStringList{u"Ali"_s, u"Bahar"_s}));
    // Only Ali's record carries a username, and he is in row 0.
    QCOMPARE(people.results()->index(0).data(UserResultsModel::UsernameRole).toString(), u"ali"_s);

    people.search(u"slow"_s);
    // One millisecond short of the delay. The real wait after it gives a request sent too early
    // the time to reach the server, and the count stays at the single request made by attach().
    w.clock->advance(UserSearchModel::kSearchDelayMs - 1);
    QTest::qWait(30);
    QCOMPARE(w.server.requestsTo("GET", u"/api/v1/users"_s).size(), 1);
    w.clock->advance(1);
    // The next text may be typed only once "slow" has reached the server; otherwise the search
    // would merely be cancelled before it was sent, and no late answer would exist to be ignored.
    QVERIFY(w.server.waitForRequest(
        [](const TestRequest& r) { return r.query.queryItemValue(u"q"_s) == u"slow"; }));
    // The text changes before the late answer comes: it is never shown.
    people.search(u"b"_s);
    // The late answer takes 300 ms of real time, so after 500 ms it has come. The clock stands
    // still meanwhile, so the search for "b" has not been sent either and the list must still be
    // the first one.
    QTest::qWait(500);
    QCOMPARE(names(people.results()), (QStringList{u"Ali"_s, u"Bahar"_s}));
    w.clock->advance(UserSearchModel::kSearchDelayMs);
    QVERIFY(w.waitUntil([&] { return people.count() == 1; }));
    QCOMPARE(names(people.results()), QStringList{u"Bahar"_s});

    // A failed search leaves the results.
    w.server.reply("GET", u"/api/v1/users"_s, TestResponse::error(500, u"x"_s, u"x"_s));
    // The text "a" would find Ali and Bahar if it succeeded, so a list that still holds Bahar
    // alone can only be the one from before the failure.
    people.search(u"a"_s);
    w.clock->advance(UserSearchModel::kSearchDelayMs);
    QVERIFY(w.server.waitForRequest(
        [](const TestRequest& r) { return r.query.queryItemValue(u"q"_s) == u"a"; }));
    // A failure changes nothing that could be waited for, so a fixed time is given for the error
    // to arrive before the list is looked at.
    QTest::qWait(100);
    QCOMPARE(names(people.results()), QStringList{u"Bahar"_s});
  }

  // These texts are easily damaged on their way. Put unescaped into a URL, "a&b=c" would arrive as
  // q = "a" and a second item b = "c"; the Persian name has to survive as percent-encoded UTF-8.
  void queryTravelsAsTyped_data()
  {
    QTest::addColumn<QString>("typed");
    QTest::newRow("plus") << u"+98912"_s;
    QTest::newRow("ampersand") << u"a&b=c"_s;
    QTest::newRow("persian") << u"سارا"_s;
  }
  void queryTravelsAsTyped()
  {
    QFETCH(QString, typed);
    SignedInWindow w;
    serveUsers(w.server);
    NewMessageModel people;
    people.attach(w.scope);
    people.search(typed);
    w.clock->advance(UserSearchModel::kSearchDelayMs);
    // The server's side is decoded and compared with the typed text, so the check holds whichever
    // characters the client chose to escape. What the search finds plays no part here.
    QVERIFY(w.server.waitForRequest([&](const TestRequest& r) {
      return r.path == u"/api/v1/users" &&
             r.query.queryItemValue(u"q"_s, QUrl::FullyDecoded) == typed;
    }));
  }

  void badEntriesAreSkipped()
  {
    SignedInWindow w;
    serveUsers(w.server);
    UserPickerModel picker;
    picker.attach(w.scope);
    picker.search(u"bad"_s);
    w.clock->advance(UserSearchModel::kSearchDelayMs);
    // Three entries are served: an id given as text, no id, and a proper one. Only the last may
    // make a row, and a broken entry must not cost the whole answer. The first list holds two
    // people, so a count of one cannot come from it.
    QVERIFY(w.waitUntil([&] { return picker.count() == 1; }));
    QCOMPARE(names(picker.results()), QStringList{u"Good"_s});
  }

  // The note needs both conditions: the text looks like name:server, with or without the "@", and
  // the search found nobody. The last two rows each break one of them.
  void fedNote_data()
  {
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("note");
    QTest::newRow("address, nobody") << u"@sara:chat.example.org"_s << true;
    QTest::newRow("address without @") << u"sara:chat.example.org"_s << true;
    QTest::newRow("plain name, nobody") << u"zzz"_s << false;
    QTest::newRow("address, found") << u"a"_s << false;
  }
  void fedNote()
  {
    QFETCH(QString, query);
    QFETCH(bool, note);
    SignedInWindow w;
    serveUsers(w.server);
    UserPickerModel picker;
    picker.attach(w.scope);
    // The first list must be in before searching; an empty picker that had not loaded yet would
    // pass for a search that found nobody.
    QVERIFY(w.waitUntil([&] { return picker.count() == 2; }));
    picker.search(query);
    w.clock->advance(UserSearchModel::kSearchDelayMs);
    QVERIFY(w.server.waitForRequest([&](const TestRequest& r) {
      return r.query.queryItemValue(u"q"_s, QUrl::FullyDecoded) == query;
    }));
    // For "a" this waits for a list with people in it, for the other texts for an empty one.
    QVERIFY(w.waitUntil([&] { return (picker.count() == 0) == (query != u"a"); }));
    QCOMPARE(picker.fedNote(), note);
    // The text can be read whether or not the note applies; fedNote() alone says if it does.
    QVERIFY(picker.fedNoteText().contains(u"@name:"_s));
  }

  // A, then B, then A removed and chosen again: B, A. Choices outlive searches; "Done" needs one.
  void pickerChoiceInOrder()
  {
    SignedInWindow w;
    serveUsers(w.server);
    UserPickerModel picker;
    picker.attach(w.scope);
    QVERIFY(w.waitUntil([&] { return picker.count() == 2; }));
    QVERIFY(!picker.canFinish());
    // The chosen list goes through Ali; Ali, Bahar; Bahar; Bahar, Ali. A person chosen again joins
    // at the end and does not get the old place back.
    picker.toggle(5, u"Ali"_s);
    picker.toggle(6, u"Bahar"_s);
    // Row 0 is Ali. The mark on a row has to follow the choice in both directions.
    QVERIFY(picker.results()->index(0).data(UserResultsModel::ChosenRole).toBool());
    picker.toggle(5, u"Ali"_s); // a chosen person goes
    QVERIFY(!picker.results()->index(0).data(UserResultsModel::ChosenRole).toBool());
    picker.toggle(5, u"Ali"_s);
    // Each entry is a map with `userId` and `name`, the same form CreateRoomModel::setMembers() is
    // given in the tests below.
    const QVariantList chosen = picker.chosen();
    QCOMPARE(chosen.size(), 2);
    QCOMPARE(chosen.at(0).toMap().value(u"userId"_s).toLongLong(), 6);
    QCOMPARE(chosen.at(1).toMap().value(u"name"_s).toString(), u"Ali"_s);
    // A search that no longer shows Ali keeps him chosen.
    picker.search(u"b"_s);
    w.clock->advance(UserSearchModel::kSearchDelayMs);
    QVERIFY(w.waitUntil([&] { return picker.count() == 1; }));
    // Only Bahar is listed now, so the chosen people are kept apart from the results, with the
    // name that toggle() was given.
    QCOMPARE(picker.chosen().size(), 2);
    // remove() works by user id and does not need the person to be in the current results.
    picker.remove(6);
    picker.remove(5); // the last chip: "Done" is off again
    QVERIFY(!picker.canFinish());
  }

  void excludedNeverListed()
  {
    SignedInWindow w;
    serveUsers(w.server);
    UserPickerModel picker;
    // Set before attach(), because attach() sends the first search and its list must already lack
    // Ali.
    picker.setExcludeList({QVariant(5)});
    picker.attach(w.scope);
    // Of the three records served, the account itself and the excluded Ali are dropped, which
    // leaves one.
    QVERIFY(w.waitUntil([&] { return picker.count() == 1; }));
    QCOMPARE(names(picker.results()), QStringList{u"Bahar"_s});
    picker.search(u"a"_s); // Ali's own text
    w.clock->advance(UserSearchModel::kSearchDelayMs);
    QVERIFY(w.server.waitForRequest(
        [](const TestRequest& r) { return r.query.queryItemValue(u"q"_s) == u"a"; }));
    // The right list is the same before and after this search, so there is no change to wait for;
    // the pause lets the answer come in and do harm if it could.
    QTest::qWait(100);
    QCOMPARE(names(picker.results()), QStringList{u"Bahar"_s});
  }

  void opensDirectChat()
  {
    SignedInWindow w({.openers = true});
    serveUsers(w.server);
    // The room has to be in the world first, as the route below answers with its record.
    w.world.addRoom({{"id", 31},
                     {"type", "dm"},
                     {"name", ""},
                     {"role", "member"},
                     {"peer_id", 5},
                     {"peer_name", "Ali"}});
    w.server.route("POST", u"/api/v1/rooms/dm"_s, [world = &w.world](const TestRequest&) {
      return TestResponse::json(200, world->roomRecord(31));
    });
    NewMessageModel people;
    // The spy is connected before openDirect(), since it records only signals sent after it was
    // made.
    QSignalSpy opened(&people, &NewMessageModel::opened);
    people.attach(w.scope);
    people.openDirect(5);
    QVERIFY(opened.wait(5000));
    // The signal carries the id of the room from the answer, 31, and not the id of the person, 5,
    // which belongs in the request body checked next.
    QCOMPARE(opened.first().first().toLongLong(), 31);
    QCOMPARE(w.server.requestsTo("POST", u"/api/v1/rooms/dm"_s)
                 .first()
                 .jsonObject()
                 .value(u"user_id"_s)
                 .toInt(),
             5);
  }

  // The public ID's status after a check.
  void handleStatus_data()
  {
    // An empty object is only a marker: the test turns it into a 500 answer instead of sending it.
    QTest::addColumn<QJsonObject>("reply"); // empty: a failure
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("available") << QJsonObject{{u"available"_s, true}} << u"available"_s
                               << u"Available"_s << true;
    QTest::newRow("taken") << QJsonObject{{u"available"_s, false}, {u"reason"_s, u"taken"_s}}
                           << u"taken"_s << u"This ID is taken"_s << false;
    QTest::newRow("no reason is taken")
        << QJsonObject{{u"available"_s, false}} << u"taken"_s << u"This ID is taken"_s << false;
    QTest::newRow("reserved") << QJsonObject{{u"available"_s, false}, {u"reason"_s, u"reserved"_s}}
                              << u"reserved"_s << u"This ID is reserved"_s << false;
    QTest::newRow("invalid") << QJsonObject{{u"available"_s, false}, {u"reason"_s, u"invalid"_s}}
                             << u"invalid"_s
                             << u"5–32 letters, digits or _, starting with a letter"_s << false;
    // A reason the client has no words for still becomes the state as it came, but with an empty
    // text, and the ID does not count as usable.
    QTest::newRow("other reason") << QJsonObject{{u"available"_s, false},
                                                 {u"reason"_s, u"banned"_s}}
                                  << u"banned"_s << u""_s << false;
    // A failed check ends "checking" with an empty state, and a public room stays invalid: without
    // a positive answer the ID is not accepted.
    QTest::newRow("failure") << QJsonObject{} << u""_s << u""_s << false;
  }
  void handleStatus()
  {
    QFETCH(QJsonObject, reply);
    QFETCH(QString, state);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    SignedInWindow w;
    if (reply.isEmpty())
      w.server.reply("GET", u"/api/v1/handles/<name>"_s, TestResponse::error(500, u"x"_s, u"x"_s));
    else
      w.server.replyJson("GET", u"/api/v1/handles/<name>"_s, 200, reply);
    CreateRoomModel room;
    room.setType(u"channel"_s);
    room.attach(w.scope);
    room.setName(u"News"_s);
    // A private room needs no more than a name.
    QVERIFY(room.valid()); // private at first
    room.setPublic(true);
    // Public with no ID typed yet is not enough, so the form is invalid before any check has run.
    QVERIFY(!room.valid());
    UsernameFieldModel* handle = room.handle();
    // edit() returns the text as the field keeps it, so the caller can put it back in the input:
    // "news-room!" loses "-" and "!".
    QCOMPARE(handle->edit(u"news-room!"_s), u"newsroom"_s); // only letters, digits and _
    // The state changes at once with the edit, before the delay has passed and before anything is
    // sent, so an old verdict never stands beside a new text.
    QCOMPARE(handle->state(), u"checking"_s);
    QCOMPARE(handle->statusText(), u"Checking…"_s);
    w.clock->advance(UsernameFieldModel::kCheckDelayMs);
    QVERIFY(w.server.waitForRequest("GET", u"/api/v1/handles/newsroom"_s));
    QVERIFY(w.waitUntil([&] { return handle->state() != u"checking"; }));
    QCOMPARE(handle->state(), state);
    QCOMPARE(handle->statusText(), text);
    QCOMPARE(room.valid(), valid);
    // Private again: no ID needed, no check.
    room.setPublic(false);
    // This holds for every row, also where the ID was taken or its check failed.
    QVERIFY(room.valid());
  }

  void handleInput()
  {
    SignedInWindow w;
    CreateRoomModel room;
    room.attach(w.scope);
    room.setPublic(true);
    UsernameFieldModel* handle = room.handle();
    const QString forty = QString(40, u'a');
    // Forty letters are cut to 32, the upper limit named in the status text for an invalid ID.
    QCOMPARE(handle->edit(forty), QString(32, u'a'));
    // Clearing removes the status at once and asks nothing.
    QCOMPARE(handle->edit(QString()), QString());
    QCOMPARE(handle->state(), QString());
    // Well past the 350 ms of the check delay, so a check still pending from the first edit would
    // have been sent by now.
    w.clock->advance(1000);
    QTest::qWait(30);
    // The cut text is the one to look for, since that is what the field held before it was
    // cleared.
    QVERIFY(w.server.requestsTo("GET", u"/api/v1/handles/"_s + QString(32, u'a')).isEmpty());
    // A name of 65 characters keeps 64; spaces only are no name.
    room.setName(QString(65, u'n'));
    QCOMPARE(room.name().size(), 64);
    room.setName(u"   "_s);
    // With the room private the ID plays no part, so it is the blank name alone that makes the
    // form invalid.
    room.setPublic(false);
    QVERIFY(!room.valid());
  }

  // Made public with an ID typed earlier: "Checking…" and a new check 350 ms later.
  void publicRechecks()
  {
    SignedInWindow w;
    w.server.replyJson("GET", u"/api/v1/handles/<name>"_s, 200,
                       QJsonObject{{u"available"_s, true}});
    CreateRoomModel room;
    room.attach(w.scope);
    room.setName(u"Team"_s);
    room.setPublic(true);
    room.handle()->edit(u"team_1"_s);
    w.clock->advance(UsernameFieldModel::kCheckDelayMs);
    QVERIFY(w.waitUntil([&] { return room.valid(); }));
    // The ID stays in the field while the room is private; no second edit() follows, so the new
    // check comes from the switch alone.
    room.setPublic(false);
    room.setPublic(true);
    QCOMPARE(room.handle()->state(), u"checking"_s);
    // The earlier "available" does not count any more, as the ID may have been taken in the
    // meantime; the form waits for the second answer.
    QVERIFY(!room.valid());
    w.clock->advance(UsernameFieldModel::kCheckDelayMs - 1);
    QTest::qWait(30);
    // After 349 of the 350 ms there is still only the request from the first check.
    QCOMPARE(w.server.requestsTo("GET", u"/api/v1/handles/team_1"_s).size(), 1);
    w.clock->advance(1);
    QVERIFY(w.waitUntil([&] { return room.valid(); }));
    QCOMPARE(w.server.requestsTo("GET", u"/api/v1/handles/team_1"_s).size(), 2);
  }

  // What POST /rooms carries, and whether the public ID follows in a PATCH.
  void creates_data()
  {
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("isPublic");
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<bool>("patch");
    // Bahar before Ali, in the order the test picks them; JSON arrays compare by position, so a
    // sorted list would fail.
    const QJsonArray members{6, 5};
    QTest::newRow("private group")
        << u"group"_s << false
        << QJsonObject{{"type", "group"},      {"name", "Team"},     {"description", "About"},
                       {"privacy", "private"}, {"members", members}, {"read_only", false}}
        << false;
    // A public channel is still posted with privacy "private" and without its ID; the PATCH that
    // follows brings the username. Channels alone are read_only here.
    QTest::newRow("public channel")
        << u"channel"_s << true
        << QJsonObject{{"type", "channel"},    {"name", "Team"},     {"description", "About"},
                       {"privacy", "private"}, {"members", members}, {"read_only", true}}
        << true;
    // A community carries its username in the POST and needs no PATCH. Its members are empty
    // although the test picks two people, and `rules` appears in this body alone although the test
    // sets them for each type.
    QTest::newRow("community") << u"community"_s << true
                               << QJsonObject{{"type", "community"},     {"name", "Team"},
                                              {"description", "About"},  {"privacy", "public"},
                                              {"members", QJsonArray{}}, {"read_only", false},
                                              {"username", "team_1"},    {"category", ""},
                                              {"rules", "Be kind"}}
                               << false;
  }
  void creates()
  {
    QFETCH(QString, type);
    QFETCH(bool, isPublic);
    QFETCH(QJsonObject, body);
    QFETCH(bool, patch);
    SignedInWindow w({.openers = true});
    HostOnScreen shown(w, {480, 640}); // the window's pages, where the new room opens
    w.server.replyJson("GET", u"/api/v1/handles/<name>"_s, 200,
                       QJsonObject{{u"available"_s, true}});
    ChatWorld* world = &w.world;
    // The delay of 100 ms keeps the creation under way long enough for the second press to fall
    // into it. The type is taken from the request, so one route serves all rows.
    w.server.route("POST", u"/api/v1/rooms"_s, [world](const TestRequest& r) {
      const QJsonObject room{
          {"id", 70}, {"type", r.jsonObject().value("type")}, {"name", "Team"}, {"role", "owner"}};
      // The new room must exist in the world before the answer goes out, because the client opens
      // it right after.
      world->addRoom(room);
      return TestResponse::json(201, world->roomRecord(70)).withDelay(100);
    });
    w.server.replyJson("PATCH", u"/api/v1/rooms/70"_s, 200, QJsonObject{});
    CreateRoomModel room;
    room.setType(type);
    room.attach(w.scope);
    // The type decides the starting value: communities begin public, groups and channels private.
    QCOMPARE(room.isPublic(), type == u"community");
    // The spaces around the name, the description and the rules are there to be trimmed: the
    // expected bodies hold "Team", "About" and "Be kind".
    room.setName(u"  Team "_s);
    room.setDescription(u" About "_s);
    room.setRules(u" Be kind "_s);
    room.setMembers({QVariantMap{{u"userId"_s, 5}, {u"name"_s, u"Ali"_s}}});
    // A second pick replaces the first.
    room.setMembers({QVariantMap{{u"userId"_s, 6}, {u"name"_s, u"Bahar"_s}},
                     QVariantMap{{u"userId"_s, 5}, {u"name"_s, u"Ali"_s}}});
    // The names are joined with the Persian comma, in the order picked.
    QCOMPARE(room.membersText(), u"Bahar، Ali"_s);
    if (isPublic) {
      room.setPublic(true);
      room.handle()->edit(u"team_1"_s);
      w.clock->advance(UsernameFieldModel::kCheckDelayMs);
      QVERIFY(w.waitUntil([&] { return room.valid(); }));
    }
    QVERIFY(room.valid());
    room.create();
    // create() marks itself as running before it returns, which is what makes the second call
    // below do nothing.
    QVERIFY(room.creating());
    room.create(); // a second press makes no second room
    QVERIFY2(w.waitUntil([&] { return w.router().location() == u"/rooms/70"; }),
             qPrintable(toast(w)));
    QVERIFY(!room.creating());
    const QList<TestRequest> posts = w.server.requestsTo("POST", u"/api/v1/rooms"_s);
    QCOMPARE(posts.size(), 1);
    // The whole object is compared, so a member too many fails just as a missing one does.
    QCOMPARE(posts.first().jsonObject(), body);
    const QList<TestRequest> patches = w.server.requestsTo("PATCH", u"/api/v1/rooms/70"_s);
    QCOMPARE(patches.size(), patch ? 1 : 0);
    if (patch)
      QCOMPARE(patches.first().jsonObject(), (QJsonObject{{"username", "team_1"}}));
    QCOMPARE(toast(w), QString());
  }

  // A refused ID says "taken" only on 409; the room opens either way.
  void patchRefused_data()
  {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    // Both rows send the same error code, "taken", so the wording can only follow from the HTTP
    // status.
    QTest::newRow("409") << 409 << u"This ID is taken"_s;
    QTest::newRow("500") << 500 << u"Something went wrong"_s;
  }
  void patchRefused()
  {
    QFETCH(int, status);
    QFETCH(QString, said);
    SignedInWindow w({.openers = true});
    HostOnScreen shown(w, {480, 640}); // the window's pages, where the new room opens
    w.server.replyJson("GET", u"/api/v1/handles/<name>"_s, 200,
                       QJsonObject{{u"available"_s, true}});
    ChatWorld* world = &w.world;
    w.server.route("POST", u"/api/v1/rooms"_s, [world](const TestRequest&) {
      world->addRoom({{"id", 71}, {"type", "group"}, {"name", "G"}, {"role", "owner"}});
      return TestResponse::json(201, world->roomRecord(71));
    });
    w.server.reply("PATCH", u"/api/v1/rooms/71"_s, TestResponse::error(status, u"taken"_s, u"x"_s));
    CreateRoomModel room;
    room.attach(w.scope);
    room.setName(u"G"_s);
    room.setPublic(true);
    room.handle()->edit(u"g_room"_s);
    w.clock->advance(UsernameFieldModel::kCheckDelayMs);
    QVERIFY(w.waitUntil([&] { return room.valid(); }));
    room.create();
    // By now the room exists on the server, so the refused ID must not keep the user on the
    // creation page, where another press would make a second room.
    QVERIFY(w.waitUntil([&] { return w.router().location() == u"/rooms/71"; }));
    QCOMPARE(toast(w), said);
  }

  void createFails_data()
  {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("said");
    // Both rows are a 403; here it is the error code that selects the text, and an unknown code
    // gets the general one.
    QTest::newRow("limit") << u"limit_reached"_s
                           << u"You have made as many groups and channels as allowed"_s;
    QTest::newRow("other") << u"internal"_s << u"Something went wrong"_s;
  }
  void createFails()
  {
    QFETCH(QString, code);
    QFETCH(QString, said);
    SignedInWindow w({.openers = true});
    HostOnScreen shown(w, {480, 640}); // the window's pages, where the new room opens
    w.server.reply("POST", u"/api/v1/rooms"_s, TestResponse::error(403, code, u"x"_s));
    CreateRoomModel room;
    room.attach(w.scope);
    room.setName(u"G"_s);
    room.create();
    // create() sets creating() before it returns, so this wait cannot pass before the answer has
    // been handled. Afterwards the user can press again.
    QVERIFY(w.waitUntil([&] { return !room.creating(); }));
    QCOMPARE(toast(w), said);
    QCOMPARE(room.name(), u"G"_s); // the page stays filled in
    QVERIFY(w.router().location() != u"/rooms/71");
  }

  // People the room could not take: the dialog first, the room once it closes.
  void notAddedBeforeOpening()
  {
    SignedInWindow w({.openers = true});
    HostOnScreen shown(w, {480, 640}); // the window's pages, where the new room opens
    ChatWorld* world = &w.world;
    w.server.route("POST", u"/api/v1/rooms"_s, [world](const TestRequest&) {
      world->addRoom({{"id", 72}, {"type", "group"}, {"name", "G"}, {"role", "owner"}});
      QJsonObject reply = world->roomRecord(72);
      // Only the answer carries this list, not the room's record. It names Reza too, whom the test
      // never picked, so the dialog's text must come from the server's names.
      reply.insert("not_added", QJsonArray{"Sara", "Reza"});
      return TestResponse::json(201, reply);
    });
    CreateRoomModel room;
    room.attach(w.scope);
    room.setName(u"G"_s);
    room.setMembers({QVariantMap{{u"userId"_s, 5}, {u"name"_s, u"Sara"_s}}});
    // Taken before create(), so that the dialog shows as exactly one more route on the navigator.
    const int depth = w.navigator().depth();
    room.create();
    QVERIFY(w.waitUntil([&] { return w.navigator().depth() == depth + 1; }));
    NavRoute* dialog = w.navigator().top();
    QCOMPARE(dialog->kind(), NavRoute::Kind::Dialog);
    QCOMPARE(dialog->value(u"message"_s).toString(),
             u"Not added because of their privacy settings: Sara, Reza. You can send them the "
             u"invite link."_s);
    // Time for the room to open too early, if it did not wait for the dialog.
    QTest::qWait(50);
    QVERIFY(w.router().location() != u"/rooms/72");
    dialog->close(true);
    QVERIFY(w.waitUntil([&] { return w.router().location() == u"/rooms/72"; }));
  }

  // The picture is picked in the window's file dialog and given to the room once made; a
  // dismissed dialog keeps the one chosen before.
  void photoIsPickedAndSent()
  {
    SignedInWindow w({.openers = true});
    HostOnScreen shown(w, {480, 640});
    ChatWorld* world = &w.world;
    w.server.route("POST", u"/api/v1/rooms"_s, [world](const TestRequest&) {
      world->addRoom({{"id", 72}, {"type", "group"}, {"name", "Team"}, {"role", "owner"}});
      return TestResponse::json(201, world->roomRecord(72));
    });
    w.server.replyJson("PUT", u"/api/v1/rooms/72/avatar"_s, 200, QJsonObject{});
    QTemporaryDir dir;
    const QString path = dir.filePath(u"team.png"_s);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QVERIFY(picture.save(path));
    // The scope takes ownership of the picker, and the returned reference lets the test change its
    // answer later. The replacement is made before attach(), so the model meets no other picker.
    auto& picker = w.scope.override(filePickerProvider, std::make_unique<PhotoPicker>());
    CreateRoomModel room;
    room.attach(w.scope);
    room.setName(u"Team"_s);
    QVERIFY(!room.hasPhoto());
    picker.answer = QUrl::fromLocalFile(path);
    room.pickPhoto();
    QVERIFY(w.waitUntil([&] { return room.hasPhoto(); }));
    // From here on the picker answers as a dismissed dialog.
    picker.answer.reset();
    room.pickPhoto();
    // A dismissed pick changes nothing visible, so there is only a fixed time to wait before
    // checking that the first picture is still held.
    QTest::qWait(50);
    QVERIFY(room.hasPhoto());
    room.create();
    QVERIFY(w.waitUntil([&] { return w.router().location() == u"/rooms/72"; }));
    // Awaited on its own, since the upload needs the new room's id for its path and may still be
    // under way when the room opens. One request also shows that the dismissed pick added no
    // second upload.
    QVERIFY(w.waitUntil(
        [&] { return w.server.requestsTo("PUT", u"/api/v1/rooms/72/avatar"_s).size() == 1; }));
  }
};

QUOREL_VIEW_TEST_MAIN(TestNewChat)
#include "tst_new_chat.moc"
