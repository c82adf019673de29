// The game and contact cards on screen against the loopback server: a game's picture frame only
// with a picture and its score lines in list order; contact cards that share a number make one
// lookup and show the account found (name, picture, "Message"); a tap without an account opens
// the options menu with "Add contact" and "Copy number" only, with one the profile; "Message"
// opens the direct chat; adding says whether the server took the number; copying puts the
// number on the clipboard. The cards inside the chat page's bubbles, and sheets of both in
// English and Persian, light and dark, kept to look at.

#include "base/preferences.h"
#include "base/qml_scope.h"
#include "chat_on_screen.h"
#include "chat_view_on_screen.h"
#include "demo_workspace.h"
#include "features/chat/qml/card_models.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "support/signed_in_window.h"
#include "ui/view_shots.h"

#include <QClipboard>
#include <QGuiApplication>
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

constexpr qint64 kMe = SignedInWindow::kMe;
constexpr qint64 kMina = 30;
constexpr qint64 kCardsRoom = 54;
const QString kMinaPhone = u"+98 912 123 4567"_s;

/// Bubbles holding the cards: a game with a picture and scores, a game without a picture (own
/// colours), two contacts of Mina's number (one without a name), a contact of nobody's number
/// (own colours). Texts in the window's language.
const char* const kCardsPage = R"(
component Bubble: Rectangle {
    default property alias content: holder.data
    property bool own: false
    width: holder.childrenRect.width + 24
    height: holder.childrenRect.height + 20
    radius: 18
    color: own ? Theme.tokens.ownBubble : Theme.tokens.peerBubble
    Item { id: holder; x: 12; y: 10; width: childrenRect.width; height: childrenRect.height }
}
Flow {
    x: 16; y: 16; width: parent.width - 32; spacing: 12
    Bubble {
        GameCard {
            objectName: "gameWithPhoto"; width: natural
            textColour: Theme.tokens.peerBubbleText
            game: ({ title: S.t("Snake", "مار"),
                     description: S.t("Eat the apples, grow longer and never bite your own tail.",
                                      "سیب‌ها را بخورید، بلندتر شوید و هرگز دم خودتان را گاز نگیرید."),
                     photo_url: "/media/games/snake.png" })
            scores: [ { position: 1, name: S.t("Sara", "سارا"), score: 420 },
                      "not an entry",
                      { position: 2, name: S.t("Kian", "کیان"), score: 315 },
                      { position: 5, name: S.t("Omid", "امید"), score: 90 } ]
        }
    }
    Column {
        spacing: 12
        Bubble {
            own: true
            GameCard {
                objectName: "gameWithoutPhoto"; width: natural
                textColour: Theme.tokens.ownBubbleText
                game: ({ title: S.t("Quiz night", "شب مسابقه"),
                         description: S.t("Ten questions, one minute each.", "ده سؤال، هر کدام یک دقیقه.") })
                scores: ({ position: 1, name: "Sara", score: 3 })
            }
        }
        Bubble {
            ContactCard {
                objectName: "minaCard"; width: natural
                textColour: Theme.tokens.peerBubbleText
                contact: ({ first_name: S.t("Mina", "مینا"), last_name: S.t("Karimi", "کریمی"),
                            phone_number: "+98 912 123 4567" })
            }
        }
    }
    Column {
        spacing: 12
        Bubble {
            ContactCard {
                objectName: "minaNumberCard"; width: natural
                textColour: Theme.tokens.peerBubbleText
                contact: ({ phone_number: " +98 912 123 4567 " })
            }
        }
        Bubble {
            own: true
            ContactCard {
                objectName: "aliCard"; width: natural
                textColour: Theme.tokens.ownBubbleText; ownColours: true
                contact: ({ first_name: S.t("Ali", "علی"), last_name: S.t("Rezaei", "رضایی"),
                            phone_number: "+98 935 000 1122" })
            }
        }
    }
}
)";

/// `qml` inside a mirrored root of the theme's background, on screen in `w`'s scope.
struct Shown : ChatViewOnScreen
{
  using ChatViewOnScreen::ChatViewOnScreen;

