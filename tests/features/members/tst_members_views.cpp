// The members page on screen, in English and Persian, light and dark: the rows with their
// badges, the add button for managers only, the actions at the pointer (a primary click where
// it went down, a secondary one where it clicked), the user's own row inert, and "Add members"
// opening the people picker without the present members; sheets of screenshots to look at.

#include "await.h"
#include "base/preferences.h"
#include "features/chatpicker/picker_on_screen.h"
#include "features/members/qml/members_model.h"
#include "kit/navigator.h"
#include "support/signed_in_window.h"
#include "ui/view_shots.h"

#include <QJsonArray>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

// The request paths checked below spell this id out as /rooms/81/, so both must change together.
constexpr qint64 kRoom = 81;
constexpr qint64 kMe = SignedInWindow::kMe;

// Builds one entry of the server's member list. An empty username is left out, so the entry looks
// like that of a person who has none.
QJsonObject member(qint64 id, const QString& role, const QString& name, const QString& username,
                   const QJsonObject& extra = {})
{
  QJsonObject m{{"user_id", id}, {"role", role}, {"display_name", name}};
  if (!username.isEmpty())
    m.insert("username", username);
  // The extra members go in last, and insert() replaces, so an extra with the same key wins over
  // the values above.
  for (auto it = extra.begin(); it != extra.end(); ++it)
    m.insert(it.key(), it.value());
  return m;
}

// Builds a signed-in window whose server holds one group of six members, with the user in the
// given role. Tests declare the shown page after this window, so the page is destroyed first.
std::unique_ptr<SignedInWindow> windowIn(const QString& language, ThemeChoice theme,
                                         const QString& ownRole)
{
  auto w = std::make_unique<SignedInWindow>(
      SignedInWindow::Options{.language = language, .openers = true});
  // The change works on a copy of the preferences and returns it, so the other settings keep their
  // values.
  w->scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    return p;
  });
  const bool fa = language == u"fa";
  w->world.addRoom({{"id", kRoom}, {"type", "group"}, {"name", "Crew"}, {"role", ownRole}});
  // Bahar (12) is also a direct chat's peer, online.
  w->world.addRoom({{"id", 5}, {"type", "dm"}, {"peer_id", 12}, {"peer_name", "Bahar"}});
  w->world.setOnline(12, true);
  // The tests address rows by their place in this list: 0 is the owner, 1 the admin, 2 the user, 3
  // Bahar, 4 the bot and 5 the long name. Inserting or moving an entry shifts those numbers.
  w->world.setMembers(
      kRoom,
      QJsonArray{
          member(10, u"owner"_s, fa ? u"امید رضایی"_s : u"Omid Rezaei"_s, u"omid"_s,
                 {{"verified", "blue"}, {"avatar_url", "/media/none.png"}}),
          member(11, u"admin"_s, fa ? u"آوا کریمی"_s : u"Ava Karimi"_s, {}),
          member(kMe, ownRole, fa ? u"من"_s : u"Me"_s, u"me_here"_s),
          member(12, u"member"_s, fa ? u"بهار کاظمی"_s : u"Bahar Kazemi"_s, u"bahar_k"_s),
          member(13, u"member"_s, fa ? u"راهنما"_s : u"Helper"_s, u"helper_bot"_s,
                 {{"is_bot", true}}),
          member(
              14, u"member"_s,
              fa ? u"نامی بسیار بلند برای دیدن اینکه چطور کوتاه می‌شود"_s
                 : u"A very long name to see how it is cut short at the end"_s,
              u"long_name_for_a_handle_that_goes_on"_s)});
  // Both reads are awaited after the server has been filled. Done earlier, they would miss the
  // rooms and the online state that were set above.
  await(w->repo()->refreshRooms());
  await(w->repo()->refreshOnline());
  return w;
}

// Gives the QML text of the page for one room. The import it needs is passed separately by the
// tests.
QByteArray pageOf(qint64 room)
{
  return "MembersPage { anchors.fill: parent; roomId: " + QByteArray::number(room) + " }";
}

} // namespace

class TestMembersViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  // Two languages times two themes give four screenshots on one sheet. The user is an owner here,
  // so the add button is expected in all of them.
  void pages()
  {
    QList<QImage> sheet;
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      for (ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
        auto w = windowIn(language, theme, u"owner"_s);
        HostOnScreen shown(*w, {400, 560}, pageOf(kRoom), "import Quorel.Features.Members");
        // Index 5 is the last of six rows, so finding it means that the whole list has arrived.
        QVERIFY(w->waitUntil([&] { return shown.item(u"memberRow"_s, 5) != nullptr; }));
        // The user's role comes with the room's row: then the add button shows.
        QVERIFY(w->waitUntil([&] { return shown.item(u"addMembers"_s) != nullptr; }));
        QCOMPARE(shown.item(u"memberBadge"_s, 1) != nullptr, true);
        // With the user as an owner three members carry a badge, at most indexes 0 to 2, so there
        // is nothing to find at 3.
        QCOMPARE(shown.item(u"memberBadge"_s, 3), nullptr); // owner, admin and the user
        sheet << shown.shot();
      }
    }
    keepSheet(sheet, 4, u"members"_s);
  }

  // A plain member sees no add button; the search narrows the rows.
  void memberAndSearch()
  {
    QList<QImage> sheet;
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      auto w = windowIn(language, ThemeChoice::light, u"member"_s);
      HostOnScreen shown(*w, {400, 560}, pageOf(kRoom), "import Quorel.Features.Members");
      QVERIFY(w->waitUntil([&] { return shown.item(u"memberRow"_s, 5) != nullptr; }));
      QCOMPARE(shown.item(u"addMembers"_s), nullptr);
      auto* page = shown.item(u"membersPage"_s);
      // The search is set on the page's own model, so this checks how the rows follow it and not
      // the typing.
      auto* vm = page->property("members").value<MembersModel*>();
      QVERIFY(vm);
      vm->setSearch(language == u"fa" ? u"بهار"_s : u"bahar"_s);
      // The rows follow after a while, so the test waits for the second one to go. With row 0
      // still there, exactly one match is left, Bahar.
      QVERIFY(w->waitUntil([&] { return shown.item(u"memberRow"_s, 1) == nullptr; }));
      QVERIFY(shown.item(u"memberRow"_s, 0));
      sheet << shown.shot();
    }
    keepSheet(sheet, 2, u"members-search"_s);
  }

  // Two rows cover both mouse buttons and both layout directions, left to right for English and
  // right to left for Persian.
  void menuAtThePointer_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("button");
    QTest::newRow("en, primary") << u"en"_s << int(Qt::LeftButton);
    QTest::newRow("fa, secondary") << u"fa"_s << int(Qt::RightButton);
  }
  void menuAtThePointer()
  {
    QFETCH(QString, language);
    QFETCH(int, button);
    auto w = windowIn(language, ThemeChoice::light, u"owner"_s);
    HostOnScreen shown(*w, {420, 560}, pageOf(kRoom), "import Quorel.Features.Members");
    QVERIFY(w->waitUntil([&] { return shown.item(u"memberRow"_s, 5) != nullptr; }));
    // The add button shows that the page knows the user's role. The menu's entries depend on that
    // role, so no row is clicked before it is there.
    QVERIFY(w->waitUntil([&] { return shown.item(u"addMembers"_s) != nullptr; }));
    const int depth = w->navigator().depth();
    // The user's own row opens nothing.
    shown.click(shown.item(u"memberRow"_s, 2), Qt::MouseButton(button));
    // Nothing is expected to happen, so there is no event to wait for: a menu gets 200 ms to
    // appear before the depth is compared.
    QTest::qWait(200);
    QCOMPARE(w->navigator().depth(), depth);
    QQuickItem* bahar = shown.item(u"memberRow"_s, 3);
    // A point inside the row, turned into window coordinates and rounded to whole pixels. Press
    // and release use it, and the menu must report the same point.
    const QPoint at = bahar->mapToScene(QPointF(60, 20)).toPoint();
    QTest::mousePress(&shown.window, Qt::MouseButton(button), Qt::NoModifier, at);
    QTest::mouseRelease(&shown.window, Qt::MouseButton(button), Qt::NoModifier, at);
    QVERIFY(w->waitUntil([&] { return w->navigator().depth() == depth + 1; }));
    NavRoute* menu = w->navigator().top();
    QCOMPARE(menu->kind(), NavRoute::Kind::Menu);
    QCOMPARE(menu->option(u"at"_s).toPointF().toPoint(), at);
    // An owner on a plain member gets three entries: view the profile, make admin and remove.
    QCOMPARE(menu->value(u"options"_s).toList().size(), 3);
    keepSheet({shown.shot()}, 1, u"members-menu-"_s + language);
    // "Make admin" goes to the server and the list is read again.
    menu->close(u"makeAdmin"_s);
    // 12 is Bahar, the member in row 3, so the path also shows that the menu belonged to the
    // clicked row.
    QVERIFY(w->server.waitForRequest("PUT", u"/api/v1/rooms/81/members/12/role"_s));
    // The first GET was the page's own load, so a count of two means one more read after the
    // change.
    QVERIFY(w->waitUntil(
        [&] { return w->server.requestsTo("GET", u"/api/v1/rooms/81/members"_s).size() == 2; }));
  }

  // "Add members" opens the people picker without the members shown; its answer is sent.
  void addThroughThePicker()
  {
    auto w = windowIn(u"en"_s, ThemeChoice::light, u"admin"_s);
    // Nika is known to the server but is no member of the room, so her id must be missing from the
    // excluded ones below.
    w->world.addUser({{"id", 21}, {"display_name", "Nika"}});
    HostOnScreen shown(*w, {420, 600}, pageOf(kRoom), "import Quorel.Features.Members");
    QVERIFY(w->waitUntil([&] { return shown.item(u"memberRow"_s, 5) != nullptr; }));
    QVERIFY(w->waitUntil([&] { return shown.item(u"addMembers"_s) != nullptr; }));
    const int depth = w->navigator().depth();
    shown.click(shown.item(u"addMembers"_s));
    QVERIFY(w->waitUntil([&] { return w->navigator().depth() == depth + 1; }));
    NavRoute* picker = w->navigator().top();
    QVERIFY(picker->content().toString().endsWith(u"UserPicker.qml"_s));
    QVariantList excluded = picker->value(u"exclude"_s).toList();
    QList<qint64> ids;
    // The ids arrive as variants and are converted for a typed comparison. They keep the member
    // list's order, with the user's own id among them.
    for (const QVariant& id : excluded)
      ids << id.toLongLong();
    QCOMPARE(ids, (QList<qint64>{10, 11, kMe, 12, 13, 14}));
    // Closing the route with a value is how the picker answers: a list of maps, one for each
    // chosen person.
    picker->close(QVariantList{QVariantMap{{u"userId"_s, 21}, {u"name"_s, u"Nika"_s}}});
    QVERIFY(w->server.waitForRequest("POST", u"/api/v1/rooms/81/members"_s));
    // Six members were there before, so index 6 is the newly added seventh row.
    QVERIFY(w->waitUntil([&] { return shown.item(u"memberRow"_s, 6) != nullptr; }));
  }
};

QUOREL_VIEW_TEST_MAIN(TestMembersViews)
#include "tst_members_views.moc"
