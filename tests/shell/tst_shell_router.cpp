// The shell's window roles, redirect rules, route table, last place and side list.
#include "base/clock.h"
#include "base/prefs_store.h"
#include "base/scope.h"
#include "kit/nav_trail.h"
#include "kit/router.h"
#include "shell/app_router.h"
#include "shell/places.h"
#include "shell/referral.h"
#include "shell/route_facts.h"
#include "shell/route_table.h"
#include "shell/window_role.h"

#include <QCoro/QCoroSignal>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorel;
using namespace Qt::StringLiterals;

namespace {

/// A question that is never answered until `answer` (or never).
class Pending : public QObject
{
  Q_OBJECT
signals:
  // None of these tests emits this, so a coroutine that awaits it stays suspended, and the router
  // has to move on by its own time limit.
  void answered();
};

/// Facts of a test world: a session, public pages, stored rooms and server kinds.
class FakeFacts : public RouteFacts
{
public:
  // Setting this directly tells nobody. The tests do so before the first navigation; later changes
  // go through signIn() and signOut(), which also emit sessionChanged().
  bool session = false;
  // A blank name, spaces included, makes a signed-in account that is no guest need setup.
  QString displayName = u"Sara"_s;
  bool guest = false;
  QString section;
  // First segment of an address -> page. The pair holds the id and whether it is a user: {3, true}
  // is user 3, {42, false} is room 42.
  QHash<QString, PublicPage> pages;
  QHash<qint64, QString> kinds;       // learned kinds (Pids.kindOf)
  QHash<qint64, QString> pids;        // public ids
  QHash<QString, qint64> pidRooms;    // public id -> room
  QHash<qint64, QString> stored;      // local database: room -> type
  QHash<qint64, QString> serverKinds; // roomKindProvider
  QHash<QString, QString> moved;      // canonicalLocation
  // Post code -> room and seq: "Pc1" -> {42, 9} lets /rooms/42?m=Pc1 become /post/42/9.
  QHash<QString, PostRef> posts;
  // Read when a local lookup begins. Clearing it later does not wake a lookup that is already
  // waiting.
  bool localHangs = false;
  Pending never;
  // Counts questions rather than answers, so a test can tell a cached answer from a second
  // request.
  int remoteAsks = 0;

  // Both fields are set before the signal, because the router reads the facts again while handling
  // it.
  void signIn(const QString& name)
  {
    session = true;
    displayName = name;
    emit sessionChanged();
  }
  void signOut()
  {
    session = false;
    emit sessionChanged();
  }

  bool signedIn() const override { return session; }
  bool needsSetup() const override { return session && !guest && displayName.trimmed().isEmpty(); }
  // An id without an entry falls back to the base class, so plain numeric ids need no setup in a
  // test.
  qint64 roomOf(const QString& id) const override
  {
    return pidRooms.contains(id) ? pidRooms.value(id) : RouteFacts::roomOf(id);
  }
  // The contains() check matters: value() alone would turn an unknown code into a default PostRef
  // that looks like a real post.
  std::optional<PostRef> postOf(const QString& code) const override
  {
    return posts.contains(code) ? std::optional(posts.value(code)) : std::nullopt;
  }
  std::optional<PublicPage> pageOf(const QString& segment) const override
  {
    return pages.contains(segment) ? std::optional(pages.value(segment)) : std::nullopt;
  }
  std::optional<QString> kindOf(qint64 room) const override
  {
    return kinds.contains(room) ? std::optional(kinds.value(room)) : std::nullopt;
  }
  std::optional<QString> roomPid(qint64 room) const override
  {
    return pids.contains(room) ? std::optional(pids.value(room)) : std::nullopt;
  }
  // Finishes without suspending, as the other lookups do unless localHangs is set. World::go()
  // relies on this when it reads the location right after navigating.
  QCoro::Task<std::optional<QString>> canonicalLocation(const QString& location) override
  {
    if (moved.contains(location))
      co_return moved.value(location);
    co_return std::nullopt;
  }
  QCoro::Task<std::optional<QString>> localRoomType(qint64 room) override
  {
    if (localHangs) {
      // The lookup parks here. Advancing the fake clock to AppRouter::kLocalLookupMs is what lets
      // the navigation go on without it.
      auto signal = qCoro(&never, &Pending::answered);
      co_await signal;
    }
    if (stored.contains(room))
      co_return stored.value(room);
    co_return std::nullopt;
  }
  QCoro::Task<std::optional<QString>> remoteRoomKind(qint64 room) override
  {
    // Counted before the table is consulted, so a room the server does not know counts as well.
    ++remoteAsks;
    if (serverKinds.contains(room))
      co_return serverKinds.value(room);
    co_return std::nullopt;
  }
  QString lastSection() const override { return section; }
};

// One window's scope on a temporary settings file, with a clock and facts the test controls. Two
// Worlds share nothing, so a test can build a second one to act as a fresh window.
struct World
{
  // Declared before the scope and therefore destroyed after it, so the folder outlives the store
  // that was opened in it.
  QTemporaryDir dir;
  Scope scope;
  // This and `facts` point at objects the scope owns; they are valid as long as the World is.
  FakeClock* clock = nullptr;
  FakeFacts* facts = nullptr;

