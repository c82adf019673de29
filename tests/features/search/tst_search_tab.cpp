// The search screen's model against the loopback server: what typing sends and when (350 ms on
// the window's clock), answers out of order, a failed request beside a good one, the message
// results of an "@" query, queries sent as typed, kinds, joining public rooms, where rows lead,
// closing, and the rows under the model tester.

#include "account/account_prefs.h"
#include "await.h"
#include "features/composer/bot_apps.h"
#include "features/search/search_open.h"
#include "features/search/search_tab.h"
#include "kit/toasts.h"
#include "support/signed_in_window.h"
#include "support/worlds/directory_world.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

/// A signed-in window with stored rooms, a directory and messages to find, and the screen's
/// model on it.
struct Rig
{
  // Members are destroyed in reverse order of declaration, so the model goes before the directory
  // and the window whose scope it is attached to. Keep the window first: the directory is built
  // from its world.
  SignedInWindow w{{.openers = true}};
  DirectoryWorld directory{w.world};
  std::unique_ptr<SearchTabModel> model = std::make_unique<SearchTabModel>();
  QList<qint64> personsOpened;
  QList<QJsonObject> publicOpened;

  Rig()
  {
    // Room 70 is both stored here and listed in the directory further down, so "abc" matches it on
    // both sides.
    w.world.addRoom({{"id", 70}, {"type", "group"}, {"name", "Abc club"}, {"role", "member"}});
    // The chat has no name of its own: "ab" and "abc" find it through the peer's username,
    // abcmina, and its row shows the peer's name, Mina.
    w.world.addRoom({{"id", 71},
                     {"type", "dm"},
                     {"name", ""},
                     {"peer_id", 30},
                     {"peer_name", "Mina"},
                     {"peer_username", "abcmina"}});
    w.world.addRoom({{"id", 72}, {"type", "channel"}, {"name", "Lunch news"}});
    // One body serves three needles: "lunch", "noon" and "abc" each find this message. The tests
    // expect it under the key message-72-1, room 72 and message 1.
    w.world.addMessage(72, {{"author_id", 30},
                            {"author_name", "Mina"},
                            {"body", "lunch at noon, abc"},
                            {"created_at", "2024-05-01T10:00:00Z"}});
    directory.addUser({{"id", 30}, {"display_name", "Mina"}, {"username", "abcmina"}});
    // Abe matches "ab" but not "abc", while Abcde matches both. answersOutOfOrder relies on this
    // pair to tell whose answer is on screen.
    directory.addUser({{"id", 31}, {"display_name", "Abe"}, {"username", "abe"}});
    directory.addUser({{"id", 32}, {"display_name", "Abcde"}, {"username", "abcde"}});
    directory.addBot({{"id", 33}, {"display_name", "Lunch bot"}, {"username", "lunchbot"}});
    directory.addRoom({{"id", 70}, {"type", "group"}, {"name", "Abc club"}, {"member_count", 3}});
    // No "member" here, so the row for room 90 offers Join. Room 91 below is marked as a member's,
    // so its row has no action and opens the chat directly.
    directory.addRoom({{"id", 90},
                       {"type", "channel"},
                       {"name", "Abc news"},
                       {"username", "abcnews"},
                       {"member_count", 1234}});
    directory.addRoom({{"id", 91},
                       {"type", "group"},
                       {"name", "Abc readers"},
                       {"member", true},
                       {"member_count", 8}});
    // The world has to be filled before this refresh, which is what brings the rooms into the
    // window's store.
    await(w.repo()->refreshRooms());
    model->setOpeners({.person = [this](qint64 id) { personsOpened << id; },
                       .publicRoom = [this](const QJsonObject& item) { publicOpened << item; },
                       .botApp = {}});
    model->attach(w.scope);
    QVERIFY(w.waitUntil([&] { return roomsSeen(); }));
  }

  // Types and clears within one call without moving the window's clock, so the pause never runs
  // out and no search is sent. That matters because tests count requests from zero after the Rig
  // is made. It works at all because stored rooms are matched on the keystroke itself.
  bool roomsSeen()
  {
    model->typed(u"abc"_s);
    const bool seen = keys().contains(u"groups:chat-70"_s);
    model->typed(QString());
    return seen;
  }

