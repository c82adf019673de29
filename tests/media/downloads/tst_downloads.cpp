// Downloads: names on disk (also names too long for the file system), Range resume, restarts,
// refusals, pause and cancel, one transfer per key, the hand-over to the user, and the files of
// one account never given to another (two servers, two accounts), against the loopback server.

#include "account/session_notifier.h"
#include "await.h"
#include "base/clock.h"
#include "base/prefs_store.h"
#include "media/downloads/download_files.h"
#include "media/downloads/downloads.h"
#include "server/test_server.h"
#include "server/test_tls.h"
#include "shell/save_outcomes.h"
#include "support/signed_in_window.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using quorel::test::TestRequest;
using quorel::test::TestResponse;
using quorel::test::TestServer;

namespace {

// Stands in for the user's side of a download: the save dialog, the question before a program is
// opened, and the opening itself. Each call is recorded and answered at once from the fields, so a
// test sets the answers first and reads the lists afterwards. The coroutines finish without
// suspending, so no event loop turn is spent on them.
class FakeHandoff : public DownloadHandoff
{
public:
  // Left at its default, this leads to the copy in the Downloads folder, which most tests here
  // count on; handOver() sets it for each row.
  SaveChoice choice;
  bool allowPrograms = false;
  QStringList asked;
  QStringList opened;
  QStringList suggested;

  QCoro::Task<SaveChoice> chooseSavePath(QString name) override
  {
    suggested << name;
    co_return choice;
  }
  QCoro::Task<bool> confirmOpenProgram(QString name) override
  {
    asked << name;
    co_return allowPrograms;
  }
  // Reports success without starting anything; the recorded path is the only effect.
  bool openFile(const QString& path) override
  {
    opened << path;
    return true;
  }
};

// How serve() answers a request with a Range header: honour sends 206 from the asked byte, ignore
// sends the whole body with 200, and wrongStart sends a 206 that says, and sends, byte 0 onwards
// whatever was asked.
enum class RangeMode
{
  honour,
  ignore,
  wrongStart
};

// A missing or unreadable file reads as empty, so a comparison with non-empty bytes also proves
// that the file exists.
QByteArray readAll(const QString& path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the missing parent folders and replaces what was there. A failed check leaves only this
// helper: the test is marked as failed, but its caller runs on.
void write(const QString& path, const QByteArray& bytes)
{
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(f.write(bytes), bytes.size());
}

/// Serves `body` at `path`, honouring a Range that starts inside it.
void serveBody(TestServer& server, const QString& path, const QByteArray& body)
{
  server.route("GET", path, [body](const TestRequest& r) {
    const QByteArray range = r.header("Range");
    if (range.isEmpty())
      return TestResponse{200, {{"Content-Type", "application/octet-stream"}}, body};
    // Skips the six characters of "bytes=" and reads up to the dash: in "bytes=3145728-" the dash
    // is at index 13, so seven digits are taken.
    const qint64 from = range.mid(6, range.indexOf('-') - 6).toLongLong();
    const QByteArray size = QByteArray::number(body.size());
    if (from >= body.size())
      return TestResponse{416, {{"Content-Range", "bytes */" + size}}, {}};
    return TestResponse{206,
                        {{"Content-Type", "application/octet-stream"},
                         {"Content-Range", "bytes " + QByteArray::number(from) + '-' +
                                               QByteArray::number(body.size() - 1) + '/' + size}},
                        body.mid(from)};
  });
}

/// A window's scope signed in to `server` as `me`, with its downloads in `folders` (one
/// installation's folders: every window of it shares them).
struct AccountWindow
{
  // The preferences file lies in this window's own temporary folder while the download folders
  // come from the caller, so two windows share nothing but the files on disk. The folders are
  // overridden here, before the first downloads() call reads the provider.
  AccountWindow(const QString& server, qint64 me, const DownloadFolders& folders)
  {
    test::SignedInWindow::prepare(scope, dir.filePath(u"p.json"_s), server, {.me = me});
    scope.override(downloadFoldersProvider, std::make_unique<DownloadFolders>(folders));
  }
  ~AccountWindow() { scope.dispose(); }

  // The account comes from the window's session here, not from a direct setAccount() call as in
  // the fixture below, so these tests also cover that link.
  Downloads& downloads() { return scope.read(downloadsProvider); }

  // Declared before the scope and therefore destroyed after it: the preferences file's folder
  // outlives whatever in the scope still uses it.
  QTemporaryDir dir;
  Scope scope;
};

} // namespace

// The temporary folder and the server last for the whole run; init() empties both and builds a
// fresh Downloads for each test and data row. Most tests put a file or ".part" on disk, start a
// download, and then compare three things: the requests the server saw, the entry's state, and the
// files left behind.
class TstDownloads : public QObject
{
  Q_OBJECT

  static inline const QString kServer = u"https://chat.example"_s;
  // Together with kServer this only names the account's folder on disk. The files themselves come
  // from the loopback server, whose address is a different one.
  static constexpr qint64 kAccount = 42;

  QTemporaryDir dir_;
  TestServer server_;
  FakeClock clock_;
  SaveOutcomes outcomes_;
  FakeHandoff handoff_;
  std::unique_ptr<Downloads> downloads_;
  QList<SaveOutcome> announced_;
  QByteArray body_;

  QString userDownloads() const { return dir_.filePath(u"user-downloads"_s); }

  QString fileUrl(const QString& name = u"f"_s) const
  {
    return server_.url(u"/files/"_s + name).toString();
  }

