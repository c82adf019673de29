/*
 * Lets QML wait for ensureMyChannel: a reply object goes back to the caller and a detached
 * coroutine finishes it with the result.
 */
#include "features/channel/qml/my_channel_object.h"

#include "base/qml_scope.h"
#include "features/channel/my_channel.h"

#include <QQmlEngine>

namespace quorel {

MyChannelObject::MyChannelObject(Scope& scope, QJSEngine* engine, QObject* parent)
    : QObject(parent)
    , scope_(scope)
    , engine_(engine)
{}

MyChannelObject* MyChannelObject::create(QQmlEngine* engine, QJSEngine*)
{
  return new MyChannelObject(scopeOf(engine), engine);
}

NavReply* MyChannelObject::ensure(QQuickItem* context)
{
  auto* answer = new NavReply(engine_, this);
  // Keeps the JavaScript garbage collector from deleting the reply; it belongs to its parent, this
  // object.
  QJSEngine::setObjectOwnership(answer, QJSEngine::CppOwnership);
  // Everything comes in as parameters, which live in the coroutine frame; captures would die with
  // the temporary lambda while the coroutine is suspended.
  [](Scope& scope, QPointer<QObject> context, QPointer<NavReply> answer) -> QCoro::Task<> {
    const std::optional<qint64> room = co_await ensureMyChannel(scope, context);
    if (answer)
      answer->finish(room ? QVariant(double(*room)) : QVariant::fromValue(nullptr));
  }(scope_, QPointer<QObject>(context), QPointer(answer));
  return answer;
}

} // namespace quorel
