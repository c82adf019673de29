// Pressing a bot's buttons against the loopback server: callbacks and games (the body posted,
// the busy mark that blocks the keyboard until 700 ms after the request on the window's clock,
// the failure toast, a keyboard dropped before its mark clears), the order of the press rules,
// which links open, mini apps, the payment sheet, copying, the bot's handle for inline queries
// (its name or its user record) and the chats picked for one, a person's buttons, and the
// presses the window waits on an answer for (of the bot that answers the keyboard).

#include "base/preferences.h"
#include "chat/api/messages_api.h"
#include "features/chat/bot_presses.h"
#include "features/chat/inline_keyboard_model.h"
#include "features/chat/keyboard_stand_ins.h"
#include "features/composer/inline_bus.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "net/api_error.h"
#include "net/pids/pids.h"
#include "shell/route_facts.h"
#include "support/signed_in_window.h"

#include <QClipboard>
#include <QCoro/QCoroTimer>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <chrono>
#include <initializer_list>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kRoom = 21;
constexpr qint64 kSeq = 5;
constexpr qint64 kBot = 9;

/// Takes the links handed to the system, by scheme.
class LinkCatcher : public QObject
{
  Q_OBJECT
public:
  static constexpr const char* schemes[] = {"http",   "https", "mailto",     "tel",
                                            "quorel", "file",  "javascript", "data"};
  LinkCatcher()
  {
    for (const char* scheme : schemes)
      QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
  }
  ~LinkCatcher() override
  {
    for (const char* scheme : schemes)
      QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  }
  QList<QUrl> opened;

public slots:
  void open(const QUrl& url) { opened << url; }
};

/// The payment sheet, the résumé pages, the number sheet and the chat picker, recorded.
class Recorder : public KeyboardStandIns
{
public:
  using KeyboardStandIns::KeyboardStandIns;

  QStringList calls;
  /// Rooms the picker answers with.
  QList<qint64> picks;
  /// The sheet stays open until this is set.
  bool sheetDone = true;
  /// The sheet fails with this (when set).
  std::optional<ApiError> sheetFails;

  QCoro::Task<QString> payInvoiceSheet(QString payPath, qint64 amountRials, QString title) override
  {
    calls << u"pay %1 %2 %3"_s.arg(payPath).arg(amountRials).arg(title);
    while (!sheetDone)
      co_await QCoro::sleepFor(std::chrono::milliseconds(5));
    if (sheetFails)
      throw *sheetFails;
    co_return u"paid"_s;
  }
  void showApplication(const QString& applicationId) override
  {
    calls << u"application "_s + applicationId;
  }
  void showResume(qint64 userId, const QString& name) override
  {
    calls << u"resume %1 %2"_s.arg(userId).arg(name);
  }
  void callNumber(const QString& name, const QString& number) override
  {
    calls << u"phone %1 %2"_s.arg(name, number);
  }
  QCoro::Task<QList<qint64>> pickChatsToSend() override
  {
    calls << u"pick"_s;
    co_return picks;
  }
};

/// The meta of a keyboard of `rows`. (The rows are a list of arrays: a braced QJsonArray of one
/// QJsonArray is a copy to some compilers, not a nested list.)
QString keyboardMeta(std::initializer_list<QJsonArray> list, const QJsonObject& extra = {})
{
  QJsonArray rows;
  for (const QJsonArray& row : list)
    rows.append(row);
  QJsonObject meta = extra;
  meta.insert("reply_markup", QJsonObject{{"inline_keyboard", rows}});
  return QString::fromUtf8(QJsonDocument(meta).toJson(QJsonDocument::Compact));
}

/// A window with the bot's room, a keyboard model on it and the stand-ins recorded.
struct Rig
{
  SignedInWindow w{{.openers = true}};
  Recorder* later = nullptr;
  std::unique_ptr<InlineKeyboardModel> model = std::make_unique<InlineKeyboardModel>();

  explicit Rig(const QString& meta, const QString& botName = u"shopbot"_s)
  {
    w.world.addRoom({{"id", kRoom}, {"type", "dm"}, {"name", "Shop"}, {"peer_id", kBot}});
    w.world.addUser({{"id", kBot}, {"username", "shop_helper"}, {"display_name", "Shop Bot"}});
    later = &w.scope.override(keyboardStandInsProvider, std::make_unique<Recorder>(w.scope));
    model->setMeta(meta);
    model->setAuthorId(kBot);
    model->setAuthorName(botName);
    model->setRoomId(kRoom);
    model->setSeq(kSeq);
    model->attach(w.scope);
  }

