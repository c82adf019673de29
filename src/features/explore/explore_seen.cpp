/*
 * Holds one account's seen marks in memory and mirrors them to that account's preference key.
 * see() and seeAll() build a changed copy of the map and hand it to save(), which merges in the
 * stored marks, replaces the map, emits changed() and then writes. followAccount() swaps key and
 * map together, so marks are not saved under another account's key.
 */
#include "features/explore/explore_seen.h"

#include "account/account_prefs.h"
#include "account/session_notifier.h"
#include "base/prefs_store.h"
#include "net/json_read.h"
#include "net/pids/pids.h"
#include "store/records.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace quorel {

ExploreSeen::ExploreSeen(SharedPrefs* prefs, SessionNotifier& session, QObject* parent)
    : QObject(parent)
    , prefs_(prefs)
    , session_(session)
{
  connect(&session_, &SessionNotifier::changed, this, &ExploreSeen::followAccount);
  // The first load emits nothing, since no listener can be connected during construction.
  storeKey_ = storeKeyOf(session_);
  if (!storeKey_.isEmpty() && prefs_ && prefs_->store)
    map_ = read((*prefs_)->getString(storeKey_));
}

QString ExploreSeen::storeKeyOf(const SessionNotifier& session)
{
  const std::optional<Session>& s = session.session();
  return s ? accountPrefKey(kKey, *s) : QString();
}

void ExploreSeen::followAccount()
{
  const QString key = storeKeyOf(session_);
  // The session can report a change that leaves the account the same; the marks then stay and
  // listeners are not woken.
  if (key == storeKey_)
    return;
  // Another account's marks, or none: the room ids of one server mean nothing on another.
  storeKey_ = key;
  // Needed apart from the read below, which is skipped when signed out or without a store and
  // would leave the old marks in place.
  map_.clear();
  if (!storeKey_.isEmpty() && prefs_ && prefs_->store)
    map_ = read((*prefs_)->getString(storeKey_));
  emit changed();
}

void ExploreSeen::see(qint64 room, qint64 seq)
{
  if (seenOf(room) >= seq)
    return;
  Map next = map_;
  next.insert(room, seq);
  save(std::move(next));
}

void ExploreSeen::seeAll(const QList<db::Room>& rooms)
{
  Map next = map_;
  bool moved = false;
  for (const db::Room& room : rooms) {
    // Compares with the copy, so a room listed twice ends at its higher last_seq. The default of
    // -1 lets a last_seq of 0 count as unseen.
    if (next.value(room.id, -1) < room.lastSeq) {
      next.insert(room.id, room.lastSeq);
      moved = true;
    }
  }
  if (moved)
    save(std::move(next));
}

void ExploreSeen::save(Map next)
{
  const bool stored = !storeKey_.isEmpty() && prefs_ && prefs_->store;
  if (stored) {
    // Another window of this account may have marked rooms since this one read them.
    const Map now = read((*prefs_)->getString(storeKey_));
    // With 5:10 in next and 5:12, 8:3 stored, the result is 5:12, 8:3.
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
      if (next.value(it.key(), -1) < it.value())
        next.insert(it.key(), it.value());
    }
  }
  map_ = std::move(next);
  emit changed();
  if (stored)
    (*prefs_)->set(storeKey_, write(map_)); // a failed write keeps the marks for this run
}

ExploreSeen::Map ExploreSeen::read(const std::optional<QString>& text)
{
  if (!text)
    return {};
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject())
    return {};
  const QJsonObject object = document.object();
  Map map;
  map.reserve(object.size());
  for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
    const std::optional<qint64> room = Pids::parseInteger(it.key());
    // JSON object keys are text, so the room id is parsed from the key and the mark is read from
    // the value.
    const std::optional<qint64> seq = json::exactInteger(it.value());
    // One bad member spoils the whole map.
    if (!room || !seq)
      return {};
    map.insert(*room, *seq);
  }
  return map;
}

QString ExploreSeen::write(const Map& map)
{
  QJsonObject object;
  for (auto it = map.cbegin(); it != map.cend(); ++it)
    object.insert(QString::number(it.key()), it.value());
  return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

const Provider<ExploreSeen> exploreSeenProvider{
    [](Scope& scope) {
      SharedPrefs* prefs =
          scope.has(sharedPrefsProvider) ? &scope.read(sharedPrefsProvider) : nullptr;
      return std::make_unique<ExploreSeen>(prefs, scope.read(sessionProvider));
    },
    "exploreSeen"};

} // namespace quorel
