// The settings list and the pages of the local preferences in a signed-in window: the list's
// model (the one-shot request, the operator's row, the marked row, the card), each control and
// what it stores, values outside the controls, the reaction emoji, the style tiles, sign-out
// over the loopback server, the version and About rows, the home screen's settings page, and
// screenshots in both languages, both widths, light and dark.

#include "account/session_notifier.h"
#include "await.h"
#include "base/app_info.h"
#include "base/preferences.h"
#include "features/bridges/bridges.h"
#include "features/chatpicker/picker_on_screen.h"
#include "features/home/home_state.h"
#include "features/home/qml/home_model.h"
#include "features/onboarding/qml/save_username.h"
#include "features/resolve/deep_links.h"
#include "features/settings/qml/business_bot_model.h"
#include "features/settings/qml/change_password_model.h"
#include "features/settings/qml/profile_page_model.h"
#include "features/settings/qml/sessions_model.h"
#include "features/settings/qml/settings_prefs_model.h"
#include "features/settings/qml/settings_tab_model.h"
#include "features/settings/qml/two_step_model.h"
#include "features/settings/qml/username_page_model.h"
#include "features/settings/qml/verification_model.h"
#include "features/settings/settings_pages.h"
#include "features/settings/settings_state.h"
#include "kit/file_picker.h"
#include "kit/toasts.h"
#include "platform/device_info.h"
#include "support/qr_read.h"
#include "support/signed_in_window.h"
#include "support/worlds/account_world.h"
#include "support/worlds/bridge_world.h"
#include "support/worlds/directory_world.h"
#include "text/qml/text_actions.h"
#include "ui/view_shots.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

using Choice = std::function<void(SettingsPrefsModel&)>;
// Qt Test carries table columns as QVariant, so a function type has to be a known metatype before
// addColumn() and QFETCH can use it. Both declarations stand outside the anonymous namespace, as
// the macro specializes a Qt template. The second one serves the local alias Edit in the
// profileChanged tests, which names the same std::function type.
Q_DECLARE_METATYPE(Choice)
Q_DECLARE_METATYPE(std::function<void(quorel::ProfilePageModel&)>)

namespace {

/// How long a step may take on a loaded machine (the suite runs two at a time on two cores).
constexpr int kSlowWait = 20000;

/// What the preferences file holds under `key` (undefined when it holds nothing).
QJsonValue stored(const SignedInWindow& w, const QString& key)
{
  // Opens and parses the file afresh on each call, so a test sees what reached the disk and not
  // what a model remembers. Several tests call this right after a choice without running the event
  // loop, so they also demand that a change is written before the setter returns.
  QFile file(w.dir.filePath(u"preferences.json"_s));
  // A missing file and a missing key look the same to the caller: both give Undefined. The value
  // keeps its JSON type, so comparing with QJsonValue(1) fails for a stored "1".
  if (!file.open(QIODevice::ReadOnly))
    return QJsonValue::Undefined;
  return QJsonDocument::fromJson(file.readAll()).object().value(key);
}

// Gives emojiAfterAnotherWindow() the path it needs to open a second store on the very file this
// window writes.
QString prefsPath(const SignedInWindow& w)
{
  return w.dir.filePath(u"preferences.json"_s);
}

// The returned pointer owns the scope, the loopback server, the clock and the folder a test works
// with. The language is fixed when the window is built, while the theme is patched in afterwards,
// so the theme has already gone through the preferences before a test begins.
std::unique_ptr<SignedInWindow> window(const QString& language = u"en"_s,
                                       ThemeChoice theme = ThemeChoice::light)
{
  auto w = std::make_unique<SignedInWindow>(SignedInWindow::Options{.language = language});
  // patch() hands over a copy of the preferences and takes back the changed one. Fields that are
  // not touched here keep the values they had.
  w->scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    return p;
  });
  // Tests read toast texts through message(), many of them with no page on screen, so a toast host
  // is registered by hand here.
  w->scope.read(toastsProvider).addHost();
  return w;
}

/// The signed-in profile with one change.
void changeProfile(SignedInWindow& w, const std::function<void(Profile&)>& change)
{
  // Works on a copy of the profile and publishes it through updateProfile(), so listeners such as
  // the settings list hear of the change. The session is dereferenced without a check: call this
  // only while the window is signed in.
  SessionNotifier& session = w.scope.read(sessionProvider);
  Profile p = session.session()->profile;
  change(p);
  session.updateProfile(p);
}

// Flattens the sections into one list in the order shown. That order matters to
// otherMessengersRow(), which compares the positions of two ids.
QStringList rowIds(const SettingsTabModel& list)
{
  QStringList ids;
  for (const settings::Section& section : list.sections()->sections())
    for (const settings::Row& row : section.rows)
      ids << row.id;
  return ids;
}

/// The file of the route on top of `navigator`, "" without one.
QString topFile(Navigator& navigator)
{
  // A route's content is a QVariant. It comes back as text whether it holds a URL or another
  // value, so callers can test just the ending, for instance endsWith("ThemePage.qml").
  NavRoute* top = navigator.top();
  if (!top)
    return {};
  const QVariant content = top->content();
  if (content.canConvert<QUrl>())
    return content.toUrl().toString();
  return content.toString();
}

/// Scrolls the nearest flickable above `item` so that the item is inside it, then clicks it.
/// Whether a popup's frame is still in the window of `shown`: after its route closes it stays
/// while it fades out, its barrier over the whole page.
bool popupFrameOver(HostOnScreen& shown)
{
  // The lambda calls itself, which is why it is a named std::function captured by reference and
  // not an auto variable. It searches the whole item tree depth first and stops at the first
  // match.
  const std::function<bool(QQuickItem*)> has = [&](QQuickItem* item) {
    // The QML engine gives the types it generates a class name made of the QML name, an underscore
    // and a suffix that can differ between runs, so only the stable front part is compared.
    if (QByteArray(item->metaObject()->className()).startsWith("PopupFrame_"))
      return true;
    const QList<QQuickItem*> children = item->childItems();
    return std::any_of(children.begin(), children.end(), has);
  };
  // Starts at the window's content item, so a frame is found wherever it is parented in the
  // window. Callers wait until this is false before they tap the page below.
  return has(shown.window.contentItem());
}

// The way tests press a row or button that may lie below the visible part of a page. An item that
// is already visible is moved too, which does no harm, and an item without a flickable above it is
// just clicked.
void tap(HostOnScreen& shown, QQuickItem* item)
{
  // A failed QVERIFY returns from this helper alone. The test is marked as failed, but the caller
  // runs on with its next line.
  QVERIFY(item);
  // Climbs from the item towards the root. A flickable is recognised by having both contentY and
  // flicking, so list views and other types built on Flickable count without a cast.
  for (QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
    if (!p->property("contentY").isValid() || !p->property("flicking").isValid())
      continue;
    // Without a content item there is nothing to measure against, so scrolling is given up and the
    // click is tried where the item is.
    QQuickItem* content = p->property("contentItem").value<QQuickItem*>();
    if (!content)
      break;
    // The position is taken relative to the content item and not the viewport, so it does not
    // depend on how far the page is scrolled at the moment.
    const qreal top = item->mapToItem(content, QPointF()).y();
    // The largest valid scroll position. It is held at 0 for content shorter than the viewport,
    // since std::clamp needs its upper bound to be no smaller than the lower one.
    const qreal most = std::max<qreal>(0, p->property("contentHeight").toReal() - p->height());
    // Puts the item about a third down the viewport. With a viewport of 600 and content of 1400,
    // an item at 700 gives 700 - 200 = 500; one at 50 gives -150, clamped to 0; one at 1300 gives
    // 1100, clamped to 800.
    p->setProperty("contentY", std::clamp<qreal>(top - p->height() / 3, 0, most));
    // Only the nearest flickable is moved. An outer one, if there is one, stays where it is.
    break;
  }
  shown.click(item);
}

/// The document of the home screen on the settings tab.
const QByteArray kHome = "HomeScreen { tab: 6 }";
// HostOnScreen takes the import line apart from the document, so this goes along with kHome in the
// tests that show the whole home screen.
const QByteArray kHomeImports = "import Quorel.Features.Home";

/// The account's record on the server, as the window's session starts with it.
QJsonObject meRecord()
{
  // Seeds AccountWorld in most account tests, which insert further members where they need them.
  // It has no last name, email or bio, which is why profileSaveBody() expects empty texts for the
  // members it leaves alone.
  return {{"id", SignedInWindow::kMe},
          {"username", "sara"},
          {"display_name", "Sara"},
          {"first_name", "Sara"}};
}

/// The window's file picker, answering `picture` (none: dismissed).
struct OnePicture : FilePicker
{
  // Tests change this between picks: empty stands for a dismissed dialog, a file URL for a chosen
  // file.
  std::optional<QUrl> picture;
  int asked = 0;
  QCoro::Task<std::optional<QUrl>> pickImageFile() override
  {
    // Counted before the answer is given. Tests wait on this number to know that the dialog was
    // really asked for, above all when the answer leads to nothing visible.
    ++asked;
    // A copy: the task takes what it returns.
    std::optional<QUrl> answer = picture;
    co_return answer;
  }
};

/// A small picture file in the window's folder.
QString pictureFile(const SignedInWindow& w, const QString& name = u"me.png"_s)
{
  // fill() is needed as a new QImage has undefined pixels. The format written follows from the
  // file name's ending, so the default name gives a PNG, which is what profilePhoto() expects in
  // the preview's data URL.
  QImage picture(16, 16, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  const QString path = w.dir.filePath(name);
  picture.save(path);
  return path;
}

/// The requests of `method` to `path` under /api/v1 the server saw.
qsizetype sent(SignedInWindow& w, const QByteArray& method, const QString& path)
{
  // Counts from the start of the window's server, refused requests included, so tests compare
  // running totals. Two calls before and one after a step therefore read as 3, not as 1.
  return w.server.requestsTo(method, u"/api/v1"_s + path).size();
}

/// Another signed-in device, last seen at `seen`.
QJsonObject device(const char* id, const char* seen, const char* os)
{
  // The record has no "current" member, so the page lists it among the others. It has no "system"
  // either, which matters just for this device's record. `seen` is an ISO date and time, and the
  // page orders the rows by it.
  return {{"id", id}, {"os", os}, {"last_seen_at", seen}, {"app_version", "26.7.0"}};
}

/// This device, a phone, a browser and a Mac, as the devices page lists them.
QList<QJsonObject> demoSessions(const QDateTime& now)
{
  // Dates are counted back from the `now` passed in, the window's own clock, so that texts such as
  // "last seen" come out the same in each run: at(30) is thirty days before that clock.
  const auto at = [&now](int days) { return now.addDays(-days).toUTC().toString(Qt::ISODate); };
  // One current device and three others. sessionsOnScreen() relies on these numbers: after "pixel"
  // is ended it waits for two others. The Mac has no "ip", so a record with a missing detail is on
  // screen too.
  return {QJsonObject{{"id", "this"},
                      {"current", true},
                      {"device_name", "ThinkPad X1 Carbon"},
                      {"os", "Linux"},
                      {"system", "Debian GNU/Linux 12.11"},
                      {"app_version", "26.7.0"},
                      {"ip", "5.160.12.8"},
                      {"created_at", at(40)},
                      {"last_seen_at", at(0)}},
          QJsonObject{{"id", "pixel"},
                      {"device_name", "Pixel 8"},
                      {"os", "android"},
                      {"system", "Android 14"},
                      {"app_version", "26.6.2"},
                      {"ip", "5.160.40.2"},
                      {"created_at", at(90)},
                      {"last_seen_at", at(1)}},
          QJsonObject{{"id", "web"},
                      {"device_name", "Web"},
                      {"os", "web"},
                      {"browser", "Chrome"},
                      {"system", "Windows 11"},
                      {"ip", "37.98.1.4"},
                      {"created_at", at(20)},
                      {"last_seen_at", at(3)}},
          QJsonObject{{"id", "mac"},
                      {"device_name", "MacBook Air"},
                      {"os", "macOS"},
                      {"system", "macOS 14.5"},
                      {"app_version", "26.5.0"},
                      {"created_at", at(200)},
                      {"last_seen_at", at(30)}}};
}

/// The directory the reply bot is chosen from: a person whose name matches bots' searches,
/// the bot that makes bots, and two bots that can be connected.
void addDirectoryBots(DirectoryWorld& directory)
{
  // The names are picked for the searches made later: "shop" finds just 72, "help" matches a
  // person and bot 71, and "father" matches BotFather alone, which the page leaves out, so that
  // search ends with no rows.
  directory.addUser({{"id", 61}, {"display_name", "Helper Fan"}, {"username", "helperfan"}});
  directory.addBot({{"id", 70}, {"display_name", "BotFather"}, {"username", "BotFather"}});
  directory.addBot({{"id", 71}, {"display_name", "Helper"}, {"username", "helper_bot"}});
  directory.addBot({{"id", 72}, {"display_name", "Shop"}, {"username", "shop_bot"}});
}

/// Types the digits into the window's focused field, one key each.
void typeDigits(QWindow& window, const QString& digits)
{
  // The keys go to whatever item has the focus, so the field must be focused first. The digits
  // have to be Latin ones, since each is sent as its Latin-1 character.
  for (const QChar c : digits)
    QTest::keyClick(&window, char(c.toLatin1()));
}

// A row's key is the bot's id as text, so 71 and 72 from addDirectoryBots() read "71" and "72"
// here, in the order shown.
QStringList resultKeys(const BusinessBotModel& page)
{
  QStringList keys;
  for (const PageRow& row : page.results()->rows())
    keys << row.key;
  return keys;
}

} // namespace

// Qt Test runs the private slots as tests and feeds each one from the slot of the same name ending
// in _data. The class holds no state of its own; tests build what they need, most often a fresh
// window. Expected changes are awaited with waitUntil(), while things that must not happen are
// given a short fixed wait and then checked.
class TestSettingsViews : public QObject
{
  Q_OBJECT

private slots:
  // Runs once, before the first test, so whatever the view tests share is ready before any window
  // is built.
  void initTestCase() { startViewTest(); }
  // Qt Test calls this after each row of a table too, so workers left behind by a closed window
  // get up to 5000 ms to finish before the next row starts.
  void cleanup() { db::detail::waitForAbandonedWorkers(5000); }

  // The one-shot request of another screen opens its page once, after the frame the list is
  // built in, and only while it still holds the key that build saw.
  void oneShotRequest_data()
  {
    // The columns follow the order of events: keys requested before the list exists, how often the
    // list is laid out in the first frame, keys requested right after, and the page files that
    // must be opened in the end.
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("builds");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("opened");
    // The expected files come from the same lookup the list uses, so moving a page to another file
    // does not break the table. The test is about which key wins, not about paths.
    const QString profile = settings::settingsPageSource(u"profile"_s).file;
    const QString theme = settings::settingsPageSource(u"theme"_s).file;
    const QString empty = settings::emptyPageFile();
    QTest::newRow("profile, three builds in one frame")
        << QStringList{u"profile"_s} << 3 << QStringList() << QStringList{profile};
    QTest::newRow("two requests: the later")
        << QStringList{u"profile"_s, u"theme"_s} << 1 << QStringList() << QStringList{theme};
    QTest::newRow("unknown key: the empty page")
        << QStringList{u"nowhere"_s} << 1 << QStringList() << QStringList{empty};
    QTest::newRow("made while the list is shown")
        << QStringList() << 1 << QStringList{u"theme"_s} << QStringList{theme};
    QTest::newRow("two while shown, one frame: the later")
        << QStringList() << 1 << QStringList{u"profile"_s, u"theme"_s} << QStringList{theme};
    QTest::newRow("none") << QStringList() << 2 << QStringList() << QStringList();
  }

  void oneShotRequest()
  {
    QFETCH(QStringList, before);
    QFETCH(int, builds);
    QFETCH(QStringList, after);
    QFETCH(QStringList, opened);
    auto w = window();
    // Reading the notifier before the list exists is what lets a request be stored with nobody
    // there to take it.
    SettingsOpen& open = w->scope.read(settingsOpenProvider);
    // A second request replaces the first, as there is room for one key. With "profile" and then
    // "theme", only "theme" is left when the list attaches.
    for (const QString& key : before)
      open.request(key);
    SettingsTabModel list;
    // Connected before attach(), so an opening that happened during the first build would be
    // recorded and counted too.
    QSignalSpy pages(&list, &SettingsTabModel::openPage);
    // The first build. The page must not be opened from within it but after the frame, which is
    // what leaves room for the further builds and requests below.
    list.attach(w->scope);
    // More builds in the same frame: the list is laid out again.
    for (int i = 1; i < builds; ++i)
      list.setWide(i % 2 == 1);
    // These still fall into the first frame, since the event loop has not run since attach(). That
    // is how the two-requests row gets both keys in before the list acts on one.
    for (const QString& key : after)
      open.request(key);
    // Lets the deferred opening run. The wait is fixed and not a condition, so that a wrong second
    // opening would have time to show up as well.
    QTest::qWait(50);
    QStringList files;
    for (const QList<QVariant>& page : pages)
      files << page.at(0).toString();
    QCOMPARE(files, opened);
    // The request is used up in each row, also in the one where the key is unknown and the empty
    // page is opened. Otherwise the next list would open the page again.
    QVERIFY(!open.state());
  }

  // A request made while no settings list is shown waits for the next one.
  void requestWaitsForTheList()
  {
    auto w = window();
    // No settings list has been built in this window yet, so the request has to survive a running
    // event loop with its key unchanged.
    w->scope.read(settingsOpenProvider).request(u"chat"_s);
    QTest::qWait(50);
    QCOMPARE(w->scope.read(settingsOpenProvider).state(), std::optional<QString>(u"chat"_s));
    // Signed out the list takes nothing.
    {
      SettingsTabModel signedOut;
      QSignalSpy pages(&signedOut, &SettingsTabModel::openPage);
      // A window with no account. The same request is made there, and the model attached to it
      // must open no page, report itself as signed out and have no sections at all.
      auto out = std::make_unique<SignedInWindow>(SignedInWindow::Options{.signedIn = false});
      out->scope.read(settingsOpenProvider).request(u"chat"_s);
      signedOut.attach(out->scope);
      QTest::qWait(50);
      QCOMPARE(pages.size(), 0);
      QVERIFY(!signedOut.signedIn());
      QCOMPARE(signedOut.sections()->rowCount(), 0);
    }
    // On screen, the page is pushed onto the navigator of the list.
    HostOnScreen shown(*w, {420, 700},
                       "Loader { source: \"qrc:/Quorel/Features/Settings/SettingsTab.qml\" }");
    // The request made at the start of the test is still waiting, and the real list picks it up as
    // soon as it is loaded. The page arrives as a route on the window's navigator, as the list
    // stands in no column of its own here.
    QVERIFY(
        w->waitUntil([&] { return topFile(w->navigator()).endsWith(u"ChatSettingsPage.qml"); }));
    QVERIFY(!w->scope.read(settingsOpenProvider).state());
    // The route is on the navigator before its page has to be built, so the page's item is looked
    // up a little later.
    QTest::qWait(100);
    QVERIFY(shown.item(u"chatSettingsPage"_s));
  }

