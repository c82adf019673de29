/*
 * Builds the path, query and body of each message request, hands them to the shared HttpClient and
 * shapes the reply into what the caller gets. Most methods are plain functions that pass on a
 * helper's task: lists go through records(), polls through pollOf(), and calls whose reply does
 * not matter through api::ignoreReply. Some hand over the client's own task untouched. Two take a
 * longer way: reactions() parses the raw body, and forward() may post the same body several times.
 */
#include "chat/api/messages_api.h"

#include "account/session.h"
#include "base/ordered_json.h"
#include "chat/api/api_reply.h"
#include "chat/request_parts.h"
#include "net/api_client.h"
#include "net/api_error.h"
#include "net/http_client.h"
#include "net/json_read.h"

#include <QPointer>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// `tail` brings its own leading slash and is appended as it is, with no encoding, so it should
// hold fixed text or numbers: roomPath(7, u"/pins") gives "/rooms/7/pins", and without a tail
// "/rooms/7".
QString roomPath(qint64 roomId, QStringView tail = {})
{
  return u"/rooms/"_s + QString::number(roomId) + tail.toString();
}

// messagePath(7, 42, u"/pin") gives "/rooms/7/messages/42/pin". The joined tail is a temporary
// that roomPath only views; it lives until that call returns, by which time roomPath has copied it
// into its result.
QString messagePath(qint64 roomId, qint64 seq, QStringView tail = {})
{
  return roomPath(roomId, u"/messages/"_s + QString::number(seq) + tail.toString());
}

// Polls are addressed by their own id, with no room in the path: pollPath(5, u"/vote") gives
// "/polls/5/vote".
QString pollPath(qint64 pollId, QStringView tail = {})
{
  return u"/polls/"_s + QString::number(pollId) + tail.toString();
}

/// Tries of one forward whose reply is lost (no connection, a time-out) before it fails.
constexpr int kForwardTries = 3;

/// Posts a forward, and posts it again while its reply is lost: the body (its client message
/// id with it) stays the same, so a server that made the first one makes no second copy.
QCoro::Task<QJsonValue> postForward(QPointer<HttpClient> http, OrderedJson body,
                                    QPointer<QObject> owner, bool owned)
{
  // The loop has no end condition: it is left by co_return or by a throw. With three tries, a lost
  // reply on attempts 1 and 2 goes round again at once, without a pause, and on attempt 3 the
  // error reaches the caller.
  for (int attempt = 1;; ++attempt) {
    // The client or the owner gone (the window closed): nothing is tried again.
    if (!http || (owned && !owner))
      throw ApiError::cancelled();
    // Built anew on each round from the guarded pointer. Nothing suspends between the check above
    // and the post, so client and owner are still alive when they are used.
    const RequestOptions options{.owner = owner.data()};
    try {
      // `body` is passed without a move: the next round needs it whole, with the same
      // client_msg_id.
      auto posting = http->post(u"/messages/forward"_s, body, options);
      co_return co_await std::move(posting);
    } catch (const ApiError& e) {
      // Only these two kinds leave open whether the server made the forward. Any other error is an
      // answer in itself and is rethrown on the first attempt.
      const bool lost =
          e.kind() == ApiError::Kind::Connection || e.kind() == ApiError::Kind::Timeout;
      if (!lost || attempt >= kForwardTries)
        throw;
    }
  }
}

/// A GET whose reply is a list of records; `what` names it in the error.
QCoro::Task<QList<QJsonObject>> records(HttpClient& http, const QString& path, QStringView what,
                                        RequestOptions options)
{
  // The reader can run after this function has returned, so it owns a QString copy of `what`; a
  // captured view could point at text that is gone.
  return api::readReply(
      http.get(path, std::move(options)),
      [what = what.toString()](const QJsonValue& reply) { return api::readObjects(reply, what); });
}

