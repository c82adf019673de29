// The settings' rules: the page registry, the window's settings-page and open-request holders,
// the list's rows and card, the accent swatches, the text-size slider, the lunar adjustment and
// the send-key note; and the chats tab closing the detail pane's settings page.

#include "account/session.h"
#include "base/prefs_store.h"
#include "features/home/home_state.h"
#include "features/home/screen_names.h"
#include "features/settings/account_rules.h"
#include "features/settings/privacy_rules.h"
#include "features/settings/sessions_rules.h"
#include "features/settings/settings_pages.h"
#include "features/settings/settings_rules.h"
#include "features/settings/settings_state.h"
#include "kit/router.h"
#include "l10n/app_calendar.h"
#include "l10n/s.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::settings;

// Checks the settings rules by calling plain functions with small inputs and comparing the
// results, and drives the two window holders through a real Scope. In the table-driven tests a
// slot whose name ends in _data fills a table, and the slot of the same name without that ending
// runs once per row, reading the columns by name and type with QFETCH. The test class has no
// fields, so nothing carries over from one slot to the next. The metatype declarations at the top
// let optional keys, send keys and id lists be used as table columns.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(quorel::SendKey)
Q_DECLARE_METATYPE(QList<qint64>)

namespace {

// Expected addresses are compared as whole strings, so moving or renaming a page's file must be
// followed in the table below.
const QString kPages = u"qrc:/Quorel/Features/Settings/"_s;
// One file serves several keys; the screen it shows comes from the properties passed with it, not
// from the address.
const QString kStandIn = u"qrc:/Quorel/Features/Home/Placeholder.qml"_s;

/// The ids of every row of `sections`, in order.
QStringList rowIds(const QList<Section>& sections)
{
  QStringList ids;
  // Flattening keeps the order across sections but drops their borders, so a comparison of ids
  // proves the sequence and not which section a row belongs to.
  for (const Section& section : sections)
    for (const Row& row : section.rows)
      ids << row.id;
  return ids;
}

} // namespace

// Qt Test finds the tests through the private slots of this QObject, so a new test has to be
// declared under them to run at all.
class TestSettings : public QObject
{
  Q_OBJECT

private slots:
  // What a privacy row says of a mode or a rule: the label, and the exceptions counted in the
  // interface's digits.
  void privacyValueText_data()
  {
    // The column names and types here must match the QFETCH lines of the test below; Qt Test looks
    // them up at run time and a mismatch aborts the run.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("text");
    // The two lists differ in length so that an expected 3 proves that both were counted: 2
    // allowed plus 1 denied.
    const QJsonArray two{QJsonObject{{"id", 1}}, QJsonObject{{"id", 2}}};
    const QJsonArray one{QJsonObject{{"id", 3}}};
    const QJsonObject nobody{{"mode", "nobody"}, {"allow", two}, {"deny", one}};
    QTest::newRow("contacts") << u"en"_s << QJsonValue(u"contacts"_s) << u"My contacts"_s;
    QTest::newRow("everyone") << u"en"_s << QJsonValue(u"everyone"_s) << u"Everyone"_s;
    QTest::newRow("nobody, Persian") << u"fa"_s << QJsonValue(u"nobody"_s) << u"هیچ\u200cکس"_s;
    QTest::newRow("nobody, 2 allowed, 1 denied")
        << u"en"_s << QJsonValue(nobody) << u"Nobody (3+)"_s;
    // The count alone changes to Persian digits; the plus sign and the brackets stay as in
    // English.
    QTest::newRow("nobody, 2 allowed, 1 denied, Persian")
        << u"fa"_s << QJsonValue(nobody) << u"هیچ\u200cکس (۳+)"_s;
    QTest::newRow("contacts with three exceptions")
        << u"en"_s << QJsonValue(QJsonObject{{"mode", "contacts"}, {"allow", two}, {"deny", one}})
        << u"My contacts (3+)"_s;
    // With neither list present the count is 0, and then the brackets are left out instead of
    // showing a zero.
    QTest::newRow("a rule without lists")
        << u"en"_s << QJsonValue(QJsonObject{{"mode", "everyone"}}) << u"Everyone"_s;
    // A number and a text in place of the lists count as no exceptions, and the label of the mode
    // survives.
    QTest::newRow("lists that are not lists")
        << u"en"_s << QJsonValue(QJsonObject{{"mode", "contacts"}, {"allow", 4}, {"deny", "x"}})
        << u"My contacts"_s;
    // A mode without a label gives an empty text, so the raw word from the record is not shown to
    // the user.
    QTest::newRow("an unknown mode") << u"en"_s << QJsonValue(u"friends"_s) << QString();
    // The exceptions are not shown on their own: two people are allowed here, yet without a known
    // mode the result is empty.
    QTest::newRow("a rule of an unknown mode")
        << u"en"_s << QJsonValue(QJsonObject{{"mode", "friends"}, {"allow", two}}) << QString();
    QTest::newRow("a numeric mode") << u"en"_s << QJsonValue(2) << QString();
    QTest::newRow("a rule with a numeric mode")
        << u"en"_s << QJsonValue(QJsonObject{{"mode", 1}}) << QString();
    // Undefined is what QJsonObject gives for a missing member, while null is a member that is
    // present; both end as an empty text.
    QTest::newRow("absent") << u"en"_s << QJsonValue(QJsonValue::Undefined) << QString();
    QTest::newRow("null") << u"en"_s << QJsonValue() << QString();
  }
  void privacyValueText()
  {
    QFETCH(QString, language);
    QFETCH(QJsonValue, value);
    QFETCH(QString, text);
    SEn en;
    SFa fa;
    // The cast gives both branches the common type const S&, so s refers to en or fa directly and
    // no copy is sliced down to the base.
    const S& s = language == u"fa" ? static_cast<const S&>(fa) : en;
    QCOMPARE(privacyValue(value, s), text);
  }

