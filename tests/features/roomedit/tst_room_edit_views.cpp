// The room-editing and invite pages on screen, in English and Persian, light and dark: the edit
// page of a community (rules, topic, ID) and of a channel (read only, comments, public with
// its ID), the invite link page with its link, and the invite screen of a room to join. Each
// sheet is kept for a person to look at.

#include "await.h"
#include "base/preferences.h"
#include "base/qml_scope.h"
#include "chat/chat_repository.h"
#include "shell/qml/app_main.h"
#include "support/signed_in_window.h"
#include "support/worlds/room_admin_world.h"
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

/// `qml` inside a mirrored root in `w`'s scope at `size`, shot once `ready` holds of its root.
QImage shoot(SignedInWindow& w, const QByteArray& qml, QSize size,
             const std::function<bool(QQuickItem*)>& ready)
{
  // Declared before the component and the object so that it is destroyed after them: QML objects
  // must not outlive their engine.
  QQmlEngine engine;
  attachScope(&engine, &w.scope);
  engine.addImportPath(u"qrc:/"_s);
  QQmlComponent component(&engine);
  // The caller's page becomes a child of this root, so "anchors.fill: parent" fills the shot.
  // Mirroring is inherited from the root, which turns the whole page right to left in Persian. Nav
  // learns the window width from the root's own width.
  component.setData("import QtQuick\nimport Quorel.Ui\nimport Quorel.Kit\n"
                    "import Quorel.Features.RoomEdit\nimport Quorel.Features.Invite\n"
                    "Rectangle { id: root; color: Theme.tokens.background;\n"
                    "  LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true\n"
                    "  onWidthChanged: Nav.windowWidth = width\n" +
                        qml + "\n}",
                    QUrl());
  // create() gives null when the QML has errors. The object belongs to this pointer; setParentItem
  // below sets only the visual parent and passes on no ownership.
  std::unique_ptr<QObject> object(component.create());
  auto* item = qobject_cast<QQuickItem*>(object.get());
  if (!item) {
    // The null image returned next fails the caller's QVERIFY, and this line is what tells why.
    qWarning().noquote() << component.errorString();
    return {};
  }
  QQuickWindow window;
  window.resize(size);
  item->setParentItem(window.contentItem());
  // Changes the root's width from 0 to that of `size`, which fires onWidthChanged, so Nav has the
  // width before the window is shown.
  item->setSize(QSizeF(size));
  window.show();
  if (!QTest::qWaitForWindowExposed(&window))
    return {};
  // The page may fill in after it is created, so `ready` is asked again until it holds. If it
  // never does, the caller gets a null image.
  if (!w.waitUntil([&] { return ready(item); }))
    return {};
  QTest::qWait(400); // pictures and animations settle
  QImage image = window.grabWindow();
  // The item leaves the window before it is destroyed, while window and engine are both still
  // alive.
  item->setParentItem(nullptr);
  object.reset();
  return image;
}

bool shown(QQuickItem* root, const QString& name)
{
  QQuickItem* item = itemNamed(root, name);
  // isVisible() is also false when a parent is hidden. A missing item counts as not shown, so a
  // row that was never created passes as hidden.
  return item && item->isVisible();
}

QString textOf(QQuickItem* root, const QString& name)
{
  QQuickItem* item = itemNamed(root, name);
  // A missing item reads as an empty string, so a wait on some expected text goes on until the
  // item exists.
  return item ? item->property("text").toString() : QString();
}

} // namespace

