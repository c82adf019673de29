// Start-up and memory of the main window on the home screen.
//
//   start.home_ratio        cold start (process start to the first frame) of a window showing
//                           the home screen over an account cache of 1,000 rooms, over the
//                           cold start of an empty Qt Quick window; medians of 5 runs each.
//   mem.home_over_floor_mib resident memory of that window idle on the home screen with 5,000
//                           cached rooms, minus that of the empty Qt Quick window measured the
//                           same way, in MiB.
//
// Every figure is taken in a fresh child process (this program run with "--child"), so each
// start is cold for the process (not for the disk cache). The child prints "frame" at its
// first frame, then, after a second of idling, "rss <kB>".

#include "account/account_slot.h"
#include "account/total_unread.h"
#include "base/prefs_store.h"
#include "base/qml_scope.h"
#include "base/scope.h"
#include "shell/qml/app_main.h"
#include "store/app_db.h"
#include "store/db_internal.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace quorel;

namespace {

constexpr int kRuns = 5;

qint64 residentKiB()
{
  QFile status(u"/proc/self/status"_s);
  if (!status.open(QIODevice::ReadOnly))
    return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').value(0).toLongLong();
  }
  return 0;
}

const char* const kEmptyQml = "import QtQuick\n"
                              "Window { width: 1100; height: 720; visible: true }\n";

const char* const kHomeQml = "import QtQuick\n"
                             "import Quorel.Ui\n"
                             "import Quorel.Features.Home\n"
                             "Window {\n"
                             "  width: 1100; height: 720; visible: true\n"
                             "  color: Theme.tokens.background\n"
                             "  HomeScreen { anchors.fill: parent }\n"
                             "}\n";

/// The child: shows one window, reports its first frame and its idle memory.
int runChild(int argc, char** argv, bool home, const QString& folder)
{
  initApplication();
  QGuiApplication app(argc, argv);
  Scope scope;
  std::unique_ptr<db::AppDb> database;
  if (home) {
    scope.override(sharedPrefsProvider,
                   std::make_unique<SharedPrefs>(PrefsStore::open(folder + u"/prefs.json"_s)));
    database = std::make_unique<db::AppDb>(u"account"_s, folder);
    scope.read(accountSlotProvider).set(database.get(), nullptr);
  }
  {
    QQmlApplicationEngine engine;
    attachScope(&engine, &scope);
    engine.addImportPath(u"qrc:/"_s);
    engine.loadData(home ? kHomeQml : kEmptyQml);
    auto* window = engine.rootObjects().isEmpty()
                       ? nullptr
                       : qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    if (!window)
      return 1;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &app,
        [&app] {
          std::printf("frame\n");
          std::fflush(stdout);
          QTimer::singleShot(1000, &app, [] {
            std::printf("rss %lld\n", static_cast<long long>(residentKiB()));
            std::fflush(stdout);
            QCoreApplication::quit();
          });
        },
        Qt::SingleShotConnection);
    app.exec();
  }
  database.reset();
  db::detail::waitForAbandonedWorkers(10000);
  return 0;
}

struct ChildFigures
{
  double startMs = 0;
  qint64 rssKiB = 0;
};

ChildFigures runOnce(const QString& program, const QStringList& arguments)
{
  QProcess child;
  QElapsedTimer timer;
  timer.start();
  child.start(program, arguments);
  ChildFigures figures;
  QByteArray out;
  while (child.state() != QProcess::NotRunning || child.bytesAvailable() > 0) {
    child.waitForReadyRead(100);
    out += child.readAllStandardOutput();
    if (figures.startMs == 0 && out.contains("frame\n"))
      figures.startMs = double(timer.nsecsElapsed()) / 1e6;
    if (out.contains("rss "))
      break;
    if (timer.elapsed() > 60000)
      break;
  }
  child.waitForFinished(30000);
  out += child.readAllStandardOutput();
  const int at = out.indexOf("rss ");
  if (at >= 0)
    figures.rssKiB = out.mid(at + 4).split('\n').value(0).trimmed().toLongLong();
  return figures;
}

double median(QList<double> values)
{
  if (values.isEmpty())
    return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

/// An account cache of `count` rooms in `folder` ("account.sqlite").
void fillRooms(const QString& folder, int count)
{
  QFile::remove(folder + u"/account.sqlite"_s);
  db::AppDb database(u"account"_s, folder);
  auto fill = [count](db::DbConnection& c) {
    for (int i = 1; i <= count; ++i) {
      c.insert(db::RoomsCompanion{.id = i,
                                  .type = i % 5 == 0 ? u"dm"_s : u"group"_s,
                                  .name = u"Room number %1"_s.arg(i),
                                  .unread = i % 7});
    }
  };
  auto task = database.transaction(fill);
  QCoro::waitFor(task);
}

} // namespace

int main(int argc, char** argv)
{
  if (argc >= 4 && qstrcmp(argv[1], "--child") == 0) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    return runChild(argc, argv, qstrcmp(argv[2], "home") == 0, QString::fromLocal8Bit(argv[3]));
  }

  initApplication();
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  const QString program = QCoreApplication::applicationFilePath();
  const QStringList empty{u"--child"_s, u"empty"_s, dir.path()};
  const QStringList home{u"--child"_s, u"home"_s, dir.path()};

  fillRooms(dir.path(), 1000);
  QList<double> emptyStarts, homeStarts;
  runOnce(program, empty); // warms the disk cache for both
  runOnce(program, home);
  for (int i = 0; i < kRuns; ++i) {
    emptyStarts << runOnce(program, empty).startMs;
    homeStarts << runOnce(program, home).startMs;
  }
  const double emptyMs = median(emptyStarts), homeMs = median(homeStarts);
  std::printf("BENCH start.empty_ms %.1f\n", emptyMs);
  std::printf("BENCH start.home_ms %.1f\n", homeMs);
  std::printf("BENCH start.home_ratio %.2f\n", emptyMs > 0 ? homeMs / emptyMs : 0.0);
  std::fflush(stdout);

  fillRooms(dir.path(), 5000);
  QList<double> emptyRss, homeRss;
  for (int i = 0; i < 3; ++i) {
    emptyRss << double(runOnce(program, empty).rssKiB);
    homeRss << double(runOnce(program, home).rssKiB);
  }
  const double floorMiB = median(emptyRss) / 1024, homeMiB = median(homeRss) / 1024;
  std::printf("BENCH mem.empty_mib %.1f\n", floorMiB);
  std::printf("BENCH mem.home_mib %.1f\n", homeMiB);
  std::printf("BENCH mem.home_over_floor_mib %.1f\n", homeMiB - floorMiB);
  std::fflush(stdout);
  db::detail::waitForAbandonedWorkers(30000);
  return 0;
}
