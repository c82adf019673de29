// The window's player in the desktop's media controls: what the controls are shown and what
// their calls ask of the player (a pure mapping), then the service itself on the session bus,
// driven by a client that calls it the way a desktop does.
#include "fake_audio_engine.h"

#include "audio/audio_controller.h"
#include "audio/mpris_mapping.h"
#include "audio/mpris_now_playing.h"

#include <QBuffer>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

using OptionalTrack = std::optional<MprisTrack>;
using OptionalCommand = std::optional<MprisCommand>;
Q_DECLARE_METATYPE(quorel::MprisTrack)
Q_DECLARE_METATYPE(OptionalTrack)
Q_DECLARE_METATYPE(OptionalCommand)

namespace quorel {
// QCOMPARE finds this overload through the command's namespace and uses it to print a mismatch,
// for example "seek 3500" or "none". Qt Test frees the result with delete[], so it must come from
// qstrdup.
char* toString(const std::optional<MprisCommand>& command)
{
  if (!command)
    return qstrdup("none");
  QString text = command->word;
  if (command->milliseconds)
    text += u" "_s + QString::number(*command->milliseconds);
  return qstrdup(text.toUtf8().constData());
}
} // namespace quorel

namespace {

/// A track 10 s long, 2 s in, playing, with a next one.
MprisTrack playing()
{
  MprisTrack t;
  t.info.title = u"Sara"_s;
  t.info.subtitle = u"Voice message"_s;
  t.info.url = u"https://files.test/voice-1.m4a"_s;
  t.info.playing = true;
  t.info.hasNext = true;
  t.info.hasPrevious = true;
  // The seek rows count from these two values: 2 s in with 8 s left, so a jump of 1.5 s lands on
  // 3500 ms.
  t.position = 2s;
  t.duration = 10s;
  return t;
}

// Starts from a fresh playing track each time, so a row differs from the standard one only in what
// its change sets.
template <typename F> MprisTrack with(F change)
{
  MprisTrack t = playing();
  change(t);
  return t;
}

// A flat colour keeps the picture tiny and lets a test compare a pixel after reading it back.
QByteArray picture(Qt::GlobalColor color, const char* format)
{
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

QString pngCover(Qt::GlobalColor color)
{
  return u"data:image/png;base64,"_s + QString::fromLatin1(picture(color, "PNG").toBase64());
}

/// A value read off the bus: dictionaries arrive still marshalled.
QVariantMap asMap(const QVariant& value)
{
  // Values that never crossed the bus, or crossed it in a known type, take the plain path below.
  // For a value that is no map at all it gives an empty map, so a lookup in it simply finds
  // nothing.
  if (value.metaType() == QMetaType::fromType<QDBusArgument>())
    return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
  return value.toMap();
}

/// Runs `work` on another thread, as a desktop in another process would, while this thread
/// serves the player. (A blocking D-Bus call made on the serving thread would wait on itself.)
template <typename F> auto fromDesktop(F work) -> decltype(work())
{
  // The work runs on a pool thread, so the callers below capture names and arguments by value.
  // What they reach through `this` must stay alive until the loop ends, which it does because this
  // function does not return earlier.
  QFuture<decltype(work())> done = QtConcurrent::run(std::move(work));
  QDeadlineTimer deadline(10s);
  while (!done.isFinished() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  // Going on to result() would block this thread for good, as the unfinished call may be waiting
  // for it. Ending the program is the only way out of that.
  if (!done.isFinished())
    qFatal("the desktop's call did not come back");
  return done.result();
}

/// The desktop's side: its own connection to the session bus.
class Desktop : public QObject
{
  Q_OBJECT
public:
  // Connection names are shared across the process, and asking for one already in use returns that
  // same connection. The tag keeps each desktop apart. The name is built twice because `bus_` is
  // declared, and so initialised, before `tag_`.
  explicit Desktop(const QString& tag)
      : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"desktop-"_s + tag))
      , tag_(u"desktop-"_s + tag)
  {}
  // A named connection stays open in Qt's list until it is disconnected by name; dropping the
  // member alone would not close it.
  ~Desktop() override { QDBusConnection::disconnectFromBus(tag_); }

  QDBusConnection& bus() { return bus_; }

  bool sees(const QString& name)
  {
    return fromDesktop(
        [this, name] { return bus_.interface()->isServiceRegistered(name).value(); });
  }

  /// Listens to the player's change and seek signals.
  bool listen(const QString& name)
  {
    // D-Bus signals are connected by the text of the slot's signature, so the argument types must
    // match those of the signal: a qlonglong for Seeked. They are delivered through this thread's
    // event loop, which is why the tests wait for them with QTRY.
    return bus_.connect(name, mpris::path, u"org.freedesktop.DBus.Properties"_s,
                        u"PropertiesChanged"_s, this,
                        SLOT(propertiesChanged(QString, QVariantMap, QStringList))) &&
           bus_.connect(name, mpris::path, mpris::playerInterface, u"Seeked"_s, this,
                        SLOT(seeked(qlonglong)));
  }

  QVariant property(const QString& name, const QString& interface, const QString& property)
  {
    // The interface object is made on the worker thread too, because its constructor already asks
    // the service to describe itself and would block the serving thread.
    return fromDesktop([this, name, interface, property] {
      QDBusInterface object(name, mpris::path, interface, bus_);
      return object.property(property.toUtf8().constData());
    });
  }
  QVariant player(const QString& name, const QString& property)
  {
    // `this->` is needed because the parameter hides the method of the same name.
    return this->property(name, mpris::playerInterface, property);
  }

  // Returns the raw reply, so a caller can tell an answer from an error by its type. When it comes
  // back, the player has already run the method, and a test may check the player's state without
  // waiting.
  QDBusMessage call(const QString& name, const QString& interface, const QString& method,
                    const QVariantList& arguments = {})
  {
    return fromDesktop([this, name, interface, method, arguments] {
      QDBusInterface object(name, mpris::path, interface, bus_);
      return object.callWithArgumentList(QDBus::Block, method, arguments);
    });
  }
  QDBusMessage play(const QString& name, const QString& method, const QVariantList& arguments = {})
  {
    return call(name, mpris::playerInterface, method, arguments);
  }

  // One entry per signal, holding only what that signal carried; a property that did not change is
  // missing from the map.
  QList<QVariantMap> changes;
  QList<qlonglong> seeks;

public slots:
  void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&)
  {
    // The properties of the root interface arrive through the same signal and are left out here,
    // so the counts in the tests concern the player alone.
    if (interface == mpris::playerInterface)
      changes << changed;
  }
  void seeked(qlonglong position) { seeks << position; }

private:
  QDBusConnection bus_;
  QString tag_;
};

