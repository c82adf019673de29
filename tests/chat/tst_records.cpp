// Server records to cache rows, previews and the unread badge: pure functions, no server.

#include "chat/attachment_facts.h"
#include "chat/record_mapping.h"
#include "chat/sealed_bodies.h"
#include "net/api_error.h"
#include "net/json_bytes.h"
#include "net/json_read.h"
#include "net/json_text.h"

#include <QJsonDocument>
#include <QtTest>

#include <algorithm>
#include <vector>

using namespace quorel;
using namespace quorel::db;
using namespace Qt::StringLiterals;

namespace {

// No slash at the end: expected addresses below are built as kServer + "/a.png", so a trailing
// slash here would put two slashes into them.
const QString kServer = u"https://chat.example.org"_s;

// A room record that roomRow accepts as it stands. The tests change one or a few members through
// with(), so a failure points at those members. Optional members are left out here, which lets an
// empty change set test the defaults.
QJsonObject baseRoom()
{
  return {{"id", 7},        {"type", "group"},  {"name", "Team"},
          {"last_seq", 12}, {"role", "member"}, {"last_read_seq", 10}};
}

// A message record without kind, body, meta, attachments or reactions, so rows that change nothing
// see the defaults: kind "text", meta "" and reactions "[]". The client_msg_id is there because
// messageRow refuses a record without it.
QJsonObject baseMessage()
{
  return {{"room_id", 7},
          {"seq", 3},
          {"author_id", 2},
          {"client_msg_id", "c-3"},
          {"created_at", "2024-05-01T09:00:00Z"}};
}

/// Marks a member to leave out (a QJsonObject cannot hold an undefined value).
const QJsonValue kAbsent(u"<absent>"_s);

// Gives a copy of o with the changes laid over it. The object comes in by value, so the caller's
// stays as it was. A null in changes is inserted as a null, which the readers may treat
// differently from a member that is gone; use kAbsent for the latter.
QJsonObject with(QJsonObject o, const QJsonObject& changes)
{
  for (auto it = changes.begin(); it != changes.end(); ++it) {
    // The marker is recognised by its text, so "<absent>" can't serve as an ordinary value in a
    // test row. For example, {"id", kAbsent} on baseRoom() leaves a room without an id.
    if (it.value() == kAbsent)
      o.remove(it.key());
    else
      o.insert(it.key(), it.value());
  }
  return o;
}

/// A store that knows the plain text of one sealed body of room 7.
class KnownBodies final : public SealedBodies
{
public:
  // Not a coroutine, since the body has no co_await or co_return: the exception leaves the call
  // itself and not a later await of the task.
  QCoro::Task<QString> encrypt(qint64, QString) override { throw NoSecretKey(); }
  // Takes the body by value, so the text lives in the coroutine's own frame however long the task
  // waits. It gives the same answers as cachedPlain.
  QCoro::Task<std::optional<QString>> decrypt(qint64 roomId, QString body) override
  {
    co_return cachedPlain(roomId, body);
  }
  // Both the room and the exact text must match. The "other room" row of shownTexts rests on the
  // first condition and the "unknown" row on the second; an empty result there ends up as the lock
  // sign.
  std::optional<QString> cachedPlain(qint64 roomId, const QString& body) const override
  {
    if (roomId == 7 && body == u"e2e1:known")
      return u"opened text"_s;
    return std::nullopt;
  }
};

// True only when fn throws an ApiError of kind Format, which is how the readers refuse a malformed
// record. An ApiError of another kind, or no exception, gives false; an exception of another type
// passes through and fails the test by itself.
bool fails(const std::function<void()>& fn)
{
  try {
    fn();
  } catch (const ApiError& e) {
    return e.kind() == ApiError::Kind::Format;
  }
  return false;
}

} // namespace

// Qt Test runs a slot x() once for each row that x_data() adds, and QFETCH takes the cells by
// column name. The variable's type must be the one given to addColumn, so numbers in QVariant
// columns are written as qint64(2) and texts as u""_s. A row stays independent of the others
// because the slot builds its records afresh from the base functions.
class TestRecords : public QObject
{
  Q_OBJECT

private slots:
  void links_data()
  {
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("result"); // "-" for none
    // A number, an empty text and a null all mean no link, and none of them is an error. This is
    // looser than the text members of a room, where a number in place of the name is refused.
    QTest::newRow("number") << QJsonValue(5) << u"-"_s;
    QTest::newRow("empty text") << QJsonValue(u""_s) << u"-"_s;
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << u"-"_s;
    QTest::newRow("path") << QJsonValue(u"/a.png"_s) << kServer + u"/a.png"_s;
    QTest::newRow("no slash") << QJsonValue(u"media/a.png"_s) << kServer + u"/media/a.png"_s;
    // Two leading slashes are not read as the start of a host name: the text is still taken as a
    // path on the server, and joined to it with a single slash.
    QTest::newRow("two slashes") << QJsonValue(u"//a.png"_s) << kServer + u"/a.png"_s;
    QTest::newRow("https") << QJsonValue(u"https://cdn.example/a.png"_s)
                           << u"https://cdn.example/a.png"_s;
  }
  void links()
  {
    QFETCH(QJsonValue, value);
    QFETCH(QString, result);
    // No link turns into "-", so the rows that expect none would fail on an empty text. An empty
    // link and no link therefore stay apart.
    QCOMPARE(records::linkOf(kServer, value).value_or(u"-"_s), result);
  }

  void dates()
  {
    // The "offset" entry is the same moment as "z": 12:30 at three and a half hours ahead of UTC
    // is 09:00 UTC. "local" has no zone at all.
    const QJsonObject o{{"z", "2024-05-01T09:00:00Z"},
                        {"offset", "2024-05-01T12:30:00+03:30"},
                        {"local", "2024-05-01T09:00:00"},
                        {"null", QJsonValue::Null},
                        {"number", 5},
                        {"junk", "yesterday"}};
    const QDateTime utc(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);
    QCOMPARE(*records::optDate(o, u"z"), utc);
    // QDateTime compares moments and not their written form, so a result that keeps its offset
    // equals the UTC one.
    QCOMPARE(*records::optDate(o, u"offset"), utc);
    // A text without a zone is local time. The expected value is built without a zone as well, so
    // the check holds on a machine in any time zone.
    QCOMPARE(*records::optDate(o, u"local"), QDateTime(QDate(2024, 5, 1), QTime(9, 0)));
    // A null and a missing member both give an empty result, while a value of the wrong type or an
    // unreadable text throws. requireDate differs from optDate in that it refuses the null too.
    QVERIFY(!records::optDate(o, u"null"));
    QVERIFY(!records::optDate(o, u"absent"));
    QVERIFY(fails([&] { records::optDate(o, u"number"); }));
    QVERIFY(fails([&] { records::optDate(o, u"junk"); }));
    QVERIFY(fails([&] { records::requireDate(o, u"null"); }));
  }

