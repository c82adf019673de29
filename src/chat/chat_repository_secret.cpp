// ChatRepository: secret chats. The keys and sealing are the secret-chat store's
// (chat/secret/secret.h); these operations ask the server for the chat's transitions.

#include "chat/chat_repository.h"
#include "chat/sealed_bodies.h"
#include "chat/secret/secret.h"
#include "net/api_error.h"
#include "net/json_read.h"

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

secret::SecretStore& storeOf(secret::SecretStore* store)
{
  if (!store)
    throw NoSecretKey();
  return *store;
}

} // namespace

QCoro::Task<qint64> ChatRepository::startSecretChat(qint64 userId)
{
  secret::SecretStore& store = storeOf(secrets_.get());
  const KeyPair pair = store.newKeyPair();
  // The key is kept before the server hears of the chat: a chat whose key could not be kept
  // could never be read.
  co_await live(store.keepNewKey(pair));
  // Named before the wait (GCC 12 may destroy a temporary of a co_await expression twice).
  const OrderedJson body = OrderedJson::object()
                               .insert("user_id", userId)
                               .insert("device_id", store.deviceId())
                               .insert("public_key", secret::SecretStore::keyText(pair.publicKey));
  QJsonValue reply;
  try {
    reply = co_await live(api_.post(u"/secret-chats"_s, body, requestOptions()));
  } catch (const RepositoryDisposed&) {
    throw;
  } catch (...) {
    if (secrets_)
      ignoreFailure(secrets_->forgetNewKey(pair));
    throw;
  }
  const qint64 roomId = json::requireInteger(json::object(reply, u"secret chat"), u"id");
  co_await live(storeOf(secrets_.get()).keepKey(roomId, pair, true));
  co_await refreshRoom(roomId);
  co_return roomId;
}

QCoro::Task<> ChatRepository::acceptSecretChat(qint64 roomId)
{
  secret::SecretStore& store = storeOf(secrets_.get());
  if (accepting_.contains(roomId))
    co_return;
  accepting_.insert(roomId);
  const std::shared_ptr<const bool> alive = alive_;
  std::exception_ptr failure;
  try {
    const KeyPair pair = store.newKeyPair();
    co_await live(store.keepKey(roomId, pair));
    const OrderedJson body =
        OrderedJson::object()
            .insert("action", u"accept"_s)
            .insert("device_id", store.deviceId())
            .insert("public_key", secret::SecretStore::keyText(pair.publicKey));
    co_await live(api_.post(roomPath(roomId, u"/secret"), body, requestOptions()));
    co_await refreshRoom(roomId);
  } catch (...) {
    failure = std::current_exception();
  }
  if (*alive)
    accepting_.remove(roomId);
  if (failure)
    std::rethrow_exception(failure);
}

QCoro::Task<> ChatRepository::closeSecretChat(qint64 roomId)
{
  const OrderedJson body = OrderedJson::object().insert("action", u"close"_s);
  co_await live(api_.post(roomPath(roomId, u"/secret"), body, requestOptions()));
  co_await refreshRoom(roomId);
}

QCoro::Task<> ChatRepository::setSecretTimer(qint64 roomId, int seconds)
{
  const OrderedJson body =
      OrderedJson::object().insert("action", u"ttl"_s).insert("ttl_seconds", seconds);
  co_await live(api_.post(roomPath(roomId, u"/secret"), body, requestOptions()));
  co_await refreshRoom(roomId);
}

QCoro::Task<QString> ChatRepository::sealBody(qint64 roomId, QString text, BodyUse use)
{
  co_return co_await sealFor(roomId, std::move(text), use, std::nullopt);
}

QCoro::Task<QString> ChatRepository::sealFor(qint64 roomId, QString text, BodyUse use,
                                             std::optional<bool> notedSecret)
{
  // A new message with no text (files only) goes out as the empty text; an edit seals
  // whatever it is given.
  if (use == BodyUse::Send && text.isEmpty())
    co_return text;
  const std::optional<db::Room> row = co_await live(db_->room(roomId));
  std::optional<QString> type = row ? std::optional<QString>(row->type) : std::nullopt;
  if (!type && !notedSecret) {
    // Plain text only where the room is known not to be a secret chat. A room the cache does
    // not hold (a group opened from a link before the room list has it; or one left, deleted,
    // not listed at a resync, cleared by another window) is asked about on the server. One it
    // does not tell about either could be a secret chat: nothing goes.
    type = co_await roomTypeOnServer(roomId);
    if (!type)
      throw UnknownRoomKind();
  }
  const bool secret = notedSecret.value_or(false) || type == u"secret";
  if (!secret)
    co_return text;
  co_return co_await live(storeOf(secrets_.get()).encrypt(roomId, std::move(text)));
}

QCoro::Task<std::optional<QString>> ChatRepository::roomTypeOnServer(qint64 roomId)
{
  QJsonValue reply;
  try {
    reply = co_await live(api_.get(roomPath(roomId), requestOptions()));
  } catch (const ApiError& e) {
    // Answered without the room (not found, not allowed, or a reply that is not a room): its
    // kind stays unknown. Not answered: asked again with the message's next try.
    const bool answered = e.kind() == ApiError::Kind::BadResponse && e.status() >= 400 &&
                          e.status() < 500 && e.status() != 429;
    if (!answered && e.kind() != ApiError::Kind::Format)
      throw;
    co_return std::nullopt;
  }
  // Only learned, not stored: a room left or deleted does not come back into the list this way.
  const QJsonValue type = reply.toObject().value(u"type");
  if (!type.isString() || type.toString().isEmpty())
    co_return std::nullopt;
  co_return type.toString();
}

} // namespace quorel
