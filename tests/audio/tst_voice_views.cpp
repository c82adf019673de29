// The player's views on screen: the voice card and the now-playing bar, in both languages.
#include "audio/fake_audio_engine.h"
#include "ui/view_shots.h"

#include "audio/audio_controller.h"
#include "base/clock.h"
#include "kit/toasts.h"
#include "shell/qml/app_main.h"

#include <QAccessible>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Tracks built here differ only in name and subtitle. The length is fixed at 65'000, which agrees
// with the 65s that screenshots() gives the engine.
Track track(const QString& name, const QString& subtitle = {})
{
  return testTrack(name, subtitle, 65'000);
}

/// The sample page over a window scope whose player has a fake engine.
struct Page
{
  // Borrowed, not owned. It stays null until the callback passed to showView() has installed the
  // fake engine.
  FakeAudioEngine* engine = nullptr;
  std::unique_ptr<ViewHost> host;

  // The fakes go into the scope from inside the callback, so later reads through audio() reach a
  // controller that plays on the fake engine. The callback writes to this object's engine member
  // through the captured this.
  explicit Page(const QString& language, ThemeChoice theme = ThemeChoice::light)
  {
    host = showView(QFINDTESTDATA("VoiceSample.qml"), theme, language, [this](Scope& scope) {
      scope.override(clockProvider, std::make_unique<FakeClock>());
      engine = &installFakeAudio(scope);
    });
  }
  // Dereferences host without a check, as item() does, so each test verifies page.host before
  // calling either.
  AudioController& audio() { return host->scope.read(audioProvider); }
  // Looks the item up through a property of the sample's root object. A misspelt property, or one
  // that holds no QQuickItem, yields null.
  QQuickItem* item(const char* property) const
  {
    return host->object->property(property).value<QQuickItem*>();
  }
  // A child that doesn't exist counts as not shown, just like a hidden one, so expecting false
  // passes in both cases. Visibility in Qt Quick includes the parents: a child of a hidden item
  // isn't shown either.
  static bool shown(QQuickItem* parent, const char* name)
  {
    auto* child = parent->findChild<QQuickItem*>(QString::fromLatin1(name));
    return child && child->isVisible();
  }
};

} // namespace

