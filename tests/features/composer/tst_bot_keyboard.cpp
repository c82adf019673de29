// A bot chat's reply keyboard and commands with the account's cache and the loopback server:
// the keyboard of the bot's newest message, a newer removal, opening and closing remembered
// across composers and in the preferences, what a pressed key does, and the command list kept,
// stored and fetched.

#include "account/account_prefs.h"
#include "await.h"
#include "base/prefs_store.h"
#include "features/composer/bot_keyboard.h"
#include "support/signed_in_window.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <initializer_list>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

/// A keyboard of one row. (Written out, a braced array inside a braced array is a copy for
/// some compilers and a nested array for others.)
QJsonArray rowsOf(const QJsonArray& row)
{
  QJsonArray rows;
  rows.append(row);
  return rows;
}

constexpr qint64 kRoom = 66;
constexpr qint64 kBot = 38;

QString keyboardMeta(const QJsonArray& rows, const QJsonObject& extra = {})
{
  QJsonObject markup = extra;
  markup.insert("keyboard", rows);
  return QString::fromUtf8(
      QJsonDocument(QJsonObject{{"reply_markup", markup}}).toJson(QJsonDocument::Compact));
}

/// The meta of a keyboard of `list`'s rows. (A braced QJsonArray of one QJsonArray is a copy to
/// some compilers, not a nested list: the rows come as a list of arrays.)
QString keyboardMeta(std::initializer_list<QJsonArray> list)
{
  QJsonArray rows;
  for (const QJsonArray& row : list)
    rows.append(row);
  return keyboardMeta(rows);
}

const QString kRemove = uR"({"reply_markup":{"remove_keyboard":true}})"_s;

struct Rig
{
  SignedInWindow w{{.openers = true}};

  Rig(bool bot = true)
  {
    BotKeyboardController::forgetAll();
    w.server.replyJson("GET", u"/api/v1/bots/%1/commands"_s.arg(kBot), 200,
                       QJsonArray{QJsonObject{{"command", "start"}, {"description", "Begin"}}});
    // On the server too: the window's sync keeps the rooms the server lists.
    w.world.addRoom(
        {{"id", kRoom}, {"type", "dm"}, {"name", "Keys"}, {"peer_id", kBot}, {"peer_is_bot", bot}});
    db::RoomsCompanion room{.id = kRoom, .type = u"dm"_s, .name = u"Keys"_s};
    room.peerId = kBot;
    room.peerIsBot = bot;
    await(w.repo()->db().rooms().insertOrUpdate(room));
  }
  ~Rig() { BotKeyboardController::forgetAll(); }

  void message(qint64 seq, const QString& meta, qint64 author = kBot)
  {
    db::MessagesCompanion row = db::MessagesCompanion::insert(
        kRoom, seq, author, u"Bot"_s, u"hi"_s, u"c%1"_s.arg(seq), QDateTime::currentDateTimeUtc());
    row.meta = meta;
    await(w.repo()->db().upsertMessage(row));
  }
  std::optional<qint64> closedPref()
  {
    // Kept in the account's group: another account's room of the same id is another room.
    return w.prefs()->getInt(
        accountPrefKey(u"bot_kb_closed_%1"_s.arg(kRoom), *w.scope.read(sessionProvider).session()));
  }
};

qint64 seqOf(const BotKeyboardController& c)
{
  return c.keyboard() ? c.keyboard()->seq : 0;
}

} // namespace

class TestBotKeyboard : public QObject
{
  Q_OBJECT

private slots:
  // The newest bot message naming a keyboard decides: a newer removal, or a newer keyboard of
  // no usable keys, removes it; messages of others do not count.
  void followsTheNewestMessage()
  {
    Rig rig;
    rig.message(1, keyboardMeta({QJsonArray{"A", "B"}}));
    BotKeyboardController c(rig.w.scope, kRoom);
    QVERIFY(rig.w.waitUntil([&] { return c.keyboard().has_value(); }));
    QCOMPARE(c.botId(), std::optional<qint64>(kBot));
    QCOMPARE(c.keyboard()->rows, (QList<QStringList>{{u"A"_s, u"B"_s}}));
    QVERIFY(c.open());
    rig.message(2, keyboardMeta({QJsonArray{"C"}}), SignedInWindow::kMe);
    rig.message(3, keyboardMeta({QJsonArray{"D"}}));
    QVERIFY(rig.w.waitUntil([&] { return seqOf(c) == 3; }));
    rig.message(4, keyboardMeta({QJsonArray{""}}));
    QVERIFY(rig.w.waitUntil([&] { return !c.keyboard(); }));
    rig.message(5, keyboardMeta({QJsonArray{"E"}}));
    QVERIFY(rig.w.waitUntil([&] { return seqOf(c) == 5; }));
    rig.message(6, kRemove);
    QVERIFY(rig.w.waitUntil([&] { return !c.keyboard(); }));
    QVERIFY(!c.open());
  }