  QString toast() { return w.scope.read(toastsProvider).message(); }
  QList<QJsonObject> callbacks() const { return w.world.callbacks(kRoom, kSeq); }
  /// The press's request has ended: the busy mark's clear is the next timer due.
  bool clearPending() const
  {
    return w.clock->msUntilNextTimer() == InlineKeyboardModel::kBusyClearMs;
  }
};

} // namespace

class TestInlineKeyboardPress : public QObject
{
  Q_OBJECT

private slots:
  // A callback posts its data; while it runs and for 700 ms after, the keyboard is busy: the
  // pressed button spins, the others do nothing. The bot's answer comes over the realtime link.
  void callback()
  {
    Rig rig(keyboardMeta({QJsonArray{QJsonObject{{"text", "Yes"}, {"callback_data", "y"}},
                                     QJsonObject{{"text", "No"}, {"callback_data", "n"}}}}));
    bool release = false;
    rig.w.server.once(
        "POST", u"/api/v1/rooms/%1/messages/%2/callback"_s.arg(kRoom).arg(kSeq),
        TestResponse::json(200, QJsonObject{{"ok", true}}).heldUntil([&] { return release; }));
    rig.model->press(0, 0);
    QCOMPARE(rig.model->busyMark(), std::optional<QString>(u"y"_s));
    QVERIFY(rig.model->pressing());
    QVERIFY(rig.model->spins(0, 0));
    QVERIFY(!rig.model->spins(0, 1));
    QVERIFY(rig.w.server.waitForRequest(
        "POST", u"/api/v1/rooms/%1/messages/%2/callback"_s.arg(kRoom).arg(kSeq)));
    const QList<TestRequest> posted = rig.w.server.requestsTo(
        "POST", u"/api/v1/rooms/%1/messages/%2/callback"_s.arg(kRoom).arg(kSeq));
    QCOMPARE(posted.size(), 1);
    QCOMPARE(posted.constFirst().jsonObject(), (QJsonObject{{"data", "y"}}));
    // Another button of the keyboard does nothing while it is busy.
    rig.model->press(0, 1);
    QTest::qWait(50);
    QCOMPARE(
        rig.w.server
            .requestsTo("POST", u"/api/v1/rooms/%1/messages/%2/callback"_s.arg(kRoom).arg(kSeq))
            .size(),
        1);
    QCOMPARE(rig.model->busyMark(), std::optional<QString>(u"y"_s));

    release = true;
    QVERIFY(rig.w.waitUntil([&] { return rig.clearPending(); }));
    QVERIFY(rig.model->pressing());
    rig.w.clock->advance(InlineKeyboardModel::kBusyClearMs - 1);
    QVERIFY(rig.model->pressing());
    rig.w.clock->advance(1);
    QVERIFY(!rig.model->pressing());
    QVERIFY(rig.toast().isEmpty());

    // Idle again: the other button posts its own data to the world's route.
    rig.model->press(0, 1);
    QVERIFY(rig.w.waitUntil([&] { return rig.callbacks().size() == 1; }));
    QCOMPARE(rig.callbacks().constFirst(), (QJsonObject{{"data", "n"}}));
  }

  // A game posts {"game": true}; a failed press toasts and still clears 700 ms after.
  void gameAndFailure_data()
  {
    QTest::addColumn<QJsonObject>("button");
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<bool>("fails");

    const QJsonObject game{{"text", "Play"}, {"callback_game", QJsonObject{}}};
    const QJsonObject callback{{"text", "Go"}, {"callback_data", "go"}};
    QTest::newRow("game") << game << QJsonObject{{"game", true}} << u"game"_s << false;
    QTest::newRow("game fails") << game << QJsonObject{{"game", true}} << u"game"_s << true;
    QTest::newRow("callback fails") << callback << QJsonObject{{"data", "go"}} << u"go"_s << true;
  }
  void gameAndFailure()
  {
    QFETCH(QJsonObject, button);
    QFETCH(QJsonObject, body);
    QFETCH(QString, mark);
    QFETCH(bool, fails);
    Rig rig(keyboardMeta({QJsonArray{button}}));
    if (fails)
      rig.w.server.reply("POST", u"/api/v1/rooms/%1/messages/%2/callback"_s.arg(kRoom).arg(kSeq),
                         TestResponse::error(500, u"oops"_s, u"Oops"_s));
    rig.model->press(0, 0);
    QCOMPARE(rig.model->busyMark(), std::optional<QString>(mark));
    QVERIFY(rig.model->spins(0, 0));
    QVERIFY(rig.w.waitUntil([&] { return rig.clearPending(); }));
    const QList<TestRequest> posted = rig.w.server.requestsTo(
        "POST", u"/api/v1/rooms/%1/messages/%2/callback"_s.arg(kRoom).arg(kSeq));
    QCOMPARE(posted.size(), 1);
    QCOMPARE(posted.constFirst().jsonObject(), body);
    QCOMPARE(rig.toast(), fails ? u"Something went wrong"_s : QString());
    rig.w.clock->advance(InlineKeyboardModel::kBusyClearMs);
    QVERIFY(!rig.model->pressing());
  }

