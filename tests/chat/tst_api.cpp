// The typed API classes against the loopback server: each call reads its reply into a record
// where it enters; an error reply and a record of the wrong shape fail there as ApiError.

#include "await.h"
#include "chat/api/account_api.h"
#include "chat/api/admin_api.h"
#include "chat/api/calls_api.h"
#include "chat/api/highlights_api.h"
#include "chat/api/links_api.h"
#include "chat/api/members_api.h"
#include "chat/api/messages_api.h"
#include "chat/api/rooms_api.h"
#include "chat/api/sticker_api.h"
#include "chat/api/stories_api.h"
#include "chat/api/users_api.h"
#include "features/promos/promos_api.h"
#include "features/update/update_api.h"
#include "net/api_error.h"
#include "repo_fixture.h"
#include "support/worlds/social_world.h"

#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

/// Makes one call on the rig's API client; what it read, in a few words.
using Call = std::function<QCoro::Task<QString>(RepoRig&)>;
// Lets a Call travel through a QtTest data table, since addColumn<Call> and QFETCH move values by
// their meta type. The macro specialises a Qt template, so it stays at global scope, outside the
// anonymous namespace that follows.
Q_DECLARE_METATYPE(Call)

namespace {

QString yesNo(bool b)
{
  return b ? u"yes"_s : u"no"_s;
}

// Adapts a task without a value to the text that a Call must yield. An ApiError thrown by the task
// passes straight through the co_await, so "done" can appear only after the call has succeeded.
QCoro::Task<QString> done(QCoro::Task<> task)
{
  co_await std::move(task);
  co_return u"done"_s;
}

// Passed to shown() as the renderer for plain record lists. It tells how many entries got through
// the reading step, which is what the rows with mixed good and bad entries need to compare.
QString count(const QList<QJsonObject>& list)
{
  return QString::number(list.size());
}

// Keeps the order of the list it is given, so an expected "4,2" also proves that reading did not
// sort the users by id.
QString ids(const QList<UserRecord>& users)
{
  QStringList out;
  for (const UserRecord& u : users)
    out << QString::number(u.id);
  return out.join(u',');
}

/// A highlight in a few words: "id:story,story", or "deleted" for none.
QString highlightLine(const std::optional<StoryHighlight>& h)
{
  // An empty optional is how a call reports that the highlight is gone, for instance after its
  // last story was removed.
  if (!h)
    return u"deleted"_s;
  QStringList stories;
  for (const StoryItem& s : h->stories)
    stories << QString::number(s.id);
  // A highlight without stories ends in a bare colon: id 4 with none reads "4:".
  return QString::number(h->id) + u':' + stories.join(u',');
}

QString highlightLines(const QList<StoryHighlight>& list)
{
  QStringList out;
  // highlightLine takes an optional, so each highlight is wrapped in one on the way in. The
  // "deleted" branch therefore cannot be reached from here.
  for (const StoryHighlight& h : list)
    out << highlightLine(h);
  return out.join(u' ');
}

// Awaits a task and renders its value with show, which turns a typed API call into the QString
// task a Call returns. Both parameters are taken by value so that they live in the coroutine
// frame: the rows pass temporaries that are gone once their lambda returns, while the task is
// awaited later by the test. Errors of the task pass through unrendered.
template <typename T, typename F> QCoro::Task<QString> shown(QCoro::Task<T> task, F show)
{
  // The value stays in this frame while show reads it, so show may take it by const reference and
  // only has to return text of its own.
  const T value = co_await std::move(task);
  co_return show(value);
}

/// A story in a few words: id, link (or "-"), seen, ended, video, caption and date.
QString storyLine(const StoryItem& s)
{
  // The date is turned to UTC first, so the text does not depend on the zone of the record or of
  // the machine. An empty caption leaves two spaces in a row, which the line helper in
  // storyReadingRules_data reproduces.
  return QString::number(s.id) + u' ' + s.url.value_or(u"-"_s) + u' ' + yesNo(s.seen) + u' ' +
         yesNo(s.ended) + u' ' + yesNo(s.isVideo()) + u' ' + s.caption + u' ' +
         s.createdAt.toUTC().toString(Qt::ISODate);
}

// A group without stories still gets its entry, such as "6:", so a dropped group and an empty one
// read differently.
QString groupLines(const QList<StoryGroup>& groups)
{
  QStringList out;
  for (const StoryGroup& g : groups) {
    QStringList stories;
    for (const StoryItem& s : g.stories)
      stories << QString::number(s.id);
    out << QString::number(g.userId) + u':' + stories.join(u',');
  }
  return out.join(u' ');
}

// The total comes from the reply and is not counted from the items: a page with ids 4 and 9 out of
// 61 reads "61 [4,9]", and an empty page "0 []".
QString pageLine(const AdminPage& page)
{
  QStringList ids;
  for (const QJsonObject& item : page.items)
    ids << QString::number(item.value(u"id").toInteger());
  return QString::number(page.total) + u" ["_s + ids.join(u',') + u']';
}

/// The failure of a call that must fail.
template <typename T> ApiError failure(QCoro::Task<T> task)
{
  try {
    // Only ApiError is caught here. Another exception type leaves the helper and fails the test on
    // its own.
    await(std::move(task));
  } catch (const ApiError& e) {
    return e;
  }
  // Reached only when the task finished without an ApiError. The helper has to return a value, so
  // QFAIL, which leaves with a plain return, does not fit; the caller compares the status of this
  // made-up error instead.
  return ApiError::connection(u"the call did not fail"_s);
}

} // namespace

