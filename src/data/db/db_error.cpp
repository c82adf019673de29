/*
 * Turns SQLite result codes into the error kinds callers can branch on, and keeps the message as
 * UTF-8 bytes too.
 */
#include "data/db/db_error.h"

#include <sqlite3.h>

namespace quorel::db {

DbError::DbError(Kind kind, QString message, int sqliteCode)
    : kind_(kind)
    , message_(std::move(message))
    , sqliteCode_(sqliteCode)
    , utf8_(message_.toUtf8())
{}

DbError::Kind DbError::kindOf(int sqliteCode)
{
  // The low byte is the primary code: extended code 2067 (unique constraint) gives 19,
  // SQLITE_CONSTRAINT.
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
    return Kind::Closed;
  default:
    return Kind::Sql;
  }
}

} // namespace quorel::db
