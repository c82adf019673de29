// A person's profile page against the loopback server: the three loads each taken alone (and a
// late reply for the person shown before dropped), a new person against a new tab, a bot, the
// own page, the buttons row, the More menu, the note, opening the direct chat, following the
// personal channel and the follow menu; and the pure rules beneath: the person's map read with
// members of the wrong type, the posts tabs and their bar, and the bio's short form.

#include "await.h"
#include "chat/chat_providers.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "features/explore/bio_shortener.h"
#include "features/explore/person_profile.h"
#include "features/explore/qml/follow_menu_model.h"
#include "features/explore/qml/person_profile_model.h"
#include "features/feed/qml/post_timeline.h"
#include "features/stories/story_open.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/s.h"
#include "platform/push_service.h"
#include "support/signed_in_window.h"
#include "support/worlds/explore_world.h"
#include "support/worlds/info_world.h"
#include "ui/view_shots.h"

#include <QFontDatabase>
#include <QJsonArray>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

// Drives the profile page's models without any view and calls the functions in profile:: on plain
// values. A test that needs the server builds a signed-in window, lays an info or explore world
// over it, seeds its data and only then attaches a model, because the first requests go out on
// attaching. It then waits on the model's state or on the requests the server has logged, and
// compares. Replies held by a flag keep one request open, so that the state in between can be
// looked at. Nothing but the constants and helpers here is shared between tests.
constexpr qint64 kMe = SignedInWindow::kMe;
constexpr qint64 kMina = 46;
constexpr qint64 kBot = 47;
// Kian gets no channel record and has his messages closed, so he serves as the person who differs
// from Mina in both.
constexpr qint64 kKian = 48;
constexpr qint64 kMinaChannel = 80;

const SEn kEn;
const SFa kFa;

// Reads the toast text through the same provider scope the models are attached to, so it sees what
// they raise.
QString toastOf(SignedInWindow& w)
{
  return w.scope.read(toastsProvider).message();
}

/// Mina with a personal channel (80), the bot, Kian without a channel, and the user himself.
void seedPeople(SignedInWindow& w, InfoWorld& info)
{
  // The values are chosen to be told apart later: tests compare the title, bio and note with these
  // exact texts.
  info.setProfile(kMina, {{"display_name", "Mina"},
                          {"username", "mina"},
                          {"bio", "Designer"},
                          {"note", "met at the fair"},
                          {"is_bot", false}});
  info.setProfile(kBot, {{"display_name", "Shop"}, {"is_bot", true}});
  info.setProfile(kKian, {{"display_name", "Kian"}, {"messages_closed", true}});
  // The own profile carries a note on purpose. ownPage() expects an empty note(), which then shows
  // that the model holds it back and not that the data lacks one.
  info.setProfile(kMe, {{"display_name", "Me"}, {"username", "me"}, {"note", "self"}});
  // Only Mina gets a channel record. The 12 followers are the starting count that loads() compares
  // and that busyFollowAndUnclaimed() later moves to 13.
  w.world.setUserChannel(kMina, {{"room_id", kMinaChannel},
                                 {"followers", 12},
                                 {"posts", 3},
                                 {"following_count", 5},
                                 {"following", false}});
}

std::unique_ptr<PersonProfileModel> personModel(SignedInWindow& w, qint64 userId,
                                                const QString& tab = {})
{
  // Person and tab are set before attach(), so the first requests already go out for the right
  // person. The id travels as a double, which holds whole numbers exactly up to 2^53. Callers
  // declare the model after the window, so it is destroyed first, while the scope it is attached
  // to still exists.
  auto model = std::make_unique<PersonProfileModel>();
  model->setUserIdValue(double(userId));
  model->setTab(tab);
  model->attach(w.scope);
  return model;
}

QStringList buttonKeys(const QVariantList& buttons)
{
  // Keeps the order of the row. A map without "key" adds an empty string instead of being skipped,
  // so a malformed button shows up as a difference in the comparison.
  QStringList keys;
  for (const QVariant& b : buttons)
    keys << b.toMap().value(u"key"_s).toString();
  return keys;
}

QStringList entryIds(const QVariantList& entries)
{
  // Works on the menu as QML gets it, a list of maps; menuIds() does the same for the typed
  // entries of the pure rules.
  QStringList ids;
  for (const QVariant& e : entries)
    ids << e.toMap().value(u"id"_s).toString();
  return ids;
}

QStringList menuIds(const QList<profile::MenuEntry>& entries)
{
  QStringList ids;
  for (const profile::MenuEntry& e : entries)
    ids << e.id;
  return ids;
}

/// The bundled text font as the bio shows it.
QFont bioFont(double px, int weight)
{
  // The pixel size is cut to a whole number, as setPixelSize() takes an int. The weight is on Qt's
  // own scale, where 400 is normal and 600 is demi-bold.
  QFont f(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
  f.setPixelSize(int(px));
  f.setWeight(QFont::Weight(weight));
  return f;
}

} // namespace

