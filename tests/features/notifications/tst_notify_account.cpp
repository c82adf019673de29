// The new-message layer on the signed-in account: new messages of the repository's realtime
// link become banners, bots' answers toasts, dialogs and mini apps, explore activity a banner
// that opens the post, and push taps addresses.

#include "await.h"
#include "chat/sealed_bodies.h"
#include "fake_system.h"
#include "features/notifications/message_batcher.h"
#include "features/notifications/notification_plan.h"
#include "features/notifications/qml/message_notifier.h"
#include "kit/navigator.h"
#include "net/pids/pids.h"
#include "platform/push_service.h"
#include "support/signed_in_window.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

/// A secret store that knows the plain text of some sealed bodies.
class KnownBodies : public SealedBodies
{
public:
  QHash<QString, QString> plain;
  QCoro::Task<QString> encrypt(qint64, QString) override { co_return QString(); }
  QCoro::Task<std::optional<QString>> decrypt(qint64, QString) override { co_return std::nullopt; }
  std::optional<QString> cachedPlain(qint64, const QString& body) const override
  {
    return plain.contains(body) ? std::optional(plain.value(body)) : std::nullopt;
  }
};

struct AccountNotifier
{
  AccountNotifier()
  {
    auto fake = std::make_unique<FakeSystem>();
    system = fake.get();
    notifier = std::make_unique<MessageNotifier>(w.scope, std::move(fake));
    notifier->followAccount();
    notifier->setInFront(true);
  }

  SignedInWindow w{{.openers = true}};
  FakeSystem* system = nullptr;
  std::unique_ptr<MessageNotifier> notifier;
};

} // namespace

