#pragma once

// Layout decisions of the kit: the wide test, where `pushPanel` shows a page, the page bar's
// leading button, and the reading column's margins.

#include <QtGlobal>
#include <optional>

namespace quorel {

/// Windows from this width up use the wide layout (panels, the side list, menus).
inline constexpr qreal kWideWidth = 750;
/// The reading column and readable pages are at most this wide.
inline constexpr qreal kReadableWidth = 640;

/// True for a width of at least 750 logical pixels; false for a width that is not a number.
bool isWide(qreal width);

/// How `pushPanel` shows a page.
enum class PanelForm
{
  /// A dialog 540 wide over the whole window.
  dialog,
  /// An ordinary page on the nearest navigator (inside a detail pane or the sidebar, theirs).
  page
};
PanelForm panelForm(bool wide, bool overApp, bool inDetailPane, bool inSidebar);

/// What a page bar's leading button does.
enum class BarButton
{
  none,
  /// The caller's onBack.
  callBack,
  /// Ask the page's navigator to pop (the page may refuse).
  pop,
  /// The first page of a detail pane: close the pane.
  closePane
};
/// Whether the bar shows the button (`none` when it does not) and what pressing it does.
BarButton pageBarButton(bool hasOnBack, bool close, bool canPop, bool inDetailPane);

/// The reading column: for an event at `x` in the margins of a `width`-wide area holding a
/// centred column of `column` pixels, the x inside the column to hand it to; nothing for an
/// event inside the column or when there are no margins.
std::optional<qreal> columnRedirectX(qreal x, qreal width, qreal column = kReadableWidth);

} // namespace quorel
