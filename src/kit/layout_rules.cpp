/*
 * Decides layout questions from widths and flags alone, keeping no state.
 */
#include "kit/layout_rules.h"

#include <algorithm>
#include <cmath>

namespace quorel {

bool isWide(qreal width)
{
  return !std::isnan(width) && width >= kWideWidth;
}

PanelForm panelForm(bool wide, bool overApp, bool inDetailPane, bool inSidebar)
{
  if (wide && (overApp || (!inDetailPane && !inSidebar)))
    return PanelForm::dialog;
  return PanelForm::page;
}

BarButton pageBarButton(bool hasOnBack, bool close, bool canPop, bool inDetailPane)
{
  if (!hasOnBack && !close && !canPop && !inDetailPane)
    return BarButton::none;
  if (hasOnBack)
    return BarButton::callBack;
  // Closing the pane is left for a detail pane with nothing to pop; `close` alone yields pop.
  if (canPop || !inDetailPane)
    return BarButton::pop;
  return BarButton::closePane;
}

std::optional<qreal> columnRedirectX(qreal x, qreal width, qreal column)
{
  const qreal m = (width - column) / 2;
  if (m <= 0)
    return std::nullopt;
  if (x >= m && x <= width - m)
    return std::nullopt;
  // With width 1000 and column 640 the margins are 180, so x = 50 becomes 181 and x = 990 becomes
  // 819.
  return std::clamp(x, m + 1, width - m - 1);
}

} // namespace quorel
