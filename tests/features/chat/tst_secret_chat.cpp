// Secret chats as the chat page runs them, against the loopback server and the real credential
// store: the automatic acceptance (one request on opening, none while one is out, a failure
// not tried again by rebuilds or by unchanged rows, tried again once the row changes, never
// for a chat not offered to this user or whose secret column is not JSON), the self-destruct
// timer menu (Off when the chat has no timer, the current value still sent, a dismissal sends
// nothing, a failure is a toast) and the start of a new chat (it opens; a failure is a toast;
// nothing after the asking view went).

#include "await.h"
#include "chat/chat_repository.h"
#include "chat/secret/secret.h"
#include "features/chat/secret_ui.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "platform/secure_store.h"
#include "support/signed_in_window.h"
#include "support/window_store.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kRoom = 70;
constexpr qint64 kOther = 7;
constexpr qint64 kMe = SignedInWindow::kMe;

/// A secret chat `kRoom` with `secret` as its secret object (a JSON text when a string).
void addSecretRoom(SignedInWindow& w, const QJsonValue& secret)
{
  w.world.addUser({{"id", kOther}, {"username", "omid"}, {"display_name", "Omid"}});
  w.world.addRoom({{"id", kRoom},
                   {"type", "secret"},
                   {"name", "Omid"},
                   {"peer_id", kOther},
                   {"peer_name", "Omid"},
                   {"secret", secret}});
}

/// A chat Omid offered this user, on his phone.
QJsonObject offered()
{
  return {{"state", "pending"},
          {"initiator", kOther},
          {"initiator_device", "omid-phone"},
          {"initiator_key", "hSDwCYkwp1R0i33ctD73Wg2/Og0mOBr066SpjqqbTmo="},
          {"peer", kMe}};
}

db::Room rowOf(SignedInWindow& w)
{
  await(w.repo()->refreshRoom(kRoom));
  const std::optional<db::Room> row = await(w.repo()->db().room(kRoom));
  if (!row)
    qFatal("the room's row is missing");
  return *row;
}

int acceptsOf(const SignedInWindow& w)
{
  int n = 0;
  for (const TestRequest& r : w.server.requestsTo("POST", u"/api/v1/rooms/%1/secret"_s.arg(kRoom)))
    n += r.jsonObject().value("action").toString() == u"accept"_s;
  return n;
}

QList<QJsonObject> timerRequests(const SignedInWindow& w)
{
  QList<QJsonObject> bodies;
  for (const TestRequest& r : w.server.requestsTo("POST", u"/api/v1/rooms/%1/secret"_s.arg(kRoom)))
    if (r.jsonObject().value("action").toString() == u"ttl"_s)
      bodies << r.jsonObject();
  return bodies;
}

/// The timer sheet on top of the window's navigator, or null.
NavRoute* sheetOf(SignedInWindow& w)
{
  NavRoute* top = w.navigator().top();
  return top && top->kind() == NavRoute::Kind::Sheet ? top : nullptr;
}

} // namespace

/// Removes the credential-store item of this user's key of `kRoom` when the test ends (before
/// the window goes).
struct KeyCleanup
{
  SignedInWindow& w;
  qint64 me = kMe;
  ~KeyCleanup()
  {
    try {
      await(windowStore(w.prefs()).remove(secret::SecretStore::itemKey(w.base(), me, kRoom)));
    } catch (...) {
      // nothing was kept
    }
  }
};

