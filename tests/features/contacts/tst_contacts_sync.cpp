// The address book's upload after a sign-in, over the loopback server: no attempt for a
// session present at start, the 3-second wait, the 20-hour rule at its edge (each account's
// own time), the permission asked once in the life of the installation, the pairs sent exactly
// as stored, failures that leave the time unset, one attempt at a time, and the desktop's
// address book (none).

#include "account/account_prefs.h"
#include "account/session_notifier.h"
#include "base/prefs_store.h"
#include "features/contacts/contacts_sync.h"
#include "platform/address_book.h"
#include "support/signed_in_window.h"

#include <QJsonArray>
#include <QtTest>

#include "await.h"

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

/// An address book the test fills: its permission, its pairs, and what it was asked.
class FakeAddressBook final : public AddressBook
{
public:
  bool here = true;
  Permission given = Permission::Granted;
  QList<DeviceContact> pairs;
  int requests = 0;
  int checks = 0;

  bool available() const override { return here; }
  QCoro::Task<Permission> requestPermission() override
  {
    ++requests;
    co_return given;
  }
  Permission permission() const override
  {
    ++const_cast<FakeAddressBook*>(this)->checks;
    return given;
  }
  /// Runs while the address book is read.
  std::function<QCoro::Task<>()> whileReading;

  // A copy: `co_return pairs;` would move the member away.
  QCoro::Task<QList<DeviceContact>> read() override
  {
    if (whileReading) {
      auto running = whileReading();
      co_await std::move(running);
    }
    co_return QList<DeviceContact>(pairs);
  }
};

/// Sara with her two numbers, exactly as written in the address book.
QList<DeviceContact> sara()
{
  return {{u"Sara"_s, u"0912 000 0000"_s}, {u"Sara"_s, u"+98 912 000 0000"_s}};
}

struct SyncWindow
{
  explicit SyncWindow(bool signedIn)
      : w({.signedIn = signedIn})
  {
    auto fake = std::make_unique<FakeAddressBook>();
    book = fake.get();
    book->pairs = sara();
    w.scope.override(addressBookProvider, std::unique_ptr<AddressBook>(std::move(fake)));
    w.server.replyJson("POST", u"/api/v1/contacts/sync"_s, 200, QJsonObject{{u"added"_s, 2}});
    w.server.route("POST", u"/api/v1/auth/login"_s, [](const TestRequest&) {
      return TestResponse::json(
          200, QJsonObject{{u"access_token"_s, u"a1"_s},
                           {u"refresh_token"_s, u"r1"_s},
                           {u"expires_in"_s, 3600},
                           {u"user"_s, QJsonObject{{u"id"_s, 42},
                                                   {u"username"_s, u"me"_s},
                                                   {u"display_name"_s, u"Me"_s}}}});
    });
    prefs()->remove(ContactsSync::kSyncedAtKey);
    prefs()->remove(ContactsSync::kAskedKey);
  }

  /// Signs in at `server` as `id` (a login the server answers).
  void signInAs(TestServer& server, qint64 id)
  {
    server.route("POST", u"/api/v1/auth/login"_s, [id](const TestRequest&) {
      return TestResponse::json(
          200, QJsonObject{{u"access_token"_s, u"a1"_s},
                           {u"refresh_token"_s, u"r1"_s},
                           {u"expires_in"_s, 3600},
                           {u"user"_s, QJsonObject{{u"id"_s, id}, {u"username"_s, u"me"_s}}}});
    });
    ServerInfo info;
    info.url = server.baseUrl().toString(QUrl::StripTrailingSlash);
    info.name = u"Test"_s;
    await(w.scope.read(sessionProvider).login(info, u"me"_s, u"secret"_s));
  }

