/*
 * Works out zoom factors and the page widths they lead to, with free functions that keep no state
 * beyond a constant list of stops. Buttons, keys and the wheel turn the current factor into a new
 * one; pageWidth() multiplies the fitted width by it, and contentWidth() adds the margin for
 * scrolling.
 */
#include "features/pdf/pdf_zoom.h"

#include <algorithm>
#include <cmath>

namespace quorel::pdf {

namespace {

/// Stops closer than this count as the same zoom.
constexpr double kSame = 1e-3;

} // namespace

const QList<double>& zoomStops()
{
  static const QList<double> stops{0.25, 0.33, 0.5,  0.67, 0.75, 0.9, 1.0, 1.1,
                                   1.25, 1.5,  1.75, 2.0,  2.5,  3.0, 4.0};
  return stops;
}

double clampZoom(double zoom)
{
  // NaN, infinity, zero and negatives give the default, not a bound; 10 gives 4.
  if (!std::isfinite(zoom) || zoom <= 0)
    return 1.0;
  return std::clamp(zoom, kMinZoom, kMaxZoom);
}

double steppedZoom(double zoom, int steps)
{
  double at = clampZoom(zoom);
  const QList<double>& stops = zoomStops();
  for (; steps > 0; --steps) {
    // From 1.2 one step in gives 1.25 and one step out 1.1. The kSame gap makes 0.9999 count as
    // 1.0, so a step in reaches 1.1 rather than seeming to do nothing.
    const auto next =
        std::find_if(stops.begin(), stops.end(), [at](double s) { return s > at + kSame; });
    if (next == stops.end())
      break;
    at = *next;
  }
  for (; steps < 0; ++steps) {
    const auto next =
        std::find_if(stops.rbegin(), stops.rend(), [at](double s) { return s < at - kSame; });
    if (next == stops.rend())
      break;
    at = *next;
  }
  return at;
}

double wheelZoom(double zoom, double angleDelta)
{
  if (!std::isfinite(angleDelta))
    return clampZoom(zoom);
  // One notch of 120 multiplies by about 1.197, and -120 by about 0.835, so opposite notches
  // cancel out unless a bound cuts in.
  return clampZoom(clampZoom(zoom) * std::pow(1.0015, angleDelta));
}

std::optional<double> keyZoom(int key, Qt::KeyboardModifiers modifiers, double zoom)
{
  // Shift is part of "+" on most layouts; the keypad's keys count as well.
  if (!(modifiers & Qt::ControlModifier) || (modifiers & (Qt::AltModifier | Qt::MetaModifier)))
    return std::nullopt;
  switch (key) {
  case Qt::Key_Plus:
  case Qt::Key_Equal:
    return steppedZoom(zoom, 1);
  case Qt::Key_Minus:
  case Qt::Key_Underscore:
    return steppedZoom(zoom, -1);
  case Qt::Key_0:
    return 1.0;
  default:
    return std::nullopt;
  }
}

double fittedWidth(double viewWidth, const QSizeF& points)
{
  // A page 600 points wide is capped at 1000: a view of 800 gives 784, one of 1200 gives 1000.
  const double widest = points.width() > 0 ? points.width() * 5 / 3 : 0;
  return std::max(1.0, std::min(viewWidth - kPageMargin, widest));
}

double pageWidth(double viewWidth, const QSizeF& points, double zoom)
{
  return std::max(1.0, fittedWidth(viewWidth, points) * clampZoom(zoom));
}

double contentWidth(double viewWidth, double widestPoints, double zoom)
{
  // Written as a negation so that NaN lands here as well as zero.
  if (!(widestPoints > 0))
    return std::max(0.0, viewWidth);
  return std::max(viewWidth, pageWidth(viewWidth, QSizeF(widestPoints, 1), zoom) + kPageMargin);
}

} // namespace quorel::pdf