class TestSecretChat : public QObject
{
  Q_OBJECT

private slots:
  // Opening the chat asks once; more deliveries of the row while it runs, changed or not, ask
  // nothing more, and once accepted nothing is asked again.
  void oneRequestOnOpening()
  {
    SignedInWindow w;
    addSecretRoom(w, offered());
    w.server.route("POST", u"/api/v1/rooms/<id>/secret"_s, [&](const TestRequest&) {
      TestResponse reply = TestResponse::json(200, QJsonObject{{"ok", true}});
      reply.delayMs = 300;
      return reply;
    });
    KeyCleanup keys{w};
    const db::Room row = rowOf(w);
    QVERIFY(w.repo()->secrets()->canAccept(row));
    SecretAcceptance acceptance;
    acceptance.setRepository(w.repo());
    QSignalSpy finished(&acceptance, &SecretAcceptance::finished);
    acceptance.update(row);
    QVERIFY(acceptance.inFlight());
    QVERIFY(acceptance.accepting());
    db::Room changed = row;
    changed.unread = 4;
    acceptance.update(row);
    acceptance.update(changed);
    QVERIFY(w.server.waitForRequest("POST", u"/api/v1/rooms/%1/secret"_s.arg(kRoom)));
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.first().at(0).toBool(), true);
    QCOMPARE(acceptance.attempts(), 1);
    QVERIFY(!acceptance.inFlight());
    QVERIFY(acceptance.accepting());
    // The request carried this device and a fresh public key.
    const QJsonObject body =
        w.server.requestsTo("POST", u"/api/v1/rooms/%1/secret"_s.arg(kRoom)).first().jsonObject();
    QCOMPARE(body.value("device_id").toString(), w.repo()->secrets()->deviceId());
    QCOMPARE(strictBase64(body.value("public_key").toString()).value_or(QByteArray()).size(), 32);
    // Accepted: still pending rows (this route leaves the chat as it was) ask nothing more.
    changed.unread = 5;
    acceptance.update(changed);
    acceptance.update(rowOf(w));
    QTest::qWait(100);
    QCOMPARE(acceptsOf(w), 1);
  }

  // A failure clears the mark without another try: not by the deliveries of the same row that
  // follow nor by the page's own columns changing; a change from the server tries again.
  void failureWaitsForTheRowToChange()
  {
    SignedInWindow w;
    addSecretRoom(w, offered());
    w.server.route("POST", u"/api/v1/rooms/<id>/secret"_s, [](const TestRequest&) {
      return TestResponse::error(500, u"internal"_s, u"Try later"_s);
    });
    KeyCleanup keys{w};
    const db::Room row = rowOf(w);
    SecretAcceptance acceptance;
    acceptance.setRepository(w.repo());
    QSignalSpy finished(&acceptance, &SecretAcceptance::finished);
    acceptance.update(row);
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.first().at(0).toBool(), false);
    QVERIFY(!acceptance.accepting());
    for (int i = 0; i < 3; ++i)
      acceptance.update(row);
    acceptance.update(rowOf(w)); // read again, unchanged
    // What the page itself writes as it loads (how far its messages are read in, a draft, the
    // unread mark) is no new word from the server.
    db::Room local = row;
    local.syncedSeq = row.syncedSeq + 3;
    local.draft = u"hi"_s;
    local.markedUnread = !row.markedUnread;
    acceptance.update(local);
    QTest::qWait(100);
    QCOMPARE(acceptance.attempts(), 1);
    QCOMPARE(acceptsOf(w), 1);

    // The server changes the room: its row is new, and opening it still accepts it.
    w.world.patchRoom(kRoom, {{"name", "Omid R."}});
    const db::Room renamed = rowOf(w);
    QVERIFY(!(renamed == row));
    acceptance.update(renamed);
    QCOMPARE(acceptance.attempts(), 2);
    QVERIFY(finished.wait(5000));
    QCOMPARE(acceptsOf(w), 2);
  }

  // Nothing is asked for chats this user cannot accept: started here, active, closed, no
  // secret object, or a secret column that is not JSON (which counts as pending).
  void notOffered_data()
  {
    QTest::addColumn<QJsonValue>("secret");
    QJsonObject mine = offered();
    mine.insert("initiator", kMe);
    mine.insert("peer", kOther);
    QJsonObject active = offered();
    active.insert("state", "active");
    QJsonObject closed = offered();
    closed.insert("state", "closed");
    QTest::newRow("started by this user") << QJsonValue(mine);
    QTest::newRow("active") << QJsonValue(active);
    QTest::newRow("closed") << QJsonValue(closed);
    QTest::newRow("no secret object") << QJsonValue();
    QTest::newRow("not JSON") << QJsonValue(u"{not json"_s);
  }

  void notOffered()
  {
    QFETCH(QJsonValue, secret);
    SignedInWindow w;
    addSecretRoom(w, secret);
    const db::Room row = rowOf(w);
    SecretAcceptance acceptance;
    acceptance.setRepository(w.repo());
    acceptance.update(row);
    QVERIFY(!acceptance.accepting());
    QCOMPARE(acceptance.attempts(), 0);
    QTest::qWait(50);
    QCOMPARE(acceptsOf(w), 0);
    if (secret.isString())
      QCOMPARE(secret::SecretStore::stateOf(row), u"pending"_s);
  }

  // The timer menu: its seven entries in the window's language, the chat's current value
  // checked (Off without one), each keyed by its seconds; the choice is sent, the current one
  // too; a dismissal sends nothing.
  void timerMenu_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QJsonValue>("ttl");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("labels");
    const QStringList en{u"Off"_s,       u"5 seconds"_s, u"30 seconds"_s, u"1 minute(s)"_s,
                         u"1 hour(s)"_s, u"1 day(s)"_s,  u"7 day(s)"_s};
    const QStringList fa{u"خاموش"_s,  u"5 ثانیه"_s, u"30 ثانیه"_s, u"1 دقیقه"_s,
                         u"1 ساعت"_s, u"1 روز"_s,   u"7 روز"_s};
    QTest::newRow("no timer: Off, current sent")
        << u"en"_s << QJsonValue() << u"0"_s << u"0"_s << en;
    QTest::newRow("an hour, a day chosen")
        << u"en"_s << QJsonValue(3600) << u"3600"_s << u"86400"_s << en;
    QTest::newRow("fa, 30 s, current sent")
        << u"fa"_s << QJsonValue(30) << u"30"_s << u"30"_s << fa;
    QTest::newRow("dismissed") << u"en"_s << QJsonValue(5) << u"5"_s << QString() << en;
  }

  void timerMenu()
  {
    QFETCH(QString, language);
    QFETCH(QJsonValue, ttl);
    QFETCH(QString, checked);
    QFETCH(QString, choice);
    QFETCH(QStringList, labels);
    SignedInWindow w({.language = language});
    QJsonObject secret = offered();
    secret.insert("state", "active");
    if (!ttl.isUndefined())
      secret.insert("ttl_seconds", ttl);
    addSecretRoom(w, secret);
    const db::Room row = rowOf(w);
    QObject context;
    auto showing = showSecretTimer(&w.scope, &context, row);
    QVERIFY(w.waitUntil([&] { return sheetOf(w) != nullptr; }));
    QStringList shown;
    QStringList keys;
    QString checkedKey;
    for (const QVariant& o : sheetOf(w)->properties().value(u"options"_s).toList()) {
      const QVariantMap option = o.toMap();
      shown << option.value(u"label"_s).toString();
      keys << option.value(u"key"_s).toString();
      const QString icon = option.value(u"icon"_s).toString();
      QVERIFY(icon == u"check"_s || icon == u"timer"_s);
      if (icon == u"check"_s) {
        QVERIFY2(checkedKey.isEmpty(), "one entry is checked");
        checkedKey = option.value(u"key"_s).toString();
      }
    }
    QCOMPARE(shown, labels);
    QCOMPARE(keys,
             QStringList({u"0"_s, u"5"_s, u"30"_s, u"60"_s, u"3600"_s, u"86400"_s, u"604800"_s}));
    QCOMPARE(checkedKey, checked);
    QVERIFY(w.navigator().pop(choice.isEmpty() ? QVariant() : QVariant(choice)));
    await(std::move(showing));
    const QList<QJsonObject> sent = timerRequests(w);
    if (choice.isEmpty()) {
      QVERIFY(sent.isEmpty());
      return;
    }
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().value("ttl_seconds").toInt(), choice.toInt());
    // The row was refreshed: the menu opened now checks the new value.
    QCOMPARE(secretTimerOf(*await(w.repo()->db().room(kRoom))), choice.toInt());
  }

  // A refused timer is the toast while the asking view is there, nothing once it went.
  void timerFailure_data()
  {
    QTest::addColumn<bool>("viewStays");
    QTest::newRow("view there") << true;
    QTest::newRow("view gone") << false;
  }

  void timerFailure()
  {
    QFETCH(bool, viewStays);
    SignedInWindow w({.openers = true});
    QJsonObject secret = offered();
    secret.insert("state", "active");
    addSecretRoom(w, secret);
    w.server.route("POST", u"/api/v1/rooms/<id>/secret"_s, [](const TestRequest&) {
      TestResponse reply = TestResponse::error(403, u"forbidden"_s, u"No"_s);
      reply.delayMs = 100;
      return reply;
    });
    const db::Room row = rowOf(w);
    auto context = std::make_unique<QObject>();
    auto showing = showSecretTimer(&w.scope, context.get(), row);
    QVERIFY(w.waitUntil([&] { return sheetOf(w) != nullptr; }));
    QVERIFY(w.navigator().pop(u"60"_s));
    if (!viewStays)
      context.reset();
    await(std::move(showing));
    QCOMPARE(timerRequests(w).size(), 1);
    QCOMPARE(w.scope.read(toastsProvider).message(),
             viewStays ? u"Something went wrong"_s : QString());
  }

  // Starting a chat: the key is kept, the server makes the room, and the view that asked goes
  // there; once it went, nothing opens.
  void start_data()
  {
    QTest::addColumn<bool>("viewStays");
    QTest::newRow("view there") << true;
    QTest::newRow("view gone") << false;
  }

  void start()
  {
    QFETCH(bool, viewStays);
    SignedInWindow w({.openers = true});
    w.world.addUser({{"id", kOther}, {"username", "omid"}, {"display_name", "Omid"}});
    w.world.nextSecretRoom = kRoom;
    KeyCleanup keys{w};
    const QString before = w.router().location();
    auto context = std::make_unique<QObject>();
    auto starting = startSecretChat(&w.scope, context.get(), kOther);
    if (!viewStays)
      context.reset();
    await(std::move(starting));
    const QList<TestRequest> posts = w.server.requestsTo("POST", u"/api/v1/secret-chats"_s);
    QCOMPARE(posts.size(), 1);
    QCOMPARE(posts.first().jsonObject().value("user_id").toInteger(), kOther);
    QCOMPARE(w.router().location(), viewStays ? u"/rooms/%1"_s.arg(kRoom) : before);
    // The chat's row is stored and its key is on this device.
    const std::optional<db::Room> row = await(w.repo()->db().room(kRoom));
    QVERIFY(row);
    QCOMPARE(secret::SecretStore::stateOf(*row), u"pending"_s);
    QVERIFY(w.waitUntil([&] { return w.repo()->secrets()->isMine(*row); }));
    QCOMPARE(w.scope.read(toastsProvider).message(), QString());
  }

  void startFailure()
  {
    SignedInWindow w({.openers = true});
    w.server.route("POST", u"/api/v1/secret-chats"_s, [](const TestRequest&) {
      return TestResponse::error(403, u"forbidden"_s, u"Not allowed"_s);
    });
    const QString before = w.router().location();
    QObject context;
    await(startSecretChat(&w.scope, &context, kOther));
    QCOMPARE(w.server.requestsTo("POST", u"/api/v1/secret-chats"_s).size(), 1);
    QCOMPARE(w.router().location(), before);
    QCOMPARE(w.scope.read(toastsProvider).message(), u"Something went wrong"_s);
  }

  // Signed out there is no repository: neither the menu nor the start does anything.
  void withoutRepository()
  {
    SignedInWindow w({.signedIn = false, .openers = true});
    QObject context;
    db::Room row;
    row.id = kRoom;
    row.type = u"secret"_s;
    await(showSecretTimer(&w.scope, &context, row));
    await(startSecretChat(&w.scope, &context, kOther));
    QVERIFY(!sheetOf(w));
    QVERIFY(w.server.requests().isEmpty());
    QCOMPARE(w.scope.read(toastsProvider).message(), QString());
  }
};

QTEST_GUILESS_MAIN(TestSecretChat)
#include "tst_secret_chat.moc"
