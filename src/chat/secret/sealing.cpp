/*
 * Derives a key for each room from an X25519 agreement and seals or opens text with it under
 * AES-256-GCM, all through OpenSSL. roomKey() chains agree(), roomSalt() and hkdfSha256();
 * sealText() and openText() then take that key. A sealed text is the prefix followed by the base64
 * of nonce, ciphertext and tag, in that order. Keys or sealed texts that do not fit give none,
 * while failing random bytes, key derivation or encryption throw SealingError. Nothing is kept
 * between calls.
 */
#include "chat/secret/sealing.h"

#include <QStringDecoder>

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// One size serves the X25519 private and public keys, the shared secret and the AES-256 key.
constexpr int keySize = 32;
// SealedBodies::isSealed spells out the same mark; if the two differed, screens would not
// recognise what sealText() writes.
constexpr QLatin1StringView sealedPrefix("e2e1:");
// Both sides of a chat derive the same key from this label: it never changes.
constexpr QLatin1StringView saltLabel("glint-vaulted-");
// Part of the derivation like the salt: another value gives every room another key, and bodies
// sealed before would not open.
constexpr QLatin1StringView keyInfo("v1");

// These deleters free the OpenSSL objects on every early return and throw below.
struct PkeyFree
{
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct PkeyCtxFree
{
  void operator()(EVP_PKEY_CTX* p) const { EVP_PKEY_CTX_free(p); }
};
struct CipherCtxFree
{
  void operator()(EVP_CIPHER_CTX* p) const { EVP_CIPHER_CTX_free(p); }
};
struct KdfFree
{
  void operator()(EVP_KDF* p) const { EVP_KDF_free(p); }
};
struct KdfCtxFree
{
  void operator()(EVP_KDF_CTX* p) const { EVP_KDF_CTX_free(p); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using PkeyCtx = std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree>;
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

const unsigned char* bytes(const QByteArray& a)
{
  return reinterpret_cast<const unsigned char*>(a.constData());
}
// The non-const data() detaches a shared array first, so OpenSSL writes into this array's own
// buffer.
unsigned char* bytes(QByteArray& a)
{
  return reinterpret_cast<unsigned char*>(a.data());
}

// Empty for a wrong size or when OpenSSL refuses the bytes; callers test the pointer before use.
Pkey privateKey(const QByteArray& raw)
{
  if (raw.size() != keySize)
    return {};
  return Pkey(EVP_PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, bytes(raw), raw.size()));
}

Pkey publicKey(const QByteArray& raw)
{
  if (raw.size() != keySize)
    return {};
  return Pkey(EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, bytes(raw), raw.size()));
}

// The size check matters because a caller's source may return anything, and the result becomes a
// private key or a nonce.
QByteArray randomWith(const RandomSource& random, int count)
{
  QByteArray out = random ? random(count) : secureRandom(count);
  if (out.size() != count)
    throw SealingError("random source gave the wrong number of bytes");
  return out;
}

} // namespace

QByteArray secureRandom(int count)
{
  QByteArray out(count, Qt::Uninitialized);
  // `out` starts uninitialised, so a failure must throw rather than hand back unfilled bytes.
  if (count > 0 && RAND_bytes(bytes(out), count) != 1)
    throw SealingError("no random bytes");
  return out;
}

// Accepts exactly one spelling for each byte sequence. "QR==" decodes to the byte 0x41 just as
// "QQ==" does, but 0x41 encodes back to "QQ==", so "QR==" is refused.
std::optional<QByteArray> strictBase64(QStringView text)
{
  if (text.isEmpty() || text.size() % 4 != 0)
    return std::nullopt;
  // Comes before toLatin1(), whose result is undefined for characters outside Latin-1.
  for (const QChar c : text) {
    if (c.unicode() > 0x7f)
      return std::nullopt;
  }
  const QByteArray ascii = text.toLatin1();
  auto decoded = QByteArray::fromBase64Encoding(ascii, QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded)
    return std::nullopt;
  // The canonical form only: no stray padding, no set bits after the last full byte.
  if (decoded.decoded.toBase64() != ascii)
    return std::nullopt;
  return std::move(decoded.decoded);
}