// pages() draws four pages per language and theme and keeps them as a sheet; rowsOnScreen() checks
// which rows the edit page shows for each type of room. Both rest on shoot(), where a null image
// means failure.
class TestRoomEditViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase()
  {
    // Sends the standard paths to test locations, away from the user's own files. It comes first
    // so that whatever starts after it already gets those paths.
    QStandardPaths::setTestModeEnabled(true);
    initApplication();
  }

  // Supplies the "language" and "theme" columns that pages() fetches.
  void pages_data() { languageThemeRows(); }

  void pages()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    const bool fa = language == u"fa";
    SignedInWindow w({.language = language, .openers = true});
    // The theme is set before the first shot, so each page is created with it.
    w.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.theme = theme;
      return p;
    });
    auto* admin = new RoomAdminWorld(w.world, {}, true, &w.world);
    w.world.addRoom(
        {{"id", 77},
         {"type", "community"},
         {"name", fa ? u"دوندگان تهران"_s : u"Tehran runners"_s},
         {"description", fa ? u"دویدن صبح جمعه در پارک‌های تهران."_s
                            : u"Friday morning runs in Tehran's parks."_s},
         {"rules", fa ? u"مهربان باشید. فقط مسیر و ساعت؛ بدون تبلیغ."_s
                      : u"Be kind. Routes and times only; no ads."_s},
         {"username", "tehran_runners"},
         {"role", "owner"}});
    admin->setCategory(77, u"sports"_s);
    w.world.addRoom({{"id", 76},
                     {"type", "channel"},
                     {"name", fa ? u"یادداشت‌های طراحی"_s : u"Design notes"_s},
                     {"username", "design_notes"},
                     {"read_only", true},
                     {"comments_enabled", true},
                     {"role", "admin"}});
    w.world.addRoom({{"id", 75},
                     {"type", "group"},
                     {"name", fa ? u"گروه باغ"_s : u"Orchard crew"_s},
                     {"role", "owner"},
                     {"invite_key", "ORCHARDcrew75"},
                     {"invite_active", true}});
    // This room is reached by its key, not by its id: InviteScreen below gets "BOOKclub22", and
    // room 5 is not among those refreshed.
    admin->addOutsideRoom(u"BOOKclub22"_s,
                          {{"id", 5},
                           {"type", "group"},
                           {"name", fa ? u"باشگاه کتاب"_s : u"Book club"_s},
                           {"member_count", 1204},
                           {"description", fa ? u"هر ماه یک کتاب."_s : u"One book a month."_s}});
    // The edit and invite link pages are given only a room id, so the three rooms are brought into
    // the repository before a page asks for them.
    for (qint64 id : {75, 76, 77})
      await(w.repo()->refreshRoom(id));

    const QSize size(460, 820);
    QList<QImage> shots;
    // Waits for two rows that a community has and a channel lacks, so the shot can't be taken
    // before the room's type has taken effect.
    shots << shoot(w, "EditRoomPage { anchors.fill: parent; roomId: 77 }", size,
                   [](QQuickItem* root) {
                     return shown(root, u"edit-rules"_s) && shown(root, u"room-topic"_s);
                   });
    shots << shoot(w, "EditRoomPage { anchors.fill: parent; roomId: 76 }", size,
                   [](QQuickItem* root) { return shown(root, u"edit-comments"_s); });
    // The wait is also a check: the link must be exactly the server's base, "/invite/" and the key
    // of room 75, or the image comes back null.
    shots << shoot(w, "InviteLinkPage { anchors.fill: parent; roomId: 75 }", size,
                   [&](QQuickItem* root) {
                     return textOf(root, u"invite-link"_s) == w.base() + u"/invite/ORCHARDcrew75"_s;
                   });
    // The button must carry its label in the language of the row, so a page in the wrong language
    // fails here.
    shots << shoot(w, "InviteScreen { anchors.fill: parent; key: \"BOOKclub22\" }", size,
                   [&](QQuickItem* root) {
                     return textOf(root, u"inviteButton"_s) == (fa ? u"پیوستن"_s : u"Join"_s);
                   });
    // Looked at only after all four shots, so one failed page doesn't keep the others from being
    // drawn.
    for (const QImage& shot : std::as_const(shots))
      QVERIFY(!shot.isNull());
    // Language and theme are part of the name, which keeps the rows from overwriting each other's
    // sheet.
    keepSheet(shots, 4, u"room_edit_"_s + language + u'_' + enumName(theme));
  }

  // What each edit page shows, as drawn.
  void rowsOnScreen_data()
  {
    QTest::addColumn<int>("room");
    QTest::addColumn<QStringList>("shownRows");
    QTest::addColumn<QStringList>("hiddenRows");
    // A community shows its ID but no public switch, in line with the rule that it needs an ID
    // whatever the flag says.
    QTest::newRow("community") << 77
                               << QStringList{u"edit-rules"_s, u"room-topic"_s, u"edit-handle"_s}
                               << QStringList{u"edit-read-only"_s, u"edit-public"_s,
                                              u"edit-comments"_s};
    QTest::newRow("channel") << 76
                             << QStringList{u"edit-read-only"_s, u"edit-comments"_s,
                                            u"edit-public"_s, u"edit-handle"_s}
                             << QStringList{u"edit-rules"_s, u"room-topic"_s};
  }

  void rowsOnScreen()
  {
    QFETCH(int, room);
    QFETCH(QStringList, shownRows);
    QFETCH(QStringList, hiddenRows);
    SignedInWindow w;
    auto* admin = new RoomAdminWorld(w.world, {}, true, &w.world);
    // The rooms carry no rules, read-only or comments values, so the rows expected on screen must
    // follow from the room's type and not from what is filled in.
    w.world.addRoom(
        {{"id", 77}, {"type", "community"}, {"name", "Runners"}, {"username", "run_club"}});
    w.world.addRoom({{"id", 76}, {"type", "channel"}, {"name", "Notes"}, {"username", "notes_x"}});
    admin->setCategory(77, u"art"_s);
    await(w.repo()->refreshRoom(room));
    // The predicate is the test itself: shown and hidden rows must all be right at the same
    // moment, and it is tried again while the page loads. For room 77 the QML reads "roomId: 77".
    const QImage shot =
        shoot(w, "EditRoomPage { anchors.fill: parent; roomId: " + QByteArray::number(room) + " }",
              QSize(460, 820), [&](QQuickItem* root) {
                for (const QString& name : shownRows) {
                  if (!shown(root, name))
                    return false;
                }
                for (const QString& name : hiddenRows) {
                  if (shown(root, name))
                    return false;
                }
                return true;
              });
    // A row that stays wrong until the wait runs out ends up here as a null image, the same as a
    // page that failed to load.
    QVERIFY(!shot.isNull());
  }
};

QUOREL_VIEW_TEST_MAIN(TestRoomEditViews)
#include "tst_room_edit_views.moc"
