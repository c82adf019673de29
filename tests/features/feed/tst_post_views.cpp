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
#include "features/explore/explore_posts.h"
#include "features/feed/post_list_model.h"
#include "features/media/media_item.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "net/pids/pids.h"
#include "shell/route_facts.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"
#include "support/worlds/explore_world.h"
#include "text/qml/text_actions.h"
#include "ui/view_shots.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>

#include <QJsonArray>
#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

// The tests also write these ids out in addresses and paths: "/post/20/1", "/rooms/20?jump=1" and
// "/api/v1/rooms/20/messages/3/ancestors" all mean kNews. A change to kNews has to be carried into
// those strings, or the pages open on a room the test's world does not have.
constexpr qint64 kLeila = 12; // a personal channel with a badge
constexpr qint64 kNews = 20;  // a public channel
constexpr qint64 kClub = 30;  // a community
constexpr qint64 kTeam = 50;  // a group
constexpr qint64 kSara = 7;

// One fixed moment drives the ages on screen: the windows start their clock here, minutesBefore
// counts back from it and Post::fromJson is handed it. The sheets therefore show the same ages on
// each run. It is given in local time, so it is 19:30 in whatever time zone the test runs.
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

// Gives a creation time as the server would send it, in UTC with milliseconds. minutesBefore(60 *
// 30) goes back 108,000 seconds from kStart, which is 13:30 local time on the day before. The LL
// suffix makes the product 64-bit before it reaches addSecs.
QString minutesBefore(int minutes)
{
  return kStart.addSecs(-60LL * minutes).toUTC().toString(Qt::ISODateWithMs);
}

/// A post read from a row over a message of `room` by Sara.
QSharedPointer<Post> boardPost(const QJsonObject& row, const QJsonObject& message = {})
{
  // These are the defaults for a message. A test names only the keys it cares about, and each key
  // it does name replaces the default, so {"body", ""} gives a post without text while the author
  // stays Sara.
  QJsonObject m{{"seq", 5},
                {"body", "Hello"},
                {"author_id", kSara},
                {"author_name", "Sara Ahmadi"},
                {"created_at", minutesBefore(5)}};
  // QJsonObject::insert overwrites an existing key, so the order matters: defaults first, then the
  // caller's values. The merge is one level deep; a nested object such as "meta" is taken whole.
  for (auto it = message.begin(); it != message.end(); ++it)
    m.insert(it.key(), it.value());
  // The row wraps the finished message and by default belongs to the public news channel. The
  // caller's row is laid over it in the same way, so a "message" key in `row` would replace the
  // whole message built above, not merge with it.
  QJsonObject o{{"room_id", kNews},
                {"room_type", "channel"},
                {"room_name", "Daily news"},
                {"room_username", "dailynews"},
                {"message", m}};
  for (auto it = row.begin(); it != row.end(); ++it)
    o.insert(it.key(), it.value());
  return Post::fromJson(o, kStart);
}

// Makes one model entry for kBoard. The flags say how the board draws the post: `home` for a
// header inside the room's own page, `details` for the header, `large` for the bar, `time` for the
// time line. The post goes in as a shared pointer, so the test and the scene look at one object.
QVariantMap entry(QSharedPointer<Post> post, QVariantMap flags = {})
{
  flags.insert(u"post"_s, QVariant::fromValue(post));
  // The scene binds these four keys straight to bool properties, and a missing key would reach QML
  // as undefined, which a bool property does not accept. Missing flags are therefore written as
  // false, and flags the caller gave are left alone.
  for (const char* key : {"home", "details", "large", "time"})
    if (!flags.contains(QString::fromLatin1(key)))
      flags.insert(QString::fromLatin1(key), false);
  return flags;
}

/// The board's posts in `language`: headers first, then the bars.
QVariantList boardPosts(bool fa)
{
  // The order of the seven posts is part of the contract: tests take first() for the community
  // post and last() for the reply that stays, and the sheets open the menu of entry 3 and wait for
  // entry 6. A new post put in the middle shifts those numbers.
  const QString club = fa ? u"عکاسی در تهران"_s : u"Tehran photo walks"_s;
  const QString sara = fa ? u"سارا احمدی"_s : u"Sara Ahmadi"_s;
  const QJsonObject community{{"room_id", kClub},
                              {"room_type", "community"},
                              {"room_name", club},
                              {"room_username", "tehran_photos"},
                              {"verified", "gold"}};
  QVariantList out;
  out << entry(boardPost(community, {{"author_name", sara}, {"created_at", minutesBefore(42)}}));
  // The same community post as the first, drawn as it stands inside the community's page: with
  // `home` on, the board shows the author's avatar in place of the room's.
  out << entry(boardPost(community, {{"author_name", sara}, {"created_at", minutesBefore(60 * 5)}}),
               {{u"home"_s, true}});
  // A group without a username. The null has to be written out, since boardPost would otherwise
  // leave its default "dailynews" on the row. The message is 30 hours old, so the header shows an
  // age of more than a day.
  out << entry(boardPost({{"room_id", kTeam},
                          {"room_type", "group"},
                          {"room_name", fa ? u"تیم طراحی"_s : u"Design team"_s},
                          {"room_username", QJsonValue::Null}},
                         {{"author_name", sara}, {"created_at", minutesBefore(60 * 30)}}));
  // Leila's personal channel with a badge, and large counts for the bar: 1,240 likes and 53,200
  // views. The room type is not given and stays the default "channel". The message was made at
  // kStart itself, the smallest age the header can be asked to show.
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
  // The bar of an opened post: the large form with the time line above it and the detailed header.
  // It is the one entry here that turns on three flags together.
  out << entry(boardPost({{"saved", true}, {"comments", 2}, {"views", 12}}),
               {{u"details"_s, true}, {u"time"_s, true}, {u"large"_s, true}});
  // A reply whose own room, answered room and root room are all kNews. This is the case the post
  // reports through stays(), and its bar loses Saved Messages and Forward.
  out << entry(boardPost({{"reply_to", QJsonObject{{"id", 77},
                                                   {"room_id", kNews},
                                                   {"seq", 2},
                                                   {"root_room", kNews},
                                                   {"name", "Daily news"}}},
                          {"likes", 1}}));
  return out;
}

// Makes the window a test runs in. The theme is patched into the preferences before the caller
// builds a scene on the window, so the first frame already has its colours. The caller owns the
// window and has to declare it before the scene and the world that use it, so that it is destroyed
// after them.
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

// Gives the point to tap, in the window's coordinates. The position is read at the moment of the
// call, so the item has to be laid out by then; this is why the tests wait for a width or an x
// above 0 and not merely for the item to exist.
QPoint centreOf(QQuickItem* item)
{
  return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

/// The first item named `name` inside the board's entry `index`.
QQuickItem* inEntry(QQuickItem* root, int index, const QString& name)
{
  // Each entry of the board has its own heart, count and menu under the same names, so the search
  // first narrows to the entry. The index is the place in the `posts` set on the scene, which for
  // a test that shows a single post is 0 wherever that post stood in boardPosts.
  return itemNamed(itemNamed(root, u"entry"_s + QString::number(index)), name);
}

/// Cards one under another in a navigator host, as wide as a feed's column: `posts` are
/// {post, reposterName, pinned, thread}.
const QByteArray kCards = R"(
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
                objectName: "cards"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, 600)
                Repeater {
                    model: root.posts
                    delegate: PostCard {
                        required property var modelData
                        required property int index
                        objectName: "card" + index
                        width: parent.width
                        post: modelData.post
                        reposterName: modelData.reposterName ?? ""
                        pinned: modelData.pinned === true
                        thread: modelData.thread === true
                        divider: modelData.thread !== true
                    }
                }
            }
        } }
    }
}
)";

