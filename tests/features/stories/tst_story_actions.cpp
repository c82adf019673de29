// The stories strip and the viewer's actions on a signed-in window against the loopback
// server: which circles the strip shows and what tapping them opens; replies and reactions
// (what reaches the author's direct chat, the thumbnail, closing meanwhile, failures); the
// viewers of one's own story, its deletion and its removal from a highlight. Part of the
// views' program (tst_story_viewer_views.cpp), which runs these first.

#include "await.h"
#include "features/explore/explore_news.h"
#include "features/explore/explore_seen.h"
#include "features/media/fake_video_controller.h"
#include "features/stories/qml/stories_strip_model.h"
#include "features/stories/qml/story_viewer_model.h"
#include "features/stories/qml/story_viewers_model.h"
#include "features/stories/stories.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "story_requests.h"
#include "support/signed_in_window.h"
#include "support/worlds/social_world.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

// The signed-in account, which owns the "mine" circle. The stripTaps rows spell the same id out as
// 42 in "viewer 42 0/1", so the two have to agree.
constexpr qint64 kMe = SignedInWindow::kMe;
// The usual author of someone else's stories. Expected circle keys such as "user-46:g" repeat the
// number as text, so a change here has to be carried into those strings.
constexpr qint64 kAuthor = 46;

// A plain picture of 300 by 200. The size matters: replies() expects the thumbnail made from it to
// be 120 by 80, which is 0.4 of each side, so another size or shape here changes that expectation.
QByteArray actionPng()
{
  QImage image(300, 200, QImage::Format_RGB32);
  image.fill(QColor(40, 120, 200));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

/// A window with a social server, the toast host and a viewer on `groups`.
struct ActionsRig
{
  // Server answers and overrides are put in place here, before open() builds a viewer. A test that
  // wants an endpoint to fail registers its own answer after this and before the action it checks.
  explicit ActionsRig(WindowOptions options = {})
      : w(options)
      , requests(w)
      , social(w.server, {.myId = options.me})
  {
    w.scope.read(toastsProvider).addHost();
    // Videos play on players that fetch nothing.
    w.scope.override(videoControllerFactoryProvider,
                     std::make_unique<VideoControllerFactory>(VideoControllerFactory{
                         [](const QUrl&) -> std::unique_ptr<VideoController> {
                           // Each player asked for is a new fake, so playing a story never touches
                           // the server. That lets replies() demand that no request at all was
                           // made for the clip.
                           return std::make_unique<FakeVideoController>();
                         }}));
    // The one picture this rig serves. Nothing is registered for /media/gone.png, which the row
    // about a picture that is not there relies on.
    w.server.reply("GET", u"/media/pic.png"_s,
                   TestResponse{.status = 200,
                                .headers = {{"Content-Type", "image/png"}},
                                .body = actionPng()});
    w.repo();
  }

  /// Opens the viewer on `groups` from the first.
  StoryViewerModel& open(QList<StoryGroup> groups,
                         std::optional<StoryHighlight> highlight = std::nullopt)
  {
    // A second call destroys the viewer of the first, so a reference returned earlier is dead from
    // here on. A test that opens twice has to go on with the new reference or with the `viewer`
    // member.
    viewer = std::make_unique<StoryViewerModel>();
    viewer->attach(w.scope);
    viewer->setUp(std::move(groups), 0, std::move(highlight));
    viewer->open();
    return *viewer;
  }
  QString toast() { return w.scope.read(toastsProvider).message(); }
  /// The story member of the messages posted to any room, oldest first.
  QList<QJsonObject> replies() const
  {
    // Each entry is the whole posted body, so callers read "body" directly and take the thumbnail
    // and caption from its "story" object. Asking for the /messages ending keeps out the POST to
    // /api/v1/rooms/dm, which opens the chat and carries no text.
    QList<QJsonObject> out;
    for (const TestRequest& r : w.server.requests())
      if (r.method == "POST" && r.path.startsWith(u"/api/v1/rooms/"_s) &&
          r.path.endsWith(u"/messages"_s))
        out << r.jsonObject();
    return out;
  }
  /// The route on top of the root navigator, when it is named `name`.
  NavRoute* top(const QString& name)
  {
    // Null both when the navigator is empty and when another route is on top, so the result serves
    // as a condition in waitUntil and in a chain of ifs.
    NavRoute* route = w.navigator().top();
    return route && route->name() == name ? route : nullptr;
  }

  // The order of these members counts. `requests` and `social` are built from `w`, so it has to
  // come first, and destruction runs backwards, so the viewer goes before the window whose scope
  // it is attached to.
  SignedInWindow w;
  RequestsLand requests;
  SocialWorld social;
  std::unique_ptr<StoryViewerModel> viewer;
};

// With the defaults the item has neither a type nor an address, which is what the tests here use
// as a text story. The id is the one the server sees in its paths, so it has to match the record
// added there when the test reads the server's state afterwards.
StoryItem story(qint64 id, QString mime = {}, std::optional<QString> url = std::nullopt)
{
  StoryItem s;
  s.id = id;
  s.mime = std::move(mime);
  s.url = std::move(url);
  s.createdAt = QDateTime::currentDateTimeUtc();
  return s;
}

StoryGroup authorGroup(QList<StoryItem> stories, qint64 author = kAuthor)
{
  return StoryGroup::of(author, u"Nima"_s, std::move(stories));
}

/// The strip's circles as "key:ring" words: "-" no ring, "g" the gradient, "s" the seen grey;
/// "+" a plus badge, "n" the news badge.
QStringList circlesOf(const StoriesStripModel& strip)
{
  // Reads like "mine:g+" for one's own circle with a gradient and the plus, or "news-101:gn" for a
  // room with new posts. `unseen` counts only when there are stories; without them the ring is "-"
  // whatever it says. The cast is there because circles() is called on a non-const strip.
  QStringList out;
  for (const StoryCircle& c : const_cast<StoriesStripModel&>(strip).circles()->circles())
    out << c.key + u':' + (c.hasStories ? (c.unseen ? u"g"_s : u"s"_s) : u"-"_s) +
               (c.plusBadge ? u"+"_s : QString()) + (c.newsBadge ? u"n"_s : QString());
  return out;
}

// The story as the server's JSON has it, while story() makes the client's item. It is unseen
// unless told otherwise, so an author added with the default gets the gradient ring.
QJsonObject storyRecord(qint64 id, bool seen = false)
{
  return {{"id", id}, {"seen", seen}, {"mime", "text/plain"}};
}

} // namespace

