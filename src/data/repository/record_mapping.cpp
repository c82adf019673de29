/*
 * Maps the server's JSON records to database rows for rooms, their peers and messages, and builds
 * the one-line preview of a room's last message. Members that the database keeps as JSON go
 * through jsonText, which prefers the received text because QJsonObject sorts its members by key.
 * roomRow calls previewOf for the last message, and messageRecord builds on messageRow. A date or
 * comment count that is present but unreadable throws ApiError instead of being stored as unset.
 */
#include "data/repository/record_mapping.h"

#include "core/ordered_json.h"
#include "data/api_error.h"
#include "data/json_read.h"
#include "data/session/session.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace quorel::records {

namespace {

// QJsonObject::value gives Undefined for a missing member, so a missing member and an explicit
// null are treated alike wherever this is used.
bool absent(const QJsonValue& v)
{
  return v.isUndefined() || v.isNull();
}

/// The compact JSON of a member, `fallback` when it is absent or null; members in the order
/// of the record's text, when it is known.
QString jsonText(const QJsonObject& o, QLatin1StringView key, const QString& fallback,
                 const json::ReceivedText& text)
{
  const QJsonValue v = o.value(key);
  if (absent(v))
    return fallback;
  // Serialising the parsed value would turn {"b":1,"a":2} into a before b. The received text is
  // therefore used for values that hasMemberOrder accepts, and an empty result from it falls
  // through to the sorted form.
  if (!text.isEmpty() && json::hasMemberOrder(v)) {
    const QString received = text.member(key).compact();
    if (!received.isEmpty())
      return received;
  }
  return compactJson(v);
}

bool isSystem(const QJsonObject& m)
{
  return m.value(u"kind") == u"system"_s;
}

/// Flags the server sets by giving a date: true when the member is present and not null.
bool isSet(const QJsonObject& o, QStringView key)
{
  return !absent(o.value(key));
}

QDateTime readDate(const QJsonValue& v, QStringView key)
{
  if (!v.isString())
    throw ApiError::format(u"`%1` is not a date"_s.arg(key));
  const QDateTime at = parseIsoInstant(v.toString());
  if (!at.isValid())
    throw ApiError::format(u"`%1` is not a date"_s.arg(key));
  return at;
}

template <typename F, typename T> void take(F& field, const db::Change<T>& change)
{
  if (!change.present())
    return;
  // Only a field declared as std::optional of the column's type can take a null. Any other field
  // reads value() directly, and a change that is not present has already left the field as it was.
  if constexpr (std::is_same_v<F, std::optional<T>>)
    field = change.isNull() ? std::nullopt : std::optional<T>(change.value());
  else
    field = change.value();
}

} // namespace

std::optional<QString> linkOf(const QString& server, const QJsonValue& value)
{
  // A value of another type, or an empty string, means no link; it does not throw as a bad date
  // does.
  if (!value.isString() || value.toString().isEmpty())
    return std::nullopt;
  return absoluteAddress(server, value.toString());
}

QString compactJson(const QJsonValue& value)
{
  return QString::fromUtf8(OrderedJson(value).toJson());
}

// Only a missing or null member gives none. A member that is present but is no valid date throws,
// so a malformed date is never mistaken for an unset one.
std::optional<QDateTime> optDate(const QJsonObject& o, QStringView key)
{
  const QJsonValue v = o.value(key);
  if (absent(v))
    return std::nullopt;
  return readDate(v, key);
}

QDateTime requireDate(const QJsonObject& o, QStringView key)
{
  const QJsonValue v = o.value(key);
  if (absent(v))
    throw ApiError::format(u"`%1` is missing"_s.arg(key));
  return readDate(v, key);
}

// Matches the places where roomRow uses the received text: secret, call, and the meta of a last
// message of kind system. A further member that roomRow reads through jsonText has to be tested
// here too, or the answer no longer covers it.
bool roomNeedsText(const QJsonObject& r)
{
  if (json::hasMemberOrder(r.value(u"secret")) || json::hasMemberOrder(r.value(u"call")))
    return true;
  const QJsonValue last = r.value(u"last_message");
  return last.isObject() && isSystem(last.toObject()) &&
         json::hasMemberOrder(last.toObject().value(u"meta"));
}

