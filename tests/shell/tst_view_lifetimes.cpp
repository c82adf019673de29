// Every view model that finds its window's scope, read before the scope is attached, while it
// is there (signed in and signed out, a request in flight where the model starts one), and
// after the scope has gone: every property is read and every action without arguments is
// called at each step. QML reads properties while it builds a model, before componentComplete
// hands it the scope, and a model may outlive the scope of its window.

#include "audio/qml/voice_card_model.h"
#include "base/qml_scope.h"
#include "features/chatpicker/qml/chat_picker_model.h"
#include "features/guest/qml/guest_join_model.h"
#include "features/home/qml/home_model.h"
#include "features/invite/qml/invite_model.h"
#include "features/login/qml/credentials_model.h"
#include "features/login/qml/login_flow_model.h"
#include "features/notifications/qml/banner_model.h"
#include "features/onboarding/qml/onboarding_model.h"
#include "features/onboarding/qml/username_field_model.h"
#include "features/promos/qml/promos_model.h"
#include "features/resolve/qml/missing_page_model.h"
#include "features/resolve/qml/resolve_model.h"
#include "features/standby/qml/standby_model.h"
#include "features/update/qml/update_model.h"
#include "pickers/qml/day_picker_model.h"
#include "pickers/qml/emoji_picker_model.h"
#include "pickers/qml/sticker_panel_model.h"
#include "support/signed_in_window.h"

#include <QMetaMethod>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

/// Makes one view model, with its inputs set.
using Make = std::function<QObject*()>;
Q_DECLARE_METATYPE(Make)

namespace {

template <class T> Make make(std::function<void(T&)> inputs = {})
{
  return [inputs] {
    auto* model = new T;
    if (inputs)
      inputs(*model);
    return static_cast<QObject*>(model);
  };
}

/// Reads every property of `object`; the count of what was read, so a row that reads nothing
/// fails.
int readAll(QObject* object)
{
  const QMetaObject* meta = object->metaObject();
  int touched = 0;
  for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
    const QMetaProperty property = meta->property(i);
    if (!property.isReadable())
      continue;
    property.read(object);
    ++touched;
  }
  return touched;
}

/// Reads everything and calls every public action that takes no argument (without a scope they
/// must do nothing).
int touchEverything(QObject* object)
{
  const int touched = readAll(object);
  const QMetaObject* meta = object->metaObject();
  for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
    const QMetaMethod method = meta->method(i);
    if (method.methodType() != QMetaMethod::Method || method.access() != QMetaMethod::Public ||
        method.parameterCount() != 0)
      continue;
    method.invoke(object, Qt::DirectConnection);
  }
  return touched;
}

/// Lets queued work, timers of zero and replies of the loopback server run.
void settle()
{
  QTest::qWait(60);
}

} // namespace

class TestViewLifetimes : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void safeBeforeDuringAndAfterTheScope_data()
  {
    QTest::addColumn<Make>("make");
    QTest::addColumn<bool>("signedIn");

    // Inputs are given before the scope, as QML bindings are.
    const QList<std::pair<const char*, Make>> models{
        {"invite", make<InviteModel>([](InviteModel& m) { m.setKey(u"TEAMinvite1"_s); })},
        {"guest join", make<GuestJoinModel>([](GuestJoinModel& m) { m.setGuestKey(u"g1"_s); })},
        {"home", make<HomeModel>([](HomeModel& m) { m.setWidth(1100); })},
        {"resolve", make<ResolveModel>([](ResolveModel& m) {
           m.setArgs({{u"name"_s, u"sara_rad"_s}});
         })},
        {"missing page",
         make<MissingPageModel>([](MissingPageModel& m) { m.setName(u"nobody"_s); })},
        {"chat picker", make<ChatPickerModel>()},
        {"sign-in", make<LoginFlowModel>()},
        {"credentials", make<CredentialsModel>()},
        {"onboarding", make<OnboardingModel>()},
        {"username field", make<UsernameFieldModel>()},
        {"banner", make<BannerModel>()},
        {"promos", make<PromosModel>()},
        {"standby", make<StandbyModel>()},
        {"update", make<UpdateModel>([](UpdateModel& m) { m.setWatcher(true); })},
        {"voice card", make<VoiceCardModel>()},
        {"day picker", make<DayPickerModel>()},
        {"emoji picker", make<EmojiPickerModel>()},
        {"sticker panel", make<StickerPanelModel>()},
        {"picker memory", make<PickerMemory>()},
    };
    for (const auto& [name, factory] : models) {
      QTest::addRow("%s, signed in", name) << factory << true;
      QTest::addRow("%s, signed out", name) << factory << false;
    }
  }

  void safeBeforeDuringAndAfterTheScope()
  {
    QFETCH(Make, make);
    QFETCH(bool, signedIn);

    QQmlEngine engine;
    std::unique_ptr<QObject> model(make());
    // As QML builds it: properties are read before the model has a scope.
    QVERIFY(touchEverything(model.get()) > 0);

    auto window = std::make_unique<SignedInWindow>(
        SignedInWindow::Options{.signedIn = signedIn, .openers = true});
    window->server.route("GET", u"/api/v1/invites/<key>"_s, [](const TestRequest&) {
      return TestResponse::json(200, QJsonObject{{"name", "Team"}, {"id", 3}, {"member", true}});
    });
    attachScope(&engine, &window->scope);
    QQmlEngine::setContextForObject(model.get(), engine.rootContext());
    auto* status = dynamic_cast<QQmlParserStatus*>(model.get());
    QVERIFY(status);
    status->classBegin();
    status->componentComplete();
    readAll(model.get());
    settle();
    readAll(model.get());

    // The window's scope goes while the model stays (and whatever it started is under way).
    window.reset();
    touchEverything(model.get());
    settle();
    touchEverything(model.get());
    model.reset();
    settle();
  }
};

QTEST_MAIN(TestViewLifetimes)
#include "tst_view_lifetimes.moc"