  // Keys in row order, titles included: a result reads section:row, as in groups:chat-70, and a
  // title reads title-people.
  QStringList keys() const
  {
    QStringList out;
    for (const search::Row& r : model->rows()->rows())
      out << r.key;
    return out;
  }
  // Gives -1 when the key is not on show. Indexes change when the rows are rebuilt, so look the
  // key up again after anything that may rebuild them.
  int indexOf(const QString& key) const { return int(keys().indexOf(key)); }

  QStringList queries(const QString& path) const
  {
    QStringList out;
    // Decoded fully, so the result compares directly with the text that was typed, "+", "&" and
    // "%" included.
    for (const TestRequest& r : w.server.requestsTo("GET", path))
      out << r.query.queryItemValue("q", QUrl::FullyDecoded);
    return out;
  }
  QStringList global() const { return queries(u"/api/v1/search/global"_s); }
  QStringList messages() const { return queries(u"/api/v1/search/messages"_s); }

  /// Types each text, `gapMs` apart on the window's clock, then waits out the pause.
  void type(const QStringList& texts, int gapMs = 200)
  {
    // The gap comes before each text except the first. With the default 200 ms, three texts are
    // typed at 0, 200 and 400 ms; each gap is shorter than the 350 ms pause, so just the last text
    // is sent, at 750 ms.
    for (qsizetype i = 0; i < texts.size(); ++i) {
      if (i > 0)
        w.clock->advance(gapMs);
      model->typed(texts.at(i));
    }
    w.clock->advance(search::kPauseMs);
  }
  // Call this only after the clock has run through the pause: searching() is already true while
  // the pause lasts, and waiting alone does not send the request.
  bool settled()
  {
    return w.waitUntil([&] { return !model->searching(); });
  }
};

} // namespace

// The tests share no state. Each makes its own window and server, so request counts start from
// zero and the order of the tests does not matter.
class TestSearchTab : public QObject
{
  Q_OBJECT

private slots:
  void typing_data()
  {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("global");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("someRows");
    // One character is too short to search for, so nothing is sent and the hint stays.
    QTest::newRow("a") << QStringList{u"a"_s} << QStringList{} << QStringList{} << u"hint"_s
                       << QStringList{};
    // The "@" does not count towards the length: "@a" is still one character.
    QTest::newRow("@a") << QStringList{u"@a"_s} << QStringList{} << QStringList{} << u"hint"_s
                        << QStringList{};
    // The directory gets the text with its "@", while stored rooms are matched without it: "ab"
    // finds chat 71 by the username abcmina. No message search goes out for an "@" query.
    QTest::newRow("@ab: the directory only, stored rooms on ab")
        << QStringList{u"@ab"_s} << QStringList{u"@ab"_s} << QStringList{} << u"results"_s
        << QStringList{u"groups:chat-70"_s, u"chats:chat-71"_s, u"people:person-31"_s};
    // The spaces are cut for the requests only; query() still returns the text as typed. The
    // message is found because its body ends in "abc".
    QTest::newRow("spaces around ab")
        << QStringList{u"  ab "_s} << QStringList{u"ab"_s} << QStringList{u"ab"_s} << u"results"_s
        << QStringList{u"groups:chat-70"_s, u"messages:message-72-1"_s};
    QTest::newRow("abc within the pause")
        << QStringList{u"a"_s, u"ab"_s, u"abc"_s} << QStringList{u"abc"_s} << QStringList{u"abc"_s}
        << u"results"_s << QStringList{u"channels:public-90"_s, u"people:person-32"_s};
    // The empty text arrives 200 ms after "ab", inside the pause, and cancels the search; the
    // further 350 ms then send nothing.
    QTest::newRow("cleared before the pause ends") << QStringList{u"ab"_s, u""_s} << QStringList{}
                                                   << QStringList{} << u"hint"_s << QStringList{};
    QTest::newRow("nothing found") << QStringList{u"zzzz"_s} << QStringList{u"zzzz"_s}
                                   << QStringList{u"zzzz"_s} << u"nothing"_s << QStringList{};
  }
  void typing()
  {
    QFETCH(QStringList, texts);
    QFETCH(QStringList, global);
    QFETCH(QStringList, messages);
    QFETCH(QString, body);
    QFETCH(QStringList, someRows);
    Rig rig;
    rig.type(texts);
    QVERIFY(rig.settled());
    QTest::qWait(100); // nothing else goes out
    QCOMPARE(rig.global(), global);
    QCOMPARE(rig.messages(), messages);
    QCOMPARE(rig.model->body(), body);
    QCOMPARE(rig.model->query(), texts.last());
    // Follows the raw text and not the needle, so even a text too short to search for, such as
    // "a", can be cleared.
    QCOMPARE(rig.model->clearable(), !texts.last().isEmpty());
    for (const QString& key : someRows)
      QVERIFY2(rig.keys().contains(key), qPrintable(rig.keys().join(u' ')));
  }

