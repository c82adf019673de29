// Poll benchmark over the loopback server, measured against a bare GET of the same poll in the
// same run, so the figure is a ratio that survives a noisy machine.
//
//   poll.burst_ratio  a burst of 50 "poll" frames over the websocket until the poll's state
//                     holds the server's last copy (one GET in flight at a time, one more for
//                     the frames that came meanwhile), over one bare QNetworkAccessManager GET
//                     of the poll with its JSON parsed; lower is better (target <= 3).

#include "base/clock.h"
#include "bench_common.h"
#include "chat/chat_repository.h"
#include "chat/poll_state.h"
#include "net/http_client.h"
#include "store/app_db.h"
#include "support/worlds/chat_world.h"
#include "test_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;
using quorel::bench::median;
using quorel::bench::spinUntil;

namespace {

constexpr int kFrames = 50;
constexpr int kRounds = 15;
constexpr qint64 kPoll = 7;

QJsonObject pollCopy(int version)
{
  QJsonArray options;
  for (int i = 0; i < 6; ++i)
    options.append(QJsonObject{{"text", u"Answer number %1"_s.arg(i)}, {"votes", version + i}});
  return {{"question", "Where shall we have lunch on Thursday?"},
          {"options", options},
          {"my_votes", QJsonArray{0}},
          {"show_results", true},
          {"voters", version},
          {"version", version}};
}

} // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  QTemporaryDir folder;
  TestServer server;
  ChatWorld world(server);
  server.listen();
  int version = 0;
  server.route("GET", u"/api/v1/polls/7"_s, [&version](const TestRequest&) {
    return TestResponse::json(200, pollCopy(++version));
  });
  const QString base = server.baseUrl().toString(QUrl::StripTrailingSlash);
  SystemClock clock;
  HttpClient api(clock, HttpClient::Settings{.baseUrl = base + u"/api/v1"_s});
  ChatRepository repo(
      std::make_unique<db::AppDb>(u"polls"_s, folder.path()), api, base,
      []() -> QCoro::Task<std::optional<QString>> { co_return u"token"_s; }, 1, clock);
  repo.start();
  spinUntil([&] { return repo.handledJobs() >= 1; });

  PollState poll(&repo, kPoll);
  spinUntil([&] { return poll.hasValue(); });

  std::vector<double> burst, bare;
  for (int r = 0; r < kRounds; ++r) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kFrames; ++i)
      server.sendFrame({{"t", "poll"}, {"poll", kPoll}});
    // Done when the server has seen no new GET for the copy shown and none is in flight: the
    // copy shown is the last one it gave.
    spinUntil([&] {
      return poll.value().value("version").toInt() == version && api.runningCount() == 0 &&
             server.requestsTo("GET", u"/api/v1/polls/7"_s).size() >= qsizetype(2 + 2 * r);
    });
    burst.push_back(double(timer.nsecsElapsed()) / 1e9);

    QNetworkAccessManager network;
    QElapsedTimer one;
    one.start();
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(base + u"/api/v1/polls/7"_s)));
    bool done = false;
    QObject::connect(reply, &QNetworkReply::finished, reply, [&] {
      (void)QJsonDocument::fromJson(reply->readAll());
      done = true;
      reply->deleteLater();
    });
    spinUntil([&] { return done; });
    bare.push_back(double(one.nsecsElapsed()) / 1e9);
  }
  std::printf("BENCH poll.burst_ratio %.3f\n", median(burst) / median(bare));
  return 0;
}