  // Answers every request below /files/ with body_ as it is at the time of this call; the route
  // keeps its own copy. Call it again to change the mode or the delay.
  void serve(RangeMode mode, int delayMs = 0)
  {
    const QByteArray body = body_;
    server_.route("GET", u"/files/<name>"_s, [body, mode, delayMs](const TestRequest& r) {
      TestResponse whole{200, {{"Content-Type", "application/octet-stream"}}, body};
      whole.delayMs = delayMs;
      const QByteArray range = r.header("Range");
      if (range.isEmpty() || mode == RangeMode::ignore)
        return whole;
      // The same parsing as in serveBody(): what stands between "bytes=" and the dash.
      const qint64 from = range.mid(6, range.indexOf('-') - 6).toLongLong();
      const QByteArray size = QByteArray::number(body.size());
      if (from >= body.size())
        return TestResponse{416, {{"Content-Range", "bytes */" + size}}, {}};
      // The header and the bytes sent both use this start, so a wrongStart answer is consistent in
      // itself and differs only from what was asked for.
      const qint64 said = mode == RangeMode::wrongStart ? 0 : from;
      TestResponse part{206,
                        {{"Content-Type", "application/octet-stream"},
                         {"Content-Range", "bytes " + QByteArray::number(said) + '-' +
                                               QByteArray::number(body.size() - 1) + '/' + size}},
                        body.mid(said)};
      part.delayMs = delayMs;
      return part;
    });
  }

private slots:
  void initTestCase()
  {
    QVERIFY(dir_.isValid());
    QVERIFY(server_.listen());
  }

  // Runs before each test and each data row. The order matters: the temporary folder is removed
  // whole, and creating the user's Downloads folder brings it back. No file, request or route of
  // an earlier row can then satisfy a later one.
  void init()
  {
    server_.clearRoutes();
    server_.clearRequests();
    QDir(dir_.path()).removeRecursively();
    QDir().mkpath(userDownloads());
    // 4,194,427 bytes: the odd 123 keeps the size off every round block boundary, so a last,
    // shorter block is always part of the transfer.
    body_.resize(4 * 1024 * 1024 + 123);
    // A fixed seed gives the same bytes in each run, and random content makes a shifted or doubled
    // piece show up in a comparison.
    QRandomGenerator gen(7);
    for (char& c : body_)
      c = char(gen.bounded(256));
    handoff_ = FakeHandoff{};
    announced_.clear();
    // Collects the outcomes in order. cleanup() must cut this connection, because outcomes_ lives
    // on between tests and a second connection would record each outcome twice.
    connect(&outcomes_, &SaveOutcomes::added, this, [this](SaveOutcome o) { announced_ << o; });
    downloads_ = std::make_unique<Downloads>(
        clock_, outcomes_, handoff_,
        DownloadFolders{dir_.filePath(u"app/downloads"_s), userDownloads()});
    downloads_->setAccount(kServer, kAccount);
  }

  void cleanup()
  {
    // Destroyed before the outcomes are disconnected and before the next init() replaces the
    // handoff's contents, so no transfer of this test reaches into the next.
    downloads_.reset();
    outcomes_.disconnect(this);
  }

  void fileNames_data()
  {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("relative");
    // Separators and reserved marks turn into "_" one for one, in the key (which becomes a folder)
    // and in the name alike.
    QTest::newRow("marks replaced") << u"a/b:c"_s << u"re:port?.pdf"_s << u"a_b_c/re_port_.pdf"_s;
    QTest::newRow("only spaces") << u"7"_s << u"   "_s << u"7/file"_s;
    QTest::newRow("empty") << u"7"_s << QString() << u"7/file"_s;
    // Spaces are trimmed before the check for a bare dot, so " . " ends as the fallback name
    // "file", just like an empty name.
    QTest::newRow("dot") << u"7"_s << u" . "_s << u"7/file"_s;
    QTest::newRow("dot dot") << u"7"_s << u".."_s << u"7/file"_s;
    // In a name the dots may stay, since without its slashes "../../.bashrc" is one plain file
    // name that leads nowhere.
    QTest::newRow("climbing name") << u"7"_s << u"../../.bashrc"_s << u"7/.._.._.bashrc"_s;
    QTest::newRow("backslashes") << u"7"_s << u"..\\x.exe"_s << u"7/.._x.exe"_s;
    QTest::newRow("control") << u"7"_s << u"a\nb\u0000c"_s << u"7/a_b_c"_s;
    // In a key the dots are replaced too: the five characters of "../.." give five underscores. A
    // key becomes a folder of its own, where ".." would climb out of the account's folder.
    QTest::newRow("climbing key") << u"../.."_s << u"x"_s << u"_____/x"_s;
    QTest::newRow("empty key") << QString() << u"x"_s << u"_/x"_s;
    QTest::newRow("address key") << u"https://h/f?a=1"_s << u"x"_s << u"https___h_f_a_1/x"_s;
    // Letters outside ASCII are kept; only the leading space goes.
    QTest::newRow("persian") << u"9"_s << u" گزارش.pdf"_s << u"9/گزارش.pdf"_s;
  }
  void fileNames()
  {
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(QString, relative);
    const QString root =
        dir_.filePath(u"app/downloads/"_s) + Downloads::accountFolderName(kServer, kAccount);
    const QString path = downloads_->target(key, name);
    QCOMPARE(path, root + u'/' + relative);
    QVERIFY(QFileInfo(path).absolutePath().startsWith(root + u'/'));
    // target() does more than compute a path: the key's folder exists once it returns, since
    // init() created none below app/downloads.
    QVERIFY(QFileInfo(QFileInfo(path).absolutePath()).isDir());
  }

