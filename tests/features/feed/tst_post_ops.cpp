// What a user does with a post, against the loopback feed server: the post menu's entries as a
// table over every fact they depend on, a post's age, likes (optimistic, put back on a failure,
// the last answer winning), reposts and Saved Messages by the server's answer ("no_channel"
// making the personal channel once), comments (a group's chat, comments off), the public link
// (the server's, the web-app link without it, outside names kept to one segment), hiding,
// deleting and pinning a post, each refused by the server as well. What a card shows: the media
// row's layout and steps, its cells, the extras, the reply line, the fold and a quote's tap.

#include "await.h"
#include "chat/api/explore_api.h"
#include "chat/api/post_records.h"
#include "features/feed/post_bar.h"
#include "features/feed/post_card.h"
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

// The ids 12 and 20 are also written out as plain text in the expected request paths, such as
// /rooms/12/messages/1/like and /rooms/20/comments/77/hide. Changing a constant here means
// changing those paths too, or the request counts come out as zero.
constexpr qint64 kMine = 12;  // the user's personal channel
constexpr qint64 kNews = 20;  // a public channel the user manages
constexpr qint64 kClub = 30;  // a community
constexpr qint64 kQuiet = 40; // a channel with comments off
constexpr qint64 kOther = 7;  // somebody else

/// A post read from a row: `row` over a channel post with a body, `message` over its message.
QSharedPointer<Post> rowPost(const QJsonObject& row, const QJsonObject& message = {})
{
  // Defaults that a caller overrides key by key: a body, so there is text to copy, and an author
  // other than the signed-in user, so the post counts as somebody else's.
  QJsonObject m{{"seq", 5}, {"body", "Hello"}, {"author_id", kOther}};
  // Inserting an existing key replaces its value, so {"author_id", null} really yields a post
  // without an author instead of leaving kOther in place.
  for (auto it = message.begin(); it != message.end(); ++it)
    m.insert(it.key(), it.value());
  QJsonObject o{{"room_id", kNews}, {"room_type", "channel"}, {"message", m}};
  // Row keys go in last and win over the defaults. A "message" key in `row` would replace the
  // whole merged message, so message fields belong in the second argument.
  for (auto it = row.begin(); it != row.end(); ++it)
    o.insert(it.key(), it.value());
  return Post::fromJson(o, QDateTime::currentDateTime());
}

// Reduces the entries to their labels in order, so one list comparison checks which entries exist,
// how they are worded and where they stand.
QStringList labels(const QList<ActionOption>& entries)
{
  QStringList out;
  for (const ActionOption& e : entries)
    out << e.label;
  return out;
}

// The id 77 is the comment id in the hide and delete paths, and both room fields are kNews, which
// puts those paths under room 20. `canHide` stands for the right to hide this reply, and `hidden`
// for its present state.
QJsonObject replyTo(bool canHide, bool hidden = false)
{
  return {{"id", 77},           {"room_id", kNews},    {"seq", 2},
          {"root_room", kNews}, {"can_hide", canHide}, {"hidden", hidden}};
}

/// A signed-in window with a feed: the user's personal channel, a channel the user manages and
/// a community, each with a post.
struct PostWorld
{
  // Fills the feed after the window is signed in. Tests adjust the feed or script server replies
  // after this, but before they call the operation under test.
  explicit PostWorld(const QString& language = u"en"_s)
      : w(SignedInWindow::Options{.language = language, .openers = true})
      , feed(w.world)
  {
    // The user starts with a personal channel, so reposting works straight away. The test for a
    // missing channel sets this back to 0.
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
    // The first post added to a room is read back as seq 1, and a reply a test adds to kNews later
    // as seq 2. The 3 likes are the base of the like tests, which expect 4 after a tap and 3 after
    // it is put back.
    feed.addPost(kMine, {{"body", "My morning"}, {"author_id", SignedInWindow::kMe}},
                 {{"likes", 3}});
    feed.addPost(kNews, {{"body", "News of the day"}, {"author_id", kOther}});
  }

  // Reads the post through the API, so the test starts from what the server answers. Operations
  // then change this shared object in place, which is why tests can check it after the task ends
  // without reading it again.
  QSharedPointer<Post> post(qint64 room, qint64 seq)
  {
    return await(w.scope.read(exploreApiProvider).one(room, seq));
  }
  // Gives the message held at the moment of the call, so an older toast can still be there. A test
  // that expects silence after an earlier toast has to clear it first.
  QString toast() { return w.scope.read(toastsProvider).message(); }
  QString path(const QString& method, qint64 room, const QString& tail)
  {
    Q_UNUSED(method);
    return u"/api/v1/rooms/"_s + QString::number(room) + tail;
  }
  /// Waits for a route above `depth` and gives it.
  NavRoute* routeAbove(int depth)
  {
    // `depth` must be taken before the operation starts. Read afterwards, it could already count
    // the new sheet, and the wait would run out. A timeout gives a null pointer, which is why
    // callers check the result before using it.
    if (!w.waitUntil([&] { return w.navigator().depth() > depth; }))
      return nullptr;
    return w.navigator().top();
  }
  // Reads the ids from the sheet's "options" property, in the order shown. An option without a key
  // appears as an empty string, so it still shows up in a comparison. The route must not be null.
  QStringList keys(NavRoute* route)
  {
    QStringList out;
    for (const QVariant& o : route->properties().value(u"options"_s).toList())
      out << o.toMap().value(u"key"_s).toString();
    return out;
  }