// Qt Test pairs a slot with the slot of the same name ending in _data and runs it once for each
// row. Tests that need a window build their own ActionsRig, so stored messages, toasts and request
// counts start afresh in every row. Most results arrive through the event loop, hence waitUntil; a
// plain compare straight after a call means the effect has to be there at once. The .moc include
// at the end is needed because the class is declared in a source file.
class TestStoryActions : public QObject
{
  Q_OBJECT

private slots:
  // ---- the strip ----

  void stripCircles_data()
  {
    // `authors` and `seen` run in parallel: entry i describes one story. An author named twice
    // gets two stories in one group, so {46, 46} with {true, false} is a single circle that still
    // has something new.
    QTest::addColumn<QList<qint64>>("authors");
    QTest::addColumn<QList<bool>>("seen");
    QTest::addColumn<QStringList>("circles");
    QTest::addColumn<bool>("hint");
    QTest::newRow("an empty feed")
        << QList<qint64>{} << QList<bool>{} << QStringList{u"mine:-+"_s} << true;
    // The story is marked seen and the ring is still the gradient: one's own circle does not turn
    // grey as other authors' circles do.
    QTest::newRow("one's own stories only")
        << QList<qint64>{kMe} << QList<bool>{true} << QStringList{u"mine:g+"_s} << false;
    QTest::newRow("all seen: grey") << QList<qint64>{46} << QList<bool>{true}
                                    << QStringList{u"mine:-+"_s, u"user-46:s"_s} << false;
    QTest::newRow("one new: the gradient") << QList<qint64>{46, 46} << QList<bool>{true, false}
                                           << QStringList{u"mine:-+"_s, u"user-46:g"_s} << false;
    // The feed has 47, 42, 46. One's own group moves to the front and the others keep their order,
    // giving mine, 47, 46.
    QTest::newRow("own group first, others in feed order")
        << QList<qint64>{47, kMe, 46} << QList<bool>{false, false, true}
        << QStringList{u"mine:g+"_s, u"user-47:g"_s, u"user-46:s"_s} << false;
  }

  void stripCircles()
  {
    QFETCH(QList<qint64>, authors);
    QFETCH(QList<bool>, seen);
    QFETCH(QStringList, circles);
    QFETCH(bool, hint);
    ActionsRig rig;
    QHash<qint64, QList<QJsonObject>> stories;
    // The hash gives no dependable order, so the first appearance of each author is kept apart
    // here. The groups have to reach the server in that order for the row about feed order to mean
    // anything.
    QList<qint64> order;
    for (int i = 0; i < authors.size(); ++i) {
      // Has to come before the line that adds the story: the index operator creates the entry,
      // after which every author would look known and `order` would stay empty.
      if (!stories.contains(authors.at(i)))
        order << authors.at(i);
      stories[authors.at(i)] << storyRecord(100 + i, seen.at(i));
    }
    for (const qint64 author : order)
      rig.social.addGroup({{"user_id", author}, {"name", u"User %1"_s.arg(author)}},
                          stories.value(author));
    StoriesNotifier& feed = rig.w.scope.read(storiesProvider);
    // The strip is attached only after the feed has a value, so its circles can be compared at
    // once, without waiting for a change.
    QVERIFY(rig.w.waitUntil([&] { return feed.value().has_value(); }));
    StoriesStripModel strip;
    strip.attach(rig.w.scope);
    QVERIFY(strip.shown());
    QCOMPARE(circlesOf(strip), circles);
    QCOMPARE(strip.hint(), hint);
    QCOMPARE(strip.circles()->circles().first().label, u"My story"_s);
  }

  void stripHidesForGuests()
  {
    ActionsRig rig;
    StoriesStripModel strip;
    strip.attach(rig.w.scope);
    QVERIFY(strip.shown());
    // The profile is copied, changed and handed back through the notifier while the strip is
    // attached. The strip has to follow the session by itself; nothing attaches it again.
    SessionNotifier& session = rig.w.scope.read(sessionProvider);
    Profile guest = session.session()->profile;
    guest.isGuest = true;
    session.updateProfile(guest);
    QVERIFY(rig.w.waitUntil([&] { return !strip.shown(); }));
    QCOMPARE(strip.circles()->rowCount(), 0);
  }

