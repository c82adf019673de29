// The chat page on screen, in English and Persian, light, dark and black, at 700 and 1200
// pixels: a group the user writes in (with the pinned list open beside it on the wide window),
// a channel the user only reads, a read-only group, a room whose row is missing, and the
// message list page with its rows and its failure. Each sheet is kept for a person to look at.

#include "await.h"
#include "base/preferences.h"
#include "base/qml_scope.h"
#include "features/chat/qml/chat_view_model.h"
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

/// `qml` (a Quorel.Features.Chat view inside a mirrored root) in `w`'s scope at `size`, shot
/// once `ready` holds of its root; `act` runs on the root before the wait.
QImage shoot(SignedInWindow& w, const QByteArray& qml, QSize size,
             const std::function<bool(QQuickItem*)>& ready,
             const std::function<void(QQuickItem*)>& act = {})
{
  // Locals are destroyed in reverse order, so on an early return the window goes first, then the
  // item, then the engine that the item's bindings run in. Keep the engine declared first.
  QQmlEngine engine;
  attachScope(&engine, &w.scope);
  // The `qrc:/` path lets the engine find the Quorel modules that are compiled in as resources.
  engine.addImportPath(u"qrc:/"_s);
  QQmlComponent component(&engine);
  // The closing brace is added after `qml`, so the argument must be whole child objects. A new
  // root has width 0, so the setSize() below fires onWidthChanged and Nav.windowWidth becomes 700
  // or 1200 before the window is shown.
  component.setData("import QtQuick\nimport Quorel.Ui\nimport Quorel.Kit\n"
                    "import Quorel.Features.Chat\n"
                    "Rectangle { id: root; color: Theme.tokens.background;\n"
                    "  LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true\n"
                    "  onWidthChanged: Nav.windowWidth = width\n" +
                        qml + "\n}",
                    QUrl());
  std::unique_ptr<QObject> object(component.create());
  auto* item = qobject_cast<QQuickItem*>(object.get());
  // A QML error gives no object. The reason is printed and a null image returned, which the
  // callers turn into a test failure.
  if (!item) {
    qWarning().noquote() << component.errorString();
    return {};
  }
  QQuickWindow window;
  window.resize(size);
  // This sets the visual parent only. The unique_ptr still owns the item.
  item->setParentItem(window.contentItem());
  item->setSize(QSizeF(size));
  window.show();
  if (!QTest::qWaitForWindowExposed(&window))
    return {};
  // `act` runs on an exposed window but before `ready` has been asked once, so it must do its own
  // waiting for whatever it touches.
  if (act)
    act(item);
  if (!w.waitUntil([&] { return ready(item); }))
    return {};
  // `ready` tells that the data is there, not that movement has ended, so a fixed pause comes
  // before the grab.
  QTest::qWait(400); // animations settle
  QImage image = window.grabWindow();
  // The item leaves the window and is deleted while window and engine are both still alive.
  item->setParentItem(nullptr);
  object.reset();
  return image;
}

// Finds the view by its object name at any depth. Null means that the view does not exist yet or
// that its `chat` holds no ChatViewModel; callers poll, so they read null as "not yet".
ChatViewModel* chatOf(QQuickItem* root)
{
  auto* view = root->findChild<QQuickItem*>(u"chatView"_s);
  return view ? view->property("chat").value<ChatViewModel*>() : nullptr;
}

} // namespace

class TestChatViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase()
  {
    // Must come before initApplication(), so that a standard path looked up there already points
    // to the test locations and not to the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    initApplication();
  }

  // Six rows out of twelve possible: both languages meet all three themes and both widths, while
  // light is shot only at 700 and dark only at 1200.
  void page_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<ThemeChoice>("theme");
    QTest::addColumn<int>("width");
    QTest::newRow("en light 700") << u"en"_s << ThemeChoice::light << 700;
    QTest::newRow("fa light 700") << u"fa"_s << ThemeChoice::light << 700;
    QTest::newRow("en dark 1200") << u"en"_s << ThemeChoice::dark << 1200;
    QTest::newRow("fa dark 1200") << u"fa"_s << ThemeChoice::dark << 1200;
    QTest::newRow("fa black 700") << u"fa"_s << ThemeChoice::black << 700;
    QTest::newRow("en black 1200") << u"en"_s << ThemeChoice::black << 1200;
  }

  void page()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    QFETCH(int, width);
    SignedInWindow w({.language = language, .openers = true});
    // The theme is set before a view is created, so the first frame is already drawn in it.
    w.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.theme = theme;
      return p;
    });
    const bool fa = language == u"fa";
    w.world.addRoom({{"id", 7}, {"name", fa ? u"تیم طراحی"_s : u"Design team"_s}});
    w.world.addRoom({{"id", 8},
                     {"type", "channel"},
                     {"name", fa ? u"اخبار"_s : u"News"_s},
                     {"read_only", true}});
    w.world.addRoom(
        {{"id", 9}, {"name", fa ? u"اعلان‌ها"_s : u"Notices"_s}, {"read_only", true}});
    w.world.addMessage(7, {{"author_id", 2}, {"author_name", "Sara"}, {"body", "Hi"}});
    // The two pins differ on purpose: the first has a body, the second has no body and only a PDF
    // attachment, so a row has to be drawn from each kind.
    const QJsonObject pin{{"seq", 1},
                          {"room_id", 7},
                          {"author_name", fa ? u"سارا"_s : u"Sara"_s},
                          {"body", fa ? u"جلسه ساعت ۱۰ است"_s : u"The meeting is at 10"_s},
                          {"created_at", "2024-05-01T09:00:00Z"}};
    const QJsonObject file{{"seq", 2},
                           {"room_id", 7},
                           {"author_name", "Kian"},
                           {"created_at", "2024-05-02T11:30:00Z"},
                           {"attachments", QJsonArray{QJsonObject{{"mime", "application/pdf"},
                                                                  {"name", "Report.pdf"}}}}};
    w.server.reply("GET", "/api/v1/rooms/7/pins", TestResponse::json(200, QJsonArray{pin, file}));
    w.server.reply("GET", "/api/v1/rooms/7/members", TestResponse::json(200, QJsonArray()));
    w.server.reply("GET", "/api/v1/rooms/<id>/members", TestResponse::json(200, QJsonArray()));
    ChatRepository* repo = w.repo();
    // Room 9 is the last one added. Once it is in the local database, the screens are opened, so
    // that they do not race the first load of the rooms.
    QVERIFY(w.waitUntil([&] { return await(repo->db().room(9)).has_value(); }));

    const QSize size(width, 600);
    // The base condition for all three shots. The null check comes first because the view may not
    // be created at the first polls.
    const auto opened = [](QQuickItem* root) {
      ChatViewModel* chat = chatOf(root);
      return chat && chat->opened() && chat->hasRoom();
    };
    QList<QImage> shots;
    // At 700 `act` does nothing and an opened chat is enough. At 1200 `act` opens the pinned list
    // and the shot also waits for an item named listPage. The limit of 750 only has to lie between
    // the two test widths.
    shots << shoot(
        w, "ChatScreen { anchors.fill: parent; roomId: 7; back: true }", size,
        [&](QQuickItem* root) {
          if (!opened(root))
            return false;
          // The wide window shows the pinned list beside the chat.
          if (width < 750)
            return true;
          const QList<QQuickItem*> tiles = itemsNamed(root, u"listPage"_s);
          return !tiles.isEmpty();
        },
        [&](QQuickItem* root) {
          if (width < 750)
            return;
          // The result is not looked at, because shoot() waits for the same condition again right
          // after and returns a null image if it fails.
          w.waitUntil([&] { return opened(root); });
          auto* view = root->findChild<QQuickItem*>(u"chatView"_s);
          // Parameters of a QML function without types are passed as QVariant, hence the Q_ARG
          // type.
          QMetaObject::invokeMethod(view, "openList", Q_ARG(QVariant, u"pinned"_s));
        });
    shots << shoot(w, "ChatScreen { anchors.fill: parent; roomId: 8 }", size, opened);
    shots << shoot(w, "ChatScreen { anchors.fill: parent; roomId: 9 }", size, opened);
    for (const QImage& shot : std::as_const(shots))
      QVERIFY(!shot.isNull());
    // Language, theme and width all go into the name, since no one of them alone tells the six
    // rows apart.
    keepSheet(shots, 3,
              u"chat-page-"_s + language + u'-' + enumName(theme) + u'-' + QString::number(width));
  }

  void listPage_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<ThemeChoice>("theme");
    QTest::newRow("en light") << u"en"_s << ThemeChoice::light;
    QTest::newRow("fa dark") << u"fa"_s << ThemeChoice::dark;
  }

  void listPage()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    SignedInWindow w({.language = language, .openers = true});
    w.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.theme = theme;
      return p;
    });
    // An empty list for the pins and a 500 for the files: the same page is shot once with nothing
    // to show and once failed.
    w.server.reply("GET", "/api/v1/rooms/7/pins", TestResponse::json(200, QJsonArray()));
    w.server.reply("GET", "/api/v1/rooms/7/files", TestResponse::error(500, u"x"_s, u"x"_s));
    const QSize size(380, 420);
    // Not being busy is not enough, as it could also hold before the request starts. The page must
    // also report an outcome: `empty` for the pins, `failed` for the files.
    const auto loaded = [](QQuickItem* root) {
      auto* page = root->findChild<QQuickItem*>(u"listPage"_s);
      QObject* list = page ? page->property("list").value<QObject*>() : nullptr;
      return list && !list->property("busy").toBool() &&
             (list->property("empty").toBool() || list->property("failed").toBool());
    };
    QList<QImage> shots;
    // The page is created directly here, so the snippet itself gives it the object name that
    // `loaded` searches for. Its title and empty text are literals and stay English in the Persian
    // row.
    shots << shoot(w,
                   "MessageListPage { objectName: \"listPage\"; anchors.fill: parent; roomId: 7; "
                   "kind: \"pinned\"; title: \"Pinned\"; emptyText: \"No pinned messages\" }",
                   size, loaded);
    shots << shoot(w,
                   "MessageListPage { objectName: \"listPage\"; anchors.fill: parent; roomId: 7; "
                   "kind: \"files\"; title: \"Files\"; emptyText: \"No files\" }",
                   size, loaded);
    for (const QImage& shot : std::as_const(shots))
      QVERIFY(!shot.isNull());
    keepSheet(shots, 2, u"chat-lists-"_s + language + u'-' + enumName(theme));
  }
};

// The windows need a GUI application, which this main creates. The moc file is included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestChatViews)
#include "tst_chat_views.moc"