  // Closing is remembered: a composer made again for the room keeps it closed, the preference
  // holds the closed keyboard's seq; a new keyboard opens again and clears it.
  void closingRemembered()
  {
    Rig rig;
    rig.message(10, keyboardMeta({QJsonArray{"A"}}));
    {
      BotKeyboardController c(rig.w.scope, kRoom);
      QVERIFY(rig.w.waitUntil([&] { return c.keyboard().has_value(); }));
      c.setOpen(false);
      QCOMPARE(rig.closedPref(), std::optional<qint64>(10));
    }
    {
      BotKeyboardController c(rig.w.scope, kRoom);
      // The process's memory shows the keyboard at once, closed.
      QCOMPARE(seqOf(c), 10);
      QVERIFY(!c.open());
      QTest::qWait(50);
      QVERIFY(!c.open());
    }
    // A restart: only the preference is left.
    BotKeyboardController::forgetAll();
    {
      BotKeyboardController c(rig.w.scope, kRoom);
      QVERIFY(rig.w.waitUntil([&] { return c.keyboard().has_value(); }));
      QVERIFY(!c.open());
      c.setOpen(true);
      QVERIFY(!rig.closedPref());
      c.setOpen(false);
      QCOMPARE(rig.closedPref(), std::optional<qint64>(10));
      rig.message(11, keyboardMeta({QJsonArray{"B"}}));
      QVERIFY(rig.w.waitUntil([&] { return seqOf(c) == 11; }));
      QVERIFY(c.open());
      QVERIFY(!rig.closedPref());
    }
  }

  // What a key asks for, in the order of the rules.
  void press_data()
  {
    QTest::addColumn<QJsonArray>("rows");
    QTest::addColumn<QJsonObject>("extra");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("launched");
    QTest::addColumn<bool>("stillOpen");
    using P = BotKeyboardController::KeyPress;
    const QJsonObject web{{"text", "Shop"},
                          {"web_app", QJsonObject{{"url", "https://shop.example/a"}}}};
    QTest::newRow("plain") << rowsOf(QJsonArray{"Hi"}) << QJsonObject{} << u"Hi"_s << int(P::Send)
                           << QString() << true;
    QTest::newRow("one-time closes first")
        << rowsOf(QJsonArray{"Hi"}) << QJsonObject{{"one_time_keyboard", true}} << u"Hi"_s
        << int(P::Send) << QString() << false;
    QTest::newRow("mini app") << rowsOf(QJsonArray{web}) << QJsonObject{} << u"Shop"_s
                              << int(P::WebApp) << u"https://shop.example/a"_s << true;
    QTest::newRow("mini app over http elsewhere is refused")
        << rowsOf(QJsonArray{QJsonObject{{"text", "Shop"},
                                         {"web_app", QJsonObject{{"url", "http://x.example/a"}}}}})
        << QJsonObject{} << u"Shop"_s << int(P::WebApp) << QString() << true;
    QTest::newRow("web_app no object goes as text")
        << rowsOf(QJsonArray{QJsonObject{{"text", "Shop"}, {"web_app", "https://x.example"}}})
        << QJsonObject{} << u"Shop"_s << int(P::Send) << QString() << true;
    QTest::newRow("contact") << rowsOf(QJsonArray{
                                    QJsonObject{{"text", "Phone"}, {"request_contact", true}}})
                             << QJsonObject{} << u"Phone"_s << int(P::Contact) << QString() << true;
    QTest::newRow("a plain key sharing a place key's label")
        << rowsOf(QJsonArray{"Where", QJsonObject{{"text", "Where"}, {"request_location", true}}})
        << QJsonObject{} << u"Where"_s << int(P::Location) << QString() << true;
  }
  void press()
  {
    QFETCH(QJsonArray, rows);
    QFETCH(QJsonObject, extra);
    QFETCH(QString, label);
    QFETCH(int, outcome);
    QFETCH(QString, launched);
    QFETCH(bool, stillOpen);
    Rig rig;
    rig.message(20, keyboardMeta(rows, extra));
    BotKeyboardController c(rig.w.scope, kRoom);
    QVERIFY(rig.w.waitUntil([&] { return c.keyboard().has_value(); }));
    QCOMPARE(int(c.press(label)), outcome);
    QCOMPARE(c.open(), stillOpen);
    if (launched.isEmpty()) {
      QTest::qWait(50);
      QVERIFY(rig.w.launches.isEmpty());
    } else {
      QVERIFY(rig.w.waitUntil([&] { return !rig.w.launches.isEmpty(); }));
      const QJsonObject launch = rig.w.launches.constFirst();
      QCOMPARE(launch.value("url").toString(), launched);
      QCOMPARE(launch.value("bot_id").toInteger(), kBot);
      QCOMPARE(launch.value("from").toString(), u"keyboard"_s);
      QCOMPARE(launch.value("button_text").toString(), label);
    }
  }

