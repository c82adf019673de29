// The room menu and the room peek on screen, from the chats list: a secondary click on a row
// opens the menu at the pointer; a long press in a narrow window lays the peek over the window
// (its card with the last messages, the entries under it), whose "Mute" shows the durations
// as a sheet and whose card opens the room. Shot in English and Persian, light and dark.

#include "await.h"
#include "chat/chat_repository.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "lock_book.h"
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

constexpr qint64 kTeam = 78;
constexpr qint64 kSara = 79;
/// A long press as the events' time stamps tell it (QTest's own clock moves by the delay).
constexpr int kHeld = 1000;

std::unique_ptr<SignedInWindow> world(const QString& language, ThemeChoice theme)
{
  auto w = std::make_unique<SignedInWindow>(
      SignedInWindow::Options{.language = language, .openers = true});
  w->scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    return p;
  });
  const bool fa = language == u"fa";
  w->world.addRoom({{"id", kTeam},
                    {"type", "group"},
                    {"name", fa ? u"تیم طراحی"_s : u"Design team"_s},
                    {"favorite_at", "2024-05-01T09:00:00Z"}});
  w->world.addRoom(
      {{"id", kSara}, {"type", "dm"}, {"peer_id", 2}, {"peer_name", fa ? u"سارا"_s : u"Sara"_s}});
  const auto say = [&](qint64 author, const QString& en, const QString& faText,
                       const QJsonArray& files = {}) {
    QJsonObject m{{"author_id", author},
                  {"author_name", author == SignedInWindow::kMe ? "Mina" : (fa ? "رضا" : "Reza")},
                  {"body", fa ? faText : en}};
    if (!files.isEmpty())
      m.insert("attachments", files);
    w->world.addMessage(kTeam, m);
  };
  say(5, u"Morning! Are we still on for the review?"_s,
      u"صبح بخیر! جلسه‌ی بازبینی سر جایش است؟"_s);
  say(SignedInWindow::kMe, u"Yes, at ten."_s, u"بله، ساعت ده."_s);
  say(5, u"the new icons"_s, u"آیکون‌های تازه"_s,
      QJsonArray{QJsonObject{{"mime", "image/png"}, {"url", "/f/1.png"}}});
  say(5, QString(), QString(), QJsonArray{QJsonObject{{"mime", "audio/mp4"}, {"url", "/f/2.m4a"}}});
  say(SignedInWindow::kMe, u"**Great**, thanks — see you there."_s,
      u"**عالی**، ممنون. می‌بینمتان."_s);
  return w;
}

/// The chats list on the window's navigator, in a window of `width`.
struct ListScreen : QmlOnScreen
{
  ListScreen(SignedInWindow& w, int width)
      : QmlOnScreen(w, kRoomsListOnNavigator, QSize(width, 760))
  {}
  QQuickItem* item(const QString& name) const
  {
    for (QQuickItem* i : itemsNamed(rootItem(), name))
      if (i->isVisible())
        return i;
    return nullptr;
  }
  QPoint centreOf(QQuickItem* i) const
  {
    return i->mapToScene(QPointF(i->width() / 2, i->height() / 2)).toPoint();
  }
};

} // namespace

class TestRoomMenuViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  // A secondary click opens the menu at the pointer; the long press shows nothing on a wide
  // window.
  void menuAtPointer()
  {
    auto w = world(u"en"_s, ThemeChoice::light);
    await(w->repo()->refreshRooms());
    ListScreen screen(*w, 900);
    QVERIFY(w->waitUntil([&] { return screen.item(u"roomTile:79"_s) != nullptr; }));
    QQuickItem* tile = screen.item(u"roomTile:79"_s);
    const int depth = w->navigator().depth();
    QTest::mousePress(&screen.window, Qt::LeftButton, {}, screen.centreOf(tile));
    QTest::qWait(1000);
    QTest::mouseRelease(&screen.window, Qt::LeftButton, {}, screen.centreOf(tile), kHeld);
    QTest::qWait(100);
    QCOMPARE(w->navigator().depth(), depth);
    w->router().go(u"/"_s);
    QTest::mouseClick(&screen.window, Qt::RightButton, {}, screen.centreOf(tile));
    QVERIFY(w->waitUntil([&] { return w->navigator().depth() > depth; }));
    NavRoute* menu = w->navigator().top();
    QCOMPARE(menu->kind(), NavRoute::Kind::Menu);
    QCOMPARE(menu->options().value(u"at"_s).toPointF().toPoint(), screen.centreOf(tile));
    menu->close();
  }

  // The chat header's "Add to chats" moves a channel of the feed back to the chats.
  void headerAddToChats()
  {
    SignedInWindow w({.openers = true});
    w.world.addRoom({{"id", 8}, {"type", "channel"}, {"name", "News"}, {"feed_only", true}});
    await(w.repo()->refreshRooms());
    QmlOnScreen screen(w,
                       "import QtQuick\nimport Quorel.Features.Chat\n"
                       "ChatHeader { roomId: 8; width: 420 }",
                       QSize(420, 60));
    QVERIFY(screen.rootItem());
    QVERIFY(w.waitUntil([&] {
      const QVariantList menu =
          screen.rootItem()->property("model").value<QObject*>()->property("menu").toList();
      for (const QVariant& entry : menu)
        if (entry.toMap().value(u"id"_s).toString() == u"addToChats"_s)
          return true;
      return false;
    }));
    QMetaObject::invokeMethod(screen.rootItem(), "choose", Q_ARG(QVariant, u"addToChats"_s));
    QVERIFY(w.server.waitForRequest("PATCH", u"/api/v1/rooms/8/prefs"_s));
    QCOMPARE(w.server.requestsTo("PATCH", u"/api/v1/rooms/8/prefs"_s).at(0).jsonObject(),
             QJsonObject({{"feed_only", false}, {"notify_level", "all"}}));
    QVERIFY(w.waitUntil(
        [&] { return w.scope.read(toastsProvider).message() == u"Back in your chats"_s; }));
  }

  // The peek of a locked chat shows none of its messages, only "Locked chat", until its code
  // opens it; then its lines come. Shot in both languages, light and dark.
  void lockedPeek_data() { languageThemeRows(); }
  void lockedPeek()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    auto w = world(language, theme);
    auto* book = new LockBook(w->world);
    book->lock(kTeam, u"2468"_s);
    await(w->repo()->refreshRooms());
    await(w->repo()->refreshLocks());
    QVERIFY(w->repo()->isLocked(kTeam));
    w->router().go(u"/"_s);
    ListScreen screen(*w, 420);
    QVERIFY(w->waitUntil([&] { return screen.item(u"roomTile:78"_s) != nullptr; }));
    QQuickItem* tile = screen.item(u"roomTile:78"_s);
    QTest::mousePress(&screen.window, Qt::LeftButton, {}, screen.centreOf(tile));
    QVERIFY(w->waitUntil([&] { return screen.item(u"roomPeek"_s) != nullptr; }));
    QTest::mouseRelease(&screen.window, Qt::LeftButton, {}, screen.centreOf(tile), kHeld);
    QVERIFY(w->waitUntil([&] { return screen.item(u"peekLocked"_s) != nullptr; }));
    QTest::qWait(500);
    QQuickItem* lines = nullptr;
    for (QQuickItem* i : itemsNamed(screen.rootItem(), u"peekMessages"_s))
      lines = i;
    QVERIFY(lines);
    QCOMPARE(lines->property("count").toInt(), 0);
    QVERIFY(!screen.item(u"peekEmpty"_s));
    keepScreenshot(screen.window.grabWindow(),
                   u"room-peek-locked-"_s + language + u'-' + enumName(theme));
    // Opened with its code: the lines come.
    QVERIFY(!await(w->repo()->unlockRoom(kTeam, u"2468"_s)).has_value());
    QVERIFY(w->waitUntil([&] { return lines->property("count").toInt() == 5; }));
    QVERIFY(!screen.item(u"peekLocked"_s));
    w->navigator().top()->close();
  }

  void shots_data() { languageThemeRows(); }

  void shots()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    auto w = world(language, theme);
    await(w->repo()->refreshRooms());
    w->router().go(u"/"_s);
    QList<QImage> shots;
    // One list on the window's navigator, first wide, then narrow.
    ListScreen screen(*w, 900);
    {
      // The menu of the pinned group at the pointer.
      QVERIFY(w->waitUntil([&] { return screen.item(u"roomTile:78"_s) != nullptr; }));
      QQuickItem* tile = screen.item(u"roomTile:78"_s);
      QTest::mouseClick(&screen.window, Qt::RightButton, {},
                        tile->mapToScene(QPointF(language == u"fa" ? tile->width() - 160 : 160,
                                                 tile->height() / 2))
                            .toPoint());
      QVERIFY(w->waitUntil([&] { return w->navigator().top()->kind() == NavRoute::Kind::Menu; }));
      QTest::qWait(400);
      shots << screen.window.grabWindow();
      w->navigator().top()->close();
      QTest::qWait(300);
    }
    {
      // The peek of the never-synced group, from a long press in a narrow window.
      screen.window.resize(420, 760);
      screen.rootItem()->setSize(QSizeF(420, 760));
      QTest::qWait(300);
      QVERIFY(w->waitUntil([&] { return screen.item(u"roomTile:78"_s) != nullptr; }));
      QQuickItem* tile = screen.item(u"roomTile:78"_s);
      QTest::mousePress(&screen.window, Qt::LeftButton, {}, screen.centreOf(tile));
      QVERIFY(w->waitUntil([&] { return screen.item(u"roomPeek"_s) != nullptr; }));
      QTest::mouseRelease(&screen.window, Qt::LeftButton, {}, screen.centreOf(tile), kHeld);
      QVERIFY(w->waitUntil([&] {
        QQuickItem* list = screen.item(u"peekMessages"_s);
        return list && list->property("count").toInt() == 5;
      }));
      QTest::qWait(500);
      shots << screen.window.grabWindow();
      // "Mute" closes the peek and shows the durations as a sheet.
      QQuickItem* mute = screen.item(u"peekEntry:mute"_s);
      QVERIFY(mute);
      QTest::mouseClick(&screen.window, Qt::LeftButton, {}, screen.centreOf(mute));
      QVERIFY(w->waitUntil([&] {
        NavRoute* top = w->navigator().top();
        return top && top->kind() == NavRoute::Kind::Sheet;
      }));
      QVERIFY(w->waitUntil([&] { return screen.item(u"roomPeek"_s) == nullptr; }));
      QTest::qWait(500);
      shots << screen.window.grabWindow();
      w->navigator().top()->close();
      QTest::qWait(300);
      // A tap outside the card closes the peek and runs nothing.
      QTest::mousePress(&screen.window, Qt::LeftButton, {}, screen.centreOf(tile));
      QVERIFY(w->waitUntil([&] { return screen.item(u"peekCard"_s) != nullptr; }));
      QTest::mouseRelease(&screen.window, Qt::LeftButton, {}, screen.centreOf(tile), kHeld);
      QTest::qWait(300);
      const int depth = w->navigator().depth();
      QTest::mouseClick(&screen.window, Qt::LeftButton, {}, QPoint(4, 4));
      QVERIFY(w->waitUntil([&] { return w->navigator().depth() == depth - 1; }));
      QVERIFY(w->waitUntil([&] { return screen.item(u"roomPeek"_s) == nullptr; }));
      QCOMPARE(w->router().location(), u"/"_s);
      // The card opens the room.
      QTest::mousePress(&screen.window, Qt::LeftButton, {}, screen.centreOf(tile));
      QVERIFY(w->waitUntil([&] { return screen.item(u"peekCard"_s) != nullptr; }));
      QTest::mouseRelease(&screen.window, Qt::LeftButton, {}, screen.centreOf(tile), kHeld);
      QTest::qWait(300);
      QTest::mouseClick(&screen.window, Qt::LeftButton, {},
                        screen.centreOf(screen.item(u"peekCard"_s)));
      QVERIFY(w->waitUntil([&] { return w->router().location() == u"/rooms/78"_s; }));
    }
    for (const QImage& shot : shots)
      QVERIFY(!shot.isNull());
    QCOMPARE(shots.size(), 3);
    keepSheet(shots.mid(0, 1), 1, u"room-menu-"_s + language + u'-' + enumName(theme));
    keepSheet(shots.mid(1), 2, u"room-peek-"_s + language + u'-' + enumName(theme));
  }
};

QUOREL_VIEW_TEST_MAIN(TestRoomMenuViews)
#include "tst_room_menu_views.moc"
