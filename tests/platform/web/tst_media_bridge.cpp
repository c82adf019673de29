// The media host and the rooms of calls over a page the test plays (the bridge's commands out,
// the page's messages in): commands wait for the page and for its answer, within their limits;
// only the page's own origin and key are heard; messages of the wrong shape are skipped with a
// line each; snapshots and events become the rooms' participants and signals; addresses of
// other schemes never reach the page; the hosts a call names are admitted while it runs; a page
// that went away ends its rooms' media.

#include "await.h"
#include "base/clock.h"
#include "features/calls/web_media_room.h"
#include "platform/web/media_host.h"
#include "platform/web/web_rules.h"

#include <QJsonArray>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;

namespace {

/// Warnings of the application while it lives.
struct Lines
{
  // A Qt message handler is a plain function, so the lambda cannot capture and writes to a static
  // list instead. The list is emptied first, which keeps the lines of an earlier test row out of
  // the count.
  Lines()
  {
    all().clear();
    previous_ = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { all() << message; });
  }
  // The earlier handler must come back, or later messages would still be swallowed by the list.
  ~Lines() { qInstallMessageHandler(previous_); }
  static QStringList& all()
  {
    static QStringList lines;
    return lines;
  }
  // Counts the lines that contain the text, so a line with more around it still counts once.
  int count(const QString& text) const { return int(all().filter(text).size()); }

private:
  QtMessageHandler previous_;
};

/// The page as the test plays it: it hears the bridge's commands and answers through the host.
struct FakePage
{
  // The bridge is both sender and context, so the connections end with it. They capture this page,
  // and the tests declare host, page and rooms in that order: the rooms go first, while the page
  // still hears their commands.
  explicit FakePage(MediaHost& host)
      : host(host)
  {
    MediaBridge* b = host.bridge();
    QObject::connect(b, &MediaBridge::connectRoom, b,
                     [this](int room, int request, const QString& url, const QString& token) {
                       // The two-argument arg() fills in the address and the token in one pass, so
                       // a percent sign in the address cannot be taken for the next marker.
                       commands << u"connect %1 %2 %3"_s.arg(room).arg(url, token);
                       answer(request);
                     });
    QObject::connect(b, &MediaBridge::startAudio, b, [this](int room, int request) {
      commands << u"audio %1"_s.arg(room);
      answer(request);
    });
    QObject::connect(b, &MediaBridge::setMicrophone, b, [this](int room, int request, bool on) {
      commands << u"microphone %1 %2"_s.arg(room).arg(on);
      answer(request);
    });
    QObject::connect(b, &MediaBridge::setCamera, b, [this](int room, int request, bool on) {
      commands << u"camera %1 %2"_s.arg(room).arg(on);
      answer(request);
    });
    QObject::connect(b, &MediaBridge::disconnectRoom, b, [this](int room, int request) {
      commands << u"disconnect %1"_s.arg(room);
      answer(request);
    });
  }

  // The key is the fragment of the page's address and is read anew for each message, so after the
  // page is lost and loaded again this posts under the new key.
  void post(const QJsonObject& message)
  {
    host.receive(web::mediaOrigin(), host.pageUrl().fragment(), message);
  }
  void ready() { post({{"t", "ready"}, {"library", "2.23.0"}}); }
  // The number is noted even while answers are held back, so a test can send the answer late.
  // Without hold, the reply goes out while the command's signal is still being emitted, so the
  // host must cope with an answer that comes before its emit returns.
  void answer(int request)
  {
    last = request;
    if (hold)
      return;
    reply(request);
  }
  // An empty error object means success; a filled one makes each reply a failure until the test
  // replaces it.
  void reply(int request)
  {
    if (error.isEmpty())
      post({{"t", "reply"}, {"request", request}, {"ok", true}, {"canPlay", canPlay}});
    else
      post({{"t", "reply"}, {"request", request}, {"ok", false}, {"error", error}});
  }

  MediaHost& host;
  QStringList commands;
  bool hold = false;
  bool canPlay = true;
  QJsonObject error;
  int last = 0;
};

