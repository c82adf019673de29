// The feed's records and ExploreApi against an ExploreWorld on the loopback server: the post's
// getters by the reading rules, rows and pages, replies of the wrong shape failing the whole
// call, each operation's request and what it read, publishing, likes, reposts and saves
// written into the post, following and leaving rooms, and the window's signal that the feeds
// changed.

#include "await.h"
#include "chat/api/explore_api.h"
#include "chat/api/post_records.h"
#include "chat/api/rooms_api.h"
#include "net/api_error.h"
#include "repo_fixture.h"
#include "support/worlds/explore_world.h"
#include "support/zone_guard.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QUuid>
#include <QtTest>

#include <functional>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

// A fixed clock for the record readers. A post whose created_at is absent or unreadable falls back
// to this time, so the fallback rows expect 2024-06-01T08:00:00Z whatever the day of the run.
const QDateTime kNow(QDate(2024, 6, 1), QTime(8, 0), Qt::UTC);

QString yesNo(bool b)
{
  return b ? u"yes"_s : u"no"_s;
}

/// A post object of room 12 (unless `post` names another) whose message is `message` with
/// seq 345 (unless it has one).
QJsonObject postJson(QJsonObject message = {}, QJsonObject post = {})
{
  // The defaults fill only what the caller left out, so a row can set a seq or room_id of its own.
  // They also mean this helper cannot build a post that lacks either; the rows for such posts
  // write their JSON by hand.
  if (!message.contains("seq"))
    message.insert("seq", 345);
  if (!post.contains("room_id"))
    post.insert("room_id", 12);
  // Inserted last, so the finished message, seq included, replaces any "message" the caller put
  // into `post`.
  post.insert("message", message);
  return post;
}

// Reads the post through the same Post::fromJson as the replies of the server. With no arguments
// it is post 12/345: a plain channel post without body, author or attachments.
QSharedPointer<Post> makePost(QJsonObject message = {}, QJsonObject post = {})
{
  return Post::fromJson(postJson(std::move(message), std::move(post)), kNow);
}

// Joins the row keys in their order, for example "30/2-0 40/1-0": room 30 seq 2, then room 40 seq
// 1, both with 0 as no one reposted them. One string compare thus checks the rows, their order and
// their number.
QString rowKeys(const QList<PostItem>& rows)
{
  QStringList keys;
  for (const PostItem& row : rows)
    keys << row.key();
  return keys.join(u' ');
}

// An empty next leaves the line ending in "next=", which is how the rows below state that no page
// follows.
QString pageLine(const PostsPage& page)
{
  return rowKeys(page.items) + u" next="_s + page.next;
}

// A missing number becomes "none", so it can't be mistaken for a number that is 0.
QString optional(const std::optional<qint64>& v)
{
  return v ? QString::number(*v) : u"none"_s;
}

/// A request body as it goes out, written with ' for ".
QByteArray wire(const char* text)
{
  // Bodies are compared byte for byte, so the order of the keys and the compact form without
  // blanks are part of what a row states. As every ' is replaced, the text of a row can't hold an
  // apostrophe.
  return QByteArray(text).replace('\'', '"');
}

/// A request body with its client message id written as <id>.
QByteArray withoutClientId(QByteArray body)
{
  // The id is new in each request, so it is masked before the compare; the rest of the body stays
  // exact. The pattern stops at the next quote, which is enough for an id that has no escaped
  // quote in it.
  static const QRegularExpression id(u"\"client_msg_id\":\"[^\"]*\""_s);
  return QString::fromUtf8(body).replace(id, u"\"client_msg_id\":\"<id>\""_s).toUtf8();
}

// Gives an empty string when the body is no JSON object or has no id, which then fails the
// caller's check instead of stopping it here.
QString clientIdOf(const QByteArray& body)
{
  return QJsonDocument::fromJson(body).object().value("client_msg_id").toString();
}

/// A feed of three rooms on a RepoRig: Leila's personal channel (12, followed) with a picture
/// (pinned), a video and a reply to the community's place; the community "photo" (30, the topic
/// "art", not followed) with a place and a text; the channel "news" (40, followed). Pages of 2.
struct FeedRig
{
  // Seqs are counted per room in the order of the addPost calls, and the expected keys below
  // depend on it: the place is 30/1, "old doors" 30/2, the picture 12/1, the video 12/2, the reply
  // 12/3 and the headline 40/1. A post added in between shifts the keys after it in its room.
  FeedRig()
  {
    // The minute sets a post's age and so the order of the feeds, apart from the order of adding.
    // Newest first it runs 12/3 (6), 12/2 (5), 30/2 (4), 40/1 (3), 30/1 (2), 12/1 (1).
    const auto at = [](int minute) {
      return QDateTime(QDate(2024, 5, 1), QTime(9, minute), Qt::UTC).toString(Qt::ISODateWithMs);
    };
    // The username is also that of person 46 below, and personal_of ties the room to that person;
    // the row for mentions expects both of them.
    feed.addRoom({{"id", 12}, {"name", "Leila"}, {"username", "leila"}, {"personal_of", 46}}, true);
    feed.addRoom({{"id", 30},
                  {"type", "community"},
                  {"name", "photo"},
                  {"username", "photo_walks"},
                  {"category", "art"},
                  {"member_count", 54}});
    feed.addRoom({{"id", 40}, {"name", "news"}, {"category", "news"}}, true);
    feed.addPost(30,
                 {{"body", "meet here #walk"},
                  {"kind", "location"},
                  {"created_at", at(2)},
                  {"meta", QJsonObject{{"location", QJsonObject{{"lat", 35.8}, {"lng", 51.4}}}}}});
    // The capital in #Sketch is on purpose: the hashtag rows expect it to be counted together with
    // the #sketch of post 12/1.
    feed.addPost(30, {{"body", "old doors #walk #Sketch"}, {"created_at", at(4)}});
    // The oldest post of all, yet pinned: only the pin can bring it to the front of its room. Its
    // 4 likes are the starting count for the like cases.
    feed.addPost(12,
                 {{"body", "morning #sketch"},
                  {"created_at", at(1)},
                  {"attachments", QJsonArray{QJsonObject{{"id", 1}, {"mime", "image/jpeg"}}}}},
                 {{"pinned", true}, {"likes", 4}});
    // The PDF comes before the video, so the post counts as media only if the reader looks past
    // the first attachment.
    feed.addPost(12,
                 {{"body", "ink"},
                  {"created_at", at(5)},
                  {"attachments", QJsonArray{QJsonObject{{"id", 2}, {"mime", "application/pdf"}},
                                             QJsonObject{{"id", 3}, {"mime", "video/mp4"}}}}});
    // The reply points at 30/1 by room and seq, and carries the comment id 9001 and root room 30,
    // the pair that hideReply is called with.
    feed.addPost(
        12, {{"body", "count me in"}, {"created_at", at(6)}},
        {{"reply_to",
          QJsonObject{
              {"id", 9001}, {"room_id", 30}, {"seq", 1}, {"name", "photo"}, {"root_room", 30}}}});
    feed.addPost(40, {{"body", "headline"}, {"created_at", at(3)}});
    // Room 12 reposts post 30/2 in the name of person 46, which gives the row key "30/2-46" in
    // that room's reposts.
    feed.addRepost(12, 30, 2, 46, u"Leila"_s);
    feed.addPerson({{"id", 46}, {"display_name", "Leila"}, {"username", "leila"}});
  }

  /// The last request to `path` (after /api/v1).
  TestRequest last(const QByteArray& method, const QString& path) const
  {
    // With no such request the result is an empty TestRequest, so the caller's compare of the
    // method fails with a readable message and last() is never called on an empty list.
    const QList<TestRequest> log = rig.server.requestsTo(method, u"/api/v1"_s + path);
    return log.isEmpty() ? TestRequest() : log.last();
  }

  // Bound into the api below and asked through that function, so the api is given a way to reach
  // the repository and not the pointer itself.
  ChatRepository* repository() { return rig.repo.get(); }

  // The order of these members matters, as they are built from top to bottom and destroyed in
  // reverse: the feed needs the rig's world, and the api holds on to the rig, the changes and the
  // clock.
  RepoRig rig;
  // Pages of 2 are small enough for the three posts of the followed feed to need a second page, so
  // cursors are put to use with few posts.
  ExploreWorld feed{rig.world, ExploreWorldOptions{.pageSize = 2}};
  ExploreChanges changes;
  // The bound function keeps `this`, so a FeedRig has to stay where it was built: a copy or a move
  // would leave the api asking the old object.
  ExploreApi api{*rig.api, std::bind(&FeedRig::repository, this), changes, rig.clock};
};

