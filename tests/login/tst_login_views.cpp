// The sign-in steps on screen, in English and Persian: each step is reached through the flow
// against the loopback server and shot.

#include "await.h"
#include "core/secure_store.h"
#include "data/session/server_address.h"
#include "data/session/session_notifier.h"
#include "demo_workspace.h"
#include "features/login/login_flow_model.h"
#include "features/onboarding/onboarding_model.h"
#include "main/app_main.h"
#include "test_server.h"
#include "ui/view_shots.h"

#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

/// The first text input inside `item`.
QQuickItem* textInputIn(QQuickItem* item)
{
  // Covers both ends of the search: a null item comes back as null, and an input is returned as it
  // is. The class is matched by name because QQuickTextInput is not part of Qt's public headers.
  if (!item || item->inherits("QQuickTextInput"))
    return item;
  // Depth first, so an input nested in the first child is found before one that is a later direct
  // child.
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
    // The input takes the character from the event's text, so no key code is needed, which also
    // lets Persian digits through. sendEvent delivers at once, so the event can live on the stack.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(input, &press);
  }
}

} // namespace

// Each test opens a sample view whose scope is overridden before it loads, drives the model behind
// it and grabs the window after each step. The model's requests are answered later through the
// event loop, so a step is read only after settle() or waitUntil() has returned true.
class TestLoginViews : public QObject
{
  Q_OBJECT

private:
  // Shared by all the tests and listening from initTestCase on, so a view opened by one of them
  // always finds the same address.
  TestServer server_;

  QString address() const { return server_.baseUrl().toString(QUrl::StripTrailingSlash); }

  bool settle(const LoginFlowModel& flow)
  {
    // Both flags have to be down: checking only one could let a test read the step while the other
    // kind of work is still running.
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
      // The spaces make this unusable as an address, so the flow must end with an error text,
      // which the first shot shows.
      flow->setAddress(u"not a server"_s);
      flow->connectServer();
      QVERIFY(settle(*flow));
      QVERIFY(!flow->error().isEmpty());
      // Gives the window time to draw the new state before it is grabbed.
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
    // Ten digits, one short of a full number: the flow must report no phone and not allow sending
    // yet.
    typeInto(input, u"۰۹۱۲ ۱۲۳ ۴۵۶"_s);
    QCOMPARE(flow->phone(), QString());
    QVERIFY(!flow->canSendCode());
    // The eleventh digit completes it. The field shows Latin digits in groups, and the flow drops
    // the leading 0 for the country code: 0912 123 4567 becomes +989121234567.
    typeInto(input, u"۷"_s);
    QCOMPARE(input->property("text").toString(), u"0912 123 4567"_s);
    QCOMPARE(flow->phone(), u"+989121234567"_s);
    shoot();

    flow->sendCode();
    QVERIFY(settle(*flow));
    QCOMPARE(flow->step(), LoginFlowModel::Code);
    shoot();

    // Answers the code check with a request for a second factor, so the right code leads to the
    // Totp step instead of signing in.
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

    // Six images by now: the address error, phone, code, second factor, the address step again and
    // the username step.
    keepSheet(shots, int(shots.size()), u"login_steps_"_s + language);
    for (const QImage& shot : shots)
      QVERIFY(!shot.isNull());
  }

  // Sent back to sign in because the server refused to renew the session: the phone step says
  // so, in every theme.
  void sessionEnded()
  {
    QFETCH(QString, language);
    QList<QImage> shots;
    // A new view and a new session are made for each theme, because the refusal uses the session
    // up.
    for (const ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark, ThemeChoice::black}) {
      auto host = showView(QFINDTESTDATA("LoginSample.qml"), theme, language, [this](Scope& scope) {
        scope.override(defaultServerProvider, std::make_unique<QString>(address()));
        // The store gets its own service name, so the test's secrets stay apart from the
        // program's.
        scope.override(secretStoreProvider,
                       std::make_unique<SecretStore>(scope.read(sharedPrefsProvider).store,
                                                     u"Quorel login views test"_s));
        Session s;
        s.server = address();
        s.info.url = address();
        s.profile.id = 5;
        s.accessToken = u"unknown"_s; // tokens the demo server never issued
        s.refreshToken = u"unknown"_s;
        // Still valid for an hour, so it is the refused renewal that ends the session and not its
        // age.
        s.expiresAt = QDateTime::currentDateTimeUtc().addSecs(3600);
        scope.override(initialSessionProvider, std::make_unique<std::optional<Session>>(s));
        // Comes after the overrides, since the session has to start from the one set above.
        // Waiting here means the server has already refused when the view opens.
        await(scope.read(sessionProvider).refresh());
      });
      QVERIFY(host);
      auto* flow = host->object->property("flow").value<LoginFlowModel*>();
      QVERIFY(flow);
      QVERIFY(settle(*flow));
      // The default server is set, so the flow goes straight to the phone step, and the error is
      // there without anything having been entered.
      QCOMPARE(flow->step(), LoginFlowModel::Phone);
      QVERIFY(!flow->error().isEmpty());
      QTest::qWait(50);
      shots.append(host->window->grabWindow());
    }
    keepSheet(shots, int(shots.size()), u"login_session_ended_"_s + language);
  }

  // QtTest finds a test's data by the name with _data added, so reusing the language rows takes a
  // function of its own.
  void sessionEnded_data() { steps_data(); }

  void setupPages_data() { steps_data(); }

  void setupPages()
  {
    QFETCH(QString, language);
    // The answer that save() gets further down; it must be in place before the page is used.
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
          // The same name the server's answer carries, so the username page starts already filled.
          s.profile.username = u"sara5"_s;
          s.accessToken = u"a5"_s;
          s.refreshToken = u"r5"_s;
          s.expiresAt = QDateTime::currentDateTimeUtc().addSecs(3600);
          scope.override(secretStoreProvider,
                         std::make_unique<SecretStore>(scope.read(sharedPrefsProvider).store,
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
    // Read without waiting: with the username unchanged, the page has to turn within the call
    // itself.
    QCOMPARE(setup->page(), OnboardingModel::NamePage);
    setup->setFirst(u"Mina"_s);
    shoot();
    setup->save();
    // Saving the name does go to the server, so the page is read only once the model is no longer
    // busy.
    QVERIFY(server_.waitUntil([&] { return !setup->busy(); }, 5000));
    QCOMPARE(setup->page(), OnboardingModel::WelcomePage);
    shoot();
    keepSheet(shots, int(shots.size()), u"setup_pages_"_s + language);
  }
};

// Needs the full application class, unlike a plain logic test, because windows are opened and
// grabbed.
QTEST_MAIN(TestLoginViews)
#include "tst_login_views.moc"
