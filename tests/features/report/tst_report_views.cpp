// The report sheet on screen against the loopback server: what a report sends with and without
// a room and a message, details of spaces only, one request for two quick presses, a refusal
// that keeps subject and details for another try, "Change" keeping the details, a dismissal and
// a signed-out window answering false. Sheets of the subject list and of a filled-in report in
// English and Persian, light and dark, kept to look at.

#include "base/preferences.h"
#include "kit/navigator.h"
#include "kit/toasts.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"
#include "ui/view_shots.h"

#include <QJsonObject>
#include <QQuickItem>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

// Hosts the report sheet in a real window and follows a report from the press of a subject to the
// body the server receives. The QML page calls showReport() and puts the promise's result in its
// answer property, which stays "none" while the sheet is open. world() builds the window and its
// server, Reports answers and records the requests, Screen finds and clicks items, and fillIn()
// brings the sheet to the point of sending. Reports must be set up before anything is sent, since
// it registers the route.
const QByteArray kHost = R"(
import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Report
Rectangle {
    id: root
    property var answer: "none"
    function report(room, user, seq) {
        Report.showReport(root, room, S.t("Report message", "گزارش پیام"), user, seq)
            .then(a => root.answer = a)
    }
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true
    NavigatorHost { anchors.fill: parent; initialPage: Component { Item {} } }
}
)";

/// The server's side of reports: every body kept; `refusals` answers 500 that many times first,
/// `delayMs` holds each answer back.
struct Reports
{
  // The route keeps a pointer to this object, so it must stay in place, neither copied nor moved,
  // for as long as reports can arrive.
  explicit Reports(TestServer& server)
  {
    server.route("POST", u"/api/v1/users/<id>/report"_s, [this](const TestRequest& r) {
      // Recorded before the refusal is decided, so users and bodies count refused reports too.
      users << r.params.value(u"id"_s).toLongLong();
      bodies << r.jsonObject();
      if (refusals > 0) {
        --refusals;
        return TestResponse::error(500, u"oops"_s, u"Broken"_s).withDelay(delayMs);
      }
      return TestResponse::json(200, QJsonObject{{"ok", true}}).withDelay(delayMs);
    });
  }
  QList<qint64> users;
  QList<QJsonObject> bodies;
  int refusals = 0;
  int delayMs = 0;
};

struct Screen : QmlOnScreen
{
  Screen(SignedInWindow& w, QSize size = {520, 900})
      : QmlOnScreen(w, kHost, size)
  {}

  /// The newest visible item `name` (a closed sheet may still be fading out).
  QQuickItem* item(const QString& name) const
  {
    QQuickItem* found = nullptr;
    // Goes through all matches and keeps the last visible one, so a sheet that is fading out does
    // not win over the one opened after it. Null when nothing visible has the name.
    for (QQuickItem* i : itemsNamed(window.contentItem(), name))
      if (i->isVisible())
        found = i;
    return found;
  }
  bool click(const QString& name)
  {
    QQuickItem* target = item(name);
    if (!target)
      return false;
    // Clicks the centre of the item in window coordinates, as a person would, so a disabled button
    // does not react. The true returned means the item was found, not that the click did anything.
    QTest::mouseClick(
        &window, Qt::LeftButton, {},
        target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    return true;
  }
  void open(const QVariant& room, qint64 user, const QVariant& seq)
  {
    // A QML function takes its arguments as QVariant, so each one is passed as such. The user id
    // becomes a double, the number type of JavaScript.
    QMetaObject::invokeMethod(rootItem(), "report", Q_ARG(QVariant, room),
                              Q_ARG(QVariant, QVariant(double(user))), Q_ARG(QVariant, seq));
  }
  QVariant answer() const { return rootItem()->property("answer"); }
  /// The sheet's model, once the sheet is there.
  QObject* model() const
  {
    QQuickItem* title = item(u"report-title"_s);
    // Climbs from the title to the first ancestor that has both an object as its model and a
    // userId. The second condition passes over items that happen to have some other model. Without
    // a sheet there is no title, the loop does not run and the result is null.
    for (QQuickItem* i = title; i; i = i->parentItem())
      if (QObject* m = i->property("model").value<QObject*>(); m && i->property("userId").isValid())
        return m;
    return nullptr;
  }
};

std::unique_ptr<SignedInWindow> world(const QString& language = u"en"_s,
                                      ThemeChoice theme = ThemeChoice::light, bool signedIn = true)
{
  auto w = std::make_unique<SignedInWindow>(
      SignedInWindow::Options{.signedIn = signedIn, .language = language, .openers = signedIn});
  // Set before the caller creates its Screen, so the page is painted in the chosen theme from the
  // start.
  w->scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    return p;
  });
  return w;
}