/// The failure of a call that must fail.
template <typename T> ApiError failure(QCoro::Task<T> task)
{
  // Runs the task to its end and hands its ApiError back as a value, so a caller can compare its
  // status or kind in one line. An exception of another type is not caught and goes on to the
  // test.
  try {
    await(std::move(task));
  } catch (const ApiError& e) {
    return e;
  }
  // A call that succeeds by mistake still gives an error to look at, whose text says what
  // happened; the caller's compare with the expected status or kind is then what reports it.
  return ApiError::connection(u"the call did not fail"_s);
}

using Getter = std::function<QString(const Post&)>;
using Call = std::function<QCoro::Task<QString>(ExploreApi&)>;

} // namespace

// QTest's columns and QFETCH carry their values as meta types, which these types need declared.
// The macro specialises a template of Qt's, so it has to stand outside every namespace, though the
// aliases live in an unnamed one.
Q_DECLARE_METATYPE(Getter)
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(quorel::test::TestResponse)

class TestExploreApi : public QObject
{
  Q_OBJECT

private slots:
  // ---- records ----

  void getters_data()
  {
    // A row pairs a post's JSON with a getter that renders one part of the Post as text, so one
    // short test body serves all the reading rules.
    QTest::addColumn<QJsonObject>("post");
    QTest::addColumn<Getter>("getter");
    QTest::addColumn<QString>("read");

    const Getter homeId = [](const Post& p) { return QString::number(p.homeId()); };
    // The brackets make an empty body and one of blanks distinguishable in the expected text.
    const Getter body = [](const Post& p) { return u'[' + p.body() + u']'; };
    const Getter pollId = [](const Post& p) { return optional(p.pollId()); };
    const Getter kind = [](const Post& p) { return p.kind(); };
    // Compact JSON, so a meta that is absent or unusable shows as exactly "{}".
    const Getter meta = [](const Post& p) {
      return QString::fromUtf8(QJsonDocument(p.meta()).toJson(QJsonDocument::Compact));
    };
    const Getter quote = [](const Post& p) {
      return p.quote() ? QString::number(p.quote()->value("seq").toInteger()) : u"none"_s;
    };
    const Getter cover = [](const Post& p) {
      return p.cover() ? QString::number(p.cover()->value("id").toInteger()) : u"none"_s;
    };
    // The time is rendered in UTC to be independent of the machine's zone, and the yes or no after
    // it states whether the post itself holds a local time. A reader that kept UTC would give the
    // same moment but "no".
    const Getter at = [](const Post& p) {
      return p.at().toUTC().toString(Qt::ISODate) + u' ' +
             yesNo(p.at().timeSpec() == Qt::LocalTime);
    };
    // With neither id nor name this reads "none " with the blank at its end, as the row for a post
    // without author expects.
    const Getter author = [](const Post& p) {
      return optional(p.authorId()) + u' ' + p.authorName();
    };
    const Getter stays = [](const Post& p) { return yesNo(p.stays()); };
    const Getter following = [](const Post& p) { return yesNo(p.following()); };
    const Getter room = [](const Post& p) {
      return p.roomType() + u' ' + yesNo(p.isCommunity()) + u' ' + yesNo(p.isGroup());
    };
    // Five values in a fixed order: liked, saved, held, personal, likes.
    const Getter flags = [](const Post& p) {
      return yesNo(p.liked()) + u' ' + yesNo(p.saved()) + u' ' + yesNo(p.held()) + u' ' +
             yesNo(p.personal()) + u' ' + QString::number(p.likes());
    };
    const Getter key = [](const Post& p) { return p.key() + u' ' + QString::number(p.seq()); };
    // The id and the root room are all that a reply needs to be read; its other fields have
    // defaults.
    const QJsonObject reply{{"id", 5}, {"root_room", 30}};

    // These three rows set the rule for the fallback: an absent or null home_id gives the room's
    // own id, 12, but a 0 that was sent is kept as 0. A check for "not zero" would break the
    // second.
    QTest::newRow("home_id absent") << postJson() << homeId << u"12"_s;
    QTest::newRow("home_id 0") << postJson({}, {{"home_id", 0}}) << homeId << u"0"_s;
    QTest::newRow("home_id null") << postJson({}, {{"home_id", QJsonValue::Null}}) << homeId
                                  << u"12"_s;
    QTest::newRow("key") << postJson() << key << u"12/345 345"_s;
    // JSON has one number type, so a whole number written as 345.0 must read as 345 and give the
    // same key.
    QTest::newRow("seq 345.0") << postJson({{"seq", 345.0}}) << key << u"12/345 345"_s;
    QTest::newRow("body absent") << postJson() << body << u"[]"_s;
    // Only a body that is exactly one zero-width space counts as empty. The next two rows hold the
    // limits of that rule: blanks are not trimmed, and the same character after other text stays.
    QTest::newRow("body one zero-width space")
        << postJson({{"body", u"\u200B"_s}}) << body << u"[]"_s;
    QTest::newRow("body two spaces") << postJson({{"body", "  "}}) << body << u"[  ]"_s;
    QTest::newRow("body with a zero-width space in it")
        << postJson({{"body", u"a\u200B"_s}}) << body << u"[a\u200B]"_s;
    QTest::newRow("poll 12.0") << postJson(
                                      {{"kind", "poll"}, {"meta", QJsonObject{{"poll", 12.0}}}})
                               << pollId << u"12"_s;
    // The fraction is cut, not rounded, which would give 13. QJsonValue::toInteger() alone can't
    // give this, since it returns its default for a number that has a fraction.
    QTest::newRow("poll 12.7, cut")
        << postJson({{"kind", "poll"}, {"meta", QJsonObject{{"poll", 12.7}}}}) << pollId << u"12"_s;
    // A poll id needs both the kind "poll" and a number in meta. Either one alone reads as none,
    // and the text "12" in the row after this is no number.
    QTest::newRow("a poll meta on a text post")
        << postJson({{"meta", QJsonObject{{"poll", 12}}}}) << pollId << u"none"_s;
    QTest::newRow("a poll without a number")
        << postJson({{"kind", "poll"}, {"meta", QJsonObject{{"poll", "12"}}}}) << pollId
        << u"none"_s;
    QTest::newRow("kind absent") << postJson() << kind << u"text"_s;
    QTest::newRow("an unknown kind is kept")
        << postJson({{"kind", "sticker"}}) << kind << u"sticker"_s;
    // A meta of the wrong type is read as an empty object and does not fail the post, unlike a
    // body or attachments of the wrong type.
    QTest::newRow("meta not an object") << postJson({{"meta", "x"}}) << meta << u"{}"_s;
    QTest::newRow("meta absent") << postJson() << meta << u"{}"_s;
    QTest::newRow("quote") << postJson({{"meta", QJsonObject{{"quote", QJsonObject{{"seq", 3}}}}}})
                           << quote << u"3"_s;
    QTest::newRow("quote not an object")
        << postJson({{"meta", QJsonObject{{"quote", 3}}}}) << quote << u"none"_s;
    // The cover is the first attachment whose mime is a picture or a video, not simply the first
    // one, so the PDF is passed over and id 2 is taken.
    QTest::newRow("cover: a PDF, then a video")
        << postJson({{"attachments", QJsonArray{QJsonObject{{"id", 1}, {"mime", "application/pdf"}},
                                                QJsonObject{{"id", 2}, {"mime", "video/mp4"}}}}})
        << cover << u"2"_s;
    // Between a picture and a video the order of the list decides, so the picture with id 1 wins
    // here.
    QTest::newRow("cover: a picture first")
        << postJson({{"attachments", QJsonArray{QJsonObject{{"id", 1}, {"mime", "image/png"}},
                                                QJsonObject{{"id", 2}, {"mime", "video/mp4"}}}}})
        << cover << u"1"_s;
    QTest::newRow("cover: no mime counts as none")
        << postJson({{"attachments", QJsonArray{QJsonObject{{"id", 1}}}}}) << cover << u"none"_s;
    QTest::newRow("cover: no attachments") << postJson() << cover << u"none"_s;
    QTest::newRow("at without created_at")
        << postJson() << at << kNow.toString(Qt::ISODate) + u" yes"_s;
    // A date that can't be parsed is treated like a missing one; it neither fails the post nor
    // leaves an invalid time in it.
    QTest::newRow("at unreadable")
        << postJson({{"created_at", "yesterday"}}) << at << kNow.toString(Qt::ISODate) + u" yes"_s;
    QTest::newRow("at") << postJson({{"created_at", "2024-05-01T09:30:00.000Z"}}) << at
                        << u"2024-05-01T09:30:00Z yes"_s;
    QTest::newRow("author absent") << postJson() << author << u"none "_s;
    QTest::newRow("author") << postJson({{"author_id", 46}, {"author_name", "Leila"}}) << author
                            << u"46 Leila"_s;
    // Three conditions together give "yes": a reply, a room of type channel, and a channel that is
    // not personal. The default type is channel, so this row sets only the reply; the rows after
    // it break one condition each.
    QTest::newRow("stays: a reply in a channel")
        << postJson({}, {{"reply_to", reply}}) << stays << u"yes"_s;
    QTest::newRow("stays: a reply in a personal channel")
        << postJson({}, {{"reply_to", reply}, {"personal", true}}) << stays << u"no"_s;
    QTest::newRow("stays: a reply in a community")
        << postJson({}, {{"reply_to", reply}, {"room_type", "community"}}) << stays << u"no"_s;
    QTest::newRow("stays: a channel's post") << postJson() << stays << u"no"_s;
    // A reply_to that is no object makes the post no reply at all. An object without its id is
    // treated more strictly and fails the page, as a row further down shows.
    QTest::newRow("stays: reply_to not an object")
        << postJson({}, {{"reply_to", 5}}) << stays << u"no"_s;
    // Either of the two flags is enough to count as following.
    QTest::newRow("following by member")
        << postJson({}, {{"member", true}}) << following << u"yes"_s;
    QTest::newRow("following by following")
        << postJson({}, {{"following", true}}) << following << u"yes"_s;
    // Only the JSON value true sets a flag: 1 and the text "true" are read as false, without an
    // error.
    QTest::newRow("following only by true")
        << postJson({}, {{"member", 1}, {"following", "true"}}) << following << u"no"_s;
    QTest::newRow("room type absent") << postJson() << room << u"channel no no"_s;
    QTest::newRow("community") << postJson({}, {{"room_type", "community"}}) << room
                               << u"community yes no"_s;
    QTest::newRow("group") << postJson({}, {{"room_type", "group"}}) << room << u"group no yes"_s;
    // The same strictness for the other flags: liked 1 and saved "yes" give no, the two real trues
    // give yes, and the number 7.0 reads as 7 likes.
    QTest::newRow("flags only by true")
        << postJson(
               {},
               {{"liked", 1}, {"saved", "yes"}, {"held", true}, {"personal", true}, {"likes", 7.0}})
        << flags << u"no no yes yes 7"_s;
  }

