// What the application keeps on this device and the storage page: sizes over real folders
// (nested, links to outside folders, unreadable and vanishing entries, names of any bytes), a
// real account database with its write-ahead log, clearing the media (downloads running and
// finished, the picture cache on disk and in memory) without touching anything else, the page's
// quota ring and limits from GET /me/usage (and without it), the two clears with their
// confirmation, the auto-download switches, and screenshots.

#include "await.h"
#include "base/preferences.h"
#include "features/chatpicker/picker_on_screen.h"
#include "features/settings/disk_usage.h"
#include "features/settings/qml/settings_prefs_model.h"
#include "features/settings/qml/storage_page_model.h"
#include "features/settings/storage_rules.h"
#include "kit/toasts.h"
#include "l10n/s.h"
#include "media/downloads/downloads.h"
#include "media/images/image_loader.h"
#include "store/app_db.h"
#include "support/signed_in_window.h"
#include "support/worlds/upload_world.h"
#include "ui/view_shots.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

// Creates the missing parent folders, then fills the file with the given number of bytes. A failed
// check in here returns from this helper alone and the caller goes on, so a caller that must stop
// has to ask QTest whether the test has failed.
void writeFile(const QString& path, qint64 bytes)
{
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(file.write(QByteArray(bytes, 'x')), bytes);
}

/// Every path under `root` with its size, links as links: what a measurement must leave alone.
QStringList snapshot(const QString& root)
{
  QStringList out;
  // Hidden takes in dot files, and System takes in broken links and special files. Without the
  // FollowSymlinks flag the iterator lists a link but does not descend into it.
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info = it.nextFileInfo();
    // QFileInfo::size() reports the size of a link's target, so a link gets the marker -1 instead.
    out << info.filePath() + u' ' + QString::number(info.isSymLink() ? -1 : info.size());
  }
  // The order of entries in a folder is unspecified, so two listings can be compared only once
  // they are sorted.
  out.sort();
  return out;
}

/// A tree in a temporary folder: the places under "app", an outside folder beside it.
struct Tree
{
  // The folder and its contents are deleted with this object. The tests declare their Tree before
  // the window, so the window, destroyed first, never outlives the folders it works in.
  QTemporaryDir dir;
  StoragePlaces places;

  Tree()
  {
    places = {.downloads = path(u"app/downloads"_s),
              .pictures = path(u"app/cache/images"_s),
              .databases = path(u"app/accounts"_s)};
    QDir().mkpath(places.downloads);
    QDir().mkpath(places.pictures);
    QDir().mkpath(places.databases);
  }
  QString path(const QString& relative) const { return dir.filePath(relative); }
};

using Build = std::function<void(Tree&)>;

// Encodes a plain square picture in memory. The format has to be named, because a buffer has no
// file suffix to take it from.
QByteArray pngBytes(int side = 24)
{
  QImage picture(side, side, QImage::Format_RGB32);
  picture.fill(Qt::darkGreen);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return bytes;
}

// Builds a signed-in window with the wanted language and theme and registers a toast host. The
// tests that need a signed-out window build theirs by hand and have to add the host themselves.
std::unique_ptr<SignedInWindow> window(const QString& language = u"en"_s,
                                       ThemeChoice theme = ThemeChoice::light)
{
  auto w = std::make_unique<SignedInWindow>(SignedInWindow::Options{.language = language});
  w->scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    return p;
  });
  w->scope.read(toastsProvider).addHost();
  return w;
}

/// A window whose downloads and picture cache lie in `tree`.
void pointAt(SignedInWindow& w, Tree& tree)
{
  // The tests call this before they read the downloads or the image loader or attach a page, so
  // that those work in the temporary tree. The user's own downloads folder is placed beside "app",
  // outside the three measured places.
  w.scope.override(downloadFoldersProvider,
                   std::make_unique<DownloadFolders>(
                       DownloadFolders{tree.places.downloads, tree.path(u"userDownloads"_s)}));
  ImageLoader::Settings settings;
  settings.folder = tree.places.pictures;
  w.scope.override(imageLoaderProvider, std::make_unique<ImageLoader>(*w.clock, settings));
  w.scope.override(storagePlacesProvider, std::make_unique<StoragePlaces>(tree.places));
}

QString toastOf(SignedInWindow& w)
{
  return w.scope.read(toastsProvider).message();
}

// Reads the preferences file anew on each call. A missing file, invalid JSON or an absent key all
// give Undefined, whose toString() is empty, so a test can poll this until the value has been
// written.
QJsonValue storedPref(const SignedInWindow& w, const QString& key)
{
  QFile file(w.dir.filePath(u"preferences.json"_s));
  if (!file.open(QIODevice::ReadOnly))
    return QJsonValue::Undefined;
  return QJsonDocument::fromJson(file.readAll()).object().value(key);
}

} // namespace

// Lets a std::function travel through a QTest data column. The macro specialises a Qt template and
// therefore has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Build)