// The whole reply is the poll; u"poll" is the name for the error, not a member that is looked up.
// Shared by vote(), closePoll() and poll().
QJsonObject pollOf(const QJsonValue& reply)
{
  return json::object(reply, u"poll");
}

} // namespace

MessagesApi::MessagesApi(HttpClient& http)
    : http_(http)
{}

QCoro::Task<QList<QJsonObject>> MessagesApi::search(const QString& query, MessageSearch filter,
                                                    QObject* owner)
{
  QUrlQuery q;
  requests::addText(q, u"q"_s, query);
  // Each filter is tested for presence, not for its value, so an id of 0 would still be sent.
  // Numbers hold nothing to escape and are added directly; texts and times go through
  // requests::addText.
  if (filter.room)
    q.addQueryItem(u"room"_s, QString::number(*filter.room));
  if (filter.author)
    q.addQueryItem(u"author"_s, QString::number(*filter.author));
  if (filter.from)
    requests::addText(q, u"from"_s, isoUtc(*filter.from));
  if (filter.to)
    requests::addText(q, u"to"_s, isoUtc(*filter.to));
  return records(http_, u"/search/messages"_s, u"search results",
                 {.query = std::move(q), .owner = owner});
}

QCoro::Task<QList<QJsonObject>> MessagesApi::seenBy(qint64 roomId, qint64 seq, QObject* owner)
{
  return records(http_, messagePath(roomId, seq, u"/seen-by"), u"readers", {.owner = owner});
}

// Counts and people are read independently: a wrong `counts` does not cost the page its people,
// and a wrong `items` does not cost it the counts.
ReactionsPage ReactionsPage::fromBody(const QByteArray& body)
{
  ReactionsPage page;
  const OrderedJson reply = OrderedJson::parse(body);
  if (!reply.isObject())
    return page;
  // Without a `counts` object page.counts stays unset, which differs from the empty list that an
  // empty object gives.
  if (const OrderedJson& counts = reply.value(u"counts"_s); counts.isObject()) {
    QList<QPair<QString, qint64>> out;
    // Key and value are paired by position, which keeps the server's order: {"b": 2.7, "a": 1,
    // "c": "x"} gives b 2 and a 1, while c is dropped because it is no number.
    for (qsizetype i = 0; i < counts.size(); ++i) {
      const OrderedJson& n = counts.at(i);
      if (n.isNumber())
        out.append({counts.keys().at(i), qint64(n.toDouble())});
    }
    page.counts = out;
  }
  const OrderedJson& items = reply.value(u"items"_s);
  // This return comes before `next` is read, so a reply without a list of people has no following
  // page even if it carries a cursor.
  if (!items.isArray())
    return page; // no people: the list ends here
  // A text that is missing, null or of another type reads as empty, so one wrong member does not
  // drop the whole person.
  const auto text = [](const OrderedJson& item, const QString& key) {
    const OrderedJson& v = item.value(key);
    return v.isString() ? v.toString() : QString();
  };
  for (qsizetype i = 0; i < items.size(); ++i) {
    const OrderedJson& item = items.at(i);
    if (!item.isObject())
      continue;
    page.items.append({.displayName = text(item, u"display_name"_s),
                       .avatarUrl = text(item, u"avatar_url"_s),
                       .username = text(item, u"username"_s),
                       .emoji = text(item, u"emoji"_s)});
  }
  // Any text counts as a cursor, an empty one included; null or a missing member leaves it unset.
  if (const OrderedJson& next = reply.value(u"next"_s); next.isString())
    page.next = next.toString();
  return page;
}

