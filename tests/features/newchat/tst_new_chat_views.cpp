// The new-message page, the room-creation page and the people picker on screen, in English and
// Persian, light and dark; the picker as a dialog on a wide window (a tap outside answers
// nothing) and as a page inside a panel; sheets of screenshots to look at.

#include "base/preferences.h"
#include "features/chatpicker/picker_on_screen.h"
#include "features/newchat/qml/create_room_model.h"
#include "features/onboarding/qml/username_field_model.h"
#include "support/signed_in_window.h"
#include "ui/view_shots.h"

#include <QJsonArray>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

// Puts the new-message page, the room page and the people picker in a signed-in window with canned
// server replies, drives them by clicks or model calls, and collects screenshots. This helper sets
// language and theme and installs the replies; each combination gets a fresh window, so no choice
// or search carries over to the next. The tests then host a QML snippet in that window, wait for
// named items to appear, check them and add a shot to a sheet. Waiting comes before checking
// because rows and answers arrive asynchronously.
std::unique_ptr<SignedInWindow> windowIn(const QString& language, ThemeChoice theme)
{
  auto w = std::make_unique<SignedInWindow>(
      SignedInWindow::Options{.language = language, .openers = true});
  w->scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    return p;
  });
  w->server.route("GET", u"/api/v1/users"_s, [](const TestRequest& r) {
    // A query with a colon finds nobody, which is what brings up the note. Full decoding matters:
    // an escaped "%3A" would otherwise not be seen as ":".
    if (r.query.queryItemValue(u"q"_s, QUrl::FullyDecoded).contains(u':'))
      return TestResponse::json(200, QJsonArray{});
    // The tests count on this order: rows 0, 1 and 2 are users 41, 43 and 44. The three differ on
    // purpose: one has a verified mark, one has no username and a Persian name, and one is a bot.
    return TestResponse::json(200,
                              QJsonArray{QJsonObject{{"id", 41},
                                                     {"display_name", "Sara Rad"},
                                                     {"username", "sara_rad"},
                                                     {"verified", "blue"}},
                                         QJsonObject{{"id", 43}, {"display_name", "مریم کاظمی"}},
                                         QJsonObject{{"id", 44},
                                                     {"display_name", "Weather"},
                                                     {"username", "weather_bot"},
                                                     {"is_bot", true}}});
  });
  // Every handle is reported as free, so the room page can reach its valid state with whatever
  // handle is typed.
  w->server.replyJson("GET", u"/api/v1/handles/<name>"_s, 200, QJsonObject{{"available", true}});
  return w;
}

} // namespace

class TestNewChatViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  void newMessagePage()
  {
    QList<QImage> sheet;
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      for (ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
        auto w = windowIn(language, theme);
        HostOnScreen shown(*w, {420, 640}, "NewMessagePage {}", "import Quorel.Features.Newchat");
        // Row 2 is the last of the three canned users, so once it exists the whole list is in and
        // the shot is complete.
        QVERIFY(w->waitUntil([&] { return shown.item(u"userRow"_s, 2) != nullptr; }));
        QVERIFY(shown.item(u"new-community"_s));
        QVERIFY(!shown.item(u"fedNote"_s));
        sheet << shown.shot();
      }
      // An address on another server that finds nobody shows the note.
      auto w = windowIn(language, ThemeChoice::light);
      HostOnScreen shown(*w, {420, 640}, "NewMessagePage {}", "import Quorel.Features.Newchat");
      QVERIFY(w->waitUntil([&] { return shown.item(u"userRow"_s) != nullptr; }));
      QQuickItem* page = shown.item(u"newMessagePage"_s);
      // The model is reached as a bare QObject and called by method name, so a renamed property or
      // method shows up here as a failed check at run time, not as a build error.
      QObject* people = page->property("people").value<QObject*>();
      QVERIFY(people);
      QVERIFY(
          QMetaObject::invokeMethod(people, "search", Q_ARG(QString, u"@sara:chat.example.org"_s)));
      // The window's clock is moved by hand, so the test does not have to sleep before the search
      // goes out.
      w->clock->advance(250);
      // The colon tells this request apart from the earlier one that filled the list, which would
      // otherwise satisfy the wait.
      QVERIFY(w->server.waitForRequest([](const TestRequest& r) {
        return r.query.queryItemValue(u"q"_s, QUrl::FullyDecoded).contains(u':');
      }));
      QVERIFY(w->waitUntil([&] { return shown.item(u"fedNote"_s) != nullptr; }));
      sheet << shown.shot();
    }
    // Each language adds three shots, light, dark and the note, so the sheet holds six.
    keepSheet(sheet, 5, u"new-message"_s);
  }

  void createRoomPage()
  {
    QList<QImage> sheet;
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      for (ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
        for (const QString& type : {u"channel"_s, u"community"_s}) {
          auto w = windowIn(language, theme);
          HostOnScreen shown(*w, {420, 720}, "CreateRoomPage { type: \"" + type.toUtf8() + "\" }",
                             "import Quorel.Features.Newchat");
          QQuickItem* page = nullptr;
          QVERIFY(
              w->waitUntil([&] { return (page = shown.item(u"createRoomPage"_s)) != nullptr; }));
          auto* room = page->property("room").value<CreateRoomModel*>();
          QVERIFY(room);
          room->setName(u"Design"_s);
          // The entries use the same "userId" key that the picker's answer carries.
          room->setMembers({QVariantMap{{u"userId"_s, 41}, {u"name"_s, u"Sara Rad"_s}},
                            QVariantMap{{u"userId"_s, 43}, {u"name"_s, u"مریم"_s}}});
          room->setPublic(true);
          room->handle()->edit(u"design_team"_s);
          // Taking the delay from the model keeps this step right if the delay changes. The
          // availability check must get its reply before the public room can become valid.
          w->clock->advance(UsernameFieldModel::kCheckDelayMs);
          QVERIFY(w->waitUntil([&] { return room->valid(); }));
          QVERIFY(shown.item(u"handle-status"_s));
          // The private choice must exist for a channel and be missing for a community; one
          // comparison covers both directions.
          QCOMPARE(shown.item(u"room-private"_s) != nullptr, type != u"community");
          sheet << shown.shot();
        }
      }
    }
    keepSheet(sheet, 4, u"create-room"_s);
  }

  void pickerPage()
  {
    QList<QImage> sheet;
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      for (ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
        auto w = windowIn(language, theme);
        HostOnScreen shown(*w, {420, 640}, "UserPicker { exclude: [44] }",
                           "import Quorel.Features.Newchat");
        // Waiting for row 1 first gives the next check its meaning: in a list still loading, row 2
        // would be missing anyway.
        QVERIFY(w->waitUntil([&] { return shown.item(u"userRow"_s, 1) != nullptr; }));
        QCOMPARE(shown.item(u"userRow"_s, 2), nullptr); // the bot is excluded
        QVERIFY(!shown.item(u"pickerDone"_s)->isEnabled());
        // One user is chosen through the row and the other through its tick box; the second chip
        // proves that both ways work.
        shown.click(shown.item(u"userRow"_s, 1));
        shown.click(shown.item(u"userTick"_s, 0));
        QVERIFY(w->waitUntil([&] { return shown.item(u"pickerChip"_s, 1) != nullptr; }));
        QVERIFY(shown.item(u"pickerDone"_s)->isEnabled());
        sheet << shown.shot();
      }
    }
    keepSheet(sheet, 4, u"user-picker"_s);
  }

  // On a wide window the picker is a dialog: a tap outside it answers nothing, "Done" answers
  // the choice in order.
  void pickerDialog()
  {
    auto w = windowIn(u"en"_s, ThemeChoice::light);
    // The answer starts as "none yet", so a picker that has not answered can be told apart from
    // one that answered nothing.
    HostOnScreen shown(*w, {1000, 760},
                       "Item { objectName: \"caller\"; property var answer: \"none yet\"\n"
                       "  function pick() { NewChat.pickUsers(this, {}).then(a => answer = a) } }",
                       "import Quorel.Features.Newchat");
    QQuickItem* caller = shown.item(u"caller"_s);
    QVERIFY(caller);
    QVERIFY(QMetaObject::invokeMethod(caller, "pick"));
    QVERIFY(w->waitUntil([&] { return shown.item(u"userRow"_s, 1) != nullptr; }));
    QCOMPARE(w->navigator().top()->kind(), NavRoute::Kind::Panel);
    // A user is chosen before the tap outside, so the test shows that dismissing drops the choice
    // instead of returning it.
    shown.click(shown.item(u"userRow"_s, 0));
    QImage dialog = shown.shot();
    QTest::mouseClick(&shown.window, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    // Either undefined or null ends this wait: undefined arrives as an invalid QVariant, and null
    // converts to an empty string, which differs from "none yet".
    QVERIFY(w->waitUntil([&] {
      return !caller->property("answer").isValid() ||
             caller->property("answer").toString() != u"none yet";
    }));
    QVERIFY(caller->property("answer").isNull() || !caller->property("answer").isValid());
    // The old rows must be gone before the picker opens again, or the next wait for a row could
    // match the closing dialog.
    QVERIFY(w->waitUntil([&] { return shown.item(u"userRow"_s) == nullptr; }));
    QTest::qWait(300);

    QVERIFY(QMetaObject::invokeMethod(caller, "pick"));
    QVERIFY(w->waitUntil([&] { return shown.item(u"userRow"_s, 1) != nullptr; }));
    // The rows are clicked against list order, 1 and then 0, so the expected answer is 43, 41. An
    // answer sorted by list position would give 41, 43 and fail.
    shown.click(shown.item(u"userRow"_s, 1));
    shown.click(shown.item(u"userRow"_s, 0));
    shown.click(shown.item(u"pickerDone"_s));
    // The null left by the first round converts to an empty list, so a size of 2 can only come
    // from the new answer.
    QVERIFY(w->waitUntil([&] { return caller->property("answer").toList().size() == 2; }));
    const QVariantList answer = caller->property("answer").toList();
    QCOMPARE(answer.at(0).toMap().value(u"userId"_s).toLongLong(), 43);
    QCOMPARE(answer.at(1).toMap().value(u"userId"_s).toLongLong(), 41);
    keepSheet({dialog}, 1, u"user-picker-dialog"_s);
  }
};

QUOREL_VIEW_TEST_MAIN(TestNewChatViews)
#include "tst_new_chat_views.moc"