// Table tests come in pairs: the slot ending in _data fills the rows, and the slot of the same
// name runs once for each row. A test that talks to the loopback server builds its own RepoRig, so
// registered replies and recorded requests do not carry over from one row or test to the next. The
// tests of the reading rules call the parsing functions directly, without a server.
class TestApi : public QObject
{
  Q_OBJECT

private slots:
  // One row for each call or reading case. The method and route are what the server gets
  // registered, so a call that uses another verb or path does not receive the prepared reply.
  // "good" is a reply that must be read as the text in "read"; "malformed" is a reply with status
  // 200 that must be refused.
  void readsTheRecord_data()
  {
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QJsonValue>("good");
    QTest::addColumn<QString>("read");
    // A null value here ends the row after the good and the error reply. Some calls that do read
    // their reply also leave it null, such as totpSetup, where a field of the wrong type is read
    // as empty text.
    QTest::addColumn<QJsonValue>("malformed");

    // The typed parameters do the conversions that the table needs: a lambda becomes a Call, and
    // an object, array or string becomes a QJsonValue. Streaming the raw types would not match the
    // column types. The order of the << chain has to follow the addColumn calls above.
    const auto row = [](const char* name, Call call, QByteArray method, QString route,
                        QJsonValue good, QString read, QJsonValue malformed) {
      QTest::newRow(name) << call << method << route << good << read << malformed;
    };

    // ---- rooms ----
    row(
        "invitePreview",
        [](RepoRig& r) {
          // The key holds a space, a slash and a question mark. The request matches the
          // one-segment route only if the call encodes them; a raw slash would add a segment and a
          // raw question mark would begin the query.
          return shown(RoomsApi(*r.api).invitePreview(u"k 1/?"_s), [](const InvitePreview& p) {
            return QString::number(p.id) + u' ' + yesNo(p.member) + u' ' +
                   p.record.value(u"name").toString();
          });
        },
        "GET", u"/invites/<key>"_s, QJsonObject{{"id", 12}, {"name", "Club"}, {"member", true}},
        u"12 yes Club"_s, QJsonObject{{"name", "Club"}});
    row(
        "roomPreview",
        [](RepoRig& r) {
          // A preview has no field that this row proves to be required; what it refuses is a reply
          // that is a list instead of an object. The value_or fallbacks keep the rendering defined
          // when an optional field is absent.
          return shown(RoomsApi(*r.api).roomPreview(7), [](const RoomPreview& p) {
            return p.type.value_or(u"-"_s) + u' ' + yesNo(p.personal) + u' ' +
                   QString::number(p.ownerId.value_or(0));
          });
        },
        "GET", u"/rooms/7/preview"_s,
        QJsonObject{{"type", "channel"}, {"personal", true}, {"owner_id", 5}}, u"channel yes 5"_s,
        QJsonArray());

    // ---- links ----
    row(
        "resolve a user",
        [](RepoRig& r) {
          // The kind and the nested record have to agree. The malformed reply says "user" but
          // carries only a room, and it is refused although that room has a valid id.
          return shown(LinksApi(*r.api).resolve(u"sara"_s), [](const ResolvedName& n) {
            return (n.kind == ResolvedName::Kind::User ? u"user "_s : u"room "_s) +
                   QString::number(n.id());
          });
        },
        "GET", u"/resolve/<name>"_s,
        QJsonObject{{"type", "user"}, {"user", QJsonObject{{"id", 2}}}}, u"user 2"_s,
        QJsonObject{{"type", "user"}, {"room", QJsonObject{{"id", 2}}}});
    // The same call with the other kind. Here the malformed reply has the right nested record, but
    // its id is the text "3", which is not accepted as an integer.
    row(
        "resolve a room",
        [](RepoRig& r) {
          return shown(LinksApi(*r.api).resolve(u"team"_s), [](const ResolvedName& n) {
            return (n.kind == ResolvedName::Kind::User ? u"user "_s : u"room "_s) +
                   QString::number(n.id());
          });
        },
        "GET", u"/resolve/<name>"_s,
        QJsonObject{{"type", "room"}, {"room", QJsonObject{{"id", 3}}}}, u"room 3"_s,
        QJsonObject{{"type", "room"}, {"room", QJsonObject{{"id", "3"}}}});
    // Both numbers are needed to address a post, so a reply with a room but no seq fails instead
    // of giving a post 0.
    row(
        "postByCode",
        [](RepoRig& r) {
          return shown(LinksApi(*r.api).postByCode(u"Ab3"_s), [](const PostAddress& p) {
            return QString::number(p.room) + u'/' + QString::number(p.seq);
          });
        },
        "GET", u"/posts/by-code/<code>"_s, QJsonObject{{"room_id", 9}, {"seq", 4}}, u"9/4"_s,
        QJsonObject{{"room_id", 9}});

    // ---- account ----
    row(
        "sessions", [](RepoRig& r) { return shown(AccountApi(*r.api).sessions(), count); }, "GET",
        u"/auth/sessions"_s, QJsonArray{QJsonObject{{"device_id", "d1"}}}, u"1"_s,
        QJsonObject{{"sessions", QJsonArray()}});
    // A list reply is read leniently here: the two objects are counted, while the text, the number
    // and the null are dropped, giving 2 out of 5. Only a reply that is no list at all fails.
    row(
        "sessions leave entries that are no records out",
        [](RepoRig& r) { return shown(AccountApi(*r.api).sessions(), count); }, "GET",
        u"/auth/sessions"_s,
        QJsonArray{QJsonObject{{"id", "a"}}, u"b"_s, 3, QJsonValue(), QJsonObject{{"id", "c"}}},
        u"2"_s, u"sessions"_s);
    row(
        "account",
        [](RepoRig& r) {
          return shown(AccountApi(*r.api).account(), [](const QJsonObject& o) {
            return o.value(u"totp_enabled").toBool() ? u"on"_s : u"off"_s;
          });
        },
        "GET", u"/me/account"_s, QJsonObject{{"totp_enabled", true}}, u"on"_s, QJsonArray());
    row(
        "totpSetup",
        [](RepoRig& r) {
          return shown(AccountApi(*r.api).totpSetup(),
                       [](const TotpSetup& t) { return t.secret + u' ' + t.uri; });
        },
        "POST", u"/me/totp/setup"_s, QJsonObject{{"secret", "ABC"}, {"uri", "otpauth://totp/x"}},
        u"ABC otpauth://totp/x"_s, QJsonValue());
    // A secret of the wrong type and a missing uri both read as empty text, so only the separating
    // space is left between the brackets. This is no Format failure, which is why the row has no
    // malformed reply.
    row(
        "totpSetup without a text secret",
        [](RepoRig& r) {
          return shown(AccountApi(*r.api).totpSetup(),
                       [](const TotpSetup& t) { return u'[' + t.secret + u' ' + t.uri + u']'; });
        },
        "POST", u"/me/totp/setup"_s, QJsonObject{{"secret", 12}}, u"[ ]"_s, QJsonValue());
    row(
        "totpEnable", [](RepoRig& r) { return done(AccountApi(*r.api).totpEnable(u"123456"_s)); },
        "POST", u"/me/totp/enable"_s, QJsonObject(), u"done"_s, QJsonValue());
    row(
        "totpDisable", [](RepoRig& r) { return done(AccountApi(*r.api).totpDisable(u"123456"_s)); },
        "POST", u"/me/totp/disable"_s, QJsonObject(), u"done"_s, QJsonValue());
    // Captured by value in the rows below, because the table keeps their lambdas after this
    // function has returned and a reference to this local would then dangle.
    const auto botName = [](const std::optional<QJsonObject>& bot) {
      return bot ? bot->value(u"username").toString() : u"none"_s;
    };
    row(
        "businessBot",
        [botName](RepoRig& r) { return shown(AccountApi(*r.api).businessBot(), botName); }, "GET",
        u"/me/business-bot"_s, QJsonObject{{"bot", QJsonObject{{"username", "helper_bot"}}}},
        u"helper_bot"_s, QJsonValue());
    // A bot given as text counts as no bot. The call yields an empty optional instead of failing
    // the whole reply.
    row(
        "businessBot that is not a record",
        [botName](RepoRig& r) { return shown(AccountApi(*r.api).businessBot(), botName); }, "GET",
        u"/me/business-bot"_s, QJsonObject{{"bot", "helper_bot"}}, u"none"_s, QJsonValue());
    // The new setting is confirmed by the reply: the name shown is read from the record the server
    // sent back, not from the id 7 that was passed in.
    row(
        "setBusinessBot",
        [botName](RepoRig& r) {
          return shown(AccountApi(*r.api).setBusinessBot(QJsonValue(7)), botName);
        },
        "PUT", u"/me/business-bot"_s, QJsonObject{{"bot", QJsonObject{{"username", "b7"}}}},
        u"b7"_s, QJsonValue());
    row(
        "removeBusinessBot",
        [](RepoRig& r) { return done(AccountApi(*r.api).removeBusinessBot()); }, "DELETE",
        u"/me/business-bot"_s, QJsonObject(), u"done"_s, QJsonValue());
    row(
        "privacy",
        [](RepoRig& r) {
          return shown(AccountApi(*r.api).privacy(),
                       [](const QJsonObject& o) { return o.value(u"last_seen").toString(); });
        },
        "GET", u"/me/privacy"_s, QJsonObject{{"last_seen", "nobody"}}, u"nobody"_s, QJsonArray());
    row(
        "blocks", [](RepoRig& r) { return shown(AccountApi(*r.api).blocks(), count); }, "GET",
        u"/me/blocks"_s, QJsonArray{QJsonObject{{"id", 4}}, QJsonObject{{"id", 5}}}, u"2"_s,
        QJsonObject{{"id", 4}});
    // Unlike the sessions, a blocked user needs an integer id to be kept. Ids 4 and 7 pass; the
    // bare text, the id "6" given as text and the empty object are left out, so 2 of 5 remain.
    row(
        "blocks leaves out entries that are no record or have no integer id",
        [](RepoRig& r) { return shown(AccountApi(*r.api).blocks(), count); }, "GET",
        u"/me/blocks"_s,
        QJsonArray{QJsonObject{{"id", 4}}, u"5"_s, QJsonObject{{"id", "6"}}, QJsonObject(),
                   QJsonObject{{"id", 7}}},
        u"2"_s, QJsonValue(u"none"_s));
    row(
        "setPrivacyRule",
        [](RepoRig& r) {
          return shown(AccountApi(*r.api).setPrivacyRule(u"phone"_s, u"nobody"),
                       [](const QJsonObject& o) { return o.value(u"phone").toString(); });
        },
        "PUT", u"/me/privacy"_s, QJsonObject{{"phone", "nobody"}}, u"nobody"_s, QJsonArray());
    // Passing no picture turns the call into a DELETE on the same resource. The reply is still
    // read as a whole profile, so one without an id is refused even though the picture's address
    // is there.
    row(
        "remove the profile picture",
        [](RepoRig& r) {
          return shown(AccountApi(*r.api).setAvatar(std::nullopt),
                       [](const Profile& p) { return p.avatarUrl; });
        },
        "DELETE", u"/me/avatar"_s, QJsonObject{{"id", 1}, {"avatar_url", "a.png"}}, u"a.png"_s,
        QJsonObject{{"avatar_url", "a.png"}});
    row(
        "changePassword",
        [](RepoRig& r) { return done(AccountApi(*r.api).changePassword(u"o"_s, u"n"_s)); }, "PUT",
        u"/me/password"_s, QJsonObject(), u"done"_s, QJsonValue());

    // ---- users ----
    row(
        "user",
        [](RepoRig& r) {
          return shown(UsersApi(*r.api).user(5), [](const UserRecord& u) {
            return QString::number(u.id) + u' ' + u.record.value(u"username").toString();
          });
        },
        "GET", u"/users/5"_s, QJsonObject{{"id", 5}, {"username", "ali"}}, u"5 ali"_s,
        QJsonObject{{"username", "ali"}});
    // The second argument is the account's own id. Of the ids 4, "7", 1 and 2, the text id is
    // dropped as invalid and 1 as the account itself, which leaves "4,2" in the order of the
    // reply.
    row(
        "searchUsers leaves the account and entries without an integer id out",
        [](RepoRig& r) { return shown(UsersApi(*r.api).searchUsers(u"a"_s, 1), ids); }, "GET",
        u"/users"_s,
        QJsonArray{QJsonObject{{"id", 4}}, QJsonObject{{"id", "7"}}, QJsonObject{{"id", 1}},
                   QJsonObject{{"id", 2}}},
        u"4,2"_s, QJsonObject{{"users", QJsonArray{}}});
    row(
        "directoryUsers",
        [](RepoRig& r) { return shown(UsersApi(*r.api).directoryUsers(u"a"_s), ids); }, "GET",
        u"/directory/users"_s, QJsonArray{QJsonObject{{"id", 3}}}, u"3"_s, QJsonObject());
    // The same leniency as in searchUsers but without an account to leave out: only 4 and 9 have
    // an integer id. An empty search text is passed, and the call still makes its request.
    row(
        "directoryUsers leaves entries without an integer id out",
        [](RepoRig& r) { return shown(UsersApi(*r.api).directoryUsers(u""_s), ids); }, "GET",
        u"/directory/users"_s,
        QJsonArray{QJsonObject{{"id", 4}}, QJsonObject{{"username", "x"}}, u"y"_s,
                   QJsonObject{{"id", "7"}}, QJsonObject{{"id", 9}}},
        u"4,9"_s, u"users"_s);
    row(
        "setBlocked", [](RepoRig& r) { return done(UsersApi(*r.api).setBlocked(5, true)); }, "PUT",
        u"/users/5/block"_s, QJsonObject(), u"done"_s, QJsonValue());
    row(
        "addContact",
        [](RepoRig& r) { return done(UsersApi(*r.api).addContact(u"+98935"_s, u"Ali"_s)); }, "POST",
        u"/contacts"_s, QJsonObject{{"ok", true}}, u"done"_s, QJsonValue());

    // ---- members ----
    row(
        "members",
        [](RepoRig& r) {
          // Strict where the user lists are lenient: a single entry without user_id fails the
          // whole member list. A missing role is accepted and leaves the text after the space
          // empty, hence "6 " at the end of the expected line.
          return shown(MembersApi(*r.api).members(7), [](const QList<MemberRecord>& list) {
            QStringList out;
            for (const MemberRecord& m : list)
              out << QString::number(m.userId) + u' ' + m.record.value(u"role").toString();
            return out.join(u',');
          });
        },
        "GET", u"/rooms/7/members"_s,
        QJsonArray{QJsonObject{{"user_id", 5}, {"role", "admin"}}, QJsonObject{{"user_id", 6}}},
        u"5 admin,6 "_s, QJsonArray{QJsonObject{{"id", 5}}});
    // The reply names who could not be added. Entries may be names or numbers, and both come out
    // as text, so "sara" and 6 read "sara,6".
    row(
        "addMembers",
        [](RepoRig& r) {
          return shown(MembersApi(*r.api).addMembers(7, {5, 6}),
                       [](const QStringList& l) { return l.join(u','); });
        },
        "POST", u"/rooms/7/members"_s, QJsonObject{{"not_added", QJsonArray{u"sara"_s, 6}}},
        u"sara,6"_s, QJsonValue());
    row(
        "setRole", [](RepoRig& r) { return done(MembersApi(*r.api).setRole(7, 5, u"admin"_s)); },
        "PUT", u"/rooms/7/members/5/role"_s, QJsonObject(), u"done"_s, QJsonValue());

    // ---- messages ----
    row(
        "search", [](RepoRig& r) { return shown(MessagesApi(*r.api).search(u"hi"_s), count); },
        "GET", u"/search/messages"_s, QJsonArray{QJsonObject{{"seq", 3}}}, u"1"_s, QJsonArray{3});
    // The malformed reply is the very record that the good reply holds, only without the list
    // around it. One record is not taken for a list of one.
    row(
        "seenBy", [](RepoRig& r) { return shown(MessagesApi(*r.api).seenBy(7, 3), count); }, "GET",
        u"/rooms/7/messages/3/seen-by"_s, QJsonArray{QJsonObject{{"user_id", 5}}}, u"1"_s,
        QJsonObject{{"user_id", 5}});
    // An empty list is a valid answer and reads as 0 pins; it must not be confused with a reply
    // that is no list.
    row(
        "pinned", [](RepoRig& r) { return shown(MessagesApi(*r.api).pinned(7), count); }, "GET",
        u"/rooms/7/pins"_s, QJsonArray(), u"0"_s, QJsonValue(u"none"_s));
    // The preview is optional, so the lambda has to handle an empty result before it looks for the
    // title.
    row(
        "linkPreview",
        [](RepoRig& r) {
          return shown(MessagesApi(*r.api).linkPreview(u"https://x.example"_s),
                       [](const std::optional<QJsonObject>& p) {
                         return p ? p->value(u"title").toString() : u"-"_s;
                       });
        },
        "GET", u"/link-preview"_s, QJsonObject{{"title", "T"}}, u"T"_s, QJsonValue());
    row(
        "poll",
        [](RepoRig& r) {
          return shown(MessagesApi(*r.api).poll(3),
                       [](const QJsonObject& o) { return o.value(u"question").toString(); });
        },
        "GET", u"/polls/3"_s, QJsonObject{{"question", "Q"}}, u"Q"_s, QJsonArray());
    row(
        "vote",
        [](RepoRig& r) {
          return shown(MessagesApi(*r.api).vote(3, {0, 2}),
                       [](const QJsonObject& o) { return o.value(u"question").toString(); });
        },
        "PUT", u"/polls/3/vote"_s, QJsonObject{{"question", "Q"}}, u"Q"_s, QJsonValue(3));
    // The flag picks the verb. With false the pin is removed by DELETE on the message's pin
    // resource.
    row(
        "setPinned", [](RepoRig& r) { return done(MessagesApi(*r.api).setPinned(7, 3, false)); },
        "DELETE", u"/rooms/7/messages/3/pin"_s, QJsonObject(), u"done"_s, QJsonValue());

    row(
        "me",
        [](RepoRig& r) {
          return shown(AccountApi(*r.api).me(), [](const Profile& p) { return p.username; });
        },
        "GET", u"/me"_s, QJsonObject{{"id", 1}, {"username", "ali"}}, u"ali"_s,
        QJsonObject{{"username", "ali"}});
    // The profile is taken from the reply, so a reply holding just the new name as text is refused
    // even though it has the expected name in it.
    row(
        "setUsername",
        [](RepoRig& r) {
          return shown(AccountApi(*r.api).setUsername(u"reza"_s),
                       [](const Profile& p) { return p.username; });
        },
        "PUT", u"/me/username"_s, QJsonObject{{"id", 1}, {"username", "reza"}}, u"reza"_s,
        QJsonValue(u"reza"_s));
    // The slash in the handle has to be encoded to stay in the one-segment route. A refusal
    // without a reason gets the default "taken", while a reason that is present but is a number
    // fails the record.
    row(
        "checkHandle taken without a reason",
        [](RepoRig& r) {
          return shown(AccountApi(*r.api).checkHandle(u"a/b"_s),
                       [](const HandleCheck& c) { return yesNo(c.available) + u' ' + c.reason; });
        },
        "GET", u"/handles/<name>"_s, QJsonObject{{"available", false}}, u"no taken"_s,
        QJsonObject{{"available", false}, {"reason", 3}});
    // The call already returns a task of QString, so it needs no shown() around it. A suggested
    // name that is a number is refused and not converted to text.
    row(
        "suggestUsername", [](RepoRig& r) { return AccountApi(*r.api).suggestUsername(); }, "GET",
        u"/me/username/suggest"_s, QJsonObject{{"username", "ali_2"}}, u"ali_2"_s,
        QJsonObject{{"username", 2}});
    row(
        "registerPush",
        [](RepoRig& r) { return done(AccountApi(*r.api).registerPush(u"Linux"_s, u"t"_s)); }, "PUT",
        u"/me/push-token"_s, QJsonObject(), u"done"_s, QJsonValue());

    // ---- users ----
    row(
        "attachMenuBot",
        [](RepoRig& r) {
          // The bot id is optional and falls back to 0 in the rendering only. A name of the wrong
          // type fails the record.
          return shown(UsersApi(*r.api).attachMenuBot(8), [](const AttachMenuBot& b) {
            return yesNo(b.added) + u' ' + b.name + u' ' + QString::number(b.botId.value_or(0));
          });
        },
        "GET", u"/attach-menu/8"_s, QJsonObject{{"added", true}, {"name", "Shop"}, {"bot_id", 8}},
        u"yes Shop 8"_s, QJsonObject{{"name", 5}});

    // ---- calls and the server's settings ----
    row(
        "joinCall",
        [](RepoRig& r) {
          // A call cannot be joined with the address alone: the malformed reply has the url but no
          // token and is refused. The listen_only flag comes from the reply and is not an echo of
          // the arguments.
          return shown(CallsApi(*r.api).joinCall(7, true, false), [](const CallJoin& c) {
            return c.url + u' ' + c.token + u' ' + yesNo(c.listenOnly);
          });
        },
        "POST", u"/rooms/7/call"_s,
        QJsonObject{{"url", "wss://m.example"}, {"token", "t"}, {"listen_only", true}},
        u"wss://m.example t yes"_s, QJsonObject{{"url", "wss://m.example"}});
    row(
        "sipWho", [](RepoRig& r) { return CallsApi(*r.api).sipWho(u"10"_s); }, "GET",
        u"/sip/extensions/<n>"_s, QJsonObject{{"display_name", "Desk"}}, u"Desk"_s, QJsonArray());
    row(
        "admin settings",
        [](RepoRig& r) {
          return shown(AdminApi(*r.api).settings(),
                       [](const QJsonObject& o) { return o.value(u"sms_from_number").toString(); });
        },
        "GET", u"/admin/settings"_s, QJsonObject{{"sms_from_number", "3000"}}, u"3000"_s,
        QJsonValue(u"x"_s));

    // ---- highlights ----
    const QJsonObject story5{{"id", 5}, {"user_id", 1}};
    // Shared by the rows below as the usual good reply, always rendered as "3:5". Its story
    // carries user_id because a story without an author is refused.
    const QJsonObject highlight3{{"id", 3}, {"title", "Trips"}, {"stories", QJsonArray{story5}}};
    // Builds a fresh API object for each call. These rows look at ids only, so no media link is
    // needed. It captures nothing and is copied into the row lambdas, which outlive this function.
    const auto highlights = [](RepoRig& r) {
      return HighlightsApi(*r.api, noMediaLink(), r.clock);
    };
    row(
        "storyArchive",
        [highlights](RepoRig& r) {
          return shown(highlights(r).storyArchive(0),
                       [](const QList<StoryItem>& list) { return QString::number(list.size()); });
        },
        "GET", u"/me/stories/archive"_s, QJsonArray{story5, QJsonObject{{"id", 4}, {"user_id", 1}}},
        u"2"_s, QJsonObject{{"stories", QJsonArray{}}});
    row(
        "highlight",
        [highlights](RepoRig& r) { return shown(highlights(r).highlight(3), highlightLine); },
        "GET", u"/highlights/3"_s, highlight3, u"3:5"_s, QJsonObject{{"title", "Trips"}});
    // The second highlight has only an id and is still valid, shown as "4:". In the malformed list
    // the count is the text "1", and that one field fails the whole list.
    row(
        "userHighlights",
        [highlights](RepoRig& r) {
          return shown(highlights(r).userHighlights(46), highlightLines);
        },
        "GET", u"/users/46/highlights"_s, QJsonArray{highlight3, QJsonObject{{"id", 4}}},
        u"3:5 4:"_s, QJsonArray{QJsonObject{{"id", 4}, {"count", "1"}}});
    // The malformed reply is the good record wrapped in a list, so the shape around the record is
    // checked as well as the record itself.
    row(
        "createHighlight",
        [highlights](RepoRig& r) {
          return shown(highlights(r).createHighlight(u"Trips"_s, {5}), highlightLine);
        },
        "POST", u"/highlights"_s, highlight3, u"3:5"_s, QJsonArray{highlight3});
    // The malformed highlight is valid except that its story has no user_id, which shows that
    // nested stories are checked and fail the highlight around them.
    row(
        "addHighlightStories",
        [highlights](RepoRig& r) {
          return shown(highlights(r).addHighlightStories(3, {5}), highlightLine);
        },
        "POST", u"/highlights/3/stories"_s, highlight3, u"3:5"_s,
        QJsonObject{{"id", 3}, {"stories", QJsonArray{QJsonObject{{"id", 5}}}}});
    // While stories remain, the reply is the updated highlight. {"deleted": false} is no deletion,
    // so it is read as a highlight and fails for want of an id.
    row(
        "removeHighlightStory",
        [highlights](RepoRig& r) {
          return shown(highlights(r).removeHighlightStory(3, 6), highlightLine);
        },
        "DELETE", u"/highlights/3/stories/6"_s, highlight3, u"3:5"_s,
        QJsonObject{{"deleted", false}});
    // Removing the last story also removes the highlight. The reply then has no record, only
    // deleted set to true, and the call yields an empty optional.
    row(
        "removeHighlightStory takes the last one",
        [highlights](RepoRig& r) {
          return shown(highlights(r).removeHighlightStory(3, 5), highlightLine);
        },
        "DELETE", u"/highlights/3/stories/5"_s, QJsonObject{{"deleted", true}}, u"deleted"_s,
        QJsonArray{QJsonObject{{"deleted", true}}});
    // Title and cover are left unset, so only the stories are changed. The caption of the cover is
    // checked in the reply even though this rendering does not show it.
    row(
        "updateHighlight",
        [highlights](RepoRig& r) {
          return shown(highlights(r).updateHighlight(3, std::nullopt, std::nullopt, {5}),
                       highlightLine);
        },
        "PATCH", u"/highlights/3"_s, highlight3, u"3:5"_s,
        QJsonObject{{"id", 3}, {"cover_caption", 1}});
    row(
        "deleteHighlight",
        [highlights](RepoRig& r) { return done(highlights(r).deleteHighlight(3)); }, "DELETE",
        u"/highlights/3"_s, QJsonObject{}, u"done"_s, QJsonValue());
    row(
        "orderHighlights",
        [highlights](RepoRig& r) {
          return done(highlights(r).orderHighlights({4, 3}));
        },
        "PUT", u"/me/highlights/order"_s, QJsonObject{{"ok", true}}, u"done"_s, QJsonValue());

    // ---- stories, channels, usage and the administrators' lists ----
    row(
        "story feed",
        [](RepoRig& r) {
          // The second group has no stories and is kept as "6:". In the malformed feed the number
          // 7 stands where a story record belongs, and this fails the whole feed instead of being
          // skipped.
          return shown(StoriesApi(*r.api, mediaLinkOn(r.base()), r.clock).feed(), groupLines);
        },
        "GET", u"/stories"_s,
        QJsonArray{QJsonObject{{"user_id", 5},
                               {"stories", QJsonArray{QJsonObject{{"id", 1}, {"user_id", 5}},
                                                      QJsonObject{{"id", 2}, {"user_id", 5}}}}},
                   QJsonObject{{"user_id", 6}}},
        u"5:1,2 6:"_s, QJsonArray{QJsonObject{{"user_id", 5}, {"stories", QJsonArray{7}}}});
    row(
        "story viewers",
        [](RepoRig& r) {
          return shown(StoriesApi(*r.api, noMediaLink(), r.clock).viewers(3), count);
        },
        "GET", u"/stories/3/viewers"_s, QJsonArray{QJsonObject{{"user_id", 5}}}, u"1"_s,
        QJsonArray{5});
    row(
        "a person's stories",
        [](RepoRig& r) {
          return shown(UsersApi(*r.api).userStories(5, noMediaLink(), r.clock),
                       [](const QList<StoryItem>& list) { return QString::number(list.size()); });
        },
        "GET", u"/users/5/stories"_s,
        QJsonArray{QJsonObject{{"id", 1}, {"user_id", 5}}, QJsonObject{{"id", 2}, {"user_id", 5}}},
        u"2"_s, QJsonArray{QJsonObject{{"id", 1}}});
    // The same call also accepts the list under a "stories" member. Once the wrapper is used its
    // content has to be a list, so an object in that place is refused.
    row(
        "a person's stories in a wrapper",
        [](RepoRig& r) {
          return shown(UsersApi(*r.api).userStories(5, noMediaLink(), r.clock),
                       [](const QList<StoryItem>& list) { return QString::number(list.size()); });
        },
        "GET", u"/users/5/stories"_s,
        QJsonObject{{"stories", QJsonArray{QJsonObject{{"id", 1}, {"user_id", 5}}}}}, u"1"_s,
        QJsonObject{{"stories", QJsonObject{}}});
    // Each number is shown next to the others so that two swapped fields, such as posts and
    // following_count, would change the line. A number sent as text is refused.
    row(
        "userChannel",
        [](RepoRig& r) {
          return shown(UsersApi(*r.api).userChannel(5), [](const ChannelInfo& c) {
            return QString::number(c.roomId.value_or(0)) + u' ' + QString::number(c.followers) +
                   u' ' + QString::number(c.posts) + u' ' + QString::number(c.followingCount) +
                   u' ' + yesNo(c.following);
          });
        },
        "GET", u"/users/5/channel"_s,
        QJsonObject{{"room_id", 26},
                    {"followers", 1840},
                    {"posts", 12},
                    {"following_count", 37},
                    {"following", true}},
        u"26 1840 12 37 yes"_s, QJsonObject{{"followers", "1840"}});
    // The sizes need 64 bits: 5368709120 and 2147483648 do not fit a signed 32-bit integer.
    // group_members_limit is not in the reply and reads as 0, the fourth number of the expected
    // line. A fractional size is refused and not rounded.
    row(
        "usage",
        [](RepoRig& r) {
          return shown(AccountApi(*r.api).usage(), [](const Usage& u) {
            return QStringList{QString::number(u.storageUsed), QString::number(u.storageLimit),
                               QString::number(u.uploadLimit), QString::number(u.groupMembersLimit),
                               QString::number(u.roomsLimit),  QString::number(u.roomsCreated)}
                .join(u' ');
          });
        },
        "GET", u"/me/usage"_s,
        QJsonObject{{"storage_used", 734003200LL},
                    {"storage_limit", 5368709120LL},
                    {"upload_limit", 2147483648LL},
                    {"rooms_limit", 500},
                    {"rooms_created", 12}},
        u"734003200 5368709120 2147483648 0 500 12"_s, QJsonObject{{"storage_used", 1.5}});
    row(
        "admin stats",
        [](RepoRig& r) {
          return shown(AdminApi(*r.api).stats(), [](const QJsonObject& o) {
            return QString::number(o.value(u"users").toInteger());
          });
        },
        "GET", u"/admin/stats"_s, QJsonObject{{"users", 1612}}, u"1612"_s, QJsonArray());
    // The total is required: a page with items but no total fails, since the total cannot be
    // derived from one page of the list.
    row(
        "admin users",
        [](RepoRig& r) { return shown(AdminApi(*r.api).users({}, 0, {}), pageLine); }, "GET",
        u"/admin/users"_s,
        QJsonObject{{"total", 61},
                    {"items", QJsonArray{QJsonObject{{"id", 4}}, QJsonObject{{"id", 9}}}}},
        u"61 [4,9]"_s, QJsonObject{{"items", QJsonArray{}}});
    // The argument order differs from users(): here the offset comes first, then the search text
    // and the type. An item that is no record fails the page, although the total beside it is
    // valid.
    row(
        "admin rooms",
        [](RepoRig& r) { return shown(AdminApi(*r.api).rooms(0, {}, {}), pageLine); }, "GET",
        u"/admin/rooms"_s, QJsonObject{{"total", 0}, {"items", QJsonArray{}}}, u"0 []"_s,
        QJsonObject{{"total", 1}, {"items", QJsonArray{3}}});
    row(
        "admin reports", [](RepoRig& r) { return shown(AdminApi(*r.api).reports(), count); }, "GET",
        u"/admin/reports"_s, QJsonArray{QJsonObject{{"id", 1}}}, u"1"_s, QJsonObject());
    // The second promotion has just an id and shows the defaults, kind "banner" and weight 1. A
    // weight of 2.5 fails the list, so weights are whole numbers.
    row(
        "admin promotions",
        [](RepoRig& r) {
          return shown(PromosApi(*r.api).adminPromos(r.base()), [](const QList<Promo>& list) {
            QStringList out;
            for (const Promo& p : list)
              out << QString::number(p.id) + u' ' + p.kind + u' ' + QString::number(p.weight);
            return out.join(u',');
          });
        },
        "GET", u"/admin/promos"_s,
        QJsonArray{QJsonObject{{"id", 1}, {"kind", "sponsor"}, {"weight", 3}},
                   QJsonObject{{"id", 2}}},
        u"1 sponsor 3,2 banner 1"_s, QJsonArray{QJsonObject{{"id", 1}, {"weight", 2.5}}});

    // ---- the features' own ----
    row(
        "promos",
        [](RepoRig& r) {
          // An empty object is a valid reply with no banners. The base address is passed in by the
          // caller, as adminPromos does too.
          return shown(PromosApi(*r.api).promos(r.base()),
                       [](const Promos& p) { return QString::number(p.banners.size()); });
        },
        "GET", u"/promos"_s, QJsonObject(), u"0"_s, QJsonArray());
    row(
        "release",
        [](RepoRig& r) {
          return shown(UpdateApi(*r.api).release(),
                       [](const QJsonObject& o) { return o.value(u"version").toString(); });
        },
        "GET", u"/app/release"_s, QJsonObject{{"version", "2.0.1"}}, u"2.0.1"_s, QJsonValue(7));
    row(
        "my stickers",
        [](RepoRig& r) {
          return shown(StickerApi(*r.api).myStickerPacks(),
                       [](const QList<StickerPack>& a) { return QString::number(a.size()); });
        },
        "GET", u"/stickers/mine"_s, QJsonArray{QJsonObject{{"id", 1}}}, u"1"_s, QJsonObject());
  }

