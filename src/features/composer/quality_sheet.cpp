/*
 * Holds the choices of the quality sheet and builds its texts from a measure of the files. The
 * constructor works out which video sizes are offered and preselects one; the setters change the
 * choice and emit changed() only on a real change. On the way out, choice() drops whatever does
 * not apply to the batch, answer() flattens it into a map for QML, and fromAnswer() rebuilds it on
 * the C++ side. In that map and in videoChoice a size travels as its line count, with 0 for the
 * original.
 */
#include "features/composer/quality_sheet.h"

#include "l10n/format.h"

#include <QJSValue>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

QString pick(bool fa, const QString& en, const QString& persian)
{
  return fa ? persian : en;
}

} // namespace

// video_ is computed from offered_, which works because offered_ is declared first in the class;
// members are initialised in declaration order, not in the order of this list.
QualitySheetState::QualitySheetState(UploadMeasure measure, const S& s, QObject* parent)
    : QObject(parent)
    , measure_(measure)
    , fa_(s.isFa())
    , offered_(offeredVideoSizes(measure.videoLines))
    , video_(preselectedVideoSize(offered_))
{}

QString QualitySheetState::title() const
{
  return pick(fa_, u"Send"_s, u"ارسال"_s);
}

QString QualitySheetState::videoHeading() const
{
  return pick(fa_, u"Video quality"_s, u"کیفیت ویدیو"_s);
}

QString QualitySheetState::originalTitle() const
{
  const QString title = pick(fa_, u"Original"_s, u"کیفیت اصلی"_s);
  // 1080 lines give "Original · 1080p"; a count below 1 leaves the title without a number.
  if (measure_.videoLines >= 1)
    return title + u" · "_s + QString::number(measure_.videoLines) + u"p"_s;
  return title;
}

QString QualitySheetState::originalSubtitle() const
{
  return pick(fa_, u"As it is, no change"_s,
              u"همان‌طور که هست، بدون تغییر"_s);
}

QString QualitySheetState::originalTrailing() const
{
  return formatSize(measure_.videoBytes, fa_);
}

QVariantList QualitySheetState::videoOptions() const
{
  QVariantList options;
  for (const VideoSize size : offered_) {
    const std::optional<qint64> estimate =
        estimateVideoBytes(size, measure_.videoMs, measure_.videoBytes);
    options.append(QVariantMap{
        {u"lines"_s, int(lines(size))},
        {u"title"_s, QString::number(lines(size)) + u"p"_s},
        {u"trailing"_s,
         estimate ? pick(fa_, u"about "_s, u"حدود "_s) + formatSize(*estimate, fa_) : QString()}});
  }
  return options;
}

int QualitySheetState::videoChoice() const
{
  return video_ ? int(lines(*video_)) : 0;
}

void QualitySheetState::setVideoChoice(int chosen)
{
  // next stays empty both for 0 and for a count that is not offered, and the check after the loop
  // tells them apart: 0 selects the original, while a count such as 5 that no offered size has
  // leaves the choice as it was.
  std::optional<VideoSize> next;
  for (const VideoSize size : offered_) {
    if (lines(size) == chosen)
      next = size;
  }
  if (chosen != 0 && !next)
    return; // not offered
  if (next == video_)
    return;
  video_ = next;
  emit changed();
}

QString QualitySheetState::photosHeading() const
{
  return pick(fa_, u"Photos"_s, u"عکس‌ها"_s);
}

QString QualitySheetState::compressedTitle() const
{
  return pick(fa_, u"Compressed"_s, u"فشرده"_s);
}

QString QualitySheetState::compressedSubtitle() const
{
  return pick(fa_, u"about "_s, u"حدود "_s) + formatSize(measure_.imageEstimate, fa_);
}

QString QualitySheetState::photoOriginalTitle() const
{
  return pick(fa_, u"Original"_s, u"کیفیت اصلی"_s);
}

QString QualitySheetState::photoOriginalSubtitle() const
{
  return formatSize(measure_.imageBytes, fa_);
}

void QualitySheetState::setCompressPhotos(bool on)
{
  if (on == compressPhotos_)
    return;
  compressPhotos_ = on;
  emit changed();
}

QString QualitySheetState::sendText() const
{
  return pick(fa_, u"Send"_s, u"ارسال"_s);
}

QualityChoice QualitySheetState::choice() const
{
  // compressPhotos_ starts out true, so without the count check a batch of videos alone would
  // answer that its images are to be compressed.
  return {.compressImages = measure_.imageCount > 0 && compressPhotos_,
          .video = measure_.videoCount > 0 ? video_ : std::nullopt};
}

QVariantMap QualitySheetState::answer() const
{
  const QualityChoice c = choice();
  return {{u"compressImages"_s, c.compressImages},
          {u"video"_s, c.video ? int(lines(*c.video)) : 0}};
}

std::optional<QualityChoice> QualitySheetState::fromAnswer(const QVariant& given)
{
  // From the sheet the map comes as a script value.
  const QVariant answer =
      given.typeId() == qMetaTypeId<QJSValue>() ? given.value<QJSValue>().toVariant() : given;
  if (answer.typeId() != QMetaType::QVariantMap)
    return std::nullopt;
  const QVariantMap map = answer.toMap();
  // This key marks a map made by answer(); a map without it is treated like a dismissed sheet.
  if (!map.contains(u"compressImages"_s))
    return std::nullopt;
  QualityChoice choice{.compressImages = map.value(u"compressImages"_s).toBool(),
                       .video = std::nullopt};
  // A missing or non-numeric value reads as 0. The search runs over kVideoSizes because a static
  // method has no offered_ list, and a count that matches no size leaves the video at its original
  // quality.
  const int chosen = map.value(u"video"_s).toInt();
  for (const VideoSize size : kVideoSizes) {
    if (lines(size) == chosen)
      choice.video = size;
  }
  return choice;
}

} // namespace quorel