  // The operator's row comes and goes with the profile's flag; only the wide list marks the
  // row of the detail pane's page.
  void rowsFollowTheProfile()
  {
    auto w = window();
    // Replaced before the model attaches, so that the page "theme" is already the detail pane's
    // when the list is first laid out.
    w->scope.override(settingsPageProvider, std::make_unique<SettingsPageNotifier>(u"theme"_s));
    SettingsTabModel list;
    list.attach(w->scope);
    QVERIFY(!rowIds(list).contains(u"adminpanel"_s));
    QCOMPARE(list.sections()->rowCount(), 7);
    // No wait follows: the rows must change within updateProfile() itself. The operator's row
    // brings a section of its own, which is why the count goes from 7 to 8.
    changeProfile(*w, [](Profile& p) { p.isAdmin = true; });
    QVERIFY(rowIds(list).contains(u"adminpanel"_s));
    QCOMPARE(list.sections()->rowCount(), 8);
    changeProfile(*w, [](Profile& p) { p.isAdmin = false; });
    QVERIFY(!rowIds(list).contains(u"adminpanel"_s));

    QCOMPARE(list.selectedKey(), QString()); // narrow: none
    // The page was "theme" all along. Only the width decides whether the list marks it, as a
    // narrow window has no detail pane beside the list.
    list.setWide(true);
    QCOMPARE(list.selectedKey(), u"theme"_s);
    // open() without a key closes the detail pane's page, so nothing is left to mark although the
    // list is still wide.
    w->scope.read(settingsPageProvider).open();
    QCOMPARE(list.selectedKey(), QString());
  }

  // "Other messengers" is there only while the account may connect a network: not while the
  // list of networks loads, nor when it is empty or could not be read; it comes when the list
  // does, without a new settings list.
  void otherMessengersRow_data()
  {
    // `fails` decides whether the server answers with an error instead of `reply`, so the failure
    // row leaves its reply empty. Three of the four rows have to end without the row in the list.
    QTest::addColumn<QJsonValue>("reply");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<bool>("shown");
    QTest::newRow("one network")
        << QJsonValue(QJsonObject{{"networks", QJsonArray{QJsonObject{{"network", "telegram"}}}}})
        << false << true;
    QTest::newRow("empty") << QJsonValue(QJsonObject{{"networks", QJsonArray{}}}) << false << false;
    QTest::newRow("a reply of the wrong shape") << QJsonValue(QJsonArray{}) << false << false;
    QTest::newRow("a failure") << QJsonValue() << true << false;
  }

  void otherMessengersRow()
  {
    QFETCH(QJsonValue, reply);
    QFETCH(bool, fails);
    QFETCH(bool, shown);
    auto w = window();
    BridgeWorld bridges(w->server);
    // The list is held until the settings list was seen without the row.
    bool loadingSeen = false;
    // The handler holds its answer until `loadingSeen` turns true, which gives the test a stretch
    // of time in which the networks are surely still loading. The flag and the table's values are
    // captured by reference and outlive the requests made here.
    w->server.route("GET", u"/api/v1/bridges"_s, [&](const TestRequest&) {
      const TestResponse answer = fails ? BridgeWorld::bridgeFailure(500, u"down"_s, u"M_UNKNOWN"_s)
                                        : TestResponse::json(200, reply);
      return answer.heldUntil([&] { return loadingSeen; });
    });
    SettingsTabModel list;
    QSignalSpy pages(&list, &SettingsTabModel::openPage);
    QSignalSpy panels(&list, &SettingsTabModel::openPanel);
    list.attach(w->scope);
    // Waits for the request to arrive at the server before the row is looked for. Without this the
    // check below could run before loading had even begun.
    QVERIFY(
        w->waitUntil([&] { return !w->server.requestsTo("GET", u"/api/v1/bridges"_s).isEmpty(); }));
    QVERIFY(!rowIds(list).contains(u"bridges"_s));
    // Releases the held answer; the row must be judged again once it has come in.
    loadingSeen = true;
    BridgesNotifier& networks = w->scope.read(bridgesProvider);
    // The wait ends for the failed and the misshapen reply too, so the notifier has to settle on a
    // value in all four cases rather than stay without one.
    QVERIFY(w->waitUntil([&] { return networks.value().has_value(); }));
    QCOMPARE(rowIds(list).contains(u"bridges"_s), shown);
    if (!shown)
      return;
    // In the chats' section, after the stickers.
    const QStringList ids = rowIds(list);
    // With "stickers" at position n, "bridges" must be at n + 1. Nothing else may come between
    // them.
    QCOMPARE(ids.indexOf(u"bridges"_s), ids.indexOf(u"stickers"_s) + 1);
    // A panel, as the kit opens one: a dialog over a wide window, a page beside the list.
    list.tap(u"bridges"_s);
    // A tap on this row asks for a panel, so the signal the ordinary pages use must stay silent.
    QCOMPARE(pages.size(), 0);
    QCOMPARE(panels.size(), 1);
    QCOMPARE(panels.first().at(0).toString(), u"qrc:/Quorel/Features/Bridges/BridgesPage.qml"_s);
  }

  void card_data()
  {
    // The second row leaves out both texts, so the card has to drop both lines and still stand
    // with the name alone.
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("username");
    QTest::newRow("phone and username") << u"+989120000042"_s << u"sara"_s;
    QTest::newRow("neither") << QString() << QString();
  }

  // The card's lines, and the picture made absolute on the account's server.
  void card()
  {
    QFETCH(QString, phone);
    QFETCH(QString, username);
    auto w = window();
    // The picture's address is given the way the server sends it, as a path without a host. The
    // card must show it with the server's base address in front.
    changeProfile(*w, [&](Profile& p) {
      p.phone = phone;
      p.username = username;
      p.avatarUrl = u"/media/me.png"_s;
    });
    HostOnScreen shown(*w, {420, 700},
                       "Loader { source: \"qrc:/Quorel/Features/Settings/SettingsTab.qml\" }");
    QQuickItem* card = nullptr;
    // The assignment inside the condition is meant: the item is kept as soon as it is found, so it
    // need not be looked up again.
    QVERIFY(w->waitUntil([&] { return (card = shown.item(u"userCard"_s)) != nullptr; }));
    QCOMPARE(card->property("name").toString(), u"Sara"_s);
    QCOMPARE(card->property("avatarUrl").toString(), w->base() + u"/media/me.png"_s);
    // Compares two yes-or-no values, so one line covers both rows: the item exists exactly when
    // the profile has the text.
    QCOMPARE(shown.item(u"cardPhone"_s) != nullptr, !phone.isEmpty());
    QCOMPARE(shown.item(u"cardUsername"_s) != nullptr, !username.isEmpty());
    if (!username.isEmpty())
      QVERIFY(shown.item(u"cardUsername"_s)->property("text").toString().contains(u"@sara"_s));
    // The card opens the profile page.
    tap(shown, card);
    QVERIFY(w->waitUntil([&] { return shown.item(u"profilePage"_s) != nullptr; }));
  }

  // A profile missing every field: the list stands, with an empty name.
  void emptyProfile()
  {
    auto w = window();
    // A default Profile clears all fields, and the id is put back so that it is still the same
    // account. The rest must be able to be missing at once.
    changeProfile(*w, [](Profile& p) {
      const qint64 id = p.id;
      p = Profile();
      p.id = id;
    });
    HostOnScreen shown(*w, {420, 700},
                       "Loader { source: \"qrc:/Quorel/Features/Settings/SettingsTab.qml\" }");
    QVERIFY(w->waitUntil([&] { return shown.item(u"userCard"_s) != nullptr; }));
    QCOMPARE(shown.item(u"userCard"_s)->property("name").toString(), QString());
    // The sign-out row stands far down the list, so finding it shows that the missing fields did
    // not stop the rest from being built.
    QVERIFY(shown.item(u"settings-signOut"_s));
  }

  // Each control replaces one field and stores it under its key, as the table says.
  void controls_data()
  {
    // Each row holds a call on the model, the key in the preferences file and the exact JSON value
    // expected there. The type counts as well: an accent is a number, a switch a boolean, a theme
    // a text.
    QTest::addColumn<Choice>("choose");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    // Shortens the rows below. The call is stored and not made here; controls() makes it later on
    // a model of its own.
    auto row = [](const char* name, Choice choose, const char* key, QJsonValue value) {
      QTest::newRow(name) << choose << QString::fromLatin1(key) << value;
    };
    // `theme` is captured by value, as the lambda runs long after the loop is over. What is copied
    // is a pointer to a string literal, which lives as long as the program.
    for (const char* theme : {"system", "light", "dark", "black"})
      row(
          theme, [theme](SettingsPrefsModel& m) { m.chooseTheme(QString::fromLatin1(theme)); },
          "theme", QString::fromLatin1(theme));
    // The first swatch stands for the default, and it is stored as the number 0 rather than as a
    // colour. A later change of the default colour therefore reaches people who never chose
    // another one.
    row(
        "default accent stores 0", [](SettingsPrefsModel& m) { m.chooseAccent(0); }, "accent", 0);
    // The colour with its alpha byte is 4281303277, more than a signed 32-bit number can hold, so
    // the expected value is built from a qint64.
    row(
        "blue accent", [](SettingsPrefsModel& m) { m.chooseAccent(1); }, "accent",
        qint64(0xFF2F80ED));
    row(
        "slate accent", [](SettingsPrefsModel& m) { m.chooseAccent(7); }, "accent",
        qint64(0xFF5D6B82));
    for (const char* name : {"none", "aurora", "ocean", "mint", "dusk", "graphite"})
      row(
          name, [name](SettingsPrefsModel& m) { m.chooseWallpaper(QString::fromLatin1(name)); },
          "wallpaper", QString::fromLatin1(name));
    // The style is stored as "compact", whatever the interface calls it.
    row(
        "minimal", [](SettingsPrefsModel& m) { m.chooseMessageStyle(u"compact"_s); },
        "message_style", u"compact"_s);
    row(
        "bubbles", [](SettingsPrefsModel& m) { m.chooseMessageStyle(u"bubbles"_s); },
        "message_style", u"bubbles"_s);
    row(
        "text 85%", [](SettingsPrefsModel& m) { m.chooseTextScale(0.85); }, "text_scale", 0.85);
    row(
        "text 130%", [](SettingsPrefsModel& m) { m.chooseTextScale(1.3); }, "text_scale", 1.3);
    // A scale between two steps is moved to the nearest one before it is stored, so 1.12 becomes
    // 1.1.
    row(
        "text between steps", [](SettingsPrefsModel& m) { m.chooseTextScale(1.12); }, "text_scale",
        1.1);
    row(
        "condensed", [](SettingsPrefsModel& m) { m.chooseDisplayMode(u"condensed"_s); },
        "display_mode", u"condensed"_s);
    row(
        "avatars off", [](SettingsPrefsModel& m) { m.chooseShowAvatars(false); }, "show_avatars",
        false);
    row(
        "by name", [](SettingsPrefsModel& m) { m.chooseSortBy(u"name"_s); }, "sort_by", u"name"_s);
    row(
        "hide system", [](SettingsPrefsModel& m) { m.chooseHideSystemMessages(true); },
        "hide_system", true);
    row(
        "english", [](SettingsPrefsModel& m) { m.chooseLanguage(u"en"_s); }, "language", u"en"_s);
    row(
        "persian", [](SettingsPrefsModel& m) { m.chooseLanguage(u"fa"_s); }, "language", u"fa"_s);
    for (const char* calendar : {"gregorian", "shamsi", "hijri"})
      row(
          calendar,
          [calendar](SettingsPrefsModel& m) { m.chooseCalendar(QString::fromLatin1(calendar)); },
          "calendar", QString::fromLatin1(calendar));
    // The two ends of the range that is accepted. One step further, 3, is refused, as
    // shownValues() checks.
    row(
        "lunar -2", [](SettingsPrefsModel& m) { m.chooseHijriOffset(-2); }, "hijri_offset", -2);
    row(
        "lunar +2", [](SettingsPrefsModel& m) { m.chooseHijriOffset(2); }, "hijri_offset", 2);
    for (const char* key : {"enter", "ctrlEnter", "shiftEnter"})
      row(
          key, [key](SettingsPrefsModel& m) { m.chooseSendKey(QString::fromLatin1(key)); },
          "send_key", QString::fromLatin1(key));
    row(
        "quick reaction on", [](SettingsPrefsModel& m) { m.chooseQuickReaction(true); },
        "quick_reaction", true);
    // This emoji lies outside the basic plane and takes two UTF-16 units, so the row also shows
    // that the file gives such a text back unharmed.
    row(
        "reaction emoji", [](SettingsPrefsModel& m) { m.chooseEmoji(u"\U0001F44D"_s); },
        "quick_emoji", u"\U0001F44D"_s);
    row(
        "sound off", [](SettingsPrefsModel& m) { m.chooseMessageSound(false); }, "message_sound",
        false);
    row(
        "system browser", [](SettingsPrefsModel& m) { m.chooseInAppBrowser(false); },
        "in_app_browser", false);
  }

  void controls()
  {
    QFETCH(Choice, choose);
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    auto w = window();
    // Start away from the value, so the choice is a change.
    w->scope.read(preferencesProvider).patch([](Preferences p) {
      // Every field set here is chosen by some row of the table. Setting them through patch() and
      // not through the model keeps the model under test out of the preparation.
      p.theme = ThemeChoice::light;
      p.accent = 0xFF27AE60;
      p.wallpaper = u"mint"_s;
      p.messageStyle = MessageStyle::bubbles;
      p.textScale = 1.0;
      p.showAvatars = true;
      p.calendar = CalendarKind::gregorian;
      p.sendKey = SendKey::shiftEnter;
      p.messageSound = true;
      return p;
    });
    SettingsPrefsModel prefs;
    prefs.attach(w->scope);
    // The whole state as pairs of key and value, taken before the choice, so that side effects on
    // other fields can be found afterwards.
    const std::vector<PrefsStore::Entry> before =
        w->scope.read(preferencesProvider).state().entries();
    choose(prefs);
    // Read from the disk with no wait in between, so the choice must have been written by the time
    // it returns.
    QCOMPARE(stored(*w, key), value);
    // Every other field stays as it was.
    const std::vector<PrefsStore::Entry> after =
        w->scope.read(preferencesProvider).state().entries();
    // Compares by position, which works as long as entries() lists the same keys in the same order
    // each time. A new preference is covered by this loop without any change here.
    for (std::size_t i = 0; i < after.size(); ++i) {
      if (after[i].first != key)
        QCOMPARE(after[i].second, before[i].second);
    }
  }

  // The page shows what is stored at once, and the few values it derives.
  void shownValues()
  {
    auto w = window();
    SettingsPrefsModel prefs;
    prefs.attach(w->scope);
    QCOMPARE(prefs.theme(), u"light"_s);
    QCOMPARE(prefs.accentIndex(), 0);
    // The default and seven colours, so the valid indexes run from 0 to 7. The default has a word
    // as its label, a colour its value with the alpha byte in front.
    QCOMPARE(prefs.swatches().size(), 8);
    QCOMPARE(prefs.swatches().at(0).toMap().value(u"label"_s).toString(), u"Default"_s);
    QCOMPARE(prefs.swatches().at(2).toMap().value(u"label"_s).toString(), u"#ff7b5cff"_s);
    QCOMPARE(prefs.wallpapers(), (QStringList{u"none"_s, u"aurora"_s, u"ocean"_s, u"mint"_s,
                                              u"dusk"_s, u"graphite"_s}));
    // The label is derived from the stored scale: 1.0 reads 100%, 0.85 reads 85% and 1.3 reads
    // 130%.
    QCOMPARE(prefs.textScaleLabel(), u"100%"_s);
    prefs.chooseTextScale(0.85);
    QCOMPARE(prefs.textScaleLabel(), u"85%"_s);
    prefs.chooseTextScale(1.3);
    QCOMPARE(prefs.textScaleLabel(), u"130%"_s);
    prefs.chooseAccent(3);
    QCOMPARE(prefs.accentIndex(), 3);
    // Out of the swatches: no change.
    prefs.chooseAccent(8);
    // These four, like the index 8 above, are outside what each setter accepts. A setter ignores
    // such a value silently, and the checks below find the values from before.
    prefs.chooseWallpaper(u"rainbow"_s);
    prefs.chooseHijriOffset(3);
    prefs.chooseLanguage(u"de"_s);
    prefs.chooseTheme(u"blue"_s);
    QCOMPARE(prefs.accentIndex(), 3);
    QCOMPARE(prefs.wallpaper(), u"none"_s);
    QCOMPARE(prefs.hijriOffset(), 0);
    QCOMPARE(prefs.languageCode(), u"en"_s);
    QCOMPARE(prefs.theme(), u"light"_s);
  }

  // Stored values that are out of range or unknown show as the defaults or select nothing;
  // the pages stand.
  void badStoredValues()
  {
    // The file is written by hand because the model's own setters refuse such values. The folder
    // is removed when the test ends.
    QTemporaryDir dir;
    QFile file(dir.filePath(u"p.json"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"theme": "blue", "text_scale": 7, "accent": 12345, "wallpaper": "rainbow",
                   "hijri_offset": 9, "calendar": "hijri", "send_key": "alt",
                   "message_style": "fancy", "language": "en", "quick_emoji": 5})");
    // Closing writes out what is still buffered, so the store opened below reads the complete
    // text.
    file.close();
    // A bare scope is enough here, as the model needs nothing but the preferences: there is no
    // window, no server and no account.
    Scope scope;
    scope.override(sharedPrefsProvider,
                   std::make_unique<SharedPrefs>(PrefsStore::open(file.fileName())));
    SettingsPrefsModel prefs;
    prefs.attach(scope);
    // Bad values are treated in two ways. An unknown theme, send key or style, a scale of 7 and an
    // emoji of the wrong type are replaced by their defaults. The accent, the wallpaper and the
    // lunar offset keep what was stored and simply match none of the choices.
    QCOMPARE(prefs.theme(), u"system"_s);
    QCOMPARE(prefs.textScale(), 1.0);
    QCOMPARE(prefs.textScaleLabel(), u"100%"_s);
    // 12345 is a number but not one of the swatches, so the index is -1 and no swatch is marked,
    // not even the default one.
    QCOMPARE(prefs.accentIndex(), -1);
    QVERIFY(!prefs.wallpapers().contains(prefs.wallpaper()));
    QVERIFY(prefs.lunarShown());
    QCOMPARE(prefs.hijriOffset(), 9); // no radio holds it
    QCOMPARE(prefs.sendKey(), u"enter"_s);
    // The note follows the value that is in force, which is "enter" in place of the unknown "alt".
    QCOMPARE(prefs.sendKeyNote(), u"Press Shift + Enter for a new line."_s);
    QCOMPARE(prefs.messageStyle(), u"bubbles"_s);
    QCOMPARE(prefs.quickEmoji(), u"\u2764\uFE0F"_s);

    // On screen: the pages load; no swatch, tile or offset is marked.
    for (const char* page : {"ThemePage", "LanguagePage", "ChatSettingsPage"}) {
      auto host =
          showView(QFINDTESTDATA("SettingsSample.qml"), ThemeChoice::light, u"en"_s, [&](Scope& s) {
            // patch() puts the values straight into the preferences, past the checks the model's
            // setters make, so the pages meet the same kind of values as the model did above.
            s.read(preferencesProvider).patch([](Preferences p) {
              p.accent = 12345;
              p.wallpaper = u"rainbow"_s;
              p.hijriOffset = 9;
              p.calendar = CalendarKind::hijri;
              return p;
            });
          });
      QVERIFY(host);
      // The sample view loads the page named here. One view is built per page, so nothing chosen
      // on one can carry over to the next.
      host->item()->setProperty("page", QString::fromLatin1(page));
      QTest::qWait(100);
      QQuickItem* root = host->window->contentItem();
      // A page has just some of these controls, so one that is not found is skipped. The same
      // three loops can then run over all three pages.
      for (int i = 0; i < 8; ++i)
        if (QQuickItem* swatch = itemNamed(root, u"accent-%1"_s.arg(i)))
          QVERIFY(!swatch->property("chosen").toBool());
      for (const QString& name : {u"none"_s, u"aurora"_s, u"graphite"_s})
        if (QQuickItem* tile = itemNamed(root, u"wallpaper-"_s + name))
          QVERIFY(!tile->property("chosen").toBool());
      for (const QString& label : {u"-2"_s, u"0"_s, u"+2"_s})
        if (QQuickItem* radio = itemNamed(root, u"lunar-"_s + label))
          QVERIFY(!radio->property("chosen").toBool());
    }
  }