// The name is the identity in capitals, so a test can tell whether the two were mixed up: "sara"
// is shown as "SARA". The camera adds one video track that is subscribed and not muted.
QJsonObject personJson(const QString& identity, bool camera = false)
{
  QJsonArray tracks;
  if (camera)
    tracks.append(QJsonObject{{"sid", "TR_" + identity},
                              {"kind", "video"},
                              {"source", "camera"},
                              {"muted", false},
                              {"subscribed", true}});
  return {{"identity", identity},
          {"name", identity.toUpper()},
          {"speaking", false},
          {"level", 0.25},
          {"tracks", tracks}};
}

// The default for the local person is a JSON null, which stands for a room without one.
QJsonObject snapshotOf(int room, const QJsonArray& remote, const QJsonValue& local = QJsonValue())
{
  return {
      {"t", "snapshot"}, {"room", room}, {"local", local}, {"remote", remote}, {"canPlay", true}};
}

/// Runs `task` and tells whether it threw MediaError (its class then in `errorClass`).
bool fails(QCoro::Task<> task, QString* errorClass = nullptr)
{
  // Other exceptions pass through to the test. The task is moved because it cannot be copied, and
  // errorClass keeps its old value when nothing is thrown.
  try {
    test::await(std::move(task));
    return false;
  } catch (const MediaError& e) {
    if (errorClass)
      *errorClass = e.errorClass();
    return true;
  }
}

} // namespace

class TestMediaBridge : public QObject
{
  Q_OBJECT

private slots:
  void commandsWaitForThePage()
  {
    FakeClock clock;
    MediaHost host(u"p"_s, clock);
    FakePage page(host);
    // The first room on a host has the number 1, as the expected command below shows. Tests that
    // post messages for room 1 rely on it.
    WebMediaRoom room(&host);
    bool done = false;
    // The coroutine takes its variables as parameters, not captures: the lambda is a temporary
    // that is gone after this statement, while the suspended coroutine still needs them. The
    // references point to locals of the test, which live longer.
    [](WebMediaRoom& r, bool& done) -> QCoro::Task<> {
      QCoro::Task<> sent = r.connect(u"wss://lk.example"_s, u"tok-1"_s); // named (GCC 12)
      co_await std::move(sent);
      done = true;
    }(room, done);
    // Turning the event loop gives a command sent too early the chance to show up.
    QCoreApplication::processEvents();
    QVERIFY(page.commands.isEmpty());
    // One millisecond before the limit the command must still be waiting. When the page becomes
    // ready it is sent, and the page answers within the same call, so done is set without another
    // turn of the event loop.
    clock.advance(MediaHost::readyLimitMs - 1);
    page.ready();
    QVERIFY(host.isReady());
    QCOMPARE(page.commands, QStringList{u"connect 1 wss://lk.example tok-1"_s});
    QVERIFY(done);
    // The token went as an argument only: never into the page's address.
    QVERIFY(!host.pageUrl().toString().contains(u"tok-1"_s));
  }

  void commandsGiveUp_data()
  {
    QTest::addColumn<bool>("ready");
    QTest::addColumn<int>("ms");
    QTest::addColumn<QString>("errorClass");
    // The two limits are separate: one for the wait until the page is ready, one for the wait for
    // an answer to a command already sent. Each has its own error class.
    QTest::newRow("the page is never ready")
        << false << MediaHost::readyLimitMs << u"PageNotReady"_s;
    QTest::newRow("the page never answers") << true << MediaHost::replyLimitMs << u"NoAnswer"_s;
  }

  void commandsGiveUp()
  {
    QFETCH(bool, ready);
    QFETCH(int, ms);
    QFETCH(QString, errorClass);
    FakeClock clock;
    MediaHost host(u"p"_s, clock);
    FakePage page(host);
    // Commands are noted but not answered. In the row where the page is not ready none arrives, so
    // last stays 0 and the late reply further down names a request that was not made.
    page.hold = true;
    if (ready)
      page.ready();
    WebMediaRoom room(&host);
    QString thrown;
    bool over = false;
    [](WebMediaRoom& r, QString& thrown, bool& over) -> QCoro::Task<> {
      try {
        QCoro::Task<> sent = r.startAudio(); // named (GCC 12)
        co_await std::move(sent);
      } catch (const MediaError& e) {
        thrown = e.errorClass();
      }
      over = true;
    }(room, thrown, over);
    // Both sides of the limit are checked: one millisecond short of it the command still waits,
    // and at the full time it fails.
    clock.advance(ms - 1);
    QVERIFY(!over);
    clock.advance(1);
    QVERIFY(over);
    QCOMPARE(thrown, errorClass);
    // A late answer changes nothing.
    page.reply(page.last);
    // The next command waits again, and goes through once the page is there.
    page.hold = false;
    // Becoming ready after a command has given up must still count. In the other row the page has
    // been ready all along and just begins to answer again.
    if (!ready)
      page.ready();
    QVERIFY(!fails(room.startAudio()));
  }