// Random bytes can serve as the private key as they are: X25519 fixes the bits it needs when it
// computes with them.
KeyPair newKeyPair(const RandomSource& random)
{
  KeyPair pair;
  pair.privateKey = randomWith(random, keySize);
  const std::optional<QByteArray> pub = publicKeyOf(pair.privateKey);
  if (!pub)
    throw SealingError("key pair not made");
  pair.publicKey = *pub;
  return pair;
}

std::optional<QByteArray> publicKeyOf(const QByteArray& raw)
{
  const Pkey key = privateKey(raw);
  if (!key)
    return std::nullopt;
  QByteArray out(keySize, Qt::Uninitialized);
  // Carries the buffer's size in and the number of bytes written out, hence the second check
  // against keySize.
  size_t length = size_t(out.size());
  if (EVP_PKEY_get_raw_public_key(key.get(), bytes(out), &length) != 1 || length != keySize)
    return std::nullopt;
  return out;
}

// The raw X25519 secret: either side gets the same bytes from its own private key and the other's
// public key. It goes through hkdfSha256() before it is used as a key.
std::optional<QByteArray> agree(const QByteArray& ownPrivate, const QByteArray& peerPublic)
{
  const Pkey own = privateKey(ownPrivate);
  const Pkey peer = publicKey(peerPublic);
  if (!own || !peer)
    return std::nullopt;
  const PkeyCtx ctx(EVP_PKEY_CTX_new(own.get(), nullptr));
  if (!ctx || EVP_PKEY_derive_init(ctx.get()) != 1 ||
      EVP_PKEY_derive_set_peer(ctx.get(), peer.get()) != 1)
    return std::nullopt;
  QByteArray out(keySize, Qt::Uninitialized);
  size_t length = size_t(out.size());
  // OpenSSL refuses an all-zero result (a low-order peer key).
  if (EVP_PKEY_derive(ctx.get(), bytes(out), &length) != 1 || length != keySize)
    return std::nullopt;
  return out;
}

// HKDF with SHA-256 yields at most 255 blocks of 32 bytes, so a `length` above 8160 ends in
// SealingError.
QByteArray hkdfSha256(const QByteArray& ikm, const QByteArray& salt, const QByteArray& info,
                      int length)
{
  const std::unique_ptr<EVP_KDF, KdfFree> kdf(EVP_KDF_fetch(nullptr, "HKDF", nullptr));
  if (!kdf)
    throw SealingError("HKDF not available");
  const std::unique_ptr<EVP_KDF_CTX, KdfCtxFree> ctx(EVP_KDF_CTX_new(kdf.get()));
  if (!ctx)
    throw SealingError("HKDF not available");
  char digest[] = "SHA256";
  QByteArray key = ikm, saltBytes = salt, infoBytes = info; // OpenSSL's params are not const
  // The entries only point into `digest`, `key`, `saltBytes` and `infoBytes`, which must therefore
  // live until EVP_KDF_derive returns. The length 0 for the digest name makes OpenSSL measure the
  // string itself.
  const OSSL_PARAM params[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, key.data(), size_t(key.size())),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, saltBytes.data(),
                                        size_t(saltBytes.size())),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, infoBytes.data(),
                                        size_t(infoBytes.size())),
      OSSL_PARAM_construct_end(),
  };
  QByteArray out(length, Qt::Uninitialized);
  if (EVP_KDF_derive(ctx.get(), bytes(out), size_t(length), params) != 1)
    throw SealingError("HKDF failed");
  return out;
}

// Room 42 gives "glint-vaulted-42", so the same two key pairs get a different key in each room.
QByteArray roomSalt(qint64 roomId)
{
  return QByteArray(saltLabel.data(), saltLabel.size()) + QByteArray::number(roomId);
}

// Both sides arrive at the same key, since the shared secret is symmetric and the salt depends on
// the room alone. An unusable private key also ends at the first check: its public key is none,
// which never equals `ownPublic`.
std::optional<QByteArray> roomKey(const QByteArray& ownPrivate, const QByteArray& ownPublic,
                                  const QByteArray& peerPublic, qint64 roomId)
{
  // The own public key must be the private key's: a pair that does not belong together
  // would derive a key the other side never can.
  if (publicKeyOf(ownPrivate) != ownPublic)
    return std::nullopt;
  const std::optional<QByteArray> shared = agree(ownPrivate, peerPublic);
  if (!shared)
    return std::nullopt;
  return hkdfSha256(*shared, roomSalt(roomId), QByteArray(keyInfo.data(), keyInfo.size()), keySize);
}