  // The failure toast in Persian.
  void failureInPersian()
  {
    SignedInWindow w({.language = u"fa"_s, .openers = true});
    w.world.addRoom({{"id", kRoom}, {"type", "dm"}, {"name", "Shop"}});
    w.server.reply("POST", u"/api/v1/rooms/%1/messages/%2/callback"_s.arg(kRoom).arg(kSeq),
                   TestResponse::error(500, u"oops"_s, u"Oops"_s));
    InlineKeyboardModel model;
    model.setMeta(keyboardMeta({QJsonArray{QJsonObject{{"callback_data", "x"}}}}));
    model.setRoomId(kRoom);
    model.setSeq(kSeq);
    model.attach(w.scope);
    model.press(0, 0);
    QVERIFY(w.waitUntil([&] { return !w.scope.read(toastsProvider).message().isEmpty(); }));
    QCOMPARE(w.scope.read(toastsProvider).message(), u"مشکلی پیش آمد"_s);
  }

  // A keyboard dropped while its press runs, or before its mark clears: nothing happens.
  void droppedKeyboard()
  {
    Rig rig(keyboardMeta({QJsonArray{QJsonObject{{"callback_data", "x"}}}}));
    rig.model->press(0, 0);
    QVERIFY(rig.w.waitUntil([&] { return rig.clearPending(); }));
    rig.model.reset();
    rig.w.clock->advance(InlineKeyboardModel::kBusyClearMs);

    // Dropped while the request is out: the request is let go, no toast comes.
    bool release = false;
    rig.w.server.reply(
        "POST", u"/api/v1/rooms/%1/messages/%2/callback"_s.arg(kRoom).arg(kSeq),
        TestResponse::error(500, u"oops"_s, u"Oops"_s).heldUntil([&] { return release; }));
    rig.model = std::make_unique<InlineKeyboardModel>();
    rig.model->setMeta(keyboardMeta({QJsonArray{QJsonObject{{"callback_data", "x"}}}}));
    rig.model->setRoomId(kRoom);
    rig.model->setSeq(kSeq);
    rig.model->attach(rig.w.scope);
    QVERIFY(!rig.model->pressing());
    rig.model->press(0, 0);
    QVERIFY(rig.w.server.waitForRequest(
        "POST", u"/api/v1/rooms/%1/messages/%2/callback"_s.arg(kRoom).arg(kSeq)));
    rig.model.reset();
    release = true;
    QTest::qWait(100);
    rig.w.clock->advance(InlineKeyboardModel::kBusyClearMs);
    QVERIFY(rig.toast().isEmpty());
  }

  // Another message given to the same model starts idle; the old press's end changes nothing.
  void anotherMessage()
  {
    Rig rig(keyboardMeta({QJsonArray{QJsonObject{{"callback_data", "x"}}}}));
    rig.model->press(0, 0);
    QVERIFY(rig.model->pressing());
    rig.model->setSeq(kSeq + 1);
    QVERIFY(!rig.model->pressing());
    rig.model->press(0, 0);
    QCOMPARE(rig.model->busyMark(), std::optional<QString>(u"x"_s));
    QVERIFY(rig.w.waitUntil([&] {
      return rig.w.server
                 .requestsTo("POST",
                             u"/api/v1/rooms/%1/messages/%2/callback"_s.arg(kRoom).arg(kSeq + 1))
                 .size() == 1;
    }));
  }

