#include "support/worlds/account_world.h"

#include "support/worlds/upload_world.h"
#include "test_server.h"

namespace quorel::test {

namespace {

const QString kApi = QStringLiteral("/api/v1");

bool startsWithLetter(const QString& name)
{
  const QChar c = name.isEmpty() ? QChar() : name.front();
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

AccountWorld::AccountWorld(TestServer& server, QJsonObject me_, QObject* parent)
    : QObject(parent)
    , me(std::move(me_))
    , server_(server)
    , serverAlive_(&server)
{
  installRoutes();
}

AccountWorld::~AccountWorld()
{
  if (!serverAlive_)
    return;
  for (const int route : std::as_const(routes_))
    server_.removeRoute(route);
}

void AccountWorld::failNext(const QByteArray& method, const QString& path, int status,
                            const QString& code)
{
  routes_ << server_.once(method, kApi + path,
                          TestResponse::error(status, code, QStringLiteral("refused")));
}

QString AccountWorld::reasonAgainst(const QString& name) const
{
  if (reserved.contains(name))
    return QStringLiteral("reserved");
  if (taken.contains(name))
    return QStringLiteral("taken");
  if (name.size() < 5 || name.size() > 32 || !startsWithLetter(name))
    return QStringLiteral("invalid");
  return {};
}

void AccountWorld::serve(const QByteArray& method, const QString& path,
                         std::function<TestResponse(const TestRequest&)> handler)
{
  routes_ << server_.route(method, kApi + path,
                           [this, handler = std::move(handler)](const TestRequest& r) {
                             if (authorized && !authorized(r))
                               return TestResponse::error(401, QStringLiteral("unauthorized"),
                                                          QStringLiteral("not signed in"));
                             return handler(r);
                           });
}

void AccountWorld::installRoutes()
{
  serve("GET", QStringLiteral("/me"),
        [this](const TestRequest&) { return TestResponse::json(200, me); });
  serve("PATCH", QStringLiteral("/me"), [this](const TestRequest& r) {
    const QJsonObject sent = r.jsonObject();
    const QString email = sent.value(QStringLiteral("email")).toString();
    if (!email.isEmpty() && !email.contains(u'@'))
      return TestResponse::error(400, QStringLiteral("invalid_email"),
                                 QStringLiteral("not an email address"));
    for (auto it = sent.begin(); it != sent.end(); ++it)
      me.insert(it.key(), it.value());
    const QString first = me.value(QStringLiteral("first_name")).toString();
    const QString last = me.value(QStringLiteral("last_name")).toString();
    me.insert(QStringLiteral("display_name"), (first + u' ' + last).trimmed());
    return TestResponse::json(200, me);
  });
  serve("GET", QStringLiteral("/me/personal"),
        [this](const TestRequest&) { return TestResponse::json(200, personal); });
  serve("PUT", QStringLiteral("/me/personal"), [this](const TestRequest& r) {
    personal = r.json();
    return TestResponse::json(200, personal);
  });
  serve("PUT", QStringLiteral("/me/password"), [this](const TestRequest& r) {
    const QJsonObject sent = r.jsonObject();
    if (sent.value(QStringLiteral("old_password")).toString() != password)
      return TestResponse::error(403, QStringLiteral("wrong_password"),
                                 QStringLiteral("the current password is wrong"));
    const QString next = sent.value(QStringLiteral("new_password")).toString();
    if (next.size() < 8)
      return TestResponse::error(400, QStringLiteral("weak_password"), QStringLiteral("too short"));
    password = next;
    return TestResponse::empty(204);
  });
  serve("PUT", QStringLiteral("/me/avatar"), [this](const TestRequest& r) {
    const QHash<QString, QByteArray> parts = formParts(r);
    if (!parts.contains(QStringLiteral("file")))
      return TestResponse::error(400, QStringLiteral("no_file"), QStringLiteral("no picture"));
    avatars << parts.value(QStringLiteral("file"));
    me.insert(QStringLiteral("avatar_url"),
              QStringLiteral("/media/avatars/%1.png").arg(avatars.size()));
    return TestResponse::json(200, me);
  });
  serve("DELETE", QStringLiteral("/me/avatar"), [this](const TestRequest&) {
    me.insert(QStringLiteral("avatar_url"), QString());
    return TestResponse::json(200, me);
  });
  serve("GET", QStringLiteral("/handles/<name>"), [this](const TestRequest& r) {
    const QString name = r.params.value(QStringLiteral("name"));
    const QString reason =
        name == me.value(QStringLiteral("username")).toString() ? QString() : reasonAgainst(name);
    if (reason.isEmpty())
      return TestResponse::json(200, QJsonObject{{"available", true}});
    return TestResponse::json(200, QJsonObject{{"available", false}, {"reason", reason}});
  });
  serve("GET", QStringLiteral("/me/username/suggest"), [this](const TestRequest&) {
    return TestResponse::json(200, QJsonObject{{"username", suggestion}});
  });
  serve("PUT", QStringLiteral("/me/username"), [this](const TestRequest& r) {
    const QString name = r.jsonObject().value(QStringLiteral("username")).toString();
    const QString reason = reasonAgainst(name);
    if (reason == u"reserved")
      return TestResponse::error(409, reason, QStringLiteral("held back"));
    if (reason == u"taken")
      return TestResponse::error(409, reason, QStringLiteral("in use"));
    if (!reason.isEmpty())
      return TestResponse::error(400, reason, QStringLiteral("not a username"));
    me.insert(QStringLiteral("username"), name);
    return TestResponse::json(200, me);
  });
}

} // namespace quorel::test
