// A chat's bot tabs on screen, over the loopback server's MiniAppWorld and ChatWorld, with real
// tab pages in the web engine: the strip's entries and controls, the host's pages kept alive
// over the chat, and the management page. Screenshots of the strip over a chat and of the page.

#include "await.h"
#include "base/preferences.h"
#include "features/chat/chat_on_screen.h"
#include "features/miniapps/qml/mini_app_page_model.h"
#include "platform/web/web_engine.h"
#include "support/signed_in_window.h"
#include "support/worlds/mini_app_world.h"
#include "ui/screenshot.h"
#include "ui/settled_grab.h"
#include "ui/view_shots.h"

#include <QJsonArray>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

constexpr qint64 kRoom = 7;

/// A group with four bot tabs (a calendar, a board without an icon, one of an unknown icon and
/// a hidden one), each a page of the loopback server, shown in a chat page.
struct TabsChat
{
  TabsChat(const QString& language, ThemeChoice theme, QSize size, bool canManage = true)
      : w({.language = language, .openers = true})
      , apps(w.server)
  {
    w.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.theme = theme;
      return p;
    });
    const bool fa = language == u"fa";
    w.world.addRoom({{"id", kRoom}, {"type", "group"}, {"name", fa ? u"خانواده"_s : u"Family"_s}});
    w.world.pushMessage(kRoom, {{"author_id", 2},
                                {"author_name", "Sara"},
                                {"body", fa ? u"فردا ساعت ده؟"_s : u"Tomorrow at ten?"_s}});
    QJsonArray tabs;
    const auto tab = [&](qint64 bot, const QString& title, const QString& icon, bool hidden) {
      const QString path = u"/tab/%1.html"_s.arg(bot);
      w.server.route("GET", path, [title](const TestRequest&) {
        return TestResponse::text(
            200,
            u"<!doctype html><html><body style='margin:24px;font:18px sans-serif'>"_s + title +
                u"</body></html>"_s,
            "text/html; charset=utf-8");
      });
      tabs.append(QJsonObject{{"bot_id", bot},
                              {"url", w.base() + path},
                              {"title", title},
                              {"icon", icon},
                              {"name", u"%1 bot"_s.arg(title)},
                              {"hidden", hidden},
                              {"custom_title", ""},
                              {"bot_title", title}});
    };
    tab(11, fa ? u"تقویم"_s : u"Calendar"_s, u"calendar"_s, false);
    tab(12, fa ? u"تخته"_s : u"Board"_s, QString(), false);
    tab(13, fa ? u"هوا"_s : u"Weather"_s, u"weather"_s, false);
    tab(14, fa ? u"یادداشت"_s : u"Notes"_s, u"notes"_s, true);
    apps.setTabs(kRoom, tabs, canManage);
    ChatRepository* repo = w.repo();
    QVERIFY(w.waitUntil([&] { return await(repo->db().room(kRoom)).has_value(); }));
    page = std::make_unique<ChatOnScreen>(w, kRoom, size);
  }

  QQuickItem* item(const QString& name) const { return page->item(name); }
  QQuickItem* shown(const QString& name) const
  {
    return ChatOnScreen::visibleNamed(page->root, name);
  }
  void click(QQuickItem* target) const
  {
    QTest::mouseClick(&page->window, Qt::LeftButton, {}, page->centreOf(target));
  }
  int loads(qint64 bot) const
  {
    return int(w.server.requestsTo("GET", u"/tab/%1.html"_s.arg(bot)).size());
  }
  QObject* tabs() const
  {
    QQuickItem* view = item(u"chatView"_s);
    return view ? view->property("roomTabs").value<QObject*>() : nullptr;
  }

  SignedInWindow w;
  MiniAppWorld apps;
  std::unique_ptr<ChatOnScreen> page;
};

/// The management page of the chat in a window of its own.
struct TabsPage : QmlOnScreen
{
  TabsPage(SignedInWindow& w, QSize size)
      : QmlOnScreen(w,
                    "import QtQuick\nimport Quorel.Ui\nimport Quorel.Features.MiniApps\n"
                    "RoomTabsPage { roomId: 7\n"
                    "  LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true }",
                    size)
  {}
};

