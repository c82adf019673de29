// The attachment menu's bots: the kind of chat a room is for a bot, where its app works,
// which chats the picker offers, where the wide card sits; the entries as the server sends
// them; the window's list against the loopback server (errors give no bots, invalidate
// fetches again); adding (asked first) and removing (asked nothing) a bot, and a failure.
#include "await.h"
#include "features/composer/attach_chat_picker.h"
#include "features/composer/attach_menu.h"
#include "kit/navigator.h"
#include "kit/toasts.h"
#include "support/signed_in_window.h"

#include <QJsonArray>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

// Checks the attachment menu from its plain rules up to the running window. The first tests call
// functions and AttachChatPicker directly on rooms and bots built by the helpers; list and toggles
// then go through a signed-in window whose loopback server gives prepared answers. This one id
// ties the parts together: it is the helper bot's id, it makes a dm with that peer the bot's own
// chat, and it ends the path of the PUT request.
constexpr qint64 kBot = 33;

// By default there is no peer, as in a group. The id is fixed at 62, which pickerRows expects
// back, while its hidden and feed-only copies take 63 and 64.
db::Room room(const QString& type, std::optional<qint64> peer = {}, bool peerIsBot = false)
{
  db::Room r;
  r.id = 62;
  r.type = type;
  r.peerId = peer;
  r.peerIsBot = peerIsBot;
  return r;
}

// Only the chat kinds vary. The added flag stays true even where toggles removes or adds the bot,
// since toggleAttachBot takes the wanted state as an argument of its own.
AttachMenuBot bot(QStringList chats)
{
  return AttachMenuBot{.added = true,
                       .name = u"Shop"_s,
                       .botId = kBot,
                       .url = QString(),
                       .avatarUrl = std::nullopt,
                       .iconUrl = std::nullopt,
                       .chats = chats};
}

// The id is a QJsonValue so that a case can pass one that is no integer. The avatar is a relative
// path and the icon an empty text, because entries and list check how each is read.
QJsonObject entry(QJsonValue id, QJsonArray chats)
{
  return {{"bot_id", id},
          {"name", "Shop"},
          {"url", "https://shop.example/app"},
          {"avatar_url", "/media/shop.png"},
          {"icon_url", ""},
          {"chats", chats},
          {"added", true},
          {"username", QJsonValue()},
          {"side_menu", false}};
}

} // namespace

