// Global search, each figure a ratio of two things measured in the same run; medians over
// rounds.
//
//   search.local_ratio   one keystroke's local work: matching 5,000 stored rooms (shown name,
//                        public name, peer's public name) and building the result sections,
//                        over a bare lower-case substring scan of the same rooms' names;
//                        target <= 3
//   search.settle_ratio  typing in bursts while the server answers older queries last: from
//                        the last key to the final results on screen (and the busy line gone),
//                        over the same query typed once after a pause with the same server
//                        delay; target <= 1.1
//   search.stale_shown   answers of an older query that reached the screen after its last
//                        key; must be 0
//
// The pause after typing runs on the window's clock, moved by hand: both sides skip it alike.

#include "bench_common.h"
#include "features/search/search_rules.h"
#include "features/search/search_tab.h"
#include "l10n/s.h"
#include "support/signed_in_window.h"
#include "support/worlds/directory_world.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStandardPaths>

#include <cstdio>
#include <vector>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;
using quorel::bench::median;
using quorel::bench::spinUntil;

namespace {

constexpr int kRooms = 5'000;

QList<db::Room> storedRooms()
{
  static const QStringList kinds{u"dm"_s, u"group"_s, u"channel"_s, u"dm"_s, u"secret"_s};
  QList<db::Room> rooms;
  rooms.reserve(kRooms);
  for (int id = 1; id <= kRooms; ++id) {
    db::Room r;
    r.id = id;
    r.type = kinds.at(id % kinds.size());
    r.name = u"Room number %1"_s.arg(id);
    if (r.type == u"dm" || r.type == u"secret") {
      r.peerId = 10'000 + id;
      r.peerName = u"Person %1 Karimi"_s.arg(id);
      r.peerUsername = u"person_%1"_s.arg(id);
      r.peerIsBot = id % 97 == 0;
    } else if (id % 3 == 0) {
      r.username = u"public_room_%1"_s.arg(id);
    }
    rooms.append(r);
  }
  return rooms;
}

double localRatio()
{
  const QList<db::Room> rooms = storedRooms();
  const SEn s;
  search::Context context;
  context.s = &s;
  const QStringList needles{u"er 12"_s, u"room number 4"_s, u"ka"_s, u"on_2"_s, u"zz"_s};
  std::vector<double> local;
  std::vector<double> bare;
  qsizetype sink = 0;
  for (int round = 0; round < 31; ++round) {
    for (const QString& typed : needles) {
      QElapsedTimer timer;
      timer.start();
      const QList<search::Row> rows = search::sections(rooms, search::needleOf(typed), {}, context);
      local.push_back(double(timer.nsecsElapsed()));
      sink += rows.size();

      const QString needle = typed.toLower();
      timer.restart();
      qsizetype found = 0;
      for (const db::Room& r : rooms)
        if (r.name.toLower().contains(needle))
          ++found;
      bare.push_back(double(timer.nsecsElapsed()));
      sink += found;
    }
  }
  if (sink == 0)
    std::fprintf(stderr, "nothing matched\n");
  return median(local) / median(bare);
}

/// Milliseconds from the last key to the final results, and how many stale answers showed.
struct Settle
{
  double ms = 0;
  int stale = 0;
};

Settle typeAndSettle(SignedInWindow& w, const QList<QStringList>& bursts)
{
  SearchTabModel model;
  model.attach(w.scope);
  const QString final = bursts.last().last();
  int stale = 0;
  bool lastKeyDone = false;
  QObject::connect(&model, &SearchTabModel::stateChanged, &model, [&] {
    if (!lastKeyDone)
      return;
    for (const DirectoryPerson& p : model.lists().users)
      if (!p.displayName.contains(final, Qt::CaseInsensitive))
        ++stale;
  });
  QElapsedTimer timer;
  for (qsizetype b = 0; b < bursts.size(); ++b) {
    for (const QString& key : bursts.at(b)) {
      w.clock->advance(90);
      model.typed(key);
    }
    if (b + 1 == bursts.size()) {
      lastKeyDone = true;
      timer.start();
    }
    w.clock->advance(search::kPauseMs);
  }
  spinUntil([&] {
    return !model.searching() && !model.lists().users.isEmpty() &&
           model.lists().users.first().displayName.contains(final, Qt::CaseInsensitive);
  });
  const double ms = double(timer.nsecsElapsed()) / 1e6;
  // The older answers land after the final one: none of them may show.
  QElapsedTimer late;
  late.start();
  spinUntil([&] { return late.elapsed() > 700; });
  return {ms, stale};
}

} // namespace

int main(int argc, char** argv)
{
  QGuiApplication app(argc, argv);
  QStandardPaths::setTestModeEnabled(true);
  std::printf("BENCH search.local_ratio %.2f\n", localRatio());

  SignedInWindow w;
  DirectoryWorld directory(w.world);
  // Each query finds people the next one does not: an older answer on screen would show.
  const QStringList names{u"Bob"_s, u"Boone"_s, u"Bookworm"_s, u"Booker"_s};
  for (int i = 0; i < 40; ++i)
    directory.addUser({{"id", 100 + i},
                       {"display_name", u"%1 %2"_s.arg(names.at(i % names.size())).arg(i)},
                       {"username", u"user_%1"_s.arg(i)}});
  // Older queries answer last: the shorter the query, the later its answer.
  constexpr int kDelay = 120;
  directory.setSearchDelay(u"bo"_s, kDelay + 500);
  directory.setSearchDelay(u"boo"_s, kDelay + 400);
  directory.setSearchDelay(u"booke"_s, kDelay);
  w.world.setSearchDelay(u"bo"_s, kDelay + 500);
  w.world.setSearchDelay(u"boo"_s, kDelay + 400);
  w.world.searchDelayMs = kDelay;
  // Three searches, six requests: as many as the client opens connections to one server at
  // once. A seventh would wait for a connection, behind an older query's slow answer.
  const QList<QStringList> bursts{
      {u"b"_s, u"bo"_s}, {u"b"_s, u"bo"_s, u"boo"_s}, {u"boo"_s, u"book"_s, u"booke"_s}};
  std::vector<double> typed;
  std::vector<double> once;
  int stale = 0;
  for (int round = 0; round < 7; ++round) {
    const Settle s = typeAndSettle(w, bursts);
    typed.push_back(s.ms);
    stale += s.stale;
    once.push_back(typeAndSettle(w, {{u"booke"_s}}).ms);
  }
  std::printf("BENCH search.settle_ratio %.2f\n", median(typed) / median(once));
  std::printf("BENCH search.stale_shown %d\n", stale);
  return 0;
}
