// The post composer's parts against the loopback feed server: the rules card's list and label,
// the poll being written and what it publishes, the target picker's sections, selection, search
// pause and stale or failed lists, and the tag suggestions on a real text field (keys typed on
// the window, an input method's preedit): the word at the caret, the pause, the keys the popup
// takes, Escape, stale replies, picking, the colouring and the popup's place.

#include "chat/api/explore_api.h"
#include "chat/api/post_records.h"
#include "features/feed/post_poll_draft.h"
#include "features/feed/post_rules.h"
#include "features/feed/post_targets.h"
#include "features/feed/qml/post_targets_model.h"
#include "features/feed/qml/tag_highlighter.h"
#include "features/feed/qml/tag_suggest_model.h"
#include "features/feed/tag_suggest.h"
#include "l10n/s.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"
#include "support/worlds/explore_world.h"
#include "ui/view_shots.h"

#include "base/preferences.h"

#include <QCoro/QCoroTask>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

// The board's QML and the on-screen tests spell these ids out ("room_id": 30,
// "target-community-30", "target-community-31"), so a changed number here has to be changed there
// too.
constexpr qint64 kPhoto = 30;
constexpr qint64 kBooks = 31;

// Both string tables are handed straight to the label functions, so one test can check English and
// Persian wording without a window or a language setting.
const SEn kEn;
const SFa kFa;

/// A field with its suggestions and colouring, focused.
const QByteArray kField = R"(
import QtQuick
import Quorel.Features.Feed
Item {
    property alias field: field
    property alias suggest: suggest
    property alias colours: colours
    TextEdit {
        id: field
        anchors.fill: parent
        textFormat: TextEdit.PlainText
        focus: true
    }
    TagSuggestModel { id: suggest; field: field }
    TagHighlighter { id: colours; field: field; color: "#ff0000" }
}
)";

// Gives the decoded "q" of each GET to the path, in the order the server lists them. A request
// without "q" and one with an empty "q" both come out as an empty string, so the first unfiltered
// load of a list counts as one empty entry.
QStringList queries(SignedInWindow& w, const QString& path)
{
  QStringList out;
  for (const TestRequest& r : w.server.requestsTo("GET", path))
    out << r.query.queryItemValue(u"q"_s, QUrl::FullyDecoded);
  return out;
}

// Runs a coroutine to its end from a plain test function by spinning the event loop. The lambda
// takes the task and the flag as parameters because a coroutine keeps its parameters in its own
// frame, while captures would die with the temporary lambda at the end of the statement. A timeout
// marks the test as failed but returns from this helper alone.
void sync(QCoro::Task<> task)
{
  bool done = false;
  [](QCoro::Task<> t, bool& d) -> QCoro::Task<> {
    co_await std::move(t);
    d = true;
  }(std::move(task), done);
  QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
}

/// The coloured runs of a document's first paragraph, as "start+length".
QStringList colouredRuns(QTextDocument* document)
{
  // Reads the extra formats laid over the paragraph's layout, not the character formats stored in
  // the document. Since it looks at the first block alone, a test that uses it must keep its text
  // on one line.
  QStringList out;
  for (const QTextLayout::FormatRange& r : document->firstBlock().layout()->formats())
    out << QString::number(r.start) + u'+' + QString::number(r.length);
  return out;
}

// A window showing kField, with shortcuts for typing into it and reading it back. The item and
// model pointers belong to the QML scene in `shown` and are valid as long as this object is; the
// signed-in window is held by reference and must outlive it.
struct TypedField
{
  SignedInWindow& w;
  QmlOnScreen shown;
  QQuickItem* field = nullptr;
  TagSuggestModel* suggest = nullptr;

  explicit TypedField(SignedInWindow& window)
      : w(window)
      , shown(window, kField, QSize(400, 300))
  {
    // Without a root item both pointers stay null, and a test that goes on to use them would
    // crash; aSigilAskesAfterThePause checks `suggest` first for that reason.
    if (QQuickItem* root = shown.rootItem()) {
      field = root->property("field").value<QQuickItem*>();
      suggest = root->property("suggest").value<TagSuggestModel*>();
      field->forceActiveFocus();
    }
  }
  QString text() const { return field->property("text").toString(); }
  int caret() const { return field->property("cursorPosition").toInt(); }
  // Sends one key click per character to the window, so the popup's key handling sees the same
  // events as from a keyboard. Characters go through toLatin1(), which turns anything outside
  // Latin-1 into a zero, so Persian text has to reach the field another way, as
  // theFieldColoursItsTags does with an input method event.
  void type(const QString& keys)
  {
    for (const QChar c : keys) {
      if (c == u' ')
        QTest::keyClick(&shown.window, Qt::Key_Space, Qt::NoModifier);
      else
        QTest::keyClick(&shown.window, c.toLatin1());
    }
  }
  void key(Qt::Key k) { QTest::keyClick(&shown.window, k); }
  /// Waits out the pause and the reply.
  void settle()
  {
    // The pause runs on the test clock and ends at once when that is advanced, but the reply
    // crosses the loopback server and needs real time. Use this just where something matches: with
    // no hits the popup stays closed and the wait runs out. If the popup is already open, the wait
    // ends without showing that a newer reply came.
    w.clock->advance(TagSuggestModel::kFetchDelayMs);
    QTRY_VERIFY_WITH_TIMEOUT(suggest->open(), 20000);
  }
};

/// The composer's parts side by side: the target button and the rules card (closed and open),
/// the poll box and a text field with its suggestions on one side, the target picker on the
/// other.
const QByteArray kBoard = R"(
import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Feed
Rectangle {
    id: root
    property string rules
    property var target: null
    property alias poll: poll
    property alias field: field
    property alias suggest: suggest
    color: Theme.tokens.card
    LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true
    PostPollDraft { id: poll }
    Item {
        anchors.fill: parent
            Column {
                id: side
                x: 16; y: 12; width: Math.min(420, parent.width / 2 - 24); spacing: 10
                PostTargetButton { target: root.target; tappable: true }
                PostTargetButton { target: null }
                RulesCard { objectName: "rules-closed"; width: parent.width; rules: root.rules; margin: 0 }
                RulesCard { objectName: "rules-open"; width: parent.width; rules: root.rules; open: true; margin: 0 }
                TextEdit {
                    id: field
                    objectName: "field"
                    width: parent.width; height: 48
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    font: Theme.ts(16)
                    color: Theme.tokens.text
                    TagSuggestModel { id: suggest; field: field }
                    TagHighlighter { field: field; color: Theme.tokens.accent }
                }
                PollEditor { objectName: "poll"; width: parent.width; poll: poll; visible: poll.active }
            }
            PostTargetPicker {
                objectName: "picker"
                x: side.x + side.width + 16; y: 0
                width: parent.width - x; height: parent.height
                current: ({"kind": "community", "room_id": 30})
            }
            TagSuggestPopup { suggest: suggest; field: field }
    }
}
)";

// Four rules in each language with a blank line among them, and a different mark on each: digits
// with a dot or bracket, a hyphen and a star here; Persian digits, and an Arabic-Indic four with
// an Arabic comma, in the Persian text.
const QString kRulesEn = u"1. Be kind to each other\n2) No ads or spam\n\n- Stay on topic: photos "
                         "and how they were made\n* Credit the photographer"_s;
