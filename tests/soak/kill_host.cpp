// A small program around the real chat repository, for tests that kill it mid-way:
//
//   quorel-kill-host <cache folder> <server address> send <count>
//     starts, waits for room 7 in the cache, writes <count> messages with a file each into it,
//     one after the other, and prints
//     "sent <n>" after each; exits 0 when all went.
//   quorel-kill-host <cache folder> <server address> resume
//     starts as the application does after a restart (realtime link, resync, outbox) and exits
//     0 once no local message is left, 3 when some are still there after 20 seconds.
//
// The account's token is "kill.1"; the cache is <cache folder>/account.sqlite.

#include "base/clock.h"
#include "chat/chat_repository.h"
#include "net/http_client.h"
#include "store/app_db.h"
#include "store/db_internal.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace quorel;

namespace {

void say(const QString& line)
{
  std::fputs(qPrintable(line + u'\n'), stdout);
  std::fflush(stdout);
}

QCoro::Task<> pause(int ms)
{
  co_await QCoro::sleepFor(std::chrono::milliseconds(ms));
}

QCoro::Task<int> sendAll(ChatRepository& repo, int count)
{
  // Signed in and synced first, as the application is when the user writes.
  repo.start();
  while (!(co_await repo.db().room(7)))
    co_await pause(20);
  for (int n = 1; n <= count; ++n) {
    say(u"writing %1"_s.arg(n));
    SendOptions options;
    options.files = {Upload{.name = u"k%1.bin"_s.arg(n),
                            .bytes = QByteArray(20'000, char('a' + n)),
                            .mime = u"application/octet-stream"_s}};
    co_await repo.send(7, u"k#%1"_s.arg(n), u"Me"_s, std::move(options));
    say(u"sent %1"_s.arg(n));
  }
  co_return 0;
}

QCoro::Task<int> resume(ChatRepository& repo, Clock& clock)
{
  repo.start();
  const qint64 until = clock.monotonicMs() + 20'000;
  while (clock.monotonicMs() < until) {
    const QList<db::Message> locals = co_await repo.db().messages().select({u"\"seq\" < 0"_s, {}});
    if (locals.isEmpty()) {
      say(u"settled"_s);
      co_return 0;
    }
    co_await pause(100);
  }
  co_return 3;
}

} // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 4)
    return 2;
  const QString folder = args.at(1);
  const QString server = args.at(2);
  const QString mode = args.at(3);

  SystemClock clock;
  HttpClient api(clock, HttpClient::Settings{.baseUrl = server + u"/api/v1"_s});
  auto repo = std::make_unique<ChatRepository>(
      std::make_unique<db::AppDb>(u"account"_s, folder), api, server,
      []() -> QCoro::Task<std::optional<QString>> { co_return u"kill.1"_s; }, 1, clock);

  int code = 1;
  QTimer::singleShot(0, &app, [&] {
    [](ChatRepository& repo, Clock& clock, QString mode, int count, int& code) -> QCoro::Task<> {
      try {
        code = mode == u"send" ? co_await sendAll(repo, count) : co_await resume(repo, clock);
      } catch (const std::exception& e) {
        say(u"failed: "_s + QString::fromUtf8(e.what()));
        code = 4;
      } catch (...) {
        say(u"failed"_s);
        code = 4;
      }
      QCoreApplication::exit(code);
    }(*repo, clock, mode, args.size() > 4 ? args.at(4).toInt() : 1, code);
  });
  const int exit = app.exec();
  repo.reset();
  db::detail::waitForAbandonedWorkers(10'000);
  return exit;
}
