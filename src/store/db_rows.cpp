#include "store/db_connection.h"

#include "base/log.h"
#include "base/pool_crew.h"
#include "store/db_bind.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <string_view>

namespace quorel::db {

namespace {

QByteArray quoted(const char* name)
{
  return '"' + QByteArray(name) + '"';
}

template <typename R> QByteArray createTable()
{
  using Tr = TableTraits<R>;
  QByteArray sql = "CREATE TABLE IF NOT EXISTS " + quoted(Tr::name) + " (";
  for (int i = 0; i < Tr::columnCount; ++i) {
    const ColumnInfo& c = Tr::columns[i];
    sql += quoted(c.name) + ' ' + c.sqlType;
    if (!c.nullable)
      sql += " NOT NULL";
    if (c.defaultSql)
      sql += QByteArray(" DEFAULT ") + c.defaultSql;
    if (c.isFlag)
      sql += " CHECK (" + quoted(c.name) + " IN (0, 1))";
    sql += ", ";
  }
  if constexpr (std::is_same_v<R, Message>)
    sql += "PRIMARY KEY (\"room_id\", \"seq\"))";
  else
    sql += "PRIMARY KEY (\"id\"))";
  return sql;
}

template <typename R> constexpr const char* keyColumns()
{
  if constexpr (std::is_same_v<R, Message>)
    return "\"room_id\", \"seq\"";
  else
    return "\"id\"";
}

[[noreturn]] void nullInColumn(const char* table, const ColumnInfo& col)
{
  throw DbError(DbError::Kind::Data, QStringLiteral("%1.%2 holds NULL but is not nullable")
                                         .arg(QLatin1String(table), QLatin1String(col.name)));
}

// ---- reading rows ----
//
// A record is read through a source of column values: the statement's current row itself,
// or a copy of the row taken while the statement stepped on (see RawRows). Column k of a
// source is the record's k-th column.

/// The columns of the statement's current row, in record order. Each value is taken once,
/// as SQLite holds it for the row (the connection is used from this thread alone, so the
/// value needs no lock of its own).
class StatementRow
{
public:
  StatementRow(sqlite3_stmt* stmt, const std::vector<int>& indices, bool utc)
      : stmt_(stmt)
      , indices_(indices.data())
      , utc_(utc)
  {}
  /// Date-times are made in UTC rather than local time (Query::utcTimes).
  bool utcTimes() const { return utc_; }
  /// Column k was not read (a record of some columns only).
  bool absent(int k) const { return indices_[k] < 0; }
  bool isNull(int k) const { return sqlite3_value_type(value(k)) == SQLITE_NULL; }
  qint64 integer(int k) const { return sqlite3_value_int64(value(k)); }
  QByteArrayView text(int k) const
  {
    sqlite3_value* v = value(k);
    // The text first: its size is only right once SQLite has converted the value.
    const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QByteArrayView(data, sqlite3_value_bytes(v));
  }

private:
  sqlite3_value* value(int k) const { return sqlite3_column_value(stmt_, indices_[k]); }
  sqlite3_stmt* stmt_;
  const int* indices_;
  bool utc_;
};

/// Which columns of a table are text (QString fields); the rest are read as integers.
template <typename R> constexpr auto textColumns()
{
  std::array<bool, TableTraits<R>::columnCount> text{};
  for (size_t k = 0; k < text.size(); ++k)
    text[k] = std::string_view(TableTraits<R>::columns[k].sqlType) == "TEXT";
  return text;
}

/// Rows copied out of a statement as SQLite hands them over (integers, and the bytes of
/// texts), so they can be turned into records elsewhere while the statement steps on.
class RawRows
{
  struct Value
  {
    qint64 integer; // the value, or where a text starts in bytes_
    qint32 size;    // a text's size in bytes; kNull for NULL, kAbsent for a column not read
  };

public:
  static constexpr qint32 kNull = -1;
  static constexpr qint32 kAbsent = -2;

  RawRows(int columns, int capacity, bool utc)
      : columns_(columns)
      , capacity_(capacity)
      , utc_(utc)
      , values_(new Value[size_t(columns) * size_t(capacity)])
  {
    reserveBytes(size_t(capacity) * 256);
  }

  bool full() const { return rows_ == capacity_; }
  int rows() const { return rows_; }

  /// Copies the statement's current row; at most `capacity` rows.
  template <size_t N>
  void capture(sqlite3_stmt* stmt, const std::vector<int>& indices, const std::array<bool, N>& text)
  {
    Value* out = values_.get() + size_t(rows_) * N;
    for (size_t k = 0; k < N; ++k) {
      if (indices[k] < 0) {
        out[k] = {0, kAbsent};
        continue;
      }
      // Taken once per column, as SQLite holds it for the row (see StatementRow).
      sqlite3_value* v = sqlite3_column_value(stmt, indices[k]);
      if (sqlite3_value_type(v) == SQLITE_NULL) {
        out[k] = {0, kNull};
      } else if (text[k]) {
        const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const int size = sqlite3_value_bytes(v);
        out[k] = {qint64(bytesUsed_), size};
        std::memcpy(reserveBytes(size_t(size)), data, size_t(size));
        bytesUsed_ += size_t(size);
      } else {
        out[k] = {sqlite3_value_int64(v), 0};
      }
    }
    ++rows_;
  }

  /// One copied row; valid while the RawRows lives and takes no more rows.
  class Row
  {
  public:
    Row(const Value* values, const char* bytes, bool utc)
        : values_(values)
        , bytes_(bytes)
        , utc_(utc)
    {}
    bool utcTimes() const { return utc_; }
    bool absent(int k) const { return values_[k].size == kAbsent; }
    bool isNull(int k) const { return values_[k].size == kNull; }
    qint64 integer(int k) const { return values_[k].integer; }
    QByteArrayView text(int k) const
    {
      return QByteArrayView(bytes_ + values_[k].integer, values_[k].size);
    }

  private:
    const Value* values_;
    const char* bytes_;
    bool utc_;
  };
  Row row(int r) const
  {
    return Row(values_.get() + size_t(r) * size_t(columns_), bytes_.get(), utc_);
  }

private:
  /// Room for `more` bytes past those used.
  char* reserveBytes(size_t more)
  {
    if (bytesUsed_ + more > bytesCapacity_) {
      const size_t capacity = std::max(bytesCapacity_ * 2, bytesUsed_ + more);
      auto grown = std::make_unique_for_overwrite<char[]>(capacity);
      if (bytesUsed_)
        std::memcpy(grown.get(), bytes_.get(), bytesUsed_);
      bytes_ = std::move(grown);
      bytesCapacity_ = capacity;
    }
    return bytes_.get() + bytesUsed_;
  }

