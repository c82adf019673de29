// Secret chats against the loopback server and the real credential store: the state of a
// chat, keys kept before the server hears of a chat, and two clients (initiator and peer)
// exchanging sealed messages end to end.

#include "await.h"
#include "base/prefs_store.h"
#include "chat/secret/secret.h"
#include "fake_keyring.h"
#include "net/api_error.h"
#include "platform/secure_store.h"
#include "repo_fixture.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QUuid>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

const QString deviceA = u"device-a"_s;
const QString deviceB = u"device-b"_s;

QString compact(const QJsonObject& o)
{
  return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

db::Room roomWith(qint64 id, const QString& secretJson)
{
  db::Room r;
  r.id = id;
  r.type = u"secret"_s;
  r.secret = secretJson;
  return r;
}

/// A second client on the same server: its own cache, HTTP client and repository.
struct Client
{
  Client(RepoRig& rig, qint64 myId)
  {
    api = std::make_unique<HttpClient>(rig.clock,
                                       HttpClient::Settings{.baseUrl = rig.base() + u"/api/v1"_s});
    repo = std::make_unique<ChatRepository>(
        std::make_unique<db::AppDb>(u"account"_s, dir.path()), *api, rig.base(),
        []() -> QCoro::Task<std::optional<QString>> { co_return u"tok-2"_s; }, myId, rig.clock);
  }
  ~Client()
  {
    repo.reset();
    api.reset();
  }
  QTemporaryDir dir;
  std::unique_ptr<HttpClient> api;
  std::unique_ptr<ChatRepository> repo;
};

struct Running
{
  bool done = false;
  std::exception_ptr error;
};

/// Starts a task without waiting for it.
std::shared_ptr<Running> launch(QCoro::Task<> task)
{
  auto state = std::make_shared<Running>();
  [](QCoro::Task<> t, std::shared_ptr<Running> s) -> QCoro::Task<> {
    try {
      co_await std::move(t);
    } catch (...) {
      s->error = std::current_exception();
    }
    s->done = true;
  }(std::move(task), state);
  return state;
}

} // namespace

class TestSecretChats : public QObject
{
  Q_OBJECT

  // Every run keeps its keys under a service of its own and removes them at the end, in a
  // credential store held in memory: tests running side by side do not queue on the keyring.
  QString service_ = u"quorel-test-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
  std::shared_ptr<test::FakeKeyring> keyring_ = std::make_shared<test::FakeKeyring>();
  QTemporaryDir prefsDir_;
  std::shared_ptr<PrefsStore> prefs_ = PrefsStore::open(prefsDir_.filePath(u"prefs.json"_s));
  QStringList written_;

  quorel::SecureStore credentials() const
  {
    return quorel::SecureStore(prefs_, service_, keyring_);
  }

  secret::SecretStore* attachStore(ChatRepository& repo, const QString& device)
  {
    repo.setSecrets(std::make_unique<secret::SecretStore>(repo, credentials(), prefs_, device));
    return repo.secrets();
  }

  void writeKey(const RepoRig& rig, qint64 myId, qint64 roomId, const QByteArray& privateKey)
  {
    const QString item = secret::SecretStore::itemKey(rig.base(), myId, roomId);
    written_.append(item);
    await(credentials().write(item, secret::SecretStore::keyText(privateKey)));
  }

  /// The credential-store item that keeps the key of the last start until the room is known
  /// (removed at the end of the run).
  QString startKeyItem(RepoRig& rig)
  {
    const QJsonObject body =
        rig.server.requestsTo("POST", u"/api/v1/secret-chats"_s).last().jsonObject();
    const QByteArray pub = strictBase64(body.value("public_key").toString()).value();
    const QString server =
        QString(rig.base()).replace(QRegularExpression(u"[^a-zA-Z0-9]"_s), u"_"_s);
    const QString item = u"e2e_priv_"_s + server + u"_1_new_"_s +
                         QString::fromLatin1(pub.toBase64(QByteArray::Base64UrlEncoding |
                                                          QByteArray::OmitTrailingEquals));
    written_.append(item);
    return item;
  }

