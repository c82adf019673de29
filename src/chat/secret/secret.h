#pragma once

// secret::SecretStore: the secret-chat key store of one account (not the installation's
// credential store, quorel::SecureStore, in which it keeps its private keys).
//
// A secret chat is a room of type "secret" between two users whose bodies the server only
// sees sealed. Each side makes an X25519 key pair on one installation; the public keys travel
// in the room's "secret" object (the `secret` column), the private key stays in the credential
// store under "e2e_priv_<server>_<myId>_<roomId>" (itemKey: ids are each server's own, so the
// server is part of the name). Both sides derive the room key with HKDF-SHA-256 and seal every
// body with AES-256-GCM ("e2e1:" + Base64, chat/secret/sealing.h).
//
//   secret::SecretStore* chats = repo->secrets();
//   const qint64 room = co_await repo->startSecretChat(userId);
//   const QString sealed = co_await chats->encrypt(room, u"hi"_s); // throws NoSecretKey
//   std::optional<QString> plain = co_await chats->decrypt(room, sealed);
//   if (secret::SecretStore::canAccept(row, repo->myId())) co_await repo->acceptSecretChat(id);
//
// Plain text lives in memory only (cachedPlain, keyed by room and sealed text); the cache
// keeps the sealed text. Nothing here writes a key or a plain text to a log.

#include "base/prefs_store.h"
#include "chat/sealed_bodies.h"
#include "chat/secret/sealing.h"
#include "platform/secure_store.h"
#include "store/records.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QSet>

#include <memory>
#include <optional>

namespace quorel {

class ChatRepository;

namespace secret {

class SecretStore final : public QObject, public SealedBodies
{
  Q_OBJECT

public:
  /// `credentials` keeps the private keys; `prefs` may hold keys an earlier installation kept
  /// in the preferences (moved into the credential store when read); `deviceId` is this
  /// installation's. `random` makes key pairs and nonces (secure by default).
  SecretStore(ChatRepository& repository, quorel::SecureStore credentials,
              std::shared_ptr<PrefsStore> prefs, QString deviceId, RandomSource random = {},
              QObject* parent = nullptr);
  ~SecretStore() override;

  const QString& deviceId() const { return deviceId_; }

  // ---- keys of new chats (ChatRepository's start and accept) ----
  /// A new key pair.
  KeyPair newKeyPair() const;
  /// Standard Base64 of a key, as it travels.
  static QString keyText(const QByteArray& key);
  /// Stores the private key of a chat being started, before its room id is known. Throws
  /// SecureStoreError when the credential store refuses it (the chat must not be started).
  QCoro::Task<> keepNewKey(KeyPair pair);
  /// The start failed: the key of keepNewKey goes.
  QCoro::Task<> forgetNewKey(KeyPair pair);
  /// Stores the private key of `roomId`. Throws SecureStoreError when refused. With
  /// `fromNewKey`, the key of keepNewKey goes once the room's item is written; when the
  /// write fails it stays, and the room's key is later found through the own public key.
  QCoro::Task<> keepKey(qint64 roomId, KeyPair pair, bool fromNewKey = false);

  // ---- sealing ----
  QCoro::Task<QString> encrypt(qint64 roomId, QString plain) override;
  QCoro::Task<std::optional<QString>> decrypt(qint64 roomId, QString body) override;
  std::optional<QString> cachedPlain(qint64 roomId, const QString& body) const override;

  // ---- the chat's state, for screens (immediate) ----
  /// The room's secret object; empty when the column is empty or not a JSON object.
  static QJsonObject keysOf(const db::Room& room);
  /// "pending" (also when absent or null), "active" or "closed".
  static QString stateOf(const db::Room& room);
  /// Whether the chat lives on this device: the device recorded for the user's side is this
  /// one and a private key is stored. Until the store has looked for the key it answers
  /// false, looks, and emits keyChanged(room) when the answer is known.
  bool isMine(const db::Room& room);
  /// Pending, and the user is the invited peer.
  static bool canAccept(const db::Room& room, qint64 myId);
  bool canAccept(const db::Room& room) const;
  /// Whether the room's row exists and is a secret chat.
  QCoro::Task<bool> isSecretRoom(qint64 roomId);

  /// The credential-store item of the private key of a room of an account on a server: the
  /// server address with every character outside [a-zA-Z0-9] made "_" (as the account's cache
  /// is named), the account id and the room id.
  static QString itemKey(const QString& server, qint64 myId, qint64 roomId);
  /// The name earlier versions gave that item, without the server. Such an item is taken only
  /// for a room whose own public key it matches (its server's), and moved under itemKey.
  static QString legacyItemKey(qint64 myId, qint64 roomId);
  /// Plain texts kept at most; the cache is emptied once it holds more.
  static constexpr int plainCacheLimit = 5'000;

signals:
  /// Whether this device holds the room's private key became known or changed (isMine).
  void keyChanged(qint64 roomId);

private:
  QCoro::Task<std::optional<QByteArray>> key(qint64 roomId);
  QCoro::Task<std::optional<QByteArray>> privateKey(qint64 roomId, QString ownPublicKey);
  QCoro::Task<> lookUpKey(qint64 roomId, QString ownPublicKey);
  QString newKeyItem(const QByteArray& publicKey) const;
  QString legacyNewKeyItem(const QByteArray& publicKey) const;
  QString itemKey(qint64 roomId) const;
  void setHasKey(qint64 roomId, bool has);
  void remember(qint64 roomId, const QString& sealed, const QString& plain);

  ChatRepository& repository_;
  quorel::SecureStore credentials_;
  std::shared_ptr<PrefsStore> prefs_;
  QString deviceId_;
  RandomSource random_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  QHash<qint64, QByteArray> keyCache_;
  QHash<qint64, QHash<QString, QString>> plainCache_;
  int plainCount_ = 0;
  // Rooms whose private key is known to be stored (true) or missing (false); rooms looked
  // up right now.
  QHash<qint64, bool> hasKey_;
  QSet<qint64> lookingUp_;
};

} // namespace secret

} // namespace quorel