  int columns_;
  int capacity_;
  bool utc_;
  int rows_ = 0;
  std::unique_ptr<Value[]> values_;
  std::unique_ptr<char[]> bytes_;
  size_t bytesUsed_ = 0;
  size_t bytesCapacity_ = 0;
};

template <typename Source> void readTyped(const Source& s, int k, qint64& out)
{
  out = s.integer(k);
}
template <typename Source> void readTyped(const Source& s, int k, bool& out)
{
  out = s.integer(k) != 0;
}
// Values that fill most rows' text columns, shared instead of allocated for every row.
const QString* sharedText(QByteArrayView text)
{
  struct Common
  {
    std::string_view bytes;
    QString text;
  };
  static const Common common[] = {
      {"[]", QStringLiteral("[]")},           {"text", QStringLiteral("text")},
      {"member", QStringLiteral("member")},   {"all", QStringLiteral("all")},
      {"private", QStringLiteral("private")}, {"online", QStringLiteral("online")},
      {"dm", QStringLiteral("dm")},           {"group", QStringLiteral("group")},
      {"channel", QStringLiteral("channel")},
  };
  if (text.size() > 7)
    return nullptr;
  // Compared as bytes: every common word is ASCII.
  const std::string_view bytes(text.data(), size_t(text.size()));
  for (const Common& c : common) {
    if (c.bytes == bytes)
      return &c.text;
  }
  return nullptr;
}
template <typename Source> void readTyped(const Source& s, int k, QString& out)
{
  const QByteArrayView text = s.text(k);
  if (text.isEmpty()) {
    out = QString();
  } else if (const QString* shared = sharedText(text)) {
    out = *shared;
  } else {
    out = QString::fromUtf8(text);
  }
}
template <typename Source> void readTyped(const Source& s, int k, QDateTime& out)
{
  // A local time costs a conversion by the system; a UTC one costs nothing.
  out = s.utcTimes() ? QDateTime::fromSecsSinceEpoch(s.integer(k), Qt::UTC)
                     : QDateTime::fromSecsSinceEpoch(s.integer(k));
}

template <typename Source, typename T>
void readField(const Source& s, int k, T& out, const char* table, const ColumnInfo& col)
{
  if (s.isNull(k))
    nullInColumn(table, col);
  readTyped(s, k, out);
}
template <typename Source, typename T>
void readField(const Source& s, int k, std::optional<T>& out, const char*, const ColumnInfo&)
{
  if (s.isNull(k)) {
    out.reset();
  } else {
    T v;
    readTyped(s, k, v);
    out = std::move(v);
  }
}

/// Fills every field of `r` from the source's columns; a column not read is left as it is.
template <typename R, typename Source> void readInto(R& r, const Source& s)
{
  int k = 0;
  TableTraits<R>::visit(r, [&](const ColumnInfo& col, auto& field) {
    const int at = k++;
    if (!s.absent(at))
      readField(s, at, field, TableTraits<R>::name, col);
  });
}

/// A batch of copied rows and the records made of them. Records known without decoding
/// (`made`) keep their places among the copied rows. The records go to `target` (a batch's
/// worth of places in the caller's result) when there is one, else to `records`.
template <typename R> struct RawBatch
{
  RawBatch(int rows, qsizetype first, R* target, bool utc)
      : raw(TableTraits<R>::columnCount, rows, utc)
      , first(first)
      , target(target)
  {}
  qsizetype size() const { return raw.rows() + qsizetype(made.size()); }
  void decode() noexcept
  {
    try {
      R* out = target;
      if (!out) {
        records.resize(size());
        out = records.data();
      }
      auto next = made.begin();
      int r = 0;
      const qsizetype count = size();
      for (qsizetype i = 0; i < count; ++i) {
        if (next != made.end() && next->first == i)
          out[i] = std::move((next++)->second);
        else
          readInto(out[i], raw.row(r++));
      }
    } catch (...) {
      error = std::current_exception();
    }
  }
  RawRows raw;
  std::vector<std::pair<qsizetype, R>> made; // (place in the batch, record), in order
  qsizetype first;                           // the place of the batch's first row in the result
  R* target;
  QList<R> records;
  std::exception_ptr error;
};

// ---- rooms as written ----

template <typename T> T asStored(const T& v)
{
  return v;
}
QString asStored(const QString& v)
{
  return v.isEmpty() ? QString() : v; // an empty text reads back as a null one
}
QDateTime asStored(const QDateTime& v)
{
  // Whole seconds in local time, as a read makes them. A local conversion costs more than the
  // rest of a column, and the rooms of a list often share their times (a room's several
  // columns each their own): each thread keeps the last few. (The process keeps one zone: see
  // cacheLocalTimeZone.)
  struct Kept
  {
    qint64 secs = std::numeric_limits<qint64>::min();
    QDateTime local;
  };
  constexpr size_t kKept = 8;
  thread_local std::array<Kept, kKept> kept;
  thread_local size_t next = 0; // the one replaced next
  const qint64 secs = v.toSecsSinceEpoch();
  for (const Kept& k : kept) {
    if (k.secs == secs)
      return k.local;
  }
  Kept& k = kept[next];
  next = (next + 1) % kKept;
  k.local = QDateTime::fromSecsSinceEpoch(secs);
  k.secs = secs;
  return k.local;
}

template <typename T> void setDefault(T& field, const char* sql)
{
  if constexpr (std::is_same_v<T, QString>) {
    if (sql && sql[0] == '\'') {
      const QByteArray inner = QByteArray(sql + 1).chopped(1).replace("''", "'");
      field = asStored(QString::fromUtf8(inner));
    }
  } else if constexpr (std::is_same_v<T, qint64> || std::is_same_v<T, bool>) {
    if (sql)
      field = T(QByteArray(sql).toLongLong());
  }
}
template <typename T> void setDefault(std::optional<T>& field, const char* sql)
{
  field.reset();
  if (sql) {
    T v{};
    setDefault(v, sql);
    field = v;
  }
}

/// A rooms row as the table's column defaults make it.
const Room& roomDefaults()
{
  static const Room defaults = [] {
    Room r;
    TableTraits<Room>::visit(
        r, [](const ColumnInfo& col, auto& field) { setDefault(field, col.defaultSql); });
    return r;
  }();
  return defaults;
}

template <typename F, typename T> void takeWritten(F& field, const Change<T>& change)
{
  if (!change.present())
    return;
  if constexpr (std::is_same_v<F, std::optional<T>>)
    field = change.isNull() ? std::nullopt : std::optional<T>(asStored(change.value()));
  else
    field = asStored(change.value());
}

/// The row an insert of `c` made, as a read would give it back: each column as given, or as
/// its default makes it (taken from the defaults only where it is not given, so a room list's
/// rows share none of the defaults' texts they would drop at once).
Room roomAsWritten(const RoomsCompanion& c)
{
  const Room& defaults = roomDefaults();
  Room r;
#define QUOREL_TAKE(T, f, c_, n, d, req)                                                           \
  if (c.f.present())                                                                               \
    takeWritten(r.f, c.f);                                                                         \
  else                                                                                             \
    r.f = defaults.f;
  QUOREL_ROOM_COLUMNS(QUOREL_TAKE)
#undef QUOREL_TAKE
  return r;
}

/// Whether an insert of `c` is complete enough to be read back from it: every column without
/// a default that may not be NULL is given.
bool insertsWholeRow(const RoomsCompanion& c)
{
  bool whole = true;
  TableTraits<Room>::visit(c, [&](const ColumnInfo& col, const auto& v) {
    if (!col.nullable && !col.defaultSql && (!v.present() || v.isNull()))
      whole = false;
  });
  return whole;
}

} // namespace

QList<QByteArray> createTableStatements()
{
  return {createTable<Room>(), createTable<Message>(), createTable<User>()};
}

QList<QByteArray> createIndexStatements()
{
  // What a long list's first step reads of every room (readOrderColumns), in id order: its
  // pass walks these narrow entries instead of the rooms' wide rows. Partial on a term that
  // only that statement names (always true), so SQLite takes the index for it alone: the
  // other reads of rooms walk the table as before (through the index, a read of whole rows
  // would look each one up again).
  return {"CREATE INDEX IF NOT EXISTS \"rooms_list_order\" ON \"rooms\" (\"id\", \"type\", "
          "\"last_message_at\", \"created_at\", \"notify_level\", \"unread\", \"favorite\", "
          "\"archived\", \"peer_is_bot\", \"marked_unread\", \"hidden\", \"feed_only\") WHERE "
          "\"id\" IS NOT NULL"};
}

// ---- records from result rows ----

template <typename R>
std::vector<int> DbConnection::columnIndices(sqlite3_stmt* stmt, const QString& prefix,
                                             quint64 columns)
{
  using Tr = TableTraits<R>;
  QHash<QByteArray, int> byName;
  const int n = sqlite3_column_count(stmt);
  for (int i = 0; i < n; ++i)
    byName.insert(QByteArray(sqlite3_column_name(stmt, i)), i);
  const QByteArray pre = prefix.isEmpty() ? QByteArray() : prefix.toUtf8() + '.';
  std::vector<int> indices;
  indices.reserve(Tr::columnCount);
  for (int k = 0; k < Tr::columnCount; ++k) {
    const ColumnInfo& c = Tr::columns[k];
    if (columns != 0 && !(columns & (quint64(1) << k))) {
      indices.push_back(-1);
      continue;
    }
    const int idx = byName.value(pre + c.name, -1);
    if (idx < 0)
      throw DbError(DbError::Kind::Data, QStringLiteral("result lacks column %1%2")
                                             .arg(QString::fromUtf8(pre), QLatin1String(c.name)));
    indices.push_back(idx);
  }
  return indices;
}

template <typename R> QList<R> DbConnection::select(const Query& q)
{
  // Rooms inserted lately are taken as written (see upsertRoom), the rest decoded.
  bool reuse = false;
  if constexpr (std::is_same_v<R, Room>)
    reuse = freshRoomsValid();
  QByteArray sql = "SELECT ";
  if (q.columns == 0) {
    sql += '*';
  } else {
    for (int k = 0; k < TableTraits<R>::columnCount; ++k) {
      if (q.columns & (quint64(1) << k))
        sql += (sql.endsWith(' ') ? "" : ", ") + quoted(TableTraits<R>::columns[k].name);
    }
  }
  sql += " FROM " + quoted(TableTraits<R>::name);
  if (!q.where.isEmpty())
    sql += " WHERE " + q.where.toUtf8();
  if (!q.orderBy.isEmpty())
    sql += " ORDER BY " + q.orderBy.toUtf8();
  if (q.limit)
    sql += " LIMIT ?";
  Statement st = prepare(sql);
  st.bindAll(q.args);
  if (q.limit)
    sqlite3_bind_int64(st.get(), int(q.args.size()) + 1, *q.limit);

  // The first rows become records as they are stepped to. Past them the rows are copied out
  // in batches, each made into records on the thread pool while the statement steps on: a
  // long result costs little more than stepping through it.
  constexpr qsizetype directRows = 64;
  constexpr int batchRows = 256;
  static constexpr auto text = textColumns<R>();
  QList<R> rows;
  if (q.limit)
    rows.reserve(std::min(*q.limit, 1000));
  // Rows the caller expects get their places up front and are made there: a long result is
  // not made batch by batch and then moved into one list. More rows than expected are added
  // after them, fewer are cut off.
  const qsizetype placed = q.limit ? 0 : std::max<qsizetype>(q.expectedRows, 0);
  rows.resize(placed);
  qsizetype stepped = 0;
  const auto direct = [&]() -> R& {
    return stepped < placed ? rows[stepped++] : (++stepped, rows.emplaceBack());
  };
  std::vector<std::unique_ptr<RawBatch<R>>> batches;
  // Made with the first batch. Decoding a batch takes about as long as copying it out: a few
  // helpers keep up. After the batches: its end waits for their decoding before they go.
  std::optional<PoolCrew> crew;
  const std::vector<int>* indices = nullptr;
  LocalInstants instants; // for rooms taken as written
  while (st.step()) {
    // A read nobody waits for any more ends here.
    if (q.wanted && (stepped & 255) == 255 && !q.wanted())
      break;
    if (!indices) {
      auto it = indexCache_.find(st.get());
      if (it == indexCache_.end())
        it = indexCache_.insert(st.get(), columnIndices<R>(st.get(), {}, q.columns));
      indices = &it.value();
    }
    if constexpr (std::is_same_v<R, Room>) {
      if (reuse) {
        // The first column is the id, the table's row id.
        auto fresh = freshAt_.find(sqlite3_column_int64(st.get(), (*indices)[0]));
        if (fresh != freshAt_.end()) {
          Room made = onlyColumns(freshRooms_.at(fresh->second), q.columns);
          if (q.utcTimes)
            made = withUtcTimes(std::move(made), &instants);
          if (batches.empty()) {
            direct() = std::move(made);
          } else {
            batches.back()->made.emplace_back(batches.back()->size(), std::move(made));
            ++stepped;
          }
          continue;
        }
      }
    }
    if (batches.empty() && (q.alone || stepped < directRows)) {
      readInto(direct(), StatementRow(st.get(), *indices, q.utcTimes));
      continue;
    }
    if (batches.empty() || batches.back()->raw.full()) {
      if (batches.empty())
        crew.emplace(3);
      else
        crew->submit([batch = batches.back().get()] { batch->decode(); });
      // No row is added to `rows` from here to the end of the decoding, so places taken in
      // it stay where they are. Rooms taken as written come on top of a batch's copied rows:
      // such batches keep their own records.
      const bool fits = !reuse && stepped + batchRows <= placed;
      batches.push_back(std::make_unique<RawBatch<R>>(
          batchRows, stepped, fits ? rows.data() + stepped : nullptr, q.utcTimes));
    }
    batches.back()->raw.capture(st.get(), *indices, text);
    ++stepped;
  }
  if (batches.empty()) {
    if (stepped < rows.size())
      rows.resize(stepped);
    return rows;
  }
  crew->submit([batch = batches.back().get()] { batch->decode(); });
  crew->finish();
  for (const auto& batch : batches) {
    if (batch->error)
      std::rethrow_exception(batch->error);
  }
  rows.reserve(stepped);
  for (const auto& batch : batches) {
    for (qsizetype i = 0; i < batch->records.size(); ++i) {
      if (batch->first + i < placed)
        rows[batch->first + i] = std::move(batch->records[i]);
      else
        rows.append(std::move(batch->records[i]));
    }
  }
  if (stepped < rows.size())
    rows.resize(stepped);
  return rows;
}

QList<Room> DbConnection::selectRooms(RoomsShown shown, KeptRooms* kept, RoomColumns columns,
                                      const RoomsAhead* ahead)
{
  const quint64 read = columns == RoomColumns::List ? roomListColumns() : 0;
  // A list orders thousands of rooms by their times and shows a few: its times are instants.
  const bool utc = columns == RoomColumns::List;
  if (roomsEpoch_ == 0)
    forgetKeptRooms();
  const qint64 version = queryInt("PRAGMA data_version");
  const bool listed = shown == RoomsShown::Listed;
  const auto isListed = [listed](const Room& r) { return !listed || (!r.hidden && !r.feedOnly); };
  // At most this many rows are read one by one; more written rows read the whole table.
  constexpr qsizetype kRowsReadAlone = 64;
  const quint64 written = kept ? roomWrites_ - kept->writesSeen : 0;
  if (kept && kept->valid && kept->shown == shown && kept->columns == columns &&
      kept->epoch == roomsEpoch_ && kept->dataVersion == version &&
      written <= quint64(roomLog_.size())) {
    QSet<qint64> ids;
    for (auto it = roomLog_.rbegin(); it != roomLog_.rend() && it->first > kept->writesSeen; ++it)
      ids.insert(it->second);
    if (ids.size() <= kRowsReadAlone) {
      for (qint64 id : std::as_const(ids)) {
        const auto at = std::lower_bound(kept->rooms.cbegin(), kept->rooms.cend(), id,
                                         [](const Room& r, qint64 v) { return r.id < v; });
        const qsizetype i = at - kept->rooms.cbegin();
        const bool held = at != kept->rooms.cend() && at->id == id;
        kept->unlisted.remove(id);
        Query one(QStringLiteral("\"id\" = ?"), {id});
        one.columns = read;
        one.utcTimes = utc;
        std::optional<Room> row = selectOne<Room>(one);
        if (row && isListed(*row)) {
          if (held)
            kept->rooms[i] = std::move(*row);
          else
            kept->rooms.insert(i, std::move(*row));
        } else {
          if (held)
            kept->rooms.remove(i);
          if (row)
            kept->unlisted.insert(id);
        }
      }
      // Every row of the table is either in the result or left out of it.
      if (queryInt("SELECT count(*) FROM \"rooms\"") ==
          kept->rooms.size() + kept->unlisted.size()) {
        kept->writesSeen = roomWrites_;
        return kept->rooms;
      }
    }
  }
  QList<Room> rows;
  // A first read of a long list comes in two steps, unless it only copies rooms kept as written.
  const bool twoSteps =
      ahead && kept && !kept->valid && listed && columns == RoomColumns::List && !freshRoomsValid();
  bool whole = true;
  if (kept)
    kept->unlisted.clear();
  if (!listed) {
    rows = readRooms(RoomsShown::All, read, utc);
  } else {
    // The listed rows as the table gives them (not read whole, then copied out), and the ids
    // of the others, both seen at one moment.
    snapshot([&] {
      std::optional<qint64> listedCount;
      if (kept) {
        const qint64 total = queryInt("SELECT count(*) FROM \"rooms\"");
        if (twoSteps && total >= kRoomsInTwoSteps) {
          // The pass that makes the first step also finds the rooms left out.
          QList<Room> first = readOrderColumns(total, kept->unlisted);
          listedCount = first.size();
          if (*listedCount >= kRoomsInTwoSteps) {
            ahead->deliver(readRoomsAhead(std::move(first)));
            // The rest on this thread alone: the first rows are being made meanwhile.
            rows = readRooms(RoomsShown::Listed, read, utc, listedCount, ahead->wanted);
            whole = ahead->wanted();
            return;
          }
        } else {
          Statement st =
              prepare("SELECT \"id\" FROM \"rooms\" WHERE \"hidden\" != 0 OR \"feed_only\" != 0");
          while (st.step())
            kept->unlisted.insert(columnInt(st, 0));
          // The others are listed: no second pass over the table counts them.
          listedCount = total - kept->unlisted.size();
        }
      }
      rows = readRooms(RoomsShown::Listed, read, utc, listedCount);
    });
  }
  if (kept && !whole) {
    // Nobody waits for this read: what it has is not the list.
    kept->valid = false;
    return rows;
  }
  if (kept) {
    kept->valid = true;
    kept->shown = shown;
    kept->columns = columns;
    kept->rooms = rows;
    kept->epoch = roomsEpoch_;
    kept->writesSeen = roomWrites_;
    kept->dataVersion = version;
  }
  return rows;
}

void DbConnection::forgetKeptRooms()
{
  // Epochs are unique in the process: a result kept from another connection never matches.
  static std::atomic<quint64> epochs{0};
  roomsEpoch_ = ++epochs;
}

namespace {

/// Column `k` of a first step's row as text (a type or a notify level, mostly shared); NULL
/// sets `nulls`.
QString orderText(sqlite3_stmt* row, int k, bool& nulls)
{
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(row, k));
  if (!data) {
    nulls = true;
    return QString();
  }
  const QByteArrayView bytes(data, sqlite3_column_bytes(row, k));
  if (bytes.isEmpty())
    return QString();
  const QString* shared = sharedText(bytes);
  return shared ? *shared : QString::fromUtf8(bytes);
}

/// Column `k` of a first step's row as a time in UTC (seconds since the epoch), none for NULL.
std::optional<QDateTime> orderTime(sqlite3_stmt* row, int k)
{
  if (sqlite3_column_type(row, k) == SQLITE_NULL)
    return std::nullopt;
  return QDateTime::fromSecsSinceEpoch(sqlite3_column_int64(row, k), Qt::UTC);
}

/// A partial room of a first step's row (its id, type, times, notify level and unread count
/// in columns 0 to 5, the flags given as one number).
void appendOrderRoom(QList<Room>& rooms, sqlite3_stmt* row, qint64 flags, bool& nulls)
{
  Room& r = rooms.emplaceBack();
  r.partial = true;
  r.id = sqlite3_column_int64(row, 0);
  r.type = orderText(row, 1, nulls);
  r.lastMessageAt = orderTime(row, 2);
  r.createdAt = orderTime(row, 3);
  r.notifyLevel = orderText(row, 4, nulls);
  nulls = nulls || sqlite3_column_type(row, 5) == SQLITE_NULL;
  r.unread = sqlite3_column_int64(row, 5);
  r.favorite = flags & 1;
  r.archived = flags & 2;
  r.peerIsBot = flags & 4;
  r.markedUnread = flags & 8;
}

} // namespace

