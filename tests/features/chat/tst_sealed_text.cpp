// A sealed body of a secret chat opened for one row, against the loopback server and the real
// credential store: a known text at once, one decrypt at a time, and a body that does not open
// tried again only when the row is drawn anew or the room's keys change.

#include "await.h"
#include "base/prefs_store.h"
#include "chat/secret/secret.h"
#include "fake_keyring.h"
#include "features/chat/sealed_text.h"
#include "platform/secure_store.h"
#include "repo_fixture.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QUuid>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;
using Status = SealedText::Status;

namespace {

constexpr qint64 kRoom = 50;
const QString deviceA = u"device-a"_s;

} // namespace

class TestSealedText : public QObject
{
  Q_OBJECT

  // Keys live under a service of this run only and are removed at the end, in a credential
  // store held in memory: tests running side by side do not queue on the keyring.
  QString service_ = u"quorel-test-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
  std::shared_ptr<test::FakeKeyring> keyring_ = std::make_shared<test::FakeKeyring>();
  QTemporaryDir prefsDir_;
  std::shared_ptr<PrefsStore> prefs_ = PrefsStore::open(prefsDir_.filePath(u"prefs.json"_s));
  QStringList written_;

  secret::SecretStore* attachStore(ChatRepository& repo)
  {
    repo.setSecrets(std::make_unique<secret::SecretStore>(
        repo, quorel::SecureStore(prefs_, service_, keyring_), prefs_, deviceA));
    return repo.secrets();
  }

  /// An active secret chat between user 1 (this device) and user 2; with `keyed` this device
  /// keeps its key. Returns user 2's key pair.
  KeyPair secretRoom(RepoRig& rig, bool keyed)
  {
    const KeyPair own = newKeyPair();
    const KeyPair peer = newKeyPair();
    rig.world.addRoom(
        {{"id", kRoom},
         {"type", "secret"},
         {"secret", QJsonObject{{"initiator", 1},
                                {"initiator_device", deviceA},
                                {"initiator_key", secret::SecretStore::keyText(own.publicKey)},
                                {"peer", 2},
                                {"peer_device", u"device-b"_s},
                                {"peer_key", secret::SecretStore::keyText(peer.publicKey)},
                                {"state", "active"}}}});
    await(rig.repo->refreshRoom(kRoom));
    if (keyed) {
      written_.append(secret::SecretStore::itemKey(rig.base(), 1, kRoom));
      await(rig.repo->secrets()->keepKey(kRoom, own));
    }
    return peer;
  }

  /// `text` as user 2 seals it.
  static QString sealedByPeer(RepoRig& rig, const KeyPair& peer, const QString& text)
  {
    const QJsonObject keys = secret::SecretStore::keysOf(rig.room(kRoom).value());
    const QByteArray own = strictBase64(keys.value("initiator_key").toString()).value();
    return sealText(roomKey(peer.privateKey, peer.publicKey, own, kRoom).value(), text);
  }

  /// Lets the cache deliver its watches.
  static void settle(RepoRig& rig)
  {
    rig.waitUntil([] { return false; }, 300);
  }

private slots:
  void cleanupTestCase()
  {
    for (const QString& item : std::as_const(written_))
      await(quorel::SecureStore(prefs_, service_, keyring_).remove(item));
  }

  void knownTextAtOnce()
  {
    RepoRig rig(1);
    attachStore(*rig.repo);
    secretRoom(rig, true);
    const QString sealed = await(rig.repo->sealBody(kRoom, u"سلام، the designs"_s));
    QVERIFY(sealed.startsWith(u"e2e1:"_s));
    SealedText text;
    QSignalSpy changes(&text, &SealedText::changed);
    text.setRepository(rig.repo.get());
    text.show(kRoom, sealed);
    // No waiting state first: the opened text is there before show() returns.
    QCOMPARE(text.status(), Status::opened);
    QCOMPARE(text.text(), u"سلام، the designs"_s);
    QCOMPARE(text.attempts(), 0);
    QCOMPARE(changes.count(), 1);
  }