  void stripPersian()
  {
    ActionsRig rig({.language = u"fa"_s});
    // There is no wait for the feed here: the "mine" circle and its label have to be present as
    // soon as the strip is attached.
    StoriesStripModel strip;
    strip.attach(rig.w.scope);
    QCOMPARE(strip.circles()->circles().first().label, u"استوری من"_s);
  }

  void stripTaps_data()
  {
    QTest::addColumn<bool>("own");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("longPress");
    // What ends up on top: "editor", or "viewer" with the user id of the group opened, its index
    // and the number of groups. Empty means that no such route was opened.
    QTest::addColumn<QString>("opens");
    QTest::newRow("no own stories: the editor") << false << u"mine"_s << false << u"editor"_s;
    QTest::newRow("own stories: they play") << true << u"mine"_s << false << u"viewer 42 0/1"_s;
    QTest::newRow("own stories, long press: the editor")
        << true << u"mine"_s << true << u"editor"_s;
    // One's own group is not among those handed to the viewer: 46, 47 and 48 make three, and 48 is
    // at index 2. Tapping one's own circle gives a list of one instead, hence "0/1" in the row
    // above.
    QTest::newRow("the third author: index 2 of the others")
        << true << u"user-48"_s << false << u"viewer 48 2/3"_s;
    QTest::newRow("an author's long press: nothing") << true << u"user-46"_s << true << u""_s;
    QTest::newRow("an unknown key: nothing") << true << u"user-99"_s << false << u""_s;
  }

  void stripTaps()
  {
    QFETCH(bool, own);
    QFETCH(QString, key);
    QFETCH(bool, longPress);
    QFETCH(QString, opens);
    ActionsRig rig;
    if (own)
      rig.social.addGroup({{"user_id", kMe}}, {storyRecord(1)});
    for (const qint64 author : {46, 47, 48})
      rig.social.addGroup({{"user_id", author}}, {storyRecord(author * 10)});
    StoriesNotifier& feed = rig.w.scope.read(storiesProvider);
    QVERIFY(rig.w.waitUntil([&] { return feed.value().has_value(); }));
    StoriesStripModel strip;
    strip.attach(rig.w.scope);
    if (longPress)
      strip.longPress(key);
    else
      strip.tap(key);
    // Looked at right after the tap with no wait, so the route has to be pushed within the call.
    // The input is copied out before the route is closed.
    QString opened;
    if (NavRoute* route = rig.top(u"storyViewer"_s)) {
      const auto input = route->value(u"input"_s).value<StoryViewerInput>();
      opened = u"viewer %1 %2/%3"_s.arg(input.groups.at(input.initialGroup).userId)
                   .arg(input.initialGroup)
                   .arg(input.groups.size());
      route->close();
    } else if (NavRoute* editor = rig.top(u"storyEditor"_s)) {
      opened = u"editor"_s;
      editor->close();
    }
    QCOMPARE(opened, opens);
  }

  void newsRooms()
  {
    // A followed community with new posts: a circle after the authors; a tap marks it seen
    // and goes to its page in place of the current address.
    ActionsRig rig;
    rig.social.addGroup({{"user_id", kAuthor}}, {storyRecord(5)});
    rig.w.world.addRoom({{"id", 101},
                         {"type", "community"},
                         {"name", "Hikers"},
                         {"feed_only", true},
                         {"avatar_url", "/media/hikers.png"}});
    // Three posts come before anything is new, and the wait below for seenOf to reach 3 fixes that
    // starting point. Only then is a fourth pushed, so it counts as the one piece of news, and the
    // tap has to move the mark from 3 to 4.
    rig.w.world.addSilentMessages(101, 3);
    ExploreNews& news = rig.w.scope.read(exploreNewsProvider);
    ExploreSeen& seen = rig.w.scope.read(exploreSeenProvider);
    QVERIFY(rig.w.waitUntil([&] { return seen.seenOf(101) == 3; }));
    rig.w.world.pushMessage(101, {{"author_id", 9}, {"body", "new"}});
    QVERIFY(rig.w.waitUntil([&] { return news.count() == 1; }));
    StoriesNotifier& feed = rig.w.scope.read(storiesProvider);
    QVERIFY(rig.w.waitUntil([&] { return feed.value().has_value(); }));

    StoriesStripModel strip;
    strip.attach(rig.w.scope);
    QCOMPARE(circlesOf(strip), (QStringList{u"mine:-+"_s, u"user-46:g"_s, u"news-101:gn"_s}));
    const StoryCircle news101 = strip.circles()->circles().last();
    QCOMPARE(news101.label, u"Hikers"_s);
    QCOMPARE(news101.avatarUrl, rig.w.base() + u"/media/hikers.png"_s);
    QVERIFY(!strip.hint());

    // Starts from an address without "101" in it, so finding the number there later proves that
    // the tap navigated.
    rig.w.router().commit(u"/"_s);
    strip.tap(u"news-101"_s);
    // The mark moves within the tap itself, while the navigation and the removal of the circle are
    // waited for.
    QCOMPARE(seen.seenOf(101), 4);
    QVERIFY(rig.w.waitUntil([&] { return rig.w.router().location().contains(u"101"_s); }));
    // Seen: the circle goes.
    QVERIFY(rig.w.waitUntil([&] { return strip.circles()->rowCount() == 2; }));
  }

