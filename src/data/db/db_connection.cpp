/*
 * Wraps one SQLite connection: it opens the file, builds the schema, turns change sets into SQL
 * and result rows into records, and reports which tables were written. Reads and writes build
 * their text from TableTraits, get a cached statement from prepare(), bind it and step it; the
 * Statement handle resets it for the next use. Transactions nest through savepoints. SQLite's
 * hooks collect table bits in pending_, move them to committed_ on commit and drop them on
 * rollback, so only lasting writes are reported. Failures leave as DbError.
 */
#include "data/db/db_connection.h"

#include "core/log.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <mutex>

namespace quorel::db {

namespace {

// Serves twice: as SQLite's own wait for a lock, and as the time open() keeps retrying.
constexpr int kBusyTimeoutMs = 5000;

// Inner quotes are not escaped, so this is only for fixed names such as those in TableTraits, not
// for outside text.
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
    // The trailing comma always fits, because the primary key clause follows the last column.
    sql += ", ";
  }
  // Messages are keyed by room and seq together, so the same seq may occur in different rooms.
  if constexpr (std::is_same_v<R, Message>)
    sql += "PRIMARY KEY (\"room_id\", \"seq\"))";
  else
    sql += "PRIMARY KEY (\"id\"))";
  return sql;
}

// Must name the same columns as the primary key in createTable(): SQLite rejects an ON CONFLICT
// target that matches no unique key.
template <typename R> constexpr const char* keyColumns()
{
  if constexpr (std::is_same_v<R, Message>)
    return "\"room_id\", \"seq\"";
  else
    return "\"id\"";
}

// ---- binding and reading by C++ type ----