  void roomColumns_data()
  {
    // Rows name the change to baseRoom(), the cache column to look at and its expected value.
    // Several of them tell NULL from an empty text, which the slot checks separately.
    QTest::addColumn<QJsonObject>("changes");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("expected"); // invalid: NULL
    QTest::newRow("favorite absent") << QJsonObject{} << u"favorite"_s << QVariant(false);
    QTest::newRow("favorite set") << QJsonObject{{"favorite_at", "2024-01-01T00:00:00Z"}}
                                  << u"favorite"_s << QVariant(true);
    QTest::newRow("invite absent") << QJsonObject{} << u"invite_active"_s << QVariant(true);
    QTest::newRow("invite false") << QJsonObject{{"invite_active", false}} << u"invite_active"_s
                                  << QVariant(false);
    // A text is neither true nor false, so the flag keeps its default. For invite_active that is
    // true and for read_only below it is false, so "no" leaves the invite active and "true" does
    // not make the room read only.
    QTest::newRow("invite text") << QJsonObject{{"invite_active", "no"}} << u"invite_active"_s
                                 << QVariant(true);
    // An empty address becomes NULL and not the bare server address, in line with linkOf, which
    // gives no link for an empty text.
    QTest::newRow("avatar empty") << QJsonObject{{"avatar_url", ""}} << u"avatar_url"_s
                                  << QVariant();
    QTest::newRow("avatar path") << QJsonObject{{"avatar_url", "/a/1.png"}} << u"avatar_url"_s
                                 << QVariant(kServer + u"/a/1.png"_s);
    QTest::newRow("read only text")
        << QJsonObject{{"read_only", "true"}} << u"read_only"_s << QVariant(false);
    // An object is kept in its column as compact JSON text. Without one the column holds an empty
    // text and not NULL, as the next row shows.
    QTest::newRow("secret object") << QJsonObject{{"secret", QJsonObject{{"v", 1}}}} << u"secret"_s
                                   << QVariant(u"{\"v\":1}"_s);
    QTest::newRow("secret absent") << QJsonObject{} << u"secret"_s << QVariant(u""_s);
    QTest::newRow("privacy default") << QJsonObject{} << u"privacy"_s << QVariant(u"private"_s);
    // The two name columns treat null differently: username becomes an empty text, peer_name stays
    // NULL. Code that reads the cache can tell an unknown peer name from an empty one.
    QTest::newRow("username null")
        << QJsonObject{{"username", QJsonValue::Null}} << u"username"_s << QVariant(u""_s);
    QTest::newRow("peer name null")
        << QJsonObject{{"peer_name", QJsonValue::Null}} << u"peer_name"_s << QVariant();
    QTest::newRow("no last message") << QJsonObject{} << u"preview_kind"_s << QVariant(u"text"_s);
    // The last message is mapped along with its room: its kind "poll" puts the chart sign before
    // the body, so "Q" is stored as "📊 Q".
    QTest::newRow("last message kind")
        << QJsonObject{{"last_message", with(baseMessage(), {{"kind", "poll"}, {"body", "Q"}})}}
        << u"preview"_s << QVariant(u"📊 Q"_s);
    QTest::newRow("last message author") << QJsonObject{{"last_message", baseMessage()}}
                                         << u"preview_author"_s << QVariant(qint64(2));
  }
  void roomColumns()
  {
    QFETCH(QJsonObject, changes);
    QFETCH(QString, column);
    QFETCH(QVariant, expected);
    const RoomsCompanion c = records::roomRow(with(baseRoom(), changes), kServer, {});
    QVariant actual;
    // Tells a column that is missing from one that holds NULL. As actual starts out invalid, a
    // misspelt column name in a row that expects NULL would otherwise pass.
    bool present = false;
    for (const auto& [name, value] : toColumns(c)) {
      if (name == column) {
        actual = value;
        present = true;
      }
    }
    QVERIFY2(present, qPrintable(column));
    // An invalid QVariant turns into an empty text, so comparing texts alone could not tell NULL
    // from "". Validity is therefore settled before the values are compared.
    if (!expected.isValid()) {
      QVERIFY(!actual.isValid());
    } else {
      QVERIFY2(actual.isValid(), qPrintable(column));
      // Compared as text, so an int 2 matches a qint64 2 and a bool matches through "true" or
      // "false". The stored type itself is not part of the check.
      QCOMPARE(actual.toString(), expected.toString());
    }
  }

  // The draft and the unread mark belong to the device, so mapping a new server record has to
  // carry them over from the stored room or they would be lost with the write. syncedSeq is
  // handled the other way round and stays unset.
  void roomLocalColumns()
  {
    Room stored;
    stored.draft = u"half a sentence"_s;
    stored.markedUnread = true;
    // Set so that the check of kept.syncedSeq means something: the stored room does have a value,
    // and the row must still leave it out.
    stored.syncedSeq = 9;
    const RoomsCompanion kept = records::roomRow(baseRoom(), kServer, stored);
    QCOMPARE(kept.draft.value(), u"half a sentence"_s);
    QCOMPARE(kept.markedUnread.value(), true);
    QVERIFY(!kept.syncedSeq.present());
    // With no stored room there is nothing to carry over, and the local columns stay unset instead
    // of being filled with empty values.
    const RoomsCompanion fresh = records::roomRow(baseRoom(), kServer, {});
    QVERIFY(!fresh.draft.present());
    QVERIFY(!fresh.markedUnread.present());
    QVERIFY(!fresh.syncedSeq.present());
  }

  void roomRejects_data()
  {
    // Each row spoils a single member of a good room, so the refusal can come from that member
    // alone. Numbers are not read out of texts: id "7" and unread "3" are refused although their
    // digits would parse. Flags are more lenient, as the roomColumns rows show.
    QTest::addColumn<QJsonObject>("changes");
    QTest::newRow("no id") << QJsonObject{{"id", kAbsent}};
    QTest::newRow("id as text") << QJsonObject{{"id", "7"}};
    QTest::newRow("no role") << QJsonObject{{"role", kAbsent}};
    QTest::newRow("name number") << QJsonObject{{"name", 3}};
    QTest::newRow("bad date") << QJsonObject{{"created_at", "soon"}};
    QTest::newRow("unread text") << QJsonObject{{"unread", "3"}};
  }
  void roomRejects()
  {
    QFETCH(QJsonObject, changes);
    QVERIFY(fails([&] { records::roomRow(with(baseRoom(), changes), kServer, {}); }));
  }

  // A record read through its members gives what the object gives, for names it keeps and
  // names it does not, present or not; and the readers keep their checks.
  void membersReadAsTheObject_data()
  {
    // Covers the four cases of a lookup: kept and present, kept and missing ("zzz"), not kept but
    // present ("role") and neither ("missing"). "a" and "zzz" stand at the two ends of the kept
    // list, where a walk over sorted names is easiest to get wrong.
    QTest::addColumn<QString>("name");
    QTest::newRow("kept text") << u"name"_s;
    QTest::newRow("kept number") << u"id"_s;
    QTest::newRow("kept null") << u"description"_s;
    QTest::newRow("kept absent") << u"zzz"_s;
    QTest::newRow("first kept") << u"a"_s;
    QTest::newRow("other present") << u"role"_s;
    QTest::newRow("other absent") << u"missing"_s;
    QTest::newRow("other object") << u"last_message"_s;
  }
  void membersReadAsTheObject()
  {
    QFETCH(QString, name);
    // The names are written in ascending order. membersFoundInOnePass sorts its list before the
    // same call, so keep the order when adding a name.
    static const std::array kept{"a"_L1, "description"_L1, "id"_L1, "name"_L1, "zzz"_L1};
    QJsonObject o = baseRoom();
    o.insert(u"a"_s, true);
    o.insert(u"description"_s, QJsonValue::Null);
    o.insert(u"last_message"_s, QJsonObject{{"kind", "text"}});
    const json::Members m(o, kept);
    // The view passed to value() does not own its characters, so the bytes need a variable that
    // outlives the call.
    const QByteArray latin1 = name.toLatin1();
    // For a missing name o.value() is undefined, which is not equal to a JSON null. So "kept null"
    // and "kept absent" check that the two are not mixed up.
    QCOMPARE(m.value(QLatin1StringView(latin1)), o.value(name));
  }

