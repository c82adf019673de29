/*
 * Converts table rows and their companions (partial rows made of Change fields) into column lists,
 * JSON, debug text, hashes and equality results. The public overloads further down pick a generic
 * form, which walks the columns through TableTraits visit and hands each value to the small
 * per-type helpers at the top. Those helpers decide how an empty optional or an invalid date comes
 * out, so a new column type has to be handled there first.
 */
#include "data/db/records.h"

#include <QHashFunctions>

namespace quorel::db {

namespace {

using ::qHash;

// ---- per-type helpers ----

QVariant variantOf(const QDateTime& v)
{
  // An invalid date comes out as an empty QVariant, just like an empty optional.
  return v.isValid() ? QVariant(v) : QVariant();
}
template <typename T> QVariant variantOf(const T& v)
{
  return QVariant::fromValue(v);
}
template <typename T> QVariant variantOf(const std::optional<T>& v)
{
  return v ? variantOf(*v) : QVariant();
}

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
  // Dates are written as epoch milliseconds, an invalid one as JSON null.
  return v.isValid() ? OrderedJson(v.toMSecsSinceEpoch()) : OrderedJson();
}
// Has to stay below the scalar overloads: argument-dependent lookup finds nothing for qint64 or
// bool, so only overloads already declared can match the inner value.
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
  // Qt::ISODate carries no milliseconds, so dates that differ only in those read the same here.
  return v.isValid() ? v.toString(Qt::ISODate) : QStringLiteral("null");
}
template <typename T> QString textOf(const std::optional<T>& v)
{
  return v ? textOf(*v) : QStringLiteral("null");
}
template <typename T> QString textOf(const Change<T>& c)
{
  // Keeps two cases apart: a column not given reads Value.absent(), one set to null reads
  // Value(null).
  if (!c.present())
    return QStringLiteral("Value.absent()");
  return QStringLiteral("Value(%1)").arg(c.isNull() ? QStringLiteral("null") : textOf(c.value()));
}

bool sameValue(const QDateTime& a, const QDateTime& b)
{
  if (a.isValid() != b.isValid())
    return false;
  // QDateTime's == compares the instant alone; the time spec check makes 10:00 UTC differ from the
  // same moment held as local time. Two invalid dates are equal.
  return !a.isValid() || (a == b && a.timeSpec() == b.timeSpec());
}
template <typename T> bool sameValue(const T& a, const T& b)
{
  return a == b;
}
template <typename T> bool sameValue(const std::optional<T>& a, const std::optional<T>& b)
{
  // An empty optional differs from one holding an invalid date, although variantOf gives an empty
  // QVariant for both.
  if (a.has_value() != b.has_value())
    return false;
  return !a || sameValue(*a, *b);
}

size_t hashOf(const QDateTime& v, size_t seed)
{
  // The time spec is left out, which a hash may do: dates that sameValue calls equal still hash
  // alike, and others may collide.
  return v.isValid() ? qHash(v.toMSecsSinceEpoch(), seed) : qHash(-1, seed);
}
template <typename T> size_t hashOf(const T& v, size_t seed)
{
  return qHash(v, seed);
}
template <typename T> size_t hashOf(const std::optional<T>& v, size_t seed)
{
  return v ? hashOf(*v, seed) : qHash(0x5eed, seed);
}

// Only an empty optional counts as null. A plain invalid date does not, so recordColumns still
// lists it, with an empty QVariant.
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
  // An empty optional becomes a default-constructed Change, the same state as a companion field
  // nobody has assigned.
  return v ? Change<T>(*v) : Change<T>();
}

// ---- generic forms ----

template <typename R> QList<std::pair<QString, QVariant>> recordColumns(const R& r)
{
  QList<std::pair<QString, QVariant>> out;
  TableTraits<R>::visit(r, [&](const ColumnInfo& col, const auto& v) {
    // Empty optionals are left out of the list instead of being listed as null.
    if (!isNullField(v))
      out.append({QString::fromLatin1(col.name), variantOf(v)});
  });
  return out;
}

template <typename C> QList<std::pair<QString, QVariant>> companionColumns(const C& c)
{
  using R = typename RecordOf<C>::type;
  QList<std::pair<QString, QVariant>> out;
  TableTraits<R>::visit(c, [&](const ColumnInfo& col, const auto& v) {
    // Unlike in recordColumns, an explicit null stays in the list as an empty QVariant; only
    // columns not given are dropped.
    if (v.present())
      out.append({QString::fromLatin1(col.name), v.isNull() ? QVariant() : variantOf(v.value())});
  });
  return out;
}

