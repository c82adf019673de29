// Network pictures: cache keys, size renditions and decode widths; the loader against the
// loopback server (cache hits counted at the server, the token's origin, redirects, the disk
// cache across restarts and its bound, the memory bound, failures, bodies too large or endless,
// and cancellation).
#include "account/session_notifier.h"
#include "await.h"
#include "base/clock.h"
#include "base/prefs_store.h"
#include "media/images/image_address.h"
#include "media/images/image_loader.h"
#include "pickers/my_stickers.h"
#include "platform/secure_store.h"
#include "test_server.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

QByteArray encoded(int width, int height, const char* format, QColor colour = Qt::darkCyan)
{
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  QPainter painter(&image);
  painter.setPen(QPen(Qt::yellow, 8));
  painter.drawEllipse(QRect(0, 0, width, height).adjusted(20, 20, -20, -20));
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format, 85);
  return bytes;
}

/// A black cart drawn on a 24-unit box (no size of its own but the box), as menu icons come.
const QByteArray kBlackDrawing =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'>"
    "<path d='M7 18a2 2 0 1 0 .001 4A2 2 0 0 0 7 18zm10 0a2 2 0 1 0 .001 4A2 2 0 0 0 17 18z"
    "M5.2 4l1.9 9h10.4l2.3-7H7.1L6.5 3H2v1z' fill='#000'/></svg>";
/// A drawing twice as wide as high, in several colours, one half transparent.
const QByteArray kWideDrawing = "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
                                "<rect x='0' y='0' width='20' height='20' fill='#ff0000'/>"
                                "<rect x='20' y='0' width='20' height='20' fill='#00ff00' "
                                "fill-opacity='0.5'/></svg>";

/// Counts the pixels of `image` that are fully opaque, and of those the ones not `colour`.
std::pair<int, int> opaquePixels(const QImage& image, QColor colour)
{
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  int opaque = 0, other = 0;
  for (int y = 0; y < argb.height(); ++y) {
    for (int x = 0; x < argb.width(); ++x) {
      const QRgb p = argb.pixel(x, y);
      if (qAlpha(p) != 255)
        continue;
      ++opaque;
      if ((p & 0xFFFFFF) != (colour.rgb() & 0xFFFFFF))
        ++other;
    }
  }
  return {opaque, other};
}

TestResponse picture(const QByteArray& bytes, const QByteArray& type = "image/jpeg")
{
  TestResponse r;
  r.status = 200;
  r.headers = {{"Content-Type", type}};
  r.body = bytes;
  return r;
}

int countTo(const TestServer& server, const QString& path)
{
  return int(server.requestsTo("GET", path).size());
}

/// A window's scope signed in to `server` (tokens a1/r1), with its own preferences file and
/// credential-store service and a FakeClock.
struct SignedIn
{
  explicit SignedIn(const TestServer& server)
  {
    auto prefs = PrefsStore::open(dir.filePath(u"p.json"_s));
    scope.override(sharedPrefsProvider, std::make_unique<SharedPrefs>(prefs));
    scope.override(secureStoreProvider,
                   std::make_unique<SecureStore>(
                       prefs, u"Quorel test images %1"_s.arg(QCoreApplication::applicationPid())));
    FakeClock& clock = scope.override(clockProvider, std::make_unique<FakeClock>());
    Session session;
    session.server = server.baseUrl().toString();
    session.info.url = session.server;
    session.accessToken = u"a1"_s;
    session.refreshToken = u"r1"_s;
    session.expiresAt = clock.now().addSecs(3600);
    scope.override(initialSessionProvider,
                   std::make_unique<std::optional<Session>>(std::optional<Session>(session)));
  }

  QTemporaryDir dir;
  Scope scope;
};

} // namespace

class TestImages : public QObject
{
  Q_OBJECT

  static constexpr qint64 kLimit = 256 * 1024;

  QTemporaryDir dir_;
  QByteArray jpeg_ = encoded(1024, 768, "JPEG");
  int folderCount_ = 0;

  /// A fresh cache folder for each loader unless a test shares one.
  QString freshFolder() { return dir_.filePath(u"cache"_s + QString::number(++folderCount_)); }

