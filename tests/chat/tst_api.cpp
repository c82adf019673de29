// The typed API classes against the loopback server: each call reads its reply into a record
// where it enters; an error reply and a record of the wrong shape fail there as ApiError.

#include "await.h"
#include "chat/api/account_api.h"
#include "chat/api/admin_api.h"
#include "chat/api/calls_api.h"
#include "chat/api/links_api.h"
#include "chat/api/members_api.h"
#include "chat/api/messages_api.h"
#include "chat/api/rooms_api.h"
#include "chat/api/sticker_api.h"
#include "chat/api/users_api.h"
#include "features/promos/promos_api.h"
#include "features/update/update_api.h"
#include "net/api_error.h"
#include "repo_fixture.h"

#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

/// Makes one call on the rig's API client; what it read, in a few words.
using Call = std::function<QCoro::Task<QString>(RepoRig&)>;
Q_DECLARE_METATYPE(Call)

namespace {

QString yesNo(bool b)
{
  return b ? u"yes"_s : u"no"_s;
}

QCoro::Task<QString> done(QCoro::Task<> task)
{
  co_await std::move(task);
  co_return u"done"_s;
}

QString count(const QList<QJsonObject>& list)
{
  return QString::number(list.size());
}

QString ids(const QList<UserRecord>& users)
{
  QStringList out;
  for (const UserRecord& u : users)
    out << QString::number(u.id);
  return out.join(u',');
}

template <typename T, typename F> QCoro::Task<QString> shown(QCoro::Task<T> task, F show)
{
  const T value = co_await std::move(task);
  co_return show(value);
}

} // namespace

class TestApi : public QObject
{
  Q_OBJECT

private slots:
  void readsTheRecord_data()
  {
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QJsonValue>("good");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QJsonValue>("malformed");

    const auto row = [](const char* name, Call call, QByteArray method, QString route,
                        QJsonValue good, QString read, QJsonValue malformed) {
      QTest::newRow(name) << call << method << route << good << read << malformed;
    };

    // ---- rooms ----
    row(
        "invitePreview",
        [](RepoRig& r) {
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
          return shown(LinksApi(*r.api).resolve(u"sara"_s), [](const ResolvedName& n) {
            return (n.kind == ResolvedName::Kind::User ? u"user "_s : u"room "_s) +
                   QString::number(n.id());
          });
        },
        "GET", u"/resolve/<name>"_s,
        QJsonObject{{"type", "user"}, {"user", QJsonObject{{"id", 2}}}}, u"user 2"_s,
        QJsonObject{{"type", "user"}, {"room", QJsonObject{{"id", 2}}}});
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
        QJsonArray{u"d1"_s});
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
    row(
        "seenBy", [](RepoRig& r) { return shown(MessagesApi(*r.api).seenBy(7, 3), count); }, "GET",
        u"/rooms/7/messages/3/seen-by"_s, QJsonArray{QJsonObject{{"user_id", 5}}}, u"1"_s,
        QJsonObject{{"user_id", 5}});
    row(
        "pinned", [](RepoRig& r) { return shown(MessagesApi(*r.api).pinned(7), count); }, "GET",
        u"/rooms/7/pins"_s, QJsonArray(), u"0"_s, QJsonValue(u"none"_s));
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
    row(
        "setUsername",
        [](RepoRig& r) {
          return shown(AccountApi(*r.api).setUsername(u"reza"_s),
                       [](const Profile& p) { return p.username; });
        },
        "PUT", u"/me/username"_s, QJsonObject{{"id", 1}, {"username", "reza"}}, u"reza"_s,
        QJsonValue(u"reza"_s));
    row(
        "checkHandle taken without a reason",
        [](RepoRig& r) {
          return shown(AccountApi(*r.api).checkHandle(u"a/b"_s),
                       [](const HandleCheck& c) { return yesNo(c.available) + u' ' + c.reason; });
        },
        "GET", u"/handles/<name>"_s, QJsonObject{{"available", false}}, u"no taken"_s,
        QJsonObject{{"available", false}, {"reason", 3}});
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

    // ---- the features' own ----
    row(
        "promos",
        [](RepoRig& r) {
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
    QCOMPARE(await(call(rig)), read);

    rig.server.reply(method, pattern,
                     TestResponse::error(409, u"taken"_s, u"Someone was quicker"_s));
    try {
      await(call(rig));
      QFAIL("an error reply was taken");
    } catch (const ApiError& e) {
      QCOMPARE(e.kind(), ApiError::Kind::BadResponse);
      QCOMPARE(e.code(), u"taken"_s);
    }

    if (malformed.isNull())
      return; // a call that reads nothing of its reply
    rig.server.replyJson(method, pattern, 200, malformed);
    try {
      await(call(rig));
      QFAIL("a malformed record was taken");
    } catch (const ApiError& e) {
      QCOMPARE(e.kind(), ApiError::Kind::Format);
    }
  }

  void keysStayOneSegment()
  {
    RepoRig rig;
    rig.server.replyJson("GET", u"/api/v1/invites/<key>"_s, 200, QJsonObject{{"id", 1}});
    await(RoomsApi(*rig.api).invitePreview(u"../me#x"_s));
    QCOMPARE(rig.server.requests().constLast().params.value(u"key"_s), u"../me#x"_s);
  }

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

  void joinInviteWithoutRepositoryStoresNothing()
  {
    RepoRig rig;
    rig.server.replyJson("POST", u"/api/v1/invites/<key>/join"_s, 200,
                         QJsonObject{{"id", 12}, {"type", "group"}, {"name", "Made"}});
    QCOMPARE(await(RoomsApi(*rig.api).joinInvite(u"k"_s)), 12);
    QVERIFY(!rig.room(12));
  }

  void joinInviteMalformedStoresNothing()
  {
    RepoRig rig;
    rig.server.replyJson("POST", u"/api/v1/invites/<key>/join"_s, 200,
                         QJsonObject{{"name", "Made"}});
    QVERIFY_THROWS_EXCEPTION(ApiError, await(RoomsApi(*rig.repo).joinInvite(u"k"_s)));
  }
};

QTEST_GUILESS_MAIN(TestApi)
#include "tst_api.moc"
