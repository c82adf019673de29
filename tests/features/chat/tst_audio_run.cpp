// Audio runs read from a real account cache, and opening a forward's source.

#include "await.h"
#include "features/chat/audio_run.h"
#include "features/chat/forward_source.h"
#include "kit/router.h"
#include "l10n/s.h"
#include "net/pids/pids.h"
#include "shell/route_facts.h"
#include "store/app_db.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::chat;
using quorel::test::await;

namespace {

// Kinds of the rows of a run, one letter each: v voice note, m music, t text, s system,
// p picture, d deleted voice note, 2 two audio files in one message.
db::MessagesCompanion row(qint64 room, qint64 seq, QChar kind, const QString& author = u"Sara"_s)
{
  // Every row has the same sender number and time, so within a room rows differ only by seq,
  // author and what the letter adds below. The body starts empty; the 't' case is the one that
  // fills it.
  auto c =
      db::MessagesCompanion::insert(room, seq, 7, author, QString(), u"c%1"_s.arg(seq),
                                    QDateTime(QDate(2026, 3, 1), QTime(9, 0), QTimeZone::utc()));
  // Each arg() call replaces the lowest numbered place marker left, so the order seq, name, n
  // matters: seq fills both %1 spots, then name, then n. For seq 10, n 0 the url becomes
  // "/f/10-0". The duration, waveform and preview are the same in every file, so the tests can
  // compare against fixed values.
  const auto audio = [seq](const QString& name, int n) {
    return uR"({"id":%1,"url":"/f/%1-%3","mime":"audio/ogg","name":"%2","duration_ms":4100,
               "waveform":"AAEC","preview":"data:image/png;base64,AA"})"_s.arg(seq)
        .arg(name)
        .arg(n);
  };
  // There is no default case: an unlisted letter gives a row with neither text nor attachments.
  switch (kind.unicode()) {
  case 'v':
    c.attachments = u"["_s + audio(u"voice-%1.ogg"_s.arg(seq), 0) + u"]"_s;
    break;
  // The attachment stays in place, so the deleted flag alone has to keep this row out of the
  // tracks.
  case 'd':
    c.attachments = u"["_s + audio(u"voice-%1.ogg"_s.arg(seq), 0) + u"]"_s;
    c.deleted = true;
    break;
  case 'm':
    // Apart from its file name this attachment equals the voice note's, down to the mime type, so
    // the name is what tells music from a voice note.
    c.attachments = u"["_s + audio(u"song-%1.mp3"_s.arg(seq), 0) + u"]"_s;
    break;
  case '2':
    // A PDF sits between the two audio files, so skipping other types and keeping file order are
    // both tested. The last argument keeps the urls apart: "/f/10-0" and "/f/10-1".
    c.attachments = u"["_s + audio(u"a-%1.mp3"_s.arg(seq), 0) + u","_s +
                    uR"({"url":"/doc","mime":"application/pdf"})"_s + u","_s +
                    audio(u"b-%1.mp3"_s.arg(seq), 1) + u"]"_s;
    break;
  case 't':
    c.body = u"words"_s;
    break;
  case 's':
    c.kind = u"system"_s;
    c.meta = uR"({"type":"join"})"_s;
    break;
  case 'p':
    c.attachments = uR"([{"url":"/p.png","mime":"image/png"}])"_s;
    break;
  }
  return c;
}

QString absolute(const QString& url)
{
  // Plain joining, so `url` has to begin with a slash.
  return u"https://q.example"_s + url;
}

// Makes a learned post code visible in the router's location: with a code for the post the path is
// "/p/<code>", otherwise the base class's path, "/post/4/90" for seq 90 of room 4.
class FakeFacts : public RouteFacts
{
public:
  explicit FakeFacts(Pids& pids)
      : pids_(pids)
  {}
  QString postPath(qint64 room, qint64 seq) const override
  {
    if (const std::optional<QString> code = pids_.postCode(room, seq))
      return u"/p/"_s + *code;
    return RouteFacts::postPath(room, seq);
  }

private:
  // Not owned; the Pids object has to outlive this one.
  Pids& pids_;
};

} // namespace

class TestAudioRun : public QObject
{
  Q_OBJECT

  QTemporaryDir dir_;
  // Gives each database its own name in the shared directory, so no test or data row sees messages
  // stored by another.
  int counter_ = 0;