  void busyWhileWaiting()
  {
    Rig rig;
    // Holds the answer back long enough for the test to see the state between request and answer.
    rig.directory.searchDelayMs = 300;
    rig.model->typed(u"zzzz"_s);
    // Searching starts with the keystroke, before a request exists. The body says "waiting" and
    // not "nothing", since no answer has yet shown that there is nothing.
    QVERIFY(rig.model->searching());
    QCOMPARE(rig.model->body(), u"waiting"_s);
    rig.w.clock->advance(search::kPauseMs);
    QVERIFY(rig.w.server.waitForRequest("GET", u"/api/v1/search/global"_s));
    QVERIFY(rig.model->searching());
    QVERIFY(rig.settled());
    QCOMPARE(rig.model->body(), u"nothing"_s);
    // A shorter needle clears everything at once.
    rig.model->typed(u"z"_s);
    // Checked without moving the clock: falling below the shortest needle ends the search on the
    // keystroke.
    QVERIFY(!rig.model->searching());
    QCOMPARE(rig.model->body(), u"hint"_s);
  }

  void answersOutOfOrder_data()
  {
    QTest::addColumn<int>("abDelay");
    QTest::addColumn<int>("abcDelay");
    // The stale answer comes after the right one and must not overwrite it.
    QTest::newRow("ab answers last") << 900 << 0;
    // The stale answer comes while the newer search is still running; it must neither fill the
    // lists nor end the search.
    QTest::newRow("abc answers last") << 300 << 900;
  }
  void answersOutOfOrder()
  {
    QFETCH(int, abDelay);
    QFETCH(int, abcDelay);
    Rig rig;
    // Delays are set by needle, and on the directory as well as the world, because one needle
    // sends two requests and both have to be late.
    rig.directory.setSearchDelay(u"ab"_s, abDelay);
    rig.directory.setSearchDelay(u"abc"_s, abcDelay);
    rig.w.world.setSearchDelay(u"ab"_s, abDelay);
    rig.w.world.setSearchDelay(u"abc"_s, abcDelay);
    rig.type({u"ab"_s});
    rig.type({u"abc"_s});
    QVERIFY(
        rig.w.waitUntil([&] { return rig.global().size() == 2 && rig.messages().size() == 2; }));
    // Both go out before either is answered, on connections of their own: the server may see
    // them in either order.
    const auto sorted = [](QStringList l) {
      l.sort();
      return l;
    };
    QCOMPARE(sorted(rig.global()), (QStringList{u"ab"_s, u"abc"_s}));
    QCOMPARE(sorted(rig.messages()), (QStringList{u"ab"_s, u"abc"_s}));
    // Holds for the second row only: ab answers after 300 ms and abc after 900, so the check 500
    // ms from here falls between the two.
    if (abDelay < abcDelay) {
      // ab's answers came and were dropped: abc is still searched for.
      QTest::qWait(abDelay + 200);
      QVERIFY(rig.model->searching());
      QVERIFY(!rig.keys().contains(u"people:person-31"_s));
      QVERIFY(rig.model->lists().users.isEmpty());
    }
    QVERIFY(rig.settled());
    QTest::qWait(std::max(abDelay, abcDelay) + 200); // the late answer has come too
    QVERIFY(!rig.model->searching());
    const QStringList keys = rig.keys();
    QVERIFY2(keys.contains(u"people:person-32"_s), qPrintable(keys.join(u' ')));
    QVERIFY2(!keys.contains(u"people:person-31"_s), qPrintable(keys.join(u' '))); // Abe: only ab
    // Checks the whole list, not just the absence of Abe. The username counts too, since Mina
    // matches "abc" by abcmina alone.
    for (const DirectoryPerson& p : rig.model->lists().users)
      QVERIFY(p.displayName.contains(u"abc"_s, Qt::CaseInsensitive) ||
              p.username.contains(u"abc"_s));
  }