  // Sharing the phone number posts to the bot; a failure answers false.
  void shareContact_data()
  {
    QTest::addColumn<int>("status");
    QTest::newRow("shared") << 200;
    QTest::newRow("refused") << 500;
  }
  void shareContact()
  {
    QFETCH(int, status);
    Rig rig;
    rig.w.server.replyJson("POST", u"/api/v1/bots/%1/share-contact"_s.arg(kBot), status,
                           QJsonObject{});
    BotKeyboardController c(rig.w.scope, kRoom);
    QVERIFY(rig.w.waitUntil([&] { return c.botId().has_value(); }));
    QCOMPARE(await(c.shareContact()), status == 200);
    QCOMPARE(rig.w.server.requestsTo("POST", u"/api/v1/bots/%1/share-contact"_s.arg(kBot)).size(),
             1);
  }

  // The stored list is shown until the fetched one arrives, which is kept and stored; a failed
  // fetch keeps the stored one. A room that is no bot chat has neither.
  void commands()
  {
    Rig rig;
    const QString key =
        accountPrefKey(u"bot_cmds_%1"_s.arg(kBot), *rig.w.scope.read(sessionProvider).session());
    rig.w.prefs()->set(key, uR"([{"command":"old"}])"_s);
    bool release = false;
    rig.w.server.route("GET", u"/api/v1/bots/%1/commands"_s.arg(kBot), [&](const TestRequest&) {
      return TestResponse::json(200, QJsonArray{QJsonObject{{"command", "new"}}}).heldUntil([&] {
        return release;
      });
    });
    BotKeyboardController c(rig.w.scope, kRoom);
    QVERIFY(rig.w.waitUntil([&] { return !c.commands().isEmpty(); }));
    QCOMPARE(c.commands().constFirst().value("command").toString(), u"old"_s);
    release = true;
    QVERIFY(rig.w.waitUntil(
        [&] { return c.commands().constFirst().value("command").toString() == u"new"_s; }));
    QCOMPARE(rig.w.prefs()->getString(key), std::optional<QString>(uR"([{"command":"new"}])"_s));

    // Fetched again by the next composer; a failure keeps the list.
    rig.w.server.reply("GET", u"/api/v1/bots/%1/commands"_s.arg(kBot),
                       TestResponse::error(500, u"x"_s, u"no"_s));
    BotKeyboardController again(rig.w.scope, kRoom);
    QVERIFY(rig.w.waitUntil([&] { return !again.commands().isEmpty(); }));
    QTest::qWait(100);
    QCOMPARE(again.commands().constFirst().value("command").toString(), u"new"_s);
  }

  void notABot()
  {
    Rig rig(false);
    rig.message(1, keyboardMeta({QJsonArray{"A"}}));
    BotKeyboardController c(rig.w.scope, kRoom);
    QTest::qWait(100);
    QVERIFY(!c.botId());
    QVERIFY(!c.keyboard());
    QVERIFY(c.commands().isEmpty());
  }
};

QTEST_MAIN(TestBotKeyboard)
#include "tst_bot_keyboard.moc"
