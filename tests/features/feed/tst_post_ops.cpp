// What a user does with a post, against the loopback feed server: the post menu's entries as a
// table over every fact they depend on, a post's age, likes (optimistic, put back on a failure,
// the last answer winning), reposts and Saved Messages by the server's answer ("no_channel"
// making the personal channel once), comments (a group's chat, comments off), the public link
// (the server's, the web-app link without it, outside names kept to one segment), hiding,
// deleting and pinning a post, each refused by the server as well.

#include "await.h"
#include "chat/api/explore_api.h"
#include "chat/api/post_records.h"
#include "features/feed/post_bar.h"
#include "features/feed/post_menu.h"
#include "features/feed/post_ops.h"
#include "features/resolve/deep_links.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/app_calendar.h"
#include "l10n/s.h"
#include "shell/route_facts.h"
#include "support/signed_in_window.h"
#include "support/worlds/chat_world.h"
#include "support/worlds/explore_world.h"
#include "test_server.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

constexpr qint64 kMine = 12;  // the user's personal channel
constexpr qint64 kNews = 20;  // a public channel the user manages
constexpr qint64 kClub = 30;  // a community
constexpr qint64 kQuiet = 40; // a channel with comments off
constexpr qint64 kOther = 7;  // somebody else

/// A post read from a row: `row` over a channel post with a body, `message` over its message.
QSharedPointer<Post> rowPost(const QJsonObject& row, const QJsonObject& message = {})
{
  QJsonObject m{{"seq", 5}, {"body", "Hello"}, {"author_id", kOther}};
  for (auto it = message.begin(); it != message.end(); ++it)
    m.insert(it.key(), it.value());
  QJsonObject o{{"room_id", kNews}, {"room_type", "channel"}, {"message", m}};
  for (auto it = row.begin(); it != row.end(); ++it)
    o.insert(it.key(), it.value());
  return Post::fromJson(o, QDateTime::currentDateTime());
}

QStringList labels(const QList<ActionOption>& entries)
{
  QStringList out;
  for (const ActionOption& e : entries)
    out << e.label;
  return out;
}

QJsonObject replyTo(bool canHide, bool hidden = false)
{
  return {{"id", 77},           {"room_id", kNews},    {"seq", 2},
          {"root_room", kNews}, {"can_hide", canHide}, {"hidden", hidden}};
}

/// A signed-in window with a feed: the user's personal channel, a channel the user manages and
/// a community, each with a post.
struct PostWorld
{
  explicit PostWorld(const QString& language = u"en"_s)
      : w(SignedInWindow::Options{.language = language, .openers = true})
      , feed(w.world)
  {
    feed.myChannel = kMine;
    feed.addRoom({{"id", kMine},
                  {"type", "channel"},
                  {"name", "Sara"},
                  {"personal_of", SignedInWindow::kMe},
                  {"comments_enabled", true}},
                 true);
    feed.addRoom({{"id", kNews}, {"type", "channel"}, {"name", "News"}, {"comments_enabled", true}},
                 true);
    feed.addRoom({{"id", kClub}, {"type", "community"}, {"name", "Photo"}});
    feed.addRoom(
        {{"id", kQuiet}, {"type", "channel"}, {"name", "Quiet"}, {"comments_enabled", false}});
    feed.addPost(kMine, {{"body", "My morning"}, {"author_id", SignedInWindow::kMe}},
                 {{"likes", 3}});
    feed.addPost(kNews, {{"body", "News of the day"}, {"author_id", kOther}});
  }

  QSharedPointer<Post> post(qint64 room, qint64 seq)
  {
    return await(w.scope.read(exploreApiProvider).one(room, seq));
  }
  QString toast() { return w.scope.read(toastsProvider).message(); }
  QString path(const QString& method, qint64 room, const QString& tail)
  {
    Q_UNUSED(method);
    return u"/api/v1/rooms/"_s + QString::number(room) + tail;
  }
  /// Waits for a route above `depth` and gives it.
  NavRoute* routeAbove(int depth)
  {
    if (!w.waitUntil([&] { return w.navigator().depth() > depth; }))
      return nullptr;
    return w.navigator().top();
  }
  QStringList keys(NavRoute* route)
  {
    QStringList out;
    for (const QVariant& o : route->properties().value(u"options"_s).toList())
      out << o.toMap().value(u"key"_s).toString();
    return out;
  }

