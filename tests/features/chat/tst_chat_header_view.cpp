// The header bar on the chat page, driven by the server as it would be: typing and presence
// frames change its status line, a secret chat keeps its waiting text while its peer types and
// ends from the menu, Saved Messages has a short menu and no person to show, the profile and
// call buttons navigate, and the menu's entries reach the page. The bars of every kind of room
// are shot in English and Persian, light and dark.

#include "base/clock.h"
#include "base/preferences.h"
#include "base/qml_scope.h"
#include "chat_on_screen.h"
#include "demo_workspace.h"
#include "features/chat/qml/chat_header_model.h"
#include "features/chat/qml/chat_view_model.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "shell/qml/app_main.h"
#include "support/signed_in_window.h"
#include "ui/settled_grab.h"
#include "ui/view_shots.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kMina = 30;
constexpr qint64 kOmid = 31;
constexpr qint64 kDirect = 46;
constexpr qint64 kBridged = 47;
constexpr qint64 kChannel = 48;
constexpr qint64 kSecret = 49;
constexpr qint64 kGroup = 44;
constexpr qint64 kSaved = 45;

/// The chat page of `roomId` with its back button, in `w`'s scope, mirrored in Persian.
struct Page : ChatOnScreen
{
  Page(SignedInWindow& w, qint64 roomId, QSize size = {700, 420})
      : ChatOnScreen(w, roomId, size, "back: true")
  {}

  QQuickItem* header() const { return item(u"chatHeader"_s); }
  ChatHeaderModel* model() const
  {
    QQuickItem* h = header();
    return h ? h->property("model").value<ChatHeaderModel*>() : nullptr;
  }
  bool loaded() const { return model() && model()->hasRoom(); }
  QString subtitle() const
  {
    QQuickItem* line = item(u"chatSubtitle"_s);
    return line && line->isVisible() ? line->property("text").toString() : QString();
  }
  bool shown(const QString& name) const
  {
    QQuickItem* i = item(name);
    return i && i->isVisible();
  }
  void click(const QString& name)
  {
    // The bars lay their rows out when the window polishes: positions settle after a frame.
    QTest::qWait(50);
    QQuickItem* i = item(name);
    QVERIFY2(i && i->isVisible(), qPrintable(name));
    const QPoint at = i->mapToScene(QPointF(i->width() / 2, i->height() / 2)).toPoint();
    QTest::mouseClick(&window, Qt::LeftButton, {}, at);
  }
};

/// A window on the header's demo rooms, a group and Saved Messages, in `language`.
std::unique_ptr<SignedInWindow> headerWorld(const QString& language,
                                            ThemeChoice theme = ThemeChoice::light)
{
  auto w = std::make_unique<SignedInWindow>(
      SignedInWindow::Options{.language = language, .openers = true});
  w->scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    return p;
  });
  installHeaderRooms(w->world, w->world.myId(), false);
  const bool fa = language == u"fa";
  w->world.addRoom({{"id", kGroup},
                    {"type", "group"},
                    {"name", fa ? u"تیم طراحی"_s : u"Design team"_s},
                    {"role", "owner"},
                    {"member_count", 5}});
  w->world.addRoom({{"id", kSaved}, {"type", "saved"}, {"name", "Saved Messages"}});
  w->world.setSavedRoom(kSaved);
  w->server.reply("GET", "/api/v1/rooms/<id>/members", TestResponse::json(200, QJsonArray()));
  return w;
}

/// A "profile" frame that stores a user's row on the client.
QJsonObject profileFrame(qint64 id, const QString& name)
{
  return {
      {"t", "profile"},
      {"data", QJsonObject{{"user_id", id}, {"username", name.toLower()}, {"display_name", name}}}};
}

QJsonObject typingFrame(qint64 room, qint64 user)
{
  return {{"t", "typing"}, {"room", room}, {"user", user}};
}

} // namespace

