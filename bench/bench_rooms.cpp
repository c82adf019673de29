// The chats list over 5,000 cached rooms, each figure a ratio of two things measured in the same
// run; medians over rounds.
//
//   rooms.list_ratio    opening the list: the rooms read from the cache, sorted and made into
//                       rows, to the first frame of RoomsList, over a raw SELECT of the same rows
//                       plus the first frame of a bare ListView of their names; target <= 2.5
//   rooms.update_ratio  one incoming message (a room's activity written to the cache): from the
//                       write to the frame with the moved row, over the same write shown by
//                       taking every row out and putting them back (what a model reset costs
//                       the view); target <= 0.5
//
// Every folder the program might write to points into a temporary one.

#include "base/preferences.h"
#include "base/qml_scope.h"
#include "bench_common.h"
#include "features/rooms/qml/rooms_model.h"
#include "shell/qml/app_main.h"
#include "store/app_db.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringListModel>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <vector>

using namespace quorel;
using namespace quorel::db;
using namespace Qt::StringLiterals;
using quorel::bench::median;
using quorel::bench::spinUntil;

namespace {

constexpr int kRooms = 5'000;
constexpr int kRounds = 11;
const QDateTime kStart(QDate(2026, 1, 1), QTime(8, 0));

RoomsCompanion roomRow(qint64 id)
{
  static const QStringList kinds{u"dm"_s, u"group"_s, u"channel"_s, u"dm"_s, u"secret"_s};
  const QString type = kinds.at(id % kinds.size());
  RoomsCompanion c;
  c.id = id;
  c.type = type;
  c.name = u"Room number %1"_s.arg(id);
  if (type == u"dm" || type == u"secret")
    c.peerName = std::optional<QString>(u"Person %1"_s.arg(id));
  c.lastMessageAt = std::optional<QDateTime>(kStart.addSecs(id * 61));
  c.preview = u"A last message of an ordinary length, number %1"_s.arg(id);
  c.previewAuthor = std::optional<qint64>(id % 7 + 2);
  c.previewAuthorName = u"Author %1"_s.arg(id % 7);
  c.unread = qint64(id % 5 == 0 ? id % 40 : 0);
  return c;
}

/// The raw read of the rooms the list shows: their ids and names.
QStringList rawNames(const QString& path)
{
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT id, type, name, peer_name, last_message_at, preview, unread FROM "
                     "rooms WHERE hidden = 0 AND feed_only = 0",
                     -1, &st, nullptr);
  QStringList names;
  while (sqlite3_step(st) == SQLITE_ROW)
    names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return names;
}

const char* kRoomsQml = "import QtQuick\n"
                        "import Quorel.Features.Rooms\n"
                        "RoomsList { width: 400; height: 760 }\n";
const char* kBareQml = "import QtQuick\n"
                       "ListView {\n"
                       "  width: 400; height: 760\n"
                       "  delegate: Text {\n"
                       "    required property string display\n"
                       "    width: 400; height: 70; text: display\n"
                       "  }\n"
                       "}\n";

std::unique_ptr<QQuickItem> make(QQmlEngine& engine, QQuickWindow& window, const char* qml)
{
  QQmlComponent component(&engine);
  component.setData(qml, QUrl());
  std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem*>(component.create()));
  if (!item) {
    std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
    std::exit(1);
  }
  item->setParentItem(window.contentItem());
  return item;
}

} // namespace

int main(int argc, char** argv)
{
  QTemporaryDir home;
  for (const char* folder : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
    qputenv(folder, QFile::encodeName(home.path()));
  initApplication();
  QGuiApplication app(argc, argv);
  QTemporaryDir dir;
  Scope scope;
  scope.override(sharedPrefsProvider,
                 std::make_unique<SharedPrefs>(PrefsStore::open(dir.filePath(u"p.json"_s))));
  scope.read(preferencesProvider).patch([](Preferences p) {
    p.language = u"en"_s;
    return p;
  });
  {
    AppDb db(u"rooms"_s, dir.path());
    QCoro::waitFor(db.transaction([](DbConnection& c) {
      for (int id = 1; id <= kRooms; ++id)
        c.insert(roomRow(id));
    }));
    QQmlEngine engine;
    attachScope(&engine, &scope);
    engine.addImportPath(u"qrc:/"_s);
    QQuickWindow window;
    window.resize(400, 760);
    window.show();
    spinUntil([&] { return window.isExposed(); });
    (void)rawNames(db.filePath()); // pages cached

    std::vector<double> lists, bares, listRatios;
    for (int round = 0; round < kRounds; ++round) {
      QElapsedTimer t;
      t.start();
      {
        auto view = make(engine, window, kRoomsQml);
        auto* model = view->findChild<RoomsModel*>();
        auto watch = db.watchRoomList();
        watch->subscribe(model, [model](const QList<Room>& r) { model->setRooms(r); });
        spinUntil([&] { return model->rowCount() == kRooms; });
        (void)window.grabWindow();
        lists.push_back(t.nsecsElapsed() / 1e9);
      }
      t.start();
      {
        QStringListModel names(rawNames(db.filePath()));
        auto view = make(engine, window, kBareQml);
        view->setProperty("model", QVariant::fromValue(&names));
        (void)window.grabWindow();
        bares.push_back(t.nsecsElapsed() / 1e9);
      }
      listRatios.push_back(lists.back() / bares.back());
    }
    std::printf("BENCH rooms.list_ms %.1f\n", median(lists) * 1e3);
    std::printf("BENCH rooms.list_bare_ms %.1f\n", median(bares) * 1e3);
    std::printf("BENCH rooms.list_ratio %.2f\n", median(listRatios));

    // One room gets a message: it moves to the top.
    auto view = make(engine, window, kRoomsQml);
    auto* model = view->findChild<RoomsModel*>();
    bool takeAll = false;
    auto watch = db.watchRoomList();
    watch->subscribe(model, [&](const QList<Room>& r) {
      if (takeAll)
        model->setRooms({});
      model->setRooms(r);
    });
    spinUntil([&] { return model->rowCount() == kRooms; });
    (void)window.grabWindow();
    std::vector<double> moves, resets, updateRatios;
    qint64 next = 1;
    const auto write = [&](bool all) {
      const qint64 id = 1 + (next * 37) % kRooms;
      const QDateTime at = kStart.addSecs(kRooms * 61 + next * 60);
      ++next;
      takeAll = all;
      QElapsedTimer t;
      t.start();
      QCoro::waitFor(db.patchRoom(id, RoomsCompanion{.lastMessageAt = std::optional(at)}));
      spinUntil([&] {
        return model->rowCount() == kRooms &&
               model->data(model->index(0), RoomsModel::RoomIdRole).toLongLong() == id;
      });
      (void)window.grabWindow();
      return t.nsecsElapsed() / 1e9;
    };
    for (int round = 0; round < kRounds; ++round) {
      moves.push_back(write(false));
      resets.push_back(write(true));
      updateRatios.push_back(moves.back() / resets.back());
    }
    std::printf("BENCH rooms.update_ms %.2f\n", median(moves) * 1e3);
    std::printf("BENCH rooms.update_reset_ms %.2f\n", median(resets) * 1e3);
    std::printf("BENCH rooms.update_ratio %.2f\n", median(updateRatios));
  }
  return 0;
}
