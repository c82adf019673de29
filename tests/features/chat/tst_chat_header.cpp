// The header bar's rules without a view: the title, the status line and its colour with the
// overrides of bridged and secret rooms, the action buttons, the room menu, and the info page a
// tap on the identity pill opens.

#include "features/chat/chat_header.h"
#include "l10n/app_calendar.h"
#include "l10n/s.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace quorel;
using namespace Qt::StringLiterals;

// Makes InfoPage known to Qt's meta-type system, so that infoPage_data() can use it as a column
// and QFETCH can read it back out of a QVariant. The macro has to stand at global scope, which is
// why the name is fully qualified.
Q_DECLARE_METATYPE(quorel::InfoPage)

namespace {

// Both tables live for the whole run, because sOf() hands out references to them.
const SEn kEn;
const SFa kFa;

// Any language other than "fa" gets the English strings, so a mistyped language in a row shows up
// as a text mismatch and not as an error of its own.
const S& sOf(const QString& language)
{
  // The casts give both arms the common base type. Without them the conditional operator would
  // have to reconcile two different classes, and the result could not be a plain reference to one
  // of the two constants.
  return language == u"fa" ? static_cast<const S&>(kFa) : static_cast<const S&>(kEn);
}

// The baseline row that the tests adjust field by field. Expected values elsewhere rest on it:
// room id 40 and peer id 12 reappear in infoPage_data(), and "Design team" and "Sara" in
// title_data().
db::Room room(const QString& type)
{
  db::Room r;
  r.id = 40;
  r.type = type;
  r.name = u"Design team"_s;
  r.role = u"member"_s;
  r.memberCount = 3;
  // Only the one-to-one types get a peer here. The other types keep the peer fields as db::Room
  // sets them up, so a test that wants a peer id on a group has to fill it in itself.
  if (type == u"dm" || type == u"secret") {
    r.peerId = 12;
    r.peerName = u"Sara"_s;
  }
  return r;
}

// Builds the JSON text that goes into the room's secret field. Only the state varies, and it is
// passed through unchecked; peer 12 matches the peer id that room() sets.
QString secretColumn(const QString& state)
{
  // toJson() returns UTF-8 bytes, so they are decoded explicitly into a QString.
  return QString::fromUtf8(
      QJsonDocument(QJsonObject{{"state", state}, {"initiator", 1}, {"peer", 12}})
          .toJson(QJsonDocument::Compact));
}

// The peer's own row, with the same id 12 that room() uses as peerId. By default the user is
// offline and has no status text.
db::User user(const QString& name, bool online = false, const QString& status = {})
{
  db::User u;
  u.id = 12;
  u.username = name.toLower();
  u.displayName = name;
  u.online = online;
  u.statusText = status;
  return u;
}

// Turns the entries into their string ids, so a failing comparison prints readable names. The
// order is kept, which makes it part of what menu() checks.
QStringList ids(const QList<RoomMenuEntry>& entries)
{
  QStringList out;
  for (RoomMenuEntry e : entries)
    out << menuEntryId(e);
  return out;
}

} // namespace

