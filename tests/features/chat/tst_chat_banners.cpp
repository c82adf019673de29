// The rules of the chat page's banners and bars without a view: who is in a room's call, the
// channel hint of a direct chat, the pin shown and its line, a channel's mute state and the
// change its button asks for, and the selection bar's count and box.

#include "chat/api/users_api.h"
#include "features/chat/chat_banners.h"
#include "l10n/s.h"

#include <QtTest>

using namespace quorel;
using namespace Qt::StringLiterals;

namespace {

// The signed-in user's id in these tests. A call's member list that names 42 is what makes the
// banner say the user is in the call elsewhere.
constexpr qint64 kMe = 42;
// Serves both as the room whose banner is asked for and, in one call row, as the room this window
// is in a call in, so the two can be made equal.
constexpr qint64 kRoom = 7;

// Builds a row with just the fields the pin rules are tested on; the others keep their defaults.
// The attachments are JSON text, not a parsed list, so a row can also pass text that does not
// parse.
db::Message message(qint64 seq, const QString& body, std::optional<QDateTime> pinnedAt,
                    bool deleted = false, const QString& attachments = u"[]"_s)
{
  db::Message m;
  m.roomId = kRoom;
  m.seq = seq;
  m.body = body;
  m.pinnedAt = pinnedAt;
  m.deleted = deleted;
  m.attachments = attachments;
  return m;
}

// The day, hour and zone are fixed, so a larger minute is a later time: at(30) is 09:30 UTC, after
// at(10). Keep the minute within 0 to 59, as QTime is invalid outside that range.
QDateTime at(int minute)
{
  return QDateTime(QDate(2024, 5, 1), QTime(9, minute), Qt::UTC);
}

} // namespace

// Qt Test finds the private slots through the meta-object and pairs each test with the slot of the
// same name ending in _data, running it once per row. Rename both together. QFETCH looks a column
// up by its name and type at run time, so a column and its fetch must change together too.
class TestChatBanners : public QObject
{
  Q_OBJECT

private slots:
  // ---- the active-call banner ----

  void callBanner_data()
  {
    QTest::addColumn<QString>("call");
    // The room whose call this window is in; 0 stands for no call.
    QTest::addColumn<qint64>("windowCall");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("elsewhere");
    QTest::addColumn<int>("participants");
    QTest::newRow("no call") << "" << 0LL << false << false << 0;
    // Call text that cannot be decoded still means that a call is on: the banner is shown and the
    // count falls back to 0 instead of the banner being hidden.
    QTest::newRow("not JSON") << "{members: [1" << 0LL << true << false << 0;
    QTest::newRow("not an object") << "[42, 43]" << 0LL << true << false << 0;
    QTest::newRow("no members") << R"({"started_at": "2024-05-01T09:00:00Z"})" << 0LL << true
                                << false << 0;
    // An object under members is not searched for ids, so the key "42" neither counts as a
    // participant nor marks the user as present.
    QTest::newRow("members not a list")
        << R"({"members": {"42": true}})" << 0LL << true << false << 0;
    QTest::newRow("ids, not me") << R"({"members": [1, 2, 3]})" << 0LL << true << false << 3;
    QTest::newRow("ids, me") << R"({"members": [1, 42]})" << 0LL << true << true << 2;
    QTest::newRow("user_id is me")
        << R"({"members": [{"user_id": 42, "id": 900}]})" << 0LL << true << true << 1;
    // The entry's user_id names it even when its id is the user's.
    QTest::newRow("user_id wins over id")
        << R"({"members": [{"user_id": 5, "id": 42}]})" << 0LL << true << false << 1;
    // Without a user_id the entry's id is taken as the user's, so 42 is found here and both
    // entries count.
    QTest::newRow("id without user_id")
        << R"({"members": [{"id": 42}, {"id": 3}]})" << 0LL << true << true << 2;
    // An entry that names nobody still counts as one participant, but it cannot match the user.
    QTest::newRow("object without ids")
        << R"({"members": [{"name": "Sara"}]})" << 0LL << true << false << 1;
    // The window's call is in room 9 while the banner is for room 7, so the banner stays; 42 among
    // the members then makes it the elsewhere form.
    QTest::newRow("this window in another room's call")
        << R"({"members": [42]})" << 9LL << true << true << 1;
    // Both rooms are 7. The banner is hidden, and its other values are expected to stay at false
    // and 0 although the list holds the user.
    QTest::newRow("this window in this call")
        << R"({"members": [42]})" << kRoom << false << false << 0;
  }
  void callBanner()
  {
    QFETCH(QString, call);
    QFETCH(qint64, windowCall);
    QFETCH(bool, shown);
    QFETCH(bool, elsewhere);
    QFETCH(int, participants);
    // The qualifier is needed: inside the class the bare name finds the test slot, which hides the
    // free function of the same name. The same holds for the other qualified calls below.
    const CallBanner banner = quorel::callBanner(call, kRoom, windowCall, kMe);
    QCOMPARE(banner.shown, shown);
    QCOMPARE(banner.elsewhere, elsewhere);
    QCOMPARE(int(banner.participants), participants);
  }

