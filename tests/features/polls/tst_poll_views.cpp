// Polls on screen against the loopback server: a tap sends the choices made from the poll shown
// and the card changes only when the server's new copy arrives; taps while a vote is on its way
// are ignored; a refused vote toasts and leaves the card; "Close poll" asks first and then
// closes; a poll that never arrived or has the wrong shape shows the error mark. The "New poll"
// panel: "Create" only for a valid poll, 2 to 12 answers, what is sent, and a refusal that
// keeps everything. Sheets of the cards (own, other, in a post, closed, hidden) and the panel in
// English and Persian, light and dark, kept to look at.

#include "base/preferences.h"
#include "features/polls/qml/create_poll_panel.h"
#include "kit/navigator.h"
#include "kit/qml/nav_scope.h"
#include "kit/toasts.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"
#include "ui/view_shots.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QTimeZone>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

// Malformed JSON gives an empty object here instead of an error, so a typo in a fixture shows up
// later as a poll without question or answers.
QJsonObject parse(const QByteArray& json)
{
  return QJsonDocument::fromJson(json).object();
}

/// The server's polls: GET answers the present copy; a vote sets my_votes and the counts; close
/// closes. `voteDelayMs` holds votes back; `refuseVotes` answers 500.
struct Polls
{
  // The handlers capture `this`, so the object must stay at one address while the server is
  // answering. They read the members at each request, which lets a test change the polls, the
  // delay or the refusal after construction.
  explicit Polls(TestServer& server)
  {
    server.route("GET", u"/api/v1/polls/<id>"_s, [this](const TestRequest& r) {
      const int id = r.params.value(u"id"_s).toInt();
      // An id without an entry answers 404. The "missing" card relies on this with poll 9.
      if (!polls.contains(id))
        return TestResponse::error(404, u"not_found"_s, u"No poll"_s);
      return TestResponse::json(200, polls.value(id));
    });
    server.route("PUT", u"/api/v1/polls/<id>/vote"_s, [this](const TestRequest& r) {
      const int id = r.params.value(u"id"_s).toInt();
      // The refusal comes before anything is stored, so a GET after a refused vote still answers
      // the old copy.
      if (refuseVotes)
        return TestResponse::error(500, u"oops"_s, u"Broken"_s);
      // Works on a copy in two passes: the old votes are taken back, then the new ones counted.
      // With counts 3, 2, 1 and my_votes [0], a body of [2] gives 2, 2, 1 and then 2, 2, 2.
      // "voters" stays as it was, so foot lines keep their number after a vote.
      QJsonObject p = polls.value(id);
      const QJsonArray chosen = r.jsonObject().value("options"_L1).toArray();
      QJsonArray options = p.value("options"_L1).toArray();
      // Each answer is replaced by a new object holding just its text and count, so any other
      // member added to an answer in a fixture would be lost at the first vote.
      for (const QJsonValue v : p.value("my_votes"_L1).toArray())
        options[v.toInt()] =
            QJsonObject{{"text", options[v.toInt()].toObject().value("text"_L1)},
                        {"votes", options[v.toInt()].toObject().value("votes"_L1).toInt() - 1}};
      for (const QJsonValue v : chosen)
        options[v.toInt()] =
            QJsonObject{{"text", options[v.toInt()].toObject().value("text"_L1)},
                        {"votes", options[v.toInt()].toObject().value("votes"_L1).toInt() + 1}};
      p.insert("options"_L1, options);
      p.insert("my_votes"_L1, chosen);
      // The new state is stored as soon as the handler runs; the delay holds back the response
      // alone. A test with `voteDelayMs` set therefore sees the request counted at once and the
      // card change later.
      polls.insert(id, p);
      return TestResponse::json(200, p).withDelay(voteDelayMs);
    });
    server.route("POST", u"/api/v1/polls/<id>/close"_s, [this](const TestRequest& r) {
      const int id = r.params.value(u"id"_s).toInt();
      QJsonObject p = polls.value(id);
      p.insert("closed"_L1, true);
      // Clearing can_close along with setting closed is what makes the "Close poll" button go away
      // in closePoll(), since the card is told by the server whether the user may close.
      p.insert("can_close"_L1, false);
      polls.insert(id, p);
      return TestResponse::json(200, p);
    });
  }

  // Each entry stands for one case: 1 is open with the user's vote on answer 0 and may be closed,
  // 2 takes several answers and has no vote yet, 3 is closed, 4 hides its counts, 5 has members of
  // the wrong type. Tests name these ids and counts directly, so changing a number here changes
  // expected percentages and foot lines.
  QHash<int, QJsonObject> polls{
      {1, parse(R"({"question":"Where shall we have lunch on Thursday?","options":[
                  {"text":"The kebab place","votes":3},{"text":"Pizza by the park","votes":2},
                  {"text":"Bring our own","votes":1}],"my_votes":[0],"show_results":true,
                  "voters":6,"can_close":true,"closes_at":"2026-12-24T18:30:00Z"})")},
      {2, parse(R"({"question":"Which days suit you?","options":[{"text":"Saturday","votes":4},
                  {"text":"Sunday","votes":1},{"text":"Monday","votes":2}],"my_votes":[],
                  "multiple":true,"anonymous":true,"show_results":true,"voters":5})")},
      {3, parse(R"({"question":"Best time for the call?","options":[{"text":"Morning","votes":5},
                  {"text":"Evening","votes":5}],"closed":true,"show_results":true,"voters":10})")},
      {4, parse(R"({"question":"New logo?","options":[{"text":"Blue"},{"text":"Green"}],
                  "show_results":false,"voters":7})")},
      {5, parse(R"({"question":12,"options":{"a":1}})")},
  };
  // In milliseconds. It has to be clearly longer than the pause inside click() for a second tap to
  // fall within the first vote.
  int voteDelayMs = 0;
  bool refuseVotes = false;
};

