// A walk through the screens a new user tries first, over and over, in the real main window
// signed in to the loopback server's demo workspace (what `make run` serves), with a second
// window open beside it (a room of its own, closed and opened again each round): a chat opened
// from search, the chats list scrolled down and back to its top and a chat opened from it, the
// user's own message forwarded from its menu (the chat picker made, then closed), a poll
// created from "+", "Pizza" searched and opened, Contacts and back, and each folder chip chosen
// in turn ("Calls" among them) before "All" again. In English and Persian, light and dark, 700
// and 1200 pixels wide. Like every test of the views it runs on a display server of its own,
// where each window draws on a render thread of its own, and in the sanitizer build: what the
// windows' items share with their render threads is exercised there. The two windows draw in
// turns (FrameTurns): the software rasteriser of the display server's OpenGL does not bear two
// windows' frames at once.
//
// QUOREL_WALK_ROUNDS sets how many rounds each row walks (2 by default).

#include "account/session_notifier.h"
#include "account/stored_session.h"
#include "await.h"
#include "base/prefs_store.h"
#include "demo_workspace.h"
#include "features/notifications/qml/banner_model.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "main_window.h"
#include "platform/secure_store.h"
#include "shell/qml/app_main.h"
#include "support/frame_gate.h"
#include "test_server.h"
#include "ui/view_shots.h"

#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QThread>
#include <QWheelEvent>
#include <QtTest>

#include <atomic>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kSecondWindowRoom = 3; // "Quorel Team"
constexpr int kWait = 10000;

/// Every item under `root` in the order of the visual tree, `root` included.
QList<QQuickItem*> allItems(QQuickItem* root)
{
  QList<QQuickItem*> found{root};
  for (QQuickItem* child : root->childItems())
    found << allItems(child);
  return found;
}

/// The visible items named `name` in `window` (any name when null), on screen, in the order of
/// the visual tree.
QList<QQuickItem*> shownAll(QQuickWindow* window, const QString& name)
{
  QList<QQuickItem*> found;
  const QRectF screen(QPointF(), QSizeF(window->size()));
  const QList<QQuickItem*> candidates =
      name.isNull() ? allItems(window->contentItem()) : itemsNamed(window->contentItem(), name);
  for (QQuickItem* item : candidates) {
    if (!item->isVisible() || item->width() <= 0 || item->height() <= 0)
      continue;
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    if (screen.contains(box.center()))
      found << item;
  }
  return found;
}

QQuickItem* shown(QQuickWindow* window, const QString& name)
{
  const QList<QQuickItem*> found = shownAll(window, name);
  return found.isEmpty() ? nullptr : found.first();
}

/// Where the render thread of `window` draws: recorded at its next frame.
struct RenderThread
{
  std::atomic<QThread*> thread{nullptr};
  QMetaObject::Connection connection;

  explicit RenderThread(QQuickWindow* window)
  {
    connection = QObject::connect(
        window, &QQuickWindow::beforeRendering, window,
        [this] { thread = QThread::currentThread(); }, Qt::DirectConnection);
    window->update();
  }
  ~RenderThread() { QObject::disconnect(connection); }
};

struct Row
{
  QString language;
  QString theme;
  int width = 700;
};

/// The main window on the demo workspace, signed in as the demo user, and a room's window.
struct Walk
{
  TestServer server;
  QTemporaryDir dir;
  std::shared_ptr<PrefsStore> prefs;
  QString service = u"Quorel walk %1"_s.arg(QCoreApplication::applicationPid());
  FrameTurns turns; // before the windows: it outlasts them
  std::unique_ptr<AppWindow> app;
  std::unique_ptr<AppWindow> second;
  Row row;
  QElapsedTimer clock;

  ~Walk()
  {
    closeSecond();
    app.reset();
    if (!prefs)
      return;
    SecureStore store(prefs, service);
    try {
      await(store.remove(storedSessionKey()));
    } catch (...) {
    }
  }

