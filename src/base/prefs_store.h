#pragma once

// The key-value preferences store: one JSON file per installation, shared by every window of
// the process and by every process of the user.
//
// One PrefsStore instance exists per file and process (`open` hands out the same one); every
// window's `sharedPrefsProvider` member refers to it. Values are read from memory (loaded when
// the store is opened). A write changes memory at once and then writes the file atomically:
// under a lock file it reads what is on disk, applies only the keys of this write and replaces
// the file through QSaveFile, so a key another window or process wrote is never dropped. A
// failed write is logged; the in-memory value stays and the old value returns at next start.
//
// Stored types: booleans, integers, reals and texts (JSON types); a typed read of a key holding
// another type answers nothing, as a missing key does.

#include "base/scope.h"

#include <QJsonValue>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quorel {

class PrefsStore
{
public:
  /// The process's store for `path` (a JSON file; created at the first write).
  static std::shared_ptr<PrefsStore> open(const QString& path);
  /// The installation's preferences file in the user's configuration folder.
  static QString defaultPath();

  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  QString path() const;

  bool contains(const QString& key) const;
  QJsonValue value(const QString& key) const;
  std::optional<bool> getBool(const QString& key) const;
  std::optional<qint64> getInt(const QString& key) const;
  std::optional<double> getDouble(const QString& key) const;
  std::optional<QString> getString(const QString& key) const;
  QStringList keys() const;

  /// One key to write: a value, or an undefined QJsonValue to remove the key.
  using Entry = std::pair<QString, QJsonValue>;

  /// Writes the entries together (one file write). Returns false when the file could not be
  /// written; memory holds the new values either way.
  bool write(const std::vector<Entry>& entries);
  bool set(const QString& key, const QJsonValue& value) { return write({{key, value}}); }
  bool remove(const QString& key) { return write({{key, QJsonValue(QJsonValue::Undefined)}}); }

  /// Reads the file again (keys written by other processes since it was opened).
  void reload();

private:
  struct Impl;
  explicit PrefsStore(const QString& path);
  std::unique_ptr<Impl> d;
};

/// The window's handle on the opened store. The entry point fills it before the first read:
///
///   scope.override(sharedPrefsProvider,
///                  std::make_unique<SharedPrefs>(PrefsStore::open(PrefsStore::defaultPath())));
///
/// Reading it without that fails (ScopeError).
struct SharedPrefs
{
  explicit SharedPrefs(std::shared_ptr<PrefsStore> store)
      : store(std::move(store))
  {}
  std::shared_ptr<PrefsStore> store;
  PrefsStore* operator->() const { return store.get(); }
  PrefsStore& operator*() const { return *store; }
};

extern const Provider<SharedPrefs> sharedPrefsProvider;

} // namespace quorel
