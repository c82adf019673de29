// The real main window, narrow, signed in to the loopback server's demo workspace: every row of
// the side drawer opens its screen (or the marked placeholder of it) and a placeholder that
// fills the window leads back; the Back of a settings or contacts tab restored at start leaves
// the tab. Back from a chat to an earlier chat shows that chat, Back from the contacts leaves
// the chat that was open, and a chat's side page stays open when the window narrows or
// widens.

#include "account/session_notifier.h"
#include "account/stored_session.h"
#include "await.h"
#include "base/prefs_store.h"
#include "demo_workspace.h"
#include "features/home/screen_names.h"
#include "features/miniapps/apps_tab.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "main_window.h"
#include "platform/secure_store.h"
#include "shell/qml/app_main.h"
#include "support/frame_gate.h"
#include "test_server.h"

#include "ui/screenshot.h"

#include <QScopeGuard>
#include <QStyleHints>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

QQuickItem* shown(QQuickWindow* window, const QString& name)
{
  for (QQuickItem* item : window->findChildren<QQuickItem*>(name)) {
    if (item->isVisible() && item->width() > 0 && item->height() > 0)
      return item;
  }
  return nullptr;
}

/// The visible chat screen of `room` that lies on the window (a page that slid away lies beside
/// it).
QQuickItem* chatOnScreen(QQuickWindow* window, qint64 room)
{
  for (QQuickItem* item : window->findChildren<QQuickItem*>(u"chatScreen"_s)) {
    if (!item->isVisible() || item->width() <= 0 ||
        qint64(item->property("roomId").toDouble()) != room)
      continue;
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    if (box.intersects(QRectF(0, 0, window->width(), window->height())) && box.left() >= 0 &&
        box.left() < window->width() / 2.0)
      return item;
  }
  return nullptr;
}

/// The visible items named `name` that lie on the window.
QList<QQuickItem*> allShown(QQuickWindow* window, const QString& name)
{
  QList<QQuickItem*> out;
  for (QQuickItem* item : window->findChildren<QQuickItem*>(name)) {
    if (!item->isVisible() || item->width() <= 0 || item->height() <= 0)
      continue;
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    if (box.left() >= 0 && box.left() < window->width())
      out.append(item);
  }
  return out;
}

/// The first visible item named `name` in the visual tree (rows of lists hang only there).
QQuickItem* shownInTree(QQuickWindow* window, const QString& name)
{
  QList<QQuickItem*> items{window->contentItem()};
  while (!items.isEmpty()) {
    QQuickItem* item = items.takeFirst();
    if (item->objectName() == name && item->isVisible() && item->width() > 0)
      return item;
    items.append(item->childItems());
  }
  return nullptr;
}

/// Presses the Back of the page that fills the window: its page bar's, or the settings list's
/// title bar's button.
bool pressPageBack(QQuickWindow* window)
{
  if (QQuickItem* bar = shownInTree(window, u"pageBack"_s))
    return QMetaObject::invokeMethod(bar, "back");
  // A stand-in that is the first page of a pane navigator: its page bar's button closes it.
  QList<QQuickItem*> items{window->contentItem()};
  while (!items.isEmpty()) {
    QQuickItem* item = items.takeFirst();
    if (item->isVisible() && item->objectName().startsWith(u"placeholder:"_s)) {
      for (QQuickItem* bar : item->findChildren<QQuickItem*>())
        if (bar->isVisible() && bar->metaObject()->indexOfMethod("goBack()") >= 0)
          return QMetaObject::invokeMethod(bar, "goBack");
    }
    items.append(item->childItems());
  }
  QQuickItem* button = shown(window, u"tab-title-back"_s);
  if (!button)
    return false;
  const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
  QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
  return true;
}

/// Presses the Back of the chat of `room` shown on the window.
bool backFromChat(QQuickWindow* window, qint64 room)
{
  QQuickItem* chat = chatOnScreen(window, room);
  QQuickItem* back = chat ? chat->findChild<QQuickItem*>(u"pageBack"_s) : nullptr;
  return back && QMetaObject::invokeMethod(back, "back");
}

