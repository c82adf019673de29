// The search screen on view, in English and Persian, light and dark: the introductory hint,
// typing (stored rooms at once, the progress line), results in sections with "Show all", a
// chip's kind; the chats list's pill opens it and Back and Escape close it. Sheets of
// screenshots to look at.

#include "await.h"
#include "base/preferences.h"
#include "features/chatpicker/picker_on_screen.h"
#include "features/search/search_open.h"
#include "features/search/search_rules.h"
#include "features/search/search_tab.h"
#include "kit/nav_trail.h"
#include "kit/qml/nav_object.h"
#include "lock_book.h"
#include "support/signed_in_window.h"
#include "support/worlds/directory_world.h"
#include "ui/view_shots.h"

#include <QInputMethodEvent>
#include <QJsonArray>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

struct Rig
{
  std::unique_ptr<SignedInWindow> w;
  std::unique_ptr<DirectoryWorld> directory;
};

/// Stored rooms, people, public rooms and bots in both languages, and messages to find.
Rig rigIn(const QString& language, ThemeChoice theme)
{
  Rig rig;
  rig.w = std::make_unique<SignedInWindow>(
      SignedInWindow::Options{.language = language, .openers = true});
  SignedInWindow& w = *rig.w;
  w.scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    return p;
  });
  rig.directory = std::make_unique<DirectoryWorld>(w.world);
  DirectoryWorld& d = *rig.directory;
  const auto addRoom = [&](qint64 id, const char* type, const QString& name) {
    w.world.addRoom({{"id", id}, {"type", type}, {"name", name}, {"role", "member"}});
  };
  addRoom(70, "group", u"Book club"_s);
  addRoom(71, "channel", u"Book news"_s);
  for (int i = 0; i < 5; ++i)
    addRoom(80 + i, "group", u"Bookworms %1"_s.arg(i + 1));
  addRoom(73, "group", u"کتاب‌خوانی"_s);
  addRoom(74, "channel", u"کتاب روز"_s);
  w.world.addRoom({{"id", 75},
                   {"type", "dm"},
                   {"name", ""},
                   {"peer_id", 30},
                   {"peer_name", "Mina Booker"},
                   {"peer_username", "mina"}});
  w.world.addMessage(70, {{"author_id", 30},
                          {"author_name", "Mina"},
                          {"body", "Next book: the one with the blue cover"},
                          {"created_at", "2024-05-01T10:00:00Z"}});
  w.world.addMessage(73, {{"author_id", 31},
                          {"author_name", "سارا"},
                          {"body", "کتاب بعدی را شنبه انتخاب می‌کنیم"},
                          {"created_at", "2024-05-01T11:00:00Z"}});
  d.addUser(
      {{"id", 40}, {"display_name", "Booker T."}, {"username", "booker"}, {"verified", "blue"}});
  d.addUser({{"id", 41}, {"display_name", "کتاب‌دار"}, {"username", "ketabdar"}});
  d.addBot({{"id", 42}, {"display_name", "Book finder"}, {"username", "bookfinder_bot"}});
  d.addBot(
      {{"id", 43}, {"display_name", "ربات کتاب"}, {"username", "ketab_bot"}, {"started", true}});
  d.addRoom({{"id", 90},
             {"type", "channel"},
             {"name", "Books daily"},
             {"username", "booksdaily"},
             {"verified", "gold"},
             {"member_count", 12840}});
  d.addRoom({{"id", 91},
             {"type", "channel"},
             {"name", "کتاب صوتی"},
             {"username", "audiobook"},
             {"member_count", 1234}});
  d.addRoom({{"id", 92}, {"type", "group"}, {"name", "گروه کتاب"}, {"member_count", 56}});
  await(w.repo()->refreshRooms());
  return rig;
}

/// The keys of the result rows of the screen's model, for failure messages.
QString shownKeys(HostOnScreen& shown)
{
  QStringList keys;
  auto* tab = shown.item(u"searchTab"_s);
  auto* model = tab ? qvariant_cast<SearchTabModel*>(tab->property("model")) : nullptr;
  if (model)
    for (const search::Row& r : model->rows()->rows())
      keys << r.key;
  return keys.join(u' ');
}

QString queryFor(const QString& language)
{
  return language == u"fa" ? u"کتاب"_s : u"book"_s;
}

void typeInto(HostOnScreen& shown, const QString& text)
{
  QQuickItem* field = shown.item(u"searchInput"_s);
  QVERIFY(field);
  field->forceActiveFocus();
  // As an input method commits it: one edit of the field, in any script.
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QCoreApplication::sendEvent(field, &commit);
}

} // namespace

class TestSearchViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  void screens()
  {
    QList<QImage> empty;
    QList<QImage> typing;
    QList<QImage> results;
    QList<QImage> kinds;
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      for (ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
        Rig rig = rigIn(language, theme);
        SignedInWindow& w = *rig.w;
        rig.directory->searchDelayMs = 60'000; // typing: the answers are not there yet
        HostOnScreen shown(w, {420, 720}, "SearchTab {}", "import Quorel.Features.Search");
        QVERIFY(w.waitUntil([&] { return shown.item(u"searchIntro"_s) != nullptr; }));
        // Other test windows on the same display may keep the activation: the field's own
        // focus is what the screen sets.
        shown.window.requestActivate();
        (void)QTest::qWaitForWindowActive(&shown.window, 1000);
        QVERIFY(shown.item(u"searchInput"_s)->hasFocus());
        QVERIFY(!shown.item(u"search-clear"_s));
        empty << shown.shot();

        typeInto(shown, queryFor(language));
        QVERIFY(w.waitUntil([&] { return shown.item(u"searchResults"_s) != nullptr; }));
        QVERIFY(shown.item(u"search-clear"_s));
        QCOMPARE(shown.item(u"searchProgress"_s)->opacity(), 1.0);
        typing << shown.shot();

        rig.directory->searchDelayMs = 0;
        w.clock->advance(search::kPauseMs);
        QVERIFY(w.waitUntil([&] { return shown.item(u"searchProgress"_s)->opacity() == 0; }));
        // The list lays the new rows out on its next frame.
        QVERIFY2(w.waitUntil([&] {
          return shown.item(u"searchRow:public"_s) && shown.item(u"searchRow:message"_s);
        }),
                 qPrintable(shownKeys(shown)));
        results << shown.shot();

        // "Show all" of the groups (five stored in English) or a chip.
        if (language == u"en") {
          QQuickItem* showAll = shown.item(u"showAll"_s);
          QVERIFY(showAll);
          shown.click(showAll);
        } else {
          shown.click(shown.item(u"chip:channels"_s));
        }
        QVERIFY(w.waitUntil([&] { return !shown.item(u"searchRow:title"_s, 1); }));
        kinds << shown.shot();
      }
    }
    keepSheet(empty, 4, u"search-empty"_s);
    keepSheet(typing, 4, u"search-typing"_s);
    keepSheet(results, 4, u"search-results"_s);
    keepSheet(kinds, 4, u"search-kind"_s);
  }

  void nothingFound()
  {
    Rig rig = rigIn(u"en"_s, ThemeChoice::light);
    HostOnScreen shown(*rig.w, {420, 400}, "SearchTab {}", "import Quorel.Features.Search");
    typeInto(shown, u"qqqq"_s);
    rig.w->clock->advance(search::kPauseMs);
    QVERIFY(rig.w->waitUntil([&] { return shown.item(u"searchNothing"_s) != nullptr; }));
    // The clear button empties the field and brings the hint back.
    shown.click(shown.item(u"search-clear"_s));
    QVERIFY(rig.w->waitUntil([&] { return shown.item(u"searchIntro"_s) != nullptr; }));
    QCOMPARE(shown.item(u"searchInput"_s)->property("text").toString(), QString());
  }

  // A chats list made again while search is open (a narrow window's, back from a chat opened
  // from the results) shows search; closed there, the pill opens it again.
  void chatsListMadeWhileSearchIsOpen()
  {
    Rig rig = rigIn(u"en"_s, ThemeChoice::light);
    SignedInWindow& w = *rig.w;
    w.scope.read(searchOpenProvider).setOpen(true);
    HostOnScreen shown(w, {420, 640}, "RoomsList {}", "import Quorel.Features.Rooms");
    QVERIFY(w.waitUntil([&] { return shown.item(u"searchTab"_s) != nullptr; }));
    shown.click(shown.item(u"search-close"_s));
    QVERIFY(w.waitUntil([&] { return !shown.item(u"searchTab"_s); }));
    QVERIFY(w.waitUntil([&] { return shown.item(u"searchPill"_s) != nullptr; }));
    shown.click(shown.item(u"searchPill"_s));
    QVERIFY(w.waitUntil([&] { return shown.item(u"searchTab"_s) != nullptr; }));
  }

  void openedFromTheChatsListAndClosed_data()
  {
    QTest::addColumn<QString>("way");
    QTest::newRow("back button") << u"button"_s;
    QTest::newRow("escape") << u"escape"_s;
    QTest::newRow("window's back") << u"back"_s;
  }
  void openedFromTheChatsListAndClosed()
  {
    QFETCH(QString, way);
    const bool escape = way == u"escape";
    Rig rig = rigIn(u"en"_s, ThemeChoice::light);
    SignedInWindow& w = *rig.w;
    HostOnScreen shown(w, {420, 640}, "RoomsList {}", "import Quorel.Features.Rooms");
    QVERIFY(w.waitUntil([&] { return shown.item(u"searchPill"_s) != nullptr; }));
    QVERIFY(!shown.item(u"searchTab"_s));
    shown.click(shown.item(u"searchPill"_s));
    QVERIFY(w.waitUntil([&] { return shown.item(u"searchTab"_s) != nullptr; }));
    QVERIFY(w.scope.read(searchOpenProvider).isOpen());
    typeInto(shown, u"book"_s);
    QVERIFY(w.waitUntil([&] { return shown.item(u"searchRow:chat"_s) != nullptr; }));
    QImage open = shown.shot();
    const QString before = w.router().location();
    if (escape) {
      QTest::keyClick(&shown.window, Qt::Key_Escape);
    } else if (way == u"back") {
      // A trail to go back along: the request still only closes search.
      w.scope.read(navTrailProvider).record(u"/contacts"_s);
      w.scope.read(navTrailProvider).record(before);
      QVERIFY(w.scope.read(navObjectProvider).back(nullptr));
    } else {
      shown.click(shown.item(u"search-close"_s));
    }
    QVERIFY(w.waitUntil([&] { return !shown.item(u"searchTab"_s); }));
    QCOMPARE(w.router().location(), before);
    QVERIFY(!w.scope.read(searchOpenProvider).isOpen());
    // Opened again: a new screen, empty.
    shown.click(shown.item(u"searchPill"_s));
    QVERIFY(w.waitUntil([&] { return shown.item(u"searchIntro"_s) != nullptr; }));
    QCOMPARE(shown.item(u"searchInput"_s)->property("text").toString(), QString());
    if (way == u"button")
      keepSheet({open}, 1, u"search-from-list"_s);
  }

  // A locked chat is found by its name, its row saying "Locked chat", but none of its messages
  // shows until its code opens it. Shot in both languages, light and dark.
  void lockedChat_data() { languageThemeRows(); }
  void lockedChat()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    Rig rig = rigIn(language, theme);
    SignedInWindow& w = *rig.w;
    auto* book = new LockBook(w.world);
    const qint64 room = language == u"fa" ? 73 : 70; // the chat whose message matches
    book->lock(room, u"1357"_s);
    await(w.repo()->refreshLocks());
    QVERIFY(w.repo()->isLocked(room));
    HostOnScreen shown(w, {420, 720}, "SearchTab {}", "import Quorel.Features.Search");
    typeInto(shown, queryFor(language));
    w.clock->advance(search::kPauseMs);
    QVERIFY(w.waitUntil([&] {
      return shown.item(u"searchProgress"_s)->opacity() == 0 && shown.item(u"searchRow:public"_s);
    }));
    QVERIFY(w.waitUntil([&] { return shown.item(u"roomTile:%1"_s.arg(room)) != nullptr; }));
    QTest::qWait(300);
    QVERIFY2(!shown.item(u"searchRow:message"_s), qPrintable(shownKeys(shown)));
    QList<QImage> shots{shown.shot()};
    // Under "Messages": nothing found while it is locked.
    shown.click(shown.item(u"chip:messages"_s));
    QVERIFY(w.waitUntil([&] { return shown.item(u"searchNothing"_s) != nullptr; }));
    shots << shown.shot();
    // Opened with its code: its message is found.
    QVERIFY(!await(w.repo()->unlockRoom(room, u"1357"_s)).has_value());
    QVERIFY2(w.waitUntil([&] { return shown.item(u"searchRow:message"_s) != nullptr; }),
             qPrintable(shownKeys(shown)));
    QTest::qWait(300);
    shots << shown.shot();
    keepSheet(shots, 3, u"search-locked-"_s + language + u'-' + enumName(theme));
  }

  // A chat row opens its chat, a message its place in its room.
  void rowTaps()
  {
    Rig rig = rigIn(u"en"_s, ThemeChoice::light);
    SignedInWindow& w = *rig.w;
    HostOnScreen shown(w, {420, 900}, "SearchTab {}", "import Quorel.Features.Search");
    typeInto(shown, u"book"_s);
    w.clock->advance(search::kPauseMs);
    QVERIFY(w.waitUntil([&] { return shown.item(u"searchRow:message"_s) != nullptr; }));
    shown.click(shown.item(u"roomTile:70"_s));
    QVERIFY(w.waitUntil([&] { return w.router().location() == u"/rooms/70"; }));
    shown.click(shown.item(u"chip:messages"_s));
    QVERIFY(w.waitUntil([&] { return !shown.item(u"roomTile:70"_s); }));
    shown.click(shown.item(u"searchRow:message"_s));
    QVERIFY2(w.waitUntil([&] { return w.router().location() == u"/rooms/70?jump=1"; }),
             qPrintable(w.router().location()));
  }
};

QUOREL_VIEW_TEST_MAIN(TestSearchViews)
#include "tst_search_views.moc"