// Qt Test pairs each slot with the slot of the same name plus _data and runs it once per row, so a
// renamed test needs its table renamed too. QFETCH looks columns up by name and type, and both
// must match the addColumn calls. Where a table allows an empty type, the test passes no room at
// all.
class TestChatHeader : public QObject
{
  Q_OBJECT

private slots:
  void title_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("type"); // "": no row
    QTest::addColumn<bool>("peerName");
    QTest::addColumn<QString>("title");
    // With an empty type the room stays unset, so the peerName value has no effect in this row.
    QTest::newRow("no row") << u"en"_s << u""_s << true << u""_s;
    QTest::newRow("dm") << u"en"_s << u"dm"_s << true << u"Sara"_s;
    // A direct chat whose peer name is missing gets an empty title; it does not fall back to the
    // room's own name "Design team".
    QTest::newRow("dm without peer name") << u"en"_s << u"dm"_s << false << u""_s;
    QTest::newRow("secret") << u"fa"_s << u"secret"_s << true << u"Sara"_s;
    // The title of Saved Messages comes from the language's strings, although the row itself
    // carries the name "Design team".
    QTest::newRow("saved en") << u"en"_s << u"saved"_s << true << u"Saved Messages"_s;
    QTest::newRow("saved fa") << u"fa"_s << u"saved"_s << true
                              << u"پیام‌های ذخیره‌شده"_s;
    QTest::newRow("group") << u"en"_s << u"group"_s << true << u"Design team"_s;
    QTest::newRow("bridged") << u"fa"_s << u"bridged"_s << true << u"Design team"_s;
  }

  void title()
  {
    QFETCH(QString, language);
    QFETCH(QString, type);
    QFETCH(bool, peerName);
    QFETCH(QString, title);
    std::optional<db::Room> r;
    if (!type.isEmpty()) {
      r = room(type);
      // room() has already filled in "Sara" for a direct chat, so the missing name has to be made
      // by clearing it.
      if (!peerName)
        r->peerName.reset();
    }
    QCOMPARE(headerTitle(r, sOf(language)), title);
  }

  // Values must be streamed in the order of the columns and with their exact types. That is why
  // the member counts are written as 2LL: Qt Test checks the type, and a plain 2 would be an int
  // and not a qint64.
  void subtitle_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("type"); // "": no row
    QTest::addColumn<bool>("bot");
    QTest::addColumn<qint64>("members");
    QTest::addColumn<QString>("secret"); // the secret chat's state, "" for none
    QTest::addColumn<int>("peer");       // 0: no users row, 1: offline, 2: online
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("lastSeen");
    QTest::addColumn<QStringList>("typing"); // names of the typing users ("" unknown)
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accent");
    const QStringList none;
    // Who types.
    QTest::newRow("dm typing never names the peer")
        << u"en"_s << u"dm"_s << false << 2LL << u""_s << 1 << u""_s << u""_s
        << QStringList{u"Sara"_s} << u"is typing…"_s << true;
    // The peer is online here, yet the typing text wins over the online line.
    QTest::newRow("dm typing fa") << u"fa"_s << u"dm"_s << false << 2LL << u""_s << 2 << u""_s
                                  << u""_s << QStringList{u"سارا"_s} << u"در حال نوشتن…"_s << true;
    QTest::newRow("group, one name")
        << u"en"_s << u"group"_s << false << 5LL << u""_s << 0 << u""_s << u""_s
        << QStringList{u"Kian"_s} << u"Kian is typing…"_s << true;
    // The names are joined with the Persian comma in English too, and a second known name turns
    // "is" into "are".
    QTest::newRow("group, two names")
        << u"en"_s << u"group"_s << false << 5LL << u""_s << 0 << u""_s << u""_s
        << QStringList{u"Kian"_s, u"Sara"_s} << u"Kian، Sara are typing…"_s << true;
    QTest::newRow("group, two names fa")
        << u"fa"_s << u"group"_s << false << 5LL << u""_s << 0 << u""_s << u""_s
        << QStringList{u"کیان"_s, u"سارا"_s} << u"کیان، سارا در حال نوشتن…"_s << true;
    // An unknown name is dropped and the verb follows the names that remain: two users type, one
    // is known, and the text says "Sara is typing…".
    QTest::newRow("group, one of two names unknown")
        << u"en"_s << u"group"_s << false << 5LL << u""_s << 0 << u""_s << u""_s
        << QStringList{u""_s, u"Sara"_s} << u"Sara is typing…"_s << true;
    // When somebody types but no name is known, the text falls back to the nameless form that
    // direct chats use.
    QTest::newRow("group, no name known")
        << u"en"_s << u"group"_s << false << 5LL << u""_s << 0 << u""_s << u""_s
        << QStringList{u""_s} << u"is typing…"_s << true;
    // A direct chat with a person.
    QTest::newRow("online") << u"en"_s << u"dm"_s << false << 2LL << u""_s << 2 << u"Busy"_s
                            << u"Last active just now"_s << none << u"Online"_s << true;
    // Being online is the one state without typing that takes the accent colour in this table. The
    // row above shows that it also hides both the status text and the last-seen line.
    QTest::newRow("online fa") << u"fa"_s << u"dm"_s << false << 2LL << u""_s << 2 << u""_s << u""_s
                               << none << u"آنلاین"_s << true;
    // For an offline peer the last-seen line outranks the status text "Busy", and the colour stays
    // plain.
    QTest::newRow("last seen") << u"en"_s << u"dm"_s << false << 2LL << u""_s << 1 << u"Busy"_s
                               << u"Last active 5 minutes ago"_s << none
                               << u"Last active 5 minutes ago"_s << false;
    // The last-seen line does not depend on the peer's row: it shows even when in.peer is unset.
    QTest::newRow("last seen without users row")
        << u"en"_s << u"dm"_s << false << 2LL << u""_s << 0 << u""_s << u"Last active just now"_s
        << none << u"Last active just now"_s << false;
    // The status text is the last resort, used once typing, presence and last seen have nothing to
    // offer.
    QTest::newRow("status text") << u"en"_s << u"dm"_s << false << 2LL << u""_s << 1
                                 << u"On holiday"_s << u""_s << none << u"On holiday"_s << false;
    QTest::newRow("nothing known") << u"en"_s << u"dm"_s << false << 2LL << u""_s << 1 << u""_s
                                   << u""_s << none << u""_s << false;
    // A bot.
    QTest::newRow("bot status") << u"en"_s << u"dm"_s << true << 2LL << u""_s << 2
                                << u"Forecasts daily"_s << u""_s << none << u"Forecasts daily"_s
                                << false;
    // A bot's presence is not shown. The bot in the row above is online and still gets its status
    // text in the plain colour, and without a status the line stays empty.
    QTest::newRow("bot without status") << u"en"_s << u"dm"_s << true << 2LL << u""_s << 1 << u""_s
                                        << u""_s << none << u""_s << false;
    // Saved Messages and member counts.
    QTest::newRow("saved") << u"en"_s << u"saved"_s << false << 1LL << u""_s << 0 << u""_s << u""_s
                           << none << u"Notes, links and files for yourself"_s << false;
    QTest::newRow("saved fa") << u"fa"_s << u"saved"_s << false << 1LL << u""_s << 0 << u""_s
                              << u""_s << none << u"یادداشت، لینک و فایل برای خودتان"_s << false;
    // The count is grouped in thousands in the style of the language: 1234 becomes "1,234" here,
    // and the Persian row expects Persian digits with the Persian separator.
    QTest::newRow("members en") << u"en"_s << u"group"_s << false << 1234LL << u""_s << 0 << u""_s
                                << u""_s << none << u"1,234 members"_s << false;
    QTest::newRow("members fa") << u"fa"_s << u"channel"_s << false << 1234LL << u""_s << 0 << u""_s
                                << u""_s << none << u"۱٬۲۳۴ عضو"_s << false;
    QTest::newRow("no row") << u"en"_s << u""_s << false << 0LL << u""_s << 0 << u""_s << u""_s
                            << none << u""_s << false;
    // Bridged rooms name their network instead of the count, unless someone types.
    QTest::newRow("bridged") << u"en"_s << u"bridged"_s << false << 8LL << u""_s << 0 << u""_s
                             << u""_s << none << u"via Telegram"_s << false;
    QTest::newRow("bridged fa") << u"fa"_s << u"bridged"_s << false << 8LL << u""_s << 0 << u""_s
                                << u""_s << none << u"از طریق تلگرام"_s << false;
    QTest::newRow("bridged typing")
        << u"en"_s << u"bridged"_s << false << 8LL << u""_s << 0 << u""_s << u""_s
        << QStringList{u"Nika"_s} << u"Nika is typing…"_s << true;
    // Secret chats by their state.
    QTest::newRow("secret pending")
        << u"en"_s << u"secret"_s << false << 2LL << u"pending"_s << 1 << u""_s << u""_s << none
        << u"Waiting for the other person to come online…"_s << false;
    // The state replaces the text but not the colour: a typing peer still turns the line to the
    // accent, even though the words keep describing the pending chat.
    QTest::newRow("secret pending while typing")
        << u"en"_s << u"secret"_s << false << 2LL << u"pending"_s << 1 << u""_s << u""_s
        << QStringList{u"Sara"_s} << u"Waiting for the other person to come online…"_s << true;
    // An empty state leaves the room's secret field untouched in subtitle(), so this row covers a
    // secret room that has no state stored.
    QTest::newRow("secret without state counts as pending")
        << u"fa"_s << u"secret"_s << false << 2LL << u""_s << 1 << u""_s << u""_s << none
        << u"در انتظار آنلاین شدن طرف مقابل…"_s << false;
    // Same split as for a pending chat: the closed text stays while the accent follows the typing.
    QTest::newRow("secret closed while typing")
        << u"en"_s << u"secret"_s << false << 2LL << u"closed"_s << 1 << u""_s << u""_s
        << QStringList{u"Sara"_s} << u"This secret chat was ended"_s << true;
    QTest::newRow("secret closed fa")
        << u"fa"_s << u"secret"_s << false << 2LL << u"closed"_s << 1 << u""_s << u""_s << none
        << u"این گفتگوی امن پایان یافته است"_s << false;
    // The peer is online, but an active secret chat shows its own label in the plain colour and
    // gives away no presence.
    QTest::newRow("secret active") << u"en"_s << u"secret"_s << false << 2LL << u"active"_s << 2
                                   << u""_s << u""_s << none << u"Secret chat"_s << false;
    QTest::newRow("secret active fa") << u"fa"_s << u"secret"_s << false << 2LL << u"active"_s << 1
                                      << u""_s << u""_s << none << u"گفتگوی امن"_s << false;
    // Only the active state lets the typing text through, and it names the peer, which a plain
    // direct chat does not do.
    QTest::newRow("secret active typing")
        << u"en"_s << u"secret"_s << false << 2LL << u"active"_s << 1 << u""_s << u""_s
        << QStringList{u"Sara"_s} << u"Sara is typing…"_s << true;
  }

  void subtitle()
  {
    QFETCH(QString, language);
    QFETCH(QString, type);
    QFETCH(bool, bot);
    QFETCH(qint64, members);
    QFETCH(QString, secret);
    QFETCH(int, peer);
    QFETCH(QString, status);
    QFETCH(QString, lastSeen);
    QFETCH(QStringList, typing);
    QFETCH(QString, text);
    QFETCH(bool, accent);
    HeaderInputs in;
    if (!type.isEmpty()) {
      in.room = room(type);
      in.room->peerIsBot = bot;
      in.room->memberCount = members;
      if (type == u"bridged")
        in.room->bridgeNetwork = u"telegram"_s;
      if (!secret.isEmpty())
        in.room->secret = secretColumn(secret);
    }
    // 0 leaves in.peer unset, 1 gives an offline user and 2 an online one, so "no row" and
    // "offline" remain separate cases.
    if (peer > 0)
      in.peer = user(u"Sara"_s, peer == 2, status);
    in.lastSeen = lastSeen;
    in.typingNames = typing;
    // Counts the empty names as well, so a typing user whose name is unknown still counts as
    // typing. The cast is there because the list's size is wider than int in Qt 6.
    in.typingCount = int(typing.size());
    const HeaderSubtitle got = headerSubtitle(in, sOf(language));
    QCOMPARE(got.text, text);
    QCOMPARE(got.accent, accent);
  }

  // The last-seen line is the calendar's, read from the profile's time.
  void lastSeenFromProfile_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QVariant>("seen");
    QTest::addColumn<QString>("text");
    // The test's clock stands at 09:00 UTC, so 08:55 is five minutes ago.
    QTest::newRow("minutes ago") << u"en"_s << QVariant(u"2024-05-01T08:55:00Z"_s)
                                 << u"Last active 5 minutes ago"_s;
    QTest::newRow("minutes ago fa")
        << u"fa"_s << QVariant(u"2024-05-01T08:55:00Z"_s) << u"آخرین فعالیت: ۵ دقیقه پیش"_s;
    // An invalid QVariant stands for a profile without a last-seen time. The line then falls
    // through to the peer's status text.
    QTest::newRow("missing, status shows") << u"en"_s << QVariant() << u"On holiday"_s;
    // A value that cannot be read as a time behaves like a missing one and does not surface as
    // text.
    QTest::newRow("malformed, status shows")
        << u"en"_s << QVariant(u"yesterday"_s) << u"On holiday"_s;
  }

  void lastSeenFromProfile()
  {
    QFETCH(QString, language);
    QFETCH(QVariant, seen);
    QFETCH(QString, text);
    const AppCalendar calendar(CalendarKind::gregorian, language);
    // A fixed moment in UTC keeps "5 minutes ago" independent of the machine's clock and time
    // zone.
    const QDateTime now(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);
    HeaderInputs in;
    in.room = room(u"dm"_s);
    // The user must be offline, since being online would hide the last-seen line, and has a status
    // so that the fallback is visible.
    in.peer = user(u"Sara"_s, false, u"On holiday"_s);
    // No readable time becomes an empty string, which headerSubtitle() takes as nothing known.
    in.lastSeen = lastSeenText(calendar, seen, now).value_or(QString());
    QCOMPARE(headerSubtitle(in, sOf(language)).text, text);
  }

  // The verified column tells which field was read: identity() marks the room blue and the peer
  // gold. Only direct chats, bots included, expect gold.
  void identity_data()
  {
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("bot");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("verified");
    QTest::addColumn<bool>("tappable");
    QTest::addColumn<bool>("online"); // the peer's row says online
    QTest::addColumn<bool>("dot");
    QTest::newRow("dm") << u"dm"_s << false << u""_s << u"gold"_s << true << true << true;
    QTest::newRow("dm offline") << u"dm"_s << false << u""_s << u"gold"_s << true << false << false;
    // The bot is online, yet gets no dot, in line with its subtitle.
    QTest::newRow("bot") << u"dm"_s << true << u"kind"_s << u"gold"_s << true << true << false;
    // A secret chat has a peer too, but takes the room's mark and hides the online dot.
    QTest::newRow("secret") << u"secret"_s << false << u"lock"_s << u"blue"_s << true << true
                            << false;
    QTest::newRow("group") << u"group"_s << false << u"kind"_s << u"blue"_s << true << false
                           << false;
    QTest::newRow("channel") << u"channel"_s << false << u"kind"_s << u"blue"_s << true << false
                             << false;
    QTest::newRow("bridged") << u"bridged"_s << false << u""_s << u"blue"_s << true << false
                             << false;
    // Saved Messages is the one room type here whose identity pill does not react to a tap.
    QTest::newRow("saved") << u"saved"_s << false << u""_s << u"blue"_s << false << false << false;
  }

  void identity()
  {
    QFETCH(QString, type);
    QFETCH(bool, bot);
    QFETCH(QString, icon);
    QFETCH(QString, verified);
    QFETCH(bool, tappable);
    QFETCH(bool, online);
    QFETCH(bool, dot);
    db::Room r = room(type);
    r.peerIsBot = bot;
    r.verified = u"blue"_s;
    r.peerVerified = u"gold"_s;
    QCOMPARE(titleIcon(r), icon);
    QCOMPARE(verifiedMark(r), verified);
    QCOMPARE(identityTappable(r), tappable);
    HeaderInputs in;
    in.room = r;
    in.peer = user(u"Sara"_s, online);
    QCOMPARE(peerShownOnline(in), dot);
    // Without a room there is nothing to open, so the pill must not be tappable either.
    QVERIFY(!identityTappable(std::nullopt));
  }

  void actions_data()
  {
    QTest::addColumn<QString>("type"); // "": no row
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("bot");
    QTest::addColumn<bool>("peerId");
    QTest::addColumn<bool>("profile");
    QTest::addColumn<bool>("call");
    QTest::addColumn<bool>("video");
    QTest::newRow("no row") << u""_s << u"member"_s << false << false << true << false << false
                            << false;
    QTest::newRow("dm") << u"dm"_s << u"member"_s << false << false << true << true << true
                        << false;
    // The profile button needs the peer's id, while the call button does not: the call stays
    // available when the id is unknown.
    QTest::newRow("dm, peer id unknown")
        << u"dm"_s << u"member"_s << false << false << false << false << true << false;
    QTest::newRow("dm with a bot")
        << u"dm"_s << u"member"_s << false << true << true << false << false << false;
    // A secret chat leads to the peer's profile but offers no calls.
    QTest::newRow("secret") << u"secret"_s << u"member"_s << false << false << true << true << false
                            << false;
    QTest::newRow("saved") << u"saved"_s << u"owner"_s << false << false << false << false << false
                           << false;
    QTest::newRow("group") << u"group"_s << u"member"_s << false << false << false << false << false
                           << true;
    // In a group, read-only takes the video call away from plain members; the next two rows show
    // that owners and admins keep it.
    QTest::newRow("read-only group, member")
        << u"group"_s << u"member"_s << true << false << false << false << false << false;
    QTest::newRow("read-only group, owner")
        << u"group"_s << u"owner"_s << true << false << false << false << false << true;
    QTest::newRow("read-only group, admin")
        << u"group"_s << u"admin"_s << true << false << false << false << false << true;
    // In a channel a plain member has no video call even when the room is not read-only.
    QTest::newRow("channel, member")
        << u"channel"_s << u"member"_s << false << false << false << false << false << false;
    QTest::newRow("channel, admin")
        << u"channel"_s << u"admin"_s << true << false << false << false << false << true;
    // Even the owner of a bridged room gets none of the three buttons.
    QTest::newRow("bridged") << u"bridged"_s << u"owner"_s << false << false << false << false
                             << false << false;
  }

  void actions()
  {
    QFETCH(QString, type);
    QFETCH(QString, role);
    QFETCH(bool, readOnly);
    QFETCH(bool, bot);
    QFETCH(bool, peerId);
    QFETCH(bool, profile);
    QFETCH(bool, call);
    QFETCH(bool, video);
    std::optional<db::Room> r;
    if (!type.isEmpty()) {
      r = room(type);
      r->role = role;
      r->readOnly = readOnly;
      r->peerIsBot = bot;
      if (!peerId)
        r->peerId.reset();
      else if (!r->peerId)
        r->peerId = 30;
    }
    const HeaderActions got = headerActions(r);
    QCOMPARE(got.profile, profile);
    QCOMPARE(got.call, call);
    QCOMPARE(got.videoCall, video);
  }

  // The lists are compared in order, so moving an entry in the menu fails here just as adding or
  // dropping one does.
  void menu_data()
  {
    QTest::addColumn<QString>("type"); // "": no row
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("bot");
    QTest::addColumn<bool>("feedOnly");
    QTest::addColumn<QStringList>("entries");
    // The three general entries remain even when no room row is available.
    QTest::newRow("no row") << u""_s << u"member"_s << false << false
                            << QStringList{u"files"_s, u"starred"_s, u"pinned"_s};
    // Saved Messages also leads to the starred messages of every chat.
    QTest::newRow("saved") << u"saved"_s << u"owner"_s << false << false
                           << QStringList{u"files"_s, u"starred"_s, u"starredAll"_s, u"pinned"_s};
    // A direct chat offers the video call in the menu, while actions_data() expects no video
    // button for it. For groups it is the other way round.
    QTest::newRow("dm") << u"dm"_s << u"member"_s << false << false
                        << QStringList{u"videoCall"_s, u"files"_s,    u"starred"_s,
                                       u"pinned"_s,    u"chatInfo"_s, u"chatLock"_s};
    QTest::newRow("dm with a bot")
        << u"dm"_s << u"member"_s << true << false
        << QStringList{u"files"_s, u"starred"_s, u"pinned"_s, u"chatInfo"_s, u"chatLock"_s};
    // The two secret-chat entries sit between the general ones and the chat info, and there is no
    // video call.
    QTest::newRow("secret") << u"secret"_s << u"member"_s << false << false
                            << QStringList{u"files"_s,       u"starred"_s,       u"pinned"_s,
                                           u"secretTimer"_s, u"endSecretChat"_s, u"chatInfo"_s,
                                           u"chatLock"_s};
    QTest::newRow("group") << u"group"_s << u"member"_s << false << false
                           << QStringList{u"files"_s,   u"starred"_s,  u"pinned"_s,   u"mentions"_s,
                                          u"members"_s, u"chatInfo"_s, u"chatLock"_s, u"leave"_s};
    // A plain channel member does not get the member list, unlike a plain group member; the
    // owner's row below does have it.
    QTest::newRow("channel, member")
        << u"channel"_s << u"member"_s << false << false
        << QStringList{u"files"_s,    u"starred"_s,  u"pinned"_s, u"mentions"_s,
                       u"chatInfo"_s, u"chatLock"_s, u"leave"_s};
    // Feed-only adds one entry, addToChats, between chatInfo and chatLock, and changes nothing
    // else.
    QTest::newRow("channel, member, feed-only")
        << u"channel"_s << u"member"_s << false << true
        << QStringList{u"files"_s,    u"starred"_s,    u"pinned"_s,   u"mentions"_s,
                       u"chatInfo"_s, u"addToChats"_s, u"chatLock"_s, u"leave"_s};
    QTest::newRow("channel, owner")
        << u"channel"_s << u"owner"_s << false << false
        << QStringList{u"files"_s,   u"starred"_s,  u"pinned"_s,   u"mentions"_s,
                       u"members"_s, u"chatInfo"_s, u"chatLock"_s, u"leave"_s};
    // Bridged rooms have no mentions, members or leave entry.
    QTest::newRow("bridged") << u"bridged"_s << u"member"_s << false << false
                             << QStringList{u"files"_s, u"starred"_s, u"pinned"_s, u"chatInfo"_s,
                                            u"chatLock"_s};
  }

  void menu()
  {
    QFETCH(QString, type);
    QFETCH(QString, role);
    QFETCH(bool, bot);
    QFETCH(bool, feedOnly);
    QFETCH(QStringList, entries);
    std::optional<db::Room> r;
    if (!type.isEmpty()) {
      r = room(type);
      r->role = role;
      r->peerIsBot = bot;
      r->feedOnly = feedOnly;
    }
    QCOMPARE(ids(roomMenu(r)), entries);
  }

  // The ids are the strings that menuEntryId() gives and menuEntryOf() reads back. In this table
  // only ending a secret chat and leaving are marked as dangerous.
  void menuEntries_data()
  {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("fa");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("danger");
    QTest::newRow("video") << u"videoCall"_s << u"Video call"_s << u"تماس تصویری"_s << u"videocam"_s
                           << false;
    QTest::newRow("files") << u"files"_s << u"Files"_s << u"فایل‌ها"_s << u"attach_file"_s
                           << false;
    QTest::newRow("starred") << u"starred"_s << u"Starred"_s << u"منتخب‌ها"_s
                             << u"star_outline"_s << false;
    QTest::newRow("pinned") << u"pinned"_s << u"Pinned"_s << u"سنجاق‌ها"_s << u"push_pin"_s
                            << false;
    QTest::newRow("mentions") << u"mentions"_s << u"Mentions"_s << u"منشن‌ها"_s
                              << u"alternate_email"_s << false;
    QTest::newRow("members") << u"members"_s << u"Members"_s << u"اعضا"_s << u"people"_s << false;
    QTest::newRow("timer") << u"secretTimer"_s << u"Self-destruct timer"_s << u"تایمر حذف خودکار"_s
                           << u"timer"_s << false;
    QTest::newRow("end") << u"endSecretChat"_s << u"End secret chat"_s << u"پایان گفتگوی امن"_s
                         << u"lock"_s << true;
    QTest::newRow("info") << u"chatInfo"_s << u"Chat info"_s << u"اطلاعات گفتگو"_s << u"info"_s
                          << false;
    QTest::newRow("add") << u"addToChats"_s << u"Add to chats"_s << u"افزودن به گفتگوها"_s
                         << u"chat_bubble"_s << false;
    QTest::newRow("lock") << u"chatLock"_s << u"Chat lock"_s << u"قفل گفتگو"_s << u"lock_outline"_s
                          << false;
    QTest::newRow("leave") << u"leave"_s << u"Leave"_s << u"ترک کردن"_s << u"logout"_s << true;
  }

  void menuEntries()
  {
    QFETCH(QString, id);
    QFETCH(QString, en);
    QFETCH(QString, fa);
    QFETCH(QString, icon);
    QFETCH(bool, danger);
    const std::optional<RoomMenuEntry> entry = menuEntryOf(id);
    // Has to come before the dereferences below: QVERIFY leaves the function on failure, so an id
    // that is not recognised never reaches them.
    QVERIFY(entry);
    QCOMPARE(menuEntryId(*entry), id);
    QCOMPARE(menuEntryLabel(*entry, kEn), en);
    QCOMPARE(menuEntryLabel(*entry, kFa), fa);
    QCOMPARE(menuEntryIcon(*entry), icon);
    QCOMPARE(menuEntryDanger(*entry), danger);
    // An id that belongs to no entry gives an empty optional and not some default entry.
    QVERIFY(!menuEntryOf(u"unknown"_s));
  }

  // The expected numbers come from room(): 12 is the peer's id and 40 the room's. A user page
  // carries both, a room page has 0 in place of the user.
  void infoPage_data()
  {
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("peerId");
    QTest::addColumn<InfoPage>("page");
    QTest::newRow("dm") << u"dm"_s << true << InfoPage{InfoPage::Kind::User, 12, 40};
    QTest::newRow("secret") << u"secret"_s << true << InfoPage{InfoPage::Kind::User, 12, 40};
    // Without a peer id there is no user to show, so a direct chat falls back to the room's page.
    QTest::newRow("dm without peer id")
        << u"dm"_s << false << InfoPage{InfoPage::Kind::Room, 0, 40};
    QTest::newRow("group") << u"group"_s << false << InfoPage{InfoPage::Kind::Room, 0, 40};
    // The room type decides, not the mere presence of a peer id: a group that has one still opens
    // the room's page.
    QTest::newRow("group with a peer id")
        << u"group"_s << true << InfoPage{InfoPage::Kind::Room, 0, 40};
  }

  void infoPage()
  {
    QFETCH(QString, type);
    QFETCH(bool, peerId);
    QFETCH(InfoPage, page);
    db::Room r = room(type);
    // Makes the id's presence follow the column whatever the type: it is cleared for "dm without
    // peer id" and filled in for "group with a peer id", which room() leaves without one.
    if (!peerId)
      r.peerId.reset();
    else if (!r.peerId)
      r.peerId = 12;
    QCOMPARE(infoPageOf(r), page);
  }

  // Both paths ask for ringing; the video flag is appended after it only for a video call, and an
  // audio call leaves it out instead of sending a zero.
  void calls()
  {
    QCOMPARE(callPath(46, false), u"/call/46?ring=1"_s);
    QCOMPARE(callPath(46, true), u"/call/46?ring=1&video=1"_s);
  }
};

// Runs the tests on a QCoreApplication, so no display is needed. Since the class with Q_OBJECT is
// defined in this source file, the generated moc code has to be included after it.
QTEST_GUILESS_MAIN(TestChatHeader)
#include "tst_chat_header.moc"