class TestStorage : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }
  // Runs after every data row, also after a failed one, so that leftover database workers get time
  // to end before the next row starts.
  void cleanup() { db::detail::waitForAbandonedWorkers(5000); }

  void sizes_data()
  {
    // A row holds a function instead of a finished tree, because the temporary folder comes into
    // being only when sizes() runs. The byte counts are written with LL since QTest requires a
    // cell to have exactly the column's type, here qint64.
    QTest::addColumn<Build>("build");
    QTest::addColumn<QString>("database");
    QTest::addColumn<qint64>("media");
    QTest::addColumn<qint64>("databaseBytes");
    QTest::newRow("empty places") << Build([](Tree&) {}) << u"quorel_x_1"_s << 0LL << 0LL;
    QTest::newRow("no folders at all")
        << Build([](Tree& t) { QDir(t.path(u"app"_s)).removeRecursively(); }) << u"quorel_x_1"_s
        << 0LL << 0LL;
    QTest::newRow("a missing downloads folder, pictures counted") << Build([](Tree& t) {
      QDir(t.places.downloads).removeRecursively();
      writeFile(t.places.pictures + u"/a.img"_s, 10);
    }) << u"quorel_x_1"_s << 10LL << 0LL;
    // Files at any depth and the hidden one are counted, and both media places are added up: 1000
    // + 24 + 3 + 7 = 1034.
    QTest::newRow("nested folders") << Build([](Tree& t) {
      writeFile(t.places.downloads + u"/acc/k1/report.pdf"_s, 1000);
      writeFile(t.places.downloads + u"/acc/k2/deep/er/x.bin"_s, 24);
      writeFile(t.places.downloads + u"/.hidden"_s, 3);
      writeFile(t.places.pictures + u"/b.img"_s, 7);
    }) << u"quorel_x_1"_s << 1034LL << 0LL;
    // Covers a link to a folder in the downloads and a link to a file among the pictures.
    // Following either would add 5000 bytes; the expected 5 is the one real file.
    QTest::newRow("a link to an outside folder is not followed") << Build([](Tree& t) {
      writeFile(t.path(u"outside/big.bin"_s), 5000);
      writeFile(t.places.downloads + u"/acc/k1/a"_s, 5);
      QVERIFY(QFile::link(t.path(u"outside"_s), t.places.downloads + u"/acc/out"_s));
      QVERIFY(QFile::link(t.path(u"outside/big.bin"_s), t.places.pictures + u"/c.img"_s));
    }) << u"quorel_x_1"_s << 5LL << 0LL;
    QTest::newRow("the downloads folder replaced by a link") << Build([](Tree& t) {
      writeFile(t.path(u"outside/big.bin"_s), 5000);
      // The real folder has to go first, since a link cannot be created under a name that is
      // taken. Here the starting point of the walk is itself a link, and it must give 0 as well.
      QDir(t.places.downloads).removeRecursively();
      QVERIFY(QFile::link(t.path(u"outside"_s), t.places.downloads));
    }) << u"quorel_x_1"_s << 0LL << 0LL;
    QTest::newRow("an unreadable file counts 0") << Build([](Tree& t) {
      writeFile(t.places.downloads + u"/acc/k/secret"_s, 500);
      writeFile(t.places.downloads + u"/acc/k/open"_s, 50);
      // With no permission bits the file still shows its 500 bytes in the folder's metadata. The
      // expected 50 means that this size is not taken over for a file that cannot be opened.
      QVERIFY(QFile::setPermissions(t.places.downloads + u"/acc/k/secret"_s, {}));
    }) << u"quorel_x_1"_s << 50LL << 0LL;
    QTest::newRow("a name of any bytes") << Build([](Tree& t) {
      // The bytes ff and fe are not valid UTF-8, so a QString cannot carry this name faithfully.
      // That is why the file is made with the POSIX calls instead of writeFile().
      const QByteArray name = QFile::encodeName(t.places.downloads) + "/\xff\xfe\x01 .bin";
      const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      QVERIFY(fd >= 0);
      QCOMPARE(::write(fd, "abcd", 4), ssize_t(4));
      ::close(fd);
    }) << u"quorel_x_1"_s << 4LL << 0LL;
    // The second file belongs to another account name and must not be added: 4096, not 5095. The
    // absent companion files count nothing.
    QTest::newRow("a database without -wal and -shm") << Build([](Tree& t) {
      writeFile(t.places.databases + u"/quorel_x_1.sqlite"_s, 4096);
      writeFile(t.places.databases + u"/quorel_x_2.sqlite"_s, 999);
    }) << u"quorel_x_1"_s << 0LL << 4096LL;
    // The main file, the write-ahead log and the shared-memory file are added up: 4096 + 800 + 32
    // = 4928.
    QTest::newRow("all three database files") << Build([](Tree& t) {
      writeFile(t.places.databases + u"/quorel_x_1.sqlite"_s, 4096);
      writeFile(t.places.databases + u"/quorel_x_1.sqlite-wal"_s, 800);
      writeFile(t.places.databases + u"/quorel_x_1.sqlite-shm"_s, 32);
    }) << u"quorel_x_1"_s << 0LL << 4928LL;
    // With no account name the suffix alone would give ".sqlite", a file that does exist here with
    // 4096 bytes. The expected 0 shows that no name means no database.
    QTest::newRow("signed out: no database")
        << Build([](Tree& t) { writeFile(t.places.databases + u"/.sqlite"_s, 4096); }) << QString()
        << 0LL << 0LL;
    // Seen from app/accounts, "../x" would lead to app/x.sqlite, which exists with 4096 bytes. A
    // name that climbs out of the folder has to count 0 instead of reaching that file.
    QTest::newRow("a name that leaves the folder")
        << Build([](Tree& t) { writeFile(t.path(u"app/x.sqlite"_s), 4096); }) << u"../x"_s << 0LL
        << 0LL;
  }

  // Media is the downloads and picture folders, the database its three files; measuring
  // changes nothing on disk.
  void sizes()
  {
    QFETCH(Build, build);
    QFETCH(QString, database);
    QFETCH(qint64, media);
    QFETCH(qint64, databaseBytes);
    Tree tree;
    build(tree);
    // A failed check inside the row's function leaves only that function, so the failure has to be
    // noticed here before a half-built tree is measured.
    if (QTest::currentTestFailed())
      return;
    // Taken after the tree is built and compared after the measurement, over the whole temporary
    // folder, so a change to the outside folder would show too.
    const QStringList before = snapshot(tree.dir.path());
    const DiskUsage usage = await(measureDiskUsage(database, tree.places));
    QCOMPARE(usage.media, media);
    QCOMPARE(usage.database, databaseBytes);
    QCOMPARE(snapshot(tree.dir.path()), before);
    // Names the temporary folder cannot remove go with the tree.
    removeTree(tree.path(u"app"_s));
  }

  void walkChanges_data()
  {
    QTest::addColumn<QString>("change");
    QTest::addColumn<qint64>("size");
    // In each row only "keep" with its 10 bytes may count. A file's 700 bytes, a folder's 300 or
    // the 9000 behind the new link would show in the sum.
    QTest::newRow("a file gone mid-walk") << u"remove"_s << 10LL;
    QTest::newRow("a folder replaced by a link mid-walk") << u"link"_s << 10LL;
    QTest::newRow("a folder gone mid-walk") << u"removeFolder"_s << 10LL;
  }

  // Entries that go or turn into links while they are walked count nothing.
  void walkChanges()
  {
    QFETCH(QString, change);
    QFETCH(qint64, size);
    Tree tree;
    const QString root = tree.places.downloads;
    writeFile(root + u"/keep"_s, 10);
    writeFile(root + u"/victim"_s, 700);
    writeFile(root + u"/folder/inner"_s, 300);
    writeFile(tree.path(u"outside/big"_s), 9000);
    // Each row keeps "keep" and its own target. The other candidate is deleted beforehand, so the
    // expected sum does not depend on it.
    const QString target = change == u"remove" ? root + u"/victim"_s : root + u"/folder"_s;
    if (change != u"remove")
      QFile::remove(root + u"/victim"_s);
    else
      QDir(root + u"/folder"_s).removeRecursively();
    bool changed = false;
    // The callback receives the path of an entry during the walk and changes the target at that
    // very moment. The expected sizes require sizeOf() to look at the entry again after the
    // callback, not to rely on what it knew before.
    const qint64 measured = sizeOf(root, [&](const QString& entry) {
      if (entry != target)
        return;
      changed = true;
      if (change == u"remove") {
        QFile::remove(entry);
      } else {
        QDir(entry).removeRecursively();
        if (change == u"link")
          QFile::link(tree.path(u"outside"_s), entry);
      }
    });
    // Without this check a walk that never reported the target would also return 10 and pass.
    QVERIFY(changed);
    QCOMPARE(measured, size);
  }

  // A real account database: its file, write-ahead log and shared-memory file are counted.
  void realDatabase()
  {
    Tree tree;
    const QString name = u"quorel_http___127_0_0_1_1_42"_s;
    {
      // The database stays open during the measurement. SQLite normally folds the log back and
      // deletes both companion files when the last connection closes, which would leave nothing
      // but the main file to count.
      auto db = std::make_unique<db::AppDb>(name, tree.places.databases);
      await(db->upsertUser(
          db::UsersCompanion{.id = 7, .username = u"sara"_s, .displayName = u"Sara"_s}));
      const QString base = tree.places.databases + u'/' + name;
      // Makes sure that there is a log to count. QFileInfo gives 0 for a missing file, so the sum
      // below would otherwise hide its absence.
      QVERIFY(QFileInfo(base + u".sqlite-wal"_s).isFile());
      const qint64 expected = QFileInfo(base + u".sqlite"_s).size() +
                              QFileInfo(base + u".sqlite-wal"_s).size() +
                              QFileInfo(base + u".sqlite-shm"_s).size();
      QVERIFY(expected > 0);
      const DiskUsage usage = await(measureDiskUsage(name, tree.places));
      QCOMPARE(usage.database, expected);
      QCOMPARE(usage.media, 0);
    }
  }

  void clearing_data()
  {
    QTest::addColumn<bool>("downloadsLink");
    QTest::newRow("the downloads folder") << false;
    QTest::newRow("the downloads folder replaced by a link") << true;
  }

  // Clearing the media: downloads (finished and running) stopped, forgotten and deleted, the
  // picture cache emptied on disk and in memory; the transcodes, voice takes and PDF files,
  // a file beside the tree and a link's target stay.
  void clearing()
  {
    QFETCH(bool, downloadsLink);
    Tree tree;
    auto w = window();
    pointAt(*w, tree);
    UploadWorld uploads(w->server);
    const QByteArray picture = pngBytes();
    // The handler captures the picture by value and so keeps its own copy. The requests to this
    // route are counted at the end to show where a picture came from.
    w->server.route("GET", u"/pic.png"_s, [picture](const TestRequest&) {
      return TestResponse{200, {{"Content-Type", "image/png"}}, picture};
    });
    // What must stay.
    const QStringList kept{tree.path(u"app/cache/transcodes/clip.mp4"_s),
                           tree.path(u"app/cache/voice/take.ogg"_s),
                           tree.path(u"app/cache/pdf/open.pdf"_s), tree.path(u"app/beside.txt"_s),
                           tree.path(u"outside/target.bin"_s)};
    for (const QString& path : kept)
      writeFile(path, 64);
    Downloads& downloads = w->scope.read(downloadsProvider);
    ImageLoader& images = w->scope.read(imageLoaderProvider);
    // In the link row no download is started: the downloads folder is only a link to the outside
    // folder. Clearing must remove the link and leave outside/target.bin with its 64 bytes.
    if (downloadsLink) {
      QDir(tree.places.downloads).removeRecursively();
      QVERIFY(QFile::link(tree.path(u"outside"_s), tree.places.downloads));
    } else {
      // A finished download.
      const qint64 done = uploads.addFile(u"report.pdf"_s, u"application/pdf"_s, "%PDF-1.4 x");
      await(downloads.start(u"k1"_s, w->server.url(u"/media/uploads/%1"_s.arg(done)).toString(),
                            u"report.pdf"_s));
      QCOMPARE(downloads.entry(u"k1"_s)->state, DownloadState::done);
      // A link inside the real folder tests the same rule one level down: the link goes with the
      // folder, its target stays.
      QVERIFY(QFile::link(tree.path(u"outside"_s), tree.places.downloads + u"/out"_s));
      // A download that is running.
      uploads.mediaPace = 4096;
      // The body is 1 MiB, and the pace is set only now, after the first download has finished, so
      // it bears on this transfer and not on that one.
      const qint64 big = uploads.addFile(u"film.mp4"_s, u"video/mp4"_s, QByteArray(1 << 20, 'v'));
      // The result is not awaited, because the transfer has to be still under way when the media
      // is cleared.
      downloads.start(u"k2"_s, w->server.url(u"/media/uploads/%1"_s.arg(big)).toString(),
                      u"film.mp4"_s);
      // Waiting for received bytes makes sure the clear meets a transfer in progress and not one
      // that is merely queued. The entry is tested first, since there may be none yet.
      QVERIFY(w->waitUntil([&] {
        const auto e = downloads.entry(u"k2"_s);
        return e && e->state == DownloadState::running && e->received > 0;
      }));
      QCOMPARE(downloads.runningCount(), 1);
    }
    // A picture on disk and in memory.
    const QImage shown = await(images.image(w->server.url(u"/pic.png"_s).toString(), 24));
    QVERIFY(!shown.isNull());
    // The copy on disk may be written after the picture has been handed out, so its count is
    // polled, while the copy in memory is expected at once.
    QVERIFY(w->waitUntil([&] { return images.disk()->count() == 1; }));
    QCOMPARE(images.memoryCount(), 1);
    // Shows that there is something to clear, so that the empty result further down means
    // something. No database name is passed, because only the media matters here.
    QVERIFY(await(measureDiskUsage({}, tree.places)).media > 0);

    await(clearMediaCache(downloads, images, tree.places));

    // QFileInfo::exists() follows links and is false for one whose target is gone. The second
    // check therefore makes sure that no link is left either.
    QVERIFY(!QFileInfo::exists(tree.places.downloads) &&
            !QFileInfo(tree.places.downloads).isSymLink());
    QVERIFY(downloads.state().isEmpty());
    QCOMPARE(downloads.runningCount(), 0);
    QCOMPARE(images.memoryCount(), 0);
    QCOMPARE(images.disk()->count(), 0);
    QVERIFY(QDir(tree.places.pictures).entryList(QDir::Files | QDir::Hidden).isEmpty());
    for (const QString& path : kept)
      QVERIFY2(QFileInfo(path).size() == 64, qPrintable(path));
    QCOMPARE(await(measureDiskUsage({}, tree.places)), DiskUsage{});
    // Nothing comes back once the cancelled transfer's coroutine has ended.
    QTest::qWait(200);
    QVERIFY(!QFileInfo::exists(tree.places.downloads));
    // A picture loads again (from the server: the disk copy is gone).
    const qsizetype asked = w->server.requestsTo("GET", u"/pic.png"_s).size();
    QVERIFY(!await(images.image(w->server.url(u"/pic.png"_s).toString(), 24)).isNull());
    // Exactly one more request than before proves that neither the memory nor the disk still held
    // the picture.
    QCOMPARE(w->server.requestsTo("GET", u"/pic.png"_s).size(), asked + 1);
  }

  // Removing a tree never follows a link and takes names of any bytes.
  void removeTreeStaysInside()
  {
    Tree tree;
    writeFile(tree.path(u"outside/keep"_s), 5);
    writeFile(tree.places.downloads + u"/a/b/c"_s, 5);
    QVERIFY(QFile::link(tree.path(u"outside"_s), tree.places.downloads + u"/a/link"_s));
    QVERIFY(QFile::link(tree.path(u"outside/keep"_s), tree.places.downloads + u"/file-link"_s));
    // A folder and a file with bytes that are not valid UTF-8 have to be made with POSIX calls. If
    // the removal lost those bytes on the way, the names would not be found and the folder could
    // not be emptied.
    const QByteArray odd = QFile::encodeName(tree.places.downloads) + "/a/\xff\xfe";
    QCOMPARE(::mkdir(odd.constData(), 0700), 0);
    const int fd = ::open((odd + "/\x80x").constData(), O_WRONLY | O_CREAT, 0600);
    QVERIFY(fd >= 0);
    ::close(fd);
    removeTree(tree.places.downloads);
    QVERIFY(!QFileInfo::exists(tree.places.downloads));
    // The target was linked both directly and through its folder. Its unchanged size shows that
    // neither link was followed.
    QCOMPARE(QFileInfo(tree.path(u"outside/keep"_s)).size(), 5);
  }

  void usageView_data()
  {
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<bool>("fa");
    QTest::addColumn<double>("fraction");
    QTest::addColumn<bool>("danger");
    // used, limit, largest file, members, rooms.
    QTest::addColumn<QStringList>("texts");
    // Being a qint64, it keeps products such as 2 * 1024 * mb = 2147483648 out of int arithmetic,
    // where they would overflow.
    const qint64 mb = 1024 * 1024;
    QTest::newRow("limit 0: unlimited, empty ring")
        << QJsonObject{{"storage_used", 5 * mb}, {"storage_limit", 0}} << false << 0.0 << false
        << QStringList{u"5.0 MB"_s, u"Unlimited"_s, u"0 B"_s, u"Unlimited"_s, u"0"_s};
    QTest::newRow("95 of 100 MB: danger")
        << QJsonObject{{"storage_used", 95 * mb}, {"storage_limit", 100 * mb}} << false << 0.95
        << true << QStringList{u"95 MB"_s, u"of 100 MB"_s, u"0 B"_s, u"Unlimited"_s, u"0"_s};
    // Together with the row above this pins the colour rule: a share of exactly 0.9 is still
    // normal, 0.95 is danger.
    QTest::newRow("90 of 100 MB: accent")
        << QJsonObject{{"storage_used", 90 * mb}, {"storage_limit", 100 * mb}} << false << 0.9
        << false << QStringList{u"90 MB"_s, u"of 100 MB"_s, u"0 B"_s, u"Unlimited"_s, u"0"_s};
    // The share 300 / 100 = 3 is cut to 1.0 for the ring, while the text goes on showing the true
    // 300 MB.
    QTest::newRow("over the limit: a full ring")
        << QJsonObject{{"storage_used", 300 * mb}, {"storage_limit", 100 * mb}} << false << 1.0
        << true << QStringList{u"300 MB"_s, u"of 100 MB"_s, u"0 B"_s, u"Unlimited"_s, u"0"_s};
    // The limits are independent of the quota: without storage figures the ring stays empty and
    // the quota reads as unlimited. 2 * 1024 MB becomes "2.0 GB", and 3 rooms of 10 become "3 /
    // 10".
    QTest::newRow("limits") << QJsonObject{{"upload_limit", 2 * 1024 * mb},
                                           {"group_members_limit", 200},
                                           {"rooms_limit", 10},
                                           {"rooms_created", 3}}
                            << false << 0.0 << false
                            << QStringList{u"0 B"_s, u"Unlimited"_s, u"2.0 GB"_s, u"200"_s,
                                           u"3 / 10"_s};
    QTest::newRow("rooms limit 0: the count alone")
        << QJsonObject{{"rooms_limit", 0}, {"rooms_created", 12}} << false << 0.0 << false
        << QStringList{u"0 B"_s, u"Unlimited"_s, u"0 B"_s, u"Unlimited"_s, u"12"_s};
    // Negative figures from the server are treated like 0: used sizes and counts show 0, and
    // limits read as unlimited where the text has such a form.
    QTest::newRow("negative figures")
        << QJsonObject{{"storage_used", -5},        {"storage_limit", -1}, {"upload_limit", -9},
                       {"group_members_limit", -3}, {"rooms_limit", -1},   {"rooms_created", -2}}
        << false << 0.0 << false
        << QStringList{u"0 B"_s, u"Unlimited"_s, u"0 B"_s, u"Unlimited"_s, u"0"_s};
    QTest::newRow("missing members")
        << QJsonObject{} << false << 0.0 << false
        << QStringList{u"0 B"_s, u"Unlimited"_s, u"0 B"_s, u"Unlimited"_s, u"0"_s};
    // The digits and words change with the language, the unit stays in Latin letters. The ring's
    // share and colour are the same as in English.
    QTest::newRow("Persian") << QJsonObject{{"storage_used", 95 * mb},
                                            {"storage_limit", 100 * mb},
                                            {"group_members_limit", 0},
                                            {"rooms_limit", 10},
                                            {"rooms_created", 3}}
                             << true << 0.95 << true
                             << QStringList{u"۹۵ MB"_s, u"از ۱۰۰ MB"_s, u"۰ B"_s, u"نامحدود"_s,
                                            u"۳ / ۱۰"_s};
  }

  // The ring's share and colour and the texts of the quota and limits.
  void usageView()
  {
    QFETCH(QJsonObject, reply);
    QFETCH(bool, fa);
    QFETCH(double, fraction);
    QFETCH(bool, danger);
    QFETCH(QStringList, texts);
    const SEn en;
    const SFa persian;
    // The two string tables are different classes, so the cast gives the conditional a common base
    // type. It binds a reference and copies nothing; both tables live until the test ends.
    const settings::UsageView view =
        settings::usageView(Usage::fromJson(reply), fa ? static_cast<const S&>(persian) : en);
    QVERIFY(qAbs(view.fraction - fraction) < 1e-9);
    QCOMPARE(view.danger, danger);
    // The extra parentheses keep the commas of the braced list from being read as further macro
    // arguments.
    QCOMPARE((QStringList{view.used, view.limit, view.largestFile, view.members, view.rooms}),
             texts);
  }

  void page_data()
  {
    QTest::addColumn<int>("usageStatus");
    QTest::addColumn<bool>("signedIn");
    QTest::newRow("usage loaded") << 200 << true;
    QTest::newRow("usage failing") << 500 << true;
    QTest::newRow("signed out") << 200 << false;
  }

  // The device section is measured and can be cleared with or without the server's usage; the
  // usage is asked for once, only when signed in.
  void page()
  {
    QFETCH(int, usageStatus);
    QFETCH(bool, signedIn);
    Tree tree;
    auto w = std::make_unique<SignedInWindow>(SignedInWindow::Options{.signedIn = signedIn});
    w->scope.read(toastsProvider).addHost();
    pointAt(*w, tree);
    UploadWorld uploads(w->server);
    // The answer is set up before attach(), so that it is in place whenever the page asks for it.
    uploads.usageStatus = usageStatus;
    uploads.usage = {{"storage_used", 95LL << 20}, {"storage_limit", 100LL << 20}};
    writeFile(tree.places.downloads + u"/acc/k/a.bin"_s, 2048);
    StoragePageModel page;
    page.attach(w->scope);
    // The worker may already be done when the page waits for it.
    if (!page.device()) {
      // While no measurement exists the sizes show an ellipsis and clearing is blocked. This is
      // checked only if the result has not arrived yet, since the order of the two is not fixed.
      QCOMPARE(page.mediaSize(), u"…"_s);
      QVERIFY(!page.canClear());
    }
    QVERIFY(w->waitUntil([&] { return page.device().has_value(); }));
    QCOMPARE(page.mediaSize(), u"2.0 KB"_s);
    QCOMPARE(page.clearMediaSize(), u"2.0 KB"_s);
    // The tree holds no database file for the account, so the chats' size is 0 although somebody
    // may be signed in.
    QCOMPARE(page.chatsSize(), u"0 B"_s);
    QVERIFY(page.canClear());
    if (signedIn && usageStatus == 200) {
      QVERIFY(w->waitUntil([&] { return page.usageLoaded(); }));
      // 95 of 100 MB is a share of 0.95, which lies in the danger range.
      QVERIFY(page.ringDanger());
      QCOMPARE(page.limitLine(), u"of 100 MB"_s);
    } else if (signedIn) {
      // A failed answer leaves no visible mark to wait for. The test waits for the request and
      // then a little longer, so that "not loaded" below is judged after the answer had time to
      // arrive.
      QVERIFY(w->server.waitForRequest("GET", u"/api/v1/me/usage"_s));
      QTest::qWait(100);
    }
    // One request also after a failure: the page does not ask again by itself. Signed out, it does
    // not ask at all.
    QCOMPARE(w->server.requestsTo("GET", u"/api/v1/me/usage"_s).size(), signedIn ? 1 : 0);
    QCOMPARE(page.usageLoaded(), signedIn && usageStatus == 200);
    // True clears the media, false clears the chats.
    page.clear(true);
    if (toastOf(*w).isEmpty()) {
      // A toast already shown means that the clear has ended and the sizes are back, so the state
      // in between can be checked only without one.
      QCOMPARE(page.mediaSize(), u"…"_s);
      QVERIFY(!page.canClear());
    }
    QVERIFY(w->waitUntil([&] { return toastOf(*w) == u"Cleared"_s; }));
    QCOMPARE(page.device()->media, 0);
    QCOMPARE(page.mediaSize(), u"0 B"_s);
    // The clear row leaves out its size when there is nothing to delete, while the size line shows
    // "0 B". QString() compares equal to any empty string.
    QCOMPARE(page.clearMediaSize(), QString());
    QVERIFY(page.canClear());
    QVERIFY(!QFileInfo::exists(tree.places.downloads));
  }

  void pageGone_data()
  {
    QTest::addColumn<QString>("when");
    QTest::newRow("while measuring") << u"measuring"_s;
    QTest::newRow("while clearing the media") << u"media"_s;
    QTest::newRow("while clearing the chats") << u"chats"_s;
  }

  // A page that goes while its work runs takes no answer; the clear itself still ends.
  void pageGone()
  {
    QFETCH(QString, when);
    Tree tree;
    auto w = window();
    pointAt(*w, tree);
    UploadWorld uploads(w->server);
    uploads.usage = {{"storage_limit", 100}, {"storage_used", 1}};
    writeFile(tree.places.downloads + u"/acc/k/a.bin"_s, 2048);
    // Held by pointer so that the page can be destroyed in the middle of its work, before the
    // window.
    auto page = std::make_unique<StoragePageModel>();
    page->attach(w->scope);
    if (when != u"measuring") {
      // Clearing is possible only after the first measurement, so the two clearing rows wait for
      // it. The measuring row skips this and destroys the page right after attach().
      QVERIFY(w->waitUntil([&] { return page->canClear(); }));
      page->clear(when == u"media");
    }
    page.reset();
    if (when == u"media")
      QVERIFY(w->waitUntil([&] { return !QFileInfo::exists(tree.places.downloads); }));
    // The absence of a toast can be shown only by giving a late answer time to arrive. An answer
    // that reached the destroyed page would be a use after free.
    QTest::qWait(300);
    QCOMPARE(toastOf(*w), QString());
  }

  // With no media the clear row shows no size but still works.
  void emptyMediaStillClears()
  {
    Tree tree;
    auto w = window();
    pointAt(*w, tree);
    UploadWorld uploads(w->server);
    StoragePageModel page;
    page.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return page.device().has_value(); }));
    QCOMPARE(page.clearMediaSize(), QString());
    QVERIFY(page.canClear());
    page.clear(true);
    QVERIFY(w->waitUntil([&] { return toastOf(*w) == u"Cleared"_s; }));
  }

  void clearChats_data()
  {
    QTest::addColumn<bool>("fails");
    QTest::newRow("cleared") << false;
    QTest::newRow("the resync fails") << true;
  }

  // The chats' clear empties the local database and syncs again, then measures anew and says
  // "Cleared"; a failure is caught and shows nothing, and nothing is measured.
  void clearChats()
  {
    QFETCH(bool, fails);
    Tree tree;
    auto w = window();
    pointAt(*w, tree);
    UploadWorld uploads(w->server);
    w->world.addRoom(QJsonObject{{"id", 5}, {"name", "Team"}, {"last_seq", 0}});
    ChatRepository* repo = w->repo();
    QVERIFY(repo);
    StoragePageModel page;
    page.attach(w->scope);
    // Both the measurement and the usage have to be in before the clear starts, so that no first
    // load is mixed up with the effects of the clear.
    QVERIFY(w->waitUntil([&] { return page.device().has_value() && page.usageLoaded(); }));
    // A copy, because the page's own value is replaced by the new measurement later.
    const DiskUsage before = *page.device();
    // Written meanwhile: only a new measurement sees it.
    writeFile(tree.places.downloads + u"/acc/k/late.bin"_s, 4096);
    if (fails)
      w->server.replyJson("GET", u"/api/v1/rooms"_s, 500, QJsonObject{});
    // Counted just before the clear, so that a higher number afterwards proves a new sync and not
    // the one from the start.
    const qsizetype roomsAsked = w->server.requestsTo("GET", u"/api/v1/rooms"_s).size();
    page.clear(false);
    // The flag must be set by the time clear() returns. Both sizes then show an ellipsis, although
    // only the chats are being cleared.
    QVERIFY(page.clearing());
    QCOMPARE(page.mediaSize(), u"…"_s);
    QCOMPARE(page.chatsSize(), u"…"_s);
    QVERIFY(!page.canClear());
    QVERIFY(w->waitUntil([&] { return !page.clearing(); }));
    QVERIFY(w->server.requestsTo("GET", u"/api/v1/rooms"_s).size() > roomsAsked);
    if (fails) {
      QTest::qWait(200);
      QCOMPARE(toastOf(*w), QString());
      // The old figure comes back although late.bin now lies on the disk, which shows that no new
      // measurement was made.
      QCOMPARE(page.mediaSize(), settings::deviceSize(before.media, SEn()));
      QVERIFY(page.canClear());
      return;
    }
    QVERIFY(w->waitUntil([&] { return toastOf(*w) == u"Cleared"_s; }));
    // The growth by exactly 4096 shows two things: the disk was measured again, and clearing the
    // chats left the downloads alone.
    QCOMPARE(page.device()->media, before.media + 4096);
    QVERIFY(page.canClear());
  }

  // The page on screen: a declined question changes nothing; a confirmed one clears.
  void confirmOnScreen_data()
  {
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("row");
    QTest::newRow("media declined") << false << u"storage-clearMedia"_s;
    QTest::newRow("media confirmed") << true << u"storage-clearMedia"_s;
    QTest::newRow("chats declined") << false << u"storage-clearChats"_s;
  }

  void confirmOnScreen()
  {
    QFETCH(bool, confirm);
    QFETCH(QString, row);
    Tree tree;
    auto w = window();
    pointAt(*w, tree);
    UploadWorld uploads(w->server);
    writeFile(tree.places.downloads + u"/acc/k/a.bin"_s, 2048);
    HostOnScreen shown(*w, {420, 1400}, "StoragePage {}", "import Quorel.Features.Settings");
    // The row is disabled until the first measurement is in, and a click before that would open no
    // dialog.
    QVERIFY(w->waitUntil([&] {
      QQuickItem* r = shown.item(row);
      return r && !r->property("disabled").toBool();
    }));
    // Taken once the page is ready and before the click, so that a declined question can be
    // checked against the whole tree.
    const QStringList before = snapshot(tree.dir.path());
    const int depth = w->navigator().depth();
    shown.click(shown.item(row));
    QVERIFY(w->waitUntil([&] { return w->navigator().depth() == depth + 1; }));
    NavRoute* dialog = w->navigator().top();
    QCOMPARE(dialog->kind(), NavRoute::Kind::Dialog);
    QCOMPARE(
        dialog->value(u"message"_s).toString(),
        row == u"storage-clearMedia"
            ? u"Delete cached pictures, voices, videos and files from this device? They download again when you open them."_s
            : u"This will clear all your offline data"_s);
    QCOMPARE(dialog->value(u"confirmText"_s).toString(), u"Clear"_s);
    QVERIFY(dialog->value(u"danger"_s).toBool());
    // Answers the question directly with the row's value instead of clicking one of the dialog's
    // buttons.
    dialog->close(confirm);
    if (!confirm) {
      QTest::qWait(200);
      QCOMPARE(snapshot(tree.dir.path()), before);
      QCOMPARE(toastOf(*w), QString());
      QVERIFY(!shown.item(row)->property("disabled").toBool());
      return;
    }
    QVERIFY(w->waitUntil([&] { return toastOf(*w) == u"Cleared"_s; }));
    QVERIFY(!QFileInfo::exists(tree.places.downloads));
    QCOMPARE(itemNamed(shown.root(), u"storage-media-size"_s)->property("text").toString(),
             u"0 B"_s);
  }

  void autoDownload_data()
  {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("on");
    // The flags stand in the order images, audio, video. Video on turns the mobile default "110"
    // into "111", images off turns it into "010", and audio off turns the Wi-Fi default "111" into
    // "101".
    QTest::newRow("Video under Mobile data")
        << u"auto-cellular-video"_s << u"auto_cell"_s << u"111"_s << true;
    QTest::newRow("Images under Mobile data")
        << u"auto-cellular-images"_s << u"auto_cell"_s << u"010"_s << false;
    QTest::newRow("Audio under Wi-Fi")
        << u"auto-wifi-audio"_s << u"auto_wifi"_s << u"101"_s << false;
  }

  // The switches start from the defaults ("111" and "110"); a tap replaces one flag of one
  // network and leaves the other network as it was.
  void autoDownload()
  {
    QFETCH(QString, row);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(bool, on);
    auto w = window();
    HostOnScreen shown(*w, {420, 900}, "AutoDownloadPage {}", "import Quorel.Features.Settings");
    QVERIFY(w->waitUntil([&] { return shown.item(row) != nullptr; }));
    // A copy of the state before the tap; the untouched network is compared with it at the end.
    const Preferences start = w->scope.read(preferencesProvider).state();
    QCOMPARE(start.autoDownloadWifi.encode(), u"111"_s);
    QCOMPARE(start.autoDownloadCellular.encode(), u"110"_s);
    QCOMPARE(shown.item(u"auto-cellular-video"_s)->property("value").toBool(), false);
    QCOMPARE(shown.item(u"auto-wifi-video"_s)->property("value").toBool(), true);
    shown.click(shown.item(row));
    // Checks the file and not just the state in memory. The file may be written some time after
    // the tap, hence the polling.
    QVERIFY(w->waitUntil([&] { return storedPref(*w, key).toString() == stored; }));
    // The other network keeps its flags.
    const Preferences now = w->scope.read(preferencesProvider).state();
    if (key == u"auto_cell")
      QCOMPARE(now.autoDownloadWifi, start.autoDownloadWifi);
    else
      QCOMPARE(now.autoDownloadCellular, start.autoDownloadCellular);
    QVERIFY(w->waitUntil([&] { return shown.item(row)->property("value").toBool() == on; }));
  }

  // The storage page with the usage loaded and failed, and the auto-download page: 700 and
  // 1200 pixels wide, both languages, light and dark.
  void screenshots()
  {
    struct Shot
    {
      const char* name;
      const char* page;
      int usageStatus;
    };
    const Shot screens[] = {{"storage", "StoragePage", 200},
                            {"storage_failed", "StoragePage", 500},
                            {"autodownload", "AutoDownloadPage", 200}};
    for (const Shot& screen : screens) {
      // Each screen gives 2 themes * 2 languages * 2 widths = 8 pictures, the four light ones
      // first.
      QList<QImage> shots;
      for (ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
        for (const QString& language : {u"en"_s, u"fa"_s}) {
          for (int width : {700, 1200}) {
            // Each picture gets a fresh tree and window, so that no cache, preference or toast
            // carries over from the one before.
            Tree tree;
            auto w = window(language, theme);
            pointAt(*w, tree);
            UploadWorld uploads(w->server);
            uploads.usageStatus = screen.usageStatus;
            // 97 of 100 MB puts the ring in its danger colour. The shifts are done on long long,
            // because 2 << 30 does not fit into an int.
            uploads.usage = {{"storage_used", 97LL << 20}, {"storage_limit", 100LL << 20},
                             {"upload_limit", 2LL << 30},  {"group_members_limit", 200},
                             {"rooms_limit", 10},          {"rooms_created", 3}};
            writeFile(tree.places.downloads + u"/acc/k/a.bin"_s, 3 << 20);
            writeFile(tree.places.pictures + u"/p.img"_s, 400 << 10);
            HostOnScreen shown(*w, {width, 1500}, QByteArray(screen.page) + " {}",
                               "import Quorel.Features.Settings");
            QVERIFY(w->waitUntil([&] {
              QQuickItem* size = shown.item(u"storage-media-size"_s);
              // The auto-download page has no storage items, so there is nothing to wait for. The
              // storage page is ready once its size has replaced the ellipsis, and the ring is
              // awaited only when the usage request succeeds. The view makes this a comparison of
              // text, not of pointers.
              return screen.page == QByteArrayView("AutoDownloadPage") ||
                     (size && size->property("text").toString() != u"…"_s &&
                      (screen.usageStatus != 200 || shown.item(u"storage-ring"_s)));
            }));
            const QImage shot = shown.shot();
            QVERIFY(!shot.isNull());
            keepScreenshot(shot,
                           u"storage_%1_%2_%3_%4"_s.arg(QString::fromLatin1(screen.name), language)
                               .arg(width)
                               .arg(theme == ThemeChoice::dark ? u"dark"_s : u"light"_s));
            // Brings both widths to one size for the common sheet. scaled() ignores the aspect
            // ratio by default, so the 700 pixel pictures are stretched there; the single files
            // saved above keep their proportions.
            shots << shot.scaled(1200, 1500);
          }
        }
      }
      keepSheet(shots, 4, u"storage_%1_sheet"_s.arg(QString::fromLatin1(screen.name)));
    }
  }
};

// Supplies main() with an application object. The moc output is included after it because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestStorage)
#include "tst_storage.moc"