  void getters()
  {
    QFETCH(QJsonObject, post);
    QFETCH(Getter, getter);
    QFETCH(QString, read);
    // The post lives only until the end of this statement, which is enough because the getters
    // return strings of their own.
    QCOMPARE(getter(*Post::fromJson(post, kNow)), read);
  }

  void coverOverrideWinsAndChangesAreTold()
  {
    // A video as the only attachment gives a cover to come back to, and the reply_to gives
    // setReplyHidden something to act on.
    QSharedPointer<Post> post =
        makePost({{"attachments", QJsonArray{QJsonObject{{"id", 2}, {"mime", "video/mp4"}}}}},
                 {{"reply_to", QJsonObject{{"id", 5}, {"root_room", 30}}}});
    QSignalSpy changed(post.get(), &Post::changed);
    // The override is taken as it is, even a PDF, which the choice among the attachments would
    // skip.
    post->setCoverOverride(QJsonObject{{"id", 9}, {"mime", "application/pdf"}});
    QCOMPARE(post->cover()->value("id").toInteger(), 9);
    // Clearing the override brings the choice from the attachments back, id 2. Setting and
    // clearing tell one change each, hence 2.
    post->setCoverOverride(std::nullopt);
    QCOMPARE(post->cover()->value("id").toInteger(), 2);
    QCOMPARE(changed.size(), 2);

    // Each of these seven setters moves its value off what a fresh post holds, so each tells once:
    // 2 + 7 = 9. A setter that is added here or that stops telling shifts the count.
    post->setLiked(true);
    post->setLikes(3);
    post->setReposted(true);
    post->setReposts(1);
    post->setSaved(true);
    post->setReported(true);
    post->setReplyHidden(true);
    QCOMPARE(changed.size(), 9);
    QVERIFY(post->replyTo()->hidden);
    // The same value again tells nothing.
    post->setLiked(true);
    post->setReplyHidden(true);
    post->setReported(true);
    QCOMPARE(changed.size(), 9);
    // A post that is no reply has nothing to hide.
    QSharedPointer<Post> plain = makePost();
    QSignalSpy plainChanged(plain.get(), &Post::changed);
    // The call is allowed on such a post and does nothing, so callers need no check of their own
    // before it.
    plain->setReplyHidden(true);
    QCOMPARE(plainChanged.size(), 0);
  }

  void replyTo()
  {
    // The room is 30 and the root room 31, different on purpose: a reader that mixes up the two
    // keys fails.
    const QSharedPointer<Post> post =
        makePost({}, {{"reply_to", QJsonObject{{"id", 5},
                                               {"room_id", 30},
                                               {"seq", 2},
                                               {"name", "photo"},
                                               {"deleted", true},
                                               {"root_room", 31},
                                               {"can_hide", true},
                                               {"username", "photo_walks"}}}});
    const ReplyTo& r = *post->replyTo();
    QCOMPARE(r.id, 5);
    QCOMPARE(r.roomId, 30);
    QCOMPARE(r.seq, 2);
    QCOMPARE(r.name, u"photo"_s);
    QVERIFY(r.deleted);
    QCOMPARE(r.rootRoom, 31);
    QVERIFY(r.canHide);
    // Hidden starts as false even where the reply may be hidden; in these records it is
    // setReplyHidden that turns it on.
    QVERIFY(!r.hidden);
    // Without room_id and seq both are 0 and not an error, and the flags are false.
    const ReplyTo bare = ReplyTo::fromJson(QJsonObject{{"id", 5}, {"root_room", 31}});
    QCOMPARE(bare.roomId, 0);
    QCOMPARE(bare.seq, 0);
    QVERIFY(!bare.deleted && !bare.canHide);
  }

  void itemKeys_data()
  {
    QTest::addColumn<QJsonObject>("row");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("reposter");
    // The part after the dash is the reposter's id, 0 for none. It keeps a post and its repost
    // apart when both stand in one list: "12/345-0" and "12/345-7".
    QTest::newRow("a plain row") << QJsonObject{{"post", postJson()}} << u"12/345-0"_s << u"-"_s;
    QTest::newRow("reposted by 7")
        << QJsonObject{{"post", postJson()},
                       {"reposted_by", QJsonObject{{"id", 7}, {"name", "Sara"}}},
                       {"cursor", "c1"}}
        << u"12/345-7"_s << u"Sara"_s;
    // The name is kept although there is no id, so the key alone does not tell whether a row is a
    // repost.
    QTest::newRow("reposted by someone without an id")
        << QJsonObject{{"post", postJson()}, {"reposted_by", QJsonObject{{"name", "Sara"}}}}
        << u"12/345-0"_s << u"Sara"_s;
    // Null counts as no reposter, whereas a reposted_by that is a text fails the page.
    QTest::newRow("reposted_by null")
        << QJsonObject{{"post", postJson()}, {"reposted_by", QJsonValue::Null}} << u"12/345-0"_s
        << u"-"_s;
  }

  void itemKeys()
  {
    QFETCH(QJsonObject, row);
    QFETCH(QString, key);
    QFETCH(QString, reposter);
    const PostItem item = PostItem::fromJson(row, kNow);
    QCOMPARE(item.key(), key);
    QCOMPARE(item.reposterName.value_or(u"-"_s), reposter);
  }

  void repostStep_data()
  {
    QTest::addColumn<qint64>("reposts");
    QTest::addColumn<bool>("was");
    QTest::addColumn<bool>("on");
    QTest::addColumn<qint64>("after");
    // The count moves by one only when the answer differs from the state before, and it never goes
    // below zero. So 3 goes to 2 when switched off and to 4 when switched on, 0 stays 0, and an
    // answer equal to the old state leaves 3.
    QTest::newRow("0 and reposted, answer false") << qint64(0) << true << false << qint64(0);
    QTest::newRow("3 and reposted, answer false") << qint64(3) << true << false << qint64(2);
    QTest::newRow("3, answer true") << qint64(3) << false << true << qint64(4);
    QTest::newRow("no change") << qint64(3) << true << true << qint64(3);
  }