void bindTyped(sqlite3_stmt* s, int i, qint64 v)
{
  sqlite3_bind_int64(s, i, v);
}
void bindTyped(sqlite3_stmt* s, int i, bool v)
{
  sqlite3_bind_int64(s, i, v ? 1 : 0);
}
void bindTyped(sqlite3_stmt* s, int i, const QString& v)
{
  const QByteArray utf8 = v.toUtf8();
  // The UTF-8 copy dies with this function, so SQLite is told to make its own.
  sqlite3_bind_text(s, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}
void bindTyped(sqlite3_stmt* s, int i, const QDateTime& v)
{
  // Whole seconds: the sub-second part is dropped.
  if (v.isValid())
    sqlite3_bind_int64(s, i, v.toSecsSinceEpoch());
  else
    sqlite3_bind_null(s, i);
}

[[noreturn]] void nullInColumn(const char* table, const ColumnInfo& col)
{
  throw DbError(DbError::Kind::Data, QStringLiteral("%1.%2 holds NULL but is not nullable")
                                         .arg(QLatin1String(table), QLatin1String(col.name)));
}

void readTyped(sqlite3_stmt* s, int i, qint64& out)
{
  out = sqlite3_column_int64(s, i);
}
void readTyped(sqlite3_stmt* s, int i, bool& out)
{
  out = sqlite3_column_int64(s, i) != 0;
}
// Values that fill most rows' text columns, shared instead of allocated for every row.
const QString* sharedText(const char* text, int size)
{
  static const QString common[] = {
      QStringLiteral("[]"),  QStringLiteral("text"),    QStringLiteral("member"),
      QStringLiteral("all"), QStringLiteral("private"), QStringLiteral("online"),
      QStringLiteral("dm"),  QStringLiteral("group"),   QStringLiteral("channel"),
  };
  // The longest shared texts have 7 characters; a longer entry added above would need this bound
  // raised.
  if (size > 7)
    return nullptr;
  for (const QString& c : common) {
    // Size counts bytes while the list counts characters. The two agree here because the entries
    // are plain ASCII.
    if (c.size() == size && QLatin1StringView(text, size) == c)
      return &c;
  }
  return nullptr;
}

void readTyped(sqlite3_stmt* s, int i, QString& out)
{
  // The text is asked for before its length, so that the length is that of the UTF-8 form. Zero
  // length is handled first, which also keeps a null pointer from being read.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
  const int size = sqlite3_column_bytes(s, i);
  if (size == 0) {
    out = QString();
  } else if (const QString* shared = sharedText(text, size)) {
    out = *shared;
  } else {
    out = QString::fromUtf8(text, size);
  }
}
void readTyped(sqlite3_stmt* s, int i, QDateTime& out)
{
  out = QDateTime::fromSecsSinceEpoch(sqlite3_column_int64(s, i));
}

template <typename T>
void readField(sqlite3_stmt* s, int i, T& out, const char* table, const ColumnInfo& col)
{
  // Checked before reading, because SQLite would hand back 0 or an empty text for NULL and hide
  // the missing value.
  if (sqlite3_column_type(s, i) == SQLITE_NULL)
    nullInColumn(table, col);
  readTyped(s, i, out);
}
template <typename T>
void readField(sqlite3_stmt* s, int i, std::optional<T>& out, const char*, const ColumnInfo&)
{
  // NULL becomes an empty optional, which keeps it apart from a stored 0 or empty text.
  if (sqlite3_column_type(s, i) == SQLITE_NULL) {
    out.reset();
  } else {
    T v;
    readTyped(s, i, v);
    out = std::move(v);
  }
}

// Gives 0 for null and for tables outside the three, such as SQLite's own, so or-ing the result
// into a mask changes nothing.
int tableBitOf(const char* table)
{
  if (!table)
    return 0;
  if (qstrcmp(table, TableTraits<Message>::name) == 0)
    return TableTraits<Message>::tableBit;
  if (qstrcmp(table, TableTraits<Room>::name) == 0)
    return TableTraits<Room>::tableBit;
  if (qstrcmp(table, TableTraits<User>::name) == 0)
    return TableTraits<User>::tableBit;
  return 0;
}

// A DELETE without a condition would empty the table in one go, unseen by the update hook;
// told to ignore it, SQLite deletes the rows one by one instead, and the hook sees them.
// DROP TABLE asks about a DELETE of the table too, right after asking about the drop: that
// one is let through, or the drop would silently not happen.
int authorize(void* dropping, int action, const char* table, const char*, const char*, const char*)
{
  // SQLite asks while compiling a statement, and dropping one table takes several questions, so
  // the name is kept on the connection between calls.
  QByteArray& droppingTable = *static_cast<QByteArray*>(dropping);
  if (action == SQLITE_DROP_TABLE) {
    droppingTable = table;
    return SQLITE_OK;
  }
  if (action == SQLITE_DELETE && tableBitOf(table)) {
    // Dropping "rooms" stores the name, and the delete question that follows matches it and
    // passes. The name is then cleared, so a later DELETE on "rooms" gets IGNORE again and reaches
    // the hook row by row.
    const bool drop = droppingTable == table;
    droppingTable.clear();
    return drop ? SQLITE_OK : SQLITE_IGNORE;
  }
  return SQLITE_OK;
}

void setTempDirectoryOnce()
{
  static std::once_flag once;
  std::call_once(once, [] {
    // No memory statistics: they take a process-wide lock on every allocation. (Only possible
    // before SQLite initialises; the call below is its first use.)
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    const QByteArray tmp = QDir::tempPath().toUtf8();
    // This is a process-wide setting and must be in place before a connection uses it. SQLite may
    // free the string itself, so it has to come from SQLite's allocator.
    sqlite3_temp_directory = sqlite3_mprintf("%s", tmp.constData());
  });
}

} // namespace

QList<QByteArray> createTableStatements()
{
  return {createTable<Room>(), createTable<Message>(), createTable<User>()};
}

// ---- connection ----

DbConnection::DbConnection(QString filePath)
    : path_(std::move(filePath))
{}

DbConnection::~DbConnection()
{
  close();
}

// Always throws; step() relies on that and has no return after the call. The text is taken from
// the connection at once, since the next SQLite call may replace it.
void DbConnection::fail(int rc, const QString& context) const
{
  const QString detail =
      db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
  throw DbError(DbError::kindOf(rc), context + QStringLiteral(": ") + detail,
                db_ ? sqlite3_extended_errcode(db_) : rc);
}

void DbConnection::open()
{
  if (db_)
    return;
  if (closed_)
    throw DbError(DbError::Kind::Closed, QStringLiteral("database is closed"));
  // A failed opening is final: every later statement reports the same error.
  if (openError_)
    throw *openError_;
  // A window opening a new file while another window sets it up can meet a lock that SQLite
  // reports at once instead of waiting for (switching to WAL); such a start is tried again.
  QDeadlineTimer deadline(kBusyTimeoutMs);
  for (;;) {
    try {
      openFile();
      return;
    } catch (const DbError& e) {
      // Only a busy file is tried again, every 20 ms for about five seconds. Each failed attempt
      // leaves db_ null, so the next one starts from nothing. Other errors, or a file still busy
      // at the end, are stored for later calls.
      if (e.kind() == DbError::Kind::Busy && !deadline.hasExpired()) {
        QThread::msleep(20);
        continue;
      }
      openError_ = e;
      throw;
    }
  }
}