  /// isMine once the store has looked for the key (it looks only on the chat's own device).
  static bool settledIsMine(secret::SecretStore& store, const db::Room& room, qint64 myId)
  {
    const QJsonObject keys = secret::SecretStore::keysOf(room);
    const bool initiator = keys.value("initiator").toInteger() == myId;
    if (keys.value(initiator ? "initiator_device" : "peer_device") != store.deviceId())
      return store.isMine(room);
    QSignalSpy looked(&store, &secret::SecretStore::keyChanged);
    if (store.isMine(room))
      return true;
    if (looked.isEmpty() && !looked.wait(5000))
      qWarning("no answer from the credential store");
    return store.isMine(room);
  }

  struct Chat
  {
    KeyPair own;
    KeyPair peer;
  };

  /// An active secret chat `roomId` between user 1 on device A (this client) and user 2 on
  /// device B, on the rig's server and in its cache; no key kept.
  static Chat secretRoom(RepoRig& rig, qint64 roomId)
  {
    const KeyPair own = newKeyPair();
    const KeyPair peer = newKeyPair();
    rig.world.addRoom(
        {{"id", roomId},
         {"type", "secret"},
         {"secret", QJsonObject{{"initiator", 1},
                                {"initiator_device", deviceA},
                                {"initiator_key", secret::SecretStore::keyText(own.publicKey)},
                                {"peer", 2},
                                {"peer_device", deviceB},
                                {"peer_key", secret::SecretStore::keyText(peer.publicKey)},
                                {"state", "active"}}}});
    await(rig.repo->refreshRoom(roomId));
    return Chat{own, peer};
  }

  /// secretRoom with this device's key kept; user 2's key pair.
  KeyPair keyedRoom(RepoRig& rig, secret::SecretStore& store, qint64 roomId)
  {
    const Chat chat = secretRoom(rig, roomId);
    written_.append(secret::SecretStore::itemKey(rig.base(), 1, roomId));
    await(store.keepKey(roomId, chat.own));
    return chat.peer;
  }

  /// `text` as user 2 seals it in the rig's chat `roomId`.
  static QString sealedByPeer(RepoRig& rig, qint64 roomId, const KeyPair& peer, const QString& text)
  {
    const QJsonObject keys = secret::SecretStore::keysOf(rig.room(roomId).value());
    const QByteArray own = strictBase64(keys.value("initiator_key").toString()).value();
    return sealText(roomKey(peer.privateKey, peer.publicKey, own, roomId).value(), text);
  }

  /// The routes of secret chats: POST /secret-chats makes room `roomId` started by user 1,
  /// POST /rooms/<id>/secret changes its "secret" object.
  static void secretRoutes(RepoRig& rig, qint64 roomId)
  {
    ChatWorld& world = rig.world;
    rig.server.route("POST", u"/api/v1/secret-chats"_s, [&world, roomId](const TestRequest& r) {
      const QJsonObject body = r.jsonObject();
      world.addRoom(
          QJsonObject{{"id", roomId},
                      {"type", "secret"},
                      {"name", "Secret"},
                      {"secret", QJsonObject{{"initiator", 1},
                                             {"initiator_device", body.value("device_id")},
                                             {"initiator_key", body.value("public_key")},
                                             {"peer", body.value("user_id")},
                                             {"state", "pending"}}}});
      return TestResponse::json(200, QJsonObject{{"id", roomId}});
    });
    rig.server.route("POST", u"/api/v1/rooms/<id>/secret"_s, [&world](const TestRequest& r) {
      const qint64 id = r.params.value("id").toLongLong();
      const QJsonObject body = r.jsonObject();
      QJsonObject secret = world.roomRecord(id).value("secret").toObject();
      const QString action = body.value("action").toString();
      if (action == u"accept") {
        secret.insert("peer_device", body.value("device_id"));
        secret.insert("peer_key", body.value("public_key"));
        secret.insert("state", "active");
      } else if (action == u"close") {
        secret.insert("state", "closed");
      } else if (action == u"ttl") {
        secret.insert("ttl_seconds", body.value("ttl_seconds"));
      }
      world.patchRoom(id, QJsonObject{{"secret", secret}});
      return TestResponse::json(200, QJsonObject{});
    });
  }

private slots:
  void cleanupTestCase()
  {
    for (const QString& item : std::as_const(written_))
      await(credentials().remove(item));
  }