  void repostStep()
  {
    QFETCH(qint64, reposts);
    QFETCH(bool, was);
    QFETCH(bool, on);
    QFETCH(qint64, after);
    QCOMPARE(Post::repostStep(reposts, was, on), after);
  }

  void aPageOfTheWrongShapeFails_data()
  {
    QTest::addColumn<QJsonValue>("reply");
    // Wraps one row into an otherwise good page, so the row is the only thing that can make the
    // reading fail.
    const auto page = [](const QJsonValue& row) {
      return QJsonValue(QJsonObject{{"items", QJsonArray{row}}});
    };
    const QJsonObject good{{"post", postJson()}};
    // A list holding a good row still fails: the reply itself has to be an object with the rows
    // under "items".
    QTest::newRow("no object") << QJsonValue(QJsonArray{good});
    QTest::newRow("items not a list") << QJsonValue(QJsonObject{{"items", QJsonObject{}}});
    QTest::newRow("a row that is no object") << page(5);
    QTest::newRow("a row whose post is not an object") << page(QJsonObject{{"post", "12/345"}});
    QTest::newRow("a row without a post") << page(QJsonObject{});
    // Written without postJson, which would add the seq whose absence is the point here.
    QTest::newRow("a message without seq")
        << page(QJsonObject{{"post", QJsonObject{{"room_id", 12}, {"message", QJsonObject{}}}}});
    QTest::newRow("a post without room_id")
        << page(QJsonObject{{"post", QJsonObject{{"message", QJsonObject{{"seq", 1}}}}}});
    QTest::newRow("a post without message")
        << page(QJsonObject{{"post", QJsonObject{{"room_id", 12}}}});
    // The list itself is right and only its entry is wrong; that too fails the whole page and is
    // not skipped.
    QTest::newRow("attachments that are not objects")
        << page(QJsonObject{{"post", postJson({{"attachments", QJsonArray{1}}})}});
    QTest::newRow("attachments not a list")
        << page(QJsonObject{{"post", postJson({{"attachments", "a"}})}});
    QTest::newRow("a body that is no text") << page(QJsonObject{{"post", postJson({{"body", 5}})}});
    // Numbers and texts of the wrong type fail here, in contrast to the flags above, which read a
    // wrong type as false.
    QTest::newRow("likes as text") << page(QJsonObject{{"post", postJson({}, {{"likes", "3"}})}});
    QTest::newRow("a room name that is no text")
        << page(QJsonObject{{"post", postJson({}, {{"room_name", 3}})}});
    QTest::newRow("a reply without its comment id")
        << page(QJsonObject{{"post", postJson({}, {{"reply_to", QJsonObject{{"root_room", 1}}}})}});
    QTest::newRow("reposted_by not an object")
        << page(QJsonObject{{"post", postJson()}, {"reposted_by", "Sara"}});
    QTest::newRow("a cursor that is no text")
        << page(QJsonObject{{"post", postJson()}, {"cursor", 3}});
    // There are no items in this one, and that alone would be a valid empty page; it is the number
    // in next that fails.
    QTest::newRow("next that is no text") << QJsonValue(QJsonObject{{"next", 2}});
  }

  void aPageOfTheWrongShapeFails()
  {
    QFETCH(QJsonValue, reply);
    try {
      PostsPage::fromJson(reply, kNow);
      // QFAIL returns from the test and the catch below takes only ApiError, so neither a page
      // that was read nor an error of another type can pass.
      QFAIL("the page was read");
    } catch (const ApiError& e) {
      QCOMPARE(e.kind(), ApiError::Kind::Format);
      QVERIFY(!e.message().isEmpty());
    }
  }

  void anEmptyPage()
  {
    // An object without "items" is an empty last page and no error. Only an "items" that is
    // present and no list is refused.
    const PostsPage page = PostsPage::fromJson(QJsonObject{}, kNow);
    QVERIFY(page.items.isEmpty());
    QCOMPARE(page.next, QString());
  }

  void topicRoomsAndTargets()
  {
    const TopicRoom room = TopicRoom::fromJson(QJsonObject{{"id", 30},
                                                           {"name", "photo"},
                                                           {"member_count", 54},
                                                           {"member", true},
                                                           {"online", 3},
                                                           {"today", 2},
                                                           {"type", "community"},
                                                           {"username", "photo_walks"}});
    QCOMPARE(room.id, 30);
    QCOMPARE(room.memberCount, 54);
    QVERIFY(room.member);
    QCOMPARE(room.online, 3);
    QCOMPARE(room.today, 2);
    // The id has no default: a room without one could not be opened or followed, so the record is
    // refused.
    QVERIFY_THROWS_EXCEPTION(ApiError, TopicRoom::fromJson(QJsonObject{{"name", "x"}}));
    QVERIFY_THROWS_EXCEPTION(ApiError, TopicRoom::fromJson(QJsonObject{{"id", 1}, {"type", 2}}));

    // An empty object reads as the viewer's own profile: that is the default kind, with room 0 and
    // no membership.
    const PostTarget profile = PostTarget::fromJson(QJsonObject{});
    QVERIFY(profile.isProfile());
    QCOMPARE(profile.roomId, 0);
    QVERIFY(!profile.member);
    // The member flag follows the strict rule too, so the text "true" leaves the viewer outside
    // the community.
    const PostTarget community = PostTarget::fromJson(
        QJsonObject{{"kind", "community"}, {"room_id", 30}, {"member", "true"}, {"rules", "kind"}});
    QVERIFY(community.isCommunity());
    QVERIFY(!community.member);
    QCOMPARE(community.rules, u"kind"_s);
    QVERIFY_THROWS_EXCEPTION(ApiError, PostTarget::fromJson(QJsonObject{{"room_id", "30"}}));
    QVERIFY_THROWS_EXCEPTION(ApiError, PostTarget::fromJson(QJsonObject{{"name", 3}}));
  }

  // ---- requests ----