/// A connection of its own to the session bus, closed last.
struct OwnConnection
{
  // The parameter has been moved from by the time the bus is opened, so `this->name` must be read.
  // That works because `name` is declared before `bus`.
  explicit OwnConnection(QString name)
      : name(std::move(name))
      , bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, this->name))
  {}
  ~OwnConnection() { QDBusConnection::disconnectFromBus(name); }
  QString name;
  QDBusConnection bus;
};

/// The window's player over a fake engine, published on its own connection.
struct Published
{
  // The two callbacks read `canRaise` and count `raised` at the time of the call, so a test can
  // change the answer while the player is published. The object must not move, since they hold its
  // address.
  explicit Published(const QString& tag, const QString& folder)
      : connection(u"player-"_s + tag)
      , mpris(connection.bus, folder, {[this] { return canRaise; }, [this] { ++raised; }})
  {
    auto fake = std::make_unique<FakeAudioEngine>();
    engine = fake.get();
    audio = std::make_unique<AudioController>(std::move(fake), focus, mpris);
  }

  // The order of the members matters: the controller uses the focus and the MPRIS object, which
  // uses the connection. They are destroyed from the bottom up, so each goes before what it
  // depends on.
  OwnConnection connection;
  bool canRaise = true;
  int raised = 0;
  MediaFocus focus;
  MprisNowPlaying mpris;
  // Owned by the controller, so it dangles once `audio` is reset.
  FakeAudioEngine* engine = nullptr;
  std::unique_ptr<AudioController> audio;

  /// Who holds `name` on the bus is this player's connection.
  bool holds(const QString& name)
  {
    // The unique name the bus gave this connection. Comparing owners, instead of asking whether
    // the name exists, keeps the answer right when another program on the same bus holds it. A
    // name with no owner compares as not held.
    const QString unique = connection.bus.baseService();
    return fromDesktop([this, name, unique] {
      return connection.bus.interface()->serviceOwner(name).value() == unique;
    });
  }
};

// The plain name with the process id added, such as ".instance4321". The word before the number is
// needed because a part of a bus name may not begin with a digit.
QString instanceName()
{
  return mpris::busName + u".instance"_s + QString::number(QCoreApplication::applicationPid());
}

} // namespace