  // A callback or game press is waited on for the bot that answers the keyboard (the one it
  // came through, else the author): only that bot's answer is taken, once. Other presses wait
  // on nothing.
  void pressesWaitOnTheirBot_data()
  {
    QTest::addColumn<QJsonObject>("button");
    QTest::addColumn<qint64>("viaBot"); // 0: none
    QTest::addColumn<qint64>("answeredBy");
    QTest::addColumn<bool>("taken");
    const QJsonObject callback{{"text", "Go"}, {"callback_data", "go"}};
    const QJsonObject game{{"text", "Play"}, {"callback_game", QJsonObject{}}};
    QTest::newRow("callback, its author") << callback << qint64(0) << kBot << true;
    QTest::newRow("callback, another bot") << callback << qint64(0) << qint64(12) << false;
    QTest::newRow("game, its author") << game << qint64(0) << kBot << true;
    QTest::newRow("through a bot, that bot") << callback << qint64(12) << qint64(12) << true;
    QTest::newRow("through a bot, the author") << callback << qint64(12) << kBot << false;
    QTest::newRow("a link") << QJsonObject{{"url", "https://shop.example"}} << qint64(0) << kBot
                            << false;
    QTest::newRow("copying") << QJsonObject{{"copy_text", QJsonObject{{"text", "x"}}}} << qint64(0)
                             << kBot << false;
  }
  void pressesWaitOnTheirBot()
  {
    QFETCH(QJsonObject, button);
    QFETCH(qint64, viaBot);
    QFETCH(qint64, answeredBy);
    QFETCH(bool, taken);
    LinkCatcher links;
    QJsonObject extra;
    if (viaBot != 0)
      extra.insert("via_bot", QJsonObject{{"id", viaBot}, {"username", "gifbot"}});
    Rig rig(keyboardMeta({QJsonArray{button}}, extra));
    BotPresses& presses = rig.w.scope.read(botPressesProvider);
    rig.model->press(0, 0);
    if (rig.model->pressing())
      QVERIFY(rig.w.waitUntil([&] { return rig.clearPending(); }));
    QCOMPARE(presses.takeAnswer(answeredBy), taken);
    QVERIFY(!presses.takeAnswer(answeredBy)); // once
    QVERIFY(!presses.takeAnswer(std::nullopt) || !taken);
  }

  // A press is waited on while its request runs, however long, and for a few seconds after.
  void aSlowPressWaitsUntilItEnds()
  {
    Rig rig(keyboardMeta({QJsonArray{QJsonObject{{"callback_data", "x"}}}}));
    BotPresses& presses = rig.w.scope.read(botPressesProvider);
    bool release = false;
    rig.w.server.once(
        "POST", u"/api/v1/rooms/%1/messages/%2/callback"_s.arg(kRoom).arg(kSeq),
        TestResponse::json(200, QJsonObject{{"ok", true}}).heldUntil([&] { return release; }));
    rig.model->press(0, 0);
    QVERIFY(rig.w.server.waitForRequest(
        "POST", u"/api/v1/rooms/%1/messages/%2/callback"_s.arg(kRoom).arg(kSeq)));
    rig.w.clock->advance(BotPresses::kAnswerGraceMs * 3);
    QCOMPARE(presses.waiting(), 1);
    release = true;
    QVERIFY(rig.w.waitUntil([&] { return rig.clearPending(); }));
    rig.w.clock->advance(BotPresses::kAnswerGraceMs);
    QCOMPARE(presses.waiting(), 1);
    rig.w.clock->advance(1);
    QCOMPARE(presses.waiting(), 0);
    QVERIFY(!presses.takeAnswer(kBot));

    // A keyboard dropped while its press runs: the window still waits on it.
    release = false;
    rig.w.server.once(
        "POST", u"/api/v1/rooms/%1/messages/%2/callback"_s.arg(kRoom).arg(kSeq),
        TestResponse::json(200, QJsonObject{{"ok", true}}).heldUntil([&] { return release; }));
    rig.model->press(0, 0);
    QVERIFY(rig.w.server.waitUntil(
        [&] {
          return rig.w.server
                     .requestsTo("POST",
                                 u"/api/v1/rooms/%1/messages/%2/callback"_s.arg(kRoom).arg(kSeq))
                     .size() == 2;
        },
        5000));
    rig.model.reset();
    release = true;
    QTest::qWait(100);
    QVERIFY(presses.takeAnswer(kBot));
  }