/// The looks a case is seen in: each language in the light and in the dark theme, with the
/// columns "language" and "theme" (and "width" when `widths` are given: each look at each).
void addLooks(const QList<int>& widths = {})
{
  QTest::addColumn<QString>("language");
  QTest::addColumn<QString>("theme");
  if (!widths.isEmpty())
    QTest::addColumn<int>("width");
  for (const QString& language : {u"en"_s, u"fa"_s})
    for (const QString& theme : {u"light"_s, u"dark"_s}) {
      if (widths.isEmpty()) {
        QTest::addRow("%s %s", qPrintable(language), qPrintable(theme)) << language << theme;
        continue;
      }
      for (const int width : widths)
        QTest::addRow("%s %s %d", qPrintable(language), qPrintable(theme), width)
            << language << theme << width;
    }
}

/// The name of a kept screenshot of the running case (its name and data tag).
QString shotName(const QString& what)
{
  return what + u'_' + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_');
}

/// A main window signed in to the demo workspace, narrow unless told otherwise.
struct Narrow
{
  TestServer server;
  QTemporaryDir dir;
  std::shared_ptr<PrefsStore> prefs;
  QString service = u"Quorel home e2e %1"_s.arg(QCoreApplication::applicationPid());
  std::unique_ptr<AppWindow> app;

  bool open(const QString& language, std::optional<int> storedTab = std::nullopt, int width = 420,
            const QString& theme = QString())
  {
    if (!server.listen())
      return false;
    installDemoWorkspace(server);
    prefs = PrefsStore::open(dir.filePath(u"p.json"_s));
    prefs->set(u"language"_s, language);
    // Persian in the dark theme, English in the light one: both are looked at.
    prefs->set(u"theme"_s, !theme.isEmpty() ? theme : language == u"fa" ? u"dark"_s : u"light"_s);
    if (storedTab)
      prefs->set(u"last_tab"_s, *storedTab);
    app = showMainWindow(prefs, service);
    if (!app)
      return false;
    app->window()->resize(width, 760);
    SessionNotifier& session = app->scope().read(sessionProvider);
    const QString address = server.baseUrl().toString(QUrl::StripTrailingSlash);
    // The Apps tab's page comes from the demo workspace too.
    app->scope().override(appsSiteProvider, std::make_unique<QString>(address));
    await(session.login(await(session.probe(address)), u"demo"_s, demoPassword()));
    return true;
  }
  ~Narrow()
  {
    app.reset();
    if (!prefs)
      return;
    SecureStore store(prefs, service);
    try {
      await(store.remove(storedSessionKey()));
    } catch (...) {
    }
  }
  Router& router() { return app->scope().read(routerProvider); }
  QQuickWindow* window() { return app->window(); }
};

/// The visible placeholder of `screen` shows its name in `language` (the chat, the chats list,
/// the contacts and the settings list: they are shown).
bool namesItsScreen(QQuickWindow* window, const QString& screen, const QString& language)
{
  if (screen == u"chat")
    return shown(window, u"chatScreen"_s) != nullptr; // the chat itself, no placeholder
  if (screen == u"chats")
    return shown(window, u"roomsList"_s) != nullptr;
  if (screen == u"contacts")
    return shown(window, u"contactsPage"_s) != nullptr; // the page itself, no placeholder
  if (screen == u"apps")
    return shown(window, u"appsTab"_s) != nullptr; // the Apps page's tab, no placeholder
  if (screen == u"profile") {
    // The own profile itself ("my-profile-<id>"), no placeholder.
    for (QQuickItem* item : window->findChildren<QQuickItem*>())
      if (item->objectName().startsWith(u"my-profile-"_s) && item->isVisible() && item->width() > 0)
        return true;
    return false;
  }
  const home::ScreenName name = home::screenName(screen);
  if (screen == u"settings") {
    // The settings list itself, under its title.
    QQuickItem* list = shown(window, u"settingsTab"_s);
    auto* bar = list ? list->findChild<QQuickItem*>(u"settingsTitleBar"_s) : nullptr;
    return bar && bar->isVisible() &&
           bar->property("title").toString() == (language == u"fa" ? name.fa : name.en);
  }
  if (screen == u"reels") {
    // The short-video grid itself, under its page bar.
    QQuickItem* grid = shownInTree(window, u"explore-tab"_s);
    auto* bar = grid ? grid->findChild<QQuickItem*>(u"pageBack"_s) : nullptr;
    return grid && grid->property("reels").toBool() && bar && bar->isVisible() &&
           bar->property("title").toString() == (language == u"fa" ? name.fa : name.en);
  }
  // The Explore tab's own sections, no placeholder.
  if (screen == u"forYou")
    return shownInTree(window, u"explorePhone"_s) && shownInTree(window, u"foryou-"_s);
  if (screen == u"communities")
    return shownInTree(window, u"explorePhone"_s) && shownInTree(window, u"communities-"_s);
  QQuickItem* placeholder = shownInTree(window, u"placeholder:"_s + screen);
  if (!placeholder)
    return false;
  auto* title = placeholder->findChild<QQuickItem*>(u"placeholderTitle"_s);
  return title && title->property("text").toString() == (language == u"fa" ? name.fa : name.en);
}