  SignedInWindow w;
  ExploreWorld feed;
};

} // namespace

class TestPostOps : public QObject
{
  Q_OBJECT

private slots:
  void menuEntries_data()
  {
    QTest::addColumn<QSharedPointer<Post>>("post");
    QTest::addColumn<bool>("inList");
    QTest::addColumn<QStringList>("expected");
    const qint64 me = SignedInWindow::kMe;
    QTest::newRow("own reply") << rowPost({{"reply_to", replyTo(true)}}, {{"author_id", me}})
                               << false
                               << QStringList{u"Copy link"_s, u"Copy text"_s, u"Delete reply"_s};
    QTest::newRow("manager, other's reply, non-personal post")
        << rowPost({{"reply_to", replyTo(true)}}) << false
        << QStringList{u"Copy link"_s, u"Copy text"_s, u"Hide reply"_s, u"Report reply"_s,
                       u"Delete reply"_s};
    QTest::newRow("manager, other's reply, personal post")
        << rowPost({{"reply_to", replyTo(true)}, {"personal", true}}) << false
        << QStringList{u"Copy link"_s, u"Copy text"_s, u"Hide reply"_s, u"Report reply"_s};
    QTest::newRow("a channel reply from the comments list")
        << rowPost({{"reply_to", replyTo(false)}}) << true
        << QStringList{u"Open reply"_s, u"Copy link"_s, u"Copy text"_s, u"Report reply"_s};
    QTest::newRow("a personal reply from the comments list")
        << rowPost({{"reply_to", replyTo(false)}, {"personal", true}}) << true
        << QStringList{u"Open reply"_s, u"Repost"_s,    u"Quote"_s,     u"Keep in Saved Messages"_s,
                       u"Forward"_s,    u"Copy link"_s, u"Copy text"_s, u"Report reply"_s};
    QTest::newRow("no author") << rowPost({}, {{"author_id", QJsonValue::Null}}) << false
                               << QStringList{u"Open in the chat"_s, u"Copy link"_s,
                                              u"Copy text"_s};
    QTest::newRow("empty body") << rowPost({}, {{"body", ""}}) << false
                                << QStringList{u"Open in the chat"_s, u"Copy link"_s,
                                               u"Report post"_s};
    QTest::newRow("own personal post")
        << rowPost({{"personal", true}}, {{"author_id", me}}) << false
        << QStringList{u"Pin to profile"_s, u"Open in the chat"_s, u"Copy link"_s, u"Copy text"_s};
    QTest::newRow("own pinned personal post")
        << rowPost({{"personal", true}}, {{"author_id", me}, {"pinned_at", "2024-05-01T10:00:00Z"}})
        << false
        << QStringList{u"Unpin from profile"_s, u"Open in the chat"_s, u"Copy link"_s,
                       u"Copy text"_s};
    QTest::newRow("saved and reposted, from the list")
        << rowPost({{"personal", true}, {"saved", true}, {"reposted", true}}) << true
        << QStringList{u"Open reply"_s, u"Undo repost"_s,
                       u"Quote"_s,      u"Remove from Saved Messages"_s,
                       u"Forward"_s,    u"Open in the chat"_s,
                       u"Copy link"_s,  u"Copy text"_s,
                       u"Report post"_s};
    QTest::newRow("a hidden reply")
        << rowPost({{"reply_to", replyTo(true, true)}}) << false
        << QStringList{u"Copy link"_s, u"Copy text"_s, u"Show reply again"_s, u"Report reply"_s,
                       u"Delete reply"_s};
    QTest::newRow("a community post")
        << rowPost({{"room_type", "community"}}) << false
        << QStringList{u"Open community"_s, u"Copy link"_s, u"Copy text"_s, u"Report post"_s};
    QTest::newRow("a community post in the list")
        << rowPost({{"room_type", "community"}}) << true
        << QStringList{
               u"Open reply"_s, u"Repost"_s,           u"Quote"_s,     u"Keep in Saved Messages"_s,
               u"Forward"_s,    u"Open in the chat"_s, u"Copy link"_s, u"Copy text"_s,
               u"Report post"_s};
  }
  void menuEntries()
  {
    QFETCH(QSharedPointer<Post>, post);
    QFETCH(bool, inList);
    QFETCH(QStringList, expected);
    const SEn s;
    QCOMPARE(labels(postMenuEntries(postMenuFacts(*post, SignedInWindow::kMe, inList), s)),
             expected);
  }

