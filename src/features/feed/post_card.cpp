/*
 * Computes what a card shows from the post and its raw JSON attachments. Media goes from filtering
 * by type, through a ratio per attachment, to a lone height or a row of widths. The scrolling
 * functions then work on those widths and hold no state, so the caller passes the current offset
 * each time. The remaining functions derive the cell contents, the blocks of text and the tap
 * target.
 */
#include "features/feed/post_card.h"

#include "chat/api/post_records.h"
#include "features/places/place.h"
#include "l10n/s.h"
#include "media/images/image_address.h"
#include "net/json_read.h"

#include <QJsonValue>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

QString cardMime(const QJsonObject& attachment)
{
  const QJsonValue mime = attachment.value("mime"_L1);
  return mime.isString() ? mime.toString() : QString();
}

QString cardText(const QJsonObject& object, QLatin1StringView key)
{
  const QJsonValue v = object.value(key);
  return v.isString() ? v.toString() : QString();
}

/// A positive number, or none.
std::optional<double> cardSize(const QJsonObject& attachment, QLatin1StringView key)
{
  const QJsonValue v = attachment.value(key);
  // The negated test refuses zero, negatives and NaN alike, which keeps the division in mediaRatio
  // valid.
  if (!v.isDouble() || !(v.toDouble() > 0))
    return std::nullopt;
  return v.toDouble();
}

} // namespace

QList<QJsonObject> postMedia(const QList<QJsonObject>& attachments)
{
  QList<QJsonObject> out;
  for (const QJsonObject& a : attachments) {
    const QString mime = cardMime(a);
    if (mime.startsWith(u"image/"_s) || mime.startsWith(u"video/"_s))
      out << a;
  }
  return out;
}

double mediaRatio(const QJsonObject& attachment, bool lone)
{
  const std::optional<double> w = cardSize(attachment, "width"_L1);
  const std::optional<double> h = cardSize(attachment, "height"_L1);
  if (w && h)
    return *w / *h;
  return lone ? 4.0 / 3.0 : 1.0;
}

double loneMediaHeight(double ratio, double width)
{
  // At width 400 a ratio of 0.5 counts as 0.8, giving 500 and so 440; a ratio of 4 counts as 1.9,
  // giving about 210.5.
  return std::min(width / std::clamp(ratio, 0.8, 1.9), 440.0);
}

MediaRowLayout mediaRow(const QList<double>& ratios, double width)
{
  MediaRowLayout row;
  const qsizetype n = ratios.size();
  if (n == 0)
    return row;
  QList<double> r;
  double sum = 0;
  for (const double ratio : ratios) {
    r << std::clamp(ratio, 0.6, 1.6);
    sum += r.last();
  }
  const double available = width - kMediaGap * double(n - 1);
  if (n < 3) {
    // std::clamp needs its low bound no higher than its high one: at width 1000 half the width is
    // 500, so the high bound rises from 440 to 500.
    row.height = std::clamp(available / sum, 0.5 * width, std::max(0.5 * width, 440.0));
  } else {
    row.height = std::clamp(0.64 * width * double(n) / sum, std::min(0.42 * width, 320.0),
                            std::min(0.62 * width, 320.0));
  }
  // Three square cells in 500 get height 310 and need 930 of the 492 available, so the row scrolls
  // with cells 310 wide. Three of ratio 0.6 in 1000 need 576 of 992, so each is stretched to about
  // 330.7 while the height stays 320.
  const bool scrolls = n >= 3 && sum * row.height > available;
  for (const double ratio : r)
    row.widths << (scrolls ? std::min(ratio * row.height, 0.66 * width) : ratio * available / sum);
  return row;
}

double mediaRowEnd(const QList<double>& widths, double width)
{
  if (widths.isEmpty())
    return 0;
  double total = kMediaGap * double(widths.size() - 1) - width;
  for (const double w : widths)
    total += w;
  return std::max(total, 0.0);
}

QList<double> mediaCellStarts(const QList<double>& widths)
{
  QList<double> starts{0};
  double sum = 0;
  for (qsizetype k = 0; k < widths.size(); ++k) {
    sum += widths[k];
    // The closing entry includes a gap after the last cell, so it lies past the scroll end; the
    // callers clamp it.
    starts << sum + kMediaGap * double(k + 1);
  }
  return starts;
}