  // Whatever names an object and the kept list share, or do not, each kept name finds its own
  // member (every member holds a value of its own) and any other name is read from the object.
  void membersFoundInOnePass_data()
  {
    QTest::addColumn<QStringList>("members"); // the object's
    QTest::addColumn<QStringList>("kept");
    // "i" is a prefix of "id", and "id" of both "id_x" and "idx". A comparison that stops at the
    // shorter name would match the wrong member. "idx" is not kept, so it has to be passed over
    // and still be found in the object.
    QTest::newRow("shared prefixes") << QStringList{u"i"_s, u"id"_s, u"id_x"_s, u"idx"_s}
                                     << QStringList{u"id"_s, u"id_x"_s, u"i"_s, u"zz"_s};
    QTest::newRow("no kept name present")
        << QStringList{u"b"_s, u"d"_s} << QStringList{u"a"_s, u"c"_s, u"e"_s};
    QTest::newRow("every member kept")
        << QStringList{u"c"_s, u"a"_s, u"b"_s} << QStringList{u"a"_s, u"b"_s, u"c"_s};
    QTest::newRow("kept names around the members")
        << QStringList{u"m"_s, u"n"_s} << QStringList{u"a"_s, u"m"_s, u"z"_s};
    // The object also holds names that no Latin-1 name can match. They must be passed over without
    // losing the place among those that can: "z", "é" and "ÿ", the last being U+00FF, the top of
    // Latin-1.
    QTest::newRow("names beyond ASCII")
        << QStringList{u"z"_s, u"é"_s, u"ü"_s, u"名"_s, u"Ａ"_s, u"😀"_s, u"ÿ"_s}
        << QStringList{u"ÿ"_s, u"z"_s, u"é"_s, u"a"_s};
    QTest::newRow("empty object") << QStringList{} << QStringList{u"id"_s};
  }
  void membersFoundInOnePass()
  {
    QFETCH(QStringList, members);
    QFETCH(QStringList, kept);
    QJsonObject o;
    for (qsizetype i = 0; i < members.size(); ++i)
      o.insert(members[i], int(i) + 1);
    // Owns the characters that names only points at, so it has to live as long as names and m are
    // in use.
    std::vector<QByteArray> latin1;
    for (const QString& name : std::as_const(kept))
      latin1.push_back(name.toLatin1());
    std::vector<QLatin1StringView> names;
    for (const QByteArray& name : latin1)
      names.emplace_back(name);
    // The rows list kept names in any order; "id", "id_x", "i", "zz" becomes "i", "id", "id_x",
    // "zz" here before Members sees it.
    std::sort(names.begin(), names.end());
    const json::Members m(o, names);
    // Asks for the object's names and the kept ones together, so names found on one side only are
    // tried as well, and then for one that neither side has.
    QStringList asked = members + kept;
    asked.append(u"absent"_s);
    for (const QString& name : std::as_const(asked)) {
      // toLatin1 replaces a character it cannot hold, so such a name does not survive the way
      // there and back. "é" does and is asked for; "名" does not and is skipped, because value()
      // takes Latin-1 names.
      if (QString::fromLatin1(name.toLatin1()) != name)
        continue; // not a Latin-1 name
      const QByteArray key = name.toLatin1();
      QVERIFY2(m.value(QLatin1StringView(key)) == o.value(name), qPrintable(name));
    }
  }

  // The readers must refuse or fall back the same way through Members as on a plain object.
  // "role", "mentions", "read_only" and "peer_name" are outside the kept list on purpose, so the
  // checks also cover values that come from the object itself.
  void membersKeepTheChecks()
  {
    static const std::array kept{"id"_L1, "name"_L1, "unread"_L1};
    const QJsonObject o{{"id", "7"}, {"name", 3}, {"unread", 4}, {"read_only", true}};
    const json::Members m(o, kept);
    QVERIFY(fails([&] { json::requireInteger(m, "id"_L1); }));
    QVERIFY(fails([&] { json::requireText(m, "name"_L1); }));
    QVERIFY(fails([&] { json::requireText(m, "role"_L1); }));
    QCOMPARE(json::optInteger(m, "unread"_L1, 0), 4);
    // "mentions" is in neither the list nor the object, so the fallback 9 comes back. The line
    // above has a fallback of 0 and gets the real 4, which shows that the fallback does not
    // replace a present value.
    QCOMPARE(json::optInteger(m, "mentions"_L1, 9), 9);
    QVERIFY(json::isTrue(m, "read_only"_L1));
    QVERIFY(!json::optNullableText(m, "peer_name"_L1));
  }

  void peer()
  {
    // peer_username and peer_presence are left out, so the checks below also cover what the row
    // holds without them: an empty user name and the presence "online".
    const QJsonObject room = with(baseRoom(), {{"type", "dm"},
                                               {"peer_id", 5},
                                               {"peer_name", "Sara"},
                                               {"peer_avatar_url", "/u/5.png"},
                                               {"peer_is_bot", true}});
    const UsersCompanion u = records::peerRow(room, kServer, true);
    QCOMPARE(u.id.value(), 5);
    QCOMPARE(u.displayName.value(), u"Sara"_s);
    QCOMPARE(u.username.value(), u""_s);
    QCOMPARE(u.presence.value(), u"online"_s);
    QCOMPARE(u.avatarUrl.value(), kServer + u"/u/5.png"_s);
    QVERIFY(u.isBot.value());
    QVERIFY(u.online.value());
  }

  void messageColumns_data()
  {
    QTest::addColumn<QJsonObject>("changes");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("expected");
    // No meta and an empty one stay apart: the first is stored as an empty text, the second as
    // "{}".
    QTest::newRow("meta absent") << QJsonObject{} << u"meta"_s << QVariant(u""_s);
    QTest::newRow("meta empty object")
        << QJsonObject{{"meta", QJsonObject{}}} << u"meta"_s << QVariant(u"{}"_s);
    // A fraction is cut and not rounded, so 2.9 becomes 2. A null counts as 0, but the text "2" is
    // refused, as messageRejects checks.
    QTest::newRow("comments fraction")
        << QJsonObject{{"comments", 2.9}} << u"comments"_s << QVariant(qint64(2));
    QTest::newRow("comments null")
        << QJsonObject{{"comments", QJsonValue::Null}} << u"comments"_s << QVariant(qint64(0));
    QTest::newRow("reactions absent") << QJsonObject{} << u"reactions"_s << QVariant(u"[]"_s);
    QTest::newRow("mentions list")
        << QJsonObject{{"mentions", QJsonArray{1, 2}}} << u"mentions"_s << QVariant(u"[1,2]"_s);
    QTest::newRow("kind default") << QJsonObject{} << u"kind"_s << QVariant(u"text"_s);
    // Only a JSON true marks a message as deleted; the number 1 does not.
    QTest::newRow("deleted only true")
        << QJsonObject{{"deleted", 1}} << u"deleted"_s << QVariant(false);
    QTest::newRow("state") << QJsonObject{} << u"state"_s << QVariant(qint64(0));
    QTest::newRow("local files") << QJsonObject{} << u"local_files"_s << QVariant(u"[]"_s);
  }
  void messageColumns()
  {
    QFETCH(QJsonObject, changes);
    QFETCH(QString, column);
    QFETCH(QVariant, expected);
    const MessagesCompanion c = records::messageRow(with(baseMessage(), changes));
    // The star is not taken from the server's record. Left unset, it is told apart from a star
    // that is set to false.
    QVERIFY(!c.starred.present());
    for (const auto& [name, value] : toColumns(c)) {
      if (name == column) {
        QCOMPARE(value.toString(), expected.toString());
        // A match ends the row's run. Falling out of the loop means that the mapping has no column
        // of that name, which is reported as a failure and not passed over.
        return;
      }
    }
    QFAIL(qPrintable(u"no column "_s + column));
  }

  void messageRejects_data()
  {
    QTest::addColumn<QJsonObject>("changes");
    // A cache row can't do without the client id, while a record read for a preview can:
    // previewRecord drops the same member and gets an empty text.
    QTest::newRow("no client id") << QJsonObject{{"client_msg_id", kAbsent}};
    QTest::newRow("no created_at") << QJsonObject{{"created_at", kAbsent}};
    QTest::newRow("seq text") << QJsonObject{{"seq", "3"}};
    QTest::newRow("body number") << QJsonObject{{"body", 5}};
    QTest::newRow("comments text") << QJsonObject{{"comments", "2"}};
  }
  void messageRejects()
  {
    QFETCH(QJsonObject, changes);
    QVERIFY(fails([&] { records::messageRow(with(baseMessage(), changes)); }));
  }

  void previewRecord()
  {
    // messageRecord is the lenient counterpart of messageRow. The missing client id becomes an
    // empty text, and the local fields get neutral values: no star, and "[]" for the local files.
    const Message m = records::messageRecord(
        with(baseMessage(), {{"client_msg_id", kAbsent}, {"attachments", QJsonArray{}}}));
    QCOMPARE(m.meta, u""_s);
    QCOMPARE(m.clientMsgId, u""_s);
    QCOMPARE(m.kind, u"text"_s);
    QCOMPARE(m.seq, 3);
    QVERIFY(!m.starred);
    QCOMPARE(m.localFiles, u"[]"_s);
    QVERIFY(!m.editedAt);
  }

