// The outbox across a lost session: messages written in a room while the server is away, or
// while it no longer takes the window's session, reach it in the order they were written once
// the user has signed in again; none of them ends failed on the way.

#include "await.h"
#include "chat/repository_provider.h"
#include "support/signed_in_window.h"

#include <QStandardPaths>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kRoom = 7;

/// A window signed in with the token "a1" on a server that keeps its own set of tokens: a
/// restart of the server forgets them all (requests and the link are refused with 401, and so
/// is the refresh), and a sign-in by password hands out new ones.
struct Window : SignedInWindow
{
  static constexpr qint64 kMe = 42;

  Window()
      : SignedInWindow({.signedIn = true, .me = kMe})
  {
    tokens->insert(u"a1"_s);
    world.setAuthorizer(
        [t = tokens](const QByteArray& token) { return t->contains(QString::fromLatin1(token)); });
    world.addRoom({{"id", kRoom}, {"type", "group"}, {"name", "Team"}});
    server.replyJson("GET", "/api/v1/me", 200,
                     QJsonObject{{"id", kMe}, {"username", "sara"}, {"display_name", "Sara"}});
    server.replyJson("GET", "/api/v1/server/info", 200,
                     QJsonObject{{"name", "Test"}, {"version", "1"}, {"features", QJsonObject{}}});
    server.route("POST", u"/api/v1/auth/refresh"_s, [](const TestRequest&) {
      return TestResponse::error(401, u"invalid_refresh_token"_s, u"Unknown refresh token"_s);
    });
    server.route("POST", u"/api/v1/auth/login"_s, [t = tokens](const TestRequest&) {
      t->insert(u"a2"_s);
      return TestResponse::json(
          200, QJsonObject{{"access_token", "a2"},
                           {"refresh_token", "r2"},
                           {"expires_in", 3600},
                           {"user", QJsonObject{{"id", kMe}, {"display_name", "Sara"}}}});
    });
  }

  SessionNotifier& session() { return scope.read(sessionProvider); }
  /// The bodies of the room's messages on the server, in the order it took them.
  QStringList onServer() const
  {
    QStringList bodies;
    for (const QJsonObject& m : world.messages(kRoom))
      bodies << m.value("body").toString();
    return bodies;
  }
  /// The local rows still waiting or failed, with their states.
  QList<db::Message> locals()
  {
    QList<db::Message> out;
    if (ChatRepository* r = repo())
      for (const db::Message& m : await(r->db().messages().select(db::Query{u"\"seq\" < 0"_s})))
        out << m;
    return out;
  }
  QString localStates()
  {
    QStringList states;
    for (const db::Message& m : locals())
      states << m.body + u'=' + QString::number(m.state);
    return states.join(u", "_s);
  }
  /// Posts of new messages go unanswered (the server is away) until the returned route goes.
  int away()
  {
    return server.reply("POST", u"/api/v1/rooms/<id>/messages"_s,
                        TestResponse::json(200, QJsonObject{}).cutOff(0));
  }
  /// The server came back knowing none of the tokens it gave.
  void restarted()
  {
    tokens->clear();
    server.dropWebSockets();
  }
  void signInAgain()
  {
    SessionNotifier& s = session();
    await(s.login(await(s.probe(base())), u"sara"_s, u"secret"_s));
  }

  std::shared_ptr<QSet<QString>> tokens = std::make_shared<QSet<QString>>();
};

} // namespace

class TestOutboxSession : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void deliveredInOrderAcrossALostSession_data()
  {
    QTest::addColumn<QString>("lost");
    // The server went away while the messages were written, and came back not taking the
    // session: the next post of the outbox is the first to hear it, or the realtime link is.
    QTest::newRow("written while away, a post hears of the refusal") << u"away, post"_s;
    QTest::newRow("written while away, the link hears of the refusal") << u"away, link"_s;
    // The server was there but no longer took the session: the first message's own post is
    // refused with 401, the refresh too, and the window is signed out.
    QTest::newRow("written while the session is refused") << u"refused"_s;
  }
  void deliveredInOrderAcrossALostSession()
  {
    QFETCH(QString, lost);
    Window w;
    ChatRepository* repo = w.repo();
    QVERIFY(repo);
    QVERIFY(w.waitUntil([&] { return repo->handledJobs() >= 1; }));
    QVERIFY(w.waitUntil([&] { return await(repo->db().room(kRoom)).has_value(); }));

    if (lost.startsWith(u"away")) {
      const int offline = w.away();
      await(repo->send(kRoom, u"offline 1"_s, u"Sara"_s));
      await(repo->send(kRoom, u"offline 2"_s, u"Sara"_s));
      QCOMPARE(w.locals().size(), 2);
      w.server.removeRoute(offline);
      w.restarted();
      if (lost.endsWith(u"post"))
        w.clock->advance(ChatRepository::flushIntervalMs);
    } else {
      w.restarted();
      launchAndForget(repo->send(kRoom, u"offline 1"_s, u"Sara"_s));
      launchAndForget(repo->send(kRoom, u"offline 2"_s, u"Sara"_s));
    }
    // The window is signed out, saying the session ended; nothing reached the server, and
    // nothing was marked failed.
    // (The lost link comes back after its back-off, on the window's clock.)
    QVERIFY(w.waitUntil(
        [&] {
          w.clock->advance(1000);
          return !w.session().signedIn();
        },
        10'000));
    QCOMPARE(w.session().endReason(), SessionNotifier::EndReason::Refused);
    QVERIFY(w.onServer().isEmpty());

    w.signInAgain();
    ChatRepository* again = nullptr;
    QVERIFY(w.waitUntil([&] { return (again = w.repo()) != nullptr; }));
    QVERIFY2(w.waitUntil([&] { return w.onServer().size() == 2; }, 10'000),
             qPrintable(w.onServer().join(u", "_s) + u" on the server, local states "_s +
                        w.localStates()));
    QCOMPARE(w.onServer(), (QStringList{u"offline 1"_s, u"offline 2"_s}));
    QVERIFY(w.waitUntil([&] { return w.locals().isEmpty(); }));
  }

private:
  /// Starts a task and lets it run on its own (its failure is of no interest here).
  static void launchAndForget(QCoro::Task<QString> task)
  {
    [](QCoro::Task<QString> t) -> QCoro::Task<> {
      try {
        co_await std::move(t);
      } catch (...) {
      }
    }(std::move(task));
  }
};

QTEST_MAIN(TestOutboxSession)
#include "tst_outbox_session.moc"
