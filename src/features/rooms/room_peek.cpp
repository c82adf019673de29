/*
 * Turns message records into the short lines of the peek card and carries one peek from loading
 * the room to acting on how its layer closed. peekLines filters a list and has peekLine build each
 * line, which labels attachments through attachmentLabel and takes bodies through shownBody.
 * showRoomPeek is a coroutine that freezes the menu facts, pushes the overlay and waits for its
 * answer: a bool from the card or the id of a menu entry. After its waits it checks scope and
 * context again, since either may be gone by then.
 */
#include "features/rooms/room_peek.h"

#include "base/log.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "chat/sealed_bodies.h"
#include "features/rooms/room_menu.h"
#include "kit/navigator.h"
#include "kit/route_answer.h"
#include "kit/router.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "text/message_markup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorel {

bool peekFromServer(const db::Room& room)
{
  return room.syncedSeq == 0;
}

QString attachmentLabel(const QString& attachmentsJson, const S& s)
{
  // An empty text is an empty list; anything that is not a list of objects shows no label.
  const QString text = attachmentsJson.trimmed().isEmpty() ? u"[]"_s : attachmentsJson;
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
  // Unreadable JSON gives a null document, which is no array, so it leaves here together with
  // "[]"; at(0) below needs one element.
  if (!doc.isArray() || doc.array().isEmpty())
    return {};
  const QString mime = doc.array().at(0).toObject().value(u"mime"_s).toString();
  if (mime.startsWith(u"image/"))
    return u"📷 "_s + s.t(u"Photo"_s, u"عکس"_s);
  if (mime.startsWith(u"audio/"))
    return u"🎤 "_s + s.t(u"Voice message"_s, u"پیام صوتی"_s);
  if (mime.startsWith(u"video/"))
    return u"🎬 "_s + s.t(u"Video"_s, u"ویدیو"_s);
  return u"📎 "_s + s.t(u"File"_s, u"فایل"_s);
}

PeekLine peekLine(const db::Message& message, qint64 me, const S& s, const SealedBodies* sealed)
{
  PeekLine line;
  // Without a client id, room 12 and seq 345 give the key "12:345".
  line.key = message.clientMsgId.isEmpty()
                 ? QString::number(message.roomId) + u':' + QString::number(message.seq)
                 : message.clientMsgId;
  line.own = message.authorId == me;
  if (message.kind == u"sticker") {
    line.sticker = true;
    // Unreadable meta yields an empty object: the line stays a sticker, with an empty url and
    // mime.
    const QJsonObject meta = QJsonDocument::fromJson(message.meta.toUtf8()).object();
    const QJsonObject sticker = meta.value(u"sticker"_s).toObject();
    line.stickerUrl = sticker.value(u"url"_s).toString();
    line.stickerMime = sticker.value(u"mime"_s).toString();
    return line;
  }
  const QString plain = text::plainText(shownBody(sealed, message.roomId, message.body));
  const QString label = attachmentLabel(message.attachments, s);
  // A photo with the caption "Hi" reads "📷 Photo · Hi", without a caption just "📷 Photo".
  if (label.isEmpty())
    line.text = plain;
  else
    line.text = plain.isEmpty() ? label : label + u" · "_s + plain;
  if (!line.own)
    line.author = message.authorName;
  return line;
}

QList<PeekLine> peekLines(const QList<db::Message>& newestFirst, qint64 me, const S& s,
                          const SealedBodies* sealed)
{
  QList<PeekLine> out;
  QSet<QString> keys;
  for (const db::Message& m : newestFirst) {
    if (m.kind == u"system")
      continue;
    PeekLine line = peekLine(m, me, s, sealed);
    // A key met twice (a server list repeating a message) keeps its first line.
    if (keys.contains(line.key))
      continue;
    // Stored before the move below, which may leave line.key empty.
    keys.insert(line.key);
    out.append(std::move(line));
  }
  return out;
}

QCoro::Task<> showRoomPeek(Scope& scope, qint64 roomId, QPointer<QObject> context)
{
  QPointer<Scope> guard(&scope);
  const bool hadContext = !context.isNull();
  // A context that was null from the start does not count as lost; only one that was given and
  // then destroyed ends the peek.
  const auto live = [&] { return guard && guard->isLive() && (!hadContext || context); };
  QPointer<ChatRepository> repo = scope.isLive() ? scope.read(repositoryProvider).get() : nullptr;
  if (!repo)
    co_return;
  std::optional<db::Room> room;
  try {
    room = co_await repo->db().room(roomId);
  } catch (const std::exception& e) {
    logFailure(u"room peek: ", QString::fromUtf8(e.what()));
    co_return;
  }
  if (!room || !live())
    co_return;
  // The entries are built once, before the layer opens, without a position.
  const RoomMenuFacts facts = roomMenuFacts(*guard, *room);
  const QList<RoomMenuOption> options =
      roomMenuOptions(*room, facts, guard->read(languageProvider).s());
  NavRoute* route =
      guard->read(rootNavigatorProvider)
          .push(NavRoute::make(NavRoute::Kind::Overlay,
                               QUrl(u"qrc:/Quorel/Features/Rooms/RoomPeek.qml"_s),
                               {{u"roomId"_s, room->id}, {u"options"_s, shownOptions(options)}},
                               {{u"barrier"_s, u"transparent"_s}}));
  if (!route)
    co_return;
  auto closing = routeAnswer(route);
  const QVariant result = co_await closing;
  if (!live())
    co_return;
  // The type is tested before any conversion to text, because a bool would turn into "true" or
  // "false" and pass for an entry id.
  if (result.typeId() == QMetaType::Bool) {
    if (result.toBool())
      appGo(*guard, u"/rooms/"_s + QString::number(room->id));
    co_return;
  }
  const QString chosen = result.isValid() && !result.isNull() ? result.toString() : QString();
  if (chosen.isEmpty())
    co_return;
  // The facts from before the layer opened are handed on, so the entry acts on the state its label
  // showed.
  co_await runRoomMenuEntry(*guard, *room, facts, chosen, std::nullopt, context);
}

} // namespace quorel