  // Choosing Lunar Hijri shows the adjustment at once; another calendar hides it and keeps the
  // offset.
  void lunarSection()
  {
    auto w = window();
    // The page is tall enough here to hold the calendars and the section that appears below them;
    // tap() scrolls if it is not.
    HostOnScreen shown(*w, {420, 900}, "LanguagePage {}", "import Quorel.Features.Settings");
    QVERIFY(w->waitUntil([&] { return shown.item(u"languagePage"_s) != nullptr; }));
    QVERIFY(!shown.item(u"lunarSection"_s));
    tap(shown, shown.item(u"calendar-hijri"_s));
    QVERIFY(w->waitUntil([&] { return shown.item(u"lunarSection"_s) != nullptr; }));
    tap(shown, shown.item(u"lunar-+1"_s));
    // The text "+1" belongs to the label alone; what is stored is the number 1.
    QCOMPARE(stored(*w, u"hijri_offset"_s), QJsonValue(1));
    QVERIFY(shown.item(u"lunar-+1"_s)->property("chosen").toBool());
    tap(shown, shown.item(u"calendar-shamsi"_s));
    // The section goes away with the calendar, yet the offset of 1 stays in the file, so coming
    // back to the lunar calendar finds it again.
    QVERIFY(w->waitUntil([&] { return shown.item(u"lunarSection"_s) == nullptr; }));
    QCOMPARE(stored(*w, u"calendar"_s), QJsonValue(u"shamsi"_s));
    QCOMPARE(stored(*w, u"hijri_offset"_s), QJsonValue(1));
    // Each language is named in its own language, in the Persian interface too.
    tap(shown, shown.item(u"language-fa"_s));
    QCOMPARE(stored(*w, u"language"_s), QJsonValue(u"fa"_s));
    // A second window is built in Persian because the language of the first was fixed when it was
    // built. It has a folder and preferences of its own.
    auto persian = window(u"fa"_s);
    HostOnScreen again(*persian, {420, 900}, "LanguagePage {}", "import Quorel.Features.Settings");
    QVERIFY(persian->waitUntil([&] { return again.item(u"language-fa"_s) != nullptr; }));
    QCOMPARE(again.item(u"languagePage"_s)->property("title").toString(),
             u"زبان و بومی\u200cسازی"_s);
    // The English entry keeps its English name here, so a person who cannot read the current
    // language still finds their own.
    QCOMPARE(again.item(u"language-en"_s)->property("title").toString(), u"English"_s);
    QCOMPARE(again.item(u"language-fa"_s)->property("title").toString(), u"فارسی"_s);
    QVERIFY(again.item(u"language-fa"_s)->property("chosen").toBool());
  }

  // The note follows the send key at once.
  void sendKeyNote()
  {
    auto w = window();
    HostOnScreen shown(*w, {420, 900}, "ChatSettingsPage {}", "import Quorel.Features.Settings");
    QVERIFY(w->waitUntil([&] { return shown.item(u"sendKeyNote"_s) != nullptr; }));
    // The item is looked up once and read after each tap, so the same item must change its text
    // instead of being replaced by a new one.
    QQuickItem* note = shown.item(u"sendKeyNote"_s);
    QCOMPARE(note->property("message").toString(), u"Press Shift + Enter for a new line."_s);
    tap(shown, shown.item(u"send-ctrlEnter"_s));
    QCOMPARE(note->property("message").toString(), u"Press Enter for a new line."_s);
    QCOMPARE(stored(*w, u"send_key"_s), QJsonValue(u"ctrlEnter"_s));
    // Going from Ctrl + Enter to Shift + Enter leaves the note as it is, since plain Enter starts
    // a new line under both.
    tap(shown, shown.item(u"send-shiftEnter"_s));
    QCOMPARE(note->property("message").toString(), u"Press Enter for a new line."_s);
    tap(shown, shown.item(u"send-enter"_s));
    QCOMPARE(note->property("message").toString(), u"Press Shift + Enter for a new line."_s);
  }

  // Quick reaction off hides the emoji row and keeps the emoji; the picker's choice is stored,
  // a dismissed picker changes nothing.
  void quickReaction()
  {
    auto w = window();
    HostOnScreen shown(*w, {420, 900}, "ChatSettingsPage {}", "import Quorel.Features.Settings");
    QVERIFY(w->waitUntil([&] { return shown.item(u"quick-reaction"_s) != nullptr; }, kSlowWait));
    // Quick reaction is off in fresh preferences, so the emoji's row does not exist until the
    // switch is tapped.
    QVERIFY(!shown.item(u"quick-emoji"_s));
    tap(shown, shown.item(u"quick-reaction"_s));
    QVERIFY(w->waitUntil([&] { return shown.item(u"quick-emoji"_s) != nullptr; }, kSlowWait));
    QCOMPARE(shown.item(u"quickEmojiShown"_s)->property("text").toString(), u"\u2764\uFE0F"_s);

    // The picker opens at the emoji; a dismissal keeps it.
    const int depth = w->navigator().depth();
    tap(shown, shown.item(u"quick-emoji"_s));
    QVERIFY(w->waitUntil([&] { return w->navigator().depth() == depth + 1; }, kSlowWait));
    QCOMPARE(w->navigator().top()->kind(), NavRoute::Kind::Popup);
    // Closing the route without a value is what a dismissal amounts to. The page must tell that
    // apart from a choice and keep its emoji.
    w->navigator().top()->close();
    QVERIFY(w->waitUntil([&] { return w->navigator().depth() == depth; }, kSlowWait));
    QCOMPARE(shown.item(u"quickEmojiShown"_s)->property("text").toString(), u"\u2764\uFE0F"_s);

    // The closed popup's frame fades out over the page and takes every press until it goes.
    QVERIFY(w->waitUntil([&] { return !popupFrameOver(shown); }, kSlowWait));
    tap(shown, shown.item(u"quick-emoji"_s));
    QVERIFY(w->waitUntil([&] { return w->navigator().depth() == depth + 1; }, kSlowWait));
    // The value given to close() is the route's result, so this stands for picking the emoji
    // without searching for it in the picker.
    w->navigator().top()->close(u"\U0001F525"_s);
    QVERIFY(w->waitUntil(
        [&] {
          return shown.item(u"quickEmojiShown"_s)->property("text").toString() == u"\U0001F525"_s;
        },
        kSlowWait));
    QCOMPARE(stored(*w, u"quick_emoji"_s), QJsonValue(u"\U0001F525"_s));

    QVERIFY(w->waitUntil([&] { return !popupFrameOver(shown); }, kSlowWait));
    tap(shown, shown.item(u"quick-reaction"_s));
    QVERIFY(w->waitUntil([&] { return shown.item(u"quick-emoji"_s) == nullptr; }, kSlowWait));
    // The switch and the emoji are stored under two keys. Turning the first off must leave the
    // second alone, and the last lines find the chosen emoji again when it is turned back on.
    QCOMPARE(stored(*w, u"quick_reaction"_s), QJsonValue(false));
    QCOMPARE(stored(*w, u"quick_emoji"_s), QJsonValue(u"\U0001F525"_s));
    tap(shown, shown.item(u"quick-reaction"_s));
    QVERIFY(w->waitUntil([&] { return shown.item(u"quick-emoji"_s) != nullptr; }, kSlowWait));
    QCOMPARE(shown.item(u"quickEmojiShown"_s)->property("text").toString(), u"\U0001F525"_s);
  }

  // An emoji chosen after another window changed a preference keeps both in the store.
  void emojiAfterAnotherWindow()
  {
    auto w = window();
    SettingsPrefsModel prefs;
    // This model is attached, and its preferences are loaded, before the other store writes. Its
    // own picture of the file is therefore out of date when it stores the emoji.
    prefs.attach(w->scope);
    Scope other;
    // A second store on the same file, as another running copy of the application would have it.
    other.override(sharedPrefsProvider,
                   std::make_unique<SharedPrefs>(PrefsStore::open(prefsPath(*w))));
    other.read(preferencesProvider).patch([](Preferences p) {
      p.showAvatars = false;
      return p;
    });
    QCOMPARE(stored(*w, u"show_avatars"_s), QJsonValue(false));
    // A store that wrote back everything it remembers would set show_avatars to true again here.
    // The check after this shows that the other change survives, so what is written has to be
    // merged with what the file holds.
    prefs.chooseEmoji(u"\U0001F389"_s);
    QCOMPARE(stored(*w, u"quick_emoji"_s), QJsonValue(u"\U0001F389"_s));
    QCOMPARE(stored(*w, u"show_avatars"_s), QJsonValue(false));
    // An empty pick changes nothing.
    prefs.chooseEmoji(u"  "_s);
    QCOMPARE(stored(*w, u"quick_emoji"_s), QJsonValue(u"\U0001F389"_s));
  }

  // Exactly one style tile has the accent border; a click on the chosen one stores it again.
  void styleTiles()
  {
    auto w = window();
    HostOnScreen shown(*w, {420, 1400}, "ThemePage {}", "import Quorel.Features.Settings");
    QVERIFY(w->waitUntil([&] { return shown.item(u"style-compact"_s) != nullptr; }));
    // The border is reached through the item inside the tile, as a property object, so the test
    // sees the width that is really drawn and not just the tile's own `chosen` flag.
    auto border = [&](const QString& tile) {
      QQuickItem* frame = itemNamed(shown.item(tile), u"styleBorder"_s);
      return frame->property("border").value<QObject*>();
    };
    auto accentBorders = [&] {
      int n = 0;
      // The marked tile is told by a border 2.5 wide. That number can be held exactly in binary,
      // so comparing with == is reliable.
      for (const QString& tile : {u"style-bubbles"_s, u"style-compact"_s})
        if (border(tile)->property("width").toReal() == 2.5)
          ++n;
      return n;
    };
    QCOMPARE(accentBorders(), 1);
    QVERIFY(shown.item(u"style-bubbles"_s)->property("chosen").toBool());
    tap(shown, shown.item(u"style-compact"_s));
    QCOMPARE(stored(*w, u"message_style"_s), QJsonValue(u"compact"_s));
    QCOMPARE(accentBorders(), 1);
    QVERIFY(shown.item(u"style-compact"_s)->property("chosen").toBool());
    // The spy begins after the first choice, so it counts nothing but the second tap on the tile
    // that is already marked. That tap must count as a change of its own and not be dropped as a
    // repetition.
    QSignalSpy updates(&w->scope.read(preferencesProvider), &PreferencesNotifier::changed);
    tap(shown, shown.item(u"style-compact"_s));
    QCOMPARE(updates.size(), 1);
    QCOMPARE(accentBorders(), 1);
    QCOMPARE(stored(*w, u"message_style"_s), QJsonValue(u"compact"_s));
    // A swatch and a tile, tapped, are stored and marked alone.
    tap(shown, shown.item(u"accent-0"_s));
    // The default swatch stores 0 even if the preferences held nothing under this key before.
    QCOMPARE(stored(*w, u"accent"_s), QJsonValue(0));
    tap(shown, shown.item(u"wallpaper-aurora"_s));
    QCOMPARE(stored(*w, u"wallpaper"_s), QJsonValue(u"aurora"_s));
    QVERIFY(shown.item(u"wallpaper-aurora"_s)->property("chosen").toBool());
    QVERIFY(!shown.item(u"wallpaper-none"_s)->property("chosen").toBool());
  }

  void signOut_data()
  {
    // `told` says whether the server must hear of the sign-out. It goes with `confirm` in each
    // row; `status` is how the server answers when it is asked.
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("told");
    QTest::newRow("cancelled") << false << 204 << false;
    QTest::newRow("confirmed") << true << 204 << true;
    QTest::newRow("confirmed, the server fails") << true << 500 << true;
  }

  // Sign-out asks first; confirmed, the session ends here at once and the server is told with
  // the old token, whatever it answers.
  void signOut()
  {
    QFETCH(bool, confirm);
    QFETCH(int, status);
    QFETCH(bool, told);
    auto w = window();
    // The answer with status 500 shows that the local sign-out does not depend on the server: the
    // checks below are the same for both confirmed rows.
    w->server.route("POST", u"/api/v1/auth/logout"_s, [status](const TestRequest&) {
      return status == 204 ? TestResponse::empty(204)
                           : TestResponse::error(status, u"oops"_s, u"Failed"_s);
    });
    HostOnScreen shown(*w, {420, 900},
                       "Loader { source: \"qrc:/Quorel/Features/Settings/SettingsTab.qml\" }");
    QVERIFY(w->waitUntil([&] { return shown.item(u"settings-signOut"_s) != nullptr; }));
    const int depth = w->navigator().depth();
    tap(shown, shown.item(u"settings-signOut"_s));
    QVERIFY(w->waitUntil([&] { return w->navigator().depth() == depth + 1; }));
    NavRoute* dialog = w->navigator().top();
    QCOMPARE(dialog->kind(), NavRoute::Kind::Dialog);
    // The texts are read from the route's values, so the dialog need not be found as an item on
    // the screen. `danger` tells it to show the action as a destructive one.
    QCOMPARE(dialog->value(u"message"_s).toString(),
             u"You will be signed out of this application"_s);
    QCOMPARE(dialog->value(u"confirmText"_s).toString(), u"Sign out"_s);
    QVERIFY(dialog->value(u"danger"_s).toBool());
    // Closes the route with the answer a press on one of its two buttons would give.
    dialog->close(confirm);
    if (!told) {
      // That nothing is sent can only be shown by waiting a while. After a cancelled dialog the
      // session has to be there still.
      QTest::qWait(200);
      QVERIFY(w->server.requestsTo("POST", u"/api/v1/auth/logout"_s).isEmpty());
      QVERIFY(w->scope.read(sessionProvider).signedIn());
      return;
    }
    QVERIFY(w->server.waitForRequest("POST", u"/api/v1/auth/logout"_s));
    // The session is gone by the time the server sees the request, so the token must have been
    // taken out of it beforehand. Clearing the session first would send a request without one.
    QCOMPARE(w->server.requestsTo("POST", u"/api/v1/auth/logout"_s).first().header("Authorization"),
             QByteArray("Bearer a1"));
    // Checked without waiting, since the session ends at once and not when the server has
    // answered.
    QVERIFY(!w->scope.read(sessionProvider).signedIn());
    // Signed out, the list shows nothing.
    QVERIFY(w->waitUntil([&] { return shown.item(u"userCard"_s) == nullptr; }));
  }

  // The version row copies the version alone and says so; About opens the web site.
  void versionAndAbout()
  {
    auto w = window(u"fa"_s);
    QList<QUrl> opened;
    // Replaces the opener with one that records the address, so no browser starts during the
    // tests. Returning true reports the address as opened.
    w->scope.read(textActionsProvider).setUrlOpener([&](const QUrl& url) {
      opened << url;
      return true;
    });
    HostOnScreen shown(*w, {420, 1200},
                       "Loader { source: \"qrc:/Quorel/Features/Settings/SettingsTab.qml\" }");
    QVERIFY(w->waitUntil([&] { return shown.item(u"settings-version"_s) != nullptr; }));
    QCOMPARE(shown.item(u"settings-version"_s)->property("title").toString(),
             u"نسخه اپلیکیشن: "_s + appVersion());
    // A known text goes onto the clipboard first, so that finding the version there afterwards can
    // only come from the tap.
    QGuiApplication::clipboard()->setText(u"before"_s);
    tap(shown, shown.item(u"settings-version"_s));
    // The clipboard holds the bare version, while the row's title has a word in front of it.
    QCOMPARE(QGuiApplication::clipboard()->text(), appVersion());
    QCOMPARE(w->scope.read(toastsProvider).message(), u"کپی شد"_s);
    tap(shown, shown.item(u"settings-about"_s));
    QCOMPARE(opened, QList<QUrl>{QUrl(siteLink(QString()))});
  }

