// What the room and person info pages show, without a view: what shows by room type and the
// user's role, a profile read with missing and mistyped keys, the groups in common, the chats a
// bot can join and the texts that go with them.

#include "features/roominfo/info_rules.h"
#include "net/api_error.h"

#include <QJsonArray>
#include <QTest>

#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::roominfo;

namespace {

// The signed-in user's id. Other people in the rows are 7 and 9, so a row is about the user
// himself just where it names kMe, as userId or as personalOf.
constexpr qint64 kMe = 42;
// The rules take the current time as an argument, so the mute tests count from this fixed noon and
// give the same result whenever they run.
const QDateTime kNow(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC);

// Builds the smallest room the rules can judge. The invite key, peer, personal owner, bridge
// network and mute time keep their defaults, and a row sets just those it is about. Expected
// values lean on this: an owner's room from here has no invite key, so its invite row is off.
db::Room room(const QString& type, const QString& role)
{
  db::Room r;
  r.id = 70;
  r.type = type;
  r.name = u"Room"_s;
  r.role = role;
  return r;
}

// The list tests compare ids and not whole rooms, so each room in one list needs its own id.
db::Room named(qint64 id, const QString& type, const QString& role)
{
  db::Room r = room(type, role);
  r.id = id;
  r.name = u"Room "_s + QString::number(id);
  return r;
}

SEn en;
SFa fa;

} // namespace

// Lets the struct travel through a test column. The macro specialises a Qt template, so it has to
// stand outside every namespace and use the full name.
Q_DECLARE_METATYPE(quorel::roominfo::RoomInfoView)

