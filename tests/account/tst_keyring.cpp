// The system keyring locked or missing: at start (the stored sign-in cannot be read) and at
// sign-in (the new session cannot be stored). The window is told (remembered() false) and a
// retry reaches the keyring once it is available again; no token is kept anywhere else.

#include "account/session_notifier.h"
#include "account/stored_session.h"
#include "await.h"
#include "base/scope.h"
#include "fake_keyring.h"
#include "session_fixture.h"
#include "test_server.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(quorel::test::FakeKeyring::State)

namespace {

const QString kService = u"quorel-test-keyring"_s;

} // namespace

class TestKeyring : public QObject
{
  Q_OBJECT

private:
  TestServer server_;
  std::unique_ptr<QTemporaryDir> dir_;
  std::shared_ptr<PrefsStore> prefs_;
  std::shared_ptr<FakeKeyring> keyring_;
  std::unique_ptr<Scope> scope_;

  SecureStore store() const { return SecureStore(prefs_, kService, keyring_); }
  QString base() const { return server_.baseUrl().toString(); }

  /// The window's scope as the entry point fills it from `start`.
  SessionNotifier& windowFrom(const StartSession& start)
  {
    scope_ = std::make_unique<Scope>();
    scope_->override(sharedPrefsProvider, std::make_unique<SharedPrefs>(prefs_));
    scope_->override(secureStoreProvider, std::make_unique<SecureStore>(store()));
    scope_->override(clockProvider, std::make_unique<FakeClock>());
    scope_->override(initialSessionProvider,
                     std::make_unique<std::optional<Session>>(start.session));
    scope_->override(initialSessionUnreadProvider,
                     std::make_unique<InitialSessionUnread>(InitialSessionUnread{start.unread}));
    return scope_->read(sessionProvider);
  }

  std::optional<Session> storedNow()
  {
    const auto it = keyring_->items.constFind(kService + u"/"_s + storedSessionKey());
    if (it == keyring_->items.constEnd())
      return std::nullopt;
    return Session::fromJson(QJsonDocument::fromJson(it->toUtf8()).object());
  }

  /// Nothing of the session reached the preferences file.
  bool prefsHoldNoToken()
  {
    QFile file(dir_->filePath(u"preferences.json"_s));
    if (!file.open(QIODevice::ReadOnly))
      return true; // never written
    const QByteArray text = file.readAll();
    return !text.contains("kr-access") && !text.contains("kr-refresh") &&
           !text.contains("secret_session");
  }

private slots:
  void initTestCase() { QVERIFY(server_.listen()); }

  void init()
  {
    server_.clearRoutes();
    dir_ = std::make_unique<QTemporaryDir>();
    prefs_ = PrefsStore::open(dir_->filePath(u"preferences.json"_s));
    keyring_ = std::make_shared<FakeKeyring>();
  }

  void cleanup()
  {
    scope_.reset();
    prefs_.reset();
    dir_.reset();
  }

  void unavailableKeyring_data()
  {
    QTest::addColumn<FakeKeyring::State>("state");
    QTest::addColumn<bool>("atStart"); // else: at sign-in
    QTest::newRow("locked at start") << FakeKeyring::State::Locked << true;
    QTest::newRow("missing at start") << FakeKeyring::State::Missing << true;
    QTest::newRow("locked at sign-in") << FakeKeyring::State::Locked << false;
    QTest::newRow("missing at sign-in") << FakeKeyring::State::Missing << false;
  }

