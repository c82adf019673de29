#pragma once

// PostSeenReports: tells the server which posts of the timelines the user was shown, each post
// once for the signed-in account in this window. The posts seen within 3 s of the first go in
// one request (POST /explore/seen through ExploreApi::seen); a post seen while a batch is on
// its way goes in the next one. A failed batch is not sent again, and its posts count as
// reported.
//
//   scope.read(postSeenReportsProvider).seen(*row.post);   // a card showed its first frame
//
// The reports belong to the account: another account, or signing out, makes a new object, and
// a batch still waiting goes with the old one unsent (a batch on its way is cancelled). Signed
// out nothing is reported.

#include "base/scope.h"
#include "chat/api/explore_api.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>

namespace quorel {

class Clock;
class ClockTimer;
class Post;

class PostSeenReports : public QObject
{
  Q_OBJECT
public:
  /// How long a batch gathers posts after its first.
  static constexpr int batchMs = 3'000;

  /// Reports for the signed-in account of `scope` (through its ExploreApi); with `signedIn`
  /// false nothing is reported.
  PostSeenReports(Scope& scope, bool signedIn, Clock& clock, QObject* parent = nullptr);
  ~PostSeenReports() override;

  /// The post was shown: queued unless it was reported (or queued) before.
  void seen(const Post& post);
  /// Posts waiting for the next batch.
  qsizetype queued() const { return queue_.size(); }

private:
  void flush();

  Scope& scope_;
  bool signedIn_;
  /// The keys of every post reported or queued so far.
  QSet<QString> keys_;
  QList<PostRef> queue_;
  std::unique_ptr<ClockTimer> timer_;
};

/// The window's seen reports, made anew with each account.
extern const Provider<PostSeenReports> postSeenReportsProvider;

} // namespace quorel
