// The resolve page and the missing page against the loopback server: what each kind of
// public name opens, the post code, refusals, outside links that would act for the user, and
// 404 against other failures.

#include "await.h"
#include "features/miniapps/apps_tab.h"
#include "features/resolve/link_listener.h"
#include "features/resolve/qml/missing_page_model.h"
#include "features/resolve/qml/name_resolver.h"
#include "features/resolve/qml/open_targets.h"
#include "features/resolve/qml/resolve_model.h"
#include "kit/navigator.h"
#include "kit/toasts.h"
#include "shell/app_router.h"
#include "support/signed_in_window.h"
#include "support/worlds/social_world.h"
#include "text/link_target.h"
#include "text/qml/text_actions.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

// The expected addresses spell this id out as "/rooms/50", so a change here has to be made in
// those rows too.
constexpr qint64 kDirect = 50;

/// The server's side of the names: person 5, bot 6 with a main app and a "store" web app, and
/// their direct chat.
void scriptNames(SignedInWindow& w, const QJsonObject& resolved, int resolveStatus = 200)
{
  TestServer& server = w.server;
  // The direct chat is set up here and again in the answer to POST /rooms/dm below, both under
  // kDirect, so the chat that a link opens is the one whose messages the tests read with
  // posted(kDirect).
  w.world.addRoom({{"id", kDirect}, {"type", "dm"}, {"name", ""}});
  // A status other than 200 fails the name lookup only and leaves `resolved` unused; the replies
  // further down are scripted either way, so a test can make one step fail and keep the rest
  // working.
  if (resolveStatus == 200)
    server.replyJson("GET", "/api/v1/resolve/<name>", 200, resolved);
  else
    server.reply("GET", "/api/v1/resolve/<name>",
                 TestResponse::error(resolveStatus, u"not_found"_s, u"No such name"_s));
  // Room 12 and seq 5 are what the post code row of opens() expects to see as "/post/12/5".
  server.replyJson("GET", "/api/v1/posts/by-code/<code>", 200,
                   QJsonObject{{"room_id", 12}, {"seq", 5}});
  // The app is named "Store" here while a row of opens() asks for "STORE", so that row passes only
  // if short names are matched without regard to case.
  server.replyJson(
      "GET", "/api/v1/users/6", 200,
      QJsonObject{{"id", 6},
                  {"is_bot", true},
                  {"bot_info",
                   QJsonObject{{"main_app", "https://shop.example/main"},
                               {"web_apps",
                                QJsonArray{QJsonObject{{"short_name", "Store"},
                                                       {"url", "https://shop.example/store"}}}}}}});
  // One answer serves the person and the bot alike. Tests that want the chat refused script this
  // path again after calling scriptNames, and the later reply is the one they rely on.
  server.replyJson("POST", "/api/v1/rooms/dm", 200,
                   QJsonObject{{"id", kDirect},
                               {"type", "dm"},
                               {"name", ""},
                               {"role", "member"},
                               {"last_read_seq", 0},
                               {"last_seq", 0}});
  SignedInWindow::acceptMessages(server);
}

// `closed` moves the expected landing from the chat, "/rooms/50", to the profile, "/profile/5".
QJsonObject person(bool closed = false)
{
  return {{"type", "user"},
          {"user", QJsonObject{{"id", 5}, {"is_bot", false}, {"messages_closed", closed}}}};
}

// Id 6 ties this answer to the scripted /users/6 and /attach-menu/6 replies and to the
// "/bots/6/reviews" path; they have to change together.
QJsonObject bot()
{
  return {{"type", "user"}, {"user", QJsonObject{{"id", 6}, {"is_bot", true}}}};
}

// Membership alone decides between "/rooms/9" and "/explore/room/9" here. The object gives no room
// type, and publicRoomOpensItsPage expects the public page for a typeless room as well.
QJsonObject room(bool member)
{
  return {{"type", "room"}, {"room", QJsonObject{{"id", 9}, {"member", member}}}};
}

