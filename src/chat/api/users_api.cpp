/*
 * Sends the requests about users, contacts, channels and the attachment menu, and reads the
 * replies into records. Each method builds a path, with a query or a body where needed, and hands
 * the client's task to api::readReply or api::ignoreReply. The readers capture their values and
 * never the UsersApi object, whose only state is the client reference. They differ in strictness:
 * the look-ups and commonGroups drop a bad entry, while userStories and attachMenu fail as a
 * whole.
 */
#include "chat/api/users_api.h"

#include "base/clock.h"
#include "chat/api/api_reply.h"
#include "chat/request_parts.h"
#include "net/api_client.h"
#include "net/http_client.h"
#include "net/json_read.h"

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

QString attachMenuPath(qint64 bot)
{
  return u"/attach-menu/"_s + QString::number(bot);
}

QString userPath(qint64 userId, QStringView tail = {})
{
  // userPath(42, u"/note") gives "/users/42/note"; the tail has to start with its own slash.
  return u"/users/"_s + QString::number(userId) + tail.toString();
}

QUrlQuery textQuery(const QString& key, const QString& value)
{
  QUrlQuery query;
  requests::addText(query, key, value);
  return query;
}

} // namespace

UserRecord UserRecord::fromJson(const QJsonValue& json)
{
  const QJsonObject o = json::object(json, u"user record");
  // Only the id is checked. The other members stay in `record` as they came, so whoever reads them
  // must test their types.
  return {.id = json::requireInteger(o, u"id"), .record = o};
}

AttachMenuBot AttachMenuBot::fromJson(const QJsonValue& json,
                                      const std::function<QString(const QString&)>& absolute)
{
  const QJsonObject o = json::object(json, u"attachment-menu bot");
  // A link that is missing, empty or no text gives none instead of an error, so a bot without an
  // icon can still be read.
  auto link = [&](QStringView key) -> std::optional<QString> {
    const QJsonValue v = o.value(key);
    if (!v.isString() || v.toString().isEmpty())
      return std::nullopt;
    // An empty std::function tests false. attachMenuBot relies on this: it passes no `absolute`,
    // and its links stay as sent.
    return absolute ? absolute(v.toString()) : v.toString();
  };
  QStringList chats;
  // toArray gives an empty array for anything that is no array, so a missing or mistyped "chats"
  // means no kinds and raises no error.
  for (const QJsonValue& kind : o.value(u"chats").toArray()) {
    // Numbers and booleans are kept as text: 5 becomes "5" and true becomes "true". Null, lists
    // and objects match no branch and are dropped. Seventeen significant digits identify a double
    // exactly, at the price that 0.1 reads "0.10000000000000001".
    if (kind.isString())
      chats << kind.toString();
    else if (kind.isDouble())
      chats << QString::number(kind.toDouble(), 'g', 17);
    else if (kind.isBool())
      chats << (kind.toBool() ? u"true"_s : u"false"_s);
  }
  // botId may be none here; attachMenu, which needs it, tests for it itself.
  return {.added = json::isTrue(o, u"added"),
          .name = json::optText(o, u"name"),
          .botId = json::optNullableInteger(o, u"bot_id"),
          .url = json::optText(o, u"url"),
          .avatarUrl = link(u"avatar_url"),
          .iconUrl = link(u"icon_url"),
          .chats = chats};
}

ChannelInfo ChannelInfo::fromJson(const QJsonValue& json)
{
  const QJsonObject o = json::object(json, u"user channel");
  // Zero counts do not tell a missing channel from an empty one; roomId does.
  return {.roomId = json::optNullableInteger(o, u"room_id"),
          .followers = json::optInteger(o, u"followers", 0),
          .posts = json::optInteger(o, u"posts", 0),
          .followingCount = json::optInteger(o, u"following_count", 0),
          .following = json::isTrue(o, u"following")};
}

UsersApi::UsersApi(HttpClient& http)
    : http_(http)
{}

QCoro::Task<UserRecord> UsersApi::user(qint64 userId, QObject* owner)
{
  return api::readReply(http_.get(userPath(userId), {.owner = owner}), &UserRecord::fromJson);
}

QCoro::Task<ChannelInfo> UsersApi::userChannel(qint64 userId, QObject* owner)
{
  return api::readReply(http_.get(userPath(userId, u"/channel"), {.owner = owner}),
                        &ChannelInfo::fromJson);
}

