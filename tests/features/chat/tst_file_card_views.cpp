// The file cards on screen: every row of a file card over real loopback downloads (none,
// running, running without a length, paused, failed, done) on both bubble colours, the local
// file's rows signed out, in English and Persian, light and dark; taps (a PDF opens the
// viewer's page, a running download pauses and resumes, cancel forgets it); a local file in a
// chat page whose upload is cancelled and retried; and files dropped on a chat page that reach
// the server.

#include "await.h"
#include "chat_on_screen.h"
#include "features/chat/qml/file_card_model.h"
#include "features/chatpicker/picker_on_screen.h"
#include "features/pdf/qml/pdf_viewer_model.h"
#include "kit/navigator.h"
#include "media/downloads/downloads.h"
#include "server/demo_workspace.h"
#include "support/signed_in_window.h"
#include "support/worlds/upload_world.h"
#include "ui/view_shots.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 MiB = 1024 * 1024;

// Each entry of `cards` is drawn twice, in the other person's colours and in one's own, and both
// cards share one key and so one download. The three local files below stand for states 3, 2 and
// 1. The address is bound to `base`, which is filled in only after the page has loaded.
const char* const kPage = R"(
import QtQuick
import Quorel.Ui
import Quorel.Features.Chat

Rectangle {
    id: root

    property string base
    readonly property string sheet: "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"
    readonly property var cards: [
        { key: "none", name: "Budget 2024.xlsx", mime: sheet, size: 18432 },
        { key: "run", name: "Site backup.tar.gz", mime: "application/gzip", size: 4194304 },
        { key: "spin", name: "server.log", mime: "text/plain", size: 4194304 },
        { key: "pause", name: "یادداشت‌های جلسه.docx",
          mime: "application/vnd.openxmlformats-officedocument.wordprocessingml.document", size: 4194304 },
        { key: "fail", name: "Photos from the trip.zip", mime: "application/zip", size: 4194304 },
        { key: "done", name: "The budget for the whole of next year, with every department.xlsx",
          mime: sheet, size: 4194304 },
        { key: "pdf", name: "REPORT.PDF", mime: "application/octet-stream", size: 48213 }
    ]

    width: 730
    height: 1000
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    Column {
        id: column

        x: 12
        y: 12
        spacing: 8

        Repeater {
            model: root.cards

            Row {
                id: line

                required property var modelData

                spacing: 16

                Repeater {
                    model: [false, true]

                    Rectangle {
                        id: bubble

                        required property bool modelData

                        width: 345
                        height: card.height + 20
                        radius: 14
                        color: modelData ? Theme.tokens.ownBubble : Theme.tokens.peerBubble

                        FileCard {
                            id: card

                            objectName: "card-" + line.modelData.key + (bubble.modelData ? "-own" : "")
                            x: 10
                            y: 10
                            width: 325
                            downloadKey: line.modelData.key
                            name: line.modelData.name
                            mime: line.modelData.mime
                            size: line.modelData.size
                            url: root.base + "/files/" + line.modelData.key
                            ownColours: bubble.modelData
                        }
                    }
                }
            }
        }
        Repeater {
            model: [3, 2, 1]

            Rectangle {
                id: own

                required property int modelData

                width: 345
                height: local.height + 20
                radius: 14
                color: Theme.tokens.ownBubble

                LocalFile {
                    id: local

                    objectName: "local-" + own.modelData
                    x: 10
                    y: 10
                    width: 325
                    file: ({ name: "holiday-video.mp4", size: 2097152 })
                    message: ({ clientMsgId: "local-" + own.modelData, state: own.modelData })
                    ownColours: true
                }
            }
        }
    }
}
)";

// Keeps the tests free of dialogs and of other programs: saving is dismissed, programs are
// refused, and opening a file reports success without doing anything.
class QuietHandoff : public DownloadHandoff
{
public:
  QCoro::Task<SaveChoice> chooseSavePath(QString) override
  {
    co_return SaveChoice{SaveChoice::Kind::dismissed, {}};
  }
  QCoro::Task<bool> confirmOpenProgram(QString) override { co_return false; }
  bool openFile(const QString&) override { return true; }
};