QList<Room> DbConnection::readOrderColumns(qsizetype count, QSet<qint64>& unlisted)
{
  // Every listed room with what the list orders, filters and counts by (roomListOrderColumns;
  // hidden and feed-only are false for all of them), made straight from the statement's row: a
  // few columns of thousands of rooms need none of the machinery of whole records. The flags,
  // hidden and feed-only too, come as one number (SQLite's shifts bind no tighter than its
  // "|"): each column SQLite hands out costs it work on every row. That number is NULL when
  // any flag is; such a table is read again with the flags apart (below), which tell a listed
  // row, one left out and one that is neither. The term on the id (always true) is the one
  // the index of these columns is made for (createIndexStatements): SQLite reads the index.
  Statement st = prepare("SELECT \"id\", \"type\", \"last_message_at\", \"created_at\", "
                         "\"notify_level\", \"unread\", \"favorite\" | (\"archived\" << 1) | "
                         "(\"peer_is_bot\" << 2) | (\"marked_unread\" << 3) | (\"hidden\" << 4) | "
                         "(\"feed_only\" << 5) FROM \"rooms\" WHERE \"id\" IS NOT NULL ORDER BY "
                         "\"id\"");
  sqlite3_stmt* row = st.get();
  bool nulls = false;
  constexpr qint64 kLeftOut = (1 << 4) | (1 << 5);
  QList<Room> rooms;
  rooms.reserve(count);
  bool apart = false;
  while (!apart && st.step()) {
    if (sqlite3_column_type(row, 6) == SQLITE_NULL) {
      // A flag is NULL (a table that takes them): the flags apart tell what each row is.
      apart = true;
      continue;
    }
    const qint64 flags = sqlite3_column_int64(row, 6);
    if (flags & kLeftOut) {
      unlisted.insert(sqlite3_column_int64(row, 0));
      continue;
    }
    appendOrderRoom(rooms, row, flags, nulls);
  }
  if (apart) {
    // Read again from the start, into the set as it was handed (empty).
    unlisted.clear();
    return readOrderColumnsApart(count, unlisted);
  }
  if (nulls)
    throwOrderNull();
  return rooms;
}

