/*
 * Finds where a forwarded message came from and navigates there, and creates the track queue for a
 * bubble's voice card. BubbleActions fetches the current repository from the scope on each call,
 * so a missing one is handled call by call. openForwardSource reads the link, looks the room up in
 * the local database and lets forwardLocation choose between chat and post page. The lookup can
 * suspend, so objects that may vanish meanwhile are held through QPointer.
 */
#include "features/chat/forward_source.h"

#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "features/chat/audio_run.h"
#include "features/chat/message_meta.h"
#include "kit/router.h"
#include "l10n/language.h"
#include "net/pids/pids.h"
#include "shell/route_facts.h"
#include "store/app_db.h"

#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace quorel {

namespace chat {

QString forwardLocation(qint64 roomId, qint64 seq, const std::optional<db::Room>& room,
                        const RouteFacts& facts)
{
  // All three conditions are needed for the chat route: room 12 at message 340 gives
  // "/rooms/12?jump=340". An uncached room, a personal channel or a community goes to the post
  // path instead.
  if (room && !room->personalOf && room->type != u"community")
    return u"/rooms/%1?jump=%2"_s.arg(roomId).arg(seq);
  return facts.postPath(roomId, seq);
}

QCoro::Task<> openForwardSource(Scope& scope, db::AppDb* db, QPointer<QObject> view,
                                QJsonObject forwardedFrom)
{
  const std::optional<PostLink> link = postLinkOf(forwardedFrom);
  if (!link)
    co_return;
  const QJsonValue code = forwardedFrom.value("code"_L1);
  // Handed over before the lookup suspends, and so before the navigation. A code that is missing
  // or not a text is passed as an empty string.
  scope.read(pidsProvider)
      .post(link->roomId, link->seq, code.isString() ? code.toString() : QString());
  std::optional<db::Room> room;
  if (QPointer<db::AppDb> guard(db); guard) {
    try {
      room = co_await guard->room(link->roomId);
    } catch (const std::exception&) {
      room.reset(); // an unreadable cache counts as not cached
    }
  }
  // The view may have been closed during the lookup. Leaving here avoids navigating on behalf of a
  // closed page and keeps the scope reference from being used after it.
  if (!view)
    co_return;
  appGo(scope, forwardLocation(link->roomId, link->seq, room, scope.read(routeFactsProvider)));
}

} // namespace chat

BubbleActions::BubbleActions(Scope& scope, QObject* parent)
    : QObject(parent)
    , scope_(scope)
{}

void BubbleActions::openForwardSource(const QVariantMap& forwardedFrom)
{
  ChatRepository* repo = scope_.read(repositoryProvider).get();
  // Not awaited: the coroutine owns copies of the map and the view pointer, and this object serves
  // as the view whose end cancels the navigation.
  chat::openForwardSource(scope_, repo ? &repo->db() : nullptr, QPointer<QObject>(this),
                          QJsonObject::fromVariantMap(forwardedFrom));
}

TrackQueueSource* BubbleActions::audioRun(qint64 roomId, qint64 seq, QObject* card)
{
  ChatRepository* repo = scope_.read(repositoryProvider).get();
  const QPointer<ChatRepository> guard(repo);
  // The address callback holds a guarded pointer because the queue can outlive the repository;
  // after that, addresses are returned unchanged. Without a card, this object is passed as the
  // parent instead.
  return new AudioRunSource(
      repo ? &repo->db() : nullptr,
      [guard](const QString& url) { return guard ? guard->absolute(url) : url; },
      scope_.read(languageProvider).s(), roomId, seq, card ? card : this);
}

} // namespace quorel
