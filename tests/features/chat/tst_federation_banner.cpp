// The federation banner on screen against the loopback server: the state read at once and again
// on the window's clock (after a room that is not shared, after a failed read, never twice at
// once), Accept and Block pressed (busy, the answer posted, the room refreshed, the toast, the
// state read again), a cancelled Block, a failed answer, another room; its place on the chat
// page; and sheets of its cases in English and Persian, light and dark, kept to look at.

#include "await.h"
#include "base/preferences.h"
#include "base/qml_scope.h"
#include "chat_view_on_screen.h"
#include "features/chat/qml/chat_view_model.h"
#include "features/chat/qml/federation_banner_model.h"
#include "kit/navigator.h"
#include "kit/toasts.h"
#include "shell/qml/app_main.h"
#include "support/signed_in_window.h"
#include "ui/view_shots.h"

#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kGroup = 40;
constexpr qint64 kPerson = 41;

const QString kRequestText = u"A message from someone at chat.parsian.example. Reply or accept "
                             u"to continue, or block them."_s;
const QString kSharedText = u"Shared with another organisation: Parsian Bank، "
                            u"chat.parsian.example"_s;

/// `qml` (inside a mirrored root of the theme's background) shown in a window of `w`'s scope.
struct Shown : ChatViewOnScreen
{
  using ChatViewOnScreen::ChatViewOnScreen;

  FederationBannerModel* model(int index = 0) const
  {
    QQuickItem* banner = item(u"federationBanner"_s, index);
    return banner ? banner->property("model").value<FederationBannerModel*>() : nullptr;
  }
  QString text(int index = 0) const
  {
    QQuickItem* line = item(u"federationText"_s, index);
    return line && line->isVisible() ? line->property("text").toString() : QString();
  }
};

QByteArray bannerOf(qint64 room)
{
  return "FederationBanner { width: parent.width; roomId: " + QByteArray::number(room) + " }";
}

/// The state reads of `room` so far.
int reads(SignedInWindow& w, qint64 room)
{
  return int(w.server.requestsTo("GET", u"/api/v1/rooms/%1/federation"_s.arg(room)).size());
}

/// A group shared with two servers (one down) and a direct chat with a person of another
/// organisation who wrote first.
void seed(SignedInWindow& w)
{
  w.world.addRoom({{"id", kGroup}, {"type", "group"}, {"name", "Joint project"}});
  w.world.addRoom({{"id", kPerson}, {"type", "dm"}, {"name", "Arash"}, {"peer_name", "Arash"}});
  w.world.setFederation(
      kPerson, {{"shared", true},
                {"servers", QJsonArray{QJsonObject{{"name", "Parsian Bank"}, {"online", true}}}},
                {"host", "chat.parsian.example"},
                {"request", true}});
}

NavRoute* dialogOnTop(SignedInWindow& w)
{
  NavRoute* top = w.navigator().top();
  return top && top->kind() == NavRoute::Kind::Dialog ? top : nullptr;
}

} // namespace