class TestInfoRules : public QObject
{
  Q_OBJECT

private slots:
  // One row per kind of room and role: every part of the page that depends on them.
  void roomParts_data()
  {
    // Qt Test calls the _data slot first and then runs the slot of the same name once per row.
    // QFETCH finds a column by its name and type, so a renamed or retyped column must change in
    // both slots.
    QTest::addColumn<db::Room>("row");
    QTest::addColumn<bool>("protectedChat");
    QTest::addColumn<RoomInfoView>("expected");

    // Turns 13 flags into 14 fields: the first one fills both admin and edit, which are expected
    // to agree. The list is read by index, so a row must give exactly 13 values, in the order
    // noted below the lambda. The muted flag is not set here, because roomParts() handles it
    // apart.
    const auto view = [](std::initializer_list<bool> f) {
      const bool* b = f.begin();
      RoomInfoView v;
      v.admin = b[0];
      v.edit = b[0];
      v.actionRow = b[1];
      v.addMembers = b[2];
      v.videoChat = b[3];
      v.inviteSection = b[4];
      v.inviteRow = b[5];
      v.membersRow = b[6];
      v.mentionsRow = b[7];
      v.notificationsRow = b[8];
      v.chatLockRow = b[9];
      v.leaveSection = b[10];
      v.deleteRow = b[11];
      v.networkBadge = b[12];
      return v;
    };
    // admin, row, add, video, invite section, invite row, members, mentions, notifications,
    // lock, leave, delete, network badge
    QTest::newRow("channel member") << room(u"channel"_s, u"member"_s) << false
                                    << view({0, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0});
    // The key turns the invite row on: the same owner without one, further down, keeps the invite
    // section but loses the row. The owner role also brings the delete row, which the admin rows
    // do not have.
    db::Room ownedChannel = room(u"channel"_s, u"owner"_s);
    ownedChannel.inviteKey = u"K3y"_s;
    QTest::newRow("channel owner with a link")
        << ownedChannel << false << view({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0});
    // Pairs with the open group below. Both are plain members, and the one flag that differs is
    // the video chat, which read-only takes away.
    db::Room readOnly = room(u"group"_s, u"member"_s);
    readOnly.readOnly = true;
    QTest::newRow("read-only group, member")
        << readOnly << false << view({0, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0});
    // The copy keeps readOnly set, so this row shows that the admin role brings back adding
    // members and the video chat in a read-only group. Delete stays off, since an admin is not the
    // owner.
    db::Room readOnlyAdmin = readOnly;
    readOnlyAdmin.role = u"admin"_s;
    QTest::newRow("read-only group, admin without invite key")
        << readOnlyAdmin << false << view({1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 0});
    QTest::newRow("open group, member: video for everybody")
        << room(u"group"_s, u"member"_s) << false << view({0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0});
    db::Room emptyKey = room(u"group"_s, u"admin"_s);
    emptyKey.inviteKey = QString();
    QTest::newRow("admin, empty invite key")
        << emptyKey << false << view({1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 0});
    QTest::newRow("community: no action row") << room(u"community"_s, u"member"_s) << false
                                              << view({0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0});
    // The owner role still gives the invite section and the delete row, but adding members and the
    // video chat go along with the action row. The badge comes with the bridge network.
    db::Room bridged = room(u"bridged"_s, u"owner"_s);
    bridged.bridgeNetwork = u"telegram"_s;
    QTest::newRow("bridged owner: badge, no action row")
        << bridged << false << view({1, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1});
    // Just the lock row is left. The notifications row, which the plain direct chat in the next
    // row keeps, is gone here.
    db::Room bot = room(u"dm"_s, u"member"_s);
    bot.peerId = 9;
    bot.peerIsBot = true;
    QTest::newRow("protected bot's chat")
        << bot << true << view({0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
    // The admin flag follows the role even in a direct chat, but the invite section needs a
    // fitting room type as well, so the two must not be taken for one condition.
    QTest::newRow("direct chat, owner role: no invite section")
        << room(u"dm"_s, u"owner"_s) << false << view({1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0});
    QTest::newRow("secret chat: no lock row")
        << room(u"secret"_s, u"member"_s) << false << view({0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0});
    QTest::newRow("saved: no lock row")
        << room(u"saved"_s, u"owner"_s) << false << view({1, 0, 0, 0, 1, 0, 1, 1, 1, 0, 1, 1, 0});
    // Differs from the owned channel above by personalOf and the missing invite key. Being the
    // user's own channel removes both the leave section and the delete row, although the role is
    // owner.
    db::Room own = room(u"channel"_s, u"owner"_s);
    own.personalOf = kMe;
    QTest::newRow("the user's own channel: no leave")
        << own << false << view({1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 0});
    // With another person's id in personalOf the result equals the plain channel member's row: the
    // field matters when it equals the user's id, not merely when it is set.
    db::Room others = room(u"channel"_s, u"member"_s);
    others.personalOf = 7;
    QTest::newRow("someone's channel: leave")
        << others << false << view({0, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0});
  }

  void roomParts()
  {
    QFETCH(db::Room, row);
    QFETCH(bool, protectedChat);
    QFETCH(RoomInfoView, expected);
    RoomInfoView got = roomInfoView(row, kMe, protectedChat, kNow);
    // No row mutes its room, so the flag must be false. It is then overwritten with the expected
    // struct's value, so that the whole comparison at the end cannot fail because of it.
    QCOMPARE(got.muted, false);
    got.muted = expected.muted;
    // Field by field, so that a failure names the field.
    QCOMPARE(got.admin, expected.admin);
    QCOMPARE(got.actionRow, expected.actionRow);
    QCOMPARE(got.addMembers, expected.addMembers);
    QCOMPARE(got.videoChat, expected.videoChat);
    QCOMPARE(got.inviteSection, expected.inviteSection);
    QCOMPARE(got.inviteRow, expected.inviteRow);
    QCOMPARE(got.membersRow, expected.membersRow);
    QCOMPARE(got.mentionsRow, expected.mentionsRow);
    QCOMPARE(got.notificationsRow, expected.notificationsRow);
    QCOMPARE(got.chatLockRow, expected.chatLockRow);
    QCOMPARE(got.leaveSection, expected.leaveSection);
    QCOMPARE(got.deleteRow, expected.deleteRow);
    QCOMPARE(got.networkBadge, expected.networkBadge);
    // The edit flag has no line of its own above, so this comparison of the whole struct is the
    // one that covers it.
    QVERIFY(got == expected);
  }

  void muted_data()
  {
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("minutes"); // mute_until from now; 0 for none
    QTest::addColumn<bool>("muted");
    QTest::newRow("all, no time") << u"all"_s << 0 << false;
    QTest::newRow("none") << u"none"_s << 0 << true;
    QTest::newRow("all, muted by time") << u"all"_s << 30 << true;
    QTest::newRow("mentions, muted by time") << u"mentions"_s << 30 << true;
    // One minute before kNow, so 11:59: a mute time in the past no longer mutes, and the level
    // "all" decides again. With 30 the time is 12:30, still ahead, and the room is muted whatever
    // its level.
    QTest::newRow("all, time passed") << u"all"_s << -1 << false;
  }

  void muted()
  {
    QFETCH(QString, level);
    QFETCH(int, minutes);
    QFETCH(bool, muted);
    db::Room r = room(u"group"_s, u"member"_s);
    r.notifyLevel = level;
    // Zero leaves muteUntil at its default instead of setting it to kNow, so no row covers a mute
    // that ends at this very moment.
    if (minutes != 0)
      r.muteUntil = kNow.addSecs(minutes * 60);
    QCOMPARE(isMuted(r, kNow), muted);
    // The page's flag must agree with isMuted() for the same room and time.
    QCOMPARE(roomInfoView(r, kMe, false, kNow).muted, muted);
  }

  void texts()
  {
    QCOMPARE(notifyLevelText(u"mentions"_s, en), u"Mentions only"_s);
    QCOMPARE(notifyLevelText(u"none"_s, fa), u"هیچ"_s);
    QCOMPARE(notifyLevelText(u"whatever"_s, fa), u"همه\u200Cی پیام\u200Cها"_s);
    // List equality counts the order too, so changing the order of the levels fails here.
    QCOMPARE(notifyLevels(), (QStringList{u"all"_s, u"mentions"_s, u"none"_s}));
    QCOMPARE(leaveQuestion(u"Team"_s, en), u"Are you sure you want to leave Team?"_s);
    QCOMPARE(leaveQuestion(u"Team"_s, fa),
             u"آیا مطمئن هستید که می\u200Cخواهید Team را ترک کنید؟"_s);
    // The name's place depends on the language: it follows the verb in English and opens the
    // sentence in Persian. The whole sentence therefore has to come from the language's texts, not
    // from a fixed prefix joined to the name.
    QCOMPARE(deleteQuestion(u"Team"_s, en), u"Delete Team for everyone?"_s);
    QCOMPARE(deleteQuestion(u"Team"_s, fa), u"Team برای همه حذف شود؟"_s);
  }

  // The person's page for the user himself, a bot and a person, before and after the profile.
  void userPage_data()
  {
    QTest::addColumn<qint64>("userId");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QJsonObject>("profile");
    // secret, call, profile button, more, note, common groups, presence dot, bot section
    QTest::addColumn<QList<bool>>("parts");
    QTest::addColumn<QString>("subtitle");

    const QJsonObject person{{"display_name", "Mina"}, {"username", "mina"}, {"is_bot", false}};
    const QJsonObject bot{{"display_name", "Shop"}, {"username", "shopbot"}, {"is_bot", true}};
    // Until the profile arrives a person has just the call button and the presence dot. The
    // subtitle stays empty although the cached row says online.
    QTest::newRow("person before load")
        << qint64(7) << false << QJsonObject()
        << QList<bool>{false, true, false, false, false, false, true, false} << QString();
    QTest::newRow("person after load")
        << qint64(7) << true << person
        << QList<bool>{true, true, true, true, true, true, true, false} << u"@mina • Online"_s;
    // The user's own page has no call button even before the load, because comparing the ids needs
    // no profile. After the load it gains the profile button and the menu, but no secret chat,
    // note or common groups.
    QTest::newRow("me before load")
        << kMe << false << QJsonObject()
        << QList<bool>{false, false, false, false, false, false, true, false} << QString();
    QTest::newRow("me after load")
        << kMe << true << person << QList<bool>{false, false, true, true, false, false, true, false}
        << u"@mina • Online"_s;
    // The cached row is online here too, yet a bot gets neither the dot nor "Online" in its
    // subtitle.
    QTest::newRow("bot after load")
        << qint64(9) << true << bot
        << QList<bool>{false, false, false, false, false, false, false, true} << u"@shopbot"_s;
    // Keys of the wrong type read as absent: a person with no handle.
    const QJsonObject mistyped{{"display_name", 5},
                               {"username", QJsonArray{1}},
                               {"is_bot", "yes"},
                               {"bio", 3},
                               {"bot_info", "app"}};
    // The string "yes" is not a JSON true, so this is a person. With no usable username the
    // subtitle is "Online" alone, without the separator.
    QTest::newRow("mistyped keys")
        << qint64(7) << true << mistyped
        << QList<bool>{true, true, true, true, true, true, true, false} << u"Online"_s;
  }

  void userPage()
  {
    QFETCH(qint64, userId);
    QFETCH(bool, loaded);
    QFETCH(QJsonObject, profile);
    QFETCH(QList<bool>, parts);
    QFETCH(QString, subtitle);
    db::User row;
    row.id = userId;
    row.displayName = u"Cached"_s;
    row.online = true;
    row.avatarUrl = u"/media/cached.png"_s;
    UserInfoInputs in{.userId = userId, .me = kMe, .row = row};
    // Giving the inputs a profile is what makes the view count as loaded. The rows before the load
    // leave it unset.
    if (loaded)
      in.profile = profile;
    const UserInfoView v = userInfoView(in, en);
    QCOMPARE(v.loaded, loaded);
    QCOMPARE(v.secretButton, parts[0]);
    QCOMPARE(v.callButton, parts[1]);
    QCOMPARE(v.profileButton, parts[2]);
    QCOMPARE(v.moreMenu, parts[3]);
    QCOMPARE(v.noteSection, parts[4]);
    QCOMPARE(v.commonGroups, parts[5]);
    QCOMPARE(v.presenceDot, parts[6]);
    QCOMPARE(v.botSection, parts[7]);
    QCOMPARE(v.subtitle, subtitle);
    // The name and picture come from the cached row until the profile has its own.
    const bool ownName = profile.value("display_name").isString();
    QCOMPARE(v.name, loaded && ownName ? profile.value("display_name").toString() : u"Cached"_s);
    // No profile in the rows carries a picture, so the cached one stays after the load as well.
    QCOMPARE(v.avatar, u"/media/cached.png"_s);
    // Both stay empty in the mistyped row too: the number 3 is not turned into a bio, nor the
    // string "app" into an app address.
    QCOMPARE(v.bio, QString());
    QCOMPARE(v.mainApp, QString());
  }

  void profileSections()
  {
    const QJsonObject p{{"display_name", "Shop"},
                        {"is_bot", true},
                        {"bio", "  Buy things.\n "},
                        {"status_text", "Open"},
                        {"email", "shop@example.com"},
                        {"phone", "+98 912"},
                        {"note", "ignored for bots"},
                        {"blocked", true},
                        {"bot_info", QJsonObject{{"main_app", "https://shop.example/app"}}}};
    // No cached row is passed, so each value checked here comes from the profile. The bio loses
    // its outer spaces and line break, and the Persian title names a bot.
    UserInfoView bot = userInfoView({.userId = 9, .me = kMe, .profile = p}, fa);
    QCOMPARE(bot.bio, u"Buy things."_s);
    QCOMPARE(bot.aboutTitle, u"درباره\u200Cی ربات"_s);
    QCOMPARE(bot.mainApp, u"https://shop.example/app"_s);
    QCOMPARE(bot.status, u"Open"_s);
    QCOMPARE(bot.email, u"shop@example.com"_s);
    QCOMPARE(bot.phone, u"+98 912"_s);
    QVERIFY(bot.blocked);
    // The stop row shows while blocked is true, so it does not depend on the bot being unblocked.
    QVERIFY(bot.stopRow);
    QVERIFY(!bot.noteSection);
    // A protected bot cannot be stopped.
    QVERIFY(
        !userInfoView({.userId = 9, .me = kMe, .profile = p, .protectedBot = true}, fa).stopRow);
    // A person's about, and the last-seen text when not online.
    const QJsonObject person{{"display_name", "Mina"}, {"bio", "Hi"}, {"username", ""}};
    // This profile has no is_bot key, and its absence reads as a person, hence the "About me"
    // title.
    UserInfoView mina = userInfoView(
        {.userId = 7, .me = kMe, .profile = person, .lastSeen = u"last seen today"_s}, en);
    QCOMPARE(mina.aboutTitle, u"About me"_s);
    QCOMPARE(mina.subtitle, u"last seen today"_s);
    // The profile passed in is const, so withKey() hands back a changed copy and leaves the
    // original as it was.
    QCOMPARE(withKey(person, u"note"_s, u"x"_s).value("note").toString(), u"x"_s);
  }

  void common_data()
  {
    QTest::addColumn<QList<qint64>>("ids");
    QTest::addColumn<bool>("expanded");
    QTest::addColumn<QList<qint64>>("shown");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("showAll");
    QTest::newRow("none") << QList<qint64>{} << false << QList<qint64>{} << 0 << false;
    QTest::newRow("not local: skipped and not counted")
        << QList<qint64>{99, 2, 98} << false << QList<qint64>{2} << 1 << false;
    QTest::newRow("exactly 5: no Show all")
        << QList<qint64>{5, 4, 3, 2, 1} << false << QList<qint64>{5, 4, 3, 2, 1} << 5 << false;
    // Unknown ids must go before the cut to five. Cutting first would keep 1, 2, 99, 3, 4 and show
    // four groups; filtering first leaves exactly five, with nothing hidden behind Show all.
    QTest::newRow("6 with one not local: 5, no Show all")
        << QList<qint64>{1, 2, 99, 3, 4, 5} << false << QList<qint64>{1, 2, 3, 4, 5} << 5 << false;
    // The groups follow the order of the ids, not of the local rooms, so 6 comes first. The count
    // stays 6 while five are shown.
    QTest::newRow("6: the first 5 and Show all")
        << QList<qint64>{6, 1, 2, 3, 4, 5} << false << QList<qint64>{6, 1, 2, 3, 4} << 6 << true;
    QTest::newRow("6 expanded") << QList<qint64>{6, 1, 2, 3, 4, 5} << true
                                << QList<qint64>{6, 1, 2, 3, 4, 5} << 6 << false;
  }

  void common()
  {
    QFETCH(QList<qint64>, ids);
    QFETCH(bool, expanded);
    QFETCH(QList<qint64>, shown);
    QFETCH(int, count);
    QFETCH(bool, showAll);
    QList<db::Room> rooms;
    // Rooms 1 to 6 are the local ones, so 98 and 99 in the rows stand for groups the app does not
    // have.
    for (qint64 id = 1; id <= 6; ++id)
      rooms.append(named(id, u"group"_s, u"member"_s));
    const CommonGroups groups = commonGroups(ids, rooms, expanded);
    QList<qint64> got;
    for (const db::Room& r : groups.shown)
      got.append(r.id);
    QCOMPARE(got, shown);
    QCOMPARE(int(groups.count), count);
    QCOMPARE(groups.showAll, showAll);
  }

  void botChats_data()
  {
    QTest::addColumn<QJsonValue>("botInfo");
    QTest::addColumn<QList<qint64>>("candidates");
    QTest::addColumn<QString>("none");
    QTest::newRow("no bot_info: both")
        << QJsonValue() << QList<qint64>{1, 3} << u"You don't manage any group or channel yet."_s;
    QTest::newRow("bot_info not a map: both") << QJsonValue(u"x"_s) << QList<qint64>{1, 3}
                                              << u"You don't manage any group or channel yet."_s;
    // A missing key means allowed: just channels are refused here, so group 1 stays a candidate
    // though can_join_groups is not given.
    QTest::newRow("groups only") << QJsonValue(QJsonObject{{"can_join_channels", false}})
                                 << QList<qint64>{1} << u"You don't manage any group yet."_s;
    QTest::newRow("channels only") << QJsonValue(QJsonObject{{"can_join_groups", false}})
                                   << QList<qint64>{3} << u"You don't manage any channel yet."_s;
    // With both refused there is no kind left to name, and the text is the same as when both are
    // allowed.
    QTest::newRow("neither") << QJsonValue(QJsonObject{{"can_join_groups", false},
                                                       {"can_join_channels", false}})
                             << QList<qint64>{} << u"You don't manage any group or channel yet."_s;
    QTest::newRow("null is not false")
        << QJsonValue(QJsonObject{{"can_join_groups", QJsonValue()}, {"can_join_channels", 0}})
        << QList<qint64>{1, 3} << u"You don't manage any group or channel yet."_s;
  }

  void botChats()
  {
    QFETCH(QJsonValue, botInfo);
    QFETCH(QList<qint64>, candidates);
    QFETCH(QString, none);
    db::Room personal = named(4, u"channel"_s, u"owner"_s);
    personal.personalOf = kMe;
    // Rooms 1 and 3 can qualify. Room 2 fails by role, 4 as the user's personal channel, and 5 and
    // 6 by type although the user owns them.
    const QList<db::Room> rooms{
        named(1, u"group"_s, u"owner"_s),     named(2, u"group"_s, u"member"_s),
        named(3, u"channel"_s, u"admin"_s),   personal,
        named(5, u"community"_s, u"owner"_s), named(6, u"dm"_s, u"owner"_s)};
    QJsonObject profile{{"is_bot", true}};
    // A null column value stands for a profile without the key, so it is left out rather than
    // stored as null.
    if (!botInfo.isUndefined() && !botInfo.isNull())
      profile.insert("bot_info", botInfo);
    // The list and the empty-list text take the same BotJoin, so the text names the kinds the list
    // was filtered by. The text is checked even when there are candidates.
    const BotJoin join = botJoin(profile);
    QList<qint64> got;
    for (const db::Room& r : botChatCandidates(rooms, join))
      got.append(r.id);
    QCOMPARE(got, candidates);
    QCOMPARE(noBotChatText(join, en), none);
  }

  void addMembersFailures_data()
  {
    QTest::addColumn<int>("kind"); // 0 a server's refusal, 1 no connection
    QTest::addColumn<QJsonValue>("body");
    QTest::addColumn<QString>("text");
    QTest::newRow("limit reached")
        << 0 << QJsonValue(QJsonObject{{"error", QJsonObject{{"code", "limit_reached"}}}})
        << u"ظرفیت این گروه پر است"_s;
    QTest::newRow("other code") << 0
                                << QJsonValue(
                                       QJsonObject{{"error", QJsonObject{{"code", "forbidden"}}}})
                                << u"مشکلی پیش آمد"_s;
    QTest::newRow("no connection") << 1 << QJsonValue() << u"مشکلی پیش آمد"_s;
  }

  void addMembersFailures()
  {
    QFETCH(int, kind);
    QFETCH(QJsonValue, body);
    QFETCH(QString, text);
    // Both refusals carry status 403, so the full-group text can come just from the code inside
    // the body. A lost connection has no body and gets the general text, like any other code.
    const ApiError error =
        kind == 0 ? ApiError::badResponse(403, body) : ApiError::connection(u"refused"_s);
    QCOMPARE(addMembersFailure(error, fa), text);
  }
};

// The rules need no window, so the test runs on a core application without a display.
QTEST_GUILESS_MAIN(TestInfoRules)
#include "tst_info_rules.moc"
