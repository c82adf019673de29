// File cards: the file-type icons, the PDF test, each row of the card and what a tap does, in
// tables; a card's download over real loopback transfers (pause and resume from the offset, a
// failure, cancel, a server that sends no length, a PDF); and a local file's upload over the
// repository (progress of its own message only, cancel, retry).

#include "await.h"
#include "base/clock.h"
#include "chat/upload.h"
#include "features/chat/file_card.h"
#include "media/downloads/downloads.h"
#include "repo_fixture.h"
#include "server/demo_workspace.h"
#include "shell/save_outcomes.h"
#include "support/worlds/upload_world.h"
#include "test_server.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::chat;
using quorel::test::TestRequest;
using quorel::test::TestResponse;
using quorel::test::TestServer;
using quorel::test::UploadWorld;

namespace {

// Typed as qint64 so that sizes built from it, such as 4 * MiB = 4194304, have the type of the
// byte counts they are compared with and passed as.
constexpr qint64 MiB = 1024 * 1024;

// Stands in for the dialogs and the desktop, so no test waits for a person: a save question is
// dismissed, running a program is refused, and an opened file is only noted by its path.
class QuietHandoff : public DownloadHandoff
{
public:
  QStringList opened;

  QCoro::Task<SaveChoice> chooseSavePath(QString) override
  {
    co_return SaveChoice{SaveChoice::Kind::dismissed, {}};
  }
  QCoro::Task<bool> confirmOpenProgram(QString) override { co_return false; }
  bool openFile(const QString& path) override
  {
    opened << path;
    return true;
  }
};

// Key, name and address are fixed because the look of a card is tested on state and byte counts
// alone.
Download record(DownloadState state, qint64 received, qint64 total)
{
  return Download{u"k"_s, u"n"_s, u"u"_s, received, total, state, {}};
}

// The bytes run 0, 7, 14 … 252, 6, 13 and repeat every 253. That period does not divide a 512 KiB
// piece (524288 leaves 72), so a piece joined at the wrong place changes the content, not just the
// length.
QByteArray pattern(qsizetype size)
{
  QByteArray bytes(size, Qt::Uninitialized);
  for (qsizetype i = 0; i < size; ++i)
    bytes[i] = char(i * 7 % 253);
  return bytes;
}

// Gives -1 for a missing file, so that "deleted" can be told from "there but empty", which gives
// 0.
qint64 fileSize(const QString& path)
{
  return QFileInfo(path).isFile() ? QFileInfo(path).size() : -1;
}

} // namespace

class TstFileCard : public QObject
{
  Q_OBJECT

  QTemporaryDir dir_;
  TestServer server_;
  FakeClock clock_;
  SaveOutcomes outcomes_;
  QuietHandoff handoff_;
  // Declared after the clock, outcomes and handoff it is built with, so it could not outlive them;
  // cleanup() drops it at the end of each test anyway.
  std::unique_ptr<Downloads> downloads_;
  QByteArray body_ = pattern(4 * MiB);

  QString url(const QString& name) const { return server_.url(u"/files/"_s + name).toString(); }
  // Bytes of an unfinished download lie beside the final path with .part added. Key and name must
  // be those the card was given, or the path points at another file.
  QString partOf(const QString& key, const QString& name) const
  {
    return downloads_->target(key, name) + u".part"_s;
  }
  /// The file, 512 KiB at a time every `paceMs`, answering Range requests.
  void serve(const QString& name, int paceMs, bool noLength = false)
  {
    // The handler takes its own copy, which shares the data, so the route depends on no member of
    // the test.
    const QByteArray body = body_;
    server_.route("GET", u"/files/"_s + name, [body, paceMs, noLength](const TestRequest& r) {
      TestResponse reply =
          noLength ? TestResponse{200, {{"Content-Type", "application/zip"}}, body}.withoutLength()
                   : test::rangedReply(r, body, "application/zip");
      // The pace sets how long a test has to act: 4 MiB is eight pieces, so 150 ms a piece takes
      // about a second and 300 ms about two. With `noLength` the whole body is sent whatever range
      // was asked for.
      return reply.paced(512 * 1024, paceMs);
    });
  }

private slots:
  void initTestCase()
  {
    QVERIFY(dir_.isValid());
    QVERIFY(server_.listen());
  }