  // A security row's value: the member, except that last_seen counts the list it uses.
  void privacyRowValues_data()
  {
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    // Two against five people: the number in the result tells which of the lists was counted.
    const QJsonArray two{QJsonObject{{"id", 1}}, QJsonObject{{"id", 2}}};
    QJsonArray five;
    for (int i = 10; i < 15; ++i)
      five << QJsonObject{{"id", i}};
    // Everyone is narrowed by hide_from, so its 2 people count and the 5 in show_to are ignored.
    QTest::newRow("everyone hides from 2")
        << QJsonObject{{"last_seen", "everyone"}, {"hide_from", two}, {"show_to", five}}
        << u"last_seen"_s << u"Everyone (2+)"_s;
    // Nobody is widened by show_to, so the lists swap roles: 2 is shown and the 5 hidden from are
    // ignored.
    QTest::newRow("nobody shows to 2, 5 hidden from")
        << QJsonObject{{"last_seen", "nobody"}, {"show_to", two}, {"hide_from", five}}
        << u"last_seen"_s << u"Nobody (2+)"_s;
    // Contacts goes by show_to as nobody does. That list is absent here, so the 5 people in
    // hide_from add no count.
    QTest::newRow("contacts shows to none")
        << QJsonObject{{"last_seen", "contacts"}, {"hide_from", five}} << u"last_seen"_s
        << u"My contacts"_s;
    // A list without a mode gives nothing, since the count is only an addition to a label.
    QTest::newRow("no last_seen") << QJsonObject{{"hide_from", two}} << u"last_seen"_s << QString();
    QTest::newRow("a numeric last_seen")
        << QJsonObject{{"last_seen", 3}, {"show_to", two}} << u"last_seen"_s << QString();
    QTest::newRow("phone") << QJsonObject{{"phone", "nobody"}} << u"phone"_s << u"Nobody"_s;
    QTest::newRow("no phone") << QJsonObject{} << u"phone"_s << QString();
    // Here the member is a whole rule object, which goes through unchanged, and its own deny list
    // supplies the 2.
    QTest::newRow("calls") << QJsonObject{{"calls",
                                           QJsonObject{{"mode", "contacts"}, {"deny", two}}}}
                           << u"calls"_s << u"My contacts (2+)"_s;
  }
  void privacyRowValues()
  {
    QFETCH(QJsonObject, record);
    QFETCH(QString, key);
    QFETCH(QString, text);
    // Two steps are checked together: privacyRowValue picks the value for the key out of the
    // record, and privacyValue turns it into text.
    QCOMPARE(privacyValue(privacyRowValue(record, key), SEn()), text);
  }

  // The people of a list: entries that are no person are left out, a person listed twice is
  // shown once, and anything but a list is nobody.
  void privacyPeopleOfALists_data()
  {
    QTest::addColumn<QJsonValue>("list");
    QTest::addColumn<QList<qint64>>("ids");
    // The order of the list is kept: 4 stays before 2, so the ids are not sorted.
    QTest::newRow("people") << QJsonValue(
                                   QJsonArray{QJsonObject{{"id", 4}}, QJsonObject{{"id", 2}}})
                            << QList<qint64>{4, 2};
    // A person needs an object with a whole number as id. The text "5" is not parsed and 1.5 is
    // not rounded, which leaves 3 alone.
    QTest::newRow("odd entries") << QJsonValue(QJsonArray{7, u"x"_s, QJsonObject{{"id", "5"}},
                                                          QJsonObject{{"id", 1.5}}, QJsonObject(),
                                                          QJsonObject{{"id", 3}}})
                                 << QList<qint64>{3};
    // Duplicates are told by the id; a different display_name does not make a second person.
    QTest::newRow("listed twice") << QJsonValue(QJsonArray{
                                         QJsonObject{{"id", 3}, {"display_name", "first"}},
                                         QJsonObject{{"id", 3}, {"display_name", "again"}}})
                                  << QList<qint64>{3};
    // A single object that would pass as a person is not taken for a list of one.
    QTest::newRow("not a list") << QJsonValue(QJsonObject{{"id", 3}}) << QList<qint64>{};
    QTest::newRow("a text") << QJsonValue(u"3"_s) << QList<qint64>{};
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << QList<qint64>{};
  }
  void privacyPeopleOfALists()
  {
    QFETCH(QJsonValue, list);
    QFETCH(QList<qint64>, ids);
    QCOMPARE(privacyIds(privacyPeople(list)), ids);
  }

  void privacyPersonFields()
  {
    const auto p = PrivacyPerson::fromJson(QJsonObject{
        {"id", 9}, {"display_name", "Reza"}, {"avatar_url", "/a.png"}, {"username", "reza"}});
    QVERIFY(p);
    // The comparison covers all four fields, so a value that lands in the wrong one, such as the
    // username in the avatar, fails here.
    QCOMPARE(*p, (PrivacyPerson{9, u"Reza"_s, u"/a.png"_s, u"reza"_s}));
    // Members of the wrong type are empty; the person stays.
    const auto odd = PrivacyPerson::fromJson(
        QJsonObject{{"id", 9}, {"display_name", 4}, {"avatar_url", QJsonArray()}});
    // username is missing from this record altogether, so an absent member and one of the wrong
    // type come out the same.
    QCOMPARE(*odd, (PrivacyPerson{9, {}, {}, {}}));
  }

  // The member one rule's save sends: the mode and the ids as integers, in order.
  void privacyRuleBody()
  {
    // The bytes are compared, which fixes the member order as mode, allow, deny. A QJsonObject
    // would sort its keys and write allow first. The empty deny list is sent as [] and not left
    // out.
    QCOMPARE(privacyRuleValue(u"contacts"_s, {5, 2}, {}).toJson(),
             QByteArray(R"({"mode":"contacts","allow":[5,2],"deny":[]})"));
    // The second argument is the fallback for a value that holds no mode, such as a number or a
    // missing member.
    QCOMPARE(privacyMode(QJsonValue(3), u"everyone"_s), u"everyone"_s);
    QCOMPARE(privacyMode(QJsonValue(QJsonValue::Undefined), u"contacts"_s), u"contacts"_s);
    // An unknown text is passed on as it is and does not become the fallback, although
    // privacyValue has no label for it.
    QCOMPARE(privacyMode(QJsonValue(u"friends"_s), u"everyone"_s), u"friends"_s);
    // Turns a key back into its PrivacyWhat. phone is a key that privacyRowValue understands, but
    // it has no PrivacyWhat, so the result is nullopt.
    QCOMPARE(privacyWhatOf(u"adds"_s), std::optional(PrivacyWhat::adds));
    QCOMPARE(privacyWhatOf(u"phone"_s), std::nullopt);
  }