/// The animations and timers running under `item`, for a failure's message.
QString runningUnder(QQuickItem* item)
{
  QStringList out;
  QList<QObject*> todo{item};
  QSet<QObject*> seen;
  while (!todo.isEmpty()) {
    QObject* object = todo.takeFirst();
    if (!object || seen.contains(object))
      continue;
    seen.insert(object);
    if (object->property("running").toBool()) {
      QObject* owner = object->parent();
      out << QString::fromLatin1(object->metaObject()->className()) + u" on "_s +
                 (owner ? QString::fromLatin1(owner->metaObject()->className()) + u'(' +
                              owner->objectName() + u')'
                        : u"?"_s);
    }
    todo.append(object->children());
    if (auto* visual = qobject_cast<QQuickItem*>(object))
      for (QQuickItem* child : visual->childItems())
        todo.append(child);
  }
  return out.join(u", "_s);
}

/// The frames `window` draws in `ms` of waiting.
int framesWithin(QQuickWindow* window, int ms)
{
  int frames = 0;
  const QMetaObject::Connection counting =
      QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { ++frames; });
  QTest::qWait(ms);
  QObject::disconnect(counting);
  return frames;
}

} // namespace

class TestHomeEndToEnd : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase()
  {
    QStandardPaths::setTestModeEnabled(true);
    initApplication();
  }

  void drawerRowsOpenTheirScreens_data()
  {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("screen");
    // The screen fills the window and has its own Back.
    QTest::addColumn<bool>("back");
    QTest::newRow("chats") << u"chats"_s << u"en"_s << u"/"_s << u"chats"_s << false;
    QTest::newRow("explore") << u"explore"_s << u"fa"_s << u"/explore"_s << u"forYou"_s << false;
    QTest::newRow("ads") << u"ads"_s << u"en"_s << u"/a"_s << u"ads"_s << false;
    QTest::newRow("businesses") << u"businesses"_s << u"fa"_s << u"/b"_s << u"businesses"_s << true;
    QTest::newRow("communities") << u"communities"_s << u"en"_s << u"/communities"_s
                                 << u"communities"_s << false;
    QTest::newRow("short videos") << u"reels"_s << u"en"_s << u"/reels"_s << u"reels"_s << true;
    QTest::newRow("apps") << u"apps"_s << u"fa"_s << u"/apps"_s << u"apps"_s << false;
    QTest::newRow("contacts") << u"contacts"_s << u"en"_s << u"/contacts"_s << u"contacts"_s
                              << true;
    QTest::newRow("saved messages") << u"saved"_s << u"fa"_s << u"/rooms/1"_s << u"chat"_s << true;
    QTest::newRow("settings") << u"settings"_s << u"en"_s << u"/settings"_s << u"settings"_s
                              << true;
  }

  void drawerRowsOpenTheirScreens()
  {
    QFETCH(QString, row);
    QFETCH(QString, language);
    QFETCH(QString, location);
    QFETCH(QString, screen);
    QFETCH(bool, back);

    Narrow w;
    QVERIFY(w.open(language));
    QTRY_COMPARE(w.router().location(), u"/"_s);
    QObject* drawer = nullptr;
    QTRY_VERIFY((drawer = w.window()->findChild<QObject*>(u"homeDrawer"_s)));
    QMetaObject::invokeMethod(drawer, "open");
    QQuickItem* entry = nullptr;
    QTRY_VERIFY((entry = shown(w.window(), u"drawer:"_s + row)));
    QPointer<QObject> open(drawer);
    QMetaObject::invokeMethod(entry, "tapped");
    QTRY_COMPARE(w.router().location(), location);
    // The drawer closed (or went with the layout that held it).
    QTRY_VERIFY(!open || open->property("position").toReal() == 0.0);
    QTRY_VERIFY2(namesItsScreen(w.window(), screen, language), qPrintable(screen));
    QTest::qWait(100);
    keepScreenshot(w.window()->grabWindow(), u"drawer_"_s + row + u'_' + language);
    if (!back)
      return;
    // Back leads out of it, to where the drawer was opened.
    QVERIFY(pressPageBack(w.window()));
    QTRY_COMPARE(w.router().location(), u"/"_s);
    QTRY_VERIFY(namesItsScreen(w.window(), u"chats"_s, language));
  }

  // The chats list fills from the account's rooms; a tap on a row opens its chat.
  void chatsListOpensARoom_data()
  {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << u"en"_s;
    QTest::newRow("fa") << u"fa"_s;
  }
  void chatsListOpensARoom()
  {
    QFETCH(QString, language);
    Narrow w;
    QVERIFY(w.open(language));
    QTRY_COMPARE(w.router().location(), u"/"_s);
    // The server's sponsored channel heads the rooms of the "all" folder.
    const auto sponsorShown = [&] {
      QList<QQuickItem*> items{w.window()->contentItem()};
      while (!items.isEmpty()) {
        QQuickItem* item = items.takeFirst();
        if (item->objectName() == u"sponsorTile" && item->isVisible() && item->height() > 0)
          return true;
        items.append(item->childItems());
      }
      return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(sponsorShown(), 10000);
    QTest::qWait(300);
    // A row on screen once the list has its rooms (rows the first sync brings push the ones
    // already shown down). Rows are made by the list: they hang in the visual tree only.
    const qreal bottom = w.window()->height() - 80;
    const auto firstTile = [&]() -> QQuickItem* {
      QList<QQuickItem*> items{w.window()->contentItem()};
      while (!items.isEmpty()) {
        QQuickItem* item = items.takeFirst();
        const qreal y = item->mapToScene(QPointF()).y();
        if (item->objectName().startsWith(u"roomTile:") && item->isVisible() && y > 150 &&
            y < bottom)
          return item;
        items.append(item->childItems());
      }
      return nullptr;
    };
    QQuickItem* tile = nullptr;
    QTRY_VERIFY((tile = firstTile()));
    keepScreenshot(w.window()->grabWindow(), u"chats_list_"_s + language);
    const QString id = tile->objectName().mid(9);
    const QPointF centre = tile->mapToScene(QPointF(tile->width() / 2, tile->height() / 2));
    QTest::mouseClick(w.window(), Qt::LeftButton, {}, centre.toPoint());
    QTRY_COMPARE(w.router().location(), u"/rooms/"_s + id);
    QTRY_VERIFY(shown(w.window(), u"chatScreen"_s));
  }

  void restoredTabBackLeavesIt_data()
  {
    QTest::addColumn<int>("storedTab");
    QTest::addColumn<QString>("shownScreen");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("screen");
    QTest::newRow("settings") << 6 << u"settings"_s << u"/me"_s << u"profile"_s;
    QTest::newRow("contacts") << 7 << u"contacts"_s << u"/"_s << u"chats"_s;
  }

  void restoredTabBackLeavesIt()
  {
    QFETCH(int, storedTab);
    QFETCH(QString, shownScreen);
    QFETCH(QString, location);
    QFETCH(QString, screen);

    Narrow w;
    QVERIFY(w.open(u"en"_s, storedTab));
    QTRY_COMPARE(w.router().location(), u"/"_s);
    QTRY_VERIFY(namesItsScreen(w.window(), shownScreen, u"en"_s));
    QVERIFY(pressPageBack(w.window()));
    QTRY_COMPARE(w.router().location(), location);
    QTRY_VERIFY2(namesItsScreen(w.window(), screen, u"en"_s), qPrintable(screen));
  }

  // A narrow window goes back from one chat to the chat opened before it: that chat shows in
  // its place (not the copy of the home screen drawn under a page that slid away, which takes
  // no input), and Back from it leads to the chats list, whose folder chips answer a click.
  void narrowBackToAnEarlierChat_data() { addLooks(); }

  void narrowBackToAnEarlierChat()
  {
    QFETCH(QString, language);
    QFETCH(QString, theme);
    Narrow w;
    QVERIFY(w.open(language, std::nullopt, 700, theme));
    QTRY_COMPARE(w.router().location(), u"/"_s);
    w.router().go(u"/rooms/2"_s);
    QTRY_VERIFY(chatOnScreen(w.window(), 2));
    w.router().go(u"/rooms/3"_s);
    QTRY_VERIFY(chatOnScreen(w.window(), 3));
    QTest::qWait(300);
    QVERIFY(backFromChat(w.window(), 3));
    QTRY_COMPARE(w.router().location(), u"/rooms/2"_s);
    QTRY_VERIFY(chatOnScreen(w.window(), 2));
    QTest::qWait(400);
    QVERIFY(chatOnScreen(w.window(), 2));
    keepScreenshot(w.window()->grabWindow(), shotName(u"back_to_earlier_chat"_s));

    QVERIFY(backFromChat(w.window(), 2));
    QTRY_COMPARE(w.router().location(), u"/"_s);
    QQuickItem* list = nullptr;
    QTRY_VERIFY((list = shown(w.window(), u"roomsList"_s)));
    QObject* rooms = list->property("rooms").value<QObject*>();
    QVERIFY(rooms);
    QQuickItem* chip = nullptr;
    QTRY_VERIFY((chip = shownInTree(w.window(), u"folder-personal"_s)));
    QTest::qWait(300);
    const QPointF centre = chip->mapToScene(QPointF(chip->width() / 2, chip->height() / 2));
    QTest::mouseClick(w.window(), Qt::LeftButton, {}, centre.toPoint());
    QTRY_COMPARE(rooms->property("currentFolder").toString(), u"personal"_s);
    QTest::qWait(400);
    keepScreenshot(w.window()->grabWindow(), shotName(u"back_to_the_list"_s));
  }

  // Back from the contacts goes to the chat that was open before them, with the chats list
  // beside it (wide) or under it (narrow): the contacts tab does not come back once the
  // address has changed.
  void backFromContactsKeepsTheOpenChat_data() { addLooks({1200, 700}); }

  void backFromContactsKeepsTheOpenChat()
  {
    QFETCH(QString, language);
    QFETCH(QString, theme);
    QFETCH(int, width);
    Narrow w;
    QVERIFY(w.open(language, std::nullopt, width, theme));
    QTRY_COMPARE(w.router().location(), u"/"_s);
    w.router().go(u"/rooms/2"_s);
    QTRY_VERIFY(chatOnScreen(w.window(), 2));
    w.router().go(u"/rooms/3"_s);
    QTRY_VERIFY(chatOnScreen(w.window(), 3));
    w.router().go(u"/contacts"_s);
    QQuickItem* contacts = nullptr;
    QTRY_VERIFY((contacts = shown(w.window(), u"contactsPage"_s)));
    QQuickItem* back = contacts->findChild<QQuickItem*>(u"pageBack"_s);
    QVERIFY(back);
    QMetaObject::invokeMethod(back, "back");
    QTRY_COMPARE(w.router().location(), u"/rooms/3"_s);
    QTRY_VERIFY(chatOnScreen(w.window(), 3));
    QTest::qWait(300);
    QCOMPARE(w.router().location(), u"/rooms/3"_s);
    QVERIFY(!shown(w.window(), u"contactsPage"_s));
    if (width > 750) {
      QVERIFY(shown(w.window(), u"roomsList"_s));
      keepScreenshot(w.window()->grabWindow(), shotName(u"back_from_contacts"_s));
      return;
    }
    // Narrow, the chat fills the window; Back goes on along the trail to the chats list.
    QVERIFY(backFromChat(w.window(), 3));
    QTRY_COMPARE(w.router().location(), u"/rooms/2"_s);
    QTRY_VERIFY(chatOnScreen(w.window(), 2));
    QTest::qWait(300);
    QVERIFY(backFromChat(w.window(), 2));
    QTRY_COMPARE(w.router().location(), u"/"_s);
    QTRY_VERIFY(shown(w.window(), u"roomsList"_s));
    QTest::qWait(300);
    QVERIFY(!shown(w.window(), u"contactsPage"_s));
  }

  // A public channel found in global search opens its preview beside the search: a click on
  // the result, which lies where the sponsored room of the chats list lies under the search,
  // reaches the result alone.
  void searchOpensAPublicRoomsPreview_data() { addLooks({1200, 700}); }

  void searchOpensAPublicRoomsPreview()
  {
    QFETCH(QString, language);
    QFETCH(QString, theme);
    QFETCH(int, width);
    Narrow w;
    QVERIFY(w.open(language, std::nullopt, width, theme));
    QTRY_COMPARE(w.router().location(), u"/"_s);
    QTRY_VERIFY_WITH_TIMEOUT(shownInTree(w.window(), u"sponsorTile"_s), 10000);
    QQuickItem* list = shown(w.window(), u"roomsList"_s);
    QVERIFY(list);
    QVERIFY(list->property("rooms").value<QObject*>()->setProperty("searchOpen", true));
    QQuickItem* tab = nullptr;
    QTRY_VERIFY((tab = shown(w.window(), u"searchTab"_s)));
    QObject* search = tab->property("model").value<QObject*>();
    QVERIFY(search);
    QMetaObject::invokeMethod(search, "typed", Q_ARG(QString, u"tips"_s));
    QQuickItem* row = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((row = shownInTree(w.window(), u"searchRow:public"_s)), 5000);
    QTest::qWait(300);
    QTest::mouseClick(w.window(), Qt::LeftButton, {},
                      row->mapToScene(QPointF(row->width() / 3, row->height() / 2)).toPoint());
    QTRY_COMPARE(w.router().location(), u"/preview/89"_s);
    QTRY_VERIFY(shown(w.window(), u"join-public"_s));
    QTest::qWait(500);
    QCOMPARE(w.router().location(), u"/preview/89"_s);
    keepScreenshot(w.window()->grabWindow(), shotName(u"search_public_preview"_s));
  }

  // Saved Messages' menu leads to the starred messages of every chat.
  void savedMessagesLeadToStarred_data() { addLooks({1200, 700}); }

  void savedMessagesLeadToStarred()
  {
    QFETCH(QString, language);
    QFETCH(QString, theme);
    QFETCH(int, width);
    Narrow w;
    QVERIFY(w.open(language, std::nullopt, width, theme));
    QTRY_COMPARE(w.router().location(), u"/"_s);
    w.router().go(u"/rooms/1"_s);
    QTRY_VERIFY(chatOnScreen(w.window(), 1));
    QQuickItem* header = nullptr;
    QTRY_VERIFY((header = shown(w.window(), u"chatHeader"_s)));
    QTest::qWait(300);
    QMetaObject::invokeMethod(header, "openMenu");
    Navigator& root = w.app->scope().read(rootNavigatorProvider);
    QTRY_VERIFY(root.top() && root.top()->kind() == NavRoute::Kind::Menu);
    QStringList labels;
    for (const QVariant& o : root.top()->properties().value(u"options"_s).toList())
      labels << o.toMap().value(u"label"_s).toString();
    QVERIFY2(labels.contains(language == u"fa" ? u"منتخب‌های همه‌ی گفتگوها"_s
                                               : u"Starred in all chats"_s),
             qPrintable(labels.join(u',')));
    QTest::qWait(300);
    keepScreenshot(w.window()->grabWindow(), shotName(u"saved_menu"_s));
    root.pop(u"starredAll"_s);
    QTRY_COMPARE(w.router().location(), u"/system/starred"_s);
    QTRY_VERIFY(shown(w.window(), u"systemRoom"_s));
    QTest::qWait(500);
    keepScreenshot(w.window()->grabWindow(), shotName(u"starred_everywhere"_s));
  }

  // A chat's side page (its members) stays open when the window narrows, as a page over the
  // chat, and comes back into the side panel when it widens: one members page, never one left
  // over the whole window.
  void sidePageFollowsTheWidth_data() { addLooks(); }

  void sidePageFollowsTheWidth()
  {
    QFETCH(QString, language);
    QFETCH(QString, theme);
    Narrow w;
    QVERIFY(w.open(language, std::nullopt, 1200, theme));
    QTRY_COMPARE(w.router().location(), u"/"_s);
    w.router().go(u"/rooms/3"_s);
    QTRY_VERIFY(chatOnScreen(w.window(), 3));
    QQuickItem* header = nullptr;
    QTRY_VERIFY((header = shown(w.window(), u"chatHeader"_s)));
    // One members page on the window, at most `widest` wide.
    const auto onePage = [&](qreal widest) {
      const QList<QQuickItem*> pages = allShown(w.window(), u"membersPage"_s);
      return pages.size() == 1 && pages.first()->width() <= widest;
    };
    QMetaObject::invokeMethod(header, "choose", Q_ARG(QVariant, u"members"_s));
    QTRY_VERIFY(onePage(380));

    // Narrow: a page over the chat, the width of the window.
    FrameGate gate(w.window());
    gate.resize({700, 760});
    QTRY_VERIFY(onePage(700) && !onePage(699));
    QTest::qWait(300);
    QVERIFY(onePage(700));
    keepScreenshot(w.window()->grabWindow(), shotName(u"members_narrowed"_s));

    // Wide again: in the side panel beside the chat, and no page left over the window.
    gate.resize({1200, 760});
    QTRY_VERIFY(chatOnScreen(w.window(), 3));
    QTRY_VERIFY(onePage(380));
    QTest::qWait(300);
    QVERIFY(onePage(380));
    keepScreenshot(w.window()->grabWindow(), shotName(u"members_widened"_s));
    QCOMPARE(w.router().location(), u"/rooms/3"_s);
  }

  // The demo's room places: a community its admin keeps (Settings shown), a channel's profile,
  // a public community reached through its preview, and an ordinary channel, which moves on to
  // its preview.
  void roomPlacesShowTheirPages_data() { addLooks({1200, 700}); }

  void roomPlacesShowTheirPages()
  {
    QFETCH(QString, language);
    QFETCH(QString, theme);
    QFETCH(int, width);
    Narrow w;
    QVERIFY(w.open(language, std::nullopt, width, theme));
    QTRY_COMPARE(w.router().location(), u"/"_s);
    w.router().go(u"/explore/room/112"_s);
    QTRY_VERIFY_WITH_TIMEOUT(shownInTree(w.window(), u"community-settings"_s), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(shownInTree(w.window(), u"post-card"_s), 10000);
    QTest::qWait(300);
    keepScreenshot(w.window()->grabWindow(), shotName(u"community_admin"_s));
    w.router().go(u"/explore/room/197"_s);
    QTRY_VERIFY_WITH_TIMEOUT(shownInTree(w.window(), u"channelFollowers"_s), 10000);
    QTest::qWait(300);
    keepScreenshot(w.window()->grabWindow(), shotName(u"channel_profile"_s));
    w.router().go(u"/preview/93"_s);
    QTRY_VERIFY_WITH_TIMEOUT(shownInTree(w.window(), u"community-new-post"_s), 10000);
    QVERIFY(!shownInTree(w.window(), u"community-settings"_s));
    QTest::qWait(300);
    keepScreenshot(w.window()->grabWindow(), shotName(u"community_outsider"_s));
    w.router().go(u"/explore/room/114"_s);
    QTRY_COMPARE_WITH_TIMEOUT(w.router().location(), u"/preview/114"_s, 10000);
  }

  // With nothing moving, the window draws (almost) nothing: an animation left running behind a
  // hidden item would redraw it at the display's rate for as long as the app is open. A frame
  // or two in a second is the demo's own life (a row's picture, a presence) under load.
  void aWindowAtRestDrawsNoFrames_data()
  {
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << 420;
    QTest::newRow("wide") << 1200;
  }
  void aWindowAtRestDrawsNoFrames()
  {
    QFETCH(int, width);
    // The focused composer's caret blinks, as it should: the test's caret stands still.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    const auto restoreFlash =
        qScopeGuard([flash] { QGuiApplication::styleHints()->setCursorFlashTime(flash); });
    Narrow w;
    QVERIFY(w.open(u"en"_s, std::nullopt, width));
    QTRY_COMPARE(w.router().location(), u"/"_s);
    QTRY_VERIFY(shown(w.window(), u"roomsList"_s));
    // A second without a frame, once the first sync's rows and the fades have settled.
    const auto rests = [&] {
      int frames = -1;
      for (int tries = 0; tries < 10 && (frames < 0 || frames > 2); ++tries)
        frames = framesWithin(w.window(), 1000);
      if (frames > 2)
        qWarning().noquote() << frames
                             << "frames; running:" << runningUnder(w.window()->contentItem());
      return frames <= 2;
    };
    QVERIFY2(rests(), "the chats list");
    w.router().go(u"/rooms/3"_s);
    QTRY_VERIFY(chatOnScreen(w.window(), 3));
    QVERIFY2(rests(), "a chat");
  }
};

QTEST_MAIN(TestHomeEndToEnd)
#include "tst_home_e2e.moc"