/// The reviews sheet: what it was opened with.
class RecordingReviewSheet : public BusinessReviews
{
public:
  using BusinessReviews::BusinessReviews;
  // Finishes at once instead of staying open as a sheet would, so a caller that awaits it is not
  // held up.
  QCoro::Task<> showBusinessReviews(BusinessReviewsRequest request) override
  {
    shown << request;
    co_return;
  }
  // Keeps a list rather than the last request, so that a sheet opened twice shows up as a size of
  // 2.
  QList<BusinessReviewsRequest> shown;
};

/// Runs the resolve page for `args` until it finished.
bool resolve(SignedInWindow& w, ResolveModel& model, const QVariantMap& args)
{
  // The spy has to exist before the arguments are set, or an early signal would be missed. wait()
  // counts only signals that arrive after it is called, so this helper needs the model to finish
  // from the event loop; it returns false after five seconds. Runs that stop at a dialog or a
  // picker can't use it, because nothing would answer while it waits.
  QSignalSpy done(&model, &ResolveModel::finished);
  model.attach(w.scope);
  model.setArgs(args);
  return done.wait(5000);
}

} // namespace

// Each test builds its own SignedInWindow, so scripted replies, rooms, toasts and launches do not
// carry over from one row to the next. Qt Test pairs a test with its rows through the "_data"
// suffix, so the two must be renamed together.
class TestResolve : public QObject
{
  Q_OBJECT

private slots:
  // Sends Qt's standard paths to test locations, so that a run does not touch the user's own
  // settings and data.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // Each row gives the page's arguments and the server's answer for the name, then the outcome:
  // the address, the messages posted to the direct chat, the number of name lookups, and the
  // address of the launched app, empty when no launch is expected.
  void opens_data()
  {
    QTest::addColumn<QVariantMap>("args");
    QTest::addColumn<QJsonObject>("resolved");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<int>("resolveRequests");
    QTest::addColumn<QString>("app");

    const QVariantMap name{{"name", "someone"}};
    // Adds the name to a row's own arguments. It must stay "someone", because opens() counts the
    // requests to /resolve/someone.
    auto with = [&](QVariantMap more) {
      more.insert(u"name"_s, u"someone"_s);
      return more;
    };
    // The name would resolve to person 5 and open "/rooms/50"; landing on the post with 0 lookups
    // shows that the code is used in its place.
    QTest::newRow("post code, never the name")
        << with({{"post", "Ab12Cd"}}) << person() << u"/post/12/5"_s << QStringList() << 0
        << QString();
    QTest::newRow("a room of mine")
        << name << room(true) << u"/rooms/9"_s << QStringList() << 1 << QString();
    QTest::newRow("a public room")
        << name << room(false) << u"/explore/room/9"_s << QStringList() << 1 << QString();
    QTest::newRow("a person: the chat")
        << name << person() << u"/rooms/50"_s << QStringList() << 1 << QString();
    QTest::newRow("messages closed: the profile")
        << name << person(true) << u"/profile/5"_s << QStringList() << 1 << QString();
    // The wish to review survives the detour to the profile as "?review=1".
    QTest::newRow("messages closed, reviews")
        << with({{"review", true}}) << person(true) << u"/profile/5?review=1"_s << QStringList()
        << 1 << QString();
    // This person does accept messages, so it is the `profile` argument that keeps the chat from
    // opening; `apply` travels on in the address.
    QTest::newRow("a person's profile asked")
        << with({{"profile", true}, {"apply", true}}) << person() << u"/profile/5?apply=1"_s
        << QStringList() << 1 << QString();
    // The parameter is trimmed before it is sent: " ref1 " becomes "/start ref1".
    QTest::newRow("bot start") << with({{"start", " ref1 "}}) << bot() << u"/rooms/50"_s
                               << QStringList{u"/start ref1"_s} << 1 << QString();
    // Three spaces trim down to nothing, which counts as no parameter, so the chat opens and no
    // bare "/start" is posted.
    QTest::newRow("bot, blank start: the chat")
        << with({{"start", "   "}}) << bot() << u"/rooms/50"_s << QStringList() << 1 << QString();
    // With both given, the main app is launched with "x" and the "y" is dropped: no "/start y" may
    // appear in the chat.
    QTest::newRow("bot, startapp wins over start")
        << with({{"startapp", "x"}, {"start", "y"}}) << bot() << u"/rooms/50"_s << QStringList()
        << 1 << u"https://shop.example/main"_s;
    QTest::newRow("bot, one of its apps") << with({{"app", "STORE"}}) << bot() << u"/rooms/50"_s
                                          << QStringList() << 1 << u"https://shop.example/store"_s;
    // An unknown app name still opens the bot's chat and does not count as a failed page; only the
    // launch is left out.
    QTest::newRow("bot, an app of no such name")
        << with({{"app", "nope"}}) << bot() << u"/rooms/50"_s << QStringList() << 1 << QString();
  }

