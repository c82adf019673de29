// kill -9 while sending messages with files, then a restart.
//
// quorel-kill-host (the real repository in a child process) writes three messages with a
// 20 KB file each (uploaded in 4 KB chunks) into room 7 of the loopback server; the test kills
// it with SIGKILL at one point of one message (QUOREL_KILL_SEED picks the message): right as it
// starts writing it (before its row commits), when its upload is created (after the row, before
// any post), when its first or third chunk arrives (the server keeps the chunk; the reply is
// lost), when its post arrives (the server stores it; the reply is never written). Then the
// host starts again on the same cache. Afterwards: the cache opened without repair; every
// message whose row was committed is on the server exactly once, always posted with one client
// id; an interrupted upload went on from the server's offset; no file is left in the outbox
// folder that no row refers to.

#include "await.h"
#include "store/app_db.h"
#include "store/db_internal.h"
#include "support/worlds/chat_world.h"
#include "support/worlds/upload_world.h"
#include "test_server.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

QString hostPath()
{
  return QCoreApplication::applicationDirPath() + u"/quorel-kill-host"_s;
}

/// `PRAGMA integrity_check` of the cache file: "ok" when it is sound.
QString integrity(const QString& path)
{
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
      SQLITE_OK) {
    sqlite3_close(db);
    return u"cannot open"_s;
  }
  sqlite3_stmt* stmt = nullptr;
  QString out;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW)
    out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return out;
}

struct Rows
{
  QSet<QString> committed; // client ids of every row of ours, local or stored
  QSet<QString> local;
};

Rows readRows(const QString& folder)
{
  Rows out;
  {
    db::AppDb db(u"account"_s, folder);
    for (const db::Message& m : await(db.messages().select({u"\"author_id\" = 1"_s, {}}))) {
      out.committed.insert(m.clientMsgId);
      if (m.seq < 0)
        out.local.insert(m.clientMsgId);
    }
  }
  db::detail::waitForAbandonedWorkers(10'000);
  return out;
}

} // namespace

class TestKill : public QObject
{
  Q_OBJECT

private slots:
  void restartAfterKill_data()
  {
    QTest::addColumn<QString>("point");
    QTest::addColumn<int>("chunk"); // for "chunk": which PATCH of the message's upload
    QTest::newRow("before the row commits") << u"writing"_s << 0;
    QTest::newRow("between the row and the post") << u"upload"_s << 0;
    QTest::newRow("during the first chunk") << u"chunk"_s << 1;
    QTest::newRow("during the third chunk") << u"chunk"_s << 3;
    QTest::newRow("between the post and the reply") << u"post"_s << 0;
  }