  void freeCopyNames_data()
  {
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("free") << QStringList{} << u"report.pdf"_s << u"report.pdf"_s;
    // The number counts up until a name is free: "report.pdf" and "report (1).pdf" are taken, so
    // the copy becomes "report (2).pdf".
    QTest::newRow("two taken") << QStringList{u"report.pdf"_s, u"report (1).pdf"_s}
                               << u"report.pdf"_s << u"report (2).pdf"_s;
    QTest::newRow("no extension") << QStringList{u"notes"_s} << u"notes"_s << u"notes (1)"_s;
    // A leading dot does not start an extension, so the number goes at the end. With two dots, as
    // in the next row, only the last part counts as the extension.
    QTest::newRow("leading dot") << QStringList{u".env"_s} << u".env"_s << u".env (1)"_s;
    QTest::newRow("two dots") << QStringList{u"a.tar.gz"_s} << u"a.tar.gz"_s << u"a.tar (1).gz"_s;
  }
  void freeCopyNames()
  {
    QFETCH(QStringList, taken);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    for (const QString& t : taken)
      write(QDir(userDownloads()).filePath(t), "x");
    QCOMPARE(freeCopyPath(userDownloads(), name), QDir(userDownloads()).filePath(expected));
    // A folder that does not exist, or no folder at all, gives no path. It is not created, and the
    // caller has to deal with the empty result.
    QCOMPARE(freeCopyPath(dir_.filePath(u"missing"_s), name), std::nullopt);
    QCOMPARE(freeCopyPath(QString(), name), std::nullopt);
  }

  void contentRanges_data()
  {
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("length");
    QTest::newRow("range") << "bytes 3145728-4194303/4194304"_ba << qint64(3145728)
                           << qint64(4194304);
    QTest::newRow("unknown length") << "bytes 0-9/*"_ba << qint64(0) << qint64(-1);
    // The form that comes with a 416: no start, but a length. finishesACompletePartFile() depends
    // on this length being read.
    QTest::newRow("unsatisfied") << "bytes */500"_ba << qint64(-1) << qint64(500);
    // An impossible range loses only its start; the length after the slash still counts. With a
    // unit other than bytes neither value is taken.
    QTest::newRow("backwards") << "bytes 9-3/10"_ba << qint64(-1) << qint64(10);
    QTest::newRow("negative") << "bytes -3-9/10"_ba << qint64(-1) << qint64(10);
    QTest::newRow("other unit") << "items 0-9/10"_ba << qint64(-1) << qint64(-1);
    QTest::newRow("empty") << QByteArray() << qint64(-1) << qint64(-1);
  }
  void contentRanges()
  {
    QFETCH(QByteArray, header);
    QFETCH(qint64, start);
    QFETCH(qint64, length);
    // The data rows write -1 for "no value", which value_or() maps the empty optional to.
    QCOMPARE(contentRangeStart(header).value_or(-1), start);
    QCOMPARE(contentRangeLength(header).value_or(-1), length);
  }

  // With 3 MiB of the file in ".part", only the remaining 1,048,699 bytes may be asked for, and
  // the joined file must equal the original byte for byte.
  void resumesFromPartFile()
  {
    serve(RangeMode::honour);
    const QString path = downloads_->target(u"9"_s, u"big.bin"_s);
    const qint64 have = 3 * 1024 * 1024;
    write(path + u".part"_s, body_.left(have));
    QList<Download> seen;
    // Stores a copy of the entry at each signal, so the whole course of the download can be
    // checked after it has ended. It relies on the entry being there whenever the signal comes.
    connect(downloads_.get(), &Downloads::changed, this,
            [&](const QString& key) { seen << *downloads_->entry(key); });

    test::await(downloads_->start(u"9"_s, fileUrl(), u"big.bin"_s));

    const auto asked = server_.requestsTo("GET", u"/files/f"_s);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().header("Range"), "bytes=3145728-"_ba);
    QCOMPARE(readAll(path), body_);
    QVERIFY(!QFileInfo::exists(path + u".part"_s));
    const Download done = *downloads_->entry(u"9"_s);
    QCOMPARE(done.state, DownloadState::done);
    QCOMPARE(done.received, body_.size());
    QCOMPARE(done.total, body_.size());
    QCOMPARE(done.path, path);
    // Counted from the bytes already on disk; at most one update per 256 KiB plus the ends.
    QCOMPARE(seen.first().received, have);
    QCOMPARE(seen.first().state, DownloadState::running);
    for (const Download& d : seen) {
      // Progress never falls back below the bytes already on disk. The total may still be 0 in the
      // first updates, as long as no answer has told the size, and is checked only once it is set.
      QVERIFY(d.received >= have);
      if (d.total > 0)
        QCOMPARE(d.total, body_.size());
    }
    // With a step of 256 KiB the remaining 1,048,699 bytes make 4 full steps, so at most 8 updates
    // are accepted. Without this limit each network read could wake every listener.
    QVERIFY(seen.size() <= (body_.size() - have) / Downloads::kProgressStep + 4);
    // Handed over: no dialog here, so into the Downloads folder.
    QCOMPARE(handoff_.suggested, QStringList{u"big.bin"_s});
    QCOMPARE(announced_, QList<SaveOutcome>{SaveOutcome::downloads});
    QCOMPARE(readAll(QDir(userDownloads()).filePath(u"big.bin"_s)), body_);
  }

  void restartsWhenTheWholeFileComes()
  {
    serve(RangeMode::ignore);
    const QString path = downloads_->target(u"9"_s, u"big.bin"_s);
    // Filled with a byte pattern that is not the file's. Were the 200 answer appended to it, the
    // result would be 1 MiB too long and begin with "z".
    write(path + u".part"_s, QByteArray(1024 * 1024, 'z'));
    test::await(downloads_->start(u"9"_s, fileUrl(), u"big.bin"_s));
    QCOMPARE(downloads_->entry(u"9"_s)->state, DownloadState::done);
    QCOMPARE(readAll(path), body_);
  }

