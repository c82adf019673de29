#pragma once

// The explore feed: the posts the explore grid and the full-screen viewer page through, loaded
// one page at a time by exclusion (each request sends back every post held, so the server
// leaves those out), and the report of the posts the user looked at.
//
//   ExploreNotifier& feed = scope.read(exploreProvider);   // the window's feed; loads at once
//   connect(&feed, &ExploreNotifier::stateChanged, grid, &Grid::reload);
//   feed.more();                                            // near the end of the grid
//   feed.shown(*post);                                      // the viewer settled on a post
//
// In the classic mode (the server's explore_classic) the window's feed asks POST /explore/feed
// for 12 posts; otherwise, and for every feed with a lead post, POST /explore/for-you for 15
// short videos ("communities" only for a community's lead post). A page that only repeats
// posts held adds nothing and does not end the feed; an empty page ends it until refresh().
//
// Seen posts are reported once in the notifier's life: a batch goes 3 s after its first post
// (POST /explore/seen, in the order shown); a failed batch is not sent again.
//
// The window's instance outlives accounts and the server's switch: a change of the classic
// flag starts the list over from its first page and keeps what was seen and waiting to be
// reported; another account (or server, or a sign-out) also forgets both, so no post goes to
// another account's server. A viewer opened on one post makes its own notifier with that
// lead post and owns it: posts still waiting when it goes are not reported.

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QSharedPointer>
#include <QString>

#include <memory>
#include <optional>

namespace quorel {

class ClockTimer;
class ExploreApi;
class ExploreClassic;
class Post;
struct PostRef;

/// What the explore feed holds; replaced, never changed in place.
struct ExploreState
{
  /// In display order: pages are appended, a lead post stands first.
  QList<QSharedPointer<Post>> posts;
  /// A page request is in flight.
  bool loading = false;
  /// The last page came back empty: no page is asked for until refresh().
  bool done = false;
  /// The last page request failed.
  bool failed = false;

  /// The fields copy() replaces; those not given are kept.
  struct Changes
  {
    std::optional<QList<QSharedPointer<Post>>> posts = std::nullopt;
    std::optional<bool> loading = std::nullopt;
    std::optional<bool> done = std::nullopt;
    std::optional<bool> failed = std::nullopt;
  };
  ExploreState copy(const Changes& changes) const;
};

class ExploreNotifier : public QObject
{
  Q_OBJECT
public:
  /// How long a seen batch gathers posts after its first.
  static constexpr int reportMs = 3'000;
  /// Posts a page of the classic feed asks for.
  static constexpr int feedLimit = 12;
  /// Short videos a page asks for.
  static constexpr int videoLimit = 15;

  /// A post's identity in the feed: its room and seq.
  using Key = QPair<qint64, qint64>;

  /// A feed of `scope`'s account; with `lead`, that post first and short videos after it. It
  /// loads its first page on the next turn.
  explicit ExploreNotifier(Scope& scope, QSharedPointer<Post> lead = {}, QObject* parent = nullptr);
  ~ExploreNotifier() override;

  const ExploreState& state() const { return state_; }
  const QSharedPointer<Post>& leadPost() const { return lead_; }
  /// The server's classic switch as of the last start.
  bool classic() const { return classic_; }
  /// Posts shown and not reported yet.
  qsizetype pending() const { return pending_.size(); }

  /// Loads the next page; nothing while signed out, while a page loads or after the end.
  QCoro::Task<> more();
  /// Sends the waiting seen batch, empties the list (a lead post too) and loads the first page.
  QCoro::Task<> refresh();
  /// The viewer showed `post`: reported once, in the next batch.
  void shown(const Post& post);
  /// Puts `post` in front of the list (no duplicate check: callers look it up first).
  const ExploreState& lead(QSharedPointer<Post> post);
  /// A post of the list was changed in place: every watcher draws again.
  const ExploreState& changed();
  /// Follows the post's home room; every post of that room is marked followed.
  QCoro::Task<> follow(QSharedPointer<Post> post);

  /// `state` with `page` merged: each post appended unless a post with its key was held
  /// before (`known`, the keys of `state`'s posts, grows with the posts appended); done exactly
  /// when the page is empty. The posts held are neither scanned nor copied when `state` is
  /// handed over.
  static ExploreState merged(ExploreState state, QSet<Key>& known,
                             const QList<QSharedPointer<Post>>& page);

signals:
  void stateChanged();

private:
  /// Starts over: the state of the lead post alone, the first page on the next turn; with
  /// `newAccount` what was seen and waiting is forgotten too.
  void restart(bool newAccount);
  void followClassic();
  void setState(ExploreState state);
  bool signedIn() const;
  ExploreApi& api() const;
  /// Sends the waiting batch (run by the timer and by refresh()).
  QCoro::Task<> report();

  Scope& scope_;
  const QSharedPointer<Post> lead_;
  ExploreState state_;
  QSet<Key> known_;
  bool classic_ = false;
  QPointer<ExploreClassic> classicSource_;
  QSet<QString> seen_;
  QList<PostRef> pending_;
  std::unique_ptr<ClockTimer> timer_;
  /// Pages asked for since the last start; going cancels them.
  std::unique_ptr<QObject> pages_;
  /// Seen reports and follows of this account.
  std::unique_ptr<QObject> accountRequests_;
  quint64 generation_ = 0;
  quint64 accountGeneration_ = 0;
};

/// The window's explore feed, without a lead post; it outlives accounts and the classic switch.
extern const Provider<ExploreNotifier> exploreProvider;

} // namespace quorel