  std::unique_ptr<db::AppDb> openDb()
  {
    return std::make_unique<db::AppDb>(u"db%1"_s.arg(++counter_), dir_.path());
  }

  /// The rows `kinds` with seqs 10, 20, 30, ... in room 1 (and a voice note in room 2 at 25).
  std::unique_ptr<db::AppDb> filled(const QString& kinds, qint64 step = 10)
  {
    auto db = openDb();
    // Seqs follow position: "vvtv" with step 10 puts the text at 30. Each insert is awaited, so
    // all rows are stored when the database is handed back.
    for (qsizetype i = 0; i < kinds.size(); ++i)
      await(db->upsertMessage(row(1, (i + 1) * step, kinds.at(i))));
    // Seq 25 falls between room 1's 20 and 30, so a lookup that forgot the room would pick up this
    // row.
    await(db->upsertMessage(row(2, 25, u'v')));
    return db;
  }

private slots:
  void tracksOfOneMessage_data()
  {
    QTest::addColumn<QChar>("kind");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("subtitles");
    // Both kinds of audio carry the same preview, yet a cover is expected for music and not for
    // voice notes.
    QTest::addColumn<bool>("cover");
    QTest::newRow("voice note") << QChar(u'v') << u"Sara"_s << u"en"_s << QStringList{u"Sara"_s}
                                << QStringList{u"Voice message"_s} << false;
    QTest::newRow("voice note without author")
        << QChar(u'v') << u""_s << u"en"_s << QStringList{u"Voice message"_s}
        << QStringList{u"Voice message"_s} << false;
    QTest::newRow("voice note without author, Persian")
        << QChar(u'v') << u""_s << u"fa"_s << QStringList{u"پیام صوتی"_s}
        << QStringList{u"پیام صوتی"_s} << false;
    QTest::newRow("music") << QChar(u'm') << u"Sara"_s << u"en"_s << QStringList{u"song-10.mp3"_s}
                           << QStringList{u"Sara"_s} << true;
    QTest::newRow("two audio files in order")
        << QChar(u'2') << u"Sara"_s << u"en"_s << QStringList{u"a-10.mp3"_s, u"b-10.mp3"_s}
        << QStringList{u"Sara"_s, u"Sara"_s} << true;
    // With no tracks expected the checks inside the loop never run; the empty title and subtitle
    // lists are what is tested.
    QTest::newRow("deleted") << QChar(u'd') << u"Sara"_s << u"en"_s << QStringList{}
                             << QStringList{} << false;
    QTest::newRow("picture") << QChar(u'p') << u"Sara"_s << u"en"_s << QStringList{}
                             << QStringList{} << false;
  }
  void tracksOfOneMessage()
  {
    QFETCH(QChar, kind);
    QFETCH(QString, author);
    QFETCH(QString, language);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, subtitles);
    QFETCH(bool, cover);
    auto db = openDb();
    await(db->upsertMessage(row(1, 10, kind, author)));
    const std::optional<db::Message> m = await(db->message(1, 10));
    QVERIFY(m);
    // The language matters where the "Voice message" label is used: as a voice note's subtitle,
    // and as its title when the author is empty.
    const QList<Track> tracks = tracksOf(*m, absolute, *sForLanguage(language));
    QStringList gotTitles, gotSubtitles;
    for (const Track& t : tracks) {
      gotTitles << t.title;
      gotSubtitles << t.subtitle;
      QVERIFY(t.url.startsWith(u"https://q.example/f/10"_s));
      QCOMPARE(t.roomId, std::optional<qint64>(1));
      QCOMPARE(t.seq, std::optional<qint64>(10));
      QCOMPARE(t.durationMs, std::optional<qint64>(4100));
      QCOMPARE(t.waveform, std::optional<QString>(u"AAEC"_s));
      QCOMPARE(t.hasCover(), cover);
    }
    QCOMPARE(gotTitles, titles);
    QCOMPARE(gotSubtitles, subtitles);
  }

  void localRowHasNoTracks()
  {
    db::Message m;
    // A negative seq marks a local row. The same attachment gives one track once seq is 4, so the
    // sign alone makes the difference.
    m.seq = -4;
    m.attachments = uR"([{"url":"/f","mime":"audio/ogg","name":"voice-1"}])"_s;
    QVERIFY(tracksOf(m, absolute, *sForLanguage(u"en"_s)).isEmpty());
    m.seq = 4;
    QCOMPARE(tracksOf(m, absolute, *sForLanguage(u"en"_s)).size(), 1);
  }

  void run_data()
  {
    QTest::addColumn<QString>("kinds"); // seqs 10, 20, ...
    QTest::addColumn<qint64>("played");
    QTest::addColumn<QList<qint64>>("seqs");
    QTest::newRow("second of four") << u"vvvv"_s << 20LL << QList<qint64>{10, 20, 30, 40};
    // The text is at 30, so the voice note at 40 is cut off although it is audio.
    QTest::newRow("text breaks the run") << u"vvtv"_s << 20LL << QList<qint64>{10, 20};
    // The system row at 30 adds no track, but the run goes on past it to 40.
    QTest::newRow("system does not") << u"vvsv"_s << 20LL << QList<qint64>{10, 20, 40};
    // Picture at 10, voice 20, music 30, deleted 40, voice 50: the run from 20 is closed on both
    // sides, and voice notes and music share it.
    QTest::newRow("picture and deleted end it") << u"pvmdv"_s << 20LL << QList<qint64>{20, 30};
    // Seq 20 appears twice, once for each audio file of that message.
    QTest::newRow("two files of one message") << u"v2v"_s << 10LL << QList<qint64>{10, 20, 20, 30};
    QTest::newRow("played message not cached") << u"vvv"_s << 15LL << QList<qint64>{};
    // Seq 25 exists, but in room 2, so for room 1 it counts as not cached.
    QTest::newRow("out of room 2's seqs") << u"vvv"_s << 25LL << QList<qint64>{};
  }
  void run()
  {
    QFETCH(QString, kinds);
    QFETCH(qint64, played);
    QFETCH(QList<qint64>, seqs);
    auto db = filled(kinds);
    AudioRunSource source(db.get(), absolute, *sForLanguage(u"en"_s), 1, played);
    QList<qint64> got;
    for (const Track& t : await(source.load())) {
      got << *t.seq;
      QCOMPARE(t.roomId, std::optional<qint64>(1));
    }
    QCOMPARE(got, seqs);
  }

  void runStaysWithin300()
  {
    // Voice notes every 100 seqs from 100 to 1000: from 500 the run reaches 200..800 only.
    auto db = filled(u"vvvvvvvvvv"_s, 100);
    // Both ends are inclusive: 500 - 300 = 200 and 500 + 300 = 800. The notes at 100 and 900 stay
    // out although nothing breaks the run.
    AudioRunSource source(db.get(), absolute, *sForLanguage(u"en"_s), 1, 500);
    QList<qint64> got;
    for (const Track& t : await(source.load()))
      got << *t.seq;
    QCOMPARE(got, (QList<qint64>{200, 300, 400, 500, 600, 700, 800}));
  }

  void runWithoutDatabase()
  {
    AudioRunSource source(nullptr, absolute, *sForLanguage(u"en"_s), 1, 10);
    QVERIFY(await(source.load()).isEmpty());
    auto db = filled(u"vv"_s);
    AudioRunSource gone(db.get(), absolute, *sForLanguage(u"en"_s), 1, 10);
    // The source was built while the database lived. Loading afterwards has to notice that it is
    // gone and give an empty run, not use the dead pointer.
    db.reset();
    QVERIFY(await(gone.load()).isEmpty());
  }

  // ---- forward sources ----

  void forwardSources_data()
  {
    QTest::addColumn<QString>("forwardedFrom");
    QTest::addColumn<QString>("roomType"); // "" = not cached
    QTest::addColumn<bool>("personal");
    QTest::addColumn<QString>("location"); // "" = no navigation
    // A cached channel wins over the code: the room opens at the message, even though "/p/Ab3"
    // would be possible.
    QTest::newRow("joined channel") << uR"({"room_id":4,"seq":90,"code":"Ab3"})"_s << u"channel"_s
                                    << false << u"/rooms/4?jump=90"_s;
    QTest::newRow("cached group") << uR"({"room_id":4,"seq":90})"_s << u"group"_s << false
                                  << u"/rooms/4?jump=90"_s;
    // Being cached is not enough: a community, like the personal channel below, opens the post's
    // page instead of the room.
    QTest::newRow("community") << uR"({"room_id":4,"seq":90,"code":"Ab3"})"_s << u"community"_s
                               << false << u"/p/Ab3"_s;
    QTest::newRow("personal channel")
        << uR"({"room_id":4,"seq":90,"code":"Ab3"})"_s << u"channel"_s << true << u"/p/Ab3"_s;
    QTest::newRow("not cached") << uR"({"room_id":4,"seq":90,"code":"Ab3"})"_s << u""_s << false
                                << u"/p/Ab3"_s;
    QTest::newRow("not cached, no code")
        << uR"({"room_id":4,"seq":90})"_s << u""_s << false << u"/post/4/90"_s;
    // A code that is not a string is ignored, which leaves the path without a code.
    QTest::newRow("code not a text")
        << uR"({"room_id":4,"seq":90,"code":5})"_s << u""_s << false << u"/post/4/90"_s;
    // Room 4 is cached in this row and the invalid ones below, so an empty location comes from the
    // bad reference, not from a missing room.
    QTest::newRow("no room") << uR"({"author_name":"A","seq":90})"_s << u"channel"_s << false
                             << u""_s;
    QTest::newRow("room as text") << uR"({"room_id":"4","seq":90})"_s << u"channel"_s << false
                                  << u""_s;
    QTest::newRow("seq a fraction")
        << uR"({"room_id":4,"seq":9.5})"_s << u"channel"_s << false << u""_s;
    // 1e300 does not fit in a qint64, so the range has to be checked before converting.
    QTest::newRow("huge room") << uR"({"room_id":1e300,"seq":90})"_s << u"channel"_s << false
                               << u""_s;
  }
  void forwardSources()
  {
    QFETCH(QString, forwardedFrom);
    QFETCH(QString, roomType);
    QFETCH(bool, personal);
    QFETCH(QString, location);
    auto db = openDb();
    if (!roomType.isEmpty()) {
      db::RoomsCompanion room{.id = 4, .type = roomType, .name = u"News"_s};
      if (personal)
        room.personalOf = qint64(7);
      await(db->rooms().insertOrUpdate(room));
    }
    Scope scope;
    // The fake reads the same Pids that openForwardSource fills, so it has to come from this
    // scope, and the override has to be in place before the call.
    Pids& pids = scope.read(pidsProvider);
    scope.override(routeFactsProvider, std::make_unique<FakeFacts>(pids));
    QObject view;
    await(openForwardSource(scope, db.get(), &view,
                            QJsonDocument::fromJson(forwardedFrom.toUtf8()).object()));
    QCOMPARE(scope.read(routerProvider).location(), location);
  }

  void forwardSourceWithoutDatabaseOpensThePost()
  {
    Scope scope;
    QObject view;
    // With no cache to ask, the room counts as unknown and the post's page opens.
    await(openForwardSource(scope, nullptr, &view, QJsonObject{{u"room_id"_s, 4}, {u"seq"_s, 90}}));
    QCOMPARE(scope.read(routerProvider).location(), u"/post/4/90"_s);
  }

  void forwardSourceAfterTheViewLeft()
  {
    auto db = openDb();
    await(db->rooms().insertOrUpdate(
        db::RoomsCompanion{.id = 4, .type = u"channel"_s, .name = u"N"_s}));
    Scope scope;
    auto view = std::make_unique<QObject>();
    // The task starts running at once and is deliberately not awaited yet, so the view can be
    // destroyed while the lookup is pending.
    QCoro::Task<> task = openForwardSource(scope, db.get(), view.get(),
                                           QJsonObject{{u"room_id"_s, 4}, {u"seq"_s, 90}});
    view.reset(); // gone while the cache answers
    await(std::move(task));
    // The cached channel would have led to "/rooms/4?jump=90"; an empty location shows that
    // nothing navigates once the view is gone.
    QCOMPARE(scope.read(routerProvider).location(), u""_s);
    // The post's code is learned before the lookup all the same.
    Scope other;
    QObject alive;
    await(openForwardSource(other, nullptr, &alive,
                            QJsonObject{{u"room_id"_s, 4}, {u"seq"_s, 90}, {u"code"_s, u"Zz9"_s}}));
    QCOMPARE(other.read(pidsProvider).postCode(4, 90), std::optional<QString>(u"Zz9"_s));
  }
};

// No windows are needed, but the awaited tasks need the core application's event loop.
QTEST_GUILESS_MAIN(TestAudioRun)
#include "tst_audio_run.moc"
