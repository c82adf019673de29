// The chats list with bots' apps and the archive on screen: a bot's row ends with "Open" only
// while the bot has a menu app, and a tap opens that app in the mini-app window with the row's
// room; the archive folder starts with its note (or "No archived chats" when empty). Shot in
// English and Persian, light and dark. A list at its top stays there when the sponsored room
// arrives above the rows.

#include "await.h"
#include "chat/chat_repository.h"
#include "features/promos/promos.h"
#include "features/rooms/qml/rooms_model.h"
#include "rooms_list_qml.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"
#include "ui/view_shots.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kAppBot = 61;   // a bot with a menu app, its chat 61
constexpr qint64 kPlainBot = 62; // a bot whose menu button lists commands, its chat 62
constexpr qint64 kGroup = 63;

/// A signed-in window whose rooms are a group, two bots' chats and, with `archived`, two
/// archived rooms.
std::unique_ptr<SignedInWindow> world(const QString& language, ThemeChoice theme, bool archived)
{
  auto w = std::make_unique<SignedInWindow>(
      SignedInWindow::Options{.language = language, .openers = true});
  w->scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    return p;
  });
  const bool fa = language == u"fa";
  const auto bot = [&](qint64 id, const QString& name) {
    w->world.addUser({{"id", id}, {"display_name", name}, {"is_bot", true}});
    w->world.addRoom({{"id", id},
                      {"type", "dm"},
                      {"name", name},
                      {"peer_id", id},
                      {"peer_name", name},
                      {"peer_is_bot", true}});
  };
  bot(kAppBot, fa ? u"ربات بلیت"_s : u"Ticket bot"_s);
  bot(kPlainBot, fa ? u"ربات آب‌وهوا"_s : u"Weather bot"_s);
  w->world.addRoom(
      {{"id", kGroup}, {"type", "group"}, {"name", fa ? u"تیم طراحی"_s : u"Design team"_s}});
  if (archived) {
    w->world.addRoom({{"id", 64},
                      {"type", "group"},
                      {"name", fa ? u"پروژه‌ی قدیمی"_s : u"Old project"_s},
                      {"archived_at", "2024-02-10T08:00:00Z"}});
    w->world.addRoom({{"id", 65},
                      {"type", "channel"},
                      {"name", fa ? u"تخفیف‌های هفته"_s : u"Weekly deals"_s},
                      {"archived_at", "2024-02-10T08:00:00Z"}});
  }
  int at = 0;
  for (const qint64 room : {kAppBot, kPlainBot, kGroup, qint64(64), qint64(65)}) {
    if (!archived && room > kGroup)
      continue;
    w->world.addMessage(room, {{"author_id", 2},
                               {"author_name", fa ? u"سارا"_s : u"Sara"_s},
                               {"body", fa ? u"سلام! امروز چه خبر؟"_s : u"Hi! What's new today?"_s},
                               {"created_at", u"2024-05-03T09:%1:00Z"_s.arg(10 + at++)}});
  }
  w->server.route("GET", u"/api/v1/bots/<id>/menu-button"_s, [](const TestRequest& r) {
    if (r.path.endsWith(u"/bots/%1/menu-button"_s.arg(kAppBot)) &&
        r.query.queryItemValue(u"room_id"_s) == QString::number(kAppBot))
      return TestResponse::json(
          200, QJsonObject{{"type", "web_app"},
                           {"text", "Book"},
                           {"web_app", QJsonObject{{"url", "https://tickets.example/app"}}}});
    return TestResponse::json(200, QJsonObject{{"type", "commands"}});
  });
  return w;
}

/// The chats list in a window of `width`.
struct ListScreen : QmlOnScreen
{
  ListScreen(SignedInWindow& w, int width)
      : QmlOnScreen(w, kRoomsListOnNavigator, QSize(width, 640))
  {}
  QQuickItem* visibleIn(QQuickItem* root, const QString& name) const
  {
    for (QQuickItem* i : itemsNamed(root, name))
      if (i->isVisible() && i->width() > 0)
        return i;
    return nullptr;
  }
  QQuickItem* item(const QString& name) const { return visibleIn(rootItem(), name); }
  QPoint centreOf(QQuickItem* i) const
  {
    return i->mapToScene(QPointF(i->width() / 2, i->height() / 2)).toPoint();
  }
};

} // namespace

class TestRoomsBotViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }
  void cleanup() { db::detail::waitForAbandonedWorkers(5000); }

  // "Open" on the bot with an app only; a tap launches its app with the row's room.
  void openButton()
  {
    auto w = world(u"en"_s, ThemeChoice::light, false);
    await(w->repo()->refreshRooms());
    ListScreen screen(*w, 420);
    QVERIFY(w->waitUntil([&] { return screen.item(u"roomTile:63"_s) != nullptr; }));
    QVERIFY(w->waitUntil([&] {
      QQuickItem* tile = screen.item(u"roomTile:61"_s);
      return tile && screen.visibleIn(tile, u"botAppOpen"_s);
    }));
    // The bot whose button lists commands was asked too, and shows nothing.
    QVERIFY(w->waitUntil(
        [&] { return !w->server.requestsTo("GET", u"/api/v1/bots/62/menu-button"_s).isEmpty(); }));
    QTest::qWait(100);
    QVERIFY(!screen.visibleIn(screen.item(u"roomTile:62"_s), u"botAppOpen"_s));
    QVERIFY(itemsNamed(screen.item(u"roomTile:63"_s), u"botAppOpen"_s).isEmpty());
    QVERIFY(w->server.requestsTo("GET", u"/api/v1/bots/63/menu-button"_s).isEmpty());

    QQuickItem* open = screen.visibleIn(screen.item(u"roomTile:61"_s), u"botAppOpen"_s);
    const QString before = w->router().location();
    QTest::mouseClick(&screen.window, Qt::LeftButton, {}, screen.centreOf(open));
    QVERIFY(w->waitUntil([&] { return !w->launches.isEmpty(); }));
    const QJsonObject launch = w->launches.constFirst();
    QCOMPARE(launch.value("bot_id").toInteger(), kAppBot);
    QCOMPARE(launch.value("room_id").toInteger(), kAppBot);
    QCOMPARE(launch.value("url").toString(), u"https://tickets.example/app"_s);
    QCOMPARE(launch.value("bot_name").toString(), u"Ticket bot"_s);
    QCOMPARE(launch.value("from").toString(), u"menu"_s);
    QCOMPARE(launch.value("button_text").toString(), u"Book"_s);
    // The tap opened the app, not the chat.
    QCOMPARE(w->router().location(), before);
  }

  void sponsorKeepsTheTop()
  {
    auto w = world(u"en"_s, ThemeChoice::light, false);
    const QJsonObject room{{"id", 77}, {"name", "Daily news"}, {"member", false}};
    w->server.route("GET", u"/api/v1/promos"_s, [room](const TestRequest&) {
      return TestResponse::json(200, QJsonObject{{"banners", QJsonArray{}},
                                                 {"popups", QJsonArray{}},
                                                 {"sponsor", QJsonObject{{"id", 5},
                                                                         {"kind", "sponsor"},
                                                                         {"title", "Daily news"},
                                                                         {"room", room}}}})
          .withDelay(800);
    });
    await(w->repo()->refreshRooms());
    ListScreen screen(*w, 420);
    // The list shows once the rooms are read.
    QQuickItem* view = nullptr;
    QVERIFY(w->waitUntil([&] {
      view = screen.item(u"roomsView"_s);
      return view && screen.item(u"roomTile:63"_s) != nullptr;
    }));
    const auto atTop = [view] {
      return view->property("contentY").toReal() ==
             view->property("originY").toReal() - view->property("topMargin").toReal();
    };
    const qreal before = screen.item(u"roomTile:61"_s)->mapToScene(QPointF()).y();
    QVERIFY(atTop());
    QVERIFY(w->waitUntil([&] { return w->scope.read(promosProvider).value().has_value(); }));
    // The rows moved down under the sponsored room; the search pill is still under the bar.
    QVERIFY(w->waitUntil(
        [&] { return screen.item(u"roomTile:61"_s)->mapToScene(QPointF()).y() > before + 30; }));
    QTest::qWait(100);
    QVERIFY(atTop());
  }

  void shots_data() { languageThemeRows(); }

  // The list with the bot's "Open", the archive with its note, and an empty archive.
  void shots()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    QList<QImage> shots;
    for (const bool archived : {true, false}) {
      auto w = world(language, theme, archived);
      await(w->repo()->refreshRooms());
      ListScreen screen(*w, 420);
      QVERIFY(w->waitUntil([&] {
        QQuickItem* tile = screen.item(u"roomTile:61"_s);
        return tile && screen.visibleIn(tile, u"botAppOpen"_s);
      }));
      if (archived) {
        QTest::qWait(150);
        shots.append(screen.window.grabWindow());
      }
      QVERIFY(w->waitUntil([&] { return screen.item(u"folder-archive"_s) != nullptr; }));
      QTest::mouseClick(&screen.window, Qt::LeftButton, {},
                        screen.centreOf(screen.item(u"folder-archive"_s)));
      QVERIFY(w->waitUntil([&] { return screen.item(u"archiveHint"_s) != nullptr; }));
      QQuickItem* hint = screen.item(u"archiveHint"_s);
      const QString text = hint->property("text").toString();
      const int alignment = hint->property("horizontalAlignment").toInt();
      if (archived) {
        QVERIFY(text.startsWith(language == u"fa" ? u"گفتگوهای بایگانی‌شده"_s
                                                  : u"Archived chats"_s));
        QCOMPARE(alignment, int(Qt::AlignLeft));
        QVERIFY(w->waitUntil([&] { return screen.item(u"roomTile:64"_s) != nullptr; }));
        // Only the archived rooms are listed.
        auto* rooms = screen.rootItem()->findChild<RoomsModel*>();
        QVERIFY(rooms);
        QCOMPARE(rooms->rowCount(), 2);
        QCOMPARE(rooms->data(rooms->index(0), RoomsModel::RoomIdRole).toLongLong() +
                     rooms->data(rooms->index(1), RoomsModel::RoomIdRole).toLongLong(),
                 64 + 65);
      } else {
        QCOMPARE(text, language == u"fa" ? u"گفتگوی بایگانی‌شده‌ای نیست"_s
                                         : u"No archived chats"_s);
        QCOMPARE(alignment, int(Qt::AlignHCenter));
      }
      QTest::qWait(400); // the folder switch is over
      shots.append(screen.window.grabWindow());
    }
    keepSheet(shots, 3, u"rooms_bot_archive_"_s + language + u'_' + QString::number(int(theme)));
  }
};

QUOREL_VIEW_TEST_MAIN(TestRoomsBotViews)
#include "tst_rooms_bot_views.moc"