  void requests_data()
  {
    // One row is one operation: what to call, the request that must go out for it, and what the
    // caller reads from the world's answer.
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("read");

    // The shown posts, with an empty place among them (left out).
    const auto posts = [](std::initializer_list<std::pair<qint64, qint64>> keys) {
      // Each key adds a post and then a null pointer, so {{12, 2}, {30, 1}} makes a list of four.
      // The request must still carry exactly two pairs, in the given order.
      QList<QSharedPointer<Post>> out;
      for (const auto& [room, seq] : keys)
        out << makePost({{"seq", seq}}, {{"room_id", room}}) << QSharedPointer<Post>();
      return out;
    };

    // What the lambda captures lives in the Call and not in the coroutine, so the Call has to
    // outlive the task; requests() keeps it in a local while it awaits. With 12/2 and 30/1 left
    // out, the newest two that remain are 30/2 and 40/1.
    QTest::newRow("for you, the shown posts left out in their order")
        << Call([shown = posts({{12, 2}, {30, 1}})](ExploreApi& a) -> QCoro::Task<QString> {
             co_return rowKeys(co_await a.forYou({}, shown));
           })
        << QByteArray("POST") << u"/explore/for-you"_s << QString()
        << wire("{'category':'','communities':false,'exclude':[[12,2],[30,1]]}")
        << u"30/2-0 40/1-0"_s;
    // An empty exclude list is still sent as []. Only room 30 is a community of this topic, so
    // both its posts come, the newer first.
    QTest::newRow("for you, a topic's communities")
        << Call([](ExploreApi& a) -> QCoro::Task<QString> {
             co_return rowKeys(co_await a.forYou(u"art"_s, {}, true));
           })
        << QByteArray("POST") << u"/explore/for-you"_s << QString()
        << wire("{'category':'art','communities':true,'exclude':[]}") << u"30/2-0 30/1-0"_s;
    // A null cursor sends no parameter at all. The page holds the newest two posts of the followed
    // rooms, 12/2 and 40/1; room 30 is not followed, and the reply 12/3 does not appear.
    QTest::newRow("following, first page: no cursor")
        << Call([](ExploreApi& a) -> QCoro::Task<QString> {
             co_return pageLine(co_await a.following({}));
           })
        << QByteArray("GET") << u"/explore/following"_s << QString() << QByteArray()
        << u"12/2-0 40/1-0 next=2"_s;
    QTest::newRow("following, the last page has no next")
        << Call([](ExploreApi& a) -> QCoro::Task<QString> {
             co_return pageLine(co_await a.following(u"2"_s));
           })
        << QByteArray("GET") << u"/explore/following"_s << u"cursor=2"_s << QByteArray()
        << u"12/1-0 next="_s;
    // The cursor is an opaque text: its & and = have to be escaped, or the server would see a
    // second parameter. The world answers this unknown cursor with its first page.
    QTest::newRow("a cursor is text") << Call([](ExploreApi& a) -> QCoro::Task<QString> {
      co_return pageLine(co_await a.following(u"a&b=c"_s));
    }) << QByteArray("GET") << u"/explore/following"_s
                                      << u"cursor=a%26b%3Dc"_s << QByteArray()
                                      << u"12/2-0 40/1-0 next=2"_s;
    // 12/1 is older than 12/2 but pinned, so it leads. The reply 12/3 is missing here as it
    // belongs to the replies tab of the next row.
    QTest::newRow("a room's posts, pinned first")
        << Call([](ExploreApi& a) -> QCoro::Task<QString> {
             co_return pageLine(co_await a.roomPosts(12, u"posts"_s, {}));
           })
        << QByteArray("GET") << u"/explore/rooms/12/posts"_s << u"tab=posts"_s << QByteArray()
        << u"12/1-0 12/2-0 next="_s;
    // The tab is written before the cursor, and the query is compared as text, so the order
    // counts.
    QTest::newRow("a room's replies, with a cursor")
        << Call([](ExploreApi& a) -> QCoro::Task<QString> {
             co_return pageLine(co_await a.roomPosts(12, u"replies"_s, u"0"_s));
           })
        << QByteArray("GET") << u"/explore/rooms/12/posts"_s << u"tab=replies&cursor=0"_s
        << QByteArray() << u"12/3-0 next="_s;
    QTest::newRow("a room's reposts") << Call([](ExploreApi& a) -> QCoro::Task<QString> {
      const PostsPage page = co_await a.roomPosts(12, u"reposts"_s, {});
      co_return pageLine(page) + u' ' + page.items.first().reposterName.value_or(QString());
    }) << QByteArray("GET") << u"/explore/rooms/12/posts"_s
                                      << u"tab=reposts"_s << QByteArray()
                                      << u"30/2-46 next= Leila"_s;
    // The pin does not count in this tab: 12/2 comes before 12/1 by age. The reply has no
    // attachment and is left out.
    QTest::newRow("a room's media") << Call([](ExploreApi& a) -> QCoro::Task<QString> {
      co_return pageLine(co_await a.roomPosts(12, u"media"_s, {}));
    }) << QByteArray("GET") << u"/explore/rooms/12/posts"_s
                                    << u"tab=media"_s << QByteArray() << u"12/2-0 12/1-0 next="_s;
    QTest::newRow("a hashtag and its count") << Call([](ExploreApi& a) -> QCoro::Task<QString> {
      // Starting at -1 shows whether the callback ran at all, since 0 is a count the server may
      // give. The reference stays valid because the local lives in the coroutine until it ends.
      qint64 uses = -1;
      const PostsPage page = co_await a.tagPosts(u"sketch"_s, {}, [&uses](qint64 n) { uses = n; });
      co_return pageLine(page) + u" uses="_s + QString::number(uses);
    }) << QByteArray("GET") << u"/explore/hashtags/sketch"_s
                                             << QString() << QByteArray()
                                             << u"30/2-0 12/1-0 next= uses=2"_s;
    // The tag must be escaped as a whole, or its slash would split the path, # would start a
    // fragment and ? a query. The server's log holds the decoded path, so the row expects the
    // plain text, with the cursor still arriving as the only parameter.
    QTest::newRow("a hashtag is one segment of the path")
        << Call([](ExploreApi& a) -> QCoro::Task<QString> {
             qint64 uses = -1;
             const PostsPage page =
                 co_await a.tagPosts(u"a/b c#?"_s, u"2"_s, [&uses](qint64 n) { uses = n; });
             co_return pageLine(page) + u" uses="_s + QString::number(uses);
           })
        << QByteArray("GET") << u"/explore/hashtags/a/b c#?"_s << u"cursor=2"_s << QByteArray()
        << u" next= uses=0"_s;
    // No topic is sent as an empty category and not left out, unlike a missing cursor. Only the
    // community 30 is listed; the channel 40 has a category too but does not show, as the next row
    // confirms with 0.
    QTest::newRow("topics, for every topic") << Call([](ExploreApi& a) -> QCoro::Task<QString> {
      QStringList out;
      const auto all = co_await a.topicRooms({});
      for (const TopicRoom& r : all)
        out << QString::number(r.id) + u':' + r.name + u':' + yesNo(r.member);
      co_return out.join(u' ');
    }) << QByteArray("GET") << u"/explore/topics"_s
                                             << u"category="_s << QByteArray() << u"30:photo:no"_s;
    QTest::newRow("topics of a topic") << Call([](ExploreApi& a) -> QCoro::Task<QString> {
      co_return QString::number((co_await a.topicRooms(u"news"_s)).size());
    }) << QByteArray("GET") << u"/explore/topics"_s
                                       << u"category=news"_s << QByteArray() << u"0"_s;
    QTest::newRow("interests") << Call([](ExploreApi& a) -> QCoro::Task<QString> {
      co_return (co_await a.interests()).join(u',');
    }) << QByteArray("GET") << u"/explore/interests"_s
                               << QString() << QByteArray() << QString();
    // The result is what the server answered, in the order the topics were sent and not sorted.
    QTest::newRow("interests saved, answered back")
        << Call(
               [topics = QStringList{u"music"_s, u"art"_s}](ExploreApi& a) -> QCoro::Task<QString> {
                 co_return (co_await a.setInterests(topics)).join(u',');
               })
        << QByteArray("PUT") << u"/explore/interests"_s << QString()
        << wire("{'topics':['music','art']}") << u"music,art"_s;
    // Choosing nothing is a choice that has to be sent: the empty list goes out as [] and replaces
    // what was there.
    QTest::newRow("no interests saved") << Call([](ExploreApi& a) -> QCoro::Task<QString> {
      co_return QString::number((co_await a.setInterests(QStringList())).size());
    }) << QByteArray("PUT") << u"/explore/interests"_s
                                        << QString() << wire("{'topics':[]}") << u"0"_s;
    // Here a missing query leaves the parameter out altogether. The one target is the profile,
    // which has room 0 because it names no room.
    QTest::newRow("post targets without a query")
        << Call([](ExploreApi& a) -> QCoro::Task<QString> {
             QStringList out;
             const auto all = co_await a.postTargets();
             for (const PostTarget& t : all)
               out << t.kind + u':' + QString::number(t.roomId) + u':' + yesNo(t.member);
             co_return out.join(u' ');
           })
        << QByteArray("GET") << u"/explore/post-targets"_s << QString() << QByteArray()
        << u"profile:0:yes"_s;
    QTest::newRow("post targets of a query") << Call([](ExploreApi& a) -> QCoro::Task<QString> {
      co_return QString::number((co_await a.postTargets(u"ph"_s)).size());
    }) << QByteArray("GET") << u"/explore/post-targets"_s
                                             << u"q=ph"_s << QByteArray() << u"0"_s;
    // #sketch and #Sketch count as one tag, given in small letters with both uses.
    QTest::newRow("hashtags") << Call([](ExploreApi& a) -> QCoro::Task<QString> {
      QStringList out;
      const auto all = co_await a.hashtags(u"s"_s);
      for (const TagUse& t : all)
        out << t.tag + u':' + QString::number(t.uses);
      co_return out.join(u' ');
    }) << QByteArray("GET") << u"/explore/hashtags"_s
                              << u"q=s"_s << QByteArray() << u"sketch:2"_s;
    // Room 12 and person 46 share this username, and the call passes both on without joining them.
    QTest::newRow("mentions") << Call([](ExploreApi& a) -> QCoro::Task<QString> {
      QStringList out;
      const auto all = co_await a.mentions(u"lei"_s);
      for (const QJsonObject& m : all)
        out << m.value("username").toString();
      co_return out.join(u' ');
    }) << QByteArray("GET") << u"/explore/mentions"_s
                              << u"q=lei"_s << QByteArray() << u"leila leila"_s;
    QTest::newRow("one post") << Call([](ExploreApi& a) -> QCoro::Task<QString> {
      const QSharedPointer<Post> p = co_await a.one(12, 1);
      co_return p->key() + u' ' + p->body() + u' ' + QString::number(p->likes());
    }) << QByteArray("GET") << u"/explore/posts/12/1"_s
                              << QString() << QByteArray() << u"12/1 morning #sketch 4"_s;
    // A post with no more than a room and a seq is enough to ask for its ancestors. The path names
    // the reply 12/3 itself, and the answer is the post above it, 30/1, from another room.
    QTest::newRow("ancestors") << Call([reply = makePost({{"seq", 3}}, {{"room_id", 12}})](
                                           ExploreApi& a) -> QCoro::Task<QString> {
      QStringList out;
      const auto all = co_await a.ancestors(*reply);
      for (const QSharedPointer<Post>& p : all)
        out << (p ? p->key() : u"-"_s);
      co_return out.join(u' ');
    }) << QByteArray("GET") << u"/rooms/12/messages/3/ancestors"_s
                               << QString() << QByteArray() << u"30/1"_s;
    // Hiding and showing share one path and differ only in the method. The path takes the root
    // room and the comment id of the reply, not the room and seq of the reply's own post.
    QTest::newRow("hide a reply") << Call([](ExploreApi& a) -> QCoro::Task<QString> {
      co_await a.hideReply(30, 9001, true);
      co_return u"done"_s;
    }) << QByteArray("PUT") << u"/rooms/30/comments/9001/hide"_s
                                  << QString() << QByteArray() << u"done"_s;
    QTest::newRow("show a reply again") << Call([](ExploreApi& a) -> QCoro::Task<QString> {
      co_await a.hideReply(30, 9001, false);
      co_return u"done"_s;
    }) << QByteArray("DELETE") << u"/rooms/30/comments/9001/hide"_s
                                        << QString() << QByteArray() << u"done"_s;
    // Each ref goes out as a pair of room and seq, the same form that the exclude list of "for
    // you" uses.
    QTest::newRow("seen") << Call([seen = QList<PostRef>{{12, 3}, {30, 2}}](
                                      ExploreApi& a) -> QCoro::Task<QString> {
      co_await a.seen(seen);
      co_return u"done"_s;
    }) << QByteArray("POST")
                          << u"/explore/seen"_s << QString() << wire("{'posts':[[12,3],[30,2]]}")
                          << u"done"_s;
  }

