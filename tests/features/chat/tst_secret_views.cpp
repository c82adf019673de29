// Secret chats on the chat page: the introduction in place of a list of system messages (and
// gone with the first message), the state line and composer as the room's row changes, and two
// accounts of one process playing both sides of a chat against one loopback server with the
// real credential store: one starts it, the other's page accepts it on opening (a failed
// acceptance waits for the next opening), and a message sealed by one opens on the other.
// The introduction is shot in English and Persian, light and dark.

#include "await.h"
#include "base/preferences.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "chat/secret/secret.h"
#include "chat_on_screen.h"
#include "features/chat/qml/chat_view_model.h"
#include "features/chat/sealed_text.h"
#include "features/chat/secret_ui.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "l10n/language.h"
#include "platform/secure_store.h"
#include "secret_chat_rig.h"
#include "shell/qml/app_main.h"
#include "store/db_internal.h"
#include "support/signed_in_window.h"
#include "support/window_store.h"
#include "ui/view_shots.h"

#include <QtTest>

#include <memory>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kMe = SignedInWindow::kMe;
constexpr qint64 kPeer = 43;
constexpr qint64 kRoom = 80;

/// The chat page's view model of `roomId` in `scope`, without a view.
std::unique_ptr<ChatViewModel> openChat(Scope& scope, qint64 roomId)
{
  auto vm = std::make_unique<ChatViewModel>();
  vm->setRoomId(roomId);
  vm->attach(scope);
  return vm;
}

int acceptsOf(const SignedInWindow& w)
{
  int n = 0;
  for (const TestRequest& r : w.server.requestsTo("POST", u"/api/v1/rooms/%1/secret"_s.arg(kRoom)))
    n += r.jsonObject().value("action").toString() == u"accept"_s;
  return n;
}

/// An active secret room with only a system message, whose key is on another of this user's
/// devices.
void otherDeviceRoom(SignedInWindow& w, const QString& name)
{
  w.world.addUser({{"id", 7}, {"username", "omid"}, {"display_name", name}});
  w.world.addRoom({{"id", kRoom},
                   {"type", "secret"},
                   {"name", name},
                   {"peer_id", 7},
                   {"peer_name", name},
                   {"secret", QJsonObject{{"state", "active"},
                                          {"initiator", 7},
                                          {"initiator_device", "omid-phone"},
                                          {"peer", kMe},
                                          {"peer_device", "another-device"}}}});
  w.world.addMessage(kRoom, {{"kind", "system"},
                             {"author_id", 7},
                             {"author_name", name},
                             {"body", "secret_chat_started"}});
}

} // namespace

class TestSecretViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  // The introduction alone, light and dark, in both languages.
  void introShots()
  {
    const QString source = QFINDTESTDATA("SecretIntroSample.qml");
    QVERIFY(!source.isEmpty());
    QList<QImage> shots;
    for (const auto& [theme, language] :
         {std::pair{ThemeChoice::light, u"en"_s}, std::pair{ThemeChoice::light, u"fa"_s},
          std::pair{ThemeChoice::dark, u"en"_s}, std::pair{ThemeChoice::dark, u"fa"_s}}) {
      const QImage shot = test::shootView(source, theme, language);
      QVERIFY(!shot.isNull());
      // The card is dark in both themes: its middle is darker than the page's background
      // around it in the light theme.
      const QColor middle = shot.pixelColor(shot.width() / 2, shot.height() / 2 + 60);
      QVERIFY2(middle.lightness() < 120, qPrintable(middle.name()));
      shots << shot;
    }
    test::keepSheet(shots, 2, u"secret_intro"_s);
  }

  // A secret chat with only system messages shows the introduction in place of the list, with
  // the other person's name; the first real message brings the list back. The page is shot in
  // both languages, light and dark.
  void introOnThePage_data() { languageThemeRows(); }
  void introOnThePage()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    const bool fa = language == u"fa"_s;
    SignedInWindow w({.language = language, .openers = true});
    w.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.theme = theme;
      return p;
    });
    w.server.reply("GET", "/api/v1/rooms/<id>/members", TestResponse::json(200, QJsonArray()));
    otherDeviceRoom(w, fa ? u"امید"_s : u"Omid"_s);
    ChatOnScreen page(w, kRoom, {700, 560});
    QVERIFY(page.root);
    QVERIFY(w.waitUntil([&] { return page.chat() && page.chat()->secretIntro(); }));
    QQuickItem* intro = page.item(u"secretIntro"_s);
    QVERIFY(intro);
    QVERIFY(intro->isVisible());
    QVERIFY(!page.list()->isVisible());
    QCOMPARE(page.item(u"secretIntroHeading"_s)->property("text").toString(),
             fa ? u"یک گفتگوی امن با امید شروع کردید"_s : u"You started a secret chat with Omid"_s);
    const QList<QQuickItem*> points = itemsNamed(page.root, u"secretIntroPoint"_s);
    QCOMPARE(points.size(), 4);
    QCOMPARE(
        points.first()->property("text").toString(),
        fa ? u"رمزنگاری سرتاسری: فقط شما دو نفر می‌توانید بخوانید"_s
           : u"End-to-end encrypted: only the two of you can read it"_s);
    // Centred between the header and the bottom area.
    const QPointF centre = intro->mapToScene(QPointF(intro->width() / 2, intro->height() / 2));
    QVERIFY(qAbs(centre.x() - 350) < 1);
    QVERIFY(intro->width() <= 320);
    // The key is on another device: the other-device line, no composer.
    QCOMPARE(page.chat()->bottom(), u"secret"_s);
    QCOMPARE(page.chat()->secretTextShown(),
             secretTextOf(SecretText::OtherDevice, w.scope.read(languageProvider).s()));
    QTest::qWait(300);
    keepScreenshot(page.window.grabWindow(),
                   u"secret_page_"_s +
                       QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));

    // A message arrives: the list takes its place again.
    QVERIFY(w.server.waitForWebSocket());
    const QJsonObject sent = w.world.pushMessage(
        kRoom, {{"author_id", 7}, {"author_name", "Omid"}, {"body", "e2e1:AAAA"}});
    QVERIFY(w.waitUntil([&] { return page.loaded(sent.value("seq").toInteger()); }));
    QVERIFY(w.waitUntil([&] { return !page.chat()->secretIntro(); }));
    QVERIFY(!intro->isVisible() || !intro->parentItem()->isVisible());
    QVERIFY(page.list()->isVisible());
  }

  // The header's "Self-destruct timer" opens the timer menu as a bottom sheet; the choice
  // reaches the server and the refreshed row checks it the next time.
  void timerFromTheHeader()
  {
    SignedInWindow w({.openers = true});
    w.server.reply("GET", "/api/v1/rooms/<id>/members", TestResponse::json(200, QJsonArray()));
    otherDeviceRoom(w, u"Omid"_s);
    ChatOnScreen page(w, kRoom, {700, 500});
    QVERIFY(w.waitUntil([&] { return page.chat() && page.chat()->hasRoom(); }));
    QQuickItem* header = page.item(u"chatHeader"_s);
    QVERIFY(header);
    const auto openMenu = [&] {
      QMetaObject::invokeMethod(header, "choose", Q_ARG(QVariant, u"secretTimer"_s));
      return w.waitUntil([&] {
        return w.navigator().top() && w.navigator().top()->kind() == NavRoute::Kind::Sheet;
      });
    };
    const auto checked = [&] {
      for (const QVariant& o : w.navigator().top()->properties().value(u"options"_s).toList())
        if (o.toMap().value(u"icon"_s) == u"check"_s)
          return o.toMap().value(u"label"_s).toString();
      return QString();
    };
    QVERIFY(openMenu());
    QCOMPARE(checked(), u"Off"_s);
    QVERIFY(w.navigator().pop(u"30"_s));
    QVERIFY(w.server.waitForRequest("POST", u"/api/v1/rooms/%1/secret"_s.arg(kRoom)));
    const QJsonObject body =
        w.server.requestsTo("POST", u"/api/v1/rooms/%1/secret"_s.arg(kRoom)).first().jsonObject();
    QCOMPARE(body, QJsonObject({{"action", "ttl"}, {"ttl_seconds", 30}}));
    QVERIFY(w.waitUntil([&] {
      const std::optional<db::Room> row = await(w.repo()->db().room(kRoom));
      return row && secretTimerOf(*row) == 30;
    }));
    QVERIFY(w.waitUntil([&] {
      return !w.navigator().top() || w.navigator().top()->kind() != NavRoute::Kind::Sheet;
    }));
    QVERIFY(openMenu());
    QCOMPARE(checked(), u"30 seconds"_s);
    w.navigator().pop();
  }

  // The composer of a secret chat over its sealed messages: an edit of the user's message starts
  // from its opened text, a reply to the other person's shows it in the bar, and a message this
  // device cannot open shows "🔒" there and offers no edit. Shot in both languages, light and
  // dark.
  void composerOverSealedBodies_data() { languageThemeRows(); }
  void composerOverSealedBodies()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    const bool fa = language == u"fa"_s;
    SignedInWindow w({.language = language, .openers = true});
    w.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.theme = theme;
      return p;
    });
    w.server.reply("GET", "/api/v1/rooms/<id>/members", TestResponse::json(200, QJsonArray()));
    const QString name = fa ? u"امید"_s : u"Omid"_s;
    SecretChatRig chat(w, kRoom, name);
    const QString theirs =
        fa ? u"عالی، ساعت **ده** می‌بینمت"_s : u"Great, see you at **ten**"_s;
    const QString mine = fa ? u"برنامه‌ی جمعه آماده است"_s
                            : u"The plans for Friday are ready"_s;
    w.world.addMessage(
        kRoom, {{"author_id", kPeer}, {"author_name", name}, {"body", chat.sealed(theirs)}});
    w.world.addMessage(kRoom,
                       {{"author_id", kMe}, {"author_name", "Sara"}, {"body", chat.sealed(mine)}});
    w.world.addMessage(kRoom, {{"author_id", kPeer},
                               {"author_name", name},
                               {"body", SecretChatRig::foreign(u"sealed elsewhere"_s)}});
    chat.keep();
    ChatOnScreen page(w, kRoom, {520, 640});
    QVERIFY(page.root);
    const auto shown = [&](const QString& item) {
      QQuickItem* i = page.item(item);
      return i && i->isVisible() && i->height() > 0;
    };
    const auto text = [&](const QString& item) {
      QQuickItem* i = page.item(item);
      return i ? i->property("text").toString() : QString();
    };
    QVERIFY(w.waitUntil([&] { return page.loaded(3); }, 8000));
    QVERIFY2(w.waitUntil([&] { return shown(u"composerField"_s); }, 8000),
             qPrintable(page.chat()->bottom() + u' ' + page.chat()->secretTextShown()));
    // The opened bodies are drawn in their bubbles, as wide as their text wants.
    for (const qint64 seq : {1, 2}) {
      QQuickItem* sealed = nullptr;
      QVERIFY(w.waitUntil([&] {
        QQuickItem* bubble = page.bubble(seq);
        sealed = bubble ? ChatOnScreen::visibleNamed(bubble, u"bubbleSealed"_s) : nullptr;
        return sealed && sealed->property("opened").toBool();
      }));
      // Laid out on the window's next polish.
      QVERIFY2(w.waitUntil([&] {
        return sealed->implicitWidth() > 100 && sealed->width() > 100 && sealed->height() > 10;
      }),
               qPrintable(u"%1 × %2"_s.arg(sealed->width()).arg(sealed->height())));
    }
    QList<QImage> shots;
    const auto shoot = [&] {
      QTest::qWait(300);
      shots << page.window.grabWindow();
    };

    // The user's message: the field holds its opened text, as written.
    page.chat()->edit(2);
    QVERIFY(w.waitUntil([&] { return shown(u"replyBar"_s) && text(u"composerField"_s) == mine; }));
    QCOMPARE(text(u"replyBarText"_s), mine);
    shoot();
    page.chat()->clearEdit();
    // The other person's message in the reply bar, as plain text.
    page.chat()->replyTo(1);
    QVERIFY(w.waitUntil([&] {
      return shown(u"replyBar"_s) &&
             text(u"replyBarText"_s) == (fa ? u"عالی، ساعت ده می‌بینمت"_s
                                            : u"Great, see you at ten"_s);
    }));
    shoot();
    // One this device cannot open: a lock, and no edit (it is not the user's to edit anyway).
    page.chat()->replyTo(3);
    QVERIFY(w.waitUntil([&] { return text(u"replyBarText"_s) == u"🔒"_s; }));
    QVERIFY(!text(u"composerField"_s).startsWith(u"e2e1:"_s));
    shoot();
    keepSheet(shots, 3,
              u"secret-composer-"_s +
                  QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
  }

  // Two accounts in one process, on one server: this user (42) starts a secret chat with 43,
  // whose page accepts it on opening. A refused acceptance shows nothing and is not tried again
  // until the chat is opened anew. Both pages follow the row to the composer, and a message
  // sealed by one side opens on the other.
  void twoAccountsEndToEnd()
  {
    // No /me on this server: it would tell both accounts they are the same user.
    SignedInWindow a;
    a.world.addUser({{"id", kPeer}, {"username", "omid"}, {"display_name", "Omid"}});
    a.world.nextSecretRoom = kRoom;
    a.server.reply("GET", "/api/v1/rooms/<id>/members", TestResponse::json(200, QJsonArray()));
    QTemporaryDir bDir;
    auto b = std::make_unique<Scope>();
    SignedInWindow::prepare(*b, bDir.filePath(u"preferences.json"_s), a.base(), {.me = kPeer});
    const auto removeKeys = [&] {
      for (qint64 me : {kMe, kPeer})
        try {
          await(windowStore(a.prefs()).remove(secret::SecretStore::itemKey(a.base(), me, kRoom)));
        } catch (...) {
        }
    };
    struct Finally
    {
      std::function<void()> run;
      ~Finally() { run(); }
    } cleanup{[&] {
      if (b) {
        b->dispose();
        b.reset();
      }
      db::detail::waitForAbandonedWorkers(10'000);
      removeKeys();
    }};
    ChatRepository* repoA = a.repo();
    ChatRepository* repoB = b->read(repositoryProvider).get();
    QVERIFY(repoA && repoB);
    QVERIFY(repoA->secrets()->deviceId() != repoB->secrets()->deviceId());

    // A starts the chat and lands on it: waiting for the other side.
    QObject profilePage;
    await(startSecretChat(&a.scope, &profilePage, kPeer));
    QCOMPARE(a.router().location(), u"/rooms/%1"_s.arg(kRoom));
    // The server opens the chat with a system message.
    a.world.addMessage(kRoom, {{"kind", "system"},
                               {"author_id", kMe},
                               {"author_name", "Sara"},
                               {"body", "secret_chat_started"}});
    auto chatA = openChat(a.scope, kRoom);
    QVERIFY(a.waitUntil([&] { return chatA->hasRoom() && chatA->opened(); }));
    QCOMPARE(chatA->bottom(), u"secret"_s);
    QCOMPARE(chatA->secretTextShown(), u"Waiting for the other person to come online…"_s);
    QVERIFY(a.waitUntil([&] { return chatA->secretIntro(); }));

    // B's first opening is refused: nothing shown, nothing tried again by what follows.
    a.server.once("POST", u"/api/v1/rooms/<id>/secret"_s,
                  TestResponse::error(503, u"unavailable"_s, u"Later"_s));
    await(repoB->refreshRooms());
    auto chatB = openChat(*b, kRoom);
    QVERIFY(a.waitUntil([&] { return acceptsOf(a) == 1; }));
    QVERIFY(a.waitUntil([&] { return chatB->acceptance() && !chatB->acceptance()->inFlight(); }));
    QCOMPARE(chatB->bottom(), u"secret"_s);
    QCOMPARE(chatB->secretTextShown(), u"Waiting for the other person to come online…"_s);
    a.waitUntil([] { return false; }, 400); // rebuilds, key lookups, realtime frames
    QCOMPARE(acceptsOf(a), 1);

    // Opened anew: accepted, once.
    chatB.reset();
    chatB = openChat(*b, kRoom);
    QVERIFY(a.waitUntil([&] { return acceptsOf(a) == 2; }));
    QVERIFY(a.waitUntil([&] { return chatB->bottom() == u"composer"_s; }));
    QCOMPARE(chatB->secretTextShown(), QString());
    // A hears of it from the server: its page shows the composer too.
    QVERIFY(a.waitUntil([&] { return chatA->bottom() == u"composer"_s; }));
    QCOMPARE(acceptsOf(a), 2);

    // A writes; the server only sees the sealed body; B opens it.
    chatA->send(u"سلام Omid, the plans are ready"_s);
    QVERIFY(a.server.waitForRequest("POST", u"/api/v1/rooms/%1/messages"_s.arg(kRoom)));
    const QString posted = a.posted(kRoom).first();
    QVERIFY(posted.startsWith(u"e2e1:"_s));
    QVERIFY(!posted.contains(u"plans"_s));
    std::optional<db::Message> received;
    QVERIFY(a.waitUntil([&] {
      const QList<db::Message> rows = await(repoB->db().messages().select(
          {u"\"room_id\" = %1 AND \"kind\" = 'text'"_s.arg(kRoom), {}, u"\"seq\" ASC"_s}));
      if (!rows.isEmpty())
        received = rows.first();
      return received.has_value();
    }));
    SealedText opened;
    opened.setRepository(repoB);
    opened.show(kRoom, received->body);
    QVERIFY(a.waitUntil([&] { return opened.status() == SealedText::Status::opened; }));
    QCOMPARE(opened.text(), u"سلام Omid, the plans are ready"_s);
    // B's page no longer shows the introduction.
    QVERIFY(a.waitUntil([&] { return !chatB->secretIntro(); }));

    chatA.reset();
    chatB.reset();
  }
};

QUOREL_VIEW_TEST_MAIN(TestSecretViews)
#include "tst_secret_views.moc"