QCoro::Task<ReactionsPage> MessagesApi::reactions(qint64 roomId, qint64 seq, const QString& emoji,
                                                  std::optional<QString> after, int limit,
                                                  QObject* owner)
{
  // Sent as a whole HttpRequest through send(), since that yields the response with its raw body,
  // where get() yields decoded JSON.
  HttpRequest request;
  request.path = messagePath(roomId, seq, u"/reactions");
  request.query.addQueryItem(u"limit"_s, QString::number(limit));
  // An empty emoji leaves the parameter out, which asks for the people of every emoji.
  if (!emoji.isEmpty())
    requests::addText(request.query, u"emoji"_s, emoji);
  if (after)
    requests::addText(request.query, u"after"_s, *after);
  request.owner = owner;
  // The body itself: QJsonObject would sort the emoji of `counts`.
  return [](QCoro::Task<HttpResponse> call) -> QCoro::Task<ReactionsPage> {
    // `call` is a parameter and not a capture: parameters are moved into the coroutine's frame,
    // while the captures would die with the temporary lambda before the coroutine resumes.
    const HttpResponse response = co_await std::move(call);
    co_return ReactionsPage::fromBody(response.body);
  }(http_.send(std::move(request)));
}

QCoro::Task<QList<QJsonObject>> MessagesApi::pinned(qint64 roomId, QObject* owner)
{
  return records(http_, roomPath(roomId, u"/pins"), u"pinned messages", {.owner = owner});
}

QCoro::Task<QList<QJsonObject>> MessagesApi::mentioned(qint64 roomId, QObject* owner)
{
  return records(http_, roomPath(roomId, u"/mentions"), u"mentions", {.owner = owner});
}

QCoro::Task<QList<QJsonObject>> MessagesApi::starredIn(qint64 roomId, QObject* owner)
{
  return records(http_, roomPath(roomId, u"/starred"), u"starred messages", {.owner = owner});
}

QCoro::Task<QList<QJsonObject>> MessagesApi::filesIn(qint64 roomId, QObject* owner)
{
  return records(http_, roomPath(roomId, u"/files"), u"files", {.owner = owner});
}

QCoro::Task<QList<QJsonObject>> MessagesApi::linksIn(qint64 roomId, QObject* owner)
{
  return records(http_, roomPath(roomId, u"/links"), u"links", {.owner = owner});
}

QCoro::Task<std::optional<QJsonObject>> MessagesApi::linkPreview(const QString& url, QObject* owner)
{
  QUrlQuery query;
  requests::addText(query, u"url"_s, url);
  // A 204 decodes to nothing, which is not an object either.
  return api::readReply(http_.get(u"/link-preview"_s, {.query = std::move(query), .owner = owner}),
                        [](const QJsonValue& reply) {
                          return reply.isObject() ? std::optional(reply.toObject()) : std::nullopt;
                        });
}

QCoro::Task<QList<QJsonObject>> MessagesApi::botCommands(qint64 botId, QObject* owner)
{
  return records(http_, u"/bots/"_s + QString::number(botId) + u"/commands"_s, u"bot commands",
                 {.owner = owner});
}

QCoro::Task<QJsonObject> MessagesApi::menuButton(qint64 botId, std::optional<qint64> roomId,
                                                 QObject* owner)
{
  QUrlQuery query;
  // Without a room the query stays empty, and the request is for the bot's own button.
  if (roomId)
    query.addQueryItem(u"room_id"_s, QString::number(*roomId));
  return api::readReply(
      http_.get(u"/bots/"_s + QString::number(botId) + u"/menu-button"_s,
                {.query = std::move(query), .owner = owner}),
      [](const QJsonValue& reply) { return json::object(reply, u"menu button"); });
}

QCoro::Task<> MessagesApi::shareContact(qint64 botId, QObject* owner)
{
  return api::ignoreReply(
      http_.post(u"/bots/"_s + QString::number(botId) + u"/share-contact"_s, {}, {.owner = owner}));
}

QCoro::Task<> MessagesApi::setPinned(qint64 roomId, qint64 seq, bool pinned, QObject* owner)
{
  // One path serves both directions: PUT pins the message and DELETE unpins it.
  const QString path = messagePath(roomId, seq, u"/pin");
  return api::ignoreReply(pinned ? http_.put(path, OrderedJson(), {.owner = owner})
                                 : http_.del(path, OrderedJson(), {.owner = owner}));
}

