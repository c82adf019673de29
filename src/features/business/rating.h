#pragma once

// Star ratings as text and as the fill of five stars.
//
//   ratingText(s, 4.25)           // "4.3", in Persian "۴٫۳"
//   starFraction(3.5, 3)          // 0.5: the fourth star is half filled
//   starClip(0.25, true, {16,16}) // the right quarter of a star in right-to-left text

#include "l10n/s.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

namespace quorel::business {

/// The rating rounded to one decimal (halves away from zero), without decimals when whole
/// ("4", "4.3"); in Persian with Persian digits and "٫" (U+066B). A rating that is not a finite
/// number reads 0.
QString ratingText(const S& s, double rating);

/// How much of star `index` (0 to 4) a rating fills: clamp(rating - index, 0, 1); 0 for a
/// rating that is not a finite number.
double starFraction(double rating, int index);

/// The share of a star's box that its filled layer shows: `fraction` of its width, from the
/// left edge in left-to-right text and from the right edge in right-to-left text; always the
/// full height.
QRectF starClip(double fraction, bool rightToLeft, QSizeF box);

/// The accessible name of a row of stars: "4.3 of 5 stars".
QString starsLabel(const S& s, double rating);

/// Whether a rating line shows at all: some ratings or some reviews.
bool ratingLineShown(qint64 ratings, qint64 reviews);

/// The bracketed count of a rating line: "(5 ratings)", or "(3 reviews)" without ratings.
QString ratingCountText(const S& s, qint64 ratings, qint64 reviews);

} // namespace quorel::business
