// A post's header line, action bar, time line and author avatar on screen against the loopback
// feed server: a tap on the heart fills it and moves the count before the answer, and the
// server turns the like; a reply that stays in its channel has no Saved Messages or Forward and
// its repost takes no tap; "More" opens the post menu; the names lead to the post's home and
// its author. Sheets of headers (a community post in and out of its page, a group post, a
// channel with a badge), bars (liked, reposted, saved, a channel reply's), a time line and the
// menu, at 700 and 1200 px in English and Persian, light, dark and black, kept to look at.

#include "await.h"
#include "base/preferences.h"
#include "chat/api/explore_api.h"
#include "chat/api/post_records.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "shell/route_facts.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"
#include "support/worlds/explore_world.h"
#include "ui/view_shots.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kLeila = 12; // a personal channel with a badge
constexpr qint64 kNews = 20;  // a public channel
constexpr qint64 kClub = 30;  // a community
constexpr qint64 kTeam = 50;  // a group
constexpr qint64 kSara = 7;

const QDateTime kStart(QDate(2026, 12, 20), QTime(19, 30), Qt::LocalTime);

/// Posts side by side in a navigator host: `posts` are {post, home, details, large, time}.
const QByteArray kBoard = R"(
import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Feed
Rectangle {
    id: root
    property var posts: []
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true
    NavigatorHost {
        anchors.fill: parent
        initialPage: Component { Item {
            Column {
                x: 16; y: 12; width: parent.width - 32; spacing: 10
                Repeater {
                    model: root.posts
                    delegate: Item {
                        id: entry
                        required property var modelData
                        required property int index
                        width: parent.width; height: body.height + 10
                        Avatar {
                            id: roomAvatar
                            visible: !entry.modelData.home; anchors.left: parent.left
                            size: 44; name: entry.modelData.post ? header.parts.name : ""
                        }
                        PostAuthorAvatar { anchors.left: parent.left; visible: entry.modelData.home; post: entry.modelData.post }
                        Column {
                            id: body
                            objectName: "entry" + entry.index
                            anchors.left: parent.left; anchors.leftMargin: 54; anchors.right: parent.right
                            PostHeader { id: header; width: parent.width; post: entry.modelData.post
                                         home: entry.modelData.home; details: entry.modelData.details }
                            PostTime { visible: entry.modelData.time; width: parent.width; post: entry.modelData.post }
                            PostActions { width: parent.width; post: entry.modelData.post; large: entry.modelData.large }
                        }
                        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.tokens.separator }
                    }
                }
            }
        } }
    }
}
)";

QString minutesBefore(int minutes)
{
  return kStart.addSecs(-60LL * minutes).toUTC().toString(Qt::ISODateWithMs);
}

/// A post read from a row over a message of `room` by Sara.
QSharedPointer<Post> boardPost(const QJsonObject& row, const QJsonObject& message = {})
{
  QJsonObject m{{"seq", 5},
                {"body", "Hello"},
                {"author_id", kSara},
                {"author_name", "Sara Ahmadi"},
                {"created_at", minutesBefore(5)}};
  for (auto it = message.begin(); it != message.end(); ++it)
    m.insert(it.key(), it.value());
  QJsonObject o{{"room_id", kNews},
                {"room_type", "channel"},
                {"room_name", "Daily news"},
                {"room_username", "dailynews"},
                {"message", m}};
  for (auto it = row.begin(); it != row.end(); ++it)
    o.insert(it.key(), it.value());
  return Post::fromJson(o, kStart);
}

QVariantMap entry(QSharedPointer<Post> post, QVariantMap flags = {})
{
  flags.insert(u"post"_s, QVariant::fromValue(post));
  for (const char* key : {"home", "details", "large", "time"})
    if (!flags.contains(QString::fromLatin1(key)))
      flags.insert(QString::fromLatin1(key), false);
  return flags;
}