  void menuEntriesInPersian()
  {
    const SFa s;
    const QList<ActionOption> entries = postMenuEntries(
        postMenuFacts(*rowPost({{"reply_to", replyTo(true)}}), SignedInWindow::kMe, false), s);
    QCOMPARE(labels(entries), (QStringList{u"کپی لینک"_s, u"کپی متن"_s, u"پنهان کردن پاسخ"_s,
                                           u"گزارش پاسخ"_s, u"حذف پاسخ"_s}));
    QVERIFY(entries.last().danger);
    QVERIFY(!entries.first().danger);
  }

  void barButtons_data()
  {
    QTest::addColumn<QSharedPointer<Post>>("post");
    QTest::addColumn<QString>("expected");
    // Each button as key:icon:count:tone(0 secondary, 1 reposted, 2 liked, 3 accent):tappable.
    QTest::newRow("plain") << rowPost({{"comments", 2}, {"views", 1500}})
                           << u"post-comment:chat_bubble_outline:2:0:1 post-repost:repeat::0:1 "
                              u"post-like:favorite_border::0:1 :bar_chart:1.5K:0:0 "
                              u"post-save:bookmark_border::0:1 post-share:ios_share::0:1"_s;
    QTest::newRow("liked, reposted, saved")
        << rowPost(
               {{"liked", true}, {"likes", 1}, {"reposted", true}, {"reposts", 3}, {"saved", true}})
        << u"post-comment:chat_bubble_outline::0:1 post-repost:repeat:3:1:1 "
           u"post-like:favorite:1:2:1 :bar_chart::0:0 post-save:bookmark::3:1 "
           u"post-share:ios_share::0:1"_s;
    QTest::newRow("a channel reply stays")
        << rowPost({{"reply_to", replyTo(false)}, {"likes", 2'500'000}})
        << u"post-comment:chat_bubble_outline::0:1 post-repost:repeat::0:0 "
           u"post-like:favorite_border:2.5M:0:1 :bar_chart::0:0"_s;
  }
  void barButtons()
  {
    QFETCH(QSharedPointer<Post>, post);
    QFETCH(QString, expected);
    QStringList shown;
    for (const PostBarButton& b : postBarButtons(*post, SEn()))
      shown << QStringList{b.key, b.icon, b.countText, QString::number(int(b.tone)),
                           QString::number(int(b.tappable))}
                   .join(u':');
    QCOMPARE(shown.join(u' '), expected);
  }

  void headerParts_data()
  {
    QTest::addColumn<QSharedPointer<Post>>("post");
    QTest::addColumn<bool>("details");
    QTest::addColumn<bool>("home");
    // community line, name, label, author line, author, prominent, age, name size
    QTest::addColumn<QString>("expected");
    const QJsonObject club{
        {"room_type", "community"}, {"room_name", "Photo"}, {"room_username", "photo"}};
    QTest::newRow("community, out of its page")
        << rowPost(club, {{"author_name", "Leila"}}) << false << false
        << u"1|Photo|@photo|1|Leila|0|1|15"_s;
    QTest::newRow("community, in its page, details")
        << rowPost(club, {{"author_name", "Leila"}}) << true << true
        << u"0|Photo|@photo|1|Leila|1|0|16"_s;
    QTest::newRow("group post") << rowPost({{"room_type", "group"}, {"room_name", "Team"}},
                                           {{"author_name", "Reza"}})
                                << false << false << u"0|Team|Reza|0||0|1|15"_s;
    QTest::newRow("channel with a badge, no handle")
        << rowPost({{"room_name", "News"}, {"verified", "blue"}}) << false << false
        << u"0|News||0||0|1|15"_s;
  }
  void headerParts()
  {
    QFETCH(QSharedPointer<Post>, post);
    QFETCH(bool, details);
    QFETCH(bool, home);
    QFETCH(QString, expected);
    const PostHeaderParts h = postHeaderParts(*post, details, home);
    const QStringList shown{QString::number(h.communityLine),
                            h.name,
                            h.label,
                            QString::number(h.authorLine),
                            h.authorName,
                            QString::number(h.authorProminent),
                            QString::number(h.age),
                            QString::number(h.nameSize)};
    QCOMPARE(shown.join(u'|'), expected);
  }