class TestAttachMenu : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void kinds_data()
  {
    QTest::addColumn<db::Room>("room");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("works");   // for a bot of users and groups
    QTest::addColumn<bool>("offered"); // by the picker asked for every kind
    QTest::newRow("a group") << room(u"group"_s) << u"groups"_s << true << true;
    QTest::newRow("a channel") << room(u"channel"_s) << u"channels"_s << false << false;
    QTest::newRow("a person") << room(u"dm"_s, 7) << u"users"_s << true << true;
    QTest::newRow("another bot") << room(u"dm"_s, 34, true) << u"bots"_s << false << false;
    // The peer's id counts before the bot flag: both rows set the flag, but peer 34 gives bots and
    // peer 33, which is kBot, gives self.
    QTest::newRow("its own chat") << room(u"dm"_s, kBot, true) << u"self"_s << false << false;
    QTest::newRow("Saved Messages") << room(u"saved"_s, 42) << u"users"_s << true << true;
    // An empty kind fits no bot and no picker. The same peer 7 in a dm is accepted, so the room's
    // type alone makes the difference.
    QTest::newRow("a secret chat") << room(u"secret"_s, 7) << QString() << false << false;
    // Here a community has no kind at all, unlike in the chat picker, where chatKind puts it under
    // groups.
    QTest::newRow("a community") << room(u"community"_s) << QString() << false << false;
  }

  void kinds()
  {
    QFETCH(db::Room, room);
    QFETCH(QString, kind);
    QFETCH(bool, works);
    QFETCH(bool, offered);
    QCOMPARE(kindOf(room, kBot), kind);
    QCOMPARE(worksIn(bot({u"users"_s, u"groups"_s}), room), works);
    // All kinds are asked for, so a refusal below comes from the chats the bot itself works in,
    // not from this set.
    const QSet<QString> all{u"users"_s, u"bots"_s, u"groups"_s, u"channels"_s, u"self"_s};
    QCOMPARE(fitsAttachChat(bot({u"users"_s, u"groups"_s}), room, all), offered);
  }

  void selfIsShownButNeverPicked()
  {
    const AttachMenuBot self = bot({u"self"_s, u"users"_s});
    const db::Room own = room(u"dm"_s, kBot, true);
    QVERIFY(worksIn(self, own));
    // The bot works in its own chat and self is asked for, yet the picker still refuses.
    // fitsAttachChat is therefore stricter than worksIn combined with the asked kinds.
    QVERIFY(!fitsAttachChat(self, own, {u"self"_s, u"users"_s}));
    // Only the kinds asked for.
    QVERIFY(!fitsAttachChat(self, room(u"dm"_s, 7), {u"groups"_s}));
  }

  void pickerRows_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("avatar");
    QTest::newRow("dm: the peer") << u"en"_s << u"dm"_s << u"Sara"_s << u"/media/sara.png"_s;
    QTest::newRow("group: the room")
        << u"fa"_s << u"group"_s << u"Hikers"_s << u"/media/room.png"_s;
    QTest::newRow("saved, English")
        << u"en"_s << u"saved"_s << u"Saved Messages"_s << u"/media/room.png"_s;
    // The escapes are zero-width non-joiners, invisible if typed directly. They belong to the
    // title, and a comparison without them fails.
    QTest::newRow("saved, Persian")
        << u"fa"_s << u"saved"_s << u"پیام\u200cهای ذخیره\u200cشده"_s << u"/media/room.png"_s;
  }

  // Each fitting chat shows the chats list's display name, its type (Saved Messages draws its
  // own avatar) and the picture the list would show; hidden and feed-only rooms are left out
  // and the same rooms again change nothing.
  void pickerRows()
  {
    QFETCH(QString, language);
    QFETCH(QString, type);
    QFETCH(QString, title);
    QFETCH(QString, avatar);
    // Only the dm has a peer id; a saved room has to be accepted without one.
    db::Room r = room(type, type == u"dm"_s ? std::optional<qint64>(7) : std::nullopt);
    r.name = u"Hikers"_s;
    // Peer name and picture are set for each type, so the group and saved rows also show that they
    // are ignored there.
    r.peerName = u"Sara"_s;
    r.avatarUrl = u"/media/room.png"_s;
    r.peerAvatarUrl = u"/media/sara.png"_s;
    // The copies differ from r only in id and one flag, so the flag alone explains why they are
    // left out.
    db::Room hidden = r;
    hidden.id = 63;
    hidden.hidden = true;
    db::Room feed = r;
    feed.id = 64;
    feed.feedOnly = true;
    const SEn en;
    const SFa fa;
    // SEn and SFa do not convert to each other, so one branch is cast to the common base S for the
    // conditional to have a type.
    AttachChatPicker picker(bot({u"users"_s, u"groups"_s}), {u"users"_s, u"groups"_s},
                            language == u"fa"_s ? static_cast<const S&>(fa) : en);
    QSignalSpy changed(&picker, &AttachChatPicker::changed);
    picker.setRooms({hidden, r, feed});
    // One setRooms call with three rooms gives one changed signal, not one for each room.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(picker.rows().size(), 1);
    const QVariantMap row = picker.rows()[0].toMap();
    QCOMPARE(row[u"id"_s].toLongLong(), 62);
    QCOMPARE(row[u"title"_s].toString(), title);
    QCOMPARE(row[u"kind"_s].toString(), type);
    QCOMPARE(row[u"avatar"_s].toString(), avatar);
    picker.setRooms({hidden, r, feed}); // the same rows: no change
    QCOMPARE(changed.size(), 1);
  }

  void cardLeft_data()
  {
    QTest::addColumn<qreal>("anchor");
    QTest::addColumn<qreal>("window");
    QTest::addColumn<qreal>("left");
    QTest::newRow("8 before the anchor") << 100.0 << 1000.0 << 92.0;
    // Eight before the anchor would be 982, but the card may start no further right than 1000 -
    // 376 = 624.
    QTest::newRow("near the right edge: width - 376") << 990.0 << 1000.0 << 624.0;
    // 4 - 8 is -4, which is raised to the minimum of 8.
    QTest::newRow("near the left edge: 8") << 4.0 << 1000.0 << 8.0;
    // The right-hand limit is 300 - 376 = -76 here, so the two limits conflict and the left
    // minimum of 8 has to be applied last.
    QTest::newRow("narrow window: never below 8") << 200.0 << 300.0 << 8.0;
  }

  void cardLeft()
  {
    QFETCH(qreal, anchor);
    QFETCH(qreal, window);
    QFETCH(qreal, left);
    QCOMPARE(attachCardLeft(anchor, window), left);
  }

  void entries()
  {
    // The second argument turns a server path into a full address; here it just puts a host in
    // front of it.
    const AttachMenuBot b =
        AttachMenuBot::fromJson(entry(kBot, {"users", 5, "groups"}),
                                [](const QString& l) { return u"https://q.example"_s + l; });
    QCOMPARE(b.botId, std::optional<qint64>(kBot));
    QCOMPARE(b.name, u"Shop"_s);
    QCOMPARE(b.avatarUrl, std::optional<QString>(u"https://q.example/media/shop.png"_s));
    QVERIFY(!b.iconUrl); // empty text: none
    // The number 5 is kept as text in its place: an odd kind neither drops out nor spoils the
    // entry.
    QCOMPARE(b.chats, (QStringList{u"users"_s, u"5"_s, u"groups"_s}));
    QVERIFY(b.added);
    // With only an id given, the other fields fall back to empty or false instead of failing the
    // parse.
    const AttachMenuBot bare = AttachMenuBot::fromJson(QJsonObject{{"bot_id", 9}});
    QCOMPARE(bare.name, QString());
    QVERIFY(!bare.added && bare.chats.isEmpty() && !bare.avatarUrl);
  }

  void list_data()
  {
    QTest::addColumn<int>("status");
    QTest::addColumn<QJsonValue>("body");
    QTest::addColumn<int>("bots");
    QTest::newRow("two bots in order")
        << 200 << QJsonValue(QJsonArray{entry(kBot, {"users"}), entry(34, {"groups"})}) << 2;
    // The first entry is good, yet the count is 0: one bad id discards the whole list, not just
    // its own entry.
    QTest::newRow("a bot id that is no integer: none")
        << 200 << QJsonValue(QJsonArray{entry(kBot, {"users"}), entry(u"x"_s, {"groups"})}) << 0;
    QTest::newRow("not a list: none") << 200 << QJsonValue(QJsonObject{{"bots", 1}}) << 0;
    QTest::newRow("a server error: none") << 500 << QJsonValue(QJsonObject()) << 0;
  }

  void list()
  {
    QFETCH(int, status);
    QFETCH(QJsonValue, body);
    QFETCH(int, bots);
    SignedInWindow w;
    // QJsonDocument takes an array or an object but no bare QJsonValue, so the body is unwrapped
    // according to what it holds.
    w.server.reply("GET", u"/api/v1/attach-menu"_s,
                   TestResponse{status,
                                {{"Content-Type", "application/json"}},
                                QJsonDocument(body.isArray() ? QJsonDocument(body.toArray())
                                                             : QJsonDocument(body.toObject()))
                                    .toJson()});
    AttachMenu& menu = w.scope.read(attachMenuProvider);
    // Reading the provider does not fill the list; it stays empty until a load has finished.
    QVERIFY(menu.bots().isEmpty());
    // load returns the list and leaves the same one in bots(). For an error or malformed body it
    // gives an empty list and does not throw.
    const QList<AttachMenuBot> got = await(menu.load());
    QCOMPARE(got.size(), bots);
    QCOMPARE(menu.bots().size(), bots);
    if (bots) {
      QCOMPARE(got[0].botId, std::optional<qint64>(kBot));
      QCOMPARE(got[1].botId, std::optional<qint64>(34));
      // The entry holds only a path, so this shows that the window's own server address was put in
      // front.
      QVERIFY(got[0].avatarUrl->startsWith(w.base()));
    }
    // Kept until invalidated, then fetched again.
    const auto count = [&] {
      // Each comparison adds 0 or 1, so n is the number of fetches so far.
      int n = 0;
      for (const TestRequest& r : w.server.requests())
        n += r.path == u"/api/v1/attach-menu"_s;
      return n;
    };
    // This second load must not reach the server. It runs for the failing rows too, so an empty
    // result after an error is also kept until invalidate.
    await(menu.load());
    QCOMPARE(count(), 1);
    menu.invalidate();
    await(menu.load());
    QCOMPARE(count(), 2);
  }

  void toggles_data()
  {
    QTest::addColumn<bool>("added");
    QTest::addColumn<QVariant>("confirm"); // the dialog's answer; invalid: no dialog expected
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("toast");
    QTest::newRow("removing asks nothing")
        << false << QVariant() << 200 << true << u"Removed from the attachment menu"_s;
    QTest::newRow("adding, confirmed")
        << true << QVariant(true) << 200 << true << u"Shop was added to the attachment menu"_s;
    QTest::newRow("adding, refused") << true << QVariant(false) << 200 << false << QString();
    // The failure is tried on a removal, so no dialog comes before the request.
    QTest::newRow("a failure") << false << QVariant() << 500 << false << u"Something went wrong"_s;
  }

  void toggles()
  {
    QFETCH(bool, added);
    QFETCH(QVariant, confirm);
    QFETCH(int, status);
    QFETCH(bool, stored);
    QFETCH(QString, toast);
    SignedInWindow w;
    w.scope.read(toastsProvider).addHost(); // as the window's root view does
    // The placeholder in the path matches a bot id; the actual one is compared further down.
    w.server.reply("PUT", u"/api/v1/attach-menu/<bot>"_s,
                   TestResponse::json(status, QJsonObject{{"ok", status == 200}}));
    AttachMenu& menu = w.scope.read(attachMenuProvider);
    // Read before the toggle starts, as the last check compares it with the value afterwards.
    const int generation = menu.generation();
    std::optional<bool> result;
    // The toggle may wait for a dialog that this test has to answer, so it is started here and not
    // awaited. The lambda captures nothing, because it is a temporary that is gone once the call
    // returns, while the coroutine is still running. The parameters live in the coroutine's own
    // frame, and the references point to w and result, which outlive the wait below.
    [](Scope& scope, bool added, std::optional<bool>& out) -> QCoro::Task<> {
      auto toggling = toggleAttachBot(scope, bot({u"users"_s}), added);
      out = co_await toggling;
    }(w.scope, added, result);
    if (confirm.isValid()) {
      QVERIFY(w.waitUntil([&] {
        NavRoute* top = w.navigator().top();
        return top && top->name() == u"attachConfirm"_s;
      }));
      QCOMPARE(w.navigator().top()->value(u"title"_s).toString(),
               u"Add Shop to the attachment menu?"_s);
      QVERIFY(w.navigator().top()->value(u"message"_s).toString().startsWith(u"The bot will be"_s));
      // Closing the route with a value answers the dialog and lets the waiting toggle go on.
      w.navigator().top()->close(confirm);
    } else {
      NavRoute* top = w.navigator().top();
      QVERIFY(!top || top->name() != u"attachConfirm"_s);
    }
    // result has no value until the toggle ends, so it tells "still running" apart from "ended
    // with false".
    QVERIFY(w.waitUntil([&] { return result.has_value(); }));
    QCOMPARE(*result, stored);
    QList<TestRequest> puts;
    for (const TestRequest& r : w.server.requests())
      if (r.method == "PUT")
        puts << r;
    // Declining ends it before any request. A server failure is different: the PUT was sent once
    // and only its answer was bad.
    if (confirm.isValid() && !confirm.toBool()) {
      QVERIFY(puts.isEmpty());
    } else {
      QCOMPARE(puts.size(), 1);
      QCOMPARE(puts[0].path, u"/api/v1/attach-menu/33"_s);
      QCOMPARE(puts[0].jsonObject(), (QJsonObject{{"added", added}}));
    }
    // The generation moves exactly when the change was stored; a declined or failed toggle leaves
    // it alone.
    QCOMPARE(menu.generation() != generation, stored);
    if (!toast.isEmpty())
      QCOMPARE(w.scope.read(toastsProvider).message(), toast);
  }
};

// The window tests need a full application object, not the GUI-less one that suffices for plain
// rules.
QTEST_MAIN(TestAttachMenu)
#include "tst_attach_menu.moc"