  void newsCircleOfADirectChat()
  {
    // The room carries both its own name and picture and those of the peer, all different. For a
    // "dm" the peer's have to win, and the path /u/leila.png gets the server's base put before it.
    db::Room room;
    room.id = 7;
    room.type = u"dm"_s;
    room.name = u"ignored"_s;
    room.peerName = u"Leila"_s;
    room.peerAvatarUrl = u"/u/leila.png"_s;
    room.avatarUrl = u"/r/room.png"_s;
    const std::unique_ptr<S> s = lookupS(QLocale(u"en"_s));
    const StoryCircle circle = newsCircle(room, *s, u"http://s.example"_s);
    QCOMPARE(circle.key, u"news-7"_s);
    QCOMPARE(circle.label, u"Leila"_s);
    QCOMPARE(circle.avatarUrl, u"http://s.example/u/leila.png"_s);
    QVERIFY(circle.newsBadge && circle.unseen && circle.hasStories && !circle.plusBadge);
  }

  void stripFollowsTheFeed()
  {
    // A new story of an author turns up on the next load, and a story seen in the viewer
    // greys its ring without one.
    ActionsRig rig;
    StoriesNotifier& feed = rig.w.scope.read(storiesProvider);
    QVERIFY(rig.w.waitUntil([&] { return feed.value().has_value(); }));
    StoriesStripModel strip;
    strip.attach(rig.w.scope);
    QCOMPARE(circlesOf(strip), QStringList{u"mine:-+"_s});
    // Added on the server alone; the strip, already attached, learns of it through the refresh
    // below. The ring then turns grey from markSeen with no further load.
    rig.social.addGroup({{"user_id", kAuthor}}, {storyRecord(5)});
    await(feed.refresh());
    QVERIFY(rig.w.waitUntil([&] { return strip.circles()->rowCount() == 2; }));
    QCOMPARE(circlesOf(strip).last(), u"user-46:g"_s);
    feed.markSeen(5);
    QVERIFY(rig.w.waitUntil([&] { return circlesOf(strip).last() == u"user-46:s"_s; }));
  }

  // ---- replies ----

  void replies_data()
  {
    QTest::addColumn<QString>("mime");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<QString>("caption");
    // The expected thumbnail. Where it repeats the preview it has to match character for
    // character, since the preview is passed on unchanged; empty means that the key is absent from
    // the message.
    QTest::addColumn<QString>("thumb");
    QTest::addColumn<bool>("video");
    // "jpeg": a data address of a JPEG made from the picture.
    QTest::newRow("a text story, no preview")
        << QString() << QString() << QString() << QString() << QString() << false;
    QTest::newRow("a text story's preview")
        << QString() << QString() << u"data:image/png;base64,AA=="_s << u"Hello"_s
        << u"data:image/png;base64,AA=="_s << false;
    QTest::newRow("a video: no download, its preview")
        << u"video/mp4"_s << u"/media/clip.mp4"_s << u"data:image/png;base64,BB=="_s << QString()
        << u"data:image/png;base64,BB=="_s << true;
    QTest::newRow("a video without a preview")
        << u"video/mp4"_s << u"/media/clip.mp4"_s << QString() << QString() << QString() << true;
    QTest::newRow("a picture: a JPEG of it")
        << u"image/png"_s << u"/media/pic.png"_s << u"data:image/png;base64,CC=="_s << u"Sea"_s
        << u"jpeg"_s << false;
    QTest::newRow("a picture that is not there: the preview")
        << u"image/png"_s << u"/media/gone.png"_s << u"data:image/png;base64,DD=="_s << QString()
        << u"data:image/png;base64,DD=="_s << false;
    QTest::newRow("a picture not on http: the preview")
        << u"image/png"_s << u"file:///etc/passwd"_s << u"data:image/png;base64,EE=="_s << QString()
        << u"data:image/png;base64,EE=="_s << false;
  }