void DbConnection::openFile()
{
  setTempDirectoryOnce();
  // The folder is made here, on the database thread, like every other file access.
  const QString folder = QFileInfo(path_).absolutePath();
  if (!QDir().mkpath(folder))
    throw DbError(DbError::Kind::Io, QStringLiteral("cannot create folder %1").arg(folder));
  const QByteArray file = QFile::encodeName(path_);
  sqlite3* db = nullptr;
  // NOMUTEX leaves out SQLite's lock around the connection, so only one thread may use it at a
  // time.
  const int rc =
      sqlite3_open_v2(file.constData(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    const QString detail =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // A failed open can still return a handle, which has to be closed. The message belongs to that
    // handle and is copied first.
    sqlite3_close(db);
    throw DbError(DbError::kindOf(rc), QStringLiteral("cannot open database: ") + detail, rc);
  }
  // Set before the setup below, because exec() and transaction() work through db_. From here on a
  // failure must go through close().
  db_ = db;
  sqlite3_extended_result_codes(db_, 1);
  // The hooks keep the address of this object, so it must not move while the connection is open.
  sqlite3_update_hook(db_, &DbConnection::onUpdate, this);
  sqlite3_commit_hook(db_, &DbConnection::onCommit, this);
  sqlite3_rollback_hook(db_, &DbConnection::onRollback, this);
  sqlite3_set_authorizer(db_, &authorize, &droppingTable_);
  try {
    // Several windows open the same file: WAL lets readers and one writer share it, and the
    // busy timeout makes a second window's write wait for the lock instead of failing.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    exec("PRAGMA journal_mode=WAL");
    // In WAL mode this skips the disk sync at each commit: a power cut may lose the latest commits
    // but does not corrupt the file.
    exec("PRAGMA synchronous=NORMAL");
    rebuildSchemaIfNeeded();
  } catch (...) {
    close();
    throw;
  }
}

void DbConnection::rebuildSchemaIfNeeded()
{
  // The usual start ends here, without taking the write lock.
  if (queryInt("PRAGMA user_version") == kSchemaVersion)
    return;
  transaction([&] {
    // Read again under the write lock: another window may have just built the schema.
    const qint64 version = queryInt("PRAGMA user_version");
    if (version == kSchemaVersion)
      return;
    // Version 0 is a file whose schema was not built yet, so there is nothing to drop.
    if (version != 0) {
      // The cache is refilled from the server: nothing is carried over.
      exec("DROP TABLE IF EXISTS \"rooms\"");
      exec("DROP TABLE IF EXISTS \"messages\"");
      exec("DROP TABLE IF EXISTS \"users\"");
    }
    for (const QByteArray& sql : createTableStatements())
      exec(sql);
    exec("PRAGMA user_version = " + QByteArray::number(kSchemaVersion));
  });
  // Drops the bits gathered while building, so that opening the file is not reported as a change.
  takeCommitted();
}

void DbConnection::close()
{
  // Statements go first, since sqlite3_close() refuses while one exists. No Statement handle may
  // be alive here: it points into this cache and would reset a finalized statement.
  for (auto& [sql, cached] : cache_)
    sqlite3_finalize(cached.stmt);
  cache_.clear();
  // Keyed by statement address, so it has to be emptied with the statements: a new one could get
  // an old address and be read with the wrong columns.
  indexCache_.clear();
  sqlCache_.clear();
  if (db_) {
    if (const int rc = sqlite3_close(db_); rc != SQLITE_OK) {
      // Something still holds the connection; SQLite closes it once that lets go.
      quorel::logFailure(u"database close failed: ", QString::fromUtf8(sqlite3_errstr(rc)));
      sqlite3_close_v2(db_);
    }
    db_ = nullptr;
  }
  // Uncommitted writes are gone with the connection. committed_ is left alone, as those writes
  // reached the file.
  pending_ = 0;
  transactionLost_ = false;
}

bool DbConnection::inTransaction() const
{
  // Asks SQLite instead of keeping a flag, so a transaction that SQLite ended by itself is noticed
  // as well.
  return db_ && !sqlite3_get_autocommit(db_);
}

void DbConnection::exec(const QByteArray& sql)
{
  if (!db_)
    throw DbError(DbError::Kind::Closed, QStringLiteral("database is closed"));
  // Once SQLite has dropped the transaction, a further statement would commit on its own, outside
  // the unit the caller meant. It is refused until the outermost level ends.
  if (transactionLost_)
    throw DbError(DbError::Kind::Sql, QStringLiteral("the transaction was already rolled back"));
  char* err = nullptr;
  const int rc = sqlite3_exec(db_, sql.constData(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    const QString msg = QString::fromUtf8(err ? err : sqlite3_errstr(rc));
    // The message is copied above before its buffer is freed; the buffer is SQLite's and must be
    // released by hand.
    sqlite3_free(err);
    throw DbError(DbError::kindOf(rc), msg, sqlite3_extended_errcode(db_));
  }
}

qint64 DbConnection::columnInt(const Statement& st, int i)
{
  return sqlite3_column_int64(st.get(), i);
}

qint64 DbConnection::queryInt(const QByteArray& sql)
{
  Statement st = prepare(sql);
  // A query without rows counts as 0.
  return st.step() ? sqlite3_column_int64(st.get(), 0) : 0;
}

DbConnection::Statement DbConnection::prepare(const QByteArray& sql)
{
  if (!db_)
    throw DbError(DbError::Kind::Closed, QStringLiteral("database is closed"));
  if (transactionLost_)
    throw DbError(DbError::Kind::Sql, QStringLiteral("the transaction was already rolled back"));
  // The exact SQL text is the key, so values belong in bound parameters: each value written into
  // the text would make another entry.
  auto it = cache_.find(sql);
  if (it == cache_.end()) {
    if (cache_.size() >= size_t(kStatementCacheSize))
      evictStatements();
    sqlite3_stmt* s = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql.constData(), int(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    if (rc != SQLITE_OK)
      fail(rc, QStringLiteral("prepare"));
    // Empty text or a lone comment compiles without an error and yields no statement.
    if (!s)
      throw DbError(DbError::Kind::Misuse, QStringLiteral("prepare: no statement in the text"));
    it = cache_.emplace(sql, CachedStatement{s}).first;
  }
  // A counter rather than a clock: each prepare gets a higher number, so the lowest is the least
  // recently used.
  it->second.lastUse = ++useClock_;
  return Statement(&it->second, this);
}

void DbConnection::evictStatements()
{
  // Finalizes the least recently used statements that no one holds, a quarter of the cache
  // at a time, so a run of new statements does not evict on every prepare.
  std::vector<std::pair<quint64, QByteArray>> idle;
  for (const auto& [sql, cached] : cache_) {
    if (cached.users == 0)
      idle.emplace_back(cached.lastUse, sql);
  }
  // With a limit of 40 this drops 10, or fewer when fewer are idle. If all are held, none go and
  // the cache grows past its limit.
  const size_t count = std::min(idle.size(), size_t(std::max(1, kStatementCacheSize / 4)));
  std::partial_sort(idle.begin(), idle.begin() + qsizetype(count), idle.end());
  for (size_t i = 0; i < count; ++i) {
    auto it = cache_.find(idle[i].second);
    // Removed along with the statement, because SQLite may reuse the address for a new one.
    indexCache_.remove(it->second.stmt);
    sqlite3_finalize(it->second.stmt);
    cache_.erase(it);
  }
}

DbConnection::Statement::~Statement()
{
  // The reset ends the statement's hold on the database, and clearing drops pointers to texts
  // bound without a copy. The reset repeats an error step() already reported, so its result is not
  // looked at.
  sqlite3_reset(cached_->stmt);
  sqlite3_clear_bindings(cached_->stmt);
  --cached_->users;
}

void DbConnection::Statement::bind(int index, const QVariant& v)
{
  if (!v.isValid() || v.isNull()) {
    sqlite3_bind_null(get(), index);
    return;
  }
  // Integer types share the 64-bit path, and dates become whole seconds just like stored columns,
  // so comparisons match. A type not listed is bound as its text.
  switch (v.metaType().id()) {
  case QMetaType::Bool:
    bindTyped(get(), index, v.toBool());
    break;
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Long:
  case QMetaType::ULong:
    bindTyped(get(), index, v.toLongLong());
    break;
  case QMetaType::Double:
  case QMetaType::Float:
    sqlite3_bind_double(get(), index, v.toDouble());
    break;
  case QMetaType::QDateTime:
    bindTyped(get(), index, v.toDateTime());
    break;
  case QMetaType::QByteArray: {
    const QByteArray b = v.toByteArray();
    sqlite3_bind_blob(get(), index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    break;
  }
  default:
    bindTyped(get(), index, v.toString());
  }
}

// Parameter numbers start at 1; update() passes a higher first number to skip the values of its
// SET part.
void DbConnection::Statement::bindAll(const QVariantList& args, int first)
{
  for (int i = 0; i < args.size(); ++i)
    bind(first + i, args[i]);
}

bool DbConnection::Statement::step()
{
  const int rc = sqlite3_step(get());
  if (rc == SQLITE_ROW)
    return true;
  if (rc == SQLITE_DONE)
    return false;
  conn_->fail(rc, QStringLiteral("statement"));
}

int DbConnection::Statement::run()
{
  // Runs to the end, ignoring rows. The count returned is that of the latest INSERT, UPDATE or
  // DELETE; BEGIN or COMMIT does not change it, so it means nothing after those.
  while (step()) {
  }
  return sqlite3_changes(conn_->db_);
}

DbConnection::Level DbConnection::beginLevel()
{
  // Read before the statement below starts anything: it decides whether this level is the
  // outermost and remembers the bits a rollback must bring back. Savepoints may share one name, as
  // SQLite picks the innermost.
  const Level level{!inTransaction(), pending_};
  // IMMEDIATE takes the write lock up front, so a transaction never fails half-way because
  // another window's connection started writing meanwhile.
  prepare(level.outer ? "BEGIN IMMEDIATE" : "SAVEPOINT nested").run();
  return level;
}

void DbConnection::endLevel(const Level& level, bool commit)
{
  if (commit) {
    // Reached when the outer code caught an inner failure and went on: there is nothing left to
    // commit, so it gets an error instead of a false success.
    if (transactionLost_ && level.outer) {
      transactionLost_ = false;
      throw DbError(DbError::Kind::Sql,
                    QStringLiteral("the transaction was rolled back by a failed inner part"));
    }
    prepare(level.outer ? "COMMIT" : "RELEASE nested").run();
    return;
  }
  // Rolling back never throws: the exception on its way out is the one that matters.
  if (level.outer) {
    transactionLost_ = false;
    // SQLite may have rolled back already, and a second ROLLBACK would be an error. The plain call
    // is used because exec() throws.
    if (inTransaction())
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    pending_ = 0;
    return;
  }
  if (!inTransaction()) {
    // SQLite rolled back the whole transaction (a full disk, an I/O error): the outer levels
    // can only fail now.
    transactionLost_ = true;
    return;
  }
  if (transactionLost_)
    return;
  // ROLLBACK TO undoes the writes but keeps the savepoint open; RELEASE then removes it.
  sqlite3_exec(db_, "ROLLBACK TO nested; RELEASE nested", nullptr, nullptr, nullptr);
  // The rollback hook does not run for a savepoint, so the bits are restored by hand: 1 before and
  // 5 after the nested writes goes back to 1.
  pending_ = level.pendingBefore; // the savepoint's writes are gone
}

void DbConnection::endSnapshot() noexcept
{
  if (inTransaction())
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
}

// Runs inside sqlite3_step() for each row changed, so it only sets a bit and must not use the
// connection.
void DbConnection::onUpdate(void* self, int, const char*, const char* table, long long)
{
  static_cast<DbConnection*>(self)->pending_ |= tableBitOf(table);
}

int DbConnection::onCommit(void* self)
{
  auto* conn = static_cast<DbConnection*>(self);
  // Bits add up over several commits: pending 3 with committed 4 gives 7 and leaves pending 0. A
  // lone statement outside a transaction comes through here too.
  conn->committed_ |= std::exchange(conn->pending_, 0);
  return 0; // go on with the commit
}

void DbConnection::onRollback(void* self)
{
  // SQLite also calls this when it rolls back by itself after an error.
  static_cast<DbConnection*>(self)->pending_ = 0;
}

// ---- records from result rows ----

template <typename R>
std::vector<int> DbConnection::columnIndices(sqlite3_stmt* stmt, const QString& prefix)
{
  using Tr = TableTraits<R>;
  QHash<QByteArray, int> byName;
  const int n = sqlite3_column_count(stmt);
  for (int i = 0; i < n; ++i)
    byName.insert(QByteArray(sqlite3_column_name(stmt, i)), i);
  // With prefix "u" the column "id" is looked up as "u.id", so one row can hold the columns of
  // several tables. Extra result columns are ignored and their order does not matter.
  const QByteArray pre = prefix.isEmpty() ? QByteArray() : prefix.toUtf8() + '.';
  std::vector<int> indices;
  indices.reserve(Tr::columnCount);
  for (const ColumnInfo& c : Tr::columns) {
    const int idx = byName.value(pre + c.name, -1);
    if (idx < 0)
      throw DbError(DbError::Kind::Data, QStringLiteral("result lacks column %1%2")
                                             .arg(QString::fromUtf8(pre), QLatin1String(c.name)));
    indices.push_back(idx);
  }
  return indices;
}

template <typename R>
R DbConnection::readRecord(sqlite3_stmt* stmt, const std::vector<int>& indices)
{
  R r;
  size_t i = 0;
  // Positions are matched to fields purely by order, so visit() must walk the fields in the order
  // of Tr::columns.
  TableTraits<R>::visit(r, [&](const ColumnInfo& col, auto& field) {
    readField(stmt, indices[i++], field, TableTraits<R>::name, col);
  });
  return r;
}

template <typename R> QList<R> DbConnection::select(const Query& q)
{
  QByteArray sql = "SELECT * FROM " + quoted(TableTraits<R>::name);
  if (!q.where.isEmpty())
    sql += " WHERE " + q.where.toUtf8();
  if (!q.orderBy.isEmpty())
    sql += " ORDER BY " + q.orderBy.toUtf8();
  // The limit is a parameter, not part of the text, so different limits share one cached
  // statement.
  if (q.limit)
    sql += " LIMIT ?";
  Statement st = prepare(sql);
  st.bindAll(q.args);
  // It comes after the caller's values: with 2 arguments it is parameter 3.
  if (q.limit)
    sqlite3_bind_int64(st.get(), int(q.args.size()) + 1, *q.limit);
  QList<R> rows;
  // The limit is only an upper bound: 50000 reserves room for 1000 rows and the list grows from
  // there if needed.
  if (q.limit)
    rows.reserve(std::min(*q.limit, 1000));
  const std::vector<int>* indices = nullptr;
  while (st.step()) {
    // Column positions are worked out at the first row and kept for the statement, so an empty
    // result costs nothing and later runs skip the name lookup.
    if (!indices) {
      auto it = indexCache_.find(st.get());
      if (it == indexCache_.end())
        it = indexCache_.insert(st.get(), columnIndices<R>(st.get()));
      indices = &it.value();
    }
    rows.append(readRecord<R>(st.get(), *indices));
  }
  return rows;
}

template <typename R> std::optional<R> DbConnection::selectOne(const Query& q)
{
  Query one = q;
  // Replaces a limit the caller set. Without an order the row is whichever SQLite finds first, so
  // that suits lookups by key.
  one.limit = 1;
  QList<R> rows = select<R>(one);
  if (rows.isEmpty())
    return std::nullopt;
  return rows.takeFirst();
}

template <typename C> void DbConnection::checkColumns(const C& c, bool insert) const
{
  using R = RecordOf<C>;
  // All problems are gathered before throwing, so one error names every bad column. An update may
  // leave out required columns, but may not set a non-nullable one to null.
  QStringList problems;
  TableTraits<R>::visit(c, [&](const ColumnInfo& col, const auto& v) {
    if (v.present() && v.isNull() && !col.nullable)
      problems.append(QStringLiteral("%1 must not be null").arg(QLatin1String(col.name)));
    else if (insert && col.required && !v.present())
      problems.append(QStringLiteral("%1 is required").arg(QLatin1String(col.name)));
  });
  if (!problems.isEmpty())
    throw DbError(DbError::Kind::Data,
                  QStringLiteral("invalid %1 for %2: %3")
                      .arg(insert ? QStringLiteral("row") : QStringLiteral("change"),
                           QLatin1String(TableTraits<R>::name),
                           problems.join(QStringLiteral(", "))));
}

namespace {

/// The UTF-8 of one row's texts in one buffer, bound without a copy: a row costs one
/// allocation instead of two per text. It must outlive the statement's step.
class RowTexts
{
public:
  template <typename C> explicit RowTexts(const C& c)
  {
    qsizetype size = 0;
    TableTraits<RecordOf<C>>::visit(c, [&](const ColumnInfo&, const auto& v) {
      if constexpr (std::is_same_v<std::decay_t<decltype(v.value())>, QString>) {
        // One UTF-16 unit needs at most 3 bytes in UTF-8, so "hé" reserves 6 and uses 3.
        if (v.present() && !v.isNull())
          size += v.value().size() * 3;
      }
    });
    // Sized once for all texts: growing later would move the buffer and break the pointers already
    // bound. It also has to be enough, because the encoder writes without checking the end.
    buffer_.resize(size);
  }

  void bind(sqlite3_stmt* s, int i, const QString& text)
  {
    char* start = buffer_.data() + used_;
    char* end = encoder_.appendToBuffer(start, text);
    // Texts lie back to back: each starts where the one before ended.
    used_ += end - start;
    sqlite3_bind_text(s, i, start, int(end - start), SQLITE_STATIC);
  }

private:
  QByteArray buffer_;
  qsizetype used_ = 0;
  QStringEncoder encoder_{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
};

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
    // Moves on only for present columns, nulls included, which matches the question marks written
    // by insertSql() and update().
    ++index;
  });
}

template <typename C> quint64 presentMask(const C& c)
{
  using R = RecordOf<C>;
  // Bit i stands for column i: with columns 0 and 2 present the mask is 5. A table may have at
  // most 64 columns.
  quint64 mask = 0;
  int i = 0;
  TableTraits<R>::visit(c, [&](const ColumnInfo&, const auto& v) {
    if (v.present())
      mask |= quint64(1) << i;
    ++i;
  });
  return mask;
}

} // namespace

template <typename C>
QByteArray DbConnection::insertSql(const C& c, bool orUpdate, const char* keepOnUpdate)
{
  using R = RecordOf<C>;
  using Tr = TableTraits<R>;
  // Tables use the bits from 4 up and the two flags the bits below: table bit 2 with both flags
  // gives 8 + 1 + 2 = 11. Only whether a column is kept enters the key, not its name, so a table
  // must always keep the same one.
  const SqlKey key{Tr::tableBit * 4 + (orUpdate ? 1 : 0) + (keepOnUpdate ? 2 : 0), presentMask(c)};
  if (auto it = sqlCache_.constFind(key); it != sqlCache_.cend())
    return it.value();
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
    // Keys and the kept column are inserted with a new row but left out of the update half.
    if (isKey || (keepOnUpdate && qstrcmp(col.name, keepOnUpdate) == 0))
      return;
    if (!updates.isEmpty())
      updates += ", ";
    updates += quoted(col.name) + " = excluded." + quoted(col.name);
  });
  // For a room with id and hidden the result is INSERT INTO "rooms" ("id", "hidden") VALUES (?,
  // ?), and with orUpdate also ON CONFLICT ("id") DO UPDATE SET "hidden" = excluded."hidden". If
  // only key columns are present it ends in DO NOTHING.
  QByteArray sql = "INSERT INTO " + quoted(Tr::name);
  sql += cols.isEmpty() ? QByteArray(" DEFAULT VALUES") : " (" + cols + ") VALUES (" + marks + ')';
  if (orUpdate)
    sql += QByteArray(" ON CONFLICT (") + keyColumns<R>() + ") DO " +
           (updates.isEmpty() ? QByteArray("NOTHING") : "UPDATE SET " + updates);
  if (sqlCache_.size() >= 256) // every mix of present columns makes its own text
    sqlCache_.clear();
  sqlCache_.insert(key, sql);
  return sql;
}

