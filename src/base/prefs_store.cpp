/*
 * Maps each absolute path to one in-memory JSON object and saves changes by merging them into the
 * file. The registry holds weak pointers, so a store lives just as long as its holders, and its
 * destructor clears the entry. Typed getters go through value(), which takes the store's mutex and
 * returns a copy. Two kinds of mutex are in play: one for the registry, and one in each store for
 * its values, which write() holds through its file work.
 */
#include "base/prefs_store.h"

#include "base/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>
#include <map>
#include <mutex>

namespace quorel {

namespace {

// Guards the map below. It is not recursive and ~PrefsStore takes it, so no store may be destroyed
// by a thread that holds it.
std::mutex registryMutex;
std::map<QString, std::weak_ptr<PrefsStore>>& registry()
{
  static std::map<QString, std::weak_ptr<PrefsStore>> stores;
  return stores;
}

/// The file's object, or an empty one when it is missing or unreadable.
QJsonObject readFile(const QString& path)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) {
    logFailure(u"preferences: unreadable file, starting empty: ", error.errorString());
    return {};
  }
  return document.object();
}

} // namespace

struct PrefsStore::Impl
{
  QString path;
  mutable std::mutex mutex;
  QJsonObject values;
};

std::shared_ptr<PrefsStore> PrefsStore::open(const QString& path)
{
  // The absolute form is the registry key, so a relative and an absolute spelling of one path
  // share a store.
  const QString key = QFileInfo(path).absoluteFilePath();
  std::lock_guard lock(registryMutex);
  auto& slot = registry()[key];
  if (std::shared_ptr<PrefsStore> existing = slot.lock())
    return existing;
  std::shared_ptr<PrefsStore> store(new PrefsStore(key));
  slot = store;
  return store;
}

QString PrefsStore::defaultPath()
{
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
      .filePath(QStringLiteral("preferences.json"));
}

PrefsStore::PrefsStore(const QString& path)
    : d(std::make_unique<Impl>())
{
  d->path = path;
  d->values = readFile(path);
}

PrefsStore::~PrefsStore()
{
  std::lock_guard lock(registryMutex);
  auto it = registry().find(d->path);
  // Between the last release and this lock, open() may have put a new store under the same path.
  // Its slot is then not expired and must stay.
  if (it != registry().end() && it->second.expired())
    registry().erase(it);
}

QString PrefsStore::path() const
{
  return d->path;
}

bool PrefsStore::contains(const QString& key) const
{
  std::lock_guard lock(d->mutex);
  return d->values.contains(key);
}

QJsonValue PrefsStore::value(const QString& key) const
{
  std::lock_guard lock(d->mutex);
  // A missing key gives an undefined value, which fails the type test in each typed getter.
  return d->values.value(key);
}

QStringList PrefsStore::keys() const
{
  std::lock_guard lock(d->mutex);
  return d->values.keys();
}

std::optional<bool> PrefsStore::getBool(const QString& key) const
{
  const QJsonValue v = value(key);
  return v.isBool() ? std::optional(v.toBool()) : std::nullopt;
}

std::optional<qint64> PrefsStore::getInt(const QString& key) const
{
  const QJsonValue v = value(key);
  if (!v.isDouble())
    return std::nullopt;
  const double number = v.toDouble();
  // JSON numbers arrive as doubles: 3.0 reads as 3, while 2.5 gives nothing. The bound is 2^53, up
  // to which a double holds every integer exactly.
  if (number != std::trunc(number) || std::abs(number) > 9007199254740992.0)
    return std::nullopt;
  return qint64(number);
}

std::optional<double> PrefsStore::getDouble(const QString& key) const
{
  const QJsonValue v = value(key);
  return v.isDouble() ? std::optional(v.toDouble()) : std::nullopt;
}

std::optional<QString> PrefsStore::getString(const QString& key) const
{
  const QJsonValue v = value(key);
  return v.isString() ? std::optional(v.toString()) : std::nullopt;
}

bool PrefsStore::write(const std::vector<Entry>& entries)
{
  std::lock_guard lock(d->mutex);
  // Entries apply in order, so the last one wins for a repeated key. Memory changes before any
  // file step that can return false.
  for (const auto& [key, value] : entries) {
    if (value.isUndefined())
      d->values.remove(key);
    else
      d->values.insert(key, value);
  }

  // The lock file sits beside the store file, so the folder must exist before locking.
  QDir().mkpath(QFileInfo(d->path).absolutePath());
  QLockFile fileLock(d->path + QStringLiteral(".lock"));
  fileLock.setStaleLockTime(10'000);
  if (!fileLock.tryLock(5'000)) {
    logFailure(u"preferences: store is locked: ", d->path);
    return false;
  }
  // Merge with what other windows and processes wrote since: only this write's keys change.
  QJsonObject merged = readFile(d->path);
  for (const auto& [key, value] : entries) {
    if (value.isUndefined())
      merged.remove(key);
    else
      merged.insert(key, value);
  }
  QSaveFile file(d->path);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(QJsonDocument(merged).toJson(QJsonDocument::Indented)) < 0 || !file.commit()) {
    logFailure(u"preferences: write failed: ", file.errorString());
    return false;
  }
  // Memory takes the merged object, so keys that other processes wrote become readable here too.
  d->values = merged;
  return true;
}

void PrefsStore::reload()
{
  std::lock_guard lock(d->mutex);
  d->values = readFile(d->path);
}

const Provider<SharedPrefs> sharedPrefsProvider{"sharedPrefs"};

} // namespace quorel