  PrefsStore* prefs() { return w.scope.read(sharedPrefsProvider).store.get(); }
  /// Where the time of the last upload of the signed-in account is kept.
  QString syncedAtKey()
  {
    return accountPrefKey(ContactsSync::kSyncedAtKey, *w.scope.read(sessionProvider).session());
  }
  qint64 now() { return w.clock->now().toMSecsSinceEpoch(); }
  void signIn()
  {
    SessionNotifier& session = w.scope.read(sessionProvider);
    ServerInfo info;
    info.url = w.base();
    info.name = u"Test"_s;
    await(session.login(info, u"me"_s, u"secret"_s));
  }
  int uploads() { return int(w.server.requestsTo("POST", u"/api/v1/contacts/sync"_s).size()); }

  SignedInWindow w;
  FakeAddressBook* book = nullptr;
  ContactsSync sync;
};

} // namespace

class TestContactsSync : public QObject
{
  Q_OBJECT

private slots:
  void startSignedInDoesNothing()
  {
    SyncWindow s(true);
    s.sync.attach(s.w.scope);
    s.w.clock->advance(10'000);
    QTest::qWait(100);
    QCOMPARE(s.uploads(), 0);
    QCOMPARE(s.book->requests + s.book->checks, 0);
    QVERIFY(!s.prefs()->contains(ContactsSync::kAskedKey));
  }

  void signInUploadsAfterThreeSeconds()
  {
    SyncWindow s(false);
    s.sync.attach(s.w.scope);
    s.signIn();
    s.w.clock->advance(ContactsSync::kDelayMs - 1);
    QTest::qWait(50);
    QCOMPARE(s.book->requests, 0);
    QSignalSpy ended(&s.sync, &ContactsSync::attemptEnded);
    s.w.clock->advance(1);
    QVERIFY(ended.wait(5000));
    QCOMPARE(s.uploads(), 1);
    const QJsonObject body =
        s.w.server.requestsTo("POST", u"/api/v1/contacts/sync"_s).first().jsonObject();
    QCOMPARE(body, (QJsonObject{
                       {u"contacts"_s, QJsonArray{QJsonObject{{u"phone"_s, u"0912 000 0000"_s},
                                                              {u"name"_s, u"Sara"_s}},
                                                  QJsonObject{{u"phone"_s, u"+98 912 000 0000"_s},
                                                              {u"name"_s, u"Sara"_s}}}}}));
    QCOMPARE(s.prefs()->getInt(s.syncedAtKey()), std::optional<qint64>(s.now()));
    QCOMPARE(s.prefs()->getBool(ContactsSync::kAskedKey), std::optional<bool>(true));
    QCOMPARE(s.book->requests, 1); // the first attempt asks
    QCOMPARE(s.book->checks, 0);
  }

  // Twenty hours since the last upload, to the millisecond.
  void interval_data()
  {
    QTest::addColumn<qint64>("ago");
    QTest::addColumn<int>("uploads");
    QTest::newRow("71,999,999 ms") << qint64(71'999'999) << 0;
    QTest::newRow("72,000,000 ms") << qint64(72'000'000) << 1;
    QTest::newRow("never") << qint64(-1) << 1;
  }
  void interval()
  {
    QFETCH(qint64, ago);
    QFETCH(int, uploads);
    SyncWindow s(true);
    s.sync.attach(s.w.scope);
    if (ago >= 0)
      s.prefs()->set(s.syncedAtKey(), QJsonValue(s.now() - ago));
    await(s.sync.maybeSync());
    QCOMPARE(s.uploads(), uploads);
    QCOMPARE(s.prefs()->getInt(s.syncedAtKey()).value_or(-1), uploads ? s.now() : s.now() - ago);
    // An attempt stopped by the rule asks nothing.
    QCOMPARE(s.prefs()->contains(ContactsSync::kAskedKey), uploads == 1);
  }

  // The permission is requested the first time only; afterwards it is only checked, and a
  // refusal, an address book that is not there or an empty one sends nothing.
  void askedOnce_data()
  {
    QTest::addColumn<bool>("askedBefore");
    QTest::addColumn<bool>("here");
    QTest::addColumn<int>("permission"); // AddressBook::Permission
    QTest::addColumn<bool>("empty");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("checks");
    QTest::addColumn<int>("uploads");
    using P = AddressBook::Permission;
    QTest::newRow("first, granted") << false << true << int(P::Granted) << false << 1 << 0 << 1;
    QTest::newRow("first, refused") << false << true << int(P::Denied) << false << 1 << 0 << 0;
    QTest::newRow("later, granted") << true << true << int(P::Granted) << false << 0 << 1 << 1;
    QTest::newRow("later, limited") << true << true << int(P::Limited) << false << 0 << 1 << 1;
    QTest::newRow("later, refused") << true << true << int(P::Denied) << false << 0 << 1 << 0;
    QTest::newRow("no address book") << false << false << int(P::Granted) << false << 0 << 0 << 0;
    QTest::newRow("empty address book") << false << true << int(P::Granted) << true << 1 << 0 << 0;
  }
  void askedOnce()
  {
    QFETCH(bool, askedBefore);
    QFETCH(bool, here);
    QFETCH(int, permission);
    QFETCH(bool, empty);
    QFETCH(int, requests);
    QFETCH(int, checks);
    QFETCH(int, uploads);
    SyncWindow s(true);
    s.sync.attach(s.w.scope);
    s.book->here = here;
    s.book->given = AddressBook::Permission(permission);
    if (empty)
      s.book->pairs.clear();
    if (askedBefore)
      s.prefs()->set(ContactsSync::kAskedKey, true);
    await(s.sync.maybeSync());
    QCOMPARE(s.book->requests, requests);
    QCOMPARE(s.book->checks, checks);
    QCOMPARE(s.uploads(), uploads);
    QCOMPARE(s.prefs()->getBool(ContactsSync::kAskedKey), std::optional<bool>(true));
    QCOMPARE(s.prefs()->contains(s.syncedAtKey()), uploads == 1);
  }

  // The time of the last upload is each account's own: an upload of one account keeps only
  // that account from uploading again within 20 hours, not another account of the same server
  // nor the same id on another server.
  void eachAccountItsOwnTime_data()
  {
    QTest::addColumn<bool>("sameServer");
    QTest::addColumn<qint64>("next");
    QTest::addColumn<int>("uploads");
    QTest::newRow("the same account again") << true << SignedInWindow::kMe << 0;
    QTest::newRow("another account") << true << qint64(43) << 1;
    QTest::newRow("the same id on another server") << false << SignedInWindow::kMe << 1;
  }
  void eachAccountItsOwnTime()
  {
    QFETCH(bool, sameServer);
    QFETCH(qint64, next);
    QFETCH(int, uploads);
    TestServer other;
    QVERIFY(other.listen());
    removeAccountDatabases(other.baseUrl());
    other.replyJson("POST", u"/api/v1/contacts/sync"_s, 200, QJsonObject{});
    SyncWindow s(true);
    s.sync.attach(s.w.scope);
    await(s.sync.maybeSync());
    QCOMPARE(s.uploads(), 1);

    await(s.w.scope.read(sessionProvider).logout());
    s.signInAs(sameServer ? s.w.server : other, next);
    QCOMPARE(s.w.scope.read(sessionProvider).session()->profile.id, next);
    await(s.sync.maybeSync());
    const int more = sameServer ? s.uploads() - 1
                                : int(other.requestsTo("POST", u"/api/v1/contacts/sync"_s).size());
    QCOMPARE(more, uploads);
    // The first account's time stays as it was.
    QVERIFY(s.prefs()->contains(
        accountPrefKey(ContactsSync::kSyncedAtKey, s.w.base(), SignedInWindow::kMe)));
    removeAccountDatabases(other.baseUrl());
  }

  // A time kept for the whole installation by an earlier version names no account: every
  // account uploads once more.
  void anInstallationTimeFromBefore()
  {
    SyncWindow s(true);
    s.sync.attach(s.w.scope);
    s.prefs()->set(ContactsSync::kSyncedAtKey, QJsonValue(s.now()));
    await(s.sync.maybeSync());
    QCOMPARE(s.uploads(), 1);
    QCOMPARE(s.prefs()->getInt(s.syncedAtKey()), std::optional<qint64>(s.now()));
  }

  // Another account signed in while the address book was read: the attempt was the first
  // account's, so nothing is sent for either and neither time is set.
  void anotherAccountWhileReading()
  {
    SyncWindow s(true);
    s.sync.attach(s.w.scope);
    const QString first = s.syncedAtKey();
    s.book->whileReading = [&]() -> QCoro::Task<> {
      auto leaving = s.w.scope.read(sessionProvider).logout();
      co_await std::move(leaving);
      s.signInAs(s.w.server, 43);
    };
    await(s.sync.maybeSync());
    QCOMPARE(s.w.scope.read(sessionProvider).session()->profile.id, 43);
    QCOMPARE(s.uploads(), 0);
    QVERIFY(!s.prefs()->contains(first));
    QVERIFY(!s.prefs()->contains(s.syncedAtKey()));
    QVERIFY(!s.sync.running());
  }

  void failedUploadLeavesTimeUnset()
  {
    SyncWindow s(true);
    s.sync.attach(s.w.scope);
    s.w.server.reply("POST", u"/api/v1/contacts/sync"_s,
                     TestResponse::error(503, u"unavailable"_s, u"later"_s));
    await(s.sync.maybeSync());
    QCOMPARE(s.uploads(), 1);
    QVERIFY(!s.prefs()->contains(s.syncedAtKey()));
    QVERIFY(!s.sync.running());
    // The next attempt tries again.
    s.w.server.replyJson("POST", u"/api/v1/contacts/sync"_s, 200, QJsonObject{});
    await(s.sync.maybeSync());
    QCOMPARE(s.uploads(), 2);
    QVERIFY(s.prefs()->contains(s.syncedAtKey()));
  }

  void oneAttemptAtATime()
  {
    SyncWindow s(true);
    s.sync.attach(s.w.scope);
    s.w.server.reply("POST", u"/api/v1/contacts/sync"_s,
                     TestResponse::json(200, QJsonObject{}).withDelay(200));
    auto first = s.sync.maybeSync();
    QVERIFY(s.sync.running());
    await(s.sync.maybeSync()); // stops at once
    await(std::move(first));
    QCOMPARE(s.uploads(), 1);
    QVERIFY(!s.sync.running());
  }

  void signedOutOrNoRepository()
  {
    SyncWindow s(false);
    s.sync.attach(s.w.scope);
    await(s.sync.maybeSync());
    QCOMPARE(s.book->requests + s.book->checks, 0);
    QVERIFY(!s.prefs()->contains(ContactsSync::kAskedKey));
  }

  // The desktop has no address book: the first attempt records that it asked and sends nothing.
  void desktopAddressBook()
  {
    NoAddressBook none;
    QVERIFY(!await(readDeviceContacts(none, true)).has_value());
    QVERIFY(!await(readDeviceContacts(none, false)).has_value());
    SignedInWindow w;
    w.scope.read(sharedPrefsProvider)->remove(ContactsSync::kAskedKey);
    w.scope.read(sharedPrefsProvider)->remove(ContactsSync::kSyncedAtKey);
    ContactsSync sync;
    sync.attach(w.scope);
    await(sync.maybeSync());
    QCOMPARE(w.scope.read(sharedPrefsProvider)->getBool(ContactsSync::kAskedKey),
             std::optional<bool>(true));
    QVERIFY(!w.scope.read(sharedPrefsProvider)->contains(ContactsSync::kSyncedAtKey));
    QVERIFY(!w.scope.read(sharedPrefsProvider)
                 ->contains(accountPrefKey(ContactsSync::kSyncedAtKey,
                                           *w.scope.read(sessionProvider).session())));
    QVERIFY(w.server.requestsTo("POST", u"/api/v1/contacts/sync"_s).isEmpty());
  }
};

QTEST_GUILESS_MAIN(TestContactsSync)
#include "tst_contacts_sync.moc"