  // Only the page's own origin with the key of its current load is heard.
  void onlyThePageIsHeard_data()
  {
    QTest::addColumn<QString>("origin");
    QTest::addColumn<bool>("rightKey");
    QTest::addColumn<bool>("heard");
    // The wrong rows each change one thing, either the key or the origin, so each of the two
    // checks has to refuse the message by itself. The last row has the app's own scheme but
    // another host, so comparing schemes would not be enough.
    QTest::newRow("the page") << web::mediaOrigin() << true << true;
    QTest::newRow("another key") << web::mediaOrigin() << false << false;
    QTest::newRow("another origin") << u"https://evil.example"_s << true << false;
    QTest::newRow("another own page") << u"quorel-app://apps"_s << true << false;
  }

  void onlyThePageIsHeard()
  {
    QFETCH(QString, origin);
    QFETCH(bool, rightKey);
    QFETCH(bool, heard);
    FakeClock clock;
    MediaHost host(u"p"_s, clock);
    Lines lines;
    // The message is a correct "ready", so a refusal can come just from its origin or key. It goes
    // straight to receive(), because the page's post() would fill in the right ones.
    host.receive(origin, rightKey ? host.pageUrl().fragment() : u"0123"_s,
                 QJsonObject{{"t", "ready"}, {"library", "2.23.0"}});
    QCOMPARE(host.isReady(), heard);
    QCOMPARE(lines.count(u"a message from elsewhere was ignored"_s), heard ? 0 : 1);
  }

  void wrongShapesAreSkipped_data()
  {
    // The first row is a text that itself contains the JSON of a "ready" message; it has to stay a
    // text and must not be parsed a second time.
    QTest::addColumn<QString>("message");
    // Each is the JSON of the value the page posts.
    QTest::newRow("a text") << u"\"{\\\"t\\\": \\\"ready\\\"}\""_s;
    QTest::newRow("a number") << u"1"_s;
    QTest::newRow("a list") << u"[1]"_s;
    QTest::newRow("no type") << u"{\"room\": 1}"_s;
    QTest::newRow("an unknown type") << u"{\"t\": \"hello\"}"_s;
    QTest::newRow("ready without the library") << u"{\"t\": \"ready\"}"_s;
    QTest::newRow("a reply without its request") << u"{\"t\": \"reply\", \"ok\": true}"_s;
    QTest::newRow("a reply with a text request")
        << u"{\"t\": \"reply\", \"request\": \"1\", \"ok\": true}"_s;
    QTest::newRow("a failed reply without its error")
        << u"{\"t\": \"reply\", \"request\": 1, \"ok\": false}"_s;
    QTest::newRow("a snapshot without its room")
        << u"{\"t\": \"snapshot\", \"remote\": [], \"canPlay\": true}"_s;
    // Room 1 exists in the test, so rounding 1.5 down would reach a live room.
    QTest::newRow("a snapshot of a fractional room")
        << u"{\"t\": \"snapshot\", \"room\": 1.5, \"remote\": [], \"canPlay\": true}"_s;
    QTest::newRow("remote people that are no list")
        << u"{\"t\": \"snapshot\", \"room\": 1, \"remote\": {}, \"canPlay\": true}"_s;
    // Here and in the next rows the outer message is right and one value deeper inside is not. The
    // whole message must then be skipped, not just that person or track.
    QTest::newRow("a name that is a number")
        << u"{\"t\": \"snapshot\", \"room\": 1, \"remote\": [{\"identity\": \"a\", \"name\": 3}],"
           u" \"canPlay\": true}"_s;
    QTest::newRow("a muted flag that is text")
        << u"{\"t\": \"snapshot\", \"room\": 1, \"remote\": [{\"identity\": \"a\", \"tracks\":"
           u" [{\"sid\": \"x\", \"muted\": \"no\"}]}], \"canPlay\": true}"_s;
    QTest::newRow("a local person that is text")
        << u"{\"t\": \"snapshot\", \"room\": 1, \"local\": \"me\", \"remote\": [], \"canPlay\":"
           u" true}"_s;
    QTest::newRow("an unknown event") << u"{\"t\": \"event\", \"room\": 1, \"event\": \"boom\"}"_s;
    QTest::newRow("a playback without its flag")
        << u"{\"t\": \"event\", \"room\": 1, \"event\": \"playback\"}"_s;
  }