  void replies()
  {
    QFETCH(QString, mime);
    QFETCH(QString, url);
    QFETCH(QString, preview);
    QFETCH(QString, caption);
    QFETCH(QString, thumb);
    QFETCH(bool, video);
    ActionsRig rig;
    StoryItem s = story(7, mime);
    // A path is completed with the address of the loopback server, which is known only once the
    // rig exists, so the rows cannot hold it. A full address, like the one with the file scheme,
    // goes in as it is.
    if (!url.isEmpty())
      s.url = url.startsWith(u'/') ? rig.w.base() + url : url;
    if (!preview.isEmpty())
      s.preview = preview;
    s.caption = caption;
    StoryViewerModel& viewer = rig.open({authorGroup({s})});
    // Typing is turned on first so that its end on sending can be seen.
    viewer.setTyping(true);
    viewer.setReplyText(u"  hi "_s);
    viewer.submitReply();
    // The field empties and typing ends at once; the story stays paused while it goes.
    QCOMPARE(viewer.replyText(), QString());
    QVERIFY(!viewer.typing());
    QVERIFY(viewer.sending());
    QVERIFY(!viewer.progressRunning());
    QVERIFY(rig.w.waitUntil([&] { return !viewer.sending(); }));
    QCOMPARE(rig.toast(), u"Sent"_s);
    const QList<QJsonObject> sent = rig.replies();
    QCOMPARE(sent.size(), 1);
    // The spaces around the text are posted as typed. Blank text is refused, as
    // blankRepliesSendNothing shows, but text with something in it is not trimmed.
    QCOMPARE(sent.first().value("body").toString(), u"  hi "_s);
    const QJsonObject ref = sent.first().value("story").toObject();
    QCOMPARE(ref.value("id").toInteger(), 7);
    // The key is left out for anything but a video; it is not sent as false. The caption follows
    // the same rule and is absent when empty.
    QCOMPARE(ref.contains("video"), video);
    if (video)
      QCOMPARE(ref.value("video"), QJsonValue(true));
    QCOMPARE(ref.contains("caption"), !caption.isEmpty());
    QCOMPARE(ref.value("caption").toString(), caption);
    if (thumb == u"jpeg") {
      const QString data = ref.value("thumb").toString();
      QVERIFY2(data.startsWith(u"data:image/jpeg;base64,"_s), qPrintable(data.left(40)));
      // 23 is the length of "data:image/jpeg;base64,": 5 for "data:", 10 for "image/jpeg" and 8
      // for ";base64,". What follows is the picture itself.
      const QImage picture =
          QImage::fromData(QByteArray::fromBase64(data.mid(23).toLatin1()), "JPEG");
      QCOMPARE(picture.size(), QSize(120, 80));
    } else {
      QCOMPARE(ref.contains("thumb"), !thumb.isEmpty());
      QCOMPARE(ref.value("thumb").toString(), thumb);
    }
    // Covers the whole run, so neither the thumbnail nor the player may have asked for the clip.
    QVERIFY(rig.w.server.requestsTo("GET", u"/media/clip.mp4"_s).isEmpty());
    // To the author's direct chat, and stored there.
    QCOMPARE(rig.w.server.requestsTo("POST", u"/api/v1/rooms/dm"_s).size(), 1);
    QCOMPARE(rig.w.server.requestsTo("POST", u"/api/v1/rooms/dm"_s)
                 .first()
                 .jsonObject()
                 .value("user_id")
                 .toInteger(),
             kAuthor);
  }

  void blankRepliesSendNothing_data()
  {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("spaces") << u"   "_s;
    QTest::newRow("a line break and a tab") << u"\n\t"_s;
  }

  void blankRepliesSendNothing()
  {
    QFETCH(QString, text);
    ActionsRig rig;
    StoryViewerModel& viewer = rig.open({authorGroup({story(7)})});
    viewer.setTyping(true);
    viewer.setReplyText(text);
    viewer.submitReply();
    // A refused blank reply leaves everything as it was: the text stays in the field and typing
    // goes on, unlike a real reply, which clears both at once.
    QCOMPARE(viewer.replyText(), text);
    QVERIFY(viewer.typing());
    QVERIFY(!viewer.sending());
    // Calls the send directly, past submitReply, so the check for blank text has to hold there
    // too. Not even the direct chat may be opened.
    await(viewer.sendReply(text));
    QVERIFY(rig.replies().isEmpty());
    QVERIFY(rig.w.server.requestsTo("POST", u"/api/v1/rooms/dm"_s).isEmpty());
  }

  void aReaction()
  {
    ActionsRig rig;
    // The server has to know story 7, since the reaction is recorded as a view of it and read back
    // from there below.
    rig.social.addGroup({{"user_id", kAuthor}}, {storyRecord(7)});
    StoryViewerModel& viewer = rig.open({authorGroup({story(7)})});
    viewer.setTyping(true);
    viewer.react(u"🔥"_s);
    QVERIFY(viewer.sending());
    // Inert while one goes.
    viewer.react(u"😂"_s);
    QVERIFY(rig.w.waitUntil([&] { return !viewer.sending(); }));
    QVERIFY(!viewer.typing());
    QList<QString> reactions;
    // Views without a reaction are passed over, so merely having seen the story does not count.
    // One entry has to remain: the second emoji came while the first was being sent and is
    // dropped, not queued.
    for (const SocialWorld::View& v : rig.social.views())
      if (v.storyId == 7 && !v.reaction.isEmpty())
        reactions << v.reaction;
    QCOMPARE(reactions, QList<QString>{u"🔥"_s});
    const QList<QJsonObject> sent = rig.replies();
    QCOMPARE(sent.size(), 1);
    // A reaction goes two ways: as a view of the story and as a message to the author whose text
    // is the emoji.
    QCOMPARE(sent.first().value("body").toString(), u"🔥"_s);
    QCOMPARE(rig.toast(), u"Sent"_s);
    QCOMPARE(StoryViewerModel::reactions(),
             (QStringList{u"❤️"_s, u"🔥"_s, u"😂"_s, u"😮"_s, u"😢"_s, u"👏"_s}));
  }

