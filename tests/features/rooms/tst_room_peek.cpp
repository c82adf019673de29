// The room peek: the attachment labels, the lines of a message list (system messages left out,
// stickers without an author, the user's own lines, unreadable meta and attachments), which
// rooms ask the server, the card's model from the cache and from the server (a failure shows
// "No messages"), and how the layer's outcome is acted on (the card opens the room, "Mute"
// shows its durations as a sheet, a tap outside runs nothing).

#include "await.h"
#include "base/keyed_list_model.h"
#include "chat/chat_repository.h"
#include "features/rooms/qml/room_peek_model.h"
#include "features/rooms/room_peek.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "l10n/s.h"
#include "support/signed_in_window.h"
#include "test_server.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kMe = SignedInWindow::kMe;
// The same id stands as a literal 7 in message() and in the paths and locations the tests compare,
// such as "/api/v1/rooms/7/prefs" and "/rooms/7", so a change here has to be made there too.
constexpr qint64 kFresh = 7;  // never synced
constexpr qint64 kSynced = 8; // opened once

// Builds a row in memory, so peekLines() can be tested without a database or server. The name
// follows from the author: kMe gives "Me", any other id "Sara". The client id is made from seq (9
// gives "c9"), so rows with different seqs stay distinct.
db::Message message(qint64 seq, const QString& kind, const QString& body, qint64 author = 5,
                    const QString& attachments = u"[]"_s, const QString& meta = QString())
{
  db::Message m;
  m.roomId = 7;
  m.seq = seq;
  m.authorId = author;
  m.authorName = author == kMe ? u"Me"_s : u"Sara"_s;
  m.kind = kind;
  m.body = body;
  m.attachments = attachments;
  m.meta = meta;
  m.clientMsgId = u"c"_s + QString::number(seq);
  return m;
}

// Flattens each line into one string, so a whole list can be compared at once and a failure prints
// readably. A line of Sara's with text "hi" becomes "them hi by Sara"; a sticker gives "them
// sticker[url|mime]", and its text is not part of the string.
QStringList shown(const QList<PeekLine>& lines)
{
  QStringList out;
  for (const PeekLine& l : lines) {
    QString s = l.own ? u"me"_s : u"them"_s;
    if (l.sticker)
      s += u" sticker["_s + l.stickerUrl + u"|"_s + l.stickerMime + u"]"_s;
    else
      s += u" "_s + l.text;
    // The author is added only when set, so an expected string without " by " also checks that the
    // author is empty.
    if (!l.author.isEmpty())
      s += u" by "_s + l.author;
    out << s;
  }
  return out;
}

} // namespace

// A slot whose name ends in _data supplies the rows for the slot of the same name, which Qt Test
// then runs once per row. The tests that need a window build their own inside the slot, so no
// rooms or request counts carry over from one row to the next.
class TestRoomPeek : public QObject
{
  Q_OBJECT

private slots:
  void labels_data()
  {
    QTest::addColumn<QString>("attachments");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("fa");
    QTest::newRow("none") << u"[]"_s << QString() << QString();
    QTest::newRow("empty text") << QString() << QString() << QString();
    // The first attachment alone decides the label; the PDF after the image adds nothing.
    QTest::newRow("image, then file")
        << uR"([{"mime":"image/png"},{"mime":"application/pdf"}])"_s << u"📷 Photo"_s << u"📷 عکس"_s;
    QTest::newRow("voice") << uR"([{"mime":"audio/mp4"}])"_s << u"🎤 Voice message"_s
                           << u"🎤 پیام صوتی"_s;
    QTest::newRow("video") << uR"([{"mime":"video/mp4"}])"_s << u"🎬 Video"_s << u"🎬 ویدیو"_s;
    QTest::newRow("no mime") << uR"([{"name":"x"}])"_s << u"📎 File"_s << u"📎 فایل"_s;
    // The array has an entry, so there is something attached even though its kind can't be read:
    // the label falls back to the file one instead of staying empty.
    QTest::newRow("not an object") << uR"([3])"_s << u"📎 File"_s << u"📎 فایل"_s;
    QTest::newRow("not JSON") << u"{oops"_s << QString() << QString();
    // Valid JSON, but not an array at the top level, so it counts as no attachments despite its
    // image mime.
    QTest::newRow("an object") << uR"({"mime":"image/png"})"_s << QString() << QString();
  }

