// A bot's buttons on screen against the loopback server: plates that share their row in the
// bubbles style and pills as wide as their captions in the compact style, the captions and marks,
// the spinner of a pressed callback that blocks the other buttons until 700 ms after the
// request; the demo's bot chat on the chat page (the keyboard's width under a bubble, a press);
// and sheets of both styles in English and Persian, light and dark, kept to look at.

#include "base/preferences.h"
#include "base/qml_scope.h"
#include "chat_on_screen.h"
#include "demo_workspace.h"
#include "features/chat/inline_keyboard_model.h"
#include "kit/toasts.h"
#include "support/signed_in_window.h"
#include "ui/view_shots.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kRoom = 21;
constexpr qint64 kSeq = 5;

/// A shop bot's message: an invoice (its pay row in front) and a row of every kind.
QString shopMeta(bool fa)
{
  const auto b = [](const char* en, const char* faText, bool persian, QJsonObject rest) {
    rest.insert("text", QString::fromUtf8(persian ? faText : en));
    return rest;
  };
  const QJsonArray rows{
      QJsonArray{b("Yes", "بله", fa, {{"callback_data", "y"}}),
                 b("No", "نه", fa, {{"callback_data", "n"}})},
      QJsonArray{b("Website", "وب‌سایت", fa, {{"url", "https://shop.example"}}),
                 b("Store", "فروشگاه", fa,
                   {{"web_app", QJsonObject{{"url", "https://shop.example/app"}}}}),
                 b("Play", "بازی", fa, {{"callback_game", QJsonObject{}}})},
      QJsonArray{b("Copy the discount code for your next order", "کپی کد تخفیف برای سفارش بعدی", fa,
                   {{"copy_text", QJsonObject{{"text", "SALE-2024"}}}})},
  };
  const QJsonObject meta{
      {"invoice", QJsonObject{{"id", 7}, {"total_amount", 50000}, {"currency", "IRT"}}},
      {"reply_markup", QJsonObject{{"inline_keyboard", rows}}}};
  return QString::fromUtf8(QJsonDocument(meta).toJson(QJsonDocument::Compact));
}

/// Both styles of the shop bot's keyboard, one over the other, in a window of `w`'s scope.
struct Shown
{
  QQmlEngine engine;
  std::unique_ptr<QObject> object;
  QQuickWindow window;

  Shown(SignedInWindow& w, const QString& meta)
  {
    attachScope(&engine, &w.scope);
    engine.addImportPath(u"qrc:/"_s);
    engine.rootContext()->setContextProperty(u"shopMeta"_s, meta);
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import Quorel.Ui
import Quorel.Features.Chat

Rectangle {
    width: 460
    height: 440
    color: Theme.tokens.background

    Column {
        x: 20
        y: 20
        spacing: 24

        InlineKeyboard {
            objectName: "bubbleStyle"
            width: 420
            message: ({ meta: shopMeta, authorId: 9, authorName: "shopbot", seq: 5 })
            roomId: 21
        }
        InlineKeyboard {
            objectName: "compactStyle"
            width: 300
            compact: true
            message: ({ meta: shopMeta, authorId: 9, authorName: "shopbot", seq: 6 })
            roomId: 21
        }
    }
}
)",
                      QUrl());
    object.reset(component.create());
    if (!root()) {
      qWarning().noquote() << component.errorString();
      return;
    }
    window.resize(int(root()->width()), int(root()->height()));
    root()->setParentItem(window.contentItem());
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
  }
  ~Shown()
  {
    if (root())
      root()->setParentItem(nullptr);
    object.reset();
  }

  QQuickItem* root() const { return qobject_cast<QQuickItem*>(object.get()); }
  QQuickItem* keyboard(const QString& style) const
  {
    const QList<QQuickItem*> found = itemsNamed(root(), style);
    return found.isEmpty() ? nullptr : found.constFirst();
  }
  QList<QQuickItem*> buttons(const QString& style) const
  {
    return itemsNamed(keyboard(style), u"keyboardButton"_s);
  }
  InlineKeyboardModel* model(const QString& style) const
  {
    QQuickItem* k = keyboard(style);
    return k ? k->property("model").value<InlineKeyboardModel*>() : nullptr;
  }
  static QString label(QQuickItem* button)
  {
    // While the button spins its caption is kept, unseen, for its size.
    const QList<QQuickItem*> labels = itemsNamed(button, u"keyboardLabel"_s);
    return labels.isEmpty() || !labels.constFirst()->isVisible() ||
                   labels.constFirst()->parentItem()->opacity() == 0
               ? QString()
               : labels.constFirst()->property("text").toString();
  }
  static bool spinning(QQuickItem* button)
  {
    const QList<QQuickItem*> spinners = itemsNamed(button, u"keyboardSpinner"_s);
    return !spinners.isEmpty() && spinners.constFirst()->isVisible();
  }
  void click(QQuickItem* target)
  {
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
  }
};