  void restartAfterKill()
  {
    QFETCH(QString, point);
    QFETCH(int, chunk);
    bool ok = false;
    const int seed = qEnvironmentVariableIntValue("QUOREL_KILL_SEED", &ok);
    const int target = ok ? 1 + seed % 3 : 2; // the message killed at
    const QString fileName = u"k%1.bin"_s.arg(target);

    QTemporaryDir dir;
    TestServer server;
    QVERIFY(server.listen());
    ChatWorld world(server, 1);
    world.addRoom({{"id", 7}, {"type", "group"}});
    world.addSilentMessages(7, 2);
    UploadWorld uploads(server);
    uploads.chunk = 4096;
    const QString base = server.baseUrl().toString(QUrl::StripTrailingSlash);

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bool killed = false;
    const auto kill = [&] {
      if (!killed) {
        killed = true;
        child.kill(); // SIGKILL
      }
    };
    int patches = 0;
    connect(&server, &TestServer::requestReceived, this, [&](const TestRequest& r) {
      if (point == u"upload" && r.method == "POST" && r.path == u"/api/v1/uploads" &&
          r.jsonObject().value("name").toString() == fileName)
        kill();
      if (point == u"chunk" && r.method == "PATCH" && r.path.startsWith(u"/api/v1/uploads/"_s)) {
        const QString id = r.path.section(u'/', -1);
        if (uploads.uploads().value(id).created.value("name").toString() == fileName &&
            ++patches == chunk)
          kill();
      }
      if (point == u"post" && r.method == "POST" && r.path == u"/api/v1/rooms/7/messages" &&
          r.jsonObject().value("body").toString() == u"k#%1"_s.arg(target))
        kill();
    });
    connect(&child, &QProcess::readyReadStandardOutput, this, [&] {
      while (child.canReadLine()) {
        const QString line = QString::fromUtf8(child.readLine()).trimmed();
        if (point == u"writing" && line == u"writing %1"_s.arg(target))
          kill();
      }
    });

    child.start(hostPath(), {dir.path(), base, u"send"_s, u"3"_s});
    QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
    QVERIFY(server.waitUntil([&] { return child.state() == QProcess::NotRunning; }, 30'000));
    QVERIFY2(killed, "the host finished before the kill point");
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    // The cache right after the kill.
    const QString dbFile = dir.path() + u"/account.sqlite"_s;
    QCOMPARE(integrity(dbFile), u"ok"_s);
    const Rows before = readRows(dir.path());
    QHash<QString, qint64> heldAtRestart;
    const auto held = uploads.uploads();
    for (auto it = held.cbegin(); it != held.cend(); ++it)
      heldAtRestart.insert(it.key(), it.value().received);
    const qsizetype requestsBefore = server.requests().size();

    // The restart.
    child.start(hostPath(), {dir.path(), base, u"resume"_s});
    QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
    QVERIFY(server.waitUntil([&] { return child.state() == QProcess::NotRunning; }, 40'000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(integrity(dbFile), u"ok"_s);

    // Every committed message once on the server.
    QHash<QString, int> onServer;
    QHash<QString, int> bodies;
    for (const QJsonObject& m : world.messages(7)) {
      ++onServer[m.value("client_msg_id").toString()];
      ++bodies[m.value("body").toString()];
    }
    for (const QString& id : std::as_const(before.committed))
      QVERIFY2(onServer.value(id) == 1,
               qPrintable(u"%1 is on the server %2 times"_s.arg(id).arg(onServer.value(id))));
    for (auto it = bodies.cbegin(); it != bodies.cend(); ++it)
      QVERIFY2(it.value() == 1, qPrintable(u"%1 stored %2 times"_s.arg(it.key()).arg(it.value())));
    // One client id per message, over both runs.
    QHash<QString, QSet<QString>> idsOf;
    for (const TestRequest& r : server.requestsTo("POST", u"/api/v1/rooms/7/messages"_s))
      idsOf[r.jsonObject().value("body").toString()].insert(
          r.jsonObject().value("client_msg_id").toString());
    for (auto it = idsOf.cbegin(); it != idsOf.cend(); ++it)
      QVERIFY2(it.value().size() == 1,
               qPrintable(u"%1 went with several client ids"_s.arg(it.key())));

    // An interrupted upload went on from the server's offset, not from the start.
    const QList<TestRequest> all = server.requests();
    QSet<QString> resumed;
    for (qsizetype i = requestsBefore; i < all.size(); ++i) {
      const TestRequest& r = all.at(i);
      if (r.method != "PATCH" || !r.path.startsWith(u"/api/v1/uploads/"_s))
        continue;
      const QString id = r.path.section(u'/', -1);
      if (!heldAtRestart.contains(id) || resumed.contains(id))
        continue;
      resumed.insert(id);
      QCOMPARE(r.header("Upload-Offset").toLongLong(), heldAtRestart.value(id));
    }
    int created = 0;
    for (const TestRequest& r : server.requestsTo("POST", u"/api/v1/uploads"_s))
      created += r.jsonObject().value("name").toString() == fileName ? 1 : 0;
    if (point == u"chunk")
      QCOMPARE(created, 1); // the upload of the first run was taken up again

    // Nothing left behind: no local rows, no kept files without a row.
    const Rows after = readRows(dir.path());
    QVERIFY2(after.local.isEmpty(), qPrintable(QStringList(after.local.values()).join(u", ")));
    QStringList leftovers;
    for (const QFileInfo& f : QDir(dir.path()).entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
      if (!f.fileName().startsWith(u"account.sqlite"_s))
        leftovers.append(f.fileName());
    }
    const QDir outbox(dir.path() + u"/outbox-account"_s);
    for (const QString& name : outbox.entryList(QDir::Files))
      leftovers.append(u"outbox-account/"_s + name);
    QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(u", ")));
  }
};

QTEST_GUILESS_MAIN(TestKill)
#include "tst_kill.moc"
