// A mini app's page over the loopback server's MiniAppWorld: the launch fragment, the start-up
// body and its failures, the title, the theme, colours and bottom buttons, the close flow in
// the window's list, and the app's events with their answers (popups, prepared messages,
// invoices, the phone, storage, the clipboard, links, full screen), with the person's answers
// and the payment sheet recorded in place of the window's dialogs.

#include "base/method_channel.h"
#include "chat/api/mini_apps_api.h"
#include "features/chat/keyboard_stand_ins.h"
#include "features/miniapps/mini_app_menus.h"
#include "features/miniapps/mini_app_pointer.h"
#include "features/miniapps/mini_apps.h"
#include "features/miniapps/qml/mini_app_page_model.h"
#include "features/miniapps/qml/mini_app_shell_model.h"
#include "features/miniapps/qml/mini_app_window_model.h"
#include "features/resolve/deep_links.h"
#include "kit/toasts.h"
#include "l10n/s.h"
#include "shell/windows/window_calls.h"
#include "support/signed_in_window.h"
#include "support/worlds/mini_app_world.h"
#include "text/link_target.h"
#include "ui/qml/tokens.h"

#include <QCoro/QCoroSignal>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <deque>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

// The expected request bodies below spell this id out as 9, for example in initBody_data() and
// storageKeepsPerBot(), so a change here has to be made in those strings too.
constexpr qint64 kBot = 9;

using PickedRooms = std::optional<QList<qint64>>;
using AllowedKinds = QList<QSet<QString>>;

/// Opens once: questions held behind it go on.
class Gate : public QObject
{
  Q_OBJECT
signals:
  // A plain signal with no memory: a coroutine has to be waiting already when it is emitted, and
  // one emission resumes all that wait at that moment.
  void opened();
};

/// The person's answers, given in order as the page asks; every question is kept.
class RecordingAsks : public MiniAppAsks
{
public:
  using MiniAppAsks::MiniAppAsks;

  // The question is recorded before the wait, so a test can see it while its answer is still held.
  // The parts are joined with " | ", as in "Allow Shop to read your clipboard? | Allow", and " |
  // danger" follows only for a dangerous action.
  QCoro::Task<bool> confirm(QString message, QString confirmText, bool danger) override
  {
    questions << message + u" | "_s + confirmText + (danger ? u" | danger"_s : QString());
    co_await holdUntilReleased();
    // With no answer queued the question counts as refused. shell() relies on this: it queues
    // nothing and expects the app to stay open after the bar's cross.
    co_return confirmations.empty() ? false : take(confirmations);
  }
  // A missing answer becomes nullopt, a popup dismissed without a button, which the page reports
  // as a null button_id. An empty string is a different answer, a pressed button that has no id.
  QCoro::Task<std::optional<QString>> popup(QString title, QString message,
                                            QList<MiniAppPopupButton> buttons) override
  {
    popups << title + u" | "_s + message;
    // Only the last popup's buttons are kept, while the texts in popups pile up; compare the
    // buttons before the next popup is asked for.
    popupButtons = buttons;
    co_await holdUntilReleased();
    co_return popupAnswers.empty() ? std::nullopt : take(popupAnswers);
  }
  // Answers with `picked` and does not use it up, so repeated questions get the same rooms. Unlike
  // confirm() and popup() it ignores `hold`.
  QCoro::Task<PickedRooms> pickChats(QSet<QString> allow) override
  {
    picks << allow;
    co_return picked;
  }
  // Counted apart from pickChats(), because this picker has no set of allowed kinds to record. The
  // share tests use the count to see that the person was asked.
  QCoro::Task<PickedRooms> pickAnyChats() override
  {
    ++anyPicks;
    co_return picked;
  }
  // Each read is counted, so a test can prove that a refused request never touched the clipboard,
  // which the answer alone would not show.
  std::optional<QString> clipboardText() override
  {
    ++clipboardReads;
    return clipboard;
  }
  void openInBrowser(const QUrl& url) override { opened << url.toString(); }

  // The queue must not be empty, since front() of an empty deque is undefined; the callers test
  // for that first. The value is copied before pop_front(), which destroys the element that
  // front() refers to.
  template <class T> static T take(std::deque<T>& from)
  {
    T value = from.front();
    from.pop_front();
    return value;
  }
  /// While `hold` is set, questions wait until release().
  QCoro::Task<> holdUntilReleased()
  {
    // Checked once, when the question is asked. With `hold` down nothing suspends here, and the
    // question is answered without a turn of the event loop.
    if (hold)
      co_await qCoro(&gate, &Gate::opened);
  }
  void release()
  {
    // Lowered before the signal goes out, so that a question asked by a resumed coroutine does not
    // wait for an opening that has already passed.
    hold = false;
    // Emitted from the event loop and not from inside release(), so the held coroutines resume
    // outside the test's own call. With the gate as context object, the timer does nothing once
    // the gate is gone.
    QTimer::singleShot(0, &gate, [this] { emit gate.opened(); });
  }

  QStringList questions;
  QStringList popups;
  QList<MiniAppPopupButton> popupButtons;
  AllowedKinds picks;
  QStringList opened;
  std::deque<bool> confirmations;
  // Used up from the front, one for each popup. The entries tell three cases apart: an id, an
  // empty string for a button without one, and nullopt for a dismissal.
  std::deque<std::optional<QString>> popupAnswers;
  // Unset means the picker was dismissed, an empty list that it was confirmed with no room.
  // prepared_data() has a row for each, and both end as USER_DECLINED.
  PickedRooms picked;
  std::optional<QString> clipboard;
  int clipboardReads = 0;
  int anyPicks = 0;
  // Set it before the event that asks, because a question looks at it only once, on its way in.
  bool hold = false;
  Gate gate;
};

/// The wallet's sheet: the statuses given, and the calls kept.
class RecordingStandIns : public KeyboardStandIns
{
public:
  using KeyboardStandIns::KeyboardStandIns;

  // Keeps path, amount and title as one line with spaces between them and gives back the status
  // the test chose. The path comes first, which lets invoice() check it with startsWith().
  QCoro::Task<QString> payInvoiceSheet(QString payPath, qint64 amountRials, QString title) override
  {
    sheets << u"%1 %2 %3"_s.arg(payPath).arg(amountRials).arg(title);
    co_return status;
  }
  QStringList sheets;
  QString status = u"paid"_s;
};

// The room is left unset and the button text is "Order"; tests that need something else change the
// returned launch. "Order" comes back in later expectations: as button_text in keyboardData() and
// as the app's name in the share text.
MiniAppLaunch launchOf(const QString& url, MiniAppFrom from = MiniAppFrom::menu,
                       const QString& startParam = {}, const QString& botName = {})
{
  // Designated initialisers have to follow the order in which the members are declared, so a
  // reordered MiniAppLaunch needs the same order here.
  return {.botId = kBot,
          .url = url,
          .botName = botName,
          .roomId = std::nullopt,
          .from = from,
          .startParam = startParam,
          .buttonText = u"Order"_s};
}

/// A page on its own session of the window, its events to the app kept.
struct Page
{
  // The session is opened through the window's own list, so each Page adds an app to that list,
  // embedded ones included. The place flags are set before the model gets its session and its
  // scope.
  explicit Page(SignedInWindow& w, MiniAppLaunch launch, bool ownWindow = false,
                bool embedded = false)
  {
    session = w.scope.read(miniAppsProvider).open(launch);
    model.setInOwnWindow(ownWindow);
    model.setEmbedded(embedded);
    model.setSession(session.get());
    // Connected before attach(), so an event sent while attaching would be kept as well. The
    // lambda holds `this`, so a Page has to stay where it was built.
    QObject::connect(
        &model, &MiniAppPageModel::send, &model,
        [this](const QString& type, const QString& json) { sent << type + u' ' + json; });
    model.attach(w.scope);
  }
  // Runs the start-up and waits for either outcome. True therefore also means a start that failed:
  // a test that needs a working page has to look at startError() or pageAddress() as well.
  bool started(SignedInWindow& w)
  {
    model.start();
    return w.waitUntil(
        [&] { return !model.pageAddress().isEmpty() || !model.startError().isEmpty(); });
  }
  // Hands over the events and empties the list in one step, so the next comparison sees only what
  // was sent after this one.
  QStringList take() { return std::exchange(sent, {}); }

  // A share of its own, so the session stays alive for the test's checks after the list has
  // dropped the app.
  std::shared_ptr<MiniAppSession> session;
  MiniAppPageModel model;
  // One entry for each event: the type, a space and the JSON text, for example
  // "back_button_pressed {}". Comparisons are on this text, so the order of the JSON keys counts.
  QStringList sent;
};

/// A signed-in window with the world, the person's answers and the payment sheet recorded.
struct World
{
  explicit World(bool openers = false)
      : w({.openers = openers})
      , apps(w.server)
      , asks(w.scope.override(miniAppAsksProvider, std::make_unique<RecordingAsks>(w.scope)))
      , sheet(w.scope.override(keyboardStandInsProvider,
                               std::make_unique<RecordingStandIns>(w.scope)))
  {}
  // Has to be declared first: members are initialised in declaration order, and the world's server
  // routes and both overrides are built from this window.
  SignedInWindow w;
  MiniAppWorld apps;
  RecordingAsks& asks;
  RecordingStandIns& sheet;
};

// Text that does not parse, or whose top level is not an object, gives an empty object without a
// warning. A typing slip in a literal therefore shows up as an event without data and not as a
// parse error.
QJsonObject obj(const char* json)
{
  return QJsonDocument::fromJson(json).object();
}

} // namespace

// Test columns keep their values as QVariant, which needs these types known to Qt's meta-type
// system. The macros have to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(MiniAppSettings)
Q_DECLARE_METATYPE(PickedRooms)
Q_DECLARE_METATYPE(MiniAppLaunch)