  void labels()
  {
    QFETCH(QString, attachments);
    QFETCH(QString, en);
    QFETCH(QString, fa);
    QCOMPARE(attachmentLabel(attachments, SEn()), en);
    QCOMPARE(attachmentLabel(attachments, SFa()), fa);
  }

  void lines_data()
  {
    QTest::addColumn<QList<db::Message>>("messages");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("all system") << QList<db::Message>{message(3, u"system"_s, u"{}"_s),
                                                      message(2, u"system"_s, u"x"_s)}
                                << QStringList();
    // The label and the text are joined by " · ", and the Markdown marks are dropped: "**look**"
    // comes out as "look".
    QTest::newRow("photo with text")
        << QList<db::Message>{message(4, u"text"_s, u"**look**"_s, 5,
                                      uR"([{"mime":"image/jpeg"},{"mime":"application/zip"}])"_s)}
        << QStringList{u"them 📷 Photo · look by Sara"_s};
    // With an empty body there is no separator after the label.
    QTest::newRow("voice alone, mine")
        << QList<db::Message>{message(4, u"voice"_s, QString(), kMe,
                                      uR"([{"mime":"audio/mp4"}])"_s)}
        << QStringList{u"me 🎤 Voice message"_s};
    QTest::newRow("sticker from another: no author")
        << QList<db::Message>{message(5, u"sticker"_s, QString(), 5, u"[]"_s,
                                      uR"({"sticker":{"url":"/s/1.webp","mime":"image/webp"}})"_s)}
        << QStringList{u"them sticker[/s/1.webp|image/webp]"_s};
    // Three ways for the meta to fail: not JSON, an array instead of an object, and a "sticker"
    // that is a string. Each message still yields a sticker line, with empty url and mime, and is
    // not dropped.
    QTest::newRow("sticker, unreadable meta")
        << QList<db::Message>{message(5, u"sticker"_s, QString(), 5, u"[]"_s, u"not json"_s),
                              message(4, u"sticker"_s, QString(), 5, u"[]"_s, u"[1,2]"_s),
                              message(3, u"sticker"_s, QString(), 5, u"[]"_s,
                                      uR"({"sticker":"x"})"_s)}
        << QStringList{u"them sticker[|]"_s, u"them sticker[|]"_s, u"them sticker[|]"_s};
    QTest::newRow("bad attachments keep the text")
        << QList<db::Message>{message(6, u"text"_s, u"hi"_s, 5, u"[oops"_s)}
        << QStringList{u"them hi by Sara"_s};
    QTest::newRow("system among others, newest first")
        << QList<db::Message>{message(9, u"text"_s, u"new"_s, kMe),
                              message(8, u"system"_s, u"{}"_s), message(7, u"text"_s, u"old"_s)}
        << QStringList{u"me new"_s, u"them old by Sara"_s};
    // peekLines() gets only the messages, the user's id and the strings here, so the body can't be
    // opened. A lock stands in its place, while the attachment label still shows.
    QTest::newRow("sealed body, no store to open it")
        << QList<db::Message>{message(10, u"text"_s, u"e2e1:AAAAAAAA"_s, 5,
                                      uR"([{"mime":"image/png"}])"_s)}
        << QStringList{u"them 📷 Photo · 🔒 by Sara"_s};
  }

  void lines()
  {
    QFETCH(QList<db::Message>, messages);
    QFETCH(QStringList, expected);
    QCOMPARE(shown(peekLines(messages, kMe, SEn())), expected);
  }

  // The choice rests on syncedSeq: 0 means nothing was synced yet and the server is asked, while 3
  // means the cache is used.
  void source()
  {
    db::Room r;
    r.syncedSeq = 0;
    QVERIFY(peekFromServer(r));
    r.syncedSeq = 3;
    QVERIFY(!peekFromServer(r));
  }

  // A never-synced room asks the server for 12 messages on every peek, reversed to newest
  // first; a synced room reads the cache and never asks.
  void model_data()
  {
    // "expected" holds at most the two newest lines, as model() reads no further; "serverAsks"
    // counts the message requests made by the peek itself.
    QTest::addColumn<qint64>("room");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("serverAsks");
    QTest::newRow("never synced") << kFresh << false
                                  << QStringList{u"me m14"_s, u"them m13 by Sara"_s} << 1;
    QTest::newRow("never synced, refused") << kFresh << true << QStringList() << 1;
    QTest::newRow("synced") << kSynced << false << QStringList{u"them s2 by Sara"_s, u"me s1"_s}
                            << 0;
  }

