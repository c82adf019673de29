/*
 * Sorts SQLite result codes into error kinds and turns any in-flight exception into a DbError that
 * a future can carry.
 */
#include "store/db_error.h"

#include <sqlite3.h>

namespace quorel::db {

// utf8_ reads message_, not the moved-from parameter, so message_ must stay declared before it.
DbError::DbError(Kind kind, QString message, int sqliteCode)
    : kind_(kind)
    , message_(std::move(message))
    , sqliteCode_(sqliteCode)
    , utf8_(message_.toUtf8())
{}

DbError::Kind DbError::kindOf(int sqliteCode)
{
  // Extended codes keep the primary code in the low byte: SQLITE_IOERR_READ, 266, masks to 10,
  // SQLITE_IOERR.
  switch (sqliteCode & 0xff) {
  case SQLITE_CONSTRAINT:
    return Kind::Constraint;
  case SQLITE_CORRUPT:
  case SQLITE_NOTADB:
    return Kind::Corrupt;
  case SQLITE_FULL:
    return Kind::Full;
  case SQLITE_IOERR:
  case SQLITE_CANTOPEN:
  case SQLITE_READONLY:
  case SQLITE_PERM:
    return Kind::Io;
  case SQLITE_BUSY:
  case SQLITE_LOCKED:
    return Kind::Busy;
  case SQLITE_MISUSE:
    return Kind::Misuse;
  default:
    return Kind::Sql;
  }
}

DbError DbError::from(const std::exception_ptr& error)
{
  try {
    // `error` must not be null.
    std::rethrow_exception(error);
  } catch (const DbError& e) {
    return e;
  } catch (const std::exception& e) {
    return DbError(Kind::Sql, QStringLiteral("unexpected failure: ") + QString::fromUtf8(e.what()));
  } catch (...) {
    return DbError(Kind::Sql, QStringLiteral("unexpected failure"));
  }
}

} // namespace quorel::db
