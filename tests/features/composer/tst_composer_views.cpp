// The files road on screen, on a window's navigator: the "Preparing…" card, the "Send" sheet
// (a bottom sheet on a narrow window, a dialog on a wide one) with its choices pressed, the
// compression dialog following a real ffmpeg transcode, and its Cancel (nothing returned,
// no transcode left). Shots in both languages, light and dark.
#include "await.h"
#include "demo_workspace.h"
#include "features/composer/attach_chat_picker.h"
#include "features/composer/attach_menu.h"
#include "features/composer/attach_panel.h"
#include "features/composer/prepare_uploads.h"
#include "features/composer/qml/send_files_sheet.h"
#include "features/composer/qml/upload_prompts.h"
#include "kit/navigator.h"
#include "l10n/language.h"
#include "media/video_facility.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"
#include "ui/qml/tokens.h"
#include "ui/view_shots.h"

#include <QBuffer>
#include <QDir>
#include <QKeyEvent>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

// Hosts a navigator with an empty first page in a window, so whatever lies on top comes from the
// code under test. Mirroring follows `S.rtl` and children inherit it, which gives the Persian rows
// their right-to-left layout. Items are found by object name from the window's content item, not
// from `root`, so sheets and overlays placed outside the root rectangle are found too.
struct Screen : QmlOnScreen
{
  // Handed to the prompts, the caption sheet and the attach panel as the item that asks.
  QQuickItem* root = nullptr;

  // The base is constructed first, so the QML has been loaded by the time `rootItem()` is called
  // for `root`.
  Screen(SignedInWindow& w, QSize size)
      : QmlOnScreen(w,
                    "import QtQuick\nimport Quorel.Ui\nimport Quorel.Kit\n"
                    "Rectangle { color: Theme.tokens.background\n"
                    "  LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true\n"
                    "  NavigatorHost { anchors.fill: parent; initialPage: Component { Item {} } }"
                    "\n}",
                    size)
      , root(rootItem())
  {}
  /// The newest visible item `name` (a closed sheet may still be fading out).
  QQuickItem* item(const QString& name) const
  {
    // The loop runs to the end instead of stopping at the first match: a later visible item
    // replaces an earlier one. Null means that nothing by this name is visible, whether it is
    // missing or just hidden, so `!item(name)` covers both cases.
    QQuickItem* found = nullptr;
    for (QQuickItem* i : itemsNamed(window.contentItem(), name))
      if (i->isVisible())
        found = i;
    return found;
  }
  // Presses through the window, so the click goes through normal hit testing and an item lying on
  // top would receive it instead. Returns false without clicking when no visible item has the
  // name; true means only that the click was sent, so callers still wait for its effect.
  bool click(const QString& name)
  {
    QQuickItem* target = item(name);
    if (!target)
      return false;
    // The centre is mapped from item to scene coordinates, which are the window's own. An item 100
    // by 40 with its corner at (20, 600) is clicked at (70, 620).
    QTest::mouseClick(
        &window, Qt::LeftButton, {},
        target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    return true;
  }
};

// Builds a signed-in window with its theme set before any `Screen` exists, so the first frame is
// already drawn in that theme. A `Screen` is built on the window returned here, so the window is
// declared first in each test and destroyed last.
std::unique_ptr<SignedInWindow> world(const QString& language, ThemeChoice theme)
{
  auto w = std::make_unique<SignedInWindow>(SignedInWindow::Options{.language = language});
  // The callback gets the current preferences by value and returns them changed, which leaves the
  // other settings as they were.
  w->scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    return p;
  });
  return w;
}

// Renders a synthetic test pattern at 30 frames a second, so no sample video is needed. x264 with
// yuv420p needs an even width and height. An existing file at `path` is overwritten.
bool makeClip(const QString& path, int w, int h, int seconds)
{
  QProcess p;
  p.start(u"ffmpeg"_s, {u"-nostdin"_s, u"-y"_s, u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                        u"testsrc=size=%1x%2:rate=30"_s.arg(w).arg(h), u"-t"_s,
                        QString::number(seconds), u"-c:v"_s, u"libx264"_s, u"-preset"_s,
                        u"ultrafast"_s, u"-pix_fmt"_s, u"yuv420p"_s, path});
  // False when ffmpeg cannot start, exits with an error or takes longer than two minutes. On a
  // timeout the `QProcess` destructor kills the process.
  return p.waitForFinished(120'000) && p.exitCode() == 0;
}

// An empty string when there is no top route, so waiting for `isEmpty()` is how the tests learn
// that a sheet or dialog has gone.
QString topName(SignedInWindow& w)
{
  NavRoute* top = w.navigator().top();
  return top ? top->name() : QString();
}

using Answer = std::optional<std::optional<QString>>;

/// Starts askFilesCaption; `out` gets its answer.
void ask(SignedInWindow& w, QQuickItem* asking, QList<Upload> files, QString initial, Answer& out)
{
  // The lambda captures nothing: its closure dies at the end of this statement while the coroutine
  // may still be suspended, so everything it needs is passed as a parameter and kept in the
  // coroutine's frame. `scope` and `out` are references and must outlive the question. The item is
  // held by `QPointer`, which turns null if the item is destroyed.
  [](Scope& scope, QPointer<QQuickItem> item, QList<Upload> files, QString initial,
     Answer& out) -> QCoro::Task<> {
    auto asking = askFilesCaption(scope, item, std::move(files), std::move(initial));
    // Fills the outer optional even when the sheet returns nothing. An empty outer level means
    // still open, an empty inner one means closed without Send, and a string is the caption that
    // was sent.
    out = co_await asking;
  }(w.scope, asking, std::move(files), std::move(initial), out);
}

// Encodes a one-colour picture in memory and returns it as a data address, so a preview can be
// shown without a file or a server.
QString pngUri(QColor colour, QSize size)
{
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return u"data:image/png;base64,"_s + QString::fromLatin1(png.toBase64());
}

/// A menu icon address nothing serves: the bot's avatar shows instead.
std::optional<QString> missingIcon()
{
  return u"http://127.0.0.1:9/none.svg"_s;
}

// Counts plain files directly in the folder, not those in subfolders. A folder that does not exist
// also gives 0.
int filesIn(const QString& folder)
{
  return int(QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot).size());
}

} // namespace