/// A picture of `w` × `h` naming its size letter ("s", "m", "l", or "-" for the whole file),
/// each letter in a colour of its own.
QByteArray sizedPicture(const QString& letter, int w, int h)
{
  QImage image(w, h, QImage::Format_RGB32);
  // The colour and the letter tell on a sheet which size a card asked for. A letter other than
  // "s", "m" or "l", such as the "-" used when no size was asked for, gets the grey.
  const QColor colour = letter == u"l"_s   ? QColor(70, 120, 200)
                        : letter == u"m"_s ? QColor(80, 160, 110)
                        : letter == u"s"_s ? QColor(200, 110, 70)
                                           : QColor(130, 130, 130);
  image.fill(colour);
  QPainter painter(&image);
  painter.setPen(Qt::white);
  QFont font = painter.font();
  // The letter grows with the picture, so it stays readable when a card scales it down: a 320 px
  // high picture gets a letter of 106 px, a 480 px one gets 160 px.
  font.setPixelSize(h / 3);
  painter.setFont(font);
  painter.drawText(image.rect(), Qt::AlignCenter, letter);
  // Painting has to be finished before the image is written out; ending the painter here makes the
  // order plain and not dependent on when the painter goes out of scope.
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

/// The server's pictures under /media/<name>: each size letter answers its own picture; the
/// picture's ratio is read from its name ("wide", "tall", else square). Poll 6 as well.
void serveCardMedia(TestServer& server, bool fa)
{
  // The size letter changes the drawn letter and the colour but not the dimensions: "wide1.png" is
  // 480 × 320 whatever size is asked for. The dimensions given to picture() for a name have to
  // match the ones chosen here, or the card would lay out a different shape from the one it
  // receives.
  server.route("GET", u"/media/<name>"_s, [](const TestRequest& r) {
    const QString name = r.params.value(u"name"_s);
    const QString letter = r.query.queryItemValue(u"size"_s);
    const QSize size = name.startsWith(u"wide"_s)   ? QSize(480, 320)
                       : name.startsWith(u"tall"_s) ? QSize(240, 480)
                                                    : QSize(360, 360);
    // The text response supplies the status and the image type; its empty body is then replaced by
    // the PNG bytes.
    TestResponse response = TestResponse::text(200, QString(), "image/png");
    response.body = sizedPicture(letter.isEmpty() ? u"-"_s : letter, size.width(), size.height());
    return response;
  });
  // The numbers agree with each other: 7 and 3 votes make the 10 voters. `my_votes` is empty while
  // `show_results` is on, so the poll comes with results although the reader has not voted.
  const QJsonObject poll{
      {"question",
       fa ? u"پیاده‌روی بعدی کجا باشد؟"_s : u"Where shall we walk next?"_s},
      {"options", QJsonArray{QJsonObject{{"text", fa ? u"بازار"_s : u"The bazaar"_s}, {"votes", 7}},
                             QJsonObject{{"text", fa ? u"دربند"_s : u"Darband"_s}, {"votes", 3}}}},
      {"my_votes", QJsonArray{}},
      {"show_results", true},
      {"voters", 10}};
  // The poll is captured by value because the route outlives this function. The pattern takes
  // whatever id is asked for, so the 6 in the poll post's meta could be another number and still
  // get this answer.
  server.route("GET", u"/api/v1/polls/<id>"_s,
               [poll](const TestRequest&) { return TestResponse::json(200, poll); });
}

// An attachment as a message carries it. The id is derived from the name's hash and falls between
// 900 and 989, so one name keeps one id within a run. Its url is answered by serveCardMedia, which
// the test has to call before it shows a card with pictures.
QJsonObject picture(const QString& name, int w, int h)
{
  return {{"id", qint64(900 + qHash(name) % 90)},
          {"url", u"/media/"_s + name},
          {"name", name},
          {"mime", "image/png"},
          {"width", w},
          {"height", h}};
}

/// The cards' posts: a text, one picture, three portraits, a poll, a place, a quote, a held
/// post and a reply under its ancestor, joined by the thread line.
QVariantList cardPosts(bool fa)
{
  // Nine posts whose places matter: tests pick 0 (text), 2 (three portraits), 5 (quote) and 6
  // (held), and the sheets split the list after the fourth. Posts 7 and 8 have to stay next to
  // each other, since the thread line runs from one card to the next.
  const QString leila = fa ? u"لیلا صمدی"_s : u"Leila Samadi"_s;
  const QJsonObject channel{{"room_id", kLeila},  {"room_name", leila}, {"room_username", "leila"},
                            {"verified", "blue"}, {"personal", true},   {"likes", 12},
                            {"comments", 3},      {"views", 480}};
  const QJsonObject club{{"room_id", kClub},
                         {"room_type", "community"},
                         {"room_name", fa ? u"عکاسی در تهران"_s : u"Tehran photo walks"_s},
                         {"room_username", "tehran_photos"}};
  // Puts Leila's name on each message, in the language of the sheet, over boardPost's English
  // default. The message is taken by value so that it can be changed here. The author id stays
  // kSara, which does not matter to these cards' layout but does if a test follows the author.
  auto at = [&](const QJsonObject& row, QJsonObject message) {
    message.insert("author_name", leila);
    return boardPost(row, message);
  };
  QVariantList out;
  // The pinned text post. Its body holds a mention and a hashtag, so the card has links inside the
  // text; the mention test uses this same post.
  out << QVariantMap{
      {u"post"_s,
       QVariant::fromValue(
           at(channel, {{"seq", 1},
                        {"body", fa ? u"صبح کنار رودخانه طرح زدم @sara #طراحی"_s
                                    : u"Morning sketch by the river with @sara #sketch"_s}}))},
      {u"pinned"_s, true}};
  out << QVariantMap{
      {u"post"_s, QVariant::fromValue(at(
                      channel, {{"seq", 2},
                                {"body", fa ? u"نور عصر"_s : u"Evening light"_s},
                                {"attachments", QJsonArray{picture(u"wide1.png"_s, 480, 320)}}}))},
      {u"reposterName"_s, fa ? u"آرمان"_s : u"Arman"_s}};
  // Three portraits and an empty body: the row of pictures is wider than the card, so it has
  // something to scroll, and the card has to do without a text. Both the row test and the viewer
  // test use it.
  out << QVariantMap{
      {u"post"_s, QVariant::fromValue(at(
                      channel, {{"seq", 3},
                                {"body", ""},
                                {"attachments", QJsonArray{picture(u"tall1.png"_s, 240, 480),
                                                           picture(u"tall2.png"_s, 240, 480),
                                                           picture(u"tall3.png"_s, 240, 480)}}}))}};
  // The message names its poll by number alone; the question and the votes come from the poll
  // route in serveCardMedia.
  out << QVariantMap{
      {u"post"_s, QVariant::fromValue(at(club, {{"seq", 4},
                                                {"kind", "poll"},
                                                {"body", fa ? u"نظرسنجی"_s : u"A poll"_s},
                                                {"meta", QJsonObject{{"poll", 6}}}}))}};
  out << QVariantMap{
      {u"post"_s,
       QVariant::fromValue(at(
           club, {{"seq", 5},
                  {"kind", "location"},
                  {"body", fa ? u"دروازه‌ی شمالی"_s : u"The north gate"_s},
                  {"meta",
                   QJsonObject{{"location", QJsonObject{{"lat", 35.8053}, {"lng", 51.4329}}}}}}))}};
  // The quote carries the code "Rv2" with the quoted room and seq 2. A tap on it is expected to
  // open that post and to leave the code stored for it, so the three values are checked again in
  // the tap test.
  out << QVariantMap{
      {u"post"_s,
       QVariant::fromValue(at(
           channel,
           {{"seq", 6},
            {"body", fa ? u"همان نوری که می‌خواستم"_s
                        : u"This is the light I was after"_s},
            {"meta",
             QJsonObject{
                 {"quote",
                  QJsonObject{
                      {"room_id", kNews},
                      {"seq", 2},
                      {"code", "Rv2"},
                      {"room_name", "Daily news"},
                      {"body",
                       fa ? u"طرح صبحگاهی کنار رودخانه، با جوهر و آبرنگ روی کاغذ زبر"_s
                          : u"Morning sketch by the river, ink and watercolour on rough paper"_s},
                      {"media", picture(u"wide2.png"_s, 480, 320)}}}}}}))}};
  // A copy of the community row is marked, so the other posts built from `club` are not held back
  // too.
  QJsonObject held = club;
  held.insert("held", true);
  out << QVariantMap{
      {u"post"_s, QVariant::fromValue(at(held, {{"seq", 7}, {"body", "Cheap lenses!!!"}}))}};
  // The ancestor of the next card. With `thread` on, the card draws the thread line and kCards
  // turns its divider off, so nothing cuts the line between the two.
  out << QVariantMap{
      {u"post"_s, QVariant::fromValue(at(club, {{"seq", 8},
                                                {"body", fa ? u"جمعه ساعت ۷ کنار پل"_s
                                                            : u"Friday at 7 by the bridge"_s}}))},
      {u"thread"_s, true}};
  // The reply is in Leila's channel while the answered post, seq 8, is in the community. Its root
  // room differs from its own room, unlike the board's last post, whose reply stays where it is.
  QJsonObject reply = channel;
  reply.insert("reply_to",
               QJsonObject{{"id", 41},
                           {"room_id", kClub},
                           {"seq", 8},
                           {"root_room", kClub},
                           {"name", fa ? u"عکاسی در تهران"_s : u"Tehran photo walks"_s}});
  out << QVariantMap{{u"post"_s, QVariant::fromValue(at(
                                     reply, {{"seq", 9},
                                             {"body", fa ? u"سه‌پایه را می‌آورم"_s
                                                         : u"I'll bring the tripod"_s}}))}};
  return out;
}

/// An item named `name` under `root`, the header and footer of its lists included.
QQuickItem* listPart(QQuickItem* root, const QString& name)
{
  // Looks in three places, from narrow to wide: the items under `root`, then the object children
  // of the window's content, then those of the window itself. The last two take no notice of
  // `root` beyond its window, so a name that occurs twice there gives the first one found. The
  // result is null while the part has not been made, which lets callers poll it.
  if (QQuickItem* found = itemNamed(root, name))
    return found;
  const QList<QQuickItem*> all = root->window()->contentItem()->findChildren<QQuickItem*>();
  for (QQuickItem* item : all)
    if (item->objectName() == name)
      return item;
  for (QObject* o : root->window()->findChildren<QObject*>(name))
    if (auto* item = qobject_cast<QQuickItem*>(o))
      return item;
  return nullptr;
}

// Gives the very object the scene shows, not a copy, so a test that calls setLikes or setReported
// on it changes the card on screen. An entry without a post gives a null pointer.
QSharedPointer<Post> postOf(const QVariant& entry)
{
  return entry.toMap().value(u"post"_s).value<QSharedPointer<Post>>();
}

/// The home screen on an explore address, laid out in the window's direction as the main
/// window lays it out.
QByteArray homeAt(const QString& address)
{
  // The address is set into a QML string literal as it is, so it has to be a plain path without
  // quotes or backslashes. It is a fixed value: the router's later moves do not change which page
  // this screen shows.
  return uR"(import QtQuick
import Quorel.Ui
import Quorel.Features.Home
HomeScreen {
    explore: "%1"
    LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true
}
)"_s.arg(address)
      .toUtf8();
}

/// The post page's rooms: a channel with comments, a personal channel without, a community and
/// a group.
void pageRooms(ExploreWorld& feed, bool fa = false)
{
  // Four rooms that differ in what the post page does under a post. The news channel and the
  // community have comments turned on; Leila's channel and the group do not carry the key. The
  // tests add these rooms before they add posts to them.
  feed.addRoom({{"id", kNews},
                {"type", "channel"},
                {"name", fa ? u"اخبار روز"_s : u"Daily news"_s},
                {"username", "dailynews"},
                {"comments_enabled", true}});
  // A personal channel without `comments_enabled`: underThePost expects its note about closed
  // comments when a post has none, and the comments panel without a field when it already has
  // some.
  feed.addRoom({{"id", kLeila},
                {"type", "channel"},
                {"name", fa ? u"لیلا صمدی"_s : u"Leila Samadi"_s},
                {"personal_of", 46}});
  feed.addRoom({{"id", kClub},
                {"type", "community"},
                {"name", fa ? u"عکاسی در تهران"_s : u"Tehran photo walks"_s},
                {"comments_enabled", true}});
  feed.addRoom({{"id", kTeam}, {"type", "group"}, {"name", "Design team"}});
}

// The `reply_to` part of a row that answers message `seq` of the same room. The root room is the
// room itself, so the thread does not leave it. `id` is the answered message's own number and is
// separate from its seq.
QJsonObject replyTo(qint64 room, qint64 seq, qint64 id)
{
  return {{"id", id}, {"room_id", room}, {"seq", seq}, {"root_room", room}, {"name", "Sara"}};
}

/// A thread in the news channel: the post (1), a reply to it (2) and a long reply to that (3).
void addThread(ExploreWorld& feed, bool fa = false)
{
  // The replies name seq 1 and seq 2, so this relies on the room being empty: the three posts must
  // get the numbers 1, 2 and 3. Call it before other posts are added to kNews. Posts added to
  // another room, as theBarsAction does, count from 1 there.
  const QString first = fa ? u"باران دوباره شروع شد. کسی چتر اضافه دارد؟"_s
                           : u"The rain started again. Anyone with a spare umbrella?"_s;
  const QString second =
      fa ? u"من دارم، کنار ایستگاه هستم."_s : u"I have one, I'm by the station."_s;
  QString third;
  // Fourteen lines make the last reply tall enough for the page to scroll in a 600 px high window.
  // With a short one the list could not bring the reply to its top while the thread stands above
  // it, and the tests of the jump would have nothing to measure.
  for (int i = 0; i < 14; ++i)
    third += (fa ? u"ممنون، الان می‌آیم. "_s : u"Thanks, I'm on my way now. "_s) +
             u"\n"_s;
  feed.addPost(kNews, {{"author_id", kSara}, {"author_name", "Sara Ahmadi"}, {"body", first}},
               {{"comments", 2}, {"likes", 12}});
  feed.addPost(kNews, {{"author_id", kSara}, {"author_name", "Sara Ahmadi"}, {"body", second}},
               {{"reply_to", replyTo(kNews, 1, 901)}, {"likes", 3}});
  feed.addPost(kNews, {{"author_id", kSara}, {"author_name", "Sara Ahmadi"}, {"body", third}},
               {{"reply_to", replyTo(kNews, 2, 902)}, {"likes", 1}, {"views", 40}});
}

/// The list the post page scrolls (the comments panel's, or the note's).
QQuickItem* pageScroller(QQuickItem* root)
{
  // Which list scrolls depends on what stands under the post, so it is asked of the page each time
  // and not kept. It is null until the page exists.
  QQuickItem* page = itemNamed(root, u"postPage"_s);
  return page ? page->property("scroller").value<QQuickItem*>() : nullptr;
}

/// Where the post block stands in the page's list: 0 at its top.
qreal postTop(QQuickItem* root)
{
  // Scrolling 30 px past the post's top gives -30, and a thread of 400 px above an unscrolled post
  // gives 400. While the list or the post is missing the answer is -1e9, far from any real place,
  // so a wait for "near 0" goes on waiting.
  QQuickItem* list = pageScroller(root);
  QQuickItem* post = listPart(root, u"post-page-post"_s);
  return list && post ? post->mapToItem(list, QPointF()).y() : -1e9;
}

// Fills the widths for more than one test. Qt Test calls the slot named after a test with "_data"
// first, so each of those tests has a slot that hands on to this function.
void pageWidths()
{
  QTest::addColumn<int>("width");
  QTest::newRow("700") << 700;
  QTest::newRow("1200") << 1200;
}

} // namespace

// Each test builds its own window, server world and scene, so the order of the tests does not
// matter. They share a pattern: set the posts, wait until the item to tap is laid out, send a real
// mouse event, then wait for the effect at the router, the navigator or the server. A check that
// nothing happens has no event to wait for and gives a fixed time instead.
class TestPostViews : public QObject
{
  Q_OBJECT

  /// What a test does when a list's `refreshing` changes (noteRefreshing).
  std::function<void()> refreshingAt;

public slots:
  // A public slot, because Qt Test runs the private ones as tests, and a slot because the signal
  // it is joined to comes from a QML type and has to be connected by name. It does nothing while
  // no callback is set.
  void noteRefreshing()
  {
    if (refreshingAt)
      refreshingAt();
  }

private slots:
  void initTestCase() { startViewTest(); }