db::RoomsCompanion roomRow(const QJsonObject& r, const QString& server,
                           const std::optional<db::Room>& existing, const json::ReceivedText& text)
{
  using json::isTrue;
  using json::optInteger;
  using json::optNullableInteger;
  using json::optNullableText;
  using json::optText;
  using json::requireInteger;
  using json::requireText;

  const QJsonObject last = json::optObject(r, u"last_message");
  // Tested on the raw value, so an empty last_message object still counts as a message, while a
  // missing or null one gives an empty preview of kind text with no author.
  const bool hasLast = r.value(u"last_message").isObject();

  // Designated initialisers must follow the declaration order of the companion's fields.
  // invite_active is true unless the member is exactly false, so a missing or null one counts as
  // active. For favorite, hidden and archived only the presence of the date matters; its text is
  // not parsed. The received text goes to previewOf only for a system message, the one kind that
  // uses it.
  db::RoomsCompanion c{
      .id = requireInteger(r, u"id"),
      .type = requireText(r, u"type"),
      .name = requireText(r, u"name"),
      .description = optText(r, u"description"),
      .privacy = optText(r, u"privacy", u"private"_s),
      .username = optText(r, u"username"),
      .verified = optText(r, u"verified"),
      .peerVerified = optText(r, u"peer_verified"),
      .businessBadge = optText(r, u"business_badge"),
      .readOnly = isTrue(r, u"read_only"),
      .lastSeq = requireInteger(r, u"last_seq"),
      .lastMessageAt = optDate(r, u"last_message_at"),
      .createdAt = optDate(r, u"created_at"),
      .role = requireText(r, u"role"),
      .lastReadSeq = requireInteger(r, u"last_read_seq"),
      .notifyLevel = optText(r, u"notify_level", u"all"_s),
      .muteUntil = optDate(r, u"mute_until"),
      .favorite = isSet(r, u"favorite_at"),
      .hidden = isSet(r, u"hidden_at"),
      .archived = isSet(r, u"archived_at"),
      .personalOf = optNullableInteger(r, u"personal_of"),
      .rules = optText(r, u"rules"),
      .feedOnly = isTrue(r, u"feed_only"),
      .bridgeNetwork = optText(r, u"bridge_network"),
      .commentsEnabled = isTrue(r, u"comments_enabled"),
      .secret = jsonText(r, "secret"_L1, {}, text),
      .unread = optInteger(r, u"unread", 0),
      .mentions = optInteger(r, u"mentions", 0),
      .peerId = optNullableInteger(r, u"peer_id"),
      .peerReadSeq = optNullableInteger(r, u"peer_read_seq"),
      .peerName = optNullableText(r, u"peer_name"),
      .peerUsername = optNullableText(r, u"peer_username"),
      .peerPresence = optNullableText(r, u"peer_presence"),
      .peerStatusText = optNullableText(r, u"peer_status_text"),
      .peerIsBot = isTrue(r, u"peer_is_bot"),
      .peerAvatarUrl = linkOf(server, r.value(u"peer_avatar_url")),
      .avatarUrl = linkOf(server, r.value(u"avatar_url")),
      .inviteKey = optNullableText(r, u"invite_key"),
      .inviteActive = r.value(u"invite_active") != QJsonValue(false),
      .memberCount = optInteger(r, u"member_count", 0),
      .call = jsonText(r, "call"_L1, {}, text),
      .preview = hasLast ? previewOf(last, isSystem(last) ? text.member("last_message"_L1)
                                                          : json::ReceivedText())
                         : QString(),
      .previewKind = hasLast ? optText(last, u"kind", u"text"_s) : u"text"_s,
      .previewAuthor = hasLast ? optNullableInteger(last, u"author_id") : std::nullopt,
      .previewAuthorName = hasLast ? optText(last, u"author_name") : QString(),
  };
  // The draft and the unread mark are not read from the record, so they are carried over from the
  // row already held; otherwise a refresh built from this row would not keep them.
  if (existing) {
    c.draft = existing->draft;
    c.markedUnread = existing->markedUnread;
  }
  return c;
}

db::UsersCompanion peerRow(const QJsonObject& r, const QString& server, bool online)
{
  // peer_id is read as required here, while roomRow accepts a room without one, so this is meant
  // for rooms that have a peer. The online flag comes from the caller, and a missing presence
  // reads as online, where roomRow uses a nullable read with no such default.
  return db::UsersCompanion{
      .id = json::requireInteger(r, u"peer_id"),
      .username = json::optText(r, u"peer_username"),
      .displayName = json::optText(r, u"peer_name"),
      .statusText = json::optText(r, u"peer_status_text"),
      .presence = json::optText(r, u"peer_presence", u"online"_s),
      .avatarUrl = linkOf(server, r.value(u"peer_avatar_url")),
      .isBot = json::isTrue(r, u"peer_is_bot"),
      .online = online,
  };
}