  // Plays up to three replies to the same call on one rig: the good record, an error reply and a
  // record of the wrong shape. Each step registers its reply for the same method and pattern and
  // counts on the latest registration being the one that answers, so the order of the steps
  // matters.
  void readsTheRecord()
  {
    QFETCH(Call, call);
    QFETCH(QByteArray, method);
    QFETCH(QString, route);
    QFETCH(QJsonValue, good);
    QFETCH(QString, read);
    QFETCH(QJsonValue, malformed);
    RepoRig rig;
    const QString pattern = u"/api/v1"_s + route;

    rig.server.replyJson(method, pattern, 200, good);
    // The call is made anew in each step, because a task can be awaited for just one request. The
    // lambda from the table holds no state between the calls.
    QCOMPARE(await(call(rig)), read);

    // A well-formed error reply has to surface as BadResponse with the server's own code intact,
    // even for calls that otherwise ignore the body.
    rig.server.reply(method, pattern,
                     TestResponse::error(409, u"taken"_s, u"Someone was quicker"_s));
    try {
      await(call(rig));
      // Reached only if the call did not throw. QFAIL returns from the test function, so the later
      // steps do not run on a row that has already failed.
      QFAIL("an error reply was taken");
    } catch (const ApiError& e) {
      QCOMPARE(e.kind(), ApiError::Kind::BadResponse);
      QCOMPARE(e.code(), u"taken"_s);
    }

    if (malformed.isNull())
      return; // a call that reads nothing of its reply
    // The status is 200 again, so the content alone can cause the failure. The kind then has to be
    // Format, which tells a reply that was not understood from one in which the server refused.
    rig.server.replyJson(method, pattern, 200, malformed);
    try {
      await(call(rig));
      QFAIL("a malformed record was taken");
    } catch (const ApiError& e) {
      QCOMPARE(e.kind(), ApiError::Kind::Format);
    }
  }