  void closedMeanwhile()
  {
    // The viewer closes while the reply goes: no toast, but the message is posted and stored.
    ActionsRig rig;
    StoryViewerModel& viewer = rig.open({authorGroup({story(7)})});
    viewer.setReplyText(u"later"_s);
    viewer.submitReply();
    viewer.close();
    // Destroys the model while its request may still be running, so the rest of the send must not
    // depend on it. The local `viewer` reference is dead from here.
    rig.viewer.reset();
    QVERIFY(rig.w.waitUntil([&] { return rig.replies().size() == 1; }));
    ChatRepository* repo = rig.w.repo();
    QVERIFY(rig.w.waitUntil([&] {
      // Asked again and again, because the row may be stored somewhat later than the server
      // records the request. The toast is compared only after that, when the send has had its
      // chance to show one.
      const auto rows = await(repo->db().messages().select({u"\"body\" = 'later'"_s, {}, {}}));
      return rows.size() == 1;
    }));
    QCOMPARE(rig.toast(), QString());
  }

  void foreignPicturesGetNoToken()
  {
    // The picture of a story on another host is fetched without the account's token.
    ActionsRig rig;
    // A second server on its own address stands for the foreign host. It keeps its own list of
    // requests, so what reached it can be checked apart from the account's server.
    TestServer other;
    QVERIFY(other.listen());
    other.reply("GET", u"/p.png"_s,
                TestResponse{.status = 200,
                             .headers = {{"Content-Type", "image/png"}},
                             .body = actionPng()});
    StoryViewerModel& viewer =
        rig.open({authorGroup({story(7, u"image/png"_s, other.url(u"/p.png"_s).toString())})});
    viewer.setReplyText(u"nice"_s);
    viewer.submitReply();
    QVERIFY(rig.w.waitUntil([&] { return !viewer.sending(); }));
    const QList<TestRequest> fetched = other.requestsTo("GET", u"/p.png"_s);
    QVERIFY(!fetched.isEmpty());
    for (const TestRequest& r : fetched)
      QVERIFY(!r.hasHeader("Authorization"));
    // Doing without the token does not cost the thumbnail: the foreign picture is still turned
    // into a JPEG.
    QVERIFY(rig.replies().first().value("story").toObject().value("thumb").toString().startsWith(
        u"data:image/jpeg;base64,"_s));
    // The account's own server gets it.
    viewer.setReplyText(u"again"_s);
    rig.open({authorGroup({story(8, u"image/png"_s, rig.w.base() + u"/media/pic.png"_s)})});
    rig.viewer->setReplyText(u"own"_s);
    rig.viewer->submitReply();
    // The second message is the reply "own". Its thumbnail is made from the picture, so once it
    // has been posted the download checked below has already happened.
    QVERIFY(rig.w.waitUntil([&] { return rig.replies().size() == 2; }));
    const QList<TestRequest> own = rig.w.server.requestsTo("GET", u"/media/pic.png"_s);
    QVERIFY(!own.isEmpty());
    QVERIFY(own.first().hasHeader("Authorization"));
  }

  void failedReplies_data()
  {
    QTest::addColumn<QString>("failing");
    QTest::addColumn<bool>("reaction");
    QTest::addColumn<QString>("typedMeanwhile");
    // What the field holds once the failure is known. The text comes back with its leading space,
    // but only into an empty field, so "new" typed meanwhile is not overwritten. A reaction has no
    // text to give back.
    QTest::addColumn<QString>("field");
    QTest::newRow("the message refused: the text back")
        << u"message"_s << false << QString() << u" hi there"_s;
    QTest::newRow("the chat refused: the text back")
        << u"chat"_s << false << QString() << u" hi there"_s;
    QTest::newRow("typed again meanwhile: kept") << u"message"_s << false << u"new"_s << u"new"_s;
    QTest::newRow("a reaction's view refused") << u"view"_s << true << QString() << QString();
    QTest::newRow("an error without a code") << u"bare"_s << false << QString() << u" hi there"_s;
  }

  void failedReplies()
  {
    QFETCH(QString, failing);
    QFETCH(bool, reaction);
    QFETCH(QString, typedMeanwhile);
    QFETCH(QString, field);
    ActionsRig rig;
    // `failing` picks the one step that is refused: posting the message, opening the chat or
    // recording the view. "bare" answers 500 with a body that is not JSON, so there is no error
    // code to read, and the user still gets the same toast.
    if (failing == u"message")
      rig.w.server.replyJson("POST", u"/api/v1/rooms/<id>/messages"_s, 403,
                             QJsonObject{{"error", QJsonObject{{"code", "forbidden"}}}});
    else if (failing == u"bare")
      rig.w.server.reply("POST", u"/api/v1/rooms/<id>/messages"_s,
                         TestResponse{.status = 500, .headers = {}, .body = "oops"});
    else if (failing == u"chat")
      rig.w.server.replyJson("POST", u"/api/v1/rooms/dm"_s, 403,
                             QJsonObject{{"error", QJsonObject{{"code", "forbidden"}}}});
    else
      rig.w.server.replyJson("POST", u"/api/v1/stories/<id>/view"_s, 403,
                             QJsonObject{{"error", QJsonObject{{"code", "forbidden"}}}});
    StoryViewerModel& viewer = rig.open({authorGroup({story(7)})});
    if (reaction) {
      viewer.react(u"👏"_s);
    } else {
      viewer.setReplyText(u" hi there"_s);
      viewer.submitReply();
      // Typed after submitReply has emptied the field and before the refusal arrives, which is
      // handled only in the wait below.
      if (!typedMeanwhile.isEmpty())
        viewer.setReplyText(typedMeanwhile);
    }
    QVERIFY(rig.w.waitUntil([&] { return !viewer.sending(); }));
    QCOMPARE(rig.toast(), u"Something went wrong"_s);
    QCOMPARE(viewer.replyText(), field);
    // The view is recorded before the message goes, so when it is refused the author gets no
    // message either.
    if (failing == u"view")
      QVERIFY(rig.replies().isEmpty());
    // The story goes on.
    QVERIFY(viewer.progressRunning());
  }