  void oneFailedRequestKeepsTheOther_data()
  {
    QTest::addColumn<QString>("failing");
    QTest::addColumn<bool>("malformed");
    QTest::newRow("directory fails") << u"/api/v1/search/global"_s << false;
    // A reply with status 200 whose body is an array counts as a failure, just like a 500: the
    // earlier results stay.
    QTest::newRow("directory answers no object") << u"/api/v1/search/global"_s << true;
    QTest::newRow("messages fail") << u"/api/v1/search/messages"_s << false;
  }
  void oneFailedRequestKeepsTheOther()
  {
    QFETCH(QString, failing);
    QFETCH(bool, malformed);
    Rig rig;
    rig.type({u"lunch"_s});
    QVERIFY(rig.settled());
    QVERIFY(rig.keys().contains(u"bots:bot-33"_s));
    QVERIFY(rig.keys().contains(u"messages:message-72-1"_s));
    // A copy, taken while both requests still succeed, to compare with after one of them starts to
    // fail.
    const search::Lists before = rig.model->lists();
    // Set only after "lunch" has been answered, so there are earlier results to keep.
    rig.w.server.route("GET", failing, [malformed](const TestRequest&) {
      return malformed ? TestResponse::json(200, QJsonArray{})
                       : TestResponse::error(500, u"error"_s, u"down"_s);
    });
    // "noon" finds the message but nothing in the directory; "lunch" stays where it failed.
    rig.type({u"noon"_s});
    QVERIFY(rig.settled());
    QCOMPARE(rig.model->query(), u"noon"_s);
    // If the directory fails, the bot found by "lunch" stays and the messages are those of "noon".
    // If the messages fail, the directory's answer for "noon" empties the bots and the message
    // found by "lunch" stays.
    if (failing.endsWith(u"global"_s)) {
      QCOMPARE(rig.model->lists().bots, before.bots);
      QCOMPARE(rig.model->lists().messages.size(), 1);
    } else {
      QVERIFY(rig.model->lists().bots.isEmpty());
      QCOMPARE(rig.model->lists().messages, before.messages);
    }
    QCOMPARE(rig.w.scope.read(toastsProvider).message(), QString()); // silent
  }

  void atQueryClearsMessages()
  {
    Rig rig;
    rig.type({u"lunch"_s});
    QVERIFY(rig.settled());
    QCOMPARE(rig.model->lists().messages.size(), 1);
    rig.model->typed(u"@lunch"_s);
    // Gone on the keystroke, before the pause ends. No message request follows an "@" query, so no
    // later answer would replace the old ones.
    QVERIFY(rig.model->lists().messages.isEmpty());
    QVERIFY(!rig.keys().contains(u"messages:message-72-1"_s));
    rig.w.clock->advance(search::kPauseMs);
    QVERIFY(rig.settled());
    QCOMPARE(rig.global(), (QStringList{u"lunch"_s, u"@lunch"_s}));
    QCOMPARE(rig.messages(), (QStringList{u"lunch"_s}));
    QVERIFY(rig.keys().contains(u"bots:bot-33"_s));
  }

  void queriesGoAsTyped_data()
  {
    QTest::addColumn<QString>("text");
    // A plus sent unescaped is often read as a space in a query string, so "c++" would arrive as
    // "c" and two spaces.
    QTest::newRow("plus") << u"c++"_s;
    QTest::newRow("ampersand, hash and percent") << u"a&b #1 %20"_s;
    QTest::newRow("plus and equals") << u"1+1=2"_s;
    QTest::newRow("at and plus") << u"@c+d"_s;
  }
  void queriesGoAsTyped()
  {
    QFETCH(QString, text);
    Rig rig;
    rig.type({text});
    QVERIFY(rig.settled());
    QCOMPARE(rig.global(), QStringList{text});
    QCOMPARE(rig.messages(), text.startsWith(u'@') ? QStringList{} : QStringList{text});
    const TestRequest request = rig.w.server.requestsTo("GET", u"/api/v1/search/global"_s).first();
    // An unescaped "&" would split "a&b #1 %20" into two items; a single item shows that the text
    // went as one value.
    QCOMPARE(request.query.queryItems(QUrl::FullyDecoded).size(), 1);
  }

  void kindsRebuildWithoutSearching()
  {
    Rig rig;
    rig.type({u"abc"_s});
    QVERIFY(rig.settled());
    const qsizetype sent = rig.global().size();
    rig.model->selectKind(u"people"_s);
    QCOMPARE(rig.model->kind(), u"people"_s);
    // Compared as a whole list, title first. Mina's username matches "abc" too, but she is the
    // peer of stored chat 71 and has no person row here.
    QCOMPARE(rig.keys(), (QStringList{u"title-people"_s, u"people:person-32"_s}));
    // An unknown kind is ignored and the last valid one stays chosen.
    rig.model->selectKind(u"nonsense"_s);
    QCOMPARE(rig.model->kind(), u"people"_s);
    QTest::qWait(100);
    QCOMPARE(rig.global().size(), sent);
    const QVariantList chips = rig.model->chips();
    QCOMPARE(chips.size(), 7);
    QCOMPARE(chips.at(6).toMap().value(u"selected"_s).toBool(), true);
    QCOMPARE(chips.at(0).toMap().value(u"selected"_s).toBool(), false);
  }