QList<Room> DbConnection::readOrderColumnsApart(qsizetype count, QSet<qint64>& unlisted)
{
  // As readOrderColumns, for a table with NULL among the flags. The last two columns tell a
  // listed row and one left out (as the two reads apart would: a row whose flags are NULL is
  // neither).
  Statement st = prepare("SELECT \"id\", \"type\", \"last_message_at\", \"created_at\", "
                         "\"notify_level\", \"unread\", \"favorite\" | (\"archived\" << 1) | "
                         "(\"peer_is_bot\" << 2) | (\"marked_unread\" << 3), \"hidden\" = 0 AND "
                         "\"feed_only\" = 0, \"hidden\" != 0 OR \"feed_only\" != 0 FROM \"rooms\" "
                         "ORDER BY \"id\"");
  sqlite3_stmt* row = st.get();
  bool nulls = false;
  QList<Room> rooms;
  rooms.reserve(count);
  while (st.step()) {
    if (sqlite3_column_int64(row, 7) == 0) {
      if (sqlite3_column_int64(row, 8) != 0)
        unlisted.insert(sqlite3_column_int64(row, 0));
      continue;
    }
    nulls = nulls || sqlite3_column_type(row, 6) == SQLITE_NULL;
    appendOrderRoom(rooms, row, sqlite3_column_int64(row, 6), nulls);
  }
  if (nulls)
    throwOrderNull();
  return rooms;
}

