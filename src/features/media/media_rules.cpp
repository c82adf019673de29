/*
 * Turns server JSON and viewer state into plain values: items, a start position, key actions, box
 * ratios, scales and labels. Nothing is kept between calls, so each result depends on the
 * arguments alone. A room's entries go through roomMediaOf, and viewerStart then looks up the
 * opened item by id in the list that is to be shown. Missing or unusable values come back as an
 * empty optional, an empty string or a neutral ratio or scale.
 */
#include "features/media/media_rules.h"

#include <QJsonArray>
#include <QUrl>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel::media {

// The address comes back exactly as given, not in QUrl's rewritten form. A host is needed besides
// the scheme, so a relative "/files/7" gives "".
QString webAddress(const QString& address)
{
  const QUrl url(address);
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty()
             ? address
             : QString();
}

namespace {

// An empty type matches neither prefix, so attachments without a "mime" are left out.
// "image/svg+xml" is dropped by the "svg" test.
bool keptMime(const QString& mime)
{
  return (mime.startsWith(u"image/") && !mime.contains(u"svg")) || mime.startsWith(u"video/");
}

} // namespace

std::optional<QList<MediaItem>> roomMediaOf(const QList<QJsonObject>& entries, qint64 roomId,
                                            const std::function<QString(const QString&)>& absolute)
{
  QList<MediaItem> items;
  // Only the entries are reversed; attachments keep their order within a message. Entries A(a1,
  // a2) and B(b1) give b1, a1, a2.
  for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry) {
    const QJsonValue attachments = entry->value(u"attachments"_s);
    // Absent or null attachments count as an empty array and add nothing. Another type rejects the
    // whole list, including the items gathered so far.
    if (!attachments.isUndefined() && !attachments.isNull() && !attachments.isArray())
      return std::nullopt;
    const QJsonValue seq = entry->value(u"seq"_s);
    const QJsonValue author = entry->value(u"author_name"_s);
    const QJsonValue created = entry->value(u"created_at"_s);
    if ((!seq.isUndefined() && !seq.isNull() && !seq.isDouble()) ||
        (!author.isUndefined() && !author.isNull() && !author.isString()) ||
        (!created.isUndefined() && !created.isNull() && !created.isString()))
      return std::nullopt;
    std::optional<QDateTime> createdAt;
    if (created.isString()) {
      // Text that is no ISO date only leaves the time empty, while a non-text value has already
      // rejected the list above.
      const QDateTime parsed = QDateTime::fromString(created.toString(), Qt::ISODateWithMs);
      if (parsed.isValid())
        createdAt = parsed.toLocalTime();
    }
    for (const QJsonValue a : attachments.toArray()) {
      if (!a.isObject())
        return std::nullopt;
      const QJsonObject attachment = a.toObject();
      const QJsonValue mime = attachment.value(u"mime"_s);
      const QJsonValue url = attachment.value(u"url"_s);
      if ((!mime.isUndefined() && !mime.isNull() && !mime.isString()) ||
          (!url.isUndefined() && !url.isNull() && !url.isString()))
        return std::nullopt;
      if (!keptMime(mime.toString()))
        continue;
      const QString link = url.toString();
      // An empty link stays empty instead of being made absolute, and without an `absolute`
      // function links are kept as they came.
      items.append(MediaItem{
          .attachment = attachment.toVariantMap(),
          .url = link.isEmpty() || !absolute ? link : absolute(link),
          .roomId = roomId,
          .seq = seq.isDouble() ? std::optional<qint64>(seq.toInteger()) : std::nullopt,
          .authorName = author.toString(),
          .createdAt = createdAt,
      });
    }
  }
  return items;
}

ViewerStart viewerStart(const QList<MediaItem>& list, const MediaItem& item, bool gallery,
                        bool rtlInterface)
{
  // Matching goes by id, not by operator==, so the item is found even when its author or time
  // differs from the list's copy.
  const QString id = item.id();
  const auto found =
      std::find_if(list.cbegin(), list.cend(), [&](const MediaItem& m) { return m.id() == id; });
  // A room's list always pages left to right, even in a right-to-left interface.
  const bool rtl = gallery && rtlInterface;
  if (found == list.cend())
    return {.items = {item}, .initial = 0, .rtl = rtl};
  return {.items = list, .initial = int(found - list.cbegin()), .rtl = rtl};
}

