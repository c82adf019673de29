// Opening the media viewer against the loopback server: gallery, room and single modes, the
// room's list with its 4-second limit and failures, a caller that goes away during the fetch,
// and the avatar viewer.

#include "await.h"
#include "features/media/media_viewer.h"
#include "kit/navigator.h"
#include "support/signed_in_window.h"

#include <QJsonArray>
#include <QTimer>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kRoom = 61;

// The type is image/jpeg and the address absolute whatever the id, so picture(2) counts as a JPEG
// even though seedRoom() gives attachment 2 as an SVG. Where a test expects different values for
// the same id, they come from the server's answer.
MediaItem picture(qint64 id, std::optional<qint64> seq = std::nullopt)
{
  return MediaItem{.attachment = {{u"id"_s, id}, {u"mime"_s, u"image/jpeg"_s}},
                   .url = u"https://f.example/"_s + QString::number(id),
                   .roomId = kRoom,
                   .seq = seq};
}

// The order of the two messages matters: attachments 1 and 2 go in first and 3 after them, which
// is why the tests expect 3 ahead of 1.
void seedRoom(SignedInWindow& w)
{
  w.world.addRoom({{"id", kRoom}, {"type", "group"}, {"name", "Pictures"}});
  const auto attachment = [](int id, const char* mime) {
    return QJsonObject{{"id", id}, {"mime", mime}, {"url", u"/media/"_s + QString::number(id)}};
  };
  w.world.addMessage(kRoom, {{"author_id", 2},
                             {"author_name", "Sara"},
                             {"attachments", QJsonArray{attachment(1, "image/png"),
                                                        attachment(2, "image/svg+xml")}}});
  w.world.addMessage(kRoom, {{"author_id", 3},
                             {"author_name", "Kian"},
                             {"attachments", QJsonArray{attachment(3, "video/mp4")}}});
}

/// Runs openMediaViewer; `done` is set once it completes.
QCoro::Task<> openAndMark(Scope& scope, QPointer<QObject> caller, MediaItem item,
                          MediaViewerOptions options, bool* done)
{
  // The coroutine outlives the call that starts it and writes through `done` at the end, so the
  // flag and the scope must live until it has finished. The tests wait for the flag before they
  // return.
  co_await openMediaViewer(scope, caller, std::move(item), std::move(options));
  *done = true;
}

// Null when another route, or none, is on top. The tests use it both to wait for the viewer and to
// check that none was opened.
NavRoute* viewerOf(SignedInWindow& w)
{
  NavRoute* top = w.navigator().top();
  return top && top->name() == u"mediaViewer"_s ? top : nullptr;
}

QStringList ids(const QList<MediaItem>& items)
{
  QStringList out;
  for (const MediaItem& i : items)
    out << i.id();
  return out;
}

} // namespace

// Each test makes its own SignedInWindow with its own server, so request counts start afresh and
// can be compared exactly.
class TstMediaOpen : public QObject
{
  Q_OBJECT

private slots:
  void roomList()
  {
    SignedInWindow w;
    seedRoom(w);
    const QList<MediaItem> items = await(roomMedia(w.scope, picture(1)));
    // Newest first, the SVG left out, relative addresses made whole.
    QCOMPARE(ids(items), (QStringList{u"3"_s, u"1"_s}));
    QCOMPARE(items.at(0).url, w.base() + u"/media/3"_s);
    QCOMPARE(items.at(0).authorName, u"Kian"_s);
    // picture(1) carries no seq, so this one and the creation time can only come from the room's
    // messages.
    QVERIFY(items.at(0).seq);
    QVERIFY(items.at(0).createdAt);
    QCOMPARE(w.server.requestsTo("GET", u"/api/v1/rooms/61/files"_s).size(), 1);
  }