/// The board's posts in `language`: headers first, then the bars.
QVariantList boardPosts(bool fa)
{
  const QString club = fa ? u"عکاسی در تهران"_s : u"Tehran photo walks"_s;
  const QString sara = fa ? u"سارا احمدی"_s : u"Sara Ahmadi"_s;
  const QJsonObject community{{"room_id", kClub},
                              {"room_type", "community"},
                              {"room_name", club},
                              {"room_username", "tehran_photos"},
                              {"verified", "gold"}};
  QVariantList out;
  out << entry(boardPost(community, {{"author_name", sara}, {"created_at", minutesBefore(42)}}));
  out << entry(boardPost(community, {{"author_name", sara}, {"created_at", minutesBefore(60 * 5)}}),
               {{u"home"_s, true}});
  out << entry(boardPost({{"room_id", kTeam},
                          {"room_type", "group"},
                          {"room_name", fa ? u"تیم طراحی"_s : u"Design team"_s},
                          {"room_username", QJsonValue::Null}},
                         {{"author_name", sara}, {"created_at", minutesBefore(60 * 30)}}));
  out << entry(boardPost({{"room_id", kLeila},
                          {"room_name", fa ? u"لیلا صمدی"_s : u"Leila Samadi"_s},
                          {"room_username", "leila"},
                          {"verified", "blue"},
                          {"personal", true},
                          {"liked", true},
                          {"likes", 1240},
                          {"comments", 18},
                          {"views", 53200}},
                         {{"created_at", minutesBefore(0)}}));
  out << entry(boardPost({{"reposted", true}, {"reposts", 7}, {"likes", 3}, {"views", 900}}));
  out << entry(boardPost({{"saved", true}, {"comments", 2}, {"views", 12}}),
               {{u"details"_s, true}, {u"time"_s, true}, {u"large"_s, true}});
  out << entry(boardPost({{"reply_to", QJsonObject{{"id", 77},
                                                   {"room_id", kNews},
                                                   {"seq", 2},
                                                   {"root_room", kNews},
                                                   {"name", "Daily news"}}},
                          {"likes", 1}}));
  return out;
}

std::unique_ptr<SignedInWindow> viewWorld(const QString& language,
                                          ThemeChoice theme = ThemeChoice::light)
{
  auto w = std::make_unique<SignedInWindow>(
      SignedInWindow::Options{.language = language, .start = kStart, .openers = true});
  w->scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    return p;
  });
  return w;
}

QPoint centreOf(QQuickItem* item)
{
  return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

/// The first item named `name` inside the board's entry `index`.
QQuickItem* inEntry(QQuickItem* root, int index, const QString& name)
{
  return itemNamed(itemNamed(root, u"entry"_s + QString::number(index)), name);
}

} // namespace

class TestPostViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  void likeTapFillsAtOnceThenTheServerTurnsIt()
  {
    auto w = viewWorld(u"en"_s);
    ExploreWorld feed(w->world);
    feed.addRoom({{"id", kNews}, {"type", "channel"}, {"name", "News"}, {"comments_enabled", true}},
                 true);
    const QJsonObject message = feed.addPost(kNews, {{"body", "News of the day"}}, {{"likes", 3}});
    const qint64 seq = message.value("seq"_L1).toInteger();
    QSharedPointer<Post> post = await(w->scope.read(exploreApiProvider).one(kNews, seq));
    QVERIFY(post);
    QmlOnScreen shown(*w, kBoard, {700, 400});
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    root->setProperty("posts", QVariantList{entry(post)});
    QQuickItem* like = nullptr;
    // Found, and laid out in its row (the third cell).
    QVERIFY(w->waitUntil([&] {
      like = inEntry(root, 0, u"post-like"_s);
      return like && like->parentItem()->x() > 0;
    }));
    QQuickItem* count = inEntry(root, 0, u"post-like-count"_s);
    QCOMPARE(count->property("text").toString(), u"3"_s);
    QTest::mouseClick(&shown.window, Qt::LeftButton, {}, centreOf(like));
    // Drawn before the server answers.
    QCOMPARE(count->property("text").toString(), u"4"_s);
    QVERIFY(post->liked());
    QVERIFY(w->waitUntil([&] {
      return !w->server
                  .requestsTo("POST", u"/api/v1/rooms/%1/messages/%2/like"_s.arg(kNews).arg(seq))
                  .isEmpty();
    }));
    QVERIFY(w->waitUntil([&] { return feed.rowOf(kNews, seq).value("liked"_L1).toBool(); }));
    QCOMPARE(count->property("text").toString(), u"4"_s);
  }

  void aReplyThatStaysHasNoSaveNorForward()
  {
    auto w = viewWorld(u"en"_s);
    QmlOnScreen shown(*w, kBoard, {700, 400});
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    const QVariantList posts = boardPosts(false);
    QSharedPointer<Post> reply =
        posts.last().toMap().value(u"post"_s).value<QSharedPointer<Post>>();
    QVERIFY(reply->stays());
    root->setProperty("posts", QVariantList{posts.last()});
    QQuickItem* repost = nullptr;
    QVERIFY(w->waitUntil([&] { return (repost = inEntry(root, 0, u"post-repost"_s)) != nullptr; }));
    QVERIFY(inEntry(root, 0, u"post-like"_s));
    QVERIFY(!inEntry(root, 0, u"post-save"_s));
    QVERIFY(!inEntry(root, 0, u"post-share"_s));
    const int depth = w->navigator().depth();
    QTest::mouseClick(&shown.window, Qt::LeftButton, {}, centreOf(repost));
    QTest::qWait(200);
    QCOMPARE(w->navigator().depth(), depth);
  }

  void moreOpensThePostMenu()
  {
    auto w = viewWorld(u"en"_s);
    QmlOnScreen shown(*w, kBoard, {700, 400});
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    root->setProperty("posts", QVariantList{boardPosts(false).first()});
    QQuickItem* more = nullptr;
    QVERIFY(w->waitUntil([&] { return (more = inEntry(root, 0, u"post-more"_s)) != nullptr; }));
    const int depth = w->navigator().depth();
    QTest::mouseClick(&shown.window, Qt::LeftButton, {}, centreOf(more));
    QVERIFY(w->waitUntil([&] { return w->navigator().depth() > depth; }));
    QStringList keys;
    for (const QVariant& o : w->navigator().top()->properties().value(u"options"_s).toList())
      keys << o.toMap().value(u"key"_s).toString();
    QCOMPARE(keys, (QStringList{u"open-home"_s, u"copy-link"_s, u"copy-text"_s, u"report"_s}));
    w->navigator().top()->close();
  }

  void namesLeadToTheHomeAndTheAuthor()
  {
    auto w = viewWorld(u"en"_s);
    QmlOnScreen shown(*w, kBoard, {700, 400});
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    const QVariantMap community = boardPosts(false).first().toMap();
    const QSharedPointer<Post> post = community.value(u"post"_s).value<QSharedPointer<Post>>();
    root->setProperty("posts", QVariantList{community});
    QQuickItem* name = nullptr;
    QVERIFY(
        w->waitUntil([&] { return (name = inEntry(root, 0, u"post-room-name"_s)) != nullptr; }));
    QTest::mouseClick(&shown.window, Qt::LeftButton, {}, centreOf(name));
    const QString home = w->scope.read(routeFactsProvider).roomPath(kClub);
    QVERIFY(w->waitUntil([&] { return w->router().location() == home; }));
    QQuickItem* author = inEntry(root, 0, u"post-author-name"_s);
    QVERIFY(author);
    QTest::mouseClick(&shown.window, Qt::LeftButton, {}, centreOf(author));
    const QString profile = w->scope.read(routeFactsProvider).userPath(kSara);
    QVERIFY(w->waitUntil([&] { return w->router().location() == profile; }));
    QVERIFY(!post->authorName().isEmpty());
  }

  void shots_data()
  {
    QTest::addColumn<int>("width");
    QTest::newRow("700") << 700;
    QTest::newRow("1200") << 1200;
  }
  void shots()
  {
    QFETCH(int, width);
    QList<QImage> boards;
    QList<QImage> menus;
    for (const ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark, ThemeChoice::black}) {
      for (const QString& language : {u"en"_s, u"fa"_s}) {
        auto w = viewWorld(language, theme);
        QmlOnScreen shown(*w, kBoard, {width, 760});
        QQuickItem* root = shown.rootItem();
        QVERIFY(root);
        root->setProperty("posts", boardPosts(language == u"fa"));
        QVERIFY(w->waitUntil([&] { return inEntry(root, 6, u"post-like"_s) != nullptr; }));
        QTest::qWait(250);
        boards << shown.window.grabWindow();
        // Leila's post's menu, as its sheet shows it.
        QQuickItem* more = inEntry(root, 3, u"post-more"_s);
        QVERIFY(more);
        const int depth = w->navigator().depth();
        QTest::mouseClick(&shown.window, Qt::LeftButton, {}, centreOf(more));
        QVERIFY(w->waitUntil([&] { return w->navigator().depth() > depth; }));
        QTest::qWait(500);
        menus << shown.window.grabWindow();
        w->navigator().top()->close();
        QVERIFY(w->waitUntil([&] { return w->navigator().depth() == depth; }));
      }
    }
    keepSheet(boards, 2, u"post-views-%1"_s.arg(width));
    keepSheet(menus, 2, u"post-menu-%1"_s.arg(width));
  }
};

QUOREL_VIEW_TEST_MAIN(TestPostViews)
#include "tst_post_views.moc"