class TestChatHeaderView : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  // A person's chat: online, typing (never named), online again once the typing expires, and
  // the last-seen line of the profile once the person goes offline.
  void typingAndPresence_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("online");
    QTest::addColumn<QString>("typing");
    QTest::addColumn<QString>("lastSeen");
    QTest::newRow("en") << u"en"_s << u"Online"_s << u"is typing…"_s
                        << u"Last active 5 minutes ago"_s;
    QTest::newRow("fa") << u"fa"_s << u"آنلاین"_s << u"در حال نوشتن…"_s
                        << u"آخرین فعالیت: ۵ دقیقه پیش"_s;
  }

  void typingAndPresence()
  {
    QFETCH(QString, language);
    QFETCH(QString, online);
    QFETCH(QString, typing);
    QFETCH(QString, lastSeen);
    auto w = headerWorld(language);
    Page page(*w, kDirect);
    QVERIFY(w->waitUntil([&] { return page.loaded(); }));
    QVERIFY(w->server.waitForWebSocket());
    QVERIFY2(w->waitUntil([&] { return page.subtitle() == online; }), qPrintable(page.subtitle()));
    QVERIFY(page.model()->accent());

    w->server.sendFrame(typingFrame(kDirect, kMina));
    QVERIFY2(w->waitUntil([&] { return page.subtitle() == typing; }), qPrintable(page.subtitle()));
    QVERIFY(page.model()->accent());
    w->clock->advance(5'001);
    QVERIFY2(w->waitUntil([&] { return page.subtitle() == online; }), qPrintable(page.subtitle()));

    // Offline: the profile is read again and tells when Mina was last seen.
    const QDateTime seen = w->clock->now().addSecs(-5 * 60);
    w->world.addUser({{"id", kMina},
                      {"username", "mina"},
                      {"display_name", "Mina"},
                      {"last_seen_at", seen.toUTC().toString(Qt::ISODateWithMs)}});
    w->world.setOnline(kMina, false);
    w->server.sendFrame({{"t", "presence"}, {"user", kMina}, {"online", false}});
    QVERIFY2(w->waitUntil([&] { return page.subtitle() == lastSeen; }),
             qPrintable(page.subtitle()));
    QVERIFY(!page.model()->accent());
    QVERIFY(!page.model()->online());
  }

  // A bridged room names its network, and the typing users while they type.
  void bridgedTyping()
  {
    auto w = headerWorld(u"en"_s);
    Page page(*w, kBridged);
    QVERIFY(w->waitUntil([&] { return page.loaded(); }));
    QVERIFY(w->server.waitForWebSocket());
    QVERIFY2(w->waitUntil([&] { return page.subtitle() == u"via Telegram"_s; }),
             qPrintable(page.subtitle()));
    // Its network's badge on the avatar.
    QCOMPARE(page.model()->network(), u"telegram"_s);
    QVERIFY(page.shown(u"chatNetworkBadge"_s));
    QVERIFY(!page.model()->accent());
    w->server.sendFrame(profileFrame(2, u"Sara"_s));
    w->server.sendFrame(profileFrame(3, u"Kian"_s));
    w->server.sendFrame(typingFrame(kBridged, 2));
    QVERIFY2(w->waitUntil([&] { return page.subtitle() == u"Sara is typing…"_s; }),
             qPrintable(page.subtitle()));
    w->server.sendFrame(typingFrame(kBridged, 3));
    QVERIFY2(w->waitUntil([&] { return page.subtitle() == u"Sara، Kian are typing…"_s; }),
             qPrintable(page.subtitle()));
    QVERIFY(page.model()->accent());
    w->clock->advance(5'001);
    QVERIFY2(w->waitUntil([&] { return page.subtitle() == u"via Telegram"_s; }),
             qPrintable(page.subtitle()));
  }

  // A pending secret chat keeps its waiting text while the peer types; ending it from the menu
  // asks the server without a question, and the refreshed row says it ended.
  void secretChat()
  {
    auto w = headerWorld(u"en"_s);
    int closes = 0;
    w->server.route("POST", "/api/v1/rooms/49/secret", [&](const TestRequest& r) {
      if (r.jsonObject().value("action").toString() == u"close"_s) {
        ++closes;
        w->world.patchRoom(kSecret, {{"secret", QJsonObject{{"state", "closed"},
                                                            {"initiator", w->world.myId()},
                                                            {"peer", kOmid}}}});
      }
      return TestResponse::json(200, QJsonObject{{"ok", true}});
    });
    Page page(*w, kSecret);
    QVERIFY(w->waitUntil([&] { return page.loaded(); }));
    QVERIFY(w->server.waitForWebSocket());
    const QString waiting = u"Waiting for the other person to come online…"_s;
    QCOMPARE(page.subtitle(), waiting);
    QVERIFY(page.shown(u"chat-profile"_s));
    QVERIFY(!page.shown(u"chatCall"_s));
    w->server.sendFrame(profileFrame(kOmid, u"Omid"_s));
    w->server.sendFrame(typingFrame(kSecret, kOmid));
    QVERIFY(w->waitUntil([&] { return page.model()->accent(); }));
    QCOMPARE(page.subtitle(), waiting);

    QVariantList ids;
    for (const QVariant& e : page.model()->menu())
      ids << e.toMap().value(u"id"_s);
    QCOMPARE(ids, QVariantList({u"files"_s, u"starred"_s, u"pinned"_s, u"secretTimer"_s,
                                u"endSecretChat"_s, u"chatInfo"_s, u"chatLock"_s}));
    QMetaObject::invokeMethod(page.header(), "choose", Q_ARG(QVariant, u"endSecretChat"_s));
    QVERIFY(w->waitUntil([&] { return page.subtitle() == u"This secret chat was ended"_s; }));
    QCOMPARE(closes, 1);
    // Nothing was asked.
    QVERIFY(!w->navigator().top() || w->navigator().top()->kind() == NavRoute::Kind::Page);
  }

  // Saved Messages: no person to show or call, a pill that does not react, and the menu holds
  // Files, Starred, the starred messages of every chat and Pinned only; the third goes to them.
  void savedMessages()
  {
    auto w = headerWorld(u"en"_s);
    Page page(*w, kSaved);
    QVERIFY(w->waitUntil([&] { return page.loaded(); }));
    QCOMPARE(page.item(u"chatTitle"_s)->property("text").toString(), u"Saved Messages"_s);
    QCOMPARE(page.subtitle(), u"Notes, links and files for yourself"_s);
    for (const QString& name :
         {u"chat-profile"_s, u"chatCall"_s, u"chatVideoCall"_s, u"chatNetworkBadge"_s})
      QVERIFY2(!page.shown(name), qPrintable(name));
    QVERIFY(page.shown(u"chatSearch"_s));
    QVERIFY(!page.model()->tappable());

    // A tap on the pill opens nothing.
    const int depth = w->navigator().depth();
    page.click(u"chatIdentity"_s);
    QTest::qWait(100);
    QCOMPARE(w->navigator().depth(), depth);

    // The menu opens at the more button with four entries.
    page.click(u"chatMore"_s);
    QVERIFY(w->waitUntil([&] {
      return w->navigator().top() && w->navigator().top()->kind() == NavRoute::Kind::Menu;
    }));
    NavRoute* menu = w->navigator().top();
    QStringList labels;
    for (const QVariant& o : menu->properties().value(u"options"_s).toList())
      labels << o.toMap().value(u"label"_s).toString();
    QCOMPARE(labels,
             QStringList({u"Files"_s, u"Starred"_s, u"Starred in all chats"_s, u"Pinned"_s}));
    const QPointF at = menu->options().value(u"at"_s).toPointF();
    QQuickItem* more = page.item(u"chatMore"_s);
    const QPointF corner = more->mapToScene(QPointF(0, more->height()));
    QCOMPARE(at, corner);
    w->navigator().pop(u"starredAll"_s);
    QVERIFY2(w->waitUntil([&] { return w->router().location() == u"/system/starred"_s; }),
             qPrintable(w->router().location()));
  }

  // A group's menu entry reaches the page: the pinned list opens beside the wide chat.
  void menuOpensList()
  {
    auto w = headerWorld(u"en"_s);
    w->server.reply("GET", "/api/v1/rooms/44/pins", TestResponse::json(200, QJsonArray()));
    Page page(*w, kGroup, {1100, 500});
    QVERIFY(w->waitUntil([&] { return page.loaded(); }));
    QCOMPARE(page.subtitle(), u"5 members"_s);
    QVERIFY(page.shown(u"chatVideoCall"_s));
    QVERIFY(!page.shown(u"chatCall"_s));
    page.click(u"chatMore"_s);
    QVERIFY(w->waitUntil([&] {
      return w->navigator().top() && w->navigator().top()->kind() == NavRoute::Kind::Menu;
    }));
    w->navigator().pop(u"pinned"_s);
    QVERIFY(w->waitUntil([&] { return !itemsNamed(page.root, u"listPage"_s).isEmpty(); }));
  }

  // The profile button replaces the location with the person's profile; the call buttons go to
  // the call screen, ringing.
  void navigation_data()
  {
    QTest::addColumn<qint64>("room");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("location");
    QTest::newRow("profile") << kDirect << u"chat-profile"_s << u"/profile/30"_s;
    QTest::newRow("call") << kDirect << u"chatCall"_s << u"/call/46?ring=1"_s;
    QTest::newRow("group video call")
        << kGroup << u"chatVideoCall"_s << u"/call/44?ring=1&video=1"_s;
  }

  void navigation()
  {
    QFETCH(qint64, room);
    QFETCH(QString, button);
    QFETCH(QString, location);
    auto w = headerWorld(u"en"_s);
    Page page(*w, room);
    QVERIFY(w->waitUntil([&] { return page.loaded(); }));
    QVERIFY(w->waitUntil([&] { return !page.subtitle().isEmpty(); }));
    page.click(button);
    QVERIFY2(w->waitUntil([&] { return w->router().location() == location; }),
             qPrintable(w->router().location()));
  }

  // A channel the user only reads: no calls, no members, its count in the locale's digits.
  void channel_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("members");
    QTest::newRow("en") << u"en"_s << u"1,532 members"_s;
    QTest::newRow("fa") << u"fa"_s << u"۱٬۵۳۲ عضو"_s;
  }

  void channel()
  {
    QFETCH(QString, language);
    QFETCH(QString, members);
    auto w = headerWorld(language);
    Page page(*w, kChannel);
    QVERIFY(w->waitUntil([&] { return page.loaded(); }));
    QCOMPARE(page.subtitle(), members);
    for (const QString& name : {u"chat-profile"_s, u"chatCall"_s, u"chatVideoCall"_s})
      QVERIFY2(!page.shown(name), qPrintable(name));
    QVariantList ids;
    for (const QVariant& e : page.model()->menu())
      ids << e.toMap().value(u"id"_s);
    QVERIFY(!ids.contains(u"members"_s));
    QVERIFY(ids.contains(u"leave"_s));
    QVERIFY(page.model()->tappable());
  }

  void shots_data() { languageThemeRows(); }

  // The bar of each kind of room, over the top of its chat.
  void shots()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    auto w = headerWorld(language, theme);
    QList<QImage> shots;
    for (qint64 room : {kDirect, kGroup, kChannel, kSecret, kBridged, kSaved}) {
      Page page(*w, room, {700, 420});
      QVERIFY(w->waitUntil([&] { return page.loaded() && !page.subtitle().isEmpty(); }));
      const QImage shot = settledGrab(&page.window, 100, 400);
      QVERIFY(!shot.isNull());
      shots << shot.copy(0, 0, shot.width(), int(110 * shot.devicePixelRatio()));
    }
    // Two people typing in the bridged room: their names in the accent colour.
    {
      Page page(*w, kBridged, {700, 420});
      QVERIFY(w->waitUntil([&] { return page.loaded(); }));
      QVERIFY(w->server.waitForWebSocket());
      const bool fa = language == u"fa";
      w->server.sendFrame(profileFrame(2, fa ? u"سارا"_s : u"Sara"_s));
      w->server.sendFrame(profileFrame(3, fa ? u"کیان"_s : u"Kian"_s));
      w->server.sendFrame(typingFrame(kBridged, 2));
      w->server.sendFrame(typingFrame(kBridged, 3));
      QVERIFY(w->waitUntil([&] { return page.subtitle().contains(u"، "_s); }));
      QTest::qWait(400);
      const QImage shot = page.window.grabWindow();
      shots << shot.copy(0, 0, shot.width(), int(110 * shot.devicePixelRatio()));
    }
    keepSheet(shots, 1, u"chat-header-"_s + language + u'-' + enumName(theme));
  }
};

QUOREL_VIEW_TEST_MAIN(TestChatHeaderView)
#include "tst_chat_header_view.moc"