  void age_data()
  {
    QTest::addColumn<qint64>("agoMs");
    QTest::addColumn<bool>("fa");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0.4 s") << qint64(400) << false << u"1s"_s;
    QTest::newRow("59 s") << qint64(59'999) << false << u"59s"_s;
    QTest::newRow("59 min 59 s") << qint64((59 * 60 + 59) * 1000) << false << u"59m"_s;
    QTest::newRow("23 h 59 min") << qint64((23 * 3600 + 59 * 60) * 1000) << false << u"23h"_s;
    QTest::newRow("5 min in Persian") << qint64(5 * 60'000) << true << u"۵ دقیقه"_s;
    QTest::newRow("12 s in Persian") << qint64(12'000) << true << u"۱۲ ثانیه"_s;
    QTest::newRow("23 h in Persian") << qint64(23 * 3'600'000) << true << u"۲۳ ساعت"_s;
  }
  void age()
  {
    QFETCH(qint64, agoMs);
    QFETCH(bool, fa);
    QFETCH(QString, expected);
    const QDateTime now = QDateTime(QDate(2024, 6, 10), QTime(12, 0));
    const AppCalendar calendar(CalendarKind::gregorian, fa ? u"fa"_s : u"en"_s);
    QCOMPARE(postAge(now.addMSecs(-agoMs), now, calendar, fa), expected);
  }

  void aDayAgoIsTheShortDate()
  {
    const QDateTime now = QDateTime(QDate(2024, 6, 10), QTime(12, 0));
    const AppCalendar en(CalendarKind::gregorian, u"en"_s);
    const QString date = postAge(now.addSecs(-24 * 3600), now, en, false);
    QCOMPARE(date, en.shortDate(now.addSecs(-24 * 3600), now));
    QVERIFY(date.contains(u"9"_s));
    const AppCalendar fa(CalendarKind::shamsi, u"fa"_s);
    const QString persian = postAge(now.addDays(-3), now, fa, true);
    QVERIFY(!persian.isEmpty());
    for (const QChar c : persian)
      QVERIFY2(!c.isDigit() || c.unicode() >= 0x06F0, qPrintable(persian));
  }

  void likeOfflineFillsThenComesBack()
  {
    PostWorld p;
    QSharedPointer<Post> post = p.post(kMine, 1);
    QCOMPARE(post->likes(), 3);
    p.w.server.reply("POST", u"/api/v1/rooms/12/messages/1/like"_s, TestResponse::dropped());
    QList<QPair<bool, qint64>> drawn;
    await(likePost(p.w.scope, nullptr, post, [&] {
      drawn.append({post->liked(), post->likes()});
    }));
    const QList<QPair<bool, qint64>> expected{{true, 4}, {false, 3}};
    QCOMPARE(drawn, expected);
    QCOMPARE(p.toast(), u"Something went wrong"_s);
  }

  void aMalformedLikeReplyIsPutBackWithoutAToast()
  {
    PostWorld p;
    QSharedPointer<Post> post = p.post(kMine, 1);
    p.w.server.once("POST", u"/api/v1/rooms/12/messages/1/like"_s, TestResponse::malformedBody());
    int drawn = 0;
    await(likePost(p.w.scope, nullptr, post, [&] { ++drawn; }));
    QCOMPARE(drawn, 2);
    QVERIFY(!post->liked());
    QCOMPARE(post->likes(), 3);
    QCOMPARE(p.toast(), QString());
  }

  void twoQuickLikesSendTwoAndTheLastAnswerWins()
  {
    PostWorld p;
    QSharedPointer<Post> post = p.post(kMine, 1);
    auto first = likePost(p.w.scope, nullptr, post, {});
    auto second = likePost(p.w.scope, nullptr, post, {});
    // The second tap flipped the first one back at once.
    QVERIFY(!post->liked());
    await(std::move(first));
    await(std::move(second));
    QCOMPARE(p.w.server.requestsTo("POST", u"/api/v1/rooms/12/messages/1/like"_s).size(), 2);
    QCOMPARE(post->liked(), false);
    QCOMPARE(post->likes(), 3);
    QCOMPARE(p.feed.rowOf(kMine, 1).value("liked").toBool(), false);
  }

  void signedOutALikeDoesNothing()
  {
    SignedInWindow w(SignedInWindow::Options{.signedIn = false});
    QSharedPointer<Post> post = rowPost({});
    int drawn = 0;
    await(likePost(w.scope, nullptr, post, [&] { ++drawn; }));
    QCOMPARE(drawn, 0);
    QVERIFY(!post->liked());
  }

  void repostToastsByTheAnswer()
  {
    PostWorld p;
    QSharedPointer<Post> post = p.post(kNews, 1);
    int drawn = 0;
    await(repostNow(p.w.scope, nullptr, post, [&] { ++drawn; }));
    QCOMPARE(p.toast(), u"Reposted to your profile"_s);
    QVERIFY(post->reposted());
    QCOMPARE(post->reposts(), 1);
    await(repostNow(p.w.scope, nullptr, post, [&] { ++drawn; }));
    QCOMPARE(p.toast(), u"Repost removed from your profile"_s);
    QVERIFY(!post->reposted());
    QCOMPARE(drawn, 2);
  }

  void theRepostChoicesAreASheet()
  {
    PostWorld p;
    QSharedPointer<Post> post = p.post(kNews, 1);
    await(repostNow(p.w.scope, nullptr, post, {}));
    QVERIFY(post->reposted());
    const int depth = p.w.navigator().depth();
    auto task = repostPost(p.w.scope, nullptr, post, {});
    NavRoute* sheet = p.routeAbove(depth);
    QVERIFY(sheet);
    QCOMPARE(p.keys(sheet), (QStringList{u"repost"_s, u"quote"_s}));
    QCOMPARE(sheet->properties().value(u"options"_s).toList().first().toMap().value(u"label"_s),
             u"Undo repost"_s);
    sheet->close(u"repost"_s);
    await(std::move(task));
    QCOMPARE(p.toast(), u"Repost removed from your profile"_s);
  }

  void noChannelMakesTheChannelOnceAndDoesNotRepeat()
  {
    PostWorld p;
    p.feed.myChannel = 0;
    p.feed.repostNeedsChannel = true;
    p.w.server.replyJson("GET", u"/api/v1/me/channel"_s, 200, QJsonObject{{"room_id", kMine}});
    QSharedPointer<Post> post = p.post(kNews, 1);
    int drawn = 0;
    await(repostNow(p.w.scope, nullptr, post, [&] { ++drawn; }));
    QCOMPARE(p.w.server.requestsTo("GET", u"/api/v1/me/channel"_s).size(), 1);
    QCOMPARE(p.w.server.requestsTo("POST", u"/api/v1/explore/repost"_s).size(), 1);
    QVERIFY(!post->reposted());
    QVERIFY(p.toast() != u"Something went wrong"_s);
    QCOMPARE(drawn, 1);
  }

  void savedMessagesToast()
  {
    PostWorld p;
    QSharedPointer<Post> post = p.post(kNews, 1);
    await(savePost(p.w.scope, nullptr, post, {}));
    QCOMPARE(p.toast(), u"Kept in Saved Messages"_s);
    QVERIFY(post->saved());
    await(savePost(p.w.scope, nullptr, post, {}));
    QCOMPARE(p.toast(), u"Removed from Saved Messages"_s);
    QVERIFY(!post->saved());
  }

  void aRefusedSaveSaysSo()
  {
    PostWorld p;
    QSharedPointer<Post> post = p.post(kNews, 1);
    p.w.server.once("POST", u"/api/v1/explore/save"_s,
                    TestResponse::json(403, QJsonObject{{"error", QJsonObject{{"code", "x"}}}}));
    int drawn = 0;
    await(savePost(p.w.scope, nullptr, post, [&] { ++drawn; }));
    QCOMPARE(p.toast(), u"Something went wrong"_s);
    QVERIFY(!post->saved());
    QCOMPARE(drawn, 1);
  }

  void errorCodesAreReadInBothForms_data()
  {
    QTest::addColumn<QJsonValue>("body");
    QTest::addColumn<QString>("code");
    QTest::newRow("text") << QJsonValue(QJsonObject{{"error", "no_channel"}}) << u"no_channel"_s;
    QTest::newRow("object") << QJsonValue(
                                   QJsonObject{{"error", QJsonObject{{"code", "no_channel"}}}})
                            << u"no_channel"_s;
    QTest::newRow("a number") << QJsonValue(QJsonObject{{"error", 4}}) << QString();
    QTest::newRow("no body") << QJsonValue() << QString();
  }
  void errorCodesAreReadInBothForms()
  {
    QFETCH(QJsonValue, body);
    QFETCH(QString, code);
    QCOMPARE(postErrorCode(body), code);
  }

  void aGroupPostOpensItsChat()
  {
    PostWorld p;
    QSharedPointer<Post> post = rowPost({{"room_type", "group"}, {"room_id", 55}}, {{"seq", 9}});
    await(commentPost(p.w.scope, nullptr, post, {}));
    QTRY_COMPARE(p.w.router().location(), u"/rooms/55?jump=9"_s);
  }

  void commentsOffWithNoneToasts()
  {
    PostWorld p;
    QSharedPointer<Post> post = rowPost({{"comments_enabled", false}, {"comments", 0}});
    const int depth = p.w.navigator().depth();
    await(commentPost(p.w.scope, nullptr, post, {}));
    QCOMPARE(p.toast(), u"Comments are off for this channel"_s);
    QCOMPARE(p.w.navigator().depth(), depth);
  }

  void commentsOffWithSomeOpenTheSheet()
  {
    PostWorld p;
    QSharedPointer<Post> post = rowPost({{"comments_enabled", false}, {"comments", 3}});
    const int depth = p.w.navigator().depth();
    auto task = commentPost(p.w.scope, nullptr, post, {});
    NavRoute* sheet = p.routeAbove(depth);
    QVERIFY(sheet);
    QCOMPARE(p.toast(), QString());
    sheet->close();
    await(std::move(task));
  }

  void copyLinkTakesTheServersLink_data()
  {
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("path");
    QTest::newRow("name and code")
        << QJsonObject{{"name", "sara"}, {"code", "Pc1"}} << u"/sara/post/Pc1"_s;
    QTest::newRow("a name with / and ?")
        << QJsonObject{{"name", "a/b?c"}, {"code", "Pc1"}} << u"/a%2Fb%3Fc/post/Pc1"_s;
    QTest::newRow("no code") << QJsonObject{{"name", "sara"}} << QString();
    QTest::newRow("a number for a name") << QJsonObject{{"name", 4}, {"code", "Pc1"}} << QString();
  }
  void copyLinkTakesTheServersLink()
  {
    QFETCH(QJsonObject, answer);
    QFETCH(QString, path);
    PostWorld p;
    p.feed.publicLinks.insert({kMine, 1}, answer);
    QSharedPointer<Post> post = p.post(kMine, 1);
    const QString fallback = webAppLink(p.w.scope.read(routeFactsProvider).postPath(kMine, 1));
    await(copyPostLink(p.w.scope, nullptr, post));
    QCOMPARE(QGuiApplication::clipboard()->text(), path.isEmpty() ? fallback : siteLink(path));
    QCOMPARE(p.toast(), u"Link copied"_s);
  }

  void copyLinkFallsBackWhenTheServerFails()
  {
    PostWorld p;
    QSharedPointer<Post> post = p.post(kMine, 1);
    await(copyPostLink(p.w.scope, nullptr, post));
    QCOMPARE(QGuiApplication::clipboard()->text(),
             webAppLink(p.w.scope.read(routeFactsProvider).postPath(kMine, 1)));
    QCOMPARE(p.toast(), u"Link copied"_s);
  }

  void hideAsksFirst()
  {
    PostWorld p;
    p.feed.addPost(kNews, {{"body", "A reply"}, {"author_id", kOther}},
                   {{"reply_to", replyTo(true)}});
    QSharedPointer<Post> post = p.post(kNews, 2);
    QVERIFY(post->replyTo());
    const QString hidePath = u"/api/v1/rooms/20/comments/77/hide"_s;
    // Refused: nothing is sent.
    int depth = p.w.navigator().depth();
    auto refused = toggleReplyHidden(p.w.scope, nullptr, post, {}, {});
    NavRoute* ask = p.routeAbove(depth);
    QVERIFY(ask);
    ask->close(false);
    await(std::move(refused));
    QCOMPARE(p.w.server.requestsTo("PUT", hidePath).size(), 0);
    // Hidden: gone (hidden), changed, the toast.
    QList<PostGone> gone;
    int drawn = 0;
    depth = p.w.navigator().depth();
    auto hide = toggleReplyHidden(
        p.w.scope, nullptr, post, [&] { ++drawn; }, [&](PostGone why) { gone << why; });
    ask = p.routeAbove(depth);
    QVERIFY(ask);
    ask->close(true);
    await(std::move(hide));
    QCOMPARE(p.w.server.requestsTo("PUT", hidePath).size(), 1);
    QCOMPARE(gone, QList<PostGone>{PostGone::Hidden});
    QCOMPARE(drawn, 1);
    QVERIFY(post->replyTo()->hidden);
    QCOMPARE(p.toast(), u"Reply hidden"_s);
    // Shown again: no question.
    depth = p.w.navigator().depth();
    await(toggleReplyHidden(
        p.w.scope, nullptr, post, [&] { ++drawn; }, [&](PostGone why) { gone << why; }));
    QCOMPARE(p.w.navigator().depth(), depth);
    QCOMPARE(p.w.server.requestsTo("DELETE", hidePath).size(), 1);
    QVERIFY(!post->replyTo()->hidden);
    QCOMPARE(gone.size(), 1);
    QCOMPARE(p.toast(), u"The reply is shown again"_s);
  }

  void aRefusedHideLeavesTheReply()
  {
    PostWorld p;
    p.feed.addPost(kNews, {{"body", "A reply"}, {"author_id", kOther}},
                   {{"reply_to", replyTo(false)}});
    QSharedPointer<Post> post = p.post(kNews, 2);
    QList<PostGone> gone;
    int drawn = 0;
    const int depth = p.w.navigator().depth();
    auto hide = toggleReplyHidden(
        p.w.scope, nullptr, post, [&] { ++drawn; }, [&](PostGone why) { gone << why; });
    NavRoute* ask = p.routeAbove(depth);
    QVERIFY(ask);
    ask->close(true);
    await(std::move(hide));
    QCOMPARE(p.w.server.requestsTo("PUT", u"/api/v1/rooms/20/comments/77/hide"_s).size(), 1);
    QCOMPARE(p.toast(), u"Something went wrong"_s);
    QVERIFY(!post->replyTo()->hidden);
    QVERIFY(gone.isEmpty());
    QCOMPARE(drawn, 0);
  }

  void deleteAsksThenDeletes()
  {
    PostWorld p;
    p.feed.addPost(kNews, {{"body", "A reply"}, {"author_id", SignedInWindow::kMe}},
                   {{"reply_to", replyTo(false)}});
    QSharedPointer<Post> post = p.post(kNews, 2);
    QSignalSpy changes(&p.w.scope.read(exploreChangesProvider), &ExploreChanges::exploreChanged);
    QList<PostGone> gone;
    const int depth = p.w.navigator().depth();
    auto task = deleteReply(p.w.scope, nullptr, post, [&](PostGone why) { gone << why; });
    NavRoute* ask = p.routeAbove(depth);
    QVERIFY(ask);
    QCOMPARE(ask->properties().value(u"message"_s).toString(),
             u"This reply is deleted for good. Delete it?"_s);
    ask->close(true);
    await(std::move(task));
    QCOMPARE(p.w.server.requestsTo("DELETE", u"/api/v1/rooms/20/comments/77"_s).size(), 1);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(gone, QList<PostGone>{PostGone::Deleted});
    QVERIFY(p.feed.postObject(kNews, 2).isEmpty());
  }

  void aRefusedDeleteLeavesThePost()
  {
    PostWorld p;
    // Someone else's reply the user may not hide: the server refuses.
    p.feed.addPost(kNews, {{"body", "A reply"}, {"author_id", kOther}},
                   {{"reply_to", replyTo(false)}});
    QSharedPointer<Post> post = p.post(kNews, 2);
    QSignalSpy changes(&p.w.scope.read(exploreChangesProvider), &ExploreChanges::exploreChanged);
    QList<PostGone> gone;
    const int depth = p.w.navigator().depth();
    auto task = deleteReply(p.w.scope, nullptr, post, [&](PostGone why) { gone << why; });
    NavRoute* ask = p.routeAbove(depth);
    QVERIFY(ask);
    ask->close(true);
    await(std::move(task));
    QCOMPARE(p.toast(), u"Something went wrong"_s);
    QCOMPARE(changes.size(), 0);
    QVERIFY(gone.isEmpty());
    QVERIFY(!p.feed.postObject(kNews, 2).isEmpty());
  }

  void aSentReportFoldsThePost()
  {
    PostWorld p;
    QSharedPointer<Post> post = p.post(kNews, 1);
    int drawn = 0;
    // Dismissed: nothing changes.
    int depth = p.w.navigator().depth();
    auto dismissed = reportPost(p.w.scope, nullptr, post, [&] { ++drawn; });
    NavRoute* sheet = p.routeAbove(depth);
    QVERIFY(sheet);
    QCOMPARE(sheet->properties().value(u"title"_s).toString(), u"Report post"_s);
    QCOMPARE(sheet->properties().value(u"userId"_s).toDouble(), double(kOther));
    QCOMPARE(sheet->properties().value(u"seq"_s).toDouble(), 1.0);
    sheet->close();
    await(std::move(dismissed));
    QVERIFY(!post->reported());
    QCOMPARE(drawn, 0);
    // Sent.
    depth = p.w.navigator().depth();
    auto sent = reportPost(p.w.scope, nullptr, post, [&] { ++drawn; });
    sheet = p.routeAbove(depth);
    QVERIFY(sheet);
    sheet->close(true);
    await(std::move(sent));
    QVERIFY(post->reported());
    QCOMPARE(drawn, 1);
  }

  void pinSetsAndClearsPinnedAt()
  {
    PostWorld p;
    QSharedPointer<Post> post = p.post(kMine, 1);
    QVERIFY(!post->pinned());
    QSignalSpy changes(&p.w.scope.read(exploreChangesProvider), &ExploreChanges::exploreChanged);
    await(togglePostPin(p.w.scope, nullptr, post));
    QCOMPARE(p.w.server.requestsTo("PUT", u"/api/v1/rooms/12/messages/1/pin"_s).size(), 1);
    QVERIFY(post->pinned());
    QVERIFY(QDateTime::fromString(post->message().value("pinned_at").toString(), Qt::ISODate)
                .isValid());
    QCOMPARE(p.toast(), u"Pinned to your profile"_s);
    QCOMPARE(changes.size(), 1);
    p.w.scope.read(toastsProvider).show(QString());
    await(togglePostPin(p.w.scope, nullptr, post));
    QCOMPARE(p.w.server.requestsTo("DELETE", u"/api/v1/rooms/12/messages/1/pin"_s).size(), 1);
    QVERIFY(!post->pinned());
    QVERIFY(post->message().value("pinned_at").isNull());
    QCOMPARE(p.toast(), QString());
    QCOMPARE(changes.size(), 2);
  }

  void theMenuRunsTheChosenEntry()
  {
    PostWorld p;
    QSharedPointer<Post> post = p.post(kNews, 1);
    const int depth = p.w.navigator().depth();
    bool extraRan = false;
    ActionOption extra;
    extra.id = u"pin-comment"_s;
    extra.label = u"Pin"_s;
    extra.onTap = [&] { extraRan = true; };
    auto task = showPostMenu(p.w.scope, nullptr, post, {}, {}, {extra});
    NavRoute* sheet = p.routeAbove(depth);
    QVERIFY(sheet);
    QCOMPARE(p.keys(sheet), (QStringList{u"pin-comment"_s, u"open-chat"_s, u"copy-link"_s,
                                         u"copy-text"_s, u"report"_s}));
    sheet->close(u"copy-text"_s);
    await(std::move(task));
    QCOMPARE(QGuiApplication::clipboard()->text(), u"News of the day"_s);
    QCOMPARE(p.toast(), u"Copied to clipboard"_s);
    QVERIFY(!extraRan);
  }

  void postHomePaths()
  {
    PostWorld p;
    const RouteFacts& facts = p.w.scope.read(routeFactsProvider);
    QCOMPARE(postHome(p.w.scope, *rowPost({{"home_id", kClub}})), facts.roomPath(kClub));
    QCOMPARE(postHome(p.w.scope, *rowPost({{"home_id", 0}})), facts.userPath(kOther));
    QCOMPARE(postHome(p.w.scope, *rowPost({{"home_id", 0}}, {{"author_id", QJsonValue::Null}})),
             facts.roomPath(kNews));
  }
};

QTEST_MAIN(TestPostOps)
#include "tst_post_ops.moc"
