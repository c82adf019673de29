#pragma once

// ExploreSeen: how far the user has looked at the posts of each followed explore room, as the
// highest sequence number seen per room. A room without an entry has seen nothing (-1 when
// compared). Marks only move forward.
//
//   ExploreSeen& seen = scope.read(exploreSeenProvider);
//   seen.see(room, lastSeq + 1);       // the user's own post is never news
//   seen.seeAll(newsRooms);            // each up to its last_seq
//   connect(&seen, &ExploreSeen::changed, ...);   // seen.state()
//
// The marks are the signed-in account's: they are stored under the account's own key of
// "explore_seen" (accountPrefKey) as one JSON object, room ids in decimal to sequence numbers
// ({"1042":57,"88":3}). When the account changes (or signs out) the marks are emptied and then
// read from the new account's key. Each save first takes in the marks stored under the key now
// (the higher of the two per room), so that two windows of one account never drop each other's
// marks. A stored text that is not that object, or has one member that is not a decimal room id
// with an integer, reads as no marks at all. A failing store is ignored: the marks in memory
// stay for the run.

#include "base/scope.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace quorel {

namespace db {
struct Room;
}
class SessionNotifier;
struct SharedPrefs;

class ExploreSeen : public QObject
{
  Q_OBJECT
public:
  using Map = QHash<qint64, qint64>;
  static inline const QString kKey = QStringLiteral("explore_seen");

  /// Marks of the account `session` is signed in to, stored in `prefs` (kept in memory only
  /// without a store).
  ExploreSeen(SharedPrefs* prefs, SessionNotifier& session, QObject* parent = nullptr);

  const Map& state() const { return map_; }
  /// The room's mark, -1 when it has none.
  qint64 seenOf(qint64 room) const { return map_.value(room, -1); }
  /// The store key the marks belong to; empty while signed out.
  const QString& storeKey() const { return storeKey_; }

  /// Marks `room` seen up to `seq` when its mark is lower, and saves; otherwise nothing.
  void see(qint64 room, qint64 seq);
  /// Marks every room seen up to its last_seq where its mark is lower; saves once when any
  /// moved.
  void seeAll(const QList<db::Room>& rooms);

  /// The marks of a stored text; none for a missing or broken one.
  static Map read(const std::optional<QString>& text);
  /// The stored text of `map`: compact JSON.
  static QString write(const Map& map);
  /// The store key of the account `session` is signed in to; empty while signed out.
  static QString storeKeyOf(const SessionNotifier& session);

signals:
  /// The marks changed (a save, or another account's marks were read).
  void changed();

private:
  void followAccount();
  void save(Map next);

  SharedPrefs* prefs_;
  SessionNotifier& session_;
  QString storeKey_;
  Map map_;
};

/// One per window; it follows the window's account.
extern const Provider<ExploreSeen> exploreSeenProvider;

} // namespace quorel