template <typename C>
void DbConnection::writeRow(const C& c, bool orUpdate, const char* keepOnUpdate)
{
  // Runs first, so an invalid row is refused before a statement is prepared.
  checkColumns(c, true);
  RowTexts texts(c); // before the statement: it must outlive the step
  Statement st = prepare(insertSql(c, orUpdate, keepOnUpdate));
  bindPresent(st.get(), c, texts);
  st.run();
}

// An existing key makes this fail; insertOrUpdate() is the one that accepts it.
template <typename C> void DbConnection::insert(const C& c)
{
  writeRow(c, false);
}

template <typename C> void DbConnection::insertOrUpdate(const C& c)
{
  // Columns absent from the change set keep their stored value in an existing row, yet required
  // ones must be given, since the row may turn out to be new.
  writeRow(c, true);
}

template <typename C>
int DbConnection::update(const C& c, const QString& where, const QVariantList& args)
{
  using R = RecordOf<C>;
  checkColumns(c, false);
  QByteArray sets;
  TableTraits<R>::visit(c, [&](const ColumnInfo& col, const auto& v) {
    if (!v.present())
      return;
    if (!sets.isEmpty())
      sets += ", ";
    sets += quoted(col.name) + " = ?";
  });
  // An empty change set is not an error: nothing is sent to SQLite and no row counts as changed.
  if (sets.isEmpty())
    return 0;
  QByteArray sql = "UPDATE " + quoted(TableTraits<R>::name) + " SET " + sets;
  if (!where.isEmpty())
    sql += " WHERE " + where.toUtf8();
  RowTexts texts(c); // before the statement: it must outlive the step
  Statement st = prepare(sql);
  bindPresent(st.get(), c, texts);
  // The SET values take the first parameters: with 2 present columns the arguments of the
  // condition start at 3.
  st.bindAll(args, int(std::popcount(presentMask(c))) + 1);
  return st.run();
}

