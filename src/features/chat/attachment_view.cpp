/*
 * Turns loosely typed attachment maps into finished values for the views. Small readers at the top
 * check each value's type and answer "absent" for a wrong one, so the later code need not test
 * types again. chooseAttachmentView tests the MIME type for picture, then video, then audio, and
 * falls back to a file card. For albums, albumRows splits the count, albumLayout turns the rows
 * into cells, and albumTileAt and albumTiles both read that layout. Nothing is kept here between
 * calls; previews go through the cache the caller passes.
 */
#include "features/chat/attachment_view.h"

#include "l10n/format.h"
#include "l10n/s.h"
#include "media/preview_bytes.h"

#include <QtMath>

#include <chrono>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel::chat {

namespace {

/// A JSON number (an integer or a double) that is finite; anything else is absent.
std::optional<double> number(const QVariant& v)
{
  // The type is tested before converting because QVariant would also turn a bool or a string such
  // as "12" into a number.
  switch (v.typeId()) {
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Double:
  case QMetaType::Float: {
    const double d = v.toDouble();
    if (std::isfinite(d))
      return d;
    return std::nullopt;
  }
  default:
    return std::nullopt;
  }
}

/// A whole JSON number; anything else is absent.
std::optional<qint64> integer(const QVariant& v)
{
  const std::optional<double> d = number(v);
  // The limit lies just under 2^53 (about 9.007e15), so an accepted value is exact as a double and
  // fits qint64; 1500.0 passes, 1500.5 does not.
  if (!d || std::trunc(*d) != *d || std::abs(*d) > 9.0e15)
    return std::nullopt;
  return qint64(*d);
}

QString text(const QVariantMap& m, const QString& key)
{
  const QVariant v = m.value(key);
  return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

std::optional<QString> optionalText(const QVariantMap& m, const QString& key)
{
  // Unlike text(), this keeps an empty string apart from an absent one.
  const QVariant v = m.value(key);
  return v.typeId() == QMetaType::QString ? std::optional(v.toString()) : std::nullopt;
}

/// A size of the stored file: a positive number; zero, negative or mistyped ones are absent.
std::optional<double> dimension(const QVariantMap& m, const QString& key)
{
  const std::optional<double> d = number(m.value(key));
  // Requiring more than zero also keeps the divisions by height further down defined.
  return d && *d > 0 ? d : std::nullopt;
}

double boxRatio(const QVariantMap& m, double defaultWidth, double defaultHeight)
{
  // Each side falls back alone: a picture 650 wide with no height gives 650 / 240, about 2.71,
  // which is cut to 2.2.
  const double w = dimension(m, u"width"_s).value_or(defaultWidth);
  const double h = dimension(m, u"height"_s).value_or(defaultHeight);
  return std::clamp(w / h, 0.5, 2.2);
}

QString durationOf(const QVariantMap& m, const S& s)
{
  const std::optional<qint64> ms = integer(m.value(u"duration_ms"_s));
  if (!ms || *ms <= 0)
    return {};
  return formatDuration(std::chrono::milliseconds(*ms), s.isFa());
}

QString absoluteUrl(const QVariantMap& m, const AbsoluteAddress& absolute)
{
  if (!absolute)
    return {};
  return absolute(text(m, u"url"_s));
}

bool isVideoMime(const QString& mime)
{
  return mime.startsWith(u"video/");
}

QVariantMap trackJson(const Track& t)
{
  const auto optional = [](const auto& v) { return v ? QVariant(*v) : QVariant(); };
  return {
      {u"url"_s, t.url},
      {u"title"_s, t.title},
      {u"subtitle"_s, t.subtitle},
      {u"room_id"_s, optional(t.roomId)},
      {u"seq"_s, optional(t.seq)},
      {u"duration_ms"_s, optional(t.durationMs)},
      {u"waveform"_s, optional(t.waveform)},
      {u"cover"_s, optional(t.cover)},
  };
}

} // namespace

QString usablePreview(const QVariantMap& attachment, PreviewCache* previews, const QString& key)
{
  const QVariant v = attachment.value(key);
  if (!previews || v.typeId() != QMetaType::QString)
    return {};
  // bytes() serves as the decoding test; the answer is the original text, not the decoded data.
  return previews->bytes(v) ? v.toString() : QString();
}

StoryRef storyRefOf(const QVariantMap& story, PreviewCache* previews)
{
  const QVariant video = story.value(u"video"_s);
  return {
      .thumb = usablePreview(story, previews, u"thumb"_s),
      .video = video.typeId() == QMetaType::Bool && video.toBool(),
      .caption = text(story, u"caption"_s).trimmed(),
  };
}

double mediaBoxHeight(double ratio)
{
  // A ratio of 1.3 gives 250; a ratio of 0.5 would give 650 and stops at 420.
  return std::min(kMediaWidth / ratio, kMediaMaxHeight);
}

double pictureRatio(const QVariantMap& attachment)
{
  return boxRatio(attachment, 325, 240);
}

double videoRatio(const QVariantMap& attachment)
{
  return boxRatio(attachment, 16, 9);
}

Track attachmentTrack(const QVariantMap& attachment, const AttachmentPlace& at, const QString& url,
                      const S& s)
{
  const QString voiceLabel = s.t(u"Voice message"_s, u"پیام صوتی"_s);
  const QString name = text(attachment, u"name"_s);
  // A voice note is headed by its author, other audio by its file name with the author below.
  // tracksOf in audio_run.cpp makes the same choices, so a change here belongs there too.
  const bool voice = name.startsWith(u"voice-");
  Track t;
  t.url = url;
  t.title = voice ? (at.authorName.isEmpty() ? voiceLabel : at.authorName) : name;
  t.subtitle = voice ? voiceLabel : at.authorName;
  t.roomId = at.roomId;
  t.seq = at.seq;
  t.durationMs = integer(attachment.value(u"duration_ms"_s));
  t.waveform = optionalText(attachment, u"waveform"_s);
  if (!voice)
    t.cover = optionalText(attachment, u"preview"_s);
  return t;
}

AttachmentChoice chooseAttachmentView(const QVariantMap& attachment, const AttachmentPlace& at,
                                      const AbsoluteAddress& absolute, const S& s,
                                      PreviewCache* previews)
{
  AttachmentChoice c;
  c.attachment = attachment;
  c.url = absoluteUrl(attachment, absolute);
  c.mime = text(attachment, u"mime"_s);
  c.name = text(attachment, u"name"_s);
  const bool inRoom = at.roomId.has_value();

  if (isImageMime(c.mime)) {
    c.kind = u"image"_s;
    c.opens = inRoom;
    c.width = kMediaWidth;
    c.height = mediaBoxHeight(pictureRatio(attachment));
    c.preview = usablePreview(attachment, previews);
    return c;
  }
  if (isVideoMime(c.mime) && inRoom) {
    c.kind = u"video"_s;
    c.opens = true;
    c.width = kMediaWidth;
    c.height = mediaBoxHeight(videoRatio(attachment));
    c.preview = usablePreview(attachment, previews);
    c.durationText = durationOf(attachment, s);
    return c;
  }
  if (isAudioMime(c.mime)) {
    c.kind = u"audio"_s;
    c.voice = c.name.startsWith(u"voice-");
    c.track = trackJson(attachmentTrack(attachment, at, c.url, s));
    c.cardName = c.voice ? QString() : c.name;
    c.queued = at.roomId.has_value() && at.seq.has_value();
    return c;
  }
  c.kind = u"file"_s;
  const QVariant id = attachment.value(u"id"_s);
  // An id of 42 or 42.0 gives "42" and a text id is used as it is; a missing, empty or fractional
  // one falls back to the address.
  if (const std::optional<qint64> n = integer(id))
    c.downloadKey = QString::number(*n);
  else if (id.typeId() == QMetaType::QString && !id.toString().isEmpty())
    c.downloadKey = id.toString();
  else
    c.downloadKey = c.url;
  c.size = double(std::max<qint64>(0, integer(attachment.value(u"size"_s)).value_or(0)));
  return c;
}

QList<int> albumRows(int count)
{
  switch (count) {
  case 0:
    return {};
  case 1:
    return {1};
  case 2:
    return {2};
  // The general rule below would put three in one row; here the first tile gets a row of its own.
  case 3:
    return {1, 2};
  case 4:
    return {2, 2};
  default:
    break;
  }
  QList<int> rows;
  int left = count;
  const int r = count % 3;
  // A remainder of 1 would leave a lone tile, so it joins three others as two pairs: 10 gives 2,
  // 2, 3, 3, while 8 gives 2, 3, 3.
  if (r == 1) {
    rows << 2 << 2;
    left -= 4;
  } else if (r == 2) {
    rows << 2;
    left -= 2;
  }
  for (; left > 0; left -= 3)
    rows << 3;
  return rows;
}

double albumRatio(const QVariantMap& item)
{
  const std::optional<double> w = dimension(item, u"width"_s);
  const std::optional<double> h = dimension(item, u"height"_s);
  return std::clamp(w && h ? *w / *h : 1.0, 0.6, 1.8);
}

AlbumLayout albumLayout(const QVariantList& items)
{
  AlbumLayout out;
  // The row counts add up to the number of items, which keeps `next + i` below within the list.
  const QList<int> rows = albumRows(int(items.size()));
  int next = 0;
  double y = 0;
  for (const int k : rows) {
    double ratioSum = 0;
    qint64 shareSum = 0;
    QList<double> ratios;
    QList<qint64> shares;
    for (int i = 0; i < k; ++i) {
      const double r = albumRatio(items.at(next + i).toMap());
      ratios << r;
      shares << qRound64(r * 1000);
      ratioSum += r;
      shareSum += shares.last();
    }
    const double inner = kMediaWidth - kAlbumGap * (k - 1);
    // Ratios 1.5 and 1 give 323 / 2.5 = 129.2. Three tiles of 1.8 would be about 59 high and are
    // raised to 90 while their widths stay 107, so the cells of a clamped row no longer have their
    // items' ratios.
    const double height = std::clamp(inner / ratioSum, 90.0, k == 1 ? 230.0 : 260.0);
    double x = 0;
    for (int i = 0; i < k; ++i) {
      // Shares of 1500 and 1000 split 323 into 193.8 and 129.2; the second tile starts at 195.8
      // and ends at 325.
      const double w = inner * double(shares.at(i)) / double(shareSum);
      out.tiles.append({.index = next + i, .x = x, .y = y, .width = w, .height = height});
      x += w + kAlbumGap;
    }
    out.rowHeights << height;
    y += height + kAlbumGap;
    next += k;
  }
  // Each row added a gap after itself, so the last one is taken off; an empty album has none to
  // take.
  out.height = rows.isEmpty() ? 0 : y - kAlbumGap;
  return out;
}

int albumTileAt(const AlbumLayout& layout, QPointF point, bool mirrored)
{
  for (const AlbumTile& t : layout.tiles) {
    // Only x is mirrored: a tile at 0 that is 193.8 wide starts at 131.2 instead.
    const double x = mirrored ? layout.width - t.x - t.width : t.x;
    if (point.x() >= x && point.x() < x + t.width && point.y() >= t.y && point.y() < t.y + t.height)
      return t.index;
  }
  return -1;
}

QVariantList albumTiles(const AlbumLayout& layout, const QVariantList& items,
                        const AbsoluteAddress& absolute, const S& s, PreviewCache* previews)
{
  QVariantList out;
  // The layout must come from these same items, because each tile's index is looked up in the
  // list.
  for (const AlbumTile& t : layout.tiles) {
    const QVariantMap item = items.at(t.index).toMap();
    out.append(QVariantMap{
        {u"index"_s, t.index},
        {u"x"_s, t.x},
        {u"y"_s, t.y},
        {u"width"_s, t.width},
        {u"height"_s, t.height},
        {u"item"_s, item},
        {u"url"_s, absoluteUrl(item, absolute)},
        {u"video"_s, isVideoMime(text(item, u"mime"_s))},
        {u"preview"_s, usablePreview(item, previews)},
        {u"durationText"_s, durationOf(item, s)},
    });
  }
  return out;
}

} // namespace quorel::chat
