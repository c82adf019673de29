#include "store/db_connection.h"

#include "base/log.h"
#include "base/pool_crew.h"
#include "store/db_bind.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>

namespace quorel::db {

namespace {

constexpr int kBusyTimeoutMs = 5000;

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
  QByteArray& droppingTable = *static_cast<QByteArray*>(dropping);
  if (action == SQLITE_DROP_TABLE) {
    droppingTable = table;
    return SQLITE_OK;
  }
  if (action == SQLITE_DELETE && tableBitOf(table)) {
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
    sqlite3_temp_directory = sqlite3_mprintf("%s", tmp.constData());
  });
}

} // namespace

// ---- connection ----

DbConnection::DbConnection(QString filePath)
    : path_(std::move(filePath))
{}

DbConnection::~DbConnection()
{
  close();
}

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
  const int rc =
      sqlite3_open_v2(file.constData(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    const QString detail =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close(db);
    throw DbError(DbError::kindOf(rc), QStringLiteral("cannot open database: ") + detail, rc);
  }
  db_ = db;
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_update_hook(db_, &DbConnection::onUpdate, this);
  sqlite3_commit_hook(db_, &DbConnection::onCommit, this);
  sqlite3_rollback_hook(db_, &DbConnection::onRollback, this);
  sqlite3_set_authorizer(db_, &authorize, &droppingTable_);
  try {
    // Several windows open the same file: WAL lets readers and one writer share it, and the
    // busy timeout makes a second window's write wait for the lock instead of failing.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    rebuildSchemaIfNeeded();
  } catch (...) {
    close();
    throw;
  }
}

void DbConnection::rebuildSchemaIfNeeded()
{
  if (queryInt("PRAGMA user_version") == kSchemaVersion) {
    addMissingIndexes();
    return;
  }
  transaction([&] {
    // Read again under the write lock: another window may have just built the schema.
    const qint64 version = queryInt("PRAGMA user_version");
    if (version == kSchemaVersion)
      return;
    if (version != 0) {
      // The cache is refilled from the server: nothing is carried over.
      exec("DROP TABLE IF EXISTS \"rooms\"");
      exec("DROP TABLE IF EXISTS \"messages\"");
      exec("DROP TABLE IF EXISTS \"users\"");
    }
    for (const QByteArray& sql : createTableStatements())
      exec(sql);
    for (const QByteArray& sql : createIndexStatements())
      exec(sql);
    exec("PRAGMA user_version = " + QByteArray::number(kSchemaVersion));
  });
  takeCommitted();
}

void DbConnection::addMissingIndexes()
{
  // Most opens find every index made: a read says so without taking the write lock.
  if (queryInt("SELECT count(*) FROM \"sqlite_master\" WHERE \"type\" = 'index' AND \"name\" = "
               "'rooms_list_order'") > 0)
    return;
  try {
    transaction([&] {
      for (const QByteArray& sql : createIndexStatements())
        exec(sql);
    });
    takeCommitted();
  } catch (const DbError&) {
    // A table this build cannot index (not made by it) is still read, without the index.
  }
}

void DbConnection::close()
{
  for (auto& [sql, cached] : cache_)
    sqlite3_finalize(cached.stmt);
  cache_.clear();
  indexCache_.clear();
  insertStatements_.clear();
  if (db_) {
    if (const int rc = sqlite3_close(db_); rc != SQLITE_OK) {
      // Something still holds the connection; SQLite closes it once that lets go.
      quorel::logFailure(u"database close failed: ", QString::fromUtf8(sqlite3_errstr(rc)));
      sqlite3_close_v2(db_);
    }
    db_ = nullptr;
  }
  pending_ = 0;
  transactionLost_ = false;
  forgetFreshRooms();
  forgetKeptRooms();
}

bool DbConnection::inTransaction() const
{
  return db_ && !sqlite3_get_autocommit(db_);
}