void DbConnection::throwOrderNull()
{
  // A NULL where none may be: the whole read names the column.
  Query whole(QStringLiteral("\"hidden\" = 0 AND \"feed_only\" = 0"), {}, QStringLiteral("\"id\""));
  whole.columns = roomListOrderColumns();
  (void)select<Room>(whole);
  throw DbError(DbError::Kind::Data, QStringLiteral("rooms holds NULL where it may not"));
}

QList<Room> DbConnection::readRoomsAhead(QList<Room> rooms)
{
  // The rooms the list opens with: the pinned ones, then the latest that are not archived.
  QJsonArray ids;
  std::vector<std::pair<qint64, qsizetype>> latest; // (activity, place)
  latest.reserve(size_t(rooms.size()));
  for (qsizetype i = 0; i < rooms.size(); ++i) {
    const Room& r = rooms.at(i);
    if (r.favorite) {
      ids.append(r.id);
    } else if (!r.archived) {
      const qint64 at =
          r.lastMessageAt && r.lastMessageAt->isValid() ? r.lastMessageAt->toSecsSinceEpoch()
          : r.createdAt && r.createdAt->isValid()       ? r.createdAt->toSecsSinceEpoch()
                                                        : std::numeric_limits<qint64>::min();
      latest.emplace_back(at, i);
    }
  }
  const size_t first = std::min(latest.size(), size_t(kRoomsAhead));
  std::partial_sort(latest.begin(), latest.begin() + qsizetype(first), latest.end(),
                    [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t i = 0; i < first; ++i)
    ids.append(rooms.at(latest[i].second).id);
  // Those whole, in their places; the ids go in as one bound value.
  Query leading(QStringLiteral("\"id\" IN (SELECT \"value\" FROM json_each(?))"),
                {QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact))},
                QStringLiteral("\"id\""));
  leading.columns = roomListColumns();
  leading.utcTimes = true;
  const QList<Room> made = select<Room>(leading);
  auto place = rooms.begin();
  for (const Room& r : made) {
    place = std::lower_bound(place, rooms.end(), r.id,
                             [](const Room& x, qint64 id) { return x.id < id; });
    if (place != rooms.end() && place->id == r.id)
      *place = r;
  }
  return rooms;
}

QList<Room> DbConnection::readRooms(RoomsShown shown, quint64 columns, bool utcTimes,
                                    std::optional<qint64> count,
                                    const std::function<bool()>& wanted)
{
  const bool listed = shown == RoomsShown::Listed;
  if (freshRoomsValid() && queryInt("SELECT count(*) FROM \"rooms\"") == qint64(freshAt_.size())) {
    // The rooms kept are all a subset of the table (any other write of a row drops it from
    // them), so as many means the same rows: they are the table. They were made into records
    // before they were written (see RoomWrite): the watches, which wait for this after the
    // commit, share them as they are kept or copy them.
    if (freshInOrder_ && columns == 0 && !utcTimes && (!listed || freshAllListed_))
      return freshRooms_;
    std::vector<const Room*> kept;
    kept.reserve(freshAt_.size());
    for (const auto& [id, at] : freshAt_)
      kept.push_back(&freshRooms_.at(at));
    std::sort(kept.begin(), kept.end(), [](const Room* a, const Room* b) { return a->id < b->id; });
    QList<Room> rows;
    rows.reserve(qsizetype(kept.size()));
    LocalInstants instants;
    for (const Room* room : kept) {
      if (!listed || (!room->hidden && !room->feedOnly)) {
        rows.append(onlyColumns(*room, columns));
        if (utcTimes)
          rows.last() = withUtcTimes(std::move(rows.last()), &instants);
      }
    }
    return rows;
  }
  // "id" is the table's row id: ordering by it costs no sort.
  Query all(listed ? QStringLiteral("\"hidden\" = 0 AND \"feed_only\" = 0") : QString(), {},
            QStringLiteral("\"id\""));
  all.columns = columns;
  all.utcTimes = utcTimes;
  if (wanted) {
    all.alone = true;
    all.wanted = wanted;
  }
  // Counting costs far less than moving thousands of rooms from batches into one list.
  all.expectedRows = count ? *count
                           : queryInt(listed ? "SELECT count(*) FROM \"rooms\" WHERE \"hidden\" = "
                                               "0 AND \"feed_only\" = 0"
                                             : "SELECT count(*) FROM \"rooms\"");
  return select<Room>(all);
}

template <typename R> std::optional<R> DbConnection::selectOne(const Query& q)
{
  Query one = q;
  one.limit = 1;
  QList<R> rows = select<R>(one);
  if (rows.isEmpty())
    return std::nullopt;
  return rows.takeFirst();
}

