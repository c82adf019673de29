// The sign-in steps on screen, in English and Persian: each step is reached through the flow
// against the loopback server and shot.

#include "account/server_address.h"
#include "account/session_notifier.h"
#include "await.h"
#include "demo_workspace.h"
#include "features/login/qml/login_flow_model.h"
#include "features/login/qml/login_texts.h"
#include "features/onboarding/qml/onboarding_model.h"
#include "l10n/format.h"
#include "l10n/s.h"
#include "platform/secure_store.h"
#include "shell/qml/app_main.h"
#include "test_server.h"
#include "ui/qml/text_style.h"
#include "ui/view_shots.h"

#include <QTextLayout>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

/// The first text input inside `item`.
QQuickItem* textInputIn(QQuickItem* item)
{
  if (!item || item->inherits("QQuickTextInput"))
    return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = textInputIn(child))
      return found;
  }
  return nullptr;
}

/// Types as a user would, one key at a time (sent to the input itself: key clicks through the
/// window need it to be active, which other tests' windows on the same display may prevent).
void typeInto(QQuickItem* input, const QString& text)
{
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(input, &press);
  }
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

} // namespace

class TestLoginViews : public QObject
{
  Q_OBJECT

private:
  TestServer server_;

  QString address() const { return server_.baseUrl().toString(QUrl::StripTrailingSlash); }

  bool settle(const LoginFlowModel& flow)
  {
    return server_.waitUntil([&] { return !flow.busy() && !flow.loading(); }, 5000);
  }

private slots:
  void initTestCase()
  {
    QStandardPaths::setTestModeEnabled(true);
    initApplication(); // fonts and the icon font, as the program has them
    QVERIFY(server_.listen());
    installDemoWorkspace(server_);
  }

  void steps_data()
  {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << u"en"_s;
    QTest::newRow("fa") << u"fa"_s;
  }

  void steps()
  {
    QFETCH(QString, language);
    const QString file = QFINDTESTDATA("LoginSample.qml");
    QList<QImage> shots;

    // Without a default server the flow opens on the address step, without a title bar.
    {
      auto host = showView(file, ThemeChoice::light, language, [](Scope& scope) {
        scope.override(defaultServerProvider, std::make_unique<QString>());
      });
      QVERIFY(host);
      auto* flow = host->object->property("flow").value<LoginFlowModel*>();
      QVERIFY(flow);
      QCOMPARE(flow->step(), LoginFlowModel::Server);
      flow->setAddress(u"not a server"_s);
      flow->connectServer();
      QVERIFY(settle(*flow));
      QVERIFY(!flow->error().isEmpty());
      QTest::qWait(50);
      shots.append(host->window->grabWindow());
    }

    auto host = showView(file, ThemeChoice::light, language, [this](Scope& scope) {
      scope.override(defaultServerProvider, std::make_unique<QString>(address()));
    });
    QVERIFY(host);
    auto* flow = host->object->property("flow").value<LoginFlowModel*>();
    QVERIFY(flow);
    const auto shoot = [&] {
      QTest::qWait(50);
      shots.append(host->window->grabWindow());
    };
    QVERIFY(settle(*flow));
    QCOMPARE(flow->step(), LoginFlowModel::Phone);
    // The number typed into the step's phone field, in Persian digits with a leading 0,
    // reaches the flow complete for the server's first country (Iran).
    auto* input = textInputIn(itemsNamed(host->window->contentItem(), u"phone"_s).value(0));
    QVERIFY(input);
    typeInto(input, u"۰۹۱۲ ۱۲۳ ۴۵۶"_s);
    QCOMPARE(flow->phone(), QString());
    QVERIFY(!flow->canSendCode());
    typeInto(input, u"۷"_s);
    QCOMPARE(input->property("text").toString(), u"0912 123 4567"_s);
    QCOMPARE(flow->phone(), u"+989121234567"_s);
    shoot();

    flow->sendCode();
    QVERIFY(settle(*flow));
    QCOMPARE(flow->step(), LoginFlowModel::Code);
    shoot();

    server_.replyJson("POST", u"/api/v1/auth/otp/verify"_s, 200,
                      QJsonObject{{"totp_required", true}, {"ticket", "t-1"}});
    flow->verify(demoCode());
    QVERIFY(settle(*flow));
    QCOMPARE(flow->step(), LoginFlowModel::Totp);
    shoot();

    flow->back();
    flow->showServerStep();
    QCOMPARE(flow->step(), LoginFlowModel::Server);
    shoot();

    flow->connectServer();
    QVERIFY(settle(*flow));
    QCOMPARE(flow->step(), LoginFlowModel::Username);
    shoot();

    keepSheet(shots, int(shots.size()), u"login_steps_"_s + language);
    for (const QImage& shot : shots)
      QVERIFY(!shot.isNull());
  }

