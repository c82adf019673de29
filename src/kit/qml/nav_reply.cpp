/*
 * Joins an answer and its callback whichever comes first: `then` and `finish` each store their
 * half, and `deliver` runs once both are there.
 */
#include "kit/qml/nav_reply.h"

#include "kit/navigator.h"

#include <QDebug>
#include <QJSEngine>
#include <QTimer>

namespace quorel {

NavReply::NavReply(QJSEngine* engine, QObject* parent)
    : QObject(parent)
    , engine_(engine)
{}

void NavReply::then(const QJSValue& callback)
{
  callback_ = callback;
  if (finished_)
    deliver();
}

void NavReply::finish(const QVariant& result)
{
  if (finished_)
    return;
  // Set before `done` goes out, so a slot that calls `finish` again returns at once.
  finished_ = true;
  result_ = result;
  emit done(result_);
  deliver();
  // Kept a moment for a `then` added right after the answer, then dropped.
  QTimer::singleShot(0, this, &QObject::deleteLater);
}

void NavReply::setRoute(NavRoute* route)
{
  route_ = route;
}

void NavReply::dismiss()
{
  if (auto* route = qobject_cast<NavRoute*>(route_.data()); route && !finished_)
    route->close();
}

void NavReply::deliver()
{
  if (!callback_.isCallable())
    return;
  // The member is emptied before the call, so a `then` made inside the callback isn't wiped
  // afterwards.
  QJSValue callback = callback_;
  callback_ = QJSValue();
  QJSValue argument = QJSValue(QJSValue::UndefinedValue);
  if (result_.isValid() && engine_)
    argument = engine_->toScriptValue(result_);
  const QJSValue outcome = callback.call({argument});
  if (outcome.isError())
    qWarning("%s", qPrintable(outcome.toString()));
}

} // namespace quorel
