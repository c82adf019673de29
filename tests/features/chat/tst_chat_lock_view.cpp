// Chat locks on screen: a locked chat shows the gate, the keys typed on it unlock the chat
// against the loopback server (a wrong code shows its error and empties the dots, a hidden
// window forgets the digits typed), hiding the window locks the chat again, and a pending removal
// replaces "Forgot the code?". The gate and the code page are shot in English and Persian, light
// and dark.

#include "await.h"
#include "chat/chat_repository.h"
#include "chat_on_screen.h"
#include "demo_workspace.h"
#include "features/away/away_watch.h"
#include "features/chat/chat_lock.h"
#include "kit/navigator.h"
#include "kit/toasts.h"
#include "lock_book.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"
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

constexpr qint64 kFamily = 58;

std::unique_ptr<SignedInWindow> lockWorld(const QString& language,
                                          ThemeChoice theme = ThemeChoice::light)
{
  auto w = std::make_unique<SignedInWindow>(
      SignedInWindow::Options{.language = language, .openers = true});
  w->scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    return p;
  });
  const bool fa = language == u"fa";
  w->world.addRoom({{"id", kFamily}, {"type", "group"}, {"name", fa ? u"خانواده"_s : u"Family"_s}});
  addSeedMessage(w->world, kFamily, 2, u"Sara"_s, u"Friday, then."_s, u"2024-05-01T10:00:00Z"_s);
  return w;
}

/// A QML view in the window's scope: `body` inside a root that mirrors in Persian.
struct Screen : QmlOnScreen
{
  QQuickItem* root = nullptr;

  Screen(SignedInWindow& w, const QByteArray& body, QSize size)
      : QmlOnScreen(w,
                    "import QtQuick\nimport Quorel.Ui\nimport Quorel.Kit\n"
                    "import Quorel.Features.Chat\n"
                    "Rectangle { color: Theme.tokens.background\n"
                    "  LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true\n" +
                        body + "\n}",
                    size)
      , root(rootItem())
  {}
  QQuickItem* item(const QString& name) const
  {
    for (QQuickItem* i : itemsNamed(root, name))
      if (i->isVisible())
        return i;
    return nullptr;
  }
};

/// Clicks the visible item `name` below `root` in `window`.
void click(QQuickWindow& window, QQuickItem* root, const QString& name)
{
  QQuickItem* target = nullptr;
  for (QQuickItem* i : itemsNamed(root, name))
    if (i->isVisible())
      target = i;
  QVERIFY2(target, qPrintable(name));
  const QPoint at =
      target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
  QTest::mouseClick(&window, Qt::LeftButton, {}, at);
}

/// Types `code` on the pad's keys.
void typeKeys(QQuickWindow& window, QQuickItem* root, const QString& code)
{
  for (const QChar d : code)
    click(window, root, u"pin-"_s + d);
}

PinPadModel* padOf(QQuickItem* root)
{
  const QList<QQuickItem*> pads = itemsNamed(root, u"pinPad"_s);
  return pads.isEmpty() ? nullptr : pads.first()->property("model").value<PinPadModel*>();
}

int filledDots(QQuickItem* root)
{
  PinPadModel* pad = padOf(root);
  return pad ? pad->filled() : -1;
}

} // namespace

