// The room menu's rules: the entries by room (Saved Messages, secret chats, archived rooms,
// protected bots, personal channels, unread marks, past mutes, the profile page, stopped bots),
// the facts frozen at build, the profile each room opens, the mute times, which location shows a
// room, toggling a folder's rooms and the body that moves a channel.

#include "features/rooms/room_menu.h"
#include "l10n/s.h"

#include <QJsonDocument>
#include <QtTest>

using namespace quorel;
using namespace Qt::StringLiterals;

namespace {

// Turns small JSON descriptions of a room into rows and passes them to the room menu's functions,
// which take the time and the user's id as arguments and so need no window or server here. The
// data-driven room tests go through roomOf() to facts, options or a profile target, compared with
// the row's columns. entries() chains two steps, since roomMenuOptions() needs the facts that
// roomMenuFacts() worked out for the same room. The constants fix the user and the moment.
constexpr qint64 kMe = 42;
const QDateTime kNow(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

/// A room row from a few fields ("type", "favorite", "archived", "feed_only", "personal_of",
/// "peer_id", "peer_is_bot", "unread", "marked_unread", "notify_level", "mute_in" (seconds from
/// now)).
db::Room roomOf(const QJsonObject& f)
{
  db::Room r;
  r.id = 7;
  // A missing field falls back to a plain value: a group, not pinned, nothing unread,
  // notifications at "all". A row then names only what it is about.
  r.type = f.value("type").toString(u"group"_s);
  r.name = u"Team"_s;
  r.favorite = f.value("favorite").toBool();
  r.archived = f.value("archived").toBool();
  r.feedOnly = f.value("feed_only").toBool();
  // Optional fields are set only when the key is there, so a row can tell "no owner" from an id;
  // read without the test, a missing key would become id 0.
  if (f.contains("personal_of"))
    r.personalOf = f.value("personal_of").toInteger();
  if (f.contains("peer_id")) {
    r.peerId = f.value("peer_id").toInteger();
    r.peerName = u"Sara"_s;
  }
  r.peerIsBot = f.value("peer_is_bot").toBool();
  r.unread = f.value("unread").toInteger();
  r.markedUnread = f.value("marked_unread").toBool();
  r.notifyLevel = f.value("notify_level").toString(u"all"_s);
  // Negative seconds give a mute that has already ended, 0 gives one ending exactly at kNow.
  if (f.contains("mute_in"))
    r.muteUntil = kNow.addSecs(f.value("mute_in").toInteger());
  return r;
}

// Text that does not parse gives an empty object without an error, and roomOf() then builds the
// default group from it.
QJsonObject json(const char* text)
{
  return QJsonDocument::fromJson(text).object();
}

// Puts " !" after the label of a dangerous entry, so that one comparison covers wording, order and
// danger.
QStringList labels(const QList<RoomMenuOption>& options)
{
  QStringList out;
  for (const RoomMenuOption& o : options)
    out << o.label + (o.danger ? u" !"_s : QString());
  return out;
}

} // namespace

class TestRoomMenu : public QObject
{
  Q_OBJECT

private slots:
  // Facts: "protected", "locked", "blocked" (the bot's loaded profile), "unloaded" (no profile).
  void entries_data()
  {
    QTest::addColumn<QJsonObject>("room");
    QTest::addColumn<QStringList>("facts");
    QTest::addColumn<bool>("inProfile");
    QTest::addColumn<QStringList>("expected");
    const QString open = u"Open in new window"_s, profile = u"Show profile"_s,
                  folder = u"Add to folder"_s, pin = u"Pin to top"_s, unpin = u"Unpin"_s,
                  lock = u"Lock chat"_s, read = u"Mark as read"_s, unread = u"Mark as unread"_s,
                  mute = u"Mute"_s, unmute = u"Unmute"_s, archive = u"Archive"_s,
                  leave = u"Leave !"_s;
    QTest::newRow("group") << json(R"({"type":"group"})") << QStringList() << false
                           << QStringList{open,   profile, folder,  pin,  lock,
                                          unread, mute,    archive, leave};
    QTest::newRow("saved, pinned") << json(R"({"type":"saved","favorite":true})") << QStringList()
                                   << false << QStringList{open, folder, unpin, unread, mute};
    // An archived room gets no pin entry, and Saved Messages no "Remove from archive" either.
    // Unread 2 turns the read entry to "Mark as read".
    QTest::newRow("saved, archived")
        << json(R"({"type":"saved","archived":true,"unread":2})") << QStringList() << false
        << QStringList{open, folder, read, mute};
    QTest::newRow("secret") << json(R"({"type":"secret","peer_id":5})") << QStringList() << false
                            << QStringList{open, profile, folder, pin, unread, mute, archive};
    // Being archived wins over being pinned: neither "Pin to top" nor "Unpin" is offered.
    QTest::newRow("archived, pinned")
        << json(R"({"type":"group","archived":true,"favorite":true})") << QStringList() << false
        << QStringList{open, profile, folder, lock, unread, mute, u"Remove from archive"_s, leave};
    QTest::newRow("protected bot")
        << json(R"({"type":"dm","peer_id":9,"peer_is_bot":true})") << QStringList{u"protected"_s}
        << false << QStringList{open, profile, folder, pin, lock, unread};
    // "unloaded" is only a label: entries() does not look for it, so blocked stays empty, and an
    // unknown state is offered as a running bot.
    QTest::newRow("bot, running") << json(R"({"type":"dm","peer_id":9,"peer_is_bot":true})")
                                  << QStringList{u"unloaded"_s} << false
                                  << QStringList{open,   profile, folder,
                                                 pin,    lock,    u"Stop bot !"_s,
                                                 unread, mute,    archive};
    QTest::newRow("bot, stopped") << json(R"({"type":"dm","peer_id":9,"peer_is_bot":true})")
                                  << QStringList{u"blocked"_s} << false
                                  << QStringList{open,   profile, folder,
                                                 pin,    lock,    u"Restart bot"_s,
                                                 unread, mute,    archive};
    // Without a peer id there is no bot to stop or restart, so the entry is missing although
    // blocked is true.
    QTest::newRow("bot without a peer id")
        << json(R"({"type":"dm","peer_is_bot":true})") << QStringList{u"blocked"_s} << false
        << QStringList{open, profile, folder, pin, lock, unread, mute, archive};
    // The owner, 42, is kMe, so there is no leave entry; the next row has owner 5 and does have
    // one.
    QTest::newRow("own personal channel")
        << json(R"({"type":"channel","personal_of":42})") << QStringList() << false
        << QStringList{open, profile, folder, pin, lock, unread, mute, archive};
    // feed_only alone does not bring "Add to chats": a personal channel lacks it, the ordinary
    // channel in the next row has it.
    QTest::newRow("another's personal channel, in the feed")
        << json(R"({"type":"channel","personal_of":5,"feed_only":true})") << QStringList() << false
        << QStringList{open, profile, folder, pin, lock, unread, mute, archive, leave};
    // The "locked" fact changes the lock entry's label from "Lock chat" to "Chat lock"; its place
    // stays.
    QTest::newRow("channel in the feed")
        << json(R"({"type":"channel","feed_only":true})") << QStringList{u"locked"_s} << false
        << QStringList{open,           profile, folder, u"Add to chats"_s, pin,
                       u"Chat lock"_s, unread,  mute,   archive,           leave};
    QTest::newRow("marked unread")
        << json(R"({"type":"dm","peer_id":5,"marked_unread":true})") << QStringList() << false
        << QStringList{open, profile, folder, pin, lock, read, mute, archive};
    QTest::newRow("unread, not marked")
        << json(R"({"type":"dm","peer_id":5,"unread":3,"marked_unread":false})") << QStringList()
        << false << QStringList{open, profile, folder, pin, lock, read, mute, archive};
    // A mute that ended 60 seconds ago counts as no mute; 60 seconds ahead, in the next row, gives
    // "Unmute".
    QTest::newRow("mute time past")
        << json(R"({"type":"dm","peer_id":5,"mute_in":-60})") << QStringList() << false
        << QStringList{open, profile, folder, pin, lock, unread, mute, archive};
    QTest::newRow("mute time ahead")
        << json(R"({"type":"dm","peer_id":5,"mute_in":60})") << QStringList() << false
        << QStringList{open, profile, folder, pin, lock, unread, unmute, archive};
    QTest::newRow("notifications off, no time")
        << json(R"({"type":"dm","peer_id":5,"notify_level":"none"})") << QStringList() << false
        << QStringList{open, profile, folder, pin, lock, unread, unmute, archive};
    // In the profile page the menu drops its profile and mute entries; the rest keeps its order.
    QTest::newRow("from the profile page")
        << json(R"({"type":"group","unread":1})") << QStringList() << true
        << QStringList{open, folder, pin, lock, read, archive, leave};
  }