namespace {

/// What one pass over a change set tells a write: the columns present, whether every check
/// passes (a NULL only where allowed and, for an insert, every required column given), how
/// many UTF-16 units of text it binds, and whether an insert of it gives every column that has
/// neither a default nor NULL to fall back on (see insertsWholeRow).
struct RowShape
{
  quint64 mask = 0;
  bool valid = true;
  bool whole = true;
  qsizetype textUnits = 0;
};

/// The shape of a change set; `valid` tells whether it passes the check every write passes
/// before SQL runs: no NULL for a column that is not nullable and, for an insert, every
/// required column given.
template <typename C> RowShape shapeOf(const C& c, bool insert)
{
  using R = RecordOf<C>;
  RowShape shape;
  int i = 0;
  TableTraits<R>::visit(c, [&](const ColumnInfo& col, const auto& v) {
    if (v.present()) {
      shape.mask |= quint64(1) << i;
      if (v.isNull()) {
        shape.valid = shape.valid && col.nullable;
        shape.whole = shape.whole && (col.nullable || col.defaultSql);
      } else if constexpr (std::is_same_v<std::decay_t<decltype(v.value())>, QString>) {
        shape.textUnits += v.value().size();
      }
    } else {
      if (insert && col.required)
        shape.valid = false;
      shape.whole = shape.whole && (col.nullable || col.defaultSql);
    }
    ++i;
  });
  return shape;
}

/// The shape of a change set that passes the check every write passes before SQL runs (see
/// shapeOf). Otherwise throws, naming every problem.
template <typename C> RowShape checkedShape(const C& c, bool insert)
{
  using R = RecordOf<C>;
  const RowShape shape = shapeOf(c, insert);
  if (shape.valid)
    return shape;
  QStringList problems;
  TableTraits<R>::visit(c, [&](const ColumnInfo& col, const auto& v) {
    if (v.present() && v.isNull() && !col.nullable)
      problems.append(QStringLiteral("%1 must not be null").arg(QLatin1String(col.name)));
    else if (insert && col.required && !v.present())
      problems.append(QStringLiteral("%1 is required").arg(QLatin1String(col.name)));
  });
  throw DbError(DbError::Kind::Data,
                QStringLiteral("invalid %1 for %2: %3")
                    .arg(insert ? QStringLiteral("row") : QStringLiteral("change"),
                         QLatin1String(TableTraits<R>::name), problems.join(QStringLiteral(", "))));
}

/// The UTF-8 of one row's texts in one buffer the connection keeps, bound without a copy: a
/// row costs no allocation once the buffer has grown. It must outlive the statement's step.
class RowTexts
{
public:
  RowTexts(QByteArray& buffer, qsizetype textUnits)
      : buffer_(buffer)
  {
    // A UTF-16 unit never takes more than three bytes of UTF-8.
    if (buffer_.size() < textUnits * 3)
      buffer_.resize(textUnits * 3);
  }

  void bind(sqlite3_stmt* s, int i, const QString& text)
  {
    char* start = buffer_.data() + used_;
    char* end = writeUtf8(start, text, exact_);
    used_ += end - start;
    sqlite3_bind_text(s, i, start, int(end - start), SQLITE_STATIC);
  }

  /// Writes the UTF-8 of `text` at `out` (room for three bytes a unit); where it ends.
  /// `exact` turns false for a text that does not read back as it is.
  static char* writeUtf8(char* out, const QString& text, bool& exact)
  {
    // Most texts are ASCII: narrowed unit by unit while checking; the others are encoded.
    const auto* units = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    char16_t seen = 0;
    for (qsizetype j = 0; j < n; ++j) {
      seen |= units[j];
      out[j] = char(units[j]);
    }
    if (seen < 0x80)
      return out + n;
    exact = exact && text.isValidUtf16(); // a lone surrogate is stored replaced
    return QStringEncoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless)
        .appendToBuffer(out, text);
  }

  /// Whether every text bound reads back as it is.
  bool exact() const { return exact_; }

private:
  QByteArray& buffer_;
  qsizetype used_ = 0;
  bool exact_ = true;
};

/// The values of `c`, of shape `shape` (valid: it passes the checks of a write), as its write
/// binds them.
template <typename C> BoundRow boundRowOf(const C& c, const RowShape& shape)
{
  using R = RecordOf<C>;
  BoundRow b;
  b.mask = shape.mask;
  b.values.resize(size_t(std::popcount(shape.mask)));
  BoundRow::Value* value = b.values.data();
  // A UTF-16 unit never takes more than three bytes of UTF-8.
  b.texts.resize(shape.textUnits * 3);
  char* const start = b.texts.data();
  char* at = start;
  TableTraits<R>::visit(c, [&](const ColumnInfo&, const auto& v) {
    if (!v.present())
      return;
    using T = std::decay_t<decltype(v.value())>;
    if (v.isNull()) {
      *value++ = {0, BoundRow::kNull};
    } else if constexpr (std::is_same_v<T, QString>) {
      char* end = RowTexts::writeUtf8(at, v.value(), b.exact);
      *value++ = {qint64(at - start), qint32(end - at)};
      at = end;
    } else if constexpr (std::is_same_v<T, QDateTime>) {
      *value++ = {v.value().toSecsSinceEpoch(), BoundRow::kInteger}; // as bindTyped
    } else {
      *value++ = {qint64(v.value()), BoundRow::kInteger};
    }
  });
  b.texts.truncate(at - start);
  return b;
}

/// Binds b's values from parameter `index` on; returns the parameter after the last.
int bindRow(sqlite3_stmt* s, const BoundRow& b, int index = 1)
{
  const char* texts = b.texts.constData(); // never null: an empty text binds '', not NULL
  for (const BoundRow::Value& v : b.values) {
    if (v.size == BoundRow::kInteger)
      sqlite3_bind_int64(s, index, v.integer);
    else if (v.size == BoundRow::kNull)
      sqlite3_bind_null(s, index);
    else
      sqlite3_bind_text(s, index, texts + v.integer, v.size, SQLITE_STATIC);
    ++index;
  }
  return index;
}

template <typename C> void bindPresent(sqlite3_stmt* s, const C& c, RowTexts& texts, int first = 1)
{
  using R = RecordOf<C>;
  int index = first;
  TableTraits<R>::visit(c, [&](const ColumnInfo&, const auto& v) {
    if (!v.present())
      return;
    if (v.isNull())
      sqlite3_bind_null(s, index);
    else if constexpr (std::is_same_v<std::decay_t<decltype(v.value())>, QString>)
      texts.bind(s, index, v.value());
    else
      bindTyped(s, index, v.value());
    ++index;
  });
}

} // namespace

namespace {

/// The columns of a room that events keep up to date between refreshes (see upsertRoom).
bool followsEvents(const char* column)
{
  static constexpr const char* columns[] = {
      "last_seq",     "last_message_at", "hidden",
      "unread",       "mentions",        "preview",
      "preview_kind", "preview_author",  "preview_author_name",
  };
  return std::any_of(std::begin(columns), std::end(columns),
                     [column](const char* c) { return qstrcmp(c, column) == 0; });
}

} // namespace