  void previews_data()
  {
    QTest::addColumn<QJsonObject>("changes");
    QTest::addColumn<QString>("preview");
    // Deletion wins over the body: the text of a deleted message must not show up in the room
    // list, even when the record still carries it.
    QTest::newRow("deleted") << QJsonObject{{"deleted", true}, {"body", "secret plan"}} << u""_s;
    // A system message shows its meta as JSON text instead of a body. Without a meta the preview
    // is "{}", whereas the meta column of such a message holds an empty text.
    QTest::newRow("system without meta") << QJsonObject{{"kind", "system"}} << u"{}"_s;
    QTest::newRow("system meta") << QJsonObject{{"kind", "system"}, {"meta", QJsonObject{{"a", 1}}}}
                                 << u"{\"a\":1}"_s;
    QTest::newRow("two lines") << QJsonObject{{"body", "one\ntwo"}} << u"one two"_s;
    QTest::newRow("location empty") << QJsonObject{{"kind", "location"}} << u"📍"_s;
    // The pin and a space are put before the body and the ends are trimmed after that. So " Tehran
    // " keeps its leading space, which gives two after the pin, and loses the trailing one. With
    // an empty body the joining space is trimmed as well, which leaves the bare pin of the row
    // above.
    QTest::newRow("location") << QJsonObject{{"kind", "location"}, {"body", " Tehran "}}
                              << u"📍  Tehran"_s;
    QTest::newRow("poll") << QJsonObject{{"kind", "poll"}, {"body", "Lunch?"}} << u"📊 Lunch?"_s;
    // Without a body the first file speaks for the message: a NUL character, then its type. The
    // NUL sets this apart from a typed text such as "image/jpeg"; with no type the NUL stands
    // alone, and an empty file list gives an empty preview.
    QTest::newRow("jpeg only") << QJsonObject{{"attachments",
                                               QJsonArray{QJsonObject{{"mime", "image/jpeg"}}}}}
                               << QString(QChar(0)) + u"image/jpeg"_s;
    QTest::newRow("file without type")
        << QJsonObject{{"attachments", QJsonArray{QJsonObject{}}}} << QString(QChar(0));
    QTest::newRow("nothing") << QJsonObject{{"attachments", QJsonArray{}}} << u""_s;
    // previewOf gets no store of opened bodies, so a sealed text is kept as it came. It is opened
    // when shown, by shownText; the poll row below matches the shape that shownTexts opens behind
    // its sign.
    QTest::newRow("sealed stays sealed") << QJsonObject{{"body", "e2e1:known"}} << u"e2e1:known"_s;
    QTest::newRow("sealed poll") << QJsonObject{{"kind", "poll"}, {"body", "e2e1:known"}}
                                 << u"📊 e2e1:known"_s;
  }
  void previews()
  {
    QFETCH(QJsonObject, changes);
    QFETCH(QString, preview);
    QCOMPARE(records::previewOf(with(baseMessage(), changes)), preview);
  }

  // ---- the server's member order ----

  void receivedTextIsCompactJson_data()
  {
    QTest::addColumn<QByteArray>("text");
    // Members already in name order: the compact text is exactly QJsonDocument's.
    QTest::newRow("spaces") << QByteArray(" { \"a\" : [ 1 , 2 ] ,\n\t\"b\" : { } } ");
    QTest::newRow("escapes") << QByteArray("{\"a\":\"q\\\"b\\\\s\\/n\\n\\t\\u0001\\u00e9\"}");
    QTest::newRow("persian and emoji") << QByteArray("[\"سلام\", \"\\ud83d\\ude00\", \"😀\"]");
    QTest::newRow("lone surrogate") << QByteArray("[\"\\ud800x\"]");
    // Numbers are written anew and not copied: 1.0 becomes 1 and 1e2 becomes 100. 9007199254740993
    // is 2 to the 53rd plus 1, which a double cannot hold, so a detour through double would show.
    QTest::newRow("numbers") << QByteArray("[1.0, 1e2, -0, 0.5, -12, 9007199254740993, 1E-7]");
    QTest::newRow("beyond 64 bits") << QByteArray("[123456789012345678901234]");
    QTest::newRow("literals") << QByteArray("[true, false, null]");
    // Brackets, commas, colons and an escaped quote inside texts must not be taken for structure.
    QTest::newRow("brackets in strings") << QByteArray("{\"a\":\"}]{[,:\\\"\",\"b\":[\"]\"]}");
    QTest::newRow("scalar") << QByteArray(" \"x\" ");
  }
  void receivedTextIsCompactJson()
  {
    QFETCH(QByteArray, text);
    QJsonParseError error;
    // Wrapped in an array because QJsonDocument takes an object or an array at the top, and the
    // "scalar" row is a bare text. The same brackets are put around the compact text before the
    // two are compared.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + text + "]", &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QByteArray expected = QJsonDocument(doc.array()).toJson(QJsonDocument::Compact);
    const QString compact = json::ReceivedText(text).compact();
    QCOMPARE(u"["_s + compact + u"]"_s, QString::fromUtf8(expected));
  }

  void receivedTextFindsMembers_data()
  {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // compact; empty: not found
    const QByteArray record =
        "{ \"t\" : \"evt\", \"data\" : {\"z\": \"}\", \"meta\": {\"y\": 2, \"b\": [3, {\"d\": 4, "
        "\"c\": 5}]}},"
        " \"meta\" : 1, \"s\\u0065q\" : 9, \"dup\": 1, \"dup\": {\"k\": 2, \"j\": 3} }";
    QTest::newRow("nested value")
        << record << u"data"_s << u"{\"z\":\"}\",\"meta\":{\"y\":2,\"b\":[3,{\"d\":4,\"c\":5}]}}"_s;
    QTest::newRow("top level only") << record << u"meta"_s << u"1"_s;
    QTest::newRow("escaped name") << record << u"seq"_s << u"9"_s;
    QTest::newRow("repeated name: the last") << record << u"dup"_s << u"{\"k\":2,\"j\":3}"_s;
    QTest::newRow("absent") << record << u"room"_s << u""_s;
    // An array is not searched, even when its element has the name asked for.
    QTest::newRow("not an object") << QByteArray("[{\"a\":1}]") << u"a"_s << u""_s;
    QTest::newRow("empty object") << QByteArray("{ }") << u"a"_s << u""_s;
  }
  void receivedTextFindsMembers()
  {
    QFETCH(QByteArray, text);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QByteArray latin = key.toLatin1();
    const json::ReceivedText member = json::ReceivedText(text).member(QLatin1StringView(latin));
    // A member that isn't there is an empty text whose compact form is empty too, so callers can
    // go on without a separate check.
    QCOMPARE(member.isEmpty(), value.isEmpty());
    QCOMPARE(member.compact(), value);
  }

  void receivedTextElements()
  {
    // The first element has "]," inside a text, which would end it too early if quotes were
    // ignored.
    const json::ReceivedText list(QByteArray(" [ {\"b\":1,\"a\":\"],\"} , 2 ,\"x\", [ ] ] "));
    const QList<json::ReceivedText> elements = list.elements();
    QStringList compact;
    for (const json::ReceivedText& e : elements)
      compact.append(e.compact());
    QCOMPARE(compact, (QStringList{u"{\"b\":1,\"a\":\"],\"}"_s, u"2"_s, u"\"x\""_s, u"[]"_s}));
    // An element is a received text in its own right, so members can be looked up in it without
    // parsing the whole list again.
    QCOMPARE(elements.first().member("a"_L1).compact(), u"\"],\""_s);
    QVERIFY(json::ReceivedText(QByteArray("[]")).elements().isEmpty());
    // An object has no elements, although there is an array inside it.
    QVERIFY(json::ReceivedText(QByteArray("{\"a\":[1]}")).elements().isEmpty());
  }