  // Left as it is, "../me#x" would climb one level up the path and lose "#x" as a fragment, so the
  // request would go to another resource. The server has to get the whole key back as one decoded
  // parameter.
  void keysStayOneSegment()
  {
    RepoRig rig;
    // The reply holds nothing but an id, which is enough for a preview to be read. The test is
    // about the request and does not look at the result.
    rig.server.replyJson("GET", u"/api/v1/invites/<key>"_s, 200, QJsonObject{{"id", 1}});
    await(RoomsApi(*rig.api).invitePreview(u"../me#x"_s));
    QCOMPARE(rig.server.requests().constLast().params.value(u"key"_s), u"../me#x"_s);
  }

  // RoomsApi is built on the repository here, not on the bare client. Joining then returns the
  // room's id and also puts the room from the reply into the repository, where it can be looked up
  // at once.
  void joinInviteStoresTheRoom()
  {
    RepoRig rig;
    rig.server.replyJson("POST", u"/api/v1/invites/<key>/join"_s, 200,
                         QJsonObject{{"id", 12},
                                     {"type", "group"},
                                     {"name", "Made"},
                                     {"role", "member"},
                                     {"last_seq", 0},
                                     {"last_read_seq", 0}});
    QCOMPARE(await(RoomsApi(*rig.repo).joinInvite(u"Xy/12"_s)), 12);
    QCOMPARE(rig.room(12)->name, u"Made"_s);
  }

