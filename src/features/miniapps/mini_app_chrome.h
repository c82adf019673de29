#pragma once

// The rules of the chrome around open mini apps, as pure functions (tested as tables): the
// floating panel's frame and its resize handles, the page menu's entries for where the page
// runs, the text a share sends, and the window title of the app in front.
//
//   const QRectF drawn = miniAppPanelFrame(apps.state().frame, QSizeF(w, h));
//   std::optional<QRectF> next = miniAppResized(MiniAppHandle::bottomRight, working, {dx, dy});
//   const QList<ActionOption> entries = miniAppMenuEntries(MiniAppPlace::layer, facts, s);

#include "kit/action_option.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace quorel {

class MiniAppSession;
class S;

/// The floating panel's smallest size and its default width, in logical pixels.
inline constexpr qreal kMiniAppPanelMinWidth = 340;
inline constexpr qreal kMiniAppPanelMinHeight = 420;
inline constexpr qreal kMiniAppPanelWidth = 440;

/// `rect` fitted into a window of `window`: its width clamped to 340 … W, its height to
/// 420 … H, then its left and top moved so that it lies inside (or at 0 when it cannot).
QRectF miniAppFit(const QRectF& rect, const QSizeF& window);

/// Where the panel is drawn: the stored frame, or the default one (440 wide, 86 % of the
/// window's height within 400 … 860, centred), fitted into the window.
QRectF miniAppPanelFrame(const std::optional<QRectF>& stored, const QSizeF& window);

/// The six resize handles of the panel (there are none at the top corners).
enum class MiniAppHandle
{
  left,
  right,
  bottom,
  top,
  bottomRight,
  bottomLeft
};

/// The working rectangle after one movement of `handle` by `delta`; none when the result
/// would be narrower than 340 or lower than 420 (the movement is dropped).
std::optional<QRectF> miniAppResized(MiniAppHandle handle, const QRectF& working, QPointF delta);

/// Where a page runs, which decides its menu.
enum class MiniAppPlace
{
  /// A chat's room tab.
  embedded,
  /// The mini-app window.
  ownWindow,
  /// The main window's layer.
  layer
};

/// What the page menu's entries depend on.
struct MiniAppMenuFacts
{
  MiniAppPlace place = MiniAppPlace::layer;
  /// The app asked for its settings button.
  bool settingsButton = false;
  /// The window's set of apps is full screen.
  bool fullscreen = false;
};

/// The page menu's entries in order, each with its id: "settings" (only with the settings
/// button), "reload", "share", "open-window" (only embedded), then, only in the layer,
/// "fullscreen" (its label following `fullscreen`), "minimize" and "close".
QList<ActionOption> miniAppMenuEntries(const MiniAppMenuFacts& facts, const S& s);

/// What a share sends as its link: the public site's "/@" + `handle` when there is a handle,
/// else the launch's `url` as it is.
QString miniAppShareLink(const QString& handle, const QString& url);

/// "Try <label> on Quorel: <link>", or its Persian form.
QString miniAppShareText(const QString& label, const QString& link, const S& s);

/// The window title for the app in front: its title, else its label; empty without one.
QString miniAppWindowTitle(const MiniAppSession* session);

} // namespace quorel
