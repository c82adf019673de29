#include "support/worlds/account_world.h"

#include "support/worlds/upload_world.h"
#include "test_server.h"

#include <QtCore/QJsonArray>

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

void AccountWorld::slowNext(const QByteArray& method, const QString& path, int ms)
{
  slow_[QString::fromLatin1(method) + u' ' + path] << ms;
}

void AccountWorld::answerNext(const QByteArray& method, const QString& path, const QJsonValue& body)
{
  routes_ << server_.once(method, kApi + path, TestResponse::json(200, body));
}

void AccountWorld::serve(const QByteArray& method, const QString& path,
                         std::function<TestResponse(const TestRequest&)> handler)
{
  const QString slowKey = QString::fromLatin1(method) + u' ' + path;
  routes_ << server_.route(method, kApi + path,
                           [this, slowKey, handler = std::move(handler)](const TestRequest& r) {
                             if (authorized && !authorized(r))
                               return TestResponse::error(401, QStringLiteral("unauthorized"),
                                                          QStringLiteral("not signed in"));
                             QList<int>& delays = slow_[slowKey];
                             const int delay = delays.isEmpty() ? 0 : delays.takeFirst();
                             TestResponse response = handler(r);
                             return delay > 0 ? response.withDelay(delay) : response;
                           });
}

QJsonObject AccountWorld::person(qint64 id) const
{
  return people.value(id, QJsonObject{{"id", id}});
}

QJsonObject AccountWorld::privacyReply() const
{
  // Ids become people; whatever else a list or the record holds goes as it is.
  const auto shown = [this](const QJsonValue& list) -> QJsonValue {
    if (!list.isArray())
      return list;
    QJsonArray out;
    for (const QJsonValue entry : list.toArray())
      out << (entry.isDouble() ? QJsonValue(person(entry.toInteger())) : entry);
    return out;
  };
  QJsonObject reply = privacy;
  for (auto it = reply.begin(); it != reply.end(); ++it) {
    if (it.value().isArray()) {
      it.value() = shown(it.value());
    } else if (it.value().isObject()) {
      QJsonObject rule = it.value().toObject();
      for (const char* key : {"allow", "deny"}) {
        if (rule.contains(QLatin1String(key)))
          rule.insert(QLatin1String(key), shown(rule.value(QLatin1String(key))));
      }
      it.value() = rule;
    }
  }
  return reply;
}

void AccountWorld::installPrivacyRoutes()
{
  serve("GET", QStringLiteral("/me/privacy"),
        [this](const TestRequest&) { return TestResponse::json(200, privacyReply()); });
  serve("PUT", QStringLiteral("/me/privacy"), [this](const TestRequest& r) {
    const QJsonObject sent = r.jsonObject();
    for (auto it = sent.begin(); it != sent.end(); ++it)
      privacy.insert(it.key(), it.value());
    return TestResponse::json(200, privacyReply());
  });
  serve("GET", QStringLiteral("/me/blocks"), [this](const TestRequest&) {
    QJsonArray list;
    for (const qint64 id : std::as_const(blocked))
      list << person(id);
    return TestResponse::json(200, list);
  });
  serve("PUT", QStringLiteral("/users/<id>/block"), [this](const TestRequest& r) {
    const qint64 id = r.params.value(QStringLiteral("id")).toLongLong();
    if (!blocked.contains(id))
      blocked << id;
    return TestResponse::empty(204);
  });
  serve("DELETE", QStringLiteral("/users/<id>/block"), [this](const TestRequest& r) {
    blocked.removeAll(r.params.value(QStringLiteral("id")).toLongLong());
    return TestResponse::empty(204);
  });
}

void AccountWorld::installRoutes()
{
  installPrivacyRoutes();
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