  // A bot's reviews link opens the bot's chat, then its reviews sheet over it.
  void botReviewsOpenTheChatThenTheReviews()
  {
    SignedInWindow w({.openers = true});
    scriptNames(w, bot());
    QVERIFY(w.repo());
    // The replacement goes in before the model runs, so that the page finds the recorder when it
    // asks for the reviews. The scope takes ownership, and `reviews` is a reference that must not
    // be used after the window is gone.
    auto& reviews =
        w.scope.override(businessReviewsProvider, std::make_unique<RecordingReviewSheet>(w.scope));
    ResolveModel model;
    QVERIFY(resolve(w, model, {{"name", "someone"}, {"review", true}}));
    QCOMPARE(w.router().location(), u"/rooms/50"_s);
    // The page may report that it finished before the sheet is asked for, so the request is waited
    // for separately.
    QVERIFY(w.waitUntil([&] { return !reviews.shown.isEmpty(); }));
    QCOMPARE(reviews.shown.size(), 1);
    const BusinessReviewsRequest shown = reviews.shown.first();
    QCOMPARE(shown.title, u"someone"_s);
    QCOMPARE(shown.basePath, u"/bots/6/reviews"_s);
    QCOMPARE(shown.roomId, 0);
    QVERIFY(shown.composeOnLoad);
    // Checked a second time because the sheet belongs over the chat: opening it must not move the
    // router.
    QCOMPARE(w.router().location(), u"/rooms/50"_s);
    QVERIFY(w.posted(kDirect).isEmpty());
  }

  void opens()
  {
    QFETCH(QVariantMap, args);
    QFETCH(QJsonObject, resolved);
    SignedInWindow w({.openers = true});
    scriptNames(w, resolved);
    QVERIFY(w.repo());
    ResolveModel model;
    QVERIFY(resolve(w, model, args));
    QVERIFY(!model.failed());
    QTEST(w.router().location(), "location");
    // Compared without a further wait, so a "/start" message has to have reached the server by the
    // time the page reports that it finished.
    QTEST(w.posted(kDirect), "sent");
    // QTEST needs the exact type of the column, which is int, while size() returns a wider type.
    QTEST(int(w.server.requestsTo("GET", u"/api/v1/resolve/someone"_s).size()), "resolveRequests");
    QFETCH(QString, app);
    if (app.isEmpty()) {
      QVERIFY(w.launches.isEmpty());
    } else {
      QVERIFY(w.waitUntil([&] { return !w.launches.isEmpty(); }));
      const QJsonObject launch = w.launches.first();
      QCOMPARE(launch.value("url").toString(), app);
      QCOMPARE(launch.value("bot_id").toInteger(), 6);
      QCOMPARE(launch.value("room_id").toInteger(), kDirect);
      QCOMPARE(launch.value("from").toString(), u"link"_s);
      // A row without `startapp` yields an empty string here, so the "STORE" row also checks that
      // no start parameter is made up.
      QCOMPARE(launch.value("start_param").toString(), args.value("startapp").toString());
    }
  }

  // A public room found elsewhere (search, a sponsored room, a name): its chat for a member; a
  // channel or group the user is not in opens its preview, where it can be joined; a person's
  // channel and a community go to their public page.
  void publicRoomOpensItsPage_data()
  {
    QTest::addColumn<QJsonObject>("room");
    QTest::addColumn<QString>("location");
    QTest::newRow("a member's channel")
        << QJsonObject{{"id", 89}, {"type", "channel"}, {"member", true}} << u"/rooms/89"_s;
    QTest::newRow("a channel") << QJsonObject{{"id", 89}, {"type", "channel"}, {"member", false}}
                               << u"/preview/89"_s;
    // No `member` key at all is treated like false: the group opens its preview.
    QTest::newRow("a group") << QJsonObject{{"id", 90}, {"type", "group"}} << u"/preview/90"_s;
    // The `personal` flag outweighs the type: without it this channel would go to "/preview/91".
    QTest::newRow("a person's channel")
        << QJsonObject{{"id", 91}, {"type", "channel"}, {"personal", true}}
        << u"/explore/room/91"_s;
    QTest::newRow("a community") << QJsonObject{{"id", 92}, {"type", "community"}}
                                 << u"/explore/room/92"_s;
    QTest::newRow("of no known type") << QJsonObject{{"id", 93}} << u"/explore/room/93"_s;
  }