  // A row pushes its page onto the nearest navigator: the window's when narrow; wide, the list
  // column's own, so the page replaces the list there and Back returns to it.
  void rowsOpenPages()
  {
    auto w = window();
    {
      // A width of 700 gives the narrow layout and 1200 the wide one. The braces make this host go
      // away before the window it stands on is replaced further down.
      HostOnScreen shown(*w, {700, 760}, kHome, kHomeImports);
      QVERIFY(w->waitUntil([&] { return shown.item(u"settings-theme"_s) != nullptr; }));
      // Narrow, the settings tab's own Back.
      QVERIFY(shown.item(u"tab-title-back"_s));
      const int depth = w->navigator().depth();
      tap(shown, shown.item(u"settings-theme"_s));
      QVERIFY(w->waitUntil([&] { return w->navigator().depth() == depth + 1; }));
      QVERIFY(topFile(w->navigator()).endsWith(u"ThemePage.qml"));
      QVERIFY(w->waitUntil([&] { return shown.item(u"themePage"_s) != nullptr; }));
      // Back to the list, so that the next row can be tapped.
      w->navigator().pop();
      // A page still to come: its stand-in, named, with Back that pops it.
      tap(shown, shown.item(u"settings-wallet"_s));
      QVERIFY(w->waitUntil([&] { return shown.item(u"placeholder:wallet"_s) != nullptr; }));
      QQuickItem* back = shown.item(u"pageBack"_s);
      QVERIFY(!back);
      QCOMPARE(itemNamed(shown.item(u"placeholder:wallet"_s), u"placeholderTitle"_s)
                   ->property("text")
                   .toString(),
               u"Wallet"_s);
      w->navigator().pop();
    }
    // The window's navigator keeps the routes of the engine above, so the wide layout gets a
    // window of its own.
    w = window();
    HostOnScreen shown(*w, {1200, 760}, kHome, kHomeImports);
    QVERIFY(w->waitUntil([&] { return shown.item(u"settings-folders"_s) != nullptr; }));
    QVERIFY(!shown.item(u"tab-title-back"_s));
    const int depth = w->navigator().depth();
    tap(shown, shown.item(u"settings-folders"_s));
    QVERIFY(w->waitUntil([&] { return shown.item(u"foldersPage"_s) != nullptr; }));
    // The window's navigator must not move in the wide layout, where the page belongs to the
    // column's navigator. A changed depth here would mean that the page covered the whole window.
    QCOMPARE(w->navigator().depth(), depth);
    QQuickItem* column = shown.item(u"settingsColumn"_s);
    QVERIFY(column);
    auto* columnNavigator = column->property("navigator").value<Navigator*>();
    QVERIFY(columnNavigator);
    // The column's navigator holds two routes now, the list at the bottom and the page above it.
    QCOMPARE(columnNavigator->depth(), 2);
    // The page is no wider than the list's column, so the detail pane beside it stays visible.
    QVERIFY(shown.item(u"foldersPage"_s)->width() <= 340);
    columnNavigator->pop();
    QVERIFY(w->waitUntil([&] { return shown.item(u"foldersPage"_s) == nullptr; }));
    QVERIFY(shown.item(u"settings-folders"_s));
  }

  void keyClosedByHome_data()
  {
    QTest::addColumn<QString>("how");
    QTest::newRow("a tab tap") << u"tab"_s;
    QTest::newRow("the chats tab") << u"chats"_s;
    QTest::newRow("the pane's Back") << u"pane"_s;
  }

  // The detail pane shows the page of the key while the settings tab is wide; a tab tap, the
  // chats tab and the pane's own Back close it.
  void keyClosedByHome()
  {
    QFETCH(QString, how);
    auto w = window();
    // The key is in place before the home screen is built, so the pane is open from the start and
    // the test needs no tap to get there.
    w->scope.override(settingsPageProvider, std::make_unique<SettingsPageNotifier>(u"theme"_s));
    HostOnScreen shown(*w, {1200, 760}, kHome, kHomeImports);
    HomeModel* view = nullptr;
    // The model is searched again on each try and counts only when it reports the settings page,
    // as the QML tree and its state may not be there from the first moment.
    QVERIFY(w->waitUntil([&] {
      const auto models = shown.root()->findChildren<HomeModel*>();
      view = models.isEmpty() ? nullptr : models.first();
      return view && view->detail() == u"settingsPage";
    }));
    QCOMPARE(view->settingsPageKey(), u"theme"_s);
    QVERIFY(w->waitUntil([&] { return shown.item(u"themePage"_s) != nullptr; }));
    QVERIFY(shown.item(u"settingsPane"_s));
    // The list marks its row.
    QVERIFY(w->waitUntil([&] { return shown.item(u"settings-theme"_s) != nullptr; }));
    QVERIFY(shown.item(u"settings-theme"_s)->property("selected").toBool());
    // Three ways out that run through different code: the model's own tab change, the function
    // other screens call to show the chats, and the page bar's Back.
    if (how == u"tab") {
      view->select(home::AppsTab);
    } else if (how == u"chats") {
      showChatsTab(w->scope);
    } else {
      // The page bar of the pane's first page closes the pane.
      QQuickItem* bar = itemNamed(shown.item(u"themePage"_s), u"settingsPageBar"_s);
      QVERIFY(bar);
      QCOMPARE(bar->property("button").toInt(), 3);
      QVERIFY(QMetaObject::invokeMethod(bar, "goBack"));
    }
    // The key is cleared at once, while the pane's item goes some time later and has to be
    // awaited.
    QVERIFY(!w->scope.read(settingsPageProvider).state());
    QVERIFY(w->waitUntil([&] { return shown.item(u"settingsPane"_s) == nullptr; }));
    QVERIFY(view->detail() != u"settingsPage");
  }

  // The list (an operator's), Appearance, Language (with the lunar adjustment) and Chat
  // settings, narrow and wide, in both languages, light and dark.
  void screenshots()
  {
    // `row` is the item to tap and `page` the item that shows that the page has come. Both are
    // null for the list itself, which needs no tap.
    struct Shot
    {
      const char* name;
      const char* row;
      const char* page;
    };
    const Shot screens[] = {{"list", nullptr, nullptr},
                            {"appearance", "settings-theme", "themePage"},
                            {"language", "settings-language", "languagePage"},
                            {"chat", "settings-chat", "chatSettingsPage"}};
    // Each screen gives eight shots: two themes, two languages, two widths. A fresh window is
    // built for each, so neither an open page nor a language is left over from the one before.
    for (const Shot& screen : screens) {
      QList<QImage> shots;
      for (ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
        for (const QString& language : {u"en"_s, u"fa"_s}) {
          for (int width : {700, 1200}) {
            auto w = window(language, theme);
            // The flag brings up the operator's row and the phone a second line on the card, so
            // the shots show the list at its fullest.
            changeProfile(*w, [](Profile& p) {
              p.isAdmin = true;
              p.phone = u"+989120000042"_s;
            });
            // The lunar calendar makes the language page show its adjustment, and quick reaction
            // makes the chat page show its emoji row. Without these two, both would be absent from
            // the pictures.
            w->scope.read(preferencesProvider).patch([](Preferences p) {
              p.calendar = CalendarKind::hijri;
              p.quickReaction = true;
              p.messageSound = true;
              return p;
            });
            HostOnScreen shown(*w, {width, 760}, kHome, kHomeImports);
            QVERIFY(w->waitUntil([&] { return shown.item(u"settings-theme"_s) != nullptr; }));
            if (screen.row) {
              tap(shown, shown.item(QString::fromLatin1(screen.row)));
              QVERIFY(w->waitUntil(
                  [&] { return shown.item(QString::fromLatin1(screen.page)) != nullptr; }));
            }
            const QImage shot = shown.shot();
            QVERIFY(!shot.isNull());
            keepScreenshot(shot,
                           u"settings_%1_%2_%3_%4"_s.arg(QString::fromLatin1(screen.name), language)
                               .arg(width)
                               .arg(theme == ThemeChoice::dark ? u"dark"_s : u"light"_s));
            // Stretched to one size, so that narrow and wide shots fill equal cells in the sheet.
            // The single screenshots saved above keep their true width.
            shots << shot.scaled(1200, 760);
          }
        }
      }
      keepSheet(shots, 4, u"settings_%1_sheet"_s.arg(QString::fromLatin1(screen.name)));
    }
  }

