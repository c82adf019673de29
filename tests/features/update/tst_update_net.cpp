// The update checker against the loopback server: checks, downloads, verification, the
// marker, trust, joins and cancels, and "What's new".

#include "account/session_notifier.h"
#include "await.h"
#include "base/prefs_store.h"
#include "features/update/update_notifier.h"
#include "features/update/versions.h"
#include "loopback_updates.h"
#include "platform/secure_store.h"
#include "test_server.h"
#include "test_tls.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

QString sha(const QByteArray& bytes)
{
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace

class TestUpdateNet : public QObject
{
  Q_OBJECT

  TestServer server_;
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<Scope> scope_;
  FakeClock* clock_ = nullptr;
  const QByteArray image_ = QByteArray(300 * 1024, 'q');

  QString base() const { return server_.baseUrl().toString(); }
  QString asset(const QString& v) const { return platformAssetName(v); }
  QString filePath(const QString& v) const { return u"/files/"_s + v + u"/"_s + asset(v); }

  void offer(const QString& version, const std::optional<QString>& digest,
             const QString& changelog = {}, const QString& files = {})
  {
    QJsonObject entry;
    if (digest)
      entry.insert(u"sha256"_s, *digest);
    server_.replyJson(
        "GET", u"/api/v1/app/release"_s, 200,
        QJsonObject{{u"base"_s, files.isEmpty() ? base() + u"/files"_s : files},
                    {u"latest"_s, QJsonObject{{u"version"_s, version},
                                              {u"files"_s, QJsonObject{{asset(version), entry}}}}},
                    {u"changelog"_s, changelog}});
  }

  void serveImage(const QString& version, int delayMs = 0)
  {
    TestResponse r;
    r.status = 200;
    r.headers = {{"Content-Type", "application/octet-stream"}};
    r.body = image_;
    r.delayMs = delayMs;
    server_.reply("GET", filePath(version), r);
  }

  UpdateNotifier& notifier(bool signedIn = true, const QString& trusted = {})
  {
    scope_ = std::make_unique<Scope>();
    clock_ = &updateWindow(*scope_, dir_->filePath(u"prefs.json"_s), base(), signedIn);
    UpdateSettings settings = loopbackUpdates(*dir_, base());
    if (!trusted.isNull())
      settings.trustedServer = trusted;
    scope_->override(updateSettingsProvider, std::make_unique<UpdateSettings>(settings));
    return scope_->read(updateProvider);
  }

  int releaseRequests() const
  {
    return int(server_.requestsTo("GET", u"/api/v1/app/release"_s).size());
  }
  QString updates(const QString& name) const { return dir_->filePath(u"updates/"_s + name); }

private slots:
  void initTestCase() { QVERIFY(server_.listen()); }

  void init()
  {
    server_.clearRoutes();
    server_.clearRequests();
    dir_ = std::make_unique<QTemporaryDir>();
  }

  void cleanup() { scope_.reset(); }

  void checksAfterTwentySecondsThenEverySixHours()
  {
    offer(u"26.7.0"_s, sha("x"));
    UpdateNotifier& u = notifier();
    clock_->advance(19'999);
    QTest::qWait(50);
    QCOMPARE(releaseRequests(), 0);
    clock_->advance(1);
    QTRY_COMPARE(releaseRequests(), 1);
    QCOMPARE(u.state().phase, UpdatePhase::None);
    QVERIFY(server_.requestsTo("GET", u"/api/v1/app/release"_s).first().header("Authorization") ==
            "Bearer a1");
    clock_->advance(UpdateNotifier::checkPeriodMs);
    QTRY_COMPARE(releaseRequests(), 2);
  }

  void noCheckWhileSignedOut()
  {
    offer(u"26.8.0"_s, sha(image_));
    UpdateNotifier& u = notifier(false);
    await(u.check());
    QCOMPARE(releaseRequests(), 0);
    QCOMPARE(u.state().phase, UpdatePhase::None);
  }

  void newerReleaseDownloadsVerifiesAndIsReady()
  {
    offer(
        u"26.8.0"_s, sha(image_).toUpper(),
        u"## [26.9.0]\n- later\n## [26.8.0] - 2026-08-01\n### Added\n- New thing\n## [26.7.0]\n- old\n"_s);
    serveImage(u"26.8.0"_s);
    UpdateNotifier& u = notifier();
    QList<UpdatePhase> phases;
    connect(&u, &UpdateNotifier::changed, this, [&] { phases.append(u.state().phase); });
    await(u.check());
    QCOMPARE(phases, (QList<UpdatePhase>{UpdatePhase::Available, UpdatePhase::Ready}));
    QCOMPARE(u.state().version, u"26.8.0"_s);
    QCOMPARE(u.state().url, base() + filePath(u"26.8.0"_s));
    QCOMPARE(u.state().mode, UpdateMode::Auto);
    QCOMPARE(u.state().notes.size(), 1);
    QCOMPARE(u.state().notes.first().version, u"26.8.0"_s);
    QVERIFY(!u.state().progress);

    const QString stored = updates(asset(u"26.8.0"_s));
    QFile f(stored);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), image_);
    QVERIFY(!QFileInfo::exists(stored + u".part"_s));
    QFile marker(updates(u"update.json"_s));
    QVERIFY(marker.open(QIODevice::ReadOnly));
    QCOMPARE(marker.readAll(), markerJson({u"26.8.0"_s, stored, sha(image_), 0}));
    // The download carried no token.
    QVERIFY(!server_.requestsTo("GET", filePath(u"26.8.0"_s)).first().hasHeader("Authorization"));

    // A later check finds the image and asks for nothing more; an older offer resets.
    await(u.check());
    QCOMPARE(u.state().phase, UpdatePhase::Ready);
    QCOMPARE(server_.requestsTo("GET", filePath(u"26.8.0"_s)).size(), 1);
    offer(u"26.6.0"_s, sha("x"));
    await(u.check());
    QCOMPARE(u.state().phase, UpdatePhase::None);
    QVERIFY(!u.state().version);
  }

  // The window goes while a finished download is being checked: the checked file is still
  // kept for the next start, and nothing of the gone notifier is touched.
  void aDownloadCheckedAfterItsWindowWentIsKept()
  {
    offer(u"26.8.0"_s, sha(image_));
    serveImage(u"26.8.0"_s, 300);
    UpdateNotifier& u = notifier();
    auto checking = u.check();
    QVERIFY(server_.waitForRequest("GET", filePath(u"26.8.0"_s)));
    // The digest is worked out on the thread pool: held back until the window is gone.
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    QSemaphore hold;
    pool->start([&hold] { hold.acquire(); });
    const QString part = updates(asset(u"26.8.0"_s)) + u".part"_s;
    QTRY_COMPARE(QFileInfo(part).size(), image_.size());
    QTest::qWait(300); // the reply is in; the check waits for its digest
    scope_.reset();
    hold.release();
    pool->setMaxThreadCount(threads);
    QTRY_VERIFY(QFileInfo::exists(updates(u"update.json"_s)));
    QVERIFY(!QFileInfo::exists(part));
    QCOMPARE(UpdateFolder(updates({})).readMarker()->version, u"26.8.0"_s);
    Q_UNUSED(checking);
  }

  void digestMismatchDeletesPart()
  {
    offer(u"26.8.0"_s, sha("something else"));
    serveImage(u"26.8.0"_s);
    UpdateNotifier& u = notifier();
    await(u.check());
    QCOMPARE(server_.requestsTo("GET", filePath(u"26.8.0"_s)).size(), 1);
    QCOMPARE(u.state().phase, UpdatePhase::Available);
    QVERIFY(!u.state().failed);
    QVERIFY(QDir(updates({})).entryList(QDir::Files).isEmpty());
  }

  void noDigestNoUntrustedNoDownload_data()
  {
    QTest::addColumn<bool>("digest");
    QTest::addColumn<QString>("trusted");
    QTest::newRow("no digest") << false << QString();
    QTest::newRow("other workspace") << true << u"https://quorel.example"_s;
  }

  void noDigestNoUntrustedNoDownload()
  {
    QFETCH(bool, digest);
    QFETCH(QString, trusted);
    offer(u"26.8.0"_s, digest ? std::optional<QString>(sha(image_)) : std::nullopt);
    serveImage(u"26.8.0"_s);
    UpdateNotifier& u = notifier(true, trusted);
    await(u.check());
    QCOMPARE(u.state().phase, UpdatePhase::Available);
    QCOMPARE(u.state().mode, UpdateMode::Web);
    await(u.downloadAndInstall());
    QCOMPARE(u.state().phase, UpdatePhase::Available);
    QVERIFY(server_.requestsTo("GET", filePath(u"26.8.0"_s)).isEmpty());
    QVERIFY(!QFileInfo::exists(updates(u"update.json"_s)));
    QVERIFY(u.downloadPage().endsWith(u"/apps"_s));
  }

  // The release host sends the image on to a file host of another origin: a download that is
  // checked against its digest follows over https, never down to plain http.
  void releaseHostRedirectsToAFileHost_data()
  {
    QTest::addColumn<bool>("secureFileHost");
    QTest::newRow("https to https") << true;
    QTest::newRow("https to http") << false;
  }

  void releaseHostRedirectsToAFileHost()
  {
    QFETCH(bool, secureFileHost);
    const LoopbackTls& tls = LoopbackTls::instance();
    QVERIFY(tls.isValid());
    TestServer releases;
    releases.useTls(tls.serverConfiguration());
    QVERIFY(releases.listen());
    TestServer files;
    if (secureFileHost)
      files.useTls(tls.serverConfiguration());
    QVERIFY(files.listen());

    const QString version = u"26.8.0"_s;
    offer(version, sha(image_), {}, releases.url(u"/dl"_s).toString());
    releases.reply("GET", u"/dl/"_s + version + u"/"_s + asset(version),
                   TestResponse::text(302, u"moved"_s)
                       .withHeader("Location", files.url(u"/blob/7f3a?sig=x"_s).toEncoded()));
    TestResponse blob;
    blob.headers = {{"Content-Type", "application/octet-stream"}};
    blob.body = image_;
    files.reply("GET", u"/blob/7f3a"_s, blob);

    UpdateNotifier& u = notifier();
    await(u.check());
    QCOMPARE(u.state().mode, UpdateMode::Auto);
    QCOMPARE(releases.requests().size(), 1);
    if (secureFileHost) {
      QCOMPARE(u.state().phase, UpdatePhase::Ready);
      QCOMPARE(files.requests().size(), 1);
      QCOMPARE(files.requests().first().query.queryItemValue(u"sig"_s), u"x"_s);
      QVERIFY(!files.requests().first().hasHeader("Authorization"));
      QFile stored(updates(asset(version)));
      QVERIFY(stored.open(QIODevice::ReadOnly));
      QCOMPARE(stored.readAll(), image_);
    } else {
      QCOMPARE(u.state().phase, UpdatePhase::Available);
      QVERIFY(files.requests().isEmpty());
      QVERIFY(QDir(updates({})).entryList(QDir::Files).isEmpty());
    }
  }

  void userDownloadAfterAFailure()
  {
    offer(u"26.8.0"_s, sha(image_));
    server_.reply("GET", filePath(u"26.8.0"_s), TestResponse::error(500, u"x"_s, u"x"_s));
    UpdateNotifier& u = notifier();
    await(u.check());
    QCOMPARE(u.state().phase, UpdatePhase::Available);
    QVERIFY(!u.state().failed); // a background failure is not shown

    serveImage(u"26.8.0"_s);
    QList<std::optional<double>> progress;
    QList<UpdatePhase> phases;
    connect(&u, &UpdateNotifier::changed, this, [&] {
      phases.append(u.state().phase);
      progress.append(u.state().progress);
    });
    await(u.downloadAndInstall());
    QCOMPARE(phases.first(), UpdatePhase::Downloading);
    QCOMPARE(progress.first(), 0.0);
    QCOMPARE(progress.at(progress.size() - 2), 1.0);
    QCOMPARE(phases.last(), UpdatePhase::Available);
    QVERIFY(!u.state().progress);
    QVERIFY(u.downloadedUpdate(u"26.8.0"_s));

    // Again: the image is there, it ends at once.
    const auto before = server_.requestsTo("GET", filePath(u"26.8.0"_s)).size();
    await(u.downloadAndInstall());
    QCOMPARE(server_.requestsTo("GET", filePath(u"26.8.0"_s)).size(), before);
    QCOMPARE(u.state().phase, UpdatePhase::Available);
  }

  void failedUserDownloadIsShownCancelledIsNot()
  {
    offer(u"26.8.0"_s, sha(image_));
    server_.reply("GET", filePath(u"26.8.0"_s), TestResponse::error(500, u"x"_s, u"x"_s));
    UpdateNotifier& u = notifier();
    await(u.check());
    await(u.downloadAndInstall());
    QVERIFY(u.state().failed);
    QCOMPARE(u.state().phase, UpdatePhase::Available);

    serveImage(u"26.8.0"_s, 300);
    auto task = u.downloadAndInstall();
    QCOMPARE(u.state().phase, UpdatePhase::Downloading);
    u.cancelDownload();
    await(std::move(task));
    QCOMPARE(u.state().phase, UpdatePhase::Available);
    QVERIFY(!u.state().failed);
    QVERIFY(QDir(updates({})).entryList(QDir::Files).isEmpty());
  }

  void userDownloadJoinsTheBackgroundOne()
  {
    offer(u"26.8.0"_s, sha(image_));
    serveImage(u"26.8.0"_s, 300);
    UpdateNotifier& u = notifier();
    auto background = u.check();
    QVERIFY(server_.waitForRequest("GET", filePath(u"26.8.0"_s)));
    QCOMPARE(u.state().phase, UpdatePhase::Available);
    await(u.downloadAndInstall());
    await(std::move(background));
    QCOMPARE(server_.requestsTo("GET", filePath(u"26.8.0"_s)).size(), 1);
    QVERIFY(u.downloadedUpdate(u"26.8.0"_s));
  }

  void whatsNewOncePerVersion()
  {
    offer(u"26.7.0"_s, sha("x"), u"## [26.7.0]\n- Now\n## [26.6.0]\n- Before\n"_s);
    UpdateNotifier& u = notifier();
    PrefsStore& prefs = *scope_->read(sharedPrefsProvider).store;
    // First run: nothing shown, the version stored.
    QVERIFY(await(whatsNewNotes(u, scope_->read(sharedPrefsProvider).store)).isEmpty());
    QCOMPARE(prefs.getString(u"last_run_version"_s), u"26.7.0"_s);
    QCOMPARE(releaseRequests(), 0);
    // After an older version: its notes.
    prefs.set(u"last_run_version"_s, u"26.6.0"_s);
    const QList<ReleaseNotes> notes =
        await(whatsNewNotes(u, scope_->read(sharedPrefsProvider).store));
    QCOMPARE(notes.size(), 1);
    QCOMPARE(notes.first().sections.first().items, QStringList{u"Now"_s});
    QCOMPARE(prefs.getString(u"last_run_version"_s), u"26.7.0"_s);
    // A downgrade shows nothing.
    prefs.set(u"last_run_version"_s, u"27.0.0"_s);
    QVERIFY(await(whatsNewNotes(u, scope_->read(sharedPrefsProvider).store)).isEmpty());
    QCOMPARE(prefs.getString(u"last_run_version"_s), u"26.7.0"_s);
  }
};

QTEST_GUILESS_MAIN(TestUpdateNet)
#include "tst_update_net.moc"