  void callTexts_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("elsewhere");
    QTest::addColumn<int>("participants");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("action");
    QTest::newRow("en, join") << "en" << false << 3 << u"Call in progress · Participants: 3"_s
                              << u"Join call"_s;
    // The count is written in Persian digits, so 12 becomes ۱۲.
    QTest::newRow("fa, join")
        << "fa" << false << 12
        << u"تماس در جریان است · شرکت‌کنندگان: ۱۲"_s
        << u"پیوستن به تماس"_s;
    // The elsewhere texts leave the count out: the 2 passed here appears in neither language.
    QTest::newRow("en, elsewhere")
        << "en" << true << 2 << u"You are in this call in another window or device"_s
        << u"Move call here"_s;
    QTest::newRow("fa, elsewhere")
        << "fa" << true << 2 << u"در پنجره یا دستگاه دیگری در این تماس هستید"_s
        << u"انتقال تماس به اینجا"_s;
    QTest::newRow("en, undecodable")
        << "en" << false << 0 << u"Call in progress · Participants: 0"_s << u"Join call"_s;
  }
  void callTexts()
  {
    QFETCH(QString, language);
    QFETCH(bool, elsewhere);
    QFETCH(int, participants);
    QFETCH(QString, text);
    QFETCH(QString, action);
    const auto s = sForLanguage(language);
    const CallBanner banner{.shown = true, .elsewhere = elsewhere, .participants = participants};
    QCOMPARE(callBannerText(*s, banner), text);
    QCOMPARE(callBannerAction(*s, banner), action);
    // The path depends on the room alone, so it is the same for every row.
    QCOMPARE(callPath(kRoom), u"/call/7"_s);
  }

  // ---- the channel hint ----

  void channelHint_data()
  {
    QTest::addColumn<bool>("known");
    QTest::addColumn<qint64>("roomId"); // 0: the person has no channel
    QTest::addColumn<qint64>("posts");
    QTest::addColumn<bool>("following");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("shown");
    // The one row where the hint is shown. Each row after it breaks a single condition, so a
    // failing row points at the rule that changed.
    QTest::newRow("a channel with posts") << true << 26LL << 12LL << false << false << true;
    QTest::newRow("not known (yet, or failed)") << false << 0LL << 0LL << false << false << false;
    QTest::newRow("no room_id") << true << 0LL << 12LL << false << false << false;
    QTest::newRow("no posts") << true << 26LL << 0LL << false << false << false;
    QTest::newRow("followed") << true << 26LL << 12LL << true << false << false;
    QTest::newRow("closed for the person") << true << 26LL << 12LL << false << true << false;
  }
  void channelHint()
  {
    QFETCH(bool, known);
    QFETCH(qint64, roomId);
    QFETCH(qint64, posts);
    QFETCH(bool, following);
    QFETCH(bool, closed);
    QFETCH(bool, shown);
    constexpr qint64 peer = 22;
    // Stays empty when the channel is not known; the row's room and post columns are then not
    // used.
    std::optional<ChannelInfo> info;
    if (known)
      info = ChannelInfo{.roomId = roomId > 0 ? std::optional<qint64>(roomId) : std::nullopt,
                         .posts = posts,
                         .following = following};
    // The open case holds another person's id, 3, instead of an empty set. The hint must therefore
    // look for this peer, 22, and not merely ask whether anything was closed.
    const QSet<qint64> closedFor = closed ? QSet<qint64>{peer} : QSet<qint64>{3};
    QCOMPARE(channelHintShown(info, peer, closedFor), shown);
  }

  void channelHintApplies_data()
  {
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("bot");
    QTest::addColumn<qint64>("peer"); // 0: none
    QTest::addColumn<bool>("tab");
    QTest::addColumn<bool>("applies");
    QTest::newRow("dm with a person") << "dm" << false << 22LL << false << true;
    QTest::newRow("dm with a bot") << "dm" << true << 20LL << false << false;
    QTest::newRow("dm without a peer") << "dm" << false << 0LL << false << false;
    QTest::newRow("a tab is shown") << "dm" << false << 22LL << true << false;
    QTest::newRow("secret chat") << "secret" << false << 22LL << false << false;
    // A peer is set here and in the secret row as well, so it is the room's type that rules the
    // hint out.
    QTest::newRow("group") << "group" << false << 22LL << false << false;
  }
  void channelHintApplies()
  {
    QFETCH(QString, type);
    QFETCH(bool, bot);
    QFETCH(qint64, peer);
    QFETCH(bool, tab);
    QFETCH(bool, applies);
    db::Room room;
    room.id = kRoom;
    room.type = type;
    room.peerIsBot = bot;
    // A 0 in the row leaves the room's peer unset, which is the case of a direct chat without a
    // peer.
    if (peer > 0)
      room.peerId = peer;
    QCOMPARE(quorel::channelHintApplies(room, tab), applies);
  }

  void channelHintText_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    // The post count has no thousands separator, unlike the selection count further down, where
    // 1234 becomes 1,234.
    QTest::newRow("en") << "en" << u"Has a channel · 1250 posts"_s;
    QTest::newRow("fa") << "fa" << u"کانال دارد · ۱۲۵۰ پست"_s;
  }
  void channelHintText()
  {
    QFETCH(QString, language);
    QFETCH(QString, text);
    QCOMPARE(quorel::channelHintText(*sForLanguage(language), 1250), text);
  }

  void channelInfoFromJson_data()
  {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<qint64>("roomId"); // 0: none
    QTest::addColumn<qint64>("posts");
    QTest::addColumn<bool>("following");
    QTest::newRow("full") << QJsonObject{{"room_id", 26}, {"posts", 12}, {"following", true}}
                          << 26LL << 12LL << true;
    // Keys that are absent read as no room and not following.
    QTest::newRow("no channel") << QJsonObject{{"posts", 0}} << 0LL << 0LL << false;
    // A JSON null for the room is read as no room, not as room 0, and the posts beside it are
    // still taken.
    QTest::newRow("null room") << QJsonObject{{"room_id", QJsonValue::Null}, {"posts", 3}} << 0LL
                               << 3LL << false;
  }
  void channelInfoFromJson()
  {
    QFETCH(QJsonObject, json);
    QFETCH(qint64, roomId);
    QFETCH(qint64, posts);
    QFETCH(bool, following);
    const ChannelInfo info = ChannelInfo::fromJson(json);
    // No room is folded to 0 to match the column, so a row cannot use 0 as a real room id.
    QCOMPARE(info.roomId.value_or(0), roomId);
    QCOMPARE(info.posts, posts);
    QCOMPARE(info.following, following);
  }

  // ---- the pinned banner ----

  void newestPin_data()
  {
    QTest::addColumn<QList<db::Message>>("messages");
    QTest::addColumn<qint64>("seq"); // 0: none
    QTest::newRow("none loaded") << QList<db::Message>{} << 0LL;
    QTest::newRow("no pins") << QList<db::Message>{message(1, u"a"_s, {}), message(2, u"b"_s, {})}
                             << 0LL;
    // The order of pinning decides, not the order of the messages.
    QTest::newRow("newest of two")
        << QList<db::Message>{message(1, u"a"_s, at(30)), message(5, u"b"_s, at(10))} << 1LL;
    // Here the later pin is on the higher seq, 5 at 09:40 against 1 at 09:10. With the row before,
    // where seq 1 wins, this shows that seq does not decide.
    QTest::newRow("newest of two, listed newest first")
        << QList<db::Message>{message(5, u"b"_s, at(40)), message(1, u"a"_s, at(10))} << 5LL;
    // The deleted message has the later pin, 09:50 against 09:10, yet message 1 is chosen: deleted
    // rows are left out before the times count.
    QTest::newRow("a deleted pin is passed over")
        << QList<db::Message>{message(1, u"a"_s, at(10)), message(2, u""_s, at(50), true)} << 1LL;
    QTest::newRow("only a deleted pin")
        << QList<db::Message>{message(2, u""_s, at(50), true)} << 0LL;
  }
  void newestPin()
  {
    QFETCH(QList<db::Message>, messages);
    QFETCH(qint64, seq);
    const std::optional<db::Message> pin = quorel::newestPin(messages);
    QCOMPARE(pin ? pin->seq : 0, seq);
  }

  void pinPreview_data()
  {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("attachments");
    QTest::addColumn<QString>("preview");
    QTest::newRow("text") << "The plan for May"
                          << "[]"
                          << "The plan for May";
    // The emphasis marks are dropped and the line break becomes a space, so the preview fits on
    // one line.
    QTest::newRow("markup goes, one line") << "**Bold** text\nnext"
                                           << "[]"
                                           << "Bold text next";
    // Only the first attachment is named; the second adds nothing to the line.
    QTest::newRow("empty body, a file")
        << ""
        << R"([{"id": 1, "name": "Report.pdf"}, {"id": 2, "name": "b.png"}])"
        << "📎 Report.pdf";
    QTest::newRow("text with a file") << "See this"
                                      << R"([{"id": 1, "name": "Report.pdf"}])"
                                      << "See this";
    QTest::newRow("nothing") << ""
                             << "[]"
                             << "";
    // Attachments that do not parse give an empty line, the same as having none.
    QTest::newRow("attachments unreadable") << ""
                                            << "{oops"
                                            << "";
    // A sealed body is opened by the view; its sealed text is never the line.
    QTest::newRow("sealed") << "e2e1:c2VhbGVkLWJvZHk="
                            << "[]"
                            << "";
  }
  void pinPreview()
  {
    QFETCH(QString, body);
    QFETCH(QString, attachments);
    QFETCH(QString, preview);
    QCOMPARE(quorel::pinPreview(message(1, body, at(0), false, attachments)), preview);
  }

  void mayUnpin_data()
  {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("may");
    QTest::newRow("group owner") << "group"
                                 << "owner" << true;
    QTest::newRow("channel admin") << "channel"
                                   << "admin" << true;
    QTest::newRow("group member") << "group"
                                  << "member" << false;
    // In a direct chat the role does not matter: a plain member may unpin, while the same role in
    // a group or a secret chat may not.
    QTest::newRow("dm, either side") << "dm"
                                     << "member" << true;
    QTest::newRow("secret member") << "secret"
                                   << "member" << false;
  }
  void mayUnpin()
  {
    QFETCH(QString, type);
    QFETCH(QString, role);
    QFETCH(bool, may);
    QCOMPARE(quorel::mayUnpin(type, role), may);
  }

  // ---- the mute button ----

  void muted_data()
  {
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("untilMinutes"); // from now; 0: none
    QTest::addColumn<bool>("muted");
    QTest::newRow("all, no time") << "all" << 0 << false;
    QTest::newRow("none") << "none" << 0 << true;
    // The level none mutes by itself, so a mute time that has passed does not lift it.
    QTest::newRow("none, time passed") << "none" << -60 << true;
    QTest::newRow("all, until later") << "all" << 60 << true;
    // With the level all, only a time still ahead mutes. One minute back, 09:29 against 09:30, is
    // already over.
    QTest::newRow("all, until a past time") << "all" << -1 << false;
    QTest::newRow("mentions, until later") << "mentions" << 1 << true;
  }
  void muted()
  {
    QFETCH(QString, level);
    QFETCH(int, untilMinutes);
    QFETCH(bool, muted);
    // The current time is passed in, so the outcome does not hang on the machine's clock.
    const QDateTime now = at(30);
    // The minutes are an offset from 09:30: 60 gives 10:30 and -60 gives 08:30, while 0 gives no
    // time at all.
    const std::optional<QDateTime> until =
        untilMinutes ? std::optional<QDateTime>(now.addSecs(untilMinutes * 60)) : std::nullopt;
    QCOMPARE(isMuted(level, until, now), muted);
  }

  // The argument is the state now, not the one wanted: true means the room is muted, and the
  // change returned undoes that.
  void muteChange()
  {
    // Unmuting asks for every notification and clears the mute time.
    const RoomPrefs unmute = quorel::muteChange(true);
    QCOMPARE(unmute.notifyLevel, std::optional<QString>(u"all"_s));
    QVERIFY(unmute.clearMute);
    const RoomPrefs mute = quorel::muteChange(false);
    // Muting sets the level and no end time, so by the rule above it holds until the level is
    // changed.
    QCOMPARE(mute.notifyLevel, std::optional<QString>(u"none"_s));
    QVERIFY(!mute.clearMute);
    QVERIFY(!mute.muteUntil);
  }

  // ---- the selection bar ----

  void selectionCount_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("en 1") << "en" << 1LL << u"1 selected"_s;
    QTest::newRow("en 1234") << "en" << 1234LL << u"1,234 selected"_s;
    QTest::newRow("fa 3") << "fa" << 3LL << u"۳ انتخاب شده"_s;
    // Persian changes the thousands separator along with the digits: ٬ in place of the comma.
    QTest::newRow("fa 1234") << "fa" << 1234LL << u"۱٬۲۳۴ انتخاب شده"_s;
  }
  void selectionCount()
  {
    QFETCH(QString, language);
    QFETCH(qint64, count);
    QFETCH(QString, text);
    QCOMPARE(selectionCountText(*sForLanguage(language), count), text);
  }

  void selectionBox_data()
  {
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("side");
    QTest::addColumn<double>("height");
    QTest::newRow("narrow 400") << 400.0 << 12.0 << 50.0;
    QTest::newRow("749") << 749.0 << 12.0 << 50.0;
    // The wider box starts at 750 itself; 749 is the last whole width with the narrow one.
    QTest::newRow("750") << 750.0 << 16.0 << 54.0;
    QTest::newRow("1200") << 1200.0 << 16.0 << 54.0;
  }
  void selectionBox()
  {
    QFETCH(double, width);
    QFETCH(double, side);
    QFETCH(double, height);
    const SelectionBarBox box = selectionBarBox(width);
    QCOMPARE(box.side, side);
    QCOMPARE(box.height, height);
  }

  void selectionForwards()
  {
    QVERIFY(quorel::selectionForwards(u"group"_s));
    QVERIFY(quorel::selectionForwards(u"dm"_s));
    QVERIFY(quorel::selectionForwards(u"channel"_s));
    QVERIFY(!quorel::selectionForwards(u"secret"_s));
  }
};

// Runs on a QCoreApplication without a GUI, so the rules tested here must not come to need a
// window or a QGuiApplication.
QTEST_GUILESS_MAIN(TestChatBanners)
#include "tst_chat_banners.moc"
