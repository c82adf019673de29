// The real main window, offscreen, signed in to the loopback server's demo workspace: links
// handed over by the host open a person's chat, the profile of someone who takes no messages,
// the resolve page's "Not found", and the missing page of an address the server does not know;
// a file shared into a later start goes to the chat picked in the "Forward to" panel.

#include "account/session_notifier.h"
#include "account/stored_session.h"
#include "await.h"
#include "base/method_channel.h"
#include "base/prefs_store.h"
#include "demo_workspace.h"
#include "features/chatpicker/qml/chat_picker_model.h"
#include "features/resolve/qml/missing_page_model.h"
#include "features/resolve/qml/resolve_model.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "main_window.h"
#include "platform/secure_store.h"
#include "shell/qml/app_main.h"
#include "test_server.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

class TestLinksEndToEnd : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase()
  {
    QStandardPaths::setTestModeEnabled(true);
    initApplication();
  }

  void linksFromOutside()
  {
    TestServer server;
    QVERIFY(server.listen());
    installDemoWorkspace(server);
    const QString address = server.baseUrl().toString(QUrl::StripTrailingSlash);

    QTemporaryDir dir;
    auto prefs = PrefsStore::open(dir.filePath(u"p.json"_s));
    prefs->set(u"language"_s, u"en"_s);
    const QString service = u"Quorel links e2e %1"_s.arg(QCoreApplication::applicationPid());
    {
      auto shown = showMainWindow(prefs, service);
      QVERIFY(shown);
      AppWindow& app = *shown;
      QQuickWindow* window = app.window();
      Router& router = app.scope().read(routerProvider);
      QTRY_COMPARE(router.location(), u"/login"_s);

      SessionNotifier& session = app.scope().read(sessionProvider);
      await(session.login(await(session.probe(address)), u"demo"_s, demoPassword()));
      QTRY_COMPARE(router.location(), u"/"_s);

      MethodChannel& links = app.scope().read(methodChannelsProvider).channel(channel_names::links);
      // A person who takes messages: the direct chat.
      links.send(u"link"_s, u"quorel://resolve?domain=@sara_rad"_s);
      QTRY_COMPARE(router.location(), u"/rooms/2"_s);
      // One who takes none: the profile, at the address the server's answer taught.
      links.send(u"link"_s, u"quorel://resolve?domain=kian_moradi"_s);
      QTRY_COMPARE(router.location(), u"/kian_moradi"_s);
      // A name nobody has: the resolve page says so.
      links.send(u"link"_s, u"quorel://resolve?domain=nobody_here"_s);
      QTRY_COMPARE(router.location(), u"/resolve/nobody_here"_s);
      QTRY_VERIFY(window->findChild<ResolveModel*>() &&
                  window->findChild<ResolveModel*>()->failed());
      // An address the router cannot place: the missing page asks the server, 404.
      router.go(u"/nobody"_s);
      QTRY_VERIFY(window->findChild<MissingPageModel*>());
      auto* missing = window->findChild<MissingPageModel*>();
      QTRY_VERIFY(!missing->busy());
      QVERIFY(missing->notFound());
      QCOMPARE(missing->name(), u"nobody"_s);

      // A file shared into a later start: the "Forward to" panel, Sara's chat ticked, Send.
      QFile file(dir.filePath(u"plan.txt"_s));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("the plan");
      file.close();
      links.send(u"share"_s, QStringList{file.fileName()});
      QTRY_VERIFY(window->findChild<ChatPickerModel*>());
      auto* chats = window->findChild<ChatPickerModel*>();
      QTRY_VERIFY(chats->rowCount() >= 2);
      chats->toggle(2);
      auto* send = window->findChild<QQuickItem*>(u"send"_s);
      QVERIFY(send && send->isEnabled());
      QVERIFY(QMetaObject::invokeMethod(send, "clicked"));
      QTRY_COMPARE(app.scope().read(toastsProvider).message(), u"Sent"_s);
      const QList<TestRequest> posts = server.requestsTo("POST", u"/api/v1/rooms/2/messages"_s);
      QCOMPARE(posts.size(), 1);
      QCOMPARE(posts.first().jsonObject().value("attachment_ids").toArray().size(), 1);
    }
    SecureStore store(prefs, service);
    try {
      await(store.remove(storedSessionKey()));
    } catch (...) {
    }
  }
};

QTEST_MAIN(TestLinksEndToEnd)
#include "tst_links_e2e.moc"