/// The glyph a tab entry shows, or "avatar" for the bot's avatar.
QString iconOf(QQuickItem* entry)
{
  if (ChatOnScreen::visibleNamed(entry, u"room-tab-avatar"_s))
    return u"avatar"_s;
  QQuickItem* glyph = ChatOnScreen::visibleNamed(entry, u"room-tab-glyph"_s);
  return glyph ? glyph->property("text").toString() : QString();
}

} // namespace

class TestRoomTabsView : public QObject
{
  Q_OBJECT

public:
  static void initMain() { initWebEngine(); }

private slots:
  void initTestCase() { startViewTest(); }

  // The strip: "Chat" and the visible tabs with their icons (the bot's avatar for an empty
  // icon, the apps grid for an unknown one), "Tabs" only for managers.
  void strip_data()
  {
    QTest::addColumn<bool>("canManage");
    QTest::newRow("manager") << true;
    QTest::newRow("member") << false;
  }
  void strip()
  {
    QFETCH(bool, canManage);
    TabsChat t(u"en"_s, ThemeChoice::light, {700, 720}, canManage);
    QVERIFY(t.w.waitUntil([&] { return t.shown(u"room-tab-11"_s) != nullptr; }));
    QVERIFY(t.shown(u"room-tab-chat"_s));
    QCOMPARE(iconOf(t.shown(u"room-tab-11"_s)), u"calendar_month"_s);
    QCOMPARE(iconOf(t.shown(u"room-tab-12"_s)), u"avatar"_s);
    QCOMPARE(iconOf(t.shown(u"room-tab-13"_s)), u"apps"_s);
    QVERIFY(!t.item(u"room-tab-14"_s)); // hidden
    QCOMPARE(t.shown(u"room-tabs-manage"_s) != nullptr, canManage);
    QVERIFY(!t.shown(u"room-tab-menu"_s)); // only while a tab shows
    QVERIFY(!t.shown(u"room-tab-back"_s));
  }