  bool open(const Row& r)
  {
    row = r;
    clock.start();
    if (!server.listen())
      return false;
    installDemoWorkspace(server);
    prefs = PrefsStore::open(dir.filePath(u"p.json"_s));
    prefs->set(u"language"_s, row.language);
    prefs->set(u"theme"_s, row.theme);
    app = showMainWindow(prefs, service);
    if (!app)
      return false;
    turns.add(app->window());
    FrameGate(app->window()).resize({row.width, 800});
    SessionNotifier& session = app->scope().read(sessionProvider);
    const QString address = server.baseUrl().toString(QUrl::StripTrailingSlash);
    await(session.login(await(session.probe(address)), u"demo"_s, demoPassword()));
    return QTest::qWaitFor([&] { return router().location() == u"/"; }, kWait);
  }

  /// A room's window beside the main one, signed in from the stored session as the host's
  /// extra windows are.
  bool openSecond()
  {
    second = std::make_unique<AppWindow>(
        QStringList{u"multi_window"_s, u"2"_s, u"--quorel-room=%1"_s.arg(kSecondWindowRoom)});
    second->scope().override(sharedPrefsProvider, std::make_unique<SharedPrefs>(prefs));
    second->scope().override(secureStoreProvider, std::make_unique<SecureStore>(prefs, service));
    if (!second->load())
      return false;
    QQuickWindow* w = second->window();
    turns.add(w);
    w->setGeometry(row.width + 20, 0, 480, 700);
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
      return false;
    app->window()->requestActivate();
    (void)QTest::qWaitForWindowActive(app->window());
    return QTest::qWaitFor([&] { return shown(w, u"chatScreen"_s) != nullptr; }, kWait);
  }

  /// The room's window goes, and its render thread with it: its last drawing (the release of
  /// what it drew with) while the main window draws nothing.
  void closeSecond()
  {
    if (second)
      turns.alone(second->window(), [&] { second.reset(); });
  }

  Router& router() { return app->scope().read(routerProvider); }
  Navigator& navigator() { return app->scope().read(rootNavigatorProvider); }
  QQuickWindow* window() { return app->window(); }
  bool wide() const { return row.width >= 750; }

  QQuickItem* item(const QString& name) { return shown(window(), name); }
  bool waitFor(const QString& name) { return waitForItem(name) != nullptr; }
  QQuickItem* waitForItem(const QString& name)
  {
    QQuickItem* found = nullptr;
    (void)QTest::qWaitFor([&] { return (found = item(name)) != nullptr; }, kWait);
    return found;
  }
  bool gone(const QString& name)
  {
    return QTest::qWaitFor([&] { return item(name) == nullptr; }, kWait);
  }