  // Built on the client alone, the same call still returns the id 12 but has no repository to
  // store into, so the rig does not know the room afterwards.
  void joinInviteWithoutRepositoryStoresNothing()
  {
    RepoRig rig;
    rig.server.replyJson("POST", u"/api/v1/invites/<key>/join"_s, 200,
                         QJsonObject{{"id", 12}, {"type", "group"}, {"name", "Made"}});
    QCOMPARE(await(RoomsApi(*rig.api).joinInvite(u"k"_s)), 12);
    QVERIFY(!rig.room(12));
  }

  // Without an id there is no room to return or to store, so the join fails as an error instead of
  // yielding some default id.
  void joinInviteMalformedStoresNothing()
  {
    RepoRig rig;
    rig.server.replyJson("POST", u"/api/v1/invites/<key>/join"_s, 200,
                         QJsonObject{{"name", "Made"}});
    QVERIFY_THROWS_EXCEPTION(ApiError, await(RoomsApi(*rig.repo).joinInvite(u"k"_s)));
  }

  // ---- the reading rules of highlights ----

  void highlightReadingRules_data()
  {
    QTest::addColumn<QJsonObject>("members"); // added to {"id": 3}
    // "user title custom cover preview style stories", or "format" for a failed record
    QTest::addColumn<QString>("read");
    // The baseline for the rows below: user 0, then "-" for the title, "no" for the custom cover,
    // "-" for cover, preview and style, and 0 stories. Only the id is required.
    QTest::newRow("only the id") << QJsonObject{} << u"0 - no - - - 0"_s;
    // A null member has to read exactly like a missing one, hence the same expected line as the
    // row before.
    QTest::newRow("nulls are absent")
        << QJsonObject{{"user_id", QJsonValue::Null},     {"title", QJsonValue::Null},
                       {"cover_url", QJsonValue::Null},   {"cover_preview", QJsonValue::Null},
                       {"cover_style", QJsonValue::Null}, {"stories", QJsonValue::Null},
                       {"count", QJsonValue::Null},       {"cover_caption", QJsonValue::Null}}
        << u"0 - no - - - 0"_s;
    // Links become absolute with a single slash whether or not they begin with one: "/c/3.jpg" and
    // "t/8.jpg" both join cleanly onto the base. The preview is a data URI and stays untouched.
    // The count and the caption are accepted but have no place in the line.
    QTest::newRow("everything")
        << QJsonObject{{"user_id", 46},
                       {"title", "Trips"},
                       {"custom_cover", true},
                       {"cover_url", "/c/3.jpg"},
                       {"cover_preview", "data:image/jpeg;base64,AA=="},
                       {"cover_style", QJsonObject{{"bg", 2}}},
                       {"stories", QJsonArray{QJsonObject{{"id", 8},
                                                          {"user_id", 46},
                                                          {"url", "/m/8.jpg"},
                                                          {"thumb_url", "t/8.jpg"}}}},
                       {"count", 1},
                       {"cover_caption", "Rome"}}
        << u"46 Trips yes https://s.example/c/3.jpg data:image/jpeg;base64,AA== 2 "
           u"1:8:https://s.example/m/8.jpg:https://s.example/t/8.jpg"_s;
    // Only a JSON true sets the flag. Text or a number in its place reads as false and does not
    // fail the record, unlike a title or a count of the wrong type.
    QTest::newRow("custom_cover \"true\" is no flag")
        << QJsonObject{{"custom_cover", "true"}} << u"0 - no - - - 0"_s;
    QTest::newRow("custom_cover 1 is no flag")
        << QJsonObject{{"custom_cover", 1}} << u"0 - no - - - 0"_s;
    QTest::newRow("cover_url empty") << QJsonObject{{"cover_url", ""}} << u"0 - no - - - 0"_s;
    // A cover address of the wrong type counts as no cover, just like an empty one. This is more
    // lenient than the preview, where a number fails the record.
    QTest::newRow("cover_url a number") << QJsonObject{{"cover_url", 4}} << u"0 - no - - - 0"_s;
    QTest::newRow("cover_url relative")
        << QJsonObject{{"cover_url", "c/3.jpg"}} << u"0 - no https://s.example/c/3.jpg - - 0"_s;
    // An address that already has a scheme keeps its own host and its http; the base is applied to
    // relative addresses only.
    QTest::newRow("cover_url http stays") << QJsonObject{{"cover_url", "http://cdn.example/c.jpg"}}
                                          << u"0 - no http://cdn.example/c.jpg - - 0"_s;
    // Present but empty differs from absent: the style is there, so its missing "bg" reads as 0,
    // where a missing style reads "-".
    QTest::newRow("an empty style is a style")
        << QJsonObject{{"cover_style", QJsonObject{}}} << u"0 - no - - 0 0"_s;
    // This row and the next replace the id that the test puts into the record first.
    QTest::newRow("an id of text") << QJsonObject{{"id", "3"}} << u"format"_s;
    QTest::newRow("no id") << QJsonObject{{"id", QJsonValue::Null}} << u"format"_s;
    QTest::newRow("a user of text") << QJsonObject{{"user_id", "46"}} << u"format"_s;
    QTest::newRow("a title that is a number") << QJsonObject{{"title", 5}} << u"format"_s;
    QTest::newRow("a preview that is a number") << QJsonObject{{"cover_preview", 5}} << u"format"_s;
    QTest::newRow("a style that is text") << QJsonObject{{"cover_style", "{}"}} << u"format"_s;
    QTest::newRow("stories that are no list")
        << QJsonObject{{"stories", QJsonObject{}}} << u"format"_s;
    QTest::newRow("a story without its author")
        << QJsonObject{{"stories", QJsonArray{QJsonObject{{"id", 8}}}}} << u"format"_s;
    // The count is checked even though the test's line does not show it: text and fractions fail
    // the record.
    QTest::newRow("a count of text") << QJsonObject{{"count", "2"}} << u"format"_s;
    QTest::newRow("a fractional count") << QJsonObject{{"count", 2.5}} << u"format"_s;
    QTest::newRow("a caption that is a number") << QJsonObject{{"cover_caption", 2}} << u"format"_s;
  }

  // Lays the row's members over a minimal record, reads it and compares one line of text. The two
  // outcomes guard each other: a record that is read although "format" was expected fails on the
  // line, and a record that throws although a line was expected fails in the catch block.
  void highlightReadingRules()
  {
    QFETCH(QJsonObject, members);
    QFETCH(QString, read);
    QJsonObject record{{"id", 3}};
    // insert replaces an existing key, which is how a row can spoil the id itself.
    for (auto it = members.begin(); it != members.end(); ++it)
      record.insert(it.key(), it.value());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    try {
      const StoryHighlight h =
          StoryHighlight::fromJson(record, mediaLinkOn(u"https://s.example/"_s), now);
      QStringList stories;
      for (const StoryItem& s : h.stories)
        stories << QString::number(s.id) + u':' + s.url.value_or(u"-"_s) + u':' +
                       s.thumbUrl.value_or(u"-"_s);
      // Absent values are written as "-" so that every field keeps its place in the line. Stories
      // are led by their number, for example "1:8:" and then the two links of story 8.
      const QString line =
          QString::number(h.userId) + u' ' + (h.title.isEmpty() ? u"-"_s : h.title) + u' ' +
          yesNo(h.customCover) + u' ' + h.coverUrl.value_or(u"-"_s) + u' ' +
          h.coverPreview.value_or(u"-"_s) + u' ' +
          (h.coverStyle ? QString::number(h.coverStyle->value(u"bg").toInt()) : u"-"_s) + u' ' +
          (stories.isEmpty() ? u"0"_s
                             : QString::number(stories.size()) + u':' + stories.join(u','));
      QCOMPARE(line, read);
      QCOMPARE(h.id, 3);
    } catch (const ApiError& e) {
      QCOMPARE(e.kind(), ApiError::Kind::Format);
      // Tells an expected failure from an unexpected one: a row that wanted a readable record has
      // another text here and fails.
      QCOMPARE(u"format"_s, read);
    }
  }

  void highlightOrDeleted_data()
  {
    QTest::addColumn<QJsonValue>("reply");
    QTest::addColumn<QString>("read"); // highlightLine, or "format"
    // A deletion needs no id, because nothing but the flag is read in that case.
    QTest::newRow("deleted true") << QJsonValue(QJsonObject{{"deleted", true}}) << u"deleted"_s;
    QTest::newRow("deleted false")
        << QJsonValue(QJsonObject{{"deleted", false}, {"id", 3}}) << u"3:"_s;
    QTest::newRow("deleted absent") << QJsonValue(QJsonObject{{"id", 3}}) << u"3:"_s;
    // The text "true" does not count as the flag, so the reply is read as an ordinary highlight
    // and has to have an id.
    QTest::newRow("deleted of text is no deletion")
        << QJsonValue(QJsonObject{{"deleted", "true"}, {"id", 3}}) << u"3:"_s;
    // Once the flag is not a true, the usual rule applies and the missing id fails the record.
    QTest::newRow("deleted false without an id")
        << QJsonValue(QJsonObject{{"deleted", false}}) << u"format"_s;
    QTest::newRow("a list") << QJsonValue(QJsonArray{QJsonObject{{"deleted", true}}})
                            << u"format"_s;
  }