  void unavailableKeyring()
  {
    QFETCH(FakeKeyring::State, state);
    QFETCH(bool, atStart);

    // A session stored on an earlier run, when the keyring still answered.
    const Session earlier = sessionOn(base(), QDateTime::currentDateTimeUtc(), 3600,
                                      u"kr-access-old"_s, u"kr-refresh-old"_s);
    if (atStart) {
      await(store().write(storedSessionKey(), QString::fromUtf8(earlier.toJson().toJson())));
      keyring_->state = state;
    }
    const StartSession start = await(loadStartSession(store()));
    QCOMPARE(start.session, std::nullopt);
    QCOMPARE(start.unread, atStart);
    SessionNotifier& session = windowFrom(start);
    keyring_->state = state; // at sign-in: locked or gone since the start
    QSignalSpy remembered(&session, &SessionNotifier::rememberedChanged);

    if (!atStart) {
      QVERIFY(session.remembered()); // nothing to say before a sign-in
      server_.replyJson("POST", u"/api/v1/auth/login"_s, 200,
                        QJsonObject{{"access_token", "kr-access"},
                                    {"refresh_token", "kr-refresh"},
                                    {"expires_in", 3600},
                                    {"user", QJsonObject{{"id", 42}}}});
      ServerInfo info;
      info.url = base();
      await(session.login(info, u"sara"_s, u"pw"_s));
      QVERIFY(session.signedIn());
      QCOMPARE(remembered.count(), 1);
    }
    // The window says so.
    QVERIFY(!session.remembered());
    QCOMPARE(session.signedIn(), !atStart);

    // A retry while the keyring still cannot be asked changes nothing.
    const int before = keyring_->calls;
    QCOMPARE(await(session.retryRemember()), false);
    QVERIFY(keyring_->calls > before);
    QVERIFY(!session.remembered());
    QCOMPARE(session.signedIn(), !atStart);

    // Unlocked (or started): the retry reaches it and the message goes.
    keyring_->state = FakeKeyring::State::Available;
    remembered.clear();
    QCOMPARE(await(session.retryRemember()), true);
    QVERIFY(session.remembered());
    QCOMPARE(remembered.count(), 1);
    QVERIFY(session.signedIn());
    if (atStart) {
      QCOMPARE(*session.session(), earlier); // the stored sign-in is back
    } else {
      QCOMPARE(storedNow(), session.session()); // the sign-in is stored now
    }
    QVERIFY(prefsHoldNoToken());
  }

  void nothingStoredIsNotAnUnreadableKeyring()
  {
    const StartSession start = await(loadStartSession(store()));
    QCOMPARE(start.session, std::nullopt);
    QVERIFY(!start.unread);
    QVERIFY(windowFrom(start).remembered());

    await(store().write(storedSessionKey(), u"not json"_s));
    const StartSession broken = await(loadStartSession(store()));
    QCOMPARE(broken.session, std::nullopt);
    QVERIFY(!broken.unread); // the keyring answered; what it holds is no session
  }

  void retryFindingNothingStoredEndsTheMessage()
  {
    keyring_->state = FakeKeyring::State::Locked;
    SessionNotifier& session = windowFrom(await(loadStartSession(store())));
    QVERIFY(!session.remembered());
    keyring_->state = FakeKeyring::State::Available;
    QCOMPARE(await(session.retryRemember()), true);
    QVERIFY(!session.signedIn());
  }

  void signInDuringARetryWins()
  {
    keyring_->state = FakeKeyring::State::Missing;
    SessionNotifier& session = windowFrom(await(loadStartSession(store())));
    server_.replyJson("POST", u"/api/v1/auth/login"_s, 200,
                      QJsonObject{{"access_token", "kr-access"},
                                  {"refresh_token", "kr-refresh"},
                                  {"expires_in", 3600},
                                  {"user", QJsonObject{{"id", 7}}}});
    ServerInfo info;
    info.url = base();
    // The retry reads an older session; the sign-in made while it reads stands.
    const Session earlier = sessionOn(base(), QDateTime::currentDateTimeUtc());
    keyring_->state = FakeKeyring::State::Available;
    await(store().write(storedSessionKey(), QString::fromUtf8(earlier.toJson().toJson())));
    keyring_->delay = std::chrono::milliseconds(300);
    auto retry = session.retryRemember();
    await(session.login(info, u"sara"_s, u"pw"_s));
    await(std::move(retry));
    QCOMPARE(session.session()->profile.id, 7);
    QVERIFY(session.remembered());
    QCOMPARE(storedNow(), session.session());
  }

  void signOutEndsTheMessage()
  {
    keyring_->state = FakeKeyring::State::Locked;
    SessionNotifier& session = windowFrom({sessionOn(base(), QDateTime::currentDateTimeUtc())});
    session.updateInfo(session.session()->info); // a write the keyring refuses
    QTRY_VERIFY(!session.remembered());
    await(session.logout());
    QTRY_VERIFY(session.remembered()); // nothing left that should be kept
  }

  // ---- the real thing: a process whose session bus has no Secret Service ----

  void missingSecretServiceAtStart()
  {
    QTemporaryDir dir;
    QCOMPARE(child(u"start"_s, dir.filePath(u"p.json"_s), false), u"session=0 unread=1"_s);
    // With the keyring there, nothing stored is not a failure.
    QCOMPARE(child(u"start"_s, dir.filePath(u"p.json"_s), true), u"session=0 unread=0"_s);
  }
};

int runKeyringTests(int argc, char** argv)
{
  TestKeyring test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_keyring.moc"