/// A poll of 1,000 answers: 100 votes for the first, one for each answer from the 21st on, the
/// user's choice the 3rd.
QJsonObject thousandAnswers(bool fa)
{
  // The counts add up to 100 + 980 × 1 = 1,080, so the first share is 100 / 1,080, about 9%.
  // Answers 2 to 20 have no votes; if the total were taken from the first twenty alone, the first
  // would wrongly show 100%.
  QJsonArray options;
  for (int i = 0; i < 1000; ++i)
    options.append(QJsonObject{{"text", (fa ? u"گزینه‌ی %1"_s : u"Answer %1"_s).arg(i + 1)},
                               {"votes", i == 0    ? 100
                                         : i >= 20 ? 1
                                                   : 0}});
  return {{"question", fa ? u"کدام یک؟"_s : u"Which one?"_s},
          {"options", options},
          {"my_votes", QJsonArray{2}},
          {"show_results", true},
          {"voters", 1080}};
}

// Poll 6 is not among the default polls; the test has to add it before this scene loads, or the
// card gets a 404. The 24 added to the height is the 12 pixel margin above and below the card.
const QByteArray kManyAnswers = R"(
import QtQuick
import Quorel.Ui
import Quorel.Features.Polls
Rectangle {
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true
    Rectangle {
        x: 16; y: 16; width: 324; height: many.height + 24; radius: 18
        color: Theme.tokens.peerBubble
        PollCard { id: many; objectName: "many"; x: 12; y: 12; width: 300; pollId: 6 }
    }
}
)";

/// Persian polls for the Persian sheets.
void persianPolls(Polls& p)
{
  // Replaces polls 1 to 4 with the same counts and flags, so the Persian sheets differ from the
  // English ones in text and direction alone. Poll 5 stays, as it shows no text. Call it before
  // the cards are shown, because they fetch whatever the map holds then.
  p.polls[1] = parse(R"({"question":"پنجشنبه ناهار کجا برویم؟","options":[
      {"text":"کبابی سر کوچه","votes":3},{"text":"پیتزای کنار پارک","votes":2},
      {"text":"غذا از خانه","votes":1}],"my_votes":[0],"show_results":true,"voters":6,
      "can_close":true,"closes_at":"2026-12-24T18:30:00Z"})");
  p.polls[2] = parse(R"({"question":"کدام روزها برایتان مناسب است؟","options":[
      {"text":"شنبه","votes":4},{"text":"یکشنبه","votes":1},{"text":"دوشنبه","votes":2}],
      "my_votes":[],"multiple":true,"anonymous":true,"show_results":true,"voters":5})");
  p.polls[3] = parse(R"({"question":"بهترین زمان تماس؟","options":[{"text":"صبح","votes":5},
      {"text":"عصر","votes":5}],"closed":true,"show_results":true,"voters":10})");
  p.polls[4] = parse(R"({"question":"نشان تازه؟","options":[{"text":"آبی"},{"text":"سبز"}],
      "show_results":false,"voters":7})");
}

// The object names are how the tests find the cards. Poll 2 is shown twice, as "other" and as
// "post", yet vote() expects a single new GET after a tap, so both cards must live from one shared
// copy. Poll 9 is left out of `Polls` on purpose.
const QByteArray kCards = R"(
import QtQuick
import Quorel.Ui
import Quorel.Features.Polls
Rectangle {
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true
    component Bubble: Rectangle {
        default property alias content: holder.data
        property bool own: false
        width: 324; height: holder.childrenRect.height + 24; radius: 18
        color: own ? Theme.tokens.ownBubble : Theme.tokens.peerBubble
        Item { id: holder; x: 12; y: 12; width: 300; height: childrenRect.height }
    }
    Flow {
        x: 16; y: 16; width: parent.width - 32; spacing: 14
        Bubble { own: true; PollCard { objectName: "own"; width: 300; pollId: 1; own: true } }
        Bubble { PollCard { objectName: "other"; width: 300; pollId: 2 } }
        Bubble { PollCard { objectName: "closed"; width: 300; pollId: 3 } }
        Bubble { PollCard { objectName: "hidden"; width: 300; pollId: 4 } }
        Bubble { PollCard { objectName: "broken"; width: 280; pollId: 5 } }
        Bubble { PollCard { objectName: "missing"; width: 280; pollId: 9 } }
        Rectangle {
            width: 420; height: post.height + 24; color: Theme.tokens.background; radius: 12
            border.width: 1; border.color: Theme.tokens.divider
            PollCard { id: post; objectName: "post"; x: 12; y: 12; width: 396; pollId: 2; inPost: true }
        }
    }
}
)";

// Room 7 must match the route "/api/v1/rooms/7/polls" that the panel tests register; with another
// id the new poll would miss their handlers.
const QByteArray kPanel = R"(
import QtQuick
import Quorel.Ui
import Quorel.Features.Polls
Rectangle {
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true
    CreatePollPage { objectName: "panel"; anchors.fill: parent; roomId: 7 }
}
)";

/// A window with a navigator whose page holds a detail pane, as a chat sits on wide windows.
const QByteArray kHost = R"(
import QtQuick
import Quorel.Ui
import Quorel.Kit
Rectangle {
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true
    NavigatorHost {
        anchors.fill: parent
        initialPage: Component { Item { Item { objectName: "pane"; anchors.fill: parent; NavScope.marker: NavScope.DetailPane } } }
    }
}
)";

