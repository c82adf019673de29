#pragma once

// The account database's connection as seen from its worker thread: synchronous, typed
// statements over the three tables. Nothing here may be used from the interface thread;
// AppDb hands a DbConnection& to the functions it runs on its worker.

#include "store/db_error.h"
#include "store/records.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace quorel::db {

/// The schema version this build writes into `user_version`.
inline constexpr int kSchemaVersion = 13;

/// The statements that create each table, in creation order (rooms, messages, users).
QList<QByteArray> createTableStatements();
/// The statements that create the indexes of the tables (IF NOT EXISTS): an index only speeds
/// reads up, so a file of this schema made without one gets it when it is opened, rows kept.
QList<QByteArray> createIndexStatements();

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
  /// The record's columns read (bit k: its k-th column), 0 for all of them. The others are
  /// left as a default-constructed record has them (see onlyColumns).
  quint64 columns = 0;
  /// How many rows the caller expects (0: unknown). A long result is then made in its places
  /// at once; any number of rows may still come.
  qsizetype expectedRows = 0;
  /// Date-times as UTC instants rather than local times (see withUtcTimes): a list that
  /// orders thousands of rows by their times converts only the few it shows.
  bool utcTimes = false;
  /// Made on this thread alone, none of the pool's: a read nobody waits on leaves the other
  /// cores to the interface.
  bool alone = false;
  /// Asked every few hundred rows; once it answers false the read ends with the rows so far.
  std::function<bool()> wanted;
};

namespace detail {
class DbWorker;
}

/// A change set's values as the statement that writes it binds them, made beforehand: the
/// columns present, each present value in column order (an integer, NULL, or where its UTF-8
/// is in `texts`), and whether every text reads back as it is (valid UTF-16).
struct BoundRow
{
  struct Value
  {
    qint64 integer; ///< the value, or where a text starts in `texts`
    qint32 size;    ///< a text's size in bytes, kInteger or kNull
  };
  static constexpr qint32 kInteger = -1;
  static constexpr qint32 kNull = -2;
  quint64 mask = 0;
  bool exact = true;
  std::vector<Value> values;
  QByteArray texts;
};

/// A room change set made ready for DbConnection::upsertRoom: its values as the write binds
/// them and the row an insert of it makes as a read gives it back. Making it is pure, so it
/// may happen on any thread: a long list's rooms are made ready on the thread pool while the
/// ones before them are written, and the writer only binds and steps.
class RoomWrite
{
public:
  /// `isNew`: the room is expected not to be stored yet, so the row it inserts is made now;
  /// otherwise upsertRoom makes it, should the room turn out new after all.
  explicit RoomWrite(RoomsCompanion change, bool isNew = true);
  const RoomsCompanion& change() const { return change_; }

private:
  friend class DbConnection;
  RoomsCompanion change_;
  bool whole_ = false; // an insert of it gives a whole row (see DbConnection::upsertRoom)
  std::optional<Room> inserted_;
  std::optional<BoundRow> bound_; // none when the write fails its checks (upsertRoom throws)
};

class DbConnection
{
public:
  /// `filePath` is the database file; it is opened by open(), not here.
  explicit DbConnection(QString filePath);
  ~DbConnection();
  DbConnection(const DbConnection&) = delete;
  DbConnection& operator=(const DbConnection&) = delete;

  /// Opens the file and creates or rebuilds the schema, the first time; does nothing once
  /// open. Throws DbError: a failed opening is final and every later call throws its error.
  void open();
  bool isOpen() const { return db_ != nullptr; }
  sqlite3* handle() const { return db_; }
  const QString& filePath() const { return path_; }

  /// Runs SQL text without results (several statements allowed). Throws DbError.
  void exec(const QByteArray& sql);
  /// Reads one integer (the first column of the first row), e.g. a PRAGMA.
  qint64 queryInt(const QByteArray& sql);

