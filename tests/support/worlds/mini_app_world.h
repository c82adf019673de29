#pragma once

// MiniAppWorld: the server's side of running mini apps: their signed start-up, the data a
// keyboard app hands back, each bot's storage, prepared messages, invoices and contacts shared
// with bots.
//
//   MiniAppWorld apps(server);
//   apps.botName = u"Shop"_s;                         // the name /webapp/init gives
//   apps.initError = u"bot_token_outdated"_s;         // the next starts fail with that code
//   apps.addPrepared(u"p1"_s, {{"allow", QJsonArray{"users"}}});
//   apps.addInvoice(u"inv"_s, {{"title", "Tea"}, {"total_amount", 5000}, {"currency", "IRR"}});
//   ... the page runs ...
//   QCOMPARE(apps.log(), (QStringList{"init 9", "storage 9 setStorageValue"}));
//
// Routes (under /api/v1):
//   POST /webapp/init            {bot_id, room_id, url, from[, start_param]}: kept (inits());
//                                {"init_data": signed, "bot": {"name": botName}}, or
//                                `initReply` when set, or the error `initError` (400)
//   POST /webapp/data            {bot_id, data, button_text}: kept (data()); 400 when
//                                `dataFails`
//   POST /webapp/storage         {bot_id, method, params}: per bot, "setStorageValue"
//                                {key, value} → {"result": true}, "getStorageValues" {keys}
//                                → {"result": {key: value or ""}}, "deleteStorageValues" {keys}
//                                → {"result": true}; any other method 400 "unknown_method";
//                                `storageReply` instead when set
//   GET  /prepared/<id>          the prepared message, 404 when none
//   POST /prepared/<id>/send     {room_ids}: kept (preparedSends()); 400 when `sendFails`
//   GET  /invoices/link/<slug>   the invoice, 404 when none
//   POST /bots/<id>/share-contact kept (shared()); 403 when `shareFails`
//   GET  /resolve/<name>         the record addName() gave the name (any case), 404 when none;
//                                served once a name is added, `resolveStatus` instead when set
//   GET  /rooms/<id>/tabs        the room's tabs ({"can_manage", "tabs"}, setTabs()), or
//                                `tabsReply` as raw text when set; 500 when `tabsFail`
//   PUT  /rooms/<id>/tabs        {tabs: [{bot_id, title, hidden}]}: kept (tabPuts()); the
//                                room's tabs in that order with those titles and flags (each
//                                tab's title its custom one, else its bot_title), answered as
//                                the GET; 403 when `arrangeFails`
// And the service's Apps page, at the server's root:
//   GET  /apps, /apps/<section>  the catalogue (`catalogue`) in the query's theme ("dark" or
//                                else light); on load it posts quorel_apps_location (its path
//                                and query without "inapp" and "theme") and, unless
//                                `appsReady` is off, web_app_ready; its section links move
//                                within /apps (a bar at the top: "All" at x 16–112 and
//                                "Games" at 124–220, y 16–56); each card's buttons post the events
//                                of its app (open: web_app_open_tg_link "/<handle>?startapp=",
//                                reviews: quorel_app_review, screenshots: quorel_open_gallery of
//                                its shots on this origin, share: a "/share/url" link, site:
//                                web_app_open_link)
//   GET  /apps/shots/<n>.png     a 360 × 640 picture of one colour per n
// The signed data is "bot_id=<bot>&auth_date=<n>&hash=<hex>", the hash an HMAC-SHA256 of
// the rest under the world's key (signatureOf()). Every request is in log() as well. The
// routes leave the server with the world.

#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <optional>

namespace quorel::test {

class TestServer;

class MiniAppWorld : public QObject
{
  Q_OBJECT

public:
  explicit MiniAppWorld(TestServer& server, QObject* parent = nullptr);
  ~MiniAppWorld() override;

  QString botName = QStringLiteral("Shop");
  /// An error code the starts fail with ("" : they succeed).
  QString initError;
  /// The whole answer of a start, instead of the usual one.
  std::optional<QJsonValue> initReply;
  /// The whole answer of a storage call, instead of the bot's storage.
  std::optional<QJsonValue> storageReply;
  bool dataFails = false;
  bool sendFails = false;
  bool shareFails = false;
  /// The text GET /rooms/<id>/tabs answers instead of the room's tabs.
  std::optional<QByteArray> tabsReply;
  bool tabsFail = false;
  bool arrangeFails = false;
  /// The tab answers wait this long.
  int tabsDelayMs = 0;

  /// A room's tabs as the server keeps them: full tab records, in order.
  void setTabs(qint64 room, const QJsonArray& tabs, bool canManage = true);
  QJsonObject tabsOf(qint64 room) const;
  /// The bodies of PUT /rooms/<id>/tabs as they came.
  QList<QByteArray> tabPuts() const { return tabPuts_; }

  /// One app of the Apps page.
  struct CatalogueEntry
  {
    QString handle;
    QString name;
    QString about;
  };
  QList<CatalogueEntry> catalogue;
  /// The page posts web_app_ready when it has loaded.
  bool appsReady = true;
  /// A public name's record for GET /resolve/<name> ({"type": "user", "user": {...}}).
  void addName(const QString& name, const QJsonObject& record);
  /// Every name answers this status instead (a failing server), 0 for none.
  int resolveStatus = 0;
  /// The Apps page's HTML for a theme and a path within /apps.
  QString appsPage(bool dark, const QString& path) const;

  void addPrepared(const QString& id, const QJsonObject& message) { prepared_[id] = message; }
  void addInvoice(const QString& slug, const QJsonObject& invoice) { invoices_[slug] = invoice; }
  /// The signed start-up data the world hands out for `bot`.
  static QString initDataFor(qint64 bot);

  QList<QJsonObject> inits() const { return inits_; }
  /// The bodies of /webapp/init as they came.
  QList<QByteArray> initBodies() const { return initBodies_; }
  QList<QJsonObject> data() const { return data_; }
  QList<QByteArray> storageBodies() const { return storageBodies_; }
  QList<QList<qint64>> preparedSends() const { return sends_; }
  QList<qint64> shared() const { return shared_; }
  /// What a bot keeps in its storage.
  QHash<QString, QString> storageOf(qint64 bot) const { return storage_.value(bot); }
  /// "init <bot>", "data <bot>", "storage <bot> <method>", "prepared <id>",
  /// "send <id>", "invoice <slug>", "share <bot>", "tabs <room>", "arrange <room>".
  QStringList log() const { return log_; }

private:
  TestServer& server_;
  QPointer<QObject> serverAlive_;
  QList<int> routes_;
  QHash<QString, QJsonObject> prepared_;
  QHash<QString, QJsonObject> invoices_;
  QHash<QString, QJsonObject> names_;
  bool namesServed_ = false;
  QHash<qint64, QHash<QString, QString>> storage_;
  QList<QJsonObject> inits_;
  QList<QByteArray> initBodies_;
  QList<QJsonObject> data_;
  QList<QByteArray> storageBodies_;
  QList<QList<qint64>> sends_;
  QList<qint64> shared_;
  QHash<qint64, QJsonObject> tabs_;
  QList<QByteArray> tabPuts_;
  QStringList log_;
};

} // namespace quorel::test
