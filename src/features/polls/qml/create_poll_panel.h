#pragma once

// Opening the "New poll" panel of a room.
//
//   co_await showCreatePoll(scope, item, roomId);   // C++: finishes when the panel closes
//   onTap: Polls.showCreatePoll(view, roomId)       // QML, the singleton of Quorel.Features.Polls
//
// On a wide window a dialog of 540 × 640 over the whole window (also when asked from the
// detail pane, where the kit's panels would otherwise become pages); otherwise a page pushed on
// the navigator that holds `context`.

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorel {

/// The dialog's height on wide windows (its width is the kit's panel width, 540).
inline constexpr int kCreatePollHeight = 640;

QCoro::Task<> showCreatePoll(Scope& scope, QPointer<QQuickItem> context, qint64 roomId);

class PollsObject : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(Polls)
  QML_SINGLETON

public:
  explicit PollsObject(Scope& scope, QObject* parent = nullptr);
  static PollsObject* create(QQmlEngine* engine, QJSEngine*);

  /// Opens the panel for room `roomId` from `context` (see above).
  Q_INVOKABLE void showCreatePoll(QQuickItem* context, double roomId) const;

private:
  Scope& scope_;
};

} // namespace quorel
