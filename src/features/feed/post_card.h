#pragma once

// What a post card shows, as pure rules (tested as tables): the media row's layout and its
// Previous and Next, what each media cell draws, which extras follow the text, the reply line,
// the fold of a held or reported post and where a quoted post's tap leads.
//
//   const MediaRowLayout row = mediaRow({1.5, 1.5}, 500);      // height 250, widths 248, 248
//   const double next = mediaRowNext(row.widths, 500, offset); // a whole cell on, at most E
//   const MediaCell cell = mediaCell(attachment, kept.size(), absolute);  // "m", the cover...
//
// Sizes are in logical pixels. Values of the wrong type never fail: they give the fallbacks.

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace quorel {

class Post;
class S;

// ---- media ----

/// The gap between two cells of a row.
inline constexpr double kMediaGap = 4;

/// Several media cells side by side: the row's height and one width per cell.
struct MediaRowLayout
{
  double height = 0;
  QList<double> widths;

  bool operator==(const MediaRowLayout&) const = default;
};

/// The attachments a post's media shows: those whose "mime" begins with "image/" or "video/".
QList<QJsonObject> postMedia(const QList<QJsonObject>& attachments);

/// width / height when both are numbers above 0; otherwise 4/3 for a lone cell and 1 for one
/// of several.
double mediaRatio(const QJsonObject& attachment, bool lone);

/// A lone cell in `width`: min(width / clamp(ratio, 0.8, 1.9), 440) high.
double loneMediaHeight(double ratio, double width);

/// The row of `ratios` (each clamped to [0.6, 1.6]) in `width`: two cells fill the width at a
/// height between half the width and 440; three or more stand between min(0.42 W, 320) and
/// min(0.62 W, 320) high, and scroll (each cell at most 0.66 W wide) when they do not fit.
MediaRowLayout mediaRow(const QList<double>& ratios, double width);

/// How far the row of `widths` scrolls in `width`: the cells and their gaps past the width, or 0.
double mediaRowEnd(const QList<double>& widths, double width);

/// Where each cell starts on the row, and where the row ends: 0, then the widths so far and
/// their gaps (n + 1 offsets for n cells).
QList<double> mediaCellStarts(const QList<double>& widths);

/// "Previous" shows while the row is scrolled more than 1 px; "Next" while it can go on by
/// more than 1 px.
bool mediaRowHasPrevious(double offset);
bool mediaRowHasNext(double offset, double end);

/// Next: the first cell start past offset + 1, or the end; Previous: the last cell start
/// before offset − 1, or 0. Both within [0, end].
double mediaRowNext(const QList<double>& widths, double width, double offset);
double mediaRowPrevious(const QList<double>& widths, double width, double offset);

/// What one media cell draws over the empty-picture background.
struct MediaCell
{
  bool video = false;
  /// The sized picture (sizedFileUrl of the absolute address), or "".
  QString picture;
  /// Its size letter: "l" for a post's lone image, else "m"; "" without a picture.
  QString sizeLetter;
  /// The attachment's inline preview (a data address): blurred under the picture, or the
  /// cell's picture itself for a video without a cover; "" for none.
  QString preview;
  /// A centred play badge (videos).
  bool playBadge = false;

  bool operator==(const MediaCell&) const = default;
};

/// The cell of `attachment` among `kept` media of its post; `absolute` makes a server-relative
/// address absolute.
MediaCell mediaCell(const QJsonObject& attachment, qsizetype kept,
                    const std::function<QString(const QString&)>& absolute);

// ---- the card's blocks ----

/// The extras under a post's text, in their order.
struct PostExtrasParts
{
  /// Attachments present (the media may still draw nothing: files only keep the gap).
  bool media = false;
  /// A poll post's poll.
  std::optional<qint64> poll;
  /// A place post with a readable place.
  bool place = false;
  /// The quoted post's map.
  std::optional<QJsonObject> quote;

  bool operator==(const PostExtrasParts&) const = default;
};

PostExtrasParts postExtrasParts(const Post& post);

/// The line above a reply's text.
struct ReplyLineParts
{
  QString text;
  /// A tap opens the answered post (not when it is deleted).
  bool tappable = false;
};

/// "Replying to " and the name, or "This post is no longer available" when the answered post
/// is deleted or the name is empty; none for a post that is no reply.
std::optional<ReplyLineParts> replyLineParts(const Post& post, const S& s);

/// The fold's message for a post folded away: "You reported this." after the user reported
/// it, else the held post's or held reply's; "" when the post is neither held nor reported.
QString heldFoldText(const Post& post, const S& s);

/// Where a tap on a quoted post leads.
struct QuoteTap
{
  enum class Kind
  {
    /// No room: nothing happens.
    None,
    /// The quoted post's page (its code learned first).
    Post,
    /// The quoted room's profile.
    Room,
  };
  Kind kind = Kind::None;
  qint64 roomId = 0;
  qint64 seq = 0;
  QString code;

  bool operator==(const QuoteTap&) const = default;
};

/// The post with `seq` and a non-empty `code`, else the room; nothing without an integer
/// `room_id`.
QuoteTap quoteTap(const QJsonObject& quote);

} // namespace quorel