class TestNotifyAccount : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void newMessagesOfTheRepository()
  {
    AccountNotifier a;
    a.w.world.addRoom({{"id", 7}, {"name", "Team"}});
    ChatRepository* repo = a.w.repo();
    QVERIFY(repo);
    QVERIFY(a.w.waitUntil([&] { return repo->handledJobs() >= 1; }));
    QVERIFY(a.w.waitUntil([&] { return await(repo->db().room(7)).has_value(); }));
    QSignalSpy arrived(repo, &ChatRepository::notification);
    QSignalSpy announced(a.notifier.get(), &MessageNotifier::announced);
    a.w.world.pushMessage(7, {{"author_id", 2}, {"author_name", "Ali"}, {"body", "hello"}});
    QVERIFY(arrived.wait(5000));
    a.w.clock->advance(MessageBatcher::kWindowMs);
    QTRY_COMPARE(announced.size(), 1);
    const QVariantMap banner = a.notifier->banner();
    QCOMPARE(banner.value(u"title"_s).toString(), u"Team"_s);
    QCOMPARE(banner.value(u"text"_s).toString(), u"Ali: hello"_s);
    QCOMPARE(banner.value(u"room"_s).toLongLong(), 7);

    // Signed out: the layer lets go of the old repository.
    a.notifier->closeBanner();
    QPointer<ChatRepository> old(repo);
    await(a.w.scope.read(sessionProvider).logout());
    QVERIFY(a.w.waitUntil([&] { return !old; }));
    QVERIFY(a.notifier->banner().isEmpty());
  }

  void secretChatTextIsOpenedOrHidden()
  {
    // A sealed body the secret store opened in memory is shown; any other stays hidden.
    KnownBodies secrets;
    secrets.plain.insert(u"e2e1:c2VhbGVk"_s, u"see you at six"_s);
    auto event = [](const QString& body) {
      return NewMessageEvent::fromJson(
          {{"room", 77}, {"message", QJsonObject{{"author_name", "Ali"}, {"body", body}}}});
    };
    auto textOf = [](const NewMessageEvent& e) {
      return alertFor(e, std::nullopt, false, false).text;
    };
    QCOMPARE(textOf(openSealed(event(u"e2e1:c2VhbGVk"_s), &secrets)), u"Ali: see you at six"_s);
    QCOMPARE(textOf(openSealed(event(u"e2e1:b3RoZXI="_s), &secrets)),
             u"Ali: You have a new message"_s);
    QCOMPARE(textOf(openSealed(event(u"e2e1:c2VhbGVk"_s), nullptr)),
             u"Ali: You have a new message"_s);
    QCOMPARE(textOf(openSealed(event(u"plain"_s), &secrets)), u"Ali: plain"_s);

    // Through the layer with the account's own store, which has opened nothing.
    AccountNotifier a;
    QVERIFY(a.w.repo() && a.w.repo()->secrets());
    QTest::qWait(0); // the layer attaches on the next turn
    QSignalSpy announced(a.notifier.get(), &MessageNotifier::announced);
    a.notifier->onMessage({{"room", 77}, {"message", event(u"e2e1:c2VhbGVk"_s).message}});
    a.w.clock->advance(MessageBatcher::kWindowMs);
    QTRY_COMPARE(announced.size(), 1);
    QCOMPARE(a.notifier->banner().value(u"text"_s).toString(), u"Ali: You have a new message"_s);
  }

  void botAnswers()
  {
    AccountNotifier a;
    Toasts& toasts = a.w.scope.read(toastsProvider);
    // A toast; a link of another scheme is ignored.
    a.notifier->onCallbackAnswer({{"text", "Done"}, {"alert", false}, {"url", "ftp://x/y"}});
    QCOMPARE(toasts.message(), u"Done"_s);
    QVERIFY(a.w.navigator().top() == nullptr);
    // An alert is a dialog.
    a.notifier->onCallbackAnswer({{"text", "Careful"}, {"alert", true}});
    QVERIFY(a.w.navigator().top());
    QCOMPARE(a.w.navigator().top()->kind(), NavRoute::Kind::Dialog);
    QCOMPARE(a.w.navigator().top()->properties().value(u"message"_s).toString(), u"Careful"_s);
    // An https link of a bot opens its mini app; without text nothing more is shown.
    a.notifier->onCallbackAnswer(
        {{"url", "https://bot.example/app"}, {"bot", 6}, {"bot_name", "Shop"}});
    QVERIFY(a.w.waitUntil([&] { return !a.w.launches.isEmpty(); }));
    const QJsonObject launch = a.w.launches.first();
    QCOMPARE(launch.value("bot_id").toInteger(), 6);
    QCOMPARE(launch.value("bot_name").toString(), u"Shop"_s);
    QCOMPARE(launch.value("from").toString(), u"inline_button"_s);
    QVERIFY(launch.value("room_id").isNull());
  }

  void exploreActivityShowsThePost()
  {
    AccountNotifier a;
    a.notifier->onExploreActivity({{"room_id", "9"}, {"seq", 3}});
    QVERIFY(a.notifier->banner().isEmpty());
    a.notifier->onExploreActivity({{"room_id", 9},
                                   {"seq", 3},
                                   {"title", "News"},
                                   {"text", "**big** day"},
                                   {"code", "Xy12ab"}});
    QCOMPARE(a.notifier->banner().value(u"text"_s).toString(), u"big day"_s);
    QCOMPARE(a.w.scope.read(pidsProvider).postCode(9, 3), std::optional<QString>(u"Xy12ab"_s));
    a.notifier->tapBanner();
    QCOMPARE(a.w.router().location(), u"/post/9/3"_s);
  }

  void pushTaps_data()
  {
    QTest::addColumn<bool>("call");
    QTest::addColumn<int>("seq");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("location");
    QTest::newRow("call") << true << 0 << QString() << u"/call/7"_s;
    QTest::newRow("post by code") << false << 3 << u"Xy12ab"_s << u"/post/Xy12ab"_s;
    QTest::newRow("post") << false << 3 << QString() << u"/post/7/3"_s;
    QTest::newRow("message") << false << 0 << QString() << u"/rooms/7"_s;
  }

  void pushTaps()
  {
    QFETCH(bool, call);
    QFETCH(int, seq);
    QFETCH(QString, code);
    AccountNotifier a;
    PushTap tap;
    tap.roomId = 7;
    tap.call = call;
    if (seq > 0)
      tap.seq = seq;
    tap.code = code;
    a.notifier->onPushTap(tap);
    QTEST(a.w.router().location(), "location");
  }
};

QTEST_MAIN(TestNotifyAccount)
#include "tst_notify_account.moc"
