// The operators' server settings and SMS pages and the sticker pack pages (the user's and the
// operators'), over the loopback server's stored settings and packs: loads, switches, the link,
// the SMS key, adding, removing, previewing, creating and editing packs, and screenshots in
// both languages, both widths, light and dark.

#include "features/chatpicker/picker_on_screen.h"
#include "features/settings/qml/admin_page_model.h"
#include "features/settings/qml/sticker_pack_models.h"
#include "features/settings/sticker_rules.h"
#include "kit/file_picker.h"
#include "kit/toasts.h"
#include "l10n/s.h"
#include "pickers/my_stickers.h"
#include "support/signed_in_window.h"
#include "support/worlds/account_world.h"
#include "support/worlds/sticker_world.h"
#include "support/worlds/upload_world.h"
#include "ui/view_shots.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

// Declare the window first in a test. The worlds, models and on-screen hosts made after it take
// its server or scope, and since locals are destroyed in reverse order they go away before it
// does.
std::unique_ptr<SignedInWindow> adminWindow(const QString& language = u"en"_s,
                                            ThemeChoice theme = ThemeChoice::light)
{
  auto w = std::make_unique<SignedInWindow>(SignedInWindow::Options{.language = language});
  w->scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    return p;
  });
  w->scope.read(toastsProvider).addHost();
  return w;
}

// The account's id is the one the window is signed in with, so the record describes the current
// user. With `isAdmin` false the rest stays the same, and a test can tell the effect of that one
// flag.
QJsonObject operatorRecord(bool isAdmin = true)
{
  return {{"id", SignedInWindow::kMe},
          {"username", "sara"},
          {"display_name", "Sara"},
          {"first_name", "Sara"},
          {"is_admin", isAdmin}};
}

// Counts requests since the window was made, refused ones included, so a test that cares about one
// step takes a count before it and compares the difference. The "/api/v1" prefix is added here.
// The worlds' failNext() and slowNext() also take the short path, while the server's own once()
// and requestsTo() need the full one.
qsizetype requests(SignedInWindow& w, const QByteArray& method, const QString& path)
{
  return w.server.requestsTo(method, u"/api/v1"_s + path).size();
}

// An empty object stands both for "no such request" and for a request without a body, as with a
// DELETE. Where that matters, pair it with requests().
QJsonObject lastBody(SignedInWindow& w, const QByteArray& method, const QString& path)
{
  const QList<TestRequest> sent = w.server.requestsTo(method, u"/api/v1"_s + path);
  return sent.isEmpty() ? QJsonObject{} : sent.last().jsonObject();
}

// An empty text means that no toast is visible, so comparing with QString() checks that the step
// said nothing to the user.
QString toastText(SignedInWindow& w)
{
  Toasts& toasts = w.scope.read(toastsProvider);
  return toasts.visible() ? toasts.message() : QString();
}

/// The window's file picker, answering `picture` (none: dismissed).
struct PackPicture : FilePicker
{
  std::optional<QUrl> picture;
  // Counts the calls, dismissed ones too. That is how a test knows the picker was reached when no
  // answer comes out of it.
  int asked = 0;
  QCoro::Task<std::optional<QUrl>> pickImageFile() override
  {
    ++asked;
    std::optional<QUrl> answer = picture;
    co_return answer;
  }
};

/// A file in the window's folder.
QString fileWith(const SignedInWindow& w, const QString& name, const QByteArray& bytes)
{
  const QString path = w.dir.filePath(name);
  QFile file(path);
  // A file that cannot be opened is not reported here. The path is returned all the same, and the
  // test notices only when a later step waits in vain.
  if (file.open(QIODevice::WriteOnly))
    file.write(bytes);
  return path;
}

// Keeps the rows' order and their duplicates, so one comparison of lists checks which packs are
// shown, in what order and how often.
QStringList packNames(const StickerPackRowsModel& rows)
{
  QStringList names;
  for (const StickerPackRowsModel::Row& row : rows.rows())
    names << row.name;
  return names;
}

/// Two added packs (one a default), one not added, a GIF pack with nothing in it.
void addDemoPacks(StickerWorld& stickers)
{
  // The tests count on the ids that follow from this order in a fresh world: Cats is 1, Party 2,
  // Shapes 3 and Empty GIFs 4, and the pictures of Cats are 1001 to 1003. Adding or moving a pack
  // or picture here shifts ids, counts and subtitles that are written out below.
  const qint64 cats = stickers.addPack(u"Cats"_s, u"sticker"_s, {.added = true, .isDefault = true});
  stickers.addSticker(cats, StickerWorld::picture("PNG", 0xF59E0B), u"image/png"_s, u"🐱"_s);
  stickers.addSticker(cats, StickerWorld::picture("JPEG", 0x10B981), u"image/jpeg"_s, u"🐶"_s);
  // No emoji on purpose: adminPackOnScreen() looks at this tile, 1003, to see that a picture
  // without an emoji shows none.
  stickers.addSticker(cats, StickerWorld::picture("WEBP", 0x3B82F6), u"image/webp"_s);
  // One picture and no default flag, which gives the operators' list the plain subtitle "1 GIFs"
  // beside the longer one of Cats.
  const qint64 party = stickers.addPack(u"Party"_s, u"gif"_s, {.added = true, .isDefault = false});
  stickers.addSticker(party, StickerWorld::animatedGif(0xEF4444), u"image/gif"_s, u"🎉"_s);
  const qint64 shapes = stickers.addPack(u"Shapes"_s);
  // The cover is SVG while the pictures below are WebP, so a row that reports image/svg+xml can
  // only have taken its type from the cover.
  stickers.setCover(
      shapes,
      QByteArray(
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><circle cx="32" cy="32" r="30" fill="#0EA5E9"/></svg>)"),
      u"image/svg+xml"_s);
  // Three pictures: the preview's grid counts them, and adminPackAddPicture() expects the new one
  // to be the fourth, at index 3.
  for (const quint32 colour : {0x0EA5E9u, 0x22C55Eu, 0xF97316u})
    stickers.addSticker(shapes, StickerWorld::picture("WEBP", colour), u"image/webp"_s);
  stickers.addPack(u"Empty GIFs"_s, u"gif"_s);
}

} // namespace

