// A chat's bot tabs in the real web engine, over the loopback server's MiniAppWorld.
//
// roomtabs.reshow_ratio: showing a tab opened before again, from the messages, until the next
// frame is drawn, against opening a tab the first time until the first frame drawn after its
// page said it was ready (its session, page and web view made, its address loaded), in the same
// run (medians of seven first openings, one tab each, and of 40 showings again; target at most
// 0.1: an opened tab's page stays alive and is only moved into view). roomtabs.frame_ms: a
// frame of the messages with nothing changed, the floor of a showing again.
//
// A web engine that cannot start here (no GPU process, a display it does not take) would leave
// the run waiting for ever: a watchdog ends the program after two minutes, printing nothing
// and exiting 0, so `make bench` goes on with the next program.

#include "await.h"
#include "bench_common.h"
#include "features/chat/chat_on_screen.h"
#include "features/miniapps/qml/mini_app_page_model.h"
#include "platform/web/web_engine.h"
#include "shell/qml/app_main.h"
#include "support/signed_in_window.h"
#include "support/worlds/mini_app_world.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

constexpr qint64 kRoom = 7;
constexpr int kTabs = 7;
constexpr int kReshows = 40;
constexpr auto kWatchdog = std::chrono::minutes(2);

/// The page of a tab's session in the chat, once its slot holds one.
MiniAppPageModel* pageOf(const ChatOnScreen& chat, qint64 bot)
{
  QQuickItem* slot = chat.item(u"room-tab-page-%1"_s.arg(bot));
  if (!slot)
    return nullptr;
  for (QQuickItem* child : slot->childItems()) {
    if (child->objectName().startsWith(u"room-tab-app-"_s))
      return child->property("page").value<MiniAppPageModel*>();
  }
  return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
  // Chromium's sandbox does not start for root; only the suite's runs turn it off.
  if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
    std::printf("bench_room_tabs: left out as root without QTWEBENGINE_DISABLE_SANDBOX=1\n");
    return 0;
  }
  std::thread([] {
    std::this_thread::sleep_for(kWatchdog);
    std::fflush(stdout);
    _exit(0);
  }).detach();

  QTemporaryDir home;
  for (const char* folder : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
    qputenv(folder, QFile::encodeName(home.path()));
  initWebEngine();
  initApplication();
  QGuiApplication app(argc, argv);
  SignedInWindow w({.openers = true});
  MiniAppWorld apps(w.server);

  w.world.addRoom({{"id", kRoom}, {"type", "group"}, {"name", "Family"}});
  w.world.pushMessage(kRoom, {{"author_id", 2}, {"author_name", "Sara"}, {"body", "At ten?"}});
  QJsonArray tabs;
  for (int i = 0; i < kTabs; ++i) {
    const qint64 bot = 11 + i;
    const QString path = u"/tab/%1.html"_s.arg(bot);
    w.server.route("GET", path, [i](const TestRequest&) {
      return TestResponse::text(
          200,
          u"<!doctype html><html><body style='margin:24px;font:18px sans-serif'><h1>Tab %1</h1>"
          u"<ul>"_s.arg(i) +
              u"<li>a row of the tab</li>"_s.repeated(40) +
              u"</ul><script>window.addEventListener('load', () => "
              u"window.TelegramWebviewProxy && "
              u"TelegramWebviewProxy.postEvent('web_app_ready'));</script></body></html>"_s,
          "text/html; charset=utf-8");
    });
    tabs.append(QJsonObject{{"bot_id", bot},
                            {"url", w.base() + path},
                            {"title", u"Tab %1"_s.arg(i)},
                            {"icon", "calendar"},
                            {"name", u"Bot %1"_s.arg(i)},
                            {"hidden", false},
                            {"custom_title", ""},
                            {"bot_title", u"Tab %1"_s.arg(i)}});
  }
  apps.setTabs(kRoom, tabs, true);
  ChatRepository* repo = w.repo();
  bench::spinUntil([&] { return repo && await(repo->db().room(kRoom)).has_value(); });

  ChatOnScreen chat(w, kRoom, QSize(700, 720));
  QObject* roomTabs = nullptr;
  bench::spinUntil([&] {
    QQuickItem* view = chat.item(u"chatView"_s);
    roomTabs = view ? view->property("roomTabs").value<QObject*>() : nullptr;
    return roomTabs && roomTabs->property("count").toInt() == kTabs;
  });
  int frames = 0;
  QObject::connect(&chat.window, &QQuickWindow::frameSwapped, &chat.window,
                   [&frames] { ++frames; });
  const auto show = [&](qint64 bot) {
    QMetaObject::invokeMethod(roomTabs, "show", Q_ARG(double, double(bot)));
  };
  // The messages again, drawn.
  const auto toMessages = [&] {
    show(0);
    const int seen = frames;
    chat.window.update();
    bench::spinUntil([&] { return frames > seen; });
  };

  // Each tab opened the first time: until the first frame after its page was ready.
  std::vector<double> first_ms;
  for (int i = 0; i < kTabs; ++i) {
    const qint64 bot = 11 + i;
    QElapsedTimer timer;
    timer.start();
    show(bot);
    bench::spinUntil([&] {
      const MiniAppPageModel* page = pageOf(chat, bot);
      return page && page->ready();
    });
    const int seen = frames;
    chat.window.update();
    bench::spinUntil([&] { return frames > seen; });
    first_ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    toMessages();
  }

  // An opened tab again, from the messages: until the next frame.
  std::vector<double> again_ms;
  for (int k = 0; k < kReshows; ++k) {
    const qint64 bot = 11 + k % kTabs;
    const int seen = frames;
    QElapsedTimer timer;
    timer.start();
    show(bot);
    bench::spinUntil([&] { return frames > seen; });
    again_ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    toMessages();
  }

  // The floor: a frame of the messages with nothing changed.
  std::vector<double> frame_ms;
  for (int k = 0; k < kReshows; ++k) {
    const int seen = frames;
    QElapsedTimer timer;
    timer.start();
    chat.window.update();
    bench::spinUntil([&] { return frames > seen; });
    frame_ms.push_back(double(timer.nsecsElapsed()) / 1e6);
  }

  const double first = bench::median(first_ms);
  const double again = bench::median(again_ms);
  std::printf("BENCH roomtabs.first_show_ms %.2f\n", first);
  std::printf("BENCH roomtabs.reshow_ms %.2f\n", again);
  std::printf("BENCH roomtabs.frame_ms %.2f\n", bench::median(frame_ms));
  std::printf("BENCH roomtabs.reshow_ratio %.3f\n", again / first);
  std::fflush(stdout);
  // The web engine's processes end with the program, not with a long teardown of the views.
  _exit(0);
}