// Each test builds its own Page, so no player state passes from one test to the next. A test acts
// through the controller, the card's model or mouse clicks, moves playback with the fake engine's
// reach(), finish() and fail(), then reads the result from items found by object name.
class TestVoiceViews : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void initTestCase()
  {
    // Test mode comes before initApplication(), so standard paths looked up during that call
    // already point to the test locations.
    QStandardPaths::setTestModeEnabled(true);
    initApplication();
    useOpenGlWhenAvailable();
  }

  void barCompactBelow520_data()
  {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("full");
    // The two rows sit on either side of the limit: at 519 the extra buttons are gone, at 520 they
    // are there.
    QTest::newRow("519") << 519 << false;
    QTest::newRow("520") << 520 << true;
  }
  void barCompactBelow520()
  {
    QFETCH(int, width);
    QFETCH(bool, full);
    Page page(u"en"_s);
    QVERIFY(page.host);
    QQuickItem* bar = page.item("wideBar");
    bar->setWidth(width);
    page.audio().playFrom(track(u"a"_s), {track(u"a"_s), track(u"b"_s)});
    QTRY_VERIFY(bar->height() > 50);
    for (const char* always : {"player-play", "player-title", "player-speed", "player-close"})
      QVERIFY2(Page::shown(bar, always), always);
    for (const char* wide : {"player-prev", "player-next", "player-playlist", "player-volume"})
      QCOMPARE(Page::shown(bar, wide), full);
    // The playlist button needs more than one track.
    page.audio().playFrom(track(u"c"_s), {});
    // Only the 520 row proves the rule: there the button was visible with tracks a and b and must
    // go once c plays alone. At 519 it was hidden already.
    QCOMPARE(Page::shown(bar, "player-playlist"), false);
  }

  void barFoldsAway()
  {
    Page page(u"en"_s);
    QVERIFY(page.host);
    QQuickItem* bar = page.item("wideBar");
    QCOMPARE(bar->height(), 0.0);
    QVERIFY(!bar->isVisible());
    page.audio().playFrom(track(u"a"_s), {});
    // The height is polled because it needn't be 58 as soon as playback starts.
    QTRY_COMPARE(bar->height(), 58.0);
    page.audio().stop();
    QTRY_COMPARE(bar->height(), 0.0);
    // Checked without waiting, so the bar must already be invisible when its height reaches 0.
    QVERIFY(!bar->isVisible());
  }

  void cardIs280WideAndShowsItsState()
  {
    Page page(u"fa"_s);
    QVERIFY(page.host);
    QQuickItem* card = page.item("peerCard");
    QCOMPARE(card->width(), 280.0);
    auto* time = card->findChild<QQuickItem*>(u"voice-time"_s);
    // Before playback the card shows the whole length, 1 * 60 + 5 = 65 seconds, in Persian digits.
    QCOMPARE(time->property("text").toString(), u"۰۱:۰۵"_s);
    QObject* model = card->property("model").value<QObject*>();
    QMetaObject::invokeMethod(model, "press");
    QTRY_VERIFY(model->property("playing").toBool());
    page.engine->reach(3s);
    // Once playing, the same label shows the position instead of the length, so 3s reads as 00:03.
    QCOMPARE(time->property("text").toString(), u"۰۰:۰۳"_s);
    QVERIFY(card->findChild<QQuickItem*>(u"voice-wave"_s)->isEnabled());
    QMetaObject::invokeMethod(model, "press");
    // The second press pauses at once, with no polling. The track remains the pressed one, which
    // is why the failure below still concerns it.
    QVERIFY(!model->property("playing").toBool());
    // A failure of the pressed track shows the toast.
    Toasts& toasts = page.host->scope.read(toastsProvider);
    toasts.addHost(); // the window's root view holds the toast host
    page.engine->fail();
    QVERIFY(toasts.visible());
    QCOMPARE(toasts.message(), u"این فایل صوتی پخش نشد."_s);
  }

  // A click on the round button plays and pauses, and screen readers hear which it does; a
  // click beside it (on the time) leaves the player alone.
  void buttonPlaysAndPauses()
  {
    Page page(u"en"_s);
    QVERIFY(page.host);
    QQuickItem* card = page.item("peerCard");
    auto* button = card->findChild<QQuickItem*>(u"voice-play"_s);
    QVERIFY(button);
    QCOMPARE(button->size(), QSizeF(42, 42));
    // Centred vertically: in a card 62 high, for example, the button would start at (62 - 42) / 2
    // = 10.
    QCOMPARE(button->y(), (card->height() - 42) / 2);
    QObject* model = card->property("model").value<QObject*>();
    // The name is queried afresh on each call because it changes with the player's state. Without
    // an accessible interface the result is empty, so the comparison fails instead of
    // dereferencing null.
    const auto spoken = [&] {
      QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
      return face ? face->text(QAccessible::Name) : QString();
    };
    // Clicks the item's centre in window coordinates, so the event passes through the scene's
    // normal delivery and would land on whatever covers the item there.
    const auto click = [&](QQuickItem* item) {
      QTest::mouseClick(page.host->window.get(), Qt::LeftButton, {},
                        item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    };
    QCOMPARE(spoken(), u"Play"_s);
    click(card->findChild<QQuickItem*>(u"voice-time"_s));
    QVERIFY(!model->property("current").toBool());
    click(button);
    QTRY_VERIFY(model->property("playing").toBool());
    QCOMPARE(spoken(), u"Pause"_s);
    click(button);
    QTRY_VERIFY(!model->property("playing").toBool());
  }

  void playlistPanel()
  {
    QList<QImage> shots;
    for (const QString& language : {u"fa"_s, u"en"_s}) {
      Page page(language);
      QVERIFY(page.host);
      page.host->window->resize(640, 720);
      QQuickItem* bar = page.item("wideBar");
      QList<Track> list{track(u"t0"_s, u"Sara"_s), track(u"t1"_s, u"Ali"_s),
                        track(u"t2"_s, u"Sara"_s)};
      page.audio().playFrom(list[0], list);
      page.engine->reach(12s);
      QTRY_VERIFY(bar->height() > 50);
      // The title area opens the panel, counted while it is open.
      auto* title = bar->findChild<QQuickItem*>(u"player-title"_s);
      QTest::mouseClick(page.host->window.get(), Qt::LeftButton, {},
                        title->mapToScene(QPointF(20, 20)).toPoint());
      QTRY_COMPARE(page.audio().openPanels(), 1);
      auto* queue = page.host->window->contentItem()->findChild<QQuickItem*>(u"playlist-queue"_s);
      QVERIFY(queue);
      QTRY_COMPARE(queue->property("count").toInt(), 3);
      // The count above proves that the model has its rows, not that the panel has finished
      // drawing, hence a fixed pause before the picture.
      QTest::qWait(300);
      shots << page.host->window->grabWindow();
      // The last track ends with the panel open: it stays, at its start.
      page.audio().playAt(2);
      page.engine->finish();
      QVERIFY(page.audio().isCurrent(list[2].url));
      QCOMPARE(page.audio().queue(), list);
      // Cleared (a failure), the panel closes itself.
      page.engine->fail();
      QTRY_COMPARE(page.audio().openPanels(), 0);
    }
    keepSheet(shots, 2, u"voice-playlist"_s);
  }

  void screenshots()
  {
    QList<QImage> shots;
    for (const QString& language : {u"fa"_s, u"en"_s}) {
      for (const ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
        Page page(language, theme);
        QVERIFY(page.host);
        const bool fa = language == u"fa";
        const QString sara = fa ? u"سارا"_s : u"Sara"_s;
        QList<Track> list{track(u"t0"_s, sara), track(u"t1"_s, sara), track(u"t2"_s, sara)};
        // The title is replaced before playFrom() receives the track and the list, so both carry
        // the new one.
        list[1].title = fa ? u"پیام صوتی سارا"_s : u"Sara's voice message"_s;
        page.audio().playFrom(list[1], list);
        page.audio().setSpeed(1.5);
        // The length is set before the position: 23 of 65 seconds puts progress at roughly 35
        // percent in the pictures.
        page.engine->length = 65s;
        page.engine->reach(23s);
        QTRY_VERIFY(page.item("wideBar")->height() > 50);
        QTest::qWait(350);
        shots << page.host->window->grabWindow();
      }
    }
    // Four pictures arrive as fa light, fa dark, en light, en dark; the order of the loops fixes
    // their order on the sheet.
    keepSheet(shots, 2, u"voice-player"_s);
  }
};

QUOREL_VIEW_TEST_MAIN(TestVoiceViews)
#include "tst_voice_views.moc"
