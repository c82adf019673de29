#include "support/worlds/mini_app_world.h"

#include "test_server.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QJsonArray>
#include <QtCore/QMessageAuthenticationCode>

namespace quorel::test {

namespace {

constexpr QByteArrayView kMiniAppWorldKey = "mini-app-world-key";

QString miniAppWorldSigned(const QString& fields)
{
  const QByteArray hash =
      QMessageAuthenticationCode::hash(fields.toUtf8(), kMiniAppWorldKey.toByteArray(),
                                       QCryptographicHash::Sha256)
          .toHex();
  return fields + QStringLiteral("&hash=") + QString::fromLatin1(hash);
}

} // namespace

QString MiniAppWorld::initDataFor(qint64 bot)
{
  return miniAppWorldSigned(QStringLiteral("bot_id=%1&auth_date=1700000000").arg(bot));
}

MiniAppWorld::MiniAppWorld(TestServer& server, QObject* parent)
    : QObject(parent)
    , server_(server)
    , serverAlive_(&server)
{
  routes_ << server.route("POST", "/api/v1/webapp/init", [this](const TestRequest& r) {
    const QJsonObject body = r.jsonObject();
    const qint64 bot = body.value("bot_id").toInteger();
    inits_.append(body);
    initBodies_.append(r.body);
    log_.append(QStringLiteral("init %1").arg(bot));
    if (!initError.isEmpty())
      return TestResponse::error(400, initError, QStringLiteral("The app cannot start"));
    if (initReply)
      return TestResponse::json(200, *initReply);
    return TestResponse::json(
        200, QJsonObject{{"init_data", initDataFor(bot)}, {"bot", QJsonObject{{"name", botName}}}});
  });
  routes_ << server.route("POST", "/api/v1/webapp/data", [this](const TestRequest& r) {
    const QJsonObject body = r.jsonObject();
    data_.append(body);
    log_.append(QStringLiteral("data %1").arg(body.value("bot_id").toInteger()));
    if (dataFails)
      return TestResponse::error(400, "data_refused", "The bot takes no data");
    return TestResponse::json(200, QJsonObject());
  });
  routes_ << server.route("POST", "/api/v1/webapp/storage", [this](const TestRequest& r) {
    const QJsonObject body = r.jsonObject();
    const qint64 bot = body.value("bot_id").toInteger();
    const QString method = body.value("method").toString();
    const QJsonObject params = body.value("params").toObject();
    storageBodies_.append(r.body);
    log_.append(QStringLiteral("storage %1 %2").arg(bot).arg(method));
    if (storageReply)
      return TestResponse::json(200, *storageReply);
    QHash<QString, QString>& kept = storage_[bot];
    if (method == u"setStorageValue") {
      kept.insert(params.value("key").toString(), params.value("value").toString());
      return TestResponse::json(200, QJsonObject{{"result", true}});
    }
    if (method == u"getStorageValues") {
      QJsonObject values;
      for (const QJsonValue key : params.value("keys").toArray())
        values.insert(key.toString(), kept.value(key.toString()));
      QJsonObject reply;
      reply.insert(QStringLiteral("result"), values);
      return TestResponse::json(200, reply);
    }
    if (method == u"deleteStorageValues") {
      for (const QJsonValue key : params.value("keys").toArray())
        kept.remove(key.toString());
      return TestResponse::json(200, QJsonObject{{"result", true}});
    }
    return TestResponse::error(400, "unknown_method", "No such method");
  });
  routes_ << server.route("GET", "/api/v1/prepared/<id>", [this](const TestRequest& r) {
    const QString id = r.params.value("id");
    log_.append(QStringLiteral("prepared ") + id);
    if (!prepared_.contains(id))
      return TestResponse::error(404, "not_found", "No such message");
    return TestResponse::json(200, prepared_.value(id));
  });
  routes_ << server.route("POST", "/api/v1/prepared/<id>/send", [this](const TestRequest& r) {
    const QString id = r.params.value("id");
    log_.append(QStringLiteral("send ") + id);
    QList<qint64> rooms;
    for (const QJsonValue room : r.jsonObject().value("room_ids").toArray())
      rooms.append(room.toInteger());
    sends_.append(rooms);
    if (sendFails || !prepared_.contains(id))
      return TestResponse::error(400, "send_failed", "The message was not sent");
    return TestResponse::json(200, QJsonObject());
  });
  routes_ << server.route("GET", "/api/v1/invoices/link/<slug>", [this](const TestRequest& r) {
    const QString slug = r.params.value("slug");
    log_.append(QStringLiteral("invoice ") + slug);
    if (!invoices_.contains(slug))
      return TestResponse::error(404, "not_found", "No such invoice");
    return TestResponse::json(200, invoices_.value(slug));
  });
  routes_ << server.route("POST", "/api/v1/bots/<id>/share-contact", [this](const TestRequest& r) {
    const qint64 bot = r.params.value("id").toLongLong();
    shared_.append(bot);
    log_.append(QStringLiteral("share %1").arg(bot));
    if (shareFails)
      return TestResponse::error(403, "share_refused", "The contact was not shared");
    return TestResponse::json(200, QJsonObject());
  });
}

MiniAppWorld::~MiniAppWorld()
{
  if (!serverAlive_)
    return;
  for (const int route : std::as_const(routes_))
    server_.removeRoute(route);
}

} // namespace quorel::test