  // A 206 is joined to the part only when its Content-Range starts where the part ends. Here 1 MiB
  // is on disk and the answer starts at 0: the download fails, the part stays untouched for a
  // later try, and nothing is handed over.
  void refusesARangeThatDoesNotContinueTheFile()
  {
    serve(RangeMode::wrongStart);
    const QString path = downloads_->target(u"9"_s, u"big.bin"_s);
    const QByteArray start = body_.left(1024 * 1024);
    write(path + u".part"_s, start);
    test::await(downloads_->start(u"9"_s, fileUrl(), u"big.bin"_s));
    QCOMPARE(downloads_->entry(u"9"_s)->state, DownloadState::failed);
    QCOMPARE(readAll(path + u".part"_s), start);
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(announced_.isEmpty());
  }

  // The part already holds all 4,194,427 bytes, so the request asks from that offset and gets a
  // 416. As the length in that answer equals the size of the part, the download is complete, with
  // no second request.
  void finishesACompletePartFile()
  {
    serve(RangeMode::honour);
    const QString path = downloads_->target(u"9"_s, u"big.bin"_s);
    write(path + u".part"_s, body_);
    test::await(downloads_->start(u"9"_s, fileUrl(), u"big.bin"_s));
    QCOMPARE(server_.requestsTo("GET", u"/files/f"_s).size(), 1);
    const Download done = *downloads_->entry(u"9"_s);
    QCOMPARE(done.state, DownloadState::done);
    QCOMPARE(done.received, body_.size());
    QCOMPARE(readAll(path), body_);
  }

  void failedRequestKeepsThePartFile()
  {
    server_.reply("GET", u"/files/<name>"_s, TestResponse::error(500, u"oops"_s, u"down"_s));
    const QString path = downloads_->target(u"9"_s, u"big.bin"_s);
    write(path + u".part"_s, "abc");
    test::await(downloads_->start(u"9"_s, fileUrl(), u"big.bin"_s));
    QCOMPARE(downloads_->entry(u"9"_s)->state, DownloadState::failed);
    QCOMPARE(readAll(path + u".part"_s), "abc"_ba);

    // Started again, it resumes from those bytes.
    serve(RangeMode::honour);
    server_.clearRequests();
    // "abc" is not how body_ begins, so the part is replaced by the real first three bytes;
    // otherwise the resumed file could never equal body_.
    write(path + u".part"_s, body_.left(3));
    test::await(downloads_->start(u"9"_s, fileUrl(), u"big.bin"_s));
    QCOMPARE(server_.requests().first().header("Range"), "bytes=3-"_ba);
    QCOMPARE(readAll(path), body_);
  }