  void joining_data()
  {
    QTest::addColumn<bool>("refused");
    QTest::newRow("joined") << false;
    QTest::newRow("refused") << true;
  }
  void joining()
  {
    QFETCH(bool, refused);
    Rig rig;
    if (refused)
      rig.directory.refuseJoin = {90};
    // Keeps the request under way long enough for the second press and the busy state to be seen.
    rig.directory.joinDelayMs = 200;
    rig.type({u"abc"_s});
    QVERIFY(rig.settled());
    const int at = rig.indexOf(u"channels:public-90"_s);
    QVERIFY(at >= 0);
    // Used only before act(). A plain QModelIndex should not be kept across changes to the model,
    // so the checks below ask for a fresh one.
    const QModelIndex row = rig.model->rows()->index(at);
    QCOMPARE(row.data(SearchRowsModel::ActionRole).toString(), u"join"_s);
    QCOMPARE(row.data(SearchRowsModel::ActionLabelRole).toString(), u"Join"_s);
    rig.model->act(at);
    rig.model->act(at); // a second press while it runs does nothing
    QCOMPARE(rig.model->rows()->index(at).data(SearchRowsModel::ActionBusyRole).toBool(), true);
    // Holds the room's id from the press until the answer, and lets it go whether the join
    // succeeds or is refused; the wait below relies on that in both cases.
    QVERIFY(rig.model->joining().contains(90));
    QVERIFY(rig.w.waitUntil([&] { return rig.model->joining().isEmpty(); }));
    QCOMPARE(rig.w.server.requestsTo("POST", u"/api/v1/directory/rooms/90/join"_s).size(), 1);
    if (refused) {
      QCOMPARE(rig.w.scope.read(toastsProvider).message(), u"Something went wrong"_s);
      QVERIFY(!rig.model->joined().contains(90));
      // Looked up again, since the rows may have been rebuilt. A refused join leaves the row in
      // place with Join ready to press again.
      const int again = rig.indexOf(u"channels:public-90"_s);
      QCOMPARE(rig.model->rows()->index(again).data(SearchRowsModel::ActionBusyRole).toBool(),
               false);
      QCOMPARE(rig.model->rows()->index(again).data(SearchRowsModel::ActionRole).toString(),
               u"join"_s);
    } else {
      QVERIFY(rig.model->joined().contains(90));
      // Stored now: the room shows as a chat row, its server row goes.
      QVERIFY(rig.w.waitUntil([&] { return rig.keys().contains(u"channels:chat-90"_s); }));
      QVERIFY(!rig.keys().contains(u"channels:public-90"_s));
      QCOMPARE(rig.w.scope.read(toastsProvider).message(), QString());
    }
  }

  void rowsLeadWhereTheySay()
  {
    Rig rig;
    rig.type({u"abc"_s});
    QVERIFY(rig.settled());
    rig.model->selectKind(u"all"_s);
    rig.model->activate(rig.indexOf(u"groups:chat-70"_s));
    QCOMPARE(rig.w.router().location(), u"/rooms/70"_s);
    rig.model->activate(rig.indexOf(u"messages:message-72-1"_s));
    // The jump is the message's id, the last part of its key: message-72-1 leads to room 72 and
    // message 1.
    QCOMPARE(rig.w.router().location(), u"/rooms/72?jump=1"_s);
    // A member's public room opens its chat; another its public page.
    rig.model->activate(rig.indexOf(u"groups:public-91"_s));
    QCOMPARE(rig.w.router().location(), u"/rooms/91"_s);
    rig.model->activate(rig.indexOf(u"channels:public-90"_s));
    QCOMPARE(rig.publicOpened.size(), 1);
    QCOMPARE(rig.publicOpened.first().value(u"id"_s).toInteger(), 90);
    // Reads false when the item has no "member" at all, as well as when it says false.
    QCOMPARE(rig.publicOpened.first().value(u"member"_s).toBool(), false);
    rig.model->activate(rig.indexOf(u"people:person-32"_s));
    QCOMPARE(rig.personsOpened, QList<qint64>{32});
    // A title does nothing.
    rig.model->activate(rig.indexOf(u"title-people"_s));
    // An index outside the rows does nothing, and neither does the -1 that indexOf() gives for a
    // missing key. The counts below show that no opener ran.
    rig.model->activate(-1);
    rig.model->activate(1000);
    QCOMPARE(rig.personsOpened.size(), 1);
    QCOMPARE(rig.publicOpened.size(), 1);
  }

