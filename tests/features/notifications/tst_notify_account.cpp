// The new-message layer on the signed-in account: new messages of the repository's realtime
// link become banners, bots' answers toasts, dialogs and mini apps (only for a button of that
// bot pressed in this window a moment before), explore activity a banner that opens the post,
// and push taps addresses.

#include "await.h"
#include "chat/sealed_bodies.h"
#include "fake_system.h"
#include "features/chat/bot_presses.h"
#include "features/chat/inline_keyboard_model.h"
#include "features/notifications/message_batcher.h"
#include "features/notifications/notification_plan.h"
#include "features/notifications/qml/message_notifier.h"
#include "kit/navigator.h"
#include "net/pids/pids.h"
#include "platform/push_service.h"
#include "support/signed_in_window.h"

#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

constexpr qint64 kBot = 9;
constexpr qint64 kOtherBot = 6;
constexpr qint64 kBotRoom = 21;
constexpr qint64 kBotSeq = 5;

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

/// Takes the links handed to the system's browser.
class LinkCatcher : public QObject
{
  Q_OBJECT
public:
  LinkCatcher()
  {
    QDesktopServices::setUrlHandler(u"https"_s, this, "open");
    QDesktopServices::setUrlHandler(u"http"_s, this, "open");
  }
  ~LinkCatcher() override
  {
    QDesktopServices::unsetUrlHandler(u"https"_s);
    QDesktopServices::unsetUrlHandler(u"http"_s);
  }
  QList<QUrl> opened;

public slots:
  void open(const QUrl& url) { opened << url; }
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
    // A press of bot 6's button in this window, whose answer may open the bot's app.
    constexpr qint64 kShopRoom = 30;
    a.w.world.addRoom({{"id", kShopRoom}, {"type", "dm"}, {"name", "Shop"}, {"peer_id", 6}});
    InlineKeyboardModel keyboard;
    keyboard.setMeta(uR"({"reply_markup":{"inline_keyboard":[[{"callback_data":"go"}]]}})"_s);
    keyboard.setAuthorId(6);
    keyboard.setRoomId(kShopRoom);
    keyboard.setSeq(1);
    keyboard.attach(a.w.scope);
    // A toast; a link of another scheme is ignored.
    a.notifier->onCallbackAnswer({{"text", "Done"}, {"alert", false}, {"url", "ftp://x/y"}});
    QCOMPARE(toasts.message(), u"Done"_s);
    QVERIFY(a.w.navigator().top() == nullptr);
    // An alert is a dialog.
    a.notifier->onCallbackAnswer({{"text", "Careful"}, {"alert", true}});
    QVERIFY(a.w.navigator().top());
    QCOMPARE(a.w.navigator().top()->kind(), NavRoute::Kind::Dialog);
    QCOMPARE(a.w.navigator().top()->properties().value(u"message"_s).toString(), u"Careful"_s);
    // An https link of a bot whose button was pressed opens its mini app; without text nothing
    // more is shown.
    keyboard.press(0, 0);
    a.notifier->onCallbackAnswer(
        {{"url", "https://bot.example/app"}, {"bot", 6}, {"bot_name", "Shop"}});
    QVERIFY(a.w.waitUntil([&] { return !a.w.launches.isEmpty(); }));
    const QJsonObject launch = a.w.launches.first();
    QCOMPARE(launch.value("bot_id").toInteger(), 6);
    QCOMPARE(launch.value("bot_name").toString(), u"Shop"_s);
    QCOMPARE(launch.value("from").toString(), u"inline_button"_s);
    QVERIFY(launch.value("room_id").isNull());
  }

  // An answer opens its link or its bot's app only while a press of that bot's button in this
  // window is waited on: from the press until a few seconds after its request ended, once per
  // press. Otherwise only its text shows.
  void botAnswersActOnlyOnAPress_data()
  {
    QTest::addColumn<bool>("press");
    QTest::addColumn<qint64>("answerBot"); // 0: the answer names no bot (a plain link)
    QTest::addColumn<qint64>("laterMs");   // after the press's request ended
    QTest::addColumn<int>("answers");
    QTest::addColumn<int>("acted");
    constexpr qint64 grace = BotPresses::kAnswerGraceMs;
    QTest::newRow("no press: app") << false << kBot << qint64(0) << 1 << 0;
    QTest::newRow("no press: link") << false << qint64(0) << qint64(0) << 1 << 0;
    QTest::newRow("press: its bot's app") << true << kBot << qint64(0) << 1 << 1;
    QTest::newRow("press: a link") << true << qint64(0) << qint64(0) << 1 << 1;
    QTest::newRow("press: another bot's app") << true << kOtherBot << qint64(0) << 1 << 0;
    QTest::newRow("a few seconds after") << true << kBot << grace << 1 << 1;
    QTest::newRow("long after") << true << kBot << grace + 1 << 1 << 0;
    QTest::newRow("link long after") << true << qint64(0) << grace + 1 << 1 << 0;
    QTest::newRow("two answers to one press") << true << kBot << qint64(0) << 2 << 1;
  }
  void botAnswersActOnlyOnAPress()
  {
    QFETCH(bool, press);
    QFETCH(qint64, answerBot);
    QFETCH(qint64, laterMs);
    QFETCH(int, answers);
    QFETCH(int, acted);
    LinkCatcher links;
    AccountNotifier a;
    a.w.world.addRoom({{"id", kBotRoom}, {"type", "dm"}, {"name", "Shop"}, {"peer_id", kBot}});
    InlineKeyboardModel keyboard;
    const QJsonArray row{QJsonObject{{"text", "Go"}, {"callback_data", "go"}}};
    // The row goes in as a value: braces around one array alone copy it under clang (they
    // make a list of it under gcc), which would leave a keyboard of no rows.
    const QJsonArray rows{QJsonValue(row)};
    keyboard.setMeta(QString::fromUtf8(
        QJsonDocument(QJsonObject{{"reply_markup", QJsonObject{{"inline_keyboard", rows}}}})
            .toJson(QJsonDocument::Compact)));
    keyboard.setAuthorId(kBot);
    keyboard.setAuthorName(u"shopbot"_s);
    keyboard.setRoomId(kBotRoom);
    keyboard.setSeq(kBotSeq);
    keyboard.attach(a.w.scope);
    QCOMPARE(keyboard.rows().size(), 1);
    if (press) {
      keyboard.press(0, 0);
      // The request has ended once the busy mark's clear waits on the clock.
      QVERIFY(a.w.waitUntil([&] {
        return a.w.world.callbacks(kBotRoom, kBotSeq).size() == 1 &&
               a.w.clock->msUntilNextTimer() == InlineKeyboardModel::kBusyClearMs;
      }));
      a.w.clock->advance(laterMs);
    }
    QJsonObject answer{{"text", "Opening"}, {"url", "https://shop.example/app"}};
    if (answerBot != 0)
      answer.insert("bot", answerBot);
    for (int i = 0; i < answers; ++i)
      a.notifier->onCallbackAnswer(answer);
    // The text shows in every case.
    QCOMPARE(a.w.scope.read(toastsProvider).message(), u"Opening"_s);
    if (acted > 0)
      QVERIFY(a.w.waitUntil([&] { return a.w.launches.size() + links.opened.size() >= acted; }));
    QTest::qWait(200);
    QCOMPARE(int(a.w.launches.size() + links.opened.size()), acted);
    if (acted > 0 && answerBot != 0)
      QCOMPARE(a.w.launches.constFirst().value("bot_id").toInteger(), answerBot);
    if (acted > 0 && answerBot == 0)
      QCOMPARE(links.opened.constFirst(), QUrl(u"https://shop.example/app"_s));
  }

  // Over the realtime link: the bot answers the press of its button with its app.
  void answerToAPressOverTheLink()
  {
    AccountNotifier a;
    a.w.world.addRoom({{"id", kBotRoom}, {"type", "dm"}, {"name", "Shop"}, {"peer_id", kBot}});
    a.w.world.setCallbackAnswer(
        {{"text", "Here"}, {"url", "https://shop.example/app"}, {"bot", kBot}});
    ChatRepository* repo = a.w.repo();
    QVERIFY(repo);
    QVERIFY(a.w.server.waitForWebSocket());
    QTest::qWait(0); // the layer attaches on the next turn
    QSignalSpy answered(repo, &ChatRepository::callbackAnswer);
    InlineKeyboardModel keyboard;
    keyboard.setMeta(uR"({"reply_markup":{"inline_keyboard":[[{"callback_data":"go"}]]}})"_s);
    keyboard.setAuthorId(kBot);
    keyboard.setRoomId(kBotRoom);
    keyboard.setSeq(kBotSeq);
    keyboard.attach(a.w.scope);
    keyboard.press(0, 0);
    QVERIFY(answered.wait(5000));
    QVERIFY(a.w.waitUntil([&] { return !a.w.launches.isEmpty(); }));
    QCOMPARE(a.w.launches.constFirst().value("bot_id").toInteger(), kBot);
    QCOMPARE(a.w.scope.read(toastsProvider).message(), u"Here"_s);

    // The same frame again, with no press: its text alone.
    a.w.server.sendFrame({{"t", "callback.answer"},
                          {"text", "Again"},
                          {"url", "https://shop.example/app"},
                          {"bot", kBot}});
    QVERIFY(answered.wait(5000));
    QCOMPARE(a.w.scope.read(toastsProvider).message(), u"Again"_s);
    QTest::qWait(200);
    QCOMPARE(a.w.launches.size(), 1);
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
