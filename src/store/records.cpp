/*
 * Turns the rows and change sets of the cache's three tables into column lists, JSON, text,
 * equality and hashes, and trims or converts records. Small overloads settle how a single value of
 * each type behaves, null and invalid date-times included; the generic forms walk a table's
 * columns through TableTraits::visit and apply those overloads field by field. QUOREL_TABLE_FORMS
 * then binds the generic forms to the templates the header declares. A column's place in that walk
 * is also its bit in a column mask. Room::partial, Message::digest and MessagesCompanion::rowid
 * stand outside the column lists, so a walk never reaches them.
 */
#include "store/records.h"

#include <QHashFunctions>

#include <initializer_list>

namespace quorel::db {

namespace {

// ---- per-type helpers ----

QVariant variantOf(const QDateTime& v)
{
  // An invalid date-time gives the same invalid QVariant as an empty optional. Being no template,
  // this overload wins over the generic one below for a QDateTime.
  return v.isValid() ? QVariant(v) : QVariant();
}
template <typename T> QVariant variantOf(const T& v)
{
  return QVariant::fromValue(v);
}
// The overloads for plain types must stay above this template. Argument-dependent lookup does not
// reach this namespace for a QDateTime, so with its overload further down the call would silently
// take the generic one. The other optional forms below rely on the same order.
template <typename T> QVariant variantOf(const std::optional<T>& v)
{
  return v ? variantOf(*v) : QVariant();
}

// There is no catch-all template here, unlike variantOf: a column of type int, say, would be
// ambiguous between the qint64 and bool overloads and fail to compile, so a new column type needs
// its own overload.
OrderedJson jsonOf(qint64 v)
{
  return OrderedJson(v);
}
OrderedJson jsonOf(bool v)
{
  return OrderedJson(v);
}
OrderedJson jsonOf(const QString& v)
{
  return OrderedJson(v);
}
OrderedJson jsonOf(const QDateTime& v)
{
  // Only the instant is kept: the same moment in UTC and in local time gives the same number,
  // although sameValue tells the two apart.
  return v.isValid() ? OrderedJson(v.toMSecsSinceEpoch()) : OrderedJson();
}
template <typename T> OrderedJson jsonOf(const std::optional<T>& v)
{
  return v ? jsonOf(*v) : OrderedJson();
}

QString textOf(qint64 v)
{
  return QString::number(v);
}
QString textOf(bool v)
{
  return v ? QStringLiteral("true") : QStringLiteral("false");
}
QString textOf(const QString& v)
{
  return v;
}
QString textOf(const QDateTime& v)
{
  // Qt::ISODate writes whole seconds, so two date-times that differ only in milliseconds read the
  // same in this text.
  return v.isValid() ? v.toString(Qt::ISODate) : QStringLiteral("null");
}
template <typename T> QString textOf(const std::optional<T>& v)
{
  return v ? textOf(*v) : QStringLiteral("null");
}
template <typename T> QString textOf(const Change<T>& c)
{
  // Absent and null are sorted out before value() is read, since value() answers a
  // default-constructed T for both: a null number would otherwise show as Value(0).
  if (!c.present())
    return QStringLiteral("Value.absent()");
  return QStringLiteral("Value(%1)").arg(c.isNull() ? QStringLiteral("null") : textOf(c.value()));
}

bool sameValue(const QDateTime& a, const QDateTime& b)
{
  if (a.isValid() != b.isValid())
    return false;
  // Two invalid date-times are equal. Valid ones must also agree in time spec, because QDateTime's
  // own == compares the instant alone.
  return !a.isValid() || (a == b && a.timeSpec() == b.timeSpec());
}
template <typename T> bool sameValue(const T& a, const T& b)
{
  return a == b;
}
template <typename T> bool sameValue(const std::optional<T>& a, const std::optional<T>& b)
{
  if (a.has_value() != b.has_value())
    return false;
  // Both sides are empty or both are filled by now, so !a answers the empty case and keeps the
  // dereferences from running on it.
  return !a || sameValue(*a, *b);
}

// The using declaration is needed in these helpers: the qHash template of quorel::db hides the
// global ones, and a number brings no namespace of its own to look in. Hashing the instant without
// the time spec still gives equal values equal hashes; date-times differing only in spec merely
// collide.
size_t hashOf(const QDateTime& v, size_t seed)
{
  using ::qHash;
  return v.isValid() ? qHash(v.toMSecsSinceEpoch(), seed) : qHash(-1, seed);
}
template <typename T> size_t hashOf(const T& v, size_t seed)
{
  using ::qHash;
  return qHash(v, seed);
}
template <typename T> size_t hashOf(const std::optional<T>& v, size_t seed)
{
  using ::qHash;
  // Null hashes as a fixed number. A real value may share that hash, so equality has to decide.
  return v ? hashOf(*v, seed) : qHash(0x5eed, seed);
}

// A plain field is never null, not even an invalid QDateTime: recordColumns keeps that column and
// gives it an invalid QVariant.
template <typename T> bool isNullField(const T&)
{
  return false;
}
template <typename T> bool isNullField(const std::optional<T>& v)
{
  return !v.has_value();
}

template <typename T> Change<T> changeOf(const T& v)
{
  return Change<T>(v);
}
template <typename T> Change<T> changeOf(const std::optional<T>& v)
{
  // The branch matters: handing v itself to Change<T> would pick its optional constructor, and an
  // empty v would become a present NULL that clears the column instead of leaving it alone.
  return v ? Change<T>(*v) : Change<T>();
}

// ---- generic forms ----

template <typename R> QList<std::pair<QString, QVariant>> recordColumns(const R& r)
{
  QList<std::pair<QString, QVariant>> out;
  TableTraits<R>::visit(r, [&](const ColumnInfo& col, const auto& v) {
    if (!isNullField(v))
      out.append({QString::fromLatin1(col.name), variantOf(v)});
  });
  return out;
}

// The change set is walked with its record's traits, which works because both have the same field
// names. A rowid set on a MessagesCompanion is not in the result.
template <typename C> QList<std::pair<QString, QVariant>> companionColumns(const C& c)
{
  using R = RecordOf<C>;
  QList<std::pair<QString, QVariant>> out;
  TableTraits<R>::visit(c, [&](const ColumnInfo& col, const auto& v) {
    // A present NULL stays in the list, so the column can be cleared. An invalid date-time takes
    // this way too, as Change::isNull() counts it as NULL.
    if (v.present())
      out.append({QString::fromLatin1(col.name), v.isNull() ? QVariant() : variantOf(v.value())});
  });
  return out;
}

template <typename R> OrderedJson recordJson(const R& r)
{
  OrderedJson out = OrderedJson::object();
  TableTraits<R>::visit(r, [&](const ColumnInfo& col, const auto& v) {
    // Null fields are inserted as well, so every record of a type has the same members.
    out.insert(QString::fromLatin1(col.field), jsonOf(v));
  });
  return out;
}

template <typename R> QString recordText(const R& r, const char* typeName)
{
  QStringList parts;
  TableTraits<R>::visit(r, [&](const ColumnInfo& col, const auto& v) {
    parts.append(QString::fromLatin1(col.field) + QStringLiteral(": ") + textOf(v));
  });
  return QString::fromLatin1(typeName) + u'(' + parts.join(QStringLiteral(", ")) + u')';
}

template <typename C>
QString companionText(const C& c, const char* typeName, const QString& tail = {})
{
  using R = RecordOf<C>;
  QStringList parts;
  TableTraits<R>::visit(c, [&](const ColumnInfo& col, const auto& v) {
    parts.append(QString::fromLatin1(col.field) + QStringLiteral(": ") + textOf(v));
  });
  // The tail is for a field the walk does not reach; when empty it adds no trailing comma.
  if (!tail.isEmpty())
    parts.append(tail);
  return QString::fromLatin1(typeName) + u'(' + parts.join(QStringLiteral(", ")) + u')';
}

template <typename R> size_t recordHash(const R& r, size_t seed)
{
  size_t h = seed;
  TableTraits<R>::visit(r, [&](const ColumnInfo&, const auto& v) {
    // The running hash is mixed into each step, so the order of columns counts: two fields that
    // swap values normally change the result. With h at 4 the shifts add 256 and 1. The seed
    // enters only as the first h; fields are hashed with seed 0.
    h ^= hashOf(v, 0) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  });
  return h;
}

// Resets the columns whose bit is not set. With columns = 5 (binary 101) the first and third keep
// their values and the others become 0, false, empty or null. Fields outside the column list pass
// through unchanged.
template <typename R> R recordOnly(R r, quint64 columns)
{
  // A mask of 0 means all columns, not none.
  if (columns == 0)
    return r;
  int k = 0;
  TableTraits<R>::visit(r, [&](const ColumnInfo&, auto& v) {
    // k must advance for kept and reset columns alike, or later bits would be matched to the wrong
    // fields. The one is widened before the shift because an int cannot reach the higher bits.
    if (!(columns & (quint64(1) << k++)))
      v = std::decay_t<decltype(v)>{};
  });
  return r;
}

// Replaces each date-time by its UTC form and leaves empty optionals empty. A message's digest
// still fits afterwards, since hashOf uses the instant and not the time spec.
template <typename R> R recordInUtc(R r, LocalInstants* instants)
{
  // Without a shared instance the conversions are kept for this one record only.
  LocalInstants own;
  LocalInstants& conversions = instants ? *instants : own;
  TableTraits<R>::visit(r, [&](const ColumnInfo&, auto& v) {
    using F = std::decay_t<decltype(v)>;
    if constexpr (std::is_same_v<F, QDateTime>)
      v = conversions.utc(v);
    else if constexpr (std::is_same_v<F, std::optional<QDateTime>>) {
      if (v)
        v = conversions.utc(*v);
    }
  });
  return r;
}

} // namespace

namespace {

// Sets bit k for a name equal to that of column k: the names of columns 0 and 3 give 1 + 8 = 9. A
// name that matches no column is skipped without a word, so renaming a column means changing the
// lists below as well. The mask has room for 64 columns.
quint64 roomMask(std::initializer_list<const char*> names)
{
  quint64 m = 0;
  for (int k = 0; k < TableTraits<Room>::columnCount; ++k)
    for (const char* name : names)
      if (qstrcmp(TableTraits<Room>::columns[k].name, name) == 0)
        m |= quint64(1) << k;
  return m;
}

} // namespace

// Each name here also stands in roomListColumns(); keep it so, as the header describes this mask
// as a part of that one.
quint64 roomListOrderColumns()
{
  // Ordered by (activity), filtered by (listed, folders, archive), pinned by (favorite) and
  // counted by (unread, marked, notify level); the names are left out: ordering by name waits
  // for the whole rooms.
  static const quint64 mask =
      roomMask({"id", "type", "last_message_at", "created_at", "notify_level", "favorite", "hidden",
                "archived", "feed_only", "unread", "peer_is_bot", "marked_unread"});
  // The mask is built on the first call; initialisation of a local static is thread-safe.
  return mask;
}

// A column a row starts to show must be added here: left out, it does not fail but holds its
// default after onlyColumns().
quint64 roomListColumns()
{
  // Shown by a row (name, picture, presence, marks, a bridged room's network, ticks, time,
  // preview, draft), sorted by (activity, name), filtered by (listed, folders, archive) and
  // counted by (unread).
  static const quint64 mask = roomMask({"id",
                                        "type",
                                        "name",
                                        "verified",
                                        "peer_verified",
                                        "business_badge",
                                        "bridge_network",
                                        "last_seq",
                                        "last_message_at",
                                        "created_at",
                                        "notify_level",
                                        "mute_until",
                                        "favorite",
                                        "hidden",
                                        "archived",
                                        "feed_only",
                                        "unread",
                                        "mentions",
                                        "peer_id",
                                        "peer_read_seq",
                                        "peer_name",
                                        "peer_presence",
                                        "peer_is_bot",
                                        "peer_avatar_url",
                                        "avatar_url",
                                        "call",
                                        "preview",
                                        "preview_kind",
                                        "preview_author",
                                        "preview_author_name",
                                        "draft",
                                        "marked_unread"});
  return mask;
}

// A present NULL in changes replaces a value too; only absent leaves this set's change. For
// example, seq 5 and body "a" copied with body "b" give seq 5 and body "b".
MessagesCompanion MessagesCompanion::copyWith(const MessagesCompanion& changes) const
{
  MessagesCompanion out = *this;
#define QUOREL_TAKE_PRESENT(T, f, c, n, d, r)                                                      \
  if (changes.f.present())                                                                         \
    out.f = changes.f;
  // rowid is not in this list, so the copy made at the top would still carry it; that is why it is
  // reset separately.
  QUOREL_MESSAGE_COLUMNS(QUOREL_TAKE_PRESENT)
#undef QUOREL_TAKE_PRESENT
  out.rowid = Change<qint64>::absent();
  return out;
}

// Each assignment goes through Change's converting constructor, which marks the column present
// even for 0 or an empty string. An invalid createdAt is present as well but counts as NULL.
MessagesCompanion MessagesCompanion::insert(qint64 roomId, qint64 seq, qint64 authorId,
                                            QString authorName, QString body, QString clientMsgId,
                                            QDateTime createdAt)
{
  MessagesCompanion c;
  c.roomId = roomId;
  c.seq = seq;
  c.authorId = authorId;
  c.authorName = std::move(authorName);
  c.body = std::move(body);
  c.clientMsgId = std::move(clientMsgId);
  c.createdAt = std::move(createdAt);
  return c;
}

// Relies on the names out and rec in the toCompanion body that expands it.
#define QUOREL_TO_CHANGE(T, f, c, n, d, r) out.f = changeOf(rec.f);
// Starts with && so that the expanded list chains onto the "return true" in operator== and stops
// at the first field that differs.
#define QUOREL_SAME_FIELD(T, f, c, n, d, r) &&sameValue(a.f, b.f)

// Every form of one table's record and change set.
#define QUOREL_TABLE_FORMS(R, C, LIST)                                                             \
  template <> QList<std::pair<QString, QVariant>> toColumns<R>(const R& r)                         \
  {                                                                                                \
    return recordColumns(r);                                                                       \
  }                                                                                                \
  template <> QList<std::pair<QString, QVariant>> toColumns<C>(const C& c)                         \
  {                                                                                                \
    return companionColumns(c);                                                                    \
  }                                                                                                \
  template <> C toCompanion<R>(const R& rec)                                                       \
  {                                                                                                \
    C out;                                                                                         \
    LIST(QUOREL_TO_CHANGE)                                                                         \
    return out;                                                                                    \
  }                                                                                                \
  template <> OrderedJson toJson<R>(const R& r)                                                    \
  {                                                                                                \
    return recordJson(r);                                                                          \
  }                                                                                                \
  template <> QString toString<R>(const R& r)                                                      \
  {                                                                                                \
    return recordText(r, #R);                                                                      \
  }                                                                                                \
  template <> bool operator==<R>(const R& a, const R& b)                                           \
  {                                                                                                \
    return true LIST(QUOREL_SAME_FIELD);                                                           \
  }                                                                                                \
  template <> size_t qHash<R>(const R& r, size_t seed)                                             \
  {                                                                                                \
    return recordHash(r, seed);                                                                    \
  }                                                                                                \
  template <> R onlyColumns<R>(R r, quint64 columns)                                               \
  {                                                                                                \
    return recordOnly(std::move(r), columns);                                                      \
  }                                                                                                \
  template <> R withUtcTimes<R>(R r, LocalInstants * instants)                                     \
  {                                                                                                \
    return recordInUtc(std::move(r), instants);                                                    \
  }

// These lines define the explicit specialisations of templates the header only declares, so a new
// table needs a line here besides its traits and concepts. They come before sameMessage(), which
// uses the operator== defined by them.
QUOREL_TABLE_FORMS(Room, RoomsCompanion, QUOREL_ROOM_COLUMNS)
QUOREL_TABLE_FORMS(Message, MessagesCompanion, QUOREL_MESSAGE_COLUMNS)
QUOREL_TABLE_FORMS(User, UsersCompanion, QUOREL_USER_COLUMNS)

#undef QUOREL_TABLE_FORMS
#undef QUOREL_SAME_FIELD
#undef QUOREL_TO_CHANGE

quint64 messageDigest(const Message& m)
{
  // The starting value is fixed, so rows with the same values get the same digest and can be
  // compared later.
  const quint64 h = recordHash(m, 0x51f1a7e3c0ffee11ULL);
  // 0 is kept for "not made", so a hash that happens to be 0 becomes 1.
  return h != 0 ? h : 1;
}

bool sameMessage(const Message& a, const Message& b)
{
  // The room and seq are compared beside the digests, so rows at different places never pass as
  // the same through a hash collision. If one digest is 0, as with 7 and 0, the fields decide.
  if (a.digest != 0 && b.digest != 0)
    return a.digest == b.digest && a.seq == b.seq && a.roomId == b.roomId;
  return a == b;
}

// The change sets' texts are written out one by one rather than in QUOREL_TABLE_FORMS because the
// messages set has a field more to show.
template <> QString toString<RoomsCompanion>(const RoomsCompanion& c)
{
  return companionText(c, "RoomsCompanion");
}
template <> QString toString<MessagesCompanion>(const MessagesCompanion& c)
{
  // The walk misses rowid, so it is passed as the tail and comes last, usually as "rowid:
  // Value.absent()".
  return companionText(c, "MessagesCompanion", QStringLiteral("rowid: ") + textOf(c.rowid));
}
// Untouched columns are listed too: a set with only id = 7 shows "id: Value(7)" and Value.absent()
// for the rest.
template <> QString toString<UsersCompanion>(const UsersCompanion& c)
{
  return companionText(c, "UsersCompanion");
}

} // namespace quorel::db