  void botsStartAndOpen()
  {
    Rig rig;
    QList<qint64> apps;
    // Takes the place of the openers set by Rig. People still go to the same list, because
    // starting a bot leads through the person opener.
    rig.model->setOpeners(
        {.person = [&](qint64 id) { rig.personsOpened << id; },
         .publicRoom = {},
         .botApp =
             [&](qint64 bot, const SearchTabModel::BotApp& app, const QString& name) {
               // A failed QCOMPARE returns from this lambda only, not from the test. The bot is
               // then not added to the list, so the comparison at the end fails too.
               QCOMPARE(app.url, u"https://bots.example/lunch"_s);
               QCOMPARE(name, u"Lunch bot"_s);
               apps << bot;
             }});
    rig.type({u"lunch"_s});
    QVERIFY(rig.settled());
    int at = rig.indexOf(u"bots:bot-33"_s);
    QCOMPARE(rig.model->rows()->index(at).data(SearchRowsModel::ActionRole).toString(), u"start"_s);
    rig.model->act(at);
    QCOMPARE(rig.personsOpened, QList<qint64>{33});
    // Giving the model a new lookup changes the row without another search: the same bot goes from
    // "start" to "Open".
    rig.model->setBotApps([](qint64 bot) -> std::optional<SearchTabModel::BotApp> {
      if (bot == 33)
        return SearchTabModel::BotApp{u"Menu"_s, u"https://bots.example/lunch"_s};
      return std::nullopt;
    });
    at = rig.indexOf(u"bots:bot-33"_s);
    QCOMPARE(rig.model->rows()->index(at).data(SearchRowsModel::ActionLabelRole).toString(),
             u"Open"_s);
    rig.model->act(at);
    QCOMPARE(apps, QList<qint64>{33});
  }

  // A bot's row asks the server for the bot's menu-button app once in the window, with the
  // bot's direct chat when there is one (the answer then kept as the composer keeps it), and
  // shows "Open" when it comes; typing on, searching again and a second search screen ask no
  // more.
  void botAppsAskTheServerOnce_data()
  {
    QTest::addColumn<bool>("chat");
    QTest::newRow("no chat with the bot") << false;
    QTest::newRow("a chat with the bot") << true;
  }
  void botAppsAskTheServerOnce()
  {
    QFETCH(bool, chat);
    Rig rig;
    if (chat) {
      // Stored, but not found by "lunch": the bot still shows as the directory's row.
      rig.w.world.addRoom({{"id", 73},
                           {"type", "dm"},
                           {"name", ""},
                           {"peer_id", 33},
                           {"peer_is_bot", true},
                           {"peer_name", "Noon helper"},
                           {"peer_username", "noonhelper"}});
      await(rig.w.repo()->refreshRooms());
      // The bot's chat is stored as "Noon helper", so "noon" shows whether it has reached the
      // model. The text is cleared in the same step, before the pause can send it.
      QVERIFY(rig.w.waitUntil([&] {
        rig.model->typed(u"noon"_s);
        const bool seen = rig.keys().contains(u"bots:chat-73"_s);
        rig.model->typed(QString());
        return seen;
      }));
    }
    const QJsonObject menu{{"type", "web_app"},
                           {"text", "Menu"},
                           {"web_app", QJsonObject{{"url", "https://bots.example/lunch"}}}};
    rig.w.server.route("GET", u"/api/v1/bots/<id>/menu-button"_s,
                       [&](const TestRequest&) { return TestResponse::json(200, menu); });
    const QString path = u"/api/v1/bots/33/menu-button"_s;
    // Takes the model as an argument so the second screen can be read the same way. "no row" tells
    // a missing bot from one without a label.
    const auto action = [&](SearchTabModel& model) {
      for (const search::Row& r : model.rows()->rows())
        if (r.key == u"bots:bot-33"_s)
          return r.actionLabel;
      return u"no row"_s;
    };

    rig.type({u"lunch"_s});
    QVERIFY(rig.settled());
    // A wait of its own: settled() covers the search, and the app's answer may come after it.
    QVERIFY(rig.w.waitUntil([&] { return action(*rig.model) == u"Open"_s; }));
    QList<TestRequest> asked = rig.w.server.requestsTo("GET", path);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.constFirst().query.queryItemValue(u"room_id"_s), chat ? u"73"_s : QString());
    const Session session = *rig.w.scope.read(sessionProvider).session();
    // The key names the bot and then the room, 33 and 73. Without a chat nothing is kept under it.
    QCOMPARE(rig.w.prefs()->contains(accountPrefKey(u"bot_menu_33_73", session)), chat);