  void highlightOrDeleted()
  {
    QFETCH(QJsonValue, reply);
    QFETCH(QString, read);
    try {
      // The invalid QDateTime is enough here, because none of the rows has a story that could need
      // the current time as its date.
      QCOMPARE(highlightLine(readHighlightOrDeleted(reply, noMediaLink(), QDateTime())), read);
    } catch (const ApiError& e) {
      QCOMPARE(e.kind(), ApiError::Kind::Format);
      QCOMPARE(u"format"_s, read);
    }
  }

  // These rows check what is sent, not what is read: the verb, the path with its query, and the
  // body byte for byte, including the order of its members.
  void highlightRequests_data()
  {
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");    // after /api/v1, with the query
    QTest::addColumn<QByteArray>("body"); // as sent
    const auto api = [](RepoRig& r) { return HighlightsApi(*r.api, noMediaLink(), r.clock); };
    const auto row = [](const char* name, Call call, QByteArray method, QString path,
                        QByteArray body) { QTest::newRow(name) << call << method << path << body; };
    // A coroutine that waits for the call and throws its value away, since only the request counts
    // here. The lambda captures nothing, so its frame does not depend on the closure still
    // existing when it resumes.
    const auto list = [](QCoro::Task<QList<StoryItem>> t) -> QCoro::Task<QString> {
      co_await std::move(t);
      co_return QString();
    };
    const auto one = [](QCoro::Task<std::optional<StoryHighlight>> t) -> QCoro::Task<QString> {
      co_await std::move(t);
      co_return QString();
    };
    // 0 marks the first page, and then no "before" is sent at all. Any other value, as in the next
    // row, becomes the bound below which the server looks.
    row("the first archive page has no before",
        [api, list](RepoRig& r) { return list(api(r).storyArchive(0)); }, "GET",
        u"/me/stories/archive?limit=60"_s, {});
    row("a later archive page is below the last story",
        [api, list](RepoRig& r) { return list(api(r).storyArchive(812)); }, "GET",
        u"/me/stories/archive?limit=60&before=812"_s, {});
    // The title has letters beyond ASCII, which have to be sent as plain UTF-8 and not as escapes.
    // The stories keep the order given, 5 before 4.
    row(
        "create",
        [api](RepoRig& r) {
          return shown(api(r).createHighlight(u"سفر ۱"_s, {5, 4}), highlightLine);
        },
        "POST", u"/highlights"_s, "{\"title\":\"سفر ۱\",\"story_ids\":[5,4]}");
    row(
        "add stories",
        [api](RepoRig& r) { return shown(api(r).addHighlightStories(3, {9}), highlightLine); },
        "POST", u"/highlights/3/stories"_s, "{\"story_ids\":[9]}");
    // Unset title and cover are left out of the body altogether, so the server can tell "leave as
    // it is" from a new value.
    row(
        "update only the stories",
        [api, one](RepoRig& r) {
          return one(api(r).updateHighlight(3, std::nullopt, std::nullopt, {5}));
        },
        "PATCH", u"/highlights/3"_s, "{\"story_ids\":[5]}");
    // A cover of 0 is a value and is sent, unlike an unset one. The list of stories is sent even
    // when it is empty, so an empty list does not mean that the stories are left alone.
    row(
        "update title and automatic cover",
        [api, one](RepoRig& r) { return one(api(r).updateHighlight(3, u"Trips"_s, 0, {})); },
        "PATCH", u"/highlights/3"_s, "{\"title\":\"Trips\",\"cover_id\":0,\"story_ids\":[]}");
    row(
        "update the cover",
        [api, one](RepoRig& r) {
          return one(api(r).updateHighlight(3, std::nullopt, 77, {5, 6}));
        },
        "PATCH", u"/highlights/3"_s, "{\"cover_id\":77,\"story_ids\":[5,6]}");
    row(
        "order",
        [api](RepoRig& r) {
          return done(api(r).orderHighlights({4, 3}));
        },
        "PUT", u"/me/highlights/order"_s, "{\"ids\":[4,3]}");
  }

  void highlightRequests()
  {
    QFETCH(Call, call);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    RepoRig rig;
    // The smallest record that can be read as a highlight, so the calls finish and the test gets
    // to its comparisons.
    const QJsonObject reply{{"id", 3}};
    // The replies are registered for any method. A call with the wrong verb is then still
    // answered, and the comparison of the method reports it clearly.
    rig.server.replyJson("*", u"/api/v1/me/stories/archive"_s, 200, QJsonArray());
    rig.server.replyJson("*", u"/api/v1/highlights"_s, 200, reply);
    rig.server.replyJson("*", u"/api/v1/highlights/<id>"_s, 200, reply);
    rig.server.replyJson("*", u"/api/v1/highlights/<id>/stories"_s, 200, reply);
    rig.server.replyJson("*", u"/api/v1/me/highlights/order"_s, 200, QJsonObject());
    await(call(rig));
    const TestRequest& sent = rig.server.requests().constLast();
    QCOMPARE(sent.method, method);
    QString query = sent.query.toString(QUrl::FullyDecoded);
    // The question mark is added only when there is a query, so a stray empty query does not show,
    // while an unexpected parameter does.
    QCOMPARE(sent.path + (query.isEmpty() ? QString() : u'?' + query), u"/api/v1"_s + path);
    // Compared as text rather than bytes, so that a mismatch in the non-ASCII title can be read in
    // the test's output.
    QCOMPARE(QString::fromUtf8(sent.body), QString::fromUtf8(body));
  }

  // ---- the reading rules of stories ----

  void storyReadingRules_data()
  {
    QTest::addColumn<QJsonObject>("members"); // added to {"id": 7, "user_id": 5}
    QTest::addColumn<QString>("read");        // storyLine, or "format" for a failed record
    const QString now = u"2024-05-01T09:00:00Z"_s;
    // Builds the line that storyLine would give for story 7. The flags are seen, ended and video,
    // in that order. The default date is the same instant that storyReadingRules passes as the
    // current time, so a row without a date of its own expects the fallback.
    const auto line = [&](QString url, QString flags, QString caption = {},
                          QString at = u"2024-05-01T09:00:00Z"_s) {
      return u"7 "_s + url + u' ' + flags + u' ' + caption + u' ' + at;
    };
    QTest::newRow("no date: now") << QJsonObject{} << line(u"-"_s, u"no no no"_s);
    // A date that cannot be parsed falls back to the current time and does not fail the story.
    QTest::newRow("a date that is no date: now")
        << QJsonObject{{"created_at", "yesterday"}} << line(u"-"_s, u"no no no"_s);
    QTest::newRow("a number for a date: now")
        << QJsonObject{{"created_at", 1714554000}} << line(u"-"_s, u"no no no"_s);
    // 22:30 at three and a half hours ahead of UTC is 19:00 UTC, so the offset in the record has
    // to be applied and not dropped.
    QTest::newRow("a date with its zone")
        << QJsonObject{{"created_at", "2024-04-30T22:30:00+03:30"}}
        << line(u"-"_s, u"no no no"_s, {}, u"2024-04-30T19:00:00Z"_s);
    QTest::newRow("url empty") << QJsonObject{{"url", ""}} << line(u"-"_s, u"no no no"_s);
    QTest::newRow("url null") << QJsonObject{{"url", QJsonValue::Null}}
                              << line(u"-"_s, u"no no no"_s);
    // An address of the wrong type reads as none, while a caption or mime of the wrong type,
    // further down, fails the story.
    QTest::newRow("url not text") << QJsonObject{{"url", 3}} << line(u"-"_s, u"no no no"_s);
    QTest::newRow("url relative") << QJsonObject{{"url", "/media/a.jpg"}}
                                  << line(u"https://s.example/media/a.jpg"_s, u"no no no"_s);
    QTest::newRow("url without its slash")
        << QJsonObject{{"url", "media/a.jpg"}}
        << line(u"https://s.example/media/a.jpg"_s, u"no no no"_s);
    QTest::newRow("url of another host") << QJsonObject{{"url", "https://cdn.example/a.jpg"}}
                                         << line(u"https://cdn.example/a.jpg"_s, u"no no no"_s);
    // As with highlights, only a JSON true sets a flag; "yes" and 1 read as false without failing
    // the record.
    QTest::newRow("flags only when true")
        << QJsonObject{{"seen", "yes"}, {"ended", 1}} << line(u"-"_s, u"no no no"_s);
    // Nothing in the record says "video" directly. The third flag follows from the mime type.
    QTest::newRow("seen, ended, a video")
        << QJsonObject{{"seen", true}, {"ended", true}, {"mime", "video/mp4"}, {"caption", "Hi"}}
        << line(u"-"_s, u"yes yes yes"_s, u"Hi"_s);
    // These members may be present, and height may be null, without changing the story that is
    // read. They are still not free of rules: a width of text, an audience that is a number or a
    // highlights list with text in it fails below.
    QTest::newRow("what is accepted and not kept")
        << QJsonObject{{"width", 720},        {"height", QJsonValue::Null},
                       {"duration_ms", 2000}, {"audience", "contacts"},
                       {"expires_at", 17},    {"highlights", QJsonArray{1, 2}}}
        << line(u"-"_s, u"no no no"_s);
    QTest::newRow("a caption that is a number") << QJsonObject{{"caption", 5}} << u"format"_s;
    QTest::newRow("a mime that is a number") << QJsonObject{{"mime", 5}} << u"format"_s;
    QTest::newRow("an id that is text") << QJsonObject{{"id", "7"}} << u"format"_s;
    QTest::newRow("no id") << QJsonObject{{"id", QJsonValue::Null}} << u"format"_s;
    QTest::newRow("no author") << QJsonObject{{"user_id", QJsonValue::Null}} << u"format"_s;
    QTest::newRow("a style that is no object") << QJsonObject{{"style", "bold"}} << u"format"_s;
    QTest::newRow("a width of text") << QJsonObject{{"width", "720"}} << u"format"_s;
    QTest::newRow("views of text") << QJsonObject{{"views", "3"}} << u"format"_s;
    QTest::newRow("an attachment id of text") << QJsonObject{{"attachment_id", "9"}} << u"format"_s;
    QTest::newRow("an audience that is a number") << QJsonObject{{"audience", 1}} << u"format"_s;
    // Each entry of the list is checked: the valid 1 does not save the record from the "2" given
    // as text.
    QTest::newRow("highlights of text")
        << QJsonObject{{"highlights", QJsonArray{1, "2"}}} << u"format"_s;
  }