// The table tests work on plain values and need no bus. Those that publish a player on the session
// bus call requireBus() first, and the last two run on a connection that was never opened.
class TestAudioMpris : public QObject
{
  Q_OBJECT

private:
  // The cover folder shared by the tests that play something. Several of them check that it is
  // empty at the end, so a test that left a cover behind would make a later one fail.
  QTemporaryDir dir_;

  void requireBus()
  {
    if (!QDBusConnection::sessionBus().isConnected())
      QSKIP("no session bus (scripts/test.sh runs the tests on a private one)");
  }

private Q_SLOTS:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  // ---- what the controls are shown ----

  void trackIds()
  {
    const QDBusObjectPath a = mprisTrackId(u"https://files.test/a.m4a"_s);
    static const QRegularExpression objectPath(u"^(/[A-Za-z0-9_]+)+$"_s);
    // The bus accepts only letters, digits and underscores between the slashes, so a url cannot be
    // used as it is.
    QVERIFY2(objectPath.match(a.path()).hasMatch(), qPrintable(a.path()));
    QVERIFY(!a.path().startsWith(u"/org/mpris"_s)); // reserved for "no track"
    // The id has to be repeatable: SetPosition sends it back, and it is compared with the id of
    // the current track.
    QCOMPARE(mprisTrackId(u"https://files.test/a.m4a"_s), a);
    QVERIFY(mprisTrackId(u"https://files.test/b.m4a"_s) != a);
    // Even an empty url must give a valid path with at least one part after the slash.
    QVERIFY(objectPath.match(mprisTrackId(u""_s).path()).hasMatch());
  }

  void properties_data()
  {
    QTest::addColumn<OptionalTrack>("track");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value"); // invalid: the entry is missing
    const OptionalTrack none;
    QTest::newRow("nothing: stopped") << none << u"PlaybackStatus"_s << QVariant(u"Stopped"_s);
    QTest::newRow("nothing: no metadata") << none << u"Metadata"_s << QVariant(QVariantMap());
    QTest::newRow("nothing: cannot play") << none << u"CanPlay"_s << QVariant(false);
    QTest::newRow("nothing: cannot go back") << none << u"CanGoPrevious"_s << QVariant(false);
    // Control stays true without a track, while the single abilities turn false.
    QTest::newRow("nothing: still controllable") << none << u"CanControl"_s << QVariant(true);
    QTest::newRow("nothing: rate 1") << none << u"Rate"_s << QVariant(1.0);
    QTest::newRow("playing") << OptionalTrack(playing()) << u"PlaybackStatus"_s
                             << QVariant(u"Playing"_s);
    QTest::newRow("paused") << OptionalTrack(with([](MprisTrack& t) { t.info.playing = false; }))
                            << u"PlaybackStatus"_s << QVariant(u"Paused"_s);
    QTest::newRow("speed is the rate")
        << OptionalTrack(with([](MprisTrack& t) { t.info.speed = 1.5; })) << u"Rate"_s
        << QVariant(1.5);
    // The limits of the rate do not depend on a track, so they are checked with none loaded.
    QTest::newRow("slowest step") << none << u"MinimumRate"_s << QVariant(0.5);
    QTest::newRow("fastest step") << none << u"MaximumRate"_s << QVariant(2.0);
    QTest::newRow("next") << OptionalTrack(playing()) << u"CanGoNext"_s << QVariant(true);
    QTest::newRow("last track") << OptionalTrack(with([](MprisTrack& t) {
      t.info.hasNext = false;
    })) << u"CanGoNext"_s << QVariant(false);
    // Going back stays possible on the first track, where it starts that track over.
    QTest::newRow("first track still restarts")
        << OptionalTrack(with([](MprisTrack& t) { t.info.hasPrevious = false; }))
        << u"CanGoPrevious"_s << QVariant(true);
    QTest::newRow("seekable") << OptionalTrack(playing()) << u"CanSeek"_s << QVariant(true);
    // A seek is checked against the length, so without one none is offered.
    QTest::newRow("length unknown: not seekable")
        << OptionalTrack(with([](MprisTrack& t) { t.duration.reset(); })) << u"CanSeek"_s
        << QVariant(false);
  }
  void properties()
  {
    QFETCH(OptionalTrack, track);
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    const QVariantMap props = mprisPlayerProperties(track);
    QVERIFY(!props.contains(u"Position"_s)); // it changes without notice
    // A missing entry gives an invalid QVariant, so a row with an invalid value checks for
    // absence.
    QCOMPARE(props.value(name), value);
  }

