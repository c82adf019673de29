#pragma once

// Sealing of secret-chat bodies: X25519 key agreement, HKDF-SHA-256 key derivation and
// AES-256-GCM, all through OpenSSL; plus the strict Base64 these keys and bodies travel in.
//
//   const KeyPair mine = newKeyPair();                         // 32-byte raw keys
//   std::optional<QByteArray> key = roomKey(mine.privateKey, mine.publicKey, theirs, roomId);
//   const QString sealed = sealText(*key, u"hello"_s);         // "e2e1:" + Base64(...)
//   std::optional<QString> plain = openText(*key, sealed);     // none when it does not open
//
// Nothing here logs or keeps a key; a failure of OpenSSL itself throws SealingError.

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

namespace quorel {

class SealingError : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

/// Random bytes of the given count; the default is OpenSSL's generator.
using RandomSource = std::function<QByteArray(int count)>;
/// `count` bytes from OpenSSL's cryptographically secure generator.
QByteArray secureRandom(int count);

/// Standard Base64 with padding, decoded strictly: any character outside the alphabet, a
/// missing or misplaced "=", or unused bits that are not zero give none.
std::optional<QByteArray> strictBase64(QStringView text);

// ---- X25519 ----
struct KeyPair
{
  QByteArray privateKey; // 32 bytes
  QByteArray publicKey;  // 32 bytes
};
/// A new key pair; `random` supplies the private key (secureRandom by default).
KeyPair newKeyPair(const RandomSource& random = {});
/// The public key of a 32-byte private key; none for a key of another length.
std::optional<QByteArray> publicKeyOf(const QByteArray& privateKey);
/// The 32-byte shared secret, or none (bad key lengths, a low-order peer key).
std::optional<QByteArray> agree(const QByteArray& privateKey, const QByteArray& peerPublicKey);

// ---- HKDF-SHA-256 ----
/// `length` bytes of output keying material.
QByteArray hkdfSha256(const QByteArray& ikm, const QByteArray& salt, const QByteArray& info,
                      int length);
/// The salt of a room's key: the fixed label followed by the room id in decimal digits.
QByteArray roomSalt(qint64 roomId);
/// The room's 32-byte key from the own key pair and the other side's public key; none when
/// the agreement fails.
std::optional<QByteArray> roomKey(const QByteArray& privateKey, const QByteArray& publicKey,
                                  const QByteArray& peerPublicKey, qint64 roomId);

// ---- AES-256-GCM, 96-bit nonce, no associated data ----
constexpr int nonceSize = 12;
constexpr int tagSize = 16;
/// Ciphertext followed by the 16-byte tag.
QByteArray gcmSeal(const QByteArray& key, const QByteArray& nonce, const QByteArray& plain);
/// The plain bytes, or none when the tag does not verify.
std::optional<QByteArray> gcmOpen(const QByteArray& key, const QByteArray& nonce,
                                  const QByteArray& cipherAndTag);

// ---- the sealed text form ----
/// "e2e1:" + Base64(nonce ‖ ciphertext ‖ tag) of the UTF-8 form of `plain`, with a fresh
/// nonce from `random` (secureRandom by default).
QString sealText(const QByteArray& key, const QString& plain, const RandomSource& random = {});
/// The plain text of a sealed text, or none: not "e2e1:", bad Base64, fewer than 28 bytes,
/// a wrong tag (wrong key, altered text), or bytes that are not UTF-8.
std::optional<QString> openText(const QByteArray& key, QStringView sealed);
/// True for a text written sealed.
bool isSealedText(QStringView text);

} // namespace quorel