// Builds a signed-in window whose clock starts at a fixed date, four days before poll 1's
// closes_at, so that poll is still open in any time zone and on whatever day the test runs. The
// theme is set before the window is returned, and so before a scene is loaded into it.
std::unique_ptr<SignedInWindow> pollWorld(const QString& language,
                                          ThemeChoice theme = ThemeChoice::light)
{
  auto w = std::make_unique<SignedInWindow>(
      SignedInWindow::Options{.language = language,
                              .start = QDateTime(QDate(2026, 12, 20), QTime(19, 30), Qt::LocalTime),
                              .openers = true});
  w->scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    return p;
  });
  return w;
}

// `path` comes without the "/api/v1" prefix and with the id filled in, as in "/polls/2/vote". The
// result covers the whole life of the server, so a test that wants new requests alone must
// subtract an earlier count, as vote() does.
int count(SignedInWindow& w, const QByteArray& method, const QString& path)
{
  return int(w.server.requestsTo(method, u"/api/v1"_s + path).size());
}

// The choices in the vote number `index`, counted from 0. A vote that was not sent gives [-1] and
// not an empty array, because an empty array is a real vote: it is what withdrawing the only
// choice sends.
QJsonArray votesSent(SignedInWindow& w, int poll, int index)
{
  const QList<TestRequest> sent = w.server.requestsTo("PUT", u"/api/v1/polls/%1/vote"_s.arg(poll));
  return index < sent.size() ? sent[index].jsonObject().value("options"_L1).toArray()
                             : QJsonArray{QJsonValue(-1)};
}

// A missing item and an item with no text both give an empty string, so comparing with an empty
// string does not prove that the item exists.
QString textOf(QQuickItem* card, const QString& name)
{
  QQuickItem* i = itemNamed(card, name);
  return i ? i->property("text").toString() : QString();
}

// One entry for each answer row, empty where the row shows no percentage. The length thus still
// tells the number of rows when results are hidden.
QStringList percents(QQuickItem* card)
{
  QStringList out;
  for (QQuickItem* o : itemsNamed(card, u"pollOption"_s))
    out << o->property("percent").toString();
  return out;
}

// Waits first, so that pending layout runs before the position is read, then clicks the centre of
// the item. The target must not be null and must lie within the window. Two calls in a row put
// about 50 ms between the taps, which quickSecondTap() depends on.
void click(QmlOnScreen& shown, QQuickItem* target)
{
  QTest::qWait(50);
  QTest::mouseClick(
      &shown.window, Qt::LeftButton, {},
      target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
}

// Null also when the top route is a page or a panel, so tests can wait on it and read the dialog's
// values afterwards.
NavRoute* dialogOnTop(SignedInWindow& w)
{
  NavRoute* top = w.navigator().top();
  return top && top->kind() == NavRoute::Kind::Dialog ? top : nullptr;
}

// True once the question is visible and there is at least one answer row. A null card gives false,
// so it can be polled before the item exists; a card showing the error mark is not ready either.
bool ready(QQuickItem* card)
{
  return card && itemNamed(card, u"pollQuestion"_s) &&
         itemNamed(card, u"pollQuestion"_s)->isVisible() &&
         !itemsNamed(card, u"pollOption"_s).isEmpty();
}

} // namespace

