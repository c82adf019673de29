#include "store/app_db.h"

#include "store/db_internal.h"
#include "store/db_worker.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

using namespace Qt::StringLiterals;

namespace quorel::db {

void detail::postResult(Mailbox& mailbox, std::function<void()> fn)
{
  mailbox.post(std::move(fn));
}

namespace {

/// Moves the cache `name` (its file, the journal files beside it and the folder of files that
/// wait in its outbox) from the folder earlier versions used into `dir`, once: only when `dir`
/// has no such cache yet. Returns false when the file stays where it was.
bool adoptLegacyCache(const QString& name, const QDir& dir)
{
  const QString legacy = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (legacy.isEmpty())
    return true;
  const QDir old(legacy);
  const QString file = name + QStringLiteral(".sqlite");
  if (old == dir || !old.exists(file) || dir.exists(file))
    return true;
  if (!dir.mkpath(QStringLiteral(".")))
    return false;
  // The journal goes first: a database file that arrived without its write-ahead log would
  // lose what was committed into the log.
  for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
    if (old.exists(file + suffix) &&
        !QFile::rename(old.filePath(file + suffix), dir.filePath(file + suffix))) {
      return false;
    }
  }
  if (!QFile::rename(old.filePath(file), dir.filePath(file))) {
    // Put the journal back with its file, which stays in the old place.
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
      QFile::rename(dir.filePath(file + suffix), old.filePath(file + suffix));
    return false;
  }
  const QString outbox = QStringLiteral("outbox-") + name;
  if (old.exists(outbox) && !dir.exists(outbox))
    QDir().rename(old.filePath(outbox), dir.filePath(outbox));
  return true;
}

QString resolvePath(const QString& name, const QString& folder, QString* error)
{
  // The name becomes one file name: it must not reach into other folders.
  if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(0)) ||
      name == QStringLiteral(".") || name == QStringLiteral("..")) {
    *error = QStringLiteral("invalid database name");
    return {};
  }
  QString dir = folder;
  if (dir.isEmpty()) {
    dir = AppDb::accountsFolder();
    if (dir.isEmpty()) {
      *error = QStringLiteral("no data folder");
      return {};
    }
    // The caches hold the account's messages: the folder is the user's alone.
    if (QDir().mkpath(dir))
      QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!adoptLegacyCache(name, QDir(dir))) {
      dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
  }
  return QDir(dir).filePath(name + QStringLiteral(".sqlite"));
}

} // namespace

QString AppDb::accountsFolder()
{
  const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  return base.isEmpty() ? QString() : base + QStringLiteral("/accounts");
}

AppDb::AppDb(const QString& name, const QString& folder, QObject* parent)
    : QObject(parent)
    , mailbox_(std::make_shared<detail::Mailbox>(this))
{
  QString pathError;
  path_ = resolvePath(name, folder, &pathError);
  std::optional<DbError> openError;
  if (path_.isEmpty()) // every statement fails with the reason, as an unopenable file would
    openError = DbError(DbError::Kind::Io, pathError);
  worker_ = detail::DbWorker::start(path_, mailbox_, openError);
}

AppDb::~AppDb()
{
  // Nothing pending reaches this object or its callers any more; the worker finishes what
  // was issued and closes the file on its own.
  mailbox_->close();
  // A watch's query still running stops early: nobody takes its answer.
  for (const auto& wanted : std::as_const(wanted_))
    wanted->store(false, std::memory_order_relaxed);
  worker_->abandon();
  for (WatchBase* w : std::as_const(watches_))
    w->db_ = nullptr;
}

DbError AppDb::closedError()
{
  return DbError(DbError::Kind::Closed, QStringLiteral("database is closed"));
}

void AppDb::post(Job job)
{
  worker_->post(std::move(job));
}

void AppDb::registerWatch(quint64 id, int tableBits, WatchJob run)
{
  worker_->addWatch(id, tableBits, std::move(run));
}

