// The kit's frame on screen: pages with their bars, the action sheet, the desktop menu and the
// yes/no dialog, in both languages.
#include "base/preferences.h"
#include "base/prefs_store.h"
#include "base/qml_scope.h"
#include "base/scope.h"
#include "fake_chooser.h"
#include "kit/navigator.h"
#include "kit/qml/own_file_dialogs.h"
#include "kit/qml/window_file_picker.h"
#include "kit/qml/window_handoff.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "shell/qml/app_main.h"
#include "support/qr_read.h"
#include "text/qml/text_actions.h"
#include "ui/qml/s_object.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorel;
using namespace Qt::StringLiterals;

namespace {

void keep(const QImage& image, const QString& name)
{
  const QString dir = qEnvironmentVariable("QUOREL_TEST_OUTPUT", QDir::tempPath());
  QDir().mkpath(dir);
  image.save(QDir(dir).filePath(name + u".png"_s));
}

/// Types `text` into the window's focused field, one character a key.
void typeText(QWindow* window, const QString& text)
{
  for (QChar c : text) {
    const Qt::Key key = c.isDigit() && c.unicode() < 128 ? Qt::Key(c.unicode()) : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Press, window, key, QString(c), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, window, key, QString(c), Qt::NoModifier);
  }
}

/// The hairlines a settings card draws between its rows.
QList<QQuickItem*> separatorsOf(QQuickItem* item)
{
  QList<QQuickItem*> out;
  for (QQuickItem* child : item->childItems()) {
    if (child->property("indent").isValid())
      out << child;
    out << separatorsOf(child);
  }
  return out;
}

/// One window showing KitScreens.qml in a language.
struct Screen
{
  explicit Screen(const QString& language, const char* file = "KitScreens.qml")
      : file(file)
  {
    scope.override(sharedPrefsProvider,
                   std::make_unique<SharedPrefs>(PrefsStore::open(dir.filePath(u"p.json"_s))));
    scope.read(preferencesProvider).patch([&](Preferences p) {
      p.language = language;
      return p;
    });
    attachScope(&engine, &scope);
    engine.addImportPath(u"qrc:/"_s);
  }
  bool open()
  {
    QQmlComponent component(&engine, QUrl::fromLocalFile(QFINDTESTDATA(file)));
    object.reset(component.create());
    if (!object) {
      qWarning() << component.errorString();
      return false;
    }
    root = qobject_cast<QQuickItem*>(object.get());
    window.resize(int(root->width()), int(root->height()));
    root->setParentItem(window.contentItem());
    window.show();
    window.requestActivate();
    if (!QTest::qWaitForWindowExposed(&window))
      return false;
    // Keys go to the active window (on a display server it must be activated).
    (void)QTest::qWaitForWindowActive(&window);
    return true;
  }
  ~Screen()
  {
    if (root)
      root->setParentItem(nullptr);
    object.reset();
  }
  Navigator& nav() { return scope.read(rootNavigatorProvider); }
  void call(const char* method) { QMetaObject::invokeMethod(root, method); }
  void call(const char* method, int x, int y)
  {
    QMetaObject::invokeMethod(root, method, Q_ARG(QVariant, x), Q_ARG(QVariant, y));
  }
  QImage settle()
  {
    QTest::qWait(450); // transitions end
    return window.grabWindow();
  }

  const char* file;
  QTemporaryDir dir;
  Scope scope;
  QQmlEngine engine;
  QQuickWindow window;
  std::unique_ptr<QObject> object;
  QQuickItem* root = nullptr;
};

} // namespace