  /// Runs `fn` inside one transaction: committed when fn returns, rolled back when it
  /// throws (the exception continues). A call inside another transaction runs `fn` in a
  /// savepoint: when fn throws, only its own writes are rolled back, and the caller may
  /// catch the exception and go on with the outer transaction.
  template <typename Fn> auto transaction(Fn&& fn) -> decltype(fn())
  {
    const Level level = beginLevel();
    try {
      if constexpr (std::is_void_v<decltype(fn())>) {
        fn();
        endLevel(level, true);
      } else {
        auto result = fn();
        endLevel(level, true);
        return result;
      }
    } catch (...) {
      endLevel(level, false);
      throw;
    }
  }
  /// Runs the reads of `fn` in one read transaction: they all see the same committed state,
  /// whatever other connections commit meanwhile. Inside a transaction it just runs `fn`.
  template <typename Fn> auto snapshot(Fn&& fn) -> decltype(fn())
  {
    if (inTransaction())
      return fn();
    exec("BEGIN DEFERRED");
    try {
      if constexpr (std::is_void_v<decltype(fn())>) {
        fn();
        endSnapshot();
      } else {
        auto result = fn();
        endSnapshot();
        return result;
      }
    } catch (...) {
      endSnapshot();
      throw;
    }
  }
  /// True while a transaction is open on the connection (also one begun with raw SQL).
  bool inTransaction() const;
  /// Keeps `leftover` until the job running now is done and the watch runs its writes made due
  /// have run, then drops it on this thread: what a long write leaves (thousands of rows) is
  /// freed off the way of its commit and its results.
  void dropAfterWatches(std::shared_ptr<const void> leftover)
  {
    leftovers_.push_back(std::move(leftover));
  }

  // ---- typed statements ----

  template <typename R> QList<R> select(const Query& q = {});
  template <typename R> std::optional<R> selectOne(const Query& q);
  /// Inserts a new row; fails with SQLite's constraint error when the key exists.
  template <typename C> void insert(const C& c);
  /// Inserts, or when a row with the same key exists, writes only the present columns.
  template <typename C> void insertOrUpdate(const C& c);
  /// insertOrUpdate for each of `rows` in order; runs of kRowsAtOnce rows with the same
  /// columns are written by one statement each, which leaves what writing them one by one
  /// leaves. When such a statement fails, none of its rows is written.
  template <typename C> void insertOrUpdate(std::span<const C> rows);
  /// How many rows insertOrUpdate(rows) writes with one statement.
  static constexpr int kRowsAtOnce = 16;
  /// Writes the present columns into every row matching the condition; returns rows changed.
  template <typename C> int update(const C& c, const QString& where, const QVariantList& args);
  /// Deletes every row matching the condition (all rows when it is empty); returns rows.
  template <typename R> int remove(const QString& where = {}, const QVariantList& args = {});

  /// Stores a server message and retires its local twin (same room and client message id,
  /// negative seq) in one transaction; the stored row keeps its starred flag.
  void upsertMessage(const MessagesCompanion& c);
  /// Stores a server room record: inserts it, or writes its present columns into the stored
  /// row. A record older than the row (a lower `last_seq`) leaves what newer events brought:
  /// `last_seq`, the preview, `last_message_at`, `hidden`, `unread` and `mentions`.
  ///
  /// A room it inserts is kept as written until this connection's next write transaction, so
  /// reads of `rooms` before then (the watches after a first sync) take it as it is instead
  /// of decoding its row again: as long as no other connection has committed since, and no
  /// write of this one has touched the row.
  void upsertRoom(const RoomsCompanion& c);
  /// The same with the row it inserts made beforehand (moved from `room`).
  void upsertRoom(RoomWrite&& room);
  /// upsertRoom for each of `rooms` in order (their records moved from). Runs of
  /// kRoomsAtOnce rooms bound ahead with the same columns are written by one statement each,
  /// which leaves what writing them one by one leaves; when such a statement fails, none of
  /// its rooms is written.
  void upsertRooms(std::span<RoomWrite> rooms);
  /// How many rooms upsertRooms writes with one statement.
  static constexpr int kRoomsAtOnce = 16;
  /// Makes room for `count` more rooms kept as written (see upsertRoom), so that a long list
  /// of new rooms is kept without moving the records already kept as it grows.
  void reserveFreshRooms(qsizetype count);
  /// Rooms kept as written (for tests).
  int freshRoomCount() const { return int(freshAt_.size()); }