  void entries()
  {
    QFETCH(QJsonObject, room);
    QFETCH(QStringList, facts);
    QFETCH(bool, inProfile);
    QFETCH(QStringList, expected);
    const db::Room r = roomOf(room);
    // Empty stands for a profile that is not loaded, true for a stopped bot. No row passes false.
    std::optional<bool> blocked;
    if (facts.contains(u"blocked"_s))
      blocked = true;
    const RoomMenuFacts f = roomMenuFacts(r, kNow, kMe, facts.contains(u"protected"_s),
                                          facts.contains(u"locked"_s), blocked);
    const QList<RoomMenuOption> options = roomMenuOptions(r, f, SEn(), inProfile);
    QCOMPARE(labels(options), expected);
    // The ids are stable and unique, and only the mute and folder entries lead further.
    QSet<QString> ids;
    for (const RoomMenuOption& o : options) {
      QVERIFY(!o.id.isEmpty());
      ids.insert(o.id);
      // An unmuted room's mute entry leads to the list of times, while a muted room's acts at
      // once.
      QCOMPARE(o.submenu, o.id == u"folder" || (o.id == u"mute" && !f.muted));
    }
    QCOMPARE(ids.size(), options.size());
  }

  void persian()
  {
    const db::Room r = roomOf(json(R"({"type":"dm","peer_id":9,"peer_is_bot":true,"unread":1})"));
    const QList<RoomMenuOption> options =
        roomMenuOptions(r, roomMenuFacts(r, kNow, kMe, false, false, true), SFa());
    QCOMPARE(labels(options),
             QStringList({u"باز کردن در پنجره‌ی جدید"_s, u"نمایش پروفایل"_s,
                          u"افزودن به پوشه"_s, u"سنجاق به بالا"_s, u"قفل گفتگو"_s,
                          u"راه‌اندازی دوباره‌ی ربات"_s, u"خواندن پیام"_s,
                          u"بی‌صدا کردن"_s, u"بایگانی"_s}));
  }