  // The host: with the messages shown it is absent or invisible and takes nothing; a tab shown
  // hides the chat and leaves out the pinned banner and the channel hint; closing the app
  // returns to the messages, and choosing the tab again shows the same page, loaded once.
  void host()
  {
    TabsChat t(u"en"_s, ThemeChoice::light, {700, 720});
    QVERIFY(t.w.waitUntil([&] { return t.shown(u"room-tab-11"_s) != nullptr; }));
    QVERIFY(!t.item(u"roomTabsHost"_s));
    t.click(t.shown(u"room-tab-11"_s));
    QVERIFY(t.w.waitUntil([&] { return t.shown(u"roomTabsHost"_s) != nullptr; }));
    QQuickItem* host = t.item(u"roomTabsHost"_s);
    QVERIFY(host->isEnabled());
    QQuickItem* slot = t.item(u"room-tab-page-11"_s);
    QVERIFY(slot);
    QCOMPARE(slot->y(), 0.0);
    QVERIFY(t.item(u"pinnedBanner"_s)->property("tabShown").toBool());
    QVERIFY(t.shown(u"room-tab-menu"_s));
    QVERIFY(t.w.waitUntil([&] { return t.loads(11) == 1; }, 30'000));
    QCOMPARE(t.apps.log().count(u"init 11"_s), 1);

    // Back to the messages: the page stays, the host takes nothing.
    t.click(t.shown(u"room-tab-chat"_s));
    QVERIFY(t.w.waitUntil([&] { return !host->isVisible(); }));
    QVERIFY(!host->isEnabled());
    QVERIFY(!t.item(u"pinnedBanner"_s)->property("tabShown").toBool());
    QCOMPARE(t.item(u"room-tab-page-11"_s), slot);

    // Another tab: the first one's page moves out of view below, alive.
    t.click(t.shown(u"room-tab-12"_s));
    QVERIFY(t.w.waitUntil([&] { return t.loads(12) == 1; }, 30'000));
    QVERIFY(t.w.waitUntil([&] { return slot->y() >= slot->height() * 1.01; }));
    QVERIFY(!slot->isEnabled());

    // The app of the first tab closes: the messages show; its tab again shows the same page.
    t.click(t.shown(u"room-tab-11"_s));
    QVERIFY(t.w.waitUntil([&] { return slot->y() == 0.0; }));
    QQuickItem* app = nullptr;
    for (QQuickItem* child : slot->childItems()) {
      if (child->objectName().startsWith(u"room-tab-app-"_s))
        app = child;
    }
    QVERIFY(app);
    auto* model = app->property("page").value<MiniAppPageModel*>();
    QVERIFY(model);
    model->close(true);
    QVERIFY(t.w.waitUntil([&] { return !host->isVisible(); }));
    QVERIFY(!t.tabs()->property("tabShown").toBool());
    t.click(t.shown(u"room-tab-11"_s));
    QVERIFY(t.w.waitUntil([&] { return host->isVisible() && slot->y() == 0.0; }));
    QCOMPARE(t.item(u"room-tab-page-11"_s), slot);
    QTest::qWait(200);
    QCOMPARE(t.loads(11), 1);
    QCOMPARE(t.apps.log().count(u"init 11"_s), 1);
  }

  // "Tabs" opens the management page of the chat as a panel; the page lists every tab, the
  // hidden one greyed, and its switch brings the tab back to the strip at once.
  void managementPage()
  {
    TabsChat t(u"en"_s, ThemeChoice::light, {1200, 800});
    QVERIFY(t.w.waitUntil([&] { return t.shown(u"room-tabs-manage"_s) != nullptr; }));
    t.click(t.shown(u"room-tabs-manage"_s));
    QVERIFY(t.w.waitUntil([&] { return t.w.navigator().top() != nullptr; }));
    QCOMPARE(t.w.navigator().top()->properties().value(u"roomId"_s).toLongLong(), kRoom);
    TabsPage shown(t.w, {420, 620});
    QQuickItem* page = shown.rootItem();
    QVERIFY(page);
    for (const qint64 bot : {11, 12, 13, 14})
      QVERIFY(ChatOnScreen::visibleNamed(page, u"tab-setting-%1"_s.arg(bot)));
    QCOMPARE(iconOf(ChatOnScreen::visibleNamed(page, u"tab-setting-12"_s)), u"avatar"_s);
    QQuickItem* hidden = ChatOnScreen::visibleNamed(page, u"tab-setting-title-14"_s);
    QQuickItem* visible = ChatOnScreen::visibleNamed(page, u"tab-setting-title-11"_s);
    QVERIFY(hidden->property("color") != visible->property("color"));
    QQuickItem* toggle = ChatOnScreen::visibleNamed(page, u"tab-setting-switch-14"_s);
    QVERIFY(!toggle->property("checked").toBool());
    QTest::mouseClick(
        &shown.window, Qt::LeftButton, {},
        toggle->mapToScene(QPointF(toggle->width() / 2, toggle->height() / 2)).toPoint());
    QVERIFY(t.w.waitUntil([&] { return t.item(u"room-tab-14"_s) != nullptr; }));
    QVERIFY(t.w.waitUntil([&] { return t.apps.tabPuts().size() == 1; }));
  }

  void screenshots_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("theme");
    QTest::addColumn<int>("width");
    QTest::newRow("en_light_700") << u"en"_s << int(ThemeChoice::light) << 700;
    QTest::newRow("fa_dark_700") << u"fa"_s << int(ThemeChoice::dark) << 700;
    QTest::newRow("en_dark_1200") << u"en"_s << int(ThemeChoice::dark) << 1200;
    QTest::newRow("fa_light_1200") << u"fa"_s << int(ThemeChoice::light) << 1200;
  }
  void screenshots()
  {
    QFETCH(QString, language);
    QFETCH(int, theme);
    QFETCH(int, width);
    TabsChat t(language, ThemeChoice(theme), {width, 760});
    QVERIFY(t.w.waitUntil([&] { return t.shown(u"room-tab-11"_s) != nullptr; }));
    const QString tag = QString::fromUtf8(QTest::currentDataTag());
    keepScreenshot(settledGrab(&t.page->window, 100, 1500), u"room_tab_strip_"_s + tag);
    t.click(t.shown(u"room-tab-11"_s));
    QVERIFY(t.w.waitUntil([&] { return t.loads(11) == 1; }, 30'000));
    keepScreenshot(settledGrab(&t.page->window, 200, 3000), u"room_tab_shown_"_s + tag);
    TabsPage shown(t.w, {width >= 1200 ? 420 : width, 620});
    QVERIFY(shown.rootItem());
    keepScreenshot(settledGrab(&shown.window, 100, 1500), u"room_tabs_page_"_s + tag);
  }
};

QUOREL_VIEW_TEST_MAIN(TestRoomTabsView)
#include "tst_room_tabs_view.moc"