template <typename C>
QByteArray DbConnection::insertSql(const C& c, bool orUpdate, Keep keep, int rows)
{
  using R = RecordOf<C>;
  using Tr = TableTraits<R>;
  bool guarded = false;
  if constexpr (std::is_same_v<R, Room>)
    guarded = keep == Keep::NewerRoom && c.lastSeq.present();
  QByteArray cols, marks, updates;
  TableTraits<R>::visit(c, [&](const ColumnInfo& col, const auto& v) {
    if (!v.present())
      return;
    if (!cols.isEmpty()) {
      cols += ", ";
      marks += ", ";
    }
    cols += quoted(col.name);
    marks += '?';
    const bool isKey = std::is_same_v<R, Message>
                           ? (qstrcmp(col.name, "room_id") == 0 || qstrcmp(col.name, "seq") == 0)
                           : qstrcmp(col.name, "id") == 0;
    if (isKey || (keep == Keep::Starred && qstrcmp(col.name, "starred") == 0))
      return;
    if (!updates.isEmpty())
      updates += ", ";
    const QByteArray name = quoted(col.name);
    // Every expression reads the row as it was before this update.
    if (guarded && followsEvents(col.name))
      updates += name + " = CASE WHEN excluded.\"last_seq\" < \"last_seq\" THEN " + name +
                 " ELSE excluded." + name + " END";
    else
      updates += name + " = excluded." + name;
  });
  QByteArray sql = "INSERT INTO " + quoted(Tr::name);
  if (cols.isEmpty()) {
    sql += " DEFAULT VALUES";
  } else {
    sql += " (" + cols + ") VALUES (" + marks + ')';
    for (int row = 1; row < rows; ++row)
      sql += ", (" + marks + ')';
  }
  if (orUpdate)
    sql += QByteArray(" ON CONFLICT (") + keyColumns<R>() + ") DO " +
           (updates.isEmpty() ? QByteArray("NOTHING") : "UPDATE SET " + updates);
  return sql;
}

template <typename C>
bool DbConnection::writeRow(const C& c, bool orUpdate, Keep keep, const BoundRow* bound)
{
  const RowShape shape = bound ? RowShape{.mask = bound->mask} : checkedShape(c, true);
  // Each mix of present columns has its own statement, found by the mix itself: rows are
  // written by the thousand, and their statement text runs to kilobytes.
  const SqlKey key{TableTraits<RecordOf<C>>::tableBit * 8 + int(keep) * 2 + (orUpdate ? 1 : 0),
                   shape.mask};
  CachedStatement* cached = insertStatements_.value(key);
  if (cached) {
    checkUsable();
    cached->lastUse = ++useClock_;
  } else {
    cached = &cachedStatement(insertSql(c, orUpdate, keep));
    insertStatements_.insert(key, cached);
  }
  // Every use of an insert statement binds each of its parameters (one per present column).
  if (bound) {
    Statement st(cached, this); // `bound` outlives the step
    st.keepBindings();
    bindRow(st.get(), *bound);
    st.run();
    return bound->exact;
  }
  RowTexts texts(textBuffer_, shape.textUnits); // before the statement: it must outlive the step
  Statement st(cached, this);
  st.keepBindings();
  bindPresent(st.get(), c, texts);
  st.run();
  return texts.exact();
}

template <typename C> void DbConnection::insertOrUpdate(std::span<const C> rows)
{
  std::vector<RowShape> shapes;
  shapes.reserve(rows.size());
  for (const C& row : rows)
    shapes.push_back(shapeOf(row, true));
  const auto alike = [&](size_t a, size_t b) {
    return shapes[b].valid && shapes[b].mask == shapes[a].mask;
  };
  size_t i = 0;
  while (i < rows.size()) {
    size_t n = 1;
    qsizetype textUnits = shapes[i].textUnits;
    if (shapes[i].valid && shapes[i].mask != 0) {
      while (n < size_t(kRowsAtOnce) && i + n < rows.size() && alike(i, i + n))
        textUnits += shapes[i + n++].textUnits;
    }
    if (n < size_t(kRowsAtOnce)) {
      writeRow(rows[i], true); // throws for a row that fails its checks
      ++i;
      continue;
    }
    const SqlKey key{TableTraits<RecordOf<C>>::tableBit * 8 + int(Keep::Nothing) * 2 + 1 +
                         64 * int(n),
                     shapes[i].mask};
    CachedStatement* cached = insertStatements_.value(key);
    if (cached) {
      checkUsable();
      cached->lastUse = ++useClock_;
    } else {
      cached = &cachedStatement(insertSql(rows[i], true, Keep::Nothing, int(n)));
      insertStatements_.insert(key, cached);
    }
    RowTexts texts(textBuffer_, textUnits); // before the statement: it must outlive the step
    Statement st(cached, this);
    st.keepBindings();
    const int perRow = std::popcount(shapes[i].mask);
    for (size_t k = 0; k < n; ++k)
      bindPresent(st.get(), rows[i + k], texts, 1 + int(k) * perRow);
    st.run();
    i += n;
  }
}

template <typename C> void DbConnection::insert(const C& c)
{
  writeRow(c, false);
}

template <typename C> void DbConnection::insertOrUpdate(const C& c)
{
  writeRow(c, true);
}

template <typename C>
int DbConnection::update(const C& c, const QString& where, const QVariantList& args)
{
  using R = RecordOf<C>;
  const RowShape shape = checkedShape(c, false);
  QByteArray sets;
  TableTraits<R>::visit(c, [&](const ColumnInfo& col, const auto& v) {
    if (!v.present())
      return;
    if (!sets.isEmpty())
      sets += ", ";
    sets += quoted(col.name) + " = ?";
  });
  if (sets.isEmpty())
    return 0;
  QByteArray sql = "UPDATE " + quoted(TableTraits<R>::name) + " SET " + sets;
  if (!where.isEmpty())
    sql += " WHERE " + where.toUtf8();
  RowTexts texts(textBuffer_, shape.textUnits); // before the statement: it must outlive the step
  Statement st = prepare(sql);
  bindPresent(st.get(), c, texts);
  st.bindAll(args, int(std::popcount(shape.mask)) + 1);
  return st.run();
}

template <typename R> int DbConnection::remove(const QString& where, const QVariantList& args)
{
  QByteArray sql = "DELETE FROM " + quoted(TableTraits<R>::name);
  if (!where.isEmpty())
    sql += " WHERE " + where.toUtf8();
  Statement st = prepare(sql);
  st.bindAll(args);
  // Emptying a table at once passes by SQLite's row notifications.
  if (std::is_same_v<R, Room> && where.isEmpty())
    forgetKeptRooms();
  return st.run();
}

void DbConnection::upsertMessage(const MessagesCompanion& c)
{
  if (!c.roomId.present() || c.roomId.isNull() || !c.seq.present() || c.seq.isNull() ||
      !c.clientMsgId.present() || c.clientMsgId.isNull())
    throw DbError(DbError::Kind::Data,
                  QStringLiteral("a stored message needs room_id, seq and client_msg_id"));
  transaction([&] {
    {
      Statement del = prepare("DELETE FROM \"messages\" WHERE \"room_id\" = ? AND "
                              "\"client_msg_id\" = ? AND \"seq\" < 0");
      bindTyped(del.get(), 1, c.roomId.value());
      bindTyped(del.get(), 2, c.clientMsgId.value());
      del.run();
    }
    // An existing row keeps its starred flag: the update half leaves `starred` alone, which
    // is the same as carrying the stored flag over into the change set.
    writeRow(c, true, Keep::Starred);
  });
}

RoomWrite::RoomWrite(RoomsCompanion change, bool isNew)
    : change_(std::move(change))
{
  // One pass tells both what the write binds and whether the insert makes a whole row.
  const RowShape shape = shapeOf(change_, true);
  whole_ = shape.whole;
  if (isNew && whole_)
    inserted_ = roomAsWritten(change_);
  if (shape.valid)
    bound_ = boundRowOf(change_, shape);
}