  // stateOf, keysOf, canAccept and isMine by the room's secret object, for user 1 on
  // device A, with or without a private key stored for the room.
  void stateTable_data()
  {
    const QString key = secret::SecretStore::keyText(QByteArray(32, 'p'));
    QTest::addColumn<QString>("secretJson");
    QTest::addColumn<bool>("keyStored");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("canAccept");
    QTest::addColumn<bool>("isMine");
    QTest::newRow("empty") << QString() << true << u"pending"_s << false << false;
    QTest::newRow("not JSON") << u"{\"initiator\":"_s << true << u"pending"_s << false << false;
    QTest::newRow("an array") << u"[1]"_s << true << u"pending"_s << false << false;
    QTest::newRow("started here") << compact({{"initiator", 1},
                                              {"initiator_device", deviceA},
                                              {"initiator_key", key},
                                              {"peer", 2},
                                              {"state", "pending"}})
                                  << true << u"pending"_s << false << true;
    QTest::newRow("started here, key gone")
        << compact({{"initiator", 1}, {"initiator_device", deviceA}, {"peer", 2}}) << false
        << u"pending"_s << false << false;
    QTest::newRow("invited, no state")
        << compact({{"initiator", 2}, {"initiator_device", deviceB}, {"peer", 1}}) << true
        << u"pending"_s << true << false;
    QTest::newRow("invited, state null")
        << compact({{"initiator", 2}, {"peer", 1}, {"state", QJsonValue::Null}}) << false
        << u"pending"_s << true << false;
    QTest::newRow("accepted here") << compact({{"initiator", 2},
                                               {"initiator_device", deviceB},
                                               {"peer", 1},
                                               {"peer_device", deviceA},
                                               {"state", "active"}})
                                   << true << u"active"_s << false << true;
    QTest::newRow("accepted on another device")
        << compact({{"initiator", 2}, {"peer", 1}, {"peer_device", deviceB}, {"state", "active"}})
        << true << u"active"_s << false << false;
    QTest::newRow("started on another device")
        << compact(
               {{"initiator", 1}, {"initiator_device", deviceB}, {"peer", 2}, {"state", "active"}})
        << true << u"active"_s << false << false;
    QTest::newRow("initiator, active")
        << compact(
               {{"initiator", 1}, {"initiator_device", deviceA}, {"peer", 2}, {"state", "active"}})
        << true << u"active"_s << false << true;
    QTest::newRow("closed")
        << compact({{"initiator", 2}, {"peer", 1}, {"peer_device", deviceA}, {"state", "closed"}})
        << true << u"closed"_s << false << true;
  }
  void stateTable()
  {
    QFETCH(QString, secretJson);
    QFETCH(bool, keyStored);
    QFETCH(QString, state);
    QFETCH(bool, canAccept);
    QFETCH(bool, isMine);
    static qint64 nextRoom = 100;
    const qint64 roomId = ++nextRoom;
    RepoRig rig(1);
    secret::SecretStore* store = attachStore(*rig.repo, deviceA);
    if (keyStored)
      writeKey(rig, 1, roomId, newKeyPair().privateKey);
    const db::Room room = roomWith(roomId, secretJson);
    QCOMPARE(secret::SecretStore::stateOf(room), state);
    if (state == u"pending" && !secretJson.startsWith(u'{'))
      QCOMPARE(secret::SecretStore::keysOf(room), QJsonObject());
    QCOMPARE(store->canAccept(room), canAccept);
    QCOMPARE(settledIsMine(*store, room, 1), isMine);
  }