  // ---- the owner's actions ----

  void bottomBarForms_data()
  {
    QTest::addColumn<bool>("mine");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("views");
    QTest::newRow("one's own") << true << false << u"en"_s << u"12 views"_s;
    QTest::newRow("one's own in Persian") << true << false << u"fa"_s << u"۱۲ بازدید"_s;
    QTest::newRow("someone else's, open") << false << false << u"en"_s << u"12 views"_s;
    QTest::newRow("someone else's, closed") << false << true << u"en"_s << u"12 views"_s;
  }

  void bottomBarForms()
  {
    QFETCH(bool, mine);
    QFETCH(bool, ended);
    QFETCH(QString, language);
    QFETCH(QString, views);
    ActionsRig rig({.language = language});
    StoryItem s = story(7);
    s.views = 12;
    s.ended = ended;
    StoryViewerModel& viewer = rig.open({authorGroup({s}, mine ? kMe : kAuthor)});
    // The text for the count is the same whether the story is one's own, open or closed; only the
    // language changes it, and in Persian the digits too: 12 becomes ۱۲.
    QCOMPARE(viewer.mine(), mine);
    QCOMPARE(viewer.ended(), ended);
    QCOMPARE(viewer.viewsText(), views);
  }

  void viewersSheet_data()
  {
    QTest::addColumn<QString>("language");
    // An array is what the server returns; a null value stands for a failed fetch, which the test
    // turns into a 500.
    QTest::addColumn<QJsonValue>("reply");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("nobody, in Persian")
        << u"fa"_s << QJsonValue(QJsonArray{}) << u"۰ بازدید"_s << QStringList{};
    // A failure is not told apart from an empty list: the sheet still opens, with "0 views" and
    // the text for nobody.
    QTest::newRow("a failed fetch") << u"en"_s << QJsonValue() << u"0 views"_s << QStringList{};
    // Anything that is not text becomes empty: the number 5 as a name, a null reaction, a missing
    // picture. The entry is still kept and counted, and two viewers with the same name stay two
    // rows, hence "3 views".
    QTest::newRow("odd entries")
        << u"en"_s
        << QJsonValue(QJsonArray{QJsonObject{{"display_name", "Ali"},
                                             {"avatar_url", "/u/ali.png"},
                                             {"reaction", "🔥"}},
                                 QJsonObject{{"display_name", 5}, {"avatar_url", ""}},
                                 QJsonObject{{"display_name", "Ali"}, {"reaction", QJsonValue()}}})
        << u"3 views"_s << QStringList{u"Ali|/u/ali.png|🔥"_s, u"||"_s, u"Ali||"_s};
  }

  void viewersSheet()
  {
    QFETCH(QString, language);
    QFETCH(QJsonValue, reply);
    QFETCH(QString, heading);
    QFETCH(QStringList, rows);
    ActionsRig rig({.language = language});
    if (reply.isArray())
      rig.w.server.replyJson("GET", u"/api/v1/stories/7/viewers"_s, 200, reply);
    else
      rig.w.server.replyJson("GET", u"/api/v1/stories/7/viewers"_s, 500, QJsonObject{});
    StoryViewerModel& viewer = rig.open({authorGroup({story(7)}, kMe)});
    viewer.showViewers();
    QVERIFY(viewer.paused());
    QVERIFY(rig.w.waitUntil([&] { return rig.top(u"storyViewers"_s) != nullptr; }));
    NavRoute* sheet = rig.top(u"storyViewers"_s);
    // Read as soon as the route appears, so the sheet has to be pushed with its heading and rows
    // complete, after the fetch has ended.
    QCOMPARE(sheet->value(u"heading"_s).toString(), heading);
    QCOMPARE(sheet->value(u"emptyText"_s).toString(),
             language == u"fa" ? u"هنوز کسی ندیده"_s : u"Nobody has seen it yet"_s);
    auto* list = qobject_cast<StoryViewersModel*>(sheet->value(u"entries"_s).value<QObject*>());
    QVERIFY(list);
    QStringList shown;
    // The server's address is cut off so that the rows can be written as paths. The check after
    // the loop makes up for that by asking for a full address on the first row.
    for (const StoryViewersModel::Row& row : list->entries())
      shown << row.name + u'|' + QString(row.avatarUrl).remove(rig.w.base()) + u'|' + row.reaction;
    QCOMPARE(shown, rows);
    if (!rows.isEmpty())
      QVERIFY(list->entries().first().avatarUrl.startsWith(u"http"_s));
    // Leaving the sheet has to let the story run on, undoing the pause that showViewers set.
    rig.w.navigator().pop();
    QVERIFY(rig.w.waitUntil([&] { return !viewer.paused(); }));
  }