void AppDb::unregisterWatch(quint64 id)
{
  watches_.remove(id);
  if (const auto wanted = wanted_.take(id))
    wanted->store(false, std::memory_order_relaxed);
  if (!closed_)
    worker_->removeWatch(id);
}

void AppDb::dispose(std::function<void()> holder)
{
  worker_->dispose(std::move(holder));
}

void AppDb::deliverFailure(quint64 id, const DbError& e)
{
  mailbox_->post([this, id, e] {
    if (WatchBase* w = watches_.value(id))
      w->markFailed(e);
  });
}

void AppDb::close()
{
  if (closed_)
    return;
  closed_ = true;
  worker_->close();
}

// ---- named operations ----

QCoro::Task<std::optional<Room>> AppDb::room(qint64 id)
{
  return run([id](DbConnection& c) { return c.selectOne<Room>({u"\"id\" = ?"_s, {id}}); });
}

QCoro::Task<std::optional<Message>> AppDb::message(qint64 roomId, qint64 seq)
{
  return run([roomId, seq](DbConnection& c) {
    return c.selectOne<Message>({u"\"room_id\" = ? AND \"seq\" = ?"_s, {roomId, seq}});
  });
}

QCoro::Task<QList<Message>> AppDb::messagesAround(qint64 roomId, qint64 seq)
{
  return run([roomId, seq](DbConnection& c) {
    return c.select<Message>({u"\"room_id\" = ? AND \"seq\" BETWEEN ? AND ?"_s,
                              {roomId, seq - 300, seq + 300},
                              u"\"seq\" ASC"_s});
  });
}

QCoro::Task<std::optional<qint64>> AppDb::oldestSeq(qint64 roomId)
{
  return run([roomId](DbConnection& c) -> std::optional<qint64> {
    auto st = c.prepare("SELECT \"seq\" FROM \"messages\" WHERE \"room_id\" = ? AND \"seq\" > 0 "
                        "ORDER BY \"seq\" ASC LIMIT 1");
    st.bind(1, roomId);
    if (!st.step())
      return std::nullopt;
    return c.columnInt(st, 0);
  });
}

QCoro::Task<QList<Message>> AppDb::pendingMessages()
{
  return run([](DbConnection& c) {
    return c.select<Message>({u"\"state\" = 1"_s, {}, u"\"created_at\" ASC"_s});
  });
}

std::unique_ptr<Watch<QList<Room>>> AppDb::watchRooms()
{
  // The watch keeps its last result: a write of one room reads that room again, not the table.
  return watch<QList<Room>>(RoomsTable,
                            [kept = std::make_shared<DbConnection::KeptRooms>()](DbConnection& c) {
                              return c.selectRooms(DbConnection::RoomsShown::Listed, kept.get());
                            });
}

std::unique_ptr<Watch<QList<Room>>> AppDb::watchRoomList()
{
  // A long list comes in two steps: its first rows show while the rest is read.
  return watch<QList<Room>>(RoomsTable, [kept = std::make_shared<DbConnection::KeptRooms>()](
                                            DbConnection& c, const WatchSteps<QList<Room>>& steps) {
    const DbConnection::RoomsAhead ahead{
        [&steps](QList<Room> first) { steps.deliverAhead(std::move(first)); },
        [&steps] { return steps.wanted(); }};
    return c.selectRooms(DbConnection::RoomsShown::Listed, kept.get(),
                         DbConnection::RoomColumns::List, &ahead);
  });
}

std::unique_ptr<Watch<QList<Room>>> AppDb::watchAllRooms()
{
  return watch<QList<Room>>(RoomsTable,
                            [kept = std::make_shared<DbConnection::KeptRooms>()](DbConnection& c) {
                              return c.selectRooms(DbConnection::RoomsShown::All, kept.get());
                            });
}

std::unique_ptr<Watch<std::optional<Room>>> AppDb::watchRoom(qint64 id)
{
  return watch<std::optional<Room>>(RoomsTable, [id](DbConnection& c) {
    return c.selectOne<Room>({u"\"id\" = ?"_s, {id}});
  });
}