  // Each test starts with no routes, no noted requests and no files on disk. The folder is removed
  // before the new Downloads is made, so nothing an earlier test left there can be picked up.
  void init()
  {
    server_.clearRoutes();
    server_.clearRequests();
    QDir(dir_.filePath(u"app"_s)).removeRecursively();
    handoff_ = QuietHandoff{};
    downloads_ = std::make_unique<Downloads>(
        clock_, outcomes_, handoff_,
        DownloadFolders{dir_.filePath(u"app/downloads"_s), dir_.filePath(u"app/user"_s)});
    // Downloads belong to an account, so one is set before any card can start a transfer.
    downloads_->setAccount(u"https://chat.example"_s, 42);
  }

  void cleanup() { downloads_.reset(); }

  // ---- the rules ----

  void icons_data()
  {
    QTest::addColumn<QString>("mime");
    QTest::addColumn<QString>("icon");
    QTest::newRow("pdf") << u"application/pdf"_s << u"picture_as_pdf"_s;
    // The PDF type has to match as a whole: with a parameter behind it the card falls back to the
    // plain file icon.
    QTest::newRow("pdf with a parameter") << u"application/pdf; q=1"_s << u"insert_drive_file"_s;
    QTest::newRow("video") << u"video/mp4"_s << u"videocam"_s;
    // This type fits two rules, video and zip, and pins their order: video wins.
    QTest::newRow("video before zip") << u"video/x-zip"_s << u"videocam"_s;
    QTest::newRow("zip") << u"application/zip"_s << u"folder_zip"_s;
    QTest::newRow("compressed") << u"application/x-7z-compressed"_s << u"folder_zip"_s;
    // The type also holds the word "document", so this row fails if the document rule is ever
    // tried before the spreadsheet one.
    QTest::newRow("spreadsheet")
        << u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"_s
        << u"table_chart"_s;
    QTest::newRow("excel") << u"application/vnd.ms-excel"_s << u"table_chart"_s;
    QTest::newRow("word") << u"application/msword"_s << u"description"_s;
    QTest::newRow("document")
        << u"application/vnd.openxmlformats-officedocument.wordprocessingml.document"_s
        << u"description"_s;
    QTest::newRow("text") << u"text/plain"_s << u"insert_drive_file"_s;
    QTest::newRow("none") << QString() << u"insert_drive_file"_s;
  }
  void icons()
  {
    QFETCH(QString, mime);
    QFETCH(QString, icon);
    QCOMPARE(fileIconName(fileIcon(mime)), icon);
  }

  void pdfFiles_data()
  {
    QTest::addColumn<QString>("mime");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("pdf");
    QTest::newRow("type") << u"application/pdf"_s << u"scan"_s << true;
    QTest::newRow("capital name") << u"application/octet-stream"_s << u"REPORT.PDF"_s << true;
    QTest::newRow("name only") << QString() << u"notes.pdf"_s << true;
    // A name of three characters cannot end in the four of ".pdf"; the dot is part of the test.
    QTest::newRow("shorter than .pdf") << QString() << u"pdf"_s << false;
    QTest::newRow("pdf inside") << u"application/zip"_s << u"a.pdf.zip"_s << false;
    QTest::newRow("other") << u"text/plain"_s << u"a.txt"_s << false;
  }
  void pdfFiles()
  {
    QFETCH(QString, mime);
    QFETCH(QString, name);
    QFETCH(bool, pdf);
    QCOMPARE(isPdfFile(mime, name), pdf);
    // Being a PDF changes the tap only where nothing is being transferred. A running download is
    // paused by a tap even when it is a PDF, so the last comparison does not look at `pdf`.
    QCOMPARE(fileTap(FileCardRow::none, mime, name), pdf ? FileTap::pdf : FileTap::openOrStart);
    QCOMPARE(fileTap(FileCardRow::paused, mime, name), pdf ? FileTap::pdf : FileTap::openOrStart);
    QCOMPARE(fileTap(FileCardRow::running, mime, name), FileTap::pause);
  }