  // Links: only what a link in a message may open reaches the system; a button with a link and
  // a callback opens the link and posts nothing; a person with a text id is a link.
  void links_data()
  {
    QTest::addColumn<QJsonObject>("button");
    QTest::addColumn<QString>("opened");

    QTest::newRow("https") << QJsonObject{{"url", "https://shop.example/a?b=1"}}
                           << u"https://shop.example/a?b=1"_s;
    QTest::newRow("http") << QJsonObject{{"url", "http://shop.example"}}
                          << u"http://shop.example"_s;
    QTest::newRow("mailto") << QJsonObject{{"url", "mailto:help@shop.example"}}
                            << u"mailto:help@shop.example"_s;
    QTest::newRow("tel") << QJsonObject{{"url", "tel:+989120000000"}} << u"tel:+989120000000"_s;
    QTest::newRow("our scheme") << QJsonObject{{"url", "quorel://rooms/3"}}
                                << u"quorel://rooms/3"_s;
    QTest::newRow("file") << QJsonObject{{"url", "file:///etc/passwd"}} << QString();
    QTest::newRow("javascript") << QJsonObject{{"url", "javascript:alert(1)"}} << QString();
    QTest::newRow("data") << QJsonObject{{"url", "data:text/html,hi"}} << QString();
    QTest::newRow("not text") << QJsonObject{{"url", 5}, {"callback_data", "x"}} << QString();
    QTest::newRow("link and callback")
        << QJsonObject{{"url", "https://shop.example"}, {"callback_data", "x"}}
        << u"https://shop.example"_s;
    QTest::newRow("person with a text id")
        << QJsonObject{{"person", QJsonObject{{"user_id", "5"}, {"do", "profile"}}},
                       {"url", "https://shop.example/p"}}
        << u"https://shop.example/p"_s;
  }
  void links()
  {
    QFETCH(QJsonObject, button);
    QFETCH(QString, opened);
    LinkCatcher catcher;
    Rig rig(keyboardMeta({QJsonArray{button}}));
    const QString before = rig.w.router().location();
    rig.model->press(0, 0);
    QTest::qWait(50);
    QCOMPARE(catcher.opened.size(), opened.isEmpty() ? 0 : 1);
    if (!opened.isEmpty())
      QCOMPARE(catcher.opened.constFirst().toString(), opened);
    // Nothing else happened: no callback, no busy mark, no navigation.
    QVERIFY(!rig.model->pressing());
    QVERIFY(rig.w.server
                .requestsTo("POST", u"/api/v1/rooms/%1/messages/%2/callback"_s.arg(kRoom).arg(kSeq))
                .isEmpty());
    QCOMPARE(rig.w.router().location(), before);
  }

  // A mini app opens in the mini-app window with the keyboard's bot and the button's text;
  // only an http or https address opens.
  void miniApp()
  {
    Rig rig(keyboardMeta(
        {QJsonArray{QJsonObject{{"text", "Store"},
                                {"web_app", QJsonObject{{"url", "https://shop.example/app"}}}},
                    QJsonObject{{"text", "Bad"},
                                {"web_app", QJsonObject{{"url", "file:///tmp/app.html"}}}}}},
        QJsonObject{{"via_bot", QJsonObject{{"id", 12}, {"username", "gifbot"}}}}));
    rig.model->press(0, 1);
    rig.model->press(0, 0);
    QVERIFY(rig.w.waitUntil([&] { return !rig.w.launches.isEmpty(); }));
    QTest::qWait(100);
    QCOMPARE(rig.w.launches.size(), 1);
    const QJsonObject launch = rig.w.launches.constFirst();
    QCOMPARE(launch.value("bot_id").toInteger(), 12);
    QCOMPARE(launch.value("url").toString(), u"https://shop.example/app"_s);
    QCOMPARE(launch.value("bot_name").toString(), u"gifbot"_s);
    QCOMPARE(launch.value("room_id").toInteger(), kRoom);
    QCOMPARE(launch.value("from").toString(), u"inline_button"_s);
    QCOMPARE(launch.value("start_param").toString(), QString());
    QCOMPARE(launch.value("button_text").toString(), u"Store"_s);
    QVERIFY(!rig.model->pressing());
  }

