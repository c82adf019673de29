#pragma once

// MessagesApi: what the screens ask the server about the messages of rooms, one request each:
// search, readers, pins, mentions, stars, files, links, link previews, bot commands, deletions,
// forwards, reactions, bot buttons and polls. Nothing here touches the cache: the realtime
// events bring every change. (Sending, edits, stars and the messages stored from a reply stay
// with the repository: they go through the cache or seal secret bodies.)
//
//   MessagesApi& messages = scope.read(messagesApiProvider);
//   const QList<QJsonObject> pins = co_await messages.pinned(roomId, this);
//
// Every call throws ApiError; a reply of the wrong shape is ApiError::format here.

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace quorel {

class HttpClient;

/// The filters of a message search; only what is given is sent.
struct MessageSearch
{
  std::optional<qint64> room = {};
  std::optional<qint64> author = {};
  std::optional<QDateTime> from = {};
  std::optional<QDateTime> to = {};
};

/// One person of a message's reactions list; missing texts are empty.
struct ReactionPerson
{
  QString displayName;
  QString avatarUrl;
  QString username;
  /// The emoji this person chose.
  QString emoji;
  bool operator==(const ReactionPerson&) const = default;
};

/// One page of a message's reactions list. A page of the wrong shape ends the list: members of
/// the wrong type read as absent (no counts, no people, no next page).
struct ReactionsPage
{
  /// The reactions per emoji in the server's order (counts truncated to whole numbers); none
  /// when the page has no `counts` object.
  std::optional<QList<QPair<QString, qint64>>> counts;
  /// The people in the server's order; entries that are not objects are skipped.
  QList<ReactionPerson> items;
  /// The cursor of the following page; none at the end.
  std::optional<QString> next;

  /// A page from the reply's body as received (the order of `counts` is kept).
  static ReactionsPage fromBody(const QByteArray& body);
};

class MessagesApi
{
public:
  explicit MessagesApi(HttpClient& http);

  // `owner`: its destruction cancels the request (the caller resumes with a cancellation).
  // Lists are of message records (or readers, files, links, commands) as the server sent
  // them; each entry must be a record.
  QCoro::Task<QList<QJsonObject>> search(const QString& query, MessageSearch filter = {},
                                         QObject* owner = nullptr);
  /// Who has read the message.
  QCoro::Task<QList<QJsonObject>> seenBy(qint64 roomId, qint64 seq, QObject* owner = nullptr);
  /// One page (of at most `limit`) of who reacted with which emoji: only `emoji` when it is not
  /// empty, after the cursor `after` when there is one.
  QCoro::Task<ReactionsPage> reactions(qint64 roomId, qint64 seq, const QString& emoji,
                                       std::optional<QString> after, int limit = 50,
                                       QObject* owner = nullptr);
  QCoro::Task<QList<QJsonObject>> pinned(qint64 roomId, QObject* owner = nullptr);
  QCoro::Task<QList<QJsonObject>> mentioned(qint64 roomId, QObject* owner = nullptr);
  QCoro::Task<QList<QJsonObject>> starredIn(qint64 roomId, QObject* owner = nullptr);
  QCoro::Task<QList<QJsonObject>> filesIn(qint64 roomId, QObject* owner = nullptr);
  QCoro::Task<QList<QJsonObject>> linksIn(qint64 roomId, QObject* owner = nullptr);
  /// None when the server has no preview (204, or not an object).
  QCoro::Task<std::optional<QJsonObject>> linkPreview(const QString& url, QObject* owner = nullptr);
  QCoro::Task<QList<QJsonObject>> botCommands(qint64 botId, QObject* owner = nullptr);
  /// The bot's menu button in a room, or the bot's own without one, as the server sent it (an
  /// object).
  QCoro::Task<QJsonObject> menuButton(qint64 botId, std::optional<qint64> roomId,
                                      QObject* owner = nullptr);
  /// Shares the user's phone number with the bot.
  QCoro::Task<> shareContact(qint64 botId, QObject* owner = nullptr);
  QCoro::Task<> setPinned(qint64 roomId, qint64 seq, bool pinned, QObject* owner = nullptr);

  // The reply of these is handed over as the server sent it.
  QCoro::Task<QJsonValue> remove(qint64 roomId, qint64 seq, QObject* owner = nullptr);
  QCoro::Task<QJsonValue> removeMany(qint64 roomId, const QList<qint64>& seqs,
                                     QObject* owner = nullptr);
  /// A forward carries a client message id of its own (the server makes one forward per id),
  /// and is posted again with it, a few times, while its reply is lost.
  QCoro::Task<QJsonValue> forward(qint64 fromRoom, const QList<qint64>& seqs,
                                  const QList<qint64>& toRooms, QObject* owner = nullptr);
  QCoro::Task<QJsonValue> react(qint64 roomId, qint64 seq, const QString& emoji,
                                QObject* owner = nullptr);
  /// A bot's inline button: its callback data.
  QCoro::Task<QJsonValue> pressButton(qint64 roomId, qint64 seq, const QString& data,
                                      QObject* owner = nullptr);
  /// A bot's game button: starts the game (the body {"game": true}).
  QCoro::Task<QJsonValue> pressGame(qint64 roomId, qint64 seq, QObject* owner = nullptr);

  /// The poll after the vote (`options`: the chosen indexes), as the server sends it.
  QCoro::Task<QJsonObject> vote(qint64 pollId, const QList<qint64>& options,
                                QObject* owner = nullptr);
  QCoro::Task<QJsonObject> closePoll(qint64 pollId, QObject* owner = nullptr);
  QCoro::Task<QJsonObject> poll(qint64 pollId, QObject* owner = nullptr);

private:
  HttpClient& http_;
};

extern const Provider<MessagesApi> messagesApiProvider;

} // namespace quorel
