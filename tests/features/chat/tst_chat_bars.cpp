// The chat page's banners and bars on screen against the loopback server: the active-call
// banner (its texts, the call screen it opens, gone while this window is in the call), the
// channel hint (shown, hidden, closed for every chat with the person, asked once), the pinned
// banner (the newest pin, a file's line, a sealed body, unpinning by role), the mute button
// (its state, a change the server refuses), and the selection bar over the composer (its box
// at 749 and 750 px, the composer's text kept, the count in both languages). Screenshots of
// each in English and Persian, light and dark, are kept for a person to look at.

#include "await.h"
#include "base/preferences.h"
#include "base/qml_scope.h"
#include "chat/chat_providers.h"
#include "chat_view_on_screen.h"
#include "features/chat/banner_sources.h"
#include "features/chat/message_window.h"
#include "features/chat/qml/chat_view_model.h"
#include "kit/qml/nav_object.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "shell/qml/app_main.h"
#include "support/signed_in_window.h"
#include "ui/view_shots.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kMe = SignedInWindow::kMe;

/// A view of Quorel.Features.Chat on screen in `w`'s scope.
struct Shown : ChatViewOnScreen
{
  using ChatViewOnScreen::ChatViewOnScreen;

  QQuickItem* item(const QString& name) const { return ChatViewOnScreen::item(name); }
  ChatViewModel* chat() const
  {
    QQuickItem* view = item(u"chatView"_s);
    return view ? view->property("chat").value<ChatViewModel*>() : nullptr;
  }
};

std::unique_ptr<Shown> show(SignedInWindow& w, const QByteArray& qml, QSize size)
{
  auto shown = std::make_unique<Shown>(w, qml, size);
  if (!shown->root() || !shown->window.isExposed())
    return nullptr;
  return shown;
}

/// The chat page of `room`, once opened with its row.
std::unique_ptr<Shown> showChat(SignedInWindow& w, qint64 room, QSize size = {700, 600})
{
  auto shown = show(
      w, "ChatScreen { anchors.fill: parent; roomId: " + QByteArray::number(room) + " }", size);
  if (!shown)
    return nullptr;
  if (!w.waitUntil([&] {
        ChatViewModel* chat = shown->chat();
        return chat && chat->opened() && chat->hasRoom();
      }))
    return nullptr;
  return shown;
}

void click(Shown& shown, QQuickItem* item)
{
  QVERIFY(item);
  // The columns lay their items out when the window is next drawn.
  QTest::qWait(100);
  const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
  QTest::mouseClick(&shown.window, Qt::LeftButton, {}, centre.toPoint());
}

bool shownNamed(Shown& shown, const QString& name)
{
  QQuickItem* item = shown.item(name);
  return item && item->isVisible() && item->height() > 0;
}

QString textOf(Shown& shown, const QString& name)
{
  QQuickItem* item = shown.item(name);
  return item ? item->property("text").toString() : QString();
}

void useTheme(SignedInWindow& w, ThemeChoice theme)
{
  w.scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    return p;
  });
}

/// Waits until the room's row in the cache satisfies `test`.
bool roomRowIs(SignedInWindow& w, qint64 room, const std::function<bool(const db::Room&)>& test)
{
  return w.waitUntil([&] {
    const std::optional<db::Room> row = await(w.repo()->db().room(room));
    return row && test(*row);
  });
}

} // namespace