class TestFederationBanner : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  // Read at once; read again on every tick of the clock whatever the last read brought: a room
  // that was not shared, a failed read (which keeps what is shown).
  void readsAtOnceAndOnTheClock()
  {
    SignedInWindow w({.openers = true});
    seed(w);
    Shown shown(w, bannerOf(kGroup), QSize(420, 200));
    FederationBannerModel* model = shown.model();
    QVERIFY(model);
    QVERIFY(w.waitUntil([&] { return model->info().has_value(); }));
    QCOMPARE(reads(w, kGroup), 1);
    QVERIFY(!model->shown());
    QVERIFY(!shown.item(u"federationBanner"_s)->isVisible());
    QCOMPARE(shown.item(u"federationBanner"_s)->implicitHeight(), 0.0);

    // The room becomes shared: the next tick shows it.
    w.world.setFederation(
        kGroup,
        {{"shared", true},
         {"servers", QJsonArray{QJsonObject{{"name", "Parsian Bank"}, {"online", true}},
                                QJsonObject{{"name", "Tehran Office"}, {"online", true}}}}});
    w.clock->advance(FederationBannerModel::kRereadMs - 1);
    QTest::qWait(100);
    QCOMPARE(reads(w, kGroup), 1);
    w.clock->advance(1);
    QVERIFY(w.waitUntil([&] { return model->shown(); }));
    QCOMPARE(reads(w, kGroup), 2);
    QCOMPARE(shown.text(), u"Shared with another organisation: Parsian Bank، Tehran Office"_s);
    QVERIFY(shown.item(u"federationBanner"_s)->isVisible());
    QVERIFY(!shown.item(u"federationButtons"_s)->isVisible());

    // A failed read keeps the line; the next tick tries again and takes the news.
    const int failing = w.server.reply("GET", u"/api/v1/rooms/%1/federation"_s.arg(kGroup),
                                       TestResponse::error(500, u"oops"_s, u"Oops"_s));
    w.clock->advance(FederationBannerModel::kRereadMs);
    QVERIFY(w.waitUntil([&] { return reads(w, kGroup) == 3 && !model->reading(); }));
    QCOMPARE(shown.text(), u"Shared with another organisation: Parsian Bank، Tehran Office"_s);
    w.server.removeRoute(failing);
    w.world.setFederation(
        kGroup,
        {{"shared", true},
         {"servers", QJsonArray{QJsonObject{{"name", "Parsian Bank"}, {"online", true}},
                                QJsonObject{{"name", "Tehran Office"}, {"online", false}}}}});
    w.clock->advance(FederationBannerModel::kRereadMs);
    QVERIFY(w.waitUntil([&] { return model->kind() == u"unreachable"_s; }));
    QCOMPARE(reads(w, kGroup), 4);
    QCOMPARE(shown.text(), u"Tehran Office cannot be reached right now. Your messages are kept "
                           u"and sent by themselves when it is back."_s);
    QCOMPARE(model->tone(), u"warning"_s);
    QCOMPARE(shown.item(u"federationBox"_s)->property("color").value<QColor>(),
             QColor(0xFF, 0xF4, 0xE0));
  }

  // A tick while a read is still out asks nothing more.
  void aTickDuringARead()
  {
    SignedInWindow w({.openers = true});
    seed(w);
    bool release = false;
    w.server.reply(
        "GET", u"/api/v1/rooms/%1/federation"_s.arg(kPerson),
        TestResponse::json(200, w.world.federation(kPerson)).heldUntil([&] { return release; }));
    Shown shown(w, bannerOf(kPerson), QSize(420, 200));
    FederationBannerModel* model = shown.model();
    QVERIFY(model);
    QVERIFY(w.server.waitForRequest("GET", u"/api/v1/rooms/%1/federation"_s.arg(kPerson)));
    QVERIFY(model->reading());
    QVERIFY(!model->shown());
    // (Less than the client's receive time-out on the same clock.)
    w.clock->advance(FederationBannerModel::kRereadMs + 1000);
    QTest::qWait(150);
    QCOMPARE(reads(w, kPerson), 1);
    release = true;
    QVERIFY(w.waitUntil([&] { return model->shown(); }));
    QCOMPARE(shown.text(), kRequestText);
    w.clock->advance(FederationBannerModel::kRereadMs - 1000);
    QVERIFY(w.waitUntil([&] { return reads(w, kPerson) == 2; }));
  }

  // Accept: both buttons wait while it runs; the answer is posted, the room's row refreshed,
  // "Accepted" toasted and the state read again, which no longer asks.
  void accept()
  {
    SignedInWindow w({.openers = true});
    seed(w);
    Shown shown(w, bannerOf(kPerson), QSize(420, 200));
    FederationBannerModel* model = shown.model();
    QVERIFY(model);
    QVERIFY(w.waitUntil([&] { return model->buttons(); }));
    QCOMPARE(shown.text(), kRequestText);
    QQuickItem* acceptButton = shown.item(u"federationAccept"_s);
    QQuickItem* blockButton = shown.item(u"federationBlock"_s);
    QVERIFY(acceptButton && blockButton);
    QVERIFY(acceptButton->isVisible() && acceptButton->isEnabled() && blockButton->isEnabled());
    // The two buttons share the row equally.
    QCOMPARE(acceptButton->width(), blockButton->width());

    bool release = false;
    w.server.route(
        "POST", u"/api/v1/rooms/%1/federation/accept"_s.arg(kPerson), [&](const TestRequest&) {
          w.world.setFederation(
              kPerson,
              {{"shared", true},
               {"servers", QJsonArray{QJsonObject{{"name", "Parsian Bank"}, {"online", true}}}},
               {"host", "chat.parsian.example"}});
          return TestResponse::json(200, QJsonObject{{"ok", true}}).heldUntil([&] {
            return release;
          });
        });
    w.server.clearRequests();
    shown.click(acceptButton);
    QVERIFY(w.server.waitForRequest("POST", u"/api/v1/rooms/%1/federation/accept"_s.arg(kPerson)));
    QVERIFY(model->busy());
    QVERIFY(!acceptButton->isEnabled());
    QVERIFY(!blockButton->isEnabled());
    // A second press while it runs posts nothing more.
    model->accept();
    release = true;
    QVERIFY(w.waitUntil([&] { return model->kind() == u"shared"_s; }));
    QCOMPARE(shown.text(), kSharedText);
    QVERIFY(!shown.item(u"federationButtons"_s)->isVisible());
    QVERIFY(!model->busy());
    QCOMPARE(w.scope.read(toastsProvider).message(), u"Accepted"_s);
    QCOMPARE(
        w.server.requestsTo("POST", u"/api/v1/rooms/%1/federation/accept"_s.arg(kPerson)).size(),
        1);
    // The answer went without a body, then the room's row was read, then the state.
    QStringList order;
    for (const TestRequest& r : w.server.requests()) {
      if (r.path.startsWith(u"/api/v1/rooms/%1"_s.arg(kPerson)))
        order << QString::fromLatin1(r.method) + u' ' + r.path;
      if (r.method == "POST")
        QVERIFY(r.body.isEmpty());
    }
    QCOMPARE(order, (QStringList{u"POST /api/v1/rooms/41/federation/accept"_s,
                                 u"GET /api/v1/rooms/41"_s, u"GET /api/v1/rooms/41/federation"_s}));
  }

  // Block asks first: a cancelled question sends nothing and leaves the buttons as they were;
  // a confirmed one blocks, toasts "Blocked" and the sharing shows as ended.
  void block_data()
  {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << u"en"_s;
    QTest::newRow("fa") << u"fa"_s;
  }

  void block()
  {
    QFETCH(QString, language);
    const bool fa = language == u"fa";
    SignedInWindow w({.language = language, .openers = true});
    seed(w);
    Shown shown(w, bannerOf(kPerson), QSize(420, 200));
    FederationBannerModel* model = shown.model();
    QVERIFY(model);
    QVERIFY(w.waitUntil([&] { return model->buttons(); }));
    QQuickItem* blockButton = shown.item(u"federationBlock"_s);
    QCOMPARE(blockButton->property("text").toString(), fa ? u"مسدود کردن"_s : u"Block"_s);
    QCOMPARE(shown.item(u"federationAccept"_s)->property("text").toString(),
             fa ? u"پذیرفتن"_s : u"Accept"_s);

    shown.click(blockButton);
    QVERIFY(w.waitUntil([&] { return dialogOnTop(w) != nullptr; }));
    NavRoute* dialog = dialogOnTop(w);
    QCOMPARE(
        dialog->value(u"message"_s).toString(),
        fa ? u"این فرد مسدود شود؟ دیگر نمی‌تواند به شما پیام بدهد یا دعوتتان کند."_s
           : u"Block this person? They will not be able to write to you or invite you "
             u"again."_s);
    QCOMPARE(dialog->value(u"confirmText"_s).toString(), fa ? u"مسدود کردن"_s : u"Block"_s);
    QVERIFY(dialog->value(u"danger"_s).toBool());
    dialog->close(false);
    QTest::qWait(200);
    QVERIFY(w.world.federationActions(kPerson).isEmpty());
    QVERIFY(w.server.requestsTo("POST", u"/api/v1/rooms/41/federation/block"_s).isEmpty());
    QVERIFY(!model->busy());
    QVERIFY(blockButton->isEnabled());
    QVERIFY(shown.item(u"federationAccept"_s)->isEnabled());

    shown.click(blockButton);
    QVERIFY(w.waitUntil([&] { return dialogOnTop(w) != nullptr; }));
    dialogOnTop(w)->close(true);
    QVERIFY(w.waitUntil([&] { return model->kind() == u"ended"_s; }));
    QCOMPARE(w.world.federationActions(kPerson), QStringList{u"block"_s});
    QCOMPARE(w.scope.read(toastsProvider).message(), fa ? u"مسدود شد"_s : u"Blocked"_s);
    QVERIFY(!shown.item(u"federationButtons"_s)->isVisible());
    // The refreshed row took the server's read-only.
    QVERIFY(w.waitUntil([&] {
      const std::optional<db::Room> room = await(w.repo()->db().room(kPerson));
      return room && room->readOnly;
    }));
  }

  // A failed answer says so and gives the buttons back; the state is read again.
  void failedAnswer()
  {
    SignedInWindow w({.openers = true});
    seed(w);
    w.server.reply("POST", u"/api/v1/rooms/%1/federation/accept"_s.arg(kPerson),
                   TestResponse::json(502, QJsonObject{{"error", "org_unreachable"}}));
    Shown shown(w, bannerOf(kPerson), QSize(420, 200));
    FederationBannerModel* model = shown.model();
    QVERIFY(model);
    QVERIFY(w.waitUntil([&] { return model->buttons(); }));
    const int before = reads(w, kPerson);
    shown.click(shown.item(u"federationAccept"_s));
    QVERIFY(w.waitUntil(
        [&] { return w.scope.read(toastsProvider).message() == u"Something went wrong"_s; }));
    QVERIFY(w.waitUntil([&] { return reads(w, kPerson) == before + 1 && !model->reading(); }));
    QVERIFY(!model->busy());
    QVERIFY(shown.item(u"federationAccept"_s)->isEnabled());
    QVERIFY(shown.item(u"federationBlock"_s)->isEnabled());
    QCOMPARE(shown.text(), kRequestText);
    // Nothing was refreshed.
    QVERIFY(w.server.requestsTo("GET", u"/api/v1/rooms/41"_s).isEmpty());
  }

  // Another room hides what the last one showed and reads the new one's state.
  void anotherRoom()
  {
    SignedInWindow w({.openers = true});
    seed(w);
    bool release = false;
    w.server.reply(
        "GET", u"/api/v1/rooms/%1/federation"_s.arg(kGroup),
        TestResponse::json(200, QJsonObject{{"shared", true}, {"ended", true}}).heldUntil([&] {
          return release;
        }));
    Shown shown(w, bannerOf(kPerson), QSize(420, 200));
    FederationBannerModel* model = shown.model();
    QVERIFY(model);
    QVERIFY(w.waitUntil([&] { return model->shown(); }));
    shown.item(u"federationBanner"_s)->setProperty("roomId", int(kGroup));
    QVERIFY(!model->shown());
    QVERIFY(!model->info().has_value());
    QVERIFY(w.server.waitForRequest("GET", u"/api/v1/rooms/%1/federation"_s.arg(kGroup)));
    release = true;
    QVERIFY(w.waitUntil([&] { return model->kind() == u"ended"_s; }));
  }

  // On the chat page the banner stands under the header, in direct chats, groups and channels
  // only.
  void onTheChatPage_data()
  {
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("placed");
    QTest::newRow("dm") << u"dm"_s << true;
    QTest::newRow("group") << u"group"_s << true;
    QTest::newRow("channel") << u"channel"_s << true;
    QTest::newRow("saved") << u"saved"_s << false;
    QTest::newRow("secret") << u"secret"_s << false;
  }

  void onTheChatPage()
  {
    QFETCH(QString, type);
    QFETCH(bool, placed);
    SignedInWindow w({.openers = true});
    w.world.addRoom({{"id", 50}, {"type", type}, {"name", "Shared"}, {"peer_name", "Arash"}});
    w.world.addMessage(50, {{"author_id", 2}, {"author_name", "Arash"}, {"body", "Hello"}});
    w.world.setFederation(50, {{"shared", true}, {"host", "chat.parsian.example"}});
    Shown shown(w, "ChatScreen { anchors.fill: parent; roomId: 50 }", QSize(700, 500));
    ChatViewModel* chat = nullptr;
    QVERIFY(w.waitUntil([&] {
      QQuickItem* view = shown.item(u"chatView"_s);
      chat = view ? view->property("chat").value<ChatViewModel*>() : nullptr;
      return chat && chat->opened() && chat->hasRoom();
    }));
    if (!placed) {
      QTest::qWait(200);
      QVERIFY(!shown.item(u"federationBanner"_s));
      QVERIFY(w.server.requestsTo("GET", u"/api/v1/rooms/50/federation"_s).isEmpty());
      return;
    }
    QVERIFY(w.waitUntil([&] {
      QQuickItem* banner = shown.item(u"federationBanner"_s);
      return banner && banner->isVisible() && banner->height() > 0;
    }));
    QQuickItem* header = shown.item(u"chatHeader"_s);
    QQuickItem* banner = shown.item(u"federationBanner"_s);
    const qreal headerBottom = header->mapToScene(QPointF(0, header->height())).y();
    // (The column places it at its next polish.)
    QVERIFY2(w.waitUntil([&] { return banner->mapToScene(QPointF(0, 0)).y() == headerBottom; }),
             qPrintable(u"banner at %1, header ends at %2"_s.arg(banner->mapToScene({}).y())
                            .arg(headerBottom)));
    // The list is inset by the header stack with the banner in it.
    QVERIFY(w.waitUntil([&] { return chat->headerHeight() >= headerBottom + banner->height(); }));
    QCOMPARE(shown.text(), u"Shared with another organisation: chat.parsian.example"_s);
  }

  // Every case of the banner, and the chat page with one, kept for a person to look at.
  void sheets_data() { languageThemeRows(); }

  void sheets()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    SignedInWindow w({.language = language, .openers = true});
    w.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.theme = theme;
      return p;
    });
    const QJsonObject bank{{"name", "Parsian Bank"}, {"online", true}};
    const QJsonObject office{{"name", "Tehran Office"}, {"online", false}};
    const QList<QJsonObject> states{
        {{"shared", true},
         {"servers", QJsonArray{bank, QJsonObject{{"name", "Tehran Office"}, {"online", true}}}},
         {"host", "chat.karaj.example"}},
        {{"shared", true}, {"servers", QJsonArray{bank, office}}},
        {{"shared", true},
         {"servers", QJsonArray{bank}},
         {"host", "chat.parsian.example"},
         {"request", true}},
        {{"shared", true},
         {"servers", QJsonArray{bank, office}},
         {"host", "chat.parsian.example"},
         {"request", true}},
        {{"shared", true}, {"servers", QJsonArray{bank}}, {"ended", true}, {"request", true}},
    };
    QByteArray column = "Column { width: parent.width; y: 8\n";
    for (int i = 0; i < states.size(); ++i) {
      const qint64 room = 60 + i;
      w.world.addRoom({{"id", room}, {"type", "group"}});
      w.world.setFederation(room, states.at(i));
      column += "  " + bannerOf(room) + "\n";
    }
    column += "}";
    Shown banners(w, column, QSize(440, 620));
    QVERIFY(banners.root());
    QVERIFY(w.waitUntil([&] {
      for (int i = 0; i < states.size(); ++i) {
        if (!banners.model(i) || !banners.model(i)->shown())
          return false;
      }
      return true;
    }));
    // The ended line shows no buttons though the request is still there.
    QCOMPARE(banners.model(4)->kind(), u"ended"_s);
    QVERIFY(!banners.item(u"federationButtons"_s, 4)->isVisible());
    QVERIFY(banners.item(u"federationButtons"_s, 3)->isVisible());
    QTest::qWait(300);
    QList<QImage> shots{banners.window.grabWindow()};

    w.world.addRoom({{"id", 70}, {"type", "dm"}, {"name", "Arash"}, {"peer_name", "Arash"}});
    w.world.addMessage(70,
                       {{"author_id", 40},
                        {"author_name", "Arash"},
                        {"body", language == u"fa" ? u"سلام، من آرش از بانک پارسیان هستم."_s
                                                   : u"Hello, I am Arash from Parsian Bank."_s}});
    w.world.setFederation(70, states.at(2));
    Shown page(w, "ChatScreen { anchors.fill: parent; roomId: 70 }", QSize(440, 620));
    QVERIFY(w.waitUntil([&] { return page.model() && page.model()->shown(); }));
    QTest::qWait(400);
    shots << page.window.grabWindow();
    for (const QImage& shot : std::as_const(shots))
      QVERIFY(!shot.isNull());
    keepSheet(shots, 2, u"federation-banner-"_s + language + u'-' + enumName(theme));
  }
};

QUOREL_VIEW_TEST_MAIN(TestFederationBanner)
#include "tst_federation_banner.moc"