  void facts_data()
  {
    QTest::addColumn<QJsonObject>("room");
    QTest::addColumn<bool>("unreadLooking");
    QTest::addColumn<bool>("muted");
    QTest::addColumn<bool>("leavable");
    QTest::newRow("dm") << json(R"({"type":"dm","peer_id":5})") << false << false << false;
    QTest::newRow("saved") << json(R"({"type":"saved"})") << false << false << false;
    QTest::newRow("unread count wins over mark")
        << json(R"({"type":"group","unread":1,"marked_unread":false})") << true << false << true;
    // The end moment itself is no longer muted: the mute time must lie strictly after now.
    QTest::newRow("muted until exactly now")
        << json(R"({"type":"community","mute_in":0})") << false << false << true;
    // The level "none" mutes by itself, even with a mute time that has passed.
    QTest::newRow("muted and notify none")
        << json(R"({"type":"bridged","notify_level":"none","mute_in":-5})") << false << true
        << true;
    QTest::newRow("own channel") << json(R"({"type":"channel","personal_of":42})") << false << false
                                 << false;
  }

  void facts()
  {
    QFETCH(QJsonObject, room);
    QFETCH(bool, unreadLooking);
    QFETCH(bool, muted);
    QFETCH(bool, leavable);
    const RoomMenuFacts f = roomMenuFacts(roomOf(room), kNow, kMe, false, false, std::nullopt);
    QCOMPARE(f.unreadLooking, unreadLooking);
    QCOMPARE(f.muted, muted);
    QCOMPARE(f.leavable, leavable);
    QCOMPARE(f.botStopped, false);
  }