  void jsonColumnsKeepTheServerOrder_data()
  {
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<bool>("room");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("expected");
    // Members are deliberately out of alphabetical order. QJsonObject sorts its names, so secret
    // would come out as initiator, peer, state if it were written from the parsed object.
    const QByteArray room =
        "{\"id\": 7, \"type\": \"secret\", \"name\": \"Team\", \"last_seq\": 12, \"role\": "
        "\"member\","
        " \"last_read_seq\": 10, \"secret\": {\"state\": \"active\", \"initiator\": 1, \"peer\": "
        "2},"
        " \"call\": {\"id\": \"c1\", \"video\": false, \"by\": 2},"
        " \"last_message\": {\"room_id\": 7, \"seq\": 12, \"author_id\": 2, \"kind\": \"system\","
        " \"client_msg_id\": \"c\", \"created_at\": \"2024-05-01T09:00:00Z\","
        " \"meta\": {\"event\": \"join\", \"actor\": {\"name\": \"Sara\", \"id\": 2}}}}";
    QTest::newRow("secret") << room << true << u"secret"_s
                            << u"{\"state\":\"active\",\"initiator\":1,\"peer\":2}"_s;
    QTest::newRow("call") << room << true << u"call"_s
                          << u"{\"id\":\"c1\",\"video\":false,\"by\":2}"_s;
    // The order is kept inside nested objects as well: in actor, "name" stays before "id".
    QTest::newRow("system preview")
        << room << true << u"preview"_s
        << u"{\"event\":\"join\",\"actor\":{\"name\":\"Sara\",\"id\":2}}"_s;
    const QByteArray message =
        "{\"room_id\": 7, \"seq\": 3, \"author_id\": 2, \"client_msg_id\": \"c-3\","
        " \"created_at\": \"2024-05-01T09:00:00Z\", \"meta\": {\"w\": 640, \"h\": 480.0},"
        " \"attachments\": [{\"url\": \"/f/1\", \"mime\": \"image/png\", \"size\": 3}],"
        " \"reactions\": [{\"emoji\": \"👍\", \"users\": [3, 2], \"count\": 2}], \"mentions\": [3, "
        "1]}";
    // Keeping the order does not mean copying the bytes: the spaces go and 480.0 becomes 480.
    QTest::newRow("meta") << message << false << u"meta"_s << u"{\"w\":640,\"h\":480}"_s;
    QTest::newRow("attachments") << message << false << u"attachments"_s
                                 << u"[{\"url\":\"/f/1\",\"mime\":\"image/png\",\"size\":3}]"_s;
    QTest::newRow("reactions") << message << false << u"reactions"_s
                               << u"[{\"emoji\":\"👍\",\"users\":[3,2],\"count\":2}]"_s;
    QTest::newRow("mentions") << message << false << u"mentions"_s << u"[3,1]"_s;
  }
  void jsonColumnsKeepTheServerOrder()
  {
    QFETCH(QByteArray, record);
    QFETCH(bool, room);
    QFETCH(QString, column);
    QFETCH(QString, expected);
    const QJsonObject json = QJsonDocument::fromJson(record).object();
    // The parsed object and the text must come from the same bytes: values are read from the
    // first, and the order of members from the second.
    const json::ReceivedText text(record);
    const auto columns = room ? toColumns(records::roomRow(json, kServer, {}, text))
                              : toColumns(records::messageRow(json, text));
    for (const auto& [name, value] : columns) {
      if (name == column) {
        QCOMPARE(value.toString(), expected);
        return;
      }
    }
    QFAIL(qPrintable(u"no column "_s + column));
  }

  // A room of a list asks for its record's text only when a column needs the order of its
  // members, and makes the same rows as a record mapped with its text at hand.
  void roomOfAList_data()
  {
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<bool>("asks");
    // Left without its closing brace, so that the rows can add members to it.
    const QByteArray head = "{\"id\": 7, \"type\": \"dm\", \"name\": \"Sara\", \"last_seq\": 12, "
                            "\"role\": \"member\", \"last_read_seq\": 10";
    const QByteArray message = "\"room_id\": 7, \"seq\": 12, \"author_id\": 2, \"client_msg_id\": "
                               "\"c\", \"created_at\": \"2024-05-01T09:00:00Z\"";
    QTest::newRow("plain") << head + "}" << false;
    QTest::newRow("peer with every member")
        << head + ", \"peer_id\": 5, \"peer_name\": \"Sara\", \"peer_username\": \"sara\", "
                  "\"peer_presence\": \"away\", \"peer_status_text\": \"out\", "
                  "\"peer_avatar_url\": \"/u/5.png\", \"peer_is_bot\": true}"
        << false;
    QTest::newRow("peer with nulls and gaps")
        << head + ", \"peer_id\": 5, \"peer_name\": null, \"peer_username\": \"sara\", "
                  "\"peer_avatar_url\": null}"
        << false;
    QTest::newRow("secret of several members")
        << head + ", \"secret\": {\"state\": \"active\", \"peer\": 2}}" << true;
    // With one member there is no order to keep, so the parsed object is enough. Two members, as
    // in the row above, make the text necessary.
    QTest::newRow("secret of one member")
        << head + ", \"secret\": {\"state\": \"active\"}}" << false;
    QTest::newRow("call of several members")
        << head + ", \"call\": {\"id\": \"c1\", \"video\": false}}" << true;
    QTest::newRow("system message, meta of several members")
        << head + ", \"last_message\": {" + message +
               ", \"kind\": \"system\", \"meta\": {\"event\": \"join\", \"by\": 2}}}"
        << true;
    QTest::newRow("system message, meta of one member")
        << head + ", \"last_message\": {" + message +
               ", \"kind\": \"system\", \"meta\": {\"event\": \"join\"}}}"
        << false;
    // The meta of a plain text message does not enter the room's row, so its several members are
    // no reason to ask.
    QTest::newRow("text message, meta of several members")
        << head + ", \"last_message\": {" + message +
               ", \"body\": \"hi\", \"meta\": {\"w\": 1, \"h\": 2}}}"
        << false;
  }
  void roomOfAList()
  {
    QFETCH(QByteArray, record);
    QFETCH(bool, asks);
    const QJsonObject json = QJsonDocument::fromJson(record).object();
    QVERIFY(!json.isEmpty());
    const json::ReceivedText text(record);
    int asked = 0;
    // The text is handed over as a function, so its cost is paid only by rows that need it. The
    // counter shows whether that happened.
    const RoomsCompanion row = records::listedRoomRow(json, kServer, [&] {
      ++asked;
      return text;
    });
    // Checks whether the text was asked for, not how often.
    QCOMPARE(asked > 0, asks);
    QCOMPARE(toColumns(row), toColumns(records::roomRow(json, kServer, {}, text)));
    // The peer's id decides whether there is a peer to store: it is NULL exactly when the record
    // had no peer_id.
    QCOMPARE(row.peerId.isNull(), !json.contains(u"peer_id"_s));
    if (row.peerId.isNull())
      return;
    // A peer can be built from the room's row or from the record, and both must agree for either
    // online state. This includes the row with nulls and gaps, where defaults could drift apart.
    for (bool online : {false, true})
      QCOMPARE(toColumns(records::peerRow(row, online)),
               toColumns(records::peerRow(json, kServer, online)));
  }

