#pragma once

// SIP user agents that a test steers by hand, and ring tones it counts.
//
//   auto& agents = w.scope.override(sipAgentFactoryProvider, std::make_unique<FakeSipAgents>());
//   ... the phone starts ...
//   agents.last()->registered();
//   agents.last()->report(FakeSipAgent::in(u"c1"_s, u"102"_s), SipCallEvent::newCall);
//   QCOMPARE(agents.last()->ops, (QStringList{u"start"_s, u"terminate c1 486"_s}));
//
// An agent records what it was asked, one line each: "start", "stop", "call <target>",
// "answer <id>", "terminate <id> <status>", "dtmf <id> <tones>", "hold <id> 1|0",
// "mute <id> 1|0"; the factory keeps those of every agent, also of agents that went. Agents
// are never deleted by the factory: `made` follows them while they live.

#include "audio/sounds.h"
#include "features/phone/sip_user_agent.h"

#include <QPointer>

namespace quorel::test {

class FakeSipAgent final : public SipUserAgent
{
  Q_OBJECT
public:
  QStringList ops;
  std::optional<SipSettings> settings;
  /// start() throws.
  bool refuses = false;
  /// Where the ops of every agent go too (the factory's), as "<n>: <op>".
  QStringList* allOps = nullptr;
  int index = 0;
  /// Runs within stop(): what a library may report at once (its unregistration, its calls'
  /// ends).
  std::function<void(FakeSipAgent&)> onStop;

  void record(const QString& op)
  {
    ops << op;
    if (allOps)
      *allOps << QString::number(index) + QStringLiteral(": ") + op;
  }

  void start(const SipSettings& s) override
  {
    record(QStringLiteral("start"));
    settings = s;
    if (refuses)
      throw SipStartError("refused");
  }
  void stop() override
  {
    record(QStringLiteral("stop"));
    if (onStop)
      onStop(*this);
  }
  void call(const QString& target) override { record(QStringLiteral("call ") + target); }
  void answer(const QString& id) override { record(QStringLiteral("answer ") + id); }
  void terminate(const QString& id, int status) override
  {
    record(QStringLiteral("terminate %1 %2").arg(id).arg(status));
  }
  void sendDtmf(const QString& id, const QString& tones) override
  {
    record(QStringLiteral("dtmf %1 %2").arg(id, tones));
  }
  void setHeld(const QString& id, bool on) override
  {
    record(QStringLiteral("hold %1 %2").arg(id).arg(on ? 1 : 0));
  }
  void setMuted(const QString& id, bool on) override
  {
    record(QStringLiteral("mute %1 %2").arg(id).arg(on ? 1 : 0));
  }

  // ---- what the agent reports ----
  void registered() { emit registrationChanged(SipRegistration::registered); }
  void report(const SipCall& call, SipCallEvent e, const SipStream& stream = {})
  {
    emit callStateChanged(call, e, stream);
  }
  static SipCall in(const QString& id, const QString& user = {}, const QString& name = {})
  {
    return {.id = id, .incoming = true, .remoteUser = user, .remoteName = name};
  }
  static SipCall out(const QString& id, const QString& user = {})
  {
    return {.id = id, .incoming = false, .remoteUser = user};
  }
};

class FakeSipAgents final : public SipAgentFactory
{
public:
  std::function<void(FakeSipAgent&)> setUp;
  QList<QPointer<FakeSipAgent>> made;
  /// What every agent was asked, also agents that went ("<n>: <op>").
  QStringList ops;

  std::unique_ptr<SipUserAgent> make() override
  {
    auto agent = std::make_unique<FakeSipAgent>();
    agent->allOps = &ops;
    agent->index = int(made.size()) + 1;
    if (setUp)
      setUp(*agent);
    made << agent.get();
    return agent;
  }
  FakeSipAgent* last() const { return made.isEmpty() ? nullptr : made.last().data(); }
};

/// Counts the ring tones instead of playing them.
class FakeRing final : public Sounds
{
  Q_OBJECT
public:
  using Sounds::Sounds;

  int starts = 0;
  int stops = 0;
  bool ringing = false;

  void startRing() override
  {
    ++starts;
    ringing = true;
  }
  void stopRing() override
  {
    ++stops;
    ringing = false;
  }
  void startRingback() override {}
  void stopRingback() override {}
};

} // namespace quorel::test
