/*
 * Opens the chat picker, sends the messages and chosen chats to the server in one forward request,
 * and reports the outcome as a bool. forward() is the QML entry: it converts its arguments and
 * returns a NavReply, which answer() finishes once showForwardSheet() is done. The window or the
 * reply may go during the waits, so each is checked again afterwards.
 */
#include "features/chatpicker/qml/forward_sheet.h"

#include "base/qml_scope.h"
#include "base/scope_link.h"
#include "chat/api/messages_api.h"
#include "features/chatpicker/qml/pick_chats.h"
#include "kit/qml/nav_reply.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "l10n/s.h"

#include <QJSValue>
#include <QPointer>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace quorel {

QCoro::Task<bool> showForwardSheet(Scope& scope, qint64 fromRoom, QList<qint64> seqs)
{
  // The window may go while the picker is open or the request is out.
  ScopeLink link;
  link.attach(scope);
  // The picker goes when the chat the messages come from locks.
  auto picking = pickChatsToSend(scope, std::nullopt, fromRoom);
  const std::optional<QList<qint64>> rooms = co_await picking;
  // Read through the link because `scope` may be gone after the wait; a null API ends in false
  // without a toast.
  MessagesApi* api = link.read(messagesApiProvider);
  if (!rooms || rooms->isEmpty() || !api)
    co_return false;
  try {
    auto forwarding = api->forward(fromRoom, seqs, *rooms);
    co_await forwarding;
  } catch (const std::exception&) {
    // The toast needs a living window; the result is false either way.
    if (Scope* live = link.get()) {
      const S& s = live->read(languageProvider).s();
      live->read(toastsProvider).show(s.t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s));
    }
    co_return false;
  }
  co_return true;
}

ForwardingObject::ForwardingObject(Scope& scope, QJSEngine* engine, QObject* parent)
    : QObject(parent)
    , scope_(scope)
    , engine_(engine)
{}

ForwardingObject* ForwardingObject::create(QQmlEngine* engine, QJSEngine*)
{
  // The engine is also the parent, so the object is deleted with it.
  return new ForwardingObject(scopeOf(engine), engine, engine);
}

namespace {

QCoro::Task<> answer(Scope& scope, qint64 fromRoom, QList<qint64> seqs, QPointer<NavReply> reply)
{
  auto forwarding = showForwardSheet(scope, fromRoom, std::move(seqs));
  const bool sent = co_await forwarding;
  // The QPointer is null if the reply was deleted meanwhile; the forwarding itself still ran to
  // its end.
  if (reply)
    reply->finish(sent);
}

} // namespace

NavReply* ForwardingObject::forward(double fromRoom, const QVariant& seqs)
{
  // A list written in QML arrives as a script value.
  const QVariant list = seqs.metaType() == QMetaType::fromType<QJSValue>()
                            ? seqs.value<QJSValue>().toVariant()
                            : seqs;
  QList<qint64> ids;
  for (const QVariant& seq : list.toList())
    ids.append(seq.toLongLong());
  auto* reply = new NavReply(engine_, this);
  // The task is not awaited: it carries on by itself while QML already holds the reply.
  answer(scope_, qint64(fromRoom), std::move(ids), reply);
  return reply;
}

} // namespace quorel
