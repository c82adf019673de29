// The resolve page and the missing page on screen, in English and Persian: a name the server
// does not know, a missing page's 404 and another failure; the "Forward to" panel and the
// new-message banner.

#include "await.h"
#include "base/qml_scope.h"
#include "features/chatpicker/qml/chat_picker_model.h"
#include "features/notifications/qml/message_notifier.h"
#include "shell/qml/app_main.h"
#include "support/signed_in_window.h"
#include "ui/view_shots.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

/// One page of `qml` (a Quorel.Features.Resolve or ChatPicker page) in `w`'s scope, shot once
/// `ready`.
QImage shoot(SignedInWindow& w, const QByteArray& qml, const std::function<bool(QObject*)>& ready,
             QSize size = {420, 360})
{
  // Declared first so that it is destroyed last: the component and the object made from it need a
  // living engine.
  QQmlEngine engine;
  attachScope(&engine, &w.scope);
  engine.addImportPath(u"qrc:/"_s);
  QQmlComponent component(&engine);
  component.setData("import QtQuick\nimport Quorel.Features.Resolve\n"
                    "import Quorel.Features.ChatPicker\nimport Quorel.Features.Notifications\n" +
                        qml,
                    QUrl());
  std::unique_ptr<QObject> object(component.create());
  // A null object casts to null, so the one check below covers a component that failed to compile
  // as well as a root that is not an Item.
  auto* item = qobject_cast<QQuickItem*>(object.get());
  if (!item) {
    qWarning().noquote() << component.errorString();
    return {};
  }
  QQuickWindow window;
  window.resize(size);
  // This sets the visual parent alone; `object` still owns the item.
  item->setParentItem(window.contentItem());
  item->setSize(QSizeF(size));
  window.show();
  // Exposure comes first because an unexposed window has nothing rendered to grab. A timeout in
  // either wait gives a null image, which the callers turn into a test failure.
  if (!QTest::qWaitForWindowExposed(&window) || !w.waitUntil([&] { return ready(object.get()); }))
    return {};
  // `ready` looks at properties, not pixels, so the scene gets a moment to catch up before it is
  // grabbed.
  QTest::qWait(50);
  QImage image = window.grabWindow();
  // The item leaves the window and is destroyed while window and engine are both still alive.
  item->setParentItem(nullptr);
  object.reset();
  return image;
}

} // namespace

// The checks prove that the pages load, reach the awaited state and can be grabbed; how they look
// is left to the kept images.
class TestResolveViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase()
  {
    QStandardPaths::setTestModeEnabled(true);
    initApplication();
  }

  // The picker and banner tests reuse these two rows through their own data functions.
  void pages_data()
  {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << u"en"_s;
    QTest::newRow("fa") << u"fa"_s;
  }

  void pages()
  {
    QFETCH(QString, language);
    SignedInWindow w({.language = language, .openers = true});
    // This route is a pattern and so answers for "nobody_here"; the page routes below name their
    // page, one giving 404 and the other 503.
    w.server.reply("GET", "/api/v1/resolve/<name>",
                   TestResponse::error(404, u"not_found"_s, u"No such name"_s));
    w.server.reply("GET", "/api/v1/pages/nobody",
                   TestResponse::error(404, u"not_found"_s, u"No such page"_s));
    w.server.reply("GET", "/api/v1/pages/later", TestResponse::error(503, u"busy"_s, u"Busy"_s));
    QList<QImage> shots;
    shots << shoot(w, "ResolveScreen { args: ({ name: \"nobody_here\" }) }", [](QObject* page) {
      return page->property("resolve").value<QObject*>()->property("failed").toBool();
    });
    // Waits for the request to end, whatever its outcome, so the same condition serves the 404
    // here and the 503 below.
    shots << shoot(w, "MissingPage { name: \"nobody\" }", [](QObject* page) {
      return !page->property("missing").value<QObject*>()->property("busy").toBool();
    });
    shots << shoot(w, "MissingPage { name: \"later\" }", [](QObject* page) {
      return !page->property("missing").value<QObject*>()->property("busy").toBool();
    });
    // QVERIFY returns from a void function and so cannot stand in shoot(), which reports trouble
    // as a null image instead.
    for (const QImage& shot : shots)
      QVERIFY(!shot.isNull());
    keepSheet(shots, 3, u"resolve-pages-"_s + language);
  }

  void chatPicker_data() { pages_data(); }

  void chatPicker()
  {
    QFETCH(QString, language);
    SignedInWindow w({.language = language, .openers = true});
    // The account's chats, as the repository stores them.
    w.world.addRoom({{"id", 3}, {"name", "Team"}});
    w.world.addRoom(
        {{"id", 4}, {"type", "dm"}, {"name", ""}, {"peer_id", 5}, {"peer_name", u"مریم احمدی"_s}});
    w.world.addRoom({{"id", 5}, {"type", "channel"}, {"name", "Release notes"}});
    ChatRepository* repo = w.repo();
    // Room 5 was added last; the panel is opened once its row can be read from the local database.
    QVERIFY(w.waitUntil([&] { return await(repo->db().room(5)).has_value(); }));
    const QImage shot = shoot(w,
                              language == u"fa" ? "ChatPickerPanel { LayoutMirroring.enabled: "
                                                  "true; LayoutMirroring.childrenInherit: true }"
                                                : "ChatPickerPanel {}",
                              [&](QObject* panel) {
                                // The condition also does the selecting. It may be polled
                                // repeatedly and toggle() flips a choice, so the count guards it:
                                // with 0 selected it picks 5 and then 4, and a later poll finds a
                                // selection and leaves it alone.
                                auto* chats = panel->property("chats").value<ChatPickerModel*>();
                                if (chats->rowCount() < 3)
                                  return false;
                                if (chats->selectedCount() == 0) {
                                  chats->toggle(5);
                                  chats->toggle(4);
                                }
                                return true;
                              },
                              {420, 520});
    QVERIFY(!shot.isNull());
    keepScreenshot(shot, u"chat-picker-"_s + language);
  }

  void messageBanner_data() { pages_data(); }

  void messageBanner()
  {
    QFETCH(QString, language);
    SignedInWindow w({.language = language, .openers = true});
    MessageNotifier& notifier = w.scope.read(messageNotifierProvider);
    QList<QImage> shots;
    // The order matters below: shots[0] is the 900 wide one, shots[1] the 420 wide one. The banner
    // is raised again for each size because shoot() builds a new scene every time.
    for (const QSize size : {QSize(900, 160), QSize(420, 160)}) {
      notifier.showBanner(
          7, u"Sara"_s,
          language == u"fa" ? u"سلام! امروز عصر وقت داری؟ درباره طرح جدید حرف بزنیم  (+2)"_s
                            : u"Are you around this evening? Let's talk about the new plan  (+2)"_s,
          QString());
      // shoot() resizes the root item, so the banner sits inside a plain Item and is not stretched
      // itself.
      shots << shoot(
          w,
          language == u"fa" ? "Item { LayoutMirroring.enabled: true; "
                              "LayoutMirroring.childrenInherit: true; MessageBanner {} }"
                            : "Item { MessageBanner {} }",
          [](QObject*) { return true; }, size);
    }
    for (const QImage& shot : shots)
      QVERIFY(!shot.isNull());
    keepScreenshot(shots[0], u"message-banner-wide-"_s + language);
    keepScreenshot(shots[1], u"message-banner-narrow-"_s + language);
  }
};

QTEST_MAIN(TestResolveViews)
#include "tst_resolve_views.moc"