  void model()
  {
    QFETCH(qint64, room);
    QFETCH(bool, refuse);
    QFETCH(QStringList, expected);
    QFETCH(int, serverAsks);
    SignedInWindow w({.openers = true});
    w.world.addRoom({{"id", kFresh}, {"type", "group"}, {"name", "Fresh"}});
    w.world.addRoom({{"id", kSynced}, {"type", "group"}, {"name", "Synced"}});
    // Odd numbers are Sara's and even ones the user's own, so the two newest texts, m14 and m13,
    // cover both sides.
    for (int i = 1; i <= 14; ++i)
      w.world.addMessage(kFresh, {{"author_id", i % 2 ? 5 : kMe},
                                  {"author_name", i % 2 ? "Sara" : "Me"},
                                  {"body", "m" + QString::number(i)}});
    // The newest message of the room is a system one. It takes one of the 12 places asked for but
    // gives no line, so the top line is m14.
    w.world.addMessage(kFresh, {{"kind", "system"}, {"body", "{}"}});
    w.world.addMessage(kSynced, {{"author_id", kMe}, {"author_name", "Me"}, {"body", "s1"}});
    w.world.addMessage(kSynced, {{"author_id", 5}, {"author_name", "Sara"}, {"body", "s2"}});
    await(w.repo()->refreshRooms());
    // Opening the room once syncs its messages into the cache; closing it again leaves the peek to
    // work from what was stored.
    await(w.repo()->openRoom(kSynced));
    w.repo()->closeRoom(kSynced);
    if (refuse)
      w.server.once("GET", u"/api/v1/rooms/7/messages"_s,
                    TestResponse::error(500, u"internal"_s, u"down"_s));
    const QString path = u"/api/v1/rooms/"_s + QString::number(room) + u"/messages"_s;
    // Counted after openRoom(), so that requests made while syncing are not taken for the peek's
    // own.
    const int before = w.server.requestsTo("GET", path).size();

    RoomPeekModel peek;
    // Attached while the model is still empty, so the tester also checks the signals sent as the
    // rows come in, and reports a broken model contract as a test failure.
    QAbstractItemModelTester tester(&peek, QAbstractItemModelTester::FailureReportingMode::QtTest);
    peek.setRoomId(int(room));
    peek.attach(w.scope);
    // Not loading is not enough by itself: the model must also say it is empty or have rows, or
    // the checks below could run before an answer has come.
    QVERIFY(w.waitUntil([&] { return !peek.loading() && (peek.empty() || peek.rowCount() > 0); }));
    QStringList got;
    for (int i = 0; i < peek.rowCount() && i < 2; ++i) {
      const QModelIndex at = peek.index(i);
      QString line = at.data(RoomPeekModel::OwnRole).toBool() ? u"me "_s : u"them "_s;
      line += at.data(RoomPeekModel::TextRole).toString();
      const QString author = at.data(RoomPeekModel::AuthorRole).toString();
      if (!author.isEmpty())
        line += u" by "_s + author;
      got << line;
    }
    QCOMPARE(got, expected);
    QCOMPARE(peek.empty(), expected.isEmpty());
    QCOMPARE(peek.name(), room == kFresh ? u"Fresh"_s : u"Synced"_s);
    const QList<TestRequest> asks = w.server.requestsTo("GET", path);
    QCOMPARE(asks.size() - before, serverAsks);
    // Skipped for the synced room, where the list of requests may be empty and last() must not be
    // called on an empty list.
    if (serverAsks)
      QCOMPARE(asks.last().query.queryItemValue(u"limit"_s), u"12"_s);
    // 12 messages, m4 to m14 and the system one, leave 11 lines. syncedSeq staying 0 means
    // peekFromServer() still holds, so the next peek asks again.
    if (room == kFresh && !refuse) {
      // The server's 12 newest, system left out, nothing stored.
      QCOMPARE(peek.rowCount(), 11);
      QCOMPARE(await(w.repo()->db().room(kFresh))->syncedSeq, 0);
    }
  }