  // The card itself is given 2 MiB and most records 4 MiB, so each line of text shows which of the
  // two sizes was used. -1 stands for "absent" in the columns that cannot hold an optional.
  void looks_data()
  {
    QTest::addColumn<int>("state"); // -1: no record
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<bool>("fa");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("line");
    QTest::addColumn<double>("progress"); // -1: none
    QTest::addColumn<bool>("danger");
    QTest::addColumn<bool>("cancel");
    const int none = -1, running = int(DownloadState::running), paused = int(DownloadState::paused),
              failed = int(DownloadState::failed), done = int(DownloadState::done);
    QTest::newRow("no record") << none << qint64(0) << qint64(0) << false << u"download"_s
                               << u"download"_s << QString() << u"2.0 MB"_s << -1.0 << false
                               << false;
    QTest::newRow("no record, fa")
        << none << qint64(0) << qint64(0) << true << u"download"_s << u"download"_s << QString()
        << u"۲.۰ MB"_s << -1.0 << false << false;
    QTest::newRow("running") << running << qint64(MiB) << qint64(4 * MiB) << false << u"ring"_s
                             << u"pause"_s << u"Pause"_s << u"1.0 MB / 4.0 MB"_s << 0.25 << false
                             << true;
    // With a total of 0 there is nothing to divide by: the progress is absent, while the text
    // falls back to the card's 2.0 MB.
    QTest::newRow("running, no total: the card's size")
        << running << qint64(MiB) << qint64(0) << false << u"ring"_s << u"pause"_s << u"Pause"_s
        << u"1.0 MB / 2.0 MB"_s << -1.0 << false << true;
    QTest::newRow("running, fa") << running << qint64(MiB) << qint64(4 * MiB) << true << u"ring"_s
                                 << u"pause"_s << u"توقف"_s << u"۱.۰ MB / ۴.۰ MB"_s << 0.25 << false
                                 << true;
    QTest::newRow("paused") << paused << qint64(3 * MiB) << qint64(4 * MiB) << false << u"ring"_s
                            << u"play_arrow"_s << u"Resume"_s << u"3.0 MB / 4.0 MB • Paused"_s
                            << 0.75 << false << true;
    QTest::newRow("paused, fa") << paused << qint64(3 * MiB) << qint64(4 * MiB) << true << u"ring"_s
                                << u"play_arrow"_s << u"ادامه"_s << u"۳.۰ MB / ۴.۰ MB • متوقف شده"_s
                                << 0.75 << false << true;
    // A failed download keeps its bytes, so the ring stays at 0.25 (1 of 4 MiB) and the label
    // offers to resume; only the line and the danger colour tell of the failure.
    QTest::newRow("failed") << failed << qint64(MiB) << qint64(4 * MiB) << false << u"ring"_s
                            << u"refresh"_s << u"Resume"_s << u"Download failed; tap to resume"_s
                            << 0.25 << true << true;
    QTest::newRow("failed, fa") << failed << qint64(MiB) << qint64(4 * MiB) << true << u"ring"_s
                                << u"refresh"_s << u"ادامه"_s
                                << u"دانلود ناموفق بود؛ برای ادامه بزنید"_s << 0.25 << true << true;
    // Once done the card drops ring and progress, shows the icon of its type, and names its own
    // 2.0 MB, not the record's 4 MiB.
    QTest::newRow("done") << done << qint64(4 * MiB) << qint64(4 * MiB) << false << u"type"_s
                          << u"table_chart"_s << QString() << u"2.0 MB"_s << -1.0 << false << false;
  }
  void looks()
  {
    QFETCH(int, state);
    QFETCH(qint64, received);
    QFETCH(qint64, total);
    // Turns the table's -1 into "no record"; any other number is cast back to the state it came
    // from.
    const std::optional<Download> download =
        state < 0 ? std::nullopt : std::optional(record(DownloadState(state), received, total));
    QFETCH(bool, fa);
    QFETCH(QString, box);
    QFETCH(QString, icon);
    QFETCH(QString, label);
    QFETCH(QString, line);
    QFETCH(double, progress);
    QFETCH(bool, danger);
    QFETCH(bool, cancel);
    const FileCardLook look =
        fileCardLook(download, 2 * MiB,
                     u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"_s, fa);
    QCOMPARE(look.box, box);
    QCOMPARE(look.icon, icon);
    QCOMPARE(look.label, label);
    QCOMPARE(look.line, line);
    QCOMPARE(look.progress.value_or(-1), progress);
    // There is no column for the bar, as it goes with the ring: shown in the running, paused and
    // failed rows and in no other.
    QCOMPARE(look.bar, box == u"ring");
    QCOMPARE(look.danger, danger);
    QCOMPARE(look.cancel, cancel);
  }

  void uploadTexts_data()
  {
    QTest::addColumn<double>("progress"); // -1: not known
    // The size is passed as a JSON value, so the rows can give one that is missing, fractional or
    // text. In those cases the sizes are left out and the percentage stands alone.
    QTest::addColumn<QJsonValue>("size");
    QTest::addColumn<bool>("fa");
    QTest::addColumn<QString>("text");
    const QJsonValue twoMiB(2'097'152);
    // 0.456 of 2097152 bytes is about 956301, which is 933.9 KB and shown as 934 KB; 45.6 % is
    // rounded to 46.
    QTest::newRow("46 %") << 0.456 << twoMiB << false << u"46٪ • 934 KB / 2.0 MB"_s;
    QTest::newRow("46 %, fa") << 0.456 << twoMiB << true << u"۴۶٪ • ۹۳۴ KB / ۲.۰ MB"_s;
    // Zero is a known progress and gets its figures; only an absent one gives the text without
    // numbers.
    QTest::newRow("start") << 0.0 << twoMiB << false << u"0٪ • 0 B / 2.0 MB"_s;
    QTest::newRow("end") << 1.0 << twoMiB << false << u"100٪ • 2.0 MB / 2.0 MB"_s;
    QTest::newRow("no size") << 0.456 << QJsonValue() << false << u"46٪"_s;
    QTest::newRow("size not an integer") << 0.456 << QJsonValue(1.5) << false << u"46٪"_s;
    QTest::newRow("size as text") << 0.456 << QJsonValue(u"2097152"_s) << false << u"46٪"_s;
    QTest::newRow("not known") << -1.0 << twoMiB << false << u"Uploading…"_s;
    QTest::newRow("not known, fa") << -1.0 << twoMiB << true << u"در حال ارسال…"_s;
  }
  void uploadTexts()
  {
    QFETCH(double, progress);
    QFETCH(QJsonValue, size);
    QFETCH(bool, fa);
    QFETCH(QString, text);
    const std::optional<double> p = progress < 0 ? std::nullopt : std::optional(progress);
    QCOMPARE(uploadText(p, size, fa), text);
  }

  void localRows_data()
  {
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("row");
    QTest::newRow("uploading") << 3 << int(LocalFileRow::uploading);
    QTest::newRow("failed") << 2 << int(LocalFileRow::failed);
    QTest::newRow("waiting") << 1 << int(LocalFileRow::waiting);
    // State 0 has no row of its own and is drawn as waiting, the same as state 1.
    QTest::newRow("stored") << 0 << int(LocalFileRow::waiting);
  }
  void localRows()
  {
    QFETCH(int, state);
    QFETCH(int, row);
    QCOMPARE(int(localFileRow(state)), row);
  }

  // ---- a card's download ----

  void pauseAndResumeFromTheOffset()
  {
    serve(u"backup.zip"_s, 150);
    FileTransfer card;
    card.setDownloads(downloads_.get());
    // The card is given a size of 0, so the 4.0 MB it shows at the end cannot come from here.
    card.setFile({u"924"_s, u"backup.zip"_s, u"application/zip"_s, url(u"backup.zip"_s), 0});
    QCOMPARE(card.row(), FileCardRow::none);

    QCOMPARE(card.tap(), FileTap::openOrStart);
    QTRY_VERIFY(card.record() && card.record()->received >= 512 * 1024);
    QCOMPARE(card.row(), FileCardRow::running);
    QCOMPARE(card.look(false).progress.has_value(), true);
    QVERIFY(*card.look(false).progress < 1);

    // A tap on a running download pauses it; the partial file stays.
    QCOMPARE(card.tap(), FileTap::pause);
    QCOMPARE(card.row(), FileCardRow::paused);
    // The row changes at once, but the transfer ends a little later. The partial file is measured
    // only after that, since it could still grow and the offset would no longer match the request
    // below.
    QTRY_COMPARE(downloads_->runningCount(), 0);
    const qint64 offset = fileSize(partOf(u"924"_s, u"backup.zip"_s));
    QVERIFY(offset > 0 && offset < body_.size());
    QVERIFY(card.look(false).line.endsWith(u" • Paused"_s));

    // The next tap resumes from the bytes on disk.
    server_.clearRequests();
    QCOMPARE(card.tap(), FileTap::openOrStart);
    QTRY_COMPARE_WITH_TIMEOUT(card.row(), FileCardRow::done, 10'000);
    // The noted requests were cleared just before the tap, so the first one is the resume. A
    // partial file of 1048576 bytes, say, must ask for "bytes=1048576-", which means from there to
    // the end.
    QCOMPARE(server_.requests().first().header("Range"),
             "bytes=" + QByteArray::number(offset) + '-');
    QFile done(downloads_->target(u"924"_s, u"backup.zip"_s));
    QVERIFY(done.open(QIODevice::ReadOnly));
    // Comparing the whole content, not the size, shows that the two parts were joined with no byte
    // lost or repeated.
    QCOMPARE(done.readAll(), body_);
    QCOMPARE(card.look(false).icon, u"folder_zip"_s);
    QCOMPARE(card.look(false).line, u"4.0 MB"_s);

    // Done: a tap opens the file.
    QCOMPARE(card.tap(), FileTap::openOrStart);
    // The file is opened some time after the tap returns, so the path noted by the handoff is
    // waited for. The list must hold exactly one path.
    QTRY_COMPARE(handoff_.opened, QStringList{done.fileName()});
  }

  void watchesOnlyItsKey()
  {
    serve(u"other.zip"_s, 20);
    FileTransfer card;
    card.setDownloads(downloads_.get());
    card.setFile({u"1"_s, u"mine.zip"_s, u"application/zip"_s, url(u"mine.zip"_s), 10});
    // The spy is made after setFile(), so what the card tells about its own set-up is not counted.
    QSignalSpy changes(&card, &FileTransfer::changed);
    // Awaited to its end, so the other download has gone through all its changes by the time the
    // spy is read. No route serves mine.zip; the card must not ask for it.
    test::await(downloads_->start(u"2"_s, url(u"other.zip"_s), u"other.zip"_s));
    QCOMPARE(downloads_->entry(u"2"_s)->state, DownloadState::done);
    QCOMPARE(changes.size(), 0);
    QCOMPARE(card.row(), FileCardRow::none);
  }

  void failureResumesOnTap()
  {
    // The number returned is the route's handle. It is needed below to take the failing answer
    // away, so that the tap after the failure meets a server that works.
    const int broken =
        server_.reply("GET", u"/files/f.zip"_s, TestResponse::error(500, u"oops"_s, u"down"_s));
    FileTransfer card;
    card.setDownloads(downloads_.get());
    card.setFile({u"5"_s, u"f.zip"_s, u"application/zip"_s, url(u"f.zip"_s), 4 * MiB});
    card.tap();
    QTRY_COMPARE(card.row(), FileCardRow::failed);
    const FileCardLook look = card.look(false);
    QVERIFY(look.danger);
    QVERIFY(look.cancel);
    QCOMPARE(look.line, u"Download failed; tap to resume"_s);

    server_.removeRoute(broken);
    serve(u"f.zip"_s, 5);
    QCOMPARE(card.tap(), FileTap::openOrStart);
    QTRY_COMPARE_WITH_TIMEOUT(card.row(), FileCardRow::done, 10'000);
  }

  void cancelForgetsTheRecordAndThePartFile()
  {
    serve(u"c.zip"_s, 300);
    FileTransfer card;
    card.setDownloads(downloads_.get());
    card.setFile({u"6"_s, u"c.zip"_s, u"application/zip"_s, url(u"c.zip"_s), 4 * MiB});
    card.tap();
    QTRY_VERIFY(card.record() && card.record()->received > 0);
    // Shows that a partial file really was there; without this the -1 after the cancel would prove
    // nothing.
    QVERIFY(fileSize(partOf(u"6"_s, u"c.zip"_s)) > 0);
    card.cancel();
    QCOMPARE(card.row(), FileCardRow::none);
    QVERIFY(!card.record());
    QCOMPARE(fileSize(partOf(u"6"_s, u"c.zip"_s)), -1);
    QCOMPARE(card.look(false).box, u"download"_s);
    QCOMPARE(card.look(false).line, u"4.0 MB"_s);
    // Record and partial file are gone as soon as cancel() returns, but the transfer itself winds
    // down later; the test waits for that before it ends.
    QTRY_COMPARE(downloads_->runningCount(), 0);
  }

  void noLengthSpinsWithTheCardsSize()
  {
    serve(u"log.zip"_s, 300, true);
    FileTransfer card;
    card.setDownloads(downloads_.get());
    card.setFile({u"7"_s, u"log.zip"_s, u"application/zip"_s, url(u"log.zip"_s), 4 * MiB});
    card.tap();
    QTRY_VERIFY(card.record() && card.record()->received >= 512 * 1024);
    const FileCardLook look = card.look(false);
    QCOMPARE(look.box, u"ring"_s);
    QVERIFY(!look.progress); // the ring spins
    // Only the end of the line is compared, because how much has arrived at this moment depends on
    // timing.
    QVERIFY(look.line.endsWith(u" / 4.0 MB"_s));
    card.cancel();
  }

  void aPdfOpensTheViewerWithoutDownloading()
  {
    serve(u"REPORT.PDF"_s, 5);
    FileTransfer card;
    card.setDownloads(downloads_.get());
    // The type says nothing about PDF, so the name alone, in capitals, has to send the tap to the
    // viewer.
    card.setFile(
        {u"8"_s, u"REPORT.PDF"_s, u"application/octet-stream"_s, url(u"REPORT.PDF"_s), 4 * MiB});
    QCOMPARE(card.tap(), FileTap::pdf);
    // A download started by mistake would need a moment to show itself; the wait gives it that
    // moment before the checks that nothing was requested.
    QTest::qWait(50);
    QVERIFY(!card.record());
    QVERIFY(server_.requests().isEmpty());
    // The viewer's download action.
    card.download();
    QTRY_COMPARE_WITH_TIMEOUT(card.row(), FileCardRow::done, 10'000);
  }

  void withoutDownloadsNothingHappens()
  {
    FileTransfer card;
    card.setFile({u"9"_s, u"a.zip"_s, u"application/zip"_s, url(u"a.zip"_s), 100});
    // The tap still answers what it would do, as that follows from the row and the file; without
    // downloads the card just has nothing to start.
    QCOMPARE(card.tap(), FileTap::openOrStart);
    card.cancel();
    card.download();
    QCOMPARE(card.row(), FileCardRow::none);
    QCOMPARE(card.look(false).line, u"100 B"_s);
    QTest::qWait(20);
    QVERIFY(server_.requests().isEmpty());
  }

  // ---- a local file's upload ----

  void uploadCancelFailsAndRetryUploadsAgain()
  {
    test::RepoRig rig;
    UploadWorld uploads(rig.server);
    rig.world.addRoom({{"id", 7}});
    test::await(rig.repo->refreshRoom(7));
    const QString path = rig.dir.filePath(u"x.bin"_s);
    {
      // The inner block closes the file, so all 2 MiB are on disk before the path is handed to the
      // repository.
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(pattern(2 * MiB));
    }
    // The first chunk's answer waits: its bytes are sent, half of the file.
    uploads.faults = {{UploadWorld::Fault::Slow, 8000}};
    rig.repo->send(7, u"file"_s, u"Me"_s,
                   {.files = {Upload{
                        .name = u"x.bin"_s, .path = path, .mime = u"application/octet-stream"_s}}});
    // The message appears locally some time after send(). Its clientMsgId is needed by the card,
    // which follows an upload by that id.
    QVERIFY(rig.waitUntil([&] { return !rig.messages(7).isEmpty(); }));
    const QString id = rig.messages(7).first().clientMsgId;

    LocalUpload other;
    other.setRepository(rig.repo.get());
    other.setMessage(u"someone-else"_s);
    QSignalSpy otherChanges(&other, &LocalUpload::changed);
    LocalUpload card;
    card.setRepository(rig.repo.get());
    card.setMessage(id);
    QSignalSpy changes(&card, &LocalUpload::changed);
    // The half may be sent before the card looks; then it starts there and has nothing to tell.
    const bool halfAlready = card.progress() == 0.5;

    // One of two equal chunks gives exactly 0.5, a value a double holds without rounding, so it
    // can be compared directly.
    QVERIFY(rig.waitUntil([&] { return card.progress() == 0.5; }));
    QVERIFY(halfAlready || changes.size() > 0);
    QCOMPARE(otherChanges.size(), 0); // events of another message are not taken
    QVERIFY(!other.progress());
    QCOMPARE(card.progress(), rig.repo->uploadProgress(id));

    card.cancel();
    QVERIFY(rig.waitUntil([&] { return rig.messages(7).first().state == 2; }));
    QCOMPARE(localFileRow(rig.messages(7).first().state), LocalFileRow::failed);

    // Set before the retry: an upload that is answered at once could pass through state 3 before
    // the wait sees it.
    uploads.faults = {{UploadWorld::Fault::Slow, 5000}};
    card.retry();
    QVERIFY(rig.waitUntil([&] { return rig.messages(7).first().state == 3; }));
    QCOMPARE(localFileRow(rig.messages(7).first().state), LocalFileRow::uploading);
    // The same upload resumes: no new one was made.
    QCOMPARE(rig.server.requestsTo("POST", u"/api/v1/uploads"_s).size(), 1);
    // Ends the slowed upload and waits until it counts as failed, so that none is under way when
    // the rig goes.
    rig.repo->cancelUpload(id);
    QVERIFY(rig.waitUntil([&] { return rig.messages(7).first().state == 2; }));
  }

  // With no repository set, the card has nowhere to read progress from and nothing to call.
  // Progress is then absent, which uploadText() turns into the line without figures.
  void signedOutHasNoProgressAndButtonsDoNothing()
  {
    LocalUpload card;
    card.setMessage(u"local-1"_s);
    QVERIFY(!card.progress());
    card.cancel();
    card.retry();
    QCOMPARE(uploadText(card.progress(), QJsonValue(100), false), u"Uploading…"_s);
  }
};

// Nothing here opens a window, so the test runs without a GUI application; the event loop it does
// get is what the transfers and the waits need.
QTEST_GUILESS_MAIN(TstFileCard)
#include "tst_file_card.moc"
