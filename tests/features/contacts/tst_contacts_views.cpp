// The contacts page and its add sheet on screen, in English and Persian, light and dark: rows
// with and without accounts under their headings, the side index, and a row's tap; sheets of
// screenshots to look at.

#include "base/preferences.h"
#include "features/chatpicker/picker_on_screen.h"
#include "kit/toasts.h"
#include "support/signed_in_window.h"
#include "ui/view_shots.h"

#include <QJsonArray>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

/// Contacts with Persian and English names, with and without accounts, one with a username.
QJsonArray demoContacts()
{
  return QJsonArray{
      QJsonObject{
          {"phone", "user:sara_rad"},
          {"name", "Sara Rad"},
          {"user",
           QJsonObject{{"id", 41}, {"display_name", "Sara Rad"}, {"username", "sara_rad"}}}},
      QJsonObject{{"phone", "+989120000042"},
                  {"name", "مریم کاظمی"},
                  {"user", QJsonObject{{"id", 43}, {"display_name", "مریم"}}}},
      QJsonObject{{"phone", "+989120000043"}, {"name", "آرش"}},
      QJsonObject{{"phone", "+989120000044"}, {"name", "ژاله"}},
      QJsonObject{{"phone", "+989120000045"}, {"name", "Bob Miller"}},
      QJsonObject{{"phone", "+989120000046"}, {"name", ""}},
  };
}

/// The shown row of the contact named `name`, or null.
QQuickItem* rowOf(HostOnScreen& shown, const QString& name)
{
  for (int i = 0; QQuickItem* row = shown.item(u"contactRow"_s, i); ++i)
    if (row->property("name").toString() == name)
      return row;
  return nullptr;
}

std::unique_ptr<SignedInWindow> windowIn(const QString& language, ThemeChoice theme)
{
  auto w = std::make_unique<SignedInWindow>(
      SignedInWindow::Options{.language = language, .openers = true});
  w->scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    return p;
  });
  w->server.replyJson("GET", u"/api/v1/contacts"_s, 200, demoContacts());
  return w;
}

} // namespace

class TestContactsViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  void pageAndSheet()
  {
    QList<QImage> pages;
    QList<QImage> sheets;
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      for (ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
        auto w = windowIn(language, theme);
        HostOnScreen shown(*w, {420, 640}, "ContactsPage {}", "import Quorel.Features.Contacts");
        QVERIFY(w->waitUntil([&] { return shown.item(u"contactRow"_s, 5) != nullptr; }));
        QVERIFY(shown.item(u"letterIndex"_s));
        QVERIFY(shown.item(u"contacts-search"_s));
        QVERIFY(shown.item(u"contactInvite"_s, 3)); // four without an account
        QCOMPARE(shown.item(u"contactInvite"_s, 4), nullptr);
        pages << shown.shot();

        // "Add contact" opens the sheet with the mobile field.
        QQuickItem* page = shown.item(u"contactsPage"_s);
        QVERIFY(QMetaObject::invokeMethod(page, "add"));
        QVERIFY(w->waitUntil([&] { return shown.item(u"addContactSheet"_s) != nullptr; }));
        QVERIFY(shown.item(u"contact-phone"_s));
        QVERIFY(!shown.item(u"contact-username"_s));
        sheets << shown.shot();
        // By username: the username field instead of the number.
        shown.click(shown.item(u"mode-username"_s));
        QVERIFY(w->waitUntil([&] { return shown.item(u"contact-username"_s) != nullptr; }));
        QVERIFY(!shown.item(u"contact-phone"_s));
        sheets << shown.shot();
        w->navigator().pop();
      }
    }
    keepSheet(pages, 4, u"contacts-page"_s);
    keepSheet(sheets, 4, u"contacts-add-sheet"_s);
  }

  // A row without an account offers its actions; with one, it opens the chat.
  void rowTaps()
  {
    auto w = windowIn(u"en"_s, ThemeChoice::light);
    w->world.addRoom({{"id", 51},
                      {"type", "dm"},
                      {"name", ""},
                      {"role", "member"},
                      {"peer_id", 41},
                      {"peer_name", "Sara Rad"}});
    w->server.route("POST", u"/api/v1/rooms/dm"_s, [world = &w->world](const TestRequest&) {
      return TestResponse::json(200, world->roomRecord(51));
    });
    HostOnScreen shown(*w, {420, 640}, "ContactsPage {}", "import Quorel.Features.Contacts");
    QVERIFY(w->waitUntil([&] { return shown.item(u"contactRow"_s, 5) != nullptr; }));
    const int depth = w->navigator().depth();
    shown.click(rowOf(shown, u"آرش"_s)); // not on Quorel
    QVERIFY(w->waitUntil([&] { return w->navigator().depth() == depth + 1; }));
    QImage menu = shown.shot();
    w->navigator().pop();
    QTest::qWait(400);
    shown.click(rowOf(shown, u"Sara Rad"_s)); // on Quorel
    QVERIFY(w->server.waitForRequest("POST", u"/api/v1/rooms/dm"_s));
    QVERIFY2(w->waitUntil([&] { return w->router().location() == u"/rooms/51"; }),
             qPrintable(w->router().location() + u" "_s + w->scope.read(toastsProvider).message()));
    keepSheet({menu}, 1, u"contacts-actions"_s);
  }
};

QUOREL_VIEW_TEST_MAIN(TestContactsViews)
#include "tst_contacts_views.moc"
