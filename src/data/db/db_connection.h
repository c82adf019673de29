#pragma once

// The account database's connection as seen from its worker thread: synchronous, typed
// statements over the three tables. Nothing here may be used from the interface thread;
// AppDb hands a DbConnection& to the functions it runs on its worker.

#include "data/db/db_error.h"
#include "data/db/records.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariantList>

#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace quorel::db {

/// The schema version this build writes into `user_version`.
inline constexpr int kSchemaVersion = 13;

/// The statements that create each table, in creation order (rooms, messages, users).
QList<QByteArray> createTableStatements();

/// A query's optional parts. `where` and `orderBy` are SQL written in code; every value
/// that comes from elsewhere goes through `args` as a bound parameter, never into the text.
struct Query
{
  Query(QString where = {}, QVariantList args = {}, QString orderBy = {},
        std::optional<int> limit = {})
      : where(std::move(where))
      , args(std::move(args))
      , orderBy(std::move(orderBy))
      , limit(limit)
  {}
  QString where;     ///< condition with ? placeholders, empty for all rows
  QVariantList args; ///< values bound to the placeholders, in order
  QString orderBy;   ///< ORDER BY clause body, empty for none
  std::optional<int> limit;
};

class DbConnection
{
public:
  /// `filePath` is the database file; it is opened by open(), not here.
  explicit DbConnection(QString filePath);
  ~DbConnection();
  DbConnection(const DbConnection&) = delete;
  DbConnection& operator=(const DbConnection&) = delete;

  /// Opens the file and creates or rebuilds the schema. Throws DbError.
  void open();
  void close();
  /// After this, open() fails with a "closed" error.
  void markClosed() { closed_ = true; }
  /// Makes open() fail with `error` from now on, without touching any file.
  void failOpening(const DbError& error) { openError_ = error; }
  bool isOpen() const { return db_ != nullptr; }
  sqlite3* handle() const { return db_; }
  const QString& filePath() const { return path_; }

  /// Runs SQL text without results (several statements allowed). Throws DbError.
  void exec(const QByteArray& sql);
  /// Reads one integer (the first column of the first row), e.g. a PRAGMA.
  qint64 queryInt(const QByteArray& sql);

  /// Runs `fn` inside one transaction: committed when fn returns, rolled back when it
  /// throws (the exception continues). Nested calls join the outer transaction.
  template <typename Fn> auto transaction(Fn&& fn) -> decltype(fn())
  {
    if (inTransaction_)
      return fn();
    begin();
    try {
      if constexpr (std::is_void_v<decltype(fn())>) {
        fn();
        commit();
      } else {
        auto result = fn();
        commit();
        return result;
      }
    } catch (...) {
      rollback();
      throw;
    }
  }
  bool inTransaction() const { return inTransaction_; }

  // ---- typed statements ----

  template <typename R> QList<R> select(const Query& q = {});
  template <typename R> std::optional<R> selectOne(const Query& q);
  /// Inserts a new row; fails with SQLite's constraint error when the key exists.
  template <typename C> void insert(const C& c);
  /// Inserts, or when a row with the same key exists, writes only the present columns.
  template <typename C> void insertOrUpdate(const C& c);
  /// Writes the present columns into every row matching the condition; returns rows changed.
  template <typename C> int update(const C& c, const QString& where, const QVariantList& args);
  /// Deletes every row matching the condition (all rows when it is empty); returns rows.
  template <typename R> int remove(const QString& where = {}, const QVariantList& args = {});

  /// Stores a server message and retires its local twin (same room and client message id,
  /// negative seq) in one transaction; the stored row keeps its starred flag.
  void upsertMessage(const MessagesCompanion& c);

  /// Marks tables as written by the running statement or transaction.
  void touch(int tableBits);
  /// Tables written by transactions committed since the last call.
  int takeCommitted();

  /// Result rows of a statement are read into records by column name, optionally under a
  /// table prefix ("m.seq"), so joined queries can map both sides.
  template <typename R>
  static std::vector<int> columnIndices(sqlite3_stmt* stmt, const QString& prefix = {});
  template <typename R> static R readRecord(sqlite3_stmt* stmt, const std::vector<int>& indices);

  /// A prepared statement from the connection's cache, reset when released.
  class Statement
  {
  public:
    Statement(sqlite3_stmt* s, DbConnection* c)
        : stmt_(s)
        , conn_(c)
    {}
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    void bind(int index, const QVariant& v);
    void bindAll(const QVariantList& args, int first = 1);
    /// Steps once; true while a row is available.
    bool step();
    /// Steps to completion; returns the rows changed.
    int run();

  private:
    sqlite3_stmt* stmt_;
    DbConnection* conn_;
  };
  Statement prepare(const QByteArray& sql);
  /// Column `i` of the statement's current row as an integer.
  static qint64 columnInt(const Statement& st, int i);

  [[noreturn]] void fail(int rc, const QString& context) const;

private:
  void begin();
  void commit();
  void rollback();
  void openFile();
  void rebuildSchemaIfNeeded();
  /// The check every write passes before SQL runs: no NULL for a column that is not
  /// nullable and, for an insert, every required column given.
  template <typename C> void checkColumns(const C& c, bool insert) const;
  template <typename C>
  void writeRow(const C& c, bool orUpdate, const char* keepOnUpdate = nullptr);
  template <typename C>
  QByteArray insertSql(const C& c, bool orUpdate, const char* keepOnUpdate = nullptr);

  QString path_;
  sqlite3* db_ = nullptr;
  QHash<QByteArray, sqlite3_stmt*> cache_;
  // Result column positions of each cached statement, by record field.
  QHash<sqlite3_stmt*, std::vector<int>> indexCache_;
  // Generated insert statements by (table and mode, present columns).
  using SqlKey = std::pair<int, quint64>;
  QHash<SqlKey, QByteArray> sqlCache_;
  bool inTransaction_ = false;
  bool closed_ = false;
  std::optional<DbError> openError_;
  int touched_ = 0;
  int committed_ = 0;
};

// The typed statements are instantiated for the three tables in db_connection.cpp.
} // namespace quorel::db
