#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>
#include <memory>

namespace quorel::test {

class LockBook;
class TestServer;
struct DemoSessions;
struct TestRequest;
struct TestResponse;

// The server side of an installed demo workspace, for tests that change it under a client.
class DemoWorkspace
{
public:
  DemoWorkspace(TestServer& server, std::shared_ptr<DemoSessions> sessions);

  // The access tokens issued so far are refused from now on (HTTP 401, websocket closed with
  // 4401); their refresh tokens still get new ones.
  void expireAccessTokens();
  // As after a restart of a server that keeps its sessions in memory: every token issued so
  // far, access and refresh, is unknown, and the connected websockets go away.
  void restart();
  // Takes a session a test made up as issued by this server: its access token is accepted
  // (HTTP and websocket) and its refresh token renewed.
  void acceptTokens(const QByteArray& accessToken, const QByteArray& refreshToken);
  // Whether a request carries an access token this server issued and still takes.
  std::function<bool(const TestRequest&)> authorizer() const;

private:
  QPointer<TestServer> server_;
  std::shared_ptr<DemoSessions> sessions_;
};

// Seeds `server` with a small demo workspace, enough to sign in and look around:
//   GET  /api/v1/server-info, /api/v1/server/info
//   GET  /api/v1/auth/countries
//   POST /api/v1/auth/login          {"username":"demo","password":demoPassword()}
//   POST /api/v1/auth/otp, /auth/otp/sms {"phone"}: the code is demoCode() (also the reply's
//        dev_code: this server sends no SMS)
//   POST /api/v1/auth/otp/verify     {"phone","code":demoCode()}
//   POST /api/v1/auth/refresh        {"refresh_token"}: a new pair, the old one is spent
//   POST /api/v1/auth/logout         (Bearer token)
//   PUT  /api/v1/me/push-token       (Bearer token)
//   GET  /api/v1/me                  (Bearer token from login)
//   GET  /api/v1/promos              (Bearer token): a sponsored channel in the chats list
//   the chat routes of ChatWorld (Bearer token): the saved room, Sara's chat and the team
//   room (with a pinned message, a mention, a file, a starred message and its members), and
//   for the chat page a group with 120 unread messages (20), a bot's chat (21), a read-only
//   channel (22) and group (23), a blocked person's chat (24), a community (25) and a
//   person's channel (26), the bubble showcase (27, see installBubbleShowcase) and its channel
//   with comments (28), two rooms shared with another organisation (40 and 41, see
//   installDemoFederation), the banners' rooms (42 to 45, see installDemoBanners), the
//   header's rooms (46 to 49, see installHeaderRooms), a room of served media (50, see
//   installDemoMedia), the room of files (52, see installDemoFiles), a bot's buttons (53, see
//   installBotButtons), the cards' room (54, see installDemoCards), the room of reactions (55,
//   see installDemoReactions), link previews (56, see installDemoLinks), a locked room (58,
//   see installDemoLocks), two secret chats (59 and 60, see installDemoSecretChats), the
//   media viewer's room (61, see installDemoViewer), the composer's bots (64 to 66, see
//   installDemoComposer), the poll and place rooms (67 and 68, see installDemoPlaces), the
//   info pages' rooms (70 to 74, see installDemoInfo), the rooms the user manages (75 to 77,
//   see installDemoRoomEdit), the room menu's rooms (78 to 80, see installDemoMenuRooms), the
//   group of 600 members with the call history (81, see installDemoPeople) and the rooms
//   global search finds (84 to 90, see installDemoSearch), the archived rooms and the chat of a
//   bot with a menu app (95 to 99, see installDemoArchive);
//   history, events, read
//   marks, settings, presence
//   GET  /api/v1/resolve/<name>, /api/v1/pages/<name>: "sara_rad", "kian_moradi" (takes no
//        messages), "shopbot" (a bot with a main app and the app "store", GET /users/4) and
//        "teamroom"; POST /api/v1/rooms/dm: Sara's chat, the bot's (room 4, made when first
//        opened), Kian refuses (403)
//   GET  /api/v1/invites/<key>, POST .../join: "TEAMinvite1" (the team room, a member already),
//        "BOOKclub22" (the book club, room 5, joined through the link) and the active invite key
//        of any room of the user (a member already; "ORCHARDcrew75" at first)
//   the upload routes of UploadWorld (files sent with messages) and its GET /api/v1/me/usage
//   (700 MiB of 5 GiB used, files up to 2 GiB, 12 of 500 rooms made)
//   the story feed, the administrators' lists and promotions (see installDemoSocial; the demo
//   user is an administrator)
//   the social feed: two personal channels and a community with their posts (110 to 112, see
//   installDemoFeed)
//   POST /api/v1/rooms/<id>/call, .../ping, .../end: calls whose media server refuses them
//   (see installDemoCalls)
//   websocket /rt: {"t":"auth"} with an issued token gets "ready", pings get "pong", any
//   other token closes the socket with 4401; a few seconds after the first client is online,
//   a typing notice and two live messages, and Mina (room 46) types and then goes offline.
// Routes added later by a test take precedence over these.
DemoWorkspace installDemoWorkspace(TestServer& server);

class ChatWorld;
class RoomAdminWorld;

// The rooms the demo user (`world`'s) manages: a group it owns with an active invite link
// "ORCHARDcrew75" (75), a channel it administers with its link off (76) and a public community
// it owns, "tehran_runners" with the topic "sports" (77). Editing, pictures, new invite keys and
// topics are served by a RoomAdminWorld (the IDs "admin", "quorel" and "support" are reserved,
// "teamroom", "sara_rad" and "design_notes" taken); the invite routes are left to the caller.
RoomAdminWorld* installDemoRoomEdit(ChatWorld& world,
                                    std::function<bool(const TestRequest&)> authorized);
class PublicWorld;

// Public rooms to preview (91, a channel; 92, a group with runs and replies; 93, a community)
// by Parisa (56) and Daniel (57), the account's personal channel (94, made by POST
// /me/channel), starred messages of rooms 2 and 3 and the taken handles "sara_rad" and
// "tehran_tech" (see PublicWorld). The world owns what it returns.
PublicWorld* installDemoPreview(ChatWorld& world);

// Polls and places (rooms 67 and 68): GET /api/v1/polls/<id>, PUT .../vote, POST .../close and
// POST /api/v1/rooms/<id>/polls, with a "poll" frame after every change; room 67 holds Sara's
// lunch poll, on which Nima (39) votes five seconds after it is first read, and the demo user's
// anonymous poll of several answers whose results show after voting; room 68 holds two places.
void installDemoPlaces(ChatWorld& world, qint64 myId);

// Map tiles: GET /api/v1/tiles/<z>/<x>/<y>.png draws the tile (a checker of land colours with
// its "z/x/y" written on it) as PNG; a query such as ?try=2 does not change it. With
// `failures`, tile (z, x, y) answers 503 to its first failures(z, x, y) requests (counted per
// address, so "?try=1" is the same tile). Tiles outside the world are 404.
void installMapTiles(TestServer& server, std::function<int(int, int, int)> failures = {});

// A group (`roomId`) with one message of every kind a bubble draws, by Sara (2), Kian (3) and
// the user (`myId`): runs, replies (one to a deleted message), a forward, an inline bot's
// message, a sticker, a poll, a place, an album, files, a game, a contact, a link, a quoted post, a
// story answer, an application's message, a deleted and a sealed one, a bot's buttons, big
// emoji, reactions, an edited, pinned and starred message, Persian text and a mention; and a
// channel (`roomId` + 1) with comments under its posts. The sticker and the album's pictures
// are served by the world's server under /media/showcase/.
void installBubbleShowcase(ChatWorld& world, qint64 roomId, qint64 myId);

// Rooms shared with another organisation's server: a group (40) shared with "Parsian Bank"
// (online) and "Tehran Office" (cannot be reached), and a direct chat (41) with Arash of
// chat.parsian.example, who wrote first and waits to be accepted or blocked. Accepting or
// blocking changes what the next read of the room's federation state answers.
void installDemoFederation(ChatWorld& world);
// Rooms for the header bar: a person's chat (46) with Mina (30, online), a room bridged from
// "telegram" (47), a read-only channel the user (`myId`) reads (48), and a secret chat the user
// offered Omid (31, room 49, pending). With `live`, Mina types a few seconds after the first
// client is online and then goes offline.
void installHeaderRooms(ChatWorld& world, qint64 myId, bool live = true);
// The attachment menu's bots: "Shop helper" (33, an SVG menu icon, for people and groups, in
// the menu) and "Poll maker" (34, no icon, for groups, channels and its own chat, not in it),
// served by GET /attach-menu and GET and PUT /attach-menu/<bot>.
void installDemoAttachMenu(ChatWorld& world, TestServer& server);
// A landscape picture of the demo: a sky from `top` to `horizon`, ground below it and a sun at
// `sunX` of the width (colours 0xRRGGBB), drawn pixel by pixel (no fonts needed).
struct DemoScene
{
  int width;
  int height;
  quint32 top;
  quint32 horizon;
  quint32 ground;
  double sunX;
};
// The scene encoded as "JPEG" or "PNG".
QByteArray demoSceneBytes(const DemoScene& scene, const char* format);
// The scene drawn 24 pixels long, as an attachment's "data:image/jpeg;base64," preview.
QString demoScenePreview(const DemoScene& scene);

// A group (50) whose messages carry media that `server` serves under /media/demo/: single
// pictures (plain, wide, tall), a video, albums of 3 and of 7 (one of them a video), two voice
// notes and a music file in a row, a story answer by the user (`myId`) and a PDF.
void installDemoMedia(ChatWorld& world, TestServer& server, qint64 myId);

// The media viewer's room (61, "Viewer"): a panorama, a tall picture, an SVG picture (which the
// viewer leaves out of its pages), plain pictures and two videos (H.264/AAC in MP4 and VP9/Opus
// in WebM, made by ffmpeg at the first request when the machine has it; files served with
// Range, as a file server does).
void installDemoViewer(ChatWorld& world, TestServer& server, qint64 myId);
// The rooms of the chat page's banners (42 to 45): a call in progress, a person with a channel,
// two pins, a channel to mute.
void installDemoBanners(ChatWorld& world);
// A bot's chat (53) with the "Gift shop" bot (32, a display name that is no handle): a message
// with a button of every kind and a bill of 50000 toman to pay; the bot answers every press
// over the realtime link.
void installBotButtons(ChatWorld& world);

// The room of files (52, "Files"): a PDF, a zip archive, a spreadsheet, a document with a
// Persian name, a large backup served slowly (256 KiB every 100 ms) and a log served without
// a length, each under /media/files/<name> without a token, answering Range requests.
void installDemoFiles(ChatWorld& world);
// The bytes of `body` as a reply to `r`: from the offset of a Range request ("bytes=N-") as a
// 206, 416 past the end, else the whole body as a 200.
TestResponse rangedReply(const TestRequest& r, const QByteArray& body, const QByteArray& mime);
// The cards in place of a message's text (room 54): a game with a picture (served at
// /media/games/snake.png) and scores at places 1, 2 and 5, a game without a picture, contacts
// whose number belongs to Mina (30, installHeaderRooms gives her the number), to nobody, a
// number alone, and a contact the user (`myId`) shared.
void installDemoCards(ChatWorld& world, qint64 myId);
// A locked group (58, "Family", code 2580) with two messages; its locks (lock_book.h) tell the
// client to wait 30 seconds after 5 wrong codes. The book is the world's.
LockBook* installDemoLocks(ChatWorld& world);

// The room of reactions (55): the user's message with 120 reactions over four emoji (the list
// of who reacted served in pages), messages with lists of who saw them.
void installDemoReactions(ChatWorld& world, qint64 myId);

// Previews of web links (room 56, "Link previews"): messages by Sara (2), Kian (3) and the user
// (`myId`) whose meta carries a `link` with a picture served at /media/links/<name>.png: big
// (1200 x 630, 1200 x 400, 360 x 300), small (200 x 200, 300 x 300), none, one that is missing,
// and one in Persian.
void installDemoLinks(ChatWorld& world, qint64 myId);

// Secret chats of the user (`myId`): Omid (31) offers one (59, pending; opening it accepts
// it), and one with Kian (3, room 60) is active on another of the user's devices, with a timer
// of an hour.
void installDemoSecretChats(ChatWorld& world, qint64 myId);

// The composer's aids (rooms 64 to 66, bots 35 to 38): a bot with a reply keyboard and
// commands (64, "Pizza corner"), a group where the inline bots @picbot (a grid of pictures, two
// missing) and @newsbot (a list of 60 in pages of 20) are asked (65; any other name is no bot),
// and the empty chat of a bot with a bio and a description picture (66, "City guide"); the
// sticker packs are installDemoStickers'.
void installDemoComposer(ChatWorld& world, TestServer& server, qint64 myId);

// Global search (rooms 84 to 90, users 52 to 55): stored public channels and groups in both
// languages (84, "Quorel news"; 85, a Persian book club; 87, Persian news; 88, "Hiking club")
// and a bot's chat (86, "Quiz bot"), each with a message; the directory (GET /search/global,
// GET and POST /directory/rooms/<id>[/join]) lists them with a channel (89, "Quorel tips") and
// a group (90) to join, people (53, 54) and bots (52, started; 55, not).
void installDemoSearch(ChatWorld& world);
// The rooms of the room menu and the peek, none synced on a new device: a busy group (78), a
// muted group (79) and the chat of a protected bot (80, listed by GET
// /bots/protected).
void installDemoMenuRooms(ChatWorld& world, TestServer& server, qint64 myId);
// The members page's big group and the calls list (demo_people.cpp): room 81, a group the user
// (`myId`) owns with 600 more members (users 1000 to 1599, ten admins, some bots, two who keep
// others from adding them), and a call history of every kind, bad members included.
void installDemoPeople(ChatWorld& world, qint64 myId);

// The archived rooms (95 to 98: a muted group, a channel, Nima's chat and a Persian group) and
// the chat of a bot whose menu button opens a web app (99, "Ticket bot", user 99; GET
// /bots/99/menu-button; its page at /demo/tickets/) (demo_archive.cpp).
void installDemoArchive(ChatWorld& world, TestServer& server, qint64 myId);

// Adds a seeded message to `room`, written by `author` (`name`) at `createdAt`, and marks the
// room read up to it; `extra` adds members of the message (meta, reactions, pinned_at, ...).
void addSeedMessage(ChatWorld& world, qint64 room, qint64 author, const QString& name,
                    const QString& body, const QString& createdAt, QJsonObject extra = {});

// The info pages' rooms and people: a group the user (`myId`) owns with an invite link (70),
// a channel he administers without one (71), a group he only joined (72), the chat of a bot
// with an app (73, "Trip planner", user 49, which joins groups only), and Leila's chat (74,
// her last message mentioning "sara_rad", a name the server knows, and "arman_photos", one it
// does not); people with a bio and a phone (46 to 48), their common groups, block, note and
// stories (Leila's and Arman's, see demoStoriesOf), and the bot's attachment-menu entry (see
// InfoWorld).
void installDemoInfo(ChatWorld& world, qint64 myId,
                     std::function<bool(const TestRequest&)> authorized);

class SocialWorld;

// The stories of Leila (46: a picture and a video, not seen yet) and Arman (47: a picture he
// posted, already seen), as the story feed and their pages serve them; none for anyone else.
QList<QJsonObject> demoStoriesOf(qint64 userId);
// The social side (demo_social.cpp): the story feed of Leila and Arman, who saw Leila's first
// story, and what the administrators see (the user `myId` is one): figures, users, rooms, an
// open and a closed report, a sponsored and a switched-off promotion (see SocialWorld). Names
// are left to the workspace's own routes. The server owns what it returns.
SocialWorld* installDemoSocial(TestServer& server, qint64 myId,
                               std::function<bool(const TestRequest&)> authorized);

class ExploreWorld;

// The account every token of the demo belongs to: its /me names this id.
constexpr qint64 kDemoUserId = 1;

// The feed's rooms and polls (demo_feed.cpp): Leila's (46) personal channel, followed, Arman's
// (47), not followed, and the community "Tehran photo walks", followed.
constexpr qint64 kDemoLeilaChannel = 110;
constexpr qint64 kDemoArmanChannel = 111;
constexpr qint64 kDemoPhotoWalks = 112;
// The demo user's own personal channel (the profile of the user's posts) and a public channel
// with comments off (demo_feed.cpp); neither is in the room list.
constexpr qint64 kDemoMyChannel = 113;
constexpr qint64 kDemoMetroNews = 114;
// A community followed whose rules are written in Persian with Persian numbering (the post
// composer's rules card).
constexpr qint64 kDemoShirazReaders = 196;
// A personal channel without a named owner, shown as a channel profile, and the directory's
// public community (demo_preview.cpp) as the community page reads it (demo_feed.cpp).
constexpr qint64 kDemoSketches = 197;
constexpr qint64 kDemoPhotographers = 93;
// The community's poll, served with the demo's polls (installDemoPlaces).
constexpr qint64 kDemoFeedPoll = 6;
// The social feed (demo_feed.cpp): posts of every kind in those rooms (a picture, a video and
// a reply in Leila's channel; a place, a poll, a text and a post held for the administrators in
// the community, and someone's reply there the user may hide; a quote of Leila's picture and a
// text in Arman's channel, with a repost of the picture; the user's own posts, one pinned; the
// metro channel's posts with comments off, one with comments from before), served by an
// ExploreWorld over `world`; what the user posts to any room is dated now (ChatWorld::postedAt).
// The server owns what it returns.
ExploreWorld* installDemoFeed(ChatWorld& world, std::function<bool(const TestRequest&)> authorized);
// The explore feed's own posts (demo_explore.cpp): forty posts in a channel (140) and a
// community (141) the user does not follow, text, pictures and videos with and without the
// server's cover, their pictures served under /media/explore/.
void installDemoExplore(ExploreWorld& feed, TestServer& server);
// The personal channels of the people's profile pages (demo_profiles.cpp): Leila's (110, which
// the user follows) and Arman's (111, which he does not), each answering whether the user
// follows it now, and the user's own (113). Nasrin (48) has none; the trip planner (49) is a bot.
void installDemoProfiles(ExploreWorld& feed, TestServer& server,
                         std::function<bool(const TestRequest&)> authorized);

// The communities of the explore topics (demo_topics.cpp): several topics with Persian and
// English communities, one topic without any.
void installDemoTopics(ExploreWorld& feed);

class BridgeWorld;

// The outside messengers (demo_bridges.cpp): the networks of a BridgeWorld as the account may
// connect them (telegram, whatsapp, instagram, bale) and two rooms bridged from whatsapp and
// instagram beside the header's telegram room. The server owns what it returns.
BridgeWorld* installDemoBridges(ChatWorld& world,
                                std::function<bool(const TestRequest&)> authorized);

class CallWorld;

// The demo's room calls (demo_calls.cpp): joins answer a media server that refuses every
// connection, so calls fail with the network error; ping and end are answered. The server owns
// what it returns.
CallWorld* installDemoCalls(TestServer& server);
// Sara (2) rings the demo user in her chat (room 2) once, 20 s after the first client signed in
// on the realtime link; the ring ends 40 s later. The standalone server only: a test's window
// would find a card over its screens.
void installDemoRing(TestServer& server);

class SipWorld;

// The demo's desk phone (demo_phone.cpp): extension 101 on a registrar of its own (kamailio),
// started by the standalone server only, its routes for signed-in requests only. The server
// owns what it returns.
SipWorld* installDemoPhone(TestServer& server, const DemoWorkspace& workspace);

class AccountWorld;
class StickerWorld;
class UploadWorld;

// The demo's sticker and GIF packs (demo_stickers.cpp), stored: a default pack of PNG, JPEG,
// WebP and SVG pictures, a GIF pack and one not added with an SVG cover; the operators' pictures
// go up through `uploads`. The server owns what it returns.
StickerWorld* installDemoStickers(TestServer& server, UploadWorld* uploads);

// The demo account's own records (demo_account.cpp): a profile with a first and last name, an
// email, an "About me", a photo (served at /media/demo/me.png) and personal details, no phone
// (it signs in with a password); the @ID routes know the demo's taken names. `user` is the
// record the sign-in answers with. The server owns what it returns.
AccountWorld* installDemoAccount(TestServer& server, const QJsonObject& user,
                                 std::function<bool(const TestRequest&)> authorized);

// The demo account's password: $QUOREL_DEMO_PASSWORD when set, else "demo".
QString demoPassword();

// The demo's one-time code: $QUOREL_DEMO_CODE when set, else "12345".
QString demoCode();

} // namespace quorel::test
