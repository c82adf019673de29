// A shared contact's number against the loopback server: the account it belongs to (the first
// the user search finds, the signed-in user never; none when nobody is found, the search fails,
// the number is empty or the window is signed out), one lookup per number while someone holds
// it and a new one once everyone let go; adding the number to the contacts (the body sent, the
// server's refusal, signed out) and opening the direct chat with the account.

#include "await.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "features/chat/contact_card.h"
#include "support/signed_in_window.h"

#include <QJsonArray>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kMina = 30;
constexpr qint64 kSara = 2;
constexpr qint64 kMe = SignedInWindow::kMe;

const QString kMinaPhone = u"+989121234567"_s;
const QString kMyPhone = u"+989350001122"_s;

/// Mina and Sara with numbers, and the signed-in user with his own.
void seedUsers(ChatWorld& world)
{
  world.addUser({{"id", kMina},
                 {"username", "mina"},
                 {"display_name", "Mina"},
                 {"avatar_url", "/media/mina.png"},
                 {"phone", kMinaPhone}});
  world.addUser(
      {{"id", kSara}, {"username", "sara"}, {"display_name", "Sara"}, {"phone", "+989120000000"}});
  world.addUser({{"id", kMe}, {"username", "me"}, {"display_name", "Me"}, {"phone", kMyPhone}});
}

int lookups(SignedInWindow& w)
{
  return int(w.server.requestsTo("GET", u"/api/v1/users"_s).size());
}

/// The lookup of `phone`, once it answered.
std::shared_ptr<AccountByPhone> lookUp(SignedInWindow& w, const QString& phone)
{
  std::shared_ptr<AccountByPhone> found = w.scope.read(accountByPhoneProvider, phone);
  if (!w.waitUntil([&] { return found->answered(); }))
    qWarning("the lookup never answered");
  return found;
}

} // namespace

class TestBubbleContact : public QObject
{
  Q_OBJECT

private slots:
  void lookup_data()
  {
    QTest::addColumn<QString>("phone");
    QTest::addColumn<bool>("serverLeavesMeIn");
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("account");
    QTest::addColumn<int>("requests");
    QTest::newRow("Mina's number") << kMinaPhone << false << 200 << kMina << 1;
    QTest::newRow("spaced as people write it")
        << u"+98 912 123-4567"_s << false << 200 << kMina << 1;
    QTest::newRow("a number of nobody's") << u"+989359999999"_s << false << 200 << qint64(0) << 1;
    QTest::newRow("the user's own number") << kMyPhone << false << 200 << qint64(0) << 1;
    // A server that does not leave the user out: the search still never finds him.
    QTest::newRow("the user's own number, listed") << kMyPhone << true << 200 << qint64(0) << 1;
    QTest::newRow("the search fails") << kMinaPhone << false << 500 << qint64(0) << 1;
    QTest::newRow("no number: nothing asked") << QString() << false << 200 << qint64(0) << 0;
  }

  void lookup()
  {
    QFETCH(QString, phone);
    QFETCH(bool, serverLeavesMeIn);
    QFETCH(int, status);
    QFETCH(qint64, account);
    QFETCH(int, requests);
    SignedInWindow w;
    seedUsers(w.world);
    if (serverLeavesMeIn)
      w.server.route("GET", "/api/v1/users", [](const TestRequest&) {
        return TestResponse::json(200,
                                  QJsonArray{QJsonObject{{"id", kMe}, {"display_name", "Me"}}});
      });
    if (status != 200)
      w.server.reply("GET", "/api/v1/users", TestResponse::error(status, u"internal"_s, u"Down"_s));
    const std::shared_ptr<AccountByPhone> found = lookUp(w, phone);
    QVERIFY(found->answered());
    QCOMPARE(found->account() ? found->account()->id : 0, account);
    QCOMPARE(lookups(w), requests);
    if (requests > 0)
      QCOMPARE(w.server.requestsTo("GET", u"/api/v1/users"_s)
                   .first()
                   .query.queryItemValue(u"q"_s, QUrl::FullyDecoded),
               phone);
    if (account == kMina) {
      QCOMPARE(found->account()->displayName, u"Mina"_s);
      QCOMPARE(found->account()->avatarUrl, u"/media/mina.png"_s);
    }
  }

  // Signed out nothing is asked and nobody is found.
  void signedOut()
  {
    SignedInWindow w({.signedIn = false});
    seedUsers(w.world);
    const std::shared_ptr<AccountByPhone> found = w.scope.read(accountByPhoneProvider, kMinaPhone);
    QVERIFY(found->answered());
    QVERIFY(!found->account());
    QTest::qWait(50);
    QCOMPARE(lookups(w), 0);
  }

