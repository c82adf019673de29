// The sealed bodies a list asks for: each opened by the secret-chat store once, on a later turn
// of the event loop (never while the row is drawn), the list told which room to draw again;
// one that does not open is asked again only once the store learns of the room's key.

#include "await.h"
#include "chat/sealed_bodies.h"
#include "chat/sealed_opener.h"
#include "chat/secret/secret.h"
#include "secret_chat_rig.h"
#include "support/signed_in_window.h"

#include <QSignalSpy>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kRoom = 80;

} // namespace

class TestSealedOpener : public QObject
{
  Q_OBJECT

private slots:
  // Bodies and previews as the lists hold them: a sealed one opens, once; plain text, a body
  // that cannot open here and one already open ask nothing more.
  void opensOnceLater()
  {
    SignedInWindow w;
    SecretChatRig rig(w, kRoom, u"Omid"_s);
    rig.keep();
    secret::SecretStore* store = w.repo()->secrets();
    SealedOpener opener;
    opener.setStore(store);
    QSignalSpy opened(&opener, &SealedOpener::opened);

    const QString body = rig.sealed(u"Plans for Friday"_s);
    const QString poll = u"📊 "_s + rig.sealed(u"Lunch?"_s);
    const QString foreign = SecretChatRig::foreign(u"Never readable here"_s);
    for (const QString& text : {body, poll, foreign, u"plain text"_s, QString()})
      opener.ask(kRoom, text);
    // Nothing is asked of the store while the rows are drawn.
    QCOMPARE(opener.attempts(), 0);
    QCOMPARE(opened.count(), 0);
    QVERIFY(w.waitUntil([&] { return opener.attempts() == 3 && opened.count() == 2; }));
    QTest::qWait(50);
    QCOMPARE(opened.count(), 2);
    QCOMPARE(opened.first().first().toLongLong(), kRoom);
    QCOMPARE(shownBody(store, kRoom, body), u"Plans for Friday"_s);
    QCOMPARE(shownBody(store, kRoom, poll), u"📊 Lunch?"_s);
    QCOMPARE(shownBody(store, kRoom, foreign), u"🔒"_s);

    // Asked again as the rows are drawn again: nothing more.
    for (const QString& text : {body, poll, foreign})
      opener.ask(kRoom, text);
    QTest::qWait(50);
    QCOMPARE(opener.attempts(), 3);
    QCOMPARE(opened.count(), 2);
  }

  // A chat whose key comes to this device later: its body did not open, is not asked again as
  // it is drawn again, and opens once the key is kept.
  void askedAgainWhenTheKeyComes()
  {
    SignedInWindow w;
    SecretChatRig rig(w, kRoom, u"Omid"_s);
    await(w.repo()->refreshRooms());
    secret::SecretStore* store = w.repo()->secrets();
    SealedOpener opener;
    opener.setStore(store);
    QSignalSpy opened(&opener, &SealedOpener::opened);
    const QString body = rig.sealed(u"Plans for Friday"_s);
    opener.ask(kRoom, body);
    QVERIFY(w.waitUntil([&] { return opener.attempts() == 1; }));
    QTest::qWait(50);
    opener.ask(kRoom, body);
    QTest::qWait(50);
    QCOMPARE(opener.attempts(), 1);
    QCOMPARE(opened.count(), 0);

    await(store->keepKey(kRoom, rig.own));
    QVERIFY(w.waitUntil([&] { return opened.count() == 1; }));
    QCOMPARE(opener.attempts(), 2);
    QCOMPARE(shownBody(store, kRoom, body), u"Plans for Friday"_s);
  }

  // Without a store (signed out), or after the opener went, nothing is asked and nothing told.
  void withoutAStore()
  {
    SignedInWindow w;
    SecretChatRig rig(w, kRoom, u"Omid"_s);
    rig.keep();
    const QString body = rig.sealed(u"Plans for Friday"_s);
    {
      SealedOpener opener;
      opener.ask(kRoom, body);
      QTest::qWait(50);
      QCOMPARE(opener.attempts(), 0);
    }
    auto opener = std::make_unique<SealedOpener>();
    opener->setStore(w.repo()->secrets());
    opener->ask(kRoom, body);
    opener.reset(); // before the next turn of the event loop
    QTest::qWait(50);
    QCOMPARE(w.repo()->secrets()->cachedPlain(kRoom, body), std::nullopt);
  }
};

QTEST_MAIN(TestSealedOpener)
#include "tst_sealed_opener.moc"
