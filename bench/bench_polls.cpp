// Poll benchmark over the loopback server, measured against a bare GET of the same poll in the
// same run, so the figure is a ratio that survives a noisy machine.
//
//   poll.burst_ratio  a burst of 50 "poll" frames over the websocket until the poll's state
//                     holds the server's last copy (one GET in flight at a time, one more for
//                     the frames that came meanwhile), over one bare QNetworkAccessManager GET
//                     of the poll with its JSON parsed; lower is better (target <= 3).
//
// And the poll card as a bubble makes it, the poll already at hand (another card shows it):
//
//   poll.card_1000_ms  making a card of a poll of 1,000 answers and drawing its frame (target
//                      <= 3 × poll.card_6_ms)
//   poll.card_5000_ms  the same for 5,000 answers
//   poll.card_6_ms     the same for 6 answers

#include "base/clock.h"
#include "base/preferences.h"
#include "base/qml_scope.h"
#include "bench_common.h"
#include "chat/chat_repository.h"
#include "chat/poll_state.h"
#include "net/http_client.h"
#include "shell/qml/app_main.h"
#include "store/app_db.h"
#include "support/signed_in_window.h"
#include "support/worlds/chat_world.h"
#include "test_server.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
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
constexpr int kCardRounds = 9;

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

/// A poll of `answers` answers with results shown.
QJsonObject pollOf(int answers)
{
  QJsonArray options;
  for (int i = 0; i < answers; ++i)
    options.append(QJsonObject{{"text", u"Answer number %1"_s.arg(i + 1)}, {"votes", i % 7}});
  return {{"question", "Which one?"},
          {"options", options},
          {"my_votes", QJsonArray{0}},
          {"show_results", true},
          {"voters", answers}};
}

const char* const kCard = "import QtQuick\nimport Quorel.Features.Polls\n"
                          "PollCard { width: 300 }\n";

/// Milliseconds to make a card of poll `id` (already fetched) and draw it, median of rounds.
double cardMs(QQmlComponent& component, QQuickWindow& window, qint64 id)
{
  // A card that keeps the poll at hand for the ones measured.
  std::unique_ptr<QObject> keeper(component.createWithInitialProperties({{u"pollId"_s, id}}));
  spinUntil([&] {
    return keeper->property("model").value<QObject*>()->property("state").toString() == u"ready";
  });
  std::vector<double> times;
  for (int r = 0; r < kCardRounds; ++r) {
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QObject> card(component.createWithInitialProperties({{u"pollId"_s, id}}));
    qobject_cast<QQuickItem*>(card.get())->setParentItem(window.contentItem());
    (void)window.grabWindow();
    times.push_back(double(timer.nsecsElapsed()) / 1e6);
    card.reset();
    (void)window.grabWindow();
  }
  return median(times);
}

} // namespace

int main(int argc, char** argv)
{
  QTemporaryDir home;
  for (const char* folder : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
    qputenv(folder, QFile::encodeName(home.path()));
  initApplication();
  QGuiApplication app(argc, argv);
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
  std::fflush(stdout);

  {
    test::SignedInWindow w;
    w.scope.read(preferencesProvider).patch([](Preferences p) {
      p.theme = ThemeChoice::light;
      p.language = u"en"_s;
      return p;
    });
    for (const int answers : {6, 1000, 5000})
      w.server.route("GET", u"/api/v1/polls/%1"_s.arg(answers), [answers](const TestRequest&) {
        return TestResponse::json(200, pollOf(answers));
      });
    (void)w.repo();
    QQmlEngine engine;
    attachScope(&engine, &w.scope);
    engine.addImportPath(u"qrc:/"_s);
    QQmlComponent component(&engine);
    component.setData(kCard, QUrl());
    if (!component.isReady()) {
      std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
      return 1;
    }
    QQuickWindow window;
    window.resize(340, 1200);
    window.show();
    spinUntil([&] { return window.isExposed(); });
    (void)cardMs(component, window, 6); // warm-up: types, fonts, glyphs
    for (const int answers : {6, 1000, 5000})
      std::printf("BENCH poll.card_%d_ms %.2f\n", answers, cardMs(component, window, answers));
  }
  return 0;
}