  // A room of a list read straight from its bytes: the same row as the general reader makes of
  // the parsed record, or none (the general reader then reads it) for anything the byte reader
  // does not understand for sure, for a record the general reader refuses, and for text that
  // is not JSON.
  void roomFromItsBytes_data()
  {
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<bool>("read");
    // The six required members, without the closing brace. What a row adds has to start with its
    // own comma.
    const QByteArray head = R"({"id": 7, "type": "group", "name": "Team", "last_seq": 12, )"
                            R"("role": "member", "last_read_seq": 10)";
    const auto room = [&](const QByteArray& more) { return head + more + "}"; };
    // Puts a last message at the end of a room. The brace here closes the message and room() adds
    // the one for the record.
    const auto last = [&](const QByteArray& message) {
      return room(R"(, "last_message": {"room_id": 7, "seq": 12, )"
                  R"("created_at": "2024-05-01T09:00:00Z")" +
                  message + "}");
    };

    QTest::newRow("required members only") << room("") << true;
    QTest::newRow("space everywhere")
        << QByteArray(" \n{ \"id\" :7 ,\t\"type\":\"dm\",\r\n\"name\" : \"A\", \"last_seq\":0,"
                      "\"role\":\"owner\" ,\"last_read_seq\" : 0 } \n")
        << true;
    QTest::newRow("keys in another order")
        << QByteArray(R"({"last_read_seq": 1, "role": "admin", "unread": 4, "name": "B", )"
                      R"("last_seq": 3, "type": "channel", "id": 99})")
        << true;
    QTest::newRow("every member")
        << room(R"(, "description": "About", "privacy": "public", "username": "team", )"
                R"("verified": "blue", "peer_verified": "", "business_badge": "shop", )"
                R"("read_only": true, "last_message_at": "2024-05-01T10:00:00Z", )"
                R"("created_at": "2024-05-01T09:00:00.250+02:00", "notify_level": "mentions", )"
                R"("mute_until": "2030-01-01T00:00:00", "favorite_at": "2024-01-01T00:00:00Z", )"
                R"("hidden_at": null, "archived_at": "2024-02-01T00:00:00Z", "personal_of": -5, )"
                R"("rules": "Be kind", "feed_only": true, "bridge_network": "irc", )"
                R"("comments_enabled": true, "unread": 3, "mentions": 1, "peer_id": 5, )"
                R"("peer_read_seq": 9, "peer_name": "Sara", "peer_username": "sara", )"
                R"("peer_presence": "away", "peer_status_text": "out", "peer_is_bot": true, )"
                R"("peer_avatar_url": "/u/5.png", "avatar_url": "https://cdn.example/a.png", )"
                R"("invite_key": "k1", "invite_active": false, "member_count": 31)")
        << true;
    // A null in secret or call is read here, because there is no JSON to store. An object or true
    // in those places is left to the general reader, as two rows further down show.
    QTest::newRow("nulls for optional members")
        << room(R"(, "description": null, "privacy": null, "peer_id": null, "unread": null, )"
                R"("last_message": null, "avatar_url": null, "invite_active": null, )"
                R"("created_at": null, "secret": null, "call": null, "peer_name": null)")
        << true;
    QTest::newRow("other types where any value is taken")
        << room(R"(, "read_only": "yes", "feed_only": 1, "peer_is_bot": null, )"
                R"("favorite_at": false, "invite_active": 0, "avatar_url": 5, )"
                R"("peer_avatar_url": "", "last_message": [1, 2])")
        << true;
    QTest::newRow("escapes")
        << room(", \"description\": \"tab\\there \\\"quoted\\\" back\\\\slash \\/ "
                "\\b\\f\\n\\r end\"")
        << true;
    QTest::newRow("\\u escapes and a surrogate pair")
        << room(R"(, "description": "\u00e9\u4E2D\ud83d\ude00\u0041\u0000!")") << true;
    QTest::newRow("UTF-8 text") << room(", \"description\": \"Café 中文 😀\"") << true;
    // An escaped pair is joined into one character, but half a pair or a reversed one is left to
    // the general reader.
    QTest::newRow("lone high surrogate") << room(R"(, "description": "\ud83d and more")") << false;
    QTest::newRow("low surrogate first") << room(R"(, "description": "\ude00\ud83d")") << false;
    QTest::newRow("unknown members nested")
        << room(", \"extra\": {\"a\": [1, {\"b\": \"}]\\\"[\"}], \"c\": null, \"d\": -1.5e-3}, "
                R"("more": [[[]], {}, "x"], "flag": true, "n": 12345678901234567890)")
        << true;
    QTest::newRow("an unknown name twice") << room(R"(, "x": 1, "x": [2])") << true;
    // An unknown name may come twice, since its values are skipped anyway. With a known one the
    // reader would have to choose between two values, so it gives the record up.
    QTest::newRow("a known name twice") << room(R"(, "unread": 1, "unread": 2)") << false;
    QTest::newRow("a name written with an escape")
        << QByteArray(R"({"id": 7, "type": "group", "n\u0061me": "Team", "last_seq": 12, )"
                      R"("role": "member", "last_read_seq": 10})")
        << false;
    // 3.0 and 1e2 are whole numbers in another spelling. The byte reader takes plain digits and
    // gives up on these, which costs time but not correctness, as the general reader follows.
    QTest::newRow("a whole number written as a fraction") << room(R"(, "unread": 3.0)") << false;
    QTest::newRow("an exponent") << room(R"(, "member_count": 1e2)") << false;
    // Long digits matter only where the number is used: the 20 digits of the unknown member "n"
    // above are skipped without trouble.
    QTest::newRow("an id of 16 digits")
        << QByteArray(R"({"id": 1234567890123456, "type": "group", "name": "Team", )"
                      R"("last_seq": 12, "role": "member", "last_read_seq": 10})")
        << false;
    QTest::newRow("zero and negatives") << room(R"(, "unread": 0, "peer_read_seq": -3)") << true;
    QTest::newRow("a fraction: refused") << room(R"(, "unread": 2.5)") << false;
    QTest::newRow("a required member missing")
        << QByteArray(R"({"id": 7, "type": "group", "name": "Team", "last_seq": 12, )"
                      R"("last_read_seq": 10})")
        << false;
    QTest::newRow("a text of the wrong type") << room(R"(, "description": 4)") << false;
    QTest::newRow("an integer of the wrong type") << room(R"(, "unread": "4")") << false;
    QTest::newRow("an unreadable date") << room(R"(, "created_at": "yesterday")") << false;
    // A column that keeps JSON text needs that text in compact form, so such a record goes to the
    // general reader.
    QTest::newRow("a JSON column") << room(R"(, "secret": {"state": "active"})") << false;
    QTest::newRow("a call") << room(R"(, "call": true)") << false;
    QTest::newRow("last message: text with a line break")
        << last(R"(, "kind": "text", "body": "two\nlines", "author_id": 2, "author_name": "Sara")")
        << true;
    QTest::newRow("last message: no kind, no body") << last("") << true;
    QTest::newRow("last message: body of another type") << last(R"(, "body": 5)") << true;
    QTest::newRow("last message: poll") << last(R"(, "kind": "poll", "body": "Lunch?")") << true;
    QTest::newRow("last message: location")
        << last(R"(, "kind": "location", "body": "  ")") << true;
    // The preview of a deleted message is empty whatever its kind, so the meta isn't needed and
    // the record can be read. Without the deletion, a system message is given up, even with an
    // empty meta.
    QTest::newRow("last message: deleted")
        << last(R"(, "kind": "system", "deleted": true, "meta": {"b": 1, "a": 2})") << true;
    QTest::newRow("last message: system") << last(R"(, "kind": "system", "meta": {})") << false;
    QTest::newRow("last message: no files")
        << last(R"(, "body": "", "attachments": [ ], "meta": {"w": 1, "h": 2})") << true;
    // With an empty body the preview depends on the first file's type, so this goes to the general
    // reader. An empty list, as in the row above, does not stand in the way.
    QTest::newRow("last message: files only")
        << last(R"(, "body": "", "attachments": [{"mime": "image/png"}])") << false;
    QTest::newRow("last message: author null") << last(R"(, "author_id": null)") << true;
    QTest::newRow("last message: kind of the wrong type") << last(R"(, "kind": 3)") << false;
    // 70 levels are more than the byte reader follows, though the JSON is valid. The three levels
    // in the row of unknown members are accepted.
    QTest::newRow("deep unknown nesting")
        << room(", \"deep\": " + QByteArray(70, '[') + QByteArray(70, ']')) << false;
    QTest::newRow("not JSON: cut short") << QByteArray("{\"id\": 7, \"type\": \"gr") << false;
    QTest::newRow("not JSON: a trailing comma") << room(",") << false;
    QTest::newRow("not JSON: cut short after the last message's name")
        << QByteArray(R"({"id": 7, "last_message":)") << false;
    QTest::newRow("not JSON: text after it") << room("") + " x" << false;
    QTest::newRow("not JSON: a bare word") << room(", \"x\": tru") << false;
    QTest::newRow("not JSON: a control character")
        << room(", \"description\": \"a\x01z\"") << false;
    QTest::newRow("not JSON: a bad escape") << room(R"(, "description": "\q")") << false;
    QTest::newRow("not JSON: bytes that are not UTF-8")
        << room(", \"description\": \"\xc3\x28\"") << false;
    // Texts longer than the sixteen bytes the reader looks at at once, with what it must stop
    // at on either side of a block's edge.
    const QByteArray pad(15, 'p');
    // Counted from the start of the text, 15 letters put the backslash at byte 16 and the quote it
    // escapes at byte 17. A reader that forgets the backslash at the block's edge would end the
    // text there.
    QTest::newRow("long texts: escapes, quotes and UTF-8 past a block")
        << room(", \"description\": \"" + pad + "\\\"q\\\\" + pad + "\\u00e9 " + pad +
                "Caf\xc3\xa9" + pad + "\\n\"")
        << true;
    // Here the second backslash is itself escaped, so the quote after it does close the text.
    // Taking it for an escaped quote would swallow the "rules" member.
    QTest::newRow("long texts: a backslash at a block's end")
        << room(", \"description\": \"" + pad + "\\\\\", \"rules\": \"" + pad + pad + "\"") << true;
    QTest::newRow("long texts: a control character past a block")
        << room(", \"description\": \"" + pad + pad + "a\x1fz\"") << false;
    // The é is split over the edge, C3 at byte 16 and A9 at byte 17, and must be accepted. The
    // later C3 is followed by 28, a plain bracket, which makes the text invalid.
    QTest::newRow("long texts: bytes that are not UTF-8 past a block")
        << room(", \"description\": \"" + pad + "\xc3\xa9" + pad + "\xc3\x28\"") << false;
    QTest::newRow("long texts: brackets and quotes in unknown nested texts")
        << room(", \"extra\": {\"k\": \"" + pad + "]}\\\"{[" + pad + "\\\\\", \"l\": [\"" + pad +
                pad + "\", {\"m\": \"" + pad + "\\\"]\"}]}")
        << true;
    QTest::newRow("last message: a long body with escapes")
        << last(", \"kind\": \"text\", \"body\": \"" + pad + "\\\"" + pad + "\\u4E2D\xe4\xb8\xad" +
                pad + "\"")
        << true;
    QTest::newRow("last message: a name twice") << last(R"(, "body": "a", "body": "b")") << false;
    QTest::newRow("last message: not closed")
        << room(", \"last_message\": {\"room_id\": 7, \"seq\": 12") << false;
    QTest::newRow("last message: a bad value inside")
        << last(", \"body\": \"a\", \"extra\": [1, }]") << false;
    QTest::newRow("avatar addresses: slashes and beyond ASCII")
        << room(", \"avatar_url\": \"//a//b.png\", \"peer_avatar_url\": \"x/\\u00fc.png\"") << true;
    QTest::newRow("avatar address: beyond ASCII")
        << room(", \"avatar_url\": \"/\xc3\xbc.png\"") << true;
    QTest::newRow("an array") << QByteArray("[1, 2]") << false;
    QTest::newRow("empty") << QByteArray() << false;
  }
  void roomFromItsBytes()
  {
    QFETCH(QByteArray, record);
    QFETCH(bool, read);
    // Read from a copy of exactly its size (no terminator after it), so that the sanitizer
    // build sees any look past the text's end.
    const std::vector<char> exact(record.cbegin(), record.cend());
    // The view carries an explicit length, as there is no terminator to stop at.
    const std::optional<RoomsCompanion> fast = records::listedRoomRowOfText(
        QByteArrayView(exact.data(), qsizetype(exact.size())), kServer);
    QCOMPARE(fast.has_value(), read);
    // Giving a record up is a valid outcome and leaves nothing to compare. The rows with false
    // thus check the refusal alone.
    if (!fast)
      return;
    QJsonParseError error{};
    const QJsonObject json = QJsonDocument::fromJson(record, &error).object();
    // A record the byte reader accepts has to be valid JSON for Qt as well, otherwise the fast
    // path would let through what the general one rejects.
    QCOMPARE(error.error, QJsonParseError::NoError);
    const json::ReceivedText text(record);
    const RoomsCompanion row = records::listedRoomRow(json, kServer, [&] { return text; });
    // The columns are compared first and the companions as a whole after that, so both the values
    // to be written and the equality of the rows are covered.
    QCOMPARE(toColumns(*fast), toColumns(row));
    QVERIFY(*fast == row);
  }

