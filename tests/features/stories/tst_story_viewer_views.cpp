// The story viewer on screen, pushed on the window's root navigator: a framed text story, a
// captioned picture, a video with its strip and a highlight, at 700 and 1200 pixels, in both
// languages, light and dark (screenshots under the test output); Escape closes it.

#include "await.h"
#include "features/explore/explore_news.h"
#include "features/explore/explore_seen.h"
#include "features/media/fake_video_controller.h"
#include "features/stories/qml/stories_strip_model.h"
#include "features/stories/qml/story_viewer_model.h"
#include "features/stories/stories.h"
#include "kit/navigator.h"
#include "kit/toasts.h"
#include "support/signed_in_window.h"
#include "support/worlds/social_world.h"
#include "ui/view_shots.h"

#include <QBuffer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

// Paints a two-way gradient so that a stretched, cropped or mirrored picture is easy to tell in a
// screenshot. Red falls and blue rises down the image, green rises to the right. For 1080 by 1920
// the top-left pixel is (230, 120, 90) and the bottom-right one (81, 199, 209), so the channels
// stay within 0 to 255. Both sizes must be above zero for there to be any pixels.
QByteArray storyPng(int w, int h)
{
  QImage image(w, h, QImage::Format_RGB32);
  // The image starts with uninitialised pixels, so the loops have to cover the whole of it. The
  // products are taken before the division, which keeps the integer arithmetic from rounding the
  // slope down to nothing.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y, qRgb(230 - 150 * y / h, 120 + 80 * x / w, 90 + 120 * y / h));
  QByteArray bytes;
  // The buffer writes straight into `bytes`, so the encoded PNG is there to return without reading
  // it back.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Builds a story by hand, without the server. The tests pass an empty mime and url for a text
// story, whose words are then in `caption`; `style` carries the look as the JSON keys the viewer
// reads.
StoryItem storyWith(qint64 id, const QString& mime, const QString& url, const QString& caption,
                    const QJsonObject& style)
{
  StoryItem story;
  story.id = id;
  story.mime = mime;
  // Without an address the field keeps its default value instead of being assigned an empty
  // string.
  if (!url.isEmpty())
    story.url = url;
  story.caption = caption;
  story.style = style;
  // The story is dated an hour before the call, so its age on screen stays the same whenever the
  // tests run.
  story.createdAt = QDateTime::currentDateTimeUtc().addSecs(-3600);
  return story;
}

/// A window with the navigator's host over a page, as the application stacks them.
struct Host
{
  // Members are destroyed in reverse order, so the engine outlives the objects made from it. The
  // window would go before `object`, which is why the destructor takes the page out of it first.
  QQmlEngine engine;
  std::unique_ptr<QObject> object;
  QQuickWindow window;
  // A reference: the SignedInWindow has to be declared before the Host and outlive it. Its scope
  // and navigator carry over from one Host to the next, while the engine, page and window are new.
  SignedInWindow& w;

  /// `page`: what lies under the navigator's routes (QML, within a Column).
  Host(SignedInWindow& win, QSize size, const QByteArray& page = {})
      : w(win)
  {
    // The scope is attached before the page is created, since the page's objects and first
    // bindings are set up inside create().
    attachScope(&engine, &w.scope);
    engine.addImportPath(u"qrc:/"_s);
    QQmlComponent component(&engine);
    // `page` is pasted into the Column, and the NavigatorHost comes after it as a sibling, so
    // routes are drawn above the page. Mirroring is set on the root and inherited, which turns the
    // page and the routes together for a right-to-left language.
    component.setData("import QtQuick\nimport Quorel.Ui\nimport Quorel.Kit\n"
                      "import Quorel.Features.Stories\n"
                      "Rectangle { color: Theme.tokens.background\n"
                      "  LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true\n"
                      "  Column { width: parent.width\n" +
                          page +
                          "\n  }\n"
                          "  NavigatorHost { anchors.fill: parent }\n}",
                      QUrl());
    // create() gives null when the QML has an error, for instance a mistake in `page`; the unique
    // pointer owns the result otherwise.
    object.reset(component.create());
    // After a failure the window is never shown. The QML errors go to the test log, because a
    // constructor has no result to fail with.
    if (!root()) {
      qWarning().noquote() << component.errorString();
      return;
    }
    // The root is an ordinary item that nothing anchors to the window, so it needs the same size
    // set by hand.
    window.resize(size);
    root()->setParentItem(window.contentItem());
    root()->setSize(QSizeF(size));
    // Clicks, focus and grabs need a window that is on screen. The result of the wait is dropped,
    // so a window that is never exposed shows up later as a failed check in the test.
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
  }
  ~Host()
  {
    // setParentItem gives a visual parent, not an owner. The page is taken out of the window and
    // then deleted while both window and engine are still alive.
    if (root())
      root()->setParentItem(nullptr);
    object.reset();
  }
  QQuickItem* root() const { return qobject_cast<QQuickItem*>(object.get()); }
  // Looks the name up afresh on each call and returns the first match, or null. Routes come and
  // go, so a test that waits for one to appear or vanish has to call this again inside the wait
  // instead of keeping the pointer.
  QQuickItem* item(const QString& name) const
  {
    const QList<QQuickItem*> found = itemsNamed(root(), name);
    return found.isEmpty() ? nullptr : found.first();
  }
  // Null while no viewer is on screen, which is what open() waits on. The pointer comes from the
  // viewer's property, so fetch it again after closing and reopening.
  StoryViewerModel* model() const
  {
    QQuickItem* viewer = item(u"storyViewer"_s);
    return viewer ? viewer->property("model").value<StoryViewerModel*>() : nullptr;
  }
  // Opens the viewer and waits for its model, up to 5 seconds. False means either that openStories
  // refused or that the viewer did not appear in time, so callers wrap it in QVERIFY before using
  // model().
  bool open(QList<StoryGroup> groups, std::optional<StoryHighlight> highlight = std::nullopt)
  {
    if (!openStories(w.scope, std::move(groups), 0, std::move(highlight)))
      return false;
    return QTest::qWaitFor([&] { return model() != nullptr; }, 5000);
  }
};

void useFakeStoryPlayers(SignedInWindow& w)
{
  // The factory ignores the address, so a video story needs no network or decoder. Each call makes
  // a new player standing at 4 of 12 seconds, a third of the way, with an upright 9:16 picture.
  // The override has to be in place before a video story is opened.
  w.scope.override(videoControllerFactoryProvider,
                   std::make_unique<VideoControllerFactory>(
                       VideoControllerFactory{[](const QUrl&) -> std::unique_ptr<VideoController> {
                         auto player = std::make_unique<FakeVideoController>();
                         player->durationMs = 12'000;
                         player->positionMs = 4'000;
                         player->ratio = 9.0 / 16;
                         return player;
                       }}));
}

/// Types `text` into the window's focused item, a character at a time.
void typeInto(QQuickWindow& window, const QString& text)
{
  for (const QChar c : text) {
    // The key code is 0 and the character travels as the event's text, so Persian letters need no
    // key mapping. The event goes to the window, which hands it to the focused item; without one
    // the text is lost.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QGuiApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QGuiApplication::sendEvent(&window, &release);
  }
}

// Gives the item's middle in scene coordinates, which are the window's own and so fit
// QTest::mouseClick. The item must exist and already have its size.
QPoint centreOfItem(QQuickItem* item)
{
  return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

/// A followed community with a post not seen yet, in the window's news rooms.
bool addNewsRoom(SignedInWindow& w, qint64 id, const QString& name)
{
  w.world.addRoom({{"id", id}, {"type", "community"}, {"name", name}, {"feed_only", true}});
  // Two messages are there before the room is first loaded, and they form the seen mark waited for
  // below.
  w.world.addSilentMessages(id, 2);
  await(w.repo()->refreshRooms());
  ExploreNews& news = w.scope.read(exploreNewsProvider);
  ExploreSeen& seen = w.scope.read(exploreSeenProvider);
  const qsizetype before = news.count();
  // The mark has to stand at 2 before another message is pushed. The third message then lies past
  // it and makes the room news; pushed earlier, it could be counted into the mark and the news
  // would not grow.
  if (!w.waitUntil([&] { return seen.seenOf(id) == 2; }))
    return false;
  w.world.pushMessage(id, {{"author_id", 9}, {"body", "new"}});
  return w.waitUntil([&] { return news.count() == before + 1; });
}

} // namespace

// Every test that opens a window makes its own SignedInWindow first and its Host second, so the
// page goes before the scope it reads. Changes on screen are waited for with the QTRY macros,
// since routes and visibility follow the event loop.
class TestStoryViewerViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  void escapeCloses()
  {
    SignedInWindow w;
    Host host(w, QSize(700, 800));
    QVERIFY(host.open({StoryGroup::of(46, u"Leila"_s, {storyWith(1, {}, {}, u"Hello"_s, {})})}));
    QQuickItem* viewer = host.item(u"storyViewer"_s);
    // The key is sent to the viewer item itself, so focus is checked separately here; in real use
    // that is what brings Escape to it.
    QTRY_VERIFY(viewer->hasFocus());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QGuiApplication::sendEvent(viewer, &press);
    QTRY_VERIFY(!host.item(u"storyViewer"_s));
  }

  void theProgressMovesOnScreen()
  {
    SignedInWindow w;
    Host host(w, QSize(700, 800));
    // Two stories in one group, so that next() has a second one to start.
    QVERIFY(host.open({StoryGroup::of(
        46, u"Leila"_s,
        {storyWith(1, {}, {}, u"One"_s, {}), storyWith(2, {}, {}, u"Two"_s, {})})}));
    StoryViewerModel* vm = host.model();
    QTRY_VERIFY(vm->progressRunning());
    QQuickItem* bar = host.item(u"storyTopBar"_s);
    QVERIFY(bar);
    // Waiting for a value above zero proves that the bar moves, and keeps the comparison after the
    // pause from passing as 0 against 0.
    QTRY_VERIFY(bar->property("shown").toDouble() > 0.02);
    // Paused, it stands where the model stopped; the next story starts it from nothing.
    vm->pause(true);
    QCOMPARE(bar->property("shown").toDouble(), vm->progress());
    vm->next();
    // QCOMPARE is relative for doubles, so against 0.0 it accepts nothing but zero: a bar still
    // gliding back would fail.
    QCOMPARE(bar->property("shown").toDouble(), 0.0);
  }

  void replyBarOnScreen()
  {
    SignedInWindow w;
    w.scope.read(toastsProvider).addHost();
    SocialWorld social(w.server);
    // The server knows story 1 of user 46, the same ids as the story opened below, so replies and
    // reactions have something to land on.
    social.addGroup({{"user_id", 46}}, {{{"id", 1}}});
    Host host(w, QSize(700, 800));
    QVERIFY(host.open({StoryGroup::of(46, u"Leila"_s, {storyWith(1, {}, {}, u"Hi"_s, {})})}));
    StoryViewerModel* vm = host.model();
    QQuickItem* bar = host.item(u"story-reply-bar"_s);
    QTRY_VERIFY(bar && bar->isVisible());
    // The three forms of the bottom bar exist side by side and differ in visibility, so the items
    // are found even while hidden.
    QVERIFY(!host.item(u"story-views"_s)->isVisible());
    QVERIFY(!host.item(u"storyRepliesClosed"_s)->isVisible());
    QQuickItem* field = host.item(u"storyReplyField"_s);
    QQuickItem* reactions = host.item(u"story-reactions"_s);
    QVERIFY(!reactions->isVisible());
    // The send button is at the right end.
    QQuickItem* send = host.item(u"storySend"_s);
    QVERIFY(send->mapToScene({0, 0}).x() > field->mapToScene({0, 0}).x());

    // Focus in the field is what starts typing: the reactions appear and the story's progress
    // stops while it lasts.
    QTest::mouseClick(&host.window, Qt::LeftButton, {}, centreOfItem(field));
    QTRY_VERIFY(vm->typing());
    QTRY_VERIFY(reactions->isVisible());
    QVERIFY(!vm->progressRunning());
    // The leading spaces are deliberate: they must reach both the model and the posted body
    // untrimmed.
    typeInto(host.window, u"  hello"_s);
    QCOMPARE(vm->replyText(), u"  hello"_s);
    QTest::keyClick(&host.window, Qt::Key_Return);
    QTRY_VERIFY(!vm->typing());
    QVERIFY(!field->hasActiveFocus());
    QCOMPARE(field->property("text").toString(), QString());
    // The request list is read once sending has ended, so the post is sure to be in it.
    QVERIFY(w.waitUntil([&] { return !vm->sending(); }));
    QStringList bodies;
    for (const TestRequest& r : w.server.requests())
      if (r.method == "POST" && r.path.endsWith(u"/messages"_s))
        bodies << r.jsonObject().value("body").toString();
    // Comparing the whole list also checks that the reply was posted once and not twice.
    QCOMPARE(bodies, QStringList{u"  hello"_s});

    // A reaction leaves the keyboard with the field until it has gone.
    w.server.route("POST", u"/api/v1/stories/1/view"_s, [](const TestRequest&) {
      // The delay holds the request open for 1.5 seconds, long enough to see the model sending
      // while the field still has the focus.
      return TestResponse::json(200, QJsonObject{}).withDelay(1500);
    });
    QTest::mouseClick(&host.window, Qt::LeftButton, {}, centreOfItem(field));
    QTRY_VERIFY(reactions->isVisible());
    const QList<QQuickItem*> emoji = itemsNamed(host.root(), u"storyReaction"_s);
    QCOMPARE(emoji.size(), 6);
    QTest::mouseClick(&host.window, Qt::LeftButton, {}, centreOfItem(emoji.at(1)));
    QTRY_VERIFY(vm->sending());
    QVERIFY(field->hasActiveFocus());
    QTRY_VERIFY(!vm->typing());
    QTRY_VERIFY(!field->hasActiveFocus());
    QVERIFY(w.waitUntil([&] { return !vm->sending(); }));
    // Viewing a story may post to this path as well, so the last request is the one read. It must
    // carry the second emoji, the one at index 1 that was clicked.
    QCOMPARE(w.server.requestsTo("POST", u"/api/v1/stories/1/view"_s)
                 .last()
                 .jsonObject()
                 .value("reaction")
                 .toString(),
             u"🔥"_s);
  }

  // Ownership is decided before `ended`: one's own story shows its views in both cases, and
  // `ended` tells the reply bar from the closed notice for someone else's.
  void bottomBarForms_data()
  {
    QTest::addColumn<bool>("mine");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<QString>("shown");
    QTest::newRow("one's own") << true << false << u"story-views"_s;
    QTest::newRow("one's own, ended too") << true << true << u"story-views"_s;
    QTest::newRow("someone else's") << false << false << u"story-reply-bar"_s;
    QTest::newRow("someone else's, closed") << false << true << u"storyRepliesClosed"_s;
  }
  void bottomBarForms()
  {
    QFETCH(bool, mine);
    QFETCH(bool, ended);
    QFETCH(QString, shown);
    SignedInWindow w;
    Host host(w, QSize(700, 800));
    StoryItem story = storyWith(1, {}, {}, u"Hi"_s, {});
    story.ended = ended;
    story.views = 3;
    // The group's user id alone makes the story one's own: kMe is the signed-in user, 46 is
    // somebody else.
    QVERIFY(host.open({StoryGroup::of(mine ? SignedInWindow::kMe : 46, u"Leila"_s, {story})}));
    QTRY_VERIFY(host.item(shown) && host.item(shown)->isVisible());
    // Exactly one form may show, so the other two are checked as hidden, by name in the failure
    // message.
    for (const QString& other : {u"story-views"_s, u"story-reply-bar"_s, u"storyRepliesClosed"_s})
      if (other != shown)
        QVERIFY2(!host.item(other)->isVisible(), qPrintable(other));
    if (mine)
      QCOMPARE(host.item(u"storyViewsText"_s)->property("text").toString(), u"3 views"_s);
  }

  void stripOnScreen()
  {
    SignedInWindow w;
    SocialWorld social(w.server);
    Host host(w, QSize(700, 800), "StoriesStrip {}");
    QQuickItem* strip = host.item(u"storiesStrip"_s);
    QVERIFY(strip);
    QTRY_VERIFY(host.item(u"storiesHint"_s) && host.item(u"storiesHint"_s)->isVisible());
    // With no stories the strip keeps its full height, since the hint takes the place of the
    // circles.
    QCOMPARE(strip->height(), 100.0);
    social.addGroup({{"user_id", 46}, {"name", "Leila"}}, {{{"id", 1}}});
    social.addGroup({{"user_id", 47}, {"name", "Kian"}}, {{{"id", 2}}});
    // Groups added to the server reach the strip through this refresh.
    await(w.scope.read(storiesProvider).refresh());
    QTRY_VERIFY(host.item(u"storyCircle-user-47"_s));
    QTRY_VERIFY(!host.item(u"storiesHint"_s)->isVisible());
    // Pressing the second author opens the viewer with both groups, standing at index 1, so one
    // can still go back to the first.
    QTest::mouseClick(&host.window, Qt::LeftButton, {},
                      centreOfItem(host.item(u"storyCircle-user-47"_s)));
    QTRY_VERIFY(host.model());
    QCOMPARE(host.model()->groupCount(), 2);
    QCOMPARE(host.model()->group(), 1);
    w.navigator().top()->close();
    QTRY_VERIFY(!host.item(u"storyViewer"_s));
    // Signed in as a guest: no strip at all.
    SessionNotifier& session = w.scope.read(sessionProvider);
    // A copy of the profile is changed and handed back through updateProfile, which is how the
    // strip hears of it.
    Profile guest = session.session()->profile;
    guest.isGuest = true;
    session.updateProfile(guest);
    QTRY_VERIFY(!strip->isVisible());
    // The height must drop to zero as well, or an empty gap would stay at the top of the page.
    QCOMPARE(strip->height(), 0.0);
  }

  void actionShots_data()
  {
    // This call comes first because it declares the language and theme columns that the two added
    // rows fill.
    languageThemeRows();
    QTest::newRow("en black") << u"en"_s << ThemeChoice::black;
    QTest::newRow("fa black") << u"fa"_s << ThemeChoice::black;
  }
  void actionShots()
  {
    // The strip with its hint, the strip with authors and a news room, the reply bar while
    // typing, and the viewers sheet of one's own story.
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    // Each width gets a new signed-in window and server, because the first shot needs a strip
    // without any stories.
    for (const int width : {700, 1200}) {
      SignedInWindow w({.language = language});
      // The theme is set before a Host exists, so the page is drawn in it from the start.
      w.scope.read(preferencesProvider).patch([&](Preferences p) {
        p.theme = theme;
        return p;
      });
      SocialWorld social(w.server);
      // The viewers belong to story 5, the id opened for the viewers sheet further down. One of
      // the three has no reaction, so both kinds of row are in the shot.
      social.setViewers(5, {{{"display_name", "Leila Ahmadi"}, {"reaction", "❤️"}},
                            {{"display_name", "Kian"}},
                            {{"display_name", "سارا"}, {"reaction", "🔥"}}});
      QList<QImage> shots;
      {
        // The blocks end each Host before the next begins. This one has to come before the groups
        // are added, as it shows the hint.
        Host host(w, QSize(width, 800), "StoriesStrip {}");
        QTRY_VERIFY(host.item(u"storiesHint"_s) && host.item(u"storiesHint"_s)->isVisible());
        // A fixed wait before each grab gives running animations time to come to rest.
        QTest::qWait(200);
        shots << host.window.grabWindow();
      }
      social.addGroup({{"user_id", SignedInWindow::kMe}}, {{{"id", 5}}});
      social.addGroup({{"user_id", 46}, {"name", "Leila Ahmadi"}}, {{{"id", 1}}});
      // One group already seen beside others that are not, so the shot shows both kinds of circle.
      social.addGroup({{"user_id", 47}, {"name", "کیان"}}, {{{"id", 2}, {"seen", true}}});
      QVERIFY(addNewsRoom(w, 101, u"Hikers of Alborz"_s));
      await(w.scope.read(storiesProvider).refresh());
      {
        Host host(w, QSize(width, 800), "StoriesStrip {}");
        QTRY_VERIFY(host.item(u"storyCircle-news-101"_s));
        QTest::qWait(200);
        shots << host.window.grabWindow();
      }
      {
        Host host(w, QSize(width, 800));
        QVERIFY(host.open({StoryGroup::of(46, u"Leila Ahmadi"_s,
                                          {storyWith(1, {}, {}, u"A story"_s, {{"bg", 2}})})}));
        StoryViewerModel* vm = host.model();
        QQuickItem* field = host.item(u"storyReplyField"_s);
        QTRY_VERIFY(field && field->isVisible());
        QTest::mouseClick(&host.window, Qt::LeftButton, {}, centreOfItem(field));
        QTRY_VERIFY(vm->typing());
        typeInto(host.window, language == u"fa" ? u"چه زیبا"_s : u"So nice"_s);
        QTest::qWait(300);
        shots << host.window.grabWindow();
        vm->close();
        QTRY_VERIFY(!host.item(u"storyViewer"_s));
      }
      {
        Host host(w, QSize(width, 800));
        QVERIFY(host.open({StoryGroup::of(SignedInWindow::kMe, u"Me"_s,
                                          {storyWith(5, {}, {}, u"Mine"_s, {{"bg", 4}})})}));
        StoryViewerModel* vm = host.model();
        QTRY_VERIFY(host.item(u"story-views"_s) && host.item(u"story-views"_s)->isVisible());
        vm->showViewers();
        QTRY_VERIFY(host.item(u"storyViewersSheet"_s));
        QTest::qWait(400);
        shots << host.window.grabWindow();
        // The sheet is a route above the viewer, so this pop takes off the sheet and leaves the
        // viewer to be closed on its own.
        w.navigator().pop();
        QTRY_VERIFY(!host.item(u"storyViewersSheet"_s));
        vm->close();
        QTRY_VERIFY(!host.item(u"storyViewer"_s));
      }
      // The width and the row's tag make the name, so no two sheets share one: at 700 the row "en
      // black" gives "story_actions_700_en_black".
      keepSheet(shots, 4,
                u"story_actions_%1_"_s.arg(width) +
                    QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
    }
  }

  void shots_data()
  {
    languageThemeRows();
    QTest::newRow("en black") << u"en"_s << ThemeChoice::black;
    QTest::newRow("fa black") << u"fa"_s << ThemeChoice::black;
  }
  void shots()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    SignedInWindow w({.language = language});
    // Done before any viewer opens, so the video scene gets a fake player.
    useFakeStoryPlayers(w);
    w.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.theme = theme;
      return p;
    });
    const QByteArray png = storyPng(1080, 1920);
    // The picture is captured by value, since the route keeps its handler and answers again for
    // the second width.
    w.server.route("GET", u"/m/beach.png"_s, [png](const TestRequest&) {
      return TestResponse{200, {{"Content-Type", "image/png"}}, png};
    });
    const QJsonObject framed{
        {"bg", 3},
        {"frame", "9:16"},
        {"texts", QJsonArray{QJsonObject{{"t", "سلام دنیا"}, {"y", 0.4}, {"s", 36}, {"b", 1}}}}};
    // A function instead of a list, so each width gets fresh groups. Together they cover text,
    // picture, video and highlight, and each scene is told apart below by the mime of its first
    // story.
    const auto scenes = [&]() {
      QList<std::pair<QList<StoryGroup>, std::optional<StoryHighlight>>> list;
      list.append({{StoryGroup::of(46, u"Leila Ahmadi"_s,
                                   {storyWith(1, {}, {}, u"A framed text story"_s, framed),
                                    storyWith(2, {}, {}, u"Next"_s, {})})},
                   std::nullopt});
      list.append(
          {{StoryGroup::of(47, u"Kian"_s,
                           {storyWith(3, u"image/png"_s, w.base() + u"/m/beach.png"_s,
                                      u"Sunset at the beach — غروب"_s, {{"fit", "cover"}})})},
           std::nullopt});
      list.append({{StoryGroup::of(48, u"Sara"_s,
                                   {storyWith(4, u"video/mp4"_s, u"https://v.example/4.mp4"_s, {},
                                              {{"filter", "mono"}})})},
                   std::nullopt});
      StoryHighlight trips;
      trips.id = 9;
      trips.title = u"سفرها"_s;
      trips.coverStyle = QJsonObject{{"bg", 5}};
      list.append({{StoryGroup::of(SignedInWindow::kMe, u"Me"_s,
                                   {storyWith(5, {}, {}, u"From the highlight"_s, {{"bg", 6}}),
                                    storyWith(6, {}, {}, u"Second"_s, {})})},
                   trips});
      return list;
    };
    for (const int width : {700, 1200}) {
      QList<QImage> shots;
      for (auto& [groups, highlight] : scenes()) {
        Host host(w, QSize(width, 800));
        QVERIFY(host.open(groups, highlight));
        StoryViewerModel* vm = host.model();
        QTRY_VERIFY(vm->closed() || vm->revision() > 0);
        if (groups.first().stories.first().mime.startsWith(u"video/"_s)) {
          // One player is expected at both widths, so the player of the first must have left this
          // shared list once its viewer closed.
          QTRY_COMPARE(FakeVideoController::made.size(), 1);
          FakeVideoController::made.first()->settle(true);
          FakeVideoController::made.first()->pause();
          // The model is paused too: it keeps the progress still and the viewer from moving on
          // before the grab.
          vm->pause(true);
        } else if (groups.first().stories.first().mime.startsWith(u"image/"_s)) {
          QQuickItem* picture = host.item(u"storyPicture"_s);
          // The picture comes from the test server, so the pause and the grab wait until it has
          // loaded.
          QTRY_VERIFY_WITH_TIMEOUT(picture && picture->property("ready").toBool(), 5000);
          vm->pause(true);
        } else {
          vm->pause(true);
        }
        QTest::qWait(300);
        shots << host.window.grabWindow();
        // The navigator belongs to `w` and outlives the Host. A route left on it would still be
        // there when the next scene's window opens.
        w.navigator().top()->close();
        QTRY_VERIFY(!host.item(u"storyViewer"_s));
      }
      keepSheet(shots, 4,
                u"story_viewer_%1_"_s.arg(width) +
                    QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
    }
  }
};