  // The key is in the credential store while the server still answers the start; a failed
  // start leaves none behind.
  void startKeepsTheKeyFirst()
  {
    RepoRig rig(1);
    QVERIFY(rig.startOnline());
    attachStore(*rig.repo, deviceA);
    secretRoutes(rig, 40);
    rig.server.once("POST", u"/api/v1/secret-chats"_s, [](const TestRequest&) {
      return TestResponse::json(200, QJsonObject{{"id", 40}}).withDelay(400);
    });
    rig.world.addRoom({{"id", 40}, {"type", "secret"}});
    bool done = false;
    qint64 started = 0;
    [](ChatRepository& repo, bool& done, qint64& started) -> QCoro::Task<> {
      started = co_await repo.startSecretChat(2);
      done = true;
    }(*rig.repo, done, started);
    QVERIFY(rig.server.waitForRequest("POST", u"/api/v1/secret-chats"_s));
    const QJsonObject body =
        rig.server.requestsTo("POST", u"/api/v1/secret-chats"_s).last().jsonObject();
    QCOMPARE(QStringList(body.keys()),
             (QStringList{u"device_id"_s, u"public_key"_s, u"user_id"_s}));
    QCOMPARE(body.value("user_id").toInteger(), 2);
    QCOMPARE(body.value("device_id").toString(), deviceA);
    const std::optional<QByteArray> pub = strictBase64(body.value("public_key").toString());
    QVERIFY(pub && pub->size() == 32);
    QVERIFY(!done);
    const QString newItem = startKeyItem(rig);
    written_.append(secret::SecretStore::itemKey(rig.base(), 1, 40));
    const std::optional<QString> kept = await(credentials().read(newItem));
    QVERIFY(kept);
    QCOMPARE(publicKeyOf(strictBase64(*kept).value()), *pub);

    QVERIFY(rig.waitUntil([&] { return done; }));
    QCOMPARE(started, 40);
    // Moved to the room's item once the room is known.
    QCOMPARE(await(credentials().read(secret::SecretStore::itemKey(rig.base(), 1, 40))), kept);
    QCOMPARE(await(credentials().read(newItem)), std::nullopt);

    // A refused start keeps nothing.
    rig.server.once("POST", u"/api/v1/secret-chats"_s,
                    TestResponse::error(403, u"forbidden"_s, u"no"_s));
    QVERIFY_THROWS_EXCEPTION(ApiError, await(rig.repo->startSecretChat(3)));
    const QString refusedItem = startKeyItem(rig);
    QVERIFY(rig.waitUntil([&] { return !await(credentials().read(refusedItem)).has_value(); }));
  }

  // The repository goes while the start waits for the server: the start ends in
  // RepositoryDisposed, and the key stays where a later start finds it by its public key.
  void disposedWhileStarting()
  {
    RepoRig rig(1);
    QVERIFY(rig.startOnline());
    attachStore(*rig.repo, deviceA);
    rig.server.once("POST", u"/api/v1/secret-chats"_s,
                    TestResponse::json(200, QJsonObject{{"id", 45}}).withDelay(300));
    bool done = false;
    std::exception_ptr error;
    [](ChatRepository& repo, bool& done, std::exception_ptr& error) -> QCoro::Task<> {
      try {
        co_await repo.startSecretChat(2);
      } catch (...) {
        error = std::current_exception();
      }
      done = true;
    }(*rig.repo, done, error);
    QVERIFY(rig.server.waitForRequest("POST", u"/api/v1/secret-chats"_s));
    const QString newItem = startKeyItem(rig);
    rig.repo.reset();
    QVERIFY(rig.waitUntil([&] { return done; }));
    QVERIFY_THROWS_EXCEPTION(RepositoryDisposed, std::rethrow_exception(error));
    QVERIFY(await(credentials().read(newItem)).has_value());
  }

