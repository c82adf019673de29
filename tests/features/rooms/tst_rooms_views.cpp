// The chats list on screen: rows of every kind (muted, pinned, draft, secret, bot, channel,
// unread, Saved Messages), the folder bar with its counts, the condensed mode and a narrow and
// a wide window, in Persian and English, light, dark and black.

#include "base/clock.h"
#include "features/rooms/folders.h"
#include "features/rooms/qml/folder_editor_model.h"
#include "features/rooms/qml/folder_transition.h"
#include "features/rooms/qml/rooms_model.h"
#include "features/rooms/rooms_scroll.h"
#include "support/signed_in_window.h"
#include "ui/contrast_walk.h"
#include "ui/view_shots.h"

#include <QQuickItem>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;

namespace {

const QDateTime kNow(QDate(2026, 3, 20), QTime(15, 30), Qt::UTC);

db::Room room(qint64 id, const QString& type, const QString& name, int minutesAgo)
{
  db::Room r;
  r.id = id;
  r.type = type;
  if (type == u"dm" || type == u"secret")
    r.peerName = name;
  else
    r.name = name;
  r.lastMessageAt = kNow.addSecs(-60 * minutesAgo);
  r.previewAuthor = 9;
  r.previewAuthorName = u"Reza"_s;
  r.preview = u"See you tomorrow at the office"_s;
  return r;
}

/// One room of each look the rows have; "me" is 0 in a view without a session, so the user's
/// own messages are not among them.
QList<db::Room> sampleRooms(bool fa)
{
  db::Room pinned = room(1, u"group"_s, fa ? u"تیم طراحی"_s : u"Design team"_s, 5);
  pinned.favorite = true;
  pinned.unread = 4;
  pinned.mentions = 1;
  pinned.preview =
      fa ? u"جلسه ساعت ده شروع می‌شود"_s : u"The meeting starts at ten"_s;
  db::Room muted = room(2, u"group"_s, fa ? u"خانواده"_s : u"Family"_s, 30);
  muted.notifyLevel = u"none"_s;
  muted.unread = 1250;
  db::Room draft = room(3, u"dm"_s, fa ? u"سارا"_s : u"Sara"_s, 60);
  draft.draft = fa ? u"فردا می‌بینمت"_s : u"see you tomorrow"_s;
  draft.peerPresence = u"online"_s;
  db::Room secret = room(4, u"secret"_s, fa ? u"کیان"_s : u"Kian"_s, 120);
  secret.preview = QChar(0) + u"image/jpeg"_s;
  db::Room bot = room(5, u"dm"_s, u"Weather bot"_s, 60 * 24);
  bot.peerIsBot = true;
  bot.preview = fa ? u"هوا آفتابی است"_s : u"Sunny, 24°"_s;
  db::Room channel = room(6, u"channel"_s, fa ? u"اخبار فناوری"_s : u"Tech news"_s, 60 * 30);
  channel.verified = u"blue"_s;
  channel.businessBadge = u"official"_s;
  channel.markedUnread = true;
  channel.previewKind = u"system"_s;
  channel.preview = uR"({"type":"call_ended","duration_s":75})"_s;
  db::Room saved = room(7, u"saved"_s, QString(), 60 * 24 * 5);
  saved.preview.clear();
  saved.previewAuthor.reset();
  db::Room bidi = room(8, u"group"_s, u"Line one\nline two \u202Eevil"_s, 60 * 24 * 40);
  bidi.previewAuthorName = u"\u202Eabc"_s;
  bidi.preview = u"x"_s;
  return {pinned, muted, draft, secret, bot, channel, saved, bidi};
}

/// Enough rooms to scroll: dms and groups, one after another.
QList<db::Room> manyRooms()
{
  QList<db::Room> out;
  for (int i = 0; i < 60; ++i)
    out.append(room(100 + i, i % 2 ? u"group"_s : u"dm"_s, u"Room %1"_s.arg(i), 10 * i));
  return out;
}

QQuickItem* named(QQuickItem* root, const QString& name)
{
  const QList<QQuickItem*> found = test::itemsNamed(root, name);
  return found.isEmpty() ? nullptr : found.first();
}

/// How far a list view is scrolled below its top.
double scrolled(QQuickItem* view)
{
  return view->property("contentY").toReal() - view->property("originY").toReal() +
         view->property("topMargin").toReal();
}

void scrollBy(QQuickItem* view, double dy)
{
  view->setProperty("contentY", view->property("contentY").toReal() + dy);
}

/// Clicks the folder bar's chip of folder `id`, once the bar has stopped moving (it centres the
/// chosen chip in 250 ms).
void clickFolder(test::ViewHost& host, const QString& id)
{
  QTest::qWait(300);
  QQuickItem* chip = named(host.item(), u"folder-"_s + id);
  QVERIFY(chip);
  const QPointF centre = chip->mapToScene(QPointF(chip->width() / 2, chip->height() / 2));
  QTest::mouseClick(host.window.get(), Qt::LeftButton, {}, centre.toPoint());
}

/// The sample list at the test's fixed time, with `prefs` applied to the preferences.
auto showSample(ThemeChoice theme, const QString& language,
                const std::function<void(Preferences&)>& prefs)
{
  return test::showView(QFINDTESTDATA("RoomsSample.qml"), theme, language, [prefs](Scope& scope) {
    scope.override(clockProvider, std::make_unique<FakeClock>(kNow));
    scope.read(preferencesProvider).patch([&](Preferences p) {
      prefs(p);
      return p;
    });
  });
}

} // namespace

class TestRoomsViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { test::startViewTest(); }

  void list_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<ThemeChoice>("theme");
    for (const QString& language : {u"en"_s, u"fa"_s})
      for (ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark, ThemeChoice::black})
        QTest::newRow(qPrintable(language + u'/' + QString::number(int(theme))))
            << language << theme;
  }

  void list()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    QList<QImage> narrow;
    QList<QImage> wide;
    for (const bool condensed : {false, true}) {
      for (const int width : {400, 900}) {
        auto host = showSample(theme, language, [condensed](Preferences& p) {
          p.displayMode = condensed ? DisplayMode::condensed : DisplayMode::expanded;
        });
        QVERIFY(host);
        host->window->resize(width, 760);
        host->item()->setWidth(width);
        auto* model = host->item()->findChild<RoomsModel*>();
        QVERIFY(model);
        model->setRooms(sampleRooms(language == u"fa"));
        model->setOpenRoomId(3);
        QCOMPARE(model->rowCount(), 8);
        // Rows are built as they scroll into view: the first ones are on screen.
        QTRY_VERIFY(!test::itemsNamed(host->item(), u"roomTile:1"_s).isEmpty());
        QQuickItem* tile = test::itemsNamed(host->item(), u"roomTile:1"_s).first();
        QCOMPARE(tile->height(), condensed ? 60.0 : 70.0);
        // The business badge is made for the one row that has it, and only there.
        QTRY_VERIFY(!test::itemsNamed(host->item(), u"roomTile:6"_s).isEmpty());
        const auto badges = [&](const QString& tileName) {
          return test::itemsNamed(host->item(), tileName)
              .first()
              ->findChildren<QQuickItem*>(u"businessBadge"_s)
              .size();
        };
        QCOMPARE(badges(u"roomTile:6"_s), 1);
        QCOMPARE(badges(u"roomTile:1"_s), 0);
        // The pinned group heads the list, and the bar shows its folders.
        QCOMPARE(model->data(model->index(0), RoomsModel::RoomIdRole).toLongLong(), 1);
        QVERIFY(!test::itemsNamed(host->item(), u"folder-groups"_s).isEmpty());
        QTest::qWait(200);
        (width < 750 ? narrow : wide).append(host->window->grabWindow());
      }
    }
    const QString name = language + u'_' + QString::number(int(theme));
    test::keepSheet(narrow, 2, u"rooms_list_narrow_"_s + name);
    test::keepSheet(wide, 2, u"rooms_list_wide_"_s + name);
  }

  void leadMarks_data()
  {
    QTest::addColumn<bool>("avatars");
    QTest::addColumn<QList<int>>("marked");
    // With avatars: the Saved Messages disc and the secret chat's lock badge. Without: the type
    // icon of every room but the direct chats (bots included).
    QTest::newRow("avatars") << true << QList<int>{4, 7};
    QTest::newRow("no avatars") << false << QList<int>{1, 2, 4, 6, 7, 8};
  }

  void leadMarks()
  {
    QFETCH(bool, avatars);
    QFETCH(QList<int>, marked);
    QList<QImage> shots;
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      for (ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
        auto host =
            showSample(theme, language, [avatars](Preferences& p) { p.showAvatars = avatars; });
        QVERIFY(host);
        auto* model = host->item()->findChild<RoomsModel*>();
        QVERIFY(model);
        model->setRooms(sampleRooms(language == u"fa"));
        QTRY_VERIFY(!test::itemsNamed(host->item(), u"roomTile:8"_s).isEmpty());
        QList<int> found;
        for (int id = 1; id <= 8; ++id) {
          QQuickItem* tile = named(host->item(), u"roomTile:"_s + QString::number(id));
          QVERIFY(tile);
          const QList<QQuickItem*> marks = test::itemsNamed(tile, u"leadMark"_s);
          if (!marks.isEmpty() && marks.first()->isVisible())
            found.append(id);
        }
        QCOMPARE(found, marked);
        QTest::qWait(200);
        shots.append(host->window->grabWindow());
      }
    }
    test::keepSheet(shots, 2, avatars ? u"rooms_lead_avatars"_s : u"rooms_lead_no_avatars"_s);
  }

  void bridgedRows_data() { test::languageThemeRows(); }

  // A bridged room carries its network's badge at its avatar's bottom end corner; no other row
  // has one, nor does it without avatars.
  void bridgedRows()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    const bool fa = language == u"fa";
    QList<db::Room> rooms = sampleRooms(fa);
    db::Room bridged = room(9, u"bridged"_s, fa ? u"گروه تلگرام"_s : u"Telegram group"_s, 2);
    bridged.bridgeNetwork = u"telegram"_s;
    db::Room whatsapp = room(10, u"bridged"_s, fa ? u"مادر"_s : u"Mum"_s, 3);
    whatsapp.bridgeNetwork = u"whatsapp"_s;
    rooms.prepend(whatsapp);
    rooms.prepend(bridged);
    for (const int width : {700, 1200}) {
      QList<QImage> shots;
      for (const bool avatars : {true, false}) {
        auto host =
            showSample(theme, language, [avatars](Preferences& p) { p.showAvatars = avatars; });
        QVERIFY(host);
        host->window->resize(width, 760);
        host->item()->setWidth(width);
        auto* model = host->item()->findChild<RoomsModel*>();
        QVERIFY(model);
        model->setRooms(rooms);
        QTRY_VERIFY(named(host->item(), u"roomTile:3"_s));
        const auto mark = [&](qint64 id) -> QQuickItem* {
          QQuickItem* tile = named(host->item(), u"roomTile:"_s + QString::number(id));
          return tile ? named(tile, u"networkMark"_s) : nullptr;
        };
        for (qint64 id : {1, 3, 4, 6})
          QVERIFY(!mark(id));
        if (!avatars) {
          QVERIFY(!mark(9));
          continue;
        }
        QVERIFY(mark(9) && mark(10));
        QCOMPARE(mark(9)->property("network").toString(), u"telegram"_s);
        QCOMPARE(mark(10)->property("network").toString(), u"whatsapp"_s);
        // On the end side of the avatar, reaching 2 pixels past its bottom.
        QQuickItem* badge = mark(9)->childItems().first();
        const QRectF lead = mark(9)->mapRectToScene(QRectF(QPointF(), mark(9)->size()));
        const QRectF at = badge->mapRectToScene(QRectF(QPointF(), badge->size()));
        QCOMPARE(at.width(), 20.0);
        QCOMPARE(at.bottom(), lead.bottom() + 2);
        if (fa)
          QCOMPARE(at.left(), lead.left() - 2);
        else
          QCOMPARE(at.right(), lead.right() + 2);
        QTest::qWait(200);
        shots.append(host->window->grabWindow().copy(0, 0, width, 330));
      }
      test::keepSheet(shots, 1,
                      u"rooms_bridged_%1_%2_%3"_s.arg(language).arg(int(theme)).arg(width));
    }
  }

  void rareParts_data()
  {
    QTest::addColumn<bool>("avatars");
    QTest::newRow("avatars") << true;
    QTest::newRow("no avatars") << false;
  }

  // The photo, the call disc and the lead mark are made only for the rows that show them,
  // follow the room as it changes, and go when it no longer shows them.
  void rareParts()
  {
    QFETCH(bool, avatars);
    auto host = showSample(ThemeChoice::light, u"en"_s,
                           [avatars](Preferences& p) { p.showAvatars = avatars; });
    QVERIFY(host);
    auto* model = host->item()->findChild<RoomsModel*>();
    QVERIFY(model);
    QList<db::Room> rooms = sampleRooms(false);
    model->setRooms(rooms);
    QTRY_VERIFY(named(host->item(), u"roomTile:8"_s));
    const auto made = [&](qint64 id, const char* type) {
      QQuickItem* tile = named(host->item(), u"roomTile:"_s + QString::number(id));
      int n = 0;
      for (QObject* o : tile ? tile->findChildren<QObject*>() : QList<QObject*>())
        n += QByteArray(o->metaObject()->className()).startsWith(type);
      return n;
    };
    // A direct chat with no photo and no call: none of them.
    QCOMPARE(made(3, "AvatarPhoto"), 0);
    QCOMPARE(made(3, "AvatarCallBadge"), 0);
    QCOMPARE(made(3, "RoomTypeMark"), 0);
    QCOMPARE(made(3, "UnreadBadge"), 0);
    // The Saved Messages row: its disc with avatars; without, the type mark, told its kind.
    QCOMPARE(made(7, "RoomSavedMark"), avatars ? 1 : 0);
    QCOMPARE(made(7, "RoomTypeMark"), avatars ? 0 : 1);
    if (!avatars) {
      const QList<QQuickItem*> marks =
          test::itemsNamed(named(host->item(), u"roomTile:7"_s), u"leadMark"_s);
      QCOMPARE(marks.size(), 1);
      QCOMPARE(marks.first()->property("kind").toString(), u"saved"_s);
    }

    // A call starts and a photo comes: made (the disc only with avatars), and gone again.
    rooms[2].call = u"{}"_s;
    rooms[2].peerAvatarUrl = u"file:///nowhere/sara.jpg"_s;
    model->setRooms(rooms);
    QTRY_COMPARE(made(3, "AvatarCallBadge"), avatars ? 1 : 0);
    QCOMPARE(made(3, "AvatarPhoto"), avatars ? 1 : 0);
    if (avatars) {
      // The photo fails: the initials show through.
      QQuickItem* initials = nullptr;
      for (QQuickItem* item : named(host->item(), u"roomTile:3"_s)->findChildren<QQuickItem*>())
        if (QByteArray(item->metaObject()->className()).endsWith("InitialsDisc"))
          initials = item;
      QVERIFY(initials);
      QTRY_VERIFY(initials->isVisible());
    }
    rooms[2].call.clear();
    rooms[2].peerAvatarUrl.reset();
    model->setRooms(rooms);
    QTRY_COMPARE(made(3, "AvatarCallBadge"), 0);
    QTRY_COMPARE(made(3, "AvatarPhoto"), 0);
  }

  void editor()
  {
    QList<QImage> shots;
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      for (ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark, ThemeChoice::black}) {
        auto host = test::showView(QFINDTESTDATA("EditorSample.qml"), theme, language,
                                   [&language](Scope& scope) {
                                     scope.read(rooms::foldersProvider)
                                         .put({u"f1"_s,
                                               language == u"fa" ? u"کار"_s : u"Work"_s,
                                               {u"groups"_s, u"unread"_s},
                                               {3, 6},
                                               false});
                                   });
        QVERIFY(host);
        auto* editor = host->item()->findChild<FolderEditorModel*>();
        QVERIFY(editor);
        editor->setRooms(sampleRooms(language == u"fa"));
        QVERIFY(!editor->isNew());
        QCOMPARE(editor->name(), language == u"fa" ? u"کار"_s : u"Work"_s);
        QTRY_VERIFY(!test::itemsNamed(host->item(), u"folderRoom:3"_s).isEmpty());
        // Saved Messages is not offered.
        QCOMPARE(editor->rowCount(), 7);
        QVERIFY(!test::itemsNamed(host->item(), u"folderDelete"_s).isEmpty());
        QTest::qWait(150);
        shots.append(host->window->grabWindow());
      }
    }
    test::keepSheet(shots, 3, u"rooms_folder_editor"_s);
  }

  // The first rooms grow the bar by the folder bar: a list at its top moves under it at once,
  // so the frame that shows the first rows shows them in their place, the search pill whole
  // under the bar.
  void firstRoomsUnderTheGrownBar()
  {
    auto host = showSample(ThemeChoice::light, u"en"_s, [](Preferences&) {});
    QVERIFY(host);
    auto* model = host->item()->findChild<RoomsModel*>();
    QVERIFY(model);
    QTRY_VERIFY(named(host->item(), u"roomsView"_s));
    QQuickItem* view = named(host->item(), u"roomsView"_s);
    const qreal before = view->property("topMargin").toReal();
    model->setRooms(sampleRooms(false));
    // No turn of the event loop in between: what the next frame lays out.
    const qreal after = view->property("topMargin").toReal();
    QVERIFY(after > before);
    QCOMPARE(scrolled(view), 0.0);
    QCOMPARE(view->property("contentY").toReal(), view->property("originY").toReal() - after);
  }

  // Rows scrolled under the list's bar are frosted by it, in every theme: what they let through
  // stays faint (the bar's own header and chips are the same with and without them).
  void barFrostsTheRowsUnderIt_data()
  {
    QTest::addColumn<ThemeChoice>("theme");
    QTest::newRow("light") << ThemeChoice::light;
    QTest::newRow("dark") << ThemeChoice::dark;
    QTest::newRow("black") << ThemeChoice::black;
  }
  void barFrostsTheRowsUnderIt()
  {
    QFETCH(ThemeChoice, theme);
    auto host = showSample(theme, u"en"_s, [](Preferences&) {});
    QVERIFY(host);
    auto* model = host->item()->findChild<RoomsModel*>();
    QVERIFY(model);
    model->setRooms(manyRooms());
    QTRY_VERIFY(named(host->item(), u"roomsView"_s));
    QQuickItem* view = named(host->item(), u"roomsView"_s);
    QTRY_VERIFY(!test::itemsNamed(host->item(), u"roomTile:100"_s).isEmpty());
    QTest::qWait(300);
    scrollBy(view, 230);
    QTest::qWait(300);
    QTRY_VERIFY(named(host->item(), u"roomsBar"_s));
    QQuickItem* bar = named(host->item(), u"roomsBar"_s);
    const QImage with = host->window->grabWindow();
    // The same frame without the rows under the bar.
    QList<QQuickItem*> tiles;
    const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
      if (item->objectName().startsWith(u"roomTile:"_s))
        tiles << item;
      for (QQuickItem* child : item->childItems())
        collect(child);
    };
    collect(view);
    QVERIFY(!tiles.isEmpty());
    for (QQuickItem* tile : std::as_const(tiles))
      tile->setOpacity(0);
    QTest::qWait(300);
    const QImage without = host->window->grabWindow();
    const QRect box = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()))
                          .toRect()
                          .adjusted(4, 4, -4, -4);
    // What the rows add to the bar, as a lightness per pixel: frosted, it changes smoothly (a
    // colour may show through, softly); shown through, it has the sharp edges of letters. The
    // bar's own header and chips have edges of their own: only its plain surface is read.
    const auto lightness = [](const QImage& image, int x, int y) {
      return double(image.pixelColor(x, y).lightnessF());
    };
    double sharpest = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
      for (int x = box.left(); x < box.right(); ++x) {
        if (std::abs(lightness(without, x + 1, y) - lightness(without, x, y)) > 0.01)
          continue;
        const double step = (lightness(with, x + 1, y) - lightness(without, x + 1, y)) -
                            (lightness(with, x, y) - lightness(without, x, y));
        sharpest = std::max(sharpest, std::abs(step));
      }
    }
    keepScreenshot(with, u"rooms_bar_frost_"_s + QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY2(sharpest <= 0.05, qPrintable(QString::number(sharpest)));
  }

  void folderSwitch()
  {
    auto host = test::showView(QFINDTESTDATA("RoomsSample.qml"), ThemeChoice::light, u"en"_s);
    QVERIFY(host);
    auto* model = host->item()->findChild<RoomsModel*>();
    model->setRooms(sampleRooms(false));
    QTRY_VERIFY(!test::itemsNamed(host->item(), u"folder-personal"_s).isEmpty());
    QQuickItem* chip = test::itemsNamed(host->item(), u"folder-personal"_s).first();
    const QPointF centre = chip->mapToScene(QPointF(chip->width() / 2, chip->height() / 2));
    QTest::mouseClick(host->window.get(), Qt::LeftButton, {}, centre.toPoint());
    QTRY_COMPARE(model->currentFolder(), u"personal"_s);
    // Sara and Saved Messages; the secret chat and the bot are not personal.
    QCOMPARE(model->rowCount(), 2);
    QTest::qWait(200);
    test::keepSheet({host->window->grabWindow()}, 1, u"rooms_folder_personal"_s);
  }

  // In a narrow window a long press on the user's own folder asks for its editor (a built-in
  // one's does not); wide windows leave long presses alone. A secondary click asks for the
  // editor of the user's own folders in any window; a tap chooses the folder.
  void folderLongPress_data()
  {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("chosen");
    QTest::newRow("own, narrow") << u"f1"_s << 400 << u"hold"_s << 1 << 0;
    QTest::newRow("built-in, narrow") << u"personal"_s << 400 << u"hold"_s << 0 << 0;
    QTest::newRow("own, wide") << u"f1"_s << 1200 << u"hold"_s << 0 << 0;
    QTest::newRow("secondary, own, narrow") << u"f1"_s << 400 << u"right"_s << 1 << 0;
    QTest::newRow("secondary, own, wide") << u"f1"_s << 1200 << u"right"_s << 1 << 0;
    QTest::newRow("secondary, built-in") << u"personal"_s << 400 << u"right"_s << 0 << 0;
    QTest::newRow("tap, own") << u"f1"_s << 400 << u"tap"_s << 0 << 1;
  }

  // The stories strip stands under the search pill in the "all" folder only.
  void storiesStripInTheAllFolder()
  {
    test::TestServer server;
    QVERIFY(server.listen());
    auto host = test::showView(
        QFINDTESTDATA("RoomsSample.qml"), ThemeChoice::light, u"en"_s, [&](Scope& scope) {
          test::SignedInWindow::prepare(scope, QString(), server.baseUrl().toString());
        });
    QVERIFY(host);
    auto* model = host->item()->findChild<RoomsModel*>();
    model->setRooms(sampleRooms(false));
    QQuickItem* strip = named(host->item(), u"storiesStrip"_s);
    QVERIFY(strip);
    // A folder switch may hold the old folder's page a while: any strip shown counts.
    const auto stripShown = [&] {
      for (QQuickItem* item : test::itemsNamed(host->item(), u"storiesStrip"_s))
        if (item->isVisible() && item->height() > 0)
          return true;
      return false;
    };
    QTRY_VERIFY(strip->isVisible());
    QCOMPARE(strip->height(), 100.0);
    QQuickItem* pill = named(host->item(), u"searchPill"_s);
    // Below the pill, once the column has placed it.
    QTRY_VERIFY(strip->mapToScene({0, 0}).y() >= pill->mapToScene({0, pill->height()}).y());
    // Another folder, once the folders are in.
    QTRY_VERIFY_WITH_TIMEOUT(model->folderIds().size() > 1, 15000);
    const QString other = model->folderIds().at(1);
    model->selectFolder(other);
    QTRY_COMPARE(model->currentFolder(), other);
    QTRY_VERIFY_WITH_TIMEOUT(!stripShown(), 10000);
    model->selectFolder(u"all"_s);
    QTRY_VERIFY_WITH_TIMEOUT(stripShown(), 10000);
  }

  void folderLongPress()
  {
    QFETCH(QString, folder);
    QFETCH(int, width);
    QFETCH(QString, gesture);
    QFETCH(int, asked);
    QFETCH(int, chosen);
    auto host = test::showView(
        QFINDTESTDATA("RoomsSample.qml"), ThemeChoice::light, u"en"_s, [](Scope& scope) {
          scope.read(rooms::foldersProvider).put({u"f1"_s, u"Work"_s, {u"groups"_s}, {}, false});
        });
    QVERIFY(host);
    host->window->resize(width, 760);
    host->item()->setWidth(width);
    auto* model = host->item()->findChild<RoomsModel*>();
    model->setRooms(sampleRooms(false));
    QTRY_VERIFY(!test::itemsNamed(host->item(), u"folder-"_s + folder).isEmpty());
    QQuickItem* bar = named(host->item(), u"folderBar"_s);
    QVERIFY(bar);
    QSignalSpy editAsked(bar, SIGNAL(editAsked(QString)));
    QSignalSpy chose(bar, SIGNAL(chosen(QString)));
    // Chosen first, the chip comes to the bar's middle.
    model->selectFolder(folder);
    QTRY_COMPARE(model->currentFolder(), folder);
    QTest::qWait(400);
    QQuickItem* chip = test::itemsNamed(host->item(), u"folder-"_s + folder).first();
    const QPoint centre =
        chip->mapToScene(QPointF(chip->width() / 2, chip->height() / 2)).toPoint();
    if (gesture == u"hold") {
      QTest::mousePress(host->window.get(), Qt::LeftButton, {}, centre);
      QTest::qWait(1200);
      QTest::mouseRelease(host->window.get(), Qt::LeftButton, {}, centre);
    } else {
      QTest::mouseClick(host->window.get(), gesture == u"right" ? Qt::RightButton : Qt::LeftButton,
                        {}, centre);
    }
    QCOMPARE(editAsked.size(), asked);
    if (asked)
      QCOMPARE(editAsked.first().first().toString(), folder);
    QCOMPARE(chose.size(), chosen);
    if (chosen)
      QCOMPARE(chose.first().first().toString(), folder);
    // The chosen folder's chip is the highlighted one.
    QVERIFY(chip->property("highlighted").toBool());
  }

  // Global search stands over the rows: a click on it (on its body, on a control) never reaches
  // the row drawn under that place, and its own controls still take theirs.
  void searchCoversTheRows()
  {
    auto host = test::showView(QFINDTESTDATA("RoomsSample.qml"), ThemeChoice::light, u"en"_s);
    QVERIFY(host);
    host->window->resize(400, 760);
    host->item()->setWidth(400);
    auto* model = host->item()->findChild<RoomsModel*>();
    QVERIFY(model);
    model->setRooms(manyRooms());
    QTRY_COMPARE(named(host->item(), u"roomsView"_s)->property("count").toInt(), 60);
    QSignalSpy navigated(model, &RoomsModel::navigate);
    model->setSearchOpen(true);
    QTRY_VERIFY(named(host->item(), u"searchTab"_s));
    QTest::qWait(300);
    for (const int y : {220, 400, 600}) {
      QTest::mouseClick(host->window.get(), Qt::LeftButton, {}, QPoint(200, y));
      QTest::qWait(100);
    }
    QCOMPARE(navigated.size(), 0);
    // The screen's own controls still answer a click: a kind's chip is chosen.
    QQuickItem* chip = named(host->item(), u"chip:groups"_s);
    QVERIFY(chip);
    QVERIFY(!chip->property("selected").toBool());
    QTest::mouseClick(host->window.get(), Qt::LeftButton, {},
                      chip->mapToScene(QPointF(chip->width() / 2, chip->height() / 2)).toPoint());
    QTRY_VERIFY(named(host->item(), u"chip:groups"_s)->property("selected").toBool());
    // Closed again, the same click opens the row there.
    model->setSearchOpen(false);
    QTRY_VERIFY(!named(host->item(), u"searchTab"_s));
    QTest::qWait(300);
    QTest::mouseClick(host->window.get(), Qt::LeftButton, {}, QPoint(200, 400));
    QTRY_COMPARE(navigated.size(), 1);
  }

  // In a narrow window a quick sideways drag over the rows moves to the next folder; the same
  // drag over the folder bar scrolls the bar (to the chips beyond its edge) and keeps the folder.
  void sidewaysDrag_data()
  {
    QTest::addColumn<bool>("overBar");
    QTest::newRow("over the rows: the next folder") << false;
    QTest::newRow("over the bar: the bar scrolls") << true;
  }

  void sidewaysDrag()
  {
    QFETCH(bool, overBar);
    auto host = test::showView(QFINDTESTDATA("RoomsSample.qml"), ThemeChoice::light, u"en"_s);
    QVERIFY(host);
    host->window->resize(400, 760);
    host->item()->setWidth(400);
    auto* model = host->item()->findChild<RoomsModel*>();
    QVERIFY(model);
    model->setRooms(manyRooms());
    QTRY_VERIFY(named(host->item(), u"folder-groups"_s));
    QQuickItem* bar = named(host->item(), u"folderBar"_s);
    QVERIFY(bar);
    QTRY_COMPARE(named(host->item(), u"roomsView"_s)->property("count").toInt(), 60);
    QTest::qWait(300);
    // The chips do not fit: the bar has somewhere to scroll to.
    QVERIFY(bar->property("contentWidth").toReal() > bar->width());
    const qreal barStart = bar->property("contentX").toReal();
    const qreal y = overBar ? bar->mapToScene(QPointF(0, bar->height() / 2)).y() : 500;
    QTest::mousePress(host->window.get(), Qt::LeftButton, {}, QPoint(330, int(y)));
    for (int x = 310; x >= 90; x -= 20) {
      QTest::qWait(10);
      QTest::mouseMove(host->window.get(), QPoint(x, int(y)));
    }
    QTest::mouseRelease(host->window.get(), Qt::LeftButton, {}, QPoint(90, int(y)));
    if (overBar) {
      // Scrolled to its end (the chips overflow by some 20 pixels here).
      QTRY_VERIFY(bar->property("contentX").toReal() > barStart + 15);
      QTest::qWait(400);
      QCOMPARE(model->currentFolder(), u"all"_s);
    } else {
      QTRY_COMPARE(model->currentFolder(), model->folderIds().at(1));
    }
  }

  // A folder further along the bar comes in from the end side, an earlier one from the start
  // side; the old content leaves the other way and the switch ends in the new folder.
  void folderSlide_data()
  {
    QTest::addColumn<QString>("language");
    QTest::newRow("left to right") << u"en"_s;
    QTest::newRow("right to left") << u"fa"_s;
  }

  void folderSlide()
  {
    QFETCH(QString, language);
    const double endSide = language == u"fa" ? -1 : 1;
    auto host = test::showView(QFINDTESTDATA("RoomsSample.qml"), ThemeChoice::light, language);
    QVERIFY(host);
    host->window->resize(900, 760);
    host->item()->setWidth(900);
    auto* model = host->item()->findChild<RoomsModel*>();
    auto* transition = host->item()->findChild<FolderTransition*>();
    QVERIFY(model && transition);
    model->setRooms(manyRooms());
    QQuickItem* content = named(host->item(), u"folderContent"_s);
    QQuickItem* outgoing = named(host->item(), u"folderOutgoing"_s);
    QVERIFY(content && outgoing);
    QTRY_VERIFY(named(host->item(), u"folder-groups"_s));
    QTRY_COMPARE(named(host->item(), u"roomsView"_s)->property("count").toInt(), 60);
    QCOMPARE(transition->folderIds().indexOf(u"groups"_s) >
                 transition->folderIds().indexOf(u"all"_s),
             true);

    struct Step
    {
      QString folder;
      bool forward;
    };
    // What the switch did on the way, watched as it happens: a busy first frame may carry the
    // animation far along before a poll could look.
    struct Seen
    {
      bool outgoingShown = false;
      double contentX = 0;
      double outgoingX = 0;
      double opacity = 1;
    } seen;
    connect(outgoing, &QQuickItem::visibleChanged, this,
            [&] { seen.outgoingShown = seen.outgoingShown || outgoing->isVisible(); });
    connect(content, &QQuickItem::xChanged, this, [&] {
      if (seen.contentX == 0)
        seen.contentX = content->x();
    });
    connect(outgoing, &QQuickItem::xChanged, this, [&] {
      if (seen.outgoingX == 0)
        seen.outgoingX = outgoing->x();
    });
    connect(content, &QQuickItem::opacityChanged, this,
            [&] { seen.opacity = std::min(seen.opacity, content->opacity()); });
    for (const Step& step : {Step{u"groups"_s, true}, Step{u"all"_s, false}}) {
      seen = {};
      clickFolder(*host, step.folder);
      QTRY_COMPARE(model->currentFolder(), step.folder);
      QCOMPARE(transition->forward(), step.forward);
      // The switch ends in the new folder, in place; on the way, the old content, caught as a
      // picture, left while the new one came in from the side the folder stands on.
      QTRY_VERIFY(seen.outgoingShown);
      QTRY_VERIFY(!outgoing->isVisible());
      const double side = step.forward ? endSide : -endSide;
      QVERIFY2(seen.contentX * side > 0, qPrintable(QString::number(seen.contentX)));
      QVERIFY2(seen.outgoingX * side < 0, qPrintable(QString::number(seen.outgoingX)));
      QVERIFY(seen.opacity < 1);
      QCOMPARE(content->x(), 0.0);
      QCOMPARE(content->opacity(), 1.0);
      QCOMPARE(model->currentFolder(), step.folder);
    }
  }

  // Each folder keeps its scroll position for the process; a folder never seen starts at the
  // top.
  void folderScroll()
  {
    rooms::roomsListScroll().clear();
    auto host = test::showView(QFINDTESTDATA("RoomsSample.qml"), ThemeChoice::light, u"en"_s);
    QVERIFY(host);
    host->window->resize(900, 760);
    host->item()->setWidth(900);
    auto* model = host->item()->findChild<RoomsModel*>();
    QVERIFY(model);
    model->setRooms(manyRooms());
    QQuickItem* view = named(host->item(), u"roomsView"_s);
    QVERIFY(view);
    QTRY_VERIFY(named(host->item(), u"folder-groups"_s));
    const auto offset = [view] { return scrolled(view); };
    // The rows are in and the list settled at its top.
    QTRY_COMPARE(view->property("count").toInt(), 60);
    QTest::qWait(100);
    QCOMPARE(offset(), 0.0);

    scrollBy(view, 900);
    QCOMPARE(offset(), 900.0);
    clickFolder(*host, u"groups"_s);
    QTRY_COMPARE(model->currentFolder(), u"groups"_s);
    QTRY_COMPARE(offset(), 0.0);
    scrollBy(view, 350);
    clickFolder(*host, u"all"_s);
    QTRY_COMPARE(model->currentFolder(), u"all"_s);
    QTRY_COMPARE(offset(), 900.0);
    // Stays there once the switch is over.
    QTest::qWait(350);
    QCOMPARE(offset(), 900.0);
    clickFolder(*host, u"groups"_s);
    QTRY_COMPARE(model->currentFolder(), u"groups"_s);
    QTRY_COMPARE(offset(), 350.0);
    QCOMPARE(rooms::roomsListScroll().offset(u"rooms-all"_s), 900.0);

    // Another window's list of the same process finds the folders where they were left. The
    // first is put away before: the software rasteriser of the display server's OpenGL does
    // not bear two windows drawing at once (see FrameTurns).
    host->window->hide();
    auto second = test::showView(QFINDTESTDATA("RoomsSample.qml"), ThemeChoice::light, u"en"_s);
    QVERIFY(second);
    second->window->resize(900, 760);
    second->item()->setWidth(900);
    auto* secondModel = second->item()->findChild<RoomsModel*>();
    secondModel->setRooms(manyRooms());
    QQuickItem* secondView = named(second->item(), u"roomsView"_s);
    QVERIFY(secondView);
    QTRY_VERIFY(named(second->item(), u"folder-groups"_s));
    QTRY_COMPARE(secondView->property("count").toInt(), 60);
    QTest::qWait(100);
    clickFolder(*second, u"groups"_s);
    QTRY_COMPARE(secondModel->currentFolder(), u"groups"_s);
    QTRY_COMPARE(scrolled(secondView), 350.0);
  }
};

QUOREL_VIEW_TEST_MAIN(TestRoomsViews)
#include "tst_rooms_views.moc"
