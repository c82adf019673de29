/*
 * Turns a six-digit passcode into a salted scrypt digest and checks typed passcodes against it.
 * Making and checking take the same path: digits are normalised to ASCII, then scryptKey derives
 * 32 bytes with the fixed parameters. Failures travel as empty values, which callers must treat as
 * no digest or no match.
 */
#include "features/screenlock/passcode_digest.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/rand.h>

namespace quorel {

namespace {

// The parameters every digest of this installation is made with; a digest naming others is
// refused rather than checked, so a stored value cannot make the check cheap or endless.
constexpr int kDigestLogN = 15;
constexpr int kDigestR = 8;
constexpr int kDigestP = 1;
constexpr int kDigestSaltBytes = 16;
constexpr int kDigestKeyBytes = 32;
// 128 * r * N bytes of scrypt's own, with room for its bookkeeping: OpenSSL's default limit
// (32 MiB) refuses N 2^15 with r 8.
constexpr quint64 kDigestMaxMem = 64ull * 1024 * 1024;

const auto kDigestScheme = QLatin1StringView("scrypt");

} // namespace

QString asciiDigits(const QString& text)
{
  QString out = text;
  for (QChar& c : out) {
    const char16_t u = c.unicode();
    // Each digit is mapped by its distance from its block's zero: U+06F5 is 5 past U+06F0 and
    // becomes '5'. One character replaces one, so the length stays the same.
    if (u >= 0x06F0 && u <= 0x06F9)
      c = QChar(u'0' + (u - 0x06F0));
    else if (u >= 0x0660 && u <= 0x0669)
      c = QChar(u'0' + (u - 0x0660));
  }
  return out;
}

bool isPasscode(const QString& text)
{
  const QString digits = asciiDigits(text);
  if (digits.size() != kPasscodeLength)
    return false;
  // QChar::isDigit would also accept digits of other scripts, which asciiDigits leaves as they
  // are; the range test refuses them.
  for (QChar c : digits)
    if (c < u'0' || c > u'9')
      return false;
  return true;
}

QByteArray scryptKey(const QByteArray& password, const QByteArray& salt, int logN, int r, int p,
                     int length)
{
  // logN is checked before it is used as a shift. N must also fit the memory limit: logN 16 with r
  // 8 needs 64 MiB for the table alone, so the derivation fails and the result is empty.
  if (logN < 1 || logN > 20 || r < 1 || p < 1 || length < 1)
    return {};
  EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "SCRYPT", nullptr);
  if (!kdf)
    return {};
  EVP_KDF_CTX* ctx = EVP_KDF_CTX_new(kdf);
  EVP_KDF_free(kdf);
  if (!ctx)
    return {};
  uint64_t n = uint64_t(1) << logN;
  uint32_t rr = uint32_t(r);
  uint32_t pp = uint32_t(p);
  uint64_t maxMem = kDigestMaxMem;
  // Calling data() on these copies detaches them, so the wipe below does not overwrite the
  // caller's password.
  QByteArray pass = password;
  QByteArray saltBytes = salt;
  const OSSL_PARAM params[] = {
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD, pass.data(), size_t(pass.size())),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, saltBytes.data(),
                                        size_t(saltBytes.size())),
      OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_SCRYPT_N, &n),
      OSSL_PARAM_construct_uint32(OSSL_KDF_PARAM_SCRYPT_R, &rr),
      OSSL_PARAM_construct_uint32(OSSL_KDF_PARAM_SCRYPT_P, &pp),
      OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_SCRYPT_MAXMEM, &maxMem),
      OSSL_PARAM_construct_end(),
  };
  QByteArray key(length, '\0');
  const int ok =
      EVP_KDF_derive(ctx, reinterpret_cast<unsigned char*>(key.data()), size_t(length), params);
  EVP_KDF_CTX_free(ctx);
  OPENSSL_cleanse(pass.data(), size_t(pass.size()));
  if (ok != 1)
    return {};
  return key;
}

QString passcodeDigest(const QString& passcode)
{
  if (!isPasscode(passcode))
    return {};
  QByteArray salt(kDigestSaltBytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kDigestSaltBytes) != 1)
    return {};
  // isPasscode has passed, so the text is plain ASCII digits and toLatin1 loses nothing.
  const QByteArray key = scryptKey(asciiDigits(passcode).toLatin1(), salt, kDigestLogN, kDigestR,
                                   kDigestP, kDigestKeyBytes);
  if (key.isEmpty())
    return {};
  return QStringList{kDigestScheme,
                     QString::number(kDigestLogN),
                     QString::number(kDigestR),
                     QString::number(kDigestP),
                     QString::fromLatin1(salt.toBase64()),
                     QString::fromLatin1(key.toBase64())}
      .join(u'$');
}

bool passcodeMatches(const QString& digest, const QString& passcode)
{
  if (!isPasscode(passcode))
    return false;
  const QStringList parts = digest.split(u'$');
  // Parameters are compared as text, so "015" is refused although it equals 15. Base64 has no '$',
  // so a digest made here splits into exactly six parts.
  if (parts.size() != 6 || parts[0] != kDigestScheme || parts[1] != QString::number(kDigestLogN) ||
      parts[2] != QString::number(kDigestR) || parts[3] != QString::number(kDigestP))
    return false;
  const auto decode = [](const QString& text) {
    const QByteArray::FromBase64Result result =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Bad base64 becomes an empty array, which the length check then rejects.
    return result ? *result : QByteArray();
  };
  const QByteArray salt = decode(parts[4]);
  const QByteArray stored = decode(parts[5]);
  if (salt.size() != kDigestSaltBytes || stored.size() != kDigestKeyBytes)
    return false;
  const QByteArray key = scryptKey(asciiDigits(passcode).toLatin1(), salt, kDigestLogN, kDigestR,
                                   kDigestP, kDigestKeyBytes);
  // An empty key from a failed derivation stops here; the comparison below needs both buffers to
  // be equally long.
  if (key.size() != stored.size())
    return false;
  return CRYPTO_memcmp(key.constData(), stored.constData(), size_t(key.size())) == 0;
}

QCoro::Task<bool> checkPasscode(SecureStore store, QString passcode)
{
  const std::optional<QString> digest = co_await store.read(kScreenLockKey);
  if (!digest)
    co_return false;
  // The worker gets its own copies of both strings, not references into this coroutine.
  QFuture<bool> checking = QtConcurrent::run([digest = *digest, passcode = std::move(passcode)] {
    return passcodeMatches(digest, passcode);
  });
  co_return co_await checking;
}

} // namespace quorel