std::unique_ptr<Watch<std::optional<User>>> AppDb::watchUser(qint64 id)
{
  return watch<std::optional<User>>(UsersTable, [id](DbConnection& c) {
    return c.selectOne<User>({u"\"id\" = ?"_s, {id}});
  });
}

std::unique_ptr<Watch<QList<Message>>> AppDb::watchMessages(qint64 roomId, int limit)
{
  return watch<QList<Message>>(MessagesTable, [roomId, limit](DbConnection& c) {
    // Both halves walk the primary key: local rows (negative seq, the most negative being
    // the most recently written) first, then server rows from the newest down. One snapshot
    // for both, so a commit of another window in between cannot show a local row and its
    // server copy together.
    return c.snapshot([&] {
      QList<Message> rows =
          c.select<Message>({u"\"room_id\" = ? AND \"seq\" < 0 AND \"deleted\" = 0"_s,
                             {roomId},
                             u"\"seq\" ASC"_s,
                             std::max(limit, 0)});
      if (detail::betweenMessageReads)
        detail::betweenMessageReads();
      const int rest = limit - int(rows.size());
      if (rest > 0)
        rows += c.select<Message>({u"\"room_id\" = ? AND \"seq\" >= 0 AND \"deleted\" = 0"_s,
                                   {roomId},
                                   u"\"seq\" DESC"_s,
                                   rest});
      // Digests here, off the interface's thread: the window then tells the rows it held from
      // the changed ones without comparing every value.
      for (Message& m : rows)
        m.digest = messageDigest(m);
      return rows;
    });
  });
}

std::unique_ptr<Watch<std::optional<Message>>> AppDb::watchReplyKeyboard(qint64 roomId,
                                                                         qint64 authorId)
{
  return watch<std::optional<Message>>(MessagesTable, [roomId, authorId](DbConnection& c) {
    return c.selectOne<Message>(
        {u"\"room_id\" = ? AND \"author_id\" = ? AND (\"meta\" LIKE '%\"keyboard\"%' OR "
         u"\"meta\" LIKE '%\"remove_keyboard\"%')"_s,
         {roomId, authorId},
         u"\"seq\" DESC"_s});
  });
}

QCoro::Task<> AppDb::upsertMessage(MessagesCompanion c)
{
  return run([c = std::move(c)](DbConnection& conn) { conn.upsertMessage(c); });
}

QCoro::Task<int> AppDb::patchRoom(qint64 id, RoomsCompanion c)
{
  return run(
      [id, c = std::move(c)](DbConnection& conn) { return conn.update(c, u"\"id\" = ?"_s, {id}); });
}

QCoro::Task<int> AppDb::patchMessage(qint64 roomId, qint64 seq, MessagesCompanion c)
{
  return run([roomId, seq, c = std::move(c)](DbConnection& conn) {
    return conn.update(c, u"\"room_id\" = ? AND \"seq\" = ?"_s, {roomId, seq});
  });
}

QCoro::Task<> AppDb::upsertUser(UsersCompanion c)
{
  return run([c = std::move(c)](DbConnection& conn) { conn.insertOrUpdate(c); });
}

QCoro::Task<> AppDb::setOnline(QList<qint64> userIds, bool online)
{
  return run([ids = std::move(userIds), online](DbConnection& conn) {
    if (ids.isEmpty())
      return;
    conn.transaction([&] {
      for (qint64 id : ids)
        conn.update(UsersCompanion{.online = online}, u"\"id\" = ?"_s, {id});
    });
  });
}

QCoro::Task<> AppDb::clearAll()
{
  return run([](DbConnection& conn) {
    conn.transaction([&] {
      conn.remove<Message>();
      conn.remove<Room>();
      conn.remove<User>();
    });
  });
}

TableRef<Room> AppDb::rooms()
{
  return TableRef<Room>(this);
}
TableRef<Message> AppDb::messages()
{
  return TableRef<Message>(this);
}
TableRef<User> AppDb::users()
{
  return TableRef<User>(this);
}

} // namespace quorel::db