QCoro::Task<QList<StoryItem>> UsersApi::userStories(qint64 userId, MediaLink link,
                                                    const Clock& clock, QObject* owner)
{
  // The clock is captured by address, so it must live until the reply has been read. The link
  // function is moved into the reader and needs no such care.
  return api::readReply(http_.get(userPath(userId, u"/stories"), {.owner = owner}),
                        [link = std::move(link), clock = &clock](const QJsonValue& reply) {
                          // Some servers wrap the list: {"stories": [...]}.
                          QJsonValue list = reply;
                          // A bare list skips this branch and is read as it is.
                          if (reply.isObject()) {
                            list = reply.toObject().value("stories"_L1);
                            // An object without the list, or with null in it, means no stories. A
                            // reply that is itself null is no object and so reaches readStories,
                            // which fails on it, as it does on {"stories": 5}.
                            if (list.isUndefined() || list.isNull())
                              return QList<StoryItem>();
                          }
                          return readStories(list, link, clock->now());
                        });
}

QCoro::Task<QList<qint64>> UsersApi::commonGroups(qint64 userId, QObject* owner)
{
  return api::readReply(http_.get(userPath(userId, u"/common-groups"), {.owner = owner}),
                        [](const QJsonValue& reply) {
                          QList<qint64> ids;
                          // toObject and toArray give empty values for other types, so a reply of
                          // another shape ends as no ids and not as an error. toInteger gives 0
                          // for a number with a fraction: 2.5 is compared with 0 and dropped,
                          // while 7.0 equals 7 and stays.
                          for (const QJsonValue& v : reply.toObject().value("rooms"_L1).toArray())
                            if (v.isDouble() && v.toDouble() == double(v.toInteger()))
                              ids.append(v.toInteger());
                          return ids;
                        });
}

QCoro::Task<QList<UserRecord>> UsersApi::searchUsers(const QString& query, qint64 self,
                                                     QObject* owner)
{
  return api::readReply(http_.get(u"/users"_s, {.query = textQuery(u"q"_s, query), .owner = owner}),
                        [self](const QJsonValue& reply) {
                          // An entry without an integer id is left out, not the whole answer.
                          QList<UserRecord> found;
                          for (const QJsonObject& o : api::readObjects(reply, u"users")) {
                            // The try sits inside the loop so that a throw costs one entry.
                            // readObjects runs outside it, so an error about the reply as a whole
                            // still reaches the caller.
                            try {
                              found.append(UserRecord::fromJson(o));
                            } catch (const ApiError&) {
                              continue;
                            }
                          }
                          // Takes out every entry with the account's id, also a repeated one.
                          // Other duplicates stay, and the order is kept.
                          found.removeIf([self](const UserRecord& u) { return u.id == self; });
                          return found;
                        });
}

QCoro::Task<QList<UserRecord>> UsersApi::directoryUsers(const QString& query, QObject* owner)
{
  QUrlQuery q = textQuery(u"q"_s, query);
  q.addQueryItem(u"bots"_s, u"1"_s);
  q.addQueryItem(u"limit"_s, u"200"_s);
  return api::readReply(http_.get(u"/directory/users"_s, {.query = std::move(q), .owner = owner}),
                        [](const QJsonValue& reply) {
                          // Without this test toArray would turn a reply that is no list into an
                          // empty one, and a broken answer would look like a search without
                          // matches.
                          if (!reply.isArray())
                            throw ApiError::format(u"directory users is not a list"_s);
                          // An entry that is no record or has no integer id is left out.
                          QList<UserRecord> found;
                          for (const QJsonValue entry : reply.toArray()) {
                            // toObject gives an empty object for an entry that is none. Its id is
                            // then missing, so the single test below drops both kinds of bad entry
                            // without the try that searchUsers needs.
                            const QJsonObject o = entry.toObject();
                            if (const std::optional<qint64> id =
                                    json::exactInteger(o.value("id"_L1)))
                              found.append({.id = *id, .record = o});
                          }
                          return found;
                        });
}