  QPoint centreOf(QQuickItem* target) const
  {
    return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
  }
  void click(QQuickItem* target, Qt::MouseButton button = Qt::LeftButton)
  {
    const QPoint at = centreOf(target);
    clearBannerAt(at);
    QTest::mouseClick(window(), button, Qt::NoModifier, at);
  }
  /// A new message's banner over `at` is closed first, as with its cross: the demo's people
  /// write while the walk goes on.
  void clearBannerAt(QPoint at)
  {
    QQuickItem* card = item(u"messageBanner"_s);
    if (!card || !card->mapRectToScene(QRectF(0, 0, card->width(), card->height())).contains(at))
      return;
    QQuickItem* layer = item(u"layer:MessageNotifier"_s);
    if (auto* banner = layer ? layer->findChild<BannerModel*>() : nullptr)
      banner->close();
    (void)QTest::qWaitFor([&] { return item(u"messageBanner"_s) == nullptr; }, 1000);
  }
  /// Waits for a shown item named `name` that `fits` (any, by default) and clicks it at once:
  /// items are made again as screens change, so none is kept across a wait.
  bool tap(const QString& name, const std::function<bool(QQuickItem*)>& fits = {},
           Qt::MouseButton button = Qt::LeftButton)
  {
    QTest::qWait(30); // rows lay out when the window polishes
    QQuickItem* found = nullptr;
    if (!QTest::qWaitFor(
            [&] {
              for (QQuickItem* i : shownAll(window(), name))
                if (!fits || fits(i))
                  return (found = i) != nullptr;
              return false;
            },
            kWait))
      return false;
    click(found, button);
    return true;
  }
  /// Clicks the chip of folder `id`, the `index`th of the chats list's folder bar, once it lies
  /// whole in the bar's view; until then the bar is scrolled to it, as a user would. Once is not
  /// enough: the bar may still be sliding to the chip chosen before (which carries the chip
  /// out again), and a change of the folders' counts lays the bar out anew.
  bool tapChip(const QString& id, int index)
  {
    QQuickItem* found = nullptr;
    if (!QTest::qWaitFor(
            [&] {
              QQuickItem* bar = item(u"folderBar"_s);
              if (!bar)
                return false;
              // A pixel's slack: the list places chips at fractions of a pixel.
              const QRectF view = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()))
                                      .adjusted(-1, -1, 1, 1);
              for (QQuickItem* chip : shownAll(window(), u"folder-"_s + id))
                if (view.contains(
                        chip->mapRectToScene(QRectF(0, 0, chip->width(), chip->height()))))
                  return (found = chip) != nullptr;
              QMetaObject::invokeMethod(bar, "positionViewAtIndex", Q_ARG(int, index),
                                        Q_ARG(int, 4)); // ListView.Contain
              return false;
            },
            kWait))
      return false;
    click(found);
    return true;
  }
  void wheel(QQuickItem* over, int steps)
  {
    const QPointF at = over->mapToScene(QPointF(over->width() / 2, over->height() / 2));
    for (int i = 0; i < std::abs(steps); ++i) {
      const QPoint delta(0, steps > 0 ? -120 : 120);
      QWheelEvent event(at, window()->mapToGlobal(at), QPoint(), delta, Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      // As a mouse's: stamped with the time, which the list's scrolling speed is measured by.
      event.setTimestamp(quint64(clock.elapsed()) + 1);
      QCoreApplication::sendEvent(window(), &event);
      QTest::qWait(16);
    }
  }
  /// As an input method commits it: one edit of the field, in any script.
  void type(QQuickItem* field, const QString& text)
  {
    field->forceActiveFocus();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(field, &commit);
  }
  NavRoute* top(NavRoute::Kind kind)
  {
    NavRoute* route = navigator().top();
    return route && route->kind() == kind ? route : nullptr;
  }
  bool inChat()
  {
    return QTest::qWaitFor(
        [&] { return router().location().startsWith(u"/rooms/") && item(u"chatScreen"_s); }, kWait);
  }
  /// Back to the chats list from a chat (only the narrow window shows one in its place).
  bool backToList()
  {
    // Asked again while the list does not stay: a page that was closing over the chat may have
    // taken the first Back, or the chat page may still be sliding in when it is looked for.
    for (int attempt = 0; attempt < 3; ++attempt) {
      // A narrow window's chat page goes with its Back.
      if (!wide() && item(u"chatScreen"_s)) {
        QQuickItem* back = nullptr;
        for (QQuickItem* found : itemsNamed(item(u"chatScreen"_s), u"pageBack"_s))
          if (found->isVisible())
            back = found;
        if (back)
          QMetaObject::invokeMethod(back, "back");
        (void)QTest::qWaitFor([&] { return item(u"chatScreen"_s) == nullptr; }, 3000);
      }
      // Search still open (beside the chat in a wide window, back over the list in a narrow
      // one) is closed, as its Back does.
      (void)QTest::qWaitFor(
          [&] {
            if (QQuickItem* tab = item(u"searchTab"_s)) {
              if (auto* search = tab->property("model").value<QObject*>())
                QMetaObject::invokeMethod(search, "close");
              return false;
            }
            QQuickItem* view = item(u"roomsView"_s);
            return view && view->property("count").toInt() > 0 && !navigator().top()->floating();
          },
          kWait / 2);
      QTest::qWait(300); // the list settles
      if (item(u"roomsView"_s) && (wide() || !item(u"chatScreen"_s)))
        return true;
    }
    NavRoute* top = navigator().top();
    qWarning("walk: no chats list at %s (top %s, depth %d, chat page %s)",
             qPrintable(router().location()), top ? qPrintable(top->name()) : "none",
             int(navigator().depth()), item(u"chatScreen"_s) ? "shown" : "gone");
    shot(u"no-list"_s);
    return false;
  }
  void shot(const QString& step)
  {
    keepScreenshot(turns.grab(window()),
                   u"walk-%1-%2-%3-%4"_s.arg(row.language, row.theme).arg(row.width).arg(step));
  }
};

} // namespace