  // fromRoom is the chat a user's profile is opened from; 0 stands for none, as profile() reads an
  // empty room as 0.
  void profile_data()
  {
    QTest::addColumn<QJsonObject>("room");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<qint64>("fromRoom");
    QTest::newRow("dm") << json(R"({"type":"dm","peer_id":5})") << int(ProfileTarget::User)
                        << qint64(5) << qint64(7);
    QTest::newRow("secret") << json(R"({"type":"secret","peer_id":6})") << int(ProfileTarget::User)
                            << qint64(6) << qint64(7);
    QTest::newRow("dm without peer")
        << json(R"({"type":"dm"})") << int(ProfileTarget::Room) << qint64(7) << qint64(0);
    QTest::newRow("personal channel") << json(R"({"type":"channel","personal_of":5})")
                                      << int(ProfileTarget::User) << qint64(5) << qint64(0);
    QTest::newRow("group") << json(R"({"type":"group"})") << int(ProfileTarget::Room) << qint64(7)
                           << qint64(0);
    QTest::newRow("saved") << json(R"({"type":"saved"})") << int(ProfileTarget::None) << qint64(0)
                           << qint64(0);
  }

  void profile()
  {
    QFETCH(QJsonObject, room);
    QFETCH(int, kind);
    QFETCH(qint64, id);
    QFETCH(qint64, fromRoom);
    const ProfileTarget t = profileTarget(roomOf(room));
    QCOMPARE(int(t.kind), kind);
    QCOMPARE(t.id, id);
    QCOMPARE(t.room.value_or(0), fromRoom);
  }

  void muteTimes()
  {
    QCOMPARE(muteUntilFor(u"1h"_s, kNow), kNow.addSecs(3600));
    QCOMPARE(muteUntilFor(u"8h"_s, kNow), kNow.addSecs(28800));
    QCOMPARE(muteUntilFor(u"2d"_s, kNow), kNow.addSecs(172800));
    // "off" is a known choice without an end; "3h" is not one of the choices. Both give an empty
    // result, so the result alone does not tell them apart.
    QVERIFY(!muteUntilFor(u"off"_s, kNow));
    QVERIFY(!muteUntilFor(u"3h"_s, kNow));
    // Id, label and icon are joined so that one list comparison covers all three and the order;
    // the Persian labels must carry Persian digits.
    QStringList shown;
    for (const RoomMenuOption& o : muteOptions(SFa()))
      shown << o.id + u":"_s + o.label + u":"_s + o.icon;
    QCOMPARE(shown, QStringList({u"1h:برای ۱ ساعت:schedule"_s, u"8h:برای ۸ ساعت:schedule"_s,
                                 u"2d:برای ۲ روز:schedule"_s,
                                 u"off:تا وقتی خودم روشن کنم:notifications_off"_s}));
  }

  void roomOpen_data()
  {
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("open");
    QTest::newRow("its chat") << u"/rooms/7"_s << true;
    QTest::newRow("its pid") << u"/rooms/team"_s << true;
    QTest::newRow("with a query") << u"/rooms/7?seq=4"_s << true;
    QTest::newRow("another room") << u"/rooms/8"_s << false;
    // Deeper pages do not count as the room being open, though the query in the row above does no
    // harm.
    QTest::newRow("a page inside") << u"/rooms/7/info"_s << false;
    QTest::newRow("home") << u"/"_s << false;
    QTest::newRow("another kind") << u"/users/7"_s << false;
  }

  void roomOpen()
  {
    QFETCH(QString, location);
    QFETCH(bool, open);
    // Serves as the lookup and hides the file's roomOf() in this scope. Segments other than "team"
    // are read as numbers, and a non-number gives 0, which is not room 7.
    const auto roomOf = [](const QString& segment) -> qint64 {
      return segment == u"team" ? 7 : segment.toLongLong();
    };
    QCOMPARE(isRoomOpen(location, 7, roomOf), open);
  }

  void folderToggle()
  {
    bool added = false;
    // Taking a room out keeps the order of the others. Putting it in appends it, so 7 lands after
    // 9, and the flag tells which of the two happened.
    QCOMPARE(toggledRooms({3, 7, 9}, 7, &added), QList<qint64>({3, 9}));
    QVERIFY(!added);
    QCOMPARE(toggledRooms({3, 9}, 7, &added), QList<qint64>({3, 9, 7}));
    QVERIFY(added);
  }

  void moveBody()
  {
    // Moving to the feed also silences the channel, and moving back sets "all", whatever level it
    // had before.
    QCOMPARE(moveChannelBody(true), json(R"({"feed_only":true,"notify_level":"none"})"));
    QCOMPARE(moveChannelBody(false), json(R"({"feed_only":false,"notify_level":"all"})"));
  }
};

QTEST_GUILESS_MAIN(TestRoomMenu)
#include "tst_room_menu.moc"