template <typename R> OrderedJson recordJson(const R& r)
{
  OrderedJson out = OrderedJson::object();
  TableTraits<R>::visit(r, [&](const ColumnInfo& col, const auto& v) {
    // Keyed by field name, not by SQL column name as the column lists are, and null fields stay in
    // as JSON null.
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
  using R = typename RecordOf<C>::type;
  QStringList parts;
  TableTraits<R>::visit(c, [&](const ColumnInfo& col, const auto& v) {
    parts.append(QString::fromLatin1(col.field) + QStringLiteral(": ") + textOf(v));
  });
  if (!tail.isEmpty())
    parts.append(tail);
  return QString::fromLatin1(typeName) + u'(' + parts.join(QStringLiteral(", ")) + u')';
}

template <typename R> size_t recordHash(const R& r, size_t seed)
{
  size_t h = seed;
  TableTraits<R>::visit(r, [&](const ColumnInfo&, const auto& v) {
    // Mixing in the running h makes field order count, so swapping the values of two fields
    // normally changes the result. The caller's seed enters through the starting h; each field is
    // hashed with seed 0.
    h ^= hashOf(v, 0) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  });
  return h;
}

} // namespace

// Sets just the columns passed in; the caller assigns others afterwards, as ChatRepository::send
// does with parentSeq, localFiles and state.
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

QList<std::pair<QString, QVariant>> toColumns(const Room& r)
{
  return recordColumns(r);
}
QList<std::pair<QString, QVariant>> toColumns(const Message& r)
{
  return recordColumns(r);
}
QList<std::pair<QString, QVariant>> toColumns(const User& r)
{
  return recordColumns(r);
}
QList<std::pair<QString, QVariant>> toColumns(const RoomsCompanion& c)
{
  return companionColumns(c);
}
QList<std::pair<QString, QVariant>> toColumns(const MessagesCompanion& c)
{
  return companionColumns(c);
}
QList<std::pair<QString, QVariant>> toColumns(const UsersCompanion& c)
{
  return companionColumns(c);
}

// Expands once per entry of a column list and uses only the field name f, so record and companion
// must name their members alike.
#define QUOREL_TO_CHANGE(T, f, c, n, d, r) out.f = changeOf(rec.f);
RoomsCompanion toCompanion(const Room& rec)
{
  RoomsCompanion out;
  QUOREL_ROOM_COLUMNS(QUOREL_TO_CHANGE)
  return out;
}
MessagesCompanion toCompanion(const Message& rec)
{
  MessagesCompanion out;
  QUOREL_MESSAGE_COLUMNS(QUOREL_TO_CHANGE)
  return out;
}
UsersCompanion toCompanion(const User& rec)
{
  UsersCompanion out;
  QUOREL_USER_COLUMNS(QUOREL_TO_CHANGE)
  return out;
}
#undef QUOREL_TO_CHANGE

OrderedJson toJson(const Room& r)
{
  return recordJson(r);
}
OrderedJson toJson(const Message& r)
{
  return recordJson(r);
}
OrderedJson toJson(const User& r)
{
  return recordJson(r);
}

QString toString(const Room& r)
{
  return recordText(r, "Room");
}
QString toString(const Message& r)
{
  return recordText(r, "Message");
}
QString toString(const User& r)
{
  return recordText(r, "User");
}
QString toString(const RoomsCompanion& c)
{
  return companionText(c, "RoomsCompanion");
}
QString toString(const MessagesCompanion& c)
{
  return companionText(c, "MessagesCompanion", QStringLiteral("rowid: ") + textOf(c.rowid));
}
QString toString(const UsersCompanion& c)
{
  return companionText(c, "UsersCompanion");
}

// Each expansion begins with &&, which is why the operators start from true; the chain stops at
// the first field that differs.
#define QUOREL_SAME_FIELD(T, f, c, n, d, r) &&sameValue(a.f, b.f)
bool operator==(const Room& a, const Room& b)
{
  return true QUOREL_ROOM_COLUMNS(QUOREL_SAME_FIELD);
}
bool operator==(const Message& a, const Message& b)
{
  return true QUOREL_MESSAGE_COLUMNS(QUOREL_SAME_FIELD);
}
bool operator==(const User& a, const User& b)
{
  return true QUOREL_USER_COLUMNS(QUOREL_SAME_FIELD);
}
#undef QUOREL_SAME_FIELD
// Has to agree with operator== for use in QHash and QSet: fields that sameValue accepts must hash
// alike, so change hashOf and sameValue together.
size_t qHash(const Room& r, size_t seed)
{
  return recordHash(r, seed);
}
size_t qHash(const Message& r, size_t seed)
{
  return recordHash(r, seed);
}
size_t qHash(const User& r, size_t seed)
{
  return recordHash(r, seed);
}

} // namespace quorel::db
