// Preferences files: whatever lies in the file (another process, an older version, damage) is
// read when the store is opened or reloaded, every key read as every type, and a write goes
// back to the file.

#include "base/prefs_store.h"
#include "fuzz_support.h"

#include <QFile>

#include <cstdlib>

using namespace quorel;
using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QString path = fuzz::scratchDir() + u"/preferences.json"_s;
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
      std::abort();
  }
  static const std::shared_ptr<PrefsStore> store = PrefsStore::open(path);
  store->reload();
  for (const QString& key : store->keys()) {
    (void)store->value(key);
    (void)store->getBool(key);
    (void)store->getInt(key);
    (void)store->getDouble(key);
    (void)store->getString(key);
  }
  store->set(u"fuzz"_s, true);
  if (store->getBool(u"fuzz"_s) != true)
    std::abort();
  return 0;
}
