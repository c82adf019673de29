// The attachment views on the chat page, over the demo's media room (pictures, a video, albums,
// voice notes, music, a story answer and a file, served by the loopback server): pictures load
// with the account's token sent to the account's server only, a missing picture shows the
// broken-picture icon, the album's grid on screen matches its rules, a voice card's queue is
// the run of audio messages around it, and a tap on a picture reaches the media viewer's
// entry. The room is shot in English and Persian, light and dark.

#include "await.h"
#include "base/preferences.h"
#include "chat_on_screen.h"
#include "demo_workspace.h"
#include "features/chat/attachment_view.h"
#include "features/media/media_item.h"
#include "kit/navigator.h"
#include "kit/toasts.h"
#include "support/signed_in_window.h"
#include "ui/screenshot.h"
#include "ui/view_shots.h"

#include "audio/track_queue_source.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kMedia = 50;

/// The seq of the media room's message whose first attachment is named `name`.
qint64 seqWith(SignedInWindow& w, const QString& name, qint64 room = kMedia)
{
  const QMap<qint64, QJsonObject> messages = w.world.messages(room);
  for (auto it = messages.cbegin(); it != messages.cend(); ++it) {
    const QJsonArray files = it->value("attachments").toArray();
    if (!files.isEmpty() && files.first().toObject().value("name").toString() == name)
      return it.key();
  }
  return 0;
}

QByteArray png(QColor colour)
{
  QImage image(60, 40, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

/// Adds a message by Sara with one picture at `url` to the media room; returns its seq.
qint64 addPicture(SignedInWindow& w, const QString& url, const QString& name)
{
  return w.world
      .addMessage(kMedia, {{"author_id", 2},
                           {"author_name", "Sara"},
                           {"body", ""},
                           {"client_msg_id", u"extra-"_s + name},
                           {"created_at", "2024-05-02T12:00:00Z"},
                           {"attachments", QJsonArray{QJsonObject{{"id", 7000 + name.size()},
                                                                  {"url", url},
                                                                  {"name", name},
                                                                  {"mime", "image/png"},
                                                                  {"width", 60},
                                                                  {"height", 40}}}}})
      .value("seq")
      .toInteger();
}

void setTheme(SignedInWindow& w, ThemeChoice theme)
{
  w.scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    return p;
  });
}

/// The bubble of `seq`, waited for.
QQuickItem* bubbleOf(SignedInWindow& w, ChatOnScreen& page, qint64 seq)
{
  QQuickItem* bubble = nullptr;
  (void)w.waitUntil([&] { return (bubble = page.bubble(seq)) != nullptr; });
  return bubble;
}

} // namespace

class TestAttachmentViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  // A relative picture address loads from the account's server with its token; a picture on
  // another origin loads without it; a missing one shows the broken-picture icon.
  void picturesLoad()
  {
    SignedInWindow w({.openers = true});
    installDemoMedia(w.world, w.server, w.world.myId());
    TestServer other;
    QVERIFY(other.listen());
    other.route("GET", u"/pic.png"_s, [](const TestRequest&) {
      TestResponse r;
      r.body = png(Qt::darkGreen);
      r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("image/png")));
      return r;
    });
    const qint64 elsewhere = addPicture(w, other.url(u"/pic.png"_s).toString(), u"far.png"_s);
    const qint64 missing = addPicture(w, u"/media/demo/missing.png"_s, u"missing.png"_s);
    const qint64 river = seqWith(w, u"river.jpg"_s);
    QVERIFY(river > 0);

    ChatOnScreen page(w, kMedia, QSize(900, 900));
    QVERIFY(w.waitUntil([&] { return page.loaded(missing); }));

    QQuickItem* bubble = bubbleOf(w, page, river);
    QVERIFY(bubble);
    QQuickItem* picture = ChatOnScreen::visibleNamed(bubble, u"attachmentPicture"_s);
    QVERIFY(picture);
    QVERIFY(w.waitUntil([&] { return picture->property("ready").toBool(); }));
    QCOMPARE(picture->width(), 325.0);
    QCOMPARE(picture->height(), std::min(325 / (640 / 427.0), 420.0));
    const QList<TestRequest> own = w.server.requestsTo("GET", u"/media/demo/river.jpg"_s);
    QVERIFY(!own.isEmpty());
    QVERIFY(own.first().header("Authorization").startsWith("Bearer "));
    QVERIFY(!ChatOnScreen::visibleNamed(bubble, u"brokenPicture"_s));

    QQuickItem* far = bubbleOf(w, page, elsewhere);
    QVERIFY(far);
    QQuickItem* farPicture = ChatOnScreen::visibleNamed(far, u"attachmentPicture"_s);
    QVERIFY(w.waitUntil([&] { return farPicture->property("ready").toBool(); }));
    const QList<TestRequest> foreign = other.requestsTo("GET", u"/pic.png"_s);
    QVERIFY(!foreign.isEmpty());
    for (const TestRequest& r : foreign)
      QVERIFY(!r.hasHeader("Authorization"));

    QQuickItem* broken = bubbleOf(w, page, missing);
    QVERIFY(broken);
    QVERIFY(w.waitUntil([&] { return ChatOnScreen::visibleNamed(broken, u"brokenPicture"_s); }));
    QVERIFY(
        !ChatOnScreen::visibleNamed(broken, u"attachmentPicture"_s)->property("ready").toBool());
  }

  // The album of seven on screen: rows of 2, 2 and 3 as its rules lay them out, mirrored in
  // Persian; the album of three: one full-width picture over two.
  void albumGrid_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<int>("count");
    QTest::newRow("seven, en") << u"en"_s << u"trip-1.png"_s << 7;
    QTest::newRow("seven, fa") << u"fa"_s << u"trip-1.png"_s << 7;
    QTest::newRow("three, en") << u"en"_s << u"walk-1.jpg"_s << 3;
  }
  void albumGrid()
  {
    QFETCH(QString, language);
    QFETCH(QString, firstName);
    QFETCH(int, count);
    SignedInWindow w({.language = language, .openers = true});
    installDemoMedia(w.world, w.server, w.world.myId());
    const qint64 seq = seqWith(w, firstName);
    QVERIFY(seq > 0);
    ChatOnScreen page(w, kMedia, QSize(900, 900));
    QVERIFY(w.waitUntil([&] { return page.loaded(w.world.lastSeq(kMedia)); }));
    QQuickItem* bubble = bubbleOf(w, page, seq);
    QVERIFY(bubble);
    QQuickItem* album = ChatOnScreen::visibleNamed(bubble, u"bubbleAlbum"_s);
    QVERIFY(album);

    const QVariantList items =
        w.world.messages(kMedia).value(seq).value("attachments").toArray().toVariantList();
    const chat::AlbumLayout layout = chat::albumLayout(items);
    QCOMPARE(album->width(), 325.0);
    QCOMPARE(album->height(), layout.height);
    const QList<QQuickItem*> tiles = itemsNamed(album, u"albumTile"_s);
    QCOMPARE(tiles.size(), count);
    QCOMPARE(layout.rowHeights.size(), count == 7 ? 3 : 2);
    const bool fa = language == u"fa";
    for (int i = 0; i < count; ++i) {
      const chat::AlbumTile& t = layout.tiles.at(i);
      QQuickItem* tile = tiles.at(i);
      const QRectF r = tile->mapRectToItem(album, QRectF(0, 0, tile->width(), tile->height()));
      const double x = fa ? 325 - t.x - t.width : t.x;
      QVERIFY2(
          qAbs(r.x() - x) < 0.01 && qAbs(r.y() - t.y) < 0.01 && qAbs(r.width() - t.width) < 0.01 &&
              qAbs(r.height() - t.height) < 0.01,
          qPrintable(u"tile %1 at %2,%3 %4x%5"_s.arg(i).arg(r.x()).arg(r.y()).arg(r.width()).arg(
              r.height())));
    }
    if (count == 3)
      QCOMPARE(tiles.first()->width(), 325.0);
    // Album items get no attachment view of their own.
    QVERIFY(!ChatOnScreen::visibleNamed(bubble, u"bubbleAttachment"_s));
  }

  // An album's tiles show what their items are: a picture once it has loaded, the
  // broken-picture icon over one that cannot be loaded, and over a video its length.
  void albumTileStates()
  {
    SignedInWindow w({.openers = true});
    installDemoMedia(w.world, w.server, w.world.myId());
    const QJsonArray demo =
        w.world.messages(kMedia).value(seqWith(w, u"trip-1.png"_s)).value("attachments").toArray();
    QJsonObject video;
    for (const QJsonValue& item : demo)
      if (item.toObject().value("mime").toString().startsWith(u"video/"))
        video = item.toObject();
    QVERIFY(!video.isEmpty());
    const QJsonObject good = demo.first().toObject();
    QJsonObject missing = good;
    missing.insert("id", 7100);
    missing.insert("url", "/media/demo/missing.png");
    missing.insert("name", "missing.png");
    const qint64 seq = w.world
                           .addMessage(kMedia, {{"author_id", 2},
                                                {"author_name", "Sara"},
                                                {"body", ""},
                                                {"client_msg_id", u"album-states"_s},
                                                {"created_at", "2024-05-02T12:00:00Z"},
                                                {"attachments", QJsonArray{good, missing, video}}})
                           .value("seq")
                           .toInteger();
    ChatOnScreen page(w, kMedia, QSize(900, 900));
    QVERIFY(w.waitUntil([&] { return page.loaded(seq); }));
    QQuickItem* album = ChatOnScreen::visibleNamed(bubbleOf(w, page, seq), u"bubbleAlbum"_s);
    QVERIFY(album);
    const QList<QQuickItem*> tiles = itemsNamed(album, u"albumTile"_s);
    QCOMPARE(tiles.size(), 3);
    QVERIFY(w.waitUntil([&] { return tiles.at(0)->property("ready").toBool(); }));
    QVERIFY(!ChatOnScreen::visibleNamed(tiles.at(0), u"brokenPicture"_s));
    QVERIFY(
        w.waitUntil([&] { return ChatOnScreen::visibleNamed(tiles.at(1), u"brokenPicture"_s); }));
    QVERIFY(!tiles.at(1)->property("ready").toBool());
    QVERIFY(ChatOnScreen::texts(tiles.at(2)).join(u' ').contains(u"00:02"_s));
    QVERIFY(!tiles.at(2)->property("ready").toBool());
  }

  // Voice notes and music play through the voice card; its queue is the run of audio messages
  // around its own, in chat order.
  void voiceQueue()
  {
    SignedInWindow w({.openers = true});
    installDemoMedia(w.world, w.server, w.world.myId());
    const qint64 second = seqWith(w, u"voice-2.wav"_s);
    const qint64 music = seqWith(w, u"Evening tune.wav"_s);
    QVERIFY(second > 0 && music > 0);
    ChatOnScreen page(w, kMedia, QSize(900, 900));
    QVERIFY(w.waitUntil([&] { return page.loaded(w.world.lastSeq(kMedia)); }));

    QQuickItem* bubble = bubbleOf(w, page, second);
    QVERIFY(bubble);
    QQuickItem* card = ChatOnScreen::visibleNamed(bubble, u"attachmentVoice"_s);
    QVERIFY(card);
    // A voice note: no file name, titled by its author.
    QCOMPARE(card->property("name").toString(), QString());
    QCOMPARE(card->property("track").toMap().value(u"title"_s).toString(), u"Sara"_s);
    auto* queue = qobject_cast<TrackQueueSource*>(card->property("queue").value<QObject*>());
    QVERIFY(queue);
    const QList<Track> run = await(queue->load());
    QStringList urls;
    for (const Track& t : run)
      urls << t.url;
    const QString base = w.base();
    QCOMPARE(urls,
             QStringList({base + u"/media/demo/voice-1.wav"_s, base + u"/media/demo/voice-2.wav"_s,
                          base + u"/media/demo/Evening%20tune.wav"_s}));
    // The card's own track is in the run, so the player keeps playing it.
    QCOMPARE(card->property("track").toMap().value(u"url"_s).toString(), urls.at(1));

    QQuickItem* musicCard =
        ChatOnScreen::visibleNamed(bubbleOf(w, page, music), u"attachmentVoice"_s);
    QVERIFY(musicCard);
    QCOMPARE(musicCard->property("name").toString(), u"Evening tune.wav"_s);
    QCOMPARE(musicCard->property("track").toMap().value(u"subtitle"_s).toString(), u"Kian"_s);
  }

  // A tap on a picture, a video or an album tile reaches the media viewer's entry with the
  // item; for now it says "coming soon".
  void tapOpensViewer_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("itemName");
    QTest::addColumn<QString>("author");
    QTest::newRow("picture") << u"river.jpg"_s << u"attachmentPicture"_s << u"Sara"_s;
    QTest::newRow("video") << u"clip.mp4"_s << u"bubbleAttachment"_s << u"Demo"_s;
    QTest::newRow("album tile") << u"walk-1.jpg"_s << u"albumTile"_s << u"Sara"_s;
  }
  void tapOpensViewer()
  {
    QFETCH(QString, name);
    QFETCH(QString, itemName);
    QFETCH(QString, author);
    SignedInWindow w({.openers = true});
    installDemoMedia(w.world, w.server, w.world.myId());
    const qint64 seq = seqWith(w, name);
    QVERIFY(seq > 0);
    ChatOnScreen page(w, kMedia, QSize(900, 900));
    QVERIFY(w.waitUntil([&] { return page.loaded(w.world.lastSeq(kMedia)); }));
    QQuickItem* bubble = bubbleOf(w, page, seq);
    QVERIFY(bubble);
    QTest::qWait(300); // the list settles where it brought the row
    QQuickItem* target = ChatOnScreen::visibleNamed(bubble, itemName);
    QVERIFY(target);

    QTest::mouseClick(&page.window, Qt::LeftButton, {}, page.centreOf(target));
    // The viewer opens over the window on the room's pictures and videos, at the one tapped.
    NavRoute* viewer = nullptr;
    QVERIFY(w.waitUntil([&] {
      viewer = w.navigator().top();
      return viewer && viewer->name() == u"mediaViewer"_s;
    }));
    const auto items = viewer->properties().value(u"items"_s).value<QList<MediaItem>>();
    const int initial = viewer->properties().value(u"initial"_s).toInt();
    QVERIFY(items.size() > 1);
    QVERIFY(initial >= 0 && initial < items.size());
    const MediaItem& item = items.at(initial);
    QCOMPARE(item.attachment.value(u"name"_s).toString(), name);
    QCOMPARE(item.url, w.base() + u"/media/demo/"_s + name);
    QCOMPARE(item.roomId, kMedia);
    // The viewer stands at the first entry of that id: the demo's clip is also in an album
    // sent later, which comes first.
    const auto sameId = std::count_if(items.cbegin(), items.cend(),
                                      [&](const MediaItem& m) { return m.id() == item.id(); });
    if (sameId == 1) {
      QCOMPARE(item.seq, std::optional<qint64>(seq));
      QCOMPARE(item.authorName, author);
    }
    QVERIFY(item.createdAt.has_value());
    viewer->close();
  }

  // The media room, every kind of attachment, in both languages, light and dark.
  void shots_data() { languageThemeRows(); }
  void shots()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    SignedInWindow w({.language = language, .openers = true});
    installDemoMedia(w.world, w.server, w.world.myId());
    addPicture(w, u"/media/demo/missing.png"_s, u"missing.png"_s);
    setTheme(w, theme);
    const qint64 last = w.world.lastSeq(kMedia);
    ChatOnScreen page(w, kMedia, QSize(900, 3600));
    QVERIFY(w.waitUntil([&] { return page.loaded(last); }));
    // Every picture of the room on screen has its first frame (or failed).
    QVERIFY(w.waitUntil(
        [&] {
          for (QQuickItem* p : itemsNamed(page.root, u"attachmentPicture"_s))
            if (p->isVisible() && !p->property("ready").toBool() && !p->property("failed").toBool())
              return false;
          return !itemsNamed(page.root, u"attachmentPicture"_s).isEmpty();
        },
        10000));
    QTest::qWait(800); // album tiles, arrivals and the list's layout settle
    const QImage shot = page.window.grabWindow();
    QVERIFY(!shot.isNull());
    const QString shotName = u"attachments-"_s + language + u'-' + enumName(theme);
    for (int i = 0; i < 3; ++i)
      keepScreenshot(shot.copy(0, i * shot.height() / 3, shot.width(), shot.height() / 3),
                     shotName + u'-' + QString::number(i + 1));
  }
};

QUOREL_VIEW_TEST_MAIN(TestAttachmentViews)
#include "tst_attachment_views.moc"