void DbConnection::upsertRoom(const RoomsCompanion& c)
{
  upsertRoom(c, insertsWholeRow(c), nullptr);
}

void DbConnection::upsertRoom(RoomWrite&& room)
{
  upsertRoom(room.change_, room.whole_, &room.inserted_, room.bound_ ? &*room.bound_ : nullptr);
}

void DbConnection::upsertRooms(std::span<RoomWrite> rooms)
{
  // Rooms whose insert makes a whole row (so their id is given) go together.
  const auto sameShape = [](const RoomWrite& a, const RoomWrite& b) {
    return b.bound_ && b.whole_ && b.bound_->mask == a.bound_->mask;
  };
  size_t i = 0;
  while (i < rooms.size()) {
    size_t n = 1;
    if (rooms[i].bound_ && rooms[i].whole_) {
      while (n < size_t(kRoomsAtOnce) && i + n < rooms.size() && sameShape(rooms[i], rooms[i + n]))
        ++n;
    }
    if (n == size_t(kRoomsAtOnce)) {
      upsertRoomGroup(rooms.subspan(i, n));
      i += n;
    } else {
      upsertRoom(std::move(rooms[i]));
      ++i;
    }
  }
}

void DbConnection::upsertRoomGroup(std::span<RoomWrite> rooms)
{
  const RoomWrite& first = rooms.front();
  const int count = int(rooms.size());
  // A statement of its own for each number of rows, beside the one-row statement.
  const SqlKey key{TableTraits<Room>::tableBit * 8 + int(Keep::NewerRoom) * 2 + 1 + 64 * count,
                   first.bound_->mask};
  CachedStatement* cached = insertStatements_.value(key);
  if (cached) {
    checkUsable();
    cached->lastUse = ++useClock_;
  } else {
    cached = &cachedStatement(insertSql(first.change_, true, Keep::NewerRoom, count));
    insertStatements_.insert(key, cached);
  }
  // Whatever another connection commits after this is seen by freshRoomsValid().
  if (freshAt_.empty())
    freshVersion_ = queryInt("PRAGMA data_version");
  // The update hook logs the rows the statement writes; which rooms are kept as written is
  // settled from that log afterwards, in the order the rows went, as one by one.
  roomGroupWrites_.clear();
  loggingRoomGroup_ = true;
  try {
    Statement st(cached, this); // the rooms' values outlive the step
    st.keepBindings();
    int index = 1;
    for (const RoomWrite& room : rooms)
      index = bindRow(st.get(), *room.bound_, index);
    st.run();
  } catch (...) {
    loggingRoomGroup_ = false;
    for (const auto& [id, inserted] : roomGroupWrites_)
      dropFresh(id);
    for (const RoomWrite& room : rooms)
      dropFresh(room.change_.id.value());
    throw;
  }
  loggingRoomGroup_ = false;
  // Each row written is one insert or one update, in the order of the rows.
  bool inOrder = roomGroupWrites_.size() == rooms.size();
  for (size_t i = 0; inOrder && i < rooms.size(); ++i)
    inOrder = roomGroupWrites_[i].first == rooms[i].change_.id.value();
  if (!inOrder) {
    for (const auto& [id, inserted] : roomGroupWrites_)
      dropFresh(id);
  }
  for (size_t i = 0; i < rooms.size(); ++i) {
    RoomWrite& room = rooms[i];
    const qint64 id = room.change_.id.value();
    if (!inOrder || !roomGroupWrites_[i].second || !room.bound_->exact) {
      dropFresh(id); // written again, or a text stored replaced: read back as stored
      continue;
    }
    if (room.inserted_)
      keepFresh(std::move(*room.inserted_));
    else
      keepFresh(roomAsWritten(room.change_));
  }
}

void DbConnection::upsertRoom(const RoomsCompanion& c, bool whole, std::optional<Room>* inserted,
                              const BoundRow* bound)
{
  if (!whole) {
    writeRow(c, true, Keep::NewerRoom, bound);
    return;
  }
  const qint64 id = c.id.value();
  // Whatever another connection commits after this is seen by freshRoomsValid().
  if (freshAt_.empty())
    freshVersion_ = queryInt("PRAGMA data_version");
  writingRoom_ = id; // the update hook tells whether the row is new
  roomInserted_ = false;
  bool exact = false;
  try {
    exact = writeRow(c, true, Keep::NewerRoom, bound);
  } catch (...) {
    writingRoom_.reset();
    dropFresh(id);
    throw;
  }
  writingRoom_.reset();
  if (!exact) {
    dropFresh(id); // a text stored replaced: read back as stored
    return;
  }
  if (!roomInserted_)
    return;
  if (inserted && *inserted)
    keepFresh(std::move(**inserted));
  else
    keepFresh(roomAsWritten(c));
}

void DbConnection::reserveFreshRooms(qsizetype count)
{
  if (count <= 0)
    return;
  freshRooms_.reserve(freshRooms_.size() + count);
  freshAt_.reserve(freshAt_.size() + size_t(count));
}

void DbConnection::keepFresh(Room&& room)
{
  dropFresh(room.id); // not kept twice
  if (!freshRooms_.isEmpty() && freshRooms_.constLast().id >= room.id)
    freshInOrder_ = false;
  if (room.hidden || room.feedOnly)
    freshAllListed_ = false;
  freshAt_.insert_or_assign(room.id, freshRooms_.size());
  freshRooms_.append(std::move(room));
}

void DbConnection::dropFresh(qint64 id)
{
  if (freshAt_.erase(id) == 0)
    return;
  if (freshAt_.empty())
    forgetFreshRooms();
  else
    freshInOrder_ = false; // its record stays behind in the list
}

bool DbConnection::freshRoomsValid()
{
  if (freshAt_.empty())
    return false;
  if (queryInt("PRAGMA data_version") != freshVersion_) {
    forgetFreshRooms();
    return false;
  }
  return true;
}

void DbConnection::forgetFreshRooms()
{
  freshRooms_ = {}; // a list shared with watch results is let go, not emptied into a copy
  freshAt_.clear();
  freshInOrder_ = true;
  freshAllListed_ = true;
  freshVersion_ = -1;
}

// The three tables' instantiations.
#define QUOREL_INSTANTIATE(R, C)                                                                   \
  template QList<R> DbConnection::select<R>(const Query&);                                         \
  template std::optional<R> DbConnection::selectOne<R>(const Query&);                              \
  template void DbConnection::insert<C>(const C&);                                                 \
  template void DbConnection::insertOrUpdate<C>(const C&);                                         \
  template void DbConnection::insertOrUpdate<C>(std::span<const C>);                               \
  template int DbConnection::update<C>(const C&, const QString&, const QVariantList&);             \
  template int DbConnection::remove<R>(const QString&, const QVariantList&);                       \
  template std::vector<int> DbConnection::columnIndices<R>(sqlite3_stmt*, const QString&, quint64);

QUOREL_INSTANTIATE(Room, RoomsCompanion)
QUOREL_INSTANTIATE(Message, MessagesCompanion)
QUOREL_INSTANTIATE(User, UsersCompanion)
#undef QUOREL_INSTANTIATE

} // namespace quorel::db