std::optional<int> Pager::target(int step) const
{
  // With 3 items at index 2, step 1 would lead to 3 and gives none, while step -1 gives 1.
  return has(step) ? std::optional<int>(index + step) : std::nullopt;
}

ViewerKey viewerKey(int key, bool autoRepeat, bool full)
{
  if (autoRepeat)
    return ViewerKey::none;
  switch (key) {
  case Qt::Key_Escape:
    // In full mode the first Escape only leaves that mode; the next one closes the viewer.
    return full ? ViewerKey::leaveFull : ViewerKey::close;
  case Qt::Key_Right:
    return ViewerKey::pageRight;
  case Qt::Key_Left:
    return ViewerKey::pageLeft;
  case Qt::Key_Space:
    return ViewerKey::space;
  default:
    return ViewerKey::none;
  }
}

std::optional<double> sizeOf(const QVariantMap& attachment, const QString& key)
{
  const QVariant v = attachment.value(key);
  switch (v.typeId()) {
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Double:
  case QMetaType::Float: {
    const double d = v.toDouble();
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
  }
  default:
    return std::nullopt;
  }
}

double pictureRatio(const QVariantMap& attachment)
{
  const std::optional<double> w = sizeOf(attachment, u"width"_s);
  const std::optional<double> h = sizeOf(attachment, u"height"_s);
  return w && h && *h > 0 && *w > 0 ? *w / *h : 1.0;
}

double videoRatio(double playerRatio, bool ready, const QVariantMap& attachment)
{
  // NaN fails the `> 0` test and infinity the isfinite test, so neither reaches the layout as a
  // ratio.
  if (ready && playerRatio > 0 && std::isfinite(playerRatio))
    return playerRatio;
  const std::optional<double> w = sizeOf(attachment, u"width"_s);
  const std::optional<double> h = sizeOf(attachment, u"height"_s);
  if (w && h && *h > 0 && *w > 0)
    return *w / *h;
  return 16.0 / 9.0;
}

// The smaller of the two side ratios keeps both sides inside the page. A 2000×1000 picture on a
// 1000×1000 page gives min(0.5, 1) = 0.5, where coverScale gives 1 and gestureMaximum 8. An empty
// size gives 1 and avoids a division by zero.
double fitScale(QSizeF picture, QSizeF page)
{
  if (picture.isEmpty() || page.isEmpty())
    return 1.0;
  return std::min(page.width() / picture.width(), page.height() / picture.height());
}

double coverScale(QSizeF picture, QSizeF page)
{
  if (picture.isEmpty() || page.isEmpty())
    return 1.0;
  return std::max(page.width() / picture.width(), page.height() / picture.height());
}

double gestureMaximum(QSizeF picture, QSizeF page)
{
  return 8 * coverScale(picture, page);
}

ScaleState nextScaleState(ScaleState state)
{
  switch (state) {
  case ScaleState::fit:
    return ScaleState::cover;
  case ScaleState::cover:
    return ScaleState::actual;
  case ScaleState::actual:
  case ScaleState::free:
    return ScaleState::fit;
  }
  return ScaleState::fit;
}

std::optional<double> zoomBy(std::optional<double> scale, std::optional<double> base, double factor)
{
  if (!scale || !base || *base <= 0)
    return std::nullopt;
  // The positive base checked above keeps the lower bound below the upper one, as std::clamp
  // requires. With scale 0.5, base 0.5 and factor 10, the product 5 is cut to 4.
  return std::clamp(*scale * factor, *base, 8 * *base);
}

QString percentText(std::optional<double> scale)
{
  if (!scale || !std::isfinite(*scale))
    return {};
  // llround needs a finite value, hence the check before it. Halves round away from zero: 0.125
  // gives "13%".
  return QString::number(qint64(std::llround(*scale * 100))) + u'%';
}

bool canForward(const MediaItem& item, bool secretRoom)
{
  return item.seq.has_value() && !secretRoom;
}

QString titleOf(const MediaItem& item)
{
  if (!item.authorName.isEmpty())
    return item.authorName;
  const QVariant name = item.attachment.value(u"name"_s);
  // A "name" of another type is ignored rather than converted to text.
  return name.typeId() == QMetaType::QString ? name.toString() : QString();
}

QString downloadName(const MediaItem& item)
{
  const QVariant name = item.attachment.value(u"name"_s);
  return name.typeId() == QMetaType::QString && !name.toString().isEmpty() ? name.toString()
                                                                           : u"file"_s;
}

} // namespace quorel::media