QCoro::Task<QJsonValue> MessagesApi::remove(qint64 roomId, qint64 seq, QObject* owner)
{
  return http_.del(messagePath(roomId, seq), {}, {.owner = owner});
}

// All the seqs travel in the body of a single POST, not as one DELETE each. An empty list is not
// caught here and is posted too.
QCoro::Task<QJsonValue> MessagesApi::removeMany(qint64 roomId, const QList<qint64>& seqs,
                                                QObject* owner)
{
  const OrderedJson body = OrderedJson::object().insert(u"seqs"_s, requests::idList(seqs));
  return http_.post(roomPath(roomId, u"/messages/delete"), body, {.owner = owner});
}

QCoro::Task<QJsonValue> MessagesApi::forward(qint64 fromRoom, const QList<qint64>& seqs,
                                             const QList<qint64>& toRooms, QObject* owner)
{
  // One forward is one client message id, however often it is tried.
  OrderedJson body =
      OrderedJson::object()
          .insert(u"from_room"_s, fromRoom)
          .insert(u"seqs"_s, requests::idList(seqs))
          .insert(u"to_rooms"_s, requests::idList(toRooms))
          .insert(u"client_msg_id"_s, QUuid::createUuid().toString(QUuid::WithoutBraces));
  // The posting outlives this call, and client or owner may be destroyed between two tries, hence
  // the guarded pointers. Whether there was an owner is noted now: a QPointer reads null both when
  // none was given and when it has since been destroyed, and only the second case must stop the
  // retries.
  return postForward(&http_, std::move(body), owner, owner != nullptr);
}

// Posts to the same path that reactions() reads with a GET.
QCoro::Task<QJsonValue> MessagesApi::react(qint64 roomId, qint64 seq, const QString& emoji,
                                           QObject* owner)
{
  return http_.post(messagePath(roomId, seq, u"/reactions"),
                    OrderedJson::object().insert(u"emoji"_s, emoji), {.owner = owner});
}

QCoro::Task<QJsonValue> MessagesApi::pressButton(qint64 roomId, qint64 seq, const QString& data,
                                                 QObject* owner)
{
  return http_.post(messagePath(roomId, seq, u"/callback"),
                    OrderedJson::object().insert(u"data"_s, data), {.owner = owner});
}

// Shares its path with pressButton(); the body's member, `game` or `data`, is what tells the two
// apart.
QCoro::Task<QJsonValue> MessagesApi::pressGame(qint64 roomId, qint64 seq, QObject* owner)
{
  return http_.post(messagePath(roomId, seq, u"/callback"),
                    OrderedJson::object().insert(u"game"_s, true), {.owner = owner});
}

QCoro::Task<QJsonObject> MessagesApi::vote(qint64 pollId, const QList<qint64>& options,
                                           QObject* owner)
{
  const OrderedJson body = OrderedJson::object().insert(u"options"_s, requests::idList(options));
  return api::readReply(http_.put(pollPath(pollId, u"/vote"), body, {.owner = owner}), &pollOf);
}

QCoro::Task<QJsonObject> MessagesApi::closePoll(qint64 pollId, QObject* owner)
{
  return api::readReply(http_.post(pollPath(pollId, u"/close"), {}, {.owner = owner}), &pollOf);
}

QCoro::Task<QJsonObject> MessagesApi::poll(qint64 pollId, QObject* owner)
{
  return api::readReply(http_.get(pollPath(pollId), {.owner = owner}), &pollOf);
}

// The MessagesApi holds a plain reference to the client read here, so the client has to outlive
// it.
const Provider<MessagesApi> messagesApiProvider{
    [](Scope& s) { return std::make_unique<MessagesApi>(s.read(apiClientProvider)); },
    "messagesApi"};

} // namespace quorel