  /// Which rooms selectRooms reads.
  enum class RoomsShown
  {
    All,
    Listed, ///< those a room list shows: neither hidden nor feed-only
  };
  /// Which of their columns selectRooms reads: all, or those of roomListColumns().
  enum class RoomColumns
  {
    All,
    List,
  };
  /// What one reader of the rooms keeps between its reads (a watch of the rooms list): the
  /// result it had, and which of this connection's room writes it had seen then.
  struct KeptRooms
  {
    bool valid = false;
    RoomsShown shown = RoomsShown::All;
    RoomColumns columns = RoomColumns::All;
    QList<Room> rooms;       ///< the last result, in id order
    QSet<qint64> unlisted;   ///< rows left out of it (hidden or feed-only, for Listed)
    quint64 epoch = 0;       ///< see roomsEpoch_
    quint64 writesSeen = 0;  ///< roomWrites_ when it was read
    qint64 dataVersion = -1; ///< SQLite's data_version then
  };
  /// A reader that takes a long list of rooms in two steps (the chats list's watch): the
  /// first, `deliver`ed before the rest is read, holds every room with the columns of
  /// roomListOrderColumns() and, whole, the rooms the list opens with (the pinned ones and the
  /// kRoomsAhead latest that are not archived); every other room of it is `partial`. The whole
  /// list is read after it; `wanted` answers whether anyone still waits for it.
  struct RoomsAhead
  {
    std::function<void(QList<Room>)> deliver;
    std::function<bool()> wanted;
  };
  /// How many of the latest rooms the first step holds whole.
  static constexpr int kRoomsAhead = 96;
  /// Lists shorter than this come in one step.
  static constexpr int kRoomsInTwoSteps = 512;
  /// The rooms in id order. When every row of the table is a room this connection inserted
  /// and still keeps as written (see upsertRoom: a first sync), they come from there and the
  /// table's rows are not read at all. With `kept`, a reader that read the rooms before gets
  /// its last result with only the rows written since read again (a new message costs one
  /// row), as long as no other connection committed since and nothing wrote the table in a
  /// way the row log misses; otherwise the whole table is read. `kept` is updated either way.
  /// With RoomColumns::List each room holds only the columns of roomListColumns(), its times in
  /// UTC. With `ahead`, a first read of a long listed list (`kept` not read yet, no rooms kept
  /// as written) comes in two steps (see RoomsAhead); when nobody waits for the second, the
  /// read ends early and `kept` stays unread.
  QList<Room> selectRooms(RoomsShown shown, KeptRooms* kept = nullptr,
                          RoomColumns columns = RoomColumns::All,
                          const RoomsAhead* ahead = nullptr);
  /// Forgets what readers kept of the rooms (their next read is a whole one).
  void forgetKeptRooms();

  /// Where each of a record's columns is in a statement's result rows, found by name,
  /// optionally under a table prefix ("m.seq").
  /// A column outside `columns` (a mask as Query::columns, 0 for all) is at -1.
  template <typename R>
  static std::vector<int> columnIndices(sqlite3_stmt* stmt, const QString& prefix = {},
                                        quint64 columns = 0);

  /// Prepared statements kept for reuse; beyond this, the least recently used is finalized.
  static constexpr int kStatementCacheSize = 48;

