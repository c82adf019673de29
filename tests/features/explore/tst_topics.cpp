// The explore topics against the loopback server: the keys' labels in both languages, the
// topic bar's chips over the user's interests, the interests (loaded per account, a late
// reply of another account dropped, saved with the feeds told, failures and replies of the
// wrong shape), the asked flag in the real preferences file, the interests chooser's choice,
// the topic sheet's options, and the communities of a topic with joining.

#include "account/session_notifier.h"
#include "await.h"
#include "base/prefs_store.h"
#include "chat/api/explore_api.h"
#include "features/explore/interests.h"
#include "features/explore/qml/topic_models.h"
#include "features/explore/qml/topics_object.h"
#include "features/explore/topics.h"
#include "kit/toasts.h"
#include "l10n/s.h"
#include "net/api_error.h"
#include "support/signed_in_window.h"
#include "support/worlds/explore_world.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kMe = SignedInWindow::kMe;

/// The account ExploreWorld keeps a request's interests under: the profile the test made it
/// for (each window signs in with its own token, so the header tells the profiles apart).
struct TopicsRig
{
  explicit TopicsRig(const QString& language = u"en"_s, bool signedIn = true)
      : w({.signedIn = signedIn, .language = language})
      , explore(*new ExploreWorld(
            w.world, {.accountOf = [this](const TestRequest&) { return QString::number(account); }},
            &w.world))
  {
    w.scope.read(toastsProvider).addHost();
  }

  Interests& interests() { return w.scope.read(interestsProvider); }
  QString toast() { return w.scope.read(toastsProvider).message(); }
  qsizetype requests(const QByteArray& method, const QString& path) const
  {
    return w.server.requestsTo(method, u"/api/v1"_s + path).size();
  }
  /// Waits for the first GET /explore/interests to be answered.
  bool loaded()
  {
    interests();
    return w.waitUntil([this] { return requests("GET", u"/explore/interests"_s) > 0; }) &&
           w.waitUntil([this] { return !interests().account().isEmpty(); });
  }
  /// Signs the window in to another profile of the same server.
  void switchTo(qint64 id)
  {
    SessionNotifier& session = w.scope.read(sessionProvider);
    Profile profile = session.session()->profile;
    profile.id = id;
    account = id;
    session.updateProfile(profile);
  }

  qint64 account = kMe;
  SignedInWindow w;
  ExploreWorld& explore;
};

QStringList labelsOf(const TopicChipsModel& chips)
{
  QStringList out;
  for (const TopicChip& c : chips.chips())
    out << c.label;
  return out;
}

QStringList keysOf(const TopicChipsModel& chips)
{
  QStringList out;
  for (const TopicChip& c : chips.chips())
    out << c.key;
  return out;
}

QStringList selectedOf(const TopicChipsModel& chips)
{
  QStringList out;
  for (const TopicChip& c : chips.chips()) {
    if (c.selected)
      out << c.key;
  }
  return out;
}

QJsonObject community(qint64 id, const QString& name, const QString& topic, QJsonObject more = {})
{
  more.insert("id", id);
  more.insert("type", "community");
  more.insert("name", name);
  more.insert("category", topic);
  return more;
}

/// The failure of a call that must fail.
template <typename T> ApiError failure(QCoro::Task<T> task)
{
  try {
    await(std::move(task));
  } catch (const ApiError& e) {
    return e;
  }
  return ApiError::connection(u"the call did not fail"_s);
}

} // namespace

