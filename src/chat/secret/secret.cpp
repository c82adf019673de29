#include "chat/secret/secret.h"

#include "chat/chat_repository.h"
#include "net/json_read.h"

#include <QJsonDocument>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace quorel::secret {

namespace {

/// The user's side of a chat: the device and public key recorded for his role, and the other
/// side's public key.
struct Side
{
  QString ownDevice;
  QJsonValue ownKey;
  QJsonValue otherKey;
};

Side sideOf(const QJsonObject& keys, qint64 myId)
{
  const bool initiator = json::exactInteger(keys.value(u"initiator")) == myId;
  return Side{
      .ownDevice = keys.value(initiator ? u"initiator_device" : u"peer_device").toString(),
      .ownKey = keys.value(initiator ? u"initiator_key" : u"peer_key"),
      .otherKey = keys.value(initiator ? u"peer_key" : u"initiator_key"),
  };
}

/// A stored or travelling 32-byte key, strictly decoded.
std::optional<QByteArray> keyBytes(const QString& text)
{
  std::optional<QByteArray> key = strictBase64(text);
  if (!key || key->size() != 32)
    return std::nullopt;
  return key;
}

/// Whether a stored private key is the one of `ownPublicKey` (a room's own key as its server
/// recorded it).
bool isKeyOf(const QString& privateKey, const QString& ownPublicKey)
{
  const std::optional<QByteArray> priv = keyBytes(privateKey);
  const std::optional<QByteArray> own = keyBytes(ownPublicKey);
  return priv && own && publicKeyOf(*priv) == *own;
}

QString serverPart(const QString& server)
{
  static const QRegularExpression other(u"[^a-zA-Z0-9]"_s);
  QString part = server;
  return part.replace(other, u"_"_s);
}

/// Moves a key found under another name to `to`; false (and nothing removed) when the credential
/// store refuses the write.
QCoro::Task<bool> moveItem(quorel::SecureStore credentials, QString from, QString to, QString text)
{
  try {
    co_await credentials.write(to, text);
    co_await credentials.remove(from);
    co_return true;
  } catch (const SecureStoreError&) {
    co_return false;
  }
}

QString publicKeyPart(const QByteArray& publicKey)
{
  return QString::fromLatin1(
      publicKey.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace

SecretStore::SecretStore(ChatRepository& repository, quorel::SecureStore credentials,
                         std::shared_ptr<PrefsStore> prefs, QString deviceId, RandomSource random,
                         QObject* parent)
    : QObject(parent)
    , repository_(repository)
    , credentials_(std::move(credentials))
    , prefs_(std::move(prefs))
    , deviceId_(std::move(deviceId))
    , random_(std::move(random))
{}

SecretStore::~SecretStore()
{
  *alive_ = false;
}

QString SecretStore::itemKey(const QString& server, qint64 myId, qint64 roomId)
{
  return u"e2e_priv_"_s + serverPart(server) + u'_' + QString::number(myId) + u'_' +
         QString::number(roomId);
}

QString SecretStore::legacyItemKey(qint64 myId, qint64 roomId)
{
  return u"e2e_priv_"_s + QString::number(myId) + u'_' + QString::number(roomId);
}

QString SecretStore::itemKey(qint64 roomId) const
{
  return itemKey(repository_.server(), repository_.myId(), roomId);
}

QString SecretStore::newKeyItem(const QByteArray& publicKey) const
{
  return u"e2e_priv_"_s + serverPart(repository_.server()) + u'_' +
         QString::number(repository_.myId()) + u"_new_"_s + publicKeyPart(publicKey);
}

QString SecretStore::legacyNewKeyItem(const QByteArray& publicKey) const
{
  return u"e2e_priv_"_s + QString::number(repository_.myId()) + u"_new_"_s +
         publicKeyPart(publicKey);
}

QString SecretStore::keyText(const QByteArray& key)
{
  return QString::fromLatin1(key.toBase64());
}

// ---- keys of new chats ----

KeyPair SecretStore::newKeyPair() const
{
  return quorel::newKeyPair(random_);
}

QCoro::Task<> SecretStore::keepNewKey(KeyPair pair)
{
  const quorel::SecureStore credentials = credentials_; // this store may go while it writes
  co_await credentials.write(newKeyItem(pair.publicKey), keyText(pair.privateKey));
}

QCoro::Task<> SecretStore::forgetNewKey(KeyPair pair)
{
  const quorel::SecureStore credentials = credentials_;
  co_await credentials.remove(newKeyItem(pair.publicKey));
}

QCoro::Task<> SecretStore::keepKey(qint64 roomId, KeyPair pair, bool fromNewKey)
{
  const std::shared_ptr<bool> alive = alive_;
  const quorel::SecureStore credentials = credentials_;
  const QString newItem = newKeyItem(pair.publicKey);
  const QString item = itemKey(roomId);
  if (fromNewKey) {
    try {
      co_await credentials.write(item, keyText(pair.privateKey));
      co_await credentials.remove(newItem);
    } catch (const SecureStoreError&) {
      // The key stays under its first item, where privateKey() finds it by the public key.
    }
  } else {
    co_await credentials.write(item, keyText(pair.privateKey));
  }
  if (!*alive)
    co_return;
  keyCache_.remove(roomId);
  setHasKey(roomId, true);
}

// ---- room keys ----

QCoro::Task<std::optional<QByteArray>> SecretStore::privateKey(qint64 roomId, QString ownPublicKey)
{
  const std::shared_ptr<bool> alive = alive_;
  const quorel::SecureStore credentials = credentials_;
  const std::shared_ptr<PrefsStore> prefs = prefs_;
  const QString item = itemKey(roomId);
  const QString legacyItem = legacyItemKey(repository_.myId(), roomId);
  const std::optional<QByteArray> ownKey = keyBytes(ownPublicKey);

  std::optional<QString> text = co_await credentials.read(item);
  if (!text && *alive) {
    // Earlier versions named the item by account and room only, whatever the server: it is
    // this room's key only when it is the key of the own public key this server recorded
    // (another server's chat with the same ids keeps its own).
    std::optional<QString> legacy = co_await credentials.read(legacyItem);
    bool inPrefs = false;
    if (!legacy && prefs) {
      // An earlier installation kept it in the preferences.
      prefs->reload();
      legacy = prefs->getString(legacyItem);
      inPrefs = legacy.has_value();
    }
    if (legacy && isKeyOf(*legacy, ownPublicKey)) {
      text = legacy;
      const bool moved = co_await moveItem(credentials, legacyItem, item, *legacy);
      if (moved && inPrefs)
        prefs->remove(legacyItem);
    }
  }
  if (!text && *alive && ownKey) {
    // A chat started here whose room item could not be written after the start.
    QStringList newItems;
    newItems << newKeyItem(*ownKey) << legacyNewKeyItem(*ownKey);
    for (const QString& newItem : std::as_const(newItems)) {
      const std::optional<QString> kept = co_await credentials.read(newItem);
      if (kept && isKeyOf(*kept, ownPublicKey)) {
        text = kept;
        co_await moveItem(credentials, newItem, item, *kept);
        break;
      }
    }
  }
  std::optional<QByteArray> key = text ? keyBytes(*text) : std::nullopt;
  if (*alive)
    setHasKey(roomId, key.has_value());
  co_return key;
}

QCoro::Task<std::optional<QByteArray>> SecretStore::key(qint64 roomId)
{
  if (const auto it = keyCache_.constFind(roomId); it != keyCache_.cend())
    co_return *it;
  const std::shared_ptr<bool> alive = alive_;
  const std::optional<db::Room> row = co_await repository_.db().room(roomId);
  if (!*alive || !row || row->type != u"secret")
    co_return std::nullopt;
  const Side side = sideOf(keysOf(*row), repository_.myId());
  // Nothing is cached when a piece is missing, so that a later call tries again (once the
  // peer has accepted, say).
  if (side.ownDevice != deviceId_ || !side.ownKey.isString() || !side.otherKey.isString() ||
      side.otherKey.toString().isEmpty())
    co_return std::nullopt;
  const std::optional<QByteArray> priv = co_await privateKey(roomId, side.ownKey.toString());
  if (!*alive || !priv)
    co_return std::nullopt;
  const std::optional<QByteArray> own = keyBytes(side.ownKey.toString());
  const std::optional<QByteArray> other = keyBytes(side.otherKey.toString());
  if (!own || !other)
    co_return std::nullopt;
  const std::optional<QByteArray> derived = roomKey(*priv, *own, *other, roomId);
  if (!derived)
    co_return std::nullopt;
  keyCache_.insert(roomId, *derived);
  co_return derived;
}

// ---- sealing ----

QCoro::Task<QString> SecretStore::encrypt(qint64 roomId, QString plain)
{
  const std::shared_ptr<bool> alive = alive_;
  const std::optional<QByteArray> k = co_await key(roomId);
  if (!*alive || !k)
    throw NoSecretKey();
  QString sealed = sealText(*k, plain, random_);
  // The sender's own copy shows and previews in plain text.
  remember(roomId, sealed, plain);
  co_return sealed;
}

QCoro::Task<std::optional<QString>> SecretStore::decrypt(qint64 roomId, QString body)
{
  if (std::optional<QString> known = cachedPlain(roomId, body))
    co_return known;
  const std::shared_ptr<bool> alive = alive_;
  std::optional<QByteArray> k;
  try {
    k = co_await key(roomId);
  } catch (...) {
    co_return std::nullopt; // opening never fails: the body stays sealed
  }
  if (!*alive || !k)
    co_return std::nullopt;
  std::optional<QString> plain = openText(*k, body);
  if (plain)
    remember(roomId, body, *plain);
  co_return plain;
}

std::optional<QString> SecretStore::cachedPlain(qint64 roomId, const QString& body) const
{
  const auto room = plainCache_.constFind(roomId);
  if (room == plainCache_.cend())
    return std::nullopt;
  const auto it = room->constFind(body);
  if (it == room->cend())
    return std::nullopt;
  return *it;
}

void SecretStore::remember(qint64 roomId, const QString& sealed, const QString& plain)
{
  if (plainCount_ > plainCacheLimit) {
    plainCache_.clear();
    plainCount_ = 0;
  }
  QHash<QString, QString>& room = plainCache_[roomId];
  if (!room.contains(sealed))
    ++plainCount_;
  room.insert(sealed, plain);
}

// ---- state ----

QJsonObject SecretStore::keysOf(const db::Room& room)
{
  if (room.secret.isEmpty())
    return {};
  const QJsonDocument doc = QJsonDocument::fromJson(room.secret.toUtf8());
  return doc.isObject() ? doc.object() : QJsonObject();
}

QString SecretStore::stateOf(const db::Room& room)
{
  const QJsonValue state = keysOf(room).value(u"state");
  return state.isString() ? state.toString() : u"pending"_s;
}

bool SecretStore::canAccept(const db::Room& room, qint64 myId)
{
  return stateOf(room) == u"pending" && json::exactInteger(keysOf(room).value(u"peer")) == myId;
}

bool SecretStore::canAccept(const db::Room& room) const
{
  return canAccept(room, repository_.myId());
}

bool SecretStore::isMine(const db::Room& room)
{
  const Side side = sideOf(keysOf(room), repository_.myId());
  if (side.ownDevice != deviceId_)
    return false;
  if (const auto it = hasKey_.constFind(room.id); it != hasKey_.cend())
    return *it;
  if (!lookingUp_.contains(room.id)) {
    lookingUp_.insert(room.id);
    ignoreFailure(lookUpKey(room.id, side.ownKey.toString()));
  }
  return false;
}

QCoro::Task<> SecretStore::lookUpKey(qint64 roomId, QString ownPublicKey)
{
  const std::shared_ptr<bool> alive = alive_;
  co_await privateKey(roomId, ownPublicKey); // answers through setHasKey
  if (*alive)
    lookingUp_.remove(roomId);
}

void SecretStore::setHasKey(qint64 roomId, bool has)
{
  const auto it = hasKey_.constFind(roomId);
  if (it != hasKey_.cend() && *it == has)
    return;
  hasKey_.insert(roomId, has);
  emit keyChanged(roomId);
}

QCoro::Task<bool> SecretStore::isSecretRoom(qint64 roomId)
{
  const std::optional<db::Room> row = co_await repository_.db().room(roomId);
  co_return row && row->type == u"secret";
}

} // namespace quorel::secret
