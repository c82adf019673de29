// A 200 MiB download over loopback through the downloads service, as a ratio to a bare
// QNetworkAccessManager transfer of the same bytes into a file in the same run:
//   BENCH download.ratio <throughput of Downloads / throughput of the bare transfer>
//   BENCH download.peak_mib <growth of the peak resident memory during the service's download>
// The server streams from its own thread, so both clients meet the same sender.

#include "base/clock.h"
#include "bench_common.h"
#include "media/downloads/downloads.h"
#include "shell/save_outcomes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace quorel;
using quorel::bench::resetPeak;
using quorel::bench::statusKiB;

namespace {

constexpr qint64 kSize = 200LL * 1024 * 1024;

/// Answers every request with kSize bytes, written as the socket drains.
class StreamServer : public QTcpServer
{
public:
  QByteArray chunk = QByteArray(256 * 1024, 'q');

protected:
  void incomingConnection(qintptr handle) override
  {
    auto* socket = new QTcpSocket(this);
    socket->setSocketDescriptor(handle);
    auto* head = new QByteArray;
    auto* left = new qint64(-1);
    auto pump = [socket, left, this] {
      while (*left > 0 && socket->bytesToWrite() < 4 * chunk.size()) {
        const qint64 n = std::min<qint64>(*left, chunk.size());
        socket->write(chunk.constData(), n);
        *left -= n;
      }
    };
    connect(socket, &QTcpSocket::readyRead, socket, [socket, head, left, pump] {
      head->append(socket->readAll());
      if (*left < 0 && head->contains("\r\n\r\n")) {
        *left = kSize;
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                      "Content-Length: " +
                      QByteArray::number(kSize) + "\r\n\r\n");
        pump();
      }
    });
    connect(socket, &QTcpSocket::bytesWritten, socket, pump);
    connect(socket, &QTcpSocket::disconnected, socket, [socket, head, left] {
      delete head;
      delete left;
      socket->deleteLater();
    });
  }
};

class Dismiss : public DownloadHandoff
{
public:
  QCoro::Task<SaveChoice> chooseSavePath(QString) override
  {
    co_return SaveChoice{SaveChoice::Kind::dismissed, {}};
  }
  QCoro::Task<bool> confirmOpenProgram(QString) override { co_return false; }
  bool openFile(const QString&) override { return false; }
};

double bare(const QUrl& url, const QString& path)
{
  QNetworkAccessManager network;
  QFile file(path);
  file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  QElapsedTimer timer;
  timer.start();
  QNetworkReply* reply = network.get(QNetworkRequest(url));
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::readyRead, [&] { file.write(reply->readAll()); });
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  loop.exec();
  file.write(reply->readAll());
  file.close();
  const double seconds = timer.nsecsElapsed() / 1e9;
  reply->deleteLater();
  return file.size() == kSize ? kSize / seconds : 0;
}

double service(const QUrl& url, const QString& folder, double* peakMiB)
{
  resetPeak();
  const qint64 before = statusKiB("VmHWM");
  SystemClock clock;
  SaveOutcomes outcomes;
  Dismiss handoff;
  Downloads downloads(clock, outcomes, handoff, DownloadFolders{folder, {}});
  QElapsedTimer timer;
  timer.start();
  QEventLoop loop;
  bool done = false;
  auto run = [&]() -> QCoro::Task<> {
    auto starting = downloads.start(u"bench"_s, url.toString(), u"big.bin"_s);
    co_await starting;
    done = true;
    loop.quit();
  };
  auto task = run();
  if (!done)
    loop.exec();
  const double seconds = timer.nsecsElapsed() / 1e9;
  *peakMiB = std::max(*peakMiB, (statusKiB("VmHWM") - before) / 1024.0);
  const auto entry = downloads.entry(u"bench"_s);
  return entry && entry->state == DownloadState::done && entry->received == kSize ? kSize / seconds
                                                                                  : 0;
}

} // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  QThread serverThread;
  StreamServer server;
  server.listen(QHostAddress::LocalHost);
  server.moveToThread(&serverThread);
  serverThread.start();
  const QUrl url(u"http://127.0.0.1:%1/file"_s.arg(server.serverPort()));

  // Ours first, while the heap is fresh: a bare transfer lets Qt buffer hundreds of MiB, which
  // the process keeps and which would hide our own peak. Then the better of two runs each.
  double peakMiB = 0;
  double serviceRate = service(url, dir.filePath(u"d0"_s), &peakMiB);
  double bareRate = 0;
  for (int i = 0; i < 2; ++i) {
    bareRate = std::max(bareRate, bare(url, dir.filePath(u"bare"_s)));
    QFile::remove(dir.filePath(u"bare"_s));
  }
  double ignored = 0;
  serviceRate = std::max(serviceRate, service(url, dir.filePath(u"d1"_s), &ignored));
  std::printf("BENCH download.bare_mib_s %.1f\n", bareRate / (1024 * 1024));
  std::printf("BENCH download.mib_s %.1f\n", serviceRate / (1024 * 1024));
  std::printf("BENCH download.ratio %.2f\n", bareRate > 0 ? serviceRate / bareRate : 0.0);
  std::printf("BENCH download.peak_mib %.1f\n", peakMiB);
  QMetaObject::invokeMethod(
      &server, [&] { server.close(); }, Qt::BlockingQueuedConnection);
  serverThread.quit();
  serverThread.wait();
  return 0;
}
