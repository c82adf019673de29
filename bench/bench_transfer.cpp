// Transfer benchmarks: files over the loopback server, each measured against a bare
// QNetworkAccessManager transfer of the same bytes in the same run, so the figures are ratios
// that survive a noisy machine.
//
//   upload.ratio     a 200 MiB file sent as a message's attachment through the resumable upload
//                    protocol (4 MiB chunks streamed from disk), in bytes per second, over
//                    bare QNetworkAccessManager PUTs of the same chunks; higher is better
//                    (target >= 0.5).
//   upload.ratio_one_put  the same over one bare PUT of the whole file (what chunking costs:
//                    each request on loopback costs some 25 ms of QNetworkAccessManager's own).
//   upload.peak_mib  growth of the process's peak resident memory during that upload, loopback
//                    server included; lower is better (target < 32).
//   postcomposer.upload_ratio  ten 2 MiB pictures that already carry their preview (so nothing
//                    is enriched) sent at once through ChatRepository::uploadAttachment, as the
//                    post composer sends its media, in seconds over ten bare multipart POSTs of
//                    the same files started together; lower is better (target <= 1.5).
//
// Each transfer has its own function and its own lines in main(); a new direction adds its
// pair the same way.

#include "base/clock.h"
#include "bench_common.h"
#include "chat/chat_repository.h"
#include "l10n/local_time.h"
#include "net/body_device.h"
#include "net/http_client.h"
#include "store/app_db.h"
#include "store/db_internal.h"
#include "support/worlds/chat_world.h"
#include "support/worlds/upload_world.h"
#include "test_server.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 MiB = 1024 * 1024;
constexpr qint64 kFileSize = 200 * MiB;
constexpr qint64 kRoom = 7;
/// The chunk size the loopback server names.
constexpr qint64 kChunk = 4 * MiB;

using bench::resetPeak;
using bench::spinUntil;
using bench::statusKiB;

/// A file of `size` bytes of a simple pattern.
bool writeFile(const QString& path, qint64 size)
{
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly))
    return false;
  QByteArray block(MiB, Qt::Uninitialized);
  for (qsizetype i = 0; i < block.size(); ++i)
    block[i] = char(i * 31 % 251);
  for (qint64 done = 0; done < size; done += block.size())
    f.write(block.constData(), std::min<qint64>(block.size(), size - done));
  return f.error() == QFile::NoError;
}

/// Seconds for one bare PUT of the file (QNetworkAccessManager reading the file itself).
double bareUpload(TestServer& server, const QString& path)
{
  server.route("PUT", u"/sink"_s, [](const TestRequest&) { return TestResponse::empty(204); });
  QNetworkAccessManager network;
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  QNetworkRequest request(server.url(u"/sink"_s));
  request.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
  QElapsedTimer timer;
  timer.start();
  QNetworkReply* reply = network.put(request, &file);
  spinUntil([&] { return reply->isFinished(); });
  const double seconds = timer.nsecsElapsed() / 1e9;
  if (reply->error() != QNetworkReply::NoError)
    std::fprintf(stderr, "bare upload failed: %s\n", qPrintable(reply->errorString()));
  delete reply;
  return seconds;
}

/// Seconds for the same bytes in the same requests as the upload protocol makes: one bare PUT
/// per chunk, QNetworkAccessManager reading each chunk from the file itself.
double bareChunks(TestServer& server, const QString& path, qint64 chunk)
{
  server.route("PUT", u"/sink"_s, [](const TestRequest&) { return TestResponse::empty(204); });
  QNetworkAccessManager network;
  auto file = std::make_shared<QFile>(path);
  file->open(QIODevice::ReadOnly);
  QElapsedTimer timer;
  timer.start();
  for (qint64 offset = 0; offset < kFileSize; offset += chunk) {
    QNetworkRequest request(server.url(u"/sink"_s));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
    auto* body = new BodyDevice;
    body->addFile(file, offset, std::min(chunk, kFileSize - offset));
    body->open(QIODevice::ReadOnly);
    QNetworkReply* reply = network.put(request, body);
    body->setParent(reply);
    spinUntil([&] { return reply->isFinished(); });
    delete reply;
  }
  return timer.nsecsElapsed() / 1e9;
}

struct UploadRun
{
  double seconds = 0;
  double peakMiB = 0;
};