// The sequence repeats every 251 bytes, a prime, so it never falls into step with the 64 KiB
// pieces in which the body is sent.
QByteArray pattern(qsizetype size)
{
  QByteArray bytes(size, Qt::Uninitialized);
  for (qsizetype i = 0; i < size; ++i)
    bytes[i] = char(i * 13 % 251);
  return bytes;
}

// Gives the first match under `root`, or null if there is none. Each card repeats the same inner
// names, so the search has to start from the card in question.
QQuickItem* named(QQuickItem* root, const QString& name)
{
  const QList<QQuickItem*> found = itemsNamed(root, name);
  return found.isEmpty() ? nullptr : found.first();
}

/// The text of the item named `name` under `parent`.
QString textOf(QQuickItem* parent, const QString& name)
{
  // A missing item gives a text of its own, so a failed comparison tells "not there" from "there
  // but empty".
  QQuickItem* item = named(parent, name);
  return item ? item->property("text").toString() : u"<missing>"_s;
}

// Mouse clicks are sent to the window, so the centre is turned from the item's own coordinates
// into the scene's.
QPoint centreOf(QQuickItem* item)
{
  return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

/// The page of cards on its own server, signed out, each card's download driven to its row.
struct CardPage
{
  // Holds the preferences and both download folders of this page, so a test neither reads nor
  // writes those of the person running it.
  QTemporaryDir files;
  QTemporaryDir pageDir;
  TestServer server;
  QByteArray body = pattern(4 * MiB);
  // Null when the server, the page file or the view could not be made; the constructor just
  // returns in that case, so each test checks this before anything else.
  std::unique_ptr<ViewHost> host;

  CardPage(ThemeChoice theme, const QString& language)
  {
    if (!server.listen())
      return;
    // Done here and again in the destructor, so that a page whose server gets the address of an
    // earlier one does not start with its data.
    removeAccountDatabases(server.baseUrl());
    const QByteArray whole = body;
    // Running ones come 64 KiB every 100 ms (the client reports progress at most every 100 ms);
    // the failed one is cut off at 1 MiB.
    for (const char* key : {"run", "pause"}) {
      // At this pace 4 MiB are 64 pieces and take over six seconds, which leaves a test time to
      // look at a running download, pause it and resume it.
      server.route("GET", u"/files/"_s + QLatin1String(key), [whole](const TestRequest& r) {
        return rangedReply(r, whole, "application/octet-stream").paced(64 * 1024, 100);
      });
    }
    // Takes no notice of a range and sends no length, so the client never learns a total.
    server.route("GET", u"/files/spin"_s, [whole](const TestRequest&) {
      return TestResponse{200, {{"Content-Type", "text/plain"}}, whole}.withoutLength().paced(
          64 * 1024, 100);
    });
    server.route("GET", u"/files/fail"_s, [whole](const TestRequest& r) {
      // A quarter of the promised 4 MiB arrives and then the answer stops, which makes the
      // download fail with bytes already on disk.
      return rangedReply(r, whole, "application/zip").cutOff(MiB);
    });
    // These have no pace, so the finished card reaches its row quickly. drive() starts only
    // "done"; "none" and "pdf" must stay without a record.
    for (const char* key : {"done", "pdf", "none"}) {
      server.route("GET", u"/files/"_s + QLatin1String(key), [whole](const TestRequest& r) {
        return rangedReply(r, whole, "application/octet-stream");
      });
    }

    QFile file(pageDir.filePath(u"Cards.qml"_s));
    if (!file.open(QIODevice::WriteOnly))
      return;
    file.write(kPage);
    // Closed before the view is made, so the engine reads the complete text.
    file.close();
    const QString base = server.baseUrl().toString(QUrl::StripTrailingSlash);
    host = showView(file.fileName(), theme, language, [&](Scope& scope) {
      // Signed in: downloads are an account's.
      SignedInWindow::prepare(scope, files.filePath(u"prefs.json"_s), base, {.language = language});
      // The overrides are set while the scope is being prepared, so that a Downloads made from it
      // takes the temporary folders and the silent handoff.
      scope.override(downloadFoldersProvider,
                     std::make_unique<DownloadFolders>(DownloadFolders{
                         files.filePath(u"downloads"_s), files.filePath(u"user"_s)}));
      scope.override(downloadHandoffProvider, std::make_unique<QuietHandoff>());
    });
    if (host)
      host->item()->setProperty("base", base);
  }

  // The order matters: the window and its scope go first, then the database workers still at work
  // are waited for, and only then are the databases removed. Removing them earlier could take
  // files from under a worker.
  ~CardPage()
  {
    host.reset();
    db::detail::waitForAbandonedWorkers(10'000);
    removeAccountDatabases(server.baseUrl());
  }

  Downloads& downloads() { return host->scope.read(downloadsProvider); }
  QString url(const QString& key) const
  {
    return server.baseUrl().toString(QUrl::StripTrailingSlash) + u"/files/"_s + key;
  }
  QQuickItem* item(const QString& name) const { return named(host->item(), name); }
  QQuickWindow* window() const { return host->window.get(); }
  std::optional<Download> entry(const QString& key) { return downloads().entry(key); }

  /// Every card to its row: running (with and without a length), paused, failed, done.
  bool drive()
  {
    Downloads& d = downloads();
    // Waits up to ten seconds for a record to hold that many bytes. The record is looked up again
    // each time, as it does not exist at first.
    const auto received = [&](const QString& key, qint64 bytes) {
      return server.waitUntil([&] { return entry(key) && entry(key)->received >= bytes; }, 10'000);
    };
    // The calls are not awaited, so the five downloads run side by side; awaiting the slow ones
    // would leave nothing running to look at.
    for (const QString& key : {u"run"_s, u"spin"_s, u"pause"_s, u"fail"_s, u"done"_s})
      d.start(key, url(key), key + u".bin"_s);
    // 512 KiB are eight pieces, an eighth of the file. everyRow() relies on this when it expects a
    // progress of at least 0.125.
    if (!received(u"run"_s, 512 * 1024) || !received(u"spin"_s, 512 * 1024) ||
        !received(u"pause"_s, 512 * 1024))
      return false;
    // Paused only after bytes have come, so the card has a part to show and not an empty ring.
    d.pause(u"pause"_s);
    // These two end on their own, one cut off and one complete. False here, or above, means a card
    // did not reach its row in time.
    return server.waitUntil(
        [&] {
          return entry(u"fail"_s) && entry(u"fail"_s)->state == DownloadState::failed &&
                 entry(u"done"_s) && entry(u"done"_s)->state == DownloadState::done;
        },
        10'000);
  }
};

} // namespace

class TstFileCardViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  void everyRow_data()
  {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << u"en"_s;
    QTest::newRow("fa") << u"fa"_s;
  }
  void everyRow()
  {
    QFETCH(QString, language);
    const bool fa = language == u"fa";
    QList<QImage> shots;
    for (const ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
      // A new page, server and set of downloads for each theme, so the dark picture does not
      // depend on how far the light one's transfers got.
      CardPage page(theme, language);
      QVERIFY(page.host);
      QVERIFY(page.drive());
      // Lets the cards take up the latest change of their downloads before they are read and
      // pictured.
      QTest::qWait(150);

      QQuickItem* none = page.item(u"card-none"_s);
      QCOMPARE(none->width(), 325.0);
      // 18432 bytes are 18 × 1024; the Persian card writes the same number in Persian digits and
      // keeps the unit.
      QCOMPARE(textOf(none, u"fileCardLine"_s), fa ? u"۱۸ KB"_s : u"18 KB"_s);
      QCOMPARE(named(none, u"fileCardIcon"_s)->property("name").toString(), u"download"_s);
      QVERIFY(!named(none, u"fileCardCancel"_s)->isVisible());

      QQuickItem* run = page.item(u"card-run"_s);
      QVERIFY(named(run, u"fileCardRing"_s)->isVisible());
      const double progress = named(run, u"fileCardRing"_s)->property("value").toDouble();
      QVERIFY2(progress >= 0.125 && progress < 1, qPrintable(QString::number(progress)));
      QVERIFY(named(run, u"fileCardBar"_s)->isVisible());
      QVERIFY(named(run, u"fileCardCancel"_s)->isVisible());
      // The line must still count in KB, so this is read before the first MiB has arrived. From
      // 512 KiB that leaves eight more pieces of 100 ms each, which a longer wait above would use
      // up.
      QVERIFY(textOf(run, u"fileCardLine"_s).endsWith(fa ? u" KB / ۴.۰ MB"_s : u" KB / 4.0 MB"_s));

      // No length: the ring spins and the card's size stands as the total.
      QQuickItem* spin = page.item(u"card-spin"_s);
      // The ring takes -1 as "no known share"; the row without a length must give that and not 0,
      // which would be an empty ring standing still.
      QCOMPARE(named(spin, u"fileCardRing"_s)->property("value").toDouble(), -1.0);
      QVERIFY(textOf(spin, u"fileCardLine"_s).endsWith(fa ? u" / ۴.۰ MB"_s : u" / 4.0 MB"_s));

      QQuickItem* paused = page.item(u"card-pause"_s);
      QVERIFY(textOf(paused, u"fileCardLine"_s).endsWith(fa ? u" • متوقف شده"_s : u" • Paused"_s));
      // A Persian name reads right to left inside the left-to-right row.
      QQuickItem* name = named(paused, u"fileCardName"_s);
      QCOMPARE(name->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
      // The box stays left of the name in both languages: a file row is not mirrored with the rest
      // of a Persian page, only the name's own text turns.
      QVERIFY(named(paused, u"fileCardBox"_s)->x() < name->parentItem()->x());

      QQuickItem* failed = page.item(u"card-fail"_s);
      QCOMPARE(textOf(failed, u"fileCardLine"_s),
               fa ? u"دانلود ناموفق بود؛ برای ادامه بزنید"_s : u"Download failed; tap to resume"_s);

      QQuickItem* done = page.item(u"card-done"_s);
      QCOMPARE(named(done, u"fileCardIcon"_s)->property("name").toString(), u"table_chart"_s);
      QVERIFY(!named(done, u"fileCardCancel"_s)->isVisible());
      // The longest name on the page has to wrap to two lines within the card's 325 pixels.
      QCOMPARE(named(done, u"fileCardName"_s)->property("lineCount").toInt(), 2);

      // Signed out: a local file shows no progress; its buttons do nothing.
      QCOMPARE(textOf(page.item(u"local-3"_s), u"localFileLine"_s),
               fa ? u"در حال ارسال…"_s : u"Uploading…"_s);
      QCOMPARE(textOf(page.item(u"local-2"_s), u"localFileLine"_s),
               fa ? u"ارسال فایل ناموفق بود"_s : u"Upload failed"_s);
      QVERIFY(named(page.item(u"local-2"_s), u"localFileRetry"_s)->isVisible());
      QCOMPARE(textOf(page.item(u"local-1"_s), u"localFileLine"_s),
               fa ? u"در حال ارسال"_s : u"Sending"_s);
      // The clicks come after the texts were read and before the picture is taken, so the picture
      // also shows that neither button changed its row.
      QTest::mouseClick(page.window(), Qt::LeftButton, {},
                        centreOf(named(page.item(u"local-2"_s), u"localFileRetry"_s)));
      QTest::mouseClick(page.window(), Qt::LeftButton, {},
                        centreOf(named(page.item(u"local-3"_s), u"localFileCancel"_s)));

      shots << page.window()->grabWindow();
    }
    keepSheet(shots, 2, u"chat-file-cards-"_s + language);
  }

  void taps()
  {
    CardPage page(ThemeChoice::light, u"en"_s);
    QVERIFY(page.host);
    Navigator& nav = page.host->scope.read(rootNavigatorProvider);

    // A PDF by its name opens the viewer's page and downloads nothing.
    QTest::mouseClick(page.window(), Qt::LeftButton, {}, centreOf(page.item(u"card-pdf"_s)));
    QTRY_VERIFY(nav.top() && nav.top()->name() == u"pdfViewer");
    // The page carries its model as a value, so the test can read which file the viewer was given
    // without searching its items.
    auto* viewer = nav.top()->value(u"model"_s).value<PdfViewerModel*>();
    QVERIFY(viewer);
    QCOMPARE(viewer->name(), u"REPORT.PDF"_s);
    QCOMPARE(viewer->url(), page.server.baseUrl().toString() + u"/files/pdf"_s);
    QVERIFY(!page.entry(u"pdf"_s));

    // A tap downloads; a tap on the running download pauses it; the next resumes it.
    QTest::mouseClick(page.window(), Qt::LeftButton, {}, centreOf(page.item(u"card-run"_s)));
    QVERIFY(page.server.waitUntil(
        [&] { return page.entry(u"run"_s) && page.entry(u"run"_s)->received >= 512 * 1024; },
        10'000));
    // The click goes to the other card with the same key. It pauses the download the first card
    // started, which shows that the state belongs to the key and not to the card.
    QTest::mouseClick(page.window(), Qt::LeftButton, {}, centreOf(page.item(u"card-run-own"_s)));
    QCOMPARE(page.entry(u"run"_s)->state, DownloadState::paused);
    QTRY_VERIFY(textOf(page.item(u"card-run"_s), u"fileCardLine"_s).endsWith(u" • Paused"_s));
    // The card shows the pause before the transfer has ended. The partial file is measured after
    // that, so its size is the one the resume must ask for.
    QTRY_COMPARE(page.downloads().runningCount(), 0);
    // The target is named after the card's file name, since the tap started this download; those
    // started by drive() are named after their key.
    const QString part = page.downloads().target(u"run"_s, u"Site backup.tar.gz"_s) + u".part"_s;
    const qint64 offset = QFileInfo(part).size();
    QVERIFY(offset >= 512 * 1024);
    page.server.clearRequests();
    QTest::mouseClick(page.window(), Qt::LeftButton, {}, centreOf(page.item(u"card-run"_s)));
    QVERIFY(page.server.waitForRequest("GET", u"/files/run"_s));
    // With the earlier requests cleared, the first is the resume, and it must continue at the size
    // of the partial file: 524288 bytes on disk give "bytes=524288-".
    QCOMPARE(page.server.requests().first().header("Range"),
             "bytes=" + QByteArray::number(offset) + '-');
    // At most 3.5 MiB are left at the slow pace, so the download is still under way when it is
    // checked and then cancelled.
    QCOMPARE(page.entry(u"run"_s)->state, DownloadState::running);

    // Cancel forgets it and its partial file; the card shows its size again.
    QVERIFY(QFileInfo::exists(part));
    QTest::mouseClick(page.window(), Qt::LeftButton, {},
                      centreOf(named(page.item(u"card-run"_s), u"fileCardCancel"_s)));
    QVERIFY(!page.entry(u"run"_s));
    QVERIFY(!QFileInfo::exists(part));
    QTRY_COMPARE(textOf(page.item(u"card-run"_s), u"fileCardLine"_s), u"4.0 MB"_s);
  }

  void localFileInTheChat_data()
  {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << u"en"_s;
    QTest::newRow("fa") << u"fa"_s;
  }
  // A card's model built by QML takes its inputs one by one and tells what it draws once it is
  // complete, only when that differs from what its bindings read while it was built; later
  // changes of its download are told as they come.
  void modelToldOnceComplete_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("key");
    // How often changed() may be sent by the time the model is complete. It is 0 in the first row
    // because an English card without a download draws what it already drew while being built.
    QTest::addColumn<int>("told");
    QTest::addColumn<QString>("box");
    QTest::newRow("no download, en") << u"en"_s << u"none"_s << 0 << u"download"_s;
    QTest::newRow("no download, fa: the size in Persian digits")
        << u"fa"_s << u"none"_s << 1 << u"download"_s;
    QTest::newRow("downloaded") << u"en"_s << u"done"_s << 1 << u"type"_s;
  }
  void modelToldOnceComplete()
  {
    QFETCH(QString, language);
    QFETCH(QString, key);
    QFETCH(int, told);
    QFETCH(QString, box);
    CardPage page(ThemeChoice::light, language);
    QVERIFY(page.host);
    QVERIFY(page.drive());
    // Made with the page's own engine, so the model finds the same downloads that drive() brought
    // to their rows.
    QQmlComponent component(page.host->engine.get());
    component.setData("import Quorel.Features.Chat\nFileCardModel {}", QUrl());
    // Creation stops before completion, as it does while QML assigns the properties of an object.
    // That gap is where the inputs are set and where no change may be told.
    std::unique_ptr<QObject> model(component.beginCreate(page.host->engine->rootContext()));
    QVERIFY(model);
    // The model is held as a plain QObject, so the signal is named by its text instead of by a
    // member pointer.
    QSignalSpy changes(model.get(), SIGNAL(changed()));
    model->setProperty("downloadKey", key);
    model->setProperty("name", key + u".bin"_s);
    model->setProperty("mime", u"application/octet-stream"_s);
    model->setProperty("url", page.url(key));
    model->setProperty("size", 18432);
    QCOMPARE(changes.count(), 0);
    component.completeCreate();
    QCOMPARE(changes.count(), told);
    QCOMPARE(model->property("box").toString(), box);
    // Only this key has a download to cancel; the other rows end here.
    if (key != u"done")
      return;
    page.downloads().cancel(key);
    QTRY_COMPARE(model->property("box").toString(), u"download"_s);
    // One change and not several: cancelling sends the card from "type" to "download" in a single
    // step.
    QCOMPARE(changes.count(), told + 1);
  }

  void localFileInTheChat()
  {
    QFETCH(QString, language);
    const bool fa = language == u"fa";
    SignedInWindow w({.language = language});
    UploadWorld uploads(w.server);
    w.world.addRoom({{"id", 7}, {"name", "Team"}, {"type", "group"}});
    ChatRepository* repo = w.repo();
    // The room has to reach the local database before the chat page is built on it and a message
    // is sent to it.
    QVERIFY(w.waitUntil([&] { return await(repo->db().room(7)).has_value(); }));
    ChatOnScreen page(w, 7, QSize(900, 700));
    QVERIFY(page.root);

    // The first chunk's answer waits: its bytes are sent, half of the file. (The file is kept
    // on disk for its message, so its entry names no size: the line is the percentage alone.)
    uploads.faults = {{UploadWorld::Fault::Slow, 8000}};
    repo->send(
        7, QString(), u"Me"_s,
        {.files = {Upload{
             .name = u"holiday-video.mp4"_s, .bytes = pattern(2 * MiB), .mime = u"video/mp4"_s}}});
    // The card of the moment (the row's bubble is made again as the message changes).
    const auto card = [&] { return page.item(u"bubbleLocalFile"_s); };
    // Gives an empty text while there is no card, so the waits below can ask at any moment, even
    // while the row is being made again.
    const auto line = [&] { return card() ? textOf(card(), u"localFileLine"_s) : QString(); };
    const QString half = fa ? u"۵۰٪"_s : u"50٪"_s;
    // 1 of 2 MiB sent. The text found at the time is added to the failure message, because a wait
    // that runs out would otherwise only say "false".
    QVERIFY2(w.waitUntil([&] { return line() == half; }), qPrintable(line()));
    QCOMPARE(card()->width(), 325.0);
    QVERIFY(named(card(), u"localFileRing"_s)->isVisible());
    QTest::qWait(100);
    QList<QImage> shots{page.window.grabWindow()};

    // Cancel: the upload failed, with Retry.
    QTest::mouseClick(&page.window, Qt::LeftButton, {},
                      centreOf(named(card(), u"localFileCancel"_s)));
    const QString failed = fa ? u"ارسال فایل ناموفق بود"_s : u"Upload failed"_s;
    QVERIFY2(w.waitUntil([&] { return line() == failed; }), qPrintable(line()));
    QVERIFY(named(card(), u"localFileRetry"_s)->isVisible());
    QTest::qWait(100);
    shots << page.window.grabWindow();

    // Retry: uploading again, from where it stopped.
    uploads.faults = {{UploadWorld::Fault::Slow, 8000}};
    QTest::mouseClick(&page.window, Qt::LeftButton, {},
                      centreOf(named(card(), u"localFileRetry"_s)));
    // The card is looked up afresh in each round, as Retry may replace it. A visible ring together
    // with a changed line means that the upload is running again.
    QVERIFY(w.waitUntil([&] {
      return card() && named(card(), u"localFileRing"_s)->isVisible() && line() != failed;
    }));
    // Counts all uploads made since the window opened: one, so the retry went on with the first
    // instead of making a second.
    QCOMPARE(w.server.requestsTo("POST", u"/api/v1/uploads"_s).size(), 1);
    keepSheet(shots, 2, u"chat-local-file-"_s + language);
    // The slowed upload is still waiting, so it is cancelled before the window goes. Its id is
    // read from the room's only message.
    repo->cancelUpload(
        await(repo->db().messages().select({u"\"room_id\" = 7"_s, {}, {}})).first().clientMsgId);
  }

  void droppedFilesAreSent_data()
  {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << u"en"_s;
    QTest::newRow("fa") << u"fa"_s;
  }

  // Files dragged from the desktop onto an open chat: a real drag over the window and a drop
  // of file addresses; the send sheet asks, its Send button is pressed, and the server gets
  // the files' bytes and then one message carrying both.
  void droppedFilesAreSent()
  {
    QFETCH(QString, language);
    SignedInWindow w({.language = language});
    UploadWorld uploads(w.server);
    w.world.addRoom({{"id", 7}, {"name", "Team"}, {"type", "group"}});
    ChatRepository* repo = w.repo();
    QVERIFY(w.waitUntil([&] { return await(repo->db().room(7)).has_value(); }));
    // The whole chat screen is shown, as the test needs the drop area and the send sheet as well
    // as the messages.
    HostOnScreen shown(w, {900, 700}, "ChatScreen { anchors.fill: parent; roomId: 7 }",
                       "import Quorel.Features.Chat");
    // The chat view is made once the navigator's first page is on screen.
    QQuickItem* view = nullptr;
    ChatViewModel* chat = nullptr;
    // A chat view alone is not enough: the chat must also accept posts, which it does only some
    // time after the view exists.
    QVERIFY(w.waitUntil([&] {
      view = shown.item(u"chatView"_s);
      chat = view ? view->property("chat").value<ChatViewModel*>() : nullptr;
      return chat && chat->postable();
    }));

    QTemporaryDir dir;
    // Names, sizes (3014 and 20 bytes) and contents all differ, so the checks at the end would
    // notice if the two files were swapped or mixed.
    const QList<std::pair<QString, QByteArray>> files{
        {u"notes.txt"_s, "Meeting notes\n" + QByteArray(3000, 'n')},
        {u"budget.csv"_s, "month,amount\njan,10\n"}};
    QList<QUrl> urls;
    for (const auto& [name, bytes] : files) {
      QFile file(dir.filePath(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(bytes);
      urls << QUrl::fromLocalFile(file.fileName());
    }
    // The three drag events hold only a pointer to this object, so it has to live until the drop
    // has been handled.
    QMimeData data;
    data.setUrls(urls);
    const QPoint at(450, 350);
    // The events follow the order of a real drag: enter, move, drop. Each must be accepted, since
    // a window that turns down the first would not be offered the drop.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&shown.window, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at + QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&shown.window, &move);
    QVERIFY(move.isAccepted());
    QVERIFY(view->property("dragging").toBool()); // the drop overlay shows
    QDropEvent drop(QPointF(at + QPoint(10, 10)), Qt::CopyAction, &data, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(&shown.window, &drop);
    QVERIFY(drop.isAccepted());
    QVERIFY(!view->property("dragging").toBool());

    // The sheet lists both files; nothing goes before Send.
    QVERIFY(w.waitUntil([&] { return shown.item(u"send-files-row-1"_s) != nullptr; }));
    QVERIFY(shown.item(u"send-files"_s));
    // Gives the sheet time to finish appearing before it is pictured.
    QTest::qWait(400);
    keepSheet({shown.shot()}, 1, u"chat-dropped-files-"_s + language);
    // Dropping alone must not start an upload; the click on the next lines is what does.
    QCOMPARE(w.server.requestsTo("POST", u"/api/v1/uploads"_s).size(), 0);
    shown.click(shown.item(u"send-files"_s));

    QVERIFY(w.waitUntil([&] { return !w.world.messages(7).isEmpty(); }, 20'000));
    const QJsonObject message = w.world.messages(7).last();
    const QJsonArray attachments = message.value("attachments").toArray();
    QCOMPARE(attachments.size(), 2);
    for (qsizetype i = 0; i < files.size(); ++i) {
      // The upload is found by the id the message carries, which ties the bytes the server got to
      // this message. Index `i` is used on both sides, so the attachments must also be in the
      // order in which the files were dropped.
      const UploadWorld::Upload upload =
          uploads.byAttachment(attachments.at(i).toObject().value("id").toInteger());
      QCOMPARE(upload.created.value("name").toString(), files.at(i).first);
      QCOMPARE(upload.bytes, files.at(i).second);
    }
    // No text was typed into the sheet, so the message carries the files and an empty body.
    QCOMPARE(message.value("body").toString(), QString());
  }
};

QUOREL_VIEW_TEST_MAIN(TstFileCardViews)
#include "tst_file_card_views.moc"