  void metadata_data()
  {
    QTest::addColumn<MprisTrack>("track");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value"); // invalid: the entry is missing
    const MprisTrack t = playing();
    QTest::newRow("id") << t << u"mpris:trackid"_s << QVariant::fromValue(mprisTrackId(t.info.url));
    QTest::newRow("title") << t << u"xesam:title"_s << QVariant(u"Sara"_s);
    QTest::newRow("subtitle as artist")
        << t << u"xesam:artist"_s << QVariant(QStringList{u"Voice message"_s});
    // The key is left out rather than sent as an empty list.
    QTest::newRow("no subtitle, no artist")
        << with([](MprisTrack& t) { t.info.subtitle.clear(); }) << u"xesam:artist"_s << QVariant();
    // MPRIS counts in microseconds: 10 s are 10'000'000. The player's own seek commands are in
    // milliseconds.
    QTest::newRow("length in microseconds")
        << t << u"mpris:length"_s << QVariant(qlonglong(10'000'000));
    QTest::newRow("length unknown")
        << with([](MprisTrack& t) { t.duration.reset(); }) << u"mpris:length"_s << QVariant();
    QTest::newRow("no cover") << t << u"mpris:artUrl"_s << QVariant();
    QTest::newRow("cover") << with([](MprisTrack& t) {
      t.artUrl = u"file:///run/user/1/quorel/c.png"_s;
    }) << u"mpris:artUrl"_s << QVariant(u"file:///run/user/1/quorel/c.png"_s);
  }
  void metadata()
  {
    QFETCH(MprisTrack, track);
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    const QVariantMap m = mprisMetadata(track);
    QCOMPARE(m.value(key), value);
    // The properties must carry the very same map, so both ways of asking agree.
    QCOMPARE(mprisPlayerProperties(track).value(u"Metadata"_s).toMap(), m);
  }

  void changes()
  {
    // Only entries that differ are reported, with their new values. The key lists below are in
    // alphabetical order because QVariantMap sorts its keys. Rate and CanControl are missing after
    // clearing, since they are the same with and without a track.
    const QVariantMap before = mprisPlayerProperties(playing());
    QCOMPARE(mprisChanges(before, before), QVariantMap());
    const QVariantMap paused =
        mprisPlayerProperties(with([](MprisTrack& t) { t.info.playing = false; }));
    QCOMPARE(mprisChanges(before, paused), (QVariantMap{{u"PlaybackStatus"_s, u"Paused"_s}}));
    // A new track changes its metadata only; a track found to be longer likewise.
    const MprisTrack other = with([](MprisTrack& t) { t.info.url = u"https://files.test/b"_s; });
    QCOMPARE(mprisChanges(before, mprisPlayerProperties(other)).keys(), QStringList{u"Metadata"_s});
    QCOMPARE(
        mprisChanges(before, mprisPlayerProperties(with([](MprisTrack& t) { t.duration = 12s; })))
            .keys(),
        QStringList{u"Metadata"_s});
    // The player cleared: everything that depends on a track.
    QCOMPARE(mprisChanges(before, mprisPlayerProperties(std::nullopt)).keys(),
             (QStringList{u"CanGoNext"_s, u"CanGoPrevious"_s, u"CanPause"_s, u"CanPlay"_s,
                          u"CanSeek"_s, u"Metadata"_s, u"PlaybackStatus"_s}));
  }

  // ---- what the controls' calls ask of the player ----