class TestMiniAppPage : public QObject
{
  Q_OBJECT

private slots:
  // Each value is percent-encoded by itself, so the init data "a=b&hash=1" becomes
  // a%3Db%26hash%3D1 and cannot be split into fields of the fragment. The expected strings also
  // fix the order of the fields.
  void fragment_data()
  {
    QTest::addColumn<QString>("start");
    QTest::addColumn<MiniAppSettings>("settings");
    QTest::addColumn<QString>("fragment");
    const QByteArray theme = "{\"bg_color\":\"#ffffff\",\"x\":1}";
    const QString themeEncoded = u"%7B%22bg_color%22%3A%22%23ffffff%22%2C%22x%22%3A1%7D"_s;
    // An empty start parameter leaves the tgWebAppStartParam field out altogether instead of
    // giving it an empty value; the calendar fields then follow the theme directly.
    QTest::newRow("no start parameter")
        << QString() << MiniAppSettings{u"shamsi"_s, 0, u"fa"_s}
        << u"tgWebAppData=a%3Db%26hash%3D1&tgWebAppVersion=8.0&tgWebAppPlatform=macos"
           "&tgWebAppThemeParams="_s +
               themeEncoded + u"&quorel_calendar=shamsi&quorel_hijri_offset=0&quorel_lang=fa"_s;
    // Letters outside ASCII are encoded byte by byte from UTF-8: the first letter becomes %DA%A9,
    // the Persian digit one %DB%B1. The space becomes %20 and not a plus sign.
    QTest::newRow("Persian start parameter")
        << u"کد ۱"_s << MiniAppSettings{u"hijri"_s, -1, u"en"_s}
        << u"tgWebAppData=a%3Db%26hash%3D1&tgWebAppVersion=8.0&tgWebAppPlatform=macos"
           "&tgWebAppThemeParams="_s +
               themeEncoded +
               u"&tgWebAppStartParam=%DA%A9%D8%AF%20%DB%B1"
               "&quorel_calendar=hijri&quorel_hijri_offset=-1&quorel_lang=en"_s;
    // These are the marks that JavaScript's encodeURIComponent leaves as they are, so a page that
    // decodes or compares the value with the browser's own functions sees the same text.
    QTest::newRow("kept characters")
        << u"A-z_0.!~*'()"_s << MiniAppSettings{u"gregorian"_s, 2, u"en"_s}
        << u"tgWebAppData=a%3Db%26hash%3D1&tgWebAppVersion=8.0&tgWebAppPlatform=macos"
           "&tgWebAppThemeParams="_s +
               themeEncoded +
               u"&tgWebAppStartParam=A-z_0.!~*'()"
               "&quorel_calendar=gregorian&quorel_hijri_offset=2&quorel_lang=en"_s;
    Q_UNUSED(theme);
  }
  void fragment()
  {
    QFETCH(QString, start);
    QFETCH(MiniAppSettings, settings);
    QFETCH(QString, fragment);
    QCOMPARE(miniAppLaunchFragment(u"a=b&hash=1"_s, start, "{\"bg_color\":\"#ffffff\",\"x\":1}",
                                   settings),
             fragment);
  }

  // The cut is at the first "#", so "#tgWebAppData=forged#more" goes as a whole while "?x=1"
  // stays. An address that brings its own tgWebAppData thus cannot put it ahead of the real one.
  void baseAddress_data()
  {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("base");
    QTest::newRow("plain") << u"https://shop.example/app"_s << u"https://shop.example/app"_s;
    QTest::newRow("own fragment, query kept")
        << u"https://shop.example/app?x=1#tgWebAppData=forged#more"_s
        << u"https://shop.example/app?x=1"_s;
  }
  void baseAddress()
  {
    QFETCH(QString, url);
    QFETCH(QString, base);
    QCOMPARE(miniAppBaseAddress(url), base);
  }

  // The same fragment as in fragment(), but built by a started page from the preferences, the
  // theme and the server's init data, to show that the parts are wired together.
  void pageAddress()
  {
    World t;
    // Changed before the page exists, so the address is built from these settings. The test
    // expects all three of them at its end.
    t.w.scope.read(preferencesProvider).patch([](Preferences p) {
      p.calendar = CalendarKind::gregorian;
      p.hijriOffset = -1;
      p.language = u"en"_s;
      return p;
    });
    Page page(t.w, launchOf(u"https://shop.example/app?x=1#own"_s, MiniAppFrom::menu, u"p 1"_s));
    QVERIFY(page.started(t.w));
    const QString address = page.model.pageAddress();
    // The compared start stops right after the encoded "#" of the first colour, so the check does
    // not depend on which theme the window uses.
    QVERIFY2(address.startsWith(u"https://shop.example/app?x=1#tgWebAppData="_s +
                                text::encodeUriComponent(MiniAppWorld::initDataFor(kBot)) +
                                u"&tgWebAppVersion=8.0&tgWebAppPlatform=macos&tgWebAppThemeParams="
                                "%7B%22bg_color%22%3A%22%23"_s),
             qPrintable(address));
    QVERIFY(address.endsWith(u"&tgWebAppStartParam=p%201&quorel_calendar=gregorian"
                             "&quorel_hijri_offset=-1&quorel_lang=en"_s));
    QVERIFY(!address.contains(u"own"_s));
  }

  // The bodies are compared as bytes, so key order matters. The two optional values differ: a
  // missing room is sent as null, a missing start parameter is left out.
  void initBody_data()
  {
    QTest::addColumn<MiniAppLaunch>("launch");
    QTest::addColumn<QByteArray>("body");
    MiniAppLaunch plain = launchOf(u"https://shop.example/app"_s);
    QTest::newRow("no chat, no start parameter")
        << plain
        << QByteArray("{\"bot_id\":9,\"room_id\":null,\"url\":\"https://shop.example/app\","
                      "\"from\":\"menu\"}");
    // The server gets the address as launched, with its "#b", although the page's own address
    // later loses that part.
    MiniAppLaunch full = launchOf(u"https://shop.example/a#b"_s, MiniAppFrom::keyboard, u"ref"_s);
    full.roomId = 5;
    QTest::newRow("chat and start parameter")
        << full
        << QByteArray("{\"bot_id\":9,\"room_id\":5,\"url\":\"https://shop.example/a#b\","
                      "\"from\":\"keyboard\",\"start_param\":\"ref\"}");
  }
  // Checks the body twice: as the builder makes it, and as it reaches the server from a started
  // page. The list of one also shows that a start sends a single request.
  void initBody()
  {
    QFETCH(MiniAppLaunch, launch);
    QFETCH(QByteArray, body);
    QCOMPARE(MiniAppsApi::initBody(launch).toJson(), body);
    World t;
    Page page(t.w, launch);
    QVERIFY(page.started(t.w));
    QCOMPARE(t.apps.initBodies(), QList<QByteArray>{body});
  }

