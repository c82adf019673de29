// Every built screen in the light, dark and black themes: each visible text must stand out from
// what is drawn behind it (4.5:1, 3:1 for large text and icons), measured on the rendered
// window. Screens: the sign-in steps (address, number, invite code, country sheet, code, second
// factor, username and password), first-run setup, home narrow and wide with the settings
// sidebar, the resolve and missing pages, the kit's pages, sheets, menus, dialogs, toasts
// and pickers, the main window's keyring banner over the sign-in screen and over home, and the
// home's frosted bars over a full chats list.

#include "account/account_slot.h"
#include "account/server_address.h"
#include "account/session_notifier.h"
#include "await.h"
#include "base/clock.h"
#include "contrast_walk.h"
#include "demo_workspace.h"
#include "fake_keyring.h"
#include "features/chat/chat_on_screen.h"
#include "features/home/home_state.h"
#include "features/login/qml/login_flow_model.h"
#include "features/onboarding/qml/onboarding_model.h"
#include "kit/toasts.h"
#include "platform/secure_store.h"
#include "settled_grab.h"
#include "shell/qml/app_main.h"
#include "store/app_db.h"
#include "store/db_internal.h"
#include "support/frame_gate.h"
#include "support/signed_in_window.h"
#include "test_server.h"
#include "view_shots.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTcpServer>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

QString themeName(ThemeChoice theme)
{
  switch (theme) {
  case ThemeChoice::light:
    return u"light"_s;
  case ThemeChoice::dark:
    return u"dark"_s;
  case ThemeChoice::black:
    return u"black"_s;
  case ThemeChoice::system:
    break;
  }
  return u"system"_s;
}

/// An address where nothing listens.
QString closedAddress()
{
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost);
  const quint16 port = probe.serverPort();
  probe.close();
  return u"http://127.0.0.1:%1"_s.arg(port);
}

/// The country sheet's row of `code`, when the sheet is open.
QQuickItem* rowOf(QQuickItem* root, const QString& code)
{
  return itemsNamed(root, u"country-"_s + code).value(0);
}

/// The sign-in screen on show (the navigator may keep a copy of the first page under it).
QQuickItem* shownLoginFlow(QQuickItem* root)
{
  for (QQuickItem* item : itemsNamed(root, QStringLiteral("loginFlow"))) {
    if (item->isVisible())
      return item;
  }
  return nullptr;
}

/// The shown item named `name` (a layout may keep a copy of it elsewhere, hidden).
QQuickItem* shownNamed(QQuickItem* root, const QString& name)
{
  for (QQuickItem* item : itemsNamed(root, name)) {
    if (item->isVisible())
      return item;
  }
  return nullptr;
}

} // namespace

class TestContrast : public QObject
{
  Q_OBJECT

private:
  TestServer server_;
  QString failures_;
  int screens_ = 0;

  QString address() const { return server_.baseUrl().toString(QUrl::StripTrailingSlash); }

  bool settle(const LoginFlowModel& flow)
  {
    return server_.waitUntil([&] { return !flow.busy() && !flow.loading(); }, 5000);
  }

  /// Walks the window as it stands once transitions have run; findings are gathered and the
  /// test fails at its end with all of them. With `within` only the texts inside it are judged,
  /// and with `besides` not those inside an item of that name.
  void walk(QQuickWindow* window, const QString& screen, QList<QImage>* shots = nullptr,
            QQuickItem* within = nullptr, const QString& besides = {})
  {
    const auto judged = [&] {
      QList<ContrastFinding> low = lowContrastTexts(window, within);
      if (!besides.isEmpty())
        low.removeIf(
            [&](const ContrastFinding& f) { return f.item.contains(u'#' + besides + u'/'); });
      return describe(screen, low);
    };
    // What the last step started begins within a few frames; on a loaded machine it may still
    // be running after them: wait until two frames agree and nothing shown is loading (a
    // spinning busy indicator aside, which has no text and never stops while its list loads).
    QTest::qWait(150);
    (void)settledGrab(window, 100, 3000);
    const int measured = measuredTexts(window);
    QVERIFY2(measured > 0, qPrintable(screen + u": no text to measure"_s));
    qDebug().noquote() << screen << u"texts measured:"_s << measured;
    // A transition starved of frames can still look settled: a finding counts only when it
    // stays, measured again after the screen had time (a real one never goes away).
    QString found = judged();
    for (int again = 0; !found.isEmpty() && again < 5; ++again) {
      QTest::qWait(1000);
      found = judged();
    }
    failures_ += found;
    ++screens_;
    if (shots)
      *shots << window->grabWindow();
  }