    // "lunc" still finds the bot, so its row is made again each time, which must not lead to
    // another request.
    rig.type({u"lunc"_s});
    QVERIFY(rig.settled());
    rig.type({u"lunch"_s});
    QVERIFY(rig.settled());
    QCOMPARE(action(*rig.model), u"Open"_s);
    SearchTabModel other;
    other.attach(rig.w.scope);
    other.typed(u"lunch"_s);
    rig.w.clock->advance(search::kPauseMs);
    QVERIFY(rig.w.waitUntil([&] { return !other.searching(); }));
    QCOMPARE(action(other), u"Open"_s);
    QTest::qWait(100);
    QCOMPARE(rig.w.server.requestsTo("GET", path).size(), 1);
    // Signed out, the account's entries are let go.
    const std::weak_ptr<BotAppEntry> held = rig.w.scope.read(botAppProvider, qint64(33));
    // Held weakly, so the test itself does not keep the entry alive and can see it go at logout.
    QVERIFY(!held.expired());
    await(rig.w.scope.read(sessionProvider).logout());
    QVERIFY(held.expired());
  }

  // The stored copy of a bot's app is read when the bot first shows, not again for each row
  // made: taken away from the store behind the screen's back, the app stays while the server
  // cannot be asked.
  void botAppsReadTheStoreOnce()
  {
    Rig rig;
    // The server never gives an app here, so an "open" row can only come from the stored copy.
    rig.w.server.route("GET", u"/api/v1/bots/<id>/menu-button"_s,
                       [](const TestRequest&) { return TestResponse::json(500, QJsonObject{}); });
    const Session session = *rig.w.scope.read(sessionProvider).session();
    const QString key = accountPrefKey(u"bot_menu_33_5", session);
    const QJsonObject menu{{"type", "web_app"},
                           {"text", "Menu"},
                           {"web_app", QJsonObject{{"url", "https://bots.example/lunch"}}}};
    rig.w.prefs()->set(key, QString::fromUtf8(QJsonDocument(menu).toJson(QJsonDocument::Compact)));
    const auto action = [&] {
      const int at = rig.indexOf(u"bots:bot-33"_s);
      return at < 0 ? u"no row"_s
                    : rig.model->rows()->index(at).data(SearchRowsModel::ActionRole).toString();
    };
    rig.type({u"lunch"_s});
    QVERIFY(rig.settled());
    QCOMPARE(action(), u"open"_s);
    // Waits until the failed request has gone out, so the checks after the removal also cover what
    // a failure does to the row.
    QVERIFY(rig.w.waitUntil(
        [&] { return rig.w.server.requestsTo("GET", u"/api/v1/bots/33/menu-button"_s).size(); }));
    // From here a second read of the store would find nothing and the row would lose its "open".
    rig.w.prefs()->remove(key);
    for (const QString& text : {u"lunc"_s, u"lunch"_s}) {
      rig.type({text});
      QVERIFY(rig.settled());
      QCOMPARE(action(), u"open"_s);
    }
  }

  void closingDropsAnswers()
  {
    Rig rig;
    SearchOpen& open = rig.w.scope.read(searchOpenProvider);
    open.setOpen(true);
    rig.directory.searchDelayMs = 200;
    rig.type({u"abc"_s});
    // The request must be out before closing; otherwise close() would only end the pause and no
    // answer would be left to drop.
    QVERIFY(rig.w.server.waitForRequest("GET", u"/api/v1/search/global"_s));
    rig.model->close();
    QVERIFY(!open.isOpen());
    // Twice the 200 ms delay, so the answer has had time to arrive and be ignored.
    QTest::qWait(400);
    QVERIFY(rig.model->lists().users.isEmpty());
    QVERIFY(rig.model->lists().messages.isEmpty());
    // The screen goes with the answers still on their way.
    rig.model->typed(u"lunch"_s);
    rig.w.clock->advance(search::kPauseMs);
    QVERIFY(rig.global().size() == 1); // closed: the pause ran out without a search
    rig.directory.searchDelayMs = 300;
    // On the heap so it can be destroyed below while its requests are open. The 500 ms wait after
    // that outlasts the 300 ms delay, so the answers arrive with the model gone.
    auto other = std::make_unique<SearchTabModel>();
    other->attach(rig.w.scope);
    other->typed(u"abc"_s);
    rig.w.clock->advance(search::kPauseMs);
    QVERIFY(rig.w.waitUntil([&] { return rig.global().size() == 2; }));
    other.reset();
    QTest::qWait(500);
  }

  void signedOutSearchesNothing()
  {
    // Made without Rig, whose constructor refreshes rooms and waits for them to show.
    SignedInWindow w({.signedIn = false});
    SearchTabModel model;
    model.attach(w.scope);
    model.typed(u"abc"_s);
    w.clock->advance(search::kPauseMs);
    QTest::qWait(100);
    QVERIFY(w.server.requestsTo("GET", u"/api/v1/search/global"_s).isEmpty());
    QCOMPARE(model.body(), u"waiting"_s); // nothing answers while signed out
  }

  void rowsUnderTheModelTester()
  {
    Rig rig;
    // Attached before the first text, so it checks the model's signals through inserts, removals
    // and changes of kind, and reports a breach as a test failure.
    QAbstractItemModelTester tester(rig.model->rows(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    rig.type({u"ab"_s});
    QVERIFY(rig.settled());
    rig.type({u"abc"_s});
    QVERIFY(rig.settled());
    rig.model->selectKind(u"groups"_s);
    rig.model->selectKind(u"all"_s);
    SearchRowsModel* rows = rig.model->rows();
    const QHash<int, QByteArray> names = rows->roleNames();
    // Views find roles by these names, and a missing one would show up only when a row is drawn.
    for (const char* name :
         {"rowKind",      "key",         "section",  "title",      "showAll",     "roomId",
          "itemId",       "name",        "kind",     "avatarUrl",  "presence",    "inCall",
          "muted",        "unread",      "badge",    "pinned",     "ticks",       "stamp",
          "mentions",     "verified",    "business", "locked",     "iconKind",    "previewKind",
          "previewLabel", "previewText", "selected", "subtitle",   "subtitleLtr", "action",
          "actionLabel",  "actionBusy",  "roomType", "isBot",      "seq",         "author",
          "body",         "time",        "roomName", "attachments"})
      QVERIFY2(names.values().contains(QByteArray(name)), name);
    const QModelIndex chat = rows->index(rig.indexOf(u"chats:chat-71"_s));
    QCOMPARE(chat.data(SearchRowsModel::RowKindRole).toString(), u"chat"_s);
    QCOMPARE(chat.data(SearchRowsModel::NameRole).toString(), u"Mina"_s);
    QCOMPARE(chat.data(SearchRowsModel::RoomIdRole).toLongLong(), 71);
    QCOMPARE(chat.data(SearchRowsModel::KindRole).toString(), u"dm"_s);
    const QModelIndex group = rows->index(rig.indexOf(u"groups:public-91"_s));
    QCOMPARE(group.data(SearchRowsModel::RowKindRole).toString(), u"public"_s);
    QCOMPARE(group.data(SearchRowsModel::TitleRole).toString(), u"Abc readers"_s);
    QCOMPARE(group.data(SearchRowsModel::SubtitleRole).toString(), u"8 members"_s);
    // No action, since the user is already a member of room 91.
    QCOMPARE(group.data(SearchRowsModel::ActionRole).toString(), QString());
    QCOMPARE(group.data(SearchRowsModel::RoomTypeRole).toString(), u"group"_s);
    const QModelIndex title = rows->index(0);
    QCOMPARE(title.data(SearchRowsModel::RowKindRole).toString(), u"title"_s);
    QCOMPARE(title.data(SearchRowsModel::TitleRole).toString(), u"Chats"_s);
    rig.model->typed(QString());
    // Clearing the text removes the titles as well as the results.
    QCOMPARE(rows->rowCount(), 0);
  }
};

// Needs no display, since only the model is tested. The class is declared in a .cpp with Q_OBJECT,
// so its moc output has to be included below.
QTEST_GUILESS_MAIN(TestSearchTab)
#include "tst_search_tab.moc"
