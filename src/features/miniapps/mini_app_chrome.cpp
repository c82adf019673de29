/*
 * Computes the floating panel's geometry and the menu, share and title text around a mini app from
 * the arguments alone, keeping no state. miniAppResized applies a movement without looking at the
 * window, while miniAppPanelFrame ends in miniAppFit whether the frame is stored or default, so a
 * resized frame meets the window's limits only there. The text functions take their wording from
 * S, except the window title, which comes from the session.
 */
#include "features/miniapps/mini_app_chrome.h"

#include "features/miniapps/mini_app_session.h"
#include "features/resolve/deep_links.h"
#include "l10n/s.h"

#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorel {

QRectF miniAppFit(const QRectF& rect, const QSizeF& window)
{
  const qreal w = window.width();
  const qreal h = window.height();
  // std::clamp needs lo <= hi: a window below the minimum keeps the minimum.
  const qreal width = std::max(kMiniAppPanelMinWidth, std::min(rect.width(), w));
  const qreal height = std::max(kMiniAppPanelMinHeight, std::min(rect.height(), h));
  // Size is settled before position, since the room to move is what the size leaves: at width 440
  // in a window 1200 wide, a left of 900 becomes 760.
  const qreal left = std::clamp(rect.left(), 0.0, std::max(w - width, 0.0));
  const qreal top = std::clamp(rect.top(), 0.0, std::max(h - height, 0.0));
  return QRectF(left, top, width, height);
}

QRectF miniAppPanelFrame(const std::optional<QRectF>& stored, const QSizeF& window)
{
  if (stored)
    return miniAppFit(*stored, window);
  // In a 1200 by 900 window the default is 774 high at (380, 63). In one of 400 by 420 the height
  // is first raised to 400, then miniAppFit makes the panel 400 by 420 at (0, 0).
  const qreal height = std::clamp(0.86 * window.height(), 400.0, 860.0);
  const QRectF centred((window.width() - kMiniAppPanelWidth) / 2, (window.height() - height) / 2,
                       kMiniAppPanelWidth, height);
  return miniAppFit(centred, window);
}

std::optional<QRectF> miniAppResized(MiniAppHandle handle, const QRectF& working, QPointF delta)
{
  QRectF next = working;
  switch (handle) {
  case MiniAppHandle::left:
    next.setLeft(next.left() + delta.x());
    break;
  case MiniAppHandle::right:
    next.setRight(next.right() + delta.x());
    break;
  case MiniAppHandle::bottom:
    next.setBottom(next.bottom() + delta.y());
    break;
  case MiniAppHandle::top:
    next.setTop(next.top() + delta.y());
    break;
  case MiniAppHandle::bottomRight:
    next.setRight(next.right() + delta.x());
    next.setBottom(next.bottom() + delta.y());
    break;
  case MiniAppHandle::bottomLeft:
    next.setLeft(next.left() + delta.x());
    next.setBottom(next.bottom() + delta.y());
    break;
  }
  // The opposite edge stays put, so moving the left handle by 100 takes a width of 440 to 340 and
  // passes, while 101 is refused. A corner movement that makes one side too small is dropped on
  // both axes.
  if (next.width() < kMiniAppPanelMinWidth || next.height() < kMiniAppPanelMinHeight)
    return std::nullopt;
  return next;
}

QList<ActionOption> miniAppMenuEntries(const MiniAppMenuFacts& facts, const S& s)
{
  QList<ActionOption> entries;
  auto add = [&entries](const QString& id, const QString& label, const QString& icon) {
    ActionOption entry;
    entry.label = label;
    entry.icon = icon;
    entry.id = id;
    entries.append(entry);
  };
  if (facts.settingsButton)
    add(u"settings"_s, s.t(u"Settings"_s, u"تنظیمات"_s), u"settings"_s);
  add(u"reload"_s, s.t(u"Reload"_s, u"بارگذاری دوباره"_s), u"refresh"_s);
  add(u"share"_s, s.t(u"Share"_s, u"اشتراک\u200Cگذاری"_s), u"share"_s);
  if (facts.place == MiniAppPlace::embedded)
    add(u"open-window"_s, s.t(u"Open in a window"_s, u"باز کردن در پنجره"_s), u"open_in_new"_s);
  if (facts.place == MiniAppPlace::layer) {
    // Both entries carry the same id; only the label and icon tell the direction.
    if (facts.fullscreen)
      add(u"fullscreen"_s, s.t(u"Exit full screen"_s, u"خروج از تمام صفحه"_s),
          u"fullscreen_exit"_s);
    else
      add(u"fullscreen"_s, s.t(u"Full screen"_s, u"تمام صفحه"_s), u"fullscreen"_s);
    add(u"minimize"_s, s.t(u"Minimise"_s, u"کوچک کردن"_s), u"remove"_s);
    add(u"close"_s, s.t(u"Close"_s, u"بستن"_s), u"close"_s);
  }
  return entries;
}

QString miniAppShareLink(const QString& handle, const QString& url)
{
  if (handle.isEmpty())
    return url;
  // The handle is one path segment: "/", "?" and "#" in it are encoded with the rest.
  return QUrl(siteLink(u"/@"_s + QString::fromLatin1(QUrl::toPercentEncoding(handle))))
      .toString(QUrl::FullyEncoded);
}

QString miniAppShareText(const QString& label, const QString& link, const S& s)
{
  return s.t(u"Try "_s + label + u" on Quorel: "_s + link,
             label + u" را در کورل امتحان کنید: "_s + link);
}

QString miniAppWindowTitle(const MiniAppSession* session)
{
  if (!session)
    return {};
  // The title is tested here first because label() prefers the launch's button text to it.
  return session->title().isEmpty() ? session->label() : session->title();
}

} // namespace quorel
