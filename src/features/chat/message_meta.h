#pragma once

// Reading a message row's JSON columns: `meta`, `attachments`, `reactions` and `local_files`.
// Nothing here throws: a column that does not decode gives no values (meta) or an empty list.
//
//   const MessageMeta meta = readMeta(m.meta, m.kind, m.deleted);
//   if (meta.forwardedFrom) ...
//   const QList<QJsonObject> files = parseAttachments(m.attachments);
//   const QList<Reaction> chips = parseReactions(m.reactions);

#include "features/places/place.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace quorel::chat {

/// One reaction of a message: an emoji and who chose it, in display order.
struct Reaction
{
  QString emoji;
  QList<qint64> userIds;

  int count() const { return int(userIds.size()); }
  bool chosenBy(qint64 userId) const { return userIds.contains(userId); }
  bool operator==(const Reaction&) const = default;
};

/// The objects of a JSON array text; elements that are not objects are skipped. Anything that
/// is not an array gives an empty list.
QList<QJsonObject> parseAttachments(const QString& text);

/// The reactions of a JSON array text. Every element must hold a text `emoji` and an array
/// `user_ids`, else the whole list is empty; ids that are not whole numbers are left out.
QList<Reaction> parseReactions(const QString& text);

/// The id of an attachment as text (a number in decimal, or the text itself); "" otherwise.
QString attachmentIdText(const QJsonObject& attachment);

/// The album of a message: its pictures (isImageMime) and videos, in order. The bubble draws an
/// album only from two items on.
QList<QJsonObject> albumOf(const QList<QJsonObject>& attachments);
bool isAlbumItem(const QJsonObject& attachment);

using quorel::Place;

/// The place of a `location` value (Place::fromLocation).
std::optional<Place> placeFromMeta(const QJsonValue& value);

/// The values of a message's meta. A key is present only with the JSON type it is read as.
struct MessageMeta
{
  std::optional<QJsonObject> forwardedFrom;
  std::optional<qint64> poll;
  /// Only on messages of kind "location".
  std::optional<Place> location;
  /// Only on messages of kind "sticker".
  std::optional<QJsonObject> sticker;
  std::optional<QJsonObject> viaBot;
  std::optional<QJsonObject> story;
  std::optional<QJsonObject> game;
  std::optional<QJsonObject> contact;
  std::optional<QJsonObject> link;
  /// Never on deleted messages.
  std::optional<QString> application;
  std::optional<QJsonObject> quote;
  std::optional<QJsonArray> gameScores;
  /// The entities of a bridged message and the text they refer to: both or neither.
  std::optional<QJsonArray> tgEntities;
  std::optional<QString> tgText;

  bool operator==(const MessageMeta&) const = default;
};

/// Reads the meta text of a message of `kind`. Empty text, text that is not JSON or not a JSON
/// object gives no values.
MessageMeta readMeta(const QString& text, const QString& kind, bool deleted);

/// The room and seq of a `forwarded_from` (or `quote`) object when both are whole numbers.
struct PostLink
{
  qint64 roomId = 0;
  qint64 seq = 0;
  bool operator==(const PostLink&) const = default;
};
std::optional<PostLink> postLinkOf(const QJsonObject& o);

} // namespace quorel::chat