  std::unique_ptr<ImageLoader> loader(FakeClock& clock, const QString& folder,
                                      qint64 memoryBytes = 64LL << 20,
                                      qint64 diskBytes = 256LL << 20,
                                      qint64 maxBytes = ImageLoader::Settings{}.maxBytes)
  {
    ImageLoader::Settings settings;
    settings.folder = folder;
    settings.memoryBytes = memoryBytes;
    settings.diskBytes = diskBytes;
    settings.maxBytes = maxBytes;
    return std::make_unique<ImageLoader>(clock, settings);
  }

private Q_SLOTS:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void stableKeys_data()
  {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("key");
    QTest::newRow("no query") << u"https://s.example/f/1.jpg"_s << u"https://s.example/f/1.jpg"_s;
    QTest::newRow("only signing parameters")
        << u"https://s.example/f/1.jpg?exp=5&sig=x"_s << u"https://s.example/f/1.jpg"_s;
    QTest::newRow("others kept") << u"https://s.example/f/1.jpg?w=1&exp=5&sig=x"_s
                                 << u"https://s.example/f/1.jpg?w=1"_s;
    QTest::newRow("order kept") << u"https://s.example/f?b=2&exp=1&a=1"_s
                                << u"https://s.example/f?b=2&a=1"_s;
    QTest::newRow("port and fragment kept")
        << u"http://127.0.0.1:8080/f?sig=1&x=2#top"_s << u"http://127.0.0.1:8080/f?x=2#top"_s;
    QTest::newRow("similar names stay") << u"https://s.example/f?expires=1&signature=2"_s
                                        << u"https://s.example/f?expires=1&signature=2"_s;
    QTest::newRow("does not parse") << u"http://[::1/f?exp=1"_s << u"http://[::1/f?exp=1"_s;
  }

  void stableKeys()
  {
    QFETCH(QString, address);
    QFETCH(QString, key);
    QCOMPARE(stableImageKey(address), key);
  }

  void sizedFileUrls_data()
  {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("sized");
    QTest::newRow("with a query") << u"https://s/f?exp=1"_s << u"m"_s
                                  << u"https://s/f?exp=1&size=m"_s;
    QTest::newRow("without") << u"https://s/f"_s << u"s"_s << u"https://s/f?size=s"_s;
    QTest::newRow("empty stays empty") << QString() << u"l"_s << QString();
  }

  void sizedFileUrls()
  {
    QFETCH(QString, address);
    QFETCH(QString, code);
    QFETCH(QString, sized);
    QCOMPARE(sizedFileUrl(address, code), sized);
  }

  void decodeWidths_data()
  {
    QTest::addColumn<qreal>("logical");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("width");
    QTest::newRow("100 at 2") << 100.0 << 2.0 << 256;
    QTest::newRow("32 at 2") << 32.0 << 2.0 << 64;
    QTest::newRow("43 at 1.5 rounds 64.5 up") << 43.0 << 1.5 << 128;
    QTest::newRow("40 at 1") << 40.0 << 1.0 << 64;
    QTest::newRow("unbounded: full size") << qInf() << 1.0 << 0;
    QTest::newRow("zero: full size") << 0.0 << 2.0 << 0;
    QTest::newRow("rounds to nothing") << 0.2 << 1.0 << 0;
  }

  void decodeWidths()
  {
    QFETCH(qreal, logical);
    QFETCH(qreal, ratio);
    QFETCH(int, width);
    QCOMPARE(decodeWidth(logical, ratio), width);
  }

  void decodesAtWidth_data()
  {
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<int>("width");
    QTest::addColumn<QSize>("size");
    QTest::newRow("jpeg, full size") << QByteArray("JPEG") << 0 << QSize(1024, 768);
    QTest::newRow("jpeg at 128") << QByteArray("JPEG") << 128 << QSize(128, 96);
    QTest::newRow("jpeg at 64") << QByteArray("JPEG") << 64 << QSize(64, 48);
    QTest::newRow("never enlarged") << QByteArray("JPEG") << 2048 << QSize(1024, 768);
    QTest::newRow("png at 256") << QByteArray("PNG") << 256 << QSize(256, 192);
  }

  void decodesAtWidth()
  {
    QFETCH(QByteArray, format);
    QFETCH(int, width);
    QFETCH(QSize, size);
    TestServer server;
    QVERIFY(server.listen());
    server.reply("GET", u"/f/pic"_s, picture(encoded(1024, 768, format.constData())));
    FakeClock clock;
    auto images = loader(clock, freshFolder());
    const QImage got = await(images->image(server.url(u"/f/pic"_s).toString(), width));
    QCOMPARE(got.size(), size);
  }

