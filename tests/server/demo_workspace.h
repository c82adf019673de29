#pragma once

#include <QtCore/QString>

namespace quorel::test {

class TestServer;

// Seeds `server` with a small demo workspace, enough to sign in and look around:
//   GET  /api/v1/server-info, /api/v1/server/info
//   GET  /api/v1/auth/countries
//   POST /api/v1/auth/login          {"username":"demo","password":demoPassword()}
//   POST /api/v1/auth/otp, /auth/otp/sms {"phone"}: the code is demoCode() (also the reply's
//        dev_code: this server sends no SMS)
//   POST /api/v1/auth/otp/verify     {"phone","code":demoCode()}
//   POST /api/v1/auth/refresh        {"refresh_token"}: a new pair, the old one is spent
//   POST /api/v1/auth/logout         (Bearer token)
//   PUT  /api/v1/me/push-token       (Bearer token)
//   GET  /api/v1/me                  (Bearer token from login)
//   the chat routes of ChatWorld (Bearer token): three rooms (saved, dm, group), history,
//   events, the saved room, read marks, settings, presence
//   GET  /api/v1/resolve/<name>, /api/v1/pages/<name>: "sara_rad", "kian_moradi" (takes no
//        messages), "shopbot" (a bot with a main app and the app "store", GET /users/4) and
//        "teamroom"; POST /api/v1/rooms/dm: Sara's chat, the bot's (room 4, made when first
//        opened), Kian refuses (403)
//   GET  /api/v1/invites/<key>, POST .../join: "TEAMinvite1" (the team room, a member already)
//        and "BOOKclub22" (the book club, room 5, joined through the link)
//   the upload routes of UploadWorld (files sent with messages)
//   websocket /rt: {"t":"auth"} with an issued token gets "ready", pings get "pong"; a few
//   seconds after the first client is online, a typing notice and two live messages.
// Routes added later by a test take precedence over these.
void installDemoWorkspace(TestServer& server);

// The demo account's password: $QUOREL_DEMO_PASSWORD when set, else "demo".
QString demoPassword();

// The demo's one-time code: $QUOREL_DEMO_CODE when set, else "12345".
QString demoCode();

} // namespace quorel::test