  class Statement;
  /// A prepared statement from the connection's cache, reset when released. Values go in as
  /// bound parameters, never into the SQL text, so the cache stays small.
  Statement prepare(const QByteArray& sql);
  /// Column `i` of the statement's current row as an integer.
  static qint64 columnInt(const Statement& st, int i);

private:
  struct CachedStatement
  {
    sqlite3_stmt* stmt = nullptr;
    quint64 lastUse = 0;
    int users = 0; // Statement objects holding it
  };

public:
  class Statement
  {
  public:
    Statement(CachedStatement* s, DbConnection* c)
        : cached_(s)
        , conn_(c)
    {
      ++cached_->users;
    }
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return cached_->stmt; }
    void bind(int index, const QVariant& v);
    void bindAll(const QVariantList& args, int first = 1);
    /// Steps once; true while a row is available.
    bool step();
    /// Steps to completion; returns the rows changed.
    int run();
    /// Every parameter is bound again before each step of this statement, so releasing it
    /// resets it without clearing them (a write of thousands of rows clears nothing).
    void keepBindings() { clearBindings_ = false; }

  private:
    CachedStatement* cached_;
    DbConnection* conn_;
    bool clearBindings_ = true;
  };

private:
  friend class detail::DbWorker;

  // For the worker: closing, a final opening error, and which tables commits wrote.
  void close();
  /// After this, open() fails with a "closed" error.
  void markClosed() { closed_ = true; }
  /// Makes open() fail with `error` from now on, without touching any file.
  void failOpening(const DbError& error) { openError_ = error; }
  /// Tables (TableBit values) written by transactions committed since the last call.
  int takeCommitted() { return std::exchange(committed_, 0); }
  /// What jobs left to be dropped after the watches (see dropAfterWatches).
  std::vector<std::shared_ptr<const void>> takeLeftovers() { return std::exchange(leftovers_, {}); }

  [[noreturn]] void fail(int rc, const QString& context) const;

  // One level of transaction(): the outermost begins one, inner ones are savepoints.
  struct Level
  {
    bool outer;
    int pendingBefore; // tables written before the level began
  };
  Level beginLevel();
  void endLevel(const Level& level, bool commit);
  void endSnapshot() noexcept;

  void openFile();
  void rebuildSchemaIfNeeded();
  /// Makes the indexes a file of this schema lacks (one made before they were).
  void addMissingIndexes();
  void evictStatements();
  /// Throws unless statements can run: the file is open and no failed inner level rolled the
  /// transaction back.
  void checkUsable() const;
  /// The cached statement of `sql`, prepared when new.
  CachedStatement& cachedStatement(const QByteArray& sql);
  /// What the update half of an insert-or-update leaves alone.
  enum class Keep
  {
    Nothing,
    Starred,   // a message's flag
    NewerRoom, // a room's event-driven columns, when the row's last_seq is higher
  };
  /// False when a text of the row does not read back as it is (not valid UTF-16).
  /// `bound`: c's values bound beforehand (see BoundRow), else they are bound here.
  template <typename C>
  bool writeRow(const C& c, bool orUpdate, Keep keep = Keep::Nothing,
                const BoundRow* bound = nullptr);
  /// The statement that writes `rows` rows of c's shape.
  template <typename C> QByteArray insertSql(const C& c, bool orUpdate, Keep keep, int rows = 1);
  /// Writes rooms bound ahead with the same columns in one statement (see upsertRooms).
  void upsertRoomGroup(std::span<RoomWrite> rooms);

  // SQLite's change notifications: every row written marks its table pending; a commit
  // moves the pending tables to committed, a rollback forgets them.
  static void onUpdate(void* self, int op, const char* database, const char* table,
                       long long rowid);
  /// Writes a room; keeps it as written (`inserted`, made when null) when it was new and its
  /// insert gives a `whole` row (insertsWholeRow).
  void upsertRoom(const RoomsCompanion& c, bool whole, std::optional<Room>* inserted,
                  const BoundRow* bound = nullptr);
  /// The rooms inserted lately, as written (see upsertRoom); none once another connection
  /// committed since.
  bool freshRoomsValid();
  void forgetFreshRooms();
  /// Keeps `room` as written (see upsertRoom).
  void keepFresh(Room&& room);
  /// No longer keeps the room `id` as written.
  void dropFresh(qint64 id);
  static int onCommit(void* self);
  static void onRollback(void* self);

  struct ByteArrayHash
  {
    // Statement texts run to kilobytes and are looked up for every row written: the length,
    // head and tail tell them apart well enough (equality still compares the whole text).
    size_t operator()(const QByteArray& b) const
    {
      constexpr qsizetype part = 48;
      if (b.size() <= 2 * part)
        return qHash(b);
      return qHashMulti(0, b.size(), QByteArrayView(b).first(part), QByteArrayView(b).last(part));
    }
  };

  QString path_;
  sqlite3* db_ = nullptr;
  std::unordered_map<QByteArray, CachedStatement, ByteArrayHash> cache_; // stable addresses
  quint64 useClock_ = 0;
  // Result column positions of each cached statement, by record field.
  QHash<sqlite3_stmt*, std::vector<int>> indexCache_;
  // Insert statements of the cache by (table and mode, present columns); cleared whenever
  // statements are finalized.
  using SqlKey = std::pair<int, quint64>;
  QHash<SqlKey, CachedStatement*> insertStatements_;
  // The UTF-8 of the texts a write binds (see RowTexts).
  QByteArray textBuffer_;
  QByteArray droppingTable_; // for the authorizer
  bool closed_ = false;
  // Set when SQLite rolled back the whole transaction under a savepoint that failed: the
  // outer levels may only end, nothing more runs in them.
  bool transactionLost_ = false;
  std::optional<DbError> openError_;
  int pending_ = 0;
  int committed_ = 0;
  std::vector<std::shared_ptr<const void>> leftovers_; // see dropAfterWatches
  // Rooms inserted since the last write transaction began, as a read gives them back, in the
  // order written, and where each is in that list by id; what SQLite's `data_version` was
  // when the first of them was written; the room being written and whether the update hook
  // saw it inserted rather than updated. A room written again leaves the index, its record
  // staying behind in the list. While the list holds each room once in id order, none left
  // behind (freshInOrder_), and none hidden or feed-only (freshAllListed_), a read of all
  // rooms shares the list itself: the watches after a first sync copy nothing.
  QList<Room> freshRooms_;
  std::unordered_map<qint64, qsizetype> freshAt_;
  bool freshInOrder_ = true;
  bool freshAllListed_ = true;
  qint64 freshVersion_ = -1;
  std::optional<qint64> writingRoom_;
  bool roomInserted_ = false;
  // While a statement writes several rooms (upsertRoomGroup): the room rows it wrote, in
  // order, and whether each was inserted; what they keep is settled once it is done.
  bool loggingRoomGroup_ = false;
  std::vector<std::pair<qint64, bool>> roomGroupWrites_;
  // The room rows this connection wrote, for KeptRooms: a running count of writes and the
  // latest of them (count, row id). The epoch changes whenever a write may have escaped the
  // log (a rollback, a reopening, a table emptied at once); kept results of another epoch
  // are read again in full.
  /// `count`: how many rows it gives, when the caller knows (else it counts them first).
  QList<Room> readRooms(RoomsShown shown, quint64 columns = 0, bool utcTimes = false,
                        std::optional<qint64> count = std::nullopt,
                        const std::function<bool()>& wanted = {});
  /// The first step of a two-step read (see RoomsAhead) made from `rooms`, the partial rooms of
  /// readOrderColumns.
  QList<Room> readRoomsAhead(QList<Room> rooms);
  /// Every listed room (partial) from one pass over the table of `count` rows, which puts the
  /// ids of the others into `unlisted` (handed empty).
  QList<Room> readOrderColumns(qsizetype count, QSet<qint64>& unlisted);
  /// The same for a table with NULL among the flags, each flag read apart.
  QList<Room> readOrderColumnsApart(qsizetype count, QSet<qint64>& unlisted);
  /// Fails the read that met a NULL where none may be, naming the column.
  [[noreturn]] void throwOrderNull();
  quint64 roomsEpoch_ = 0;
  quint64 roomWrites_ = 0;
  std::deque<std::pair<quint64, qint64>> roomLog_;
};

// The typed statements are instantiated for the three tables in db_connection.cpp.
} // namespace quorel::db