// Returns the ciphertext with the tag behind it. A nonce must not be used twice with one key, as
// GCM then loses both secrecy and integrity.
QByteArray gcmSeal(const QByteArray& key, const QByteArray& nonce, const QByteArray& plain)
{
  if (key.size() != keySize || nonce.size() != nonceSize)
    throw SealingError("bad key or nonce size");
  const CipherCtx ctx(EVP_CIPHER_CTX_new());
  // GCM keeps the length of the text, so the tag starts at plain.size(); an empty text seals to
  // the tag alone.
  QByteArray out(plain.size() + tagSize, Qt::Uninitialized);
  int length = 0, tail = 0;
  // The tag can be read only after EVP_EncryptFinal_ex. No nonce length is set, so OpenSSL reads
  // its GCM default of 12 bytes, which nonceSize has to match.
  if (!ctx ||
      EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(key), bytes(nonce)) != 1 ||
      EVP_EncryptUpdate(ctx.get(), bytes(out), &length, bytes(plain), plain.size()) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), bytes(out) + length, &tail) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, tagSize, bytes(out) + plain.size()) != 1)
    throw SealingError("sealing failed");
  return out;
}

// None for a wrong key, nonce or altered byte alike; the caller cannot tell which.
std::optional<QByteArray> gcmOpen(const QByteArray& key, const QByteArray& nonce,
                                  const QByteArray& cipherAndTag)
{
  if (key.size() != keySize || nonce.size() != nonceSize || cipherAndTag.size() < tagSize)
    return std::nullopt;
  const int cipherSize = int(cipherAndTag.size()) - tagSize;
  QByteArray tag = cipherAndTag.right(tagSize);
  const CipherCtx ctx(EVP_CIPHER_CTX_new());
  QByteArray out(cipherSize, Qt::Uninitialized);
  int length = 0, tail = 0;
  // The tag must be set before EVP_DecryptFinal_ex, which compares it. Until that succeeds `out`
  // holds unverified text, so no failure may return it.
  if (!ctx ||
      EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(key), bytes(nonce)) != 1 ||
      EVP_DecryptUpdate(ctx.get(), bytes(out), &length, bytes(cipherAndTag), cipherSize) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, tagSize, tag.data()) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), bytes(out) + length, &tail) != 1)
    return std::nullopt;
  return out;
}

// Each call draws a new nonce, so the same text sealed twice gives two different bodies. The nonce
// travels in front, where openText() cuts it off again.
QString sealText(const QByteArray& key, const QString& plain, const RandomSource& random)
{
  const QByteArray nonce = randomWith(random, nonceSize);
  return sealedPrefix +
         QString::fromLatin1((nonce + gcmSeal(key, nonce, plain.toUtf8())).toBase64());
}

std::optional<QString> openText(const QByteArray& key, QStringView sealed)
{
  if (!isSealedText(sealed))
    return std::nullopt;
  const std::optional<QByteArray> raw = strictBase64(sealed.mid(sealedPrefix.size()));
  // Nonce plus tag is the size of a sealed empty text, the shortest that can be valid.
  if (!raw || raw->size() < nonceSize + tagSize)
    return std::nullopt;
  const std::optional<QByteArray> plain = gcmOpen(key, raw->left(nonceSize), raw->mid(nonceSize));
  if (!plain)
    return std::nullopt;
  // A leading byte-order mark is part of the text, as it was sealed.
  QStringDecoder utf8(QStringDecoder::Utf8,
                      QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  QString text = utf8.decode(*plain);
  // Bytes that are not UTF-8 give none instead of a text with replacement characters.
  if (utf8.hasError())
    return std::nullopt;
  return text;
}

// Looks at the prefix only: "e2e1:" alone counts as sealed, yet openText() gives none for it
// because strictBase64() refuses the empty rest.
bool isSealedText(QStringView text)
{
  return text.startsWith(sealedPrefix);
}

} // namespace quorel
