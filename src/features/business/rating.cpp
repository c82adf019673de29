/*
 * Turns a rating into text, star fills and count labels, with input that is not finite treated as
 * 0.
 */
#include "features/business/rating.h"

#include "l10n/format.h"

#include <algorithm>
#include <cmath>

namespace quorel::business {

QString ratingText(const S& s, double rating)
{
  // The product is tested, not the rating, since a huge finite rating can overflow when
  // multiplied.
  if (!std::isfinite(rating * 10))
    rating = 0;
  // std::round takes halves away from zero; + 0.0 turns a rounded -0 into 0.
  const double tenths = std::round(rating * 10) + 0.0;
  // Decided after rounding, so 3.96 becomes 40 tenths and reads "4", not "4.0".
  const bool whole = std::fmod(tenths, 10) == 0;
  QString text = QString::number(tenths / 10, 'f', whole ? 0 : 1);
  if (s.isFa())
    text = persianDigits(text).replace(u'.', QChar(0x066B));
  return text;
}

double starFraction(double rating, int index)
{
  if (!std::isfinite(rating))
    return 0;
  // A rating of 3.5 gives 1, 1, 1, 0.5 and 0 for indexes 0 to 4.
  return std::clamp(rating - index, 0.0, 1.0);
}

QRectF starClip(double fraction, bool rightToLeft, QSizeF box)
{
  const double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
  const double width = f * box.width();
  // With fraction 0.25 and a box 16 wide, the clip is 4 wide and starts at 12 in right-to-left
  // text.
  return QRectF(rightToLeft ? box.width() - width : 0, 0, width, box.height());
}

QString starsLabel(const S& s, double rating)
{
  return ratingText(s, rating) + s.t(QStringLiteral(" of 5 stars"), QStringLiteral(" از ۵ ستاره"));
}

bool ratingLineShown(qint64 ratings, qint64 reviews)
{
  return ratings >= 1 || reviews >= 1;
}

// Ratings win when both counts are present; with neither it reads "(0 reviews)", which
// ratingLineShown lets a view hide.
QString ratingCountText(const S& s, qint64 ratings, qint64 reviews)
{
  const bool fa = s.isFa();
  const QString count =
      ratings > 0 ? digits(fa, ratings) + s.t(QStringLiteral(" ratings"), QStringLiteral(" نفر"))
                  : digits(fa, reviews) + s.t(QStringLiteral(" reviews"), QStringLiteral(" نظر"));
  return u'(' + count + u')';
}

} // namespace quorel::business
