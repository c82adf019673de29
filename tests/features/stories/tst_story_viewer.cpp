// The story player's rules and its model on a signed-in window with a fake clock and fake video
// players: where each author starts, moving between stories and authors, the stories made
// ready ahead, each story's time, pausing, taps, keys, the drag that closes, marking seen and
// what disposal lets go. Part of the views' program (tst_story_viewer_views.cpp), which runs
// these first.

#include "audio/media_focus.h"
#include "demo_workspace.h"
#include "features/media/fake_video_controller.h"
#include "features/stories/qml/story_video_seek.h"
#include "features/stories/qml/story_viewer_model.h"
#include "features/stories/stories.h"
#include "features/stories/story_frame.h"
#include "features/stories/story_viewer_rules.h"
#include "net/api_client.h"
#include "net/http_interceptor.h"
#include "story_requests.h"
#include "support/signed_in_window.h"
#include "support/worlds/social_world.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;
namespace sv = quorel::story_viewer;

namespace {

/// A story of `mime` at `url` (none: a text story).
StoryItem storyOf(qint64 id, std::optional<QString> url = std::nullopt, QString mime = {},
                  bool seen = false)
{
  StoryItem story;
  story.id = id;
  story.url = std::move(url);
  story.mime = std::move(mime);
  story.seen = seen;
  return story;
}

StoryItem textStory(qint64 id, bool seen = false)
{
  return storyOf(id, std::nullopt, {}, seen);
}

StoryItem videoStory(qint64 id, bool seen = false)
{
  // The address has the same form that ViewerRig::player builds from an id, so a test can find a
  // story's fake player by the story's id alone. The two patterns have to change together.
  return storyOf(id, u"https://v.example/%1.mp4"_s.arg(id), u"video/mp4"_s, seen);
}

/// Groups in a few words: "author:story,story;..." where "t" makes a text story, "v" a video.
QList<StoryGroup> groupsOf(const QList<QList<StoryItem>>& stories)
{
  QList<StoryGroup> groups;
  // Author ids count up from 46 in list order: the first inner list belongs to author 46, the
  // second to 47. An empty inner list still makes a group, which aGroupWithoutStoriesDoesNotStop
  // relies on.
  qint64 author = 46;
  for (const QList<StoryItem>& list : stories)
    groups << StoryGroup::of(author++, u"Author"_s, list);
  return groups;
}

/// A 3-second clip of ffmpeg's test picture of `size` ("320x180"), with a tone unless
/// `silent`, in H.264/AAC.
QByteArray storyClip(const QString& folder, const QString& size, bool silent)
{
  // Size and sound are both part of the name, so clips of different kinds made in one folder do
  // not overwrite each other.
  const QString out =
      folder + u"/story-"_s + size + (silent ? u"-silent"_s : QString()) + u".mp4"_s;
  QStringList args{u"-loglevel"_s, u"error"_s, u"-f"_s,
                   u"lavfi"_s,     u"-i"_s,    u"testsrc=duration=3:size=%1:rate=15"_s.arg(size)};
  // The tone is a second generated input, so it has to be added before the output options.
  // -shortest ends the file with the shorter of the two streams, which keeps the clip at about 3
  // seconds.
  if (!silent)
    args << u"-f"_s << u"lavfi"_s << u"-i"_s << u"sine=frequency=440:duration=3"_s << u"-shortest"_s
         << u"-c:a"_s << u"aac"_s;
  // ffmpeg applies options to the file that follows them, so the output path comes last.
  args << u"-c:v"_s << u"libx264"_s << u"-pix_fmt"_s << u"yuv420p"_s << out;
  QProcess p;
  p.start(QStandardPaths::findExecutable(u"ffmpeg"_s), args);
  // A missing program, a run of over a minute and a failing exit code all give an empty array,
  // which the calling test checks before it serves the clip.
  if (!p.waitForFinished(60'000) || p.exitCode() != 0)
    return {};
  QFile f(out);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// A window whose video players are fakes, known by their address.
struct ViewerRig
{
  // The factory set below captures this, so a rig has to stay where it was built: a copied or
  // moved rig would leave the lambda writing into the old object's players.
  explicit ViewerRig(WindowOptions options = {})
      : w(options)
      , requests(w)
  {
    // The fake factory is put in place before the viewer is attached to the scope, so the viewer
    // has no chance to pick up the real one.
    w.scope.override(videoControllerFactoryProvider,
                     std::make_unique<VideoControllerFactory>(VideoControllerFactory{
                         [this](const QUrl& url) -> std::unique_ptr<VideoController> {
                           // Ownership goes to the caller and the rig keeps just a guarded
                           // pointer. A second player for the same address replaces the first in
                           // the map, though the first may still be alive.
                           auto player = std::make_unique<FakeVideoController>();
                           players[url.toString()] = player.get();
                           return player;
                         }}));
    viewer.attach(w.scope);
  }

  // Gives null both when no player was made for the story and when its player has since been
  // destroyed, so a test that expects one should check the result before using it.
  FakeVideoController* player(qint64 storyId)
  {
    return players.value(u"https://v.example/%1.mp4"_s.arg(storyId));
  }
  /// The story shown, as "group/index".
  QString at() const { return u"%1/%2"_s.arg(viewer.group()).arg(viewer.index()); }
  // Moves the fake clock by exactly one slide, so a move between authors ends without real
  // waiting. With no slide under way it just lets that much story time pass.
  void slide() { w.clock->advance(sv::kSlideMs); }

  // The order of these members matters. They are built from the top and destroyed from the bottom,
  // so the viewer goes first, while the player map, the request helper and the window it was
  // attached to still exist.
  SignedInWindow w;
  RequestsLand requests;
  // Keyed by the full address. The guarded pointers turn null when the viewer lets a player go,
  // which lets tests watch for its deletion.
  QHash<QString, QPointer<FakeVideoController>> players;
  StoryViewerModel viewer;
};

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot it is named after. The rule tests call plain functions; the model
// tests each build a window and viewer of their own, so no state passes from one to the next.
class TestStoryViewer : public QObject
{
  Q_OBJECT

private slots:
  // ---- the rules ----

  void startPositions_data()
  {
    QTest::addColumn<QList<bool>>("seen");
    QTest::addColumn<bool>("highlight");
    QTest::addColumn<int>("start");
    // The start is the first unseen story: with two seen ones in front that is index 2. When all
    // are seen there is no such story and the author starts over at 0.
    QTest::newRow("two seen: the third") << QList<bool>{true, true, false, false} << false << 2;
    QTest::newRow("all seen: the first") << QList<bool>{true, true} << false << 0;
    QTest::newRow("none seen") << QList<bool>{false, true} << false << 0;
    // The same kind of list would start at 2 for an author, but a highlight ignores the seen
    // marks.
    QTest::newRow("a highlight: the first") << QList<bool>{true, true, false} << true << 0;
  }

  void startPositions()
  {
    QFETCH(QList<bool>, seen);
    QFETCH(bool, highlight);
    QFETCH(int, start);
    QList<StoryItem> stories;
    // The size is read before the story is added, so the ids run 1, 2, 3 and so on.
    for (const bool s : seen)
      stories << textStory(stories.size() + 1, s);
    QCOMPARE(sv::startIndex(StoryGroup::of(46, {}, stories), highlight), start);
  }

  void videoTimes_data()
  {
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<qint64>("position");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<double>("progress");
    QTest::addColumn<bool>("finished");
    // A video counts for at most 60 seconds, so at 60 of 90 it is full and finished, and at 30 the
    // progress is 30/60 = 0.5 rather than a third.
    QTest::newRow("90 s ends at 60") << 90'000LL << 60'000LL << true << 1.0 << true;
    QTest::newRow("90 s at 30") << 90'000LL << 30'000LL << true << 0.5 << false;
    // An unknown duration, given as 0, is treated as the full 60 seconds, which also avoids
    // dividing by zero.
    QTest::newRow("no duration: 60 s") << 0LL << 60'000LL << true << 1.0 << true;
    QTest::newRow("no duration at 30") << 0LL << 30'000LL << true << 0.5 << false;
    // A player may stop slightly short of its reported end. Stopped with 100 ms left counts as
    // finished, while 200 ms left does not; a player still running at the same point is left to
    // play on.
    QTest::newRow("stopped at 19.9 of 20") << 20'000LL << 19'900LL << false << 0.995 << true;
    QTest::newRow("playing at 19.9 of 20") << 20'000LL << 19'900LL << true << 0.995 << false;
    QTest::newRow("stopped at 19.8 of 20") << 20'000LL << 19'800LL << false << 0.99 << false;
    QTest::newRow("exactly 60 s") << 60'000LL << 59'000LL << true << 59.0 / 60 << false;
  }

  void videoTimes()
  {
    QFETCH(qint64, duration);
    QFETCH(qint64, position);
    QFETCH(bool, playing);
    QFETCH(double, progress);
    QFETCH(bool, finished);
    QCOMPARE(sv::videoProgress(position, duration), progress);
    QCOMPARE(sv::videoFinished(position, duration, playing), finished);
  }

  void gestures()
  {
    // The left 40 percent of the width goes back: of 400 that is everything below 160, so 159 goes
    // back and 160 itself goes forward. A width of zero never goes back.
    QVERIFY(sv::tapGoesBack(159, 400));
    QVERIFY(!sv::tapGoesBack(160, 400));
    QVERIFY(!sv::tapGoesBack(0, 0));
    // The drag is held between 0 and 400: an upward pull does not move the page, and pulling 500
    // down moves it 400.
    QCOMPARE(sv::dragOffset(-20), 0.0);
    QCOMPARE(sv::dragOffset(500), 400.0);
    // Opacity falls by distance/600, so 300 gives 0.5. Because the distance is capped at 400 the
    // page fades no further than a third, however far the pull.
    QCOMPARE(sv::dragOpacity(300), 0.5);
    QCOMPARE(sv::dragOpacity(400), 1 - 400.0 / 600);
    QCOMPARE(sv::dragOpacity(100000), 1 - 400.0 / 600);
    // Both limits have to be exceeded, not just reached, and either is enough alone: 121 of
    // distance with no speed closes, and so does a speed of 701 with no distance.
    QVERIFY(!sv::dragCloses(120, 700));
    QVERIFY(sv::dragCloses(121, 0));
    QVERIFY(sv::dragCloses(0, 701));
  }

  void widthRule_data()
  {
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("shown");
    QTest::newRow("a phone") << 400.0 << 800.0 << 400.0;
    // 9/16 of 800 is 450 and the slack is 40, so a window up to 490 wide is filled edge to edge.
    // At 491 the width falls back to 450.
    QTest::newRow("just within the slack") << 490.0 << 800.0 << 490.0;
    QTest::newRow("wider: 9/16 of the height") << 491.0 << 800.0 << 450.0;
    // 700 * 9/16 = 393.75; the width is not rounded to whole pixels.
    QTest::newRow("a desktop") << 1200.0 << 700.0 << 393.75;
  }

  void widthRule()
  {
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, shown);
    QCOMPARE(sv::viewerWidth(width, height), shown);
  }

  void playableAddresses_data()
  {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("playable");
    // An address is playable when its scheme is http or https and it names a host. The rows below
    // each break one of these, so a story from the server cannot point the player at a local file
    // or a script.
    QTest::newRow("https") << u"https://v.example/a.mp4"_s << true;
    QTest::newRow("http") << u"http://127.0.0.1:4000/a.mp4"_s << true;
    QTest::newRow("a file") << u"file:///etc/passwd"_s << false;
    QTest::newRow("a script") << u"javascript:alert(1)"_s << false;
    // The scheme is accepted here but the host is empty, which shows that looking at the scheme is
    // not enough.
    QTest::newRow("no host") << u"https:///a.mp4"_s << false;
    QTest::newRow("relative") << u"/a.mp4"_s << false;
  }

  void playableAddresses()
  {
    QFETCH(QString, url);
    QFETCH(bool, playable);
    const StoryItem story = storyOf(1, url, u"video/mp4"_s);
    QCOMPARE(sv::playableUrl(story).has_value(), playable);
  }

  // ---- the frame, the cover and the strip ----

  void mediaLayers_data()
  {
    QTest::addColumn<QString>("mime");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<int>("layer");
    const QString jpg = u"https://s.example/a.jpg"_s;
    const QString preview = u"data:image/jpeg;base64,AA=="_s;
    QTest::newRow("preview and url")
        << u"image/jpeg"_s << jpg << preview << int(StoryMediaLayer::PreviewedImage);
    QTest::newRow("url alone") << u"image/jpeg"_s << jpg << QString()
                               << int(StoryMediaLayer::NetImage);
    // The preview alone does not make a picture: without an address the story falls to the caption
    // card even though a preview is at hand.
    QTest::newRow("a picture of no url: the caption card")
        << u"image/jpeg"_s << QString() << preview << int(StoryMediaLayer::TextCard);
    QTest::newRow("a text story") << QString() << QString() << QString()
                                  << int(StoryMediaLayer::TextCard);
    QTest::newRow("an unknown type with a url: the caption card")
        << u"application/zip"_s << jpg << QString() << int(StoryMediaLayer::TextCard);
    QTest::newRow("a video") << u"video/mp4"_s << jpg << QString() << int(StoryMediaLayer::Video);
    // For a video the type decides by itself. The address plays no part in the choice of layer, so
    // the video layer has to cope with having none.
    QTest::newRow("a video of no url")
        << u"video/mp4"_s << QString() << QString() << int(StoryMediaLayer::Video);
  }

  void mediaLayers()
  {
    QFETCH(QString, mime);
    QFETCH(QString, url);
    QFETCH(QString, preview);
    QFETCH(int, layer);
    // Empty cells in the rows stand for absent values, so they become nullopt rather than an empty
    // string, which would be a different input.
    StoryItem story = storyOf(1, url.isEmpty() ? std::nullopt : std::optional(url), mime);
    if (!preview.isEmpty())
      story.preview = preview;
    QCOMPARE(int(storyMediaLayer(story)), layer);
  }

  void framing_data()
  {
    QTest::addColumn<QSizeF>("area");
    QTest::addColumn<bool>("framed");
    QTest::addColumn<QRectF>("card");
    // The card keeps 9:16 and is centred. At 800 high it is 450 wide, which leaves (1200 - 450) /
    // 2 = 375 on each side.
    QTest::newRow("framed in a wide area") << QSizeF(1200, 800) << true << QRectF(375, 0, 450, 800);
    // Here the width is the limit: 360 wide gives 640 high, and (1000 - 640) / 2 = 180 above and
    // below.
    QTest::newRow("framed in a tall area") << QSizeF(360, 1000) << true << QRectF(0, 180, 360, 640);
    QTest::newRow("unframed fills") << QSizeF(1200, 800) << false << QRectF(0, 0, 1200, 800);
    QTest::newRow("nothing to fill") << QSizeF(0, 0) << true << QRectF(0, 0, 0, 0);
  }

  void framing()
  {
    QFETCH(QSizeF, area);
    QFETCH(bool, framed);
    QFETCH(QRectF, card);
    QCOMPARE(storyFrameRect(area, framed), card);
  }

  void videoFits_data()
  {
    QTest::addColumn<double>("aspect");
    QTest::addColumn<bool>("cover");
    QTest::addColumn<QRectF>("shown"); // in a 400 by 800 area
    // The aspect is width over height. Contained, 2.0 fills the width of 400 at a height of 200
    // and sits (800 - 200) / 2 = 300 down.
    QTest::newRow("landscape contained") << 2.0 << false << QRectF(0, 300, 400, 200);
    // Covering fills the height of 800 instead, so the width becomes 1600 and the left edge (400 -
    // 1600) / 2 = -600. The overhang is expected and has to be clipped by whoever draws it.
    QTest::newRow("landscape covering") << 2.0 << true << QRectF(-600, 0, 1600, 800);
    QTest::newRow("portrait contained") << 0.25 << false << QRectF(100, 0, 200, 800);
    // An aspect of 0 or NaN, as before a player knows its picture size, is taken as 1, so no
    // division by zero or NaN reaches the layout.
    QTest::newRow("unknown: square") << 0.0 << false << QRectF(0, 200, 400, 400);
    QTest::newRow("not a number: square") << qQNaN() << false << QRectF(0, 200, 400, 400);
  }

  void videoFits()
  {
    QFETCH(double, aspect);
    QFETCH(bool, cover);
    QFETCH(QRectF, shown);
    QCOMPARE(storyVideoRect(QSizeF(400, 800), aspect, cover), shown);
  }

  void coverRules_data()
  {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("coverUrl");
    QTest::addColumn<bool>("previewDecodes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("letter");
    // Four people joined by zero-width joiners: many code units, but one character to a reader.
    // Taking the first QChar or code point as the letter would cut it apart.
    const QString family = u"👨‍👩‍👧‍👦"_s;
    // The cover address wins over a preview that decodes, and the letter is still worked out for a
    // cover that does not show it.
    QTest::newRow("a picture") << u"Trips"_s << u"https://s.example/c.jpg"_s << true
                               << int(HighlightCoverKind::Picture) << u"T"_s;
    QTest::newRow("a preview only")
        << u"Trips"_s << QString() << true << int(HighlightCoverKind::Preview) << u"T"_s;
    QTest::newRow("a family emoji is one letter") << family + u" at home"_s << QString() << false
                                                  << int(HighlightCoverKind::Letter) << family;
    QTest::newRow("a Persian title")
        << u"سفرها"_s << QString() << false << int(HighlightCoverKind::Letter) << u"س"_s;
    // The e and its accent are two code points here, so the letter is two QChars long.
    QTest::newRow("a combining mark stays with its letter")
        << u"e\u0301te"_s << QString() << false << int(HighlightCoverKind::Letter) << u"e\u0301"_s;
    QTest::newRow("no title: the gradient alone")
        << QString() << QString() << false << int(HighlightCoverKind::Letter) << QString();
  }

  void coverRules()
  {
    QFETCH(QString, title);
    QFETCH(QString, coverUrl);
    QFETCH(bool, previewDecodes);
    QFETCH(int, kind);
    QFETCH(QString, letter);
    StoryHighlight h;
    h.title = title;
    if (!coverUrl.isEmpty())
      h.coverUrl = coverUrl;
    QCOMPARE(int(highlightCoverKind(h, previewDecodes)), kind);
    QCOMPARE(coverLetter(title), letter);
    QCOMPARE(coverLetterSize(62), 62 * 0.36);
  }

  void seekStrip()
  {
    // The fraction is held between 0 and 1 for a finger beyond either end, and a strip with no
    // width yet gives 0 instead of dividing by zero.
    QCOMPARE(storySeekFraction(-5, 200), 0.0);
    QCOMPARE(storySeekFraction(300, 200), 1.0);
    QCOMPARE(storySeekFraction(50, 0), 0.0);
    QCOMPARE(storySeekShown(500, 0), 0.0);
    QCOMPARE(storySeekShown(1500, 3000), 0.5);
    // The dot travels 12 less than the strip's width, so its left edge ends at 188 of 200 and it
    // stays inside the strip; halfway is 0.5 * 188 = 94.
    QCOMPARE(storySeekDotX(0, 200), 0.0);
    QCOMPARE(storySeekDotX(0.5, 200), 94.0);
    QCOMPARE(storySeekDotX(1, 200), 188.0);
  }

  void scrubbingSeeksOnRelease_data()
  {
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<qint64>("sought");
    // 150 of 200 is a fraction of 0.75, and 0.75 * 8000 = 6000.
    QTest::newRow("a tap at three quarters") << 8000LL << 6000LL;
    // With no duration a fraction cannot be turned into a time, so no seek is sent and the fake
    // keeps its starting value of -1.
    QTest::newRow("no duration yet: nothing moves") << 0LL << -1LL;
  }

  void scrubbingSeeksOnRelease()
  {
    QFETCH(qint64, duration);
    QFETCH(qint64, sought);
    FakeVideoController player;
    player.durationMs = duration;
    // The player starts a tenth of the way in, away from the target, so the fraction checked below
    // comes from the finger and not from playback.
    player.positionMs = duration / 10;
    StoryVideoSeek seek;
    seek.setPlayer(&player);
    QSignalSpy scrubs(&seek, &StoryVideoSeek::scrub);
    seek.begin(150, 200);
    QVERIFY(seek.scrubbing());
    QCOMPARE(seek.fraction(), 0.75);
    QCOMPARE(player.sought, -1); // nothing until the finger lifts
    // The finger wanders and comes back to 150, so the release seeks to three quarters again. None
    // of the moves reaches the player.
    seek.move(160, 200);
    seek.move(150, 200);
    QCOMPARE(player.sought, -1);
    seek.end();
    QCOMPARE(player.sought, sought);
    QVERIFY(!seek.scrubbing());
    // One signal at the start and one at the end; the moves in between emit none, so a listener
    // can pause on true and go on at false.
    QCOMPARE(scrubs.size(), 2);
    QCOMPARE(scrubs.at(0).at(0).toBool(), true);
    QCOMPARE(scrubs.at(1).at(0).toBool(), false);
  }

  // ---- the model ----

  void opensAtEachGroupsPosition()
  {
    ViewerRig rig;
    rig.viewer.setUp(groupsOf({{textStory(1, true), textStory(2)},
                               {textStory(3, true), textStory(4, true), textStory(5)}}),
                     1);
    rig.viewer.open();
    QCOMPARE(rig.at(), u"1/2"_s);
    // The author not opened yet already has its own start position, the first unseen story, before
    // any page shows it.
    QCOMPARE(rig.viewer.indexOf(0), 1);
  }

  void aHighlightStartsAtItsFirst()
  {
    ViewerRig rig;
    StoryHighlight highlight;
    highlight.id = 3;
    highlight.title = u"Trips"_s;
    // Story 1 is already seen, so the same group without a highlight would open at 0/1.
    rig.viewer.setUp(groupsOf({{textStory(1, true), textStory(2)}}), 0, highlight);
    rig.viewer.open();
    QCOMPARE(rig.at(), u"0/0"_s);
    QVERIFY(rig.viewer.highlightMode());
  }

  void movesAcrossGroups()
  {
    ViewerRig rig;
    rig.viewer.setUp(groupsOf({{textStory(1), textStory(2)}, {textStory(3), textStory(4)}}), 0);
    QSignalSpy slides(&rig.viewer, &StoryViewerModel::slideRequested);
    QSignalSpy closes(&rig.viewer, &StoryViewerModel::closeRequested);
    rig.viewer.open();

    // Back on the first story of the first group: it starts again.
    rig.w.clock->advance(3000);
    // There is nothing further back, so the story restarts: its 3 seconds are dropped and the time
    // runs again from 0.
    rig.viewer.prev();
    QCOMPARE(rig.at(), u"0/0"_s);
    QCOMPARE(rig.viewer.progress(), 0.0);
    QVERIFY(rig.viewer.progressRunning());

    rig.viewer.next();
    QCOMPARE(rig.at(), u"0/1"_s);
    // Past a middle group's last story: a slide of 320 ms to the next page.
    rig.viewer.next();
    QCOMPARE(slides.size(), 1);
    QCOMPARE(slides.first().at(0).toInt(), 1);
    QCOMPARE(slides.first().at(1).toInt(), 320);
    // The group changes when the slide ends, not when it is asked for, so one millisecond before
    // the end the first author is still current.
    rig.w.clock->advance(sv::kSlideMs - 1);
    QCOMPARE(rig.viewer.group(), 0);
    rig.w.clock->advance(1);
    QCOMPARE(rig.at(), u"1/0"_s);
    rig.viewer.next();
    QCOMPARE(rig.at(), u"1/1"_s);

    // Back across and forth again: each group continues where it stood.
    rig.viewer.prev();
    // The first step goes from 1/1 to 1/0, the second leaves the group. The first author comes
    // back at story 1, where it was left, not at its start.
    rig.viewer.prev();
    rig.slide();
    QCOMPARE(rig.at(), u"0/1"_s);
    rig.viewer.next();
    rig.slide();
    QCOMPARE(rig.at(), u"1/0"_s);
    rig.viewer.next();
    QCOMPARE(rig.at(), u"1/1"_s);

    // A swipe settles the pager itself; the slide's own end then changes nothing.
    rig.viewer.prev();
    rig.viewer.prev();
    // The second prev started a slide, and the pager reports its page before that slide's time is
    // up. The position is taken over at once.
    rig.viewer.pageSettled(0);
    QCOMPARE(rig.at(), u"0/1"_s);
    rig.slide();
    QCOMPARE(rig.at(), u"0/1"_s);
    // A settled page counts even when no slide was asked for, as when the user swipes.
    rig.viewer.pageSettled(1);
    QCOMPARE(rig.at(), u"1/0"_s);
    rig.viewer.next();

    // Past the last story of the last group: closed.
    QCOMPARE(closes.size(), 0);
    rig.viewer.next();
    QCOMPARE(closes.size(), 1);
    QVERIFY(rig.viewer.closed());
    // Once closed, further moves do nothing, so whoever listens is asked to close a single time.
    rig.viewer.next();
    QCOMPARE(closes.size(), 1);
  }

  void aTextStoryRunsSixSeconds()
  {
    ViewerRig rig;
    rig.viewer.setUp(groupsOf({{textStory(1), textStory(2)}}), 0);
    rig.viewer.open();
    QCOMPARE(rig.viewer.progressRemainingMs(), 6000);
    rig.w.clock->advance(3000);
    QCOMPARE(rig.viewer.progress(), 0.5);
    // 3000 + 2999 = 5999 ms, one short of the full time.
    rig.w.clock->advance(2999);
    QCOMPARE(rig.at(), u"0/0"_s);
    rig.w.clock->advance(1);
    QCOMPARE(rig.at(), u"0/1"_s);
  }

  void preloadsTheNextTwo()
  {
    ViewerRig rig;
    rig.viewer.setUp(groupsOf({{textStory(1), videoStory(2)},
                               {videoStory(3, true), videoStory(4), videoStory(5)},
                               {videoStory(6)}}),
                     0);
    rig.viewer.open();
    // Story 2 is the next one here. After it comes the next author, whose start is story 4 because
    // 3 is already seen, so 3 is not fetched.
    QCOMPARE(rig.viewer.preloadedStories(), (QList<qint64>{2, 4}));
    // A preloaded player opens, without playing.
    QCOMPARE(rig.player(2)->initialisations, 1);
    QCOMPARE(rig.player(2)->plays, 0);

    // The last of a group: the next group's story at its start and the one after it.
    rig.viewer.next();
    QCOMPARE(rig.viewer.preloadedStories(), (QList<qint64>{4, 5}));
    // The preloaded player is the one that plays, opened once.
    QCOMPARE(rig.viewer.videoPlayer(), rig.player(2));
    // Settling ends the fake's opening with success, and playback starts then. Still one opening
    // in all: the viewer took over the preloaded player instead of making another.
    rig.player(2)->settle(true);
    QCOMPARE(rig.player(2)->initialisations, 1);
    QCOMPARE(rig.player(2)->plays, 1);

    int most = 0;
    // Released players are deleted through the event loop, so pending deletions are carried out
    // before the living fakes are counted. It returns the viewer's own count and keeps the highest
    // number of fakes alive in most.
    const auto count = [&] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      most = std::max(most, int(FakeVideoController::made.size()));
      return rig.viewer.players();
    };
    // The limit is one player showing and two made ready ahead.
    QVERIFY(count() <= 3);
    rig.viewer.next();
    rig.slide();
    QCOMPARE(rig.at(), u"1/1"_s);
    QVERIFY(count() <= 3);
    rig.viewer.next();
    QVERIFY(count() <= 3);
    rig.viewer.next();
    rig.slide();
    QCOMPARE(rig.at(), u"2/0"_s);
    // The last story of all: nothing ahead, every preloaded player gone.
    QVERIFY(rig.viewer.preloadedStories().isEmpty());
    QCOMPARE(count(), 1);
    // The viewer's own count could look right while dropped players lived on, so the fakes
    // themselves are counted too.
    QVERIFY(most <= 3);
  }

  void aVideoIsTimedByItsPlayer_data()
  {
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<qint64>("position");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<bool>("advances");
    QTest::newRow("90 s at 60") << 90'000LL << 60'000LL << true << true;
    QTest::newRow("90 s at 59.9") << 90'000LL << 59'900LL << true << false;
    QTest::newRow("no duration at 60") << 0LL << 60'000LL << true << true;
    // 100 ms short of the end is close enough once the player has stopped; the next row has the
    // same figures with the player still running and stays.
    QTest::newRow("20 s stopped at 19.9") << 20'000LL << 19'900LL << false << true;
    QTest::newRow("20 s playing at 19.9") << 20'000LL << 19'900LL << true << false;
  }

  void aVideoIsTimedByItsPlayer()
  {
    QFETCH(qint64, duration);
    QFETCH(qint64, position);
    QFETCH(bool, playing);
    QFETCH(bool, advances);
    ViewerRig rig;
    rig.viewer.setUp(groupsOf({{videoStory(1), textStory(2)}}), 0);
    rig.viewer.open();
    FakeVideoController* player = rig.player(1);
    QVERIFY(player);
    QVERIFY(!rig.viewer.playerReady());
    // The duration is set before the opening ends, so it is already there when the viewer first
    // reads the player.
    player->durationMs = duration;
    player->settle(true);
    QVERIFY(player->isPlaying);
    player->positionMs = position;
    player->isPlaying = playing;
    // Writing the fake's fields announces nothing; the viewer looks at them again on this signal.
    emit player->changed();
    // Lets the event loop run, so that a move put off to it has happened, and a wrong one has had
    // its chance, before the position is compared.
    QTest::qWait(20);
    QCOMPARE(rig.at(), advances ? u"0/1"_s : u"0/0"_s);
    // Its own time plays no part: only the player's figures.
    if (!advances) {
      // Two minutes on the clock is far beyond any story's time, so a timer running beside the
      // player would show here.
      rig.w.clock->advance(120'000);
      QCOMPARE(rig.at(), u"0/0"_s);
    }
  }

  void aVideoThatCannotPlayShowsFiveSeconds_data()
  {
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("failingStarts");
    QTest::addColumn<bool>("plays");
    QTest::newRow("it does not open") << false << 0 << false;
    // A refused start is tried once more without sound. One failure therefore ends in muted
    // playback, while two use up both tries and count as a failed video.
    QTest::newRow("refused once: muted") << true << 1 << true;
    QTest::newRow("refused muted too") << true << 2 << false;
  }

  void aVideoThatCannotPlayShowsFiveSeconds()
  {
    QFETCH(bool, opens);
    QFETCH(int, failingStarts);
    QFETCH(bool, plays);
    ViewerRig rig;
    rig.viewer.setUp(groupsOf({{videoStory(1), textStory(2)}}), 0);
    rig.viewer.open();
    QPointer<FakeVideoController> player = rig.player(1);
    // Settling sets off the first try to play, so the number of refusals has to be in place before
    // it.
    player->failingStarts = failingStarts;
    player->settle(opens);
    if (plays) {
      QVERIFY(player->isPlaying);
      QCOMPARE(player->level, 0.0);
      // A muted video is still timed by its player, so the story's own timer must stay off.
      QVERIFY(!rig.viewer.progressRunning());
      return;
    }
    // The viewer lets go of a failed player and falls back to its own timer, so the story still
    // ends and the next one follows.
    QVERIFY(!rig.viewer.videoPlayer());
    QCOMPARE(rig.viewer.progressRemainingMs(), sv::kFailedVideoMs);
    // The guarded pointer turns null when the player is really destroyed, which happens through
    // the event loop and so has to be waited for.
    QTRY_VERIFY(!player);
    rig.w.clock->advance(sv::kFailedVideoMs - 1);
    QCOMPARE(rig.at(), u"0/0"_s);
    rig.w.clock->advance(1);
    QCOMPARE(rig.at(), u"0/1"_s);
  }

  // Qt Multimedia's player on real clips served with Range: the story runs as long as the
  // clip and the next one follows, whether its last frames report the whole duration or not.
  void realClipsPlayToTheirEnd_data()
  {
    QTest::addColumn<QString>("size");
    QTest::addColumn<bool>("silent");
    QTest::newRow("landscape") << u"320x180"_s << false;
    QTest::newRow("portrait") << u"180x320"_s << false;
    QTest::newRow("silent") << u"320x180"_s << true;
  }

  void realClipsPlayToTheirEnd()
  {
    QFETCH(QString, size);
    QFETCH(bool, silent);
    if (QStandardPaths::findExecutable(u"ffmpeg"_s).isEmpty())
      QSKIP("ffmpeg is not installed");
    QTemporaryDir dir;
    const QByteArray clip = storyClip(dir.path(), size, silent);
    QVERIFY(!clip.isEmpty());
    // A bare window instead of a ViewerRig, because the rig would replace the real player factory
    // with the fake one.
    SignedInWindow w;
    RequestsLand requests(w);
    w.server.route("GET", u"/clips/story.mp4"_s,
                   [clip](const TestRequest& r) { return rangedReply(r, clip, "video/mp4"); });
    StoryViewerModel viewer;
    viewer.attach(w.scope);
    viewer.setUp(
        groupsOf({{storyOf(1, w.base() + u"/clips/story.mp4"_s, u"video/mp4"_s), textStory(2)}}),
        0);
    viewer.open();
    // The wait also ends when the viewer has already moved on, so the check below can report a
    // clip that was passed over rather than a plain timeout.
    QTRY_VERIFY_WITH_TIMEOUT(viewer.playerReady() || viewer.index() == 1, 20'000);
    QVERIFY2(viewer.index() == 0, "the clip did not play");
    // The clip is made 3 seconds long, but an encoded file need not report exactly 3000 ms, so the
    // limit leaves some room.
    QTRY_VERIFY_WITH_TIMEOUT(viewer.videoPlayer() && viewer.videoPlayer()->duration() > 2500,
                             10'000);
    const double aspect = viewer.videoAspect();
    QVERIFY(size == u"320x180"_s ? aspect > 1 : aspect < 1);
    // The real player sets the pace here, so this is a wait in real time; the fake clock is not
    // moved.
    QTRY_VERIFY_WITH_TIMEOUT(viewer.index() == 1, 20'000);
    QVERIFY(!viewer.videoPlayer());
  }

  void aVideoOfAnotherSchemeFails()
  {
    ViewerRig rig;
    StoryItem story = videoStory(1);
    story.url = u"file:///tmp/clip.mp4"_s;
    rig.viewer.setUp(groupsOf({{story, textStory(2)}}), 0);
    rig.viewer.open();
    // The address is refused before the factory is asked, so no player exists at all, and the
    // story gets the time of a failed video.
    QVERIFY(rig.players.isEmpty());
    QCOMPARE(rig.viewer.progressRemainingMs(), sv::kFailedVideoMs);
  }

  void aPictureIsWaitedForTwentySeconds()
  {
    bool let = false; // outlives the rig, which waits for the held reply
    ViewerRig rig;
    rig.w.server.route("GET", u"/img/slow.jpg"_s, [&let](const TestRequest&) {
      TestResponse r = TestResponse::text(404, u"gone"_s);
      // The reply is held back until the test sets the flag, which keeps the picture loading for
      // as long as the test needs.
      r.holdUntil = [&let] { return let; };
      return r;
    });
    const StoryItem picture = storyOf(1, rig.w.base() + u"/img/slow.jpg"_s, u"image/jpeg"_s);
    rig.viewer.setUp(groupsOf({{picture, textStory(2)}}), 0);
    rig.viewer.open();
    // The clock is moved only after the request has reached the server, so the picture is known to
    // be loading when its waiting time is measured.
    QTRY_VERIFY(!rig.w.server.requestsTo("GET", u"/img/slow.jpg"_s).isEmpty());
    QVERIFY(!rig.viewer.progressRunning());
    rig.w.clock->advance(sv::kImageWaitMs - 1);
    QVERIFY(!rig.viewer.progressRunning());
    rig.w.clock->advance(1);
    QVERIFY(rig.viewer.progressRunning());
    // The story gets its full time after the wait; the time spent waiting is not taken off.
    rig.w.clock->advance(sv::kStoryMs);
    QCOMPARE(rig.at(), u"0/1"_s);
    // Lets the held reply go, since the rig's destruction waits for it.
    let = true;
  }

  void aFailedPictureStillRunsItsTime()
  {
    ViewerRig rig;
    const StoryItem picture = storyOf(1, rig.w.base() + u"/img/none.jpg"_s, u"image/png"_s);
    rig.viewer.setUp(groupsOf({{picture, textStory(2)}}), 0);
    rig.viewer.open();
    // The clock has not been moved, so it is the failure itself that starts the time and not the
    // end of the long wait for a picture.
    QTRY_VERIFY(rig.viewer.progressRunning());
    rig.w.clock->advance(sv::kStoryMs);
    QCOMPARE(rig.at(), u"0/1"_s);
  }

  void tapsAndHolds_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("heldMs");
    QTest::addColumn<double>("x"); // of 400
    QTest::addColumn<QString>("at");
    // 299 ms is the longest press that still counts as a tap; at 300 ms it is a hold.
    QTest::newRow("a quick tap on the right") << u"en"_s << 299 << 300.0 << u"0/2"_s;
    QTest::newRow("a quick tap on the left") << u"en"_s << 100 << 100.0 << u"0/0"_s;
    // The halves are not mirrored for a right-to-left language: the left side goes back in Persian
    // as in English.
    QTest::newRow("a quick tap on the left in Persian") << u"fa"_s << 100 << 100.0 << u"0/0"_s;
    QTest::newRow("a quick tap on the right in Persian") << u"fa"_s << 100 << 300.0 << u"0/2"_s;
    QTest::newRow("a hold of 300 ms") << u"en"_s << 300 << 300.0 << u"0/1"_s;
  }

  void tapsAndHolds()
  {
    QFETCH(QString, language);
    QFETCH(int, heldMs);
    QFETCH(double, x);
    QFETCH(QString, at);
    ViewerRig rig({.language = language});
    rig.viewer.setUp(groupsOf({{textStory(1), textStory(2), textStory(3)}}), 0);
    rig.viewer.open();
    // Starting from the middle of three stories, a step back, a step forward and no step each end
    // at a different place.
    rig.viewer.next();
    rig.w.clock->advance(1000);
    rig.viewer.press();
    QVERIFY(rig.viewer.paused());
    QVERIFY(!rig.viewer.progressRunning());
    rig.w.clock->advance(heldMs);
    rig.viewer.release();
    QVERIFY(!rig.viewer.paused());
    QVERIFY(rig.viewer.progressRunning());
    // One second had run before the press, so 6000 - 1000 = 5000 ms remain, and the 300 ms of
    // holding cost nothing.
    if (at == u"0/1"_s) // the hold kept the time where it stood
      QCOMPARE(rig.viewer.progressRemainingMs(), 5000);
    // A tap is reported after a release even when the press was a hold; the viewer ignores it by
    // the length of that press.
    rig.viewer.tap(x, 400);
    QCOMPARE(rig.at(), at);
  }

  void keys()
  {
    ViewerRig rig({.language = u"fa"_s});
    rig.viewer.setUp(groupsOf({{textStory(1), textStory(2)}}), 0);
    QSignalSpy closes(&rig.viewer, &StoryViewerModel::closeRequested);
    rig.viewer.open();
    // Like the taps, the arrow keys keep their direction in Persian: right is forward.
    QVERIFY(rig.viewer.key(Qt::Key_Right));
    QCOMPARE(rig.at(), u"0/1"_s);
    QVERIFY(rig.viewer.key(Qt::Key_Left));
    QCOMPARE(rig.at(), u"0/0"_s);
    // False tells the caller that the key was not used and may be handled elsewhere.
    QVERIFY(!rig.viewer.key(Qt::Key_Up));
    QVERIFY(rig.viewer.key(Qt::Key_Escape));
    QCOMPARE(closes.size(), 1);
  }

  void dragsDown_data()
  {
    QTest::addColumn<bool>("zoomBefore");
    QTest::addColumn<bool>("zoomDuring");
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("speed");
    QTest::addColumn<bool>("closes");
    // Neither limit is passed, as the distance is not over 120 and the speed not over 700, so the
    // page returns to 0.
    QTest::newRow("100 slowly snaps back") << false << false << 100.0 << 100.0 << false;
    QTest::newRow("130 closes") << false << false << 130.0 << 0.0 << true;
    QTest::newRow("a flick closes") << false << false << 40.0 << 900.0 << true;
    QTest::newRow("zoomed before: nothing") << true << false << 200.0 << 900.0 << false;
    QTest::newRow("zoomed during: nothing") << false << true << 200.0 << 900.0 << false;
  }

  void dragsDown()
  {
    QFETCH(bool, zoomBefore);
    QFETCH(bool, zoomDuring);
    QFETCH(double, distance);
    QFETCH(double, speed);
    QFETCH(bool, closes);
    ViewerRig rig;
    rig.viewer.setUp(groupsOf({{textStory(1)}}), 0);
    rig.viewer.open();
    if (zoomBefore)
      rig.viewer.setZooming(true);
    // The drag comes in two steps so that a zoom can begin in the middle of it.
    rig.viewer.dragMoved(distance / 2);
    if (zoomDuring)
      rig.viewer.setZooming(true);
    rig.viewer.dragMoved(distance);
    // A zoom that starts during the drag drops the distance already covered, and the later move is
    // ignored, so the picture's pinch does not also pull the page down.
    QCOMPARE(rig.viewer.dragDistance(), zoomBefore || zoomDuring ? 0.0 : distance);
    rig.viewer.dragEnded(speed);
    QCOMPARE(rig.viewer.closed(), closes);
    if (!closes)
      QCOMPARE(rig.viewer.dragDistance(), 0.0);
    // The end of a blocked drag only lifts the block.
    if (zoomDuring) {
      rig.viewer.setZooming(false);
      rig.viewer.dragMoved(130);
      QCOMPARE(rig.viewer.dragDistance(), 130.0);
    }
  }

  void othersStoriesAreMarkedSeenOnce()
  {
    ViewerRig rig;
    SocialWorld social(rig.w.server);
    social.addGroup({{"user_id", 46}}, {{{"id", 1}}, {{"id", 2}}});
    social.addGroup({{"user_id", SignedInWindow::kMe}}, {{{"id", 3}}});
    StoriesNotifier& feed = rig.w.scope.read(storiesProvider);
    // The feed loads from the server, and its value is empty until the reply has come.
    QTRY_VERIFY(feed.value());
    rig.viewer.setUp(*feed.value(), 0);
    rig.viewer.open();
    // The mark is there as soon as the story opens, before the server has been told; the report is
    // waited for separately below.
    QCOMPARE(feed.value()->first().stories.first().seen, true);
    QTRY_COMPARE(social.views().size(), 1);
    QCOMPARE(social.views().first().storyId, 1);
    QCOMPARE(social.views().first().reaction, QString());
    // Shown again: not reported again.
    rig.viewer.next();
    rig.viewer.prev();
    // One's own: never reported, never marked.
    rig.viewer.pageSettled(1);
    QVERIFY(rig.viewer.mine());
    // A report that should not come cannot be waited for, so a wrong one is given a moment to
    // arrive before the count.
    QTest::qWait(100);
    // One report each for stories 1 and 2; the return to story 1 added none.
    QCOMPARE(social.views().size(), 2);
    QCOMPARE(social.views().last().storyId, 2);
    QVERIFY(!feed.value()->last().stories.first().seen);
    QVERIFY(!social.isSeen(3));
  }

  // The feed learns what the viewer showed at once, and the server's record agrees when the
  // feed loads again, whether the viewer was given the feed's own groups or a copy of them (as
  // an author's page gives it); one's own story is marked nowhere.
  void seenStoriesShowSeenInTheFeed_data()
  {
    QTest::addColumn<bool>("feedsOwnGroups");
    QTest::newRow("the feed's groups") << true;
    QTest::newRow("groups made elsewhere") << false;
  }

  void seenStoriesShowSeenInTheFeed()
  {
    QFETCH(bool, feedsOwnGroups);
    ViewerRig rig;
    SocialWorld social(rig.w.server);
    social.addGroup({{"user_id", 46}}, {{{"id", 1}}, {{"id", 2}}, {{"id", 3}}});
    social.addGroup({{"user_id", SignedInWindow::kMe}}, {{{"id", 4}}});
    StoriesNotifier& feed = rig.w.scope.read(storiesProvider);
    QTRY_VERIFY(feed.value());
    // Reads the feed afresh at each call and lists the seen ids in feed order, so it notices
    // groups that were replaced as well as ones that were changed.
    const auto seenInFeed = [&feed] {
      QList<qint64> seen;
      for (const StoryGroup& group : *feed.value())
        for (const StoryItem& story : group.stories)
          if (story.seen)
            seen << story.id;
      return seen;
    };
    QVERIFY(seenInFeed().isEmpty());
    // The copy shares nothing with the feed but its ids, so a mark can reach the feed only by
    // matching them.
    const QList<StoryGroup> groups =
        feedsOwnGroups
            ? *feed.value()
            : QList<StoryGroup>{
                  StoryGroup::of(46, u"Leila"_s, {textStory(1), textStory(2), textStory(3)}),
                  StoryGroup::of(SignedInWindow::kMe, u"Me"_s, {textStory(4)})};
    // The spy starts after the first load, so it counts just the changes made by marking.
    QSignalSpy changes(&feed, &StoriesNotifier::changed);
    rig.viewer.setUp(groups, 0);
    rig.viewer.open();
    QCOMPARE(seenInFeed(), (QList<qint64>{1}));
    QCOMPARE(changes.size(), 1);
    rig.viewer.next();
    QCOMPARE(seenInFeed(), (QList<qint64>{1, 2}));
    // Straight to one's own: the third was never shown, the own story is not marked.
    rig.viewer.pageSettled(1);
    QVERIFY(rig.viewer.mine());
    QCOMPARE(seenInFeed(), (QList<qint64>{1, 2}));
    // Both reports have to be on the server before the refresh, or its answer could still show a
    // story as unseen.
    QTRY_COMPARE(social.views().size(), 2);

    QCoro::waitFor(feed.refresh());
    // One request for the first load and one for the refresh, which shows that the marks checked
    // next come from a fresh reply.
    QCOMPARE(rig.w.server.requestsTo("GET", u"/api/v1/stories"_s).size(), 2);
    QCOMPARE(seenInFeed(), (QList<qint64>{1, 2}));
    QVERIFY(!social.isSeen(3));
    QVERIFY(!social.isSeen(4));
  }

  void anotherPlayerPausesTheViewer()
  {
    ViewerRig rig;
    rig.viewer.setUp(groupsOf({{videoStory(1)}}), 0);
    rig.viewer.open();
    rig.player(1)->settle(true);
    QVERIFY(rig.player(1)->isPlaying);
    MediaFocus& focus = rig.w.scope.read(mediaFocusProvider);
    QCOMPARE(focus.owner(), &rig.viewer);
    int voiceNote = 0;
    // The focus tells owners apart by address, so any object's address can stand in for another
    // player. Taking the focus makes the viewer pause.
    focus.take(&voiceNote, [] {});
    QVERIFY(rig.viewer.paused());
    QVERIFY(!rig.player(1)->isPlaying);
    // It stays paused until something lifts it.
    rig.viewer.resume();
    // resume() does not lift this pause; pause(false), as below, does.
    QVERIFY(!rig.player(1)->isPlaying);
    rig.viewer.pause(false);
    QVERIFY(rig.player(1)->isPlaying);
  }

  void typingStopsTheTime()
  {
    ViewerRig rig;
    rig.viewer.setUp(groupsOf({{textStory(1), textStory(2)}}), 0);
    rig.viewer.open();
    rig.viewer.setTyping(true);
    // Longer than a text story's 6 seconds, so a running timer would have moved on.
    rig.w.clock->advance(10'000);
    QCOMPARE(rig.at(), u"0/0"_s);
    // A hold while typing lifts nothing.
    rig.viewer.press();
    // Typing and holding stop the time separately, and it runs again when both are over, so the
    // release alone is not enough.
    rig.viewer.release();
    QVERIFY(!rig.viewer.progressRunning());
    rig.viewer.setTyping(false);
    rig.w.clock->advance(sv::kStoryMs);
    QCOMPARE(rig.at(), u"0/1"_s);
  }

  void disposalFreesFocusAndPlayers()
  {
    // Built by hand instead of with ViewerRig, because here the viewer has to be destroyed while
    // the window and its focus live on to be checked.
    SignedInWindow w;
    RequestsLand requests(w);
    w.scope.override(videoControllerFactoryProvider,
                     std::make_unique<VideoControllerFactory>(VideoControllerFactory{
                         [](const QUrl&) -> std::unique_ptr<VideoController> {
                           return std::make_unique<FakeVideoController>();
                         }}));
    MediaFocus& focus = w.scope.read(mediaFocusProvider);
    {
      StoryViewerModel viewer;
      viewer.attach(w.scope);
      viewer.setUp(groupsOf({{videoStory(1), videoStory(2), videoStory(3)}}), 0);
      viewer.open();
      // The story showing and the two after it have a player each.
      QCOMPARE(viewer.players(), 3);
      QCOMPARE(focus.owner(), &viewer);
    }
    QCOMPARE(focus.owner(), nullptr);
    // No event loop runs at this point, so the players' pending deletions are carried out by hand
    // before the living fakes are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(FakeVideoController::made.isEmpty());
  }

  void aGroupWithoutStoriesDoesNotStop()
  {
    ViewerRig rig;
    rig.viewer.setUp(groupsOf({{}, {textStory(2)}}), 0);
    rig.viewer.open();
    QVERIFY(!rig.viewer.story());
    // With no story to show, the empty group still runs for one story's time and then slides on,
    // so it cannot hold up the authors after it.
    rig.w.clock->advance(sv::kStoryMs);
    rig.slide();
    QCOMPARE(rig.at(), u"1/0"_s);
  }
};

// Runs in tst_story_viewer_views' program, before the views.
int runStoryViewerTests(int argc, char** argv)
{
  TestStoryViewer test;
  // The result is not zero when a test has failed, so the caller has to pass it on for the program
  // to report the failure.
  return QTest::qExec(&test, argc, argv);
}

#include "tst_story_viewer.moc"