class TestChatLockView : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  // The gate in place of the chat, typed on: a wrong code, then the right one opens the chat;
  // hiding the window locks it again.
  void unlockAndRelock()
  {
    auto w = lockWorld(u"en"_s);
    LockBook* book = new LockBook(w->world);
    book->lock(kFamily, u"2580"_s);
    ChatRepository* repo = w->repo();
    QVERIFY(w->waitUntil([&] { return await(repo->db().room(kFamily)).has_value(); }));
    await(repo->refreshLocks());
    ChatOnScreen page(*w, kFamily, {420, 720});
    QVERIFY(w->waitUntil([&] { return page.item(u"chat-lock-gate"_s) != nullptr; }));
    QVERIFY(page.item(u"lockGate"_s));
    QVERIFY(!page.chat());
    QQuickItem* title = nullptr;
    for (QQuickItem* t : itemsNamed(page.root, u"pinTitle"_s))
      title = t;
    QCOMPARE(title->property("text").toString(), u"Enter this chat's code"_s);
    QVERIFY(ChatOnScreen::visibleNamed(page.root, u"chat-lock-forgot"_s));

    typeKeys(page.window, page.root, u"12"_s);
    QCOMPARE(filledDots(page.root), 2);
    click(page.window, page.root, u"pin-"_s); // backspace
    QCOMPARE(filledDots(page.root), 1);
    typeKeys(page.window, page.root, u"111"_s);
    QVERIFY(w->waitUntil([&] { return padOf(page.root)->error() == u"Wrong passcode"_s; }));
    QCOMPARE(filledDots(page.root), 0);
    QCOMPARE(ChatOnScreen::visibleNamed(page.root, u"pinError"_s)->property("text").toString(),
             u"Wrong passcode"_s);

    // Digits typed are forgotten when the window is hidden.
    typeKeys(page.window, page.root, u"25"_s);
    QCOMPARE(padOf(page.root)->error(), QString());
    QCOMPARE(filledDots(page.root), 2);
    page.window.hide();
    QTRY_COMPARE(filledDots(page.root), 0);
    page.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page.window));
    typeKeys(page.window, page.root, u"2580"_s);
    QVERIFY(w->waitUntil([&] { return page.chat() != nullptr; }));
    QVERIFY(!page.item(u"chat-lock-gate"_s));
    QVERIFY(!repo->isLocked(kFamily));

    // The window goes to the background: the chat asks for its code again.
    AwayWatch::instance().watchWindow(&page.window);
    QTest::qWait(20); // the watch has seen the window shown
    page.window.hide();
    QVERIFY(w->waitUntil([&] { return repo->isLocked(kFamily); }));
    page.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page.window));
    QVERIFY(w->waitUntil([&] { return page.item(u"chat-lock-gate"_s) != nullptr; }));
    QVERIFY(!page.chat());
    QCOMPARE(filledDots(page.root), 0);
  }

  // A removal requested from another device: the gate shows when the lock goes and no
  // "Forgot the code?"; the right code still opens the chat and cancels the request.
  void pendingRemoval()
  {
    auto w = lockWorld(u"en"_s);
    LockBook* book = new LockBook(w->world);
    book->lock(kFamily, u"2580"_s);
    ChatRepository* repo = w->repo();
    QVERIFY(w->waitUntil([&] { return await(repo->db().room(kFamily)).has_value(); }));
    await(repo->refreshLocks());
    ChatOnScreen page(*w, kFamily, {420, 720});
    QVERIFY(w->waitUntil([&] { return page.item(u"chat-lock-gate"_s) != nullptr; }));
    QVERIFY(w->server.waitForWebSocket());
    // The server announces the change of locks over the realtime link.
    book->setRemoval(kFamily, QDateTime(QDate(2024, 5, 2), QTime(9, 30)).toUTC());
    QVERIFY(w->waitUntil([&] {
      QQuickItem* s = ChatOnScreen::visibleNamed(page.root, u"pinSubtitle"_s);
      return s && s->property("text").toString().startsWith(u"Removal requested"_s);
    }));
    QVERIFY(!ChatOnScreen::visibleNamed(page.root, u"chat-lock-forgot"_s));
    typeKeys(page.window, page.root, u"2580"_s);
    QVERIFY(w->waitUntil([&] { return page.chat() != nullptr; }));
    QVERIFY(!book->removesAt(kFamily).isValid());
  }

  // The room menu's "Chat lock": a room without a lock is offered a new one; a locked room
  // (opened with its code) gets its options at the more button.
  void fromTheRoomMenu()
  {
    auto w = lockWorld(u"en"_s);
    LockBook* book = new LockBook(w->world);
    ChatRepository* repo = w->repo();
    QVERIFY(w->waitUntil([&] { return await(repo->db().room(kFamily)).has_value(); }));
    await(repo->refreshLocks());
    ChatOnScreen page(*w, kFamily, {700, 600});
    QVERIFY(w->waitUntil([&] { return page.chat() != nullptr; }));
    QQuickItem* header = nullptr;
    QVERIFY(w->waitUntil([&] { return (header = page.item(u"chatHeader"_s)) != nullptr; }));
    const int depth = w->navigator().depth();
    QMetaObject::invokeMethod(header, "choose", Q_ARG(QVariant, u"chatLock"_s));
    NavRoute* top = w->navigator().top();
    QVERIFY(top && top->kind() == NavRoute::Kind::Page);
    QCOMPARE(top->properties().value(u"kind"_s).toString(), u"set"_s);
    top->close();
    QVERIFY(w->waitUntil([&] { return w->navigator().depth() == depth; }));

    book->lock(kFamily, u"2580"_s);
    await(repo->refreshLocks());
    QCOMPARE(await(repo->unlockRoom(kFamily, u"2580"_s)), std::nullopt);
    QVERIFY(w->waitUntil([&] {
      return (header = page.item(u"chatHeader"_s)) != nullptr && page.chat() != nullptr;
    }));
    QMetaObject::invokeMethod(header, "choose", Q_ARG(QVariant, u"chatLock"_s));
    top = w->navigator().top();
    QVERIFY(top && top->kind() == NavRoute::Kind::Menu);
    QQuickItem* more = page.item(u"chatMore"_s);
    QCOMPARE(top->options().value(u"at"_s).toPointF(),
             more->mapToScene(QPointF(0, more->height())));
    top->close();
  }

  // Setting a lock in the window: the page of two steps on the navigator, typed on; the page
  // closes once the server took the code and the toast says so. Its back arrow ends the flow
  // with nothing sent.
  void setInTheWindow()
  {
    auto w = lockWorld(u"en"_s);
    LockBook* book = new LockBook(w->world);
    ChatRepository* repo = w->repo();
    QVERIFY(w->waitUntil([&] { return await(repo->db().room(kFamily)).has_value(); }));
    Screen screen(*w, "NavigatorHost { anchors.fill: parent; initialPage: Component { Item {} } }",
                  {420, 760});
    QVERIFY(screen.root);
    const int depth = w->navigator().depth();

    setChatLock(w->scope, kFamily, screen.root);
    QVERIFY(w->waitUntil([&] { return screen.item(u"pinFlowPage"_s) != nullptr; }));
    QTest::qWait(400); // the page has slid in
    typeKeys(screen.window, screen.root, u"1357"_s);
    QVERIFY(w->waitUntil([&] {
      QQuickItem* t = screen.item(u"pinTitle"_s);
      return t && t->property("text").toString() == u"Enter the code again"_s;
    }));
    typeKeys(screen.window, screen.root, u"1357"_s);
    QVERIFY(w->waitUntil([&] {
      return w->scope.read(toastsProvider).message() ==
             u"Chat locked. It asks for the code on all your devices."_s;
    }));
    QVERIFY(w->waitUntil([&] { return w->navigator().depth() == depth; }));
    QCOMPARE(book->code(kFamily), u"1357"_s);
    QVERIFY(!repo->isLocked(kFamily));

    // Changing it, left halfway with the back arrow.
    const int toasts = w->scope.read(toastsProvider).serial();
    showChatLockOptions(w->scope, kFamily, std::nullopt, screen.root);
    QVERIFY(w->waitUntil([&] { return w->navigator().top()->kind() == NavRoute::Kind::Sheet; }));
    w->navigator().top()->close(u"change"_s);
    QVERIFY(w->waitUntil([&] { return screen.item(u"pinFlowPage"_s) != nullptr; }));
    QTest::qWait(400);
    typeKeys(screen.window, screen.root, u"1357"_s);
    QVERIFY(w->waitUntil([&] {
      QQuickItem* t = screen.item(u"pinTitle"_s);
      return t && t->property("text").toString() == u"Choose a 4-digit code for this chat"_s;
    }));
    const int sent = int(w->server.requests().size());
    QList<QQuickItem*> bars = itemsNamed(screen.root, u"pinFlowPage"_s);
    QVERIFY(!bars.isEmpty());
    // The page bar's back button sits at its leading edge.
    QTest::mouseClick(&screen.window, Qt::LeftButton, {},
                      bars.last()->mapToScene(QPointF(28, 32)).toPoint());
    QVERIFY(w->waitUntil([&] { return w->navigator().depth() == depth; }));
    QTest::qWait(100);
    QCOMPARE(int(w->server.requests().size()), sent);
    QCOMPARE(w->scope.read(toastsProvider).serial(), toasts);
    QCOMPARE(book->code(kFamily), u"1357"_s);
  }

  void shots_data() { languageThemeRows(); }

  // The gate (with an error, and with a pending removal) and the page that sets a lock, at its
  // second step.
  void shots()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    auto w = lockWorld(language, theme);
    LockBook* book = new LockBook(w->world);
    book->lock(kFamily, u"2580"_s);
    ChatRepository* repo = w->repo();
    QVERIFY(w->waitUntil([&] { return await(repo->db().room(kFamily)).has_value(); }));
    await(repo->refreshLocks());
    const bool fa = language == u"fa";
    QList<QImage> shots;
    {
      Screen screen(*w, "ChatLockGate { anchors.fill: parent; room: 58 }", {420, 760});
      QVERIFY(screen.root);
      typeKeys(screen.window, screen.root, u"1111"_s);
      QVERIFY(w->waitUntil([&] { return !padOf(screen.root)->error().isEmpty(); }));
      typeKeys(screen.window, screen.root, u"25"_s);
      // The error stays until the next digit; the shot shows it with two dots after it.
      QCOMPARE(padOf(screen.root)->error(), QString());
      shots << screen.window.grabWindow();
    }
    {
      Screen screen(*w, "ChatLockGate { anchors.fill: parent; room: 58 }", {420, 760});
      typeKeys(screen.window, screen.root, u"1111"_s);
      QVERIFY(w->waitUntil([&] { return !padOf(screen.root)->error().isEmpty(); }));
      QTest::qWait(200);
      shots << screen.window.grabWindow();
    }
    {
      book->setRemoval(kFamily, QDateTime(QDate(2024, 5, 2), QTime(9, 30)).toUTC());
      await(repo->refreshLocks());
      Screen screen(*w, "ChatLockGate { anchors.fill: parent; room: 58 }", {420, 760});
      QVERIFY(w->waitUntil([&] { return screen.item(u"pinSubtitle"_s) != nullptr; }));
      QTest::qWait(200);
      shots << screen.window.grabWindow();
    }
    {
      // The page that sets a lock, on the window's navigator, at its second step.
      Screen screen(*w,
                    "NavigatorHost { anchors.fill: parent; initialPage: Component { Item {} } }",
                    {420, 760});
      QVERIFY(screen.root);
      setChatLock(w->scope, kFamily, screen.root);
      QVERIFY(w->waitUntil([&] { return screen.item(u"pinFlowPage"_s) != nullptr; }));
      QTest::qWait(400);
      typeKeys(screen.window, screen.root, u"1357"_s);
      QVERIFY(w->waitUntil([&] {
        QQuickItem* t = screen.item(u"pinTitle"_s);
        return t && t->property("text").toString() ==
                        (fa ? u"رمز را دوباره وارد کنید"_s : u"Enter the code again"_s);
      }));
      typeKeys(screen.window, screen.root, u"24"_s);
      QTest::qWait(200);
      shots << screen.window.grabWindow();
      w->navigator().top()->close();
    }
    // A low window: the pad scrolls instead of being cut.
    {
      Screen screen(*w, "PinFlowPage { anchors.fill: parent; kind: \"change\"; room: 58 }",
                    {420, 420});
      QQuickItem* pad = screen.item(u"pinPad"_s);
      QVERIFY(pad && pad->property("interactive").toBool());
    }
    for (const QImage& shot : shots)
      QVERIFY(!shot.isNull());
    keepSheet(shots, 4, u"chat-lock-"_s + language + u'-' + enumName(theme));
  }
};

QUOREL_VIEW_TEST_MAIN(TestChatLockView)
#include "tst_chat_lock_view.moc"