  void countryPickerRoundTrip_data() { steps_data(); }

  void countryPickerRoundTrip()
  {
    QFETCH(QString, language);
    auto host = showView(
        QFINDTESTDATA("LoginWindowSample.qml"), ThemeChoice::light, language, [this](Scope& scope) {
          scope.override(defaultServerProvider, std::make_unique<QString>(address()));
        });
    QVERIFY(host);
    QQuickItem* root = host->window->contentItem();
    QTRY_VERIFY(shownLoginFlow(root));
    auto* flow = shownLoginFlow(root)->property("flow").value<LoginFlowModel*>();
    QVERIFY(flow);
    QVERIFY(settle(*flow));
    QQuickItem* field = itemsNamed(shownLoginFlow(root), u"phone"_s).value(0);
    QQuickItem* input = textInputIn(field);
    QVERIFY(input);

    // The country button opens the sheet; Germany's row closes it with Germany.
    QQuickItem* button = itemsNamed(field, u"country-button"_s).value(0);
    QVERIFY(button);
    QTest::qWait(400); // the page has come in
    QTest::mouseClick(
        host->window.get(), Qt::LeftButton, {},
        button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
    QQuickItem* germany = nullptr;
    const auto findGermany = [&] {
      germany = itemsNamed(root, u"country-DE"_s).value(0);
      return germany != nullptr;
    };
    QTRY_VERIFY(findGermany());
    QTest::qWait(300); // the sheet has slid in
    QTest::mouseClick(
        host->window.get(), Qt::LeftButton, {},
        germany->mapToScene(QPointF(germany->width() / 2, germany->height() / 2)).toPoint());
    QTRY_VERIFY(!findGermany());

    // The field shows the German flag and +49, and the flow hears +49 numbers.
    QStringList shown;
    const std::function<void(QQuickItem*)> texts = [&](QQuickItem* item) {
      if (item->inherits("QQuickText") && item->isVisible())
        shown << item->property("text").toString();
      for (QQuickItem* child : item->childItems())
        texts(child);
    };
    texts(button);
    QVERIFY2(shown.contains(u"🇩🇪"_s), qPrintable(shown.join(u' ')));
    QVERIFY2(shown.contains(u"+49"_s), qPrintable(shown.join(u' ')));
    QVERIFY(!shown.contains(u"🇮🇷"_s));

    // Typing and Enter reach the number at once: the code is asked for.
    QTRY_VERIFY(input->hasActiveFocus());
    for (const QChar c : u"15112345678"_s) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - u'0'), Qt::NoModifier,
                      QString(c));
      QCoreApplication::sendEvent(host->window.get(), &press);
    }
    QCOMPARE(flow->phone(), u"+4915112345678"_s);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(host->window.get(), &enter);
    QVERIFY(settle(*flow));
    QCOMPARE(flow->step(), LoginFlowModel::Code);
    QVERIFY(flow->explanation().contains(u"+49 151 123 456 78"_s) ||
            flow->explanation().contains(u"+۴۹ ۱۵۱ ۱۲۳ ۴۵۶ ۷۸"_s));
  }

  void numberReadsLeftToRight_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("isolated");
    QTest::addColumn<bool>("plusFirst");
    QTest::newRow("fa") << u"fa"_s << true << true;
    QTest::newRow("en") << u"en"_s << true << true;
    // Without the isolate the plus sign drifts to the far end of the number in Persian text.
    QTest::newRow("fa, bare number") << u"fa"_s << false << false;
  }

  // Laid out as the screen lays it out, the number of the code step has its plus sign at its
  // left and its groups in order, in both languages.
  void numberReadsLeftToRight()
  {
    QFETCH(QString, language);
    QFETCH(bool, isolated);
    QFETCH(bool, plusFirst);
    const SEn en;
    const SFa fa;
    const S& s = language == u"fa" ? static_cast<const S&>(fa) : static_cast<const S&>(en);
    const QString number = digitsOf(s.isFa(), u"+98 912 123 4567"_s);
    QString text = login::codeExplanation(s, false, false, 5, u"+98 912 123 4567"_s);
    if (!isolated)
      text.remove(QChar(0x2066)).remove(QChar(0x2069));
    QVERIFY(text.contains(number));
    QTextLayout layout(text, QFont(vazirmatnFamily(370), 15));
    QTextOption option;
    option.setTextDirection(s.isFa() ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(4000);
    layout.endLayout();
    // Positions inside the number only (its ends border on the sentence): after the plus sign,
    // inside the dialling code, inside the first and the last group.
    const int at = int(text.indexOf(number));
    const qreal afterPlus = line.cursorToX(at + 1);
    const qreal inDial = line.cursorToX(at + 2);
    const qreal inFirst = line.cursorToX(at + 5);
    const qreal inLast = line.cursorToX(at + int(number.size()) - 2);
    QCOMPARE(afterPlus < inDial && inDial < inFirst && inFirst < inLast, plusFirst);
  }

  void credentialHints_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("en") << u"en"_s << u"Username"_s << u"Password"_s;
    QTest::newRow("fa") << u"fa"_s << u"نام کاربری"_s << u"رمز عبور"_s;
  }

  void credentialHints()
  {
    QFETCH(QString, language);
    QFETCH(QString, user);
    QFETCH(QString, password);
    auto host = showView(
        QFINDTESTDATA("LoginSample.qml"), ThemeChoice::light, language, [this](Scope& scope) {
          scope.override(defaultServerProvider, std::make_unique<QString>(address()));
        });
    QVERIFY(host);
    auto* flow = host->object->property("flow").value<LoginFlowModel*>();
    QVERIFY(settle(*flow));
    flow->showServerStep();
    flow->connectServer();
    QVERIFY(settle(*flow));
    QCOMPARE(flow->step(), LoginFlowModel::Username);
    QQuickItem* root = host->window->contentItem();
    QTRY_VERIFY(!itemsNamed(root, u"password"_s).isEmpty());
    QCOMPARE(itemsNamed(root, u"username"_s).first()->property("placeholderText").toString(), user);
    QCOMPARE(itemsNamed(root, u"password"_s).first()->property("placeholderText").toString(),
             password);
  }

  // Sent back to sign in because the server refused to renew the session: the phone step says
  // so, in every theme.
  void sessionEnded()
  {
    QFETCH(QString, language);
    QList<QImage> shots;
    for (const ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark, ThemeChoice::black}) {
      auto host = showView(QFINDTESTDATA("LoginSample.qml"), theme, language, [this](Scope& scope) {
        scope.override(defaultServerProvider, std::make_unique<QString>(address()));
        scope.override(secureStoreProvider,
                       std::make_unique<SecureStore>(scope.read(sharedPrefsProvider).store,
                                                     u"Quorel login views test"_s));
        Session s;
        s.server = address();
        s.info.url = address();
        s.profile.id = 5;
        s.accessToken = u"unknown"_s; // tokens the demo server never issued
        s.refreshToken = u"unknown"_s;
        s.expiresAt = QDateTime::currentDateTimeUtc().addSecs(3600);
        scope.override(initialSessionProvider, std::make_unique<std::optional<Session>>(s));
        await(scope.read(sessionProvider).refresh());
      });
      QVERIFY(host);
      auto* flow = host->object->property("flow").value<LoginFlowModel*>();
      QVERIFY(flow);
      QVERIFY(settle(*flow));
      QCOMPARE(flow->step(), LoginFlowModel::Phone);
      QVERIFY(!flow->error().isEmpty());
      QTest::qWait(50);
      shots.append(host->window->grabWindow());
    }
    keepSheet(shots, int(shots.size()), u"login_session_ended_"_s + language);
  }

  void sessionEnded_data() { steps_data(); }

  void setupPages_data() { steps_data(); }

  void setupPages()
  {
    QFETCH(QString, language);
    server_.replyJson("PATCH", u"/api/v1/me"_s, 200,
                      QJsonObject{{"id", 5},
                                  {"username", "sara5"},
                                  {"first_name", "Mina"},
                                  {"display_name", "Mina Rad"}});
    auto host = showView(
        QFINDTESTDATA("OnboardingSample.qml"), ThemeChoice::light, language, [this](Scope& scope) {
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
                                                       u"Quorel login views test"_s));
          scope.override(initialSessionProvider, std::make_unique<std::optional<Session>>(s));
        });
    QVERIFY(host);
    auto* setup = host->object->property("setup").value<OnboardingModel*>();
    QVERIFY(setup);
    QList<QImage> shots;
    const auto shoot = [&] {
      QTest::qWait(50);
      shots.append(host->window->grabWindow());
    };
    shoot();
    setup->saveUsername();
    QCOMPARE(setup->page(), OnboardingModel::NamePage);
    setup->setFirst(u"Mina"_s);
    shoot();
    setup->save();
    QVERIFY(server_.waitUntil([&] { return !setup->busy(); }, 5000));
    QCOMPARE(setup->page(), OnboardingModel::WelcomePage);
    shoot();
    keepSheet(shots, int(shots.size()), u"setup_pages_"_s + language);
  }
};

QTEST_MAIN(TestLoginViews)
#include "tst_login_views.moc"