  void wrongShapesAreSkipped()
  {
    QFETCH(QString, message);
    FakeClock clock;
    MediaHost host(u"p"_s, clock);
    FakePage page(host);
    page.ready();
    WebMediaRoom room(&host);
    // A good snapshot comes first, so the room holds sara. A bad message applied in part would
    // drop or replace her, which the last two checks would show.
    page.post(snapshotOf(1, {personJson(u"sara"_s)}));
    // The spies and the line counter start after the good messages, so they count what the bad one
    // causes and nothing else.
    QSignalSpy changed(&room, &MediaRoom::changed);
    QSignalSpy playback(&room, &MediaRoom::audioPlaybackChanged);
    Lines lines;
    // QJsonDocument parses just an array or an object at the top, so the text is wrapped in
    // brackets and the first element taken: 1 becomes [1] and then the number 1. A row that is not
    // valid JSON gives an undefined value, which the check below catches.
    const QJsonValue posted =
        QJsonDocument::fromJson(u"[%1]"_s.arg(message).toUtf8()).array().first();
    QVERIFY(!posted.isUndefined());
    host.receive(web::mediaOrigin(), host.pageUrl().fragment(), posted);
    QCOMPARE(lines.count(u"a message of the wrong shape was skipped"_s), 1);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(playback.size(), 0);
    QCOMPARE(room.remoteParticipants().size(), 1);
    QCOMPARE(room.remoteParticipants().first().identity, u"sara"_s);
  }

  void snapshotsAndEvents()
  {
    FakeClock clock;
    MediaHost host(u"p"_s, clock);
    FakePage page(host);
    page.ready();
    WebMediaRoom room(&host);
    // A second room on the same host shows that messages go by room number: those for room 1 must
    // leave it unchanged.
    WebMediaRoom other(&host);
    QSignalSpy changed(&room, &MediaRoom::changed);
    QSignalSpy gone(&room, &MediaRoom::disconnected);
    QSignalSpy joined(&room, &MediaRoom::participantConnected);
    QSignalSpy playback(&room, &MediaRoom::audioPlaybackChanged);
    QSignalSpy otherChanged(&other, &MediaRoom::changed);
    // A disconnect before the room connected is no loss of a connection.
    page.post({{"t", "event"}, {"room", 1}, {"event", "disconnected"}, {"reason", "UNKNOWN"}});
    QCOMPARE(gone.size(), 0);
    QVERIFY(!fails(room.connect(u"wss://lk.example"_s, u"t"_s)));
    // Connecting alone brings no people. The local participant stays null until a snapshot carries
    // one.
    QVERIFY(!room.localParticipant());
    page.post(
        snapshotOf(1, {personJson(u"sara"_s, true), personJson(u"ali"_s)}, personJson(u"me"_s)));
    // One snapshot gives one signal, although it brings two remote people and the local one.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(otherChanged.size(), 0);
    QCOMPARE(room.remoteParticipants().size(), 2);
    const MediaParticipant sara = room.remoteParticipants().first();
    QCOMPARE(sara.identity, u"sara"_s);
    QCOMPARE(sara.name, u"SARA"_s);
    QCOMPARE(sara.audioLevel, 0.25);
    QVERIFY(sara.showsCamera());
    // The JSON has no field for this. The room sets it by where the person stands in the snapshot:
    // false under "remote", true under "local".
    QVERIFY(!sara.local);
    QVERIFY(!room.remoteParticipants().at(1).showsCamera());
    QVERIFY(room.localParticipant() && room.localParticipant()->local);
    page.post({{"t", "event"}, {"room", 1}, {"event", "participantConnected"}});
    QCOMPARE(joined.size(), 1);
    page.post({{"t", "event"}, {"room", 1}, {"event", "playback"}, {"playing", false}});
    QCOMPARE(playback.size(), 1);
    // The snapshot had said that audio can play, so the event has to override the stored flag as
    // well as emit the signal.
    QVERIFY(!room.canPlaybackAudio());
    page.post(
        {{"t", "event"}, {"room", 1}, {"event", "disconnected"}, {"reason", "DUPLICATE_IDENTITY"}});
    QCOMPARE(gone.size(), 1);
    QCOMPARE(gone.first().first().toString(), u"DUPLICATE_IDENTITY"_s);
    QCOMPARE(otherChanged.size(), 0);
  }