  void tintedDrawings_data()
  {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("width");
    QTest::addColumn<QColor>("tint");
    QTest::addColumn<QSize>("size");
    QTest::newRow("black icon, light text colour")
        << kBlackDrawing << 64 << QColor(0x0F1419) << QSize(64, 64);
    QTest::newRow("black icon, dark text colour")
        << kBlackDrawing << 128 << QColor(0xE7E9EA) << QSize(128, 128);
    QTest::newRow("own size") << kBlackDrawing << 0 << QColor(Qt::red) << QSize(24, 24);
    QTest::newRow("wide, colours and half opacity")
        << kWideDrawing << 64 << QColor(0x2F8CFF) << QSize(64, 32);
    QTest::newRow("a png is no drawing")
        << encoded(64, 64, "PNG") << 64 << QColor(Qt::red) << QSize();
    QTest::newRow("a jpeg is no drawing")
        << encoded(64, 64, "JPEG") << 64 << QColor(Qt::red) << QSize();
    QTest::newRow("not a picture")
        << QByteArray("<html>hello</html>") << 64 << QColor(Qt::red) << QSize();
    QTest::newRow("a broken drawing") << QByteArray("<svg xmlns='http://www.w3.org/2000/svg'") << 64
                                      << QColor(Qt::red) << QSize();
    QTest::newRow("empty") << QByteArray() << 64 << QColor(Qt::red) << QSize();
  }

  // A drawing comes out at the width asked, every opaque pixel in the tint and the drawing's
  // coverage kept (its transparent areas stay transparent, a half-opaque fill half opaque);
  // bytes that are no SVG drawing give nothing.
  void tintedDrawings()
  {
    QFETCH(QByteArray, bytes);
    QFETCH(int, width);
    QFETCH(QColor, tint);
    QFETCH(QSize, size);
    const QImage got = ImageLoader::tintedDrawing(bytes, width, tint);
    if (!size.isValid()) {
      QVERIFY(got.isNull());
      return;
    }
    QCOMPARE(got.size(), size);
    const auto [opaque, other] = opaquePixels(got, tint);
    QVERIFY2(opaque > got.width() * got.height() / 10, qPrintable(QString::number(opaque)));
    QCOMPARE(other, 0);
    const QImage argb = got.convertToFormat(QImage::Format_ARGB32);
    // A corner the drawing leaves empty (the cart's top right; the wide one's right half is
    // half opaque).
    const QRgb corner = argb.pixel(got.width() - 1, 0);
    if (bytes == kWideDrawing)
      QVERIFY(qAbs(qAlpha(corner) - 128) <= 2);
    else
      QCOMPARE(qAlpha(corner), 0);
  }