  // A list's text cut into its elements without being read: the same elements as the
  // general cut, texts with brackets and escaped quotes skipped whole; nothing from where the
  // text stops being an array on.
  void listElementsFromBytes_data()
  {
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<int>("elements"); // how many are cut before the text stops making sense
    QTest::newRow("records") << QByteArray(R"([{"id": 1}, {"id": 2, "x": [3, {}]}])") << 2;
    QTest::newRow("space around") << QByteArray(" [ {\"a\":1} ,\n\t2 , \"t\" , null ] ") << 4;
    // The second text ends in an escaped backslash, so its quote closes it. In the third, an
    // escaped backslash is followed by an escaped quote, so the bracket after it still belongs to
    // the text.
    QTest::newRow("brackets and quotes in texts")
        << QByteArray("[{\"a\": \"}]\\\"{[\"}, {\"b\": \"\\\\\"}, [\"\\\\\\\"]\"]]") << 3;
    QTest::newRow("empty") << QByteArray("[ ]") << 0;
    const QByteArray pad(15, 'p');
    QTest::newRow("long texts with brackets and quotes")
        << QByteArray("[{\"a\": \"" + pad + "}]\\\"{[" + pad + "\\\\\"}, [\"" + pad + pad +
                      "\\\\\\\"]\", {\"b\": [\"" + pad + "\"]}], \"" + pad + "\xc3\xa9\"]")
        << 3;
    // The second element opens a square bracket and meets a brace, so the cut stops there and the
    // first element stands.
    QTest::newRow("cut short") << QByteArray(R"([{"a": 1}, {"b": [2})") << 1;
    // An element is given out once a comma or the closing bracket follows it. Here another brace
    // follows, so even the first one is held back and the count is 0.
    QTest::newRow("no comma") << QByteArray(R"([{"a": 1} {"b": 2}])") << 0;
    // The last quote is escaped, so the text never ends and the bracket is part of it. Only the 1
    // comes out.
    QTest::newRow("an unclosed text") << QByteArray("[1, \"abc\\\"]") << 1;
    QTest::newRow("not an array") << QByteArray(R"({"a": 1})") << 0;
  }
  void listElementsFromBytes()
  {
    QFETCH(QByteArray, list);
    QFETCH(int, elements);
    json::ByteElements cut(list);
    QList<QByteArray> got;
    // The elements are views into the list's bytes, so list has to outlive the loop; copies are
    // kept for the comparison.
    while (const std::optional<QByteArrayView> element = cut.next())
      got.append(element->toByteArray());
    QCOMPARE(got.size(), elements);
    // For text that is not JSON there is no general result to compare with, and the count from the
    // row is the whole check.
    if (QJsonDocument::fromJson(list).isNull())
      return;
    const QList<json::ReceivedText> general = json::ReceivedText(list).elements();
    QCOMPARE(got.size(), general.size());
    // Compares the raw bytes, spaces included, so both cuts must begin and end at the same places.
    for (qsizetype i = 0; i < got.size(); ++i)
      QCOMPARE(got.at(i), general.at(i).view().toByteArray());
  }