/// Opens the sheet, chooses `subject` and types `details`.
bool fillIn(SignedInWindow& w, Screen& s, const QVariant& room, qint64 user, const QVariant& seq,
            const QString& subject, const QString& details)
{
  s.open(room, user, seq);
  // The sheet opens asynchronously, so each step waits for the item it needs. False means a step
  // was not reached, and callers wrap the call in QVERIFY.
  if (!w.waitUntil([&] { return s.item(u"report-"_s + subject) != nullptr; }))
    return false;
  QTest::qWait(300); // the sheet slides in
  if (!s.click(u"report-"_s + subject))
    return false;
  if (!w.waitUntil([&] { return s.item(u"report-words"_s) != nullptr; }))
    return false;
  // Sets the text directly instead of typing it, which works alike for Persian, line breaks and
  // outer spaces.
  s.item(u"report-words"_s)->setProperty("text", details);
  return true;
}

} // namespace

class TestReportViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  // The body as sent: room and seq only when given, the details trimmed.
  void body_data()
  {
    QTest::addColumn<QVariant>("room");
    QTest::addColumn<QVariant>("seq");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QJsonObject>("sent");
    // Without details the reason is still sent, as an empty string, while room and seq are left
    // out of the body altogether.
    QTest::newRow("a person, no details") << QVariant() << QVariant() << u"spam"_s << QString()
                                          << QJsonObject{{"subject", "spam"}, {"reason", ""}};
    // An empty QVariant reaches QML as undefined and this one as null; both have to count as not
    // given.
    QTest::newRow("a person from a null room")
        << QVariant::fromValue(nullptr) << QVariant::fromValue(nullptr) << u"impersonation"_s
        << u"  Not really him.  "_s
        << QJsonObject{{"subject", "impersonation"}, {"reason", "Not really him."}};
    // Only the ends are trimmed: the line break inside stays and the last space goes.
    QTest::newRow("a message") << QVariant(7.0) << QVariant(40.0) << u"scam"_s
                               << u"Asks for my card\nnumber "_s
                               << QJsonObject{{"subject", "scam"},
                                              {"reason", "Asks for my card\nnumber"},
                                              {"room", 7},
                                              {"seq", 40}};
    QTest::newRow("spaces only") << QVariant(7.0) << QVariant(41.0) << u"other"_s << u"    \n   "_s
                                 << QJsonObject{{"subject", "other"},
                                                {"reason", ""},
                                                {"room", 7},
                                                {"seq", 41}};
  }
  void body()
  {
    QFETCH(QVariant, room);
    QFETCH(QVariant, seq);
    QFETCH(QString, subject);
    QFETCH(QString, details);
    QFETCH(QJsonObject, sent);
    auto w = world();
    Reports reports(w->server);
    Screen s(*w);
    QVERIFY(fillIn(*w, s, room, 12, seq, subject, details));
    QVERIFY(s.click(u"report-send"_s));
    // Waits for any answer, so that a false fails at the comparison below and not as a timeout.
    QVERIFY(w->waitUntil([&] { return s.answer() != QVariant(u"none"_s); }));
    QCOMPARE(s.answer(), QVariant(true));
    // Comparing the whole list also proves that exactly one report was sent.
    QCOMPARE(reports.users, QList<qint64>{12});
    QCOMPARE(reports.bodies.value(0), sent);
    QCOMPARE(w->scope.read(toastsProvider).message(),
             u"Your report was sent. The admins will look at it."_s);
  }

  // Two quick presses send once; a refusal shows the error line and keeps subject and details;
  // the next press sends the same report again.
  void refusedThenRetried()
  {
    auto w = world(u"fa"_s);
    Reports reports(w->server);
    reports.refusals = 1;
    // Holds the answer long enough to look at the busy sheet and press again while the first
    // report is still on its way.
    reports.delayMs = 300;
    Screen s(*w);
    QVERIFY(
        fillIn(*w, s, 9.0, 12, 3.0, u"hate"_s, u"  پیام‌های توهین‌آمیز  "_s));
    QObject* vm = s.model();
    QVERIFY(vm);
    QVERIFY(s.click(u"report-send"_s));
    // Checked without waiting: busy must be set within the click itself, or a quick second press
    // could slip through.
    QVERIFY(vm->property("busy").toBool());
    QVERIFY(!s.item(u"report-send"_s)->isEnabled());
    QVERIFY(!s.item(u"report-change"_s)->isEnabled());
    // The disabled button can't pass on a second press, so the model is called directly to show
    // that it ignores send() while busy too.
    QMetaObject::invokeMethod(vm, "send");
    QVERIFY(w->waitUntil([&] { return s.item(u"report-failed"_s) != nullptr; }));
    QCOMPARE(reports.bodies.size(), 1);
    // The sheet shows its own line in the user's language, not the server's "Broken".
    QCOMPARE(s.item(u"report-failed"_s)->property("text").toString(), u"مشکلی پیش آمد"_s);
    QCOMPARE(vm->property("subject").toString(), u"hate"_s);
    // The field keeps the outer spaces as typed; trimming applies to what is sent, not to what is
    // shown.
    QCOMPARE(s.item(u"report-words"_s)->property("text").toString(),
             u"  پیام‌های توهین‌آمیز  "_s);
    QVERIFY(s.item(u"report-send"_s)->isEnabled());
    // A refusal leaves the sheet open and its promise pending, so the page has no answer yet.
    QCOMPARE(s.answer(), QVariant(u"none"_s));
    QVERIFY(w->scope.read(toastsProvider).message().isEmpty());
    QVERIFY(s.click(u"report-send"_s));
    QVERIFY(w->waitUntil([&] { return s.answer() == QVariant(true); }));
    QCOMPARE(reports.bodies.size(), 2);
    // The kept subject and details give the same body as the refused report.
    QCOMPARE(reports.bodies.at(1), reports.bodies.at(0));
    QCOMPARE(reports.bodies.at(1).value("reason"_L1).toString(),
             u"پیام‌های توهین‌آمیز"_s);
    QCOMPARE(
        w->scope.read(toastsProvider).message(),
        u"گزارش شما ثبت شد و مدیران آن را بررسی می‌کنند."_s);
  }

  // "Change" goes back to the list and keeps what was typed; details stop at 500 characters.
  void changeKeepsDetails()
  {
    auto w = world();
    Reports reports(w->server);
    Screen s(*w);
    QVERIFY(fillIn(*w, s, {}, 12, {}, u"spam"_s, u"Sells followers"_s));
    QCOMPARE(s.item(u"report-chosen"_s)->property("text").toString(), u"Spam"_s);
    QVERIFY(s.click(u"report-change"_s));
    QVERIFY(w->waitUntil([&] { return s.item(u"report-scam"_s) != nullptr; }));
    // The list and the details field are not on show together, so the field has to come back with
    // its text after the next choice.
    QVERIFY(!s.item(u"report-words"_s));
    QVERIFY(s.click(u"report-scam"_s));
    QVERIFY(w->waitUntil([&] { return s.item(u"report-words"_s) != nullptr; }));
    QCOMPARE(s.item(u"report-words"_s)->property("text").toString(), u"Sells followers"_s);
    QCOMPARE(s.item(u"report-chosen"_s)->property("text").toString(), u"Scam or fraud"_s);
    // The field itself stops at 500, so 520 characters are cut while typing and not just on
    // sending.
    s.item(u"report-words"_s)->setProperty("text", u"x"_s.repeated(520));
    QCOMPARE(s.item(u"report-words"_s)->property("text").toString().size(), 500);
    QVERIFY(reports.bodies.isEmpty());
  }

  // A dismissed sheet answers false and sends nothing; signed out, false comes at once and no
  // sheet opens.
  void dismissedAndSignedOut()
  {
    {
      auto w = world();
      Reports reports(w->server);
      Screen s(*w);
      QVERIFY(fillIn(*w, s, {}, 12, {}, u"child"_s, u"words"_s));
      QVERIFY(w->navigator().top());
      // Closes the sheet through the navigator, without pressing anything in it.
      w->navigator().top()->close();
      QVERIFY(w->waitUntil([&] { return s.answer() != QVariant(u"none"_s); }));
      QCOMPARE(s.answer(), QVariant(false));
      // Nothing should be sent, and that can't be waited for, so a stray report gets a moment to
      // arrive.
      QTest::qWait(100);
      QVERIFY(reports.bodies.isEmpty());
      QVERIFY(w->scope.read(toastsProvider).message().isEmpty());
    }
    auto w = world(u"en"_s, ThemeChoice::light, false);
    Screen s(*w);
    s.open({}, 12, {});
    QVERIFY(w->waitUntil([&] { return s.answer() != QVariant(u"none"_s); }));
    QCOMPARE(s.answer(), QVariant(false));
    // The answer is already in, so a sheet would have been opened by now if there were one.
    QVERIFY(!s.item(u"report-title"_s));
  }

  void shots()
  {
    QList<QImage> lists;
    QList<QImage> filled;
    // Each list is filled in the order light English, light Persian, dark English, dark Persian,
    // which is the order of the pictures handed to keepSheet().
    for (const ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
      for (const QString& language : {u"en"_s, u"fa"_s}) {
        auto w = world(language, theme);
        Reports reports(w->server);
        // The one refusal keeps the sheet open after sending, so the second picture shows the
        // filled-in report together with its error line. A success would have closed it.
        reports.refusals = 1;
        Screen s(*w, {520, 960});
        s.open(7.0, 12, 40.0);
        QVERIFY(w->waitUntil([&] { return s.item(u"report-other"_s) != nullptr; }));
        // Lets the sheet finish sliding in, so the picture does not catch it halfway.
        QTest::qWait(400);
        lists << s.window.grabWindow();
        QVERIFY(s.click(u"report-false_info"_s));
        QVERIFY(w->waitUntil([&] { return s.item(u"report-words"_s) != nullptr; }));
        s.item(u"report-words"_s)
            ->setProperty("text",
                          language == u"fa"
                              ? u"این خبر را چند بار در گروه فرستاده و منبعی ندارد."_s
                              : u"He posted this story several times and it has no source."_s);
        QVERIFY(s.click(u"report-send"_s));
        QVERIFY(w->waitUntil([&] { return s.item(u"report-failed"_s) != nullptr; }));
        QTest::qWait(250);
        filled << s.window.grabWindow();
      }
    }
    keepSheet(lists, 4, u"report-subjects"_s);
    keepSheet(filled, 4, u"report-filled"_s);
  }
};

QUOREL_VIEW_TEST_MAIN(TestReportViews)
#include "tst_report_views.moc"
