// The demo's room calls: the chat server hands out a media server that refuses every
// connection (no media server runs beside the demo), so a call page shows the network failure
// and its Hang up ends the call on the server (see CallWorld).

#include "demo_workspace.h"

#include "support/worlds/call_world.h"
#include "test_server.h"

namespace quorel::test {

CallWorld* installDemoCalls(TestServer& server)
{
  return new CallWorld(server, &server);
}

} // namespace quorel::test
