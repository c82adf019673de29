// Secret chats when the credential store cannot take a private key: the server never hears of
// the chat, and nothing is kept in the clear. The process runs without a session bus, so the
// real credential store refuses every write.

#include "await.h"
#include "base/prefs_store.h"
#include "chat/secret/secret.h"
#include "platform/secure_store.h"
#include "repo_fixture.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

class TestSecretRefused : public QObject
{
  Q_OBJECT

  QTemporaryDir prefsDir_;
  std::shared_ptr<PrefsStore> prefs_ = PrefsStore::open(prefsDir_.filePath(u"prefs.json"_s));

  /// No preference holds a private key, under its own name or as a clear copy.
  bool noKeyInPrefs() const
  {
    prefs_->reload();
    for (const QString& key : prefs_->keys())
      if (key.contains(u"e2e_priv_"))
        return false;
    return true;
  }

private slots:
  void startAndAcceptAskNothing()
  {
    RepoRig rig(1);
    QVERIFY(rig.startOnline());
    rig.repo->setSecrets(std::make_unique<secret::SecretStore>(
        *rig.repo, quorel::SecureStore(prefs_, u"quorel-test-refused"_s), prefs_, u"device-a"_s));
    rig.server.reply("POST", u"/api/v1/secret-chats"_s,
                     TestResponse::json(200, QJsonObject{{"id", 70}}));
    rig.server.reply("POST", u"/api/v1/rooms/<id>/secret"_s,
                     TestResponse::json(200, QJsonObject{}));

    QVERIFY_THROWS_EXCEPTION(SecureStoreError, await(rig.repo->startSecretChat(2)));
    QCOMPARE(rig.count("POST", u"/secret-chats"_s), 0);

    // An invitation from user 2: accepting it fails the same way, and a second try is not
    // swallowed as "already accepting".
    rig.world.addRoom({{"id", 71},
                       {"type", "secret"},
                       {"secret", QJsonObject{{"initiator", 2},
                                              {"initiator_device", "device-b"},
                                              {"initiator_key", QString(44, u'A')},
                                              {"peer", 1},
                                              {"state", "pending"}}}});
    await(rig.repo->refreshRoom(71));
    QVERIFY(rig.repo->secrets()->canAccept(rig.room(71).value()));
    for (int attempt = 0; attempt < 2; ++attempt)
      QVERIFY_THROWS_EXCEPTION(SecureStoreError, await(rig.repo->acceptSecretChat(71)));
    QCOMPARE(rig.count("POST", u"/rooms/71/secret"_s), 0);
    QVERIFY(noKeyInPrefs());
  }
};

int main(int argc, char** argv)
{
  // No session bus: the Secret Service cannot be reached.
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quorel-no-bus");
  QCoreApplication app(argc, argv);
  TestSecretRefused test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_secret_refused.moc"