class TestScreensWalk : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase()
  {
    QStandardPaths::setTestModeEnabled(true);
    initApplication();
  }

  void walk_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<int>("width");
    QTest::newRow("en light 700") << u"en"_s << u"light"_s << 700;
    QTest::newRow("fa dark 1200") << u"fa"_s << u"dark"_s << 1200;
    QTest::newRow("fa light 700") << u"fa"_s << u"light"_s << 700;
    QTest::newRow("en dark 1200") << u"en"_s << u"dark"_s << 1200;
  }

  void walk()
  {
    QFETCH(QString, language);
    QFETCH(QString, theme);
    QFETCH(int, width);
    const int rounds = qEnvironmentVariableIsSet("QUOREL_WALK_ROUNDS")
                           ? std::max(1, qEnvironmentVariableIntValue("QUOREL_WALK_ROUNDS"))
                           : 2;
    Walk w;
    QVERIFY(w.open({language, theme, width}));
    // On a display server the window draws on a render thread of its own.
    if (QGuiApplication::platformName() == u"xcb") {
      RenderThread render(w.window());
      QVERIFY(QTest::qWaitFor([&] { return render.thread.load() != nullptr; }, kWait));
      QVERIFY2(render.thread.load() != QThread::currentThread(), "the threaded render loop");
    }
    for (int round = 0; round < rounds; ++round) {
      QVERIFY(w.openSecond());
      chatFromSearch(w, u"Sara"_s);
      if (QTest::currentTestFailed())
        return w.shot(u"failed"_s);
      chatFromTheList(w);
      if (QTest::currentTestFailed())
        return w.shot(u"failed"_s);
      resizeBackAndForth(w);
      if (QTest::currentTestFailed())
        return w.shot(u"failed"_s);
      pollFromPlus(w);
      if (QTest::currentTestFailed())
        return w.shot(u"failed"_s);
      forwardOwnMessage(w);
      if (QTest::currentTestFailed())
        return w.shot(u"failed"_s);
      QVERIFY(w.backToList());
      chatFromSearch(w, u"Pizza"_s);
      if (QTest::currentTestFailed())
        return w.shot(u"failed"_s);
      QVERIFY(w.backToList());
      contactsAndFolders(w);
      if (QTest::currentTestFailed())
        return w.shot(u"failed"_s);
      w.closeSecond();
      QTest::qWait(50);
      if (round == 0)
        w.shot(u"end"_s);
    }
  }

