#pragma once

// The comments of a post (or a channel message) in a sheet over the window: it opens at 0.6 of
// the height left for it, its handle drags it between half and full height, and it hands back
// the comment count it last knew when it closes by Escape, a tap beside it or a drag down. A
// navigation elsewhere that closes the floating routes hands back nothing: the caller keeps
// its count.
//
//   const std::optional<qint64> count = co_await showComments(scope, room, seq, post->comments());
//   if (count && *count != post->comments()) post->setComments(*count);

#include "chat/api/post_records.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>

#include <optional>

namespace quorel {

class Scope;

/// Whether a comments sheet stands at full height; a caller that follows it hands one over.
class CommentsSheetFull : public QObject
{
  Q_OBJECT
  Q_PROPERTY(bool full READ full WRITE setFull NOTIFY fullChanged)

public:
  using QObject::QObject;
  bool full() const { return full_; }
  void setFull(bool full);

signals:
  void fullChanged();

private:
  bool full_ = false;
};

struct ShowCommentsOptions
{
  /// The text field takes the focus once the first page is in, when writing is allowed.
  bool write = false;
  /// The post shown above the comments, or none.
  QSharedPointer<Post> caption;
  /// Set at every snap of the sheet, and false once it has closed.
  QPointer<CommentsSheetFull> full;
  /// The barrier's colour; the theme's sheet barrier when not valid.
  QColor barrierColor;
};

/// Opens the comments sheet of the message `seq` of `roomId` on the window's root navigator;
/// completes with the count when the sheet closes, none when a navigation removed it.
QCoro::Task<std::optional<qint64>> showComments(Scope& scope, qint64 roomId, qint64 seq,
                                                qint64 count, ShowCommentsOptions options = {});

} // namespace quorel