  // An invoice alone: one button reading "Pay 50000 IRT" that opens the payment sheet for
  // 500000 rials on /invoices/7/pay; busy until the sheet is done, no delay.
  void pay()
  {
    Rig rig(u"{\"invoice\":{\"id\":7,\"title\":\"Shoes\",\"total_amount\":50000,"
            u"\"currency\":\"IRT\"}}"_s);
    QVERIFY(rig.model->present());
    const QVariantList rows = rig.model->rows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.constFirst().toList().constFirst().toMap().value(u"label"_s).toString(),
             u"Pay 50000 IRT"_s);
    rig.later->sheetDone = false;
    rig.model->press(0, 0);
    QCOMPARE(rig.later->calls, QStringList{u"pay /invoices/7/pay 500000 Shoes"_s});
    QCOMPARE(rig.model->busyMark(), std::optional<QString>(u"pay"_s));
    QVERIFY(rig.model->spins(0, 0));
    rig.model->press(0, 0);
    QCOMPARE(rig.later->calls.size(), 1);
    rig.later->sheetDone = true;
    QVERIFY(rig.w.waitUntil([&] { return !rig.model->pressing(); }));
    QVERIFY(rig.toast().isEmpty());
  }

  // A payment that cannot start: the server's message, else the fallback; the mark clears.
  void payFails_data()
  {
    QTest::addColumn<QJsonValue>("body");
    QTest::addColumn<QString>("toast");

    QTest::newRow("server's message")
        << QJsonValue(QJsonObject{
               {"error", QJsonObject{{"code", "no_credit"}, {"message", "Not enough credit"}}}})
        << u"Not enough credit"_s;
    QTest::newRow("no message") << QJsonValue(QJsonObject{{"error", "bad"}})
                                << u"The payment could not start."_s;
  }
  void payFails()
  {
    QFETCH(QJsonValue, body);
    QFETCH(QString, toast);
    Rig rig(u"{\"invoice\":{\"id\":7,\"total\":10}}"_s);
    rig.later->sheetFails = ApiError::badResponse(400, body);
    rig.model->press(0, 0);
    QVERIFY(rig.w.waitUntil([&] { return !rig.model->pressing(); }));
    QCOMPARE(rig.later->calls, QStringList{u"pay /invoices/7/pay 10 "_s});
    QCOMPARE(rig.toast(), toast);
  }

  // Copying puts the text on the clipboard and says so; no mark is set.
  void copy()
  {
    Rig rig(keyboardMeta({QJsonArray{
        QJsonObject{{"text", "Code"}, {"copy_text", QJsonObject{{"text", "SALE-2024"}}}}}}));
    rig.model->press(0, 0);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"SALE-2024"_s);
    QCOMPARE(rig.toast(), u"Copied to clipboard"_s);
    QVERIFY(!rig.model->pressing());
  }

  // An inline query for this room: the handle is the bot's name when it has a handle's form,
  // else its user record's username; without one nothing happens.
  void inlineHere_data()
  {
    QTest::addColumn<QString>("botName");
    QTest::addColumn<bool>("lookup");
    QTest::addColumn<QString>("text");

    QTest::newRow("handle") << u"shopbot"_s << false << u"@shopbot shoes"_s;
    QTest::newRow("display name") << u"Shop Bot"_s << true << u"@shop_helper shoes"_s;
    // "$" keeps JavaScript's meaning: a name ending in a line feed is no handle.
    QTest::newRow("line feed at the end") << u"shopbot\n"_s << true << u"@shop_helper shoes"_s;
  }
  void inlineHere()
  {
    QFETCH(QString, botName);
    QFETCH(bool, lookup);
    QFETCH(QString, text);
    Rig rig(keyboardMeta({QJsonArray{
                QJsonObject{{"text", "Search"}, {"switch_inline_query_current_chat", "shoes"}}}}),
            botName);
    InlineBus& bus = rig.w.scope.read(inlineBusProvider);
    QSignalSpy queued(&bus, &InlineBus::queued);
    rig.model->press(0, 0);
    QVERIFY(rig.w.waitUntil([&] { return queued.size() == 1; }));
    QCOMPARE(queued.constFirst().at(0).toLongLong(), kRoom);
    QCOMPARE(bus.take(kRoom), std::optional<QString>(text));
    QCOMPARE(rig.w.server.requestsTo("GET", u"/api/v1/users/%1"_s.arg(kBot)).size(),
             lookup ? 1 : 0);
    QVERIFY(!rig.model->pressing());
    QCOMPARE(rig.w.router().location().startsWith(u"/rooms/"_s), false);
  }

  // No handle (the lookup fails, or the record has no username): the press does nothing.
  void noHandle_data()
  {
    QTest::addColumn<bool>("fails");
    QTest::newRow("lookup fails") << true;
    QTest::newRow("no username") << false;
  }
  void noHandle()
  {
    QFETCH(bool, fails);
    Rig rig(keyboardMeta({QJsonArray{QJsonObject{{"switch_inline_query_current_chat", "q"}},
                                     QJsonObject{{"switch_inline_query", "q"}}}}),
            u"Shop Bot"_s);
    if (fails)
      rig.w.server.reply("GET", u"/api/v1/users/%1"_s.arg(kBot),
                         TestResponse::error(404, u"not_found"_s, u"No such user"_s));
    else
      rig.w.world.addUser({{"id", kBot}, {"username", ""}, {"display_name", "Shop Bot"}});
    QSignalSpy queued(&rig.w.scope.read(inlineBusProvider), &InlineBus::queued);
    rig.model->press(0, 0);
    rig.model->press(0, 1);
    QVERIFY(rig.w.waitUntil([&] {
      return rig.w.server.requestsTo("GET", u"/api/v1/users/%1"_s.arg(kBot)).size() == 2;
    }));
    QTest::qWait(100);
    QCOMPARE(queued.size(), 0);
    QVERIFY(rig.later->calls.isEmpty());
    QVERIFY(rig.toast().isEmpty());
  }

  // An inline query for chats the user picks: the first pick only takes it, and is opened when
  // it is another room; nothing picked, nothing happens.
  void inlineElsewhere_data()
  {
    QTest::addColumn<QList<qint64>>("picks");
    QTest::addColumn<qint64>("target");
    QTest::addColumn<bool>("opens");

    QTest::newRow("two other chats") << QList<qint64>{33, 34} << 33LL << true;
    QTest::newRow("this chat first") << QList<qint64>{kRoom, 34} << kRoom << false;
    QTest::newRow("none picked") << QList<qint64>{} << 0LL << false;
  }
  void inlineElsewhere()
  {
    QFETCH(QList<qint64>, picks);
    QFETCH(qint64, target);
    QFETCH(bool, opens);
    Rig rig(keyboardMeta({QJsonArray{QJsonObject{{"switch_inline_query", "gifts"}}}}));
    rig.later->picks = picks;
    InlineBus& bus = rig.w.scope.read(inlineBusProvider);
    QSignalSpy queued(&bus, &InlineBus::queued);
    const QString before = rig.w.router().location();
    rig.model->press(0, 0);
    QVERIFY(rig.w.waitUntil([&] { return rig.later->calls.size() == 1; }));
    QTest::qWait(50);
    QCOMPARE(rig.later->calls, QStringList{u"pick"_s});
    QCOMPARE(queued.size(), target ? 1 : 0);
    if (target)
      QCOMPARE(bus.pending(target), std::optional<QString>(u"@shopbot gifts"_s));
    for (const qint64 other : picks.mid(1))
      QVERIFY(!bus.pending(other));
    QCOMPARE(rig.w.router().location(), opens ? u"/rooms/%1"_s.arg(target) : before);
  }

  // A person's buttons: the public id is recorded, then the résumé or the application, the
  // number sheet, the profile.
  void person_data()
  {
    QTest::addColumn<QJsonObject>("person");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("location");

    QTest::newRow("resume") << QJsonObject{{"user_id", 5}, {"name", "Ali"}, {"do", "resume"}}
                            << u"resume 5 Ali"_s << QString();
    QTest::newRow("application") << QJsonObject{{"user_id", 5},
                                                {"application", 77},
                                                {"do", "resume"}}
                                 << u"application 77"_s << QString();
    QTest::newRow("phone") << QJsonObject{{"user_id", 5},
                                          {"name", "Ali"},
                                          {"phone", "+989120000000"},
                                          {"do", "phone"}}
                           << u"phone Ali +989120000000"_s << QString();
    QTest::newRow("profile") << QJsonObject{{"user_id", 5}, {"do", "profile"}} << QString()
                             << u"/profile/5"_s;
    QTest::newRow("unknown") << QJsonObject{{"user_id", 5}, {"do", "dance"}} << QString()
                             << QString();
  }
  void person()
  {
    QFETCH(QJsonObject, person);
    QFETCH(QString, call);
    QFETCH(QString, location);
    person.insert("user_pid", "ali2024x");
    Rig rig(keyboardMeta({QJsonArray{QJsonObject{{"text", "Ali"}, {"person", person}}}}));
    const QString before = rig.w.router().location();
    rig.model->press(0, 0);
    QCOMPARE(rig.w.scope.read(pidsProvider).userPid(5), std::optional<QString>(u"ali2024x"_s));
    QCOMPARE(rig.later->calls, call.isEmpty() ? QStringList{} : QStringList{call});
    QCOMPARE(rig.w.router().location(),
             location.isEmpty() ? before : rig.w.scope.read(routeFactsProvider).userPath(5));
    QVERIFY(!rig.model->pressing());
  }

  // "message": the direct chat is opened and shown; a person who takes no messages, or any
  // other failure, is a toast.
  void message_data()
  {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("toast");

    QTest::newRow("opened") << 200 << QString();
    QTest::newRow("takes no messages") << 403 << u"This person does not take messages"_s;
    QTest::newRow("fails") << 500 << u"Something went wrong"_s;
  }
  void message()
  {
    QFETCH(int, status);
    QFETCH(QString, toast);
    Rig rig(keyboardMeta(
        {QJsonArray{QJsonObject{{"person", QJsonObject{{"user_id", 5}, {"do", "message"}}}}}}));
    if (status == 200)
      rig.w.server.replyJson("POST", "/api/v1/rooms/dm", 200,
                             QJsonObject{{"id", 60},
                                         {"type", "dm"},
                                         {"name", "Ali"},
                                         {"role", "member"},
                                         {"peer_id", 5},
                                         {"last_seq", 0},
                                         {"last_read_seq", 0}});
    else
      rig.w.server.reply("POST", "/api/v1/rooms/dm",
                         TestResponse::error(status, u"refused"_s, u"Refused"_s));
    const QString before = rig.w.router().location();
    rig.model->press(0, 0);
    QVERIFY(rig.w.server.waitForRequest("POST", u"/api/v1/rooms/dm"_s));
    QCOMPARE(rig.w.server.requestsTo("POST", u"/api/v1/rooms/dm"_s)
                 .constFirst()
                 .jsonObject()
                 .value("user_id")
                 .toInteger(),
             5);
    if (status == 200) {
      QVERIFY(rig.w.waitUntil([&] { return rig.w.router().location() == u"/rooms/60"_s; }));
      QVERIFY(rig.toast().isEmpty());
    } else {
      QVERIFY(rig.w.waitUntil([&] { return !rig.toast().isEmpty(); }));
      QCOMPARE(rig.toast(), toast);
      QCOMPARE(rig.w.router().location(), before);
    }
  }

  // The pay caption and the failure toast of "message" in Persian.
  void persian()
  {
    SignedInWindow w({.language = u"fa"_s, .openers = true});
    w.server.reply("POST", "/api/v1/rooms/dm",
                   TestResponse::error(403, u"refused"_s, u"Refused"_s));
    InlineKeyboardModel model;
    model.setMeta(u"{\"invoice\":{\"id\":7,\"total_amount\":50000,\"currency\":\"IRT\"},"
                  u"\"reply_markup\":{\"inline_keyboard\":[[{\"person\":{\"user_id\":5,"
                  u"\"do\":\"message\"}}]]}}"_s);
    model.attach(w.scope);
    QCOMPARE(model.rows().constFirst().toList().constFirst().toMap().value(u"label"_s).toString(),
             u"پرداخت ۵۰۰۰۰ IRT"_s);
    model.press(1, 0);
    QVERIFY(w.waitUntil([&] { return !w.scope.read(toastsProvider).message().isEmpty(); }));
    QCOMPARE(w.scope.read(toastsProvider).message(),
             u"این حساب پیام دریافت نمی‌کند"_s);

    // The caption follows a change of language.
    QSignalSpy rowsChanged(&model, &InlineKeyboardModel::rowsChanged);
    w.scope.read(preferencesProvider).patch([](Preferences p) {
      p.language = u"en"_s;
      return p;
    });
    QVERIFY(w.waitUntil([&] { return !rowsChanged.isEmpty(); }));
    QCOMPARE(model.rows().constFirst().toList().constFirst().toMap().value(u"label"_s).toString(),
             u"Pay 50000 IRT"_s);
  }

  // The stand-ins say that their part is coming soon; the picker picks nothing.
  void standIns()
  {
    SignedInWindow w({.openers = true});
    InlineKeyboardModel model;
    model.setMeta(keyboardMeta(
        {QJsonArray{QJsonObject{{"person", QJsonObject{{"user_id", 5}, {"do", "phone"}}}},
                    QJsonObject{{"switch_inline_query", "q"}}}}));
    model.setAuthorName(u"shopbot"_s);
    model.attach(w.scope);
    model.press(0, 0);
    QCOMPARE(w.scope.read(toastsProvider).message(), u"Phone number · coming soon"_s);
    QSignalSpy queued(&w.scope.read(inlineBusProvider), &InlineBus::queued);
    model.press(0, 1);
    QVERIFY(w.waitUntil([&] {
      return w.scope.read(toastsProvider).message() == u"Choosing chats · coming soon"_s;
    }));
    QTest::qWait(50);
    QCOMPARE(queued.size(), 0);
  }
};

QTEST_MAIN(TestInlineKeyboardPress)
#include "tst_inline_keyboard_press.moc"