QCoro::Task<> UsersApi::setBlocked(qint64 userId, bool blocked, QObject* owner)
{
  const QString path = userPath(userId, u"/block");
  // Only the chosen branch is evaluated, so a single request is made: PUT to block, DELETE to lift
  // the block.
  return api::ignoreReply(blocked ? http_.put(path, OrderedJson(), {.owner = owner})
                                  : http_.del(path, OrderedJson(), {.owner = owner}));
}

QCoro::Task<> UsersApi::setUserNote(qint64 userId, const QString& note, QObject* owner)
{
  // The text goes out as given; nothing here trims it or turns an empty note into a delete.
  return api::ignoreReply(http_.put(userPath(userId, u"/note"),
                                    OrderedJson::object().insert("note", note), {.owner = owner}));
}

QCoro::Task<> UsersApi::report(qint64 userId, const QString& subject, const QString& reason,
                               std::optional<qint64> room, std::optional<qint64> seq,
                               QObject* owner)
{
  OrderedJson body = OrderedJson::object().insert("subject", subject).insert("reason", reason);
  // `room` and `seq` are tested separately, so a caller who gives just one sends just that one.
  // Both have to be given to name a message.
  if (room)
    body.insert("room", *room);
  if (seq)
    body.insert("seq", *seq);
  return api::ignoreReply(http_.post(userPath(userId, u"/report"), body, {.owner = owner}));
}

QCoro::Task<> UsersApi::addContact(const QString& phone, const QString& name, QObject* owner)
{
  return api::ignoreReply(
      http_.post(u"/contacts"_s, OrderedJson::object().insert("phone", phone).insert("name", name),
                 {.owner = owner}));
}

QCoro::Task<ChannelInfo> UsersApi::myChannel(QObject* owner)
{
  return api::readReply(http_.get(u"/me/channel"_s, {.owner = owner}), &ChannelInfo::fromJson);
}

QCoro::Task<ChannelInfo> UsersApi::createMyChannel(std::optional<QString> username, QObject* owner)
{
  OrderedJson body;
  // No name and an empty name differ: only a missing optional leaves the body unset, while an
  // empty text is sent as "username".
  if (username)
    body = OrderedJson::object().insert("username", *username);
  return api::readReply(http_.post(u"/me/channel"_s, std::move(body), {.owner = owner}),
                        &ChannelInfo::fromJson);
}

QCoro::Task<AttachMenuBot> UsersApi::attachMenuBot(qint64 bot, QObject* owner)
{
  // A lambda and not &AttachMenuBot::fromJson, because a default argument does not apply when a
  // function is called through a pointer.
  return api::readReply(http_.get(attachMenuPath(bot), {.owner = owner}),
                        [](const QJsonValue& reply) { return AttachMenuBot::fromJson(reply); });
}

QCoro::Task<QList<AttachMenuBot>>
UsersApi::attachMenu(std::function<QString(const QString&)> absolute, QObject* owner)
{
  // The reader keeps its own copy of `absolute`, since the parameter is gone by the time the reply
  // arrives. The inner lambda may refer to that copy, as it runs within the reader.
  return api::readReply(
      http_.get(u"/attach-menu"_s, {.owner = owner}), [absolute](const QJsonValue& reply) {
        return api::readList(reply, u"attachment menu", [&absolute](const QJsonValue& entry) {
          AttachMenuBot bot = AttachMenuBot::fromJson(entry, absolute);
          // fromJson accepts a bot without an id, so the stricter rule for menu entries is
          // enforced here.
          if (!bot.botId)
            throw ApiError::format(u"an attachment-menu bot without its id"_s);
          return bot;
        });
      });
}

QCoro::Task<> UsersApi::setInAttachMenu(qint64 bot, bool added, QObject* owner)
{
  return api::ignoreReply(http_.put(
      attachMenuPath(bot), OrderedJson::object().insert("added", added), {.owner = owner}));
}

QCoro::Task<> UsersApi::addToAttachMenu(qint64 bot, QObject* owner)
{
  // The same request as setInAttachMenu(bot, true), written out again: a change to the path or the
  // body has to be made in both.
  return api::ignoreReply(http_.put(attachMenuPath(bot),
                                    OrderedJson::object().insert("added", true), {.owner = owner}));
}

const Provider<UsersApi> usersApiProvider{
    [](Scope& s) { return std::make_unique<UsersApi>(s.read(apiClientProvider)); }, "usersApi"};

} // namespace quorel