const QString kRulesFa = u"۱- با یکدیگر مهربان باشید\n۲) تبلیغ ممنوع است\n\n۳. فقط "
                         u"درباره‌ی "
                         "عکاسی بنویسید\n٤، نام عکاس را بیاورید"_s;

// Language goes in when the window is made and the theme is patched into the preferences
// afterwards, both before the caller builds any QML, so the first frame already has the right
// look. The caller keeps the result in a variable declared before the feed and the scene, so that
// it is destroyed after them.
std::unique_ptr<SignedInWindow> viewWorld(const QString& language, ThemeChoice theme)
{
  auto w = std::make_unique<SignedInWindow>(SignedInWindow::Options{.language = language});
  w->scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    return p;
  });
  return w;
}

/// The board's feed: the user's channel, two communities followed and one not, people and
/// hashtags to suggest.
void fillBoardWorld(ExploreWorld& feed, bool fa)
{
  // The user's channel id must be that of the room added next; the picker then lists the profile
  // under it, which thePartsOnScreen looks up as "target-profile-12".
  feed.myChannel = 12;
  feed.myName = fa ? u"مریم"_s : u"Maryam"_s;
  feed.addRoom({{"id", 12},
                {"type", "channel"},
                {"name", feed.myName},
                {"username", "maryam"},
                {"personal_of", SignedInWindow::kMe},
                {"member_count", 1250}},
               true);
  feed.addRoom({{"id", kPhoto},
                {"type", "community"},
                {"name", fa ? u"عکاسان تهران"_s : u"Tehran photographers"_s},
                {"username", "tehranphoto"},
                {"member_count", 48200},
                {"rules", fa ? kRulesFa : kRulesEn}},
               true);
  feed.addRoom({{"id", kBooks},
                {"type", "community"},
                {"name", fa ? u"کتاب‌خوان‌ها"_s : u"Book readers"_s},
                {"member_count", 310}},
               true);
  // Three tags start with "fo", and "food" is in both posts while the others are in one;
  // thePartsOnScreen types "#fo" and expects the first row to be "food".
  feed.addPost(kPhoto, {{"body", "#food #foodie #football"}});
  feed.addPost(kPhoto, {{"body", "#food"}});
  // Both user names start with "s", so the "@s" typed for the screenshots has two people to show.
  feed.addPerson({{"username", "sara"}, {"display_name", fa ? u"سارا"_s : u"Sara"_s}});
  feed.addPerson({{"username", "sam_k"}, {"display_name", "Sam K."}});
}

} // namespace