  void oneDecryptAtATime()
  {
    RepoRig rig(1);
    attachStore(*rig.repo);
    const KeyPair peer = secretRoom(rig, true);
    const QString sealed = sealedByPeer(rig, peer, u"hi A"_s);
    // A fresh store reads the key from the credential store: the first decrypt waits for it.
    secret::SecretStore* store = attachStore(*rig.repo);
    QCOMPARE(store->cachedPlain(kRoom, sealed), std::nullopt);
    SealedText text;
    text.setRepository(rig.repo.get());
    text.show(kRoom, sealed);
    QCOMPARE(text.status(), Status::waiting);
    QVERIFY(text.text().isEmpty());
    QVERIFY(text.inFlight());
    // Drawn again and the room's row touched while it runs: still the one attempt.
    text.show(kRoom, sealed);
    text.roomChanged();
    rig.patchRoom(kRoom, db::RoomsCompanion{.unread = 3});
    QCOMPARE(text.attempts(), 1);
    QVERIFY(rig.waitUntil([&] { return text.status() == Status::opened; }));
    QCOMPARE(text.text(), u"hi A"_s);
    QCOMPARE(text.attempts(), 1);
    QVERIFY(!text.inFlight());
    // Opened, it stays so without new attempts.
    text.show(kRoom, sealed);
    text.roomChanged();
    QCOMPARE(text.attempts(), 1);
  }

  // A body that does not open (no key here, or altered) is tried again by a new drawing and by
  // a change of the room's keys, never by other writes nor by its own answer.
  void failureRetriedOnlyByDrawingOrKeys_data()
  {
    QTest::addColumn<bool>("keyed");
    QTest::newRow("no key on this device") << false;
    QTest::newRow("altered body") << true;
  }
  void failureRetriedOnlyByDrawingOrKeys()
  {
    QFETCH(bool, keyed);
    RepoRig rig(1);
    attachStore(*rig.repo);
    rig.world.addRoom({{"id", 7}, {"type", "group"}});
    await(rig.repo->refreshRoom(7));
    const KeyPair peer = secretRoom(rig, keyed);
    QString sealed = sealedByPeer(rig, peer, u"not for this device"_s);
    if (keyed)
      sealed = sealed.left(sealed.size() - 8) + u"AAAAAAA="_s;
    SealedText text;
    text.setRepository(rig.repo.get());
    text.show(kRoom, sealed);
    QVERIFY(rig.waitUntil([&] { return !text.inFlight(); }));
    QCOMPARE(text.status(), Status::unreadable);
    QCOMPARE(text.attempts(), 1);
    settle(rig);
    QCOMPARE(text.attempts(), 1); // its own answer starts nothing

    // Writes that leave the room's keys alone: another room, this room's counters.
    rig.patchRoom(7, db::RoomsCompanion{.unread = 4});
    rig.patchRoom(kRoom, db::RoomsCompanion{.unread = 2, .preview = u"e2e1:AAAA"_s});
    settle(rig);
    QCOMPARE(text.attempts(), 1);
    QCOMPARE(text.status(), Status::unreadable);

    // The room's secret object changes: one new attempt, which fails again.
    QJsonObject keys = secret::SecretStore::keysOf(rig.room(kRoom).value());
    keys.insert("ttl_seconds", 30);
    rig.patchRoom(kRoom,
                  db::RoomsCompanion{.secret = QString::fromUtf8(QJsonDocument(keys).toJson())});
    QVERIFY(rig.waitUntil([&] { return text.attempts() == 2 && !text.inFlight(); }));
    settle(rig);
    QCOMPARE(text.attempts(), 2);
    QCOMPARE(text.status(), Status::unreadable);

    // The row drawn anew tries again.
    text.show(kRoom, sealed);
    QVERIFY(rig.waitUntil([&] { return !text.inFlight(); }));
    QCOMPARE(text.attempts(), 3);
    QCOMPARE(text.status(), Status::unreadable);
  }

  void withoutStoreNothingOpens()
  {
    RepoRig rig(1);
    SealedText text;
    text.setRepository(rig.repo.get());
    text.show(kRoom, u"e2e1:AAAA"_s);
    QCOMPARE(text.status(), Status::unreadable);
    QCOMPARE(text.attempts(), 0);
    text.setRepository(nullptr);
    text.show(kRoom, u"e2e1:BBBB"_s);
    QCOMPARE(text.status(), Status::unreadable);
  }

  // An answer for a body no longer shown is dropped; the body shown now gets its own.
  void aLateAnswerForAnotherBodyIsDropped()
  {
    RepoRig rig(1);
    attachStore(*rig.repo);
    const KeyPair peer = secretRoom(rig, true);
    const QString first = sealedByPeer(rig, peer, u"first"_s);
    const QString second = sealedByPeer(rig, peer, u"second"_s);
    attachStore(*rig.repo);
    SealedText text;
    text.setRepository(rig.repo.get());
    text.show(kRoom, first);
    QVERIFY(text.inFlight());
    text.show(kRoom, second);
    QVERIFY(rig.waitUntil([&] { return text.status() == Status::opened; }));
    settle(rig);
    QCOMPARE(text.text(), u"second"_s);
  }
};

QTEST_GUILESS_MAIN(TestSealedText)
#include "tst_sealed_text.moc"