  void registry_data()
  {
    // The key is optional because "no page" and "an empty key" are different inputs, and both are
    // tested below.
    QTest::addColumn<std::optional<QString>>("key");
    QTest::addColumn<QString>("file");
    // The stand-in's screen for pages that come later; "" for a page of its own.
    QTest::addColumn<QString>("standIn");
    // Uses the key as the row's name as well, so a failure names the page. Leaving out standIn
    // marks a page that must come without properties.
    auto page = [](const char* key, const QString& file, const QString& standIn = {}) {
      QTest::newRow(key) << std::optional<QString>(QString::fromLatin1(key)) << file << standIn;
    };
    page("profile", kPages + u"ProfilePage.qml"_s);
    page("resume", kStandIn, u"resume"_s);
    page("display", kPages + u"DisplayPage.qml"_s);
    page("folders", u"qrc:/Quorel/Features/Rooms/FoldersPage.qml"_s);
    page("language", kPages + u"LanguagePage.qml"_s);
    page("theme", kPages + u"ThemePage.qml"_s);
    page("media", kPages + u"AutoDownloadPage.qml"_s);
    page("security", kPages + u"SecurityPage.qml"_s);
    page("sessions", kPages + u"SessionsPage.qml"_s);
    page("admin", kPages + u"AdminPage.qml"_s);
    // Despite its name this is a file of its own that takes no properties, so the third column
    // stays empty and registry() expects none.
    page("adminpanel", kPages + u"AdminPanelStandIn.qml"_s);
    page("storage", kPages + u"StoragePage.qml"_s);
    page("chat", kPages + u"ChatSettingsPage.qml"_s);
    page("stickers", kPages + u"StickerPacksPage.qml"_s);
    page("replybot", kPages + u"BusinessBotPage.qml"_s);
    // The key and the screen name are separate spellings: quickreplies against quickReplies here,
    // and businesses against businessAccount in the next row.
    page("quickreplies", kStandIn, u"quickReplies"_s);
    page("businesses", kStandIn, u"businessAccount"_s);
    page("wallet", kStandIn, u"wallet"_s);
    page("coins", kStandIn, u"coins"_s);
    page("invite", kStandIn, u"invite"_s);
    page("notifications", kPages + u"NotificationsPage.qml"_s);
    page("browser", kPages + u"BrowserPage.qml"_s);
    page("username", kPages + u"UsernamePage.qml"_s);
    page("twostep", kPages + u"TwoStepPage.qml"_s);
    // Keys are compared exactly; anything else is the page of no size.
    const QString empty = kPages + u"EmptyPage.qml"_s;
    QTest::newRow("capital letter") << std::optional<QString>(u"Profile"_s) << empty << QString();
    QTest::newRow("empty key") << std::optional<QString>(u""_s) << empty << QString();
    QTest::newRow("none") << std::optional<QString>() << empty << QString();
    QTest::newRow("with a space") << std::optional<QString>(u"theme "_s) << empty << QString();
    // signOut is the id of a row in the list but not a key of the registry, so asking for its page
    // gives the empty one.
    QTest::newRow("a row without a page")
        << std::optional<QString>(u"signOut"_s) << empty << QString();
  }

  void registry()
  {
    QFETCH(std::optional<QString>, key);
    QFETCH(QString, file);
    QFETCH(QString, standIn);
    const PageSource page = settingsPageSource(key);
    QCOMPARE(page.file, file);
    if (standIn.isEmpty()) {
      QVERIFY(page.properties.isEmpty());
      return;
    }
    // A marked stand-in that names the page in both languages, never by its key, with Back.
    QCOMPARE(page.properties.value(u"screen"_s).toString(), standIn);
    QCOMPARE(page.properties.value(u"back"_s).toBool(), true);
    QCOMPARE(page.properties.value(u"pushed"_s).toBool(), true);
    const home::ScreenName name = home::screenName(standIn);
    QVERIFY(!name.en.isEmpty() && !name.fa.isEmpty());
    // Dereferencing the key is fine here: the rows that get this far come from page(), which sets
    // one.
    QVERIFY(name.en != *key && name.fa != *key);
  }

