/*
 * Decodes the JSON texts stored with a message into typed values, without reporting errors. The
 * column parsers and readMeta() go through decode(), which yields an array, an object or nothing,
 * and then check the shape they need. Their tolerance differs: attachments skip a bad entry,
 * reactions give up the whole list, and metadata leaves the affected field unset.
 */
#include "features/chat/message_meta.h"

#include "l10n/format.h"
#include "net/json_read.h"
#include "text/entity_text.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel::chat {

namespace {

// Empty text and a syntax error give the same empty answer, so callers cannot tell an absent value
// from a damaged one.
std::optional<QJsonValue> decode(const QString& text)
{
  if (text.isEmpty())
    return std::nullopt;
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError)
    return std::nullopt;
  if (doc.isArray())
    return QJsonValue(doc.array());
  if (doc.isObject())
    return QJsonValue(doc.object());
  return std::nullopt;
}

std::optional<QJsonObject> objectAt(const QJsonObject& o, QLatin1StringView key)
{
  const QJsonValue v = o.value(key);
  return v.isObject() ? std::optional(v.toObject()) : std::nullopt;
}

std::optional<QString> textAt(const QJsonObject& o, QLatin1StringView key)
{
  const QJsonValue v = o.value(key);
  return v.isString() ? std::optional(v.toString()) : std::nullopt;
}

} // namespace

QList<QJsonObject> parseAttachments(const QString& text)
{
  QList<QJsonObject> out;
  const std::optional<QJsonValue> v = decode(text);
  if (!v || !v->isArray())
    return out;
  const QJsonArray array = v->toArray();
  out.reserve(array.size());
  // Entries that are not objects are skipped, so [{"id":1}, 5] gives one attachment and the count
  // can be lower than the array's length.
  for (const QJsonValue& e : array)
    if (e.isObject())
      out.append(e.toObject());
  return out;
}

QList<Reaction> parseReactions(const QString& text)
{
  const std::optional<QJsonValue> v = decode(text);
  if (!v || !v->isArray())
    return {};
  const QJsonArray array = v->toArray();
  QList<Reaction> out;
  out.reserve(array.size());
  for (const QJsonValue& e : array) {
    // toObject() gives an empty object for any other type, so the members can be read before the
    // checks below.
    const QJsonObject o = e.toObject();
    const QJsonValue emoji = o.value("emoji"_L1);
    const QJsonValue ids = o.value("user_ids"_L1);
    // One malformed entry empties the whole result, including reactions already read.
    if (!e.isObject() || !emoji.isString() || !ids.isArray())
      return {};
    Reaction r{.emoji = emoji.toString(), .userIds = {}};
    const QJsonArray idArray = ids.toArray();
    r.userIds.reserve(idArray.size());
    // Here only the single id is dropped: a reaction stays even when none of its ids can be read.
    for (const QJsonValue& id : idArray)
      if (const std::optional<qint64> n = json::exactInteger(id))
        r.userIds.append(*n);
    out.append(std::move(r));
  }
  return out;
}

// A text id comes back unchanged, even when empty. An empty answer thus means no usable id, and
// downloadItems() then takes the url as its key.
QString attachmentIdText(const QJsonObject& attachment)
{
  const QJsonValue id = attachment.value("id"_L1);
  if (id.isString())
    return id.toString();
  if (const std::optional<qint64> n = json::exactInteger(id))
    return QString::number(*n);
  return {};
}

bool isAlbumItem(const QJsonObject& attachment)
{
  const QJsonValue mime = attachment.value("mime"_L1);
  if (!mime.isString())
    return false;
  const QString m = mime.toString();
  return isImageMime(m) || m.startsWith(u"video/");
}

QList<QJsonObject> albumOf(const QList<QJsonObject>& attachments)
{
  QList<QJsonObject> out;
  for (const QJsonObject& a : attachments)
    if (isAlbumItem(a))
      out.append(a);
  return out;
}

std::optional<Place> placeFromMeta(const QJsonValue& value)
{
  return Place::fromLocation(value);
}

// Text that is not a JSON object gives a default MessageMeta, the same as a message without
// metadata.
MessageMeta readMeta(const QString& text, const QString& kind, bool deleted)
{
  MessageMeta m;
  const std::optional<QJsonValue> v = decode(text);
  if (!v || !v->isObject())
    return m;
  const QJsonObject o = v->toObject();
  m.forwardedFrom = objectAt(o, "forwarded_from"_L1);
  m.poll = json::exactInteger(o.value("poll"_L1));
  // The location and sticker members count only for a message of that kind; under another kind
  // they are ignored even when present.
  if (kind == u"location")
    m.location = placeFromMeta(o.value("location"_L1));
  if (kind == u"sticker")
    m.sticker = objectAt(o, "sticker"_L1);
  m.viaBot = objectAt(o, "via_bot"_L1);
  m.story = objectAt(o, "story"_L1);
  m.game = objectAt(o, "game"_L1);
  m.contact = objectAt(o, "contact"_L1);
  m.link = objectAt(o, "link"_L1);
  // A deleted message keeps its other metadata but loses this text.
  if (!deleted)
    m.application = textAt(o, "application"_L1);
  m.quote = objectAt(o, "quote"_L1);
  if (const QJsonValue scores = o.value("game_scores"_L1); scores.isArray())
    m.gameScores = scores.toArray();
  const std::optional<QString> tgText = textAt(o, "tg_text"_L1);
  std::optional<QJsonArray> entities = text::entitiesFromMeta(o.value("tg_entities"_L1));
  // Entities and their text are set together or not at all, so a reader that finds one can rely on
  // the other.
  if (entities && tgText) {
    m.tgEntities = std::move(entities);
    m.tgText = tgText;
  }
  return m;
}

// Both numbers are required, since a seq identifies a message only within its room.
std::optional<PostLink> postLinkOf(const QJsonObject& o)
{
  const std::optional<qint64> room = json::exactInteger(o.value("room_id"_L1));
  const std::optional<qint64> seq = json::exactInteger(o.value("seq"_L1));
  if (!room || !seq)
    return std::nullopt;
  return PostLink{.roomId = *room, .seq = *seq};
}

} // namespace quorel::chat