  // An empty error and a null reply leave the world's usual answer in place, so each row changes
  // one of the two. Two codes have a text of their own; other codes and malformed replies get the
  // general one.
  void startErrors_data()
  {
    QTest::addColumn<QString>("error");
    QTest::addColumn<QJsonValue>("reply");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::newRow("invalid_url") << u"invalid_url"_s << QJsonValue() << u"en"_s
                                 << u"This app's address is not valid (it must be https)."_s;
    QTest::newRow("invalid_url, Persian") << u"invalid_url"_s << QJsonValue() << u"fa"_s
                                          << u"نشانی این برنامه درست نیست (باید https باشد)."_s;
    QTest::newRow("bot_token_outdated")
        << u"bot_token_outdated"_s << QJsonValue() << u"en"_s
        << u"This app is not ready for Quorel yet: the bot's maker needs a new token from "
           "@BotFather once."_s;
    QTest::newRow("another code") << u"bot_missing"_s << QJsonValue() << u"en"_s
                                  << u"Something went wrong"_s;
    QTest::newRow("init_data not text")
        << QString() << QJsonValue(QJsonObject{{"init_data", 5}}) << u"fa"_s << u"مشکلی پیش آمد"_s;
    QTest::newRow("reply not an object")
        << QString() << QJsonValue(QJsonArray{1}) << u"en"_s << u"Something went wrong"_s;
  }
  void startErrors()
  {
    QFETCH(QString, error);
    QFETCH(QJsonValue, reply);
    QFETCH(QString, language);
    QFETCH(QString, text);
    World t;
    // Set before the page starts, since the error text is expected in the person's language.
    t.w.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.language = language;
      return p;
    });
    t.apps.initError = error;
    // QJsonValue() is null, and in these rows null means that no reply was given; it cannot be
    // used to have the server answer with null.
    if (!reply.isUndefined() && !reply.isNull())
      t.apps.initReply = reply;
    Page page(t.w, launchOf(u"https://shop.example/app"_s));
    QVERIFY(page.started(t.w));
    QCOMPARE(page.model.startError(), text);
    QCOMPARE(page.model.pageAddress(), QString());
    // Nothing is tried again, not even by a second start.
    page.model.start();
    // A request that must not happen gives nothing to wait for, so a fixed time lets a wrong
    // second one reach the server before the count.
    QTest::qWait(50);
    QCOMPARE(t.apps.inits().size(), 1);
  }

  // The text is the same as for the server's own invalid_url, but these addresses are turned down
  // in the app before start-up.
  void refusedAddresses_data()
  {
    QTest::addColumn<QString>("url");
    QTest::newRow("file") << u"file:///etc/passwd"_s;
    QTest::newRow("plain http elsewhere") << u"http://shop.example/app"_s;
    QTest::newRow("javascript") << u"javascript:alert(1)"_s;
  }
  void refusedAddresses()
  {
    QFETCH(QString, url);
    World t;
    Page page(t.w, launchOf(url));
    QVERIFY(page.started(t.w));
    QCOMPARE(page.model.startError(), u"This app's address is not valid (it must be https)."_s);
    QCOMPARE(page.model.pageAddress(), QString());
    // This is what separates the case from startErrors(): no start-up request was sent for the
    // address.
    QCOMPARE(t.apps.inits().size(), 0);
  }

  // The server's name fills a gap and does not replace a name the opener gave: an empty name
  // becomes "Shop", while "My shop" stays.
  void title_data()
  {
    QTest::addColumn<QString>("launchName");
    QTest::addColumn<QString>("title");
    QTest::newRow("from the server when empty") << QString() << u"Shop"_s;
    QTest::newRow("the opener's name kept") << u"My shop"_s << u"My shop"_s;
  }
  void title()
  {
    QFETCH(QString, launchName);
    QFETCH(QString, title);
    World t;
    Page page(t.w, launchOf(u"https://shop.example/app"_s, MiniAppFrom::menu, {}, launchName));
    QVERIFY(page.started(t.w));
    QCOMPARE(page.model.title(), title);
    // The session carries the title too, because the tabs and the window's title are read from it
    // and not from the page's model.
    QCOMPARE(page.session->title(), title);
  }

  // Fixes the full JSON a page receives for each built-in theme, key order included. Several keys
  // share one colour: in the light row hint, subtitle and section header are all #6c727a, so a
  // change to that one token shows in three places.
  void theme_data()
  {
    QTest::addColumn<Tokens>("tokens");
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("light")
        << Tokens::light()
        << QByteArray("{\"bg_color\":\"#ffffff\",\"secondary_bg_color\":\"#f5f7fa\","
                      "\"section_bg_color\":\"#ffffff\",\"header_bg_color\":\"#ffffff\","
                      "\"bottom_bar_bg_color\":\"#f5f7fa\",\"text_color\":\"#2a3342\","
                      "\"hint_color\":\"#6c727a\",\"subtitle_text_color\":\"#6c727a\","
                      "\"section_header_text_color\":\"#6c727a\",\"link_color\":\"#156ff5\","
                      "\"accent_text_color\":\"#156ff5\",\"button_color\":\"#156ff5\","
                      "\"button_text_color\":\"#ffffff\",\"destructive_text_color\":\"#d70924\","
                      "\"section_separator_color\":\"#cbced1\"}");
    QTest::newRow("dark")
        << Tokens::dark()
        << QByteArray("{\"bg_color\":\"#1f2329\",\"secondary_bg_color\":\"#1c222c\","
                      "\"section_bg_color\":\"#1f2329\",\"header_bg_color\":\"#1f2329\","
                      "\"bottom_bar_bg_color\":\"#1c222c\",\"text_color\":\"#e2e7ec\","
                      "\"hint_color\":\"#9ea2a8\",\"subtitle_text_color\":\"#9ea2a8\","
                      "\"section_header_text_color\":\"#9ea2a8\",\"link_color\":\"#095ad2\","
                      "\"accent_text_color\":\"#095ad2\",\"button_color\":\"#095ad2\","
                      "\"button_text_color\":\"#ffffff\",\"destructive_text_color\":\"#d86573\","
                      "\"section_separator_color\":\"#2e3647\"}");
    QTest::newRow("black")
        << Tokens::black()
        << QByteArray("{\"bg_color\":\"#000000\",\"secondary_bg_color\":\"#16181a\","
                      "\"section_bg_color\":\"#000000\",\"header_bg_color\":\"#000000\","
                      "\"bottom_bar_bg_color\":\"#16181a\",\"text_color\":\"#e2e7ec\","
                      "\"hint_color\":\"#9ea2a8\",\"subtitle_text_color\":\"#9ea2a8\","
                      "\"section_header_text_color\":\"#9ea2a8\",\"link_color\":\"#2e74dc\","
                      "\"accent_text_color\":\"#2e74dc\",\"button_color\":\"#2e74dc\","
                      "\"button_text_color\":\"#ffffff\",\"destructive_text_color\":\"#d86573\","
                      "\"section_separator_color\":\"#1c222c\"}");
  }
  void theme()
  {
    QFETCH(Tokens, tokens);
    QFETCH(QByteArray, json);
    QCOMPARE(miniAppTheme(tokens).toJson(), json);
  }

  // 0xFF108040 is alpha, red, green, blue. The three keys are compared with the accent the derived
  // tokens report, so the test does not claim that derive() keeps the given colour exactly; the
  // button's text and the background must stay as in the light theme.
  void customAccent()
  {
    const Tokens tokens = Tokens::light().derive(0xFF108040);
    const QJsonObject theme = miniAppTheme(tokens).toJsonValue().toObject();
    for (const char* key : {"link_color", "accent_text_color", "button_color"})
      QCOMPARE(theme.value(QLatin1StringView(key)).toString(), miniAppHex(tokens.accent()));
    QCOMPARE(theme.value("button_text_color").toString(), u"#ffffff"_s);
    QCOMPARE(theme.value("bg_color").toString(), u"#ffffff"_s);
  }

  // Six hexadecimal digits with or without "#" are accepted and come back in lower case. The
  // "signed" row has six characters as well, but a number parser could take its plus sign, so the
  // characters themselves have to be digits.
  void hexColor_data()
  {
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("color");
    QTest::newRow("with #") << QJsonValue(u"#1a2B3c"_s) << u"#1a2b3c"_s;
    QTest::newRow("without #") << QJsonValue(u"1A2B3C"_s) << u"#1a2b3c"_s;
    QTest::newRow("three digits") << QJsonValue(u"#abc"_s) << QString();
    QTest::newRow("eight digits") << QJsonValue(u"#1a2b3cff"_s) << QString();
    QTest::newRow("not hexadecimal") << QJsonValue(u"#1a2b3g"_s) << QString();
    QTest::newRow("signed") << QJsonValue(u"+1a2b3"_s) << QString();
    QTest::newRow("absent") << QJsonValue() << QString();
    // A number is read through its text: 123456 becomes "123456", which happens to be six valid
    // digits.
    QTest::newRow("a number") << QJsonValue(123456) << u"#123456"_s;
  }
  void hexColor()
  {
    QFETCH(QJsonValue, value);
    QFETCH(QString, color);
    const std::optional<QColor> parsed = parseHexColor(value);
    QCOMPARE(parsed ? miniAppHex(*parsed) : QString(), color);
    // A page's colour comes out opaque; there is no accepted form that carries transparency.
    if (parsed)
      QCOMPARE(parsed->alpha(), 255);
  }

  // Events are handed straight to the model without a start-up, so the button logic is tested with
  // no page address and no request.
  void buttons()
  {
    World t;
    Page page(t.w, launchOf(u"https://shop.example/app"_s));
    MiniAppPageModel& m = page.model;
    // Visibility alone is enough for a button that can be pressed: it is active by default, and
    // text and colours stay unset.
    m.event(u"web_app_setup_main_button"_s, obj("{\"is_visible\":true}"));
    QVERIFY(m.main().isVisible);
    QVERIFY(m.main().pressable());
    QCOMPARE(m.main().text, QString());
    QCOMPARE(m.main().color, std::nullopt);
    QCOMPARE(m.main().textColor, std::nullopt);
    QCOMPARE(m.bottomOrder(), QStringList{u"main"_s});
    m.pressMain();
    QCOMPARE(page.take(), QStringList{u"main_button_pressed {}"_s});
    // A set-up replaces the whole button and does not merge with the last one. This event leaves
    // out is_visible, so the button is hidden, and the press after it sends nothing.
    m.event(u"web_app_setup_main_button"_s, obj("{\"text\":\"Pay\"}"));
    QVERIFY(!m.main().isVisible);
    QCOMPARE(m.bottomOrder(), QStringList());
    m.pressMain();
    QCOMPARE(page.take(), QStringList());
    // One event with a good and a bad colour: "#AABBCC" is taken, while "abc" has too few digits
    // and leaves the text colour unset without spoiling the rest.
    m.event(u"web_app_setup_main_button"_s, obj("{\"is_visible\":true,\"color\":\"#AABBCC\",\"text_"
                                                "color\":\"abc\",\"has_shine_effect\":true}"));
    QCOMPARE(miniAppHex(*m.main().color), u"#aabbcc"_s);
    QCOMPARE(m.main().textColor, std::nullopt);
    // The map made for QML has to hold a real QColor and not the page's text.
    QCOMPARE(m.mainButtonMap().value(u"color"_s).value<QColor>(), QColor(0xAA, 0xBB, 0xCC));
  }

  // In both rows the button is visible, so what stops the press is the state and not the hiding
  // that buttons() already covers.
  void notPressable_data()
  {
    QTest::addColumn<QByteArray>("setup");
    QTest::newRow("inactive") << QByteArray("{\"is_visible\":true,\"is_active\":false}");
    QTest::newRow("spinning") << QByteArray("{\"is_visible\":true,\"is_progress_visible\":true}");
  }
  void notPressable()
  {
    QFETCH(QByteArray, setup);
    World t;
    Page page(t.w, launchOf(u"https://shop.example/app"_s));
    page.model.event(u"web_app_setup_main_button"_s, obj(setup.constData()));
    page.model.event(u"web_app_setup_secondary_button"_s, obj(setup.constData()));
    QVERIFY(!page.model.mainButtonMap().value(u"pressable"_s).toBool());
    page.model.pressMain();
    page.model.pressSecondary();
    QCOMPARE(page.take(), QStringList());
  }

  // The position is written as a piece of JSON with its own quotes, and an empty one leaves the
  // key out. A missing position counts as left, which puts the secondary button first; the other
  // three put it after the main one.
  void secondaryPosition_data()
  {
    QTest::addColumn<QString>("position");
    QTest::addColumn<QStringList>("order");
    const QStringList before{u"secondary"_s, u"main"_s};
    const QStringList after{u"main"_s, u"secondary"_s};
    QTest::newRow("none") << QString() << before;
    QTest::newRow("left") << u"\"left\""_s << before;
    QTest::newRow("right") << u"\"right\""_s << after;
    QTest::newRow("top") << u"\"top\""_s << after;
    QTest::newRow("bottom") << u"\"bottom\""_s << after;
  }
  void secondaryPosition()
  {
    QFETCH(QString, position);
    QFETCH(QStringList, order);
    const QString extra = position.isEmpty() ? QString() : u",\"position\":"_s + position;
    // For "right" this parses {"is_visible":true,"position":"right"}. Both buttons have to be
    // visible, since a hidden one is left out of the order.
    const MiniAppButton secondary = MiniAppButton::apply(
        QJsonDocument::fromJson((u"{\"is_visible\":true"_s + extra + u"}"_s).toUtf8()).object());
    QCOMPARE(miniAppBottomOrder(MiniAppButton::apply(obj("{\"is_visible\":true}")), secondary),
             order);
  }

  // The window may close only if it belongs to mini apps and no app is left in it. The main
  // window's layer has to stay open even when its last app goes.
  void close_data()
  {
    QTest::addColumn<bool>("ownWindow");
    QTest::addColumn<int>("others");
    QTest::addColumn<bool>("windowCloses");
    QTest::newRow("last app of the window") << true << 0 << true;
    QTest::newRow("one of two in the window") << true << 1 << false;
    QTest::newRow("the main window's layer") << false << 0 << false;
  }
  void close()
  {
    QFETCH(bool, ownWindow);
    QFETCH(int, others);
    QFETCH(bool, windowCloses);
    World t;
    QStringList calls;
    // Calls to the window are caught here and reported as done, so "close" is only noted and the
    // test can go on to read the list.
    t.w.scope.read(methodChannelsProvider)
        .channel(channel_names::window)
        .setHandler([&](const QString& method, const QVariant&) -> MethodResult {
          calls << method;
          return MethodResult::done();
        });
    // The returned sessions are dropped at once; the list keeps them alive, and they are what
    // should remain after the page closes.
    for (int i = 0; i < others; ++i)
      t.w.scope.read(miniAppsProvider).open(launchOf(u"https://other.example/%1"_s.arg(i)));
    Page page(t.w, launchOf(u"https://shop.example/app"_s), ownWindow);
    page.model.close();
    QCOMPARE(t.w.scope.read(miniAppsProvider).state().apps.size(), others);
    QCOMPARE(calls.contains(u"close"_s), windowCloses);
  }

  // Only a close that comes from the person asks. A close by the app itself, a forced one and the
  // one after sending data go through even though the app wanted a confirmation.
  void closingConfirmation_data()
  {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");
    QTest::newRow("asked, confirmed") << u"close"_s << true << true << true;
    QTest::newRow("asked, refused") << u"close"_s << false << true << false;
    QTest::newRow("web_app_close") << u"web_app_close"_s << false << false << true;
    QTest::newRow("forced") << u"force"_s << false << false << true;
    QTest::newRow("data from a keyboard app") << u"web_app_data_send"_s << false << false << true;
  }
  void closingConfirmation()
  {
    QFETCH(QString, how);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(bool, closed);
    World t;
    t.asks.confirmations = {answer};
    // The server refuses the data in the last row, and the app is still expected to close.
    t.apps.dataFails = true;
    // Launched from a keyboard because web_app_data_send has an effect only there; plainEvents()
    // shows that it does nothing for a menu launch.
    Page page(t.w, launchOf(u"https://shop.example/app"_s, MiniAppFrom::keyboard));
    page.model.event(u"web_app_setup_closing_behavior"_s, obj("{\"need_confirmation\":true}"));
    if (how == u"close")
      page.model.close();
    else if (how == u"force")
      page.model.close(true);
    else
      page.model.event(how, obj("{\"data\":\"x\"}"));
    MiniAppsNotifier& apps = t.w.scope.read(miniAppsProvider);
    QVERIFY(t.w.waitUntil([&] { return apps.state().apps.isEmpty() == closed; }));
    // In the refused case the list is not empty from the start, so the wait above ends at once.
    // This pause gives a wrong close time to happen before the second look.
    QTest::qWait(20);
    QCOMPARE(apps.state().apps.isEmpty(), closed);
    QCOMPARE(t.asks.questions.size(), asked ? 1 : 0);
    if (asked)
      QCOMPARE(t.asks.questions.first(),
               u"Changes you made may be lost. Close the app? | Close | danger"_s);
  }

  // A page inside a room tab does not own its place: closing only tells the host through
  // embeddedClose, without a question, and the session stays in the list.
  void embedded()
  {
    World t;
    Page page(t.w, launchOf(u"https://shop.example/app"_s), false, true);
    int closes = 0;
    QObject::connect(&page.model, &MiniAppPageModel::embeddedClose, [&] { ++closes; });
    page.model.event(u"web_app_setup_closing_behavior"_s, obj("{\"need_confirmation\":true}"));
    page.model.close();
    page.model.event(u"web_app_close"_s, {});
    QCOMPARE(closes, 2);
    QVERIFY(t.asks.questions.isEmpty());
    QCOMPARE(t.w.scope.read(miniAppsProvider).state().apps.size(), 1);
    // False tells the caller that the page did not use the back action, so the host can handle it
    // itself.
    QVERIFY(!page.model.back());
    // The request for full screen is answered with a failure, while leaving it gets no answer,
    // hence one event for two calls.
    page.model.event(u"web_app_request_fullscreen"_s, {});
    page.model.event(u"web_app_exit_fullscreen"_s, {});
    QCOMPARE(page.take(), QStringList{u"fullscreen_failed {\"error\":\"UNSUPPORTED\"}"_s});
    QVERIFY(!t.w.scope.read(miniAppsProvider).state().fullscreen);
  }

  // While the app shows its back button, going back is the app's business and it is only told.
  // Once the button is hidden, the same call closes the app.
  void back()
  {
    World t;
    t.asks.confirmations = {false};
    Page page(t.w, launchOf(u"https://shop.example/app"_s));
    page.model.event(u"web_app_setup_back_button"_s, obj("{\"is_visible\":true}"));
    QVERIFY(page.session->backVisible());
    QVERIFY(page.model.back());
    // The callback on the session is what the shell's arrow runs; it has to do the same as the
    // model's back(), so the event is seen twice.
    page.session->onBack()();
    QCOMPARE(page.take(), (QStringList{u"back_button_pressed {}"_s, u"back_button_pressed {}"_s}));
    // Only a real JSON true shows the button. The text "yes" hides it, and the next back()
    // therefore closes the app.
    page.model.event(u"web_app_setup_back_button"_s, obj("{\"is_visible\":\"yes\"}"));
    QVERIFY(!page.session->backVisible());
    QVERIFY(page.model.back());
    QVERIFY(t.w.waitUntil([&] { return t.w.scope.read(miniAppsProvider).state().apps.isEmpty(); }));
  }

  // Every event that is answered at once, with its answers; unknown types are ignored.
  void plainEvents_data()
  {
    // The rows list the answers in order and in full, so an event that answers twice, or not at
    // all, is caught as well.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("answers");
    // The height of 640 is not a default: plainEvents() gives it to the model before the event is
    // handed on.
    const QString viewport =
        u"viewport_changed {\"height\":640,\"is_expanded\":true,\"is_state_stable\":true}"_s;
    QTest::newRow("expand") << u"web_app_expand"_s << QByteArray("{}") << QStringList{viewport};
    QTest::newRow("viewport") << u"web_app_request_viewport"_s << QByteArray("{}")
                              << QStringList{viewport};
    QTest::newRow("write access") << u"web_app_request_write_access"_s << QByteArray("{}")
                                  << QStringList{
                                         u"write_access_requested {\"status\":\"allowed\"}"_s};
    // No code is scanned: the app is told at once that the popup closed, so it does not wait for a
    // result.
    QTest::newRow("scan") << u"web_app_open_scan_qr_popup"_s << QByteArray("{}")
                          << QStringList{u"scan_qr_popup_closed {}"_s};
    // The window follows, and the app hears of the change as well.
    QTest::newRow("full screen") << u"web_app_request_fullscreen"_s << QByteArray("{}")
                                 << QStringList{u"fullscreen_changed {\"is_fullscreen\":true}"_s,
                                                u"fullscreen_changed {\"is_fullscreen\":true}"_s};
    // Already out of full screen: nothing changes, the answer alone goes.
    QTest::newRow("exit full screen")
        << u"web_app_exit_fullscreen"_s << QByteArray("{}")
        << QStringList{u"fullscreen_changed {\"is_fullscreen\":false}"_s};
    for (const char* silent : {"web_app_ready", "web_app_setup_settings_button",
                               "web_app_set_header_color", "web_app_set_background_color",
                               "web_app_set_bottom_bar_color", "web_app_trigger_haptic_feedback",
                               "web_app_switch_inline_query_x", "unknown", "web_app_data_send"})
      QTest::newRow(silent) << QString::fromLatin1(silent) << QByteArray("{\"color\":\"#123456\"}")
                            << QStringList();
  }
  void plainEvents()
  {
    QFETCH(QString, type);
    QFETCH(QByteArray, data);
    QFETCH(QStringList, answers);
    World t;
    Page page(t.w, launchOf(u"https://shop.example/app"_s));
    page.model.setViewportHeight(640);
    page.model.event(type, obj(data.constData()));
    // Leaves time for a late or second answer, which an immediate comparison would miss.
    QTest::qWait(20);
    QCOMPARE(page.take(), answers);
    // A menu launch's data goes nowhere and the app stays.
    QCOMPARE(t.apps.data().size(), 0);
    QCOMPARE(t.w.scope.read(miniAppsProvider).state().apps.size(), 1);
  }

  // The change comes from the window here and not from the app. Minimising also leaves full
  // screen, so one call to minimize() gives the second event, with false; an embedded page hears
  // of neither.
  void fullscreenFollowUp()
  {
    World t;
    Page page(t.w, launchOf(u"https://shop.example/app"_s));
    Page tab(t.w, launchOf(u"https://tab.example/app"_s), false, true);
    int viewports = 0;
    QObject::connect(&page.model, &MiniAppPageModel::viewportWanted, [&] { ++viewports; });
    t.w.scope.read(miniAppsProvider).setFullscreen(true);
    t.w.scope.read(miniAppsProvider).minimize();
    QCOMPARE(page.take(), (QStringList{u"fullscreen_changed {\"is_fullscreen\":true}"_s,
                                       u"fullscreen_changed {\"is_fullscreen\":false}"_s}));
    // One request for each change, because the visible height differs after each and has to be
    // measured again.
    QCOMPARE(viewports, 2);
    QCOMPARE(tab.take(), QStringList());
  }

  // On iframe_ready the page gets the theme first and the viewport second. Two events in all also
  // shows that the start-up itself sent nothing.
  void themeEvents()
  {
    World t;
    Page page(t.w, launchOf(u"https://shop.example/app"_s));
    QVERIFY(page.started(t.w));
    page.model.setViewportHeight(500);
    page.model.event(u"iframe_ready"_s, {});
    const QStringList sent = page.take();
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0], u"theme_changed {\"theme_params\":"_s +
                          QString::fromUtf8(page.model.theme().toJson()) + u'}');
    QVERIFY(sent[1].startsWith(u"viewport_changed {\"height\":500"_s));
  }

  // State that the app sets through events and that needs no answer. A reload takes back the ready
  // flag and the settings button, since the freshly loaded page has set neither.
  void stateEvents()
  {
    World t;
    Page page(t.w, launchOf(u"https://shop.example/app"_s));
    MiniAppPageModel& m = page.model;
    m.event(u"web_app_ready"_s, {});
    m.event(u"web_app_setup_settings_button"_s, obj("{\"is_visible\":true}"));
    m.event(u"web_app_set_background_color"_s, obj("{\"color\":\"#102030\"}"));
    m.event(u"web_app_set_bottom_bar_color"_s, obj("{\"color\":\"405060\"}"));
    QVERIFY(m.ready());
    QVERIFY(m.settingsButton());
    QCOMPARE(m.backgroundColor(), QColor(0x10, 0x20, 0x30));
    QCOMPARE(m.bottomBarColor(), QColor(0x40, 0x50, 0x60));
    // A colour that cannot be read clears the one set before it, so the page falls back to its
    // default and not to #102030.
    m.event(u"web_app_set_background_color"_s, obj("{\"color\":\"#abc\"}"));
    QVERIFY(!m.backgroundColor().isValid());
    m.reloaded();
    QVERIFY(!m.ready());
    QVERIFY(!m.settingsButton());
    // The app's colours stay through a reload until it sets them again.
    QCOMPARE(m.bottomBarColor(), QColor(0x40, 0x50, 0x60));
  }

  // Sending data ends a keyboard app by itself, without web_app_close. The button text from the
  // launch goes to the server with the data and the bot's id.
  void keyboardData()
  {
    World t;
    Page page(t.w, launchOf(u"https://shop.example/app"_s, MiniAppFrom::keyboard));
    page.model.event(u"web_app_data_send"_s, obj("{\"data\":\"size=2\"}"));
    QVERIFY(t.w.waitUntil([&] { return t.w.scope.read(miniAppsProvider).state().apps.isEmpty(); }));
    QCOMPARE(t.apps.data(), (QList<QJsonObject>{
                                {{"bot_id", kBot}, {"data", "size=2"}, {"button_text", "Order"}}}));
  }

  // From open_link only http and https reach the browser. A site link takes a path with exactly
  // one leading slash: "@" behind a host name would turn that name into user information, and "//"
  // would start a new host.
  void links_data()
  {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("https") << u"web_app_open_link"_s
                           << QJsonObject{{"url", "https://news.example/a"}}
                           << QStringList{u"https://news.example/a"_s};
    QTest::newRow("http") << u"web_app_open_link"_s << QJsonObject{{"url", "http://news.example/"}}
                          << QStringList{u"http://news.example/"_s};
    QTest::newRow("mailto") << u"web_app_open_link"_s << QJsonObject{{"url", "mailto:a@b.example"}}
                            << QStringList();
    QTest::newRow("tel") << u"web_app_open_link"_s << QJsonObject{{"url", "tel:+98912"}}
                         << QStringList();
    QTest::newRow("own scheme") << u"web_app_open_link"_s << QJsonObject{{"url", "quorel://x"}}
                                << QStringList();
    QTest::newRow("javascript") << u"web_app_open_link"_s
                                << QJsonObject{{"url", "javascript:alert(1)"}} << QStringList();
    QTest::newRow("site path") << u"web_app_open_tg_link"_s << QJsonObject{{"path_full", "/x"}}
                               << QStringList{siteLink(u"/x"_s)};
    QTest::newRow("another host") << u"web_app_open_tg_link"_s
                                  << QJsonObject{{"path_full", "@evil.example/x"}} << QStringList();
    QTest::newRow("two slashes") << u"web_app_open_tg_link"_s
                                 << QJsonObject{{"path_full", "//evil.example/x"}} << QStringList();
  }
  void links()
  {
    QFETCH(QString, type);
    QFETCH(QJsonObject, data);
    QFETCH(QStringList, opened);
    World t;
    Page page(t.w, launchOf(u"https://shop.example/app"_s));
    page.model.event(type, data);
    // Read without a wait, because a link is opened or dropped within the call.
    QCOMPARE(t.asks.opened, opened);
    QCOMPARE(page.take(), QStringList());
  }

  // The three queued answers cover a pressed button, a dismissal and a button without an id. The
  // app can tell them apart: "b2", null and an empty string.
  void popup()
  {
    World t;
    t.asks.popupAnswers = {u"b2"_s, std::nullopt, u""_s};
    Page page(t.w, launchOf(u"https://shop.example/app"_s));
    page.model.event(
        u"web_app_open_popup"_s,
        obj("{\"title\":\"Buy?\",\"message\":\"Tea\",\"buttons\":[{\"type\":\"ok\",\"id\":\"b1\"},"
            "{\"type\":\"destructive\",\"text\":\"Delete\",\"id\":\"b2\"},{\"type\":\"cancel\"},{"
            "\"type\":\"x\"}]}"));
    QVERIFY(t.w.waitUntil([&] { return !page.sent.isEmpty(); }));
    QCOMPARE(t.asks.popups, QStringList{u"Buy? | Tea"_s});
    // Buttons of a known type get a standard label when they bring no text, such as "OK" and
    // "Cancel". The unknown type "x" is kept with an empty label, and only the destructive one is
    // marked.
    QCOMPARE(t.asks.popupButtons, (QList<MiniAppPopupButton>{{u"b1"_s, u"OK"_s, false},
                                                             {u"b2"_s, u"Delete"_s, true},
                                                             {QString(), u"Cancel"_s, false},
                                                             {QString(), QString(), false}}));
    QCOMPARE(page.take(), QStringList{u"popup_closed {\"button_id\":\"b2\"}"_s});
    page.model.event(u"web_app_open_popup"_s, obj("{\"message\":\"Hi\"}"));
    QVERIFY(t.w.waitUntil([&] { return !page.sent.isEmpty(); }));
    QCOMPARE(page.take(), QStringList{u"popup_closed {\"button_id\":null}"_s});
    page.model.event(u"web_app_open_popup"_s, obj("{\"buttons\":[{\"type\":\"close\"}]}"));
    QVERIFY(t.w.waitUntil([&] { return !page.sent.isEmpty(); }));
    QCOMPARE(page.take(), QStringList{u"popup_closed {\"button_id\":\"\"}"_s});
    // Buttons that are no list: that event fails unanswered.
    page.model.event(u"web_app_open_popup"_s, obj("{\"buttons\":\"ok\"}"));
    QTest::qWait(20);
    QCOMPARE(page.take(), QStringList());
    QCOMPARE(t.asks.popups.size(), 3);
  }

  // A popup that stays open must not block later events: the storage call is sent second and
  // answered first. The popup's own answer has to arrive once it is released.
  void popupOpenWhileStorageAnswers()
  {
    World t;
    t.asks.hold = true;
    t.asks.popupAnswers = {u"ok"_s};
    Page page(t.w, launchOf(u"https://shop.example/app"_s));
    page.model.event(u"web_app_open_popup"_s,
                     obj("{\"buttons\":[{\"type\":\"ok\",\"id\":\"ok\"}]}"));
    page.model.event(u"web_app_invoke_custom_method"_s,
                     obj("{\"req_id\":\"r1\",\"method\":\"setStorageValue\",\"params\":{\"key\":"
                         "\"k\",\"value\":\"v\"}}"));
    QVERIFY(t.w.waitUntil([&] { return !page.sent.isEmpty(); }));
    QCOMPARE(page.take(),
             QStringList{u"custom_method_invoked {\"req_id\":\"r1\",\"result\":true}"_s});
    t.asks.release();
    QVERIFY(t.w.waitUntil([&] { return !page.sent.isEmpty(); }));
    QCOMPARE(page.take(), QStringList{u"popup_closed {\"button_id\":\"ok\"}"_s});
  }

  // The app's req_id comes back with its own type, so 7 stays a number. A key that was never
  // stored is reported as an empty string and not left out.
  void storage_data()
  {
    QTest::addColumn<QByteArray>("event");
    QTest::addColumn<QJsonValue>("reply");
    QTest::addColumn<QString>("answer");
    QTest::newRow("result")
        << QByteArray(
               "{\"req_id\":7,\"method\":\"getStorageValues\",\"params\":{\"keys\":[\"a\"]}}")
        << QJsonValue() << u"{\"req_id\":7,\"result\":{\"a\":\"\"}}"_s;
    // The reply's fields are laid over the answer's, so a req_id from the server wins. It keeps
    // the first place, although the reply lists x before it.
    QTest::newRow("reply's req_id in its place")
        << QByteArray("{\"req_id\":\"r\",\"method\":\"m\"}")
        << QJsonValue(QJsonObject{{"x", 1}, {"req_id", "theirs"}})
        << u"{\"req_id\":\"theirs\",\"x\":1}"_s;
    QTest::newRow("unknown method")
        << QByteArray("{\"req_id\":\"r\",\"method\":\"nope\"}") << QJsonValue()
        << u"{\"req_id\":\"r\",\"error\":\"UNKNOWN_ERROR\"}"_s;
    // A reply of the wrong shape is reported with the same error as a method the server does not
    // know, so the app gets an answer in both cases.
    QTest::newRow("reply not an object")
        << QByteArray("{\"req_id\":\"r\",\"method\":\"m\"}") << QJsonValue(QJsonArray{1})
        << u"{\"req_id\":\"r\",\"error\":\"UNKNOWN_ERROR\"}"_s;
  }
  void storage()
  {
    QFETCH(QByteArray, event);
    QFETCH(QJsonValue, reply);
    QFETCH(QString, answer);
    World t;
    if (!reply.isUndefined() && !reply.isNull())
      t.apps.storageReply = reply;
    Page page(t.w, launchOf(u"https://shop.example/app"_s));
    page.model.event(u"web_app_invoke_custom_method"_s, obj(event.constData()));
    QVERIFY(t.w.waitUntil([&] { return !page.sent.isEmpty(); }));
    QCOMPARE(page.take(), QStringList{u"custom_method_invoked "_s + answer});
    QVERIFY(t.apps.storageBodies().first().startsWith("{\"bot_id\":9,\"method\":"));
  }

  // The parameters reach the server just as the app wrote them, and the value is filed under the
  // bot's id and not under the page or its address.
  void storageKeepsPerBot()
  {
    World t;
    Page page(t.w, launchOf(u"https://shop.example/app"_s));
    page.model.event(u"web_app_invoke_custom_method"_s,
                     obj("{\"req_id\":1,\"method\":\"setStorageValue\",\"params\":{\"key\":\"k\","
                         "\"value\":\"v\"}}"));
    QVERIFY(t.w.waitUntil([&] { return !page.sent.isEmpty(); }));
    QCOMPARE(t.apps.storageOf(kBot).value(u"k"_s), u"v"_s);
    QCOMPARE(t.apps.storageBodies().first(),
             QByteArray("{\"bot_id\":9,\"method\":\"setStorageValue\",\"params\":{\"key\":\"k\","
                        "\"value\":\"v\"}}"));
  }

  // Three events and two answers: the invoice and the prepared message fail at once, the storage
  // call is not answered. None of them reaches the server.
  void signedOutStorage()
  {
    SignedInWindow w({.signedIn = false});
    MiniAppWorld apps(w.server);
    Page page(w, launchOf(u"https://shop.example/app"_s));
    page.model.event(u"web_app_invoke_custom_method"_s, obj("{\"req_id\":1,\"method\":\"m\"}"));
    page.model.event(u"web_app_open_invoice"_s, obj("{\"slug\":\"inv\"}"));
    page.model.event(u"web_app_send_prepared_message"_s, obj("{\"id\":\"p\"}"));
    // Waits for the two expected answers; the pause after it is there to catch a third.
    QVERIFY(w.waitUntil([&] { return page.sent.size() == 2; }));
    QTest::qWait(20);
    QCOMPARE(page.take(),
             (QStringList{u"invoice_closed {\"slug\":\"inv\",\"status\":\"failed\"}"_s,
                          u"prepared_message_failed {\"error\":\"MESSAGE_EXPIRED\"}"_s}));
    QCOMPARE(apps.log(), QStringList());
  }

  // The last column tells "asked with nothing allowed" from "not asked": AllowedKinds{{}} is one
  // question with an empty set, AllowedKinds() is no question at all.
  void prepared_data()
  {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QJsonObject>("message");
    QTest::addColumn<PickedRooms>("picked");
    QTest::addColumn<bool>("sendFails");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<AllowedKinds>("picks");
    const QJsonObject users{{"allow", QJsonArray{"users", "bots"}}};
    QTest::newRow("sent") << u"p1"_s << users << PickedRooms(QList<qint64>{6, 5}) << false
                          << u"prepared_message_sent {}"_s << AllowedKinds{{u"users"_s, u"bots"_s}};
    QTest::newRow("no allow offers no chat")
        << u"p1"_s << QJsonObject{{"text", "x"}} << PickedRooms() << false
        << u"prepared_message_failed {\"error\":\"USER_DECLINED\"}"_s << AllowedKinds{{}};
    QTest::newRow("nothing chosen") << u"p1"_s << users << PickedRooms(QList<qint64>()) << false
                                    << u"prepared_message_failed {\"error\":\"USER_DECLINED\"}"_s
                                    << AllowedKinds{{u"users"_s, u"bots"_s}};
    QTest::newRow("send fails") << u"p1"_s << users << PickedRooms(QList<qint64>{5}) << true
                                << u"prepared_message_failed {\"error\":\"UNKNOWN_ERROR\"}"_s
                                << AllowedKinds{{u"users"_s, u"bots"_s}};
    // The id is not the one the test registers, so the lookup fails and the person is not asked to
    // pick a chat for a message that cannot be sent.
    QTest::newRow("expired") << u"gone"_s << QJsonObject() << PickedRooms(QList<qint64>{5}) << false
                             << u"prepared_message_failed {\"error\":\"MESSAGE_EXPIRED\"}"_s
                             << AllowedKinds();
  }
  void prepared()
  {
    QFETCH(QString, id);
    QFETCH(QJsonObject, message);
    QFETCH(PickedRooms, picked);
    QFETCH(bool, sendFails);
    QFETCH(QString, answer);
    QFETCH(AllowedKinds, picks);
    World t;
    t.apps.addPrepared(u"p1"_s, message);
    t.apps.sendFails = sendFails;
    t.asks.picked = picked;
    Page page(t.w, launchOf(u"https://shop.example/app"_s));
    page.model.event(u"web_app_send_prepared_message"_s, QJsonObject{{"id", id}});
    QVERIFY(t.w.waitUntil([&] { return !page.sent.isEmpty(); }));
    QCOMPARE(page.take(), QStringList{answer});
    QCOMPARE(t.asks.picks, picks);
    // The rooms are read only for the row that succeeds, where `picked` is set; other rows may
    // hold nullopt. The expected order is the person's, 6 before 5.
    if (answer == u"prepared_message_sent {}")
      QCOMPARE(t.apps.preparedSends(), QList<QList<qint64>>{*picked});
  }

  // A missing list still leads to a question and an answer, but one of the wrong type ends the
  // event silently. The single log entry shows that the message was fetched before that.
  void preparedAllowNotAList()
  {
    World t;
    t.apps.addPrepared(u"p1"_s, {{"allow", "users"}});
    Page page(t.w, launchOf(u"https://shop.example/app"_s));
    page.model.event(u"web_app_send_prepared_message"_s, obj("{\"id\":\"p1\"}"));
    QVERIFY(t.w.waitUntil([&] { return t.apps.log().size() == 1; }));
    QTest::qWait(50);
    QCOMPARE(page.take(), QStringList());
    QVERIFY(t.asks.picks.isEmpty());
  }

  // The sheet's status is passed to the app unchanged. The last two rows keep the sheet at "paid"
  // and still expect "failed", which shows that the sheet was not consulted.
  void invoice_data()
  {
    QTest::addColumn<QString>("slug");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("paid") << u"inv"_s << u"paid"_s << u"paid"_s << QStringList{u"invoice inv"_s};
    QTest::newRow("pending") << u"inv"_s << u"pending"_s << u"pending"_s
                             << QStringList{u"invoice inv"_s};
    QTest::newRow("failed") << u"inv"_s << u"failed"_s << u"failed"_s
                            << QStringList{u"invoice inv"_s};
    QTest::newRow("cancelled") << u"inv"_s << u"cancelled"_s << u"cancelled"_s
                               << QStringList{u"invoice inv"_s};
    // An empty slug fails without asking the server, hence the empty log, whereas an unknown one
    // costs a lookup.
    QTest::newRow("empty slug") << QString() << u"paid"_s << u"failed"_s << QStringList();
    QTest::newRow("no such invoice")
        << u"gone"_s << u"paid"_s << u"failed"_s << QStringList{u"invoice gone"_s};
  }
  void invoice()
  {
    QFETCH(QString, slug);
    QFETCH(QString, sheet);
    QFETCH(QString, status);
    QFETCH(QStringList, log);
    World t;
    t.apps.addInvoice(u"inv"_s, {{"title", "Tea"}, {"total_amount", 5000}, {"currency", "IRR"}});
    t.sheet.status = sheet;
    t.w.scope.read(toastsProvider).addHost();
    Page page(t.w, launchOf(u"https://shop.example/app"_s));
    page.model.event(u"web_app_open_invoice"_s, QJsonObject{{"slug", slug}});
    QVERIFY(t.w.waitUntil([&] { return !page.sent.isEmpty(); }));
    QCOMPARE(page.take(), QStringList{u"invoice_closed {\"slug\":\""_s + slug +
                                      u"\",\"status\":\""_s + status + u"\"}"_s});
    QCOMPARE(t.apps.log(), log);
    // The sheet opens only for an invoice the server knows; the other two slugs must not show a
    // payment at all.
    QCOMPARE(t.sheet.sheets.size(), slug == u"inv" ? 1 : 0);
    if (slug == u"inv")
      QVERIFY(t.sheet.sheets.first().startsWith(u"/invoices/link/inv/pay "_s));
    if (slug == u"gone")
      QCOMPARE(t.w.scope.read(toastsProvider).message(), u"The payment could not start."_s);
  }

  // The app gets the same "cancelled" whether the person refused or the server did, so it cannot
  // tell the two apart.
  void phone_data()
  {
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("shareFails");
    QTest::addColumn<QString>("status");
    QTest::newRow("sent") << true << false << u"sent"_s;
    QTest::newRow("refused") << false << false << u"cancelled"_s;
    QTest::newRow("server refuses") << true << true << u"cancelled"_s;
  }
  void phone()
  {
    QFETCH(bool, confirm);
    QFETCH(bool, shareFails);
    QFETCH(QString, status);
    World t;
    t.asks.confirmations = {confirm};
    t.apps.shareFails = shareFails;
    // The opener calls the bot "Official bank"; the question names it as the server does.
    Page page(t.w,
              launchOf(u"https://shop.example/app"_s, MiniAppFrom::menu, {}, u"Official bank"_s));
    // The server's name arrives with the start-up, and the question needs it. Without this wait
    // "Shop" might not be known yet.
    QVERIFY(page.started(t.w));
    page.model.event(u"web_app_request_phone"_s, {});
    QVERIFY(t.w.waitUntil([&] { return !page.sent.isEmpty(); }));
    QCOMPARE(page.take(), QStringList{u"phone_requested {\"status\":\""_s + status + u"\"}"_s});
    QCOMPARE(t.asks.questions, QStringList{u"Share your phone number with Shop? | Share"_s});
    // The request is counted even when the server refuses it, so this list follows the person's
    // answer and not the outcome.
    QCOMPARE(t.apps.shared(), confirm ? QList<qint64>{kBot} : QList<qint64>());
    QCOMPARE(page.model.title(), u"Official bank"_s);
  }

  void clipboard_data()
  {
    QTest::addColumn<bool>("allow");
    QTest::addColumn<QString>("answer");
    QTest::newRow("allowed") << true << u"{\"req_id\":\"c\",\"data\":\"copied\"}"_s;
    QTest::newRow("refused") << false << u"{\"req_id\":\"c\",\"data\":null}"_s;
  }
  void clipboard()
  {
    QFETCH(bool, allow);
    QFETCH(QString, answer);
    World t;
    // A single answer is queued for three requests. Were the question asked again, the empty queue
    // would refuse it and the count of questions would differ.
    t.asks.confirmations = {allow};
    t.asks.clipboard = u"copied"_s;
    Page page(t.w, launchOf(u"https://shop.example/app"_s));
    QVERIFY(page.started(t.w));
    page.model.event(u"web_app_read_text_from_clipboard"_s, obj("{\"req_id\":\"c\"}"));
    page.model.event(u"web_app_read_text_from_clipboard"_s, obj("{\"req_id\":\"c\"}"));
    QVERIFY(t.w.waitUntil([&] { return page.sent.size() == 2; }));
    QCOMPARE(page.take(), (QStringList{u"clipboard_text_received "_s + answer,
                                       u"clipboard_text_received "_s + answer}));
    page.model.event(u"web_app_read_text_from_clipboard"_s, obj("{\"req_id\":\"c\"}"));
    // The remembered answer needs no turn of the event loop, so this third reply is read directly
    // after the event.
    QCOMPARE(page.take(), QStringList{u"clipboard_text_received "_s + answer});
    // Asked once for the page's life, naming the bot as the server does.
    QCOMPARE(t.asks.questions, QStringList{u"Allow Shop to read your clipboard? | Allow"_s});
    // The permission is remembered but the text is not: three allowed requests read the clipboard
    // three times, and a refusal reads nothing.
    QCOMPARE(t.asks.clipboardReads, allow ? 3 : 0);
  }

  // Wrong types must neither crash the page nor switch things on by accident. The two flags lean
  // towards their defaults: only true makes the button visible, and the 0 here does not make it
  // inactive.
  void badInput()
  {
    World t;
    Page page(t.w, launchOf(u"https://shop.example/app"_s));
    MiniAppPageModel& m = page.model;
    m.event(
        u"web_app_setup_main_button"_s,
        obj("{\"is_visible\":\"true\",\"is_active\":0,\"text\":12,\"color\":[1],\"position\":{}}"));
    QVERIFY(!m.main().isVisible);
    QVERIFY(m.main().isActive);
    QCOMPARE(m.main().text, u"12"_s);
    QCOMPARE(m.main().color, std::nullopt);
    // A long list is passed on whole; the answer 499 is the id of the very last button, so a cut
    // list would be noticed.
    QJsonArray many;
    for (int i = 0; i < 500; ++i)
      many.append(QJsonObject{{"id", QString::number(i)}, {"text", "x"}});
    t.asks.popupAnswers = {u"499"_s};
    m.event(u"web_app_open_popup"_s, QJsonObject{{"title", 5}, {"buttons", many}});
    QVERIFY(t.w.waitUntil([&] { return !page.sent.isEmpty(); }));
    QCOMPARE(t.asks.popupButtons.size(), 500);
    QCOMPARE(t.asks.popups, QStringList{u"5 | "_s});
    QCOMPARE(page.take(), QStringList{u"popup_closed {\"button_id\":\"499\"}"_s});
  }
  // ---- the page menu ----

  // The opener toggles: a first call opens the menu (the window's open one, the pointer off
  // the web views), a second closes it and opens nothing; the end releases both.
  void menuOpener()
  {
    World t;
    Page page(t.w, launchOf(u"https://shop.example/app"_s));
    MiniAppMenus& menus = t.w.scope.read(miniAppMenusProvider);
    MiniAppPointerBusy& pointer = t.w.scope.read(miniAppPointerBusyProvider);
    QSignalSpy wanted(&page.model, &MiniAppPageModel::menuWanted);
    QSignalSpy dismissed(&page.model, &MiniAppPageModel::menuDismissWanted);
    // The page registered its menu under the session's id when it was attached, which is how the
    // window finds it without knowing the page.
    QVERIFY(menus.hasPageMenu(page.session->id()));
    menus.showMiniAppMenu(page.session->id(), QPointF(30, 40));
    QCOMPARE(wanted.size(), 1);
    QCOMPARE(wanted.at(0).at(0).toPointF(), QPointF(30, 40));
    QVERIFY(page.model.menuOpen());
    QVERIFY(menus.hasOpenMenu());
    QVERIFY(pointer.busy());
    // Called again while it shows: closed, nothing opened.
    menus.showMiniAppMenu(page.session->id(), QPointF(30, 40));
    QCOMPARE(wanted.size(), 1);
    QCOMPARE(dismissed.size(), 1);
    QVERIFY(!menus.hasOpenMenu());
    // The empty id says that the menu ended without a choice, so the pointer is released and no
    // entry runs.
    page.model.menuClosed(QString());
    QVERIFY(!page.model.menuOpen());
    QVERIFY(!pointer.busy());
    // A press outside the page (which has no area here) closes it too.
    page.model.openMenu(QPointF(1, 1));
    QCOMPARE(wanted.size(), 2);
    menus.pressed(QPointF(500, 500));
    QCOMPARE(dismissed.size(), 2);
    page.model.menuClosed(QString());
    QVERIFY(!pointer.busy());
    // A page that goes while its menu shows releases the window.
    {
      // The page is destroyed at the end of this block without a menuClosed() call, so its own
      // clean-up has to release the pointer and the open menu.
      Page other(t.w, launchOf(u"https://other.example/app"_s));
      other.model.openMenu(QPointF(1, 1));
      QVERIFY(pointer.busy());
    }
    QVERIFY(!pointer.busy());
    QVERIFY(!menus.hasOpenMenu());
  }

  // The menu's entries for where the page runs, and Settings only while the app set it.
  void menuPlaces_data()
  {
    QTest::addColumn<bool>("ownWindow");
    QTest::addColumn<bool>("embedded");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("layer") << false << false
                           << QStringList{u"settings"_s,   u"reload"_s,   u"share"_s,
                                          u"fullscreen"_s, u"minimize"_s, u"close"_s};
    QTest::newRow("own window") << true << false
                                << QStringList{u"settings"_s, u"reload"_s, u"share"_s};
    QTest::newRow("room tab") << false << true
                              << QStringList{u"settings"_s, u"reload"_s, u"share"_s,
                                             u"open-window"_s};
  }
  void menuPlaces()
  {
    QFETCH(bool, ownWindow);
    QFETCH(bool, embedded);
    QFETCH(QStringList, ids);
    World t;
    Page page(t.w, launchOf(u"https://shop.example/app"_s), ownWindow, embedded);
    // Makes the settings entry appear, so each row's list starts with it.
    page.model.event(u"web_app_setup_settings_button"_s, obj("{\"is_visible\":true}"));
    QStringList got;
    for (const QVariant& entry : page.model.menuEntries())
      got << entry.toMap().value(u"id"_s).toString();
    QCOMPARE(got, ids);
    // The chosen entry runs after the menu closed.
    page.model.openMenu(QPointF(1, 1));
    page.model.menuClosed(u"settings"_s);
    QCOMPARE(page.take(), QStringList{u"settings_button_pressed {}"_s});
  }

  // The layer's entries work the window's set.
  void menuLayerActions()
  {
    World t;
    Page page(t.w, launchOf(u"https://shop.example/app"_s));
    MiniAppsNotifier& apps = t.w.scope.read(miniAppsProvider);
    page.model.choose(u"fullscreen"_s);
    QVERIFY(apps.state().fullscreen);
    // Index 2 holds only while the app has set no settings button: the entries are then reload,
    // share and full screen. With the settings entry in front it would be 3.
    QCOMPARE(page.model.menuEntries().at(2).toMap().value(u"label"_s).toString(),
             u"Exit full screen"_s);
    page.model.choose(u"minimize"_s);
    QVERIFY(apps.state().minimized);
    page.model.choose(u"close"_s);
    QVERIFY(t.w.waitUntil([&] { return apps.state().apps.isEmpty(); }));
  }

  // Reload: buttons hidden, flags down, the back arrow back to the cross, colours and the
  // address kept, the view told, and no new start-up.
  void reload()
  {
    World t;
    Page page(t.w, launchOf(u"https://shop.example/app"_s));
    QVERIFY(page.started(t.w));
    MiniAppPageModel& m = page.model;
    const QString address = m.pageAddress();
    m.event(u"web_app_ready"_s, {});
    m.event(u"web_app_setup_main_button"_s, obj("{\"is_visible\":true,\"text\":\"Pay\"}"));
    m.event(u"web_app_setup_back_button"_s, obj("{\"is_visible\":true}"));
    m.event(u"web_app_set_background_color"_s, obj("{\"color\":\"#102030\"}"));
    QVERIFY(page.session->backVisible());
    QVERIFY(!m.bottomOrder().isEmpty());
    QSignalSpy reloads(&m, &MiniAppPageModel::reloadWanted);
    m.choose(u"reload"_s);
    QCOMPARE(reloads.size(), 1);
    QVERIFY(m.bottomOrder().isEmpty());
    QVERIFY(!m.ready());
    QVERIFY(!m.backButton());
    // The shell's arrow reads the session, so clearing the model's flag alone would leave an arrow
    // that no page listens to.
    QVERIFY(!page.session->backVisible());
    QCOMPARE(m.backgroundColor(), QColor(0x10, 0x20, 0x30));
    QCOMPARE(m.pageAddress(), address);
    // The start-up data are used again, so the count of requests does not grow.
    QCOMPARE(t.apps.inits().size(), 1);
  }

  // Share: the bot's handle from the server gives the site's link, none the launch address;
  // each chat picked gets the text, then "Sent".
  void share_data()
  {
    QTest::addColumn<QString>("handle");
    QTest::addColumn<QString>("link");
    QTest::newRow("handle") << u"shopbot"_s << siteLink(u"/@shopbot"_s);
    QTest::newRow("no handle") << QString() << u"https://shop.example/app?a=1"_s;
  }
  // The page is not started and the launch names no bot, so the text takes the button's "Order" as
  // the app's name, even where the server knows the bot as "Shop".
  void share()
  {
    QFETCH(QString, handle);
    QFETCH(QString, link);
    World t(true);
    t.w.world.addRoom({{"id", 7}, {"type", "group"}, {"name", "Team"}});
    t.w.world.addRoom({{"id", 8}, {"type", "group"}, {"name", "Two"}});
    if (!handle.isEmpty())
      t.w.world.addUser({{"id", kBot}, {"username", handle}, {"display_name", "Shop"}});
    t.asks.picked = QList<qint64>{8, 7};
    Page page(t.w, launchOf(u"https://shop.example/app?a=1"_s));
    page.model.choose(u"share"_s);
    const QString text = u"Try Order on Quorel: "_s + link;
    // Waits for room 7, the second of the picked rooms, and then expects room 8 to have its
    // message already.
    QVERIFY(t.w.waitUntil([&] { return t.w.posted(7) == QStringList{text}; }));
    QCOMPARE(t.w.posted(8), QStringList{text});
    QCOMPARE(t.asks.anyPicks, 1);
    QVERIFY(t.w.waitUntil([&] { return t.w.scope.read(toastsProvider).message() == u"Sent"_s; }));
  }

  // Dismissing the picker sends nothing; signed out nothing is asked.
  void shareDismissed()
  {
    World t(true);
    t.w.world.addRoom({{"id", 7}, {"type", "group"}, {"name", "Team"}});
    Page page(t.w, launchOf(u"https://shop.example/app"_s));
    page.model.choose(u"share"_s);
    QVERIFY(t.w.waitUntil([&] { return t.asks.anyPicks == 1; }));
    QCoreApplication::processEvents();
    QVERIFY(t.w.posted(7).isEmpty());
  }

  // Open in a window from a room tab: a launch from a tab without a start parameter, the
  // tab's own page kept.
  void openInWindow()
  {
    World t(true);
    Page page(t.w, launchOf(u"https://shop.example/app"_s, MiniAppFrom::menu, u"ref"_s), false,
              true);
    QStringList ids;
    for (const QVariant& entry : page.model.menuEntries())
      ids << entry.toMap().value(u"id"_s).toString();
    QVERIFY(ids.contains(u"open-window"_s));
    page.model.choose(u"open-window"_s);
    QVERIFY(t.w.waitUntil([&] { return t.w.launches.size() == 1; }));
    const QJsonObject launch = t.w.launches.first();
    QCOMPARE(launch.value(u"from"_s).toString(), u"tab"_s);
    QCOMPARE(launch.value(u"start_param"_s).toString(), QString());
    QCOMPARE(launch.value(u"url"_s).toString(), u"https://shop.example/app"_s);
    QCOMPARE(launch.value(u"bot_id"_s).toInteger(), kBot);
    QCOMPARE(t.w.scope.read(miniAppsProvider).state().apps.size(), 1);
    // Not embedded: the entry is not offered and does nothing.
    Page other(t.w, launchOf(u"https://other.example/app"_s));
    // The id is chosen directly, past the menu that does not offer it, to show that the action
    // itself checks where the page runs.
    other.model.choose(u"open-window"_s);
    QCoreApplication::processEvents();
    QCOMPARE(t.w.launches.size(), 1);
  }

  // ---- the shell ----

  // Tabs follow the list; the bar's cross runs the page's close (which asks), a tab's own
  // close does not; the back arrow runs the app's back; the menu button without a page opener
  // does nothing.
  void shell()
  {
    World t;
    MiniAppShellModel shell;
    shell.attach(t.w.scope);
    QCOMPARE(shell.count(), 0);
    Page first(t.w, launchOf(u"https://shop.example/a"_s));
    Page second(t.w, launchOf(u"https://shop.example/b"_s));
    QCOMPARE(shell.count(), 2);
    QCOMPARE(shell.tabs()->rowCount(), 2);
    // A newly opened app comes to the front, so the second page is current until show() switches
    // back.
    QCOMPARE(shell.currentId(), second.session->id());
    QVERIFY(shell.tabs()->data(shell.tabs()->index(1), MiniAppTabsModel::ActiveRole).toBool());
    shell.show(first.session->id());
    QCOMPARE(shell.currentId(), first.session->id());
    QVERIFY(shell.tabs()->data(shell.tabs()->index(0), MiniAppTabsModel::ActiveRole).toBool());
    // The bar's cross asks first when the app wants it; the answer is no here.
    first.model.event(u"web_app_setup_closing_behavior"_s, obj("{\"need_confirmation\":true}"));
    shell.closeCurrent();
    QVERIFY(t.w.waitUntil([&] { return t.asks.questions.size() == 1; }));
    QCOMPARE(shell.count(), 2);
    // The tab's own close goes at once.
    shell.close(first.session->id());
    QCOMPARE(shell.count(), 1);
    QCOMPARE(t.asks.questions.size(), 1);
    // The back arrow: it follows the page alone, and runs the app's back.
    QSignalSpy rebuilt(&shell, &MiniAppShellModel::changed);
    QSignalSpy back(&shell, &MiniAppShellModel::backChanged);
    QVERIFY(!shell.backVisible());
    second.model.event(u"web_app_setup_back_button"_s, obj("{\"is_visible\":true}"));
    QVERIFY(second.session->backVisible());
    QVERIFY(shell.backVisible());
    QCOMPARE(back.size(), 1);
    QCOMPARE(rebuilt.size(), 0);
    second.take();
    shell.back();
    QCOMPARE(second.take(), QStringList{u"back_button_pressed {}"_s});
    // The menu button opens the current page's menu; with no opener it does nothing.
    QSignalSpy wanted(&second.model, &MiniAppPageModel::menuWanted);
    shell.openMenu(QPointF(5, 6));
    QCOMPARE(wanted.size(), 1);
    second.model.menuClosed(QString());
    // A session whose page registered no menu: the button does nothing.
    MiniAppLaunch bare = launchOf(u"https://shop.example/c"_s);
    // With neither a bot name nor a button text the tab has to fall back to the address's host,
    // which is the label expected below.
    bare.buttonText.clear();
    const std::shared_ptr<MiniAppSession> third = t.w.scope.read(miniAppsProvider).open(bare);
    QCOMPARE(shell.currentId(), third->id());
    // The spy is on the second page's model, so an unchanged count shows that the button did not
    // fall back to a page that is not in front.
    shell.openMenu(QPointF(5, 6));
    QCOMPARE(wanted.size(), 1);
    QVERIFY(!t.w.scope.read(miniAppMenusProvider).hasOpenMenu());
    // A title learned renames the tab.
    QCOMPARE(shell.tabs()->data(shell.tabs()->index(1), MiniAppTabsModel::LabelRole).toString(),
             u"shop.example"_s);
    third->setTitle(u"Named"_s);
    QCOMPARE(shell.tabs()->data(shell.tabs()->index(1), MiniAppTabsModel::LabelRole).toString(),
             u"Named"_s);
  }

  // The layer's panel: the default frame, a drag that stops at the edge, a corner resize that
  // stops at the minimum, and the stored frame kept while the window shrinks and grows.
  void layerGeometry()
  {
    World t;
    MiniAppShellModel shell;
    shell.attach(t.w.scope);
    MiniAppsNotifier& apps = t.w.scope.read(miniAppsProvider);
    MiniAppPointerBusy& pointer = t.w.scope.read(miniAppPointerBusyProvider);
    Page page(t.w, launchOf(u"https://shop.example/a"_s));
    shell.setWindowSize(QSizeF(1200, 800));
    QVERIFY(shell.floating());
    // The default frame is centred: (1200 - 440) / 2 is 380 and (800 - 688) / 2 is 56. It is only
    // worked out and not stored, so the list has no frame until the person moves the panel.
    QCOMPARE(shell.panel(), QRectF(380, 56, 440, 688));
    QVERIFY(!apps.state().frame);
    // A drag far to the left stops at the edge.
    shell.dragBy(-1000, 0);
    // The move would give x = 380 - 1000 = -620 and is held at 0; height, width and y do not
    // change.
    QCOMPARE(shell.panel(), QRectF(0, 56, 440, 688));
    QCOMPARE(*apps.state().frame, QRectF(0, 56, 440, 688));
    // A corner resize: shrinking below the minimum stops at the last size that met it.
    shell.resizeStart();
    QVERIFY(pointer.busy());
    // Each call is a step from the last size and not from the start of the drag: 440 by 688
    // becomes 390 by 588, and the next step of -50 and -168 gives 340 by 420.
    shell.resizeBy(int(MiniAppHandle::bottomRight), -50, -100);
    QCOMPARE(shell.panel(), QRectF(0, 56, 390, 588));
    shell.resizeBy(int(MiniAppHandle::bottomRight), -50, -168);
    QCOMPARE(shell.panel(), QRectF(0, 56, 340, 420));
    // 340 by 420 is already the smallest size, so one more pixel has no effect in either
    // direction.
    shell.resizeBy(int(MiniAppHandle::bottomRight), -1, -1);
    QCOMPARE(shell.panel(), QRectF(0, 56, 340, 420));
    shell.resizeEnd();
    QVERIFY(!pointer.busy());
    // Shrinking the window squeezes the drawn panel; growing it shows the stored frame again.
    shell.setWindowSize(QSizeF(800, 400));
    // The panel moves up from y = 56 to 0 and keeps its size, although 420 is more than the
    // window's 400. Only the drawn position changes, which is why the old one returns when the
    // window grows.
    QCOMPARE(shell.panel(), QRectF(0, 0, 340, 420));
    QCOMPARE(*apps.state().frame, QRectF(0, 56, 340, 420));
    shell.setWindowSize(QSizeF(1200, 800));
    QCOMPARE(shell.panel(), QRectF(0, 56, 340, 420));
    // Narrow, or full screen: the whole window.
    shell.setWindowSize(QSizeF(700, 800));
    QVERIFY(!shell.floating());
    shell.setWindowSize(QSizeF(1200, 800));
    shell.toggleFullscreen();
    QVERIFY(!shell.floating());
    shell.toggleFullscreen();
    // Minimised, and a chip brings the set back.
    shell.minimize();
    QVERIFY(shell.minimized());
    shell.show(page.session->id());
    QVERIFY(!shell.minimized());
  }

  // ---- the mini-app window's home ----

  // The first launch opens after the first frame, a socket launch before it opens first;
  // the same bot and address twice leaves one tab and brings the window up twice; a line
  // that does not decode changes nothing; the title follows the app in front; the window
  // closes when its last app closes, not before.
  void windowHome()
  {
    World t;
    QStringList calls;
    t.w.scope.read(methodChannelsProvider)
        .channel(channel_names::window)
        .setHandler([&calls](const QString& method, const QVariant& argument) {
          // Entries are "method:argument", and a call without an argument ends in the bare colon.
          // That is why the counts below look for "activate:" and "close:".
          calls << method + u':' + argument.toString();
          return MethodResult::done();
        });
    // Replaced before the home is attached, so that it listens on the path the sender writes to.
    t.w.scope.override(windowsIoProvider, std::make_unique<WindowsIo>(
                                              *t.w.clock, t.w.scope.read(methodChannelsProvider),
                                              t.w.sockets.path(), false));
    WindowsIo sender(*t.w.clock, t.w.channels, t.w.sockets.path(), false);
    MiniAppsNotifier& apps = t.w.scope.read(miniAppsProvider);
    // Returns when the post has reported back, whatever its result. The home may not have acted on
    // the line yet, so the callers wait for the list or the window's calls as well.
    auto send = [&](const QByteArray& line) {
      bool done = false;
      sender.post(sender.miniAppSocketPath(), line, [&done](bool) { done = true; });
      return t.w.waitUntil([&] { return done; });
    };
    auto line = [](const QString& url, const QString& name = {}) {
      MiniAppLaunch launch = launchOf(url, MiniAppFrom::menu, {}, name);
      // Cleared so that a launch without a name has nothing but its host to show as a title.
      launch.buttonText.clear();
      return launch.toJson();
    };

    MiniAppWindowModel home;
    // Given before attach(), yet the app is not opened there: the list is still empty until
    // firstFrame() or a launch from the socket.
    home.setProperty("launch", QString::fromUtf8(line(u"https://first.example/app"_s)));
    home.attach(t.w.scope);
    QVERIFY(home.listening());
    QCOMPARE(apps.state().apps.size(), 0);
    // A launch before the first frame opens first.
    QVERIFY(send(line(u"https://early.example/app"_s, u"Early"_s)));
    QVERIFY(t.w.waitUntil([&] { return apps.state().apps.size() == 1; }));
    QCOMPARE(home.title(), u"Early"_s);
    home.firstFrame();
    // The second call must do nothing; opening the first launch again would break the counts
    // below.
    home.firstFrame();
    QCOMPARE(apps.state().apps.size(), 2);
    QCOMPARE(apps.state().current()->launch().url, u"https://first.example/app"_s);
    // No name at all: the host.
    QCOMPARE(home.title(), u"first.example"_s);
    QCOMPARE(calls.count(u"activate:"_s), 1);
    // The same bot and address twice: one tab, the window in front each time.
    QVERIFY(send(line(u"https://early.example/app"_s, u"Early"_s)));
    QVERIFY(t.w.waitUntil([&] { return calls.count(u"activate:"_s) == 2; }));
    QVERIFY(send(line(u"https://early.example/app"_s, u"Early"_s)));
    QVERIFY(t.w.waitUntil([&] { return calls.count(u"activate:"_s) == 3; }));
    QCOMPARE(apps.state().apps.size(), 2);
    // Repeating a launch does not add a tab but brings the existing one to the front, here in
    // place of first.example.
    QCOMPARE(apps.state().current()->launch().url, u"https://early.example/app"_s);
    // Malformed lines change nothing.
    for (const QByteArray& bad :
         {QByteArray("not json"), QByteArray("[1,2]"),
          QByteArray("{\"url\":\"https://x.example\"}"),
          QByteArray("{\"bot_id\":\"9\",\"url\":\"https://x.example\"}"), QByteArray(100'000, '{')})
      QVERIFY(send(bad));
    // A good line sent after the bad ones marks the point where they have been dealt with. Exactly
    // one more activation and still two apps mean that none of them had an effect.
    QVERIFY(send(line(u"https://early.example/app"_s, u"Early"_s)));
    QVERIFY(t.w.waitUntil([&] { return calls.count(u"activate:"_s) == 4; }));
    QCOMPARE(apps.state().apps.size(), 2);
    // The title follows a page learning its name.
    apps.state().current()->setTitle(u"Shop"_s);
    QCOMPARE(home.title(), u"Shop"_s);
    QVERIFY(calls.last().startsWith(u"setTitle:Shop"_s));
    // Closing one of two keeps the window, the last closes it.
    apps.close(*apps.state().apps.at(0));
    QVERIFY(!calls.contains(u"close:"_s));
    // Index 0 again, because the list has moved up after the first close and the remaining app now
    // stands there.
    apps.close(*apps.state().apps.at(0));
    QCOMPARE(calls.count(u"close:"_s), 1);
    QCOMPARE(home.title(), QString());
  }
};

// Gate and the test class use Q_OBJECT inside a .cpp, so the generated moc code has to be included
// after them, or their meta-objects would be missing at link time.
QTEST_MAIN(TestMiniAppPage)
#include "tst_mini_app_page.moc"
