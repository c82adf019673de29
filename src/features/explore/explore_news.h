#pragma once

// ExploreNews: the followed explore rooms with posts the user has not looked at yet, newest
// last message first. The Explore tab shows their number as its badge and marks them seen while
// it is in front; the stories strip lists them.
//
//   ExploreNews& news = scope.read(exploreNewsProvider);
//   connect(&news, &ExploreNews::changed, ...);    // news.rooms(), news.count()
//
// The rooms are those of the account's cache kept out of the chats list (feed-only) that are
// another person's personal channel or a community. A room followed just now has no mark yet:
// on the next turn of the event loop it is marked seen up to its current last_seq, so only the
// posts after that count. A room is news while its mark is below its last_seq and it has
// unread posts. The list follows the session, the cached rooms and the marks; it is empty while
// signed out, and the rooms of one account are never held against another account's marks.

#include "base/scope.h"
#include "store/records.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace quorel {

namespace db {
class WatchBase;
}
class AccountSlot;
class ExploreSeen;
class SessionNotifier;

class ExploreNews : public QObject
{
  Q_OBJECT
public:
  ExploreNews(Scope& scope, SessionNotifier& session, ExploreSeen& seen, AccountSlot& slot,
              QObject* parent = nullptr);
  ~ExploreNews() override;

  /// The news rooms, newest last message first (a room without one counts as the oldest).
  const QList<db::Room>& rooms() const { return news_; }
  qsizetype count() const { return news_.size(); }

  /// What the rule makes of `rooms` for the user `me` with the marks `seen`: the news and the
  /// followed rooms that have no mark yet.
  struct Split
  {
    QList<db::Room> news;
    QList<db::Room> unmarked;
  };
  static Split split(const QList<db::Room>& rooms, qint64 me, const QHash<qint64, qint64>& seen);

signals:
  /// The news rooms changed.
  void changed();

private:
  /// Takes the rooms of the account's cache (again) when the account changed.
  void follow();
  void followLater();
  void onSession();
  /// The rooms held belong to the account signed in now, and so do the marks.
  bool current() const;
  void recompute();
  void markNewRooms();

  Scope& scope_;
  SessionNotifier& session_;
  ExploreSeen& seen_;
  /// The repository key of the account whose rooms are held; empty for none.
  QString roomsKey_;
  QList<db::Room> rooms_;
  QPointer<db::WatchBase> watch_;
  std::unique_ptr<QObject> subscription_;
  QList<db::Room> news_;
  bool followQueued_ = false;
  bool markQueued_ = false;
};

/// One per window.
extern const Provider<ExploreNews> exploreNewsProvider;

} // namespace quorel