  // The list (an operator's) and every page of this part whole, as tall as they are, in both
  // languages and the three themes.
  void wholePages()
  {
    // Each name is both the QML type to show and part of the sheet's name, so a new page needs
    // just one more entry here.
    const char* pages[] = {"SettingsTab",      "ThemePage",         "DisplayPage", "LanguagePage",
                           "ChatSettingsPage", "NotificationsPage", "BrowserPage"};
    for (const char* page : pages) {
      QList<QImage> shots;
      for (ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark, ThemeChoice::black}) {
        for (const QString& language : {u"en"_s, u"fa"_s}) {
          auto w = window(language, theme);
          // Values other than the defaults, so that a marked swatch, a marked wallpaper and the
          // second style are visible in each theme.
          w->scope.read(preferencesProvider).patch([](Preferences p) {
            p.calendar = CalendarKind::hijri;
            p.quickReaction = true;
            p.wallpaper = u"ocean"_s;
            p.accent = 0xFFE0457B;
            p.messageStyle = MessageStyle::compact;
            return p;
          });
          // The list differs from the pages in three things: it needs networks to connect, an
          // operator's profile, and other items to wait for, since the page bar the others have is
          // not what shows that it is ready.
          const bool list = QByteArray(page) == "SettingsTab";
          // The list with outside networks to connect.
          std::unique_ptr<BridgeWorld> bridges =
              list ? std::make_unique<BridgeWorld>(w->server) : nullptr;
          // High enough to show a page as a whole. The bridge world exists by now, so the list's
          // very first request for the networks is answered.
          HostOnScreen shown(*w, {420, 1500}, QByteArray(page) + " {}",
                             "import Quorel.Features.Settings");
          if (list)
            changeProfile(*w, [](Profile& p) { p.isAdmin = true; });
          // The row for the networks comes only after the server has answered, so the list is
          // ready when both that row and the last one are there.
          QVERIFY(w->waitUntil([&] {
            return shown.item(list ? u"settings-signOut"_s : u"settingsPageBar"_s) != nullptr &&
                   (!list || shown.item(u"settings-bridges"_s) != nullptr);
          }));
          const QImage shot = shown.shot();
          QVERIFY(!shot.isNull());
          shots << shot;
        }
      }
      keepSheet(shots, 6, u"settings_page_%1"_s.arg(QString::fromLatin1(page)));
    }
  }

  // ---- the account's pages ----

  // The @ID field: one check 350 ms after the last change of a burst, none for an empty field
  // or the account's own @ID, and the server's verdict as the status line and Save.
  void usernameField_data()
  {
    // `typed` holds the successive contents of the field, not single keys. An empty `reply` stands
    // for a server that fails, and `checks` is the number of requests allowed in total.
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("canSave");
    QTest::addColumn<int>("checks");
    const QJsonObject free{{"available", true}};
    QTest::newRow("a burst, one check")
        << QStringList{u"m"_s, u"mi"_s, u"min"_s, u"mina"_s, u"mina_7"_s} << free << u"available"_s
        << u"Available"_s << true << 1;
    QTest::newRow("emptied") << QStringList{u"sar"_s, QString()} << free << u"empty"_s
                             << u"The username cannot be empty"_s << false << 0;
    QTest::newRow("the own @ID typed back")
        << QStringList{u"sar"_s, u"sara"_s} << free << QString() << QString() << false << 0;
    QTest::newRow("a check that fails")
        << QStringList{u"mina_7"_s} << QJsonObject() << u"failed"_s
        << u"Not checked. See your internet connection and type it again."_s << false << 1;
    QTest::newRow("not available, no reason")
        << QStringList{u"mina_7"_s} << QJsonObject{{"available", false}} << u"taken"_s
        << u"This ID is taken"_s << false << 1;
    // The server's reason becomes the field's state. Here it has a text of its own; the row with
    // "frozen" shows that an unknown reason is kept as the state but leaves the status line empty.
    QTest::newRow("invalid") << QStringList{u"1mina"_s}
                             << QJsonObject{{"available", false}, {"reason", "invalid"}}
                             << u"invalid"_s
                             << u"5–32 letters, digits or _, starting with a letter"_s << false
                             << 1;
    QTest::newRow("a reason of its own")
        << QStringList{u"mina_7"_s} << QJsonObject{{"available", false}, {"reason", "frozen"}}
        << u"frozen"_s << QString() << false << 1;
    // Only the JSON value true counts as available. The text "yes" is read as a refusal without a
    // reason, the same as a plain false.
    QTest::newRow("available as a text")
        << QStringList{u"mina_7"_s} << QJsonObject{{"available", "yes"}} << u"taken"_s
        << u"This ID is taken"_s << false << 1;
  }
  void usernameField()
  {
    QFETCH(QStringList, typed);
    QFETCH(QJsonObject, reply);
    QFETCH(QString, state);
    QFETCH(QString, status);
    QFETCH(bool, canSave);
    QFETCH(int, checks);
    auto w = window();
    AccountWorld account(w->server, meRecord());
    // Both branches answer for whatever name is asked, so the table decides the verdict and not
    // the list of taken names the world keeps.
    if (reply.isEmpty())
      w->server.reply("GET", u"/api/v1/handles/<name>"_s, TestResponse::error(500, u"x"_s, u"x"_s));
    else
      w->server.replyJson("GET", u"/api/v1/handles/<name>"_s, 200, reply);
    UsernamePageModel page;
    page.attach(w->scope);
    UsernameFieldModel& field = *page.field();
    // The field starts with the account's own name, and with that unchanged there is nothing to
    // save.
    QCOMPARE(field.text(), u"sara"_s);
    QVERIFY(!page.canSave());
    // The changes come 100 ms apart on the window's clock, sooner than the delay runs out, so each
    // one starts the wait afresh. After the loop the last change is already 100 ms old.
    for (const QString& text : typed) {
      field.edit(text);
      w->clock->advance(100);
    }
    if (typed.last().isEmpty()) {
      QCOMPARE(field.state(), u"empty"_s); // at once
      QCOMPARE(field.statusText(), status);
    }
    // With a delay of 350 this advances 249 ms, to 349 ms after the last change: nothing may have
    // been sent yet. The single millisecond below reaches 350 and sets off the check.
    w->clock->advance(UsernameFieldModel::kCheckDelayMs - 101);
    // A wait in real time, as a request that was sent too early would still need a moment to reach
    // the server.
    QTest::qWait(20);
    QCOMPARE(sent(*w, "GET", u"/handles/"_s + typed.last()), 0);
    w->clock->advance(1);
    // Rows with no check have no answer to wait for, so they get a short real wait in which a
    // wrong request could show itself.
    if (checks > 0)
      QVERIFY(w->waitUntil([&] { return field.state() == state; }));
    else
      QTest::qWait(50);
    QCOMPARE(field.state(), state);
    QCOMPARE(field.statusText(), status);
    QCOMPARE(page.canSave(), canSave);
    // The link shows for a name that can be used, the account's own too.
    QCOMPARE(page.linkLine().isEmpty(), !field.ok());
    if (!page.linkLine().isEmpty())
      QCOMPARE(page.linkLine(), u"Your link: "_s + siteLink(u"/@"_s + typed.last()));
    // Counts requests for any name, not just the last one, so a check for a half-typed "min" would
    // be found as well.
    int handleChecks = 0;
    for (const TestRequest& r : w->server.requests())
      handleChecks += r.path.startsWith(u"/api/v1/handles/") ? 1 : 0;
    QCOMPARE(handleChecks, checks);
  }

  // A check that comes back after the text changed is dropped.
  void usernameLateCheck()
  {
    auto w = window();
    AccountWorld account(w->server, meRecord());
    bool release = false;
    // Just the next request for this name gets the held refusal. The longer name typed later is
    // answered by the account world, where it is free.
    w->server.once("GET", u"/api/v1/handles/mina_7"_s,
                   TestResponse::json(200, QJsonObject{{"available", false}}).heldUntil([&] {
                     return release;
                   }));
    UsernamePageModel page;
    page.attach(w->scope);
    UsernameFieldModel& field = *page.field();
    field.edit(u"mina_7"_s);
    w->clock->advance(UsernameFieldModel::kCheckDelayMs);
    // The first check has to be on its way before the text changes. If it were still waiting for
    // the delay, the edit would cancel it and no late answer would ever come.
    QVERIFY(w->server.waitForRequest("GET", u"/api/v1/handles/mina_7"_s));
    field.edit(u"mina_78"_s);
    w->clock->advance(UsernameFieldModel::kCheckDelayMs);
    QVERIFY(w->waitUntil([&] { return field.state() == u"available"; }));
    // Now the refusal for the old name arrives. If it were applied, the field would turn from
    // "available" to "taken" although the text is another one.
    release = true;
    QTest::qWait(100);
    QCOMPARE(field.state(), u"available"_s);
    QVERIFY(page.canSave());
  }

  // saveUsername: the own @ID without a request; each refusal its toast; a saved name is the
  // session's.
  void saveUsername_data()
  {
    // A `status` of 0 means that no failure is prepared. `toast` is empty where the function has
    // to stay silent, which includes the successful save: saying "Saved" is left to the page.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<int>("requests");
    QTest::newRow("the own @ID") << u"sara"_s << 0 << QString() << true << QString() << 0;
    QTest::newRow("saved") << u"mina_7"_s << 0 << QString() << true << QString() << 1;
    // Under 409 the code decides between two texts: "reserved" has its own, and anything else, a
    // missing code too, reads as taken.
    QTest::newRow("409 reserved") << u"mina_7"_s << 409 << u"reserved"_s << false
                                  << u"This ID is reserved"_s << 1;
    QTest::newRow("409") << u"mina_7"_s << 409 << u"taken"_s << false << u"This ID is taken"_s << 1;
    QTest::newRow("409 without a code")
        << u"mina_7"_s << 409 << QString() << false << u"This ID is taken"_s << 1;
    QTest::newRow("400") << u"mina_7"_s << 400 << u"invalid"_s << false
                         << u"5–32 letters, digits or _, starting with a letter"_s << 1;
    QTest::newRow("500") << u"mina_7"_s << 500 << u"failed"_s << false << u"Something went wrong"_s
                         << 1;
  }
  void saveUsername()
  {
    QFETCH(QString, name);
    QFETCH(int, status);
    QFETCH(QString, code);
    QFETCH(bool, saved);
    QFETCH(QString, toast);
    QFETCH(int, requests);
    auto w = window();
    AccountWorld account(w->server, meRecord());
    if (status)
      account.failNext("PUT", u"/me/username"_s, status, code);
    QObject owner;
    // The name is qualified because the test method is called the same and would hide the
    // function. The await runs the event loop until the save is done, so the counts below are
    // final.
    QCOMPARE(await(quorel::saveUsername(w->scope, name, &owner)), saved);
    QCOMPARE(sent(*w, "PUT", u"/me/username"_s), requests);
    QCOMPARE(w->scope.read(toastsProvider).message(), toast);
    // After a refusal the session must still hold the old name, so a failed save cannot show a
    // name the server does not know.
    QCOMPARE(w->scope.read(sessionProvider).session()->profile.username, saved ? name : u"sara"_s);
  }

  // The username page: Save only for a usable new name; a saved one says so and closes.
  void usernamePageSaves()
  {
    auto w = window();
    AccountWorld account(w->server, meRecord());
    UsernamePageModel page;
    page.attach(w->scope);
    QSignalSpy closed(&page, &UsernamePageModel::saved);
    // Enter in an unchanged field ends here and sends nothing, just as Save could not be pressed.
    page.submit(); // nothing to save
    QTest::qWait(20);
    QCOMPARE(sent(*w, "PUT", u"/me/username"_s), 0);
    page.field()->edit(u"mina_7"_s);
    w->clock->advance(UsernameFieldModel::kCheckDelayMs);
    QVERIFY(w->waitUntil([&] { return page.canSave(); }));
    // The check has said the name is free, and now somebody else takes it. The save itself must
    // therefore cope with a refusal: it says so, keeps the page open and lets the person try
    // again.
    account.taken.insert(u"mina_7"_s); // taken meanwhile
    page.save();
    QVERIFY(w->waitUntil([&] { return !page.saving(); }));
    QCOMPARE(w->scope.read(toastsProvider).message(), u"This ID is taken"_s);
    QCOMPARE(closed.size(), 0);
    account.taken.clear();
    // This time the save goes through submit(), the path Enter takes, with the same result as
    // save().
    page.submit();
    QVERIFY(w->waitUntil([&] { return closed.size() == 1; }));
    QCOMPARE(w->scope.read(toastsProvider).message(), u"Saved"_s);
    QCOMPARE(w->scope.read(sessionProvider).session()->profile.username, u"mina_7"_s);
    QVERIFY(!page.canSave()); // the name is the account's now
  }

  // What the profile page sends: nothing while every value equals the profile (trimmed, the
  // first name through the display name when the profile has none), only the PATCH for the
  // profile's values, only the PUT for the personal details.
  void profileChanged_data()
  {
    using Edit = std::function<void(ProfilePageModel&)>;
    // `me` is the record at the start, `edit` what is done to the page, and the last two columns
    // how many requests of each kind may be sent.
    QTest::addColumn<QJsonObject>("me");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<bool>("canSave");
    QTest::addColumn<int>("patches");
    QTest::addColumn<int>("puts");
    // No first name but a display name: the page fills its field from the display name, and that
    // filled-in text must not count as a change by itself.
    const QJsonObject nameOnly{{"id", SignedInWindow::kMe},
                               {"username", "sara"},
                               {"display_name", "Sara Ahmadi"},
                               {"first_name", ""}};
    QJsonObject full = meRecord();
    full.insert("last_name", "Ahmadi");
    full.insert("bio", "Hi");
    QTest::newRow("a display name only, untouched")
        << nameOnly << Edit([](ProfilePageModel&) {}) << false << 0 << 0;
    // Values are compared after trimming, so a trailing space alone neither enables Save nor sends
    // anything.
    QTest::newRow("a trailing space")
        << full << Edit([](ProfilePageModel& m) { m.setLast(u"Ahmadi "_s); }) << false << 0 << 0;
    QTest::newRow("a space typed and taken back") << full << Edit([](ProfilePageModel& m) {
      m.setLast(u"Ahmadi "_s);
      m.setLast(u"Ahmadi"_s);
    }) << false << 0 << 0;
    // The birth date belongs to the personal details, which have an address of their own, so the
    // profile's PATCH has to stay out of it.
    QTest::newRow("only the birth date") << full << Edit([](ProfilePageModel& m) {
      m.setPersonalText(u"birth_date"_s, u"1990-04-02"_s);
    }) << true << 0 << 1;
    QTest::newRow("only the gender")
        << full << Edit([](ProfilePageModel& m) { m.setPersonalText(u"gender"_s, u"female"_s); })
        << true << 0 << 1;
    QTest::newRow("only the bio") << full
                                  << Edit([](ProfilePageModel& m) { m.setBio(u"Hello there"_s); })
                                  << true << 1 << 0;
    // Changes on both sides give one request for each, and the first name is sent without the
    // spaces around it.
    QTest::newRow("both") << full << Edit([](ProfilePageModel& m) {
      m.setFirst(u" Sarah "_s);
      m.setPersonalText(u"gender"_s, u"female"_s);
    }) << true << 1 << 1;
  }
  void profileChanged()
  {
    using Edit = std::function<void(ProfilePageModel&)>;
    QFETCH(QJsonObject, me);
    QFETCH(Edit, edit);
    QFETCH(bool, canSave);
    QFETCH(int, patches);
    QFETCH(int, puts);
    auto w = window();
    AccountWorld account(w->server, me);
    account.personal = QJsonObject{{"birth_date", ""}, {"gender", ""}};
    // The session gets the same record the server has, before the page attaches. Otherwise the
    // page would compare its fields with a different profile and could report a change nobody
    // made.
    w->scope.read(sessionProvider).updateProfile(Profile::fromJson(me));
    ProfilePageModel page;
    page.attach(w->scope);
    // Edits to the personal details count only once these have been read, so the edit below must
    // not come earlier.
    QVERIFY(w->waitUntil([&] { return page.personalLoaded(); }));
    QCOMPARE(page.first(), me.value("first_name").toString().isEmpty()
                               ? me.value("display_name").toString()
                               : me.value("first_name").toString());
    QVERIFY(!page.canSave());
    edit(page);
    QCOMPARE(page.canSave(), canSave);
    page.submit(); // Enter saves only when Save could be pressed
    if (canSave)
      QVERIFY(w->waitUntil([&] { return w->scope.read(toastsProvider).message() == u"Saved"; }));
    else
      QTest::qWait(50);
    // Counted over the whole test, so a second request sent after the save would be found as well.
    QCOMPARE(sent(*w, "PATCH", u"/me"_s), patches);
    QCOMPARE(sent(*w, "PUT", u"/me/personal"_s), puts);
    // Holds for every row: either nothing was changed, or the saved values have become the ones
    // the page compares with.
    QVERIFY(!page.canSave()); // what was saved is what is stored now
    if (patches) {
      const QJsonObject body = w->server.requestsTo("PATCH", u"/api/v1/me"_s).last().jsonObject();
      // A PATCH carries all four members, the first and last name, the email and the bio, even
      // when just one of them was changed.
      QCOMPARE(body.keys().size(), 4);
      QCOMPARE(body.value("first_name").toString(), page.first().trimmed());
    }
  }

  // The PATCH keeps its members in order and trimmed; an empty first name is refused first.
  void profileSaveBody()
  {
    auto w = window();
    AccountWorld account(w->server, meRecord());
    ProfilePageModel page;
    page.attach(w->scope);
    page.setFirst(u"  "_s);
    // Refused on the spot, before anything is sent, which is why the toast can be read without
    // waiting.
    page.save();
    QCOMPARE(w->scope.read(toastsProvider).message(), u"First name cannot be empty"_s);
    page.setFirst(u" Sarah "_s);
    page.setEmail(u" s@example.org "_s);
    page.save();
    QVERIFY(w->waitUntil([&] { return !page.saving(); }));
    const TestRequest patch = w->server.requestsTo("PATCH", u"/api/v1/me"_s).last();
    // The bytes are compared and not the parsed object, since QJsonObject sorts its keys and would
    // hide their order. This order, with the last name before the email, is not alphabetical, so
    // the body has to be put together in a way that keeps it.
    QCOMPARE(
        patch.body,
        QByteArray(R"({"first_name":"Sarah","last_name":"","email":"s@example.org","bio":""})"));
    QCOMPARE(w->scope.read(sessionProvider).session()->profile.firstName, u"Sarah"_s);
    // Trimming applies to what is sent and stored. Rewriting the field would change the text under
    // the cursor of the person typing.
    QCOMPARE(page.first(), u" Sarah "_s); // the field keeps what was typed
  }

  // Failures of the save: the server's email refusal, a PUT that fails after the PATCH went
  // through (the profile stays saved), a failed load of the personal details (their rows off,
  // only the PATCH).
  void profileSaveFailures()
  {
    auto w = window();
    AccountWorld account(w->server, meRecord());
    account.personal = QJsonObject{{"birth_date", "1990-04-02"}, {"gender", "female"}};
    ProfilePageModel page;
    page.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return page.personalLoaded(); }));
    QCOMPARE(page.birthDate(), u"1990-04-02"_s);

    // The page itself does not judge the address. It is sent, the server refuses it, and Save
    // stays on so that it can be corrected.
    page.setEmail(u"not an address"_s);
    page.save();
    QVERIFY(w->waitUntil([&] { return !page.saving(); }));
    QCOMPARE(w->scope.read(toastsProvider).message(), u"This email address is not right"_s);
    QVERIFY(page.canSave());

    page.setEmail(u"sara@example.org"_s);
    page.setPersonalText(u"gender"_s, u"male"_s);
    // Prepares a failure for the next PUT alone. The PATCH sent in the same save goes through, so
    // the save ends half done.
    account.failNext("PUT", u"/me/personal"_s, 500);
    page.save();
    QVERIFY(w->waitUntil([&] { return !page.saving(); }));
    QCOMPARE(w->scope.read(toastsProvider).message(), u"Something went wrong"_s);
    QCOMPARE(w->scope.read(sessionProvider).session()->profile.email, u"sara@example.org"_s);
    // The two halves are tracked apart: the profile counts as saved, the personal details are
    // still waiting. Save stays on because of the second half.
    QVERIFY(!page.profileChanged());
    QVERIFY(page.personalChanged());
    QVERIFY(page.canSave());
    page.save();
    QVERIFY(w->waitUntil([&] { return !page.saving(); }));
    QCOMPARE(w->scope.read(toastsProvider).message(), u"Saved"_s);
    QCOMPARE(account.personal.toObject().value("gender").toString(), u"male"_s);
    // Two in all: the one refused for its email and the one that went through. Had the last save
    // sent the profile again, there would be three.
    QCOMPARE(sent(*w, "PATCH", u"/me"_s), 2); // the second save sent only the details

    // The details do not load: their rows stay off and never count.
    account.failNext("GET", u"/me/personal"_s, 500);
    // A second page on the same account, which reads the personal details anew and meets the
    // prepared failure.
    ProfilePageModel other;
    other.attach(w->scope);
    QVERIFY(w->server.waitUntil([&] { return sent(*w, "GET", u"/me/personal"_s) == 2; }, 5000));
    QTest::qWait(50);
    QVERIFY(!other.personalLoaded());
    // An edit made while the details were never read must not be taken up. Sending it would
    // replace the stored details with a record the page has never seen in full.
    other.setPersonalText(u"gender"_s, u"female"_s);
    QVERIFY(!other.personalChanged());
    other.setBio(u"Runner"_s);
    other.save();
    QVERIFY(w->waitUntil([&] { return !other.saving(); }));
    // Still the failed and the repeated one from the first page. The second page added a PATCH and
    // no PUT.
    QCOMPARE(sent(*w, "PUT", u"/me/personal"_s), 2);
    QCOMPARE(sent(*w, "PATCH", u"/me"_s), 3);
  }

  // A reply that is no user record saves nothing and says so; the page stays usable.
  void profileMistypedReply()
  {
    auto w = window();
    AccountWorld account(w->server, meRecord());
    // Only the next PATCH gets this answer: a success by its status, but with a number where the
    // first name should be a text. The page has to look at the content and not trust the status.
    w->server.once(
        "PATCH", u"/api/v1/me"_s,
        TestResponse::json(200, QJsonObject{{"id", SignedInWindow::kMe}, {"first_name", 5}}));
    ProfilePageModel page;
    page.attach(w->scope);
    page.setBio(u"Runner"_s);
    page.save();
    QVERIFY(w->waitUntil([&] { return !page.saving(); }));
    QCOMPARE(w->scope.read(toastsProvider).message(), u"Something went wrong"_s);
    QCOMPARE(w->scope.read(sessionProvider).session()->profile.firstName, QString());
    // The change is still there and can be sent again, as nothing of the reply was taken over.
    QVERIFY(page.canSave());
  }

  // The personal details go back whole, each member as it came: a number stays a number,
  // members the page does not show stay too.
  void personalRoundTrip_data()
  {
    // `stored` is what the server holds, `loaded` whether the page may accept it. Anything but an
    // object has to leave the details switched off.
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("a number and a member of its own")
        << QJsonValue(QJsonObject{{"birth_date", ""}, {"height_cm", 172}, {"note", "x"}}) << true;
    QTest::newRow("not an object") << QJsonValue(QJsonArray{1, 2}) << false;
    QTest::newRow("a text") << QJsonValue(u"hello"_s) << false;
  }
  void personalRoundTrip()
  {
    QFETCH(QJsonValue, stored);
    QFETCH(bool, loaded);
    auto w = window();
    AccountWorld account(w->server, meRecord());
    account.personal = stored;
    ProfilePageModel page;
    page.attach(w->scope);
    QVERIFY(w->server.waitUntil([&] { return sent(*w, "GET", u"/me/personal"_s) == 1; }, 5000));
    // For a value that must not load there is no state to wait for, so the condition is true at
    // once. The short wait after it gives a wrong loading time to happen.
    QVERIFY(w->waitUntil([&] { return page.personalLoaded() || !loaded; }));
    QTest::qWait(20);
    QCOMPARE(page.personalLoaded(), loaded);
    if (!loaded)
      return;
    page.setPersonalText(u"birth_date"_s, u"1990-04-02"_s);
    page.save();
    QVERIFY(w->waitUntil([&] { return !page.saving(); }));
    // What is expected is the original record with one member replaced: "height_cm" and "note"
    // have to come back although no field of the page shows them.
    QJsonObject expected = stored.toObject();
    expected.insert("birth_date", "1990-04-02");
    QCOMPARE(account.personal.toObject(), expected);
    // A number turned into a text on the way would still look right in a printout, so its type is
    // checked apart.
    QVERIFY(account.personal.toObject().value("height_cm").isDouble());
  }

  // The photo: no viewer and "Edit" alone without one; a dismissed pick or preview sends
  // nothing; a confirmed one is uploaded; Remove goes at once; a failed upload or removal says
  // nothing and keeps the old photo.
  void profilePhoto()
  {
    auto w = window();
    AccountWorld account(w->server, meRecord());
    // The scope takes ownership through the unique_ptr on the next line. The raw pointer is kept
    // to steer the picker and stays valid as long as the scope holds it.
    auto* picker = new OnePicture;
    w->scope.override(filePickerProvider, std::unique_ptr<FilePicker>(picker));
    ProfilePageModel page;
    page.attach(w->scope);
    QVERIFY(!page.hasPhoto());
    QCOMPARE(page.avatarUrl(), QString());
    QCOMPARE(page.photoMenu(), QStringList{u"edit"_s});
    // Without a photo this has to send nothing; the count of DELETE requests further down would
    // show it.
    page.removePhoto(); // nothing to remove
    page.editPhoto();   // dismissed
    QVERIFY(w->waitUntil([&] { return picker->asked == 1; }));
    QTest::qWait(50);
    QCOMPARE(page.pendingPhoto(), QString());

    // From here on the picker answers with a real file. Each editPhoto() asks it again, so the
    // four picks made so far and below, with this file or without, add up in `asked`.
    picker->picture = QUrl::fromLocalFile(pictureFile(*w));
    page.editPhoto();
    QVERIFY(w->waitUntil([&] { return !page.pendingPhoto().isEmpty(); }));
    // The preview is carried as a data URL, made on this side, so nothing has been uploaded while
    // the person is still deciding.
    QVERIFY(page.pendingPhoto().startsWith(u"data:image/png;base64,"));
    page.cancelPhoto();
    QCOMPARE(page.pendingPhoto(), QString());
    QTest::qWait(50);
    // One sum covers three cases: a removal with no photo, a dismissed pick and a cancelled
    // preview.
    QCOMPARE(sent(*w, "PUT", u"/me/avatar"_s) + sent(*w, "DELETE", u"/me/avatar"_s), 0);

    page.editPhoto();
    QVERIFY(w->waitUntil([&] { return !page.pendingPhoto().isEmpty(); }));
    page.confirmPhoto();
    QVERIFY(w->waitUntil([&] { return page.hasPhoto(); }));
    // The server names the uploaded file, and the page puts the server's base address in front of
    // the path it gets.
    QCOMPARE(page.avatarUrl(), w->base() + u"/media/avatars/1.png"_s);
    QCOMPARE(page.photoMenu(), (QStringList{u"edit"_s, u"remove"_s}));
    QCOMPARE(account.avatars.size(), 1);

    // Refused: nothing said, the photo stays.
    w->scope.read(toastsProvider).hide();
    // The last message can still be read after hiding, so it is remembered here. At the end the
    // text has to be the same and the toast still hidden, which together show that nothing was
    // said.
    const QString before = w->scope.read(toastsProvider).message();
    account.failNext("PUT", u"/me/avatar"_s, 500);
    page.editPhoto();
    QVERIFY(w->waitUntil([&] { return !page.pendingPhoto().isEmpty(); }));
    page.confirmPhoto();
    // Two uploads were sent, one accepted and one refused. The refused one must leave the address
    // of the first in place.
    QVERIFY(w->server.waitUntil([&] { return sent(*w, "PUT", u"/me/avatar"_s) == 2; }, 5000));
    account.failNext("DELETE", u"/me/avatar"_s, 500);
    page.removePhoto();
    QVERIFY(w->server.waitUntil([&] { return sent(*w, "DELETE", u"/me/avatar"_s) == 1; }, 5000));
    QTest::qWait(50);
    QCOMPARE(page.avatarUrl(), w->base() + u"/media/avatars/1.png"_s);
    QCOMPARE(w->scope.read(toastsProvider).message(), before);
    QVERIFY(!w->scope.read(toastsProvider).visible());

    // A file that is no picture never reaches the preview.
    const QString notes = w->dir.filePath(u"notes.png"_s);
    QFile file(notes);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The name ends in .png, but the content is plain text, so a check of the ending alone would
    // let it through to the preview.
    file.write("just words");
    file.close();
    picker->picture = QUrl::fromLocalFile(notes);
    page.editPhoto();
    // The fifth pick: one dismissed, one cancelled, one uploaded, one refused, and this one.
    // Waiting for the count shows that the picker did answer before the empty preview is checked.
    QVERIFY(w->waitUntil([&] { return picker->asked == 5; }));
    QTest::qWait(100);
    QCOMPARE(page.pendingPhoto(), QString());

    page.removePhoto(); // at once, no question
    QVERIFY(w->waitUntil([&] { return !page.hasPhoto(); }));
    // The refused removal and this one; the very first call, without a photo, sent none.
    QCOMPARE(sent(*w, "DELETE", u"/me/avatar"_s), 2);
  }

  // The page closes when the account signs out.
  void profileClosesWithoutSession()
  {
    auto w = window();
    AccountWorld account(w->server, meRecord());
    ProfilePageModel page;
    // Connected before attach(), so that the zero below shows that attaching to a signed-in scope
    // does not close the page.
    QSignalSpy closed(&page, &ProfilePageModel::closed);
    page.attach(w->scope);
    QCOMPARE(closed.size(), 0);
    await(w->scope.read(sessionProvider).logout());
    // At least once is enough: the signal may come more than once while the session is taken
    // apart, and the test does not fix how often.
    QVERIFY(closed.size() >= 1);
    QCOMPARE(page.displayName(), QString());
  }

  // The password form: checked before anything goes, sent exactly as typed, each answer its toast.
  // ---- signed-in devices ----

  // This device's record without a system renews the tokens once (the renewal tells the server
  // the device's description) and reads the list again; a failed read or renewal is an empty
  // page.
  void sessionsLoad_data()
  {
    // `refreshes` and `reads` count the requests, and `others` the rows left besides this device.
    // A value of 0 for the latter stands for a page that shows nothing at all, this device
    // included.
    QTest::addColumn<bool>("withSystem");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("refreshes");
    QTest::addColumn<int>("reads");
    QTest::addColumn<int>("others");
    QTest::newRow("current with a system") << true << QString() << 0 << 1 << 2;
    QTest::newRow("current without one") << false << QString() << 1 << 2 << 2;
    // The first read did succeed here. Even so the page ends empty, since the renewal that had to
    // follow it failed, and no second read is made.
    QTest::newRow("failed renewal") << false << u"refresh"_s << 1 << 1 << 0;
    QTest::newRow("failed read") << true << u"list"_s << 0 << 1 << 0;
    QTest::newRow("a list that is no list") << true << u"shape"_s << 0 << 1 << 0;
  }
  void sessionsLoad()
  {
    QFETCH(bool, withSystem);
    QFETCH(QString, failure);
    QFETCH(int, refreshes);
    QFETCH(int, reads);
    QFETCH(int, others);
    auto w = window();
    AccountWorld account(w->server, meRecord());
    account.serveRefresh();
    QJsonObject mine{{"id", "me"}, {"current", true}, {"os", "Linux"}};
    // This one member decides whether the tokens are renewed, so it is the only difference between
    // the records of the first two rows.
    if (withSystem)
      mine.insert("system", "Debian GNU/Linux 12.11");
    account.sessions = {mine, device("p", "2026-01-02T10:00:00Z", "ios"),
                        device("w", "2026-03-02T10:00:00Z", "web")};
    // One failure at most is prepared per row. The "shape" case is a success by its status whose
    // "sessions" is a number instead of a list.
    if (failure == u"refresh")
      account.failNext("POST", u"/auth/refresh"_s, 500);
    else if (failure == u"list")
      account.failNext("GET", u"/auth/sessions"_s, 500);
    else if (failure == u"shape")
      w->server.replyJson("GET", u"/api/v1/auth/sessions"_s, 200, QJsonObject{{"sessions", 1}});
    SessionsModel page;
    page.attach(w->scope);
    QVERIFY(!page.loaded());
    QVERIFY(w->waitUntil([&] { return page.loaded(); }));
    QCOMPARE(sent(*w, "POST", u"/auth/refresh"_s), refreshes);
    QCOMPARE(sent(*w, "GET", u"/auth/sessions"_s), reads);
    QCOMPARE(page.hasCurrent(), others > 0);
    QCOMPARE(page.others()->count(), others);
    QVERIFY(page.error().isEmpty()); // an empty page, not an error
    // A renewal that worked must have carried this device's description, or the second read would
    // find the system missing again.
    if (refreshes == 1 && failure.isEmpty()) {
      const QJsonObject body = account.refreshes.constLast();
      QCOMPARE(body.value("os").toString(), platformName());
      QCOMPARE(body.value("app_version").toString(), appVersion());
    }
    if (others == 2) {
      // Newest first; this device's row says it is online.
      QCOMPARE(page.others()->rows().at(0).key, u"w"_s);
      QCOMPARE(page.others()->rows().at(1).key, u"p"_s);
      QCOMPARE(page.currentRow().value(u"trailing"_s).toString(), u"Online"_s);
      QVERIFY(!page.others()->rows().at(0).trailing.isEmpty());
    }
  }

  // An id holding "/" stays one segment of the address; a failed end shows nothing and keeps
  // the list.
  void sessionsEnd_data()
  {
    QTest::addColumn<bool>("fails");
    QTest::newRow("ended") << false;
    QTest::newRow("refused") << true;
  }
  void sessionsEnd()
  {
    QFETCH(bool, fails);
    auto w = window();
    AccountWorld account(w->server, meRecord());
    // The id contains a slash on purpose. Put into the address as it is, it would add a segment,
    // and the route for a single id would not match.
    account.sessions = {QJsonObject{{"id", "me"}, {"current", true}, {"system", "Linux"}},
                        device("a/b", "2026-01-02T10:00:00Z", "android")};
    if (fails)
      account.failNext("DELETE", u"/auth/sessions/<id>"_s, 500);
    SessionsModel page;
    page.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return page.loaded(); }));
    QCOMPARE(page.others()->count(), 1);
    page.end(u"a/b"_s);
    // The path is compared in its decoded form, in which an escaped slash reads like a plain one.
    // That is why the route's parameter is checked below: only there does the whole id show up as
    // one piece.
    QVERIFY(w->waitUntil([&] { return sent(*w, "DELETE", u"/auth/sessions/a/b"_s) == 1; }));
    const TestRequest del = w->server.requestsTo("DELETE", u"/api/v1/auth/sessions/a/b"_s).first();
    if (!fails)
      QCOMPARE(del.params.value(u"id"_s), u"a/b"_s); // one segment: /auth/sessions/a%2Fb
    if (fails) {
      QTest::qWait(50);
      // One read, the one at the start: after a refusal the list is neither read again nor
      // changed.
      QCOMPARE(sent(*w, "GET", u"/auth/sessions"_s), 1);
      QCOMPARE(page.others()->count(), 1);
      QCOMPARE(w->scope.read(toastsProvider).message(), QString());
      QVERIFY(page.error().isEmpty());
    } else {
      QVERIFY(w->waitUntil([&] { return page.others()->count() == 0; }));
      // After a success the list is read again rather than just losing the row, so the page shows
      // what the server now holds.
      QCOMPARE(sent(*w, "GET", u"/auth/sessions"_s), 2);
      QCOMPARE(account.sessions.size(), 1);
    }
    // This device is never ended from here.
    page.end(u"current"_s);
    QTest::qWait(20);
    // The page names this device "current" while the server knows it as "me". Neither name may
    // lead to a DELETE from this page.
    QCOMPARE(sent(*w, "DELETE", u"/auth/sessions/me"_s), 0);
  }

  // Ending all others goes one by one in the order shown, skips a refusal, then reads once.
  void sessionsEndOthers()
  {
    auto w = window();
    AccountWorld account(w->server, meRecord());
    // The records come in a mixed order. Sorted by last activity the others are x (April 2026), y
    // (February 2026) and z (November 2025), and that is the order in which they have to be ended.
    account.sessions = {device("z", "2025-11-01T10:00:00Z", "web"),
                        QJsonObject{{"id", "me"}, {"current", true}, {"system", "Linux"}},
                        device("x", "2026-04-01T10:00:00Z", "ios"),
                        device("y", "2026-02-01T10:00:00Z", "android")};
    // Makes the one in the middle fail, which shows that the run goes on to "z" instead of
    // stopping at "y".
    account.failNext("DELETE", u"/auth/sessions/y"_s, 500);
    SessionsModel page;
    page.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return page.loaded(); }));
    page.endOthers();
    // Set before the first answer comes, so the page can block a second start while the run is
    // going on.
    QVERIFY(page.endingOthers());
    QVERIFY(w->waitUntil([&] { return !page.endingOthers() && page.others()->count() == 1; }));
    QStringList ended;
    for (const TestRequest& r : w->server.requests()) {
      // The path splits at the slashes into an empty part, "api", "v1", "auth", "sessions" and the
      // id, so the part with index 5 is the id.
      if (r.method == "DELETE")
        ended << r.path.section(u'/', 5);
    }
    QCOMPARE(ended, (QStringList{u"x"_s, u"y"_s, u"z"_s}));
    // The read at the start and one after the whole run, not one after each device.
    QCOMPARE(sent(*w, "GET", u"/auth/sessions"_s), 2);
    QCOMPARE(page.others()->rows().first().key, u"y"_s);
    QVERIFY(page.hasCurrent());
  }

  // The details sheet's head: "This device" for this one, else the platform.
  void sessionDetails()
  {
    auto w = window(u"fa"_s);
    AccountWorld account(w->server, meRecord());
    account.sessions = {QJsonObject{{"id", "me"}, {"current", true}, {"system", "Linux"}},
                        QJsonObject{{"id", "web1"},
                                    {"device_name", "Web"},
                                    {"os", "web"},
                                    {"browser", "Firefox"},
                                    {"system", "Windows 11"}}};
    SessionsModel page;
    page.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return page.loaded(); }));
    const QVariantMap mine = page.details(u"current"_s);
    QCOMPARE(mine.value(u"subtitle"_s).toString(), u"این دستگاه"_s);
    QVERIFY(mine.value(u"current"_s).toBool());
    const QVariantMap web = page.details(u"web1"_s);
    // The two invisible characters isolate the text, which keeps "Firefox, Windows 11" in its
    // left-to-right order inside a Persian line.
    QCOMPARE(web.value(u"title"_s).toString(), u"\u2066Firefox, Windows 11\u2069"_s);
    QCOMPARE(web.value(u"subtitle"_s).toString(), u"Web"_s);
    QStringList keys;
    for (const QVariant& row : web.value(u"rows"_s).toList())
      keys << row.toMap().value(u"key"_s).toString();
    // The device's name is the same word as the platform in the line above, so a row for it would
    // say nothing new and is left out.
    QCOMPARE(keys, (QStringList{u"system"_s, u"browser"_s})); // no "Web" device row
    // An id that is not in the list, for instance one that has just been ended, gives an empty map
    // and no error.
    QVERIFY(page.details(u"nobody"_s).isEmpty());
  }

  // On screen: a row opens its sheet, whose "End session" ends it; "End all other sessions"
  // asks first.
  void sessionsOnScreen()
  {
    auto w = window();
    AccountWorld account(w->server, meRecord());
    account.sessions = demoSessions(w->clock->now());
    HostOnScreen shown(*w, {700, 1000}, "SessionsPage {}", "import Quorel.Features.Settings");
    QQuickItem* pageItem = nullptr;
    QVERIFY(w->waitUntil([&] { return (pageItem = shown.item(u"sessionsPage"_s)) != nullptr; }));
    // The page's own model is fetched through its property. Waiting for its state is steadier than
    // waiting for what the page draws from it.
    auto* vm = pageItem->property("model").value<SessionsModel*>();
    QVERIFY(w->waitUntil([&] { return vm->loaded(); }));
    QVERIFY(w->waitUntil([&] { return shown.item(u"session-pixel"_s) != nullptr; }));
    const int depth = w->navigator().depth();
    tap(shown, shown.item(u"session-pixel"_s));
    QVERIFY(w->waitUntil([&] { return w->navigator().depth() == depth + 1; }));
    QCOMPARE(w->navigator().top()->kind(), NavRoute::Kind::Sheet);
    QVERIFY(w->waitUntil([&] { return shown.item(u"session-end"_s) != nullptr; }));
    QVERIFY(shown.item(u"session-detail-device"_s));
    (void)shown.shot(); // the sheet has slid in
    tap(shown, shown.item(u"session-end"_s));
    QVERIFY(w->waitUntil([&] { return sent(*w, "DELETE", u"/auth/sessions/pixel"_s) == 1; }));
    // Three others at the start, so two are left once the list has been read again. The sheet
    // closes by itself after that.
    QVERIFY(w->waitUntil([&] { return vm->others()->count() == 2; }));
    QVERIFY(w->waitUntil([&] { return shown.item(u"sessionDetails"_s) == nullptr; }));

    // While the sheet is still leaving, a press may not reach the page, so the tap is repeated
    // until the dialog's route is there.
    QVERIFY(w->waitUntil([&] {
      tap(shown, shown.item(u"sessions-end-others"_s));
      return w->navigator().depth() == depth + 1;
    }));
    NavRoute* dialog = w->navigator().top();
    QCOMPARE(dialog->kind(), NavRoute::Kind::Dialog);
    QCOMPARE(dialog->value(u"message"_s).toString(), u"Sign out of every other device?"_s);
    dialog->close(false);
    QVERIFY(w->waitUntil([&] { return w->navigator().depth() == depth; }));
    QTest::qWait(20);
    // The newest request is still a read. After the dialog was declined a DELETE would stand here
    // instead.
    QCOMPARE(w->server.requests().constLast().method, QByteArray("GET"));
    // Calls the page's own function for the question, so the second round does not depend on where
    // the button is at that moment.
    QMetaObject::invokeMethod(pageItem, "askEndOthers");
    QVERIFY(w->waitUntil([&] { return w->navigator().depth() == depth + 1; }));
    w->navigator().top()->close(true);
    QVERIFY(w->waitUntil([&] { return vm->others()->count() == 0 && !vm->endingOthers(); }));
    // With no other device left there is nothing to end, and the button goes away.
    QVERIFY(w->waitUntil([&] { return shown.item(u"sessions-end-others"_s) == nullptr; }));
  }

  // The devices page and a device's sheet, the two-step setup, the reply bot's search and its
  // connected bot, and the badges page: 700 and 1200 pixels, both languages, light and dark.
  void securityScreenshots()
  {
    // Collects the shots by the name of the screen. Each name ends with eight of them: two themes,
    // two languages and two widths.
    QHash<QString, QList<QImage>> sheets;
    for (ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
      for (const QString& language : {u"en"_s, u"fa"_s}) {
        for (int width : {700, 1200}) {
          const QString suffix = u"%1_%2_%3"_s.arg(language).arg(width).arg(
              theme == ThemeChoice::dark ? u"dark"_s : u"light"_s);
          // Saves the shot at its true size under a name of its own and adds a copy stretched to
          // 1200 pixels to the sheet. The height is given, as the screens differ in it.
          const auto keep = [&](QImage shot, const QString& name, int height) {
            keepScreenshot(shot, u"settings_%1_"_s.arg(name) + suffix);
            sheets[name] << shot.scaled(1200, height);
          };
          {
            // Each block builds its own window and account, so a sheet or a setup left open in one
            // does not appear in the next picture.
            auto w = window(language, theme);
            AccountWorld account(w->server, meRecord());
            account.sessions = demoSessions(w->clock->now());
            HostOnScreen shown(*w, {width, 900}, "SessionsPage {}",
                               "import Quorel.Features.Settings");
            QVERIFY(w->waitUntil([&] { return shown.item(u"session-pixel"_s) != nullptr; }));
            keep(shown.shot(), u"sessions"_s, 900);
            tap(shown, shown.item(u"session-pixel"_s));
            QVERIFY(w->waitUntil([&] { return shown.item(u"session-end"_s) != nullptr; }));
            keep(shown.shot(), u"session_sheet"_s, 900);
          }
          {
            auto w = window(language, theme);
            AccountWorld account(w->server, meRecord());
            HostOnScreen shown(*w, {width, 1000}, "TwoStepPage {}",
                               "import Quorel.Features.Settings");
            QQuickItem* pageItem = nullptr;
            QVERIFY(
                w->waitUntil([&] { return (pageItem = shown.item(u"twoStepPage"_s)) != nullptr; }));
            auto* vm = pageItem->property("model").value<TwoStepModel*>();
            QVERIFY(w->waitUntil([&] { return vm->loaded(); }));
            keep(shown.shot(), u"twostep_off"_s, 1000);
            vm->turnOn();
            QVERIFY(w->waitUntil([&] { return vm->settingUp(); }));
            const QImage setup = shown.shot();
            // Reads the address back out of the picture itself, so the code is shown to be
            // readable in each theme, language and width and not just in one of them.
            QCOMPARE(readQr(setup), QStringList{vm->uri()});
            keep(setup, u"twostep_setup"_s, 1000);
          }
          {
            auto w = window(language, theme);
            AccountWorld account(w->server, meRecord());
            DirectoryWorld directory(w->world);
            addDirectoryBots(directory);
            HostOnScreen shown(*w, {width, 900}, "BusinessBotPage {}",
                               "import Quorel.Features.Settings");
            // Bot 72 is the last in the directory, so once its row is there the results are
            // complete.
            QVERIFY(w->waitUntil([&] { return shown.item(u"replybot-result-72"_s) != nullptr; }));
            keep(shown.shot(), u"replybot_search"_s, 900);
          }
          {
            auto w = window(language, theme);
            AccountWorld account(w->server, meRecord());
            account.businessBot =
                QJsonObject{{"id", 72}, {"name", "Shop"}, {"username", "shop_bot"}};
            HostOnScreen shown(*w, {width, 900}, "BusinessBotPage {}",
                               "import Quorel.Features.Settings");
            QVERIFY(w->waitUntil([&] { return shown.item(u"replybot-bot"_s) != nullptr; }));
            keep(shown.shot(), u"replybot_connected"_s, 900);
          }
          {
            auto w = window(language, theme);
            HostOnScreen shown(*w, {width, 900}, "VerificationPage {}",
                               "import Quorel.Features.Settings");
            QVERIFY(w->waitUntil([&] { return shown.item(u"verificationPage"_s) != nullptr; }));
            keep(shown.shot(), u"verification"_s, 900);
          }
        }
      }
    }
    // The hash has no fixed order, which does not matter here: each sheet goes to a file named
    // after its key.
    for (auto it = sheets.cbegin(); it != sheets.cend(); ++it)
      keepSheet(it.value(), 4, u"settings_%1_sheet"_s.arg(it.key()));
  }

  // ---- two-step verification ----

  // The world's code checker against RFC 6238's SHA-1 vectors (their last six digits).
  void totpChecker_data()
  {
    // The time is in seconds and counts in steps of 30. 1111111109 lies in step 37037036 and
    // 1111111111 in step 37037037, so two seconds apart the codes differ. The last row needs more
    // than 32 bits.
    QTest::addColumn<qint64>("time");
    QTest::addColumn<QString>("code");
    QTest::newRow("59") << qint64(59) << u"287082"_s;
    QTest::newRow("1111111109") << qint64(1111111109) << u"081804"_s;
    QTest::newRow("1111111111") << qint64(1111111111) << u"050471"_s;
    QTest::newRow("1234567890") << qint64(1234567890) << u"005924"_s;
    QTest::newRow("2000000000") << qint64(2000000000) << u"279037"_s;
    QTest::newRow("20000000000") << qint64(20000000000) << u"353130"_s;
  }
  void totpChecker()
  {
    QFETCH(qint64, time);
    QFETCH(QString, code);
    // Twenty bytes are 160 bits, which makes exactly 32 base32 characters of 5 bits each, with no
    // padding. Reading back has to accept small letters as well.
    const QByteArray key = "12345678901234567890";
    QCOMPARE(AccountWorld::totpCode(key, time), code);
    QCOMPARE(AccountWorld::base32(key), u"GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ"_s);
    QCOMPARE(AccountWorld::fromBase32(u"gezdgnbvgy3tqojqgezdgnbvgy3tqojq"_s), key);
  }

  // Only a JSON true reads as on; a failed read keeps the spinner and can be tried again.
  void twoStepRead_data()
  {
    // Undefined stands for a member that is missing altogether; twoStepRead() leaves it out of the
    // record then. The others put a value of the wrong type in its place.
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("on");
    QTest::newRow("true") << QJsonValue(true) << true;
    QTest::newRow("false") << QJsonValue(false) << false;
    QTest::newRow("text") << QJsonValue(u"true"_s) << false;
    QTest::newRow("number") << QJsonValue(1) << false;
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false;
    QTest::newRow("record") << QJsonValue(QJsonObject{{"on", true}}) << false;
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false;
  }
  void twoStepRead()
  {
    QFETCH(QJsonValue, value);
    QFETCH(bool, on);
    auto w = window();
    AccountWorld account(w->server, meRecord());
    account.account = QJsonObject{};
    if (!value.isUndefined())
      account.account.insert("totp_enabled", value);
    // Just the first read fails. The page reports it without pretending to know whether the
    // feature is off, and load() then tries again against a server that answers.
    account.failNext("GET", u"/me/account"_s, 500);
    TwoStepModel page;
    page.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return page.readFailed(); }));
    QVERIFY(!page.loaded());
    page.load();
    QVERIFY(w->waitUntil([&] { return page.loaded(); }));
    QVERIFY(!page.readFailed());
    QCOMPARE(page.enabled(), on);
    QVERIFY(!page.settingUp());
  }

  // Off -> setting up -> (a wrong code keeps the setup) -> on -> (a wrong code stays on) -> off.
  void twoStepTurnsOnAndOff()
  {
    auto w = window();
    AccountWorld account(w->server, meRecord());
    // The server's side checks codes against the window's clock. With two different clocks the
    // code made here could belong to another 30-second step and be refused.
    account.now = [&w] { return w->clock->now(); };
    TwoStepModel page;
    QSignalSpy cleared(&page, &TwoStepModel::codeCleared);
    page.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return page.loaded(); }));
    QVERIFY(!page.enabled());
    page.turnOn();
    // Set before the answer comes, so a second press in the meantime can be kept out.
    QVERIFY(page.busy());
    QVERIFY(w->waitUntil([&] { return page.settingUp(); }));
    // The server keeps the new key apart, as pending, until a code has proved that the person has
    // it. Until then the feature is not on.
    QCOMPARE(page.secret(), AccountWorld::base32(account.pendingKey));
    QVERIFY(page.uri().startsWith(u"otpauth://totp/Quorel:sara?secret="_s + page.secret()));
    const auto now = [&] { return w->clock->now().toSecsSinceEpoch(); };
    // Changes the first digit alone: 287082 becomes 187082, and 187082 becomes 287082. The result
    // differs from the right code in every case and still has six digits.
    const auto wrong = [](const QString& right) {
      QString code = right;
      code[0] = right[0] == u'1' ? u'2' : u'1';
      return code;
    };
    // The code field is cleared after each answer, right or wrong, so the number of clearings
    // tells which answer has come.
    const auto answered = [&](qsizetype n) {
      return w->waitUntil([&] { return cleared.size() == n && !page.busy(); });
    };

    // Refused before anything is sent: the page is not busy, and the counts at the end do not
    // include it.
    page.submit(u"12345"_s); // five digits send nothing
    QCOMPARE(page.busy(), false);
    page.submit(wrong(AccountWorld::totpCode(account.pendingKey, now())));
    QVERIFY(answered(1));
    QCOMPARE(w->scope.read(toastsProvider).message(), u"The code is not right"_s);
    QVERIFY(page.settingUp());
    QVERIFY(!page.enabled());
    const QString secret = page.secret();

    // The same setup is still valid after the wrong code, so a right one for the same key now
    // turns the feature on.
    page.submit(AccountWorld::totpCode(account.pendingKey, now()));
    QVERIFY(answered(2));
    QCOMPARE(w->scope.read(toastsProvider).message(), u"Two-step verification is on"_s);
    QVERIFY(page.enabled());
    QVERIFY(!page.settingUp());
    // The key is shown just during the setup; once the feature is on, the page must not hold it
    // any longer.
    QVERIFY(page.secret().isEmpty() && page.uri().isEmpty());
    QCOMPARE(account.account.value("totp_enabled"), QJsonValue(true));
    QCOMPARE(AccountWorld::base32(account.totpKey), secret);

    // From here on the codes are made with the key in force and go to the address that turns the
    // feature off. A wrong one has to leave it on.
    page.submit(wrong(AccountWorld::totpCode(account.totpKey, now())));
    QVERIFY(answered(3));
    QCOMPARE(w->scope.read(toastsProvider).message(), u"The code is not right"_s);
    QVERIFY(page.enabled());
    page.submit(AccountWorld::totpCode(account.totpKey, now()));
    QVERIFY(answered(4));
    QCOMPARE(w->scope.read(toastsProvider).message(), u"Two-step verification is off"_s);
    QVERIFY(!page.enabled());
    QCOMPARE(account.account.value("totp_enabled"), QJsonValue(false));
    // One wrong and one right code for each direction.
    QCOMPARE(sent(*w, "POST", u"/me/totp/enable"_s), 2);
    QCOMPARE(sent(*w, "POST", u"/me/totp/disable"_s), 2);
  }

  // A code that gets no answer is not called wrong; a setup reply without a key starts nothing.
  void twoStepFailures()
  {
    auto w = window();
    AccountWorld account(w->server, meRecord());
    TwoStepModel page;
    page.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return page.loaded(); }));
    // The key is a number instead of a text. There is an address, but without a usable key the
    // page must not enter the setup.
    w->server.replyJson("POST", u"/api/v1/me/totp/setup"_s, 200,
                        QJsonObject{{"secret", 5}, {"uri", "otpauth://totp/x"}});
    page.turnOn();
    QVERIFY(w->waitUntil([&] { return !page.busy(); }));
    QCOMPARE(w->scope.read(toastsProvider).message(), u"Something went wrong"_s);
    QVERIFY(!page.settingUp());

    // The other way round: a key without an address is enough, since it can be typed in by hand.
    // The page has just no QR code to draw.
    w->server.replyJson("POST", u"/api/v1/me/totp/setup"_s, 200, QJsonObject{{"secret", "ABC"}});
    page.turnOn();
    QVERIFY(w->waitUntil([&] { return page.settingUp(); }));
    QCOMPARE(page.uri(), QString());

    // Empties the toast first, because the text expected below is the same as the one from the
    // failed setup and would otherwise be found at once.
    w->scope.read(toastsProvider).show(QString());
    // The connection is cut without an answer. Nobody has judged the code then, so the message has
    // to be the general one, and the setup stays open.
    w->server.reply("POST", u"/api/v1/me/totp/enable"_s, TestResponse::dropped());
    QSignalSpy cleared(&page, &TwoStepModel::codeCleared);
    page.submit(u"123456"_s);
    QVERIFY(w->waitUntil([&] { return cleared.size() == 1 && !page.busy(); }));
    QCOMPARE(w->scope.read(toastsProvider).message(), u"Something went wrong"_s);
    QVERIFY(page.settingUp());
  }

  // On screen: the drawn QR code reads back as the address; five digits typed send nothing, the
  // sixth sends; a wrong code empties the field and keeps the code and key; a right one
  // removes them.
  void twoStepOnScreen()
  {
    auto w = window();
    AccountWorld account(w->server, meRecord());
    account.now = [&w] { return w->clock->now(); };
    HostOnScreen shown(*w, {700, 1000}, "TwoStepPage {}", "import Quorel.Features.Settings");
    QQuickItem* pageItem = nullptr;
    QVERIFY(w->waitUntil([&] { return (pageItem = shown.item(u"twoStepPage"_s)) != nullptr; }));
    auto* vm = pageItem->property("model").value<TwoStepModel*>();
    QVERIFY(w->waitUntil([&] { return vm->loaded(); }));
    tap(shown, shown.item(u"twostep-turn-on"_s));
    QVERIFY(w->waitUntil([&] { return vm->settingUp(); }));
    QVERIFY(w->waitUntil([&] { return shown.item(u"twostep-qr"_s) != nullptr; }));
    // Goes through the rendered picture, so it covers the drawing and its contrast as well as the
    // text put into the code.
    QCOMPARE(readQr(shown.shot()), QStringList{vm->uri()});
    QCOMPARE(shown.item(u"twostep-secret"_s)->property("text").toString(), vm->secret());

    QQuickItem* field = shown.item(u"twostep-code"_s);
    QVERIFY(field);
    field->forceActiveFocus();
    const QString right =
        AccountWorld::totpCode(account.pendingKey, w->clock->now().toSecsSinceEpoch());
    // Replaces the first digit by 9, or by 0 if it is 9 already, so the code is surely another
    // one. The other five digits are kept.
    const QString wrong = (right[0] == u'9' ? u"0"_s : u"9"_s) + right.mid(1);
    // Five keys first and a wait, to show that nothing is sent early. The sixth key below sends
    // the code with no button pressed.
    typeDigits(shown.window, wrong.left(5));
    QTest::qWait(100);
    QCOMPARE(sent(*w, "POST", u"/me/totp/enable"_s), 0);
    typeDigits(shown.window, wrong.mid(5));
    QVERIFY(w->waitUntil([&] { return sent(*w, "POST", u"/me/totp/enable"_s) == 1; }));
    QVERIFY(w->waitUntil([&] { return !vm->busy(); }));
    QCOMPARE(field->property("text").toString(), QString());
    QVERIFY(shown.item(u"twostep-qr"_s) && shown.item(u"twostep-secret"_s));
    // Keys go to the focused item, so the focus is set again before the second code is typed.
    field->forceActiveFocus();
    typeDigits(shown.window, right);
    QVERIFY(w->waitUntil([&] { return vm->enabled(); }));
    QVERIFY(w->waitUntil([&] { return shown.item(u"twostep-qr"_s) == nullptr; }));
    QVERIFY(!shown.item(u"twostep-secret"_s));
    QCOMPARE(field->property("text").toString(), QString());
    // The line that says whether the feature is on has changed too, without the page being opened
    // again.
    QCOMPARE(shown.item(u"twostep-state"_s)->property("subtitle").toString(), u"On"_s);
  }

  // ---- verification badges ----

  void verificationBadges_data()
  {
    // `sentBadge` is what must be in the request. It differs from `badge` just for "none", which
    // goes out as an empty text.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<bool>("operatorAccount");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QString>("sentBadge");
    QTest::newRow("blue") << u"news_fa"_s << u"blue"_s << true << u"Badge saved"_s << u"blue"_s;
    QTest::newRow("gold, trimmed")
        << u"  news_fa "_s << u"gold"_s << true << u"Badge saved"_s << u"gold"_s;
    QTest::newRow("no badge") << u"news_fa"_s << u"none"_s << true << u"Badge saved"_s << QString();
    // The name is a possible one but belongs to nobody, so the request is made and the server's
    // answer gives the toast.
    QTest::newRow("unknown @ID") << u"nobody_here"_s << u"gray"_s << true << u"Not found"_s
                                 << u"gray"_s;
    QTest::newRow("not an operator")
        << u"news_fa"_s << u"blue"_s << false << u"Something went wrong"_s << u"blue"_s;
  }
  void verificationBadges()
  {
    QFETCH(QString, typed);
    QFETCH(QString, badge);
    QFETCH(bool, operatorAccount);
    QFETCH(QString, toast);
    QFETCH(QString, sentBadge);
    auto w = window();
    QJsonObject me = meRecord();
    // The flag is put on the server's record. The page lets anybody press Save here; it is the
    // server that refuses an account that is no operator.
    me.insert("is_admin", operatorAccount);
    AccountWorld account(w->server, me);
    // The account world files the badges under the name with an @ in front, while the request
    // carries the name without it.
    account.badges = {{u"@news_fa"_s, QString()}};
    VerificationModel page;
    page.attach(w->scope);
    QCOMPARE(page.badge(), u"blue"_s);
    page.setUsername(typed);
    page.setBadge(badge);
    // A value that is not among the choices is ignored, and the one set just before stays.
    page.setBadge(u"purple"_s); // not a choice
    QCOMPARE(page.badge(), badge);
    QVERIFY(page.canSave());
    page.save();
    // Save is off while the request runs, so the same badge is not sent twice.
    QVERIFY(!page.canSave()); // busy
    QVERIFY(w->waitUntil([&] { return !page.busy(); }));
    QCOMPARE(w->scope.read(toastsProvider).message(), toast);
    const QJsonObject body =
        w->server.requestsTo("PUT", u"/api/v1/admin/verify"_s).last().jsonObject();
    QCOMPARE(body, (QJsonObject{{"username", typed.trimmed()}, {"badge", sentBadge}}));
    if (toast == u"Badge saved")
      QCOMPARE(account.badges.value(u"@news_fa"_s), sentBadge);
    // The inputs stay for the next one.
    QCOMPARE(page.username(), typed);
    QCOMPARE(page.badge(), badge);
  }

  void verificationNeedsAnId_data()
  {
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << QString();
    QTest::newRow("spaces") << u"   "_s;
    QTest::newRow("tab and newline") << u"\t\n"_s;
  }
  void verificationNeedsAnId()
  {
    QFETCH(QString, typed);
    auto w = window();
    AccountWorld account(w->server, meRecord());
    VerificationModel page;
    page.attach(w->scope);
    page.setUsername(typed);
    QVERIFY(!page.canSave());
    // Called although Save is off, so the model has to refuse by itself and not rely on the button
    // being disabled.
    page.save();
    QTest::qWait(20);
    QCOMPARE(sent(*w, "PUT", u"/admin/verify"_s), 0);
  }

  // ---- the reply bot ----

  // Bots only, never BotFather, in the server's order; an empty query searches too, and the
  // first search runs after the first read even when it failed.
  void replyBotSearch_data()
  {
    // The failed read of the connected bot must not hold up the search, so both rows expect the
    // same results.
    QTest::addColumn<bool>("readFails");
    QTest::newRow("read") << false;
    QTest::newRow("failed read") << true;
  }
  void replyBotSearch()
  {
    QFETCH(bool, readFails);
    auto w = window();
    AccountWorld account(w->server, meRecord());
    DirectoryWorld directory(w->world);
    addDirectoryBots(directory);
    if (readFails)
      account.failNext("GET", u"/me/business-bot"_s, 500);
    BusinessBotModel page;
    page.attach(w->scope);
    // Both conditions together: the page has read the connected bot, whether that worked or not,
    // and the search that follows has brought rows.
    QVERIFY(w->waitUntil([&] { return page.loaded() && page.results()->count() > 0; }));
    QVERIFY(!page.hasBot());
    // The first search has an empty text, asks for bots only and allows up to 200 results, so the
    // list is filled before anything is typed.
    const TestRequest search = w->server.requestsTo("GET", u"/api/v1/directory/users"_s).first();
    QCOMPARE(search.query.queryItemValue(u"q"_s), QString());
    QCOMPARE(search.query.queryItemValue(u"bots"_s), u"1"_s);
    QCOMPARE(search.query.queryItemValue(u"limit"_s), u"200"_s);
    // The person is missing because the search is for bots, and BotFather because the page takes
    // it out. The other two keep the server's order.
    QCOMPARE(resultKeys(page), (QStringList{u"71"_s, u"72"_s}));
    QCOMPARE(page.results()->rows().first().subtitle, u"@helper_bot"_s);
    QVERIFY(page.error().isEmpty());
    page.setQuery(u"  shop "_s);
    QVERIFY(w->waitUntil([&] { return resultKeys(page) == QStringList{u"72"_s}; }));
    QCOMPARE(w->server.requestsTo("GET", u"/api/v1/directory/users"_s)
                 .last()
                 .query.queryItemValue(u"q"_s),
             u"shop"_s);
    // The server does find BotFather for this text. The list is empty all the same, since it is
    // left out of each result and not only of the first.
    page.setQuery(u"father"_s);
    QVERIFY(w->waitUntil([&] { return page.results()->count() == 0; }));
  }

  // Only the newest query's answer is taken, even when an older one comes after it.
  void replyBotNewestSearchWins()
  {
    auto w = window();
    AccountWorld account(w->server, meRecord());
    DirectoryWorld directory(w->world);
    addDirectoryBots(directory);
    BusinessBotModel page;
    page.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return page.results()->count() == 2; }));
    QStringList shown;
    // Records the rows after each change of the model, so a state that lasts for a moment is
    // caught too and not just the final one.
    connect(page.results(), &QAbstractItemModel::rowsInserted, this,
            [&] { shown << resultKeys(page).join(u','); });
    connect(page.results(), &QAbstractItemModel::rowsRemoved, this,
            [&] { shown << resultKeys(page).join(u','); });
    // Makes the answer to "shop" come 300 ms late, so that the answer to "help" is there while the
    // newer search is still running.
    directory.setSearchDelay(u"shop"_s, 300);
    page.setQuery(u"help"_s); // answers at once, but is no longer the newest
    page.setQuery(u"shop"_s);
    QVERIFY(w->waitUntil([&] { return resultKeys(page) == QStringList{u"72"_s}; }));
    // The empty search, "help" and "shop". The search for "help" was really sent, so its answer
    // was dropped and not merely avoided.
    QCOMPARE(sent(*w, "GET", u"/directory/users"_s), 3);
    // Looks for a state in which 71 stood alone, which is what the answer to "help" would have
    // given. The first list, "71,72", is another text and does not count.
    QVERIFY(!shown.contains(u"71"_s));
  }

  // A confirmed connect connects; while it runs the rows are disabled and a tap does nothing; a
  // refusal says so; Disconnect brings the search back; a failed one keeps the bot.
  void replyBotConnect()
  {
    auto w = window();
    AccountWorld account(w->server, meRecord());
    DirectoryWorld directory(w->world);
    addDirectoryBots(directory);
    // The bots the server agrees to connect. Bot 71 is in the directory but not here, so it can be
    // found and asked for, and is then refused.
    account.bots = {QJsonObject{
        {"id", 72}, {"name", "Shop"}, {"username", "shop_bot"}, {"avatar_url", "/media/shop.png"}}};
    // Holds back the answer for 200 ms, long enough to look at the page while it is busy.
    account.botDelayMs = 200;
    BusinessBotModel page;
    QSignalSpy asked(&page, &BusinessBotModel::connectAsked);
    page.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return page.results()->count() == 2; }));

    page.tap(u"71"_s);
    // The model only asks, through a signal with a title and a text. The page shows the question
    // and calls connectBot() after a yes.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().at(1).toString(), u"Connect reply bot"_s);
    QCOMPARE(asked.first().at(2).toString(),
             u"@helper_bot will read your direct messages and may answer them on your behalf."_s);
    QVERIFY(!page.busy()); // asking sends nothing
    QCOMPARE(sent(*w, "PUT", u"/me/business-bot"_s), 0);

    page.connectBot(u"71"_s); // not a bot the server connects
    QVERIFY(page.busy());
    // A tap on another row while a connection is being made. It may not even raise the question,
    // so the number of signals stays at 1.
    page.tap(u"72"_s);
    QCOMPARE(asked.size(), 1); // rows are disabled while it runs
    QVERIFY(w->waitUntil([&] { return !page.busy(); }));
    QCOMPARE(w->scope.read(toastsProvider).message(), u"This bot can't be connected."_s);
    QVERIFY(!page.hasBot());
    // The id goes out as a number, although the row's key is a text.
    QCOMPARE(w->server.requestsTo("PUT", u"/api/v1/me/business-bot"_s).last().jsonObject(),
             (QJsonObject{{"bot_id", 71}}));

    page.connectBot(u"72"_s);
    // Waits for both, as the bot must be there and the page idle again before the next step is
    // allowed.
    QVERIFY(w->waitUntil([&] { return page.hasBot() && !page.busy(); }));
    QCOMPARE(page.botMap().value(u"username"_s).toString(), u"@shop_bot"_s);
    QCOMPARE(page.botMap().value(u"avatar"_s).toString(), w->base() + u"/media/shop.png"_s);

    // After a refused disconnect the bot is still shown, since it is still the one that answers on
    // the server.
    account.failNext("DELETE", u"/me/business-bot"_s, 500);
    page.disconnectBot();
    QVERIFY(w->waitUntil([&] { return !page.busy(); }));
    QCOMPARE(w->scope.read(toastsProvider).message(), u"Something went wrong"_s);
    QVERIFY(page.hasBot());
    page.disconnectBot();
    QVERIFY(w->waitUntil([&] { return !page.hasBot() && !page.busy(); }));
    // The results were kept while the bot was connected, so they are there again without a new
    // search.
    QCOMPARE(page.results()->count(), 2); // the last search's results
    QCOMPARE(account.businessBot, QJsonValue(QJsonValue::Null));
  }

  void replyBotReadsOnlyARecord_data()
  {
    // Only an object counts as a connected bot. A text or a list is treated like null, and the
    // page shows its search.
    QTest::addColumn<QJsonValue>("bot");
    QTest::addColumn<bool>("connected");
    QTest::newRow("record") << QJsonValue(QJsonObject{{"id", 5}, {"name", "Helper"}}) << true;
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false;
    QTest::newRow("text") << QJsonValue(u"helper_bot"_s) << false;
    QTest::newRow("list") << QJsonValue(QJsonArray{5}) << false;
  }
  void replyBotReadsOnlyARecord()
  {
    QFETCH(QJsonValue, bot);
    QFETCH(bool, connected);
    auto w = window();
    AccountWorld account(w->server, meRecord());
    account.businessBot = bot;
    BusinessBotModel page;
    page.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return page.loaded(); }));
    QCOMPARE(page.hasBot(), connected);
  }

  // On screen: a cancelled confirmation sends nothing and leaves the page idle; a confirmed one
  // connects, the rows disabled meanwhile.
  void replyBotOnScreen()
  {
    auto w = window();
    AccountWorld account(w->server, meRecord());
    DirectoryWorld directory(w->world);
    addDirectoryBots(directory);
    account.bots = {QJsonObject{{"id", 72}, {"name", "Shop"}, {"username", "shop_bot"}}};
    // The delay leaves time to see the disabled rows before the connected bot takes their place.
    account.botDelayMs = 300;
    HostOnScreen shown(*w, {700, 900}, "BusinessBotPage {}", "import Quorel.Features.Settings");
    QQuickItem* pageItem = nullptr;
    QVERIFY(w->waitUntil([&] { return (pageItem = shown.item(u"businessBotPage"_s)) != nullptr; }));
    auto* vm = pageItem->property("model").value<BusinessBotModel*>();
    QVERIFY(w->waitUntil([&] { return shown.item(u"replybot-result-72"_s) != nullptr; }));
    const int depth = w->navigator().depth();
    tap(shown, shown.item(u"replybot-result-72"_s));
    QVERIFY(w->waitUntil([&] { return w->navigator().depth() == depth + 1; }));
    // Closing with false is the answer "no". The wait after it would let a wrong request reach the
    // server before it is counted.
    w->navigator().top()->close(false);
    QVERIFY(w->waitUntil([&] { return w->navigator().depth() == depth; }));
    QTest::qWait(20);
    QCOMPARE(sent(*w, "PUT", u"/me/business-bot"_s), 0);
    QVERIFY(!vm->busy());

    vm->tap(u"72"_s); // as the row's tap does
    QVERIFY(w->waitUntil([&] { return w->navigator().depth() == depth + 1; }));
    w->navigator().top()->close(true);
    // The page is busy after the yes and not before, since the question itself sends nothing.
    QVERIFY(w->waitUntil([&] { return vm->busy(); }));
    QVERIFY(shown.item(u"replybot-result-72"_s)->property("disabled").toBool());
    QVERIFY(w->waitUntil([&] { return shown.item(u"replybot-bot"_s) != nullptr; }));
    QCOMPARE(shown.item(u"replybot-bot"_s)->property("subtitle").toString(), u"@shop_bot"_s);
  }

  // The form checks length and match by itself, so those rows send nothing. Whether the current
  // password is right is for the server to say, so that row sends one request. The passwords go
  // out as typed: eight spaces are long enough, and spaces around a password belong to it.
  void changePassword_data()
  {
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("repeated");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("sentOne");
    QTest::addColumn<bool>("done");
    // Seven characters are one too few and the rows with eight are accepted, which fixes the limit
    // on both sides.
    QTest::newRow("7 characters") << u"old secret"_s << u"1234567"_s << u"1234567"_s << 0
                                  << u"At least 8 characters"_s << false << false;
    QTest::newRow("mismatch") << u"old secret"_s << u"12345678"_s << u"12345679"_s << 0
                              << u"The new passwords do not match"_s << false << false;
    QTest::newRow("wrong current one") << u"guess"_s << u"12345678"_s << u"12345678"_s << 0
                                       << u"The current password is wrong"_s << true << false;
    QTest::newRow("500") << u"old secret"_s << u"12345678"_s << u"12345678"_s << 500
                         << u"Something went wrong"_s << true << false;
    QTest::newRow("8 spaces") << u"old secret"_s << u"        "_s << u"        "_s << 0
                              << u"Password changed"_s << true << true;
    QTest::newRow("changed") << u"old secret"_s << u" new secret "_s << u" new secret "_s << 0
                             << u"Password changed"_s << true << true;
  }
  void changePassword()
  {
    QFETCH(QString, current);
    QFETCH(QString, next);
    QFETCH(QString, repeated);
    QFETCH(int, failure);
    QFETCH(QString, toast);
    QFETCH(bool, sentOne);
    QFETCH(bool, done);
    auto w = window();
    AccountWorld account(w->server, meRecord());
    if (failure)
      account.failNext("PUT", u"/me/password"_s, failure);
    ChangePasswordModel form;
    form.attach(w->scope);
    QSignalSpy closed(&form, &ChangePasswordModel::done);
    form.setCurrent(current);
    form.setNext(next);
    form.setRepeated(repeated);
    // The fields are filled through the model, and submit() makes the local checks first. If one
    // fails the form is never busy, so the wait below ends at once.
    form.submit();
    QVERIFY(w->waitUntil([&] { return !form.busy(); }));
    // Gives a request that should not have been made 20 ms to arrive. Where one is expected, it
    // has been answered by now.
    QTest::qWait(sentOne ? 0 : 20);
    QCOMPARE(w->scope.read(toastsProvider).message(), toast);
    QCOMPARE(sent(*w, "PUT", u"/me/password"_s), sentOne ? 1 : 0);
    QCOMPARE(closed.size(), done ? 1 : 0);
    if (sentOne) {
      const QJsonObject body =
          w->server.requestsTo("PUT", u"/api/v1/me/password"_s).last().jsonObject();
      // The whole body is compared, so neither the repeated password nor anything else may be sent
      // along.
      QCOMPARE(body, (QJsonObject{{"old_password", current}, {"new_password", next}}));
    }
    // The password the server holds afterwards: the new one with its spaces, or the old one
    // wherever the change was refused.
    QCOMPARE(account.password, done ? next : u"old secret"_s);
    QCOMPARE(form.next(), next); // the typed values stay
  }

  // On screen: the profile page opened from the card, Enter in a one-line field saving only
  // when Save is on, the @ID row leading to the username page, the password page's hidden
  // fields.
  void accountPagesOnScreen()
  {
    auto w = window();
    QJsonObject me = meRecord();
    me.insert("bio", "Hi");
    AccountWorld account(w->server, me);
    account.personal = QJsonObject{{"birth_date", "1990-04-02"}, {"gender", ""}};
    // The session and the server hold the same record before the page is built, so the page opens
    // with nothing to save.
    w->scope.read(sessionProvider).updateProfile(Profile::fromJson(me));
    HostOnScreen shown(*w, {700, 1250}, "ProfilePage {}", "import Quorel.Features.Settings");
    QQuickItem* page = nullptr;
    QVERIFY(w->waitUntil([&] { return (page = shown.item(u"profilePage"_s)) != nullptr; }));
    auto* vm = page->property("profile").value<ProfilePageModel*>();
    QVERIFY(vm);
    QVERIFY(w->waitUntil([&] { return vm->personalLoaded(); }));
    QVERIFY(shown.item(u"personal-birthdate"_s)->property("interactive").toBool() ||
            !shown.item(u"personal-birthdate"_s)->property("disabled").toBool());
    QQuickItem* first = shown.item(u"profile-first"_s);
    QVERIFY(first);
    // The named item is a frame around the real text input. The focus has to go to the input, or
    // the keys would not be typed into it.
    QQuickItem* input = first->property("input").value<QQuickItem*>();
    QVERIFY(input);
    input->forceActiveFocus();
    QTest::keyClick(&shown.window, Qt::Key_Return);
    QTest::qWait(50);
    QCOMPARE(sent(*w, "PATCH", u"/me"_s), 0); // nothing changed
    // One more letter in "Sara" makes five, which is what the length checked below stands for. The
    // test does not say where the cursor is.
    QTest::keyClick(&shown.window, Qt::Key_H);
    QVERIFY(w->waitUntil([&] { return vm->canSave(); }));
    QVERIFY(shown.item(u"profile-save"_s));
    // The same key that did nothing above saves now, as there is a change.
    QTest::keyClick(&shown.window, Qt::Key_Return);
    QVERIFY(w->waitUntil([&] { return sent(*w, "PATCH", u"/me"_s) == 1; }));
    QVERIFY(w->waitUntil([&] { return !vm->saving(); }));
    QVERIFY(!vm->canSave());
    QCOMPARE(vm->first().size(), 5);
    QCOMPARE(w->scope.read(sessionProvider).session()->profile.firstName, vm->first());
    // "About me" takes Enter as a new line.
    QQuickItem* bio = shown.item(u"profile-bio"_s)->property("input").value<QQuickItem*>();
    bio->forceActiveFocus();
    // Moves the cursor to the end of the text, so the new line comes after "Hi" and not in the
    // middle of it.
    QTest::keyClick(&shown.window, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&shown.window, Qt::Key_Return);
    QTest::qWait(50);
    QCOMPARE(vm->bio(), u"Hi\n"_s);
    // Still the one request from before: Enter in this field is part of the text and must not
    // save.
    QCOMPARE(sent(*w, "PATCH", u"/me"_s), 1);
    // The gender chip.
    tap(shown, shown.item(u"personal-female"_s));
    QVERIFY(w->waitUntil([&] { return vm->gender() == u"female"; }));
    // The @ID row pushes the username page.
    QCOMPARE(shown.item(u"profile-username"_s)->property("title").toString(),
             u"\u2066\u200E@sara\u2069"_s);
    QCOMPARE(shown.item(u"profile-phone"_s)->property("title").toString(), u"Not set"_s);
    tap(shown, shown.item(u"profile-username"_s));
    QVERIFY(w->waitUntil([&] { return shown.item(u"usernamePage"_s) != nullptr; }));
  }

  void passwordFieldsOnScreen()
  {
    auto w = window();
    AccountWorld account(w->server, meRecord());
    HostOnScreen shown(*w, {700, 760}, "ChangePasswordPage {}", "import Quorel.Features.Settings");
    QQuickItem* page = nullptr;
    QVERIFY(w->waitUntil([&] { return (page = shown.item(u"changePasswordPage"_s)) != nullptr; }));
    auto* form = page->property("form").value<ChangePasswordModel*>();
    QVERIFY(form);
    QQuickItem* field = shown.item(u"password-new"_s)->property("input").value<QQuickItem*>();
    QVERIFY(field);
    QCOMPARE(field->property("echoMode").toInt(), int(2) /* TextInput.Password */);
    field->forceActiveFocus();
    // A letter, a space and a letter. The space must arrive in the form as well, since passwords
    // are not trimmed or filtered.
    QTest::keyClick(&shown.window, Qt::Key_A);
    QTest::keyClick(&shown.window, Qt::Key_Space);
    QTest::keyClick(&shown.window, Qt::Key_B);
    QCOMPARE(form->next(), u"a b"_s);
    // What is drawn must differ from what was typed, so the text stays hidden on screen while the
    // form holds it in full.
    QVERIFY(field->property("displayText").toString() != u"a b"_s);
    // Enter submits the form from this field. Three characters are too few, so the answer comes
    // from the form's own check.
    QTest::keyClick(&shown.window, Qt::Key_Return);
    QVERIFY(w->waitUntil(
        [&] { return w->scope.read(toastsProvider).message() == u"At least 8 characters"; }));
  }

  // Profile, password and username (each status) at 700 and 1200 pixels, in both languages,
  // light and dark.
  void accountScreenshots()
  {
    QJsonObject me = meRecord();
    me.insert("last_name", "Ahmadi");
    me.insert("display_name", "Sara Ahmadi");
    me.insert("email", "sara@example.org");
    me.insert("bio", "Designer in Tehran. Coffee, maps and long walks.");
    me.insert("phone", "+989120000042");
    me.insert("avatar_url", "/media/me.png");
    // A plain coloured square stands in for the account's photo. It is encoded once here, and the
    // window's server hands it out under the address in the record.
    QImage portrait(128, 128, QImage::Format_RGB32);
    portrait.fill(QColor(0xE0, 0x8A, 0x5B));
    QByteArray png;
    {
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      portrait.save(&buffer, "PNG");
    }
    // `name` is used three times: in the file's name, to pick out the special cases, and as the
    // state to wait for. It must therefore be the very word the field reports.
    struct Status
    {
      const char* name;
      QString typed;
      QJsonObject reply;
    };
    // An empty reply belongs to the cases in which no verdict is served or none is asked for: the
    // unchanged name, the emptied field and the failing check.
    const QList<Status> statuses = {
        {"own", QString(), {}},
        {"available", u"sara_designs"_s, {{"available", true}}},
        {"taken", u"sara_rad"_s, {{"available", false}, {"reason", "taken"}}},
        {"reserved", u"admin1"_s, {{"available", false}, {"reason", "reserved"}}},
        {"invalid", u"1sara"_s, {{"available", false}, {"reason", "invalid"}}},
        {"empty", QString(), {}},
        {"failed", u"sara_x"_s, {}},
    };
    QHash<QString, QList<QImage>> sheets;
    for (ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
      for (const QString& language : {u"en"_s, u"fa"_s}) {
        for (int width : {700, 1200}) {
          const QString suffix = u"%1_%2_%3"_s.arg(language).arg(width).arg(
              theme == ThemeChoice::dark ? u"dark"_s : u"light"_s);
          {
            auto w = window(language, theme);
            AccountWorld account(w->server, me);
            account.personal = QJsonObject{{"birth_date", "1994-03-21"}, {"gender", "female"}};
            // The handler keeps its own copy of the bytes. Without this route the page would have
            // no photo to show.
            w->server.route("GET", u"/media/me.png"_s, [png](const TestRequest&) {
              TestResponse r;
              r.body = png;
              return r.withHeader("Content-Type", "image/png");
            });
            w->scope.read(sessionProvider).updateProfile(Profile::fromJson(me));
            HostOnScreen shown(*w, {width, 1250}, "ProfilePage {}",
                               "import Quorel.Features.Settings");
            QQuickItem* page = nullptr;
            QVERIFY(w->waitUntil([&] { return (page = shown.item(u"profilePage"_s)) != nullptr; }));
            auto* vm = page->property("profile").value<ProfilePageModel*>();
            QVERIFY(w->waitUntil([&] { return vm->personalLoaded(); }));
            // Adds a space to the end, so the pictures show Save switched off although the text is
            // no longer the same letter for letter.
            vm->setBio(vm->bio() + u" "_s); // a trailing space: still nothing to save
            const QImage shot = shown.shot();
            keepScreenshot(shot, u"settings_profile_"_s + suffix);
            sheets[u"profile"_s] << shot.scaled(1200, 1250);
          }
          {
            auto w = window(language, theme);
            AccountWorld account(w->server, me);
            HostOnScreen shown(*w, {width, 600}, "ChangePasswordPage {}",
                               "import Quorel.Features.Settings");
            QVERIFY(w->waitUntil([&] { return shown.item(u"changePasswordPage"_s) != nullptr; }));
            auto* form =
                shown.item(u"changePasswordPage"_s)->property("form").value<ChangePasswordModel*>();
            QQuickItem* current =
                shown.item(u"password-current"_s)->property("input").value<QQuickItem*>();
            // No key is typed here, so the text is put into the field and into the form
            // separately.
            current->setProperty("text", u"old secret"_s);
            form->setCurrent(u"old secret"_s);
            const QImage shot = shown.shot();
            keepScreenshot(shot, u"settings_password_"_s + suffix);
            sheets[u"password"_s] << shot.scaled(1200, 600);
          }
          // A window for each status, so that a name typed for one does not show in the picture of
          // the next.
          for (const Status& status : statuses) {
            auto w = window(language, theme);
            AccountWorld account(w->server, me);
            if (QByteArray(status.name) == "failed")
              w->server.reply("GET", u"/api/v1/handles/<name>"_s,
                              TestResponse::error(500, u"x"_s, u"x"_s));
            else
              w->server.replyJson("GET", u"/api/v1/handles/<name>"_s, 200, status.reply);
            w->scope.read(sessionProvider).updateProfile(Profile::fromJson(me));
            HostOnScreen shown(*w, {width, 520}, "UsernamePage {}",
                               "import Quorel.Features.Settings");
            QVERIFY(w->waitUntil([&] { return shown.item(u"usernamePage"_s) != nullptr; }));
            auto* page =
                shown.item(u"usernamePage"_s)->property("model").value<UsernamePageModel*>();
            QVERIFY(page);
            const QString name = QString::fromLatin1(status.name);
            // The unchanged name needs no typing and no check; its picture shows the page as it
            // opens.
            if (name != u"own") {
              page->field()->edit(status.typed);
              // Lets the delay run out on the window's clock without waiting in real time. The
              // emptied field has its state already and just passes through.
              w->clock->advance(UsernameFieldModel::kCheckDelayMs);
              const QString expected = name;
              QVERIFY(w->waitUntil([&] { return page->field()->state() == expected; }));
            }
            const QImage shot = shown.shot();
            keepScreenshot(shot, u"settings_username_%1_"_s.arg(name) + suffix);
            // One sheet per status, each with the two themes, two languages and two widths side by
            // side.
            sheets[u"username_"_s + name] << shot.scaled(1200, 520);
          }
        }
      }
    }
    for (auto it = sheets.cbegin(); it != sheets.cend(); ++it)
      keepSheet(it.value(), 4, u"settings_%1_sheet"_s.arg(it.key()));
  }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// in this file, after the class.
QUOREL_VIEW_TEST_MAIN(TestSettingsViews)
#include "tst_settings_views.moc"
