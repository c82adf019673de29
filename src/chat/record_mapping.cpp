#include "chat/record_mapping.h"

#include "account/session.h"
#include "base/ordered_json.h"
#include "net/api_error.h"
#include "net/json_bytes.h"
#include "net/json_read.h"

#include <QJsonArray>

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string_view>

using namespace Qt::StringLiterals;

namespace quorel::records {

namespace {

bool absent(const QJsonValue& v)
{
  return v.isUndefined() || v.isNull();
}

/// The compact JSON of member `key`, whose value is `v`; `fallback` when it is absent or null.
/// Its members are in the order of the record's text, asked of `textOf` only when the order
/// counts, when that text is known.
template <typename TextOf>
QString jsonTextOf(const QJsonValue& v, QLatin1StringView key, const QString& fallback,
                   const TextOf& textOf)
{
  if (absent(v))
    return fallback;
  if (json::hasMemberOrder(v)) {
    const QString received = textOf().member(key).compact();
    if (!received.isEmpty())
      return received;
  }
  return compactJson(v);
}

/// The compact JSON of a member, `fallback` when it is absent or null; members in the order
/// of the record's text, when it is known.
QString jsonText(const QJsonObject& o, QLatin1StringView key, const QString& fallback,
                 const json::ReceivedText& text)
{
  return jsonTextOf(o.value(key), key, fallback,
                    [&]() -> const json::ReceivedText& { return text; });
}

bool isSystem(const QJsonObject& m)
{
  static const QJsonValue system(u"system"_s); // made once: a value of its own allocates
  return m.value("kind"_L1) == system;
}

/// Flags the server sets by giving a date: true when the member is present and not null.
template <typename Object> bool isSet(const Object& o, QLatin1StringView key)
{
  return !absent(o.value(key));
}

template <typename Key> QDateTime readDate(const QJsonValue& v, Key key)
{
  if (!v.isString())
    throw ApiError::format(u"`%1` is not a date"_s.arg(key.toString()));
  const QDateTime at = parseIsoInstant(v.toString());
  if (!at.isValid())
    throw ApiError::format(u"`%1` is not a date"_s.arg(key.toString()));
  return at;
}

template <typename Object, typename Key>
std::optional<QDateTime> optDateOf(const Object& o, Key key)
{
  const QJsonValue v = o.value(key);
  if (absent(v))
    return std::nullopt;
  return readDate(v, key);
}

template <typename Key> QDateTime requireDateOf(const QJsonObject& o, Key key)
{
  const QJsonValue v = o.value(key);
  if (absent(v))
    throw ApiError::format(u"`%1` is missing"_s.arg(key.toString()));
  return readDate(v, key);
}

/// The preview of a message that is neither deleted nor a system message, from its body;
/// none when it has no text (its files then make it).
std::optional<QString> bodyLine(QStringView kind, QString text)
{
  text.replace(u'\n', u' ');
  if (kind == "poll"_L1)
    return u"📊 "_s + text;
  if (kind == "location"_L1)
    return (u"📍 "_s + text).trimmed();
  if (!text.isEmpty())
    return text;
  return std::nullopt;
}

template <typename F, typename T> void take(F& field, const db::Change<T>& change)
{
  if (!change.present())
    return;
  if constexpr (std::is_same_v<F, std::optional<T>>)
    field = change.isNull() ? std::nullopt : std::optional<T>(change.value());
  else
    field = change.value();
}

} // namespace

std::optional<QString> linkOf(const QString& server, const QJsonValue& value)
{
  if (!value.isString() || value.toString().isEmpty())
    return std::nullopt;
  return absoluteAddress(server, value.toString());
}

QString compactJson(const QJsonValue& value)
{
  return QString::fromUtf8(OrderedJson(value).toJson());
}

std::optional<QDateTime> optDate(const QJsonObject& o, QStringView key)
{
  return optDateOf(o, key);
}

std::optional<QDateTime> optDate(const QJsonObject& o, QLatin1StringView key)
{
  return optDateOf(o, key);
}

QDateTime requireDate(const QJsonObject& o, QStringView key)
{
  return requireDateOf(o, key);
}

QDateTime requireDate(const QJsonObject& o, QLatin1StringView key)
{
  return requireDateOf(o, key);
}

namespace {

/// The members roomRowOf reads, sorted.
std::span<const QLatin1StringView> roomMemberNames()
{
  static const auto names = [] {
    std::array list{
        "id"_L1,
        "type"_L1,
        "name"_L1,
        "description"_L1,
        "privacy"_L1,
        "username"_L1,
        "verified"_L1,
        "peer_verified"_L1,
        "business_badge"_L1,
        "read_only"_L1,
        "last_seq"_L1,
        "last_message_at"_L1,
        "created_at"_L1,
        "role"_L1,
        "last_read_seq"_L1,
        "notify_level"_L1,
        "mute_until"_L1,
        "favorite_at"_L1,
        "hidden_at"_L1,
        "archived_at"_L1,
        "personal_of"_L1,
        "rules"_L1,
        "feed_only"_L1,
        "bridge_network"_L1,
        "comments_enabled"_L1,
        "secret"_L1,
        "unread"_L1,
        "mentions"_L1,
        "peer_id"_L1,
        "peer_read_seq"_L1,
        "peer_name"_L1,
        "peer_username"_L1,
        "peer_presence"_L1,
        "peer_status_text"_L1,
        "peer_is_bot"_L1,
        "peer_avatar_url"_L1,
        "avatar_url"_L1,
        "invite_key"_L1,
        "invite_active"_L1,
        "member_count"_L1,
        "call"_L1,
        "last_message"_L1,
    };
    std::sort(list.begin(), list.end());
    return list;
  }();
  return names;
}

/// A room record as a change set; `textOf` gives the record's text, asked for only when a
/// JSON column depends on the order of its members.
template <typename TextOf>
db::RoomsCompanion roomRowOf(const QJsonObject& record, const QString& server,
                             const std::optional<db::Room>& existing, const TextOf& textOf)
{
  using json::isTrue;
  using json::optInteger;
  using json::optNullableInteger;
  using json::optNullableText;
  using json::optText;
  using json::requireInteger;
  using json::requireText;

  const json::Members r(record, roomMemberNames());
  const QJsonValue lastValue = r.value("last_message"_L1);
  const bool hasLast = lastValue.isObject();
  const QJsonObject last = hasLast ? lastValue.toObject() : QJsonObject();
  // A system message's preview is its meta's JSON, in the order received when that counts.
  const auto lastText = [&] {
    return json::hasMemberOrder(last.value("meta"_L1)) && isSystem(last)
               ? textOf().member("last_message"_L1)
               : json::ReceivedText();
  };

  db::RoomsCompanion c{
      .id = requireInteger(r, "id"_L1),
      .type = requireText(r, "type"_L1),
      .name = requireText(r, "name"_L1),
      .description = optText(r, "description"_L1),
      .privacy = optText(r, "privacy"_L1, u"private"_s),
      .username = optText(r, "username"_L1),
      .verified = optText(r, "verified"_L1),
      .peerVerified = optText(r, "peer_verified"_L1),
      .businessBadge = optText(r, "business_badge"_L1),
      .readOnly = isTrue(r, "read_only"_L1),
      .lastSeq = requireInteger(r, "last_seq"_L1),
      .lastMessageAt = optDateOf(r, "last_message_at"_L1),
      .createdAt = optDateOf(r, "created_at"_L1),
      .role = requireText(r, "role"_L1),
      .lastReadSeq = requireInteger(r, "last_read_seq"_L1),
      .notifyLevel = optText(r, "notify_level"_L1, u"all"_s),
      .muteUntil = optDateOf(r, "mute_until"_L1),
      .favorite = isSet(r, "favorite_at"_L1),
      .hidden = isSet(r, "hidden_at"_L1),
      .archived = isSet(r, "archived_at"_L1),
      .personalOf = optNullableInteger(r, "personal_of"_L1),
      .rules = optText(r, "rules"_L1),
      .feedOnly = isTrue(r, "feed_only"_L1),
      .bridgeNetwork = optText(r, "bridge_network"_L1),
      .commentsEnabled = isTrue(r, "comments_enabled"_L1),
      .secret = jsonTextOf(r.value("secret"_L1), "secret"_L1, {}, textOf),
      .unread = optInteger(r, "unread"_L1, 0),
      .mentions = optInteger(r, "mentions"_L1, 0),
      .peerId = optNullableInteger(r, "peer_id"_L1),
      .peerReadSeq = optNullableInteger(r, "peer_read_seq"_L1),
      .peerName = optNullableText(r, "peer_name"_L1),
      .peerUsername = optNullableText(r, "peer_username"_L1),
      .peerPresence = optNullableText(r, "peer_presence"_L1),
      .peerStatusText = optNullableText(r, "peer_status_text"_L1),
      .peerIsBot = isTrue(r, "peer_is_bot"_L1),
      .peerAvatarUrl = linkOf(server, r.value("peer_avatar_url"_L1)),
      .avatarUrl = linkOf(server, r.value("avatar_url"_L1)),
      .inviteKey = optNullableText(r, "invite_key"_L1),
      .inviteActive = r.value("invite_active"_L1) != QJsonValue(false),
      .memberCount = optInteger(r, "member_count"_L1, 0),
      .call = jsonTextOf(r.value("call"_L1), "call"_L1, {}, textOf),
      .preview = hasLast ? previewOf(last, lastText()) : QString(),
      .previewKind = hasLast ? optText(last, "kind"_L1, u"text"_s) : u"text"_s,
      .previewAuthor = hasLast ? optNullableInteger(last, "author_id"_L1) : std::nullopt,
      .previewAuthorName = hasLast ? optText(last, "author_name"_L1) : QString(),
  };
  if (existing) {
    c.draft = existing->draft;
    c.markedUnread = existing->markedUnread;
  }
  return c;
}

/// A text column that may be null in `rooms` and may not in `users`.
QString orEmpty(const db::Change<QString>& v, const QString& fallback = {})
{
  return v.present() && !v.isNull() ? v.value() : fallback;
}

} // namespace

db::RoomsCompanion roomRow(const QJsonObject& r, const QString& server,
                           const std::optional<db::Room>& existing, const json::ReceivedText& text)
{
  return roomRowOf(r, server, existing, [&]() -> const json::ReceivedText& { return text; });
}

db::RoomsCompanion listedRoomRow(const QJsonObject& r, const QString& server,
                                 const std::function<json::ReceivedText()>& textOf)
{
  return roomRowOf(r, server, std::nullopt, textOf);
}

namespace {

/// Names found by their length, then compared as bytes: the few names of one length are
/// fewer comparisons than a search of the whole table.
template <size_t N> class NameIndex
{
public:
  explicit NameIndex(const std::array<std::string_view, N>& names)
      : names_(names)
  {
    for (size_t i = 0; i < N; ++i) {
      Q_ASSERT(names[i].size() < kLongest);
      ++from_[names[i].size() + 1];
    }
    for (size_t len = 1; len < from_.size(); ++len)
      from_[len] += from_[len - 1];
    std::array<quint8, kLongest + 1> at = from_;
    for (size_t i = 0; i < N; ++i)
      order_[at[names[i].size()]++] = quint8(i);
  }

  /// The index of `name` in the table; -1 when it is not there.
  int find(QByteArrayView name) const
  {
    const auto len = size_t(name.size());
    if (len >= kLongest)
      return -1;
    for (quint8 k = from_[len]; k < from_[len + 1]; ++k) {
      const quint8 i = order_[k];
      if (std::memcmp(names_[i].data(), name.data(), len) == 0)
        return i;
    }
    return -1;
  }

private:
  static constexpr size_t kLongest = 24;
  std::array<std::string_view, N> names_;
  std::array<quint8, kLongest + 1> from_{}; // where the names of each length start in order_
  std::array<quint8, N> order_{};
};

/// The texts that most records hold (types, roles, kinds), shared rather than made anew for
/// each record; null for any other value.
const QString* commonWord(const json::ByteValue& value)
{
  struct Word
  {
    std::string_view bytes;
    QString text;
  };
  static const std::array words{
      Word{"group", u"group"_s},   Word{"dm", u"dm"_s},       Word{"channel", u"channel"_s},
      Word{"member", u"member"_s}, Word{"admin", u"admin"_s}, Word{"owner", u"owner"_s},
      Word{"text", u"text"_s},     Word{"all", u"all"_s},     Word{"private", u"private"_s},
      Word{"public", u"public"_s}, Word{"none", u"none"_s},   Word{"mentions", u"mentions"_s},
  };
  if (!value.plain || value.bytes.size() > 10)
    return nullptr;
  const QByteArrayView text = value.bytes.sliced(1, value.bytes.size() - 2);
  for (const Word& word : words) {
    if (word.bytes.size() == size_t(text.size()) &&
        std::memcmp(word.bytes.data(), text.data(), word.bytes.size()) == 0)
      return &word.text;
  }
  return nullptr;
}

/// absoluteAddress(server, path) for a path of ASCII characters given as bytes, made in one
/// piece.
QString absoluteOfAscii(const QString& server, QByteArrayView path)
{
  if (path.startsWith("http"))
    return QString::fromLatin1(path);
  qsizetype serverEnd = server.size();
  while (serverEnd > 0 && server.at(serverEnd - 1) == u'/')
    --serverEnd;
  qsizetype start = 0;
  while (start < path.size() && path.at(start) == '/')
    ++start;
  const qsizetype tail = path.size() - start;
  QString out(serverEnd + 1 + tail, Qt::Uninitialized);
  char16_t* units = reinterpret_cast<char16_t*>(out.data());
  std::copy_n(reinterpret_cast<const char16_t*>(server.constData()), serverEnd, units);
  units[serverEnd] = u'/';
  for (qsizetype k = 0; k < tail; ++k)
    units[serverEnd + 1 + k] = char16_t(static_cast<unsigned char>(path.at(start + k)));
  return out;
}

/// The members of one record named in a NameIndex, as bytes. Each reader answers as its
/// namesake in json_read.h does; where that one would refuse the record, or where the bytes
/// are not understood for sure, `ok` turns false and the record is read the general way.
template <size_t N> struct ByteRecord
{
  std::array<json::ByteValue, N> at{};
  bool ok = true;

  /// What a `descend` of readAt answers for a member it leaves to the scan.
  static constexpr qsizetype kScan = -2;

  /// Reads the object whose opening brace is at `i` of `data`, in one pass (see
  /// json::readObjectAt); where it ends, or -1 when it is not understood or names a member
  /// twice (which of the two an object keeps is left to the general reader). `descend(f, at)`
  /// may read the value of member `f` itself, an object, and answer where it ends (-1: not
  /// understood); kScan leaves the value to the scan.
  template <typename Descend>
  qsizetype readAt(const char* data, qsizetype i, qsizetype end, const NameIndex<N>& index,
                   Descend&& descend)
  {
    return json::readObjectAt(data, i, end, [&](QByteArrayView name, qsizetype from) {
      json::ByteValue value;
      const int f = index.find(name);
      if (f < 0)
        return json::detail::scanValue(data, from, end, value);
      if (at[f].kind != json::ByteValue::Kind::Absent)
        return qsizetype(-1);
      qsizetype to = descend(f, from);
      if (to == kScan) {
        to = json::detail::scanValue(data, from, end, value);
      } else if (to >= 0) {
        value.kind = json::ByteValue::Kind::Object;
        value.bytes = QByteArrayView(data + from, to - from);
      }
      if (to >= 0)
        at[f] = value;
      return to;
    });
  }

  bool missing(int f) const { return at[f].missing(); }
  qint64 requireInteger(int f)
  {
    if (const std::optional<qint64> v = json::plainIntegerOf(at[f]))
      return *v;
    ok = false;
    return 0;
  }
  qint64 optInteger(int f, qint64 fallback) { return missing(f) ? fallback : requireInteger(f); }
  std::optional<qint64> optNullableInteger(int f)
  {
    return missing(f) ? std::nullopt : std::optional<qint64>(requireInteger(f));
  }
  QString requireText(int f)
  {
    if (const QString* word = commonWord(at[f]))
      return *word;
    if (std::optional<QString> v = json::textOf(at[f]))
      return std::move(*v);
    ok = false;
    return {};
  }
  QString optText(int f, const QString& fallback = {})
  {
    return missing(f) ? fallback : requireText(f);
  }
  std::optional<QString> optNullableText(int f)
  {
    return missing(f) ? std::nullopt : std::optional<QString>(requireText(f));
  }
  bool isTrue(int f) const { return at[f].kind == json::ByteValue::Kind::True; }
  bool isSet(int f) const { return !missing(f); }
  std::optional<QDateTime> optDate(int f)
  {
    if (missing(f))
      return std::nullopt;
    QDateTime date;
    const json::ByteValue& v = at[f];
    if (v.kind == json::ByteValue::Kind::Text && v.plain && v.bytes.size() <= 66) {
      // A date of ASCII characters is read where it stands, widened on the stack.
      std::array<char16_t, 64> units;
      const QByteArrayView inner = v.bytes.sliced(1, v.bytes.size() - 2);
      std::transform(inner.begin(), inner.end(), units.begin(),
                     [](char c) { return char16_t(static_cast<unsigned char>(c)); });
      date = parseIsoInstant(QStringView(units.data(), inner.size()));
    } else if (const std::optional<QString> text = json::textOf(v)) {
      date = parseIsoInstant(*text);
    }
    if (!date.isValid())
      ok = false;
    return date;
  }
  std::optional<QString> link(int f, const QString& server)
  {
    if (at[f].kind != json::ByteValue::Kind::Text)
      return std::nullopt;
    if (at[f].plain) {
      const QByteArrayView path = at[f].bytes.sliced(1, at[f].bytes.size() - 2);
      if (path.isEmpty())
        return std::nullopt;
      return absoluteOfAscii(server, path);
    }
    const QString path = requireText(f);
    if (path.isEmpty())
      return std::nullopt;
    return absoluteAddress(server, path);
  }
};

// The members listedRoomRowOfText reads: those of roomMemberNames, in an order of its own.
enum RoomMember : quint8
{
  rId,
  rType,
  rName,
  rDescription,
  rPrivacy,
  rUsername,
  rVerified,
  rPeerVerified,
  rBusinessBadge,
  rReadOnly,
  rLastSeq,
  rLastMessageAt,
  rCreatedAt,
  rRole,
  rLastReadSeq,
  rNotifyLevel,
  rMuteUntil,
  rFavoriteAt,
  rHiddenAt,
  rArchivedAt,
  rPersonalOf,
  rRules,
  rFeedOnly,
  rBridgeNetwork,
  rCommentsEnabled,
  rSecret,
  rUnread,
  rMentions,
  rPeerId,
  rPeerReadSeq,
  rPeerName,
  rPeerUsername,
  rPeerPresence,
  rPeerStatusText,
  rPeerIsBot,
  rPeerAvatarUrl,
  rAvatarUrl,
  rInviteKey,
  rInviteActive,
  rMemberCount,
  rCall,
  rLastMessage,
  roomMemberCount
};

constexpr std::array<std::string_view, roomMemberCount> roomMemberBytes{
    "id",
    "type",
    "name",
    "description",
    "privacy",
    "username",
    "verified",
    "peer_verified",
    "business_badge",
    "read_only",
    "last_seq",
    "last_message_at",
    "created_at",
    "role",
    "last_read_seq",
    "notify_level",
    "mute_until",
    "favorite_at",
    "hidden_at",
    "archived_at",
    "personal_of",
    "rules",
    "feed_only",
    "bridge_network",
    "comments_enabled",
    "secret",
    "unread",
    "mentions",
    "peer_id",
    "peer_read_seq",
    "peer_name",
    "peer_username",
    "peer_presence",
    "peer_status_text",
    "peer_is_bot",
    "peer_avatar_url",
    "avatar_url",
    "invite_key",
    "invite_active",
    "member_count",
    "call",
    "last_message",
};

// The members of a room's last message that its preview columns read.
enum LastMember : quint8
{
  lKind,
  lBody,
  lDeleted,
  lAttachments,
  lAuthorId,
  lAuthorName,
  lastMemberCount
};

constexpr std::array<std::string_view, lastMemberCount> lastMemberBytes{
    "kind", "body", "deleted", "attachments", "author_id", "author_name",
};

/// The preview columns of a room from its last message's members; false when not understood.
bool readPreview(ByteRecord<lastMemberCount>& m, db::RoomsCompanion& c)
{
  // What previewOf makes of a message that is not a system one; files only when there are none.
  const QString kind = m.optText(lKind);
  if (kind == "system"_L1 && !m.isTrue(lDeleted))
    return false; // its meta's JSON in the order received: the general reader's
  QString preview;
  if (!m.isTrue(lDeleted)) {
    const QString body =
        m.at[lBody].kind == json::ByteValue::Kind::Text ? m.requireText(lBody) : QString();
    if (std::optional<QString> line = bodyLine(kind, body))
      preview = std::move(*line);
    else if (m.at[lAttachments].kind == json::ByteValue::Kind::Array &&
             !json::isEmptyArray(m.at[lAttachments]))
      return false; // the first file's type: the general reader's
  }
  c.preview = std::move(preview);
  c.previewKind = m.missing(lKind) ? u"text"_s : kind;
  c.previewAuthor = m.optNullableInteger(lAuthorId);
  c.previewAuthorName = m.optText(lAuthorName);
  return m.ok;
}

} // namespace

std::optional<db::RoomsCompanion> listedRoomRowOfText(QByteArrayView text, const QString& server)
{
  static const NameIndex<roomMemberCount> index(roomMemberBytes);
  static const NameIndex<lastMemberCount> lastIndex(lastMemberBytes);
  // One pass over the record: its last message, an object, is read member by member where it
  // stands rather than skipped and read again.
  ByteRecord<roomMemberCount> r;
  ByteRecord<lastMemberCount> last;
  const char* data = text.data();
  const qsizetype end = text.size();
  const qsizetype to =
      r.readAt(data, json::detail::skipSpace(data, 0, end), end, index, [&](int f, qsizetype at) {
        if (f != rLastMessage || at >= end || data[at] != '{')
          return r.kScan;
        return last.readAt(data, at, end, lastIndex,
                           [](int, qsizetype) { return ByteRecord<lastMemberCount>::kScan; });
      });
  if (to < 0 || json::detail::skipSpace(data, to, end) != end)
    return std::nullopt;
  // JSON columns keep the text of their value: left to the general reader.
  if (!r.missing(rSecret) || !r.missing(rCall))
    return std::nullopt;

  db::RoomsCompanion c{
      .id = r.requireInteger(rId),
      .type = r.requireText(rType),
      .name = r.requireText(rName),
      .description = r.optText(rDescription),
      .privacy = r.optText(rPrivacy, u"private"_s),
      .username = r.optText(rUsername),
      .verified = r.optText(rVerified),
      .peerVerified = r.optText(rPeerVerified),
      .businessBadge = r.optText(rBusinessBadge),
      .readOnly = r.isTrue(rReadOnly),
      .lastSeq = r.requireInteger(rLastSeq),
      .lastMessageAt = r.optDate(rLastMessageAt),
      .createdAt = r.optDate(rCreatedAt),
      .role = r.requireText(rRole),
      .lastReadSeq = r.requireInteger(rLastReadSeq),
      .notifyLevel = r.optText(rNotifyLevel, u"all"_s),
      .muteUntil = r.optDate(rMuteUntil),
      .favorite = r.isSet(rFavoriteAt),
      .hidden = r.isSet(rHiddenAt),
      .archived = r.isSet(rArchivedAt),
      .personalOf = r.optNullableInteger(rPersonalOf),
      .rules = r.optText(rRules),
      .feedOnly = r.isTrue(rFeedOnly),
      .bridgeNetwork = r.optText(rBridgeNetwork),
      .commentsEnabled = r.isTrue(rCommentsEnabled),
      .secret = QString(),
      .unread = r.optInteger(rUnread, 0),
      .mentions = r.optInteger(rMentions, 0),
      .peerId = r.optNullableInteger(rPeerId),
      .peerReadSeq = r.optNullableInteger(rPeerReadSeq),
      .peerName = r.optNullableText(rPeerName),
      .peerUsername = r.optNullableText(rPeerUsername),
      .peerPresence = r.optNullableText(rPeerPresence),
      .peerStatusText = r.optNullableText(rPeerStatusText),
      .peerIsBot = r.isTrue(rPeerIsBot),
      .peerAvatarUrl = r.link(rPeerAvatarUrl, server),
      .avatarUrl = r.link(rAvatarUrl, server),
      .inviteKey = r.optNullableText(rInviteKey),
      .inviteActive = r.at[rInviteActive].kind != json::ByteValue::Kind::False,
      .memberCount = r.optInteger(rMemberCount, 0),
      .call = QString(),
      .preview = QString(),
      .previewKind = u"text"_s,
      .previewAuthor = std::nullopt,
      .previewAuthorName = QString(),
  };
  if (r.at[rLastMessage].kind == json::ByteValue::Kind::Object && !readPreview(last, c))
    return std::nullopt;
  if (!r.ok)
    return std::nullopt;
  return c;
}

db::UsersCompanion peerRow(const db::RoomsCompanion& room, bool online)
{
  return db::UsersCompanion{
      .id = room.peerId.value(),
      .username = orEmpty(room.peerUsername),
      .displayName = orEmpty(room.peerName),
      .statusText = orEmpty(room.peerStatusText),
      .presence = orEmpty(room.peerPresence, u"online"_s),
      .avatarUrl = room.peerAvatarUrl,
      .isBot = room.peerIsBot.value(),
      .online = online,
  };
}

db::UsersCompanion peerRow(const QJsonObject& r, const QString& server, bool online)
{
  return db::UsersCompanion{
      .id = json::requireInteger(r, "peer_id"_L1),
      .username = json::optText(r, "peer_username"_L1),
      .displayName = json::optText(r, "peer_name"_L1),
      .statusText = json::optText(r, "peer_status_text"_L1),
      .presence = json::optText(r, "peer_presence"_L1, u"online"_s),
      .avatarUrl = linkOf(server, r.value("peer_avatar_url"_L1)),
      .isBot = json::isTrue(r, "peer_is_bot"_L1),
      .online = online,
  };
}

db::MessagesCompanion messageRow(const QJsonObject& m, const json::ReceivedText& text)
{
  const QJsonValue comments = m.value("comments"_L1);
  std::optional<qint64> commentCount = 0;
  if (!absent(comments)) {
    commentCount = json::truncatedInteger(comments);
    if (!commentCount)
      throw ApiError::format(u"`comments` is not a number"_s);
  }
  return db::MessagesCompanion{
      .roomId = json::requireInteger(m, "room_id"_L1),
      .seq = json::requireInteger(m, "seq"_L1),
      .authorId = json::requireInteger(m, "author_id"_L1),
      .authorName = json::optText(m, "author_name"_L1),
      .kind = json::optText(m, "kind"_L1, u"text"_s),
      .body = json::optText(m, "body"_L1),
      .meta = jsonText(m, "meta"_L1, {}, text),
      .parentSeq = json::optNullableInteger(m, "parent_seq"_L1),
      .clientMsgId = json::requireText(m, "client_msg_id"_L1),
      .createdAt = requireDate(m, "created_at"_L1),
      .editedAt = optDate(m, "edited_at"_L1),
      .pinnedAt = optDate(m, "pinned_at"_L1),
      .deleted = json::isTrue(m, "deleted"_L1),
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
  QJsonObject m = message;
  if (absent(m.value("client_msg_id"_L1)))
    m.insert(u"client_msg_id"_s, u""_s);
  const db::MessagesCompanion set = messageRow(m, text);
  db::Message row;
#define QUOREL_TAKE(T, f, c, n, d, r) take(row.f, set.f);
  QUOREL_MESSAGE_COLUMNS(QUOREL_TAKE)
#undef QUOREL_TAKE
  row.starred = false;
  return row;
}

QString previewOf(const QJsonObject& m, const json::ReceivedText& received)
{
  if (json::isTrue(m, "deleted"_L1))
    return {};
  const QString kind = m.value("kind"_L1).toString();
  if (kind == "system"_L1) {
    const QJsonValue meta = m.value("meta"_L1);
    return absent(meta) ? u"{}"_s : jsonText(m, "meta"_L1, {}, received);
  }
  if (std::optional<QString> line = bodyLine(kind, m.value("body"_L1).toString()))
    return *line;
  const QJsonArray files = m.value("attachments"_L1).toArray();
  if (files.isEmpty())
    return {};
  return QChar(0) + files.first().toObject().value("mime"_L1).toString();
}

} // namespace quorel::records