void seed(SignedInWindow& w)
{
  w.world.addRoom({{"id", kRoom}, {"type", "dm"}, {"name", "Shop"}, {"peer_id", 9}});
}

QString callbackPath(qint64 seq)
{
  return u"/api/v1/rooms/%1/messages/%2/callback"_s.arg(kRoom).arg(seq);
}

} // namespace

class TestInlineKeyboardView : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  // Plates share their row's width with 4-pixel gaps; pills are as wide as their captions; both
  // read the same captions, the pay row first.
  void layout()
  {
    SignedInWindow w({.openers = true});
    seed(w);
    Shown shown(w, shopMeta(false));
    QVERIFY(shown.root());
    const QList<QQuickItem*> plates = shown.buttons(u"bubbleStyle"_s);
    const QList<QQuickItem*> pills = shown.buttons(u"compactStyle"_s);
    QCOMPARE(plates.size(), 7);
    QCOMPARE(pills.size(), 7);
    const QStringList captions{u"Pay 50000 IRT"_s, u"Yes"_s,   u"No"_s,
                               u"Website"_s,       u"Store"_s, u"Play"_s};
    for (int i = 0; i < captions.size(); ++i) {
      QCOMPARE(Shown::label(plates.at(i)), captions.at(i));
      QCOMPARE(Shown::label(pills.at(i)), captions.at(i));
    }
    QCOMPARE(plates.at(0)->width(), 420.0);
    QCOMPARE(plates.at(1)->width(), (420.0 - 4) / 2);
    QCOMPARE(plates.at(3)->width(), (420.0 - 8) / 3);
    QCOMPARE(plates.at(1)->height(), plates.at(0)->height());
    // Rows 4 pixels apart.
    QCOMPARE(plates.at(1)->mapToItem(shown.root(), QPointF()).y() -
                 plates.at(0)->mapToItem(shown.root(), QPointF()).y(),
             plates.at(0)->height() + 4);
    // Pills as wide as their content; the long one is cut to the row.
    QVERIFY(pills.at(1)->width() < pills.at(2)->width() + 20);
    QVERIFY(pills.at(1)->width() < 100);
    QVERIFY(pills.at(6)->width() <= 300);
    // The link arrow and the apps mark follow their captions.
    const auto visibleIcons = [](QQuickItem* button) {
      QStringList names;
      for (QQuickItem* child : button->findChildren<QQuickItem*>())
        if (child->isVisible() && child->property("name").isValid() &&
            !child->property("name").toString().isEmpty() && child->property("variant").isValid())
          names << child->property("name").toString();
      return names;
    };
    QCOMPARE(visibleIcons(plates.at(3)), QStringList{u"north_east"_s});
    QCOMPARE(visibleIcons(plates.at(4)), QStringList{u"apps"_s});
    QCOMPARE(visibleIcons(plates.at(1)), QStringList{});
  }

  // A pressed callback spins in place of its caption and the keyboard takes no taps until
  // 700 ms after the request ended; the other keyboard is not touched.
  void busySpinner()
  {
    SignedInWindow w({.openers = true});
    seed(w);
    Shown shown(w, shopMeta(false));
    QVERIFY(shown.root());
    const QList<QQuickItem*> plates = shown.buttons(u"bubbleStyle"_s);
    bool release = false;
    w.server.once(
        "POST", callbackPath(kSeq),
        TestResponse::json(200, QJsonObject{{"ok", true}}).heldUntil([&] { return release; }));
    shown.click(plates.at(1));
    QVERIFY(w.server.waitForRequest("POST", callbackPath(kSeq)));
    QVERIFY(Shown::spinning(plates.at(1)));
    QVERIFY(Shown::label(plates.at(1)).isEmpty());
    QVERIFY(!Shown::spinning(plates.at(2)));
    QCOMPARE(Shown::label(plates.at(2)), u"No"_s);
    // Other taps do nothing meanwhile.
    shown.click(plates.at(2));
    shown.click(plates.at(5));
    QTest::qWait(100);
    QCOMPARE(w.server.requestsTo("POST", callbackPath(kSeq)).size(), 1);
    QCOMPARE(w.server.requestsTo("POST", callbackPath(kSeq)).constFirst().jsonObject(),
             (QJsonObject{{"data", "y"}}));
    // The compact keyboard of another message is idle.
    QVERIFY(!shown.model(u"compactStyle"_s)->pressing());

    keepScreenshot(shown.window.grabWindow(), u"chat-inline-keyboard-busy"_s);

    release = true;
    QVERIFY(w.waitUntil(
        [&] { return w.clock->msUntilNextTimer() == InlineKeyboardModel::kBusyClearMs; }));
    QVERIFY(Shown::spinning(plates.at(1)));
    w.clock->advance(InlineKeyboardModel::kBusyClearMs);
    QVERIFY(w.waitUntil([&] { return !Shown::spinning(plates.at(1)); }));
    QCOMPARE(Shown::label(plates.at(1)), u"Yes"_s);
    // A game pill spins while its press runs.
    const QList<QQuickItem*> pills = shown.buttons(u"compactStyle"_s);
    shown.click(pills.at(5));
    QVERIFY(w.waitUntil([&] { return w.server.requestsTo("POST", callbackPath(6)).size() == 1; }));
    QCOMPARE(w.server.requestsTo("POST", callbackPath(6)).constFirst().jsonObject(),
             (QJsonObject{{"game", true}}));
    QVERIFY(Shown::spinning(pills.at(5)));
  }

  // The demo's bot chat on the chat page: under a bubble the keyboard is 220 to 420 wide, under
  // a flat row its pills wrap; a press posts the button's data for its message.
  void onTheChatPage_data()
  {
    QTest::addColumn<MessageStyle>("style");
    QTest::newRow("bubbles") << MessageStyle::bubbles;
    QTest::newRow("compact") << MessageStyle::compact;
  }
  void onTheChatPage()
  {
    QFETCH(MessageStyle, style);
    SignedInWindow w({.openers = true});
    installBotButtons(w.world);
    w.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.messageStyle = style;
      return p;
    });
    const qint64 buttons = 1;
    const qint64 bill = 2;
    ChatOnScreen page(w, 53, QSize(900, 900));
    QVERIFY(w.waitUntil([&] { return page.loaded(bill); }));
    QQuickItem* row = nullptr;
    QVERIFY(w.waitUntil([&] { return (row = page.bubble(buttons)) != nullptr; }));
    // Under a bubble the keyboard sits in the row's "bubbleKeyboard" slot; under a flat row it
    // is that item itself.
    const QString name = style == MessageStyle::bubbles ? u"inlineKeyboard"_s : u"bubbleKeyboard"_s;
    QQuickItem* keyboard = ChatOnScreen::visibleNamed(row, name);
    QVERIFY(keyboard);
    QVERIFY(w.waitUntil([&] { return keyboard->height() > 0; }));
    if (style == MessageStyle::bubbles) {
      QVERIFY(keyboard->width() >= 220);
      QVERIFY(keyboard->width() <= 420);
    }
    const QList<QQuickItem*> keys = itemsNamed(keyboard, u"keyboardButton"_s);
    QCOMPARE(keys.size(), 12);
    QQuickItem* payRow = nullptr;
    QVERIFY(w.waitUntil([&] { return (payRow = page.bubble(bill)) != nullptr; }));
    QQuickItem* pay = ChatOnScreen::visibleNamed(payRow, name);
    QVERIFY(pay);
    QCOMPARE(itemsNamed(pay, u"keyboardButton"_s).size(), 1);

    QVERIFY(w.waitUntil([&] { return page.bubble(buttons) != nullptr; }));
    QTest::qWait(300);
    QTest::mouseClick(&page.window, Qt::LeftButton, Qt::NoModifier, page.centreOf(keys.at(1)));
    QVERIFY(w.waitUntil([&] { return w.world.callbacks(53, buttons).size() == 1; }));
    QCOMPARE(w.world.callbacks(53, buttons).constFirst(), (QJsonObject{{"data", "no"}}));
    QVERIFY(Shown::spinning(keys.at(1)));
    // The spinner takes the caption's place: the button keeps its size.
    QCOMPARE(keys.at(1)->height(), keys.at(0)->height());
    QTest::qWait(300); // the spinner fades in
    keepScreenshot(page.window.grabWindow(),
                   u"chat-inline-keyboard-page-"_s + QString::fromLatin1(QTest::currentDataTag()));
  }

  // Sheets of both styles, English and Persian, light and dark.
  void sheets()
  {
    QList<QImage> shots;
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      for (const ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
        SignedInWindow w({.language = language, .openers = true});
        w.scope.read(preferencesProvider).patch([&](Preferences p) {
          p.theme = theme;
          return p;
        });
        seed(w);
        Shown shown(w, shopMeta(language == u"fa"_s));
        QVERIFY(shown.root());
        if (language == u"fa"_s)
          QCOMPARE(Shown::label(shown.buttons(u"bubbleStyle"_s).constFirst()),
                   u"پرداخت ۵۰۰۰۰ IRT"_s);
        QTest::qWait(150);
        shots << shown.window.grabWindow();
      }
    }
    keepSheet(shots, 2, u"chat-inline-keyboard"_s);
  }
};

QUOREL_VIEW_TEST_MAIN(TestInlineKeyboardView)
#include "tst_inline_keyboard_view.moc"