// Each test builds its own signed-in window and `Screen`, so routes and preferences do not carry
// over between them; what they share is the directory of media made once at the start. The `_data`
// slots supply the language and theme rows, and the test of the same name runs once for each row.
class TestComposerViews : public QObject
{
  Q_OBJECT

  QTemporaryDir dir_;
  // Paths inside `dir_`, set in `initTestCase` and only read afterwards. The files are removed
  // along with `dir_`.
  QString clip_, photo_;

private slots:
  // Qt Test runs this before the other slots, and a failure here keeps them from running, so they
  // can rely on both media files.
  void initTestCase()
  {
    startViewTest();
    QVERIFY(dir_.isValid());
    // Checked ahead of `makeClip` so that a missing ffmpeg is reported by this message and not as
    // a failed clip.
    QVERIFY2(!QStandardPaths::findExecutable(u"ffmpeg"_s).isEmpty(),
             "ffmpeg comes with scripts/install-deps.sh");
    clip_ = dir_.filePath(u"holiday.mov"_s);
    // 12 seconds at 30 frames a second make 360 frames. The transcode has to last long enough for
    // `shots()` to see progress above 0.15 and still press Cancel before it ends.
    QVERIFY(makeClip(clip_, 1920, 1080, 12));
    photo_ = dir_.filePath(u"beach.jpg"_s);
    // A single flat colour saved at quality 100 leaves room for recompression, which
    // `wideDialogForPhotos` relies on when it expects a smaller copy back.
    QImage image(1200, 900, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    QVERIFY(image.save(photo_, "JPEG", 100));
  }

  void shots_data() { languageThemeRows(); }

  // The card, the sheet with 480p and original photos chosen, the dialog while the video is
  // transcoded; then Cancel ends it with nothing and removes the partial transcode.
  void shots()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    const bool fa = language == u"fa";
    auto w = world(language, theme);
    Screen screen(*w, {420, 720});
    QVERIFY(screen.root);
    QList<QImage> shots;

    // Shared ownership matters here: the coroutine started below takes its own copy, which keeps
    // the prompts alive for as long as it is suspended.
    auto prompts = std::make_shared<NavUploadPrompts>(w->scope, screen.root);
    QVERIFY(prompts->present());
    prompts->openPreparing();
    QVERIFY(w->waitUntil([&] { return topName(*w) == u"preparing"_s; }));
    // The wait above proves only that the route is there. The fixed pause gives its opening motion
    // time to settle, so the picture does not show a half-open card.
    QTest::qWait(500);
    shots << screen.window.grabWindow();
    w->navigator().maybePop(); // Back does not close it
    QCOMPARE(topName(*w), u"preparing"_s);
    prompts->closePreparing();
    // The card must be gone before the next flow starts, since later checks look at whichever
    // route is on top.
    QVERIFY(w->waitUntil([&] { return topName(*w).isEmpty(); }));

    VideoFacility& video = w->scope.read(videoFacilityProvider);
    // Two levels again: the outer one fills when `prepareUploads` returns, and the inner one stays
    // empty if the user cancelled.
    std::optional<std::optional<QList<Upload>>> result;
    // Passes everything as parameters for the same reason as in `ask`. The files are copied into
    // the coroutine, and the facility is held by a `QPointer`.
    [](std::shared_ptr<UploadPrompts> p, QPointer<VideoFacility> v, QList<Upload> files,
       std::optional<std::optional<QList<Upload>>>& out)
        -> QCoro::Task<> {
      auto preparing = prepareUploads(p, v, files);
      out = co_await preparing;
    }(prompts, &video,
        {Upload{.name = u"holiday.mov"_s, .path = clip_},
         Upload{.name = u"beach.jpg"_s, .path = photo_}},
        result);

    QVERIFY(w->waitUntil([&] { return screen.item(u"quality-send"_s) != nullptr; }, 10'000));
    // 420 pixels is narrow enough for a bottom sheet; the same question at 900 pixels is a dialog
    // in `wideDialogForPhotos`.
    QCOMPARE(w->navigator().top()->kind(), NavRoute::Kind::Sheet);
    // 720p chosen at first; 1080p not offered for a 1080-line video.
    QVERIFY(screen.item(u"quality-720"_s)->property("selected").toBool());
    QVERIFY(!screen.item(u"quality-1080"_s));
    QVERIFY(screen.click(u"quality-480"_s));
    QVERIFY(screen.click(u"photos-original"_s));
    // The property may change only after the click has been handled, so this retries. Once 480p is
    // selected, 720p has to be cleared already, because the heights exclude each other.
    QTRY_VERIFY(screen.item(u"quality-480"_s)->property("selected").toBool());
    QVERIFY(!screen.item(u"quality-720"_s)->property("selected").toBool());
    QTest::qWait(300);
    shots << screen.window.grabWindow();

    QVERIFY(screen.click(u"quality-send"_s));
    QVERIFY(w->waitUntil([&] { return topName(*w) == u"compressing"_s; }));
    auto* dialog = screen.item(u"compression-cancel"_s);
    QVERIFY(dialog);
    // The ring follows the transcode.
    QVERIFY(w->waitUntil(
        [&] {
          // The dialog's route carries the progress object under the key "progress", and its
          // fraction is read as a dynamic property. A value above 0.15 shows that the transcode is
          // really advancing while most of it is still left to cancel.
          auto* p = w->navigator().top()->value(u"progress"_s).value<QObject*>();
          return p && p->property("fraction").toDouble() > 0.15;
        },
        60'000));
    QTest::qWait(100);
    shots << screen.window.grabWindow();

    QVERIFY(screen.click(u"compression-cancel"_s));
    // Cancelling takes time: the result appears only when `prepareUploads` has returned, so the
    // wait is generous.
    QVERIFY(w->waitUntil([&] { return result.has_value(); }, 20'000));
    QVERIFY(!*result);
    // Read right after the answer with no further wait, so the partial output has to be deleted
    // before `prepareUploads` returns. The whole folder is counted, so a leftover of any name
    // fails the test.
    QCOMPARE(filesIn(transcodeFolder()), 0);
    QVERIFY(w->waitUntil([&] { return topName(*w).isEmpty(); }));
    Q_UNUSED(fa);

    // Language and theme are part of the name, as in "composer-prepare-fa-dark", so the rows do
    // not overwrite each other's pictures.
    keepSheet(shots, 3,
              u"composer-prepare-"_s + language +
                  (theme == ThemeChoice::dark ? u"-dark"_s : u"-light"_s));
  }

  // On a wide window the sheet is a dialog; photos only: no video section, Send answers the
  // photo choice; the files go through compression and come back in order.
  void wideDialogForPhotos()
  {
    auto w = world(u"en"_s, ThemeChoice::light);
    Screen screen(*w, {900, 640});
    QVERIFY(screen.root);
    auto prompts = std::make_shared<NavUploadPrompts>(w->scope, screen.root);
    std::optional<std::optional<QList<Upload>>> result;
    [](std::shared_ptr<UploadPrompts> p, QList<Upload> files,
       std::optional<std::optional<QList<Upload>>>& out)
        -> QCoro::Task<> {
      // Null stands in for the video facility: with a text file and a photo, the flow has to get
      // by without one.
      auto preparing = prepareUploads(p, nullptr, files);
      out = co_await preparing;
    }(prompts,
        {Upload{.name = u"notes.txt"_s, .bytes = QByteArray("hi"), .mime = u"text/plain"_s},
         Upload{.name = u"beach.jpg"_s, .path = photo_}},
        result);
    QVERIFY(w->waitUntil([&] { return screen.item(u"quality-send"_s) != nullptr; }, 10'000));
    QCOMPARE(w->navigator().top()->kind(), NavRoute::Kind::Dialog);
    // The "original" choice belongs to the video section, so its absence shows that the section
    // was left out.
    QVERIFY(!screen.item(u"quality-original"_s));
    QVERIFY(screen.item(u"photos-compressed"_s)->property("selected").toBool());
    QTest::qWait(300);
    keepSheet({screen.window.grabWindow()}, 1, u"composer-quality-wide"_s);
    // Nothing was changed beforehand, so this sends the preselected choice, compressed photos.
    QVERIFY(screen.click(u"quality-send"_s));
    QVERIFY(w->waitUntil([&] { return result.has_value(); }, 20'000));
    // An empty inner value would mean the dialog was dismissed. It is checked before the list is
    // opened.
    QVERIFY(*result);
    QCOMPARE(result->value().size(), 2);
    QCOMPARE(result->value().at(0).name, u"notes.txt"_s);
    // A flat blue picture compresses well: sent as a smaller JPEG in memory.
    QCOMPARE(result->value().at(1).name, u"beach.jpg"_s);
    // The photo went in with only a path, so bytes here show that a new copy was made in memory.
    // Its width is still 1200: the picture was recompressed, not scaled down.
    QVERIFY(result->value().at(1).bytes);
    QCOMPARE(result->value().at(1).width, std::optional<qint64>(1200));
  }

  void sendFilesShots_data() { languageThemeRows(); }

  // The three bodies: one picture (closed with the close button), pictures and videos as
  // tiles (sent with the button, the caption trimmed), files as rows with badges (sent with
  // Enter).
  void sendFilesShots()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    auto w = world(language, theme);
    Screen screen(*w, {420, 720});
    QVERIFY(screen.root);
    // The result of the wait for activation is dropped, because the Return key below goes straight
    // to the caption field and does not need the window to be active.
    screen.window.requestActivate();
    (void)QTest::qWaitForWindowActive(&screen.window);
    QList<QImage> shots;
    const QString report = dir_.filePath(u"report.pdf"_s);
    QFile pdf(report);
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    // The content is filler and not a real PDF, so the PDF badge expected below cannot come from
    // reading it. Closing the file writes out the buffered bytes before the sheet sees it.
    pdf.write(QByteArray(180'000, 'p'));
    pdf.close();

    // Each of the three sheets gets its own answer variable, so an earlier result cannot satisfy a
    // later wait.
    Answer single;
    ask(*w, screen.root, {Upload{.name = u"beach.jpg"_s, .path = photo_}}, u"Sunset"_s, single);
    QVERIFY(w->waitUntil([&] { return screen.item(u"send-files"_s) != nullptr; }));
    QVERIFY(screen.item(u"send-files-big"_s));
    QCOMPARE(screen.item(u"send-files-caption"_s)->property("text").toString(), u"Sunset"_s);
    QTest::qWait(400);
    shots << screen.window.grabWindow();
    QVERIFY(screen.click(u"send-files-close"_s));
    QVERIFY(w->waitUntil([&] { return single.has_value(); }));
    QVERIFY(!*single);
    // The old sheet must be gone before the next `ask`: it uses the same object names, and a
    // lookup could otherwise find the one that is closing.
    QVERIFY(w->waitUntil([&] { return topName(*w).isEmpty(); }));

    Answer media;
    // The four uploads differ in what a tile can draw from: a path alone, a preview alone, a video
    // with a preview, and a video with none.
    ask(*w, screen.root,
        {Upload{.name = u"beach.jpg"_s, .path = photo_},
         Upload{.name = u"sky.png"_s,
                .mime = u"image/png"_s,
                .preview = pngUri(QColor(250, 170, 60), {40, 30})},
         Upload{.name = u"holiday.mp4"_s,
                .path = clip_,
                .mime = u"video/mp4"_s,
                .preview = pngUri(QColor(60, 160, 90), {32, 18})},
         Upload{.name = u"raw.mp4"_s, .path = clip_, .mime = u"video/mp4"_s}},
        {}, media);
    // Tiles are numbered from 0, so this is the one for the fourth upload, the video without a
    // preview.
    QVERIFY(w->waitUntil([&] { return screen.item(u"send-files-thumb-3"_s) != nullptr; }));
    QVERIFY(!screen.item(u"send-files-big"_s));
    // The outer spaces must go and the inner one must stay: "  beach day  " comes back as "beach
    // day".
    screen.item(u"send-files-caption"_s)->setProperty("text", u"  beach day  "_s);
    QTest::qWait(400);
    shots << screen.window.grabWindow();
    QVERIFY(screen.click(u"send-files"_s));
    QVERIFY(w->waitUntil([&] { return media.has_value(); }));
    // Tested before the value is read, since dereferencing an empty optional is undefined
    // behaviour.
    QVERIFY2(*media, "the sheet was closed without Send");
    QCOMPARE(**media, u"beach day"_s);
    QVERIFY(w->waitUntil([&] { return topName(*w).isEmpty(); }));

    Answer files;
    // A single document among the uploads is enough for rows instead of tiles, even though the
    // first one is a picture.
    ask(*w, screen.root,
        {Upload{.name = u"beach.jpg"_s, .path = photo_},
         Upload{.name = u"report.pdf"_s, .path = report},
         Upload{.name = u"archive.tar.gz"_s, .bytes = QByteArray(2048, 'z')},
         Upload{.name = u"notes"_s, .bytes = QByteArray(12, 'n')},
         Upload{.name = u"data.backup"_s, .bytes = QByteArray(5'000'000, 'b')}},
        u"for you"_s, files);
    QVERIFY(w->waitUntil([&] { return screen.item(u"send-files-row-4"_s) != nullptr; }));
    QStringList badges;
    // Uses `itemsNamed` directly because `Screen::item` skips hidden items and returns only one. A
    // hidden badge is noted as "-", which keeps the list in step with the rows. "archive.tar.gz"
    // counts by its last suffix, while "notes" and "data.backup" show no badge.
    for (QQuickItem* b : itemsNamed(screen.window.contentItem(), u"send-files-badge"_s))
      badges << (b->isVisible() ? b->property("text").toString() : u"-"_s);
    QCOMPARE(badges, (QStringList{u"JPG"_s, u"PDF"_s, u"GZ"_s, u"-"_s, u"-"_s}));
    QTest::qWait(400);
    shots << screen.window.grabWindow();
    // Return in the caption sends. The key goes to the field itself: whether this offscreen
    // window is the active one depends on what else runs (captionKeys covers the focus).
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // `sendEvent` delivers at once and does not take ownership, so the event can live on the
    // stack.
    QCoreApplication::sendEvent(screen.item(u"send-files-caption"_s), &press);
    QVERIFY(w->waitUntil([&] { return files.has_value(); }));
    // Comparing with a filled optional also fails when the sheet was closed without sending. The
    // preferences are unchanged here, so plain Return is the key that sends.
    QCOMPARE(*files, std::optional<QString>(u"for you"_s));

    keepSheet(shots, 3,
              u"composer-send-files-"_s + language +
                  (theme == ThemeChoice::dark ? u"-dark"_s : u"-light"_s));
  }

  // With Ctrl+Enter to send, Enter breaks the line and Ctrl+Enter sends; on a wide window the
  // sheet is a dialog.
  void captionKeys()
  {
    auto w = world(u"en"_s, ThemeChoice::light);
    // Set before the sheet opens, so the caption field works with Ctrl+Enter from the start.
    w->scope.read(preferencesProvider).patch([](Preferences p) {
      p.sendKey = SendKey::ctrlEnter;
      return p;
    });
    Screen screen(*w, {900, 640});
    screen.window.requestActivate();
    (void)QTest::qWaitForWindowActive(&screen.window);
    Answer answer;
    ask(*w, screen.root, {Upload{.name = u"a.pdf"_s, .bytes = QByteArray("x")}}, u"a"_s, answer);
    QVERIFY(w->waitUntil([&] { return screen.item(u"send-files"_s) != nullptr; }));
    QCOMPARE(w->navigator().top()->kind(), NavRoute::Kind::Dialog);
    QQuickItem* field = screen.item(u"send-files-caption"_s);
    // The caption must take the focus by itself when the dialog opens. Focus arrives
    // asynchronously, so this retries.
    QTRY_VERIFY(field->hasActiveFocus());
    // Position 1 is just after the "a", so the break and the "b" are added behind it. From
    // position 0 the result would be "\nba" instead of "a\nb".
    field->setProperty("cursorPosition", 1);
    // Straight to the field, so that another test's window taking the display's focus cannot
    // swallow the keys.
    const auto key = [field](Qt::Key k, Qt::KeyboardModifiers modifiers, const QString& text) {
      // The event carries its text as well as its key code, because a text field inserts the text;
      // a B key without it would type nothing.
      QKeyEvent press(QEvent::KeyPress, k, modifiers, text);
      QCoreApplication::sendEvent(field, &press);
      QKeyEvent release(QEvent::KeyRelease, k, modifiers, text);
      QCoreApplication::sendEvent(field, &release);
    };
    key(Qt::Key_Return, Qt::NoModifier, u"\r"_s);
    key(Qt::Key_B, Qt::NoModifier, u"b"_s);
    // A wrongly sent answer would arrive asynchronously, so the pause gives it time to show up
    // before its absence is checked.
    QTest::qWait(100);
    QVERIFY(!answer.has_value());
    QCOMPARE(field->property("text").toString(), u"a\nb"_s);
    // The expected answer is exactly "a\nb", so the key that sends must not add a second line
    // break.
    key(Qt::Key_Return, Qt::ControlModifier, u"\r"_s);
    QVERIFY(w->waitUntil([&] { return answer.has_value(); }));
    QCOMPARE(*answer, std::optional<QString>(u"a\nb"_s));
  }

  void attachPanelShots_data() { languageThemeRows(); }

  // The panel as a sheet on a narrow window (a tile closes it, then its action runs) and as a
  // card above a "+" near the right edge of a wide window (kept inside it; a tap outside
  // closes it and runs nothing). Bots without an icon show their avatar.
  void attachPanelShots()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    const bool fa = language == u"fa";
    auto t = [fa](const QString& en, const QString& persian) { return fa ? persian : en; };
    // Holds the key of the last action that ran; empty means that none did. The actions refer to
    // it, so it is declared outside both halves of the test.
    QString ran;
    // A function rather than a list, so each half gets fresh items whose actions write to the same
    // `ran`.
    auto items = [&] {
      // `key` is copied into the action because the parameter is gone once `act` returns, while
      // `ran` is held by reference so the test sees the change.
      auto act = [&ran](QString key) { return [&ran, key] { ran = key; }; };
      // An item's key is also its object name on screen, which is how the test finds and clicks
      // it. The two bots reach the avatar by different ways: one has no icon address, the other
      // has one that cannot be loaded.
      return QList<AttachItem>{{.label = t(u"Gallery"_s, u"گالری"_s),
                                .action = act(u"media"_s),
                                .icon = u"photo_library"_s,
                                .color = QColor(0x3E8BFF),
                                .key = u"attach-media"_s},
                               {.label = t(u"File"_s, u"فایل"_s),
                                .action = act(u"file"_s),
                                .icon = u"description"_s,
                                .color = QColor(0x7B61FF),
                                .key = u"attach-file"_s},
                               {.label = t(u"Location"_s, u"موقعیت مکانی"_s),
                                .action = act(u"place"_s),
                                .icon = u"location_on"_s,
                                .color = QColor(0x1FB86A)},
                               {.label = t(u"Poll"_s, u"نظرسنجی"_s),
                                .action = act(u"poll"_s),
                                .icon = u"poll"_s,
                                .color = QColor(0xF5A524)},
                               {.label = t(u"Quick replies"_s, u"پاسخ‌های سریع"_s),
                                .action = act(u"quick"_s),
                                .icon = u"bolt"_s,
                                .color = QColor(0xF2C200)},
                               {.label = u"Shop"_s,
                                .action = act(u"shop"_s),
                                .bot = AttachMenuBot{.added = true,
                                                     .name = u"Shop"_s,
                                                     .botId = 33,
                                                     .url = {},
                                                     .avatarUrl = std::nullopt,
                                                     .iconUrl = std::nullopt,
                                                     .chats = {}},
                                .key = u"attach-bot-33"_s},
                               {.label = u"Weather Forecasts Daily"_s,
                                .action = act(u"weather"_s),
                                .bot = AttachMenuBot{.added = true,
                                                     .name = u"Weather Forecasts Daily"_s,
                                                     .botId = 34,
                                                     .url = {},
                                                     .avatarUrl = std::nullopt,
                                                     .iconUrl = missingIcon(),
                                                     .chats = {}},
                                .key = u"attach-bot-34"_s}};
    };
    QString suffix = language + (theme == ThemeChoice::dark ? u"-dark"_s : u"-light"_s);

    {
      // The block limits the lifetime of the narrow window, so it is torn down before the wide one
      // is built.
      auto w = world(language, theme);
      Screen screen(*w, {420, 520});
      QVERIFY(screen.root);
      bool closed = false;
      [](Scope& scope, QPointer<QQuickItem> item, QList<AttachItem> items,
         bool& closed) -> QCoro::Task<> {
        auto showing = showAttachPanel(scope, item, std::move(items), QPointF(30, 500));
        co_await showing;
        // Set only once `showAttachPanel` has finished. The test reads `ran` straight after seeing
        // this flag, so the chosen action must have run before the panel's task completes.
        closed = true;
      }(w->scope, screen.root, items(), closed);
      QVERIFY(w->waitUntil([&] { return screen.item(u"attach-bot-34"_s) != nullptr; }));
      QCOMPARE(w->navigator().top()->kind(), NavRoute::Kind::Sheet);
      QTest::qWait(500);
      keepSheet({screen.window.grabWindow()}, 1, u"composer-attach-sheet-"_s + suffix);
      QVERIFY(screen.click(u"attach-file"_s));
      QVERIFY(w->waitUntil([&] { return closed; }));
      QCOMPARE(ran, u"file"_s);
    }
    {
      // The first half left "file" here; without clearing it, the check that nothing ran would
      // fail.
      ran.clear();
      auto w = world(language, theme);
      Screen screen(*w, {900, 560});
      QVERIFY(screen.root);
      bool closed = false;
      [](Scope& scope, QPointer<QQuickItem> item, QList<AttachItem> items,
         bool& closed) -> QCoro::Task<> {
        auto showing = showAttachPanel(scope, item, std::move(items), QPointF(880, 520));
        co_await showing;
        closed = true;
      }(w->scope, screen.root, items(), closed);
      QVERIFY(w->waitUntil([&] { return screen.item(u"attach-bot-33"_s) != nullptr; }));
      QCOMPARE(w->navigator().top()->kind(), NavRoute::Kind::Overlay);
      QTest::qWait(500);
      // Kept inside the window: its left edge at 900 - 376.
      QQuickItem* card = screen.item(u"attach-card"_s);
      // The left edge is expected at 900 - 376 = 524, well to the left of the point at 880 where
      // the panel was asked for.
      QCOMPARE(card->x(), 900.0 - 376);
      // The card sits 8 pixels above the given point, so its bottom edge is at 512 whatever its
      // height.
      QCOMPARE(card->y() + card->height(), 520.0 - 8);
      keepSheet({screen.window.grabWindow()}, 1, u"composer-attach-card-"_s + suffix);
      // The card starts at x = 524, so a click at x = 100 falls outside it.
      QTest::mouseClick(&screen.window, Qt::LeftButton, {}, QPoint(100, 100));
      QVERIFY(w->waitUntil([&] { return closed; }));
      QVERIFY(ran.isEmpty());
    }
  }

  void attachBotIconShots_data() { languageThemeRows(); }

  // The demo's "Shop helper" menu icon (an SVG drawing in black, served by the loopback server)
  // shows in the theme's text colour; a bot whose icon is no picture at all shows its avatar.
  void attachBotIconShots()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    auto w = world(language, theme);
    installDemoAttachMenu(w->world, w->server);
    // The reply succeeds and claims to be an SVG, so the failure comes from decoding the content
    // and not from the request.
    w->server.reply("GET", u"/media/attach/broken.svg"_s,
                    TestResponse::text(200, u"no drawing here"_s, "image/svg+xml"));
    AttachMenu& menu = w->scope.read(attachMenuProvider);
    const QList<AttachMenuBot> bots = await(menu.load());
    QCOMPARE(bots.size(), 1);
    QVERIFY(bots.first().iconUrl.has_value());
    // A copy that differs only in id, name and icon address, so the icon is what sets the two
    // results apart. The new id also matters for lookup: it gives the second tile its own object
    // name, "attach-bot-35".
    AttachMenuBot broken = bots.first();
    broken.botId = 35;
    broken.name = u"Broken icon"_s;
    broken.iconUrl = w->server.url(u"/media/attach/broken.svg"_s).toString();
    QList<AttachItem> items;
    for (const AttachMenuBot& bot : {bots.first(), broken})
      items.append(AttachItem{.label = bot.name,
                              .action = [] {},
                              .bot = bot,
                              .key = u"attach-bot-"_s + QString::number(bot.botId.value_or(0))});

    Screen screen(*w, {420, 320});
    QVERIFY(screen.root);
    // No completion flag is needed, because the panel stays open while its pictures are examined.
    [](Scope& scope, QPointer<QQuickItem> item, QList<AttachItem> items) -> QCoro::Task<> {
      auto showing = showAttachPanel(scope, item, std::move(items), QPointF(30, 300));
      co_await showing;
    }(w->scope, screen.root, items);
    QVERIFY(w->waitUntil([&] { return screen.item(u"attach-bot-35"_s) != nullptr; }));
    // Searches within one tile, since the pictures in different tiles share the same name. Unlike
    // `Screen::item` it also returns hidden pictures, which is needed to read the status of the
    // broken one.
    auto picture = [&](const QString& key) {
      const QList<QQuickItem*> found = itemsNamed(screen.item(key), u"attachBotPicture"_s);
      return found.isEmpty() ? nullptr : found.first();
    };
    QQuickItem* shop = picture(u"attach-bot-33"_s);
    QQuickItem* none = picture(u"attach-bot-35"_s);
    QVERIFY(shop && none);
    // Image.Ready and Image.Error.
    QVERIFY(w->waitUntil([&] { return shop->property("status").toInt() == 1; }));
    QVERIFY(w->waitUntil([&] { return none->property("status").toInt() == 3; }));
    // Checked only after both loads have ended; a picture that is hidden while still loading would
    // prove nothing.
    QVERIFY(shop->isVisible());
    QVERIFY(!none->isVisible()); // its circle gives way to the avatar
    QTest::qWait(400);
    const QImage shot = screen.window.grabWindow();
    // The drawing's solid areas are the text colour: the black of the file is gone.
    const QColor text = theme == ThemeChoice::dark ? Tokens::dark().text() : Tokens::light().text();
    // The grabbed image is in device pixels and item geometry in logical ones. With a ratio of 2,
    // a picture 24 wide at x = 30 covers columns 60 to 107 of the image.
    const qreal ratio = shot.devicePixelRatio();
    const QRectF box = shop->mapRectToScene(QRectF(0, 0, shop->width(), shop->height()));
    int inText = 0, black = 0;
    for (int y = int(box.top() * ratio); y < int(box.bottom() * ratio); ++y) {
      for (int x = int(box.left() * ratio); x < int(box.right() * ratio); ++x) {
        const QColor c = shot.pixelColor(x, y);
        // Only exact matches count, so blended pixels along the edges of the drawing fall into
        // neither total. Together the two checks require a text colour other than pure black.
        inText += c.rgb() == text.rgb() ? 1 : 0;
        black += c.rgb() == qRgb(0, 0, 0) ? 1 : 0;
      }
    }
    QVERIFY2(inText > 40, qPrintable(QString::number(inText)));
    QCOMPARE(black, 0);
    keepSheet({shot}, 1,
              u"composer-attach-bot-icon-"_s + language +
                  (theme == ThemeChoice::dark ? u"-dark"_s : u"-light"_s));
  }

  void attachChatShots_data() { languageThemeRows(); }

  // The chat picker of a bot: each row the chats list's avatar (Saved Messages its bookmark)
  // and display name; tapping a row answers its room.
  void attachChatShots()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    auto w = world(language, theme);
    Screen screen(*w, {420, 620});
    QVERIFY(screen.root);
    auto room = [](qint64 id, QString type, QString name) {
      db::Room r;
      r.id = id;
      r.type = type;
      r.name = name;
      return r;
    };
    // A direct chat without a room name, so its title has to come from `peerName`.
    db::Room sara = room(71, u"dm"_s, {});
    sara.peerId = 7;
    sara.peerName = u"Sara Ahmadi"_s;
    // The name is a decoy: the row must show the translated Saved Messages title instead.
    db::Room saved = room(72, u"saved"_s, u"ignored"_s);
    db::Room group = room(73, u"group"_s, u"کوه‌نوردان تهران"_s);
    db::Room channel = room(74, u"channel"_s, u"Daily News"_s);
    // The bot accepts users and groups, while the second list also has channels. The channel is
    // left out all the same, so being in the second list is not enough.
    AttachChatPicker picker(AttachMenuBot{.added = true,
                                          .name = u"Shop"_s,
                                          .botId = 33,
                                          .url = {},
                                          .avatarUrl = std::nullopt,
                                          .iconUrl = std::nullopt,
                                          .chats = {u"users"_s, u"groups"_s}},
                            {u"users"_s, u"groups"_s, u"channels"_s},
                            w->scope.read(languageProvider).s());
    picker.setRooms({sara, saved, group, channel});
    // The picker goes in as a plain `QObject*`, the form in which QML can use its properties and
    // methods.
    NavRoute* route = w->navigator().push(NavRoute::make(
        NavRoute::Kind::Sheet, QUrl(u"qrc:/Quorel/Features/Composer/AttachChatSheet.qml"_s),
        {{u"picker"_s, QVariant::fromValue<QObject*>(&picker)}}));
    QVERIFY(route);
    QVariant answer;
    // Connected before any row is tapped so the result cannot be missed. `answer` stays invalid
    // until the route closes with a value, which is what the wait below checks.
    connect(route, &NavRoute::closed, this, [&answer](const QVariant& r) { answer = r; });
    QVERIFY(w->waitUntil([&] { return screen.item(u"attach-chat-73"_s) != nullptr; }));
    QVERIFY(!screen.item(u"attach-chat-74"_s)); // channels are not among the bot's chats
    QTest::qWait(500);
    keepSheet({screen.window.grabWindow()}, 1,
              u"composer-attach-chat-"_s + language +
                  (theme == ThemeChoice::dark ? u"-dark"_s : u"-light"_s));
    QStringList titles;
    // Titles are read from the picker's data and not from the screen. They follow the order given
    // to `setRooms`, with the channel left out.
    for (const QVariant& row : picker.rows())
      titles << row.toMap()[u"title"_s].toString();
    QCOMPARE(titles, (QStringList{u"Sara Ahmadi"_s,
                                  language == u"fa"_s ? u"پیام\u200cهای ذخیره\u200cشده"_s
                                                      : u"Saved Messages"_s,
                                  u"کوه‌نوردان تهران"_s}));
    QVERIFY(screen.click(u"attach-chat-73"_s));
    QVERIFY(w->waitUntil([&] { return answer.isValid(); }));
    // The route answers with the room's id, not with its row index.
    QCOMPARE(answer.toLongLong(), 73);
  }

  // Tapping outside the sheet dismisses it: nothing comes back.
  void dismissed()
  {
    auto w = world(u"en"_s, ThemeChoice::light);
    Screen screen(*w, {420, 720});
    auto prompts = std::make_shared<NavUploadPrompts>(w->scope, screen.root);
    std::optional<std::optional<QualityChoice>> answer;
    [](std::shared_ptr<NavUploadPrompts> p,
       std::optional<std::optional<QualityChoice>>& out) -> QCoro::Task<> {
      // One image and no video is enough to open the sheet. The sizes are sample figures: 100
      // bytes, estimated at 35 after compression.
      auto asking = p->askQuality({.imageBytes = 100, .imageCount = 1, .imageEstimate = 35});
      out = co_await asking;
    }(prompts, answer);
    QVERIFY(w->waitUntil([&] { return screen.item(u"quality-send"_s) != nullptr; }));
    QTest::qWait(300);
    // Near the top of a window 720 high, clear of the sheet at the bottom. The pause before it
    // lets the sheet settle into place first.
    QTest::mouseClick(&screen.window, Qt::LeftButton, {}, QPoint(210, 20));
    QVERIFY(w->waitUntil([&] { return answer.has_value(); }));
    // The question has ended, since the outer level is filled, but no choice was made. That
    // differs from sending the default choice.
    QVERIFY(!*answer);
  }
};

// The class is defined in a source file and not in a header, so its moc output has to be included
// after it for the slots to be built in.
QUOREL_VIEW_TEST_MAIN(TestComposerViews)
#include "tst_composer_views.moc"
