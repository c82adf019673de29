// The personal channel against the loopback server: ensureMyChannel with a channel already
// there (no dialog, no toast), with a username (made at once, then the toast), without one
// (the dialog's answer, or its cancel: none and no toast) and after a failure (the toast).
// The "Choose your ID" dialog's state: the rule checked at once, the server's check 350 ms
// after the last edit, a stale answer dropped, a failed check silent, "MyName" sent as typed
// and stored as "myname", 409 marking the ID taken and another failure toasting. Sheets of the
// dialog in English and Persian, light and dark, kept to look at.

#include "account/session_notifier.h"
#include "base/preferences.h"
#include "features/channel/my_channel.h"
#include "features/channel/qml/new_main_channel_model.h"
#include "kit/navigator.h"
#include "kit/toasts.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"
#include "support/worlds/public_world.h"
#include "ui/view_shots.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

void setUsername(SignedInWindow& w, const QString& username)
{
  SessionNotifier& session = w.scope.read(sessionProvider);
  Profile profile = session.session()->profile;
  profile.username = username;
  session.updateProfile(profile);
}

QString toast(SignedInWindow& w)
{
  return w.scope.read(toastsProvider).message();
}

QStringList handlesAsked(SignedInWindow& w)
{
  QStringList out;
  for (const TestRequest& r : w.server.requests())
    if (r.path.startsWith(u"/api/v1/handles/"_s))
      out << r.path.mid(16);
  return out;
}

/// Runs ensureMyChannel; `done` turns true when it answered.
struct Ensure
{
  Ensure(SignedInWindow& w, QObject* context)
  {
    [](Ensure* self, Scope& scope, QPointer<QObject> context) -> QCoro::Task<> {
      const std::optional<qint64> room = co_await ensureMyChannel(scope, context);
      self->room = room;
      self->done = true;
    }(this, w.scope, QPointer(context));
  }
  bool done = false;
  std::optional<qint64> room;
};

const QByteArray kDialogs = R"(
import QtQuick
import Quorel.Ui
import Quorel.Features.Channel
Rectangle {
    color: Theme.dark ? "#202020" : "#d8d8d8"
    LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true
    Row {
        x: 20; y: 20; spacing: 20
        NewMainChannel { objectName: "available"; width: 420; height: implicitHeight }
        NewMainChannel { objectName: "taken"; width: 420; height: implicitHeight }
        NewMainChannel { objectName: "rule"; width: 420; height: implicitHeight }
    }
}
)";

} // namespace

class TestChannelViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  // Without the dialog: a channel already there, or one made under the account's username.
  void ensure_data()
  {
    QTest::addColumn<bool>("has");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<QVariant>("room");
    QTest::addColumn<int>("posts");
    QTest::addColumn<QString>("toast");
    QTest::newRow("has one") << true << false << QVariant(qint64(94)) << 0 << QString();
    QTest::newRow("made with the username")
        << false << false << QVariant(qint64(94)) << 1
        << u"Your public channel is made and is your main channel"_s;
    QTest::newRow("refused") << false << true << QVariant() << 1 << u"Something went wrong"_s;
  }
  void ensure()
  {
    QFETCH(bool, has);
    QFETCH(bool, refuse);
    QFETCH(QVariant, room);
    QFETCH(int, posts);
    QFETCH(QString, toast);
    SignedInWindow w({.openers = true});
    PublicWorld pub(w.world);
    if (has)
      pub.channel = 94;
    pub.refuseChannel = refuse;
    QObject page;
    Ensure e(w, &page);
    QVERIFY(w.waitUntil([&] { return e.done; }));
    QCOMPARE(e.room ? QVariant(*e.room) : QVariant(), room);
    QCOMPARE(pub.channelRequests().size(), posts);
    if (posts == 1)
      QVERIFY(pub.channelRequests().first().isEmpty());
    QCOMPARE(::toast(w), toast);
    QVERIFY(!w.navigator().top() || w.navigator().top()->kind() != NavRoute::Kind::Dialog);
    // A channel just made is brought into the rooms list.
    if (room.isValid() && !has)
      QVERIFY(!w.server.requestsTo("GET", u"/api/v1/rooms"_s).isEmpty());
  }

  // Without a username the dialog asks; its answer is the room, its cancel is nothing.
  void ensureThroughDialog_data()
  {
    QTest::addColumn<bool>("answer");
    QTest::newRow("made") << true;
    QTest::newRow("cancelled") << false;
  }
  void ensureThroughDialog()
  {
    QFETCH(bool, answer);
    SignedInWindow w({.openers = true});
    PublicWorld pub(w.world);
    // An account without a username, on the server as here.
    w.server.replyJson("GET", "/api/v1/me", 200,
                       QJsonObject{{"id", SignedInWindow::kMe}, {"display_name", "Sara"}});
    setUsername(w, QString());
    QObject page;
    Ensure e(w, &page);
    QVERIFY(w.waitUntil([&] {
      return w.navigator().top() && w.navigator().top()->kind() == NavRoute::Kind::Dialog;
    }));
    QCOMPARE(w.navigator().top()->content().toUrl().fileName(), u"NewMainChannel.qml"_s);
    const int roomsAsked = int(w.server.requestsTo("GET", u"/api/v1/rooms"_s).size());
    if (answer)
      w.navigator().top()->close(QVariantMap{{u"roomId"_s, 94.0}});
    else
      w.navigator().top()->close();
    QVERIFY(w.waitUntil([&] { return e.done; }));
    QCOMPARE(e.room.has_value(), answer);
    QCOMPARE(e.room.value_or(0), answer ? 94 : 0);
    QCOMPARE(::toast(w),
             answer ? u"Your public channel is made and is your main channel"_s : QString());
    // The rooms list is brought up to date after a channel was made.
    QCOMPARE(int(w.server.requestsTo("GET", u"/api/v1/rooms"_s).size()) > roomsAsked, answer);
  }

  // The rule is checked at once and never asks; a valid name is asked once, 350 ms after the
  // last edit.
  void dialogChecks_data()
  {
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("available");
    QTest::newRow("abcd") << QStringList{u"abcd"_s} << QStringList{}
                          << u"Use English letters, digits and _, at least 5."_s << false;
    QTest::newRow("1abcd") << QStringList{u"1abcd"_s} << QStringList{}
                           << u"Use English letters, digits and _, at least 5."_s << false;
    QTest::newRow("@abcde") << QStringList{u"@abcde"_s} << QStringList{u"abcde"_s} << QString()
                            << true;
    QTest::newRow("abcde then abcdef")
        << QStringList{u"abcde"_s, u"abcdef"_s} << QStringList{u"abcdef"_s} << QString() << true;
    QTest::newRow("taken") << QStringList{u"Sara_Rad"_s} << QStringList{u"Sara_Rad"_s}
                           << u"This ID is taken"_s << false;
    QTest::newRow("emptied") << QStringList{u"abcde"_s, u""_s} << QStringList{} << QString()
                             << false;
  }
  void dialogChecks()
  {
    QFETCH(QStringList, typed);
    QFETCH(QStringList, asked);
    QFETCH(QString, error);
    QFETCH(bool, available);
    SignedInWindow w;
    PublicWorld pub(w.world);
    pub.takeHandle(u"sara_rad"_s);
    NewMainChannelModel vm;
    vm.attach(w.scope);
    for (const QString& t : typed) {
      vm.setText(t);
      w.clock->advance(200);
    }
    w.clock->advance(150);
    QTest::qWait(100);
    QVERIFY(w.waitUntil([&] { return handlesAsked(w).size() == asked.size(); }));
    if (!asked.isEmpty())
      QVERIFY(w.waitUntil([&] { return vm.available() || vm.taken(); }));
    QCOMPARE(handlesAsked(w), asked);
    QCOMPARE(vm.errorText(), error);
    QCOMPARE(vm.available(), available);
    QCOMPARE(vm.canCreate(), available);
  }

  // An answer for a name no longer in the field changes nothing; a failed check is silent.
  void dialogStaleAndFailed()
  {
    SignedInWindow w;
    PublicWorld pub(w.world);
    pub.setHandleDelay(u"abcde"_s, 300);
    pub.takeHandle(u"abcde"_s);
    NewMainChannelModel vm;
    vm.attach(w.scope);
    vm.setText(u"abcde"_s);
    w.clock->advance(350);
    QVERIFY(w.server.waitForRequest("GET", u"/api/v1/handles/abcde"_s));
    vm.setText(u"abcdef"_s);
    QTest::qWait(450);
    QVERIFY(!vm.taken());
    QVERIFY(vm.errorText().isEmpty());
    w.clock->advance(350);
    QVERIFY(w.waitUntil([&] { return vm.available(); }));
    // A failed check: availability stays unknown, no error, Continue off.
    w.server.once("GET", u"/api/v1/handles/abcdefg"_s,
                  TestResponse::error(500, u"oops"_s, u"Broken"_s));
    vm.setText(u"abcdefg"_s);
    QVERIFY(!vm.available());
    w.clock->advance(350);
    QVERIFY(w.server.waitForRequest("GET", u"/api/v1/handles/abcdefg"_s));
    QTest::qWait(150);
    QVERIFY(!vm.available());
    QVERIFY(!vm.taken());
    QVERIFY(vm.errorText().isEmpty());
    QVERIFY(!vm.canCreate());
  }

  // Creating: "MyName" goes as typed and the profile keeps "myname"; a 409 marks the ID taken;
  // another failure toasts and keeps the field.
  void dialogCreate()
  {
    SignedInWindow w({.openers = true});
    PublicWorld pub(w.world);
    setUsername(w, QString());
    NewMainChannelModel vm;
    vm.attach(w.scope);
    QSignalSpy created(&vm, &NewMainChannelModel::created);
    vm.setText(u" @MyName "_s);
    w.clock->advance(350);
    QVERIFY(w.waitUntil([&] { return vm.canCreate(); }));
    vm.create();
    QVERIFY(!vm.canCreate());
    vm.create();
    QVERIFY(w.waitUntil([&] { return created.count() == 1; }));
    QCOMPARE(pub.channelRequests(), (QList<QJsonObject>{{{"username", "MyName"}}}));
    QCOMPARE(created.first().first().toMap().value(u"roomId"_s).toDouble(), 94.0);
    QCOMPARE(w.scope.read(sessionProvider).session()->profile.username, u"myname"_s);

    // A second account's dialog: the name went meanwhile (409), then the server fails (500).
    SignedInWindow v({.openers = true});
    PublicWorld other(v.world);
    NewMainChannelModel vm2;
    vm2.attach(v.scope);
    vm2.setText(u"latecomer"_s);
    v.clock->advance(350);
    QVERIFY(v.waitUntil([&] { return vm2.canCreate(); }));
    other.takeHandle(u"latecomer"_s);
    vm2.create();
    QVERIFY(v.waitUntil([&] { return vm2.taken(); }));
    QCOMPARE(vm2.errorText(), u"This ID is taken"_s);
    QVERIFY(!vm2.canCreate());
    QVERIFY(::toast(v).isEmpty());
    vm2.setText(u"latecomer2"_s);
    v.clock->advance(350);
    QVERIFY(v.waitUntil([&] { return vm2.canCreate(); }));
    other.refuseChannel = true;
    vm2.create();
    QVERIFY(v.waitUntil([&] { return ::toast(v) == u"Something went wrong"_s; }));
    QVERIFY(vm2.canCreate());
    QCOMPARE(vm2.text(), u"latecomer2"_s);
    QVERIFY(vm2.errorText().isEmpty());
  }

  void shots()
  {
    QList<QImage> shots;
    for (const ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
      for (const QString& language : {u"en"_s, u"fa"_s}) {
        SignedInWindow w({.language = language});
        w.scope.read(preferencesProvider).patch([&](Preferences p) {
          p.theme = theme;
          return p;
        });
        PublicWorld pub(w.world);
        pub.takeHandle(u"sara_rad"_s);
        QmlOnScreen shown(w, kDialogs, {1360, 420});
        const auto type = [&](const QString& name, const QString& text) {
          itemNamed(itemNamed(shown.rootItem(), name), u"main-channel-id"_s)
              ->setProperty("text", text);
        };
        type(u"available"_s, u"my_channel"_s);
        type(u"taken"_s, u"sara_rad"_s);
        type(u"rule"_s, u"1abc"_s);
        w.clock->advance(350);
        QVERIFY(w.waitUntil([&] {
          return itemNamed(itemNamed(shown.rootItem(), u"available"_s), u"main-channel-ok"_s)
                     ->isVisible() &&
                 itemNamed(itemNamed(shown.rootItem(), u"taken"_s), u"main-channel-error"_s)
                     ->isVisible();
        }));
        QVERIFY(itemNamed(itemNamed(shown.rootItem(), u"available"_s), u"main-channel-create"_s)
                    ->isEnabled());
        QVERIFY(!itemNamed(itemNamed(shown.rootItem(), u"rule"_s), u"main-channel-create"_s)
                     ->isEnabled());
        QTest::qWait(200);
        shots << shown.window.grabWindow();
      }
    }
    keepSheet(shots, 1, u"main-channel-dialog"_s);
  }
};

QUOREL_VIEW_TEST_MAIN(TestChannelViews)
#include "tst_channel_views.moc"