  // Connect failures come back with the page's kind, class and reason.
  void connectFailures()
  {
    FakeClock clock;
    MediaHost host(u"p"_s, clock);
    FakePage page(host);
    page.ready();
    WebMediaRoom room(&host);
    page.error = {{"kind", "signal"}, {"class", "ConnectionError"}, {"reason", "NotAllowed"}};
    // The error is caught here and not through fails(), which hands back the class alone, while
    // this test also needs the kind and the description. If nothing is thrown, QFAIL ends the
    // test.
    try {
      test::await(room.connect(u"wss://lk.example"_s, u"t"_s));
      QFAIL("connected");
    } catch (const MediaError& e) {
      QCOMPARE(e.kind(), MediaError::Kind::Signal);
      QVERIFY(e.isConnectionFailure());
      QCOMPARE(e.describe(), u"signal ConnectionError NotAllowed"_s);
    }
    // The same class comes with another kind and an empty reason, now for the camera command, so
    // the page's class has to pass through for commands other than connect too.
    page.error = {{"kind", "media"}, {"class", "ConnectionError"}, {"reason", ""}};
    QString errorClass;
    QVERIFY(fails(room.setCameraEnabled(true), &errorClass));
    QCOMPARE(errorClass, u"ConnectionError"_s);
  }

  // Only ws, wss, http and https reach the page; the host of a call is admitted while it runs.
  void addresses_data()
  {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("reaches");
    QTest::newRow("wss") << u"wss://lk.test:7443/"_s << true;
    QTest::newRow("plain ws of the LAN") << u"ws://192.168.5.5:7880"_s << true;
    QTest::newRow("https") << u"https://lk.test/"_s << true;
    QTest::newRow("file") << u"file:///etc/passwd"_s << false;
    QTest::newRow("javascript") << u"javascript:alert(document.cookie)"_s << false;
    QTest::newRow("data") << u"data:text/html,hi"_s << false;
    // The app's own scheme is refused as well: being its own page does not make an address a media
    // server.
    QTest::newRow("quorel-app") << u"quorel-app://media/call.html"_s << false;
    QTest::newRow("empty") << u""_s << false;
  }

  void addresses()
  {
    QFETCH(QString, url);
    QFETCH(bool, reaches);
    FakeClock clock;
    // The admissions are one instance for the whole process, so this test uses a profile name of
    // its own. With "p", hosts admitted by other tests could mix into the counts.
    MediaHost host(u"profile-addresses"_s, clock);
    FakePage page(host);
    page.ready();
    auto room = std::make_unique<WebMediaRoom>(&host);
    QString errorClass;
    QCOMPARE(fails(room->connect(url, u"t"_s), &errorClass), !reaches);
    // A refused address must fail before a command is sent, so the page's list stays empty.
    QCOMPARE(page.commands.size(), reaches ? 1 : 0);
    const QString key = web::hostKey(QUrl(url));
    const auto hosts = [] { return web::Admissions::instance().hostsOf(u"profile-addresses"_s); };
    if (!reaches) {
      QCOMPARE(errorClass, u"UnusableAddress"_s);
      QVERIFY(hosts().isEmpty());
      return;
    }
    // The value is a count, and a missing host reads as 0. One connected room makes it 1, and its
    // disconnect must remove the entry, since the map is then expected to be empty.
    QCOMPARE(hosts().value(key), 1);
    QVERIFY(!fails(room->disconnect()));
    QVERIFY(hosts().isEmpty());
    // A room that goes without its disconnect releases its host too.
    auto again = std::make_unique<WebMediaRoom>(&host);
    QVERIFY(!fails(again->connect(url, u"t"_s)));
    QCOMPARE(hosts().value(key), 1);
    // Destroying the room must do the release that disconnect() did above, or the host would stay
    // admitted after the call.
    again.reset();
    QVERIFY(hosts().isEmpty());
  }