  // The overrides come before anything reads the router from the scope, so the router is built on
  // the fakes and not on the real providers.
  World()
  {
    scope.override(sharedPrefsProvider,
                   std::make_unique<SharedPrefs>(PrefsStore::open(dir.filePath(u"p.json"_s))));
    clock = &scope.override(clockProvider, std::make_unique<FakeClock>());
    facts = &scope.override(routeFactsProvider, std::make_unique<FakeFacts>());
  }
  AppRouter& app() { return scope.read(appRouterProvider); }
  Router& router() { return scope.read(routerProvider); }
  // Returns the location at once, without running the event loop. That is the final place when no
  // lookup suspends; with localHangs set, a navigation that needs the local room type is still
  // under way here.
  QString go(const QString& location)
  {
    app().navigate(location);
    return router().location();
  }
};

// Declared ahead because the two functions call each other: a map may hold a map, as the "side"
// argument of a home page does.
QString describe(const QVariant& value);

// Keys come out in the sorted order of QVariantMap, so the text is stable. Invalid values are left
// out, while a valid empty text stays: a preview without a key prints as
// {key=,kind=preview,roomId=8}.
QString describeMap(const QVariantMap& map)
{
  QStringList parts;
  for (auto it = map.cbegin(); it != map.cend(); ++it) {
    if (it.value().isValid())
      parts << it.key() + u'=' + describe(it.value());
  }
  return u'{' + parts.join(u',') + u'}';
}

// A map needs its own branch, since QVariant::toString() gives an empty text for one.
QString describe(const QVariant& value)
{
  if (value.typeId() == QMetaType::QVariantMap)
    return describeMap(value.toMap());
  if (value.typeId() == QMetaType::Bool)
    return value.toBool() ? u"true"_s : u"false"_s;
  return value.toString();
}

// Writes each page as kind:key{arguments}, from the bottom page to the top one. A reel over
// Explore reads "home:home{explore=/reels} | reel:reel{roomId=7,seq=0}".
QString describe(const std::vector<PageSpec>& pages)
{
  // Indexed by PageSpec::Kind, so the names must keep the order of that enum; a kind added there
  // needs its name at the same position here.
  static const char* const kNames[] = {"home",  "login",  "setup", "resolve", "reel",
                                       "guest", "invite", "call",  "notFound"};
  QStringList out;
  for (const PageSpec& page : pages)
    out << QString::fromLatin1(kNames[int(page.kind)]) + u':' + page.key + describeMap(page.args);
  return out.join(u" | ");
}

} // namespace

