#pragma once

// Row records (complete, immutable rows as read from a table) and change sets (per column:
// absent, or a value to write) of the account cache.

#include "base/ordered_json.h"
#include "l10n/local_time.h"
#include "store/columns.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>
#include <type_traits>
#include <utility>

namespace quorel::db {

/// Static description of one column.
struct ColumnInfo
{
  const char* name;       ///< column name, snake_case
  const char* field;      ///< record field name, lowerCamelCase
  const char* sqlType;    ///< "INTEGER" or "TEXT"
  bool isFlag;            ///< a 0/1 flag with its CHECK
  bool nullable;          ///< may hold NULL
  const char* defaultSql; ///< SQL default, or nullptr
  bool required;          ///< an insert must give it
};

/// One column's change: absent (left untouched), or present with a value or with NULL.
template <typename T> class Change
{
public:
  Change() = default;
  Change(std::nullopt_t)
      : present_(true)
      , null_(true)
  {}
  Change(const std::optional<T>& v)
      : present_(true)
      , null_(!v.has_value())
      , value_(v.value_or(T{}))
  {}
  template <typename U>
  requires(std::is_constructible_v<T, U&&> && !std::is_same_v<std::decay_t<U>, Change> &&
           !std::is_same_v<std::decay_t<U>, std::optional<T>> &&
           !std::is_same_v<std::decay_t<U>, std::nullopt_t>) Change(U&& v)
      : present_(true)
      , value_(std::forward<U>(v))
  {}

  static Change absent() { return Change(); }
  static Change null() { return Change(std::nullopt); }

  bool present() const { return present_; }
  /// Present and NULL. A QDateTime that is not valid counts as NULL too.
  bool isNull() const
  {
    if constexpr (std::is_same_v<T, QDateTime>)
      return present_ && (null_ || !value_.isValid());
    else
      return present_ && null_;
  }
  const T& value() const { return value_; }

  bool operator==(const Change& o) const
  {
    return present_ == o.present_ && null_ == o.null_ && (null_ || value_ == o.value_);
  }

private:
  bool present_ = false;
  bool null_ = false;
  T value_{};
};

template <typename T, bool Nullable>
using FieldType = std::conditional_t<Nullable, std::optional<T>, T>;

// ---- records ---------------------------------------------------------------------------

#define QUOREL_RECORD_FIELD(T, f, c, n, d, r) FieldType<T, n> f{};

/// A row of `rooms`.
struct Room
{
  QUOREL_ROOM_COLUMNS(QUOREL_RECORD_FIELD)
  /// Set on a room of the chats list's first step (AppDb::watchRoomList): it holds only the
  /// columns of roomListOrderColumns(), the rest follows. Not a column: equality ignores it.
  bool partial = false;
};

/// A row of `messages`. A row whose `seq` is negative exists only on this device.
struct Message
{
  QUOREL_MESSAGE_COLUMNS(QUOREL_RECORD_FIELD)
  /// A digest of every column (messageDigest), set by the reader of a room's message window on
  /// the database thread; 0 when not made. Not a column: equality ignores it.
  quint64 digest = 0;
  bool isLocal() const { return seq < 0; }
};

/// A row of `users`.
struct User
{
  QUOREL_USER_COLUMNS(QUOREL_RECORD_FIELD)
};

#undef QUOREL_RECORD_FIELD

// ---- change sets -----------------------------------------------------------------------

#define QUOREL_CHANGE_FIELD(T, f, c, n, d, r) Change<T> f{};

/// A change set of `rooms`; build it with designated initialisers:
/// `RoomsCompanion{.id = 7, .draft = QStringLiteral("hi")}`.
struct RoomsCompanion
{
  QUOREL_ROOM_COLUMNS(QUOREL_CHANGE_FIELD)
  bool operator==(const RoomsCompanion&) const = default;
};

/// A change set of `messages`. `rowid` exists for completeness and is never set.
struct MessagesCompanion
{
  QUOREL_MESSAGE_COLUMNS(QUOREL_CHANGE_FIELD)
  Change<qint64> rowid{};
  bool operator==(const MessagesCompanion&) const = default;

  /// A copy in which every column present in `changes` replaces this set's change value;
  /// `rowid` is absent in the copy.
  MessagesCompanion copyWith(const MessagesCompanion& changes) const;