  // Follows one like through its three stages: the count on screen, the request, and the server's
  // own row. The post is fetched through the API and not built by hand, so the like is sent for a
  // message the server really has.
  void likeTapFillsAtOnceThenTheServerTurnsIt()
  {
    auto w = viewWorld(u"en"_s);
    ExploreWorld feed(w->world);
    feed.addRoom({{"id", kNews}, {"type", "channel"}, {"name", "News"}, {"comments_enabled", true}},
                 true);
    const QJsonObject message = feed.addPost(kNews, {{"body", "News of the day"}}, {{"likes", 3}});
    // The seq comes from the server's answer to addPost and is used for the fetch, the expected
    // request path and the last look at the row, so the test does not assume a number.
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
      // Until the row is laid out its cells all stand at x = 0, and a tap on the heart's centre
      // would land on whichever cell is there. The check on the parent's x waits for the real
      // place.
      like = inEntry(root, 0, u"post-like"_s);
      return like && like->parentItem()->x() > 0;
    }));
    QQuickItem* count = inEntry(root, 0, u"post-like-count"_s);
    QCOMPARE(count->property("text").toString(), u"3"_s);
    // No wait stands between this tap and the two checks after it. A waitUntil here would also
    // pass if the count moved only when the answer came, which is what the test has to tell apart.
    QTest::mouseClick(&shown.window, Qt::LeftButton, {}, centreOf(like));
    // Drawn before the server answers.
    QCOMPARE(count->property("text").toString(), u"4"_s);
    QVERIFY(post->liked());
    QVERIFY(w->waitUntil([&] {
      return !w->server
                  .requestsTo("POST", u"/api/v1/rooms/%1/messages/%2/like"_s.arg(kNews).arg(seq))
                  .isEmpty();
    }));
    // Looks at the server's row and not at the post, which was already liked before the request.
    // The count is then read once more: it has to be 4 still, since an answer added on top of the
    // early change would make it 5.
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
    // Checks the starting condition first, so a change in boardPosts that stops the reply from
    // staying fails here and not at the missing buttons.
    QVERIFY(reply->stays());
    root->setProperty("posts", QVariantList{posts.last()});
    QQuickItem* repost = nullptr;
    QVERIFY(w->waitUntil([&] { return (repost = inEntry(root, 0, u"post-repost"_s)) != nullptr; }));
    // The heart is there, which shows that the bar has been built; without it the two absences
    // after this would also hold for an empty entry.
    QVERIFY(inEntry(root, 0, u"post-like"_s));
    QVERIFY(!inEntry(root, 0, u"post-save"_s));
    QVERIFY(!inEntry(root, 0, u"post-share"_s));
    // The repost mark is present but must not open anything. Nothing happens when it works, so the
    // test lets 200 ms pass and compares the navigator's depth with the one from before the tap.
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
    // The menu is a route on the navigator, so a greater depth means it has opened. Comparing with
    // the depth before the tap avoids relying on how many routes the window starts with.
    const int depth = w->navigator().depth();
    QTest::mouseClick(&shown.window, Qt::LeftButton, {}, centreOf(more));
    QVERIFY(w->waitUntil([&] { return w->navigator().depth() > depth; }));
    QStringList keys;
    // Reads the options from the route's properties and not from the drawn rows. The comparison is
    // of whole lists, so an extra option or another order fails as well as a missing one.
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
    // One entry is kept for both uses, so the post that is read at the end is the one on screen.
    // The community post is chosen because its header names both a room and an author.
    const QVariantMap community = boardPosts(false).first().toMap();
    const QSharedPointer<Post> post = community.value(u"post"_s).value<QSharedPointer<Post>>();
    root->setProperty("posts", QVariantList{community});
    QQuickItem* name = nullptr;
    QVERIFY(
        w->waitUntil([&] { return (name = inEntry(root, 0, u"post-room-name"_s)) != nullptr; }));
    QTest::mouseClick(&shown.window, Qt::LeftButton, {}, centreOf(name));
    // The expected paths come from the same route facts the app uses, so the test checks where the
    // names lead and not how a path is spelled. The first tap moves the router but leaves the
    // board on screen, which is why the author's name can be tapped in the same scene afterwards.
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
  // Takes two pictures per theme and language, the board and then the menu over it. With three
  // themes and two languages each sheet gets six, with the English and the Persian one of a theme
  // next to each other.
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
        // Entry 6 is the last of the seven, so its heart is what the picture has to wait for.
        QVERIFY(w->waitUntil([&] { return inEntry(root, 6, u"post-like"_s) != nullptr; }));
        // The pointer goes to the corner so that no hovered look gets into the picture, and the
        // short wait lets running animations end. Both come before the grab.
        QTest::mouseMove(&shown.window, QPoint(1, 1));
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
        // The depth is back to its old value before this round's window is destroyed, so the menu
        // is not closed halfway through.
        QVERIFY(w->waitUntil([&] { return w->navigator().depth() == depth; }));
      }
    }
    keepSheet(boards, 2, u"post-views-%1"_s.arg(width));
    keepSheet(menus, 2, u"post-menu-%1"_s.arg(width));
  }

  // Four taps in one scene. Each leads to an address different from the one before it: Leila's 1,
  // then the news channel's 2, 11 and 3. A wait can therefore not pass on the location left by the
  // previous tap, and a tap put between them has to keep that.
  void cardTapsOpenThePostAndItsParts()
  {
    auto w = viewWorld(u"en"_s);
    serveCardMedia(w->server, false);
    QmlOnScreen shown(*w, kCards, {700, 1400});
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    const QVariantList posts = cardPosts(false);
    // The text post, the quote, and a reply whose answered post is gone, then one with no name.
    QSharedPointer<Post> gone = boardPost({{"reply_to", QJsonObject{{"id", 3},
                                                                    {"room_id", kNews},
                                                                    {"seq", 2},
                                                                    {"root_room", kNews},
                                                                    {"name", "X"},
                                                                    {"deleted", true}}}},
                                          {{"seq", 11}});
    // The row has neither a name nor a `deleted` mark. The line reads the same as for a deleted
    // post, but the answered post can still be opened, which is the difference from `gone`.
    QSharedPointer<Post> nameless =
        boardPost({{"reply_to",
                    QJsonObject{{"id", 4}, {"room_id", kNews}, {"seq", 3}, {"root_room", kNews}}}},
                  {{"seq", 12}});
    // The cards are named by their place in this list and not by their place in cardPosts: card0
    // is the text, card1 the quote, card2 the reply to a deleted post and card3 the nameless one.
    root->setProperty("posts",
                      QVariantList{posts[0], posts[5],
                                   QVariantMap{{u"post"_s, QVariant::fromValue(gone)}},
                                   QVariantMap{{u"post"_s, QVariant::fromValue(nameless)}}});
    QQuickItem* tap = nullptr;
    QVERIFY(w->waitUntil([&] {
      // Waits on the last card: once it has moved down from y = 0, the column has placed the cards
      // above it. The reply line found here is kept for the final tap.
      tap = itemNamed(itemNamed(root, u"card3"_s), u"reply-line"_s);
      return tap && tap->width() > 0 && itemNamed(root, u"card3"_s)->y() > 0;
    }));
    const RouteFacts& facts = w->scope.read(routeFactsProvider);

    // The card itself: the post's page, the post handed to it.
    QQuickItem* card = itemNamed(root, u"card0"_s);
    // The tap goes 30 px in from the right edge and 50 px up from the bottom, not to the centre,
    // where a link in the text or another part of the card could take it.
    QTest::mouseClick(&shown.window, Qt::LeftButton, {},
                      card->mapToScene(QPointF(card->width() - 30, card->height() - 50)).toPoint());
    QVERIFY(w->waitUntil([&] { return w->router().location() == facts.postPath(kLeila, 1); }));
    // Shared pointers compare by address, so this asks for the same object and not for an equal
    // one. The page then works on the post the card shows, and a like or a new count made there
    // appears on the card.
    QCOMPARE(w->scope.read(explorePostsProvider).find(postOf(posts[0])->key()), postOf(posts[0]));

    // The quote with its code: the quoted post's page, its code learned.
    QQuickItem* quote = itemNamed(itemNamed(root, u"card1"_s), u"quote-card"_s);
    QVERIFY(quote);
    QTest::mouseClick(&shown.window, Qt::LeftButton, {}, centreOf(quote));
    QVERIFY(w->waitUntil([&] { return w->router().location() == facts.postPath(kNews, 2); }));
    // The code was known only from the quote in the message. Finding it under room and seq shows
    // that the tap stored it before or while opening the page.
    QCOMPARE(w->scope.read(pidsProvider).postCode(kNews, 2), std::optional<QString>(u"Rv2"_s));

    // A deleted answered post takes no tap: the card's own tap opens the reply itself.
    QQuickItem* deleted = itemNamed(itemNamed(root, u"card2"_s), u"reply-line"_s);
    QCOMPARE(deleted->property("text").toString(), u"This post is no longer available"_s);
    // The tap lands on the line itself, yet the address has the reply's own seq 11 and not the
    // answered seq 2: the line lets the tap through to the card.
    QTest::mouseClick(&shown.window, Qt::LeftButton, {}, centreOf(deleted));
    QVERIFY(w->waitUntil([&] { return w->router().location() == facts.postPath(kNews, 11); }));
    // One without a name reads the same and still opens the answered post.
    QCOMPARE(tap->property("text").toString(), u"This post is no longer available"_s);
    QTest::mouseClick(&shown.window, Qt::LeftButton, {}, centreOf(tap));
    QVERIFY(w->waitUntil([&] { return w->router().location() == facts.postPath(kNews, 3); }));
  }

  void quoteTaps()
  {
    auto w = viewWorld(u"en"_s);
    // A scene with quote cards alone, outside a post card, so that a tap the quote does not take
    // has no card behind it that could open something.
    QmlOnScreen shown(*w, R"(
import QtQuick
import Quorel.Features.Feed
Column {
    property var quotes: []
    Repeater { model: parent.quotes
        delegate: QuoteCard { required property var modelData; width: 400; quote: modelData } }
}
)",
                      {400, 400});
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    // Two incomplete quotes: the first has a room but no code, the second a code but no room. A
    // code alone does not say where to go.
    root->setProperty(
        "quotes",
        QVariantList{
            QVariantMap{{u"room_id"_s, 33}, {u"seq"_s, 4}, {u"room_name"_s, u"Club"_s}},
            QVariantMap{{u"seq"_s, 4}, {u"code"_s, u"Zz"_s}, {u"room_name"_s, u"Nowhere"_s}}});
    QList<QQuickItem*> cards;
    QVERIFY(w->waitUntil([&] {
      cards = itemsNamed(root, u"quote-card"_s);
      return cards.size() == 2 && cards[1]->y() > 0;
    }));
    // No code: the quoted room's profile.
    QTest::mouseClick(&shown.window, Qt::LeftButton, {}, centreOf(cards[0]));
    const QString profile = w->scope.read(routeFactsProvider).roomPath(33);
    QVERIFY(w->waitUntil([&] { return w->router().location() == profile; }));
    // Without a code in the quote there is nothing to store, and the post's code has to stay
    // unknown.
    QVERIFY(!w->scope.read(pidsProvider).postCode(33, 4));
    // No room: nothing.
    QTest::mouseClick(&shown.window, Qt::LeftButton, {}, centreOf(cards[1]));
    // The location is still the one reached by the first tap, so comparing with it shows that the
    // second tap moved nothing.
    QTest::qWait(100);
    QCOMPARE(w->router().location(), profile);
  }

  void aReportFoldsAnOpenedPostAgain()
  {
    auto w = viewWorld(u"en"_s);
    QmlOnScreen shown(*w, kCards, {700, 600});
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    const QVariantList posts = cardPosts(false);
    // Entry 6 is the held post. The order of the steps is the point of the test: the reader opens
    // the fold first and reports afterwards, so the report has to win over the choice to show the
    // post.
    root->setProperty("posts", QVariantList{posts[6]});
    QQuickItem* fold = nullptr;
    QVERIFY(w->waitUntil([&] {
      fold = itemNamed(root, u"held-fold"_s);
      return fold && fold->isVisible();
    }));
    QQuickItem* show = itemNamed(fold, u"show-held"_s);
    // The fold may be visible before its button has been placed; tapping then would hit the wrong
    // spot.
    QVERIFY(w->waitUntil([&] { return show->x() > 0; }));
    QTest::mouseClick(&shown.window, Qt::LeftButton, {}, centreOf(show));
    QVERIFY(w->waitUntil([&] { return !fold->isVisible(); }));
    QVERIFY(itemNamed(root, u"post-body"_s)->isVisible());
    // Reported through the shared post and not through the menu, so this covers how the card
    // follows the post and not how a report is sent.
    postOf(posts[6])->setReported(true);
    QVERIFY(w->waitUntil([&] { return fold->isVisible(); }));
    // Looks through the fold's direct children for the line's text. If the line is moved into a
    // nested item the search has to go deeper.
    bool reportedLine = false;
    for (QQuickItem* item : fold->childItems())
      reportedLine = reportedLine || item->property("text").toString() == u"You reported this."_s;
    QVERIFY(reportedLine);
  }

  void aCardReportsItsPostSeenOnce()
  {
    auto w = viewWorld(u"en"_s);
    ExploreWorld feed(w->world);
    QmlOnScreen shown(*w, kCards, {700, 600});
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    const QVariantList posts = cardPosts(false);
    root->setProperty("posts", QVariantList{posts[0]});
    QVERIFY(w->waitUntil([&] { return itemNamed(root, u"card0"_s) != nullptr; }));
    // Frames go on: the post is still queued once.
    QTest::qWait(200);
    // A change of the post makes the card update itself while it is still on screen. That must not
    // count as seeing the post again.
    postOf(posts[0])->setLikes(40);
    QTest::qWait(200);
    // The batch goes out by the window's own clock, which stands still until it is advanced. The
    // real 200 ms waits before this let frames pass without sending anything.
    w->clock->advance(3'000);
    QVERIFY(w->waitUntil([&] { return !feed.seenBatches().isEmpty(); }));
    QCOMPARE(feed.seenBatches().size(), 1);
    QCOMPARE(feed.seenBatches().first(), (QList<ExploreWorld::PostKey>{{kLeila, 1}}));
    // A second step of the same length gives a wrongly queued repeat the chance to go out; the
    // number of batches has to stay 1.
    w->clock->advance(3'000);
    QTest::qWait(200);
    QCOMPARE(feed.seenBatches().size(), 1);
  }

  void nextMovesTheRowACellOn()
  {
    auto w = viewWorld(u"en"_s);
    serveCardMedia(w->server, false);
    // At 560 px the column is as wide as the window, below its limit of 600. The three portraits
    // do not fit, and a single step reaches the end of the row. Another width or other pictures
    // can change whether "next" shows at all and how many taps it takes.
    QmlOnScreen shown(*w, kCards, {560, 700});
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    root->setProperty("posts", QVariantList{cardPosts(false)[2]});
    QQuickItem* next = nullptr;
    QVERIFY(w->waitUntil([&] {
      next = itemNamed(root, u"media-next"_s);
      return next && next->isVisible() && next->x() > 0;
    }));
    QQuickItem* row = itemNamed(root, u"post-media-row"_s);
    // Each cell asks for its medium-sized picture (the requests go out in no set order).
    QVERIFY(w->waitUntil([&] {
      return !w->server.requestsTo("GET", u"/media/tall1.png"_s).isEmpty() &&
             !w->server.requestsTo("GET", u"/media/tall3.png"_s).isEmpty();
    }));
    const auto firstCell = w->server.requestsTo("GET", u"/media/tall1.png"_s);
    QCOMPARE(firstCell.first().query.queryItemValue(u"size"_s), u"m"_s);
    QVERIFY(itemNamed(root, u"media-previous"_s));
    // The button exists from the start and is hidden at the first cell, so it is checked for being
    // there before its visibility is read.
    QVERIFY(!itemNamed(root, u"media-previous"_s)->isVisible());
    QTest::mouseClick(&shown.window, Qt::LeftButton, {}, centreOf(next));
    // The three waits follow one tap: the row moves, "previous" appears because there is now
    // something to the left, and "next" goes because the last cell is in view.
    QVERIFY(w->waitUntil([&] { return row->property("contentX").toDouble() > 0; }));
    QVERIFY(w->waitUntil([&] { return itemNamed(root, u"media-previous"_s)->isVisible(); }));
    QVERIFY(w->waitUntil([&] { return !next->isVisible(); }));
  }

  // A cell opens the media viewer on that cell, with the whole row to page through; the
  // card's own list stays whole after the viewer has been handed it.
  void aCellOpensTheViewerOnTheWholeRow()
  {
    auto w = viewWorld(u"en"_s);
    serveCardMedia(w->server, false);
    QmlOnScreen shown(*w, kCards, {560, 700});
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    root->setProperty("posts", QVariantList{cardPosts(false)[2]});
    QQuickItem* cell = nullptr;
    QVERIFY(w->waitUntil([&] {
      cell = itemNamed(root, u"post-media-cell"_s);
      return cell && cell->isVisible() && cell->width() > 0;
    }));
    QTest::mouseClick(&shown.window, Qt::LeftButton, {}, centreOf(cell));
    NavRoute* viewer = nullptr;
    // The top of the navigator is asked again on each turn until the viewer is there; before that
    // it may be another route or none.
    QVERIFY(w->waitUntil([&] {
      viewer = w->navigator().top();
      return viewer && viewer->name() == u"mediaViewer"_s;
    }));
    const QVariantMap properties = viewer->properties();
    // The viewer gets the list of the whole row and the place to start at. The first cell was
    // tapped, so the start is 0 and all three pictures have to be in the list.
    const auto items = properties.value(u"items"_s).value<QList<MediaItem>>();
    QCOMPARE(items.size(), 3);
    QCOMPARE(properties.value(u"initial"_s).toInt(), 0);
    // The count alone would also pass with three empty items, so each url is checked to be one of
    // the portraits.
    for (const MediaItem& item : items)
      QVERIFY(item.url.contains(u"/media/tall"_s));
    viewer->close();
    // After close() the pointer is only compared and not read through, since the route may no
    // longer exist.
    QVERIFY(w->waitUntil([&] { return w->navigator().top() != viewer; }));
  }

  void aMentionOpensAPersonElseTheNamesPage()
  {
    auto w = viewWorld(u"en"_s);
    // Three kinds of answer: "sara" is a person, "helper_bot" is a user with the bot mark, and
    // other names are not found. Both of the first two have the type "user", so the type alone
    // does not settle which page to open.
    w->server.route("GET", u"/api/v1/resolve/<name>"_s, [](const TestRequest& r) {
      const QString name = r.params.value(u"name"_s);
      if (name == u"sara"_s)
        return TestResponse::json(
            200, QJsonObject{{"type", "user"}, {"user", QJsonObject{{"id", kSara}}}});
      if (name == u"helper_bot"_s)
        return TestResponse::json(
            200, QJsonObject{{"type", "user"}, {"user", QJsonObject{{"id", 9}, {"is_bot", true}}}});
      return TestResponse::error(404, u"not_found"_s, u"No such name"_s);
    });
    QmlOnScreen shown(*w, kCards, {700, 400});
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    root->setProperty("posts", QVariantList{cardPosts(false)[0]});
    QQuickItem* body = nullptr;
    QVERIFY(w->waitUntil([&] { return (body = itemNamed(root, u"post-body"_s)) != nullptr; }));
    const RouteFacts& facts = w->scope.read(routeFactsProvider);
    TextActions& text = w->scope.read(textActionsProvider);
    // The text kit reports through one of two signals: it navigates or it shows a toast. Both are
    // watched, because the test cares that the name was handed on and not which of the two came of
    // it.
    QSignalSpy opened(&text, &TextActions::navigate);
    QSignalSpy told(&text, &TextActions::toast);
    // A person: the profile.
    QMetaObject::invokeMethod(body, "mention", Q_ARG(QString, u"sara"_s));
    QVERIFY(w->waitUntil([&] { return w->router().location() == facts.userPath(kSara); }));
    // For a person the card goes to the profile by itself, and the text kit must not act as well.
    QCOMPARE(opened.size() + told.size(), 0);
    // A bot: handed on to the text kit's opener (its page, or "Not found").
    QMetaObject::invokeMethod(body, "mention", Q_ARG(QString, u"helper_bot"_s));
    // Exactly one of the two signals, once. User 9's profile is ruled out afterwards: a bot must
    // not be opened as if it were a person.
    QVERIFY(w->waitUntil([&] { return opened.size() + told.size() == 1; }));
    QVERIFY(w->router().location() != facts.userPath(9));
  }

  // ---- the post page ----

  void aCardsPostOpensWithoutARequest_data() { pageWidths(); }
  void aCardsPostOpensWithoutARequest()
  {
    QFETCH(int, width);
    auto w = viewWorld(u"en"_s);
    ExploreWorld feed(w->world);
    pageRooms(feed);
    w->repo();
    feed.addPost(kNews, {{"author_id", kSara}, {"body", "Morning"}});
    // What the card's tap does first (cardTapsOpenThePostAndItsParts).
    const QSharedPointer<Post> post = Post::fromJson(feed.postObject(kNews, 1), kStart);
    w->scope.read(explorePostsProvider).put(post);
    QmlOnScreen shown(*w, homeAt(u"/post/20/1"_s), {width, 700});
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    QVERIFY(w->waitUntil([&] { return itemNamed(root, u"postPage"_s) != nullptr; }));
    QVERIFY(!itemNamed(root, u"placeholder:post"_s));
    // The page has to hold the very object that was stored and not one read again. Together with
    // the count of 0 requests below, this shows that the post was taken from the store.
    QCOMPARE(itemNamed(root, u"postPage"_s)->property("post").value<QSharedPointer<Post>>(), post);
    QVERIFY(!itemNamed(root, u"post-route-spinner"_s)->isVisible());
    QCOMPARE(w->server.requestsTo("GET", u"/api/v1/explore/posts/20/1"_s).size(), 0);
  }

  void byItsAddressASpinnerThenThePost()
  {
    auto w = viewWorld(u"en"_s);
    ExploreWorld feed(w->world);
    pageRooms(feed);
    w->repo();
    feed.addPost(kNews, {{"author_id", kSara}, {"body", "Morning"}});
    bool answer = false;
    // The server keeps its answer back until the flag is set. Without that the answer could arrive
    // before the first look, and the spinner would be missed on a fast run.
    feed.heldPosts.insert({kNews, 1}, [&answer] { return answer; });
    QmlOnScreen shown(*w, homeAt(u"/post/20/1"_s), {700, 700});
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    QVERIFY(w->waitUntil([&] {
      QQuickItem* spinner = itemNamed(root, u"post-route-spinner"_s);
      return spinner && spinner->isVisible();
    }));
    // The request is known to have arrived while the page is still absent, so the spinner stands
    // for a question under way and not for one that was never asked.
    QVERIFY(w->server.waitForRequest("GET", u"/api/v1/explore/posts/20/1"_s));
    QVERIFY(!itemNamed(root, u"postPage"_s));
    answer = true;
    QVERIFY(w->waitUntil([&] { return itemNamed(root, u"postPage"_s) != nullptr; }));
    QVERIFY(!itemNamed(root, u"post-route-spinner"_s)->isVisible());
    // One request for one opening: the page that appears must not fetch the post a second time.
    QCOMPARE(w->server.requestsTo("GET", u"/api/v1/explore/posts/20/1"_s).size(), 1);
    QVERIFY(w->waitUntil([&] {
      QQuickItem* text = itemNamed(root, u"post-body"_s);
      return text && text->property("body").toString() == u"Morning"_s;
    }));
  }

  void aPostThatCannotBeHadShowsNothing_data()
  {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QJsonValue>("body");
    // An undefined body leaves the world to answer by itself, and seq 9 does not exist there. The
    // other two rows ask for the real post 1 and get an answer of the wrong shape: a number in
    // place of the post, and an array in place of the row. All three have to end in the same
    // message.
    QTest::newRow("unknown") << u"/post/20/9"_s << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("not a post") << u"/post/20/1"_s << QJsonValue(QJsonObject{{"post", 5}});
    QTest::newRow("not a row") << u"/post/20/1"_s << QJsonValue(QJsonArray{1, 2});
  }
  void aPostThatCannotBeHadShowsNothing()
  {
    QFETCH(QString, address);
    QFETCH(QJsonValue, body);
    auto w = viewWorld(u"en"_s);
    ExploreWorld feed(w->world);
    pageRooms(feed);
    w->repo();
    feed.addPost(kNews, {{"author_id", kSara}, {"body", "Morning"}});
    // Set in each row of the data, the undefined one included, and before the scene exists, since
    // the screen asks for the post as soon as it is made.
    feed.postBody = body;
    QmlOnScreen shown(*w, homeAt(address), {700, 700});
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    QVERIFY(w->waitUntil([&] {
      QQuickItem* failed = itemNamed(root, u"post-route-failed"_s);
      return failed && failed->isVisible();
    }));
    QCOMPARE(itemNamed(root, u"post-route-failed"_s)->property("text").toString(),
             u"Nothing to see here yet"_s);
    QVERIFY(!itemNamed(root, u"post-route-spinner"_s)->isVisible());
    QVERIFY(!itemNamed(root, u"postPage"_s));
  }

  void aReplyOpensAtItselfWithTheThreadAbove()
  {
    auto w = viewWorld(u"en"_s);
    ExploreWorld feed(w->world);
    pageRooms(feed);
    w->repo();
    addThread(feed);
    QmlOnScreen shown(*w, homeAt(u"/post/20/3"_s), {700, 600});
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    QQuickItem* above = nullptr;
    QVERIFY(w->waitUntil([&] {
      // The thread is in the header of the page's list, so listPart is used to find it. The wait
      // asks for both ancestors, because the header can exist before its cards do.
      above = listPart(root, u"post-page-above"_s);
      return pageScroller(root) && above && itemNamed(above, u"above-20/1"_s) &&
             itemNamed(above, u"above-20/2"_s);
    }));
    // The thread's first post, then the reply between, joined by the thread line; the reply
    // itself at the top.
    QVERIFY(w->waitUntil([&] {
      return itemNamed(above, u"above-20/1"_s)->y() < itemNamed(above, u"above-20/2"_s)->y();
    }));
    // The post's top has to be within a pixel of the list's top although the thread stands above
    // it, which means the list moved down by the thread's height after it arrived. A failure
    // prints the post's place, the page's `jumpedTo`, then the list's contentY, originY and
    // contentHeight.
    QVERIFY2(w->waitUntil([&] { return above->height() > 100 && qAbs(postTop(root)) < 1; }),
             qPrintable(u"%1 %2 %3 %4 %5"_s.arg(postTop(root))
                            .arg(itemNamed(root, u"postPage"_s)->property("jumpedTo").toReal())
                            .arg(pageScroller(root)->property("contentY").toReal())
                            .arg(pageScroller(root)->property("originY").toReal())
                            .arg(pageScroller(root)->property("contentHeight").toReal())));
    QCOMPARE(w->server.requestsTo("GET", u"/api/v1/rooms/20/messages/3/ancestors"_s).size(), 1);
    // No reply line in the thread's cards.
    QVERIFY(!itemNamed(itemNamed(above, u"above-20/2"_s), u"reply-line"_s)->isVisible());
  }

  void aUserWhoScrolledIsNotMoved()
  {
    auto w = viewWorld(u"en"_s);
    ExploreWorld feed(w->world);
    pageRooms(feed);
    w->repo();
    addThread(feed);
    bool answer = false;
    // The thread is kept back so that the scrolling surely happens before it arrives. Without this
    // the page could have made its jump before the test touched the list.
    feed.heldAncestors.insert({kNews, 3}, [&answer] { return answer; });
    QmlOnScreen shown(*w, homeAt(u"/post/20/3"_s), {700, 600});
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    QQuickItem* list = nullptr;
    QVERIFY(w->waitUntil([&] {
      list = pageScroller(root);
      // Asks for at least 40 px more content than fits, so that the scroll of 30 px below is
      // possible and does not run into the end.
      return list && list->property("contentHeight").toReal() > list->height() + 40;
    }));
    QVERIFY(w->server.waitForRequest("GET", u"/api/v1/rooms/20/messages/3/ancestors"_s));
    // The comments are in (their arrival sets the list at its beginning), then the user scrolls.
    QVERIFY(w->waitUntil([&] {
      QQuickItem* panel = itemNamed(root, u"post-page-comments"_s);
      auto* model = panel ? panel->property("model").value<QObject*>() : nullptr;
      return model && !model->property("first").toBool();
    }));
    // The offset is counted from originY and not from 0, because a list's origin can move when its
    // header changes size. The post's top then has to read -30.
    list->setProperty("contentY", list->property("originY").toReal() + 30);
    QVERIFY(w->waitUntil([&] { return qAbs(postTop(root) + 30) < 1; }));
    answer = true;
    QQuickItem* above = listPart(root, u"post-page-above"_s);
    QVERIFY(w->waitUntil([&] { return itemNamed(above, u"above-20/2"_s) != nullptr; }));
    // The page decides on the frame after the thread arrived: no jump, the post not brought to
    // the top.
    QVERIFY(w->waitUntil([&] {
      // The page sets `jumpedTo` to -2 when it decides to leave the list alone, while a jump that
      // was made leaves 0 or more, as the sheets below wait for. Waiting for this value makes sure
      // the decision has been taken before the place is checked.
      return itemNamed(root, u"postPage"_s)->property("jumpedTo").toReal() == -2 &&
             above->height() > 100;
    }));
    QVERIFY2(qAbs(postTop(root)) > 1, qPrintable(QString::number(postTop(root))));
  }

  void aMissingAncestorHasItsLine_data()
  {
    QTest::addColumn<bool>("deleted");
    QTest::newRow("deleted") << true;
    QTest::newRow("no object") << false;
  }
  void aMissingAncestorHasItsLine()
  {
    QFETCH(bool, deleted);
    auto w = viewWorld(u"en"_s);
    ExploreWorld feed(w->world);
    pageRooms(feed);
    w->repo();
    addThread(feed);
    // Two ways to lose the first post. It is either removed at the server, or the answer is
    // replaced by one whose first item is the number 5 and whose second is the real second post.
    // The thread has to keep a place for the first item in both.
    if (deleted)
      feed.removePost(kNews, 1);
    else
      feed.ancestorsBody =
          QJsonObject{{"items", QJsonArray{5, QJsonObject{{"post", feed.postObject(kNews, 2)}}}}};
    QmlOnScreen shown(*w, homeAt(u"/post/20/3"_s), {700, 600});
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    QQuickItem* above = nullptr;
    QVERIFY(w->waitUntil([&] {
      above = listPart(root, u"post-page-above"_s);
      return above && itemNamed(above, u"above-20/2"_s);
    }));
    // A missing ancestor has no room and seq to be named by, so its row is named by its place in
    // the thread: 0 is the first.
    QQuickItem* missing = itemNamed(itemNamed(above, u"above-gone-0"_s), u"post-page-missing"_s);
    QVERIFY(missing && missing->isVisible());
    QCOMPARE(missing->property("text").toString(), u"This post is no longer available"_s);
    // The two items have different parents, so their own y values cannot be compared. Both are
    // mapped into the thread's item first.
    QVERIFY(w->waitUntil([&] {
      return missing->mapToItem(above, QPointF()).y() <
             itemNamed(above, u"above-20/2"_s)->mapToItem(above, QPointF()).y();
    }));
  }

  void theBarsAction_data()
  {
    // `goes` holds the word "room" for the community, because its path comes from the window's
    // route facts and no window exists while the data is made. An empty tooltip marks the row in
    // which no action may show.
    QTest::addColumn<qint64>("room");
    QTest::addColumn<qint64>("seq");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QString>("goes");
    QTest::newRow("community reply") << kClub << qint64(2) << u"Open community"_s << u"room"_s;
    QTest::newRow("community post") << kClub << qint64(1) << u"Open community"_s << u"room"_s;
    QTest::newRow("channel post") << kNews << qint64(1) << u"Open in the chat"_s
                                  << u"/rooms/20?jump=1"_s;
    QTest::newRow("channel reply") << kNews << qint64(2) << QString() << QString();
  }
  void theBarsAction()
  {
    QFETCH(qint64, room);
    QFETCH(qint64, seq);
    QFETCH(QString, tooltip);
    QFETCH(QString, goes);
    auto w = viewWorld(u"en"_s);
    ExploreWorld feed(w->world);
    pageRooms(feed);
    w->repo();
    addThread(feed);
    // These are the first posts in the community, so they get the seqs 1 and 2 that the data rows
    // name. The thread added before them is in another room and does not affect the count.
    feed.addPost(kClub, {{"author_id", kSara}, {"body", "A walk"}});
    feed.addPost(kClub, {{"author_id", kSara}, {"body", "Count me in"}},
                 {{"reply_to", replyTo(kClub, 1, 911)}});
    QmlOnScreen shown(*w, homeAt(u"/post/%1/%2"_s.arg(room).arg(seq)), {700, 700});
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    QQuickItem* action = nullptr;
    // The action item can exist before the post is on the page. Waiting for the body as well keeps
    // the check for a hidden action from passing merely because nothing has loaded yet.
    QVERIFY(w->waitUntil([&] {
      action = itemNamed(root, u"post-page-action"_s);
      return action && itemNamed(root, u"post-body"_s);
    }));
    if (tooltip.isEmpty()) {
      QVERIFY(!action->isVisible());
      return;
    }
    QVERIFY(action->isVisible());
    QCOMPARE(action->property("tooltip").toString(), tooltip);
    QTest::mouseClick(&shown.window, Qt::LeftButton, {}, centreOf(action));
    // The channel's path carries the message to jump to, so 20 and 1 in it are the room and the
    // seq of the row.
    const QString to = goes == u"room"_s ? w->scope.read(routeFactsProvider).roomPath(kClub) : goes;
    QVERIFY2(w->waitUntil([&] { return w->router().location() == to; }),
             qPrintable(w->router().location()));
  }

  void underThePost_data()
  {
    QTest::addColumn<qint64>("room");
    QTest::addColumn<int>("comments");
    // An empty note means that the comments panel is expected in its place. With comments off the
    // number decides: none gives the note, three give the panel with the old comments still
    // readable.
    QTest::addColumn<QString>("note");
    QTest::newRow("a group's post")
        << kTeam << 0 << u"Replies to a group's post are in the group itself."_s;
    QTest::newRow("comments off, none") << kLeila << 0 << u"Comments are off for this channel"_s;
    QTest::newRow("comments off, three") << kLeila << 3 << QString();
    QTest::newRow("comments on") << kNews << 0 << QString();
  }
  void underThePost()
  {
    QFETCH(qint64, room);
    QFETCH(int, comments);
    QFETCH(QString, note);
    auto w = viewWorld(u"en"_s);
    ExploreWorld feed(w->world);
    pageRooms(feed);
    w->repo();
    feed.addPost(room, {{"author_id", kSara}, {"body", "Morning"}}, {{"comments", comments}});
    for (int i = 0; i < comments; ++i)
      feed.addComment(room, 1, {{"user_id", kSara}, {"display_name", "Sara"}, {"body", "Yes"}});
    // Closes comments for this post at the server as well, so the panel learns it from the
    // server's answer.
    if (room == kLeila)
      feed.commentsClosed.insert({room, 1});
    QmlOnScreen shown(*w, homeAt(u"/post/%1/1"_s.arg(room)), {700, 700});
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    // Waits for either of the two and then checks which one it is. Waiting for the expected one
    // alone would only time out in the wrong case and would not notice both being shown.
    QVERIFY(w->waitUntil([&] {
      return listPart(root, u"post-page-note"_s) || itemNamed(root, u"post-page-comments"_s);
    }));
    QQuickItem* shownNote = listPart(root, u"post-page-note"_s);
    QQuickItem* panel = itemNamed(root, u"post-page-comments"_s);
    QCOMPARE(shownNote != nullptr, !note.isEmpty());
    QCOMPARE(panel != nullptr, note.isEmpty());
    if (!note.isEmpty()) {
      QCOMPARE(shownNote->property("text").toString(), note);
      return;
    }
    // The panel shows what there is, and its composer follows the server.
    QVERIFY(w->waitUntil([&] {
      QQuickItem* list = itemNamed(panel, u"comments-list"_s);
      return list && list->property("count").toInt() == comments;
    }));
    // The field depends on the server's answer, so it is judged after the first load has ended.
    // Before that a hidden field would prove nothing.
    QVERIFY(w->waitUntil([&] {
      auto* model = panel->property("model").value<QObject*>();
      return model && !model->property("loading").toBool() && !model->property("first").toBool();
    }));
    QQuickItem* field = itemNamed(panel, u"comment-field"_s);
    // Two rows come this far: the news channel, where one can write, and Leila's channel with its
    // three comments, where one can read but not write.
    QCOMPARE(field && field->isVisible(), room != kLeila);
  }

  void aSentCommentRaisesTheOpenersCount()
  {
    auto w = viewWorld(u"en"_s);
    ExploreWorld feed(w->world);
    pageRooms(feed);
    w->repo();
    feed.addPost(kNews, {{"author_id", kSara}, {"body", "Morning"}}, {{"comments", 1}});
    feed.addComment(kNews, 1, {{"user_id", kSara}, {"display_name", "Sara"}, {"body", "Yes"}});
    // The object a list would have handed over when it opened the page. The test keeps its own
    // pointer to it, so it can see the count change where the opener would see it.
    const QSharedPointer<Post> post = Post::fromJson(feed.postObject(kNews, 1), kStart);
    w->scope.read(explorePostsProvider).put(post);
    QmlOnScreen shown(*w, homeAt(u"/post/20/1"_s), {700, 700});
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    QQuickItem* field = nullptr;
    QVERIFY(w->waitUntil([&] {
      field = itemNamed(root, u"comment-field"_s);
      return field && field->isVisible();
    }));
    // The send button is waited for after the text is set, since it has nothing to send before.
    field->setProperty("text", u"Me too"_s);
    QQuickItem* send = nullptr;
    QVERIFY(w->waitUntil([&] {
      send = itemNamed(root, u"send-comment"_s);
      return send && send->isVisible();
    }));
    QTest::mouseClick(&shown.window, Qt::LeftButton, {}, centreOf(send));
    // The count goes from 1 to 2 in the shared post first; the bar on the page then has to show
    // the same number.
    QVERIFY(w->waitUntil([&] { return post->comments() == 2; }));
    QVERIFY(w->waitUntil([&] {
      QQuickItem* count = listPart(root, u"post-comment-count"_s);
      return count && count->property("text").toString() == u"2"_s;
    }));
  }

  void aCountAndADeletionReachTheOpener()
  {
    auto w = viewWorld(u"en"_s);
    ExploreWorld feed(w->world);
    pageRooms(feed);
    w->repo();
    feed.addPost(kNews, {{"author_id", kSara}, {"body", "Morning"}}, {{"comments", 2}});
    const QSharedPointer<Post> post = Post::fromJson(feed.postObject(kNews, 1), kStart);
    w->scope.read(explorePostsProvider).put(post);
    // Two steps give the router a history. When the post is deleted the page goes back, and
    // without the first step there would be no Following page to return to.
    w->router().go(u"/explore/following"_s);
    w->router().go(u"/post/20/1"_s);
    QmlOnScreen shown(*w, homeAt(u"/post/20/1"_s), {700, 700});
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    QVERIFY(w->waitUntil([&] { return itemNamed(root, u"postPage"_s) != nullptr; }));
    auto* model = itemNamed(root, u"postPage"_s)->property("model").value<QObject*>();
    QVERIFY(model);
    // A new count lands in the shared post, so the bar and the list that opened the page show it.
    QMetaObject::invokeMethod(model, "setCount", Q_ARG(int, 4));
    QCOMPARE(post->comments(), 4);
    QVERIFY(w->waitUntil([&] {
      QQuickItem* count = listPart(root, u"post-comment-count"_s);
      return count && count->property("text").toString() == u"4"_s;
    }));
    // Hidden stays; deleted goes back.
    QMetaObject::invokeMethod(model, "gone", Q_ARG(QString, u"hidden"_s));
    QCOMPARE(w->router().location(), u"/post/20/1"_s);
    QMetaObject::invokeMethod(model, "gone", Q_ARG(QString, u"deleted"_s));
    QVERIFY(w->waitUntil([&] { return w->router().location() == u"/explore/following"_s; }));
  }

  void thePostPageShots_data() { pageWidths(); }
  void thePostPageShots()
  {
    QFETCH(int, width);
    QList<QImage> shots;
    for (const ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
      for (const QString& language : {u"en"_s, u"fa"_s}) {
        auto w = viewWorld(language, theme);
        ExploreWorld feed(w->world);
        pageRooms(feed, language == u"fa"_s);
        w->repo();
        const bool fa = language == u"fa"_s;
        addThread(feed, fa);
        feed.addComment(kNews, 3,
                        {{"id", 1},
                         {"user_id", kSara},
                         {"display_name", fa ? u"سارا احمدی"_s : u"Sara Ahmadi"_s},
                         {"body", fa ? u"من هم می‌آیم."_s : u"I'm coming too."_s},
                         {"likes", 2}});
        // The second comment names the first as its parent, so the sheet shows an answer under a
        // comment as well as a comment of its own.
        feed.addComment(kNews, 3,
                        {{"id", 2},
                         {"parent_id", 1},
                         {"user_id", 8},
                         {"display_name", fa ? u"کیان"_s : u"Kian"_s},
                         {"body", fa ? u"ساعت هفت؟"_s : u"At seven?"_s}});
        QmlOnScreen shown(*w, homeAt(u"/post/20/3"_s), {width, 1100});
        QQuickItem* root = shown.rootItem();
        QVERIFY(root);
        QQuickItem* list = nullptr;
        // A `jumpedTo` of 0 or more means the page has brought the reply to the top. The test may
        // scroll only after that, or the jump would undo its scrolling.
        QVERIFY(w->waitUntil([&] {
          list = pageScroller(root);
          QQuickItem* above = listPart(root, u"post-page-above"_s);
          return list && above && itemNamed(above, u"above-20/2"_s) &&
                 itemNamed(root, u"postPage"_s)->property("jumpedTo").toReal() >= 0;
        }));
        // Scrolled up a little, so the end of the thread shows above the reply.
        list->setProperty("contentY", qMax(list->property("originY").toReal(),
                                           list->property("contentY").toReal() - 120));
        QTest::mouseMove(&shown.window, QPoint(1, 1));
        QTest::qWait(300);
        shots << shown.window.grabWindow();
      }
    }
    keepSheet(shots, 2, u"post-page-%1"_s.arg(width));
  }

  void cardShots_data()
  {
    QTest::addColumn<int>("width");
    QTest::newRow("700") << 700;
    QTest::newRow("1200") << 1200;
  }
  // The nine cards are too tall for one picture, so they are taken in two halves that go to two
  // sheets.
  void cardShots()
  {
    QFETCH(int, width);
    QList<QImage> first;
    QList<QImage> second;
    for (const ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark, ThemeChoice::black}) {
      for (const QString& language : {u"en"_s, u"fa"_s}) {
        const QVariantList posts = cardPosts(language == u"fa");
        for (int half = 0; half < 2; ++half) {
          // A window of its own for each (a window's navigator host is made once).
          auto w = viewWorld(language, theme);
          serveCardMedia(w->server, language == u"fa");
          QmlOnScreen shown(*w, kCards, {width, 1300});
          QQuickItem* root = shown.rootItem();
          QVERIFY(root);
          // The first half has cards 0 to 3, the second the remaining five. Names start again at
          // card0 in each window, so "card3" is there in both and can be waited for.
          root->setProperty("posts", half == 0 ? posts.mid(0, 4) : posts.mid(4));
          QVERIFY(w->waitUntil([&] { return itemNamed(root, u"card3"_s) != nullptr; }));
          // Its pictures asked for, no tooltip where the pointer was left.
          const QString last = half == 0 ? u"/media/tall3.png"_s : u"/media/wide2.png"_s;
          QVERIFY(w->waitUntil([&] { return !w->server.requestsTo("GET", last).isEmpty(); }));
          QTest::mouseMove(&shown.window, QPoint(1, 1));
          QTest::qWait(400);
          (half == 0 ? first : second) << shown.window.grabWindow();
        }
      }
    }
    keepSheet(first, 2, u"post-cards-a-%1"_s.arg(width));
    keepSheet(second, 2, u"post-cards-b-%1"_s.arg(width));
  }

  // ---- timelines ----

  void aTagsAddressOpensItsPage_data()
  {
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << 700;
    QTest::newRow("wide") << 1200;
  }
  void aTagsAddressOpensItsPage()
  {
    QFETCH(int, width);
    auto w = viewWorld(u"en"_s);
    ExploreWorld feed(w->world);
    feed.addRoom({{"id", kNews}, {"type", "channel"}, {"name", "News"}});
    feed.addPost(kNews, {{"author_id", kSara}, {"body", "rain again #x"}});
    QmlOnScreen shown(*w, R"(
import QtQuick
import Quorel.Features.Home
HomeScreen { explore: "/tag/x" }
)",
                      {width, 700});
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    QVERIFY(w->waitUntil([&] { return itemNamed(root, u"hashtagPage"_s) != nullptr; }));
    QVERIFY(!itemNamed(root, u"placeholder:tag"_s));
    // The list holds the one post with the tag in its body. The count's text is in the header of
    // the list, so it is looked up with listPart.
    QVERIFY(w->waitUntil([&] {
      QQuickItem* list = itemNamed(root, u"postList"_s);
      return list && list->property("count").toInt() == 1;
    }));
    QVERIFY(w->waitUntil([&] {
      QQuickItem* count = listPart(root, u"hashtagCount"_s);
      return count && count->property("text").toString() == u"1 posts"_s;
    }));
  }

  // A tag's page keeps its list's place in the window: scrolled, left for another tag and
  // opened again, it stands where it was left (its later pages loaded again on the way); a new
  // window opens it at the top.
  void aTagsPageOpensAgainWhereItWasLeft_data()
  {
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << 700;
    QTest::newRow("wide") << 1200;
  }
  // Checks that the place is kept per tag and per window. It scrolls one tag past its first page,
  // visits another tag and scrolls that too, comes back, and then opens the first tag in a second
  // window.
  void aTagsPageOpensAgainWhereItWasLeft()
  {
    QFETCH(int, width);
    // Both windows get the same world: forty posts in pages of ten, each with both tags, so the
    // two tag pages hold the same rows and differ only in their place. The world is returned
    // through a pointer because it has to live as long as its window's scene.
    const auto tagWorld = [](SignedInWindow& w) {
      auto feed = std::make_unique<ExploreWorld>(w.world, ExploreWorld::Options{.pageSize = 10});
      feed->addRoom({{"id", kNews}, {"type", "channel"}, {"name", "News"}});
      for (int i = 0; i < 40; ++i)
        feed->addPost(kNews, {{"author_id", kSara}, {"body", u"line %1 #a #b"_s.arg(i)}});
      return feed;
    };
    auto w = viewWorld(u"en"_s);
    const std::unique_ptr<ExploreWorld> feed = tagWorld(*w);
    const QByteArray home = "import QtQuick\nimport Quorel.Features.Home\n"
                            "HomeScreen { explore: \"/tag/a\" }\n";
    QmlOnScreen shown(*w, home, {width, 700});
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    // The list of `tag`'s page once a page came and nothing loads.
    const auto listOf = [&](QQuickItem* in, const QString& tag) -> QQuickItem* {
      // The name of the list holds its tag, so a list still on screen from the previous tag is not
      // taken for the new one. Null is returned while the page loads, which lets waitUntil use
      // this directly.
      QQuickItem* list = itemNamed(in, u"tag-"_s + tag);
      QQuickItem* view = list ? itemNamed(list, u"postList"_s) : nullptr;
      QObject* rows =
          list ? list->property("timeline").value<QObject*>()->property("rows").value<QObject*>()
               : nullptr;
      return view && rows->property("loaded").toBool() && !rows->property("loading").toBool()
                 ? view
                 : nullptr;
    };
    // The row at the list's top edge and how far it stands above it.
    const auto placeOf = [](QQuickItem* view) {
      const qreal top = view->property("contentY").toReal();
      QQuickItem* row = nullptr;
      QMetaObject::invokeMethod(view, "itemAt", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(qreal, 10),
                                Q_ARG(qreal, top + 1));
      return row ? u"%1 %2"_s.arg(row->objectName()).arg(qRound(top - row->y())) : QString();
    };
    // The top is not simply 0: the list's origin can move, and the top margin lies before it.
    const auto atTop = [](QQuickItem* view) {
      return view->property("contentY").toReal() ==
             view->property("originY").toReal() - view->property("topMargin").toReal();
    };
    QQuickItem* view = nullptr;
    QVERIFY(w->waitUntil([&] { return (view = listOf(root, u"a"_s)) != nullptr; }));
    const QPoint middle = centreOf(view);
    // Drags with real mouse events, in ten steps 16 ms apart, so the list sees a user's movement
    // and not a property being set. A negative `dy` pulls the content up and moves on in the list.
    // It returns once the list has come to rest.
    const auto drag = [&](int dy) {
      QTest::mousePress(&shown.window, Qt::LeftButton, {}, middle);
      for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(&shown.window, middle + QPoint(0, dy * step / 10), 16);
      QTest::mouseRelease(&shown.window, Qt::LeftButton, {}, middle + QPoint(0, dy), 16);
      return w->waitUntil([&] {
        return !view->property("moving").toBool() && !view->property("flicking").toBool();
      });
    };
    // Past the second page of ten.
    const QString path = u"/api/v1/explore/hashtags/a"_s;
    // Goes on until three pages of ten are in. How far a drag carries depends on the flick, so the
    // loop counts rows and not drags; the limit of 40 keeps a list that stopped loading from
    // hanging the test.
    for (int tries = 0; tries < 40 && view->property("count").toInt() < 30; ++tries)
      QVERIFY(drag(-250));
    QVERIFY(drag(-120));
    // The last drag may have asked for another page. The place is read after that has settled, and
    // the list has to be the same one.
    QVERIFY(w->waitUntil([&] { return listOf(root, u"a"_s) == view; }));
    const QString left = placeOf(view);
    QVERIFY(!left.isEmpty());
    // A row past the first page: going back there takes the pages up to it again.
    int topIndex = -1;
    // Row 10 is the first of the second page. If the top row were earlier, the first page alone
    // would bring it back and the test would not show that later pages are loaded for it.
    QMetaObject::invokeMethod(view, "indexAt", Q_RETURN_ARG(int, topIndex), Q_ARG(qreal, 10),
                              Q_ARG(qreal, view->property("contentY").toReal() + 1));
    QVERIFY2(topIndex >= 10, qPrintable(left));
    const qsizetype pagesBefore = w->server.requestsTo("GET", path).size();
    QVERIFY(pagesBefore >= 3);

    // Another tag's page starts at its own top.
    root->setProperty("explore", u"/tag/b"_s);
    QVERIFY(w->waitUntil([&] { return (view = listOf(root, u"b"_s)) != nullptr; }));
    // The first tag's list is really gone, so finding the place again later cannot come from an
    // item that was kept.
    QVERIFY(!itemNamed(root, u"tag-a"_s));
    QVERIFY(atTop(view));
    // Moves the second tag's list as well, so a place shared between tags would show up as a wrong
    // place on the way back.
    QVERIFY(drag(-250));
    QVERIFY(!atTop(view));

    // Back to the first tag: its pages come again and the list stands where it was left.
    root->setProperty("explore", u"/tag/a"_s);
    QVERIFY(w->waitUntil([&] { return (view = listOf(root, u"a"_s)) != nullptr; }));
    QVERIFY2(w->waitUntil([&] { return placeOf(view) == left; }),
             qPrintable(placeOf(view) + u" for "_s + left));
    // The row that was at the top has an index of 10 or more, so at least two pages of ten have to
    // be fetched again before the list can stand there.
    QVERIFY(w->server.requestsTo("GET", path).size() >= pagesBefore + 2);

    // A new window of its own shows the same tag from the top.
    auto other = viewWorld(u"en"_s);
    const std::unique_ptr<ExploreWorld> otherFeed = tagWorld(*other);
    QmlOnScreen again(*other, home, {width, 700});
    QVERIFY(again.rootItem());
    QQuickItem* fresh = nullptr;
    QVERIFY(
        other->waitUntil([&] { return (fresh = listOf(again.rootItem(), u"a"_s)) != nullptr; }));
    // Gives a late move to a remembered place time to happen before the top is checked.
    QTest::qWait(100);
    QVERIFY(atTop(fresh));
  }

  // The page bar's refresh button stands on the title's line.
  void theRefreshButtonSitsOnTheTitlesLine_data()
  {
    // The page is given as QML text and joined to the imports, so both kinds of page bar go
    // through one test. The title is what the heading shows: the tag page adds the "#" by itself.
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("title");
    QTest::newRow("hashtag") << QByteArray("HashtagPage { tag: \"x\" }") << u"#x"_s;
    QTest::newRow("following") << QByteArray("FollowingPage { title: \"Following\" }")
                               << u"Following"_s;
  }
  void theRefreshButtonSitsOnTheTitlesLine()
  {
    QFETCH(QByteArray, page);
    QFETCH(QString, title);
    auto w = viewWorld(u"en"_s);
    QmlOnScreen shown(*w, "import QtQuick\nimport Quorel.Features.Feed\n" + page, {700, 500});
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    QQuickItem* button = itemNamed(root, u"posts-refresh"_s);
    QVERIFY(button);
    QQuickItem* heading = nullptr;
    // The heading has no name of its own, so it is found by its text. The class name is compared
    // by its beginning, because a type extended in QML carries a suffix after the base class's
    // name. If several items match, the last one counts.
    for (QQuickItem* item : root->findChildren<QQuickItem*>()) {
      if (item->property("text").toString().contains(title) &&
          QString::fromUtf8(item->metaObject()->className()).startsWith(u"QQuickText"_s))
        heading = item;
    }
    QVERIFY(heading);
    // Compares the vertical middles in the scene, since the two have different heights and
    // parents.
    const auto middleOf = [](QQuickItem* item) {
      return item->mapToScene(QPointF(0, item->height() / 2)).y();
    };
    QCOMPARE(middleOf(button), middleOf(heading));
  }

  void theWidePaneShowsFollowing()
  {
    auto w = viewWorld(u"en"_s);
    ExploreWorld feed(w->world);
    feed.addRoom({{"id", kNews}, {"type", "channel"}, {"name", "News"}, {"personal_of", kSara}},
                 true);
    feed.addPost(kNews, {{"author_id", kSara}, {"body", "followed"}});
    // At 1200 px the home screen has two panes side by side. The address has to fill both: the
    // explore menu in the list column and the timeline in the detail pane.
    QmlOnScreen shown(*w, R"(
import QtQuick
import Quorel.Features.Home
HomeScreen { explore: "/explore/following" }
)",
                      {1200, 700});
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    QVERIFY(w->waitUntil([&] { return itemNamed(root, u"exploreMainPane"_s) != nullptr; }));
    // The list column holds the explore menu; the detail pane the Following timeline.
    QVERIFY(itemNamed(root, u"exploreMenu"_s));
    QVERIFY(w->waitUntil([&] { return itemNamed(root, u"following"_s) != nullptr; }));
    // A placeholder may still exist behind the timeline, so what counts is that none of them is
    // visible.
    for (QQuickItem* item : itemsNamed(root, u"placeholder:following"_s))
      QVERIFY(!item->isVisible());
    QVERIFY(w->waitUntil([&] {
      QQuickItem* list = itemNamed(root, u"postList"_s);
      return list && list->property("count").toInt() == 1;
    }));
  }

  // The button, the refresher and the list are joined as on a real page: the button acts on
  // ListRefresh, and the list follows it. The test has to show the order of two things, the scroll
  // to the top first and the indicator after it.
  void refreshScrollsToTheTopThenReloads()
  {
    auto w = viewWorld(u"en"_s);
    ExploreWorld feed(w->world, {.pageSize = 30});
    feed.addRoom({{"id", kNews}, {"type", "channel"}, {"name", "News"}});
    for (int i = 0; i < 30; ++i)
      feed.addPost(kNews, {{"author_id", kSara}, {"body", u"line %1 #x"_s.arg(i)}});
    QmlOnScreen shown(*w, R"(
import QtQuick
import Quorel.Features.Feed
Item {
    property alias list: list
    ListRefresh { id: refresher }
    RefreshButton { id: button; objectName: "button"; refresh: refresher }
    PostList { id: list; y: 48; width: parent.width; height: parent.height - 48
               feed: "tag"; tag: "x"; refresh: refresher }
}
)",
                      {700, 600});
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    auto* view = qobject_cast<QQuickItem*>(itemNamed(root, u"postList"_s));
    QVERIFY(view);
    QVERIFY(w->waitUntil([&] { return view->property("count").toInt() == 30; }));
    // The second number is the list's positioning mode, 0 for Beginning: row 20 is put at the top
    // edge. The check below makes sure the list really is more than 100 px away from its top
    // before the button is tapped.
    QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, 20), Q_ARG(int, 0));
    const qreal top = view->property("originY").toReal() - view->property("topMargin").toReal();
    QVERIFY(view->property("contentY").toReal() > top + 100);
    // Counted after the first load, so a later request for the same path can be told from it.
    const int pages = int(w->server.requestsTo("GET", u"/api/v1/explore/hashtags/x"_s).size());
    QObject* list = root->property("list").value<QObject*>();
    // The indicator shows once the list is at its top, not before.
    qreal atIndicator = -1;
    // Connected by name, because `refreshing` is declared in QML and has no C++ signal to point
    // to.
    connect(list, SIGNAL(refreshingChanged()), this, SLOT(noteRefreshing()));
    // Notes where the list stands at the very moment the indicator turns on. Reading contentY
    // after a wait would be too late, since the list could have reached its top in the meantime.
    // Later changes do not overwrite the first reading.
    refreshingAt = [&] {
      if (list->property("refreshing").toBool() && atIndicator < 0)
        atIndicator = view->property("contentY").toReal();
    };
    QTest::mouseClick(&shown.window, Qt::LeftButton, {}, centreOf(itemNamed(root, u"button"_s)));
    QVERIFY(
        w->waitUntil([&] { return atIndicator >= 0 || list->property("refreshing").toBool(); }));
    // The callback uses variables of this test, so it is taken away once the reading is made; the
    // change back to "not refreshing" then calls nothing.
    refreshingAt = {};
    QCOMPARE(atIndicator, top);
    // Both have to hold: a further request was made, and the indicator has gone out again.
    QVERIFY(w->waitUntil([&] {
      return w->server.requestsTo("GET", u"/api/v1/explore/hashtags/x"_s).size() > pages &&
             !list->property("refreshing").toBool();
    }));
  }

  void aScrollNearTheEndAsksForTheNextPageOnce()
  {
    // Declared before the window, so it outlives the server, whose held route refers to it until
    // the end of the test.
    bool release = false;
    auto w = viewWorld(u"en"_s);
    ExploreWorld feed(w->world, {.pageSize = 25});
    feed.addRoom({{"id", kNews}, {"type", "channel"}, {"name", "News"}});
    for (int i = 0; i < 40; ++i)
      feed.addPost(kNews, {{"author_id", kSara}, {"body", u"line %1 #x"_s.arg(i)}});
    QmlOnScreen shown(*w, R"(
import QtQuick
import Quorel.Features.Feed
PostList { feed: "tag"; tag: "x" }
)",
                      {700, 600});
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    auto* view = itemNamed(root, u"postList"_s);
    QVERIFY(view);
    auto* rows = root->property("timeline").value<QObject*>()->property("rows").value<QObject*>();
    // The first page holds 25 of the 40 posts. The test goes on only when loading has ended, so
    // that a request seen later is for the next page.
    QVERIFY(w->waitUntil([&] {
      return view->property("count").toInt() == 25 && !rows->property("loading").toBool();
    }));
    const QString path = u"/api/v1/explore/hashtags/x"_s;
    QCOMPARE(w->server.requestsTo("GET", path).size(), 1);
    // The two distances decide when more is asked for: how far the list has been scrolled, and how
    // far it can be. With a content of 5,000 px in a 600 px view the extent is 4,400, and the next
    // page is due once the offset comes within kLoadMoreBefore of it.
    const auto offset = [&] {
      return view->property("contentY").toReal() - view->property("originY").toReal();
    };
    const auto extent = [&] { return view->property("contentHeight").toReal() - view->height(); };
    // At the top the end is far off: nothing more is asked for yet.
    QVERIFY2(extent() > kLoadMoreBefore + 200, qPrintable(QString::number(extent())));
    // The next page waits at the server until released.
    w->server.route("GET", path, [&release](const TestRequest&) {
      // The held answer has no items and no cursor for a further page. When it is let go the list
      // has to count itself as complete and keep its 25 rows.
      return TestResponse::json(200, QJsonObject{{"items", QJsonArray{}}, {"uses", 40}})
          .heldUntil([&release] { return release; });
    });
    const QPoint middle = centreOf(view);
    const auto drag = [&](int dy) {
      QTest::mousePress(&shown.window, Qt::LeftButton, {}, middle);
      for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(&shown.window, middle + QPoint(0, dy * step / 10), 16);
      QTest::mouseRelease(&shown.window, Qt::LeftButton, {}, middle + QPoint(0, dy), 16);
      return w->waitUntil([&] {
        return !view->property("moving").toBool() && !view->property("flicking").toBool();
      });
    };
    // Before each drag the number of requests has to be 1 still: as long as the end is farther off
    // than kLoadMoreBefore, nothing may be asked for. The loop ends when the offset crosses that
    // line.
    for (int tries = 0; tries < 40 && offset() <= extent() - kLoadMoreBefore; ++tries) {
      QCOMPARE(w->server.requestsTo("GET", path).size(), 1);
      QVERIFY(drag(-250));
    }
    QVERIFY(offset() > extent() - kLoadMoreBefore);
    QVERIFY(w->waitUntil([&] { return w->server.requestsTo("GET", path).size() >= 2; }));
    // The cursor 25 continues after the first page's 25 rows, which tells this request from a
    // repeat of the first page.
    QCOMPARE(w->server.requestsTo("GET", path).at(1).query.queryItemValue(u"cursor"_s), u"25"_s);
    QVERIFY(rows->property("loading").toBool());
    // More scrolling near the end while the page loads asks for nothing more.
    QVERIFY(drag(150));
    QVERIFY(drag(-300));
    QCOMPARE(w->server.requestsTo("GET", path).size(), 2);
    release = true;
    QVERIFY(w->waitUntil([&] { return !rows->property("loading").toBool(); }));
    QVERIFY(rows->property("done").toBool());
    QCOMPARE(view->property("count").toInt(), 25);
    // Once the list is done, another drag at the end must not start a request either.
    QVERIFY(drag(-300));
    QCOMPARE(w->server.requestsTo("GET", path).size(), 2);
  }

  void aReloadKeepsTheCardsThatStay()
  {
    auto w = viewWorld(u"en"_s);
    ExploreWorld feed(w->world);
    feed.addRoom({{"id", kNews}, {"type", "channel"}, {"name", "News"}});
    QList<qint64> seqs;
    for (int i = 0; i < 4; ++i)
      seqs << feed.addPost(kNews, {{"author_id", kSara}, {"body", u"post %1 #x"_s.arg(i)}})
                  .value("seq")
                  .toInteger();
    QmlOnScreen shown(*w, R"(
import QtQuick
import Quorel.Features.Feed
PostList { feed: "tag"; tag: "x" }
)",
                      {700, 900});
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    auto* view = itemNamed(root, u"postList"_s);
    QVERIFY(view);
    QVERIFY(w->waitUntil([&] { return view->property("count").toInt() == 4; }));
    // Returns a row only when exactly one has the name. During a reload the old and the new item
    // for a post could exist together, and that counts as not there yet.
    const auto rowOf = [&](qint64 seq) {
      const QList<QQuickItem*> found = itemsNamed(root, u"postRow:%1/%2-0"_s.arg(kNews).arg(seq));
      return found.size() == 1 ? found.first() : nullptr;
    };
    QVERIFY(w->waitUntil([&] {
      return std::all_of(seqs.cbegin(), seqs.cend(), [&](qint64 seq) { return rowOf(seq); });
    }));
    // The pointers turn null when their item is destroyed. A plain pointer could match a new item
    // that happens to get the old one's address, and the test would pass although the card had
    // been rebuilt.
    QHash<qint64, QPointer<QQuickItem>> before;
    for (const qint64 seq : std::as_const(seqs))
      before.insert(seq, rowOf(seq));
    // A new post comes first and one in the middle is gone.
    const qint64 added = feed.addPost(kNews, {{"author_id", kSara}, {"body", "a new one #x"}})
                             .value("seq")
                             .toInteger();
    // One post is added and one taken away, so the count is 4 before and after; the rows
    // themselves have to show the change.
    feed.removePost(kNews, seqs.at(1));
    QMetaObject::invokeMethod(root, "pull");
    QVERIFY(w->waitUntil([&] { return rowOf(added) != nullptr && !rowOf(seqs.at(1)); }));
    QVERIFY(w->waitUntil([&] { return !root->property("refreshing").toBool(); }));
    QCOMPARE(view->property("count").toInt(), 4);
    // The three posts that stay must be drawn by the same items as before. The new post moves the
    // first of them to a later index, so keeping a card means following the post and not the
    // position.
    for (const qint64 seq : {seqs.at(0), seqs.at(2), seqs.at(3)}) {
      QVERIFY2(before.value(seq), qPrintable(QString::number(seq)));
      QCOMPARE(rowOf(seq), before.value(seq).data());
    }
    QCOMPARE(rowOf(added)->property("index").toInt(), 0);
  }

  void aViewInsertedAfterItsPosition()
  {
    auto w = viewWorld(u"en"_s);
    ExploreWorld feed(w->world);
    feed.addRoom({{"id", kNews}, {"type", "channel"}, {"name", "News"}});
    QList<qint64> seqs;
    for (int i = 0; i < 10; ++i)
      seqs << feed.addPost(kNews, {{"author_id", kSara}, {"body", u"post %1 #x"_s.arg(i)}})
                  .value("seq")
                  .toInteger();
    QmlOnScreen shown(*w, R"(
import QtQuick
import Quorel.Features.Feed
PostList {
    feed: "tag"; tag: "x"
    insertsAfter: ({7: inserted})
    Component { id: inserted; Rectangle { objectName: "inserted"; height: 60; color: "teal" } }
}
)",
                      {700, 900});
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    auto* view = itemNamed(root, u"postList"_s);
    QVERIFY(view);
    QVERIFY(w->waitUntil([&] { return view->property("count").toInt() == 10; }));
    // Mode 2 is End: row 7 is brought to the bottom edge of the view. The next row lies just
    // below, so the wait that follows also covers its being built.
    QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, 7), Q_ARG(int, 2));
    // Newest first: the card at position 7 is the third post made, the next one the second.
    const auto rowOf = [&](qint64 seq) {
      // With ten posts shown newest first, position 7 is seqs.at(2) and position 8 is seqs.at(1),
      // as position 0 is seqs.at(9).
      return listPart(root, u"postRow:%1/%2-0"_s.arg(kNews).arg(seq));
    };
    QVERIFY(w->waitUntil([&] {
      return rowOf(seqs.at(2)) && rowOf(seqs.at(1)) && itemsNamed(root, u"inserted"_s).size() == 1;
    }));
    QQuickItem* seventh = rowOf(seqs.at(2));
    QQuickItem* next = rowOf(seqs.at(1));
    QQuickItem* insert = itemsNamed(root, u"inserted"_s).first();
    QCOMPARE(seventh->property("index").toInt(), 7);
    QVERIFY(seventh->isAncestorOf(insert));
    QVERIFY(insert->isVisible());
    const qreal insertTop = insert->mapToItem(view, QPointF(0, 0)).y();
    // The inserted view is part of the row, so the row's height includes its 60 px. For a row at
    // 100 with a height of 260 the card ends at 300, the view fills 300 to 360 and the next row
    // starts at 360.
    const qreal cardBottom = seventh->mapToItem(view, QPointF(0, 0)).y() + seventh->height() - 60;
    QCOMPARE(insertTop, cardBottom);
    QCOMPARE(next->mapToItem(view, QPointF(0, 0)).y(), insertTop + 60);
    // The other rows hold no view of their own.
    for (QQuickItem* loader : itemsNamed(root, u"insertAfter:6"_s))
      QVERIFY(!loader->property("active").toBool());
  }

  void theTimelineShots_data()
  {
    QTest::addColumn<int>("width");
    QTest::newRow("700") << 700;
    QTest::newRow("1200") << 1200;
  }
  void theTimelineShots()
  {
    QFETCH(int, width);
    QList<QImage> lists;
    QList<QImage> empties;
    for (const ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark, ThemeChoice::black}) {
      for (const QString& language : {u"en"_s, u"fa"_s}) {
        auto w = viewWorld(language, theme);
        // Four posts in pages of three: the first page is full, and the second is the one that
        // fails.
        ExploreWorld feed(w->world, {.pageSize = 3});
        // The second page fails: Retry below the rows.
        feed.failPage(u"3"_s);
        feed.addRoom(
            {{"id", kNews}, {"type", "channel"}, {"name", "Daily news"}, {"personal_of", kSara}},
            true);
        feed.addRoom({{"id", kClub}, {"type", "community"}, {"name", "Photo club"}}, true);
        // Posts alternate between the two rooms, beginning with the channel, so the list shows
        // both kinds of header.
        for (int i = 0; i < 4; ++i)
          feed.addPost(i % 2 ? kClub : kNews, {{"author_id", kSara},
                                               {"author_name", "Sara Ahmadi"},
                                               {"body", u"Post %1 of the day #walk"_s.arg(i + 1)}});
        w->repo();
        QmlOnScreen shown(*w, R"(
import QtQuick
import Quorel.Ui
import Quorel.Features.Feed
Rectangle {
    property alias list: list
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true
    PostList { id: list; anchors.fill: parent; feed: "following"; acceptsNew: true }
}
)",
                          {width, 900});
        QQuickItem* root = shown.rootItem();
        QVERIFY(root);
        auto* view = qobject_cast<QQuickItem*>(itemNamed(root, u"postList"_s));
        QVERIFY(w->waitUntil([&] { return view->property("count").toInt() == 3; }));
        QObject* list = root->property("list").value<QObject*>();
        auto* timeline = list->property("timeline").value<QObject*>();
        auto* rows = timeline->property("rows").value<QObject*>();
        // Scrolling may have asked for it already; else Load more now.
        QVERIFY(w->waitUntil([&] { return !rows->property("loading").toBool(); }));
        if (rows->property("footer").toString() != u"retry"_s)
          QMetaObject::invokeMethod(rows, "retry");
        QVERIFY2(w->waitUntil([&] { return rows->property("footer").toString() == u"retry"_s; }),
                 qPrintable(rows->property("footer").toString()));
        QVERIFY(listPart(root, u"posts-retry"_s));
        // Two new posts of two rooms, and a third of the first: two avatars and "3" (the
        // realtime path is tst_feed's; this window's clock is fixed).
        ChatRepository* repo = w->repo();
        // The seqs 10 to 12 are not among the posts in the list, so they count as new. The avatars
        // go by room and the number by post, hence two of the one and three of the other. The
        // Persian label has to write the number in Persian digits.
        emit repo->feedPost(FeedPost{kNews, 10, u"Daily news"_s, {}});
        emit repo->feedPost(FeedPost{kClub, 11, u"Photo club"_s, {}});
        emit repo->feedPost(FeedPost{kNews, 12, u"Daily news"_s, {}});
        QVERIFY(w->waitUntil([&] { return rows->property("freshCount").toInt() == 3; }));
        QVERIFY(w->waitUntil([&] {
          QQuickItem* label = itemNamed(root, u"posts-new-label"_s);
          return label && label->property("text").toString() ==
                              (language == u"fa"_s ? u"۳ پست تازه"_s : u"3 new posts"_s);
        }));
        // The end of the list is brought into view, since the Retry below the rows is what the
        // picture has to show together with the label for new posts.
        QMetaObject::invokeMethod(view, "positionViewAtEnd");
        QTest::mouseMove(&shown.window, QPoint(1, 1));
        QTest::qWait(400);
        lists << shown.window.grabWindow();

        // A second scene on the same window, after the first picture is taken: the page of a tag
        // that no post carries, for the sheet of empty pages.
        QmlOnScreen page(*w, R"(
import QtQuick
import Quorel.Ui
import Quorel.Features.Feed
Item {
    LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true
    HashtagPage { anchors.fill: parent; tag: "nothing" }
}
)",
                         {width, 500});
        QVERIFY(page.rootItem());
        QVERIFY(
            w->waitUntil([&] { return listPart(page.rootItem(), u"hashtagEmpty"_s) != nullptr; }));
        QTest::qWait(300);
        empties << page.window.grabWindow();
      }
    }
    keepSheet(lists, 2, u"post-list-%1"_s.arg(width));
    keepSheet(empties, 2, u"hashtag-empty-%1"_s.arg(width));
  }
};

// The class with Q_OBJECT is defined in this .cpp, so the file moc makes for it has to be included
// here, after the class and outside the unnamed namespace.
QUOREL_VIEW_TEST_MAIN(TestPostViews)
#include "tst_post_views.moc"