/// A message with the file as its attachment, through the repository.
UploadRun repositoryUpload(TestServer& server, const QString& path, const QString& folder)
{
  ChatWorld world(server);
  world.addRoom({{"id", kRoom}});
  UploadWorld uploads(server);
  uploads.keepBytes = false;
  uploads.chunk = kChunk;
  SystemClock clock;
  HttpClient api(clock, {.baseUrl = server.baseUrl().toString() + u"/api/v1"_s});
  auto repo = std::make_unique<ChatRepository>(
      std::make_unique<db::AppDb>(u"bench"_s, folder), api,
      server.baseUrl().toString(QUrl::StripTrailingSlash),
      []() -> QCoro::Task<std::optional<QString>> { co_return u"tok"_s; }, 1, clock);

  const Upload file{.name = u"big.bin"_s, .path = path, .mime = u"application/octet-stream"_s};
  const SendOptions options{.files = {file}};
  bool done = false;
  resetPeak();
  const qint64 before = statusKiB("VmRSS");
  QElapsedTimer timer;
  timer.start();
  [](ChatRepository& r, SendOptions o, bool& finished) -> QCoro::Task<> {
    co_await r.send(kRoom, u"bench"_s, u"Me"_s, std::move(o));
    finished = true;
  }(*repo, options, done);
  spinUntil([&] { return done; });
  UploadRun run{timer.nsecsElapsed() / 1e9, (statusKiB("VmHWM") - before) / 1024.0};
  if (world.messages(kRoom).isEmpty())
    std::fprintf(stderr, "the benchmark's message did not arrive\n");
  repo.reset();
  db::detail::waitForAbandonedWorkers(10'000);
  server.clearRoutes();
  return run;
}

constexpr int kPictures = 10;
constexpr qint64 kPictureSize = 2 * MiB;

/// Seconds for ten bare multipart POSTs of the pictures, started together.
double bareAttachments(TestServer& server, const QStringList& paths)
{
  // The sink reads the form as the upload world does, so the server's share is the same.
  server.route("POST", u"/sink"_s, [](const TestRequest& r) {
    const qsizetype size = formParts(r).value(u"file"_s).size();
    return TestResponse::json(200, QJsonObject{{"id", 1}, {"size", size}});
  });
  QNetworkAccessManager network;
  QList<QNetworkReply*> replies;
  QElapsedTimer timer;
  timer.start();
  for (const QString& path : paths) {
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentTypeHeader, "image/jpeg");
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   R"(form-data; name="file"; filename="p.jpg")");
    auto* file = new QFile(path, form);
    file->open(QIODevice::ReadOnly);
    part.setBodyDevice(file);
    form->append(part);
    QNetworkReply* reply = network.post(QNetworkRequest(server.url(u"/sink"_s)), form);
    form->setParent(reply);
    replies << reply;
  }
  spinUntil([&] {
    return std::all_of(replies.cbegin(), replies.cend(), [](auto* r) { return r->isFinished(); });
  });
  const double seconds = timer.nsecsElapsed() / 1e9;
  qDeleteAll(replies);
  server.clearRoutes();
  return seconds;
}

/// Seconds for the same pictures sent at once through the repository's stand-alone upload.
double composerAttachments(TestServer& server, const QStringList& paths, const QString& folder)
{
  ChatWorld world(server);
  UploadWorld uploads(server);
  uploads.keepBytes = false;
  SystemClock clock;
  HttpClient api(clock, {.baseUrl = server.baseUrl().toString() + u"/api/v1"_s});
  auto repo = std::make_unique<ChatRepository>(
      std::make_unique<db::AppDb>(u"bench-composer"_s, folder), api,
      server.baseUrl().toString(QUrl::StripTrailingSlash),
      []() -> QCoro::Task<std::optional<QString>> { co_return u"tok"_s; }, 1, clock);
  int done = 0;
  QObject owner;
  QElapsedTimer timer;
  timer.start();
  for (const QString& path : paths) {
    Upload file{.name = u"p.jpg"_s, .path = path, .mime = u"image/jpeg"_s};
    file.preview = u"data:image/jpeg;base64,AA=="_s;
    file.width = 1600;
    file.height = 1200;
    [](ChatRepository& r, Upload f, QObject* o, int& finished) -> QCoro::Task<> {
      try {
        std::function<void(double)> progress = [](double) {};
        QPointer<QObject> holder(o);
        co_await r.uploadAttachment(std::move(f), std::move(progress), std::move(holder));
      } catch (const std::exception& e) {
        std::fprintf(stderr, "an attachment failed: %s\n", e.what());
      }
      ++finished;
    }(*repo, file, &owner, done);
  }
  spinUntil([&] { return done == int(paths.size()); });
  const double seconds = timer.nsecsElapsed() / 1e9;
  repo.reset();
  db::detail::waitForAbandonedWorkers(10'000);
  server.clearRoutes();
  return seconds;
}

} // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  cacheLocalTimeZone();
  QTemporaryDir dir;
  const QString path = dir.filePath(u"transfer.bin"_s);
  if (!writeFile(path, kFileSize)) {
    std::printf("BENCH upload.ratio 0\n");
    return 0;
  }

  TestServer server;
  server.setLogBodyLimit(64 * 1024);
  if (!server.listen())
    return 0;

  // Ours first: the bare PUT makes the server hold the whole body, which would mask our peak.
  const UploadRun ours = repositoryUpload(server, path, dir.path());
  const double chunks = bareChunks(server, path, kChunk);
  const double single = bareUpload(server, path);
  const auto ratio = [&](double bare) { return ours.seconds > 0 ? bare / ours.seconds : 0.0; };
  std::printf("BENCH upload.ratio %.3f\n", ratio(chunks));
  std::printf("BENCH upload.ratio_one_put %.3f\n", ratio(single));
  std::printf("BENCH upload.peak_mib %.1f\n", ours.peakMiB);
  std::printf("BENCH upload.mib_per_s %.1f\n", kFileSize / MiB / std::max(ours.seconds, 1e-9));

  QStringList pictures;
  for (int i = 0; i < kPictures; ++i) {
    pictures << dir.filePath(u"picture-%1.jpg"_s.arg(i));
    writeFile(pictures.last(), kPictureSize);
  }
  const double composer = composerAttachments(server, pictures, dir.path());
  const double bare = bareAttachments(server, pictures);
  std::printf("BENCH postcomposer.upload_ratio %.3f\n", bare > 0 ? composer / bare : 0.0);
  return 0;
}