void DbConnection::exec(const QByteArray& sql)
{
  if (!db_)
    throw DbError(DbError::Kind::Closed, QStringLiteral("database is closed"));
  if (transactionLost_)
    throw DbError(DbError::Kind::Sql, QStringLiteral("the transaction was already rolled back"));
  char* err = nullptr;
  const int rc = sqlite3_exec(db_, sql.constData(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    const QString msg = QString::fromUtf8(err ? err : sqlite3_errstr(rc));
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
  return st.step() ? sqlite3_column_int64(st.get(), 0) : 0;
}

void DbConnection::checkUsable() const
{
  if (!db_)
    throw DbError(DbError::Kind::Closed, QStringLiteral("database is closed"));
  if (transactionLost_)
    throw DbError(DbError::Kind::Sql, QStringLiteral("the transaction was already rolled back"));
}

DbConnection::Statement DbConnection::prepare(const QByteArray& sql)
{
  return Statement(&cachedStatement(sql), this);
}

DbConnection::CachedStatement& DbConnection::cachedStatement(const QByteArray& sql)
{
  checkUsable();
  auto it = cache_.find(sql);
  if (it == cache_.end()) {
    if (cache_.size() >= size_t(kStatementCacheSize))
      evictStatements();
    sqlite3_stmt* s = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql.constData(), int(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    if (rc != SQLITE_OK)
      fail(rc, QStringLiteral("prepare"));
    if (!s)
      throw DbError(DbError::Kind::Misuse, QStringLiteral("prepare: no statement in the text"));
    it = cache_.emplace(sql, CachedStatement{s}).first;
  }
  it->second.lastUse = ++useClock_;
  return it->second;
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
  const size_t count = std::min(idle.size(), size_t(std::max(1, kStatementCacheSize / 4)));
  insertStatements_.clear(); // some may go
  std::partial_sort(idle.begin(), idle.begin() + qsizetype(count), idle.end());
  for (size_t i = 0; i < count; ++i) {
    auto it = cache_.find(idle[i].second);
    indexCache_.remove(it->second.stmt);
    sqlite3_finalize(it->second.stmt);
    cache_.erase(it);
  }
}

DbConnection::Statement::~Statement()
{
  sqlite3_reset(cached_->stmt);
  if (clearBindings_)
    sqlite3_clear_bindings(cached_->stmt);
  --cached_->users;
}

void DbConnection::Statement::bind(int index, const QVariant& v)
{
  if (!v.isValid() || v.isNull()) {
    sqlite3_bind_null(get(), index);
    return;
  }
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
  while (step()) {
  }
  return sqlite3_changes(conn_->db_);
}

DbConnection::Level DbConnection::beginLevel()
{
  const Level level{!inTransaction(), pending_};
  if (level.outer)
    forgetFreshRooms(); // they served the reads after the write that made them
  // IMMEDIATE takes the write lock up front, so a transaction never fails half-way because
  // another window's connection started writing meanwhile.
  prepare(level.outer ? "BEGIN IMMEDIATE" : "SAVEPOINT nested").run();
  return level;
}

void DbConnection::endLevel(const Level& level, bool commit)
{
  if (commit) {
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
    if (inTransaction())
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    pending_ = 0;
    return;
  }
  if (!inTransaction()) {
    // SQLite rolled back the whole transaction (a full disk, an I/O error): the outer levels
    // can only fail now.
    transactionLost_ = true;
    forgetFreshRooms();
    forgetKeptRooms();
    return;
  }
  if (transactionLost_)
    return;
  sqlite3_exec(db_, "ROLLBACK TO nested; RELEASE nested", nullptr, nullptr, nullptr);
  pending_ = level.pendingBefore; // the savepoint's writes are gone
  forgetFreshRooms();             // and so may be rooms it inserted
  forgetKeptRooms();
}

void DbConnection::endSnapshot() noexcept
{
  if (inTransaction())
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
}

void DbConnection::onUpdate(void* self, int op, const char*, const char* table, long long rowid)
{
  auto* conn = static_cast<DbConnection*>(self);
  const int bit = tableBitOf(table);
  conn->pending_ |= bit;
  if (bit != TableTraits<Room>::tableBit)
    return;
  // Readers that keep the rooms read this row again (see selectRooms).
  constexpr size_t kLoggedRoomWrites = 1024;
  conn->roomLog_.emplace_back(++conn->roomWrites_, rowid);
  if (conn->roomLog_.size() > kLoggedRoomWrites)
    conn->roomLog_.pop_front();
  if (conn->loggingRoomGroup_) {
    conn->roomGroupWrites_.emplace_back(rowid, op == SQLITE_INSERT);
    return;
  }
  // A room just inserted is kept as written (upsertRoom); any other write of a room row
  // makes it read.
  const std::optional<qint64> writing = std::exchange(conn->writingRoom_, std::nullopt);
  if (op == SQLITE_INSERT && writing == rowid)
    conn->roomInserted_ = true;
  else
    conn->dropFresh(rowid);
}

int DbConnection::onCommit(void* self)
{
  auto* conn = static_cast<DbConnection*>(self);
  conn->committed_ |= std::exchange(conn->pending_, 0);
  return 0; // go on with the commit
}

void DbConnection::onRollback(void* self)
{
  auto* conn = static_cast<DbConnection*>(self);
  conn->pending_ = 0;
  conn->forgetFreshRooms();
  conn->forgetKeptRooms();
}

} // namespace quorel::db