  /// The item named `name` inside the card named `card`.
  QQuickItem* in(const QString& card, const QString& name) const
  {
    const QList<QQuickItem*> found = itemsNamed(item(card), name);
    return found.isEmpty() ? nullptr : found.first();
  }
  bool shown(const QString& card, const QString& name) const
  {
    QQuickItem* i = in(card, name);
    return i && i->isVisible();
  }
  QString text(const QString& card, const QString& name) const
  {
    QQuickItem* i = in(card, name);
    return i ? i->property("text").toString() : QString();
  }
  ContactCardModel* contact(const QString& card) const
  {
    QQuickItem* c = item(card);
    return c ? c->property("model").value<ContactCardModel*>() : nullptr;
  }
  void click(QQuickItem* target)
  {
    // Rows lay out when the window polishes: positions settle after a frame.
    QTest::qWait(50);
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
  }
  QImage shot()
  {
    QTest::qWait(300); // pictures and animations settle
    return window.grabWindow();
  }
};

/// A window in `language` and `theme` whose server knows Mina's number and draws the game's
/// picture (the demo's cards), and opens direct chats with Mina as room 46.
std::unique_ptr<SignedInWindow> cardsWorld(const QString& language,
                                           ThemeChoice theme = ThemeChoice::light)
{
  auto w = std::make_unique<SignedInWindow>(
      SignedInWindow::Options{.language = language, .openers = true});
  w->scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    return p;
  });
  installHeaderRooms(w->world, kMe, false);
  installDemoCards(w->world, kMe);
  // Mina's chat is room 46 (installHeaderRooms).
  w->server.route("POST", "/api/v1/rooms/dm", [world = &w->world](const TestRequest& r) {
    if (r.jsonObject().value("user_id").toInteger() != kMina)
      return TestResponse::error(403, u"forbidden"_s, u"Not allowed"_s);
    return TestResponse::json(200, world->roomRecord(46));
  });
  return w;
}

/// Lookups of `phone` the server had.
int lookups(SignedInWindow& w, const QString& phone)
{
  int count = 0;
  for (const TestRequest& r : w.server.requestsTo("GET", u"/api/v1/users"_s))
    count += r.query.queryItemValue(u"q"_s, QUrl::FullyDecoded) == phone ? 1 : 0;
  return count;
}

QStringList texts(const QList<QQuickItem*>& items)
{
  QStringList out;
  for (QQuickItem* i : items)
    out << i->property("text").toString();
  return out;
}

NavRoute* menuOnTop(SignedInWindow& w)
{
  NavRoute* top = w.navigator().top();
  return top && top->kind() == NavRoute::Kind::Menu ? top : nullptr;
}

QStringList menuLabels(NavRoute* menu)
{
  QStringList labels;
  for (const QVariant& o : menu->properties().value(u"options"_s).toList())
    labels << o.toMap().value(u"label"_s).toString();
  return labels;
}

QString toastOf(SignedInWindow& w)
{
  return w.scope.read(toastsProvider).message();
}

} // namespace

class TestBubbleCardViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  // The picture frame only with a picture; the scores in the list's order, entries that are no
  // objects left out; scores that are no list are none.
  void game()
  {
    auto w = cardsWorld(u"en"_s);
    Shown page(*w, kCardsPage, {900, 620});
    QVERIFY(page.root());
    QVERIFY(page.shown(u"gameWithPhoto"_s, u"gamePhoto"_s));
    QVERIFY(!page.shown(u"gameWithoutPhoto"_s, u"gamePhoto"_s));
    QCOMPARE(page.in(u"gameWithoutPhoto"_s, u"gamePhoto"_s)->height(), 0.0);
    QCOMPARE(page.text(u"gameWithPhoto"_s, u"gameTitle"_s), u"🎮 Snake"_s);
    QCOMPARE(texts(itemsNamed(page.item(u"gameWithPhoto"_s), u"gameScore"_s)),
             QStringList({u"🥇 Sara · 420"_s, u"🥈 Kian · 315"_s, u"5. Omid · 90"_s}));
    QVERIFY(!page.shown(u"gameWithoutPhoto"_s, u"gameScores"_s));
    // The picture is 16:9 across the card, which takes its widest.
    QQuickItem* card = page.item(u"gameWithPhoto"_s);
    QCOMPARE(card->width(), 360.0);
    QQuickItem* photo = page.in(u"gameWithPhoto"_s, u"gamePhoto"_s);
    QCOMPARE(photo->height(), std::round(360.0 * 9 / 16) + 6);
    const double narrow = page.item(u"gameWithoutPhoto"_s)->width();
    QVERIFY2(narrow >= 200 && narrow <= 360, qPrintable(QString::number(narrow)));
    // The picture came from the server, absolute.
    QVERIFY(w->server.waitForRequest("GET", u"/media/games/snake.png"_s));
  }

  // Two cards of Mina's number make one lookup and both show her account; the number of
  // nobody's shows the card of a number alone.
  void contactLookup()
  {
    auto w = cardsWorld(u"en"_s);
    Shown page(*w, kCardsPage, {900, 620});
    QVERIFY(page.root());
    QVERIFY(w->waitUntil([&] {
      return page.contact(u"minaCard"_s)->answered() &&
             page.contact(u"minaNumberCard"_s)->answered() &&
             page.contact(u"aliCard"_s)->answered();
    }));
    QCOMPARE(lookups(*w, kMinaPhone), 1);
    QCOMPARE(lookups(*w, u"+98 935 000 1122"_s), 1);
    // With a name the contact's; without one the account's display name.
    QCOMPARE(page.text(u"minaCard"_s, u"contactName"_s), u"Mina Karimi"_s);
    QCOMPARE(page.text(u"minaNumberCard"_s, u"contactName"_s), u"Mina"_s);
    QCOMPARE(page.text(u"minaCard"_s, u"contactPhone"_s), u"\u2066+98 912 123 4567\u2069"_s);
    QVERIFY(page.shown(u"minaCard"_s, u"contact-message"_s));
    QVERIFY(page.shown(u"minaCard"_s, u"contact-add"_s));
    QCOMPARE(page.item(u"minaCard"_s)->width(), 260.0);
    // Nobody's number: only "Add contact", and the menu entries of a number alone.
    QCOMPARE(page.text(u"aliCard"_s, u"contactName"_s), u"Ali Rezaei"_s);
    QVERIFY(!page.shown(u"aliCard"_s, u"contact-message"_s));
    QVERIFY(page.shown(u"aliCard"_s, u"contact-add"_s));
    QCOMPARE(page.in(u"aliCard"_s, u"contact-add"_s)->width(), 260.0);
  }

  // A tap on the top row: the menu without an account ("Add contact", "Copy number"), at the
  // tap; copying from it puts the number on the clipboard. With an account: the profile.
  void tapTopRow()
  {
    auto w = cardsWorld(u"en"_s);
    Shown page(*w, kCardsPage, {900, 620});
    QVERIFY(page.root());
    QVERIFY(w->waitUntil([&] {
      return page.contact(u"aliCard"_s)->answered() && page.contact(u"minaCard"_s)->hasAccount();
    }));
    QQuickItem* top = page.in(u"aliCard"_s, u"contactTop"_s);
    page.click(top);
    QVERIFY(w->waitUntil([&] { return menuOnTop(*w) != nullptr; }));
    NavRoute* menu = menuOnTop(*w);
    QCOMPARE(menuLabels(menu), QStringList({u"Add contact"_s, u"Copy number"_s}));
    // At the point tapped (the click lands on whole pixels).
    const QPointF at = menu->options().value(u"at"_s).toPointF();
    QCOMPARE(at, QPointF(top->mapToScene(QPointF(top->width() / 2, top->height() / 2)).toPoint()));
    w->navigator().pop(u"copy"_s);
    QVERIFY(w->waitUntil([&] { return toastOf(*w) == u"Copied to clipboard"_s; }));
    QCOMPARE(QGuiApplication::clipboard()->text(), u"+98 935 000 1122"_s);

    // With an account the profile opens (its page stands in for now).
    const int depth = w->navigator().depth();
    page.click(page.in(u"minaCard"_s, u"contactTop"_s));
    QVERIFY(w->waitUntil([&] { return w->navigator().depth() == depth + 1; }));
    QVERIFY(w->navigator().top()->kind() != NavRoute::Kind::Menu);
    QCOMPARE(w->navigator().top()->properties().value(u"userId"_s).toLongLong(), kMina);
  }

  // A long press opens the menu, with the profile and "Message" when there is an account.
  void longPress()
  {
    auto w = cardsWorld(u"en"_s);
    Shown page(*w, kCardsPage, {900, 620});
    QVERIFY(page.root());
    QVERIFY(w->waitUntil([&] { return page.contact(u"minaCard"_s)->hasAccount(); }));
    QQuickItem* top = page.in(u"minaCard"_s, u"contactTop"_s);
    QTest::qWait(50);
    const QPoint at = top->mapToScene(QPointF(30, 20)).toPoint();
    QTest::mousePress(&page.window, Qt::LeftButton, {}, at);
    QVERIFY(w->waitUntil([&] { return menuOnTop(*w) != nullptr; }, 3000));
    QTest::mouseRelease(&page.window, Qt::LeftButton, {}, at);
    QCOMPARE(menuLabels(menuOnTop(*w)),
             QStringList({u"View profile"_s, u"Message"_s, u"Add contact"_s, u"Copy number"_s}));
    w->navigator().pop();
  }

  // "Message" opens the direct chat with the account; when that fails the card says so and
  // stays where it is.
  void message_data()
  {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("toast");
    QTest::newRow("opened") << 200 << u"/rooms/46"_s << QString();
    QTest::newRow("refused") << 500 << QString() << u"Something went wrong"_s;
  }

  void message()
  {
    QFETCH(int, status);
    QFETCH(QString, location);
    QFETCH(QString, toast);
    auto w = cardsWorld(u"en"_s);
    if (status != 200)
      w->server.reply("POST", "/api/v1/rooms/dm",
                      TestResponse::error(status, u"internal"_s, u"Down"_s));
    Shown page(*w, kCardsPage, {900, 620});
    QVERIFY(page.root());
    const QString before = w->router().location();
    QVERIFY(w->waitUntil([&] { return page.shown(u"minaCard"_s, u"contact-message"_s); }));
    page.click(page.in(u"minaCard"_s, u"contact-message"_s));
    QVERIFY(w->server.waitForRequest("POST", u"/api/v1/rooms/dm"_s));
    const QList<TestRequest> opened = w->server.requestsTo("POST", u"/api/v1/rooms/dm"_s);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().jsonObject().value("user_id").toInteger(), kMina);
    if (!location.isEmpty()) {
      QVERIFY2(w->waitUntil([&] { return w->router().location() == location; }),
               qPrintable(w->router().location()));
    } else {
      QVERIFY2(w->waitUntil([&] { return toastOf(*w) == toast; }), qPrintable(toastOf(*w)));
      QCOMPARE(w->router().location(), before);
    }
  }

  // "Add contact" says "Added to your contacts" only when the server took the number.
  void add_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("toast");
    QTest::newRow("taken") << u"en"_s << false << u"Added to your contacts"_s;
    QTest::newRow("refused") << u"en"_s << true << u"Something went wrong"_s;
    QTest::newRow("taken, Persian") << u"fa"_s << false << u"به مخاطبین شما اضافه شد"_s;
    QTest::newRow("refused, Persian") << u"fa"_s << true << u"مشکلی پیش آمد"_s;
  }

  void add()
  {
    QFETCH(QString, language);
    QFETCH(bool, refused);
    QFETCH(QString, toast);
    auto w = cardsWorld(language);
    w->world.refuseContacts = refused;
    Shown page(*w, kCardsPage, {900, 620});
    QVERIFY(page.root());
    page.click(page.in(u"aliCard"_s, u"contact-add"_s));
    QVERIFY(w->server.waitForRequest("POST", u"/api/v1/contacts"_s));
    QVERIFY2(w->waitUntil([&] { return toastOf(*w) == toast; }), qPrintable(toastOf(*w)));
    const QJsonObject sent =
        w->server.requestsTo("POST", u"/api/v1/contacts"_s).first().jsonObject();
    QCOMPARE(sent.value("phone").toString(), u"+98 935 000 1122"_s);
    QCOMPARE(sent.value("name").toString(), language == u"fa" ? u"علی رضایی"_s : u"Ali Rezaei"_s);
  }

  // Signed out: nobody is looked up, and adding sends nothing and says it went wrong.
  void signedOut()
  {
    SignedInWindow w({.signedIn = false, .openers = true});
    installHeaderRooms(w.world, kMe, false);
    Shown page(w, kCardsPage, {900, 620});
    QVERIFY(page.root());
    QVERIFY(page.contact(u"minaCard"_s)->answered());
    QVERIFY(!page.shown(u"minaCard"_s, u"contact-message"_s));
    page.click(page.in(u"minaCard"_s, u"contact-add"_s));
    QVERIFY(w.waitUntil([&] { return toastOf(w) == u"Something went wrong"_s; }));
    QCOMPARE(w.server.requestsTo("POST", u"/api/v1/contacts"_s).size(), 0);
    QCOMPARE(w.server.requestsTo("GET", u"/api/v1/users"_s).size(), 0);
  }

  // The demo's cards room on the chat page: the bubbles hold the cards in place of their text.
  void inBubbles()
  {
    auto w = cardsWorld(u"en"_s);
    ChatOnScreen page(*w, kCardsRoom, QSize(900, 1000));
    QVERIFY(w->waitUntil([&] { return page.loaded(w->world.lastSeq(kCardsRoom)); }));
    QVERIFY(w->waitUntil([&] {
      return itemsNamed(page.root, u"bubbleGame"_s).size() == 2 &&
             itemsNamed(page.root, u"bubbleContact"_s).size() == 4;
    }));
    for (QQuickItem* game : itemsNamed(page.root, u"bubbleGame"_s))
      QVERIFY(game->width() >= 200 && game->width() <= 360);
    for (QQuickItem* contact : itemsNamed(page.root, u"bubbleContact"_s))
      QCOMPARE(contact->width(), 260.0);
    // The two cards of Mina's number asked once, and both show her account.
    QVERIFY(w->waitUntil([&] { return lookups(*w, u"+98 912 123 4567"_s) == 1; }));
    const auto withAccount = [&] {
      int count = 0;
      for (QQuickItem* card : itemsNamed(page.root, u"bubbleContact"_s))
        count += card->property("model").value<ContactCardModel*>()->hasAccount() ? 1 : 0;
      return count;
    };
    QVERIFY2(w->waitUntil([&] { return withAccount() == 2; }),
             qPrintable(QString::number(withAccount())));
    QCOMPARE(lookups(*w, u"+98 912 123 4567"_s), 1);
    QTest::qWait(300);
    const QImage newest = page.window.grabWindow();
    // The game with its picture, the oldest message.
    const qint64 first = w->world.messages(kCardsRoom).firstKey();
    QVERIFY(w->waitUntil([&] { return page.bubble(first) != nullptr; }));
    QVERIFY(w->waitUntil([&] { return page.rowInView(first); }));
    QTest::qWait(500);
    keepSheet({page.window.grabWindow(), newest}, 2, u"chat-cards-in-bubbles"_s);
  }

  // ---- screenshots ----

  void shots()
  {
    QList<QImage> sheet;
    for (const ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
      for (const QString& language : {u"en"_s, u"fa"_s}) {
        auto w = cardsWorld(language, theme);
        Shown page(*w, kCardsPage, {900, 620});
        QVERIFY(page.root());
        QVERIFY(w->waitUntil([&] {
          return page.contact(u"minaCard"_s)->hasAccount() &&
                 page.contact(u"aliCard"_s)->answered();
        }));
        sheet << page.shot();
      }
    }
    keepSheet(sheet, 2, u"chat-cards"_s);
  }
};

QUOREL_VIEW_TEST_MAIN(TestBubbleCardViews)
#include "tst_bubble_card_views.moc"
