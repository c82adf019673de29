/*
 * Gives the session tests their surroundings: a credential service name private to this process,
 * child runs of the same binary whose standard output is the result, and a SessionNotifier over a
 * store with known contents. NotifierFixture clears its stored item, writes the initial session if
 * there is one and only then builds the notifier, so memory and store agree at the start.
 */
#include "session_fixture.h"

#include "account/stored_session.h"
#include "await.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

namespace quorel::test {

QString testService()
{
  // Static, so that later calls return the same name; a new random number each time would make
  // reads and removals miss what was written.
  static const QString name = u"Quorel test %1 %2"_s.arg(QCoreApplication::applicationPid())
                                  .arg(QRandomGenerator::global()->generate());
  return name;
}

QString child(const QString& mode, const QString& prefsPath, bool withKeyring)
{
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(u"QUOREL_TEST_CHILD"_s, mode);
  env.insert(u"QUOREL_TEST_PREFS"_s, prefsPath);
  env.insert(u"QUOREL_TEST_SERVICE"_s, testService());
  if (!withKeyring)
    env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path=/nonexistent/quorel-test-bus"_s);
  p.setProcessEnvironment(env);
  p.start(QCoreApplication::applicationFilePath(), {});
  // Also false when the child could not be started, so that case gives the same marker. A child
  // still running is killed by p's destructor.
  if (!p.waitForFinished(60'000))
    return u"<timeout>"_s;
  return QString::fromUtf8(p.readAllStandardOutput());
}

Session sessionOn(const QString& server, const QDateTime& now, int expiresInSeconds,
                  const QString& access, const QString& refresh)
{
  Session s;
  s.server = server;
  s.info.url = server;
  s.info.name = u"Test"_s;
  s.profile.id = 42;
  s.profile.username = u"sara"_s;
  s.accessToken = access;
  s.refreshToken = refresh;
  s.expiresAt = now.addSecs(expiresInSeconds);
  return s;
}

NotifierFixture::NotifierFixture(std::optional<Session> initial,
                                 std::shared_ptr<CredentialBackend> backend)
    : prefs(PrefsStore::open(dir.filePath(u"preferences.json"_s)))
    , store(prefs, testService(), std::move(backend))
{
  // A backend shared between fixtures may still hold an item, and a fixture without an initial
  // session has to start with none.
  await(store.remove(storedSessionKey()));
  if (initial) {
    try {
      await(store.write(storedSessionKey(), QString::fromUtf8(initial->toJson().toJson())));
    } catch (const SecureStoreError& e) {
      qWarning("the test keyring refused a write: %s", e.what());
      throw;
    }
  }
  notifier = std::make_unique<SessionNotifier>(std::move(initial), prefs, store, clock);
}

NotifierFixture::~NotifierFixture()
{
  // Gone before the removal, so that no live notifier can store a session after it.
  notifier.reset();
  await(store.remove(storedSessionKey()));
}

std::optional<Session> NotifierFixture::stored()
{
  return await(loadStoredSessionOrNone(store));
}

bool NotifierFixture::waitStored(const std::optional<Session>& expected, int timeoutMs)
{
  return QTest::qWaitFor([&] { return stored() == expected; }, timeoutMs);
}

} // namespace quorel::test