  // A synced room's card follows the cache: a new row shows at the bottom (first).
  void modelFollowsCache()
  {
    SignedInWindow w({.openers = true});
    w.world.addRoom({{"id", kSynced}, {"type", "group"}, {"name", "Synced"}});
    w.world.addMessage(kSynced, {{"author_id", 5}, {"author_name", "Sara"}, {"body", "one"}});
    await(w.repo()->refreshRooms());
    // The room stays open here, unlike in model(), while the new message is pushed.
    await(w.repo()->openRoom(kSynced));
    RoomPeekModel peek;
    QAbstractItemModelTester tester(&peek, QAbstractItemModelTester::FailureReportingMode::QtTest);
    peek.setRoomId(int(kSynced));
    peek.attach(w.scope);
    // Waiting for "one" first makes sure that "two" reaches a model already filled, as an update
    // and not as part of the first load.
    QVERIFY(w.waitUntil([&] { return peek.rowCount() == 1; }));
    w.world.pushMessage(kSynced, {{"author_id", 5}, {"author_name", "Sara"}, {"body", "two"}});
    QVERIFY(w.waitUntil([&] {
      return peek.rowCount() == 2 && peek.index(0).data(RoomPeekModel::TextRole) == u"two"_s;
    }));
  }

  // result: what the layer closes with; then: "room" (the room's chat), "sheet" (the mute
  // durations as a sheet) or "" (nothing).
  void outcome_data()
  {
    QTest::addColumn<QVariant>("result");
    QTest::addColumn<QString>("then");
    // The result's type tells the cases apart: true for the card, an invalid QVariant for a tap
    // outside, and a string for the key of the chosen entry.
    QTest::newRow("card") << QVariant(true) << u"room"_s;
    QTest::newRow("outside") << QVariant() << QString();
    QTest::newRow("mute") << QVariant(u"mute"_s) << u"sheet"_s;
  }

  void outcome()
  {
    QFETCH(QVariant, result);
    QFETCH(QString, then);
    SignedInWindow w({.openers = true});
    w.world.addRoom({{"id", kFresh}, {"type", "group"}, {"name", "Fresh"}});
    await(w.repo()->refreshRooms());
    // Sets a known location, so that the "outside" row can check that it did not change.
    w.router().go(u"/"_s);
    const int depth = w.navigator().depth();
    QObject caller;
    showRoomPeek(w.scope, kFresh, &caller);
    QVERIFY(w.waitUntil([&] { return w.navigator().depth() > depth; }));
    NavRoute* layer = w.navigator().top();
    QCOMPARE(layer->kind(), NavRoute::Kind::Overlay);
    QCOMPARE(layer->properties().value(u"roomId"_s).toLongLong(), kFresh);
    QStringList keys;
    for (const QVariant& o : layer->properties().value(u"options"_s).toList())
      keys << o.toMap().value(u"key"_s).toString();
    // The comparison covers the order too, so adding, removing or moving an entry of the peek
    // means updating this list.
    QCOMPARE(keys, QStringList({u"window"_s, u"profile"_s, u"folder"_s, u"pin"_s, u"lock"_s,
                                u"read"_s, u"mute"_s, u"archive"_s, u"leave"_s}));
    layer->close(result);
    if (then == u"room") {
      QVERIFY(w.waitUntil([&] { return w.router().location() == u"/rooms/7"_s; }));
    } else if (then == u"sheet") {
      // The sheet has to be a route other than the peek. After close() the layer pointer is only
      // compared, not dereferenced, as the route may be gone by then.
      QVERIFY(w.waitUntil([&] {
        NavRoute* top = w.navigator().top();
        return top && top != layer && top->kind() == NavRoute::Kind::Sheet;
      }));
      QStringList durations;
      for (const QVariant& o : w.navigator().top()->properties().value(u"options"_s).toList())
        durations << o.toMap().value(u"label"_s).toString();
      QCOMPARE(durations, QStringList({u"For 1 hour"_s, u"For 8 hours"_s, u"For 2 days"_s,
                                       u"Until I turn it back on"_s}));
    } else {
      // There is no event to wait for when nothing should happen, so a short fixed wait gives a
      // stray navigation or request time to show up.
      QTest::qWait(50);
      QCOMPARE(w.router().location(), u"/"_s);
      QVERIFY(w.navigator().top() != layer || w.navigator().depth() == depth);
      QVERIFY(w.server.requestsTo("PATCH", u"/api/v1/rooms/7/prefs"_s).isEmpty());
    }
  }
};

QTEST_MAIN(TestRoomPeek)
#include "tst_room_peek.moc"