  void requests()
  {
    QFETCH(Call, call);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QString, query);
    QFETCH(QByteArray, body);
    QFETCH(QString, read);
    // A new rig for each row, so no row sees the likes, interests or posts that another one left
    // behind.
    FeedRig f;
    QCOMPARE(await(call(f.api)), read);
    // Looked up by method and path, so a request sent elsewhere shows up as an empty method in the
    // compare below.
    const TestRequest r = f.last(method, path);
    QCOMPARE(r.method, method);
    // Fully encoded, so that an escaped %26 is not shown as the plain & it stands for.
    QCOMPARE(r.query.toString(QUrl::FullyEncoded), query);
    QCOMPARE(r.body, body);
  }

  void aRequestsFailureReachesTheCaller()
  {
    FeedRig f;
    // The world has no such post; the status of its answer has to arrive unchanged in the error.
    QCOMPARE(failure(f.api.one(12, 99)).status(), 404);
    f.rig.server.reply("GET", u"/api/v1/explore/following"_s,
                       TestResponse::json(200, QJsonObject{{"items", QJsonArray{5}}}));
    // A reply with status 200 but an unreadable row is a failure as well: the caller gets an error
    // of kind Format, not a shorter page.
    QCOMPARE(failure(f.api.following({})).kind(), ApiError::Kind::Format);
    f.rig.server.reply("POST", u"/api/v1/explore/for-you"_s, TestResponse::json(200, QJsonArray{}));
    QCOMPARE(failure(f.api.forYou({}, {})).kind(), ApiError::Kind::Format);
  }

  void aHashtagThatIsNoText()
  {
    FeedRig f;
    f.rig.server.once(
        "GET", u"/api/v1/explore/hashtags"_s,
        TestResponse::json(
            200,
            QJsonObject{{"items", QJsonArray{QJsonObject{{"tag", 2024}, {"uses", QJsonValue::Null}},
                                             QJsonObject{{"tag", "x"}, {"uses", 3}}}}}));
    // A tag made of digits may arrive as a number and is read as the text "2024", and null uses
    // count as 0.
    QCOMPARE(await(f.api.hashtags(u"20"_s)), (QList<TagUse>{{u"2024"_s, 0}, {u"x"_s, 3}}));
    f.rig.server.once(
        "GET", u"/api/v1/explore/hashtags"_s,
        TestResponse::json(
            200, QJsonObject{{"items", QJsonArray{QJsonObject{{"tag", "x"}, {"uses", "3"}}}}}));
    // Null is accepted for uses but a text is not, even one that looks like a number.
    QCOMPARE(failure(f.api.hashtags(u"x"_s)).kind(), ApiError::Kind::Format);
  }

  void ancestorsKeepADeletedParentsPlace()
  {
    FeedRig f;
    // A reply to a reply to the place: the place is deleted.
    const qint64 seq =
        f.feed
            .addPost(12, {{"body", "me too"}},
                     {{"reply_to",
                       QJsonObject{{"id", 9002}, {"room_id", 12}, {"seq", 3}, {"root_room", 30}}}})
            .value("seq")
            .toInteger();
    f.feed.removePost(30, 1);
    const QList<QSharedPointer<Post>> above =
        await(f.api.ancestors(*makePost({{"seq", seq}}, {{"room_id", 12}})));
    // The outermost ancestor comes first. The deleted one is a null pointer at its place, so
    // callers must check each entry before use, and the size still tells how deep the thread is.
    QCOMPARE(above.size(), 2);
    QVERIFY(!above.at(0));
    QCOMPARE(above.at(1)->key(), u"12/3"_s);
    // The server's own list of the same shape.
    f.rig.server.once(
        "GET", u"/api/v1/rooms/12/messages/3/ancestors"_s,
        TestResponse::json(
            200,
            QJsonObject{{"items", QJsonArray{QJsonObject{{"post", QJsonValue::Null}},
                                             QJsonObject{{"post", postJson()}}, QJsonObject{}}}}));
    const QList<QSharedPointer<Post>> listed =
        await(f.api.ancestors(*makePost({{"seq", 3}}, {{"room_id", 12}})));
    // Null under "post" and no "post" at all mean the same: an ancestor that can't be shown but
    // keeps its place.
    QCOMPARE(listed.size(), 3);
    QVERIFY(!listed.at(0) && listed.at(1) && !listed.at(2));
    // Entries that are no objects name no post: none at their place, the others kept.
    f.rig.server.once(
        "GET", u"/api/v1/rooms/12/messages/3/ancestors"_s,
        TestResponse::json(
            200, QJsonObject{{"items", QJsonArray{5, "post", QJsonValue::Null, QJsonArray{},
                                                  QJsonObject{{"post", postJson()}}}}}));
    const QList<QSharedPointer<Post>> odd =
        await(f.api.ancestors(*makePost({{"seq", 3}}, {{"room_id", 12}})));
    // This list is read more leniently than a page of posts, where a single row that is no object
    // fails everything.
    QCOMPARE(odd.size(), 5);
    QVERIFY(!odd.at(0) && !odd.at(1) && !odd.at(2) && !odd.at(3) && odd.at(4));
  }

  // ---- publishing ----

  void publish_data()
  {
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("stored");

    // The attachment ids are sent in the caller's order. The keys run client_msg_id, body,
    // attachment_ids, which is not alphabetical, so a body put together by QJsonObject, which
    // sorts its keys, would not match.
    QTest::newRow("text and pictures")
        << Call([ids = QList<qint64>{5, 6}](ExploreApi& a) -> QCoro::Task<QString> {
             co_await a.publish(12, ids, u"new #sketch"_s);
             co_return {};
           })
        << u"/rooms/12/messages"_s
        << wire("{'client_msg_id':'<id>','body':'new #sketch','attachment_ids':[5,6]}")
        << u"text new #sketch"_s;
    // Only the room and seq of the quoted post are sent. The quoted text in the stored message
    // comes from the world, which looks the post up.
    QTest::newRow("a quote") << Call([quoted = makePost({{"seq", 2}}, {{"room_id", 30}})](
                                         ExploreApi& a) -> QCoro::Task<QString> {
      co_await a.publish(12, {}, u"look"_s, quoted);
      co_return {};
    }) << u"/rooms/12/messages"_s
                             << wire("{'client_msg_id':'<id>','body':'look','attachment_ids':[],"
                                     "'quote':{'room_id':30,'seq':2}}")
                             << u"text look quote=30/2 old doors #walk #Sketch"_s;
    // An accuracy of 0 is treated as unknown and gives the very same body as no accuracy in the
    // next row.
    QTest::newRow("a place, accuracy 0 left out")
        << Call([](ExploreApi& a) -> QCoro::Task<QString> {
             co_await a.publishPlace(12, 0.0, u"here"_s, 35.5, 51.25);
             co_return {};
           })
        << u"/rooms/12/messages"_s
        << wire("{'client_msg_id':'<id>','body':'here','location':{'lat':35.5,'lng':51.25}}")
        << u"location here"_s;
    QTest::newRow("a place without accuracy")
        << Call([](ExploreApi& a) -> QCoro::Task<QString> {
             co_await a.publishPlace(12, std::nullopt, u"here"_s, 35.5, 51.25);
             co_return {};
           })
        << u"/rooms/12/messages"_s
        << wire("{'client_msg_id':'<id>','body':'here','location':{'lat':35.5,'lng':51.25}}")
        << u"location here"_s;
    // The empty text is still sent as a body; the expected "location " ends in a blank for that
    // reason.
    QTest::newRow("a place with its accuracy")
        << Call([](ExploreApi& a) -> QCoro::Task<QString> {
             co_await a.publishPlace(12, 12.5, u""_s, 35.5, 51.25);
             co_return {};
           })
        << u"/rooms/12/messages"_s
        << wire("{'client_msg_id':'<id>','body':'','location':"
                "{'lat':35.5,'lng':51.25,'accuracy':12.5}}")
        << u"location "_s;
    // Polls have a path of their own, and without a deadline the body has no closes_at. The
    // message that is kept has the kind poll and the question as its body.
    QTest::newRow("a poll without a deadline")
        << Call([options =
                     QStringList{u"Tea"_s, u"Coffee"_s}](ExploreApi& a) -> QCoro::Task<QString> {
             co_await a.publishPoll(12, std::nullopt, false, options, u"Which?"_s);
             co_return {};
           })
        << u"/rooms/12/polls"_s
        << wire("{'client_msg_id':'<id>','question':'Which?','options':['Tea','Coffee'],"
                "'multiple':false}")
        << u"poll Which?"_s;
  }

  void publish()
  {
    QFETCH(Call, call);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QString, stored);
    FeedRig f;
    // Watches from before the call, so the count covers all that publishing tells: exactly one
    // signal, whatever the kind of post.
    QSignalSpy changed(&f.changes, &ExploreChanges::exploreChanged);
    // Taken before the call so that the check below proves one new message, not merely that the
    // room has some.
    const qint64 before = f.rig.world.lastSeq(12);
    await(call(f.api));
    QCOMPARE(changed.size(), 1);
    const TestRequest r = f.last("POST", path);
    QCOMPARE(withoutClientId(r.body), body);
    // Kept as a message of the room, so it reaches the feeds and the chat alike.
    QCOMPARE(f.rig.world.lastSeq(12), before + 1);
    const QJsonObject m = f.rig.world.messages(12).last();
    // Puts the stored message into one line, such as "text look quote=30/2 old doors #walk
    // #Sketch", where the part about the quote appears only if there is one.
    QString shown = m.value("kind").toString() + u' ' + m.value("body").toString();
    const QJsonObject quote = m.value("meta").toObject().value("quote").toObject();
    if (!quote.isEmpty())
      shown += u" quote=%1/%2 "_s.arg(quote.value("room_id").toInteger())
                   .arg(quote.value("seq").toInteger()) +
               quote.value("body").toString();
    QCOMPARE(shown, stored);
    // The id that was kept must be the one that was sent, which is what lets a client recognise
    // its own message.
    QCOMPARE(m.value("client_msg_id").toString(), clientIdOf(r.body));
  }

  void eachPublishHasItsOwnRandomId()
  {
    FeedRig f;
    await(f.api.publish(12, {}, u"a"_s));
    await(f.api.publishPlace(12, {}, u"b"_s, 1, 2));
    await(f.api.publishPoll(12, {}, false, {u"x"_s, u"y"_s}, u"c"_s));
    // The same text as the first call: even an equal post gets a new id, so the two are not taken
    // for one.
    await(f.api.publish(12, {}, u"a"_s));
    QSet<QString> ids;
    for (const TestRequest& r : f.rig.server.requests()) {
      // The log holds all requests of the rig, so only the posts to room 12 are looked at.
      if (r.method != "POST" || !r.path.startsWith(u"/api/v1/rooms/12/"_s))
        continue;
      // QUuid is null for a text that is no UUID, which turns the next check into one of the
      // format. The version and variant then tell a random id from one derived from a name or the
      // time.
      const QUuid id(clientIdOf(r.body));
      QVERIFY2(!id.isNull(), qPrintable(clientIdOf(r.body)));
      QCOMPARE(id.version(), QUuid::Random);
      QCOMPARE(id.variant(), QUuid::DCE);
      ids.insert(id.toString());
    }
    QCOMPARE(ids.size(), 4);
  }

  void aPollClosesInUtc_data()
  {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("closes");
    // Tehran is 3:30 ahead of UTC, so 23:30 there on 1 May is 20:00 UTC, and 24 hours later it is
    // 2 May, 20:00 UTC.
    QTest::newRow("Tehran") << QByteArray("Asia/Tehran") << u"2024-05-02T20:00:00.000Z"_s;
    // Berlin is 2 hours ahead in May, so 23:30 is 21:30 UTC. Using the winter offset of one hour
    // would give 22:30.
    QTest::newRow("Berlin, summer time")
        << QByteArray("Europe/Berlin") << u"2024-05-02T21:30:00.000Z"_s;
  }

  void aPollClosesInUtc()
  {
    QFETCH(QByteArray, zone);
    QFETCH(QString, closes);
    // The zone has to be in force before the clock is set below, because a QDateTime in local time
    // is read by the zone of the process.
    const ZoneGuard guard(zone);
    FeedRig f;
    // 23:30 on the local clock: one day later, in UTC with a "Z".
    f.rig.clock.setNow(QDateTime(QDate(2024, 5, 1), QTime(23, 30), Qt::LocalTime));
    await(f.api.publishPoll(12, std::chrono::hours(24), true, {u"a"_s, u"b"_s}, u"q"_s));
    const QJsonObject body = f.feed.polls().last();
    QCOMPARE(body.value("closes_at").toString(), closes);
    QCOMPARE(body.value("multiple").toBool(), true);
  }

  void aRefusedPublishTellsNothing()
  {
    FeedRig f;
    QSignalSpy changed(&f.changes, &ExploreChanges::exploreChanged);
    // Room 99 does not exist. The signal must come after a successful answer only, or the feeds
    // would be told of a post that was never kept.
    QCOMPARE(failure(f.api.publish(99, {}, u"x"_s)).status(), 404);
    QCOMPARE(failure(f.api.publishPoll(99, {}, false, {}, u"x"_s)).status(), 404);
    QCOMPARE(changed.size(), 0);
  }

  // ---- what the viewer does to a post ----

  void likesRepostsAndSavesWriteThePost()
  {
    FeedRig f;
    // Post 12/1 starts with 4 likes, no reposts and none of the three marks set.
    QSharedPointer<Post> post = await(f.api.one(12, 1));
    QSignalSpy changed(post.get(), &Post::changed);
    await(f.api.like(post));
    QVERIFY(post->liked());
    QCOMPARE(post->likes(), 5);
    QCOMPARE(f.last("POST", u"/rooms/12/messages/1/like"_s).body, QByteArray());
    // The result is the new state as the server answered it, true for on.
    QVERIFY(await(f.api.repost(post)));
    QVERIFY(post->reposted());
    QCOMPARE(post->reposts(), 1);
    QCOMPARE(f.last("POST", u"/explore/repost"_s).body, wire("{'room_id':12,'seq':1}"));
    QVERIFY(await(f.api.save(post)));
    QVERIFY(post->saved());
    QCOMPARE(f.last("POST", u"/explore/save"_s).body, wire("{'room_id':12,'seq':1}"));
    // A like writes two values, a repost two and a save one. The lower bound leaves open how these
    // are grouped into signals.
    QVERIFY(changed.size() >= 4);

    // Each back again.
    await(f.api.like(post));
    QVERIFY(!post->liked());
    QCOMPARE(post->likes(), 4);
    QVERIFY(!await(f.api.repost(post)));
    QCOMPARE(post->reposts(), 0);
    QVERIFY(!await(f.api.save(post)));
    QVERIFY(!post->saved());
  }

  void aLikeWithoutACountKeepsTheCount()
  {
    FeedRig f;
    QSharedPointer<Post> post = await(f.api.one(12, 1));
    f.rig.server.once("POST", u"/api/v1/rooms/12/messages/1/like"_s,
                      TestResponse::json(200, QJsonObject{{"liked", true}}));
    await(f.api.like(post));
    QVERIFY(post->liked());
    // The count stays at the 4 that was read; it is not raised to 5 by guessing from the new
    // state.
    QCOMPARE(post->likes(), 4);
  }

  void aRepostAnsweredOffAtZeroStaysAtZero()
  {
    FeedRig f;
    // A state the counts allow but do not explain: reposted, yet 0 reposts. The answer "off" would
    // lead to -1 without the floor in Post::repostStep.
    QSharedPointer<Post> post = makePost({{"seq", 3}}, {{"reposted", true}, {"reposts", 0}});
    f.rig.server.once("POST", u"/api/v1/explore/repost"_s,
                      TestResponse::json(200, QJsonObject{{"on", false}}));
    QVERIFY(!await(f.api.repost(post)));
    QVERIFY(!post->reposted());
    QCOMPARE(post->reposts(), 0);
  }

  void aRefusalChangesNothing_data()
  {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<TestResponse>("reply");
    QTest::newRow("like refused") << QByteArray("/api/v1/rooms/12/messages/1/like")
                                  << TestResponse::error(403, u"forbidden"_s, u"no"_s);
    // Here "liked" is valid and only the count is a text. The whole answer must be read before the
    // post is touched, or the post would end up liked with its old count.
    QTest::newRow("like of the wrong shape")
        << QByteArray("/api/v1/rooms/12/messages/1/like")
        << TestResponse::json(200, QJsonObject{{"liked", true}, {"likes", "9"}});
    QTest::newRow("repost refused")
        << QByteArray("/api/v1/explore/repost") << TestResponse::error(500, u"oops"_s, u"no"_s);
    QTest::newRow("save of the wrong shape")
        << QByteArray("/api/v1/explore/save") << TestResponse::json(200, QJsonArray{});
  }

  void aRefusalChangesNothing()
  {
    QFETCH(QByteArray, path);
    QFETCH(TestResponse, reply);
    FeedRig f;
    QSharedPointer<Post> post = await(f.api.one(12, 1));
    f.rig.server.once("POST", QString::fromLatin1(path), reply);
    // Starts after the post was fetched, so it sees only what the refused call does. Not one
    // signal may come, not even for a value that is set and then put back.
    QSignalSpy changed(post.get(), &Post::changed);
    if (path.endsWith("like"))
      failure(f.api.like(post));
    else if (path.endsWith("repost"))
      failure(f.api.repost(post));
    else
      failure(f.api.save(post));
    QCOMPARE(changed.size(), 0);
    QVERIFY(!post->liked() && !post->reposted() && !post->saved());
    QCOMPARE(post->likes(), 4);
  }

  // ---- rooms ----

  void followReadsTheRoomListFirst()
  {
    FeedRig f;
    QVERIFY(f.rig.startOnline());
    // Stays -1 if the signal never comes, so a missing signal can't pass for a count.
    qsizetype listedAtSignal = -1;
    // The count is taken inside the signal's handler, because the order is the point: the room
    // list must have been fetched by the time the feeds are told. Counting after the call would
    // not show that.
    connect(&f.changes, &ExploreChanges::exploreChanged, this,
            [&] { listedAtSignal = f.rig.server.requestsTo("GET", u"/api/v1/rooms"_s).size(); });
    // Going online reads the list too, so the count is compared with this value and not with 1.
    const qsizetype listed = f.rig.server.requestsTo("GET", u"/api/v1/rooms"_s).size();
    await(f.api.follow(30));
    QCOMPARE(listedAtSignal, listed + 1);
    QVERIFY(f.feed.follows(30));
    QCOMPARE(f.last("POST", u"/explore/rooms/30/follow"_s).body, QByteArray());
    // The room list the signal came after holds the room.
    const std::optional<db::Room> room = f.rig.room(30);
    QVERIFY(room);
    // A room that is followed from the feed arrives as one for the feed only; addToChats is what
    // turns that off.
    QVERIFY(room->feedOnly);
  }

  void unfollowLeavesTheRoom()
  {
    FeedRig f;
    QVERIFY(f.rig.startOnline());
    // The room has to be in the local store first, or its absence after leaving would prove
    // nothing.
    QVERIFY(f.rig.room(40));
    QSignalSpy changed(&f.changes, &ExploreChanges::exploreChanged);
    await(f.api.unfollow(40));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(f.rig.count("POST", u"/rooms/40/leave"_s), 1);
    // Gone from both sides: the local store without waiting for another list, and the follows that
    // the world keeps.
    QVERIFY(!f.rig.room(40));
    QVERIFY(!f.feed.follows(40));
  }

  void addToChatsTellsNoList()
  {
    FeedRig f;
    QVERIFY(f.rig.startOnline());
    QSignalSpy changed(&f.changes, &ExploreChanges::exploreChanged);
    const qsizetype listed = f.rig.server.requestsTo("GET", u"/api/v1/rooms"_s).size();
    await(f.api.addToChats(40));
    // Both preferences change in one request, so the room can't end up among the chats while still
    // being silent.
    QCOMPARE(f.last("PATCH", u"/rooms/40/prefs"_s).body,
             wire("{'feed_only':false,'notify_level':'all'}"));
    // The list is read once more, which is how the local room loses its feedOnly mark checked
    // below.
    QCOMPARE(f.rig.server.requestsTo("GET", u"/api/v1/rooms"_s).size(), listed + 1);
    QVERIFY(!f.rig.room(40)->feedOnly);
    // Room 40 was followed before and still is, so the feeds have nothing new to show and are not
    // told.
    QCOMPARE(changed.size(), 0);
  }

  void aFailedFollowTellsNothing()
  {
    FeedRig f;
    QSignalSpy changed(&f.changes, &ExploreChanges::exploreChanged);
    QCOMPARE(failure(f.api.follow(99)).status(), 404);
    // The owner may not leave: the room stays.
    f.rig.world.patchRoom(40, {{"role", "owner"}});
    // The refusal of the server comes through as its 403, and no signal goes out for a room that
    // was not left.
    QCOMPARE(failure(f.api.unfollow(40)).status(), 403);
    QCOMPARE(changed.size(), 0);
  }

  void withoutARepositoryRoomsAreNotRead()
  {
    FeedRig f;
    // An empty function in place of the repository is a supported state, and the api has to cope
    // with it in both calls below.
    ExploreApi signedOut(*f.rig.api, {}, f.changes, f.rig.clock);
    QSignalSpy changed(&f.changes, &ExploreChanges::exploreChanged);
    const qsizetype listed = f.rig.server.requestsTo("GET", u"/api/v1/rooms"_s).size();
    // Following needs only the server: the request is sent and the feeds are told, and just the
    // reading of the room list is skipped.
    await(signedOut.follow(30));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(f.rig.server.requestsTo("GET", u"/api/v1/rooms"_s).size(), listed);
    // Leaving goes through the repository, so without one the call ends as cancelled and not as an
    // error of the server.
    QVERIFY(failure(signedOut.unfollow(40)).isCancelled());
  }

  void theFeedOnlyBody()
  {
    // The two settings always go together: a room for the feed only is silent, and one among the
    // chats notifies of everything.
    QCOMPARE(RoomsApi::feedOnlyBody(true).toJson(),
             wire("{'feed_only':true,'notify_level':'none'}"));
    QCOMPARE(RoomsApi::feedOnlyBody(false).toJson(),
             wire("{'feed_only':false,'notify_level':'all'}"));
  }
};

// Runs on a QCoreApplication, so no display is needed, while the event loop that the server and
// the awaited calls depend on is there.
QTEST_GUILESS_MAIN(TestExploreApi)
#include "tst_explore_api.moc"
