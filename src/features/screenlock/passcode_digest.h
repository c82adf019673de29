#pragma once

// The screen lock's passcode at rest. The passcode itself is never stored: the secure store
// keeps, under "screen_lock_hash", a scrypt key of its six ASCII digits with a salt of its own,
// written "scrypt$15$8$1$<salt>$<key>" (log2 of N, r, p, then standard base64):
//
//   co_await store.write(kScreenLockKey, passcodeDigest(u"123456"_s));
//   bool right = co_await checkPasscode(store, typed);   // the key is made on a worker thread
//
// A six-digit passcode has only a million values, so the key is made slow on purpose (N 2^15,
// r 8: about a tenth of a second and 32 MiB) and compared in constant time. Digits typed in
// Persian or Arabic-Indic form count as the same ASCII digits, so a passcode made in one
// language unlocks in the other. A digest of any other form (a bare hash, other parameters,
// junk) matches nothing.

#include "platform/secure_store.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

namespace quorel {

/// The secure-store key of the screen lock's digest.
inline constexpr auto kScreenLockKey = QLatin1StringView("screen_lock_hash");
/// The length of a passcode.
inline constexpr int kPasscodeLength = 6;

/// `text` with Persian and Arabic-Indic digits written as ASCII digits; other characters kept.
QString asciiDigits(const QString& text);

/// True when `text` (after asciiDigits) is exactly six ASCII digits.
bool isPasscode(const QString& text);

/// scrypt of `password` and `salt` with N = 2^logN, r, p; `length` bytes, or empty when OpenSSL
/// refuses the parameters.
QByteArray scryptKey(const QByteArray& password, const QByteArray& salt, int logN, int r, int p,
                     int length);

/// The stored form of `passcode` with a fresh random salt; empty when it is not a passcode or
/// no random salt could be had.
QString passcodeDigest(const QString& passcode);

/// True when `digest` is a stored form made from `passcode`. Slow (see above): call it off the
/// UI thread.
bool passcodeMatches(const QString& digest, const QString& passcode);

/// Reads the stored digest and checks `passcode` against it on a worker thread. False when
/// nothing is stored, the store cannot be read, or the passcode is not the one stored.
QCoro::Task<bool> checkPasscode(SecureStore store, QString passcode);

} // namespace quorel