// Each private slot is a test that QtTest finds by name, and a slot ending in _data fills the
// table for the test it is named after, which then runs once for each row. The class has no
// fields, so every row starts from its own window and server and the order of the tests does not
// matter.
class TestPersonProfile : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  // ---- the loads ----

  // Each request ends on its own: a failure of one leaves the others' results.
  void loads_data()
  {
    // Title and bio come from the user request, room and followers from the channel request, and
    // the story count from the third. A row that fails one request therefore changes only the
    // columns of that request and keeps the values of "all" in the rest.
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("bio");
    QTest::addColumn<double>("room");
    QTest::addColumn<double>("followers");
    QTest::addColumn<int>("stories");
    QTest::newRow("all") << QString() << u"Mina"_s << u"Designer"_s << 80.0 << 12.0 << 1;
    // The local row's name, no bio.
    QTest::newRow("user fails") << u"/api/v1/users/46"_s << u"Mina Local"_s << QString() << 80.0
                                << 12.0 << 1;
    // Counts 0, no room: no follow button and no tabs.
    QTest::newRow("channel fails")
        << u"/api/v1/users/46/channel"_s << u"Mina"_s << u"Designer"_s << 0.0 << 0.0 << 1;
    QTest::newRow("stories fail") << u"/api/v1/users/46/stories"_s << u"Mina"_s << u"Designer"_s
                                  << 80.0 << 12.0 << 0;
  }
  void loads()
  {
    QFETCH(QString, failing);
    QFETCH(QString, title);
    QFETCH(QString, bio);
    QFETCH(double, room);
    QFETCH(double, followers);
    QFETCH(int, stories);
    SignedInWindow w;
    InfoWorld info(w.world);
    seedPeople(w, info);
    // Both times come from the window's clock, not from the system's, and the story ends 3600
    // seconds after that clock's now. It is thus still running by the time the window goes by.
    info.setStories(
        kMina,
        {QJsonObject{{"id", 5},
                     {"user_id", kMina},
                     {"media_url", "/files/s.jpg"},
                     {"created_at", w.clock->now().toUTC().toString(Qt::ISODate)},
                     {"expires_at", w.clock->now().addSecs(3600).toUTC().toString(Qt::ISODate)}}});
    // The local name differs from the server's "Mina", so the title tells which source it came
    // from. The write is awaited because the "user fails" row needs this name to fall back on.
    await(w.repo()->db().upsertUser(
        db::UsersCompanion{.id = kMina, .username = u"mina"_s, .displayName = u"Mina Local"_s}));
    // Has to be in place before personModel(), whose attach() sends the request this reply is
    // meant for. The "all" row leaves the path empty and scripts nothing.
    if (!failing.isEmpty())
      w.server.once("GET", failing, TestResponse::error(500, u"boom"_s, u"Down"_s));
    auto m = personModel(w, kMina);
    // Checked before the event loop has run again, so no reply can have been handled yet.
    QVERIFY(m->waiting());
    QVERIFY(w.waitUntil([&] { return !m->waiting(); }));
    // In the "stories fail" row the expected count is 0, which is also the count before anything
    // has loaded, so waiting for it would end at once. That row waits until the server has seen
    // the request instead.
    if (failing != u"/api/v1/users/46/stories")
      QVERIFY(w.waitUntil([&] { return m->storyCount() == stories; }));
    else
      QVERIFY(w.waitUntil(
          [&] { return w.server.requestsTo("GET", u"/api/v1/users/46/stories"_s).size() == 1; }));
    // The title is waited for because the local name may arrive apart from the three replies; the
    // values below are compared straight away.
    QVERIFY(w.waitUntil([&] { return m->title() == title; }));
    QCOMPARE(m->bio(), bio);
    QCOMPARE(m->roomIdValue(), room);
    QCOMPARE(m->followers(), followers);
    QCOMPARE(m->storyCount(), stories);
    const QStringList keys = buttonKeys(m->buttons(500));
    // The follow button hangs on the room alone: with room 80 it is there, and with the channel
    // request failed the room is 0 and it is gone.
    QCOMPARE(keys.contains(u"profile-follow"_s), room != 0);
  }

  // The avatar's ring: the gradient while a story is unseen, grey when all are; a tap plays
  // the person's stories as one author from the first; without stories nothing opens.
  void storyRingOpensTheViewer_data()
  {
    // One entry per story, so the length of the list is also the story count. An empty list must
    // read as nothing unseen.
    QTest::addColumn<QList<bool>>("seen");
    QTest::addColumn<bool>("unseen");
    QTest::newRow("none") << QList<bool>{} << false;
    QTest::newRow("all seen") << QList<bool>{true, true} << false;
    QTest::newRow("one new") << QList<bool>{true, false} << true;
  }
  void storyRingOpensTheViewer()
  {
    QFETCH(QList<bool>, seen);
    QFETCH(bool, unseen);
    SignedInWindow w;
    InfoWorld info(w.world);
    seedPeople(w, info);
    QList<QJsonObject> stories;
    // Gives the stories the ids 70, 71 and so on. The row {true, false} makes 70 seen and 71 new,
    // and one new story is enough for storiesUnseen().
    for (qsizetype i = 0; i < seen.size(); ++i)
      stories << QJsonObject{{"id", 70 + i}, {"user_id", kMina}, {"seen", seen.at(i)}};
    info.setStories(kMina, stories);
    auto m = personModel(w, kMina);
    // The request is checked besides the count, because in the "none" row the count is 0 from the
    // start and would not show that the stories were asked for.
    QVERIFY(w.waitUntil([&] {
      return !m->waiting() &&
             w.server.requestsTo("GET", u"/api/v1/users/46/stories"_s).size() == 1 &&
             m->storyCount() == seen.size();
    }));
    QCOMPARE(m->storiesUnseen(), unseen);
    // The top route is remembered, as the only visible effect of openStories() is a new route
    // above it. Without stories the same pointer must still be on top.
    NavRoute* before = w.navigator().top();
    m->openStories();
    NavRoute* route = w.navigator().top();
    if (seen.isEmpty()) {
      QCOMPARE(route, before);
      return;
    }
    QVERIFY(route && route != before);
    QCOMPARE(route->name(), u"storyViewer"_s);
    // The viewer's input rides on the route as a variant. It must hold a single group, Mina's,
    // with all her stories, and start at group 0; the group's name is the title the page shows.
    const auto input = route->value(u"input"_s).value<StoryViewerInput>();
    QCOMPARE(input.initialGroup, 0);
    QCOMPARE(input.groups.size(), 1);
    QCOMPARE(input.groups.first().userId, kMina);
    QCOMPARE(input.groups.first().name, m->title());
    QCOMPARE(input.groups.first().stories.size(), seen.size());
    QVERIFY(!input.highlight);
    route->close();
  }

  // A bot's map turns the page into the info page while the channel is still on its way.
  void botShowsAtOnce()
  {
    SignedInWindow w;
    InfoWorld info(w.world);
    seedPeople(w, info);
    bool release = false;
    // The reply is kept back until release turns true, so the channel is surely still open when
    // bot() is waited for. If the model held the bot flag back until all loads were done, that
    // wait would time out.
    w.server.once(
        "GET", u"/api/v1/users/47/channel"_s,
        TestResponse::json(200, QJsonObject{{"posts", 0}}).heldUntil([&] { return release; }));
    auto m = personModel(w, kBot);
    QVERIFY(w.waitUntil([&] { return m->bot(); }));
    // Proves that the bot flag came first. Without this check the test would also pass if both
    // replies had landed together.
    QVERIFY(!m->channelLoaded());
    release = true;
    QVERIFY(w.waitUntil([&] { return m->channelLoaded(); }));
  }

  // A new tab, review or apply keeps the page; a new person starts it over, and what the
  // previous person's requests bring later is dropped.
  void newPersonResets()
  {
    SignedInWindow w;
    InfoWorld info(w.world);
    seedPeople(w, info);
    auto m = personModel(w, kMina);
    QVERIFY(w.waitUntil([&] { return !m->waiting() && m->title() == u"Mina"_s; }));
    // The count is taken before the setters run, so that a request caused by any of them shows as
    // a difference.
    const int asked = int(w.server.requestsTo("GET", u"/api/v1/users/46"_s).size());
    m->setTab(u"media"_s);
    m->setReview(true);
    m->setApply(true);
    QVERIFY(!m->waiting());
    QCOMPARE(m->title(), u"Mina"_s);
    // Time for an unwanted request to reach the server; comparing at once could miss one that is
    // only queued.
    QTest::qWait(50);
    QCOMPARE(int(w.server.requestsTo("GET", u"/api/v1/users/46"_s).size()), asked);

    // Mina's second load is held; Kian comes meanwhile, then Mina's late map lands.
    bool release = false;
    w.server.once("GET", u"/api/v1/users/46"_s,
                  TestResponse::json(200, QJsonObject{{"id", kMina}, {"display_name", "Late"}})
                      .heldUntil([&] { return release; }));
    // The held reply was scripted after the first load had ended, so it goes to this second load
    // and not to the first.
    m->reload();
    QVERIFY(w.server.waitForRequest("GET", u"/api/v1/users/46"_s));
    m->setUserIdValue(double(kKian));
    // No event loop runs between the setter and these checks, so the reset has to happen inside
    // setUserIdValue() itself. Otherwise Mina's title and room 80 would stand on Kian's page until
    // his replies came.
    QVERIFY(m->waiting());
    QCOMPARE(m->title(), QString());
    QCOMPARE(m->roomIdValue(), 0.0);
    QVERIFY(w.waitUntil([&] { return !m->waiting() && m->title() == u"Kian"_s; }));
    // Mina's reply is let go only after Kian's page is complete, which is the worst order: a model
    // that took it would now show "Late". The wait gives the reply time to arrive before the title
    // is checked again.
    release = true;
    QTest::qWait(100);
    QCOMPARE(m->title(), u"Kian"_s);
  }

  // The user's own page: only "Edit profile", no note row, no note in the menu.
  void ownPage()
  {
    SignedInWindow w;
    InfoWorld info(w.world);
    seedPeople(w, info);
    auto m = personModel(w, kMe);
    QVERIFY(w.waitUntil([&] { return !m->waiting() && m->hasUser(); }));
    QVERIFY(m->mine());
    QCOMPARE(buttonKeys(m->buttons(500)), QStringList{u"person-edit"_s});
    QCOMPARE(m->note(), QString());
    QCOMPARE(entryIds(m->menu()), (QStringList{u"copyLink"_s, u"share"_s}));
    // The counterpart to the own page. The same calls on Mina give the note and its menu entry, so
    // their absence above comes from mine() and not from the seeding.
    auto other = personModel(w, kMina);
    QVERIFY(w.waitUntil([&] { return other->hasUser(); }));
    QVERIFY(!other->mine());
    QCOMPARE(entryIds(other->menu()), (QStringList{u"copyLink"_s, u"share"_s, u"note"_s}));
    QCOMPARE(other->note(), u"met at the fair"_s);
  }

  // An own page made while the session is being replaced finds no repository yet: it waits,
  // asks nothing, and loads once the new repository comes, whether the page itself builds it
  // or another screen does first. A page that goes before then leaves nothing behind.
  void aPageWithoutRepositoryLoadsWhenOneComes_data()
  {
    QTest::addColumn<QString>("how");
    QTest::newRow("nobody else reads it") << u"alone"_s;
    QTest::newRow("another screen builds it") << u"read"_s;
    QTest::newRow("the page goes first") << u"gone"_s;
  }
  void aPageWithoutRepositoryLoadsWhenOneComes()
  {
    QFETCH(QString, how);
    SignedInWindow w;
    InfoWorld info(w.world);
    seedPeople(w, info);
    // The path is built from kMe, whose value belongs to SignedInWindow, and is used below to
    // count the own page's requests.
    const QString own = u"/api/v1/users/"_s + QString::number(kMe);
    // Between the old account's repository and the new one's.
    w.scope.override(repositoryProvider, std::make_unique<AccountRepository>());
    auto m = personModel(w, kMe);
    m->setOwnTab(true);
    // With an empty repository in the provider the model must stay in its waiting state, and the
    // server must have seen nothing for this user.
    QVERIFY(m->waiting());
    QVERIFY(w.server.requestsTo("GET", own).isEmpty());
    w.scope.invalidate(repositoryProvider);
    // Reading the provider builds the new repository here, before the page has done so. In the
    // "alone" row the test does not read it, so the load has to be set off by the page.
    if (how == u"read"_s)
      QVERIFY(w.scope.read(repositoryProvider).get());
    // The model is destroyed while it still waits, and the repository is built afterwards. Running
    // the pending events then gives any callback left behind its chance to fire; a request for the
    // own profile would give it away.
    if (how == u"gone"_s) {
      m.reset();
      QVERIFY(w.waitUntil([&] { return w.scope.read(repositoryProvider).get() != nullptr; }));
      QCoreApplication::processEvents();
      QVERIFY(w.server.requestsTo("GET", own).isEmpty());
      return;
    }
    QVERIFY(w.waitUntil([&] { return !m->waiting() && m->hasUser(); }));
    QVERIFY(m->mine());
    QCOMPARE(m->title(), u"Me"_s);
    // Exactly one request: the page must not load twice when it could learn of the repository both
    // by its own reading and by another's.
    QCOMPARE(int(w.server.requestsTo("GET", own).size()), 1);
  }

  // ---- the buttons row ----

  void buttons_data()
  {
    QTest::addColumn<bool>("hasRoom");
    QTest::addColumn<bool>("following");
    QTest::addColumn<bool>("takesMessages");
    QTest::addColumn<double>("width");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("messageIcon");
    QTest::addColumn<bool>("gap");
    const QStringList both{u"profile-follow"_s, u"person-message"_s};
    // This row and the next differ by one pixel and pin the limit: at 419 the message button has
    // no icon, at 420 it has one. The keys and the gap stay the same on both sides.
    QTest::newRow("compact at 419") << true << false << true << 419.0 << both << false << true;
    QTest::newRow("icons at 420") << true << false << true << 420.0 << both << true << true;
    QTest::newRow("following") << true << true << true << 500.0
                               << QStringList{u"profile-following"_s, u"person-message"_s} << true
                               << true;
    QTest::newRow("closed: no message, no gap")
        << true << false << false << 500.0 << QStringList{u"profile-follow"_s} << false << false;
    // The gap belongs to the message button and separates it from the follow button. With no
    // channel there is no follow button before it, so the gap goes while the icon stays.
    QTest::newRow("no channel") << false << false << true << 500.0
                                << QStringList{u"person-message"_s} << true << false;
  }
  void buttons()
  {
    QFETCH(bool, hasRoom);
    QFETCH(bool, following);
    QFETCH(bool, takesMessages);
    QFETCH(double, width);
    QFETCH(QStringList, keys);
    QFETCH(bool, messageIcon);
    QFETCH(bool, gap);
    const QList<profile::ProfileButton> row =
        profile::profileButtons({.hasRoom = hasRoom,
                                 .following = following,
                                 .takesMessages = takesMessages,
                                 .width = width},
                                kEn);
    QStringList got;
    for (const profile::ProfileButton& b : row)
      got << b.key;
    QCOMPARE(got, keys);
    // Icon and gap are checked on the message button only. In the "closed" row there is no such
    // button, so there the list of keys decides alone.
    for (const profile::ProfileButton& b : row)
      if (b.key == u"person-message") {
        QCOMPARE(b.icon, messageIcon);
        QCOMPARE(b.gapBefore, gap);
      }
  }

  // "unclaimed" closes messages as "messages_closed" does; a busy follow cannot start again.
  void busyFollowAndUnclaimed()
  {
    // The pure rule is checked first: a busy follow keeps its button and its key, and only enabled
    // turns false.
    const QList<profile::ProfileButton> busy = profile::profileButtons(
        {.hasRoom = true, .busy = true, .takesMessages = true, .width = 500}, kEn);
    QCOMPARE(busy.first().key, u"profile-follow"_s);
    QVERIFY(!busy.first().enabled);
    QVERIFY(!profile::personFacts({{"unclaimed", true}}).takesMessages);
    QVERIFY(!profile::personFacts({{"messages_closed", true}}).takesMessages);
    // A text is not a true, so "yes" counts as no value and the person still takes messages.
    QVERIFY(profile::personFacts({{"unclaimed", "yes"}}).takesMessages);

    SignedInWindow w;
    InfoWorld info(w.world);
    ExploreWorld explore(w.world);
    seedPeople(w, info);
    explore.addRoom({{"id", kMinaChannel}, {"name", "Mina"}, {"personal_of", kMina}});
    auto m = personModel(w, kMina);
    QVERIFY(w.waitUntil([&] { return !m->waiting(); }));
    // The POST is held open so that the second follow() surely falls into the busy time.
    bool release = false;
    w.server.once("POST", u"/api/v1/explore/rooms/80/follow"_s,
                  TestResponse::empty(204).heldUntil([&] { return release; }));
    // Changed after the page has loaded 12 followers, so a fresh read of the channel gives 13 and
    // following.
    w.world.setUserChannel(kMina,
                           {{"room_id", kMinaChannel}, {"followers", 13}, {"following", true}});
    m->follow();
    // Checked with no wait in between: follow() must set the busy flag before it returns, or the
    // second call below could slip through.
    QVERIFY(m->followBusy());
    QVERIFY(!m->buttons(500).first().toMap().value(u"enabled"_s).toBool());
    m->follow();
    QVERIFY(w.server.waitForRequest("POST", u"/api/v1/explore/rooms/80/follow"_s));
    release = true;
    QVERIFY(w.waitUntil([&] { return !m->followBusy() && m->following(); }));
    // Two calls but one POST, so the call made while busy was dropped and not queued for later.
    QCOMPARE(w.server.requestsTo("POST", u"/api/v1/explore/rooms/80/follow"_s).size(), 1);
    QCOMPARE(m->followers(), 13.0);
    QCOMPARE(buttonKeys(m->buttons(500)).first(), u"profile-following"_s);
  }

  // ---- the actions ----

  // A note of spaces goes out empty: the row goes and the menu offers "Add a note".
  void noteOfSpaces()
  {
    SignedInWindow w;
    InfoWorld info(w.world);
    seedPeople(w, info);
    auto m = personModel(w, kMina);
    QVERIFY(w.waitUntil([&] { return m->note() == u"met at the fair"_s; }));
    // The note entry is last in the menu, and its label turns on whether there is a note at the
    // moment.
    QCOMPARE(m->menu().last().toMap().value(u"label"_s).toString(), u"Edit note"_s);
    m->saveNote(u"   "_s);
    QVERIFY(w.server.waitForRequest("PUT", u"/api/v1/users/46/note"_s));
    // The default "absent" tells a missing note from an empty one. If the body had no "note", or
    // one that is not a text, this would read "absent" and fail; only an empty string passes.
    QCOMPARE(w.server.requestsTo("PUT", u"/api/v1/users/46/note"_s)
                 .last()
                 .jsonObject()
                 .value("note")
                 .toString(u"absent"_s),
             QString());
    QVERIFY(w.waitUntil([&] { return m->note().isEmpty(); }));
    QCOMPARE(m->menu().last().toMap().value(u"label"_s).toString(), u"Add a note"_s);
  }

  // 403 from opening the direct chat says the person takes no messages; 500 is a plain failure;
  // a success goes to the chat.
  void message_data()
  {
    // Status 0 is no HTTP status: it marks the row in which nothing is refused and the server's
    // usual answer stands.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("toast");
    QTest::newRow("403") << 403 << u"This person does not take messages"_s;
    QTest::newRow("500") << 500 << u"Something went wrong"_s;
    QTest::newRow("ok") << 0 << QString();
  }
  void message()
  {
    QFETCH(int, status);
    QFETCH(QString, toast);
    SignedInWindow w;
    w.scope.read(toastsProvider).addHost();
    InfoWorld info(w.world);
    seedPeople(w, info);
    if (status)
      w.server.once("POST", u"/api/v1/rooms/dm"_s,
                    TestResponse::error(status, u"refused"_s, u"No"_s));
    auto m = personModel(w, kMina);
    QVERIFY(w.waitUntil([&] { return !m->waiting(); }));
    m->message();
    if (status) {
      // The 403 and the 500 pass through the same call and differ only in the text shown. In both
      // the router must stay where it was, with an empty location.
      QVERIFY(w.waitUntil([&] { return toastOf(w) == toast; }));
      QCOMPARE(w.router().location(), QString());
    } else {
      // The location carries the id of the chat that was opened, 900 here.
      QVERIFY(w.waitUntil([&] { return w.router().location() == u"/rooms/900"_s; }));
    }
    QCOMPARE(profile::messageFailureText(403, kFa), u"این حساب پیام دریافت نمی\u200Cکند"_s);
  }

  // ---- the follow menu ----

  void followMenu_data()
  {
    QTest::addColumn<bool>("hasRow");
    QTest::addColumn<bool>("feedOnly");
    QTest::addColumn<bool>("personal");
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("community");
    QTest::addColumn<QStringList>("ids");
    // The first two rows differ only in feedOnly, which alone adds "addToChats" at the front.
    QTest::newRow("feed-only channel")
        << true << true << false << u"member"_s << false
        << QStringList{u"addToChats"_s, u"openChannel"_s, u"unfollow"_s};
    QTest::newRow("channel in the chats") << true << false << false << u"member"_s << false
                                          << QStringList{u"openChannel"_s, u"unfollow"_s};
    QTest::newRow("personal channel")
        << true << true << true << u"member"_s << false << QStringList{u"unfollow"_s};
    // An owner gets no entries at all, while the member in the next row can leave.
    QTest::newRow("community owner")
        << true << false << false << u"owner"_s << true << QStringList{};
    QTest::newRow("community member")
        << true << true << false << u"member"_s << true << QStringList{u"unfollow"_s};
    // Without a local row nothing tells that the channel is feed-only, so "addToChats" is not
    // offered, but opening and unfollowing still are.
    QTest::newRow("no local row") << false << false << false << QString() << false
                                  << QStringList{u"openChannel"_s, u"unfollow"_s};
  }
  void followMenu()
  {
    QFETCH(bool, hasRow);
    QFETCH(bool, feedOnly);
    QFETCH(bool, personal);
    QFETCH(QString, role);
    QFETCH(bool, community);
    QFETCH(QStringList, ids);
    // Stays empty in the "no local row" case, which is not the same as a row with default values.
    // personalOf is likewise set only for a personal channel, since having a value is what marks
    // one.
    std::optional<db::Room> row;
    if (hasRow) {
      row = db::Room{};
      row->id = 90;
      row->feedOnly = feedOnly;
      if (personal)
        row->personalOf = kMina;
      row->role = role;
    }
    const QList<profile::MenuEntry> menu = profile::followMenu(row, community, kEn);
    QCOMPARE(menuIds(menu), ids);
    // The condition also guards last(), which must not be called on the owner's empty list. The id
    // is "unfollow" in both cases; only the label differs for a community.
    if (ids.contains(u"unfollow"_s))
      QCOMPARE(menu.last().label, community ? u"Leave community"_s : u"Unfollow"_s);
  }

  // Add to chats takes a feed-only channel back into the chats: afterwards the entry is gone.
  void addToChatsThenGone()
  {
    SignedInWindow w;
    w.scope.read(toastsProvider).addHost();
    ExploreWorld explore(w.world);
    // The room is put into both worlds, the explore side and the list of rooms. refreshRooms()
    // then brings it into the local rows, where the menu looks for room 91.
    explore.addRoom({{"id", 91}, {"name", "News"}, {"feed_only", true}}, true);
    w.world.addRoom({{"id", 91}, {"type", "channel"}, {"name", "News"}, {"feed_only", true}});
    await(w.repo()->refreshRooms());
    FollowMenuModel menu;
    menu.setRoomIdValue(91);
    menu.setFollowing(true);
    menu.attach(w.scope);
    QVERIFY(w.waitUntil([&] { return menu.row().has_value(); }));
    QCOMPARE(entryIds(menu.entries()),
             (QStringList{u"addToChats"_s, u"openChannel"_s, u"unfollow"_s}));
    menu.choose(u"addToChats"_s);
    QVERIFY(w.waitUntil([&] { return toastOf(w) == u"Added to your chats"_s; }));
    // The row is an optional and is tested before it is read. The entries follow from the row, so
    // they are compared only once feedOnly has turned false.
    QVERIFY(w.waitUntil([&] { return menu.row() && !menu.row()->feedOnly; }));
    QCOMPARE(entryIds(menu.entries()), (QStringList{u"openChannel"_s, u"unfollow"_s}));
    // The spy is connected before choose(). Its wait() counts only signals that arrive after it is
    // called, so unfollowed has to come from the event loop and not from within choose().
    QSignalSpy unfollowed(&menu, &FollowMenuModel::unfollowed);
    menu.choose(u"unfollow"_s);
    QVERIFY(unfollowed.wait());
  }

  // ---- the rules beneath ----

  // Members of the wrong type read as absent.
  void badMembers()
  {
    // Each member has a type its reader does not take: a number for a text, an array for an
    // object, an object for a text, a text for a bool, and null for a name. "true" in quotes
    // therefore does not make a bot.
    const profile::PersonFacts p = profile::personFacts({{"bio", 12},
                                                         {"resume", QJsonArray{1}},
                                                         {"verified", QJsonObject{{"a", 1}}},
                                                         {"is_bot", "true"},
                                                         {"display_name", QJsonValue::Null}});
    QCOMPARE(p.bio, QString());
    QVERIFY(!p.resume);
    QCOMPARE(p.verified, QString());
    QVERIFY(!p.bot);
    // A name that is not a text falls back to the local name, as a missing one does.
    QCOMPARE(profile::personTitle(QJsonObject{{"display_name", 3}}, u"Local"_s), u"Local"_s);
    // The good case beside the bad one: an object is accepted, so the array above is turned down
    // for its type.
    QVERIFY(profile::personFacts({{"resume", QJsonObject{{"title", "x"}}}}).resume);
  }

  // A channel record that is no object: no channel (the counts stay 0).
  void badChannel()
  {
    SignedInWindow w;
    InfoWorld info(w.world);
    seedPeople(w, info);
    // Valid JSON with status 200, so the request itself succeeds and only the shape is wrong.
    // Loading must still end, with room 0 as if there were no channel.
    w.server.once("GET", u"/api/v1/users/46/channel"_s, TestResponse::json(200, QJsonArray{1}));
    auto m = personModel(w, kMina);
    QVERIFY(w.waitUntil([&] { return !m->waiting(); }));
    QCOMPARE(m->roomIdValue(), 0.0);
    QCOMPARE(m->posts(), 0.0);
  }

  void postsTabs_data()
  {
    QTest::addColumn<bool>("replies");
    QTest::addColumn<bool>("hideReposts");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<double>("width");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("opened");
    QTest::addColumn<bool>("scrolls");
    const QStringList four{u"posts"_s, u"replies"_s, u"reposts"_s, u"media"_s};
    // With four tabs, 600 leaves 150 for each and the bar stands still, while 300 leaves 75 and it
    // scrolls.
    QTest::newRow("600: fixed") << true << false << QString() << 600.0 << four << 0 << false;
    QTest::newRow("300: scrolls") << true << false << QString() << 300.0 << four << 0 << true;
    QTest::newRow("2000 counts as 640")
        << true << false << u"media"_s << 2000.0 << four << 3 << false;
    QTest::newRow("replies without Replies")
        << false << false << u"replies"_s << 600.0
        << QStringList{u"posts"_s, u"reposts"_s, u"media"_s} << 0 << false;
    QTest::newRow("unknown key") << true << false << u"likes"_s << 600.0 << four << 0 << false;
    // With replies off and reposts hidden, "media" moves from index 3 to index 1. The opened index
    // therefore has to be looked up in the list that is really shown.
    QTest::newRow("community") << false << true << u"media"_s << 600.0
                               << QStringList{u"posts"_s, u"media"_s} << 1 << false;
  }
  void postsTabs()
  {
    QFETCH(bool, replies);
    QFETCH(bool, hideReposts);
    QFETCH(QString, initial);
    QFETCH(double, width);
    QFETCH(QStringList, keys);
    QFETCH(int, opened);
    QFETCH(bool, scrolls);
    const QStringList got = profile::postsTabs(replies, hideReposts);
    QCOMPARE(got, keys);
    // A key that is not in the list opens index 0. That covers both an unknown key such as "likes"
    // and "replies" where that tab is left out.
    QCOMPARE(profile::initialTab(got, initial), opened);
    QCOMPARE(profile::tabBarScrolls(width, int(got.size())), scrolls);
  }

  // Only the Posts tab takes live posts, and only those of its own room.
  void livePostsOfTheRoomOnly()
  {
    SignedInWindow w;
    ExploreWorld explore(w.world);
    explore.addRoom({{"id", kMinaChannel}, {"name", "Mina"}, {"personal_of", kMina}}, true);
    explore.addRoom({{"id", 81}, {"name", "Other"}}, true);
    await(w.repo()->refreshRooms());
    // Room, tab and the acceptance of new posts are set before attach(), so the first request
    // already carries them; the query is checked below.
    PostTimeline posts;
    posts.setFeed(u"room"_s);
    posts.setRoomIdValue(double(kMinaChannel));
    posts.setRoomTab(u"posts"_s);
    posts.setAcceptsNew(true);
    posts.attach(w.scope);
    QVERIFY(w.waitUntil([&] { return !posts.rows()->loading(); }));
    QVERIFY(w.server.waitForRequest("GET", u"/api/v1/explore/rooms/80/posts"_s));
    QCOMPARE(w.server.requestsTo("GET", u"/api/v1/explore/rooms/80/posts"_s)
                 .last()
                 .query.queryItemValue(u"tab"_s),
             u"posts"_s);
    // A post of room 81 while the timeline shows room 80: it must not raise the count of fresh
    // posts.
    emit w.repo()->feedPost(
        FeedPost{.room = 81, .seq = 4, .roomName = u"Other"_s, .roomAvatar = {}});
    QCOMPARE(posts.rows()->freshCount(), 0);
    emit w.repo()->feedPost(
        FeedPost{.room = kMinaChannel, .seq = 9, .roomName = u"Mina"_s, .roomAvatar = {}});
    // The count is 1 with no wait after the signal, so delivery needs no turn of the event loop.
    // That also makes the 0 above a real refusal and not a check made too early.
    QCOMPARE(posts.rows()->freshCount(), 1);
  }

  // The short form, with a fitting rule by characters (30 a line).
  void bioShortByRule_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("folded");
    QTest::addColumn<QString>("shortForm");
    const auto line = [](int n) { return QString(n, u'a'); };
    QTest::newRow("fits, one break") << u"Hello\nthere"_s << false << QString();
    // The first line with its break is 12 characters and the 18 letters after it end at 30, where
    // the second break stands. The whole text takes three lines and must fold; up to that break it
    // takes two, and 18 + 7 leaves room for the link.
    QTest::newRow("second break at 30")
        << (u"hello world\n"_s + QString(18, u'x') + u"\nand the rest of it"_s) << true
        << QString();
    // The text has 62 characters and needs three lines. With the link 53 would fit, but that falls
    // inside "eleven", so the cut has to go back to a space, such as the one at 48 after "ten".
    QTest::newRow("cut at a space past 0.6 lo")
        << (u"one two three four five six seven eight nine ten eleven twelve"_s) << true
        << QString();
    // No space to go back to, so the cut falls at the longest length that fits, 53.
    QTest::newRow("over 120, no space") << line(130) << true << line(53);
  }
  void bioShortByRule()
  {
    QFETCH(QString, text);
    QFETCH(bool, folded);
    QFETCH(QString, shortForm);
    // 30 characters a line; the link takes 7 ("… more").
    const auto fits = [](const QString& t, bool more) {
      int lines = 0;
      for (const QString& l : t.split(u'\n'))
        lines += std::max<qsizetype>(1, (l.size() + 29) / 30);
      if (more) {
        const qsizetype last = t.split(u'\n').last().size() % 30;
        if (last == 0 || last + 7 > 30)
          ++lines;
      }
      return lines <= 2;
    };
    // An empty optional means that the text is shown whole; a value is the start to show before
    // the link.
    const std::optional<QString> got = profile::bioShortForm(text, fits);
    QCOMPARE(got.has_value(), folded);
    if (!folded)
      return;
    QVERIFY(fits(*got, true));
    // The QByteArray on one side makes this compare the texts of the tags and not two pointers.
    if (QTest::currentDataTag() == QByteArray("second break at 30"))
      QVERIFY(got->size() <= 30);
    if (QTest::currentDataTag() == QByteArray("cut at a space past 0.6 lo")) {
      // Ends at a word's end, never inside one.
      QVERIFY(text.startsWith(*got));
      // Looks at the first character that was cut off. The index is within the text because the
      // whole text does not fit two lines, so a form that fits is shorter.
      QVERIFY(text.at(got->size()).isSpace());
    }
    if (!shortForm.isEmpty())
      QCOMPARE(*got, shortForm);
  }

  // Laid out in the real fonts: a short bio stays whole, a long one (Persian too) folds to a
  // start that fits two lines with the link, and takes few trial layouts.
  void bioShortLaidOut_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<bool>("folded");
    QTest::newRow("short") << u"Designer in Tehran"_s << false << false;
    // Eight times 41 characters makes 328, far more than two lines of 320 pixels at this size can
    // hold.
    QTest::newRow("long") << QString(u"Painter of small things and large skies. "_s).repeated(8)
                          << false << true;
    QTest::newRow("persian")
        << QString(
               u"طراح رابط کاربری و عاشق کوه و سفر در جاده‌های شمال. "_s)
               .repeated(6)
        << true << true;
  }
  void bioShortLaidOut()
  {
    QFETCH(QString, text);
    QFETCH(bool, rtl);
    QFETCH(bool, folded);
    const QString more = rtl ? u"ادامه"_s : u"more"_s;
    const profile::BioLayout layout(bioFont(15, 400), bioFont(15, 600), 320,
                                    rtl ? Qt::RightToLeft : Qt::LeftToRight, more);
    // bioShortForm() takes the fitting rule as a function, so the same search that ran on counted
    // characters above runs here on measured text.
    const std::optional<QString> got = profile::bioShortForm(
        text, [&](const QString& t, bool withMore) { return layout.fits(t, withMore); });
    QCOMPARE(got.has_value(), folded);
    // Read before the fits() call below, which asks for one more layout that is not part of the
    // search.
    QVERIFY(layout.layouts() <= 9);
    if (got) {
      QVERIFY(!got->isEmpty());
      QVERIFY(text.startsWith(*got));
      QVERIFY(layout.fits(*got, true));
      // A space left at the end would stand between the text and the link.
      QVERIFY(!got->endsWith(u' '));
    }
  }
};

// Supplies main(). The moc file is included after it because the class with Q_OBJECT is defined in
// this source file and not in a header.
QTEST_MAIN(TestPersonProfile)
#include "tst_person_profile.moc"