  void publicRoomOpensItsPage()
  {
    QFETCH(QJsonObject, room);
    QFETCH(QString, location);
    SignedInWindow w({.openers = true});
    QVERIFY(w.repo());
    // Called directly, without a ResolveModel, so there is no finished signal to wait for and the
    // address is polled instead.
    openPublicRoom(w.scope, room);
    QTRY_COMPARE(w.router().location(), location);
  }

  void unknownNameIsNotFound_data()
  {
    QTest::addColumn<QVariantMap>("args");
    QTest::newRow("name") << QVariantMap{{"name", "nobody"}};
    QTest::newRow("post code") << QVariantMap{{"name", "nobody"}, {"post", "Zz99Zz"}};
  }

  void unknownNameIsNotFound()
  {
    QFETCH(QVariantMap, args);
    SignedInWindow w({.openers = true});
    scriptNames(w, {}, 404);
    // Replaces the successful post code reply from scriptNames; otherwise the post code row would
    // open "/post/12/5" instead of failing.
    w.server.reply("GET", "/api/v1/posts/by-code/<code>",
                   TestResponse::error(404, u"not_found"_s, u"No such post"_s));
    ResolveModel model;
    QVERIFY(resolve(w, model, args));
    QVERIFY(model.failed());
    // The post code row too reports the name from the link, not the code "Zz99Zz".
    QCOMPARE(model.name(), u"nobody"_s);
    // An empty address means that the router was never sent anywhere: the page stays and shows the
    // failure itself, which is also why no toast is expected.
    QCOMPARE(w.router().location(), QString());
    QVERIFY(w.scope.read(toastsProvider).message().isEmpty());
  }

