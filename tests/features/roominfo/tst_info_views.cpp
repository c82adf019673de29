// The room and person info pages on screen, in English and Persian, light and dark: a group
// the user administers (invite link, description, every button), a channel he only reads, a
// bridged room, a person with bio, phone, note and common groups, and a bot; sheets of
// screenshots to look at.

#include "base/preferences.h"
#include "features/chatpicker/picker_on_screen.h"
#include "support/signed_in_window.h"
#include "support/worlds/info_world.h"
#include "ui/bundled_fonts.h"
#include "ui/view_shots.h"

#include <QJsonArray>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

// Members are destroyed in reverse order, so info goes before the window whose world it was built
// on. Swapping the two would turn that round.
struct Shown
{
  std::unique_ptr<SignedInWindow> w;
  std::unique_ptr<InfoWorld> info;
};

// Builds one signed-in window with the data all the tests share: rooms 70 to 73, the person 46 and
// the bot 47. Names and texts in the data follow the language where both versions are given.
Shown windowIn(const QString& language, ThemeChoice theme)
{
  Shown s;
  s.w = std::make_unique<SignedInWindow>(
      SignedInWindow::Options{.language = language, .openers = true});
  // The window lives on the heap, so returning s moves the pointers and not the window. References
  // into it stay good in the caller.
  SignedInWindow& w = *s.w;
  // The function gets the current preferences and returns the changed ones, so the others keep
  // their values.
  w.scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    return p;
  });
  s.info = std::make_unique<InfoWorld>(w.world);
  const bool fa = language == u"fa";
  // The owner role, the invite key and the description are what bring the edit chip, the invite
  // and delete rows and the description that roomPages() looks for.
  w.world.addRoom({{"id", 70},
                   {"type", "group"},
                   {"name", fa ? "تیم طراحی" : "Design team"},
                   {"role", "owner"},
                   {"member_count", 1240},
                   {"invite_key", "DESIGNteam1"},
                   {"description",
                    fa ? "جایی برای گفتگو درباره‌ی طرح‌های تازه."
                       : "Where the design team talks about new work."}});
  w.world.addRoom({{"id", 71},
                   {"type", "channel"},
                   {"name", fa ? "اخبار" : "News"},
                   {"role", "member"},
                   {"read_only", true},
                   {"notify_level", "none"},
                   {"member_count", 52}});
  w.world.addRoom({{"id", 72},
                   {"type", "bridged"},
                   {"name", "Telegram friends"},
                   {"role", "member"},
                   {"bridge_network", "telegram"}});
  // The peer_id ties this chat to the profile set for 46 below, so the person's page can be opened
  // with both a user and a room.
  w.world.addRoom({{"id", 73},
                   {"type", "dm"},
                   {"name", "Mina"},
                   {"peer_id", 46},
                   {"peer_name", fa ? "مینا" : "Mina"},
                   {"favorite", true}});
  w.world.setOnline(46, true);
  s.info->setProfile(46,
                     {{"display_name", fa ? "مینا کریمی" : "Mina Karimi"},
                      {"username", "mina"},
                      {"bio", fa ? "طراح رابط کاربری در تهران." : "Interface designer in Tehran."},
                      {"phone", "+98 912 123 4567"},
                      {"email", "mina@example.com"},
                      {"status_text", fa ? "در سفر" : "Travelling"},
                      {"is_bot", false}});
  // Both ids are rooms added above. The rules list just the groups found locally, so an id without
  // a room would not appear on the page.
  s.info->setCommonGroups(46, {70, 71});
  // One story not seen yet: the header's avatar in the gradient ring.
  s.info->setStories(46, {{{"id", 31}, {"user_id", 46}}});
  s.info->setProfile(47, {{"display_name", fa ? "ربات فروشگاه" : "Shop bot"},
                          {"username", "shopbot"},
                          {"is_bot", true},
                          {"bio", fa ? "خرید آسان از فروشگاه." : "Easy shopping from the store."},
                          {"bot_info", QJsonObject{{"main_app", "https://shop.example/app"}}}});
  // The entry uses the bot's own id. The bot's row in userPages_data() expects the attach menu
  // switch on its page.
  s.info->setAttachEntry(
      47, {{"bot_id", 47}, {"name", "Shop"}, {"url", "https://shop.example/app"}, {"added", true}});
  return s;
}

} // namespace

class TestInfoViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  void roomPages_data()
  {
    QTest::addColumn<int>("room");
    QTest::addColumn<QStringList>("shownNames");
    QTest::addColumn<QStringList>("hiddenNames");
    QTest::newRow("owned group") << 70 << QStringList{u"action-addMembers"_s, u"action-videoChat"_s,
                                                      u"row-invite"_s,        u"editChip"_s,
                                                      u"roomEdit"_s,          u"row-delete"_s,
                                                      u"roomDescription"_s}
                                 << QStringList{u"networkBadge"_s};
    // The same rules as in the tests without a view, seen on the page: a channel member has no
    // members row, and being neither admin nor owner he gets no edit chip, invite row or delete
    // row.
    QTest::newRow("read channel") << 71
                                  << QStringList{u"action-mute"_s, u"action-more"_s, u"row-leave"_s}
                                  << QStringList{u"action-addMembers"_s, u"action-videoChat"_s,
                                                 u"row-members"_s,       u"row-invite"_s,
                                                 u"editChip"_s,          u"row-delete"_s};
    // The user is a plain member and a bridged room has no action row, so the mute button is
    // missing along with the edit chip.
    QTest::newRow("bridged") << 72 << QStringList{u"networkBadge"_s, u"row-members"_s}
                             << QStringList{u"action-mute"_s, u"editChip"_s};
  }

  void roomPages()
  {
    QFETCH(int, room);
    QFETCH(QStringList, shownNames);
    QFETCH(QStringList, hiddenNames);
    QList<QImage> sheet;
    // Each row yields four shots: English light and dark, then Persian light and dark. A new
    // window is built for each, so no state passes from one to the next.
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      for (ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
        Shown s = windowIn(language, theme);
        QTest::qWait(0);
        HostOnScreen shown(*s.w, {420, 900},
                           "RoomInfoPage { roomId: " + QByteArray::number(room) + " }",
                           "import Quorel.Features.RoomInfo");
        // The files row is expected in all three rooms and marks the page as built. Without this
        // wait the checks for hidden names would pass on a page that has no items yet.
        QVERIFY(s.w->waitUntil([&] { return shown.item(u"row-files"_s) != nullptr; }));
        for (const QString& name : shownNames)
          QVERIFY2(shown.item(name), qPrintable(name));
        for (const QString& name : hiddenNames)
          QVERIFY2(!shown.item(name), qPrintable(name));
        // Taken after the checks: a failed one returns from the test, so a row that fails keeps no
        // sheet.
        sheet << shown.shot();
      }
    }
    keepSheet(sheet, 4, u"room-info-"_s + QString::number(room));
  }

  // The big buttons' labels show whole in the side panel's width and up: a long one is set a
  // little smaller rather than cut ("Add memb…").
  void actionLabelsShowWhole_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("width");
    for (const QString& language : {u"en"_s, u"fa"_s})
      for (const int width : {360, 420})
        QTest::newRow(qPrintable(language + u' ' + QString::number(width))) << language << width;
  }
  void actionLabelsShowWhole()
  {
    QFETCH(QString, language);
    QFETCH(int, width);
    // The shares are measured for the fonts the app ships; a build that could not bundle them
    // draws with whatever the system has, whose widths nobody chose.
    if (!loadBundledFonts())
      QSKIP("fonts were not bundled in this build");
    Shown s = windowIn(language, ThemeChoice::light);
    // In room 70 the user is the owner, so all four big buttons show and the row is at its most
    // crowded.
    HostOnScreen shown(*s.w, {width, 900}, "RoomInfoPage { roomId: 70 }",
                       "import Quorel.Features.RoomInfo");
    QVERIFY(s.w->waitUntil([&] { return shown.item(u"action-addMembers"_s) != nullptr; }));
    // The button exists before its final width is sure, so the layout gets a moment to settle
    // before anything is measured.
    QTest::qWait(100);
    const QList<QQuickItem*> labels = itemsNamed(shown.window.contentItem(), u"actionLabel"_s);
    // Fixes the number of labels, since the loop below would pass on an empty list.
    QCOMPARE(labels.size(), 4);
    for (QQuickItem* label : labels) {
      QVERIFY2(!label->property("truncated").toBool(),
               qPrintable(label->property("text").toString()));
      // Text that is not set to elide can run past its item without being marked truncated, so the
      // width is checked too. The half pixel allows for rounding.
      QVERIFY(label->property("contentWidth").toReal() <= label->width() + 0.5);
    }
  }

  // The chat module opens the pages by address (it does not import this module).
  void pagesByAddress()
  {
    Shown s = windowIn(u"en"_s, ThemeChoice::light);
    // The ids are set after the page has been created, unlike in userPages(), where they are part
    // of the declaration. The page therefore has to react when they change.
    HostOnScreen shown(*s.w, {420, 900},
                       "Loader { anchors.fill: parent\n"
                       "  source: \"qrc:/Quorel/Features/RoomInfo/UserInfoPage.qml\"\n"
                       "  onLoaded: { item.userId = 46; item.roomId = 73 } }");
    // One item for the chat and one for the person, so both ids must have reached the page.
    QVERIFY(s.w->waitUntil([&] { return shown.item(u"row-pinToTop"_s) != nullptr; }));
    QVERIFY(s.w->waitUntil([&] { return shown.item(u"user-note"_s) != nullptr; }));
  }

  void userPages_data()
  {
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("room");
    QTest::addColumn<QStringList>("shownNames");
    QTest::newRow("person from the chat")
        << 46 << 73 << QStringList{u"user-menu"_s,  u"user-profile"_s,    u"user-note"_s,
                                   u"user-phone"_s, u"common-group-70"_s, u"row-pinToTop"_s};
    // Room 0 matches no room in the world: the bot's page is opened without a chat.
    QTest::newRow("bot") << 47 << 0
                         << QStringList{u"bot-open-app"_s, u"attach-menu-switch"_s,
                                        u"bot-add-to-chat"_s, u"bot-stop"_s};
  }

  void userPages()
  {
    QFETCH(int, user);
    QFETCH(int, room);
    QFETCH(QStringList, shownNames);
    QList<QImage> sheet;
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      for (ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
        Shown s = windowIn(language, theme);
        HostOnScreen shown(*s.w, {420, 1100},
                           "UserInfoPage { userId: " + QByteArray::number(user) +
                               "; roomId: " + QByteArray::number(room) + " }",
                           "import Quorel.Features.RoomInfo");
        // Parts of the page appear only once the profile has loaded, so the names are awaited
        // together instead of being checked at once.
        QVERIFY(s.w->waitUntil([&] {
          for (const QString& name : shownNames)
            if (!shown.item(name))
              return false;
          return true;
        }));
        if (user == 46) {
          QQuickItem* ring = nullptr;
          // The whole expression is tried again until it holds, assignment included, so ring ends
          // up as the item that was found. The null check comes first because the ring may not
          // exist yet.
          QTRY_VERIFY((ring = shown.item(u"storyRing"_s)) && ring->isVisible());
          // The ring's gap and the presence dot's ring are the colour of the card under them,
          // not the page's (in the dark theme the card is lighter).
          QQuickItem* card = ring->parentItem();
          // Reading a property an item does not have gives an invalid value, so this climbs to the
          // nearest ancestor that has a surface, or to null, which the next check catches before
          // the colour is read.
          while (card && !card->property("surface").isValid())
            card = card->parentItem();
          QVERIFY(card);
          const QColor surface = card->property("surface").value<QColor>();
          QCOMPARE(ring->property("ground").value<QColor>(), surface);
          // The dot is compared just when the page has one; its absence does not fail the test.
          if (QQuickItem* dot = shown.item(u"bigPresence"_s))
            QCOMPARE(dot->property("ringColor").value<QColor>(), surface);
        }
        sheet << shown.shot();
      }
    }
    keepSheet(sheet, 4, u"user-info-"_s + QString::number(user));
  }
};

// These tests draw real items, so they need the GUI application that this macro creates.
QTEST_MAIN(TestInfoViews)
#include "tst_info_views.moc"