  void storyReadingRules()
  {
    QFETCH(QJsonObject, members);
    QFETCH(QString, read);
    QJsonObject story{{"id", 7}, {"user_id", 5}};
    for (auto it = members.begin(); it != members.end(); ++it)
      story.insert(it.key(), it.value());
    // A fixed time instead of the clock, so the rows that fall back to the current time have a
    // date that can be written down in the table.
    const QDateTime now = QDateTime::fromString(u"2024-05-01T09:00:00Z"_s, Qt::ISODate);
    try {
      QCOMPARE(storyLine(StoryItem::fromJson(story, mediaLinkOn(u"https://s.example/"_s), now)),
               read);
    } catch (const ApiError& e) {
      QCOMPARE(e.kind(), ApiError::Kind::Format);
      QCOMPARE(u"format"_s, read);
    }
  }

  void storyFieldsAreRead()
  {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Covers the fields that storyLine leaves out. The base has no trailing slash this time, and
    // the thumbnail still gets exactly one between host and path.
    const StoryItem s = StoryItem::fromJson(QJsonObject{{"id", 7},
                                                        {"user_id", 5},
                                                        {"preview", "data:image/png;base64,AA=="},
                                                        {"thumb_url", "/t/7.jpg"},
                                                        {"attachment_id", 71},
                                                        {"style", QJsonObject{{"bg", "#000"}}},
                                                        {"views", 12}},
                                            mediaLinkOn(u"https://s.example"_s), now);
    QCOMPARE(s.preview, u"data:image/png;base64,AA=="_s);
    QCOMPARE(s.thumbUrl, u"https://s.example/t/7.jpg"_s);
    QCOMPARE(s.attachmentId, 71);
    // The extra parentheses are for the macro: braces do not group its arguments, so the comma
    // inside the initializer would otherwise split them.
    QCOMPARE(s.style, (QJsonObject{{"bg", "#000"}}));
    QCOMPARE(s.views, 12);
    // Without links (a story built from what the application holds) nothing is made absolute.
    QVERIFY(!StoryItem::fromJson(QJsonObject{{"id", 7}, {"user_id", 5}, {"url", "/a.jpg"}},
                                 noMediaLink(), now)
                 .url);
  }

  void storyGroups_data()
  {
    QTest::addColumn<QJsonValue>("feed");
    QTest::addColumn<QString>("read"); // "user:stories:allSeen ...", or "format"
    // The author is always 5, even for the story placed in the group of user 6 below. That row is
    // read without complaint, so a story's author is not compared with its group's.
    const auto story = [](qint64 id, bool seen) {
      return QJsonObject{{"id", id}, {"user_id", 5}, {"seen", seen}};
    };
    // With no stories there is none unseen, so the group counts as all seen and the line ends in
    // "yes".
    QTest::newRow("a group without stories")
        << QJsonValue(QJsonArray{QJsonObject{{"user_id", 5}, {"name", "Ali"}}}) << u"5:Ali::yes"_s;
    QTest::newRow("null stories") << QJsonValue(QJsonArray{QJsonObject{
                                         {"user_id", 5}, {"stories", QJsonValue::Null}}})
                                  << u"5:::yes"_s;
    // One unseen story is enough for "no". The order 2, 1 is kept as sent and not sorted by id.
    QTest::newRow("seen and unseen, in order")
        << QJsonValue(
               QJsonArray{QJsonObject{{"user_id", 5},
                                      {"stories", QJsonArray{story(2, true), story(1, false)}}},
                          QJsonObject{{"user_id", 6}, {"stories", QJsonArray{story(3, true)}}}})
        << u"5::2,1:no 6::3:yes"_s;
    QTest::newRow("an empty feed") << QJsonValue(QJsonArray{}) << QString();
    QTest::newRow("a feed that is no list")
        << QJsonValue(QJsonObject{{"groups", 1}}) << u"format"_s;
    QTest::newRow("a group that is no record") << QJsonValue(QJsonArray{5}) << u"format"_s;
    QTest::newRow("a group without its author")
        << QJsonValue(QJsonArray{QJsonObject{{"name", "Ali"}}}) << u"format"_s;
    QTest::newRow("stories that are no list")
        << QJsonValue(QJsonArray{QJsonObject{{"user_id", 5}, {"stories", QJsonObject{}}}})
        << u"format"_s;
    QTest::newRow("a name that is a number")
        << QJsonValue(QJsonArray{QJsonObject{{"user_id", 5}, {"name", 5}}}) << u"format"_s;
    QTest::newRow("a username that is a number")
        << QJsonValue(QJsonArray{QJsonObject{{"user_id", 5}, {"username", 5}}}) << u"format"_s;
    // The first group is valid and is still lost: the feed is read as a whole or not at all. The
    // bad story has a number for a caption and no author.
    QTest::newRow("one bad story fails the feed")
        << QJsonValue(QJsonArray{
               QJsonObject{{"user_id", 5}, {"stories", QJsonArray{story(1, false)}}},
               QJsonObject{{"user_id", 6},
                           {"stories", QJsonArray{QJsonObject{{"id", 2}, {"caption", 3}}}}}})
        << u"format"_s;
  }

  void storyGroups()
  {
    QFETCH(QJsonValue, feed);
    QFETCH(QString, read);
    try {
      QStringList out;
      for (const StoryGroup& g :
           readStoryFeed(feed, noMediaLink(), QDateTime::currentDateTimeUtc())) {
        QStringList ids;
        for (const StoryItem& s : g.stories)
          ids << QString::number(s.id);
        // The name is part of the line, so a group without one shows two colons in a row, as in
        // "5::2,1:no".
        out << QString::number(g.userId) + u':' + g.name + u':' + ids.join(u',') + u':' +
                   yesNo(g.allSeen());
      }
      QCOMPARE(out.join(u' '), read);
    } catch (const ApiError& e) {
      QCOMPARE(e.kind(), ApiError::Kind::Format);
      QCOMPARE(u"format"_s, read);
    }
  }

  // A group built by the application itself and not read from a reply: it has no badge and no
  // picture, and an empty one counts as seen, the same rule as for groups in a feed.
  void groupOfStories()
  {
    StoryItem seen;
    seen.id = 3;
    seen.seen = true;
    const StoryGroup g = StoryGroup::of(5, u"Ali"_s, {seen});
    QCOMPARE(g.userId, 5);
    QCOMPARE(g.name, u"Ali"_s);
    QVERIFY(g.verified.isEmpty());
    QVERIFY(!g.avatarUrl);
    QVERIFY(g.allSeen());
    QVERIFY(StoryGroup::of(5, {}, {}).allSeen());
  }

  // ---- the requests, at the loopback server ----

  void createStorySendsItsBodyInOrder_data()
  {
    QTest::addColumn<qint64>("attachment"); // 0: none
    QTest::addColumn<QByteArray>("body");
    // Without an attachment the member is left out of the body, not sent as null or 0.
    QTest::newRow("without an attachment")
        << 0LL
        << QByteArray("{\"caption\":\"Hi\",\"style\":{\"z\":1,\"a\":[2],\"bg\":\"#000\"},"
                      "\"audience\":\"contacts\"}");
    QTest::newRow("with one")
        << 71LL
        << QByteArray("{\"attachment_id\":71,\"caption\":\"Hi\",\"style\":{\"z\":1,\"a\":[2],"
                      "\"bg\":\"#000\"},\"audience\":\"contacts\"}");
  }

  void createStorySendsItsBodyInOrder()
  {
    QFETCH(qint64, attachment);
    QFETCH(QByteArray, body);
    RepoRig rig;
    SocialWorld social(rig.server);
    // The style's keys are inserted as z, a, bg on purpose: QJsonObject would sort them, so only a
    // type that keeps the insertion order can give the expected body.
    OrderedJson style = OrderedJson::object();
    style.insert(u"z"_s, 1).insert(u"a"_s, OrderedJson::array().append(2)).insert(u"bg"_s, "#000");
    // The table uses 0 for "no attachment"; the call wants an empty optional, so the 0 is
    // translated here and does not reach the body.
    await(StoriesApi(*rig.api, noMediaLink(), rig.clock)
              .create(attachment ? std::optional<qint64>(attachment) : std::nullopt, u"contacts"_s,
                      u"Hi"_s, style));
    // Comparing with a list of one also proves that the story was sent once and not repeated.
    QCOMPARE(social.created(), QList<QByteArray>{body});
  }

  // Runs as one sequence against a world that remembers: the views recorded first are what makes
  // the feed show both stories as seen, and the removal comes last because it takes a story out of
  // that world.
  void storyViewsAndRemoval()
  {
    RepoRig rig;
    SocialWorld social(rig.server);
    social.addGroup(QJsonObject{{"user_id", 5}}, {QJsonObject{{"id", 1}}, QJsonObject{{"id", 2}}});
    StoriesApi stories(*rig.api, noMediaLink(), rig.clock);
    await(stories.view(1, u"🔥"_s));
    // A view without a reaction still sends the member, as empty text; the body check below pins
    // this down.
    await(stories.view(2));
    QCOMPARE(social.views().size(), 2);
    QCOMPARE(social.views()[0].storyId, 1);
    QCOMPARE(social.views()[0].reaction, u"🔥"_s);
    QCOMPARE(social.views()[1].reaction, QString());
    QCOMPARE(rig.server.requestsTo("POST", u"/api/v1/stories/2/view"_s).constFirst().body,
             QByteArray("{\"reaction\":\"\"}"));
    // The feed tells what was seen.
    const QList<StoryGroup> feed = await(stories.feed());
    QVERIFY(feed.constFirst().allSeen());

    await(stories.remove(1));
    QVERIFY(!social.hasStory(1));
    // The second removal of the same story gets the server's 404 as an error, so a repeated
    // removal is not reported as a success.
    const ApiError gone = failure(stories.remove(1));
    QCOMPARE(gone.status(), 404);
  }