  // The table is tested in its order and holds 24 keys; "admin" and "adminpanel" differ.
  void registryKeys()
  {
    const QStringList keys = settingsPageKeys();
    QCOMPARE(keys.size(), 24);
    QCOMPARE(keys.first(), u"profile"_s);
    QCOMPARE(keys.last(), u"twostep"_s);
    // A set drops repeats, so 24 entries here as well as in the list prove that no key occurs
    // twice.
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), 24);
    // Compares whole PageSource values. A lookup by prefix would mix these two up, since one key
    // begins with the other.
    QVERIFY(settingsPageSource(u"admin"_s) != settingsPageSource(u"adminpanel"_s));
  }

  void pageNotifier()
  {
    SettingsPageNotifier none;
    QSignalSpy changed(&none, &SettingsPageNotifier::changed);
    QVERIFY(!none.state());
    // Calling open() without a key means closing the page.
    none.open(); // already none: harmless, and nobody is told
    QVERIFY(!none.state());
    QCOMPARE(changed.size(), 0);

    // Starts with a page already open. The spy is attached after construction, so the single
    // signal counted below comes from the closing alone.
    SettingsPageNotifier theme(u"theme"_s);
    QSignalSpy themeChanged(&theme, &SettingsPageNotifier::changed);
    theme.open();
    QVERIFY(!theme.state());
    QCOMPARE(themeChanged.size(), 1);
  }

  void openRequest()
  {
    SettingsOpen open;
    QSignalSpy changed(&open, &SettingsOpen::changed);
    // request() hands back the key it has just stored, so a caller can pass it on.
    QCOMPARE(open.request(u"profile"_s), u"profile"_s);
    QCOMPARE(open.state(), std::optional<QString>(u"profile"_s));
    // A later request replaces it; a build that saw the older one takes nothing.
    open.request(u"theme"_s);
    // take() succeeds only when the key it is given is the one waiting. A refused take leaves the
    // waiting request in place, as the next check shows.
    QVERIFY(!open.take(u"profile"_s));
    QCOMPARE(open.state(), std::optional<QString>(u"theme"_s));
    QVERIFY(open.take(u"theme"_s));
    QVERIFY(!open.state());
    // Once taken, it is gone for the other builds of the frame.
    QVERIFY(!open.take(u"theme"_s));
    // Three changes: the request for profile, the request for theme and the successful take. The
    // two refused takes tell nobody.
    QCOMPARE(changed.size(), 3);
  }

  // Both holders live in the window's scope, one each for the scope's life.
  void holdersAreTheWindows()
  {
    Scope a;
    Scope b;
    // The request goes to the holder of scope a; b is read afterwards to show that the two windows
    // share nothing.
    a.read(settingsOpenProvider).request(u"chat"_s);
    // The same address on two reads shows that the scope keeps one holder and doesn't build a new
    // one on each read.
    QCOMPARE(&a.read(settingsOpenProvider), &a.read(settingsOpenProvider));
    QVERIFY(!b.read(settingsOpenProvider).state());
    // An open request does not open the page by itself: after request() the page holder of the
    // same scope is still at none.
    QVERIFY(!a.read(settingsPageProvider).state());
  }

  // The chats tab, asked for by another screen, closes the detail pane's settings page too.
  void chatsTabClosesTheSettingsPage()
  {
    // Declared before the scope so that it is destroyed after it; the preferences file lies in
    // this directory, which is removed at the end of the test.
    QTemporaryDir dir;
    Scope scope;
    // The overrides must be in place before showChatsTab reads from the scope. This one keeps the
    // preferences in a temporary file.
    scope.override(sharedPrefsProvider,
                   std::make_unique<SharedPrefs>(PrefsStore::open(dir.filePath(u"p.json"_s))));
    // Starts with theme open, so that finding no page afterwards proves that the call closed it.
    scope.override(settingsPageProvider, std::make_unique<SettingsPageNotifier>(u"theme"_s));
    showChatsTab(scope);
    QVERIFY(!scope.read(settingsPageProvider).state());
    QCOMPARE(scope.read(routerProvider).location(), u"/"_s);
  }

  void rows_data()
  {
    QTest::addColumn<bool>("admin");
    QTest::addColumn<bool>("bridges");
    QTest::addColumn<QStringList>("ids");
    // The rows above the place where the operator's row goes. The expected lists are put together
    // from this part and the one below it.
    const QStringList before{u"username"_s,     u"wallet"_s,   u"coins"_s,         u"invite"_s,
                             u"chat"_s,         u"folders"_s,  u"stickers"_s,      u"businesses"_s,
                             u"quickreplies"_s, u"replybot"_s, u"notifications"_s, u"security"_s,
                             u"sessions"_s,     u"theme"_s,    u"language"_s,      u"storage"_s};
    const QStringList after{u"version"_s, u"about"_s, u"signOut"_s};
    QTest::newRow("a member") << false << false << before + after;
    // The operator's row comes between storage and version; the rest of the list is the same as a
    // member's.
    QTest::newRow("an operator") << true << false << before + QStringList{u"adminpanel"_s} + after;
    QStringList withBridges = before;
    // bridges comes directly after stickers, looked up by id so that this still holds when rows
    // are added in front of it.
    withBridges.insert(withBridges.indexOf(u"stickers"_s) + 1, u"bridges"_s);
    QTest::newRow("with outside networks") << false << true << withBridges + after;
  }

  // The page check goes one way: a row that opens a page needs a key in the registry, but a key
  // needs no row. browser and twostep, for example, have pages and are not in this list.
  void rows()
  {
    QFETCH(bool, admin);
    QFETCH(bool, bridges);
    QFETCH(QStringList, ids);
    const SEn en;
    const QList<Section> sections = listSections(admin, u"26.7.0"_s, en, bridges);
    QCOMPARE(rowIds(sections), ids);
    // Every keyed row opens a page of the registry (none of them the page of no size).
    for (const Section& section : sections)
      for (const Row& row : section.rows)
        if (row.opensPage)
          QVERIFY2(settingsPageKeys().contains(row.id), qPrintable(row.id));
  }

  void rowsTexts()
  {
    const SEn en;
    const SFa fa;
    // With admin set to true the operator's section is at index 5 and the version's at 6. The
    // fixed indexes below depend on that, and for a member the later ones would shift.
    const QList<Section> english = listSections(true, u"26.7.0"_s, en);
    const QList<Section> persian = listSections(true, u"26.7.0"_s, fa);
    QCOMPARE(english.first().header, u"Account and money"_s);
    QCOMPARE(persian.at(3).header, u"اعلان\u200cها و امنیت"_s);
    // The administrator's, the version's and sign-out's sections have no caption.
    QCOMPARE(english.at(5).id, u"admin"_s);
    QCOMPARE(english.at(5).header, QString());
    const Row version = english.at(6).rows.at(0);
    QCOMPARE(version.title, u"App version: 26.7.0"_s);
    // The version keeps its Western digits in Persian, unlike the counts in the privacy rows.
    QCOMPARE(persian.at(6).rows.at(0).title, u"نسخه اپلیکیشن: 26.7.0"_s);
    QVERIFY(!version.chevron);
    QVERIFY(!version.opensPage);
    const Row about = english.at(6).rows.at(1);
    QCOMPARE(about.title, u"About Quorel"_s);
    // The row carries an icon of its own at the end in place of the chevron.
    QCOMPARE(about.trailingIcon, u"open_in_new"_s);
    QVERIFY(!about.chevron);
    const Row signOut = english.last().rows.at(0);
    QCOMPARE(signOut.title, u"Sign out"_s);
    QCOMPARE(persian.last().rows.at(0).title, u"خروج از حساب"_s);
    QVERIFY(signOut.danger && !signOut.chevron);
    QVERIFY(english.first().rows.first().chevron);
    // bridges comes after stickers and closes the second section, which is why last() finds it.
    // The operator's section comes later, so passing false for admin does not move it.
    const Row bridges = listSections(false, u"26.7.0"_s, fa, true).at(1).rows.last();
    QCOMPARE(bridges.title, u"پیام\u200cرسان\u200cهای دیگر"_s);
    QCOMPARE(bridges.icon, u"hub"_s);
    QCOMPARE(bridges.subtitle, u"تلگرام، واتساپ، اینستاگرام، بله، روبیکا، ایتا"_s);
    // chevron and opensPage are independent: this row shows the arrow although its id is not a key
    // of the registry, so it must not be opened through settingsPageSource.
    QVERIFY(bridges.chevron && !bridges.opensPage);
    QCOMPARE(listSections(false, u"26.7.0"_s, en, true).at(1).rows.last().title,
             u"Other messengers"_s);
    QCOMPARE(listSections(false, u"26.7.0"_s, en, true).at(1).rows.last().subtitle,
             u"Telegram, WhatsApp, Instagram, Bale, Rubika, Eitaa"_s);
    QVERIFY(english.first().rows.first().subtitle.isEmpty());
  }

  void card_data()
  {
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("phoneLine");
    QTest::addColumn<QString>("usernameLine");
    // The username is stored without the @, and the card adds it.
    QTest::newRow("both") << u"+989120000042"_s << u"sara"_s << u"+989120000042"_s << u"@sara"_s;
    QTest::newRow("no phone") << QString() << u"sara"_s << QString() << u"@sara"_s;
    // An empty username gives an empty line and not a lone @.
    QTest::newRow("no username") << u"+49151"_s << QString() << u"+49151"_s << QString();
    QTest::newRow("the name alone") << QString() << QString() << QString() << QString();
  }

  void card()
  {
    QFETCH(QString, phone);
    QFETCH(QString, username);
    QFETCH(QString, phoneLine);
    QFETCH(QString, usernameLine);
    Profile p;
    p.displayName = u"Sara"_s;
    p.phone = phone;
    p.username = username;
    const Card card = profileCard(p);
    QCOMPARE(card.name, u"Sara"_s);
    QCOMPARE(card.phone, phoneLine);
    QCOMPARE(card.username, usernameLine);
  }

  // A profile missing every field gives empty lines, not a crash.
  void emptyProfileCard() { QCOMPARE(profileCard(Profile{}), Card{}); }

  void swatches_data()
  {
    QTest::addColumn<qint64>("accent");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("label");
    // 0 means that no colour was chosen. It is the first swatch, and its label is a translated
    // word instead of a hex code.
    QTest::newRow("default") << qint64(0) << 0 << u"Default"_s;
    // The accent is a 64-bit column because 0xFF2F80ED is above the largest signed 32-bit number
    // and would turn negative as an int.
    QTest::newRow("blue") << qint64(0xFF2F80ED) << 1 << u"#ff2f80ed"_s;
    QTest::newRow("slate") << qint64(0xFF5D6B82) << 7 << u"#ff5d6b82"_s;
    // An accent of no swatch selects none.
    QTest::newRow("another colour") << qint64(0xFF123456) << -1 << u"#ff123456"_s;
    // Matching takes in the alpha byte: the same blue without FF in front is not swatch 1. The
    // label is padded to eight digits, so 2f80ed becomes 002f80ed.
    QTest::newRow("without alpha") << qint64(0x2F80ED) << -1 << u"#002f80ed"_s;
    // The label shows the low 32 bits, so -1 gives eight f's and not the sixteen of a 64-bit
    // number.
    QTest::newRow("negative") << qint64(-1) << -1 << u"#ffffffff"_s;
  }

  void swatches()
  {
    QFETCH(qint64, accent);
    QFETCH(int, index);
    QFETCH(QString, label);
    QCOMPARE(swatchIndex(accent), index);
    QCOMPARE(swatchLabel(accent, SEn()), label);
  }

  void defaultSwatchInPersian() { QCOMPARE(swatchLabel(0, SFa()), u"پیش\u200cفرض"_s); }

  void textScale_data()
  {
    QTest::addColumn<double>("stored");
    QTest::addColumn<double>("shown");
    QTest::addColumn<QString>("label");
    // Both ends of the range belong to it and are shown as they are, not replaced by the default.
    QTest::newRow("lower end") << 0.85 << 0.85 << u"85%"_s;
    QTest::newRow("upper end") << 1.3 << 1.3 << u"130%"_s;
    QTest::newRow("default") << 1.0 << 1.0 << u"100%"_s;
    // A stored value is moved to the nearest step of 0.05, so 1.0999999 reads 110% and not 109%.
    QTest::newRow("written with a rounding error") << 1.0999999 << 1.1 << u"110%"_s;
    // 0.97 is 0.02 away from 0.95 and 0.03 away from 1.00, so it goes down.
    QTest::newRow("between steps") << 0.97 << 0.95 << u"95%"_s;
    // Out of range: shown as the default.
    QTest::newRow("seven") << 7.0 << 1.0 << u"100%"_s;
    QTest::newRow("zero") << 0.0 << 1.0 << u"100%"_s;
    // NaN compares false with any bound, so a range test written as "below or above" would let it
    // through. It has to end at the default like the other values out of range.
    QTest::newRow("not a number") << std::nan("") << 1.0 << u"100%"_s;
  }

  void textScale()
  {
    QFETCH(double, stored);
    QFETCH(double, shown);
    QFETCH(QString, label);
    // QCOMPARE allows doubles a tiny relative difference, so a step calculated by multiplication
    // need not equal the literal bit for bit.
    QCOMPARE(sliderScale(stored), shown);
    QCOMPARE(textScaleLabel(sliderScale(stored)), label);
  }

  void textScaleStored_data()
  {
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("stored");
    QTest::newRow("a step") << 1.15 << 1.15;
    // 1.1234 is 0.0234 away from 1.10 and 0.0266 away from 1.15, so the lower step is stored.
    QTest::newRow("near a step") << 1.1234 << 1.1;
    // A slider position outside the range is held at the nearer end: 0.5 gives 0.85 and 2.0 gives
    // 1.3. sliderScale differs here, as it answers a stored value out of range with 1.0.
    QTest::newRow("below the range") << 0.5 << 0.85;
    QTest::newRow("above the range") << 2.0 << 1.3;
  }

  void textScaleStored()
  {
    QFETCH(double, position);
    QFETCH(double, stored);
    QCOMPARE(textScaleFor(position), stored);
  }

  void lunar()
  {
    QStringList labels;
    for (int offset : kLunarOffsets)
      labels << lunarOffsetLabel(offset);
    // Positive offsets carry a plus sign and zero carries none. The comparison also fixes the
    // order of kLunarOffsets, from lowest to highest.
    QCOMPARE(labels, (QStringList{u"-2"_s, u"-1"_s, u"0"_s, u"+1"_s, u"+2"_s}));
    QVERIFY(lunarSectionShown(CalendarKind::hijri));
    QVERIFY(!lunarSectionShown(CalendarKind::shamsi));
    QVERIFY(!lunarSectionShown(CalendarKind::gregorian));
  }

  void sendKeyNotes_data()
  {
    QTest::addColumn<SendKey>("key");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("fa");
    // When Enter sends, a new line needs Shift. The two other settings leave plain Enter free, so
    // they share one note.
    QTest::newRow("enter") << SendKey::enter << u"Press Shift + Enter for a new line."_s
                           << u"برای رفتن به خط بعد، Shift + Enter را بزنید."_s;
    QTest::newRow("ctrl enter") << SendKey::ctrlEnter << u"Press Enter for a new line."_s
                                << u"برای رفتن به خط بعد، Enter را بزنید."_s;
    QTest::newRow("shift enter") << SendKey::shiftEnter << u"Press Enter for a new line."_s
                                 << u"برای رفتن به خط بعد، Enter را بزنید."_s;
  }

  void sendKeyNotes()
  {
    QFETCH(SendKey, key);
    QFETCH(QString, en);
    QFETCH(QString, fa);
    QCOMPARE(sendKeyNote(key, SEn()), en);
    QCOMPARE(sendKeyNote(key, SFa()), fa);
  }

  // The account pages' rules.
  void contactLines_data()
  {
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("usernameRow");
    QTest::addColumn<QString>("phoneRow");
    // The joined line has two spaces on both sides of the dot. The row titles are wrapped in a
    // left-to-right isolate (U+2066 to U+2069) with a left-to-right mark, which keeps the + or @
    // in front in a right-to-left interface.
    QTest::newRow("both") << u"+989120000042"_s << u"sara"_s << u"+989120000042  ·  @sara"_s
                          << u"\u2066\u200E@sara\u2069"_s << u"\u2066\u200E+989120000042\u2069"_s;
    // With one part missing the separator goes too. The "Not set" text is not wrapped, since it
    // belongs to the interface's language.
    QTest::newRow("phone only") << u"+989120000042"_s << QString() << u"+989120000042"_s
                                << u"Not set"_s << u"\u2066\u200E+989120000042\u2069"_s;
    QTest::newRow("neither") << QString() << QString() << QString() << u"Not set"_s << u"Not set"_s;
  }
  void contactLines()
  {
    QFETCH(QString, phone);
    QFETCH(QString, username);
    QFETCH(QString, line);
    QFETCH(QString, usernameRow);
    QFETCH(QString, phoneRow);
    Profile p;
    p.phone = phone;
    p.username = username;
    const SEn en;
    QCOMPARE(contactLine(p), line);
    // The second argument is put in front of a value that is set; for an empty value it is dropped
    // and the title is "Not set".
    QCOMPARE(contactRowTitle(username, u"@"_s, en), usernameRow);
    QCOMPARE(contactRowTitle(phone, {}, en), phoneRow);
    QCOMPARE(contactRowTitle({}, {}, SFa()), u"تعیین نشده"_s);
  }

  void profileValues_data()
  {
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("typedFirst");
    QTest::addColumn<QString>("typedBio");
    QTest::addColumn<bool>("changed");
    QTest::newRow("as stored") << u"Sara"_s << u"Sara R"_s << u"Sara"_s << u"Hi"_s << false;
    // Spaces and line ends around the typed text are cut before comparing, so they do not count as
    // a change.
    QTest::newRow("spaces around")
        << u"Sara"_s << u"Sara R"_s << u"  Sara "_s << u"Hi \n"_s << false;
    // When no first name is stored, the display name is what the typed one is compared with, so
    // typing the same text changes nothing.
    QTest::newRow("the display name for an empty first name")
        << QString() << u"Sara R"_s << u"Sara R"_s << u"Hi"_s << false;
    QTest::newRow("the first name against the display name")
        << QString() << u"Sara R"_s << u"Sara"_s << u"Hi"_s << true;
    QTest::newRow("another bio") << u"Sara"_s << u"Sara R"_s << u"Sara"_s << u"Hello"_s << true;
    QTest::newRow("case counts") << u"Sara"_s << u"Sara R"_s << u"sara"_s << u"Hi"_s << true;
  }
  void profileValues()
  {
    QFETCH(QString, firstName);
    QFETCH(QString, displayName);
    QFETCH(QString, typedFirst);
    QFETCH(QString, typedBio);
    QFETCH(bool, changed);
    Profile p;
    p.firstName = firstName;
    p.displayName = displayName;
    // The last name and the bio are the same in every row, so a difference can come only from the
    // two typed columns.
    p.lastName = u"Rad"_s;
    p.bio = u"Hi"_s;
    // The settings:: is needed because this slot has the same name as the function and hides it
    // inside the class.
    const ProfileValues v = settings::profileValues(typedFirst, u"Rad "_s, QString(), typedBio);
    QCOMPARE(profileChanged(v, p), changed);
    // All four members are sent each time, the empty email included, even when nothing has
    // changed.
    QCOMPARE(v.body().toJsonValue().toObject().keys().size(), 4);
    // The expected text is joined by hand without JSON escaping. That works as long as the typed
    // values hold no quotes, backslashes or inner line breaks; the line end in "Hi \n" is trimmed
    // away first.
    QCOMPARE(v.body().toJson(), QByteArray(R"({"first_name":")") + typedFirst.trimmed().toUtf8() +
                                    R"(","last_name":"Rad","email":"","bio":")" +
                                    typedBio.trimmed().toUtf8() + "\"}");
  }

  // A device's names: title, subtitle, platform and tile.
  void sessionNames_data()
  {
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("os");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<uint>("color");
    // For a browser the title already names the system, so the subtitle starts with the platform
    // and goes on with the app's version and the address.
    QTest::newRow("browser and system")
        << QJsonObject{{"browser", "Chrome"},
                       {"system", "Windows 11"},
                       {"os", "web"},
                       {"app_version", "2.1.0"},
                       {"ip", "5.6.7.8"}}
        << u"Chrome, Windows 11"_s << u"Web · Quorel 2.1.0 · 5.6.7.8"_s << u"Web"_s << u"language"_s
        << 0xFFFF9500u;
    // The browser's name is trimmed and the platform is matched without regard to case. A missing
    // version leaves the app's name alone, with no space after it.
    QTest::newRow("browser without system")
        << QJsonObject{{"browser", " Firefox "}, {"os", "WEB"}} << u"Firefox"_s << u"Web · Quorel"_s
        << u"Web"_s << u"language"_s << 0xFFFF9500u;
    // With neither a browser nor a device name, the title falls back to the platform in its usual
    // spelling.
    QTest::newRow("MACOS only") << QJsonObject{{"os", "MACOS"}} << u"macOS"_s << u"macOS · Quorel"_s
                                << u"macOS"_s << u"laptop_mac"_s << 0xFF8E8E93u;
    // Here the title is the device, so the subtitle starts with the fuller system text instead of
    // the platform's name.
    QTest::newRow("device and system")
        << QJsonObject{{"device_name", "ThinkPad X1"},
                       {"system", "Debian GNU/Linux 12.11"},
                       {"os", "Linux"},
                       {"app_version", "26.7.0"}}
        << u"ThinkPad X1"_s << u"Debian GNU/Linux 12.11 · Quorel 26.7.0"_s << u"Linux"_s
        << u"computer"_s << 0xFFAF52DEu;
    QTest::newRow("no app_version")
        << QJsonObject{{"device_name", "Pixel 8"}, {"os", "android"}} << u"Pixel 8"_s
        << u"Android · Quorel"_s << u"Android"_s << u"android"_s << 0xFF34C759u;
    QTest::newRow("iOS") << QJsonObject{{"os", "iOS"}, {"ip", "1.2.3.4"}} << u"iOS"_s
                         << u"iOS · Quorel · 1.2.3.4"_s << u"iOS"_s << u"phone_iphone"_s
                         << 0xFF0A84FFu;
    QTest::newRow("windows") << QJsonObject{{"os", "Windows"}} << u"Windows"_s
                             << u"Windows · Quorel"_s << u"Windows"_s << u"desktop_windows"_s
                             << 0xFF30B0C7u;
    // An unknown platform keeps the spelling of the record and gets the general icon and colour.
    QTest::newRow("another platform")
        << QJsonObject{{"os", "FreeBSD"}} << u"FreeBSD"_s << u"FreeBSD · Quorel"_s << u"FreeBSD"_s
        << u"devices_other"_s << 0xFF5856D6u;
    // The title has a translated text to fall back on. The platform's name stays empty, and the
    // subtitle leaves it out together with its separator.
    QTest::newRow("nothing") << QJsonObject{} << u"Unknown device"_s << u"Quorel"_s << QString()
                             << u"devices_other"_s << 0xFF5856D6u;
    // Numbers and booleans are turned into text, so 5 and true appear. The array, the object and
    // null count as absent, and the title therefore falls through to the platform, "5".
    QTest::newRow("mistyped members")
        << QJsonObject{{"browser", QJsonArray{"x"}},
                       {"device_name", QJsonObject{}},
                       {"os", 5},
                       {"app_version", true},
                       {"ip", QJsonValue()}}
        << u"5"_s << u"5 · Quorel true"_s << u"5"_s << u"devices_other"_s << 0xFF5856D6u;
  }
  void sessionNames()
  {
    QFETCH(QJsonObject, record);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    QFETCH(QString, os);
    QFETCH(QString, icon);
    QFETCH(uint, color);
    QCOMPARE(sessionTitle(record, SEn()), title);
    QCOMPARE(sessionSubtitle(record), subtitle);
    QCOMPARE(osName(sessionText(record, "os"_L1)), os);
    QCOMPARE(deviceLook(sessionText(record, "os"_L1)), (DeviceLook{icon, color}));
  }

  void unknownDeviceInPersian()
  {
    QCOMPARE(sessionTitle(QJsonObject{}, SFa()), u"دستگاه ناشناس"_s);
  }

  // Which record is this device and in what order the others come.
  void sessionLists_data()
  {
    QTest::addColumn<QJsonArray>("records");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("others");
    // Builds a record for the table. Passing Undefined leaves the member out, so absent and false
    // can be tested apart.
    const auto r = [](const char* id, const QJsonValue& current, const QJsonValue& seen) {
      QJsonObject o{{"id", id}};
      if (!current.isUndefined())
        o.insert("current", current);
      if (!seen.isUndefined())
        o.insert("last_seen_at", seen);
      return o;
    };
    const QJsonValue none = QJsonValue::Undefined;
    // Records marked as current are kept out of the others, and the first of them is taken as this
    // device. c2 is marked too but comes second, so it appears nowhere.
    QTest::newRow("two current: the first only, the second in neither")
        << QJsonArray{r("a", none, "2026-01-02T10:00:00Z"), r("c1", true, none),
                      r("c2", true, "2026-03-01T10:00:00Z")}
        << u"c1"_s << QStringList{u"a"_s};
    // false counts like a missing mark. The others come newest first, so b from February is ahead
    // of a from January.
    QTest::newRow("none current") << QJsonArray{r("a", false, "2026-01-01T10:00:00Z"),
                                                r("b", none, "2026-02-01T10:00:00Z")}
                                  << QString() << QStringList{u"b"_s, u"a"_s};
    // The order comes from comparing the raw texts from high to low, without reading them as
    // dates. "yesterday" leads because letters sort after digits, and a record without the member
    // goes last.
    QTest::newRow("sorted by text, absent last")
        << QJsonArray{r("old", none, "2025-12-31T23:00:00Z"), r("never", none, none),
                      r("new", none, "2026-05-01T08:00:00Z"), r("mid", none, "2026-01-15"),
                      r("bad", none, "yesterday")}
        << QString() << QStringList{u"bad"_s, u"new"_s, u"mid"_s, u"old"_s, u"never"_s};
    // Only the boolean true marks this device; the text "true" and the number 1 do not. Both
    // records lack a time, and they keep the order they came in.
    QTest::newRow("current that is not a boolean")
        << QJsonArray{r("s", "true", none), r("n", 1, none)} << QString()
        << QStringList{u"s"_s, u"n"_s};
    QTest::newRow("empty") << QJsonArray{} << QString() << QStringList{};
  }
  void sessionLists()
  {
    QFETCH(QJsonArray, records);
    QFETCH(QString, current);
    QFETCH(QStringList, others);
    QList<QJsonObject> list;
    for (const QJsonValue v : records)
      list << v.toObject();
    const SessionLists lists = splitSessions(list);
    // A missing current record is written as an empty id in the table.
    QCOMPARE(lists.current ? lists.current->value("id").toString() : QString(), current);
    QStringList ids;
    for (const QJsonObject& o : lists.others)
      ids << o.value("id").toString();
    QCOMPARE(ids, others);
  }

  void sessionTimes()
  {
    // A text that is no date gives no time here, although splitSessions still sorts by that same
    // text.
    QVERIFY(!sessionTime(QJsonObject{{"last_seen_at", "yesterday"}}, "last_seen_at"_L1));
    QVERIFY(!sessionTime(QJsonObject{{"last_seen_at", 5}}, "last_seen_at"_L1));
    QVERIFY(!sessionTime(QJsonObject{}, "last_seen_at"_L1));
    const std::optional<QDateTime> t =
        sessionTime(QJsonObject{{"last_seen_at", "2026-03-01T10:20:30.123Z"}}, "last_seen_at"_L1);
    QVERIFY(t);
    // The milliseconds are kept. Both sides are compared in UTC, so the machine's time zone does
    // not matter.
    QCOMPARE(t->toUTC(), QDateTime(QDate(2026, 3, 1), QTime(10, 20, 30, 123), Qt::UTC));
  }

  // The details sheet's rows: only those with a value; a "Web" device name is left out.
  void sessionDetailRows_data()
  {
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QStringList>("keys");
    // The rows follow a fixed order, with the system ahead of the browser and the address last.
    QTest::newRow("web") << QJsonObject{{"device_name", "Web"},
                                        {"browser", "Safari"},
                                        {"system", "macOS 14"},
                                        {"ip", "9.9.9.9"}}
                         << QStringList{u"system"_s, u"browser"_s, u"ip"_s};
    // last_seen_at holds text that can't be read as a date, so its row is dropped and not shown
    // raw.
    QTest::newRow("desktop") << QJsonObject{{"device_name", "ThinkPad"},
                                            {"app_version", "26.7.0"},
                                            {"created_at", "2026-01-02T03:04:05Z"},
                                            {"last_seen_at", "not a date"}}
                             << QStringList{u"device"_s, u"version"_s, u"created"_s};
    QTest::newRow("nothing") << QJsonObject{} << QStringList{};
  }
  void sessionDetailRows()
  {
    QFETCH(QJsonObject, record);
    QFETCH(QStringList, keys);
    const AppCalendar calendar(CalendarKind::gregorian, u"en"_s);
    // A fixed present moment keeps the result independent of the day the test runs.
    const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
    QStringList got;
    for (const SessionDetail& d : sessionDetails(record, SEn(), calendar, now))
      got << d.key;
    QCOMPARE(got, keys);
  }

  void sessionSignedInRow()
  {
    const AppCalendar calendar(CalendarKind::gregorian, u"en"_s);
    const QDateTime at = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
    const QJsonObject record{{"created_at", at.toString(Qt::ISODate)}};
    const QList<SessionDetail> rows = sessionDetails(record, SEn(), calendar, at.addDays(30));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().label, u"Signed in"_s);
    // The expected text is built from local time, as the row is, so the test passes in any time
    // zone.
    QCOMPARE(rows.first().value, calendar.shortDate(at.toLocalTime(), at.addDays(30)) + u' ' +
                                     calendar.time(at.toLocalTime()));
    // Checks the time apart from the calendar's own output: it ends the value and uses the 24-hour
    // form.
    QVERIFY(rows.first().value.endsWith(at.toLocalTime().toString(u"HH:mm"_s)));
  }

  void passwordChecks_data()
  {
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("repeated");
    QTest::addColumn<QString>("problem");
    QTest::newRow("7 characters") << u"1234567"_s << u"1234567"_s << u"At least 8 characters"_s;
    // Spaces count as characters and are not trimmed, so eight of them make an accepted password.
    QTest::newRow("8 spaces") << u"        "_s << u"        "_s << QString();
    // The emoji takes two UTF-16 units, so QString::size() gives 8 here. The rule counts
    // characters, finds 7 and refuses.
    QTest::newRow("7 characters, one outside the basic plane")
        << u"123456\U0001F600"_s << u"123456\U0001F600"_s << u"At least 8 characters"_s;
    // The repeat is compared exactly, trailing space included. The first password is long enough,
    // so the mismatch is what gets reported.
    QTest::newRow("a repeat with a trailing space")
        << u"12345678"_s << u"12345678 "_s << u"The new passwords do not match"_s;
    // Two empty fields do match each other, but the length rule still refuses them.
    QTest::newRow("empty") << QString() << QString() << u"At least 8 characters"_s;
  }
  void passwordChecks()
  {
    QFETCH(QString, next);
    QFETCH(QString, repeated);
    QFETCH(QString, problem);
    // No problem comes back as nullopt, which the table writes as an empty text.
    QCOMPARE(passwordProblem(next, repeated, SEn()).value_or(QString()), problem);
  }

  // These keys are the other direction of privacyWhatOf: adds must turn into its key and back
  // without a change.
  void privacyKeys()
  {
    QCOMPARE(privacyKey(PrivacyWhat::calls), u"calls"_s);
    QCOMPARE(privacyKey(PrivacyWhat::adds), u"adds"_s);
    QCOMPARE(privacyKey(PrivacyWhat::stories), u"stories"_s);
  }
};

// Runs on a QCoreApplication, so no display is needed; the tests here build no windows or QML. The
// moc file is included after the class because a Q_OBJECT class defined in a .cpp file needs its
// generated code in the same unit.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
