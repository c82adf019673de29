#pragma once
// An active secret chat with another person on a signed-in window, its key kept on this
// window's device. The window's credential store is held in memory (FakeKeyring): the system's
// keyring is shared by every test run on the machine, and what one run writes there another
// may lose. Make the rig before anything reads the window's repository. Bodies are sealed as
// the other person seals them (they open here) or under a key this device never had.
//
//   SecretChatRig chat(w, 80, u"Omid"_s);
//   w.world.addMessage(80, {{"author_id", 43}, {"body", chat.sealed(u"hi"_s)}});
//   chat.keep();                       // after the room is stored: the key for this device
//   await(w.repo()->openRoom(80));     // the cache opens what it stores

#include "await.h"
#include "chat/chat_repository.h"
#include "chat/secret/sealing.h"
#include "chat/secret/secret.h"
#include "fake_keyring.h"
#include "platform/secure_store.h"
#include "support/signed_in_window.h"

#include <QJsonObject>

#include <memory>

namespace quorel::test {

struct SecretChatRig
{
  static constexpr qint64 kPeer = 43;

  SignedInWindow& w;
  qint64 room;
  std::shared_ptr<FakeKeyring> keyring = std::make_shared<FakeKeyring>();
  KeyPair own = newKeyPair();
  KeyPair peer = newKeyPair();
  /// The chat's key, as both sides derive it.
  QByteArray key;

  SecretChatRig(SignedInWindow& window, qint64 roomId, const QString& peerName)
      : w(window)
      , room(roomId)
  {
    w.scope.override(secureStoreProvider,
                     std::make_unique<SecureStore>(w.prefs(), windowStoreService(), keyring));
    w.world.addUser({{"id", kPeer}, {"username", "omid"}, {"display_name", peerName}});
    w.world.addRoom(
        {{"id", room},
         {"type", "secret"},
         {"name", peerName},
         {"peer_id", kPeer},
         {"peer_name", peerName},
         {"secret", QJsonObject{{"initiator", w.world.myId()},
                                {"initiator_device", w.repo()->secrets()->deviceId()},
                                {"initiator_key", secret::SecretStore::keyText(own.publicKey)},
                                {"peer", kPeer},
                                {"peer_device", QStringLiteral("omid-phone")},
                                {"peer_key", secret::SecretStore::keyText(peer.publicKey)},
                                {"state", "active"}}}});
    key = roomKey(peer.privateKey, peer.publicKey, own.publicKey, room).value();
  }
  SecretChatRig(const SecretChatRig&) = delete;
  SecretChatRig& operator=(const SecretChatRig&) = delete;

  /// Stores the room and keeps this device's key for it.
  void keep()
  {
    await(w.repo()->refreshRooms());
    await(w.repo()->secrets()->keepKey(room, own));
  }
  /// `text` as the other person seals it: it opens on this device.
  QString sealed(const QString& text) const { return sealText(key, text); }
  /// `text` sealed under a key this device never had.
  static QString foreign(const QString& text) { return sealText(QByteArray(32, 'x'), text); }
};

} // namespace quorel::test