  // Two cards of one number share one lookup; another number has its own; once every holder
  // let go, the next card asks again.
  void oneLookupPerNumber()
  {
    SignedInWindow w;
    seedUsers(w.world);
    std::shared_ptr<AccountByPhone> first = w.scope.read(accountByPhoneProvider, kMinaPhone);
    std::shared_ptr<AccountByPhone> second = w.scope.read(accountByPhoneProvider, kMinaPhone);
    QCOMPARE(first.get(), second.get());
    QVERIFY(w.waitUntil([&] { return first->answered(); }));
    std::shared_ptr<AccountByPhone> third = lookUp(w, u"+989120000000"_s);
    QCOMPARE(third->account()->id, kSara);
    QCOMPARE(lookups(w), 2);
    // One card of the number goes: the other keeps the lookup.
    second.reset();
    QCOMPARE(w.scope.read(accountByPhoneProvider, kMinaPhone).get(), first.get());
    QCOMPARE(lookups(w), 2);
    // The last one goes: the number is asked again.
    first.reset();
    QVERIFY(!w.scope.has(accountByPhoneProvider, kMinaPhone));
    const std::shared_ptr<AccountByPhone> again = lookUp(w, kMinaPhone);
    QCOMPARE(again->account()->id, kMina);
    QCOMPARE(lookups(w), 3);
  }

  // A lookup dropped while its request is out ends quietly.
  void droppedWhileAsking()
  {
    SignedInWindow w;
    seedUsers(w.world);
    w.server.reply("GET", "/api/v1/users", TestResponse::json(200, QJsonArray()).withDelay(300));
    std::shared_ptr<AccountByPhone> found = w.scope.read(accountByPhoneProvider, kMinaPhone);
    QVERIFY(w.server.waitForRequest("GET", u"/api/v1/users"_s));
    found.reset();
    QTest::qWait(400);
    QVERIFY(!w.scope.has(accountByPhoneProvider, kMinaPhone));
  }

  // Adding posts the number and the name; true only when the server took it.
  void add_data()
  {
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("added");
    QTest::newRow("taken") << false << u"Ali Rezaei"_s << true;
    QTest::newRow("taken without a name") << false << QString() << true;
    QTest::newRow("refused") << true << u"Ali Rezaei"_s << false;
  }

  void add()
  {
    QFETCH(bool, refused);
    QFETCH(QString, name);
    QFETCH(bool, added);
    SignedInWindow w;
    w.world.refuseContacts = refused;
    QCOMPARE(await(chat::addToContacts(w.repo(), u"+989350001122"_s, name)), added);
    const QList<TestRequest> sent = w.server.requestsTo("POST", u"/api/v1/contacts"_s);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().jsonObject(), QJsonObject({{"phone", "+989350001122"}, {"name", name}}));
    QCOMPARE(w.world.addedContacts().size(), added ? 1 : 0);
  }

  void addSignedOut()
  {
    SignedInWindow w({.signedIn = false});
    QCOMPARE(await(chat::addToContacts(nullptr, u"+989350001122"_s, u"Ali"_s)), false);
    QTest::qWait(50);
    QCOMPARE(w.server.requestsTo("POST", u"/api/v1/contacts"_s).size(), 0);
  }

  // Writing to the account opens the direct chat and answers its location; a refusal throws.
  void directChat()
  {
    SignedInWindow w;
    w.world.addRoom(
        {{"id", 46}, {"type", "dm"}, {"name", "Mina"}, {"peer_id", kMina}, {"peer_name", "Mina"}});
    w.server.route("POST", "/api/v1/rooms/dm", [&w](const TestRequest& r) {
      if (r.jsonObject().value("user_id").toInteger() != kMina)
        return TestResponse::error(403, u"forbidden"_s, u"Not allowed"_s);
      return TestResponse::json(200, w.world.roomRecord(46));
    });
    QCOMPARE(await(chat::directChatLocation(w.repo(), kMina)), u"/rooms/46"_s);
    QVERIFY_THROWS_EXCEPTION(ApiError, await(chat::directChatLocation(w.repo(), kSara)));
    QVERIFY_THROWS_EXCEPTION(RepositoryDisposed, await(chat::directChatLocation(nullptr, kMina)));
  }
};

QTEST_GUILESS_MAIN(TestBubbleContact)
#include "tst_bubble_contact.moc"
