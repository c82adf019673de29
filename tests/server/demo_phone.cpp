// The demo's desk phone: the account has extension 101 on a SIP registrar of its own (kamailio,
// see SipWorld), which the phone registers with; 102 is Reza's and nothing calls. Without
// kamailio the account names no WebSocket address and the phone stays off.

#include "demo_workspace.h"

#include "support/worlds/sip_world.h"
#include "test_server.h"

#include <cstdio>

namespace quorel::test {

SipWorld* installDemoPhone(TestServer& server, const DemoWorkspace& workspace)
{
  auto* sip = new SipWorld(server, &server);
  sip->authorized = workspace.authorizer();
  sip->account.insert(QStringLiteral("display_name"), QStringLiteral("Demo"));
  sip->names.insert(QStringLiteral("102"), QStringLiteral("Reza"));
  // What the registrar hears goes to the output, so a registration can be seen.
  QObject::connect(sip, &SipWorld::request, sip, [](const QString& line) {
    std::printf("quorel-test-server: sip %s\n", qPrintable(line));
    std::fflush(stdout);
  });
  QString why;
  if (!sip->startRegistrar(&why))
    std::fprintf(stderr, "quorel-test-server: no desk phone: %s\n", qPrintable(why));
  return sip;
}

} // namespace quorel::test
