#pragma once

// The attachment panel behind the composer's "+": round tiles for the built-in kinds of
// attachment followed by the attachment-menu bots, four to a row. On a wide window a card
// above the "+" button that a tap outside closes; otherwise a bottom sheet. Choosing a tile
// closes the panel first, then runs its action.
//
//   QList<AttachItem> items{{.label = s.t(u"File"_s, u"فایل"_s), .icon = u"description"_s,
//                            .color = QColor(0x7B61FF), .key = u"attach-file"_s,
//                            .action = [] { ... }}};
//   co_await showAttachPanel(scope, plusButton, items, plusButton->mapToScene({0, 0}));

#include "base/scope.h"
#include "chat/api/users_api.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>

#include <functional>
#include <optional>

namespace quorel {

/// One tile of the panel: a built-in kind (icon in its colour) or a bot (drawn with its icon).
struct AttachItem
{
  QString label;
  std::function<void()> action;
  QString icon = {};
  QColor color = {};
  std::optional<AttachMenuBot> bot = {};
  QString key = {};
};

/// The panel's tiles as the view reads them, and the one chosen.
class AttachPanelState : public QObject
{
  Q_OBJECT
  /// One map per tile: "label", "icon", "color", "key", and for a bot "bot" with "name",
  /// "avatar" and "icon" (addresses, empty when none).
  Q_PROPERTY(QVariantList tiles READ tiles CONSTANT)
  /// Where the wide card's left edge and bottom edge go.
  Q_PROPERTY(qreal cardLeft READ cardLeft CONSTANT)
  Q_PROPERTY(qreal cardBottom READ cardBottom CONSTANT)

public:
  AttachPanelState(QList<AttachItem> items, QPointF anchor, qreal windowWidth,
                   QObject* parent = nullptr);

  QVariantList tiles() const;
  qreal cardLeft() const { return cardLeft_; }
  qreal cardBottom() const { return cardBottom_; }

  /// Remembers the tile chosen (its action runs once the panel is closed).
  Q_INVOKABLE void choose(int index);
  /// Runs the chosen tile's action, if any, once.
  void runChosen();

private:
  QList<AttachItem> items_;
  qreal cardLeft_ = 8;
  qreal cardBottom_ = 0;
  int chosen_ = -1;
};

/// Shows the panel for the screen of `context` with its "+" at `anchor` (window coordinates);
/// completes when it closed (after the chosen action ran).
QCoro::Task<> showAttachPanel(Scope& scope, QPointer<QQuickItem> context, QList<AttachItem> items,
                              QPointF anchor);

} // namespace quorel