  // Through the loader: an SVG menu icon is fetched (with the token, on the account's origin)
  // and painted in the tint; a picture is shown as it is; bytes that are neither fail. The
  // plain and the tinted renditions of one address are kept apart.
  void tintedLoads()
  {
    TestServer server;
    QVERIFY(server.listen());
    server.reply("GET", u"/m/icon.svg"_s, picture(kBlackDrawing, "image/svg+xml"));
    server.reply("GET", u"/m/icon.png"_s, picture(encoded(64, 64, "PNG", Qt::black), "image/png"));
    server.reply("GET", u"/m/icon.txt"_s, TestResponse::text(200, u"no picture"_s));
    FakeClock clock;
    auto images = loader(clock, freshFolder());
    images->setAccount(server.baseUrl(), [] { return u"secret-token"_s; });
    // The picture handed over, or none when nothing came in time.
    auto tinted = [&](const QString& path, QColor tint) -> std::optional<QImage> {
      QImage got;
      bool done = false;
      images->loadTinted(server.url(path).toString(), 64, tint, [&](const QImage& p) {
        got = p;
        done = true;
      });
      if (!QTest::qWaitFor([&] { return done; }, 10'000))
        return std::nullopt;
      return got;
    };
    const QColor teal(0x14B8A6);
    const std::optional<QImage> drawing = tinted(u"/m/icon.svg"_s, teal);
    QVERIFY(drawing);
    QCOMPARE(drawing->size(), QSize(64, 64));
    QCOMPARE(opaquePixels(*drawing, teal).second, 0);
    QVERIFY(opaquePixels(*drawing, teal).first > 0);
    QCOMPARE(server.requestsTo("GET", u"/m/icon.svg"_s).last().header("Authorization"),
             QByteArray("Bearer secret-token"));
    // Another tint of the same bytes comes from the disk cache, in its own colour.
    QTRY_COMPARE(images->disk()->count(), 1);
    const std::optional<QImage> white = tinted(u"/m/icon.svg"_s, Qt::white);
    QVERIFY(white);
    QCOMPARE(opaquePixels(*white, Qt::white).second, 0);
    QVERIFY(opaquePixels(*white, Qt::white).first > 0);
    QCOMPARE(countTo(server, u"/m/icon.svg"_s), 1);
    // The plain rendition of the same address is the drawing's own black.
    const QImage plain = await(images->image(server.url(u"/m/icon.svg"_s).toString(), 64));
    QCOMPARE(opaquePixels(plain, Qt::black).second, 0);

    // A picture keeps its own colours (black inside a yellow ring).
    const std::optional<QImage> png = tinted(u"/m/icon.png"_s, teal);
    QVERIFY(png);
    QCOMPARE(png->size(), QSize(64, 64));
    QCOMPARE(QColor(png->pixel(2, 2)), QColor(Qt::black));

    const std::optional<QImage> text = tinted(u"/m/icon.txt"_s, teal);
    QVERIFY(text);
    QVERIFY(text->isNull());
  }

  void signedAddressesShareAnEntry_data()
  {
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("requests");
    QTest::newRow("exp and sig changed: hit") << u"/f/a?w=1&exp=99&sig=zz"_s << 1;
    QTest::newRow("exp and sig gone: hit") << u"/f/a?w=1"_s << 1;
    QTest::newRow("another parameter: miss") << u"/f/a?w=2&exp=1&sig=a"_s << 2;
    QTest::newRow("a parameter added: miss") << u"/f/a?w=1&v=3&exp=1&sig=a"_s << 2;
    QTest::newRow("another path: miss") << u"/f/b?w=1&exp=1&sig=a"_s << 2;
  }

  void signedAddressesShareAnEntry()
  {
    QFETCH(QString, second);
    QFETCH(int, requests);
    TestServer server;
    QVERIFY(server.listen());
    server.reply("GET", u"/f/<name>"_s, picture(jpeg_));
    FakeClock clock;
    auto images = loader(clock, freshFolder());
    QVERIFY(!await(images->image(server.url(u"/f/a?w=1&exp=1&sig=a"_s).toString(), 64)).isNull());
    QVERIFY(!await(images->image(server.url(second).toString(), 64)).isNull());
    QCOMPARE(server.requests().size(), requests);
    // A hit from memory is handed over at once.
    bool atOnce = false;
    images->load(server.url(u"/f/a?w=1&exp=7&sig=q"_s).toString(), 64,
                 [&atOnce](const QImage& p) { atOnce = !p.isNull(); });
    QVERIFY(atOnce);
  }

  void anotherWidthComesFromDisk()
  {
    TestServer server;
    QVERIFY(server.listen());
    server.reply("GET", u"/f/a"_s, picture(jpeg_));
    FakeClock clock;
    auto images = loader(clock, freshFolder());
    const QString address = server.url(u"/f/a"_s).toString();
    QCOMPARE(await(images->image(address, 64)).width(), 64);
    QTRY_COMPARE(images->disk()->count(), 1); // written on a worker
    QCOMPARE(await(images->image(address, 256)).width(), 256);
    QCOMPARE(countTo(server, u"/f/a"_s), 1);
  }

  void concurrentRequestsShareOneFetch()
  {
    TestServer server;
    QVERIFY(server.listen());
    server.reply("GET", u"/f/a"_s, picture(jpeg_).withDelay(100));
    FakeClock clock;
    auto images = loader(clock, freshFolder());
    const QString address = server.url(u"/f/a?exp=1&sig=1"_s).toString();
    QList<QSize> got;
    images->load(address, 64, [&got](const QImage& p) { got << p.size(); });
    images->load(server.url(u"/f/a?exp=2&sig=2"_s).toString(), 64,
                 [&got](const QImage& p) { got << p.size(); });
    images->load(address, 128, [&got](const QImage& p) { got << p.size(); });
    QTRY_COMPARE(got.size(), 3);
    QCOMPARE(countTo(server, u"/f/a"_s), 1);
    QVERIFY(got.contains(QSize(64, 48)) && got.contains(QSize(128, 96)));
  }

  void diskCacheSurvivesRestart()
  {
    TestServer server;
    QVERIFY(server.listen());
    server.reply("GET", u"/f/a"_s, picture(jpeg_));
    const QString folder = freshFolder();
    const QString address = server.url(u"/f/a?exp=1&sig=1"_s).toString();
    FakeClock clock;
    {
      auto images = loader(clock, folder);
      QVERIFY(!await(images->image(address, 64)).isNull());
      QTRY_COMPARE(images->disk()->count(), 1);
    }
    auto images = loader(clock, folder);
    QCOMPARE(images->disk()->count(), 1);
    const QString resigned = server.url(u"/f/a?exp=2&sig=2"_s).toString();
    QCOMPARE(await(images->image(resigned, 64)).size(), QSize(64, 48));
    QCOMPARE(countTo(server, u"/f/a"_s), 1);
  }

  void diskCacheIsBounded()
  {
    TestServer server;
    QVERIFY(server.listen());
    server.reply("GET", u"/f/<n>"_s, picture(jpeg_));
    FakeClock clock;
    // Room for about three pictures.
    const qint64 budget = jpeg_.size() * 3 + jpeg_.size() / 2;
    auto images = loader(clock, freshFolder(), 64LL << 20, budget);
    for (int i = 0; i < 8; ++i) {
      QVERIFY(!await(images->image(server.url(u"/f/"_s + QString::number(i)).toString())).isNull());
      QTRY_VERIFY(images->disk()->count() >= 1);
      QTRY_VERIFY(QDir(images->disk()->folder()).entryList(QDir::Files).size() <= 3);
    }
    QVERIFY(images->disk()->totalBytes() <= budget);
    QCOMPARE(QDir(images->disk()->folder()).entryList(QDir::Files).size(),
             qsizetype(images->disk()->count()));
    // The newest stayed, the oldest went: only the oldest needs the network again.
    auto again = loader(clock, images->disk()->folder(), 64LL << 20, budget);
    images.reset();
    server.clearRequests();
    QVERIFY(!await(again->image(server.url(u"/f/7"_s).toString())).isNull());
    QCOMPARE(server.requests().size(), 0);
    QVERIFY(!await(again->image(server.url(u"/f/0"_s).toString())).isNull());
    QCOMPARE(server.requests().size(), 1);
  }

  void memoryCacheIsBounded()
  {
    TestServer server;
    QVERIFY(server.listen());
    server.reply("GET", u"/f/<n>"_s, picture(jpeg_));
    FakeClock clock;
    const qint64 budget = 3 * 1024 * 768 * 4; // three full-size pictures
    auto images = loader(clock, freshFolder(), budget);
    for (int i = 0; i < 6; ++i)
      QVERIFY(!await(images->image(server.url(u"/f/"_s + QString::number(i)).toString())).isNull());
    QVERIFY(images->memoryBytes() <= budget);
    QCOMPARE(images->memoryCount(), 3);
  }

  // A full-screen pager's pictures stay out of the shared cache, in a few of their own; a
  // picture in either cache serves both kinds of load at once, and clearing empties both.
  void pagesKeepAFewPicturesApart()
  {
    TestServer server;
    QVERIFY(server.listen());
    server.reply("GET", u"/f/<n>"_s, picture(jpeg_));
    FakeClock clock;
    ImageLoader::Settings settings;
    settings.pagePictures = 2;
    ImageLoader images(clock, settings);
    const auto at = [&](int n) { return server.url(u"/f/"_s + QString::number(n)).toString(); };
    // Whether a page's load is served at once (one that is not is forgotten).
    const auto paged = [&](int n) {
      bool got = false;
      const quint64 ticket = images.load(
          at(n), 640, [&](const QImage&) { got = true; }, ImageLoader::Cache::pages);
      if (!got)
        images.cancel(ticket);
      return got;
    };
    for (int n = 0; n < 3; ++n) {
      std::optional<QImage> got;
      images.load(
          at(n), 640, [&](const QImage& p) { got = p; }, ImageLoader::Cache::pages);
      QTRY_VERIFY(got.has_value());
      QCOMPARE(got->width(), 640);
    }
    QCOMPARE(images.memoryCount(), 0);
    QCOMPARE(images.pageCount(), 2);
    server.clearRequests();
    // The last two are there at once, for a page and for anyone; the first went.
    QVERIFY(paged(2));
    std::optional<QImage> shared;
    images.load(at(1), 640, [&](const QImage& p) { shared = p; });
    QVERIFY(shared.has_value() && !shared->isNull());
    QVERIFY(!paged(0));
    QCOMPARE(server.requests().size(), 0);
    // A shared load is kept in the shared cache, where a page finds it too.
    QVERIFY(!await(images.image(at(5), 640)).isNull());
    QCOMPARE(images.memoryCount(), 1);
    QVERIFY(paged(5));
    images.clearMemory();
    QCOMPARE(images.memoryCount(), 0);
    QCOMPARE(images.pageCount(), 0);
  }

  void tokenOnlyToOwnOrigin()
  {
    TestServer own, other;
    QVERIFY(own.listen() && other.listen());
    own.reply("GET", u"/f/a"_s, picture(jpeg_));
    own.reply("GET", u"/f/same"_s, TestResponse::empty(302).withHeader("Location", "/f/a"));
    other.reply("GET", u"/cdn/a"_s, picture(jpeg_));
    own.reply("GET", u"/f/away"_s,
              TestResponse::empty(302).withHeader("Location",
                                                  other.url(u"/cdn/a"_s).toString().toUtf8()));
    FakeClock clock;
    auto images = loader(clock, freshFolder());
    images->setAccount(own.baseUrl(), [] { return u"secret-token"_s; });

    QVERIFY(!await(images->image(own.url(u"/f/a"_s).toString())).isNull());
    QCOMPARE(own.requestsTo("GET", u"/f/a"_s).last().header("Authorization"),
             QByteArray("Bearer secret-token"));

    QVERIFY(!await(images->image(other.url(u"/cdn/a?x=1"_s).toString())).isNull());
    QVERIFY(!other.requestsTo("GET", u"/cdn/a"_s).last().hasHeader("Authorization"));

    // A redirect within the origin keeps the token ...
    QVERIFY(!await(images->image(own.url(u"/f/same"_s).toString())).isNull());
    QCOMPARE(own.requestsTo("GET", u"/f/a"_s).size(), 2);
    QCOMPARE(own.requestsTo("GET", u"/f/a"_s).last().header("Authorization"),
             QByteArray("Bearer secret-token"));
    // ... one to another origin is followed without it.
    other.clearRequests();
    QVERIFY(!await(images->image(own.url(u"/f/away"_s).toString())).isNull());
    QVERIFY(own.requestsTo("GET", u"/f/away"_s).last().hasHeader("Authorization"));
    QCOMPARE(other.requests().size(), 1);
    QVERIFY(!other.requests().last().hasHeader("Authorization"));

    // Without an account nothing carries a token.
    images->clearAccount();
    QVERIFY(!await(images->image(own.url(u"/f/a?v=2"_s).toString())).isNull());
    QVERIFY(!own.requestsTo("GET", u"/f/a"_s).last().hasHeader("Authorization"));
  }

  // The window's loader takes its account from the window's session: the server's origin gets
  // the current token, a refreshed one at once, and nothing after sign-out.
  void loaderFollowsTheSession()
  {
    TestServer server;
    QVERIFY(server.listen());
    server.reply("GET", u"/f/a"_s, picture(jpeg_));
    server.reply("POST", u"/api/v1/auth/refresh"_s,
                 TestResponse::json(200, QJsonObject{{"access_token", "a2"},
                                                     {"refresh_token", "r2"},
                                                     {"expires_in", 3600}}));
    server.reply("POST", u"/api/v1/auth/logout"_s, TestResponse::empty(204));
    SignedIn window(server);
    Scope& scope = window.scope;
    ImageLoader& images = scope.read(imageLoaderProvider);
    SessionNotifier& session = scope.read(sessionProvider);
    // Its disk cache is the user's cache folder, kept across runs: addresses of this run only,
    // so that a picture of an earlier run on the same port is not served without a request.
    const QString run = QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto address = [&server, &run](int v) {
      return server.url(u"/f/a?v=%1&run=%2"_s.arg(v).arg(run)).toString();
    };
    auto lastToken = [&server] {
      const QList<TestRequest> got = server.requestsTo("GET", u"/f/a"_s);
      return got.isEmpty() ? QByteArray("no request") : got.last().header("Authorization");
    };

    QVERIFY(!await(images.image(address(1))).isNull());
    QCOMPARE(lastToken(), QByteArray("Bearer a1"));
    QVERIFY(await(session.refresh()).has_value());
    QVERIFY(!await(images.image(address(2))).isNull());
    QCOMPARE(lastToken(), QByteArray("Bearer a2"));
    await(session.logout());
    QVERIFY(!await(images.image(address(3))).isNull());
    QCOMPARE(lastToken(), QByteArray());
  }

  // The window's sticker packs come from the account's server, and none while signed out.
  void stickerPacksOfTheAccount()
  {
    TestServer server;
    QVERIFY(server.listen());
    server.reply("GET", u"/api/v1/stickers/mine"_s,
                 TestResponse::json(200, QJsonArray{QJsonObject{{"id", 7}, {"name", "Cats"}}}));
    SignedIn window(server);
    Scope& scope = window.scope;
    MyStickers& mine = scope.read(myStickersProvider);
    QTRY_COMPARE(mine.state(), MyStickers::State::loaded);
    QCOMPARE(mine.packs().size(), 1);
    QCOMPARE(mine.packs().first().name, u"Cats"_s);
    QCOMPARE(server.requestsTo("GET", u"/api/v1/stickers/mine"_s).last().header("Authorization"),
             QByteArray("Bearer a1"));
  }

  void failures_data()
  {
    QTest::addColumn<TestResponse>("response");
    QTest::newRow("not found") << TestResponse::error(404, u"not_found"_s, u"gone"_s);
    QTest::newRow("server error") << TestResponse::text(500, u"oops"_s);
    QTest::newRow("not a picture") << TestResponse::text(200, u"<html>hello</html>"_s, "text/html");
    QTest::newRow("cut off") << picture(jpeg_).cutOff(100);
    QTest::newRow("redirect to another scheme")
        << TestResponse::empty(302).withHeader("Location", "file:///etc/passwd");
    QTest::newRow("endless redirects") << TestResponse::empty(302).withHeader("Location", "/f/bad");
  }

  void failures()
  {
    QFETCH(TestResponse, response);
    TestServer server;
    QVERIFY(server.listen());
    server.reply("GET", u"/f/bad"_s, response);
    FakeClock clock;
    auto images = loader(clock, freshFolder());
    QVERIFY(await(images->image(server.url(u"/f/bad"_s).toString(), 64)).isNull());
    QCOMPARE(images->runningFetches(), 0);
    QVERIFY(server.requests().size() <= 6);
    // Nothing broken is kept.
    QTest::qWait(50);
    QCOMPARE(images->disk()->count(), 0);
    QCOMPARE(images->memoryCount(), 0);
  }

  void addressesThatAreNotHttp_data()
  {
    QTest::addColumn<QString>("address");
    QTest::newRow("empty") << QString();
    QTest::newRow("file") << u"file:///etc/hosts"_s;
    QTest::newRow("relative") << u"/f/a.jpg"_s;
  }

  void addressesThatAreNotHttp()
  {
    QFETCH(QString, address);
    FakeClock clock;
    auto images = loader(clock, freshFolder());
    QVERIFY(await(images->image(address)).isNull());
  }

  void silentServerTimesOut()
  {
    TestServer server;
    QVERIFY(server.listen());
    server.reply("GET", u"/f/slow"_s, picture(jpeg_).withDelay(60'000));
    FakeClock clock;
    auto images = loader(clock, freshFolder());
    bool done = false;
    QImage got(1, 1, QImage::Format_RGB32);
    images->load(server.url(u"/f/slow"_s).toString(), 0, [&](const QImage& p) {
      got = p;
      done = true;
    });
    QVERIFY(server.waitForRequest("GET", u"/f/slow"_s));
    clock.advance(29'000);
    QTest::qWait(20);
    QVERIFY(!done);
    clock.advance(1'000);
    QTRY_VERIFY(done);
    QVERIFY(got.isNull());
  }

  // A picture is read up to its limit only: a Content-Length above it, or more bytes than it
  // however they come, fails the picture (and keeps nothing) before the whole body is read.
  void tooLarge_data()
  {
    QTest::addColumn<TestResponse>("response");
    QTest::addColumn<bool>("loads");
    // A picture that decodes whatever follows it.
    const QByteArray padded = jpeg_ + QByteArray(kLimit, '\0');
    QTest::newRow("length above the limit") << picture(padded) << false;
    QTest::newRow("no length, more bytes") << picture(padded).withoutLength() << false;
    QTest::newRow("slowly, more bytes")
        << picture(padded + QByteArray(12 * kLimit, '\0')).withoutLength().paced(16 * 1024, 20)
        << false;
    QTest::newRow("at the limit") << picture(padded.left(kLimit)) << true;
    QTest::newRow("at the limit, no length")
        << picture(padded.left(kLimit)).withoutLength() << true;
  }
  void tooLarge()
  {
    QFETCH(TestResponse, response);
    QFETCH(bool, loads);
    TestServer server;
    QVERIFY(server.listen());
    server.setLogBodyLimit(0);
    server.reply("GET", u"/f/big"_s, response);
    FakeClock clock;
    auto images = loader(clock, freshFolder(), 64LL << 20, 256LL << 20, kLimit);
    QElapsedTimer took;
    took.start();
    const QImage got = await(images->image(server.url(u"/f/big"_s).toString(), 64));
    QCOMPARE(!got.isNull(), loads);
    QCOMPARE(images->runningFetches(), 0);
    // The slow one fails long before its body would end (about four seconds).
    QVERIFY(took.elapsed() < 2'000);
    if (!loads) {
      QTest::qWait(50);
      QCOMPARE(images->disk()->count(), 0);
      QCOMPARE(images->memoryCount(), 0);
    }
  }

  // A body that never ends, a little at a time (well inside the silence time-out): the fetch
  // fails once its whole time is up.
  void endlessBodyFails()
  {
    TestServer server;
    QVERIFY(server.listen());
    server.setLogBodyLimit(0);
    server.reply("GET", u"/f/endless"_s,
                 picture(jpeg_ + QByteArray(2 * 1024 * 1024, '\0')).withoutLength().paced(512, 20));
    FakeClock clock;
    auto images = loader(clock, freshFolder());
    bool done = false;
    QImage got(1, 1, QImage::Format_RGB32);
    images->load(server.url(u"/f/endless"_s).toString(), 0, [&](const QImage& p) {
      got = p;
      done = true;
    });
    QVERIFY(server.waitForRequest("GET", u"/f/endless"_s));
    const int total = ImageLoader::Settings{}.totalMs;
    const int step = 5'000; // bytes come between the steps: the silence time-out never runs out
    for (int passed = 0; passed + step < total; passed += step) {
      QTest::qWait(60);
      clock.advance(step);
      QVERIFY2(!done, qPrintable(QString::number(passed + step)));
    }
    QTest::qWait(60);
    clock.advance(step);
    QTRY_VERIFY(done);
    QVERIFY(got.isNull());
    QCOMPARE(images->runningFetches(), 0);
  }

  void cancelledLoadsAreAbandoned()
  {
    TestServer server;
    QVERIFY(server.listen());
    server.reply("GET", u"/f/a"_s, picture(jpeg_).withDelay(300));
    FakeClock clock;
    auto images = loader(clock, freshFolder());
    bool called = false;
    const quint64 first = images->load(server.url(u"/f/a"_s).toString(), 64,
                                       [&called](const QImage&) { called = true; });
    const quint64 second = images->load(server.url(u"/f/a"_s).toString(), 128,
                                        [&called](const QImage&) { called = true; });
    QVERIFY(server.waitForRequest("GET", u"/f/a"_s));
    images->cancel(first);
    QCOMPARE(images->runningFetches(), 1); // the other still waits
    images->cancel(second);
    QCOMPARE(images->runningFetches(), 0);
    QTest::qWait(400);
    QVERIFY(!called);
    images->cancel(second); // twice is harmless
  }

  void loaderGoneBeforeReply()
  {
    TestServer server;
    QVERIFY(server.listen());
    server.reply("GET", u"/f/a"_s, picture(jpeg_).withDelay(100));
    FakeClock clock;
    auto images = loader(clock, freshFolder());
    bool called = false;
    images->load(server.url(u"/f/a"_s).toString(), 64, [&called](const QImage&) { called = true; });
    QVERIFY(server.waitForRequest("GET", u"/f/a"_s));
    images.reset();
    QTest::qWait(250);
    QVERIFY(!called);
  }
};

QTEST_GUILESS_MAIN(TestImages)
#include "tst_images.moc"
