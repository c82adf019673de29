#pragma once

#include <QtCore/QString>

namespace quorel::test {

class TestServer;

// Seeds `server` with a small demo workspace, enough to sign in and look around:
//   GET  /api/v1/server-info
//   POST /api/v1/auth/login          {"username":"demo","password":demoPassword()}
//   GET  /api/v1/me                  (Bearer token from login)
//   GET  /api/v1/rooms               (Bearer token) three rooms: saved, dm, group
//   GET  /api/v1/rooms/<id>/messages (Bearer token)
//   websocket /rt: sends {"type":"hello"} on connect, answers {"type":"ping"} with "pong".
// Routes added later by a test take precedence over these.
void installDemoWorkspace(TestServer& server);

// The demo account's password: $QUOREL_DEMO_PASSWORD when set, else "demo".
QString demoPassword();

} // namespace quorel::test