  void cancelRemovesThePartFile()
  {
    // The answer is held back for a minute, far longer than the test waits, so the transfer is
    // sure to be in flight when it is cancelled and can end only through the cancel.
    serve(RangeMode::honour, 60'000);
    const QString path = downloads_->target(u"9"_s, u"big.bin"_s);
    write(path + u".part"_s, body_.left(100));
    bool ended = false;
    // The lambda needs a name that lives to the end of the test: the coroutine reaches its
    // captures through the lambda object even after it has been suspended.
    auto run = [&]() -> QCoro::Task<> {
      co_await downloads_->start(u"9"_s, fileUrl(), u"big.bin"_s);
      ended = true;
    };
    auto task = run();
    QVERIFY(server_.waitForRequest("GET", u"/files/f"_s));
    QCOMPARE(downloads_->entry(u"9"_s)->state, DownloadState::running);
    downloads_->cancel(u"9"_s);
    // The entry and the part are gone as soon as cancel() returns. Whoever awaits start() is
    // released later, from the event loop.
    QVERIFY(!downloads_->entry(u"9"_s));
    QVERIFY(!QFileInfo::exists(path + u".part"_s));
    QTRY_VERIFY(ended);
    // Checked again after the transfer has unwound, since its ending must not put back an entry
    // that was cancelled.
    QVERIFY(!downloads_->entry(u"9"_s));
    QCOMPARE(downloads_->runningCount(), 0);
  }

  void pauseKeepsThePartFileAndCancelOfAPausedOneRemovesIt()
  {
    serve(RangeMode::honour, 60'000);
    const QString path = downloads_->target(u"9"_s, u"big.bin"_s);
    write(path + u".part"_s, body_.left(100));
    auto task = downloads_->start(u"9"_s, fileUrl(), u"big.bin"_s);
    QVERIFY(server_.waitForRequest("GET", u"/files/f"_s));
    downloads_->pause(u"9"_s);
    QCOMPARE(downloads_->entry(u"9"_s)->state, DownloadState::paused);
    // pause() changes the state at once but the transfer stops a little later. After that the
    // state must still be paused and not have become failed by the aborted request.
    QTRY_COMPARE(downloads_->runningCount(), 0);
    QCOMPARE(downloads_->entry(u"9"_s)->state, DownloadState::paused);
    QCOMPARE(readAll(path + u".part"_s), body_.left(100));

    // No transfer is running any more, so cancel() itself has to remove the part here.
    downloads_->cancel(u"9"_s);
    QVERIFY(!downloads_->entry(u"9"_s));
    QVERIFY(!QFileInfo::exists(path + u".part"_s));
  }

  void twoStartsShareOneTransfer()
  {
    // The delay keeps the first transfer open while the second start arrives. Both callers are
    // released when it ends, but there is one request and one hand-over.
    serve(RangeMode::honour, 200);
    bool first = false;
    bool second = false;
    auto run = [&](bool& flag) -> QCoro::Task<> {
      co_await downloads_->start(u"9"_s, fileUrl(), u"big.bin"_s);
      flag = true;
    };
    auto a = run(first);
    auto b = run(second);
    QTRY_VERIFY(first && second);
    QCOMPARE(server_.requestsTo("GET", u"/files/f"_s).size(), 1);
    QCOMPARE(downloads_->entry(u"9"_s)->state, DownloadState::done);
    QCOMPARE(announced_.size(), 1);
  }

  void fetchesWebAddressesOnly_data()
  {
    QTest::addColumn<QString>("url");
    QTest::newRow("file") << u"file:///etc/passwd"_s;
    QTest::newRow("data") << u"data:text/plain,hello"_s;
    QTest::newRow("qrc") << u"qrc:/assets/x"_s;
    QTest::newRow("relative") << u"/files/f"_s;
  }
  void fetchesWebAddressesOnly()
  {
    QFETCH(QString, url);
    // Refused before any request is made. The entry still appears as failed, so the user sees that
    // something went wrong.
    test::await(downloads_->start(u"9"_s, url, u"x.txt"_s));
    QCOMPARE(downloads_->entry(u"9"_s)->state, DownloadState::failed);
    QVERIFY(server_.requests().isEmpty());
    QVERIFY(!QFileInfo::exists(downloads_->target(u"9"_s, u"x.txt"_s)));
    QVERIFY(announced_.isEmpty());
  }

  // An attachment is used as it comes, unchecked: its address may not send it on to another
  // origin, not even over https.
  void noRedirectToAnotherOrigin()
  {
    const test::LoopbackTls& tls = test::LoopbackTls::instance();
    QVERIFY(tls.isValid());
    TestServer from;
    TestServer to;
    from.useTls(tls.serverConfiguration());
    to.useTls(tls.serverConfiguration());
    QVERIFY(from.listen());
    QVERIFY(to.listen());
    // Both servers speak https, so a refusal cannot be put down to a step from https to http; what
    // is left is the change of origin. The second server would answer with the full body, so a
    // followed redirect would end as done.
    from.reply("GET", u"/files/f"_s,
               TestResponse::empty(302).withHeader("Location", to.url(u"/files/f"_s).toEncoded()));
    to.reply("GET", u"/files/f"_s,
             TestResponse{200, {{"Content-Type", "application/octet-stream"}}, body_});
    test::await(downloads_->start(u"9"_s, from.url(u"/files/f"_s).toString(), u"x.bin"_s));
    QVERIFY(!from.requests().isEmpty());
    QCOMPARE(downloads_->entry(u"9"_s)->state, DownloadState::failed);
    QVERIFY(to.requests().isEmpty());
    QVERIFY(!QFileInfo::exists(downloads_->target(u"9"_s, u"x.bin"_s)));
  }

  // A file under its final name counts as finished by its presence alone: "hello" is not what the
  // server would send, and it is neither compared nor fetched. It is still handed over to the
  // user.
  void aFileAlreadyOnDiskIsDone()
  {
    const QString path = downloads_->target(u"9"_s, u"a.txt"_s);
    write(path, "hello");
    test::await(downloads_->start(u"9"_s, fileUrl(), u"a.txt"_s));
    QVERIFY(server_.requests().isEmpty());
    QCOMPARE(downloads_->entry(u"9"_s)->state, DownloadState::done);
    QCOMPARE(announced_, QList<SaveOutcome>{SaveOutcome::downloads});
  }

  void handOver_data()
  {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("downloadsFolder");
    QTest::addColumn<SaveOutcome>("outcome");
    QTest::newRow("picked") << int(SaveChoice::Kind::picked) << true << SaveOutcome::files;
    QTest::newRow("dismissed") << int(SaveChoice::Kind::dismissed) << true
                               << SaveOutcome::cancelled;
    QTest::newRow("no dialog") << int(SaveChoice::Kind::unavailable) << true
                               << SaveOutcome::downloads;
    QTest::newRow("no dialog, no folder")
        << int(SaveChoice::Kind::unavailable) << false << SaveOutcome::failed;
  }
  void handOver()
  {
    QFETCH(int, kind);
    QFETCH(bool, downloadsFolder);
    QFETCH(SaveOutcome, outcome);
    const QString chosen = dir_.filePath(u"chosen.txt"_s);
    // The path is set in every row, also for a dismissed or missing dialog, so the checks below
    // show that it is used only when the user picked it.
    handoff_.choice = {SaveChoice::Kind(kind), chosen};
    // Without the folder that init() made there is nowhere to put the copy. The outcome is then
    // failed; the folder is not created for it.
    if (!downloadsFolder)
      QDir(userDownloads()).removeRecursively();
    const QString file = dir_.filePath(u"report.txt"_s);
    write(file, "report");
    test::await(downloads_->handFile(file));
    QCOMPARE(announced_, QList<SaveOutcome>{outcome});
    QCOMPARE(QFileInfo::exists(chosen), outcome == SaveOutcome::files);
    QCOMPARE(QFileInfo::exists(QDir(userDownloads()).filePath(u"report.txt"_s)),
             outcome == SaveOutcome::downloads);
    // The user gets a copy; the app's own file stays where it is in every case, so it can be
    // opened or handed over again.
    QVERIFY(QFileInfo::exists(file));
  }

  void opensProgramsOnlyWhenAllowed_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("program");
    QTest::newRow("pdf") << u"a.pdf"_s << "%PDF-1.4\n"_ba << false;
    QTest::newRow("text") << u"notes.txt"_s << "hello"_ba << false;
    // Either sign is enough: the extension, as here with harmless content, or the first bytes, as
    // in the next row with a harmless name.
    QTest::newRow("script by name") << u"run.sh"_s << "echo"_ba << true;
    QTest::newRow("script by content") << u"readme"_s << "#!/bin/sh\nrm -rf ~\n"_ba << true;
    QTest::newRow("desktop entry") << u"app.desktop"_s << "[Desktop Entry]\n"_ba << true;
    // The literal is split after "\x7f" because E is a hex digit: written in one piece, the escape
    // would swallow it.
    QTest::newRow("appimage") << u"Tool.AppImage"_s
                              << "\x7f"
                                 "ELF"_ba
                              << true;
    QTest::newRow("binary") << u"tool"_s
                            << "\x7f"
                               "ELF\x02\x01\x01"_ba
                            << true;
    QTest::newRow("windows program") << u"setup.exe"_s << "MZ"_ba << true;
  }
  void opensProgramsOnlyWhenAllowed()
  {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, program);
    const QString path = downloads_->target(u"9"_s, name);
    write(path, content);
    test::await(downloads_->start(u"9"_s, fileUrl(), name)); // found on disk: done
    QCOMPARE(downloads_->entry(u"9"_s)->state, DownloadState::done);

    handoff_.allowPrograms = false;
    test::await(downloads_->openOrStart(u"9"_s, fileUrl(), name));
    // A program is asked about by name and, when refused, not opened. Any other file is opened
    // without a question.
    QCOMPARE(handoff_.asked, program ? QStringList{name} : QStringList{});
    QCOMPARE(handoff_.opened, program ? QStringList{} : QStringList{path});

    handoff_.allowPrograms = true;
    handoff_.opened.clear();
    test::await(downloads_->openOrStart(u"9"_s, fileUrl(), name));
    // With permission the file opens in every row. Only the opened list was cleared before,
    // because the questions are not compared again.
    QCOMPARE(handoff_.opened, QStringList{path});
  }