// Qt Test runs a slot once for each row of its `_data` partner, and the tests build their own
// window and stored data each time. Some attach a model straight to the window's scope; others
// mount the QML page with HostOnScreen and work its items by name. In both, stored data and
// planned failures have to be in place before the step that sends the request: attach() or
// mounting for the first load, the action itself for later ones.
class TestSettingsAdmin : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }
  // Called after each data row as well, when the row's locals, its window among them, are already
  // destroyed. Waiting here keeps workers left behind by one window from running on into the next
  // row.
  void cleanup() { db::detail::waitForAbandonedWorkers(5000); }

  // ---- the server's settings ----

  void adminLoads_data()
  {
    QTest::addColumn<QJsonObject>("settings");
    QTest::addColumn<bool>("push");
    QTest::addColumn<bool>("explore");
    QTest::addColumn<QString>("link");
    QTest::newRow("neither key") << QJsonObject{} << false << false << QString();
    QTest::newRow("both on") << QJsonObject{{"internal_push_channel", true},
                                            {"explore_classic", true},
                                            {"ios_app_url", "https://apps.apple.com/app/id1"}}
                             << true << true << u"https://apps.apple.com/app/id1"_s;
    // A value of the wrong JSON type counts as missing: "yes" and 1 both read as off, and 42 reads
    // as an empty link. The page still loads, so one bad value does not block the others.
    QTest::newRow("mistyped") << QJsonObject{{"internal_push_channel", "yes"},
                                             {"explore_classic", 1},
                                             {"ios_app_url", 42}}
                              << false << false << QString();
  }
  void adminLoads()
  {
    QFETCH(QJsonObject, settings);
    QFETCH(bool, push);
    QFETCH(bool, explore);
    QFETCH(QString, link);
    auto w = adminWindow();
    AccountWorld account(w->server, operatorRecord());
    // Has to be stored before attach(), which starts the read; a later change would not reach the
    // page.
    account.adminSettings = settings;
    AdminPageModel page;
    page.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return page.loaded(); }));
    QCOMPARE(page.internalPush(), push);
    QCOMPARE(page.exploreClassic(), explore);
    QCOMPARE(page.iosUrl(), link);
  }

  void adminNotAnOperator()
  {
    auto w = adminWindow();
    AccountWorld account(w->server, operatorRecord(false));
    AdminPageModel page;
    page.attach(w->scope);
    // The page asks the server even for an account that is no operator, so there is a request to
    // wait for. What is checked afterwards is that the answer does not make the page count as
    // loaded.
    QVERIFY(
        w->server.waitUntil([&] { return requests(*w, "GET", u"/admin/settings"_s) == 1; }, 5000));
    // Something that must not happen cannot be waited for. The pause gives the answer time to
    // arrive and be handled before the check; without it the check would pass simply by being
    // early. The other short waits before a "nothing changed" check serve the same end.
    QTest::qWait(50);
    QVERIFY(!page.loaded()); // the spinner stays
  }

  // A switch moves at once and back on a refusal; the explore grid reads the server's
  // information again after its change, whatever the answer.
  void adminToggle_data()
  {
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("infoReads");
    // `shown` is the switch's final position and `infoReads` the number of extra reads of
    // /server/info. The push switch causes none, while the explore switch causes one even when its
    // change is refused.
    QTest::newRow("push, stored") << u"internal_push_channel"_s << 200 << true << 0;
    QTest::newRow("push, 500") << u"internal_push_channel"_s << 500 << false << 0;
    QTest::newRow("explore, stored") << u"explore_classic"_s << 200 << true << 1;
    QTest::newRow("explore, 500") << u"explore_classic"_s << 500 << false << 1;
    QTest::newRow("explore, 403") << u"explore_classic"_s << 403 << false << 1;
  }
  void adminToggle()
  {
    QFETCH(QString, key);
    QFETCH(int, status);
    QFETCH(bool, shown);
    QFETCH(int, infoReads);
    auto w = adminWindow();
    AccountWorld account(w->server, operatorRecord());
    AdminPageModel page;
    page.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return page.loaded(); }));
    if (status != 200) {
      account.failNext("PUT", u"/admin/settings"_s, status);
      account.slowNext("PUT", u"/admin/settings"_s, 0);
    }
    // The window may have read the server's information already, so the check is on the increase
    // and not on the total.
    const qsizetype infoBefore = requests(*w, "GET", u"/server/info"_s);
    const auto value = [&] {
      return key == u"explore_classic" ? page.exploreClassic() : page.internalPush();
    };
    page.toggle(key, true);
    // Checked before the event loop runs again, so no answer can have arrived: the new position
    // comes from toggle() itself. In the refused rows it must later fall back to false.
    QVERIFY(value()); // at once
    QVERIFY(
        w->server.waitUntil([&] { return requests(*w, "PUT", u"/admin/settings"_s) == 1; }, 5000));
    // The body holds the changed key and nothing else, so flipping one switch cannot overwrite
    // another setting with an outdated value.
    QCOMPARE(lastBody(*w, "PUT", u"/admin/settings"_s), (QJsonObject{{key, true}}));
    // In the stored rows the switch is already on, so its position alone would prove nothing; the
    // read count makes the explore row wait for its reload. In the refused rows it is the position
    // that has to change back.
    QVERIFY(w->waitUntil([&] {
      return value() == shown && requests(*w, "GET", u"/server/info"_s) == infoBefore + infoReads;
    }));
    // The wait above ends at the first moment both conditions hold. Checking again after a pause
    // catches a late change of the switch or a second read of the server's information.
    QTest::qWait(50);
    QCOMPARE(value(), shown);
    QCOMPARE(requests(*w, "GET", u"/server/info"_s), infoBefore + infoReads);
    if (status == 200)
      QCOMPARE(account.adminSettings.value(key), QJsonValue(true));
    // An unknown key is ignored before anything is sent: the count of PUT requests stays at the
    // one from above.
    page.toggle(u"something_else"_s, true); // not a switch of the page
    QTest::qWait(20);
    QCOMPARE(requests(*w, "PUT", u"/admin/settings"_s), 1);
  }

  void adminLink_data()
  {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("toast");
    const QString old = u"https://apps.apple.com/app/id1"_s;
    QTest::newRow("trimmed") << u"  https://apps.apple.com/app/id2 "_s << 200
                             << u"https://apps.apple.com/app/id2"_s
                             << u"https://apps.apple.com/app/id2"_s << QString();
    // Three spaces trim down to an empty text. The key is still sent, with "" as its value, which
    // is how the stored link is cleared; leaving the key out would not ask for that.
    QTest::newRow("spaces clear it") << u"   "_s << 200 << QString() << QString() << QString();
    QTest::newRow("refused: the old link comes back")
        << u"https://apps.apple.com/app/id3"_s << 500 << u"https://apps.apple.com/app/id3"_s << old
        << u"Something went wrong"_s;
  }
  void adminLink()
  {
    QFETCH(QString, typed);
    QFETCH(int, status);
    QFETCH(QString, sent);
    QFETCH(QString, shown);
    QFETCH(QString, toast);
    auto w = adminWindow();
    AccountWorld account(w->server, operatorRecord());
    account.adminSettings = {{"ios_app_url", "https://apps.apple.com/app/id1"}};
    AdminPageModel page;
    page.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return page.loaded(); }));
    if (status != 200)
      account.failNext("PUT", u"/admin/settings"_s, status);
    page.setIosUrl(typed);
    // The trimmed text shows before the server has answered, in the refused row too; only there
    // does the old link have to return.
    QCOMPARE(page.iosUrl(), typed.trimmed()); // at once
    QVERIFY(
        w->server.waitUntil([&] { return requests(*w, "PUT", u"/admin/settings"_s) == 1; }, 5000));
    QCOMPARE(lastBody(*w, "PUT", u"/admin/settings"_s), (QJsonObject{{"ios_app_url", sent}}));
    // In the stored rows this holds at once. In the refused row it waits for both effects of the
    // failure, the link going back from id3 to id1 and the toast, in whichever order they come.
    QVERIFY(w->waitUntil([&] { return page.iosUrl() == shown && toastText(*w) == toast; }));
  }

  // On screen: the badges row shows (and opens its page) while the settings load; the link's
  // dialog, cancelled, sends nothing; confirmed with spaces, it sends the empty link.
  void adminOnScreen()
  {
    auto w = adminWindow();
    AccountWorld account(w->server, operatorRecord());
    account.adminSettings = {{"ios_app_url", "https://apps.apple.com/app/id1"}};
    // The delay holds the page in its loading state long enough to be looked at. Without it the
    // settings could arrive before the first check, and the spinner would never be seen.
    account.slowNext("GET", u"/admin/settings"_s, 600);
    HostOnScreen shown(*w, {700, 900}, "AdminPage {}", "import Quorel.Features.Settings");
    QVERIFY(w->waitUntil([&] { return shown.item(u"admin-loading"_s) != nullptr; }));
    QVERIFY(shown.item(u"admin-verification"_s));
    // The link's row exists only once the settings are loaded, so nobody can edit a link that has
    // not been read yet. The next wait ends when the delayed answer arrives.
    QVERIFY(!shown.item(u"admin-ios-url"_s));
    QVERIFY(w->waitUntil([&] { return shown.item(u"admin-ios-url"_s) != nullptr; }));
    QVERIFY(!shown.item(u"admin-loading"_s));

    shown.click(shown.item(u"admin-ios-url"_s));
    QQuickItem* field = nullptr;
    // The assignment inside the condition keeps the found item for the lines after the wait. The
    // field belongs to one opening of the dialog, so it is looked up again when the dialog opens a
    // second time.
    QVERIFY(w->waitUntil([&] { return (field = shown.item(u"promptField"_s)) != nullptr; }));
    QCOMPARE(field->property("text").toString(), u"https://apps.apple.com/app/id1"_s);
    QTest::keyClick(&shown.window, Qt::Key_Escape);
    QVERIFY(w->waitUntil([&] { return shown.item(u"promptField"_s) == nullptr; }));
    QTest::qWait(50);
    QCOMPARE(requests(*w, "PUT", u"/admin/settings"_s), 0);

    shown.click(shown.item(u"admin-ios-url"_s));
    QVERIFY(w->waitUntil([&] { return (field = shown.item(u"promptField"_s)) != nullptr; }));
    // The text is set directly instead of typed, so the field is given the focus by hand; Return
    // has to reach it for the dialog to be confirmed.
    field->setProperty("text", u"   "_s);
    field->forceActiveFocus();
    QTest::keyClick(&shown.window, Qt::Key_Return);
    QVERIFY(
        w->server.waitUntil([&] { return requests(*w, "PUT", u"/admin/settings"_s) == 1; }, 5000));
    QCOMPARE(lastBody(*w, "PUT", u"/admin/settings"_s), (QJsonObject{{"ios_app_url", ""}}));
    QVERIFY(w->waitUntil([&] { return shown.item(u"promptField"_s) == nullptr; }));

    shown.click(shown.item(u"admin-verification"_s));
    QVERIFY(w->waitUntil([&] { return shown.item(u"verificationPage"_s) != nullptr; }));
  }

  // ---- SMS ----

  void smsLoad()
  {
    auto w = adminWindow();
    AccountWorld account(w->server, operatorRecord());
    // The pattern code is stored as a number to show that the page takes only text here: 77 is
    // read as an empty field and not turned into "77".
    account.adminSettings = {{"sms_ippanel_token", "stored-key"},
                             {"sms_from_number", "+983000505"},
                             {"sms_pattern_code", 77}};
    SmsSettingsModel page;
    QVERIFY(!page.loaded());
    page.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return page.loaded(); }));
    // The server does send the stored key, but the page keeps only the fact that there is one. The
    // key's field stays empty, so saving the form untouched sends an empty key.
    QVERIFY(page.tokenSet());
    QCOMPARE(page.token(), QString()); // never filled in from the server
    QCOMPARE(page.fromNumber(), u"+983000505"_s);
    QCOMPARE(page.patternCode(), QString()); // not a text
    QVERIFY(!w->server.requestsTo("GET", u"/api/v1/admin/settings"_s).isEmpty());
  }

  void smsSave_data()
  {
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<QString>("keyAfter");
    QTest::addColumn<QString>("toast");
    // `flag` is tokenSet() and `keyAfter` the key's field once the answer is in. A successful save
    // empties the field whatever was typed; a refused one leaves the typed key there for another
    // try.
    QTest::newRow("empty key keeps the stored one")
        << true << QString() << 200 << true << QString() << u"Saved"_s;
    // Two spaces count as no key: the field is cleared after the save, but the flag stays off,
    // because nothing was stored before and nothing was sent to store.
    QTest::newRow("empty key, none stored")
        << false << u"  "_s << 200 << false << QString() << u"Saved"_s;
    QTest::newRow("a key sets the flag")
        << false << u" new-key "_s << 200 << true << QString() << u"Saved"_s;
    QTest::newRow("refused keeps every field")
        << false << u"new-key"_s << 500 << false << u"new-key"_s << u"Something went wrong"_s;
  }
  void smsSave()
  {
    QFETCH(bool, stored);
    QFETCH(QString, key);
    QFETCH(int, status);
    QFETCH(bool, flag);
    QFETCH(QString, keyAfter);
    QFETCH(QString, toast);
    auto w = adminWindow();
    AccountWorld account(w->server, operatorRecord());
    if (stored)
      account.adminSettings.insert("sms_ippanel_token", "stored-key");
    SmsSettingsModel page;
    page.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return page.loaded(); }));
    page.setToken(key);
    // The spaces around the number and the code are deliberate. The request must go out without
    // them, while the fields must still hold them after the save.
    page.setFromNumber(u" +98300 "_s);
    page.setPatternCode(u"pat1 "_s);
    if (status != 200)
      account.failNext("PUT", u"/admin/settings"_s, status);
    page.save();
    // Checked straight after save(), before any answer can arrive. It also gives the next line its
    // meaning: waiting for saving() to end would pass at once if it had never begun.
    QVERIFY(page.saving());
    QVERIFY(w->waitUntil([&] { return !page.saving(); }));
    // The requests are taken whole, not through lastBody(), because the bytes themselves are
    // compared. QJsonObject keeps its keys sorted, so a parsed body would put sms_from_number
    // first and hide the order that was really sent.
    const QList<TestRequest> sent = w->server.requestsTo("PUT", u"/api/v1/admin/settings"_s);
    QCOMPARE(sent.size(), 1);
    // Exactly the three members, trimmed, in this order.
    QCOMPARE(sent.first().body, (u"{\"sms_ippanel_token\":\"%1\",\"sms_from_number\":\"+98300\","
                                 u"\"sms_pattern_code\":\"pat1\"}"_s.arg(key.trimmed()))
                                    .toUtf8());
    QCOMPARE(page.tokenSet(), flag);
    QCOMPARE(page.token(), keyAfter);
    QCOMPARE(page.fromNumber(), u" +98300 "_s); // kept as typed
    QCOMPARE(page.patternCode(), u"pat1 "_s);
    QCOMPARE(toastText(*w), toast);
    // The request carried an empty key, and the stored one is still there: an empty key means
    // "leave it", not "delete it".
    if (stored && status == 200)
      QCOMPARE(account.adminSettings.value("sms_ippanel_token").toString(), u"stored-key"_s);
  }

  // The hint follows the stored key; the field is hidden and starts empty.
  void smsOnScreen()
  {
    auto w = adminWindow();
    AccountWorld account(w->server, operatorRecord());
    HostOnScreen shown(*w, {700, 900}, "SmsSettingsPage {}", "import Quorel.Features.Settings");
    QQuickItem* token = nullptr;
    QVERIFY(w->waitUntil([&] { return (token = shown.item(u"sms-token"_s)) != nullptr; }));
    // The hint for an account with no stored key. After the save below it changes to the one that
    // says an empty field keeps the key.
    QCOMPARE(token->property("placeholderText").toString(), u"apikey"_s);
    QCOMPARE(token->property("echoMode").toInt(), 2); // TextInput.Password
    // The page's own model, taken from its QML property, so that a change made here shows in the
    // field the page has bound to it.
    auto* vm = shown.item(u"smsSettingsPage"_s)->property("model").value<SmsSettingsModel*>();
    QVERIFY(vm);
    vm->setToken(u"k1"_s);
    QCOMPARE(token->property("text").toString(), u"k1"_s);
    shown.click(shown.item(u"sms-save"_s));
    QVERIFY(w->waitUntil([&] { return vm->tokenSet(); }));
    QCOMPARE(token->property("text").toString(), QString());
    QCOMPARE(token->property("placeholderText").toString(), u"Saved — leave empty to keep it"_s);
  }

  // ---- the user's packs ----

  void countText_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    // The text has no singular, so a count of 1 still gives "1 stickers". In Persian the digits
    // are translated along with the word.
    QTest::newRow("one sticker") << u"en"_s << u"sticker"_s << 1 << u"1 stickers"_s;
    QTest::newRow("GIFs") << u"en"_s << u"gif"_s << 12 << u"12 GIFs"_s;
    QTest::newRow("Persian digits") << u"fa"_s << u"sticker"_s << 1 << u"۱ استیکر"_s;
    QTest::newRow("Persian GIFs") << u"fa"_s << u"gif"_s << 30 << u"۳۰ گیف"_s;
    // Only the kind "gif" selects the GIF wording; an unknown kind is counted as stickers, and
    // zero is written out as a number.
    QTest::newRow("no count") << u"en"_s << u"other"_s << 0 << u"0 stickers"_s;
  }
  void countText()
  {
    QFETCH(QString, language);
    QFETCH(QString, kind);
    QFETCH(int, count);
    QFETCH(QString, text);
    StickerPack pack;
    pack.kind = kind;
    pack.count = count;
    // The texts are made directly, so this test needs no window. Both branches are wrapped in the
    // base pointer because the conditional operator needs one common type.
    const std::unique_ptr<S> s =
        language == u"fa" ? std::unique_ptr<S>(new SFa) : std::unique_ptr<S>(new SEn);
    QCOMPARE(settings::packCountText(pack, *s), text);
  }

  void userPacksLoad()
  {
    auto w = adminWindow();
    StickerWorld stickers(w->server);
    addDemoPacks(stickers);
    StickerPacksPageModel page;
    page.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return page.loaded(); }));
    // The server's order within each list.
    QCOMPARE(packNames(page.mineRows()), (QStringList{u"Cats"_s, u"Party"_s}));
    QCOMPARE(packNames(page.otherRows()), (QStringList{u"Shapes"_s, u"Empty GIFs"_s}));
    const StickerPackRowsModel::Row cats = page.mineRows().rows().at(0);
    QCOMPARE(cats.countText, u"3 stickers"_s);
    // Cats was given no cover of its own, yet its row has an address to show. Only a pack with
    // neither cover nor pictures, like the last one here, is left with an empty address.
    QVERIFY(cats.coverUrl.startsWith(u"/media/stickers/"));
    const StickerPackRowsModel::Row shapes = page.otherRows().rows().at(0);
    QCOMPARE(shapes.coverMime, u"image/svg+xml"_s);
    // No cover and no stickers: an empty box, with the GIF badge.
    const StickerPackRowsModel::Row empty = page.otherRows().rows().at(1);
    QCOMPARE(empty.coverUrl, QString());
    QVERIFY(empty.gif);
    QCOMPARE(empty.countText, u"0 GIFs"_s);
  }

  void userPacksFailedLoad_data()
  {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // Three ways for the list to be unusable, all with the same result: the page stops loading and
    // shows the note for an empty list, without a toast. In the last row a single entry without an
    // id is enough to drop the whole list.
    QTest::newRow("500") << 500 << QByteArray();
    QTest::newRow("not a list") << 200 << QByteArray(R"({"packs":[]})");
    QTest::newRow("an entry without an id") << 200 << QByteArray(R"([{"name":"x"}])");
  }
  void userPacksFailedLoad()
  {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    auto w = adminWindow();
    StickerWorld stickers(w->server);
    addDemoPacks(stickers);
    // Planned before the page is mounted, since mounting it starts the read. once() replaces a
    // single answer, and the body is rebuilt as either an array or an object because a JSON
    // document has no direct conversion to a value.
    if (status != 200)
      stickers.failNext("GET", u"/stickers/packs"_s, status);
    else
      w->server.once(
          "GET", u"/api/v1/stickers/packs"_s,
          TestResponse::json(200, QJsonDocument::fromJson(body).isArray()
                                      ? QJsonValue(QJsonDocument::fromJson(body).array())
                                      : QJsonValue(QJsonDocument::fromJson(body).object())));
    HostOnScreen shown(*w, {700, 900}, "StickerPacksPage {}", "import Quorel.Features.Settings");
    QQuickItem* note = nullptr;
    QVERIFY(w->waitUntil([&] { return (note = shown.item(u"stickers-note"_s)) != nullptr; }));
    QCOMPARE(note->property("message").toString(),
             u"No sticker packs yet. Add some in Settings › Stickers and GIFs."_s);
    QVERIFY(!shown.item(u"stickers-loading"_s));
    QVERIFY(!shown.item(u"stickers-mine"_s));
    QVERIFY(!shown.item(u"stickers-others"_s));
    QCOMPARE(toastText(*w), QString());
  }

  // Adding and removing: the list is read again, and so is the composer's panel.
  void userPacksAddRemove_data()
  {
    QTest::addColumn<QString>("pack");
    QTest::addColumn<bool>("added");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("mine");
    // `mine` is the user's list after the step. A refused add leaves it as the demo packs made it,
    // with Cats and Party.
    QTest::newRow("add") << u"Shapes"_s << true << 200
                         << QStringList{u"Cats"_s, u"Party"_s, u"Shapes"_s};
    QTest::newRow("remove") << u"Cats"_s << false << 200 << QStringList{u"Party"_s};
    QTest::newRow("refused add") << u"Shapes"_s << true << 500
                                 << QStringList{u"Cats"_s, u"Party"_s};
  }
  void userPacksAddRemove()
  {
    QFETCH(QString, pack);
    QFETCH(bool, added);
    QFETCH(int, status);
    QFETCH(QStringList, mine);
    auto w = adminWindow();
    StickerWorld stickers(w->server);
    addDemoPacks(stickers);
    // The composer's panel is loaded first, so that its own first read is over before the counts
    // are taken and the later read can only come from the change.
    MyStickers& panel = w->scope.read(myStickersProvider);
    QVERIFY(w->waitUntil([&] { return panel.state() == MyStickers::State::loaded; }));
    QCOMPARE(panel.packs().size(), 2);
    StickerPacksPageModel page;
    page.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return page.loaded(); }));
    qint64 id = 0;
    // The table names packs by name, while the paths need their ids. as_const keeps the range loop
    // from detaching the Qt container.
    for (const StickerWorld::Pack& p : std::as_const(stickers.packs))
      if (p.name == pack)
        id = p.id;
    const QString path = u"/stickers/packs/%1"_s.arg(id);
    if (status != 200)
      stickers.failNext(added ? "PUT" : "DELETE", path, status);
    const qsizetype reads = requests(*w, "GET", u"/stickers/packs"_s);
    const qsizetype panelReads = requests(*w, "GET", u"/stickers/mine"_s);
    // The id is passed as a double, the number type QML works with; whole numbers up to 2^53 pass
    // through it exactly. Adding and removing use the same path and differ only in the method, PUT
    // or DELETE.
    page.setAdded(double(id), added);
    QVERIFY(w->server.waitUntil([&] { return requests(*w, added ? "PUT" : "DELETE", path) == 1; },
                                5000));
    if (status == 200) {
      QVERIFY(w->waitUntil([&] { return packNames(page.mineRows()) == mine; }));
      // The panel must have read its packs exactly once more and have finished: its size is
      // compared next, and the old list would still be there while the read is under way.
      QVERIFY(w->waitUntil([&] {
        return panel.state() == MyStickers::State::loaded &&
               requests(*w, "GET", u"/stickers/mine"_s) == panelReads + 1;
      }));
      QCOMPARE(panel.packs().size(), mine.size());
    } else {
      // The toast marks the point where the refusal has been handled. After that neither the page
      // nor the panel may read again, because nothing changed on the server.
      QVERIFY(w->waitUntil([&] { return toastText(*w) == u"Something went wrong"; }));
      QTest::qWait(50);
      QCOMPARE(packNames(page.mineRows()), mine);
      QCOMPARE(requests(*w, "GET", u"/stickers/packs"_s), reads);
      QCOMPARE(requests(*w, "GET", u"/stickers/mine"_s), panelReads);
    }
  }

  // The preview: the whole pack, or the row's own when that read fails; its button adds or
  // removes; dragged away (closed without an answer) it changes nothing.
  void userPackPreview_data()
  {
    QTest::addColumn<QString>("pack");
    QTest::addColumn<bool>("readFails");
    QTest::addColumn<bool>("press");
    QTest::addColumn<int>("pictures");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("mine");
    const QStringList both{u"Cats"_s, u"Party"_s};
    // `pictures` is what the sheet's grid holds: three for a pack that was read in full. When that
    // read fails the sheet still opens, with the row's name and button but no pictures, as the row
    // carries none.
    QTest::newRow("add from the sheet") << u"Shapes"_s << false << true << 3 << u"Add"_s
                                        << QStringList{u"Cats"_s, u"Party"_s, u"Shapes"_s};
    QTest::newRow("remove from the sheet")
        << u"Cats"_s << false << true << 3 << u"Remove"_s << QStringList{u"Party"_s};
    QTest::newRow("dragged away") << u"Shapes"_s << false << false << 3 << u"Add"_s << both;
    QTest::newRow("failed read: the row's pack")
        << u"Shapes"_s << true << false << 0 << u"Add"_s << both;
  }
  void userPackPreview()
  {
    QFETCH(QString, pack);
    QFETCH(bool, readFails);
    QFETCH(bool, press);
    QFETCH(int, pictures);
    QFETCH(QString, button);
    QFETCH(QStringList, mine);
    auto w = adminWindow();
    StickerWorld stickers(w->server);
    addDemoPacks(stickers);
    HostOnScreen shown(*w, {700, 900}, "StickerPacksPage {}", "import Quorel.Features.Settings");
    qint64 id = 0;
    for (const StickerWorld::Pack& p : std::as_const(stickers.packs))
      if (p.name == pack)
        id = p.id;
    QQuickItem* row = nullptr;
    // A row's name depends on the list it is in: Cats is "pack-mine-1" and Shapes "pack-other-3".
    // Trying both lets one loop serve every row of the table.
    QVERIFY(w->waitUntil([&] {
      return (row = shown.item(u"pack-mine-%1"_s.arg(id))) ||
             (row = shown.item(u"pack-other-%1"_s.arg(id)));
    }));
    // Planned after the list is on screen and before the click, because it is the click that reads
    // the single pack.
    if (readFails)
      stickers.failNext("GET", u"/stickers/packs/%1"_s.arg(id), 500);
    shown.click(row);
    QQuickItem* action = nullptr;
    QVERIFY(w->waitUntil([&] { return (action = shown.item(u"sheet-action"_s)) != nullptr; }));
    // The sheet has slid in.
    QVERIFY(w->waitUntil([&] {
      // The button exists while the sheet is still moving. Waiting until its lower edge is inside
      // the window makes sure that the click below lands on it and not outside.
      return action->mapToScene(QPointF(0, action->height())).y() <= shown.window.height();
    }));
    QCOMPARE(action->property("text").toString(), button);
    QCOMPARE(shown.item(u"sheet-name"_s)->property("text").toString(), pack);
    QQuickItem* grid = shown.item(u"sheet-grid"_s);
    QCOMPARE(grid->property("count").toInt(), pictures);
    if (press) {
      shown.click(action);
    } else {
      QTest::keyClick(&shown.window, Qt::Key_Escape);
    }
    QVERIFY(w->waitUntil([&] { return shown.item(u"sheet-action"_s) == nullptr; }));
    auto* vm = shown.item(u"stickerPacksPage"_s)->property("model").value<StickerPacksPageModel*>();
    // For a sheet that was closed without an answer this holds from the start, so the pause and
    // the second check are what show that nothing changed.
    QVERIFY(w->waitUntil([&] { return packNames(vm->mineRows()) == mine; }));
    QTest::qWait(100);
    QCOMPARE(packNames(vm->mineRows()), mine);
    // Both methods are added up, so the check also fails if the button sent the wrong one on top
    // of the right one, or if closing the sheet sent anything.
    QCOMPARE(requests(*w, "PUT", u"/stickers/packs/%1"_s.arg(id)) +
                 requests(*w, "DELETE", u"/stickers/packs/%1"_s.arg(id)),
             press ? 1 : 0);
  }

  // A picture without an address is kept (its cell shows the placeholder); a cover that is no
  // record is no cover.
  void userPackMistyped()
  {
    auto w = adminWindow();
    StickerWorld stickers(w->server);
    addDemoPacks(stickers);
    // Pack 9 is not in the stored packs, so both the list and the single pack need an answer of
    // their own. In the list, "added" is a text and counts as not added, which is why the row
    // turns up among the other packs.
    w->server.once("GET", u"/api/v1/stickers/packs"_s,
                   TestResponse::json(200, QJsonArray{QJsonObject{{"id", 9},
                                                                  {"name", "Odd"},
                                                                  {"cover", "cat.png"},
                                                                  {"count", 2},
                                                                  {"added", "yes"}}}));
    w->server.once(
        "GET", u"/api/v1/stickers/packs/9"_s,
        TestResponse::json(200, QJsonObject{{"id", 9},
                                            {"name", "Odd"},
                                            {"stickers", QJsonArray{QJsonObject{{"id", 5}},
                                                                    QJsonObject{{"id", 6}}}}}));
    HostOnScreen shown(*w, {700, 900}, "StickerPacksPage {}", "import Quorel.Features.Settings");
    QQuickItem* row = nullptr;
    QVERIFY(w->waitUntil([&] { return (row = shown.item(u"pack-other-9"_s)) != nullptr; }));
    auto* vm = shown.item(u"stickerPacksPage"_s)->property("model").value<StickerPacksPageModel*>();
    QCOMPARE(vm->otherRows().rows().at(0).coverUrl, QString());
    shown.click(row);
    QQuickItem* grid = nullptr;
    QVERIFY(w->waitUntil([&] { return (grid = shown.item(u"sheet-grid"_s)) != nullptr; }));
    QVERIFY(w->waitUntil([&] { return grid->property("count").toInt() == 2; }));
    // The picture without an address stays in the model with an empty one. Dropping it would make
    // the grid disagree with the pack's count of 2.
    QCOMPARE(vm->previewStickers()->index(0, 0).data(StickersModel::UrlRole).toString(), QString());
    (void)shown.shot();
  }

  // A pack the server lists twice keeps both rows, in its order.
  void userPackTwice()
  {
    auto w = adminWindow();
    StickerWorld stickers(w->server);
    addDemoPacks(stickers);
    const QJsonObject shapes = stickers.packRecord(*stickers.pack(3), false);
    const QJsonObject cats = stickers.packRecord(*stickers.pack(1), false);
    // Shapes stands on both sides of Cats. Each list takes its packs in the order they come and
    // does not merge equal ids, so the other packs show Shapes twice and the user's packs show
    // Cats once.
    w->server.once("GET", u"/api/v1/stickers/packs"_s,
                   TestResponse::json(200, QJsonArray{shapes, cats, shapes}));
    StickerPacksPageModel page;
    page.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return page.loaded(); }));
    QCOMPARE(packNames(page.otherRows()), (QStringList{u"Shapes"_s, u"Shapes"_s}));
    QCOMPARE(packNames(page.mineRows()), QStringList{u"Cats"_s});
    QCOMPARE(page.others()->rowCount(), 2);
  }

  // ---- the operators' packs ----

  void adminPacksCreate_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("isDefault");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("opens");
    QTest::newRow("a sticker pack") << u" Cats 2 "_s << u"sticker"_s << false << 200 << true;
    QTest::newRow("a default GIF pack") << u"Fun"_s << u"gif"_s << true << 200 << true;
    // A name of spaces is stopped before any request, so this row's status is never used.
    QTest::newRow("spaces only") << u"   "_s << u"sticker"_s << false << 200 << false;
    QTest::newRow("refused") << u"Cats"_s << u"sticker"_s << false << 500 << false;
  }
  void adminPacksCreate()
  {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(bool, isDefault);
    QFETCH(int, status);
    QFETCH(bool, opens);
    auto w = adminWindow();
    StickerWorld stickers(w->server);
    addDemoPacks(stickers);
    AdminStickerPacksModel list;
    list.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return list.loaded(); }));
    // The operators see all four packs, whether or not the user has added them. Their subtitle
    // names the default only where it applies: Cats has it, Party shows its count alone.
    QCOMPARE(list.packRows().rows().size(), 4);
    QCOMPARE(list.packRows().rows().at(0).subtitle, u"3 stickers · Everyone has it by default"_s);
    QCOMPARE(list.packRows().rows().at(1).subtitle, u"1 GIFs"_s);
    if (status != 200)
      stickers.failNext("POST", u"/admin/sticker-packs"_s, status);
    // The spy has to exist before create(), or it could miss the signal that opens the new pack.
    QSignalSpy opened(&list, &AdminStickerPacksModel::openPack);
    const qsizetype reads = requests(*w, "GET", u"/admin/sticker-packs"_s);
    list.create(name, kind, isDefault);
    QTest::qWait(30);
    if (name.trimmed().isEmpty()) {
      QTest::qWait(50);
      QCOMPARE(requests(*w, "POST", u"/admin/sticker-packs"_s), 0);
      QCOMPARE(toastText(*w), QString());
      return;
    }
    QVERIFY(w->server.waitUntil(
        [&] { return requests(*w, "POST", u"/admin/sticker-packs"_s) == 1; }, 5000));
    QCOMPARE(lastBody(*w, "POST", u"/admin/sticker-packs"_s),
             (QJsonObject{{"name", name.trimmed()}, {"kind", kind}, {"is_default", isDefault}}));
    // Success has two effects, the signal to open the pack and the list growing from four rows to
    // five. The id in the signal must be that of the pack the server stored last, so that the
    // editor opens on the new one.
    if (opens) {
      QVERIFY(
          w->waitUntil([&] { return opened.size() == 1 && list.packRows().rows().size() == 5; }));
      QCOMPARE(qint64(opened.first().first().toDouble()), stickers.packs.last().id);
    } else {
      QVERIFY(w->waitUntil([&] { return toastText(*w) == u"Something went wrong"; }));
      QTest::qWait(50);
      QCOMPARE(opened.size(), 0);
      QCOMPARE(requests(*w, "GET", u"/admin/sticker-packs"_s), reads); // not read again
    }
  }

  // A new pack opens its editor on screen; returning from it reads the list again.
  void adminPacksOnScreen()
  {
    auto w = adminWindow();
    StickerWorld stickers(w->server);
    addDemoPacks(stickers);
    HostOnScreen shown(*w, {700, 900}, "AdminStickerPacksPage {}",
                       "import Quorel.Features.Settings");
    QVERIFY(w->waitUntil([&] { return shown.item(u"admin-packs-new-row"_s) != nullptr; }));
    shown.click(shown.item(u"admin-packs-new-row"_s));
    QQuickItem* field = nullptr;
    QVERIFY(w->waitUntil([&] { return (field = shown.item(u"new-pack-name"_s)) != nullptr; }));
    field->setProperty("text", u"Birds"_s);
    // Chooses the GIF kind. The default switch is left alone, and the request must therefore carry
    // is_default as false and not leave it out.
    shown.click(shown.item(u"new-pack-gifs"_s));
    shown.click(shown.item(u"new-pack-create"_s));
    QVERIFY(w->waitUntil([&] { return shown.item(u"adminStickerPackPage"_s) != nullptr; }));
    QCOMPARE(lastBody(*w, "POST", u"/admin/sticker-packs"_s),
             (QJsonObject{{"name", "Birds"}, {"kind", "gif"}, {"is_default", false}}));
    auto* pack =
        shown.item(u"adminStickerPackPage"_s)->property("model").value<AdminStickerPackModel*>();
    QVERIFY(w->waitUntil([&] { return pack->loaded(); }));
    QCOMPARE(pack->name(), u"Birds"_s);
    // Taken while the editor is open, so that the one extra read of the list can only come from
    // returning to it.
    const qsizetype reads = requests(*w, "GET", u"/admin/sticker-packs"_s);
    const qsizetype panelReads = requests(*w, "GET", u"/stickers/mine"_s);
    QTest::keyClick(&shown.window, Qt::Key_Escape);
    QVERIFY(w->waitUntil([&] { return shown.item(u"adminStickerPackPage"_s) == nullptr; }));
    QVERIFY(w->server.waitUntil(
        [&] { return requests(*w, "GET", u"/admin/sticker-packs"_s) == reads + 1; }, 5000));
    QVERIFY(w->server.waitUntil(
        [&] { return requests(*w, "GET", u"/stickers/mine"_s) >= panelReads; }, 5000));
  }

  // The pack page's actions: each one busy, then the pack read again; a refusal toasts.
  void adminPackActions_data()
  {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonObject>("body");
    // The text before the colon names the step and the rest is its argument: "rename: Kittens "
    // calls rename(" Kittens ") and must send "Kittens". Picture 1001 is the first one of Cats,
    // and a deletion has no body.
    QTest::newRow("rename, same name still sends")
        << u"rename:Cats"_s << 200 << QByteArray("PATCH") << u"/admin/sticker-packs/1"_s
        << QJsonObject{{"name", "Cats"}};
    QTest::newRow("rename, trimmed")
        << u"rename: Kittens "_s << 200 << QByteArray("PATCH") << u"/admin/sticker-packs/1"_s
        << QJsonObject{{"name", "Kittens"}};
    QTest::newRow("default off") << u"default:0"_s << 200 << QByteArray("PATCH")
                                 << u"/admin/sticker-packs/1"_s
                                 << QJsonObject{{"is_default", false}};
    QTest::newRow("default refused")
        << u"default:0"_s << 500 << QByteArray("PATCH") << u"/admin/sticker-packs/1"_s
        << QJsonObject{{"is_default", false}};
    QTest::newRow("delete a picture") << u"deleteSticker"_s << 200 << QByteArray("DELETE")
                                      << u"/admin/stickers/1001"_s << QJsonObject{};
    QTest::newRow("delete a picture refused") << u"deleteSticker"_s << 404 << QByteArray("DELETE")
                                              << u"/admin/stickers/1001"_s << QJsonObject{};
  }
  void adminPackActions()
  {
    QFETCH(QString, action);
    QFETCH(int, status);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QJsonObject, body);
    auto w = adminWindow();
    StickerWorld stickers(w->server);
    addDemoPacks(stickers);
    AdminStickerPackModel pack;
    // The id comes before attach(), which reads the pack with that id.
    pack.setPackId(1);
    pack.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return pack.loaded(); }));
    QCOMPARE(pack.name(), u"Cats"_s);
    QVERIFY(pack.isDefault());
    QCOMPARE(pack.stickers()->rowCount(), 3);
    if (status != 200)
      stickers.failNext(method, path, status);
    const qsizetype reads = requests(*w, "GET", u"/stickers/packs/1"_s);
    if (action.startsWith(u"rename:"))
      pack.rename(action.mid(7));
    else if (action == u"default:0")
      pack.setDefault(false);
    else
      pack.deleteSticker(1001); // at once, no question
    // Busy begins with the call itself and lasts until the pack has been read again. The wait
    // below asks for both, the end of it and exactly one new read, and a refused action needs that
    // read just as much.
    QVERIFY(pack.busy());
    QVERIFY(w->waitUntil(
        [&] { return !pack.busy() && requests(*w, "GET", u"/stickers/packs/1"_s) == reads + 1; }));
    QCOMPARE(lastBody(*w, method, path), body);
    // The page is compared with what the server holds and not with what was asked for, so the same
    // check fits stored and refused actions.
    QVERIFY(w->waitUntil([&] {
      return pack.pack() && stickers.pack(1) &&
             pack.pack()->isDefault == stickers.pack(1)->isDefault &&
             pack.stickers()->rowCount() == stickers.pack(1)->stickers.size();
    }));
    QCOMPARE(toastText(*w), status == 200 ? QString() : u"Something went wrong"_s);
    // Cats starts as a default pack. Switching it off sticks when the change is stored; when it is
    // refused the reload brings back true.
    if (action == u"default:0")
      QCOMPARE(pack.isDefault(), status != 200); // the server's value after the reload
    if (action == u"deleteSticker")
      QCOMPARE(pack.stickers()->rowCount(), status == 200 ? 2 : 3);
  }

  void adminPackRenameEmpty()
  {
    auto w = adminWindow();
    StickerWorld stickers(w->server);
    addDemoPacks(stickers);
    AdminStickerPackModel pack;
    pack.setPackId(1);
    pack.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return pack.loaded(); }));
    // Neither spaces nor an empty text is a name. The call ends before the pack becomes busy, so
    // the page is not locked for a request that is never sent.
    pack.rename(u"  "_s);
    pack.rename(QString());
    QTest::qWait(50);
    QCOMPARE(requests(*w, "PATCH", u"/admin/sticker-packs/1"_s), 0);
    QVERIFY(!pack.busy());
  }

  // Adding a picture: picked, its emoji asked, uploaded as an attachment, then added.
  void adminPackAddPicture_data()
  {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("emoji");
    QTest::addColumn<bool>("cancelEmoji");
    QTest::addColumn<bool>("uploadFails");
    QTest::addColumn<QString>("mime");
    QTest::newRow("PNG with an emoji")
        << u"a.png"_s << u" 🐱 "_s << false << false << u"image/png"_s;
    QTest::newRow("JPEG, empty emoji")
        << u"b.jpg"_s << QString() << false << false << u"image/jpeg"_s;
    QTest::newRow("WebP") << u"c.webp"_s << u"🐳"_s << false << false << u"image/webp"_s;
    QTest::newRow("GIF") << u"d.gif"_s << u"🎉"_s << false << false << u"image/gif"_s;
    // The last two rows stop before a picture is added, so their expected type stays empty and is
    // not looked at.
    QTest::newRow("emoji cancelled") << u"a.png"_s << QString() << true << false << QString();
    QTest::newRow("upload refused") << u"a.png"_s << QString() << false << true << QString();
  }
  void adminPackAddPicture()
  {
    QFETCH(QString, file);
    QFETCH(QString, emoji);
    QFETCH(bool, cancelEmoji);
    QFETCH(bool, uploadFails);
    QFETCH(QString, mime);
    auto w = adminWindow();
    UploadWorld uploads(w->server);
    // The sticker world is given the upload world so that an attachment id in the request for a
    // new picture can be turned back into the uploaded bytes.
    StickerWorld stickers(w->server, &uploads);
    addDemoPacks(stickers);
    // The scope takes ownership of the picker in the next line; the plain pointer is kept only to
    // set its answer and is valid as long as the scope holds it.
    auto* picker = new PackPicture;
    w->scope.override(filePickerProvider, std::unique_ptr<FilePicker>(picker));
    // The content is made to match the file's ending, so the expected type is right by either of
    // them.
    const QByteArray bytes = file.endsWith(u".gif")    ? StickerWorld::animatedGif(0x112233)
                             : file.endsWith(u".jpg")  ? StickerWorld::picture("JPEG", 0x112233)
                             : file.endsWith(u".webp") ? StickerWorld::picture("WEBP", 0x112233)
                                                       : StickerWorld::picture("PNG", 0x112233);
    picker->picture = QUrl::fromLocalFile(fileWith(*w, file, bytes));
    AdminStickerPackModel pack;
    pack.setPackId(3);
    pack.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return pack.loaded(); }));
    QSignalSpy asked(&pack, &AdminStickerPackModel::emojiAsked);
    pack.addPicture();
    // Picking only asks for the emoji. The upload starts with addPicked(), which leaves room to
    // plan its failure or to cancel after this point.
    QVERIFY(w->waitUntil([&] { return asked.size() == 1; }));
    if (uploadFails)
      w->server.once("POST", u"/api/v1/attachments"_s,
                     TestResponse::error(500, u"failed"_s, u"refused"_s));
    if (cancelEmoji) {
      // Dropping forgets the picked file, so an emoji that comes in afterwards has nothing to go
      // with: no upload is sent and Shapes keeps its three pictures.
      pack.dropPicked();
      pack.addPicked(u"🐱"_s); // nothing picked any more
      QTest::qWait(100);
      QCOMPARE(requests(*w, "POST", u"/attachments"_s), 0);
      QCOMPARE(stickers.pack(3)->stickers.size(), 3);
      return;
    }
    pack.addPicked(emoji);
    QVERIFY(pack.busy());
    // Without an attachment there is no id to add, so the second request is never sent. The pack
    // must stop being busy all the same, or its page would stay locked after a failed upload.
    if (uploadFails) {
      QVERIFY(w->waitUntil([&] { return toastText(*w) == u"Something went wrong"; }));
      QVERIFY(w->waitUntil([&] { return !pack.busy(); }));
      QCOMPARE(requests(*w, "POST", u"/admin/sticker-packs/3/stickers"_s), 0);
      QCOMPARE(stickers.pack(3)->stickers.size(), 3);
      return;
    }
    QVERIFY(w->waitUntil([&] { return pack.stickers()->rowCount() == 4; }));
    QVERIFY(!pack.busy());
    // The attachment id ties the two requests together: looking up the form uploaded under it must
    // give the very bytes of the picked file, unchanged.
    const QJsonObject sent = lastBody(*w, "POST", u"/admin/sticker-packs/3/stickers"_s);
    QCOMPARE(sent.value("emoji").toString(), emoji.trimmed());
    QCOMPARE(uploads.attachmentForm(sent.value("attachment_id").toInteger()).value("file"), bytes);
    const StickerWorld::Picture added = stickers.pack(3)->stickers.last();
    QCOMPARE(added.mime, mime);
    QCOMPARE(added.bytes, bytes);
    // Three pictures were there before, so index 3 is the new one, placed last. Its emoji is the
    // trimmed one, or empty when none was typed.
    const QModelIndex last = pack.stickers()->index(3, 0);
    QCOMPARE(last.data(StickersModel::EmojiRole).toString(), emoji.trimmed());
  }

  // A picture that does not decode, or a dismissed picker: nothing is asked or sent.
  void adminPackPickDismissed()
  {
    auto w = adminWindow();
    UploadWorld uploads(w->server);
    StickerWorld stickers(w->server, &uploads);
    addDemoPacks(stickers);
    auto* picker = new PackPicture;
    w->scope.override(filePickerProvider, std::unique_ptr<FilePicker>(picker));
    AdminStickerPackModel pack;
    pack.setPackId(1);
    pack.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return pack.loaded(); }));
    QSignalSpy asked(&pack, &AdminStickerPackModel::emojiAsked);
    // The picker was given no picture, so it answers as dismissed. Its call count shows that it
    // was asked; the signal and the uploads must then both stay at zero.
    pack.addPicture();
    QVERIFY(w->waitUntil([&] { return picker->asked == 1; }));
    QTest::qWait(50);
    QCOMPARE(asked.size(), 0);
    QCOMPARE(requests(*w, "POST", u"/attachments"_s), 0);
  }

  // A pack that cannot be read closes its page; a deletion closes it; a refused deletion keeps
  // it, saying nothing.
  void adminPackCloses_data()
  {
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("closes");
    QTest::newRow("deleted elsewhere, next load") << u"gone"_s << true;
    QTest::newRow("deleted here") << u"delete"_s << true;
    QTest::newRow("deletion refused") << u"refused"_s << false;
    QTest::newRow("no such pack") << u"unknown"_s << true;
  }
  void adminPackCloses()
  {
    QFETCH(QString, step);
    QFETCH(bool, closes);
    auto w = adminWindow();
    StickerWorld stickers(w->server);
    addDemoPacks(stickers);
    AdminStickerPackModel pack;
    // Connected before attach(), because a pack that does not exist asks to close during the very
    // first load.
    QSignalSpy closed(&pack, &AdminStickerPackModel::closeAsked);
    // Pack 2 is Party. Nothing is stored under 99, so that pack never counts as loaded and the
    // test ends with the request to close.
    pack.setPackId(step == u"unknown" ? 99 : 2);
    pack.attach(w->scope);
    if (step == u"unknown") {
      QVERIFY(w->waitUntil([&] { return closed.size() == 1; }));
      QVERIFY(!pack.loaded());
      return;
    }
    QVERIFY(w->waitUntil([&] { return pack.loaded(); }));
    if (step == u"gone") {
      // Takes Party, at index 1, out of the stored packs behind the page's back; the page can only
      // learn of it from its next request.
      stickers.packs.removeAt(1);
      pack.setDefault(true); // the action is refused (404); the reload finds no pack
    } else {
      if (step == u"refused")
        stickers.failNext("DELETE", u"/admin/sticker-packs/2"_s, 500);
      pack.deletePack();
    }
    if (closes) {
      QVERIFY(w->waitUntil([&] { return closed.size() == 1; }));
    } else {
      // There is no toast and no closing to wait for after a refused deletion, so the request
      // itself marks the moment, followed by time for its answer.
      QVERIFY(w->server.waitUntil(
          [&] { return requests(*w, "DELETE", u"/admin/sticker-packs/2"_s) == 1; }, 5000));
      QTest::qWait(100);
      QCOMPARE(closed.size(), 0);
      QCOMPARE(toastText(*w), QString());
      QVERIFY(pack.loaded());
    }
  }

  // On screen, a tile shows its emoji only when it has one, and its delete badge deletes at
  // once.
  void adminPackOnScreen()
  {
    auto w = adminWindow();
    StickerWorld stickers(w->server);
    addDemoPacks(stickers);
    HostOnScreen shown(*w, {700, 900}, "AdminStickerPackPage { packId: 1 }",
                       "import Quorel.Features.Settings");
    // Tile 1003 is the last of Cats, so once it is there the check for a missing emoji looks at a
    // finished tile and not at one still to come.
    QVERIFY(w->waitUntil([&] { return shown.item(u"pack-sticker-1003"_s) != nullptr; }));
    QVERIFY(shown.item(u"pack-sticker-emoji-1001"_s));
    QVERIFY(!shown.item(u"pack-sticker-emoji-1003"_s)); // no emoji
    shown.click(shown.item(u"pack-sticker-delete-1002"_s));
    // The tile disappears without a question being answered, and the stored pack falls from three
    // pictures to two, so the deletion is real and not only on screen.
    QVERIFY(w->waitUntil([&] { return shown.item(u"pack-sticker-1002"_s) == nullptr; }));
    QCOMPARE(requests(*w, "DELETE", u"/admin/stickers/1002"_s), 1);
    QCOMPARE(stickers.pack(1)->stickers.size(), 2);
  }

  // The operators' panel leads to the pages built so far.
  void adminPanel()
  {
    auto w = adminWindow();
    AccountWorld account(w->server, operatorRecord());
    StickerWorld stickers(w->server);
    HostOnScreen shown(*w, {700, 900}, "AdminPanelStandIn {}", "import Quorel.Features.Settings");
    // The pages are opened one after another from the same panel. Each is closed with Escape, and
    // seen to be gone, before the next row is clicked.
    for (const auto& entry : {std::pair{u"adminPanel-server"_s, u"adminPage"_s},
                              std::pair{u"adminPanel-sms"_s, u"smsSettingsPage"_s},
                              std::pair{u"adminPanel-stickers"_s, u"adminStickerPacksPage"_s}}) {
      // Named copies: a lambda cannot capture a structured binding under clang.
      const QString row = entry.first;
      const QString page = entry.second;
      QVERIFY(w->waitUntil([&] { return shown.item(row) != nullptr; }));
      shown.click(shown.item(row));
      QVERIFY2(w->waitUntil([&] { return shown.item(page) != nullptr; }), qPrintable(page));
      QTest::keyClick(&shown.window, Qt::Key_Escape);
      QVERIFY(w->waitUntil([&] { return shown.item(page) == nullptr; }));
    }
  }

  // ---- screenshots ----

  void screenshots()
  {
    // Gathers the shots by page name across all the loops. Each name ends up with twelve: four in
    // a row for each of the three themes, in the order English 700, English 1200, Persian 700,
    // Persian 1200.
    QHash<QString, QList<QImage>> sheets;
    for (ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark, ThemeChoice::black}) {
      for (const QString& language : {u"en"_s, u"fa"_s}) {
        for (int width : {700, 1200}) {
          // Gives for example "en_700_light", so the admin page's shot is kept as
          // "settings_admin_en_700_light" and no two passes write to the same name.
          const QString suffix =
              u"%1_%2_%3"_s.arg(language).arg(width).arg(theme == ThemeChoice::black  ? u"black"_s
                                                         : theme == ThemeChoice::dark ? u"dark"_s
                                                                                      : u"light"_s);
          const auto keep = [&](const QImage& shot, const QString& name) {
            keepScreenshot(shot, u"settings_%1_"_s.arg(name) + suffix);
            // scaled() ignores the aspect ratio by default, so the narrow shots are stretched to
            // 1200 by 900 like the wide ones and the sheet's cells come out equal. The single
            // screenshot kept above is not scaled.
            sheets[name] << shot.scaled(1200, 900);
          };
          {
            // Each block has a window and a server of its own, and they are destroyed at its end,
            // so stored data from one page cannot show up in the next shot.
            auto w = adminWindow(language, theme);
            AccountWorld account(w->server, operatorRecord());
            account.adminSettings = {{"explore_classic", true},
                                     {"ios_app_url", "https://apps.apple.com/app/id6450001"}};
            HostOnScreen shown(*w, {width, 900}, "AdminPage {}", "import Quorel.Features.Settings");
            QVERIFY(w->waitUntil([&] { return shown.item(u"admin-ios-url"_s) != nullptr; }));
            keep(shown.shot(), u"admin"_s);
          }
          {
            auto w = adminWindow(language, theme);
            AccountWorld account(w->server, operatorRecord());
            account.adminSettings = {{"sms_ippanel_token", "k"}, {"sms_from_number", "+983000505"}};
            HostOnScreen shown(*w, {width, 900}, "SmsSettingsPage {}",
                               "import Quorel.Features.Settings");
            QVERIFY(w->waitUntil([&] { return shown.item(u"sms-save"_s) != nullptr; }));
            keep(shown.shot(), u"sms"_s);
          }
          {
            auto w = adminWindow(language, theme);
            StickerWorld stickers(w->server);
            addDemoPacks(stickers);
            HostOnScreen shown(*w, {width, 900}, "StickerPacksPage {}",
                               "import Quorel.Features.Settings");
            // Pack 3 is Shapes, which the user has not added. The same window gives two shots,
            // first the list and then, after the click, the preview over it.
            QVERIFY(w->waitUntil([&] { return shown.item(u"pack-other-3"_s) != nullptr; }));
            keep(shown.shot(), u"sticker_packs"_s);
            shown.click(shown.item(u"pack-other-3"_s));
            QVERIFY(w->waitUntil([&] { return shown.item(u"sheet-action"_s) != nullptr; }));
            keep(shown.shot(), u"sticker_preview"_s);
          }
          {
            auto w = adminWindow(language, theme);
            StickerWorld stickers(w->server);
            addDemoPacks(stickers);
            HostOnScreen shown(*w, {width, 900}, "AdminStickerPacksPage {}",
                               "import Quorel.Features.Settings");
            // Pack 4 is the last of the demo packs, so waiting for its row makes sure that the
            // list is filled before the shot is taken.
            QVERIFY(w->waitUntil([&] { return shown.item(u"admin-pack-4"_s) != nullptr; }));
            keep(shown.shot(), u"admin_packs"_s);
          }
          {
            auto w = adminWindow(language, theme);
            StickerWorld stickers(w->server);
            addDemoPacks(stickers);
            HostOnScreen shown(*w, {width, 900}, "AdminStickerPackPage { packId: 1 }",
                               "import Quorel.Features.Settings");
            QVERIFY(w->waitUntil([&] { return shown.item(u"pack-sticker-1003"_s) != nullptr; }));
            keep(shown.shot(), u"pack_editor"_s);
          }
        }
      }
    }
    for (auto it = sheets.cbegin(); it != sheets.cend(); ++it)
      keepSheet(it.value(), 4, u"settings_%1_sheet"_s.arg(it.key()));
  }
};

QUOREL_VIEW_TEST_MAIN(TestSettingsAdmin)
#include "tst_settings_admin.moc"