  // Initiator (user 1, device A) and peer (user 2, device B) on one server.
  void twoClientsEndToEnd()
  {
    const qint64 room = 50;
    RepoRig rig(1);
    secretRoutes(rig, room);
    Client peer(rig, 2);
    secret::SecretStore* a = attachStore(*rig.repo, deviceA);
    secret::SecretStore* b = attachStore(*peer.repo, deviceB);
    written_ << secret::SecretStore::itemKey(rig.base(), 1, room)
             << secret::SecretStore::itemKey(rig.base(), 2, room);
    QVERIFY(rig.startOnline());
    peer.repo->start();

    QCOMPARE(await(rig.repo->startSecretChat(2)), room);
    const db::Room startedRow = rig.room(room).value();
    QCOMPARE(secret::SecretStore::stateOf(startedRow), u"pending"_s);
    QVERIFY(!a->canAccept(startedRow));
    QVERIFY(a->isMine(startedRow)); // known at once: the start stored the key
    QVERIFY(await(a->isSecretRoom(room)));
    // Before the peer accepts there is no key, and nothing is cached for it.
    QVERIFY_THROWS_EXCEPTION(NoSecretKey, await(rig.repo->sealBody(room, u"too early"_s)));

    await(peer.repo->refreshRooms());
    const db::Room invited = await(peer.repo->db().room(room)).value();
    QVERIFY(b->canAccept(invited));
    QVERIFY(!settledIsMine(*b, invited, 2));
    await(peer.repo->acceptSecretChat(room));
    const QJsonObject accept =
        rig.server.requestsTo("POST", u"/api/v1/rooms/50/secret"_s).last().jsonObject();
    QCOMPARE(QStringList(accept.keys()),
             (QStringList{u"action"_s, u"device_id"_s, u"public_key"_s}));
    QCOMPARE(accept.value("action").toString(), u"accept"_s);
    const db::Room accepted = await(peer.repo->db().room(room)).value();
    QCOMPARE(secret::SecretStore::stateOf(accepted), u"active"_s);
    QVERIFY(!b->canAccept(accepted));
    QVERIFY(b->isMine(accepted));

    // The initiator's store was not rebuilt: it derives the key now.
    await(rig.repo->refreshRoom(room));
    const QString hello = u"سلام from A 👋"_s;
    const QString sealedHello = await(rig.repo->sealBody(room, hello));
    QVERIFY(secret::SecretStore::isSealed(sealedHello));
    QCOMPARE(a->cachedPlain(room, sealedHello), hello); // the sender's own copy
    // A room the cache knows as another kind gets the text as it is; one it does not know
    // gets nothing.
    rig.world.addRoom({{"id", 7}, {"type", "group"}});
    await(rig.repo->refreshRoom(7));
    QCOMPARE(await(rig.repo->sealBody(7, u"plain room"_s)), u"plain room"_s);
    QVERIFY_THROWS_EXCEPTION(NoSecretKey, await(rig.repo->sealBody(8, u"unknown room"_s)));
    // A new message of files only goes out empty; an edit to nothing is sealed.
    QCOMPARE(await(rig.repo->sealBody(room, QString())), QString());
    const QString sealedEmpty =
        await(rig.repo->sealBody(room, QString(), ChatRepository::BodyUse::Edit));
    QVERIFY(secret::SecretStore::isSealed(sealedEmpty));
    QCOMPARE(await(peer.repo->secrets()->decrypt(room, sealedEmpty)), QString(u""_s));
    const quint64 before = peer.repo->handledJobs();
    rig.world.pushMessage(room, {{"author_id", 1}, {"body", sealedHello}});
    QVERIFY(rig.waitUntil([&] { return peer.repo->handledJobs() > before; }));
    // The peer opened it into memory; its cache keeps the sealed text.
    QCOMPARE(b->cachedPlain(room, sealedHello), hello);
    QCOMPARE(b->cachedPlain(room + 1, sealedHello), std::nullopt);
    const db::Room peerRoom = await(peer.repo->db().room(room)).value();
    QCOMPARE(peerRoom.preview, sealedHello);
    QCOMPARE(b->shownText(room, peerRoom.preview), hello);

    // The answer goes the other way, and a fresh store of the initiator opens it too.
    const QString reply = await(peer.repo->sealBody(room, u"hi A"_s));
    rig.world.addMessage(room, {{"author_id", 2}, {"body", reply}});
    rig.repo->setSecrets(nullptr);
    secret::SecretStore* fresh = attachStore(*rig.repo, deviceA);
    QCOMPARE(fresh->cachedPlain(room, reply), std::nullopt);
    QCOMPARE(await(fresh->decrypt(room, reply)), u"hi A"_s);
    QCOMPARE(fresh->cachedPlain(room, reply), u"hi A"_s);
    // An altered body does not open.
    QCOMPARE(await(fresh->decrypt(room, sealedHello.left(sealedHello.size() - 8) + u"AAAAAAA="_s)),
             std::nullopt);

    // Timer and end.
    await(rig.repo->setSecretTimer(room, 30));
    QCOMPARE(rig.server.requestsTo("POST", u"/api/v1/rooms/50/secret"_s).last().jsonObject(),
             (QJsonObject{{"action", "ttl"}, {"ttl_seconds", 30}}));
    await(rig.repo->closeSecretChat(room));
    QCOMPARE(rig.server.requestsTo("POST", u"/api/v1/rooms/50/secret"_s).last().jsonObject(),
             (QJsonObject{{"action", "close"}}));
    const db::Room closed = rig.room(room).value();
    QCOMPARE(secret::SecretStore::stateOf(closed), u"closed"_s);
    QCOMPARE(secret::SecretStore::keysOf(closed).value("ttl_seconds").toInt(), 30);
  }

  // A secret chat whose room row leaves the cache (not listed at a resync, "room.deleted",
  // deleted, left, or the cache cleared by another window) never gets a body in the clear:
  // each body on the wire is sealed, or the call fails.
  void anUnknownRoomGetsNoPlainBody_data()
  {
    QTest::addColumn<QString>("gone");
    QTest::addColumn<QString>("call");
    for (const char* gone : {"not listed", "room.deleted", "delete", "leave", "cleared"}) {
      for (const char* call : {"flush", "send", "edit"})
        QTest::addRow("%s, %s", gone, call)
            << QString::fromLatin1(gone) << QString::fromLatin1(call);
    }
  }