class TestKitViews : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void initTestCase()
  {
    QStandardPaths::setTestModeEnabled(true);
    initApplication();
  }

  void screens_data()
  {
    QTest::addColumn<QString>("language");
    QTest::newRow("fa") << u"fa"_s;
    QTest::newRow("en") << u"en"_s;
  }
  void screens()
  {
    QFETCH(QString, language);
    Screen s(language);
    QVERIFY(s.open());
    QCOMPARE(s.nav().depth(), 1);
    s.call("pushSettings");
    QCOMPARE(s.nav().depth(), 2);
    keep(s.settle(), u"kit-page-"_s + language);

    // The action sheet: a row closes it with its key.
    s.call("sheet");
    QCOMPARE(s.nav().top()->kind(), NavRoute::Kind::Sheet);
    keep(s.settle(), u"kit-sheet-"_s + language);
    QTest::mouseClick(&s.window, Qt::LeftButton, {}, QPoint(410, 40)); // outside: dismissed
    QTRY_COMPARE(s.root->property("answer").toString(), u"dismissed"_s);
    QCOMPARE(s.nav().depth(), 2);

    // The desktop menu at a point near the right edge; Escape closes it.
    s.call("menu", 780, 200);
    QCOMPARE(s.nav().top()->kind(), NavRoute::Kind::Menu);
    keep(s.settle(), u"kit-menu-"_s + language);
    QTest::keyClick(&s.window, Qt::Key_Escape);
    QCOMPARE(s.nav().depth(), 2);
    QTRY_COMPARE(s.root->property("answer").toString(), u"dismissed"_s);

    // Escape closes the page too, and then nothing more.
    QTest::keyClick(&s.window, Qt::Key_Escape);
    QCOMPARE(s.nav().depth(), 1);
    QTest::keyClick(&s.window, Qt::Key_Escape);
    QCOMPARE(s.nav().depth(), 1);
  }

  void settingsList_data() { screens_data(); }
  void settingsList()
  {
    QFETCH(QString, language);
    Screen s(language);
    QVERIFY(s.open());
    s.call("pushList");
    keep(s.settle(), u"kit-list-"_s + language);
    QQuickItem* page = qvariant_cast<QQuickItem*>(s.root->property("page"));
    QVERIFY(page);
    const auto find = [&](const char* name) { return page->findChild<QQuickItem*>(name); };

    // Three rows, two separators, 56 pixels in from the start edge.
    QQuickItem* section = find("accountSection");
    QVERIFY(section);
    const QList<QQuickItem*> separators = separatorsOf(section);
    QCOMPARE(separators.size(), 2);
    QCOMPARE(separators.first()->property("indent").toReal(), 56.0);
    // The line starts 56 pixels in from the start edge: on the right in Persian.
    QQuickItem* line = separators.first()->childItems().first();
    const QRectF drawn = line->mapRectToItem(section, line->boundingRect());
    if (language == u"fa"_s)
      QCOMPARE(section->width() - 14 - drawn.right(), 56.0);
    else
      QCOMPARE(drawn.left() - 14, 56.0);
    QCOMPARE(separatorsOf(find("themeSection")).size(), 1);

    // A subtitle makes the row at least 56 high.
    QVERIFY(find("profileRow")->height() >= 56);

    const auto tap = [&](QQuickItem* item) {
      const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
      QTest::mouseClick(&s.window, Qt::LeftButton, {}, centre.toPoint());
    };
    tap(find("profileRow"));
    QTRY_COMPARE(s.root->property("answer").toString(), u"profile"_s);
    // A disabled row ignores taps and is dimmed.
    s.root->setProperty("answer", u"none"_s);
    tap(find("lockedRow"));
    QTest::qWait(50);
    QCOMPARE(s.root->property("answer").toString(), u"none"_s);
    QCOMPARE(find("lockedRow")->opacity(), 0.4);
    // A tap on a switch row asks for the opposite of its value, every time.
    for (int i = 0; i < 2; ++i) {
      s.root->setProperty("answer", u"none"_s);
      tap(find("soundSwitch"));
      QTRY_COMPARE(s.root->property("answer"), QVariant(false));
    }
    // A chosen radio row reports its value again.
    tap(find("lightRadio"));
    QTRY_COMPARE(s.root->property("answer").toString(), u"radio:light"_s);
  }

  void fields_data() { screens_data(); }
  void fields()
  {
    QFETCH(QString, language);
    Screen s(language, "KitFields.qml");
    QVERIFY(s.open());
    keep(s.settle(), u"kit-fields-"_s + language);
    const auto find = [&](const char* name) { return s.root->findChild<QQuickItem*>(name); };

    // The code field keeps digits only, as Latin ones, and stops at six.
    QQuickItem* code = find("code");
    QVERIFY(code);
    code->forceActiveFocus();
    typeText(&s.window, u"۱a٢ ۳-4"_s);
    QCOMPARE(code->property("text").toString(), u"1234"_s);
    QCOMPARE(s.root->property("codes").toList().size(), 0);
    typeText(&s.window, u"۵۶"_s);
    QCOMPARE(code->property("text").toString(), u"123456"_s);
    QCOMPARE(s.root->property("codes").toStringList(), QStringList{u"123456"_s});
    typeText(&s.window, u"7"_s); // a seventh digit is refused
    QCOMPARE(code->property("text").toString(), u"123456"_s);
    QCOMPARE(s.root->property("codes").toStringList(), QStringList{u"123456"_s});

    // The amount field groups its digits as they are typed; a letter changes nothing.
    QQuickItem* amount = find("amount");
    auto* amountLine = qvariant_cast<QQuickItem*>(amount->property("lineField"));
    amountLine->forceActiveFocus();
    typeText(&s.window, u"۱۲۳۴۵۶۷x"_s);
    QCOMPARE(amount->property("text").toString(), u"1,234,567"_s);
    QCOMPARE(amountLine->property("cursorPosition").toInt(), 9);

    // The handle line: "@" and the trimmed handle, nothing for a blank one.
    QCOMPARE(find("handle")->property("shown").toString(), u"@sara.k"_s);
    QVERIFY(!find("blankHandle")->isVisible());
    // A zero count takes no space; a busy header action ignores taps.
    QCOMPARE(find("noBadge")->implicitWidth(), 0.0);
    QVERIFY(!find("busyAction")->property("active").toBool());

    // The first page of a pane shows a Back button although it cannot pop; it closes the pane.
    QQuickItem* bar = find("paneBar");
    QTRY_VERIFY(bar = find("paneBar"));
    QCOMPARE(bar->property("button").toInt(), 3);
    // A first page cannot be swiped away, and its content still takes input.
    QVERIFY(find("startButton")->isEnabled());
    QVERIFY(QMetaObject::invokeMethod(bar, "goBack"));
    QVERIFY(s.root->property("paneClosed").toBool());
  }

  // A page bar's actions stand on its title's line, whatever their height and whether they
  // centre themselves or not.
  void pageBarActionsOnTheTitleLine()
  {
    Screen s(u"en"_s, "KitFields.qml");
    QVERIFY(s.open());
    QQuickItem* bar = nullptr;
    QTRY_VERIFY((bar = s.root->findChild<QQuickItem*>(u"paneBar"_s)));
    for (const QString& name : {u"paneBarAction"_s, u"paneBarRow"_s}) {
      auto* action = s.root->findChild<QQuickItem*>(name);
      QVERIFY2(action, qPrintable(name));
      QVERIFY(action->height() > 0);
      const QPointF centre =
          bar->mapFromItem(action, QPointF(action->width() / 2, action->height() / 2));
      QCOMPARE(centre.y(), 32.0);
    }
  }

  // A header button's tooltip is made when the pointer first rests on it, shows its text after
  // the delay, and hides when the pointer leaves. A press hides it until the pointer leaves:
  // it never stands over the menu or sheet the button opens.
  void headerIconTooltip()
  {
    Screen s(u"en"_s, "KitFields.qml");
    QVERIFY(s.open());
    auto* icon = s.root->findChild<QQuickItem*>(u"searchIcon"_s);
    QVERIFY(icon);
    const auto tip = [&]() -> QObject* {
      for (QObject* o : icon->findChildren<QObject*>())
        if (o->inherits("QQuickToolTip"))
          return o;
      return nullptr;
    };
    QVERIFY(!tip());
    QTest::mouseMove(&s.window,
                     icon->mapToScene(QPointF(icon->width() / 2, icon->height() / 2)).toPoint());
    QTRY_VERIFY(tip() && tip()->property("opened").toBool());
    QCOMPARE(tip()->property("text").toString(), u"Search"_s);
    const QPoint onIcon =
        icon->mapToScene(QPointF(icon->width() / 2, icon->height() / 2)).toPoint();
    QTest::mouseClick(&s.window, Qt::LeftButton, {}, onIcon);
    QTRY_VERIFY(!tip()->property("visible").toBool());
    // The pointer still rests on the button: the tooltip stays away past its delay.
    QTest::qWait(900);
    QVERIFY(!tip()->property("visible").toBool());
    QTest::mouseMove(&s.window, QPoint(2, int(s.root->height()) - 2));
    QTest::qWait(50);
    QTest::mouseMove(&s.window, onIcon);
    QTRY_VERIFY(tip()->property("opened").toBool());
    QTest::mouseMove(&s.window, QPoint(2, int(s.root->height()) - 2));
    QTRY_VERIFY(!tip()->property("visible").toBool());
  }

  void textActionsReachTheWindow()
  {
    Screen s(u"en"_s);
    QVERIFY(s.open());
    auto& toasts = s.scope.read(toastsProvider);
    emit s.scope.read(textActionsProvider).toast(u"Copied"_s);
    QCOMPARE(toasts.message(), u"Copied"_s);
    emit s.scope.read(textActionsProvider).navigate(u"/rooms/4"_s, false);
    QCOMPARE(s.scope.read(routerProvider).location(), u"/rooms/4"_s);
  }

  void confirmAnswers()
  {
    Screen s(u"en"_s);
    QVERIFY(s.open());
    s.call("ask");
    keep(s.settle(), u"kit-confirm-en"_s);
    // A tap outside is a refusal.
    QTest::mouseClick(&s.window, Qt::LeftButton, {}, QPoint(10, 10));
    QTRY_COMPARE(s.root->property("answer"), QVariant(false));
    // The confirm button says yes.
    s.call("ask");
    QTest::qWait(200);
    s.nav().top()->close(true);
    QTRY_COMPARE(s.root->property("answer"), QVariant(true));
  }

  // A blocked route stays open when its barrier is tapped or its sheet dragged away, as it does
  // on Escape and Back; once unblocked the same gesture closes it.
  void blockedRouteIgnoresOutsideGestures_data()
  {
    QTest::addColumn<NavRoute::Kind>("kind");
    QTest::addColumn<bool>("drag");
    QTest::newRow("dialog, tap outside") << NavRoute::Kind::Dialog << false;
    QTest::newRow("panel, tap outside") << NavRoute::Kind::Panel << false;
    QTest::newRow("sheet, tap outside") << NavRoute::Kind::Sheet << false;
    QTest::newRow("sheet, dragged down") << NavRoute::Kind::Sheet << true;
  }
  void blockedRouteIgnoresOutsideGestures()
  {
    QFETCH(NavRoute::Kind, kind);
    QFETCH(bool, drag);
    Screen s(u"en"_s);
    QVERIFY(s.open());
    QQmlComponent body(&s.engine);
    body.setData("import QtQuick\nRectangle { implicitWidth: 300; implicitHeight: 160; "
                 "color: \"teal\" }",
                 QUrl());
    QVERIFY2(body.isReady(), qPrintable(body.errorString()));
    NavRoute* route = s.nav().push(NavRoute::make(kind, QVariant::fromValue<QObject*>(&body)));
    QSignalSpy closed(route, &NavRoute::closed);
    const auto gesture = [&] {
      if (!drag) {
        QTest::mouseClick(&s.window, Qt::LeftButton, {}, QPoint(10, 10));
        return;
      }
      // From the sheet's handle, 150 pixels down.
      const QPoint from(s.window.width() / 2, s.window.height() - 170);
      QTest::mousePress(&s.window, Qt::LeftButton, {}, from);
      for (int dy = 10; dy <= 150; dy += 10)
        QTest::mouseMove(&s.window, from + QPoint(0, dy), 10);
      QTest::mouseRelease(&s.window, Qt::LeftButton, {}, from + QPoint(0, 150), 10);
    };
    QTest::qWait(450);
    route->setBlocked(true);
    gesture();
    QTest::qWait(300);
    QCOMPARE(closed.count(), 0);
    QCOMPARE(s.nav().top(), route);
    keep(s.window.grabWindow(),
         u"kit-blocked-"_s +
             QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-').remove(u','));
    route->setBlocked(false);
    gesture();
    QTRY_COMPARE(closed.count(), 1);
    QCOMPARE(s.nav().depth(), 1);
  }

  // A press that lands while a closed route fades out belongs to what is beneath it, not to
  // the fading frame.
  void fadingRouteLetsPressesThrough_data()
  {
    QTest::addColumn<NavRoute::Kind>("kind");
    QTest::newRow("popup") << NavRoute::Kind::Popup;
    QTest::newRow("menu") << NavRoute::Kind::Menu;
    QTest::newRow("dialog") << NavRoute::Kind::Dialog;
    QTest::newRow("panel") << NavRoute::Kind::Panel;
    QTest::newRow("sheet") << NavRoute::Kind::Sheet;
    QTest::newRow("overlay") << NavRoute::Kind::Overlay;
  }
  void fadingRouteLetsPressesThrough()
  {
    QFETCH(NavRoute::Kind, kind);
    Screen s(u"en"_s);
    QVERIFY(s.open());
    QQmlComponent body(&s.engine);
    body.setData("import QtQuick\nRectangle { implicitWidth: 120; implicitHeight: 80; "
                 "color: \"teal\" }",
                 QUrl());
    QVERIFY2(body.isReady(), qPrintable(body.errorString()));
    const auto frameOf = [&](NavRoute* route) {
      for (QQuickItem* child : s.root->findChildren<QQuickItem*>())
        if (child->property("leaving").isValid() &&
            child->property("route").value<NavRoute*>() == route)
          return QPointer<QQuickItem>(child);
      return QPointer<QQuickItem>();
    };
    const auto grabbedBy = [&](QQuickItem* frame) {
      for (QQuickItem* item = s.window.mouseGrabberItem(); item; item = item->parentItem())
        if (item == frame)
          return true;
      return false;
    };
    const QPoint corner(6, s.window.height() / 2);

    // Shown, the frame's backdrop takes the press.
    QPointer<NavRoute> shown =
        s.nav().push(NavRoute::make(kind, QVariant::fromValue<QObject*>(&body)));
    QTest::qWait(450);
    QPointer<QQuickItem> frame = frameOf(shown);
    QVERIFY(frame);
    QTest::mousePress(&s.window, Qt::LeftButton, {}, corner);
    QVERIFY(grabbedBy(frame));
    QTest::mouseRelease(&s.window, Qt::LeftButton, {}, corner);
    if (shown && shown->active())
      shown->close();
    QTRY_VERIFY(!frame);

    // Closed and still fading, it lets the press go by.
    NavRoute* route = s.nav().push(NavRoute::make(kind, QVariant::fromValue<QObject*>(&body)));
    QTest::qWait(450);
    frame = frameOf(route);
    QVERIFY(frame);
    route->close();
    QVERIFY(frame && frame->property("leaving").toBool());
    QTest::mousePress(&s.window, Qt::LeftButton, {}, corner);
    QVERIFY(!grabbedBy(frame));
    QTest::mouseRelease(&s.window, Qt::LeftButton, {}, corner);
    QTRY_VERIFY(!frame);
  }

  // What is opened from inside a view that owns its openings closes once the view goes; what
  // is opened elsewhere stays.
  void openedRoutesGoWithTheirOwner()
  {
    Screen s(u"en"_s, "KitOwner.qml");
    QVERIFY(s.open());
    QQuickItem* inside = s.root->property("owner").value<QQuickItem*>()->childItems().first();
    QQuickItem* outside = s.root->findChild<QQuickItem*>(u"outside"_s);
    QVERIFY(inside && outside);
    QMetaObject::invokeMethod(s.root, "openFrom", Q_ARG(QVariant, QVariant::fromValue(outside)));
    QCOMPARE(s.nav().depth(), 4);
    const std::vector<NavRoute*> kept = s.nav().routes();
    QMetaObject::invokeMethod(s.root, "openFrom", Q_ARG(QVariant, QVariant::fromValue(inside)));
    QCOMPARE(s.nav().depth(), 8);
    QList<QPointer<NavRoute>> owned;
    for (std::size_t i = kept.size(); i < s.nav().routes().size(); ++i)
      owned << s.nav().routes().at(i);

    s.root->setProperty("ownerShown", false);
    QTRY_COMPARE(s.nav().depth(), 4);
    QCOMPARE(s.nav().routes(), kept);
    for (const QPointer<NavRoute>& route : std::as_const(owned))
      QVERIFY(!route || !route->active());
  }

  void saveChoices_data()
  {
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("path");
    QTest::newRow("picked") << QVariant(u"file:///home/u/Downloads/report%20(1).pdf"_s)
                            << int(SaveChoice::Kind::picked)
                            << u"/home/u/Downloads/report (1).pdf"_s;
    QTest::newRow("picked url") << QVariant(QUrl(u"file:///tmp/a.txt"_s))
                                << int(SaveChoice::Kind::picked) << u"/tmp/a.txt"_s;
    QTest::newRow("no dialog") << QVariant(u""_s) << int(SaveChoice::Kind::unavailable)
                               << QString();
    QTest::newRow("refused") << QVariant(false) << int(SaveChoice::Kind::dismissed) << QString();
    QTest::newRow("dismissed") << QVariant() << int(SaveChoice::Kind::dismissed) << QString();
    QTest::newRow("not a file") << QVariant(u"https://example.org/a"_s)
                                << int(SaveChoice::Kind::dismissed) << QString();
  }
  void saveChoices()
  {
    QFETCH(QVariant, answer);
    QFETCH(int, kind);
    QFETCH(QString, path);
    const SaveChoice choice = WindowHandoff::choiceOf(answer);
    QCOMPARE(int(choice.kind), kind);
    QCOMPARE(choice.path, path);
  }

  // Where the desktop's file chooser runs, it saves: the suggested name in the Downloads
  // folder; closed without a choice, nothing is saved.
  void saveAsksThePortal()
  {
    Screen s(u"en"_s);
    QVERIFY(s.open());
    test::FakePortal portal;
    QVERIFY(portal.start());
    FileChooserPortal chooser(QDBusConnection::sessionBus(), portal.service);
    WindowHandoff handoff(s.nav(), s.scope.read(languageProvider), &chooser);
    for (const bool chosen : {true, false}) {
      portal.chooser.code = chosen ? 0 : 1;
      portal.chooser.uris = {u"file:///tmp/saved/report.pdf"_s};
      std::optional<SaveChoice> choice;
      auto save = [&]() -> QCoro::Task<> {
        auto asking = handoff.chooseSavePath(u"report.pdf"_s);
        choice = co_await asking;
      };
      auto task = save();
      QTRY_VERIFY(choice.has_value());
      QCOMPARE(s.nav().depth(), 1);
      QCOMPARE(portal.chooser.method, u"SaveFile"_s);
      QCOMPARE(portal.chooser.options.value(u"current_name"_s).toString(), u"report.pdf"_s);
      QCOMPARE(choice->kind, chosen ? SaveChoice::Kind::picked : SaveChoice::Kind::dismissed);
      QCOMPARE(choice->path, chosen ? u"/tmp/saved/report.pdf"_s : QString());
    }
  }

  void downloadHandoff_data() { screens_data(); }
  void downloadHandoff()
  {
    QFETCH(QString, language);
    Screen s(language);
    QVERIFY(s.open());
    WindowHandoff handoff(s.nav(), s.scope.read(languageProvider));

    // A program is opened only after a yes.
    for (const bool yes : {true, false}) {
      std::optional<bool> answer;
      auto ask = [&]() -> QCoro::Task<> {
        auto asking = handoff.confirmOpenProgram(u"setup.sh"_s);
        answer = co_await asking;
      };
      auto task = ask();
      QCOMPARE(s.nav().depth(), 2);
      QVERIFY(s.nav().top()->properties().value(u"message"_s).toString().contains(u"setup.sh"_s));
      if (yes)
        keep(s.settle(), u"kit-open-program-"_s + language);
      else
        QTest::qWait(200);
      s.nav().top()->close(yes ? QVariant(true) : QVariant());
      QTRY_VERIFY(answer.has_value());
      QCOMPARE(*answer, yes);
    }

    // The save dialog: a route with the suggested name over the desktop's file dialog, which
    // answers with a file, a refusal, or not at all (the route dismissed).
    for (const char* how : {"chosen", "rejected", "dismissed"}) {
      std::optional<SaveChoice> choice;
      auto save = [&]() -> QCoro::Task<> {
        auto asking = handoff.chooseSavePath(u"report.pdf"_s);
        choice = co_await asking;
      };
      auto task = save();
      QCOMPARE(s.nav().depth(), 2);
      QCOMPARE(s.nav().top()->content().toUrl(), saveDialogView());
      QCOMPARE(s.nav().top()->properties().value(u"fileName"_s).toString(), u"report.pdf"_s);
      QObject* dialog = nullptr;
      for (QObject* o : s.root->findChildren<QObject*>()) {
        if (o->metaObject()->indexOfSignal("chosen(QString)") >= 0)
          dialog = o;
      }
      QVERIFY(dialog);
      QCOMPARE(dialog->property("visible").toBool(), true);
      if (QByteArray(how) == "chosen") {
        keep(s.settle(), u"kit-save-dialog-"_s + language);
      } else
        QTest::qWait(200);
      QVERIFY(!choice);
      if (QByteArray(how) == "chosen")
        QMetaObject::invokeMethod(dialog, "chosen",
                                  Q_ARG(QString, u"file:///tmp/saved/r%C3%A9port.pdf"_s));
      else if (QByteArray(how) == "rejected")
        QMetaObject::invokeMethod(dialog, "rejected");
      else
        s.nav().top()->close();
      QTRY_VERIFY(choice.has_value());
      QCOMPARE(s.nav().depth(), 1);
      if (QByteArray(how) == "chosen") {
        QCOMPARE(choice->kind, SaveChoice::Kind::picked);
        QCOMPARE(choice->path, u"/tmp/saved/réport.pdf"_s);
      } else {
        QCOMPARE(choice->kind, SaveChoice::Kind::dismissed);
      }
    }
  }

  // The open dialog without a portal: a route over Qt's file dialog for several files,
  // pictures and videos only for the gallery, which answers with files, a refusal, or not at
  // all.
  void filePicker()
  {
    Screen s(u"en"_s);
    QVERIFY(s.open());
    WindowFilePicker picker(s.nav(), s.scope.read(languageProvider));
    for (const char* how : {"chosen", "rejected", "dismissed"}) {
      std::optional<std::optional<QList<QUrl>>> picked;
      auto pick = [&]() -> QCoro::Task<> {
        auto asking = picker.pickFiles(QByteArray(how) == "chosen");
        picked = co_await asking;
      };
      auto task = pick();
      QCOMPARE(s.nav().depth(), 2);
      QCOMPARE(s.nav().top()->content().toUrl(), openDialogView());
      QObject* dialog = nullptr;
      for (QObject* o : s.root->findChildren<QObject*>()) {
        if (o->metaObject()->indexOfSignal("chosen(QVariant)") >= 0)
          dialog = o;
      }
      QVERIFY(dialog);
      QCOMPARE(dialog->property("visible").toBool(), true);
      QCOMPARE(dialog->property("fileMode").toInt(), 1); // FileDialog.OpenFiles
      QCOMPARE(dialog->property("nameFilters").toStringList(),
               pickerFilters(QByteArray(how) == "chosen", SEn()));
      QTest::qWait(100);
      QVERIFY(!picked);
      const QVariant files = QVariantList{u"file:///tmp/a.png"_s, u"file:///tmp/b%20c.mp4"_s};
      if (QByteArray(how) == "chosen")
        QMetaObject::invokeMethod(dialog, "chosen", Q_ARG(QVariant, files));
      else if (QByteArray(how) == "rejected")
        QMetaObject::invokeMethod(dialog, "rejected");
      else
        s.nav().top()->close();
      QTRY_VERIFY(picked.has_value());
      QCOMPARE(s.nav().depth(), 1);
      if (QByteArray(how) == "chosen")
        QCOMPARE(*picked, (std::optional<QList<QUrl>>(
                              {QUrl(u"file:///tmp/a.png"_s), QUrl(u"file:///tmp/b c.mp4"_s)})));
      else
        QCOMPARE(*picked, std::nullopt);
    }
    QCOMPARE(WindowFilePicker::filesOf(QVariant(u""_s)), std::nullopt);
    QCOMPARE(WindowFilePicker::filesOf(QVariant(false)), std::nullopt);
  }

  // Where the desktop's file chooser runs, it chooses: in the pictures folder, with the
  // filter named in the window's language; no dialog of the window's own opens.
  void filePickerAsksThePortal()
  {
    Screen s(u"fa"_s);
    QVERIFY(s.open());
    test::FakePortal portal;
    QVERIFY(portal.start());
    portal.chooser.uris = {u"file:///tmp/a.png"_s};
    FileChooserPortal chooser(QDBusConnection::sessionBus(), portal.service);
    WindowFilePicker picker(s.nav(), s.scope.read(languageProvider), &chooser);
    std::optional<std::optional<QList<QUrl>>> picked;
    auto pick = [&]() -> QCoro::Task<> {
      auto asking = picker.pickFiles(true);
      picked = co_await asking;
    };
    auto task = pick();
    QTRY_VERIFY(picked.has_value());
    QCOMPARE(*picked, std::optional<QList<QUrl>>({QUrl(u"file:///tmp/a.png"_s)}));
    QCOMPARE(s.nav().depth(), 1);
    QCOMPARE(portal.chooser.options.value(u"multiple"_s).toBool(), true);
    QCOMPARE(portal.chooser.options.value(u"current_folder"_s).toByteArray(),
             dialogStartFolder(true).toUtf8() + '\0');
    QCOMPARE(portal.chooser.filters.first().name, u"عکس‌ها و ویدیوها"_s);
    // One picture: one file only.
    std::optional<std::optional<QUrl>> picture;
    auto pickOne = [&]() -> QCoro::Task<> {
      auto asking = picker.pickImageFile();
      picture = co_await asking;
    };
    auto one = pickOne();
    QTRY_VERIFY(picture.has_value());
    QCOMPARE(*picture, std::optional<QUrl>(QUrl(u"file:///tmp/a.png"_s)));
    QCOMPARE(portal.chooser.options.value(u"multiple"_s).toBool(), false);
    QCOMPARE(portal.chooser.filters.first().name, u"تصویرها"_s);
  }

  // Without a portal, the window's own dialog speaks the window's language while it is open
  // (Qt's own Persian texts and the Persian locale of its dates and sizes), starts in the
  // pictures folder and lists folders first; closed, the texts and the locale are as before.
  void ownDialogInPersian()
  {
    Screen s(u"fa"_s);
    QVERIFY(s.open());
    FileChooserPortal nobody(QDBusConnection::sessionBus(), u"org.quorel.test.Nobody"_s);
    WindowFilePicker picker(s.nav(), s.scope.read(languageProvider), &nobody);
    const QLocale before;
    std::optional<std::optional<QList<QUrl>>> picked;
    auto pick = [&]() -> QCoro::Task<> {
      auto asking = picker.pickFiles(true);
      picked = co_await asking;
    };
    auto task = pick();
    QTRY_COMPARE(s.nav().depth(), 2);
    QObject* dialog = nullptr;
    QTRY_VERIFY([&] {
      for (QObject* o : s.root->findChildren<QObject*>())
        if (o->metaObject()->indexOfSignal("chosen(QVariant)") >= 0)
          dialog = o;
      return dialog != nullptr;
    }());
    QCOMPARE(dialog->property("nameFilters").toStringList(), pickerFilters(true, SFa()));
    QCOMPARE(dialog->property("currentFolder").toUrl(),
             QUrl::fromLocalFile(dialogStartFolder(true)));
    QVERIFY(OwnFileDialogLanguage::speaksPersian());
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"انصراف"_s);
    QCOMPARE(QLocale().language(), QLocale::Persian);
    // Its list puts folders first.
    QObject* list = nullptr;
    QTRY_VERIFY((list = s.window.findChild<QObject*>(u"fileDialogListView"_s)));
    QTRY_VERIFY(list->property("model").value<QObject*>()->property("showDirsFirst").toBool());
    keep(s.settle(), u"kit-open-dialog-fa"_s);
    s.nav().top()->close();
    QTRY_VERIFY(picked.has_value());
    QVERIFY(!OwnFileDialogLanguage::speaksPersian());
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Cancel"_s);
    QCOMPARE(QLocale(), before);
  }

  void menuPicksRunTheirKey()
  {
    Screen s(u"en"_s);
    QVERIFY(s.open());
    s.call("menu", 100, 100);
    s.settle();
    // The second row of a menu opened at (100, 100) in a left-to-right window.
    QTest::mouseClick(&s.window, Qt::LeftButton, {}, QPoint(140, 100 + 6 + 34 + 17));
    QTRY_COMPARE(s.root->property("answer").toString(), u"copy"_s);
    QCOMPARE(s.nav().depth(), 1);
  }

  void compactCountForQml()
  {
    // QML's S.compactCount follows the window's language.
    QTemporaryDir dir;
    Scope scope;
    scope.override(sharedPrefsProvider,
                   std::make_unique<SharedPrefs>(PrefsStore::open(dir.filePath(u"p.json"_s))));
    Language& language = scope.read(languageProvider);
    SObject s(language);
    QCOMPARE(s.compactCount(1'260), u"۱.۳K"_s);
    scope.read(preferencesProvider).patch([](Preferences p) {
      p.language = u"en"_s;
      return p;
    });
    QCOMPARE(s.compactCount(2'500'000), u"2.5M"_s);
    QCOMPARE(s.compactCount(999), u"999"_s);
  }
  void qrCodeReadsBack_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");
    QTest::newRow("short") << u"hello"_s << 200;
    QTest::newRow("authenticator")
        << u"otpauth://totp/Quorel:sara?secret=JBSWY3DPEHPK3PXP&issuer=Quorel"_s << 200;
    QTest::newRow("persian") << u"سلام دنیا"_s << 160;
    QTest::newRow("long link") << (u"https://quorel.example/join/"_s + QString(300, u'x')) << 260;
    QTest::newRow("small") << u"otpauth://totp/a?secret=GEZDGNBV"_s << 90;
  }
  void qrCodeReadsBack()
  {
    QFETCH(QString, text);
    QFETCH(int, size);
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Quorel.Kit\n"
                      "Rectangle { color: \"#808080\"; width: 320; height: 320;"
                      " property alias code: qr;"
                      " QrCode { id: qr; x: 10; y: 10 } }",
                      QUrl(u"qrc:/qr_test.qml"_s));
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    auto* root = qobject_cast<QQuickItem*>(object.get());
    auto* code = root->property("code").value<QQuickItem*>();
    QVERIFY(code);
    QCOMPARE(code->property("modules").toInt(), 0); // no text, no symbol
    code->setProperty("size", size);
    code->setProperty("text", text);
    QCOMPARE(code->width(), qreal(size)); // the implicit size follows `size`
    QVERIFY(code->property("modules").toInt() >= 21);

    QQuickWindow window;
    window.resize(320, 320);
    root->setParentItem(window.contentItem());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QImage shot = window.grabWindow();
    QCOMPARE(test::readQr(shot), QStringList{text});

    // A new text draws the new symbol; none draws a white square that reads as nothing.
    code->setProperty("text", u"second"_s);
    QTRY_COMPARE(test::readQr(window.grabWindow()), QStringList{u"second"_s});
    code->setProperty("text", QString());
    QCOMPARE(code->property("modules").toInt(), 0);
    shot = window.grabWindow();
    QVERIFY(test::readQr(shot).isEmpty());
    QCOMPARE(shot.pixelColor(10 + size / 2, 10 + size / 2), QColor(Qt::white));
    root->setParentItem(nullptr);
  }
};

QTEST_MAIN(TestKitViews)
#include "tst_kit_views.moc"