class TestTopics : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // ---- keys and labels ----

  void labels_data()
  {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("fa");
    QTest::newRow("sports") << u"sports"_s << u"Sports"_s << u"ورزش"_s;
    QTest::newRow("technology") << u"technology"_s << u"Technology"_s << u"فناوری"_s;
    QTest::newRow("art") << u"art"_s << u"Art"_s << u"هنر"_s;
    QTest::newRow("entertainment") << u"entertainment"_s << u"Entertainment"_s << u"سرگرمی"_s;
    QTest::newRow("gaming") << u"gaming"_s << u"Gaming"_s << u"بازی"_s;
    QTest::newRow("news") << u"news"_s << u"News"_s << u"خبر"_s;
    QTest::newRow("science") << u"science"_s << u"Science"_s << u"علم"_s;
    QTest::newRow("business") << u"business"_s << u"Business"_s << u"کسب\u200cوکار"_s;
    QTest::newRow("music") << u"music"_s << u"Music"_s << u"موسیقی"_s;
    QTest::newRow("education") << u"education"_s << u"Education"_s << u"آموزش"_s;
    QTest::newRow("lifestyle") << u"lifestyle"_s << u"Lifestyle"_s << u"سبک زندگی"_s;
    QTest::newRow("religion") << u"religion"_s << u"Religion"_s << u"مذهبی"_s;
    QTest::newRow("other") << u"other"_s << u"Other"_s << u"سایر"_s;
    QTest::newRow("the empty key") << QString() << u"All"_s << u"همه"_s;
    QTest::newRow("an unknown key") << u"x"_s << u"All"_s << u"همه"_s;
    QTest::newRow("a key in capitals") << u"Music"_s << u"All"_s << u"همه"_s;
  }

  void labels()
  {
    QFETCH(QString, key);
    QFETCH(QString, en);
    QFETCH(QString, fa);
    QCOMPARE(topicLabel(SEn(), key), en);
    QCOMPARE(topicLabel(SFa(), key), fa);
  }

  void theFixedOrder()
  {
    QCOMPARE(topicKeys().size(), 13);
    QCOMPARE(topicKeys().first(), u"sports"_s);
    QCOMPARE(topicKeys().last(), u"other"_s);
    QCOMPARE(topicOrder({u"other"_s, u"zzz"_s, u"art"_s, u"sports"_s}),
             (QStringList{u"sports"_s, u"art"_s, u"other"_s}));
    QCOMPARE(topicOrder({}), QStringList());
  }

  // ---- the topic bar ----

  void barChips_data()
  {
    QTest::addColumn<QStringList>("interests");
    QTest::addColumn<QString>("firstLabel");
    QTest::addColumn<QString>("labels"); // the first six
    QTest::addColumn<int>("count");
    QTest::newRow("no interests") << QStringList() << QString()
                                  << u"Picked Sports Technology Art Entertainment Gaming"_s << 14;
    QTest::newRow("music and art first, then the rest without them")
        << QStringList{u"music"_s, u"art"_s} << QString()
        << u"Picked Music Art Sports Technology Entertainment"_s << 14;
    QTest::newRow("other first") << QStringList{u"other"_s} << u"All"_s
                                 << u"All Other Sports Technology Art Entertainment"_s << 14;
    QTest::newRow("an unknown key keeps its place, labelled All")
        << QStringList{u"zzz"_s, u"news"_s} << u"All"_s << u"All All News Sports Technology Art"_s
        << 15;
  }

  void barChips()
  {
    QFETCH(QStringList, interests);
    QFETCH(QString, firstLabel);
    QFETCH(QString, labels);
    QFETCH(int, count);
    TopicsRig rig;
    rig.explore.setInterests(QString::number(kMe), interests);
    TopicBarModel bar;
    QAbstractItemModelTester tester(bar.chips(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    bar.setFirstLabel(firstLabel);
    bar.setSelected(u"news"_s);
    bar.attach(rig.w.scope);
    QVERIFY(rig.w.waitUntil([&] { return rig.interests().value() == interests; }));
    QVERIFY(rig.loaded());
    QCOMPARE(bar.chips()->rowCount(), count);
    QCOMPARE(labelsOf(*bar.chips()).mid(0, 6).join(u' '), labels);
    QCOMPARE(keysOf(*bar.chips()).first(), QString());
    QCOMPARE(selectedOf(*bar.chips()), QStringList{u"news"_s});
    QCOMPARE(bar.selectedIndex(), keysOf(*bar.chips()).indexOf(u"news"_s));
  }

  void barInPersianAndAnUnlistedKey()
  {
    TopicsRig rig(u"fa"_s);
    TopicBarModel bar;
    bar.attach(rig.w.scope);
    QCOMPARE(labelsOf(*bar.chips()).mid(0, 3), (QStringList{u"منتخب"_s, u"ورزش"_s, u"فناوری"_s}));
    bar.setSelected(u"zzz"_s);
    QCOMPARE(bar.selectedIndex(), -1);
    QVERIFY(selectedOf(*bar.chips()).isEmpty());
    bar.setSelected({});
    QCOMPARE(bar.selectedIndex(), 0);
  }

  // ---- the interests ----

  void interestsLoadPerAccount()
  {
    TopicsRig rig;
    rig.explore.setInterests(QString::number(kMe), {u"music"_s, u"zzz"_s});
    Interests& interests = rig.interests();
    QCOMPARE(interests.value(), QStringList()); // until the server answered
    QVERIFY(rig.w.waitUntil([&] { return !interests.value().isEmpty(); }));
    QCOMPARE(interests.value(), (QStringList{u"music"_s, u"zzz"_s}));
    // Another account starts again from the empty list and asks for its own.
    rig.explore.setInterests(u"77"_s, {u"art"_s});
    QSignalSpy changed(&interests, &Interests::changed);
    rig.switchTo(77);
    QCOMPARE(interests.value(), QStringList());
    QVERIFY(rig.w.waitUntil([&] { return interests.value() == QStringList{u"art"_s}; }));
    QCOMPARE(rig.requests("GET", u"/explore/interests"_s), 2);
  }

  // A reply of the account signed in before must not bring its topics back.
  void aLateReplyOfAnotherAccountIsDropped()
  {
    TopicsRig rig;
    rig.explore.setInterests(QString::number(kMe), {u"music"_s});
    rig.explore.setInterests(u"77"_s, {u"art"_s});
    rig.explore.interestsDelayMs = 400;
    Interests& interests = rig.interests();
    QStringList seen;
    connect(&interests, &Interests::changed, &interests,
            [&] { seen << interests.value().join(u','); });
    QVERIFY(rig.w.waitUntil([&] { return rig.requests("GET", u"/explore/interests"_s) == 1; }));
    rig.switchTo(77);
    QVERIFY(rig.w.waitUntil([&] { return interests.value() == QStringList{u"art"_s}; }));
    QVERIFY2(!seen.contains(u"music"_s), qPrintable(seen.join(u' ')));
  }

  // The dialog opened while the interests load starts empty; its choice replaces them, and the
  // load that lands later does not bring the old ones back.
  void aSaveWinsOverALoadStillUnderWay()
  {
    TopicsRig rig;
    rig.explore.setInterests(QString::number(kMe), {u"music"_s});
    rig.explore.interestsDelayMs = 400;
    Interests& interests = rig.interests();
    QVERIFY(rig.w.waitUntil([&] { return rig.requests("GET", u"/explore/interests"_s) == 1; }));
    rig.explore.interestsDelayMs = 0;
    QCOMPARE(interests.value(), QStringList());
    await(interests.set({u"art"_s}));
    QCOMPARE(interests.value(), QStringList{u"art"_s});
    QTest::qWait(600); // the load's answer has landed
    QCOMPARE(interests.value(), QStringList{u"art"_s});
  }

  void badInterestReplies_data()
  {
    QTest::addColumn<QJsonValue>("reply");
    QTest::addColumn<QStringList>("value");
    QTest::newRow("no topics: the empty list") << QJsonValue(QJsonObject{}) << QStringList();
    QTest::newRow("topics null: the empty list")
        << QJsonValue(QJsonObject{{"topics", QJsonValue::Null}}) << QStringList();
    QTest::newRow("topics not a list: as it was")
        << QJsonValue(QJsonObject{{"topics", "music"}}) << QStringList{u"art"_s};
    QTest::newRow("a topic that is no text: as it was")
        << QJsonValue(QJsonObject{{"topics", QJsonArray{"music", 3}}}) << QStringList{u"art"_s};
    QTest::newRow("no object: as it was")
        << QJsonValue(QJsonArray{"music"}) << QStringList{u"art"_s};
  }

  void badInterestReplies()
  {
    QFETCH(QJsonValue, reply);
    QFETCH(QStringList, value);
    TopicsRig rig;
    Interests& interests = rig.interests();
    QVERIFY(rig.loaded());
    await(interests.set({u"art"_s}));
    QCOMPARE(interests.value(), QStringList{u"art"_s});
    rig.w.server.once("PUT", u"/api/v1/explore/interests"_s, TestResponse::json(200, reply));
    try {
      await(interests.set({u"music"_s}));
    } catch (const ApiError& e) {
      QCOMPARE(e.kind(), ApiError::Kind::Format);
    }
    QCOMPARE(interests.value(), value);
  }

  void aFailedLoadLeavesTheListEmpty()
  {
    TopicsRig rig;
    rig.explore.setInterests(QString::number(kMe), {u"music"_s});
    rig.explore.interestsFail = true;
    Interests& interests = rig.interests();
    QVERIFY(rig.w.waitUntil([&] { return rig.requests("GET", u"/explore/interests"_s) == 1; }));
    QTest::qWait(50);
    QCOMPARE(interests.value(), QStringList());
  }

  void savingTellsTheFeedsAndReordersTheBar()
  {
    TopicsRig rig;
    Interests& interests = rig.interests();
    QVERIFY(rig.loaded());
    TopicBarModel bar;
    QAbstractItemModelTester tester(bar.chips(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    bar.attach(rig.w.scope);
    QSignalSpy told(&rig.w.scope.read(exploreChangesProvider), &ExploreChanges::exploreChanged);
    await(interests.set({u"gaming"_s, u"music"_s}));
    QCOMPARE(told.size(), 1);
    QCOMPARE(interests.value(), (QStringList{u"gaming"_s, u"music"_s}));
    QCOMPARE(keysOf(*bar.chips()).mid(0, 4),
             (QStringList{QString(), u"gaming"_s, u"music"_s, u"sports"_s}));
    QCOMPARE(rig.explore.interestWrites().last(), QJsonValue(QJsonArray{"gaming", "music"}));
    QCOMPARE(rig.explore.interestsOf(QString::number(kMe)), (QStringList{u"gaming"_s, u"music"_s}));
  }

  void aFailedSaveKeepsTheListAndTellsNothing()
  {
    TopicsRig rig;
    rig.explore.setInterests(QString::number(kMe), {u"art"_s});
    Interests& interests = rig.interests();
    QVERIFY(rig.w.waitUntil([&] { return !interests.value().isEmpty(); }));
    QSignalSpy told(&rig.w.scope.read(exploreChangesProvider), &ExploreChanges::exploreChanged);
    rig.explore.interestsFail = true;
    QCOMPARE(failure(interests.set({u"music"_s})).status(), 500);
    QCOMPARE(interests.value(), QStringList{u"art"_s});
    QCOMPARE(told.size(), 0);
  }

  void signedOutNothingIsAsked()
  {
    TopicsRig rig(u"en"_s, false);
    Interests& interests = rig.interests();
    await(interests.set({u"music"_s}));
    QTest::qWait(50);
    QCOMPARE(interests.value(), QStringList());
    QCOMPARE(rig.w.server.requests().size(), 0);
  }

  // ---- the asked flag ----

  void theAskedFlagIsKeptForTheInstallation()
  {
    TopicsRig rig;
    InterestsAsked& asked = rig.w.scope.read(interestsAskedProvider);
    QVERIFY(!asked.value());
    QSignalSpy changed(&asked, &InterestsAsked::changed);
    asked.done();
    QVERIFY(asked.value());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(rig.w.prefs()->getBool(u"explore_topics_asked"_s), std::optional<bool>(true));
    // A new window of the installation reads it.
    SharedPrefs prefs(rig.w.prefs());
    QVERIFY(InterestsAsked(&prefs).value());
    // Another account does not reset it.
    rig.switchTo(77);
    QVERIFY(asked.value());
  }

  // ---- the window's Topics ----

  void pickOptions_data()
  {
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("checked");
    QTest::newRow("news") << u"news"_s << 6;
    QTest::newRow("no topic") << QString() << 0;
    QTest::newRow("an unknown key checks nothing") << u"zzz"_s << -1;
  }

  void pickOptions()
  {
    QFETCH(QString, current);
    QFETCH(int, checked);
    TopicsRig rig;
    TopicsObject topics(rig.w.scope);
    const QVariantList options = topics.pickOptions(current);
    QCOMPARE(options.size(), 14);
    QCOMPARE(options.first().toMap().value("label").toString(), u"No topic"_s);
    QCOMPARE(options.first().toMap().value("id").toString(), QString());
    QCOMPARE(options.at(6).toMap().value("label").toString(), u"News"_s);
    for (qsizetype i = 0; i < options.size(); ++i) {
      const QVariantMap o = options.at(i).toMap();
      QCOMPARE(o.value("icon").toString(),
               i == checked ? u"radio_button_checked"_s : u"radio_button_unchecked"_s);
      QCOMPARE(o.value("id").toString(), i == 0 ? QString() : topicKeys().at(i - 1));
    }
  }

  void theCardsAnswers_data()
  {
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<QJsonValue>("sent"); // undefined: nothing sent
    QTest::newRow("not now") << QVariant() << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("continue with nothing") << QVariant(QStringList()) << QJsonValue(QJsonArray{});
    QTest::newRow("continue with two")
        << QVariant(QStringList{u"art"_s, u"other"_s}) << QJsonValue(QJsonArray{"art", "other"});
  }

  void theCardsAnswers()
  {
    QFETCH(QVariant, answer);
    QFETCH(QJsonValue, sent);
    TopicsRig rig;
    QVERIFY(rig.loaded());
    TopicsObject topics(rig.w.scope);
    QSignalSpy asked(&topics, &TopicsObject::askedChanged);
    QSignalSpy saved(&topics, &TopicsObject::saved);
    topics.answerCard(answer);
    QVERIFY(topics.asked());
    QCOMPARE(asked.size(), 1);
    if (sent.isUndefined()) {
      QTest::qWait(50);
      QCOMPARE(rig.requests("PUT", u"/explore/interests"_s), 0);
      return;
    }
    QVERIFY(saved.wait());
    QCOMPARE(rig.explore.interestWrites(), QList<QJsonValue>{sent});
    QCOMPARE(topics.interests(), answer.toStringList());
  }

  void aFailedSaveShowsAToast()
  {
    TopicsRig rig;
    QVERIFY(rig.loaded());
    TopicsObject topics(rig.w.scope);
    rig.explore.interestsFail = true;
    QSignalSpy saved(&topics, &TopicsObject::saved);
    topics.answerCard(QStringList{u"art"_s});
    QVERIFY(saved.wait());
    QCOMPARE(rig.toast(), u"Something went wrong"_s);
    QVERIFY(topics.asked()); // the card does not come back
    QCOMPARE(topics.interests(), QStringList());
  }

  // ---- the chooser ----

  void theChooser()
  {
    TopicsRig rig;
    InterestsChooserModel chooser;
    QAbstractItemModelTester tester(chooser.chips(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    chooser.setInitial({u"other"_s, u"music"_s, u"zzz"_s});
    chooser.attach(rig.w.scope);
    QCOMPARE(chooser.chips()->rowCount(), 12);
    QVERIFY(!keysOf(*chooser.chips()).contains(u"other"_s));
    QCOMPARE(selectedOf(*chooser.chips()), QStringList{u"music"_s});
    // The interests arriving later change no chip.
    chooser.setInitial({u"sports"_s});
    QCOMPARE(selectedOf(*chooser.chips()), QStringList{u"music"_s});
    chooser.toggle(u"art"_s);
    chooser.toggle(u"music"_s);
    chooser.toggle(u"sports"_s);
    QCOMPARE(selectedOf(*chooser.chips()), (QStringList{u"sports"_s, u"art"_s}));
    // The fixed order; "other" kept, the unknown key left out.
    QCOMPARE(chooser.result(), (QStringList{u"sports"_s, u"art"_s, u"other"_s}));
  }

  void aChooserWithNothing()
  {
    TopicsRig rig(u"fa"_s);
    InterestsChooserModel chooser;
    chooser.attach(rig.w.scope);
    QCOMPARE(labelsOf(*chooser.chips()).first(), u"ورزش"_s);
    QCOMPARE(chooser.result(), QStringList());
  }

  // ---- the communities of a topic ----

  void countsLine_data()
  {
    QTest::addColumn<qint64>("members");
    QTest::addColumn<qint64>("online");
    QTest::addColumn<qint64>("today");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("fa");
    QTest::newRow("members only") << qint64(1500) << qint64(0) << qint64(0) << u"1.5K members"_s
                                  << u"\u200f۱.۵K عضو"_s;
    QTest::newRow("all three") << qint64(12) << qint64(3) << qint64(1200)
                               << u"12 members · 3 online · 1.2K posts today"_s
                               << u"\u200f۱۲ عضو · ۳ آنلاین · ۱.۲K پست امروز"_s;
    QTest::newRow("nobody") << qint64(0) << qint64(0) << qint64(4) << u"0 members · 4 posts today"_s
                            << u"\u200f۰ عضو · ۴ پست امروز"_s;
  }

  void countsLine()
  {
    QFETCH(qint64, members);
    QFETCH(qint64, online);
    QFETCH(qint64, today);
    QFETCH(QString, en);
    QFETCH(QString, fa);
    TopicRoom room;
    room.memberCount = members;
    room.online = online;
    room.today = today;
    QCOMPARE(TopicRoomsModel::countsLine(SEn(), room), en);
    QCOMPARE(TopicRoomsModel::countsLine(SFa(), room), fa);
  }

  void topicRooms()
  {
    TopicsRig rig;
    rig.explore.addRoom(
        community(30, u"Photo walks"_s, u"art"_s, {{"member_count", 1500}, {"verified", "blue"}}));
    rig.explore.addRoom(community(31, u"Sketchers"_s, u"art"_s, {{"online", 2}}), true);
    rig.explore.addRoom(community(32, u"Runners"_s, u"sports"_s));
    rig.explore.topicsDelayMs = 300;
    TopicRoomsModel model;
    QAbstractItemModelTester tester(model.rooms(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setTopic(u"art"_s);
    model.attach(rig.w.scope);
    QVERIFY(model.loading());
    QVERIFY(!model.empty());
    QVERIFY(rig.w.waitUntil([&] { return !model.loading(); }));
    const QList<TopicRoomRow>& rows = model.rooms()->rows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).id, 30);
    QCOMPARE(rows.at(0).counts, u"1.5K members"_s);
    QCOMPARE(rows.at(0).verified, u"blue"_s);
    QVERIFY(!rows.at(0).member);
    QVERIFY(rows.at(1).member);
    // Another topic clears to the spinner first.
    model.setTopic(u"sports"_s);
    QVERIFY(model.loading());
    QCOMPARE(model.rooms()->rowCount(), 0);
    QVERIFY(rig.w.waitUntil([&] { return !model.loading(); }));
    QCOMPARE(model.rooms()->rows().first().name, u"Runners"_s);
    // A topic without communities, and a failure, read as the empty topic.
    model.setTopic(u"news"_s);
    QVERIFY(rig.w.waitUntil([&] { return model.empty(); }));
    rig.explore.topicsFail = true;
    model.setTopic(u"art"_s);
    QVERIFY(model.loading());
    QVERIFY(rig.w.waitUntil([&] { return model.empty(); }));
    QCOMPARE(model.error(), QString());
  }

  void signedOutATopicIsEmpty()
  {
    TopicsRig rig(u"en"_s, false);
    TopicRoomsModel model;
    model.setTopic(u"art"_s);
    model.attach(rig.w.scope);
    QVERIFY(model.empty());
    QCOMPARE(rig.w.server.requests().size(), 0);
  }

  void badTopicReplies_data()
  {
    QTest::addColumn<QJsonValue>("reply");
    QTest::addColumn<QString>("ids");
    QTest::newRow("items not a list") << QJsonValue(QJsonObject{{"items", "x"}}) << QString();
    QTest::newRow("no items") << QJsonValue(QJsonObject{}) << QString();
    QTest::newRow("rooms without an integer id are skipped")
        << QJsonValue(QJsonObject{
               {"items", QJsonArray{QJsonObject{{"id", 5}}, QJsonObject{{"id", "6"}},
                                    QJsonObject{{"name", "x"}}, 7,
                                    QJsonObject{{"id", 8}, {"name", 9}}, QJsonObject{{"id", 9}}}}})
        << u"5 9"_s;
  }

  void badTopicReplies()
  {
    QFETCH(QJsonValue, reply);
    QFETCH(QString, ids);
    TopicsRig rig;
    rig.w.server.once("GET", u"/api/v1/explore/topics"_s, TestResponse::json(200, reply));
    TopicRoomsModel model;
    model.attach(rig.w.scope);
    QVERIFY(rig.w.waitUntil([&] { return !model.loading(); }));
    QStringList got;
    for (const TopicRoomRow& r : model.rooms()->rows())
      got << QString::number(r.id);
    QCOMPARE(got.join(u' '), ids);
    for (const TopicRoomRow& r : model.rooms()->rows())
      QCOMPARE(r.counts, u"0 members"_s); // missing counts read 0
  }

  void joining()
  {
    TopicsRig rig;
    rig.explore.addRoom(community(30, u"Photo walks"_s, u"art"_s));
    rig.explore.addRoom(community(31, u"Sketchers"_s, u"art"_s));
    TopicRoomsModel model;
    QAbstractItemModelTester tester(model.rooms(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setTopic(u"art"_s);
    model.attach(rig.w.scope);
    QVERIFY(rig.w.waitUntil([&] { return model.rooms()->rowCount() == 2; }));
    model.join(30);
    QVERIFY(rig.w.waitUntil([&] { return model.rooms()->rows().first().member; }));
    QVERIFY(rig.explore.follows(30));
    QCOMPARE(rig.toast(), QString());
    // A refused join: the toast, and the row keeps its Join.
    rig.w.server.once("POST", u"/api/v1/explore/rooms/31/follow"_s,
                      TestResponse::error(500, u"internal"_s, u"no"_s));
    model.join(31);
    QVERIFY(rig.w.waitUntil([&] { return !rig.toast().isEmpty(); }));
    QCOMPARE(rig.toast(), u"Something went wrong"_s);
    QVERIFY(!model.rooms()->rows().at(1).member);
  }
};

QTEST_MAIN(TestTopics)
#include "tst_topics.moc"