  void reportFailures()
  {
    const QString found = failures_;
    failures_.clear();
    QVERIFY2(found.isEmpty(), qPrintable(found));
  }

  /// Every theme in both languages.
  static void themes()
  {
    QTest::addColumn<int>("themeIndex");
    QTest::addColumn<QString>("language");
    for (const ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark, ThemeChoice::black}) {
      for (const QString& language : {u"fa"_s, u"en"_s})
        QTest::newRow(qPrintable(themeName(theme) + u' ' + language)) << int(theme) << language;
    }
  }

  /// Every theme, each in one of the languages (the colours do not depend on the language).
  static void themesOnce()
  {
    QTest::addColumn<int>("themeIndex");
    QTest::addColumn<QString>("language");
    QTest::newRow("light en") << int(ThemeChoice::light) << u"en"_s;
    QTest::newRow("dark fa") << int(ThemeChoice::dark) << u"fa"_s;
    QTest::newRow("black fa") << int(ThemeChoice::black) << u"fa"_s;
  }

private slots:
  void initTestCase()
  {
    startViewTest();
    QVERIFY(server_.listen());
  }

  void init()
  {
    server_.clearRoutes();
    server_.clearRequests();
    installDemoWorkspace(server_);
  }

  // The measure itself: known pairs give their published ratios.
  void ratios_data()
  {
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("same colour") << QColor(0x33, 0x66, 0x99) << QColor(0x33, 0x66, 0x99) << 1.0;
    QTest::newRow("grey 767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
    QTest::newRow("grey 777777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
  }

  void ratios()
  {
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    QVERIFY2(std::abs(contrastRatio(a, b) - ratio) < 0.01,
             qPrintable(QString::number(contrastRatio(a, b))));
    QCOMPARE(contrastRatio(a, b), contrastRatio(b, a));
  }

  // The walk finds a faint text on a real window and passes a readable one.
  void walkFindsFaintText()
  {
    auto host = showView(QFINDTESTDATA("ContrastSample.qml"), ThemeChoice::light, u"en"_s);
    QVERIFY(host);
    QTest::qWait(100);
    const QList<ContrastFinding> found = lowContrastTexts(host->window.get());
    QStringList names;
    for (const ContrastFinding& f : found)
      names << f.text;
    // Faint grey and half-transparent black on white, light grey on a grey card; the large
    // grey heading passes at 3:1, the disabled label is left out.
    QCOMPARE(names, (QStringList{u"faint"_s, u"half black"_s, u"on the card"_s, u"search"_s}));
    for (const ContrastFinding& f : found)
      QVERIFY(f.ratio < f.needed);
    QVERIFY(measuredTexts(host->window.get()) >= 6);
  }

  // A disabled filled button reads as one: its label stands out from its fill far less than an
  // enabled button's, measured on the rendered window in each theme.
  void disabledButtonsLookDisabled_data() { themesOnce(); }

  void disabledButtonsLookDisabled()
  {
    QFETCH(int, themeIndex);
    QFETCH(QString, language);
    auto host = showView(QFINDTESTDATA("ButtonsSample.qml"), ThemeChoice(themeIndex), language);
    QVERIFY(host);
    QTest::qWait(100);
    const QImage shot = host->window->grabWindow().convertToFormat(QImage::Format_RGB32);
    const qreal scale = shot.width() / qMax<qreal>(1, host->window->width());
    // The label's contrast with the fill: the fill is the button's commonest colour, the label
    // its pixel furthest from it.
    const auto labelContrast = [&](const QString& name) {
      QQuickItem* button = itemsNamed(host->item(), name).value(0);
      if (!button)
        return 0.0;
      const QRectF box =
          button->mapRectToScene(QRectF(8, 8, button->width() - 16, button->height() - 16));
      const QRect area = QRectF(box.topLeft() * scale, box.size() * scale).toAlignedRect();
      QHash<QRgb, int> counts;
      for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
          ++counts[shot.pixel(x, y)];
      }
      QRgb fill = 0;
      int most = -1;
      for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
          most = it.value();
          fill = it.key();
        }
      }
      double best = 1;
      for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrastRatio(QColor::fromRgb(it.key()), QColor::fromRgb(fill)));
      return best;
    };
    const double enabled = labelContrast(u"enabled"_s);
    const double disabled = labelContrast(u"disabled"_s);
    QVERIFY2(enabled >= 4.5, qPrintable(QString::number(enabled)));
    QVERIFY2(disabled > 1.01, "the disabled label is not drawn at all");
    QVERIFY2(disabled < enabled * 0.6,
             qPrintable(u"enabled %1:1, disabled %2:1"_s.arg(enabled).arg(disabled)));
  }

  void login_data() { themes(); }

  void login()
  {
    QFETCH(int, themeIndex);
    const auto theme = ThemeChoice(themeIndex);
    QFETCH(QString, language);
    const QString file = QFINDTESTDATA("../features/login/LoginWindowSample.qml");
    const QString name = themeName(theme) + u' ' + language + u" login "_s;
    QList<QImage> shots;

    // Without a default server: the address step, then its error line.
    {
      auto host = showView(file, theme, language, [](Scope& scope) {
        scope.override(defaultServerProvider, std::make_unique<QString>());
      });
      QVERIFY(host);
      QQuickItem* root = host->window->contentItem();
      QTRY_VERIFY(shownLoginFlow(root));
      auto* flow = shownLoginFlow(root)->property("flow").value<LoginFlowModel*>();
      QVERIFY(flow);
      walk(host->window.get(), name + u"address"_s);
      flow->setAddress(closedAddress());
      flow->connectServer();
      QVERIFY(settle(*flow));
      QVERIFY(!flow->error().isEmpty());
      walk(host->window.get(), name + u"address error"_s, &shots);
    }

    auto host = showView(file, theme, language, [this](Scope& scope) {
      scope.override(defaultServerProvider, std::make_unique<QString>(address()));
      scope.override(clockProvider, std::make_unique<FakeClock>());
    });
    QVERIFY(host);
    QQuickWindow* window = host->window.get();
    QQuickItem* root = window->contentItem();
    QTRY_VERIFY(shownLoginFlow(root));
    auto* flow = shownLoginFlow(root)->property("flow").value<LoginFlowModel*>();
    QVERIFY(flow);
    QVERIFY(settle(*flow));
    walk(window, name + u"number"_s, &shots);

    // The country sheet over the number step.
    QQuickItem* field = itemsNamed(shownLoginFlow(root), u"phone"_s).value(0);
    QVERIFY(field);
    QVERIFY(QMetaObject::invokeMethod(field, "pickCountry"));
    QTRY_VERIFY(rowOf(root, u"DE"_s));
    walk(window, name + u"country sheet"_s, &shots);
    QQuickItem* iran = rowOf(root, u"IR"_s);
    QVERIFY(iran);
    QVERIFY(QMetaObject::invokeMethod(iran, "tapped"));
    QTRY_VERIFY(!rowOf(root, u"IR"_s));

    // The invite-code field.
    flow->openInvite();
    walk(window, name + u"invite code"_s);

    // The code step while the SMS button counts down, with the test code.
    server_.replyJson("POST", u"/api/v1/auth/otp"_s, 200,
                      QJsonObject{{"phone", "+989121234567"},
                                  {"retry_after", 60},
                                  {"via", "sms"},
                                  {"dev_code", "12345"}});
    flow->setPhone(u"+989121234567"_s);
    flow->sendCode();
    QVERIFY(settle(*flow));
    QCOMPARE(flow->step(), LoginFlowModel::Code);
    walk(window, name + u"code"_s, &shots);

    // A refused code, then the second factor.
    server_.reply("POST", u"/api/v1/auth/otp/verify"_s, TestResponse::error(401, u"x"_s, u"y"_s));
    flow->verify(u"00000"_s);
    QVERIFY(settle(*flow));
    walk(window, name + u"wrong code"_s);
    server_.replyJson("POST", u"/api/v1/auth/otp/verify"_s, 200,
                      QJsonObject{{"totp_required", true}, {"ticket", "t-1"}});
    flow->verify(u"12345"_s);
    QVERIFY(settle(*flow));
    QCOMPARE(flow->step(), LoginFlowModel::Totp);
    walk(window, name + u"second factor"_s);

    // The address step with its title bar, then the username and password step.
    flow->back();
    flow->showServerStep();
    walk(window, name + u"address with title"_s);
    flow->connectServer();
    QVERIFY(settle(*flow));
    QCOMPARE(flow->step(), LoginFlowModel::Username);
    walk(window, name + u"username"_s, &shots);

    keepSheet(shots, int(shots.size()), u"contrast_login_"_s + themeName(theme) + u'_' + language);
    reportFailures();
  }

  void setup_data() { themesOnce(); }

  void setup()
  {
    QFETCH(int, themeIndex);
    const auto theme = ThemeChoice(themeIndex);
    QFETCH(QString, language);
    server_.replyJson("PATCH", u"/api/v1/me"_s, 200,
                      QJsonObject{{"id", 5},
                                  {"username", "sara5"},
                                  {"first_name", "Mina"},
                                  {"display_name", "Mina Rad"}});
    auto host = showView(
        QFINDTESTDATA("../features/login/OnboardingSample.qml"), theme, language,
        [this](Scope& scope) {
          Session s;
          s.server = address();
          s.info.url = address();
          s.profile.id = 5;
          s.profile.username = u"sara5"_s;
          s.accessToken = u"a5"_s;
          s.refreshToken = u"r5"_s;
          s.expiresAt = QDateTime::currentDateTimeUtc().addSecs(3600);
          scope.override(secureStoreProvider,
                         std::make_unique<SecureStore>(scope.read(sharedPrefsProvider).store,
                                                       u"Quorel contrast test"_s));
          scope.override(initialSessionProvider, std::make_unique<std::optional<Session>>(s));
        });
    QVERIFY(host);
    auto* setup = host->object->property("setup").value<OnboardingModel*>();
    QVERIFY(setup);
    const QString name = themeName(theme) + u' ' + language + u" setup "_s;
    walk(host->window.get(), name + u"username"_s);
    setup->saveUsername();
    QCOMPARE(setup->page(), OnboardingModel::NamePage);
    walk(host->window.get(), name + u"name"_s);
    setup->setFirst(u"Mina"_s);
    setup->save();
    QVERIFY(server_.waitUntil([&] { return !setup->busy(); }, 5000));
    QCOMPARE(setup->page(), OnboardingModel::WelcomePage);
    walk(host->window.get(), name + u"welcome"_s);
    reportFailures();
  }

  void home_data() { themesOnce(); }

  void home()
  {
    QFETCH(int, themeIndex);
    const auto theme = ThemeChoice(themeIndex);
    QFETCH(QString, language);
    for (const int width : {700, 1200}) {
      QList<QImage> shots;
      for (const int tab : {0, 2, 6}) {
        auto host = showView(QFINDTESTDATA("../features/home/HomeSample.qml"), theme, language,
                             [tab](Scope& scope) { scope.read(tabProvider).set(tab); });
        QVERIFY(host);
        host->window->resize(width, 760);
        host->item()->setWidth(width);
        walk(host->window.get(),
             u"%1 %2 home tab %3 at %4"_s.arg(themeName(theme), language).arg(tab).arg(width),
             &shots);
      }
      keepSheet(shots, 3, u"contrast_home_%1_%2_%3"_s.arg(themeName(theme), language).arg(width));
    }
    reportFailures();
  }

  void kit_data() { themesOnce(); }

  void kit()
  {
    QFETCH(int, themeIndex);
    const auto theme = ThemeChoice(themeIndex);
    QFETCH(QString, language);
    const QString name = themeName(theme) + u' ' + language + u" kit "_s;
    QList<QImage> shots;
    {
      auto host = showView(QFINDTESTDATA("../kit/KitScreens.qml"), theme, language);
      QVERIFY(host);
      QQuickItem* root = host->item();
      QMetaObject::invokeMethod(root, "pushSettings");
      walk(host->window.get(), name + u"settings page"_s, &shots);
      QMetaObject::invokeMethod(root, "sheet");
      walk(host->window.get(), name + u"action sheet"_s, &shots);
      QTest::keyClick(host->window.get(), Qt::Key_Escape);
      QMetaObject::invokeMethod(root, "menu", Q_ARG(QVariant, 600), Q_ARG(QVariant, 200));
      walk(host->window.get(), name + u"menu"_s, &shots);
      QTest::keyClick(host->window.get(), Qt::Key_Escape);
      QMetaObject::invokeMethod(root, "ask");
      walk(host->window.get(), name + u"confirm dialog"_s, &shots);
      QTest::keyClick(host->window.get(), Qt::Key_Escape);
      host->scope.read(toastsProvider).show(u"Copied"_s);
      walk(host->window.get(), name + u"toast"_s, &shots);
    }
    {
      auto host = showView(QFINDTESTDATA("../pickers/PickersSample.qml"), theme, language);
      QVERIFY(host);
      QQuickItem* root = host->item();
      QMetaObject::invokeMethod(root, "days",
                                Q_ARG(QVariant, QDateTime(QDate(2025, 3, 5), QTime(9, 0))),
                                Q_ARG(QVariant, false));
      walk(host->window.get(), name + u"day picker"_s, &shots);
    }
    {
      auto host = showView(QFINDTESTDATA("../pickers/PickerViews.qml"), theme, language);
      QVERIFY(host);
      walk(host->window.get(), name + u"pickers"_s, &shots);
    }
    keepSheet(shots, 3, u"contrast_kit_"_s + themeName(theme) + u'_' + language);
    reportFailures();
  }

  void resolvePages_data() { themesOnce(); }

  void resolvePages()
  {
    QFETCH(int, themeIndex);
    QFETCH(QString, language);
    const auto theme = ThemeChoice(themeIndex);
    SignedInWindow w({.language = language, .openers = true});
    w.scope.read(preferencesProvider).patch([theme](Preferences p) {
      p.theme = theme;
      return p;
    });
    w.server.reply("GET", "/api/v1/resolve/<name>",
                   TestResponse::error(404, u"not_found"_s, u"No such name"_s));
    w.server.reply("GET", "/api/v1/pages/nobody",
                   TestResponse::error(404, u"not_found"_s, u"No such page"_s));
    w.server.reply("GET", "/api/v1/pages/later", TestResponse::error(503, u"busy"_s, u"Busy"_s));
    const QList<std::pair<QByteArray, QString>> pages{
        {"ResolveScreen { args: ({ name: \"nobody_here\" }) }", u"resolve"_s},
        {"MissingPage { name: \"nobody\" }", u"missing"_s},
        {"MissingPage { name: \"later\" }", u"missing"_s}};
    for (const auto& page : pages) {
      const QByteArray& qml = page.first;
      const QString& model = page.second;
      QQmlEngine engine;
      attachScope(&engine, &w.scope);
      engine.addImportPath(u"qrc:/"_s);
      QQmlComponent component(&engine);
      component.setData("import QtQuick\nimport Quorel.Features.Resolve\n" + qml, QUrl());
      std::unique_ptr<QObject> object(component.create());
      auto* item = qobject_cast<QQuickItem*>(object.get());
      QVERIFY2(item, qPrintable(component.errorString()));
      QQuickWindow window;
      window.resize(420, 360);
      item->setParentItem(window.contentItem());
      item->setSize(QSizeF(420, 360));
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      QObject* state = object->property(model.toLatin1()).value<QObject*>();
      QVERIFY(state);
      QVERIFY(w.waitUntil([&] {
        return state->property("failed").toBool() ||
               (model == u"missing" && !state->property("busy").toBool());
      }));
      walk(&window, themeName(theme) + u' ' + language + u' ' + QString::fromUtf8(qml));
      item->setParentItem(nullptr);
    }
    reportFailures();
  }

  void keyringBanner_data() { themes(); }

  void keyringBanner()
  {
    QFETCH(int, themeIndex);
    const auto theme = ThemeChoice(themeIndex);
    QFETCH(QString, language);
    for (const bool signedIn : {false, true}) {
      QList<QImage> shots;
      // One window for both widths: narrow first, then widened once.
      QTemporaryDir dir;
      auto prefs = PrefsStore::open(dir.filePath(u"p.json"_s));
      auto keyring = std::make_shared<FakeKeyring>();
      keyring->state = FakeKeyring::State::Locked;
      AppWindow app({});
      app.scope().override(sharedPrefsProvider, std::make_unique<SharedPrefs>(prefs));
      app.scope().read(preferencesProvider).patch([&](Preferences p) {
        p.theme = theme;
        p.language = language;
        return p;
      });
      app.scope().override(secureStoreProvider,
                           std::make_unique<SecureStore>(prefs, u"contrast"_s, keyring));
      QVERIFY(app.load());
      QQuickWindow* window = app.window();
      window->resize(700, 760);
      window->show();
      QVERIFY(QTest::qWaitForWindowExposed(window));
      SessionNotifier& session = app.scope().read(sessionProvider);
      if (signedIn) {
        // Signs in to the demo account: the keyring refuses the new session.
        const ServerInfo info = await(session.probe(address()));
        await(session.login(info, u"demo"_s, demoPassword()));
        QVERIFY(session.signedIn());
      }
      for (const int width : {700, 1200}) {
        if (window->width() != width) {
          FrameGate(window).resize({width, 760});
          QTRY_COMPARE(window->width(), width);
        }
        auto* banner = window->findChild<QQuickItem*>(u"keyringBanner"_s);
        QVERIFY(banner);
        QTRY_VERIFY(banner->isVisible());
        // Over the home, the banner's own texts: the chats arrive at their own pace, and the
        // home itself is walked on its own.
        walk(window,
             u"%1 %2 keyring banner %3 at %4"_s
                 .arg(themeName(theme), language, signedIn ? u"home"_s : u"sign-in"_s)
                 .arg(width),
             &shots, signedIn ? banner : nullptr);
      }
      // The two widths side by side (the narrow shot padded to the wide one).
      QImage sheet(shots[0].width() + shots[1].width(),
                   std::max(shots[0].height(), shots[1].height()), QImage::Format_ARGB32);
      sheet.fill(Qt::gray);
      QPainter painter(&sheet);
      painter.drawImage(0, 0, shots[0]);
      painter.drawImage(shots[0].width(), 0, shots[1]);
      painter.end();
      keepScreenshot(sheet, u"contrast_keyring_%1_%2_%3"_s.arg(themeName(theme), language,
                                                               signedIn ? u"home"_s : u"login"_s));
    }
    reportFailures();
  }

  // A full chats list passes under the floating tab bar, and scrolled, under the list's frosted
  // header: the rows' titles, texts and unread pills are frosted away enough that the bars' own
  // texts stay readable over them.
  void barsOverAFullList_data() { themes(); }

  void barsOverAFullList()
  {
    QFETCH(int, themeIndex);
    const auto theme = ThemeChoice(themeIndex);
    QFETCH(QString, language);
    const QDateTime at = QDateTime::currentDateTimeUtc().addSecs(-3600);
    constexpr int kRooms = 30;
    QList<db::RoomsCompanion> rooms;
    for (int i = 0; i < kRooms; ++i) {
      const qint64 id = 100 + i;
      const bool fa = language == u"fa";
      rooms.append(
          {.id = id,
           .type = i % 3 == 0 ? u"group"_s : u"dm"_s,
           .name = (fa ? u"گروه طراحی و برنامه‌ریزی %1"_s
                       : u"Design and planning %1"_s)
                       .arg(i + 1),
           .lastSeq = 40,
           .lastMessageAt = std::optional(at.addSecs(-60 * i)),
           .unread = i % 2 == 0 ? 120 : 0,
           .peerName = i % 3 == 0 ? std::nullopt
                                  : std::optional(fa ? u"سارا رحیمی %1"_s.arg(i + 1)
                                                     : u"Sara Rahimi %1"_s.arg(i + 1)),
           .preview =
               fa ? u"فردا ساعت ده جلسه داریم، لطفاً پیش‌نویس را بفرستید"_s
                  : u"We meet tomorrow at ten, please send the draft before"_s,
           .previewAuthorName = fa ? u"کیان"_s : u"Kian"_s});
    }
    for (const int width : {700, 1200}) {
      const QString name = u"%1 %2 full list at %3 "_s.arg(themeName(theme), language).arg(width);
      QList<QImage> shots;
      QTemporaryDir dir;
      auto database = std::make_unique<db::AppDb>(u"acc"_s, dir.path());
      {
        auto host = showView(QFINDTESTDATA("../features/home/HomeSample.qml"), theme, language,
                             [&](Scope& scope) {
                               Session session;
                               session.server = u"https://chat.example"_s;
                               session.profile.id = 4;
                               session.profile.displayName = u"Sara Rahimi"_s;
                               session.expiresAt = QDateTime::currentDateTimeUtc().addSecs(3600);
                               scope.override(initialSessionProvider,
                                              std::make_unique<std::optional<Session>>(session));
                               scope.read(accountSlotProvider).set(database.get(), nullptr);
                             });
        QVERIFY(host);
        host->window->resize(width, 760);
        host->item()->setWidth(width);
        // The chats list builds the account's repository, which may hold a database of its own.
        db::AppDb* shown = nullptr;
        QTRY_VERIFY((shown = host->scope.read(accountSlotProvider).db()));
        for (const db::RoomsCompanion& room : std::as_const(rooms))
          await(shown->rooms().insertOrUpdate(room));
        QQuickItem* root = host->window->contentItem();
        QQuickItem *list = nullptr, *tabBar = nullptr, *header = nullptr;
        QTRY_VERIFY((list = shownNamed(root, u"roomsView"_s)) &&
                    list->property("count").toInt() == kRooms);
        QTRY_VERIFY((tabBar = shownNamed(root, u"tabBar"_s)) &&
                    (header = shownNamed(root, u"roomsBar"_s)));
        // Rows under the header too: the list scrolled down by a few rows, then by half a row
        // more (what passes under each label changes: an avatar, a title, a pill, a gap).
        const qreal top = list->property("originY").toReal() - list->property("topMargin").toReal();
        // Rows lie under the middle of both bars once the list has laid them out there.
        const auto rowUnder = [&](QQuickItem* bar) {
          const QPointF centre = list->mapFromItem(bar, QPointF(bar->width(), bar->height()) / 2);
          QQuickItem* row = nullptr;
          QMetaObject::invokeMethod(list, "itemAt", Q_RETURN_ARG(QQuickItem*, row),
                                    Q_ARG(qreal, centre.x() + list->property("contentX").toReal()),
                                    Q_ARG(qreal, centre.y() + list->property("contentY").toReal()));
          return row && row->isVisible();
        };
        for (const int scrolled : {400, 435}) {
          list->setProperty("contentY", top + scrolled);
          QTRY_VERIFY(rowUnder(tabBar) && rowUnder(header));
          const QString place = name + u"scrolled %1 "_s.arg(scrolled);
          // The unread badges are white on their own accent pill, not on the bar.
          walk(host->window.get(), place + u"tab bar"_s, &shots, tabBar, u"tabBadge"_s);
          walk(host->window.get(), place + u"header"_s, nullptr, header);
          QCOMPARE(list->property("contentY").toReal(), top + scrolled);
        }
        keepSheet(shots, 2,
                  u"contrast_full_list_%1_%2_%3"_s.arg(themeName(theme), language).arg(width));
      }
      database.reset();
      db::detail::waitForAbandonedWorkers(5000);
    }
    reportFailures();
  }

  // A mention of the reader in a message stands out on its chip: its ink against the chip over
  // the bubble, in someone else's bubble and the user's own, in every theme.
  void mentionChips_data()
  {
    QTest::addColumn<int>("themeIndex");
    QTest::addColumn<bool>("own");
    for (const ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark, ThemeChoice::black})
      for (const bool own : {false, true})
        QTest::newRow(qPrintable(themeName(theme) + (own ? u" own"_s : u" others'"_s)))
            << int(theme) << own;
  }
  void mentionChips()
  {
    QFETCH(int, themeIndex);
    QFETCH(bool, own);
    SignedInWindow w({.language = u"en"_s});
    w.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.theme = ThemeChoice(themeIndex);
      return p;
    });
    w.world.addRoom({{"id", 7}, {"type", "group"}, {"name", "Team"}, {"role", "member"}});
    w.world.addMessage(7, {{"author_id", own ? SignedInWindow::kMe : 3},
                           {"author_name", own ? "Sara" : "Kian"},
                           {"body", "@sara could you look at the plan today?"}});
    ChatOnScreen page(w, 7, QSize(900, 600));
    QVERIFY(w.waitUntil([&] { return page.loaded(1); }));
    QQuickItem* row = nullptr;
    QVERIFY(w.waitUntil([&] { return (row = page.bubble(1)) != nullptr; }));
    QQuickItem* text = nullptr;
    QVERIFY(w.waitUntil([&] {
      text = ChatOnScreen::visibleNamed(row, u"bubbleText"_s);
      return text && text->width() > 0;
    }));
    // What lies behind the mention's letters: the window drawn with their ink made clear. The
    // bubble gives its text the theme's colours again whenever one of its inputs changes (a
    // read mark or the account's name may come after the first frame, later still in a slower
    // build), so the picture counts once the ink was still clear after it was drawn and the
    // bubble looked the same twice running.
    QColor ink = text->property("dangerColor").value<QColor>();
    QImage behind;
    QImage previous;
    QVERIFY(w.waitUntil(
        [&] {
          if (!behind.isNull())
            return true; // taken: asked once more as the wait ends
          const QColor given = text->property("dangerColor").value<QColor>();
          if (given.alpha() != 0) {
            ink = given;
            text->setProperty("dangerColor", QColor(Qt::transparent));
          }
          const QImage shot = page.window.grabWindow();
          if (text->property("dangerColor").value<QColor>().alpha() != 0) {
            previous = QImage();
            return false;
          }
          const QImage part =
              shot.copy(row->mapRectToScene(row->boundingRect()).toAlignedRect() & shot.rect());
          const bool settled = !previous.isNull() && part == previous;
          previous = part;
          if (settled)
            behind = shot;
          return settled;
        },
        10000));
    QVERIFY(ink.alpha() > 0);
    // The mention is the first run: where the text finds it.
    QRectF chip;
    for (qreal y = 0.5; y < text->height(); y += 1)
      for (qreal x = 0.5; x < text->width(); x += 1) {
        int run = -1;
        QMetaObject::invokeMethod(text, "runAt", Q_RETURN_ARG(int, run),
                                  Q_ARG(QPointF, QPointF(x, y)));
        if (run == 0)
          chip |= QRectF(x - 0.5, y - 0.5, 1, 1);
      }
    QVERIFY(chip.width() > 20);
    const QRect box = text->mapRectToScene(chip).toAlignedRect().adjusted(1, 1, -1, -1);
    int passing = 0, all = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x) {
        ++all;
        if (contrastRatio(over(ink, ink.alphaF(), behind.pixelColor(x, y)),
                          behind.pixelColor(x, y)) >= 4.5)
          ++passing;
      }
    ++screens_;
    text->setProperty("dangerColor", ink);
    QTest::qWait(100);
    keepScreenshot(page.window.grabWindow(),
                   u"contrast_mention_"_s + QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY2(passing >= all * 0.9, qPrintable(u"%1 of %2 pixels at 4.5:1"_s.arg(passing).arg(all)));
  }

  void cleanupTestCase() { QVERIFY(screens_ > 0); }
};

QUOREL_VIEW_TEST_MAIN(TestContrast)
#include "tst_contrast.moc"
