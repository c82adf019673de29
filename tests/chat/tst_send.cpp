// Sending, the outbox and resumable uploads against the loopback server.

#include "await.h"
#include "chat/sealed_bodies.h"
#include "repo_fixture.h"
#include "store/db_internal.h"
#include "support/worlds/upload_world.h"

#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

// faults_data() has a column holding a list of these values, and test columns need types known to
// Qt's meta-type system. The macro specialises a Qt template, so it has to stand outside the
// namespaces.
Q_DECLARE_METATYPE(quorel::test::UploadWorld::Fault)

namespace {

// Many request paths below spell this room out as "/api/v1/rooms/7/messages", so changing the
// number here means changing those strings too.
constexpr qint64 kRoom = 7;
constexpr qint64 MiB = 1024 * 1024;

// The outcome of a task started by launch(), shared by the test and the coroutine that runs it.
// `error` is filled in before `done` turns true, so whoever has seen `done` can read `error`.
struct Running
{
  bool done = false;
  std::exception_ptr error;
};

/// Starts a task without waiting for it.
template <typename T> std::shared_ptr<Running> launch(QCoro::Task<T> task)
{
  // The state is held by shared pointer because either side may outlive the other: a test can
  // return while its task is still suspended, as disposalDuringABackOff() does.
  auto state = std::make_shared<Running>();
  // The lambda captures nothing on purpose. It is a temporary that dies at the end of this
  // statement, while the coroutine goes on. Parameters are moved into the coroutine frame and
  // survive, whereas captures would dangle at the first resume.
  [](QCoro::Task<T> t, std::shared_ptr<Running> s) -> QCoro::Task<> {
    try {
      co_await std::move(t);
    } catch (...) {
      s->error = std::current_exception();
    }
    // Reached on success and after an exception alike, so waiting for `done` does not hang on a
    // task that threw.
    s->done = true;
  }(std::move(task), state);
  return state;
}

/// A sending rig: room 7 on the server and in the cache, the repository not started (no
/// timers, no link), the request log empty.
struct SendRig : RepoRig
{
  // `server` belongs to the base, which is fully built before this member is initialised from it.
  // The log is cleared last, because refreshRoom() makes requests of its own that would upset
  // tests counting from zero.
  SendRig()
      : uploads(server)
  {
    world.addRoom({{"id", kRoom}});
    await(repo->refreshRoom(kRoom));
    server.clearRequests();
  }

