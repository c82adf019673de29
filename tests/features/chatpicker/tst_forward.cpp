// Forwarding through the chat picker against the loopback server: the chosen chats get the
// messages in one request (the seqs as given, the rooms in ticking order), a refused request
// says "Something went wrong" in the window's language, and a picker closed without "Send"
// sends nothing.

#include "features/chatpicker/qml/forward_sheet.h"
#include "kit/navigator.h"
#include "kit/toasts.h"
#include "support/signed_in_window.h"

#include <QJsonArray>
#include <QUuid>
#include <QtTest>

#include "await.h"

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

QList<TestRequest> forwards(SignedInWindow& w)
{
  return w.server.requestsTo("POST", u"/api/v1/messages/forward"_s);
}

} // namespace

class TestForward : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void forwardsToTheChosenChats()
  {
    SignedInWindow w({.openers = true});
    w.server.route("POST", "/api/v1/messages/forward",
                   [](const TestRequest&) { return TestResponse::json(200, QJsonObject{}); });
    auto forwarding = showForwardSheet(w.scope, 27, {5, 9, 12});
    QVERIFY(w.waitUntil([&] { return w.navigator().top() != nullptr; }));
    QCOMPARE(w.navigator().top()->kind(), NavRoute::Kind::Panel);
    w.navigator().pop(QVariantList{7, 3});
    QVERIFY(await(std::move(forwarding)));
    QCOMPARE(forwards(w).size(), 1);
    // The forward's own client id goes with it (the server makes one forward per id).
    QJsonObject sent = forwards(w).first().jsonObject();
    QCOMPARE(QUuid::fromString(sent.take("client_msg_id").toString()).version(), QUuid::Random);
    QCOMPARE(sent, (QJsonObject{{"from_room", 27},
                                {"seqs", QJsonArray{5, 9, 12}},
                                {"to_rooms", QJsonArray{7, 3}}}));
    QVERIFY(w.scope.read(toastsProvider).message().isEmpty());
  }

  void failureIsSaid_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("toast");
    QTest::newRow("en, refused") << u"en"_s << 403 << u"Something went wrong"_s;
    QTest::newRow("fa, server error") << u"fa"_s << 500 << u"مشکلی پیش آمد"_s;
  }
  void failureIsSaid()
  {
    QFETCH(QString, language);
    QFETCH(int, status);
    QFETCH(QString, toast);
    SignedInWindow w({.language = language, .openers = true});
    w.server.route("POST", "/api/v1/messages/forward", [status](const TestRequest&) {
      return TestResponse::error(status, u"forbidden"_s, u"No"_s);
    });
    auto forwarding = showForwardSheet(w.scope, 27, {5});
    QVERIFY(w.waitUntil([&] { return w.navigator().top() != nullptr; }));
    w.navigator().pop(QVariantList{7});
    QVERIFY(!await(std::move(forwarding)));
    QCOMPARE(forwards(w).size(), 1);
    QCOMPARE(w.scope.read(toastsProvider).message(), toast);
  }

  void closedPickerSendsNothing()
  {
    SignedInWindow w({.openers = true});
    auto forwarding = showForwardSheet(w.scope, 27, {5});
    QVERIFY(w.waitUntil([&] { return w.navigator().top() != nullptr; }));
    w.navigator().pop();
    QVERIFY(!await(std::move(forwarding)));
    QTest::qWait(50);
    QVERIFY(forwards(w).isEmpty());
    QVERIFY(w.scope.read(toastsProvider).message().isEmpty());
  }
};

QTEST_MAIN(TestForward)
#include "tst_forward.moc"