private:
  /// Search from the chats list: `query` typed, its stored chat opened.
  void chatFromSearch(Walk& w, const QString& query)
  {
    // Tapped again while a page that went is still fading out over the list and takes it.
    QQuickItem* field = nullptr;
    for (int attempt = 0; attempt < 3 && !field; ++attempt) {
      QVERIFY2(w.tap(u"searchPill"_s), "the search pill");
      (void)QTest::qWaitFor([&] { return (field = w.item(u"searchInput"_s)) != nullptr; }, 2000);
    }
    QVERIFY2(field, "the search field");
    w.type(field, query);
    const auto found = [&](QQuickItem* r) {
      return r->property("name").toString().contains(query);
    };
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                   const QList<QQuickItem*> rows = shownAll(w.window(), u"searchRow:chat"_s);
                   return std::any_of(rows.cbegin(), rows.cend(), found);
                 },
                 kWait),
             qPrintable(u"a chat found for "_s + query));
    QTest::qWait(200);
    w.shot(u"search-"_s + query);
    QVERIFY(w.tap(u"searchRow:chat"_s, found));
    QVERIFY2(w.inChat(), qPrintable(u"the chat of "_s + query));
    QTest::qWait(300);
    w.shot(u"chat-"_s + query);
  }

  /// The chats list scrolled down and back to its top, then a chat opened from it.
  void chatFromTheList(Walk& w)
  {
    QVERIFY(w.backToList());
    // Looked up again at each use: the list's view is made again as the home screen changes.
    const auto view = [&] { return w.item(u"roomsView"_s); };
    const auto contentY = [&] { return view() ? view()->property("contentY").toReal() : 0.0; };
    const qreal start = contentY();
    QVERIFY(view());
    w.wheel(view(), 12);
    QVERIFY(QTest::qWaitFor([&] { return contentY() > start + 200; }, kWait));
    // Up until the list stops at its top (its search pill may stay under the bar).
    qreal last = contentY();
    for (int i = 0; i < 20; ++i) {
      QVERIFY(view());
      w.wheel(view(), -6);
      QTest::qWait(200);
      if (contentY() == last)
        break;
      last = contentY();
    }
    QVERIFY2(contentY() <= start + 1, qPrintable(u"%1 from %2"_s.arg(contentY()).arg(start)));
    QTest::qWait(300);
    w.shot(u"list-top"_s);
    // A row clear of the list's bar and the tab bar: Viewer's.
    QVERIFY(w.tap(QString(), [&](QQuickItem* t) {
      if (!t->objectName().startsWith(u"roomTile:") || t->property("name").toString() != u"Viewer")
        return false;
      const qreal y = t->mapToScene(QPointF(0, t->height() / 2)).y();
      return y > 110 && y < w.window()->height() - 100;
    }));
    QVERIFY2(w.inChat(), "a chat of the list");
    QTest::qWait(300);
  }

  /// A right click on the user's own message, Forward: the chat picker, then closed.
  void forwardOwnMessage(Walk& w)
  {
    QQuickItem* own = nullptr;
    QTest::qWait(200);
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                   const QList<QQuickItem*> rows = shownAll(w.window(), u"messageRow"_s);
                   for (auto it = rows.crbegin(); it != rows.crend(); ++it)
                     if ((*it)->property("mine").toBool())
                       return (own = *it) != nullptr;
                   return false;
                 },
                 kWait),
             "a message of the user's own");
    // On the bubble: own messages stand at the end side of the row.
    const qreal x = own->width() * (w.row.language == u"fa" ? 0.2 : 0.8);
    QTest::mouseClick(w.window(), Qt::RightButton, Qt::NoModifier,
                      own->mapToScene(QPointF(x, own->height() / 2)).toPoint());
    NavRoute* menu = nullptr;
    QVERIFY2(
        QTest::qWaitFor([&] { return (menu = w.top(NavRoute::Kind::Menu)) != nullptr; }, kWait),
        "the message's menu");
    QTest::qWait(300); // its entrance
    const int depth = w.navigator().depth();
    menu->close(u"forward"_s);
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                   NavRoute* picker = w.navigator().top();
                   return picker && picker->floating() && picker->kind() != NavRoute::Kind::Menu &&
                          w.navigator().depth() >= depth;
                 },
                 kWait),
             "the chat picker");
    QTest::qWait(400);
    w.shot(u"forward"_s);
    w.navigator().pop();
    QVERIFY(QTest::qWaitFor([&] { return !w.navigator().top()->floating(); }, kWait));
    QTest::qWait(400); // the picker's frame fades out, taking presses until it has gone
  }

  /// The window dragged to the other width and back in steps, a chat open: every row lays out
  /// again at each width.
  void resizeBackAndForth(Walk& w)
  {
    QVERIFY(w.inChat());
    const int from = w.row.width;
    const int to = w.wide() ? 700 : 1200;
    const int steps = 6;
    FrameGate gate(w.window());
    for (int i = 1; i <= 2 * steps; ++i) {
      const int k = i <= steps ? i : 2 * steps - i;
      gate.resize({from + (to - from) * k / steps, 800});
      QTest::qWait(40);
    }
    QTRY_COMPARE(w.window()->width(), from);
    QTest::qWait(200);
    QVERIFY2(w.inChat(), "the chat stays open");
  }

  /// "+", Poll, a question and two answers, Create: the poll is sent.
  void pollFromPlus(Walk& w)
  {
    QVERIFY(w.inChat());
    const qsizetype before = w.server.requests().size();
    QVERIFY2(w.tap(u"composerAttach"_s), "the composer's +");
    QVERIFY2(QTest::qWaitFor([&] { return w.navigator().top()->name() == u"attachPanel"; }, kWait),
             "the attachment panel");
    QTest::qWait(300); // its entrance
    const QString label = w.row.language == u"fa" ? u"نظرسنجی"_s : u"Poll"_s;
    QVERIFY2(w.tap(QString(),
                   [&](QQuickItem* tile) {
                     return tile->property("entry").toMap().value(u"label"_s) == label;
                   }),
             "the panel's Poll");
    QVERIFY2(w.waitFor(u"createPollPage"_s), "the poll's page");
    QQuickItem* question = w.waitForItem(u"pollQuestionField"_s);
    QVERIFY(question);
    w.type(question, w.row.language == u"fa" ? u"ناهار کجا؟"_s : u"Lunch where?"_s);
    const QList<QQuickItem*> answers = shownAll(w.window(), u"pollAnswerField"_s);
    QVERIFY2(answers.size() >= 2, "two answers");
    w.type(answers.at(0), u"Pizza"_s);
    w.type(answers.at(1), u"Kebab"_s);
    QTest::qWait(100);
    w.shot(u"poll"_s);
    QVERIFY(w.tap(u"createPoll"_s));
    QVERIFY2(w.gone(u"createPollPage"_s), "the poll's page closes");
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                   const QList<TestRequest> all = w.server.requests();
                   for (qsizetype i = before; i < all.size(); ++i)
                     if (all.at(i).method == "POST" && all.at(i).path.endsWith(u"/polls"))
                       return true;
                   return false;
                 },
                 kWait),
             "the poll is sent");
  }

  /// Contacts and back, then each folder chip in turn and "All" again.
  void contactsAndFolders(Walk& w)
  {
    QVERIFY2(w.tap(u"chats-contacts"_s), "the chats list's Contacts");
    QVERIFY2(w.waitFor(u"contactsPage"_s), "the contacts page");
    QTest::qWait(200);
    w.shot(u"contacts"_s);
    // The page's own Back (the home screen has others).
    QQuickItem* page = w.waitForItem(u"contactsPage"_s);
    QVERIFY(page);
    QQuickItem* back = nullptr;
    for (QQuickItem* bar : itemsNamed(page, u"pageBack"_s))
      if (bar->isVisible())
        back = bar;
    QVERIFY2(back, "the contacts page's Back");
    QMetaObject::invokeMethod(back, "back");
    // A wide window goes back to the chat beside the page and leaves the page in the list's
    // column: the Chats tab brings the list back there.
    if (w.wide() && !QTest::qWaitFor([&] { return w.item(u"folderBar"_s) != nullptr; }, 2000))
      QVERIFY2(w.tap(QString(),
                     [](QQuickItem* tab) {
                       return tab->property("en").toString() == u"Chats" &&
                              tab->property("tab").isValid();
                     }),
               "the Chats tab");
    QVERIFY2(w.waitFor(u"folderBar"_s), "the chats list's folder bar");
    // The pointer leaves the list's Contacts button, whose tooltip would stand over the chips.
    QTest::mouseMove(w.window(), QPoint(w.window()->width() * 3 / 4, w.window()->height() / 2));
    QTest::qWait(600); // the tooltip fades out
    QQuickItem* bar = w.item(u"folderBar"_s);
    QStringList inBar;
    for (const QVariant& folder : bar->property("folders").toList())
      inBar << folder.toMap().value(u"id"_s).toString();
    QVERIFY2(inBar.contains(u"calls"_s), qPrintable(inBar.join(u' ')));
    QStringList ids = inBar;
    ids.removeAll(u"all"_s);
    ids << u"all"_s;
    for (const QString& id : std::as_const(ids)) {
      QVERIFY2(w.tapChip(id, int(inBar.indexOf(id))), qPrintable(u"the chip of "_s + id));
      QVERIFY2(QTest::qWaitFor(
                   [&] {
                     QQuickItem* shownBar = w.item(u"folderBar"_s);
                     return shownBar && shownBar->property("current").toString() == id;
                   },
                   kWait),
               qPrintable(u"the folder "_s + id));
      if (id == u"calls")
        QVERIFY2(w.waitFor(u"callsLoader"_s), "the calls list");
      QTest::qWait(320); // the slide between folders
    }
    w.shot(u"folders"_s);
  }
};

QTEST_MAIN(TestScreensWalk)
#include "tst_screens_walk.moc"