  // The window has to stay declared before the feed: members are built in declaration order, and
  // the feed is constructed from the window's world. They are destroyed in reverse, so the feed
  // goes first.
  SignedInWindow w;
  ExploreWorld feed;
};

} // namespace

// Qt Test runs each private slot as a test and takes its rows from the slot with the same name
// plus "_data". The table tests call functions that turn a post into plain parts and need no
// window. The others build their own PostWorld, start a task, answer the sheet it opens if there
// is one, then await the task and compare the post, the toast and the requests sent.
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
    // Being the author outweighs the right to hide: although can_hide is true, the entries are
    // only copying and deleting, with neither Hide nor Report.
    QTest::newRow("own reply") << rowPost({{"reply_to", replyTo(true)}}, {{"author_id", me}})
                               << false
                               << QStringList{u"Copy link"_s, u"Copy text"_s, u"Delete reply"_s};
    // Somebody else's reply with can_hide set brings both Hide and Delete. The next row differs in
    // "personal" alone and loses Delete, so the right to hide does not carry the right to delete
    // under a personal post.
    QTest::newRow("manager, other's reply, non-personal post")
        << rowPost({{"reply_to", replyTo(true)}}) << false
        << QStringList{u"Copy link"_s, u"Copy text"_s, u"Hide reply"_s, u"Report reply"_s,
                       u"Delete reply"_s};
    QTest::newRow("manager, other's reply, personal post")
        << rowPost({{"reply_to", replyTo(true)}, {"personal", true}}) << false
        << QStringList{u"Copy link"_s, u"Copy text"_s, u"Hide reply"_s, u"Report reply"_s};
    // In the list, a reply in a channel gets "Open reply" but no Repost, Quote, Saved Messages or
    // Forward. The same reply marked personal, in the next row, gets all four.
    QTest::newRow("a channel reply from the comments list")
        << rowPost({{"reply_to", replyTo(false)}}) << true
        << QStringList{u"Open reply"_s, u"Copy link"_s, u"Copy text"_s, u"Report reply"_s};
    QTest::newRow("a personal reply from the comments list")
        << rowPost({{"reply_to", replyTo(false)}, {"personal", true}}) << true
        << QStringList{u"Open reply"_s, u"Repost"_s,    u"Quote"_s,     u"Keep in Saved Messages"_s,
                       u"Forward"_s,    u"Copy link"_s, u"Copy text"_s, u"Report reply"_s};
    // With no author there is nobody to report, so Report drops out while the copy entries stay.
    // The row after it is the reverse: an empty body removes "Copy text" and keeps Report.
    QTest::newRow("no author") << rowPost({}, {{"author_id", QJsonValue::Null}}) << false
                               << QStringList{u"Open in the chat"_s, u"Copy link"_s,
                                              u"Copy text"_s};
    QTest::newRow("empty body") << rowPost({}, {{"body", ""}}) << false
                                << QStringList{u"Open in the chat"_s, u"Copy link"_s,
                                               u"Report post"_s};
    QTest::newRow("own personal post")
        << rowPost({{"personal", true}}, {{"author_id", me}}) << false
        << QStringList{u"Pin to profile"_s, u"Open in the chat"_s, u"Copy link"_s, u"Copy text"_s};
    // The label follows pinned_at in the message: with a value it reads "Unpin from profile", and
    // the entry keeps its place at the top.
    QTest::newRow("own pinned personal post")
        << rowPost({{"personal", true}}, {{"author_id", me}, {"pinned_at", "2024-05-01T10:00:00Z"}})
        << false
        << QStringList{u"Unpin from profile"_s, u"Open in the chat"_s, u"Copy link"_s,
                       u"Copy text"_s};
    // Saved and reposted change the wording of their two entries, not their position, so the menu
    // does not shift under the user after a tap.
    QTest::newRow("saved and reposted, from the list")
        << rowPost({{"personal", true}, {"saved", true}, {"reposted", true}}) << true
        << QStringList{u"Open reply"_s, u"Undo repost"_s,
                       u"Quote"_s,      u"Remove from Saved Messages"_s,
                       u"Forward"_s,    u"Open in the chat"_s,
                       u"Copy link"_s,  u"Copy text"_s,
                       u"Report post"_s};
    // The hidden state swaps the label of one entry. The rest matches the row of the manager with
    // another's reply, so the same place in the menu undoes the action.
    QTest::newRow("a hidden reply")
        << rowPost({{"reply_to", replyTo(true, true)}}) << false
        << QStringList{u"Copy link"_s, u"Copy text"_s, u"Show reply again"_s, u"Report reply"_s,
                       u"Delete reply"_s};
    // Outside the list a community post offers "Open community". In the list, as in the next row,
    // that entry is gone and "Open in the chat" stands among the sharing entries instead.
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
    // Facts are collected from the post first, then turned into entries, so the menu's rules can
    // be checked without opening a sheet. The order is part of the expected value.
    QCOMPARE(labels(postMenuEntries(postMenuFacts(*post, SignedInWindow::kMe, inList), s)),
             expected);
  }

  void menuEntriesInPersian()
  {
    const SFa s;
    // The temporary post lives until the end of this statement, so the entries compared below must
    // not point back into it.
    const QList<ActionOption> entries = postMenuEntries(
        postMenuFacts(*rowPost({{"reply_to", replyTo(true)}}), SignedInWindow::kMe, false), s);
    QCOMPARE(labels(entries), (QStringList{u"کپی لینک"_s, u"کپی متن"_s, u"پنهان کردن پاسخ"_s,
                                           u"گزارش پاسخ"_s, u"حذف پاسخ"_s}));
    // The destructive flag is checked by position: Delete is the last entry in this menu and "Copy
    // link" the first.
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
    // A reply in a channel keeps the repost icon but cannot be tapped there, and the save and
    // share buttons are left out. This matches its menu, which has no Repost, Forward or Saved
    // Messages either.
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
    // The tone is compared by its enum number, so reordering the enumerators breaks these rows
    // even if the colours on screen stay the same.
    for (const PostBarButton& b : postBarButtons(*post, SEn()))
      shown << QStringList{b.key, b.icon, b.countText, QString::number(int(b.tone)),
                           QString::number(int(b.tappable))}
                   .join(u':');
    QCOMPARE(shown.join(u' '), expected);
  }

  void mediaRowLayout_data()
  {
    // The columns are doubles, so plain values in the rows need a decimal point: Qt Test checks
    // that each value has its column's type, and an int such as 500 would stop the run.
    QTest::addColumn<QList<double>>("ratios");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<QList<double>>("widths");
    QTest::addColumn<double>("end");
    // Cells are 4 apart, so two of them share 500 as (500 - 4) / 2 = 248 each, and nothing is left
    // to scroll.
    QTest::newRow("two landscapes fill the width")
        << QList<double>{1.5, 1.5} << 500.0 << 250.0 << QList<double>{248, 248} << 0.0;
    // Three cells and two gaps take 3 * 186 + 2 * 4 = 566, which is 66 more than the column, and
    // that is the furthest the row scrolls. Each cell is 0.6 of the height, wider than the
    // picture's own ratio of 0.5 would make it.
    QTest::newRow("three portraits scroll")
        << QList<double>{0.5, 0.5, 0.5} << 500.0 << 310.0 << QList<double>{186, 186, 186} << 66.0;
    QTest::newRow("two tall ones in a wide column stop at half its width")
        << QList<double>{0.6, 0.6} << 1000.0 << 500.0 << QList<double>{498, 498} << 0.0;
    // At 0.6 of the height of 320, three cells would take 3 * 192 + 8 = 584 and leave 16 of the
    // 600 empty. They are widened to (600 - 8) / 3 = 197.33 so that the row ends flush.
    QTest::newRow("three portraits fit a wider column")
        << QList<double>{0.5, 0.5, 0.5} << 600.0 << 320.0
        << QList<double>{197.3333, 197.3333, 197.3333} << 0.0;
    // The two thirds are 0.66 in numbers: 396 of 600 here and 198 of 300 in the next row. The end
    // is 3 * 396 + 8 - 600 = 596.
    QTest::newRow("three wide ones scroll, each two thirds wide")
        << QList<double>{1.6, 2.0, 1.6} << 600.0 << 252.0 << QList<double>{396, 396, 396} << 596.0;
    // One very wide picture among eleven narrow ones: at ratio 5 and height 186 it would be 930
    // wide, but it is held at 198. The end is 11 * 111.6 + 198 + 11 * 4 - 300 = 1169.6.
    QTest::newRow("a cell is at most two thirds wide")
        << QList<double>{0.6, 0.6, 0.6, 0.6, 0.6, 0.6, 0.6, 0.6, 0.6, 0.6, 0.6, 5.0} << 300.0
        << 186.0 << QList<double>{111.6, 111.6, 111.6, 111.6, 111.6, 111.6,
                                  111.6, 111.6, 111.6, 111.6, 111.6, 198}
        << 1169.6;
    // Without media the height is 0 and the end stays at 0, not at minus the column's width.
    QTest::newRow("none") << QList<double>{} << 500.0 << 0.0 << QList<double>{} << 0.0;
  }
  void mediaRowLayout()
  {
    QFETCH(QList<double>, ratios);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QList<double>, widths);
    QFETCH(double, end);
    const MediaRowLayout row = mediaRow(ratios, width);
    QVERIFY2(qAbs(row.height - height) < 0.01, qPrintable(QString::number(row.height)));
    // The sizes are compared before the loop because a failed comparison leaves the test, which
    // keeps the indexing below within both lists.
    QCOMPARE(row.widths.size(), widths.size());
    for (qsizetype i = 0; i < widths.size(); ++i)
      QVERIFY2(qAbs(row.widths[i] - widths[i]) < 0.01, qPrintable(QString::number(row.widths[i])));
    QVERIFY2(qAbs(mediaRowEnd(row.widths, width) - end) < 0.01,
             qPrintable(QString::number(mediaRowEnd(row.widths, width))));
  }

  void loneMedia()
  {
    // 600 / 1.9 is 315.79, whereas the real ratio of 3 would give a strip 200 high.
    QVERIFY(qAbs(loneMediaHeight(3, 600) - 315.79) < 0.01); // clamped to 1.9
    // The ratio is raised from 0.5 to 0.8 first, as 600 / 0.8 = 750, and only then does the height
    // limit of 440 apply.
    QCOMPARE(loneMediaHeight(0.5, 600), 440.0);             // min(750, 440)
    QCOMPARE(loneMediaHeight(1.5, 600), 400.0);
    // Usable dimensions give the true ratio. Missing, zero, negative or textual ones give a
    // fallback chosen by the second argument: 4:3 for true and 1 for false. The zero height would
    // otherwise mean a division by zero.
    QCOMPARE(mediaRatio({{"width", 640}, {"height", 480}}, true), 640.0 / 480.0);
    QCOMPARE(mediaRatio({}, true), 4.0 / 3.0);
    QCOMPARE(mediaRatio({}, false), 1.0);
    QCOMPARE(mediaRatio({{"width", 640}, {"height", 0}}, false), 1.0);
    QCOMPARE(mediaRatio({{"width", "640"}, {"height", 480}}, true), 4.0 / 3.0);
    QCOMPARE(mediaRatio({{"width", -3}, {"height", 2}}, false), 1.0);
  }

  void mediaRowSteps_data()
  {
    QTest::addColumn<double>("offset");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<bool>("next");
    QTest::addColumn<double>("previousTarget");
    QTest::addColumn<double>("nextTarget");
    // Four cells of 200 in 500: starts 0, 204, 408, 612, 816; the row ends at 312.
    QTest::newRow("at the start") << 0.0 << false << true << 0.0 << 204.0;
    QTest::newRow("within a px of the start") << 1.0 << false << true << 0.0 << 204.0;
    QTest::newRow("within the first cell") << 150.0 << true << true << 0.0 << 204.0;
    // Half a pixel short of the cell at 204 counts as being on it. Without that tolerance, Next
    // would move by 0.5 and look as if nothing happened. Previous goes to 0 for the same reason.
    QTest::newRow("within a px of a cell") << 203.5 << true << true << 0.0 << 312.0;
    QTest::newRow("on a cell") << 204.0 << true << true << 0.0 << 312.0;
    // Between cells, Previous goes back to the start of the cell that is partly scrolled away, at
    // 204. Next would reach 408, but is held at the row's end of 312.
    QTest::newRow("between cells") << 300.0 << true << true << 204.0 << 312.0;
    QTest::newRow("at the end") << 312.0 << true << false << 204.0 << 312.0;
  }
  void mediaRowSteps()
  {
    QFETCH(double, offset);
    QFETCH(bool, previous);
    QFETCH(bool, next);
    QFETCH(double, previousTarget);
    QFETCH(double, nextTarget);
    const QList<double> widths{200, 200, 200, 200};
    // There is one more start than there are cells: 816 is where a fifth would begin. Taking off
    // the last gap gives a row 812 long, and 812 - 500 is the end of 312.
    QCOMPARE(mediaCellStarts(widths), (QList<double>{0, 204, 408, 612, 816}));
    const double end = mediaRowEnd(widths, 500);
    QCOMPARE(end, 312.0);
    QCOMPARE(mediaRowHasPrevious(offset), previous);
    QCOMPARE(mediaRowHasNext(offset, end), next);
    QCOMPARE(mediaRowPrevious(widths, 500, offset), previousTarget);
    QCOMPARE(mediaRowNext(widths, 500, offset), nextTarget);
  }

  void mediaCells_data()
  {
    QTest::addColumn<QJsonObject>("attachment");
    QTest::addColumn<int>("kept");
    // video | picture | letter | preview | play badge
    QTest::addColumn<QString>("expected");
    const QJsonObject picture{
        {"mime", "image/jpeg"}, {"url", "/media/a.jpg"}, {"preview", "data:image/jpeg;base64,AA"}};
    QTest::newRow("a lone picture is large")
        << picture << 1 << u"0|https://h.test/media/a.jpg?size=l|l|data:image/jpeg;base64,AA|0"_s;
    // `kept` is how many media the post shows, and it picks the size letter: l for a single
    // picture, m for several. The video with a cover below asks for m even when it stands alone.
    QTest::newRow("a picture among several is medium")
        << picture << 3 << u"0|https://h.test/media/a.jpg?size=m|m|data:image/jpeg;base64,AA|0"_s;
    QTest::newRow("a video with a cover shows its sized picture")
        << QJsonObject{{"mime", "video/mp4"}, {"url", "/media/v.mp4"}, {"cover", true}} << 1
        << u"1|https://h.test/media/v.mp4?size=m|m||1"_s;
    QTest::newRow("a video without a cover shows its preview")
        << QJsonObject{{"mime", "video/mp4"}, {"url", "/media/v.mp4"}, {"preview", "data:x"}} << 2
        << u"1|||data:x|1"_s;
    // The cover flag has to be a real true. The text "yes" does not count, so no picture is asked
    // for, and the play badge is still shown.
    QTest::newRow("a video with neither shows the background")
        << QJsonObject{{"mime", "video/mp4"}, {"url", "/media/v.mp4"}, {"cover", "yes"}} << 1
        << u"1||||1"_s;
    // A preview of the wrong type is treated as absent. With no address the picture stays empty,
    // so the host alone is not passed on as one.
    QTest::newRow("a picture without an address")
        << QJsonObject{{"mime", "image/png"}, {"preview", 7}} << 1 << u"0||||0"_s;
  }
  void mediaCells()
  {
    QFETCH(QJsonObject, attachment);
    QFETCH(int, kept);
    QFETCH(QString, expected);
    // Stands in for the app's link resolver by putting a fixed host in front, so the expected
    // strings show that the attachment's relative address went through it.
    const auto absolute = [](const QString& link) { return u"https://h.test"_s + link; };
    const MediaCell cell = mediaCell(attachment, kept, absolute);
    QCOMPARE(QStringList({QString::number(int(cell.video)), cell.picture, cell.sizeLetter,
                          cell.preview, QString::number(int(cell.playBadge))})
                 .join(u'|'),
             expected);
  }

  void keptMedia()
  {
    // Keeps images and videos in their original order. The document, the attachment without a type
    // and the one whose type is a number are all dropped.
    const QList<QJsonObject> kept =
        postMedia({QJsonObject{{"mime", "application/pdf"}}, QJsonObject{{"mime", "video/mp4"}},
                   QJsonObject{}, QJsonObject{{"mime", 3}}, QJsonObject{{"mime", "image/webp"}}});
    QCOMPARE(kept.size(), 2);
    QCOMPARE(kept[0].value("mime"_L1).toString(), u"video/mp4"_s);
    QCOMPARE(kept[1].value("mime"_L1).toString(), u"image/webp"_s);
  }

  void extras_data()
  {
    QTest::addColumn<QSharedPointer<Post>>("post");
    // media | poll | place | quote
    QTest::addColumn<QString>("expected");
    // The media flag is set although a document gives no cell to draw. It tells that the post has
    // attachments, not that a picture is shown.
    QTest::newRow("files only keep the gap")
        << rowPost({}, {{"attachments", QJsonArray{QJsonObject{{"mime", "application/pdf"}}}}})
        << u"1|||"_s;
    QTest::newRow("a poll post") << rowPost({},
                                            {{"kind", "poll"}, {"meta", QJsonObject{{"poll", 6}}}})
                                 << u"0|6||"_s;
    // A poll needs both the post's kind and a numeric id. This row lacks the kind, and the next
    // one has the id as text, so neither yields a poll.
    QTest::newRow("a poll's id on a text post")
        << rowPost({}, {{"meta", QJsonObject{{"poll", 6}}}}) << u"0|||"_s;
    QTest::newRow("a poll as text")
        << rowPost({}, {{"kind", "poll"}, {"meta", QJsonObject{{"poll", "6"}}}}) << u"0|||"_s;
    QTest::newRow("a place")
        << rowPost({},
                   {{"kind", "location"},
                    {"meta", QJsonObject{{"location", QJsonObject{{"lat", 35.7}, {"lng", 51.4}}}}}})
        << u"0||1|"_s;
    // A latitude of 135.7 is beyond the 90 degrees possible, so the place is dropped as a whole. A
    // place also needs the matching kind, as the row after this shows.
    QTest::newRow("a place out of range")
        << rowPost({}, {{"kind", "location"},
                        {"meta",
                         QJsonObject{{"location", QJsonObject{{"lat", 135.7}, {"lng", 51.4}}}}}})
        << u"0|||"_s;
    QTest::newRow("a place on a text post")
        << rowPost({},
                   {{"meta", QJsonObject{{"location", QJsonObject{{"lat", 35.7}, {"lng", 51.4}}}}}})
        << u"0|||"_s;
    // Unlike a poll or a place, a quote does not depend on the post's kind. It is enough that meta
    // holds an object under "quote".
    QTest::newRow("a quote") << rowPost({}, {{"meta",
                                              QJsonObject{{"quote", QJsonObject{{"room_id", 3}}}}}})
                             << u"0|||1"_s;
    QTest::newRow("a quote of the wrong type")
        << rowPost({}, {{"meta", QJsonObject{{"quote", "3/4"}}}}) << u"0|||"_s;
  }
  void extras()
  {
    QFETCH(QSharedPointer<Post>, post);
    QFETCH(QString, expected);
    QVERIFY(post);
    const PostExtrasParts parts = postExtrasParts(*post);
    QCOMPARE(QStringList({QString::number(int(parts.media)),
                          parts.poll ? QString::number(*parts.poll) : QString(),
                          parts.place ? u"1"_s : QString(), parts.quote ? u"1"_s : QString()})
                 .join(u'|'),
             expected);
  }

  void replyLine_data()
  {
    QTest::addColumn<QSharedPointer<Post>>("post");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("tappable");
    QJsonObject reply = replyTo(true);
    reply.insert("name", "Leila");
    QTest::newRow("named") << rowPost({{"reply_to", reply}}) << u"Replying to Leila"_s << true;
    // The same object is changed from row to row. Each row's post was built from the object as it
    // stood then, so later changes do not reach earlier rows.
    reply.insert("deleted", true);
    QTest::newRow("deleted") << rowPost({{"reply_to", reply}})
                             << u"This post is no longer available"_s << false;
    reply.remove("deleted");
    reply.insert("name", "");
    // Same text as the deleted post, but still tappable: a missing name does not mean that the
    // post is gone.
    QTest::newRow("no name") << rowPost({{"reply_to", reply}})
                             << u"This post is no longer available"_s << true;
  }
  void replyLine()
  {
    QFETCH(QSharedPointer<Post>, post);
    QFETCH(QString, text);
    QFETCH(bool, tappable);
    QVERIFY(post);
    const std::optional<ReplyLineParts> line = replyLineParts(*post, SEn());
    QVERIFY(line);
    QCOMPARE(line->text, text);
    QCOMPARE(line->tappable, tappable);
    // A post without reply_to has no reply line at all, which differs from a line with the "no
    // longer available" text.
    QVERIFY(!replyLineParts(*rowPost({}), SEn()));
    QJsonObject named = replyTo(true);
    named.insert("name", u"لیلا"_s);
    QCOMPARE(replyLineParts(*rowPost({{"reply_to", named}}), SFa())->text, u"در پاسخ به لیلا"_s);
  }

  void foldTexts()
  {
    const SEn s;
    QCOMPARE(heldFoldText(*rowPost({}), s), QString());
    const QString heldPost =
        u"Several people reported this post and the admins have not looked at it yet."_s;
    QCOMPARE(heldFoldText(*rowPost({{"held", true}}), s), heldPost);
    QCOMPARE(heldFoldText(*rowPost({{"held", true}, {"reply_to", replyTo(true)}}), s),
             u"Several people reported this reply."_s);
    // Reporting an opened held post folds it with the user's own line.
    QSharedPointer<Post> held = rowPost({{"held", true}});
    held->setReported(true);
    // The post is still held, yet the user's own report decides the text, so this case has to come
    // before the general held message.
    QCOMPARE(heldFoldText(*held, s), u"You reported this."_s);
    QCOMPARE(heldFoldText(*held, SFa()), u"این نوشته را گزارش کردید."_s);
  }

  void quoteTaps_data()
  {
    QTest::addColumn<QJsonObject>("quote");
    QTest::addColumn<int>("kind");
    // The numbers in the rows are wrapped as qint64 because each value must have exactly its
    // column's type.
    QTest::addColumn<qint64>("room");
    QTest::addColumn<qint64>("seq");
    QTest::addColumn<QString>("code");
    const int none = int(QuoteTap::Kind::None), post = int(QuoteTap::Kind::Post),
              room = int(QuoteTap::Kind::Room);
    QTest::newRow("with a code") << QJsonObject{{"room_id", 3}, {"seq", 9}, {"code", "Ab1"}} << post
                                 << qint64(3) << qint64(9) << u"Ab1"_s;
    // Opening the post itself needs the room, the seq and the code together. With the code missing
    // the tap falls back to the room, and the seq of 9 is cleared to 0 so that no half-filled
    // target is left behind.
    QTest::newRow("without a code")
        << QJsonObject{{"room_id", 3}, {"seq", 9}} << room << qint64(3) << qint64(0) << QString();
    QTest::newRow("an empty code") << QJsonObject{{"room_id", 3}, {"seq", 9}, {"code", ""}} << room
                                   << qint64(3) << qint64(0) << QString();
    QTest::newRow("a code without seq") << QJsonObject{{"room_id", 3}, {"code", "Ab1"}} << room
                                        << qint64(3) << qint64(0) << QString();
    // Without a usable room there is nothing to open, so the other fields are cleared as well,
    // even though seq and code were present.
    QTest::newRow("without a room")
        << QJsonObject{{"seq", 9}, {"code", "Ab1"}} << none << qint64(0) << qint64(0) << QString();
    QTest::newRow("a room as text") << QJsonObject{{"room_id", "3"}, {"seq", 9}, {"code", "Ab1"}}
                                    << none << qint64(0) << qint64(0) << QString();
    QTest::newRow("a code of the wrong type")
        << QJsonObject{{"room_id", 3}, {"seq", 9}, {"code", 5}} << room << qint64(3) << qint64(0)
        << QString();
  }
  void quoteTaps()
  {
    QFETCH(QJsonObject, quote);
    QFETCH(int, kind);
    QFETCH(qint64, room);
    QFETCH(qint64, seq);
    QFETCH(QString, code);
    const QuoteTap tap = quoteTap(quote);
    QCOMPARE(int(tap.kind), kind);
    QCOMPARE(tap.roomId, room);
    QCOMPARE(tap.seq, seq);
    QCOMPARE(tap.code, code);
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
    // With both flags on, the community line and the age go, the author becomes prominent and the
    // name grows from 15 to 16.
    QTest::newRow("community, in its page, details")
        << rowPost(club, {{"author_name", "Leila"}}) << true << true
        << u"0|Photo|@photo|1|Leila|1|0|16"_s;
    // In a group the label slot carries the author's name, so the separate author line is off and
    // its name stays empty.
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
    // Less than a second is shown as 1s, not 0s. Everything else is cut down, not rounded: 59,999
    // ms is 59s and 59 min 59 s is 59m, so a unit changes only once it is full.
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
    // A fixed current time is passed in, so the results do not depend on when the test runs.
    const QDateTime now = QDateTime(QDate(2024, 6, 10), QTime(12, 0));
    const AppCalendar calendar(CalendarKind::gregorian, fa ? u"fa"_s : u"en"_s);
    QCOMPARE(postAge(now.addMSecs(-agoMs), now, calendar, fa), expected);
  }

  void aDayAgoIsTheShortDate()
  {
    const QDateTime now = QDateTime(QDate(2024, 6, 10), QTime(12, 0));
    const AppCalendar en(CalendarKind::gregorian, u"en"_s);
    // Exactly 24 hours is the first age shown as a date. One minute less is still 23h in the table
    // above.
    const QString date = postAge(now.addSecs(-24 * 3600), now, en, false);
    QCOMPARE(date, en.shortDate(now.addSecs(-24 * 3600), now));
    QVERIFY(date.contains(u"9"_s));
    const AppCalendar fa(CalendarKind::shamsi, u"fa"_s);
    const QString persian = postAge(now.addDays(-3), now, fa, true);
    QVERIFY(!persian.isEmpty());
    // U+06F0 is the first Persian digit. The check rejects Latin digits and also the separate
    // Arabic-Indic ones from U+0660, while letters pass.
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
    // The redraw callback records what the user would see: the like is filled before any answer, 3
    // to 4, and taken back when the connection drops, 4 to 3. Checking the final state alone would
    // miss the first step.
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
    // Two redraws again, the fill and the way back. An answer that cannot be read undoes the like
    // silently, while a dropped connection also shows a toast.
    QCOMPARE(drawn, 2);
    QVERIFY(!post->liked());
    QCOMPARE(post->likes(), 3);
    QCOMPARE(p.toast(), QString());
  }

  void twoQuickLikesSendTwoAndTheLastAnswerWins()
  {
    PostWorld p;
    QSharedPointer<Post> post = p.post(kMine, 1);
    // Both tasks are started before either is awaited, because the test needs the second tap to
    // arrive while the first is unanswered. The empty callback also shows that redrawing is
    // optional.
    auto first = likePost(p.w.scope, nullptr, post, {});
    auto second = likePost(p.w.scope, nullptr, post, {});
    // The second tap flipped the first one back at once.
    QVERIFY(!post->liked());
    await(std::move(first));
    await(std::move(second));
    QCOMPARE(p.w.server.requestsTo("POST", u"/api/v1/rooms/12/messages/1/like"_s).size(), 2);
    QCOMPARE(post->liked(), false);
    QCOMPARE(post->likes(), 3);
    // The post and the server's row must agree in the end, or the card would show a like that is
    // gone on the next load.
    QCOMPARE(p.feed.rowOf(kMine, 1).value("liked").toBool(), false);
  }

  void signedOutALikeDoesNothing()
  {
    // PostWorld always signs in, so this test makes its own window and takes the post from a row.
    // The callback must not run even once: there is no fill that would have to be undone.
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
    // One redraw per call: a repost is drawn once the answer is in, with no early fill as a like
    // has.
    QCOMPARE(drawn, 2);
  }

  void theRepostChoicesAreASheet()
  {
    PostWorld p;
    QSharedPointer<Post> post = p.post(kNews, 1);
    // Reposts directly first, so the sheet opens on a post that is already reposted. Its entry
    // then reads "Undo repost", while the key stays "repost".
    await(repostNow(p.w.scope, nullptr, post, {}));
    QVERIFY(post->reposted());
    const int depth = p.w.navigator().depth();
    auto task = repostPost(p.w.scope, nullptr, post, {});
    NavRoute* sheet = p.routeAbove(depth);
    QVERIFY(sheet);
    QCOMPARE(p.keys(sheet), (QStringList{u"repost"_s, u"quote"_s}));
    QCOMPARE(sheet->properties().value(u"options"_s).toList().first().toMap().value(u"label"_s),
             u"Undo repost"_s);
    // Closing the sheet with an entry's key is how a choice is made. The task waits for that
    // result, so it has to be given before the await.
    sheet->close(u"repost"_s);
    await(std::move(task));
    QCOMPARE(p.toast(), u"Repost removed from your profile"_s);
  }

  void noChannelMakesTheChannelOnceAndDoesNotRepeat()
  {
    PostWorld p;
    p.feed.myChannel = 0;
    // Makes the server refuse the repost for want of a channel, so the operation has to ask for
    // one. The answer to that request is scripted just below.
    p.feed.repostNeedsChannel = true;
    p.w.server.replyJson("GET", u"/api/v1/me/channel"_s, 200, QJsonObject{{"room_id", kMine}});
    QSharedPointer<Post> post = p.post(kNews, 1);
    int drawn = 0;
    await(repostNow(p.w.scope, nullptr, post, [&] { ++drawn; }));
    QCOMPARE(p.w.server.requestsTo("GET", u"/api/v1/me/channel"_s).size(), 1);
    // One repost request in total: after the channel is made the repost is not sent again, and the
    // user has to tap once more. The post therefore stays unreposted, although the redraw callback
    // still runs.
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
    // The callback runs once even though the save failed, so a redraw is no proof of success. The
    // post's own saved state is what tells.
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
    // An error that is neither text nor an object with a code gives an empty string, as does a
    // missing body, so callers can compare the code without checking the body's shape.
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
    // The post's seq becomes the jump position in the chat. The comparison retries because the
    // router may settle after the task has ended.
    QTRY_COMPARE(p.w.router().location(), u"/rooms/55?jump=9"_s);
  }

  void commentsOffWithNoneToasts()
  {
    PostWorld p;
    QSharedPointer<Post> post = rowPost({{"comments_enabled", false}, {"comments", 0}});
    const int depth = p.w.navigator().depth();
    await(commentPost(p.w.scope, nullptr, post, {}));
    QCOMPARE(p.toast(), u"Comments are off for this channel"_s);
    // Turning comments off blocks the sheet only while there are none. With 3 existing comments,
    // as in the next test, the sheet opens and no toast appears.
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
    // The comment task lasts as long as its sheet, so the sheet has to be closed before awaiting
    // it.
    sheet->close();
    await(std::move(task));
  }

  void copyLinkTakesTheServersLink_data()
  {
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("path");
    QTest::newRow("name and code")
        << QJsonObject{{"name", "sara"}, {"code", "Pc1"}} << u"/sara/post/Pc1"_s;
    // The slash and the question mark are percent-encoded, so a name from the server stays one
    // path segment and cannot add segments or start a query.
    QTest::newRow("a name with / and ?")
        << QJsonObject{{"name", "a/b?c"}, {"code", "Pc1"}} << u"/a%2Fb%3Fc/post/Pc1"_s;
    // An empty expected path marks the rows where the answer is unusable, for lack of a code or a
    // textual name, and the web-app link is expected instead.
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
    // No public link was registered for this post. The toast is the same as with the server's
    // link, so the fallback is not visible to the user as an error.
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
    // Answering no to the question must stop the operation before any request, which the count of
    // 0 below confirms.
    auto refused = toggleReplyHidden(p.w.scope, nullptr, post, {}, {});
    NavRoute* ask = p.routeAbove(depth);
    QVERIFY(ask);
    ask->close(false);
    await(std::move(refused));
    QCOMPARE(p.w.server.requestsTo("PUT", hidePath).size(), 0);
    // Hidden: gone (hidden), changed, the toast.
    QList<PostGone> gone;
    int drawn = 0;
    // The depth is read again for each operation, since the earlier question has been opened and
    // closed in between.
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
    // Showing a reply again is awaited without answering a sheet, and the depth stays the same.
    // The gone callback is not called this time either, so its list keeps its one entry.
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
    // The request goes out although can_hide is false: the operation leaves the decision to the
    // server, and it is the menu that withholds the entry.
    QCOMPARE(p.w.server.requestsTo("PUT", u"/api/v1/rooms/20/comments/77/hide"_s).size(), 1);
    QCOMPARE(p.toast(), u"Something went wrong"_s);
    QVERIFY(!post->replyTo()->hidden);
    QVERIFY(gone.isEmpty());
    // Hiding changes the post only after the server agrees, so a refusal leaves nothing to undo
    // and causes no redraw.
    QCOMPARE(drawn, 0);
  }

  void deleteAsksThenDeletes()
  {
    PostWorld p;
    // The user wrote this reply, which is enough to delete it even with can_hide false.
    p.feed.addPost(kNews, {{"body", "A reply"}, {"author_id", SignedInWindow::kMe}},
                   {{"reply_to", replyTo(false)}});
    QSharedPointer<Post> post = p.post(kNews, 2);
    // The spy is attached before the task starts, so no change signal can be missed.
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
    // A refused delete must not announce a change or report the post as gone, or lists would drop
    // a post that still exists on the server.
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
    // Numeric route properties are read as doubles, so the comparison holds whether they are
    // stored as integers or as reals.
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
    // The sheet's result decides: true means that the report was sent and folds the post, while
    // closing without a value leaves it as it was.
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
    // Clears the "Pinned" toast. Unpinning is meant to be silent, and the old message would
    // otherwise still be there to spoil that check.
    p.w.scope.read(toastsProvider).show(QString());
    await(togglePostPin(p.w.scope, nullptr, post));
    QCOMPARE(p.w.server.requestsTo("DELETE", u"/api/v1/rooms/12/messages/1/pin"_s).size(), 1);
    QVERIFY(!post->pinned());
    // The key must stay in the message with a null value. A removed key would read as undefined,
    // for which isNull() is false.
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
    // The caller's own entries come before the standard ones, and their id serves as the key in
    // the sheet.
    QCOMPARE(p.keys(sheet), (QStringList{u"pin-comment"_s, u"open-chat"_s, u"copy-link"_s,
                                         u"copy-text"_s, u"report"_s}));
    sheet->close(u"copy-text"_s);
    await(std::move(task));
    QCOMPARE(QGuiApplication::clipboard()->text(), u"News of the day"_s);
    QCOMPARE(p.toast(), u"Copied to clipboard"_s);
    // Closing with a key runs that one entry, so the extra action, though first in the list, must
    // not have been called.
    QVERIFY(!extraRan);
  }

  void postHomePaths()
  {
    PostWorld p;
    const RouteFacts& facts = p.w.scope.read(routeFactsProvider);
    // Three steps in order: the home room if home_id is set, otherwise the author's page, and the
    // post's own room when there is no author either. A home_id of 0 counts as not set.
    QCOMPARE(postHome(p.w.scope, *rowPost({{"home_id", kClub}})), facts.roomPath(kClub));
    QCOMPARE(postHome(p.w.scope, *rowPost({{"home_id", 0}})), facts.userPath(kOther));
    QCOMPARE(postHome(p.w.scope, *rowPost({{"home_id", 0}}, {{"author_id", QJsonValue::Null}})),
             facts.roomPath(kNews));
  }
};

// Provides main() with an application object, which the window and the clipboard need. The moc
// include below is required because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestPostOps)
#include "tst_post_ops.moc"