  void anUnknownRoomGetsNoPlainBody()
  {
    QFETCH(QString, gone);
    QFETCH(QString, call);
    const qint64 room = 80;
    const QString messages = u"/api/v1/rooms/80/messages"_s;
    RepoRig rig(1);
    rig.world.sendMessageEvents = false;
    QVERIFY(rig.startOnline());
    keyedRoom(rig, *attachStore(*rig.repo, deviceA), room);
    rig.server.route("DELETE", u"/api/v1/rooms/<id>"_s, [&](const TestRequest&) {
      rig.world.removeRoom(room);
      return TestResponse::json(200, QJsonObject{});
    });
    rig.server.route("POST", u"/api/v1/rooms/<id>/leave"_s, [&](const TestRequest&) {
      rig.world.removeRoom(room);
      return TestResponse::json(200, QJsonObject{});
    });
    rig.server.route("PATCH", u"/api/v1/rooms/<id>/messages/<seq>"_s,
                     [](const TestRequest&) { return TestResponse::json(200, QJsonObject{}); });
    const auto roomGoes = [&] {
      if (gone == u"not listed") {
        rig.world.removeRoom(room);
        await(rig.repo->resync());
      } else if (gone == u"room.deleted") {
        const quint64 before = rig.repo->handledJobs();
        rig.world.pushEvent(room, u"room.deleted"_s);
        QVERIFY(rig.waitHandled(before + 1));
      } else if (gone == u"delete") {
        await(rig.repo->deleteRoom(room));
      } else if (gone == u"leave") {
        await(rig.repo->leaveRoom(room));
      } else {
        db::AppDb other(u"account"_s, rig.dir.path()); // another window on the same cache
        await(other.clearAll());
      }
      QVERIFY(!rig.room(room));
    };

    bool failed = false;
    if (call == u"flush") {
      // Two messages wait (the server could not take them); the room goes while the flush
      // posts the first. A 503 rather than a cut connection: a cut after the headers of an
      // empty body can reach the client as a whole, empty answer.
      const int offline = rig.server.reply("POST", u"/api/v1/rooms/<id>/messages"_s,
                                           TestResponse::json(503, QJsonObject{}));
      await(rig.repo->send(room, u"first"_s, u"Me"_s));
      await(rig.repo->send(room, u"second"_s, u"Me"_s));
      QVERIFY(!rig.server.requestsTo("POST", messages).isEmpty());
      rig.server.removeRoute(offline);
      rig.world.postDelayMs = 400;
      const qsizetype before = rig.server.requestsTo("POST", messages).size();
      const std::shared_ptr<Running> flushing = launch(rig.repo->flushPending());
      QVERIFY(
          rig.waitUntil([&] { return rig.server.requestsTo("POST", messages).size() > before; }));
      roomGoes();
      if (QTest::currentTestFailed())
        return;
      QVERIFY(rig.waitUntil([&] { return flushing->done; }));
      if (flushing->error)
        std::rethrow_exception(flushing->error);
      // Nothing of the room is left waiting to go out.
      for (const db::Message& m : rig.messages(room))
        QVERIFY(m.state != 1);
    } else {
      roomGoes();
      if (QTest::currentTestFailed())
        return;
      try {
        if (call == u"send")
          await(rig.repo->send(room, u"after"_s, u"Me"_s));
        else
          await(rig.repo->edit(room, 1, u"fixed"_s));
      } catch (const NoSecretKey&) {
        failed = true;
      }
    }

    int bodies = 0;
    for (const TestRequest& r : rig.server.requests()) {
      const bool post = r.method == "POST" && r.path == messages;
      const bool patch = r.method == "PATCH" && r.path.startsWith(messages + u'/');
      if (!post && !patch)
        continue;
      ++bodies;
      const QString body = r.jsonObject().value("body").toString();
      QVERIFY2(secret::SecretStore::isSealed(body), qPrintable(u"in the clear: "_s + body));
    }
    if (call != u"flush")
      QVERIFY(failed || bodies > 0);
  }