  void ownerActions_data()
  {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("toast");
    for (const QString& action : {u"delete"_s, u"unhighlight"_s}) {
      QTest::addRow("%s confirmed", qPrintable(action))
          << action << u"yes"_s << false << true << QString();
      QTest::addRow("%s cancelled", qPrintable(action))
          << action << u"no"_s << false << false << QString();
      QTest::addRow("%s dismissed", qPrintable(action))
          << action << u"none"_s << false << false << QString();
      // A failed request closes the viewer just as a successful one does; the toast and the
      // unchanged server state are what tell them apart.
      QTest::addRow("%s failed", qPrintable(action))
          << action << u"yes"_s << true << true << u"Something went wrong"_s;
    }
  }

  void ownerActions()
  {
    QFETCH(QString, action);
    QFETCH(QString, answer);
    QFETCH(bool, fails);
    QFETCH(bool, closes);
    QFETCH(QString, toast);
    ActionsRig rig;
    const bool highlight = action == u"unhighlight";
    rig.social.addGroup({{"user_id", kMe}}, {storyRecord(7)});
    // The highlight is made of stories 7 and 8, which are put into the archive first. It therefore
    // starts with a count of 2, and taking out story 7 leaves 1.
    rig.social.addArchived({{"id", 7}});
    rig.social.addArchived({{"id", 8}});
    rig.social.addHighlight({{"id", 700}, {"title", "Trips"}}, {7, 8});
    if (fails)
      rig.w.server.replyJson(
          "DELETE", highlight ? u"/api/v1/highlights/700/stories/7"_s : u"/api/v1/stories/7"_s, 500,
          QJsonObject{});
    StoryHighlight h;
    h.id = 700;
    h.userId = kMe;
    h.title = u"Trips"_s;
    StoryViewerModel& viewer =
        rig.open({authorGroup({story(7)}, kMe)}, highlight ? std::optional(h) : std::nullopt);
    StoriesNotifier& feed = rig.w.scope.read(storiesProvider);
    QVERIFY(rig.w.waitUntil([&] { return feed.value().has_value(); }));
    // Counted after the first load has come in, so that any further request for the feed can be
    // put down to the action.
    const int feedLoads = int(rig.w.server.requestsTo("GET", u"/api/v1/stories"_s).size());
    // Has to exist before the action starts, since a spy records only the signals sent after it
    // was made.
    QSignalSpy closing(&viewer, &StoryViewerModel::closeRequested);
    if (highlight)
      viewer.removeFromHighlight();
    else
      viewer.deleteStory();
    QVERIFY(viewer.paused());
    QVERIFY(rig.w.waitUntil([&] { return rig.top(u"storyConfirm"_s) != nullptr; }));
    NavRoute* ask = rig.top(u"storyConfirm"_s);
    QCOMPARE(ask->value(u"title"_s).toString(),
             highlight ? u"Remove from highlight"_s : u"Delete story"_s);
    // The confirmation answers through the result of its route. Only true goes ahead; false and a
    // pop without any result, as when the question is dismissed, both leave the story alone and
    // let it play on.
    if (answer == u"yes")
      rig.w.navigator().pop(true);
    else if (answer == u"no")
      rig.w.navigator().pop(false);
    else
      rig.w.navigator().pop();
    if (closes) {
      QVERIFY(rig.w.waitUntil([&] { return !closing.isEmpty(); }));
    } else {
      QVERIFY(rig.w.waitUntil([&] { return !viewer.paused(); }));
      QVERIFY(closing.isEmpty());
    }
    QCOMPARE(rig.toast(), toast);
    // Closing alone does not mean success, so the change is expected only when the request was not
    // made to fail.
    const bool done = closes && !fails;
    if (highlight) {
      QCOMPARE(int(rig.social.highlightRecord(700).value("count").toInt()), done ? 1 : 2);
    } else {
      QCOMPARE(!rig.social.hasStory(7), done);
      // A deletion reloads the feed, so the strip loses the story.
      QCOMPARE(int(rig.w.server.requestsTo("GET", u"/api/v1/stories"_s).size()),
               feedLoads + (done ? 1 : 0));
    }
  }

  void ownerActionsNeedOwnStories()
  {
    ActionsRig rig;
    // Story 7 belongs to kAuthor and no highlight is given, so all three actions have to return
    // without pausing the viewer or opening a route.
    StoryViewerModel& viewer = rig.open({authorGroup({story(7)})});
    viewer.deleteStory();
    viewer.showViewers();
    viewer.removeFromHighlight();
    QVERIFY(!viewer.paused());
    QCOMPARE(rig.w.navigator().top() ? rig.w.navigator().top()->name() : QString(), QString());
  }
};

// Takes the command line so that the program's usual test options apply here as well. The result
// is the number of failed tests, zero when all pass, for the caller to add to its own.
int runStoryActionsTests(int argc, char** argv)
{
  TestStoryActions test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_story_actions.moc"
