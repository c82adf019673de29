/*
 * Plays the server for mini apps from memory: signed starts, bot storage, prepared messages,
 * invoices, room tabs and a small HTML page listing apps. The constructor registers the routes,
 * except for name lookup, which addName registers on first use. The API handlers first write to
 * the log, then look at the public failure switches and reply overrides, and only then give the
 * usual answer, so a test can flip a switch between two requests. The Apps page and its pictures
 * are not logged. Handlers capture this object, so the destructor takes every gathered route off a
 * server that is still alive.
 */
#include "support/worlds/mini_app_world.h"

#include "test_server.h"

#include <QtCore/QBuffer>
#include <QtCore/QCryptographicHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QMessageAuthenticationCode>
#include <QtCore/QUrlQuery>
#include <QtGui/QColor>
#include <QtGui/QImage>

namespace quorel::test {

namespace {

constexpr QByteArrayView kMiniAppWorldKey = "mini-app-world-key";

// The hash covers the UTF-8 bytes of the fields exactly as given, before "&hash=" is added.
// Whoever checks it must cut that last part off and hash the rest unchanged, without sorting or
// decoding the fields.
QString miniAppWorldSigned(const QString& fields)
{
  const QByteArray hash =
      QMessageAuthenticationCode::hash(fields.toUtf8(), kMiniAppWorldKey.toByteArray(),
                                       QCryptographicHash::Sha256)
          .toHex();
  return fields + QStringLiteral("&hash=") + QString::fromLatin1(hash);
}

/// The page's place for quorel_apps_location: its path and its query without the view's own
/// members.
QString miniAppWorldAppsPlace(const TestRequest& r)
{
  // Works on a copy, since the request is const. For /apps/games?sort=new&inapp=1&theme=dark the
  // result is "/apps/games?sort=new"; for /apps?inapp=1 it is plain "/apps", because the "?" is
  // added only when some query is left.
  QUrlQuery rest = r.query;
  rest.removeAllQueryItems(QStringLiteral("inapp"));
  rest.removeAllQueryItems(QStringLiteral("theme"));
  const QString query = rest.toString(QUrl::FullyEncoded);
  return r.path + (query.isEmpty() ? QString() : QStringLiteral("?") + query);
}

QByteArray miniAppWorldShot(int n)
{
  static const QList<QColor> kShades{QColor(0x3b82f6), QColor(0x10b981), QColor(0xf59e0b),
                                     QColor(0xef4444), QColor(0x8b5cf6)};
  QImage image(360, 640, QImage::Format_RGB32);
  // The shade repeats every five numbers: 7 takes index 2, and 1 and 6 look the same. qAbs lets
  // negative numbers pick a shade too.
  image.fill(kShades.at(qAbs(n) % kShades.size()));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

} // namespace

// Builds the page from the catalogue and appsReady as they are at the call. The path only supplies
// the heading's section. The script reads its place from a data-place attribute on the body, which
// the /apps handler adds; in the HTML returned here that attribute is absent.
QString MiniAppWorld::appsPage(bool dark, const QString& path) const
{
  const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
  const QString background = dark ? QStringLiteral("#17212b") : QStringLiteral("#ffffff");
  const QString ink = dark ? QStringLiteral("#f5f5f5") : QStringLiteral("#1b1b1f");
  const QString card = dark ? QStringLiteral("#232e3c") : QStringLiteral("#f1f3f6");
  QString cards;
  for (const CatalogueEntry& app : catalogue) {
    const QString handle = app.handle.toHtmlEscaped();
    const QString name = app.name.toHtmlEscaped();
    const QJsonObject gallery{{"urls", QJsonArray{QStringLiteral("/apps/shots/1.png"),
                                                  QStringLiteral("/apps/shots/2.png"),
                                                  QStringLiteral("/apps/shots/3.png")}},
                              {"index", 0},
                              {"title", app.name}};
    // Escaping turns the JSON's double quotes into entities, so they do not end the data-gallery
    // attribute. The browser decodes them again before shots() parses the text and puts the page's
    // origin in front of each picture path.
    const QString galleryJson =
        QString::fromUtf8(QJsonDocument(gallery).toJson(QJsonDocument::Compact)).toHtmlEscaped();
    // The name and the gallery reach the click handlers through data attributes, so a quote in a
    // name does not end a script string. All values go into one arg() call, which fills the places
    // in a single pass: a "%1" inside an app's name is left as it is.
    cards += QStringLiteral(
                 "<div class=card id=\"app-%1\"><div class=icon>%2</div><div class=text>"
                 "<b>%3</b><small>%4</small></div><div class=actions>"
                 "<button id=\"open-%1\" onclick=\"post('web_app_open_tg_link',{path_full:'/%1"
                 "?startapp='})\">Open</button>"
                 "<button id=\"reviews-%1\" onclick=\"post('quorel_app_review',"
                 "{username:'@%1',name:this.dataset.name})\" data-name=\"%3\">Reviews</button>"
                 "<button id=\"shots-%1\" onclick=\"shots(this.dataset.gallery)\" "
                 "data-gallery=\"%5\">Screenshots</button>"
                 "<button id=\"share-%1\" onclick=\"post('web_app_open_tg_link',{path_full:"
                 "'/share/url?url='+encodeURIComponent(location.origin+'/apps/%1')+'&text='+"
                 "encodeURIComponent(this.dataset.name)})\" data-name=\"%3\">Share</button>"
                 "</div></div>")
                 .arg(handle, name.left(1), name, app.about.toHtmlEscaped(), galleryJson);
  }
  // The path starts with a slash, so field 0 is empty and field 1 is "apps": "/apps/games" gives
  // "games", and "/apps" gives an empty section.
  const QString section = path.section(QLatin1Char('/'), 2, 2).toHtmlEscaped();
  // The section links carry inapp and a theme, so moving within the page keeps its look. On load
  // the script posts the location first and web_app_ready after it. As above, a single arg() call
  // keeps the text of the cards from being read as places to fill.
  return QStringLiteral(
             "<!doctype html><html><head><meta charset=utf-8><title>Apps</title><style>"
             "body{margin:0;padding:16px;font:15px sans-serif;background:%1;color:%2}"
             "nav{height:40px;margin-bottom:8px;white-space:nowrap;overflow:hidden}nav "
             "a{display:inline-block;width:96px;"
             "height:40px;line-height:40px;margin-inline-end:12px;border-radius:20px;"
             "text-align:center;color:#3390ec;background:%3;text-decoration:none}"
             ".card{display:flex;flex-wrap:wrap;align-items:center;gap:10px;background:%3;"
             "border-radius:14px;"
             "padding:10px;margin:10px 0}.icon{width:44px;height:44px;border-radius:12px;"
             "background:#3390ec;color:#fff;display:flex;align-items:center;justify-content:"
             "center;font-size:20px;flex:none}.text{flex:1;min-width:140px;display:flex;"
             "flex-direction:column}.actions{display:flex;flex-wrap:wrap;gap:6px}"
             "small{opacity:.7}button{border:0;border-radius:10px;padding:6px 10px;"
             "background:#3390ec;color:#fff}</style></head><body>"
             "<nav><a id=all href=\"/apps?inapp=1&theme=%5\">All</a>"
             "<a id=games href=\"/apps/games?sort=new&inapp=1&theme=%5\">Games</a>"
             "<a id=site onclick=\"post('web_app_open_link',{url:'https://quorel.app/about'})"
             "\">About</a></nav><h1 id=title>Apps%4</h1><div id=list>%6</div><script>"
             "function post(t,d){window.TelegramWebviewProxy.postEvent(t,JSON.stringify(d||{}));}"
             "function shots(g){var d=JSON.parse(g);d.urls=d.urls.map(function(u){return "
             "location.origin+u;});post('quorel_open_gallery',d);}"
             "post('quorel_apps_location',{path:document.body.dataset.place});%7"
             "</script></body></html>")
      .arg(background, ink, card, section.isEmpty() ? QString() : QStringLiteral(" · ") + section,
           theme, cards, appsReady ? QStringLiteral("post('web_app_ready');") : QString());
}

void MiniAppWorld::addName(const QString& name, const QJsonObject& record)
{
  // Names are stored and looked up in lower case, so "Shop" and "shop" are one entry and the later
  // record wins.
  names_.insert(name.toLower(), record);
  if (namesServed_)
    return;
  // The route is added once; later names only extend the table, which the handler reads on each
  // request. Until the first name, this world leaves the path alone.
  namesServed_ = true;
  routes_ << server_.route("GET", "/api/v1/resolve/<name>", [this](const TestRequest& r) {
    const QString name = r.params.value("name");
    log_.append(QStringLiteral("resolve ") + name);
    // The forced status comes before the lookup, so it applies to known and unknown names alike.
    // The log keeps the name in the case it was asked for.
    if (resolveStatus != 0)
      return TestResponse::error(resolveStatus, "failed", "The name could not be looked up");
    if (!names_.contains(name.toLower()))
      return TestResponse::error(404, "not_found", "Nothing has this name");
    return TestResponse::json(200, names_.value(name.toLower()));
  });
}

QString MiniAppWorld::initDataFor(qint64 bot)
{
  // The date is fixed, so a bot gets the same string on each call and a test can compare it with
  // what the page received.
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
    // The start is kept, both parsed and raw, before the failure check, so failed starts count in
    // inits() and initBodies() too.
    inits_.append(body);
    initBodies_.append(r.body);
    log_.append(QStringLiteral("init %1").arg(bot));
    // An error code wins over initReply, and it stays in force until the test clears it.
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
    // The data has been kept by now, so data() also holds what was refused.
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
    // With an override set, the bot's storage is neither read nor changed, whatever the method.
    if (storageReply)
      return TestResponse::json(200, *storageReply);
    // The first storage call of a bot creates its empty store. Each bot has its own, so equal keys
    // of two bots do not meet.
    QHash<QString, QString>& kept = storage_[bot];
    if (method == u"setStorageValue") {
      kept.insert(params.value("key").toString(), params.value("value").toString());
      return TestResponse::json(200, QJsonObject{{"result", true}});
    }
    if (method == u"getStorageValues") {
      QJsonObject values;
      // A key that was never set comes back as an empty string, just like one set to "". With only
      // a = "1" kept, the keys ["a", "b"] give {"a": "1", "b": ""}.
      for (const QJsonValue key : params.value("keys").toArray())
        values.insert(key.toString(), kept.value(key.toString()));
      QJsonObject reply;
      reply.insert(QStringLiteral("result"), values);
      return TestResponse::json(200, reply);
    }
    if (method == u"deleteStorageValues") {
      // Removing a key that is not there does nothing, and the answer is still true.
      for (const QJsonValue key : params.value("keys").toArray())
        kept.remove(key.toString());
      return TestResponse::json(200, QJsonObject{{"result", true}});
    }
    return TestResponse::error(400, "unknown_method", "No such method");
  });
  routes_ << server.route("GET", "/api/v1/prepared/<id>", [this](const TestRequest& r) {
    const QString id = r.params.value("id");
    log_.append(QStringLiteral("prepared ") + id);
    // Ids are matched exactly, unlike the names above, which ignore case.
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
    // Recorded before the check below, so preparedSends() lists refused sends as well, one list of
    // rooms per request. An unknown id fails with the same 400 as sendFails, not with a 404.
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
  // Shared by both page routes. The body tag occurs once in the template, and app texts are
  // escaped and cannot form another, so the replacement touches only the real tag. The place is
  // escaped as an attribute value.
  const auto apps = [this](const TestRequest& r) {
    QString html = appsPage(r.query.queryItemValue("theme") == QLatin1String("dark"), r.path);
    // The place the page reports, as data the page reads (never spliced into its script).
    html.replace(
        QStringLiteral("<body>"),
        QStringLiteral("<body data-place=\"%1\">").arg(miniAppWorldAppsPlace(r).toHtmlEscaped()));
    return TestResponse::text(200, html, "text/html; charset=utf-8");
  };
  routes_ << server.route("GET", "/apps", apps);
  routes_ << server.route("GET", "/apps/<section>", apps);
  routes_ << server.route("GET", "/apps/shots/<name>", [](const TestRequest& r) {
    const QString name = r.params.value("name");
    if (!name.endsWith(QLatin1String(".png")))
      return TestResponse::error(404, "not_found", "No such picture");
    TestResponse png;
    png.status = 200;
    // Cutting the four characters of ".png" leaves the number: "2.png" gives 2, and a name that is
    // not a number gives 0.
    png.body = miniAppWorldShot(name.chopped(4).toInt());
    png.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("image/png")));
    return png;
  });
  routes_ << server.route("POST", "/api/v1/bots/<id>/share-contact", [this](const TestRequest& r) {
    const qint64 bot = r.params.value("id").toLongLong();
    // Kept before the check, so shared() includes the attempts that shareFails turns down.
    shared_.append(bot);
    log_.append(QStringLiteral("share %1").arg(bot));
    if (shareFails)
      return TestResponse::error(403, "share_refused", "The contact was not shared");
    return TestResponse::json(200, QJsonObject());
  });
  routes_ << server.route("GET", "/api/v1/rooms/<id>/tabs", [this](const TestRequest& r) {
    const qint64 room = r.params.value("id").toLongLong();
    log_.append(QStringLiteral("tabs %1").arg(room));
    // The failure wins over the raw reply, and the raw reply over the stored tabs; all three wait
    // tabsDelayMs. The raw text is not parsed, so a test can send broken JSON, but bytes that are
    // not valid UTF-8 are replaced in the conversion.
    if (tabsFail)
      return TestResponse::error(500, "internal", "The tabs are not there").withDelay(tabsDelayMs);
    if (tabsReply)
      return TestResponse::text(200, QString::fromUtf8(*tabsReply), "application/json")
          .withDelay(tabsDelayMs);
    return TestResponse::json(200, tabsOf(room)).withDelay(tabsDelayMs);
  });
  routes_ << server.route("PUT", "/api/v1/rooms/<id>/tabs", [this](const TestRequest& r) {
    const qint64 room = r.params.value("id").toLongLong();
    log_.append(QStringLiteral("arrange %1").arg(room));
    // The raw body is kept even when the change is refused. The answer of a PUT depends on
    // arrangeFails only; tabsFail and tabsReply apply to the GET.
    tabPuts_.append(r.body);
    if (arrangeFails)
      return TestResponse::error(403, "forbidden", "You may not change the tabs")
          .withDelay(tabsDelayMs);
    const QJsonObject before = tabsOf(room);
    // Indexes the present tabs by bot, so the request decides the order while the full records
    // come from the world. With tabs for bots 1 and 2, a request of {2, "Tea"}, {1, ""} gives bot
    // 2 titled "Tea", then bot 1 under its bot_title. Tabs the request leaves out are dropped.
    QHash<qint64, QJsonObject> byBot;
    for (const QJsonValue tab : before.value("tabs").toArray())
      byBot.insert(tab.toObject().value("bot_id").toInteger(), tab.toObject());
    QJsonArray after;
    for (const QJsonValue place : r.jsonObject().value("tabs").toArray()) {
      const QJsonObject p = place.toObject();
      QJsonObject tab = byBot.value(p.value("bot_id").toInteger());
      // A bot without a tab in this room is skipped, so a request cannot create tabs.
      if (tab.isEmpty())
        continue;
      const QString custom = p.value("title").toString();
      tab.insert("custom_title", custom);
      tab.insert("title", custom.isEmpty() ? tab.value("bot_title").toString() : custom);
      tab.insert("hidden", p.value("hidden").toBool());
      after.append(tab);
    }
    // The old can_manage is passed on explicitly, because the default argument of setTabs would
    // turn it to true.
    setTabs(room, after, before.value("can_manage").toBool());
    return TestResponse::json(200, tabsOf(room)).withDelay(tabsDelayMs);
  });
}

void MiniAppWorld::setTabs(qint64 room, const QJsonArray& tabs, bool canManage)
{
  // Replaces the room's whole record; nothing of the earlier tabs is merged in.
  tabs_.insert(room, QJsonObject{{"can_manage", canManage}, {"tabs", tabs}});
}

QJsonObject MiniAppWorld::tabsOf(qint64 room) const
{
  // A room that was never set reads as having no tabs and no right to manage them. This default is
  // only returned, not stored.
  return tabs_.value(room, QJsonObject{{"can_manage", false}, {"tabs", QJsonArray()}});
}

MiniAppWorld::~MiniAppWorld()
{
  // server_ is a plain reference and must not be used once the server is gone, so the tracked
  // pointer is asked first.
  if (!serverAlive_)
    return;
  for (const int route : std::as_const(routes_))
    server_.removeRoute(route);
}

} // namespace quorel::test
