#pragma once

// The zoom of the PDF viewer's pages, as a factor of the page width that fits the view: 1 (the
// default) draws each page as wide as the view allows and at most 5/3 of its width in points;
// 2 twice that. Kept between kMinZoom and kMaxZoom.
//
//   pdf::pageWidth(viewWidth, page.pointSize, zoom)     // a page's width on screen
//   pdf::steppedZoom(zoom, +1)                          // the zoom-in button, Ctrl + "+"
//   pdf::wheelZoom(zoom, event.angleDelta.y)            // Ctrl + wheel
//   pdf::keyZoom(Qt::Key_0, Qt::ControlModifier, zoom)  // 1: the width again

#include <QList>
#include <QSizeF>
#include <Qt>

#include <optional>

namespace quorel::pdf {

inline constexpr double kMinZoom = 0.25;
inline constexpr double kMaxZoom = 4.0;
/// The zooms the buttons and keys step through.
const QList<double>& zoomStops();
/// Room left beside a page at the default zoom, in all (8 on each side).
inline constexpr double kPageMargin = 16;

double clampZoom(double zoom);
/// The next stop above `zoom` (`steps` > 0) or below it (< 0), as many stops as `steps` says;
/// `zoom` itself at either end.
double steppedZoom(double zoom, int steps);
/// Ctrl + wheel: `angleDelta` in eighths of a degree (a notch is 120), about a fifth more or
/// less per notch, within the bounds.
double wheelZoom(double zoom, double angleDelta);
/// The zoom a key gives: Ctrl with "+" or "=" one stop in, with "-" one stop out, with "0" the
/// fitting width; none for any other key (or with Alt or Meta held).
std::optional<double> keyZoom(int key, Qt::KeyboardModifiers modifiers, double zoom);
/// A page's width at the default zoom in a view `viewWidth` wide: as wide as the view allows
/// and at most 5/3 of its width in points; at least one pixel.
double fittedWidth(double viewWidth, const QSizeF& points);
/// A page's width at `zoom`.
double pageWidth(double viewWidth, const QSizeF& points, double zoom);
/// The width of the view's content at `zoom`: the widest page made (`widestPoints` wide in
/// points) and its margin, and never less than the view.
double contentWidth(double viewWidth, double widestPoints, double zoom);

} // namespace quorel::pdf
