// The desk phone's call log.
//
// phone.log_ratio: ending a call with 100 entries logged (the controller's trim, serialising
// the log and the preferences store's write of it) against writing the same JSON text through
// a bare QSaveFile in the same temporary folder, in the same run, the store holding only the
// log (medians of 200 of each; target at most 3: the store's write also takes its lock file and
// merges with what is on disk).

#include "audio/sounds.h"
#include "base/prefs_store.h"
#include "bench_common.h"
#include "chat/api/calls_api.h"
#include "features/phone/phone_controller.h"
#include "support/signed_in_window.h"
#include "support/worlds/sip_world.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

constexpr int kRuns = 200;

/// An agent that only reports what the bench tells it to.
class BenchAgent final : public SipUserAgent
{
  Q_OBJECT
public:
  void start(const SipSettings&) override {}
  void stop() override {}
  void call(const QString&) override {}
  void answer(const QString&) override {}
  void terminate(const QString&, int) override {}
  void sendDtmf(const QString&, const QString&) override {}
  void setHeld(const QString&, bool) override {}
  void setMuted(const QString&, bool) override {}
};

class BenchAgents final : public SipAgentFactory
{
public:
  BenchAgent* last = nullptr;
  std::unique_ptr<SipUserAgent> make() override
  {
    auto agent = std::make_unique<BenchAgent>();
    last = agent.get();
    return agent;
  }
};

class SilentSounds final : public Sounds
{
public:
  using Sounds::Sounds;
  void startRing() override {}
  void stopRing() override {}
};

} // namespace

int main(int argc, char** argv)
{
  QGuiApplication app(argc, argv);
  SignedInWindow w;
  SipWorld sip(w.server);
  sip.account.insert("ws_url", "ws://127.0.0.1:9/");
  QTemporaryDir dir;
  const QString storePath = dir.filePath(u"prefs.json"_s);
  std::shared_ptr<PrefsStore> store = PrefsStore::open(storePath);
  const QString key = u"phone_log"_s;
  QList<CallLogEntry> log;
  for (int i = 0; i < PhoneController::logLimit; ++i)
    log << CallLogEntry{.number = QString::number(1000 + i),
                        .name = u"Extension "_s + QString::number(i),
                        .incoming = i % 2 == 0,
                        .at = QDateTime(QDate(2025, 3, 1), QTime(14, i % 60, 9, 123)),
                        .seconds = i,
                        .missed = i % 3 == 0};
  store->set(key, QString::fromUtf8(callLogText(log)));

  BenchAgents agents;
  SilentSounds sounds(*w.clock);
  PhoneController phone(&w.scope.read(callsApiProvider), agents, sounds, *w.clock, store, key);
  bench::spinUntil([&] { return agents.last != nullptr; });
  BenchAgent& agent = *agents.last;

  std::vector<double> ends;
  std::vector<double> bare;
  for (int run = 0; run < kRuns; ++run) {
    const SipCall call{.id = u"c"_s + QString::number(run),
                       .incoming = true,
                       .remoteUser = u"102"_s,
                       .remoteName = u"Reza"_s};
    emit agent.callStateChanged(call, SipCallEvent::newCall, {});
    emit agent.callStateChanged(call, SipCallEvent::confirmed, {});
    QElapsedTimer timer;
    timer.start();
    emit agent.callStateChanged(call, SipCallEvent::ended, {});
    ends.push_back(double(timer.nsecsElapsed()));

    const QByteArray text = callLogText(phone.state().log);
    timer.restart();
    QSaveFile file(dir.filePath(u"bare.json"_s));
    if (file.open(QIODevice::WriteOnly)) {
      file.write(text);
      file.commit();
    }
    bare.push_back(double(timer.nsecsElapsed()));
  }
  const double endMedian = bench::median(ends);
  const double bareMedian = bench::median(bare);
  std::printf("BENCH phone.log_end_us %.1f\n", endMedian / 1000);
  std::printf("BENCH phone.log_bare_us %.1f\n", bareMedian / 1000);
  std::printf("BENCH phone.log_ratio %.2f\n", bareMedian > 0 ? endMedian / bareMedian : 0.0);
  return phone.state().log.size() == PhoneController::logLimit ? 0 : 1;
}

#include "bench_phone.moc"
