/*
 * Registers routes on a TestServer that imitate its bridge provisioning API and a small web
 * sign-in site. The API handlers look the network up in networks_, follow a sign-in through
 * active_ from login/start over login/step to a "complete" step, and then add the account to the
 * list that whoami reports. Their replies pass through answer(), which swaps in queued failures
 * and applies the delay. The site's pages produce the cookies, header and local storage entry that
 * instagram's "cookies" step asks for. The handlers capture the world itself, so the destructor
 * unregisters them while the server still exists.
 */
#include "support/worlds/bridge_world.h"

#include "test_server.h"

namespace quorel::test {

namespace {

QString text(const char* utf8)
{
  return QString::fromUtf8(utf8);
}

// Both languages travel in one object. Some names in the demo data, such as the "Bot token"
// flow's, are plain strings instead, so a reader of these records meets both forms.
QJsonObject words(const char* en, const char* fa)
{
  return QJsonObject{{"en", text(en)}, {"fa", text(fa)}};
}

// One answer for two cases: a network id that is not in networks_, and one whose info lacks a true
// "provisioning", such as bale.
TestResponse unknownNetwork()
{
  return BridgeWorld::bridgeFailure(404, QStringLiteral("This network has no bridge here"),
                                    QStringLiteral("M_NOT_FOUND"));
}

// The value of "type" is also the key that holds the details, and the client must repeat it as the
// last segment of its login/step call. No login id is set here; stepOf() adds it.
QJsonObject userInput(const QString& stepId, const QJsonObject& instructions,
                      const QJsonArray& fields)
{
  return QJsonObject{{"type", "user_input"},
                     {"step_id", stepId},
                     {"instructions", instructions},
                     {"user_input", QJsonObject{{"fields", fields}}}};
}

// Ends a sign-in: when login/step reaches such a step, "user_login_id" and "profile" are copied
// into the account that whoami then lists.
QJsonObject complete(const QString& stepId, const QString& loginName, const QJsonObject& profile)
{
  return QJsonObject{{"type", "complete"},
                     {"step_id", stepId},
                     {"instructions", words("Successfully logged in", "با موفقیت وارد شدید")},
                     {"complete", QJsonObject{{"user_login_id", loginName}, {"profile", profile}}}};
}

// The client receives this step without waiting for the scan; it is the login/step call it then
// makes for this step that is held or delayed.
QJsonObject qrWait(const QString& stepId, const QString& data)
{
  return QJsonObject{
      {"type", "display_and_wait"},
      {"step_id", stepId},
      {"instructions", words("Scan the QR code with your phone",
                             "کد QR را با گوشی‌تان اسکن کنید")},
      {"display_and_wait", QJsonObject{{"type", "qr"}, {"data", data}}}};
}

} // namespace

// The demo networks come from a static function that knows no server, so instagram's address is
// patched here. A later setNetworks() drops the patch together with the networks, and a test that
// still wants the local site must set signInUrl() in its own step.
BridgeWorld::BridgeWorld(TestServer& server, QObject* parent)
    : QObject(parent)
    , server_(server)
    , serverAlive_(&server)
{
  setNetworks(demoNetworks());
  // Instagram's sign-in goes to the world's own site.
  QList<QJsonObject>& steps = networks_["instagram"].steps["cookies"];
  if (!steps.isEmpty()) {
    // toObject() gives a copy, so the changed object has to be put back into the step below.
    QJsonObject cookies = steps[0].value("cookies").toObject();
    cookies.insert("url", signInUrl().toString());
    steps[0].insert("cookies", cookies);
  }
  installRoutes();
  installSignInSite();
}

BridgeWorld::~BridgeWorld()
{
  // server_ is a plain reference and dangles once the server is destroyed; the QPointer turns null
  // then, and the routes have gone with the server.
  if (!serverAlive_)
    return;
  for (const int route : std::as_const(routes_))
    server_.removeRoute(route);
}

QList<BridgeWorld::Network> BridgeWorld::demoNetworks()
{
  Network telegram;
  telegram.info = {{"network", "telegram"}, {"bot_id", 9101}, {"provisioning", true}};
  // The flows are what login/flows advertises, while login/start looks at the steps alone.
  // "bot_token" is listed but has no steps, so starting it answers 400 "No such login flow".
  telegram.flows = {
      QJsonObject{{"id", "phone"},
                  {"name", words("Phone number", "شماره تلفن")},
                  {"description", words("Sign in with your phone number and a code",
                                        "با شماره تلفن و کد ورود وارد شوید")}},
      QJsonObject{{"id", "qr"},
                  {"name", words("QR code", "کد QR")},
                  {"description",
                   words("Scan a code from Telegram on your phone",
                         "کدی را با تلگرام گوشی‌تان اسکن کنید")}},
      QJsonObject{{"id", "bot_token"},
                  {"name", "Bot token"},
                  {"required_client_capabilities", QJsonArray{"bot_login"}}},
  };
  // Traced for a first sign-in: login/start/phone answers step 0 under "login-1", submitting it
  // answers the code step, and submitting that answers "complete". Account "tg-1" then stands
  // after "tg-0" in whoami, and "login-1" is no longer active.
  telegram.steps["phone"] = {
      userInput(
          "fi.mau.telegram.phone",
          words("Enter your phone number", "شماره تلفن‌تان را وارد کنید"),
          {QJsonObject{{"type", "phone_number"},
                       {"id", "phone_number"},
                       {"name", words("Phone number", "شماره تلفن")}}}),
      userInput("fi.mau.telegram.code",
                words("Enter the code Telegram sent you", "کدی را که تلگرام فرستاد وارد کنید"),
                {QJsonObject{{"type", "2fa_code"}, {"id", "code"}, {"name", words("Code", "کد")}}}),
      complete("fi.mau.telegram.complete", "tg-1",
               QJsonObject{{"name", "Sara Ahmadi"}, {"phone", "+989121234567"}}),
  };
  telegram.steps["qr"] = {
      qrWait("fi.mau.telegram.qr", "tg://login?token=demo"),
      complete("fi.mau.telegram.complete", "tg-2", QJsonObject{{"username", "sara_a"}}),
  };
  // An account connected from the start. Its profile name is a two-language object, unlike the
  // plain strings in the profiles of the "complete" steps.
  telegram.logins = {
      QJsonObject{{"id", "tg-0"},
                  {"name", ""},
                  {"state", QJsonObject{{"state_event", "CONNECTED"}}},
                  {"profile", QJsonObject{{"name", words("Sara (work)", "سارا (کار)")},
                                          {"phone", "+989121111111"}}}}};

  Network whatsapp;
  whatsapp.info = {{"network", "whatsapp"}, {"provisioning", true}};
  whatsapp.flows = {
      QJsonObject{{"id", "qr"},
                  {"name", words("QR code", "کد QR")},
                  {"description", words("Link like WhatsApp Web", "مثل واتساپ وب متصل کنید")}}};
  whatsapp.steps["qr"] = {
      qrWait("fi.mau.whatsapp.qr", "2@demo-whatsapp-pairing"),
      complete("fi.mau.whatsapp.complete", "wa-1", QJsonObject{{"phone", "+989351234567"}}),
  };

  Network instagram;
  instagram.info = {{"network", "instagram"}, {"provisioning", true}};
  instagram.flows = {QJsonObject{{"id", "cookies"},
                                 {"name", words("Sign in on Instagram", "ورود در اینستاگرام")}}};
  // Each field names a place that the site of installSignInSite() fills: "sessionid" by the
  // session reply's cookie, "csrftoken" and "ig_user" by the home page's script, and the
  // Authorization header by the requests to session and api/me. The URL pattern matches those two
  // paths but neither the login nor the home page. Renaming a cookie, key or path on one side
  // needs the same change on the other.
  instagram.steps["cookies"] = {
      QJsonObject{
          {"type", "cookies"},
          {"step_id", "fi.mau.instagram.cookies"},
          {"instructions", words("Sign in to Instagram", "وارد اینستاگرام شوید")},
          {"cookies",
           QJsonObject{
               {"url", "https://www.instagram.com/accounts/login/"},
               {"user_agent", ""},
               {"fields",
                QJsonArray{
                    QJsonObject{{"id", "sessionid"},
                                {"required", true},
                                {"sources", QJsonArray{QJsonObject{
                                                {"type", "cookie"},
                                                {"name", "sessionid"},
                                                {"cookie_domain", "localhost"}}}}},
                    QJsonObject{{"id", "csrftoken"},
                                {"required", true},
                                {"sources", QJsonArray{QJsonObject{{"type", "cookie"},
                                                                   {"name", "csrftoken"}}}}},
                    QJsonObject{
                        {"id", "authorization"},
                        {"required", true},
                        {"sources", QJsonArray{QJsonObject{
                                        {"type", "request_header"},
                                        {"name", "Authorization"},
                                        {"request_url_regex", "/bridge-signin/(session$|api/)"}}}}},
                    QJsonObject{{"id", "user"},
                                {"required", false},
                                {"sources", QJsonArray{QJsonObject{{"type", "local_storage"},
                                                                   {"name", "ig_user"}}}}}}}}}},
      complete("fi.mau.instagram.complete", "ig-1", QJsonObject{{"username", "sara.shop"}}),
  };

  // Without a "provisioning" member toBool() gives false, so this network is listed by GET
  // /bridges but its whoami, flow, login and logout calls answer 404.
  Network bale;
  bale.info = {{"network", "bale"}, {"bot_id", 9104}};

  return {telegram, whatsapp, instagram, bale};
}

// Keeps the server's port and changes the host name, which gives the site an origin of its own and
// matches the "localhost" cookie domain in instagram's step.
QUrl BridgeWorld::signInUrl() const
{
  QUrl url = server_.url(QStringLiteral("/bridge-signin/login"));
  url.setHost(QStringLiteral("localhost"));
  return url;
}

// order_ is kept beside the hash because QHash has no stable order. If two networks share an id,
// the later one replaces the earlier in the hash and is listed twice. Sign-ins in progress, whoami
// replies and queued failures are not reset.
void BridgeWorld::setNetworks(const QList<Network>& networks)
{
  order_.clear();
  networks_.clear();
  for (const Network& n : networks) {
    const QString id = n.info.value("network").toString();
    order_.append(id);
    networks_.insert(id, n);
  }
}

// A null or undefined body brings the networks' own list back, so a bare JSON null cannot be sent
// this way.
void BridgeWorld::setBridgesReply(const QJsonValue& body)
{
  bridgesReply_ = body;
}

// An unknown id creates an entry without info: GET /bridges does not list it and its provisioning
// calls still answer 404. setFlows() and setSteps() behave the same way.
void BridgeWorld::setLogins(const QString& network, const QJsonArray& logins)
{
  networks_[network].logins = logins;
}

QJsonArray BridgeWorld::logins(const QString& network) const
{
  return networks_.value(network).logins;
}

// Stays in force for later calls too, and hides accounts that sign-ins add meanwhile. The network
// must still have provisioning, since that is checked first.
void BridgeWorld::setWhoamiReply(const QString& network, const QJsonValue& body)
{
  whoamiReplies_.insert(network, body);
}

void BridgeWorld::setFlows(const QString& network, const QJsonArray& flows)
{
  networks_[network].flows = flows;
}

void BridgeWorld::setSteps(const QString& network, const QString& flow,
                           const QList<QJsonObject>& steps)
{
  networks_[network].steps.insert(flow, steps);
}

// Failures queue up per tail, one used per reply. The tail is compared with the short name the
// handler passes to answer(), not with the full path: "login/start/qr" or just "qr" matches a QR
// start, "login/start" does not, and a step call is known simply as "login/step".
void BridgeWorld::failNext(const QString& tail, const TestResponse& response)
{
  failures_[tail].append(response);
}

TestResponse BridgeWorld::bridgeFailure(int status, const QString& text, const QString& errcode)
{
  return TestResponse::json(status, QJsonObject{{"error", text}, {"errcode", errcode}});
}

TestResponse BridgeWorld::messageFailure(int status, const QString& text)
{
  return TestResponse::json(status, QJsonObject{{"message", text}});
}

// Handlers build their normal reply first and pass it here, so a queued failure replaces the reply
// but not the changes already made: a logout that fails on demand has still removed the account.
// The login/step handler looks for failures earlier for this reason.
TestResponse BridgeWorld::answer(const QString& tail, TestResponse response)
{
  for (auto it = failures_.begin(); it != failures_.end(); ++it) {
    // Used-up queues stay in the hash as empty lists, hence the first test. When several keys
    // match the tail, which one is used depends on the hash's order.
    if (!it.value().isEmpty() && tail.endsWith(it.key())) {
      response = it.value().takeFirst();
      break;
    }
  }
  // The longer delay wins; they are not added. A reply with 300 ms of its own under a world delay
  // of 1000 ms waits 1000 ms.
  if (delayMs > 0)
    response.delayMs = std::max(response.delayMs, delayMs);
  return response;
}

// A "login_id" written in the scripted step takes precedence over the given one. For a network,
// flow or index that does not exist, the value() calls yield an empty object, so the result holds
// nothing but the login id.
QJsonObject BridgeWorld::stepOf(const QString& loginId, const Login& login) const
{
  QJsonObject step = networks_.value(login.network).steps.value(login.flow).value(login.at);
  if (!step.contains("login_id"))
    step.insert("login_id", loginId);
  return step;
}

void BridgeWorld::installRoutes()
{
  const QString prov = QStringLiteral("/api/v1/bridges/<network>/provision/v3/");
  // Wraps a handler with the access check. `authorized` is read at each request, so a test may set
  // or change it after construction. A 401 bypasses answer(): it uses up no queued failure and
  // takes no world delay.
  const auto route = [this](const QByteArray& method, const QString& pattern,
                            std::function<TestResponse(const TestRequest&)> handle) {
    routes_.append(server_.route(method, pattern, [this, handle](const TestRequest& r) {
      if (authorized && !authorized(r))
        return TestResponse::error(401, QStringLiteral("unauthorized"),
                                   QStringLiteral("Missing or unknown access token"));
      return handle(r);
    }));
  };
  // The network of a provisioning call, when it has a bridge that takes them.
  const auto provisioned = [this](const TestRequest& r) -> Network* {
    // The pointer returned below leads into networks_, so it is good for use within one request
    // and must not be kept across a change to the hash.
    auto it = networks_.find(r.params.value("network"));
    if (it == networks_.end() || !it->info.value("provisioning").toBool())
      return nullptr;
    return &*it;
  };

  route("GET", "/api/v1/bridges", [this](const TestRequest&) {
    if (!bridgesReply_.isUndefined() && !bridgesReply_.isNull())
      return answer("bridges", TestResponse::json(200, bridgesReply_));
    QJsonArray list;
    for (const QString& id : std::as_const(order_))
      list.append(networks_.value(id).info);
    return answer("bridges", TestResponse::json(200, QJsonObject{{"networks", list}}));
  });
  route("GET", prov + "whoami", [this, provisioned](const TestRequest& r) {
    Network* n = provisioned(r);
    if (!n)
      return answer("whoami", unknownNetwork());
    const QString id = r.params.value("network");
    // contains() rather than a null test, so that even a null body can be set as the reply.
    if (whoamiReplies_.contains(id))
      return answer("whoami", TestResponse::json(200, whoamiReplies_.value(id)));
    return answer("whoami", TestResponse::json(200, QJsonObject{{"logins", n->logins}}));
  });
  route("GET", prov + "login/flows", [this, provisioned](const TestRequest& r) {
    Network* n = provisioned(r);
    if (!n)
      return answer("login/flows", unknownNetwork());
    return answer("login/flows", TestResponse::json(200, QJsonObject{{"flows", n->flows}}));
  });
  route("POST", prov + "login/start/<flow>", [this, provisioned](const TestRequest& r) {
    const QString tail = "login/start/" + r.params.value("flow");
    Network* n = provisioned(r);
    if (!n)
      return answer(tail, unknownNetwork());
    const QString flow = r.params.value("flow");
    if (n->steps.value(flow).isEmpty())
      return answer(tail, bridgeFailure(400, "No such login flow", "M_BAD_JSON"));
    const Login login{r.params.value("network"), flow, 0};
    // The counter moves on with each started login, giving "login-1", "login-2" and so on, even
    // when the script's own id is used instead.
    const QString id = QStringLiteral("login-%1").arg(nextLogin_++);
    const QJsonObject step = stepOf(id, login);
    // Stored under the id the step carries, because that is the one the client sends back in its
    // login/step call.
    active_.insert(step.value("login_id").toString(), login);
    return answer(tail, TestResponse::json(200, step));
  });
  route("POST", prov + "login/step/<login>/<step>/<type>",
        [this, provisioned](const TestRequest& r) {
          const QString loginId = r.params.value("login");
          const QString tail = "login/step";
          if (!provisioned(r))
            return answer(tail, unknownNetwork());
          auto it = active_.find(loginId);
          if (it == active_.end())
            return answer(tail, bridgeFailure(400, "No such login in progress", "M_NOT_FOUND"));
          const QJsonObject current = stepOf(loginId, *it);
          // Both the step id and its type must match. Sending the phone step again after the login
          // has moved on to the code step gets this 400, and the body is not recorded.
          if (current.value("step_id").toString() != r.params.value("step") ||
              current.value("type").toString() != r.params.value("type"))
            return answer(tail, bridgeFailure(400, "That is not the current step", "M_BAD_STATE"));
          // Recorded before the failure check, so a submission that fails on demand and is then
          // repeated appears twice in submitted().
          submitted_.append(r.jsonObject());
          // A failure on demand leaves the login at its step, so it may be sent again.
          for (auto f = failures_.cbegin(); f != failures_.cend(); ++f) {
            // The empty response is a placeholder: a matching failure is known to be queued, so
            // answer() replaces it.
            if (!f.value().isEmpty() && tail.endsWith(f.key()))
              return answer(tail, TestResponse{});
          }
          // Works on a copy, since the entry behind `it` is removed below before the advanced
          // login is stored again.
          Login next = *it;
          ++next.at;
          const QList<QJsonObject>& steps = networks_.value(next.network).steps.value(next.flow);
          // Reached when a script's last step is not "complete". The login stays active at that
          // step.
          if (next.at >= steps.size())
            return answer(tail, bridgeFailure(400, "The login is over", "M_BAD_STATE"));
          QJsonObject step = stepOf(loginId, next);
          active_.remove(loginId);
          // A script may rename a login midway. If the next step carries "login_id" "b", the login
          // moves from "login-1" to "b", and calls with the old id answer "No such login in
          // progress". Without one, stepOf() has filled in the current id and the key stays the
          // same.
          const QString nextId = step.value("login_id").toString();
          if (step.value("type").toString() == QLatin1String("complete")) {
            const QJsonObject done = step.value("complete").toObject();
            networks_[next.network].logins.append(
                QJsonObject{{"id", done.value("user_login_id")},
                            {"state", QJsonObject{{"state_event", "CONNECTED"}}},
                            {"profile", done.value("profile")}});
          } else if (!nextId.isEmpty()) {
            active_.insert(nextId, next);
          } else {
            active_.insert(loginId, next);
          }
          TestResponse reply = TestResponse::json(200, step);
          // It is the step just submitted that decides on waiting, not the one being answered. The
          // login has already advanced by now, so whoami can list the new account while this reply
          // is still held.
          if (current.value("type").toString() == QLatin1String("display_and_wait")) {
            // released_ is never set back, so after one release() later waiting steps are not held
            // either.
            if (holdWaits)
              // The server may ask after the world is gone: the call then answers.
              reply = reply.heldUntil(
                  [self = QPointer<BridgeWorld>(this)] { return !self || self->released_; });
            else
              reply.delayMs = waitMs;
          }
          return answer(tail, reply);
        });
  // Neither the network nor the login is checked: an unknown id is recorded and answered 200 as
  // well.
  route("POST", prov + "login/cancel/<login>", [this](const TestRequest& r) {
    const QString loginId = r.params.value("login");
    cancelled_.append(loginId);
    active_.remove(loginId);
    return answer("login/cancel", TestResponse::json(200, QJsonObject{}));
  });
  route("POST", prov + "logout/<login>", [this, provisioned](const TestRequest& r) {
    Network* n = provisioned(r);
    if (!n)
      return answer("logout", unknownNetwork());
    const QString loginId = r.params.value("login");
    for (qsizetype i = 0; i < n->logins.size(); ++i) {
      // Going through QVariant lets an account whose id is a JSON number match too: 5 compares as
      // "5", where toString() on the JSON value would give an empty text.
      if (n->logins.at(i).toObject().value("id").toVariant().toString() == loginId) {
        n->logins.removeAt(i);
        loggedOut_.append(loginId);
        return answer("logout", TestResponse::json(200, QJsonObject{}));
      }
    }
    return answer("logout", bridgeFailure(404, "No such login", "M_NOT_FOUND"));
  });
}

void BridgeWorld::installSignInSite()
{
  // Captures nothing, so the route handlers can hold their own copy after this function has
  // returned.
  const auto page = [](const char* body) {
    return TestResponse::text(
        200,
        QStringLiteral(
            "<!doctype html><html><head><meta charset='utf-8'>"
            "<meta name='viewport' content='width=device-width'><title>Instagram</title>"
            "<style>body{margin:0;font:15px sans-serif;background:#fafafa;color:#262626}"
            ".card{max-width:340px;margin:40px auto;padding:32px 40px;background:#fff;"
            "border:1px solid #dbdbdb;text-align:center}"
            "h1{font:italic 600 34px serif;margin:8px 0 28px}"
            "input{display:block;box-sizing:border-box;width:100%;margin:6px 0;padding:10px;"
            "border:1px solid #dbdbdb;border-radius:3px;background:#fafafa}"
            "button{width:100%;margin-top:14px;padding:8px;border:0;border-radius:8px;"
            "background:#0095f6;color:#fff;font-weight:600}</style></head><body>") +
            QString::fromUtf8(body) + QStringLiteral("</body></html>"),
        "text/html; charset=utf-8");
  };
  // The site's routes go directly to the server, without the `route` wrapper: `authorized`,
  // failNext() and `delayMs` do not affect them. Their numbers still join routes_ for the
  // destructor. At this point local storage has "ig_seen" but not yet "ig_user", so the sign-in's
  // values are not complete until the home page has run.
  routes_.append(server_.route("GET", "/bridge-signin/login", [page](const TestRequest&) {
    return page(
        "<div class='card'><h1>Instagram</h1>"
        "<form id='f'><input id='u' placeholder='Phone number, username or email'"
        " value='sara.shop'><input id='p' type='password' placeholder='Password'"
        " value='demo-password'><button id='go' type='submit'>Log in</button></form>"
        "</div><script>"
        "localStorage.setItem('ig_seen', '1');"
        "function signIn(){fetch('/bridge-signin/session',{method:'POST',"
        "headers:{'Authorization':'Bearer demo-web-token','X-IG-App-ID':'1217981644879628'},"
        "body:document.getElementById('u').value}).then(function(){"
        "location.href='/bridge-signin/home';});}"
        "document.getElementById('f').onsubmit=function(e){e.preventDefault();signIn();};"
        "if(location.search.indexOf('auto=1')>=0)signIn();"
        "</script>");
  }));
  // Whatever name is posted signs in, and each call hands out a new session: "sess-1", then
  // "sess-2". Being HttpOnly, the cookie cannot be read by page script through document.cookie.
  routes_.append(server_.route("POST", "/bridge-signin/session", [this](const TestRequest& r) {
    const QString session = QStringLiteral("sess-%1").arg(sessions_.size() + 1);
    sessions_.append(session);
    Q_UNUSED(r);
    return TestResponse::json(200, QJsonObject{{"status", "ok"}})
        .withHeader("Set-Cookie", "sessionid=" + session.toUtf8() + "; Path=/; HttpOnly");
  }));
  // The script's cookie is readable by scripts, unlike the session's. The request to api/me shows
  // the Authorization header a second time, for a listener that missed the one sent to session.
  routes_.append(server_.route("GET", "/bridge-signin/home", [page](const TestRequest&) {
    return page("<div class='card'><h1>Instagram</h1><p>You are signed in.</p></div><script>"
                "document.cookie='csrftoken=demo-csrf; path=/';"
                "localStorage.setItem('ig_user','sara.shop');"
                "var x=new XMLHttpRequest();x.open('GET','/bridge-signin/api/me');"
                "x.setRequestHeader('Authorization','Bearer demo-web-token');"
                "x.setRequestHeader('X-CSRFToken','demo-csrf');x.send();"
                "</script>");
  }));
  routes_.append(server_.route("GET", "/bridge-signin/api/me", [](const TestRequest&) {
    return TestResponse::json(200, QJsonObject{{"username", "sara.shop"}});
  }));
}

} // namespace quorel::test