  // The cut tells when it reached the list's end: then the elements it gave are all of them,
  // as many as the general reader finds in a list it reads; anything it stops at first, or
  // anything after the list, leaves it open.
  void listCutTellsWhetherItIsWhole_data()
  {
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<bool>("closed");
    QTest::newRow("records") << QByteArray(R"([{"id": 1}, {"id": 2}])") << true;
    QTest::newRow("space around") << QByteArray(" [ 1 , 2 ]\n\t ") << true;
    QTest::newRow("empty") << QByteArray("[]") << true;
    QTest::newRow("cut short") << QByteArray(R"([{"a": 1}, {"b": [2})") << false;
    QTest::newRow("no close") << QByteArray(R"([{"a": 1}, {"b": 2})") << false;
    QTest::newRow("after the close") << QByteArray(R"([{"a": 1}] x)") << false;
    QTest::newRow("two lists") << QByteArray("[1][2]") << false;
    // The list is valid JSON, but its nesting goes deeper than the cut follows. It stays open,
    // which tells the caller not to take the elements so far for the whole list.
    QTest::newRow("nesting it leaves")
        << QByteArray("[1, " + QByteArray(70, '[') + QByteArray(70, ']') + "]") << false;
    QTest::newRow("trailing comma") << QByteArray("[1, ]") << false;
    QTest::newRow("not an array") << QByteArray(R"({"a": 1})") << false;
  }
  void listCutTellsWhetherItIsWhole()
  {
    QFETCH(QByteArray, list);
    QFETCH(bool, closed);
    json::ByteElements cut(list);
    qsizetype count = 0;
    while (cut.next())
      ++count;
    // Asked after next() has run dry, since it tells how the walk ended.
    QCOMPARE(cut.closed(), closed);
    QVERIFY(!cut.next()); // it stays where it stopped
    QCOMPARE(cut.closed(), closed);
    // Closed promises completeness and not validity: the cut does not read the elements. The count
    // is compared only when Qt can parse the list.
    if (closed && !QJsonDocument::fromJson(list).isNull())
      QCOMPARE(count, QJsonDocument::fromJson(list).array().size());
  }

  void systemPreviewKeepsTheServerOrder()
  {
    const QByteArray record = "{\"kind\": \"system\", \"meta\": {\"b\": 1, \"a\": 2}}";
    const QJsonObject json = QJsonDocument::fromJson(record).object();
    QCOMPARE(records::previewOf(json, json::ReceivedText(record)), u"{\"b\":1,\"a\":2}"_s);
    QCOMPARE(records::previewOf(json), u"{\"a\":2,\"b\":1}"_s); // the text unknown: sorted
  }

  // A sealed preview or body as shown: opened through the store's memory of its room.
  // A server's echo of a message's files, completed from what the device knew of them.
  void attachmentFactsKept_data()
  {
    QTest::addColumn<QString>("echo");
    QTest::addColumn<QString>("localFiles");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("kept"); // empty: nothing to add
    // The local file has a path but no size, so the size has to come from the disk. Its
    // attachment_id 900 is what ties it to the id in the echo.
    const QString pdf =
        uR"([{"name":"Plan.pdf","path":"/f/Plan.pdf","mime":"application/pdf","size":null,"duration_ms":null,"waveform":null,"preview":null,"width":null,"height":null,"upload_id":"u1","attachment_id":900}])"_s;
    QTest::newRow("a bare id takes the local file's facts, its size from the disk")
        << uR"([{"id":900}])"_s << pdf << QString()
        << uR"([{"id":900,"name":"Plan.pdf","mime":"application/pdf","size":48213}])"_s;
    // The missing members are added at the end. Path and upload_id are not passed on, and neither
    // are the facts that are null, such as the duration of a PDF.
    QTest::newRow("the server's own members win and keep their place")
        << uR"([{"id":900,"url":"/media/900","name":"Final.pdf"}])"_s << pdf << QString()
        << uR"([{"id":900,"url":"/media/900","name":"Final.pdf","mime":"application/pdf","size":48213}])"_s;
    QTest::newRow("a null member is filled too")
        << uR"([{"id":900,"name":null}])"_s << pdf << QString()
        << uR"([{"id":900,"name":"Plan.pdf","mime":"application/pdf","size":48213}])"_s;
    // The id may come as text: "901" matches the number 901 and is written back as text. With a
    // null path the size can't come from the disk, so the recorded 5000 is used.
    QTest::newRow("a voice note keeps its length and waveform")
        << uR"([{"id":"901"}])"_s
        << uR"([{"name":"voice-1.m4a","path":null,"mime":"audio/mp4","size":5000,"duration_ms":4200,"waveform":"AAEC","preview":null,"width":null,"height":null,"upload_id":"u2","attachment_id":901}])"_s
        << QString()
        << uR"([{"id":"901","name":"voice-1.m4a","mime":"audio/mp4","size":5000,"duration_ms":4200,"waveform":"AAEC"}])"_s;
    QTest::newRow("a second echo keeps what the stored row has")
        << uR"([{"id":900}])"_s << QString()
        << uR"([{"id":900,"url":"/media/900","name":"Plan.pdf","size":48213}])"_s
        << uR"([{"id":900,"url":"/media/900","name":"Plan.pdf","size":48213}])"_s;
    // Neither 900 nor 903 matches 902, so nothing is filled in from another file, not even when it
    // is the only candidate.
    QTest::newRow("only the same id counts")
        << uR"([{"id":902}])"_s << pdf << uR"([{"id":903,"name":"x"}])"_s << QString();
    QTest::newRow("an attachment without an id is left as it is")
        << uR"([{"name":"x.bin"}])"_s << pdf << QString() << QString();
    QTest::newRow("a whole echo needs nothing")
        << uR"([{"id":900,"name":"Plan.pdf","mime":"application/pdf","size":48213}])"_s << pdf
        << QString() << QString();
    QTest::newRow("no files") << u"[]"_s << pdf << QString() << QString();
    QTest::newRow("not a list") << uR"({"id":900})"_s << pdf << QString() << QString();
  }
  void attachmentFactsKept()
  {
    QFETCH(QString, echo);
    QFETCH(QString, localFiles);
    QFETCH(QString, stored);
    QFETCH(QString, kept);
    // Plays the disk: it knows one path and its size, so the test needs no real file.
    const auto sizeOnDisk = [](const QString& path) -> std::optional<qint64> {
      return path == u"/f/Plan.pdf" ? std::optional<qint64>(48213) : std::nullopt;
    };
    const std::optional<QString> out =
        records::withKnownAttachmentFacts(echo, localFiles, stored, sizeOnDisk);
    // No result means that the echo can be stored as it is. An empty optional and an empty text
    // look the same here, and the rows write both as QString().
    QCOMPARE(out.value_or(QString()), kept);
  }

  void shownTexts_data()
  {
    QTest::addColumn<qint64>("room");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("known") << qint64(7) << u"e2e1:known"_s << u"opened text"_s;
    // The same sealed text in room 8 stays locked, because what was opened is remembered per room.
    QTest::newRow("other room") << qint64(8) << u"e2e1:known"_s << u"🔒"_s;
    QTest::newRow("unknown") << qint64(7) << u"e2e1:other"_s << u"🔒"_s;
    // The sign and the space before a sealed body are kept and the rest is opened. This is the
    // form previewOf gives to a sealed poll.
    QTest::newRow("poll") << qint64(7) << u"📊 e2e1:known"_s << u"📊 opened text"_s;
    QTest::newRow("location") << qint64(7) << u"📍 e2e1:other"_s << u"📍 🔒"_s;
    QTest::newRow("plain") << qint64(7) << u"hello"_s << u"hello"_s;
    // A sealed text counts at the start, or right after a preview sign. In the middle of a
    // sentence the mark is ordinary text and is shown unchanged.
    QTest::newRow("mark inside plain text")
        << qint64(7) << u"see e2e1:known"_s << u"see e2e1:known"_s;
  }
  void shownTexts()
  {
    QFETCH(qint64, room);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    const KnownBodies store;
    // shownText works on a const store and returns at once, so it relies on what cachedPlain
    // remembers and does not wait for a decryption.
    QCOMPARE(store.shownText(room, text), shown);
  }
};

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because a
// class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