class TestComposerParts : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  // ---- the rules card ----
  void rulesLoseTheirMarks_data()
  {
    // One line of input gives at most one rule. A leading mark is cut, the rest is trimmed, and a
    // line with nothing left is dropped, so the blank line between the second and third rule does
    // not become an empty rule.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rules");
    QTest::newRow("four lines") << u"1. Be kind\n2) No ads\n\n- Stay on topic"_s
                                << QStringList{u"Be kind"_s, u"No ads"_s, u"Stay on topic"_s};
    QTest::newRow("persian digits") << u"۱- احترام"_s << QStringList{u"احترام"_s};
    QTest::newRow("arabic-indic comma") << u"١، احترام"_s << QStringList{u"احترام"_s};
    // Digits count as a mark just when a mark character follows them. "2024 was good" stays whole,
    // while "2024. was good" in the next row loses its number, however long that number is.
    QTest::newRow("a year") << u"2024 was good"_s << QStringList{u"2024 was good"_s};
    QTest::newRow("a year and a mark") << u"2024. was good"_s << QStringList{u"was good"_s};
    QTest::newRow("bare marks") << u"-\n*\n  \n"_s << QStringList{};
    // One mark is cut per line: after "1. " the hyphen is part of the rule's own text. The next
    // row shows the same with two bullets, where the second one stays.
    QTest::newRow("first mark only") << u"1. - x"_s << QStringList{u"- x"_s};
    QTest::newRow("bullets and no-break space")
        << u"\u00a0•\u00a0Be kind\u00a0\r\n▪ ● Twice"_s << QStringList{u"Be kind"_s, u"● Twice"_s};
    // Half of a surrogate pair is not valid Unicode by itself, so the rule carries the replacement
    // character U+FFFD in its place.
    QTest::newRow("lone surrogate") << u"- a\xd800"_s << QStringList{u"a\ufffd"_s};
  }
  void rulesLoseTheirMarks()
  {
    QFETCH(QString, text);
    QFETCH(QStringList, rules);
    QCOMPARE(parseRules(text), rules);
  }

  void rulesOfMegabytesAreRead()
  {
    // The parser has to read two million digits before it knows that no mark follows, and must
    // then give the line back whole. A parser that recursed per character or gave up on long lines
    // would fail here.
    const QString digits(2'000'000, u'7');
    QCOMPARE(parseRules(digits), QStringList{digits});
    // A run of hyphens is one mark. If a single character were cut, a rule of 1,999,999 hyphens
    // would be left instead of an empty list.
    QCOMPARE(parseRules(QString(2'000'000, u'-')), QStringList{});
  }

  void rulesLabelCountsInTheInterfaceDigits()
  {
    // The count comes from the parser, so the blank line is not in it: four lines with text or
    // none give 3. The open card's label has no number, and its count argument does not show.
    const int n = int(parseRules(u"1. Be kind\n2) No ads\n\n- Stay on topic"_s).size());
    QCOMPARE(rulesToggleLabel(false, n, kEn), u"Show (3)"_s);
    QCOMPARE(rulesToggleLabel(false, n, kFa), u"نمایش (۳)"_s);
    QCOMPARE(rulesToggleLabel(true, n, kEn), u"Hide"_s);
    QCOMPARE(rulesToggleLabel(true, n, kFa), u"بستن"_s);
  }

  // ---- the poll ----
  void blankAnswersAreLeftOut()
  {
    PostPollDraft poll;
    poll.start();
    // A started poll has two answers, so this makes a third for index 2 to fill. options() trims
    // and drops blanks: "A", three spaces and " B " give "A" and "B", which is still the two
    // answers that ready() needs. A question of spaces counts as none.
    poll.addAnswer();
    poll.setAnswer(0, u"A"_s);
    poll.setAnswer(1, u"   "_s);
    poll.setAnswer(2, u" B "_s);
    QCOMPARE(poll.options(), (QStringList{u"A"_s, u"B"_s}));
    QVERIFY(poll.ready(u"Which?"_s));
    QVERIFY(!poll.ready(u"  "_s));
  }

  void oneFilledOfTwelveIsNotReady()
  {
    PostPollDraft poll;
    poll.start();
    // Ends because canAdd() turns false at twelve. ready() then has twelve boxes but one filled
    // answer, so it must count the answers with text and not the boxes.
    while (poll.canAdd())
      poll.addAnswer();
    QCOMPARE(poll.count(), 12);
    poll.setAnswer(5, u"Only"_s);
    QVERIFY(!poll.ready(u"Which?"_s));
  }

  void aQuestionOf501CodePointsIsNotReady()
  {
    PostPollDraft poll;
    poll.start();
    poll.setAnswer(0, u"A"_s);
    poll.setAnswer(1, u"B"_s);
    // Each emoji takes two UTF-16 units, so the 500 here are 1000 in size() and still allowed. The
    // extra "a" makes 501 code points and is refused. Counting units would already refuse the
    // 251st emoji.
    QString question;
    for (int i = 0; i < 500; ++i)
      question += u"😀"_s;
    QVERIFY(poll.ready(question));
    QVERIFY(!poll.ready(question + u'a'));
  }

  void anAnswerKeeps200CodePoints()
  {
    PostPollDraft poll;
    poll.start();
    QString long_;
    for (int i = 0; i < 201; ++i)
      long_ += u"😀"_s;
    // 201 emoji are 402 units; the 200 code points kept are 400. Cutting at 200 units would keep
    // 100 emoji, and cutting at an odd unit would split one in half. The returned text is what the
    // draft stored, so a caller can put it back in its field.
    const QString kept = poll.setAnswer(0, long_);
    QCOMPARE(kept.size(), 400);
    QCOMPARE(poll.answers().first(), kept);
  }

  void twelveAnswersHideAddAndDeleteShowsAboveTwo()
  {
    PostPollDraft poll;
    // A draft that was not started takes no answers.
    QVERIFY(!poll.canAdd());
    poll.start();
    QCOMPARE(poll.count(), 2);
    QVERIFY(!poll.canDelete());
    // The limits hold in the draft itself and not just in the buttons: removing at two answers
    // changes nothing, and so does adding at twelve further down.
    poll.removeAnswer(0);
    QCOMPARE(poll.count(), 2);
    poll.addAnswer();
    QVERIFY(poll.canDelete());
    poll.removeAnswer(1);
    QVERIFY(!poll.canDelete());
    while (poll.canAdd())
      poll.addAnswer();
    QCOMPARE(poll.count(), 12);
    poll.addAnswer();
    QCOMPARE(poll.count(), 12);
    poll.removeAnswer(3);
    QVERIFY(poll.canAdd());
  }

  void removingAndAddingKeepsLengthAndMultiple()
  {
    PostPollDraft poll;
    QCOMPARE(poll.lengthIndex(), 1);
    poll.start();
    poll.addAnswer();
    poll.setAnswer(0, u"x"_s);
    poll.setLengthIndex(2);
    poll.setMultiple(true);
    // Stopping throws the answers away but not the settings. After the next start there are two
    // empty answers again, while the length set to index 2 (the default is 1) and the multiple
    // choice are as they were.
    poll.stop();
    QVERIFY(!poll.active());
    poll.start();
    QCOMPARE(poll.answers(), QStringList(2));
    QCOMPARE(poll.lengthIndex(), 2);
    QVERIFY(poll.multiple());
  }

  void noDeadlineSendsNoClosingTime()
  {
    SignedInWindow w;
    ExploreWorld feed(w.world);
    feed.addRoom({{"id", kPhoto}, {"type", "community"}, {"name", "Photo"}}, true);
    PostPollDraft poll;
    poll.start();
    poll.setAnswer(0, u" Tea"_s);
    poll.setAnswer(1, u"Coffee "_s);
    poll.setLengthIndex(3);
    // The rest of the test relies on the fourth choice being the one without a deadline, so it is
    // pinned first; a reordered list fails here and not in a puzzling way below.
    QCOMPARE(PostPollDraft::lengthChoices().at(poll.lengthIndex()), std::nullopt);
    // Each publish is run to its end before the next one starts, so the server's polls stand in
    // this order. The draft trims on the way out: " Tea" and "  Which? " arrive as "Tea" and
    // "Which?".
    sync(poll.publish(w.scope.read(exploreApiProvider), kPhoto, u"  Which? "_s));
    poll.setLengthIndex(0);
    sync(poll.publish(w.scope.read(exploreApiProvider), kPhoto, u"Again"_s));
    QCOMPARE(feed.polls().size(), 2);
    const QJsonObject first = feed.polls().at(0);
    // Without a deadline the key is left out of the request altogether, not sent as null or zero.
    // The second poll, with the first length choice, shows that the key is sent when there is a
    // closing time.
    QVERIFY(!first.contains("closes_at"));
    QCOMPARE(first.value("question").toString(), u"Which?"_s);
    QCOMPARE(first.value("options").toArray(), (QJsonArray{"Tea", "Coffee"}));
    QVERIFY(feed.polls().at(1).contains("closes_at"));
  }

  // ---- post targets ----
  void targetsReadTheirJson()
  {
    const PostTarget bare =
        PostTarget::fromJson(QJsonObject{{"kind", "community"}, {"room_id", 5}});
    QVERIFY(bare.isCommunity());
    QCOMPARE(bare.name, QString());
    QCOMPARE(bare.members, 0);
    QVERIFY(!bare.member);
    QCOMPARE(bare.rules, QString());
    // Only a JSON boolean makes a member. The string "true" is read as false, so a wrongly typed
    // reply offers Join and does not hide it.
    QVERIFY(!PostTarget::fromJson(QJsonObject{{"member", "true"}}).member);
    QVERIFY(PostTarget::fromJson(QJsonObject{{"member", true}}).member);
  }

  void theSelectedRowAndJoin_data()
  {
    QTest::addColumn<QJsonObject>("current");
    QTest::addColumn<QJsonObject>("row");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("join");
    const QJsonObject club{{"kind", "community"}, {"room_id", 30}};
    QJsonObject joined = club;
    joined.insert("member", true);
    // A profile is matched by its kind alone: the chosen one can still have room id 0 while the
    // list already gives it 42. A community is matched by its id as well.
    QTest::newRow("profile 0, listed 42")
        << QJsonObject{{"kind", "profile"}, {"room_id", 0}}
        << QJsonObject{{"kind", "profile"}, {"room_id", 42}} << true << false;
    // This community is not joined, yet Join is not offered because the row is selected. Join
    // needs a community that is neither joined nor selected.
    QTest::newRow("the chosen community") << club << club << true << false;
    QTest::newRow("another community, not joined")
        << club << QJsonObject{{"kind", "community"}, {"room_id", 31}} << false << true;
    QTest::newRow("a community joined") << QJsonObject{} << joined << false << false;
    // The same room id 30 under another kind is not a match.
    QTest::newRow("kinds differ") << QJsonObject{{"kind", "profile"}, {"room_id", 30}} << club
                                  << false << true;
  }
  void theSelectedRowAndJoin()
  {
    QFETCH(QJsonObject, current);
    QFETCH(QJsonObject, row);
    QFETCH(bool, selected);
    QFETCH(bool, join);
    const PostTarget r = PostTarget::fromJson(row);
    const bool isSelected = targetSelected(PostTarget::fromJson(current), r);
    QCOMPARE(isSelected, selected);
    QCOMPARE(targetOffersJoin(r, isSelected), join);
    // With nothing chosen yet no row is selected, whatever it is.
    QVERIFY(!targetSelected(std::nullopt, r));
  }

  void headingsFollowTheSearch()
  {
    // The target of kind "channel" belongs to neither section, which is why three targets give one
    // profile and one community.
    const QList<PostTarget> targets{
        PostTarget::fromJson(QJsonObject{{"kind", "community"}, {"room_id", 30}}),
        PostTarget::fromJson(QJsonObject{{"kind", "channel"}, {"room_id", 9}}),
        PostTarget::fromJson(QJsonObject{{"kind", "profile"}})};
    // A search of spaces counts as no search, so the headings still say "Your"; with "ph" the
    // communities heading loses that word, as the results may include communities the user has not
    // joined.
    const TargetSections blank = targetSections(targets, u"  "_s, kEn);
    QCOMPARE(blank.profiles.size(), 1);
    QCOMPARE(blank.communities.size(), 1);
    QCOMPARE(blank.profilesHeading, u"Your profile"_s);
    QCOMPARE(blank.communitiesHeading, u"Your communities"_s);
    QCOMPARE(targetSections(targets, u"ph"_s, kEn).communitiesHeading, u"Communities"_s);
    QCOMPARE(targetSections(targets, u"ph"_s, kFa).communitiesHeading, u"انجمن‌ها"_s);
    QCOMPARE(targetSections(targets, {}, kFa).communitiesHeading, u"انجمن‌های شما"_s);
  }

  void subtitlesJoinTheirParts()
  {
    PostTarget club = PostTarget::fromJson(QJsonObject{{"kind", "community"},
                                                       {"room_id", 30},
                                                       {"username", "photo"},
                                                       {"members", 1250},
                                                       {"posts", 7}});
    // The handle is wrapped in the direction isolates U+2066 and U+2069, so its "@" stays on the
    // left in a Persian line. 1250 is shortened to one decimal and rounded up to 1.3K; in Persian
    // the digits and words change but the K stays.
    QCOMPARE(targetSubtitle(club, kEn), u"\u2066@photo\u2069 · 1.3K members · 7 posts"_s);
    QCOMPARE(targetSubtitle(club, kFa), u"\u2066@photo\u2069 · ۱.۳K عضو · ۷ پست"_s);
    // A profile without a room has nothing to count, so its subtitle is empty and not "0
    // followers". Once it has a room, as below, followers and posts show even when one is zero.
    const PostTarget newProfile = PostTarget::fromJson(QJsonObject{{"kind", "profile"}});
    QCOMPARE(targetSubtitle(newProfile, kEn), QString());
    const PostTarget channel =
        PostTarget::fromJson(QJsonObject{{"kind", "profile"}, {"room_id", 9}, {"members", 2}});
    QCOMPARE(targetSubtitle(channel, kEn), u"2 followers · 0 posts"_s);
  }

  void theModelShowsSectionsAndTheSelection()
  {
    SignedInWindow w;
    ExploreWorld feed(w.world);
    // With no channel yet the profile is still listed, under the key "profile-0". It makes the
    // third row beside the two communities.
    feed.myChannel = 0;
    feed.addRoom({{"id", kPhoto}, {"type", "community"}, {"name", "Photo"}, {"username", "photo"}},
                 true);
    feed.addRoom({{"id", kBooks}, {"type", "community"}, {"name", "Books"}}, true);
    PostTargetsModel targets;
    QVERIFY(targets.loading());
    // The choice is set before the list is loaded and must be applied to the rows when they come.
    targets.setCurrent(
        PostTarget::fromJson(QJsonObject{{"kind", "community"}, {"room_id", kPhoto}}));
    targets.attach(w.scope);
    QTRY_VERIFY_WITH_TIMEOUT(!targets.loading(), 20000);
    QCOMPARE(targets.rowCount(), 3);
    const auto role = [&](int row, int r) { return targets.data(targets.index(row), r); };
    QCOMPARE(role(0, PostTargetsModel::KeyRole).toString(), u"profile-0"_s);
    // The first row of each section carries its heading: row 0 for the profile and row 1, the
    // first community, for the communities.
    QCOMPARE(role(0, PostTargetsModel::HeadingRole).toString(), u"Your profile"_s);
    QCOMPARE(role(1, PostTargetsModel::HeadingRole).toString(), u"Your communities"_s);
    QVERIFY(role(1, PostTargetsModel::SelectedRole).toBool());
    QVERIFY(!role(2, PostTargetsModel::SelectedRole).toBool());
    QSignalSpy picked(&targets, &PostTargetsModel::picked);
    // Picking emits the row's number and not the target, so the listener has to look it up with
    // target() while the list is still the same.
    targets.pick(2);
    QCOMPARE(picked.size(), 1);
    QCOMPARE(targets.target(picked.first().first().toInt()).roomId, kBooks);
  }

  void aPauseSendsOneRequest()
  {
    SignedInWindow w;
    ExploreWorld feed(w.world);
    feed.addRoom({{"id", kPhoto}, {"type", "community"}, {"name", "abc club"}}, true);
    PostTargetsModel targets;
    targets.attach(w.scope);
    QTRY_VERIFY_WITH_TIMEOUT(!targets.loading(), 20000);
    targets.search(u"a"_s);
    targets.search(u"ab"_s);
    // Stops one millisecond short of the pause, and the search that follows must start it afresh.
    // After the next advance, twice the pause less two has passed in all, but not a whole pause
    // since "abc ", so still nothing is sent.
    w.clock->advance(PostTargetsModel::kSearchDelayMs - 1);
    targets.search(u"abc "_s);
    // The heading follows the typed text at once, while the rows are still those of the first
    // load.
    QCOMPARE(targets.data(targets.index(1), PostTargetsModel::HeadingRole).toString(),
             u"Communities"_s);
    w.clock->advance(PostTargetsModel::kSearchDelayMs - 1);
    // The test clock stands still, so this real time is for a request sent too early to reach the
    // server and be counted.
    QTest::qWait(20);
    QCOMPARE(queries(w, u"/api/v1/explore/post-targets"_s), QStringList{QString()});
    // The last millisecond sends one request, with the trimmed text "abc"; "a" and "ab" were never
    // asked for.
    w.clock->advance(1);
    QTRY_COMPARE_WITH_TIMEOUT(queries(w, u"/api/v1/explore/post-targets"_s),
                              (QStringList{QString(), u"abc"_s}), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(targets.requests(), 2, 20000);
  }

  void aStaleListIsDropped()
  {
    SignedInWindow w;
    ExploreWorld feed(w.world);
    feed.addRoom({{"id", kPhoto}, {"type", "community"}, {"name", "Photo"}}, true);
    feed.addRoom({{"id", kBooks}, {"type", "community"}, {"name", "Books"}}, true);
    bool release = false;
    // The server keeps its reply to "P" until `release` is set, which makes the older request
    // answer after the newer one.
    feed.heldQueries.insert(u"P"_s, [&] { return release; });
    PostTargetsModel targets;
    targets.attach(w.scope);
    QTRY_COMPARE_WITH_TIMEOUT(targets.rowCount(), 3, 20000);
    targets.search(u"P"_s);
    w.clock->advance(PostTargetsModel::kSearchDelayMs);
    // The second request, after the unfiltered first, must have reached the server before the next
    // search is typed. Otherwise "P" could be replaced during its pause, and no late reply would
    // exist to test.
    QTRY_COMPARE_WITH_TIMEOUT(queries(w, u"/api/v1/explore/post-targets"_s).size(), 2, 20000);
    targets.search(u"Books"_s);
    w.clock->advance(PostTargetsModel::kSearchDelayMs);
    QTRY_COMPARE_WITH_TIMEOUT(targets.rowCount(), 1, 20000);
    release = true;
    // Nothing signals that a reply was dropped, so the test gives it real time to arrive. Had it
    // been accepted, the row would be Photo and not Books.
    QTest::qWait(100);
    QCOMPARE(targets.rowCount(), 1);
    QCOMPARE(targets.target(0).roomId, kBooks);
  }

  void aFailedOrWrongListIsEmpty_data()
  {
    QTest::addColumn<QJsonValue>("body");
    QTest::addColumn<bool>("refused");
    // A refusal, an item with a number for its kind, a list that is no list, and an honest empty
    // list all end the same way: no longer loading, empty, no rows.
    QTest::newRow("refused") << QJsonValue() << true;
    QTest::newRow("a kind of the wrong type")
        << QJsonValue(QJsonObject{{"items", QJsonArray{QJsonObject{{"kind", 3}}}}}) << false;
    QTest::newRow("items no list") << QJsonValue(QJsonObject{{"items", "x"}}) << false;
    QTest::newRow("nothing matches") << QJsonValue(QJsonObject{{"items", QJsonArray{}}}) << false;
  }
  void aFailedOrWrongListIsEmpty()
  {
    QFETCH(QJsonValue, body);
    QFETCH(bool, refused);
    SignedInWindow w;
    ExploreWorld feed(w.world, {.authorized = [refused](const TestRequest&) { return !refused; }});
    // The refused case is stopped before any body is read, so there is none to set.
    if (!refused)
      feed.postTargetsBody = body;
    PostTargetsModel targets;
    targets.attach(w.scope);
    QTRY_VERIFY_WITH_TIMEOUT(!targets.loading(), 20000);
    QVERIFY(targets.empty());
    QCOMPARE(targets.rowCount(), 0);
  }

  void signedOutTheListIsEmpty()
  {
    // Without a session the model has to finish loading by itself and send nothing; waiting for a
    // reply would leave the picker loading forever.
    SignedInWindow w({.signedIn = false});
    ExploreWorld feed(w.world);
    PostTargetsModel targets;
    targets.attach(w.scope);
    QTRY_VERIFY_WITH_TIMEOUT(!targets.loading(), 20000);
    QVERIFY(targets.empty());
    QVERIFY(w.server.requestsTo("GET", u"/api/v1/explore/post-targets"_s).isEmpty());
  }

  // ---- tags ----
  void theWordAtTheCaret_data()
  {
    // Caret and anchor are counted in UTF-16 units from the start of the text, and the anchor is
    // the place of the sigil. An anchor of -1 means that no word is expected.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("sigil");
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("anchor");
    QTest::newRow("mail@host") << u"mail@host"_s << 9 << QString() << QString() << -1;
    QTest::newRow("a lone # at the start") << u"#"_s << 1 << u"#"_s << QString() << 0;
    // Dots are taken out of a hashtag's query, but the word still spans them: the sigil is at 3
    // and the caret at 11, after all of "#foo.bar". A mention, in the next row, keeps its dots in
    // the query.
    QTest::newRow("dots leave the query") << u"hi #foo.bar"_s << 11 << u"#"_s << u"foobar"_s << 3;
    QTest::newRow("a mention keeps its dots") << u"@a.b"_s << 4 << u"@"_s << u"a.b"_s << 0;
    // 64 characters after the sigil is the longest word; the 65th, two rows down, makes it no word
    // at all and not a shortened one.
    QTest::newRow("64 letters") << u"#"_s + QString(64, u'a') << 65 << u"#"_s << QString(64, u'a')
                                << 0;
    QTest::newRow("65 letters") << u"#"_s + QString(65, u'a') << 66 << QString() << QString() << -1;
    QTest::newRow("the line under") << u"#foo\n"_s << 5 << QString() << QString() << -1;
    QTest::newRow("caret inside the text") << u"#foo bar"_s << 4 << u"#"_s << u"foo"_s << 0;
    // A sigil right after "&" starts no word, so a character reference such as "&#39;" typed as
    // text does not open the popup.
    QTest::newRow("after &") << u"&#x"_s << 3 << QString() << QString() << -1;
    // The zero-width non-joiner is part of Persian words. The sigil is at 5, and the seven
    // characters after it, non-joiner included, put the caret at 13. For the same reason the sigil
    // in the next row, standing after a non-joiner, is inside a word and starts none.
    QTest::newRow("persian with a non-joiner")
        << u"سلام #کتاب‌ها"_s << 13 << u"#"_s << u"کتاب‌ها"_s << 5;
    QTest::newRow("after a non-joiner") << u"a\u200c#x"_s << 4 << QString() << QString() << -1;
    QTest::newRow("far back") << QString(300, u' ') + u"@x"_s << 302 << u"@"_s << u"x"_s << 300;
  }
  void theWordAtTheCaret()
  {
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, sigil);
    QFETCH(QString, query);
    QFETCH(int, anchor);
    const std::optional<TagWord> word = tagWordAt(text, caret);
    // Whether a word was found is checked first, so a missing word fails here and is not
    // dereferenced below.
    QCOMPARE(word.has_value(), anchor >= 0);
    if (word)
      QCOMPARE(*word, (TagWord{sigil, query, anchor}));
  }

  void colouredTags_data()
  {
    // Colouring is close to the caret rule but not the same: the dots of "#tag_1.2" are coloured,
    // all 8 characters, though a query would drop them. A sigil inside a word, after another sigil
    // or with nothing behind it gets no colour.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("runs");
    QTest::newRow("x#tag") << u"x#tag"_s << QStringList{};
    QTest::newRow("x #tag") << u"x #tag"_s << QStringList{u"2+4"_s};
    QTest::newRow("#tag_1.2") << u"#tag_1.2"_s << QStringList{u"0+8"_s};
    QTest::newRow("a lone #") << u"a # b"_s << QStringList{};
    QTest::newRow("persian non-joiner")
        << u"#کتاب‌ها @x"_s << QStringList{u"0+8"_s, u"9+2"_s};
    QTest::newRow("##a") << u"##a"_s << QStringList{};
  }
  void colouredTags()
  {
    QFETCH(QString, text);
    QFETCH(QStringList, runs);
    QStringList got;
    for (const TagRun& r : tagRuns(text))
      got << QString::number(r.start) + u'+' + QString::number(r.length);
    QCOMPARE(got, runs);
  }

  void pickingReplacesTheWord()
  {
    TagHit food;
    food.tag = true;
    food.name = u"food"_s;
    // Replaces everything from the sigil at 7 up to the caret at 15, dots included, with "#food "
    // and leaves the "!" behind it. The caret lands after the added space, 7 + 6 = 13. The sigil
    // comes from the hit: "#" for a tag, "@" otherwise.
    QCOMPARE(pickTag(u"I like #foo.bar!"_s, 7, 15, food), (TagPick{u"I like #food !"_s, 13}));
    TagHit sara;
    sara.name = u"sara"_s;
    QCOMPARE(pickTag(u"@s"_s, 0, 2, sara), (TagPick{u"@sara "_s, 6}));
  }

  void hitsReadTheServer()
  {
    QCOMPARE(hashtagHit({u"food"_s, 12}, kEn).subtitle, u"12 posts"_s);
    QCOMPARE(hashtagHit({u"food"_s, 12}, kFa).subtitle, u"۱۲ پست"_s);
    // A user name sent as a number is read as its digits. There is no display name, so the title
    // stays empty, and no picture, so no function to complete its address is given.
    const TagHit number = mentionHit(QJsonObject{{"username", 2024}}, {});
    QCOMPARE(number.name, u"2024"_s);
    QCOMPARE(number.subtitle, u"@2024"_s);
    QCOMPARE(number.title, QString());
    const TagHit person = mentionHit(
        QJsonObject{{"username", "sara"}, {"display_name", "Sara"}, {"avatar_url", "/a.png"}},
        [](const QString& u) { return u"http://h"_s + u; });
    QCOMPARE(person.picture, u"http://h/a.png"_s);
    QCOMPARE(person.title, u"Sara"_s);
  }

  void placement_data()
  {
    QTest::addColumn<QRectF>("caret");
    QTest::addColumn<QSizeF>("overlay");
    QTest::addColumn<qreal>("inset");
    QTest::addColumn<int>("hits");
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<QRectF>("box");
    // The box is 320 wide and starts 6 under the caret's bottom edge: 50 + 20 + 6 = 76. Its height
    // is 56 a hit plus 8, so three hits make 176 and one makes 64.
    QTest::newRow("left to right") << QRectF(100, 50, 2, 20) << QSizeF(800, 600) << 0.0 << 3
                                   << false << QRectF(100, 76, 320, 176);
    // The box ends at the caret instead of starting there: 500 - 320 = 180.
    QTest::newRow("right to left") << QRectF(500, 50, 2, 20) << QSizeF(800, 600) << 0.0 << 3 << true
                                   << QRectF(180, 76, 320, 176);
    // The box keeps 8 from the overlay's sides, so it starts no further right than 800 - 320 - 8 =
    // 472.
    QTest::newRow("clamped right") << QRectF(700, 50, 2, 20) << QSizeF(800, 600) << 0.0 << 1
                                   << false << QRectF(472, 76, 320, 64);
    QTest::newRow("clamped left") << QRectF(100, 50, 2, 20) << QSizeF(800, 600) << 0.0 << 1 << true
                                  << QRectF(8, 76, 320, 64);
    // With less than 320 and two margins to spare the box narrows: 200 - 16 = 184.
    QTest::newRow("narrow") << QRectF(10, 50, 2, 20) << QSizeF(200, 600) << 0.0 << 1 << false
                            << QRectF(8, 76, 184, 64);
    // Nine hits would need 9 * 56 + 8 = 512; the height stops at 300.
    QTest::newRow("tall is capped") << QRectF(10, 50, 2, 20) << QSizeF(800, 600) << 0.0 << 9
                                    << false << QRectF(10, 76, 320, 300);
    // Under the caret the box would reach 426 + 176 = 602 in an overlay of 600, so it goes above
    // and ends 6 over the caret: 400 - 6 - 176 = 218.
    QTest::newRow("above") << QRectF(10, 400, 2, 20) << QSizeF(800, 600) << 0.0 << 3 << false
                           << QRectF(10, 218, 320, 176);
    // The inset is the height the keyboard covers. There are 400 left to use, 326 + 176 does not
    // fit, and the box goes above at 300 - 6 - 176 = 118.
    QTest::newRow("above for the keyboard") << QRectF(10, 300, 2, 20) << QSizeF(800, 600) << 200.0
                                            << 3 << false << QRectF(10, 118, 320, 176);
    // Neither side has room. Above would start at 100 - 6 - 176 = -82, which is held at the top
    // margin of 8.
    QTest::newRow("above, not past the top") << QRectF(10, 100, 2, 20) << QSizeF(800, 200) << 0.0
                                             << 3 << false << QRectF(10, 8, 320, 176);
  }
  void placement()
  {
    QFETCH(QRectF, caret);
    QFETCH(QSizeF, overlay);
    QFETCH(qreal, inset);
    QFETCH(int, hits);
    QFETCH(bool, rtl);
    QFETCH(QRectF, box);
    QCOMPARE(popupPlacement(caret, overlay, inset, hits, rtl), box);
  }

  // ---- tags on a real field ----
  void aSigilAskesAfterThePause()
  {
    SignedInWindow w;
    ExploreWorld feed(w.world);
    feed.addRoom({{"id", kPhoto}, {"type", "community"}, {"name", "Photo"}}, true);
    feed.addPost(kPhoto, {{"body", "#food and #fun"}});
    TypedField f(w);
    QVERIFY(f.suggest);
    // A sigil alone is already a question: after the pause it asks with an empty query and gets
    // both tags of the post.
    f.type(u"#"_s);
    w.clock->advance(TagSuggestModel::kFetchDelayMs - 1);
    QTest::qWait(20);
    QVERIFY(queries(w, u"/api/v1/explore/hashtags"_s).isEmpty());
    f.settle();
    QCOMPARE(queries(w, u"/api/v1/explore/hashtags"_s), QStringList{QString()});
    QCOMPARE(f.suggest->rowCount(), 2);
    QCOMPARE(f.suggest->hits().first().subtitle, u"1 posts"_s);
  }

  void enterPicksWithoutANewLine()
  {
    SignedInWindow w;
    ExploreWorld feed(w.world);
    feed.addRoom({{"id", kPhoto}, {"type", "community"}, {"name", "Photo"}}, true);
    feed.addPost(kPhoto, {{"body", "#food #foodie"}});
    TypedField f(w);
    // Nine characters with the sigil at 3; the query that goes out is "foob".
    f.type(u"hi #foo.b"_s);
    // The query is the word without its dots; nothing matches it.
    w.clock->advance(TagSuggestModel::kFetchDelayMs);
    QTRY_COMPARE_WITH_TIMEOUT(queries(w, u"/api/v1/explore/hashtags"_s), QStringList{u"foob"_s},
                              20000);
    QVERIFY(!f.suggest->open());
    f.key(Qt::Key_Backspace);
    f.key(Qt::Key_Backspace);
    f.settle();
    QCOMPARE(f.suggest->rowCount(), 2);
    QCOMPARE(f.suggest->highlighted(), 0);
    // The highlight wraps around: up from the first of two rows goes to the last, and down from
    // there goes back to the first.
    f.key(Qt::Key_Up);
    QCOMPARE(f.suggest->highlighted(), 1);
    f.key(Qt::Key_Down);
    QCOMPARE(f.suggest->highlighted(), 0);
    // The popup takes this Enter, so the text gets the picked tag and no line break. The caret
    // ends at 3 + 6 = 9, behind the space that picking adds.
    f.key(Qt::Key_Return);
    QCOMPARE(f.text(), u"hi #food "_s);
    QCOMPARE(f.caret(), 9);
    QVERIFY(!f.suggest->open());
    // With the popup away, Enter is a new line again.
    f.key(Qt::Key_Return);
    QCOMPARE(f.text(), u"hi #food \n"_s);
  }

  void keysThatPick_data()
  {
    QTest::addColumn<int>("key");
    QTest::newRow("enter") << int(Qt::Key_Return);
    QTest::newRow("numpad enter") << int(Qt::Key_Enter);
    QTest::newRow("tab") << int(Qt::Key_Tab);
  }
  void keysThatPick()
  {
    QFETCH(int, key);
    SignedInWindow w;
    ExploreWorld feed(w.world);
    feed.addPerson({{"username", "sara"}, {"display_name", "Sara"}});
    TypedField f(w);
    f.type(u"@sa"_s);
    f.settle();
    // The numpad's Enter comes with the keypad modifier, which a handler that accepts keys without
    // modifiers alone would miss.
    if (key == Qt::Key_Enter)
      QTest::keyClick(&f.shown.window, Qt::Key_Enter, Qt::KeypadModifier);
    else
      f.key(Qt::Key(key));
    QCOMPARE(f.text(), u"@sara "_s);
    QCOMPARE(f.caret(), 6);
  }

  void escapeKeepsTheWordClosed()
  {
    SignedInWindow w;
    ExploreWorld feed(w.world);
    feed.addPerson({{"username", "sara"}, {"display_name", "Sara"}});
    feed.addPerson({{"username", "sam"}, {"display_name", "Sam"}});
    TypedField f(w);
    f.type(u"@s"_s);
    f.settle();
    // Escape dismisses the word and not just the popup, so the anchor is gone as well. Typing on
    // in the same word must neither reopen it nor ask the server; "s" stays the one query.
    f.key(Qt::Key_Escape);
    QVERIFY(!f.suggest->open());
    QCOMPARE(f.suggest->anchor(), -1);
    f.type(u"a"_s);
    w.clock->advance(TagSuggestModel::kFetchDelayMs);
    QTest::qWait(50);
    QVERIFY(!f.suggest->open());
    QCOMPARE(queries(w, u"/api/v1/explore/mentions"_s), QStringList{u"s"_s});
    // Away and back: still closed.
    f.key(Qt::Key_Left);
    f.key(Qt::Key_End);
    w.clock->advance(TagSuggestModel::kFetchDelayMs);
    QTest::qWait(50);
    QVERIFY(!f.suggest->open());
    // A new word may open again. The text is now "@sa @s", and the second sigil is at 4.
    f.type(u" @s"_s);
    f.settle();
    QCOMPARE(f.suggest->anchor(), 4);
  }

  void closingWords_data()
  {
    QTest::addColumn<QString>("more");
    QTest::addColumn<bool>("selectRange");
    // With the "a" already typed these 64 make 65 characters, one more than a word may have.
    QTest::newRow("a 65th character") << QString(64, u'a') << false;
    QTest::newRow("a range selected") << QString() << true;
    QTest::newRow("a space") << u" "_s << false;
  }
  void closingWords()
  {
    QFETCH(QString, more);
    QFETCH(bool, selectRange);
    SignedInWindow w;
    ExploreWorld feed(w.world);
    // The name is 71 characters long, so it still matches after 65 of them; the popup has to close
    // because of the word's length and not for lack of hits.
    feed.addPerson({{"username", "a" + QString(70, u'a')}});
    TypedField f(w);
    f.type(u"@a"_s);
    f.settle();
    if (!more.isEmpty())
      f.type(more);
    if (selectRange)
      QTest::keyClick(&f.shown.window, Qt::Key_Left, Qt::ShiftModifier);
    // Checked without advancing the clock or waiting: a word that ends must close the popup at
    // once, not after the pause.
    QVERIFY(!f.suggest->open());
    QCOMPARE(f.suggest->anchor(), -1);
  }

  void aStaleReplyIsDropped()
  {
    SignedInWindow w;
    ExploreWorld feed(w.world);
    feed.addPerson({{"username", "abe"}});
    feed.addPerson({{"username", "abc"}});
    bool release = false;
    // The reply to "ab" is held until `release` is set. It would bring both people, so a late
    // reply taken by mistake shows as two rows where "abc" gives one.
    feed.heldQueries.insert(u"ab"_s, [&] { return release; });
    TypedField f(w);
    f.type(u"@ab"_s);
    w.clock->advance(TagSuggestModel::kFetchDelayMs);
    // The held request must be at the server before the next letter is typed, or the pause would
    // start over and "ab" would not be asked at all.
    QTRY_COMPARE_WITH_TIMEOUT(queries(w, u"/api/v1/explore/mentions"_s).size(), 1, 20000);
    f.type(u"c"_s);
    f.settle();
    QCOMPARE(f.suggest->rowCount(), 1);
    release = true;
    QTest::qWait(100);
    QCOMPARE(f.suggest->rowCount(), 1);
    QCOMPARE(f.suggest->hits().first().name, u"abc"_s);
  }

  void theFieldColoursItsTags()
  {
    SignedInWindow w;
    TypedField f(w);
    auto* quick = f.field->property("textDocument").value<QQuickTextDocument*>();
    QTextDocument* document = quick->textDocument();
    // The run starts at 8, the second sigil, and covers "#tag_1.2". The first sigil is inside a
    // word, and the last one, at 17, has nothing behind it yet.
    f.type(u"x#tag x #tag_1.2 #"_s);
    QCOMPARE(colouredRuns(document), (QStringList{u"8+8"_s}));
    const QList<QTextLayout::FormatRange> formats = document->firstBlock().layout()->formats();
    QCOMPARE(formats.first().format.foreground().color(), QColor(u"#ff0000"_s));
    // While an input method composes, nothing is coloured.
    QInputMethodEvent preedit(u"کت"_s, {});
    QCoreApplication::sendEvent(f.field, &preedit);
    QTRY_VERIFY(f.field->property("preeditText").toString() == u"کت"_s);
    QCOMPARE(colouredRuns(document), QStringList{});
    QInputMethodEvent commit;
    commit.setCommitString(u"کت"_s);
    // The two committed letters join the lone sigil, giving a new run of 3 at 17, and the earlier
    // run comes back with it.
    QCoreApplication::sendEvent(f.field, &commit);
    QCOMPARE(colouredRuns(document), (QStringList{u"8+8"_s, u"17+3"_s}));
  }

  // ---- on screen ----
  void thePartsOnScreen()
  {
    auto w = viewWorld(u"en"_s, ThemeChoice::light);
    ExploreWorld feed(w->world);
    fillBoardWorld(feed, false);
    QmlOnScreen shown(*w, kBoard, {1200, 900});
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    root->setProperty("rules", kRulesEn);
    auto* poll = root->property("poll").value<PostPollDraft*>();
    poll->start();
    // The rules card opens and closes on its head.
    QQuickItem* closed = itemNamed(root, u"rules-closed"_s);
    QVERIFY(closed && !closed->property("open").toBool());
    // The column places the card once the window has laid it out.
    QTRY_VERIFY(closed->isVisible() && closed->y() > 0);
    QTest::mouseClick(
        &shown.window, Qt::LeftButton, {},
        itemNamed(closed, u"composer-rules-toggle"_s)->mapToScene(QPointF(40, 20)).toPoint());
    QTRY_VERIFY(closed->property("open").toBool());
    // Thirty long rules: a list of 200 px that scrolls inside the card.
    QStringList thirty;
    // Every "w" becomes "Be kind ", which makes each rule 160 characters long, so thirty of them
    // need far more than the list's 200 px.
    for (int i = 1; i <= 30; ++i)
      thirty << QString::number(i) + u". "_s + QString(20, u'w').replace(u"w"_s, u"Be kind "_s);
    root->setProperty("rules", thirty.join(u'\n'));
    QQuickItem* list = itemNamed(closed, u"composer-rules-list"_s);
    QTRY_COMPARE(list->height(), 200.0);
    QVERIFY(list->property("contentHeight").toReal() > 200);
    // Both cards show these rules and the poll box stands below them in the same column, so the
    // short rules bring it back up before its buttons are clicked.
    root->setProperty("rules", kRulesEn);
    // Two answers: no delete buttons; three: one each; twelve: no "Add answer".
    QTRY_VERIFY(itemNamed(root, u"poll-option-1"_s));
    QVERIFY(!itemNamed(root, u"poll-remove-option-0"_s)->isVisible());
    QTest::mouseClick(&shown.window, Qt::LeftButton, {},
                      itemNamed(root, u"poll-add-option"_s)->mapToScene(QPointF(20, 20)).toPoint());
    QTRY_COMPARE(poll->count(), 3);
    QTRY_VERIFY(itemNamed(root, u"poll-remove-option-2"_s)->isVisible());
    while (poll->canAdd())
      poll->addAnswer();
    QTRY_VERIFY(!itemNamed(root, u"poll-add-option"_s)->isVisible());
    // The picker's rows: the chosen community ticked, the profile under its heading.
    QQuickItem* picker = itemNamed(root, u"picker"_s);
    // A row's name is made of its kind and room id. The 30 is the `current` target written into
    // the board's QML, and the 12 is the feed's own channel.
    QTRY_VERIFY(itemNamed(picker, u"target-community-30"_s));
    QVERIFY(itemNamed(picker, u"target-profile-12"_s));
    // The popup opens at the word in the overlay.
    auto* field = root->property("field").value<QQuickItem*>();
    auto* suggest = root->property("suggest").value<TagSuggestModel*>();
    field->forceActiveFocus();
    for (const char c : QByteArray("hi #fo"))
      QTest::keyClick(&shown.window, c);
    w->clock->advance(TagSuggestModel::kFetchDelayMs);
    QTRY_VERIFY(suggest->open());
    QQuickItem* box = nullptr;
    // The search starts at the window's content item because the popup is placed in the overlay,
    // outside the board's root.
    QTRY_VERIFY((box = itemNamed(shown.window.contentItem(), u"tag-suggest"_s)) &&
                box->isVisible());
    // Under the word's line, at its start.
    const QRectF line = field->mapRectToScene(QRectF(0, 0, field->width(), 30));
    // Line height and text width depend on the font, so the place is checked within some pixels
    // and not exactly.
    QTRY_VERIFY(qAbs(box->mapToScene(QPointF(0, 0)).y() - (line.top() + 24)) < 8);
    QVERIFY(qAbs(box->mapToScene(QPointF(0, 0)).x() - line.left() - 24) < 16);
    // 28 is the middle of the first row, half of the 56 px that a hit takes up.
    QTest::mouseClick(&shown.window, Qt::LeftButton, {},
                      itemNamed(box, u"tag-hit-0"_s)->mapToScene(QPointF(100, 28)).toPoint());
    QTRY_COMPARE(field->property("text").toString(), u"hi #food "_s);
    // Picking with the mouse must leave the focus in the field, so that typing can go on.
    QVERIFY(field->hasActiveFocus());
  }

  void shots_data()
  {
    QTest::addColumn<int>("width");
    QTest::newRow("700") << 700;
    QTest::newRow("1200") << 1200;
  }
  void shots()
  {
    QFETCH(int, width);
    QList<QImage> boards;
    QList<QImage> mentions;
    // Each width gives six pictures of each kind, ordered by theme and, within a theme, English
    // before Persian. Every picture gets a window and feed of its own, so nothing carries over.
    for (const ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark, ThemeChoice::black}) {
      for (const QString& language : {u"en"_s, u"fa"_s}) {
        const bool fa = language == u"fa";
        auto w = viewWorld(language, theme);
        ExploreWorld feed(w->world);
        fillBoardWorld(feed, fa);
        QmlOnScreen shown(*w, kBoard, {width, 900});
        QQuickItem* root = shown.rootItem();
        QVERIFY(root);
        root->setProperty("rules", fa ? kRulesFa : kRulesEn);
        root->setProperty(
            "target", QVariantMap{{u"kind"_s, u"community"_s},
                                  {u"name"_s, fa ? u"عکاسان تهران"_s : u"Tehran photographers"_s},
                                  {u"avatarUrl"_s, QString()}});
        auto* poll = root->property("poll").value<PostPollDraft*>();
        poll->start();
        poll->addAnswer();
        poll->setAnswer(0, fa ? u"صبح زود"_s : u"Early morning"_s);
        poll->setAnswer(1, fa ? u"غروب"_s : u"Sunset"_s);
        QQuickItem* picker = itemNamed(root, u"picker"_s);
        QVERIFY(w->waitUntil([&] { return itemNamed(picker, u"target-community-31"_s); }));
        auto* field = root->property("field").value<QQuickItem*>();
        auto* suggest = root->property("suggest").value<TagSuggestModel*>();
        field->forceActiveFocus();
        field->setProperty("text", fa ? u"امروز #"_s : u"Today #"_s);
        // The suggestions look for the word at the caret, and setting the text from code is not
        // typing, so the caret has to be put behind the sigil by hand.
        field->setProperty("cursorPosition", field->property("length"));
        w->clock->advance(TagSuggestModel::kFetchDelayMs);
        QVERIFY(w->waitUntil([&] { return suggest->open(); }));
        // Moves the pointer into the corner so that no row is drawn as hovered. The wait after it
        // is real time for the scene to settle before it is grabbed.
        QTest::mouseMove(&shown.window, QPoint(1, 1));
        QTest::qWait(300);
        boards << shown.window.grabWindow();
        field->setProperty("text", fa ? u"با @s"_s : u"with @s"_s);
        field->setProperty("cursorPosition", field->property("length"));
        w->clock->advance(TagSuggestModel::kFetchDelayMs);
        // The popup may still be open with the hashtags of the first picture, so being open is not
        // enough; the first hit must be a person. The order of the two tests matters, as the first
        // hit is read just when the popup is open.
        QVERIFY(w->waitUntil([&] { return suggest->open() && !suggest->hits().first().tag; }));
        QTest::qWait(200);
        mentions << shown.window.grabWindow();
      }
    }
    keepSheet(boards, 2, u"composer-parts-%1"_s.arg(width));
    keepSheet(mentions, 2, u"composer-mentions-%1"_s.arg(width));
  }
};

// The class with Q_OBJECT is defined in a .cpp, so the generated moc code has to be included after
// it, as the next line does.
QUOREL_VIEW_TEST_MAIN(TestComposerParts)
#include "tst_composer_parts.moc"