template <typename R> int DbConnection::remove(const QString& where, const QVariantList& args)
{
  QByteArray sql = "DELETE FROM " + quoted(TableTraits<R>::name);
  // Without a condition all rows go, one by one because of authorize(), so the table is still
  // reported as written.
  if (!where.isEmpty())
    sql += " WHERE " + where.toUtf8();
  Statement st = prepare(sql);
  st.bindAll(args);
  return st.run();
}

void DbConnection::upsertMessage(const MessagesCompanion& c)
{
  if (!c.roomId.present() || c.roomId.isNull() || !c.seq.present() || c.seq.isNull() ||
      !c.clientMsgId.present() || c.clientMsgId.isNull())
    throw DbError(DbError::Kind::Data,
                  QStringLiteral("a stored message needs room_id, seq and client_msg_id"));
  // Removing the local row and storing the new one commit together, so other connections see
  // neither both rows nor a gap.
  transaction([&] {
    {
      // A local row at seq -5 gives way when the server row at seq 120 arrives with the same
      // client_msg_id. Rows that already have a server seq are spared by the last condition.
      Statement del = prepare("DELETE FROM \"messages\" WHERE \"room_id\" = ? AND "
                              "\"client_msg_id\" = ? AND \"seq\" < 0");
      bindTyped(del.get(), 1, c.roomId.value());
      bindTyped(del.get(), 2, c.clientMsgId.value());
      del.run();
    }
    // An existing row keeps its starred flag: the update half leaves `starred` alone, which
    // is the same as carrying the stored flag over into the change set.
    writeRow(c, true, "starred");
  });
}

// The three tables' instantiations.
#define QUOREL_INSTANTIATE(R, C)                                                                   \
  template QList<R> DbConnection::select<R>(const Query&);                                         \
  template std::optional<R> DbConnection::selectOne<R>(const Query&);                              \
  template void DbConnection::insert<C>(const C&);                                                 \
  template void DbConnection::insertOrUpdate<C>(const C&);                                         \
  template int DbConnection::update<C>(const C&, const QString&, const QVariantList&);             \
  template int DbConnection::remove<R>(const QString&, const QVariantList&);                       \
  template std::vector<int> DbConnection::columnIndices<R>(sqlite3_stmt*, const QString&);         \
  template R DbConnection::readRecord<R>(sqlite3_stmt*, const std::vector<int>&);
// The template bodies are in this .cpp, so other sources can only link to the types listed here; a
// new table needs its own line.
QUOREL_INSTANTIATE(Room, RoomsCompanion)
QUOREL_INSTANTIATE(Message, MessagesCompanion)
QUOREL_INSTANTIATE(User, UsersCompanion)
#undef QUOREL_INSTANTIATE

} // namespace quorel::db