db::MessagesCompanion messageRow(const QJsonObject& m, const json::ReceivedText& text)
{
  const QJsonValue comments = m.value(u"comments");
  // A missing or null count stays 0. Any other value must convert, and the throw below ensures
  // that the optional holds a number when it is dereferenced in the row.
  std::optional<qint64> commentCount = 0;
  if (!absent(comments)) {
    commentCount = json::truncatedInteger(comments);
    if (!commentCount)
      throw ApiError::format(u"`comments` is not a number"_s);
  }
  // state and localFiles are fixed starting values, not taken from the record. Missing reactions,
  // attachments and mentions become the text of an empty array, so those columns still hold JSON,
  // whereas a missing meta becomes an empty string.
  return db::MessagesCompanion{
      .roomId = json::requireInteger(m, u"room_id"),
      .seq = json::requireInteger(m, u"seq"),
      .authorId = json::requireInteger(m, u"author_id"),
      .authorName = json::optText(m, u"author_name"),
      .kind = json::optText(m, u"kind", u"text"_s),
      .body = json::optText(m, u"body"),
      .meta = jsonText(m, "meta"_L1, {}, text),
      .parentSeq = json::optNullableInteger(m, u"parent_seq"),
      .clientMsgId = json::requireText(m, u"client_msg_id"),
      .createdAt = requireDate(m, u"created_at"),
      .editedAt = optDate(m, u"edited_at"),
      .pinnedAt = optDate(m, u"pinned_at"),
      .deleted = json::isTrue(m, u"deleted"),
      .reactions = jsonText(m, "reactions"_L1, u"[]"_s, text),
      .attachments = jsonText(m, "attachments"_L1, u"[]"_s, text),
      .mentions = jsonText(m, "mentions"_L1, u"[]"_s, text),
      .comments = *commentCount,
      .state = 0,
      .localFiles = u"[]"_s,
  };
}

db::Message messageRecord(const QJsonObject& message, const json::ReceivedText& text)
{
  // messageRow reads client_msg_id with requireText, so a record without one gets an empty string
  // first. The change is made on a copy, and the caller's object stays as it was.
  QJsonObject m = message;
  if (absent(m.value(u"client_msg_id")))
    m.insert(u"client_msg_id"_s, u""_s);
  const db::MessagesCompanion set = messageRow(m, text);
  db::Message row;
// Expands to one take() per listed column, of which only the field name f is used. Row and
// companion must therefore name a column alike.
#define QUOREL_TAKE(T, f, c, n, d, r) take(row.f, set.f);
  QUOREL_MESSAGE_COLUMNS(QUOREL_TAKE)
#undef QUOREL_TAKE
  row.starred = false;
  return row;
}

QString previewOf(const QJsonObject& m, const json::ReceivedText& received)
{
  // Deletion is tested first, so a deleted message of whatever kind has an empty preview.
  if (json::isTrue(m, u"deleted"))
    return {};
  const QString kind = m.value(u"kind").toString();
  if (kind == u"system") {
    const QJsonValue meta = m.value(u"meta");
    // A system message previews as the JSON of its meta, not as readable text; without a meta it
    // is an empty object.
    return absent(meta) ? u"{}"_s : jsonText(m, "meta"_L1, {}, received);
  }
  // Newlines become spaces to keep the preview on one line: a poll with the body "Lunch\nFriday?"
  // gives "📊 Lunch Friday?". A location without text is trimmed to the bare pin.
  QString text = m.value(u"body").toString();
  text.replace(u'\n', u' ');
  if (kind == u"poll")
    return u"📊 "_s + text;
  if (kind == u"location")
    return (u"📍 "_s + text).trimmed();
  if (!text.isEmpty())
    return text;
  const QJsonArray files = m.value(u"attachments").toArray();
  if (files.isEmpty())
    return {};
  // Reached only when there is no text. The leading U+0000 sets the result apart from a typed
  // body: a first attachment of type image/png gives that character followed by "image/png".
  return QChar(0) + files.first().toObject().value(u"mime").toString();
}

} // namespace quorel::records