bool mediaRowHasPrevious(double offset)
{
  return offset > 1;
}

bool mediaRowHasNext(double offset, double end)
{
  return offset < end - 1;
}

double mediaRowNext(const QList<double>& widths, double width, double offset)
{
  const double end = mediaRowEnd(widths, width);
  double target = end;
  for (const double start : mediaCellStarts(widths)) {
    // With three cells 310 wide in 500 the end is 438: from 0 this finds 314, from 314 it finds
    // 628, which the clamp cuts to 438.
    if (start > offset + 1) {
      target = start;
      break;
    }
  }
  return std::clamp(target, 0.0, end);
}

double mediaRowPrevious(const QList<double>& widths, double width, double offset)
{
  const double end = mediaRowEnd(widths, width);
  double target = 0;
  // Starts ascend, so the last match is the nearest one behind: from 438 that is 314.
  for (const double start : mediaCellStarts(widths))
    if (start < offset - 1)
      target = start;
  return std::clamp(target, 0.0, end);
}

MediaCell mediaCell(const QJsonObject& attachment, qsizetype kept,
                    const std::function<QString(const QString&)>& absolute)
{
  MediaCell cell;
  const QString mime = cardMime(attachment);
  cell.video = mime.startsWith(u"video/"_s);
  cell.playBadge = cell.video;
  cell.preview = cardText(attachment, "preview"_L1);
  const bool image = mime.startsWith(u"image/"_s);
  // Only a literal true counts as a cover; a video without one keeps an empty picture and size
  // letter.
  const bool cover = cell.video && attachment.value("cover"_L1) == QJsonValue(true);
  const QString url = cardText(attachment, "url"_L1);
  if ((image || cover) && !url.isEmpty()) {
    cell.sizeLetter = kept == 1 && image ? u"l"_s : u"m"_s;
    cell.picture = sizedFileUrl(absolute ? absolute(url) : url, cell.sizeLetter);
  }
  return cell;
}

PostExtrasParts postExtrasParts(const Post& post)
{
  PostExtrasParts parts;
  parts.media = !post.attachments().isEmpty();
  parts.poll = post.pollId();
  parts.place = post.kind() == u"location"_s && Place::fromMeta(post.meta()).has_value();
  parts.quote = post.quote();
  return parts;
}

std::optional<ReplyLineParts> replyLineParts(const Post& post, const S& s)
{
  const std::optional<ReplyTo>& reply = post.replyTo();
  if (!reply)
    return std::nullopt;
  ReplyLineParts parts;
  parts.tappable = !reply->deleted;
  parts.text = !reply->deleted && !reply->name.isEmpty()
                   ? s.t(u"Replying to "_s, u"در پاسخ به "_s) + reply->name
                   : s.t(u"This post is no longer available"_s, u"این پست دیگر در دسترس نیست"_s);
  return parts;
}

QString heldFoldText(const Post& post, const S& s)
{
  // Tested before `held`, so the user's own report decides the message when both apply.
  if (post.reported())
    return s.t(u"You reported this."_s, u"این نوشته را گزارش کردید."_s);
  if (!post.held())
    return {};
  if (post.replyTo())
    return s.t(u"Several people reported this reply."_s,
               u"چند نفر این پاسخ را گزارش کرده‌اند."_s);
  return s.t(u"Several people reported this post and the admins have not looked at it yet."_s,
             u"چند نفر این پست را گزارش کرده‌اند و مدیران "
             u"هنوز آن را بررسی نکرده‌اند."_s);
}

QuoteTap quoteTap(const QJsonObject& quote)
{
  QuoteTap tap;
  const std::optional<qint64> room = json::exactInteger(quote.value("room_id"_L1));
  if (!room)
    return tap;
  tap.roomId = *room;
  const std::optional<qint64> seq = json::exactInteger(quote.value("seq"_L1));
  const QString code = cardText(quote, "code"_L1);
  // `seq` and `code` are needed together; with one missing, both stay at their defaults and the
  // tap falls back to the room.
  if (seq && !code.isEmpty()) {
    tap.kind = QuoteTap::Kind::Post;
    tap.seq = *seq;
    tap.code = code;
  } else {
    tap.kind = QuoteTap::Kind::Room;
  }
  return tap;
}

} // namespace quorel