  /// A new messages row: the seven required columns present, everything else absent.
  static MessagesCompanion insert(qint64 roomId, qint64 seq, qint64 authorId, QString authorName,
                                  QString body, QString clientMsgId, QDateTime createdAt);
};

/// A change set of `users`.
struct UsersCompanion
{
  QUOREL_USER_COLUMNS(QUOREL_CHANGE_FIELD)
  bool operator==(const UsersCompanion&) const = default;
};

#undef QUOREL_CHANGE_FIELD

// ---- table descriptions ----------------------------------------------------------------

enum TableBit : int
{
  RoomsTable = 1,
  MessagesTable = 2,
  UsersTable = 4,
};

template <typename Record> struct TableTraits;

#define QUOREL_COLUMN_INFO(T, f, c, n, d, r)                                                       \
  ColumnInfo{c, #f, std::is_same_v<T, QString> ? "TEXT" : "INTEGER", std::is_same_v<T, bool>, n,   \
             d, r},
#define QUOREL_VISIT(T, f, c, n, d, r) fn(columns[i++], x.f);

#define QUOREL_TABLE_TRAITS(RecordT, CompanionT, tableName, bit, LIST)                             \
  template <> struct TableTraits<RecordT>                                                          \
  {                                                                                                \
    using Record = RecordT;                                                                        \
    using Companion = CompanionT;                                                                  \
    static constexpr const char* name = tableName;                                                 \
    static constexpr int tableBit = bit;                                                           \
    static constexpr ColumnInfo columns[] = {LIST(QUOREL_COLUMN_INFO)};                            \
    static constexpr int columnCount = int(std::size(columns));                                    \
    template <typename X, typename Fn> static void visit(X& x, Fn&& fn)                            \
    {                                                                                              \
      int i = 0;                                                                                   \
      LIST(QUOREL_VISIT)                                                                           \
    }                                                                                              \
  };

QUOREL_TABLE_TRAITS(Room, RoomsCompanion, "rooms", RoomsTable, QUOREL_ROOM_COLUMNS)
QUOREL_TABLE_TRAITS(Message, MessagesCompanion, "messages", MessagesTable, QUOREL_MESSAGE_COLUMNS)
QUOREL_TABLE_TRAITS(User, UsersCompanion, "users", UsersTable, QUOREL_USER_COLUMNS)

#undef QUOREL_TABLE_TRAITS
#undef QUOREL_VISIT
#undef QUOREL_COLUMN_INFO

template <typename T>
concept CacheRecord =
    std::is_same_v<T, Room> || std::is_same_v<T, Message> || std::is_same_v<T, User>;
template <typename T>
concept ChangeSet = std::is_same_v<T, RoomsCompanion> || std::is_same_v<T, MessagesCompanion> ||
    std::is_same_v<T, UsersCompanion>;

/// The record type of a change set.
template <ChangeSet C>
using RecordOf =
    std::conditional_t<std::is_same_v<C, RoomsCompanion>, Room,
                       std::conditional_t<std::is_same_v<C, MessagesCompanion>, Message, User>>;

// ---- forms of records and change sets --------------------------------------------------

/// Column name to value for every column in order; a nullable field that is null is left out,
/// so writing a whole record never clears a nullable column.
template <CacheRecord R> QList<std::pair<QString, QVariant>> toColumns(const R& r);
/// Column name to value for every present change; a present NULL is an invalid QVariant.
template <ChangeSet C> QList<std::pair<QString, QVariant>> toColumns(const C& c);

/// The change set that writes a whole record (null nullable fields stay absent).
template <CacheRecord R> typename TableTraits<R>::Companion toCompanion(const R& r);

/// JSON form: one member per field in field order, keyed by field name; date-times as
/// milliseconds since the epoch, missing optional values as null.
template <CacheRecord R> OrderedJson toJson(const R& r);

/// Text form, e.g. `User(id: 1, username: ali, ...)`; change sets show each column as
/// `Value(...)` or `Value.absent()`.
template <CacheRecord R> QString toString(const R& r);
template <ChangeSet C> QString toString(const C& c);

/// Equal when every field is equal; date-times must be the same instant in the same mode.
template <CacheRecord R> bool operator==(const R& a, const R& b);
template <CacheRecord R> size_t qHash(const R& r, size_t seed = 0);

/// The columns of `rooms` a list of rooms reads: those its rows show, and those it sorts,
/// filters, counts and groups by (as a mask of Query::columns).
quint64 roomListColumns();
/// Those of them a list orders by activity, filters, groups and counts by: what every room of
/// a long list needs before its first rows show (see AppDb::watchRoomList).
quint64 roomListOrderColumns();
/// `r` with every column outside `columns` (a mask, bit k for the record's k-th column) as a
/// default-constructed record has it: what a read of only those columns gives.
template <CacheRecord R> R onlyColumns(R r, quint64 columns);
/// `r` with every date-time in UTC (the same instants): what a read with Query::utcTimes gives.
/// `instants`, when given, keeps its conversions for the next records.
template <CacheRecord R> R withUtcTimes(R r, LocalInstants* instants = nullptr);

/// A digest of every column of `m`, never 0: two rows of one message with equal digests hold
/// the same values (a 64-bit hash; a change goes unseen with odds of about 2^-64).
quint64 messageDigest(const Message& m);
/// Whether two rows hold the same values: by their digests when both have one, else field by
/// field.
bool sameMessage(const Message& a, const Message& b);

} // namespace quorel::db
