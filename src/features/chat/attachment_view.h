#pragma once

// What a message's attachments look like: which view draws one attachment (a picture, a
// video, a voice card or a file card) with the values that view needs, the box of a single
// picture or video, and the grid of an album. Every value is decided here; the views only lay
// them out.
//
//   AttachmentPlace at{.roomId = 7, .seq = 12, .authorName = u"Sara"_s};
//   AttachmentChoice c = chooseAttachmentView(attachment, at, absolute, s, &previews);
//   c.kind            // "image": c.url, c.width x c.height (325 wide), c.opens
//   albumRows(7)      // {2, 2, 3}
//   AlbumLayout g = albumLayout(items);   // the tiles' cells, 325 wide, 2-pixel gaps
//
// Every key of an attachment may be missing or of another type: a missing or mistyped value
// counts as absent, and absent sizes take the defaults of their view.

#include "audio/track.h"

#include <QList>
#include <QMetaType>
#include <QPointF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace quorel {

class PreviewCache;
class S;

namespace chat {

/// Pictures, videos, albums and file cards are all this wide.
inline constexpr double kMediaWidth = 325;
/// A single picture or video is at most this high (cropped beyond).
inline constexpr double kMediaMaxHeight = 420;
/// Between the tiles of an album and between its rows.
inline constexpr double kAlbumGap = 2;

/// Where an attachment is shown: the message's room and seq (absent outside a room, e.g. in a
/// feed post) and its author.
struct AttachmentPlace
{
  std::optional<qint64> roomId = {};
  std::optional<qint64> seq = {};
  QString authorName = {};
  bool ownColours = false;
};

/// The view of one attachment and what it shows.
class AttachmentChoice
{
  Q_GADGET
  Q_PROPERTY(QString kind MEMBER kind CONSTANT)
  Q_PROPERTY(QString url MEMBER url CONSTANT)
  Q_PROPERTY(QString mime MEMBER mime CONSTANT)
  Q_PROPERTY(QString name MEMBER name CONSTANT)
  Q_PROPERTY(bool opens MEMBER opens CONSTANT)
  Q_PROPERTY(double width MEMBER width CONSTANT)
  Q_PROPERTY(double height MEMBER height CONSTANT)
  Q_PROPERTY(QString preview MEMBER preview CONSTANT)
  Q_PROPERTY(QString durationText MEMBER durationText CONSTANT)
  Q_PROPERTY(bool voice MEMBER voice CONSTANT)
  Q_PROPERTY(QVariantMap track MEMBER track CONSTANT)
  Q_PROPERTY(QString cardName MEMBER cardName CONSTANT)
  Q_PROPERTY(bool queued MEMBER queued CONSTANT)
  Q_PROPERTY(QString downloadKey MEMBER downloadKey CONSTANT)
  Q_PROPERTY(double size MEMBER size CONSTANT)
  Q_PROPERTY(QVariantMap attachment MEMBER attachment CONSTANT)

public:
  /// "image", "video", "audio" or "file".
  QString kind;
  /// The attachment's address made absolute ("" while signed out or without one).
  QString url;
  /// The MIME type, "" when missing.
  QString mime;
  /// The file name, "" when missing.
  QString name;
  /// A picture or video opens the media viewer when tapped (only inside a room).
  bool opens = false;
  /// The box of a picture or video (0 for the other kinds).
  double width = 0;
  double height = 0;
  /// The inline preview when it decodes, else "" (a picture's placeholder, a video's poster).
  QString preview;
  /// A video's length as the badge shows it; "" when unknown.
  QString durationText;

  /// An audio attachment whose name begins "voice-".
  bool voice = false;
  /// The voice card's track in its JSON form (the values the chat's audio run gives it).
  QVariantMap track;
  /// The file name the voice card shows ("" for voice notes).
  QString cardName;
  /// The voice card gets the audio run around its message (room and seq both known).
  bool queued = false;

  /// A file card's download key: the attachment id as text, else the absolute address.
  QString downloadKey;
  double size = 0;

  /// The attachment map as given (for the media viewer's item).
  QVariantMap attachment;

  bool operator==(const AttachmentChoice&) const = default;
};

/// Makes a server-relative address absolute; null while signed out (addresses stay empty).
using AbsoluteAddress = std::function<QString(const QString&)>;

/// The view of `attachment` placed at `at`: a picture (isImageMime), a video (inside a room
/// only), a voice card (isAudioMime) or a file card for anything else. `previews` decodes the
/// inline preview; without one no preview counts as usable.
AttachmentChoice chooseAttachmentView(const QVariantMap& attachment, const AttachmentPlace& at,
                                      const AbsoluteAddress& absolute, const S& s,
                                      PreviewCache* previews);

/// The track of an audio attachment, as the chat's audio run builds it.
Track attachmentTrack(const QVariantMap& attachment, const AttachmentPlace& at, const QString& url,
                      const S& s);

/// A box `kMediaWidth` wide for the width-to-height `ratio`: as high as the ratio asks, at
/// most kMediaMaxHeight.
double mediaBoxHeight(double ratio);
/// A single picture's ratio: width / height with 325 and 240 for absent sizes, within
/// 0.5 … 2.2.
double pictureRatio(const QVariantMap& attachment);
/// A single video's ratio: as a picture's, with 16 and 9 for absent sizes.
double videoRatio(const QVariantMap& attachment);

/// The tile counts of an album's rows, top to bottom, for `count` items (none for 0).
QList<int> albumRows(int count);
/// An album tile's ratio: width / height when both are positive numbers, else 1; within
/// 0.6 … 1.8.
double albumRatio(const QVariantMap& item);

/// One tile of an album: its item's index and its cell in the album's box.
struct AlbumTile
{
  int index = 0;
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  bool operator==(const AlbumTile&) const = default;
};

struct AlbumLayout
{
  QList<AlbumTile> tiles;
  /// Each row's height, top to bottom.
  QList<double> rowHeights;
  double width = kMediaWidth;
  double height = 0;
};

/// The album grid of `items`, in message order, row after row: a row of k items whose ratios
/// sum to R is (325 - 2(k-1)) / R high, within 90 … 230 for one item and 90 … 260 otherwise;
/// its tiles share the width by their ratio x 1000 rounded, 2 pixels apart. Tile x runs left
/// to right; a right-to-left view mirrors it.
AlbumLayout albumLayout(const QVariantList& items);

/// The index of the tile under `point` (in the album's box; a right-to-left view, `mirrored`,
/// has its rows mirrored), or -1 between tiles and outside them.
int albumTileAt(const AlbumLayout& layout, QPointF point, bool mirrored);

/// The album's tiles as QML reads them: {index, x, y, width, height, item, video, preview,
/// durationText}. `previews` decodes the previews (none usable without one).
QVariantList albumTiles(const AlbumLayout& layout, const QVariantList& items,
                        const AbsoluteAddress& absolute, const S& s, PreviewCache* previews);

/// The inline preview under `key` of an attachment when it decodes, else "".
QString usablePreview(const QVariantMap& attachment, PreviewCache* previews,
                      const QString& key = QStringLiteral("preview"));

/// What the card of a story answer shows, read from the meta's `story` map.
struct StoryRef
{
  /// The still when it decodes, else "" (a tinted block stands in).
  QString thumb;
  bool video = false;
  /// The trimmed caption; "" shows the title alone.
  QString caption;
  bool operator==(const StoryRef&) const = default;
};
StoryRef storyRefOf(const QVariantMap& story, PreviewCache* previews);

} // namespace chat
} // namespace quorel

Q_DECLARE_METATYPE(quorel::chat::AttachmentChoice)
