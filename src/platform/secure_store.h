#pragma once

// SecureStore: secrets of the installation (the stored session, the screen-lock hash) in the
// platform's credential store: the Secret Service (gnome-keyring, KWallet) on Linux, the
// keychain on macOS. Every item is a password of one fixed service name, keyed by text.
//
//   SecureStore& store = scope.read(secureStoreProvider);
//   co_await store.write(u"session"_s, json);        // throws SecureStoreError on failure
//   std::optional<QString> json = co_await store.read(u"session"_s);
//
// Earlier versions kept a clear copy of an item in the preferences under "secret_" + key.
// A read falls back to that copy when the credential store has nothing (or fails) and moves
// it into the credential store when it can; every write and delete removes it. Nothing is
// ever written to the preferences or any other file in the clear: when the credential store
// cannot take a value, write() says so and the value is kept nowhere.
//
// The items live in a CredentialBackend: the platform's credential store (keychainBackend()),
// or a stand-in of a test that can play a locked or missing store.
//
// The object holds no state besides its service name and backend; calls may outlive it.

#include "base/prefs_store.h"
#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace quorel {

/// The credential store failed (no Secret Service, access denied, ...). what() says why; it
/// never holds the secret.
class SecureStoreError : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

/// Where the items are kept. Every call answers once; none throws.
class CredentialBackend
{
public:
  enum class Status
  {
    Ok,
    NotFound, // the store answered: no such item
    Failed,   // the store could not be asked or refused (locked, missing, access denied)
  };
  struct Outcome
  {
    Status status = Status::Ok;
    QString text;  // the item's value (read)
    QString error; // why it failed, never the secret
  };

  virtual ~CredentialBackend() = default;
  virtual QCoro::Task<Outcome> read(QString service, QString key) = 0;
  virtual QCoro::Task<Outcome> write(QString service, QString key, QString value) = 0;
  virtual QCoro::Task<Outcome> remove(QString service, QString key) = 0;
};

/// The platform's credential store through QtKeychain (one shared object).
std::shared_ptr<CredentialBackend> keychainBackend();

class SecureStore
{
public:
  /// `prefs` holds earlier clear copies ("secret_" keys); may be null. `backend` null = the
  /// platform's credential store.
  explicit SecureStore(std::shared_ptr<PrefsStore> prefs, QString service = defaultService(),
                       std::shared_ptr<CredentialBackend> backend = nullptr);

  /// The service name of the installation's items.
  static QString defaultService();
  QString service() const { return service_; }

  /// The item `key`, or none. Never fails: a failing credential store reads as "no item"
  /// (after the fallback to an earlier clear copy).
  QCoro::Task<std::optional<QString>> read(const QString& key) const;
  /// Like read(), but throws SecureStoreError when the credential store could not be asked
  /// (locked, missing) and there is no clear copy: "nothing stored" and "could not look" differ.
  QCoro::Task<std::optional<QString>> readChecked(const QString& key) const;
  /// Stores `value` under `key` and removes any clear copy. Throws SecureStoreError when the
  /// credential store did not take the value.
  QCoro::Task<> write(const QString& key, const QString& value) const;
  /// Deletes the item and any clear copy. Never fails.
  QCoro::Task<> remove(const QString& key) const;

  /// The preference key of the clear copy of `key`.
  static QString clearCopyKey(const QString& key);

private:
  std::shared_ptr<PrefsStore> prefs_;
  QString service_;
  std::shared_ptr<CredentialBackend> backend_;
};

/// The window's credential store, over the window's preferences.
extern const Provider<SecureStore> secureStoreProvider;

} // namespace quorel