  void commands_data()
  {
    QTest::addColumn<OptionalTrack>("track");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<OptionalCommand>("command");
    // The standard track, 2 s into 10 s with a next one; the two below differ from it in one field
    // each. An empty expected command means the call is ignored.
    const OptionalTrack t = playing();
    const OptionalTrack last = with([](MprisTrack& t) { t.info.hasNext = false; });
    const OptionalTrack unknownLength = with([](MprisTrack& t) { t.duration.reset(); });
    const QVariant id = QVariant::fromValue(mprisTrackId(t->info.url));
    auto word = [](const char16_t* w, std::optional<qint64> ms = std::nullopt) {
      return OptionalCommand(MprisCommand{QString::fromUtf16(w), ms});
    };
    const OptionalCommand nothing;
    auto x = [](qlonglong v) { return QVariant(v); };

    QTest::newRow("nothing loaded") << OptionalTrack() << u"Play"_s << QVariantList() << nothing;
    QTest::newRow("play") << t << u"Play"_s << QVariantList() << word(u"play");
    QTest::newRow("pause") << t << u"Pause"_s << QVariantList() << word(u"pause");
    QTest::newRow("play/pause") << t << u"PlayPause"_s << QVariantList() << word(u"toggle");
    QTest::newRow("stop") << t << u"Stop"_s << QVariantList() << word(u"stop");
    QTest::newRow("next") << t << u"Next"_s << QVariantList() << word(u"next");
    QTest::newRow("next after the last") << last << u"Next"_s << QVariantList() << nothing;
    QTest::newRow("previous") << t << u"Previous"_s << QVariantList() << word(u"previous");
    QTest::newRow("unknown") << t << u"Dance"_s << QVariantList() << nothing;

    // Seek is relative and in microseconds: 2'000'000 + 1'500'000 = 3'500'000, sent to the player
    // as 3500 ms.
    QTest::newRow("seek ahead") << t << u"Seek"_s << QVariantList{x(1'500'000)}
                                << word(u"seek", 3500);
    QTest::newRow("seek back") << t << u"Seek"_s << QVariantList{x(-1'000'000)}
                               << word(u"seek", 1000);
    // 2 s - 5 s would be -3 s and is held at 0.
    QTest::newRow("seek before the start")
        << t << u"Seek"_s << QVariantList{x(-5'000'000)} << word(u"seek", 0);
    QTest::newRow("seek to the end")
        << t << u"Seek"_s << QVariantList{x(8'000'000)} << word(u"seek", 10'000);
    // One microsecond past the end already counts as Next, while landing exactly on 10 s in the
    // row above is still a seek.
    QTest::newRow("seek past the end: next")
        << t << u"Seek"_s << QVariantList{x(8'000'001)} << word(u"next");
    QTest::newRow("seek past the end of the last")
        << last << u"Seek"_s << QVariantList{x(9'000'000)} << nothing;
    // 2'000'999 microseconds become 2000 ms; the rest is cut off, not rounded.
    QTest::newRow("seek rounds down to milliseconds")
        << t << u"Seek"_s << QVariantList{x(999)} << word(u"seek", 2000);
    QTest::newRow("seek with the length unknown")
        << unknownLength << u"Seek"_s << QVariantList{x(1'000'000)} << nothing;
    QTest::newRow("seek by text") << t << u"Seek"_s << QVariantList{u"1000000"_s} << nothing;

    QTest::newRow("set position") << t << u"SetPosition"_s << QVariantList{id, x(5'000'000)}
                                  << word(u"seek", 5000);
    QTest::newRow("set position to the end")
        << t << u"SetPosition"_s << QVariantList{id, x(10'000'000)} << word(u"seek", 10'000);
    // SetPosition is absolute and, unlike Seek, does not move on to the next track: anything
    // outside 0 to the length is ignored.
    QTest::newRow("set position past the end")
        << t << u"SetPosition"_s << QVariantList{id, x(10'000'001)} << nothing;
    QTest::newRow("set negative position")
        << t << u"SetPosition"_s << QVariantList{id, x(-1)} << nothing;
    // The desktop may answer for a track that has just changed. The id guards against moving the
    // new one.
    QTest::newRow("set position of an earlier track")
        << t << u"SetPosition"_s
        << QVariantList{QVariant::fromValue(mprisTrackId(u"https://files.test/old"_s)),
                        x(5'000'000)}
        << nothing;
    // The characters are right but the type is a string, not an object path, so the call is
    // refused.
    QTest::newRow("set position by a text id")
        << t << u"SetPosition"_s
        << QVariantList{QVariant(id.value<QDBusObjectPath>().path()), x(5'000'000)} << nothing;
  }
  void commands()
  {
    QFETCH(OptionalTrack, track);
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);
    QFETCH(OptionalCommand, command);
    QCOMPARE(mprisCommand(method, arguments, track), command);
  }

  // ---- on the session bus ----

  void desktopSeesAndSteersThePlayer()
  {
    requireBus();
    Published p(u"main"_s, dir_.path());
    Desktop desktop(u"main"_s);

    // Nothing is offered until something plays.
    QTest::qWait(50);
    // Both the player's own view and the bus are asked, as a name could be held without the object
    // knowing.
    QVERIFY(p.mpris.ownedName().isEmpty());
    QVERIFY(!p.holds(mpris::busName));

    QList<Track> queue = testTracks(3, u"Voice message"_s);
    // Only the first track has a cover, so moving on to the second shows whether the old file is
    // removed.
    queue[0].cover = pngCover(Qt::red);
    p.audio->playFrom(queue[0], queue);
    // The name is requested without waiting for the bus, so it turns up only after the event loop
    // has run.
    QTRY_VERIFY(!p.mpris.ownedName().isEmpty());
    const QString name = p.mpris.ownedName();
    // Another test program on this bus may hold the plain name for a moment.
    QVERIFY2(name == mpris::busName || name == instanceName(), qPrintable(name));
    QVERIFY(desktop.sees(name));
    QVERIFY(desktop.listen(name));

    // The service itself.
    const QString root = mpris::rootInterface;
    QCOMPARE(desktop.property(name, root, u"Identity"_s), QVariant(u"Quorel"_s));
    QCOMPARE(desktop.property(name, root, u"DesktopEntry"_s), QVariant(u"app.quorel.Quorel"_s));
    QCOMPARE(desktop.property(name, root, u"CanQuit"_s), QVariant(false));
    QCOMPARE(desktop.property(name, root, u"CanRaise"_s), QVariant(true));
    QCOMPARE(desktop.call(name, root, u"Raise"_s).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(p.raised, 1);
    p.canRaise = false; // the host cannot bring the window forward
    QCOMPARE(desktop.property(name, root, u"CanRaise"_s), QVariant(false));
    desktop.call(name, root, u"Raise"_s);
    // The call is made but the host's callback is not run while raising is impossible, so the
    // count stays at 1.
    QCOMPARE(p.raised, 1);

    // The track: its cover is a private file the desktop reads by its address.
    QCOMPARE(desktop.player(name, u"PlaybackStatus"_s), QVariant(u"Playing"_s));
    QVariantMap meta = asMap(desktop.player(name, u"Metadata"_s));
    QCOMPARE(meta.value(u"xesam:title"_s), QVariant(u"t0"_s));
    QCOMPARE(meta.value(u"xesam:artist"_s), QVariant(QStringList{u"Voice message"_s}));
    QCOMPARE(meta.value(u"mpris:trackid"_s).value<QDBusObjectPath>(), mprisTrackId(queue[0].url));
    const QUrl art(meta.value(u"mpris:artUrl"_s).toString());
    QVERIFY(art.isLocalFile());
    QCOMPARE(QFileInfo(art.toLocalFile()).absolutePath(), QDir(dir_.path()).absolutePath());
    QImage shown(art.toLocalFile());
    // PNG keeps colours exactly, so the pixel can be compared for equality; this also shows that
    // the file is complete.
    QCOMPARE(shown.pixelColor(1, 1), QColor(Qt::red));
    // None of the read and write bits for group and others may be set, since the cover can belong
    // to a private message.
    QCOMPARE(QFile(art.toLocalFile()).permissions() &
                 (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
    QVERIFY(!meta.contains(u"mpris:length"_s)); // not known yet
    QCOMPARE(desktop.player(name, u"CanSeek"_s), QVariant(false));

    // The length arrives with the player's first report; position ticks are read, not sent.
    p.engine->reach(1s);
    QTRY_VERIFY(!desktop.changes.isEmpty());
    QCOMPARE(asMap(desktop.changes.last().value(u"Metadata"_s)).value(u"mpris:length"_s),
             QVariant(qlonglong(10'000'000)));
    QCOMPARE(desktop.changes.last().value(u"CanSeek"_s), QVariant(true));
    // The next report changes the position alone. Reading Position afterwards runs the event loop,
    // so a signal sent for the tick would have had its chance to arrive before the count is
    // compared.
    const qsizetype changesBefore = desktop.changes.size();
    p.engine->reach(2s);
    QCOMPARE(desktop.player(name, u"Position"_s), QVariant(qlonglong(2'000'000)));
    QCOMPARE(desktop.changes.size(), changesBefore);
    QCOMPARE(desktop.player(name, u"CanGoNext"_s), QVariant(true));
    QCOMPARE(desktop.player(name, u"Rate"_s), QVariant(1.0));

    // Its calls.
    desktop.play(name, u"PlayPause"_s);
    QVERIFY(!p.audio->playback().playing);
    QTRY_VERIFY(!desktop.changes.isEmpty() &&
                desktop.changes.last().value(u"PlaybackStatus"_s) == u"Paused"_s);
    desktop.play(name, u"Play"_s);
    QVERIFY(p.audio->playback().playing);

    desktop.play(name, u"Seek"_s, {qlonglong(1'500'000)});
    QCOMPARE(p.engine->seeks.last(), 3500ms);
    // The Seeked signal carries the new absolute position in microseconds, not the distance of the
    // jump.
    QTRY_COMPARE(desktop.seeks, QList<qlonglong>{3'500'000});
    QCOMPARE(desktop.player(name, u"Position"_s), QVariant(qlonglong(3'500'000)));

    desktop.play(name, u"SetPosition"_s,
                 {QVariant::fromValue(mprisTrackId(queue[0].url)), qlonglong(6'000'000)});
    QCOMPARE(p.engine->seeks.last(), 6000ms);
    QTRY_COMPARE(desktop.seeks.size(), 2);
    desktop.play(name, u"SetPosition"_s,
                 {QVariant::fromValue(mprisTrackId(queue[1].url)), qlonglong(1'000'000)});
    // The id belongs to the second track while the first is playing, so the engine receives no
    // third seek.
    QCOMPARE(p.engine->seeks.size(), 2); // not the current track: ignored

    // A seek made in the window is told as well.
    p.audio->seek(4s);
    QTRY_COMPARE(desktop.seeks.size(), 3);
    QCOMPARE(desktop.seeks.last(), qlonglong(4'000'000));

    desktop.play(name, u"Next"_s);
    QCOMPARE(p.audio->index(), 1);
    QTRY_COMPARE(asMap(desktop.player(name, u"Metadata"_s)).value(u"xesam:title"_s),
                 QVariant(u"t1"_s));
    meta = asMap(desktop.player(name, u"Metadata"_s));
    QVERIFY(!meta.contains(u"mpris:artUrl"_s)); // this one has no cover: the old file is gone
    QVERIFY(!QFile::exists(art.toLocalFile()));
    desktop.play(name, u"Previous"_s);
    // The second track had only just begun, so Previous goes to the track before it and its cover
    // is written again. That makes the check for an empty folder after Stop meaningful.
    QCOMPARE(p.audio->index(), 0);

    // Stop clears the player: the name is given up, and the controls go back to other players.
    desktop.play(name, u"Stop"_s);
    QVERIFY(!p.audio->current());
    // The player's record and the bus are waited for separately, because the desktop sees the
    // release only once the bus has handled it.
    QTRY_VERIFY(p.mpris.ownedName().isEmpty());
    QTRY_VERIFY(!desktop.sees(name));
    QVERIFY(QDir(dir_.path()).entryList(QDir::Files).isEmpty());

    // Playing again takes it back.
    p.audio->playFrom(queue[2], queue);
    QTRY_VERIFY(!p.mpris.ownedName().isEmpty());
    QVERIFY(desktop.sees(p.mpris.ownedName()));
  }

  void takenNameGetsThisProcess()
  {
    requireBus();
    // Another copy of the program holds the plain name.
    Desktop other(u"other"_s);
    // Registering blocks until the bus answers, so it runs on the worker thread as well.
    // DontQueueService makes the bus refuse at once if the name is taken, instead of putting this
    // connection in line for it.
    const uint answer = fromDesktop([&other] {
      return uint(other.bus()
                      .interface()
                      ->registerService(mpris::busName, QDBusConnectionInterface::DontQueueService)
                      .value());
    });
    // Either answer serves the test: the plain name is now held by this desktop or was already
    // held by another program. What matters is that the player cannot get it.
    QVERIFY(answer == QDBusConnectionInterface::ServiceRegistered ||
            answer == QDBusConnectionInterface::ServiceNotRegistered); // held by someone
    Published p(u"second"_s, dir_.path());
    p.audio->playFrom(testTrack(u"a"_s), {});
    QTRY_COMPARE(p.mpris.ownedName(), instanceName());
    QVERIFY(other.sees(instanceName()));
  }

  void playerGoneWhilePlaying()
  {
    requireBus();
    Published p(u"gone"_s, dir_.path());
    Track t = testTrack(u"a"_s);
    t.cover = pngCover(Qt::red);
    p.audio->playFrom(t, {});
    QTRY_VERIFY(!p.mpris.ownedName().isEmpty());
    const QString name = p.mpris.ownedName();
    // The window's player is torn down (its scope goes) while the controls still show it.
    p.audio.reset();
    // Checked without waiting: the controller's destruction clears the record, the shown state and
    // the cover file at once. Only the release on the bus takes time, and the last check waits for
    // that.
    QVERIFY(p.mpris.ownedName().isEmpty());
    QCOMPARE(p.mpris.shown().value(u"PlaybackStatus"_s), QVariant(u"Stopped"_s));
    QVERIFY(QDir(dir_.path()).entryList(QDir::Files).isEmpty());
    Desktop desktop(u"gone"_s);
    QTRY_VERIFY(!desktop.sees(name));
  }

  void clearedBeforeTheBusAnswers()
  {
    requireBus();
    Published p(u"quick"_s, dir_.path());
    p.audio->playFrom(testTrack(u"a"_s), {});
    p.audio->stop(); // before the bus granted the name
    // Long enough for a late grant to arrive. A name granted after the stop must not be kept, or
    // the desktop would show controls for a player with nothing in it.
    QTest::qWait(300);
    QVERIFY(p.mpris.ownedName().isEmpty());
    // The plain name may belong to another program just then, so the test asks whether this
    // connection owns it, and then does the same for the name with the process id.
    QVERIFY(!p.holds(mpris::busName));
    QVERIFY(!p.holds(instanceName()));
  }

  void covers_data()
  {
    QTest::addColumn<QString>("cover");
    QTest::addColumn<QString>("suffix"); // empty: no cover shown
    const QString jpeg = QString::fromLatin1(picture(Qt::green, "JPEG").toBase64());
    QTest::newRow("png") << pngCover(Qt::red) << u"png"_s;
    // The address claims PNG but the bytes are JPEG; the suffix follows the bytes.
    QTest::newRow("kind from the content") << u"data:image/png;base64,"_s + jpeg << u"jpeg"_s;
    QTest::newRow("none") << QString() << QString();
    // The base64 is valid, but what it holds is no picture, so nothing may be written to disk.
    QTest::newRow("not a picture")
        << u"data:image/png;base64,"_s + QString::fromLatin1(QByteArray("#!/bin/sh").toBase64())
        << QString();
    // The bytes are a real picture; the declared type alone is enough to refuse it.
    QTest::newRow("not an image address") << u"data:text/plain;base64,"_s + jpeg << QString();
    QTest::newRow("not base64") << u"data:image/png,"_s + jpeg << QString();
    // The asterisk is not in the base64 alphabet. A lenient decoder would skip it and find the
    // picture behind it, so the decoding must be strict.
    QTest::newRow("broken base64") << u"data:image/png;base64,*"_s + jpeg << QString();
    // A cover on the web is neither fetched nor passed on to the desktop as an address.
    QTest::newRow("a web address") << u"https://files.test/cover.png"_s << QString();
  }
  void covers()
  {
    QFETCH(QString, cover);
    QFETCH(QString, suffix);
    // A folder for each row, so the file counts are not affected by the shared one.
    QTemporaryDir folder;
    // No bus is needed here, as the shown properties and the cover file are made without a
    // connection.
    MprisNowPlaying mpris(QDBusConnection(u"nowhere"_s), folder.path(), {});
    NowPlaying::Info info;
    info.url = u"https://files.test/a.m4a"_s;
    info.cover = cover;
    mpris.update(info);
    const QString art =
        mpris.shown().value(u"Metadata"_s).toMap().value(u"mpris:artUrl"_s).toString();
    const QStringList files = QDir(folder.path()).entryList(QDir::Files);
    if (suffix.isEmpty()) {
      QVERIFY2(art.isEmpty(), qPrintable(art));
      QVERIFY(files.isEmpty());
      return;
    }
    QCOMPARE(files.size(), 1);
    QCOMPARE(QFileInfo(files[0]).suffix(), suffix);
    // The address shown must lead to the one file in the folder, not merely to some valid path.
    QCOMPARE(QUrl(art).toLocalFile(), QDir(folder.path()).filePath(files[0]));
    mpris.update(info); // the same cover again: the same file
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), files);
    // The file lives only as long as its track is shown.
    mpris.clear();
    QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());
  }

  void windowsWithoutABusPlayQuietly()
  {
    // A connection that never reached a bus: the player goes on, nothing is published.
    MediaFocus focus;
    // The name belongs to no open connection, so the object is unconnected from the start.
    MprisNowPlaying mpris(QDBusConnection(u"nowhere"_s), dir_.path(), {});
    auto fake = std::make_unique<FakeAudioEngine>();
    AudioController audio(std::move(fake), focus, mpris);
    Track t = testTrack(u"a"_s);
    t.cover = pngCover(Qt::blue);
    audio.playFrom(t, {});
    QVERIFY(audio.playback().playing);
    QCOMPARE(mpris.shown().value(u"PlaybackStatus"_s), QVariant(u"Playing"_s));
    const QUrl art(mpris.shown().value(u"Metadata"_s).toMap().value(u"mpris:artUrl"_s).toUrl());
    QVERIFY(QFile::exists(art.toLocalFile()));
    // The state and the cover are kept up to date all the same; only the name is missing.
    QVERIFY(mpris.ownedName().isEmpty());
    audio.stop();
    QVERIFY(QDir(dir_.path()).entryList(QDir::Files).isEmpty());
  }
};

// A core application is enough: the event loop and D-Bus work without a display, and QImage can
// draw without one.
QTEST_GUILESS_MAIN(TestAudioMpris)
#include "tst_audio_mpris.moc"