// Each of these runs its own test classes and returns the number of failures, which main adds up.
int runStoryViewerTests(int argc, char** argv);     // tst_story_viewer.cpp
int runStoryActionsTests(int argc, char** argv);    // tst_story_actions.cpp
int runStoryEditorTests(int argc, char** argv);     // tst_story_editor.cpp
int runStoryEditorViewTests(int argc, char** argv); // tst_story_editor_views.cpp
int runStoryPublishTests(int argc, char** argv);    // tst_story_publish.cpp

// One program for the player's rules and model, the strip and the story actions, and for their
// views: the rules and the models run first, as they would on their own, then the views.
int main(int argc, char* argv[])
{
  // Called ahead of the setup macro, which creates the application object; the choice of display
  // has to be made by then.
  quorel::test::preferDisplay();
  QTEST_MAIN_SETUP()
  QTEST_SET_MAIN_SOURCE_PATH
  int failures = runStoryViewerTests(argc, argv);
  // The counts are added instead of stopping at the first failure, so every group runs and the
  // exit code is zero when none has failed.
  failures += runStoryActionsTests(argc, argv);
  failures += runStoryEditorTests(argc, argv);
  failures += runStoryPublishTests(argc, argv);
  // Made after the application object, which windows and QML need.
  TestStoryViewerViews views;
  failures += QTest::qExec(&views, argc, argv);
  failures += runStoryEditorViewTests(argc, argv);
  return failures;
}

#include "tst_story_viewer_views.moc"
