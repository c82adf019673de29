#pragma once

// The media viewer's rules, apart from any view: which items a room's file list gives, where
// the viewer starts, paging in both reading directions, its keys, the boxes of pictures and
// videos, and the zoom of a picture.

#include "features/media/media_item.h"

#include <QJsonObject>
#include <QList>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

namespace quorel::media {

/// An address from server data, kept only when it is http or https; "" otherwise.
QString webAddress(const QString& address);

/// The pictures and videos of a room's file list (newest first: the server lists them oldest
/// first): pictures but SVG, and videos, each attachment an item of `roomId` with its message's
/// seq, author and time; `absolute` makes a relative "url" whole. None when an entry or an
/// attachment has the wrong shape.
std::optional<QList<MediaItem>> roomMediaOf(const QList<QJsonObject>& entries, qint64 roomId,
                                            const std::function<QString(const QString&)>& absolute);

/// What the viewer opens with.
struct ViewerStart
{
  QList<MediaItem> items;
  int initial = 0;
  /// A caller's gallery in a right-to-left interface: later items lie to the left.
  bool rtl = false;
};

/// The first entry of `list` that is `item`; the item alone when none is.
ViewerStart viewerStart(const QList<MediaItem>& list, const MediaItem& item, bool gallery,
                        bool rtlInterface);

/// Paging through `count` items at `index`.
struct Pager
{
  int count = 0;
  int index = 0;
  bool rtl = false;

  /// The step of the right-hand side: back in a right-to-left gallery, else forward.
  int right() const { return rtl ? -1 : 1; }
  int left() const { return -right(); }
  bool has(int step) const { return index + step >= 0 && index + step < count; }
  /// Where a step leads, none past either end.
  std::optional<int> target(int step) const;
};

/// What a key does in the viewer.
enum class ViewerKey
{
  none,
  leaveFull,
  close,
  pageRight,
  pageLeft,
  space
};

/// A key going down (`autoRepeat`: held, which counts for nothing).
ViewerKey viewerKey(int key, bool autoRepeat, bool full);

/// A number of the attachment ("width", "height"): a JSON or QML number only.
std::optional<double> sizeOf(const QVariantMap& attachment, const QString& key);
/// A picture's box while it loads: "width" / "height", else 1.
double pictureRatio(const QVariantMap& attachment);
/// A video's box: the player's own ratio once ready, else the attachment's, else 16:9.
double videoRatio(double playerRatio, bool ready, const QVariantMap& attachment);

/// The scale at which the whole picture fits the page, and at which it covers it.
double fitScale(QSizeF picture, QSizeF page);
double coverScale(QSizeF picture, QSizeF page);
/// How far gestures may zoom in: 8 times the covering scale.
double gestureMaximum(QSizeF picture, QSizeF page);

/// The double click's cycle: fit, cover, actual size, fit again; from a free zoom, fit.
enum class ScaleState
{
  fit,
  cover,
  actual,
  free
};
ScaleState nextScaleState(ScaleState state);

/// A zoom button's scale: the scale times `factor`, between the base and 8 times it; none
/// while either is unknown.
std::optional<double> zoomBy(std::optional<double> scale, std::optional<double> base,
                             double factor);
/// "100%": the scale in percent, rounded, Latin digits; "" while it is unknown.
QString percentText(std::optional<double> scale);

/// Forward is offered for an item of a message (with its seq) outside secret rooms.
bool canForward(const MediaItem& item, bool secretRoom);
/// The top bar's title: the author, else the attachment's "name", else nothing.
QString titleOf(const MediaItem& item);
/// The name a download saves under: the attachment's "name", else "file".
QString downloadName(const MediaItem& item);

} // namespace quorel::media