  // The entry still says done after the file was deleted, so openOrStart() has to look at the
  // disk. It then downloads again, the second request, and leaves the opening to another call.
  void openOrStartFetchesAgainWhenTheFileWasDeleted()
  {
    serve(RangeMode::honour);
    test::await(downloads_->start(u"9"_s, fileUrl(), u"big.bin"_s));
    const QString path = *downloads_->entry(u"9"_s)->path;
    QVERIFY(QFile::remove(path));
    test::await(downloads_->openOrStart(u"9"_s, fileUrl(), u"big.bin"_s));
    QCOMPARE(server_.requestsTo("GET", u"/files/f"_s).size(), 2);
    QCOMPARE(readAll(path), body_);
    QVERIFY(handoff_.opened.isEmpty());
  }

  // A name longer than the file system takes is shortened in UTF-8 bytes: the name and its
  // ".part" fit in 255 bytes, the extension stays, no code point is cut, and the file can be
  // downloaded and handed over under it.
  void longNames_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension"); // the saved name ends with it
    QTest::addColumn<bool>("shortened");
    const QString persian = u"گزارش"_s.repeated(60);    // 600 bytes
    const QString emoji = u"\U0001F600"_s.repeated(80); // 320 bytes, surrogate pairs
    // Of the 255 bytes, ".part" takes 5 and ".pdf" 4, so 246 of the 300 letters stay.
    QTest::newRow("ascii") << QString(u'a').repeated(300) + u".pdf"_s << u".pdf"_s << true;
    QTest::newRow("persian") << persian + u".pdf"_s << u".pdf"_s << true;
    // Here too 246 bytes are left for the stem. 61 whole emoji take 244 and a 62nd would need 248,
    // so two bytes stay unused.
    QTest::newRow("emoji") << emoji + u".png"_s << u".png"_s << true;
    // Every cut falls inside a four-byte code point unless it steps back.
    QTest::newRow("emoji after one byte") << u"a"_s + emoji + u".png"_s << u".png"_s << true;
    QTest::newRow("emoji after two bytes") << u"ab"_s + emoji + u".png"_s << u".png"_s << true;
    QTest::newRow("emoji after three bytes") << u"abc"_s + emoji + u".png"_s << u".png"_s << true;
    QTest::newRow("no extension") << QString(u'n').repeated(400) << QString() << true;
    QTest::newRow("two dots") << QString(u'b').repeated(300) + u".tar.gz"_s << u".gz"_s << true;
    // The extension alone is over the limit, so the name is cut like one without an extension and
    // nothing is promised about its end.
    QTest::newRow("an extension too long to keep")
        << u"a."_s + QString(u'x').repeated(300) << QString() << true;
    // Exactly at the limit: 246 + 4 bytes of name and 5 of ".part" make 255, and the name must
    // come back unchanged.
    QTest::newRow("fits as it is") << QString(u'c').repeated(246) + u".pdf"_s << u".pdf"_s << false;
  }
  void longNames()
  {
    QFETCH(QString, name);
    QFETCH(QString, extension);
    QFETCH(bool, shortened);
    const QString saved = downloadFileName(name);
    QVERIFY2((saved + u".part"_s).toUtf8().size() <= 255, qPrintable(saved));
    QVERIFY(saved.endsWith(extension));
    // A surrogate left without its other half would turn into a replacement character on the way
    // through UTF-8, and the strings would differ.
    QCOMPARE(QString::fromUtf8(saved.toUtf8()), saved); // whole code points only
    for (qsizetype i = 0; i < saved.size(); ++i)
      QVERIFY(!saved.at(i).isSurrogate() ||
              (saved.at(i).isHighSurrogate() && i + 1 < saved.size() &&
               saved.at(i + 1).isLowSurrogate()) ||
              (saved.at(i).isLowSurrogate() && i > 0 && saved.at(i - 1).isHighSurrogate()));
    if (!shortened) {
      QCOMPARE(saved, name);
    } else {
      // A code point takes at most four bytes, so with 252 bytes or more in use at most three are
      // free, and a longer stem might not have fitted.
      QVERIFY(saved.size() < name.size());
      // As much of the stem as fits: one more code point would not.
      QVERIFY((saved + u".part"_s).toUtf8().size() > 255 - 4);
      QVERIFY(name.startsWith(saved.chopped(extension.size())));
    }

    // Downloaded under it, and handed over twice: the second copy's " (1)" fits too.
    serve(RangeMode::honour);
    test::await(downloads_->start(u"9"_s, fileUrl(), name));
    const Download done = *downloads_->entry(u"9"_s);
    QCOMPARE(done.state, DownloadState::done);
    QCOMPARE(readAll(*done.path), body_);
    QCOMPARE(QFileInfo(*done.path).fileName(), saved);
    // start() has already put one copy into the Downloads folder, so this one has to take a
    // numbered name. The longest saved name has 250 bytes; " (1)" brings it to 254.
    test::await(downloads_->handFile(*done.path));
    QCOMPARE(announced_, (QList<SaveOutcome>{SaveOutcome::downloads, SaveOutcome::downloads}));
    const QStringList copies = QDir(userDownloads()).entryList(QDir::Files, QDir::Name);
    QCOMPARE(copies.size(), 2);
    for (const QString& copy : copies) {
      QVERIFY(copy.toUtf8().size() <= 255);
      QVERIFY(copy.endsWith(extension));
      QCOMPARE(readAll(QDir(userDownloads()).filePath(copy)), body_);
    }
  }

  // Attachment ids are each server's own: the same key on another server, or of another
  // account, is another file. What one account left on disk (a finished file, a partial one, a
  // file of the older shared layout) is never handed to or resumed by another; the owner still
  // finds its own finished file.
  void filesOfOneAccountOnly_data()
  {
    QTest::addColumn<bool>("sameServer");
    QTest::addColumn<QString>("left"); // "done", "part" or "old"
    QTest::newRow("another server, finished file") << false << u"done"_s;
    QTest::newRow("another server, partial file") << false << u"part"_s;
    QTest::newRow("another account, finished file") << true << u"done"_s;
    QTest::newRow("another account, partial file") << true << u"part"_s;
    QTest::newRow("a file of the older layout") << false << u"old"_s;
  }
  void filesOfOneAccountOnly()
  {
    QFETCH(bool, sameServer);
    QFETCH(QString, left);
    TestServer other;
    QVERIFY(other.listen());
    // The other server listens in every row but is used only when the accounts are on different
    // servers.
    TestServer& serverB = sameServer ? server_ : other;
    const QString base = server_.baseUrl().toString(QUrl::StripTrailingSlash);
    const QString baseB = serverB.baseUrl().toString(QUrl::StripTrailingSlash);
    // The two bodies differ in letter and in length, so a file of the wrong account, or one joined
    // from both, cannot pass for the right one.
    const QByteArray bodyA = QByteArray(2 * 1024 * 1024, 'A');
    const QByteArray bodyB = QByteArray(3 * 1024 * 1024, 'B');
    serveBody(server_, u"/files/a/5"_s, bodyA);
    serveBody(serverB, u"/files/b/5"_s, bodyB);
    const DownloadFolders folders{dir_.filePath(u"app/downloads"_s), userDownloads()};
    // The same key and name in both: attachment 5, "r.bin". Account B has A's id on another
    // server, and another id on the same one.
    AccountWindow a(base, 42, folders);
    AccountWindow b(baseB, sameServer ? 43 : 42, folders);
    const QString urlA = server_.url(u"/files/a/5"_s).toString();
    const QString urlB = serverB.url(u"/files/b/5"_s).toString();

    if (left == u"done") {
      test::await(a.downloads().start(u"5"_s, urlA, u"r.bin"_s));
      QCOMPARE(a.downloads().entry(u"5"_s)->state, DownloadState::done);
    } else if (left == u"part") {
      // Had B picked up this part, its request would carry "bytes=1048576-" and the saved file
      // would begin with A's bytes.
      write(a.downloads().target(u"5"_s, u"r.bin"_s) + u".part"_s, bodyA.left(1024 * 1024));
    } else {
      // The older layout has the key's folder directly under the root, with no account folder
      // between them.
      write(folders.root + u"/5/r.bin"_s, "old bytes");
      write(folders.root + u"/5/r.bin.part"_s, "old");
    }
    server_.clearRequests();
    other.clearRequests();

    test::await(b.downloads().start(u"5"_s, urlB, u"r.bin"_s));
    const Download got = *b.downloads().entry(u"5"_s);
    QCOMPARE(got.state, DownloadState::done);
    QVERIFY(got.path);
    QCOMPARE(readAll(*got.path), bodyB);
    const QList<TestRequest> asked = serverB.requestsTo("GET", u"/files/b/5"_s);
    QCOMPARE(asked.size(), 1);
    QVERIFY(!asked.constFirst().hasHeader("Range")); // nothing of A's is resumed
    if (left == u"old") {
      // Nobody knows whose it was: account A fetches its own file again too.
      test::await(a.downloads().start(u"5"_s, urlA, u"r.bin"_s));
      QCOMPARE(server_.requestsTo("GET", u"/files/a/5"_s).size(), 1);
      QCOMPARE(readAll(*a.downloads().entry(u"5"_s)->path), bodyA);
      return;
    }
    if (left == u"part") {
      // B's download of the same key and name has neither used nor removed A's part.
      QCOMPARE(readAll(a.downloads().target(u"5"_s, u"r.bin"_s) + u".part"_s),
               bodyA.left(1024 * 1024));
      return;
    }
    // A's file is A's still, found on disk by a new window of A without a request.
    QCOMPARE(readAll(*a.downloads().entry(u"5"_s)->path), bodyA);
    // Same account and folders, but a window with no entries yet, so that only the file on disk
    // can make this download done.
    AccountWindow again(base, 42, folders);
    server_.clearRequests();
    test::await(again.downloads().start(u"5"_s, urlA, u"r.bin"_s));
    QCOMPARE(again.downloads().entry(u"5"_s)->state, DownloadState::done);
    QCOMPARE(readAll(*again.downloads().entry(u"5"_s)->path), bodyA);
    QVERIFY(server_.requestsTo("GET", u"/files/a/5"_s).isEmpty());
  }

  // Another account signed in in the same window: the map of the first is gone, and its
  // running download stops (its ".part" file stays for that account).
  void anotherAccountInTheWindow()
  {
    const QByteArray bodyA = QByteArray(2 * 1024 * 1024, 'A');
    const QByteArray bodyB = QByteArray(1024 * 1024, 'B');
    serveBody(server_, u"/files/a/5"_s, bodyA);
    serveBody(server_, u"/files/b/5"_s, bodyB);
    const QString base = server_.baseUrl().toString(QUrl::StripTrailingSlash);
    AccountWindow w(base, 42, {dir_.filePath(u"app/downloads"_s), userDownloads()});
    Downloads& downloads = w.downloads();
    test::await(downloads.start(u"5"_s, server_.url(u"/files/a/5"_s).toString(), u"r.bin"_s));
    QCOMPARE(downloads.entry(u"5"_s)->state, DownloadState::done);
    // Paced so that the transfer is still under way when the other account signs in.
    server_.route("GET", u"/files/a/6"_s, [bodyA](const TestRequest&) {
      TestResponse slow{200, {{"Content-Type", "application/octet-stream"}}, bodyA};
      return slow.paced(64 * 1024, 100);
    });
    auto running = downloads.start(u"6"_s, server_.url(u"/files/a/6"_s).toString(), u"s.bin"_s);
    // The entry may not be there right after start(), so it is tested first. Waiting for received
    // bytes makes sure the login interrupts a transfer and not just a request.
    QTRY_VERIFY(downloads.entry(u"6"_s) && downloads.entry(u"6"_s)->received > 0);

    // The same server answers with user 43 instead of 42, so only the account changes.
    server_.route("POST", u"/api/v1/auth/login"_s, [](const TestRequest&) {
      return TestResponse::json(
          200, QJsonObject{{u"access_token"_s, u"b1"_s},
                           {u"refresh_token"_s, u"rb1"_s},
                           {u"expires_in"_s, 3600},
                           {u"user"_s, QJsonObject{{u"id"_s, 43}, {u"username"_s, u"other"_s}}}});
    });
    QSignalSpy changed(&downloads, &Downloads::changed);
    ServerInfo info;
    info.url = base;
    test::await(w.scope.read(sessionProvider).login(info, u"other"_s, u"secret"_s));
    // The entries are gone as soon as the login has finished; the running transfer may take a
    // little longer to stop.
    QVERIFY(!downloads.entry(u"5"_s));
    QVERIFY(!downloads.entry(u"6"_s));
    QTRY_COMPARE(downloads.runningCount(), 0);
    // Entries 5 and 6 both vanish, and whoever shows them must be told about each.
    QVERIFY(changed.size() >= 2);

    server_.clearRequests();
    // The same key again: the finished file of account 42 is still on disk but must not be found,
    // so B's own file is requested.
    test::await(downloads.start(u"5"_s, server_.url(u"/files/b/5"_s).toString(), u"r.bin"_s));
    QCOMPARE(server_.requestsTo("GET", u"/files/b/5"_s).size(), 1);
    QCOMPARE(readAll(*downloads.entry(u"5"_s)->path), bodyB);
  }

  // Signed out, nothing is fetched and nothing is found on disk.
  void signedOutDownloadsNothing()
  {
    serve(RangeMode::honour);
    downloads_->clearAccount();
    // Without an account there is no folder to build a path in, so the path is empty. Callers must
    // not take it for a usable one.
    QCOMPARE(downloads_->target(u"9"_s, u"a.txt"_s), QString());
    test::await(downloads_->start(u"9"_s, fileUrl(), u"a.txt"_s));
    QCOMPARE(downloads_->entry(u"9"_s)->state, DownloadState::failed);
    QVERIFY(server_.requests().isEmpty());
    QVERIFY(announced_.isEmpty());
  }

  void progressIsNullWithoutATotal()
  {
    // A total of 0 means that the size is not known, so there is no fraction to show. 500 of 1000
    // gives 0.5, and 2000 of 1000 is capped at 1.0.
    Download d{u"k"_s, u"n"_s, u"u"_s, 500, 0, DownloadState::running, {}};
    QCOMPARE(d.progress(), std::nullopt);
    QCOMPARE(d.copyWith({.total = 1000}).progress(), 0.5);
    QCOMPARE(d.copyWith({.received = 2000, .total = 1000}).progress(), 1.0);
  }
};

// A guiless application is enough, because the fake handoff replaces every dialog. The moc include
// after it is needed because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TstDownloads)
#include "tst_downloads.moc"