  // Every failure of the room's list gives the item alone, silently.
  void roomListFails_data()
  {
    QTest::addColumn<int>("fault");
    QTest::newRow("server error") << 0;
    QTest::newRow("not a list") << 1;
    QTest::newRow("wrong shape") << 2;
    QTest::newRow("4 s limit") << 3;
  }
  void roomListFails()
  {
    QFETCH(int, fault);
    SignedInWindow w;
    seedRoom(w);
    // The last reply is a valid empty list held back for 60 seconds, so in that row it is the time
    // limit that ends the wait.
    TestResponse reply = fault == 0   ? TestResponse::error(500, u"oops"_s, u"no"_s)
                         : fault == 1 ? TestResponse::json(200, QJsonObject{{"files", 1}})
                         : fault == 2
                             ? TestResponse::json(200, QJsonArray{QJsonObject{{"attachments", 3}}})
                             : TestResponse::json(200, QJsonArray{}).withDelay(60'000);
    w.server.route("GET", u"/api/v1/rooms/<id>/files"_s,
                   [reply](const TestRequest&) { return reply; });
    // The timers fire while await() below runs the event loop. The first 100 ms are real time and
    // let the request start before the test's clock moves.
    if (fault == 3)
      QTimer::singleShot(100, [&] {
        // The clock reaches the limit exactly, in two steps: 3999 ms, then 1 ms more.
        w.clock->advance(kRoomMediaLimitMs - 1);
        QTimer::singleShot(50, [&] { w.clock->advance(1); });
      });
    const QList<MediaItem> items = await(roomMedia(w.scope, picture(1)));
    // A successful fetch would give 3 and 1, as in roomList(), so a lone 1 shows that the fallback
    // was taken.
    QCOMPARE(ids(items), QStringList{u"1"_s});
  }

  void roomListWithoutRoom()
  {
    SignedInWindow w;
    MediaItem outside = picture(5);
    outside.roomId = 0;
    QCOMPARE(ids(await(roomMedia(w.scope, outside))), QStringList{u"5"_s});
    // This item keeps its room, 61, so being signed out is the only reason left not to ask the
    // server.
    SignedInWindow out({.signedIn = false});
    QCOMPARE(ids(await(roomMedia(out.scope, picture(5)))), QStringList{u"5"_s});
    QCOMPARE(w.server.requests().size() + out.server.requests().size(), 0);
  }

  void modes_data()
  {
    QTest::addColumn<int>("mode"); // 0 gallery, 1 room, 2 single
    QTest::addColumn<qint64>("opened");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("initial");
    QTest::addColumn<bool>("rtl");
    QTest::newRow("gallery") << 0 << qint64(8) << u"en"_s << QStringList{u"7"_s, u"8"_s} << 1
                             << false;
    QTest::newRow("gallery in Persian")
        << 0 << qint64(8) << u"fa"_s << QStringList{u"7"_s, u"8"_s} << 1 << true;
    QTest::newRow("gallery without it: alone")
        << 0 << qint64(9) << u"en"_s << QStringList{u"9"_s} << 0 << false;
    QTest::newRow("room in Persian: not reversed")
        << 1 << qint64(1) << u"fa"_s << QStringList{u"3"_s, u"1"_s} << 1 << false;
    // The room's list is 3 and 1, without the SVG. The opened item 2 is not in it, so it is shown
    // by itself at index 0.
    QTest::newRow("room, an SVG: alone")
        << 1 << qint64(2) << u"en"_s << QStringList{u"2"_s} << 0 << false;
    QTest::newRow("single") << 2 << qint64(1) << u"en"_s << QStringList{u"1"_s} << 0 << false;
  }
  void modes()
  {
    QFETCH(int, mode);
    QFETCH(qint64, opened);
    QFETCH(QString, language);
    SignedInWindow w({.language = language});
    seedRoom(w);
    MediaViewerOptions options;
    // Mode 2 sets neither the gallery nor the room, which leaves the single item.
    if (mode == 0)
      options.gallery = QList<MediaItem>{picture(7), picture(8)};
    options.room = mode == 1;
    bool done = false;
    // A caller that is null from the start does not keep the viewer from opening, unlike one
    // deleted on the way in callerGoneDuringFetch().
    auto task = openAndMark(w.scope, nullptr, picture(opened), options, &done);
    QVERIFY(w.waitUntil([&] { return viewerOf(w) != nullptr; }));
    NavRoute* route = viewerOf(w);
    QCOMPARE(route->kind(), NavRoute::Kind::Overlay);
    QVERIFY(!route->dismissible());
    QTEST(ids(route->properties().value(u"items"_s).value<QList<MediaItem>>()), "items");
    QTEST(route->properties().value(u"initial"_s).toInt(), "initial");
    QTEST(route->properties().value(u"rtl"_s).toBool(), "rtl");
    QCOMPARE(w.server.requestsTo("GET", u"/api/v1/rooms/61/files"_s).size(), mode == 1 ? 1 : 0);
    QVERIFY(!done); // until the viewer closes
    route->close();
    QVERIFY(w.waitUntil([&] { return done; }));
  }

  void callerGoneDuringFetch()
  {
    SignedInWindow w;
    seedRoom(w);
    w.server.route("GET", u"/api/v1/rooms/<id>/files"_s, [](const TestRequest&) {
      return TestResponse::json(200, QJsonArray{}).withDelay(300);
    });
    auto* caller = new QObject;
    bool done = false;
    auto task = openAndMark(w.scope, caller, picture(1), {}, &done);
    // The caller may go only once the request has arrived. The 300 ms delay of the reply leaves
    // time to delete it while the fetch is still running.
    QVERIFY(w.server.waitForRequest("GET", u"/api/v1/rooms/61/files"_s));
    delete caller;
    QVERIFY(w.waitUntil([&] { return done; }));
    // Checked after `done`, when openMediaViewer() has returned and can no longer open anything.
    QCOMPARE(viewerOf(w), nullptr);
  }

  void avatar()
  {
    SignedInWindow w;
    QObject caller;
    bool done = false;
    // The lambda captures nothing and takes pointers as parameters: these are copied into the
    // coroutine, while captures would be gone with the temporary lambda at the first suspension.
    [](Scope& scope, QObject* caller, bool* done) -> QCoro::Task<> {
      co_await openAvatarViewer(scope, caller, u"Sara"_s, u"https://x.example/a.png"_s);
      *done = true;
    }(w.scope, &caller, &done);
    QVERIFY(w.waitUntil([&] { return viewerOf(w) != nullptr; }));
    const auto items = viewerOf(w)->properties().value(u"items"_s).value<QList<MediaItem>>();
    QCOMPARE(items.size(), 1);
    // An avatar has no attachment id, so its id is made from its address with "avatar-" in front.
    QCOMPARE(items.first().id(), u"avatar-https://x.example/a.png"_s);
    QCOMPARE(items.first().authorName, u"Sara"_s);
    QCOMPARE(w.server.requests().size(), 0);
    viewerOf(w)->close();
    QVERIFY(w.waitUntil([&] { return done; }));
  }
};

// There is no GUI application here, so the tests read the viewer's route and its properties
// instead of looking at a screen.
QTEST_GUILESS_MAIN(TstMediaOpen)
#include "tst_media_open.moc"
