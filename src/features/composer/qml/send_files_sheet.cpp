/*
 * Shows the send-files page as a route and suspends until that route answers. The coroutine builds
 * the state the page works on, pushes the route and turns its answer into a trimmed caption or
 * none.
 */
#include "features/composer/qml/send_files_sheet.h"

#include "base/scope_link.h"
#include "features/composer/send_files.h"
#include "kit/layout_rules.h"
#include "kit/navigator.h"
#include "kit/route_answer.h"
#include "l10n/language.h"

#include <QQuickWindow>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorel {

QCoro::Task<std::optional<QString>> askFilesCaption(Scope& scope, QPointer<QQuickItem> asking,
                                                    QList<Upload> uploads, QString initial)
{
  // The sendKey lambda outlives this block and runs at later key presses, so it shares a ScopeLink
  // and does not hold the Scope reference.
  auto link = std::make_shared<ScopeLink>();
  link->attach(scope);
  Navigator& nav = scope.read(rootNavigatorProvider);
  const S& s = scope.read(languageProvider).s();
  // The send-key setting as it is at each key press.
  auto sendKey = [link] {
    const PreferencesNotifier* prefs = link->read(preferencesProvider);
    return prefs ? prefs->state().sendKey : SendKey::enter;
  };
  // The coroutine frame owns the state and the route gets a bare pointer, so the state has to live
  // across the co_await.
  auto state = std::make_unique<SendFilesState>(std::move(uploads), std::move(initial), s,
                                                std::move(sendKey));
  const bool dialog = asking && asking->window() && isWide(asking->window()->width());
  auto route = NavRoute::make(
      dialog ? NavRoute::Kind::Dialog : NavRoute::Kind::Sheet,
      QUrl(u"qrc:/Quorel/Features/Composer/SendFilesSheet.qml"_s),
      {{u"state"_s, QVariant::fromValue<QObject*>(state.get())}, {u"dialog"_s, dialog}});
  route->setName(u"sendFiles"_s);
  QPointer<NavRoute> pushed = nav.push(std::move(route));
  if (!pushed)
    co_return std::nullopt;
  auto answering = routeAnswer(pushed);
  const QVariant answer = co_await answering;
  // An empty caption is still an answer: "  " comes back as "", while an answer that is no string
  // gives none.
  if (answer.typeId() != QMetaType::QString)
    co_return std::nullopt;
  co_return answer.toString().trimmed();
}

} // namespace quorel