  // The page went away: a connected room has lost its media, commands waiting fail, and the
  // page loads again under a new key.
  void pageLost()
  {
    FakeClock clock;
    MediaHost host(u"p"_s, clock);
    FakePage page(host);
    page.ready();
    // The two rooms stand for the two states that a lost page can meet: one is connected, the
    // other still waits for the answer to its connect.
    WebMediaRoom connected(&host);
    WebMediaRoom joining(&host);
    QVERIFY(!fails(connected.connect(u"wss://lk.example"_s, u"t"_s)));
    QSignalSpy gone(&connected, &MediaRoom::disconnected);
    QSignalSpy joiningGone(&joining, &MediaRoom::disconnected);
    // Holding starts after the first room has connected, so just the second connect stays open.
    page.hold = true;
    QString thrown;
    [](WebMediaRoom& r, QString& thrown) -> QCoro::Task<> {
      try {
        QCoro::Task<> sent = r.connect(u"wss://lk.example"_s, u"t"_s); // named (GCC 12)
        co_await std::move(sent);
      } catch (const MediaError& e) {
        thrown = e.errorClass();
      }
    }(joining, thrown);
    // The second connect has reached the page, so it waits for its answer and not for the page to
    // be ready.
    QCOMPARE(page.commands.size(), 2);
    const QUrl before = host.pageUrl();
    Lines lines;
    // Everything below is checked without turning the event loop, so it has to happen inside this
    // call. The connected room reports by its signal, the joining one by the exception from its
    // connect, and not by both.
    host.rendererGone();
    QCOMPARE(gone.size(), 1);
    QCOMPARE(gone.first().first().toString(), QString::fromLatin1(WebMediaRoom::pageLostReason));
    QCOMPARE(joiningGone.size(), 0);
    QCOMPARE(thrown, u"PageGone"_s);
    QVERIFY(!host.isReady());
    // The address differs by its new key, so a late message from the old page no longer matches.
    QVERIFY(host.pageUrl() != before);
    QVERIFY(connected.remoteParticipants().isEmpty());
    // The old rooms are over; a new room works once the new page is ready.
    QString errorClass;
    // The host stays usable, but a room that lost its page does not come back: its commands fail
    // at once, while its disconnect still succeeds, so callers can tidy up in the usual way.
    QVERIFY(fails(connected.startAudio(), &errorClass));
    QCOMPARE(errorClass, u"PageGone"_s);
    QVERIFY(!fails(connected.disconnect()));
    page.hold = false;
    page.ready();
    WebMediaRoom next(&host);
    QVERIFY(!fails(next.connect(u"wss://lk.example"_s, u"t"_s)));
  }

  // The account's host goes (a sign-out, another account): its rooms have lost their media and
  // a command waiting resumes with a failure once the host is gone.
  void hostGoes()
  {
    FakeClock clock;
    auto host = std::make_unique<MediaHost>(u"p"_s, clock);
    FakePage page(*host);
    page.ready();
    WebMediaRoom room(host.get());
    QVERIFY(!fails(room.connect(u"wss://lk.example"_s, u"t"_s)));
    QSignalSpy gone(&room, &MediaRoom::disconnected);
    // The microphone command reaches the page but gets no answer, so it is still open when the
    // host is destroyed.
    page.hold = true;
    QString thrown;
    bool over = false;
    [](WebMediaRoom& r, QString& thrown, bool& over) -> QCoro::Task<> {
      try {
        QCoro::Task<> sent = r.setMicrophoneEnabled(true); // named (GCC 12)
        co_await std::move(sent);
      } catch (const MediaError& e) {
        thrown = e.errorClass();
      }
      over = true;
    }(room, thrown, over);
    // The room reports its loss during the destruction, but the waiting command resumes later,
    // from the event loop. Resumed inside the destructor, its code could reach for a host that is
    // half gone.
    host.reset();
    QCOMPARE(gone.size(), 1);
    QVERIFY(!over);
    QTRY_VERIFY(over);
    QCOMPARE(thrown, u"PageGone"_s);
    // The room outlives its host, so disconnect() has to end well without touching it.
    QVERIFY(!fails(room.disconnect()));
  }
};

// This supplies main() with an application object, which the event loop in these tests needs. The
// moc output of the class follows, as it is declared in this source file.
QTEST_MAIN(TestMediaBridge)
#include "tst_media_bridge.moc"