  /// Runs `task` to its end, waiting out every back-off on the fake clock; the waits made.
  template <typename T> QList<qint64> drive(QCoro::Task<T> task)
  {
    // The loop alternates between letting the task run until it ends or pauses, and moving the
    // fake clock to the next timer. Two server errors in a row thus return {1000, 2000} without
    // three real seconds going by.
    QList<qint64> waits;
    const std::shared_ptr<Running> run = launch(std::move(task));
    while (!run->done) {
      // The limit turns a task that neither ends nor pauses into a warning and a short list of
      // waits, instead of a test that hangs.
      if (!waitUntil([&] { return run->done || repo->pausedUploads() > 0; }, 10'000)) {
        qWarning("the task neither ended nor waited");
        return waits;
      }
      if (!run->done) {
        // The wait has to be read before the clock moves, since advancing fires this timer and the
        // next reading would concern another one.
        const qint64 ms = clock.msUntilNextTimer();
        waits.append(ms);
        clock.advance(ms);
      }
    }
    // An exception from the task surfaces here, in the test that called drive(), just as it would
    // from await().
    if (run->error)
      std::rethrow_exception(run->error);
    return waits;
  }

  // Reads the cache anew on each call. A message leaves this list when it is delivered or
  // discarded, so an empty list is how the tests see that the outbox is done.
  QList<db::Message> locals()
  {
    QList<db::Message> out;
    for (const db::Message& m : messages(kRoom)) {
      if (m.isLocal())
        out.append(m);
    }
    return out;
  }

  /// Server messages of room 7 with that body.
  int onServer(const QString& body)
  {
    // Adds one for each match, so a test that expects 1 checks both that the message arrived and
    // that it did not arrive twice.
    int n = 0;
    for (const QJsonObject& m : world.messages(kRoom))
      n += m.value("body").toString() == body;
    return n;
  }

  // Writes a file whose byte at position p is p * 31 % 251. That pattern repeats every 251 bytes,
  // which does not divide 1 MiB: byte 0 is 0 and byte 1048576 is 101. A chunk stored at the wrong
  // offset therefore shows up when contents are compared. Size 0 still creates the file, empty.
  QString file(const QString& name, qint64 size)
  {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QByteArray block(64 * 1024, Qt::Uninitialized);
    for (qint64 done = 0; done < size; done += block.size()) {
      for (qsizetype i = 0; i < block.size(); ++i)
        block[i] = char((done + i) * 31 % 251);
      // The last block is cut to what is left: for 3000 bytes the only write is 3000 of the 65536
      // prepared.
      f.write(block.constData(), std::min<qint64>(block.size(), size - done));
    }
    return path;
  }

  // Serves as the expected value for what the server received, and for reading back copies in the
  // outbox folder.
  static QByteArray contents(const QString& path)
  {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }

  // The offsets of all uploads in one list, in the order of the request log. A "0" after larger
  // numbers marks the start of the next file, as progressRisesPerFile() relies on.
  QList<QByteArray> patchOffsets() const
  {
    QList<QByteArray> out;
    for (const TestRequest& r : server.requests()) {
      if (r.method == "PATCH")
        out.append(r.header("Upload-Offset"));
    }
    return out;
  }

  /// The bodies of room 7 on the server, in the server's order.
  QStringList serverOrder()
  {
    QStringList out;
    for (const QJsonObject& m : world.messages(kRoom))
      out.append(m.value("body").toString());
    return out;
  }

  /// The client ids of every message post to room 7, in the order they arrived.
  QStringList postedIds() const
  {
    // Taken from the request log, so posts that were refused or got no answer count as well.
    // serverOrder() in contrast lists only what the server accepted. The difference between the
    // two tells a retry from a delivery.
    QStringList out;
    for (const TestRequest& r : server.requestsTo("POST", u"/api/v1/rooms/7/messages"_s))
      out.append(r.jsonObject().value("client_msg_id").toString());
    return out;
  }

  // Finds a message still in the outbox by its text, which is why the tests give their messages
  // distinct bodies. It yields nothing once the server's row has taken over.
  std::optional<db::Message> local(const QString& body)
  {
    for (const db::Message& m : locals()) {
      if (m.body == body)
        return m;
    }
    return std::nullopt;
  }

  // Plays the server's side of resumable uploads. Tests queue entries in its `faults` to make
  // chunk requests go wrong in order, and read the received bytes back from it.
  UploadWorld uploads;
};

// Describes a file by path alone, without bytes, so its content has to be read from disk when it
// is sent. The name the server sees is the last part of the path.
Upload onDisk(const QString& path, const QString& mime = u"application/octet-stream"_s)
{
  return Upload{.name = QFileInfo(path).fileName(), .path = path, .mime = mime};
}

} // namespace

class TestSend : public QObject
{
  Q_OBJECT

private slots:
  // Qt Test runs this after each test function and each data row, so database workers left behind
  // by one case are finished before the next case begins.
  void cleanup() { QVERIFY(db::detail::waitForAbandonedWorkers(10'000)); }

  void sendStoresTheServerRowInPlaceOfTheLocalOne()
  {
    SendRig rig;
    QList<db::Message> seen;
    // The watch is connected before the send because the waiting row is short-lived. Once send()
    // has returned, the cache holds only the server's row, and the state in between could no
    // longer be seen.
    auto watch = rig.db().watchMessages(kRoom, 10);
    QObject::connect(watch.get(), &db::WatchBase::changed, [&] {
      for (const db::Message& m : watch->value())
        seen.append(m);
    });
    await(rig.repo->send(kRoom, u"hello"_s, u"Me"_s, {.parentSeq = 3}));
    QVERIFY(rig.locals().isEmpty());
    QCOMPARE(rig.onServer(u"hello"_s), 1);
    const TestRequest post = rig.server.requestsTo("POST", u"/api/v1/rooms/7/messages"_s).first();
    // Compared as raw text, since a parsed QJsonObject forgets the order of its keys. The client
    // id must come first, directly followed by the body.
    QCOMPARE(post.body.left(post.body.indexOf("\"body\"")),
             QByteArray(R"({"client_msg_id":")") +
                 post.jsonObject().value("client_msg_id").toString().toUtf8() + "\",");
    QCOMPARE(post.jsonObject().value("parent_seq").toInteger(), 3);
    QVERIFY(!post.jsonObject().contains("attachment_ids"));
    QVERIFY(!post.jsonObject().contains("no_link_preview"));
    // 36 characters is the length of a UUID written with its hyphens.
    QCOMPARE(post.jsonObject().value("client_msg_id").toString().size(), 36);
    // The local row showed first, waiting, with a negative seq.
    QVERIFY(std::any_of(seen.cbegin(), seen.cend(),
                        [](const db::Message& m) { return m.seq < 0 && m.state == 1; }));
    const QList<db::Message> rows = rig.messages(kRoom);
    // One row, not two: the server's message took the place of the local one instead of being
    // stored next to it.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().state, 0);

    await(rig.repo->send(kRoom, u"quiet"_s, u"Me"_s, {.noLinkPreview = true}));
    const TestRequest quiet = rig.server.requestsTo("POST", u"/api/v1/rooms/7/messages"_s).last();
    // isNull() is false for a missing key, so this asks for an explicit null when the message
    // answers nothing. The two checks above show that the other unset options are left out
    // altogether.
    QVERIFY(quiet.jsonObject().value("parent_seq").isNull());
    QCOMPARE(quiet.jsonObject().value("no_link_preview"), QJsonValue(true));
  }

  void offlineSendIsFlushedOnce()
  {
    SendRig rig;
    // The reply is cut off before its first byte, so the client gets no answer. The route stays
    // until it is removed, which keeps both sends below waiting.
    const int offline = rig.server.reply("POST", u"/api/v1/rooms/<id>/messages"_s,
                                         TestResponse::json(200, QJsonObject{}).cutOff(0));
    // Two messages within one millisecond of the clock.
    await(rig.repo->send(kRoom, u"later"_s, u"Me"_s));
    await(rig.repo->send(kRoom, u"later too"_s, u"Me"_s));
    const QList<db::Message> waiting = rig.locals();
    QCOMPARE(waiting.size(), 2);
    for (const db::Message& m : waiting) {
      QVERIFY(m.seq < 0);
      QCOMPARE(m.state, 1);
    }
    const auto seqOf = [&](const QString& body) {
      return std::find_if(waiting.cbegin(), waiting.cend(),
                          [&](const db::Message& m) { return m.body == body; })
          ->seq;
    };
    // The local seq is the negated time in milliseconds times 1000, which leaves space for several
    // messages in one millisecond. At a clock of 5 ms the first message gets -5000 and the second
    // -5001, so a later message has the lower number.
    QCOMPARE(seqOf(u"later"_s), -rig.clock.now().toMSecsSinceEpoch() * 1000);
    QCOMPARE(seqOf(u"later too"_s), seqOf(u"later"_s) - 1);
    QCOMPARE(rig.onServer(u"later"_s), 0);

    rig.server.removeRoute(offline);
    await(rig.repo->flushPending());
    QVERIFY(rig.locals().isEmpty());
    QCOMPARE(rig.onServer(u"later"_s), 1);
    QCOMPARE(rig.onServer(u"later too"_s), 1);
    await(rig.repo->flushPending()); // nothing left
    // The four posts are: "later" by its own send, "later" again because the second send tries the
    // waiting message first, and then both messages in the first flush. The second flush adds
    // none.
    QCOMPARE(rig.server.requestsTo("POST", u"/api/v1/rooms/7/messages"_s).size(), 4);
  }

  void flushLeavesAMessageInFlightAlone()
  {
    SendRig rig;
    // The delayed answer keeps the post open while the flush runs. The local row is still there
    // during that time and looks like one more message to send.
    rig.world.postDelayMs = 300;
    const std::shared_ptr<Running> sending = launch(rig.repo->send(kRoom, u"once"_s, u"Me"_s));
    // The flush must not start before the post has arrived, or it would not be meeting a message
    // in flight.
    QVERIFY(rig.server.waitForRequest("POST", u"/api/v1/rooms/7/messages"_s));
    QCOMPARE(rig.locals().size(), 1);
    await(rig.repo->flushPending());
    QVERIFY(rig.waitUntil([&] { return sending->done; }));
    // A single post shows that the flush passed over the row, and did not merely send a duplicate
    // that the server then dropped.
    QCOMPARE(rig.server.requestsTo("POST", u"/api/v1/rooms/7/messages"_s).size(), 1);
    QCOMPARE(rig.onServer(u"once"_s), 1);
  }

  void theTimerFlushesEvery15Seconds()
  {
    SendRig rig;
    rig.server.once("POST", u"/api/v1/rooms/<id>/messages"_s,
                    TestResponse::json(200, QJsonObject{}).cutOff(0));
    // The rig does not start the repository by itself, so without this call there would be no
    // timer to fire.
    QVERIFY(rig.startOnline());
    await(rig.repo->send(kRoom, u"tick"_s, u"Me"_s));
    QCOMPARE(rig.locals().size(), 1);
    // Moves the fake clock by exactly one interval, so a longer interval in the timer than in the
    // constant would leave the message waiting.
    rig.clock.advance(ChatRepository::flushIntervalMs);
    QVERIFY(rig.waitUntil([&] { return rig.locals().isEmpty(); }));
    QCOMPARE(rig.onServer(u"tick"_s), 1);
  }

  // The server echoes a message's files as bare ids: the stored message keeps what the device
  // sent of each file, also when the echo comes a second time.
  void aSentFileKeepsWhatItWas_data()
  {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a PDF from the disk") << u"pdf"_s;
    QTest::newRow("a pasted picture") << u"png"_s;
    QTest::newRow("a voice note") << u"voice"_s;
  }
  void aSentFileKeepsWhatItWas()
  {
    QFETCH(QString, kind);
    SendRig rig;
    Upload file;
    QJsonObject expected;
    if (kind == u"pdf") {
      file = onDisk(rig.file(u"Plan.pdf"_s, 4000), u"application/pdf"_s);
      expected = {{"name", "Plan.pdf"}, {"mime", "application/pdf"}, {"size", 4000}};
    } else if (kind == u"png") {
      file = Upload{.name = u"paste.png"_s,
                    .bytes = QByteArray(3000, 'p'),
                    .mime = u"image/png"_s,
                    .preview = u"data:image/png;base64,AAAA"_s,
                    .width = 640,
                    .height = 480};
      expected = {{"name", "paste.png"}, {"mime", "image/png"},
                  {"size", 3000},        {"preview", "data:image/png;base64,AAAA"},
                  {"width", 640},        {"height", 480}};
    } else {
      file = onDisk(rig.file(u"voice-1.m4a"_s, 2000), u"audio/mp4"_s);
      file.durationMs = 4200;
      file.waveform = u"AAEC"_s;
      expected = {{"name", "voice-1.m4a"},
                  {"mime", "audio/mp4"},
                  {"size", 2000},
                  {"duration_ms", 4200},
                  {"waveform", "AAEC"}};
    }
    // The body is empty: a message made of a file alone is accepted too.
    await(rig.repo->send(kRoom, QString(), u"Me"_s, {.files = {file}}));
    QVERIFY(rig.locals().isEmpty());
    // Parses the attachments text of the newest stored message and returns its first entry, or an
    // empty object when nothing is stored, so a missing row fails the check below instead of
    // crashing.
    const auto attachment = [&]() {
      const QList<db::Message> stored = rig.messages(kRoom);
      return stored.isEmpty() ? QJsonObject()
                              : QJsonDocument::fromJson(stored.last().attachments.toUtf8())
                                    .array()
                                    .first()
                                    .toObject();
    };
    const QJsonObject first = attachment();
    // A numeric id comes from the server, so the entry holds the server's id together with the
    // fields known only to the device.
    QVERIFY2(first.value("id").isDouble(), qPrintable(QJsonDocument(first).toJson()));
    // Only the expected fields are compared, since the stored entry may hold more than these, such
    // as the id.
    for (auto it = expected.begin(); it != expected.end(); ++it)
      QCOMPARE(first.value(it.key()), it.value());
    // The room's first load stores the same echo again.
    await(rig.repo->openRoom(kRoom));
    // Confirms that openRoom() really fetched the messages. Had it been served from the cache, the
    // comparison after it would prove nothing about a second echo.
    QCOMPARE(rig.server.requestsTo("GET", u"/api/v1/rooms/7/messages"_s).size(), 1);
    QCOMPARE(attachment(), first);
  }

  void answers_data()
  {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<int>("state");
    // State 1 is waiting and goes out with a later flush. State 2 is failed and needs the user's
    // retry. A 500 or 401 leaves a plain text waiting, but with a file even the 500 ends as
    // failed.
    QTest::newRow("403 text") << 403 << false << 2;
    QTest::newRow("422 text") << 422 << false << 2;
    QTest::newRow("500 text waits") << 500 << false << 1;
    QTest::newRow("401 text waits for a session") << 401 << false << 1;
    QTest::newRow("403 with a file") << 403 << true << 2;
    QTest::newRow("500 with a file") << 500 << true << 2;
  }

  void answers()
  {
    QFETCH(int, status);
    QFETCH(bool, withFile);
    QFETCH(int, state);
    SendRig rig;
    // Only the message post is refused, and only once. The upload before it goes through, so the
    // row is left with a finished attachment.
    rig.server.once("POST", u"/api/v1/rooms/<id>/messages"_s,
                    TestResponse::error(status, u"no"_s, u"no"_s));
    SendOptions options;
    if (withFile)
      options.files = {Upload{.name = u"a.png"_s, .bytes = QByteArray(5000, 'p')}};
    await(rig.repo->send(kRoom, u"answer"_s, u"Me"_s, options));
    QCOMPARE(rig.locals().size(), 1);
    QCOMPARE(rig.locals().first().state, state);
    QCOMPARE(rig.onServer(u"answer"_s), 0);
    if (withFile) {
      // A refusal keeps the message's file, on disk, for a retry (also after a restart).
      const QList<QJsonObject> files = localFileObjects(rig.locals().first().localFiles);
      QCOMPARE(files.size(), 1);
      const QString path = files.first().value("path").toString();
      QVERIFY(path.startsWith(rig.repo->outboxFolder()));
      QCOMPARE(SendRig::contents(path), QByteArray(5000, 'p'));
      // The attachment id is kept with the file, which lets a retry post the message without
      // uploading the bytes again.
      QVERIFY(files.first().value("attachment_id").isDouble());
    }
  }

  void retryFromEachState_data()
  {
    QTest::addColumn<QString>("kind");
    QTest::newRow("text") << u"text"_s;
    QTest::newRow("file on disk") << u"disk"_s;
    QTest::newRow("pasted, after a restart") << u"pasted"_s;
  }

  void retryFromEachState()
  {
    QFETCH(QString, kind);
    SendRig rig;
    rig.server.once("POST", u"/api/v1/rooms/<id>/messages"_s,
                    TestResponse::error(403, u"no"_s, u"no"_s));
    SendOptions options;
    if (kind == u"disk")
      options.files = {onDisk(rig.file(u"doc.bin"_s, 3000))};
    else if (kind == u"pasted")
      options.files = {Upload{.name = u"p.png"_s, .bytes = QByteArray(3000, 'x')}};
    await(rig.repo->send(kRoom, u"again"_s, u"Me"_s, options));
    QCOMPARE(rig.locals().first().state, 2);
    // The restart drops what the repository held in memory, so from here on the pasted picture
    // exists only as its copy in the outbox folder.
    if (kind == u"pasted")
      rig.restart();
    // Counted after the first attempt and compared after the retry: equal numbers mean that the
    // retry created no new upload. For the text case both are zero.
    const int creates = rig.server.requestsTo("POST", u"/api/v1/uploads"_s).size();

    await(rig.repo->retry(rig.locals().first()));
    QVERIFY(rig.locals().isEmpty());
    QCOMPARE(rig.onServer(u"again"_s), 1);
    // Files uploaded before the refusal are not sent again.
    QCOMPARE(rig.server.requestsTo("POST", u"/api/v1/uploads"_s).size(), creates);
    if (kind != u"text") {
      const QJsonObject stored = rig.world.messages(kRoom).last();
      QCOMPARE(stored.value("attachments").toArray().size(), 1);
    }
    if (kind == u"pasted") // accepted: the kept copy is gone
      QVERIFY(QDir(rig.repo->outboxFolder()).entryList(QDir::Files).isEmpty());
  }

  void retryOfFilesNoLongerHeldDeletesTheRow()
  {
    SendRig rig;
    const QString files = u"[{\"name\":\"a.png\",\"path\":null,\"size\":3}]"_s;
    // The row is inserted by hand, since send() would have kept a copy of the file. Its file entry
    // has a name and a size but a null path, so there is nothing left to send.
    db::MessagesCompanion row = db::MessagesCompanion::insert(kRoom, -5, 1, u"Me"_s, u"gone"_s,
                                                              u"cid-gone"_s, rig.clock.now());
    row.localFiles = files;
    row.state = 2;
    await(rig.db().messages().insert(row));
    await(rig.repo->retry(rig.locals().first()));
    QVERIFY(rig.locals().isEmpty());
    // The row goes without a single request: neither an upload nor a post with its file missing is
    // attempted.
    QCOMPARE(rig.server.requests().size(), 0);
  }

  void progressRisesPerFile()
  {
    SendRig rig;
    QList<double> fractions;
    // The progress is read while the signal is being delivered. A signal without a stored progress
    // would record -1 and fail the checks on order and on the first value.
    QObject::connect(rig.repo.get(), &ChatRepository::progressChanged, [&](const QString& id) {
      fractions.append(rig.repo->uploadProgress(id).value_or(-1));
    });
    const QString big = rig.file(u"big.bin"_s, 3 * MiB);
    const QString small = rig.file(u"small.bin"_s, 1 * MiB);
    await(rig.repo->send(kRoom, u"two"_s, u"Me"_s, {.files = {onDisk(big), onDisk(small)}}));
    QVERIFY(!fractions.isEmpty());
    QVERIFY(std::is_sorted(fractions.cbegin(), fractions.cend()));
    // Progress is weighed by bytes across all files of the message. After the 3 MiB file, 3 of 4
    // MiB are done, hence 0.75 and not the 0.5 that counting files would give.
    QVERIFY(fractions.contains(0.75));
    QCOMPARE(fractions.last(), 1.0);
    QVERIFY(fractions.first() > 0);
    const QJsonArray ids = rig.server.requestsTo("POST", u"/api/v1/rooms/7/messages"_s)
                               .first()
                               .jsonObject()
                               .value("attachment_ids")
                               .toArray();
    QCOMPARE(ids.size(), 2);
    // The ids stand in the order in which the files were given, so the first id has to lead to the
    // big file's bytes.
    QCOMPARE(rig.uploads.byAttachment(ids[0].toInteger()).bytes, SendRig::contents(big));
    QCOMPARE(rig.uploads.byAttachment(ids[1].toInteger()).bytes, SendRig::contents(small));
    // Three chunks of 1 MiB for the big file, then the small one from zero. The files go one after
    // the other, not interleaved.
    QCOMPARE(rig.patchOffsets(), (QList<QByteArray>{"0", "1048576", "2097152", "0"}));
    // The progress entry is removed on delivery, so it does not linger under the id of a finished
    // message.
    QVERIFY(!rig.repo->uploadProgress(rig.server.requestsTo("POST", u"/api/v1/rooms/7/messages"_s)
                                          .first()
                                          .jsonObject()
                                          .value("client_msg_id")
                                          .toString()));
  }

  void emptyFilesReportOne()
  {
    SendRig rig;
    QList<double> fractions;
    QObject::connect(rig.repo.get(), &ChatRepository::progressChanged, [&](const QString& id) {
      fractions.append(rig.repo->uploadProgress(id).value_or(-1));
    });
    // With a total of zero bytes there is no fraction to compute. The expected result is one
    // report of exactly 1.0, and the message still goes out.
    await(rig.repo->send(kRoom, u"empty"_s, u"Me"_s, {.files = {onDisk(rig.file(u"e.bin"_s, 0))}}));
    QCOMPARE(fractions, QList<double>{1.0});
    QCOMPARE(rig.onServer(u"empty"_s), 1);
  }

  void theCreateRequestNamesTheFile()
  {
    SendRig rig;
    // No size is given for either file. The 300 in the request comes from the file on disk, and
    // the picture's 10 from its bytes in memory.
    Upload voice{.name = u"voice.ogg"_s,
                 .path = rig.file(u"voice.ogg"_s, 300),
                 .durationMs = 1200,
                 .waveform = u"AAEC"_s};
    Upload picture{.name = u"p.png"_s,
                   .bytes = QByteArray(10, 'p'),
                   .mime = u"image/png"_s,
                   .preview = u"data:x"_s,
                   .width = 4,
                   .height = 3};
    await(rig.repo->send(kRoom, u"two"_s, u"Me"_s, {.files = {voice, picture}}));
    const QList<TestRequest> creates = rig.server.requestsTo("POST", u"/api/v1/uploads"_s);
    QCOMPARE(creates.size(), 2);
    // No MIME type: sent as octet-stream; what is not set is left out; keys in this order.
    QCOMPARE(creates[0].body, QByteArray(R"({"name":"voice.ogg","mime":"application/octet-stream",)"
                                         R"("size":300,"duration_ms":1200,"waveform":"AAEC"})"));
    QCOMPARE(creates[1].body, QByteArray(R"({"name":"p.png","mime":"image/png","size":10,)"
                                         R"("preview":"data:x","width":4,"height":3})"));
  }

  void anUploadAnEarlierRunLeftIsTakenUpAtStart()
  {
    SendRig rig;
    // Three full chunks and a rest of 100 bytes, so the upload is still under way when the second
    // chunk is held up.
    const QString path = rig.file(u"k.bin"_s, 3 * MiB + 100);
    // The second chunk's reply never comes in this run: the run ends with the row uploading.
    rig.uploads.faults = {{UploadWorld::Fault::Slow}, {UploadWorld::Fault::Slow, 60'000}};
    const std::shared_ptr<Running> run =
        launch(rig.repo->send(kRoom, u"killed"_s, u"Me"_s, {.files = {onDisk(path)}}));
    // Waits for the second chunk to be sent, which means the first one has been answered and the
    // server holds part of the file when the run ends.
    QVERIFY(rig.waitUntil([&] { return rig.patchOffsets().size() == 2; }));
    rig.restart();
    // State 3 is a message whose files are uploading. It survives the restart as it was, and
    // start() has to recognise it as left over.
    QCOMPARE(rig.locals().first().state, 3);
    const QString uploadId =
        localFileObjects(rig.locals().first().localFiles).first().value("upload_id").toString();
    const qint64 held = rig.uploads.uploads().value(uploadId).received;
    QVERIFY(held > 0);

    rig.server.clearRequests();
    rig.repo->start();
    QVERIFY(rig.waitUntil([&] { return rig.locals().isEmpty(); }, 10'000));
    QCOMPARE(rig.onServer(u"killed"_s), 1);
    QCOMPARE(rig.server.requestsTo("POST", u"/api/v1/uploads"_s).size(), 0);
    // The first chunk of the new run starts at the offset the server reported, and no new upload
    // was created. Starting from "0" would send bytes the server already has.
    QCOMPARE(rig.patchOffsets().first(), QByteArray::number(held));
    QCOMPARE(rig.uploads.uploads().value(uploadId).bytes, SendRig::contents(path));
  }

  void aRateLimitedMessageWaitsInItsPlace()
  {
    SendRig rig;
    // The refusal holds for a single post, so the next attempt for the same message succeeds.
    rig.server.once("POST", u"/api/v1/rooms/7/messages"_s,
                    TestResponse::error(429, u"rate_limited"_s, u"Slow down"_s).withRetryAfter(1));
    await(rig.repo->send(kRoom, u"first"_s, u"Me"_s));
    QCOMPARE(rig.locals().first().state, 1); // waiting, not failed
    // The next post of the room takes it first: the server gets them in the order written.
    await(rig.repo->send(kRoom, u"second"_s, u"Me"_s));
    QVERIFY(rig.locals().isEmpty());
    QCOMPARE(rig.serverOrder(), (QStringList{u"first"_s, u"second"_s}));
  }

  void resumesAfterARestartFromTheServersOffset()
  {
    SendRig rig;
    const QString path = rig.file(u"r.bin"_s, 3 * MiB + 100);
    // The first chunk is accepted slowly and the second is refused, so the message fails with 1
    // MiB on the server.
    rig.uploads.faults = {{UploadWorld::Fault::Slow}, {UploadWorld::Fault::Refuse}};
    await(rig.repo->send(kRoom, u"resume"_s, u"Me"_s, {.files = {onDisk(path)}}));
    QCOMPARE(rig.locals().first().state, 2);
    const QJsonObject stored = localFileObjects(rig.locals().first().localFiles).first();
    // The upload id is stored while the attachment id is null: the upload is known but not
    // finished. A retry uses this pair to decide between resuming and posting straight away.
    QVERIFY(stored.value("upload_id").isString());
    QVERIFY(stored.value("attachment_id").isNull());

    rig.restart();
    rig.server.clearRequests();
    await(rig.repo->retry(rig.locals().first()));
    QVERIFY(rig.locals().isEmpty());
    // The offset is asked of the server once, not taken from what the device remembers.
    QCOMPARE(
        rig.server.requestsTo("GET", u"/api/v1/uploads/"_s + stored.value("upload_id").toString())
            .size(),
        1);
    QCOMPARE(rig.server.requestsTo("POST", u"/api/v1/uploads"_s).size(), 0);
    // The first MiB is not sent again. The last chunk, at 3145728, carries only the remaining 100
    // bytes.
    QCOMPARE(rig.patchOffsets(), (QList<QByteArray>{"1048576", "2097152", "3145728"}));
    QCOMPARE(rig.uploads.uploads().value(stored.value("upload_id").toString()).bytes,
             SendRig::contents(path));
  }

  void faults_data()
  {
    // The `waits` column is what drive() reports, the exact pauses between attempts. An empty list
    // means that the upload either went on or ended without any pause.
    QTest::addColumn<QList<UploadWorld::Fault>>("faults");
    QTest::addColumn<bool>("delivered");
    QTest::addColumn<QList<qint64>>("waits");
    QTest::addColumn<int>("creates");
    using F = UploadWorld::Fault;
    QTest::newRow("409 moves the offset")
        << QList<F>{F::Slow, F::Conflict} << true << QList<qint64>{} << 1;
    QTest::newRow("dropped mid-chunk")
        << QList<F>{F::DropMidChunk} << true << QList<qint64>{1000} << 1;
    // The pause doubles with each failure in a row, starting at one second.
    QTest::newRow("two 5xx back off")
        << QList<F>{F::ServerError, F::ServerError} << true << QList<qint64>{1000, 2000} << 1;
    // A busy server is a case of its own: the pause stays at 2 seconds and does not grow.
    QTest::newRow("busy waits 2 s")
        << QList<F>{F::Busy, F::Busy} << true << QList<qint64>{2000, 2000} << 1;
    // The upload vanishes while its chunks are being sent. The message fails and no replacement is
    // created by itself, so the number of creates stays at 1. aForgottenUploadStartsAgainOnRetry()
    // covers the retry.
    QTest::newRow("404 on a chunk ends it")
        << QList<F>{F::Slow, F::Forget} << false << QList<qint64>{} << 1;
    QTest::newRow("403 on a chunk ends it") << QList<F>{F::Refuse} << false << QList<qint64>{} << 1;
    // Eight failures have seven pauses between them, from 1 to 64 seconds. The eighth ends the
    // upload at once instead of waiting 128 seconds more.
    QTest::newRow("the eighth failure ends it")
        << QList<F>(8, F::ServerError) << false
        << QList<qint64>{1000, 2000, 4000, 8000, 16000, 32000, 64000} << 1;
    // Thirty pauses of 2 seconds are allowed, and the 31st busy answer ends the upload.
    QTest::newRow("31 busy answers end it")
        << QList<F>(31, F::Busy) << false << QList<qint64>(30, 2000) << 1;
    // A conflict is answered at once with the corrected offset, without a pause. When the offset
    // does not move, only this limit keeps the client from asking for ever.
    QTest::newRow("409s without progress end it")
        << QList<F>(ChatRepository::maxStalls + 1, F::Conflict) << false << QList<qint64>{} << 1;
  }

  void faults()
  {
    QFETCH(QList<UploadWorld::Fault>, faults);
    QFETCH(bool, delivered);
    QFETCH(QList<qint64>, waits);
    QFETCH(int, creates);
    SendRig rig;
    const QString path = rig.file(u"f.bin"_s, 2 * MiB + 10);
    for (UploadWorld::Fault f : std::as_const(faults))
      rig.uploads.faults.append({f});
    const QList<qint64> made =
        rig.drive(rig.repo->send(kRoom, u"faulty"_s, u"Me"_s, {.files = {onDisk(path)}}));
    QCOMPARE(made, waits);
    QCOMPARE(rig.server.requestsTo("POST", u"/api/v1/uploads"_s).size(), creates);
    QCOMPARE(rig.onServer(u"faulty"_s), delivered ? 1 : 0);
    if (delivered) {
      const qint64 id = rig.world.messages(kRoom).last().value("attachments")[0]["id"].toInteger();
      // Comparing the bytes catches a resume at a wrong offset, which a count of delivered
      // messages would miss.
      QCOMPARE(rig.uploads.byAttachment(id).bytes, SendRig::contents(path));
    } else {
      QCOMPARE(rig.locals().first().state, 2);
    }
  }

  void aForgottenUploadStartsAgainOnRetry()
  {
    SendRig rig;
    const QString path = rig.file(u"g.bin"_s, 2 * MiB);
    rig.uploads.faults = {{UploadWorld::Fault::Slow}, {UploadWorld::Fault::Refuse}};
    await(rig.repo->send(kRoom, u"forgot"_s, u"Me"_s, {.files = {onDisk(path)}}));
    const QString first =
        localFileObjects(rig.locals().first().localFiles).first().value("upload_id").toString();
    // The device still has the upload's id, but the server no longer knows it, so the retry cannot
    // resume.
    rig.uploads.forget(first);
    await(rig.repo->retry(rig.locals().first()));
    // One create from the first attempt and one from the retry, which starts the file from the
    // beginning.
    QCOMPARE(rig.server.requestsTo("POST", u"/api/v1/uploads"_s).size(), 2);
    QCOMPARE(rig.onServer(u"forgot"_s), 1);
  }

  void anOffsetOutsideTheFileFailsIt_data()
  {
    QTest::addColumn<qint64>("received");
    // The file has 1000 bytes, so neither 3 MiB nor -1 is a position in it.
    QTest::newRow("past the end") << qint64(3 * MiB);
    QTest::newRow("negative") << qint64(-1);
  }

  void anOffsetOutsideTheFileFailsIt()
  {
    QFETCH(qint64, received);
    SendRig rig;
    // This route answers every chunk with a conflict. The handler refers to the local `received`,
    // which stays alive because the send is awaited in this function.
    rig.server.route("PATCH", u"/api/v1/uploads/<id>"_s, [&](const TestRequest&) {
      return TestResponse::json(409, QJsonObject{{"received", received}});
    });
    await(
        rig.repo->send(kRoom, u"odd"_s, u"Me"_s, {.files = {onDisk(rig.file(u"o.bin"_s, 1000))}}));
    QCOMPARE(rig.locals().first().state, 2);
    // A single chunk request: an impossible offset fails the file straight away and is not retried
    // like an ordinary conflict.
    QCOMPARE(rig.server.requestsTo("PATCH", u"/api/v1/uploads/up-1"_s).size(), 1);
  }

  void theChunkSizeIsCapped()
  {
    SendRig rig;
    // The server offers chunks larger than the client's own limit. With a file of maxChunk + 5
    // bytes the cap shows as a second request that carries the last 5 bytes.
    rig.uploads.chunk = 64 * MiB;
    const QString path = rig.file(u"c.bin"_s, ChatRepository::maxChunk + 5);
    await(rig.repo->send(kRoom, u"capped"_s, u"Me"_s, {.files = {onDisk(path)}}));
    QCOMPARE(rig.patchOffsets(),
             (QList<QByteArray>{"0", QByteArray::number(ChatRepository::maxChunk)}));
  }

  void cancelEndsFailedAndRetryResumes()
  {
    SendRig rig;
    const QString path = rig.file(u"x.bin"_s, 2 * MiB);
    // The second chunk is held for 5 seconds, which leaves time to cancel while it is still on its
    // way.
    rig.uploads.faults = {{UploadWorld::Fault::Slow}, {UploadWorld::Fault::Slow, 5000}};
    const std::shared_ptr<Running> run =
        launch(rig.repo->send(kRoom, u"cancel"_s, u"Me"_s, {.files = {onDisk(path)}}));
    QVERIFY(rig.waitUntil([&] { return rig.patchOffsets().size() == 2; }));
    // cancelUpload() only asks for the end. The send finishes afterwards, which is why the test
    // waits for it before looking at the row.
    rig.repo->cancelUpload(rig.locals().first().clientMsgId);
    QVERIFY(rig.waitUntil([&] { return run->done; }));
    QCOMPARE(rig.locals().first().state, 2);
    await(rig.repo->retry(rig.locals().first()));
    QCOMPARE(rig.onServer(u"cancel"_s), 1);
    // One create across the send and the retry shows that cancelling keeps the upload, so the
    // retry goes on with it.
    QCOMPARE(rig.server.requestsTo("POST", u"/api/v1/uploads"_s).size(), 1);
  }

  void aMessageWithoutAKeyFailsAndTheFlushGoesOn()
  {
    SendRig rig;
    // A secret chat with no key on this device: its bodies cannot be sealed yet.
    rig.world.addRoom({{"id", 8}, {"type", "secret"}});
    await(rig.repo->refreshRoom(8));
    for (const auto& [room, id] : {std::pair{qint64(8), "cid-8"}, std::pair{kRoom, "cid-7"}}) {
      // The secret chat's row is five seconds older than the one in room 7, so a flush in order of
      // writing meets the message that cannot be sealed first. The failure must not stop it from
      // reaching the other room.
      db::MessagesCompanion row = db::MessagesCompanion::insert(
          room, room == 8 ? -10 : -9, 1, u"Me"_s, u"text"_s, QString::fromLatin1(id),
          rig.clock.now().addSecs(room == 8 ? -5 : 0));
      row.state = 1;
      await(rig.db().messages().insert(row));
    }
    await(rig.repo->flushPending());
    QCOMPARE(rig.onServer(u"text"_s), 1); // the later message went
    QCOMPARE(rig.world.messages(8).size(), 0);
    const QList<db::Message> secret = rig.messages(8);
    QCOMPARE(secret.size(), 1);
    QCOMPARE(secret.first().state, 2); // failed: the user retries it once the chat has a key

    // send() hands the failure to its caller, the row is failed; an empty body needs no seal.
    QVERIFY_THROWS_EXCEPTION(NoSecretKey, await(rig.repo->send(8, u"more"_s, u"Me"_s)));
    // The first row failed in the flush and the second in send(). An exception does not lose the
    // text the user wrote.
    QCOMPARE(rig.messages(8).size(), 2);
    for (const db::Message& m : rig.messages(8))
      QCOMPARE(m.state, 2);
    await(rig.repo->send(8, QString(), u"Me"_s));
    QCOMPARE(rig.world.messages(8).size(), 1);
    await(rig.repo->flushPending());
    // The flush leaves failed rows alone: the one post is still that of the empty message.
    QCOMPARE(rig.server.requestsTo("POST", u"/api/v1/rooms/8/messages"_s).size(), 1);
  }

  // A message the server keeps failing (5xx) holds its room's later messages back only so
  // long: after the outbox's limit it ends failed, where it stood, and the rest go on. No
  // answer at all, or "come back later" (429), says nothing against the message: it and those
  // behind it keep waiting.
  void aMessageTheServerKeepsFailingLetsTheRoomGoOn_data()
  {
    QTest::addColumn<QString>("answer"); // "503", "500", "429", "none"
    QTest::addColumn<bool>("givesUp");
    QTest::newRow("503 every time") << u"503"_s << true;
    QTest::newRow("500 every time") << u"500"_s << true;
    QTest::newRow("429 every time") << u"429"_s << false;
    QTest::newRow("no answer") << u"none"_s << false;
  }

  void aMessageTheServerKeepsFailingLetsTheRoomGoOn()
  {
    QFETCH(QString, answer);
    QFETCH(bool, givesUp);
    SendRig rig;
    // The handler below reads this flag by reference, so the test can heal the server between two
    // calls without changing routes.
    bool failing = true;
    int seq = 0;
    QStringList accepted; // the bodies the server took, in order
    rig.server.route("POST", u"/api/v1/rooms/<id>/messages"_s, [&](const TestRequest& r) {
      const QJsonObject body = r.jsonObject();
      if (failing && body.value("body") == u"stuck"_s) {
        if (answer == u"none"_s)
          return TestResponse::json(200, QJsonObject{}).cutOff(0);
        if (answer == u"429"_s)
          return TestResponse::error(429, u"slow_down"_s, u"later"_s).withRetryAfter(1);
        return TestResponse::error(answer.toInt(), u"broken"_s, u"broken"_s);
      }
      accepted.append(body.value("body").toString());
      // The echoed client_msg_id ties the answer to the local row. The seq counts up only for
      // accepted messages.
      return TestResponse::json(200, QJsonObject{{"room_id", kRoom},
                                                 {"seq", ++seq},
                                                 {"author_id", 1},
                                                 {"client_msg_id", body.value("client_msg_id")},
                                                 {"body", body.value("body")},
                                                 {"created_at", "2024-05-01T09:00:00Z"}});
    });
    const auto triesOf = [&](const QString& id) { return int(rig.postedIds().count(id)); };

    await(rig.repo->send(kRoom, u"stuck"_s, u"Me"_s));
    const db::Message stuck = rig.local(u"stuck"_s).value();
    // This send tries "stuck" again before its own message, since a room's messages go in order.
    // That makes two attempts before the first flush.
    await(rig.repo->send(kRoom, u"behind"_s, u"Me"_s));
    // Twice the limit, so a message that is given up has been passed long before the loop ends,
    // and one that merely waits has had ample chance to be given up by mistake.
    for (int i = 0; i < 2 * ChatRepository::outboxServerFailures; ++i)
      await(rig.repo->flushPending());

    const std::optional<db::Message> head = rig.local(u"stuck"_s);
    QVERIFY(head);
    QCOMPARE(head->seq, stuck.seq); // in its place
    if (givesUp) {
      QCOMPARE(head->state, 2); // failed, with its retry
      // The attempts stop exactly at the limit, with those made by the two sends included. The
      // flushes after that no longer touch the message.
      QCOMPARE(triesOf(stuck.clientMsgId), ChatRepository::outboxServerFailures);
      QCOMPARE(accepted, QStringList{u"behind"_s});
      // The user's retry sends it once the server takes it.
      failing = false;
      await(rig.repo->retry(*head));
      // The retried message arrives after "behind", because the room went on without it. Order is
      // kept among waiting messages, not for one that has failed.
      QCOMPARE(accepted, (QStringList{u"behind"_s, u"stuck"_s}));
      QVERIFY(rig.locals().isEmpty());
    } else {
      QCOMPARE(head->state, 1);
      // One attempt for each of the 2 * outboxServerFailures flushes, and two more from the two
      // sends. None of them counts towards giving up.
      QCOMPARE(triesOf(stuck.clientMsgId), 2 * ChatRepository::outboxServerFailures + 2);
      QCOMPARE(rig.local(u"behind"_s)->state, 1);
      QCOMPARE(accepted, QStringList{});
      // Once the server answers, they go in the order written.
      failing = false;
      await(rig.repo->flushPending());
      QCOMPARE(accepted, (QStringList{u"stuck"_s, u"behind"_s}));
    }
  }

  // A room the cache does not hold yet (a group opened from a link before the room list has
  // it): the server tells its kind before the body is posted. Only a room the server cannot
  // tell about either fails closed; one it cannot be asked about waits.
  void aRoomTheCacheLacksIsAskedAbout_data()
  {
    QTest::addColumn<QString>("server"); // "group", "secret", "none", "unreachable"
    QTest::addColumn<int>("state");      // of the local row afterwards; 0 when delivered
    QTest::addColumn<QString>("thrown"); // "", "no key", "unknown"
    QTest::newRow("a group") << u"group"_s << 0 << QString();
    QTest::newRow("a secret chat") << u"secret"_s << 2 << u"no key"_s;
    QTest::newRow("a room the server does not know") << u"none"_s << 2 << u"unknown"_s;
    QTest::newRow("the server out of reach") << u"unreachable"_s << 1 << QString();
  }

  void aRoomTheCacheLacksIsAskedAbout()
  {
    QFETCH(QString, server);
    QFETCH(int, state);
    QFETCH(QString, thrown);
    // The paths below spell this id out as 12, so the two have to change together.
    constexpr qint64 kNew = 12;
    SendRig rig;
    if (server == u"group"_s || server == u"unreachable"_s)
      rig.world.addRoom({{"id", kNew}, {"type", "group"}, {"name", "From a link"}});
    else if (server == u"secret"_s)
      rig.world.addRoom({{"id", kNew}, {"type", "secret"}});
    // Stays at -1 unless a route is added. The last block of the test uses it to recognise the
    // case that can recover.
    int offline = -1;
    if (server == u"unreachable"_s)
      offline = rig.server.reply("*", u"/api/v1/rooms/12"_s,
                                 TestResponse::json(200, QJsonObject{}).cutOff(0));
    // The cache must not know the room beforehand, otherwise the kind would be read locally and
    // the server never asked.
    QVERIFY(!rig.room(kNew));

    // An unreachable server leaves this empty: the message waits and the caller gets no exception.
    // Only a missing key or an unknown kind is thrown.
    QString caught;
    try {
      await(rig.repo->send(kNew, u"hello"_s, u"Me"_s));
    } catch (const UnknownRoomKind&) {
      caught = u"unknown"_s;
    } catch (const NoSecretKey&) {
      caught = u"no key"_s;
    }
    QCOMPARE(caught, thrown);
    const QString path = u"/api/v1/rooms/12/messages"_s;
    const QList<db::Message> rows = rig.messages(kNew);
    if (state == 0) {
      QCOMPARE(rig.server.requestsTo("POST", path).size(), 1);
      QCOMPARE(rig.server.requestsTo("POST", path).first().jsonObject().value("body"),
               QJsonValue(u"hello"_s));
      QCOMPARE(rig.world.messages(kNew).size(), 1);
      return;
    }
    // Nothing went in the clear.
    QVERIFY(rig.server.requestsTo("POST", path).isEmpty());
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().state, state);
    if (offline >= 0) {
      // Reachable again: the next flush asks, and the message goes.
      rig.server.removeRoute(offline);
      await(rig.repo->flushPending());
      QCOMPARE(rig.world.messages(kNew).size(), 1);
      QCOMPARE(rig.world.messages(kNew).first().value("body").toString(), u"hello"_s);
    }
  }

  // Within a room the server receives messages in the order they were written, whatever
  // the faults on the way; a message discarded or cancelled before its post never goes.
  void orderAndDiscard_data()
  {
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<bool>("ordered"); // else: the marked message is never posted
    QTest::newRow("new send while one waits") << u"send while waiting"_s << true;
    QTest::newRow("flush past a 5xx") << u"flush past 5xx"_s << true;
    QTest::newRow("flush past a time-out") << u"flush past time-out"_s << true;
    QTest::newRow("discard during a flush") << u"discard in flush"_s << false;
    QTest::newRow("discard during a cover upload") << u"discard in cover"_s << false;
    QTest::newRow("cancel during a cover upload") << u"cancel in cover"_s << false;
  }

  void orderAndDiscard()
  {
    QFETCH(QString, scenario);
    QFETCH(bool, ordered);
    SendRig rig;
    const QString route = u"/api/v1/rooms/<id>/messages"_s;
    const auto posts = [&] { return rig.postedIds().size(); };
    // Set by the discard and cancel scenarios alone, and looked up at the end in the log of all
    // posts.
    QString marked; // the client id that must never be posted

    if (scenario == u"send while waiting") {
      // Only the first post gets no answer. The second send therefore finds the server working,
      // and has to post "one" before "two".
      rig.server.once("POST", route, TestResponse::json(200, QJsonObject{}).cutOff(0));
      await(rig.repo->send(kRoom, u"one"_s, u"Me"_s));
      QCOMPARE(rig.local(u"one"_s)->state, 1);
      await(rig.repo->send(kRoom, u"two"_s, u"Me"_s));
    } else if (scenario.startsWith(u"flush past")) {
      const int offline =
          rig.server.reply("POST", route, TestResponse::json(200, QJsonObject{}).cutOff(0));
      await(rig.repo->send(kRoom, u"one"_s, u"Me"_s));
      await(rig.repo->send(kRoom, u"two"_s, u"Me"_s));
      QCOMPARE(rig.locals().size(), 2);
      rig.server.removeRoute(offline);
      // Both sends have already posted to the dead route, so the steps below compare against this
      // count instead of zero.
      const int before = posts();
      if (scenario.endsWith(u"5xx")) {
        // The 503 hits the first message in the queue. A flush that simply went on to the next one
        // would deliver "two" before "one".
        rig.server.once("POST", route, TestResponse::error(503, u"down"_s, u"down"_s));
        await(rig.repo->flushPending());
      } else {
        // No answer until the client gives up (its time-outs run on the window's clock).
        rig.server.once("POST", route, TestResponse::json(200, QJsonObject{}).withDelay(20'000));
        // Launched, not awaited: the flush can only end once the fake clock reaches the client's
        // time-out, and the loop below moves that clock.
        const std::shared_ptr<Running> flushing = launch(rig.repo->flushPending());
        QVERIFY(rig.waitUntil([&] { return posts() > before; }));
        // Moves the clock in steps of 30 seconds, at most 40 of them, until the flush ends or
        // another post appears. The short real wait after each step lets the event loop act on the
        // timers that fired.
        for (int i = 0; i < 40 && !flushing->done && posts() == before + 1; ++i) {
          rig.clock.advance(30'000);
          rig.waitUntil([&] { return flushing->done || posts() > before + 1; }, 100);
        }
        QVERIFY(rig.waitUntil([&] { return flushing->done; }));
      }
      QCOMPARE(rig.serverOrder(), QStringList{}); // the first one got no answer
    } else if (scenario == u"discard in flush") {
      const int offline =
          rig.server.reply("POST", route, TestResponse::json(200, QJsonObject{}).cutOff(0));
      await(rig.repo->send(kRoom, u"one"_s, u"Me"_s));
      await(rig.repo->send(kRoom, u"two"_s, u"Me"_s));
      rig.server.removeRoute(offline);
      rig.world.postDelayMs = 300;
      // Both rows are looked up before the flush starts, since a delivered message leaves the
      // local rows and could not be found afterwards.
      const db::Message two = rig.local(u"two"_s).value();
      marked = two.clientMsgId;
      const QString one = rig.local(u"one"_s)->clientMsgId;
      const std::shared_ptr<Running> flushing = launch(rig.repo->flushPending());
      QVERIFY(rig.waitUntil([&] { return rig.postedIds().endsWith(one); }));
      await(rig.repo->discardLocal(two)); // while "one" is on its way
      QVERIFY(rig.waitUntil([&] { return flushing->done; }));
      QCOMPARE(rig.serverOrder(), QStringList{u"one"_s});
    } else {
      // The cover of a video goes after its upload, before the message.
      rig.server.route("PUT", u"/api/v1/attachments/<id>/cover"_s,
                       [](const TestRequest&) { return TestResponse::empty(204).withDelay(400); });
      // The cover request is answered only after 400 ms. This opens a gap in which the file is
      // uploaded but the message not yet posted.
      const Upload video{.name = u"v.mp4"_s,
                         .path = rig.file(u"v.mp4"_s, 2000),
                         .mime = u"video/mp4"_s,
                         .cover = QByteArray("COVER")};
      const std::shared_ptr<Running> sending =
          launch(rig.repo->send(kRoom, u"covered"_s, u"Me"_s, {.files = {video}}));
      QVERIFY(rig.server.waitForRequest(
          [](const TestRequest& r) { return r.method == "PUT" && r.path.endsWith(u"/cover"); }));
      // The row still exists at this point, and its client id is needed later, when a discard has
      // removed the row.
      const db::Message row = rig.local(u"covered"_s).value();
      marked = row.clientMsgId;
      if (scenario == u"discard in cover")
        await(rig.repo->discardLocal(row));
      else
        rig.repo->cancelUpload(marked);
      QVERIFY(rig.waitUntil([&] { return sending->done; }));
      if (scenario == u"cancel in cover")
        QCOMPARE(rig.local(u"covered"_s)->state, 2); // failed; a retry sends it
      else
        QVERIFY(rig.locals().isEmpty());
    }

    // Two more flushes give a message that was wrongly kept a further chance to go out. In the
    // ordered scenarios they deliver what is still waiting.
    await(rig.repo->flushPending());
    await(rig.repo->flushPending());
    if (ordered) {
      QCOMPARE(rig.serverOrder(), (QStringList{u"one"_s, u"two"_s}));
      QVERIFY(rig.locals().isEmpty());
    } else {
      QVERIFY(!marked.isEmpty());
      // The log reaches back to the start of the test. "two" must not have been posted by its own
      // send either, which holds because that send stops at the unanswered "one".
      QVERIFY2(!rig.postedIds().contains(marked), "a discarded or cancelled message was posted");
    }
  }

  // A file held in memory is written to the outbox folder on a worker thread: send() hands
  // control back to the interface at once, and the copy on disk is what goes.
  void inMemoryFilesAreKeptOffTheInterfaceThread()
  {
    SendRig rig;
    // Caps how much of a request body the server logs, since this test sends 32 MiB.
    rig.server.setLogBodyLimit(4096);
    // Large enough that writing the copy takes noticeably longer than the call to send(), so the
    // checks right after the call find it unfinished.
    QByteArray bytes(32 * MiB, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
      bytes[i] = char(i * 131 % 253);
    // Counts only files named with 36 characters of an id, a hyphen and an index. A copy still
    // being written under any other name does not count as kept.
    const auto kept = [&] {
      static const QRegularExpression name(u"^[0-9a-f-]{36}-[0-9]+$"_s);
      return QDir(rig.repo->outboxFolder()).entryList(QDir::Files).filter(name);
    };
    const std::shared_ptr<Running> sending = launch(rig.repo->send(
        kRoom, u"pasted"_s, u"Me"_s, {.files = {Upload{.name = u"p.png"_s, .bytes = bytes}}}));
    // The copy is still being written when send() returns to its caller.
    QVERIFY(!sending->done);
    QCOMPARE(kept(), QStringList{});
    // The real-time limit is generous because the whole file is both written to disk and uploaded.
    QVERIFY(rig.waitUntil([&] { return sending->done; }, 60'000));
    QVERIFY(!sending->error);
    QCOMPARE(rig.onServer(u"pasted"_s), 1);
    const qint64 id = rig.world.messages(kRoom).last().value("attachments")[0]["id"].toInteger();
    QVERIFY(rig.uploads.byAttachment(id).bytes == bytes);
    QCOMPARE(kept(), QStringList{}); // accepted: the copy is gone
  }

  void aTextWrittenWhileFilesAreKeptGoesAfterThem()
  {
    SendRig rig;
    const QByteArray bytes(2 * MiB, 'x');
    // The picture's files are still being copied to disk when the text is written.
    const std::shared_ptr<Running> picture = launch(rig.repo->send(
        kRoom, u"picture"_s, u"Me"_s, {.files = {Upload{.name = u"p.png"_s, .bytes = bytes}}}));
    // The text has nothing to copy and could be posted at once. It still has to wait for the
    // picture, whose place in the room was taken first.
    const std::shared_ptr<Running> text = launch(rig.repo->send(kRoom, u"text"_s, u"Me"_s));
    QVERIFY(rig.waitUntil([&] { return picture->done && text->done; }, 60'000));
    QVERIFY(!picture->error);
    QVERIFY(!text->error);
    QCOMPARE(rig.serverOrder(), (QStringList{u"picture"_s, u"text"_s}));
  }

  void oldKeptFilesOfGoneMessagesAreSwept()
  {
    SendRig rig;
    QDir().mkpath(rig.repo->outboxFolder());
    // Kept files are named by the client id of their message and an index. "cid-failed-1" belongs
    // to the row inserted below, while no row has the ids of the other two.
    const QString orphan = rig.repo->outboxFolder() + u"/cid-orphan-0"_s;
    const QString young = rig.repo->outboxFolder() + u"/cid-young-0"_s;
    const QString failed = rig.repo->outboxFolder() + u"/cid-failed-1"_s;
    db::MessagesCompanion row = db::MessagesCompanion::insert(kRoom, -5, 1, u"Me"_s, u"pic"_s,
                                                              u"cid-failed"_s, rig.clock.now());
    row.state = 2;
    await(rig.db().messages().insert(row));
    for (const QString& path : {orphan, young, failed}) {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("x");
    }
    // File times follow the window's clock, not the machine's.
    for (const auto& [path, when] : {std::pair{orphan, rig.clock.now().addDays(-1)},
                                     std::pair{young, rig.clock.now().addSecs(-60)},
                                     std::pair{failed, rig.clock.now().addDays(-1)}}) {
      // The file is opened a second time because setFileTime() needs an open file, and the write
      // has to be finished first: writing later would set the time anew.
      QFile f(path);
      QVERIFY(f.open(QIODevice::ReadWrite));
      QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    // The orphan goes for two reasons together: it is a day old and no message owns it. The
    // 60-second-old file lacks the first, the failed message's file the second.
    await(rig.repo->sweepOutbox());
    QVERIFY(!QFile::exists(orphan));
    QVERIFY(QFile::exists(young));  // another window may be sending it right now
    QVERIFY(QFile::exists(failed)); // a retry still needs it
  }

  // The account's recordings (voice notes) are private to it; those no waiting or failed
  // message names any more go at start, once an hour old: a voice note delivered in an earlier
  // run, or one whose message was discarded, is not kept for ever.
  void recordingsNoMessageNamesAreSwept()
  {
    SendRig rig;
    const QString folder = rig.repo->recordingsFolder();
    QVERIFY(QFileInfo(folder).isDir());
    // Neither the group nor others may read the folder: masking with those two bits has to leave
    // nothing.
    QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther),
             QFile::Permissions());
    QVERIFY(folder.startsWith(QFileInfo(rig.db().filePath()).absolutePath()));
    const QString delivered = folder + u"/voice-1.m4a"_s;
    const QString recording = folder + u"/voice-2.pcm"_s;
    const QString waiting = folder + u"/voice-3.m4a"_s;
    const QString failed = folder + u"/voice-4.m4a"_s;
    for (const auto& [path, state] : {std::pair{waiting, 1}, std::pair{failed, 2}}) {
      // The state also makes the rows distinct: -5 - 1 gives seq -6 for the waiting one and -5 - 2
      // gives -7 for the failed one, with ids cid-1 and cid-2.
      db::MessagesCompanion row = db::MessagesCompanion::insert(
          kRoom, -5 - state, 1, u"Me"_s, QString(), u"cid-%1"_s.arg(state), rig.clock.now());
      row.state = state;
      // Here the row names its file by full path, so the sweep has to find recordings through this
      // text and not through the file name, as with the outbox copies.
      row.localFiles = localFilesText({onDisk(path, u"audio/mp4"_s)});
      await(rig.db().messages().insert(row));
    }
    for (const auto& [path, when] : {std::pair{delivered, rig.clock.now().addDays(-1)},
                                     std::pair{recording, rig.clock.now().addSecs(-60)},
                                     std::pair{waiting, rig.clock.now().addDays(-1)},
                                     std::pair{failed, rig.clock.now().addDays(-1)}}) {
      {
        // The inner block closes the file before its time is set. Otherwise the buffered byte
        // would be written at closing and make the file look new.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
      }
      // File times follow the window's clock, not the machine's.
      QFile f(path);
      QVERIFY(f.open(QIODevice::ReadWrite));
      QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    // A new run of the program.
    rig.restart();
    rig.repo->start();
    // The sweep runs in the background after start(), so the test waits for the one file that must
    // go and then looks at those that must stay.
    QVERIFY(rig.waitUntil([&] { return !QFile::exists(delivered); }));
    QVERIFY(QFile::exists(recording)); // being recorded, or about to be sent, somewhere
    QVERIFY(QFile::exists(waiting));
    QVERIFY(QFile::exists(failed)); // a retry still needs it
  }

  void disposalDuringABackOff()
  {
    SendRig rig;
    rig.uploads.faults = {{UploadWorld::Fault::ServerError}};
    const std::shared_ptr<Running> run = launch(
        rig.repo->send(kRoom, u"bye"_s, u"Me"_s, {.files = {onDisk(rig.file(u"d.bin"_s, 1000))}}));
    // Makes sure the upload is inside its pause, with a timer pending, before the repository is
    // disposed of.
    QVERIFY(rig.waitUntil([&] { return rig.repo->pausedUploads() == 1; }));
    rig.repo->dispose();
    // Well past the first pause of 1000 ms, so a timer that survived dispose() would have fired
    // and resumed the upload.
    rig.clock.advance(5000);
    QVERIFY(!run->done); // it never resumes
  }

  void attachmentsGoAsOneForm()
  {
    SendRig rig;
    // The quotes in the name would end the quoted file name in a form header early. The check on
    // "%22" below expects them to arrive escaped.
    Upload picture{.name = u"a \"b\".png"_s,
                   .bytes = QByteArray("PNGDATA"),
                   .mime = u"image/png"_s,
                   .preview = u"data:image/png;base64,AA=="_s,
                   .width = 40,
                   .height = 30,
                   .cover = QByteArray("COVER")};
    QList<double> fractions;
    const QJsonObject reply =
        await(rig.repo->uploadAttachment(picture, [&](double f) { fractions.append(f); }));
    // The reply tells of the cover although that went in a request of its own, stored under the id
    // of the new attachment. The plain file further down has no such entry.
    QCOMPARE(reply.value("cover"), QJsonValue(true));
    const QHash<QString, QByteArray> form = rig.uploads.attachments().first();
    QCOMPARE(form.value("file"), QByteArray("PNGDATA"));
    QCOMPARE(form.value("file-type"), QByteArray("image/png"));
    QCOMPARE(form.value("width"), QByteArray("40"));
    QCOMPARE(form.value("height"), QByteArray("30"));
    QCOMPARE(form.value("preview"), QByteArray("data:image/png;base64,AA=="));
    QVERIFY(!form.value("filename").contains('"') || form.value("filename").contains("%22"));
    QCOMPARE(rig.uploads.covers().value(reply.value("id").toInteger()), QByteArray("COVER"));
    QVERIFY(!fractions.isEmpty());
    QCOMPARE(fractions.last(), 1.0);

    const QString path = rig.file(u"notes.txt"_s, 70'000);
    const QJsonObject plain =
        await(rig.repo->uploadAttachment(Upload{.name = u"notes.txt"_s, .path = path}));
    QVERIFY(!plain.contains("cover"));
    QCOMPARE(rig.uploads.attachments().last().value("file"), SendRig::contents(path));
    // No MIME type was given, yet the form says text/plain. The resumable upload in
    // theCreateRequestNamesTheFile() sends octet-stream in the same situation.
    QCOMPARE(rig.uploads.attachments().last().value("file-type"), QByteArray("text/plain"));
  }

  void uploadProblems_data()
  {
    QTest::addColumn<QJsonObject>("usage");
    QTest::addColumn<QString>("problem");
    // A limit of 0 stands for no limit, not for no space.
    QTest::newRow("no limits") << QJsonObject{{"upload_limit", 0}, {"storage_limit", 0}} << u""_s;
    // The upload limit applies to a single file: the first one, with 200 bytes, is over 150.
    QTest::newRow("too large") << QJsonObject{{"upload_limit", 150}} << u"too_large"_s;
    // The storage limit applies to the sum: 800.7 used and 300 new bytes are more than 1000. The
    // used amount may be a fraction.
    QTest::newRow("storage full") << QJsonObject{{"storage_limit", 1000}, {"storage_used", 800.7}}
                                  << u"quota_exceeded"_s;
    // 700 and 300 make exactly 1000, which still fits, so the limit itself is allowed.
    QTest::newRow("room left") << QJsonObject{{"storage_limit", 1000}, {"storage_used", 700}}
                               << u""_s;
  }

  void uploadProblems()
  {
    QFETCH(QJsonObject, usage);
    QFETCH(QString, problem);
    SendRig rig;
    rig.uploads.usage = usage;
    const QList<Upload> files{Upload{.name = u"a"_s, .bytes = QByteArray(200, 'a')},
                              Upload{.name = u"b"_s, .bytes = QByteArray(100, 'b')}};
    QCOMPARE(await(rig.repo->uploadProblem(files)).value_or(QString()), problem);
  }

  void aFailedUsageCheckLetsSendingGoAhead()
  {
    SendRig rig;
    // The check is only a courtesy before sending. When the usage cannot be read no problem is
    // reported, and the decision is left to the upload itself.
    rig.server.reply("GET", u"/api/v1/me/usage"_s, TestResponse::error(500, u"x"_s, u"x"_s));
    QVERIFY(!await(rig.repo->uploadProblem({Upload{.name = u"a"_s, .bytes = "a"}})));
  }
};

QTEST_GUILESS_MAIN(TestSend)
#include "tst_send.moc"
