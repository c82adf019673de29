/*
 * Shows the attachment tiles as a card or a sheet and runs the chosen action after the panel has
 * answered. showAttachPanel() owns the state object and lends it to the view, which reads tiles()
 * and reports a tap through choose(); runChosen() then acts on it.
 */
#include "features/composer/attach_panel.h"

#include "features/composer/attach_menu.h"
#include "kit/layout_rules.h"
#include "kit/navigator.h"
#include "kit/route_answer.h"

#include <QQuickWindow>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorel {

// The place is computed once and does not follow a resize. With the anchor at (700, 900) in a
// window 1000 wide, the left edge is 624 and the bottom 892.
AttachPanelState::AttachPanelState(QList<AttachItem> items, QPointF anchor, qreal windowWidth,
                                   QObject* parent)
    : QObject(parent)
    , items_(std::move(items))
    , cardLeft_(attachCardLeft(anchor.x(), windowWidth))
    , cardBottom_(anchor.y() - 8)
{}

QVariantList AttachPanelState::tiles() const
{
  QVariantList tiles;
  for (const AttachItem& item : items_) {
    QVariantMap tile{{u"label"_s, item.label},
                     {u"icon"_s, item.icon},
                     {u"color"_s, item.color},
                     {u"key"_s, item.key}};
    // Only bot tiles carry the "bot" key, so its presence tells the two sorts of tile apart.
    if (item.bot) {
      tile.insert(u"bot"_s, QVariantMap{{u"name"_s, item.bot->name},
                                        {u"avatar"_s, item.bot->avatarUrl.value_or(QString())},
                                        {u"icon"_s, item.bot->iconUrl.value_or(QString())},
                                        {u"id"_s, double(item.bot->botId.value_or(0))}});
    }
    tiles.append(tile);
  }
  return tiles;
}

void AttachPanelState::choose(int index)
{
  // An index outside the list leaves an earlier choice in place.
  if (index >= 0 && index < items_.size())
    chosen_ = index;
}

void AttachPanelState::runChosen()
{
  // The choice is cleared before the action runs, so a second call, even from inside the action,
  // does nothing.
  const int index = chosen_;
  chosen_ = -1;
  if (index >= 0 && items_[index].action)
    items_[index].action();
}

QCoro::Task<> showAttachPanel(Scope& scope, QPointer<QQuickItem> context, QList<AttachItem> items,
                              QPointF anchor)
{
  // Without an item or a window the width is 0, which puts the card's left edge at 8.
  const qreal width = context && context->window() ? context->window()->width() : 0;
  const bool wide = isWide(width);
  // The route gets a bare pointer to this state. The coroutine's frame owns it and keeps it alive
  // until the answer has come.
  auto state = std::make_unique<AttachPanelState>(std::move(items), anchor, width);
  auto route =
      wide ? NavRoute::make(
                 NavRoute::Kind::Overlay, QUrl(u"qrc:/Quorel/Features/Composer/AttachPanel.qml"_s),
                 {{u"state"_s, QVariant::fromValue<QObject*>(state.get())}, {u"card"_s, true}},
                 {{u"barrier"_s, QColor(Qt::transparent)}})
           : NavRoute::make(
                 NavRoute::Kind::Sheet, QUrl(u"qrc:/Quorel/Features/Composer/AttachPanel.qml"_s),
                 {{u"state"_s, QVariant::fromValue<QObject*>(state.get())}, {u"card"_s, false}});
  // Named before the push, which takes the route's ownership away.
  route->setName(u"attachPanel"_s);
  QPointer<NavRoute> pushed = scope.read(rootNavigatorProvider).push(std::move(route));
  if (!pushed)
    co_return;
  auto answering = routeAnswer(pushed);
  co_await answering;
  // The route's answer carries no choice here; it only marks the moment, and the index comes from
  // the state.
  state->runChosen();
}

} // namespace quorel