  void adminListsAskForAPage_data()
  {
    QTest::addColumn<bool>("users");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<QString>("q");
    QTest::addColumn<QString>("filter"); // the users' filter, or the rooms' type
    QTest::addColumn<QString>("read");
    QTest::newRow("users, first page") << true << 0LL << QString() << QString() << u"61 [1..50]"_s;
    // Pages hold 50 entries, so the offset 50 leaves users 51 to 61, which are 11 of them. The
    // total stays 61 on both pages.
    QTest::newRow("users, second page")
        << true << 50LL << QString() << QString() << u"61 [51..61]"_s;
    // The space and the ampersand have to be encoded: a raw ampersand would end the value of q and
    // start another parameter. Only user 1 is a bot and has such a name.
    QTest::newRow("bots named with a space")
        << true << 0LL << u"bot 1&"_s << u"bots"_s << u"1 [1]"_s;
    // Rooms with an even id are channels, so 2 to 60 gives 30. The total counts the matches, not
    // all 61 rooms.
    QTest::newRow("rooms of a type")
        << false << 0LL << QString() << u"channel"_s << u"30 [2..60]"_s;
    // Matches room 7 alone as long as there are fewer than 70 rooms; with more, "Room 70" would be
    // found as well.
    QTest::newRow("rooms found by name") << false << 0LL << u"Room 7"_s << QString() << u"1 [7]"_s;
  }

  void adminListsAskForAPage()
  {
    QFETCH(bool, users);
    QFETCH(qint64, offset);
    QFETCH(QString, q);
    QFETCH(QString, filter);
    QFETCH(QString, read);
    RepoRig rig;
    SocialWorld social(rig.server);
    // 61 entries are enough for a full first page of 50 and a shorter second one.
    for (int i = 1; i <= 61; ++i) {
      social.addUser({{"id", i},
                      {"display_name", i == 1 ? u"Bot 1& co"_s : u"User %1"_s.arg(i)},
                      {"is_bot", i == 1}});
      social.addRoom(
          {{"id", i}, {"name", u"Room %1"_s.arg(i)}, {"type", i % 2 ? "group" : "channel"}});
    }
    AdminApi admin(*rig.api);
    // The two calls take the same three values in a different order, with the filter first for
    // users and the type last for rooms. Some of them share a type, so a mix-up of text and filter
    // would still compile.
    const AdminPage page =
        await(users ? admin.users(filter, offset, q) : admin.rooms(offset, q, filter));
    QStringList ids;
    for (const QJsonObject& item : page.items)
      ids << QString::number(item.value(u"id").toInteger());
    // Runs of ids in twos (rooms of a type) or ones are written first..last.
    QString shown = ids.join(u',');
    if (ids.size() > 2)
      shown = ids.constFirst() + u".."_s + ids.constLast();
    QCOMPARE(QString::number(page.total) + u" ["_s + shown + u']', read);

    const TestRequest asked = rig.server.requests().constLast();
    QCOMPARE(asked.path, users ? u"/api/v1/admin/users"_s : u"/api/v1/admin/rooms"_s);
    QCOMPARE(asked.query.queryItemValue(u"limit"_s), u"50"_s);
    QCOMPARE(asked.query.queryItemValue(u"offset"_s), QString::number(offset));
    QCOMPARE(asked.query.queryItemValue(u"q"_s, QUrl::FullyDecoded), q);
    // The search text goes under "q" for both lists, but the narrowing goes under "filter" for
    // users and "type" for rooms. An absent parameter and an empty one both read as empty text
    // here.
    QCOMPARE(asked.query.queryItemValue(users ? u"filter"_s : u"type"_s, QUrl::FullyDecoded),
             filter);
  }

  void adminActions()
  {
    RepoRig rig;
    SocialWorld social(rig.server);
    social.addUser({{"id", 46}, {"display_name", "Leila"}});
    social.addUser({{"id", 49}, {"display_name", "Trip planner"}, {"is_bot", true}});
    social.addRoom({{"id", 70}, {"name", "Studio"}});
    social.addReport({{"id", 1}});
    social.addReport({{"id", 2}, {"resolved", true}});
    AdminApi admin(*rig.api);

    // Both reports come back, the resolved one too: without an argument the call asks with open=0,
    // which is no restriction to the open ones.
    QCOMPARE(await(admin.reports()).size(), 2);
    QCOMPARE(rig.server.requests().constLast().query.queryItemValue(u"open"_s), u"0"_s);
    await(admin.resolveReport(1, true));
    QCOMPARE(rig.server.requests().constLast().body, QByteArray("{\"remove\":true}"));
    QCOMPARE(social.resolved().constFirst().reportId, 1);
    // Leaving the second argument out means that the reported content stays: "remove" is sent as
    // false and not omitted.
    await(admin.resolveReport(2));
    QCOMPARE(rig.server.requests().constLast().body, QByteArray("{\"remove\":false}"));

    // Only the changed member is sent, as a PATCH on the user. The world is asked afterwards
    // whether the change really took hold, so both the request and its effect are checked.
    await(admin.updateUser(46, OrderedJson::object().insert(u"banned"_s, true)));
    QCOMPARE(rig.server.requests().constLast().method, QByteArray("PATCH"));
    QCOMPARE(rig.server.requests().constLast().path, u"/api/v1/admin/users/46"_s);
    QCOMPARE(social.user(46).value(u"banned"), QJsonValue(true));

    // Users and rooms share this call; the kind in the body tells the server which of the two the
    // id belongs to.
    await(admin.setVerified(u"user"_s, 46, u"gold"_s));
    QCOMPARE(rig.server.requests().constLast().method, QByteArray("PUT"));
    QCOMPARE(rig.server.requests().constLast().body,
             QByteArray("{\"kind\":\"user\",\"id\":46,\"badge\":\"gold\"}"));
    QCOMPARE(social.user(46).value(u"verified").toString(), u"gold"_s);
    await(admin.setVerified(u"room"_s, 70, u"blue"_s));
    QCOMPARE(social.room(70).value(u"verified").toString(), u"blue"_s);

    await(admin.deleteBot(49));
    QVERIFY(!social.hasUser(49));
    await(admin.deleteRoom(70));
    QVERIFY(!social.hasRoom(70));
    // The room is already gone, so this deletion has to come back as an error with status 404.
    QCOMPARE(failure(admin.deleteRoom(70)).status(), 404);
  }

  // The client does not check the rights itself: each call is sent and the world refuses it with
  // 403. The promotions are asked too, because they go through an API class of their own.
  void adminRightsAreTheServers()
  {
    RepoRig rig;
    SocialWorld social(rig.server);
    social.admin = false;
    AdminApi admin(*rig.api);
    const ApiError refused = failure(admin.stats());
    QCOMPARE(refused.status(), 403);
    QCOMPARE(apiErrorCode(refused), u"forbidden"_s);
    QCOMPARE(failure(admin.users({}, 0, {})).status(), 403);
    QCOMPARE(failure(PromosApi(*rig.api).adminPromos(rig.base())).status(), 403);
  }

  void promotionsAreSavedNewOrInPlace()
  {
    RepoRig rig;
    SocialWorld social(rig.server);
    social.addPromo({{"id", 5}, {"title", "Old"}});
    PromosApi promos(*rig.api);
    const auto edited = [](const char* title) {
      return OrderedJson::object().insert(u"title"_s, title).insert(u"kind"_s, "banner");
    };

    // Without an id the promotion is new and goes by POST to the list. With an id, as further
    // down, the same call replaces that entry by PUT on its own path.
    await(promos.adminSavePromo(edited("New"), std::nullopt));
    QCOMPARE(rig.server.requests().constLast().method, QByteArray("POST"));
    QCOMPARE(rig.server.requests().constLast().path, u"/api/v1/admin/promos"_s);
    QCOMPARE(rig.server.requests().constLast().body,
             QByteArray("{\"title\":\"New\",\"kind\":\"banner\"}"));

    await(promos.adminSavePromo(edited("Changed"), 5));
    QCOMPARE(rig.server.requests().constLast().method, QByteArray("PUT"));
    QCOMPARE(rig.server.requests().constLast().path, u"/api/v1/admin/promos/5"_s);

    QList<Promo> all = await(promos.adminPromos(rig.base()));
    QCOMPARE(all.size(), 2);
    // The changed promotion still comes first, so it was replaced where it stood and the new one
    // was added after it. Had the PUT added an entry, there would be three.
    QCOMPARE(all[0].title, u"Changed"_s);
    QCOMPARE(all[1].title, u"New"_s);

    await(promos.adminDeletePromo(5));
    QCOMPARE(rig.server.requests().constLast().method, QByteArray("DELETE"));
    QCOMPARE(social.promos().size(), 1);
  }

  // resolveName gives the raw reply object or nothing, where resolve() reads a typed record and
  // throws. A missing name, a reply that is no object and a body that cannot be parsed all end in
  // the same empty result.
  void resolveNameGivesTheReplyOrNone()
  {
    RepoRig rig;
    SocialWorld social(rig.server);
    social.addName(u"a/b?c"_s, {{"type", "user"}, {"user", QJsonObject{{"id", 5}}}});
    LinksApi links(*rig.api);

    const std::optional<QJsonObject> found = await(links.resolveName(u"a/b?c"_s));
    QVERIFY(found);
    QCOMPARE(found->value(u"type").toString(), u"user"_s);
    // The name stays one segment of the path.
    QCOMPARE(rig.server.requests().constLast().params.value(u"name"_s), u"a/b?c"_s);

    QVERIFY(!await(links.resolveName(u"nobody"_s))); // 404
    // From here on this registration answers instead of the world, so the name that was found
    // above now gets a list. The order matters: the lookups that need the world have to come
    // first.
    rig.server.replyJson("GET", u"/api/v1/resolve/<name>"_s, 200, QJsonArray{1});
    QVERIFY(!await(links.resolveName(u"a/b?c"_s))); // a reply that is no object
    rig.server.reply("GET", u"/api/v1/resolve/<name>"_s, TestResponse::malformedBody());
    QVERIFY(!await(links.resolveName(u"a/b?c"_s)));
  }
};

// Runs on a QCoreApplication, so the tests need no display but still have the event loop that the
// loopback server and the network calls depend on.
QTEST_GUILESS_MAIN(TestApi)
#include "tst_api.moc"