// The window role, route table, side list, last place and link tests call their functions
// directly; the others drive an AppRouter inside a World. Each test builds its own state, so their
// order does not matter.
class TestShellRouter : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void windowRole_data()
  {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("room");
    QTest::addColumn<QString>("launch");
    QTest::addColumn<bool>("error");
    // The launch as the role holds it, written back in full.
    const QString launch = u"{\"bot_id\":4,\"url\":\"https://a.example/app\",\"bot_name\":\"\","
                           u"\"room_id\":null,\"from\":\"inline_button\",\"start_param\":\"\","
                           u"\"button_text\":\"\"}"_s;
    // Two of the seven keys are enough for a launch; the role fills in the rest, which is why
    // `launch` above is longer than this text.
    const QString encoded =
        miniAppWindowArgument(u"{\"bot_id\":4,\"url\":\"https://a.example/app\"}"_s);
    const int main = int(WindowRole::Kind::Main), room = int(WindowRole::Kind::Room),
              miniApp = int(WindowRole::Kind::MiniApp);
    QTest::newRow("main window") << QStringList{} << main << qint64(0) << QString() << false;
    QTest::newRow("room window") << QStringList{u"multi_window"_s, u"3"_s, u"--quorel-room=42"_s}
                                 << room << qint64(42) << QString() << false;
    QTest::newRow("room not a number: main")
        << QStringList{u"multi_window"_s, u"3"_s, u"--quorel-room=abc"_s} << main << qint64(0)
        << QString() << false;
    // A room that does not parse is dropped rather than reported, and the search goes on to the
    // mini-app argument.
    QTest::newRow("room not a number, mini-app given: mini app")
        << QStringList{u"--quorel-room=4x"_s, encoded} << miniApp << qint64(0) << launch << false;
    // The search stops at the first room argument even when it is unusable: "x" is no number, and
    // the 5 behind it is not tried.
    QTest::newRow("first room argument decides")
        << QStringList{u"--quorel-room=x"_s, u"--quorel-room=5"_s} << main << qint64(0) << QString()
        << false;
    QTest::newRow("room wins over mini app")
        << QStringList{u"--quorel-room=7"_s, encoded} << room << qint64(7) << QString() << false;
    QTest::newRow("mini-app window") << QStringList{u"multi_window"_s, u"9"_s, encoded} << miniApp
                                     << qint64(0) << launch << false;
    // After "multi_window" the third entry is the window's argument. Here that is "x", so the room
    // in second place has no effect.
    QTest::newRow("multi_window takes the third entry alone")
        << QStringList{u"multi_window"_s, u"--quorel-room=8"_s, u"x"_s} << main << qint64(0)
        << QString() << false;
    // In this case and the next two the kind stays MiniApp with no launch and a reason given, so a
    // broken mini-app window does not come up as a second main window.
    QTest::newRow("bad base64: that window ends")
        << QStringList{u"--quorel-miniapp=!!**"_s} << miniApp << qint64(0) << QString() << true;
    QTest::newRow("not a JSON object: that window ends")
        << QStringList{miniAppWindowArgument(u"[1,2]"_s)} << miniApp << qint64(0) << QString()
        << true;
    // The bot id is a JSON text here, not a number, and that alone makes the launch invalid.
    QTest::newRow("not a launch: that window ends")
        << QStringList{miniAppWindowArgument(u"{\"bot_id\":\"4\",\"url\":\"u\"}"_s)} << miniApp
        << qint64(0) << QString() << true;
  }
  void windowRole()
  {
    QFETCH(QStringList, arguments);
    QFETCH(int, kind);
    QFETCH(qint64, room);
    QFETCH(QString, launch);
    QFETCH(bool, error);
    QString why;
    const WindowRole role = WindowRole::fromArguments(arguments, &why);
    QCOMPARE(int(role.kind), kind);
    QCOMPARE(role.roomId, room);
    // A role without a launch is compared as an empty text, which lets one column serve every kind
    // of window.
    QCOMPARE(role.miniAppLaunch ? QString::fromUtf8(role.miniAppLaunch->toJson()) : QString(),
             launch);
    QCOMPARE(!why.isEmpty(), error);
    QCOMPARE(role.isRoomWindow(), kind == int(WindowRole::Kind::Room));
  }

  void miniAppArgumentRoundTrip()
  {
    // The text is not ASCII, so the round trip also covers the character encoding under the
    // base64.
    const QString text = u"{\"bot_name\":\"بازی\"}"_s;
    const QString argument = miniAppWindowArgument(text);
    QVERIFY(argument.startsWith(u"--quorel-miniapp="));
    QCOMPARE(miniAppWindowArg({argument}), text);
    QCOMPARE(roomWindowArg({roomWindowArgument(12)}), qint64(12));
  }

  void redirects_data()
  {
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("expected");

    QTest::newRow("signed out goes to sign-in") << false << u"Sara"_s << u"/"_s << u"/login"_s;
    QTest::newRow("signed out: sign-in stays") << false << u"Sara"_s << u"/login"_s << u"/login"_s;
    QTest::newRow("signed out: guest link works")
        << false << u"Sara"_s << u"/guest/k1"_s << u"/guest/k1"_s;
    QTest::newRow("signed out: referral") << false << u"Sara"_s << u"/r/AB12cd"_s << u"/login"_s;
    QTest::newRow("signed in: referral goes home")
        << true << u"Sara"_s << u"/r/AB12cd/"_s << u"/"_s;
    QTest::newRow("signed in: sign-in goes home") << true << u"Sara"_s << u"/login"_s << u"/"_s;
    QTest::newRow("no display name: setup") << true << u"  "_s << u"/rooms/4"_s << u"/setup"_s;
    QTest::newRow("no display name: setup stays") << true << u""_s << u"/setup"_s << u"/setup"_s;
    QTest::newRow("no display name: guest link works")
        << true << u""_s << u"/guest/k1"_s << u"/guest/k1"_s;
    // The handle first becomes /resolve/news, and the missing name then sends that address to
    // setup, so the end of the chain is what is compared.
    QTest::newRow("no display name: handle rewritten, then setup")
        << true << u""_s << u"/@news"_s << u"/setup"_s;
    QTest::newRow("handle") << true << u"Sara"_s << u"/@news"_s << u"/resolve/news"_s;
    QTest::newRow("bare @ is no handle") << true << u"Sara"_s << u"/@"_s << u"/@"_s;
    QTest::newRow("handle with app and start") << true << u"Sara"_s << u"/@alice/game?startapp=x"_s
                                               << u"/resolve/alice?app=game&startapp=x"_s;
    // The output order is fixed, not taken from the link: start, post, apply. The unknown "x" is
    // dropped.
    QTest::newRow("handle keeps the known keys in order")
        << true << u"Sara"_s << u"/@shop?apply=1&x=2&post=ab&start=s"_s
        << u"/resolve/shop?start=s&post=ab&apply=1"_s;
    QTest::newRow("bot start link")
        << true << u"Sara"_s << u"/mybot?start=abc"_s << u"/resolve/mybot?start=abc"_s;
    QTest::newRow("reserved word is no bot")
        << true << u"Sara"_s << u"/settings?start=abc"_s << u"/settings?start=abc"_s;
    QTest::newRow("canonical public id") << true << u"Sara"_s << u"/rooms/old"_s << u"/rooms/5"_s;
    // Needs room 7 to be known as a page, as a group, in the local database and by its public id,
    // hence its several entries in redirects().
    QTest::newRow("public room by name opens as chat")
        << true << u"Sara"_s << u"/devs"_s << u"/rooms/devs"_s;
    // Room 8 has a learned kind but no entry in `stored`, which is the difference from "devs".
    QTest::newRow("public room not stored: stays") << true << u"Sara"_s << u"/news"_s << u"/news"_s;
    QTest::newRow("community by name: stays") << true << u"Sara"_s << u"/club"_s << u"/club"_s;
    QTest::newRow("user page: stays") << true << u"Sara"_s << u"/alice"_s << u"/alice"_s;
    QTest::newRow("community room to explore")
        << true << u"Sara"_s << u"/rooms/42"_s << u"/explore/room/42"_s;
    QTest::newRow("community room with jump to the post")
        << true << u"Sara"_s << u"/rooms/42?jump=7"_s << u"/post/42/7"_s;
    // The code is looked up in `posts`: Pc1 is seq 9 of room 42, so the result is the same address
    // as a jump to 9 would give.
    QTest::newRow("community room, post code jump")
        << true << u"Sara"_s << u"/rooms/42?m=Pc1"_s << u"/post/42/9"_s;
    QTest::newRow("other room with jump stays")
        << true << u"Sara"_s << u"/rooms/43?jump=7"_s << u"/rooms/43?jump=7"_s;
    // Room 44 is missing from the local database, so its kind comes from the server's answer.
    QTest::newRow("server says community")
        << true << u"Sara"_s << u"/rooms/44"_s << u"/explore/room/44"_s;
  }
  void redirects()
  {
    QFETCH(bool, signedIn);
    QFETCH(QString, name);
    QFETCH(QString, location);
    QFETCH(QString, expected);
    World w;
    FakeFacts& f = *w.facts;
    f.session = signedIn;
    f.displayName = name;
    f.moved.insert(u"/rooms/old"_s, u"/rooms/5"_s);
    f.pages.insert(u"devs"_s, {7, false});
    f.kinds.insert(7, u"group"_s);
    f.stored.insert(7, u"group"_s);
    f.pids.insert(7, u"devs"_s);
    f.pidRooms.insert(u"devs"_s, 7);
    f.pages.insert(u"news"_s, {8, false});
    f.kinds.insert(8, u"channel"_s);
    f.pages.insert(u"club"_s, {42, false});
    f.pages.insert(u"alice"_s, {3, true});
    f.stored.insert(42, u"community"_s);
    f.stored.insert(43, u"group"_s);
    f.serverKinds.insert(44, u"community"_s);
    f.posts.insert(u"Pc1"_s, {42, 9});
    f.section = u"chats"_s;
    QCOMPARE(w.go(location), expected);
    // Also shows that the whole chain ended within go(), with no lookup left waiting.
    QVERIFY(!w.app().busy());
  }

  void referralCodeIsKeptUpperCase()
  {
    World w;
    QCOMPARE(w.go(u"/r/AB12cd"_s), u"/login"_s);
    QCOMPARE(w.scope.read(referralProvider).code(), u"AB12CD"_s);
    // The code lives in Referral, so the address itself is not kept to be opened again after the
    // sign-in.
    QVERIFY(w.app().rememberedLink().isEmpty());
    // Three characters make no referral link.
    World other;
    other.go(u"/r/ab1"_s);
    QVERIFY(other.scope.read(referralProvider).code().isEmpty());
    // The code survives in the store for the next start.
    Referral again(w.scope.read(sharedPrefsProvider).store);
    // A new Referral on the same store stands for the next start: it can know the code only from
    // what the first one wrote.
    QCOMPARE(again.code(), u"AB12CD"_s);
  }

  void rememberedLinkReplayedAfterSignIn()
  {
    World w;
    QCOMPARE(w.go(u"/@news"_s), u"/login"_s);
    // Kept as it was typed, not in its rewritten form; the redirects run over it again when it is
    // replayed.
    QCOMPARE(w.app().rememberedLink(), u"/@news"_s);
    w.facts->signIn(u"Sara"_s);
    QCOMPARE(w.router().location(), u"/resolve/news"_s);
    // Cleared once used, so a later sign-in does not open it a second time.
    QVERIFY(w.app().rememberedLink().isEmpty());
  }

  void rememberedLinkWaitsForSetup()
  {
    World w;
    QCOMPARE(w.go(u"/invite/K9"_s), u"/login"_s);
    w.facts->signIn(QString());
    QCOMPARE(w.router().location(), u"/setup"_s);
    // Signing in is not enough to use the link up: while setup is open it stays remembered.
    QCOMPARE(w.app().rememberedLink(), u"/invite/K9"_s);
    w.facts->displayName = u"Sara"_s;
    // The name was changed directly, so the signal is sent by hand to make the router look at the
    // facts again.
    emit w.facts->sessionChanged();
    QCOMPARE(w.router().location(), u"/invite/K9"_s);
    // Signing out goes back to sign-in.
    w.facts->signOut();
    QCOMPARE(w.router().location(), u"/login"_s);
  }

  void linksRememberedOnlyBeforeFirstSignIn()
  {
    World w;
    w.facts->session = true;
    // This visit while signed in is what marks the window as having been signed in; the checks
    // below depend on it.
    QCOMPARE(w.go(u"/"_s), u"/"_s);
    w.facts->signOut();
    QCOMPARE(w.router().location(), u"/login"_s);
    // A public explore address is no longer remembered once the window was signed in ...
    w.go(u"/explore"_s);
    QVERIFY(w.app().rememberedLink().isEmpty());
    // ... a handle always is.
    w.go(u"/@alice"_s);
    QCOMPARE(w.app().rememberedLink(), u"/@alice"_s);
  }

  void outsideLinksWaitForSignIn_data()
  {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("remembered");
    // Addresses the redirect alone would drop once the window was signed in.
    QTest::newRow("a chat") << u"/rooms/5"_s << u"/rooms/5"_s;
    QTest::newRow("the settings") << u"/settings"_s << u"/settings"_s;
    // A call from outside neither rings nor films: its page asks first.
    QTest::newRow("a call") << u"/call/5?video=1"_s << u"/call/5?outside=1"_s;
    // Both flags are removed and outside=1 is added, so the expected address is also the one
    // opened after the sign-in.
    QTest::newRow("a ringing video call") << u"/call/7?ring=1&video=1"_s << u"/call/7?outside=1"_s;
    // A referral link keeps its code and needs nothing more.
    QTest::newRow("referral") << u"/r/AB12cd"_s << QString();
  }

  // Sends one address twice through a window that was signed in before: first by go(), which
  // leaves nothing remembered, then by openLink(), which remembers it in the form the table gives.
  void outsideLinksWaitForSignIn()
  {
    QFETCH(QString, link);
    QFETCH(QString, remembered);
    World w;
    w.facts->session = true;
    QCOMPARE(w.go(u"/"_s), u"/"_s);
    w.facts->signOut();
    QCOMPARE(w.router().location(), u"/login"_s);
    // Typed or tapped inside the window, such an address is not kept ...
    w.go(link);
    QVERIFY(w.app().rememberedLink().isEmpty());
    // ... but a link from outside was meant, and is opened after the sign-in.
    w.app().openLink(link);
    QTRY_COMPARE(w.router().location(), u"/login"_s);
    QCOMPARE(w.app().rememberedLink(), remembered);
    w.facts->signIn(u"Sara"_s);
    // With nothing remembered, as after a referral link, the sign-in ends on the home page.
    QTRY_COMPARE(w.router().location(), remembered.isEmpty() ? u"/"_s : remembered);
  }

  void outsideCallLinks_data()
  {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("location");
    QTest::newRow("ring and video") << u"/call/7?ring=1&video=1"_s << u"/call/7?outside=1"_s;
    QTest::newRow("plain") << u"/call/7"_s << u"/call/7?outside=1"_s;
    // Other items keep their place and outside=1 goes to the end: x=2&ring=1 becomes
    // x=2&outside=1.
    QTest::newRow("other items kept") << u"/call/7?x=2&ring=1"_s << u"/call/7?x=2&outside=1"_s;
    // The rewriting applies to call addresses; "ring" on a room address is left as it is.
    QTest::newRow("not a call") << u"/rooms/7?ring=1"_s << u"/rooms/7?ring=1"_s;
  }
  void outsideCallLinks()
  {
    QFETCH(QString, link);
    QFETCH(QString, location);
    World w;
    w.facts->session = true;
    QCOMPARE(w.go(u"/"_s), u"/"_s);
    w.app().openLink(link);
    QTRY_COMPARE(w.router().location(), location);
    // Inside the application the same address goes straight in.
    QCOMPARE(w.go(u"/call/7?ring=1&video=1"_s), u"/call/7?ring=1&video=1"_s);
  }

  void firstStartOpensExploreWhenLeftThere()
  {
    World w;
    w.facts->session = true;
    w.facts->section = u"explore"_s;
    w.app().start();
    QCOMPARE(w.router().location(), u"/explore"_s);
    // The stored section counts for the start alone. A later visit to "/" stays on "/", or the
    // chat list could not be reached.
    QCOMPARE(w.go(u"/"_s), u"/"_s);
    // A start through a link does not.
    World linked;
    linked.facts->session = true;
    linked.facts->section = u"explore"_s;
    linked.app().openLink(u"/"_s);
    QCOMPARE(linked.router().location(), u"/"_s);
  }

  void loopGuardStopsAChain()
  {
    World w;
    w.facts->session = true;
    // The two addresses point at each other, so the chain comes back to one it has already
    // visited.
    w.facts->moved.insert(u"/tag/a"_s, u"/tag/b"_s);
    w.facts->moved.insert(u"/tag/b"_s, u"/tag/a"_s);
    // Gives the window a place to stay at: a stopped chain leaves the location as it was.
    QCOMPARE(w.go(u"/rooms/3"_s), u"/rooms/3"_s);
    QSignalSpy stopped(&w.app(), &AppRouter::loopStopped);
    // Must come before the navigation. QtTest also fails the test if the expected warning does not
    // appear.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"redirect loop"_s));
    QCOMPARE(w.go(u"/tag/a"_s), u"/rooms/3"_s);
    QCOMPARE(stopped.size(), 1);
    // A long chain without a repeat stops as well.
    for (int i = 0; i < AppRouter::kMaxRedirects + 2; ++i)
      w.facts->moved.insert(u"/tag/c"_s + QString::number(i), u"/tag/c"_s + QString::number(i + 1));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"redirect loop"_s));
    // Every address of this chain is new, so looking for a repeat cannot stop it; the limit of
    // kMaxRedirects steps does.
    QCOMPARE(w.go(u"/tag/c0"_s), u"/rooms/3"_s);
    QCOMPARE(stopped.size(), 2);
  }

  // Walks one navigation over the edge of the local time limit: still waiting one millisecond
  // before it, then on to the server's answer once it is reached.
  void slowLookupsGiveUp()
  {
    World w;
    w.facts->session = true;
    w.facts->localHangs = true;
    // The room is known to the server alone, so reaching Explore proves that the second lookup ran
    // after the first was given up.
    w.facts->serverKinds.insert(50, u"community"_s);
    w.app().navigate(u"/rooms/50"_s);
    QVERIFY(w.app().busy());
    w.clock->advance(AppRouter::kLocalLookupMs - 1);
    QVERIFY(w.app().busy());
    w.clock->advance(1);
    // The server's answer comes after the cache gave up.
    QTRY_COMPARE(w.router().location(), u"/explore/room/50"_s);
    QCOMPARE(w.facts->remoteAsks, 1);
    // The answer is cached.
    w.go(u"/rooms/50"_s);
    QCOMPARE(w.facts->remoteAsks, 1);
  }

  void newerNavigationWins()
  {
    World w;
    w.facts->session = true;
    w.facts->localHangs = true;
    w.app().navigate(u"/rooms/50"_s);
    // Affects lookups that begin from now on; the one for room 50 is still parked.
    w.facts->localHangs = false;
    QCOMPARE(w.go(u"/settings"_s), u"/settings"_s);
    // Runs out the old lookup's time limit, and the event rounds below deliver whatever it still
    // had queued. A late result must not move the window away from /settings.
    w.clock->advance(20'000);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(w.router().location(), u"/settings"_s);
    QVERIFY(!w.app().busy());
  }

  void pages_data()
  {
    QTest::addColumn<QString>("location");
    // False means that the window visited /explore first, which hides the list.
    QTest::addColumn<bool>("sideShown");
    QTest::addColumn<QString>("pages");
    QTest::newRow("home") << u"/"_s << true << u"home:home{}"_s;
    QTest::newRow("apps") << u"/apps"_s << true << u"home:home{tab=1}"_s;
    QTest::newRow("contacts") << u"/contacts"_s << true << u"home:home{tab=7}"_s;
    QTest::newRow("calls") << u"/calls"_s << true << u"home:home{tab=3}"_s;
    QTest::newRow("me") << u"/me"_s << true << u"home:home{tab=4}"_s;
    QTest::newRow("settings") << u"/settings"_s << true << u"home:home{tab=6}"_s;
    QTest::newRow("room with jump")
        << u"/rooms/12?jump=40"_s << true << u"home:home{jump=40,roomId=12}"_s;
    // A jump of 0 counts as no jump, so the argument is invalid and describeMap() leaves it out.
    QTest::newRow("room, jump 0") << u"/rooms/12?jump=0"_s << true << u"home:home{roomId=12}"_s;
    QTest::newRow("room by public id") << u"/rooms/devs"_s << true << u"home:home{roomId=7}"_s;
    QTest::newRow("explore room") << u"/explore/room/5"_s << true
                                  << u"home:home{explore=/explore/room/5}"_s;
    QTest::newRow("ad") << u"/a/12/blue-bike"_s << true << u"home:home{explore=/a/12/blue-bike}"_s;
    QTest::newRow("post of a name")
        << u"/news/post/ab"_s << true << u"home:home{explore=/news/post/ab}"_s;
    QTest::newRow("reels") << u"/reels"_s << true << u"home:home{explore=/reels}"_s;
    // The reel lies over a home page on /reels, so closing it has a page to show. The code
    // resolves to room 42, seq 9.
    QTest::newRow("reel by code")
        << u"/reels/Pc1"_s << true
        << u"home:home{explore=/reels} | reel:reel{code=Pc1,roomId=42,seq=9}"_s;
    // "x" is no number and becomes seq 0; the page is still a reel.
    QTest::newRow("reel by room and seq")
        << u"/reels/7/x"_s << true << u"home:home{explore=/reels} | reel:reel{roomId=7,seq=0}"_s;
    QTest::newRow("system room")
        << u"/system/archive"_s << true
        << u"home:home{side={key=system-archive,kind=systemRoom,systemKind=archive}}"_s;
    QTest::newRow("login") << u"/login"_s << true << u"login:login{}"_s;
    QTest::newRow("setup") << u"/setup"_s << true << u"setup:setup{}"_s;
    // Values arrive decoded ("a%20b" is "a b"), and flags missing from the address are false
    // rather than left out.
    QTest::newRow("resolve")
        << u"/resolve/alice?app=game&profile=1&start=a%20b"_s << true
        << u"resolve:resolve{app=game,apply=false,name=alice,profile=true,review=false,start=a b}"_s;
    QTest::newRow("guest") << u"/guest/k1"_s << true << u"guest:guest{key=k1}"_s;
    QTest::newRow("invite") << u"/invite/k2"_s << true << u"invite:invite{key=k2}"_s;
    QTest::newRow("call") << u"/call/7?ring=1"_s << true
                          << u"call:call{outside=false,ring=true,roomId=7,video=false}"_s;
    // Only the exact value 1 sets a flag; "yes" and "2" leave it false.
    QTest::newRow("call, flags not 1")
        << u"/call/7?ring=yes&video=2"_s << true
        << u"call:call{outside=false,ring=false,roomId=7,video=false}"_s;
    QTest::newRow("profile beside the list")
        << u"/profile/9?tab=posts"_s << true
        << u"home:home{side={apply=false,key=profile-9,kind=profile,review=false,tab=posts,userId=9}}"_s;
    QTest::newRow("profile in explore")
        << u"/explore/user/9"_s << false << u"home:home{explore=/explore/user/9}"_s;
    QTest::newRow("preview") << u"/preview/8"_s << true
                             << u"home:home{side={key=,kind=preview,roomId=8}}"_s;
    QTest::newRow("public room by name")
        << u"/devs"_s << true << u"home:home{side={key=preview-7,kind=preview,roomId=7}}"_s;
    // No kind has been learned for room 42 here, so the name opens in Explore, unlike "devs",
    // which is known to be a group.
    QTest::newRow("community by name") << u"/club"_s << true << u"home:home{explore=/club}"_s;
    QTest::newRow("unknown name")
        << u"/nobody"_s << true
        << u"home:home{side={key=missing-nobody,kind=missing,name=nobody}}"_s;
    QTest::newRow("no route") << u"/x/y/z"_s << true << u"notFound:not-found{path=/x/y/z}"_s;
    // An encoded "/" stays inside its segment.
    QTest::newRow("tag holding /") << u"/tag/a%2Fb"_s << true << u"home:home{explore=/tag/a%2Fb}"_s;
    // The segment decodes to "12/40", which is no number, so the room is 0 and not 12 with
    // something behind it.
    QTest::newRow("room id holding /") << u"/rooms/12%2F40"_s << true << u"home:home{roomId=0}"_s;
    QTest::newRow("profile id holding /")
        << u"/profile/9%2F1"_s << true
        << u"home:home{side={key=missing-9/1,kind=missing,name=9/1}}"_s;
    QTest::newRow("name holding /")
        << u"/x%2Fy%2Fz"_s << true
        << u"home:home{side={key=missing-x/y/z,kind=missing,name=x/y/z}}"_s;
  }
  void pages()
  {
    QFETCH(QString, location);
    QFETCH(bool, sideShown);
    QFETCH(QString, pages);
    FakeFacts f;
    f.pages.insert(u"devs"_s, {7, false});
    f.kinds.insert(7, u"group"_s);
    f.pidRooms.insert(u"devs"_s, 7);
    f.pages.insert(u"club"_s, {42, false});
    f.posts.insert(u"Pc1"_s, {42, 9});
    SideList side;
    if (!sideShown)
      side.record(u"/explore"_s, f);
    // The route table is a plain function of address, facts and side list, so no router or World
    // is needed.
    QCOMPARE(describe(routePages(location, f, side)), pages);
  }

  void routerShowsPagesAndRecordsTrail()
  {
    World w;
    w.facts->session = true;
    QSignalSpy changed(&w.app(), &AppRouter::pagesChanged);
    w.go(u"/rooms/12"_s);
    w.go(u"/settings"_s);
    // Both addresses lie on the same home page, and the change of its arguments alone must be
    // announced.
    QCOMPARE(changed.size(), 2);
    QCOMPARE(describe(w.app().pages()), u"home:home{tab=6}"_s);
    QCOMPARE(w.scope.read(navTrailProvider).entries(),
             (QStringList{u"/rooms/12"_s, u"/settings"_s}));
    appBack(w.scope);
    QCOMPARE(w.router().location(), u"/rooms/12"_s);
  }

  // The order of visits is the test: the list remembers whether it is shown, and some addresses
  // change that while others leave it as it was.
  void sideList()
  {
    FakeFacts f;
    f.pages.insert(u"club"_s, {42, false});
    f.pages.insert(u"devs"_s, {7, false});
    f.kinds.insert(7, u"group"_s);
    SideList side;
    side.record(u"/explore/room/5"_s, f);
    QVERIFY(!side.shown());
    side.record(u"/contacts"_s, f);
    QVERIFY(side.shown());
    side.record(u"/profile/9"_s, f);
    QVERIFY(side.shown());
    side.record(u"/devs"_s, f);
    QVERIFY(side.shown());
    side.record(u"/club"_s, f); // kind unknown: not a community yet
    QVERIFY(side.shown());
    // The same address gives the other result once the kind is learned: a community belongs to
    // Explore and hides the list.
    f.kinds.insert(42, u"community"_s);
    side.record(u"/club"_s, f);
    QVERIFY(!side.shown());
    // A profile keeps the current state: shown when it was opened after the contacts, hidden now
    // after the community.
    side.record(u"/profile/9"_s, f);
    QVERIFY(!side.shown());
    side.record(u"/"_s, f);
    QVERIFY(side.shown());
  }

  void lastPlace_data()
  {
    QTest::addColumn<QString>("visited");
    QTest::addColumn<qint64>("ageMs");
    QTest::addColumn<QString>("reopened");
    QTest::newRow("a chat") << u"/rooms/12?jump=3"_s << qint64(0) << u"/rooms/12"_s;
    QTest::newRow("the list") << u"/"_s << qint64(1000) << u"/"_s;
    // The limit excludes the full day: 24 x 60 x 60 x 1000 = 86,400,000 ms is already too old, and
    // one millisecond less is not.
    QTest::newRow("a day less a millisecond")
        << u"/rooms/12"_s << qint64(86'399'999) << u"/rooms/12"_s;
    QTest::newRow("a full day") << u"/rooms/12"_s << qint64(86'400'000) << u"/"_s;
    QTest::newRow("settings are not kept") << u"/settings"_s << qint64(0) << u"/"_s;
    QTest::newRow("public ids are not kept") << u"/rooms/devs"_s << qint64(0) << u"/"_s;
  }
  void lastPlace()
  {
    QFETCH(QString, visited);
    QFETCH(qint64, ageMs);
    QFETCH(QString, reopened);
    QTemporaryDir dir;
    auto store = PrefsStore::open(dir.filePath(u"p.json"_s));
    // A fixed instant in UTC keeps the result independent of the machine's clock and time zone.
    const QDateTime then = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);
    rememberPlace(*store, visited, then);
    // The namespace is needed, because inside this class the plain name means the test method.
    QCOMPARE(quorel::lastPlace(*store, then.addMSecs(ageMs)), reopened);
  }

  void linkLike_data()
  {
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("link");
    QTest::newRow("root") << u"/"_s << false;
    QTest::newRow("name") << u"/alice"_s << true;
    // Reserved words match whatever their case, so this is not taken for a name as "/alice" is.
    QTest::newRow("upper-case reserved word") << u"/Settings"_s << false;
    QTest::newRow("settings") << u"/settings"_s << false;
    QTest::newRow("explore") << u"/explore"_s << true;
    QTest::newRow("post") << u"/post/ab"_s << true;
    // Lower-case "explore" is a link, but this spelling is neither that nor an ordinary name.
    QTest::newRow("upper-case explore is no link") << u"/Explore"_s << false;
    QTest::newRow("rooms") << u"/rooms/4"_s << false;
    // An encoded "/" is part of its segment: a name, not a reserved word and more.
    QTest::newRow("settings%2Fx is one name") << u"/settings%2Fx"_s << true;
    QTest::newRow("rooms%2F4 is one name") << u"/rooms%2F4"_s << true;
    // The address is split before it is decoded: the first segment is "rooms", and the encoded
    // slash changes nothing about that.
    QTest::newRow("reserved word then %2F") << u"/rooms/4%2F5"_s << false;
  }
  void linkLike()
  {
    QFETCH(QString, location);
    QFETCH(bool, link);
    QCOMPARE(isLink(location), link);
  }
};

// Runs on a QCoreApplication without a display; the event loop it brings is what the QTRY_COMPARE
// checks wait on.
QTEST_GUILESS_MAIN(TestShellRouter)
#include "tst_shell_router.moc"