  // Two servers whose secret chats carry the same account and room ids: each keeps its own
  // key, and each chat still opens after the other was made.
  void twoServersWithTheSameIds()
  {
    const qint64 room = 90;
    RepoRig first(1);
    RepoRig second(1);
    const KeyPair peerOfFirst = keyedRoom(first, *attachStore(*first.repo, deviceA), room);
    const KeyPair peerOfSecond = keyedRoom(second, *attachStore(*second.repo, deviceA), room);
    // Fresh stores: nothing derived is kept in memory.
    secret::SecretStore* a = attachStore(*first.repo, deviceA);
    secret::SecretStore* b = attachStore(*second.repo, deviceA);
    const QString toFirst = sealedByPeer(first, room, peerOfFirst, u"on the first server"_s);
    const QString toSecond = sealedByPeer(second, room, peerOfSecond, u"on the second server"_s);
    QCOMPARE(await(a->decrypt(room, toFirst)), u"on the first server"_s);
    QCOMPARE(await(b->decrypt(room, toSecond)), u"on the second server"_s);
    QVERIFY(secret::SecretStore::isSealed(await(first.repo->sealBody(room, u"x"_s))));
    QVERIFY(secret::SecretStore::isSealed(await(second.repo->sealBody(room, u"y"_s))));
  }

  // A key an earlier installation kept in the preferences opens the chat and moves into the
  // credential store.
  void keyFromThePreferences()
  {
    const qint64 room = 60;
    RepoRig rig(1);
    QVERIFY(rig.startOnline());
    secret::SecretStore* store = attachStore(*rig.repo, deviceA);
    const KeyPair own = newKeyPair();
    const KeyPair other = newKeyPair();
    // Named as earlier versions named it, without the server.
    const QString item = secret::SecretStore::legacyItemKey(1, room);
    const QString moved = secret::SecretStore::itemKey(rig.base(), 1, room);
    written_ << item << moved;
    prefs_->set(item, secret::SecretStore::keyText(own.privateKey));
    rig.world.addRoom(
        {{"id", room},
         {"type", "secret"},
         {"secret", QJsonObject{{"initiator", 1},
                                {"initiator_device", deviceA},
                                {"initiator_key", secret::SecretStore::keyText(own.publicKey)},
                                {"peer", 2},
                                {"peer_device", deviceB},
                                {"peer_key", secret::SecretStore::keyText(other.publicKey)},
                                {"state", "active"}}}});
    await(rig.repo->refreshRoom(room));
    const QByteArray key = roomKey(other.privateKey, other.publicKey, own.publicKey, room).value();
    const QString sealed = sealText(key, u"from the peer"_s);
    QCOMPARE(await(store->decrypt(room, sealed)), u"from the peer"_s);
    QVERIFY(!prefs_->contains(item));
    QCOMPARE(await(credentials().read(moved)), secret::SecretStore::keyText(own.privateKey));
    QCOMPARE(await(credentials().read(item)), std::nullopt);
  }

  // A key kept under the name of earlier versions (account and room, no server) belongs to one
  // server's chat: another server's chat with the same ids neither takes nor moves it, its
  // own server's chat moves it under its own name.
  void anOldKeyNameServesOnlyItsServer()
  {
    const qint64 room = 95;
    RepoRig first(1);
    RepoRig second(1);
    const Chat onFirst = secretRoom(first, room);
    secretRoom(second, room);
    const QString old = secret::SecretStore::legacyItemKey(1, room);
    const QString firstItem = secret::SecretStore::itemKey(first.base(), 1, room);
    const QString secondItem = secret::SecretStore::itemKey(second.base(), 1, room);
    written_ << old << firstItem << secondItem;
    const QString key = secret::SecretStore::keyText(onFirst.own.privateKey);
    await(credentials().write(old, key));

    attachStore(*second.repo, deviceA);
    QVERIFY_THROWS_EXCEPTION(NoSecretKey, await(second.repo->sealBody(room, u"x"_s)));
    QCOMPARE(await(credentials().read(old)), key);
    QCOMPARE(await(credentials().read(secondItem)), std::nullopt);

    secret::SecretStore* a = attachStore(*first.repo, deviceA);
    const QString sealed = sealedByPeer(first, room, onFirst.peer, u"still here"_s);
    QCOMPARE(await(a->decrypt(room, sealed)), u"still here"_s);
    QCOMPARE(await(credentials().read(firstItem)), key);
    QCOMPARE(await(credentials().read(old)), std::nullopt);
  }
};

QTEST_GUILESS_MAIN(TestSecretChats)
#include "tst_secret_chats.moc"