// The tests build things in one order: the window with its server, then the routes, then the
// scene. A card asks for its poll as soon as it is shown, so the routes must be there first. Being
// built last, the scene is also destroyed first, while the server and its window still exist.
class TestPollViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  // What each card shows.
  void cards()
  {
    auto w = pollWorld(u"en"_s);
    Polls polls(w->server);
    QmlOnScreen shown(*w, kCards, {1400, 900});
    QQuickItem* root = shown.rootItem();
    // "broken" and "missing" are left out of this wait because they never become ready; they have
    // their own wait on the error mark below.
    QVERIFY(w->waitUntil([&] {
      return ready(itemNamed(root, u"own"_s)) && ready(itemNamed(root, u"hidden"_s)) &&
             ready(itemNamed(root, u"closed"_s)) && ready(itemNamed(root, u"post"_s));
    }));
    QQuickItem* own = itemNamed(root, u"own"_s);
    QCOMPARE(textOf(own, u"pollHead"_s), u"Poll"_s);
    // Counts 3, 2 and 1 of 6 give 50, 33.3 and 16.7, rounded each on its own.
    QCOMPARE(percents(own), QStringList({u"50٪"_s, u"33٪"_s, u"17٪"_s}));
    // Just the start is compared here; footAndChoices() in tst_polls.cpp checks the date and time
    // that follow.
    QVERIFY(textOf(own, u"pollFoot"_s).startsWith(u"6 voters • Closes "_s));
    QVERIFY(itemNamed(own, u"pollClose"_s)->isVisible());
    // Every answer has its row: no line of more answers.
    QVERIFY(!itemNamed(own, u"pollMore"_s)->isVisible());
    QCOMPARE(own->width(), 300.0);
    QCOMPARE(textOf(itemNamed(root, u"other"_s), u"pollHead"_s),
             u"Anonymous poll • Multiple answers"_s);
    QVERIFY(!itemNamed(itemNamed(root, u"other"_s), u"pollClose"_s)->isVisible());
    QQuickItem* hidden = itemNamed(root, u"hidden"_s);
    // The two empty strings matter: the answers of a poll with hidden results still have rows to
    // tap, without a number in them.
    QCOMPARE(percents(hidden), QStringList({QString(), QString()}));
    QCOMPARE(textOf(hidden, u"pollFoot"_s), u"7 voters • Results hidden"_s);
    for (QQuickItem* bar : itemsNamed(hidden, u"pollBar"_s))
      QVERIFY(!bar->isVisible());
    QQuickItem* closed = itemNamed(root, u"closed"_s);
    QCOMPARE(textOf(closed, u"pollFoot"_s), u"10 voters • Closed"_s);
    // The post's card has no head.
    QVERIFY(!itemNamed(itemNamed(root, u"post"_s), u"pollHead"_s)->parentItem()->isVisible());
    // The wrong shape and the poll that never came: the error mark, nothing else.
    QVERIFY(w->waitUntil([&] {
      return itemNamed(itemNamed(root, u"broken"_s), u"pollError"_s)->isVisible() &&
             itemNamed(itemNamed(root, u"missing"_s), u"pollError"_s)->isVisible();
    }));
    // A card in error has a fixed height, as there are no rows to give it one.
    QCOMPARE(itemNamed(root, u"missing"_s)->height(), 80.0);
    QVERIFY(!ready(itemNamed(root, u"broken"_s)) ||
            !itemNamed(itemNamed(root, u"broken"_s), u"pollQuestion"_s)->isVisible());
  }

  // A poll of a thousand answers: rows for the first twenty, a line for the rest, the shares
  // counting every answer, and a tap still sending the answer's own index.
  void manyAnswers_data() { languageThemeRows(); }
  void manyAnswers()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    auto w = pollWorld(language, theme);
    Polls polls(w->server);
    const bool fa = language == u"fa";
    // Added before the scene is loaded, since the card's first GET must already find it.
    polls.polls[6] = thousandAnswers(fa);
    QmlOnScreen shown(*w, kManyAnswers, {360, 1200});
    QQuickItem* card = itemNamed(shown.rootItem(), u"many"_s);
    QVERIFY(w->waitUntil([&] { return ready(card); }));
    const QList<QQuickItem*> rows = itemsNamed(card, u"pollOption"_s);
    QCOMPARE(rows.size(), 20);
    // The number in the answer stays in Latin digits even in Persian: it is part of the text the
    // server sent, and the card shows that as it came. The percentage and the count of further
    // answers are the app's own text and get Persian digits.
    QCOMPARE(rows.last()->property("text").toString(),
             fa ? u"گزینه‌ی 20"_s : u"Answer 20"_s);
    // 100 of 1,080 votes.
    QCOMPARE(rows.first()->property("percent").toString(), fa ? u"۹٪"_s : u"9٪"_s);
    // my_votes [2] is an index from 0, so the third row is marked, although that answer has no
    // votes in its count.
    QVERIFY(rows.at(2)->property("chosen").toBool());
    QQuickItem* more = itemNamed(card, u"pollMore"_s);
    QVERIFY(more && more->isVisible());
    QCOMPARE(more->property("text").toString(),
             fa ? u"۹۸۰ گزینه‌ی دیگر"_s : u"980 more answers"_s);
    // The card must fit the window, or the kept picture would cut off the line with the remaining
    // answers.
    QVERIFY(card->height() < 1200);
    QTest::qWait(150);
    keepScreenshot(
        shown.window.grabWindow(),
        u"poll-many-%1-%2"_s.arg(language, theme == ThemeChoice::dark ? u"dark"_s : u"light"_s));
    // The sixth row sends index 5. The poll takes a single answer, so the earlier choice 2 is
    // replaced and not sent along.
    click(shown, rows.at(5));
    QVERIFY(w->waitUntil([&] { return count(*w, "PUT", u"/polls/6/vote"_s) == 1; }));
    QCOMPARE(votesSent(*w, 6, 0), QJsonArray{5});
  }

  // Taps: the choices sent, the card changing only with the server's copy.
  void vote_data()
  {
    // `tap` is the row clicked and `sent` the full list of choices expected in the request. Poll 1
    // starts with choice 0, so tapping row 2 moves the vote and tapping row 0 empties it; poll 2
    // starts with none.
    QTest::addColumn<QString>("card");
    QTest::addColumn<int>("poll");
    QTest::addColumn<int>("tap");
    QTest::addColumn<QList<int>>("sent");
    QTest::newRow("one answer: another") << u"own"_s << 1 << 2 << QList<int>{2};
    QTest::newRow("one answer: own withdraws") << u"own"_s << 1 << 0 << QList<int>{};
    QTest::newRow("several: the first") << u"other"_s << 2 << 1 << QList<int>{1};
  }
  void vote()
  {
    QFETCH(QString, card);
    QFETCH(int, poll);
    QFETCH(int, tap);
    QFETCH(QList<int>, sent);
    auto w = pollWorld(u"en"_s);
    Polls polls(w->server);
    QmlOnScreen shown(*w, kCards, {1400, 900});
    QQuickItem* c = itemNamed(shown.rootItem(), card);
    QVERIFY(w->waitUntil([&] { return ready(c); }));
    // Taken after the card is ready, so the GET that filled it is already counted and the later
    // check sees just the one caused by the vote.
    const int gets = count(*w, "GET", u"/polls/%1"_s.arg(poll));
    click(shown, itemsNamed(c, u"pollOption"_s).at(tap));
    QVERIFY(w->waitUntil([&] { return count(*w, "PUT", u"/polls/%1/vote"_s.arg(poll)) == 1; }));
    QJsonArray want;
    for (const int i : sent)
      want.append(i);
    QCOMPARE(votesSent(*w, poll, 0), want);
    // Fetched again, and shown as the server has it.
    QVERIFY(w->waitUntil([&] { return count(*w, "GET", u"/polls/%1"_s.arg(poll)) == gets + 1; }));
    // The rows are looked up again on each try, so no pointer is held to a row that the new copy
    // may have replaced. For the withdrawn vote this waits for the mark to disappear, for the
    // others to appear.
    QVERIFY(w->waitUntil([&] {
      return itemsNamed(c, u"pollOption"_s).at(tap)->property("chosen").toBool() ==
             sent.contains(tap);
    }));
  }

  // A second quick tap while the first vote is on its way sends nothing: the choices would
  // start from the old copy and drop the first.
  void quickSecondTap()
  {
    auto w = pollWorld(u"en"_s);
    Polls polls(w->server);
    // With about 50 ms between the two clicks, 400 ms leaves the second one well inside the first
    // vote.
    polls.voteDelayMs = 400;
    QmlOnScreen shown(*w, kCards, {1400, 900});
    QQuickItem* c = itemNamed(shown.rootItem(), u"other"_s);
    QVERIFY(w->waitUntil([&] { return ready(c); }));
    click(shown, itemsNamed(c, u"pollOption"_s).at(0));
    click(shown, itemsNamed(c, u"pollOption"_s).at(1));
    // The mark on row 0 can come from the server's copy alone, so once it shows, the first vote
    // has finished and a wrongly sent second one would already be in the count.
    QVERIFY(w->waitUntil(
        [&] { return itemsNamed(c, u"pollOption"_s).at(0)->property("chosen").toBool(); }));
    QCOMPARE(count(*w, "PUT", u"/polls/2/vote"_s), 1);
    QCOMPARE(votesSent(*w, 2, 0), QJsonArray{0});
    // Once the new copy is there, the next tap adds to it.
    click(shown, itemsNamed(c, u"pollOption"_s).at(1));
    QVERIFY(w->waitUntil([&] { return count(*w, "PUT", u"/polls/2/vote"_s) == 2; }));
    // The second vote carries both choices, since a vote replaces the whole list on the server.
    // The extra parentheses keep the macro from splitting the braces at the comma.
    QCOMPARE(votesSent(*w, 2, 1), (QJsonArray{0, 1}));
  }

  // A refused vote: the toast, the card as it was; a closed poll takes no taps.
  void refusedAndClosed()
  {
    auto w = pollWorld(u"en"_s);
    Polls polls(w->server);
    polls.refuseVotes = true;
    QmlOnScreen shown(*w, kCards, {1400, 900});
    QQuickItem* own = itemNamed(shown.rootItem(), u"own"_s);
    QQuickItem* closed = itemNamed(shown.rootItem(), u"closed"_s);
    QVERIFY(w->waitUntil([&] { return ready(own) && ready(closed); }));
    click(shown, itemsNamed(own, u"pollOption"_s).at(1));
    // The toast marks the end of the failed vote; checking the card before it would pass even if
    // the card changed on failure.
    QVERIFY(w->waitUntil([&] {
      return w->scope.read(toastsProvider).message() ==
             u"Something went wrong; please try again."_s;
    }));
    QVERIFY(itemsNamed(own, u"pollOption"_s).at(0)->property("chosen").toBool());
    QCOMPARE(percents(own), QStringList({u"50٪"_s, u"33٪"_s, u"17٪"_s}));
    click(shown, itemsNamed(closed, u"pollOption"_s).at(0));
    // Nothing signals that a tap was ignored, so the test gives a wrong request 200 ms to arrive
    // before counting.
    QTest::qWait(200);
    QCOMPARE(count(*w, "PUT", u"/polls/3/vote"_s), 0);
  }

  // "Close poll" asks; no keeps it open, yes closes it and the card shows "Closed".
  void closePoll()
  {
    auto w = pollWorld(u"en"_s);
    Polls polls(w->server);
    QmlOnScreen shown(*w, kCards, {1400, 900});
    QQuickItem* own = itemNamed(shown.rootItem(), u"own"_s);
    QVERIFY(w->waitUntil([&] { return ready(own); }));
    click(shown, itemNamed(own, u"pollClose"_s));
    QVERIFY(w->waitUntil([&] { return dialogOnTop(*w) != nullptr; }));
    QCOMPARE(dialogOnTop(*w)->value(u"message"_s).toString(),
             u"Close voting? No one can vote after that."_s);
    QCOMPARE(dialogOnTop(*w)->value(u"confirmText"_s).toString(), u"Close poll"_s);
    // Answering no must send nothing; the pause gives a wrong request time to arrive and the
    // dialog time to leave before the button is clicked again.
    dialogOnTop(*w)->close(false);
    QTest::qWait(150);
    QCOMPARE(count(*w, "POST", u"/polls/1/close"_s), 0);
    click(shown, itemNamed(own, u"pollClose"_s));
    QVERIFY(w->waitUntil([&] { return dialogOnTop(*w) != nullptr; }));
    dialogOnTop(*w)->close(true);
    // The foot line is built from the server's new copy: "Closes" with its date gives way to
    // "Closed", and the 6 voters stay because closing does not touch them.
    QVERIFY(w->waitUntil([&] { return textOf(own, u"pollFoot"_s) == u"6 voters • Closed"_s; }));
    QCOMPARE(count(*w, "POST", u"/polls/1/close"_s), 1);
    QVERIFY(!itemNamed(own, u"pollClose"_s)->isVisible());
  }

  // The panel: "Create" only while valid, 2 to 12 answers, what is sent.
  void panel()
  {
    auto w = pollWorld(u"en"_s);
    QJsonObject sent;
    // Keeps the body for the checks below and answers with a message record, because a new poll
    // comes back as a message in the room.
    w->server.route("POST", u"/api/v1/rooms/7/polls"_s, [&](const TestRequest& r) {
      sent = r.jsonObject();
      return TestResponse::json(
          201, w->world.messageRecord(
                   7, 900, QJsonObject{{"kind", "poll"}, {"meta", QJsonObject{{"poll", 10}}}}));
    });
    QmlOnScreen shown(*w, kPanel, {540, 900});
    QQuickItem* panel = itemNamed(shown.rootItem(), u"panel"_s);
    QVERIFY(panel);
    QObject* form = panel->property("form").value<QObject*>();
    QVERIFY(form);
    QQuickItem* create = itemNamed(panel, u"createPoll"_s);
    QVERIFY(!create->isEnabled());
    QCOMPARE(itemsNamed(panel, u"pollAnswerField"_s).size(), 2);
    // With just two answers none can be removed, which keeps the lower limit of 2.
    for (QQuickItem* r : itemsNamed(panel, u"pollRemoveAnswer"_s))
      QVERIFY(!r->isVisible());
    form->setProperty("question", u"  Lunch?  "_s);
    QMetaObject::invokeMethod(form, "setAnswer", Q_ARG(int, 0), Q_ARG(QString, u"Soup"_s));
    // An answer of spaces counts as empty, so at this point there is one real answer and the form
    // must not be valid.
    QMetaObject::invokeMethod(form, "setAnswer", Q_ARG(int, 1), Q_ARG(QString, u"   "_s));
    QVERIFY(!form->property("valid").toBool());
    // Twelve calls on a form that starts with two answers: the first ten bring it to 12 and the
    // last two must change nothing.
    for (int i = 2; i < 14; ++i)
      QMetaObject::invokeMethod(form, "addAnswer");
    QCOMPARE(itemsNamed(panel, u"pollAnswerField"_s).size(), 12);
    QVERIFY(!itemNamed(panel, u"pollAddAnswer"_s)->isVisible());
    QVERIFY(itemNamed(panel, u"pollRemoveAnswer"_s)->isVisible());
    QCOMPARE(itemsNamed(panel, u"pollAnswerField"_s).at(11)->property("placeholderText").toString(),
             u"Answer 12"_s);
    // The third field makes the poll valid while the second is still blank: two filled answers are
    // enough wherever they stand, and blanks between them are dropped when sending.
    QMetaObject::invokeMethod(form, "setAnswer", Q_ARG(int, 2), Q_ARG(QString, u" Salad"_s));
    QVERIFY(form->property("valid").toBool());
    QVERIFY(create->isEnabled());
    form->setProperty("multiple", true);
    form->setProperty("results", u"after_vote"_s);
    form->setProperty("deadline", 86400);
    // Emits the button's signal directly, so this checks what the panel does with it and not where
    // the button lies; that it is enabled was checked just before.
    QMetaObject::invokeMethod(create, "pressed");
    QVERIFY(w->waitUntil([&] { return !sent.isEmpty(); }));
    QCOMPARE(sent.value("question"_L1).toString(), u"Lunch?"_s);
    QCOMPARE(sent.value("options"_L1).toArray(), (QJsonArray{u"Soup"_s, u"Salad"_s}));
    QCOMPARE(sent.value("multiple"_L1), QJsonValue(true));
    QCOMPARE(sent.value("anonymous"_L1), QJsonValue(false));
    QCOMPARE(sent.value("results"_L1).toString(), u"after_vote"_s);
    // The deadline is given in seconds, but 86,400 is added as one calendar day in local time and
    // then turned into UTC, which differs from 24 hours across a clock change. Taking "now" from
    // the window's clock keeps the check independent of the real date.
    const QDateTime closes =
        QDateTime::fromString(sent.value("closes_at"_L1).toString(), Qt::ISODateWithMs);
    QCOMPARE(closes, w->clock->now().toLocalTime().addDays(1).toUTC());
    QVERIFY(!sent.value("client_msg_id"_L1).toString().isEmpty());
  }

  // The panel's limits count characters, not UTF-16 units: an emoji, a flag or a family at the
  // limit is kept whole or left out whole, in the fields and in what the form keeps; typing in
  // the middle of a full field leaves out what was typed, not the end.
  void limits_data()
  {
    // An answer holds 200 characters and a question 500. The rows show that the count is in code
    // points, while the cut falls between whole visible characters. `at` is a cursor position and
    // counts UTF-16 units.
    QTest::addColumn<QString>("field"); // "question", "answer", or "form" (setAnswer itself)
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("at");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    const QString a199(199, u'a'), a200(200, u'a'), q499(499, u'q'), q500(500, u'q');
    const QString family = u"👨\u200D👩\u200D👧"_s;
    // 199 letters and one emoji are 200 characters though 201 UTF-16 units, so a limit counted in
    // units would refuse the emoji.
    QTest::newRow("an emoji fills an answer")
        << u"answer"_s << a199 << 199 << u"😀"_s << a199 + u"😀"_s;
    QTest::newRow("an emoji past an answer's limit")
        << u"answer"_s << a200 << 200 << u"😀"_s << a200;
    // A flag is two code points: 199 + 2 = 201 is one too many, and keeping the first half would
    // leave a lone letter symbol, so all of it goes.
    QTest::newRow("a flag across an answer's limit")
        << u"answer"_s << a199 << 199 << u"🇮🇷"_s << a199;
    // The family is three emoji joined by two joiners, five code points: 196 + 5 = 201. Cutting at
    // 200 would leave part of the family, so the text stays at 196.
    QTest::newRow("a family across an answer's limit")
        << u"answer"_s << a199.left(196) << 196 << family << a199.left(196);
    // Position 2 is just after the first emoji, as each takes two UTF-16 units. The text already
    // holds 200, so the typed letter is dropped and the last emoji stays.
    QTest::newRow("typed into a full answer of emoji")
        << u"answer"_s << QString(u"😀"_s).repeated(200) << 2 << u"b"_s
        << QString(u"😀"_s).repeated(200);
    // 190 characters leave room for 10, so of the 13 pasted the digits go in and "XYZ" is left
    // out: 10 + 10 + 180 = 200.
    QTest::newRow("pasted into the middle of an answer")
        << u"answer"_s << a199.left(190) << 10 << u"0123456789XYZ"_s
        << a199.left(10) + u"0123456789"_s + a199.left(180);
    QTest::newRow("an emoji fills the question")
        << u"question"_s << q499 << 499 << u"😀"_s << q499 + u"😀"_s;
    QTest::newRow("a flag across the question's limit")
        << u"question"_s << q499 << 499 << u"🇮🇷"_s << q499;
    // Goes to the form without a field, which must cut by the same rule: 199 + 2 is one over, so
    // one emoji is kept.
    QTest::newRow("the form keeps an emoji whole")
        << u"form"_s << a199 << 199 << u"😀😀"_s << a199 + u"😀"_s;
  }
  void limits()
  {
    QFETCH(QString, field);
    QFETCH(QString, start);
    QFETCH(int, at);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    auto w = pollWorld(u"en"_s);
    QmlOnScreen shown(*w, kPanel, {540, 900});
    QQuickItem* panel = itemNamed(shown.rootItem(), u"panel"_s);
    QObject* form = panel->property("form").value<QObject*>();
    // This row tests the form's own limit, for text that did not pass through a field; `at` plays
    // no part, as the whole text is set at once.
    if (field == u"form") {
      QMetaObject::invokeMethod(form, "setAnswer", Q_ARG(int, 0), Q_ARG(QString, start + typed));
      QCOMPARE(form->property("answers").toStringList().at(0), kept);
      return;
    }
    QQuickItem* input = field == u"question" ? itemNamed(panel, u"pollQuestionField"_s)
                                             : itemsNamed(panel, u"pollAnswerField"_s).at(0);
    QVERIFY(input);
    input->setProperty("text", start);
    // The start text must survive uncut, or the rows would test something other than the edit.
    QCOMPARE(input->property("text").toString(), start);
    // As typing or pasting does: an edit at the cursor, which ends after what came.
    input->setProperty("cursorPosition", at);
    QMetaObject::invokeMethod(input, "insert", Q_ARG(int, at), Q_ARG(QString, typed));
    QCOMPARE(input->property("text").toString(), kept);
    // The form has to hold exactly what the field shows, because the poll is sent from the form.
    const QString held = field == u"question" ? form->property("question").toString()
                                              : form->property("answers").toStringList().at(0);
    QCOMPARE(held, kept);
  }

  // A refused poll: the toast; the panel keeps everything and can send again.
  void panelRefused()
  {
    auto w = pollWorld(u"fa"_s);
    w->server.route("POST", u"/api/v1/rooms/7/polls"_s, [](const TestRequest&) {
      return TestResponse::error(500, u"oops"_s, u"Broken"_s);
    });
    QmlOnScreen shown(*w, kPanel, {540, 900});
    QQuickItem* panel = itemNamed(shown.rootItem(), u"panel"_s);
    QObject* form = panel->property("form").value<QObject*>();
    form->setProperty("question", u"ناهار؟"_s);
    QMetaObject::invokeMethod(form, "setAnswer", Q_ARG(int, 0), Q_ARG(QString, u"آش"_s));
    QMetaObject::invokeMethod(form, "setAnswer", Q_ARG(int, 1), Q_ARG(QString, u"سالاد"_s));
    QMetaObject::invokeMethod(itemNamed(panel, u"createPoll"_s), "pressed");
    QVERIFY(w->waitUntil([&] {
      return w->scope.read(toastsProvider).message() == u"مشکلی پیش آمد؛ دوباره تلاش کنید."_s;
    }));
    // The toast may come before the form has finished with the request, so the test waits until it
    // is no longer busy before checking that "Create" can be used again.
    QVERIFY(w->waitUntil([&] { return !form->property("busy").toBool(); }));
    QCOMPARE(form->property("question").toString(), u"ناهار؟"_s);
    QCOMPARE(form->property("answers").toStringList(), (QStringList{u"آش"_s, u"سالاد"_s}));
    QVERIFY(itemNamed(panel, u"createPoll"_s)->isEnabled());
    QCOMPARE(itemsNamed(panel, u"pollAnswerField"_s).at(1)->property("placeholderText").toString(),
             u"گزینه‌ی ۲"_s);
  }

  // showCreatePoll from a chat in the detail pane: on a wide window a 540 × 640 dialog over the
  // whole window, on a narrow one a page of the pane's navigator; it finishes when the panel
  // closes. Shots of both, in both languages, light and dark.
  void showPanel_data()
  {
    // `dialog` is the expected outcome for the given window width: 1,200 counts as wide, 600 as
    // narrow.
    QTest::addColumn<QString>("language");
    QTest::addColumn<ThemeChoice>("theme");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dialog");
    QTest::newRow("wide, en light") << u"en"_s << ThemeChoice::light << 1200 << true;
    QTest::newRow("wide, fa dark") << u"fa"_s << ThemeChoice::dark << 1200 << true;
    QTest::newRow("narrow, en dark") << u"en"_s << ThemeChoice::dark << 600 << false;
    QTest::newRow("narrow, fa light") << u"fa"_s << ThemeChoice::light << 600 << false;
  }
  void showPanel()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    QFETCH(int, width);
    QFETCH(bool, dialog);
    auto w = pollWorld(language, theme);
    QmlOnScreen shown(*w, kHost, {width, 820});
    QQuickItem* pane = itemNamed(shown.rootItem(), u"pane"_s);
    QVERIFY(pane);
    bool finished = false;
    // The lambda captures nothing and takes all it needs as parameters. Parameters are kept in the
    // coroutine's frame, while captures would live in the lambda object, which is gone after this
    // statement although the coroutine is still waiting. The scope and `finished` are passed by
    // reference and must outlive the coroutine.
    [](Scope& scope, QPointer<QQuickItem> pane, bool& finished) -> QCoro::Task<> {
      auto showing = showCreatePoll(scope, pane, 7);
      co_await showing;
      finished = true;
    }(w->scope, pane, finished);
    QQuickItem* page = nullptr;
    // Searched from the window's content item and not from the scene's root, since the dialog lies
    // over the whole window.
    QVERIFY(w->waitUntil([&] {
      page = itemNamed(shown.window.contentItem(), u"createPollPage"_s);
      return page != nullptr;
    }));
    // The size and centre below are compared exactly, so the page gets time to come to rest first.
    QTest::qWait(400);
    NavRoute* route = NavScope::findRoute(page);
    QVERIFY(route);
    // The wide form is a route of kind Panel and not Dialog, so dialogOnTop() would not find it.
    QCOMPARE(route->kind(), dialog ? NavRoute::Kind::Panel : NavRoute::Kind::Page);
    QCOMPARE(route->name(), u"createPoll"_s);
    const QRectF box = page->mapRectToScene(QRectF(0, 0, page->width(), page->height()));
    if (dialog) {
      QCOMPARE(box.size(), QSizeF(540, 640));
      // The window is 820 high, so the centre is at (600, 410) for a width of 1,200: over the
      // whole window, not just the pane.
      QCOMPARE(box.center(), QPointF(width / 2.0, 410));
    } else {
      QCOMPARE(box.width(), double(width)); // the whole pane
    }
    keepScreenshot(
        shown.window.grabWindow(),
        u"poll-panel-%1-%2-%3"_s.arg(dialog ? u"wide"_s : u"narrow"_s, language,
                                     theme == ThemeChoice::dark ? u"dark"_s : u"light"_s));
    // The task must still be waiting while the panel is open; without this check a
    // showCreatePoll() that returned at once would pass.
    QVERIFY(!finished);
    route->close();
    QVERIFY(w->waitUntil([&] { return finished; }));
  }

  void shots()
  {
    QList<QImage> cards;
    QList<QImage> panels;
    for (const ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
      for (const QString& language : {u"en"_s, u"fa"_s}) {
        auto w = pollWorld(language, theme);
        Polls polls(w->server);
        if (language == u"fa")
          persianPolls(polls);
        {
          // The inner block closes the cards' window before the panel's window opens on the same
          // signed-in window.
          QmlOnScreen shown(*w, kCards, {1400, 900});
          QQuickItem* root = shown.rootItem();
          // The "missing" card is waited for through its error mark, so the picture does not catch
          // it while still loading.
          QVERIFY(w->waitUntil([&] {
            return ready(itemNamed(root, u"own"_s)) && ready(itemNamed(root, u"other"_s)) &&
                   ready(itemNamed(root, u"closed"_s)) && ready(itemNamed(root, u"hidden"_s)) &&
                   itemNamed(itemNamed(root, u"missing"_s), u"pollError"_s)->isVisible();
          }));
          QTest::qWait(200);
          cards << shown.window.grabWindow();
        }
        QmlOnScreen panel(*w, kPanel, {540, 900});
        QObject* form = itemNamed(panel.rootItem(), u"panel"_s)->property("form").value<QObject*>();
        // Typed into the field, as the user would.
        itemNamed(panel.rootItem(), u"pollQuestionField"_s)
            ->setProperty("text",
                          language == u"fa" ? u"ناهار کجا برویم؟"_s : u"Where to for lunch?"_s);
        QMetaObject::invokeMethod(form, "setAnswer", Q_ARG(int, 0),
                                  Q_ARG(QString, language == u"fa" ? u"کبابی"_s : u"Kebab"_s));
        QMetaObject::invokeMethod(form, "addAnswer");
        form->setProperty("deadline", 86400);
        QTest::qWait(250);
        panels << panel.window.grabWindow();
      }
    }
    // Both lists are in the order of the loops: light English, light Persian, dark English, dark
    // Persian.
    keepSheet(cards, 2, u"poll-cards"_s);
    keepSheet(panels, 4, u"poll-panel"_s);
  }
};

// The include of the .moc file after this line is needed because a class with Q_OBJECT is defined
// in a .cpp file; without it the test does not link.
QUOREL_VIEW_TEST_MAIN(TestPollViews)
#include "tst_poll_views.moc"