  void mentionsOpenTheNamesTheServerKnows_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("opened"); // the path gone to, or the toast shown
    QTest::newRow("a person") << u"en"_s << u"Sara_Rad"_s << text::namePath(u"Sara_Rad"_s);
    QTest::newRow("a room") << u"en"_s << u"teamroom"_s << text::namePath(u"teamroom"_s);
    QTest::newRow("a name no one has") << u"en"_s << u"nobody"_s << u"Not found"_s;
    QTest::newRow("a name no one has, in Persian") << u"fa"_s << u"nobody"_s << u"پیدا نشد"_s;
    // The slash and the question mark have to be encoded in the request. Unencoded, "a/b?c" would
    // split into two path segments and a query, and the server would be asked for another name.
    QTest::newRow("a name of one segment") << u"en"_s << u"a/b?c"_s << u"Not found"_s;
  }

  void mentionsOpenTheNamesTheServerKnows()
  {
    QFETCH(QString, language);
    QFETCH(QString, name);
    QFETCH(QString, opened);
    SignedInWindow w({.language = language});
    SocialWorld social(w.server);
    social.addName(u"sara_rad"_s, {{"type", "user"}, {"user", QJsonObject{{"id", 5}}}});
    social.addName(u"teamroom"_s, {{"type", "room"}, {"room", QJsonObject{{"id", 3}}}});
    installNameResolver(w.scope);
    TextActions& actions = w.scope.read(textActionsProvider);
    // The outcome is read from the signals of TextActions, not from the window's router, so these
    // two spies see both possible results.
    QSignalSpy navigations(&actions, &TextActions::navigate);
    QSignalSpy toasts(&actions, &TextActions::toast);
    QQuickItem tapped;
    actions.openMention(&tapped, name);
    // The sum covers both outcomes: exactly one signal may fire, whichever it is, and the next
    // line reads the text from the one that did.
    QTRY_COMPARE(navigations.size() + toasts.size(), 1);
    QCOMPARE((navigations.isEmpty() ? toasts : navigations).first().first().toString(), opened);
    const TestRequest asked = w.server.requests().constLast();
    // Fields 0 to 3 of "/api/v1/resolve/..." are the empty start, "api", "v1" and "resolve".
    // Together with the next check this shows that the whole name arrived as one segment and
    // decoded back unchanged.
    QCOMPARE(asked.path.section(u'/', 0, 3), u"/api/v1/resolve"_s);
    QCOMPARE(asked.params.value(u"name"_s), name);
  }

  void aMentionTappedAsTheWindowSignsOutIsNotFound()
  {
    SignedInWindow w;
    SocialWorld social(w.server);
    installNameResolver(w.scope);
    TextActions& actions = w.scope.read(textActionsProvider);
    QSignalSpy toasts(&actions, &TextActions::toast);
    QQuickItem tapped;
    // The sign-out is complete before the tap, so the lookup has no session to use. The tap must
    // still get an answer instead of ending in silence.
    await(w.scope.read(sessionProvider).logout());
    actions.openMention(&tapped, u"sara_rad"_s);
    QTRY_COMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first().first().toString(), u"Not found"_s);
  }

  void startAttachChooses_data()
  {
    QTest::addColumn<QString>("choose");
    QTest::addColumn<QVariant>("pick"); // the picker's answer; invalid: no picker expected
    QTest::addColumn<QString>("location");
    QTest::addColumn<qint64>("launchRoom"); // 0: no launch
    QTest::newRow("groups: the group picked")
        << u"groups"_s << QVariant(62) << u"/rooms/62"_s << 62LL;
    // A variant holding nullptr is valid but null. Valid means that a picker is expected; null
    // means that it is closed without a choice, which leads home and not to the bot's chat.
    QTest::newRow("picker dismissed: home")
        << u"groups channels"_s << QVariant(QVariant::fromValue(std::nullptr_t())) << u"/"_s << 0LL;
    QTest::newRow("no kinds: the bot's chat")
        << QString() << QVariant() << u"/rooms/50"_s << qint64(kDirect);
  }

  // A link that starts a bot's attachment-menu app with kinds to choose from asks for the
  // chat in the attachment menu's picker, which offers only chats of those kinds that the bot
  // supports.
  void startAttachChooses()
  {
    QFETCH(QString, choose);
    QFETCH(QVariant, pick);
    QFETCH(QString, location);
    QFETCH(qint64, launchRoom);
    SignedInWindow w({.openers = true});
    scriptNames(w, bot());
    w.world.addRoom({{"id", 62}, {"type", "group"}, {"name", "Team"}});
    w.world.addRoom({{"id", 63}, {"type", "channel"}, {"name", "News"}});
    // The bot supports users and groups. Asked for "groups channels", the picker may offer only
    // what is in both lists, the groups, so "Team" is the single row whichever kinds the link
    // names.
    w.server.replyJson("GET", "/api/v1/attach-menu/6", 200,
                       QJsonObject{{"bot_id", 6},
                                   {"name", "Shop"},
                                   {"url", "https://shop.example/attach"},
                                   {"chats", QJsonArray{"users", "groups"}},
                                   {"added", true}});
    ChatRepository* repo = w.repo();
    // The channel has to be in the local database first. Otherwise its absence from the picker
    // could just mean that it had not arrived yet.
    QVERIFY(w.waitUntil([&] { return await(repo->db().room(63)).has_value(); }));
    ResolveModel model;
    // The run is driven by hand here, since it stops at the picker until the test closes it.
    QSignalSpy done(&model, &ResolveModel::finished);
    model.attach(w.scope);
    QVariantMap args{{"name", "shop"}, {"startattach", "go"}};
    if (!choose.isEmpty())
      args.insert(u"choose"_s, choose);
    model.setArgs(args);
    if (pick.isValid()) {
      QVERIFY(w.waitUntil([&] {
        NavRoute* top = w.navigator().top();
        return top && top->name() == u"attachChat"_s;
      }));
      auto* picker = w.navigator().top()->value(u"picker"_s).value<QObject*>();
      QVERIFY(picker);
      // The channel is not among the bot's kinds; the group is offered.
      QVERIFY(w.waitUntil([&] { return !picker->property("rows").toList().isEmpty(); }));
      QStringList titles;
      for (const QVariant& row : picker->property("rows").toList())
        titles << row.toMap().value(u"title"_s).toString();
      QCOMPARE(titles, QStringList{u"Team"_s});
      QCOMPARE(picker->property("title").toString(), u"Open Shop in which chat?"_s);
      // A null pick is passed on as an invalid variant, the answer of a picker that was dismissed.
      w.navigator().top()->close(pick.isNull() ? QVariant() : pick);
    }
    // The signal may already have come while the test was busy with the picker; wait() would not
    // count it, so the spy's size is accepted as well.
    QVERIFY(done.wait(5000) || done.size() == 1);
    QCOMPARE(w.router().location(), location);
    if (launchRoom) {
      QVERIFY(w.waitUntil([&] { return !w.launches.isEmpty(); }));
      const QJsonObject launch = w.launches.first();
      QCOMPARE(launch.value("from").toString(), u"attach"_s);
      QCOMPARE(launch.value("room_id").toInteger(), launchRoom);
      QCOMPARE(launch.value("url").toString(), u"https://shop.example/attach"_s);
      QCOMPARE(launch.value("start_param").toString(), u"go"_s);
    } else {
      // Nothing signals that a launch did not happen, so a wrong one is given a moment to show up
      // before the list is checked.
      QTest::qWait(100);
      QVERIFY(w.launches.isEmpty());
    }
  }

  void refusedChatOpensTheProfile()
  {
    SignedInWindow w({.openers = true});
    scriptNames(w, person());
    // Must follow scriptNames, whose own reply for this path grants the chat. The 403 is taken as
    // the person's choice: the profile opens, with neither a toast nor a failed page.
    w.server.reply("POST", "/api/v1/rooms/dm",
                   TestResponse::error(403, u"forbidden"_s, u"Not accepted"_s));
    ResolveModel model;
    QVERIFY(resolve(w, model, {{"name", "someone"}}));
    QCOMPARE(w.router().location(), u"/profile/5"_s);
    QVERIFY(!model.failed());
    QVERIFY(w.scope.read(toastsProvider).message().isEmpty());
  }

  // The error comes in two shapes, an object with a code and a message, or a bare code string. The
  // two rows with status 400 differ only in their code and expect different texts, so the code
  // picks the wording, and an unknown one falls back to the general sentence in the user's
  // language.
  void otherChatFailureIsAToast_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("status");
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<QString>("toast");
    QTest::newRow("server error") << u"en"_s << 500
                                  << QJsonObject{{"error", QJsonObject{{"code", "oops"},
                                                                       {"message", "Oops"}}}}
                                  << u"Something went wrong"_s;
    QTest::newRow("federation code")
        << u"en"_s << 502 << QJsonObject{{"error", "org_unreachable"}}
        << u"Their organisation's server cannot be reached right now. Try again in a little "
           u"while."_s;
    QTest::newRow("federation code, fa")
        << u"fa"_s << 400 << QJsonObject{{"error", "person_unavailable"}}
        << u"به این فرد نمی‌شود دسترسی داشت (نشانی اشتباه است یا سازمانش اجازه نمی‌دهد)."_s;
    QTest::newRow("unknown code, fa")
        << u"fa"_s << 400 << QJsonObject{{"error", "no_such_code"}} << u"مشکلی پیش آمد"_s;
  }

  void otherChatFailureIsAToast()
  {
    QFETCH(QString, language);
    QFETCH(int, status);
    QFETCH(QJsonObject, body);
    QFETCH(QString, toast);
    SignedInWindow w({.language = language, .openers = true});
    scriptNames(w, person());
    w.server.reply("POST", "/api/v1/rooms/dm", TestResponse::json(status, body));
    ResolveModel model;
    QVERIFY(resolve(w, model, {{"name", "someone"}}));
    // Unlike a refusal, such a failure opens no profile: the address stays empty and the toast
    // alone tells the user.
    QCOMPARE(w.router().location(), QString());
    QCOMPARE(w.scope.read(toastsProvider).message(), toast);
  }

  void signedOutDoesNothing()
  {
    SignedInWindow w({.signedIn = false, .openers = true});
    scriptNames(w, person());
    ResolveModel model;
    // The page must report that it finished even with no session, or this call would time out. The
    // lookup is skipped altogether, which the request check below confirms.
    QVERIFY(resolve(w, model, {{"name", "someone"}}));
    QVERIFY(!model.failed());
    QVERIFY(w.server.requestsTo("GET", u"/api/v1/resolve/someone"_s).isEmpty());
  }

  void outsideStartLinkAsksFirst_data()
  {
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("allowed") << true << QStringList{u"/start go"_s};
    QTest::newRow("declined: the chat only") << false << QStringList();
  }

  void outsideStartLinkAsksFirst()
  {
    QFETCH(bool, yes);
    SignedInWindow w({.openers = true});
    scriptNames(w, bot());
    // Marks the link as one from outside, which is what makes the page ask. The mark is written
    // "shopbot" and the arguments say "ShopBot", so the two must be matched without regard to
    // case, while the dialog shows the name as the arguments spell it.
    w.scope.read(outsideLinksProvider).note(u"/@shopbot?start=go"_s);
    ResolveModel model;
    QSignalSpy done(&model, &ResolveModel::finished);
    model.attach(w.scope);
    model.setArgs({{"name", "ShopBot"}, {"start", "go"}});
    QVERIFY(w.waitUntil([&] { return w.navigator().top() != nullptr; }));
    QCOMPARE(w.navigator().top()->kind(), NavRoute::Kind::Dialog);
    QVERIFY(w.navigator().top()->properties().value(u"message"_s).toString().contains(u"@ShopBot"));
    // The value handed to pop is the user's answer. Declining holds back only the "/start go"
    // message; the chat opens in both rows.
    w.navigator().pop(yes);
    QVERIFY(done.wait(5000));
    QCOMPARE(w.router().location(), u"/rooms/50"_s);
    QTEST(w.posted(kDirect), "sent");
    // Asked once: the same link opened again from inside does not ask.
    QVERIFY(!w.scope.read(outsideLinksProvider).take(u"shopbot"_s));
  }

  // ---- the missing page ----

  void missingPage_data()
  {
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("notFound");
    QTest::newRow("404: not found") << true << 404 << true;
    QTest::newRow("500: something went wrong") << true << 500 << false;
    QTest::newRow("403: something went wrong") << true << 403 << false;
    // The scripted 404 is never fetched here, since a signed-out window sends no request, so the
    // page must not claim that the name does not exist.
    QTest::newRow("signed out: something went wrong") << false << 404 << false;
  }

  void missingPage()
  {
    QFETCH(bool, signedIn);
    QFETCH(int, status);
    SignedInWindow w({.signedIn = signedIn, .openers = true});
    w.server.reply("GET", "/api/v1/pages/<name>",
                   TestResponse::error(status, u"error"_s, u"Failed"_s));
    MissingPageModel model;
    QSignalSpy answered(&model, &MissingPageModel::answered);
    model.setName(u"nobody"_s);
    model.attach(w.scope);
    // The page is busy as soon as it has both a name and a scope, before the event loop runs.
    QVERIFY(model.busy());
    QVERIFY(answered.wait(5000));
    QVERIFY(!model.busy());
    QTEST(model.notFound(), "notFound");
    QCOMPARE(w.server.requestsTo("GET", u"/api/v1/pages/nobody"_s).size(), signedIn ? 1 : 0);

    // Retry asks again; a page that now exists has the router place the address again.
    w.server.replyJson(
        "GET", "/api/v1/pages/<name>", 200,
        QJsonObject{{"type", "user"}, {"user", QJsonObject{{"id", 5}, {"username", "nobody"}}}});
    model.retry();
    QVERIFY(model.busy());
    QVERIFY(answered.wait(5000));
    if (signedIn) {
      // Counts from the start of the test: the first request plus the one from the retry.
      QCOMPARE(w.server.requestsTo("GET", u"/api/v1/pages/nobody"_s).size(), 2);
      QVERIFY(model.busy()); // the router's new page replaces this one
    }
  }
};

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// after it; without that include the program would not link.
QTEST_MAIN(TestResolve)
#include "tst_resolve.moc"