class TestChatBars : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  // ---- the active-call banner ----

  void callBanner_data()
  {
    QTest::addColumn<QJsonArray>("members");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("action");
    QTest::newRow("others in the call")
        << QJsonArray{2, QJsonObject{{"user_id", 3}}, QJsonObject{{"id", 5}}}
        << u"Call in progress · Participants: 3"_s << u"Join call"_s;
    QTest::newRow("the user, from another device")
        << QJsonArray{2, QJsonObject{{"user_id", kMe}}}
        << u"You are in this call in another window or device"_s << u"Move call here"_s;
  }
  void callBanner()
  {
    QFETCH(QJsonArray, members);
    QFETCH(QString, text);
    QFETCH(QString, action);
    SignedInWindow w({.openers = true});
    w.world.addRoom({{"id", 7}, {"name", "Team"}, {"call", QJsonObject{{"members", members}}}});
    auto shown = showChat(w, 7);
    QVERIFY(shown);
    QVERIFY(w.waitUntil([&] { return shownNamed(*shown, u"activeCallBanner"_s); }));
    QCOMPARE(textOf(*shown, u"callText"_s), text);
    QCOMPARE(textOf(*shown, u"callAction"_s), action);

    // While this window is in the room's call the banner is gone; it returns when the call
    // moves to another room.
    WindowCall& call = w.scope.read(callProvider);
    call.setRoomId(7);
    QVERIFY(w.waitUntil([&] { return !shownNamed(*shown, u"activeCallBanner"_s); }));
    call.setRoomId(9);
    QVERIFY(w.waitUntil([&] { return shownNamed(*shown, u"activeCallBanner"_s); }));

    // Tapping it opens the call screen, without ringing.
    click(*shown, shown->item(u"activeCallBanner"_s));
    QCOMPARE(w.router().location(), u"/call/7"_s);
  }

  void callBannerFollowsTheRow()
  {
    SignedInWindow w({.openers = true});
    w.world.addRoom({{"id", 7}, {"name", "Team"}});
    auto shown = showChat(w, 7);
    QVERIFY(shown);
    QVERIFY(!shownNamed(*shown, u"activeCallBanner"_s));
    // A call starts: the room row gets it, undecodable here, and the banner says 0. The server
    // says the same, so a refresh of the room still under way keeps it.
    w.world.patchRoom(7, {{"call", "{not json"}});
    // A refresh of the rooms that left the server before the call started may land after the
    // row was patched (on a slow machine): the row is patched again then.
    bool banner = false;
    for (int i = 0; i < 3 && !banner; ++i) {
      QVERIFY(await(w.repo()->db().patchRoom(7, db::RoomsCompanion{.call = u"{not json"_s})));
      banner = w.waitUntil([&] { return shownNamed(*shown, u"activeCallBanner"_s); }, 3000);
    }
    QVERIFY(banner);
    QCOMPARE(textOf(*shown, u"callText"_s), u"Call in progress · Participants: 0"_s);
    // The call ends; a refresh that left while it was on may again land after the patch.
    w.world.patchRoom(7, {{"call", QJsonValue()}});
    bool gone = false;
    for (int i = 0; i < 3 && !gone; ++i) {
      QVERIFY(await(w.repo()->db().patchRoom(7, db::RoomsCompanion{.call = QString()})));
      gone = w.waitUntil([&] { return !shownNamed(*shown, u"activeCallBanner"_s); }, 3000);
    }
    QVERIFY(gone);
  }

  // ---- the channel hint ----

  void channelHint_data()
  {
    QTest::addColumn<QJsonObject>("channel"); // empty: the server fails
    QTest::addColumn<bool>("shown");
    QTest::newRow("a channel with posts")
        << QJsonObject{{"room_id", 26}, {"posts", 12}, {"following", false}} << true;
    QTest::newRow("no room_id") << QJsonObject{{"posts", 12}, {"following", false}} << false;
    QTest::newRow("no posts") << QJsonObject{{"room_id", 26}, {"posts", 0}} << false;
    QTest::newRow("followed") << QJsonObject{{"room_id", 26}, {"posts", 12}, {"following", true}}
                              << false;
    QTest::newRow("lookup fails") << QJsonObject() << false;
  }
  void channelHint()
  {
    QFETCH(QJsonObject, channel);
    QFETCH(bool, shown);
    SignedInWindow w({.openers = true});
    w.world.addRoom({{"id", 7}, {"type", "dm"}, {"name", "Nika"}, {"peer_id", 22}});
    if (channel.isEmpty())
      w.server.reply("GET", "/api/v1/users/22/channel", TestResponse::error(500, u"x"_s, u"x"_s));
    else
      w.world.setUserChannel(22, channel);
    auto page = showChat(w, 7);
    QVERIFY(page);
    QVERIFY(w.waitUntil(
        [&] { return w.server.requestsTo("GET", u"/api/v1/users/22/channel"_s).size() == 1; }));
    if (shown) {
      QVERIFY(w.waitUntil([&] { return shownNamed(*page, u"channelHint"_s); }));
      QCOMPARE(textOf(*page, u"channelHintText"_s), u"Has a channel · 12 posts"_s);
    } else {
      QTest::qWait(200);
      QVERIFY(!shownNamed(*page, u"channelHint"_s));
    }
  }

  // Closing the hint hides it in every direct chat with the person in this window, for as
  // long as the window runs; the channel is asked for once.
  void channelHintClosedForEveryChat()
  {
    SignedInWindow w({.openers = true});
    w.world.addRoom({{"id", 7}, {"type", "dm"}, {"name", "Nika"}, {"peer_id", 22}});
    w.world.addRoom({{"id", 8}, {"type", "dm"}, {"name", "Nika (work)"}, {"peer_id", 22}});
    w.world.setUserChannel(22, {{"room_id", 26}, {"posts", 3}, {"following", false}});
    {
      auto page = showChat(w, 7);
      QVERIFY(page);
      QVERIFY(w.waitUntil([&] { return shownNamed(*page, u"channelHint"_s); }));
      click(*page, page->item(u"channelHintClose"_s));
      QVERIFY(w.waitUntil([&] { return !shownNamed(*page, u"channelHint"_s); }));
    }
    auto other = showChat(w, 8);
    QVERIFY(other);
    QTest::qWait(200);
    QVERIFY(!shownNamed(*other, u"channelHint"_s));
    QCOMPARE(w.server.requestsTo("GET", u"/api/v1/users/22/channel"_s).size(), 1);
    // Another window has a set of its own.
    SignedInWindow second({.openers = true});
    QVERIFY(second.scope.read(closedChannelHintsProvider).people().isEmpty());
  }

  // Signed out there is no repository: nobody is asked about, nothing is known.
  void channelWithoutRepository()
  {
    SignedInWindow w({.signedIn = false});
    w.world.setUserChannel(22, {{"room_id", 26}, {"posts", 3}, {"following", false}});
    PeerChannels& channels = w.scope.read(peerChannelsProvider);
    QVERIFY(!channels.channelOf(22));
    QTest::qWait(100);
    QVERIFY(!channels.channelOf(22));
    QCOMPARE(channels.lookups(), 0);
    QVERIFY(w.server.requestsTo("GET", u"/api/v1/users/22/channel"_s).isEmpty());
  }

  void channelHintOpensTheChannel()
  {
    SignedInWindow w({.openers = true});
    w.world.addRoom({{"id", 7}, {"type", "dm"}, {"name", "Nika"}, {"peer_id", 22}});
    w.world.setUserChannel(22, {{"room_id", 26}, {"posts", 3}, {"following", false}});
    auto page = showChat(w, 7);
    QVERIFY(page);
    QVERIFY(w.waitUntil([&] { return shownNamed(*page, u"channelHint"_s); }));
    click(*page, page->item(u"channelHintText"_s));
    QVERIFY(w.waitUntil([&] { return w.router().location().endsWith(u"26"_s); }));
  }

  // ---- the pinned banner ----

  void pinnedBanner_data()
  {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("unpins");
    QTest::newRow("plain member of a group") << "member"
                                             << "group" << false;
    QTest::newRow("admin of a group") << "admin"
                                      << "group" << true;
    QTest::newRow("either side of a dm") << "member"
                                         << "dm" << true;
  }
  void pinnedBanner()
  {
    QFETCH(QString, role);
    QFETCH(QString, type);
    QFETCH(bool, unpins);
    SignedInWindow w({.openers = true});
    w.world.addRoom({{"id", 7}, {"type", type}, {"name", "Team"}, {"role", role}});
    // The later pin is on the older message.
    w.world.addMessage(7, {{"author_id", 2},
                           {"body", "Pinned later"},
                           {"created_at", "2024-05-01T09:00:00Z"},
                           {"pinned_at", "2024-05-01T11:00:00Z"}});
    w.world.addMessage(7, {{"author_id", 2},
                           {"body", "Pinned first"},
                           {"created_at", "2024-05-01T09:05:00Z"},
                           {"pinned_at", "2024-05-01T10:00:00Z"}});
    auto page = showChat(w, 7);
    QVERIFY(page);
    QVERIFY(w.waitUntil([&] { return shownNamed(*page, u"pinnedBanner"_s); }));
    QCOMPARE(textOf(*page, u"pinnedPreview"_s), u"Pinned later"_s);
    QCOMPARE(shownNamed(*page, u"unpin"_s), unpins);
    // Tapping it jumps to the message: the window highlights it.
    click(*page, page->item(u"pinnedPreview"_s));
    QVERIFY(w.waitUntil([&] { return page->chat()->window()->highlight() == 1; }));
    if (!unpins)
      return;
    // Unpinned: once the server's update reaches the row, the other pin takes its place.
    click(*page, page->item(u"unpin"_s));
    QVERIFY(w.waitUntil([&] {
      return w.server.requestsTo("DELETE", u"/api/v1/rooms/7/messages/1/pin"_s).size() == 1;
    }));
    QVERIFY(w.waitUntil([&] { return textOf(*page, u"pinnedPreview"_s) == u"Pinned first"_s; }));
  }

  // The chat tells the window where its header stack ends, the pinned bar included, so that
  // the connection pill stands below it; once the chat is gone the pages have no bars there.
  void headerStackBottomIsKnown()
  {
    SignedInWindow w({.openers = true});
    w.world.addRoom({{"id", 7}, {"type", "group"}, {"name", "Team"}, {"role", "member"}});
    w.world.addMessage(
        7, {{"author_id", 2}, {"body", "Keep me"}, {"pinned_at", "2024-05-01T10:00:00Z"}});
    NavObject& nav = w.scope.read(navObjectProvider);
    {
      auto page = showChat(w, 7);
      QVERIFY(page);
      QVERIFY(w.waitUntil([&] { return shownNamed(*page, u"pinnedBanner"_s); }));
      QQuickItem* pinned = page->item(u"pinnedBanner"_s);
      QVERIFY(w.waitUntil([&] {
        const qreal bottom = pinned->mapToScene(QPointF(0, pinned->height())).y();
        return pinned->height() > 0 && std::abs(nav.topBarsBottom() - bottom) < 1;
      }));
      QVERIFY(nav.topBarsBottom() > 72);
    }
    QCOMPARE(nav.topBarsBottom(), 0.0);
  }

  void failedUnpin()
  {
    SignedInWindow w({.openers = true});
    w.world.addRoom({{"id", 7}, {"name", "Team"}, {"role", "owner"}});
    w.world.addMessage(
        7, {{"author_id", 2}, {"body", "Keep me"}, {"pinned_at", "2024-05-01T10:00:00Z"}});
    w.server.reply("DELETE", "/api/v1/rooms/7/messages/1/pin",
                   TestResponse::error(403, u"x"_s, u"x"_s));
    auto page = showChat(w, 7);
    QVERIFY(page);
    QVERIFY(w.waitUntil([&] { return shownNamed(*page, u"pinnedBanner"_s); }));
    Toasts& toasts = w.scope.read(toastsProvider);
    click(*page, page->item(u"unpin"_s));
    QVERIFY(w.waitUntil([&] { return toasts.message() == u"Something went wrong"_s; }));
    QCOMPARE(textOf(*page, u"pinnedPreview"_s), u"Keep me"_s);
  }

  void pinnedLines_data()
  {
    QTest::addColumn<QJsonObject>("fields");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<bool>("notReadable");
    QTest::newRow("a file without text")
        << QJsonObject{{"body", ""},
                       {"attachments", QJsonArray{QJsonObject{{"id", 1}, {"name", "Report.pdf"}}}}}
        << u"📎 Report.pdf"_s << false;
    // No key on this device: the not-readable line, never the sealed text.
    QTest::newRow("sealed") << QJsonObject{{"body", "e2e1:c2VhbGVkLWJvZHk="}} << u""_s << true;
  }
  void pinnedLines()
  {
    QFETCH(QJsonObject, fields);
    QFETCH(QString, preview);
    QFETCH(bool, notReadable);
    SignedInWindow w({.openers = true});
    w.world.addRoom({{"id", 7}, {"name", "Team"}});
    fields.insert("author_id", 2);
    fields.insert("pinned_at", "2024-05-01T10:00:00Z");
    w.world.addMessage(7, fields);
    auto page = showChat(w, 7);
    QVERIFY(page);
    QVERIFY(w.waitUntil([&] { return shownNamed(*page, u"pinnedBanner"_s); }));
    QQuickItem* banner = page->item(u"pinnedBanner"_s);
    QCOMPARE(textOf(*page, u"pinnedPreview"_s), preview);
    QCOMPARE(shownNamed(*page, u"pinnedPreview"_s), !notReadable);
    const QList<QQuickItem*> lines = itemsNamed(banner, u"sealedNotReadable"_s);
    QCOMPARE(!lines.isEmpty() && lines.first()->isVisible(), notReadable);
  }

  // ---- the mute button ----

  void muteButton_data()
  {
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("untilHours"); // from now; 0: none
    QTest::addColumn<QString>("label");
    QTest::addColumn<QJsonObject>("change");
    const QJsonObject unmute{{"notify_level", "all"}, {"mute_until", "1970-01-01T00:00:00.000Z"}};
    const QJsonObject mute{{"notify_level", "none"}};
    QTest::newRow("not muted") << "all" << 0 << u"Mute"_s << mute;
    QTest::newRow("level none") << "none" << 0 << u"Unmute"_s << unmute;
    QTest::newRow("muted until later") << "all" << 5 << u"Unmute"_s << unmute;
    QTest::newRow("muted until a past time") << "all" << -5 << u"Mute"_s << mute;
  }
  void muteButton()
  {
    QFETCH(QString, level);
    QFETCH(int, untilHours);
    QFETCH(QString, label);
    QFETCH(QJsonObject, change);
    SignedInWindow w({.openers = true});
    QJsonObject room{{"id", 8},
                     {"type", "channel"},
                     {"name", "News"},
                     {"read_only", true},
                     {"notify_level", level}};
    if (untilHours)
      room.insert("mute_until",
                  w.clock->now().addSecs(untilHours * 3600).toString(Qt::ISODateWithMs));
    w.world.addRoom(room);
    auto page = showChat(w, 8);
    QVERIFY(page);
    QVERIFY(w.waitUntil([&] { return shownNamed(*page, u"channel-mute"_s); }));
    QQuickItem* button = page->item(u"channel-mute"_s);
    QCOMPARE(button->property("label").toString(), label);
    click(*page, button);
    QVERIFY(w.waitUntil(
        [&] { return w.server.requestsTo("PATCH", u"/api/v1/rooms/8/prefs"_s).size() == 1; }));
    QCOMPARE(w.server.requestsTo("PATCH", u"/api/v1/rooms/8/prefs"_s).first().jsonObject(), change);
    // The label flips with the row.
    const QString flipped = label == u"Mute"_s ? u"Unmute"_s : u"Mute"_s;
    QVERIFY(w.waitUntil([&] { return button->property("label").toString() == flipped; }));
  }

  // The server refuses: the row gets its values back, the label with it, and a toast says so.
  void refusedMute()
  {
    SignedInWindow w({.openers = true});
    w.world.addRoom({{"id", 8},
                     {"type", "channel"},
                     {"name", "News"},
                     {"read_only", true},
                     {"notify_level", "all"}});
    TestResponse refused = TestResponse::error(403, u"forbidden"_s, u"no"_s);
    refused.delayMs = 300;
    w.server.reply("PATCH", "/api/v1/rooms/8/prefs", refused);
    auto page = showChat(w, 8);
    QVERIFY(page);
    QVERIFY(w.waitUntil([&] { return shownNamed(*page, u"channel-mute"_s); }));
    QQuickItem* button = page->item(u"channel-mute"_s);
    Toasts& toasts = w.scope.read(toastsProvider);
    click(*page, button);
    // At once: muted in the row, the label flipped.
    QVERIFY(w.waitUntil([&] { return button->property("label").toString() == u"Unmute"_s; }));
    QVERIFY(w.waitUntil([&] { return toasts.message() == u"Something went wrong"_s; }));
    QVERIFY(roomRowIs(w, 8, [](const db::Room& r) { return r.notifyLevel == u"all"_s; }));
    QVERIFY(w.waitUntil([&] { return button->property("label").toString() == u"Mute"_s; }));
  }

  // ---- the selection bar ----

  void selectionBar_data()
  {
    QTest::addColumn<int>("width");
    QTest::addColumn<qreal>("height");
    QTest::addColumn<qreal>("side");
    QTest::newRow("749") << 749 << 50.0 << 12.0;
    QTest::newRow("750") << 750 << 54.0 << 16.0;
  }
  void selectionBar()
  {
    QFETCH(int, width);
    QFETCH(qreal, height);
    QFETCH(qreal, side);
    SignedInWindow w({.openers = true});
    w.world.addRoom({{"id", 7}, {"name", "Team"}});
    w.world.addMessage(7, {{"author_id", 2}, {"body", "One"}});
    w.world.addMessage(7, {{"author_id", 2}, {"body", "Two"}});
    auto page = showChat(w, 7, QSize(width, 600));
    QVERIFY(page);
    QQuickItem* field = page->item(u"composerField"_s);
    QVERIFY(field);
    field->setProperty("text", u"half a sentence"_s);
    ChatViewModel* chat = page->chat();
    chat->toggleSelect(1);
    chat->toggleSelect(2);
    QVERIFY(w.waitUntil([&] { return shownNamed(*page, u"selectionBar"_s); }));
    QVERIFY(!field->isVisible());
    QQuickItem* slot = page->item(u"selectionSlot"_s);
    QCOMPARE(slot->height(), height);
    QCOMPARE(slot->x(), side);
    QCOMPARE(slot->width(), width - 2 * side);
    // Its bottom 4 px above the window's bottom.
    const QPointF bottom = slot->mapToScene(QPointF(0, slot->height()));
    QCOMPARE(bottom.y(), 600.0 - 4);
    QCOMPARE(textOf(*page, u"selectionCount"_s), u"2 selected"_s);
    QVERIFY(shownNamed(*page, u"selection-forward"_s));
    QVERIFY(shownNamed(*page, u"selection-delete"_s));
    // Cancelling uncovers the composer with its text as it was.
    click(*page, page->item(u"selection-cancel"_s));
    QVERIFY(w.waitUntil([&] { return field->isVisible(); }));
    QCOMPARE(chat->selectedCount(), 0);
    QVERIFY(!shownNamed(*page, u"selectionBar"_s));
    QCOMPARE(field->property("text").toString(), u"half a sentence"_s);
  }

  // Where the user only reads, the bar stands alone in place of the mute button.
  void selectionBarAlone()
  {
    SignedInWindow w({.language = u"fa"_s, .openers = true});
    w.world.addRoom({{"id", 8}, {"type", "channel"}, {"name", "News"}, {"read_only", true}});
    for (int i = 0; i < 3; ++i)
      w.world.addMessage(8, {{"author_id", 2}, {"body", "Post"}});
    auto page = showChat(w, 8);
    QVERIFY(page);
    ChatViewModel* chat = page->chat();
    for (qint64 seq : {1, 2, 3})
      chat->toggleSelect(seq);
    QVERIFY(w.waitUntil([&] { return shownNamed(*page, u"selectionBar"_s); }));
    QVERIFY(!shownNamed(*page, u"channel-mute"_s));
    QCOMPARE(textOf(*page, u"selectionCount"_s), u"۳ انتخاب شده"_s);
    chat->clearSelection();
    QVERIFY(w.waitUntil([&] { return shownNamed(*page, u"channel-mute"_s); }));
  }

  // A secret chat's messages cannot be forwarded: the bar has no Forward there.
  void noForwardInASecretRoom()
  {
    SignedInWindow w;
    auto shown = show(w,
                      "SelectionBar { anchors.fill: parent; count: 2; "
                      "forwards: ChatBarRules.forwards(\"secret\") }",
                      QSize(600, 54));
    QVERIFY(shown);
    QVERIFY(!shownNamed(*shown, u"selection-forward"_s));
    QVERIFY(shownNamed(*shown, u"selection-delete"_s));
    auto group = show(w,
                      "SelectionBar { anchors.fill: parent; count: 2; "
                      "forwards: ChatBarRules.forwards(\"group\") }",
                      QSize(600, 54));
    QVERIFY(group);
    QVERIFY(shownNamed(*group, u"selection-forward"_s));
  }

  // ---- screenshots ----

  void screenshots_data() { languageThemeRows(); }
  void screenshots()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    const bool fa = language == u"fa"_s;
    SignedInWindow w({.language = language, .openers = true});
    useTheme(w, theme);
    // A group with a call and two pins, a direct chat whose peer has a channel (and a pin of
    // a file), and a channel to mute.
    w.world.addRoom({{"id", 7},
                     {"name", fa ? u"تیم طراحی"_s : u"Design team"_s},
                     {"role", "admin"},
                     {"call", QJsonObject{{"members", QJsonArray{2, 3, 5}}}}});
    w.world.addMessage(
        7, {{"author_id", 2},
            {"author_name", fa ? u"سارا"_s : u"Sara"_s},
            {"body", fa ? u"جلسه‌ی بعدی پنجشنبه ساعت هفت است."_s
                        : u"Next meeting: Thursday at seven."_s},
            {"pinned_at", "2024-05-01T11:00:00Z"}});
    w.world.addMessage(7, {{"author_id", 3},
                           {"author_name", fa ? u"کیان"_s : u"Kian"_s},
                           {"body", fa ? u"هر دو سنجاق شدند."_s : u"Both are pinned."_s},
                           {"pinned_at", "2024-05-01T10:00:00Z"}});
    w.world.addRoom({{"id", 9},
                     {"type", "dm"},
                     {"name", fa ? u"نیکا"_s : u"Nika"_s},
                     {"peer_id", 22},
                     {"peer_name", fa ? u"نیکا"_s : u"Nika"_s}});
    w.world.setUserChannel(22, {{"room_id", 26}, {"posts", 12}, {"following", false}});
    w.world.addMessage(
        9, {{"author_id", 22},
            {"body", ""},
            {"attachments", QJsonArray{QJsonObject{{"id", 1}, {"name", "Reading list.pdf"}}}},
            {"pinned_at", "2024-05-01T10:00:00Z"}});
    w.world.addRoom({{"id", 8},
                     {"type", "channel"},
                     {"name", fa ? u"اخبار شهر"_s : u"City news"_s},
                     {"read_only", true}});
    w.world.addMessage(8, {{"author_id", 3},
                           {"body", fa ? u"کنسرت‌های رایگان در پارک"_s
                                       : u"Free concerts in the park"_s}});
    // The group with its banners, then with two messages selected, narrow and wide.
    QList<QImage> shots, wide;
    for (const int width : {700, 1000}) {
      QList<QImage>& sheet = width < 750 ? shots : wide;
      auto group = showChat(w, 7, QSize(width, 420));
      QVERIFY(group);
      QVERIFY(w.waitUntil([&] { return shownNamed(*group, u"pinnedBanner"_s); }));
      QVERIFY(shownNamed(*group, u"activeCallBanner"_s));
      sheet << group->shot();
      group->chat()->toggleSelect(1);
      group->chat()->toggleSelect(2);
      QVERIFY(w.waitUntil([&] { return shownNamed(*group, u"selectionBar"_s); }));
      sheet << group->shot();
    }
    auto dm = showChat(w, 9, QSize(700, 420));
    QVERIFY(dm);
    QVERIFY(w.waitUntil([&] { return shownNamed(*dm, u"channelHint"_s); }));
    QVERIFY(w.waitUntil([&] { return shownNamed(*dm, u"pinnedBanner"_s); }));
    shots << dm->shot();
    auto channel = showChat(w, 8, QSize(700, 420));
    QVERIFY(channel);
    QVERIFY(w.waitUntil([&] { return shownNamed(*channel, u"channel-mute"_s); }));
    shots << channel->shot();
    // Where the user only reads, the bar stands alone in place of the mute button.
    channel->chat()->toggleSelect(1);
    QVERIFY(w.waitUntil([&] { return shownNamed(*channel, u"selectionBar"_s); }));
    shots << channel->shot();
    for (const QImage& shot : std::as_const(shots) + wide)
      QVERIFY(!shot.isNull());
    keepSheet(wide, 1, u"chat-bars-wide-"_s + language + u'-' + enumName(theme));
    keepSheet(shots, 2, u"chat-bars-"_s + language + u'-' + enumName(theme));
  }
};

QUOREL_VIEW_TEST_MAIN(TestChatBars)
#include "tst_chat_bars.moc"
