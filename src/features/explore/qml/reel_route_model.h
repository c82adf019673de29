#pragma once

// The page behind a short-video address ("/reels/<code>", "/reels/<room>/<seq>"): the explore
// viewer over the window's explore feed at that post, which is asked from the server (GET
// /explore/posts/<room>/<seq>) and put first when the feed does not hold it. While the user
// pages, the address follows the post on screen without new history entries (Router::go: the
// trail counts a run of short-video addresses as one entry).
//
//   ReelRouteModel { id: reel; roomId: page.roomId; seq: page.seq }
//   Loader { active: reel.phase === "viewer" ... }   // keyed by reel.generation
//   ExploreViewer { index: reel.index; onPage: post => reel.shown(post) }
//
// A target whose room is unknown (0) or whose seq is not above 0 fails at once, without a
// request. A reply for a target the page no longer shows is dropped.

#include "base/screen_model.h"

#include <QPair>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorel {

class ReelRouteModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The address's code, as the router read it (kept for the record; the room and seq decide).
  Q_PROPERTY(QVariant code READ code WRITE setCode NOTIFY targetChanged)
  Q_PROPERTY(QVariant roomId READ roomId WRITE setRoomId NOTIFY targetChanged)
  Q_PROPERTY(QVariant seq READ seq WRITE setSeq NOTIFY targetChanged)
  /// "loading" until the post is found, "failed", or "viewer".
  Q_PROPERTY(QString phase READ phase NOTIFY changed)
  /// The post's page in the feed once found.
  Q_PROPERTY(int index READ index NOTIFY changed)
  /// Counts the opens: each builds a fresh viewer at its index.
  Q_PROPERTY(int generation READ generation NOTIFY changed)
  Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
  Q_PROPERTY(QString shortVideosText READ shortVideosText NOTIFY changed)

public:
  /// A post's room and seq.
  using Target = QPair<qint64, qint64>;

  explicit ReelRouteModel(QObject* parent = nullptr);
  ~ReelRouteModel() override;

  void attach(Scope& scope) override;

  QVariant code() const { return code_; }
  void setCode(const QVariant& code);
  QVariant roomId() const { return roomId_; }
  void setRoomId(const QVariant& roomId);
  QVariant seq() const { return seq_; }
  void setSeq(const QVariant& seq);

  QString phase() const;
  int index() const { return index_; }
  int generation() const { return generation_; }
  bool failed() const { return failed_; }
  QString emptyText() const;
  QString shortVideosText() const;
  /// The post on screen.
  std::optional<Target> shownTarget() const { return shown_; }

  /// The viewer settled on `post` (half a second ago): the address follows it.
  Q_INVOKABLE void shown(const QVariant& post);
  /// The way out of a failed page: the short-video grid.
  Q_INVOKABLE void openShortVideos();

signals:
  void targetChanged();

private:
  /// The room and seq the page shows; none when either is not above 0.
  std::optional<Target> target() const;
  void retarget();
  void open();
  void opened(int index);

  QVariant code_;
  QVariant roomId_;
  QVariant seq_;
  /// The target of the last open (none before the first).
  std::optional<std::optional<Target>> openedTarget_;
  std::optional<Target> shown_;
  int index_ = -1;
  bool failed_ = false;
  int generation_ = 0;
  bool scheduled_ = false;
};

} // namespace quorel
